/*
 * Counts what a Plot draws in each paint, to show when its stored page image is reused and when
 * the page is rendered again. wavePlot() builds the same small plot for each test, shot() paints
 * it through grab(), and the counters from paintStatistics() are compared before and after a step.
 * Pixel comparisons with fresh() show that reuse leaves the picture unchanged. The paint
 * preferences are shared by the whole process, so init() and cleanup() save and restore them
 * around each test and data row.
 */
#include "core/AppRecord.h"
#include "objects/BoxObject.h"
#include "objects/PlotObject.h"
#include "plot/Plot.h"
#include "plot/PlotPaintOptions.h"
#include "plot/PlotTypes.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

// The plot widget's painted page kept as an image: what a paint with
// nothing changed does, what each change draws again, and that the image
// stands for a direct paint.
using Change = std::function<void(Plot &plot, int box)>;
// Lets QTest carry a Change as a data column, since addColumn() and QFETCH need a registered type.
Q_DECLARE_METATYPE(Change)

namespace {

// A Line plot of a 300 x 200 point page: a recorded wave and its markers,
// the plot-data item and a box.
std::unique_ptr<Plot> wavePlot(int &box)
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    PlotDimensions &d = plot->settings.dimensions;
    d.pageRect = QRectF(0, 0, 300, 200);
    d.innerRect = QRectF(40, 30, 220, 140);
    plot->settings.generalOptions.backgroundColor = -1;
    // The frame values are taken from the dimensions, so the rectangles above have to be set
    // first.
    plot->settings.setFrameValues(d.innerRectInternal());
    plot->settings.variables[0].style.markerType = 16;
    plot->settings.variables[0].style.markerSize = 9;
    const QRectF internal = d.internalRect();
    PlotDisplayList &list = plot->displayList;
    list.beginRecording(internal);
    list.recordPenNormal();
    list.recordForeColorOnWhite(3);
    list.recordLineWidth(100, 0);
    // 401 points span the page width, swinging 30 % of the height to either side of the middle.
    // Each i divisible by 20 also gets a marker, from 0 to 400, so one render draws 21 markers.
    for (int i = 0; i <= 400; ++i) {
        const double x = internal.left() + internal.width() * i / 400.0;
        const double y = internal.center().y() + internal.height() * 0.3 * std::sin(i / 30.0);
        if (i == 0)
            list.recordMoveTo(x, y);
        else
            list.recordLineTo(x, y);
        if (i % 20 == 0)
            plot->markPoints.append(PlotMarkPoint(x, y, 0));
    }
    list.endRecording();
    // The recorded wave is drawn through the plot-data item, so that item has to be in place
    // before the first paint.
    plot->items.ensurePlotDataObject();
    // The result is an index into items.order, which the change rows use to reach this object.
    box = plot->items.addObjectItem(PlotObject(new BoxObject(QRectF(500, 500, 1500, 1000), ObjectAttributes())),
                                    plot->items.findMainGroup(), -1, -1, false);
    plot->resize(400, 300);
    return plot;
}

QImage shot(Plot &plot)
{
    // grab() runs a paint even while the widget is hidden, and counts as one paint event. A fixed
    // format makes the images comparable pixel by pixel.
    return plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The same plot drawn afresh: what the page image must show.
QImage fresh(Plot &plot)
{
    // This costs one more render and replay, which a test comparing counters afterwards has to
    // allow for.
    plot.redrawPage();
    return shot(plot);
}

} // namespace

class PlotPageCacheTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aRepaintWithNothingChangedDrawsNothing();
    void changesDrawThePageAgain_data();
    void changesDrawThePageAgain();
    void aShownPlotRepaintsFromTheImage();
    void printingDrawsVectors();

private:
    PlotPaintOptions m_options;
};

void PlotPageCacheTest::init()
{
    m_options = AppRecord<PlotPaintOptions>::get();
}

void PlotPageCacheTest::cleanup()
{
    AppRecord<PlotPaintOptions>::get() = m_options;
}

void PlotPageCacheTest::aRepaintWithNothingChangedDrawsNothing()
{
    int box = -1;
    auto plot = wavePlot(box);
    const QImage first = shot(*plot);
    // A copy, so these numbers stay put while the plot's own counters go on.
    const PlotPaintStatistics drawn = plot->paintStatistics();
    QCOMPARE(drawn.pageRenders, 1);
    QCOMPARE(drawn.displayListReplays, 1);
    QCOMPARE(drawn.markersDrawn, qint64(plot->markPoints.size()));

    // A plain update, an expose: copied from the image.
    plot->update();
    // The widget is not shown, so update() paints nothing by itself and the one extra paint event
    // comes from this grab.
    const QImage again = shot(*plot);
    const PlotPaintStatistics copied = plot->paintStatistics();
    QCOMPARE(copied.paintEvents, drawn.paintEvents + 1);
    QCOMPARE(copied.pageRenders, 1);
    QCOMPARE(copied.displayListReplays, 1);
    QCOMPARE(copied.markersDrawn, drawn.markersDrawn);
    QCOMPARE(again, first);
}

