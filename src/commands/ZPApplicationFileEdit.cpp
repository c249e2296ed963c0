// The File and Edit menu commands: each finds its target window and calls
// one of its operations; the handlers that fit both menus to the front
// window while they are open.

#include "app/ZPApplication.h"

#include "core/AppServices.h"
#include "core/MenuListPlaceholder.h"
#include "core/editor_area.h"
#include "calc/FormulaEntry.h"
#include "calc/MacroCalculator.h"
#include "commands/CommandTargets.h"
#include "commands/MenuLists.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowClipboard.h"
#include "files/DocumentFiles.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

// Carries out the File and Edit commands on a target looked up at the moment of the call, and
// adapts both menus while they are open. Opening a menu reads the Shift key, records the active
// window kind and swaps entries that share a place, such as plain and titled copying. Closing it
// puts the entries back into their resting state, so that their shortcuts work. The recorded kind
// and editor mode link the two halves: the Edit menu's hide handler undoes what the show handler
// recorded, whatever window is active by then.
void setActionsVisible(const ZPApplication &app, std::initializer_list<int> ids, bool visible)
{
    for (int id : ids) {
        // An id without an action is skipped, so the rest of the list still takes effect.
        if (QAction *a = app.action(id))
            a->setVisible(visible);
    }
}

// An open menu takes its new size at once.
void refreshMenuGeometry(QMenu *menu)
{
    if (!menu)
        return;
    // The size follows from the entries now visible, so call this after the visibility changes,
    // not before.
    menu->adjustSize();
    if (menu->isVisible())
        menu->update();
}

bool shiftHeldNow()
{
    bool keys[4];
    queryModifierKeys(keys);
    // The first of the four flags is the one used as Shift.
    return keys[0];
}

// Whether the plot shown by a plot or layout window has selected items;
// plots have no selectable items yet.
bool plotHasSelection(const PlotWindow *)
{
    return false;
}

} // namespace

// File menu -----------------------------------------------------------------

void ZPApplication::File_NewDataWindow()
{
    // Columns come before rows: the new window has 10 columns and 100 rows.
    createDataWindow(10, 100, NewWindowFlag::Shown | NewWindowFlag::ReportLimit);
}

void ZPApplication::File_Close()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doClose(false);
}

void ZPApplication::File_CloseNoSave()
{
    // The flag is the sole difference from File_Close: true closes without saving.
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doClose(true);
}

void ZPApplication::File_Save()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doSave();
}

void ZPApplication::File_SaveAs()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doSaveAs();
}

void ZPApplication::File_PageSetup()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doPageSetup();
}

void ZPApplication::File_NewLayout()
{
    createNewLayoutWin(true);
}

void ZPApplication::File_Print()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doPrint();
}

void ZPApplication::File_UpdateObject()
{
    // Only an embedded plot has anything to update.
    const auto *plot = qobject_cast<PlotWindow *>(CommandTargets::frontWindowOfKind(*this, WindowKind::Plot));
    // The cast gives null when there is no plot window, so the pointer is tested before it is
    // asked whether it is embedded.
    if (plot && plot->isOleItem())
        updateOleItem(plot->plotWindowId);
}

void ZPApplication::File_UpdateReturn()
{
    const auto *plot = qobject_cast<PlotWindow *>(CommandTargets::frontWindowOfKind(*this, WindowKind::Plot));
    if (plot && plot->isOleItem())
        updateOleItemAndReturn(plot->plotWindowId);
}

void ZPApplication::File_OpenRecentFile(int which)
{
    // The index comes from a menu entry built earlier, so it is checked against the list as it is
    // now. With three entries 0 to 2 are accepted, while 3 or -1 beeps.
    if (which < 0 || which >= recentFiles.count()) {
        beep();
        return;
    }
    // The path is taken out before the open, because opening can reorder the list and the index
    // would then name another file.
    const QString path = recentFiles.entries().at(which).filePath();
    // The entry stays whatever happens; a successful open moves it up.
    if (QFileInfo(path).isFile())
        openDocumentFile(path, OpenFlag::ShowImportDialog | OpenFlag::AskIfNoSuffix);
    else
        showErrorMessageArg(96, path);
}

