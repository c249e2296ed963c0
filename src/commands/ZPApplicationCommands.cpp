// The command layer of the application object: its actions, menus and
// shortcuts and the slots its own signals reach.

#include "app/ZPApplication.h"

#include "app/FileTypes.h"
#include "app/WindowBase.h"
#include "commands/ActionTable.h"
#include "commands/MenuCmdKeys.h"
#include "commands/MenuTable.h"
#include "files/DocumentFiles.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoGroup>

void ZPApplication::createActions()
{
    int count = 0;
    const ActionTableEntry *table = actionTable(count);
    for (int i = 0; i < count; ++i) {
        const ActionTableEntry &e = table[i];
        QAction *a = nullptr;
        if (e.action == 28) {
            a = undoGroup->createUndoAction(this, menuString(e.textId));
        } else if (e.action == 29) {
            a = undoGroup->createRedoAction(this, menuString(e.textId));
        } else {
            QObject *parent = actionBelongsToMenuBar(e.action) ? static_cast<QObject *>(menuBar.data())
                                                               : static_cast<QObject *>(this);
            a = new QAction(menuString(e.textId), parent);
            a->setCheckable(e.flags & ActionTableEntry::Checkable);
            // Commands whose slot is not built yet say so when chosen.
            if (e.action == 0)
                connect(a, &QAction::triggered, this, &ZPApplication::aboutDialog);
            else if (e.action == 20)
                connect(a, &QAction::triggered, this, &ZPApplication::File_QuitApp);
            else
                connect(a, &QAction::triggered, this, &ZPApplication::notYetAction);
        }
        if (e.flags & ActionTableEntry::Hidden)
            a->setVisible(false);
        actions.insert(e.action, a);
    }
    // The repeat-gallery entry holds the gallery command last used; Line
    // at start.
    actions.insert(47, action(49));
    // The two fixed entries of the general-fit menu.
    if (QAction *a = action(146))
        a->setData(-1);
    if (QAction *a = action(147))
        a->setData(-2);
}

void ZPApplication::createMenus()
{
    int count = 0;
    const MenuTableEntry *table = menuTable(count);
    // Help is numbered first but sits last in the menu bar.
    const MenuTableEntry *help = nullptr;
    auto make = [this](const MenuTableEntry &e) {
        QMenu *parent = menu(e.parentMenu);
        QMenu *m = e.parentMenu == 0 || !parent ? menuBar->addMenu(menuString(e.textId))
                                                : parent->addMenu(menuString(e.textId));
        menus.insert(e.menu, m);
        if (e.entryAction >= 0)
            actions.insert(e.entryAction, m->menuAction());
    };
    for (int i = 0; i < count; ++i) {
        if (table[i].menu == 1)
            help = &table[i];
        else
            make(table[i]);
    }
    if (help)
        make(*help);
}

void ZPApplication::applyShortcuts()
{
    // 47 is only another name of a gallery command, which takes its own key.
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        if (it.value() && it.key() != 47)
            it.value()->setShortcut(keySequence(shortcutKeyIndex(it.key())));
    }
}

void ZPApplication::setAllMenuStates()
{
    // With no window in front every command starts enabled; the window kinds
    // narrow this down once they exist. Undo and redo follow the active
    // undo stack by themselves.
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        if (it.value() && it.key() != 28 && it.key() != 29)
            it.value()->setEnabled(true);
    }
}

void ZPApplication::openStartupFiles()
{
    // The start-up documents live in the preferences folder.
    auto startupPath = [this](int nameId, int kind) {
        QString path;
        const bool exists = appFolders.preferencesFilePath(appendKindExtension(miscString(nameId), kind), path);
        return qMakePair(path, exists);
    };

    const auto macros = startupPath(15, 5);
    if (macros.second)
        openMacroFile(macros.first, false, true);

    const auto layoutFile = startupPath(18, 6);
    LayoutWindow *layout = layoutWindow();
    int result = 0;
    if (layoutFile.second && !openLayoutFile(layoutFile.first, true, result, false)) {
        recentLayouts.addFile(RecentFile::fromPath(layoutFile.first));
    } else if (layout && !layoutFile.first.isEmpty()) {
        layout->setFileName(layoutFile.first);
    }

    const auto style = startupPath(16, 8);
    if (style.second)
        openStyleFile(style.first, false, true);

    const auto scriptFile = startupPath(17, 7);
    PlotScriptWindow *script = plotScriptWindow();
    const bool scriptFailed = !scriptFile.second || openScriptFile(scriptFile.first, true, false);
    if (scriptFailed && script && !scriptFile.first.isEmpty())
        script->setFileName(scriptFile.first);

    // The tool windows that were open when the program last ended (formula
    // entry, macro calculator, clipboard, undo history, plot script, layout).
    const bool *open = startupWindows.openAtStart;
    if (open[0])
        showHideFormulaEntry(true);
    if (open[1])
        showHideMacroCalculator(true);
    if (open[4])
        showHidePlotScriptWindow(true);
    if (open[5] && layout)
        layout->showTheWindow();
    if (open[2])
        showHideClipboardWindow(true);
}

void ZPApplication::startFirstDataWindow()
{
    if (oleStart || findWindow(0, WindowKind::Data, false, false))
        return;
    if (auto *plot = qobject_cast<PlotWindow *>(findWindow(0, WindowKind::Plot, false, false))) {
        // A plot opened at start-up needs no empty data window beside it,
        // unless it is only the template of the plot script.
        const PlotScriptWindow *script = plotScriptWindow();
        if (!script || !script->usesTemplateWindow(plot->plotWindowId))
            return;
    }
    createDataWindow(10, 100, true, true);
}

void ZPApplication::receiveReadPreferencesError()
{
    // Reported only while the unreadable file is still there.
    const QString name = appendKindExtension(miscString(19), 31);
    QString path;
    if (appFolders.preferencesFilePath(name, path))
        showErrorMessageArg(18, path);
}

void ZPApplication::receiveAppQuit(bool save)
{
    quitApplication(save);
}

void ZPApplication::receiveUpdateLayout()
{
}

void ZPApplication::receiveAutoRefresh(int dataWindowId)
{
    Q_UNUSED(dataWindowId);
}

void ZPApplication::Macros_RunAMacro(int which)
{
    Q_UNUSED(which);
}

void ZPApplication::receiveOpenFileEvent(bool printFiles)
{
    // Paths that arrive before start-up has finished wait for the open that
    // start-up schedules.
    if (!started || !filesPending)
        return;
    const QStringList paths(pendingFiles.cbegin(), pendingFiles.cend());
    pendingFiles.clear();
    filesPending = false;
    openScheduled = false;
    if (!paths.isEmpty())
        openDocumentFiles(paths, printFiles);
}

void ZPApplication::rebuildWindowsMenu()
{
    // The Windows menu lists the registered windows, the front one first.
    QMenu *windows = menu(22);
    if (!windows)
        return;
    windows->clear();
    for (int i = windowList.size() - 1; i >= 0; --i) {
        if (const WindowBase *w = windowBaseFor(windowList.at(i)))
            windows->addAction(w->name);
    }
}

void ZPApplication::setMenusForWindowKind(int kind)
{
    Q_UNUSED(kind);
}
