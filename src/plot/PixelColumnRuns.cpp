#include "plot/PixelColumnRuns.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// A line's ends as the engine maps them to the device, and its extent.
struct DeviceLine
{
    double x1, y1, x2, y2;
    double xLow, xHigh, yLow, yHigh;
};

DeviceLine deviceLine(const QLineF &painted, const QPointF &toDevice)
{
    DeviceLine d;
    d.x1 = painted.x1() + toDevice.x();
    d.y1 = painted.y1() + toDevice.y();
    d.x2 = painted.x2() + toDevice.x();
    d.y2 = painted.y2() + toDevice.y();
    d.xLow = std::min(d.x1, d.x2);
    d.xHigh = std::max(d.x1, d.x2);
    d.yLow = std::min(d.y1, d.y2);
    d.yHigh = std::max(d.y1, d.y2);
    return d;
}

// Whether the line paints one pixel column only, and its rows there.
bool oneColumn(const QLineF &painted, const QPointF &toDevice, const QRectF &bounds, ColumnSpan &span)
{
    const DeviceLine d = deviceLine(painted, toDevice);
    const double xLow = d.xLow, xHigh = d.xHigh, yLow = d.yLow, yHigh = d.yHigh;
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

// Whether the second line starts exactly where the first ends.
bool follows(const QLineF &first, const QLineF &second)
{
    return second.x1() == first.x2() && second.y1() == first.y2();
}

// The engine's fixed point of a device coordinate (not negative).
int fixedPoint(double v)
{
    return int(v * 64);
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
        // A run needs a line that follows this one (checked first: it is
        // the cheaper test).
        if (i + 1 >= count || !follows(lines[i], lines[i + 1]) || !oneColumn(lines[i], toDevice, bounds, run)) {
            lines[kept++] = lines[i++];
            continue;
        }
        int end = i + 1;
        ColumnSpan next;
        while (end < count && follows(lines[end - 1], lines[end]) && oneColumn(lines[end], toDevice, bounds, next)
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

FlatLineForm flatLineWithCaps(QLineF &line, const QRectF &bounds, const QPointF &toDevice)
{
    const DeviceLine d = deviceLine(line, toDevice);
    const double x1 = d.x1, y1 = d.y1, x2 = d.x2, y2 = d.y2;
    const auto inside = [&bounds](double x, double y) {
        return x >= bounds.left() && x < bounds.right() && y >= bounds.top() && y < bounds.bottom() && x >= 0
            && y >= 0;
    };
    if (!inside(x1, y1) || !inside(x2, y2))
        return FlatLineForm::Unchanged;
    ColumnSpan span;
    if (std::fabs(x2 - x1) < FixedStep && std::fabs(y2 - y1) < FixedStep && line.p1() == line.p2()) {
        // A line of no length (as the painter compares points) is a dot
        // at the nearest pixel.
        span.column = qRound(x1);
        span.firstRow = span.lastRow = qRound(y1);
        line = columnLine(span, toDevice);
        return FlatLineForm::Capped;
    }
    const int fx1 = fixedPoint(x1), fy1 = fixedPoint(y1), fx2 = fixedPoint(x2), fy2 = fixedPoint(y2);
    const int dx = std::abs(fx2 - fx1), dy = std::abs(fy2 - fy1);
    if (dx < dy) {
        // Steep: one pixel a row from the row its upper end rounds to, up
        // to the row before the one its lower end rounds to.
        if (dx != 0)
            return FlatLineForm::Unchanged;
        span.column = fx1 >> 6;
        span.firstRow = (std::min(fy1, fy2) + 32) >> 6;
        span.lastRow = ((std::max(fy1, fy2) + 32) >> 6) - 1;
        if (span.lastRow < span.firstRow)
            return FlatLineForm::Nothing;
        line = columnLine(span, toDevice);
        return FlatLineForm::Capped;
    }
    if (dx == 0)
        return FlatLineForm::Nothing;
    if (dy != 0)
        return FlatLineForm::Unchanged;
    // Shallow: one pixel a column the same way.
    const int row = fy1 >> 6;
    const int first = (std::min(fx1, fx2) + 32) >> 6;
    const int last = ((std::max(fx1, fx2) + 32) >> 6) - 1;
    if (last < first)
        return FlatLineForm::Nothing;
    const double y = row + 0.5 - toDevice.y();
    line = QLineF(first + 0.25 - toDevice.x(), y, last + 0.75 - toDevice.x(), y);
    return FlatLineForm::Capped;
}

namespace {

// A line of pixels along an axis: a column (vertical) or a row, from one
// pixel to another, both included.
struct PixelSpan
{
    bool vertical;
    int at;
    int from;
    int to;
};

// Spans packed in one number each, which sorts them by their column (or
// row) and then by their first pixel, as their union needs: far quicker to
// sort than the spans themselves.
constexpr int KeyBits = 21;
constexpr quint64 KeyMask = (quint64(1) << KeyBits) - 1;

quint64 spanKey(const PixelSpan &s)
{
    return (quint64(s.vertical) << (3 * KeyBits)) | (quint64(s.at) << (2 * KeyBits)) | (quint64(s.from) << KeyBits)
        | quint64(s.to);
}

PixelSpan keySpan(quint64 key)
{
    return {bool(key >> (3 * KeyBits)), int((key >> (2 * KeyBits)) & KeyMask), int((key >> KeyBits) & KeyMask),
            int(key & KeyMask)};
}

// Sorts the keys of spans inside bounds by their column or row and then
// their first pixel (what their union needs): where those are few beside
// the spans, by two counting passes, the first pixel and then (keeping
// that order) the column or row.
void sortSpanKeys(std::vector<quint64> &keys, const QRectF &bounds)
{
    const double columns = std::ceil(bounds.right());
    const double rows = std::ceil(bounds.bottom());
    const double limit = 4.0 * keys.size() + 4096;
    if (!(columns + rows <= limit)) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    const quint64 rowsFrom = quint64(columns);
    static thread_local std::vector<quint32> ends;
    static thread_local std::vector<quint64> sorted;
    sorted.resize(keys.size());
    const auto pass = [](const std::vector<quint64> &from, std::vector<quint64> &to, size_t values, auto value) {
        ends.assign(values + 1, 0);
        for (const quint64 key : from)
            ++ends[value(key) + 1];
        for (size_t v = 1; v < ends.size(); ++v)
            ends[v] += ends[v - 1];
        for (const quint64 key : from)
            to[ends[value(key)]++] = key;
    };
    pass(keys, sorted, size_t(std::max(columns, rows)), [](quint64 key) { return (key >> KeyBits) & KeyMask; });
    pass(sorted, keys, size_t(columns + rows), [rowsFrom](quint64 key) {
        const quint64 at = (key >> (2 * KeyBits)) & KeyMask;
        return key >> (3 * KeyBits) ? at : rowsFrom + at;
    });
}

// The pixels of a line drawn with caps in a call with others, when it lies
// along an axis inside bounds.
bool pixelSpan(const QLineF &painted, const QRectF &bounds, const QPointF &toDevice, PixelSpan &span)
{
    const DeviceLine d = deviceLine(painted, toDevice);
    const double x1 = d.x1, y1 = d.y1, x2 = d.x2, y2 = d.y2;
    const double xLow = d.xLow, xHigh = d.xHigh, yLow = d.yLow, yHigh = d.yHigh;
    if (!(xLow >= bounds.left() && xHigh < bounds.right() && yLow >= bounds.top() && yHigh < bounds.bottom()
          && xLow >= 0 && yLow >= 0))
        return false;
    // Coordinates that fit the spans' keys.
    if (!(xHigh < KeyMask && yHigh < KeyMask))
        return false;
    // A line of no length (as the painter compares points) is a dot at the
    // nearest pixel, left as it is; ends a fixed-point step apart or more
    // are never the same point to it.
    if (xHigh - xLow < FixedStep && yHigh - yLow < FixedStep && painted.p1() == painted.p2())
        return false;
    const int fx1 = fixedPoint(x1), fy1 = fixedPoint(y1), fx2 = fixedPoint(x2), fy2 = fixedPoint(y2);
    if (fx1 == fx2 && fy1 != fy2) {
        span = {true, fx1 >> 6, std::min(fy1, fy2) >> 6, std::max(fy1, fy2) >> 6};
        return true;
    }
    if (fy1 == fy2 && fx1 != fx2) {
        span = {false, fy1 >> 6, std::min(fx1, fx2) >> 6, std::max(fx1, fx2) >> 6};
        return true;
    }
    return false;
}

} // namespace

int unitePixelLines(QLineF *lines, int count, const QRectF &bounds, const QPointF &toDevice)
{
    static thread_local std::vector<quint64> spans;
    spans.clear();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        PixelSpan span;
        if (pixelSpan(lines[i], bounds, toDevice, span))
            spans.push_back(spanKey(span));
        else
            lines[kept++] = lines[i];
    }
    if (spans.empty())
        return kept;
    sortSpanKeys(spans, bounds);
    // Every union ends a line before the others; the lines left of the
    // others move after the unions.
    static thread_local std::vector<QLineF> others;
    others.assign(lines, lines + kept);
    int out = 0;
    PixelSpan run = keySpan(spans.front());
    const auto put = [&](const PixelSpan &u) {
        if (u.vertical) {
            lines[out++] = columnLine(ColumnSpan{u.at, u.from, u.to}, toDevice);
        } else {
            const double y = u.at + 0.5 - toDevice.y();
            lines[out++] = QLineF(u.from + 0.25 - toDevice.x(), y, u.to + 0.75 - toDevice.x(), y);
        }
    };
    for (size_t k = 1; k < spans.size(); ++k) {
        const PixelSpan s = keySpan(spans[k]);
        if (s.vertical == run.vertical && s.at == run.at && s.from <= run.to + 1) {
            run.to = std::max(run.to, s.to);
        } else {
            put(run);
            run = s;
        }
    }
    put(run);
    std::copy(others.begin(), others.end(), lines + out);
    return out + int(others.size());
}
