// The window register of the application object: every document and tool
// window by kind, stacking order, creation order and id, and the lookups
// that find one window from another.

#include "app/ZPApplication.h"

#include "app/MainSubWindow.h"
#include "app/MainWindow.h"
#include "calc/FormulaEntry.h"
#include "calc/MacroCalculator.h"
#include "datawindow/ColumnFormat.h"
#include "datawindow/DataWindow.h"
#include "exchange/ClipboardWindow.h"
#include "exchange/OleServer.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QApplication>

namespace {

using FrameList = QVector<QPointer<QWidget>>;

// Compares plain pointers, so a null frame would match the first entry whose widget is gone. The
// callers therefore check the frame before they get here.
int indexOfFrame(const FrameList &list, const QWidget *frame)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).data() == frame)
            return i;
    }
    return -1;
}

void removeFirst(FrameList &list, const QWidget *frame)
{
    // A frame that is not in the list is no error, so the unregister methods need not know which
    // lists hold it.
    const int i = indexOfFrame(list, frame);
    if (i >= 0)
        list.removeAt(i);
}

// Moves the frame to index to (0 or the end); false when it is missing or
// already there.
bool moveFrame(FrameList &list, QWidget *frame, bool toTop)
{
    const int i = indexOfFrame(list, frame);
    if (i < 0)
        return false;
    // The last index is the top of the stack, index 0 the bottom. With A, B, C, moving A to the
    // top gives B, C, A, moving C to the bottom gives C, A, B, and moving C to the top returns
    // false.
    const int target = toTop ? list.size() - 1 : 0;
    if (i == target)
        return false;
    const QPointer<QWidget> entry = list.takeAt(i);
    if (toTop)
        list.append(entry);
    else
        list.prepend(entry);
    return true;
}

} // namespace

// Registration --------------------------------------------------------------

void ZPApplication::registerWindow(QPointer<QWidget> frame, int kind)
{
    if (!frame)
        return;
    // Floating tools stay out of windowList and are reached only through their own reference, so
    // the walks over documents do not meet them; the undo history below is the exception.
    if (!isFloatingToolKind(kind))
        windowList.append(frame);
    switch (kind) {
    case WindowKind::Data: {
        // The two lists start out alike but serve different orders: the stack is rearranged as
        // windows are raised and lowered, while the creation list changes only when a window is
        // removed.
        dataWindowStack.append(frame);
        dataWindowsCreated.append(frame);
        // The id is read through the frame, so the window must already sit inside it. An
        // unresolved id of -1 is not stored, which keeps -1 free to mean no window in the lookups.
        const int id = dataWindowIdOf(frame);
        if (id != -1)
            dataWindowsById.insert(id, frame);
        break;
    }
    case WindowKind::Plot: {
        plotWindowStack.append(frame);
        plotWindowsCreated.append(frame);
        const int id = plotWindowIdOf(frame);
        if (id != -1)
            plotWindowsById.insert(id, frame);
        break;
    }
    // Each of these kinds has a single reference; registering a second window of the same kind
    // replaces the first in it.
    case WindowKind::Layout: layoutRef = frame; break;
    case WindowKind::FormulaEntry: formulaEntryRef = frame; break;
    case WindowKind::MacroCalculator: macroCalculatorRef = frame; break;
    case WindowKind::PlotScript: plotScriptRef = frame; break;
    case WindowKind::Clipboard: clipboardRef = frame; break;
    case WindowKind::ColumnFormat: columnFormatRef = frame; break;
    case WindowKind::UndoHistory:
        // The one floating tool window that the stacking walks see.
        windowList.append(frame);
        undoViewRef = frame;
        break;
    default:
        break;
    }
}

void ZPApplication::unregisterDataWindow(int id)
{
    // Has to be called while the frame still exists: once it is destroyed the pointer reads as
    // null and the method returns without removing anything. The local copy keeps the frame known
    // after the id entry is removed.
    const QPointer<QWidget> frame = dataWindowsById.value(id);
    if (!frame)
        return;
    dataWindowsById.remove(id);
    removeFirst(dataWindowsCreated, frame);
    removeFirst(dataWindowStack, frame);
    removeFirst(windowList, frame);
    // Comes last, when the closing window is already out of every list.
    updateFormulaRunButton();
}

void ZPApplication::updateFormulaRunButton()
{
    if (FormulaEntry *formula = formulaEntry())
        formula->setRunButtonState();
}

void ZPApplication::unregisterPlotWindow(int id)
{
    // Like unregisterDataWindow(), this needs a live frame and drops it from the id table and all
    // three lists; the formula entry is not told.
    const QPointer<QWidget> frame = plotWindowsById.value(id);
    if (!frame)
        return;
    plotWindowsById.remove(id);
    removeFirst(plotWindowsCreated, frame);
    removeFirst(plotWindowStack, frame);
    removeFirst(windowList, frame);
}

