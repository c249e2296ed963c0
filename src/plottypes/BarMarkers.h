#pragma once

#include <QPointF>
#include <QVector>

class PlotDisplayList;
class PlotSettings;
class VariableSettings;

// Marker type 21: each collected point becomes a thin filled bar from the
// point to the baseline, recorded into the display list. The points are
// mapped already; the list is emptied. baseHalfWidth is
// round(100 x internal scale); only the baseline point's y (x with swapped
// axes) is used.
void drawBarMarkers(PlotDisplayList &list, const PlotSettings &settings, QVector<QPointF> &points,
                    const VariableSettings &variable, int baseHalfWidth, const QPointF &baseline);

// The bar's half-width from the base and the marker size code.
int barMarkerHalfWidth(int baseHalfWidth, int sizeCode);
