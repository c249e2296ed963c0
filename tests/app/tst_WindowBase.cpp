/*
 * Exercises the document window base in three settings: a bare window, a window under a plain
 * QWidget parent, and a window inside a subwindow of an MDI area. Small subclasses record what the
 * base or the frame calls on them, and a helper template builds the area, frame and window in a
 * fixed order. Free functions act on the frame, and the tests read the result back from the frame,
 * the window or the recorded prompts. Qt Test runs init() before every test function and data row,
 * so prompt counts start from zero.
 */
#include "app/MainSubWindow.h"
#include "core/WindowBase.h"
#include "app/ZPApplication.h"
#include "support/ZPTestMain.h"

#include <QMdiArea>
#include <QSignalSpy>

namespace {

// A window kind that implements none of the commands.
class PlainWindow : public WindowBase
{
    Q_OBJECT
public:
    // Kind 10 lies outside the floating tool kinds 7 and 8, so the frame tests maximise and move a
    // window that is not a floating tool.
    PlainWindow()
        : WindowBase(nullptr, 10)
    {
    }
    // Counts the calls and does nothing else, so a test can tell exactly how many frame moves were
    // passed on.
    void receiveWindowPositionMove() override { ++moves; }
    int moves = 0;
};

// A window whose close question answers as told, recording the save
// option it was asked under.
class AskedWindow : public PlainWindow
{
    Q_OBJECT
public:
    // The option has to be read during the question: after a refusal closeWindow() puts the
    // earlier option back, and a later look would find that one.
    bool okToClose() override
    {
        askedOption = closeOption;
        return allowClose;
    }
    bool allowClose = true;
    // Starts at -1 because 0 is itself an option, the one a new window holds; a close that never
    // asked cannot pass for it.
    qint32 askedOption = -1;
};

// A document area with one framed window, without a main window.
template <typename Window = PlainWindow>
struct FramedWindow
{
    // The resize signal is connected by hand here. Without the connection resizeWindowFrame()
    // would emit a size that the frame never receives.
    FramedWindow()
    {
        area.resize(800, 600);
        window = new Window;
        window->resize(300, 200);
        frame = new MainSubWindow;
        frame->setWidget(window);
        QObject::connect(window, &WindowBase::resizeWindow, frame, &MainSubWindow::getResizeWindow);
        area.addSubWindow(frame);
        area.show();
        frame->show();
    }
    // The area owns the frame and the frame owns the window, so the area's destruction frees both;
    // the two pointers below only observe.
    QMdiArea area;
    MainSubWindow *frame = nullptr;
    Window *window = nullptr;
};

} // namespace

// The document window base: names, titles and files, the frame operations
// and the base behaviour of the command operations.
class WindowBaseTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void construction();
    void windowName_data();
    void windowName();
    void fileName_data();
    void fileName();
    void forgettingTheFileKeepsNameAndTitle();
    void modifiedFlagShowsInTheTitle();
    void commandsNotImplementedSaySo();
    void doCloseRestoresAMaximisedFrameFirst();
    void closeWindowClosesTheFrame();
    void withoutAFrame();
    void showWindowNormalTakesOffOneState_data();
    void showWindowNormalTakesOffOneState();
    void maximizeKeepsOtherStates();
    void hidingAMinimisedWindowRestoresItFirst();
    void frameTakesTheRequestedSize();
    void movesReachTheWindowOnlyAfterItsPlacement();
    void floatingToolKinds();

private:
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
};

// The prompt recorder is shared by the tests, and a leftover message would upset exact counts such
// as the 13 expected below.
void WindowBaseTest::init()
{
    prompts()->clear();
}

void WindowBaseTest::construction()
{
    WindowBase w(nullptr, 3);
    QCOMPARE(w.kind, 3);
    QVERIFY(!w.modified);
    QCOMPARE(w.closeOption, 0);
    QVERIFY(!w.hasFile);
    QVERIFY(!w.canSaveInPlace);
    QVERIFY(w.name.isEmpty());
    QVERIFY(w.filePath.isEmpty());
    // A new window still waits for its placement; adjustWindowPosition() ends the wait.
    QVERIFY(w.positionPending);
    QVERIFY(w.okToClose());
    // With no frame to close, the call still reports success, because okToClose() agreed.
    QVERIFY(w.closeWindow(2));
}

void WindowBaseTest::windowName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString() << "Default Window Name";
    QTest::newRow("plain") << "Data 1" << "Data 1";
    // A window name is kept whole, whereas setFileName() would cut the last suffix off the same
    // text.
    QTest::newRow("with a dot") << "report.final.dat" << "report.final.dat";
}

void WindowBaseTest::windowName()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    WindowBase w(nullptr, 0);
    w.setWindowName(text);
    QCOMPARE(w.name, name);
    // Qt draws the modified mark where [*] stands, and windowTitle() returns the placeholder
    // itself, so it belongs to the expected text.
    QCOMPARE(w.windowTitle(), name + QStringLiteral("[*]"));
    QVERIFY(!w.hasFile);
}

