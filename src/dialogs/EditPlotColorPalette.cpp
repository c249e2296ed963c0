/*
 * Shows a palette in a grid where the user can edit it, swap it with a file, print it or return to
 * the defaults. The grid holds the working copy: the constructor fills it from the caller's
 * palette, loading and the defaults replace it whole, and saving and printing read from it. Only
 * accept() writes to the caller's palette, which must therefore live as long as the dialog can be
 * accepted.
 */
#include "dialogs/EditPlotColorPalette.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/DialogGeometry.h"
#include "core/NamedWidget.h"
#include "files/ColorPaletteFile.h"
#include "plotwindow/pickers/ColorPaletteWidget.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int PrintTitleText = 26;   // MiscStrings "Print Color Palette"

// One runner serves all dialogs of this class. It starts out empty, which printColors() takes to
// mean the standard print dialog.
EditPlotColorPalette::PrintDialogRunner &printRunner()
{
    static EditPlotColorPalette::PrintDialogRunner runner;
    return runner;
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = named(new QPushButton(text, parent), name);
    // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter could press
    // one of these instead of OK.
    b->setAutoDefault(false);
    return b;
}

} // namespace

EditPlotColorPalette::EditPlotColorPalette(QVector<QColor> *palette, QWidget *parent)
    : QDialog(parent), m_palette(palette)
{
    setObjectName(QStringLiteral("EditPlotColorPalette"));
    setWindowTitle(tr("Edit Color Palette"));

    m_grid = named(new ColorPaletteWidget(this), "ColorPalette");
    m_grid->setMinimumSize(193, 193);
    auto *load = button(tr("Load Colors..."), "LoadColorsButton", this);
    auto *save = button(tr("Save Colors..."), "SaveColorsButton", this);
    auto *print = button(tr("Print Colors..."), "PrintColorsButton", this);
    auto *defaults = button(tr("Use Default Colors"), "UseDefaultsButton", this);
    auto *buttons =
        named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this),
              "buttonBox");

    auto *column = new QVBoxLayout;
    column->addWidget(load);
    column->addWidget(save);
    column->addWidget(print);
    column->addWidget(defaults);
    column->addStretch();
    column->addWidget(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 0, Qt::AlignTop);
    layout->addLayout(column);

    if (m_palette)
        m_grid->setColors(*m_palette);
    connect(load, &QPushButton::clicked, this, &EditPlotColorPalette::loadColors);
    connect(save, &QPushButton::clicked, this, &EditPlotColorPalette::saveColors);
    connect(print, &QPushButton::clicked, this, &EditPlotColorPalette::printColors);
    connect(defaults, &QPushButton::clicked, this, &EditPlotColorPalette::setDefaultValues);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditPlotColorPalette::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditPlotColorPalette::reject);
    DialogGeometry::restore(this);
}

EditPlotColorPalette::~EditPlotColorPalette() = default;

const QVector<QColor> &EditPlotColorPalette::editedColors() const
{
    return m_grid->colors();
}

void EditPlotColorPalette::setPrintDialogRunner(PrintDialogRunner runner)
{
    printRunner() = std::move(runner);
}

void EditPlotColorPalette::loadColors()
{
    QVector<QColor> loaded;
    // True means there is nothing to take over, so the grid keeps its colours.
    if (readColorPaletteFile(loaded, true))
        return;
    m_grid->setColors(loaded);
    m_grid->update();
}

void EditPlotColorPalette::saveColors()
{
    const QVector<QColor> colors = m_grid->colors();
    // The writer reports a failure itself; the dialog stays open either way.
    (void)saveColorPaletteFile(colors);
}

void EditPlotColorPalette::printColors()
{
    QPrinter printer(QPrinter::ScreenResolution);
    bool accepted = false;
    if (const PrintDialogRunner &runner = printRunner()) {
        accepted = runner(printer, this);
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(appText(PrintTitleText));
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return;
    const QVector<QColor> colors = m_grid->colors();
    QPainter painter;
    // When the printer can't be started, nothing is drawn and the dialog stays open.
    if (!painter.begin(&printer))
        return;
    // The painter's origin is the page area's corner: centre the square there.
    const QRect page(QPoint(0, 0), printer.pageRect(QPrinter::DevicePixel).toRect().size());
    paintColorSheet(painter, page, colors);
    painter.end();
}

void EditPlotColorPalette::paintColorSheet(QPainter &painter, const QRect &page, const QVector<QColor> &colors)
{
    QRect square(0, 0, PrintSquare, PrintSquare);
    // On a page 600 pixels wide the centre is 299, which puts the square's left edge at 299 - 143
    // = 156 and leaves 156 pixels on either side.
    square.moveCenter(page.center());
    painter.save();
    painter.eraseRect(square);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square);
    // A shorter list simply ends early: 20 colours give cells for entries 8-19, and 8 or fewer
    // give the empty frame alone.
    const int last = std::min(int(colors.size()), ColorPaletteWidget::LastEntry + 1);
    for (int i = ColorPaletteWidget::FirstEntry; i < last; ++i) {
        // Cells count from 0 at the first entry. Entry 17 is cell 9, so column 1 of row 1, 36
        // pixels right and down from the square's corner; entry 71 is cell 63, in the bottom right
        // corner.
        const int cell = i - ColorPaletteWidget::FirstEntry;
        const QRect r(square.left() + (cell % ColorPaletteWidget::Columns) * PrintCell,
                      square.top() + (cell / ColorPaletteWidget::Columns) * PrintCell, PrintCell, PrintCell);
        painter.setBrush(colors.at(i));
        painter.drawRect(r);
    }
    painter.restore();
}

// Changes the grid alone, so Cancel still leaves the caller's palette as it was.
void EditPlotColorPalette::setDefaultValues()
{
    QVector<QColor> defaults;
    initColorPalette(defaults);
    m_grid->setColors(defaults);
    m_grid->update();
}

void EditPlotColorPalette::accept()
{
    // QVector copies share their data until one is changed. The same data pointer means the same
    // colours, and the assignment can be skipped.
    if (m_palette && m_palette->constData() != m_grid->colors().constData())
        *m_palette = m_grid->colors();
    DialogGeometry::save(this);
    QDialog::accept();
}
