#pragma once

#include <QtGlobal>

class QDataStream;

// The size and style of an arrowhead, in quarter points at 72 dots per inch.
// Style 0 draws no head; 1 filled barbed, 2 outlined barbed, 3 open V,
// 4 filled triangle, 5 circular; 6 to 10 are 1 to 5 at both ends.
struct ArrowHeadSpec
{
    explicit ArrowHeadSpec(qint16 style = 0) { setStyleDefaults(style); }

    // The style with that style's default length, width and inset.
    void setStyleDefaults(qint16 newStyle);

    bool operator==(const ArrowHeadSpec &o) const
    {
        return length == o.length && width == o.width && inset == o.inset && style == o.style;
    }
    bool operator!=(const ArrowHeadSpec &o) const { return !(*this == o); }

    qint16 length = 40;  // tip to the base of the head
    qint16 width = 12;   // axis to each wing point
    qint16 inset = 32;   // tip to the notch where the line ends
    qint16 style = 0;
};

// The tagged record: tag, version 1, length, width, inset, style. The reader
// throws on another tag, version or a cut record and then leaves the record
// as it was.
QDataStream &operator<<(QDataStream &out, const ArrowHeadSpec &a);
QDataStream &operator>>(QDataStream &in, ArrowHeadSpec &a);
