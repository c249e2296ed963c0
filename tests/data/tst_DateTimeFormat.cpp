/*
 * Checks that dates and times, held as a double of seconds counted from 1904, turn into text and
 * back under numbered format codes. Small tables fix exact texts and edge cases, while two fixture
 * files drive wider sweeps in which a text is parsed under the same code that wrote it. Formatting
 * takes the two-digit-year choice as an argument, but parsing depends on the shared
 * textSyntaxChars() settings, so init() resets those before each row. The last test makes the same
 * round trip through column formats.
 */
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/DateTimeFormat.h"
#include "data/DateTimeValues.h"
#include "data/NumberFormat.h"
#include "data/NumberFormatting.h"
#include "support/Fixtures.h"
#include "support/CoreTestMain.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Inputs for the clamping rows. A date has no sign, so minus infinity is held to the epoch; a time
// keeps its sign, so there it becomes minus the last second. NaN counts as zero in both.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Seconds from the epoch by Qt's own date arithmetic.
double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    // UTC keeps local clock changes out of the count: at(1904, 1, 1) is 0 and the next midnight is
    // exactly 86400.
    return double(dateTimeEpoch().secsTo(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC)));
}

// 2023-05-06 13:05:03 UTC.
const double kMay6 = 3766223103.0;

bool codeHasTime(int code)
{
    // Codes 0-3 and 8-10 write a date alone. Adding 4 to the first group, or 3 to the second,
    // gives the same form with a time of day.
    return (code >= 4 && code <= 7) || (code >= 11 && code <= 13);
}

// The moments of the calendar table the date codes can write (1904 on)
// that a double holds exactly.
QVector<double> calendarMoments()
{
    QVector<double> out;
    // A usable row has eight blank-separated fields, with the seconds first and the year second.
    // The field count also drops the empty piece that a final newline leaves after split().
    for (const QByteArray &line : fixtureBytes(QStringLiteral("data"), QStringLiteral("date_parts.txt")).split('\n')) {
        const QByteArrayList f = line.split(' ');
        if (f.size() == 8 && f[1].toInt() >= 1904 && f[0].toLongLong() <= (qint64(1) << 53))
            out.append(f[0].toDouble());
    }
    return out;
}

} // namespace

// Lets a NumberFormat travel in a QVariant, which addColumn<NumberFormat>() and QFETCH need. The
// macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(NumberFormat)

class DateTimeFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void withTime_data();
    void withTime();
    void dateCodes_data();
    void dateCodes();
    void everyDateCodeReadsItsOwnText();
    void twoDigitYearsReadBack();
    void parseDate_data();
    void parseDate();
    void timeCodesAgainstDivmod();
    void timeExamples_data();
    void timeExamples();
    void parseTime_data();
    void parseTime();
    void columnValuesReadBack_data();
    void columnValuesReadBack();
};

// Qt Test calls this before each data row. parseDate() and columnValuesReadBack() change these
// settings without putting them back, so without the reset a result would depend on the rows run
// earlier.
void DateTimeFormatTest::init()
{
    textSyntaxChars()->twoDigitYears = true;
    textSyntaxChars()->useCommaDecimalPoint = false;
}

void DateTimeFormatTest::withTime_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("expected");
    // Date-only codes move to their partner with a time, such as 9 to 12. Codes that already carry
    // a time map to themselves, so converting twice does no harm, and codes without a form (14,
    // 15, -1) pass through unchanged.
    const int pairs[][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {8, 11}, {9, 12}, {10, 13},
                            {4, 4}, {7, 7}, {13, 13}, {14, 14}, {15, 15}, {-1, -1}};
    for (const auto &p : pairs)
        QTest::addRow("%d", p[0]) << p[0] << p[1];
}

void DateTimeFormatTest::withTime()
{
    QFETCH(int, code);
    QFETCH(int, expected);
    QCOMPARE(dateFormatWithTime(code), expected);
}

