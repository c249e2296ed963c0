// The menus and the tool bar fitted to the front window's kind, and the
// Hide Window list.

#include "app/ZPApplication.h"

#include "commands/MenuLists.h"
#include "core/MenuListPlaceholder.h"
#include "datawindow/DataWindow.h"

#include <QAction>
#include <QMenu>
#include <QUndoGroup>

namespace {

// Fits the menu bar and tool bar to a window kind in two passes, each driven by a table searched
// by kind: the first shows or hides whole menus and button groups, the second enables or disables
// entries. The enabling pass sets complete menus first and then switches single entries, so the
// later steps must stay later. With no window left, a separate path disables the menus' entries
// and brings back a few. The last part fills the Hide Window menu and lists the data windows, both
// from the end of their lists backwards.
constexpr int Unchanged = -1;
constexpr int Off = 0;
constexpr int On = 1;

// Which menus stand in the menu bar and which tool-bar groups show, by
// window kind.
struct VisibilityRow
{
    // The key that rowOfKind compares. A kind without a row, such as 8 in kVisibility, leaves menu
    // visibility and button groups as they were.
    int kind;
    int data, functions, macros, object, curveFit, layout;   // menus 12, 13, 14, 15, 17, 19
    // These take On or Off only: they are tested with == On, so Unchanged would hide the group
    // instead of leaving it alone.
    int editGroup, findGroup, undoGroup, objectGroup;          // tool-bar buttons 5-9, 10-11, 12-14, 15-19
};

// Rows are found by their kind, not by position, so their order is free. Kind 6 keeps whichever
// menus the previous window left in the bar but hides all four button groups.
const VisibilityRow kVisibility[] = {
    {0, On, On, On, Off, Off, Off, On, On, On, Off},
    {7, On, On, On, Off, Off, Off, On, On, On, Off},
    {1, Off, Off, Off, On, On, Off, On, Off, On, On},
    {2, Off, Off, Off, On, Off, On, On, Off, On, On},
    {3, On, On, On, Off, Off, Off, On, On, Off, Off},
    {4, On, On, On, Off, Off, Off, On, On, Off, Off},
    {5, On, On, On, Off, Off, Off, Off, Off, Off, Off},
    {6, Unchanged, Unchanged, Unchanged, Unchanged, Unchanged, Unchanged, Off, Off, Off, Off},
};

// Whether each menu's entries start enabled, by window kind; the
// exceptions of each kind follow in setMenuEnablingForKind.
struct EnablingRow
{
    int kind;
    // Positions match kEnablingMenus one for one; a menu added there needs a value in the same
    // place in every row.
    int states[9];   // menus 7, 11, 12, 13, 14, 15, 17, 19, 21
};

// Gives the menu number for each position in states. For kind 1, states[1] is On and enables menu
// 11, while states[2] is Off and disables menu 12.
const int kEnablingMenus[9] = {7, 11, 12, 13, 14, 15, 17, 19, 21};

// Enabling does not depend on visibility: kind 0 enables menu 15 although kVisibility hides it.
const EnablingRow kEnabling[] = {
    {0, {On, Off, On, On, On, On, On, On, On}},
    {7, {On, Off, On, On, On, On, On, On, On}},
    {1, {On, On, Off, Off, Off, On, On, On, On}},
    {2, {Off, Off, Off, Off, Off, On, On, On, On}},
    {3, {On, Off, Off, On, On, On, On, On, On}},
    {4, {On, Off, Off, On, On, On, On, On, On}},
    {5, {Off, Off, Off, Off, Off, On, On, On, On}},
    {6, {Off, Off, Off, Off, Off, Off, Off, Off, On}},
    {8, {Unchanged, Unchanged, Unchanged, Unchanged, Unchanged, On, On, On, On}},
};

// N is deduced from the array, so the loop covers the whole table however many rows it has. The
// result points into the table itself, and is null when no row has the kind.
template <typename Row, int N>
const Row *rowOfKind(const Row (&rows)[N], int kind)
{
    for (const Row &r : rows) {
        if (r.kind == kind)
            return &r;
    }
    return nullptr;
}

bool isDataKind(int kind)
{
    return kind == WindowKind::Data || kind == WindowKind::ColumnFormat;
}

} // namespace

