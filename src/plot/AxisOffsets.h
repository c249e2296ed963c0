#pragma once

#include <QPointF>

// The computed offsets of the four axes, in the order X, Y, X2, Y2.
struct AxisOffsets
{
    QPointF x;
    QPointF y;
    QPointF x2;
    QPointF y2;
};
