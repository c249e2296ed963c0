// The mouse and key handling of a plot: which interaction a press starts
// from the tool, the mouse state and the modifier keys, how moves follow it
// and how a release ends it. Hit tests and click selection are in
// PlotHitTests.cpp, the drag geometry and the live steps in
// PlotMouseSteps.cpp.

#include "plot/Plot.h"

#include "objects/GroupObject.h"
#include "objects/LineObject.h"
#include "objects/PlotDataObject.h"
#include "plot/PlotDragGeometry.h"
#include "plot/PlotInteractionCodes.h"
#include "plot/PlotTypes.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollArea>

#include <cmath>

namespace {

// Runs the plot's interactions as a state machine kept in mouseState. With the Select and Text
// tools a press mostly leaves the state Idle, the first move with the button down picks the kind
// of drag, later moves advance it, and the release applies or closes it. Polygon, bezier and point
// polygon states stay open across releases until the shape is committed or cancelled. The handlers
// share pressPoint, currentItem, currentHandle, dragRect, dragFlags and the rubber band, so each
// relies on the one before it. Live drags edit items on every move inside one undo macro, while
// outline drags move only a band until the release.
constexpr int kRoot = PlotItemList::kRoot;
// MiscStrings texts of the undo step of a live drag.
constexpr int kMoveText = 510;
constexpr int kMoveLineText = 525;
constexpr int kResizeText = 552;
constexpr int kMovePieSliceText = 554;
constexpr int kEditPolygonText = 541;
constexpr int kEditBezierText = 543;
// The pixel square about the press point inside which a polygon click
// adds no point.
constexpr double kPolygonClickSlop = 2.5;
// A zoom band must be wider and higher than this many pixels.
constexpr int kZoomBandMinimum = 4;
// The shadow strips along the page, the frame handles of a plot window.
constexpr double kPageShadow = 6;
// The margin the scroll area keeps visible around the mouse.
constexpr int kScrollMargin = 5;

using Geometry = PlotDragGeometry;
namespace State = PlotMouseState;
namespace Tool = PlotTool;

// Turns the Qt modifier mask into the plain flags the drag geometry takes. On macOS Qt by default
// reports the Command key as ControlModifier and the Control key as MetaModifier, so control and
// meta follow that swap.
Geometry::Keys keysOf(Qt::KeyboardModifiers m)
{
    Geometry::Keys k;
    k.shift = m & Qt::ShiftModifier;
    k.control = m & Qt::ControlModifier;
    k.meta = m & Qt::MetaModifier;
    k.alt = m & Qt::AltModifier;
    return k;
}

bool isUsed(const Plot &plot, int item)
{
    return plot.items.isOrderSlotUsed(item);
}

// The slot test comes first and short-circuits, so flags are read only from an order entry that is
// in use.
bool isSelected(const Plot &plot, int item)
{
    return isUsed(plot, item) && (plot.items.order.at(item).flags & PListObject::Selected);
}

// Resolves an order list index to its object in two steps, order entry and then object slot.
// Labels give nullptr because their itemIndex counts in the label list, so using it on the object
// list would fetch an unrelated object. Callers must handle nullptr.
AbstractPObject *objectAt(const Plot &plot, int item)
{
    if (!isUsed(plot, item))
        return nullptr;
    const PListObject &e = plot.items.order.at(item);
    if (e.isLabel() || !plot.items.isObjectSlotUsed(e.itemIndex))
        return nullptr;
    return plot.items.objects.at(e.itemIndex).object();
}

// The kind test is what permits the static_cast; a label, an unused slot or another kind of object
// gives nullptr.
PlotDataObject *plotDataAt(const Plot &plot, int item)
{
    AbstractPObject *o = objectAt(plot, item);
    return o && o->kind == AbstractPObject::PlotData ? static_cast<PlotDataObject *>(o) : nullptr;
}

// Pie and polar plots are kept out of the axis drag in mouseMoveEvent.
bool isSegmentPlot(const Plot &plot)
{
    return plot.settings.plotType == PlotType::Pie || plot.settings.plotType == PlotType::Polar;
}

// Creates the band on first use as a child of the plot, so its geometry is in the plot's widget
// coordinates. Page rectangles must be mapped to the widget before they come here.
void showBand(Plot &plot, const QRect &r)
{
    if (!plot.rubberBand)
        plot.rubberBand = new QRubberBand(QRubberBand::Rectangle, &plot);
    plot.rubberBand->setGeometry(r);
    plot.rubberBand->show();
}

void removeBand(Plot &plot)
{
    // Deleting the widget clears the guarded pointer, so the next showBand makes a new band and
    // the rubberBand tests in the handlers turn false. With no band this deletes a null pointer,
    // which does nothing.
    delete plot.rubberBand.data();
}

// Opens the undo macro that gathers all the edits of one live drag into a single undo step. The
// flag keeps a second call from nesting another macro, which one endDragStep could not close.
void beginDragStep(Plot &plot, int textId)
{
    if (plot.dragStepOpen)
        return;
    plot.dragStepOpen = true;
    plot.editRecorder().beginUndoMacro(textId);
}

// Does nothing when no macro is open, so the release and the focus loss can both call it without
// knowing which kind of drag was running.
void endDragStep(Plot &plot)
{
    if (!plot.dragStepOpen)
        return;
    plot.dragStepOpen = false;
    plot.editRecorder().endUndoMacro();
}

// The undo text of the live drag a state is, -1 for the others.
int dragStepText(int state)
{
    // A state that is not listed gets no macro, so a new state that records an edit on every move
    // needs a case here, or each move stays an undo step of its own.
    switch (state) {
    case State::LineEnd: return kMoveLineText;
    case State::MoveLine:
    case State::MoveItem:
    case State::MoveLayoutItem: return kMoveText;
    case State::ResizeItem:
    case State::ResizeLayoutItem: return kResizeText;
    case State::MovePieSlice: return kMovePieSliceText;
    case State::EditPolygonPoint: return kEditPolygonText;
    case State::EditBezierPoint: return kEditBezierText;
    default: return -1;
    }
}

QRect bandRect(const QRectF &r)
{
    // Dragging up or left gives negative sizes, which normalized() turns round, and
    // toAlignedRect() then grows the result to whole pixels. A press at (50.5, 40) with the mouse
    // at (10.25, 20.5) gives x 10, y 20, width 41 and height 20.
    return r.normalized().toAlignedRect();
}

// The frame handle under a widget point: the corner square, the bottom or
// the right shadow strip of the page; -1 for none.
int pageHandleAt(const Plot &plot, const QPointF &w)
{
    // The strips lie outside the page, 6 pixels deep, and the corner is tested first. With the
    // page's right edge at 400 and its bottom at 300, (403, 303) gives 2, (200, 304) gives 6,
    // (403, 100) gives 5 and (407, 100) gives -1. A point exactly on the right or bottom edge
    // already counts as on the strip.
    const QRectF p = plot.pageRectInWidget();
    const double d = kPageShadow;
    const bool right = w.x() >= p.right() && w.x() <= p.right() + d;
    const bool below = w.y() >= p.bottom() && w.y() <= p.bottom() + d;
    if (right && below)
        return 2;
    if (below && w.x() >= p.left() && w.x() < p.right())
        return 6;
    if (right && w.y() >= p.top() && w.y() < p.bottom())
        return 5;
    return -1;
}

// The scroll area that shows the plot keeps the mouse in view.
void keepMouseVisible(Plot &plot, const QPoint &pos)
{
    // The walk up is needed because a QScrollArea holds its widget inside a viewport, so the
    // direct parent is not the area itself. It stops at the nearest scroll area, even if that one
    // shows some other widget.
    for (QWidget *w = plot.parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            if (area->widget() == &plot)
                area->ensureVisible(pos.x(), pos.y(), kScrollMargin, kScrollMargin);
            return;
        }
    }
}

} // namespace

