#pragma once

#include <QColor>

class QDataStream;

// A colour of the legacy records: 16 bits per channel, of which the system
// uses the high byte.
struct MacRGBColor
{
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;

    MacRGBColor() = default;
    MacRGBColor(quint16 r, quint16 g, quint16 b) : red(r), green(g), blue(b) {}

    static MacRGBColor fromColor(const QColor &c);
    QColor toColor() const;
    // 0x00RRGGBB of the high bytes.
    quint32 toRgb() const;
    void read(QDataStream &in);

    bool operator==(const MacRGBColor &o) const { return red == o.red && green == o.green && blue == o.blue; }
    bool operator!=(const MacRGBColor &o) const { return !(*this == o); }
};

QDataStream &operator<<(QDataStream &out, const MacRGBColor &c);
QDataStream &operator>>(QDataStream &in, MacRGBColor &c);
