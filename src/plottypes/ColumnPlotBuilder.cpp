#include "plottypes/ColumnPlotBuilder.h"

#include "axes/CategoryScaling.h"
#include "core/ColorPalette.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "objects/ObjectAttributes.h"
#include "plot/AxisFrame.h"
#include "plot/PlotTypes.h"
#include "plot/PlotTransforms.h"
#include "plot/VariableSettings.h"
#include "plottypes/BarErrorBars.h"
#include "plottypes/MarkerSpacing.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/PointMapping.h"
#include "plottypes/ValueLabels.h"
#include "plottypes/XYPlotBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int RoundCap = 1;
constexpr int FlatCap = 2;
constexpr int SolidPen = -2;
constexpr double Huge = 1.79e308;

double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// A frame-relative position as a whole number: never beyond the
// coordinate range, so that rounding cannot overflow.
double wholePosition(double v)
{
    return roundHalfUp(clampPlotCoordinate(v));
}

bool isDoubleY(int type)
{
    return type == PlotType::DoubleYColumn || type == PlotType::DoubleYBar;
}

} // namespace

// One worker run: the frame of its segment, its value axis and what it
// draws, the geometry of the categories and the stop states.
struct ColumnPlotBuilder::Run
{
    QRectF frame;
    bool onY2 = false;   // the value axis is Y2
    bool lines = false;
    bool bars = false;
    double base = 0;
    double mappedBase = 0;
    double valueMin = 0, valueMax = 0;
    BarAxes axes;
    PointMapping mapping;   // value axis minimum and factor
    const Worksheet *sheet = nullptr;
    int variables = 0;
    int categories = 0;
    double xMin = 0, xMax = 0;
    double xLength = 0;
    double slot = 0;
    double barWidth = 1;
    double halfGap = 0;
    bool placeable = false;   // the slot is finite
    std::array<double, MaxVariables> position{};
    std::array<bool, MaxVariables> isLine{};
    std::array<BarErrorStatistics, MaxVariables> statistics{};
    // After a value label failed: no further value labels. After a text
    // error half's label failed: neither error bars nor value labels.
    bool labelsStopped = false;
    bool errorsStopped = false;

    bool ownAxis(const PlotSettings &s, int v) const { return CategoryScaling::isCategoryVariableOnY2(s, v) == onY2; }
    double mapped(double value) const
    {
        return PlotTransforms::scaleToAxisUnits(value, mapping.yMin, mapping.yFactor, axes.scaleType);
    }
    QPointF place(const PlotSettings &s, double x, double value) const { return axes.place(s, mapping, x, value); }
    // A frame-relative point, its value already mapped.
    QPointF placeMapped(const PlotSettings &s, double x, double along) const
    {
        PlotTransforms::placeInFrameWithFlags(s, x, along, axes.swap, axes.reverseX, axes.reverseValue);
        return QPointF(x, along);
    }
    // A bar that starts at the base reaches into the value range.
    bool visible(double value) const
    {
        return value >= base ? !(value <= valueMin || base >= valueMax) : !(value >= valueMax || base <= valueMin);
    }
};

double ColumnPlotBuilder::baseValue(const PlotSettings &s, const Axis &axis, const ALimits &extents)
{
    if (!axis.isLogarithmic())
        return 0;
    return s.generalOptions.adjustLogBaseline ? 1.0 : extents.minimum;
}

double ColumnPlotBuilder::baseAfterBreak(const PlotSettings &s, const Axis &axis, const ALimits &extents)
{
    const ABreakInfo &b = axis.breakInfo;
    if (b.postBreakScaleType == axis.position.scaleType)
        return baseValue(s, axis, extents);
    if (axis.isLogarithmic())
        return extents.minimum;
    switch (b.postBreakScaleType) {
    case AxisPosition::Log10Scale: return b.omitTo / 10;
    case AxisPosition::NaturalLogScale: return b.omitTo / std::exp(1.0);
    case AxisPosition::Log2Scale: return b.omitTo / 2;
    default: return 0;
    }
}

