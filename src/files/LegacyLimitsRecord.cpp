/*
 * Moves the working limits of the four axes between Limits or AxisOptions and a 72-byte record.
 * The two tables below turn a group's index into a member or an axis, and so fix the order in the
 * stream. Loading can end in toLimits, which builds a new Limits, or in applyWorkingLimits, which
 * changes axes that already exist.
 */
#include "files/LegacyLimitsRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/AxisOptions.h"
#include "plot/Limits.h"

#include <QDataStream>

namespace {

// Y2 stands before X2 here, unlike in Limits, so groups must be matched through this table and not
// by member order. kAxisIds has to list the axes in the same order.
ALimits Limits::*const kLimits[LegacyLimitsRecord::AxisCount] = {&Limits::x, &Limits::y, &Limits::y2, &Limits::x2};
constexpr int kAxisIds[LegacyLimitsRecord::AxisCount] = {Axis::XIndex, Axis::YIndex, Axis::Y2Index, Axis::X2Index};

} // namespace

LegacyLimitsRecord LegacyLimitsRecord::fromLimits(const Limits &limits)
{
    LegacyLimitsRecord r;
    for (int i = 0; i < AxisCount; ++i) {
        const ALimits &l = limits.*kLimits[i];
        r.groups[i] = Group{l.workingMinimum, l.workingMaximum, l.flags};
    }
    return r;
}

void LegacyLimitsRecord::applyWorkingLimits(AxisOptions &axes) const
{
    for (int i = 0; i < AxisCount; ++i) {
        ALimits &l = axes.axisById(kAxisIds[i])->limits;
        // Only the working pair is set; the axis keeps its minimum, maximum and flags.
        l.workingMinimum = groups[i].workingMinimum;
        l.workingMaximum = groups[i].workingMaximum;
    }
}

Limits LegacyLimitsRecord::toLimits() const
{
    Limits limits;
    for (int i = 0; i < AxisCount; ++i) {
        ALimits &l = limits.*kLimits[i];
        // The record has a single pair per axis, so the working value also serves as the actual
        // limit.
        l.minimum = l.workingMinimum = groups[i].workingMinimum;
        l.maximum = l.workingMaximum = groups[i].workingMaximum;
        l.flags = groups[i].flags;
    }
    return limits;
}

QDataStream &readLegacyLimitsRecord(QDataStream &in, LegacyLimitsRecord &record)
{
    LegacyLimitsRecord r;
    for (LegacyLimitsRecord::Group &g : r.groups) {
        g.workingMinimum = readDouble(in);
        g.workingMaximum = readDouble(in);
        in >> g.flags;
    }
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyLimitsRecord(QDataStream &out, const LegacyLimitsRecord &record)
{
    for (const LegacyLimitsRecord::Group &g : record.groups) {
        writeDouble(out, g.workingMinimum);
        writeDouble(out, g.workingMaximum);
        out << g.flags;
    }
    return out;
}
