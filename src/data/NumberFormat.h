#pragma once

#include <QtGlobal>

class QDataStream;

// How a column or value shows and reads its numbers, dates and times.
class NumberFormat
{
public:
    enum Notation : qint16 { Scientific = 0, Fixed = 1, General = 2, Engineering = 3 };
    enum Flag : qint16 {
        TrailingZeros = 1,   // keep trailing zeros
        Thousands = 2,       // thousands separators
        UseTimeFormat = 4    // a time column shows its values by timeFormat
    };

    NumberFormat() = default;
    NumberFormat(qint16 notation, qint16 dateFormat, qint16 timeFormat, qint16 digits, qint16 flags)
        : notation(notation), dateFormat(dateFormat), timeFormat(timeFormat), digits(digits), flags(flags)
    {
    }
    NumberFormat(const NumberFormat &) = default;
    NumberFormat &operator=(const NumberFormat &) = default;
    virtual ~NumberFormat();

    void setNotation(int n) { notation = qint16(n); }
    void setDateFormat(int d) { dateFormat = qint16(d); }
    void setTimeFormat(int t) { timeFormat = qint16(t); }
    void setDigits(int d) { digits = qint16(d); }
    void setFlags(int bits) { flags = qint16(flags | bits); }
    void clearFlags(int bits) { flags = qint16(flags & ~bits); }
    void setFlagWord(int word) { flags = qint16(word); }
    void setFormat(const NumberFormat &other);
    NumberFormat formatCopy() const;

    bool keepsTrailingZeros() const { return flags & TrailingZeros; }
    bool showsThousands() const { return flags & Thousands; }
    bool usesTimeFormat() const { return flags & UseTimeFormat; }

    bool sameFormat(const NumberFormat &o) const
    {
        return notation == o.notation && dateFormat == o.dateFormat && timeFormat == o.timeFormat
            && digits == o.digits && flags == o.flags;
    }

    // The tagged NumberFormat record (16 bytes).
    void write(QDataStream &out) const;
    // Reads a NumberFormat record; a wrong tag or version, or a record cut
    // short, throws and leaves the format unchanged.
    void read(QDataStream &in);

    qint16 notation = 0;
    qint16 dateFormat = 0;
    qint16 timeFormat = 0;
    qint16 digits = 0;
    qint16 flags = 0;
};
