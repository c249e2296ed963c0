#pragma once

#include <QtGlobal>

class QDataStream;

// The range of one axis: the limits the user or the scaling set, the
// working limits actually drawn, the major step and the tick anchor.
class ALimits
{
public:
    // Bits of the flag word.
    enum Flag : qint16 {
        MinFixed = 0x1,                // minimum fixed by the user
        MaxFixed = 0x2,                // maximum fixed by the user
        WorkingMinOverridden = 0x20,
        WorkingMaxOverridden = 0x40
    };
    // Step units of date and time axes (0 also for plain numbers).
    enum StepUnit : qint16 { Seconds, Minutes, Hours, Days, Weeks, Months, Years };

    ALimits() = default;
    ALimits(const ALimits &) = default;
    ALimits &operator=(const ALimits &) = default;
    virtual ~ALimits();

    bool isMinFixed() const { return flags & MinFixed; }
    bool isMaxFixed() const { return flags & MaxFixed; }
    bool isMinMaxFixed() const { return (flags & (MinFixed | MaxFixed)) == (MinFixed | MaxFixed); }
    bool isAuto() const
    {
        return !(flags & (MinFixed | MaxFixed | WorkingMinOverridden | WorkingMaxOverridden));
    }
    bool isWorkingMinOverridden() const { return flags & WorkingMinOverridden; }

    void setMinFixed() { flags = qint16(flags | MinFixed); }
    void setMaxFixed() { flags = qint16(flags | MaxFixed); }
    void setMinMaxFixed() { flags = qint16(flags | MinFixed | MaxFixed); }
    void setMinAuto() { flags = qint16(flags & ~MinFixed); }
    void setMaxAuto() { flags = qint16(flags & ~MaxFixed); }
    void setMinMaxAuto() { flags = qint16(flags & ~(MinFixed | MaxFixed)); }
    void clearFlags() { flags = 0; }
    // Drops the overrides and draws the limits themselves again.
    void restoreWorkingLimits();

    bool operator==(const ALimits &o) const;
    bool operator!=(const ALimits &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record and then
    // leaves the object as it was.
    QDataStream &read(QDataStream &in);

    double minimum = 0;
    double maximum = 1.0;
    double workingMinimum = 0;
    double workingMaximum = 1.0;
    double majorStep = 1.0;
    double anchor = 0;             // value through which the major ticks are laid
    qint16 intervalCount = 10;     // major intervals between the working limits
    qint16 stepUnit = Seconds;
    qint16 flags = 0;
    bool anchorAutomatic = true;   // the scaling chooses the anchor
};

QDataStream &operator<<(QDataStream &out, const ALimits &limits);
QDataStream &operator>>(QDataStream &in, ALimits &limits);