void DateTimeFormatTest::dateCodes_data()
{
    QTest::addColumn<double>("seconds");
    // Limits how much of the date is written. Under code 4, a value of 2 gives the month, 3 adds
    // the day, 5 the year and 6 the time, while 10 leaves nothing out. Under the year-first code
    // 12, 4 stops after the month.
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("twoDigitYear");
    QTest::addColumn<QString>("text");
    // The index is the format code, so the order of these strings is part of the test: month or
    // day first, the same with a time, year first, then year first with a time.
    const char *full[14] = {"May/6/2023",          "5/6/2023",          "6-May-2023",
                            "6-5-2023",            "May/6/2023 13:05:03", "5/6/2023 13:05:03",
                            "6-May-2023 13:05:03", "6-5-2023 13:05:03", "2023/5/6",
                            "2023/May/6",          "2023-May-6",        "2023/5/6 13:05:03",
                            "2023/May/6 13:05:03", "2023-May-6 13:05:03"};
    for (int code = 0; code < 14; ++code)
        QTest::addRow("code %d", code) << kMay6 << 10 << code << false << QString::fromLatin1(full[code]);
    // QString() compares equal to an empty string, so these rows accept either a null or an empty
    // result for a code without a form.
    QTest::newRow("code 14") << kMay6 << 10 << 14 << false << QString();
    QTest::newRow("code 15") << kMay6 << 10 << 15 << false << QString();
    QTest::newRow("negative code") << kMay6 << 10 << -1 << false << QString();
    QTest::newRow("two-digit year") << kMay6 << 10 << 8 << true << "23/5/6";
    QTest::newRow("two-digit year, day first") << kMay6 << 10 << 2 << true << "6-May-23";
    QTest::newRow("one part") << kMay6 << 2 << 4 << false << "May";
    QTest::newRow("two parts") << kMay6 << 3 << 4 << false << "May/6";
    QTest::newRow("two parts, year first") << kMay6 << 4 << 12 << false << "2023/May";
    QTest::newRow("three parts, no time") << kMay6 << 5 << 4 << false << "May/6/2023";
    QTest::newRow("six parts") << kMay6 << 6 << 4 << false << "May/6/2023 13:05:03";
    // Month, day and hour are written without a leading zero, but minutes and seconds take two
    // digits.
    QTest::newRow("hour without padding") << at(1904, 1, 1, 1, 2, 3) << 10 << 5 << false << "1/1/1904 1:02:03";
    // The seconds are cut, not rounded. Rounding 23:59:59.999 up would carry through day, month
    // and year and show 1-1-2000.
    QTest::newRow("fraction dropped") << at(1999, 12, 31, 23, 59, 59) + 0.999 << 10 << 7 << false
                                      << "31-12-1999 23:59:59";
    QTest::newRow("leap day") << at(2000, 2, 29) << 10 << 3 << false << "29-2-2000";
    QTest::newRow("negative as the epoch") << -5.0 << 10 << 1 << false << "1/1/1904";
    QTest::newRow("not a number as the epoch") << kNaN << 10 << 1 << false << "1/1/1904";
    QTest::newRow("minus infinity as the epoch") << -kInf << 10 << 1 << false << "1/1/1904";
    // the missing-value stand-ins are held to the last date
    QTest::newRow("1.79e308") << 1.79e308 << 10 << 5 << false << "12/31/290000000 23:59:59";
    QTest::newRow("3.4e38") << 3.4e38 << 10 << 5 << false << "12/31/290000000 23:59:59";
    QTest::newRow("infinity") << kInf << 10 << 8 << false << "290000000/12/31";
}

void DateTimeFormatTest::dateCodes()
{
    QFETCH(double, seconds);
    QFETCH(int, parts);
    QFETCH(int, code);
    QFETCH(bool, twoDigitYear);
    QFETCH(QString, text);
    QCOMPARE(formatDateValue(seconds, parts, code, twoDigitYear), text);
}

void DateTimeFormatTest::everyDateCodeReadsItsOwnText()
{
    const QVector<double> moments = calendarMoments();
    // With an unreadable or empty fixture the loops below would check nothing and still pass, so a
    // minimum count is required first.
    QVERIFY(moments.size() > 200);
    for (int code = 0; code < 14; ++code) {
        for (double x : moments) {
            const QString text = formatDateValue(x, 10, code, false);
            // A date-only text loses the time of day, so it should read back as that day's
            // midnight. For 3766223103 the remainder is 47103 (13:05:03), which leaves 3766176000.
            const double expected = codeHasTime(code) ? x : x - std::fmod(x, 86400.0);
            // Compared with != because QCOMPARE on doubles allows about one part in 10^12, which
            // near 2^53 would let an error of some 9000 seconds through.
            if (parseDateText(text, code) != expected)
                QFAIL(qPrintable(QStringLiteral("code %1: %2 read as %3, expected %4")
                                     .arg(code)
                                     .arg(text)
                                     .arg(parseDateText(text, code), 0, 'f', 0)
                                     .arg(expected, 0, 'f', 0)));
        }
    }
}

