#include "plottypes/SummaryColumnPlotBuilder.h"

#include "core/ColorPalette.h"
#include "plot/AxisFrame.h"
#include "plot/PlotTransforms.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"
#include "plottypes/BarErrorBars.h"
#include "plottypes/ColumnPlotBuilder.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/PointMapping.h"
#include "plottypes/SummaryStatistics.h"
#include "plottypes/ValueLabels.h"
#include "plottypes/XYPlotBuilder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SolidPen = -2;

double roundHalfUp(double v)
{
    return std::floor(clampPlotCoordinate(v) + 0.5);
}

} // namespace

int SummaryColumnPlotBuilder::buildSummaryColumnPlot()
{
    PlotSettings &s = m_ctx.settings;
    const Axis &y = s.axes.yAxis;
    const ALimits &ext = m_ctx.work.extents.y;
    const int count = std::clamp(m_ctx.work.variableCounter, 0, MaxVariables);
    const double base = ColumnPlotBuilder::baseValue(s, y, ext);
    const QRectF frame = s.axisFrameRect();
    if (!y.breakInfo.breakOn) {
        s.setFrameValues(frame);
        const int stop = drawSummaryColumns(frame, count, base);
        s.setFrameValues(frame);
        return stop;
    }
    const double after = ColumnPlotBuilder::baseAfterBreak(s, y, ext);
    const auto worker = [&](const QRectF &segment, int, PlotSegmentRunner::Parts parts, int &counter) {
        counter = m_ctx.work.variableCounter;
        return drawSummaryColumns(segment, count, parts.y == 2 ? after : base);
    };
    const int stop = PlotSegmentRunner::runAxisPair(m_ctx, worker, AxisFrame::XAxis, AxisFrame::YAxis,
                                                    PlotSegmentRunner::X | PlotSegmentRunner::Y, true);
    s.setFrameValues(s.axisFrameRect());
    return stop;
}

