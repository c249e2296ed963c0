/*
 * Builds the dialog in its constructor, filling the controls from the caller's ZPTableOptions, and
 * writes them back in accept(). Between those two points edits live in the widgets alone, so
 * rejecting needs no undo.
 */
#include "plotwindow/tableeditor/ZPTableFormatOptions.h"

#include "core/NamedWidget.h"
#include "objects/ZPTableOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kMaxSize = 999;
constexpr int kSizeStep = 5;

QSpinBox *sizeSpinBox(QWidget *parent, const char *name, int value)
{
    auto *spin = named(new QSpinBox(parent), name);
    // The range must be set before the value: a new QSpinBox stops at 99, so a stored 250 would be
    // cut to 99. A size outside 0 to 999 is clamped here, and accepting writes the clamped number
    // back.
    spin->setRange(0, kMaxSize);
    spin->setSingleStep(kSizeStep);
    spin->setValue(value);
    return spin;
}

QCheckBox *switchBox(QWidget *parent, const char *name, const QString &text, bool on)
{
    auto *box = named(new QCheckBox(text, parent), name);
    box->setChecked(on);
    return box;
}

} // namespace

ZPTableFormatOptions::ZPTableFormatOptions(ZPTableOptions *options, QWidget *parent)
    : QDialog(parent), m_options(options)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZPTableFormatOptions"));
    setWindowTitle(tr("Format Options"));
    resize(261, 277);
    // A null pointer is allowed: the controls then show a default-constructed ZPTableOptions.
    const ZPTableOptions shown = options ? *options : ZPTableOptions();

    auto *outer = named(new QVBoxLayout(this), "verticalLayout_2");
    // This layout has no parent until outer->addLayout(inner) below adopts it. The widgets are
    // created with the dialog as parent, which deletes them with itself.
    auto *inner = named(new QVBoxLayout, "verticalLayout");
    auto *grid = named(new QGridLayout, "gridLayout");

    m_minRow = sizeSpinBox(this, "minRowSpinBox", shown.minimumRowSize);
    m_minColumn = sizeSpinBox(this, "minColumnSpinBox", shown.minimumColumnSize);
    // Each label spans both grid columns; its spin box and the unit text share the row beneath.
    grid->addWidget(named(new QLabel(tr("Minimum Row Size:"), this), "minRowSizeLabel"), 0, 0, 1, 2);
    grid->addWidget(m_minRow, 1, 0);
    grid->addWidget(named(new QLabel(tr("pixels"), this), "rowPixelsLabel"), 1, 1);
    grid->addWidget(named(new QLabel(tr("Minimum Column Size:"), this), "minColumnSizeLabel"), 2, 0, 1, 2);
    grid->addWidget(m_minColumn, 3, 0);
    grid->addWidget(named(new QLabel(tr("pixels"), this), "columnPixelsLabel"), 3, 1);

    m_packRows = switchBox(this, "packRowsCheckBox", tr("Pack Rows"), shown.packRows);
    m_packColumns = switchBox(this, "packColumnsCheckBox", tr("Pack Columns"), shown.packColumns);
    m_fixedRowSize = switchBox(this, "fixedRowSizeCheckBox", tr("Fixed Row Size"), shown.fixedRowSize);
    m_fixedColumnSize =
        switchBox(this, "fixedColumnSizeCheckBox", tr("Fixed Column Size"), shown.fixedColumnSize);

    inner->addLayout(grid);
    inner->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    inner->addWidget(m_packRows);
    inner->addWidget(m_packColumns);
    inner->addWidget(m_fixedRowSize);
    inner->addWidget(m_fixedColumnSize);

    auto *buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                               Qt::Horizontal, this),
                          "buttonBox");
    // OK reaches the override below, which stores the values before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &ZPTableFormatOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ZPTableFormatOptions::reject);

    outer->addLayout(inner);
    outer->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Expanding));
    outer->addWidget(buttons);
}

ZPTableFormatOptions::~ZPTableFormatOptions() = default;

// The options are written before QDialog::accept() ends the dialog, so code that runs on its
// result or its signals already sees the new values. With null options the dialog just closes as
// accepted.
void ZPTableFormatOptions::accept()
{
    if (m_options) {
        m_options->minimumRowSize = m_minRow->value();
        m_options->minimumColumnSize = m_minColumn->value();
        m_options->packRows = m_packRows->isChecked();
        m_options->packColumns = m_packColumns->isChecked();
        m_options->fixedRowSize = m_fixedRowSize->isChecked();
        m_options->fixedColumnSize = m_fixedColumnSize->isChecked();
    }
    QDialog::accept();
}