int ColumnPlotBuilder::build()
{
    PlotSettings &s = m_ctx.settings;
    const Limits &ext = m_ctx.work.extents;
    const bool doubleY = isDoubleY(s.plotType);
    const Axis &y = s.axes.yAxis;
    const Axis &y2 = s.axes.y2Axis;
    const double yBase = baseValue(s, y, ext.y);
    const double y2Base = doubleY ? baseValue(s, y2, ext.y2) : 0.0;

    struct Pass
    {
        bool onY2;
        bool lines;
        bool bars;
    };
    // Every bar before any line variable or fitted curve.
    const QVector<Pass> passes = doubleY
        ? QVector<Pass>{{false, false, true}, {true, false, true}, {false, true, false}, {true, true, false}}
        : QVector<Pass>{{false, true, true}};
    const QRectF frame = s.axisFrameRect();
    const bool broken = s.axes.xAxis.breakInfo.breakOn || y.breakInfo.breakOn
        || (doubleY && y2.breakInfo.breakOn);
    const double yAfter = broken ? baseAfterBreak(s, y, ext.y) : yBase;
    const double y2After = broken && doubleY ? baseAfterBreak(s, y2, ext.y2) : y2Base;
    if (!broken)
        s.setFrameValues(frame);
    bool first = true;
    for (const Pass &p : passes) {
        const int bits = PlotSegmentRunner::X | (p.onY2 ? PlotSegmentRunner::Y2 : PlotSegmentRunner::Y);
        const double before = p.onY2 ? y2Base : yBase;
        const double after = p.onY2 ? y2After : yAfter;
        if (!broken) {
            drawVariables(frame, bits, before, p.lines, p.bars);
            continue;
        }
        // Each segment in the part after a value axis's break starts its
        // bars from that part's own base.
        const auto worker = [&](const QRectF &segment, int segmentBits, PlotSegmentRunner::Parts parts, int &) {
            drawVariables(segment, segmentBits, parts.y == 2 ? after : before, p.lines, p.bars);
            return 0;
        };
        PlotSegmentRunner::runAxisPair(m_ctx, worker, AxisFrame::XAxis, p.onY2 ? AxisFrame::Y2Axis : AxisFrame::YAxis,
                                       bits, first);
        first = false;
    }
    s.setFrameValues(frame);
    m_ctx.work.variableCounter = s.categories.variableCount;
    return 0;
}

