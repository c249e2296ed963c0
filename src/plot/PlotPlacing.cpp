// Pictures, images and tables that a plot places for the user: opened
// files, pasted clipboard data. Each is added at the end of the group
// through the recorder with the other items deselected first.

#include "plot/Plot.h"

#include "core/PictRenderer.h"
#include "objects/ImageObject.h"
#include "objects/MacPictObject.h"
#include "objects/PictureObject.h"
#include "objects/TableObject.h"
#include "plot/PlacedObjectAttributes.h"

#include <QImage>
#include <QPicture>

namespace {

// placeRectOnPage's two modes.
constexpr bool kCentre = true;
constexpr bool kKeep = false;

// True when the plot did not take the object.
bool addPlacedObject(Plot &plot, AbstractPObject *object, int group, bool select)
{
    // Deselected here too: a plot without a window records nothing and
    // adds at once.
    plot.deselectAllItems(PlotItemList::kRoot, true);
    return plot.editRecorder().pushAddObject(PlotObject(object), group, -1, select, true) < 0;
}

} // namespace

bool Plot::addImageObject(const QImage &image, int group, bool select)
{
    if (image.isNull())
        return true;
    const QRectF placed = placeRectOnPage(QRectF(0, 0, image.width(), image.height()), kCentre);
    return addPlacedObject(*this, new ImageObject(mapPageToPlotRect(placed), image, placedObjectAttributes()), group,
                           select);
}

bool Plot::addPictObject(const QByteArray &pict, int group, bool select)
{
    // Sized by the frame the picture declares.
    const PictRenderer renderer(pict);
    const QRectF frame = renderer.pictureFrame();
    if (renderer.isEmpty() || !(frame.width() > 0) || !(frame.height() > 0))
        return true;
    const QRectF placed = placeRectOnPage(frame, kCentre);
    return addPlacedObject(*this, new MacPictObject(mapPageToPlotRect(placed), pict, frame, placedObjectAttributes()),
                           group, select);
}

bool Plot::addPictureObject(const QPicture &picture, int group, bool select)
{
    if (picture.isNull())
        return true;
    const QRectF bounds = picture.boundingRect();
    const QRectF placed = placeRectOnPage(bounds, kKeep);
    return addPlacedObject(*this, new PictureObject(mapPageToPlotRect(placed), picture, bounds, placedObjectAttributes()),
                           group, select);
}

bool Plot::addTableObject(const ZPTable &table, int group, bool select)
{
    if (table.isEmpty())
        return true;
    auto *object = new TableObject(QPointF(), table, ObjectAttributes());
    QRectF r = object->computeTableLayout(tableLabelOptions(), 72, 1);
    r.moveCenter(settings.dimensions.pageRect.center());
    object->position = mapPageToPlotPoint(r.topLeft());
    return addPlacedObject(*this, object, group, select);
}
