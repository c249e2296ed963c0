#pragma once

#include "core/MacFontTable.h"
#include "files/CarbonRectObject.h"

#include <QByteArray>

class QPaintDevice;
struct TableLabelOptions;

// Kind 8, a table: bounds (the table laid out at 72 dpi), attributes, 4
// reserved bytes, two int16 0, int32 length n and n bytes of the legacy
// table record (MacTableRecord), decoded only when the modern object is
// made. The document's font table names the cells' fonts.
class Carbon_TableObject : public Carbon_RectObject
{
public:
    Carbon_TableObject(const Carbon_Object &header, const MacFontTable &fonts);
    // device: measures the layout (the screen's metrics when null).
    Carbon_TableObject(const PlotObject &holder, const MacFontTable &fonts, const TableLabelOptions &labelOptions,
                       QPaintDevice *device = nullptr);

    void readBody(QDataStream &in) override;
    void write(QDataStream &out) const override;
    // The table stands at the position its record holds; the bounds are
    // not used. Damaged record bytes give an empty table.
    PlotObject &toPlotObject(PlotObject &holder) const override;

    qint32 reserved = 0;
    qint16 word1 = 0;
    qint16 word2 = 0;
    QByteArray tableBytes;
    MacFontTable fonts;
};

// The length is checked before anything is allocated (readCarbonBlock).
void readCarbonTableBody(QDataStream &in, Carbon_TableObject &record);
// Header first, then the body unless the slot is empty.
void writeCarbonTableBody(QDataStream &out, const Carbon_TableObject &record);
