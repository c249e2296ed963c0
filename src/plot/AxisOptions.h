#pragma once

#include "plot/ALink.h"
#include "plot/Axis.h"
#include "plot/AxisOffsets.h"
#include "plot/Limits.h"

class QDataStream;

// A plot's four axes, the links of the second axes to the primary ones,
// the tick lengths and the line thicknesses of axes, grids and ticks.
class AxisOptions
{
public:
    AxisOptions() = default;
    AxisOptions(const AxisOptions &) = default;
    AxisOptions &operator=(const AxisOptions &) = default;
    virtual ~AxisOptions();

    // Every axis and link to its reset state; the two swap flags stay.
    void resetToDefaults();
    // Limits of every axis back to automatic scaling.
    void resetLimitsToAuto();
    // Turns every break off; the other break values stay.
    void clearAxisBreaks();

    // The axis of an id (0 X, 1 Y, 2 Y2, 3 X2, Axis::Index); null for any
    // other.
    Axis *axisById(int axisId);
    const Axis *axisById(int axisId) const;

    Limits copyLimits() const;
    void setLimits(const Limits &limits);
    AxisOffsets axisOffsets() const;
    void setAxisOffsets(const AxisOffsets &offsets);

    bool operator==(const AxisOptions &o) const;
    bool operator!=(const AxisOptions &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag or version of any part or a cut
    // record and then leaves the object as it was.
    QDataStream &read(QDataStream &in);

    Axis xAxis;    // bottom
    Axis yAxis;    // left
    Axis x2Axis;
    Axis y2Axis;
    ALink xLink;   // X2 against X
    ALink yLink;   // Y2 against Y
    qint16 majorInsideTickLength = 6;   // points
    qint16 majorOutsideTickLength = 6;
    qint16 minorInsideTickLength = 3;
    qint16 minorOutsideTickLength = 3;
    qint16 axisThickness = 100;         // percent of the normal line width
    qint16 gridThickness = 100;
    qint16 tickThickness = 100;
    bool axesSwapped = false;           // X drawn vertically, Y horizontally
    // A copy of the swap flag, taken when the settings become the template
    // for new plots.
    bool secondSwapFlag = false;
};

QDataStream &operator<<(QDataStream &out, const AxisOptions &options);
QDataStream &operator>>(QDataStream &in, AxisOptions &options);
