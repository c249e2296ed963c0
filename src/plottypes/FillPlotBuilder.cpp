#include "plottypes/FillPlotBuilder.h"

#include "axes/PlotRebuildWork.h"
#include "objects/ObjectAttributes.h"
#include "plot/VariableSettings.h"
#include "plottypes/MarkerSpacing.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/XYPlotBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int RoundCap = 1;
constexpr int FlatCap = 2;
constexpr int SolidPen = -2;
constexpr int FramePolygon = 15;
constexpr int PaintPolygon = 16;

double axisFactor(double length, const ALimits &l, int scaleType)
{
    const double span = XYPlotBuilder::axisSpan(l.minimum, l.maximum, scaleType);
    // An empty or unusable span puts every point at the axis minimum.
    return std::isfinite(span) && span != 0 ? length / span : 0.0;
}

} // namespace

FillPlotBuilder::FillPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx), m_fill(ctx.work.fill) {}

int FillPlotBuilder::build()
{
    return PlotSegmentRunner::run(m_ctx, [this](const QRectF &frame, int, int &counter) {
        return drawVariables(frame, counter);
    });
}

int FillPlotBuilder::drawVariables(const QRectF &frame, int &counter)
{
    const PlotSettings &s = m_ctx.settings;
    const Limits &ext = m_ctx.work.extents;
    // No curve beyond the styles the settings hold.
    const int curves = std::min({m_fill.count, int(m_fill.curves.size()), int(s.variables.size()),
                                 int(VariableSettings::MaxVariables)});
    counter = curves;
    const int n = m_fill.pointCount();
    if (curves <= 0 || n == 0)
        return 0;

    m_xMin = ext.x.minimum;
    m_yMin = ext.y.minimum;
    m_map = PointMapping();
    m_map.xMin = m_xMin;
    m_map.yMin = m_yMin;
    m_map.xFactor = axisFactor(s.dimensions.xAxisLength, ext.x, s.axes.xAxis.position.scaleType);
    m_map.yFactor = axisFactor(s.dimensions.yAxisLength, ext.y, s.axes.yAxis.position.scaleType);

    PlotDisplayList &list = m_ctx.list();
    list.recordClipFrame(frame);
    const QRectF grown = frame.adjusted(-1, -1, 1, 1);

    // Room for everything at once: each area twice (fill and outline),
    // then per curve its line and drop lines.
    qint64 points = 0;
    for (int k = 0; k < curves; ++k) {
        const VariableSettings &vs = s.variables.at(k);
        points += 2 * (k == 0 ? qint64(n) + 3 : 2 * qint64(n) + 1);
        points += qint64(n) * ((vs.style.lineStyle != ObjectAttributes::NoLine)
                               + 2 * (vs.xDropStyle != ObjectAttributes::NoLine)
                               + 2 * (vs.yDropStyle != ObjectAttributes::NoLine));
    }
    list.reservePointCommands(points);

    m_stack.fill(0, n);
    for (int k = 0; k < curves; ++k) {
        drawArea(k, grown);
        stackCurve(k);
    }
    m_stack.fill(0, n);
    for (int k = 0; k < curves; ++k) {
        stackCurve(k);
        drawCurve(k, grown);
    }
    m_stack = QVector<double>();
    return 0;
}

double FillPlotBuilder::addedAt(int curve, int i) const
{
    const PlotFillData::Curve &c = m_fill.curves.at(curve);
    // Negative values do not stack downwards.
    return c.missing[i] || c.y[i] < 0 ? 0.0 : c.y[i];
}

void FillPlotBuilder::stackCurve(int curve)
{
    const int n = m_fill.pointCount();
    if (curve == 0) {
        const PlotFillData::Curve &c = m_fill.curves.at(0);
        for (int i = 0; i < n; ++i)
            m_stack[i] = c.missing[i] ? m_yMin : c.y[i];
    } else {
        for (int i = 0; i < n; ++i)
            m_stack[i] += addedAt(curve, i);
    }
}

void FillPlotBuilder::drawArea(int curve, const QRectF &clip)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const VariableSettings::Style &st = s.variables.at(curve).style;
    const QVector<double> &x = m_fill.x;
    const int n = m_fill.pointCount();

    list.recordPenPattern(SolidPen);
    list.recordPenSize(1);
    list.recordPenPattern(st.fillPattern);
    list.recordBeginGroup();

    PointMapping &m = m_map;
    const auto add = [&](double px, double py, bool first) {
        m.map(s, px, py);
        if (first)
            list.startPolygon(m.px, m.py);
        else
            list.addPolygonPoint(m.px, m.py);
    };
    if (curve == 0) {
        // Up the curve, a missing value at the baseline, then back along
        // the baseline.
        const PlotFillData::Curve &c = m_fill.curves.at(0);
        const auto yAt = [&](int i) { return c.missing[i] ? m_yMin : c.y[i]; };
        for (int i = 0; i < n; ++i)
            add(x[i], yAt(i), i == 0);
        add(x[n - 1], m_yMin, false);
        add(x[0], m_yMin, false);
        add(x[0], yAt(0), false);
    } else {
        // Along the top of the new stack, back along the stack below.
        for (int i = 0; i < n; ++i)
            add(x[i], m_stack[i] + addedAt(curve, i), i == 0);
        for (int i = n - 1; i >= 0; --i)
            add(x[i], m_stack[i], false);
        add(x[0], m_stack[0] + addedAt(curve, 0), false);
    }

    list.recordSaveClip();
    list.recordClipRect(clip);
    if (st.fillPattern != OutlineOnlyPattern && st.fillPattern != NoFillPattern) {
        list.recordForeColorOnWhite(st.fillColor);
        list.recordPolygon(PaintPolygon);
    }
    list.recordForeColorOnWhite(st.fillColor);
    list.recordPolygon(FramePolygon);
    list.clearPolygon();
    list.recordRestoreClip();
    list.recordEndGroup();
}

