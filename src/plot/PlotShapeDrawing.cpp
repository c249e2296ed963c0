// Drawing new shapes with the mouse: the shape is made as an item of the
// root at the press, reshaped in place while the mouse moves and, when the
// gesture ends, taken out and added back through the edit recorder, so
// that drawing it is one undo step. Polygons and Bezier curves grow click
// by click; the data selection tool's polygon is drawn the same way and
// handed to the data selection instead of staying on the plot.

#include "plot/Plot.h"

#include "objects/ArcObject.h"
#include "objects/BezierObject.h"
#include "objects/BoxObject.h"
#include "objects/LineObject.h"
#include "objects/OvalObject.h"
#include "objects/PolygonObject.h"
#include "objects/RBoxObject.h"
#include "plot/PlotInteractionCodes.h"

#include <algorithm>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
// A click this close to a vertex (a square of this side in page points,
// centred on it) counts as a click on it.
constexpr double kVertexTolerance = 10;
// The constraint class of a new box, rounded box, oval or arc.
constexpr int kCornerDragClass = 2;
constexpr int kNewShapeHandle = 2;

namespace State = PlotMouseState;
namespace Code = PlotShapeCode;
using Keys = PlotDragGeometry::Keys;

Qt::KeyboardModifiers modifiersOf(const Keys &k)
{
    Qt::KeyboardModifiers m;
    if (k.shift)
        m |= Qt::ShiftModifier;
    if (k.control)
        m |= Qt::ControlModifier;
    if (k.meta)
        m |= Qt::MetaModifier;
    if (k.alt)
        m |= Qt::AltModifier;
    return m;
}

QPointF plotPointAt(const Plot &plot, const QPointF &widgetPoint)
{
    return plot.mapPageToPlotPoint(plot.mapWidgetToPagePoint(widgetPoint));
}

// Only its size counts: the shapes centre it on the vertex they test.
QRectF vertexSquare(const Plot &plot)
{
    return plot.mapPageToPlotRect(QRectF(0, 0, kVertexTolerance, kVertexTolerance));
}

// The holder of the shape in progress, when it is one of that kind.
PlotObject *shapeHolder(Plot &plot, int kind)
{
    PlotObject *holder = plot.items.holderOf(plot.newShapeItem);
    return holder && holder->object()->kind == kind ? holder : nullptr;
}

template <typename Shape>
Shape *shapeInProgress(Plot &plot, int kind)
{
    PlotObject *holder = shapeHolder(plot, kind);
    return holder ? static_cast<Shape *>(holder->object()) : nullptr;
}

int kindOfCode(int shapeCode)
{
    switch (shapeCode) {
    case Code::Line: return AbstractPObject::Line;
    case Code::Box: return AbstractPObject::Box;
    case Code::RoundedBox: return AbstractPObject::RBox;
    case Code::Oval: return AbstractPObject::Oval;
    case Code::Polygon: return AbstractPObject::Polygon;
    case Code::Arc: return AbstractPObject::Arc;
    case Code::Bezier: return AbstractPObject::Bezier;
    default: return -1;
    }
}

// The head of new lines: the default style's entry of the plot's table.
ArrowHeadSpec defaultArrowHead(const Plot &plot)
{
    const QVector<ArrowHeadSpec> &table = plot.settings.arrowHeads;
    if (table.isEmpty())
        return ArrowHeadSpec();
    return table.at(std::clamp(int(plot.arrowStyle), 0, int(table.size()) - 1));
}

// The quadrant of a new arc from the direction of the drag.
int arcQuadrantOfDrag(const QPointF &d)
{
    if (d.x() >= 0)
        return d.y() >= 0 ? ArcObject::UpperRight : ArcObject::LowerRight;
    return d.y() < 0 ? ArcObject::LowerLeft : ArcObject::UpperLeft;
}

// The shape in progress deleted, no longer the shape in progress.
void dropShape(Plot &plot)
{
    if (plot.items.isOrderSlotUsed(plot.newShapeItem))
        plot.items.deleteOrderListItem(plot.newShapeItem);
    plot.newShapeItem = -1;
}

// The shape in progress taken out of the order list and added back at the
// front of the root through the recorder, selected: one undo step.
void recordShape(Plot &plot)
{
    PlotObject *holder = plot.items.holderOf(plot.newShapeItem);
    if (!holder) {
        plot.newShapeItem = -1;
        return;
    }
    PlotObject copy = *holder;
    copy.flags = 0;
    dropShape(plot);
    plot.editRecorder().pushAddObject(copy, kRoot, -1, true, true);
    plot.markWindowModified(true);
}

