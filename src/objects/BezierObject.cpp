/*
 * Builds, draws, edits and stores a chain of cubic segments held in three parallel lists, where
 * entry i of each list belongs to anchor i. During drawing, addPoint switches between AnchorPlaced
 * and BetweenAnchors, setHandleFromMouse and setFloatingPoint each act in one of these states, and
 * finishDrawing ends in Finished. In point editing hitHandle has to run first, because dragPoint
 * acts on the part and index it stored. Moving, dragging and resizing recompute rect from the
 * sampled curve, and later resizing and bounds start from that rectangle.
 */
#include "objects/BezierObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/BoxShape.h"
#include "objects/DrawableGeometry.h"
#include "objects/ObjectStreamFields.h"
#include "objects/PObjectHost.h"
#include "objects/PointListGeometry.h"

#include <QDataStream>
#include <QPainter>

#include <algorithm>

namespace {
// The most points each of a curve's lists takes from a record.
constexpr qint64 kMaxRecordPoints = 1000099;
} // namespace

BezierObject::BezierObject(const ObjectAttributes &attributes)
    : RectPObject(Bezier, QRectF(), attributes)
{
}

BezierObject::BezierObject(const QPointF &p, const ObjectAttributes &attributes)
    : RectPObject(Bezier, QRectF(), attributes)
    , anchors{p}
    , incoming{p}
    , outgoing{p}
    , state(AnchorPlaced)
    , bandFrom(p)
    , bandTo(p)
    , handleIn(p)
    , handleOut(p)
{
}

// The shortest list sets the count, so an index below it is valid in all three lists even when
// their lengths differ.
int BezierObject::completeAnchors() const
{
    return std::min({anchors.size(), incoming.size(), outgoing.size()});
}

QVector<QPointF> BezierObject::sampleBezierCurve(const QVector<QPointF> &in, const QVector<QPointF> &a,
                                                 const QVector<QPointF> &out)
{
    if (a.size() < 2)
        return a;
    const int n = std::min({a.size(), in.size(), out.size()});
    // Several anchors with fewer than two complete triples still give one point, too few for a
    // line.
    if (n < 2)
        return {a.first()};
    constexpr int steps = StepsPerSegment;
    constexpr double cube = double(steps) * steps * steps;
    QVector<QPointF> curve;
    curve.reserve(1 + steps * (n - 1));
    curve.append(a.first());
    for (int i = 0; i + 1 < n; ++i) {
        const QPointF &p0 = a.at(i), &c1 = out.at(i), &c2 = in.at(i + 1), &p1 = a.at(i + 1);
        for (int k = 1; k <= steps; ++k) {
            // Whole-number Bernstein weights over 20^3: exact until the end.
            const double s = steps - k;
            // At k = 10 the weights are 1000, 3000, 3000 and 1000, which add up to cube = 8000. At
            // k = 20 only w3 is left, so the segment ends at its second anchor and the next one
            // starts there without repeating the point.
            const double w0 = s * s * s, w1 = 3.0 * k * s * s, w2 = 3.0 * k * k * s, w3 = double(k) * k * k;
            curve.append(QPointF((w0 * p0.x() + w1 * c1.x() + w2 * c2.x() + w3 * p1.x()) / cube,
                                 (w0 * p0.y() + w1 * c1.y() + w2 * c2.y() + w3 * p1.y()) / cube));
        }
    }
    return curve;
}

// Encloses the samples only; control points may lie outside it, which is why bounds adds them in
// mode Wide.
QRectF BezierObject::curveBoundingRect() const
{
    return PointListGeometry::boundingRectOfPoints(sampleBezierCurve(incoming, anchors, outgoing));
}

void BezierObject::pointsChanged()
{
    // A curve without anchors keeps its last rectangle, as there are no points to take one from.
    if (!anchors.isEmpty())
        rect = curveBoundingRect();
}

// Growing all three lists together keeps their indices in step. The control points start on the
// anchor, so a segment between two anchors placed without dragging is straight.
void BezierObject::appendAnchor(const QPointF &p)
{
    anchors.append(p);
    incoming.append(p);
    outgoing.append(p);
}