void DateTimeFormatTest::twoDigitYearsReadBack()
{
    for (int code = 0; code < 14; ++code) {
        // Two-digit years 00-39 are read as 2000-2039 and 40-99 as 1940-1999, so 2000 and 2039 are
        // the edges of the upper range. The year 2040 could not be used: its 40 would come back as
        // 1940.
        for (int year : {2000, 2009, 2023, 2039}) {
            // Day 30 cannot pass for a month, and the hour, minute and second all differ, so
            // fields read in the wrong order change the result.
            const double x = at(year, 11, 30, 8, 9, 10);
            const QString text = formatDateValue(x, 10, code, true);
            const double expected = codeHasTime(code) ? x : at(year, 11, 30);
            QCOMPARE(parseDateText(text, code), expected);
        }
    }
}

void DateTimeFormatTest::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("twoDigitYears");
    QTest::addColumn<double>("seconds");
    QTest::newRow("m/d/y") << "5/6/2023" << 1 << true << at(2023, 5, 6);
    // A part that is not given becomes 1. Here the 5 is the month, so the day is filled in; under
    // the day-first code 3 further down, the same text gives January 5.
    QTest::newRow("month and year") << "5/2023" << 1 << true << at(2023, 5, 1);
    // A month name settles the month wherever it stands, even under a code that writes numbers
    // only. What remains is read as day and year.
    QTest::newRow("name first") << "Jan 5 2023" << 1 << true << at(2023, 1, 5);
    QTest::newRow("name second") << "5 Jan 2023" << 1 << true << at(2023, 1, 5);
    QTest::newRow("name between dashes") << "5-Jan-2023" << 1 << true << at(2023, 1, 5);
    QTest::newRow("long name with comma") << "January 5, 2023" << 1 << true << at(2023, 1, 5);
    QTest::newRow("name in capitals") << "JAN 5 2023" << 1 << true << at(2023, 1, 5);
    QTest::newRow("name and year") << "May 2023" << 0 << true << at(2023, 5, 1);
    QTest::newRow("year first with name") << "2023 Feb 5" << 9 << true << at(2023, 2, 5);
    QTest::newRow("year first, name first") << "Feb 5 2023" << 9 << true << at(2023, 2, 5);
    QTest::newRow("two-digit year") << "5/6/23" << 1 << true << at(2023, 5, 6);
    // With the setting off a two-digit year gets 1900 added, so 23 is 1923. With it on, 23 is
    // below 40 and gets 2000.
    QTest::newRow("two-digit year off") << "5/6/23" << 1 << false << at(1923, 5, 6);
    QTest::newRow("PM") << "5/6/2023 1:05:03 PM" << 1 << true << at(2023, 5, 6, 13, 5, 3);
    QTest::newRow("day first, month and year") << "5/2023" << 3 << true << at(2023, 1, 5);
    QTest::newRow("day first") << "6-5-2023" << 3 << true << at(2023, 5, 6);
    // A day the month does not have makes the whole text unreadable. The answer 0.0 is also
    // midnight of 1904-01-01, so the value alone does not tell a failure from that date.
    QTest::newRow("no such day") << "2/30/2023" << 1 << true << 0.0;
    // A year before the epoch is raised to 1904 while month and day are kept, so the result is not
    // a negative count.
    QTest::newRow("before 1904") << "5/6/1850" << 1 << true << at(1904, 5, 6);
    QTest::newRow("99") << "12/31/99" << 1 << true << at(1999, 12, 31);
    QTest::newRow("39") << "1/1/39" << 1 << true << at(2039, 1, 1);
    QTest::newRow("39, plain") << "1/1/39" << 1 << false << at(1939, 1, 1);
    QTest::newRow("40") << "1/1/40" << 1 << true << at(1940, 1, 1);
    QTest::newRow("40, plain") << "1/1/40" << 1 << false << at(1940, 1, 1);
    // Unlike a day that is too large, month 13 is not an error: it carries into January of the
    // next year.
    QTest::newRow("month 13 carries") << "13/1/2023" << 1 << true << at(2024, 1, 1);
    // On the twelve-hour clock 12 AM is hour 0 and 12 PM stays 12, so simply adding 12 for PM
    // would be wrong at noon.
    QTest::newRow("midnight AM") << "5/6/2023 12:00:00 AM" << 5 << true << at(2023, 5, 6);
    QTest::newRow("noon PM") << "5/6/2023 12:00:00 PM" << 5 << true << at(2023, 5, 6, 12);
    // a date's time of day is hour first, as the date-and-time codes write it
    QTest::newRow("hour and minute") << "5/6/2023 10:30" << 5 << true << at(2023, 5, 6, 10, 30);
    QTest::newRow("hour alone") << "5/6/2023 10 PM" << 5 << true << at(2023, 5, 6, 22);
    QTest::newRow("pm in lower case") << "5/6/2023 10:30pm" << 5 << true << at(2023, 5, 6, 22, 30);
    QTest::newRow("time after a date-only code") << "5/6/2023 10:30:15" << 1 << true << at(2023, 5, 6, 10, 30, 15);
    QTest::newRow("year first with time") << "2023/5/6 13:05:03" << 11 << true << at(2023, 5, 6, 13, 5, 3);
    QTest::newRow("year first with name") << "2023/May/6" << 12 << true << at(2023, 5, 6);
    QTest::newRow("blanks around") << "  5/2023  " << 1 << true << at(2023, 5, 1);
    QTest::newRow("empty") << "" << 1 << true << 0.0;
    QTest::newRow("no date") << "abc" << 1 << true << 0.0;
    QTest::newRow("a month name alone") << "May" << 0 << true << 0.0;
    // The empty last field counts as year 0. That is 2000 with two-digit years on; with them off
    // it is 1900, which is then raised to 1904.
    QTest::newRow("year missing") << "5/6/" << 1 << true << at(2000, 5, 6);
    QTest::newRow("year missing, plain") << "5/6/" << 1 << false << at(1900 + 4, 5, 6);
    QTest::newRow("code 14") << "5/6/2023" << 14 << true << 0.0;
    QTest::newRow("negative code") << "5/6/2023" << -3 << true << 0.0;
    // Oversized numbers are handled field by field: the year is held to 290000000, a huge day
    // makes the date unreadable, and a huge hour drops the time but keeps the date.
    QTest::newRow("year past the limit") << "5/6/99999999999" << 1 << true 
                                         << double(datePartsToSeconds({290000000, 5, 6, 0, 0, 0, 0}));
    QTest::newRow("huge day") << "5/99999999999/2023" << 1 << true << 0.0;
    QTest::newRow("huge hour") << "5/6/2023 99999999999:00" << 5 << true << at(2023, 5, 6);
}

