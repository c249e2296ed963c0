#pragma once

#include <QString>
#include <QtGlobal>

class QDataStream;

// The flat text style of a plot label: the defaults of the label kinds, the
// attributes captured from template plots and the text tool's current style.
class LAttributes
{
public:
    // Bits of styleFlags.
    enum StyleFlag : qint16 {
        Bold = 0x1,
        Italic = 0x2,
        Underline = 0x4,
        Overline = 0x8,
        StrikeOut = 0x10
    };

    LAttributes() = default;
    LAttributes(const LAttributes &) = default;
    LAttributes &operator=(const LAttributes &) = default;
    virtual ~LAttributes();

    bool operator==(const LAttributes &o) const;
    bool operator!=(const LAttributes &o) const { return !(*this == o); }

    // The tagged record: tag, version 1, then the fields in order.
    QDataStream &write(QDataStream &out) const;
    // A wrong tag or version throws; the record is then left as it was,
    // and so it is when the stream runs out.
    QDataStream &read(QDataStream &in);

    qint16 styleFlags = 0;
    qint16 rotation = 0;    // 0 none, 1 -90 degrees, 2 -180, 3 -270
    qint16 alignment = 0;   // 0 left, 1 right, 2 centred on the anchor
    QString fontFamily;
    qint16 pointSize = 12;
    qint16 color = 7;       // palette index
    qint16 labelKind = 0;
    bool eraseBackground = false;
};

QDataStream &operator<<(QDataStream &out, const LAttributes &a);
QDataStream &operator>>(QDataStream &in, LAttributes &a);
