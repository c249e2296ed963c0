/*
 * Copies a format's five 16-bit fields and streams them as one tagged record; write and read must
 * keep the same field order.
 */
#include "data/NumberFormat.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

NumberFormat::~NumberFormat() = default;

void NumberFormat::setFormat(const NumberFormat &other)
{
    notation = other.notation;
    dateFormat = other.dateFormat;
    timeFormat = other.timeFormat;
    digits = other.digits;
    flags = other.flags;
}

NumberFormat NumberFormat::formatCopy() const
{
    NumberFormat copy;
    copy.setFormat(*this);
    return copy;
}

void NumberFormat::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::NumberFormat);
    out << notation << dateFormat << timeFormat << digits << flags;
}

void NumberFormat::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::NumberFormat);
    // The values wait in this array until guard.check() has passed, so a record cut short throws
    // before the first member is changed.
    qint16 f[5] = {};
    for (qint16 &v : f)
        in >> v;
    // A record cut short would otherwise come back as zeros.
    guard.check();
    notation = f[0];
    dateFormat = f[1];
    timeFormat = f[2];
    digits = f[3];
    flags = f[4];
}
