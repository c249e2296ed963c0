#include "plottypes/FloatingPlotBuilder.h"

#include "axes/CategoryScaling.h"
#include "axes/ScaleRules.h"
#include "plot/PlotDisplayList.h"
#include "plot/VariableSettings.h"
#include "plottypes/CategoryColumns.h"
#include "plottypes/ColumnPlotBuilder.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/ValueLabels.h"

#include <algorithm>
#include <cmath>

namespace {

// The values' spread is more than rounding: max(|largest|, |smallest|)
// below 1e12 times their difference. False for non-finite values.
bool spreadIsReal(double smallest, double largest)
{
    return std::max(std::fabs(largest), std::fabs(smallest)) < 1e12 * std::fabs(largest - smallest);
}

} // namespace

int FloatingPlotBuilder::buildFloatingPlot()
{
    return drawFloatingSegments();
}

int FloatingPlotBuilder::drawFloatingSegments()
{
    return PlotSegmentRunner::run(m_ctx, [this](const QRectF &frame, int, int &counter) {
        return drawFloatingVariables(frame, counter);
    });
}

void FloatingPlotBuilder::sortEntries(QVector<Entry> &entries)
{
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.value != b.value ? a.value < b.value : a.variable < b.variable;
    });
    int start = 0;
    for (int i = 1; i <= entries.size(); ++i) {
        if (i < entries.size() && ScaleRules::nearlyEqual(entries[i - 1].value, entries[i].value))
            continue;
        std::sort(entries.begin() + start, entries.begin() + i,
                  [](const Entry &a, const Entry &b) { return a.variable < b.variable; });
        start = i;
    }
}

int FloatingPlotBuilder::drawFloatingVariables(const QRectF &frame, int &counter)
{
    PlotSettings &s = m_ctx.settings;
    PlotDisplayList &list = m_ctx.list();
    const CategoryData &cats = s.categories;
    const int variables =
        std::max(0, std::min({int(cats.variableCount), int(CategoryData::MaxVariables), int(s.variables.size())}));
    // The column plots' Line pattern is drawn, and kept, as the first one.
    for (int v = 0; v < variables; ++v) {
        qint16 &pattern = s.variables[v].style.fillPattern;
        if (pattern == ColumnPlotBuilder::LinePattern)
            pattern = 0;
    }
    counter = cats.variableCount;

    const CategoryColumns columns(s, m_ctx.work.extents);
    columns.recordSetUp(list, frame);
    columns.recordZeroLine(list);

    const bool labels = s.showValues && m_ctx.host;
    bool labelFailed = false;
    const auto label = [&](const Entry &e, double x, double y, bool rising) {
        if (!labels || labelFailed || !frame.contains(columns.place(x, y)))
            return;
        labelFailed = ValueLabels::addColumnValueLabel(*m_ctx.host, e.value, x, y, columns.swap(), rising,
                                                       columns.reverseValue(),
                                                       s.variables.at(e.variable).style.lineColor, e.variable)
            < 0;
    };
    QVector<Entry> entries;
    entries.reserve(variables);
    for (int i = 0; i < cats.categoryCount; ++i) {
        if (!columns.drawn(i))
            continue;
        entries.clear();
        bool comparable = true;
        double smallest = 0, largest = 0;
        for (int v = 0; v < variables; ++v) {
            double x = 0, value = 0;
            if (CategoryScaling::getCategoryPoint(s, v, i, x, value))
                value = 0;
            // A value that does not compare cannot be sorted: its
            // category draws nothing.
            comparable = comparable && !std::isnan(value);
            smallest = v == 0 ? value : std::min(smallest, value);
            largest = v == 0 ? value : std::max(largest, value);
            entries.append({v, value});
        }
        const CategoryColumns::Span span = columns.span(i);
        list.recordBeginGroup();
        if (comparable && entries.size() >= 2 && spreadIsReal(smallest, largest) && smallest <= columns.valueMax()
            && largest >= columns.valueMin()) {
            sortEntries(entries);
            for (int k = 0; k + 1 < entries.size(); ++k) {
                const Entry &lower = entries.at(k);
                const Entry &upper = entries.at(k + 1);
                const double yLow = columns.mapped(lower.value);
                const double yHigh = columns.mapped(upper.value);
                label(upper, span.centre, yHigh, true);
                if (k == 0)
                    label(lower, span.centre, yLow, false);
                columns.recordPiece(list, span, yHigh, yLow, lower.variable,
                                    s.variables.at(lower.variable).style.lineColor);
            }
        }
        list.recordEndGroup();
    }
    list.recordPenSize(1);
    return labelFailed ? 1 : 0;
}
