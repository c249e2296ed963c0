/*
 * Compares, writes and reads the limits of an axis and sets the drawn limits back to the set ones.
 * A record is a tagged header, six doubles, three 16-bit numbers and a flag, in the same order
 * both ways.
 */
#include "plot/ALimits.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"

#include <QDataStream>

ALimits::~ALimits() = default;

void ALimits::restoreWorkingLimits()
{
    // Clears the two override bits and leaves the rest: with bits 5 and 6 for them, flags 99
    // becomes 3, so limits marked as fixed stay fixed. The cast is there because & works in int.
    flags = qint16(flags & ~(WorkingMinOverridden | WorkingMaxOverridden));
    workingMinimum = minimum;
    workingMaximum = maximum;
}

bool ALimits::operator==(const ALimits &o) const
{
    return minimum == o.minimum && maximum == o.maximum && workingMinimum == o.workingMinimum
        && workingMaximum == o.workingMaximum && majorStep == o.majorStep && anchor == o.anchor
        && intervalCount == o.intervalCount && stepUnit == o.stepUnit && flags == o.flags
        && anchorAutomatic == o.anchorAutomatic;
}

QDataStream &ALimits::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::ALimits);
    writeDouble(out, minimum);
    writeDouble(out, maximum);
    writeDouble(out, workingMinimum);
    writeDouble(out, workingMaximum);
    writeDouble(out, majorStep);
    writeDouble(out, anchor);
    // These follow the doubles, and read() relies on that order.
    out << intervalCount << stepUnit << flags << anchorAutomatic;
    return out;
}

QDataStream &ALimits::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ALimits);
    ALimits r;
    r.minimum = readDouble(in);
    r.maximum = readDouble(in);
    r.workingMinimum = readDouble(in);
    r.workingMaximum = readDouble(in);
    r.majorStep = readDouble(in);
    r.anchor = readDouble(in);
    in >> r.intervalCount >> r.stepUnit >> r.flags >> r.anchorAutomatic;
    // Checked before the assignment, so that a cut record cannot leave the limits half replaced.
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const ALimits &limits)
{
    return limits.write(out);
}

QDataStream &operator>>(QDataStream &in, ALimits &limits)
{
    return limits.read(in);
}
