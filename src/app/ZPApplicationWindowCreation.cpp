// Creating, showing, hiding and closing windows, the window limits, and
// the menu updates that follow the active window.

#include "app/ZPApplication.h"

#include "app/MainSubWindow.h"
#include "app/MainWindow.h"

#include <QUndoGroup>
#include "calc/FormulaEntry.h"
#include "calc/MacroCalculator.h"
#include "datawindow/ColumnFormat.h"
#include "datawindow/DataWindow.h"
#include "exchange/ClipboardWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QApplication>

namespace {

// Compared with DataWindow::liveCount by >=, so the 200th window can still be made; with 200
// alive, both createDataWindow() and createDataWindowCopy() return null.
constexpr int MaxDataWindows = 200;

} // namespace

// Adding windows --------------------------------------------------------------

void ZPApplication::addWindow(WindowBase *window, bool show)
{
    if (!window)
        return;
    const int kind = window->kind;
    // Qt lets a stack become the active one only once it belongs to a group, so it joins here,
    // before the window can be shown and activated below.
    if (QUndoStack *stack = window->undoStack())
        undoGroup->addStack(stack);
    if (mainWindow) {
        // With a main window the sub-window is the frame that gets registered. If no MainSubWindow
        // comes back, the window is neither registered nor shown or hidden, and the references to
        // tool windows stay unset.
        auto *frame = qobject_cast<MainSubWindow *>(mainWindow->addDocumentWindow(window));
        if (frame) {
            connect(window, &WindowBase::resizeWindow, frame, &MainSubWindow::getResizeWindow);
            // Registered before the first show, which raises the window.
            registerWindow(frame, kind);
            if (show)
                window->showTheWindow();
            else
                window->hideTheWindow();
            frame->setWindowIcon(icon(193));
        }
    } else {
        // Without a main window the window is its own frame, which is the form windowBaseFor() and
        // subWindowFor() expect in that mode.
        registerWindow(window, kind);
        if (show)
            window->showTheWindow();
        else
            window->hideTheWindow();
    }
    if (isFloatingToolKind(kind))
        window->adjustWindowPosition(false);
    // The formula entry's run button is refreshed whenever a data window is added;
    // unregisterDataWindow() does the same when one goes.
    if (kind == WindowKind::Data)
        updateFormulaRunButton();
}

// Qt hides a widget when its window flags change. The callers therefore add their window hidden,
// set the flags here, and leave showing it to the show/hide methods.
void ZPApplication::setToolWindowFlags(QWidget *frame)
{
    if (!frame)
        return;
    // CustomizeWindowHint switches off the default decorations, so only the ones listed appear and
    // there is no maximise button.
    frame->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::CustomizeWindowHint);
}

// Document windows ------------------------------------------------------------

DataWindow *ZPApplication::createDataWindow(int columns, int rows, NewWindowFlags flags)
{
    // Tested before anything is constructed, so a refused request leaves nothing to clean up. The
    // message appears only with ReportLimit; callers must handle the null result either way.
    if (DataWindow::liveCount >= MaxDataWindows) {
        if (flags.testFlag(NewWindowFlag::ReportLimit))
            showErrorMessage(2);
        return nullptr;
    }
    const bool shown = flags.testFlag(NewWindowFlag::Shown);
    // Widgets are deferred only for a window that starts hidden: WidgetsWhenShown alone passes
    // true, while Shown together with WidgetsWhenShown passes false, because the widgets are
    // needed at once.
    auto *window = new DataWindow(columns, rows, nullptr, !shown && flags.testFlag(NewWindowFlag::WidgetsWhenShown));
    addWindow(window, flags.testFlag(NewWindowFlag::Shown));
    return window;
}

