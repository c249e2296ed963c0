#pragma once

#include <QtGlobal>

class ColumnInfo;
class NumberFormat;
class QDataStream;

// The default number format of an older data document's header (6 bytes).
struct LegacyDefaultFormat
{
    // High byte the date format code, low byte the notation.
    qint16 notationAndDate = 0;
    qint16 digits = 0;
    // 1 when the format keeps trailing zeros.
    qint16 trailingZeros = 0;

    static LegacyDefaultFormat fromColumnInfo(const ColumnInfo &info);
    void clear() { *this = LegacyDefaultFormat(); }
    // Digits, notation, date format and the trailing-zeros flag; the other
    // fields and flags stay.
    void applyTo(NumberFormat &format) const;
};

QDataStream &operator<<(QDataStream &out, const LegacyDefaultFormat &f);
QDataStream &operator>>(QDataStream &in, LegacyDefaultFormat &f);
