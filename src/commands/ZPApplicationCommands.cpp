// The command layer of the application object: its actions, menus and
// shortcuts and the slots its own signals reach.

#include "app/ZPApplication.h"

#include "core/AppServices.h"
#include "core/FileTypes.h"
#include "core/MenuListPlaceholder.h"
#include "core/WindowBase.h"
#include "commands/ActionTable.h"
#include "commands/MenuCmdKeys.h"
#include "commands/MenuTable.h"
#include "commands/ZPProxyStyle.h"
#include "files/DocumentFiles.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QUndoGroup>

namespace {

// The undo group puts a blank between its prefix and the command's name
// itself, so the prefix goes without the blank the menu text ends with.
QString undoGroupPrefix(const QString &text)
{
    QString prefix = text;
    while (prefix.endsWith(QLatin1Char(' ')))
        prefix.chop(1);
    return prefix;
}

} // namespace

// Makes one action of the table, stores it and connects it to its slot; a
// slot the application does not offer yet says so when chosen.
static QAction *makeTableAction(ZPApplication &app, const ActionTableEntry &e)
{
    QAction *a = nullptr;
    if (e.flags & ActionTableEntry::UndoGroup) {
        const QString prefix = undoGroupPrefix(app.menuString(e.textId));
        a = e.action == 28 ? app.undoGroup->createUndoAction(&app, prefix)
                           : app.undoGroup->createRedoAction(&app, prefix);
    } else {
        QObject *parent = actionBelongsToMenuBar(e.action) && app.menuBar ? static_cast<QObject *>(app.menuBar.data())
                                                                         : static_cast<QObject *>(&app);
        a = new QAction(app.menuString(e.textId), parent);
        a->setCheckable(e.flags & ActionTableEntry::Checkable);
        if (e.icon != ActionTableEntry::NoIcon)
            a->setIcon(app.icon(e.icon));
        if (e.data != ActionTableEntry::NoData)
            a->setData(e.data);
        if (e.flags & ActionTableEntry::AboutRole)
            a->setMenuRole(QAction::AboutRole);
        else if (e.flags & ActionTableEntry::PreferencesRole)
            a->setMenuRole(QAction::PreferencesRole);
        else if (e.flags & ActionTableEntry::QuitRole)
            a->setMenuRole(QAction::QuitRole);
        if (e.flags & ActionTableEntry::WidgetShortcut)
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        if (e.flags & ActionTableEntry::Hidden)
            a->setVisible(false);
    }
    app.actions.insert(e.action, a);
    // The repeat-gallery command starts as Line.
    if (e.action == 49)
        app.actions.insert(47, a);

    // The undo history entry is wired by the undo history window's own code,
    // which keeps its check mark and the window together.
    if (!e.slot || e.action == 175 || (e.flags & ActionTableEntry::UndoGroup))
        return a;
    if (app.connectCommand(a, e.slot))
        return a;
    // A check mark that nothing acts on would tell something untrue.
    if (a->isCheckable())
        QObject::connect(a, &QAction::triggered, a, [a](bool checked) { a->setChecked(!checked); });
    QObject::connect(a, &QAction::triggered, &app, &ZPApplication::notYetAction);
    return a;
}

void ZPApplication::createActions()
{
    if (menuCmdKeys)
        menuCmdKeys->resetToDefaults();
    int count = 0;
    const ActionTableEntry *table = actionTable(count);
    for (int i = 0; i < count; ++i) {
        if (!(table[i].flags & ActionTableEntry::Context))
            makeTableAction(*this, table[i]);
    }
}

void ZPApplication::createContextActions()
{
    int count = 0;
    const ActionTableEntry *table = actionTable(count);
    for (int i = 0; i < count; ++i) {
        if (table[i].flags & ActionTableEntry::Context)
            makeTableAction(*this, table[i]);
    }
}