DataWindow *ZPApplication::createDataWindowCopy(DataWindow *source, NewWindowFlags flags)
{
    if (DataWindow::liveCount >= MaxDataWindows) {
        if (flags.testFlag(NewWindowFlag::ReportLimit))
            showErrorMessage(2);
        return nullptr;
    }
    // The limit was tested first, so a null source at the limit still reports message 2 when
    // ReportLimit is set; below the limit it returns null silently.
    if (!source)
        return nullptr;
    // A hidden copy (a plot's private data) builds its widgets when shown.
    auto *window = new DataWindow(*source, nullptr, !flags.testFlag(NewWindowFlag::Shown));
    addWindow(window, flags.testFlag(NewWindowFlag::Shown));
    return window;
}

// At the plot limit this makes room by closing the oldest plot that may go, asking first if the
// preference says so. It returns null when the user cancels or when there is still no room
// afterwards.
PlotWindow *ZPApplication::createPlotWindow(const PlotSettings &settings, const GeneralFitTable &fits,
                                            int plotType, NewWindowFlags flags)
{
    if (!PlotWindow::canCreate(0)) {
        // Passing -1 excludes no particular plot, since entries with that id are skipped anyway.
        // The result is -1 too when no plot may be closed.
        int id = oldestClosablePlotWindowId(-1);
        PlotWindow *oldest = plotWindowById(id);
        if (id != -1 && askBeforeDisposingPlots && oldest) {
            // Answer 1 gives up the new plot without a message, 0 saves the old plot first, and
            // any other answer goes on to close it unsaved.
            const int answer = askSaveDiscardCancel(901, oldest->name, oldest);
            if (answer == 1)
                return nullptr;
            if (answer == 0 && oldest->doSave())
                id = -1;   // not saved: nothing is closed
        }
        // An id of -1 finds no window, because registerWindow() never stores that id. A failed
        // save or the lack of a closable plot therefore skips the close and leaves the decision to
        // the test below.
        if (PlotWindow *victim = plotWindowById(id))
            victim->closeWindow(WinSaveOption::CloseWithoutSaving);
        // Tested again because the close may not have happened; only now is the limit reported.
        if (!PlotWindow::canCreate(0)) {
            if (flags.testFlag(NewWindowFlag::ReportLimit))
                showErrorMessage(3);
            return nullptr;
        }
    }
    auto *window = new PlotWindow(settings, fits, plotType);
    // The preferences' rulers and drawing grid of new plots; a document
    // read into the window afterwards brings its own.
    window->plot()->setShowRulers(showPlotRulers);
    // Rulers and grid are set before addWindow(), so the first show already has them.
    window->plot()->setShowGrid(showPlotGrid);
    addWindow(window, flags.testFlag(NewWindowFlag::Shown));
    return window;
}

// Works like createPlotWindow() at the limit, but takes its content from source and does not apply
// the preferences for rulers and grid.
PlotWindow *ZPApplication::createPlotWindowCopy(PlotWindow *source, NewWindowFlags flags)
{
    bool closed = false;
    if (source && !PlotWindow::canCreate(0)) {
        // The source's own id is excluded, so the plot about to be copied is never the one closed
        // to make room for its copy.
        PlotWindow *oldest = plotWindowById(oldestClosablePlotWindowId(source->plotWindowId));
        // A modified plot is not thrown away without the question that a
        // new plot asks.
        if (oldest && askBeforeDisposingPlots) {
            // The answers mean the same as in createPlotWindow(): 1 cancels, 0 saves first,
            // anything else discards. When the save does not go through, oldest is cleared and
            // nothing is closed.
            const int answer = askSaveDiscardCancel(901, oldest->name, oldest);
            if (answer == 1)
                return nullptr;
            if (answer == 0 && oldest->doSave())
                oldest = nullptr;
        }
        if (oldest)
            closed = oldest->closeWindow(WinSaveOption::CloseWithoutSaving);
    }
    // A null source ends here as well, so it gives the same message 3 and null result as a full
    // plot limit.
    if (!source || !PlotWindow::canCreate(closed ? 1 : 0)) {
        if (flags.testFlag(NewWindowFlag::ReportLimit))
            showErrorMessage(3);
        return nullptr;
    }
    auto *window = new PlotWindow(*source, nullptr);
    addWindow(window, flags.testFlag(NewWindowFlag::Shown));
    return window;
}