void DateTimeFormatTest::parseDate()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(bool, twoDigitYears);
    QFETCH(double, seconds);
    textSyntaxChars()->twoDigitYears = twoDigitYears;
    QCOMPARE(parseDateText(text, code), seconds);
}

void DateTimeFormatTest::timeCodesAgainstDivmod()
{
    const QByteArray table = fixtureBytes(QStringLiteral("data"), QStringLiteral("time_codes.txt"));
    int rows = 0;
    for (const QByteArray &line : table.split('\n')) {
        if (line.isEmpty())
            continue;
        const QByteArrayList f = line.split('\t');
        // The columns are seconds, digits, code, expected text and the value that text reads back
        // as. The last may differ from the first, since 59.9996 at three digits is written
        // 0:01:00.000 and reads as 60. A row of another length ends the test here, before the
        // indexing below.
        QCOMPARE(f.size(), 5);
        const double x = f[0].toDouble();
        const int digits = f[1].toInt();
        const int code = f[2].toInt();
        const QString text = QString::fromLatin1(f[3]);
        const double back = f[4].toDouble();
        const QString got = formatTimeValue(x, digits, code);
        if (got != text)
            QFAIL(qPrintable(QStringLiteral("%1 s, %2 digits, code %3: %4, expected %5")
                                 .arg(QString::fromLatin1(f[0]))
                                 .arg(digits)
                                 .arg(code)
                                 .arg(got, text)));
        const double read = parseTimeText(text, code);
        // An exact comparison; the message prints 17 significant digits, enough to tell any two
        // doubles apart.
        if (read != back)
            QFAIL(qPrintable(QStringLiteral("code %1: %2 read as %3, expected %4")
                                 .arg(code)
                                 .arg(text)
                                 .arg(read, 0, 'g', 17)
                                 .arg(back, 0, 'g', 17)));
        // what a code writes it reads back, and writes again the same (but
        // for a negative value that rounds to zero: -0:00 reads as zero)
        if (read != 0)
            QCOMPARE(formatTimeValue(read, digits, code), text);
        ++rows;
    }
    QVERIFY(rows > 5000);
}

