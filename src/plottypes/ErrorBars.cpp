#include "plottypes/ErrorBars.h"

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTransforms.h"
#include "plot/PlotTypes.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotVariable.h"
#include "plottypes/PointMapping.h"
#include "plottypes/ValueLabels.h"
#include "stats/MomentSums.h"
#include "stats/StatsConstants.h"

#include <cmath>

namespace {

constexpr int SolidPen = -2;
constexpr int FlatCap = 2;
// Points between a point and the text of a text half.
constexpr double TextDistance = 7;

// The X direction is drawn vertically: the double-axis types never swap.
bool drawnSwapped(const PlotSettings &s)
{
    return s.axes.axesSwapped && !plotTypeIsDoubleAxis(s.plotType);
}

const Axis &xAxisOf(const PlotSettings &s, const PointMapping &m)
{
    return (m.axisWord & PlotTransforms::AgainstX2) ? s.axes.x2Axis : s.axes.xAxis;
}

const Axis &yAxisOf(const PlotSettings &s, const PointMapping &m)
{
    return (m.axisWord & PlotTransforms::AgainstY2) ? s.axes.y2Axis : s.axes.yAxis;
}

double deviationOf(const MomentSums &sums)
{
    const double v = sums.variance();
    return std::isfinite(v) && v >= 0 && v < kStatMissing ? std::sqrt(v) : 0.0;
}

// Inclusive: a quarter of zero width on the frame's edge still meets it.
bool meets(const QRectF &r, const QRectF &frame)
{
    return r.left() <= frame.right() && r.right() >= frame.left() && r.top() <= frame.bottom()
        && r.bottom() >= frame.top();
}

int oppositeQuadrant(int q)
{
    return (q + 2) & 3;
}

// One half of one point as the rules gave it.
struct Half
{
    bool present = false;
    bool ellipse = false;
    int rule = EBar::NoType;
    ErrorBarValue value = ErrorBarValue::NoValue;
    double length = 0;
    QString text;

    bool usesMean() const { return present && rule == EBar::StandardDeviation; }
};

} // namespace

ErrorBarStatistics errorBarStatistics(const AbstractDataColumn &x, const AbstractDataColumn &y, int first, int end,
                                      bool forX, bool forY, const AbstractDataColumn *size)
{
    ErrorBarStatistics out;
    if (!forX && !forY)
        return out;
    first = std::max(first, 0);
    end = std::min(end, std::min(x.rowCount(), y.rowCount()));
    if (size)
        end = std::min(end, size->rowCount());
    const auto used = [&](int r) { return x.isValidValue(r) && y.isValidValue(r) && (!size || size->isValidValue(r)); };
    MomentSums sx, sy;
    for (int r = first; r < end; ++r) {
        if (used(r)) {
            sx.addFirst(x.value(r));
            sy.addFirst(y.value(r));
        }
    }
    const int n = sx.count();
    if (n == 0)
        return out;
    sx.beginSecond();
    sy.beginSecond();
    if (n == 1) {
        // One row is its own mean: a rule 4 bar then stands on the point
        // with no length, not at 0.
        out.xMean = forX ? sx.mean() : 0.0;
        out.yMean = forY ? sy.mean() : 0.0;
        return out;
    }
    for (int r = first; r < end; ++r) {
        if (used(r)) {
            sx.addSecond(x.value(r));
            sy.addSecond(y.value(r));
        }
    }
    const double root = std::sqrt(double(n));
    const auto fill = [root](const MomentSums &m, double &mean, double &deviation, double &error) {
        const double average = m.mean();
        mean = std::isfinite(average) && average < kStatMissing ? average : 0.0;
        deviation = deviationOf(m);
        error = deviation / root;
    };
    if (forX)
        fill(sx, out.xMean, out.xDeviation, out.xError);
    if (forY)
        fill(sy, out.yMean, out.yDeviation, out.yError);
    return out;
}