bool BezierObject::addPoint(const QPointF &p, bool constrain, bool released, const QRectF &square)
{
    const int n = completeAnchors();
    // A finished curve is taken up again with a further anchor, without the closeness test that
    // applies between anchors.
    if (state == Finished) {
        appendAnchor(p);
        bandFrom = bandTo = handleIn = handleOut = p;
        state = released ? BetweenAnchors : AnchorPlaced;
    } else if (state == AnchorPlaced) {
        if (released && n > 0) {
            const QPointF a = anchors.at(n - 1);
            const QPointF q = constrain ? constrainTo45(p, a) : p;
            // Mirrors the outgoing point through the anchor: with a = (2, 2) and q = (3, 4) the
            // incoming point becomes (1, 0).
            incoming[n - 1] = a - (q - a);
            outgoing[n - 1] = q;
            bandTo = q;
        }
        // A press in this state adds no anchor and leaves the control points alone, but it still
        // moves on to BetweenAnchors.
        state = BetweenAnchors;
    } else if (!released) {
        QPointF q = p;
        if (n > 0) {
            const QPointF lastAnchor = anchors.at(n - 1);
            if (constrain)
                q = constrainTo45(p, lastAnchor);
            // With a valid square, a press inside it is dropped whatever the number of anchors.
            // Without one, only a second anchor on top of the first is refused. The state stays
            // BetweenAnchors in both cases.
            if (square.isValid() ? PointListGeometry::centredRect(lastAnchor, square.size()).contains(q)
                                 : n == 1 && PointListGeometry::samePoint(q, lastAnchor))
                return false;
        }
        appendAnchor(q);
        state = AnchorPlaced;
        // The band's start takes over the old free end, so this copy has to come before bandTo is
        // overwritten.
        bandFrom = bandTo;
        bandTo = handleIn = handleOut = q;
    }
    // The plot, not a click, ends the drawing.
    return false;
}

void BezierObject::setHandleFromMouse(const QPointF &p, bool constrain, int index)
{
    const int n = completeAnchors();
    // On an empty curve -1 resolves to -1 again, which the range test below turns away.
    const int i = index == -1 ? n - 1 : index;
    if (state != AnchorPlaced || i < 0 || i >= n)
        return;
    const QPointF a = anchors.at(i);
    const QPointF q = constrain ? constrainTo45(p, a) : p;
    outgoing[i] = q;
    incoming[i] = a - (q - a);
    handleIn = incoming.at(i);
    handleOut = outgoing.at(i);
    // Puts the band's end back on the anchor, where drawWhileDrawn sets the vertex mark while the
    // button is held.
    bandTo = a;
}

void BezierObject::setFloatingPoint(const QPointF &p, bool constrain)
{
    const int n = completeAnchors();
    if (state != BetweenAnchors || n == 0)
        return;
    bandTo = constrain ? constrainTo45(p, anchors.at(n - 1)) : p;
}

bool BezierObject::removePoint(int index)
{
    const int n = completeAnchors();
    if (n == 0)
        return true;
    if (index < -1)
        return false;
    // With n = 3, both -1 and 7 select entry 2; an index below -1 has already been refused.
    const int i = index == -1 || index >= n ? n - 1 : index;
    anchors.remove(i);
    incoming.remove(i);
    outgoing.remove(i);
    if (anchors.isEmpty())
        return true;
    // The next band starts from the anchor that is now last. rect is not updated here.
    bandFrom = anchors.last();
    return false;
}

bool BezierObject::finishDrawing()
{
    state = Finished;
    bandFrom = bandTo = handleIn = handleOut = QPointF();
    // addPoint does not maintain rect, so a newly drawn curve gets its rectangle here.
    rect = curveBoundingRect();
    return completeAnchors() < 2;
}

void BezierObject::dragPoint(PObjectHost &plot, const QPointF &fromWidget, const QPointF &toWidget, int i,
                             bool constrain)
{
    const int n = completeAnchors();
    // hit describes only the anchor stored in selected, so a drag for another index is ignored.
    if (i != selected || i < 0 || i >= n)
        return;
    const QPointF to = plot.mapPageToPlotPoint(plot.mapWidgetToPagePoint(toWidget));
    const QPointF by = to - plot.mapPageToPlotPoint(plot.mapWidgetToPagePoint(fromWidget));
    switch (hit) {
    case AnchorPart: {
        // A lone anchor (from a document) has no neighbour to snap about.
        const int neighbour = i > 0 ? i - 1 : 1;
        // A constrained anchor goes to the snapped mouse position itself. An unconstrained one
        // moves by the mouse's offset and so keeps the distance at which it was grabbed.
        const QPointF offset =
            constrain && neighbour < n ? constrainTo45(to, anchors.at(neighbour)) - anchors.at(i) : by;
        // The control points travel with the anchor, which keeps the tangents' direction and
        // length.
        anchors[i] += offset;
        incoming[i] += offset;
        outgoing[i] += offset;
        break;
    }
    case IncomingPart:
    case OutgoingPart: {
        QVector<QPointF> &dragged = hit == IncomingPart ? incoming : outgoing;
        QVector<QPointF> &mirrored = hit == IncomingPart ? outgoing : incoming;
        const QPointF offset = constrain ? constrainTo45(to, anchors.at(i)) - dragged.at(i) : by;
        dragged[i] += offset;
        // Equal and opposite offsets keep the sum of both points constant: a mirrored pair stays
        // mirrored, and an uneven pair from a record stays just as uneven.
        mirrored[i] -= offset;
        break;
    }
    default:
        return;
    }
    pointsChanged();
    plot.repaintObjects();
}

