#pragma once

#include "core/MacPoint.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class MacFontTable;
class PlotLabel;
class QDataStream;

// The fixed-size text labels of the older plot documents (read only):
//   text                     a length byte and the text in the application
//                            encoding, in a field of 226 bytes (the
//                            256-byte label of versions 9 to 12) or 60
//                            bytes (the 90-byte label of versions 7 and 8,
//                            LegacyShortLabelV7)
//   position, (ignored)      2 MacPoint
//   flags                    int16, bit 0 set: no label
//   rotation, alignment      int16, int16
//   font number              int16 (ignored in the 90-byte label)
//   style bits               int16: 1 bold, 2 italic, 4 underline
//   size                     int16, legacy size
//   kind                     int16
//   colour                   int16: a palette index, a QuickDraw colour
//                            constant in the documents of versions 7 to 11
//   variable                 int8, then one skipped byte
//   (ignored), erase         int16, int16
struct LegacyShortLabelRecord
{
    static constexpr int Bytes = 256;
    static constexpr int TextFieldBytes = 226;
    static constexpr int V7Bytes = 90;
    static constexpr int V7TextFieldBytes = 60;
    static constexpr qint16 NoLabelFlag = 0x1;

    // Flag bit 0 set: an empty label. Otherwise flag word 0, rotation,
    // alignment, kind and the variable byte copied, second index 0, the
    // position, erase = its word not 0, and the text (its length byte at
    // most the field's width minus one, the line ends normalised) as one
    // run in the family of the font number at the display size, with the
    // style bits and the colour.
    PlotLabel toLabel(const MacFontTable &fonts) const;
    // The version-7 labels (either size): the caller's family and the
    // colour a QuickDraw constant made a palette index.
    PlotLabel toLabelV7(const QString &family) const;

    QByteArray textField;   // TextFieldBytes or V7TextFieldBytes
    MacPoint position;
    MacPoint point2;
    qint16 flags = 0;
    qint16 rotation = 0;
    qint16 alignment = 0;
    qint16 fontNumber = 0;
    qint16 styleBits = 0;
    qint16 size = 0;
    qint16 kind = 0;
    qint16 color = 0;
    qint8 variable = 0;
    qint8 skipped = 0;
    qint16 word = 0;
    qint16 eraseBackground = 0;
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyShortLabelRecord(QDataStream &in, LegacyShortLabelRecord &record);
QDataStream &readLegacyShortLabelV7(QDataStream &in, LegacyShortLabelRecord &record);
