/*
 * Checks how a Bezier curve is sampled, drawn with the mouse, hit, dragged, painted, measured and
 * stored. Points are written in page points and turned into plot units by plot(), 30 units to a
 * point across and 40 down. Many of the tests start from the same curve of three anchors, built
 * through the calls the mouse would make, while the press and drag sequences come from a table. A
 * hit test has to come before a drag, since it records in the curve which anchor and which part
 * the drag moves.
 */
#include "PointListTestPage.h"

#include "core/ZPException.h"
#include "objects/BezierObject.h"
#include "objects/ObjectStreamFields.h"
#include "objects/PointListGeometry.h"
#include "support/Fixtures.h"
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

// Anchors with their outgoing control points in page points, each incoming
// one mirrored through its anchor; drawn as the mouse would.
BezierObject drawnCurve(const std::vector<std::pair<QPointF, QPointF>> &anchorsAndHandles,
                        const ObjectAttributes &a = {})
{
    // The list must not be empty. The constructor already places the first anchor, so the loop
    // presses only for the later ones.
    BezierObject c(plot(anchorsAndHandles.front().first), a);
    bool first = true;
    for (const auto &[anchor, handle] : anchorsAndHandles) {
        if (!first)
            c.addPoint(plot(anchor), false, false, closingSquare());
        first = false;
        // The handle can be pulled only while the anchor is held. The release then sets it once
        // more from the same point and leaves the curve ready for the next press.
        c.setHandleFromMouse(plot(handle), false, -1);
        c.addPoint(plot(handle), false, true, closingSquare());
    }
    c.finishDrawing();
    return c;
}

// The incoming control points follow by mirroring, and the tests below count on them: (0, 190) for
// anchor 0, (70, 130) for anchor 1 and (160, 60) for anchor 2. For anchor 1 that is 2 * 100 - 130
// = 70 and 2 * 90 - 50 = 130.
BezierObject threeAnchors(const ObjectAttributes &a = {})
{
    return drawnCurve({{{30, 110}, {60, 30}}, {{100, 90}, {130, 50}}, {{170, 40}, {180, 20}}}, a);
}

// One call on the curve. The index counts for Remove only, and Remove and Finish make no use of
// the point.
struct Step
{
    enum Op { Press, PressNoSquare, Release, Drag, Move, Remove, Finish } op;
    QPointF page;
    bool constrain = false;
    int index = -1;
};

// The result is that of the last step that returns one, as Drag and Move return nothing. It is
// true when too little is left to keep: a curve finished with one anchor, or one whose last anchor
// was removed. The state is 0 once finished, 1 between anchors and 2 while an anchor is held.
struct CurveCase
{
    const char *name;
    QPointF start;
    std::vector<Step> steps;
    bool lastResult;
    int state;
    QVector<QPointF> pageAnchors;
};

const std::vector<CurveCase> &curveCases()
{
    using S = Step;
    // The press at (24, 17) is 4 and 3 points off the anchor, under half the closing square's side
    // of 10, so it adds nothing. Without a square only the very same point is refused, and (21,
    // 20) is added. The constrained press at (100, 23) lies 80 across and 3 down from the anchor
    // and snaps level with it, to (100, 20).
    static const std::vector<CurveCase> cases = {
        {"one anchor is deleted at the end", {20, 20}, {{S::Release, {20, 20}}, {S::Finish, {}}}, true, 0,
         {{20, 20}}},
        {"a press in the last anchor's square adds none", {20, 20},
         {{S::Release, {20, 20}}, {S::Press, {24, 17}}, {S::Release, {24, 17}}}, false, 1, {{20, 20}}},
        {"a repeated press without a square adds none", {20, 20},
         {{S::Release, {20, 20}}, {S::PressNoSquare, {20, 20}}}, false, 1, {{20, 20}}},
        {"a close press without a square adds one", {20, 20},
         {{S::Release, {20, 20}}, {S::PressNoSquare, {21, 20}}}, false, 2, {{20, 20}, {21, 20}}},
        {"press, drag, release, twice", {20, 20},
         {{S::Drag, {40, 10}}, {S::Release, {40, 10}}, {S::Move, {90, 90}}, {S::Press, {100, 100}},
          {S::Drag, {120, 80}}, {S::Release, {120, 80}}, {S::Finish, {}}},
         false, 0, {{20, 20}, {100, 100}}},
        {"a constrained press snaps about the last anchor", {20, 20},
         {{S::Release, {20, 20}}, {S::Press, {100, 23}, true}}, false, 2, {{20, 20}, {100, 20}}},
        {"removing the last anchor", {20, 20},
         {{S::Release, {20, 20}}, {S::Press, {100, 100}}, {S::Release, {100, 100}}, {S::Remove, {}, false, -1}},
         false, 1, {{20, 20}}},
        {"an index past the end removes the last", {20, 20},
         {{S::Release, {20, 20}}, {S::Press, {100, 100}}, {S::Release, {100, 100}}, {S::Remove, {}, false, 7}},
         false, 1, {{20, 20}}},
        {"removing the first anchor", {20, 20},
         {{S::Release, {20, 20}}, {S::Press, {100, 100}}, {S::Release, {100, 100}}, {S::Remove, {}, false, 0}},
         false, 1, {{100, 100}}},
        {"other negative indexes remove nothing", {20, 20},
         {{S::Release, {20, 20}}, {S::Remove, {}, false, -2}}, false, 1, {{20, 20}}},
        {"removing down to nothing", {20, 20},
         {{S::Release, {20, 20}}, {S::Remove, {}, false, -1}, {S::Remove, {}, false, -1}}, true, 1, {}},
    };
    return cases;
}

} // namespace

