#include "plottypes/BarErrorBars.h"

#include "axes/CategoryScaling.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTransforms.h"
#include "plot/PlotTypes.h"
#include "plottypes/ErrorBars.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PointMapping.h"
#include "plottypes/ValueLabels.h"
#include "stats/MomentSums.h"
#include "stats/StatsConstants.h"

#include <cmath>

namespace {

constexpr int SolidPen = -2;
constexpr int FlatCap = 2;
// Points between a bar's end and the text of a text half.
constexpr double TextDistance = 7;

double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// A cap length in whole internal units; none for a cap size of 0.
double capLength(const PlotSettings &s, bool vertical)
{
    const double size = s.generalOptions.errorBarLength;
    return size != 0 ? roundHalfUp(clampPlotCoordinate(s.dimensions.internalLength(size, vertical))) : 0.0;
}

// Inclusive: a quarter of no height on the clip's edge still meets it.
bool meets(const QRectF &r, const QRectF &clip)
{
    return r.left() <= clip.right() && r.right() >= clip.left() && r.top() <= clip.bottom()
        && r.bottom() >= clip.top();
}

// Both halves of one Y bar from the mapping's end (m) or, for a half by the
// standard deviation, from the mean (atMean).
int drawHalves(PlotBuildContext &ctx, const Worksheet &sheet, const EBar::Bar &bar, int variable, int row,
               const PointMapping &m, const PointMapping &atMean, const BarErrorStatistics &st,
               const BarAxes &axes, double barWidth, const QRectF &frame)
{
    PlotDisplayList &list = ctx.list();
    const PlotSettings &s = ctx.settings;
    // A half drawn across the page has a vertical cap, and the other way.
    const double capOfHorizontal = capLength(s, true);
    const double capOfVertical = capLength(s, false);
    const bool falling = m.axisWord & BarFalls;
    ValueLabels::PointLabelFlags flags;
    if (bar.options & EBar::CentreText)
        flags |= ValueLabels::NoOffset;
    if (axes.swap)
        flags |= ValueLabels::TurnSide;

    for (int k = 0; k < 2; ++k) {
        const int rule = k == 0 ? bar.upperType : bar.lowerType;
        if (rule == EBar::NoType)
            continue;
        const PointMapping &from = rule == EBar::StandardDeviation ? atMean : m;
        // The first half points away from the base, the second towards it.
        const bool away = (k == 0) != falling;
        double length = 0;
        QString text;
        switch (errorBarLength(sheet, length, text, m.y, bar, st.standardError, st.deviation, rule,
                               k == 0 ? bar.upperColumn : bar.lowerColumn, row)) {
        case ErrorBarValue::Length:
            if (bar.options & EBar::ErrorArc) {
                int code = away ? BarArcUpper : BarArcLower;
                if (length < 0)
                    code = code == BarArcUpper ? BarArcLower : BarArcUpper;
                list.recordSaveClip();
                list.recordClipRect(frame);
                drawBarErrorArc(list, s, length, code, from, axes, barWidth, frame);
                list.recordRestoreClip();
            } else {
                drawBarErrorHalf(list, s, length, from, capOfHorizontal, capOfVertical,
                                 away ? BarTowardsLarger : BarTowardsSmaller, axes, bar.options & EBar::CapOnly);
            }
            break;
        case ErrorBarValue::Text: {
            int side = away ? ValueLabels::Above : ValueLabels::Below;
            if (axes.reverseValue)
                side = (side + 2) & 3;
            if (!ctx.host
                || ValueLabels::addPointValueLabel(*ctx.host, text, variable, from.px, from.py, side, TextDistance,
                                                   flags, frame, bar.color))
                return 1;
            break;
        }
        case ErrorBarValue::NoValue:
            break;
        }
    }
    return 0;
}

} // namespace

QPointF BarAxes::place(const PlotSettings &s, const PointMapping &m, double x, double value) const
{
    double across = clampPlotCoordinate(x);
    double along = PlotTransforms::scaleToAxisUnits(value, m.yMin, m.yFactor, scaleType);
    PlotTransforms::placeInFrameWithFlags(s, across, along, swap, reverseX, reverseValue);
    return QPointF(across, along);
}

BarErrorStatistics categoryErrorStatistics(const PlotSettings &s, int variable)
{
    BarErrorStatistics out;
    const int n = s.categories.categoryCount;
    MomentSums sums;
    double x = 0, y = 0;
    for (int i = 0; i < n; ++i)
        if (!CategoryScaling::getCategoryPoint(s, variable, i, x, y))
            sums.addFirst(y);
    const int count = sums.count();
    if (count == 0)
        return out;
    sums.beginSecond();
    if (count == 1) {
        out.mean = std::isfinite(sums.provisionalMean()) ? sums.provisionalMean() : 0.0;
        return out;
    }
    for (int i = 0; i < n; ++i)
        if (!CategoryScaling::getCategoryPoint(s, variable, i, x, y))
            sums.addSecond(y);
    const double mean = sums.mean();
    const double variance = sums.variance();
    out.mean = std::isfinite(mean) && mean < kStatMissing ? mean : 0.0;
    out.deviation = std::isfinite(variance) && variance >= 0 && variance < kStatMissing ? std::sqrt(variance) : 0.0;
    out.standardError = out.deviation / std::sqrt(double(count));
    return out;
}

