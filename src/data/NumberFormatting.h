#pragma once

#include "data/NumberFormat.h"

#include <QString>

class LabelFormat;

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

// The raw text of a tick label; the tick-label code passes strip and swap
// false and then calls finishAxisLabelText.
QString formatWithLabelFormat(double x, const LabelFormat &format, int valueType,
                              bool useLabelDigits, bool strip, bool swap);

// The decimal digits of value padded on the left with zeros to at least
// minimumDigits (at most 10 digits); 0 with a minimum of 0 gives "".
QString formatZeroPadded(quint32 value, int minimumDigits);

// Lengths held in hundredths of an inch, shown in inches or centimetres.
QString formatHundredths(double hundredths, bool metric, bool autoForZero, bool keepTrailingZeros);
QString formatHundredthsFixed(double hundredths, bool metric, bool autoForZero, bool keepTrailingZeros);
QString formatHundredthsInt(int hundredths, bool metric, bool autoForZero, bool keepTrailingZeros);

// ---- Editing a number text in place --------------------------------------

// Removes the zeros that end the mantissa, and the decimal point when no
// digit remains after it: 1.500 -> 1.5, 1.00e+05 -> 1e+05, 100 unchanged.
void stripTrailingZeros(QString &text);
// Groups the first run of digits by threes: -1234567.891 -> -1,234,567.891.
void insertThousandsSeparators(QString &text);
// Exchanges every decimal point and group separator.
void swapDecimalAndGroupChars(QString &text);
// Rewrites the exponent in the label's exponent style; with
// dropUnitMantissa a mantissa of only zeros and ones is dropped.
void applyExponentStyle(QString &text, const LabelFormat &format, bool dropUnitMantissa);
// Completes a tick label made by formatWithLabelFormat.
void finishAxisLabelText(QString &text, const LabelFormat &format, int valueType, bool dropUnitMantissa);
// Completes a number label; prefix and suffix only when asked.
void finishLabelNumberText(QString &text, const LabelFormat &format, bool addPrefixAndSuffix);
// Completes a date or time label.
void finishDateLabelText(QString &text, const LabelFormat &format);
// Cuts the text at its second decimal point, then after its last digit.
void cutNumberText(QString &text);

// ---- Parsing -------------------------------------------------------------
// No parser reports an error: a text that is not a number reads as 0.

double parseColumnValue(QString text, const NumberFormat &format, int valueType);
// As parseColumnValue by the label's codes; the swap is applied to text.
double parseLabelFormatValue(QString &text, const LabelFormat &format, int valueType);
// A decimal number, with whole-and-fraction forms (1 3/4), d or D as the
// exponent letter, group separators and the currency character skipped.
double parseGeneralNumber(const QString &text);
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