// Tool windows ----------------------------------------------------------------

void ZPApplication::createNewFormulaEntryWin()
{
    auto *window = new FormulaEntry;
    connect(window, &FormulaEntry::helpRequested, this, &ZPApplication::Help_FormulaEntry);
    addWindow(window, false);
    // addWindow() fills formulaEntryRef through registerWindow(). The reference holds the frame,
    // which is the sub-window when there is a main window, so the flags go to the outer widget.
    if (formulaEntryRef)
        setToolWindowFlags(formulaEntryRef);
}

void ZPApplication::createNewMacroCalculatorWin()
{
    addWindow(new MacroCalculator, false);
    if (macroCalculatorRef)
        setToolWindowFlags(macroCalculatorRef);
}

void ZPApplication::createNewClipboardWin()
{
    addWindow(new ClipboardWindow, false);
    if (clipboardRef)
        setToolWindowFlags(clipboardRef);
}

// Unlike the three tool windows above, this one keeps the flags it was added with and can be shown
// straight away.
void ZPApplication::createNewPlotScriptWin(bool show)
{
    addWindow(new PlotScriptWindow, show);
}

LayoutWindow *ZPApplication::createNewLayoutWin(bool show)
{
    // There is one layout window at most: an existing one is emptied and reused instead of a
    // second being made. If the user declines to discard its changes, the result is null and the
    // layout stays as it was.
    if (LayoutWindow *layout = layoutWindow()) {
        if (!layout->confirmDiscardChanges())
            return nullptr;
        // The old file enters the recent list before resetLayout(), while hasFile and filePath
        // still describe it.
        if (layout->hasFile && !layout->filePath.isEmpty())
            recentLayouts.addFile(RecentFile::fromPath(layout->filePath));
        layout->resetLayout();
        // With show false an existing layout keeps its present visibility; it is not hidden.
        if (show)
            layout->showTheWindow();
        return layout;
    }
    auto *layout = new LayoutWindow;
    addWindow(layout, show);
    // Runs once the window has been added, and thus has its frame and its place in the register.
    layout->paperSizeChanged();
    return layout;
}

namespace {

// The formula entry and the macro calculator hide instead of closing: made
// on first use, shown over a front window that is no longer maximised, and
// on hiding they tell their users and give the front to a document window.
template <class ToolWindow>
void showToolWindowOf(ZPApplication &app, ToolWindow *(ZPApplication::*find)() const,
                        void (ZPApplication::*create)(), bool show)
{
    ToolWindow *window = (app.*find)();
    // The create method returns nothing, so the window is looked up again through the reference
    // that registration has set. This happens for a hide request too, which then hides a window
    // just made.
    if (!window) {
        (app.*create)();
        window = (app.*find)();
    }
    if (window) {
        if (show) {
            // A maximised front window would cover it.
            app.restoreFrontWindow();
            window->showTheWindow();
            // Leaves before the document window is raised below, which would take the front away
            // from the tool window just shown.
            return;
        }
        // Sent before hiding, so receivers run while the window is still on screen.
        emit window->aboutToHide();
        window->hideTheWindow();
    }
    // Comes after hiding. frontDocumentWindow() passes over hidden frames and floating tools, so
    // the front goes to a document the user can see.
    if (!show)
        app.raiseDocumentWindow(app.frontDocumentWindow());
}

} // namespace

void ZPApplication::showHideFormulaEntry(bool show)
{
    showToolWindowOf(*this, &ZPApplication::formulaEntry, &ZPApplication::createNewFormulaEntryWin, show);
}

void ZPApplication::showHideMacroCalculator(bool show)
{
    showToolWindowOf(*this, &ZPApplication::macroCalculator, &ZPApplication::createNewMacroCalculatorWin,
                       show);
}

