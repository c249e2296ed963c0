// The data selection tool: the plotted points outside a polygon drawn on
// the plot are masked in their data windows (with Alt, those inside), and
// a double-click on the tool unmasks every plotted cell. The masks are
// cell states of the data windows, each changed as one undo step of its
// own window; the plot only reads them when it is rebuilt.

#include "plot/Plot.h"

#include "core/AppServices.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "plot/PlotTypes.h"
#include "stats/NormalDistribution.h"

#include <cmath>

namespace {

// MiscStrings texts of the undo steps.
constexpr int kDataSelectionText = 148;
constexpr int kClearDataSelectionText = 149;
// A closed triangle: three corners and the first again.
constexpr int kSmallestPolygon = 4;
// A log axis whose limits are this near a ratio of 1 spans nothing.
constexpr double kUnitRatioTolerance = 1e-12;

// How the values of one axis fall into the axes frame: the value offsets
// count from and the internal units per data unit (per unit of the axis's
// logarithm on log axes), as the XY builders map their points. A log axis
// with a limit at or below 0 is not usable: every point would land
// nowhere and be masked.
struct AxisScale
{
    double minimum = 0;
    double factor = 0;
    bool usable = true;
};

double logSpan(double ratio, int scaleType)
{
    switch (scaleType) {
    case AxisPosition::NaturalLogScale: return std::log(ratio);
    case AxisPosition::Log2Scale: return std::log2(ratio);
    default: return std::log10(ratio);
    }
}

AxisScale axisScale(const Axis &axis, double length, bool asLinear)
{
    AxisScale a;
    const double min = axis.limits.minimum;
    const double max = axis.limits.maximum;
    a.minimum = min;
    if (!asLinear && axis.isLogarithmic()) {
        if (!(min > 0) || !(max > 0)) {
            a.usable = false;
            return a;
        }
        const double ratio = max / min;
        if (std::fabs(ratio - 1) > kUnitRatioTolerance)
            a.factor = length / logSpan(ratio, axis.position.scaleType);
    } else {
        const double span = max - min;
        a.factor = span != 0 ? length / span : 0;
    }
    if (!std::isfinite(a.factor))
        a.factor = 0;
    return a;
}

// The four scales of a plot's frame; the second ones only where the plot
// type draws against them.
struct FrameScales
{
    AxisScale x, y, x2, y2;
    bool secondX = false;
    bool secondY = false;

    explicit FrameScales(const PlotSettings &s)
    {
        const int type = s.plotType;
        const PlotDimensions &d = s.dimensions;
        const AxisOptions &axes = s.axes;
        secondY = type == PlotType::DoubleY || type == PlotType::DoubleXY;
        secondX = type == PlotType::DoubleX || type == PlotType::DoubleXY;
        // A probability X axis is measured in its quantiles; a normal one
        // holds them as limits, and the mapping takes the minimum back as a
        // percentage.
        const bool probability = type == PlotType::XYProbability;
        x = axisScale(axes.xAxis, d.xAxisLength, probability);
        if (probability && s.generalOptions.probabilityScale == 1)
            x.minimum = normalCdf(x.minimum) * 100;
        y = axisScale(axes.yAxis, d.yAxisLength, false);
        if (secondY)
            y2 = axisScale(axes.y2Axis, d.yAxisLength, false);
        if (secondX)
            x2 = axisScale(axes.x2Axis, d.xAxisLength, false);
    }

