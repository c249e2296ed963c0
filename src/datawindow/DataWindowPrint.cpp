// Page Setup and Print of a data window: the printed pages of its cells.

#include "datawindow/DataWindow.h"

#include "core/AppServices.h"
#include "core/FocusRestorer.h"
#include "core/PageSettings.h"
#include "core/PainterSaver.h"
#include "core/TextPageSettings.h"
#include "core/editor_area.h"
#include "data/DataGridAccess.h"
#include "data/DataTable.h"
#include "data/DataTableModel.h"
#include "data/DataWindowDefaults.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <memory>

namespace {

constexpr int PageHeaderText = 14;   // "Page #%1 - “%2”"
constexpr int PrintDataTitle = 23;   // "Print Data"

// Lengths on the page, in points.
constexpr double RightEdgeAllowance = 25;
constexpr double BandInset = 3;
constexpr double TextInset = 2;
constexpr double HeaderFontPoints = 10;
// Both lifts count up from the bottom of the header band: the text ends 10 points above it and the
// rule lies 7 points above it, which leaves 3 points between them.
constexpr double HeaderTextLift = 10;
constexpr double HeaderRuleLift = 7;

const QColor HeaderFill(235, 235, 235);

// Built on first use and handed out by reference, so the setter assigns through the same call that
// the reader tests. While the function is empty, Qt's own dialog is shown.
DataWindow::PrinterDialog &pageSetupHook()
{
    static DataWindow::PrinterDialog hook;
    return hook;
}

DataWindow::PrinterDialog &printHook()
{
    static DataWindow::PrinterDialog hook;
    return hook;
}

DataWindow::PrintClock &clockHook()
{
    static DataWindow::PrintClock hook;
    return hook;
}

// The grid's model, or for a window without widgets one made for the call:
// the printout reads every text, font and colour the way the grid shows it.
class PrintModel
{
public:
    // Prefers the grid's live model, so anything set on it through this wrapper also reaches the
    // screen. The const_cast is there because the model's constructor takes a non-const window.
    explicit PrintModel(const DataWindow &window)
    {
        if (window.hasWidgets() && window.dataTable()->tableModel()) {
            m_model = window.dataTable()->tableModel();
        } else {
            m_own = std::make_unique<DataTableModel>(const_cast<DataWindow *>(&window));
            m_model = m_own.get();
        }
    }
    DataTableModel *operator->() const { return m_model; }
    QVariant cell(int row, int column, int role) const { return m_model->data(m_model->index(row, column), role); }

private:
    // Stays null when the grid's model is used; m_model is the pointer to read in both cases and
    // owns nothing.
    std::unique_ptr<DataTableModel> m_own;
    DataTableModel *m_model = nullptr;
};

// Changes the colour alone: the width and style that printData gave the pen carry through the
// whole page.
void setPenColor(QPainter &painter, const QColor &color)
{
    QPen pen = painter.pen();
    pen.setColor(color);
    painter.setPen(pen);
}

// A header cell: the grey fill and its dark outline.
void drawHeaderCell(QPainter &painter, const QRectF &cell)
{
    // Fill first, outline second; the other way round the fill would cover the inner part of the
    // line.
    painter.fillRect(cell, HeaderFill);
    setPenColor(painter, Qt::darkGray);
    painter.drawRect(cell);
}

QRectF inset(const QRectF &rect, double by)
{
    return rect.adjusted(by, by, -by, -by);
}

} // namespace

void DataWindow::setPageSetupDialog(PrinterDialog dialog)
{
    pageSetupHook() = std::move(dialog);
}

void DataWindow::setPrintDialog(PrinterDialog dialog)
{
    printHook() = std::move(dialog);
}

void DataWindow::setPrintClock(PrintClock clock)
{
    clockHook() = std::move(clock);
}

void DataWindow::doPageSetup()
{
    showPageSetupDialog(this);
}

