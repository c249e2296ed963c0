#pragma once

#include "data/DataTableCellRange.h"

#include <QRectF>
#include <QVector>

// The last index from first on whose sizes, added up, still fit length:
// the index whose running sum equals length (to a relative 1e-12) or the
// one before the sum passes it, at most last. Never below first, so a
// page always takes at least one section, however large.
int fitCount(const QVector<double> &sizes, double length, int first, int last);

// Where the parts of a printed data page lie, in device pixels, and how a
// range of cells is cut into pages: columns that do not fit the cell area
// go on further pages across, rows on further pages down, and the pages
// are numbered across first, then down.
class PrintLayout
{
public:
    // The bands of the page (points; the scale makes them pixels).
    static constexpr double HeaderHeight = 48;
    static constexpr double FooterHeight = 24;

    PrintLayout() = default;
    // Every band starts as the whole page; the sizes (pixels of the grid,
    // one per row and column of the table) are multiplied by scale.
    PrintLayout(const QRectF &pageRect, const DataTableCellRange &range, double scale, const QVector<int> &rowHeights,
                const QVector<int> &columnWidths);

    // The bands for a row-number band rowNumberWidth wide and a column
    // header columnHeaderHeight high, both in grid pixels.
    void placeBands(double rowNumberWidth, double columnHeaderHeight);

    // At least 1 each.
    int pagesAcross() const { return qMax(1, m_columnStarts.size()); }
    int pagesDown() const { return qMax(1, m_rowStarts.size()); }
    int pageCount() const { return pagesAcross() * pagesDown(); }
    // The cells of page number page (from 1).
    DataTableCellRange pageRange(int page) const;

    double scale = 1;
    QRectF pageRect;
    QRectF header;
    QRectF footer;
    QRectF columnHeaderBand;
    QRectF rowNumberBand;
    QRectF corner;
    QRectF cellArea;
    DataTableCellRange range;
    QVector<double> columnWidths;
    QVector<double> rowHeights;

    // Cuts the range into pages again after a change of the fields above;
    // the constructor and placeBands do it themselves.
    void paginate();

private:
    // The first index of every band that first..last is cut into.
    static QVector<int> bandStarts(const QVector<double> &sizes, double length, int first, int last);

    QVector<int> m_columnStarts;
    QVector<int> m_rowStarts;
};