void ZPApplication::forgetColumnFormatWindow()
{
    // Only the reference is dropped; the window itself is not deleted here.
    if (columnFormatRef)
        columnFormatRef = nullptr;
}

void ZPApplication::forgetUndoView()
{
    if (undoViewRef)
        undoViewRef = nullptr;
}

void ZPApplication::moveWindowToTop(QPointer<QWidget> frame)
{
    const int kind = windowKindOfFrame(frame);
    if (!frame || kind == WindowKind::NoKind)
        return;
    // Data and plot frames are moved in windowList and in their own stack together, so both keep
    // the same relative order. A frame already on top here is therefore on top of its own stack
    // too, and leaving early is correct. Floating tools missing from windowList also end here.
    if (!moveFrame(windowList, frame, true))
        return;
    if (kind == WindowKind::Data)
        moveFrame(dataWindowStack, frame, true);
    else if (kind == WindowKind::Plot)
        moveFrame(plotWindowStack, frame, true);
}

void ZPApplication::moveWindowToBottom(QPointer<QWidget> frame)
{
    const int kind = windowKindOfFrame(frame);
    if (!frame || kind == WindowKind::NoKind)
        return;
    // The same reasoning holds for the bottom: the lowest frame of windowList is also the lowest
    // of its own kind.
    if (!moveFrame(windowList, frame, false))
        return;
    if (kind == WindowKind::Data)
        moveFrame(dataWindowStack, frame, false);
    else if (kind == WindowKind::Plot)
        moveFrame(plotWindowStack, frame, false);
}

void ZPApplication::deleteRegisteredWindows()
{
    // Works on a local list because closing windows can take entries out of the register. A frame
    // may occur several times, for example in windowList and a creation list, yet is deleted once,
    // since its other pointers clear themselves.
    QVector<QPointer<QWidget>> frames = windowList;
    frames << columnFormatRef << macroCalculatorRef << undoViewRef << formulaEntryRef << clipboardRef
           << layoutRef << plotScriptRef;
    for (const FrameList *list : {&dataWindowsCreated, &plotWindowsCreated})
        frames += *list;
    for (const QPointer<QWidget> &frame : qAsConst(frames))
        delete frame.data();   // a frame already gone reads as null
}

// Lookups by place ----------------------------------------------------------

WindowBase *ZPApplication::findWindow(int place, int kind, WindowFilters filter) const
{
    // Place 0 is the front window, and the count runs from the end of windowList downwards. Frames
    // that fail a filter are passed over without being counted.
    const bool visibleOnly = filter.testFlag(WindowFilter::VisibleOnly);
    const bool skipFloatingTools = filter.testFlag(WindowFilter::SkipFloatingTools);
    int counter = 0;
    for (int i = windowList.size() - 1; i >= 0; --i) {
        QWidget *frame = windowList.at(i);
        if (!frame || (visibleOnly && !frame->isVisible()))
            continue;
        WindowBase *w = windowBaseFor(frame);
        if (!w)
            continue;
        if (skipFloatingTools && isFloatingToolKind(w->kind))
            continue;
        if (kind != WindowKind::AnyKind && w->kind != kind)
            continue;
        // Only a search for data windows leaves out the plots' private copies; with AnyKind such a
        // copy can be returned.
        const bool internal = kind == WindowKind::Data && isInternalDataWindow(frame);
        // Take data windows from the top A, a private copy, then B. Place 0 gives A. For place 1,
        // A raises the counter to 1, the copy matches but is refused, and B is returned.
        if (counter != place) {
            ++counter;   // internal data windows take their place in the count
            continue;
        }
        if (!internal)
            return w;
        // The next match is tried for the same place.
    }
    return nullptr;
}

WindowBase *ZPApplication::frontWindow(int kind, WindowFilters filter) const
{
    return findWindow(0, kind, filter);
}

WindowBase *ZPApplication::findDataOrPlotWindow(int place, bool visibleOnly) const
{
    int counter = 0;
    for (int i = windowList.size() - 1; i >= 0; --i) {
        QWidget *frame = windowList.at(i);
        if (!frame || (visibleOnly && !frame->isVisible()))
            continue;
        WindowBase *w = windowBaseFor(frame);
        if (!w || (w->kind != WindowKind::Data && w->kind != WindowKind::Plot))
            continue;
        // Here private copies are recognised whatever the search, because data and plot windows
        // are mixed; otherwise the counting follows findWindow().
        const bool internal = w->kind == WindowKind::Data && isInternalDataWindow(frame);
        if (counter != place) {
            ++counter;
            continue;
        }
        if (!internal)
            return w;
    }
    return nullptr;
}

