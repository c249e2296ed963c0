#include "objects/PlotDataObject.h"
#include "plot/AxisFrame.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A Line plot on a 300 x 200 point page with the inner rectangle (40, 30)
// to (260, 170), every axis on its frame edge, shown at 72 dpi (one pixel
// per point). Its axes frame takes the middle two thirds of the inner
// rectangle: (84, 58) to (230.67, 151.33).
std::unique_ptr<Plot> framedPlot(int type = PlotType::Line)
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), type, nullptr);
    PlotDimensions &d = plot->settings.dimensions;
    d.pageRect = QRectF(0, 0, 300, 200);
    d.innerRect = QRectF(40, 30, 220, 140);
    plot->settings.setFrameValues(d.innerRectInternal());
    AxisFrame::placeAxes(plot->settings);
    plot->items.ensurePlotDataObject();
    return plot;
}

PlotDataObject &dataItem(Plot &plot)
{
    const int entry = plot.items.findItemOfKind(plot.items.findMainGroup(), AbstractPObject::PlotData, -1, 1);
    const PListObject &e = plot.items.order.at(entry);
    return *static_cast<PlotDataObject *>(plot.items.objects[e.itemIndex].object());
}

} // namespace

class PlotDataItemTest : public QObject
{
    Q_OBJECT
private slots:
    void newItemAndRecord();
    void boundsFollowTheFrame();
    void axisBandsSelectByOrientation_data();
    void axisBandsSelectByOrientation();
    void movedAxisAnswersOnItsNewPlace();
    void handlesAtTheCorners();
    void movesAndResizesRebuild();
    void pieSlicesAreHitInsideTheirSweep();
    void notReadyPaintsNothing();
    void draggingTheSelectedAxis();
};

void PlotDataItemTest::newItemAndRecord()
{
    PlotDataObject item;
    QCOMPARE(item.selectedElement, qint16(0));
    QCOMPARE(item.hitElement, qint16(0));
    QVERIFY(item.ready);
    QVERIFY(item.hasSelectedElement());
    item.selectedElement = -1;
    QVERIFY(!item.hasSelectedElement());

    // Tag 0xF000001F, version 1, selected and hit element, kind; ready is
    // not stored.
    item.selectedElement = 3;
    item.hitElement = 2;
    item.ready = false;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        item.write(out, 0);
    }
    QCOMPARE(bytes.left(10).toHex(), QByteArray("f000001f000100030002"));
    PlotDataObject back;
    QDataStream in(bytes);
    back.read(in);
    QCOMPARE(back.selectedElement, qint16(3));
    QCOMPARE(back.hitElement, qint16(2));
    QVERIFY(back.ready);
}

void PlotDataItemTest::boundsFollowTheFrame()
{
    auto plot = framedPlot();
    const PlotDataObject &item = dataItem(*plot);
    const QRectF frame = plot->axisFrameOnPage();
    QCOMPARE(frame.topLeft(), QPointF(84, 58));
    QCOMPARE(frame.size(), QSizeF(220 * 2 / 3.0, 140 * 2 / 3.0));
    // One point of line width: mode 0 half a point round plus a pixel right
    // and below (the width is odd), 1 a point, 2 a point and 20, 3 a point
    // and 6 pixels, 4 the bare frame.
    QCOMPARE(item.bounds(plot->items, 0), frame.adjusted(-0.5, -0.5, 1.5, 1.5));
    QCOMPARE(item.bounds(plot->items, 1), frame.adjusted(-1, -1, 1, 1));
    QCOMPARE(item.bounds(plot->items, 2), frame.adjusted(-21, -21, 21, 21));
    QCOMPARE(item.bounds(plot->items, 3), frame.adjusted(-7, -7, 7, 7));
    QCOMPARE(item.bounds(plot->items, 4), frame);
    // A plot whose frame maps to nothing has no area.
    plot->settings.dimensions.innerRect = QRectF(40, 30, 0, 0);
    QVERIFY(item.bounds(plot->items, 3).isEmpty());
    QVERIFY(!item.contains(plot->items, QPointF(100, 100)));
}

void PlotDataItemTest::axisBandsSelectByOrientation_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<int>("edge"); // 0 left, 1 bottom, 2 right, 3 top, 4 inside, 5 beyond the left band
    QTest::addColumn<int>("element");
    const struct { const char *name; bool swapped; int edge, element; } rows[] = {
        {"left", false, 0, 1},         {"bottom", false, 1, 0},        {"right", false, 2, 2},
        {"top", false, 3, 3},          {"left swapped", true, 0, 0},   {"bottom swapped", true, 1, 1},
        {"right swapped", true, 2, 3}, {"top swapped", true, 3, 2},    {"inside", false, 4, -1},
        {"beyond the band", false, 5, -1},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.swapped << r.edge << r.element;
}

