#include "plot/AxisOptions.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

AxisOptions::~AxisOptions() = default;

void AxisOptions::resetToDefaults()
{
    xAxis.resetToDefaults(Axis::XIndex);
    yAxis.resetToDefaults(Axis::YIndex);
    x2Axis.resetToDefaults(Axis::X2Index);
    y2Axis.resetToDefaults(Axis::Y2Index);
    xLink = ALink();
    yLink = ALink();
    majorInsideTickLength = 6;
    majorOutsideTickLength = 6;
    minorInsideTickLength = 3;
    minorOutsideTickLength = 3;
    axisThickness = 100;
    gridThickness = 100;
    tickThickness = 100;
}

void AxisOptions::resetLimitsToAuto()
{
    for (Axis *axis : {&xAxis, &yAxis, &x2Axis, &y2Axis}) {
        axis->limits.setMinMaxAuto();
        axis->limits.restoreWorkingLimits();
        axis->limits.anchorAutomatic = true;
        axis->limits.stepUnit = ALimits::Seconds;
        axis->majorTics.tickMode = ATics::AutomaticTicks;
        axis->minorTics.tickMode = ATics::AutomaticTicks;
        axis->position.labelPlacement = AxisPosition::AutomaticLabels;
    }
}

void AxisOptions::clearAxisBreaks()
{
    for (Axis *axis : {&xAxis, &yAxis, &x2Axis, &y2Axis})
        axis->breakInfo.breakOn = false;
}


Axis *AxisOptions::axisById(int axisId)
{
    return const_cast<Axis *>(static_cast<const AxisOptions &>(*this).axisById(axisId));
}

const Axis *AxisOptions::axisById(int axisId) const
{
    switch (axisId) {
    case Axis::XIndex:
        return &xAxis;
    case Axis::YIndex:
        return &yAxis;
    case Axis::Y2Index:
        return &y2Axis;
    case Axis::X2Index:
        return &x2Axis;
    default:
        return nullptr;
    }
}

Limits AxisOptions::copyLimits() const
{
    Limits l;
    l.x = xAxis.limits;
    l.y = yAxis.limits;
    l.x2 = x2Axis.limits;
    l.y2 = y2Axis.limits;
    return l;
}

void AxisOptions::setLimits(const Limits &limits)
{
    xAxis.limits = limits.x;
    yAxis.limits = limits.y;
    x2Axis.limits = limits.x2;
    y2Axis.limits = limits.y2;
}

AxisOffsets AxisOptions::axisOffsets() const
{
    return {xAxis.position.offset, yAxis.position.offset, x2Axis.position.offset, y2Axis.position.offset};
}

void AxisOptions::setAxisOffsets(const AxisOffsets &offsets)
{
    xAxis.position.offset = offsets.x;
    yAxis.position.offset = offsets.y;
    x2Axis.position.offset = offsets.x2;
    y2Axis.position.offset = offsets.y2;
}

bool AxisOptions::operator==(const AxisOptions &o) const
{
    return xAxis == o.xAxis && yAxis == o.yAxis && x2Axis == o.x2Axis && y2Axis == o.y2Axis
        && xLink == o.xLink && yLink == o.yLink && majorInsideTickLength == o.majorInsideTickLength
        && majorOutsideTickLength == o.majorOutsideTickLength
        && minorInsideTickLength == o.minorInsideTickLength
        && minorOutsideTickLength == o.minorOutsideTickLength && axisThickness == o.axisThickness
        && gridThickness == o.gridThickness && tickThickness == o.tickThickness
        && axesSwapped == o.axesSwapped && secondSwapFlag == o.secondSwapFlag;
}

QDataStream &AxisOptions::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::AxisOptions);
    xAxis.write(out);
    yAxis.write(out);
    x2Axis.write(out);
    y2Axis.write(out);
    xLink.write(out);
    yLink.write(out);
    out << majorInsideTickLength << majorOutsideTickLength << minorInsideTickLength
        << minorOutsideTickLength << axisThickness << gridThickness << tickThickness << axesSwapped
        << secondSwapFlag;
    return out;
}

QDataStream &AxisOptions::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::AxisOptions);
    AxisOptions r;
    r.xAxis.read(in);
    r.yAxis.read(in);
    r.x2Axis.read(in);
    r.y2Axis.read(in);
    r.xLink.read(in);
    r.yLink.read(in);
    in >> r.majorInsideTickLength >> r.majorOutsideTickLength >> r.minorInsideTickLength
        >> r.minorOutsideTickLength >> r.axisThickness >> r.gridThickness >> r.tickThickness
        >> r.axesSwapped >> r.secondSwapFlag;
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const AxisOptions &options)
{
    return options.write(out);
}

QDataStream &operator>>(QDataStream &in, AxisOptions &options)
{
    return options.read(in);
}