void Plot::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Compares the whole button set, so a second button pressed while the left one is held starts
    // nothing.
    if (event->buttons() != Qt::LeftButton)
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const Geometry::Keys k = keysOf(mods);
    currentItem = -1;
    currentHandle = -1;
    // The switch below reads currentTool after this signal, so a directly connected receiver that
    // changes the tool decides how this same press is handled.
    if (mouseState == State::Idle && k.control && currentTool == Tool::Select)
        emit changeCurrentTool(previousTool);
    buttonDown = true;
    // Kept in widget coordinates, because drag offsets and bands are measured in pixels; hit tests
    // use the page point p instead.
    pressPoint = event->localPos();
    dragFlags = 0;
    arcQuadrant = -1;
    const QPointF p = mapWidgetToPagePoint(pressPoint);
    int handle = -1;

    // Shift keeps the present selection so that the band can add to it. The band starts with size
    // 0 by 0, which the release uses to tell a plain click from a drag.
    auto startBandSelect = [&]() {
        if (!k.shift && deselectAllItems(kRoot, true) > 0)
            emit selectionChanged();
        if (mouseState == State::Idle) {
            mouseState = State::BandSelect;
            showBand(*this, QRect(pressPoint.toPoint(), QSize(0, 0)));
        }
    };
    auto deselectAll = [&]() {
        if (deselectAllItems(kRoot, true) > 0)
            emit selectionChanged();
    };

    switch (currentTool) {
    case Tool::Select: {
        const int hit = hitTest(kRoot, p, handle, false, -1);
        if (hit >= 0) {
            // The state is not set to a drag here: a click without a move must only select, so
            // mouseMoveEvent chooses the drag later from the item and the handle stored now.
            clickSelect(hit, handle, mods);
            currentHandle = handle;
            break;
        }
        // The frame handles count only where no item was hit, and a layout plot has none. Unlike
        // an item drag, a page resize enters its state at once, with its band and size bar already
        // showing.
        const int frameHandle = isLayoutPlot() ? -1 : pageHandleAt(*this, pressPoint);
        if (frameHandle >= 0) {
            currentHandle = frameHandle;
            mouseState = State::PageHandle;
            dragRect = pageRectInWidget();
            showBand(*this, bandRect(dragRect));
            showSizeBar(settings.dimensions.pageRect);
            break;
        }
        startBandSelect();
        break;
    }
    case Tool::Text: {
        const int hit = hitTest(kRoot, p, handle, true, 0);
        if (hit >= 0) {
            if (deselectItemsOfOtherKinds(kRoot, 0, true) > 0)
                emit selectionChanged();
            clickSelect(hit, handle, mods);
            currentHandle = handle;
        } else {
            // Leaves currentItem at -1 with nothing selected. Moves then start no drag, the state
            // stays Idle, and the release places a new label at the press point.
            deselectAll();
            currentItem = -1;
        }
        break;
    }
    case Tool::Table:
        // The table itself is placed on release, which checks that currentItem is still -1.
        deselectAll();
        currentItem = -1;
        break;
    case Tool::Line:
    case Tool::Box:
    case Tool::RoundedBox:
    case Tool::Oval:
    case Tool::Arc:
        if (mouseState == State::Idle)
            beginNewShape(pressPoint, PlotShapeCode::ofTool(currentTool), -1);
        break;
    case Tool::Polygon:
    case Tool::Bezier:
        // The first press opens the shape, and each later press while it is in progress adds a
        // step to it. For a shape in progress the release handler may add another step.
        if (mouseState == State::Idle)
            beginNewShape(pressPoint, PlotShapeCode::ofTool(currentTool), -1);
        else if (mouseState == State::PolygonInProgress || mouseState == State::BezierInProgress)
            stepNewShape(pressPoint, PlotShapeCode::ofTool(currentTool), k, false);
        break;
    case Tool::Eraser: {
        deselectAll();
        const int hit = hitTest(kRoot, p, handle, true, -1);
        if (hit < 0)
            break;
        // The parent is looked up before the deletion, since afterwards hit need not name the same
        // entry. A value label goes through eraseLabel, anything else through a recorded deletion,
        // and a parent group is recalculated once its member is gone.
        const int parent = items.parentGroupOf(hit);
        const PListObject &e = items.order.at(hit);
        if (e.isLabel() && items.labelKind(e.itemIndex) == PlotLabel::ValueLabel)
            eraseLabel(hit);
        else
            editRecorder().pushDeleteOrderListItem(parent, hit, false);
        if (items.isGroupItem(parent))
            items.recalcGroupList(parent);
        markWindowModified(true);
        break;
    }
    case Tool::Identify:
        // The two flags tell identifyToolMouse the phase: true, false for the press, false, false
        // for a move and false, true for the release.
        identifyToolMouse(p, k, true, false);
        if (identifyReadout)
            identifyReadout->receiveSetVisible(true);
        mouseState = State::Identify;
        break;
    case Tool::DataSelection:
        if (mouseState == State::Idle)
            startClickPolygon(pressPoint, -1);
        break;
    case Tool::Zoom:
        if (mouseState != State::Idle || !zoomToolApplies())
            break;
        if (k.alt) {
            // With Alt the zoom happens on the press. The separate state keeps the release from
            // treating it as a band and only lets it return to Idle.
            mouseState = State::ZoomAtPoint;
            zoomAtPoint(p, k);
        } else {
            mouseState = State::ZoomBand;
            showBand(*this, QRect(pressPoint.toPoint(), QSize(0, 0)));
        }
        break;
    default:
        break;
    }
}

