#include "app/MainSubWindow.h"
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QMdiArea>
#include <QMenu>

#include <memory>

// The window register: stacking and creation order, lookups by kind,
// place, id and plot-window number.
class WindowRegisterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stackingScenarios_data();
    void stackingScenarios();
    void idsAreNeverReused();
    void plotWindowNumbersCountFromTheNewest();
    void previousDataWindow();
    void lookupsOfNothing();
    void registeringAnIdAgainReplacesItsFrame();
    void currentPlotAndOldestClosable();
    void toolWindowSlots();
    void withoutMainWindowTheWindowIsItsOwnFrame();
    void raisingAHiddenWindowOnlyRebuildsTheWindowsMenu();
    void activationFollowsTheFrontWindow();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    QString names(const QVector<QPointer<QWidget>> &frames) const;
    QString nameOf(const WindowBase *w) const { return w ? w->name : QStringLiteral("-"); }

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void WindowRegisterTest::init()
{
    RecordingPromptService::installed()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void WindowRegisterTest::cleanup()
{
    m_fixture.reset();
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

QString WindowRegisterTest::names(const QVector<QPointer<QWidget>> &frames) const
{
    QStringList out;
    for (const QPointer<QWidget> &frame : frames) {
        const WindowBase *w = app()->windowBaseFor(frame);
        out << (w ? w->name : QStringLiteral("?"));
    }
    return out.join(QLatin1Char(' '));
}

void WindowRegisterTest::stackingScenarios_data()
{
    // Script tokens: d data window, i internal data window, p plot window,
    // c column format (kind 7), u undo history (kind 8), each followed by
    // its name; +X raises X, -X hides X.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("windowList");
    QTest::addColumn<QString>("dataStack");
    QTest::addColumn<QString>("dataCreated");
    QTest::addColumn<QString>("front");       // frontWindow (9, visible, skip tools)
    QTest::addColumn<QString>("frontData");   // frontWindow (0, visible, skip tools)
    QTest::addColumn<QString>("anyTop");      // findWindow (0, 9, visible, tools included)

    QTest::newRow("activate the middle one") << "dA dB dC +B"
                                             << "A C B" << "A C B" << "A B C" << "B" << "B" << "B";
    QTest::newRow("activate the top one") << "dA dB dC +C"
                                          << "A B C" << "A B C" << "A B C" << "C" << "C" << "C";
    QTest::newRow("hide the only window") << "dA -A" << "A" << "A" << "A" << "-" << "-" << "-";
    QTest::newRow("hide the top window") << "dA dB -B" << "B A" << "B A" << "A B" << "A" << "A" << "A";
    QTest::newRow("hide then raise another") << "dA dB dC -C +A"
                                             << "C B A" << "C B A" << "A B C" << "A" << "A" << "A";
    QTest::newRow("internal data window on top") << "dA iB"
                                                 << "A B" << "A B" << "A B" << "B" << "A" << "B";
    QTest::newRow("undo history on top") << "dA uU" << "A U" << "A" << "A" << "A" << "A" << "U";
    QTest::newRow("column format is not listed") << "dA cC" << "A" << "A" << "A" << "A" << "A" << "A";
    QTest::newRow("plot windows have their own stack") << "dA pP dB +A"
                                                       << "P B A" << "B A" << "A B" << "A" << "A" << "A";
}

void WindowRegisterTest::stackingScenarios()
{
    QFETCH(QString, script);
    QHash<QString, WindowBase *> byName;
    for (const QString &token : script.split(QLatin1Char(' '))) {
        const QChar op = token.at(0);
        const QString name = token.mid(1);
        WindowBase *w = nullptr;
        if (op == QLatin1Char('d') || op == QLatin1Char('i')) {
            DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
            if (op == QLatin1Char('i'))
                d->setPlotDataCopy();
            w = d;
        } else if (op == QLatin1Char('p')) {
            w = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
        } else if (op == QLatin1Char('c') || op == QLatin1Char('u')) {
            w = new StubWindow(op == QLatin1Char('c') ? WindowKind::ColumnFormat : WindowKind::UndoHistory);
            app()->addWindow(w, true);
        } else if (op == QLatin1Char('+')) {
            app()->raiseDocumentWindow(byName.value(name));
        } else if (op == QLatin1Char('-')) {
            app()->hideWindow(byName.value(name));
        }
        if (w) {
            QVERIFY(w);
            w->setWindowName(name);
            byName.insert(name, w);
        }
    }

    QTEST(names(app()->windowList), "windowList");
    QTEST(names(app()->dataWindowStack), "dataStack");
    QTEST(names(app()->dataWindowsCreated), "dataCreated");
    QTEST(nameOf(app()->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools)),
          "front");
    QTEST(nameOf(app()->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools)),
          "frontData");
    QTEST(nameOf(app()->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly)), "anyTop");
}