void PlotPageCacheTest::changesDrawThePageAgain_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("rebuild") << Change([](Plot &p, int) { emit p.rebuildThePlot(); });
    QTest::newRow("item selected") << Change([](Plot &p, int box) { p.items.selectItem(box, true); });
    QTest::newRow("selection changed") << Change([](Plot &p, int box) {
        p.items.order[box].setSelected(true);
        emit p.selectionChanged();
    });
    QTest::newRow("scale") << Change([](Plot &p, int) { p.ChangePlotResolution(108); });
    QTest::newRow("size") << Change([](Plot &p, int) { p.resize(420, 280); });
    QTest::newRow("view origin") << Change([](Plot &p, int) { p.setViewOrigin(QPointF(3, 2)); });
    QTest::newRow("palette colour") << Change([](Plot &p, int) { p.colorPalette[3] = QColor(200, 0, 120); });
    // Only the shared record changes and the plot is not told, so the next paint has to notice the
    // difference itself. cleanup() undoes the toggle.
    QTest::newRow("page boundaries preference") << Change([](Plot &p, int) {
        PlotPaintOptions &options = AppRecord<PlotPaintOptions>::get();
        options.showPageBoundaries = !options.showPageBoundaries;
    });
    QTest::newRow("item moved") << Change([](Plot &p, int box) {
        p.items.moveItemChain(box, QPointF(30, 12), true);
    });
    QTest::newRow("item edited") << Change([](Plot &p, int box) {
        p.items.objects[p.items.order.at(box).itemIndex].object()->attributes.fillPattern = 1;
        p.markWindowModified(true);
    });
}

void PlotPageCacheTest::changesDrawThePageAgain()
{
    QFETCH(Change, change);
    int box = -1;
    auto plot = wavePlot(box);
    // The recalculator belongs to the class and outlives this plot, so the old one is kept to be
    // put back after the row.
    const Plot::Recalculator saved = Plot::recalculator();
    Plot::setRecalculator(nullptr);
    // Fills the image before the change. Without this paint the later one would be the first, and
    // would render whether or not the change had any effect.
    shot(*plot);
    const PlotPaintStatistics before = plot->paintStatistics();
    change(*plot, box);
    const QImage after = shot(*plot);
    const PlotPaintStatistics s = plot->paintStatistics();
    QCOMPARE(s.displayListReplays, before.displayListReplays + 1);
    QCOMPARE(s.pageRenders, before.pageRenders + 1);
    QCOMPARE(after, fresh(*plot));
    // And nothing else draws again.
    plot->update();
    shot(*plot);
    // The one extra replay is that of fresh(). Counting from 1 after the first shot, the change
    // makes it 2 and fresh() 3, and this last paint must leave it at 3.
    QCOMPARE(plot->paintStatistics().displayListReplays, s.displayListReplays + 1);
    Plot::setRecalculator(saved);
}

void PlotPageCacheTest::aShownPlotRepaintsFromTheImage()
{
    int box = -1;
    auto plot = wavePlot(box);
    const auto showAndWait = [&plot] {
        plot->show();
        // The native window exists only once the plot is shown, hence the null check. The round
        // limit turns a window that is never exposed into a failure instead of a hang.
        for (int i = 0; i < 1000 && !(plot->windowHandle() && plot->windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return plot->windowHandle() && plot->windowHandle()->isExposed();
    };
    QVERIFY(showAndWait());
    // repaint() paints at once, unlike update(), so the counters can be read on the next line.
    // Exposing may already have painted the plot, but still only one render is allowed.
    plot->repaint();
    const PlotPaintStatistics first = plot->paintStatistics();
    QCOMPARE(first.pageRenders, 1);
    for (int i = 0; i < 3; ++i)
        plot->repaint();
    plot->repaint(QRect(10, 10, 50, 40));
    const PlotPaintStatistics s = plot->paintStatistics();
    // Three full repaints and one of a 50 x 40 part make four paint events, none of which renders.
    QCOMPARE(s.paintEvents, first.paintEvents + 4);
    QCOMPARE(s.pageRenders, 1);
    QCOMPARE(s.displayListReplays, first.displayListReplays);
    QCOMPARE(s.markersDrawn, first.markersDrawn);
    // Hidden, the plot lets the image go and draws afresh when shown.
    plot->hide();
    for (int i = 0; i < 1000 && plot->windowHandle() && plot->windowHandle()->isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int paints = plot->paintStatistics().paintEvents;
    QVERIFY(showAndWait());
    plot->repaint();
    QVERIFY(plot->paintStatistics().paintEvents > paints);
    // Showing again may paint more than once, so the paint count is only required to grow, while
    // the renders go from 1 to exactly 2.
    QCOMPARE(plot->paintStatistics().pageRenders, 2);
}

void PlotPageCacheTest::printingDrawsVectors()
{
    int box = -1;
    auto plot = wavePlot(box);
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        // Declared after the buffer, the writer is destroyed before it, and both are gone when the
        // bytes are examined.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        QVERIFY(plot->printPlot(&writer));
    }
    QVERIFY(pdf.size() > 1000);
    // The plot was never painted on screen here, so the whole count comes from printPlot().
    QCOMPARE(plot->paintStatistics().markersDrawn, qint64(plot->markPoints.size()));
    // No picture in the file: markers and lines are paths.
    QVERIFY(!pdf.contains("/Subtype /Image"));
}

QTEST_MAIN(PlotPageCacheTest)
#include "tst_PlotPageCache.moc"