void WindowBaseTest::fileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    // Only the last suffix is dropped, so report.final.dat gives report.final. For .txt nothing is
    // left before the dot, and the name falls back to the default just as for an empty path.
    QTest::newRow("two dots") << "/data/report.final.dat" << "report.final";
    QTest::newRow("no suffix") << "/data/notes" << "notes";
    QTest::newRow("only a suffix") << "/data/.txt" << "Default Window Name";
    QTest::newRow("empty path") << QString() << "Default Window Name";
}

void WindowBaseTest::fileName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    WindowBase w(nullptr, 0);
    w.setFileName(path);
    QCOMPARE(w.name, name);
    QCOMPARE(w.windowTitle(), name + QStringLiteral("[*]"));
    // True for the empty path as well, so hasFile alone does not tell that filePath holds any
    // text.
    QVERIFY(w.hasFile);
    QCOMPARE(w.filePath, path);   // unchanged, even when the name is the default
    QCOMPARE(w.windowFilePath(), path);
}

void WindowBaseTest::forgettingTheFileKeepsNameAndTitle()
{
    WindowBase w(nullptr, 0);
    w.setFileName(QStringLiteral("/data/run.yda"));
    w.canSaveInPlace = true;
    w.forgetFilePath();
    QVERIFY(!w.hasFile);
    QVERIFY(!w.canSaveInPlace);
    // The old path stays readable after it is forgotten. Code that wants to know whether the
    // document has a file must ask hasFile, not test filePath for text.
    QCOMPARE(w.filePath, QStringLiteral("/data/run.yda"));
    QCOMPARE(w.name, QStringLiteral("run"));
    QCOMPARE(w.windowTitle(), QStringLiteral("run[*]"));
    QVERIFY(w.windowFilePath().isEmpty());
}

void WindowBaseTest::modifiedFlagShowsInTheTitle()
{
    WindowBase w(nullptr, 0);
    w.setWindowName(QStringLiteral("Data 1"));
    w.setModifiedFlag(true);
    // One call keeps two flags in step: the window's own and Qt's, which controls the mark in the
    // title.
    QVERIFY(w.modified);
    QVERIFY(w.isWindowModified());
    w.setModifiedFlag(false);
    QVERIFY(!w.modified);
    QVERIFY(!w.isWindowModified());
}

void WindowBaseTest::commandsNotImplementedSaySo()
{
    PlainWindow w;
    const QString text = QStringLiteral("This action is not yet implemented.");
    // Nothing was saved, so a close path must not take the document for saved.
    QVERIFY(w.doSave());
    // The two results have opposite senses: with nothing saved, doSave() returns true and
    // doSaveAs() returns false.
    QVERIFY(!w.doSaveAs());
    w.doPageSetup();
    w.doPrint();
    w.doEditorAreaUndo();
    w.doEditorAreaRedo();
    w.doCut(true);
    w.doCopy(false);
    w.doPaste(false);
    w.doClear(true);
    w.doFind(true);
    w.doSelectAll();
    w.doRename(QStringLiteral("x"));
    // Two save calls plus the eleven from doPageSetup() to doRename() make 13, one message for
    // each call.
    QCOMPARE(prompts()->count(), 13);
    for (const RecordingPromptService::Prompt &p : prompts()->prompts()) {
        QCOMPARE(p.text, text);
        QCOMPARE(p.kind, RecordingPromptService::Kind::Message);
    }
    // These stay silent.
    w.doUndo();
    w.doRedo();
    w.adjustMenuState();
    w.setActiveUndoStack();
    QCOMPARE(prompts()->count(), 13);
}

void WindowBaseTest::doCloseRestoresAMaximisedFrameFirst()
{
    FramedWindow<> f;
    maximizeWindowFrame(f.window);
    QVERIFY(isWindowMaximized(f.window));
    // The base doClose() restores the frame, shows one message and returns false without closing
    // anything, so the frame is still visible afterwards.
    QVERIFY(!f.window->doClose(false));
    QVERIFY(!isWindowMaximized(f.window));
    QCOMPARE(prompts()->count(), 1);
    QVERIFY(f.frame->isVisible());
}

void WindowBaseTest::closeWindowClosesTheFrame()
{
    FramedWindow<AskedWindow> f;
    // With this attribute an accepted close also deletes the frame; otherwise the frame would
    // merely be hidden and the window would live on.
    f.frame->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<AskedWindow> window = f.window;
    // A refused close keeps the window and its stored option.
    window->allowClose = false;
    window->closeOption = WinSaveOption::AskWhenModified;
    QVERIFY(!window->closeWindow(WinSaveOption::CloseWithoutSaving));
    QCOMPARE(window->askedOption, qint32(WinSaveOption::CloseWithoutSaving));
    QCOMPARE(window->closeOption, qint32(WinSaveOption::AskWhenModified));
    QVERIFY(f.frame->isVisible());
    // An accepted one closes the frame, which takes the window with it.
    window->allowClose = true;
    QVERIFY(window->closeWindow(WinSaveOption::CloseWithoutSaving));
    // Deletion on close is deferred and no event loop runs between these statements, so the
    // pending deletes are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QVERIFY(f.area.subWindowList().isEmpty());
}