WindowBase *ZPApplication::frontDocumentWindow() const
{
    for (int i = windowList.size() - 1; i >= 0; --i) {
        QWidget *frame = windowList.at(i);
        if (!frame || !frame->isVisible())
            continue;
        WindowBase *w = windowBaseFor(frame);
        // The undo history is in windowList too, so the kind has to be tested here to keep it from
        // passing as a document.
        if (w && !isFloatingToolKind(w->kind))
            return w;
    }
    return nullptr;
}

int ZPApplication::activeWindowKind() const
{
    QWidget *frame = mainWindow ? static_cast<QWidget *>(mainWindow->activeSubWindow())
                                : QApplication::activeWindow();
    // With no active window the frame is null, and the result is NoKind.
    return windowKindOfFrame(frame);
}

int ZPApplication::currentPlotWindowId() const
{
    // Searches from the top of the stack, so if several plots reported themselves as current the
    // frontmost would win.
    for (int i = plotWindowStack.size() - 1; i >= 0; --i) {
        auto *w = qobject_cast<PlotWindow *>(windowBaseFor(plotWindowStack.at(i)));
        if (w && w->kind == WindowKind::Plot && w->isCurrentPlot())
            return w->plotWindowId;
    }
    return -1;
}

int ZPApplication::previousDataWindowId(int dataWindowId, bool includeHidden) const
{
    const QPointer<QWidget> frame = dataWindowsById.value(dataWindowId);
    if (!frame)
        return -1;
    const int at = indexOfFrame(dataWindowStack, frame);
    if (at < 0)
        return -1;
    // Goes down the stacking order, not the creation order. With ids 3, 5, 8 from bottom to top,
    // the one before 8 is 5, or 3 if 5 is hidden and includeHidden is false; before 3 there is
    // none, giving -1.
    for (int i = at - 1; i >= 0; --i) {
        QWidget *below = dataWindowStack.at(i);
        if (!below || (!includeHidden && !below->isVisible()) || isInternalDataWindow(below))
            continue;
        const int id = dataWindowIdOf(below);
        if (id != -1)
            return id;
    }
    return -1;
}

PlotWindow *ZPApplication::plotWindowFromTop(int number) const
{
    // The number counts back from the newest plot in creation order, whatever the stacking. With
    // four plots, 0 reads index 3 and 3 reads index 0; numbers outside that range give null.
    if (number < 0 || number >= plotWindowsCreated.size())
        return nullptr;
    auto *w = qobject_cast<PlotWindow *>(windowBaseFor(plotWindowsCreated.at(plotWindowsCreated.size() - 1 - number)));
    return w && w->kind == WindowKind::Plot ? w : nullptr;
}

// Counts in the same direction as plotWindowFromTop(): with ids 2, 4, 7 in order of creation, 7 is
// number 0 and 2 is number 2. Entries without a valid id are not counted.
int ZPApplication::plotWindowNumber(int plotWindowId) const
{
    int count = 0;
    for (int i = plotWindowsCreated.size() - 1; i >= 0; --i) {
        const int id = plotWindowIdOf(plotWindowsCreated.at(i));
        if (id == -1)
            continue;
        if (id == plotWindowId)
            return count;
        ++count;
    }
    return -1;
}

int ZPApplication::plotWindowCount() const
{
    return plotWindowsCreated.size();
}

int ZPApplication::oldestClosablePlotWindowId(int excludeId) const
{
    const int current = currentPlotWindowId();
    const PlotScriptWindow *script = plotScriptWindow();
    // Without a script window this is -1, which excludes nothing extra because plots with that id
    // are skipped already.
    const int templateId = script ? script->templateWindowId() : -1;
    for (const QPointer<QWidget> &frame : plotWindowsCreated) {
        const int id = plotWindowIdOf(frame);
        // The creation list starts with the oldest plot, so the first one to pass is the answer.
        // The current plot, the script's template, the caller's exclusion and embedded plots are
        // never offered for closing.
        if (id == -1 || id == current || id == templateId || id == excludeId || isOleWindow(id))
            continue;
        return id;
    }
    return -1;
}

// Lookups by id -------------------------------------------------------------

DataWindow *ZPApplication::dataWindowById(int id) const
{
    // An unknown id yields a null pointer from the table, which windowBaseFor() and the cast pass
    // on as null, so callers need only one test.
    return qobject_cast<DataWindow *>(windowBaseFor(dataWindowsById.value(id)));
}

