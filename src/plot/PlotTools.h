#pragma once

// The tools of a plot's tool palette by number, and the states of the
// mouse that a shape drawn over several clicks leaves the plot in.
namespace PlotTool {
constexpr int Select = 0;
constexpr int Text = 1;
constexpr int Line = 2;
constexpr int ObjectButton = 3;
constexpr int Table = 4;
constexpr int Eraser = 5;
constexpr int Identify = 6;
constexpr int Align = 7;
constexpr int DataSelection = 8;   // the data point polygon
constexpr int Zoom = 9;
constexpr int Box = 10;
constexpr int RoundedBox = 11;
constexpr int Oval = 12;
constexpr int Polygon = 13;
constexpr int Arc = 14;
constexpr int Bezier = 15;

// The id of the application's cursor table (appCursor) that a tool shows;
// the zoom tool shows its zoom-out cursor while Alt is held. Numbers
// outside the tools show the arrow (-1) like the select tool.
int cursorId(int tool, bool altHeld);
} // namespace PlotTool

// The palette's drawing attribute numbers, those of ObjectAttributes::byIndex.
namespace DrawingAttribute {
constexpr int FillPattern = 1;
constexpr int PenPattern = 2;
constexpr int ForeColor = 3;
constexpr int BackColor = 4;
constexpr int LineWidth = 5;
constexpr int LineStyle = 6;
// What the palette is told when the selection has no single value (a label,
// several items, a legend entry without a variable). The palette keeps only
// answers that are not negative.
constexpr int NoSingleValue = -1;
} // namespace DrawingAttribute

namespace PlotMouseState {
constexpr int Idle = 0;
constexpr int PolygonInProgress = 80;
constexpr int BezierInProgress = 100;
constexpr int PointPolygonInProgress = 160;
} // namespace PlotMouseState
