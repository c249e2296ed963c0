#include "core/FindText.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/FocusRestorer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

QByteArray FindText::s_geometry;

namespace {

FindText::Prompt &replacementPrompt()
{
    static FindText::Prompt prompt;
    return prompt;
}

} // namespace

bool operator==(const FindSettings &a, const FindSettings &b)
{
    return a.findText == b.findText && a.caseSensitive == b.caseSensitive && a.wholeWords == b.wholeWords
        && a.searchBackward == b.searchBackward && a.wrapSearch == b.wrapSearch;
}

FindText::FindText(FindSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("FindText"));
    setWindowTitle(tr("Find"));
    resize(352, 138);

    auto *layout = new QVBoxLayout(this);

    auto *textRow = new QHBoxLayout;
    auto *label = new QLabel(tr("Find Text:"), this);
    label->setObjectName(QStringLiteral("findTextLabel"));
    m_findTextEdit = new QLineEdit(this);
    m_findTextEdit->setObjectName(QStringLiteral("findTextEdit"));
    label->setBuddy(m_findTextEdit);
    textRow->addWidget(label);
    textRow->addWidget(m_findTextEdit);
    layout->addLayout(textRow);

    auto *firstRow = new QHBoxLayout;
    m_matchCase = new QCheckBox(tr("Case Sensitive"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_wholeWord = new QCheckBox(tr("Whole Words Only"), this);
    m_wholeWord->setObjectName(QStringLiteral("wholeWord"));
    firstRow->addWidget(m_matchCase);
    firstRow->addItem(new QSpacerItem(24, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    firstRow->addWidget(m_wholeWord);
    firstRow->addItem(new QSpacerItem(18, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(firstRow);

    auto *secondRow = new QHBoxLayout;
    m_searchBack = new QCheckBox(tr("Search in Reverse"), this);
    m_searchBack->setObjectName(QStringLiteral("searchBack"));
    m_wrapSearch = new QCheckBox(tr("Wrap Search"), this);
    m_wrapSearch->setObjectName(QStringLiteral("wrapSearch"));
    secondRow->addWidget(m_searchBack);
    secondRow->addItem(new QSpacerItem(21, 17, QSizePolicy::Fixed, QSizePolicy::Minimum));
    secondRow->addWidget(m_wrapSearch);
    secondRow->addItem(new QSpacerItem(15, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(secondRow);

    layout->addItem(new QSpacerItem(17, 13, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FindText::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FindText::reject);
    layout->addWidget(buttons);

    m_findTextEdit->setText(settings.findText);
    m_findTextEdit->selectAll();
    m_matchCase->setChecked(settings.caseSensitive);
    m_wholeWord->setChecked(settings.wholeWords);
    m_searchBack->setChecked(settings.searchBackward);
    m_wrapSearch->setChecked(settings.wrapSearch);

    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
}

void FindText::accept()
{
    m_settings.findText = m_findTextEdit->text();
    m_settings.caseSensitive = m_matchCase->isChecked();
    m_settings.wholeWords = m_wholeWord->isChecked();
    m_settings.searchBackward = m_searchBack->isChecked();
    m_settings.wrapSearch = m_wrapSearch->isChecked();
    s_geometry = saveGeometry();
    QDialog::accept();
}

bool FindText::ask(FindSettings &settings, QWidget *parent)
{
    if (const Prompt &prompt = replacementPrompt())
        return prompt(settings, parent);
    FocusRestorer restorer;
    FindText dialog(settings, parent);
    return dialog.exec() == QDialog::Accepted;
}

void FindText::setPrompt(Prompt prompt)
{
    replacementPrompt() = std::move(prompt);
}

bool FindText::prepare(bool again, FindSettings &find, QWidget *parent)
{
    AppSettings &s = appSettings();
    find.findText = s.findText;
    find.caseSensitive = s.findCaseSensitive;
    find.wholeWords = s.findWholeWords;
    find.searchBackward = s.findBackward;
    find.wrapSearch = s.findWrap;
    if (again && !find.findText.isEmpty())
        return true;
    if (ask(find, parent)) {
        s.findText = find.findText;
        s.findCaseSensitive = find.caseSensitive;
        s.findWholeWords = find.wholeWords;
        s.findBackward = find.searchBackward;
        s.findWrap = find.wrapSearch;
    }
    return !find.findText.isEmpty();
}