ErrorBarValue errorBarLength(const Worksheet &sheet, double &length, QString &text, double value,
                             const EBar::Bar &bar, double standardError, double deviation, int rule, int column,
                             int row)
{
    length = 0;
    text.clear();
    switch (rule) {
    case EBar::PercentOfValue:
        length = std::fabs(value) * bar.percent / 100;
        return ErrorBarValue::Length;
    case EBar::FixedValue:
        length = bar.fixedValue;
        return ErrorBarValue::Length;
    case EBar::StandardError:
        length = standardError;
        return ErrorBarValue::Length;
    case EBar::DataColumn: {
        // -1 stands for "none" in a damaged plot: never a read before the
        // first column. One past the end reads the last, as always.
        const int columns = sheet.columnCount();
        if (column < 0 || columns <= 0)
            return ErrorBarValue::NoValue;
        const int c = std::min(column, columns - 1);
        const DataColumnPtr cells = sheet.column(c);
        if (!cells || row < 0 || row >= cells->rowCount() || !cells->isValidValue(row))
            return ErrorBarValue::NoValue;
        if (sheet.isTextColumn(c)) {
            text = cells->text(row);
            return ErrorBarValue::Text;
        }
        length = cells->value(row);
        return ErrorBarValue::Length;
    }
    case EBar::StandardDeviation:
        length = deviation * bar.deviations;
        return ErrorBarValue::Length;
    default:
        return ErrorBarValue::Length;
    }
}

void drawErrorBarHalf(PlotDisplayList &list, const PlotSettings &s, double length, const PointMapping &point,
                      double capAlongY, double capAlongX, int direction, bool capsOnly)
{
    direction &= 3;
    if (length < 0) {
        length = -length;
        direction = (direction + 2) & 3;
    }
    double fx = point.x, fy = point.y;
    switch (direction) {
    case 0: fx += length; break;
    case 1: fy += length; break;
    case 2: fx -= length; break;
    default: fy -= length; break;
    }
    PointMapping far = point;
    far.map(s, fx, fy);
    // With the X direction vertical every direction turns by one.
    const int drawn = drawnSwapped(s) ? (direction + 1) & 3 : direction;
    const bool horizontal = drawn == 0 || drawn == 2;
    recordErrorBarStroke(list, point.point(), far.point(), horizontal, horizontal ? capAlongY : capAlongX, capsOnly);
}

void recordErrorBarStroke(PlotDisplayList &list, const QPointF &from, const QPointF &far, bool horizontal, double cap,
                          bool capsOnly)
{
    const double px = clampPlotCoordinate(from.x()), py = clampPlotCoordinate(from.y());
    const double ex = horizontal ? far.x() : px;
    const double ey = horizontal ? py : far.y();
    list.recordMoveTo(px, py);
    if (!capsOnly) {
        list.recordCapStyle(FlatCap);
        list.recordClippedLineTo(ex, ey);
        list.recordCapStyle(0);
    }
    if (cap == 0 || !std::isfinite(cap))
        return;
    if (horizontal) {
        list.recordMoveTo(ex, clampPlotCoordinate(ey - cap));
        list.recordClippedLineTo(ex, clampPlotCoordinate(ey + cap));
    } else {
        list.recordMoveTo(clampPlotCoordinate(ex - cap), ey);
        list.recordClippedLineTo(clampPlotCoordinate(ex + cap), ey);
    }
}

int mirrorQuadrant(int xSign, int ySign, int quadrant)
{
    int q = quadrant & 3;
    if (xSign < 0)
        q = 3 - q;
    if (ySign < 0)
        q ^= 1;
    return q;
}

void drawErrorEllipseQuarter(PlotDisplayList &list, const PlotSettings &s, double xLength, double yLength,
                             int quadrant, const PointMapping &centre, const QRectF &frame)
{
    quadrant &= 3;
    const double towardsX = quadrant <= 1 ? 1 : -1;
    const double towardsY = quadrant == 0 || quadrant == 3 ? 1 : -1;
    PointMapping corner = centre;
    corner.map(s, centre.x + towardsX * std::fabs(xLength), centre.y + towardsY * std::fabs(yLength));
    const double cx = clampPlotCoordinate(centre.px), cy = clampPlotCoordinate(centre.py);
    const double rx = std::fabs(corner.px - cx), ry = std::fabs(corner.py - cy);
    const QRectF box(QPointF(clampPlotCoordinate(cx - rx), clampPlotCoordinate(cy - ry)),
                     QPointF(clampPlotCoordinate(cx + rx), clampPlotCoordinate(cy + ry)));
    int q = mirrorQuadrant(xAxisOf(s, centre).position.reverseDirection ? -1 : 1,
                           yAxisOf(s, centre).position.reverseDirection ? -1 : 1, quadrant);
    if (drawnSwapped(s) && (q == 1 || q == 3))
        q = 4 - q;
    if (!meets(QRectF(QPointF(cx, cy), corner.point()).normalized(), frame))
        return;
    // On the page: 0 right-upper, 90 right-lower, 180 left-lower, 270
    // left-upper.
    list.recordFrameArc(box, 90 * q, 90);
}

