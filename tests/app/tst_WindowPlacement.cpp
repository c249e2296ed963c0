#include "app/MainSubWindow.h"
#include "app/MainWindow.h"
#include "core/WindowPlacement.h"
#include "app/ZPApplication.h"
#include "calc/FormulaEntry.h"
#include "calc/MacroCalculator.h"
#include "core/AppRecord.h"
#include "core/ToolWindowLayout.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "datawindow/DataWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QDialogButtonBox>
#include <QMdiArea>
#include <QSignalSpy>

namespace {

const QRect Area(0, 0, 1920, 1040);   // right 1919, bottom 1039

// A window inside a plain frame widget, without a main window.
struct FramedWindow
{
    FramedWindow(const QRect &frameGeometry)
    {
        window = new StubWindow(WindowKind::Data);
        window->setParent(&frame);
        frame.setGeometry(frameGeometry);
        QObject::connect(window, &WindowBase::resizeWindow, &frame,
                         [this](QSize size) { frame.resize(size); });
    }
    QWidget frame;
    StubWindow *window = nullptr;
};

} // namespace

// Placement arithmetic on a fixed 1920 x 1040 area and the operations that
// apply it to a window's frame.
class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void positionOnScreen_data();
    void positionOnScreen();
    void keepOnScreen_data();
    void keepOnScreen();
    void fitToScreen_data();
    void fitToScreen();
    void cascade_data();
    void cascade();
    void framesFollowTheArithmetic();
    void isPositionOnScreenMeasuresTheDocumentArea();
    void dataWindowsCascade();
    void mainWindowStartsAtItsShareOfTheScreen();
    void firstStartKeepsEveryWindowInReach_data();
    void firstStartKeepsEveryWindowInReach();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
};

void WindowPlacementTest::init()
{
    app()->setScreenAreaOverride(Area);
}

void WindowPlacementTest::cleanup()
{
    app()->setScreenAreaOverride(QRect());
    QCOMPARE(DataWindow::liveCount, 0);
}

void WindowPlacementTest::positionOnScreen_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("onScreen");

    // A 20-pixel strip at the right edge stays free: 1499 + 400 = 1899 = right - 20.
    QTest::newRow("right strip kept") << QPoint(1499, 100) << QSize(400, 300) << true;
    QTest::newRow("one pixel into the strip") << QPoint(1500, 100) << QSize(400, 300) << false;
    QTest::newRow("bottom edge") << QPoint(100, 739) << QSize(400, 300) << true;
    QTest::newRow("past the bottom") << QPoint(100, 740) << QSize(400, 300) << false;
    QTest::newRow("top edge") << QPoint(0, 0) << QSize(400, 300) << true;
    QTest::newRow("above the top") << QPoint(10, -1) << QSize(400, 300) << false;
    QTest::newRow("left of the area") << QPoint(-1, 10) << QSize(400, 300) << false;
    QTest::newRow("larger than the area") << QPoint(0, 0) << QSize(2000, 300) << false;
}

void WindowPlacementTest::positionOnScreen()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, frame);
    QTEST(frameFitsArea(position, frame, Area), "onScreen");

    // The same through the application, on the screen at that point.
    FramedWindow w(QRect(QPoint(5, 5), frame));
    QTEST(app()->isPositionOnScreen(w.window, position), "onScreen");
}

void WindowPlacementTest::keepOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("inside") << QRect(100, 100, 400, 300) << false << QPoint(100, 100);
    QTest::newRow("above the top") << QRect(100, -50, 400, 300) << true << QPoint(100, 24);
    QTest::newRow("below the bottom") << QRect(100, 900, 400, 300) << true << QPoint(100, 739);
    QTest::newRow("past the right") << QRect(1700, 100, 400, 300) << true << QPoint(1499, 100);
    QTest::newRow("left of the area") << QRect(-30, 100, 400, 300) << true << QPoint(0, 100);
    QTest::newRow("above and right") << QRect(1800, -5, 400, 300) << true << QPoint(1499, 24);
    QTest::newRow("taller than the area") << QRect(10, 10, 400, 1100) << true << QPoint(10, -61);
}

// A frame kept on the screen ends wholly inside it: one taller than the
// area shrinks to its height and sits at its top, where the arithmetic
// alone would leave its top above the screen.

