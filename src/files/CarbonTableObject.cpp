/*
 * Carries a table as an undecoded block of legacy record bytes. Building from a holder lays the
 * table out and encodes it at once, whereas reading only stores the bytes and leaves decoding to
 * toPlotObject. The font table is held as a member because that later conversion needs it.
 */
#include "files/CarbonTableObject.h"

#include "core/MacTableRecord.h"
#include "objects/MacTableConversion.h"
#include "objects/TableObject.h"

#include <QDataStream>

Carbon_TableObject::Carbon_TableObject(const Carbon_Object &header, const MacFontTable &fontTable)
    : Carbon_RectObject(header)
    , fonts(fontTable)
{
}

Carbon_TableObject::Carbon_TableObject(const PlotObject &holder, const MacFontTable &fontTable,
                                       const TableLabelOptions &labelOptions, QPaintDevice *device)
    : fonts(fontTable)
{
    setHeader(holder);
    const TableObject *table = heldAs<TableObject>(holder);
    // With another object in the holder, the slot still gets its header, zero bounds and a block
    // of length 0.
    if (!table)
        return;
    const MacTableRecord record = MacTableConversion::fromTable(table->table, MacPoint::fromPointF(table->position),
                                                                fonts, labelOptions, device);
    // The bounds come from the laid-out record, since the modern table supplies only a position.
    bounds = record.bounds;
    attributes = CarbonAttributes::fromObjectAttributes(table->attributes);
    tableBytes = record.toBytes();
}

void Carbon_TableObject::readBody(QDataStream &in)
{
    readCarbonTableBody(in, *this);
}

void Carbon_TableObject::write(QDataStream &out) const
{
    writeCarbonTableBody(out, *this);
}

PlotObject &Carbon_TableObject::toPlotObject(PlotObject &holder) const
{
    auto *table = makeObject<TableObject>(holder);
    // A block whose length was rejected on reading arrives here as no bytes.
    const MacTableRecord record = MacTableRecord::fromBytes(tableBytes, false);
    table->position = record.position.toPointF();
    table->table = MacTableConversion::toTable(record, fonts);
    return holder;
}

void readCarbonTableBody(QDataStream &in, Carbon_TableObject &record)
{
    record.readBoundsAndAttributes(in);
    in >> record.reserved >> record.word1 >> record.word2;
    record.tableBytes = readCarbonBlock(in);
}

void writeCarbonTableBody(QDataStream &out, const Carbon_TableObject &record)
{
    writeCarbonHeader(out, record);
    if (record.isEmpty())
        return;
    record.writeBoundsAndAttributes(out);
    out << record.reserved << record.word1 << record.word2;
    writeCarbonBlock(out, record.tableBytes);
}
