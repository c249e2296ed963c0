/*
 * Computes where the parts of a printed page lie and which cells each page shows. The constructor
 * scales the grid sizes, placeBands carves the page into bands, and paginate records the first row
 * and column of each page band. pageRange then turns a page number into cells by measuring again
 * from those starts, so paginate must have run since the last change of sizes, range or cell area.
 */
#include "datawindow/PrintLayout.h"

#include <QtGlobal>

#include <algorithm>

int fitCount(const QVector<double> &sizes, double length, int first, int last)
{
    // Keeps the index within sizes; with an empty list last becomes -1 and first is returned.
    last = std::min(last, int(sizes.size()) - 1);
    if (first >= last)
        return first;
    double sum = 0;
    for (int i = first; i <= last; ++i) {
        sum += sizes.at(i);
        // Equality is tested before the overrun, so rounding cannot push out a section that just
        // fits. With sizes 30, 30, 30 a length of 60 gives index 1, and a length of 50 gives index
        // 0.
        if (qFuzzyCompare(sum, length))
            return i;
        if (sum > length)
            return std::max(first, i - 1);
    }
    return last;
}

PrintLayout::PrintLayout(const QRectF &pageRect, const DataTableCellRange &range, double scale,
                         const QVector<int> &rowHeights, const QVector<int> &columnWidths)
    : scale(scale)
    , pageRect(pageRect)
    , header(pageRect)
    , footer(pageRect)
    , columnHeaderBand(pageRect)
    , rowNumberBand(pageRect)
    , corner(pageRect)
    , cellArea(pageRect)
    , range(range)
{
    this->rowHeights.reserve(rowHeights.size());
    for (int h : rowHeights)
        this->rowHeights.append(h * scale);
    this->columnWidths.reserve(columnWidths.size());
    for (int w : columnWidths)
        this->columnWidths.append(w * scale);
    // The cell area is still the whole page here, so this division is provisional until placeBands
    // is called.
    paginate();
}

void PrintLayout::placeBands(double rowNumberWidth, double columnHeaderHeight)
{
    const double w = rowNumberWidth * scale;
    const double h = columnHeaderHeight * scale;
    const double left = pageRect.left();
    const double right = pageRect.right();
    // Header and footer come first because the other bands are measured from them. At scale 2, on
    // a page from 0 to 1000 with a column header of 20, the header ends at 96, the cells start at
    // 136 and the footer starts at 952.
    header = QRectF(left, pageRect.top(), pageRect.width(), HeaderHeight * scale);
    footer = QRectF(left, pageRect.bottom() - FooterHeight * scale, pageRect.width(), FooterHeight * scale);
    columnHeaderBand = QRectF(QPointF(left + w, header.bottom()), QPointF(right, header.bottom() + h));
    corner = QRectF(left, columnHeaderBand.top(), w, h);
    rowNumberBand = QRectF(QPointF(left, columnHeaderBand.bottom()), QPointF(left + w, footer.top()));
    cellArea = QRectF(QPointF(left + w, columnHeaderBand.bottom()), QPointF(right, footer.top()));
    paginate();
}

QVector<int> PrintLayout::bandStarts(const QVector<double> &sizes, double length, int first, int last)
{
    QVector<int> starts{first};
    if (first >= last)
        return starts;
    // fitCount never returns less than start, so each round moves on by at least one section. Five
    // sections of 30 in a length of 60 give the starts 0, 2 and 4.
    for (int start = first;;) {
        const int end = fitCount(sizes, length, start, last);
        if (end >= last)
            break;
        start = end + 1;
        starts.append(start);
    }
    return starts;
}

void PrintLayout::paginate()
{
    m_columnStarts = bandStarts(columnWidths, cellArea.width(), range.startColumn, range.endColumn);
    m_rowStarts = bandStarts(rowHeights, cellArea.height(), range.startRow, range.endRow);
}

DataTableCellRange PrintLayout::pageRange(int page) const
{
    const int across = pagesAcross();
    // A page below 1 counts as page 1. With 3 pages across and 2 down, page 5 has index 4, so
    // column band 1 and row band 1.
    const int index = std::max(page, 1) - 1;
    const int columnBand = index % across;
    const int rowBand = std::min(index / across, pagesDown() - 1);
    const int firstColumn = m_columnStarts.value(columnBand, range.startColumn);
    const int firstRow = m_rowStarts.value(rowBand, range.startRow);
    return DataTableCellRange(firstRow, firstColumn, fitCount(rowHeights, cellArea.height(), firstRow, range.endRow),
                              fitCount(columnWidths, cellArea.width(), firstColumn, range.endColumn));
}
