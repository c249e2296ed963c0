/*
 * Turns a format text into a column kind, code and digits, and converts and writes the numbers
 * that use it. One walk over the first section collects flags and counts, and
 * parseExcelNumberFormat then decides from them: placeholders win over date letters, and the first
 * date letter picks the family of codes. The walk itself chooses nothing, so a new format
 * character needs a case there and perhaps a rule in the parser. The serial day conversion keeps
 * no state and works on the value in place.
 */
#include "exchange/ExcelNumberFormat.h"

#include "data/NumberFormatting.h"

#include <cmath>

namespace {

constexpr double SecondsPerDay = 86400.0;
// Serial day of 1904-01-01 in the 1900 date system.
constexpr double Days1900To1904 = 1462.0;

// Date codes (data/DateTimeFormat.h) by their first field, and what a time
// of day adds to them.
constexpr qint16 MonthNameDayYear = 0;
constexpr qint16 MonthDayYear = 1;
constexpr qint16 DayMonthNameYear = 2;
constexpr qint16 DayMonthYear = 3;
constexpr qint16 YearMonthDay = 8;
constexpr qint16 YearMonthNameDay = 9;
// Added to the codes 0 to 3, giving 4 to 7. The year-first codes 8 and 9 take 3 instead and become
// 11 and 12.
constexpr qint16 WithTime = 4;
constexpr qint16 YearFirstWithTime = 3;
// Time codes.
constexpr qint16 HoursMinutesSeconds = 1;
constexpr qint16 Seconds = 3;

// What the walk over the first section of a format text keeps.
struct FormatWalk
{
    bool placeholder = false;
    int placeholders = 0;
    int decimals = 0;
    // 0 no decimal point yet, 1 after it, -1 decimals not countable.
    int decimalState = 0;
    bool exponent = false;
    bool star = false;
    char16_t firstDateLetter = 0;
    bool hour = false;
    bool minute = false;
    bool second = false;
    bool monthName = false;

    // State -1 stops further counting, and NotGiven in decimals passes unchanged through the
    // parser's qMin to become the digits.
    void notCountable()
    {
        decimalState = -1;
        decimals = ExcelFormatEntry::NotGiven;
    }
};

char16_t lower(QChar ch)
{
    return ch.toLower().unicode();
}

// Every step stays inside the text: a quote or bracket left open, or an
// escape at the very end, ends the walk.
FormatWalk walkFirstSection(const QString &text, int i)
{
    FormatWalk w;
    const int n = text.size();
    while (i < n && text.at(i) != QLatin1Char(';')) {
        const char16_t ch = lower(text.at(i));
        switch (ch) {
        case u'#': case u'0': case u'?':
            w.placeholder = true;
            // Digits of the exponent itself are not counted: "0.00E+00" ends with 3 placeholders
            // and 2 decimals.
            if (!w.exponent) {
                ++w.placeholders;
                if (w.decimalState == 1)
                    ++w.decimals;
            }
            ++i;
            break;
        case u'*':
            w.star = true;
            // A star before the decimal point leaves the count alone: "_-* #,##0.00_-" still gives
            // 2 decimals. One after the point makes them not countable.
            if (w.decimalState != 0)
                w.notCountable();
            ++i;
            break;
        case u'/':
            // A slash after a placeholder is a fraction, as in "# ?/?"; in "d/m/yy" no placeholder
            // came before, so it is a plain separator.
            if (w.placeholder)
                w.notCountable();
            ++i;
            break;
        case u'%':
            if (w.placeholder) {
                w.placeholders += 2;
                // The value is shown times a hundred, so two more decimals of the stored number
                // matter: "0.00%" gives 4.
                if (w.decimalState == 1)
                    w.decimals += 2;
            }
            ++i;
            break;
        case u'.':
            // Decimals once made not countable stay so.
            if (w.decimalState == 0)
                w.decimalState = 1;
            ++i;
            break;
        case u'e':
            // Two characters are taken at once, so the sign is consumed with the letter. The
            // bounds test comes first because the text may end at the "e".
            if (i + 1 < n && (text.at(i + 1) == QLatin1Char('+') || text.at(i + 1) == QLatin1Char('-'))) {
                w.exponent = true;
                w.placeholder = true;
                i += 2;
            } else {
                // "e" alone is the year of some locales' formats.
                ++i;
            }
            break;
        case u'd': case u'y': case u'h': case u's':
            if (!w.firstDateLetter)
                w.firstDateLetter = ch;
            if (ch == u'h')
                w.hour = true;
            else if (ch == u's')
                w.second = true;
            ++i;
            break;
        case u'm': {
            int run = 0;
            // The whole run is consumed here, since its length tells a month number ("mm") from a
            // month name ("mmm"). After an hour letter the run means minutes and leaves the date
            // choice alone.
            while (i < n && lower(text.at(i)) == u'm') {
                ++run;
                ++i;
            }
            if (w.hour) {
                w.minute = true;
            } else {
                if (!w.firstDateLetter)
                    w.firstDateLetter = u'm';
                if (run > 2)
                    w.monthName = true;
            }
            break;
        }
        case u'"': {
            // Quoted text is skipped whole, so that the letters in "days" are not taken for date
            // codes.
            const int close = text.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? n : close + 1;
            break;
        }
        case u'[': {
            const int close = text.indexOf(QLatin1Char(']'), i + 1);
            i = close < 0 ? n : close + 1;
            break;
        }
        case u'\\': case u'_':
            // The character after the sign is a literal or a width, so it is skipped with it and
            // never read as a code.
            i = qMin(i + 2, n);
            break;
        default:
            ++i;
            break;
        }
    }
    return w;
}

} // namespace

