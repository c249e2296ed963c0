#include "calc/FormulaColumnStatistic.h"

#include "datawindow/ColumnBlockStatistics.h"

bool formulaColumnStatistic(DataWindow *window, int column, int code, double &result)
{
    result = 0;
    return cellBlockStatistic(&result, code, window, -1, column, -1, -1, false);
}
