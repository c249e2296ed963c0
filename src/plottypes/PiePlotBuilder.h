#pragma once

#include <QPointF>
#include <QRectF>

struct PlotBuildContext;

// The Pie plot: the values of the first variable as the slices of one
// circle, in whole degrees clockwise from 12 o'clock. Nothing is recorded
// into the display list: the data step turns the category data into slice
// triples, the builder lays the slices out in the plot's pie record and
// labels them, and the plot paints them from that record.
//
// The triples travel in the work's variable statistics, one row per slice:
// start angle, sweep angle, slice number; the work's variable counter is
// the slice count.
namespace PiePlot {

constexpr int MaxSlices = 99;
// The pie in plot units, and where its slice labels sit: outside the rim
// for slices below SmallSlice of the whole, else at two thirds of the
// radius.
constexpr double PieLeft = 1210;
constexpr double PieRight = 5190;
constexpr double Centre = 3200;
constexpr double Radius = 1990;
constexpr double OuterLabelRadius = 2388;
constexpr double InnerLabelRadius = 3980.0 / 3;
constexpr double SmallSlice = 0.15;
// MiscStrings: whether negative values are plotted as their absolute value.
constexpr int NegativeValuesQuestion = 708;

inline QRectF pieRect()
{
    return QRectF(QPointF(PieLeft, PieLeft), QPointF(PieRight, PieRight));
}

// The slices of the first variable's category data, at most 99. A negative
// value counts as its absolute value: silently in the update modes 0 and 2,
// otherwise once the user agrees (asked once per build). Sets both axes
// linear, the pie record's slice values and fractions, and the work's
// triples, variable counter and previous slice count. True when there is
// no pie to build: no data, a sum that is zero or not finite, or the user
// cancelled.
[[nodiscard]] bool gatherPieData(PlotBuildContext &ctx, int mode);

// Lays the gathered slices out in the pie record: explode offsets kept in
// the update modes 0 and 2 for the slices the last build had, else
// cleared; the slice labels when the plot shows values. A "no fill" slice
// style becomes solid.
void buildPiePlot(PlotBuildContext &ctx, int mode);

// Where a slice's label sits, in plot units, for a slice from start over
// sweep degrees that is that fraction of the whole.
QPointF sliceLabelPoint(double start, double sweep, double fraction);

} // namespace PiePlot
