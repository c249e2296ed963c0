/*
 * Reads a colour and checks it before Qt builds a QColor from it. In the formats from Qt 4.0 on,
 * the spec byte and five 16-bit words are read raw, tested by spec, then written to memory and
 * read again by Qt's own operator. Failures go to throwDamagedStream.
 */
#include "files/CheckedColor.h"

#include "core/StreamPrimitives.h"

#include <QDataStream>
#include <qfloat16.h>

#include <cstring>

namespace {

// Hues are stored in hundredths of a degree; this value means none (a
// grey).
constexpr quint16 NoHue = 0xFFFF;
// 359.99 degrees; 36000 would be a full turn and is refused.
constexpr quint16 HighestHue = 35999;

bool isFiniteHalf(quint16 bits)
{
    // Extended RGB words hold half-float bits, which can encode infinity or NaN.
    qfloat16 value;
    std::memcpy(&value, &bits, sizeof bits);
    return qIsFinite(value);
}

bool isSound(qint8 colorSpec, const quint16 v[5])
{
    switch (colorSpec) {
    case QColor::Invalid:
    case QColor::Rgb:
    case QColor::Cmyk:
        return true;
    case QColor::Hsv:
    case QColor::Hsl:
        return v[1] <= HighestHue || v[1] == NoHue;
    case QColor::ExtendedRgb:
        return isFiniteHalf(v[0]) && isFiniteHalf(v[1]) && isFiniteHalf(v[2]) && isFiniteHalf(v[3]);
    default:
        return false;
    }
}

} // namespace

QColor readCheckedColor(QDataStream &in)
{
    QColor color;
    // The older format has no spec byte to test.
    if (in.version() < QDataStream::Qt_4_0) {
        in >> color;
        if (in.status() != QDataStream::Ok)
            throwDamagedStream();
        return color;
    }
    qint8 colorSpec = 0;
    quint16 values[5] = {};
    in >> colorSpec;
    for (quint16 &v : values)
        in >> v;
    if (in.status() != QDataStream::Ok || !isSound(colorSpec, values))
        throwDamagedStream();
    // The checked bytes again, for Qt to take exactly as written.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(in.version());
        out << colorSpec;
        for (quint16 v : values)
            out << v;
    }
    QDataStream again(bytes);
    // Both memory streams need the input's version, so that the bytes are read in the format they
    // were written in.
    again.setVersion(in.version());
    again >> color;
    return color;
}