void PlotDataItemTest::axisBandsSelectByOrientation()
{
    QFETCH(bool, swapped);
    QFETCH(int, edge);
    QFETCH(int, element);
    auto plot = framedPlot();
    plot->settings.axes.axesSwapped = swapped;
    const QRectF f = plot->axisFrameOnPage();
    const QPointF c = f.center();
    // Within the 6-point band of each edge.
    const QPointF points[] = {{f.left() + 2, c.y()}, {c.x(), f.bottom() - 2}, {f.right() - 3, c.y()},
                              {c.x(), f.top() + 3},  c,                        {f.left() - 8, c.y()}};
    const QPointF point = points[edge];
    PlotDataObject &item = dataItem(*plot);
    item.hitElement = -1;
    QCOMPARE(item.hitAxis(plot->items, point, 0), element >= 0);
    QCOMPARE(int(item.hitElement), element);
    // The band drawn for the element lies where it was hit.
    if (element >= 0)
        QVERIFY(item.axisBandRect(plot->items, element, f, false).contains(point));
}

void PlotDataItemTest::movedAxisAnswersOnItsNewPlace()
{
    auto plot = framedPlot();
    const QRectF f = plot->axisFrameOnPage();
    PlotDataObject &item = dataItem(*plot);
    item.selectedElement = 1; // Y, on the left edge
    QVERIFY(item.isSelectedAxisVertical(plot->items));
    // Dragged 50 points to the right it leaves its edge.
    QVERIFY(plot->moveAxisOffset(1, QPointF(50, 0)));
    item.hitElement = -1;
    QVERIFY(item.hitAxis(plot->items, QPointF(f.left() + 50, f.center().y()), 1));
    QCOMPARE(int(item.hitElement), 1);
    // Selected, only the moved band answers; unselected, the edge does too.
    item.hitElement = -1;
    QVERIFY(!item.hitAxis(plot->items, QPointF(f.left() + 1, f.center().y()), 1));
    QVERIFY(item.hitAxis(plot->items, QPointF(f.left() + 1, f.center().y()), 0));
    QVERIFY(qAbs(item.selectedAxisBandRect(plot->items, false).center().x() - (f.left() + 50)) < 0.01);
}

void PlotDataItemTest::handlesAtTheCorners()
{
    auto plot = framedPlot();
    const PlotDataObject &item = dataItem(*plot);
    const QRectF f = plot->axisFrameOnPage();
    QCOMPARE(item.hitHandle(plot->items, f.topLeft() + QPointF(2, 2), 1), 0);
    QCOMPARE(item.hitHandle(plot->items, f.topRight() + QPointF(-3, 3), 1), 1);
    QCOMPARE(item.hitHandle(plot->items, f.bottomRight(), 0), 2);
    QCOMPARE(item.hitHandle(plot->items, f.bottomLeft() + QPointF(-2, 3), 1), 3);
    QCOMPARE(item.hitHandle(plot->items, QPointF(f.center().x(), f.top()), 1), -1); // no edge handles
    QCOMPARE(item.hitHandle(plot->items, f.topLeft() + QPointF(2, 2), 2), -1);
    // Squares of 8 device pixels: 4 points at 144 dpi.
    plot->ChangePlotResolution(144);
    QCOMPARE(item.hitHandle(plot->items, f.topLeft() + QPointF(2.5, 0), 1), -1);
    QCOMPARE(item.hitHandle(plot->items, f.topLeft() + QPointF(1.5, 1.5), 1), 0);
}

void PlotDataItemTest::movesAndResizesRebuild()
{
    auto plot = framedPlot();
    PlotDataObject &item = dataItem(*plot);
    QSignalSpy rebuilds(plot.get(), &Plot::rebuildThePlot);
    item.moveTo(plot->items, QPointF(10, -5), true);
    QCOMPARE(plot->settings.dimensions.innerRect, QRectF(50, 25, 220, 140));
    item.moveTo(plot->items, QPointF(20, 20), false);
    QCOMPARE(plot->settings.dimensions.innerRect, QRectF(20, 20, 220, 140));
    QCOMPARE(rebuilds.count(), 2);
    QCOMPARE(rebuilds.at(0).at(0).toInt(), 0);

    // A 10 x 10 request becomes 30 x 30: the inner rectangle is scaled by
    // what takes the present frame onto that square.
    const QRectF f = plot->axisFrameOnPage();
    item.setGeometry(plot->items, QRectF(100, 100, 10, 10));
    const QRectF inner = plot->settings.dimensions.innerRect;
    QCOMPARE(inner.width(), 220 * 30 / f.width());
    QCOMPARE(inner.height(), 140 * 30 / f.height());
    QCOMPARE(inner.topLeft(), QPointF(100 + (20 - f.left()) * 30 / f.width(), 100 + (20 - f.top()) * 30 / f.height()));
    // Drawn from that inner rectangle, the frame is the 30 x 30 square.
    QCOMPARE(plot->axisFrameOnPage().size(), QSizeF(30, 30));
    QCOMPARE(rebuilds.count(), 3);
}