// QtTest runs the private slots in turn, but takes the one ending in _data as the table of the
// test it is named after.
class BezierObjectTest : public QObject
{
    Q_OBJECT

private slots:
    void sampleAgainstExactDeCasteljau();
    void drawingSequences_data();
    void drawingSequences();
    void handlesMirrorThroughTheAnchor();
    void hitHandleByMode();
    void dragPoints();
    void drawWhileDrawn();
    void selectionMarksByMode();
    void boundsTakeInControlPointsWhenWide();
    void moveAndStretch();
    void interleavedPoints();
    void recordRoundTripForgetsTheDrawing();
    void hostileRecords();
};

// Samples of random curves against de Casteljau's construction in exact
// rational arithmetic (the fixture script).
void BezierObjectTest::sampleAgainstExactDeCasteljau()
{
    // A curve is a head line with its number of anchors, then a line per anchor with the incoming
    // point, the anchor and the outgoing point, then a line with the number of samples and the
    // samples themselves. Trimming drops the last newline, which would otherwise leave an empty
    // line to be read as a head.
    const QList<QByteArray> lines = fixtureBytes(QStringLiteral("objects"), QStringLiteral("bezier_samples.txt"))
                                        .trimmed()
                                        .split('\n');
    int curves = 0;
    // The index moves on inside the body, a line at a time, so it stands on the next head when a
    // curve is done.
    for (int l = 0; l < lines.size();) {
        const QList<QByteArray> head = lines.at(l++).split(' ');
        QCOMPARE(head.at(0), QByteArray("curve"));
        const int n = head.at(1).toInt();
        QVector<QPointF> in, a, out;
        for (int i = 0; i < n; ++i) {
            const QList<QByteArray> v = lines.at(l++).split(' ');
            in << QPointF(v[0].toDouble(), v[1].toDouble());
            a << QPointF(v[2].toDouble(), v[3].toDouble());
            out << QPointF(v[4].toDouble(), v[5].toDouble());
        }
        const int m = lines.at(l++).split(' ').at(1).toInt();
        // Neighbouring segments share the anchor between them, so n anchors give n - 1 segments of
        // steps and one closing sample. That also puts anchor i at sample i * StepsPerSegment.
        QCOMPARE(m, 1 + BezierObject::StepsPerSegment * (n - 1));
        const QVector<QPointF> ours = BezierObject::sampleBezierCurve(in, a, out);
        QCOMPARE(ours.size(), m);
        for (int i = 0; i < m; ++i) {
            const QList<QByteArray> v = lines.at(l++).split(' ');
            QVERIFY2(std::fabs(ours[i].x() - v[0].toDouble()) < 1e-9
                         && std::fabs(ours[i].y() - v[1].toDouble()) < 1e-9,
                     qPrintable(QStringLiteral("curve %1, sample %2").arg(curves).arg(i)));
        }
        // Segments start and end on their anchors.
        for (int i = 0; i < n; ++i)
            QCOMPARE(ours[i * BezierObject::StepsPerSegment], a[i]);
        ++curves;
    }
    // Keeps a shortened or empty fixture from passing with fewer curves compared.
    QCOMPARE(curves, 6);
    QVERIFY(BezierObject::sampleBezierCurve({}, {}, {}).isEmpty());
}

// The rows carry an index into the table, as a CurveCase itself would have to be declared as a
// metatype to be a column.
void BezierObjectTest::drawingSequences_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(curveCases().size()); ++i)
        QTest::newRow(curveCases()[i].name) << i;
}

