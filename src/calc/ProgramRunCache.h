#pragma once

#include <QVector>

// Results that a run's statistics instructions would otherwise compute
// again on every row from the same cells: a block statistic whose clipped
// block stays the same from row to row (a whole column), and the valid
// pairs that "tbl" searches. An entry is dropped as soon as the run writes
// a cell of one of its columns, and all are dropped when the table changes
// shape or is edited from outside, so a cached answer is always the one a
// fresh computation would give.
class ProgramRunCache
{
public:
    struct Pairs
    {
        int xColumn = -1;
        int yColumn = -1;
        QVector<double> x;
        QVector<double> y;
    };

    // The cached statistic of the block, when there is one.
    bool findStatistic(int code, int firstColumn, int lastColumn, int firstRow, int lastRow, double &value,
                       bool &failed) const;
    void storeStatistic(int code, int firstColumn, int lastColumn, int firstRow, int lastRow, double value,
                        bool failed);

    // The pairs of the two columns, or null.
    const Pairs *findPairs(int xColumn, int yColumn) const;
    const Pairs &storePairs(Pairs pairs);

    // A cell of column c changed.
    void columnWritten(int c);
    void clear();

private:
    struct Statistic
    {
        int code;
        int firstColumn;
        int lastColumn;
        int firstRow;
        int lastRow;
        double value;
        bool failed;
    };
    // A program holds few statistics steps; the oldest entry makes room.
    static constexpr int MaxStatistics = 16;
    static constexpr int MaxPairs = 4;

    QVector<Statistic> m_statistics;
    QVector<Pairs> m_pairs;
};