// Connects a menu signal to the slot of that signature; a list whose slot
// is not offered yet says so when an entry is chosen, an about-to-show
// handler that is missing is simply not connected.
static void connectMenuSignal(ZPApplication &app, QMenu *menu, const QMetaMethod &signal, const char *slot,
                              Qt::ConnectionType type = Qt::AutoConnection)
{
    if (!menu)
        return;
    const QMetaObject *meta = app.metaObject();
    const int index = meta->indexOfSlot(slot);
    if (index >= 0)
        QObject::connect(menu, signal, &app, meta->method(index), type);
    else if (signal == QMetaMethod::fromSignal(&QMenu::triggered))
        QObject::connect(menu, &QMenu::triggered, &app, &ZPApplication::notYetAction);
}

// Builds one menu with its submenus under parent (the menu bar when null).
static QMenu *buildMenu(ZPApplication &app, int number, QMenu *parent)
{
    const MenuTableEntry *e = menuTableEntry(number);
    if (!e || !app.menuBar)
        return nullptr;
    const QString title = app.menuString(e->textId);
    QMenu *m = parent ? parent->addMenu(title) : app.menuBar->addMenu(title);
    app.menus.insert(number, m);
    if (e->entryAction >= 0)
        app.actions.insert(e->entryAction, m->menuAction());
    if (e->icon != MenuTableEntry::NoIcon)
        m->menuAction()->setIcon(app.icon(e->icon));
    if (e->largeIcons) {
        // Not owned by the menu: a widget never owns its style.
        auto *style = new ZPProxyStyle;
        style->setParent(&app);
        m->setStyle(style);
    }
    int count = 0;
    const MenuItem *items = menuItems(number, count);
    for (int i = 0; i < count; ++i) {
        switch (items[i].kind) {
        case MenuItem::Action:
            if (QAction *a = app.action(items[i].id))
                m->addAction(a);
            break;
        case MenuItem::Separator:
            m->addSeparator();
            break;
        case MenuItem::Submenu:
            buildMenu(app, items[i].id, m);
            break;
        }
    }
    return m;
}

void ZPApplication::createMenus()
{
    int count = 0;
    const int *order = menuBarOrder(count);
    for (int i = 0; i < count; ++i)
        buildMenu(*this, order[i], nullptr);

    // The lists rebuilt at run time start with one entry each.
    const MenuPlaceholder *placeholders = menuPlaceholders(count);
    for (int i = 0; i < count; ++i) {
        QMenu *m = menu(placeholders[i].menu);
        if (!m)
            continue;
        QAction *a = m->addAction(menuString(placeholders[i].textId));
        if (placeholders[i].enabled)
            a->setEnabled(true);
        else
            markMenuPlaceholder(a);
        registerListEntry(placeholders[i].action, a);
    }
    if (QAction *a = action(170))
        connect(a, &QAction::triggered, this, &ZPApplication::Windows_ShowLayout);

    const QMetaMethod aboutToShow = QMetaMethod::fromSignal(&QMenu::aboutToShow);
    const QMetaMethod aboutToHide = QMetaMethod::fromSignal(&QMenu::aboutToHide);
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QMenu::triggered);
    // The restoring handlers run after the command chosen from the menu.
    connectMenuSignal(*this, menu(2), aboutToShow, "File_AboutToShow()");
    connectMenuSignal(*this, menu(2), aboutToHide, "File_AboutToHide()", Qt::QueuedConnection);
    connectMenuSignal(*this, menu(6), aboutToShow, "Edit_AboutToShow()");
    connectMenuSignal(*this, menu(6), aboutToHide, "Edit_AboutToHide()", Qt::QueuedConnection);
    connectMenuSignal(*this, menu(18), triggered, "Fit_GeneralMenu(QAction*)");
    connectMenuSignal(*this, menu(19), aboutToShow, "Layout_AboutToShow()");
    connectMenuSignal(*this, menu(20), triggered, "Layout_SelectPlot(QAction*)");
    connectMenuSignal(*this, menu(21), aboutToShow, "Windows_AboutToShow()");
    connectMenuSignal(*this, menu(22), triggered, "Windows_SelectHideWindowFromList(QAction*)");
    connectMenuSignal(*this, menu(23), triggered, "Windows_SelectDataWindowFromList(QAction*)");
    connectMenuSignal(*this, menu(24), triggered, "Windows_SelectPlotWindowFromList(QAction*)");
}