void WindowPlacementTest::keepOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(bool, moved);
    QFETCH(QPoint, position);
    QPoint pos(-999, -999);
    QCOMPARE(positionKeptInArea(frame, Area, pos), moved);
    QCOMPARE(moved ? pos : frame.topLeft(), position);

    FramedWindow w(frame);
    QSignalSpy resizes(w.window, &WindowBase::resizeWindow);
    keepWindowOnScreen(w.window);
    const QRect kept = rectKeptInside(QRect(moved ? pos : frame.topLeft(), frame.size()), Area);
    QVERIFY(Area.contains(QRect(w.frame.pos(), w.frame.size())));
    QCOMPARE(w.frame.pos(), kept.topLeft());
    QCOMPARE(w.frame.size(), kept.size());
    QCOMPARE(resizes.count(), kept.size() != frame.size() ? 1 : 0);
    if (frame.height() <= Area.height())
        QCOMPARE(w.frame.pos(), position);   // the arithmetic's place where the frame fits
}

void WindowPlacementTest::fitToScreen_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("fitted");

    QTest::newRow("both too large") << QSize(2000, 1100) << QSize(1900, 1016);
    QTest::newRow("too tall") << QSize(1000, 1100) << QSize(1000, 1016);
    QTest::newRow("too wide") << QSize(1901, 500) << QSize(1900, 500);
    QTest::newRow("exactly fits") << QSize(1900, 1016) << QSize(1900, 1016);
}

void WindowPlacementTest::fitToScreen()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, fitted);
    QSize size;
    QCOMPARE(sizeFittedToArea(frame, Area, size), frame != fitted);

    FramedWindow w(QRect(QPoint(0, 0), frame));
    QSignalSpy resizes(w.window, &WindowBase::resizeWindow);
    fitWindowToScreen(w.window);
    QCOMPARE(w.frame.size(), fitted);
    QCOMPARE(resizes.count(), frame != fitted ? 1 : 0);
}

void WindowPlacementTest::cascade_data()
{
    QTest::addColumn<QPoint>("last");
    QTest::addColumn<QPoint>("next");

    const QSize frame(500, 350);
    Q_UNUSED(frame);
    QTest::newRow("a step left and down") << QPoint(1399, 10) << QPoint(1379, 45);
    // 700 + 35 + 350 = 1085 passes the bottom: back to the top margin.
    QTest::newRow("wraps at the bottom") << QPoint(1000, 700) << QPoint(980, 10);
    // x would reach the left edge: back to the right.
    QTest::newRow("wraps at the left") << QPoint(20, 100) << QPoint(1399, 135);
    QTest::newRow("past the right") << QPoint(1900, 100) << QPoint(1399, 135);
}

void WindowPlacementTest::cascade()
{
    QFETCH(QPoint, last);
    const QSize frame(500, 350);
    QCOMPARE(firstCascadePosition(Area, frame, ZPApplication::windowMargins()), QPoint(1399, 10));
    QTEST(nextCascadePosition(last, frame, Area, ZPApplication::cascadeOffset(), ZPApplication::windowMargins()),
          "next");
    QCOMPARE(ZPApplication::cascadeOffset(), QPoint(20, 35));
    QCOMPARE(ZPApplication::windowMargins(), QPoint(20, 10));
}

void WindowPlacementTest::framesFollowTheArithmetic()
{
    // Without a frame nothing moves and every position is acceptable.
    StubWindow loose(WindowKind::Data);
    loose.move(-100, -100);
    keepWindowOnScreen(&loose);
    fitWindowToScreen(&loose);
    QCOMPARE(loose.pos(), QPoint(-100, -100));
    QVERIFY(app()->isPositionOnScreen(&loose, QPoint(5000, 5000)));
    // Without a main window the available areas are the screen's.
    QCOMPARE(app()->availableGeometry(), Area);
    QCOMPARE(app()->availableGeometryAt(QPoint(-5000, 0)), Area);
    QCOMPARE(availableScreenGeometry(nullptr), Area);
}

void WindowPlacementTest::isPositionOnScreenMeasuresTheDocumentArea()
{
    MainWindowFixture fixture;
    const QRect area = fixture.window()->documentAreaGeometry();
    QCOMPARE(app()->availableGeometry(), area);
    QCOMPARE(app()->availableGeometryAt(QPoint(-5000, -5000)), area);
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    const QSize frame = app()->subWindowFor(d)->frameGeometry().size();
    const QPoint edge(area.right() - 20 - frame.width(), area.top());
    QVERIFY(app()->isPositionOnScreen(d, edge));
    QVERIFY(!app()->isPositionOnScreen(d, edge + QPoint(1, 0)));
}

