#include "plotscript/ScriptBlockRun.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "datawindow/DataWindow.h"
#include "plotscript/FormulaScriptRunner.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"

#include <QPointer>

namespace {

// The script options style the plots of one run only.
class ScriptOptionsReset
{
public:
    ScriptOptionsReset() = default;
    ~ScriptOptionsReset() { plotScriptState().resetScriptOptions(); }
    ScriptOptionsReset(const ScriptOptionsReset &) = delete;
    ScriptOptionsReset &operator=(const ScriptOptionsReset &) = delete;
};

// The template plot of the window's old script goes when the new one uses
// another. It may be the user's own plot: a modified one is closed only
// after its save question.
void closeReplacedTemplate(AppShell &shell, const PlotScriptWindow &window, const PlotScriptRecord &parsed)
{
    if (!window.hasValidTemplate())
        return;
    const int old = window.templateWindowId();
    if (parsed.templateIsPlot && parsed.templateWindowId == old)
        return;
    if (WindowBase *plot = shell.windowById(WindowKind::Plot, old))
        plot->closeWindow(WinSaveOption::AskWhenModified);
}

// ErrorStrings of a group whose data window is not there.
constexpr int MissingDataWindowMessage = 131;

// The statement's groups name their data windows by position, 1 the front
// one (stored negated). A position past the last data window has no window
// to stand for: the run would plot another window's columns.
bool namesMissingPosition(const AppShell &shell, const PlotScriptRecord &record)
{
    qint64 highest = 0;
    for (const PlotDataSelection &group : record.groups) {
        for (const PlotDataSelectionEntry &entry : group.entries)
            highest = qMax(highest, -qint64(entry.dataWindowId));
    }
    const auto *front = qobject_cast<DataWindow *>(shell.frontWindow(WindowKind::Data, WindowFilter::AllWindows));
    // Without any data window the run itself does nothing, silently.
    if (!front)
        return false;
    qint64 count = 0;
    for (int id = front->windowId(); id != -1 && count < highest;
         id = shell.previousDataWindowId(id, true))
        ++count;
    return count < highest;
}

} // namespace

bool runScriptBlock(const QString &text, FormulaRunFlags flags)
{
    const ScriptOptionsReset reset;
    if (parseScriptStatement(text, flags))
        return true;
    AppShell *shell = appShell();
    QPointer<PlotScriptWindow> window =
        qobject_cast<PlotScriptWindow *>(shell ? shell->frontWindow(WindowKind::PlotScript, WindowFilter::AllWindows)
                                               : nullptr);
    if (!window) {
        appBeep();
        return true;
    }
    const PlotScriptRecord parsed = plotScriptState().scriptRecord;
    if (namesMissingPosition(*shell, parsed)) {
        if (flags.testFlag(FormulaRunFlag::ReportErrors))
            showErrorMessage(MissingDataWindowMessage);
        else
            appBeep();
        return true;
    }
    closeReplacedTemplate(*shell, *window, parsed);
    if (!window)
        return true;
    // The positions become the front data window and those behind it, in
    // the order the groups first use them.
    window->setScriptRecord(parsed, true);
    return window->widget()->runScript(flags.testFlag(FormulaRunFlag::ReportErrors));
}
