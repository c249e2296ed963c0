/*
 * Builds the application object and holds what the rest of the program reaches through instance():
 * text tables, icons, cursors, actions, default settings and the services lent to other libraries.
 * The constructor runs initApplication(), where order matters because fonts, tables and actions
 * feed later steps; only a start that is not headless goes on to runStartup(). Before the tables
 * exist, and again during destruction, text lookups answer with fallbacks. The destructor
 * withdraws callbacks and services that lead back here before it deletes the icons, cursors and
 * windows.
 */
#include "app/ZPApplication.h"

#include "app/AppOleServerHost.h"
#include "app/MenuSeparatorStyle.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/ErrorStrings.h"
#include "exchange/OleServer.h"
#include "core/FileTypes.h"
#include "app/MainWindow.h"
#include "app/MessageBoxPromptService.h"
#include "core/MiscStrings.h"
#include "core/RecentFonts.h"
#include "core/SymbolFontMap.h"
#include "core/ZPCursors.h"
#include "core/ZPIcons.h"
#include "app/ZPSplash.h"
#include "calc/CalcEqnList.h"
#include "calc/FormulaLibrary.h"
#include "calc/FormulaServices.h"
#include "calc/GeneralFitCompiler.h"
#include "calc/Calculator.h"
#include "calc/CalculatorEqn.h"
#include "calc/DialogProgramServices.h"
#include "commands/MenuCmdKeys.h"
#include "fit/GeneralFit.h"
#include "core/MenuStrings.h"
#include "core/TextCodecList.h"
#include "files/DocumentFiles.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QStyleFactory>
#include <QMenuBar>
#include <QScreen>
#include <QUndoGroup>

#include <algorithm>

namespace {

constexpr int MaxRecentFonts = 15;

// The application whose text tables are built. The records are members
// declared (and so constructed) before the table pointers, and their
// constructors already ask for texts; until the tables exist those
// lookups answer empty texts, and the initialisation then builds the
// records again.
const ZPApplication *g_tablesOwner = nullptr;

} // namespace

// The base class settles whether this process is primary or secondary before this body runs; a
// headless start passes Standalone and so takes neither lock nor socket. The prompt service is
// made in the initialiser list, so it already exists when initApplication() runs.
ZPApplication::ZPApplication(int &argc, char **argv, StartMode mode)
    : SingleApplication(argc, argv, mode == StartMode::Headless ? Mode::Standalone : Mode::SingleInstance)
    , m_startMode(mode)
    , m_promptService(std::make_unique<MessageBoxPromptService>())
{
    started = false;
    filesPending = false;
    openScheduled = false;
    oleStart = false;
    pendingFiles.clear();

    // The program ends only through its quit path, never because its last
    // window closed.
    setQuitOnLastWindowClosed(false);
    // The wrapped style is a new one, created by the current style's name, because setStyle()
    // deletes the style it replaces.
    setStyle(new MenuSeparatorStyle(QStyleFactory::create(style()->objectName())));

    initApplication();

    // A headless start ends here: no single-instance hand-over, no splash,
    // no windows and no timers.
    if (m_startMode == StartMode::Headless)
        return;
    runStartup();
}

ZPApplication::~ZPApplication()
{
    // The bridge first: it holds the item windows by id and its host is ours.
    delete oleServer;
    oleServer = nullptr;
    // From here on the text lookups answer empty, so whatever is torn down below can still ask for
    // a text without reaching the tables.
    g_tablesOwner = nullptr;
    takeBackServices();
    // Withdrawn only if still ours: services that someone else installed since then stay in place.
    if (programServices() == m_programServices.get())
        setProgramServices(nullptr);
    // The hub is a shared instance and its three callbacks capture this object, so they must not
    // outlast it.
    RecentFonts::instance()->source = nullptr;
    RecentFonts::instance()->adder = nullptr;
    RecentFonts::instance()->listAdder = nullptr;
    delete menuBar.data();
    delete icons;
    icons = nullptr;
    delete cursors;
    cursors = nullptr;
    deleteRegisteredWindows();
    delete mainWindow.data();
    delete splash;
    splash = nullptr;
    // The list itself is a child of this object and goes with it; only the global pointer to it
    // needs clearing, and only while it still points here.
    if (TextCodecList::applicationList() == textCodecs)
        TextCodecList::setApplicationList(nullptr);
}

