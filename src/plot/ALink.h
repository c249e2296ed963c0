#pragma once

#include <QtGlobal>

class QDataStream;

// How a second axis follows its primary axis. Modes above 0 draw the second
// axis; mode 3 computes its values from the primary axis through the link
// formula: second = A + B x primary on a linear scale, A x primary ^ B
// otherwise.
class ALink
{
public:
    enum Mode : qint16 { NoTicksNoLabels = 0, TicksNoLabels = 1, TicksAndLabels = 2, CustomTicksAndLabels = 3 };

    ALink() = default;
    ALink(const ALink &) = default;
    ALink &operator=(const ALink &) = default;
    virtual ~ALink();

    // The second axis's value of a primary value: the power form when the
    // primary axis is logarithmic, the linear form otherwise.
    double apply(double value, bool logarithmic) const;

    bool operator==(const ALink &o) const;
    bool operator!=(const ALink &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record and then
    // leaves the object as it was.
    QDataStream &read(QDataStream &in);

    qint16 linkMode = TicksNoLabels;
    double linearA = 0;
    double powerA = 1.0;
    double linearB = 1.0;
    double powerB = 1.0;
};

QDataStream &operator<<(QDataStream &out, const ALink &link);
QDataStream &operator>>(QDataStream &in, ALink &link);
