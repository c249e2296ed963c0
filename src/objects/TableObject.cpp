#include "objects/TableObject.h"

#include "core/ColorPalette.h"
#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"
#include "objects/PObjectHost.h"

#include <QDataStream>
#include <QPainter>

TableObject::TableObject(const ObjectAttributes &attributes)
    : AbstractPObject(Table, attributes)
{
}

TableObject::TableObject(const QPointF &plotTopLeft, const ZPTable &t, const ObjectAttributes &attributes)
    : AbstractPObject(Table, attributes)
    , position(plotTopLeft)
    , table(t)
{
}

QRectF TableObject::bounds(const PObjectHost &plot, int mode) const
{
    if (table.isEmpty() || table.bounds.isEmpty())
        return QRectF();
    // The last layout was at the device's resolution; the bounds are page
    // points.
    const QRectF r(plot.mapPlotToPagePoint(position), table.bounds.size() * (72.0 / layoutResolution));
    switch (mode) {
    case LineWidth: return r.adjusted(-1, -1, 1, 1);
    case Wide: return r.adjusted(-20, -20, 20, 20);
    case Handles: return r.adjusted(-6, -6, 6, 6);
    default: return r;
    }
}

bool TableObject::contains(const PObjectHost &plot, const QPointF &pagePoint) const
{
    return bounds(plot, Covered).contains(pagePoint);
}

void TableObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    position = relative ? plot.mapPageToPlotPoint(plot.mapPlotToPagePoint(position) + point)
                        : plot.mapPageToPlotPoint(point);
}

void TableObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
                       const QRectF &pageRect, int selectionMode, bool onScreen, int, bool)
{
    if (table.isEmpty())
        return;
    QVector<QColor> palette(ColorPaletteSize);
    for (int i = 0; i < ColorPaletteSize; ++i)
        palette[i] = plot.paletteColor(i);
    const QPointF topLeft = plot.mapPageToTargetRect(QRectF(plot.mapPlotToPagePoint(position), QSizeF(1, 1)), pageRect)
                                .topLeft();
    table.draw(painter, palette, topLeft, TableLabelOptions(), resolution, textScale, true);
    layoutResolution = resolution > 0 ? resolution : 72.0;
    drawSelectionMark(painter, plot, pageRect, selectionMode, onScreen);
}

QDataStream &TableObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::TableObject);
    ObjectStreamFields::writePoint(out, position);
    out << table;
    writeKindAndAttributes(out);
    return out;
}

QDataStream &TableObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::TableObject);
    TableObject r(*this);
    r.position = ObjectStreamFields::readPoint(in);
    in >> r.table;
    readKindAndAttributes(in, r.kind, r.attributes);
    guard.check();
    *this = r;
    return in;
}