ZPApplication *ZPApplication::instance()
{
    // Null when there is no application object or it is of another class, as with a plain
    // QApplication. Callers have to test the result, as UndoView does.
    return qobject_cast<ZPApplication *>(QCoreApplication::instance());
}

void ZPApplication::setPromptService(std::unique_ptr<PromptService> service)
{
    // Passing null restores the message box service, so m_promptService is never left empty and
    // notYetAction() can use it without a test.
    if (!service)
        service = std::make_unique<MessageBoxPromptService>();
    m_promptService = std::move(service);
    // The core services hold only a raw pointer, which has to be renewed each time the owned
    // service is replaced.
    m_coreServices.prompts = m_promptService.get();
}

void ZPApplication::initApplication()
{
    quitting = false;
    busy = false;
    abortRequested = false;
    menuBar = nullptr;
    mainWindow = nullptr;
    menuKind = 10;

    menuStrings = new MenuStrings(this);
    miscStrings = new MiscStrings(this);
    errorStrings = new ErrorStrings(this);
    fileTypes = new FileTypes(this);
    // Set only after all four tables exist, because tablesReady() looks at this pointer alone and
    // the lookups then use the tables without a null test.
    g_tablesOwner = this;

    icons = new ZPIcons;
    cursors = new ZPCursors;
    lendServices();

    undoGroup = new QUndoGroup(this);

    textCodecs = new TextCodecList(this);
    TextCodecList::setApplicationList(textCodecs);
    calculator = new Calculator(this);
    calcEqnList = new CalcEqnList(this);

    // Programs, macros and general fits travel in QVariant values (the
    // macro list and fit library dialogs keep one in each item).
    registerProgramMetaTypes();
    registerGeneralFitMetaType();

    menuCmdKeys = new MenuCmdKeys(this);
    actions.reserve(195);

    // The fonts come before initRecentFonts(), the data window defaults and the application
    // settings, which all read appFonts.
    initAppFonts(appFonts);
    // The font controls of the lower libraries read and extend this list.
    RecentFonts *hub = RecentFonts::instance();
    hub->source = [this] { return recentFonts; };
    // Adding through the hub notifies: addRecentFont() emits recentFontListModified(), which the
    // connection below passes on as the hub's modified().
    hub->adder = [this](const QString &family) { addRecentFont(family, true); };
    hub->listAdder = [this](const QStringList &families) { addRecentFonts(families.toVector(), true); };
    connect(this, &ZPApplication::recentFontListModified, hub, &RecentFonts::modified);
    initRecentFonts();
    fileMenuShiftHeld = false;
    editMenuShiftHeld = false;
    editMenuEditorMode = false;
    fileMenuWindowKind = 10;
    editMenuWindowKind = 10;
    // The records from here on are assigned anew, now that the tables can supply the texts their
    // constructors ask for.
    dataWindowDefaults = DataWindowDefaults(appFonts);
    appSettings = AppSettings(appFonts[0].family());
    textSyntaxChars = TextSyntaxChars(systemLocale());
    appFolders = AppFolders();
    initToolWindowLayout(startupWindows);
    initColorPalette(colorPalette);
    initPlotFrameDefaults(plotFrameDefaults, availableGeometry().size());
    plotSettings.resetToDefaults();
    // Has to precede rebuildGeneralFitMenu() below, which is given this list.
    generalFits.setDefault();
    // Fits read from documents learn their parameters from the formula
    // compiler when a result text asks for them.
    setGeneralFitPreparer(&prepareGeneralFit);
    initImageExportOptions(imageExportOptions[0], 3);
    initImageExportOptions(imageExportOptions[1], 3);

    objectAttributes = ObjectAttributes();
    arrowStyle = 0;
    plotPageSettings = PageSettings(QPageSize::Letter, QPageLayout::Portrait, QMargins());
    textPageSettings = PageSettings(QPageSize::Letter, QPageLayout::Portrait, QMargins());
    // Copies plotPageSettings into the paint options, so it has to follow the assignment above.
    updatePlotPaintOptions();
    preferenceValue = 1;
    autoHideOldPlots = false;
    askBeforeDisposingPlots = true;

    // Both the US and the UK imperial systems count as not metric.
    metricUnits = QLocale::system().measurementSystem() == QLocale::MetricSystem;
    textImportFormat.resetToDefaults(textCodecs);

    menuBar = new QMenuBar;

    createActions();
    createMenus();
    applyShortcuts();
    rebuildGeneralFitMenu(generalFits);
    createContextActions();
    setAllMenuStates();
    connectUndoViewAction();

    autoLink = false;
    dataChangedSinceRefresh = false;
    // The lookup needs the actions made above. Action 83 mirrors autoLink here and in
    // setAutoLink(), so the two must change together.
    if (QAction *autoLinkAction = action(83))
        autoLinkAction->setChecked(false);
    identifyFlag = true;

    recentLayouts.setMaximum(10);
    symbolFontMap = buildSymbolFontMap();

    // A filter on the application object sees the events of all objects in the main thread before
    // they do, so the work done in eventFilter() has to stay cheap.
    installEventFilter(this);

    connect(calcEqnList, &CalcEqnList::runEqn, this, &ZPApplication::Macros_RunAMacro);
    connect(calcEqnList, &CalcEqnList::macrosChanged, this, &ZPApplication::updateMenus);
    // Formulas reach the calculator, the macro list and the macro runs.
    setFormulaServices(calculator, calcEqnList);
    // Running programs ask through the real dialogs, open documents
    // through the open dispatcher and run the plot script window's script.
    m_programServices = std::make_unique<DialogProgramServices>(
        *calculator, [](const QString &path) { return openDocumentByPath(path); },
        [this] {
            // Without a plot script window the callback reports success and runs nothing;
            // otherwise the result is that of the script run.
            PlotScriptWindow *script = plotScriptWindow();
            return !script || script->widget()->runScript(true);
        });
    // The global gets a raw pointer while m_programServices keeps ownership, which is why the
    // destructor compares the two before clearing it.
    setProgramServices(m_programServices.get());
    calcEqnList->setMacroRunner([this](int which) { return doRunAMacro(which); });
    calcEqnList->setLibraryText(defaultFormulaLibraryText());
    calcEqnList->rebuildMenu();
    connect(this, &ZPApplication::doUpdateLayout, this, &ZPApplication::receiveUpdateLayout);
    // Queued, like the connections that follow: emitting returns at once and the slot runs later
    // from the event loop, after the emitting code has finished. doUpdateLayout above uses the
    // default connection, which calls its slot directly when emitted on this thread.
    connect(this, &ZPApplication::sendOpenStartupFiles, this, &ZPApplication::openStartupFiles,
            Qt::QueuedConnection);
    connect(this, &ZPApplication::sendCreateFirstDataWindow, this, &ZPApplication::startFirstDataWindow,
            Qt::QueuedConnection);
    connect(this, &ZPApplication::sendAppQuit, this, &ZPApplication::receiveAppQuit, Qt::QueuedConnection);
    connect(this, &ZPApplication::sendReadPreferencesError, this,
            &ZPApplication::receiveReadPreferencesError, Qt::QueuedConnection);
    connect(this, &ZPApplication::sendAutoRefresh, this, &ZPApplication::receiveAutoRefresh,
            Qt::QueuedConnection);
}

