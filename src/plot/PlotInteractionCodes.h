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
constexpr int EditPolygonPoint = 90;
constexpr int EditBezierPoint = 110;
constexpr int MovePlotPart = 120;      // the selected axis, as an outline
constexpr int MovePieSlice = 121;
constexpr int PageHandle = 130;
constexpr int ResizePlot = 140;
constexpr int Identify = 150;
constexpr int DataPolygonVertex = 161;
constexpr int ZoomBand = 170;
constexpr int ZoomAtPoint = 180;
constexpr int MoveLayoutItem = 190;
constexpr int ResizeLayoutItem = 200;
} // namespace PlotMouseState
