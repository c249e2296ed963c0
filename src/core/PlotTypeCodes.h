#pragma once

// The plot types by their code (PlotSettings::plotType, the numbering of
// PlotTypeTable). The code is stored in every plot; 0 is no type.
namespace PlotType {
constexpr int None = 0;
constexpr int Line = 1;
constexpr int Scatter = 2;
constexpr int Histogram = 3;
constexpr int Box = 4;
constexpr int Probability = 5;
constexpr int Pie = 6;
constexpr int DoubleY = 7;
constexpr int Polar = 8;
constexpr int StackColumn = 9;
constexpr int Column = 10;
constexpr int Template = 11;
constexpr int Percentile = 12;
constexpr int XYProbability = 13;
constexpr int HorizontalBar = 14;
constexpr int StackBar = 15;
constexpr int Text = 16;
constexpr int HighLow = 17;
constexpr int DoubleX = 18;
constexpr int DoubleXY = 19;
constexpr int Step = 20;
constexpr int Function = 21;
constexpr int DoubleYColumn = 22;
constexpr int DoubleYBar = 23;
constexpr int Dot = 24;
constexpr int SummaryColumn = 25;
constexpr int FloatingColumn = 26;
constexpr int FloatingBar = 27;
constexpr int Fill = 28;
constexpr int Bubble = 29;
} // namespace PlotType
