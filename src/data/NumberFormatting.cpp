/*
 * Turns doubles into text and number texts back into doubles, with the characters that
 * textSyntaxChars supplies. Formatting lets writeDouble produce the digits, then groups them,
 * strips zeros and swaps the two separators. Parsing runs the other way: it swaps the separators
 * back, reduces the text to a plain numeral and converts that by C-locale rules. The swap must
 * come last in one direction and first in the other, because the steps between look for c.decimal
 * and c.group unswapped. Lengths are passed in hundredths of an inch and shown in inches or
 * centimetres.
 */
#include "data/NumberFormatting.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/DateTimeFormat.h"

#include <QByteArray>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {


// These values must equal those of NumberFormat::Notation, because a format's notation field
// reaches writeDouble unconverted.
enum Notation { Scientific = 0, Fixed = 1, General = 2, Engineering = 3 };

// Room for one formatted number; longer texts (absurd digit counts) move
// to the heap by themselves.
using Buffer = QVarLengthArray<char16_t, 96>;

QString toQString(const char16_t *text, int length)
{
    return QString(reinterpret_cast<const QChar *>(text), length);
}

// floor(a / b) for b > 0.
int floorDiv(int a, int b)
{
    // C++ division truncates toward zero, so a negative a with a remainder needs one less: -4 / 3
    // gives -1, but the floor is -2.
    const int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The rounding addends 5 x 10^-k as the compiler reads the literals.
constexpr double kAddends[17] = {5,     0.5,   0.05,  0.005, 5e-4,  5e-5,  5e-6,  5e-7, 5e-8,
                                 5e-9,  5e-10, 5e-11, 5e-12, 5e-13, 5e-14, 5e-15, 5e-16};

// Writes the number into out, which has room for formattedLengthBound(d)
// characters, and returns the length.
int writeDouble(char16_t *out, double x, int d, int notation, const NumberChars &c)
{
    // Brings x to m x 10^n with 1 <= m < 10, chooses layout and digit count, adds half a unit of
    // the last digit, then peels the digits off m. 123.456 in Fixed with d = 2 has n = 2 and count
    // = 5; 1.23456 + 0.00005 is then written as 123.46.
    char16_t *p = out;
    // kMissingNumber is written for infinities and not-a-number; an infinity divided by ten would
    // never fall below 10 and the loop would not end.
    if (!std::isfinite(x))
        x = kMissingNumber;
    if (x < 0) {
        *p++ = c.minus;
        x = -x;
    }

    // Normalise by repeated steps of ten; the steps' own rounding is part
    // of what the digits come out as.
    double m = x;
    // Zero skips both loops and keeps n = 0, since no multiplication would lift it to 1.
    int n = 0;
    if (m > 0) {
        while (m < 1) {
            m *= 10;
            --n;
        }
        while (m >= 10) {
            m /= 10;
            ++n;
        }
    }

    const int s = d == 0 ? 1 : d;
    int effective;
    int count; // digits still to write
    switch (notation) {
    case Fixed:
        // n + 1 digits stand before the point and d after it. Below 1 n is negative, so count can
        // reach zero or less: 0.001 with d = 1 gives -1. Above 20 digits the General rules take
        // over.
        count = d + n + 1;
        if (count > 20) {
            count = s;
            effective = (n < -4 || n >= s) ? Scientific : General;
        } else {
            effective = Fixed;
        }
        break;
    case Scientific:
        count = d + 1;
        effective = Scientific;
        break;
    case Engineering: {
        // k is the length of the integer part, 1 to 3, once the exponent is a multiple of three.
        // Adding 3 corrects the negative remainder: n = -4 gives k = 3, as in 123e-06. count never
        // falls below k, so the integer part is complete.
        const int k = (n % 3 + 3) % 3 + 1;
        count = std::max(s, k);
        effective = Engineering;
        break;
    }
    default:
        // General, and also any notation not listed: scientific below 0.0001 or from 10^s up,
        // plain digits between.
        count = s;
        effective = (n < -4 || n >= s) ? Scientific : General;
        break;
    }

    // With a negative count the first digit lies too far behind the last place shown to round into
    // it. With count 0 the addend is 5: for d = 1, 0.06 has m = 6, reaches 11 and carries to 0.1,
    // while 0.04 stops at 9 and shows 0.0.
    if (count >= 0) {
        m += kAddends[std::min(count, 16)];
        // A carry out of the top digit: 9.996 in Fixed with d = 2 reaches 10.001, so m restarts at
        // 1, n grows and one more digit is written, giving 10.00. The layout is not chosen again,
        // so 999.96 in General with d = 3 becomes 1000, not an exponent form.
        if (m >= 10) {
            m = 1;
            ++n;
            if (effective != Scientific)
                ++count;
        }
    }

    int before; // digits before the decimal point
    int writtenExponent = n;
    if (effective == Scientific) {
        before = 1;
    } else if (effective == Engineering) {
        // Taken after the rounding, so that a carry reaches the exponent: 999.9 with d = 3 now has
        // n = 3 and gives 1.000e+03.
        writtenExponent = 3 * floorDiv(n, 3);
        before = n - writtenExponent + 1;
    } else if (n >= 0) {
        before = n + 1;
    } else {
        *p++ = c.zero;
        // 0.00123 has n = -3 and gets two zeros after the point. When no digit is left to write, d
        // zeros fill the places, and d = 0 drops the point too.
        if (!(count <= 0 && d == 0)) {
            *p++ = c.decimal;
            const int zeros = std::max(0, count > 0 ? -n - 1 : d);
            for (int i = 0; i < zeros; ++i)
                *p++ = c.zero;
        }
        before = 0;
    }

    int produced = 0;
    while (count > 0) {
        int digit = 0;
        // A double holds no more than about 16 meaningful digits, so later places are filled with
        // zeros. The clamp keeps rounding drift in m from producing a character that is not a
        // digit.
        if (produced < 16) {
            digit = std::clamp(int(m), 0, 9);
            m = (m - digit) * 10;
        }
        ++produced;
        *p++ = char16_t(c.zero + digit);
        // Leaving before the point is written keeps a whole number such as 123 free of a trailing
        // point.
        if (--count == 0)
            break;
        if (before > 0 && --before == 0)
            *p++ = c.decimal;
    }

    if (effective == Scientific || effective == Engineering) {
        int e = writtenExponent;
        *p++ = c.exponent;
        if (e < 0) {
            *p++ = c.minus;
            e = -e;
        } else {
            *p++ = c.plus;
        }
        // The exponent has at least two digits and a third only from 100 up.
        if (e >= 100)
            *p++ = char16_t(c.zero + (e / 100) % 10);
        *p++ = char16_t(c.zero + (e / 10) % 10);
        *p++ = char16_t(c.zero + e % 10);
    }
    return int(p - out);
}

// An upper bound of the characters writeDouble writes for d digits.
int formattedLengthBound(int d)
{
    // Up to 28 digits this stays within the 96 characters that Buffer holds inline. The minimum of
    // 22 covers the Fixed layout, which can write 20 digits and a carry even when d is small.
    return 2 * std::max(std::abs(d), 22) + 40;
}

// Digit counts come from 16-bit fields; a wider one is held to that range
// so that no count below can overflow.
int clampDigits(int d)
{
    return std::clamp(d, -32767, 32767);
}

int stripZeros(char16_t *text, int length, const NumberChars &c)
{
    // Without a decimal point the zeros carry value, so 100 is left as it is.
    if (std::find(text, text + length, c.decimal) == text + length)
        return length;
    int end = length;
    // Only the mantissa loses its zeros; the exponent then moves up behind it, so 1.500e+03
    // becomes 1.5e+03.
    for (int i = length - 1; i >= 0; --i) {
        if (text[i] == c.exponent || text[i] == c.exponentUpper) {
            end = i;
            break;
        }
    }
    int i = end - 1;
    while (i >= 0 && text[i] == c.zero)
        --i;
    // A point with nothing left behind it goes as well: 2.00 becomes 2.
    const int cut = (i >= 0 && text[i] == c.decimal) ? i : i + 1;
    if (cut == end)
        return length;
    std::copy(text + end, text + length, text + cut);
    return length - (end - cut);
}

// Copies text into out (room for length + length / 3 + 1) with the first
// run of digits grouped; returns the new length.
int groupDigits(const char16_t *text, int length, char16_t *out, const NumberChars &c)
{
    int first = 0;
    while (first < length && !c.isDigit(text[first]))
        ++first;
    if (first == length) {
        std::copy(text, text + length, out);
        return length;
    }
    int last = first;
    while (last < length && c.isDigit(text[last]))
        ++last;
    // The first digit is copied together with what precedes it, so no separator can follow a sign:
    // -123456 becomes -123,456. A fraction and an exponent lie behind the first run and are copied
    // unchanged.
    char16_t *p = std::copy(text, text + first + 1, out);
    for (int i = first + 1; i < last; ++i) {
        if ((last - i) % 3 == 0)
            *p++ = c.group;
        *p++ = text[i];
    }
    p = std::copy(text + last, text + length, p);
    return int(p - out);
}

void swapChars(char16_t *text, int length, const NumberChars &c)
{
    for (int i = 0; i < length; ++i) {
        if (text[i] == c.decimal)
            text[i] = c.group;
        else if (text[i] == c.group)
            text[i] = c.decimal;
    }
}

char16_t *mutableUnits(QString &text)
{
    // The non-const data() detaches the string, so other QStrings sharing the text keep theirs.
    return reinterpret_cast<char16_t *>(text.data());
}

void stripTrailingZeros(QString &text, const NumberChars &c)
{
    if (text.isEmpty())
        return;
    const int length = stripZeros(mutableUnits(text), text.size(), c);
    text.truncate(length);
}

void insertThousandsSeparators(QString &text, const NumberChars &c)
{
    if (text.isEmpty())
        return;
    Buffer out(text.size() + text.size() / 3 + 1);
    const int length = groupDigits(reinterpret_cast<const char16_t *>(text.constData()), text.size(),
                                   out.data(), c);
    // Grouping only inserts, so an equal length means an unchanged text and saves the new string.
    if (length != text.size())
        text = toQString(out.data(), length);
}

void swapDecimalAndGroupChars(QString &text, const NumberChars &c)
{
    if (text.isEmpty())
        return;
    swapChars(mutableUnits(text), text.size(), c);
}

// formatDouble with the usual finishing steps done on the buffer, so a
// cell or a report value costs one string allocation.
QString formatFinished(double x, int digits, int notation, bool group, bool strip, const NumberChars &c)
{
    digits = clampDigits(digits);
    Buffer buffer(formattedLengthBound(digits));
    int length = writeDouble(buffer.data(), x, digits, notation, c);
    if (group) {
        Buffer grouped(length + length / 3 + 1);
        length = groupDigits(buffer.data(), length, grouped.data(), c);
        buffer = grouped;
    }
    if (strip)
        length = stripZeros(buffer.data(), length, c);
    // Must stay last, since stripZeros looks for c.decimal. With grouping, 1234.5 goes through
    // 1,234.5 to 1.234,5.
    if (c.useComma)
        swapChars(buffer.data(), length, c);
    return toQString(buffer.data(), length);
}

// A value truncated toward zero to 32 bits; a value that is not finite or
// lies outside the range gives the smallest int, as a long column stores.
qint32 truncateToInt32(double x)
{
    // The open bounds lie one past the range because truncation brings 2147483647.9 back into it.
    // The negated test also catches not-a-number.
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return std::numeric_limits<qint32>::min();
    return qint32(x);
}

// The C-locale conversion of a text of ASCII number characters: the whole
// text must be the number; a text that does not convert gives 0, one that
// overflows an infinity, as Qt's own conversion answers.
double convertNumberAscii(const char *text, int length)
{
    if (length <= 0)
        return 0;
    const char *begin = text;
    const char *end = text + length;
    // Qt takes one leading plus sign; std::from_chars takes none.
    if (*begin == '+' && length > 1 && begin[1] != '+' && begin[1] != '-')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // Characters left over void the whole text: 12-3 gives 0, not 12.
    if (result.ptr != end)
        return 0;
    if (result.ec == std::errc())
        return value;
    // from_chars reports overflow and underflow alike and leaves value untouched, so Qt's
    // conversion has to tell them apart.
    if (result.ec == std::errc::result_out_of_range)
        return QByteArray::fromRawData(text, length).toDouble();
    return 0;
}

bool isAsciiNumberChar(char16_t ch)
{
    return (ch >= '0' && ch <= '9') || ch == '.' || ch == '+' || ch == '-' || ch == 'e' || ch == 'E';
}

// The C-locale conversion of any text.
double convertNumber(const QString &text)
{
    const int length = text.size();
    if (length == 0)
        return 0;
    QVarLengthArray<char, 64> ascii(length);
    const QChar *units = text.constData();
    for (int i = 0; i < length; ++i) {
        const char16_t ch = units[i].unicode();
        if (!isAsciiNumberChar(ch))
            return text.toDouble(); // white space and the like: Qt decides
        ascii[i] = char(ch);
    }
    return convertNumberAscii(ascii.data(), length);
}

// cutNumberText on an ASCII buffer.
int cutAscii(const char *text, int length)
{
    const char *firstPoint = std::find(text, text + length, '.');
    if (firstPoint != text + length) {
        const char *second = std::find(firstPoint + 1, text + length, '.');
        // Without a second point find returns the end and length stays the same. 1.2.3 is cut to
        // 1.2, and the loop below reduces 12e+ to 12.
        length = int(second - text);
    }
    while (length > 0 && !(text[length - 1] >= '0' && text[length - 1] <= '9'))
        --length;
    return length;
}

double bufferValue(const QVarLengthArray<char, 64> &buffer)
{
    return convertNumberAscii(buffer.data(), cutAscii(buffer.data(), buffer.size()));
}

QString autoText()
{
    return appText(479);
}

// A length rounded half up to the digits it is shown with, decided on its
// shortest decimal text rather than on its binary value: 0.25 in is
// 0.635 cm, which no double holds exactly, and the digit loop's steps of
// ten would otherwise show it as 0.63.
double roundLengthHalfUp(double x, int digits, int notation)
{
    if (!std::isfinite(x) || x == 0 || digits < 0 || digits > 15)
        return x;
    int decimals = digits;
    if (notation != Fixed) {
        // General counts digits from the first significant one: 12.7 has magnitude 1, so 7 digits
        // leave 5 decimals.
        const int magnitude = int(std::floor(std::log10(std::fabs(x))));
        decimals = std::max(digits, 1) - 1 - magnitude;
    }
    // Powers of ten up to 10^15 are exact in a double. From 1e15 on, the fifteen digits used below
    // would no longer reach the units, so such values are returned unrounded.
    if (decimals < -15 || decimals > 15)
        return x;
    const double scale = std::pow(10.0, std::abs(decimals));
    double scaled = decimals >= 0 ? x * scale : x / scale;
    if (!(std::fabs(scaled) < 1e15))
        return x;
    // Fifteen significant digits drop the noise of the unit conversion.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, scaled, std::chars_format::scientific, 14);
    std::from_chars(text, written.ptr, scaled);
    // 0.635 with 2 decimals scales to 63.5, becomes 64 and returns as 0.64. Working on the
    // magnitude makes -0.635 give -0.64.
    const double whole = std::copysign(std::floor(std::fabs(scaled) + 0.5), scaled);
    return decimals >= 0 ? whole / scale : whole * scale;
}

QString formatLength(double inchesOrCm, int digits, int notation, bool keepTrailingZeros)
{
    const NumberChars c = numberChars();
    return formatFinished(roundLengthHalfUp(inchesOrCm, digits, notation), digits, notation, false,
                          !keepTrailingZeros, c);
}

double lengthFromHundredths(double hundredths, bool metric)
{
    // 25 hundredths give 0.25 in or 0.635 cm.
    double x = hundredths / 100;
    if (metric)
        x *= 2.54;
    return x;
}

} // namespace

