/*
 * Works out what kind of value a text holds in two steps: the text is reduced to a short pattern
 * of character classes, and that pattern is compared with tables of date, time and fraction
 * shapes. The comparisons are prefix matches that start after one leading sign or currency
 * character, so the order of the tables and of the checks decides the result: dates, then times,
 * then fractions, then plain numbers. No value is converted here; only a type and a format code
 * come out.
 */
#include "data/DateTimeRecogniser.h"

#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "core/TextSyntaxChars.h"
#include "data/DateTimeWords.h"

namespace {

// The dateChoice setting that selects the two year-first columns of the pattern table.
constexpr int kYearFirst = 2;

// A date pattern and the date codes it stands for, with a time following
// it or not, in the month-or-day-first and the year-first date orders.
struct DatePattern
{
    const char *pattern;
    int withTime;
    int alone;
    int withTimeYearFirst;
    int aloneYearFirst;
};

// In the order they are tried; the first that matches decides.
const DatePattern kDatePatterns[] = {
    {"m#.#", 4, 0, 4, 0},    {"m#.y", 4, 0, 4, 0},    {"m##", 4, 0, 4, 0},
    {"m#y", 4, 0, 4, 0},     {"m/#/#", 4, 0, 4, 0},   {"m-#-#", 4, 0, 4, 0},
    {"m/#/y", 4, 0, 4, 0},   {"m-#-y", 4, 0, 4, 0},   {"#/#/#", 5, 1, 11, 8},
    {"#-#-#", 7, 3, 11, 8},  {"#/#/y", 5, 1, 5, 1},   {"#-#-y", 7, 3, 7, 3},
    {"y/#/#", 11, 8, 11, 8}, {"y-#-#", 11, 8, 11, 8}, {"y/m/#", 12, 9, 12, 9},
    {"y-m-#", 13, 10, 13, 10}, {"#m#", 6, 2, 12, 9},  {"#my", 6, 2, 6, 2},
    {"ym#", 12, 9, 12, 9},   {"#-m-#", 6, 2, 13, 10}, {"#/m/#", 6, 2, 12, 9},
    {"#-m-y", 6, 2, 6, 2},   {"#/m/y", 6, 2, 6, 2},
};

const char *const kTimePatterns[] = {"#:#:#:#", "#:#:#", "#:#"}; // codes 0, 1, 2

// White space and signs are gone when these are compared, so "1 1/2" arrives as "##/#": a whole
// number directly followed by a fraction.
const char *const kFractionPatterns[] = {"#/#",  "#.#/#",  "#/#.#",  "#.#/#.#",
                                         "##/#", "##.#/#", "##/#.#", "##.#/#.#"};

// True when the pattern holds the literal at position.
bool matchesAt(const QString &pattern, int position, const char *literal)
{
    const int length = int(qstrlen(literal));
    // QStringRef expects a range inside the string, so this test has to come first.
    if (position + length > pattern.size())
        return false;
    return QStringRef(&pattern, position, length) == QLatin1String(literal, length);
}

QChar at(const QString &pattern, int position)
{
    // A null character past the end equals none of the pattern characters, which lets callers look
    // one place ahead without a length check.
    return position < pattern.size() ? pattern.at(position) : QChar();
}

} // namespace

bool datePatternOf(QString &text)
{
    const TextSyntaxChars &t = *textSyntaxChars();
    const QString source = text.simplified();
    const int length = source.size();
    const auto isDigit = [&t](QChar ch) {
        return ch.unicode() >= t.zeroDigit.unicode() && ch.unicode() <= t.nineDigit.unicode();
    };
    QString pattern;
    pattern.reserve(length);
    bool other = false;
    int i = 0;
    while (i < length) {
        const QChar ch = source.at(i);
        if (ch == t.plusSign || ch == t.minusSign || ch == t.dateSeparator || ch == t.timeSeparator
            || ch == t.currency) {
            pattern += ch;
            ++i;
        } else if (ch == t.decimalPoint || ch == t.groupSeparator) {
            // Both characters become one, so with a comma as group separator "1,234.5" gives
            // "#.#.#", which the number scan in recognizeDateText accepts.
            pattern += t.decimalPoint;
            ++i;
        } else if (ch.isSpace()) {
            ++i;
        } else if (isDigit(ch)) {
            const int start = i;
            while (i < length && isDigit(source.at(i)))
                ++i;
            // Only the length of the run counts: 2023 gives "y", while 5, 05 and 12345 all give
            // "#".
            pattern += QLatin1Char(i - start == 4 ? 'y' : '#');
        } else if (ch == t.exponent || ch == t.exponentUpper) {
            pattern += QLatin1Char('e');
            ++i;
        } else {
            int nameLength = 0;
            const bool dayLetter = ch == t.dayLetter || ch == t.dayLetterUpper;
            // Tested before the day letter, because a month name that begins with that letter,
            // such as "Dec", would otherwise be split into a "d" and an unknown character.
            if (matchMonthName(source, i, nameLength) > 0) {
                // the whole word is one month: "January" as well as "Jan"
                pattern += QLatin1Char('m');
                i += nameLength;
                while (i < length && source.at(i).isLetter())
                    ++i;
            } else if (dayLetter) {
                pattern += QLatin1Char('d');
                ++i;
            } else {
                pattern += QLatin1Char('a');
                other = true;
                break;
            }
        }
    }
    text = pattern;
    return other;
}

