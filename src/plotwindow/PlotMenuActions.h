#pragma once

// The application's actions that a plot or layout window in front sets, by
// action id, and the menu texts it gives them (MenuStrings numbers).
namespace PlotMenuAction {
constexpr int Cut = 32;
constexpr int Clear = 38;
constexpr int Duplicate = 44;
constexpr int ClearData = 45;
constexpr int GalleryTemplate = 79;
constexpr int UpdatePlot = 84;
constexpr int DisplayLegend = 85;
constexpr int DisplayTitle = 86;
constexpr int DisplayEquation = 87;
constexpr int ErrorBars = 91;
constexpr int AddValues = 92;
constexpr int ExtractData = 93;
constexpr int TogglePlotTools = 97;
constexpr int AlignLeft = 130;
constexpr int AlignTop = 131;
constexpr int AlignHCenter = 132;
constexpr int AlignVCenter = 133;
constexpr int AlignBottom = 134;
constexpr int AlignRight = 135;
constexpr int ShiftUp = 136;
constexpr int ShiftToFront = 137;
constexpr int ShiftDown = 138;
constexpr int ShiftToBack = 139;
constexpr int Group = 140;
constexpr int UnGroup = 141;
constexpr int EditObject = 142;
constexpr int GeneralFitMenu = 145;
constexpr int FitLinear = 148;
constexpr int FitPolynomial = 149;
constexpr int FitExponential = 150;
constexpr int FitLogarithmic = 151;
constexpr int FitPower = 152;
constexpr int FitSmooth = 153;
constexpr int FitWeighted = 154;
constexpr int FitSpline = 155;
constexpr int FitInterpolate = 156;
constexpr int ExportAllFits = 158;
constexpr int OverlayMarkers = 188;
constexpr int CopyOleObject = 190;
constexpr int OleOptions = 191;

constexpr int HidePlotToolsText = 127;   // "Hide Plot Tools"
constexpr int ShowPlotToolsText = 128;   // "Show Plot Tools"
} // namespace PlotMenuAction

// The plot tools whose state the menus set with the rest (tool ids).
namespace PlotMenuTool {
constexpr int Identify = 6;
constexpr int DataSelection = 8;
constexpr int Zoom = 9;
} // namespace PlotMenuTool
