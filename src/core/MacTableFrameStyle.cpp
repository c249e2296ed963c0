/*
 * Streams the frame as its three fields in order; reading goes through a local record that
 * replaces the caller's only when the stream is still good.
 */
#include "core/MacTableFrameStyle.h"

#include <QDataStream>

void readMacTableFrameStyle(QDataStream &in, MacTableFrameStyle &frame)
{
    MacTableFrameStyle r;
    in >> r.style >> r.color >> r.reserved;
    if (in.status() == QDataStream::Ok)
        frame = r;
}

void writeMacTableFrameStyle(QDataStream &out, const MacTableFrameStyle &frame)
{
    out << frame.style << frame.color << frame.reserved;
}
