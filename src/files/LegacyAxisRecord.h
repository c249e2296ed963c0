#pragma once

#include "files/LegacyLabelFormatRecord.h"
#include "files/LegacyTicsRecord.h"
#include "plot/ATics.h"
#include "plot/LabelFormat.h"

#include <QtGlobal>

class ALimits;
class Axis;
class AxisPosition;
class QDataStream;

// One axis of the plot documents of versions 12 to 20 (142 bytes; the
// documents keep the axes in the order X, Y, Y2, X2). The readers of those
// versions also know it as LegacyAxis. In stream order:
//   major and minor ticks    two LegacyTicsRecord
//   scale type               int16 (0 linear, 1 log10, 2 ln, 3 log2)
//   reverse                  int16 0/1, the position's reverse flag
//   limit flags              int16, ALimits flags
//   minimum, maximum         double, double
//   anchor                   double, ALimits' sixth value
//   step                     double, the major step
//   words 6 and 7            int16, int16: label placement, every Nth
//   label format             a LegacyLabelFormatRecord (52 bytes)
//   anchor automatic         int8 0/1, ALimits' bool
//   axis flags               int8, the position's flag word cut to a byte
//   step unit                int16, ALimits' second int16
//   reserved                 2 int16, 0
struct LegacyAxisRecord
{
    static constexpr int Bytes = 142;

    // Texts cut to 19 bytes; spare words 0.
    static LegacyAxisRecord fromAxis(const Axis &axis);

    // Minimum and working minimum the minimum, maximum likewise, the
    // interval count the major count truncated (into the int16 range).
    ALimits toLimits() const;
    ATics toMajorTics() const { return major.toTics(step); }
    ATics toMinorTics() const { return minor.toTics(step); }
    // The six words; prefix and suffix up to their first zero byte.
    LabelFormat toLabelFormat() const { return labelFormat.toLabelFormat(); }
    // Scale type, label placement, every Nth, the flag byte (unsigned) and
    // the reverse flag into the position part; the rest stays.
    void applyToPosition(AxisPosition &position) const;
    // All of the above into the axis; its break stays.
    void applyTo(Axis &axis) const;

    LegacyTicsRecord major;
    LegacyTicsRecord minor;
    qint16 scaleType = 0;
    qint16 reverse = 0;
    qint16 limitFlags = 0;
    double minimum = 0;
    double maximum = 0;
    double anchor = 0;
    double step = 0;
    qint16 labelPlacement = 0;
    qint16 everyNth = 0;
    LegacyLabelFormatRecord labelFormat;
    qint8 anchorAutomatic = 0;
    qint8 axisFlags = 0;
    qint16 stepUnit = 0;
    qint16 reserved[2] = {0, 0};
};

// The twentieth byte of each text field is read as 0. A short stream
// throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyAxisRecord(QDataStream &in, LegacyAxisRecord &record);
// The version-19 form: every scale type as it is.
QDataStream &writeLegacyAxisRecord(QDataStream &out, const LegacyAxisRecord &record);
// The version-17 form (formFlag set), which knows no ln or log2 scale:
// scale types 2 and 3 are written as 1 (log10). Without the flag the same
// as writeLegacyAxisRecord.
QDataStream &writeLegacyAxis(QDataStream &out, const LegacyAxisRecord &record, bool formFlag);
