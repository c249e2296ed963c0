#pragma once

#include <QString>
#include <QtGlobal>

class QDataStream;

// How the tick labels of an axis, and the other number labels of a plot,
// write their values. The first five words use the codes of NumberFormat.
class LabelFormat
{
public:
    // Bits of the first option word.
    enum OptionA : qint16 {
        KeepTrailingZeros = 0x1,
        ThousandsSeparators = 0x2,
        UseTimeCode = 0x4  // date/time values are written by the time code
    };
    // Bits of the second option word; 0x10..0x80 choose the exponent style.
    enum OptionB : qint16 {
        ShowPrefix = 0x1,
        ShowSuffix = 0x2,
        ShortYear = 0x4,
        ExponentSpaceTimesTen = 0x10,  // 1.5 x 10^3
        ExponentTimesTen = 0x20,       // 1.5x10^3
        ExponentLetter = 0x40,         // 1.5e+3
        ExponentUpperLetter = 0x80,    // 1.5E+3
        ExponentStyleMask = 0xF0       // none of them: 1.5 10^3
    };

    LabelFormat() = default;
    LabelFormat(const LabelFormat &) = default;
    LabelFormat &operator=(const LabelFormat &) = default;
    virtual ~LabelFormat();

    bool showTrailingZeros() const { return optionsA & KeepTrailingZeros; }
    bool showThousands() const { return optionsA & ThousandsSeparators; }
    bool usesTimeCode() const { return optionsA & UseTimeCode; }
    bool showPrefix() const { return optionsB & ShowPrefix; }
    bool showSuffix() const { return optionsB & ShowSuffix; }
    bool shortYear() const { return optionsB & ShortYear; }

    void setShowTrailingZeros(bool on) { setBit(optionsA, KeepTrailingZeros, on); }
    void setShowThousands(bool on) { setBit(optionsA, ThousandsSeparators, on); }
    void setUsesTimeCode(bool on) { setBit(optionsA, UseTimeCode, on); }
    void setShowPrefix(bool on) { setBit(optionsB, ShowPrefix, on); }
    void setShowSuffix(bool on) { setBit(optionsB, ShowSuffix, on); }
    void setShortYear(bool on) { setBit(optionsB, ShortYear, on); }

    // OR / AND-NOT a mask into the second option word.
    void setOptionBits(int mask) { optionsB = qint16(optionsB | mask); }
    void clearOptionBits(int mask) { optionsB = qint16(optionsB & ~mask); }

    bool operator==(const LabelFormat &o) const;
    bool operator!=(const LabelFormat &o) const { return !(*this == o); }

    // The tagged record: six int16 words, then prefix and suffix.
    QDataStream &write(QDataStream &out) const;
    // A wrong tag or version or a cut record throws ZPException and leaves
    // the format as it was.
    QDataStream &read(QDataStream &in);

    qint16 notation = 2;
    qint16 dateFormat = 0;
    qint16 timeFormat = 0;
    qint16 digits = 4;
    qint16 optionsA = 0;
    qint16 optionsB = 0;
    QString prefix;
    QString suffix;

private:
    static void setBit(qint16 &word, int bit, bool on)
    {
        word = qint16(on ? (word | bit) : (word & ~bit));
    }
};

QDataStream &operator<<(QDataStream &out, const LabelFormat &format);
QDataStream &operator>>(QDataStream &in, LabelFormat &format);