QVector<QPointF> BezierObject::interleavedPoints() const
{
    QVector<QPointF> triples;
    const int n = completeAnchors();
    triples.reserve(3 * n);
    for (int i = 0; i < n; ++i)
        triples << incoming.at(i) << anchors.at(i) << outgoing.at(i);
    return triples;
}

// Only the three lists change; rect, the drawing state and the stored hit stay as they were.
bool BezierObject::setInterleavedPoints(const QVector<QPointF> &triples)
{
    anchors.clear();
    incoming.clear();
    outgoing.clear();
    if (triples.size() % 3 != 0)
        return true;
    for (int i = 0; i + 2 < triples.size(); i += 3) {
        incoming.append(triples.at(i));
        anchors.append(triples.at(i + 1));
        outgoing.append(triples.at(i + 2));
    }
    return false;
}

void BezierObject::drawWhileDrawn(QPainter &painter, PObjectHost &plot, const QRectF &pageRect,
                                  const QVector<QPointF> &curve) const
{
    painter.save();
    setSketchPen(painter);
    if (curve.size() >= 2)
        painter.drawPolyline(curve.constData(), curve.size());
    // curve arrives in target coordinates, while the band and the control points are held in plot
    // units and still need mapping.
    const auto device = [&](const QPointF &p) { return plot.mapPlotToTargetPoint(p, pageRect); };
    const auto line = [&](const QPointF &a, const QPointF &b) {
        const QPointF da = device(a), db = device(b);
        if (DrawableGeometry::isDrawable(da) && DrawableGeometry::isDrawable(db))
            painter.drawLine(da, db);
    };
    if (state == BetweenAnchors) {
        if (!bandFrom.isNull() && !bandTo.isNull())
            line(bandFrom, bandTo);
    } else if (!bandTo.isNull() && !handleIn.isNull() && !handleOut.isNull()) {
        line(handleIn, handleOut);
        drawVertexMark(painter, device(bandTo));
    }
    painter.restore();
}

void BezierObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double,
                        const QRectF &pageRect, int selectionMode, bool onScreen, int, bool)
{
    const int n = completeAnchors();
    if (n == 0)
        return;
    // Cutting each list to n gives the mapped lists equal lengths, so selected can index all of
    // them below.
    const QVector<QPointF> a = PointListGeometry::toTarget(plot, anchors.mid(0, n), pageRect);
    const QVector<QPointF> in = PointListGeometry::toTarget(plot, incoming.mid(0, n), pageRect);
    const QVector<QPointF> out = PointListGeometry::toTarget(plot, outgoing.mid(0, n), pageRect);
    // A damaged record's points reach no device.
    if (!PointListGeometry::allDrawable(a) || !PointListGeometry::allDrawable(in)
        || !PointListGeometry::allDrawable(out))
        return;
    // The points are mapped first and sampled afterwards, while rect comes from samples in plot
    // units. The two agree when the mapping is linear.
    const QVector<QPointF> curve = sampleBezierCurve(in, a, out);
    if (state != Finished) {
        drawWhileDrawn(painter, plot, pageRect, curve);
        return;
    }
    const QRectF d = plot.mapPlotRectToFrame(rect, pageRect);
    if (curve.size() >= 2 && DrawableGeometry::isDrawable(d)) {
        // Filled as if closed; the outline stays open.
        paintBoxShape(painter, polylineBoxShape(curve, false), d, attributes, plot.paletteColor(attributes.foreColor),
                      plot.paletteColor(attributes.backColor), resolution, false);
    }
    if (!onScreen)
        return;
    if (selectionMode == 1) {
        drawSelectionMark(painter, plot, pageRect, selectionMode, onScreen);
        return;
    }
    if (selectionMode < 2)
        return;
    for (const QPointF &p : a)
        drawVertexMark(painter, p);
    // Mode 2 stops at the anchors; mode 3 adds the control points of the selected anchor alone.
    if (selectionMode == 3 && selected >= 0 && selected < n) {
        painter.save();
        painter.setPen(QPen(Qt::black));
        painter.drawLine(in.at(selected), out.at(selected));
        painter.restore();
        drawVertexMark(painter, in.at(selected));
        drawVertexMark(painter, out.at(selected));
    }
}

