/*
 * Reads the older ten-byte axis ranges, singly or as a set of three, and widens their values into
 * an axis' working limits.
 */
#include "files/LegacyAxisRange.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/ALimits.h"

#include <QDataStream>

void LegacyAxisRange::applyWorkingLimits(ALimits &limits) const
{
    limits.workingMinimum = double(minimum);
    limits.workingMaximum = double(maximum);
}

QDataStream &readLegacyAxisRange(QDataStream &in, LegacyAxisRange &range)
{
    LegacyAxisRange r;
    r.minimum = readFloat(in);
    r.maximum = readFloat(in);
    in >> r.word;
    checkLegacyStream(in);
    range = r;
    return in;
}

QDataStream &readLegacyLimitsV7(QDataStream &in, LegacyLimitsV7 &limits)
{
    LegacyLimitsV7 read;
    // Each range is checked as it is read, so a stream ending in the third throws before the
    // caller's set is touched.
    for (LegacyAxisRange &range : read)
        readLegacyAxisRange(in, range);
    limits = read;
    return in;
}
