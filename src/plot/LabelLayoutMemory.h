#pragma once

#include <QPointF>
#include <QRectF>

// Where the user left the generated labels of a plot and whether they were
// moved: captured at the start of a rebuild from the labels about to be
// rebuilt and read by the steps that make them again in the same rebuild.
// Offsets are internal units relative to the axis's reference point.
struct LabelLayoutMemory
{
    void clear() { *this = LabelLayoutMemory(); }

    bool xTicksPlaced = false;
    bool yTicksPlaced = false;     // Pie plots: the pie label's position
    bool x2TicksPlaced = false;
    bool y2TicksPlaced = false;
    bool valueLabelsStyled = false;
    bool legendPlaced = false;
    bool secondLegendPlaced = false;
    bool polarAngleLabels = false;
    QPointF xTickOffset;
    QPointF yTickOffset;           // Pie plots: plot units
    QPointF x2TickOffset;
    QPointF y2TickOffset;
    QRectF legendRect;             // plot units
    QRectF secondLegendRect;
};
