#pragma once

#include <QtGlobal>

class ALimits;
class ATics;
class LabelFormat;
class QDataStream;

// An axis of the plot documents of versions 7 to 11 (60 bytes; the second
// Y axis, which their reader also knows as LegacyY2AxisV7): two groups of
// seven int16 for the major and minor ticks (inside, outside and grid
// flags, tick mode, count, two further words), three int16 (the first the
// scale, the second the position flag, the third: limits fixed when not
// 0), two floats (minimum, maximum), nine int16 (the first two the
// position words; the third, fourth and fifth notation, digits and show
// trailing zeros).
struct LegacyAxisV7
{
    static constexpr int Bytes = 60;

    // Minimum and working minimum the first float, maximum likewise, step
    // 1, the anchor the minimum, the interval count the major count word;
    // fixed limits with the anchor chosen by hand when the third word is
    // not 0, else an automatic anchor.
    ALimits toLimits() const;
    // Group 0 (major) or 1 (minor): the three flags, tick mode and count,
    // step 1.
    ATics toTics(int group) const;
    LabelFormat toLabelFormat() const;

    qint16 ticks[2][7] = {};
    qint16 words[3] = {0, 0, 0};
    float limits[2] = {0, 0};
    qint16 trailing[9] = {};
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyAxisV7(QDataStream &in, LegacyAxisV7 &record);
