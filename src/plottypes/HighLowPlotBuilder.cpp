#include "plottypes/HighLowPlotBuilder.h"

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "objects/ObjectAttributes.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotTransforms.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"
#include "plottypes/ErrorBars.h"
#include "plottypes/FittedCurves.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/PlotVariable.h"
#include "plottypes/XYPlotBuilder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SolidPen = -2;
// Points of the length the tick unit is a 300th of.
constexpr double TickPoints = 100;

double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

const AbstractDataColumn *columnAt(const Worksheet &w, int column)
{
    if (column < 0 || column >= w.columnCount())
        return nullptr;
    return w.column(column).data();
}

double factorOf(double length, const ALimits &l, int scaleType)
{
    const double span = XYPlotBuilder::axisSpan(l.minimum, l.maximum, scaleType);
    // An empty or unusable span puts every point at the axis minimum.
    return std::isfinite(span) && span != 0 ? length / span : 0.0;
}

} // namespace

// One selection entry of a segment: its X column, its K Y columns and the
// style of its first variable, which the glyphs are drawn in (none when
// that variable has no style record).
struct HighLowPlotBuilder::Entry
{
    const Worksheet *sheet = nullptr;
    const AbstractDataColumn *x = nullptr;
    QVector<const AbstractDataColumn *> ys;
    QVector<int> yColumns;
    int first = 0;   // the variable number of Y column 1
    int firstRow = 0;
    int endRow = 0;  // one past the last
    const VariableSettings::Style *style = nullptr;
    PointMapping mapping;
};

int HighLowPlotBuilder::build()
{
    PlotSegmentRunner::run(m_ctx, [this](const QRectF &frame, int, int &counter) {
        return drawVariables(frame, counter);
    });
    return 0;
}

int HighLowPlotBuilder::drawVariables(const QRectF &frame, int &counter)
{
    PlotSettings &s = m_ctx.settings;
    const PlotDimensions &d = s.dimensions;
    const Limits &ext = m_ctx.work.extents;
    m_xFactor = factorOf(d.xAxisLength, ext.x, s.axes.xAxis.position.scaleType);
    m_yFactor = factorOf(d.yAxisLength, ext.y, s.axes.yAxis.position.scaleType);
    m_tickUnit = d.internalLength(TickPoints, plotAxesSwapped(s)) / 300;
    m_ctx.list().recordClipFrame(frame);

    const PlotDataSelection &sel = m_ctx.selection;
    // Only variables 0..98 have styles (fewer in a damaged document).
    const int styles = std::min<int>(VariableSettings::MaxVariables, s.variables.size());
    for (int i = 0; i < sel.count(); ++i) {
        const Worksheet *w = sel.sheetOf(i);
        if (!w)
            continue;
        const PlotDataSelectionEntry &entry = sel.entries[i];
        const int k = entry.usedColumns() - 1;
        if (k < 1)
            continue;
        Entry e;
        e.sheet = w;
        e.first = counter;
        counter += k;
        e.x = columnAt(*w, entry.columns[0]);
        if (!e.x)
            continue;
        for (int c = 1; c <= k; ++c) {
            e.yColumns.append(entry.columns[c]);
            e.ys.append(columnAt(*w, entry.columns[c]));
        }
        e.firstRow = std::max(0, int(entry.firstRow));
        const qint64 end = qint64(entry.firstRow) + m_ctx.work.rowCount(i, entry.columns[0]);
        e.endRow = int(std::min<qint64>(end, e.x->rowCount()));
        e.mapping.xMin = ext.x.minimum;
        e.mapping.yMin = ext.y.minimum;
        e.mapping.xFactor = m_xFactor;
        e.mapping.yFactor = m_yFactor;
        // An entry starting past the last style draws no glyph: there is
        // no style to draw it in.
        if (e.first < styles) {
            VariableSettings::Style &st = s.variables[e.first].style;
            if (st.markerMode == VariableSettings::FixedNumber)
                st.markerMode = VariableSettings::NoMarkers;
            if (st.markerType == VariableSettings::BarMarker)
                st.markerType = 0;
            e.style = &st;
            drawGlyphs(e, frame);
        }
        drawYColumns(e, frame);
    }
    return 0;
}

void HighLowPlotBuilder::drawGlyphs(const Entry &e, const QRectF &frame)
{
    PlotDisplayList &list = m_ctx.list();
    const VariableSettings::Style &st = *e.style;
    const QRectF markRect = frame.adjusted(-1, -1, 1, 1);
    list.recordBeginGroup();
    // Nothing in a glyph changes the pen but its line style: it is set
    // once for all rows.
    list.recordForeColorOnWhite(st.lineColor);
    list.recordLineWidth(m_ctx.settings.generalOptions.lineThickness, st.lineWidth);
    list.recordPenPattern(SolidPen);
    if (e.ys.size() == 1)
        drawLineThroughPoints(e, markRect);
    else
        drawRanges(e, markRect);
    list.recordEndGroup();
}

