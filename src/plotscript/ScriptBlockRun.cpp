#include "plotscript/ScriptBlockRun.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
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
    // The statement's groups name the windows of this moment.
    const PlotScriptRecord parsed = plotScriptState().scriptRecord;
    closeReplacedTemplate(*shell, *window, parsed);
    if (!window)
        return true;
    window->setScriptRecord(parsed, false);
    return window->widget()->runScript(flags.testFlag(FormulaRunFlag::ReportErrors));
}
