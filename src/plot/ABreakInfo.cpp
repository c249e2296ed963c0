/*
 * Compares, writes and reads the record of an axis break. Writing puts out a tagged header, the
 * flag and the 16-bit fields, then the doubles; reading takes them in the same order into a
 * temporary. A new field therefore has to go into the comparison, the writing and the reading
 * alike, at the same place in the last two.
 */
#include "plot/ABreakInfo.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"

#include <QDataStream>

ABreakInfo::~ABreakInfo() = default;

bool ABreakInfo::operator==(const ABreakInfo &o) const
{
    // The doubles are compared exactly, without a tolerance, so a NaN in one of them makes an
    // object unequal even to itself.
    return breakOn == o.breakOn && postBreakIntervalChoice == o.postBreakIntervalChoice
        && postBreakScaleType == o.postBreakScaleType && gapStyle == o.gapStyle
        && postBreakMajorTickMode == o.postBreakMajorTickMode
        && postBreakMinorTickMode == o.postBreakMinorTickMode && postBreakStepUnit == o.postBreakStepUnit
        && omitFrom == o.omitFrom && omitTo == o.omitTo && breakPosition == o.breakPosition
        && gapWidth == o.gapWidth && capLength == o.capLength && postBreakMajorStep == o.postBreakMajorStep
        && postBreakMajorCount == o.postBreakMajorCount && postBreakMinorCount == o.postBreakMinorCount
        && postBreakWorkingMinimum == o.postBreakWorkingMinimum;
}

QDataStream &ABreakInfo::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::ABreakInfo);
    // The stream carries no field names, so this order is the format. Types count too: the bool
    // takes one byte and the six qint16 two each, 13 bytes before the doubles.
    out << breakOn << postBreakIntervalChoice << postBreakScaleType << gapStyle << postBreakMajorTickMode
        << postBreakMinorTickMode << postBreakStepUnit;
    for (double v : {omitFrom, omitTo, breakPosition, gapWidth, capLength, postBreakMajorStep,
                     postBreakMajorCount, postBreakMinorCount, postBreakWorkingMinimum})
        writeDouble(out, v);
    return out;
}

QDataStream &ABreakInfo::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ABreakInfo);
    ABreakInfo r;
    in >> r.breakOn >> r.postBreakIntervalChoice >> r.postBreakScaleType >> r.gapStyle
        >> r.postBreakMajorTickMode >> r.postBreakMinorTickMode >> r.postBreakStepUnit;
    // Pointers, where write() lists values, because the loop has to fill the fields of r.
    for (double *v : {&r.omitFrom, &r.omitTo, &r.breakPosition, &r.gapWidth, &r.capLength,
                      &r.postBreakMajorStep, &r.postBreakMajorCount, &r.postBreakMinorCount,
                      &r.postBreakWorkingMinimum})
        *v = readDouble(in);
    // Must stay ahead of the assignment: an exception up to here discards r and leaves the object
    // as it was.
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const ABreakInfo &info)
{
    return info.write(out);
}

QDataStream &operator>>(QDataStream &in, ABreakInfo &info)
{
    return info.read(in);
}
