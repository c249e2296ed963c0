#include "data/DateTimeFormat.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/DateTimeValues.h"
#include "data/DateTimeWords.h"
#include "data/NumberFormatting.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kFixed = 1;

// Where "day", "days" and "second" sit among the text syntax unit names.
constexpr int kDayWord = 12;
constexpr int kDaysWord = 13;
constexpr int kSecondWord = 14;

bool isDigit(QChar ch, const TextSyntaxChars &t)
{
    return ch.unicode() >= t.zeroDigit.unicode() && ch.unicode() <= t.nineDigit.unicode();
}

// A leading field: the whole number as it stands, however large.
QString leadingField(double value)
{
    return formatDouble(value, 0, kFixed);
}

// A following field: two digits. Rounding noise of a huge count never
// reaches the text as a wrapped negative number.
QString followingField(double value)
{
    return formatZeroPadded(quint32(std::clamp(value, 0.0, 99.0)), 2);
}

// A value as the calendar can hold it: not a number counts as 0, values
// beyond the last date (the missing-value stand-ins among them) as that.
double clampToCalendar(double seconds)
{
    if (std::isnan(seconds))
        return 0;
    const double limit = double(lastDateSeconds());
    return std::clamp(seconds, -limit, limit);
}

// ---- Date components -----------------------------------------------------

enum Component { Year, MonthNumber, MonthName, Day };

struct DateLayout
{
    Component order[3];
    bool slash;   // else the minus sign
    bool hasTime;
};

const DateLayout &dateLayout(int code)
{
    static const DateLayout layouts[14] = {
        {{MonthName, Day, Year}, true, false},    // 0
        {{MonthNumber, Day, Year}, true, false},  // 1
        {{Day, MonthName, Year}, false, false},   // 2
        {{Day, MonthNumber, Year}, false, false}, // 3
        {{MonthName, Day, Year}, true, true},     // 4
        {{MonthNumber, Day, Year}, true, true},   // 5
        {{Day, MonthName, Year}, false, true},    // 6
        {{Day, MonthNumber, Year}, false, true},  // 7
        {{Year, MonthNumber, Day}, true, false},  // 8
        {{Year, MonthName, Day}, true, false},    // 9
        {{Year, MonthName, Day}, false, false},   // 10
        {{Year, MonthNumber, Day}, true, true},   // 11
        {{Year, MonthName, Day}, true, true},     // 12
        {{Year, MonthName, Day}, false, true},    // 13
    };
    return layouts[code];
}

QString dateComponent(Component c, const DateParts &p, bool twoDigitYear, const TextSyntaxChars &t)
{
    switch (c) {
    case Year: {
        QString year = formatZeroPadded(quint32(p.year), 4);
        return twoDigitYear ? year.mid(2) : year;
    }
    case MonthNumber:
        return formatZeroPadded(quint32(p.month), 1);
    case MonthName:
        return t.unitNames[std::clamp(p.month, 1, 12) - 1];
    case Day:
        return formatZeroPadded(quint32(p.day), 1);
    }
    return QString();
}

// ---- Reading a date --------------------------------------------------------

// The cursor over a date text and the rules of its numbers.
class DateReader
{
public:
    DateReader(const QString &text, const TextSyntaxChars &t)
        : m_text(text), m_chars(t)
    {
    }

    bool ended() const { return m_position >= m_text.size(); }

    // The next run of digits, as an int; 0 when none remains.
    int number()
    {
        int count = 0;
        const quint32 v = readUnsignedDigits(m_text, m_position, count);
        m_lastCount = count;
        return int(std::min<quint32>(v, std::numeric_limits<int>::max()));
    }
    bool lastReadDigits() const { return m_lastCount > 0; }

    // A month name at the cursor, its letters passed over; 0 when none.
    int monthName()
    {
        int length = 0;
        const int month = matchMonthName(m_text, m_position, length);
        if (month > 0)
            m_position += length;
        return month;
    }

    // The month named last before the first digit; the cursor is left on
    // that digit.
    int leadingMonthName()
    {
        int month = 0;
        while (!ended() && !isDigit(m_text.at(m_position), m_chars)) {
            const int found = monthName();
            if (found > 0)
                month = found;
            else
                ++m_position;
        }
        return month;
    }

    void skipPunctuationAndSpace()
    {
        while (!ended() && (m_text.at(m_position).isPunct() || m_text.at(m_position).isSpace()))
            ++m_position;
    }