NumberChars numberChars()
{
    // textSyntaxChars() must not return null here. The characters are copied, so a caller that
    // keeps the result works with one set throughout.
    const TextSyntaxChars &t = *textSyntaxChars();
    NumberChars c;
    c.decimal = t.decimalPoint.unicode();
    c.group = t.groupSeparator.unicode();
    c.plus = t.plusSign.unicode();
    c.minus = t.minusSign.unicode();
    c.exponent = t.exponent.unicode();
    c.exponentUpper = t.exponentUpper.unicode();
    c.zero = t.zeroDigit.unicode();
    c.one = t.oneDigit.unicode();
    c.nine = t.nineDigit.unicode();
    c.dLower = t.dayLetter.unicode();
    c.dUpper = t.dayLetterUpper.unicode();
    c.slash = t.dateSeparator.unicode();
    c.space = t.space.unicode();
    c.currency = t.currency.unicode();
    c.bullet = t.bullet.unicode();
    c.useComma = t.useCommaDecimalPoint;
    return c;
}


// ---- Formatting ----------------------------------------------------------

QString formatDouble(double x, int digits, int notation)
{
    const NumberChars c = numberChars();
    digits = clampDigits(digits);
    Buffer buffer(formattedLengthBound(digits));
    const int length = writeDouble(buffer.data(), x, digits, notation, c);
    return toQString(buffer.data(), length);
}