void FillPlotBuilder::drawDropLines(int curve, bool alongX)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const VariableSettings &vs = s.variables.at(curve);
    const PlotFillData::Curve &c = m_fill.curves.at(curve);
    const QVector<double> &x = m_fill.x;
    list.recordBeginGroup();
    list.recordPenPattern(SolidPen);
    list.recordForeColorOnWhite(alongX ? vs.xDropColor : vs.yDropColor);
    list.recordLineWidth(s.generalOptions.lineThickness, alongX ? vs.xDropWidth : vs.yDropWidth);
    list.recordLineStyle(alongX ? vs.xDropStyle : vs.yDropStyle);
    list.recordCapStyle(FlatCap);
    PointMapping &m = m_map;
    for (int i = 0; i < m_fill.pointCount(); ++i) {
        if (c.missing[i])
            continue;
        m.map(s, x[i], m_stack[i]);
        list.recordMoveTo(m.px, m.py);
        if (alongX)
            m.map(s, x[i], m_yMin);
        else
            m.map(s, m_xMin, m_stack[i]);
        list.recordClippedLineTo(m.px, m.py);
    }
    list.recordCapStyle(0);
    list.recordLineStyle(0);
    list.recordPenSize(1);
    list.recordEndGroup();
}

void FillPlotBuilder::drawCurve(int curve, const QRectF &markRect)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const VariableSettings &vs = s.variables.at(curve);
    const VariableSettings::Style &st = vs.style;
    const PlotFillData::Curve &c = m_fill.curves.at(curve);
    const QVector<double> &x = m_fill.x;
    const int n = m_fill.pointCount();
    PointMapping &m = m_map;

    if (vs.xDropStyle != ObjectAttributes::NoLine)
        drawDropLines(curve, true);
    if (vs.yDropStyle != ObjectAttributes::NoLine)
        drawDropLines(curve, false);

    list.recordForeColorOnWhite(st.lineColor);
    list.recordLineWidth(s.generalOptions.lineThickness, st.lineWidth);
    list.recordPenPattern(SolidPen);
    if (st.lineStyle != ObjectAttributes::NoLine) {
        // Missing points too: the line runs along the stack below them.
        list.recordBeginGroup();
        list.recordCapStyle(RoundCap);
        for (int i = 0; i < n; ++i) {
            m.map(s, x[i], m_stack[i]);
            if (i == 0) {
                list.recordMoveTo(m.px, m.py);
                list.recordLineStyle(st.lineStyle);
            } else {
                list.recordClippedLineTo(m.px, m.py);
            }
        }
        list.recordCapStyle(0);
        list.recordEndGroup();
    }

    const int mode = st.markerMode;
    const int number = std::max<int>(st.markerNumber, 1);
    const bool draws = mode >= VariableSettings::FixedNumber && mode <= VariableSettings::EveryNth
        && st.markerType != BarMarkerType;
    if (draws) {
        QVector<PlotMarkPoint> &marks = m_ctx.state.markPoints;
        const qint64 wanted = marks.size() + (mode == VariableSettings::EveryNth ? n / number + 1 : n);
        if (wanted > marks.capacity() && wanted <= std::numeric_limits<int>::max())
            marks.reserve(int(std::max<qint64>(wanted, 2 * qint64(marks.capacity()))));
        const auto inFrame = [&](int i) {
            if (c.missing[i])
                return false;
            m.map(s, x[i], m_stack[i]);
            return markRect.contains(m.point());
        };
        const auto mark = [&] { marks.append(PlotMarkPoint(m.px, m.py, qint16(curve))); };
        if (mode == VariableSettings::AllMarkers || mode == VariableSettings::EveryNth) {
            qint64 count = mode == VariableSettings::EveryNth ? (number + 1) / 2 : 0;
            for (int i = 0; i < n; ++i) {
                if (!inFrame(i))
                    continue;
                const qint64 before = count++;
                if (mode == VariableSettings::AllMarkers || before % number == 0)
                    mark();
            }
        } else {
            qint64 counted = 0;
            for (int i = 0; i < n; ++i)
                counted += inFrame(i);
            if (counted > 0) {
                MarkerSpacing spread(MarkerSpacing::spacing(mode, counted, number));
                for (int i = 0; i < n; ++i)
                    if (inFrame(i) && spread.next())
                        mark();
            }
        }
    }

    list.recordPenSize(1);
    list.recordLineStyle(0);
    list.recordPenPattern(SolidPen);
}
