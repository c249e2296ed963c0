#include "PointListTestPage.h"

#include "core/ZPException.h"
#include "objects/PointListGeometry.h"
#include "objects/PolygonObject.h"
#include "support/ImagePixels.h"

#include <QDataStream>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace PointListTestPage;

QVector<QPointF> plotPoints(std::initializer_list<QPointF> page)
{
    QVector<QPointF> out;
    for (const QPointF &p : page)
        out << plot(p.x(), p.y());
    return out;
}

PolygonObject finished(std::initializer_list<QPointF> page, bool closed, const ObjectAttributes &a = {})
{
    PolygonObject p(a);
    p.setPoints(plotPoints(page));
    p.setClosed(closed);
    p.setRect(PointListGeometry::boundingRectOfPoints(p.points));
    return p;
}

// One step of a click sequence, with points in page points.
struct Step
{
    enum Op { Click, ClickNoSquare, Float, Remove, Finish } op;
    QPointF page;
    bool constrain = false;
    int index = -1;
};

struct ClickCase
{
    const char *name;
    QPointF start;
    std::vector<Step> steps;
    bool lastResult;
    int state;
    bool closed;
    QVector<QPointF> pagePoints;
};

const std::vector<ClickCase> &clickCases()
{
    using S = Step;
    static const std::vector<ClickCase> cases = {
        {"one point is degenerate", {10, 10}, {{S::Finish, {}}}, true, 0, false, {{10, 10}}},
        {"a click on the first of two vertices closes", {10, 10},
         {{S::Click, {100, 10}}, {S::Click, {12, 13}}}, true, 2, true, {{10, 10}, {100, 10}}},
        {"the closed polygon finishes whole", {10, 10},
         {{S::Click, {100, 10}}, {S::Click, {12, 13}}, {S::Finish, {}}}, false, 0, true, {{10, 10}, {100, 10}}},
        {"a press in the last vertex's square is ignored", {10, 10},
         {{S::Click, {100, 10}}, {S::Click, {100, 100}}, {S::Click, {103, 97}}}, false, 1, false,
         {{10, 10}, {100, 10}, {100, 100}}},
        {"a press in the only vertex's square is ignored", {10, 10}, {{S::Click, {14, 6}}}, false, 1, false,
         {{10, 10}}},
        {"a repeated click without a square is ignored", {10, 10}, {{S::ClickNoSquare, {10, 10}}}, false, 1,
         false, {{10, 10}}},
        {"a last click on the first vertex closes at the finish", {10, 10},
         {{S::ClickNoSquare, {100, 10}}, {S::ClickNoSquare, {100, 100}}, {S::ClickNoSquare, {10, 10}},
          {S::Finish, {}}},
         false, 0, true, {{10, 10}, {100, 10}, {100, 100}}},
        {"a constrained click snaps to the last vertex's horizontal", {10, 10},
         {{S::Click, {100, 14}, true}}, false, 1, false, {{10, 10}, {100, 10}}},
        {"removing down to nothing", {10, 10},
         {{S::Click, {100, 10}}, {S::Click, {100, 100}}, {S::Remove, {}, false, -1}, {S::Remove, {}, false, -1},
          {S::Remove, {}, false, -1}},
         true, 1, false, {}},
        {"removing from nothing", {10, 10}, {{S::Remove, {}, false, -1}, {S::Remove, {}, false, -1}}, true, 1,
         false, {}},
        {"another index removes nothing", {10, 10}, {{S::Click, {100, 10}}, {S::Remove, {}, false, 0}}, false, 1,
         false, {{10, 10}, {100, 10}}},
    };
    return cases;
}

} // namespace

class PolygonObjectTest : public QObject
{
    Q_OBJECT

private slots:
    void clickSequences_data();
    void clickSequences();
    void rubberBandFollowsTheMouse();
    void drawingWhileDrawn();
    void outlineStylesAndWidths();
    void selectionMarksByMode();
    void hitHandleByMode();
    void moveVertex();
    void segmentAt_data();
    void segmentAt();
    void insertMidpoint();
    void moveAndStretch();
    void boundingRectOfPoints_data();
    void boundingRectOfPoints();
    void recordRoundTripForgetsTheDrawing();
    void hostileRecords();
};

