#pragma once

#include <QString>
#include <QtGlobal>

class QDataStream;

// The flat text style of a label: style flags, rotation, alignment, font,
// colour, label kind and whether its background is erased.
class LAttributes
{
public:
    enum StyleFlag : qint16 { Bold = 0x1, Italic = 0x2, Underline = 0x4, Overline = 0x8, StrikeOut = 0x10 };
    // Rotations: none, -90, -180 and -270 degrees.
    enum Rotation : qint16 { NoRotation, Minus90, Minus180, Minus270 };
    enum Alignment : qint16 { AlignLeft, AlignRight, AlignCentre };

    LAttributes() = default;
    LAttributes(const LAttributes &) = default;
    LAttributes &operator=(const LAttributes &) = default;
    virtual ~LAttributes();

    bool operator==(const LAttributes &o) const;
    bool operator!=(const LAttributes &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record and then
    // leaves the object as it was.
    QDataStream &read(QDataStream &in);

    qint16 styleFlags = 0;
    qint16 rotation = NoRotation;
    qint16 alignment = AlignLeft;
    QString fontFamily;
    qint16 pointSize = 12;
    qint16 color = 7;        // palette index
    qint16 labelKind = 0;
    bool eraseBackground = false;
};

QDataStream &operator<<(QDataStream &out, const LAttributes &attributes);
QDataStream &operator>>(QDataStream &in, LAttributes &attributes);
