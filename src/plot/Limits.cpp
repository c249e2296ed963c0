#include "plot/Limits.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

Limits::~Limits() = default;

bool Limits::operator==(const Limits &o) const
{
    return x == o.x && y == o.y && x2 == o.x2 && y2 == o.y2;
}

QDataStream &Limits::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::Limits);
    x.write(out);
    y.write(out);
    x2.write(out);
    y2.write(out);
    return out;
}

QDataStream &Limits::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::Limits);
    Limits r;
    r.x.read(in);
    r.y.read(in);
    r.x2.read(in);
    r.y2.read(in);
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const Limits &limits)
{
    return limits.write(out);
}

QDataStream &operator>>(QDataStream &in, Limits &limits)
{
    return limits.read(in);
}
