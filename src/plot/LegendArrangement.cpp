/*
 * Arranges legend entries in columns inside an area, filling each column from top to bottom.
 * arrange starts with one entry per column and makes the columns taller until their total width
 * fits or one column is left. It then shares out the spare width and height and computes the
 * corners and the surrounding box. trialWidth fills the row vectors as a side effect, so the last
 * trial must be the chosen one.
 */
#include "plot/LegendArrangement.h"

#include <algorithm>

namespace {

// The columns' union width when the entries are stacked per to a column
// with the least gap; fills the row vectors as it goes.
double trialWidth(const QVector<QSizeF> &sizes, int per, QVector<double> &pitch, QVector<double> &rowHeight)
{
    // The vectors are reused between trials, and old maxima would otherwise remain.
    std::fill(pitch.begin(), pitch.end(), 0.0);
    std::fill(rowHeight.begin(), rowHeight.end(), 0.0);
    double left = 0, right = 0, columnRight = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        const int row = i % per;
        if (row == 0 && i > 0)
            left = columnRight + LegendArrangement::kColumnGap;
        const QSizeF s = sizes.at(i);
        columnRight = row == 0 ? left + s.width() : std::max(columnRight, left + s.width());
        right = std::max(right, columnRight);
        rowHeight[row] = std::max(rowHeight.at(row), s.height());
        // At the tightest, rows may overlap by 2 units.
        pitch[row] = std::max(pitch.at(row), s.height() - 2);
    }
    return right;
}

int columnsFor(int n, int per)
{
    // Division rounded up: 7 entries at 3 per column need (7 + 2) / 3 = 3 columns.
    return (n + per - 1) / per;
}

} // namespace

QRectF LegendArrangement::innerRect(const QRectF &area)
{
    return area.adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
}

// The inverse of innerRect.
QRectF LegendArrangement::grownByMargins(const QRectF &r)
{
    return r.adjusted(-kLeftMargin, -kTopMargin, kRightMargin, kBottomMargin);
}

LegendArrangement LegendArrangement::arrange(const QRectF &area, const QVector<QSizeF> &sizes)
{
    LegendArrangement a;
    const int n = sizes.size();
    if (n == 0)
        return a;
    const QRectF inner = innerRect(area);
    // One slot per entry: a legend can hold more rows than a fixed table
    // would, and rows must not share a slot.
    a.pitch.fill(0, n);
    a.rowHeight.fill(0, n);

    double width = 0;
    for (int per = 1;;) {
        width = trialWidth(sizes, per, a.pitch, a.rowHeight);
        const int columns = columnsFor(n, per);
        // A single column is accepted even when it is too wide, which also ends the search.
        if (width <= inner.width() || columns <= 1) {
            a.perColumn = per;
            a.columns = columns;
            break;
        }
        ++per;
        // Skips heights that save no column: with 10 entries, 5 to 9 per column all need two, so
        // after 5 comes 10.
        while (per < n && columnsFor(n, per) == columns)
            ++per;
    }
    // Several columns are accepted only when they fit, so the gap never falls below kColumnGap.
    if (a.columns > 1)
        a.gap = kColumnGap + (inner.width() - width) / (a.columns - 1);

    const int rows = a.perColumn;
    a.pitch.resize(rows);
    a.rowHeight.resize(rows);
    if (rows > 1) {
        double sumPitch = 0, sumHeight = 0;
        for (int r = 0; r < rows; ++r) {
            sumPitch += a.pitch.at(r);
            sumHeight += a.rowHeight.at(r);
        }
        // The space between rows that fills the height: three rows of 10 in 50 give (50 - 30) / 2
        // = 10, so a pitch of 20. It is used only if the tight rows fit and it widens them.
        const double g = (inner.height() - sumHeight) / (rows - 1);
        if (sumPitch < inner.height() && sumPitch < rows * g + sumHeight)
            for (int r = 0; r < rows; ++r)
                a.pitch[r] = a.rowHeight.at(r) + g;
    }

    a.topLefts.resize(n);
    double x = inner.left(), y = inner.top(), columnRight = inner.left();
    QRectF placed;
    for (int i = 0; i < n; ++i) {
        const int row = i % rows;
        if (row == 0 && i > 0) {
            x = columnRight + a.gap;
            y = inner.top();
        }
        const QSizeF s = sizes.at(i);
        const double spare = a.pitch.at(row) - s.height();
        // Centres a low entry in its row: a pitch of 20 and a height of 10 give 5.5. A spare of 1
        // or less, or a negative one, moves nothing.
        const double e = spare > 1 ? (spare + 1) / 2 : 0;
        a.topLefts[i] = QPointF(x, y + e);
        const QRectF r(a.topLefts.at(i), s);
        columnRight = row == 0 ? r.right() : std::max(columnRight, r.right());
        placed = placed.isNull() ? r : placed.united(r);
        y += a.pitch.at(row);
    }
    a.box = grownByMargins(placed);
    // The offset would bring the box to the area's top left corner; topLefts and box themselves
    // stay unshifted here.
    if (a.box.top() != area.top())
        a.groupOffset = QPointF(area.left() - a.box.left(), area.top() - a.box.top());
    return a;
}