int drawXYErrorBars(PlotBuildContext &ctx, const Worksheet &sheet, const EBar &bars, int variable, int row,
                    const PointMapping &point, const ErrorBarStatistics &st, const QRectF &frame)
{
    PlotDisplayList &list = ctx.list();
    const PlotSettings &s = ctx.settings;
    const GeneralPlotOptions &g = s.generalOptions;
    list.recordPenPattern(SolidPen);
    const double capSize = g.errorBarLength;
    const double capAlongX = capSize != 0 ? s.dimensions.internalLength(capSize, false) : 0;
    const double capAlongY = capSize != 0 ? s.dimensions.internalLength(capSize, true) : 0;
    const bool swapped = drawnSwapped(s);

    // Halves 0 and 1 of the X bar, 2 and 3 of the Y bar.
    Half h[4];
    for (int b = 0; b < 2; ++b) {
        const bool on = b == 0 ? bars.firstOn : bars.secondOn;
        const EBar::Bar &bar = b == 0 ? bars.first : bars.second;
        for (int k = 0; k < 2; ++k) {
            Half &half = h[2 * b + k];
            half.rule = k == 0 ? bar.upperType : bar.lowerType;
            half.present = on && half.rule != EBar::NoType;
            if (!half.present)
                continue;
            half.value = errorBarLength(sheet, half.length, half.text, b == 0 ? point.x : point.y, bar,
                                        b == 0 ? st.xError : st.yError, b == 0 ? st.xDeviation : st.yDeviation,
                                        half.rule, k == 0 ? bar.upperColumn : bar.lowerColumn, row);
            half.ellipse = half.value != ErrorBarValue::Text && (bar.options & EBar::ErrorArc);
        }
    }

    const auto atMean = [&](bool meanX, bool meanY) {
        PointMapping m = point;
        if (meanX || meanY)
            m.map(s, meanX ? st.xMean : point.x, meanY ? st.yMean : point.y);
        return m;
    };
    const bool reverseX = xAxisOf(s, point).position.reverseDirection;
    const bool reverseY = yAxisOf(s, point).position.reverseDirection;
    for (int b = 0; b < 2; ++b) {
        const EBar::Bar &bar = b == 0 ? bars.first : bars.second;
        if (!h[2 * b].present && !h[2 * b + 1].present)
            continue;
        list.recordForeColorOnWhite(bar.color);
        list.recordLineWidth(g.lineThickness, bar.lineWidth);
        const bool reversed = b == 0 ? reverseX : reverseY;
        ValueLabels::PointLabelFlags flags;
        if (bar.options & EBar::CentreText)
            flags |= ValueLabels::NoOffset;
        if (swapped)
            flags |= ValueLabels::TurnSide;
        for (int k = 0; k < 2; ++k) {
            const Half &half = h[2 * b + k];
            if (!half.present)
                continue;
            const PointMapping from = atMean(b == 0 && half.usesMean(), b == 1 && half.usesMean());
            // The first half points to larger values: right or up, unless
            // the axis runs the other way.
            const int direction = b + 2 * k;
            if (half.value == ErrorBarValue::Text) {
                const int side = reversed ? (direction + 2) & 3 : direction;
                if (!ctx.host
                    || ValueLabels::addPointValueLabel(*ctx.host, half.text, variable, from.px, from.py, side,
                                                       TextDistance, flags, frame, bar.color))
                    return 1;
            } else if (half.value == ErrorBarValue::Length && !half.ellipse) {
                drawErrorBarHalf(list, s, half.length, from, capAlongY, capAlongX, direction,
                                 bar.options & EBar::CapOnly);
            }
        }
    }

    const bool yEllipse = h[2].ellipse || h[3].ellipse;
    if (!yEllipse && !h[0].ellipse && !h[1].ellipse)
        return 0;
    list.recordSaveClip();
    list.recordClipRect(frame);
    const EBar::Bar &ellipseBar = yEllipse ? bars.second : bars.first;
    list.recordForeColorOnWhite(ellipseBar.color);
    list.recordLineWidth(g.lineThickness, ellipseBar.lineWidth);
    for (int q = 0; q < 4; ++q) {
        const Half &hx = h[q <= 1 ? 0 : 1];
        const Half &hy = h[q == 0 || q == 3 ? 2 : 3];
        if (!hx.ellipse && !hy.ellipse)
            continue;
        const PointMapping centre = atMean(hx.usesMean(), hy.usesMean());
        if (hx.present && hy.present) {
            const int quadrant = mirrorQuadrant(hx.length < 0 ? -1 : 1, hy.length < 0 ? -1 : 1, q);
            drawErrorEllipseQuarter(list, s, hx.length, hy.length, quadrant, centre, frame);
        } else if (hx.present) {
            drawErrorEllipseQuarter(list, s, hx.length, hx.length, hx.length < 0 ? oppositeQuadrant(q) : q, centre,
                                    frame);
        } else if (hy.present) {
            drawErrorEllipseQuarter(list, s, hy.length, hy.length, hy.length < 0 ? oppositeQuadrant(q) : q, centre,
                                    frame);
        }
    }
    list.recordRestoreClip();
    return 0;
}

