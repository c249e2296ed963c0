/*
 * Reads a table cell from its current or older stream layout and writes the current one. Both
 * readers fill the same fields, with the older one translating colour codes and widening packed
 * bytes, and both end with the length-prefixed text. The stream carries no field markers, so the
 * order of the reads is the format itself.
 */
#include "core/MacTableCell.h"

#include "core/LegacyCodes.h"

#include <QDataStream>

namespace {

QByteArray readShortText(QDataStream &in)
{
    quint8 n = 0;
    in >> n;
    QByteArray text(n, '\0');
    // A text cut short marks the stream as failed, which is how the caller of the cell readers
    // learns of it.
    if (n > 0 && in.readRawData(text.data(), n) != n) {
        in.setStatus(QDataStream::ReadPastEnd);
        return QByteArray();
    }
    if (n % 2 == 1)
        in.skipRawData(1);
    return text;
}

// Splits a packed byte into colour (high four bits) and style (low four): 0x73 gives the palette
// index of legacy colour 7 in the high byte and 3 in the low byte.
quint16 unpackOlder(quint8 b)
{
    return quint16((legacyColorToPaletteIndex(b >> 4) << 8) | (b & 15));
}

} // namespace

void MacTableCell::read(QDataStream &in)
{
    qint8 colour = 0, align = 0, s1 = 0, s2 = 0, f = 0;
    qint16 h = 0, v = 0, b = 0;
    in >> fontNumber >> size >> styleBits >> colour >> align >> h >> v >> b >> s1 >> s2 >> f;
    textColor = quint8(colour);
    alignment = quint8(align);
    hLine = quint16(h);
    vLine = quint16(v);
    background = quint16(b);
    span1 = quint8(s1);
    span2 = quint8(s2);
    flag = quint8(f);
    text = readShortText(in);
    if (size <= 1)
        size = 1;
}

void MacTableCell::readOlder(QDataStream &in)
{
    qint8 colour = 0, align = 0, s1 = 0, s2 = 0, f = 0;
    // The byte after the background has no field here but must be consumed, or the spans would be
    // read one byte early.
    quint8 h = 0, v = 0, b = 0, skipped = 0;
    in >> fontNumber >> size >> styleBits >> colour >> align >> h >> v >> b >> skipped >> s1 >> s2 >> f;
    textColor = quint8(legacyColorToPaletteIndex(colour));
    alignment = quint8(align);
    hLine = unpackOlder(h);
    vLine = unpackOlder(v);
    background = unpackOlder(b);
    span1 = quint8(s1);
    span2 = quint8(s2);
    flag = 0;
    text = readShortText(in);
    if (size <= 1)
        size = 1;
}

void MacTableCell::write(QDataStream &out) const
{
    // The length is stored in one byte, hence the cut at 255.
    const QByteArray bytes = text.left(255);
    out << fontNumber << size << styleBits << qint8(textColor) << qint8(alignment) << qint16(hLine)
        << qint16(vLine) << qint16(background) << qint8(span1) << qint8(span2) << qint8(flag)
        << quint8(bytes.size());
    out.writeRawData(bytes.constData(), bytes.size());
    if (bytes.size() % 2 == 1)
        out << quint8(0);
}

int MacTableCell::streamSize() const
{
    // Must agree with write(), since the record's offset table is built from it: 3 text bytes take
    // 18 + 3 + 1 = 22.
    const int n = qMin(text.size(), 255);
    return 18 + n + (n % 2);
}
