#pragma once

#include "objects/AbstractPObject.h"
#include "objects/ZPTable.h"

// A table placed on a plot at a top-left point in plot units. Its drawn
// size comes from the table's bounds (page points) once laid out.
class TableObject : public AbstractPObject
{
public:
    explicit TableObject(const ObjectAttributes &attributes = ObjectAttributes());
    TableObject(const QPointF &plotTopLeft, const ZPTable &table, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new TableObject(*this); }
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    QRectF bounds(const PObjectHost &plot, int mode) const override;
    bool contains(const PObjectHost &plot, const QPointF &pagePoint) const override;
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    QPointF position;
    ZPTable table;
    // The resolution of the table's last layout, which its bounds are in.
    double layoutResolution = 72.0;
};
