#include "plottypes/DotPlotBuilder.h"

#include "data/Worksheet.h"
#include "plot/PlotTransforms.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"
#include "plottypes/BarErrorBars.h"
#include "plottypes/BoxStatistics.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/PointMapping.h"
#include "plottypes/XYPlotBuilder.h"
#include "stats/ColumnStatistics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SolidPen = -2;
// The marker type drawn as a single small dot.
constexpr int PointMarkerType = 11;
// Close values join a cluster within this many marker heights.
constexpr double ClusterHeights = 1.25;

double roundHalfUp(double v)
{
    return std::floor(clampPlotCoordinate(v) + 0.5);
}

// A statistic of the values, 0 when it cannot be computed.
double statisticOr0(QVector<double> values, int code)
{
    double out = 0;
    if (columnStatisticOfColumn(values, &out, code) || !std::isfinite(out) || out >= ColumnStatistics::kStatisticMissing)
        return 0;
    return out;
}

} // namespace

// One worker run: the geometry of its part and the options of the build.
struct DotPlotBuilder::Run
{
    QRectF frame;
    bool overlay = false;
    int n = 0;
    double slot = 0;
    double halfGap = 0;
    double halfWidth = 0;
    double factor = 0;
    double axisMinimum = 0;
    int scaleType = 0;
    bool swapped = false;
    bool scatterOverlapping = false;
    bool scatterDuplicates = false;
    bool duplicatesAsLine = false;
    // The column of the variable being drawn.
    double left = 0;
    double right = 0;
    double centre = 0;
    double markerW = 1;
    double markerH = 1;
    int fit = 0;
    bool errorsStopped = false;

    double mapped(double value) const
    {
        return PlotTransforms::scaleToAxisUnits(value, axisMinimum, factor, scaleType);
    }
    // Every group's dots drawn side by side, unless duplicates are drawn as
    // one dot (and a line).
    bool spreadsDuplicates() const { return scatterDuplicates && !duplicatesAsLine; }
};

int DotPlotBuilder::countDotVariables(const PlotDataSelection &sel)
{
    int n = 0;
    for (int e = 0; e < sel.count(); ++e)
        n += sel.entries[e].usedColumns();
    return std::min(n, MaxVariables);
}

QVector<DotPlotBuilder::Group> DotPlotBuilder::groupsOf(const QVector<double> &sorted)
{
    QVector<Group> groups;
    for (double v : sorted) {
        if (!groups.isEmpty()) {
            const double a = groups.last().value;
            if (std::max(std::fabs(a), std::fabs(v)) >= std::fabs(a - v) * 1e12) {
                ++groups.last().count;
                continue;
            }
        }
        groups.append(Group{1, v});
    }
    return groups;
}

int DotPlotBuilder::markerDiameter(int sizeCode, int markerType)
{
    if (sizeCode == 0 || sizeCode == 1 || markerType == PointMarkerType)
        return 2;
    if (sizeCode == 2 || sizeCode == 3)
        return 4;
    return 2 * std::max(1, int(std::floor((100.0 * sizeCode - 50) / 300))) + 3;
}

int DotPlotBuilder::dotsThatFit(double halfWidth, double markerWidth)
{
    const double q = halfWidth / markerWidth;
    if (!std::isfinite(q) || q <= 0)
        return 0;
    // Far more than any column holds: the count stays an int.
    const double whole = std::min(std::floor(q), 1e6);
    return 2 * int(whole) + (q - std::floor(q) >= 0.5 ? 1 : 0);
}

int DotPlotBuilder::buildDotPlot(bool overlay)
{
    const int n = std::clamp(m_ctx.work.variableCounter, 0, MaxVariables);
    return PlotSegmentRunner::run(m_ctx, [this, n, overlay](const QRectF &frame, int, int &counter) {
        counter = n;
        return drawDotVariables(frame, n, overlay);
    });
}

QPointF DotPlotBuilder::placed(double x, double y) const
{
    PlotTransforms::placeInFrame(m_ctx.settings, x, y);
    return QPointF(x, y);
}