void Plot::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (event->buttons() & Qt::RightButton)
        return;
    keepMouseVisible(*this, event->pos());
    const QPointF at = event->localPos();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const Geometry::Keys k = keysOf(mods);
    const QPointF offset = at - pressPoint;

    // Reached on the first move after a press that left the state Idle. This block only chooses
    // the drag and returns; the switch further down advances it from the next move on.
    if ((currentTool == Tool::Select || currentTool == Tool::Text) && buttonDown && mouseState == State::Idle) {
        const bool text = currentTool == Tool::Text;
        if (currentHandle < 0) {
            QRectF bounds;
            // With nothing selected or empty bounds the state stays Idle, so the next move tries
            // again.
            const int n = countSelectedItems(kRoot, 2);
            selectedItemsBounds(kRoot, bounds, 3);
            if (n == 0 || bounds.isEmpty())
                return;
            const QRectF widgetBounds = mapPageToWidgetRect(bounds);
            setDragFlags(0, mods, offset);
            const int kind = items.itemKind(currentItem);
            auto outline = [&]() {
                mouseState = State::MoveOutline;
                dragRect = widgetBounds;
                showBand(*this, bandRect(dragRect));
            };
            if (dragFlags & Geometry::Duplicate) {
                // Duplicate is tested before the item kinds, so a duplicating drag moves an
                // outline whatever is selected.
                outline();
            } else if (text) {
                // Only a single current label is moved live; several selected items move as one
                // outline.
                if (n > 1 || currentItem < 0)
                    outline();
                else
                    mouseState = State::MoveItem;
            } else if (n == 1 && kind == AbstractPObject::Line) {
                mouseState = State::MoveLine;
            } else if (PlotDataObject *data = plotDataAt(*this, currentItem);
                       data && !isSegmentPlot(*this) && hasSelectedPlotPart(currentItem)) {
                // A vertical axis may only move sideways and a horizontal one only up and down.
                // This test comes before the whole-plot case, so a selected axis moves instead of
                // its plot. The variable data stays in scope in the branches that follow. A polar
                // plot with a selected part matches neither this nor the pie case and, when it is
                // the only item selected, moves as a whole.
                mouseState = State::MovePlotPart;
                dragFlags = data->isSelectedAxisVertical(items) ? Geometry::HorizontalOnly | Geometry::Constrained
                                                                : Geometry::VerticalOnly | Geometry::Constrained;
                dragRect = data->selectedAxisBandRect(items, true);
                showBand(*this, bandRect(dragRect));
            } else if (data && settings.plotType == PlotType::Pie && hasSelectedPlotPart(currentItem)) {
                mouseState = State::MovePieSlice;
            } else if (n == 1 && data) {
                mouseState = State::MovePlotOutline;
                dragRect = widgetBounds;
                showBand(*this, bandRect(dragRect));
                showSizeBar(bounds);
            } else if (n == 1 && kind == AbstractPObject::Layout) {
                mouseState = State::MoveLayoutItem;
                showSizeBar(bounds);
            } else if (n == 1 && currentItem >= 0) {
                mouseState = State::MoveItem;
            } else {
                outline();
            }
        } else if (isSelected(*this, currentItem)) {
            const int kind = items.itemKind(currentItem);
            const PListObject &e = items.order.at(currentItem);
            if (text) {
                mouseState = State::ResizeItem;
                // The text tool keeps the proportions whatever the modifiers, and Alt adds
                // Symmetric. Later moves leave these flags alone, and the release works them out
                // again, so a change of Alt during the drag counts only at the end.
                dragFlags = Geometry::KeepRatio | Geometry::Constrained | (k.alt ? Geometry::Symmetric : 0);
                dragRect = itemBounds(currentItem, 5, true);
                showBand(*this, bandRect(dragRect));
            } else if (kind == AbstractPObject::Line) {
                mouseState = State::LineEnd;
            } else if (kind == AbstractPObject::Polygon && (e.flags & PListObject::PartSelected)) {
                mouseState = State::EditPolygonPoint;
            } else if (kind == AbstractPObject::Bezier && (e.flags & PListObject::PointEditing)) {
                mouseState = State::EditBezierPoint;
            } else if (kind == AbstractPObject::PlotData) {
                mouseState = State::ResizePlot;
                // The plot keeps its size during this drag: moves change only the band and the
                // size bar, and the release sets the new bounds.
                setDragFlags(dragConstraintClass(currentItem), mods, offset);
                dragRect = itemBounds(currentItem, 4, true);
                showBand(*this, bandRect(dragRect));
                showSizeBar(itemBounds(currentItem, 4, false));
            } else if (kind == AbstractPObject::Layout) {
                mouseState = State::ResizeLayoutItem;
                setDragFlags(4, mods, offset);
                dragRect = itemBounds(currentItem, 5, true);
                showSizeBar(itemBounds(currentItem, 5, false));
            } else {
                // A polygon without a selected part and a bezier not in point editing also end up
                // here, so their handles resize the whole item. Only kind 0 and groups get a band.
                mouseState = State::ResizeItem;
                setDragFlags(dragConstraintClass(currentItem), mods, offset);
                dragRect = itemBounds(currentItem, 5, true);
                if (kind == 0 || kind == AbstractPObject::Group)
                    showBand(*this, bandRect(dragRect));
            }
        }
        // The macro must open before the first edit of the drag is recorded. States that give -1
        // open none.
        if (dragStepText(mouseState) >= 0)
            beginDragStep(*this, dragStepText(mouseState));
        // A resize already takes effect on this first move, while the other drags wait for the
        // next one.
        if (mouseState == State::ResizeItem)
            resizeCurrentItem(at, false);
        return;
    }

    switch (currentTool) {
    case Tool::Select:
    case Tool::Text:
        if (!buttonDown)
            return;
        switch (mouseState) {
        case State::MoveOutline:
        case State::MovePlotPart:
            moveOutline(at, false);
            break;
        case State::BandSelect:
            if (rubberBand)
                rubberBand->setGeometry(bandRect(QRectF(pressPoint, at)));
            break;
        case State::LineEnd:
            if (AbstractPObject *o = objectAt(*this, currentItem); o && o->kind == AbstractPObject::Line) {
                auto *line = static_cast<LineObject *>(o);
                // The old position is read before the end point moves, so the recorded edit holds
                // both. One edit is pushed per move, and the open macro joins them into one undo
                // step.
                const QLineF before = line->line;
                line->moveEndPoint(items, at, currentHandle, k.shift);
                editRecorder().pushSetLinePosition(currentItem, before, line->line);
                redrawPage();
            }
            break;
        case State::MoveLine:
        case State::MoveItem:
            dragCurrentItem(at, false);
            break;
        case State::MovePlotOutline:
            moveOutline(at, false);
            if (rubberBand)
                showSizeBar(mapWidgetToPageRect(rubberBand->geometry()));
            break;
        case State::ResizeItem:
            // Flags are worked out again on each move, so a modifier pressed or let go in mid-drag
            // takes effect at once. The text tool keeps the flags it set at the start.
            if (currentTool == Tool::Select)
                setDragFlags(dragConstraintClass(currentItem), mods, offset);
            resizeCurrentItem(at, false);
            break;
        case State::EditPolygonPoint:
        case State::EditBezierPoint:
            dragEditPoint(at, k);
            break;
        case State::MovePieSlice:
            dragFlags = Geometry::Duplicate | Geometry::Constrained;
            dragPieSlice(at, false);
            break;
        case State::PageHandle:
            // Reads Shift again on every move; the handle number stored by the press says which
            // edges follow the mouse.
            dragFlags = Geometry::pageHandleFlags(currentHandle, k.shift);
            dragPageHandle(at, false);
            break;
        case State::ResizePlot: {
            setDragFlags(dragConstraintClass(currentItem), mods, offset);
            const QRectF r = dragRectForPoint(at);
            if (rubberBand)
                rubberBand->setGeometry(bandRect(r));
            showSizeBar(mapWidgetToPageRect(r));
            break;
        }
        case State::MoveLayoutItem:
            dragLayoutItem(at, false);
            break;
        case State::ResizeLayoutItem:
            setDragFlags(4, mods, offset);
            resizeLayoutItem(at, false);
            break;
        default:
            break;
        }
        break;
    case Tool::Line:
    case Tool::Box:
    case Tool::RoundedBox:
    case Tool::Oval:
    case Tool::Arc:
        if (mouseState == State::DrawShape)
            stepNewShape(at, PlotShapeCode::ofTool(currentTool), k, false);
        break;
    case Tool::Polygon:
    case Tool::Bezier:
        // Does not ask for buttonDown, so the unfinished segment also follows moves that arrive
        // between clicks.
        if (mouseState == State::PolygonInProgress || mouseState == State::BezierInProgress)
            trackPolygonOrBezier(at, PlotShapeCode::ofTool(currentTool), k);
        break;
    case Tool::DataSelection:
        if (mouseState == State::PointPolygonInProgress)
            moveClickPolygonVertex(at, k);
        break;
    case Tool::Identify:
        if (mouseState == State::Identify)
            identifyToolMouse(mapWidgetToPagePoint(at), k, false, false);
        break;
    case Tool::Zoom:
        if (mouseState == State::ZoomBand && rubberBand)
            rubberBand->setGeometry(bandRect(QRectF(pressPoint, at)));
        break;
    default:
        break;
    }
}

