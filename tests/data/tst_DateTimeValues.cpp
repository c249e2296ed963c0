/*
 * Checks the conversions between second counts from the start of 1904, calendar parts and
 * spreadsheet-style values. Two tests walk through fixture files and compare row by row; the
 * others use data tables or single extreme values. Valid input has to survive the way to seconds
 * and back, while invalid or huge input has to end in a fixed result such as 0, the epoch or the
 * last year, never in an overflow. Failures are printed through show(), which the toString()
 * overload passes on to Qt Test. The two-digit-year switch is application-wide state, which makes
 * init() necessary.
 */
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/DateTimeLegacy.h"
#include "data/DateTimeValues.h"
#include "support/Fixtures.h"
#include "support/CoreTestMain.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The time defaults to midnight and the weekday to 0, so a row that expects a weekday must pass it
// as the seventh argument.
DateParts parts(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int dow = 0)
{
    DateParts p;
    p.year = y;
    p.month = mo;
    p.day = d;
    p.hour = h;
    p.minute = mi;
    p.second = s;
    p.dayOfWeek = dow;
    return p;
}

// Numbers are not padded: parts(2023, 5, 6) shows as "2023-5-6 0:0:0 dow 0".
QString show(const DateParts &p)
{
    return QStringLiteral("%1-%2-%3 %4:%5:%6 dow %7")
        .arg(p.year)
        .arg(p.month)
        .arg(p.day)
        .arg(p.hour)
        .arg(p.minute)
        .arg(p.second)
        .arg(p.dayOfWeek);
}

// Splits at each single blank, so two blanks in a row would give an empty field and shift the
// columns; the tests check the column count of each row for that reason. Empty lines are dropped,
// among them the one after the final line break.
QList<QByteArrayList> fixtureRows(const QString &name)
{
    QList<QByteArrayList> rows;
    for (const QByteArray &line : fixtureBytes(QStringLiteral("data"), name).split('\n')) {
        if (!line.isEmpty())
            rows.append(line.split(' '));
    }
    return rows;
}

// The moment of the epoch: a Friday.
const DateParts kEpochParts = parts(1904, 1, 1, 0, 0, 0, 5);

} // namespace

// Shown by QCOMPARE on a mismatch.
char *toString(const DateParts &p)
{
    // Qt Test frees this string with delete[], so it has to be a heap copy; the qPrintable()
    // buffer is gone at the end of the statement.
    return qstrdup(qPrintable(show(p)));
}

// Lets DateParts be a column type in the data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(DateParts)

class DateTimeValuesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void epoch();
    void partsAgainstPythonDatetime();
    void invalidPartsGiveZero_data();
    void invalidPartsGiveZero();
    void countsBeyondTheCalendar();
    void normalize_data();
    void normalize();
    void stepsAgainstRelativedelta();
    void stepsFromInvalidParts_data();
    void stepsFromInvalidParts();
    void hugeSteps();
    void legacyValues_data();
    void legacyValues();
    void legacyHugeValues();
};

void DateTimeValuesTest::init()
{
    // normalize() sets this to false for some rows. Qt Test calls init() before each test function
    // and each data row, so that value does not reach the next one.
    textSyntaxChars()->twoDigitYears = true;
}

void DateTimeValuesTest::epoch()
{
    const QDateTime e = dateTimeEpoch();
    QCOMPARE(e.timeSpec(), Qt::UTC);
    QCOMPARE(e, QDateTime(QDate(1904, 1, 1), QTime(0, 0, 0), Qt::UTC));
    QCOMPARE(datePartsFromDateTime(e), kEpochParts);
    QCOMPARE(secondsToDateParts(0), kEpochParts);
}

void DateTimeValuesTest::partsAgainstPythonDatetime()
{
    const QList<QByteArrayList> rows = fixtureRows(QStringLiteral("date_parts.txt"));
    // An empty or shortened fixture would otherwise pass, as the loop would have little or nothing
    // to compare.
    QVERIFY(rows.size() > 300);
    for (const QByteArrayList &r : rows) {
        QCOMPARE(r.size(), 8);
        // The columns are seconds, year, month, day, hour, minute, second and weekday.
        const qint64 seconds = r[0].toLongLong();
        const DateParts expected = parts(r[1].toInt(), r[2].toInt(), r[3].toInt(), r[4].toInt(),
                                         r[5].toInt(), r[6].toInt(), r[7].toInt());
        const DateParts got = secondsToDateParts(seconds);
        // Compared by hand so that the message can name the second count of the failing row.
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("%1 s: %2, expected %3").arg(seconds).arg(show(got), show(expected))));
        // Years before 1904 are tested in one direction only, since datePartsToSeconds() gives 0
        // for them.
        if (expected.year >= 1904) {
            QCOMPARE(datePartsToSeconds(expected), seconds);
            // The weekday plays no part on the way to seconds: with it or without it the count is
            // the same.
            DateParts noWeekday = expected;
            noWeekday.dayOfWeek = 0;
            QCOMPARE(datePartsToSeconds(noWeekday), seconds);
        }
        if (expected.year <= 9999)
            QCOMPARE(datePartsFromDateTime(dateTimeEpoch().addSecs(seconds)), expected);
    }
}