void HighLowPlotBuilder::drawLineThroughPoints(const Entry &e, const QRectF &markRect)
{
    const AbstractDataColumn *y = e.ys.first();
    if (!y)
        return;
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const VariableSettings::Style &st = *e.style;
    const bool line = st.lineStyle != ObjectAttributes::NoLine;
    const bool marks = st.markerMode == VariableSettings::AllMarkers;
    const bool breaks = s.generalOptions.breakLinesAtMissingData;
    const int end = std::min(e.endRow, y->rowCount());
    if (line)
        list.reservePointCommands(std::max(0, end - e.firstRow));
    PointMapping m = e.mapping;
    bool penUp = true;
    for (int r = e.firstRow; r < end; ++r) {
        if (!e.x->isValidValue(r) || !y->isValidValue(r)) {
            if (breaks)
                penUp = true;
            continue;
        }
        m.map(s, e.x->value(r), y->value(r));
        if (line) {
            if (penUp) {
                list.recordMoveTo(m.px, m.py);
                list.recordLineStyle(st.lineStyle);
                penUp = false;
            } else {
                list.recordClippedLineTo(m.px, m.py);
            }
        }
        if (marks && markRect.contains(m.point()))
            m_ctx.state.markPoints.append(PlotMarkPoint(m.px, m.py, qint16(e.first)));
    }
    list.recordLineStyle(0);
}

void HighLowPlotBuilder::drawRanges(const Entry &e, const QRectF &markRect)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const VariableSettings::Style &st = *e.style;
    const bool line = st.lineStyle != ObjectAttributes::NoLine;
    const bool marks = st.markerMode == VariableSettings::AllMarkers;
    const double tick = st.markerSize * m_tickUnit;
    const int k = e.ys.size();
    PointMapping m = e.mapping;
    const auto mark = [&] {
        if (marks && markRect.contains(m.point()))
            m_ctx.state.markPoints.append(PlotMarkPoint(m.px, m.py, qint16(e.first)));
    };
    for (int r = e.firstRow; r < e.endRow; ++r) {
        if (!e.x->isValidValue(r))
            continue;
        m_values.clear();
        for (const AbstractDataColumn *y : e.ys) {
            // A number that is not one has no place in the order.
            if (!y || r >= y->rowCount() || !y->isValidValue(r) || std::isnan(y->value(r)))
                break;
            m_values.append(y->value(r));
        }
        if (m_values.size() < k)
            continue;
        std::sort(m_values.begin(), m_values.end());
        const double x = e.x->value(r);
        m.map(s, x, m_values.first());
        if (line) {
            list.recordMoveTo(m.px, m.py);
            list.recordLineStyle(st.lineStyle);
        }
        mark();
        m.map(s, x, m_values.last());
        if (line)
            list.recordClippedLineTo(m.px, m.py);
        mark();
        list.recordLineStyle(0);
        // The values between: a tick each, towards larger X.
        for (int i = 1; i < k - 1; ++i) {
            m.map(s, x, m_values.at(i));
            list.recordMoveTo(m.px, m.py);
            QPointF along = m.point();
            double y = 0;
            PlotTransforms::frameToRelative(s, along, y, false, false);
            double tx = along.x() + tick, ty = y;
            PlotTransforms::placeInFrame(s, tx, ty);
            list.recordClippedLineTo(roundHalfUp(clampPlotCoordinate(tx)), roundHalfUp(clampPlotCoordinate(ty)));
        }
    }
}

void HighLowPlotBuilder::drawYColumns(const Entry &e, const QRectF &frame)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const int styles = std::min<int>(VariableSettings::MaxVariables, s.variables.size());
    const int count = std::clamp(styles - e.first, 0, int(e.ys.size()));
    QVector<PlotVariable> columns;
    for (int c = 0; c < count; ++c) {
        if (!e.ys.at(c))
            continue;
        PlotVariable v;
        v.number = e.first + c;
        v.settings = &s.variables.at(v.number);
        v.sheet = e.sheet;
        v.x = e.x;
        v.y = e.ys.at(c);
        v.yColumn = e.yColumns.at(c);
        v.firstRow = e.firstRow;
        v.endRow = std::min(e.endRow, v.y->rowCount());
        v.mapping = e.mapping;
        v.xMinValue = m_ctx.work.extents.x.minimum;
        v.xMaxValue = m_ctx.work.extents.x.maximum;
        v.yMinValue = m_ctx.work.extents.y.minimum;
        v.yMaxValue = m_ctx.work.extents.y.maximum;
        columns.append(v);
    }

    for (const PlotVariable &v : columns) {
        list.recordPenPattern(SolidPen);
        list.recordLineStyle(0);
        if (v.number >= s.errorBars.size())
            continue;
        const EBar &bars = s.errorBars.at(v.number);
        // A value label that cannot be made ends this column's bars only.
        if (bars.firstOn || bars.secondOn) {
            drawVariableErrorBars(m_ctx, v, bars, frame);
            list.recordPenSize(1);
        }
    }

    const bool linearAxes = s.axes.xAxis.isLinear() && s.axes.yAxis.isLinear();
    for (const PlotVariable &v : columns) {
        PointMapping m = v.mapping;
        drawFittedCurves(list, s, *v.sheet, v.yColumn, *v.settings, linearAxes,
                         [&](double x, double y, QPointF &placed) {
                             const bool clamped = m.map(s, x, y);
                             placed = m.point();
                             return clamped;
                         });
    }
    list.recordPenSize(1);
    list.recordLineStyle(0);
}
