/*
 * Maps 8-bit QColor channels to the high bytes of 16-bit ones and back, and streams them as red,
 * green, blue. The low bytes are lost on the way to QColor, so 0x12FF returns as 0x1200.
 */
#include "core/MacRGBColor.h"

#include <QDataStream>

MacRGBColor MacRGBColor::fromColor(const QColor &c)
{
    return MacRGBColor(quint16(c.red() << 8), quint16(c.green() << 8), quint16(c.blue() << 8));
}

QColor MacRGBColor::toColor() const
{
    return QColor(red >> 8, green >> 8, blue >> 8, 255);
}

quint32 MacRGBColor::toRgb() const
{
    return (quint32(red >> 8) << 16) | (quint32(green >> 8) << 8) | quint32(blue >> 8);
}

void MacRGBColor::read(QDataStream &in)
{
    in >> *this;
}

QDataStream &operator<<(QDataStream &out, const MacRGBColor &c)
{
    // The signed casts keep the bits: 0xFF00 goes out as -256, and the reader's quint16 cast
    // restores it.
    return out << qint16(c.red) << qint16(c.green) << qint16(c.blue);
}

QDataStream &operator>>(QDataStream &in, MacRGBColor &c)
{
    qint16 r = 0, g = 0, b = 0;
    in >> r >> g >> b;
    c = MacRGBColor(quint16(r), quint16(g), quint16(b));
    return in;
}