int SummaryColumnPlotBuilder::drawSummaryColumns(const QRectF &frame, int count, double base)
{
    const PlotSettings &s = m_ctx.settings;
    const GeneralPlotOptions &g = s.generalOptions;
    const PlotDimensions &d = s.dimensions;
    const ALimits &ext = m_ctx.work.extents.y;
    PlotDisplayList &list = m_ctx.list();

    const double capSize = g.errorBarLength;
    const double capOfHorizontal = capSize != 0 ? d.internalLength(capSize, true) : 0.0;
    const double capOfVertical = capSize != 0 ? d.internalLength(capSize, false) : 0.0;
    BarAxes axes;
    axes.swap = plotAxesSwapped(s);
    axes.reverseX = s.axes.xAxis.position.reverseDirection;
    axes.reverseValue = s.axes.yAxis.position.reverseDirection;
    axes.scaleType = s.axes.yAxis.position.scaleType;
    const double yMin = ext.minimum;
    const double yMax = ext.maximum;
    const double span = XYPlotBuilder::axisSpan(yMin, yMax, axes.scaleType);
    PointMapping mapping;
    mapping.yMin = yMin;
    mapping.yFactor = std::isfinite(span) && span != 0 && std::isfinite(d.yAxisLength) ? d.yAxisLength / span : 0.0;
    const auto mapped = [&](double v) {
        return PlotTransforms::scaleToAxisUnits(v, mapping.yMin, mapping.yFactor, axes.scaleType);
    };
    const auto placed = [&](double x, double y) {
        PlotTransforms::placeInFrame(s, x, y);
        return QPointF(x, y);
    };

    list.recordClipFrame(frame);
    list.recordPenNormal();
    list.recordForeColorOnWhite(BlackColorIndex);
    list.recordLineWidth(g.lineThickness, 0);
    list.recordLineStyle(0);
    if (count <= 0)
        return 1;
    const double xLength = clampPlotCoordinate(d.xAxisLength);
    const double slot = count == 1 ? xLength : xLength / count;
    const double halfGap = g.columnOffset * slot / 200;

    const double mappedBase = mapped(base);
    if (yMin < base && base < yMax) {
        const QPointF from = placed(0, mappedBase);
        const QPointF to = placed(xLength, mappedBase);
        list.recordMoveTo(from.x(), from.y());
        list.recordClippedLineTo(to.x(), to.y());
    }

    const QVector<std::array<double, PlotRebuildWork::StatValues>> &stats = m_ctx.work.variableStats;
    const int drawn = std::min(count, int(stats.size()));
    const bool labels = s.showValues && m_ctx.host;
    bool labelsStopped = false;
    for (int i = 0; i < drawn; ++i) {
        const VariableSettings::Style st = i < s.variables.size() ? s.variables.at(i).style : VariableSettings::Style();
        list.recordPenNormal();
        list.recordForeColorOnWhite(BlackColorIndex);
        list.recordLineWidth(g.lineThickness, 0);
        list.recordLineStyle(0);
        list.recordBeginGroup();

        const double left = count == 1 ? roundHalfUp(halfGap) : roundHalfUp(i * slot + halfGap);
        const double right = count == 1 ? roundHalfUp(slot - halfGap) : roundHalfUp((i + 1) * slot - halfGap);
        const double centre = roundHalfUp(left + (right - left) / 2);
        const double v = stats.at(i)[SummaryStatistics::Summary];
        const double mappedV = mapped(v);
        const bool rising = v >= base;
        const bool visible = rising ? !(yMin >= v || yMax <= base) : !(yMax <= v || yMin >= base);
        const QPointF end = placed(centre, mappedV);

        if (labels && !labelsStopped && frame.contains(end))
            labelsStopped = ValueLabels::addColumnValueLabel(*m_ctx.host, v, centre, mappedV, axes.swap, rising,
                                                             axes.reverseValue, st.lineColor, i)
                < 0;

        if (v != base && visible && st.fillPattern != LinePattern) {
            const QRectF rect = QRectF(placed(left, mappedBase), placed(right, mappedV)).normalized();
            list.recordVariableFill(rect, i);
            if (g.drawColumnFrame) {
                if (!g.blackColumnFrame)
                    list.recordForeColorOnWhite(st.lineColor);
                list.recordMoveTo(rect.left(), rect.bottom());
                list.recordClippedLineTo(rect.left(), rect.top());
                list.recordClippedLineTo(rect.right(), rect.top());
                list.recordClippedLineTo(rect.right(), rect.bottom());
                list.recordClippedLineTo(rect.left(), rect.bottom());
                if (!g.blackColumnFrame)
                    list.recordForeColorOnWhite(BlackColorIndex);
            }
        }
        list.recordEndGroup();

        if (st.fillPattern == LinePattern && frame.contains(end))
            m_ctx.state.markPoints.append(PlotMarkPoint(end.x(), end.y(), qint16(i)));

        if (i >= s.errorBars.size() || !s.errorBars.at(i).secondOn)
            continue;
        const EBar::Bar &bar = s.errorBars.at(i).second;
        PointMapping m = mapping;
        m.x = centre;
        m.y = v;
        m.axisWord = rising ? 0u : BarFalls;
        const QPointF anchor = std::isnan(v) ? placed(centre, mappedBase) : end;
        m.px = anchor.x();
        m.py = anchor.y();
        list.recordPenPattern(SolidPen);
        list.recordForeColorOnWhite(bar.color);
        list.recordLineWidth(g.lineThickness, bar.lineWidth);
        for (int k = 0; k < 2; ++k) {
            const int rule = k == 0 ? bar.upperType : bar.lowerType;
            if (rule == EBar::NoType)
                continue;
            const double length = stats.at(i)[k == 0 ? SummaryStatistics::FirstHalfError
                                                     : SummaryStatistics::SecondHalfError];
            // The first half points away from the base, the second towards it.
            const bool away = (k == 0) == rising;
            if (bar.options & EBar::ErrorArc) {
                int code = away ? BarArcUpper : BarArcLower;
                if (length < 0)
                    code = code == BarArcUpper ? BarArcLower : BarArcUpper;
                list.recordSaveClip();
                list.recordClipRect(frame);
                drawBarErrorArc(list, s, length, code, m, axes, right - left, frame);
                list.recordRestoreClip();
            } else {
                drawBarErrorHalf(list, s, length, m, capOfHorizontal, capOfVertical,
                                 away ? BarTowardsLarger : BarTowardsSmaller, axes, bar.options & EBar::CapOnly);
            }
        }
    }
    list.recordPenSize(1);
    return 0;
}
