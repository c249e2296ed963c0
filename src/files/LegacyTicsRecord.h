#pragma once

#include <QtGlobal>

class ATics;
class QDataStream;

// One tick level of a legacy axis record (20 bytes): int16 inside-ticks
// flag (0/1), int16 outside-ticks flag, int16 grid word, int16 tick mode
// (0 by count, 1 automatic, 2 by step), the count as a double, two spare
// int16 (0). The step is the axis record's.
struct LegacyTicsRecord
{
    static constexpr int Bytes = 20;

    static LegacyTicsRecord fromTics(const ATics &tics);
    // The count rounded (clamped into the int32 range first); the step is
    // the axis record's, the same for both levels.
    ATics toTics(double step) const;

    qint16 insideTicks = 0;
    qint16 outsideTicks = 0;
    qint16 grid = 0;
    qint16 tickMode = 0;
    double count = 0;
    qint16 spare[2] = {0, 0};
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyTicsRecord(QDataStream &in, LegacyTicsRecord &record);
QDataStream &writeLegacyTicsRecord(QDataStream &out, const LegacyTicsRecord &record);
