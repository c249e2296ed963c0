#pragma once

#include <QVector>

// The counts of one binning: one entry per gathered column in column
// order (text columns included, with zero counts), one position per bin.
struct BinResults
{
    QVector<qint32> totals;              // values inside the range
    QVector<qint32> outside;             // valid values outside it
    QVector<double> positions;           // where each bin is sampled
    QVector<QVector<qint32>> counts;     // per column, one count per bin

    void clear()
    {
        totals.clear();
        outside.clear();
        positions.clear();
        counts.clear();
    }
};