void ZPApplication::setMenusForWindowKind(int kind)
{
    setMenuVisibilityForKind(kind);
    setMenuEnablingForKind(kind);
}

// Disables the entries of every menu in the bar except menus 21 and 1, then switches back on those
// that still apply without a window.
void ZPApplication::setMenusForNoWindow()
{
    // The next window's kind is applied in full, whatever kind came last.
    menuKind = WindowKind::NoKind;
    if (!menuBar)
        return;
    const QMenu *windows = menu(21);
    const QMenu *help = menu(1);
    const QList<QAction *> bar = menuBar->actions();
    for (QAction *entry : bar) {
        QMenu *m = entry->menu();
        if (m && m != windows && m != help)
            setMenuItemsEnabled(m, false);
    }
    // Has to follow the loop above, which would otherwise disable these entries again. Action ids
    // and menu ids are separate numberings: action(5) here is not menu(5) below.
    for (int id : {5, 6, 14, 20}) {
        if (QAction *a = action(id))
            a->setEnabled(true);
    }
    // Both the submenu's own entry and its contents are restored, since the recursive disabling
    // reaches both. A placeholder inside stays disabled.
    if (QMenu *recent = menu(5)) {
        recent->menuAction()->setEnabled(true);
        setMenuItemsEnabled(recent, true);
    }
    if (QAction *rename = action(181))
        rename->setEnabled(false);
    for (int button : {ToolButton::Save, ToolButton::Print, ToolButton::Cut, ToolButton::Copy, ToolButton::Paste,
                       ToolButton::Clear, ToolButton::Find, ToolButton::FindAgain, ToolButton::Undo, ToolButton::Redo,
                       ToolButton::Group, ToolButton::Ungroup, ToolButton::ToFront, ToolButton::ToBack})
        setToolButtonEnabled(button, false);
}

void ZPApplication::setMenuVisibilityForKind(int kind)
{
    Edit_ShowCutCopyPaste(isDataKind(kind), true);

    // The Save and Save As texts for kinds the switch does not name. A plot uses strings 18 and 23
    // instead.
    int save = 17, saveAs = 22;
    switch (kind) {
    case WindowKind::Plot: save = 18; saveAs = 23; break;
    case WindowKind::Layout: save = 19; saveAs = 24; break;
    case WindowKind::PlotScript: save = 20; saveAs = 25; break;
    default: break;
    }
    if (QAction *a = action(10))
        a->setText(menuString(save));
    if (QAction *a = action(11))
        a->setText(menuString(saveAs));

    // Looked up after the Save texts are set, so a kind without a row still gets those texts.
    const VisibilityRow *row = rowOfKind(kVisibility, kind);
    if (!row)
        return;
    // Runs parallel to menuNumbers: both must keep the same order and the same length of six.
    const int menuStates[] = {row->data, row->functions, row->macros, row->object, row->curveFit, row->layout};
    const int menuNumbers[] = {12, 13, 14, 15, 17, 19};
    for (int i = 0; i < 6; ++i) {
        QMenu *m = menu(menuNumbers[i]);
        // Unchanged skips the menu, so it keeps the visibility the previous window kind gave it.
        if (m && menuStates[i] != Unchanged)
            m->menuAction()->setVisible(menuStates[i] == On);
    }
    showEditButtons(row->editGroup == On);
    showFindButtons(row->findGroup == On);
    showUndoButtons(row->undoGroup == On);
    showArrangeButtons(row->objectGroup == On);
}

