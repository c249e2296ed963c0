#pragma once

class Worksheet;

// The statistic (code 0 cmin ... 11 kurtosis) of one column of a
// worksheet, as a formula computes it once at compile time: over the rows of
// the selection, or all rows when a single cell is selected; the column
// counted from the selection's first column when a block is selected.
// true = failed.
bool formulaColumnStatistic(const Worksheet &sheet, int column, int code, double &result);