// Whole press, drag and release sequences as the plot's curve tool drives them.
void BezierObjectTest::drawingSequences()
{
    QFETCH(int, row);
    const CurveCase &c = curveCases()[row];
    // The constructor stands for the first press, which is why the cases begin with a release or a
    // drag.
    BezierObject curve(plot(c.start), ObjectAttributes());
    QCOMPARE(curve.drawingState(), int(BezierObject::AnchorPlaced));
    // Keeps the value of the latest call that returns one, for the comparison after the loop.
    bool result = false;
    for (const Step &s : c.steps) {
        const QPointF at = plot(s.page);
        switch (s.op) {
        case Step::Press: result = curve.addPoint(at, s.constrain, false, closingSquare()); break;
        case Step::PressNoSquare: result = curve.addPoint(at, s.constrain, false, QRectF()); break;
        case Step::Release: result = curve.addPoint(at, s.constrain, true, closingSquare()); break;
        case Step::Drag: curve.setHandleFromMouse(at, s.constrain, -1); break;
        case Step::Move: curve.setFloatingPoint(at, s.constrain); break;
        case Step::Remove: result = curve.removePoint(s.index); break;
        case Step::Finish: result = curve.finishDrawing(); break;
        }
    }
    QCOMPARE(result, c.lastResult);
    QCOMPARE(curve.drawingState(), c.state);
    QVector<QPointF> expected;
    for (const QPointF &q : c.pageAnchors)
        expected << plot(q);
    QCOMPARE(curve.anchors, expected);
    // The three lists run in parallel, entry i of each belonging to anchor i, so adding or
    // removing an anchor must change them together.
    QCOMPARE(curve.incoming.size(), expected.size());
    QCOMPARE(curve.outgoing.size(), expected.size());
    if (c.state == BezierObject::Finished) {
        // Finishing also measures the curve and clears the band that followed the mouse.
        QCOMPARE(curve.rect, curve.curveBoundingRect());
        QCOMPARE(curve.bandStart(), QPointF());
        QCOMPARE(curve.bandEnd(), QPointF());
    }
}

void BezierObjectTest::handlesMirrorThroughTheAnchor()
{
    BezierObject c(plot(50, 50), ObjectAttributes());
    // Index -1 stands for the anchor placed last. The mirror of (70, 40) through (50, 50) is (100
    // - 70, 100 - 40) = (30, 60), and it holds in plot units too because the mapping is linear.
    c.setHandleFromMouse(plot(70, 40), false, -1);
    QCOMPARE(c.outgoing, (QVector<QPointF>{plot(70, 40)}));
    QCOMPARE(c.incoming, (QVector<QPointF>{plot(30, 60)}));
    QCOMPARE(c.bandEnd(), plot(50, 50));
    // Constrained about the anchor: a shallow pull goes horizontal.
    c.setHandleFromMouse(plot(90, 52), true, 0);
    // The mouse is 40 across and 2 down from the anchor, so the handle keeps its x of 90 and takes
    // the anchor's y. The mirrored point lands at x = 10.
    QCOMPARE(c.outgoing.first(), QPointF(plot(90, 50).x(), plot(50, 50).y()));
    QCOMPARE(c.incoming.first(), QPointF(plot(10, 50).x(), plot(50, 50).y()));
    // The release sets them from its own point.
    c.addPoint(plot(60, 70), false, true, closingSquare());
    // This release is not constrained, so it replaces the level handle with (60, 70) and its
    // mirror (40, 30).
    QCOMPARE(c.outgoing.first(), plot(60, 70));
    QCOMPARE(c.incoming.first(), plot(40, 30));
    QCOMPARE(c.drawingState(), int(BezierObject::BetweenAnchors));
    // Between anchors the mouse moves the band, not the handles.
    c.setHandleFromMouse(plot(0, 0), false, -1);
    QCOMPARE(c.outgoing.first(), plot(60, 70));
    c.setFloatingPoint(plot(150, 53), true);
    QCOMPARE(c.bandEnd(), QPointF(plot(150, 53).x(), plot(50, 50).y()));
    // A press starts the next anchor with the band from the old band end.
    c.addPoint(plot(140, 100), false, false, closingSquare());
    // The band starts from the snapped end (150, 50), not from the anchor at (50, 50) nor from the
    // press at (140, 100).
    QCOMPARE(c.bandStart(), QPointF(plot(150, 53).x(), plot(50, 50).y()));
    QCOMPARE(c.bandEnd(), plot(140, 100));
    QCOMPARE(c.drawingState(), int(BezierObject::AnchorPlaced));
}

