#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The sizes of a plot frame as the size readouts show them: the axes
// frame's origin on the page, the axes frame's size and the page's size.
struct FrameSizes
{
    QPointF origin;
    QSizeF axisSize;
    QSizeF frameSize;
};

// The top-left corner of a rectangle in points, in inches (centimetres when
// centimetres is set).
QPointF pageOffsetInUnits(const QRectF &rect, bool centimetres);
// Sizes in hundredths of an inch, in inches (centimetres when set).
FrameSizes geometrySizesInUnits(const FrameSizes &hundredths, bool centimetres);
// Sizes in points, in inches (centimetres when set).
FrameSizes pointSizesInUnits(const FrameSizes &points, bool centimetres);
