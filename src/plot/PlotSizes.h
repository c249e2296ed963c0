#pragma once

#include <QMetaType>
#include <QSizeF>

// What the size read-out shows while a frame is dragged, in the current
// units (inches or centimetres): the offset (width for x, height for y),
// the axis size and the frame size.
struct PlotSizes
{
    QSizeF offset;
    QSizeF axis;
    QSizeF frame;
};

Q_DECLARE_METATYPE(PlotSizes)
