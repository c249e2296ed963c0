/*
 * Translates between a column's brushes, font and alignment and the compact codes of the stored
 * style, and streams that style. Fonts travel as numbers, which the MacFontTable passed in turns
 * from and into family names. Reader and writer have to visit the fields in the same order, since
 * the stream holds no tags.
 */
#include "datawindow/LegacyColumnStyle.h"

#include "core/MacFontTable.h"
#include "data/ColumnInfo.h"

#include <QDataStream>
#include <QFont>

LegacyColumnStyle::LegacyColumnStyle()
{
    // The list is in slot order: slot 2 starts white and slot 4 black, and fromColumnInfo replaces
    // just these two.
    colors = {MacRGBColor(0xAAAA, 0xAAAA, 0xAAAA), MacRGBColor(0xBBBB, 0xBBBB, 0xBBBB),
              MacRGBColor(0xFFFF, 0xFFFF, 0xFFFF), MacRGBColor(0xFFFF, 0, 0),
              MacRGBColor(0, 0, 0),                MacRGBColor(0, 0, 0),
              MacRGBColor(0x4444, 0x4444, 0x4444), MacRGBColor(0xB5B4, 0xD5D5, 0xFFFF),
              MacRGBColor(0, 0, 0),                MacRGBColor(0, 0, 0),
              MacRGBColor(0xCCCC, 0xCCCC, 0xCCCC), MacRGBColor::fromColor(QColor(Qt::yellow))};
}

LegacyColumnStyle LegacyColumnStyle::fromColumnInfo(const ColumnInfo &info, const MacFontTable &fonts)
{
    LegacyColumnStyle s;
    s.colors[TextSlot] = MacRGBColor::fromColor(info.textBrush.color());
    s.colors[BackgroundSlot] = MacRGBColor::fromColor(info.backgroundBrush.color());
    s.fontNumber = fonts.numberForFamily(info.font.family());
    s.size = qint16(info.font.pointSize());
    // On Qt 5's weight scale 57 is medium, so demi-bold (63) and heavier count as bold, and
    // oblique counts as italic. Bold with underline gives 1 + 4 = 5.
    s.styleBits = qint16((info.font.weight() > 57 ? 1 : 0) | (info.font.style() != QFont::StyleNormal ? 2 : 0)
                         | (info.font.underline() ? 4 : 0));
    switch (info.alignment) {
    case ColumnInfo::AlignLeft:
        s.alignment = 1;
        break;
    case ColumnInfo::AlignRight:
        s.alignment = 2;
        break;
    case ColumnInfo::AlignCentre:
        s.alignment = 4;
        break;
    // Another alignment keeps the record's default code 2, which is read back as right.
    default:
        break;
    }
    return s;
}

void LegacyColumnStyle::applyTo(ColumnInfo &info, const MacFontTable &fonts) const
{
    info.textBrush.setColor(colors[TextSlot].toColor());
    info.backgroundBrush.setColor(colors[BackgroundSlot].toColor());
    // A stored size of zero or less becomes -1, for which QFont picks its default size. This also
    // covers fonts sized in pixels, whose pointSize() is -1.
    QFont font(fonts.familyForNumber(fontNumber), size > 0 ? size : -1);
    if (styleBits & 1)
        font.setWeight(75);
    if (styleBits & 2)
        font.setItalic(true);
    if (styleBits & 4)
        font.setUnderline(true);
    info.font = font;
    switch (alignment) {
    case 1:
        info.alignment = ColumnInfo::AlignLeft;
        break;
    case 2:
        info.alignment = ColumnInfo::AlignRight;
        break;
    case 4:
        info.alignment = ColumnInfo::AlignCentre;
        break;
    default:
        break;
    }
}

void readLegacyColumnStyle(QDataStream &in, LegacyColumnStyle &s)
{
    in >> s.reserved;
    for (MacRGBColor &c : s.colors)
        in >> c;
    in >> s.fontNumber >> s.size >> s.styleBits >> s.alignment >> s.reserved2;
}

void writeLegacyColumnStyle(QDataStream &out, const LegacyColumnStyle &s)
{
    out << s.reserved;
    for (const MacRGBColor &c : s.colors)
        out << c;
    out << s.fontNumber << s.size << s.styleBits << s.alignment << s.reserved2;
}
