#include "objects/TableObject.h"

#include "core/ColorPalette.h"
#include "core/RecordTags.h"
#include "core/StyleValues.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"
#include "objects/PObjectHost.h"

#include <QDataStream>
#include <QPainter>

#include <algorithm>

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
    if (table.cells.isEmpty())
        return QRectF();
    // The bounds are device units of the last layout; a layout at another
    // resolution than the host's (a print, a picture) still gives the same
    // page rectangle.
    const QRectF r(plot.mapPlotToPagePoint(position), table.bounds.size() * (72.0 / layoutResolution));
    const double w = std::max(1.0, pointsToPixels(table.frameWidthPoints(), 72));
    const double s = 72.0 / ZPTable::saneResolution(plot.resolution());
    switch (mode) {
    case Covered: {
        const double grow = w + (int(w) % 2) * s;
        return r.adjusted(-1, -1, grow, grow);
    }
    case LineWidth: return r.adjusted(-w, -w, w, w);
    case Wide: return r.adjusted(-(w + 20), -(w + 20), w + 20, w + 20);
    case Handles: return r.adjusted(-(w + 6 * s), -(w + 6 * s), w + 6 * s, w + 6 * s);
    case Bare:
    case 5:
    case 7: return r.adjusted(0, 0, w, w);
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

void TableObject::setGeometry(PObjectHost &, const QRectF &)
{
}

void TableObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
                       const QRectF &pageRect, int selectionMode, bool onScreen, int, bool)
{
    if (table.isEmpty())
        return;
    QVector<QColor> palette(ColorPaletteSize);
    for (int i = 0; i < ColorPaletteSize; ++i)
        palette[i] = plot.paletteColor(i);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPointF topLeft = plot.mapPlotToTargetPoint(position, pageRect);
    table.draw(painter, palette, topLeft, plot.tableLabelOptions(), resolution, textScale, true);
    layoutResolution = ZPTable::saneResolution(resolution);
    painter.restore();
    if (!onScreen || selectionMode == 0)
        return;
    const QRectF b = bounds(plot, Covered);
    if (!b.isEmpty())
        drawHandles(painter, plot.mapPageToTargetRect(b, pageRect));
}

QRectF TableObject::computeTableLayout(const TableLabelOptions &labelOptions, double resolution,
                                       double textScale, QPainter *painter)
{
    const QRectF r = table.computeLayout(labelOptions, resolution, textScale, painter);
    layoutResolution = ZPTable::saneResolution(resolution);
    return r;
}

void TableObject::applyTextAttribute(int attribute, const TableTextAttributes &text)
{
    switch (attribute) {
    // Label alignments 0 left, 1 right, 2 centred are table alignments 1, 2, 3.
    case TextAlignment: table.setAllAlignment(text.alignment + 1); break;
    case TextFontFamily: table.setAllFontFamily(text.fontFamily); break;
    case TextFontSize: table.setAllFontSize(text.pointSize); break;
    case TextStyleBits: table.setAllStyleBits(text.styleFlags); break;
    case TextColour: table.setAllTextColour(text.color); break;
    default: break;
    }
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
    r.position = ObjectStreamFields::readPlacedPoint(in);
    in >> r.table;
    readKindAndAttributes(in, r.kind, r.attributes);
    guard.check();
    *this = r;
    return in;
}
