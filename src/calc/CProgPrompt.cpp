/*
 * Asks for one number: the constructor shows the caller's current value, already selected, and
 * accept() parses the edited text and stores it through the same pointer. The pointer is not owned
 * and must stay valid until then. Geometry passes from one accepted dialog to the next through a
 * variable local to the file.
 */
#include "calc/CProgPrompt.h"

#include "data/NumberFormatting.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int GeneralNotation = 2;

// Where the last accepted dialog of this class stood, for this run.
QByteArray s_geometry;

} // namespace

CProgPrompt::CProgPrompt(const QString &description, const QString &title, double *value, int digits,
                         QWidget *parent)
    : QDialog(parent), m_value(value)
{
    setObjectName(QStringLiteral("CProgPrompt"));
    resize(368, 119);
    setWindowTitle(tr("Prompt"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("promptTitle"));
    // A Minimum policy makes the size hint the smallest width, and the title does not wrap, so a
    // long title widens the dialog; the description wraps instead.
    m_title->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    outer->addWidget(m_title);

    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(3);
    m_valueEdit = new QLineEdit(this);
    m_valueEdit->setObjectName(QStringLiteral("valueEdit"));
    m_valueEdit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_valueEdit->setMinimumWidth(160);
    column->addWidget(m_valueEdit);
    column->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    column->addWidget(buttons, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("promptDescription"));
    m_description->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_description->setMinimumWidth(160);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setWordWrap(true);
    row->addWidget(m_description, 2);
    outer->addLayout(row);
    connect(buttons, &QDialogButtonBox::accepted, this, &CProgPrompt::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CProgPrompt::reject);

    // The texts come from the program and its documents: shown as they
    // stand, never read as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_description->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    m_description->setText(description);
    // A null pointer shows 0, and accept() then drops the typed number.
    m_valueEdit->setText(formatNumber(m_value ? *m_value : 0.0, digits, GeneralNotation, true));
    m_valueEdit->selectAll();
    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
    updateGeometry();
}

CProgPrompt::~CProgPrompt() = default;

// The number is stored and the geometry saved before the base call, which closes the dialog and
// emits accepted(): a handler of that signal already finds the new value. An edit that is never
// accepted leaves the caller's number as it was.
void CProgPrompt::accept()
{
    QString text = m_valueEdit->text();
    const double typed = parseNumberInPlace(text);
    if (m_value)
        *m_value = typed;
    s_geometry = saveGeometry();
    QDialog::accept();
}