    bool usable() const { return x.usable && y.usable && (!secondY || y2.usable) && (!secondX || x2.usable); }
};

// Whether the window still holds the rows the entry plots.
bool holdsRows(const PlotDataSelectionEntry &e, const Worksheet &sheet)
{
    return e.firstRow >= 0 && e.firstRow < sheet.rowCount() && e.lastRow < sheet.rowCount();
}

struct YColumn
{
    int index;
    const AbstractDataColumn *column;
    bool againstY2;
};

// Masks one entry's points in its window by the polygon.
void selectEntry(const PlotSettings &s, const FrameScales &scales, const PlotDataSelectionEntry &e,
                 DataWindow &window, const QPolygonF &polygon, bool alt)
{
    Worksheet &sheet = *window.worksheet();
    const int columns = sheet.columnCount();
    const int used = e.usedColumns();
    if (used < 2 || columns < 1)
        return;
    const int xIndex = PlotDataSelection::clampColumn(e.columns[0], columns);
    const AbstractDataColumn &x = *sheet.columnList().at(xIndex);
    const bool bubble = s.plotType == PlotType::Bubble;
    QVector<YColumn> ys;
    for (int slot = 1; slot < used; ++slot) {
        // A bubble plot's size columns are no points and keep their masks.
        if (bubble && e.columnFlag(slot))
            continue;
        const int index = PlotDataSelection::clampColumn(e.columns[size_t(slot)], columns);
        ys.append(YColumn{index, sheet.columnList().at(index).data(), scales.secondY && e.columnFlag(slot)});
    }
    const bool againstX2 = scales.secondX && e.groupWord < 0;
    const AxisScale &xs = againstX2 ? scales.x2 : scales.x;
    const int first = e.firstRow;
    const int last = e.lastRow;

    sheet.beginUndoMacro(kDataSelectionText);
    window.pushDataRestored(0, 0, sheet.rowCount() - 1, columns - 1);
    for (const YColumn &yc : ys) {
        const AbstractDataColumn &y = *yc.column;
        const AxisScale &vs = yc.againstY2 ? scales.y2 : scales.y;
        const unsigned flags = (againstX2 ? PlotTransforms::AgainstX2 : 0u)
            | (yc.againstY2 ? PlotTransforms::AgainstY2 : 0u);
        for (int r = first; r <= last; ++r) {
            const bool masked = y.isMasked(r);
            bool mask = false;
            if (x.hasValue(r) && y.hasValue(r)) {
                double px = 0, py = 0;
                PlotTransforms::transformDataPoint(s, px, py, x.value(r), y.value(r), xs.minimum, xs.factor,
                                                   vs.minimum, vs.factor, flags);
                const bool inside = polygon.containsPoint(QPointF(px, py), Qt::OddEvenFill);
                mask = alt ? inside || masked : !inside;
            }
            // A write that changes nothing is not recorded.
            if (mask != masked)
                window.pushPgmSetMaskBit(r, yc.index, mask);
        }
    }
    // An X cell stays visible while one of its row's points does.
    for (int r = first; r <= last; ++r) {
        if (!x.hasValue(r))
            continue;
        bool shown = false;
        for (const YColumn &yc : ys) {
            if (yc.column->isValidValue(r)) {
                shown = true;
                break;
            }
        }
        if (x.isMasked(r) == shown)
            window.pushPgmSetMaskBit(r, xIndex, !shown);
    }
    window.pushDataModified(0, 0, sheet.rowCount() - 1, columns - 1);
    sheet.endUndoMacro();
}

void clearEntry(const PlotDataSelectionEntry &e, DataWindow &window)
{
    Worksheet &sheet = *window.worksheet();
    const int columns = sheet.columnCount();
    if (columns < 1)
        return;
    sheet.beginUndoMacro(kClearDataSelectionText);
    window.pushDataRestored(0, 0, sheet.rowCount() - 1, columns - 1);
    for (int slot = 0; slot < e.usedColumns(); ++slot) {
        const int index = PlotDataSelection::clampColumn(e.columns[size_t(slot)], columns);
        const AbstractDataColumn &c = *sheet.columnList().at(index);
        for (int r = e.firstRow; r <= e.lastRow; ++r)
            if (c.isMasked(r))
                window.pushPgmSetMaskBit(r, index, false);
    }
    window.pushDataModified(0, 0, sheet.rowCount() - 1, columns - 1);
    sheet.endUndoMacro();
}

// Each entry's window by id, those gone passed over; a window short of
// its rows beeps and ends the walk.
template <typename Step>
void forEachEntryWindow(const PlotDataSelection &selection, Step &&step)
{
    for (int i = 0; i < selection.count(); ++i) {
        DataWindow *window = selection.windowOf(i);
        if (!window)
            continue;
        const PlotDataSelectionEntry &e = selection.entries[i];
        if (!holdsRows(e, *window->worksheet())) {
            appBeep();
            return;
        }
        step(e, *window);
    }
}

} // namespace

void Plot::applyDataSelectionPolygon(const QPolygonF &internalPolygon, const PlotDragGeometry::Keys &keys)
{
    if (internalPolygon.size() < kSmallestPolygon)
        return;
    const FrameScales scales(settings);
    if (!scales.usable())
        return;
    forEachEntryWindow(dataSelection, [&](const PlotDataSelectionEntry &e, DataWindow &window) {
        selectEntry(settings, scales, e, window, internalPolygon, keys.alt);
    });
    emit rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
}

void Plot::clearDataSelection()
{
    forEachEntryWindow(dataSelection,
                       [](const PlotDataSelectionEntry &e, DataWindow &window) { clearEntry(e, window); });
    emit rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
}