void DateTimeFormatTest::timeExamples_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("H:M:S.S") << 3725.5 << 1 << 1 << "1:02:05.5";
    QTest::newRow("D:H:M:S") << 90000.0 << 0 << 0 << "1:01:00:00";
    // 5400 s is 1.5 hours, and the half rounds up.
    QTest::newRow("H rounded up") << 5400.0 << 0 << 7 << "2";
    // Code 30 writes a decimal count of days: 129600 / 86400 is 1.5, and the unused second decimal
    // is dropped. The word stays singular here but is plural for 2 and 3.
    QTest::newRow("a day and a half") << 129600.0 << 2 << 30 << "1.5 day";
    QTest::newRow("three days") << 259200.0 << 0 << 30 << "3 days";
    // The value is rounded before it is split into fields, so 59.9996 becomes 60.000 and carries
    // into the minute. Rounding the seconds field afterwards would show 0:00:60.000.
    QTest::newRow("fraction rounds into the minute") << 59.9996 << 3 << 1 << "0:01:00.000";
    QTest::newRow("half a second rounds up") << 59.5 << 0 << 1 << "0:01:00";
    QTest::newRow("negative") << -90.0 << 0 << 2 << "-1:30";
    QTest::newRow("zero with digits") << 0.0 << 2 << 0 << "0:00:00:00.00";
    // a fraction of a day that rounds to a whole day shows as the next day
    QTest::newRow("days rounded into the next") << 172799.0 << 2 << 30 << "2 days";
    QTest::newRow("one day") << 86400.0 << 3 << 30 << "1 day";
    QTest::newRow("code without a form") << 90.0 << 0 << 15 << "";
    // The minus sign is written even though the code adds no digits after it.
    QTest::newRow("code without a form, negative") << -90.0 << 0 << 12 << "-";
    // Rounding is to the smallest unit the code shows, and the carry moves upwards: 86399 s is
    // 23.9997 hours, so it becomes 24 hours, shown as day 1, hour 0. The next two rows do the same
    // from 59.5 minutes.
    QTest::newRow("D:H wraps a day") << 86399.0 << 0 << 5 << "1:00";
    QTest::newRow("D:H:M wraps a day") << 86370.0 << 0 << 6 << "1:00:00";
    QTest::newRow("H:M wraps an hour") << 3570.0 << 0 << 8 << "1:00";
    // Five decimals are asked for but one is written, as doubles of this size are 0.125 apart. The
    // .25 rounds up to .3.
    QTest::newRow("digits held to 16 significant") << 1e15 + 0.25 << 5 << 3 << "1000000000000000.3";
    QTest::newRow("not a number as zero") << kNaN << 0 << 2 << "0:00";
    // the missing-value stand-ins are held to the calendar's last second
    const QString last = formatTimeValue(double(lastDateSeconds()), 2, 0);
    // The expected text comes from formatTimeValue itself, so these rows only show that huge
    // values are treated like the last second. The final row pins the text.
    QTest::newRow("1.79e308") << 1.79e308 << 2 << 0 << last;
    QTest::newRow("3.4e38") << 3.4e38 << 2 << 0 << last;
    QTest::newRow("-infinity") << -kInf << 2 << 0 << "-" + last;
    // a count that large is a double of even whole seconds: ...7999 is ...8000
    QTest::newRow("the last second") << double(lastDateSeconds()) << 0 << 0 << "105919629945:00:00:00";
}

void DateTimeFormatTest::timeExamples()
{
    QFETCH(double, seconds);
    QFETCH(int, digits);
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(formatTimeValue(seconds, digits, code), text);
}

