#pragma once

#include <QtGlobal>

class QDataStream;

// One tick level of an axis: an Axis has a major and a minor one.
class ATics
{
public:
    // Grid words: 0 none, 1 grey, 2 solid.
    enum Grid : qint16 { NoGrid = 0, GreyGrid = 1, SolidGrid = 2 };
    // Tick modes.
    enum TickMode : qint16 { FixedCount = 0, AutomaticTicks = 1, FixedInterval = 2 };

    ATics() = default;
    ATics(const ATics &) = default;
    ATics &operator=(const ATics &) = default;
    virtual ~ATics();

    bool hasTicks() const { return insideTicks || outsideTicks; }
    bool hasGrid() const { return (grid & 3) != 0; }
    bool hasSolidGrid() const { return (grid & 2) != 0; }

    bool operator==(const ATics &o) const;
    bool operator!=(const ATics &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record and then
    // leaves the object as it was.
    QDataStream &read(QDataStream &in);

    bool insideTicks = true;
    bool outsideTicks = false;
    qint16 grid = GreyGrid;
    qint16 tickMode = AutomaticTicks;
    qint32 count = 6;    // ticks of the fixed-count mode, at least 1
    double step = 1.0;   // interval of the fixed-interval mode
};

QDataStream &operator<<(QDataStream &out, const ATics &tics);
QDataStream &operator>>(QDataStream &in, ATics &tics);
