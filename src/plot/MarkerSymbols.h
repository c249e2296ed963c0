#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// The one routine that draws a marker symbol: the plot's data markers, the
// legend samples and the marker pickers all come here. The size code and
// the resolution percentage (100: the page's own size) give the symbol's
// size; the painter's pen gives width, style, cap and join, and only its
// colour is replaced. The painter is left as it was.
void drawMarkerSymbol(QPainter &painter, int markerType, int size, const QPointF &centre, int resolution,
                      const QColor &line, const QColor &fill, const QColor &background, bool antialias);

// The marker menus list the types in the order 0-9, 22, 10-19, 23, 20,
// 24-59, 21. Menu indexes outside 0..59 give type 0.
int markerTypeToMenuIndex(int markerType);
int markerTypeFromMenuIndex(int menuIndex);

// The picker shows the 60 menu entries in 12 rows of 5 cells, the menu
// order running down the columns: menu index to cell and back. Arguments
// outside 0..59 give 0.
int transposeMarkerIndex12x5(int menuIndex);
int transposeMarkerIndex5x12(int cell);

// The pen width of a line-width code with a thickness percentage (below 1
// counts as 100) at a device resolution in dots per inch; at least 1.
double lineWidthForCode(int thicknessPercent, int widthCode, double resolution);
