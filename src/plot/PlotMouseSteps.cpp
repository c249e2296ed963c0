// The geometry of drags on a plot and the steps that follow them live:
// every step measures from the press point, applies the drag flags and
// hands the change to the edit recorder, whose stack merges the steps of
// one item into one undo step.

#include "plot/Plot.h"

#include "core/AppRecord.h"
#include "objects/AbstractPObject.h"
#include "objects/PlotDataObject.h"
#include "plot/PieSliceEditing.h"
#include "plot/PlotDragGeometry.h"
#include "plot/PlotPaintOptions.h"
#include "plot/PlotUndoStep.h"

#include <QRubberBand>

#include <algorithm>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
constexpr int kMoveSelectionText = 511;

using Geometry = PlotDragGeometry;

Geometry::Keys keysOf(Qt::KeyboardModifiers m)
{
    Geometry::Keys k;
    k.shift = m & Qt::ShiftModifier;
    k.control = m & Qt::ControlModifier;
    k.meta = m & Qt::MetaModifier;
    k.alt = m & Qt::AltModifier;
    return k;
}

QPointF pageOffset(const Plot &plot, const QPointF &widgetOffset)
{
    return plot.mapWidgetToPagePoint(widgetOffset) - plot.mapWidgetToPagePoint(QPointF(0, 0));
}

} // namespace

QRectF Plot::resizedDragRect(const QPointF &offset) const
{
    return Geometry::resizedRect(dragRect, offset, currentHandle, dragFlags);
}

QRectF Plot::dragRectForPoint(const QPointF &widgetPoint) const
{
    return resizedDragRect(Geometry::lockedOffset(widgetPoint - pressPoint, dragFlags));
}

QRectF Plot::squareDragRect(const QPointF &widgetPoint) const
{
    return resizedDragRect(Geometry::squareOffset(widgetPoint - pressPoint, dragFlags));
}

int Plot::dragConstraintClass(int item) const
{
    return Geometry::constraintClass(items.isOrderSlotUsed(item) ? items.itemKind(item) : -1, settings.plotType);
}

void Plot::setDragFlags(int constraintClass, Qt::KeyboardModifiers modifiers, const QPointF &offset, bool direction)
{
    dragFlags = Geometry::flagsForClass(constraintClass, currentHandle, keysOf(modifiers), offset, direction,
                                        dragFlags);
}

void Plot::dragCurrentItem(const QPointF &widgetPoint, bool final)
{
    if (!items.isOrderSlotUsed(currentItem))
        return;
    const QPointF offset = pageOffset(*this, Geometry::lockedOffset(widgetPoint - pressPoint, dragFlags));
    if (!offset.isNull() || final)
        editRecorder().pushMoveObject(currentItem, offset, true, final);
    pressPoint = widgetPoint;
}

void Plot::dragLayoutItem(const QPointF &widgetPoint, bool final)
{
    dragCurrentItem(widgetPoint, final);
    if (items.isOrderSlotUsed(currentItem))
        showSizeBar(itemBounds(currentItem, 5, false));
}

void Plot::dragPieSlice(const QPointF &widgetPoint, bool final)
{
    const auto *data = items.isOrderSlotUsed(currentItem) && items.itemKind(currentItem) == AbstractPObject::PlotData
            ? static_cast<const PlotDataObject *>(items.objects.at(items.order.at(currentItem).itemIndex).object())
            : nullptr;
    if (!data)
        return;
    const int slice = data->selectedElement;
    if (slice >= 0 && slice < pieSliceCount()) {
        const QPointF offset = pieSliceDragOffset(*this, slice, mapWidgetToPagePoint(widgetPoint),
                                                  mapWidgetToPagePoint(pressPoint));
        if (!offset.isNull() || final)
            editRecorder().pushMovePieSection(currentItem, slice, offset, final);
    }
    pressPoint = widgetPoint;
}

void Plot::moveOutline(const QPointF &widgetPoint, bool final)
{
    const QPointF offset = Geometry::lockedOffset(widgetPoint - pressPoint, dragFlags);
    if (!final) {
        if (rubberBand)
            rubberBand->move((dragRect.topLeft() + offset).toPoint());
        return;
    }
    const QPointF page = pageOffset(*this, offset);
    if (page.x() == 0 && page.y() == 0)
        return;
    moveOrDuplicateSelection(page, dragFlags & Geometry::Duplicate);
    markWindowModified(true);
}

void Plot::moveOrDuplicateSelection(const QPointF &pageOffset, bool duplicate)
{
    if (duplicate) {
        duplicateSelection(kRoot, pageOffset);
        return;
    }
    PlotEditRecorder &recorder = editRecorder();
    PlotUndoStep step(recorder, kMoveSelectionText);
    moveSelectedItems(kRoot, pageOffset, true);
    step.end();
}

void Plot::resizeCurrentItem(const QPointF &widgetPoint, bool final)
{
    if (!items.isOrderSlotUsed(currentItem) || currentHandle < 0)
        return;
    const QRectF r = dragRectForPoint(widgetPoint);
    if (r.isEmpty())
        return;
    if (rubberBand) {
        rubberBand->setGeometry(r.toAlignedRect());
        return;
    }
    const QRectF page = mapWidgetToPageRect(r);
    if (items.itemKind(currentItem) == AbstractPObject::Arc)
        dragArcHandle(currentItem, widgetPoint, arcQuadrant < 0);
    pushResizeItem(currentItem, page, true, final);
}

void Plot::resizeLayoutItem(const QPointF &widgetPoint, bool final)
{
    if (!items.isOrderSlotUsed(currentItem))
        return;
    const QRectF r = dragRectForPoint(widgetPoint);
    if (r.isEmpty())
        return;
    const QRectF page = mapWidgetToPageRect(r);
    pushResizeItem(currentItem, page, true, final);
    showSizeBar(page);
}

QRectF Plot::dragPageHandle(const QPointF &widgetPoint, bool final)
{
    QRectF r = dragRectForPoint(widgetPoint);
    // The limit holds for the size applied on release too (final), so
    // that the page applied is the one the band showed.
    Q_UNUSED(final);
    const PlotPaintOptions &options = AppRecord<PlotPaintOptions>::get();
    if (options.limitPlotSizeToPaper) {
        const QSize paper = options.printerPage.pageRect().size();
        const double k = resolution() / PlotCoordinateMapper::PointsPerInch;
        r.setWidth(std::min(r.width(), paper.width() * k));
        r.setHeight(std::min(r.height(), paper.height() * k));
    }
    if (rubberBand)
        rubberBand->setGeometry(r.toAlignedRect());
    showSizeBar(mapWidgetToPageRect(r));
    return r;
}

void Plot::pushResizeItem(int item, const QRectF &pageRect, bool repaint, bool final)
{
    if (!items.isOrderSlotUsed(item))
        return;
    editRecorder().pushResizeObject(item, itemBounds(item, 5, false), pageRect, repaint, final);
}
