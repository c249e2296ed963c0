#include "plottypes/XYPlotBuilder.h"

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "objects/ObjectAttributes.h"
#include "plot/AxisPosition.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"
#include "plottypes/BarMarkers.h"
#include "plottypes/DropLines.h"
#include "plottypes/ErrorBars.h"
#include "plottypes/FittedCurves.h"
#include "plottypes/MarkerSpacing.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/PlotVariable.h"
#include "plottypes/PointMapping.h"
#include "plottypes/XYVariableWalk.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int RoundCap = 1;
constexpr int SolidPen = -2;

bool drawsConnectingLine(int type)
{
    return type == PlotType::Line || type == PlotType::DoubleY || type == PlotType::XYProbability
        || type == PlotType::DoubleX || type == PlotType::DoubleXY || type == PlotType::Function;
}

double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

} // namespace

// One variable as a segment draws it, and the axes it is drawn against.
struct XYPlotBuilder::Variable : PlotVariable
{
    bool useX2 = false;
    bool useY2 = false;
};

double XYPlotBuilder::axisSpan(double min, double max, int scaleType)
{
    switch (scaleType) {
    case AxisPosition::Log10Scale: return std::log10(max / min);
    case AxisPosition::NaturalLogScale: return std::log(max / min);
    case AxisPosition::Log2Scale: return std::log2(max / min);
    default: return max - min;
    }
}

int XYPlotBuilder::build()
{
    return PlotSegmentRunner::run(m_ctx, [this](const QRectF &frame, int bits, int &counter) {
        return drawVariables(frame, bits, counter);
    });
}

int XYPlotBuilder::drawVariables(const QRectF &frame, int axisBits, int &counter)
{
    const PlotSettings &s = m_ctx.settings;
    const Limits &ext = m_ctx.work.extents;
    const PlotDimensions &d = s.dimensions;
    const int type = s.plotType;
    const bool probability = type == PlotType::XYProbability;
    const auto factor = [](double length, const ALimits &l, int scaleType) {
        const double span = axisSpan(l.minimum, l.maximum, scaleType);
        // An empty or unusable span puts every point at the axis minimum.
        return std::isfinite(span) && span != 0 ? length / span : 0.0;
    };
    m_xFactor = factor(d.xAxisLength, ext.x, probability ? 0 : s.axes.xAxis.position.scaleType);
    m_yFactor = factor(d.yAxisLength, ext.y, s.axes.yAxis.position.scaleType);
    const bool secondY = type == PlotType::DoubleY || type == PlotType::DoubleXY;
    const bool secondX = type == PlotType::DoubleX || type == PlotType::DoubleXY;
    m_y2Factor = secondY ? factor(d.yAxisLength, ext.y2, s.axes.y2Axis.position.scaleType) : 1;
    m_x2Factor = secondX ? factor(d.xAxisLength, ext.x2, s.axes.x2Axis.position.scaleType) : 1;
    m_barBase = int(roundHalfUp(100 * d.internalScale()));
    m_stopRequested = false;

    // A normal probability axis holds quantiles; the mapping takes its
    // limits back as percentages.
    const bool normalX = probability && s.generalOptions.probabilityScale == 1;
    const auto xValue = [normalX](double limit) { return normalX ? normalCdf(limit) * 100 : limit; };

    const PlotDataSelection &sel = m_ctx.selection;
    // No variable beyond the styles the settings hold (99, fewer in a
    // damaged document): a counter already there draws nothing.
    const int maxVariables = std::min<int>(VariableSettings::MaxVariables, s.variables.size());
    int stop = 0;
    walkXYVariables(sel, m_ctx.work, maxVariables, counter, [&](const XYVariableSlot &slot) {
        Variable v;
        v.number = slot.number;
        v.useY2 = secondY && sel.columnFlag(slot.entry, slot.slot);
        v.useX2 = secondX && sel.isSecondXGroup(slot.entry);
        const int need = (v.useX2 ? PlotSegmentRunner::X2 : PlotSegmentRunner::X)
            | (v.useY2 ? PlotSegmentRunner::Y2 : PlotSegmentRunner::Y);
        if ((axisBits & need) != need || !slot.x || !slot.y)
            return;
        v.yColumn = slot.yColumn;
        v.y = slot.y;
        v.settings = &s.variables.at(slot.number);
        v.sheet = slot.sheet;
        v.x = slot.x;
        v.firstRow = slot.firstRow;
        v.endRow = slot.endRow;
        const ALimits &lx = v.useX2 ? ext.x2 : ext.x;
        const ALimits &ly = v.useY2 ? ext.y2 : ext.y;
        v.xMinValue = xValue(lx.minimum);
        v.xMaxValue = xValue(lx.maximum);
        v.yMinValue = ly.minimum;
        v.yMaxValue = ly.maximum;
        v.mapping.xMin = v.xMinValue;
        v.mapping.yMin = v.yMinValue;
        v.mapping.xFactor = v.useX2 ? m_x2Factor : m_xFactor;
        v.mapping.yFactor = v.useY2 ? m_y2Factor : m_yFactor;
        v.mapping.axisWord = (v.useX2 ? PlotTransforms::AgainstX2 : 0u)
            | (v.useY2 ? PlotTransforms::AgainstY2 : 0u);
        drawVariable(v, frame);
    });
    if (m_stopRequested)
        stop = 1;
    return stop;
}