// Texts and file kinds ------------------------------------------------------

bool ZPApplication::tablesReady() const
{
    // A global is compared rather than a member flag, because record members constructed early may
    // ask for texts before such a flag has been initialised.
    return g_tablesOwner == this;
}

QString ZPApplication::miscString(int number) const
{
    return tablesReady() ? miscStrings->text(number) : QString();
}

QString ZPApplication::errorString(int number) const
{
    return tablesReady() ? errorStrings->text(number) : QString();
}

QString ZPApplication::menuString(int number) const
{
    return tablesReady() ? menuStrings->text(number) : QString();
}

QString ZPApplication::fileTypeExtension(int kind) const
{
    return tablesReady() ? fileTypes->text(kind) : QString();
}

int ZPApplication::fileKindOfExtension(const QString &extension, int defaultKind) const
{
    // Before the tables exist, each extension counts as unknown and yields the caller's default.
    return tablesReady() ? fileTypes->kindOfExtension(extension, defaultKind) : defaultKind;
}

bool ZPApplication::isKnownFileExtension(const QString &extension) const
{
    return tablesReady() && fileTypes->isKnownExtension(extension);
}

QString ZPApplication::appendKindExtension(const QString &base, int kind) const
{
    // With the tables not ready, both added parts are empty and the base comes back unchanged.
    return base + miscString(166) + fileTypeExtension(kind);
}