    void skipSpace()
    {
        while (!ended() && m_text.at(m_position).isSpace())
            ++m_position;
    }

    bool spells(const QString &word) const
    {
        return !word.isEmpty()
            && QStringRef(&m_text, m_position, std::min(word.size(), m_text.size() - m_position))
                       .compare(word, Qt::CaseInsensitive)
            == 0;
    }

private:
    const QString &m_text;
    const TextSyntaxChars &m_chars;
    int m_position = 0;
    int m_lastCount = 0;
};

void setIfPositive(qint32 &field, int value)
{
    if (value > 0)
        field = value;
}

void readDate(DateReader &r, int code, DateParts &p)
{
    const int leading = r.leadingMonthName();
    const bool yearFirst = code >= 8;
    const bool dayFirst = (code >= 2 && code <= 3) || (code >= 6 && code <= 7);
    const int a = r.number();
    if (leading > 0) {
        p.month = leading;
        if (r.ended()) {
            p.year = a;
        } else if (yearFirst) {
            const int b = r.number();
            setIfPositive(p.day, a);
            p.year = b;
        } else {
            setIfPositive(p.day, a);
        }
    } else if (yearFirst) {
        r.skipPunctuationAndSpace();
        const int named = r.monthName();
        if (named > 0)
            p.month = named;
        else
            setIfPositive(p.month, r.number());
        if (!r.ended())
            setIfPositive(p.day, r.number());
        p.year = a;
    } else {
        r.skipPunctuationAndSpace();
        const int named = r.monthName();
        if (named > 0) {
            p.month = named;
            setIfPositive(p.day, a);
        } else {
            const int b = r.number();
            setIfPositive(dayFirst ? p.day : p.month, a);
            if (r.ended())
                p.year = b;
            else
                setIfPositive(dayFirst ? p.month : p.day, b);
        }
    }
    if (!yearFirst && !r.ended())
        p.year = r.number();
}

// The time of day after a date. It is read the way the date-and-time codes
// write it, hour first: "10:30" is half past ten, "10 PM" ten at night.
void readTimeOfDay(DateReader &r, DateParts &p, const TextSyntaxChars &t)
{
    int fields[3] = {0, 0, 0}; // hour, minute, second
    int read = 0;
    bool pm = false;
    bool am = false;
    while (!r.ended()) {
        r.skipSpace();
        if (r.ended())
            break;
        if (r.spells(t.pmText)) {
            pm = true;
            break;
        }
        if (r.spells(t.amText)) {
            am = true;
            break;
        }
        const int v = r.number();
        if (!r.lastReadDigits())
            break;
        if (read < 3)
            fields[read++] = v;
    }
    if (pm && fields[0] != 12)
        fields[0] += 12;
    else if (am && fields[0] == 12)
        fields[0] = 0;
    setIfPositive(p.hour, fields[0]);
    setIfPositive(p.minute, fields[1]);
    setIfPositive(p.second, fields[2]);
}

// ---- Reading a duration ----------------------------------------------------

// The unit of a time code's last field as a step of the ladder
// seconds, minutes, hours, days.
int lastUnitStep(int timeCode)
{
    switch (timeCode) {
    case 4: return 3;
    case 5:
    case 7: return 2;
    case 6:
    case 8:
    case 9: return 1;
    default: return 0;
    }
}

// The next run of digits of a duration, as readUnsignedDigits reads it
// but in 64 bits: a duration's leading field (total seconds, minutes or
// hours) can pass 32 bits and must read back as it was written.
double readDurationField(const QString &text, int &position, int &count, const TextSyntaxChars &t)
{
    const int length = text.size();
    count = 0;
    while (position < length && !isDigit(text.at(position), t))
        ++position;
    quint64 value = 0;
    constexpr quint64 largest = std::numeric_limits<quint64>::max();
    while (position < length && isDigit(text.at(position), t)) {
        const quint64 digit = text.at(position).unicode() - t.zeroDigit.unicode();
        value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
        ++count;
        ++position;
    }
    return double(value);
}