void BezierObjectTest::hitHandleByMode()
{
    ShapeTestHost host;
    host.dpi = 144;   // squares of 4 page points
    // The curve is const, yet hitHandle records the part and the anchor it hit, and the calls
    // after it read them back.
    const BezierObject c = threeAnchors();
    const QRectF b = c.bounds(host, AbstractPObject::Covered);
    // Below point editing: the corner handles of the enclosing rectangle.
    QCOMPARE(c.hitHandle(host, b.topLeft(), 0), 0);
    QCOMPARE(c.hitPart(), int(BezierObject::NoPart));
    // Mode 2: anchors only.
    QCOMPARE(c.hitHandle(host, QPointF(101, 89), 2), 1);
    QCOMPARE(c.hitPart(), int(BezierObject::AnchorPart));
    QCOMPARE(c.selectedAnchor(), 1);
    // This is anchor 1's outgoing control point, which mode 2 leaves out. The miss also clears the
    // anchor selected by the hit before.
    QCOMPARE(c.hitHandle(host, QPointF(130, 50), 2), -1);
    QCOMPARE(c.hitPart(), int(BezierObject::NoPart));
    QCOMPARE(c.selectedAnchor(), -1);
    // Mode 3: the control points of any anchor too.
    QCOMPARE(c.hitHandle(host, QPointF(129, 51), 3), 1);
    QCOMPARE(c.hitPart(), int(BezierObject::OutgoingPart));
    QCOMPARE(c.hitHandle(host, QPointF(70, 130), 3), 1);
    QCOMPARE(c.hitPart(), int(BezierObject::IncomingPart));
    QCOMPARE(c.hitHandle(host, QPointF(160, 60), 3), 2);
    QCOMPARE(c.hitPart(), int(BezierObject::IncomingPart));
    QCOMPARE(c.selectedAnchor(), 2);
    QCOMPARE(c.hitHandle(host, QPointF(30, 110), 3), 0);
    QCOMPARE(c.hitPart(), int(BezierObject::AnchorPart));
}

void BezierObjectTest::dragPoints()
{
    ShapeTestHost host;
    host.scroll = QPointF(5, 5);   // widget (x, y) is page (x + 5, y + 5)
    BezierObject c = threeAnchors();
    // Hit tests take page points while drags take widget points, so only the drags are subject to
    // the scroll offset. The hit picks the incoming part of anchor 1 for the drag that follows.
    QCOMPARE(c.hitHandle(host, QPointF(70, 130), 3), 1);
    // The incoming control point by (dx, dy), the outgoing one by (-dx, -dy).
    c.dragPoint(host, QPointF(0, 0), QPointF(6, -4), 1, false);
    // From (70, 130) by (6, -4) to (76, 126), and the opposite point from (130, 50) to (124, 54),
    // so the two stay mirrored through the anchor.
    QCOMPARE(c.incoming.at(1), plot(76, 126));
    QCOMPARE(c.outgoing.at(1), plot(124, 54));
    QCOMPARE(c.anchors.at(1), plot(100, 90));
    QCOMPARE(c.rect, c.curveBoundingRect());
    // Another index than the selected anchor: nothing.
    c.dragPoint(host, QPointF(0, 0), QPointF(6, -4), 2, false);
    QCOMPARE(c.anchors.at(2), plot(170, 40));
    // The drag that was refused did not ask for a repaint either.
    QCOMPARE(host.repaints, 1);
    // The outgoing one, constrained about its anchor.
    QCOMPARE(c.hitHandle(host, QPointF(124, 54), 3), 1);
    // A constrained drag puts the point where the mouse is instead of adding the distance moved.
    // Widget (135, 82) is page (140, 87), 40 across and 3 up from the anchor, so it snaps level at
    // x = 140 and its mirror goes to x = 60.
    c.dragPoint(host, QPointF(0, 0), QPointF(135, 82), 1, true);
    QCOMPARE(c.outgoing.at(1), QPointF(plot(140, 87).x(), plot(100, 90).y()));
    QCOMPARE(c.incoming.at(1), QPointF(plot(60, 93).x(), plot(100, 90).y()));
    // The anchor carries both control points.
    const QPointF in = c.incoming.at(1), out = c.outgoing.at(1);
    QCOMPARE(c.hitHandle(host, QPointF(100, 90), 2), 1);
    c.dragPoint(host, QPointF(10, 10), QPointF(20, 0), 1, false);
    // A distance is mapped as the difference of two points: 10 across and 10 up are (300, -400) in
    // plot units.
    const QPointF by = plot(10, -10) - plot(0, 0);
    QCOMPARE(c.anchors.at(1), plot(110, 80));
    QCOMPARE(c.incoming.at(1), in + by);
    QCOMPARE(c.outgoing.at(1), out + by);
    // Constrained: about the previous anchor, anchor 0 about anchor 1.
    c.dragPoint(host, QPointF(0, 0), QPointF(100, 95), 1, true);
    // Widget (100, 95) is page (105, 100), 75 across and 10 up from anchor 0 at (30, 110), so the
    // anchor goes to (105, 110).
    QCOMPARE(c.anchors.at(1), QPointF(plot(105, 0).x(), plot(0, 110).y()));
    QCOMPARE(c.hitHandle(host, QPointF(30, 110), 2), 0);
    c.dragPoint(host, QPointF(0, 0), QPointF(-15, 96), 0, true);
    // The reference is anchor 1 where the last drag left it, at (105, 110). Page (-10, 101) is 115
    // across and 9 up from it and snaps level at y = 110.
    QCOMPARE(c.anchors.at(0), QPointF(plot(-10, 0).x(), plot(0, 110).y()));
    // One for every drag that moved something, none for the one with the wrong index.
    QCOMPARE(host.repaints, 5);
    // A lone anchor from a document has nothing to snap about.
    BezierObject lone;
    lone.anchors = {plot(50, 50)};
    lone.incoming = {plot(40, 50)};
    lone.outgoing = {plot(60, 50)};
    QCOMPARE(lone.hitHandle(host, QPointF(50, 50), 2), 0);
    // The mouse goes from page (50, 50) to (60, 70), so the anchor and its control points move by
    // (10, 20) although the drag asks for a constraint.
    lone.dragPoint(host, QPointF(45, 45), QPointF(55, 65), 0, true);
    QCOMPARE(lone.anchors.first(), plot(60, 70));
    QCOMPARE(lone.outgoing.first(), plot(70, 70));
}

