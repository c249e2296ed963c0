#pragma once

#include "objects/AbstractPObject.h"
#include "objects/ArrowHeadSpec.h"

#include <QLineF>

// A straight line in plot units with an arrowhead description; its end
// handles are 8 (start) and 9 (end).
class LineObject : public AbstractPObject
{
public:
    explicit LineObject(const ObjectAttributes &attributes = ObjectAttributes());
    LineObject(const ArrowHeadSpec &arrow, const QLineF &plotLine, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new LineObject(*this); }
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    QRectF bounds(const PObjectHost &plot, int mode) const override;
    bool contains(const PObjectHost &plot, const QPointF &pagePoint) const override;
    int hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode) const override;
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    // Maps both ends from the line's bare bounds into the new rectangle.
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    QLineF line;
    ArrowHeadSpec arrow;

private:
    QLineF pageLine(const PObjectHost &plot) const;
};
