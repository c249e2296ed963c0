/*
 * Translates one whole axis between its live parts and a flat record, and streams that record.
 * Ticks and label format are handed to nested records, which convert and stream themselves, while
 * limits and position words are handled here. Applying a record rebuilds limits, ticks and label
 * format from scratch but edits the position in place. Both write functions share one body, which
 * can replace scale types an older form lacks.
 */
#include "files/LegacyAxisRecord.h"

#include "core/LegacyCodes.h"
#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/Axis.h"

#include <QDataStream>

LegacyAxisRecord LegacyAxisRecord::fromAxis(const Axis &axis)
{
    LegacyAxisRecord r;
    r.major = LegacyTicsRecord::fromTics(axis.majorTics);
    // The ticks' step is not taken from here on the way back: both tick groups are rebuilt with
    // the record's one major step.
    r.minor = LegacyTicsRecord::fromTics(axis.minorTics);
    const AxisPosition &p = axis.position;
    const ALimits &l = axis.limits;
    r.scaleType = p.scaleType;
    r.reverse = p.reverseDirection ? 1 : 0;
    r.limitFlags = l.flags;
    r.minimum = l.minimum;
    r.maximum = l.maximum;
    r.anchor = l.anchor;
    r.step = l.majorStep;
    r.labelPlacement = p.labelPlacement;
    r.everyNth = p.everyNth;
    r.labelFormat = LegacyLabelFormatRecord::fromLabelFormat(axis.labelFormat);
    r.anchorAutomatic = l.anchorAutomatic ? 1 : 0;
    // Only the low eight flag bits fit; higher ones are lost on saving.
    r.axisFlags = qint8(p.axisFlags);
    r.stepUnit = l.stepUnit;
    return r;
}

ALimits LegacyAxisRecord::toLimits() const
{
    ALimits l;
    // The record has no place for working limits, so after loading they start out equal to the
    // stored ones.
    l.minimum = l.workingMinimum = minimum;
    l.maximum = l.workingMaximum = maximum;
    l.majorStep = step;
    l.anchor = anchor;
    // The interval count has no field of its own either; it is derived from the major tick count,
    // with any fraction dropped.
    l.intervalCount = legacyTruncatedInt16(major.count);
    l.stepUnit = stepUnit;
    l.flags = limitFlags;
    l.anchorAutomatic = anchorAutomatic != 0;
    return l;
}

void LegacyAxisRecord::applyToPosition(AxisPosition &position) const
{
    position.scaleType = scaleType;
    position.labelPlacement = labelPlacement;
    position.everyNth = everyNth;
    // Going through quint8 stops sign extension: a stored byte of -128 becomes 128, not -128 with
    // all the high bits set.
    position.axisFlags = qint16(quint8(axisFlags));
    position.reverseDirection = reverse != 0;
}

void LegacyAxisRecord::applyTo(Axis &axis) const
{
    // A fresh object replaces the old limits, so nothing set there earlier survives, unlike the
    // position below.
    axis.limits = toLimits();
    axis.majorTics = toMajorTics();
    axis.minorTics = toMinorTics();
    axis.labelFormat = toLabelFormat();
    applyToPosition(axis.position);
}

QDataStream &readLegacyAxisRecord(QDataStream &in, LegacyAxisRecord &record)
{
    LegacyAxisRecord r;
    readLegacyTicsRecord(in, r.major);
    readLegacyTicsRecord(in, r.minor);
    in >> r.scaleType >> r.reverse >> r.limitFlags;
    r.minimum = readDouble(in);
    r.maximum = readDouble(in);
    r.anchor = readDouble(in);
    r.step = readDouble(in);
    in >> r.labelPlacement >> r.everyNth;
    readLegacyLabelFormatRecord(in, r.labelFormat);
    in >> r.anchorAutomatic >> r.axisFlags >> r.stepUnit >> r.reserved[0] >> r.reserved[1];
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyAxis(QDataStream &out, const LegacyAxisRecord &record, bool formFlag)
{
    writeLegacyTicsRecord(out, record.major);
    writeLegacyTicsRecord(out, record.minor);
    // With the flag set, a scale type of 2 or 3 goes out as 1, while 0 and 1 pass unchanged. The
    // record itself is not altered.
    const bool logOnly = formFlag && (record.scaleType == AxisPosition::NaturalLogScale
                                      || record.scaleType == AxisPosition::Log2Scale);
    // The cast keeps both arms of the choice 16 bits wide, so the field takes two bytes either
    // way.
    out << (logOnly ? qint16(AxisPosition::Log10Scale) : record.scaleType) << record.reverse << record.limitFlags;
    writeDouble(out, record.minimum);
    writeDouble(out, record.maximum);
    writeDouble(out, record.anchor);
    writeDouble(out, record.step);
    out << record.labelPlacement << record.everyNth;
    writeLegacyLabelFormatRecord(out, record.labelFormat);
    return out << record.anchorAutomatic << record.axisFlags << record.stepUnit << record.reserved[0]
               << record.reserved[1];
}

QDataStream &writeLegacyAxisRecord(QDataStream &out, const LegacyAxisRecord &record)
{
    return writeLegacyAxis(out, record, false);
}