void DataWindow::showPageSetupDialog(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // The stored settings go onto the temporary printer first, so the dialog opens with them. Its
    // page layout is copied back only on acceptance, so a cancelled dialog changes nothing.
    applyTextPageSettings(printer);
    bool accepted;
    if (const PrinterDialog &hook = pageSetupHook()) {
        accepted = hook(printer, parent);
    } else {
        // Declared before the dialog, so it is destroyed after the dialog is gone.
        FocusRestorer restorer;
        QPageSetupDialog dialog(&printer, parent);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        setPageSettingsFromLayout(appTextPageSettings(), printer.pageLayout());
}

void DataWindow::doPrint()
{
    // With the focus in the note, the command prints the note instead and the cells are left out.
    if (noteHasFocus()) {
        m_noteEditor->doPrint();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    applyTextPageSettings(printer);
    bool accepted;
    if (const PrinterDialog &hook = printHook()) {
        accepted = hook(printer, this);
    } else {
        FocusRestorer restorer;
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(appText(PrintDataTitle));
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // A page layout changed in this dialog holds for this printout only; unlike
    // showPageSetupDialog, nothing is written back to the application's settings.
    if (accepted)
        printData(printer);
}

// Narrows the selection to the block worth printing and returns false when nothing is left. Only
// the outer edges are trimmed: with columns 0 to 4 selected and just 1 and 3 filled, the result is
// 1 to 3, the empty column 2 included. On false the range may already be altered, so the caller
// must not use it.
bool DataWindow::printRange(DataTableCellRange &range) const
{
    if (m_sheet->rowCount() <= 0 || m_sheet->columnCount() <= 0)
        return false;
    range = m_sheet->selectionRange();
    // A single cell counts as no selection and stands for the whole sheet.
    if (range.isSingleCell())
        range = DataTableCellRange(0, 0, m_sheet->rowCount() - 1, m_sheet->columnCount() - 1);
    m_sheet->clampRange(range);
    // A column counts as filled by any value in the whole column, not only
    // within the selected rows.
    while (range.startColumn <= range.endColumn && m_sheet->isColumnEmpty(range.startColumn))
        ++range.startColumn;
    while (range.endColumn >= range.startColumn && m_sheet->isColumnEmpty(range.endColumn))
        --range.endColumn;
    // With every column empty the first loop runs past the end: 2 to 4 becomes 5 to 4, the second
    // loop does nothing, and this test catches it.
    if (range.startColumn > range.endColumn)
        return false;
    // Rows are searched after the columns are trimmed. A column filled only outside the selected
    // rows passes the loops above, so the selected rows can still turn out empty here.
    const int firstRow = m_sheet->firstFilledRowInRange(range);
    const int lastRow = m_sheet->lastFilledRowInRange(range, false);
    if (firstRow == Worksheet::NoFilledRow || lastRow < 0 || firstRow > lastRow)
        return false;
    range.startRow = firstRow;
    range.endRow = lastRow;
    return true;
}

PrintLayout DataWindow::makePrintLayout(QPrinter &printer, const DataTableCellRange &range) const
{
    // Device pixels per point, with 72 points to the inch: at 600 dpi the scale is 8.33, and the
    // 25 points of the right edge allowance come to about 208 pixels.
    const double scale = printer.resolution() / 72.0;
    QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // The rectangle is given on the paper, but a painter on a printer that
    // does not print the full page has its origin at the rectangle's corner
    // already: taken as it stands, the margins would count twice.
    if (!printer.fullPage())
        page.moveTopLeft(QPointF(0, 0));
    // Narrows the page before the layout is built from it. The column headers and cells get the
    // same allowance added back to their clip rectangles.
    page.setRight(page.right() - RightEdgeAllowance * scale);

    QVector<int> heights;
    QVector<int> widths;
    if (const DataGridAccess *g = m_sheet->grid()) {
        heights = g->allRowHeights();
        widths = g->allColumnWidths();
    } else {
        const DataWindowDefaults &defaults = *dataWindowDefaults();
        // Without a grid there are no sizes set by the user, so every row and column takes the
        // default. fill() with a count also resizes the list, giving one entry for each row or
        // column of the sheet.
        heights.fill(defaults.rowHeight, m_sheet->rowCount());
        widths.fill(defaults.columnWidth, m_sheet->columnCount());
    }
    PrintLayout layout(page, range, scale, heights, widths);

    const PrintModel model(*this);
    // The hints for row 0 and column 0 set the width of the row number band and the height of the
    // column header band for all pages.
    const QSize rowHeader = model->headerData(0, Qt::Vertical, Qt::SizeHintRole).toSize();
    const QSize columnHeader = model->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize();
    layout.placeBands(rowHeader.width(), columnHeader.height());
    return layout;
}

bool DataWindow::printData(QPrinter &printer)
{
    DataTableCellRange range;
    if (!printRange(range))
        return true;
    // The layout is worked out once, before painting starts, so the page count and the column and
    // row sizes stay fixed for the whole run.
    const PrintLayout layout = makePrintLayout(printer, range);
    const int total = layout.pageCount();
    const double s = layout.scale;

    QPainter painter;
    if (!painter.begin(&printer))
        return true;
    // About one point wide, cut to whole pixels: 8.33 at 600 dpi gives 8.
    painter.setPen(QPen(QBrush(Qt::black), int(s), Qt::SolidLine));
    // The application's print font: the default font.
    painter.setFont(QFont());
    for (int p = 1; p <= total; ++p) {
        // Tested before each page, so a job cancelled in the middle stops at the next page; the
        // break still reaches painter.end().
        if (printer.printerState() == QPrinter::Aborted || printer.printerState() == QPrinter::Error)
            break;
        // Changes to the painter must not pass from one page to the next: drawPageHeader sets no
        // clip, so one left over from drawCells would cut off the next page's header.
        PainterSaver saver(&painter, true);
        const DataTableCellRange page = layout.pageRange(p);
        drawPageHeader(painter, s, layout.header, p, name);
        setPenColor(painter, Qt::lightGray);
        // The frames come before the contents, which start BandInset inside them, so the grey
        // lines stay visible around the cells.
        for (const QRectF &frame : {layout.columnHeaderBand, layout.rowNumberBand, layout.corner, layout.cellArea})
            painter.drawRect(frame);
        drawColumnHeaders(painter, layout, page);
        drawRowNumbers(painter, layout, page);
        drawCells(painter, layout, page);
        // Asked for only between pages; after the last one it would add a blank sheet.
        if (p < total)
            printer.newPage();
    }
    painter.end();
    return true;
}

void DataWindow::drawPageHeader(QPainter &painter, double scale, const QRectF &band, int page,
                                const QString &windowName) const
{
    PainterSaver saver(&painter, true);
    // The page number goes in first and the name last, so a window name that itself contains "%1"
    // is printed as it stands.
    const QString left = appText(PageHeaderText).arg(page).arg(windowName);
    const PrintClock &clock = clockHook();
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    // AP switches the hour to the 12-hour clock, so 14:05 prints as 2:05 PM; the year follows the
    // time.
    const QString right = now.toString(QStringLiteral("dddd, MMMM d h:mm AP yyyy"));

    QFont font = painter.font();
    font.setPointSizeF(HeaderFontPoints);
    painter.setFont(font);
    setPenColor(painter, Qt::black);
    const QRectF textBand = band.adjusted(0, 0, 0, -HeaderTextLift * scale);
    painter.drawText(textBand, Qt::AlignLeft | Qt::AlignBottom, left);
    painter.drawText(textBand, Qt::AlignRight | Qt::AlignBottom, right);
    const double y = band.bottom() - HeaderRuleLift * scale;
    painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
}

void DataWindow::drawColumnHeaders(QPainter &painter, const PrintLayout &layout, const DataTableCellRange &page) const
{
    PainterSaver saver(&painter, true);
    const double s = layout.scale;
    const QRectF band = inset(layout.columnHeaderBand, BandInset * s);
    // A column wider than the page is cut at the printable edge.
    painter.setClipRect(band.adjusted(0, 0, RightEdgeAllowance * s, 0));
    const PrintModel model(*this);
    // Read once from the page's first column and used for every title on the page.
    const QFont titleFont = model->headerData(page.startColumn, Qt::Horizontal, Qt::FontRole).value<QFont>();
    const bool expanded = model->isHeaderExpanded();
    double x = band.left();
    for (int c = page.startColumn; c <= page.endColumn; ++c) {
        // Layout widths are used without the factor s because they are in device pixels already;
        // only the constants in points need it.
        const QRectF cell(x, band.top(), layout.columnWidths.value(c), band.height());
        x = cell.right();
        drawHeaderCell(painter, cell);
        setPenColor(painter, Qt::black);
        // Set again for each column, since the expanded branch below leaves the number font in the
        // painter.
        painter.setFont(titleFont);
        // Measured for the printer, not the screen; otherwise the titles would be shortened to the
        // wrong width.
        const QFontMetricsF titleMetrics(titleFont, painter.device());
        const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!expanded) {
            const QRectF textRect = inset(cell, TextInset * s);
            painter.drawText(textRect, Qt::AlignCenter,
                             titleMetrics.elidedText(title, Qt::ElideMiddle, textRect.width()));
            continue;
        }
        const QRectF top = inset(QRectF(cell.left(), cell.top(), cell.width(), cell.height() / 2), TextInset * s);
        painter.drawText(top, Qt::AlignCenter, titleMetrics.elidedText(title, Qt::ElideMiddle, top.width()));

        // The formula number, as the model gives it while numbering is on.
        const bool numbering = model->isColumnNumberMode();
        // The model may be the grid's own, so the switch must be undone before the next column. If
        // it stayed on, the next title would be read as a number and the grid would keep showing
        // numbers. Text and font are both fetched while it is on.
        model->setColumnNumberMode(true);
        const QString number = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const QFont numberFont = model->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>();
        model->setColumnNumberMode(numbering);
        const double half = cell.top() + cell.height() / 2;
        // Starts 5 points in from the left and 1 point below the middle, and runs to the cell's
        // lower right corner without an inset there.
        const QRectF bottom(QPointF(cell.left() + TextInset * s + 3 * s, half + 1 * s), cell.bottomRight());
        painter.setFont(numberFont);
        painter.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, number);
    }
}

void DataWindow::drawRowNumbers(QPainter &painter, const PrintLayout &layout, const DataTableCellRange &page) const
{
    PainterSaver saver(&painter, true);
    const double s = layout.scale;
    const QRectF band = inset(layout.rowNumberBand, BandInset * s);
    painter.setClipRect(band.adjusted(0, 0, 0, PrintLayout::FooterHeight * s));
    const PrintModel model(*this);
    painter.setFont(model->headerData(page.startRow, Qt::Vertical, Qt::FontRole).value<QFont>());
    double y = band.top();
    // Steps down by the same row heights as drawCells and from the same inset, which keeps each
    // number level with its row.
    for (int r = page.startRow; r <= page.endRow; ++r) {
        const QRectF cell(band.left(), y, band.width(), layout.rowHeights.value(r));
        y = cell.bottom();
        drawHeaderCell(painter, cell);
        setPenColor(painter, Qt::black);
        painter.drawText(inset(cell, TextInset * s), Qt::AlignRight | Qt::AlignVCenter,
                         model->headerData(r, Qt::Vertical, Qt::DisplayRole).toString());
    }
}

// Goes column by column so that font, colours and alignment are fetched once for each column and
// page; text and mask are read for each cell.
void DataWindow::drawCells(QPainter &painter, const PrintLayout &layout, const DataTableCellRange &page) const
{
    PainterSaver saver(&painter, true);
    const double s = layout.scale;
    const QRectF area = inset(layout.cellArea, BandInset * s);
    // A column or row larger than the page is cut at the printable edges.
    painter.setClipRect(area.adjusted(0, 0, RightEdgeAllowance * s, PrintLayout::FooterHeight * s));
    const PrintModel model(*this);
    double x = area.left();
    for (int c = page.startColumn; c <= page.endColumn; ++c) {
        const double width = layout.columnWidths.value(c);
        // The column's look is that of its first printed cell.
        const QFont font = model.cell(page.startRow, c, Qt::FontRole).value<QFont>();
        const QColor textColor = model.cell(page.startRow, c, Qt::ForegroundRole).value<QColor>();
        const QColor background = model.cell(page.startRow, c, Qt::BackgroundRole).value<QColor>();
        // Only the horizontal bits are kept, because the vertical alignment is chosen below by
        // whether the text fits on one line.
        const int horizontal = model.cell(page.startRow, c, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
        painter.setFont(font);
        const QFontMetricsF metrics(font, painter.device());
        double y = area.top();
        for (int r = page.startRow; r <= page.endRow; ++r) {
            const QRectF cell(x, y, width, layout.rowHeights.value(r));
            // Moved on before the text is looked at, so the continue for an empty cell cannot
            // leave the next row in the wrong place.
            y = cell.bottom();
            painter.fillRect(cell, background);
            setPenColor(painter, Qt::darkGray);
            painter.drawRect(cell);
            // Comes before the test for empty text, so a masked cell without text is marked too.
            // The red frame sits 1 point inside the grey outline, and both can be seen.
            if (model.cell(r, c, DataTableModel::MaskedRole).toBool()) {
                setPenColor(painter, Qt::red);
                painter.drawRect(inset(cell, 1 * s));
            }
            const QString text = model.cell(r, c, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QRectF textRect = inset(cell, TextInset * s);
            setPenColor(painter, textColor);
            if (metrics.horizontalAdvance(text) <= textRect.width()) {
                painter.drawText(textRect, horizontal | Qt::AlignVCenter | Qt::TextWordWrap, text);
            } else {
                // A text too wide for one line is wrapped from the top and shortened to the room
                // of all whole lines: a height of 40 with a line spacing of 15 gives 2 lines, so a
                // width of 100 allows 200 of text. The minimum of 1 keeps some text in a row lower
                // than one line.
                const int lines = std::max(1, int(std::floor(textRect.height() / metrics.lineSpacing())));
                painter.drawText(textRect, horizontal | Qt::AlignTop | Qt::TextWordWrap,
                                 metrics.elidedText(text, Qt::ElideRight, textRect.width() * lines));
            }
        }
        x += width;
    }
}
