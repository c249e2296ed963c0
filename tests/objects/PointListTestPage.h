#pragma once

#include "ShapeTestHost.h"

#include "objects/AbstractPObject.h"
#include "support/ImagePixels.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>

#include <cmath>

// What the polygon and curve tests share: the host's page of 200 x 150
// points over 6000 x 6000 plot units, the mouse tools' closing square, the
// record bytes and the drawn page of an object.
namespace PointListTestPage {

inline QPointF plot(double x, double y)
{
    return ShapeTestHost().mapPageToPlotPoint(QPointF(x, y));
}

inline QPointF plot(const QPointF &page)
{
    return plot(page.x(), page.y());
}

// The closing square the plot computes: 10 x 10 page points in plot units.
inline QRectF closingSquare()
{
    return ShapeTestHost().mapPageToPlotRect(QRectF(0, 0, 10, 10));
}

inline QByteArray recordOf(const AbstractPObject &o)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    o.write(out, 0);
    return bytes;
}

// The object drawn on screen in a selection mode, on white.
inline QImage drawn(AbstractPObject &o, ShapeTestHost &host, int selectionMode = 0)
{
    QImage image = whiteImage(host.devicePage().size().toSize());
    QPainter painter(&image);
    o.draw(painter, host, host.dpi, 1, host.devicePage(), selectionMode, true, AbstractPObject::Widget, false);
    return image;
}

// The pixels of a vertex mark's square about a device point.
inline QRect squareAt(const QPointF &p, int half)
{
    return QRect(int(std::lround(p.x())) - half, int(std::lround(p.y())) - half, 2 * half, 2 * half);
}

} // namespace PointListTestPage
