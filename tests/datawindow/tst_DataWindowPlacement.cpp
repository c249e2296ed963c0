#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QMdiArea>

#include <memory>

// Where new data windows appear in the document area of a main window on a
// fixed 1920 x 1040 screen: a cascade from the top right corner, 20 pixels
// left and 35 down each time, back to the top at the bottom and back to the
// right at the left; and which moves and resizes count.
class DataWindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cascade();
    void cascadeWrapsAtTheBottomAndTheLeft();
    void userMovesContinueTheCascade();
    void placingIsNotAChange();
    void plotWindowsCascadeOnTheirOwn();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    DataWindow *makeWindow() { return app()->createDataWindow(3, 20, NewWindowFlag::Shown); }
    QWidget *frameOf(DataWindow *w) const { return app()->subWindowFor(w); }
    // The document area in the coordinates the frames move in.
    QRect area() const;

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void DataWindowPlacementTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    DataWindow::resetPlacement();
    PlotWindow::resetPlacement();
}

void DataWindowPlacementTest::cleanup()
{
    m_fixture.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, 0);
}

QRect DataWindowPlacementTest::area() const
{
    const QWidget *viewport = m_fixture->window()->documentArea()->viewport();
    return QRect(viewport->mapFrom(m_fixture->window(), app()->availableGeometry().topLeft()),
                 app()->availableGeometry().size());
}

void DataWindowPlacementTest::cascade()
{
    QCOMPARE(app()->primaryScreenArea(), QRect(0, 0, 1920, 1040));
    const QRect a = area();
    QVERIFY(a.width() > 1000 && a.height() > 600);
    DataWindow *first = makeWindow();
    const QSize size = frameOf(first)->frameGeometry().size();
    // Top right: 20 from the right edge, 10 from the top.
    const QPoint corner(a.right() - 20 - size.width(), a.top() + 10);
    QCOMPARE(frameOf(first)->pos(), corner);
    QCOMPARE(DataWindow::lastPosition(), corner);
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(frameOf(makeWindow())->pos(), corner + QPoint(-20 * i, 35 * i));

    // Starting again puts the next one back in the corner.
    DataWindow::resetPlacement();
    QCOMPARE(frameOf(makeWindow())->pos(), corner);
}

void DataWindowPlacementTest::cascadeWrapsAtTheBottomAndTheLeft()
{
    const QRect a = area();
    DataWindow *first = makeWindow();
    const QSize size = frameOf(first)->frameGeometry().size();

    // Moved so that the next one would pass the bottom: back to the top
    // margin, still a step to the left.
    const QPoint low(600, a.bottom() - size.height() - 20);
    frameOf(first)->move(low);
    QCOMPARE(DataWindow::lastPosition(), low);
    DataWindow *second = makeWindow();
    QCOMPARE(frameOf(second)->pos(), QPoint(580, a.top() + 10));

    // Moved to the left edge: the next one goes back to the right.
    frameOf(second)->move(a.left() + 10, 200);
    QCOMPARE(frameOf(makeWindow())->pos(), QPoint(a.right() - 20 - size.width(), 235));
}

void DataWindowPlacementTest::userMovesContinueTheCascade()
{
    DataWindow *a = makeWindow();
    frameOf(a)->move(300, 120);
    QCOMPARE(DataWindow::lastPosition(), QPoint(300, 120));
    QCOMPARE(frameOf(makeWindow())->pos(), QPoint(280, 155));
}

void DataWindowPlacementTest::placingIsNotAChange()
{
    // Made hidden, moved and resized before its first show: neither the
    // cascade nor the modified flag notices.
    DataWindow *w = app()->createDataWindow(3, 20, NewWindowFlag::Hidden);
    const QPoint before = DataWindow::lastPosition();
    frameOf(w)->move(50, 60);
    frameOf(w)->resize(500, 300);
    w->resize(480, 280);
    QCOMPARE(DataWindow::lastPosition(), before);
    QVERIFY(!w->modified);

    // Its first show places it in the corner, still unmodified.
    w->showTheWindow();
    QCOMPARE(frameOf(w)->pos(), QPoint(area().right() - 20 - frameOf(w)->frameGeometry().width(), area().top() + 10));
    QVERIFY(!w->modified);

    // Afterwards a resize is a change of the document.
    frameOf(w)->resize(520, 330);
    QVERIFY(w->modified);
}

void DataWindowPlacementTest::plotWindowsCascadeOnTheirOwn()
{
    // Plot windows start at the top left of the document area and do not
    // cascade; the data windows' cascade does not move them.
    makeWindow();
    makeWindow();
    auto makePlot = [this] {
        PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
        return app()->subWindowFor(p);
    };
    QWidget *first = makePlot();
    QVERIFY(first);
    const QPoint corner = area().topLeft() + QPoint(20, 10);
    QCOMPARE(first->pos(), corner);
    QCOMPARE(makePlot()->pos(), corner);
}

ZP_TEST_MAIN(DataWindowPlacementTest)
#include "tst_DataWindowPlacement.moc"