// Sets every entry of a menu and, by calling itself, of its submenus. A null pointer or a widget
// that is not a menu is ignored, so callers can pass menu(id) unchecked.
void ZPApplication::setMenuItemsEnabled(QWidget *menuWidget, bool enabled)
{
    auto *m = qobject_cast<QMenu *>(menuWidget);
    if (!m)
        return;
    const QList<QAction *> entries = m->actions();
    for (QAction *a : entries) {
        if (a->isSeparator())
            continue;
        // A placeholder stays disabled even when the rest of its menu is enabled, as it stands for
        // an empty list and not for a command.
        a->setEnabled(enabled && !isMenuPlaceholder(a));
        if (QMenu *sub = a->menu())
            setMenuItemsEnabled(sub, enabled);
    }
}

// Enables the whole menu first and then takes out what the kind does not allow; the other way
// round, the exceptions would be lost.
void ZPApplication::setFileMenuEnabling(int kind)
{
    setMenuItemsEnabled(menu(2), true);
    auto disable = [this](int id) {
        if (QAction *a = action(id))
            a->setEnabled(false);
    };
    // Other kinds lose action 7 here, but their Find buttons are left as they are.
    if (isDataKind(kind)) {
        setToolButtonEnabled(ToolButton::Find, true);
        setToolButtonEnabled(ToolButton::FindAgain, true);
    } else {
        disable(7);
    }
    // Saving and printing are ruled out separately: a formula entry can print but not save, a plot
    // script can save but not print, and the clipboard can do neither.
    const bool noSave = kind == WindowKind::FormulaEntry || kind == WindowKind::MacroCalculator
                        || kind == WindowKind::Clipboard;
    if (noSave) {
        disable(10);
        disable(11);
    }
    setToolButtonEnabled(ToolButton::Save, !noSave);
    const bool noPrint = kind == WindowKind::PlotScript || kind == WindowKind::Clipboard;
    if (noPrint) {
        disable(17);
        disable(15);
    }
    setToolButtonEnabled(ToolButton::Print, !noPrint);
}

void ZPApplication::setEditMenuEnabling(int kind)
{
    auto disable = [this](std::initializer_list<int> ids) {
        for (int id : ids) {
            if (QAction *a = action(id))
                a->setEnabled(false);
        }
    };
    switch (kind) {
    case WindowKind::Data:
    case WindowKind::ColumnFormat:
        setMenuItemsEnabled(menu(6), true);
        // Undo and redo follow the undo group's real state; with no group both are disabled.
        if (QAction *a = action(28))
            a->setEnabled(undoGroup && undoGroup->canUndo());
        if (QAction *a = action(29))
            a->setEnabled(undoGroup && undoGroup->canRedo());
        disable({44});
        break;
    case WindowKind::Plot:
    case WindowKind::Layout:
        setMenuItemsEnabled(menu(6), true);
        disable({28, 29, 32, 38, 41, 42, 44, 45, 40});
        break;
    case WindowKind::FormulaEntry:
    case WindowKind::MacroCalculator:
        setMenuItemsEnabled(menu(6), true);
        disable({28, 29, 44, 45, 40});
        break;
    case WindowKind::PlotScript:
        setMenuItemsEnabled(menu(6), true);
        disable({28, 29, 32, 34, 36, 38, 41, 42, 43, 44, 45, 40});
        break;
    case WindowKind::Clipboard:
        setMenuItemsEnabled(menu(6), false);
        break;
    // A kind not listed keeps its Edit menu as it was, apart from the two entries disabled below.
    default:
        break;
    }
    // The plot window's own menu state enables them where they apply.
    disable({190, 191});
}