void ZPApplication::File_ClearRecentHistory()
{
    recentFiles.setEntries(QVector<RecentFile>());
}

void ZPApplication::File_AboutToShow()
{
    // The key state is read once, on opening, and passed in, so the menu does not change if Shift
    // is released while it is open.
    prepareFileMenu(shiftHeldNow());
}

void ZPApplication::prepareFileMenu(bool shiftHeld)
{
    fileMenuShiftHeld = shiftHeld;
    fileMenuWindowKind = activeWindowKind();

    // The plot matters only when the active window is itself a plot; one lying behind a data
    // window leaves the ordinary File entries in place.
    const auto *plot = fileMenuWindowKind == WindowKind::Plot
                           ? qobject_cast<PlotWindow *>(frontWindow(WindowKind::Plot, WindowFilter::VisibleOnly))
                           : nullptr;
    if (plot && plot->isOleItem()) {
        // An embedded plot trades the two close entries and the save entry for the two update
        // entries.
        setActionsVisible(*this, {8, 9, 10}, false);
        setActionsVisible(*this, {192, 193}, true);
    } else {
        setActionsVisible(*this, {192, 193}, false);
        // One of the two close entries is shown at a time: without Shift entry 8 is visible and 9
        // hidden, with Shift the reverse. Entry 10 needs no call here, since File_AboutToHide left
        // it visible.
        setActionsVisible(*this, {8}, !shiftHeld);
        setActionsVisible(*this, {9}, shiftHeld);
    }

    QMenu *recent = menu(5);
    if (recent) {
        // The submenu is rebuilt on each opening, so changes to the recent list need no notice to
        // the menu.
        clearMenuLater(recent);
        if (recentFiles.count() > 0) {
            const QVector<QString> names = recentFiles.fileNames(false);
            for (int i = 0; i < names.size(); ++i) {
                QAction *a = recent->addAction(names.at(i));
                // The entry captures its position by value, not its path. The names must therefore
                // come in the same order as the entries that File_OpenRecentFile indexes.
                connect(a, &QAction::triggered, this, [this, i] { File_OpenRecentFile(i); });
            }
            recent->addSeparator();
            QAction *clear = recent->addAction(menuString(34));
            connect(clear, &QAction::triggered, this, &ZPApplication::File_ClearRecentHistory);
        } else {
            // An empty history still gets one entry, marked as a placeholder and connected to
            // nothing.
            markMenuPlaceholder(recent->addAction(menuString(33)));
        }
    }
    refreshMenuGeometry(menu(2));
}

void ZPApplication::File_AboutToHide()
{
    // Every entry visible, and its key live, while the menu is closed.
    setActionsVisible(*this, {8, 9, 192, 193, 10}, true);
    refreshMenuGeometry(menu(2));
    // The recorded state is valid only while the menu is open.
    fileMenuWindowKind = WindowKind::NoKind;
    fileMenuShiftHeld = false;
}

void ZPApplication::File_ShowCloseWindow(bool visible, bool isShifted)
{
    setActionsVisible(*this, {isShifted ? 9 : 8}, visible);
}

void ZPApplication::File_ShowOLEUpdatItems(bool visible)
{
    setActionsVisible(*this, {192, 193}, visible);
}

void ZPApplication::File_ShowSaveWindow(bool visible)
{
    setActionsVisible(*this, {10}, visible);
}

// Edit menu -----------------------------------------------------------------

void ZPApplication::Edit_EditorUndo()
{
    // This reaches the undo of the window's text editor area; ToolBarUndo calls the window's
    // general undo instead.
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doEditorAreaUndo();
}

void ZPApplication::Edit_EditorRedo()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doEditorAreaRedo();
}

void ZPApplication::ToolBarUndo()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doUndo();
}

void ZPApplication::ToolBarRedo()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doRedo();
}

