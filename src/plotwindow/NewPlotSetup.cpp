#include "plotwindow/NewPlotSetup.h"

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"

#include <algorithm>

void setUpGalleryPlot(Plot &plot, const PlotDataSelection &selection)
{
    plot.dataSelection = selection;
    plot.settings.resetLimitsToAuto();
    plot.setOwnDataReleased(true);
    plot.removeAllErrorBars();
}

bool setUpTemplatePlot(Plot &plot, const Plot &templatePlot, const PlotDataSelection &selection)
{
    plot.dataSelection = selection;
    const bool missing = copyTemplateFits(templatePlot, plot);
    plot.setOwnDataReleased(true);
    return missing;
}

bool copyTemplateFits(const Plot &templatePlot, const Plot &newPlot)
{
    const QVector<PlotVariableSlot> from = templatePlot.dataSelection.plottedVariables(templatePlot.plotType());
    const QVector<PlotVariableSlot> to = newPlot.dataSelection.plottedVariables(newPlot.plotType());
    auto columnAt = [](const PlotDataSelection &s, const PlotVariableSlot &v, bool clamp, bool &missing) {
        missing = false;
        const Worksheet *w = s.sheetOf(v.entry);
        if (!w) {
            missing = true;
            return DataColumnPtr();
        }
        int c = s.entries[v.entry].columns[size_t(v.slot)];
        if (c < 0 || c >= w->columnCount()) {
            if (!clamp)
                return DataColumnPtr();
            c = std::clamp(c, 0, std::max(0, w->columnCount() - 1));
        }
        return w->column(c);
    };
    for (int i = 0; i < from.size(); ++i) {
        bool missing = false;
        const DataColumnPtr source = columnAt(templatePlot.dataSelection, from.at(i), true, missing);
        if (missing)
            return true;
        if (!source || source->curveFits.isEmpty() || i >= to.size())
            continue;
        const DataColumnPtr target = columnAt(newPlot.dataSelection, to.at(i), false, missing);
        if (missing)
            return true;
        if (target)
            target->curveFits = source->curveFits;
    }
    return false;
}