void BezierObjectTest::drawWhileDrawn()
{
    // At 72 dots per inch a device pixel is a page point, so the rectangles below can be read as
    // page coordinates.
    ShapeTestHost host;
    ObjectAttributes a;
    a.fillPattern = 1;   // not used while drawn
    BezierObject c(plot(20, 20), a);
    // Anchor held: the handle line and the anchor's mark.
    c.setHandleFromMouse(plot(60, 20), false, -1);
    const QImage held = drawn(c, host, 2);
    // The incoming point is at (-20, 20), so the handle line comes in over the left edge. Of the
    // 14 columns asked for, 0 to 11 are on the page, which gives the 12 pixels.
    QVERIFY(darkPixels(held, QRect(-2, 15, 14, 10)) >= 12);
    QVERIFY(darkPixels(held, QRect(28, 15, 30, 10)) >= 28);
    QVERIFY(darkPixels(held, squareAt({20, 20}, 3)) >= 25);
    // Between anchors: the band from the anchor to the mouse.
    c.addPoint(plot(60, 20), false, true, closingSquare());
    c.setFloatingPoint(plot(20, 120), false);
    const QImage between = drawn(c, host, 2);
    // The band runs straight down at x = 20 through the 60 rows of the rectangle, with two to
    // spare for the ends.
    QVERIFY(darkPixels(between, QRect(15, 40, 10, 60)) >= 58);
    // The handle line is gone after the release, as it is drawn only while the anchor is held.
    QCOMPARE(darkPixels(between, QRect(28, 15, 30, 10)), 0);
    // Two anchors: the curve through them, still without fill.
    c.addPoint(plot(120, 120), false, false, closingSquare());
    c.setHandleFromMouse(plot(160, 120), false, -1);
    const QImage curve = drawn(c, host);
    QVERIFY(darkPixels(curve) > 100);
    // Inside the first loop, between the curve and its chord.
    const QRect loop(48, 44, 4, 4);
    QCOMPARE(darkPixels(curve, loop), 0);
    // Finished and filled.
    c.finishDrawing();
    // The fill set at the start shows once the drawing is finished, and covers all 4 x 4 pixels.
    QCOMPARE(darkPixels(drawn(c, host), loop), 16);
}