int parseExcelNumberFormat(const QString &text, qint16 &code, qint16 &digits, qint16 &flags)
{
    // Set before any return, so that the early exits and the default case below leave a complete
    // general format.
    code = NumberFormat::General;
    digits = ExcelFormatEntry::NotGiven;
    flags = 0;
    if (text.contains(QLatin1String("general"), Qt::CaseInsensitive))
        return AbstractDataColumn::DoubleType;
    int start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    if (start == text.size())
        return AbstractDataColumn::DoubleType;

    const FormatWalk w = walkFirstSection(text, start);
    if (w.placeholder) {
        // Scientific digits count all placeholders before the exponent, not only the decimals:
        // "0.00E+00" gives 3. A star leaves them not given.
        if (w.exponent) {
            code = NumberFormat::Scientific;
            if (!w.star)
                digits = qint16(qMin(w.placeholders, int(ExcelFormatEntry::NotGiven)));
        } else {
            code = NumberFormat::Fixed;
            // No decimal point means 0 digits, as for "#,##0"; "0.00" gives 2. The qMin keeps a
            // very long run of zeros from exceeding the NotGiven mark.
            digits = w.decimalState != 0 ? qint16(qMin(w.decimals, int(ExcelFormatEntry::NotGiven))) : 0;
        }
        return AbstractDataColumn::DoubleType;
    }
    const bool timePart = w.hour || w.minute || w.second;
    switch (w.firstDateLetter) {
    case u'd':
        // For "d-mmm-yy h:mm" the first letter is d, the month is a name and a time part is
        // present, so the code is 2 + 4 = 6.
        code = qint16((w.monthName ? DayMonthNameYear : DayMonthYear) + (timePart ? WithTime : 0));
        return AbstractDataColumn::TimeType;
    case u'm':
        code = qint16((w.monthName ? MonthNameDayYear : MonthDayYear) + (timePart ? WithTime : 0));
        return AbstractDataColumn::TimeType;
    case u'y':
        code = qint16((w.monthName ? YearMonthNameDay : YearMonthDay) + (timePart ? YearFirstWithTime : 0));
        return AbstractDataColumn::TimeType;
    case u'h':
        code = HoursMinutesSeconds;
        flags = NumberFormat::UseTimeFormat;
        return AbstractDataColumn::TimeType;
    case u's':
        code = Seconds;
        flags = NumberFormat::UseTimeFormat;
        return AbstractDataColumn::TimeType;
    default:
        return AbstractDataColumn::DoubleType;
    }
}

ExcelFormatEntry excelFormatEntry(const QString &text)
{
    ExcelFormatEntry entry;
    entry.kind = parseExcelNumberFormat(text, entry.code, entry.digits, entry.flags);
    return entry;
}

void excelSerialToSeconds(double &value, bool keepOrigin)
{
    // With the origin moved, 1463.5 becomes 1.5 days, which is 86400 + 43200 = 129600 seconds. A
    // value before the origin turns negative: 1461.5 gives -43200.
    if (!keepOrigin)
        value -= Days1900To1904;
    double whole = 0;
    const double fraction = std::modf(value, &whole);
    // To the nearest second, halves up: dropping the fraction toward zero
    // would make every time before the origin a second late.
    value = std::floor(whole * SecondsPerDay + fraction * SecondsPerDay + 0.5);
}

QString formatImportedNumber(double value, const ExcelFormatEntry *entry)
{
    if (!entry)
        return QString();
    const NumberFormat format(entry->code, entry->code, entry->code, qint16(entry->appliedDigits()), entry->flags);
    return formatColumnValue(value, format, entry->kind);
}
