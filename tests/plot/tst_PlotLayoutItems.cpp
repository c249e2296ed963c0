#include "objects/BoxObject.h"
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

// Counts the edits that reach the undo stack; adds are made at once.
class CountingRecorder : public PlotEditRecorder
{
public:
    using PlotEditRecorder::PlotEditRecorder;
    void pushEditObject(int item, const PlotObject &oldObject, const PlotObject &newObject) override
    {
        edits.append(item);
        oldNumbers.append(static_cast<const LayoutObject *>(oldObject.object())->plotWindowId);
        newNumbers.append(static_cast<const LayoutObject *>(newObject.object())->plotWindowId);
    }
    QVector<int> edits;
    QVector<int> oldNumbers;
    QVector<int> newNumbers;
};

// A 600 x 400 page with no margins, as the layout window's.
std::unique_ptr<Plot> layoutPage()
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    PlotDimensions &d = plot->settings.dimensions;
    d.canvasRect = d.pageRect = d.innerRect = QRectF(0, 0, 600, 400);
    return plot;
}

const LayoutObject *layoutAt(const Plot &plot, int item)
{
    if (item < 0 || !plot.items.isOrderSlotUsed(item))
        return nullptr;
    const AbstractPObject *o = plot.items.objects.at(plot.items.order.at(item).itemIndex).object();
    return o && o->kind == AbstractPObject::Layout ? static_cast<const LayoutObject *>(o) : nullptr;
}

int usedEntries(const Plot &plot)
{
    int n = 0;
    for (int i = 0; i < plot.items.order.size(); ++i)
        n += plot.items.isOrderSlotUsed(i) ? 1 : 0;
    return n;
}

bool selected(const Plot &plot, int item)
{
    return plot.items.order.at(item).flags & PListObject::Selected;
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
    void newLayoutObjectsCentreTheShownPage_data();
    void newLayoutObjectsCentreTheShownPage();
    void addLayoutObjectRepointsTheFirstSelectedLayoutObject();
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

// Window 0 is a 300 x 200 plot; any other number shows no window, and the
// item is the 3-inch placeholder. The page is centred on the 600 x 400
// layout page, the frame mapped with it; sizes are hundredths of an inch.
void PlotLayoutItemsTest::newLayoutObjectsCentreTheShownPage_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("selectedBefore");
    QTest::addColumn<bool>("expectSelected");
    QTest::addColumn<QRectF>("expectPage");
    QTest::addColumn<QRectF>("expectFrame");

    const auto shown = namedPlot("A");
    const QRectF frame = shown->settings.axisFrameRectOnPage().translated(150, 100);
    QTest::newRow("placeholder, selected") << -1 << false << true << QRectF(192, 92, 216, 216)
                                           << QRectF(246, 146, 108, 108);
    QTest::newRow("placeholder deselects the others") << -1 << true << true << QRectF(192, 92, 216, 216)
                                                      << QRectF(246, 146, 108, 108);
    QTest::newRow("window, nothing selected") << 0 << false << false << QRectF(150, 100, 300, 200) << frame;
    QTest::newRow("missing window") << 7 << false << false << QRectF(192, 92, 216, 216)
                                    << QRectF(246, 146, 108, 108);
}

void PlotLayoutItemsTest::newLayoutObjectsCentreTheShownPage()
{
    QFETCH(int, number);
    QFETCH(bool, selectedBefore);
    QFETCH(bool, expectSelected);
    QFETCH(QRectF, expectPage);
    QFETCH(QRectF, expectFrame);

    const auto shown = namedPlot("A");
    LayoutPlotWindow::setLookup([&](int n) -> LayoutPlotWindow * { return n == 0 ? shown.get() : nullptr; });
    const auto page = layoutPage();
    int other = -1;
    if (selectedBefore) {
        other = page->items.addObjectItem(PlotObject(new BoxObject(page->mapPageToPlotRect(QRectF(5, 5, 20, 20)),
                                                                   ObjectAttributes())),
                                          kRoot, -1, -1, true);
        QVERIFY(selected(*page, other));
    }

    const int item = page->addLayoutObject(number);
    const LayoutObject *layout = layoutAt(*page, item);
    QVERIFY(layout);
    QCOMPARE(int(layout->plotWindowId), number);
    QCOMPARE(selected(*page, item), expectSelected);
    if (other >= 0)
        QVERIFY(!selected(*page, other));
    QCOMPARE(layout->attributes, (ObjectAttributes{0, 1, 7, 0, 1, 8}));
    QCOMPARE(page->mapPlotToPageRect(layout->rect), expectPage);

    const LayoutGeometry &g = layout->geometry;
    QVERIFY(g.naturalSize);
    QVERIFY(g.anchorIsPage);
    QCOMPARE(g.offset, QSizeF(expectPage.left() * 100 / 72, expectPage.top() * 100 / 72));
    QCOMPARE(g.pageSize, QSizeF(expectPage.width() * 100 / 72, 0));
    QCOMPARE(g.frameSize, QSizeF(expectFrame.width() * 100 / 72, 0));
    QRectF frame, shownPage;
    QVERIFY(layout->computeRects(frame, shownPage));
    QCOMPARE(shownPage, expectPage);
    // The shown plot's frame is taken in whole points.
    QCOMPARE(frame, QRectF(expectFrame.toRect()));
}

// Inside a selected group the layout object is found depth first and
// re-pointed as one recorded edit, keeping its place; a selection without
// a layout object changes nothing.
void PlotLayoutItemsTest::addLayoutObjectRepointsTheFirstSelectedLayoutObject()
{
    const auto shown = namedPlot("A");
    LayoutPlotWindow::setLookup([&](int n) -> LayoutPlotWindow * { return n == 0 ? shown.get() : nullptr; });
    const auto page = layoutPage();
    CountingRecorder recorder(page.get());
    page->setEditRecorder(&recorder);

    const int box = page->items.addObjectItem(
        PlotObject(new BoxObject(page->mapPageToPlotRect(QRectF(5, 5, 20, 20)), ObjectAttributes())), kRoot, -1, -1,
        true);
    const int used = usedEntries(*page);
    QCOMPARE(page->addLayoutObject(0), -1);
    QCOMPARE(usedEntries(*page), used);
    QVERIFY(recorder.edits.isEmpty());

    const int placeholder = page->addLayoutObject(-1);
    const int group = page->groupItems(kRoot, -1, {box, placeholder}, true, true);
    QVERIFY(group > 0);
    const int before = usedEntries(*page);
    QCOMPARE(page->addLayoutObject(0), placeholder);
    QCOMPARE(usedEntries(*page), before);
    QCOMPARE(recorder.edits, QVector<int>{placeholder});
    QCOMPARE(recorder.oldNumbers, QVector<int>{-1});
    QCOMPARE(recorder.newNumbers, QVector<int>{0});
    // The geometry stays; the rectangle follows the shown window's page.
    const LayoutObject *layout = layoutAt(*page, placeholder);
    QCOMPARE(page->mapPlotToPageRect(layout->rect), QRectF(192, 92, 300, 200));
    page->setEditRecorder(nullptr);
}

ZP_CORE_TEST_MAIN(PlotLayoutItemsTest)
#include "tst_PlotLayoutItems.moc"