void XYPlotBuilder::drawVariable(const Variable &v, const QRectF &frame)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const GeneralPlotOptions &g = s.generalOptions;
    const VariableSettings &vs = *v.settings;
    const VariableSettings::Style &st = vs.style;
    const int type = s.plotType;

    const bool step = type == PlotType::Step;
    const bool line = drawsConnectingLine(type) && st.lineStyle != ObjectAttributes::NoLine;
    const bool drops = !step;
    const int mode = type == PlotType::Scatter ? int(VariableSettings::AllMarkers)
        : step                                 ? int(VariableSettings::NoMarkers)
                                               : int(st.markerMode);
    const int n = std::max<int>(st.markerNumber, 1);

    list.recordClipFrame(frame);
    const QRectF markRect = frame.adjusted(-1, -1, 1, 1);

    if (v.number < s.errorBars.size()) {
        const EBar &bars = s.errorBars.at(v.number);
        if ((bars.firstOn || bars.secondOn) && drawVariableErrorBars(m_ctx, v, bars, frame))
            m_stopRequested = true;
    }

    // X drop lines fall to the X axis the variable is drawn against, Y drop
    // lines to its Y axis.
    if (drops && vs.xDropStyle != ObjectAttributes::NoLine)
        drawVariableDropLines(list, s, v, true, v.useX2 ? v.yMaxValue : v.yMinValue);
    if (drops && vs.yDropStyle != ObjectAttributes::NoLine)
        drawVariableDropLines(list, s, v, false, v.useY2 ? v.xMaxValue : v.xMinValue);

    // Connecting line or steps, and the markers of modes 2 and 4.
    list.recordForeColorOnWhite(st.lineColor);
    list.recordLineWidth(g.lineThickness, st.lineWidth);
    list.recordPenPattern(SolidPen);
    const bool stroke = line || step;
    if (stroke) {
        list.recordBeginGroup();
        list.recordCapStyle(RoundCap);
    }
    const bool markers = mode >= VariableSettings::FixedNumber && mode <= VariableSettings::EveryNth;
    PointMapping m = v.mapping;
    const auto mark = [&](const QPointF &p) {
        if (st.markerType == VariableSettings::BarMarker)
            m_barPoints.append(p);
        else
            m_ctx.state.markPoints.append(PlotMarkPoint(p.x(), p.y(), qint16(v.number)));
    };
    qint64 inFrame = mode == VariableSettings::EveryNth ? (n + 1) / 2 : 0;
    const qint64 firstCount = inFrame;
    if (markers && st.markerType != VariableSettings::BarMarker) {
        // A million markers go in without the list growing step by step.
        QVector<PlotMarkPoint> &marks = m_ctx.state.markPoints;
        const qint64 rows = std::max(0, v.endRow - v.firstRow);
        const qint64 wanted = marks.size() + (mode == VariableSettings::EveryNth ? rows / n + 1 : rows);
        if (wanted > marks.capacity() && wanted <= std::numeric_limits<int>::max())
            marks.reserve(int(std::max<qint64>(wanted, 2 * qint64(marks.capacity()))));
    }
    if (line)
        list.reservePointCommands(std::max(0, v.endRow - v.firstRow));
    if (stroke || markers) {
        const bool breaks = g.breakLinesAtMissingData;
        bool penUp = true;
        double x0 = 0, y0 = 0;
        for (int r = v.firstRow; r < v.endRow; ++r) {
            if (!v.used(r)) {
                if (breaks)
                    penUp = true;
                continue;
            }
            m.map(s, v.x->value(r), v.y->value(r));
            const double x = m.px, y = m.py;
            if (stroke) {
                if (penUp) {
                    list.recordMoveTo(x, y);
                    list.recordLineStyle(st.lineStyle);
                    penUp = false;
                } else if (line) {
                    list.recordClippedLineTo(x, y);
                } else {
                    const double dx = x - x0, dy = y - y0;
                    switch (g.stepType) {
                    case 0:
                        list.recordClippedLineTo(x0 + dx, y0);
                        list.recordClippedLineTo(x0 + dx, y0 + dy);
                        break;
                    case 1:
                        list.recordClippedLineTo(x0, y0 + dy);
                        list.recordClippedLineTo(x0 + dx, y0 + dy);
                        break;
                    case 2: {
                        const double half = std::trunc(dy / 2);
                        list.recordClippedLineTo(x0, y0 + half);
                        list.recordClippedLineTo(x0 + dx, y0 + half);
                        list.recordClippedLineTo(x0 + dx, y0 + dy);
                        break;
                    }
                    case 3: {
                        const double half = std::trunc(dx / 2);
                        list.recordClippedLineTo(x0 + half, y0);
                        list.recordClippedLineTo(x0 + half, y0 + dy);
                        list.recordClippedLineTo(x0 + dx, y0 + dy);
                        break;
                    }
                    default: break;
                    }
                }
                x0 = x;
                y0 = y;
            }
            if (markers && !m_stopRequested && markRect.contains(QPointF(x, y))) {
                const qint64 before = inFrame++;
                if (mode == VariableSettings::AllMarkers
                    || (mode == VariableSettings::EveryNth && before % n == 0))
                    mark(QPointF(x, y));
            }
        }
    }
    if (stroke) {
        list.recordCapStyle(0);
        list.recordEndGroup();
    }
    list.recordPenSize(1);
    list.recordLineStyle(0);

    // Modes 1 and 3: a second walk spreading the markers evenly.
    const qint64 counted = inFrame - firstCount;
    if ((mode == VariableSettings::FixedNumber || mode == VariableSettings::Percentage) && counted > 0) {
        MarkerSpacing spread(MarkerSpacing::spacing(mode, counted, n));
        for (int r = v.firstRow; r < v.endRow && !m_stopRequested; ++r) {
            if (!v.used(r))
                continue;
            m.map(s, v.x->value(r), v.y->value(r));
            const QPointF p = m.point();
            if (markRect.contains(p) && spread.next())
                mark(p);
        }
    }

    if (!m_barPoints.isEmpty()) {
        const double b = v.yMinValue > 0 ? v.yMinValue : v.yMaxValue < 0 ? v.yMaxValue : 0.0;
        PointMapping base = v.mapping;
        base.map(s, v.xMinValue, b);
        drawBarMarkers(list, s, m_barPoints, vs, m_barBase, base.point());
    }

    drawFittedCurves(v);

    list.recordPenSize(1);
    list.recordLineStyle(0);
    list.recordPenPattern(SolidPen);
}

void XYPlotBuilder::drawFittedCurves(const Variable &v)
{
    const PlotSettings &s = m_ctx.settings;
    const Axis &xa = v.useX2 ? s.axes.x2Axis : s.axes.xAxis;
    const Axis &ya = v.useY2 ? s.axes.y2Axis : s.axes.yAxis;
    const bool linearAxes = xa.isLinear() && ya.isLinear() && s.plotType != PlotType::XYProbability;
    PointMapping m = v.mapping;
    ::drawFittedCurves(m_ctx.list(), s, *v.sheet, v.yColumn, *v.settings, linearAxes,
                       [&](double x, double y, QPointF &placed) {
                           const bool clamped = m.map(s, x, y);
                           placed = m.point();
                           return clamped;
                       });
}