void ColumnPlotBuilder::drawVariables(const QRectF &frame, int axisBits, double base, bool lines, bool bars)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const Limits &ext = m_ctx.work.extents;
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &g = s.generalOptions;
    const CategoryData &cats = s.categories;

    Run run;
    run.frame = frame;
    run.onY2 = axisBits & PlotSegmentRunner::Y2;
    run.lines = lines;
    run.bars = bars;
    run.base = base;
    const Axis &valueAxis = run.onY2 ? s.axes.y2Axis : s.axes.yAxis;
    const ALimits &valueExtents = run.onY2 ? ext.y2 : ext.y;
    run.valueMin = valueExtents.minimum;
    run.valueMax = valueExtents.maximum;
    run.axes.swap = AxisFrame::axesSwapped(s);
    run.axes.reverseX = s.axes.xAxis.position.reverseDirection;
    run.axes.reverseValue = valueAxis.position.reverseDirection;
    run.axes.scaleType = valueAxis.position.scaleType;
    const double span = XYPlotBuilder::axisSpan(run.valueMin, run.valueMax, run.axes.scaleType);
    run.mapping.yMin = run.valueMin;
    run.mapping.yFactor = std::isfinite(span) && span != 0 ? d.yAxisLength / span : 0.0;
    run.mappedBase = run.mapped(base);
    run.sheet = CategoryScaling::categorySheet(s);
    run.variables = std::min({int(cats.variableCount), int(MaxVariables), int(s.variables.size())});
    run.categories = std::max(0, int(cats.categoryCount));

    list.recordClipFrame(frame);
    list.recordPenNormal();
    list.recordForeColorOnWhite(BlackColorIndex);
    list.recordLineWidth(g.lineThickness, 0);
    list.recordLineStyle(0);

    // The geometry of a category slot.
    run.xMin = ext.x.minimum;
    run.xMax = ext.x.maximum;
    run.xLength = d.xAxisLength;
    run.slot = run.xLength / (run.xMax - run.xMin);
    run.placeable = std::isfinite(run.slot) && std::isfinite(run.xMin);
    int barVariables = 0;
    for (int v = 0; v < run.variables; ++v) {
        run.isLine[size_t(v)] = s.variables.at(v).style.fillPattern == LinePattern;
        barVariables += !run.isLine[size_t(v)];
    }
    const double offset = g.columnOffset;
    if (barVariables == 0) {
        run.barWidth = 1;
    } else {
        run.barWidth = (run.slot - run.slot * offset / 100) / barVariables;
        if (!std::isfinite(run.barWidth))
            run.barWidth = Huge;
    }
    run.halfGap = wholePosition(run.slot * offset / 200);
    for (int v = 0, bar = 0; v < run.variables; ++v) {
        run.position[size_t(v)] = run.isLine[size_t(v)]
            ? wholePosition(run.slot / 2)
            : wholePosition(bar * run.barWidth + run.barWidth / 2 + run.halfGap);
        bar += !run.isLine[size_t(v)];
    }

    // The base line, where the base lies inside the value range.
    if (bars && run.valueMin < base && base < run.valueMax) {
        const QPointF from = run.placeMapped(s, 0, run.mappedBase);
        const QPointF to = run.placeMapped(s, run.xLength, run.mappedBase);
        list.recordMoveTo(from.x(), from.y());
        list.recordClippedLineTo(to.x(), to.y());
    }

    // Every run: the statistics that rule 2 and rule 4 halves need.
    for (int v = 0; v < run.variables; ++v) {
        if (s.errorBarUsesType(v, true, EBar::StandardError) || s.errorBarUsesType(v, true, EBar::StandardDeviation))
            run.statistics[size_t(v)] = categoryErrorStatistics(s, v);
    }

    // A zero or unusable X span has no place for anything along it.
    if (!run.placeable || !run.sheet) {
        m_ctx.work.variableCounter = cats.variableCount;
        return;
    }
    if (bars && barVariables > 0)
        drawBars(run);
    if (bars) {
        list.recordLinePattern(0);
        list.recordPenPattern(SolidPen);
        list.recordLineWidth(g.lineThickness, 0);
        // Line variables draw their own mean lines with their error bars.
        for (int v = 0; v < run.variables; ++v)
            if (!run.isLine[size_t(v)] && run.ownAxis(s, v) && s.errorBarUsesType(v, true, EBar::StandardDeviation))
                drawMeanLine(run, v);
        bool drops = false;
        for (int v = 0; v < run.variables; ++v)
            drops = drops || s.variables.at(v).yDropStyle != ObjectAttributes::NoLine;
        for (int i = 0; drops && i < run.categories; ++i) {
            if (!(run.xMin <= i && i < run.xMax))
                continue;
            for (int v = 0, bar = 0; v < run.variables; ++v) {
                if (run.isLine[size_t(v)])
                    continue;
                list.recordBeginGroup();
                drawDropLine(run, v, i, bar++);
                list.recordEndGroup();
            }
        }
    }
    if (lines) {
        for (int v = 0; v < run.variables; ++v)
            if (run.isLine[size_t(v)] && run.ownAxis(s, v))
                drawLineVariable(run, v);
        for (int v = 0; v < run.variables; ++v)
            if (run.ownAxis(s, v))
                drawFitCurves(run, v);
    }
    m_ctx.work.variableCounter = cats.variableCount;
}

