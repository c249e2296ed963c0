/*
 * Moves the placement of the four axes between the live axis options and a fixed block of four
 * groups. Saving copies the options into a record and then streams it; loading runs the other way,
 * and applying the record changes the axes in place. Both directions go through one table of axis
 * ids, so group numbers mean the same axis throughout.
 */
#include "files/LegacyAxisPositionRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/AxisOptions.h"

#include <QDataStream>

namespace {

// The index is the group number on the stream, so reordering this table would hand one axis the
// placement of another.
constexpr int kAxisIds[LegacyAxisPositionRecord::AxisCount] = {Axis::XIndex, Axis::YIndex, Axis::X2Index,
                                                                Axis::Y2Index};

} // namespace

LegacyAxisPositionRecord LegacyAxisPositionRecord::fromAxisOptions(const AxisOptions &axes)
{
    LegacyAxisPositionRecord r;
    for (int i = 0; i < AxisCount; ++i) {
        const AxisPosition &p = axes.axisById(kAxisIds[i])->position;
        Group &g = r.groups[i];
        g.mode = p.positionMode;
        g.percent = p.positionPercent;
        g.value = p.positionValue;
        g.offset = MacPoint::fromPointF(p.offset);
    }
    return r;
}

void LegacyAxisPositionRecord::toAxisPosition(int group, AxisPosition &p) const
{
    // An unknown group leaves the caller's position as it was.
    if (group < 0 || group >= AxisCount)
        return;
    const Group &g = groups[group];
    p.positionMode = g.mode;
    p.positionPercent = g.percent;
    p.positionValue = g.value;
    p.offset = g.offset.toPointF();
}

void LegacyAxisPositionRecord::applyTo(AxisOptions &axes) const
{
    for (int i = 0; i < AxisCount; ++i)
        toAxisPosition(i, axes.axisById(kAxisIds[i])->position);
}

QDataStream &readLegacyAxisPositionRecord(QDataStream &in, LegacyAxisPositionRecord &record)
{
    LegacyAxisPositionRecord r;
    for (LegacyAxisPositionRecord::Group &g : r.groups) {
        in >> g.mode;
        g.percent = readDouble(in);
        g.value = readDouble(in);
        in >> g.offset;
    }
    // QDataStream keeps its error status, so one check after the loop covers all four groups.
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyAxisPositionRecord(QDataStream &out, const LegacyAxisPositionRecord &record)
{
    for (const LegacyAxisPositionRecord::Group &g : record.groups) {
        out << g.mode;
        writeDouble(out, g.percent);
        writeDouble(out, g.value);
        out << g.offset;
    }
    return out;
}
