#pragma once

#include "objects/ObjectAttributes.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QVector>

class QDataStream;

// The layout a new plot takes: its rectangles (page points), the places of
// its title, axis titles and legends (plot units), the legend widths, the
// legend box's drawing attributes and three switches. The application keeps
// one per plot type.
struct PlotFrameGeometry
{
    // The default layout of a plot type (1..29) on a screen whose available
    // area has that size.
    void defaultsForType(int plotType, const QSize &availableSize);

    bool operator==(const PlotFrameGeometry &o) const;
    bool operator!=(const PlotFrameGeometry &o) const { return !(*this == o); }

    // Two tagged records: the rectangles, then the rest.
    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag or version of either record or a
    // cut record and then leaves the geometry as it was.
    QDataStream &read(QDataStream &in);

    QRectF innerRect;
    QRectF pageRect;
    QRectF canvasRect;
    QPointF titlePosition;
    // With swapped axes the X and Y (X2 and Y2) slots are exchanged when a
    // layout is captured.
    QPointF xTitlePosition;
    QPointF x2TitlePosition;
    QPointF yTitlePosition;
    QPointF y2TitlePosition;
    QPointF legendPosition;         // top-left corner of the legend
    QPointF secondLegendPosition;   // top-right corner of the Y2 legend
    double legendWidth = 0;         // the legend's width plus 50
    double secondLegendWidth = 0;
    ObjectAttributes legendBoxAttributes;
    bool hideTitle = false;
    bool hideLegend = false;
    bool showValues = false;
};

// The layouts new plots take, one per plot type (entry type - 1): the
// application's table, which it lends to the libraries as
// AppRecord<PlotFrameDefaults>; Define Layout and the style file change it.
using PlotFrameDefaults = QVector<PlotFrameGeometry>;

QDataStream &operator<<(QDataStream &out, const PlotFrameGeometry &geometry);
QDataStream &operator>>(QDataStream &in, PlotFrameGeometry &geometry);