int DotPlotBuilder::drawDotVariables(const QRectF &frame, int n, bool overlay)
{
    PlotSettings &s = m_ctx.settings;
    PlotDisplayList &list = m_ctx.list();
    list.recordClipFrame(frame);
    const int styles = std::min<int>(VariableSettings::MaxVariables, s.variables.size());
    for (int v = 0; v < styles; ++v) {
        VariableSettings::Style &st = s.variables[v].style;
        if (st.fillPattern == LinePattern)
            st.fillPattern = 0;
        if (st.markerType == BarMarkerType)
            st.markerType = 0;
    }
    list.recordPenNormal();
    if (n <= 0)
        return 1;

    const GeneralPlotOptions &g = s.generalOptions;
    const PlotDimensions &d = s.dimensions;
    const ALimits &y = m_ctx.work.extents.y;
    Run run;
    run.frame = frame;
    run.overlay = overlay;
    run.n = n;
    run.swapped = plotAxesSwapped(s);
    run.scatterOverlapping = g.dotScatterOverlapping;
    run.scatterDuplicates = g.dotScatterDuplicates;
    run.duplicatesAsLine = g.dotDuplicatesAsLine;
    // Whole units, as the boxes beneath an overlay measure.
    const double xl = std::trunc(clampPlotCoordinate(d.xAxisLength));
    run.slot = n >= 2 ? std::trunc(xl / n) : xl;
    const double offset = overlay ? g.columnOffset : g.dotVariableOffset;
    run.halfGap = offset * run.slot / 200;
    run.halfWidth = run.slot / 2 - run.halfGap;
    run.scaleType = s.axes.yAxis.position.scaleType;
    run.axisMinimum = y.minimum;
    const double span = XYPlotBuilder::axisSpan(y.minimum, y.maximum, run.scaleType);
    const double yl = std::trunc(clampPlotCoordinate(d.yAxisLength));
    run.factor = std::isfinite(span) && span != 0 ? yl / span : 0;

    int drawn = 0;
    const PlotDataSelection &sel = m_ctx.selection;
    for (int e = 0; e < sel.count() && drawn < n; ++e) {
        if (!sel.sheetOf(e))
            continue;
        const int slotCount = sel.entries[e].usedColumns();
        for (int k = 0; k < slotCount && drawn < n; ++k)
            drawVariable(run, drawn++, e, k);
    }
    list.recordPenSize(1);
    return 0;
}

