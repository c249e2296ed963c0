#pragma once

#include "plot/PlotTools.h"

// The shape codes of the drawing steps and the states of a plot's mouse
// handling (its mouse state) beside those of PlotTools.h.

// The shape codes the shape-drawing steps take.
namespace PlotShapeCode {
constexpr int Line = 1;
constexpr int Box = 2;
constexpr int RoundedBox = 3;
constexpr int Oval = 4;
constexpr int Polygon = 5;
constexpr int Arc = 6;
constexpr int Bezier = 7;
// The shape code a drawing tool draws, 0 for the other tools.
constexpr int ofTool(int tool)
{
    switch (tool) {
    case PlotTool::Line: return Line;
    case PlotTool::Box: return Box;
    case PlotTool::RoundedBox: return RoundedBox;
    case PlotTool::Oval: return Oval;
    case PlotTool::Polygon: return Polygon;
    case PlotTool::Arc: return Arc;
    case PlotTool::Bezier: return Bezier;
    default: return 0;
    }
}
} // namespace PlotShapeCode

namespace PlotMouseState {
constexpr int MoveOutline = 10;        // the selection moved as a rubber-band outline
constexpr int BandSelect = 20;
constexpr int LineEnd = 30;
constexpr int MoveLine = 40;
constexpr int MoveItem = 50;           // the current item moved live
constexpr int MovePlotOutline = 51;    // the plot-data object moved as an outline
constexpr int ResizeItem = 60;
constexpr int DrawShape = 70;
constexpr int PolygonClosed = 81;      // for the moment a polygon closed by a click is handed on
constexpr int EditPolygonPoint = 90;
constexpr int EditBezierPoint = 110;
constexpr int MovePlotPart = 120;      // the selected axis, as an outline
constexpr int MovePieSlice = 121;
constexpr int PageHandle = 130;
constexpr int ResizePlot = 140;
constexpr int Identify = 150;
constexpr int DataPolygonVertex = 161;  // the data polygon closed, handed to the data selection
constexpr int ZoomBand = 170;
constexpr int ZoomAtPoint = 180;
constexpr int MoveLayoutItem = 190;
constexpr int ResizeLayoutItem = 200;
} // namespace PlotMouseState
