#pragma once

#include "plot/ABreakInfo.h"
#include "plot/ALimits.h"
#include "plot/ATics.h"
#include "plot/AxisPosition.h"
#include "plot/LabelFormat.h"

class QDataStream;

// Everything the user sets for one axis.
class Axis
{
public:
    // Axis indices of resetToDefaults.
    enum Index { XIndex = 0, YIndex = 1, Y2Index = 2, X2Index = 3 };

    Axis() = default;
    Axis(const Axis &) = default;
    Axis &operator=(const Axis &) = default;
    virtual ~Axis();

    // The reset state of the axis of that index; the second axes (2 and 3)
    // get no major grid.
    void resetToDefaults(int axisIndex);

    bool isNoAxis() const { return position.axisFlags & AxisPosition::NoAxis; }
    void setNoAxis() { position.axisFlags = qint16(position.axisFlags | AxisPosition::NoAxis); }
    void clearNoAxis() { position.axisFlags = qint16(position.axisFlags & ~AxisPosition::NoAxis); }
    void clearFlags() { position.axisFlags = 0; }
    bool isLinear() const { return isLinearScaleType(position.scaleType); }
    bool isLogarithmic() const { return isLogScaleType(position.scaleType); }

    bool operator==(const Axis &o) const;
    bool operator!=(const Axis &o) const { return !(*this == o); }

    // The five part records, then the position part under its own tag.
    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag or version (the position part's
    // too) or a cut record and then leaves the object as it was.
    QDataStream &read(QDataStream &in);

    ATics majorTics;
    ATics minorTics;
    ALimits limits;
    ABreakInfo breakInfo;
    LabelFormat labelFormat;
    AxisPosition position;
};

QDataStream &operator<<(QDataStream &out, const Axis &axis);
QDataStream &operator>>(QDataStream &in, Axis &axis);
