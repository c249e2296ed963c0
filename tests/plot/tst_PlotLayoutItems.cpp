#include "objects/LayoutObject.h"
#include "objects/LayoutPlotWindow.h"
#include "objects/LegacyPictureRenderer.h"
#include "objects/MacPictObject.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

// What the legacy renderer was handed, in order.
QVector<QByteArray> g_rendered;

void recordingRenderer(QPainter &, const QByteArray &bytes, const QRectF &, double)
{
    g_rendered.append(bytes);
}

// A 300 x 200 Line plot with its plot-data item in place; its legacy
// picture layer holds its name, so the renderer tells which plot's data
// was drawn.
std::unique_ptr<Plot> namedPlot(const QByteArray &name)
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    PlotDimensions &d = plot->settings.dimensions;
    d.pageRect = QRectF(0, 0, 300, 200);
    d.innerRect = QRectF(40, 30, 220, 140);
    plot->settings.setFrameValues(d.innerRectInternal());
    plot->items.ensurePlotDataObject();
    plot->pictureUnderMarkers = name;
    return plot;
}

// A layout item showing the window at the place at the plot's own size.
void addLayoutItem(Plot &on, int place)
{
    LayoutGeometry g;
    g.anchorIsPage = true;
    on.items.addObjectItem(PlotObject(new LayoutObject(QRectF(), place, g, ObjectAttributes())), kRoot, -1, -1, false);
}

QImage drawnOnScreen(Plot &plot)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    plot.drawItemChain(p, QRectF(0, 0, 300, 200), 72, 1, kRoot, true, AbstractPObject::Widget);
    return image;
}

} // namespace

class PlotLayoutItemsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void plotAnswersAsALayoutWindow();
    void plotsWhoseItemsShowEachOtherDrawOnce();
    void legacyPicturesOfPlotsAndObjectsShareOneRenderer();
};

void PlotLayoutItemsTest::init()
{
    g_rendered.clear();
    setLegacyPictureRenderer(&recordingRenderer);
}

void PlotLayoutItemsTest::cleanup()
{
    setLegacyPictureRenderer(nullptr);
    LayoutPlotWindow::setLookup(nullptr);
}

void PlotLayoutItemsTest::plotAnswersAsALayoutWindow()
{
    const auto plot = namedPlot("A");
    const LayoutPlotWindow &w = *plot;
    QCOMPARE(w.layoutPageRect(), QRectF(0, 0, 300, 200));
    QCOMPARE(w.layoutFrameRect(), plot->settings.axisFrameRectOnPage());
    QVERIFY(!w.layoutFrameRect().isEmpty());
    QCOMPARE(w.layoutPlotType(), int(PlotType::Line));
    QCOMPARE(&w.layoutItemHost(), static_cast<const PObjectHost *>(&plot->items));
    QCOMPARE(w.layoutWindowName(), QString());
}

// A's layout item shows B, B's shows A: painting A draws A's data once and
// B's once; the A inside B is drawn as a missing window. The same when A
// is printed, and for a page that shows both.
void PlotLayoutItemsTest::plotsWhoseItemsShowEachOtherDrawOnce()
{
    const auto a = namedPlot("A");
    const auto b = namedPlot("B");
    LayoutPlotWindow::setLookup([&](int n) -> LayoutPlotWindow * {
        return n == 0 ? static_cast<LayoutPlotWindow *>(a.get()) : n == 1 ? b.get() : nullptr;
    });
    addLayoutItem(*a, 1);
    addLayoutItem(*b, 0);
    drawnOnScreen(*a);
    QCOMPARE(g_rendered, (QVector<QByteArray>{"A", "B"}));
    QCOMPARE(a->paintStatistics().displayListReplays, 1);
    QCOMPARE(b->paintStatistics().displayListReplays, 1);

    g_rendered.clear();
    QImage print(300, 200, QImage::Format_RGB32);
    {
        QPainter p(&print);
        b->drawItemChain(p, QRectF(0, 0, 300, 200), 72, 4.0 / 3, kRoot, false, AbstractPObject::Print);
    }
    QCOMPARE(g_rendered, (QVector<QByteArray>{"B", "A"}));

    // A plot that shows itself: its own data once.
    g_rendered.clear();
    const auto self = namedPlot("S");
    LayoutPlotWindow::setLookup([&](int n) -> LayoutPlotWindow * { return n == 0 ? self.get() : nullptr; });
    addLayoutItem(*self, 0);
    drawnOnScreen(*self);
    QCOMPARE(g_rendered, QVector<QByteArray>{"S"});
}

// The plot's legacy layers and a legacy picture object on it play through
// the one renderer, which Plot::setPictureRenderer installs.
void PlotLayoutItemsTest::legacyPicturesOfPlotsAndObjectsShareOneRenderer()
{
    setLegacyPictureRenderer(nullptr);
    Plot::setPictureRenderer(&recordingRenderer);
    QVERIFY(legacyPictureRenderer() == &recordingRenderer);
    const auto plot = namedPlot("layer");
    plot->pictureOverMarkers = "over";
    plot->items.addObjectItem(PlotObject(new MacPictObject(plot->mapPageToPlotRect(QRectF(10, 10, 50, 50)), "object",
                                                           QRectF(0, 0, 72, 72), ObjectAttributes())),
                              kRoot, -1, -1, false);
    drawnOnScreen(*plot);
    QCOMPARE(g_rendered, (QVector<QByteArray>{"layer", "over", "object"}));
    Plot::setPictureRenderer(nullptr);
    g_rendered.clear();
    drawnOnScreen(*plot);
    QVERIFY(g_rendered.isEmpty());
}

ZP_CORE_TEST_MAIN(PlotLayoutItemsTest)
#include "tst_PlotLayoutItems.moc"
