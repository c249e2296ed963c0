#pragma once

#include <QByteArray>

class QDataStream;

// One cell of a legacy table record.
struct MacTableCell
{
    qint16 fontNumber = 0;   // family, through the document's font table
    qint16 size = 12;        // legacy units (display size x 96 / 72)
    qint16 styleBits = 0;    // 1 bold, 2 italic, 4 underline
    quint8 textColor = 7;    // palette index
    quint8 alignment = 2;
    quint16 hLine = 0x0703;  // colour index x 256 + line style
    quint16 vLine = 0x0703;
    quint16 background = 0x0702;   // colour index x 256 + fill pattern
    quint8 span1 = 0;
    quint8 span2 = 0;
    quint8 flag = 0;
    // At most 255 bytes in the application's text encoding.
    QByteArray text;

    // The current form: 18 bytes, the text and a zero byte after an odd
    // text length, so every cell ends on an even count.
    void read(QDataStream &in);
    // The form of older documents, with legacy colour codes.
    void readOlder(QDataStream &in);
    void write(QDataStream &out) const;
    // The bytes write() takes.
    int streamSize() const;
};
