#include "calc/FormulaColumnStatistic.h"

#include "datawindow/ColumnBlockStatistics.h"

bool formulaColumnStatistic(const Worksheet &sheet, int column, int code, double &result)
{
    result = 0;
    return cellBlockStatistic(&result, code, &sheet, -1, column, -1, -1, false);
}