void PolygonObjectTest::clickSequences_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(clickCases().size()); ++i)
        QTest::newRow(clickCases()[i].name) << i;
}

// Whole click sequences as the plot's polygon tool drives them.
void PolygonObjectTest::clickSequences()
{
    QFETCH(int, row);
    const ClickCase &c = clickCases()[row];
    PolygonObject p(plot(c.start.x(), c.start.y()), ObjectAttributes());
    QCOMPARE(p.drawingState(), int(PolygonObject::BeingDrawn));
    bool result = false;
    for (const Step &s : c.steps) {
        const QPointF at = plot(s.page.x(), s.page.y());
        switch (s.op) {
        case Step::Click: result = p.addClickPoint(at, s.constrain, closingSquare()); break;
        case Step::ClickNoSquare: result = p.addClickPoint(at, s.constrain, QRectF()); break;
        case Step::Float: p.setFloatingPoint(at, s.constrain); break;
        case Step::Remove: result = p.removeLastPoint(s.index); break;
        case Step::Finish: result = p.finishDrawing(); break;
        }
    }
    QCOMPARE(result, c.lastResult);
    QCOMPARE(p.drawingState(), c.state);
    QCOMPARE(p.closed, c.closed);
    QVector<QPointF> expected;
    for (const QPointF &q : c.pagePoints)
        expected << plot(q.x(), q.y());
    QCOMPARE(p.points, expected);
    if (c.state == PolygonObject::Finished) {
        QCOMPARE(p.rect, PointListGeometry::boundingRectOfPoints(expected));
        QCOMPARE(p.lastPoint(), QPointF());
        QCOMPARE(p.floatingPoint(), QPointF());
    }
}

void PolygonObjectTest::rubberBandFollowsTheMouse()
{
    PolygonObject p(plot(10, 10), ObjectAttributes());
    p.addClickPoint(plot(100, 10), false, closingSquare());
    QCOMPARE(p.lastPoint(), plot(100, 10));
    p.setFloatingPoint(plot(150, 60), false);
    QCOMPARE(p.floatingPoint(), plot(150, 60));
    // Constrained about the last vertex: steep moves go vertical.
    p.setFloatingPoint(plot(103, 90), true);
    QCOMPARE(p.floatingPoint(), QPointF(plot(100, 10).x(), plot(103, 90).y()));
    // After a removal the band starts at the new last vertex.
    p.removeLastPoint(-1);
    QCOMPARE(p.lastPoint(), plot(10, 10));
    // A finished polygon has no band.
    p.finishDrawing();
    p.setFloatingPoint(plot(50, 50), false);
    QCOMPARE(p.floatingPoint(), QPointF());
}

void PolygonObjectTest::drawingWhileDrawn()
{
    ShapeTestHost host;
    ObjectAttributes a;
    a.fillPattern = 1;   // not used while drawn
    a.lineWidth = 9;
    PolygonObject p(plot(20, 20), a);
    p.addClickPoint(plot(100, 20), false, closingSquare());
    p.addClickPoint(plot(100, 100), false, closingSquare());
    p.setFloatingPoint(plot(180, 140), false);
    const QImage image = drawn(p, host, 1);
    // The two segments, one pixel wide, and the band along the diagonal.
    QCOMPARE(darkPixels(image, QRect(40, 15, 40, 10)), 40);
    QCOMPARE(darkPixels(image, QRect(95, 40, 10, 40)), 40);
    QVERIFY(darkPixels(image, QRect(130, 110, 20, 20)) >= 18);
    // The vertex mark inverts the 6-pixel square on the first vertex only.
    QVERIFY(darkPixels(image, squareAt({20, 20}, 3)) >= 25);
    QVERIFY(darkPixels(image, squareAt({100, 100}, 3)) <= 12);
    // No fill, no selection frame.
    QCOMPARE(darkPixels(image, QRect(30, 30, 60, 60)), 0);
}

