#pragma once

#include <QtGlobal>

class QDataStream;

// The frame around a table: 1 none, 2 a 1-point line, 3 a 2-point line,
// 4 a 3-point line, 5 a shadowed ring, 6 a double line; colour as a
// palette index.
struct ZPTableFrameStyle
{
    virtual ~ZPTableFrameStyle() = default;

    qint32 style = 2;
    qint32 color = 7;

    bool operator==(const ZPTableFrameStyle &o) const { return style == o.style && color == o.color; }
    bool operator!=(const ZPTableFrameStyle &o) const { return !(*this == o); }
};

// The tagged record: style and colour. Errors as the cell style's.
QDataStream &operator<<(QDataStream &out, const ZPTableFrameStyle &frame);
QDataStream &operator>>(QDataStream &in, ZPTableFrameStyle &frame);
