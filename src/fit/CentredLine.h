#pragma once

#include <algorithm>

#include <cmath>

// The least squares line y = m0 + m1 x through n points x(i), y(i), from
// centred two-pass sums. False, m0 and m1 untouched, when n is 0 or all x
// are equal (tested on the values: equal x may leave their mean a rounding
// away from them). Each accessor is called twice per point.
//
// With fitR, also the R of the line: the correlation of y with the
// predictions m0 + m1 x, which for a line is |corr(x, y)|, from the same
// centred sums; 0 when y is constant or the slope is 0.
template <typename X, typename Y>
bool centredLine(int n, X x, Y y, double &m0, double &m1, double *fitR = nullptr)
{
    if (n <= 0)
        return false;
    double sumX = 0.0, sumY = 0.0;
    double minX = x(0), maxX = minX, minY = y(0), maxY = minY;
    for (int i = 0; i < n; ++i) {
        const double xi = x(i), yi = y(i);
        sumX += xi;
        sumY += yi;
        minX = std::min(minX, xi);
        maxX = std::max(maxX, xi);
        minY = std::min(minY, yi);
        maxY = std::max(maxY, yi);
    }
    if (minX == maxX)
        return false;
    const double meanX = sumX / n, meanY = sumY / n;
    double sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dx = x(i) - meanX, dy = y(i) - meanY;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    if (sxx == 0.0)
        return false;
    m1 = sxy / sxx;
    m0 = meanY - m1 * meanX;
    if (fitR) {
        double r = 0.0;
        if (minY != maxY && syy != 0.0 && m1 != 0.0) {
            const double product = sxx * syy;
            r = std::fabs(sxy) / (std::isnormal(product) ? std::sqrt(product) : std::sqrt(sxx) * std::sqrt(syy));
            // A quotient that is not finite counts as 1.79e308, clamped to 1.
            r = std::isfinite(r) ? std::min(1.0, r) : 1.0;
        }
        *fitR = r;
    }
    return true;
}
