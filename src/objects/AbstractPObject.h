#pragma once

#include "objects/ObjectAttributes.h"

#include <QPointF>
#include <QRectF>
#include <QtGlobal>

class PObjectHost;
class QDataStream;
class QPainter;

// A drawing object on a plot or a layout page: its kind number and drawing
// attributes; subclasses add their geometry in plot units. Geometry passed
// to and from the virtual operations is in page points, except the
// rectangles of draw, drawSelectionFrame and drawHandles, which are device
// pixels.
class AbstractPObject
{
public:
    // Kind numbers of the factory.
    enum Kind : qint16 {
        Line = 1, Box = 2, RBox = 3, Oval = 4, Polygon = 5, Arc = 6, Bezier = 7, Table = 8,
        MacPict = 9, Group = 10, PlotData = 11, LegendBox = 12, Layout = 15, Image = 16,
        Picture = 17
    };
    // Modes of bounds(). KeepsAspect, of the pictures and layout items: the
    // bare rectangle cut to the content's width-to-height ratio.
    enum BoundsMode { Covered = 0, LineWidth = 1, Wide = 2, Handles = 3, Bare = 4, KeepsAspect = 5 };
    // Output modes of draw().
    enum OutputMode { Widget = 0, Copy = 1, Print = 2 };

    AbstractPObject(qint16 kind, const ObjectAttributes &attributes);
    AbstractPObject(const AbstractPObject &) = default;
    AbstractPObject &operator=(const AbstractPObject &) = default;
    virtual ~AbstractPObject();

    virtual AbstractPObject *clone() const = 0;
    // pageRect is the page in device pixels; selection marks only onScreen.
    virtual void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
                      const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
                      bool beingDrawn);
    // Dashed white outline and four 6-pixel corner squares in Difference
    // composition, so the mark inverts what lies under it.
    virtual void drawSelectionFrame(QPainter &painter, const QRectF &deviceRect) const;
    // The corner squares alone.
    virtual void drawHandles(QPainter &painter, const QRectF &deviceRect) const;
    // A 6-pixel white square centred on a device point (a vertex, anchor or
    // control point), in Difference composition; nothing for a point no
    // painter can take.
    static void drawVertexMark(QPainter &painter, const QPointF &devicePoint);
    virtual QRectF bounds(const PObjectHost &plot, int mode) const;
    virtual bool contains(const PObjectHost &plot, const QPointF &pagePoint) const;
    // The handle under the point, -1 for none.
    virtual int hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode) const;
    // Corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left first,
    // then the edge bands 4 top, 5 right, 6 bottom, 7 left; -1 for none.
    virtual int handleAt(const QRectF &pageRect, const PObjectHost &plot, const QPointF &pagePoint) const;
    // Whether p lies within the tolerance (compared with the squared
    // distance, plus 2) of the line through a and b.
    virtual bool isNearSegment(const QPointF &p, const QPointF &a, const QPointF &b,
                               double tolerance) const;
    // relative: by a page offset; else the reference point to a page point.
    virtual void moveTo(PObjectHost &plot, const QPointF &point, bool relative);
    virtual void setGeometry(PObjectHost &plot, const QRectF &pageRect);
    virtual QDataStream &write(QDataStream &out, int writeMode) const;
    virtual QDataStream &read(QDataStream &in);

    // The point moved onto the nearest horizontal, vertical or diagonal
    // through the anchor: slopes up to tan 22.5 degrees are horizontal, up
    // to tan 67.5 diagonal, steeper ones vertical.
    static QPointF constrainTo45(const QPointF &point, const QPointF &anchor);

    // Attribute n (1 fill pattern .. 6 line style); 0xFFFF for another n.
    int attribute(int n) const { return attributes.byIndex(n); }
    void setAttribute(int n, int value) { attributes.setByIndex(n, value); }

    qint16 kind;
    ObjectAttributes attributes;

protected:
    // The common end of every object record: int16 kind, attributes record.
    void writeKindAndAttributes(QDataStream &out) const;
    void readKindAndAttributes(QDataStream &in, qint16 &kindOut, ObjectAttributes &attributesOut) const;
    // The selection mark over bounds mode 0, for the widget only.
    void drawSelectionMark(QPainter &painter, const PObjectHost &plot, const QRectF &pageRect,
                           int selectionMode, bool onScreen) const;
};