void ZPApplication::registerListEntry(int id, QAction *entry)
{
    if (!entry)
        return;
    actions.insert(id, entry);
    // The lists own their entries; once one is gone its number has none.
    connect(entry, &QObject::destroyed, this, [this, id, entry] {
        if (actions.value(id) == entry)
            actions.remove(id);
    });
}

void ZPApplication::applyShortcuts()
{
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        if (it.value())
            it.value()->setShortcut(keySequence(shortcutKeyIndex(it.key())));
    }
    // Last, so that the repeat-gallery key wins over whatever the gallery
    // action's own number gave it.
    if (QAction *gallery = action(47))
        gallery->setShortcut(keySequence(shortcutKeyIndex(47)));
}

void ZPApplication::moveGalleryShortcut(int plotType)
{
    const int id = galleryActionForPlotType(plotType);
    if (id < 0)
        return;
    if (QAction *previous = action(47))
        previous->setShortcut(QKeySequence());
    QAction *gallery = action(id);
    if (!gallery)
        return;
    actions.insert(47, gallery);
    gallery->setShortcut(keySequence(shortcutKeyIndex(47)));
}

void ZPApplication::setAllMenuStates()
{
    // The data-entry mode and the clipboard mode as stored.
    if (QAction *a = action(98))
        a->setChecked(appSettings.overwriteMode);
    if (QAction *a = action(99))
        a->setChecked(!appSettings.overwriteMode);
    Edit_SetBinaryMode(binaryClipboardMode);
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
    if (open[3])
        showHideUndoView(true);
}

void ZPApplication::startFirstDataWindow()
{
    if (oleStart || findWindow(0, WindowKind::Data, WindowFilter::AllWindows))
        return;
    if (auto *plot = qobject_cast<PlotWindow *>(findWindow(0, WindowKind::Plot, WindowFilter::AllWindows))) {
        // A plot opened at start-up needs no empty data window beside it,
        // unless it is only the template of the plot script.
        const PlotScriptWindow *script = plotScriptWindow();
        if (!script || !script->usesTemplateWindow(plot->plotWindowId))
            return;
    }
    createDataWindow(10, 100, NewWindowFlag::Shown | NewWindowFlag::ReportLimit);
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
    if (LayoutWindow *layout = layoutWindow())
        layout->plot()->redrawPage();
    layoutUpdatePending = false;
}

void ZPApplication::receiveAutoRefresh(int dataWindowId)
{
    // Not at once and without a new data selection: the current plot
    // redraws from the window when it draws from it.
    autoRefreshCurrentPlot(dataWindowId, 0, 0);
}

void ZPApplication::receiveOpenFileEvent(bool printFiles)
{
    // Paths that arrive before start-up has finished wait for the open that
    // start-up schedules.
    if (!started || !filesPending)
        return;
    QStringList paths;
    QStringList unreadable(unreadablePaths.cbegin(), unreadablePaths.cend());
    // Dropped and handed-over paths meet the same test as the command line's.
    for (const QString &path : qAsConst(pendingFiles)) {
        if (QFileInfo(path).isFile())
            paths.append(path);
        else
            unreadable.append(path);
    }
    const QSet<QString> print = printRequested;
    pendingFiles.clear();
    printRequested.clear();
    unreadablePaths.clear();
    filesPending = false;
    openScheduled = false;
    // The files that are there open first, each run of them printed or not
    // as its start asked; then one message names the paths that name no
    // file.
    for (int first = 0; first < paths.size();) {
        const bool printRun = printFiles || print.contains(paths.at(first));
        int end = first + 1;
        while (end < paths.size() && (printFiles || print.contains(paths.at(end))) == printRun)
            ++end;
        if (openDocumentFiles(paths.mid(first, end - first), printRun))
            break;
        first = end;
    }
    if (!unreadable.isEmpty())
        showErrorMessageArg(96, unreadable.join(QStringLiteral(", ")));
}