QString formatNumber(double x, int digits, int notation, bool keepTrailingZeros)
{
    const NumberChars c = numberChars();
    return formatFinished(x, digits, notation, false, !keepTrailingZeros, c);
}

QString formatColumnValue(double x, const NumberFormat &format, int valueType)
{
    const NumberChars c = numberChars();
    const bool keep = format.flags & NumberFormat::TrailingZeros;
    const bool group = format.flags & NumberFormat::Thousands;
    // Type 2 holds dates and times, type 4 32-bit integers. Both start from a text of their own
    // and then take the finishing steps in the order formatFinished uses; other types are
    // formatted as doubles.
    if (valueType == 2 || valueType == 4) {
        QString text;
        if (valueType == 2) {
            text = (format.flags & NumberFormat::UseTimeFormat)
                ? formatTimeValue(x, format.digits, format.timeFormat)
                : formatDateValue(x, 10, format.dateFormat, false);
        } else {
            text = QString::number(truncateToInt32(x));
            if (group)
                insertThousandsSeparators(text, c);
        }
        if (!keep)
            stripTrailingZeros(text, c);
        if (c.useComma)
            swapDecimalAndGroupChars(text, c);
        return text;
    }
    return formatFinished(x, format.digits, format.notation, group, !keep, c);
}


