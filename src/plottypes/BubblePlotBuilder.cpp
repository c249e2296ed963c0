#include "plottypes/BubblePlotBuilder.h"

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "objects/ObjectAttributes.h"
#include "plot/BubbleSizes.h"
#include "plot/PlotDisplayList.h"
#include "plot/VariableSettings.h"
#include "plottypes/DropLines.h"
#include "plottypes/ErrorBars.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/PlotVariable.h"
#include "plottypes/XYPlotBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int SolidPen = -2;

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

// The first flagged slot from 1 on, -1 when there is none.
int sizeSlotOf(const PlotDataSelection &sel, int entry)
{
    const int columns = sel.entries[entry].usedColumns();
    for (int k = 1; k < columns; ++k)
        if (sel.columnFlag(entry, k))
            return k;
    return -1;
}

} // namespace

int BubblePlotBuilder::build()
{
    return PlotSegmentRunner::run(m_ctx, [this](const QRectF &frame, int, int &counter) {
        return drawVariables(frame, counter);
    });
}

int BubblePlotBuilder::drawVariables(const QRectF &frame, int &counter)
{
    PlotSettings &s = m_ctx.settings;
    const PlotDimensions &d = s.dimensions;
    const Limits &ext = m_ctx.work.extents;

    // Bubbles are markers: no "no fill" and no bar markers, and the
    // settings keep it.
    const int styles = std::min<int>(VariableSettings::MaxVariables, s.variables.size());
    for (int v = 0; v < styles; ++v) {
        VariableSettings::Style &st = s.variables[v].style;
        if (st.fillPattern == VariableSettings::LineOnlyPattern)
            st.fillPattern = 0;
        if (st.markerType == VariableSettings::BarMarker)
            st.markerType = 0;
    }

    PointMapping mapping;
    mapping.xMin = ext.x.minimum;
    mapping.yMin = ext.y.minimum;
    mapping.xFactor = factorOf(d.xAxisLength, ext.x, s.axes.xAxis.position.scaleType);
    mapping.yFactor = factorOf(d.yAxisLength, ext.y, s.axes.yAxis.position.scaleType);

    const PlotDataSelection &sel = m_ctx.selection;
    for (int e = 0; e < sel.count() && counter < styles; ++e) {
        const Worksheet *w = sel.sheetOf(e);
        if (!w)
            continue;
        const PlotDataSelectionEntry &entry = sel.entries[e];
        const int columns = entry.usedColumns();
        const int sizeSlot = columns < 2 ? -1 : sizeSlotOf(sel, e);
        // Without a size column there is nothing to size the bubbles by:
        // this entry and the later ones are not drawn.
        if (sizeSlot < 0 || entry.columns[sizeSlot] < 0)
            break;
        const AbstractDataColumn *x = columnAt(*w, entry.columns[0]);
        const AbstractDataColumn *size = columnAt(*w, entry.columns[sizeSlot]);
        for (int k = 1; k < columns && counter < styles; ++k) {
            if (sel.columnFlag(e, k))
                continue;
            PlotVariable v;
            v.number = counter++;
            v.yColumn = entry.columns[k];
            v.y = columnAt(*w, v.yColumn);
            if (!x || !v.y || !size)
                continue;
            v.settings = &s.variables.at(v.number);
            v.sheet = w;
            v.x = x;
            v.size = size;
            v.firstRow = std::max(0, int(entry.firstRow));
            const qint64 end = qint64(entry.firstRow) + m_ctx.work.rowCount(e, entry.columns[0]);
            v.endRow = int(std::min<qint64>(end, std::min({x->rowCount(), v.y->rowCount(), size->rowCount()})));
            v.mapping = mapping;
            v.xMinValue = ext.x.minimum;
            v.xMaxValue = ext.x.maximum;
            v.yMinValue = ext.y.minimum;
            v.yMaxValue = ext.y.maximum;
            if (drawVariable(v, frame))
                return 1;
        }
    }
    return 0;
}

int BubblePlotBuilder::drawVariable(const PlotVariable &v, const QRectF &frame)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const VariableSettings &vs = *v.settings;
    list.recordClipFrame(frame);
    const QRectF markRect = frame.adjusted(-1, -1, 1, 1);

    int stop = 0;
    if (v.number < s.errorBars.size()) {
        const EBar &bars = s.errorBars.at(v.number);
        if (bars.firstOn || bars.secondOn)
            stop = drawVariableErrorBars(m_ctx, v, bars, frame);
    }
    if (vs.xDropStyle != ObjectAttributes::NoLine)
        drawVariableDropLines(list, s, v, true, v.yMinValue);
    if (vs.yDropStyle != ObjectAttributes::NoLine)
        drawVariableDropLines(list, s, v, false, v.xMinValue);

    list.recordForeColorOnWhite(vs.style.lineColor);
    list.recordLineWidth(s.generalOptions.lineThickness, vs.style.lineWidth);
    list.recordPenPattern(SolidPen);
    if (!stop) {
        QVector<PlotPointEntry> &bubbles = m_ctx.state.points.entries;
        const qint64 wanted = bubbles.size() + v.rowSpan();
        if (wanted > bubbles.capacity() && wanted <= std::numeric_limits<int>::max())
            bubbles.reserve(int(std::max<qint64>(wanted, 2 * qint64(bubbles.capacity()))));
        const ALimits &sizes = m_ctx.work.extents.y2;
        PointMapping m = v.mapping;
        for (int r = v.firstRow; r < v.endRow; ++r) {
            if (!v.used(r))
                continue;
            m.map(s, v.x->value(r), v.y->value(r));
            qint16 diameter = 0;
            if (!markRect.contains(m.point()) || bubbleDiameter(s, sizes, v.size->value(r), diameter))
                continue;
            PlotPointEntry bubble(m.point(), qint16(v.number));
            bubble.size = diameter;
            bubbles.append(bubble);
        }
    }
    list.recordPenSize(1);
    list.recordLineStyle(0);
    list.recordPenPattern(SolidPen);
    return stop;
}
