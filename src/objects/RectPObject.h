#pragma once

#include "objects/AbstractPObject.h"

#include <QRectF>

class QPen;
struct RecordTag;

// A drawing object that keeps one rectangle in plot units (for polygons and
// curves the rectangle around their points), with the rectangle's bounds,
// hit tests, moves and resizes, and a plain outline as its drawing.
class RectPObject : public AbstractPObject
{
public:
    RectPObject(qint16 kind, const QRectF &plotRect, const ObjectAttributes &attributes);

    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    QRectF bounds(const PObjectHost &plot, int mode) const override;
    bool contains(const PObjectHost &plot, const QPointF &pagePoint) const override;
    int hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode) const override;
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;

    // The rectangle bounds of a plot-unit rectangle drawn with the attributes.
    static QRectF rectangleBounds(const PObjectHost &plot, const QRectF &plotRect,
                                  const ObjectAttributes &attributes, int mode);
    // The same of a rectangle already in page points (modes 0-3; any other
    // mode gives it unchanged); empty for an empty or damaged one.
    static QRectF pageRectangleBounds(const PObjectHost &plot, const QRectF &pageRect,
                                      const ObjectAttributes &attributes, int mode);
    // The rectangle cut to the ratio a (width / height): when a > 1 its
    // height becomes width / a, else its width height x a.
    static QRectF keepingAspect(const QRectF &r, double a);

    QRectF rect;

protected:
    // The outline pen of the attributes at a resolution; while the shape is
    // being drawn an invisible outline shows dotted. False: no outline.
    bool outlinePen(const PObjectHost &plot, double resolution, bool beingDrawn, QPen &pen) const;
    // The box family's fill, then its outline, of a device rectangle with
    // the object's attributes (the content of pictures and layout items lies
    // between the two).
    void fillDeviceRect(QPainter &painter, const PObjectHost &plot, const QRectF &deviceRect,
                        double resolution) const;
    void outlineDeviceRect(QPainter &painter, const PObjectHost &plot, const QRectF &deviceRect,
                           double resolution) const;
    // A record of the rectangle alone: tag, version, rect, kind, attributes.
    QDataStream &writeRectRecord(QDataStream &out, const RecordTag &tag) const;
    QDataStream &readRectRecord(QDataStream &in, const RecordTag &tag);
};