void WindowRegisterTest::idsAreNeverReused()
{
    DataWindow *a = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    DataWindow *b = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QVERIFY(a && b);
    QCOMPARE(b->dataWindowId, a->dataWindowId + 1);
    const int bId = b->dataWindowId;
    QVERIFY(b->closeWindow(WinSaveOption::CloseWithoutSaving));
    QCOMPARE(app()->dataWindowById(bId), nullptr);
    DataWindow *c = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QCOMPARE(c->dataWindowId, bId + 1);
    QCOMPARE(app()->dataWindowById(a->dataWindowId), a);
    QCOMPARE(app()->dataWindowById(c->dataWindowId), c);

    // The layout window draws from the plot-window counter but is not a
    // plot window to the register.
    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    PlotWindow *q = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    QCOMPARE(layout->plotWindowId, p->plotWindowId + 1);
    QCOMPARE(q->plotWindowId, p->plotWindowId + 2);
    QCOMPARE(PlotWindow::liveCount, 2);
    QCOMPARE(app()->plotWindowById(layout->plotWindowId), nullptr);
    QCOMPARE(app()->layoutWindow(), layout);
    QCOMPARE(app()->plotWindowIdOf(app()->subWindowFor(layout)), -1);
    QCOMPARE(app()->plotWindowIdOf(app()->subWindowFor(q)), q->plotWindowId);
    QCOMPARE(app()->dataWindowIdOf(app()->subWindowFor(q)), -1);
}

void WindowRegisterTest::plotWindowNumbersCountFromTheNewest()
{
    QVector<PlotWindow *> plots;
    for (int i = 0; i < 3; ++i)
        plots << app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    // The oldest in front changes nothing: numbers follow creation.
    app()->raiseDocumentWindow(plots[0]);
    QCOMPARE(app()->frontWindow(WindowKind::Plot, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools),
             plots[0]);
    QCOMPARE(app()->plotWindowFromTop(0), plots[2]);
    QCOMPARE(app()->plotWindowFromTop(2), plots[0]);
    QCOMPARE(app()->plotWindowFromTop(-1), nullptr);
    QCOMPARE(app()->plotWindowFromTop(3), nullptr);
    QCOMPARE(app()->plotWindowNumber(plots[0]->plotWindowId), 2);
    QCOMPARE(app()->plotWindowNumber(plots[2]->plotWindowId), 0);
    QCOMPARE(app()->plotWindowNumber(9999), -1);
    QCOMPARE(app()->plotWindowCount(), 3);

    QVERIFY(plots[1]->closeWindow(WinSaveOption::CloseWithoutSaving));
    QCOMPARE(app()->plotWindowCount(), 2);
    QCOMPARE(app()->plotWindowNumber(plots[0]->plotWindowId), 1);
    QCOMPARE(app()->plotWindowFromTop(1), plots[0]);
    QCOMPARE(app()->findDataOrPlotWindow(0, true), plots[0]);
    QCOMPARE(app()->findDataOrPlotWindow(1, true), plots[2]);
    QCOMPARE(app()->findDataOrPlotWindow(2, true), nullptr);
}

void WindowRegisterTest::previousDataWindow()
{
    DataWindow *a = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    DataWindow *b = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    DataWindow *c = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    c->setPlotDataCopy();   // internal windows are passed over
    QCOMPARE(app()->previousDataWindowId(d->dataWindowId, true), b->dataWindowId);
    QCOMPARE(app()->previousDataWindowId(a->dataWindowId, true), -1);
    QCOMPARE(app()->previousDataWindowId(12345, true), -1);

    b->hideTheWindow();   // hidden without moving in the stack
    QCOMPARE(app()->previousDataWindowId(d->dataWindowId, false), a->dataWindowId);
    QCOMPARE(app()->previousDataWindowId(d->dataWindowId, true), b->dataWindowId);

    // A kind-0 search counts the internal window but never answers it.
    app()->raiseDocumentWindow(c);
    QCOMPARE(app()->findWindow(0, WindowKind::Data, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools), d);
    QCOMPARE(app()->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools), c);
    QVERIFY(app()->isInternalDataWindow(app()->subWindowFor(c)));
    QCOMPARE(app()->dataWindowById(c->dataWindowId), c);
}

