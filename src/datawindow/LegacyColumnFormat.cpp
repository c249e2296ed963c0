/*
 * Converts a column's format and name to and from the fixed-size record, and streams that record.
 */
#include "datawindow/LegacyColumnFormat.h"

#include "core/StreamPrimitives.h"
#include "data/ColumnInfo.h"

#include <QDataStream>

LegacyColumnFormat LegacyColumnFormat::fromColumnInfo(const ColumnInfo &info)
{
    LegacyColumnFormat f;
    // The codes are narrowed to one-byte fields, so values outside -128 to 127 do not survive.
    f.notation = qint8(info.notation);
    f.dateFormat = qint8(info.dateFormat);
    f.timeFormat = qint8(info.timeFormat);
    f.digits = qint8(info.digits);
    f.flags = info.flags;
    f.name = toFixedCString(info.name, NameBytes);
    return f;
}

NumberFormat LegacyColumnFormat::toNumberFormat() const
{
    return NumberFormat(notation, dateFormat, timeFormat, digits, flags);
}

QString LegacyColumnFormat::columnName() const
{
    // Without a zero byte indexOf gives -1, and the whole field is taken as the name.
    const int zero = name.indexOf('\0');
    return decodeWithAppCodec(zero < 0 ? name.left(NameBytes) : name.left(zero));
}

void readLegacyColumnFormat(QDataStream &in, LegacyColumnFormat &f)
{
    in >> f.marker >> f.notation >> f.dateFormat >> f.timeFormat >> f.digits >> f.reserved >> f.flags;
    f.name = QByteArray(LegacyColumnFormat::NameBytes, '\0');
    // A short read marks the stream as ended early; the unread tail of the name stays zero.
    if (in.readRawData(f.name.data(), f.name.size()) != f.name.size())
        in.setStatus(QDataStream::ReadPastEnd);
}

void writeLegacyColumnFormat(QDataStream &out, const LegacyColumnFormat &f)
{
    out << f.marker << f.notation << f.dateFormat << f.timeFormat << f.digits << f.reserved << f.flags;
    const int zero = f.name.indexOf('\0');
    // The cap of 127 bytes leaves the last byte of the field outside the text: a name of 128 bytes
    // without a zero loses its final byte.
    const int length = qMin(zero < 0 ? f.name.size() : zero, LegacyColumnFormat::NameBytes - 1);
    writeFixedField(out, f.name.constData(), length, LegacyColumnFormat::NameBytes, 0);
}
