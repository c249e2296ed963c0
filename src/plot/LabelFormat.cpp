#include "plot/LabelFormat.h"

#include "app/core/RecordTags.h"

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
    readRecordHeader(in, RecordTags::LabelFormat);
    in >> notation >> dateFormat >> timeFormat >> digits >> optionsA >> optionsB;
    in >> prefix >> suffix;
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
