#include "plot/ATics.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"

#include <QDataStream>

ATics::~ATics() = default;

bool ATics::operator==(const ATics &o) const
{
    return insideTicks == o.insideTicks && outsideTicks == o.outsideTicks && grid == o.grid
        && tickMode == o.tickMode && count == o.count && step == o.step;
}

QDataStream &ATics::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::ATics);
    out << insideTicks << outsideTicks << grid << tickMode << count;
    writeDouble(out, step);
    return out;
}

QDataStream &ATics::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ATics);
    ATics r;
    in >> r.insideTicks >> r.outsideTicks >> r.grid >> r.tickMode >> r.count;
    r.step = readDouble(in);
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const ATics &tics)
{
    return tics.write(out);
}

QDataStream &operator>>(QDataStream &in, ATics &tics)
{
    return tics.read(in);
}