int drawVariableErrorBars(PlotBuildContext &ctx, const PlotVariable &v, const EBar &bars, const QRectF &frame)
{
    PlotDisplayList &list = ctx.list();
    const PlotSettings &s = ctx.settings;
    const int thickness = s.generalOptions.lineThickness;
    const auto uses = [&](bool second, int rule) { return s.errorBarUsesType(v.number, second, rule); };
    const bool meanX = uses(false, EBar::StandardDeviation);
    const bool meanY = uses(true, EBar::StandardDeviation);
    const ErrorBarStatistics stats
        = errorBarStatistics(*v.x, *v.y, v.firstRow, v.endRow, meanX || uses(false, EBar::StandardError),
                             meanY || uses(true, EBar::StandardError), v.size);

    list.recordBeginGroup();
    list.recordPenSize(1);
    list.recordLinePattern(0);
    PointMapping m = v.mapping;
    // Rule 4 bars stand about the mean: its line runs across the frame.
    const auto meanLine = [&](const EBar::Bar &bar, double x0, double y0, double x1, double y1) {
        list.recordForeColorOnWhite(bar.color);
        list.recordLineWidth(thickness, bar.lineWidth);
        m.map(s, x0, y0);
        list.recordMoveTo(m.px, m.py);
        m.map(s, x1, y1);
        list.recordClippedLineTo(m.px, m.py);
    };
    if (meanY)
        meanLine(bars.second, v.xMinValue, stats.yMean, v.xMaxValue, stats.yMean);
    if (meanX)
        meanLine(bars.first, stats.xMean, v.yMinValue, stats.xMean, v.yMaxValue);
    // A half takes two moves and two lines, and a point's pens about the
    // room of three more: the list grows once, not by doubling.
    int halves = 0;
    for (const EBar::Bar *b : {bars.firstOn ? &bars.first : nullptr, bars.secondOn ? &bars.second : nullptr})
        if (b)
            halves += (b->upperType != EBar::NoType) + (b->lowerType != EBar::NoType);
    if (halves > 0)
        list.reservePointCommands((4 * halves + 3) * v.rowSpan());
    int stop = 0;
    for (int r = v.firstRow; r < v.endRow && !stop; ++r) {
        if (!v.used(r))
            continue;
        m.map(s, v.x->value(r), v.y->value(r));
        stop = drawXYErrorBars(ctx, *v.sheet, bars, v.number, r, m, stats, frame);
    }
    list.recordPenSize(1);
    list.recordEndGroup();
    return stop;
}
