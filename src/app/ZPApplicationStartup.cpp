// Start-up and quitting: the steps the constructor runs after the
// application-wide initialisation, the hand-over from a second start, the
// application-wide event filter and the one quit path.

#include "app/ZPApplication.h"

#include "app/AboutDialog.h"
#include "app/CommandLine.h"
#include "app/ExitDialog.h"
#include "app/InstanceMessage.h"
#include "app/MainSubWindow.h"
#include "app/MainWindow.h"
#include "app/ZPSplash.h"
#include "core/FocusRestorer.h"
#include "commands/PreferencesFile.h"
#include "app/AppOleServerHost.h"
#include "app/ForegroundPermission.h"
#include "app/TerminationSignal.h"
#include "exchange/OleServer.h"
#include "olebridge/LocalBridgeTransport.h"
#include "files/DocumentFiles.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

// Owner read-write, read for everybody else: a macro library that others
// in the group can rewrite could change what the user's macros do.
constexpr QFileDevice::Permissions DefaultFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
    | QFileDevice::ReadGroup | QFileDevice::ReadOther;

} // namespace

// The built-in macro library is a resource of this library, written at
// build time; registered before the first copy. (Outside any namespace, as
// the registration asks.)
static void registerDefaultFiles()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(DefaultMacros);
        return true;
    }();
    Q_UNUSED(registered);
}

// Constructor steps -----------------------------------------------------------

void ZPApplication::runStartup()
{
    if (isSecondary()) {
        runSecondaryStartup();
        return;
    }
    connect(this, &SingleApplication::receivedMessage, this, &ZPApplication::receivedMessage);
    connect(this, &SingleApplication::instanceStarted, this, &ZPApplication::receiveInstanceStarted);
    // The session ending the program goes the quit path (and its
    // questions), so that nothing open is lost and the server goes too.
    auto *termination = new TerminationSignal(this);
    connect(termination, &TerminationSignal::requested, this, [this] { quitApplication(true); });

    splash = new ZPSplash(QPixmap(QStringLiteral(":/app/resources/app/SplashScreen.png")),
                          Qt::WindowStaysOnTopHint);
    // Before the main window exists the available area is the screen's.
    splash->setAreaSource([this] { return availableGeometry(); });
    splash->show();
    QTimer::singleShot(startupDelays.splashMs, this, [this] {
        if (splash) {
            splash->close();
            splash->deleteLater();
            splash = nullptr;
        }
    });

    mainWindow = new MainWindow;
    mainWindow->setWindowTitle(QStringLiteral("Corvalumetry"));
    mainWindow->setWindowIcon(icon(193));
    mainWindow->setMenuBar(menuBar);

    showHideFormulaEntry(false);
    showHideMacroCalculator(false);
    createNewLayoutWin(false);
    createNewPlotScriptWin(false);

    readPreferencesAtStartup();
    openStartupFiles();

    QTimer::singleShot(startupDelays.firstDataWindowMs, this, [this] { emit sendCreateFirstDataWindow(); });

    bool printFiles = false;
    if (processWinArgList(arguments(), printFiles, true))
        filesPending = true;

    if (oleStart)
        mainWindow->showMinimized();
    else
        mainWindow->show();
    // Stays in front of the main window also where no window manager keeps
    // it on top.
    if (splash)
        splash->raise();
    started = true;

    if (filesPending)
        scheduleOpen(startupDelays.openQueuedMs);

    startOleBridge(std::make_unique<LocalBridgeTransport>());
    oleServer->findOrStartOleServerWindow();
}

OleServer *ZPApplication::startOleBridge(std::unique_ptr<BridgeTransport> transport)
{
    delete oleServer;
    if (!m_oleHost)
        m_oleHost = std::make_unique<AppOleServerHost>(*this);
    oleServer = new OleServer(std::move(transport), *m_oleHost, this);
    return oleServer;
}

void ZPApplication::runSecondaryStartup()
{
    // The running program raises its own window when it hears of this start
    // (receiveInstanceStarted); paths relative to this process's working
    // folder are made absolute first, since the running one has its own.
    allowForegroundActivation(primaryPid());
    const QStringList sent = InstanceMessage::argumentsToSend(arguments());
    const bool delivered = sendMessage(InstanceMessage::encode(sent), startupDelays.sendTimeoutMs);
    // Said on the terminal, so that a start that shows no window of its
    // own is not taken for one that failed.
    std::fprintf(stderr, "%s\n",
                 qPrintable(InstanceMessage::handOverNotice(InstanceMessage::documentCount(sent), delivered)));
    std::fflush(stderr);
    QTimer::singleShot(startupDelays.secondaryQuitMs, this, [this] { emit sendAppQuit(false); });
}

