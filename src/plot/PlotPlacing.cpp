// Pictures, images and tables that a plot places for the user: opened
// files, pasted clipboard data. Each is added at the end of the group
// through the recorder with the other items deselected first.

#include "plot/Plot.h"

#include "core/MacRect.h"
#include "objects/ImageObject.h"
#include "objects/MacPictObject.h"
#include "objects/PictureObject.h"
#include "objects/TableObject.h"
#include "plot/PlacedObjectAttributes.h"

#include <QImage>
#include <QPicture>
#include <QtEndian>

namespace {

// placeRectOnPage's two modes.
constexpr bool kCentre = true;
constexpr bool kKeep = false;

// The size word and the frame (top, left, bottom, right) of a PICT.
constexpr int kPictHeaderBytes = 10;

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
    // The frame from the picture's own header, within the bytes given.
    if (pict.size() < kPictHeaderBytes)
        return true;
    const auto *p = reinterpret_cast<const uchar *>(pict.constData());
    MacRect m(qFromBigEndian<qint16>(p + 2), qFromBigEndian<qint16>(p + 4), qFromBigEndian<qint16>(p + 6),
              qFromBigEndian<qint16>(p + 8));
    const QRectF frame = m.toRectF();
    if (!(frame.width() > 0) || !(frame.height() > 0))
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