void DotPlotBuilder::drawVariable(Run &run, int i, int entry, int slot)
{
    PlotSettings &s = m_ctx.settings;
    PlotDisplayList &list = m_ctx.list();
    const int thickness = s.generalOptions.lineThickness;
    const VariableSettings::Style st = i < s.variables.size() ? s.variables.at(i).style : VariableSettings::Style();
    list.recordForeColorOnWhite(st.lineColor);
    list.recordPenPattern(SolidPen);
    list.recordLineWidth(thickness, st.lineWidth);
    list.recordLineStyle(st.lineStyle);
    list.recordBeginGroup();

    if (run.n == 1) {
        run.left = roundHalfUp(run.halfGap);
        run.right = roundHalfUp(run.slot - run.halfGap);
    } else {
        run.left = roundHalfUp(i * run.slot + run.halfGap);
        run.right = roundHalfUp((i + 1) * run.slot - run.halfGap);
    }
    run.centre = roundHalfUp((run.right - run.left) / 2 + run.left);
    const int diameter = markerDiameter(st.markerSize, st.markerType);
    const PlotDimensions &d = s.dimensions;
    run.markerW = d.internalLength(diameter, run.swapped);
    run.markerH = d.internalLength(diameter, !run.swapped);
    if (!std::isfinite(run.markerW) || run.markerW <= 0)
        run.markerW = 1;
    if (!std::isfinite(run.markerH) || run.markerH <= 0)
        run.markerH = 1;
    run.fit = dotsThatFit(run.halfWidth, run.markerW);

    // The valid values; a NaN in a valid cell has no place in the order.
    const BoxStatistics::Source source = BoxStatistics::sourceOfSlot(m_ctx.selection, m_ctx.work, entry, slot);
    QVector<double> values;
    BoxStatistics::appendValidValues(source, values);
    int firstRow = -1;
    if (source.column) {
        for (int r = source.firstRow; r < source.endRow && firstRow < 0; ++r)
            if (source.column->isValidValue(r) && !std::isnan(source.column->value(r)))
                firstRow = r;
    }
    const int m = values.size();
    if (m > 0) {
        const double mean = statisticOr0(values, ColumnStatistics::Mean);
        std::sort(values.begin(), values.end());
        const double median = m % 2 ? values[m / 2] : (values[m / 2 - 1] + values[m / 2]) / 2;
        BarErrorStatistics statistics;
        statistics.mean = mean;
        if (m >= 2) {
            statistics.deviation = statisticOr0(values, ColumnStatistics::StdDeviation);
            statistics.standardError = statisticOr0(values, ColumnStatistics::StdError);
        }
        const QVector<Group> groups = groupsOf(values);
        int maxCount = 0;
        for (const Group &gr : groups)
            maxCount = std::max(maxCount, gr.count);

        const double near = roundHalfUp(ClusterHeights * run.markerH);
        bool sideToggle = true;
        for (int w = 0; w < groups.size();) {
            const Group &first = groups.at(w);
            int taken = 1;
            const bool alone = !run.scatterOverlapping || (run.spreadsDuplicates() && first.count > run.fit);
            if (!alone) {
                const auto dotsOf = [&](const Group &gr) { return run.spreadsDuplicates() ? gr.count : 1; };
                const double firstMapped = run.mapped(first.value);
                int total = dotsOf(first);
                while (w + taken < groups.size()) {
                    const Group &next = groups.at(w + taken);
                    if (total + dotsOf(next) > run.fit || run.mapped(next.value) - firstMapped > near)
                        break;
                    total += dotsOf(next);
                    ++taken;
                }
            }
            placeDotCluster(run, i, w, taken, groups, maxCount, sideToggle);
            w += taken;
        }

        if (!run.overlay) {
            const GeneralPlotOptions &g = s.generalOptions;
            if (g.dotShowMean) {
                list.recordLineStyle(st.lineStyle);
                lineAcross(run, mean);
            }
            if (g.dotShowMedian) {
                list.recordLineStyle(st.lineStyle);
                lineAcross(run, median);
            }
            const Worksheet *sheet = m_ctx.selection.sheetOf(entry);
            if (!run.errorsStopped && sheet && i < s.errorBars.size() && s.errorBars.at(i).secondOn) {
                PointMapping mapping;
                mapping.yMin = run.axisMinimum;
                mapping.yFactor = run.factor;
                mapping.x = run.centre;
                mapping.y = mean;
                run.errorsStopped = drawDotErrorBars(m_ctx, *sheet, i, firstRow, mapping, statistics,
                                                     run.right - run.left, run.scaleType, run.frame)
                    != 0;
            }
        }
    }
    list.recordEndGroup();
}

void DotPlotBuilder::placeDotCluster(Run &run, int variable, int first, int count, const QVector<Group> &groups,
                                     int maxCount, bool &sideToggle)
{
    PlotDisplayList &list = m_ctx.list();
    const QRectF markRect = run.frame.adjusted(-1, -1, 1, 1);
    int leftCounter = 1;
    int rightCounter = 1;
    bool firstDot = true;
    for (int k = first; k < first + count; ++k) {
        const Group &gr = groups.at(k);
        const int dots = gr.count < 2 || run.spreadsDuplicates() ? gr.count : 1;
        const double y = run.mapped(gr.value);
        if (gr.count > 1 && run.duplicatesAsLine && maxCount > 0) {
            const double e = roundHalfUp(gr.count * run.halfWidth / maxCount);
            const QPointF from = placed(run.centre - e, y);
            const QPointF to = placed(run.centre + e, y);
            list.recordMoveTo(from.x(), from.y());
            list.recordClippedLineTo(to.x(), to.y());
        }
        const double spacing = run.fit < dots ? double(run.fit) * run.markerW / dots : run.markerW;
        for (int dot = 0; dot < dots; ++dot) {
            double x = run.centre;
            if (firstDot) {
                firstDot = false;
            } else if (sideToggle) {
                sideToggle = false;
                x = run.centre - leftCounter++ * spacing;
            } else {
                sideToggle = true;
                x = run.centre + rightCounter++ * spacing;
            }
            const QPointF p = placed(roundHalfUp(x), y);
            if (markRect.contains(p))
                m_ctx.state.markPoints.append(PlotMarkPoint(p.x(), p.y(), qint16(variable)));
        }
    }
}

void DotPlotBuilder::lineAcross(const Run &run, double value)
{
    PlotDisplayList &list = m_ctx.list();
    const double y = run.mapped(value);
    const QPointF from = placed(run.left, y);
    const QPointF to = placed(run.right, y);
    list.recordMoveTo(from.x(), from.y());
    list.recordClippedLineTo(to.x(), to.y());
}