void ColumnPlotBuilder::drawBars(Run &run)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const GeneralPlotOptions &g = s.generalOptions;
    const bool labels = s.showValues && m_ctx.host;
    const int first = int(std::clamp(std::ceil(run.xMin), 0.0, double(run.categories)));
    for (int i = first; i < run.categories && i < run.xMax; ++i) {
        const double start = (i - run.xMin) * run.slot;
        for (int v = 0, bar = 0; v < run.variables; ++v) {
            if (run.isLine[size_t(v)])
                continue;
            const int index = bar++;
            double x = 0, value = 0;
            if (CategoryScaling::getCategoryPoint(s, v, i, x, value) || !run.ownAxis(s, v))
                continue;
            const VariableSettings::Style &st = s.variables.at(v).style;
            list.recordBeginGroup();
            const double left = wholePosition(start + index * run.barWidth + run.halfGap);
            const double right = std::min(wholePosition(left + run.barWidth), run.xLength);
            const double centre = (right - left) / 2 + left;
            const bool rising = value >= run.base;
            const double mapped = run.mapped(value);
            PointMapping m = run.mapping;
            m.x = centre;
            m.y = value;
            m.axisWord = rising ? 0u : BarFalls;
            const QPointF end = run.placeMapped(s, centre, mapped);
            m.px = end.x();
            m.py = end.y();

            if (labels && !run.labelsStopped && run.frame.contains(end))
                run.labelsStopped = ValueLabels::addColumnValueLabel(*m_ctx.host, value, centre, mapped, run.axes.swap,
                                                                     rising, run.axes.reverseValue, st.lineColor, v)
                    < 0;

            if (value != run.base && run.visible(value)) {
                const QRectF rect
                    = QRectF(run.placeMapped(s, left, run.mappedBase), run.placeMapped(s, right, mapped)).normalized();
                list.recordVariableFill(rect, v);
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

            if (!run.errorsStopped && v < s.errorBars.size() && s.errorBars.at(v).secondOn) {
                const EBar::Bar &yBar = s.errorBars.at(v).second;
                list.recordForeColorOnWhite(yBar.color);
                list.recordLineWidth(g.lineThickness, yBar.lineWidth);
                if (drawColumnErrorBars(m_ctx, v, i, m, run.statistics[size_t(v)], run.axes, run.barWidth,
                                        run.frame)) {
                    run.errorsStopped = true;
                    run.labelsStopped = true;
                }
                list.recordForeColorOnWhite(BlackColorIndex);
                list.recordLineWidth(g.lineThickness, 0);
            }
            list.recordEndGroup();
        }
    }
}

void ColumnPlotBuilder::drawMeanLine(Run &run, int v)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const int thickness = s.generalOptions.lineThickness;
    const EBar::Bar &yBar = s.errorBars.at(v).second;
    const double mean = run.statistics[size_t(v)].mean;
    list.recordForeColorOnWhite(yBar.color);
    list.recordLineWidth(thickness, yBar.lineWidth);
    const QPointF from = run.place(s, 0, mean);
    const QPointF to = run.place(s, run.xLength, mean);
    list.recordMoveTo(from.x(), from.y());
    list.recordClippedLineTo(to.x(), to.y());
    list.recordLineWidth(thickness, 0);
}

void ColumnPlotBuilder::drawDropLine(Run &run, int v, int i, int barIndex)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const VariableSettings &vs = s.variables.at(v);
    double x = 0, value = 0;
    if (CategoryScaling::getCategoryPoint(s, v, i, x, value) || !run.ownAxis(s, v))
        return;
    if (vs.yDropStyle != ObjectAttributes::NoLine) {
        list.recordBeginGroup();
        list.recordPenPattern(SolidPen);
        list.recordForeColorOnWhite(vs.yDropColor);
        list.recordLineWidth(s.generalOptions.lineThickness, vs.yDropWidth);
        list.recordLineStyle(vs.yDropStyle);
        list.recordCapStyle(FlatCap);
        if (value != run.base && run.visible(value)) {
            const double left = wholePosition((i - run.xMin) * run.slot + barIndex * run.barWidth + run.halfGap);
            const double right = std::min(wholePosition(left + run.barWidth), run.xLength);
            const double mapped = run.mapped(value);
            const QPointF end = run.placeMapped(s, (right - left) / 2 + left, mapped);
            // To the value axis the variable is drawn against.
            const QPointF foot = run.placeMapped(s, run.onY2 ? run.xLength : 0, mapped);
            list.recordMoveTo(end.x(), end.y());
            list.recordClippedLineTo(foot.x(), foot.y());
        }
        list.recordCapStyle(0);
        list.recordPenSize(1);
        list.recordLineStyle(0);
        list.recordEndGroup();
    }
    list.recordForeColorOnWhite(BlackColorIndex);
    list.recordPenPattern(SolidPen);
    list.recordLinePattern(0);
    list.recordPenSize(1);
}

