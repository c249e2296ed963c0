/*
 * Computes a second axis's value from a primary one and compares, writes and reads the link's
 * settings. Both pairs of coefficients are stored whichever form is in use.
 */
#include "plot/ALink.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"

#include <QDataStream>

#include <cmath>

ALink::~ALink() = default;

double ALink::apply(double value, bool logarithmic) const
{
    // With A = 2 and B = 3, a value of 10 gives 32 in the linear form and 2000 in the power form.
    // The default coefficients return the value unchanged in both. A negative value with a
    // fractional powerB gives NaN.
    return logarithmic ? powerA * std::pow(value, powerB) : linearA + linearB * value;
}

bool ALink::operator==(const ALink &o) const
{
    return linkMode == o.linkMode && linearA == o.linearA && powerA == o.powerA && linearB == o.linearB
        && powerB == o.powerB;
}

QDataStream &ALink::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::ALink);
    out << linkMode;
    // The A of both forms comes first, then the B of both; read() follows this order.
    writeDouble(out, linearA);
    writeDouble(out, powerA);
    writeDouble(out, linearB);
    writeDouble(out, powerB);
    return out;
}

QDataStream &ALink::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ALink);
    ALink r;
    in >> r.linkMode;
    r.linearA = readDouble(in);
    r.powerA = readDouble(in);
    r.linearB = readDouble(in);
    r.powerB = readDouble(in);
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const ALink &link)
{
    return link.write(out);
}

QDataStream &operator>>(QDataStream &in, ALink &link)
{
    return link.read(in);
}