QRectF BezierObject::bounds(const PObjectHost &plot, int mode) const
{
    if (rect.isEmpty() || !DrawableGeometry::isFinite(rect))
        return QRectF();
    QRectF r = plot.mapPlotToPageRect(rect);
    if (mode == Wide) {
        // Starting from the rectangle's corners keeps the curve itself inside the result when the
        // control points span less than it does.
        QVector<QPointF> all{r.topLeft(), r.bottomRight()};
        const int n = completeAnchors();
        for (int i = 0; i < n; ++i)
            all << plot.mapPlotToPagePoint(incoming.at(i)) << plot.mapPlotToPagePoint(outgoing.at(i));
        r = PointListGeometry::boundingRectOfPoints(all);
    }
    return pageRectangleBounds(plot, r, attributes, mode);
}

int BezierObject::hitHandle(const PObjectHost &plot, const QPointF &p, int selectionMode) const
{
    // Clearing the old hit first means that a miss, or a mode below 2, leaves dragPoint nothing to
    // act on.
    hit = NoPart;
    selected = -1;
    if (selectionMode < 2)
        return RectPObject::hitHandle(plot, p, selectionMode);
    // Eight device pixels expressed in page points: 6 at 96 dots per inch, 4 at 144.
    const double side = 8 * 72.0 / plot.resolution();
    const auto under = [&](const QPointF &plotPoint) {
        return PointListGeometry::squareHolds(plot.mapPlotToPagePoint(plotPoint), side, p);
    };
    const int n = completeAnchors();
    for (int i = 0; i < n; ++i) {
        int part = NoPart;
        // The anchor is tested before its control points, so it wins where they lie on top of it.
        // Among overlapping anchors the lowest index wins.
        if (under(anchors.at(i)))
            part = AnchorPart;
        else if (selectionMode == 3 && under(incoming.at(i)))
            part = IncomingPart;
        else if (selectionMode == 3 && under(outgoing.at(i)))
            part = OutgoingPart;
        if (part != NoPart) {
            hit = part;
            selected = i;
            return i;
        }
    }
    return -1;
}

void BezierObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    if (relative) {
        PointListGeometry::shiftOnPage(plot, anchors, point);
        PointListGeometry::shiftOnPage(plot, incoming, point);
        PointListGeometry::shiftOnPage(plot, outgoing, point);
    }
    pointsChanged();
}

void BezierObject::setGeometry(PObjectHost &plot, const QRectF &pageRect)
{
    if (anchors.isEmpty())
        return;
    const QRectF to = plot.mapPageToPlotRect(pageRect);
    // All three lists are scaled from the same old rectangle, so rect must not change until the
    // last one is done.
    PointListGeometry::remap(anchors, rect, to);
    PointListGeometry::remap(incoming, rect, to);
    PointListGeometry::remap(outgoing, rect, to);
    pointsChanged();
}

QDataStream &BezierObject::write(QDataStream &out, int) const
{
    // read expects this same order. The drawing state, band and hit are not written.
    writeRecordHeader(out, RecordTags::BezierObject);
    ObjectStreamFields::writeRect(out, rect);
    ObjectStreamFields::writePoints(out, anchors);
    ObjectStreamFields::writePoints(out, incoming);
    ObjectStreamFields::writePoints(out, outgoing);
    writeKindAndAttributes(out);
    return out;
}

QDataStream &BezierObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::BezierObject);
    QRectF r = ObjectStreamFields::readRect(in);
    QVector<QPointF> a = ObjectStreamFields::readPoints(in, kMaxRecordPoints);
    QVector<QPointF> i = ObjectStreamFields::readPoints(in, kMaxRecordPoints);
    QVector<QPointF> o = ObjectStreamFields::readPoints(in, kMaxRecordPoints);
    qint16 k = 0;
    ObjectAttributes attrs;
    readKindAndAttributes(in, k, attrs);
    // Up to here only local variables have been filled, so a failed read leaves the curve
    // unchanged.
    guard.check();
    // Only anchors with both control points make segments; the rest would
    // send every index past the shorter lists.
    const int n = std::min({a.size(), i.size(), o.size()});
    // Lists of 5, 5 and 4 points give n = 4. The stored rectangle may then enclose a segment that
    // was dropped, so it is computed again below.
    const bool cut = a.size() != n || i.size() != n || o.size() != n;
    a.resize(n);
    i.resize(n);
    o.resize(n);
    rect = r;
    anchors = a;
    incoming = i;
    outgoing = o;
    if (cut)
        rect = curveBoundingRect();
    kind = k;
    attributes = attrs;
    // Whatever this object was doing before, it leaves here finished, with no hit that could point
    // into the old lists.
    state = Finished;
    hit = NoPart;
    selected = -1;
    bandFrom = bandTo = handleIn = handleOut = QPointF();
    return in;
}