QString formatIntegerValue(double x)
{
    // The fraction is cut, not rounded: 2.9 gives 2 and -2.9 gives -2.
    return QString::number(truncateToInt32(x));
}

QString formatZeroPadded(quint32 value, int minimumDigits)
{
    const NumberChars c = numberChars();
    // Ten places hold the largest quint32, 4294967295, and a larger minimumDigits is held to ten.
    // Digits arrive lowest first and are reversed: 7 with a minimum of 3 gives 007, and 0 with a
    // minimum of 0 gives an empty text.
    char16_t digits[10];
    int n = 0;
    while ((value != 0 || n < minimumDigits) && n < 10) {
        digits[n++] = char16_t(c.zero + value % 10);
        value /= 10;
    }
    std::reverse(digits, digits + n);
    return toQString(digits, n);
}

QString formatHundredths(double hundredths, bool metric, bool autoForZero, bool keepTrailingZeros)
{
    // The tolerance lets a computed zero with a small rounding error still show as autoText().
    if (autoForZero && std::fabs(hundredths) <= 1e-12)
        return autoText();
    return formatLength(lengthFromHundredths(hundredths, metric), 7, General, keepTrailingZeros);
}

QString formatHundredthsFixed(double hundredths, bool metric, bool autoForZero, bool keepTrailingZeros)
{
    if (autoForZero && std::fabs(hundredths) <= 1e-12)
        return autoText();
    return formatLength(lengthFromHundredths(hundredths, metric), 3, Fixed, keepTrailingZeros);
}