// Differs from the shared tool window path above: a hide request never creates the window, and
// showing it also reads the clipboard afresh.
void ZPApplication::showHideClipboardWindow(bool show)
{
    if (!show) {
        if (ClipboardWindow *window = clipboardWindow()) {
            emit window->aboutToHide();
            // Hides the frame itself, which with a main window is the sub-window around the
            // clipboard window.
            clipboardRef->hide();
        }
        raiseDocumentWindow(frontDocumentWindow());
        return;
    }
    if (!clipboardWindow())
        createNewClipboardWin();
    // Looked up again rather than assumed, since creating the window leaves the reference empty if
    // no frame was made.
    if (ClipboardWindow *window = clipboardWindow()) {
        restoreFrontWindow();
        window->showTheWindow();
        window->refreshFromClipboard();
    }
}

// Never creates the window: without an earlier createNewPlotScriptWin() the request is ignored.
// Hiding it does not raise a document window either.
void ZPApplication::showHidePlotScriptWindow(bool show)
{
    PlotScriptWindow *window = plotScriptWindow();
    if (!window)
        return;
    if (show)
        window->showTheWindow();
    else
        window->hideTheWindow();
}

void ZPApplication::raiseDocumentWindow(WindowBase *window)
{
    // With nothing visible to raise, only the windows menu is brought up to date. On the other
    // paths that is left to receiveWindowActivation(), which reorders the register first.
    if (!window || !window->isVisible()) {
        rebuildWindowsMenu();
        return;
    }
    if (!mainWindow) {
        window->raise();
        window->activateWindow();
        return;
    }
    if (auto *sub = qobject_cast<MainSubWindow *>(window->parentWidget()))
        mainWindow->setActiveSubWindow(sub);
}

// Besides hiding, the frame goes to the bottom of the stacking order, so lookups that include
// hidden windows reach it last.
void ZPApplication::hideWindow(WindowBase *window)
{
    if (!window)
        return;
    window->hideTheWindow();
    moveWindowToBottom(subWindowFor(window));
}

void ZPApplication::restoreFrontWindow()
{
    WindowBase *w = frontDocumentWindow();
    if (w && isWindowMaximized(w))
        showWindowNormal(w);
}

void ZPApplication::updateColumnFormatWindow(bool show)
{
    ColumnFormat *columnFormat = columnFormatWindow();
    QWidget *frame = columnFormatRef;
    if (!columnFormat || !frame)
        return;
    if (!show) {
        // Lowered as well as hidden, and only if it was visible, so repeated calls do not disturb
        // the stacking.
        if (frame->isVisible()) {
            frame->hide();
            frame->lower();
        }
        return;
    }
    // menuChecked holds the user's wish: an unchecked window does not come back just because a
    // data window became active. isHidden() is true only for an explicitly hidden frame, not for
    // one whose parent is not on screen yet.
    if (!columnFormat->menuChecked || !frame->isHidden())
        return;
    frame->show();
    for (int i = windowList.size() - 1; i >= 0; --i) {
        QWidget *entry = windowList.at(i);
        WindowBase *w = windowBaseFor(entry);
        // Walking from the top finds the frontmost visible data window; a plot's private data copy
        // must not receive the activation.
        if (w && w->kind == WindowKind::Data && entry->isVisible() && !isInternalDataWindow(entry)) {
            // Showing the column format window makes it the active
            // sub-window; the data window it follows takes that back.
            auto *sub = mainWindow ? qobject_cast<MainSubWindow *>(entry) : nullptr;
            if (sub)
                mainWindow->setActiveSubWindow(sub);
            else
                w->activateWindow();
            break;
        }
    }
}

// Closing groups of windows ---------------------------------------------------

bool ZPApplication::closeAllDataWindows(ZPWinSaveOptions option)
{
    // Each close unregisters its window, so the walk runs over a copy.
    const QVector<QPointer<QWidget>> frames = dataWindowStack;
    // Goes from the front window to the back. A frame destroyed by an earlier close reads as null
    // in the copy and is skipped.
    for (int i = frames.size() - 1; i >= 0; --i) {
        QWidget *frame = frames.at(i);
        if (!frame || isInternalDataWindow(frame))
            continue;
        WindowBase *w = windowBaseFor(frame);
        // The first refusal ends the walk; windows closed before it stay closed.
        if (w && !w->closeWindow(option))
            return false;
    }
    return true;
}

