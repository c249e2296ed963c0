/*
 * Carries out the drawing that the box shapes share. It maps rect to the target, asks shapeIn for
 * the paths at that size and pen width, paints them, and then adds selection marks on screen. A
 * subclass supplies the form through shapeIn and picks a frame or handles through marksWithFrame.
 */
#include "objects/BoxFamilyObject.h"

#include "core/StyleValues.h"
#include "objects/DrawableGeometry.h"
#include "objects/PObjectHost.h"

BoxFamilyObject::BoxFamilyObject(qint16 k, const QRectF &plotRect, const ObjectAttributes &a)
    : RectPObject(k, plotRect, a)
{
}

void BoxFamilyObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double,
                           const QRectF &pageRect, int selectionMode, bool onScreen, int, bool beingDrawn)
{
    if (rect.isEmpty() || !DrawableGeometry::isFinite(rect))
        return;
    const QRectF d = plot.mapPlotRectToFrame(rect, pageRect);
    if (DrawableGeometry::isDrawable(d)) {
        const double w = lineWidthPixels(attributes.lineWidth, resolution);
        const BoxShape shape = shapeIn(d, w, resolution);
        // Two empty paths, as from an arc with a quadrant outside 0-3, skip the painting but not
        // the selection marks below.
        if (!shape.area.isEmpty() || !shape.outline.isEmpty())
            paintBoxShape(painter, shape, d, attributes, plot.paletteColor(attributes.foreColor),
                          plot.paletteColor(attributes.backColor), resolution,
                          beingDrawn && showsOutlineWhileDrawn());
    }
    if (!onScreen || selectionMode == 0)
        return;
    const QRectF b = bounds(plot, Covered);
    if (b.isEmpty())
        return;
    const QRectF mark = plot.mapPageToTargetRect(b, pageRect);
    if (!DrawableGeometry::isDrawable(mark))
        return;
    if (marksWithFrame())
        drawSelectionFrame(painter, mark);
    else
        drawHandles(painter, mark);
}