// Widths and dashes of a finished outline, on a horizontal polyline.
void PolygonObjectTest::outlineStylesAndWidths()
{
    ShapeTestHost host;
    host.dpi = 144;
    const auto columnAt = [](const QImage &image, int x, int from, int to) {
        QString s;
        for (int y = from; y <= to; ++y)
            s += qGray(image.pixel(x, y)) < 128 ? QLatin1Char('#') : QLatin1Char('.');
        return s;
    };
    ObjectAttributes a;
    a.lineWidth = 11;
    PolygonObject doubled = finished({{20, 50}, {180, 50}}, false, a);
    // 3 points of ink with a 1-point line of the back colour in the middle.
    QCOMPARE(columnAt(drawn(doubled, host), 200, 94, 105), QStringLiteral("...##..##..."));
    a.lineStyle = 2;
    PolygonObject dashedDouble = finished({{20, 50}, {180, 50}}, false, a);
    const QImage dd = drawn(dashedDouble, host);
    QVERIFY(darkPixels(dd, QRect(40, 96, 320, 8)) < darkPixels(drawn(doubled, host), QRect(40, 96, 320, 8)));
    QCOMPARE(darkPixels(dd, QRect(40, 99, 320, 2)), 0);

    a.lineWidth = 4;
    a.lineStyle = 0;
    PolygonObject solid = finished({{20, 50}, {180, 50}}, false, a);
    const int solidInk = darkPixels(drawn(solid, host));
    QCOMPARE(solidInk, 320 * 4);
    a.lineStyle = 3;
    PolygonObject dashed = finished({{20, 50}, {180, 50}}, false, a);
    const int dashedInk = darkPixels(drawn(dashed, host));
    QVERIFY(dashedInk > solidInk / 5 && dashedInk < solidInk * 9 / 10);
    // Style 8 and pen pattern 0 draw no outline.
    a.lineStyle = 8;
    PolygonObject none = finished({{20, 50}, {180, 50}}, false, a);
    QCOMPARE(darkPixels(drawn(none, host)), 0);
    a.lineStyle = 0;
    a.penPattern = 0;
    PolygonObject noPen = finished({{20, 50}, {180, 50}}, false, a);
    QCOMPARE(darkPixels(drawn(noPen, host)), 0);
}

void PolygonObjectTest::selectionMarksByMode()
{
    ShapeTestHost host;
    ObjectAttributes invisible;
    invisible.penPattern = 0;
    PolygonObject p = finished({{40, 30}, {160, 40}, {100, 120}}, true, invisible);
    QCOMPARE(darkPixels(drawn(p, host, 0)), 0);
    // Mode 1: the frame around the bounds, its corner squares off the vertices.
    const QRect bottomLeft(30, 110, 20, 20);
    QVERIFY(darkPixels(drawn(p, host, 1), bottomLeft) > 10);
    // Modes 2 and 3: a mark on every vertex and no frame.
    for (int mode : {2, 3}) {
        const QImage marked = drawn(p, host, mode);
        for (const QPointF &v : {QPointF(40, 30), QPointF(160, 40), QPointF(100, 120)})
            QCOMPARE(darkPixels(marked, squareAt(v, 3)), 36);
        QCOMPARE(darkPixels(marked), 3 * 36);
        QCOMPARE(darkPixels(marked, bottomLeft), 0);
    }
    // Off screen nothing is marked.
    QImage printed = whiteImage(QSize(200, 150));
    QPainter painter(&printed);
    p.draw(painter, host, 72, 1, host.devicePage(), 2, false, AbstractPObject::Print, false);
    QCOMPARE(darkPixels(printed), 0);
}

