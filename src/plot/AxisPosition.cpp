#include "plot/AxisPosition.h"

AxisPosition::~AxisPosition() = default;

bool AxisPosition::operator==(const AxisPosition &o) const
{
    return positionMode == o.positionMode && positionPercent == o.positionPercent
        && positionValue == o.positionValue && offset == o.offset && axisColor == o.axisColor
        && majorTickColor == o.majorTickColor && minorTickColor == o.minorTickColor
        && majorGridColor == o.majorGridColor && minorGridColor == o.minorGridColor
        && linkTickColors == o.linkTickColors && linkGridColors == o.linkGridColors
        && scaleType == o.scaleType && labelPlacement == o.labelPlacement && everyNth == o.everyNth
        && axisFlags == o.axisFlags && reverseDirection == o.reverseDirection;
}
