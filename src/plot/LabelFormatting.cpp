/*
 * Turns a value into label text and label text back into a value. A tick label starts as the raw
 * text of formatWithLabelFormat and is then finished in place, in a fixed order: trailing zeros,
 * exponent style, thousands separators, the decimal and group swap, then prefix and suffix. Each
 * step relies on the form the one before it leaves, so they can't be reordered freely. Date and
 * time values skip the exponent, separator and affix steps.
 */
#include "plot/LabelFormatting.h"

#include "data/DateTimeFormat.h"
#include "data/NumberFormatting.h"
#include "plot/LabelFormat.h"

QString formatWithLabelFormat(double x, const LabelFormat &format, int valueType, bool useLabelDigits,
                              bool strip, bool swap)
{
    const NumberChars c = numberChars();
    QString text;
    if (valueType == 2) {
        // Without the label's digits, dates and times get 10 parts. The number branch below uses
        // format.digits in either case.
        const int parts = useLabelDigits ? format.digits : 10;
        if (format.usesTimeCode())
            text = formatTimeValue(x, parts, format.timeFormat);
        else
            text = formatDateValue(x, parts, format.dateFormat, useLabelDigits && format.shortYear());
    } else if (valueType == 4) {
        text = formatIntegerValue(x);
    } else {
        text = formatDouble(x, format.digits, format.notation);
    }
    if (strip)
        stripTrailingZeros(text);
    // A caller that runs a finisher afterwards must pass swap as false, because the finishers do
    // the swap themselves.
    if (swap && c.useComma)
        swapDecimalAndGroupChars(text);
    return text;
}

void applyExponentStyle(QString &text, const LabelFormat &format, bool dropUnitMantissa)
{
    const NumberChars c = numberChars();
    static const QString superscriptTen = QStringLiteral("10\\u");
    QString out;
    // The longest style puts seven characters in place of one, and the closing mark adds two, so
    // 12 extra are enough for one exponent.
    out.reserve(text.size() + 12);
    // An engineering mantissa can be 10 or 100, which also holds only ones and zeros; dropping it
    // would change the value.
    bool unitMantissa = format.notation != NumberFormat::Engineering;
    bool nonzeroSeen = false;
    bool superscript = false;
    int state = 0; // 0 mantissa, 1 just after the exponent character, 2 exponent digits
    for (const QChar qc : qAsConst(text)) {
        const char16_t ch = qc.unicode();
        if (c.isDigit(ch)) {
            if (ch != c.zero && ch != c.one)
                unitMantissa = false;
            if (ch != c.zero)
                nonzeroSeen = true;
            if (state == 1) {
                // Only the first exponent digit is dropped when it is zero: 03 gives 3, 12 stays
                // 12 and 00 gives 0.
                if (ch != c.zero)
                    out += qc;
                state = 2;
            } else {
                out += qc;
            }
        } else if (ch == c.decimal) {
            out += qc;
        } else if (ch == c.minus) {
            out += qc;
            // A sign in the mantissa must survive, so "-1e+05" keeps its "-1". A sign in the
            // exponent comes too late to matter, since the mantissa has been dealt with by then.
            unitMantissa = false;
            nonzeroSeen = true;
        } else if (ch == c.plus) {
            // The superscript styles leave out the plus sign; the letter styles keep it, as in
            // 1.5e+3.
            if (!superscript)
                out += qc;
            unitMantissa = false;
            nonzeroSeen = true;
        } else if (ch == c.exponent || ch == c.exponentUpper) {
            // The break leaves the loop over the characters, so "0.00e+00" ends as "0.00".
            if (!nonzeroSeen)
                break; // a zero mantissa shows no exponent
            const int style = format.optionsB;
            if (style & LabelFormat::ExponentSpaceTimesTen) {
                out += QChar(c.space);
                out += QLatin1Char('x');
                out += QChar(c.space);
                out += superscriptTen;
                superscript = true;
            } else if (style & LabelFormat::ExponentTimesTen) {
                out += QLatin1Char('x');
                out += superscriptTen;
                superscript = true;
            } else if (style & LabelFormat::ExponentLetter) {
                out += QChar(c.exponent);
            } else if (style & LabelFormat::ExponentUpperLetter) {
                out += QChar(c.exponentUpper);
            } else {
                if (unitMantissa && dropUnitMantissa)
                    out.clear();
                else
                    out += QChar(c.space);
                out += superscriptTen;
                superscript = true;
            }
            state = 1;
        } else {
            out += qc;
        }
    }
    if (superscript)
        out += QLatin1String("\\n");
    text = out;
}

void finishAxisLabelText(QString &text, const LabelFormat &format, int valueType, bool dropUnitMantissa)
{
    const NumberChars c = numberChars();
    if (!format.showTrailingZeros())
        stripTrailingZeros(text);
    if (valueType == 2) {
        if (c.useComma)
            swapDecimalAndGroupChars(text);
        // Dates and times end here, without exponent style, separators, prefix or suffix.
        return;
    }
    applyExponentStyle(text, format, dropUnitMantissa);
    if (format.showThousands())
        insertThousandsSeparators(text);
    if (c.useComma)
        swapDecimalAndGroupChars(text);
    // The affixes are added after the swap, so that points and commas in them stay as they were
    // entered.
    if (format.showPrefix())
        text.prepend(format.prefix);
    if (format.showSuffix())
        text.append(format.suffix);
}

void finishLabelNumberText(QString &text, const LabelFormat &format, bool addPrefixAndSuffix)
{
    const NumberChars c = numberChars();
    if (!format.showTrailingZeros())
        stripTrailingZeros(text);
    applyExponentStyle(text, format, false);
    if (format.showThousands())
        insertThousandsSeparators(text);
    if (c.useComma)
        swapDecimalAndGroupChars(text);
    if (addPrefixAndSuffix && format.showPrefix())
        text.prepend(format.prefix);
    if (addPrefixAndSuffix && format.showSuffix())
        text.append(format.suffix);
}

// Does what finishAxisLabelText does for value type 2.
void finishDateLabelText(QString &text, const LabelFormat &format)
{
    const NumberChars c = numberChars();
    if (!format.showTrailingZeros())
        stripTrailingZeros(text);
    if (c.useComma)
        swapDecimalAndGroupChars(text);
}

// Swaps the characters back before parsing, in the caller's own string. Prefix, suffix and
// exponent markup are not taken off here.
double parseLabelFormatValue(QString &text, const LabelFormat &format, int valueType)
{
    if (numberChars().useComma)
        swapDecimalAndGroupChars(text);
    if (valueType == 2) {
        if (format.usesTimeCode())
            return parseTimeText(text, format.timeFormat);
        return parseDateText(text, format.dateFormat);
    }
    if (valueType == 4)
        return parseIntegerText(text);
    return parseGeneralNumber(text);
}
