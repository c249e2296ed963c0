#pragma once

#include "core/MacPoint.h"

#include <QByteArray>
#include <QtGlobal>

class LAttributes;
class PlotLabel;
class QDataStream;

// A text label of the plot documents of versions 7 to 11 (read only): 92
// bytes in versions 7 and 8, whose text field is 60 bytes, 258 in versions
// 9 to 11 (226 bytes). In stream order:
//   text                     a length byte and the text in the application
//                            encoding, in the field
//   position, (ignored)      2 MacPoint
//   nine int16               flags (bit 0 set: no label), rotation,
//                            alignment, font number, style bits, size,
//                            kind, colour, one word not used
//   variable                 int8, then one skipped byte
//   (ignored), erase         int16, int16
struct LegacyLabelRecordV7
{
    static constexpr int ShortBytes = 92;
    static constexpr int LongBytes = 258;
    static constexpr int ShortTextBytes = 60;
    static constexpr int LongTextBytes = 226;
    static constexpr qint16 NoLabelFlag = 0x1;
    static constexpr int WordCount = 9;

    static int bytesOfVersion(int version) { return version <= 8 ? ShortBytes : LongBytes; }

    qint16 flags() const { return words[0]; }
    qint16 kind() const { return words[6]; }
    bool isLabel() const { return !(flags() & NoLabelFlag); }
    // The text (its line ends made LF) as one run in the attributes' style,
    // their colour, rotation and alignment; kind, variable and position
    // from the record, erase from its word. An empty label for flag bit 0.
    PlotLabel toLabel(const LAttributes &attributes) const;

    QByteArray textField;
    MacPoint position;
    MacPoint point2;
    qint16 words[WordCount] = {};
    qint8 variable = 0;
    qint8 skipped = 0;
    qint16 word = 0;
    qint16 eraseBackground = 0;
};

// The field of the version's size; a short stream throws ZPException(8, 16)
// and leaves the record as it was.
QDataStream &readLegacyLabelRecordV7(QDataStream &in, LegacyLabelRecordV7 &record, int version);