void ZPApplication::Edit_Cut()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doCut(false);
}

void ZPApplication::Edit_CutTitles()
{
    // The argument asks for column titles as well. Titles belong to data windows, so that kind is
    // requested here, while Edit_Cut takes whatever window is in front.
    if (WindowBase *w = CommandTargets::frontWindowOfKind(*this, WindowKind::Data))
        w->doCut(true);
}

void ZPApplication::Edit_Copy()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doCopy(false);
}

void ZPApplication::Edit_CopyTitles()
{
    if (WindowBase *w = CommandTargets::frontWindowOfKind(*this, WindowKind::Data))
        w->doCopy(true);
}

void ZPApplication::Edit_Paste()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doPaste(false);
}

void ZPApplication::Edit_PasteTitles()
{
    if (WindowBase *w = CommandTargets::frontWindowOfKind(*this, WindowKind::Data))
        w->doPaste(true);
}

void ZPApplication::Edit_Clear()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doClear(false);
}

void ZPApplication::Edit_ClearTitles()
{
    // Any kind: the windows without titles clear as they always do.
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doClear(true);
}

void ZPApplication::Edit_ClearData()
{
    // The same operation as the Delete key on the grid.
    clearDataCommand(qobject_cast<DataWindow *>(frontWindow(WindowKind::Data, WindowFilter::VisibleOnly)));
}

void ZPApplication::Edit_ToggleBinaryTextMode(bool)
{
    // The entry is not checkable; the mode itself is the state.
    if (action(40))
        Edit_SetBinaryMode(!binaryClipboardMode);
}

void ZPApplication::Edit_Find()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doFind(false);
}

void ZPApplication::Edit_FindAgain()
{
    // True repeats the previous search; Edit_Find passes false to start a new one.
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doFind(true);
}

void ZPApplication::Edit_SelectAll()
{
    if (WindowBase *w = CommandTargets::frontWindow(*this))
        w->doSelectAll();
}

void ZPApplication::Edit_AboutToShow()
{
    prepareEditMenu(shiftHeldNow());
}

