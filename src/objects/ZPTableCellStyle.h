#pragma once

#include <QFont>
#include <QString>

class QDataStream;

// The look of one table cell: font, text colour and alignment, the lines
// along its bottom and right edges and its background. Colours are
// palette indices.
struct ZPTableCellStyle
{
    virtual ~ZPTableCellStyle() = default;

    QString fontFamily = QStringLiteral("Arial");
    qint32 fontSize = 12;
    qint32 styleBits = 0;   // 1 bold, 2 italic, 4 underline, 8 overline, 0x10 strike-out
    qint32 textColor = 7;
    qint32 alignment = 3;   // 2 right, 3 centred, any other left
    qint32 horizontalLineStyle = 3;
    qint32 horizontalLineColor = 7;
    qint32 verticalLineStyle = 3;
    qint32 verticalLineColor = 7;
    qint32 backgroundPattern = 2;   // 1 none, 2 white, 3-7 shades
    qint32 backgroundColor = 7;

    // Smallest and largest size a cell draws at; the stored size is kept
    // whatever it is.
    static constexpr int kMinDrawnSize = 1;
    static constexpr int kMaxDrawnSize = 999;

    // QFont(family, size) with weight 75 for bit 1, italic for bit 2 and
    // underline, overline and strike-out for bits 4, 8 and 0x10.
    QFont font() const;

    bool operator==(const ZPTableCellStyle &o) const;
    bool operator!=(const ZPTableCellStyle &o) const { return !(*this == o); }
};

// The tagged record: the family, then the ten integers in field order. A
// wrong tag or version throws ZPException(9, 14) or (10, 15); a record cut
// short leaves the style as it was.
QDataStream &operator<<(QDataStream &out, const ZPTableCellStyle &style);
QDataStream &operator>>(QDataStream &in, ZPTableCellStyle &style);
