/*
 * Packs a column's default number format into three 16-bit values and puts them back into a
 * NumberFormat.
 */
#include "datawindow/LegacyDefaultFormat.h"

#include "data/ColumnInfo.h"

#include <QDataStream>

LegacyDefaultFormat LegacyDefaultFormat::fromColumnInfo(const ColumnInfo &info)
{
    LegacyDefaultFormat f;
    // Notation 2 with date format 1 gives 2 + 256 = 258. The quint8 casts stop a negative code
    // from spilling its sign bits into the other byte.
    f.notationAndDate = qint16(quint8(info.notation) | (quint16(quint8(info.dateFormat)) << 8));
    f.digits = info.digits;
    f.trailingZeros = qint16(info.flags & NumberFormat::TrailingZeros);
    return f;
}

void LegacyDefaultFormat::applyTo(NumberFormat &format) const
{
    format.digits = digits;
    format.notation = qint16(quint8(quint16(notationAndDate) & 0xFF));
    // Shifting the unsigned value brings in no sign bits; 258 gives 1 here and 2 above.
    format.dateFormat = qint16(quint8(quint16(notationAndDate) >> 8));
    if (trailingZeros != 0)
        format.setFlags(NumberFormat::TrailingZeros);
    else
        format.clearFlags(NumberFormat::TrailingZeros);
}

QDataStream &operator<<(QDataStream &out, const LegacyDefaultFormat &f)
{
    return out << f.notationAndDate << f.digits << f.trailingZeros;
}

QDataStream &operator>>(QDataStream &in, LegacyDefaultFormat &f)
{
    return in >> f.notationAndDate >> f.digits >> f.trailingZeros;
}
