#pragma once

#include "objects/RectPObject.h"

#include <QVector>

// A polygon or polyline: vertices in plot units inside the rectangle that
// encloses them. Moving and resizing carry the vertices with the rectangle.
class PolygonObject : public RectPObject
{
public:
    explicit PolygonObject(const ObjectAttributes &attributes = ObjectAttributes());

    AbstractPObject *clone() const override { return new PolygonObject(*this); }
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    QVector<QPointF> points;
    bool closed = false;
};