QString ZPApplication::pathWithKindExtension(const QString &path, int kind) const
{
    // The leading :: reaches the free function; without it this member would call itself without
    // end.
    return ::pathWithKindExtension(path, kind);
}

// Pictures, cursors, actions, menus and shortcuts ---------------------------

QIcon ZPApplication::icon(int number) const
{
    return icons ? icons->icon(number) : QIcon();
}

QCursor ZPApplication::cursor(int number) const
{
    // The destructor sets the pointer to null after deleting the cursors, so a late request gets
    // the plain arrow.
    return cursors ? cursors->cursor(number) : QCursor(Qt::ArrowCursor);
}

QAction *ZPApplication::action(int id) const
{
    // An unknown id gives null, so callers test the result before using it.
    return actions.value(id);
}

QMenu *ZPApplication::menu(int id) const
{
    return menus.value(id);
}

QKeySequence ZPApplication::keySequence(int keyIndex) const
{
    return menuCmdKeys ? menuCmdKeys->sequenceForIndex(keyIndex) : QKeySequence();
}

int ZPApplication::shortcutKeyIndex(int action) const
{
    return menuCmdKeys ? menuCmdKeys->indexForAction(action) : MenuCmdKeys::NoKey;
}

int ZPApplication::keyIndexOfSequence(const QKeySequence &sequence) const
{
    return menuCmdKeys ? menuCmdKeys->indexForSequence(sequence) : MenuCmdKeys::NoKey;
}

QVector<QPair<int, int>> ZPApplication::shortcutAssignments() const
{
    return menuCmdKeys ? menuCmdKeys->assignmentList() : QVector<QPair<int, int>>();
}

void ZPApplication::setShortcutAssignments(const QHash<int, int> &assignments)
{
    if (!menuCmdKeys)
        return;
    menuCmdKeys->setAssignments(assignments);
    // Storing the assignments does not by itself alter the actions; this step applies them.
    applyShortcuts();
}

// Main window geometry ------------------------------------------------------

QRect ZPApplication::mainWindowGeometry() const
{
    return mainWindow ? mainWindow->geometry() : QRect();
}

// Limits the size first, then the position, since the rightmost and lowest allowed places depend
// on the final size. With an available area of 1920 x 1080 at 0,0, a request for 100 x 900 at
// 3000,10 becomes 200 x 900: x drops to 1920 - 200 = 1720 and y rises to 35.
QRect ZPApplication::clampedMainWindowGeometry(const QRect &r, const QRect &available)
{
    // The screen limit is applied last and so wins over the minimum of 200: an area 210 wide gives
    // a width of 190.
    const int width = std::min(available.width() - 20, std::max(r.width(), 200));
    const int height = std::min(available.height() - 35, std::max(r.height(), 200));
    // Wholly on the screen: a remembered place past its right or bottom
    // edge (a larger screen then) comes back inside.
    int x = std::max(r.x(), 5);
    int y = std::max(r.y(), 35);
    if (available.isValid()) {
        // The outer max lets the lower bound of 5 win when the area's right edge would demand a
        // smaller x; y works the same way with 35.
        x = std::max(5, std::min(x, available.left() + available.width() - width));
        y = std::max(35, std::min(y, available.top() + available.height() - height));
    }
    return QRect(x, y, width, height);
}