bool ZPApplication::closeAllPlotWindows(ZPWinSaveOptions option)
{
    const QVector<QPointer<QWidget>> frames = plotWindowStack;
    for (int i = frames.size() - 1; i >= 0; --i) {
        QWidget *frame = frames.at(i);
        // The plot script's template plot is left open and does not count as a refusal.
        if (!frame || isScriptTemplateWindow(frame))
            continue;
        auto *w = qobject_cast<PlotWindow *>(windowBaseFor(frame));
        if (!w)
            continue;
        // An embedded plot hides instead of closing; that is no refusal.
        if (!w->closeWindow(option) && !w->isOleItem())
            return false;
    }
    return true;
}

bool ZPApplication::confirmCloseAllDataWindows()
{
    ZPWinSaveOptions option = WinSaveOption::CloseWithoutSaving;
    if (anyDataWindowModified()) {
        const int answer = askSaveOrDiscard(154);
        if (answer == 1)
            return false;
        // Answer 1 has already left, 2 discards all changes, and any other answer lets each
        // modified window ask for itself. With nothing modified the question is skipped and the
        // windows close without saving.
        option = answer == 2 ? WinSaveOption::CloseWithoutSaving : WinSaveOption::AskWhenModified;
    }
    return closeAllDataWindows(option);
}

bool ZPApplication::confirmCloseAllPlotWindows()
{
    ZPWinSaveOptions option = WinSaveOption::CloseWithoutSaving;
    if (anyPlotWindowModified()) {
        const int answer = askSaveOrDiscard(155);
        if (answer == 1)
            return false;
        option = answer == 2 ? WinSaveOption::CloseWithoutSaving : WinSaveOption::AskWhenModified;
    }
    const bool closed = closeAllPlotWindows(option);
    // Runs even if a plot refused and only some were closed, but not after a cancel, which returns
    // before anything is touched.
    updateLayoutForPlot(-1);
    return closed;
}

// Walks windowList, so visible layouts and the undo history are included along with data and plot
// windows, while hidden windows stay open. The first window that does not close ends the walk.
void ZPApplication::closeVisibleWindowsWithoutSaving()
{
    const QVector<QPointer<QWidget>> frames = windowList;
    for (int i = frames.size() - 1; i >= 0; --i) {
        QWidget *frame = frames.at(i);
        if (!frame || isInternalDataWindow(frame) || !frame->isVisible())
            continue;
        WindowBase *w = windowBaseFor(frame);
        if (w && !w->doClose(true))
            return;
    }
}

bool ZPApplication::anyDataWindowModified() const
{
    for (const QPointer<QWidget> &frame : dataWindowStack) {
        // Skips the same windows as closeAllDataWindows(), so the question about saving is never
        // raised by a window that would not be closed.
        if (!frame || isInternalDataWindow(frame))
            continue;
        const WindowBase *w = windowBaseFor(frame);
        if (w && w->modified)
            return true;
    }
    return false;
}

bool ZPApplication::anyPlotWindowModified() const
{
    for (const QPointer<QWidget> &frame : plotWindowStack) {
        // Matches the exception in closeAllPlotWindows(): changes in the script template raise no
        // question.
        if (!frame || isScriptTemplateWindow(frame))
            continue;
        const WindowBase *w = windowBaseFor(frame);
        if (w && w->modified)
            return true;
    }
    return false;
}

void ZPApplication::repaintDataWindows()
{
    for (const QPointer<QWidget> &frame : qAsConst(dataWindowStack)) {
        if (!frame || isInternalDataWindow(frame))
            continue;
        // update() only schedules a repaint, so several calls in a row merge into one, and hidden
        // windows cost nothing.
        if (WindowBase *w = windowBaseFor(frame))
            w->update();
    }
}

// The tool bar ----------------------------------------------------------------

