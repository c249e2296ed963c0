#pragma once

#include "plot/ALimits.h"

class QDataStream;

// The limits of the four axes, in the order X, Y, X2, Y2.
class Limits
{
public:
    Limits() = default;
    Limits(const Limits &) = default;
    Limits &operator=(const Limits &) = default;
    virtual ~Limits();

    bool operator==(const Limits &o) const;
    bool operator!=(const Limits &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record and then
    // leaves the object as it was.
    QDataStream &read(QDataStream &in);

    ALimits x;
    ALimits y;
    ALimits x2;
    ALimits y2;
};

QDataStream &operator<<(QDataStream &out, const Limits &limits);
QDataStream &operator>>(QDataStream &in, Limits &limits);
