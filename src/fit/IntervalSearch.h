#pragma once

// The first index lo of the interval [x[lo], x[lo + 1]] of n >= 2
// ascending x that holds t, by bisection; t below x[0] gives the first
// interval and t above x[n - 1] the last.
inline int intervalBelow(const double *x, int n, double t)
{
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (x[mid] > t)
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}
