#pragma once

#include "objects/RectPObject.h"

#include <QVector>

// A Bezier curve: anchor points with an incoming and an outgoing control
// point each, in plot units, inside the rectangle that encloses them.
class BezierObject : public RectPObject
{
public:
    explicit BezierObject(const ObjectAttributes &attributes = ObjectAttributes());

    AbstractPObject *clone() const override { return new BezierObject(*this); }
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    QVector<QPointF> anchors;
    QVector<QPointF> incoming;
    QVector<QPointF> outgoing;
};
