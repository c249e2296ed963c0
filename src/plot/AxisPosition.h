#pragma once

#include <QPointF>
#include <QtGlobal>

// Scale types of an axis: 0 linear, 1 log10, 2 natural log, 3 log2.
inline bool isLinearScaleType(int scaleType) { return scaleType == 0; }
inline bool isLogScaleType(int scaleType) { return scaleType >= 1 && scaleType <= 3; }

// Where an axis is placed and how it is drawn. A part of Axis, whose record
// carries it; it has no record of its own.
class AxisPosition
{
public:
    enum PositionMode : qint16 { AtCrossingAxis = 0, PercentOfFrame = 1, AtValue = 2 };
    enum LabelPlacement : qint16 { EveryNthTick = 0, AutomaticLabels = 1, NoLabels = 2 };
    enum AxisFlag : qint16 { NoAxis = 0x1 };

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
    qint16 scaleType = 0;
    qint16 labelPlacement = AutomaticLabels;
    qint16 everyNth = 1;          // N of placement 0, at least 1
    qint16 axisFlags = 0;
    bool reverseDirection = false;
};