void Plot::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A double click comes as its own event and does not set buttonDown, so the release after it
    // stops here. Without this, double-clicking with the text tool could place a label.
    if (!buttonDown)
        return;
    buttonDown = false;
    const QPointF at = event->localPos();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const Geometry::Keys k = keysOf(mods);
    const QPointF offset = at - pressPoint;
    // Converts a distance rather than a position: subtracting the mapped origin removes the shift
    // between widget and page. If the mapping were 2x - 30, an offset of 10 would give (20 - 30) -
    // (-30) = 20.
    auto pageOffsetOf = [this](const QPointF &widgetOffset) {
        return mapWidgetToPagePoint(widgetOffset) - mapWidgetToPagePoint(QPointF(0, 0));
    };

    switch (currentTool) {
    case Tool::Select:
    case Tool::Text:
        switch (mouseState) {
        case State::BandSelect: {
            const QRectF band = rubberBand ? QRectF(rubberBand->geometry()) : QRectF();
            removeBand(*this);
            mouseState = State::Idle;
            // isNull() holds only when width and height are both 0, so a click without a move
            // selects nothing, while a band 40 wide and 0 high still counts. Shift passes mode 2
            // instead of 1.
            if (!band.isNull()) {
                const QRectF r = mapWidgetToPageRect(QRectF(pressPoint, at).normalized());
                if (selectItemsInRect(kRoot, r, false, k.shift ? 2 : 1, -1) > 0)
                    emit selectionChanged();
            }
            break;
        }
        case State::MoveOutline:
        case State::MovePlotOutline:
            if (mouseState == State::MovePlotOutline)
                hideSizeBar();
            removeBand(*this);
            mouseState = State::Idle;
            moveOutline(at, true);
            break;
        case State::LineEnd:
        case State::MoveLine:
        case State::MoveItem:
            // A line end already stands where the last move put it, so only the whole-item drags
            // need a final step.
            if (mouseState != State::LineEnd)
                dragCurrentItem(at, true);
            mouseState = State::Idle;
            markWindowModified(true);
            break;
        case State::MovePieSlice:
            dragPieSlice(at, true);
            mouseState = State::Idle;
            markWindowModified(true);
            break;
        case State::EditPolygonPoint:
        case State::EditBezierPoint:
            dragEditPoint(at, k);
            mouseState = State::Idle;
            markWindowModified(true);
            break;
        case State::ResizeItem:
            removeBand(*this);
            if (currentTool == Tool::Select)
                setDragFlags(dragConstraintClass(currentItem), mods, offset);
            else
                dragFlags = Geometry::KeepRatio | Geometry::Constrained | (k.alt ? Geometry::Symmetric : 0);
            resizeCurrentItem(at, true);
            mouseState = State::Idle;
            markWindowModified(true);
            break;
        case State::MovePlotPart: {
            removeBand(*this);
            mouseState = State::Idle;
            // The offset is first locked to the direction the axis may move in, using the
            // dragFlags chosen when the drag began. They are cleared at the end of this handler,
            // so this has to run before that.
            const QPointF page = pageOffsetOf(Geometry::lockedOffset(offset, dragFlags));
            if (PlotDataObject *data = plotDataAt(*this, currentItem); data && !page.isNull())
                data->dragSelectedAxis(items, page);
            markWindowModified(true);
            break;
        }
        case State::PageHandle: {
            dragFlags = Geometry::pageHandleFlags(currentHandle, k.shift);
            const QRectF r = dragPageHandle(at, true);
            bool applied = false;
            if (!r.isEmpty()) {
                // Both corners are mapped so that the size is in page units; only width and height
                // go on, since the new page starts at 0, 0. An empty rectangle leaves the page as
                // it was.
                const QRectF page(mapWidgetToPagePoint(r.topLeft()), mapWidgetToPagePoint(r.bottomRight()));
                applyPlotSize(QRectF(0, 0, page.width(), page.height()), settings.dimensions.pageRect);
                markWindowModified(true);
                applied = true;
            }
            removeBand(*this);
            hideSizeBar();
            mouseState = State::Idle;
            // Sent last, when the band and size bar are gone and the state is Idle, so that the
            // rebuild does not run in the middle of a drag.
            if (applied)
                emit rebuildThePlot(0, PlotRebuildFlags(), 0);
            break;
        }
        case State::ResizePlot: {
            setDragFlags(dragConstraintClass(currentItem), mods, offset);
            // The rectangle is computed before the state is reset, then mapped to page units for
            // the item. An empty one changes no bounds.
            const QRectF r = dragRectForPoint(at);
            removeBand(*this);
            hideSizeBar();
            mouseState = State::Idle;
            if (!r.isEmpty())
                setItemBounds(currentItem, mapWidgetToPageRect(r), true, false);
            markWindowModified(true);
            break;
        }
        case State::MoveLayoutItem:
            dragLayoutItem(at, true);
            hideSizeBar();
            mouseState = State::Idle;
            markWindowModified(true);
            break;
        case State::ResizeLayoutItem:
            setDragFlags(4, mods, offset);
            resizeLayoutItem(at, true);
            hideSizeBar();
            mouseState = State::Idle;
            markWindowModified(true);
            break;
        default:
            // Uses the press point, so a small slip of the mouse before the release does not shift
            // the new label.
            if (currentTool == Tool::Text && currentItem < 0)
                placeNewLabel(mapWidgetToPagePoint(pressPoint), kRoot, -1);
            break;
        }
        break;
    case Tool::Line:
    case Tool::Box:
    case Tool::RoundedBox:
    case Tool::Oval:
    case Tool::Arc:
        if (mouseState == State::DrawShape)
            finishShape(at, PlotShapeCode::ofTool(currentTool), k);
        break;
    case Tool::Polygon:
        // The press has already dealt with its own point, so the release adds one only after a
        // real drag on either axis. An offset of (2, -2) adds nothing, while (0, -3) adds a point,
        // which lets a segment be drawn by dragging.
        if (mouseState == State::PolygonInProgress && (std::fabs(offset.x()) > kPolygonClickSlop
                                                 || std::fabs(offset.y()) > kPolygonClickSlop))
            stepNewShape(at, PlotShapeCode::Polygon, k, false);
        break;
    case Tool::Bezier:
        // Each release counts for a bezier, however short the drag; the final true tells this step
        // apart from the one made by a press.
        if (mouseState == State::BezierInProgress)
            stepNewShape(at, PlotShapeCode::Bezier, k, true);
        break;
    case Tool::DataSelection:
        if (mouseState == State::PointPolygonInProgress)
            stepClickPolygon(at, k);
        break;
    case Tool::Table:
        if (currentItem < 0) {
            // The tool goes back to Select after the table is placed, so one choice of the table
            // tool gives one table.
            placeNewTable(mapWidgetToPagePoint(pressPoint), kRoot, -1);
            emit changeCurrentTool(Tool::Select);
        }
        break;
    case Tool::Identify:
        if (mouseState != State::Identify)
            break;
        mouseState = State::Idle;
        identifyToolMouse(mapWidgetToPagePoint(at), k, false, true);
        if (identifyReadout)
            identifyReadout->receiveSetVisible(false);
        break;
    case Tool::Zoom:
        if (mouseState == State::ZoomBand) {
            removeBand(*this);
            const QRectF r = QRectF(pressPoint, at).normalized();
            // Both sides must exceed 4 pixels: a band of 5 by 5 zooms, one of 4 by 100 does
            // nothing, which keeps a stray click from zooming.
            if (r.width() > kZoomBandMinimum && r.height() > kZoomBandMinimum)
                zoomToRect(mapWidgetToPageRect(r), k);
        }
        if (mouseState == State::ZoomBand || mouseState == State::ZoomAtPoint)
            mouseState = State::Idle;
        break;
    default:
        break;
    }
    // Comes after the switch so that the final edits above still fall inside the macro. The resets
    // below leave the drag fields clear for the next press; currentItem is kept, because a double
    // click compares its hit with it.
    endDragStep(*this);
    currentHandle = -1;
    dragRect = QRectF();
    dragFlags = 0;
    arcQuadrant = -1;
}