QString ZPApplication::preferencesFilePath(bool *exists) const
{
    QString path;
    const bool found = appFolders.preferencesFilePath(appendKindExtension(miscString(19), 31), path);
    if (exists)
        *exists = found;
    return path;
}

void ZPApplication::readPreferencesAtStartup()
{
    bool exists = false;
    const QString path = preferencesFilePath(&exists);
    if (path.isEmpty())
        return;   // no preferences folder: nothing is read, copied or written
    if (exists) {
        if (readPreferencesFile(path, false))
            QTimer::singleShot(startupDelays.preferencesErrorMs, this, [this] { emit sendReadPreferencesError(); });
        return;
    }
    // A first start: give the user the built-in macro library, unless a
    // library is there already; openStartupFiles then reads the copy. A
    // failed copy is silent: the built-in library text stays in use.
    QString macroPath;
    if (appFolders.preferencesFilePath(appendKindExtension(miscString(15), 5), macroPath) || macroPath.isEmpty())
        return;
    copyDefaultFile(miscString(893), macroPath);
}

bool ZPApplication::copyDefaultFile(const QString &resource, const QString &target)
{
    registerDefaultFiles();
    if (!QFile::exists(resource) || !QFile::copy(resource, target))
        return false;
    // Copies of built-in files come out read-only.
    QFile::setPermissions(target, DefaultFilePermissions);
    return true;
}

void ZPApplication::scheduleOpen(int delayMs)
{
    openScheduled = true;
    QTimer::singleShot(delayMs, this, [this] { receiveOpenFileEvent(false); });
}

// Command line ------------------------------------------------------------------

bool ZPApplication::processWinArgList(const QStringList &args, bool &printFiles, bool allowOleSwitch)
{
    if (args.size() < 2)
        return false;
    for (int i = 1; i < args.size(); ++i) {
        const QString argument = args.at(i);
        if (i == 1) {
            const CommandLine::Switch which = CommandLine::switchOf(argument);
            if (which == CommandLine::Print) {
                printFiles = true;
                continue;
            }
            if (which == CommandLine::Ole) {
                if (allowOleSwitch)
                    oleStart = true;
                continue;
            }
        }
        const QString path = CommandLine::cleanPath(argument);
        if (path.isEmpty())
            continue;
        const QString file = CommandLine::longPathFromArgument(argument);
        if (!file.isEmpty()) {
            pendingFiles.append(file);
            if (printFiles)
                printRequested.insert(file);
        } else
            unreadablePaths.append(QFileInfo(path).absoluteFilePath());
    }
    return !pendingFiles.isEmpty() || !unreadablePaths.isEmpty();
}

// A second start --------------------------------------------------------------------

void ZPApplication::receivedMessage(quint32 instanceId, QByteArray message)
{
    Q_UNUSED(instanceId);
    const QStringList args = InstanceMessage::decode(message);
    bool printFiles = false;
    // A running program is never turned into one started for embedding.
    if (!processWinArgList(args, printFiles, false))
        return;
    filesPending = true;
    if (!openScheduled)
        scheduleOpen(startupDelays.openSentMs);
}

void ZPApplication::receiveInstanceStarted()
{
    WindowBase *front = frontDocumentWindow();
    if (front)
        raiseDocumentWindow(front);
    if (!mainWindow)
        return;
    if (front) {
        if (auto *frame = qobject_cast<MainSubWindow *>(subWindowFor(front)))
            mainWindow->setActiveSubWindow(frame);
    }
    // Bring the program in front of the window the user started it from.
    if (mainWindow->isMinimized())
        mainWindow->showNormal();
    mainWindow->raise();
    mainWindow->activateWindow();
}

// Event filter --------------------------------------------------------------------