void BezierObjectTest::selectionMarksByMode()
{
    ShapeTestHost host;
    ObjectAttributes invisible;
    // With no pen the curve leaves no pixels, so what is dark below belongs to the selection
    // marks.
    invisible.penPattern = 0;
    BezierObject c = threeAnchors(invisible);
    QCOMPARE(darkPixels(drawn(c, host, 0)), 0);
    QVERIFY(darkPixels(drawn(c, host, 1)) > 100);
    const QImage anchorsOnly = drawn(c, host, 2);
    // Three marks of 6 x 6 pixels. The exact total also shows that nothing else is painted.
    QCOMPARE(darkPixels(anchorsOnly), 3 * 36);
    for (const QPointF &p : {QPointF(30, 110), QPointF(100, 90), QPointF(170, 40)})
        QCOMPARE(darkPixels(anchorsOnly, squareAt(p, 3)), 36);
    // Mode 3 without a selected anchor: the same; with one, its control
    // points marked and joined.
    QCOMPARE(drawn(c, host, 3), anchorsOnly);
    // The hit selects anchor 1, and that selection alone changes what mode 3 paints next.
    QCOMPARE(c.hitHandle(host, QPointF(100, 90), 3), 1);
    const QImage selected = drawn(c, host, 3);
    QVERIFY(darkPixels(selected, squareAt({130, 50}, 3)) >= 30);
    QVERIFY(darkPixels(selected, squareAt({70, 130}, 3)) >= 30);
    // The line from (100, 90) to (130, 50) crosses this square, where the picture without a
    // selection is empty.
    QVERIFY(darkPixels(selected, QRect(105, 60, 20, 20)) >= 15);
    QCOMPARE(darkPixels(anchorsOnly, QRect(105, 60, 20, 20)), 0);
}

void BezierObjectTest::boundsTakeInControlPointsWhenWide()
{
    ShapeTestHost host;
    const BezierObject c = threeAnchors();
    const QRectF curve = host.mapPlotToPageRect(c.curveBoundingRect());
    // Width 0.25 points: at least a pixel, odd, so one more on the far sides.
    QCOMPARE(c.bounds(host, AbstractPObject::Covered), curve.adjusted(-0.5, -0.5, 1.5, 1.5));
    // Bare leaves out the allowance for the pen's width.
    QCOMPARE(c.bounds(host, AbstractPObject::Bare), curve);
    // The control points reach from (0, 190), anchor 0's incoming one, to
    // (180, 20), anchor 2's outgoing one.
    const QRectF controls = curve.united(QRectF(QPointF(0, 20), QPointF(180, 190)));
    // The curve alone does not reach its control points, so the united rectangle is what makes
    // room for them, with the margin added around it.
    QCOMPARE(c.bounds(host, AbstractPObject::Wide), controls.adjusted(-21, -21, 21, 21));
    // A curve without points has no extent, and the margin must not give it one.
    QVERIFY(BezierObject().bounds(host, AbstractPObject::Wide).isEmpty());
}

void BezierObjectTest::moveAndStretch()
{
    ShapeTestHost host;
    BezierObject c = threeAnchors();
    const BezierObject before = c;
    c.moveTo(host, QPointF(10, -5), true);
    // The offset can be mapped as a point because the origins of page and plot units coincide:
    // (10, -5) becomes (300, -200).
    const QPointF by = plot(10, -5);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(c.anchors.at(i), before.anchors.at(i) + by);
        QCOMPARE(c.incoming.at(i), before.incoming.at(i) + by);
        QCOMPARE(c.outgoing.at(i), before.outgoing.at(i) + by);
    }
    QCOMPARE(c.rect, c.curveBoundingRect());
    const QVector<QPointF> moved = c.anchors;
    // A zero offset leaves the points where the first move put them.
    c.moveTo(host, QPointF(0, 0), false);
    QCOMPARE(c.anchors, moved);
    // Stretched with the enclosing rectangle: the curve fills the new one.
    const QRectF to(20, 20, 100, 60);
    c.setGeometry(host, to);
    const QRectF r = host.mapPlotToPageRect(c.rect);
    // The curve itself has to touch the four sides, not its control points, which may lie outside.
    // The small tolerance takes up the rounding of the scaling.
    QVERIFY2(std::fabs(r.left() - 20) < 1e-9 && std::fabs(r.right() - 120) < 1e-9
                 && std::fabs(r.top() - 20) < 1e-9 && std::fabs(r.bottom() - 80) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom())));
    BezierObject none;
    // Without points there is nothing to scale, so even a rectangle set by hand is kept.
    none.rect = QRectF(1, 2, 3, 4);
    none.setGeometry(host, to);
    QCOMPARE(none.rect, QRectF(1, 2, 3, 4));
}

