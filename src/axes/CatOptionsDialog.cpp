#include "axes/CatOptionsDialog.h"

#include "core/DialogGeometry.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("CatOptionsDialog", text);
}

// The object names and texts of the choices, in code order.
struct Choice
{
    const char *name;
    const char *text;
};
constexpr Choice Choices[CatOptionsDialog::ChoiceCount] = {
    {"eachUniqueButton", "treating each occurrence as a new category"},
    {"onlyFirstButton", "ignoring all except the first occurrence"},
    {"sumValuesButton", "summing the values of the occurrences"},
    {"averageValueButton", "averaging the values of the occurrences"},
    {"largestValueButton", "using the largest value of the occurrences"},
    {"lowestValueButton", "using the lowest value of the occurrences"},
    {"countValuesButton", "counting the number of occurrences"},
};

// OK with none of the first six selected gives the last code.
constexpr int LastCode = CatOptionsDialog::ChoiceCount - 1;

} // namespace

CatOptionsDialog::CatOptionsDialog(int *code, QWidget *parent) : QDialog(parent), m_code(code)
{
    setupUi();
    if (m_code) {
        if (*m_code < 0)
            *m_code = 0;
        if (QRadioButton *b = button(*m_code))
            b->setChecked(true);
    }
    DialogGeometry::restore(this);
}

QRadioButton *CatOptionsDialog::button(int code) const
{
    return code >= 0 && code < ChoiceCount ? m_buttons[size_t(code)] : nullptr;
}

void CatOptionsDialog::accept()
{
    int chosen = LastCode;
    for (int c = 0; c < LastCode; ++c) {
        if (m_buttons[size_t(c)]->isChecked()) {
            chosen = c;
            break;
        }
    }
    if (m_code)
        *m_code = chosen;
    DialogGeometry::save(this);
    QDialog::accept();
}

void CatOptionsDialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CatOptionsDialog"));
    resize(316, 255);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    outer->addLayout(column);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("label1"));
    column->addWidget(m_label1);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("label2"));
    column->addWidget(m_label2);
    m_categoryGroup = new QButtonGroup(this);
    m_categoryGroup->setObjectName(QStringLiteral("categoryGroup"));
    for (int c = 0; c < ChoiceCount; ++c) {
        auto *b = new QRadioButton(this);
        b->setObjectName(QLatin1String(Choices[c].name));
        m_categoryGroup->addButton(b);
        column->addWidget(b);
        m_buttons[size_t(c)] = b;
    }
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    column->addWidget(m_buttonBox);

    setWindowTitle(translated("Duplicate Category Names"));
    m_label1->setText(translated("This data contains duplicate category names."));
    m_label2->setText(translated("Handle duplicate category names by:"));
    for (int c = 0; c < ChoiceCount; ++c)
        m_buttons[size_t(c)]->setText(translated(Choices[c].text));

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &CatOptionsDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
