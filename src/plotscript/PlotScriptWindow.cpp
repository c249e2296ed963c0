/*
 * Hosts the plot script form in a window of the application and ties it to the shell, the script's
 * file and the modified flag. The record lives in the form, and the methods here pass it through
 * or change a copy and hand that back. An edit in the form arrives as scriptModified and raises
 * the flag, which confirmReplace consults before another script may take the place of this one. A
 * close request hides the window through the shell, and the first show settles its file name and
 * place.
 */
#include "plotscript/PlotScriptWindow.h"

#include "calc/ToolWindowHelpers.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "files/DocumentFiles.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotwindow/PlotWindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// MiscStrings
constexpr int WindowNameText = 858;    // "Plot Script"
constexpr int SaveChangesText = 153;   // "Save changes in "%1" before closing?"

// The place the start-up record remembers for this window.
constexpr int RememberedPositionIndex = 6;

// askSaveDiscardCancel's answers.
constexpr int SaveAnswer = 0;
// Answers other than these two are taken as discard.
constexpr int CancelAnswer = 1;

} // namespace

PlotScriptWindow::PlotScriptWindow(QWidget *parent) : WindowBase(parent, WindowKind::PlotScript)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_widget = new PlotScriptWidget(this);
    layout->addWidget(m_widget);
    setWindowName(appText(WindowNameText));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setFocusPolicy(Qt::ClickFocus);
    resize(FirstSize);
    installEventFilter(this);
    connect(m_widget, &PlotScriptWidget::scriptModified, this, &PlotScriptWindow::receiveScriptModified);
}

PlotScriptWindow::~PlotScriptWindow() = default;

const PlotScriptRecord &PlotScriptWindow::scriptRecord() const
{
    return m_widget->scriptRecord();
}

void PlotScriptWindow::setScriptRecord(const PlotScriptRecord &record, bool remap)
{
    m_widget->setScriptRecord(record, remap);
}

bool PlotScriptWindow::hasValidTemplate() const
{
    return m_widget->hasValidTemplate();
}

bool PlotScriptWindow::usesTemplateWindow(int plotWindowId) const
{
    return m_widget->usesTemplateWindow(plotWindowId);
}

int PlotScriptWindow::templateWindowId() const
{
    // The record may still hold the id of a plot window that has closed; callers get -1 then.
    return m_widget->hasValidTemplate() ? m_widget->templateWindowId() : -1;
}

void PlotScriptWindow::setTemplateWindowId(int plotWindowId)
{
    PlotScriptRecord record = m_widget->scriptRecord();
    const AppShell *shell = appShell();
    const auto *plot =
        qobject_cast<const PlotWindow *>(shell ? shell->windowById(WindowKind::Plot, plotWindowId) : nullptr);
    // If the plot window is not found, the template falls back to a gallery type and templateValue
    // keeps its earlier number.
    record.templateIsPlot = plot != nullptr;
    record.templateWindowId = plot ? plotWindowId : -1;
    if (plot)
        record.templateValue = plot->plotType();
    m_widget->setScriptRecord(record, false);
}

void PlotScriptWindow::resetScript()
{
    m_widget->resetScript();
    m_widget->refreshControls();
}

bool PlotScriptWindow::confirmReplace()
{
    if (!modified) {
        showWindowNormal(this);
        return true;
    }
    // Under a close option other than the two tested here, changes are dropped without a question.
    bool save = closeOption == WinSaveOption::SaveWithoutAsking;
    if (closeOption == WinSaveOption::AskWhenModified) {
        QWidget *frame = windowFrameWidget(this);
        const int answer = askSaveDiscardCancel(SaveChangesText, name, frame ? frame : this);
        if (answer == CancelAnswer)
            return false;
        save = answer == SaveAnswer;
    }
    if (save && doSave())
        return false;
    showWindowNormal(this);
    return true;
}

bool PlotScriptWindow::okToClose()
{
    if (AppShell *shell = appShell())
        shell->showHideToolWindow(WindowKind::PlotScript, false);
    return false;
}

void PlotScriptWindow::adjustMenuState()
{
    // This does more than enable buttons: groups whose data windows have closed may be given other
    // windows.
    m_widget->updateScriptState();
}

void PlotScriptWindow::adjustWindowPosition(bool resetPosition)
{
    Q_UNUSED(resetPosition);
    // The place is worked out in the same way whether or not a reset is asked for.
    placeToolWindow(this, RememberedPositionIndex, ToolWindowCorner::LowerRight, FirstPlaceAboveBottom);
}

bool PlotScriptWindow::doClose(bool withoutSaving)
{
    Q_UNUSED(withoutSaving);
    if (AppShell *shell = appShell())
        shell->showHideToolWindow(WindowKind::PlotScript, false);
    return true;
}

bool PlotScriptWindow::doSave()
{
    return savePlotScriptWindow(this);
}

bool PlotScriptWindow::doSaveAs()
{
    return savePlotScriptWindowAs(this);
}

void PlotScriptWindow::doRename(QString newName)
{
    setWindowName(newName);
}

void PlotScriptWindow::receiveScriptModified()
{
    setModifiedFlag(true);
}

bool PlotScriptWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The window filters its own events, so a key press gets here when the focused child leaves it
    // unhandled. In the prefix editor Ctrl+A stays the line edit's own select-all.
    if (watched == this && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            m_widget->doAddGroup();
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

void PlotScriptWindow::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // The flag is lowered only past this test, so a show without a native window leaves the
    // placing to a later one.
    if (!m_placeOnFirstShow || !testAttribute(Qt::WA_WState_Created))
        return;
    m_placeOnFirstShow = false;
    if (hasFile) {
        // The name and title follow the file again; Save still writes there.
        const bool inPlace = canSaveInPlace;
        // Copied first, because the path is forgotten before it is set again.
        const QString path = filePath;
        forgetFilePath();
        setFileName(path);
        canSaveInPlace = inPlace;
    }
    if (!isWindowMaximized(this)) {
        // The size is settled before the window is placed by its lower right corner.
        fitWindowToScreen(this);
        adjustWindowPosition(false);
    }
}