void WindowRegisterTest::lookupsOfNothing()
{
    QCOMPARE(app()->activeWindowKind(), WindowKind::NoKind);
    QCOMPARE(app()->frontWindow(WindowKind::AnyKind, WindowFilter::AllWindows), nullptr);
    QCOMPARE(app()->frontDocumentWindow(), nullptr);
    QCOMPARE(app()->currentPlotWindowId(), -1);
    QCOMPARE(app()->oldestClosablePlotWindowId(-1), -1);
    QCOMPARE(app()->windowKind(nullptr), WindowKind::NoKind);
    QCOMPARE(app()->windowKindOfFrame(nullptr), WindowKind::NoKind);
    QCOMPARE(app()->windowFramePosition(nullptr), QPoint(-1, -1));
    QVERIFY(!app()->isWindowFrameVisible(nullptr));
    QCOMPARE(app()->subWindowFor(nullptr), nullptr);
    QCOMPARE(app()->dataWindowIdOf(nullptr), -1);
    QCOMPARE(app()->plotWindowIdOf(nullptr), -1);
    QVERIFY(!app()->hasPlotWindow(1));

    // A window outside any sub-window has no frame to the register.
    StubWindow loose(WindowKind::Data);
    QCOMPARE(app()->subWindowFor(&loose), nullptr);
    QCOMPARE(app()->windowFramePosition(&loose), QPoint(-1, -1));
    // A frame that is no sub-window holds no window.
    QCOMPARE(app()->windowBaseFor(&loose), nullptr);

    // Registering a dead frame registers nothing.
    app()->registerWindow(QPointer<QWidget>(), WindowKind::Data);
    QVERIFY(app()->windowList.isEmpty());

    DataWindow *a = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QCOMPARE(app()->activeWindowKind(), WindowKind::Data);
    QCOMPARE(app()->windowFramePosition(a), app()->subWindowFor(a)->pos());
    QVERIFY(app()->isWindowFrameVisible(a));
}

void WindowRegisterTest::registeringAnIdAgainReplacesItsFrame()
{
    DataWindow *a = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    auto *twin = new DataWindow(2, 10);
    twin->dataWindowId = a->dataWindowId;
    app()->addWindow(twin, true);
    QCOMPARE(app()->dataWindowById(a->dataWindowId), twin);
    QCOMPARE(app()->dataWindowStack.size(), 2);
}

void WindowRegisterTest::currentPlotAndOldestClosable()
{
    QVector<PlotWindow *> p;
    for (int i = 0; i < 4; ++i)
        p << app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    QCOMPARE(app()->oldestClosablePlotWindowId(-1), p[0]->plotWindowId);
    QCOMPARE(app()->oldestClosablePlotWindowId(p[0]->plotWindowId), p[1]->plotWindowId);

    // The topmost current plot is the current plot window.
    p[0]->setCurrentPlot(true);
    p[2]->setCurrentPlot(true);
    QCOMPARE(app()->currentPlotWindowId(), p[2]->plotWindowId);
    app()->raiseDocumentWindow(p[0]);
    QCOMPARE(app()->currentPlotWindowId(), p[0]->plotWindowId);
    QCOMPARE(app()->oldestClosablePlotWindowId(-1), p[1]->plotWindowId);

    // The plot script's template is never closed to make room.
    app()->createNewPlotScriptWin(false);
    app()->plotScriptWindow()->setTemplateWindowId(p[1]->plotWindowId);
    QVERIFY(app()->isScriptTemplateWindow(app()->subWindowFor(p[1])));
    QCOMPARE(app()->oldestClosablePlotWindowId(-1), p[2]->plotWindowId);
    QCOMPARE(app()->oldestClosablePlotWindowId(p[2]->plotWindowId), p[3]->plotWindowId);
}