void drawBarErrorHalf(PlotDisplayList &list, const PlotSettings &s, double length, const PointMapping &m,
                      double capOfHorizontal, double capOfVertical, int direction, const BarAxes &axes,
                      bool capsOnly)
{
    if (length < 0) {
        length = -length;
        direction = direction == BarTowardsLarger ? BarTowardsSmaller : BarTowardsLarger;
    }
    const QPointF end = axes.place(s, m, m.x, direction == BarTowardsLarger ? m.y + length : m.y - length);
    // With the value axis across the page the half is drawn across it.
    const bool horizontal = axes.swap;
    const double px = clampPlotCoordinate(m.px), py = clampPlotCoordinate(m.py);
    list.recordMoveTo(px, py);
    if (horizontal) {
        if (!capsOnly) {
            list.recordCapStyle(FlatCap);
            list.recordClippedLineTo(end.x(), py);
            list.recordCapStyle(0);
        }
        if (capOfHorizontal != 0) {
            list.recordMoveTo(end.x(), clampPlotCoordinate(py - capOfHorizontal));
            list.recordClippedLineTo(end.x(), clampPlotCoordinate(py + capOfHorizontal));
        }
        return;
    }
    if (!capsOnly) {
        list.recordCapStyle(FlatCap);
        list.recordClippedLineTo(px, end.y());
        list.recordCapStyle(0);
    }
    if (capOfVertical != 0) {
        list.recordMoveTo(clampPlotCoordinate(px - capOfVertical), end.y());
        list.recordClippedLineTo(clampPlotCoordinate(px + capOfVertical), end.y());
    }
}

void drawBarErrorArc(PlotDisplayList &list, const PlotSettings &s, double length, int arcCode,
                     const PointMapping &m, const BarAxes &axes, double barWidth, const QRectF &clip)
{
    length = std::fabs(length);
    const double half = barWidth * 0.5;
    int code = arcCode & 3;
    const QPointF corner = code == BarArcLower ? axes.place(s, m, m.x + half, m.y - length)
                                             : axes.place(s, m, m.x - half, m.y + length);
    const double px = clampPlotCoordinate(m.px), py = clampPlotCoordinate(m.py);
    const double rx = std::fabs(px - corner.x()), ry = std::fabs(py - corner.y());
    const double left = clampPlotCoordinate(px - rx), right = clampPlotCoordinate(px + rx);
    const double top = clampPlotCoordinate(py - ry), bottom = clampPlotCoordinate(py + ry);
    // The half seen on the page: a reversed value axis turns it upside
    // down, a value axis across the page turns it a quarter.
    if (axes.reverseValue && (code == BarArcLower || code == BarArcUpper))
        code = code == BarArcLower ? BarArcUpper : BarArcLower;
    if (axes.swap)
        code = (code + 1) & 3;
    QRectF quarter;
    switch (code) {
    case BarArcRight: quarter = QRectF(QPointF(px, top), QPointF(right, py)); break;
    case BarArcLower: quarter = QRectF(QPointF(px, py), QPointF(right, bottom)); break;
    case BarArcLeft: quarter = QRectF(QPointF(left, py), QPointF(px, bottom)); break;
    default: quarter = QRectF(QPointF(left, top), QPointF(px, py)); break;
    }
    if (!meets(quarter, clip))
        return;
    // Clockwise from the top: 0 the right half, 90 the lower, 180 the
    // left, 270 the upper.
    list.recordFrameArc(QRectF(QPointF(left, top), QPointF(right, bottom)), 90 * code, 180);
}

int drawColumnErrorBars(PlotBuildContext &ctx, int variable, int category, const PointMapping &m,
                        const BarErrorStatistics &st, const BarAxes &axes, double barWidth, const QRectF &frame)
{
    const PlotSettings &s = ctx.settings;
    const Worksheet *sheet = CategoryScaling::categorySheet(s);
    if (variable < 0 || variable >= s.errorBars.size() || !sheet)
        return 0;
    const EBar::Bar &bar = s.errorBars.at(variable).second;
    PlotDisplayList &list = ctx.list();
    list.recordPenPattern(SolidPen);
    list.recordForeColorOnWhite(bar.color);
    PointMapping atMean = m;
    if (bar.usesType(EBar::StandardDeviation)) {
        atMean.y = st.mean;
        const QPointF p = axes.place(s, m, m.x, st.mean);
        atMean.px = p.x();
        atMean.py = p.y();
    }
    const int row = category >= 0 && category < s.categories.categoryCount
        ? CategoryScaling::categoryRowOf(s, category)
        : -1;
    return drawHalves(ctx, *sheet, bar, variable, row, m, atMean, st, axes, barWidth, frame);
}

int drawDotErrorBars(PlotBuildContext &ctx, const Worksheet &sheet, int variable, int row, const PointMapping &m,
                     const BarErrorStatistics &st, double columnWidth, int scaleType, const QRectF &frame)
{
    const PlotSettings &s = ctx.settings;
    if (variable < 0 || variable >= s.errorBars.size())
        return 0;
    const EBar::Bar &bar = s.errorBars.at(variable).second;
    PlotDisplayList &list = ctx.list();
    list.recordPenPattern(SolidPen);
    list.recordLineWidth(s.generalOptions.lineThickness, bar.lineWidth);
    list.recordLineStyle(0);
    list.recordForeColorOnWhite(bar.color);
    BarAxes axes;
    axes.swap = plotAxesSwapped(s);
    axes.reverseX = s.axes.xAxis.position.reverseDirection;
    axes.reverseValue = s.axes.yAxis.position.reverseDirection;
    axes.scaleType = scaleType;
    PointMapping at = m;
    at.y = st.mean;
    at.axisWord &= ~BarFalls;
    const QPointF p = axes.place(s, m, m.x, st.mean);
    at.px = p.x();
    at.py = p.y();
    return drawHalves(ctx, sheet, bar, variable, row, at, at, st, axes, columnWidth, frame);
}