void ColumnPlotBuilder::drawLineVariable(Run &run, int v)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const GeneralPlotOptions &g = s.generalOptions;
    const VariableSettings &vs = s.variables.at(v);
    const VariableSettings::Style &st = vs.style;

    // The variable's points, one per category with a value, at the
    // centres of the categories.
    struct Point
    {
        int category;
        double x;
        double value;
        double mapped;
        QPointF at;
    };
    QVector<Point> points;
    for (int i = 0; i < run.categories; ++i) {
        double x = 0, value = 0;
        if (CategoryScaling::getCategoryPoint(s, v, i, x, value))
            continue;
        Point p{i, wholePosition((i - run.xMin) * run.slot + run.slot / 2), value, run.mapped(value), {}};
        p.at = run.placeMapped(s, p.x, p.mapped);
        points.append(p);
    }

    if (!run.errorsStopped && v < s.errorBars.size() && s.errorBars.at(v).secondOn) {
        const EBar::Bar &yBar = s.errorBars.at(v).second;
        list.recordBeginGroup();
        list.recordPenSize(1);
        list.recordLinePattern(0);
        list.recordForeColorOnWhite(yBar.color);
        list.recordLineWidth(g.lineThickness, yBar.lineWidth);
        if (yBar.usesType(EBar::StandardDeviation))
            drawMeanLine(run, v);
        for (const Point &p : points) {
            PointMapping m = run.mapping;
            m.x = p.x;
            m.y = p.value;
            m.px = p.at.x();
            m.py = p.at.y();
            m.axisWord = p.value < 0 ? BarFalls : 0u;
            if (drawColumnErrorBars(m_ctx, v, p.category, m, run.statistics[size_t(v)], run.axes, run.slot,
                                    run.frame)) {
                run.errorsStopped = true;
                run.labelsStopped = true;
                break;
            }
        }
        list.recordPenSize(1);
        list.recordEndGroup();
    }

    if (vs.yDropStyle != ObjectAttributes::NoLine) {
        list.recordBeginGroup();
        list.recordPenPattern(SolidPen);
        list.recordForeColorOnWhite(vs.yDropColor);
        list.recordLineWidth(g.lineThickness, vs.yDropWidth);
        list.recordLineStyle(vs.yDropStyle);
        list.recordCapStyle(FlatCap);
        for (const Point &p : points) {
            const QPointF foot = run.placeMapped(s, run.onY2 ? run.xLength : 0, p.mapped);
            list.recordMoveTo(p.at.x(), p.at.y());
            list.recordClippedLineTo(foot.x(), foot.y());
        }
        list.recordCapStyle(0);
        list.recordPenSize(1);
        list.recordLineStyle(0);
        list.recordEndGroup();
    }

    list.recordForeColorOnWhite(st.lineColor);
    list.recordLineWidth(g.lineThickness, st.lineWidth);
    list.recordPenPattern(SolidPen);
    const bool line = st.lineStyle != ObjectAttributes::NoLine;
    const int mode = st.markerMode;
    const int n = std::max<int>(st.markerNumber, 1);
    const bool markers = mode >= VariableSettings::FixedNumber && mode <= VariableSettings::EveryNth;
    const bool symbols = markers && st.markerType != VariableSettings::BarMarker;
    const QRectF markRect = run.frame.adjusted(-1, -1, 1, 1);
    const bool labels = s.showValues && m_ctx.host;
    qint64 inFrame = mode == VariableSettings::EveryNth ? (n + 1) / 2 : 0;
    const qint64 firstCount = inFrame;
    if (line || mode != VariableSettings::NoMarkers) {
        list.recordBeginGroup();
        list.recordCapStyle(RoundCap);
        bool started = false;
        for (const Point &p : points) {
            if (labels && !run.labelsStopped && run.frame.contains(p.at))
                run.labelsStopped = ValueLabels::addColumnValueLabel(*m_ctx.host, p.value, p.x, p.mapped,
                                                                     run.axes.swap, p.value >= run.base,
                                                                     run.axes.reverseValue, st.lineColor, v)
                    < 0;
            if (line) {
                if (!started) {
                    list.recordMoveTo(p.at.x(), p.at.y());
                    list.recordLineStyle(st.lineStyle);
                    started = true;
                } else {
                    list.recordClippedLineTo(p.at.x(), p.at.y());
                }
            }
            if (markers && markRect.contains(p.at)) {
                const qint64 before = inFrame++;
                if (symbols
                    && (mode == VariableSettings::AllMarkers
                        || (mode == VariableSettings::EveryNth && before % n == 0)))
                    m_ctx.state.markPoints.append(PlotMarkPoint(p.at.x(), p.at.y(), qint16(v)));
            }
        }
        list.recordCapStyle(0);
        list.recordEndGroup();
    }
    list.recordLinePattern(0);
    // Modes 1 and 3: the markers spread evenly over the in-frame points.
    const qint64 counted = inFrame - firstCount;
    if (symbols && (mode == VariableSettings::FixedNumber || mode == VariableSettings::Percentage) && counted > 0) {
        MarkerSpacing spread(MarkerSpacing::spacing(mode, counted, n));
        for (const Point &p : points)
            if (markRect.contains(p.at) && spread.next())
                m_ctx.state.markPoints.append(PlotMarkPoint(p.at.x(), p.at.y(), qint16(v)));
    }
    list.recordPenSize(1);
}