void Plot::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPointF p = mapWidgetToPagePoint(event->localPos());
    int handle = -1;
    auto deselectAll = [&]() {
        if (deselectAllItems(kRoot, true) > 0)
            emit selectionChanged();
    };
    if (mouseState == State::Idle && currentTool == Tool::Select) {
        const int hit = hitTest(kRoot, p, handle, false, -1);
        if (hit < 0) {
            deselectAll();
            currentItem = -1;
            currentHandle = -1;
            return;
        }
        // Editing needs an item that is already current. A different item is only selected, and a
        // plot without a selected part goes through clickSelect once more before a double click
        // can open its editor.
        if (hit != currentItem) {
            clickSelect(hit, handle, event->modifiers());
        } else if (plotDataAt(*this, hit) && !(items.order.at(hit).flags & PListObject::PartSelected)) {
            clickSelect(hit, handle, event->modifiers());
        } else {
            editItemOnDoubleClick(hit, p);
        }
        currentHandle = handle;
    } else if (mouseState == State::Idle && currentTool == Tool::Text) {
        const int hit = hitTest(kRoot, p, handle, true, 0);
        if (hit < 0)
            deselectAll();
        else if (hit == currentItem)
            editLabel(hit, true, false);
        else
            clickSelect(hit, handle, event->modifiers());
    } else if ((currentTool == Tool::Polygon && mouseState == State::PolygonInProgress)
               || (currentTool == Tool::Bezier && mouseState == State::BezierInProgress)
               || (currentTool == Tool::DataSelection && mouseState == State::PointPolygonInProgress)) {
        // The clicks that led up to the double click have already added their points, so here the
        // shape is only closed.
        commitShape(keysOf(event->modifiers()));
    }
}

