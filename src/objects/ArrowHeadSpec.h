#pragma once

#include <QPointF>
#include <QtGlobal>

class QDataStream;
class QPainter;
class QPen;

// The three device points of one arrowhead: the two wing points either side
// of the line and the notch where the line ends under the head.
struct ArrowHeadPoints
{
    QPointF wing1;
    QPointF notch;
    QPointF wing2;
    // False when there is no head to draw: a width of 0, a line without
    // length, or points that are not finite.
    bool valid = false;
};

// The size and style of an arrowhead, in quarter points at 72 dots per inch.
// Style 0 draws no head; 1 filled barbed, 2 outlined barbed, 3 open V,
// 4 filled triangle, 5 circular; 6 to 10 are 1 to 5 at both ends.
struct ArrowHeadSpec
{
    enum Style : qint16 {
        NoHead = 0, FilledBarb = 1, OutlinedBarb = 2, OpenV = 3, FilledTriangle = 4, Circular = 5,
        BothFilledBarb = 6, BothOutlinedBarb = 7, BothOpenV = 8, BothFilledTriangle = 9, BothCircular = 10
    };
    // Styles of a plot's arrowhead table: entry i is style i.
    static constexpr int TableSize = 11;

    explicit ArrowHeadSpec(qint16 style = NoHead) { setStyleDefaults(style); }

    // The style with that style's default length, width and inset.
    void setStyleDefaults(qint16 newStyle);

    // The head at tip on the line from other to tip, for a pen of penWidth
    // device pixels at a resolution in dots per inch; the width grows by the
    // pen beyond one pixel and the length and inset scale with it.
    ArrowHeadPoints headPoints(const QPointF &tip, const QPointF &other, double penWidth,
                               double resolution) const;
    // Draws the head (at tip; at both ends for styles 6 to 10) with the
    // painter's pen and brush, polygons filled odd-even. An end hidden under
    // a head moves back to the head's notch so that the line drawn
    // afterwards stops there; the open V styles move nothing, nor does a
    // head that cannot be drawn.
    void draw(QPainter &painter, QPointF &tip, QPointF &other, const QPen &pen, double resolution) const;

    bool operator==(const ArrowHeadSpec &o) const
    {
        return length == o.length && width == o.width && inset == o.inset && style == o.style;
    }
    bool operator!=(const ArrowHeadSpec &o) const { return !(*this == o); }

    qint16 length = 40;  // tip to the base of the head
    qint16 width = 12;   // axis to each wing point
    qint16 inset = 32;   // tip to the notch where the line ends
    qint16 style = NoHead;
};

// The tagged record: tag, version 1, length, width, inset, style. The reader
// throws on another tag, version or a cut record and then leaves the record
// as it was.
QDataStream &operator<<(QDataStream &out, const ArrowHeadSpec &a);
QDataStream &operator>>(QDataStream &in, ArrowHeadSpec &a);
