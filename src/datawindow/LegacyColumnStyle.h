#pragma once

#include "core/MacRGBColor.h"

#include <array>

class ColumnInfo;
class MacFontTable;
class QDataStream;

// One column's colours, font and alignment in a version-13 data document
// (82 bytes). Slot 2 holds the background colour, slot 4 the text colour;
// the other slots carry fixed values that readers ignore.
struct LegacyColumnStyle
{
    static constexpr int ColorSlots = 12;
    static constexpr int BackgroundSlot = 2;
    static constexpr int TextSlot = 4;

    LegacyColumnStyle();

    static LegacyColumnStyle fromColumnInfo(const ColumnInfo &info, const MacFontTable &fonts);
    // Colours, font (family by number through the table) and, for a known
    // code, alignment.
    void applyTo(ColumnInfo &info, const MacFontTable &fonts) const;

    qint16 reserved = 0;
    std::array<MacRGBColor, ColorSlots> colors;
    qint16 fontNumber = 1;
    qint16 size = 12;
    qint16 styleBits = 0;   // 1 bold, 2 italic, 4 underline
    qint8 alignment = 2;    // 1 left, 2 right, 4 centre
    qint8 reserved2 = 0;
};

void readLegacyColumnStyle(QDataStream &in, LegacyColumnStyle &s);
void writeLegacyColumnStyle(QDataStream &out, const LegacyColumnStyle &s);
