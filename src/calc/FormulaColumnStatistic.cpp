#include "calc/FormulaColumnStatistic.h"

#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindow.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

FormulaStatisticFunction &installed()
{
    static FormulaStatisticFunction f;
    return f;
}

// Central moments of the values; false for an empty set.
bool computeStatistic(QVector<double> v, int code, double &result)
{
    const int n = v.size();
    if (code == 3) {
        result = n;
        return false;
    }
    if (n == 0)
        return true;
    double sum = 0, sumSq = 0;
    for (double x : v) {
        sum += x;
        sumSq += x * x;
    }
    const double mean = sum / n;
    double m2 = 0, m3 = 0, m4 = 0;
    for (double x : v) {
        const double d = x - mean;
        m2 += d * d;
        m3 += d * d * d;
        m4 += d * d * d * d;
    }
    switch (code) {
    case 0:
        result = *std::min_element(v.begin(), v.end());
        return false;
    case 1:
        result = *std::max_element(v.begin(), v.end());
        return false;
    case 2:
        result = sum;
        return false;
    case 4:
        result = mean;
        return false;
    case 5: {
        std::sort(v.begin(), v.end());
        result = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        return false;
    }
    case 6:
        result = std::sqrt(sumSq / n);
        return false;
    case 7:
    case 8:
    case 9: {
        if (n < 2)
            return true;
        const double var = m2 / (n - 1);
        result = code == 8 ? var : code == 7 ? std::sqrt(var) : std::sqrt(var / n);
        return false;
    }
    case 10:
    case 11: {
        if (n < 2 || m2 == 0)
            return true;
        const double s2 = m2 / n;
        result = code == 10 ? (m3 / n) / std::pow(s2, 1.5) : (m4 / n) / (s2 * s2) - 3;
        return false;
    }
    default:
        return true;
    }
}

} // namespace

void setFormulaStatisticFunction(FormulaStatisticFunction function)
{
    installed() = std::move(function);
}

bool formulaColumnStatistic(DataWindow *window, int column, int code, double &result)
{
    result = 0;
    if (installed())
        return installed()(window, column, code, result);
    if (!window)
        return true;
    const DataTableCellRange sel = window->selectionRange();
    int firstRow = 0, lastRow = window->rowCount() - 1;
    int c = column;
    if (!sel.isSingleCell()) {
        firstRow = sel.startRow;
        lastRow = sel.endRow;
        c += sel.startColumn;
    }
    if (!window->isValidColumn(c) || window->isTextColumn(c))
        return true;
    const DataColumnPtr col = window->column(c);
    QVector<double> values;
    lastRow = std::min(lastRow, col->rowCount() - 1);
    for (int r = std::max(0, firstRow); r <= lastRow; ++r) {
        if (col->isValidValue(r))
            values.append(col->value(r));
    }
    return computeStatistic(values, code, result);
}