// The closed list of a click polygon's vertices in internal units.
QPolygonF closedInternalPolygon(const Plot &plot, const QVector<QPointF> &vertices)
{
    QPolygonF polygon(vertices);
    if (!polygon.isEmpty() && polygon.first() != polygon.last())
        polygon.append(polygon.first());
    return plot.mapPlotToInternalPolygon(polygon);
}

// The order entry of a new shape, in the root before that member, with an
// object slot of its own (still empty) and the drag rectangle empty at the
// point; -1 when either list is full (a full object list is reported).
int takeShapeEntry(Plot &plot, const QPointF &point, int before)
{
    const int slot = plot.items.allocateObjectSlot();
    plot.dragRect = QRectF(point, QSizeF(0, 0));
    if (slot < 0) {
        plot.showObjectsFullWarning();
        return -1;
    }
    const int item = plot.items.insertOrderListItem(kRoot, before, slot, PListObject::ObjectItem, -1);
    if (item < 0)
        plot.items.objects[slot].clear();
    return item;
}

PlotObject &entryHolder(Plot &plot, int item)
{
    return plot.items.objects[plot.items.order.at(item).itemIndex];
}

// What a commit ends with whatever it kept: idle, no tracking, repainted.
void endMultiClickShape(Plot &plot)
{
    plot.mouseState = State::Idle;
    plot.setMouseTracking(false);
    plot.redrawPage();
}

// Ends the polygon or curve being drawn: kept and recorded as one undo
// step, or dropped when it has too few points. True when dropped (or when
// no such shape was being drawn).
template <typename Shape>
bool commitDrawnShape(Plot &plot, int kind)
{
    bool dropped = true;
    if (auto *shape = shapeInProgress<Shape>(plot, kind)) {
        plot.items.holderOf(plot.newShapeItem)->flags &= ~PlotObject::BeingDrawn;
        dropped = shape->finishDrawing();
        if (dropped)
            dropShape(plot);
        else
            recordShape(plot);
    }
    endMultiClickShape(plot);
    return dropped;
}

} // namespace

int Plot::beginNewShape(const QPointF &point, int shapeCode, int before)
{
    if (kindOfCode(shapeCode) < 0)
        return -1;
    const QPointF p = plotPointAt(*this, point);
    if (deselectAllItems(kRoot, true) > 0)
        emit selectionChanged();
    const int item = takeShapeEntry(*this, point, before);
    if (item < 0)
        return -1;
    const QRectF empty(p, QSizeF(0, 0));
    AbstractPObject *shape = nullptr;
    mouseState = State::DrawShape;
    switch (shapeCode) {
    case Code::Line:
        shape = new LineObject(defaultArrowHead(*this), QLineF(p, p), drawingAttributes);
        break;
    case Code::Box:
        shape = new BoxObject(empty, drawingAttributes);
        break;
    case Code::RoundedBox:
        shape = new RBoxObject(empty, drawingAttributes);
        break;
    case Code::Oval:
        shape = new OvalObject(empty, drawingAttributes);
        break;
    case Code::Arc:
        shape = new ArcObject(empty, ArcObject::UpperRight, drawingAttributes);
        break;
    case Code::Polygon:
        shape = new PolygonObject(p, drawingAttributes);
        mouseState = State::PolygonInProgress;
        setMouseTracking(true);
        break;
    default:
        shape = new BezierObject(p, drawingAttributes);
        mouseState = State::BezierInProgress;
        setMouseTracking(true);
        break;
    }
    if (shapeCode != Code::Line && mouseState == State::DrawShape)
        currentHandle = kNewShapeHandle;
    PlotObject &holder = entryHolder(*this, item);
    holder.setObject(shape);
    holder.flags |= PlotObject::BeingDrawn;
    newShapeItem = item;
    redrawPage();
    return item;
}