void DateTimeValuesTest::invalidPartsGiveZero_data()
{
    QTest::addColumn<DateParts>("input");
    QTest::addColumn<qint64>("seconds");
    // One second before the epoch gives 0, not -1.
    QTest::newRow("year before 1904") << parts(1903, 12, 31, 23, 59, 59) << qint64(0);
    QTest::newRow("month 0") << parts(2023, 0, 1) << qint64(0);
    QTest::newRow("month 13") << parts(2023, 13, 1) << qint64(0);
    QTest::newRow("30 February") << parts(2023, 2, 30) << qint64(0);
    QTest::newRow("29 February, no leap year") << parts(2023, 2, 29) << qint64(0);
    QTest::newRow("day 0") << parts(2023, 5, 0) << qint64(0);
    QTest::newRow("31 April") << parts(2023, 4, 31) << qint64(0);
    // a time of day that is no time counts as midnight
    const qint64 may6 = dateTimeEpoch().secsTo(QDateTime(QDate(2023, 5, 6), QTime(0, 0), Qt::UTC));
    QTest::newRow("hour 24") << parts(2023, 5, 6, 24, 0, 0) << may6;
    // The whole time is dropped, not just the bad field: 10:60:00 counts as 00:00, not as 10:00.
    QTest::newRow("minute 60") << parts(2023, 5, 6, 10, 60, 0) << may6;
    QTest::newRow("negative second") << parts(2023, 5, 6, 10, 0, -1) << may6;
}

void DateTimeValuesTest::invalidPartsGiveZero()
{
    QFETCH(DateParts, input);
    QFETCH(qint64, seconds);
    QCOMPARE(datePartsToSeconds(input), seconds);
}

void DateTimeValuesTest::countsBeyondTheCalendar()
{
    // The calendar ends with the year 290,000,000, about 9.15e15 seconds after the epoch. That is
    // far below the qint64 maximum of about 9.2e18, so larger counts can arrive and have to be
    // held.
    const DateParts last = parts(290000000, 12, 31, 23, 59, 59);
    QCOMPARE(datePartsToSeconds(last), lastDateSeconds());
    DateParts lastWithWeekday = secondsToDateParts(lastDateSeconds());
    QCOMPARE(lastWithWeekday.year, 290000000);
    // secondsToDateParts() fills in the weekday, but last was built with 0.
    lastWithWeekday.dayOfWeek = 0;
    QCOMPARE(lastWithWeekday, last);
    // counts beyond it are held to it, in both directions
    QCOMPARE(secondsToDateParts(std::numeric_limits<qint64>::max()), secondsToDateParts(lastDateSeconds()));
    QCOMPARE(secondsToDateParts(lastDateSeconds() + 1), secondsToDateParts(lastDateSeconds()));
    QCOMPARE(secondsToDateParts(std::numeric_limits<qint64>::min()), secondsToDateParts(-lastDateSeconds()));
    // The limit is the same number of seconds on both sides of 1904, so the earliest year is near
    // -289,996,000 and not exactly -290,000,000; the bound here is a loose one.
    QVERIFY(secondsToDateParts(-lastDateSeconds()).year < -280000000);
}

