#pragma once

#include <QtGlobal>

class AxisOptions;
class Limits;
class QDataStream;

// The working limits of the four axes (72 bytes), in the order X, Y, Y2,
// X2, 18 bytes each: double working minimum, double working maximum, int16
// limit flags. The plot documents hold it twice, both from the axes'
// current limits (AxisOptions::copyLimits). The readers of versions 12 to
// 20 also know it as LegacyLimits.
struct LegacyLimitsRecord
{
    static constexpr int Bytes = 72;
    static constexpr int AxisCount = 4;

    struct Group
    {
        double workingMinimum = 0;
        double workingMaximum = 0;
        qint16 flags = 0;
    };

    // limits is in its own order X, Y, X2, Y2.
    static LegacyLimitsRecord fromLimits(const Limits &limits);
    // The pairs as the working limits of the four axes; the flags are the
    // caller's to use.
    void applyWorkingLimits(AxisOptions &axes) const;
    // Each pair as minimum and working minimum, maximum and working
    // maximum, the flags as the flag word; the rest default.
    Limits toLimits() const;

    Group groups[AxisCount];
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyLimitsRecord(QDataStream &in, LegacyLimitsRecord &record);
QDataStream &writeLegacyLimitsRecord(QDataStream &out, const LegacyLimitsRecord &record);
