#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

class LAttributes;
class MacFontTable;
class PlotSettings;
class QDataStream;

// A text style of the older plot documents (16 bytes, eight int16):
// rotation, font number, style bits (1 bold, 2 italic, 4 underline),
// legacy size (display size x 96 / 72), colour, label kind, the
// application's text setting (ignored when read), flags (bit 0 erase the
// background; 16 centred, else 256 right aligned). The readers of versions
// 7 to 20 also know it as LegacyLabelAttributes.
//
// The documents store the plot's tick sizes in the same eight words (the
// legacy tick-size record, LegacyTickSizes): the four tick lengths, 100,
// the error-bar cap length, the axis line thickness and the line
// thickness in percent (fromDefaults, copyLegacyTickSizes).
struct LegacyTextStyleRecord
{
    static constexpr int Bytes = 16;
    static constexpr qint16 EraseFlag = 0x1;
    static constexpr qint16 CentredFlag = 0x10;
    static constexpr qint16 RightFlag = 0x100;

    // The family's number in the table (1 when it has none); the size
    // made legacy; the alignment as the flags' 16 (centred) or 256 (right).
    static LegacyTextStyleRecord fromAttributes(const LAttributes &attributes, const MacFontTable &fonts,
                                                qint16 textSetting = 0);
    // The tick-size words of the settings.
    static LegacyTextStyleRecord fromDefaults(const PlotSettings &settings);

    // Rotation, colour and kind copied; the family of the font number
    // (the table's default when unknown), the style bits masked with 7, the
    // display size, erase from bit 0 of the flags' low byte, alignment 2
    // (centred) for 16, else 1 (right) for 256, else 0.
    LAttributes toAttributes(const MacFontTable &fonts) const;
    // The version-7 text style: the same with the caller's family and the
    // colour a QuickDraw constant made a palette index.
    LAttributes toAttributesV7(const QString &family) const;

    qint16 rotation = 0;
    qint16 fontNumber = 0;
    qint16 styleBits = 0;
    qint16 size = 0;
    qint16 color = 0;
    qint16 kind = 0;
    qint16 textSetting = 0;
    qint16 flags = 0;
};

// The first four words of a tick-size record: the four tick lengths of
// AxisOptions (major inside, major outside, minor inside, minor outside).
std::array<qint16, 4> copyLegacyTickSizes(const LegacyTextStyleRecord &record);

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyTextStyleRecord(QDataStream &in, LegacyTextStyleRecord &record);
QDataStream &writeLegacyTextStyleRecord(QDataStream &out, const LegacyTextStyleRecord &record);
