#pragma once

#include <QString>
#include <QtGlobal>

class MacFontTable;
class QDataStream;
class ZPStyleRun;

// One style run of a text label in the older plot documents (10 bytes,
// five int16): the start in the text, the font number, style bits (1 bold,
// 2 italic, 4 underline), the legacy size (display size x 96 / 72) and the
// palette colour.
struct LegacyStyleRun
{
    static constexpr int Bytes = 10;
    static constexpr qint16 Bold = 0x1;
    static constexpr qint16 Italic = 0x2;
    static constexpr qint16 Underline = 0x4;

    // The family's number (1 when the table has none), the start limited
    // to 0..32767.
    static LegacyStyleRun fromStyleRun(const ZPStyleRun &run, const MacFontTable &fonts);
    // The run in that family (convertLegacyStyleRun without the table).
    ZPStyleRun toStyleRun(const QString &family) const;

    qint16 start = 0;
    qint16 fontNumber = 0;
    qint16 styleBits = 0;
    qint16 size = 0;
    qint16 color = 0;
};

// A run in a font of the number's family (the table's default when the
// number is unknown) at the display size of the legacy size, bold, italic
// and underline from the style bits, with the colour and start as they
// are.
ZPStyleRun convertLegacyStyleRun(const LegacyStyleRun &run, const MacFontTable &fonts);

// A size below 1 is read as 1. A short stream throws ZPException(8, 16)
// and leaves the run as it was.
QDataStream &readLegacyStyleRun(QDataStream &in, LegacyStyleRun &run);
QDataStream &writeLegacyStyleRun(QDataStream &out, const LegacyStyleRun &run);