// The flags tell how the year was held: 1 for raised to 1904, 2 for lowered to 290,000,000.
// Carrying months or completing a two-digit year leaves them at 0. The first row also shows that
// the weekday, 6 on input, comes back as 0.
void DateTimeValuesTest::normalize_data()
{
    QTest::addColumn<DateParts>("input");
    QTest::addColumn<bool>("twoDigitYears");
    QTest::addColumn<DateParts>("expected");
    QTest::addColumn<int>("flags");
    QTest::newRow("in range") << parts(2023, 5, 6, 1, 2, 3, 6) << true << parts(2023, 5, 6, 1, 2, 3) << 0;
    QTest::newRow("month 0") << parts(2023, 0, 6) << true << parts(2023, 1, 6) << 0;
    QTest::newRow("month 13") << parts(2023, 13, 1) << true << parts(2024, 1, 1) << 0;
    // A multiple of 12 is the edge of the carry: 24 is December of the next year, not a month 0
    // two years on.
    QTest::newRow("month 24") << parts(2023, 24, 1) << true << parts(2024, 12, 1) << 0;
    QTest::newRow("month 25") << parts(2023, 25, 1) << true << parts(2025, 1, 1) << 0;
    // 39 and 40 are the two sides of the split: with the switch on, 39 goes to 2039 and 40 to
    // 1940.
    QTest::newRow("39, two-digit years") << parts(39, 1, 1) << true << parts(2039, 1, 1) << 0;
    QTest::newRow("39, plain") << parts(39, 1, 1) << false << parts(1939, 1, 1) << 0;
    QTest::newRow("40, two-digit years") << parts(40, 1, 1) << true << parts(1940, 1, 1) << 0;
    QTest::newRow("0, two-digit years") << parts(0, 1, 1) << true << parts(2000, 1, 1) << 0;
    // Whether read as 0 or as 1900, the year lies before 1904, so it is raised and flagged.
    QTest::newRow("0, plain") << parts(0, 1, 1) << false << parts(1904, 1, 1) << 1;
    QTest::newRow("99") << parts(99, 12, 31) << false << parts(1999, 12, 31) << 0;
    QTest::newRow("1850 raised") << parts(1850, 5, 6) << true << parts(1904, 5, 6) << 1;
    QTest::newRow("300,000,000 lowered") << parts(300000000, 5, 6) << true << parts(290000000, 5, 6) << 2;
    QTest::newRow("negative time of day") << parts(2023, 5, 6, -1, -2, -3) << true << parts(2023, 5, 6) << 0;
    // 2147483647 is 12 x 178956970 + 7, which gives month 7 and a carry of 178956970 years. Added
    // to the largest qint32 year, the carry needs a wider type before the year is lowered to the
    // limit.
    QTest::newRow("largest month carries without overflow")
        << parts(std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max(), 1) << true
        << parts(290000000, 7, 1) << 2;
    // The day is not checked against the month, so a caller can still hold 31 February afterwards.
    QTest::newRow("day left alone") << parts(2023, 2, 31) << true << parts(2023, 2, 31) << 0;
}

void DateTimeValuesTest::normalize()
{
    QFETCH(DateParts, input);
    QFETCH(bool, twoDigitYears);
    QFETCH(DateParts, expected);
    QFETCH(int, flags);
    textSyntaxChars()->twoDigitYears = twoDigitYears;
    int got = 0;
    // Changes its first argument in place and reports through the second.
    normalizeDateParts(input, got);
    QCOMPARE(input, expected);
    QCOMPARE(got, flags);
}

void DateTimeValuesTest::stepsAgainstRelativedelta()
{
    const QList<QByteArrayList> rows = fixtureRows(QStringLiteral("month_steps.txt"));
    QVERIFY(rows.size() > 200);
    for (const QByteArrayList &r : rows) {
        QCOMPARE(r.size(), 16);
        // The columns are the unit, six fields of the start, the count, the add flag and seven
        // fields of the result. The start has no weekday but the result has one, so the step
        // functions must work it out.
        const DateParts start =
            parts(r[1].toInt(), r[2].toInt(), r[3].toInt(), r[4].toInt(), r[5].toInt(), r[6].toInt());
        const int count = r[7].toInt();
        const qint16 add = qint16(r[8].toInt());
        const DateParts expected = parts(r[9].toInt(), r[10].toInt(), r[11].toInt(), r[12].toInt(),
                                         r[13].toInt(), r[14].toInt(), r[15].toInt());
        const DateParts got = r[0] == "months" ? addMonthsToDateParts(start, count, add)
                                               : addYearsToDateParts(start, count, add);
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("%1 %2 %3 by %4 (add %5): %6, expected %7")
                                 .arg(QString::fromLatin1(r[0]), show(start), QString())
                                 .arg(count)
                                 .arg(add)
                                 .arg(show(got), show(expected))));
    }
}

