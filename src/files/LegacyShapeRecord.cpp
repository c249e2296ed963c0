/*
 * Streams a shape record in both directions and turns a filled record into a drawing object. Both
 * operators use the same field order, and the shape code decides whether a picture block follows
 * the fixed fields. Conversion picks the object's kind first, because the rectangle, picture and
 * attributes are then set on the object that was made.
 */
#include "files/LegacyShapeRecord.h"

#include "core/LegacyCodes.h"
#include "files/CarbonObject.h"
#include "files/LegacyWidthCode.h"
#include "objects/MacPictObject.h"
#include "objects/PlotObject.h"

#include <QDataStream>

QDataStream &operator>>(QDataStream &in, LegacyShapeRecord &r)
{
    in >> r.first >> r.rect >> r.shapeCode >> r.unused >> r.widthCode >> r.colour >> r.fillCode >> r.reserved;
    // A record that is reused loses its old picture bytes when the new shape code is not a
    // picture.
    r.pict = r.isPicture() ? readCarbonBlock(in) : QByteArray();
    return in;
}

QDataStream &operator<<(QDataStream &out, const LegacyShapeRecord &r)
{
    out << r.first << r.rect << r.shapeCode << r.unused << r.widthCode << r.colour << r.fillCode << r.reserved;
    // The shape code decides here, not the bytes: a filled pict on a box is not written.
    if (r.isPicture())
        writeCarbonBlock(out, r.pict);
    return out;
}

namespace {

int kindOfShape(int shapeCode)
{
    if (shapeCode == LegacyShapeRecord::RoundedBox)
        return AbstractPObject::RBox;
    if (shapeCode == LegacyShapeRecord::Oval)
        return AbstractPObject::Oval;
    // Codes 1 and 2 are already taken, so 0, 3 to 8 and negative codes fall through to the box.
    if (shapeCode >= LegacyShapeRecord::FirstPicture)
        return AbstractPObject::MacPict;
    return AbstractPObject::Box;
}

int fillPatternOf(const LegacyShapeRecord &r)
{
    switch (r.fillCode) {
    case LegacyShapeRecord::Grey: return 8;
    case LegacyShapeRecord::Solid: return 1;
    case LegacyShapeRecord::ColourFill: return quickDrawColorToFillPattern(r.colour);
    default: return 0;
    }
}

} // namespace

PlotObject &convertLegacyShapeRecord(const LegacyShapeRecord &record, PlotObject &holder, bool fineLines,
                                     qint16 backgroundColor)
{
    holder.clear();
    holder.createObjectByKind(kindOfShape(record.shapeCode));
    // The unchecked cast needs each kind that kindOfShape returns to be a RectPObject.
    auto *shape = static_cast<RectPObject *>(holder.object());
    shape->rect = record.rect.toRectF();
    if (auto *picture = dynamic_cast<MacPictObject *>(shape))
        picture->setPict(record.pict, shape->rect);
    ObjectAttributes &a = shape->attributes;
    a.fillPattern = qint16(fillPatternOf(record));
    a.penPattern = 1;
    a.foreColor = qint16(quickDrawColorToPaletteIndex(record.colour));
    a.backColor = backgroundColor == -1 ? 0 : backgroundColor;
    const LegacyWidthCode width = LegacyWidthCode::ofShape(record.widthCode, fineLines);
    a.lineWidth = width.lineWidth;
    a.lineStyle = width.lineStyle;
    return holder;
}