void WindowRegisterTest::toolWindowSlots()
{
    QCOMPARE(app()->formulaEntry(), nullptr);
    app()->showHideFormulaEntry(false);   // made hidden when it does not exist
    QVERIFY(app()->formulaEntry());
    QVERIFY(app()->formulaEntryRef->isHidden());
    QCOMPARE(app()->windowKindOfFrame(app()->formulaEntryRef), WindowKind::FormulaEntry);
    QVERIFY(!(app()->formulaEntryRef->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(app()->formulaEntryRef->windowFlags() & Qt::WindowMinimizeButtonHint);

    app()->showHideMacroCalculator(true);
    QVERIFY(app()->macroCalculator());
    QVERIFY(app()->macroCalculatorRef->isVisible());
    QCOMPARE(app()->activeWindowKind(), WindowKind::MacroCalculator);
    // Closing a tool window hides it.
    QVERIFY(!app()->macroCalculatorRef->close());
    QVERIFY(app()->macroCalculator());
    QVERIFY(!app()->macroCalculatorRef->isVisible());

    app()->showHideClipboardWindow(true);
    QVERIFY(app()->clipboardWindow());
    QVERIFY(app()->clipboardRef->isVisible());
    app()->showHideClipboardWindow(false);
    QVERIFY(!app()->clipboardRef->isVisible());

    // A column format window leaves the slot when it is destroyed.
    auto *stub = new StubWindow(WindowKind::ColumnFormat);
    app()->addWindow(stub, false);
    QVERIFY(app()->columnFormatRef);
    QCOMPARE(app()->columnFormatWindow(), nullptr);   // not of the column format class
    app()->forgetColumnFormatWindow();
    QVERIFY(!app()->columnFormatRef);
    app()->forgetUndoView();   // nothing to forget: no effect
    QVERIFY(!app()->undoViewRef);
}

void WindowRegisterTest::withoutMainWindowTheWindowIsItsOwnFrame()
{
    m_fixture.reset();
    ZPApplication *a = app();
    a->setScreenAreaOverride(MainWindowFixture::ScreenArea);
    DataWindow *d = a->createDataWindow(2, 10, NewWindowFlag::Hidden);
    QVERIFY(d);
    QCOMPARE(a->windowList.value(0).data(), static_cast<QWidget *>(d));
    QCOMPARE(a->windowBaseFor(d), d);
    QCOMPARE(a->subWindowFor(d), d);
    QCOMPARE(a->dataWindowById(d->dataWindowId), d);
    // Without a main window the available area is the screen's.
    QCOMPARE(a->availableGeometry(), MainWindowFixture::ScreenArea);
    MainWindowFixture::clearRegister();
    a->setScreenAreaOverride(QRect());
    m_fixture = std::make_unique<MainWindowFixture>();
}

void WindowRegisterTest::raisingAHiddenWindowOnlyRebuildsTheWindowsMenu()
{
    DataWindow *a = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    DataWindow *b = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    a->setWindowName(QStringLiteral("A"));
    b->setWindowName(QStringLiteral("B"));
    app()->hideWindow(a);
    QMenu *windows = app()->menu(22);
    QVERIFY(windows);
    windows->clear();
    QMdiSubWindow *before = m_fixture->window()->activeSubWindow();
    app()->raiseDocumentWindow(a);
    QCOMPARE(m_fixture->window()->activeSubWindow(), before);
    QCOMPARE(names(app()->windowList), QStringLiteral("A B"));
    // The list offers only the windows that can still be hidden.
    QCOMPARE(windows->actions().size(), 1);
    QCOMPARE(windows->actions().at(0)->text(), QStringLiteral("B"));
}

void WindowRegisterTest::activationFollowsTheFrontWindow()
{
    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 7, NewWindowFlag::Shown);
    // The activated plot's look is what the next plot starts from, without
    // its plot type.
    QCOMPARE(app()->plotSettings.plotType, 0);
    QCOMPARE(app()->menuKind, WindowKind::Plot);

    auto *stub = new StubWindow(WindowKind::Data, QStringLiteral("S"));
    app()->addWindow(stub, true);
    QCOMPARE(app()->menuKind, WindowKind::Data);
    QCOMPARE(app()->activeWindowKind(), WindowKind::Data);
    QVERIFY(stub->menuStateUpdates >= 1);
    QCOMPARE(stub->undoStackUpdates, stub->menuStateUpdates);

    app()->plotSettings.plotType = 3;
    p->plot()->settings.generalOptions.backgroundColor = 4;
    app()->raiseDocumentWindow(p);
    QCOMPARE(app()->plotSettings.plotType, 0);
    QCOMPARE(app()->plotSettings.generalOptions.backgroundColor, qint16(4));
    QCOMPARE(app()->menuKind, WindowKind::Plot);
    QCOMPARE(app()->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools), p);

    // Activations of nothing or of a foreign widget change nothing.
    app()->receiveWindowActivation(nullptr);
    QWidget foreign;
    app()->receiveWindowActivation(&foreign);
    QCOMPARE(app()->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools), p);
}

ZP_TEST_MAIN(WindowRegisterTest)
#include "tst_WindowRegister.moc"
