/*
 * Compares label formats and moves them to and from a tagged record in a QDataStream. The stream
 * operators only forward to write and read, which must keep the same field order, since nothing in
 * the record names its fields.
 */
#include "plot/LabelFormat.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

LabelFormat::~LabelFormat() = default;

bool LabelFormat::operator==(const LabelFormat &o) const
{
    return notation == o.notation && dateFormat == o.dateFormat && timeFormat == o.timeFormat
        && digits == o.digits && optionsA == o.optionsA && optionsB == o.optionsB
        && prefix == o.prefix && suffix == o.suffix;
}

QDataStream &LabelFormat::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::LabelFormat);
    out << notation << dateFormat << timeFormat << digits << optionsA << optionsB;
    out << prefix << suffix;
    return out;
}

QDataStream &LabelFormat::read(QDataStream &in)
{
    // Read into a copy, so that a cut or bad record changes nothing.
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::LabelFormat);
    LabelFormat r;
    in >> r.notation >> r.dateFormat >> r.timeFormat >> r.digits >> r.optionsA >> r.optionsB;
    // The two strings are the last fields and go through ColumnStream::readString, not the plain
    // stream operator used for the words.
    r.prefix = ColumnStream::readString(in);
    r.suffix = ColumnStream::readString(in);
    // The check has to come before the assignment: after a failed read r may be only half filled.
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const LabelFormat &format)
{
    return format.write(out);
}

QDataStream &operator>>(QDataStream &in, LabelFormat &format)
{
    return format.read(in);
}
