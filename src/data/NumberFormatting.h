#pragma once

#include "data/NumberFormat.h"

#include <QString>

#include <charconv>
#include <system_error>


// Every number the program shows or reads passes through these functions,
// so that all of them use the one set of text syntax characters: the C
// locale's, with the decimal point and the group separator exchanged on
// output and input when the use-comma flag is set.
//
// Notation codes: 0 scientific, 1 fixed, 2 general, 3 engineering; any
// other code is general. Value types: 0 float, 1 text, 2 date and time,
// 3 double, 4 long integer.

// The value that stands in for a number that is not finite.
constexpr double kMissingNumber = 1.79e308;

// ---- Formatting ----------------------------------------------------------

// The digits of x in a notation, built by the program's own arithmetic:
// half-up rounding, at most 16 significant digits, at least two exponent
// digits. No stripping, no separators, no swap.
QString formatDouble(double x, int digits, int notation);

// formatDouble, then trailing zeros stripped unless kept, then the swap.
QString formatNumber(double x, int digits, int notation, bool keepTrailingZeros);

// The text of a cell of a column of the given value type.
QString formatColumnValue(double x, const NumberFormat &format, int valueType);


// The text of a long (32-bit) value: values out of range or not finite
// are written as -2147483648, as a long column stores them.
QString formatIntegerValue(double x);

// The decimal digits of value padded on the left with zeros to at least
// minimumDigits (at most 10 digits); 0 with a minimum of 0 gives "".
QString formatZeroPadded(quint32 value, int minimumDigits);

// Lengths held in hundredths of an inch, shown in inches or centimetres.
QString formatHundredths(double hundredths, bool metric, bool autoForZero, bool keepTrailingZeros);
QString formatHundredthsFixed(double hundredths, bool metric, bool autoForZero, bool keepTrailingZeros);
QString formatHundredthsInt(int hundredths, bool metric, bool autoForZero, bool keepTrailingZeros);

// The characters of the text syntax record that numbers are written and
// read with, copied once per call so that loops compare plain units.
struct NumberChars
{
    char16_t decimal;
    char16_t group;
    char16_t plus;
    char16_t minus;
    char16_t exponent;
    char16_t exponentUpper;
    char16_t zero;
    char16_t one;
    char16_t nine;
    char16_t dLower;
    char16_t dUpper;
    char16_t slash;
    char16_t space;
    char16_t currency;
    char16_t bullet;
    bool useComma;

    bool isDigit(char16_t ch) const { return ch >= zero && ch <= nine; }
};

NumberChars numberChars();

// ---- Editing a number text in place --------------------------------------

// Removes the zeros that end the mantissa, and the decimal point when no
// digit remains after it: 1.500 -> 1.5, 1.00e+05 -> 1e+05, 100 unchanged.
void stripTrailingZeros(QString &text);
// Groups the first run of digits by threes: -1234567.891 -> -1,234,567.891.
void insertThousandsSeparators(QString &text);
// Exchanges every decimal point and group separator.
void swapDecimalAndGroupChars(QString &text);
// Cuts the text at its second decimal point, then after its last digit.
void cutNumberText(QString &text);

// ---- Parsing -------------------------------------------------------------
// No parser reports an error: a text that is not a number reads as 0.

double parseColumnValue(QString text, const NumberFormat &format, int valueType);
// A decimal number, with whole-and-fraction forms (1 3/4), d or D as the
// exponent letter, group separators and the currency character skipped.
double parseGeneralNumber(const QString &text);
// What parseGeneralNumber reads from a field of ASCII digits, points, signs
// and exponent letters when the number characters are the standard ones
// (standardAsciiNumbers); false, leaving value, for any other field or one
// longer than 64 characters.
bool parseAsciiNumber(const char *text, int length, double &value);
bool standardAsciiNumbers(const NumberChars &c);

// parseAsciiNumber with the plain decimal number first: a field that
// starts with a digit or a point (after a minus) and that std::from_chars
// reads to its end, in range, holds nothing the cut would take but a last
// point, and gives the same value.
inline bool parsePlainAsciiNumber(const char *text, int length, double &value)
{
    if (length > 0 && length <= 64) {
        const char *const end = text + length;
        const char *p = text + (*text == '-' ? 1 : 0);
        if (p < end && ((*p >= '0' && *p <= '9') || *p == '.')) {
            double x = 0;
            const std::from_chars_result r = std::from_chars(text, end, x, std::chars_format::general);
            if (r.ptr == end && r.ec == std::errc()) {
                value = x;
                return true;
            }
        }
    }
    return parseAsciiNumber(text, length, value);
}
// A base-10 32-bit integer; reading stops at the decimal point.
double parseIntegerText(const QString &text);
// Swap, group separators removed, cutNumberText, then the C conversion.
double parseNumberInPlace(QString &text);
double parseNumber(const QString &text);
// A length text in inches (centimetres when metric) as hundredths of an inch.
double parseHundredths(QString text, bool metric, bool autoAllowed, bool floorAtZero);
int parseHundredthsRounded(QString text, bool metric, bool autoAllowed, bool floorAtZero);

// ---- Tests ---------------------------------------------------------------

// True for "", for a lone decimal point and for a lone bullet (U+2022).
bool isEmptyValueText(QString text);
// The column type that holds a value of each type.
int combineColumnTypes(int typeSoFar, int typeOfNext);