void PolygonObjectTest::hitHandleByMode()
{
    ShapeTestHost host;
    host.dpi = 144;   // squares of 4 page points
    const PolygonObject p = finished({{40, 30}, {160, 40}, {100, 120}}, true);
    // Below point editing: the corner handles of the enclosing rectangle.
    QCOMPARE(p.hitHandle(host, QPointF(40, 30), 0), 0);
    QCOMPARE(p.hitHandle(host, QPointF(160, 120), 1), 2);
    // In point editing: vertex indexes, never corner handles.
    for (int mode : {2, 3}) {
        QCOMPARE(p.hitHandle(host, QPointF(41.5, 31.5), mode), 0);
        QCOMPARE(p.hitHandle(host, QPointF(158.5, 40), mode), 1);
        QCOMPARE(p.hitHandle(host, QPointF(100, 118.5), mode), 2);
        QCOMPARE(p.hitHandle(host, QPointF(100, 115), mode), -1);
        QCOMPARE(p.hitHandle(host, QPointF(160, 120), mode), -1);
    }
}

void PolygonObjectTest::moveVertex()
{
    ShapeTestHost host;
    host.scroll = QPointF(5, 5);   // widget (x, y) is page (x + 5, y + 5)
    PolygonObject p = finished({{20, 20}, {100, 20}, {100, 100}}, false);
    // Unconstrained: by the widget difference.
    p.moveVertex(host, QPointF(95, 95), QPointF(105, 85), 2, false);
    QCOMPARE(p.points.at(2), plot(110, 90));
    // Constrained: to the mouse, snapped about the previous vertex.
    p.moveVertex(host, QPointF(0, 0), QPointF(135, 18), 2, true);
    QCOMPARE(p.points.at(2), QPointF(plot(140, 20).x(), plot(100, 20).y()));
    // Vertex 0 snaps about vertex 1.
    p.moveVertex(host, QPointF(0, 0), QPointF(95, 70), 0, true);
    QCOMPARE(p.points.at(0), QPointF(plot(100, 20).x(), plot(100, 75).y()));
    QCOMPARE(p.rect, PointListGeometry::boundingRectOfPoints(p.points));
    QCOMPARE(host.repaints, 3);
    // Out of range: nothing.
    const QVector<QPointF> before = p.points;
    p.moveVertex(host, QPointF(0, 0), QPointF(50, 50), 3, false);
    p.moveVertex(host, QPointF(0, 0), QPointF(50, 50), -1, true);
    QCOMPARE(p.points, before);
    QCOMPARE(host.repaints, 3);
    // A lone vertex from a document has no neighbour: it moves unconstrained.
    PolygonObject lone = finished({{50, 50}}, false);
    lone.moveVertex(host, QPointF(45, 45), QPointF(55, 65), 0, true);
    QCOMPARE(lone.points, (QVector<QPointF>{plot(60, 70)}));
}

void PolygonObjectTest::segmentAt_data()
{
    QTest::addColumn<QPointF>("page");
    QTest::addColumn<int>("segment");
    QTest::newRow("on the horizontal first segment") << QPointF(70, 20) << 0;
    QTest::newRow("just beside the horizontal segment") << QPointF(70, 20.8) << 0;
    QTest::newRow("on the vertical second segment") << QPointF(120.8, 60) << 1;
    QTest::newRow("the shared vertex answers the first") << QPointF(120, 20) << 0;
    QTest::newRow("on the diagonal third segment") << QPointF(70, 60) << 2;
    QTest::newRow("near the diagonal") << QPointF(71, 60) << 2;
    QTest::newRow("too far from the diagonal") << QPointF(73, 60) << -1;
    QTest::newRow("beyond the diagonal's end") << QPointF(10, 12) << -1;
    QTest::newRow("inside, on no segment") << QPointF(100, 40) << -1;
    QTest::newRow("on the vertical fourth segment") << QPointF(20, 120) << 3;
    QTest::newRow("an open polygon has no closing segment") << QPointF(60, 80) << -1;
}

void PolygonObjectTest::segmentAt()
{
    QFETCH(QPointF, page);
    QFETCH(int, segment);
    ShapeTestHost host;
    const PolygonObject p = finished({{20, 20}, {120, 20}, {120, 100}, {20, 20}, {20, 140}, {100, 140}}, false);
    QCOMPARE(p.segmentAt(host, page), segment);
}