void PlotDataItemTest::pieSlicesAreHitInsideTheirSweep()
{
    auto plot = framedPlot(PlotType::Pie);
    PieInfo &pie = plot->settings.pie;
    // Two slices of a pie over the frame's middle: 0-90 degrees from the top
    // and 90-360, the second moved out of the pie by 10 plot units.
    pie.pieRect = QRectF(1000, 1000, 4000, 4000);
    pie.sliceCount = 2;
    pie.sliceRects[0] = pie.pieRect;
    pie.sliceRects[1] = pie.pieRect.translated(10, 10);
    pie.startAngles[0] = 0;
    pie.spanAngles[0] = 90;
    pie.startAngles[1] = 90;
    pie.spanAngles[1] = 270;
    PlotDataObject &item = dataItem(*plot);
    const QRectF piePage = plot->pieRectOnPage();
    const QPointF c = piePage.center();
    const double r = piePage.width() / 4;
    const QPointF upLeft = c + QPointF(-r, -r / 2);
    const QPointF upRight = c + QPointF(r, -r / 2);
    QVERIFY(item.hitPieSlice(plot->items, upLeft) || item.hitPieSlice(plot->items, upRight));
    const int a = item.hitPieSlice(plot->items, upLeft) ? item.hitElement : -1;
    const int b = item.hitPieSlice(plot->items, upRight) ? item.hitElement : -1;
    QVERIFY(a != b);
    QVERIFY(a >= 0 && b >= 0);
    // Inside the frame but outside every slice rectangle: not on the item.
    const QPointF corner = plot->axisFrameOnPage().bottomRight() - QPointF(2, 2);
    QVERIFY(!piePage.contains(corner));
    QVERIFY(!item.contains(plot->items, corner));
    QVERIFY(item.contains(plot->items, upLeft));
    item.hitElement = 7;
    QVERIFY(!item.hitPieSlice(plot->items, corner));
    QCOMPARE(item.hitElement, qint16(7));
}

void PlotDataItemTest::notReadyPaintsNothing()
{
    auto plot = framedPlot();
    PlotDisplayList &list = plot->displayList;
    const QRectF internal = plot->settings.dimensions.internalRect();
    list.beginRecording(internal);
    list.recordForeColor(2);
    list.recordPaintRect(internal);
    list.endRecording();
    plot->resize(400, 300);
    const QImage drawn = plot->grab().toImage();
    dataItem(*plot).ready = false;
    plot->redrawPage();
    const QImage idle = plot->grab().toImage();
    const QPoint middle = plot->mapPageToWidgetPoint(QPointF(150, 100)).toPoint();
    QCOMPARE(QColor(drawn.pixel(middle)), plot->colorPalette.at(2));
    QVERIFY(QColor(idle.pixel(middle)) != plot->colorPalette.at(2));
}

void PlotDataItemTest::draggingTheSelectedAxis()
{
    auto plot = framedPlot();
    PlotDataObject &item = dataItem(*plot);
    QSignalSpy rebuilds(plot.get(), &Plot::rebuildThePlot);
    item.selectedElement = 0; // X, horizontal: a drag along it does nothing
    item.dragSelectedAxis(plot->items, QPointF(30, 0));
    QCOMPARE(rebuilds.count(), 0);
    item.dragSelectedAxis(plot->items, QPointF(0, -40));
    QCOMPARE(rebuilds.count(), 1);
    const QRectF f = plot->axisFrameOnPage();
    item.hitElement = -1;
    QVERIFY(item.hitAxis(plot->items, QPointF(f.center().x(), f.bottom() - 40), 1));
    QCOMPARE(item.hitElement, qint16(0));
    item.selectedElement = -1;
    item.dragSelectedAxis(plot->items, QPointF(0, -10));
    QCOMPARE(rebuilds.count(), 1);
}

ZP_CORE_TEST_MAIN(PlotDataItemTest)
#include "tst_PlotDataItem.moc"
