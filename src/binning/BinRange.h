#pragma once

struct BinFields;

// The range that is binned and the number of bins over it.
struct BinRange
{
    static constexpr int MaxBins = 400;
    // Zero data get this maximum so that the range is not empty.
    static constexpr double ZeroSpan = 0.00001;

    double minimum = 0;
    double maximum = 1.0;
    int count = 1;

    // The range and count for the fields over data from dataMinimum to
    // dataMaximum, the largest column holding valueCount values.
    //
    // A typed range is used only with a typed count. Otherwise the data
    // range goes through the linear axis scaling: by count for a typed
    // count, else automatically, and when that gives fewer intervals than
    // the square root of valueCount the count is multiplied (by 2, 5, 10,
    // 20, 50 or 100) and the data range is scaled again for exactly that
    // many. previousCount is the count the scaling starts from. Equal ends
    // are widened (widenEqualEnds) and the count is limited to
    // 1..MaxBins after the range has been rounded.
    static BinRange choose(const BinFields &fields, double dataMinimum, double dataMaximum, int valueCount,
                           int previousCount);

    // What multiplies an automatic count of intervals that is below the
    // square root of the number of values.
    static int countMultiplier(int intervals, int valueCount);

    // Equal ends: both 0 give the maximum ZeroSpan; otherwise the maximum
    // moves up by a hundred-thousandth of its size, so the one value lies
    // inside (the minimum moves down instead where the maximum cannot
    // grow).
    static void widenEqualEnds(double &minimum, double &maximum);
};
