#pragma once

#include <QVector>
#include <QtGlobal>

// The ranks of one sample, or of two samples taken together (the first
// group's values, then the second's), as the rank tests use them.
struct Ranking
{
    // By position in the input (the joint sample for two groups): the
    // 1-based rank; tied values share the mean of their ranks.
    QVector<double> ranks;
    // By position in the sorted order: the length of the run of tied
    // values that starts there, 0 elsewhere and for values without a tie.
    QVector<qint32> tieLengths;
    // Two samples only, by position in the joint sample: 1 or 2.
    QVector<qint16> groupMarks;
    // Some run of tied values was found.
    bool ties = false;
};
