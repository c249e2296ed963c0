/*
 * Gives the curve fit runs a data window, plot records and a rebuild host to work on, with no plot
 * window behind them. Construction sets the page and axes and empties the prompt recorder; a test
 * then fills columns, selects them, adds fits and calls runs(). The host hands out references to
 * the rig's own records, so what a run changes there can be read straight from the rig.
 */
#pragma once

#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "fit/GeneralFitTable.h"
#include "objects/GroupObject.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "plotfit/PlotFitRuns.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/QuietRebuildHost.h"
#include "support/RecordingPromptService.h"

#include <QVector>

// A plot as plain records over one data window: X in column 0.
struct PlotFitRig
{
    struct Host : QuietRebuildHost
    {
        explicit Host(PlotFitRig &r) : rig(r) {}
        PlotSettings &settings() override { return rig.settings; }
        PlotDataSelection &selection() override { return rig.selection; }
        PlotItemList &items() override { return rig.items; }
        PlotRebuildState &state() override { return rig.state; }
        PlotFitRig &rig;
    };

    // The fixture takes columns before rows, the reverse of this signature.
    explicit PlotFitRig(int type, int rows = 8, int columns = 4) : data(columns, rows)
    {
        settings.plotType = type;
        settings.dimensions.pageRect = QRectF(0, 0, 600, 600);
        settings.dimensions.innerRect = settings.dimensions.pageRect;
        // Ten plot units to one page unit: 6000 over 600.
        settings.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
        for (Axis *a : {&settings.axes.xAxis, &settings.axes.yAxis, &settings.axes.x2Axis, &settings.axes.y2Axis}) {
            a->limits.minimum = 0;
            a->limits.maximum = 100;
        }
        shell.add(WindowKind::Data, data->windowId(), data.window);
        mainGroup = items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::MainGroup, -1);
        // The recorder is shared between rigs. Clearing it drops scripted answers too, so script
        // them after the rig is built.
        RecordingPromptService::installed()->clear();
    }
    // Adds an entry and keeps earlier ones: select({1, 2}) on 8 rows appends columns 0, 1 and 2
    // with last row 7.
    void select(const QVector<int> &ys)
    {
        PlotDataSelectionEntry e(data->windowId());
        e.appendColumn(0);
        for (int c : ys)
            e.appendColumn(c);
        e.lastRow = sheet().rowCount() - 1;
        selection.entries.append(e);
    }
    void set(int row, int column, double v) { sheet().setCellValue(row, column, v); }
    // Column c from row 0: x[i], or f(x) of column 0.
    void fill(int column, const QVector<double> &values)
    {
        for (int i = 0; i < values.size(); ++i)
            set(i, column, values.at(i));
    }
    Worksheet &sheet() const { return *data->worksheet(); }
    void addFit(int column, int kind) { sheet().columnFitResults(column)->append(ColumnCurveFit(kind)); }
    ColumnCurveFit *fit(int column, int kind) const
    {
        // The pointer returned leads into the column's own list, so fetch it again after adding a
        // fit there.
        const int i = sheet().findColumnFitResult(column, kind, false);
        return i < 0 ? nullptr : &(*sheet().columnFitResults(column))[i];
    }
    PlotFitRuns runs() { return PlotFitRuns(host, library); }
    QVector<int> messages() const { return RecordingPromptService::installed()->numbers(); }

    FakeAppShell shell;
    DataWindowFixture data;
    PlotSettings settings;
    PlotDataSelection selection;
    PlotRebuildState state;
    PlotItemList items{nullptr};
    GeneralFitTable library;
    Host host{*this};
    int mainGroup = -1;
};

