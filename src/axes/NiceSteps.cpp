#include "axes/NiceSteps.h"

#include "axes/ScaleRules.h"

#include <cmath>
#include <initializer_list>

namespace {

using Table = std::initializer_list<double>;

// The tables of each base; the second holds when b <= |x| < b^2.
const Table kDecimal = {1, 2, 5, 10};
const Table kDecimalFine = {1, 2, 4, 5, 8, 10};
const Table kSixty = {1, 2, 5, 10, 15, 20, 30, 60};
const Table kSixtyFirstPower = {1, 1.5, 2, 2.5, 3, 4, 5, 10, 15, 20, 30, 60};
const Table kTwentyFour = {1, 2, 3, 4, 6, 8, 12, 24};
const Table kTwentyFourFirstPower = {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6, 12, 24};
const Table kTwelve = {1, 2, 3, 4, 6, 12};
const Table kTwelveFirstPower = {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6, 12};

double logInBase(double x, double base)
{
    return base == 10 ? std::log10(x) : std::log(x) / std::log(base);
}

// The first table value at or above the mantissa m (1 <= m <= base), with
// a billionth of slack so that a mantissa a rounding error above a table
// value still takes that value.
double tableValueFor(double m, const Table &table)
{
    for (double v : table) {
        const bool strict = v == 1 || v == 1.5 || v == 2 || v == 2.5;
        const double bound = v + 1e-9;
        if (strict ? m < bound : m <= bound)
            return v;
    }
    return *(table.end() - 1);
}

double niceStep(double x, double base, const Table &table, const Table &firstPowerTable)
{
    if (x == 0)
        return 0;
    if (!std::isfinite(x))
        return x < 0 ? -ScaleRules::kLargest : ScaleRules::kLargest;
    const double ax = std::fabs(x);
    const double lg = logInBase(ax, base);
    const double p = std::floor(lg);
    const double power = std::pow(base, p);
    // An exact power is the top of the decade below: mantissa b, result
    // divided by b.
    const bool onPower = lg == p;
    const double m = onPower ? base : ax / power;
    double v = tableValueFor(m, p == 1 ? firstPowerTable : table);
    if (onPower)
        v /= base; // before the power, so that a step near the largest double stays finite
    const double step = ScaleRules::finiteValue(power * v);
    return x < 0 ? -step : step;
}

} // namespace

double niceStep10(double x)
{
    return niceStep(x, 10, kDecimal, kDecimal);
}

double niceStep10Fine(double x)
{
    return niceStep(x, 10, kDecimalFine, kDecimalFine);
}

double niceStep60(double x)
{
    return niceStep(x, 60, kSixty, kSixtyFirstPower);
}

double niceStep24(double x)
{
    return niceStep(x, 24, kTwentyFour, kTwentyFourFirstPower);
}

double niceStep12(double x)
{
    return niceStep(x, 12, kTwelve, kTwelveFirstPower);
}