int recognizeDateText(QString text, int &code, bool &isTime)
{
    code = 0;
    isTime = false;
    const DataWindowDefaults &defaults = *dataWindowDefaults();
    const int numberType = defaults.columnType == 0 ? 0 : 3;

    // From here on text holds the pattern instead of the characters passed in. It is a by-value
    // copy, so the caller's string stays as it was.
    if (datePatternOf(text))
        return 1;
    if (text.isEmpty())
        return numberType;

    const TextSyntaxChars &t = *textSyntaxChars();
    int position = 0;
    const QChar first = text.at(0);
    if (first == t.currency || first == t.plusSign || first == t.minusSign)
        position = 1;

    const bool yearFirst = defaults.dateChoice == kYearFirst;
    for (const DatePattern &p : kDatePatterns) {
        if (!matchesAt(text, position, p.pattern))
            continue;
        // An hour after the date shows up as a "#" right behind the match. "1/2/2023 10:30" is
        // "#/#/y#:#": it matches "#/#/y", is followed by "#" and gets code 5, where the date alone
        // gets code 1.
        const bool followed = at(text, position + int(qstrlen(p.pattern))) == QLatin1Char('#');
        if (yearFirst)
            code = followed ? p.withTimeYearFirst : p.aloneYearFirst;
        else
            code = followed ? p.withTime : p.alone;
        return 2;
    }

    // Once dates are ruled out, a four-digit run is just a number, so a lone "2023" goes on as
    // "#".
    QString times = text;
    times.replace(QLatin1Char('y'), QLatin1Char('#'));
    // Longest pattern first, since "#:#" also begins "#:#:#". The index is the time code: "10:30"
    // reaches the third pattern and gives code 2.
    for (int i = 0; i < 3; ++i) {
        if (matchesAt(times, position, kTimePatterns[i])) {
            code = i;
            isTime = true;
            return 2;
        }
    }

    QString signless = times.mid(position);
    // Turning minus into plus and then removing plus drops both signs, so "1-1/2" is compared as
    // "##/#" and counts as a number.
    signless.replace(t.minusSign, t.plusSign);
    signless.remove(t.plusSign);
    for (const char *fraction : kFractionPatterns) {
        if (matchesAt(signless, 0, fraction))
            return numberType;
    }

    const QChar hash = QLatin1Char('#');
    const QChar point = t.decimalPoint;
    // A number must begin with a digit run or a decimal point; a month name alone ("m"), for
    // example, ends here as text.
    if (at(times, position) != hash && at(times, position) != point)
        return 1;
    int i = position;
    while (i < times.size()) {
        const QChar ch = times.at(i);
        const QChar next = at(times, i + 1);
        // Steps over digit runs and points as long as neither is doubled. "12 34" has become "##",
        // stops at the first character and ends up as text.
        if ((ch == hash && next != hash) || (ch == point && next != point))
            ++i;
        else
            break;
    }
    if (i == times.size())
        return numberType;
    // "1.5e-3" is "#.#e-#": the scan stops at the "e" and the rest matches here. Characters after
    // the exponent digits are not looked at.
    if (matchesAt(times, i, "e#") || matchesAt(times, i, "e-#") || matchesAt(times, i, "e+#"))
        return numberType;
    if (matchesAt(times, i, "d#") || matchesAt(times, i, "d-#") || matchesAt(times, i, "d+#"))
        return 3;
    return 1;
}