QString formatHundredthsInt(int hundredths, bool metric, bool autoForZero, bool keepTrailingZeros)
{
    // An int needs no tolerance around zero. 150 gives 1.50 in inches, or 1.5 when trailing zeros
    // are dropped.
    if (autoForZero && hundredths == 0)
        return autoText();
    return formatLength(lengthFromHundredths(hundredths, metric), 2, Fixed, keepTrailingZeros);
}

// ---- Editing a number text in place --------------------------------------

void stripTrailingZeros(QString &text)
{
    stripTrailingZeros(text, numberChars());
}

void insertThousandsSeparators(QString &text)
{
    insertThousandsSeparators(text, numberChars());
}

void swapDecimalAndGroupChars(QString &text)
{
    swapDecimalAndGroupChars(text, numberChars());
}





void cutNumberText(QString &text)
{
    // Applies the rule of cutAscii with the current characters: 12 cm becomes 12, and a text
    // without digits becomes empty. Characters in front of the number stay.
    const NumberChars c = numberChars();
    const int first = text.indexOf(QChar(c.decimal));
    if (first >= 0) {
        const int second = text.indexOf(QChar(c.decimal), first + 1);
        if (second >= 0)
            text.truncate(second);
    }
    int length = text.size();
    const QChar *units = text.constData();
    while (length > 0 && !c.isDigit(units[length - 1].unicode()))
        --length;
    text.truncate(length);
}

