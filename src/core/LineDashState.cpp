#include "core/LineDashState.h"

#include "core/DashPatterns.h"

#include <cmath>

namespace {
constexpr double kTiny = 1e-12;
}

void LineDashState::setUnitForScale(double scale)
{
    if (std::fabs(scale) <= kTiny)
        scale = 1;
    setUnit(resolution / 72.0 / scale);
}

void LineDashState::setUnit(double value)
{
    unit = std::fabs(value) <= kTiny ? 1.0 : value;
}

void LineDashState::restart(int style, double dpi)
{
    lineStyle = style;
    phase = 0;
    resolution = dpi;
    unit = 1;
    dashLengths.clear();
    dashPen = QPen();
}

void LineDashState::buildDashLengths()
{
    // The tables lay lengths out at resolution / 72 / scale device units per
    // unit; with scale 1 that is the device's units per point.
    double tableUnit = 1;
    dashLengths = lineStyleDashes(lineStyle, resolution, 1.0, tableUnit);
    setUnit(tableUnit);
}
