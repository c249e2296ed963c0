#include "plot/PixelColumnRuns.h"

#include <algorithm>
#include <cmath>

namespace {

// The engine's line coordinates have 6 fraction bits; its per-row step 16.
constexpr double FixedStep = 1.0 / 64;
constexpr double StepError = 1.0 / 65536;

struct ColumnSpan
{
    int column = 0;
    int firstRow = 0;
    int lastRow = 0;
};

// Whether the line paints one pixel column only, and its rows there.
bool oneColumn(const QLineF &painted, const QPointF &toDevice, const QRectF &bounds, ColumnSpan &span)
{
    // As the engine maps the line.
    const double x1 = painted.x1() + toDevice.x();
    const double y1 = painted.y1() + toDevice.y();
    const double x2 = painted.x2() + toDevice.x();
    const double y2 = painted.y2() + toDevice.y();
    const double xLow = std::min(x1, x2), xHigh = std::max(x1, x2);
    const double yLow = std::min(y1, y2), yHigh = std::max(y1, y2);
    // Inside the device (not-a-number is not), whose coordinates are not
    // negative: truncation rounds them down.
    if (!(xLow >= bounds.left() && xHigh < bounds.right() && yLow >= bounds.top() && yHigh < bounds.bottom()
          && yLow >= 0))
        return false;
    const double dx = xHigh - xLow;
    const double dy = yHigh - yLow;
    if (!(dy > dx + 2 * FixedStep))
        return false;
    // Caps start a line half a row early and the rows' rounding moves it
    // by up to a row more at either end: two rows' worth of the slope, the
    // coordinates' rounding, the step's rounding over the rows. A vertical
    // line stays in its point's column (rounded down to the fixed point,
    // which keeps the column).
    const double reach = dx == 0 ? 0.0 : 2 * dx / dy + 3 * FixedStep + (dy + 2) * StepError;
    const double left = xLow - reach;
    if (!(left >= 0))
        return false;
    const int column = int(left);
    if (int(xHigh + reach) != column)
        return false;
    span.column = column;
    span.firstRow = int(yLow);
    span.lastRow = int(yHigh);
    return true;
}

// The vertical line that paints the column from the first row to the last:
// a quarter of a pixel clear of every rounding edge, in the painter's
// coordinates.
QLineF columnLine(const ColumnSpan &span, const QPointF &toDevice)
{
    const double x = span.column + 0.5 - toDevice.x();
    return QLineF(x, span.firstRow + 0.25 - toDevice.y(), x, span.lastRow + 0.75 - toDevice.y());
}

} // namespace

int mergePixelColumnRuns(QLineF *lines, int count, const QRectF &bounds, const QPointF &toDevice)
{
    int kept = 0;
    int i = 0;
    while (i < count) {
        ColumnSpan run;
        if (!oneColumn(lines[i], toDevice, bounds, run)) {
            lines[kept++] = lines[i++];
            continue;
        }
        int end = i + 1;
        ColumnSpan next;
        while (end < count && lines[end].p1() == lines[end - 1].p2() && oneColumn(lines[end], toDevice, bounds, next)
               && next.column == run.column) {
            run.firstRow = std::min(run.firstRow, next.firstRow);
            run.lastRow = std::max(run.lastRow, next.lastRow);
            ++end;
        }
        lines[kept++] = end - i > 1 ? columnLine(run, toDevice) : lines[i];
        i = end;
    }
    return kept;
}