// ---- Parsing -------------------------------------------------------------

double parseColumnValue(QString text, const NumberFormat &format, int valueType)
{
    if (text.isEmpty())
        return 0;
    // Undoes the final swap of formatColumnValue, so that 1.234,5 reaches the parsers as 1,234.5.
    if (numberChars().useComma)
        swapDecimalAndGroupChars(text);
    if (valueType == 2) {
        if (format.flags & NumberFormat::UseTimeFormat)
            return parseTimeText(text, format.timeFormat);
        return parseDateText(text, format.dateFormat);
    }
    if (valueType == 4)
        return parseIntegerText(text);
    return parseGeneralNumber(text);
}


double parseGeneralNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const NumberChars c = numberChars();
    // The common field of ASCII digits, point, signs and exponent letters,
    // with the standard characters, is the buffer the loop below would
    // build: converted without the loop's tests of every character.
    if (c.zero == u'0' && c.nine == u'9' && c.decimal == u'.' && c.minus == u'-' && c.plus == u'+'
        && c.exponent == u'e' && c.exponentUpper == u'E' && text.size() <= 64) {
        char ascii[64];
        const int n = text.size();
        int i = 0;
        for (; i < n; ++i) {
            const char16_t ch = text.at(i).unicode();
            if (!((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'-' || ch == u'+' || ch == u'e' || ch == u'E'))
                break;
            ascii[i] = char(ch);
        }
        // If a character outside the set stopped the loop, i is short of n and the scan below
        // starts again from the first character.
        if (i == n) {
            const double value = convertNumberAscii(ascii, cutAscii(ascii, n));
            return std::isfinite(value) ? value : kMissingNumber;
        }
    }
    // This scan also reads mixed fractions. For 2 1/2 the space stores 2 in whole, the slash
    // stores 1 in numerator, and the 2 left in the buffer is the denominator, giving 2.5.
    QVarLengthArray<char, 64> buffer;
    double whole = 0;
    double numerator = 0;
    int state = 0; // 0 first number, 1 a whole number was read, 3 after the slash
    for (const QChar qc : text) {
        const char16_t ch = qc.unicode();
        if (c.isDigit(ch)) {
            buffer.append(char('0' + (ch - c.zero)));
        } else if (ch == c.decimal) {
            buffer.append('.');
        } else if (ch == c.minus) {
            buffer.append('-');
        } else if (ch == c.plus) {
            buffer.append('+');
        } else if (ch == c.exponent || ch == c.dLower || ch == c.dUpper) {
            // The day letters count as exponent letters, so with d as the day letter 1.5d3 is
            // 1500.
            buffer.append('e');
        } else if (ch == c.exponentUpper) {
            buffer.append('E');
        } else if (ch == c.group || ch == c.currency) {
            continue;
        } else if (ch == c.slash) {
            if (state == 3)
                continue;
            if (state == 0)
                whole = 0;
            if (!buffer.isEmpty()) {
                numerator = bufferValue(buffer);
            } else {
                // Nothing was collected since the first number ended, so that number is the
                // numerator after all: 5 /8 moves 5 out of whole and gives 0.625.
                numerator = whole;
                whole = 0;
            }
            buffer.clear();
            state = 3;
        } else if (!buffer.isEmpty() && state == 0) {
            // Other characters end the first number once; while the buffer is empty they are
            // skipped. 12 cm therefore gives 12.
            whole = bufferValue(buffer);
            buffer.clear();
            state = 1;
        }
    }
    if (state == 0) {
        whole = buffer.isEmpty() ? 0 : bufferValue(buffer);
    } else if (state == 3 && !buffer.isEmpty()) {
        // A zero denominator adds nothing, so 2 1/0 gives 2.
        const double denominator = bufferValue(buffer);
        if (denominator != 0)
            whole += numerator / denominator;
    }
    if (!std::isfinite(whole))
        whole = kMissingNumber;
    return whole;
}

