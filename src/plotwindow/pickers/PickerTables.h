#pragma once

#include <QVector>

// The fixed tables of the style pop-ups, in cell and row order.

// MenuStrings numbers of the pop-ups' own texts.
namespace PickerText {
constexpr int TextColor = 254;     // "Text Color", the colour well's pop-up
constexpr int Reverse = 256;       // "Reverse", the arrow row that swaps the ends
constexpr int FillPattern = 260;   // "Fill Pattern", the marker tool's pattern pop-up
constexpr int NoPattern = 261;     // "N", object pattern 0; the marker tool's plot fill 22
constexpr int NoPlotFill = 262;    // "None", plot fill 22
constexpr int LineFillShort = 263; // "L", the marker tool's plot fill 23
constexpr int LineFill = 264;      // "Line", plot fill 23
constexpr int NoLine = 265;        // "None", line style 8
constexpr int NoInterior = 274;    // the interior tool's three switches
constexpr int NoBackground = 275;
constexpr int NoFrame = 276;
constexpr int BarMarker = 516;     // "Bar", the last marker cell
} // namespace PickerText

// ZPIcons numbers of the six alignment cells and of the six shape cells.
const QVector<int> &alignWidgetIcons();
const QVector<int> &objectWidgetIcons();

// The line styles by row: 0-7, 9, 10, and last 8, the style that draws no
// line.
const QVector<int> &lineStyleRows();
// The row of a style value, -1 for a value no row offers; and back, -1 for
// a row outside the table.
int lineStyleRow(int style);
int lineStyleForRow(int row);

// MenuStrings numbers of the line width labels, by width index 0-11
// ("Hairline", "0.5" .. "5.0", "Shadow", "Double").
const QVector<int> &lineWidthLabels();

// The three bands of the marker, size and count grid: their first cell and
// count, the MiscStrings number of the label beside them and the label's
// band in pixel rows.
struct MarkerBand
{
    int firstCell = 0;
    int cellCount = 0;
    int labelText = 0;
    int labelTop = 0;
    int labelHeight = 0;
};
const QVector<MarkerBand> &markerBands();
