#pragma once

#include "core/MacPoint.h"
#include "core/MacTableCell.h"
#include "core/MacTableRecord.h"
#include "objects/TableLabelOptions.h"
#include "objects/ZPTable.h"

class MacFontTable;
class QPaintDevice;

// Tables to and from the legacy table record of older plot and layout
// documents. The legacy record keeps font sizes x 96 / 72, packs colour
// and style into 16 bits and holds its texts as at most 255 bytes in the
// application's text encoding.
class MacTableConversion
{
public:
    static MacTableCell fromTableCell(const ZPTableCell &cell, const MacFontTable &fonts);
    static ZPTableCell toTableCell(const MacTableCell &cell, const MacFontTable &fonts);
    // Lays a copy of the table out at 72 dpi (measured on the device when
    // given) for the bounds and the spans.
    static MacTableRecord fromTable(const ZPTable &table, const MacPoint &position,
                                    const MacFontTable &fonts, const TableLabelOptions &labelOptions,
                                    QPaintDevice *device);
    // At most 64 rows and 16 columns, cell (r, c) from the legacy cell
    // (r, c); bounds and position are the owner's to apply.
    static ZPTable toTable(const MacTableRecord &record, const MacFontTable &fonts);

    // The text's bytes in the application encoding, cut after the last whole
    // character that fits in maxBytes.
    static QByteArray encodeCut(const QString &text, int maxBytes);
};
