/*
 * Shows up to six editable numbers with their labels and writes them back to the caller's vector
 * on accept. The constructor creates all six rows, fills as many as the vector has values for and
 * hides the rest; accept() then parses those same rows. The vector is held by pointer, so it must
 * outlive the dialog and keep at least m_rows entries until accept() has run.
 */
#include "calc/CProgInput.h"

#include "data/NumberFormatting.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int GeneralNotation = 2;

// Where the last accepted dialog of this class stood, for this run.
QByteArray s_geometry;

} // namespace

// A null values gives m_rows 0, so the fill loop never touches the pointer and all six rows are
// hidden; eight values give min(8, 6) = 6 rows.
CProgInput::CProgInput(const QString &prompt, const QStringList &labels, QVector<double> *values, int digits,
                       QWidget *parent)
    : QDialog(parent), m_values(values),
      m_rows(std::min(values ? int(values->size()) : 0, int(RowCount)))
{
    setObjectName(QStringLiteral("CProgInput"));
    resize(226, 276);
    setWindowTitle(tr("Prompt"));

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("title"));
    // The texts come from the program and its documents: shown as they
    // stand, never read as markup.
    title->setTextFormat(Qt::PlainText);
    title->setText(prompt);
    grid->addWidget(title, 0, 0, 1, 2);
    for (int i = 0; i < RowCount; ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit%1").arg(i + 1));
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("label%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        grid->addWidget(edit, i + 1, 0);
        grid->addWidget(label, i + 1, 1);
        m_edits.append(edit);
        m_labels.append(label);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(0, 150);
    grid->setColumnMinimumWidth(1, 40);
    layout->addLayout(grid);
    layout->addItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("okCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CProgInput::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CProgInput::reject);

    for (int i = 0; i < m_rows; ++i) {
        // value() gives an empty text where the list of labels is shorter than the values.
        m_labels.at(i)->setText(labels.value(i));
        m_edits.at(i)->setText(formatNumber(values->at(i), digits, GeneralNotation, true));
    }
    for (int i = m_rows; i < RowCount; ++i) {
        m_edits.at(i)->hide();
        m_labels.at(i)->hide();
    }
    m_edits.first()->selectAll();
    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
    // The layouts raise this to their minimum size.
    resize(150, 100);
}

CProgInput::~CProgInput() = default;

void CProgInput::accept()
{
    for (int i = 0; i < m_rows; ++i) {
        // The parse works on a copy of the text, so the line edit keeps what was typed.
        QString text = m_edits.at(i)->text();
        (*m_values)[i] = parseNumberInPlace(text);
    }
    // Saved before the base class closes the dialog; Cancel does not come here and leaves the
    // earlier geometry in place.
    s_geometry = saveGeometry();
    QDialog::accept();
}
