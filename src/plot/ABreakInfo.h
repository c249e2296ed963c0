#pragma once

#include <QtGlobal>

class QDataStream;

// An axis break: the axis is drawn in two parts around an omitted range.
// The post-break scale type, step unit and working minimum are written by
// the axis scaling.
class ABreakInfo
{
public:
    // Scales wanted after the break.
    enum IntervalChoice : qint16 { AutoScale, LinearScale, Log10Scale, NaturalLogScale, Log2Scale };
    enum GapStyle : qint16 { PlainGap, FlatGap, SlantGap, CurvedGap };

    ABreakInfo() = default;
    ABreakInfo(const ABreakInfo &) = default;
    ABreakInfo &operator=(const ABreakInfo &) = default;
    virtual ~ABreakInfo();

    bool hasLogPostBreakScale() const
    {
        return postBreakIntervalChoice >= Log10Scale && postBreakIntervalChoice <= Log2Scale;
    }

    bool operator==(const ABreakInfo &o) const;
    bool operator!=(const ABreakInfo &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record and then
    // leaves the object as it was.
    QDataStream &read(QDataStream &in);

    bool breakOn = false;
    qint16 postBreakIntervalChoice = AutoScale;
    qint16 postBreakScaleType = 0;       // AxisPosition::ScaleType of the part after the break
    qint16 gapStyle = PlainGap;
    qint16 postBreakMajorTickMode = 0;   // tick modes as in ATics
    qint16 postBreakMinorTickMode = 0;
    qint16 postBreakStepUnit = 0;        // as in ALimits
    double omitFrom = 0;                 // data units; the first part ends here
    double omitTo = 0;                   // the second part starts here
    double breakPosition = 0;            // percent of the axis length; 0 the middle
    double gapWidth = 0;                 // points
    double capLength = 0;                // points
    double postBreakMajorStep = 0;
    double postBreakMajorCount = 0;      // whole numbers of ticks
    double postBreakMinorCount = 0;
    double postBreakWorkingMinimum = 0;
};

QDataStream &operator<<(QDataStream &out, const ABreakInfo &info);
QDataStream &operator>>(QDataStream &in, ABreakInfo &info);