void Plot::stepNewShape(const QPointF &point, int shapeCode, const Keys &keys, bool isRelease)
{
    if (shapeCode == Code::Polygon) {
        auto *polygon = shapeInProgress<PolygonObject>(*this, AbstractPObject::Polygon);
        if (!polygon)
            return;
        const bool closed = polygon->addClickPoint(plotPointAt(*this, point), keys.shift, vertexSquare(*this));
        if (!closed) {
            redrawPage();
            return;
        }
        items.holderOf(newShapeItem)->flags &= ~PlotObject::BeingDrawn;
        if (polygon->finishDrawing()) {
            dropShape(*this);
        } else {
            mouseState = State::PolygonClosed;
            recordShape(*this);
        }
        endMultiClickShape(*this);
        if (!m_switchingTool)
            emit changeCurrentTool(PlotTool::Select);
        return;
    }
    if (shapeCode == Code::Bezier) {
        if (auto *curve = shapeInProgress<BezierObject>(*this, AbstractPObject::Bezier)) {
            curve->addPoint(plotPointAt(*this, point), keys.shift, isRelease, vertexSquare(*this));
            redrawPage();
        }
        return;
    }
    AbstractPObject *shape = nullptr;
    if (PlotObject *holder = shapeHolder(*this, kindOfCode(shapeCode)))
        shape = holder->object();
    if (!shape)
        return;
    if (shapeCode == Code::Line) {
        // The end moves in widget points, on the 45-degree lines with Shift.
        static_cast<LineObject *>(shape)->moveEndPoint(items, point, LineObject::EndHandle, keys.shift);
    } else {
        // The corner drag of the resize: square with Shift, about the press
        // point with Alt.
        setDragFlags(kCornerDragClass, modifiersOf(keys), point - pressPoint);
        const QRectF plotRect = mapPageToPlotRect(mapWidgetToPageRect(dragRectForPoint(point)));
        static_cast<RectPObject *>(shape)->rect = plotRect;
        if (shapeCode == Code::Arc)
            static_cast<ArcObject *>(shape)->quadrant = arcQuadrantOfDrag(point - pressPoint);
    }
    redrawPage();
}

void Plot::finishShape(const QPointF &point, int shapeCode, const Keys &keys)
{
    PlotObject *holder = shapeHolder(*this, kindOfCode(shapeCode));
    if (!holder)
        return;
    mouseState = State::Idle;
    holder->flags &= ~PlotObject::BeingDrawn;
    stepNewShape(point, shapeCode, keys, true);
    recordShape(*this);
    if (!m_switchingTool)
        emit changeCurrentTool(PlotTool::Select);
}

void Plot::trackPolygonOrBezier(const QPointF &point, int shapeCode, const Keys &keys)
{
    const QPointF p = plotPointAt(*this, point);
    if (shapeCode == Code::Polygon) {
        if (auto *polygon = shapeInProgress<PolygonObject>(*this, AbstractPObject::Polygon))
            polygon->setFloatingPoint(p, keys.shift);
        else
            return;
    } else if (auto *curve = shapeInProgress<BezierObject>(*this, AbstractPObject::Bezier)) {
        // With the button held since the press the new point's handles
        // follow; between points the free end does.
        if (curve->drawingState() == BezierObject::AnchorPlaced)
            curve->setHandleFromMouse(p, keys.shift, -1);
        else
            curve->setFloatingPoint(p, keys.shift);
    } else {
        return;
    }
    redrawPage();
}

bool Plot::removeLastPolygonVertex(int item)
{
    AbstractPObject *o = items.objectOf(item);
    if (!o || o->kind != AbstractPObject::Polygon)
        return true;
    auto *polygon = static_cast<PolygonObject *>(o);
    const bool none = polygon->removeLastPoint(-1);
    if (!none)
        polygon->setFloatingPoint(polygon->points.last(), false);
    redrawPage();
    return none;
}

bool Plot::removeLastBezierPoint(int item)
{
    AbstractPObject *o = items.objectOf(item);
    if (!o || o->kind != AbstractPObject::Bezier)
        return true;
    auto *curve = static_cast<BezierObject *>(o);
    const bool none = curve->removePoint(-1);
    if (!none)
        curve->setFloatingPoint(curve->anchors.last(), false);
    redrawPage();
    return none;
}

bool Plot::commitPolygonInProgress()
{
    const bool dropped = commitDrawnShape<PolygonObject>(*this, AbstractPObject::Polygon);
    if (!m_switchingTool)
        emit changeCurrentTool(PlotTool::Select);
    return dropped;
}

