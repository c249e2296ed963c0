#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "objects/LayoutObject.h"
#include "objects/PlotObject.h"
#include "plot/Plot.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QElapsedTimer>

#include <memory>

namespace {

// Layout items on the layout page, each showing the plot window with the id
// (-1 none).
void showInLayout(LayoutWindow *layout, const QVector<int> &ids)
{
    for (int id : ids)
        layout->plot()->items.addObjectItem(
            PlotObject(new LayoutObject(QRectF(), id, LayoutGeometry(), ObjectAttributes())), PlotItemList::kRoot, -1,
            -1, false);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

// Lets every pending repaint happen.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// Operations that reach across windows: the layout refresh after a plot
// changed or closed, the automatic refresh of the current plot and the
// removal of drawn curve-fit items from the plots that show them.
class CrossWindowUpdatesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layoutRefresh_data();
    void layoutRefresh();
    void closingAPlotRefreshesTheLayoutThatShowedIt_data();
    void closingAPlotRefreshesTheLayoutThatShowedIt();
    void closingAPlotClosesItsPrivateData();
    void autoRefreshOfTheCurrentPlot();
    void removeFitItems_data();
    void removeFitItems();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    PlotWindow *makePlot(const QString &name);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void CrossWindowUpdatesTest::init()
{
    RecordingPromptService::installed()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
    app()->layoutUpdatePending = false;
}

void CrossWindowUpdatesTest::cleanup()
{
    m_fixture.reset();
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

PlotWindow *CrossWindowUpdatesTest::makePlot(const QString &name)
{
    PlotWindow *w = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    if (w)
        w->setWindowName(name);
    return w;
}

void CrossWindowUpdatesTest::layoutRefresh_data()
{
    // Plots P1, P2, P3 are made in that order, so their plot-window numbers
    // are 2, 1 and 0; the layout's items name plot windows by number.
    QTest::addColumn<QString>("layout");   // visible, hidden or none
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<QString>("shown");

    QTest::newRow("number 0 is the newest") << "visible" << QList<int>{0} << "P3";
    QTest::newRow("two items") << "visible" << QList<int>{2, 0} << "P1 P3";
    QTest::newRow("empty items and numbers past the end") << "visible" << QList<int>{-1, 3, 7} << "";
    QTest::newRow("no items") << "visible" << QList<int>() << "";
    QTest::newRow("a hidden layout shows nothing") << "hidden" << QList<int>{0, 1, 2} << "";
    QTest::newRow("no layout window") << "none" << QList<int>() << "";
}

void CrossWindowUpdatesTest::layoutRefresh()
{
    QFETCH(QString, layout);
    QFETCH(QList<int>, items);
    QFETCH(QString, shown);

    QVector<PlotWindow *> plots;
    for (const QString &name : {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")})
        plots << makePlot(name);
    LayoutWindow *layoutWindow = nullptr;
    if (layout != QLatin1String("none")) {
        layoutWindow = app()->createNewLayoutWin(true);
        QVERIFY(layoutWindow);
        // The items are given by place; they hold the ids.
        QVector<int> ids;
        for (int place : qAsConst(items))
            ids << app()->plotWindowIdFromTop(place);
        showInLayout(layoutWindow, ids);
        if (layout == QLatin1String("hidden"))
            app()->hideWindow(layoutWindow);
    }
    const bool visible = layout == QLatin1String("visible");
    PaintCounter *counter = layoutWindow ? new PaintCounter(layoutWindow->plot()) : nullptr;
    settle();

    for (PlotWindow *p : qAsConst(plots)) {
        const bool expected = shown.split(QLatin1Char(' ')).contains(p->name);
        QCOMPARE(app()->layoutShowsPlotWindow(p->plotWindowId), expected);

        // The layout is repainted only for a plot it shows; a visible
        // layout has its pending refresh done either way.
        app()->layoutUpdatePending = true;
        if (counter)
            counter->paints = 0;
        app()->updateLayoutForPlot(p->plotWindowId);
        settle();
        QCOMPARE(app()->layoutUpdatePending, !visible);
        if (counter)
            QCOMPARE(counter->paints > 0, expected);
    }

    // -1 repaints the whole layout when it is visible.
    app()->layoutUpdatePending = true;
    if (counter)
        counter->paints = 0;
    app()->updateLayoutForPlot(-1);
    settle();
    QCOMPARE(app()->layoutUpdatePending, !visible);
    if (counter)
        QCOMPARE(counter->paints > 0, visible);
}

void CrossWindowUpdatesTest::closingAPlotRefreshesTheLayoutThatShowedIt_data()
{
    // P1 and P2 are made in that order; the layout shows P1.
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("layoutVisible");
    QTest::addColumn<bool>("refreshed");

    QTest::newRow("the plot it shows") << "P1" << true << true;
    QTest::newRow("another plot") << "P2" << true << false;
    QTest::newRow("the plot a hidden layout shows") << "P1" << false << false;
}

void CrossWindowUpdatesTest::closingAPlotRefreshesTheLayoutThatShowedIt()
{
    QFETCH(QString, close);
    QFETCH(bool, layoutVisible);
    QFETCH(bool, refreshed);

    PlotWindow *p1 = makePlot(QStringLiteral("P1"));
    PlotWindow *p2 = makePlot(QStringLiteral("P2"));
    LayoutWindow *layout = app()->createNewLayoutWin(true);
    showInLayout(layout, {p1->plotWindowId});
    if (!layoutVisible)
        app()->hideWindow(layout);
    QCOMPARE(app()->layoutShowsPlotWindow(p1->plotWindowId), layoutVisible);

    app()->layoutUpdatePending = true;
    PlotWindow *victim = close == QLatin1String("P1") ? p1 : p2;
    const int id = victim->plotWindowId;
    QVERIFY(victim->closeWindow(WinSaveOption::CloseWithoutSaving));
    QVERIFY(!app()->hasPlotWindow(id));
    QCOMPARE(app()->layoutUpdatePending, !refreshed);
}

void CrossWindowUpdatesTest::closingAPlotClosesItsPrivateData()
{
    DataWindow *source = app()->createDataWindow(3, 10, NewWindowFlag::Shown);
    PlotWindow *plot = makePlot(QStringLiteral("P"));
    const QPointer<DataWindow> copy = app()->createDataWindowCopy(source, NewWindowFlag::Hidden);
    QVERIFY(copy);
    copy->setPlotDataCopy();
    plot->plot()->privateDataWindows.append(copy);
    QCOMPARE(DataWindow::liveCount, 2);

    QVERIFY(plot->closeWindow(WinSaveOption::CloseWithoutSaving));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!copy);
    QCOMPARE(DataWindow::liveCount, 1);
    QCOMPARE(app()->dataWindowById(source->dataWindowId), source);
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
}

void CrossWindowUpdatesTest::autoRefreshOfTheCurrentPlot()
{
    QCOMPARE(app()->autoRefreshCurrentPlot(1, 2, 3), -1);

    PlotWindow *p1 = makePlot(QStringLiteral("P1"));
    PlotWindow *p2 = makePlot(QStringLiteral("P2"));
    // A refresh rebuilds only a plot that draws from the data window.
    p1->plot()->dataSelection.appendEntry(1);
    p2->plot()->dataSelection.appendEntry(1);
    PaintCounter *counter1 = new PaintCounter(p1->plot());
    PaintCounter *counter2 = new PaintCounter(p2->plot());
    settle();
    // Nothing is current: nothing is refreshed.
    counter1->paints = counter2->paints = 0;
    QCOMPARE(app()->autoRefreshCurrentPlot(1, 2, 3), -1);
    settle();
    QCOMPARE(counter1->paints + counter2->paints, 0);

    // P1 is current and in front: it alone is refreshed.
    p1->setCurrentPlot(true);
    app()->raiseDocumentWindow(p1);
    settle();
    counter1->paints = counter2->paints = 0;
    QCOMPARE(app()->autoRefreshCurrentPlot(1, 2, 3), 0);
    settle();
    QVERIFY(counter1->paints > 0);
    QCOMPARE(counter2->paints, 0);

    // A hidden current plot is still the current one.
    app()->hideWindow(p1);
    QCOMPARE(app()->autoRefreshCurrentPlot(0, 0, 0), 0);
    p1->setCurrentPlot(false);
    QCOMPARE(app()->autoRefreshCurrentPlot(0, 0, 0), -1);
}

void CrossWindowUpdatesTest::removeFitItems_data()
{
    // plots: the data-window ids of each plot's selection entries, one
    // plot per "|" in creation order (the last on top, unless raise names
    // one). Every plot starts with the drawn fit items (kind, id) (1, 5)
    // three times, (2, 5), (1, 6) and (1, -1); expected gives how many each
    // plot keeps, in creation order.
    QTest::addColumn<QString>("plots");
    QTest::addColumn<int>("raise");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("dataWindowId");
    QTest::addColumn<int>("itemId");
    QTest::addColumn<int>("fitKind");
    QTest::addColumn<QString>("expected");

    QTest::newRow("only the upper of two plots") << "1|1" << -1 << -1 << 1 << 5 << 1 << "6 5";
    QTest::newRow("the lower one once raised") << "1|1" << 0 << -1 << 1 << 5 << 1 << "5 6";
    QTest::newRow("once per entry that names the window") << "1,1,2" << -1 << -1 << 1 << 5 << 1 << "4";
    QTest::newRow("plots that do not use it are passed over") << "1|2" << -1 << -1 << 1 << 5 << 1 << "5 6";
    QTest::newRow("no plot uses it") << "2|3" << -1 << -1 << 1 << 5 << 1 << "6 6";
    QTest::newRow("item -1 removes nothing") << "1" << -1 << -1 << 1 << -1 << 1 << "6";
    QTest::newRow("the fit kind must match") << "1" << -1 << -1 << 1 << 6 << 2 << "6";
    QTest::newRow("another kind of the same item") << "1" << -1 << -1 << 1 << 5 << 2 << "5";
    QTest::newRow("data window -1: the current plot") << "1|1" << -1 << 0 << -1 << 5 << 1 << "5 6";
    QTest::newRow("data window -1 without a current plot") << "1|1" << -1 << -1 << -1 << 5 << 1 << "6 6";
}

void CrossWindowUpdatesTest::removeFitItems()
{
    QFETCH(QString, plots);
    QFETCH(int, raise);
    QFETCH(int, current);
    QFETCH(int, dataWindowId);
    QFETCH(int, itemId);
    QFETCH(int, fitKind);
    QFETCH(QString, expected);

    QVector<PlotWindow *> windows;
    const QStringList specs = plots.split(QLatin1Char('|'));
    for (int i = 0; i < specs.size(); ++i) {
        PlotWindow *w = makePlot(QStringLiteral("P%1").arg(i));
        QVERIFY(w);
        Plot *plot = w->plot();
        for (const QString &id : specs.at(i).split(QLatin1Char(',')))
            plot->dataSelection.entries.append(PlotDataSelectionEntry{id.toInt()});
        plot->fitItems = {{1, 5}, {1, 5}, {1, 5}, {2, 5}, {1, 6}, {1, -1}};
        windows << w;
    }
    if (raise >= 0)
        app()->raiseDocumentWindow(windows.at(raise));
    if (current >= 0)
        windows.at(current)->setCurrentPlot(true);

    app()->removeFitItemsFromPlots(dataWindowId, itemId, fitKind);
    QStringList kept;
    for (const PlotWindow *w : qAsConst(windows))
        kept << QString::number(w->plot()->fitItems.size());
    QCOMPARE(kept.join(QLatin1Char(' ')), expected);
}

ZP_TEST_MAIN(CrossWindowUpdatesTest)
#include "tst_CrossWindowUpdates.moc"
