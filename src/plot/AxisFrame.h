#pragma once

#include <QPointF>
#include <QRectF>

class AxisPosition;
class PlotSettings;

// Where the axes of a plot are drawn around its axes frame
// (PlotSettings::axisFrameRect, internal units).
//
// Axis ids: X 0, Y 1, Y2 2, X2 3. Frame sides: 0 bottom, 1 left, 2 top,
// 3 right (1 and 3 are vertical). Unswapped, X is at side 0, Y at 1, X2 at
// 2 and Y2 at 3; with the X axis drawn vertically (axesSwapped) X is at 1,
// Y at 0, X2 at 3 and Y2 at 2.
namespace AxisFrame {

constexpr int XAxis = 0;
constexpr int YAxis = 1;
constexpr int Y2Axis = 2;
constexpr int X2Axis = 3;

constexpr int Bottom = 0;
constexpr int Left = 1;
constexpr int Top = 2;
constexpr int Right = 3;

// The X axis is drawn vertically: the swap flag or a horizontal bar type,
// never for the types whose frames cannot turn.
bool axesSwapped(const PlotSettings &s);
// X and X2 are vertical when swapped, Y and Y2 when not; other ids true.
bool isAxisVertical(const PlotSettings &s, int axis);
// The frame side an axis is drawn on.
int axisSide(const PlotSettings &s, int axis);
// A break is on for an axis the plot type lets break.
bool hasAxisBreak(const PlotSettings &s);
// Whether the axis can be a date or time axis for the plot type.
bool axisAcceptsDates(const PlotSettings &s, int axis);
// Whether the axis shows numbers from its limits (not category places).
bool axisHasValueScale(const PlotSettings &s, int axis);
// The probability-scale mode word: 1 normal quantiles, else percent.
bool usesNormalProbabilityScale(const PlotSettings &s);
bool usesPercentProbabilityScale(const PlotSettings &s);

// The two parts of a broken axis along its length L (internal units): the
// first part's length, where the second starts and its length.
struct BreakParts
{
    double firstLength = 0;
    double secondStart = 0;
    double secondLength = 0;
};
// The gap is at least 2 points and at most 95 % of L; each part is at
// least 5 points long.
BreakParts breakParts(const PlotSettings &s, int axis, double length, bool vertical);

// Computes and stores the offset of all four axes (zero on Polar plots):
// on the frame edge, at a percentage of the frame, or where the
// perpendicular axis has a value.
void placeAxes(PlotSettings &s);

// Cuts the frame of a broken axis at its break: before holds the axis's
// low values, after the high ones. With grow both parts are one unit wider
// and taller.
void splitAxisAtBreak(const PlotSettings &s, const QRectF &frame, QRectF &before, QRectF &after, int axis,
                      int side, bool grow);

// Moves the rectangle by the axis's offset when the axis is not on its
// frame edge (converted to page units with toPage); false when it is.
bool offsetAxisBand(const PlotSettings &s, QRectF &rect, int axis, bool toPage);
// Widens an axis line across the axis by its break marks' length when it
// draws them; false when it draws none.
bool extendForBreakMarks(const PlotSettings &s, QRectF &line, int axis, int side, bool toPage);
// Grows the frame by the axis lines moved off it and by break marks.
void uniteAxisLines(const PlotSettings &s, QRectF &frame, bool toPage);

// A mouse drag of an axis by a page offset: the part along the axis is
// dropped; false when nothing is left. Else the axis moves to a percentage
// of the frame.
bool moveAxisOffset(PlotSettings &s, int axis, const QPointF &pageDrag);
// Adds the page drag to the offset and stores the percentage it gives.
void setAxisPercentPosition(PlotSettings &s, int axis, QPointF offset, const QPointF &pageDrag);

// Whether the point, moved by the axis's offset, lies near the plot: in the
// internal rectangle or the inner rectangle, grown by 20 units.
bool isNearPlotArea(const PlotSettings &s, const QPointF &point, const AxisPosition &position);

} // namespace AxisFrame