bool Plot::commitBezierInProgress()
{
    const bool dropped = commitDrawnShape<BezierObject>(*this, AbstractPObject::Bezier);
    if (!m_switchingTool)
        emit changeCurrentTool(PlotTool::Select);
    return dropped;
}

bool Plot::commitClickPolygonInProgress(const Keys &keys)
{
    bool dropped = true;
    QVector<QPointF> vertices;
    if (auto *polygon = shapeInProgress<PolygonObject>(*this, AbstractPObject::Polygon)) {
        dropped = polygon->finishDrawing();
        if (!dropped)
            vertices = polygon->points;
        dropShape(*this);
    }
    endMultiClickShape(*this);
    if (!m_switchingTool)
        emit changeCurrentTool(PlotTool::Select);
    if (!vertices.isEmpty())
        applyDataSelectionPolygon(closedInternalPolygon(*this, vertices), keys);
    return dropped;
}

void Plot::cancelShapeInProgress()
{
    dropShape(*this);
    setMouseTracking(false);
    mouseState = State::Idle;
    redrawPage();
}

int Plot::startClickPolygon(const QPointF &point, int before)
{
    const QPointF p = plotPointAt(*this, point);
    if (deselectAllItems(kRoot, true) > 0)
        emit selectionChanged();
    const int item = takeShapeEntry(*this, point, before);
    if (item < 0)
        return -1;
    entryHolder(*this, item).setObject(new PolygonObject(p, drawingAttributes));
    newShapeItem = item;
    mouseState = State::PointPolygonInProgress;
    setMouseTracking(true);
    redrawPage();
    return item;
}

void Plot::stepClickPolygon(const QPointF &point, const Keys &keys)
{
    auto *polygon = shapeInProgress<PolygonObject>(*this, AbstractPObject::Polygon);
    if (!polygon)
        return;
    QVector<QPointF> vertices;
    if (polygon->addClickPoint(plotPointAt(*this, point), keys.shift, vertexSquare(*this))) {
        if (polygon->finishDrawing()) {
            dropShape(*this);
            mouseState = State::Idle;
            setMouseTracking(false);
        } else {
            vertices = polygon->points;
            dropShape(*this);
            mouseState = State::DataPolygonVertex;
        }
    }
    if (mouseState == State::DataPolygonVertex) {
        mouseState = State::Idle;
        setMouseTracking(false);
        if (!vertices.isEmpty())
            applyDataSelectionPolygon(closedInternalPolygon(*this, vertices), keys);
    }
    redrawPage();
}

void Plot::moveClickPolygonVertex(const QPointF &point, const Keys &keys)
{
    if (auto *polygon = shapeInProgress<PolygonObject>(*this, AbstractPObject::Polygon)) {
        polygon->setFloatingPoint(plotPointAt(*this, point), keys.shift);
        redrawPage();
    }
}

void Plot::commitShape(const Keys &keys)
{
    switch (mouseState) {
    case State::PolygonInProgress:
        commitPolygonInProgress();
        break;
    case State::BezierInProgress:
        commitBezierInProgress();
        break;
    case State::PointPolygonInProgress:
        commitClickPolygonInProgress(keys);
        break;
    default:
        break;
    }
}

void Plot::removeLastShapePoint(const Keys &keys)
{
    switch (mouseState) {
    case State::PolygonInProgress:
    case State::PointPolygonInProgress:
        if (removeLastPolygonVertex(newShapeItem))
            commitShape(keys);
        break;
    case State::BezierInProgress:
        if (removeLastBezierPoint(newShapeItem))
            commitShape(keys);
        break;
    default:
        break;
    }
}

void Plot::dragEditPoint(const QPointF &point, const Keys &keys)
{
    PlotObject *holder = items.holderOf(currentItem);
    if (!holder)
        return;
    const PlotObject old = *holder;
    AbstractPObject *o = holder->object();
    if (mouseState == State::EditPolygonPoint && o->kind == AbstractPObject::Polygon)
        static_cast<PolygonObject *>(o)->moveVertex(items, pressPoint, point, currentHandle, keys.shift);
    else if (mouseState == State::EditBezierPoint && o->kind == AbstractPObject::Bezier)
        static_cast<BezierObject *>(o)->dragPoint(items, pressPoint, point, currentHandle, keys.shift);
    else
        return;
    pressPoint = point;
    // The steps of one drag merge into one edit inside its drag step.
    editRecorder().pushEditObject(currentItem, old, *holder);
    redrawPage();
}
