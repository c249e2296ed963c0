#pragma once

#include "objects/ObjectAttributes.h"

#include <QPointF>
#include <QRectF>

// A plot's frame geometry: its rectangles, the places of its titles and
// legends, the legend widths, the frame's drawing attributes and three
// switches. The application keeps one per plot type as the defaults.
struct PlotFrameGeometry
{
    QRectF innerRect;
    QRectF plotRect;
    QRectF pageRect;
    QPointF titlePoint;
    QPointF xTitlePoint;
    QPointF x2TitlePoint;
    QPointF yTitlePoint;
    QPointF y2TitlePoint;
    QPointF legendTopLeft;
    QPointF y2LegendTopRight;
    double legendWidth = 0;
    double y2LegendWidth = 0;
    ObjectAttributes frameAttributes;
    bool titleHidden = false;
    bool legendHidden = false;
    bool addValues = false;

    // Fills the record with the default frame geometry of a plot type
    // (0 to 28).
    static void defaultsForType(PlotFrameGeometry &geometry, int plotType);
};
