/*
 * Reads the sixty-byte axis of the older documents and derives limits, ticks and label format from
 * it on request. The conversions only read the record, so they can be called in any order.
 */
#include "files/LegacyAxisV7.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyNumberFormatV7.h"
#include "files/LegacyTextFields.h"
#include "plot/ALimits.h"
#include "plot/ATics.h"
#include "plot/LabelFormat.h"

#include <QDataStream>

ALimits LegacyAxisV7::toLimits() const
{
    ALimits l;
    l.minimum = l.workingMinimum = double(limits[0]);
    l.maximum = l.workingMaximum = double(limits[1]);
    l.majorStep = 1;
    l.anchor = l.minimum;
    // The same word that toTics(0) returns as the major count.
    l.intervalCount = ticks[0][4];
    if (words[2] != 0) {
        l.setMinMaxFixed();
        l.anchorAutomatic = false;
    } else {
        l.anchorAutomatic = true;
    }
    return l;
}

ATics LegacyAxisV7::toTics(int group) const
{
    ATics t;
    // Out-of-range groups are clamped, not refused: -1 gives the major ticks and 5 the minor ones.
    const qint16 *w = ticks[qBound(0, group, 1)];
    t.insideTicks = w[0] != 0;
    t.outsideTicks = w[1] != 0;
    t.grid = w[2];
    t.tickMode = w[3];
    t.count = w[4];
    t.step = 1.0;
    return t;
}

LabelFormat LegacyAxisV7::toLabelFormat() const
{
    return LegacyNumberFormatV7{trailing[2], trailing[3], trailing[4]}.toLabelFormat();
}

QDataStream &readLegacyAxisV7(QDataStream &in, LegacyAxisV7 &record)
{
    LegacyAxisV7 r;
    // The sizes add up to 28 + 6 + 8 + 18 = 60 bytes.
    for (auto &group : r.ticks)
        readInt16s(in, group, 7);
    readInt16s(in, r.words, 3);
    readFloats(in, r.limits, 2);
    readInt16s(in, r.trailing, 9);
    checkLegacyStream(in);
    record = r;
    return in;
}
