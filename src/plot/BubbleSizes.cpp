#include "plot/BubbleSizes.h"

#include "plot/ALimits.h"
#include "plot/PlotSettings.h"
#include "plot/VariableSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int SinglePixelMarker = 11;
constexpr int FirstWideTriangle = 48;
constexpr int FirstHexagon = 56;

} // namespace

bool bubbleDiameter(const PlotSettings &s, const ALimits &sizeLimits, double value, qint16 &diameter)
{
    diameter = 0;
    if (std::isnan(value) || value < sizeLimits.minimum || value > sizeLimits.maximum)
        return true;
    const double top = sizeLimits.maximum;
    if (!(top > 0))
        return false;
    const double m = s.generalOptions.bubbleMaximumSize;
    // A size axis reaching below 0 is refused by the scaling; what lies
    // below 0 here counts as no size.
    const double v = std::max(value, 0.0);
    const double d = s.generalOptions.bubbleScale == 1 ? m / std::sqrt(top) * std::sqrt(v) : m / top * v;
    if (std::isfinite(d))
        diameter = qint16(std::clamp(std::trunc(d), 0.0, double(std::numeric_limits<qint16>::max())));
    return false;
}

double legendMarkerHalfSize(const PlotSettings &s, int variable, int sizeCode)
{
    const int v = variable < 0 ? variable + VariableSettings::MaxVariables : variable;
    const int type = v >= 0 && v < s.variables.size() ? s.variables.at(v).style.markerType : 0;
    if (type == SinglePixelMarker)
        return 1;
    const double third = sizeCode / 3.0;
    if (type < FirstWideTriangle)
        return third;
    if (type < FirstHexagon)
        return 2 * ((4 * third + 0.5) / 5);
    return 2 * third;
}