void ZPApplication::setMenuEnablingForKind(int kind)
{
    setFileMenuEnabling(kind);
    setEditMenuEnabling(kind);

    // A kind without a row stops here, so none of the exceptions below apply to it.
    const EnablingRow *row = rowOfKind(kEnabling, kind);
    if (!row)
        return;
    for (int i = 0; i < 9; ++i) {
        if (row->states[i] != Unchanged)
            setMenuItemsEnabled(menu(kEnablingMenus[i]), row->states[i] == On);
    }
    // Takes an inclusive range of action ids and skips ids that have no action: set(79, 79, false)
    // touches one entry, set(136, 142, false) up to seven.
    auto set = [this](int first, int last, bool on) {
        for (int id = first; id <= last; ++id) {
            if (QAction *a = action(id))
                a->setEnabled(on);
        }
    };
    // Sort, series, transpose, slice and bin need a block of cells in the
    // front data window (the one behind a tool window in front).
    auto bySelection = [this, &set] {
        // With no visible data window d is null, and actions 111 to 116 are disabled.
        const auto *d = qobject_cast<DataWindow *>(frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
        set(111, 116, d && d->worksheet()->hasMultiCellSelection());
    };
    // Must follow the table loop, which sets whole menus at once and would overwrite these single
    // entries.
    switch (kind) {
    case WindowKind::Data:
    case WindowKind::ColumnFormat:
    case WindowKind::FormulaEntry:
    case WindowKind::MacroCalculator:
        set(79, 79, false);
        set(80, 83, true);
        bySelection();
        break;
    case WindowKind::Plot:
        set(79, 79, false);
        set(93, 93, false);
        if (QMenu *align = menu(16))
            align->setEnabled(true);
        set(136, 142, false);
        set(158, 158, false);
        break;
    case WindowKind::Layout:
        // These ids are not consecutive, so each is passed as a range of one.
        for (int id : {88, 187, 96, 97})
            set(id, id, true);
        if (QMenu *align = menu(16))
            align->setEnabled(true);
        set(136, 142, false);
        break;
    case WindowKind::PlotScript:
        set(126, 127, true);
        break;
    default:
        break;
    }
    if (kind == WindowKind::FormulaEntry || kind == WindowKind::MacroCalculator || kind == WindowKind::PlotScript
        || kind == WindowKind::Clipboard)
        set(181, 181, false);
}

// The Hide Window list (menu 22) --------------------------------------------

void ZPApplication::rebuildWindowsMenu()
{
    QMenu *list = menu(22);
    if (!list)
        return;
    // The list is built anew each time, so names, visibility and stored positions match the
    // windows as they are now.
    clearMenuLater(list);
    const QKeySequence key = keySequence(shortcutKeyIndex(165));
    bool first = true;
    // Runs from the end of windowList, so its last window comes first in the menu.
    for (int i = windowList.size() - 1; i >= 0; --i) {
        QWidget *frame = windowList.at(i);
        if (!frame || !frame->isVisible() || isInternalDataWindow(frame))
            continue;
        const WindowBase *w = windowBaseFor(frame);
        if (!w || w->kind == WindowKind::NoKind || isWindowMinimized(w))
            continue;
        QAction *a = list->addAction(w->name);
        // Stores the position in windowList, not the window, so the number fits only the list as
        // it stood at this rebuild.
        a->setData(i);
        // The first window that passes the checks gets the shortcut. If the last of four is
        // hidden, the one at index 2 has it.
        if (first) {
            a->setShortcut(key);
            registerListEntry(165, a);
            first = false;
        }
    }
    // Still true when no window was listed. The placeholder then takes over the shortcut and entry
    // 165, so that entry has an action in either case.
    if (first) {
        QAction *a = list->addAction(menuString(206));
        a->setShortcut(key);
        markMenuPlaceholder(a);
        registerListEntry(165, a);
    }
}

// Returns name and id pairs, starting from the end of dataWindowsCreated. Vanished frames,
// internal data windows and frames that hold no DataWindow are left out.
QVector<QPair<QString, int>> ZPApplication::dataWindowList() const
{
    QVector<QPair<QString, int>> out;
    for (int i = dataWindowsCreated.size() - 1; i >= 0; --i) {
        QWidget *frame = dataWindowsCreated.at(i);
        if (!frame || isInternalDataWindow(frame))
            continue;
        if (const auto *d = qobject_cast<const DataWindow *>(windowBaseFor(frame)))
            out.append(qMakePair(d->name, int(d->dataWindowId)));
    }
    return out;
}
