#pragma once

#include <QtGlobal>

class LabelFormat;
class QDataStream;

// An axis number format of the plot documents of versions 7 to 11 (6
// bytes): int16 notation, int16 digits, int16 show trailing zeros (not 0).
struct LegacyNumberFormatV7
{
    static constexpr int Bytes = 6;

    // Notation, digits and the trailing-zeros option into the format; the
    // rest of it stays.
    void applyTo(LabelFormat &format) const;
    LabelFormat toLabelFormat() const;

    qint16 notation = 0;
    qint16 digits = 0;
    qint16 trailingZeros = 0;
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyNumberFormatV7(QDataStream &in, LegacyNumberFormatV7 &record);
