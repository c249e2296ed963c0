/*
 * Converts one tick level between its stored record and ATics, and streams the record. The step
 * has no place in these bytes, so fromTics drops it and toTics needs it from the caller.
 */
#include "files/LegacyTicsRecord.h"

#include "core/LegacyCodes.h"
#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/ATics.h"

#include <QDataStream>

#include <limits>

LegacyTicsRecord LegacyTicsRecord::fromTics(const ATics &tics)
{
    LegacyTicsRecord r;
    r.insideTicks = tics.insideTicks ? 1 : 0;
    r.outsideTicks = tics.outsideTicks ? 1 : 0;
    r.grid = tics.grid;
    r.tickMode = tics.tickMode;
    r.count = double(tics.count);
    return r;
}

ATics LegacyTicsRecord::toTics(double step) const
{
    ATics tics;
    // Any nonzero word counts as set; fromTics writes such a flag back as 1.
    tics.insideTicks = insideTicks != 0;
    tics.outsideTicks = outsideTicks != 0;
    tics.grid = grid;
    tics.tickMode = tickMode;
    // A stored count of 3e9 becomes 2147483647 instead of overflowing the int.
    tics.count = legacyRoundedInt(count, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    tics.step = step;
    return tics;
}

QDataStream &readLegacyTicsRecord(QDataStream &in, LegacyTicsRecord &record)
{
    LegacyTicsRecord r;
    in >> r.insideTicks >> r.outsideTicks >> r.grid >> r.tickMode;
    r.count = readDouble(in);
    in >> r.spare[0] >> r.spare[1];
    checkLegacyStream(in);
    // Reached only when the whole record has arrived.
    record = r;
    return in;
}

QDataStream &writeLegacyTicsRecord(QDataStream &out, const LegacyTicsRecord &record)
{
    out << record.insideTicks << record.outsideTicks << record.grid << record.tickMode;
    writeDouble(out, record.count);
    // Spare words go out as held: 0 after fromTics, the stored values after a read.
    return out << record.spare[0] << record.spare[1];
}
