#pragma once

#include <algorithm>
#include <cmath>

// Equality within a relative 1e-12 of the larger magnitude (two zeros are
// equal).
inline bool nearlyEqual(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}