void DateTimeFormatTest::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("seconds");
    // Fields are counted from the right, and the last one is seconds under each of these codes: 1
    // * 60 + 30 = 90.
    for (int code = 0; code <= 3; ++code)
        QTest::addRow("1:30 under code %d", code) << "1:30" << code << 90.0;
    QTest::newRow("2:00:00") << "2:00:00" << 2 << 7200.0;
    // Code 1 has no day field of its own, yet a fourth field still counts as days: 86400 + 7200 +
    // 180 + 4 = 93784.
    QTest::newRow("1:2:3:4") << "1:2:3:4" << 1 << 93784.0;
    // The sign belongs to the whole value. An integer field of -0 could not carry it.
    QTest::newRow("-0:30") << "-0:30" << 0 << -30.0;
    QTest::newRow("fraction of a second") << "1:30.25" << 2 << 90.25;
    QTest::newRow("five fields drop the first") << "9:1:2:3:4" << 0 << 93784.0;
    QTest::newRow("days with decimals") << "1.5" << 30 << 129600.0;
    QTest::newRow("days with their word") << "1.5 day" << 30 << 129600.0;
    // The word overrides the code's unit; as days, 30 would be 2592000 s.
    QTest::newRow("seconds said") << "30 seconds" << 30 << 30.0;
    QTest::newRow("SECONDS said") << "30 SECONDS" << 30 << 30.0;
    QTest::newRow("empty") << "" << 1 << 0.0;
    QTest::newRow("no digits") << "abc" << 1 << 0.0;
    // the last field is in the code's last unit
    QTest::newRow("D") << "2" << 4 << 172800.0;
    // 86400 + 2 * 3600 = 93600, while the same text under code 2 would be 62.
    QTest::newRow("D:H") << "1:02" << 5 << 93600.0;
    QTest::newRow("D:H:M") << "1:02:03" << 6 << 93780.0;
    QTest::newRow("H") << "2" << 7 << 7200.0;
    QTest::newRow("H:M") << "1:30" << 8 << 5400.0;
    // The fraction is of a minute, so .5 adds 30 s to 5400.
    QTest::newRow("H:M with a fraction") << "1:30.5" << 8 << 5430.0;
    QTest::newRow("M") << "2" << 9 << 120.0;
    QTest::newRow("field past 32 bits") << "99999999999:00" << 2 << 99999999999.0 * 60;
    // A field too long for 64 bits is held to the largest quint64; it neither wraps nor turns into
    // zero.
    QTest::newRow("field past 64 bits") << "999999999999999999999999" << 3
                                        << double(std::numeric_limits<quint64>::max());
}

void DateTimeFormatTest::parseTime()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(double, seconds);
    QCOMPARE(parseTimeText(text, code), seconds);
}

void DateTimeFormatTest::columnValuesReadBack_data()
{
    QTest::addColumn<bool>("comma");
    QTest::addColumn<NumberFormat>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // As the texts below show, the second number acts as the date code, the third as the time code
    // and the fourth as the decimals. Without TrailingZeros the two decimals of 3725.5 shrink to
    // .5; with it, 90000.25 keeps .250.
    const NumberFormat time(0, 0, 1, 2, NumberFormat::UseTimeFormat);
    const NumberFormat timeKept(0, 0, 0, 3, NumberFormat::UseTimeFormat | NumberFormat::TrailingZeros);
    const NumberFormat date(0, 5, 0, 2, 0);
    QTest::newRow("time") << false << time << 3725.5 << "1:02:05.5";
    QTest::newRow("time, comma") << true << time << 3725.5 << "1:02:05,5";
    QTest::newRow("time, zeros kept") << false << timeKept << 90000.25 << "1:01:00:00.250";
    QTest::newRow("time, zeros kept, comma") << true << timeKept << 90000.25 << "1:01:00:00,250";
    QTest::newRow("date") << false << date << kMay6 << "5/6/2023 13:05:03";
    QTest::newRow("date, comma") << true << date << kMay6 << "5/6/2023 13:05:03";
}

void DateTimeFormatTest::columnValuesReadBack()
{
    QFETCH(bool, comma);
    QFETCH(NumberFormat, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    // Writing and reading share this setting, so it has to stay the same across both calls. It
    // changes the decimal sign of a time and leaves the date text as it was.
    textSyntaxChars()->useCommaDecimalPoint = comma;
    QCOMPARE(formatColumnValue(value, format, 2), text);
    // This works only for values the format can show in full, such as 3725.5 with two decimals or
    // a date in whole seconds.
    QCOMPARE(parseColumnValue(text, format, 2), value);
}

// Q_OBJECT is used in a .cpp here, so the moc output has to be included below, after the class is
// complete.
ZP_CORE_TEST_MAIN(DateTimeFormatTest)
#include "tst_DateTimeFormat.moc"
