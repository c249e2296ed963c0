#pragma once

#include <QString>

class LabelFormat;

// Numbers, dates and times written and read by a label's format: the tick
// labels and the number labels of plots, on top of the number module.

// The raw text of a tick label; the tick-label code passes strip and swap
// false and then calls finishAxisLabelText.
QString formatWithLabelFormat(double x, const LabelFormat &format, int valueType,
                              bool useLabelDigits, bool strip, bool swap);
// Rewrites the exponent in the label's exponent style; with
// dropUnitMantissa a mantissa of only zeros and ones is dropped.
void applyExponentStyle(QString &text, const LabelFormat &format, bool dropUnitMantissa);
// Completes a tick label made by formatWithLabelFormat.
void finishAxisLabelText(QString &text, const LabelFormat &format, int valueType, bool dropUnitMantissa);
// Completes a number label; prefix and suffix only when asked.
void finishLabelNumberText(QString &text, const LabelFormat &format, bool addPrefixAndSuffix);
// Completes a date or time label.
void finishDateLabelText(QString &text, const LabelFormat &format);
// As parseColumnValue by the label's codes; the swap is applied to text.
double parseLabelFormatValue(QString &text, const LabelFormat &format, int valueType);
