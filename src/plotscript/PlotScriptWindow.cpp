#include "plotscript/PlotScriptWindow.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "files/DocumentFiles.h"

namespace {

constexpr int SaveChangesQuestion = 153;   // MiscStrings "Save changes in "%1" before closing?"
constexpr int DefaultPrefixText = 857;     // MiscStrings "Prefix"

enum SaveAnswer { Save = 0, Cancel = 1, Discard = 2 };

} // namespace

PlotScriptWindow::PlotScriptWindow(QWidget *parent)
    : WindowBase(parent, WindowKind::PlotScript)
{
    setWindowName(QStringLiteral("Plot Script"));
    resize(450, 350);
}

PlotScriptWindow::~PlotScriptWindow() = default;

bool PlotScriptWindow::usesTemplateWindow(int plotWindowId) const
{
    return plotWindowId != -1 && templateWindowId() == plotWindowId;
}

int PlotScriptWindow::templateWindowId() const
{
    return hasValidTemplate() ? m_record.templateWindowId : -1;
}

void PlotScriptWindow::setTemplateWindowId(int plotWindowId)
{
    m_record.templateIsPlot = plotWindowId != -1;
    m_record.templateWindowId = plotWindowId;
}

bool PlotScriptWindow::hasValidTemplate() const
{
    if (!m_record.templateIsPlot || m_record.templateWindowId == -1)
        return false;
    const AppShell *shell = appShell();
    return shell && shell->windowById(WindowKind::Plot, m_record.templateWindowId);
}

void PlotScriptWindow::setScriptRecord(const PlotScriptRecord &record, bool remap)
{
    // The groups are mapped onto the open data windows by the form that
    // shows them; this window only keeps the script.
    Q_UNUSED(remap);
    if (&record != &m_record)
        m_record = record;
}

void PlotScriptWindow::resetScript()
{
    m_record.resetToDefaults();
    m_record.prefix = appText(DefaultPrefixText);
}

bool PlotScriptWindow::confirmReplace()
{
    if (modified) {
        bool save = closeOption == WinSaveOption::SaveWithoutAsking;
        if (closeOption == WinSaveOption::AskWhenModified) {
            QWidget *frame = windowFrameWidget(this);
            const int answer = askSaveDiscardCancel(SaveChangesQuestion, name, frame ? frame : this);
            if (answer == Cancel)
                return false;
            save = answer == Save;
        }
        // doSave answers true when nothing was saved.
        if (save && doSave())
            return false;
    }
    showWindowNormal(this);
    return true;
}

bool PlotScriptWindow::okToClose()
{
    if (AppShell *shell = appShell())
        shell->showHideToolWindow(WindowKind::PlotScript, false);
    return false;
}

bool PlotScriptWindow::doSave()
{
    return savePlotScriptWindow(this);
}

bool PlotScriptWindow::doSaveAs()
{
    return savePlotScriptWindowAs(this);
}
