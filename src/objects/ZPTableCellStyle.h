#pragma once

#include <QString>
#include <QtGlobal>

class QDataStream;

// The look of one table cell: its font, text colour and alignment, its
// bottom and right lines and its background.
struct ZPTableCellStyle
{
    QString family = QStringLiteral("Arial");
    qint32 size = 12;
    qint32 styleBits = 0;       // 1 bold, 2 italic, 4 underline, 8 overline, 0x10 strike-out
    qint32 textColor = 7;
    qint32 alignment = 3;       // 1 left, 2 right, 3 centre
    qint32 hLineStyle = 3;
    qint32 hLineColor = 7;
    qint32 vLineStyle = 3;
    qint32 vLineColor = 7;
    qint32 backPattern = 2;
    qint32 backColor = 7;

    bool operator==(const ZPTableCellStyle &o) const;
    bool operator!=(const ZPTableCellStyle &o) const { return !(*this == o); }
};

// Tag, version 1, the family, then the ten numbers in field order.
QDataStream &operator<<(QDataStream &out, const ZPTableCellStyle &s);
QDataStream &operator>>(QDataStream &in, ZPTableCellStyle &s);