// The fraction that starts at the decimal point: the point and the digits
// after it, whatever text follows ("1.5 day").
double fractionAt(const QString &text, int position, const TextSyntaxChars &t)
{
    QByteArray ascii(1, '.');
    for (int i = position + 1; i < text.size() && isDigit(text.at(i), t); ++i)
        ascii.append(char('0' + (text.at(i).unicode() - t.zeroDigit.unicode())));
    bool ok = false;
    const double value = ascii.toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

int dateFormatWithTime(int dateCode)
{
    switch (dateCode) {
    case 0: return 4;
    case 1: return 5;
    case 2: return 6;
    case 3: return 7;
    case 8: return 11;
    case 9: return 12;
    case 10: return 13;
    default: return dateCode;
    }
}

QString formatDateValue(double seconds, int partsCount, int dateCode, bool twoDigitYear)
{
    if (dateCode < 0 || dateCode > 13)
        return QString();
    const TextSyntaxChars &t = *textSyntaxChars();
    const double x = std::max(clampToCalendar(seconds), 0.0);
    const DateParts p = secondsToDateParts(qint64(x));
    const DateLayout &layout = dateLayout(dateCode);
    const QChar separator = layout.slash ? t.dateSeparator : t.minusSign;
    const int components = partsCount < 3 ? 1 : partsCount < 5 ? 2 : 3;
    QString text;
    for (int i = 0; i < components; ++i) {
        if (i > 0)
            text += separator;
        text += dateComponent(layout.order[i], p, twoDigitYear, t);
    }
    if (layout.hasTime && partsCount >= 6) {
        text += t.space;
        text += formatZeroPadded(quint32(p.hour), 1);
        text += t.timeSeparator;
        text += formatZeroPadded(quint32(p.minute), 2);
        text += t.timeSeparator;
        text += formatZeroPadded(quint32(p.second), 2);
    }
    return text;
}

QString formatTimeValue(double seconds, int fractionDigits, int timeCode)
{
    const TextSyntaxChars &t = *textSyntaxChars();
    QString text;
    double x = clampToCalendar(seconds);
    if (x < 0) {
        text += t.minusSign;
        x = -x;
    }
    double w = std::trunc(x);
    const double f = x - w;
    const double magnitude = w > 0 ? std::log10(w) : 0;
    const int digits = std::min(fractionDigits, int(16 - magnitude));
    const QChar separator = t.timeSeparator;

    QString fraction;
    if (timeCode >= 0 && timeCode <= 3) {
        fraction = formatDouble(f, digits, kFixed);
        if (!fraction.startsWith(t.zeroDigit))
            w += 1; // the fraction rounded up to a whole second
    }

    const double totalDays = std::floor(w / 86400 + 5.787e-7);
    const double totalHours = std::floor(w / 3600 + 1.4e-5);
    const double totalMinutes = std::floor(w / 60 + 0.000833333333);
    // hours, minutes and seconds within the larger field
    auto hoursOf = [](double r) { return double(int(r / 3600 + 1.4e-5)); };
    auto minutesOf = [](double r) { return double(int(r / 60 + 0.0008333333333)); };

    switch (timeCode) {
    case 0: {
        double r = w - totalDays * 86400;
        const double h = hoursOf(r);
        r -= h * 3600;
        const double m = minutesOf(r);
        r -= m * 60;
        text += leadingField(totalDays) + separator + followingField(h) + separator + followingField(m)
            + separator + followingField(std::trunc(r));
        break;
    }
    case 1: {
        double r = w - totalHours * 3600;
        const double m = minutesOf(r);
        r -= m * 60;
        text += leadingField(totalHours) + separator + followingField(m) + separator
            + followingField(std::trunc(r));
        break;
    }
    case 2:
        text += leadingField(totalMinutes) + separator + followingField(std::trunc(w - totalMinutes * 60));
        break;
    case 3:
        text += leadingField(w);
        break;
    case 4: {
        const double h = hoursOf(w - totalDays * 86400);
        text += leadingField(totalDays + (h >= 12 ? 1 : 0));
        break;
    }
    case 5: {
        double days = totalDays;
        const double r = w - days * 86400;
        double h = hoursOf(r);
        if (minutesOf(r - h * 3600) >= 30) {
            h += 1;
            if (h >= 24) {
                days += std::floor(h / 24);
                h = std::fmod(h, 24);
            }
        }
        text += leadingField(days) + separator + followingField(h);
        break;
    }
    case 6: {
        double days = totalDays;
        double r = w - days * 86400;
        double h = hoursOf(r);
        r -= h * 3600;
        double m = minutesOf(r);
        r -= m * 60;
        if (std::trunc(r) >= 30) {
            m += 1;
            if (m >= 60) {
                h += std::floor(m / 60);
                m = std::fmod(m, 60);
                if (h >= 24) {
                    days += std::floor(h / 24);
                    h = std::fmod(h, 24);
                }
            }
        }
        text += leadingField(days) + separator + followingField(h) + separator + followingField(m);
        break;
    }
    case 7: {
        const double m = minutesOf(w - totalHours * 3600);
        text += leadingField(totalHours + (m >= 30 ? 1 : 0));
        break;
    }
    case 8: {
        double hours = totalHours;
        double r = w - hours * 3600;
        double m = minutesOf(r);
        r -= m * 60;
        if (std::trunc(r) >= 30) {
            m += 1;
            if (m >= 60) {
                hours += std::floor(m / 60);
                m = std::fmod(m, 60);
            }
        }
        text += leadingField(hours) + separator + followingField(m);
        break;
    }
    case 9: {
        const double s = std::trunc(w - totalMinutes * 60);
        text += leadingField(totalMinutes + (s >= 30 ? 1 : 0));
        break;
    }
    case 30: {
        // From the value itself: decimals of a day can be finer than the
        // whole seconds, and the text must read back as it was written.
        const double inDays = x / 86400;
        double whole = std::trunc(inDays);
        fraction = formatDouble(inDays - whole, digits, kFixed);
        // A fraction that rounds to a whole day shows as the next day, as
        // the seconds of codes 0 to 3 do.
        if (!fraction.startsWith(t.zeroDigit))
            whole += 1;
        stripTrailingZeros(fraction);
        text += leadingField(whole);
        if (digits > 0 && !fraction.isEmpty())
            text += fraction.midRef(1);
        text += t.space;
        text += t.unitNames[whole > 1 ? kDaysWord : kDayWord];
        return text;
    }
    default:
        return text;
    }
    if (digits > 0 && timeCode <= 3 && !fraction.isEmpty())
        text += fraction.midRef(1);
    return text;
}

double parseDateText(QString text, int dateCode)
{
    // Blanks around the date must not decide whether a number is the last.
    text = text.trimmed();
    if (text.isEmpty() || dateCode < 0 || dateCode > 13)
        return 0;
    const TextSyntaxChars &t = *textSyntaxChars();
    // Without a digit there is no date, not a year 0 read as 1900 or 2000.
    if (std::none_of(text.cbegin(), text.cend(), [&t](QChar ch) { return isDigit(ch, t); }))
        return 0;
    DateParts p;
    p.dayOfWeek = 0;
    DateReader reader(text, t);
    readDate(reader, dateCode, p);
    readTimeOfDay(reader, p, t);
    int flags = 0;
    normalizeDateParts(p, flags);
    return double(datePartsToSeconds(p));
}

double parseTimeText(QString text, int timeCode)
{
    if (text.isEmpty())
        return 0;
    const TextSyntaxChars &t = *textSyntaxChars();
    const int length = text.size();
    int position = 0;
    bool negative = false;
    while (position < length && !isDigit(text.at(position), t)) {
        if (text.at(position) == t.minusSign)
            negative = true;
        ++position;
    }
    if (position == length)
        return 0;

    // fields[0] is the last field read, fields[3] the one three before it
    double fields[4] = {0, 0, 0, 0};
    while (position < length) {
        if (text.at(position) == t.decimalPoint) {
            fields[0] += fractionAt(text, position, t);
            break;
        }
        int count = 0;
        const double v = readDurationField(text, position, count, t);
        if (count == 0)
            break;
        fields[3] = fields[2];
        fields[2] = fields[1];
        fields[1] = fields[0];
        fields[0] = v;
    }

    static const double unitSeconds[4] = {1, 60, 3600, 86400};
    double total = 0;
    if (timeCode == 30) {
        if (!text.contains(t.unitNames[kSecondWord], Qt::CaseInsensitive))
            fields[0] *= 86400;
        total = fields[3] * 86400 + fields[2] * 3600 + fields[1] * 60 + fields[0];
    } else {
        const int step = lastUnitStep(timeCode);
        for (int i = 3; i >= 0; --i) {
            if (i + step < 4)
                total += fields[i] * unitSeconds[i + step];
        }
    }
    return negative ? -total : total;
}
