#pragma once

#include <functional>

class DataWindow;

// The statistic (code 0 cmin ... 11 kurtosis) of one column of a data
// window, as a formula computes it once at compile time: over the rows of
// the selection, or all rows when a single cell is selected; the column
// counted from the selection's first column when a block is selected.
// Missing and masked cells are left out. true = failed (no such column, a
// text column, or too few values for the statistic).
bool formulaColumnStatistic(DataWindow *window, int column, int code, double &result);

// The column-statistics service can take the computation over.
using FormulaStatisticFunction = std::function<bool(DataWindow *, int, int, double &)>;
void setFormulaStatisticFunction(FormulaStatisticFunction function);
