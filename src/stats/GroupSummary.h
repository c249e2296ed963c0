#pragma once

#include <QtGlobal>

// One group of a test. The spread fields belong to the t tests, U and the
// rank sum to the rank-sum test; a test leaves the others as they are.
struct GroupSummary
{
    qint32 count = 0;        // values used (paired data: pairs)
    double center = 0;       // mean (t tests) or median (rank tests)
    double variance = 0;     // sample variance, divisor count - 1
    double standardDeviation = 0;
    double standardError = 0;
    double uStatistic = 0;   // Mann-Whitney U of the group
    double rankSum = 0;      // the sum of the group's ranks
};