void Plot::focusOutEvent(QFocusEvent *event)
{
    // The release may never reach the plot once focus is lost, and an open macro would swallow
    // later, unrelated edits.
    endDragStep(*this);
    if (mouseState == State::PolygonInProgress || mouseState == State::BezierInProgress) {
        // A half-drawn polygon or bezier is kept, committed as if no modifier were held, while a
        // point selection polygon is dropped and the tool returns to Select.
        commitShape(Geometry::Keys());
    } else if (mouseState == State::PointPolygonInProgress) {
        cancelShapeInProgress();
        emit changeCurrentTool(Tool::Select);
    }
    QWidget::focusOutEvent(event);
}

// ---------------------------------------------------------------------------
// Keys

bool Plot::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // True for the three states that collect points over several clicks; it decides whether Delete
    // and Return act on the shape or on the selection.
    const bool drawing = mouseState == State::PolygonInProgress || mouseState == State::BezierInProgress
            || mouseState == State::PointPolygonInProgress;
    // Control combinations are returned as not handled, apart from Control with the period key
    // during a point polygon, so the caller can still use them as shortcuts.
    if (modifiers & Qt::ControlModifier) {
        if (key == Qt::Key_Period && mouseState == State::PointPolygonInProgress) {
            cancelShapeInProgress();
            return true;
        }
        return false;
    }
    struct ToolKey
    {
        int key;
        int tool;
    };
    static const ToolKey kToolKeys[] = {
        {Qt::Key_T, Tool::Text},     {Qt::Key_L, Tool::Line},     {Qt::Key_O, Tool::ObjectButton},
        {Qt::Key_A, Tool::Table},    {Qt::Key_E, Tool::Eraser},    {Qt::Key_I, Tool::Identify},
        {Qt::Key_S, Tool::DataSelection}, {Qt::Key_Z, Tool::Zoom},
    };
    for (const ToolKey &t : kToolKeys) {
        if (key == t.key) {
            emit changeCurrentTool(t.tool);
            return true;
        }
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_6) {
        // The digit is an offset from Box, so key 1 gives Tool::Box and key 3 gives Tool::Box + 2.
        // The order of the tool codes after Box therefore decides what each digit picks.
        emit changeObjectTool(Tool::Box + (key - Qt::Key_1));
        return true;
    }
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Escape:
        if (mouseState == State::PointPolygonInProgress)
            cancelShapeInProgress();
        else if (deselectAllItems(kRoot, true) > 0)
            emit selectionChanged();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // While a shape is being drawn this takes back its last point and leaves the selected
        // items alone.
        if (drawing)
            removeLastShapePoint(keysOf(modifiers));
        else
            deleteSelection();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (drawing)
            commitShape(keysOf(modifiers));
        return true;
    case Qt::Key_Left:
        // The arrows pass unit steps in x and y, with y growing downwards, so Up is -1. Shift is
        // handed on for nudgeSelection to interpret.
        nudgeSelection(-1, 0, shift);
        return true;
    case Qt::Key_Up:
        nudgeSelection(0, -1, shift);
        return true;
    case Qt::Key_Right:
        nudgeSelection(1, 0, shift);
        return true;
    case Qt::Key_Down:
        nudgeSelection(0, 1, shift);
        return true;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
        // A modifier pressed on its own must not reach the default case, or holding Shift for a
        // constrained drag would switch the tool.
        return false;
    default:
        // Any key without a meaning of its own returns to the Select tool and counts as handled,
        // so the caller gets no chance to use it.
        emit changeCurrentTool(Tool::Select);
        return true;
    }
}