double parseIntegerText(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const NumberChars c = numberChars();
    QVarLengthArray<char16_t, 32> copy;
    for (const QChar qc : text) {
        const char16_t ch = qc.unicode();
        // Separators and the currency sign are skipped, and the decimal point ends the copy
        // without rounding: 1,234.9 gives 1234.
        if (ch == c.group || ch == c.currency)
            continue;
        if (ch == c.decimal)
            break;
        copy.append(ch);
    }
    if (copy.isEmpty())
        return 0;
    // The common case of an optional minus sign and ASCII digits, without
    // building a string; anything else goes to Qt's conversion.
    const int length = copy.size();
    int i = copy[0] == u'-' ? 1 : 0;
    // Ten digits cannot overflow a qint64, so the 32-bit range is tested only after the loop.
    // Longer texts go to toInt, which reports overflow itself.
    if (length > i && length - i <= 10) {
        qint64 v = 0;
        for (; i < length && copy[i] >= u'0' && copy[i] <= u'9'; ++i)
            v = v * 10 + (copy[i] - u'0');
        if (i == length) {
            if (copy[0] == u'-')
                v = -v;
            // -2147483648 still passes, while 2147483648 gives 0.
            if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
                return 0;
            return double(v);
        }
    }
    bool ok = false;
    const int value = toQString(copy.data(), length).toInt(&ok, 10);
    return ok ? double(value) : 0;
}

double parseNumberInPlace(QString &text)
{
    const NumberChars c = numberChars();
    // The swap must precede the removal, which would otherwise delete the decimal comma: 1.234,5
    // becomes 1,234.5 and then 1234.5. The caller's text is changed.
    if (c.useComma)
        swapDecimalAndGroupChars(text, c);
    text.remove(QChar(c.group));
    cutNumberText(text);
    return convertNumber(text);
}

double parseNumber(const QString &text)
{
    // The copy takes the edits of parseNumberInPlace, so the caller's text stays intact.
    QString copy = text;
    return parseNumberInPlace(copy);
}

double parseHundredths(QString text, bool metric, bool autoAllowed, bool floorAtZero)
{
    if (text.isEmpty())
        return 0;
    if (autoAllowed && text.compare(autoText(), Qt::CaseInsensitive) == 0)
        return 0;
    double x = parseNumberInPlace(text);
    // Centimetres become inches before the scaling, so a metric 2.54 gives 100.
    if (metric)
        x /= 2.54;
    x *= 100;
    // The negated comparison sends not-a-number to 0 together with the negative values.
    if (floorAtZero && !(x > 0))
        x = 0;
    return x;
}

int parseHundredthsRounded(QString text, bool metric, bool autoAllowed, bool floorAtZero)
{
    const double x = parseHundredths(text, metric, autoAllowed, floorAtZero);
    // Halves go toward positive infinity: 2.5 gives 3 and -2.5 gives -2.
    const double r = x >= 0 ? std::trunc(x + 0.5) : std::floor(x + 0.5);
    // An overflowing text must not reach an undefined conversion.
    int value;
    // Written as a negation so that not-a-number takes this branch and never reaches int(r).
    if (!(r >= double(std::numeric_limits<int>::min())))
        value = std::numeric_limits<int>::min();
    else if (r >= double(std::numeric_limits<int>::max()))
        value = std::numeric_limits<int>::max();
    else
        value = int(r);
    if (floorAtZero && value < 1)
        value = 0;
    return value;
}

// ---- Tests ---------------------------------------------------------------

bool isEmptyValueText(QString text)
{
    if (text.isEmpty())
        return true;
    if (text.size() != 1)
        return false;
    const NumberChars c = numberChars();
    const char16_t ch = text.at(0).unicode();
    // A lone decimal point or bullet counts as no value, just like an empty text.
    return ch == c.decimal || ch == c.bullet;
}

int combineColumnTypes(int typeSoFar, int typeOfNext)
{
    // Type 1 wins over every other type and type 2 over what remains, so 2 with 4 gives 2 and 3
    // with 4 gives 3. The order of the two arguments does not matter.
    if (typeSoFar == 1 || typeOfNext == 1)
        return 1;
    if (typeSoFar == 2 || typeOfNext == 2)
        return 2;
    if (typeSoFar == typeOfNext)
        return typeSoFar;
    // Two different number types: an integer column would cut the fractions
    // of the other and a float cannot hold every integer, so only a double
    // keeps both.
    return 3;
}
