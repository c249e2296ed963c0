#pragma once

#include "data/DataTableCellRange.h"

#include <QVector>

class Worksheet;

// The column statistics (stats/ColumnStatistics.h) over the cells of a
// worksheet. Only valid cells take part: a value present and not masked.
// Each answers true when it failed.

// The statistic of a block of cells, the values taken column by column in
// row order. firstRow -1 takes the rows from the selection (all rows for a
// single-cell selection); firstColumn -1 makes the block the one column
// lastColumn, counted from the selection's first column when the
// selection is more than a cell. Without a sheet: success only with
// allowNoWindow (out 0). Blocks without a valid value give Points 0 and
// fail every other code with out 0. A text column contributes the 1-based
// row numbers of its cells.
bool cellBlockStatistic(double *out, int code, const Worksheet *sheet, int firstColumn, int lastColumn,
                        int firstRow, int lastRow, bool allowNoWindow);

// The Pearson correlation of two numeric columns over rows firstRow..lastRow
// (firstRow -1: the rows of the selection; lastRow -1: the last row). The
// values are paired by row, and only rows where both cells are valid take
// part; fewer than 2 such rows, a text column or a column outside the
// sheet fail. A constant column fails with out 0.
bool columnCorrelation(double *out, const Worksheet *sheet, int columnA, int columnB, int firstRow, int lastRow);

// The twelve summary statistics (codes 0..11) of each column of the range,
// rows startRow..endRow as given: a text column gives kStatisticMissing in
// all twelve, a column without a valid value -kStatisticMissing in all but
// Points, which is 0.
QVector<QVector<double>> summaryStatisticsOfRange(const Worksheet &sheet, const DataTableCellRange &range);