void ZPApplication::setMainWindowGeometry(const QRect &r)
{
    if (!mainWindow)
        return;
    QScreen *screen = mainWindow->screen();
    // A window without a screen of its own is measured against the primary one.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    setMainWindowGeometry(r, screen ? screen->availableGeometry() : QRect());
}

void ZPApplication::setMainWindowGeometry(const QRect &r, const QRect &available)
{
    if (!mainWindow)
        return;
    mainWindow->setGeometry(clampedMainWindowGeometry(r, available));
}

// Palette and fonts ---------------------------------------------------------

void ZPApplication::setColorPalette(const QVector<QColor> &palette)
{
    // A palette of the wrong size is ignored. Equal data pointers mean the vector shares its
    // buffer with the current palette, so there is nothing to copy.
    if (palette.size() != ColorPaletteSize || palette.constData() == colorPalette.constData())
        return;
    colorPalette = palette;
    // A copy of its own, so later edits of the caller's vector stay theirs.
    colorPalette.detach();
}

// Keeps the list ordered by latest use, without duplicates and at most MaxRecentFonts long. Adding
// C to A, B, C finds it at index 2, removes it and puts it in front, giving C, A, B.
void ZPApplication::addRecentFont(const QString &family, bool notify)
{
    if (recentFonts.isEmpty()) {
        recentFonts.prepend(family);
    } else {
        // A family already in front changes nothing, so no notification goes out even when notify
        // is true.
        if (recentFonts.first() == family)
            return;
        // The search starts at 1 because index 0 was ruled out just above; -1 means the family is
        // new.
        const int i = recentFonts.indexOf(family, 1);
        if (i > 0)
            recentFonts.removeAt(i);
        recentFonts.prepend(family);
        while (recentFonts.size() > MaxRecentFonts)
            recentFonts.removeLast();
    }
    if (notify)
        emit recentFontListModified();
}

void ZPApplication::addRecentFonts(const QVector<QString> &families, bool notify)
{
    // Each family goes to the front in turn, so the last one given ends up first. The single
    // signal below stands for the whole batch.
    for (const QString &family : families)
        addRecentFont(family, false);
    if (notify && !families.isEmpty())
        emit recentFontListModified();
}

void ZPApplication::initRecentFonts()
{
    const QFontDatabase database;
    QStringList installed;
    for (const QString &family : database.families()) {
        // Private families are meant for the system's own interface and not for users to choose,
        // so they are left out.
        if (!family.isEmpty() && !database.isPrivateFamily(family))
            installed.append(family);
    }
    initRecentFonts(installed);
}

void ZPApplication::initRecentFonts(const QStringList &installedFamilies)
{
    recentFonts.clear();
    // "Arial", "Lucida Sans Typewriter", "Times New Roman", "Courier",
    // "Microsoft Sans Serif"
    for (int number : {470, 477, 472, 478, 474}) {
        const QString candidate = miscString(number);
        // The comparison ignores case, but the spelling that enters the list is the one from the
        // text table.
        if (installedFamilies.contains(candidate, Qt::CaseInsensitive))
            addRecentFont(candidate, true);
    }
    // The families of the fonts in use, the title font's among them, so
    // that a font box shows the family of every default a new user sees.
    for (int i : {0, 1, 2, 4}) {
        // Added after the fixed candidates, so these families move ahead of them, with that of
        // appFonts[4] in front if it is not empty. They are not checked against the installed
        // families.
        const QString family = appFonts[i].family();
        if (!family.isEmpty())
            addRecentFont(family, true);
    }
}