void PolygonObjectTest::insertMidpoint()
{
    PolygonObject p = finished({{20, 20}, {120, 20}, {120, 100}}, false);
    const QVector<QPointF> before = p.points;
    for (int i : {-1, 2, 3}) {
        p.insertMidpoint(i);
        QCOMPARE(p.points, before);
    }
    p.insertMidpoint(1);
    QCOMPARE(p.points, (plotPoints({{20, 20}, {120, 20}, {120, 60}, {120, 100}})));
    p.insertMidpoint(0);
    QCOMPARE(p.points.at(1), plot(70, 20));
    QCOMPARE(p.points.size(), 5);
}

void PolygonObjectTest::moveAndStretch()
{
    ShapeTestHost host;
    PolygonObject p = finished({{20, 20}, {120, 40}, {60, 100}}, true);
    p.moveTo(host, QPointF(10, -5), true);
    QCOMPARE(p.points, (plotPoints({{30, 15}, {130, 35}, {70, 95}})));
    QCOMPARE(p.rect, host.mapPageToPlotRect(QRectF(30, 15, 100, 80)));
    // An absolute move leaves the vertices where they are.
    p.moveTo(host, QPointF(0, 0), false);
    QCOMPARE(p.points, (plotPoints({{30, 15}, {130, 35}, {70, 95}})));
    // Stretched with the enclosing rectangle.
    p.setGeometry(host, QRectF(0, 0, 50, 160));
    QCOMPARE(p.points, (plotPoints({{0, 0}, {50, 40}, {20, 160}})));
    QCOMPARE(p.rect, host.mapPageToPlotRect(QRectF(0, 0, 50, 160)));
    // One vertex: the null rectangle at it; none: the rectangle stays.
    PolygonObject one = finished({{40, 40}}, false);
    one.setRect(host.mapPageToPlotRect(QRectF(40, 40, 10, 10)));
    one.setGeometry(host, QRectF(50, 50, 20, 20));
    QCOMPARE(one.rect, QRectF(plot(50, 50), QSizeF(0, 0)));
    PolygonObject none;
    none.setRect(QRectF(1, 2, 3, 4));
    none.setGeometry(host, QRectF(50, 50, 20, 20));
    QCOMPARE(none.rect, QRectF(1, 2, 3, 4));
}

void PolygonObjectTest::boundingRectOfPoints_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("none") << QVector<QPointF>{} << QRectF();
    QTest::newRow("one") << QVector<QPointF>{{3, 4}} << QRectF(3, 4, 0, 0);
    QTest::newRow("two, reversed") << QVector<QPointF>{{5, 9}, {1, 2}} << QRectF(1, 2, 4, 7);
    QTest::newRow("more") << QVector<QPointF>{{0, 0}, {1, 1}, {-3, 0.5}, {0.5, 7}} << QRectF(-3, 0, 4, 7);
}

void PolygonObjectTest::boundingRectOfPoints()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(QRectF, rect);
    const QRectF r = PointListGeometry::boundingRectOfPoints(points);
    QCOMPARE(r, rect);
    QCOMPARE(r.topLeft(), rect.topLeft());
}

void PolygonObjectTest::recordRoundTripForgetsTheDrawing()
{
    ObjectAttributes a;
    a.fillPattern = 3;
    PolygonObject p(plot(10, 10), a);
    p.addClickPoint(plot(100, 10), false, closingSquare());
    p.setFloatingPoint(plot(50, 50), false);
    p.setRect(QRectF(1, 2, 3, 4));
    p.setClosed(true);
    const std::unique_ptr<AbstractPObject> copy(p.clone());
    QCOMPARE(static_cast<PolygonObject &>(*copy).drawingState(), int(PolygonObject::BeingDrawn));
    QCOMPARE(static_cast<PolygonObject &>(*copy).floatingPoint(), plot(50, 50));
    const QByteArray bytes = recordOf(*copy);
    PolygonObject back;
    QDataStream in(bytes);
    back.read(in);
    QCOMPARE(back.points, p.points);
    QCOMPARE(back.rect, QRectF(1, 2, 3, 4));
    QVERIFY(back.closed);
    QCOMPARE(back.attributes, a);
    QCOMPARE(back.drawingState(), int(PolygonObject::Finished));
    QCOMPARE(back.floatingPoint(), QPointF());
    QCOMPARE(recordOf(back), bytes);
}