void WindowPlacementTest::dataWindowsCascade()
{
    MainWindowFixture fixture;
    DataWindow::resetPlacement();
    DataWindow *a = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    DataWindow *b = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    const QWidget *frameA = app()->subWindowFor(a);
    // The document area in the coordinates the sub-windows move in, inside
    // its own frame.
    const QRect area = QRect(frameA->parentWidget()->mapFrom(fixture.window(), app()->availableGeometry().topLeft()),
                             app()->availableGeometry().size())
                       & frameA->parentWidget()->rect();
    const QPoint first = firstCascadePosition(area, frameA->frameGeometry().size(), ZPApplication::windowMargins());
    QCOMPARE(frameA->pos(), first);
    QCOMPARE(app()->subWindowFor(b)->pos(), first + QPoint(-20, 35));
    // A move by the user is where the cascade goes on from.
    app()->subWindowFor(b)->move(300, 200);
    DataWindow *c = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QCOMPARE(app()->subWindowFor(c)->pos(), QPoint(280, 235));
}

void WindowPlacementTest::mainWindowStartsAtItsShareOfTheScreen()
{
    MainWindow window;
    QCOMPARE(window.size(), QSize(1824, 936));
}

void WindowPlacementTest::firstStartKeepsEveryWindowInReach_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768);
    QTest::newRow("1600 x 1000") << QRect(0, 0, 1600, 1000);
    QTest::newRow("1600 x 1000 below a panel") << QRect(0, 40, 1600, 960);
}

// A first start with nothing remembered: the main window, the formula
// entry and the macro calculator, its grown program editor with its OK
// and Cancel, and new plots all lie wholly on the screen and inside the
// part of the document area that the screen shows.
void WindowPlacementTest::firstStartKeepsEveryWindowInReach()
{
    QFETCH(QRect, screen);
    app()->setScreenAreaOverride(screen);
    ToolWindowLayout &layout = AppRecord<ToolWindowLayout>::get();
    const ToolWindowLayout savedLayout = layout;
    for (QPoint &p : layout.positions)
        p = QPoint(-1, -1);
    auto *main = new MainWindow;
    app()->mainWindow = main;
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QVERIFY2(screen.contains(main->frameGeometry()), "the main window runs off the screen");

    QMdiArea *area = main->documentArea();
    const QRect visible = QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size()) & screen;
    auto globalFrame = [](const QWidget *frame) {
        return QRect(frame->parentWidget()->mapToGlobal(frame->pos()), frame->frameGeometry().size());
    };
    auto inReach = [&](const QWidget *frame, const char *what) {
        QVERIFY2(frame && frame->isVisible(), what);
        const QRect r = globalFrame(frame);
        QVERIFY2(visible.contains(r), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6,%7 %8x%9")
                                                     .arg(QLatin1String(what)).arg(r.x()).arg(r.y())
                                                     .arg(r.width()).arg(r.height()).arg(visible.x())
                                                     .arg(visible.y()).arg(visible.width()).arg(visible.height())));
    };
    app()->showHideFormulaEntry(true);
    app()->showHideMacroCalculator(true);
    inReach(app()->formulaEntryRef, "Formula Entry");
    inReach(app()->macroCalculatorRef, "Macro Calculator");

    // The program editor grows the window; it stays in reach, buttons too.
    MacroCalculator *calc = app()->macroCalculator();
    calc->EditProgramTextPressed();
    inReach(app()->macroCalculatorRef, "Macro Calculator editing its program");
    auto *buttons = calc->findChild<QDialogButtonBox *>(QStringLiteral("ok_cancel"));
    QVERIFY(buttons && buttons->isVisible());
    for (QAbstractButton *b : buttons->buttons())
        QVERIFY2(visible.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())), "OK or Cancel out of reach");
    calc->cancelPressed();

    for (int i = 0; i < 4; ++i) {
        WindowBase *w = app()->createPlotWindow(PlotType::Line, NewWindowFlag::Shown);
        QVERIFY(w);
        inReach(app()->subWindowFor(w), "a new plot");
        static_cast<PlotWindow *>(w)->setModifiedFlag(false);
    }

    MainWindowFixture::clearRegister();
    app()->mainWindow = nullptr;
    delete main;
    layout = savedLayout;
}

ZP_TEST_MAIN(WindowPlacementTest)
#include "tst_WindowPlacement.moc"