void BezierObjectTest::interleavedPoints()
{
    const BezierObject c = threeAnchors();
    const QVector<QPointF> triples = c.interleavedPoints();
    QCOMPARE(triples.size(), 9);
    // Anchor i takes the places 3i to 3i + 2, as incoming point, anchor and outgoing point, so
    // anchor 1 begins at 3.
    QCOMPARE(triples.at(3), c.incoming.at(1));
    QCOMPARE(triples.at(4), c.anchors.at(1));
    QCOMPARE(triples.at(5), c.outgoing.at(1));
    BezierObject back;
    // The setter returns true for a refusal.
    QVERIFY(!back.setInterleavedPoints(triples));
    QCOMPARE(back.anchors, c.anchors);
    QCOMPARE(back.incoming, c.incoming);
    QCOMPARE(back.outgoing, c.outgoing);
    // Eight points do not make whole triples. The three anchors set before are dropped as well,
    // not kept.
    QVERIFY(back.setInterleavedPoints(triples.mid(0, 8)));
    QVERIFY(back.anchors.isEmpty() && back.incoming.isEmpty() && back.outgoing.isEmpty());
}

void BezierObjectTest::recordRoundTripForgetsTheDrawing()
{
    ShapeTestHost host;
    // Stopped in the middle of a drawing, with the second anchor held and the first one selected,
    // so that there is state to lose.
    BezierObject c(plot(20, 20), ObjectAttributes());
    c.setHandleFromMouse(plot(40, 40), false, -1);
    c.addPoint(plot(40, 40), false, true, closingSquare());
    c.addPoint(plot(100, 100), false, false, closingSquare());
    c.hitHandle(host, QPointF(20, 20), 2);
    // A clone carries the drawing state, the band and the selection, which a record leaves out.
    const std::unique_ptr<AbstractPObject> copy(c.clone());
    const auto &same = static_cast<const BezierObject &>(*copy);
    QCOMPARE(same.drawingState(), int(BezierObject::AnchorPlaced));
    QCOMPARE(same.selectedAnchor(), 0);
    QCOMPARE(same.bandEnd(), plot(100, 100));
    BezierObject back;
    const QByteArray bytes = recordOf(c);
    QDataStream in(bytes);
    back.read(in);
    QCOMPARE(back.anchors, c.anchors);
    QCOMPARE(back.incoming, c.incoming);
    QCOMPARE(back.outgoing, c.outgoing);
    QCOMPARE(back.drawingState(), int(BezierObject::Finished));
    QCOMPARE(back.selectedAnchor(), -1);
    QCOMPARE(back.hitPart(), int(BezierObject::NoPart));
    QCOMPARE(back.bandEnd(), QPointF());
    // Writing what was read gives the same bytes, so the state forgotten above was not part of the
    // record.
    QCOMPARE(recordOf(back), bytes);
}

