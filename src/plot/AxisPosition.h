#pragma once

#include <QPointF>
#include <QtGlobal>

// Where an axis is placed and how it is drawn. A part of Axis, whose record
// carries it; it has no record of its own.
class AxisPosition
{
public:
    enum PositionMode : qint16 { AtCrossingAxis = 0, PercentOfFrame = 1, AtValue = 2 };
    enum LabelPlacement : qint16 { EveryNthTick = 0, AutomaticLabels = 1, NoLabels = 2 };
    enum AxisFlag : qint16 { NoAxis = 0x1 };
    // Scale types, stored in the record (and as the scale of the part after
    // an axis break).
    enum ScaleType : qint16 { LinearScale = 0, Log10Scale = 1, NaturalLogScale = 2, Log2Scale = 3 };

    AxisPosition() = default;
    AxisPosition(const AxisPosition &) = default;
    AxisPosition &operator=(const AxisPosition &) = default;
    virtual ~AxisPosition();

    void resetPlacement() { positionMode = AtCrossingAxis; }

    bool operator==(const AxisPosition &o) const;
    bool operator!=(const AxisPosition &o) const { return !(*this == o); }

    qint16 positionMode = AtCrossingAxis;
    double positionPercent = 0;   // mode 1
    double positionValue = 0;     // mode 2, a value of the crossing axis
    QPointF offset;               // computed by the frame geometry; zero on Polar plots
    qint16 axisColor = 1;
    qint16 majorTickColor = 1;
    qint16 minorTickColor = 1;
    qint16 majorGridColor = 1;
    qint16 minorGridColor = 1;
    bool linkTickColors = true;   // a new major tick colour goes to the minor ticks too
    bool linkGridColors = true;
    qint16 scaleType = LinearScale;
    qint16 labelPlacement = AutomaticLabels;
    qint16 everyNth = 1;          // N of placement 0, at least 1
    qint16 axisFlags = 0;
    bool reverseDirection = false;
};

inline bool isLinearScaleType(int scaleType) { return scaleType == AxisPosition::LinearScale; }
inline bool isLogScaleType(int scaleType)
{
    return scaleType >= AxisPosition::Log10Scale && scaleType <= AxisPosition::Log2Scale;
}