bool ZPApplication::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate) {
        emit windowActivation(qobject_cast<QWidget *>(watched));
        return false;
    }
    if (busy && !abortRequested) {
        if (type == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape
                || (key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier)))
                abortRequested = true;
            return false;
        }
        if (type == QEvent::Close || type == QEvent::Quit) {
            // A long operation is running: the request stops it instead of
            // tearing its windows down underneath it. (A close event comes
            // accepted; left so, the window would close all the same.)
            abortRequested = true;
            event->ignore();
            return true;
        }
        return false;
    }
    if (type == QEvent::FileOpen) {
        const QString path = static_cast<QFileOpenEvent *>(event)->file();
        if (!path.isEmpty()) {
            pendingFiles.append(path);
            filesPending = true;
            if (started && !openScheduled)
                scheduleOpen(startupDelays.openQueuedMs);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Quitting --------------------------------------------------------------------------

void ZPApplication::setExitPrompt(std::unique_ptr<ExitPrompt> prompt)
{
    m_exitPrompt = prompt ? std::move(prompt) : std::make_unique<ExitPrompt>();
}

void ZPApplication::File_QuitApp()
{
    quitApplication(true);
}

void ZPApplication::aboutDialog()
{
    FocusRestorer restorer;
    AboutDialog dialog(nullptr);
    dialog.exec();
}

void ZPApplication::quitApplication(bool askToSave)
{
    if (quitting)
        return;
    quitting = true;
    if (busy)
        abortRequested = true;
    if (askToSave) {
        if (confirmQuit()) {
            quitting = false;
            return;
        }
        writePreferences();
    }
    closeAllWindows();
    ++m_exitRequests;
    // A headless application (tests) has no event loop of its own to end;
    // ending the loops it runs would cut every later wait short.
    if (m_startMode == StartMode::Program)
        exit(0);
}

void ZPApplication::writePreferences()
{
    const QString path = preferencesFilePath();
    // A failed write leaves the old file as it was; the user hears of it.
    if (!path.isEmpty() && writePreferencesFile(path, false))
        showErrorMessageArg(19, path);
}

bool ZPApplication::confirmQuit()
{
    // The embedded and linked plots go back to their containers first: their
    // windows are not the user's to save here.
    if (oleServer)
        oleServer->closeOleItems();
    const LayoutWindow *layout = layoutWindow();
    const PlotScriptWindow *script = plotScriptWindow();
    bool saveKinds[ExitDialog::KindCount] = {
        anyDataWindowModified(),
        anyPlotWindowModified(),
        layout && layout->modified,
        appFolders.macroLibraryModified,
        script && script->modified,
        !oleStart && appFolders.styleModified,
    };
    bool ask = false;
    for (int i = 0; i < ExitDialog::KindCount; ++i) {
        const qint16 choice = appFolders.exitSaveChoices[i];
        if (choice == 2)
            saveKinds[i] = false;
        else if (choice == 1 && saveKinds[i])
            ask = true;
    }
    if (ask && !m_exitPrompt->askWhatToSave(saveKinds, mainWindow))
        return true;
    return saveForQuit(saveKinds);
}

bool ZPApplication::saveForQuit(const bool saveKinds[6])
{
    if (oleServer)
        oleServer->closeOleItems();

    const bool savePlots = anyPlotWindowModified() && saveKinds[ExitDialog::Plots];
    if (!closeAllPlotWindows(savePlots ? WinSaveOption::SaveWithoutAsking : WinSaveOption::CloseWithoutSaving))
        return true;
    const bool saveData = anyDataWindowModified() && saveKinds[ExitDialog::Data];
    if (!closeAllDataWindows(saveData ? WinSaveOption::SaveWithoutAsking : WinSaveOption::CloseWithoutSaving))
        return true;

    LayoutWindow *layout = layoutWindow();
    if (layout && layout->modified && saveKinds[ExitDialog::Layout] && saveLayoutWindow(layout))
        return true;
    PlotScriptWindow *script = plotScriptWindow();
    if (script && script->modified && saveKinds[ExitDialog::Script] && savePlotScriptWindow(script))
        return true;

    if (saveKinds[ExitDialog::Macros] && saveMacroFile(!appFolders.macroLibraryFlag)) {
        appFolders.macroLibraryFlag = false;
        return true;
    }
    if (saveKinds[ExitDialog::Style] && saveStyleFile(!appFolders.styleFlag)) {
        appFolders.styleFlag = false;
        return true;
    }

    if (oleServer)
        oleServer->shutdownOleServer();
    return false;
}

bool ZPApplication::mainWindowMayClose()
{
    if (quitting)
        return true;
    // Guarded like the quit path, so that a quit request arriving while the
    // question is open does not ask a second time.
    quitting = true;
    const bool stop = confirmQuit();
    if (!stop)
        writePreferences();
    quitting = false;
    return !stop;
}