// Records from damaged or hostile documents.
void BezierObjectTest::hostileRecords()
{
    // The longest list a record may hold, tried below at exactly this length and at one more.
    constexpr int kLimit = 1000099;
    // A read that fails must leave the curve it was called on unchanged. Comparing the record
    // bytes covers all that is stored at once.
    const BezierObject kept = threeAnchors();
    const QByteArray keptBytes = recordOf(kept);
    // Three lists of the given lengths, rect (0, 0, 10, 10).
    const auto record = [](int anchors, int incoming, int outgoing) {
        BezierObject c;
        c.rect = QRectF(0, 0, 10, 10);
        for (int i = 0; i < anchors; ++i)
            c.anchors << QPointF(i, i);
        for (int i = 0; i < incoming; ++i)
            c.incoming << QPointF(i, -i);
        for (int i = 0; i < outgoing; ++i)
            c.outgoing << QPointF(-i, i);
        return recordOf(c);
    };
    // Unequal lists keep the anchors that have both control points.
    struct Lengths { int a, in, out, kept; };
    // The shortest of the three lists decides: 5, 3 and 4 points keep 3 anchors, and an empty
    // third list keeps none.
    for (const Lengths &l : {Lengths{5, 3, 4, 3}, Lengths{2, 7, 7, 2}, Lengths{4, 4, 0, 0}, Lengths{3, 3, 3, 3}}) {
        BezierObject c;
        QDataStream in(record(l.a, l.in, l.out));
        c.read(in);
        QCOMPARE(c.anchors.size(), l.kept);
        QCOMPARE(c.incoming.size(), l.kept);
        QCOMPARE(c.outgoing.size(), l.kept);
        if (l.kept == 3) {
            // The last one kept is entry 2, so the lists are cut at the end and the pairs still
            // match.
            QCOMPARE(c.anchors.last(), QPointF(2, 2));
            QCOMPARE(c.outgoing.last(), QPointF(-2, 2));
        }
        ShapeTestHost host;
        // The shortened curve, in one case without an anchor at all, has to stand up to the calls
        // a user could make on it.
        drawn(c, host, 3);
        c.hitHandle(host, QPointF(0, 0), 3);
        c.dragPoint(host, QPointF(0, 0), QPointF(1, 1), 0, true);
        c.bounds(host, AbstractPObject::Wide);
        // The old length is never below the number kept, so this index is past the end.
        c.removePoint(l.a);
        QCOMPARE(c.anchors.size(), c.outgoing.size());
    }
    // A list at the limit reads; past it, refused before allocating, the
    // curve as it was.
    {
        BezierObject c;
        // Two full lists are read, then cut to the length of the third.
        QDataStream in(record(kLimit, kLimit, 1));
        c.read(in);
        QCOMPARE(c.anchors.size(), 1);
    }
    // The limit is tried on the first and on the last list. The last one is refused after the
    // others have been read, when a curve filled as it goes would already have changed.
    for (const QByteArray &bad : {record(kLimit + 1, 0, 0), record(0, 0, kLimit + 1)}) {
        BezierObject c = kept;
        QDataStream in(bad);
        try {
            c.read(in);
            QFAIL("a list past the limit was read");
        } catch (const ZPException &e) {
            QCOMPARE(e.type(), 8);
        }
        QCOMPARE(recordOf(c), keptBytes);
    }
    {
        // The third count claims four billion points.
        QByteArray bytes = record(1, 1, 0);
        // The third list is empty, so its four-byte count ends 20 bytes before the end of the
        // record. The forged value is 4294967280.
        bytes.replace(bytes.size() - 20 - 4, 4, QByteArray("\xff\xff\xff\xf0", 4));
        BezierObject c = kept;
        QDataStream in(bytes);
        QVERIFY_EXCEPTION_THROWN(c.read(in), ZPException);
        QCOMPARE(recordOf(c), keptBytes);
    }
    // Cut anywhere: refused, and the curve as it was.
    const QByteArray full = record(2, 2, 2);
    // Runs from an empty stream to one byte short. The whole record is left out because it reads
    // well.
    for (int cut = 0; cut < full.size(); ++cut) {
        BezierObject c = kept;
        QDataStream in(full.left(cut));
        QVERIFY_EXCEPTION_THROWN(c.read(in), ZPException);
        QVERIFY2(recordOf(c) == keptBytes, qPrintable(QString::number(cut)));
    }
    // NaN and enormous points read, but draw and measure nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    BezierObject bad;
    // Anchors 0 and 2 are bad themselves, while anchor 1 is finite but has a NaN in its incoming
    // point. So no segment between them has four usable points.
    bad.anchors = {QPointF(nan, 1), QPointF(3000, 3000), QPointF(1e300, 2)};
    bad.incoming = {QPointF(1, 1), QPointF(1, nan), QPointF(1, 1)};
    bad.outgoing = {QPointF(1, 1), QPointF(2, 2), QPointF(3, -1e300)};
    bad.rect = bad.curveBoundingRect();
    bad.attributes.fillPattern = 1;
    BezierObject read;
    QDataStream in(recordOf(bad));
    read.read(in);
    QCOMPARE(read.anchors.size(), 3);
    ShapeTestHost host;
    const QPointF good = host.mapPlotToPagePoint(QPointF(3000, 3000));
    // Plot (3000, 3000) is page (100, 75). The one finite anchor can still be hit, and it is then
    // selected while the modes below are painted.
    QCOMPARE(read.hitHandle(host, good, 3), 1);
    for (int mode = 0; mode <= 3; ++mode)
        QCOMPARE(darkPixels(drawn(read, host, mode)), 0);
    for (int mode = 0; mode <= 4; ++mode)
        QVERIFY(read.bounds(host, mode).isEmpty());
    // Mode 1 looks for the corners of the enclosing rectangle, and an empty one has none to hit.
    QCOMPARE(read.hitHandle(host, good, 1), -1);
    read.moveTo(host, QPointF(1, 1), true);
    read.setGeometry(host, QRectF(0, 0, 10, 10));
    // Moving and stretching such a curve may not drop points.
    QCOMPARE(read.anchors.size(), 3);
}

// The class is declared in this source, so the moc output is included after it.
QTEST_MAIN(BezierObjectTest)
#include "tst_BezierObject.moc"