void ColumnPlotBuilder::drawFitCurves(Run &run, int v)
{
    const PlotSettings &s = m_ctx.settings;
    const VariableSettings::Style &fs = s.variables.at(v).fitStyle;
    const int column = s.categories.variableColumns[size_t(v)];
    if (fs.lineStyle == ObjectAttributes::NoLine || !run.sheet->columnHasFitResults(column))
        return;
    const QVector<ColumnCurveFit> *fits = run.sheet->columnFitResults(column);
    if (!fits || fits->isEmpty())
        return;
    PlotDisplayList &list = m_ctx.list();
    list.recordBeginGroup();
    list.recordCapStyle(RoundCap);
    list.recordForeColorOnWhite(fs.lineColor);
    list.recordLineWidth(s.generalOptions.lineThickness, fs.lineWidth);
    list.recordPenPattern(SolidPen);
    // Fitted x values count the categories from 1.
    const double position = run.position[size_t(v)];
    for (const ColumnCurveFit &fit : *fits) {
        const int count = std::min(fit.resultX.size(), fit.resultY.size());
        for (int k = 0; k < count; ++k) {
            const double x = wholePosition((fit.resultX.at(k) - 1 - run.xMin) * run.slot + position);
            const QPointF p = run.place(s, x, fit.resultY.at(k));
            if (k == 0) {
                list.recordMoveTo(p.x(), p.y());
                list.recordLineStyle(fs.lineStyle);
            } else {
                list.recordClippedLineTo(p.x(), p.y());
            }
        }
        list.recordLineStyle(0);
    }
    list.recordCapStyle(0);
    list.recordEndGroup();
    list.recordLinePattern(0);
    list.recordPenSize(1);
}
