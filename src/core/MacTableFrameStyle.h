#pragma once

#include <QtGlobal>

class QDataStream;

// The frame of a legacy table (8 bytes): int16 line style, int16 colour,
// int32 reserved. Older style documents carry one that nothing uses.
struct MacTableFrameStyle
{
    static constexpr int Bytes = 8;

    qint16 style = 2;
    qint16 color = 7;
    qint32 reserved = 0;

    bool operator==(const MacTableFrameStyle &o) const
    {
        return style == o.style && color == o.color && reserved == o.reserved;
    }
    bool operator!=(const MacTableFrameStyle &o) const { return !(*this == o); }
};

// A short stream leaves the stream's status failed and the record as it
// was.
void readMacTableFrameStyle(QDataStream &in, MacTableFrameStyle &frame);
void writeMacTableFrameStyle(QDataStream &out, const MacTableFrameStyle &frame);
