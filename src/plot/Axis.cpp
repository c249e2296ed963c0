#include "plot/Axis.h"

#include "core/AppServices.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "core/TextSyntaxChars.h"
#include "data/ColumnStream.h"

#include <QDataStream>

Axis::~Axis() = default;

void Axis::resetToDefaults(int axisIndex)
{
    majorTics = ATics();
    minorTics = ATics();
    minorTics.insideTicks = false;
    minorTics.grid = ATics::NoGrid;

    limits = ALimits();
    limits.intervalCount = 1;

    breakInfo = ABreakInfo();
    breakInfo.postBreakMajorTickMode = ATics::AutomaticTicks;
    breakInfo.postBreakMinorTickMode = ATics::AutomaticTicks;
    breakInfo.gapWidth = 20;
    breakInfo.capLength = 10;
    breakInfo.postBreakMajorStep = 1.0;
    breakInfo.postBreakMajorCount = 1.0;
    breakInfo.postBreakMinorCount = 1.0;
    breakInfo.postBreakWorkingMinimum = 1.0;

    labelFormat = LabelFormat();
    const QChar currency = textSyntaxChars()->currency;
    labelFormat.prefix = currency.isNull() ? QString() : QString(currency);
    labelFormat.suffix = appText(43);

    position = AxisPosition();

    if (axisIndex == Y2Index || axisIndex == X2Index)
        majorTics.grid = ATics::NoGrid;
}

bool Axis::operator==(const Axis &o) const
{
    return majorTics == o.majorTics && minorTics == o.minorTics && limits == o.limits
        && breakInfo == o.breakInfo && labelFormat == o.labelFormat && position == o.position;
}

QDataStream &Axis::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::Axis);
    majorTics.write(out);
    minorTics.write(out);
    limits.write(out);
    breakInfo.write(out);
    labelFormat.write(out);

    const AxisPosition &p = position;
    writeRecordHeader(out, RecordTags::AxisPosition);
    out << p.positionMode;
    writeDouble(out, p.positionPercent);
    writeDouble(out, p.positionValue);
    out << p.offset << p.axisColor << p.majorTickColor << p.minorTickColor << p.majorGridColor
        << p.minorGridColor << p.linkTickColors << p.linkGridColors << p.scaleType << p.labelPlacement
        << p.everyNth << p.axisFlags << p.reverseDirection;
    return out;
}

QDataStream &Axis::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::Axis);
    Axis r;
    r.majorTics.read(in);
    r.minorTics.read(in);
    r.limits.read(in);
    r.breakInfo.read(in);
    r.labelFormat.read(in);

    AxisPosition &p = r.position;
    readRecordHeader(in, RecordTags::AxisPosition);
    in >> p.positionMode;
    p.positionPercent = readDouble(in);
    p.positionValue = readDouble(in);
    in >> p.offset >> p.axisColor >> p.majorTickColor >> p.minorTickColor >> p.majorGridColor
        >> p.minorGridColor >> p.linkTickColors >> p.linkGridColors >> p.scaleType >> p.labelPlacement
        >> p.everyNth >> p.axisFlags >> p.reverseDirection;
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const Axis &axis)
{
    return axis.write(out);
}

QDataStream &operator>>(QDataStream &in, Axis &axis)
{
    return axis.read(in);
}