void WindowBaseTest::withoutAFrame()
{
    PlainWindow w;
    QCOMPARE(windowFrameWidget(&w), nullptr);
    QCOMPARE(windowFrameSize(&w), QSize(-1, -1));
    QVERIFY(!windowFrameSize(&w).isValid());
    QVERIFY(!isWindowMaximized(&w));
    QVERIFY(!isWindowMinimized(&w));
    showWindowNormal(&w);
    maximizeWindowFrame(&w);
    w.hideTheWindow();
    // Without a frame the three calls above do not fall back on the window itself: its own state
    // is untouched.
    QCOMPARE(w.windowState(), Qt::WindowNoState);
    QCOMPARE(windowFrameWidget(nullptr), nullptr);
    QCOMPARE(windowFrameSize(nullptr), QSize(-1, -1));
    // The base placement clears the pending flag even without a frame.
    w.adjustWindowPosition(true);
    QVERIFY(!w.positionPending);
}

void WindowBaseTest::showWindowNormalTakesOffOneState_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // One call removes one state, trying full screen first, then maximised, then minimised.
    // Minimised and maximised together therefore become minimised, not normal.
    const int max = Qt::WindowMaximized, full = Qt::WindowFullScreen, min = Qt::WindowMinimized;
    QTest::newRow("maximised and full screen") << (max | full) << max;
    QTest::newRow("maximised") << max << 0;
    QTest::newRow("minimised and maximised") << (min | max) << min;
    QTest::newRow("minimised") << min << 0;
    QTest::newRow("normal") << 0 << 0;
}

void WindowBaseTest::showWindowNormalTakesOffOneState()
{
    QFETCH(int, before);
    QFETCH(int, after);
    // A plain parent serves as the frame. It is never shown, so the state bits can be combined
    // freely, and as the parent it deletes the window when the test ends.
    QWidget frame;
    auto *w = new PlainWindow;
    w->setParent(&frame);
    frame.setWindowState(Qt::WindowStates(before));
    showWindowNormal(w);
    QCOMPARE(int(frame.windowState()), after);
}

void WindowBaseTest::maximizeKeepsOtherStates()
{
    QWidget frame;
    auto *w = new PlainWindow;
    w->setParent(&frame);
    frame.setWindowState(Qt::WindowMinimized | Qt::WindowFullScreen);
    maximizeWindowFrame(w);
    // The result is exactly maximised: both the minimised and the full-screen bit are gone.
    QCOMPARE(frame.windowState(), Qt::WindowMaximized);
}

void WindowBaseTest::hidingAMinimisedWindowRestoresItFirst()
{
    FramedWindow<> f;
    f.frame->showMinimized();
    QVERIFY(isWindowMinimized(f.window));
    // The minimised state comes off before the frame is hidden, so showing the window later brings
    // it back at normal size.
    f.window->hideTheWindow();
    QVERIFY(f.frame->isHidden());
    QVERIFY(!isWindowMinimized(f.window));
    f.window->showTheWindow();
    QVERIFY(f.frame->isVisible());
    QVERIFY(!isWindowMinimized(f.window));
}

void WindowBaseTest::frameTakesTheRequestedSize()
{
    FramedWindow<> f;
    QSignalSpy spy(f.window, &WindowBase::resizeWindow);
    // The requested size is that of the outer frame. It travels as a signal from the window to the
    // frame, hence the single emission counted below.
    resizeWindowFrame(f.window, QSize(420, 330));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.frame->size(), QSize(420, 330));
    QVERIFY(f.window->width() < 420);   // the decorations take their share
    QCOMPARE(windowFrameSize(f.window), QSize(420, 330));
}

void WindowBaseTest::movesReachTheWindowOnlyAfterItsPlacement()
{
    FramedWindow<> f;
    f.frame->move(10, 10);
    // While positionPending is set, the frame's moves are not passed on to the window.
    QCOMPARE(f.window->moves, 0);
    f.window->adjustWindowPosition(false);
    QVERIFY(!f.window->positionPending);
    QCOMPARE(f.frame->pos(), QPoint(50, 50));
    // The placement may itself have reported moves, so the count is taken afresh and the next move
    // must add exactly one.
    const int afterPlacement = f.window->moves;
    f.frame->move(70, 90);
    QCOMPARE(f.window->moves, afterPlacement + 1);
}

void WindowBaseTest::floatingToolKinds()
{
    for (int kind = 0; kind <= 10; ++kind)
        QCOMPARE(isFloatingToolKind(kind), kind == 7 || kind == 8);
    WindowBase history(nullptr, 8);
    QVERIFY(isFloatingToolKind(&history));
    // A null window is accepted and counts as no tool window.
    QVERIFY(!isFloatingToolKind(static_cast<const WindowBase *>(nullptr)));
}

ZP_TEST_MAIN(WindowBaseTest)
#include "tst_WindowBase.moc"
