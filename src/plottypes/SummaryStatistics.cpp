#include "plottypes/SummaryStatistics.h"

#include "axes/PlotRebuildWork.h"
#include "core/AppServices.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotSettings.h"
#include "plottypes/BoxStatistics.h"
#include "stats/ColumnStatistics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int DatesNotAllowedMessage = 116;
constexpr int StatisticsFailedMessage = 84;

// The statistic code of each statistic word 0 .. 13.
constexpr std::array<int, 14> StatisticCodes = {
    ColumnStatistics::Mean,         ColumnStatistics::Median,     ColumnStatistics::FirstValue,
    ColumnStatistics::LastValue,    ColumnStatistics::Minimum,    ColumnStatistics::Maximum,
    ColumnStatistics::Sum,          ColumnStatistics::Points,     ColumnStatistics::Rms,
    ColumnStatistics::StdDeviation, ColumnStatistics::Variance,   ColumnStatistics::StdError,
    ColumnStatistics::Skewness,     ColumnStatistics::Kurtosis};

bool isValidNumber(const AbstractDataColumn &c, int row)
{
    return row < c.rowCount() && c.isValidValue(row) && !std::isnan(c.value(row));
}

// A statistic of values that may be spread out, 0 when it cannot be
// computed.
double statisticOr0(QVector<double> values, int code)
{
    double out = 0;
    if (columnStatisticOfColumn(values, &out, code) || !std::isfinite(out)
        || out >= ColumnStatistics::kStatisticMissing)
        return 0;
    return out;
}

// The chosen statistic of another column over the rows where both it and
// the variable hold a number; 0 when it is a text column or no row has both.
double statisticOfColumn(const Worksheet &sheet, int column, const BoxStatistics::Source &source, int code)
{
    if (sheet.columnCount() < 1 || !source.column)
        return 0;
    const DataColumnPtr other = sheet.column(PlotDataSelection::clampColumn(column, sheet.columnCount()));
    if (!other || other->type() == AbstractDataColumn::TextType)
        return 0;
    QVector<double> values;
    for (int r = source.firstRow; r < source.endRow; ++r)
        if (isValidNumber(*source.column, r) && isValidNumber(*other, r))
            values.append(other->value(r));
    return statisticOr0(values, code);
}

double errorValue(const EBar::Bar &bar, int rule, int column, double summary, const QVector<double> &values,
                  const Worksheet &sheet, const BoxStatistics::Source &source, int code)
{
    switch (rule) {
    case EBar::PercentOfValue: return std::fabs(summary) * bar.percent / 100;
    case EBar::FixedValue: return bar.fixedValue;
    case EBar::StandardError: return statisticOr0(values, ColumnStatistics::StdError);
    // The plain deviation: the bar's factor is not applied here.
    case EBar::StandardDeviation: return statisticOr0(values, ColumnStatistics::StdDeviation);
    case EBar::DataColumn: return statisticOfColumn(sheet, column, source, code);
    default: return 0;
    }
}

} // namespace

int SummaryStatistics::statisticCode(int word)
{
    return word >= 0 && word < int(StatisticCodes.size()) ? StatisticCodes[size_t(word)] : ColumnStatistics::Mean;
}

bool SummaryStatistics::compute(const PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work)
{
    for (auto &v : work.variableStats)
        v.fill(0);
    work.variableCounter = 0;
    const int code = statisticCode(s.generalOptions.summaryDisplay);
    const int capacity = std::min<int>(MaxVariables, work.variableStats.size());
    bool failed = false;
    int &counter = work.variableCounter;
    QVector<double> values;
    for (int e = 0; e < sel.count() && counter < capacity; ++e) {
        const Worksheet *sheet = sel.sheetOf(e);
        const int slotCount = sel.entries[e].usedColumns();
        bool skipRest = false;
        for (int k = 0; k < slotCount && counter < capacity; ++k) {
            const int variable = counter++;
            if (!sheet || skipRest)
                continue;
            const BoxStatistics::Source source = BoxStatistics::sourceOfSlot(sel, work, e, k);
            if (!source.column)
                continue;
            const AbstractDataColumn &c = *source.column;
            if (c.type() == AbstractDataColumn::TimeType && !c.info.usesTimeFormat()) {
                showMessage(DatesNotAllowedMessage);
                return true;
            }
            values.resize(0);
            BoxStatistics::appendValidValues(source, values);
            if (values.isEmpty())
                continue;
            auto &stats = work.variableStats[variable];
            QVector<double> scratch = values;
            double summary = 0;
            // A result out of range (the variance of values near 1e308)
            // could not be computed either.
            if (columnStatisticOfColumn(scratch, &summary, code) || summary >= ColumnStatistics::kStatisticMissing) {
                // The rest of this entry keeps its variables at 0; later
                // entries are computed.
                failed = true;
                skipRest = true;
                continue;
            }
            stats[Summary] = summary;
            if (variable >= s.errorBars.size() || !s.errorBars.at(variable).secondOn)
                continue;
            const EBar::Bar &bar = s.errorBars.at(variable).second;
            if (bar.upperType != EBar::NoType)
                stats[FirstHalfError] =
                    errorValue(bar, bar.upperType, bar.upperColumn, summary, values, *sheet, source, code);
            if (bar.lowerType != EBar::NoType)
                stats[SecondHalfError] =
                    errorValue(bar, bar.lowerType, bar.lowerColumn, summary, values, *sheet, source, code);
        }
    }

    ALimits &y = work.extents.y;
    if (counter > 0) {
        y.minimum = work.variableStats[0][Summary];
        y.maximum = y.minimum;
        for (int i = 1; i < counter; ++i) {
            y.minimum = std::min(y.minimum, work.variableStats[i][Summary]);
            y.maximum = std::max(y.maximum, work.variableStats[i][Summary]);
        }
    }
    if (failed)
        showMessage(StatisticsFailedMessage);
    return failed;
}
