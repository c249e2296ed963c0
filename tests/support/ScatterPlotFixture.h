#pragma once

#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "plot/PlotDataSelection.h"
#include "plotwindow/PlotWindow.h"

// A shown data window of ten rows (X 1 to 10, Y 0 to 90) and a Scatter
// plot of both columns made through Gallery > Scatter, the selection
// prompt answering for the user. The prompt stays installed until the
// caller takes it back (PlotSelectionPrompt::setPrompt({})). Answers the
// plot window in front, null when none came up.
inline PlotWindow *galleryScatterPlot(DataWindow **dataWindow = nullptr)
{
    ZPApplication *app = ZPApplication::instance();
    DataWindow *data = app->createDataWindow(2, 10, NewWindowFlag::Shown);
    if (dataWindow)
        *dataWindow = data;
    for (int r = 0; r < 10; ++r) {
        data->worksheet()->setCellValue(r, 0, r + 1);
        data->worksheet()->setCellValue(r, 1, 10 * r);
    }
    PlotDataSelection selection;
    PlotDataSelectionEntry e(data->windowId());
    e.appendColumn(0);
    e.appendColumn(1);
    e.lastRow = 9;
    selection.entries.append(e);
    PlotSelectionPrompt::setPrompt([selection](const PlotSelectionRequest &, PlotDataSelection &out, int &replace) {
        out = selection;
        replace = 0;
        return true;
    });
    app->Gallery_Scatter();
    return qobject_cast<PlotWindow *>(app->findWindow(0, WindowKind::Plot, WindowFilter::VisibleOnly));
}
