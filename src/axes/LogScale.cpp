#include "axes/LogScale.h"

#include "axes/ScaleRules.h"

#include <algorithm>
#include <cmath>

using namespace ScaleRules;

namespace {

// The exponents every base is held to: 10^308.25 is just below the
// largest double and 10^-307.602 just above the smallest normal one.
constexpr double kLowestExponent = -307.602;
constexpr double kHighestExponent = 308.25;

enum class Base { Ten, E, Two };

double logOf(Base base, double v)
{
    switch (base) {
    case Base::Ten:
        return std::log10(v);
    case Base::E:
        return std::log(v);
    case Base::Two:
        return std::log2(v);
    }
    return 0;
}

double powerOf(Base base, double e)
{
    switch (base) {
    case Base::Ten:
        return std::pow(10.0, e);
    case Base::E:
        return std::exp(e);
    case Base::Two:
        return std::exp2(e);
    }
    return 0;
}

double clampExponent(double e)
{
    if (std::isnan(e)) // the logarithm of a negative value
        return kLowestExponent;
    return std::clamp(e, kLowestExponent, kHighestExponent);
}

void roundLimits(Base base, double &minimum, double &maximum, qint16 &count)
{
    minimum = finiteValue(minimum);
    maximum = finiteValue(maximum);
    if (nearlyEqual(minimum, maximum)) {
        switch (base) {
        case Base::Ten:
            maximum = 1.1 * minimum;
            break;
        case Base::E:
            maximum = minimum + minimum / M_E;
            break;
        case Base::Two:
            maximum = 1.5 * minimum;
            break;
        }
        maximum = finiteValue(maximum);
    }
    // A value a rounding error off a power stays on that power.
    const double lmin = logOf(base, minimum);
    const double lmax = logOf(base, maximum);
    const double e1 = clampExponent(std::floor(lmin + std::fabs(lmin) / 1e14));
    const double e2 = clampExponent(std::ceil(lmax - std::fabs(lmax) / 1e14));
    count = qint16(std::trunc(e2 - e1));
    minimum = finiteValue(powerOf(base, e1));
    maximum = finiteValue(powerOf(base, e2));
}

} // namespace

void roundLimitsLog10(double &minimum, double &maximum, qint16 &count)
{
    roundLimits(Base::Ten, minimum, maximum, count);
}

void roundLimitsLn(double &minimum, double &maximum, qint16 &count)
{
    roundLimits(Base::E, minimum, maximum, count);
}

void roundLimitsLog2(double &minimum, double &maximum, qint16 &count)
{
    roundLimits(Base::Two, minimum, maximum, count);
}
