#include "plottypes/StackPlotBuilder.h"

#include "axes/CategoryScaling.h"
#include "plot/PlotDisplayList.h"
#include "plot/VariableSettings.h"
#include "plottypes/CategoryColumns.h"
#include "plottypes/ColumnPlotBuilder.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/ValueLabels.h"

#include <algorithm>
#include <vector>

int StackPlotBuilder::buildStackPlot()
{
    drawStackSegments();
    return 0;
}

int StackPlotBuilder::drawStackSegments()
{
    return PlotSegmentRunner::run(m_ctx, [this](const QRectF &frame, int, int &counter) {
        return drawStackBars(frame, counter);
    });
}

int StackPlotBuilder::drawStackBars(const QRectF &frame, int &counter)
{
    PlotSettings &s = m_ctx.settings;
    PlotDisplayList &list = m_ctx.list();
    const CategoryData &cats = s.categories;
    const int variables =
        std::max(0, std::min({int(cats.variableCount), int(CategoryData::MaxVariables), int(s.variables.size())}));
    // Stacks have no line variables: the column plots' Line pattern is
    // drawn, and kept, as the first pattern.
    for (int v = 0; v < variables; ++v) {
        qint16 &pattern = s.variables[v].style.fillPattern;
        if (pattern == ColumnPlotBuilder::LinePattern)
            pattern = 0;
    }
    counter = cats.variableCount;

    const CategoryColumns columns(s, m_ctx.work.extents);
    columns.recordSetUp(list, frame);
    columns.recordZeroLine(list);
    if (variables == 0)
        return 0;

    const double yMin = columns.valueMin();
    const double yMax = columns.valueMax();
    const bool labels = s.showValues && m_ctx.host;
    bool labelsStopped = false;
    std::vector<double> values(size_t(variables), 0.0);
    for (int i = 0; i < cats.categoryCount; ++i) {
        if (!columns.drawn(i))
            continue;
        for (int v = 0; v < variables; ++v) {
            double x = 0, value = 0;
            values[size_t(v)] = CategoryScaling::getCategoryPoint(s, v, i, x, value) ? 0.0 : value;
        }
        const CategoryColumns::Span span = columns.span(i);
        double up = 0, down = 0;
        for (int v = variables - 1; v >= 0; --v) {
            list.recordBeginGroup();
            const double value = values[size_t(v)];
            if (value != 0) {
                const bool positive = value > 0;
                double &sum = positive ? up : down;
                const double start = sum;
                const double end = sum + value;
                const bool visible = positive ? !(start > yMax || end < yMin || yMax <= 0)
                                              : !(end > yMax || yMin >= 0 || start < yMin);
                sum = end;
                const double from = columns.mapped(start);
                const double to = columns.mapped(end);
                const int colour = s.variables.at(v).style.lineColor;
                // The label sits inside the segment, back from its far end.
                if (labels && !labelsStopped && frame.contains(columns.place(span.centre, to)))
                    labelsStopped = ValueLabels::addColumnValueLabel(*m_ctx.host, value, span.centre, to,
                                                                     columns.swap(), !positive,
                                                                     columns.reverseValue(), colour, v)
                        < 0;
                if (visible)
                    columns.recordPiece(list, span, from, to, v, colour);
            }
            list.recordEndGroup();
        }
    }
    list.recordPenSize(1);
    return 0;
}