void ZPApplication::notifyRecentFontsChanged()
{
    // Only announces; the list is left as it is. It serves code that changed recentFonts without a
    // notification.
    emit recentFontListModified();
}

// Flags ---------------------------------------------------------------------

void ZPApplication::setAutoLink(bool on)
{
    autoLink = on;
    if (QAction *a = action(83))
        a->setChecked(on);
}

void ZPApplication::setDataChangedSinceRefresh(bool changed)
{
    dataChangedSinceRefresh = changed;
}

void ZPApplication::setIdentifyFlag(bool on)
{
    identifyFlag = on;
}

void ZPApplication::setLibraryModified(bool modified)
{
    appFolders.macroLibraryModified = modified;
}

void ZPApplication::setStyleModified(bool modified)
{
    appFolders.styleModified = modified;
}

void ZPApplication::setShowPaperBoundary(bool show)
{
    if (showPaperBoundary != show)
        showPaperBoundary = show;
    updatePlotPaintOptions();
}

// The paint options hold copies, not references. Whoever changes the paper boundary flag, the plot
// page settings or the size limit has to call this afterwards, or plots are painted with the old
// values.
void ZPApplication::updatePlotPaintOptions()
{
    plotPaintOptions.showPageBoundaries = showPaperBoundary;
    plotPaintOptions.printerPage = plotPageSettings;
    plotPaintOptions.limitPlotSizeToPaper = limitPlotSizeToPaper;
}

void ZPApplication::setLimitPlotSizeToPaper(bool limit)
{
    if (limitPlotSizeToPaper != limit)
        limitPlotSizeToPaper = limit;
    updatePlotPaintOptions();
}

void ZPApplication::setGeneralFitActionChecked(int index, bool checked)
{
    if (index < 0 || index >= generalFitActions.size())
        return;
    // The entries are QPointers and turn null when their action is deleted, so a valid index does
    // not yet mean a usable action.
    if (QAction *a = generalFitActions.at(index))
        a->setChecked(checked);
}

void ZPApplication::setGeneralFitActionsEnabled(bool enabled)
{
    // qAsConst keeps the loop from detaching, and so copying, a shared list.
    for (const QPointer<QAction> &a : qAsConst(generalFitActions)) {
        if (a)
            a->setEnabled(enabled);
    }
}

void ZPApplication::debugMessage(const QString &text) const
{
    qDebug().noquote() << text;
}

// Messages ------------------------------------------------------------------

void ZPApplication::showErrorMessage(int id, QWidget *parent)
{
    ::showErrorMessage(id, parent);
}

void ZPApplication::showErrorMessageArg(int id, const QString &arg, QWidget *parent)
{
    ::showErrorMessageArg(id, arg, parent);
}

void ZPApplication::showText(const QString &text, QWidget *parent)
{
    ::showText(text, parent);
}

bool ZPApplication::confirmOkCancel(const QString &text, QWidget *parent)
{
    // Like the other message wrappers here, this forwards to the free function of the same name;
    // the :: is what prevents endless recursion.
    return ::confirmOkCancel(text, parent);
}

bool ZPApplication::askYesNo(const QString &text, QWidget *parent)
{
    return ::askYesNo(text, parent);
}

int ZPApplication::askSaveOrDiscard(int id, QWidget *parent)
{
    return ::askSaveOrDiscard(id, parent);
}

int ZPApplication::askSaveDiscardCancel(int id, const QString &arg, QWidget *parent)
{
    return ::askSaveDiscardCancel(id, arg, parent);
}

QMessageBox::StandardButton ZPApplication::askQuestion(const QString &text, QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton,
                                                       QWidget *parent)
{
    return ::askQuestion(text, buttons, defaultButton, parent);
}

void ZPApplication::beep()
{
    // The qualified name picks the base class function, since a bare beep() would call this one
    // again.
    QApplication::beep();
}

void ZPApplication::notYetAction()
{
    // Goes straight to the held service, so one installed through setPromptService() receives this
    // message too.
    m_promptService->showMessage(-1, tr("This menu item is not yet implemented."), nullptr);
}
