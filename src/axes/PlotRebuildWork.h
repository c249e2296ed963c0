#pragma once

#include "plot/Limits.h"

#include <QVector>

#include <array>

// The Fill plot's gathered curves. Every curve has a point for each row
// of the first selection entry with a valid X, in one order of ascending x
// that all curves share, so the X values are held once.
struct PlotFillData
{
    struct Curve
    {
        QVector<double> y;       // 0 where missing
        QVector<bool> missing;
    };

    int count = 0;               // curves, at most 99
    QVector<double> x;
    QVector<Curve> curves;

    int pointCount() const { return x.size(); }
    void clear()
    {
        count = 0;
        x.clear();
        curves.clear();
    }
};

// The scratch data of one recalculation, made at its start and handed to
// every step by reference.
struct PlotRebuildWork
{
    static constexpr int RowCountColumns = 1000;   // by data-window column index
    static constexpr int BinVariables = 101;
    static constexpr int BinSlots = 201;
    static constexpr int StatVariables = 101;
    static constexpr int StatValues = 5;
    static constexpr double Huge = 1.79e308;

    // Zeroed counts for that many selection entries; every extent starts
    // empty (minimum 1.79e308, maximum -1.79e308).
    explicit PlotRebuildWork(int entries);

    // The rows to plot of a data-window column of an entry; 0 outside.
    int rowCount(int entry, int column) const;

    Limits extents;   // X, Y, X2, Y2
    QVector<QVector<int>> rowCounts;
    QVector<QVector<int>> binCounts;
    QVector<std::array<double, StatValues>> variableStats;
    int variableCounter = 0;
    int boxLegendCount = 0;
    PlotFillData fill;
    // The pie's slice count before the rebuild's resets clear it.
    int previousPieSlices = 0;
};
