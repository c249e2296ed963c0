// The Data and Function menu commands that act on the front data window:
// rows and columns, Go To Cell, the entry mode, series, masks, Transpose,
// Summary Statistics, Bin Data, the t and Wilcoxon tests and the analyses
// of variance.

#include "app/ZPApplication.h"

#include "binning/BinDataCommand.h"
#include "core/WindowBase.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowMenuCommands.h"

namespace {

// Menu handlers find their target afresh on each call and hand it to a free command function,
// which does the work; no window pointer is kept between commands. The lookup takes the front data
// window among the visible ones and yields null when there is none. The handlers pass that result
// on untested, so the command functions have to accept null. The two entry-mode commands are the
// exception: they need no window and set a state of the application.
DataWindow *frontDataWindow(const ZPApplication &app)
{
    return qobject_cast<DataWindow *>(app.frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
}

} // namespace

void ZPApplication::Data_OverwriteMode()
{
    // Both entry-mode commands go through this one setter with opposite values, so choosing one
    // mode replaces the other.
    setDataOverwriteMode(true);
}

void ZPApplication::Data_InsertMode()
{
    setDataOverwriteMode(false);
}

void ZPApplication::Data_AppendColumns()
{
    appendColumnsCommand(frontDataWindow(*this));
}

void ZPApplication::Data_InsertColumn()
{
    insertColumnCommand(frontDataWindow(*this));
}

void ZPApplication::Data_DeleteColumn()
{
    deleteColumnsCommand(frontDataWindow(*this));
}

void ZPApplication::Data_InsertRow()
{
    insertRowCommand(frontDataWindow(*this));
}

void ZPApplication::Data_DeleteRow()
{
    deleteRowsCommand(frontDataWindow(*this));
}

void ZPApplication::Data_AddRows()
{
    addRowsCommand(frontDataWindow(*this));
}

void ZPApplication::Data_CompressRows()
{
    compressRowsCommand(frontDataWindow(*this));
}

void ZPApplication::Data_GoToCell()
{
    goToCellCommand(frontDataWindow(*this));
}

void ZPApplication::Function_CreateSeries()
{
    createSeriesCommand(frontDataWindow(*this));
}

void ZPApplication::Function_Transpose()
{
    transposeCommand(frontDataWindow(*this));
}

void ZPApplication::Function_SummaryStats()
{
    summaryStatsCommand(frontDataWindow(*this));
}

void ZPApplication::Function_Mask()
{
    maskCommand(frontDataWindow(*this));
}

void ZPApplication::Function_Unmask()
{
    unmaskCommand(frontDataWindow(*this));
}

void ZPApplication::Function_InvertMask()
{
    invertMaskCommand(frontDataWindow(*this));
}

void ZPApplication::Function_BinData()
{
    binDataCommand(frontDataWindow(*this));
}

void ZPApplication::Function_StudentT()
{
    studentTCommand(frontDataWindow(*this));
}

void ZPApplication::Function_Anova()
{
    anovaCommand(frontDataWindow(*this));
}

void ZPApplication::Function_Wilcoxon()
{
    wilcoxonCommand(frontDataWindow(*this));
}

void ZPApplication::Function_KW()
{
    // The Kruskal-Wallis test compares groups by ranks, where Function_Anova works on the values
    // themselves.
    kruskalWallisCommand(frontDataWindow(*this));
}

void ZPApplication::Function_Friedman()
{
    // The Friedman test also works on ranks, for matched or repeated measurements.
    friedmanCommand(frontDataWindow(*this));
}