void ZPApplication::setToolButtonEnabled(int button, bool on)
{
    // Without a main window the request is dropped, as in the four button methods that follow.
    if (mainWindow)
        mainWindow->setToolButtonEnabled(button, on);
}

void ZPApplication::showEditButtons(bool on)
{
    if (mainWindow)
        mainWindow->showEditButtons(on);
}

void ZPApplication::showFindButtons(bool on)
{
    if (mainWindow)
        mainWindow->showFindButtons(on);
}

void ZPApplication::showUndoButtons(bool on)
{
    if (mainWindow)
        mainWindow->showUndoButtons(on);
}

void ZPApplication::showArrangeButtons(bool on)
{
    if (mainWindow)
        mainWindow->showArrangeButtons(on);
}

// Activation and menus --------------------------------------------------------

void ZPApplication::receiveWindowActivation(QWidget *widget)
{
    if (!widget)
        return;
    // With a main window only sub-windows count; activation of a dialog or a child widget must not
    // change the stacking order.
    if (mainWindow && !qobject_cast<MainSubWindow *>(widget))
        return;
    WindowBase *window = windowBaseFor(widget);
    if (!window || window->kind == WindowKind::NoKind)
        return;
    // The register is reordered before the windows menu is rebuilt, so lookups made from then on
    // already see this window on top.
    moveWindowToTop(widget);
    if (window->kind == WindowKind::Plot) {
        if (auto *plotWindow = qobject_cast<PlotWindow *>(window)) {
            plotWindow->plot()->rememberSettingsAsDefaults();
            plotWindow->plot()->storeDrawingDefaults();
            plotWindow->updateGalleryShortcut();
            rebuildGeneralFitMenu(plotWindow->generalFits());
        }
    }
    rebuildWindowsMenu();
}

void ZPApplication::receiveFrameHidden(QMdiSubWindow *frame)
{
    // The document area keeps a hidden window active, and with no window
    // manager nothing else would move the front: the menus would stay those
    // of a window the user can no longer see.
    if (!mainWindow || !frame || mainWindow->activeSubWindow() != frame)
        return;
    // The hidden frame cannot be chosen again, because frontDocumentWindow() accepts visible
    // frames only.
    if (WindowBase *next = frontDocumentWindow())
        raiseDocumentWindow(next);
    else
        setMenusForNoWindow();
}

void ZPApplication::updateMenus()
{
    QWidget *active = mainWindow ? static_cast<QWidget *>(mainWindow->activeSubWindow())
                                 : QApplication::activeWindow();
    // The last window closed or hidden: nothing is left for the entries
    // that act on a window.
    if (mainWindow && !frontDocumentWindow()) {
        setMenusForNoWindow();
        return;
    }
    if (mainWindow && !qobject_cast<MainSubWindow *>(active))
        return;
    WindowBase *window = windowBaseFor(active);
    if (!window)
        return;
    const int kind = window->kind;
    // The menus are switched only when the kind changes: going from one data window to another
    // skips this block, going from data to plot runs it.
    if (kind != WindowKind::NoKind && kind != menuKind) {
        menuKind = kind;
        setMenusForWindowKind(kind);
        // ColumnFormat is included because that window can become the active one itself; without
        // it, activating the format window would hide it.
        updateColumnFormatWindow(kind == WindowKind::Data || kind == WindowKind::ColumnFormat);
    }
    // Runs on every call, since two windows of the same kind can still need different entries
    // enabled.
    window->adjustMenuState();
    // A running operation keeps every undo stack out of reach.
    if (!busy)
        window->setActiveUndoStack();
}

// Dropped files ---------------------------------------------------------------

void ZPApplication::openDroppedFiles(const QStringList &paths)
{
    // Paths still waiting (start-up not finished) keep their turn.
    for (const QString &path : paths)
        pendingFiles.append(path);
    // Set after the whole list is queued, so receiveOpenFileEvent() finds every dropped path
    // waiting.
    filesPending = true;
    receiveOpenFileEvent(false);
}