void ZPApplication::prepareEditMenu(bool shiftHeld)
{
    editMenuShiftHeld = shiftHeld;
    editMenuWindowKind = activeWindowKind();
    // Edit_AboutToHide still needs this value and does not reset it, so it is cleared here before
    // the focus is examined again.
    editMenuEditorMode = false;
    // This stays true unless the titled variants are chosen below, which takes Shift and a data
    // window whose note is not being edited.
    bool plainVariants = true;
    bool changed = false;

    switch (editMenuWindowKind) {
    case WindowKind::Data:
    case WindowKind::ColumnFormat: {
        const auto *data = qobject_cast<DataWindow *>(frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
        const editor_area *note = data ? data->noteEditor() : nullptr;
        // Both tests are needed: a hidden note must not turn the menu to text editing, nor must a
        // visible one while the grid has the focus.
        if (note && note->isVisible() && note->editorHasFocus())
            editMenuEditorMode = true;
        // Shift picks the titled variants for the grid only. With Shift held over the grid, 32,
        // 34, 36 and 38 disappear and 33, 35, 37 and 39 take their places; in the note Shift is
        // ignored, since plain text has no column titles.
        if (!editMenuEditorMode && shiftHeld) {
            Edit_ShowCutCopyPaste(false, false);
            Edit_ShowCutCopyPaste(true, true);
            plainVariants = false;
            changed = true;
        }
        break;
    }
    case WindowKind::Plot:
        if (const auto *plot = qobject_cast<PlotWindow *>(frontWindow(WindowKind::Plot, WindowFilter::VisibleOnly))) {
            // The copy entry is renamed while the menu is open; Edit_AboutToHide puts the resting
            // text back.
            Edit_SetCopyPlotText(false, plotHasSelection(plot), false);
            changed = true;
        }
        break;
    case WindowKind::Layout:
        if (const LayoutWindow *layout = layoutWindow()) {
            Edit_SetCopyPlotText(false, plotHasSelection(layout), true);
            changed = true;
        }
        break;
    case WindowKind::FormulaEntry:
        if (const FormulaEntry *formula = formulaEntry())
            editMenuEditorMode = formula->editorHasFocus();
        break;
    case WindowKind::MacroCalculator:
        if (const MacroCalculator *calculator = macroCalculator())
            editMenuEditorMode = calculator->programEditorHasFocus();
        break;
    default:
        break;
    }
    // With the focus in a text editor, the general undo pair 28 and 29 gives way to the editor
    // pair 30 and 31. This runs after the switch because three kinds of window can set the mode.
    if (editMenuEditorMode) {
        Edit_ShowUndoRedo(false, false);
        Edit_ShowUndoRedo(true, true);
        changed = true;
    }
    // The titled variants may still be visible from the last closing, so they have to be hidden
    // here for every kind of window, not just for data windows.
    if (plainVariants) {
        Edit_ShowCutCopyPaste(true, false);
        Edit_ShowCutCopyPaste(false, true);
    }
    if (changed)
        refreshMenuGeometry(menu(6));
}

void ZPApplication::Edit_AboutToHide()
{
    // The mode recorded on opening decides, not the present focus, so the swap of the undo pairs
    // is undone exactly when it was made.
    if (editMenuEditorMode) {
        Edit_ShowUndoRedo(true, false);
        Edit_ShowUndoRedo(false, true);
    }
    // The recorded kind is used because the command just chosen may have activated or closed a
    // window.
    switch (editMenuWindowKind) {
    case WindowKind::Data:
    case WindowKind::ColumnFormat:
        if (!editMenuEditorMode) {
            // The titled variants stay visible while the menu is closed, as
            // the data window's menu set has them, so that their keys work.
            Edit_ShowCutCopyPaste(true, false);
            Edit_ShowCutCopyPaste(true, true);
        }
        break;
    case WindowKind::Plot:
        if (frontWindow(WindowKind::Plot, WindowFilter::VisibleOnly))
            Edit_SetCopyPlotText(true);
        break;
    case WindowKind::Layout:
        if (layoutWindow())
            Edit_SetCopyPlotText(true);
        break;
    default:
        break;
    }
    refreshMenuGeometry(menu(6));
    editMenuShiftHeld = false;
    editMenuWindowKind = WindowKind::NoKind;
}

void ZPApplication::Edit_ShowCutCopyPaste(bool visible, bool isShifted)
{
    // The ids interleave: even numbers from 32 to 38 are the plain entries, and the odd number
    // after each is its titled variant.
    if (isShifted)
        setActionsVisible(*this, {33, 35, 37, 39}, visible);
    else
        setActionsVisible(*this, {32, 34, 36, 38}, visible);
}

void ZPApplication::Edit_ShowUndoRedo(bool visible, bool editorMode)
{
    if (editorMode)
        setActionsVisible(*this, {30, 31}, visible);
    else
        setActionsVisible(*this, {28, 29}, visible);
}

void ZPApplication::Edit_SetCopyPlotText(bool restoreOriginal, bool selectionAvailable, bool isLayout)
{
    QAction *copy = action(34);
    if (!copy)
        return;
    // The tests run in order of precedence: restoring beats a selection, and a selection beats the
    // layout wording. For a layout with nothing selected the call (false, false, true) ends at 53;
    // a single argument of true gives 49 whatever the window.
    int text = 51;   // "Copy Graph..."
    if (restoreOriginal)
        text = 49;
    else if (selectionAvailable)
        text = 52;
    else if (isLayout)
        text = 53;
    copy->setText(menuString(text));
}

void ZPApplication::Edit_SetBinaryMode(bool isBinaryMode)
{
    QAction *mode = action(40);
    // Without the menu entry the mode stays as it was, so the flag and the text change together or
    // not at all.
    if (!mode)
        return;
    binaryClipboardMode = isBinaryMode;
    // Text 58 goes with binary mode on, 59 with it off.
    mode->setText(menuString(isBinaryMode ? 58 : 59));
}