PlotWindow *ZPApplication::plotWindowById(int id) const
{
    auto *w = qobject_cast<PlotWindow *>(windowBaseFor(plotWindowsById.value(id)));
    return w && w->kind == WindowKind::Plot ? w : nullptr;
}

bool ZPApplication::hasPlotWindow(int id) const
{
    return plotWindowById(id) != nullptr;
}

int ZPApplication::dataWindowIdOf(QWidget *frame) const
{
    auto *w = qobject_cast<DataWindow *>(windowBaseFor(frame));
    // Both the type and the kind must match; anything else, including a null frame, gives -1.
    return w && w->kind == WindowKind::Data ? w->dataWindowId : -1;
}

int ZPApplication::plotWindowIdOf(QWidget *frame) const
{
    auto *w = qobject_cast<PlotWindow *>(windowBaseFor(frame));
    return w && w->kind == WindowKind::Plot ? w->plotWindowId : -1;
}

// Tool windows --------------------------------------------------------------

FormulaEntry *ZPApplication::formulaEntry() const
{
    // Null until the window has been registered and again after its frame is destroyed. The other
    // tool window lookups below work the same way.
    return qobject_cast<FormulaEntry *>(windowBaseFor(formulaEntryRef));
}

MacroCalculator *ZPApplication::macroCalculator() const
{
    return qobject_cast<MacroCalculator *>(windowBaseFor(macroCalculatorRef));
}

LayoutWindow *ZPApplication::layoutWindow() const
{
    return qobject_cast<LayoutWindow *>(windowBaseFor(layoutRef));
}

PlotScriptWindow *ZPApplication::plotScriptWindow() const
{
    return qobject_cast<PlotScriptWindow *>(windowBaseFor(plotScriptRef));
}

ClipboardWindow *ZPApplication::clipboardWindow() const
{
    return qobject_cast<ClipboardWindow *>(windowBaseFor(clipboardRef));
}

ColumnFormat *ZPApplication::columnFormatWindow() const
{
    return qobject_cast<ColumnFormat *>(windowBaseFor(columnFormatRef));
}

// Conversions ---------------------------------------------------------------

WindowBase *ZPApplication::windowBaseFor(QWidget *frame) const
{
    if (!frame)
        return nullptr;
    // With a main window the frame must be the sub-window, and the window proper is its content.
    // Passing the window itself then gives null, so callers holding a window convert it with
    // subWindowFor() first.
    if (mainWindow) {
        auto *sub = qobject_cast<MainSubWindow *>(frame);
        return sub ? qobject_cast<WindowBase *>(sub->widget()) : nullptr;
    }
    return qobject_cast<WindowBase *>(frame);
}

QWidget *ZPApplication::subWindowFor(const WindowBase *window) const
{
    if (!window)
        return nullptr;
    // The inverse of windowBaseFor(): the frame is the direct parent, so a window not yet placed
    // in a sub-window has none and the result is null.
    if (mainWindow)
        return qobject_cast<MainSubWindow *>(window->parentWidget());
    return const_cast<WindowBase *>(window);
}

int ZPApplication::windowKind(const WindowBase *window)
{
    return window ? window->kind : WindowKind::NoKind;
}

int ZPApplication::windowKindOfFrame(QWidget *frame) const
{
    return windowKind(windowBaseFor(frame));
}

QPoint ZPApplication::windowFramePosition(const WindowBase *window) const
{
    const QWidget *frame = subWindowFor(window);
    // With a main window the position is relative to the sub-window's parent, otherwise it is on
    // the screen. Without a frame it is (-1, -1).
    return frame ? frame->pos() : QPoint(-1, -1);
}

bool ZPApplication::isWindowFrameVisible(const WindowBase *window) const
{
    const QWidget *frame = subWindowFor(window);
    return frame && frame->isVisible();
}

bool ZPApplication::isInternalDataWindow(QWidget *frame) const
{
    // A null frame or another kind of window fails the cast and counts as not internal, so no
    // check is needed before the call.
    const auto *w = qobject_cast<DataWindow *>(windowBaseFor(frame));
    return w && w->isPlotDataCopy();
}

bool ZPApplication::isScriptTemplateWindow(QWidget *frame) const
{
    const PlotScriptWindow *script = plotScriptWindow();
    if (!script)
        return false;
    const int id = plotWindowIdOf(frame);
    // The test for -1 keeps frames that are not plots from being compared with the script's
    // template id.
    return id != -1 && script->usesTemplateWindow(id);
}

bool ZPApplication::isOleWindow(int plotWindowId) const
{
    // Only the embedding bridge registers embedded items; without it no
    // window is one.
    return oleServer && oleServer->isOleItemWindow(plotWindowId);
}
