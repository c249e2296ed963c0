#pragma once

#include "core/MacPoint.h"

#include <QtGlobal>

class AxisOptions;
class AxisPosition;
class QDataStream;

// Where the four axes stand (88 bytes), in the order X, Y, X2, Y2, 22
// bytes each: int16 position mode, double percent of the frame, double
// value of the crossing axis, the computed offset as a MacPoint. The
// readers of versions 12 to 20 also know it as LegacyAxisPositions.
struct LegacyAxisPositionRecord
{
    static constexpr int Bytes = 88;
    static constexpr int AxisCount = 4;

    struct Group
    {
        qint16 mode = 0;
        double percent = 0;
        double value = 0;
        MacPoint offset;
    };

    static LegacyAxisPositionRecord fromAxisOptions(const AxisOptions &axes);
    // Group 0..3 (X, Y, X2, Y2) into the position part: mode, the two
    // values and the offset; its other fields stay.
    void toAxisPosition(int group, AxisPosition &position) const;
    void applyTo(AxisOptions &axes) const;

    Group groups[AxisCount];
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyAxisPositionRecord(QDataStream &in, LegacyAxisPositionRecord &record);
QDataStream &writeLegacyAxisPositionRecord(QDataStream &out, const LegacyAxisPositionRecord &record);