void DateTimeValuesTest::stepsFromInvalidParts_data()
{
    QTest::addColumn<DateParts>("input");
    QTest::newRow("month 0") << parts(2023, 0, 1);
    QTest::newRow("month 13") << parts(2023, 13, 1);
    QTest::newRow("year 1903") << parts(1903, 12, 31);
    QTest::newRow("31 April") << parts(2023, 4, 31);
}

void DateTimeValuesTest::stepsFromInvalidParts()
{
    QFETCH(DateParts, input);
    // An invalid date is not moved at all; the result is the epoch itself, weekday included,
    // whichever direction is asked for.
    QCOMPARE(addMonthsToDateParts(input, 1, 1), kEpochParts);
    QCOMPARE(addYearsToDateParts(input, 1, 0), kEpochParts);
}

void DateTimeValuesTest::hugeSteps()
{
    const DateParts start = parts(2023, 1, 31, 12, 0, 0);
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    QCOMPARE(addYearsToDateParts(start, big, 1).year, 290000000);
    // With add 0 the count is subtracted, so a negative count moves forward. The negation of the
    // smallest int does not fit an int, so the step needs a wider type.
    QCOMPARE(addYearsToDateParts(start, small, 0).year, 290000000);
    const DateParts ahead = addMonthsToDateParts(start, big, 1);
    QCOMPARE(ahead.year, 178958993); // (2023 x 12 + big) / 12
    // 2023 x 12 + 2147483647 is 2147507923, which leaves 7 when divided by 12; counted from
    // January as 0 that is August, and its 31 days keep the day.
    QCOMPARE(ahead.month, 8);
    QCOMPARE(ahead.day, 31);
    const DateParts back = addYearsToDateParts(start, big, 0);
    // Holding the year at the limit leaves month and time of day as they were.
    QCOMPARE(back.year, -290000000);
    QCOMPARE(back.month, 1);
    QCOMPARE(back.hour, 12);
    // an invalid time of day moves as midnight
    QCOMPARE(addMonthsToDateParts(parts(2023, 1, 31, 25, 0, 0), 1, 1), parts(2023, 2, 28, 0, 0, 0, 2));
}

// Kinds 3 and 4 are day numbers: the size of the value less 1462, times 86400, and not below 0.
// Kinds 5 and 6 multiply by 60 and keep the sign. Kind 5 drops the fraction of the result, so
// 59.99 gives 3599 and not 3599.4, while kind 6 keeps it.
void DateTimeValuesTest::legacyValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("day 1462 is the epoch") << 3 << 1462.0 << 0.0;
    QTest::newRow("day 1463") << 3 << 1463.0 << 86400.0;
    QTest::newRow("before the epoch") << 3 << 1000.0 << 0.0;
    // 1463.5 - 1462 is 1.5 days, or 129600 seconds.
    QTest::newRow("sign not used") << 4 << -1463.5 << 129600.0;
    // 36526 - 1462 is 35064 days, the 96 years from 1904 to 2000 with their 24 leap days.
    QTest::newRow("1 January 2000") << 4 << 36526.0 << (36526.0 - 1462) * 86400;
    QTest::newRow("90.5 minutes") << 5 << 90.5 << 5430.0;
    QTest::newRow("-90.5 minutes") << 5 << -90.5 << -5430.0;
    QTest::newRow("59.99 minutes") << 5 << 59.99 << 3599.0;
    QTest::newRow("1.5 hours") << 6 << 1.5 << 90.0;
    QTest::newRow("-2.25 hours") << 6 << -2.25 << -135.0;
    QTest::newRow("0.999 hours") << 6 << 0.999 << 59.94;
    QTest::newRow("other kind") << 7 << 12.0 << 0.0;
    QTest::newRow("kind 0") << 0 << 12.0 << 0.0;
}

void DateTimeValuesTest::legacyValues()
{
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(double, expected);
    spreadsheetValueToSeconds(value, kind);
    QCOMPARE(value, expected);
}

void DateTimeValuesTest::legacyHugeValues()
{
    // 16-bit fields wrap; nothing may pass a huge double to an integer
    for (int kind : {3, 5, 6}) {
        // Converting a double to an integer type that cannot hold it is undefined in C++, so the
        // test asks just for a finite result, even from infinity and NaN. The loop variable is a
        // copy because the call overwrites it.
        for (double v : {1.79e308, -3.4e38, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
            spreadsheetValueToSeconds(v, kind);
            QVERIFY2(std::isfinite(v), qPrintable(QString::number(kind)));
        }
    }
}

ZP_CORE_TEST_MAIN(DateTimeValuesTest)
#include "tst_DateTimeValues.moc"