// Records from damaged or hostile documents: counts at and past the limit,
// NaN vertices, and records cut short anywhere.
void PolygonObjectTest::hostileRecords()
{
    constexpr int kLimit = 1000099;
    constexpr int kCountAt = 6 + 32;   // after the tag, version and rect
    const PolygonObject kept = finished({{20, 20}, {120, 40}, {60, 100}}, true);
    const QByteArray keptBytes = recordOf(kept);
    const auto withCount = [](quint32 count, int pointsPresent) {
        PolygonObject p;
        p.points.fill(QPointF(1, 2), pointsPresent);
        QByteArray bytes = recordOf(p);
        QDataStream patch(&bytes, QIODevice::ReadWrite);
        patch.device()->seek(kCountAt);
        patch << count;
        return bytes;
    };
    {
        PolygonObject p = kept;
        QDataStream in(withCount(kLimit, kLimit));
        p.read(in);
        QCOMPARE(p.points.size(), kLimit);
    }
    struct Refused { const char *name; quint32 count; int present; };
    const Refused refused[] = {{"one past the limit", kLimit + 1, kLimit + 1},
                               {"four billion", 0xFFFFFFF0u, 3},
                               {"more than the bytes left", 1000, 990}};
    for (const Refused &r : refused) {
        PolygonObject p = kept;
        QDataStream in(withCount(r.count, r.present));
        try {
            p.read(in);
            QFAIL(r.name);
        } catch (const ZPException &e) {
            QVERIFY2(e.type() == 8, r.name);
        }
        QVERIFY2(recordOf(p) == keptBytes, r.name);
    }
    // Cut anywhere: refused, and the polygon is as it was.
    const QByteArray full = recordOf(finished({{1, 2}, {3, 4}}, false));
    for (int cut = 0; cut < full.size(); ++cut) {
        PolygonObject p = kept;
        QDataStream in(full.left(cut));
        QVERIFY_EXCEPTION_THROWN(p.read(in), ZPException);
        QVERIFY2(recordOf(p) == keptBytes, qPrintable(QString::number(cut)));
    }
    // NaN and enormous vertices read, but draw, hit and measure nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PolygonObject bad;
    bad.points = {QPointF(nan, 1), QPointF(100, 100), QPointF(1e300, -1e300)};
    bad.rect = PointListGeometry::boundingRectOfPoints(bad.points);
    bad.attributes.fillPattern = 1;
    PolygonObject read;
    QDataStream in(recordOf(bad));
    read.read(in);
    QCOMPARE(read.points.size(), 3);
    ShapeTestHost host;
    for (int mode = 0; mode <= 3; ++mode)
        QCOMPARE(darkPixels(drawn(read, host, mode)), 0);
    // The rectangle's handles are gone; the one good vertex can still be hit.
    const QPointF good = host.mapPlotToPagePoint(QPointF(100, 100));
    QCOMPARE(read.hitHandle(host, good, 1), -1);
    QCOMPARE(read.hitHandle(host, good, 2), 1);
    QVERIFY(read.bounds(host, AbstractPObject::Covered).isEmpty());
    read.segmentAt(host, good);
    read.moveTo(host, QPointF(1, 1), true);
    read.setGeometry(host, QRectF(0, 0, 10, 10));
    read.insertMidpoint(0);
    read.moveVertex(host, QPointF(0, 0), QPointF(1, 1), 1, true);
    QCOMPARE(read.points.size(), 4);
}

QTEST_MAIN(PolygonObjectTest)
#include "tst_PolygonObject.moc"
