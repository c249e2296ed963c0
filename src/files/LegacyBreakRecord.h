#pragma once

#include <QtGlobal>

class ABreakInfo;
class AxisOptions;
class QDataStream;

// The breaks of the four axes (344 bytes), in the order X, Y, X2, Y2, 86
// bytes each: int16 break on (0/1), the six int16 and the nine doubles of
// the axis' ABreakInfo in its own order. The readers of versions 12 to 20
// also know it as LegacyAxisBreaks.
struct LegacyBreakRecord
{
    static constexpr int Bytes = 344;
    static constexpr int AxisCount = 4;

    struct Group
    {
        qint16 on = 0;
        qint16 words[6] = {0, 0, 0, 0, 0, 0};
        double values[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    };

    static LegacyBreakRecord fromAxisOptions(const AxisOptions &axes);
    // Group 0..3 (X, Y, X2, Y2); on = its first word not 0.
    ABreakInfo toBreakInfo(int group) const;
    // The four groups into the breaks of X, Y, X2 and Y2.
    void applyTo(AxisOptions &axes) const;

    Group groups[AxisCount];
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyBreakRecord(QDataStream &in, LegacyBreakRecord &record);
QDataStream &writeLegacyBreakRecord(QDataStream &out, const LegacyBreakRecord &record);
