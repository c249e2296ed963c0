/*
 * Turns a cell's stored style into a QFont, compares styles field by field and streams them. The
 * writer and the reader list the fields in the same order, which must stay the same in both.
 */
#include "objects/ZPTableCellStyle.h"

#include "core/RecordTags.h"

#include <QDataStream>

QFont ZPTableCellStyle::font() const
{
    // The size is clamped for the font alone, since QFont needs a point size above 0: a stored 0
    // draws at 1 and 2000 at 999, while fontSize keeps its value.
    QFont f(fontFamily, qBound(kMinDrawnSize, int(fontSize), kMaxDrawnSize));
    // 75 is Qt 5's bold weight; without the bit the font keeps its normal one.
    if (styleBits & 1)
        f.setWeight(75);
    f.setItalic(styleBits & 2);
    f.setUnderline(styleBits & 4);
    f.setOverline(styleBits & 8);
    f.setStrikeOut(styleBits & 0x10);
    return f;
}

bool ZPTableCellStyle::operator==(const ZPTableCellStyle &o) const
{
    return fontFamily == o.fontFamily && fontSize == o.fontSize && styleBits == o.styleBits
           && textColor == o.textColor && alignment == o.alignment
           && horizontalLineStyle == o.horizontalLineStyle && horizontalLineColor == o.horizontalLineColor
           && verticalLineStyle == o.verticalLineStyle && verticalLineColor == o.verticalLineColor
           && backgroundPattern == o.backgroundPattern && backgroundColor == o.backgroundColor;
}

QDataStream &operator<<(QDataStream &out, const ZPTableCellStyle &style)
{
    writeRecordHeader(out, RecordTags::ZPTableCellStyle);
    out << style.fontFamily << style.fontSize << style.styleBits << style.textColor << style.alignment
        << style.horizontalLineStyle << style.horizontalLineColor << style.verticalLineStyle
        << style.verticalLineColor << style.backgroundPattern << style.backgroundColor;
    return out;
}

QDataStream &operator>>(QDataStream &in, ZPTableCellStyle &style)
{
    readRecordHeader(in, RecordTags::ZPTableCellStyle);
    ZPTableCellStyle read;
    in >> read.fontFamily >> read.fontSize >> read.styleBits >> read.textColor >> read.alignment
       >> read.horizontalLineStyle >> read.horizontalLineColor >> read.verticalLineStyle
       >> read.verticalLineColor >> read.backgroundPattern >> read.backgroundColor;
    // Fields read before the stream ran out are discarded with the temporary.
    if (in.status() == QDataStream::Ok)
        style = read;
    return in;
}
