#include "files/LegacyAxisRecord.h"

#include "core/LegacyCodes.h"
#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/Axis.h"

#include <QDataStream>

LegacyAxisRecord::LegacyAxisRecord() : prefix(TextBytes, '\0'), suffix(TextBytes, '\0') {}

LegacyAxisRecord LegacyAxisRecord::fromAxis(const Axis &axis)
{
    LegacyAxisRecord r;
    r.major = LegacyTicsRecord::fromTics(axis.majorTics);
    r.minor = LegacyTicsRecord::fromTics(axis.minorTics);
    const AxisPosition &p = axis.position;
    const ALimits &l = axis.limits;
    const LabelFormat &f = axis.labelFormat;
    r.scaleType = p.scaleType;
    r.reverse = p.reverseDirection ? 1 : 0;
    r.limitFlags = l.flags;
    r.minimum = l.minimum;
    r.maximum = l.maximum;
    r.anchor = l.anchor;
    r.step = l.majorStep;
    r.labelPlacement = p.labelPlacement;
    r.everyNth = p.everyNth;
    const qint16 words[6] = {f.notation, f.dateFormat, f.timeFormat, f.digits, f.optionsA, f.optionsB};
    std::copy(words, words + 6, r.format);
    r.prefix = legacyFieldText(f.prefix, TextBytes);
    r.suffix = legacyFieldText(f.suffix, TextBytes);
    r.anchorAutomatic = l.anchorAutomatic ? 1 : 0;
    r.axisFlags = qint8(p.axisFlags);
    r.stepUnit = l.stepUnit;
    return r;
}

ALimits LegacyAxisRecord::toLimits() const
{
    ALimits l;
    l.minimum = l.workingMinimum = minimum;
    l.maximum = l.workingMaximum = maximum;
    l.majorStep = step;
    l.anchor = anchor;
    l.intervalCount = legacyTruncatedInt16(major.count);
    l.stepUnit = stepUnit;
    l.flags = limitFlags;
    l.anchorAutomatic = anchorAutomatic != 0;
    return l;
}

LabelFormat LegacyAxisRecord::toLabelFormat() const
{
    LabelFormat f;
    f.notation = format[0];
    f.dateFormat = format[1];
    f.timeFormat = format[2];
    f.digits = format[3];
    f.optionsA = format[4];
    f.optionsB = format[5];
    f.prefix = decodeLegacyText(prefix);
    f.suffix = decodeLegacyText(suffix);
    return f;
}

void LegacyAxisRecord::applyToPosition(AxisPosition &position) const
{
    position.scaleType = scaleType;
    position.labelPlacement = labelPlacement;
    position.everyNth = everyNth;
    position.axisFlags = qint16(quint8(axisFlags));
    position.reverseDirection = reverse != 0;
}

void LegacyAxisRecord::applyTo(Axis &axis) const
{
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
    readInt16s(in, r.format, 6);
    r.prefix = readLegacyBytes(in, LegacyAxisRecord::TextBytes);
    r.suffix = readLegacyBytes(in, LegacyAxisRecord::TextBytes);
    r.prefix[LegacyAxisRecord::TextBytes - 1] = 0;
    r.suffix[LegacyAxisRecord::TextBytes - 1] = 0;
    in >> r.anchorAutomatic >> r.axisFlags >> r.stepUnit >> r.reserved[0] >> r.reserved[1];
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyAxis(QDataStream &out, const LegacyAxisRecord &record, bool formFlag)
{
    writeLegacyTicsRecord(out, record.major);
    writeLegacyTicsRecord(out, record.minor);
    const bool logOnly = formFlag && (record.scaleType == AxisPosition::NaturalLogScale
                                      || record.scaleType == AxisPosition::Log2Scale);
    out << (logOnly ? qint16(AxisPosition::Log10Scale) : record.scaleType) << record.reverse << record.limitFlags;
    writeDouble(out, record.minimum);
    writeDouble(out, record.maximum);
    writeDouble(out, record.anchor);
    writeDouble(out, record.step);
    out << record.labelPlacement << record.everyNth;
    writeInt16s(out, record.format, 6);
    writeLegacyField(out, record.prefix, LegacyAxisRecord::TextBytes);
    writeLegacyField(out, record.suffix, LegacyAxisRecord::TextBytes);
    return out << record.anchorAutomatic << record.axisFlags << record.stepUnit << record.reserved[0]
               << record.reserved[1];
}

QDataStream &writeLegacyAxisRecord(QDataStream &out, const LegacyAxisRecord &record)
{
    return writeLegacyAxis(out, record, false);
}
