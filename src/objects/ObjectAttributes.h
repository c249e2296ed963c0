#pragma once

#include <QtGlobal>

class QDataStream;

// The six drawing attributes of a drawing object, as small indices into the
// program's fill, colour, width and dash tables.
struct ObjectAttributes
{
    // The dash index that draws no line, for objects and plot variables.
    static constexpr int NoLine = 8;

    qint16 fillPattern = 0;   // 0: no fill
    qint16 penPattern = 1;    // 0: no outline
    qint16 foreColor = 7;     // palette index, black
    qint16 backColor = 0;     // palette index, white
    qint16 lineWidth = 0;     // line-width index
    qint16 lineStyle = 0;     // dash index; 0 solid, 8 no line

    // Attribute n (1 fill pattern ... 6 line style); 0xFFFF for any other n.
    int byIndex(int n) const;
    // Stores the value truncated to 16 bits; any other n does nothing.
    void setByIndex(int n, int value);

    bool operator==(const ObjectAttributes &o) const
    {
        return fillPattern == o.fillPattern && penPattern == o.penPattern && foreColor == o.foreColor
            && backColor == o.backColor && lineWidth == o.lineWidth && lineStyle == o.lineStyle;
    }
    bool operator!=(const ObjectAttributes &o) const { return !(*this == o); }
};

// The layout window's drawing attributes for new objects and its page
// background: fill 0, pen pattern 1, fore colour 1, back colour 0, line
// width 0, no line (8).
void initLayoutObjectAttributes(ObjectAttributes &attributes);

// The tagged record: tag, version 1, the six values in field order. The
// reader throws on another tag or version and then leaves the record as it was.
QDataStream &operator<<(QDataStream &out, const ObjectAttributes &a);
QDataStream &operator>>(QDataStream &in, ObjectAttributes &a);
