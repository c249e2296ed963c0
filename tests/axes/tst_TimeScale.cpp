#include "axes/TimeScale.h"
#include "axes/TimeUnits.h"
#include "data/DateTimeValues.h"
#include "plot/ALimits.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double kDay = 86400;

QList<QByteArrayList> fixtureRows(const QString &name)
{
    QList<QByteArrayList> rows;
    for (const QByteArray &line : fixtureBytes(QStringLiteral("axes"), name).split('\n')) {
        if (!line.isEmpty())
            rows.append(line.split(' '));
    }
    return rows;
}

// Seconds of the moments the fixture names by their ISO texts.
double moment(const char *iso)
{
    static const QHash<QByteArray, double> moments = [] {
        QHash<QByteArray, double> m;
        for (const QByteArrayList &row : fixtureRows(QStringLiteral("moments.txt")))
            m.insert(row[0], row[1].toDouble());
        return m;
    }();
    const auto it = moments.constFind(QByteArray(iso));
    if (it == moments.constEnd())
        qFatal("no moment %s in the fixture", iso);
    return *it;
}

ALimits dates(double lo, double hi, int count = 10, double step = 1.0, int unit = 0)
{
    ALimits l;
    l.minimum = lo;
    l.maximum = hi;
    l.intervalCount = qint16(count);
    l.majorStep = step;
    l.stepUnit = qint16(unit);
    return l;
}

QString show(const ALimits &l)
{
    return QStringLiteral("%1 .. %2 step %3 unit %4 count %5")
        .arg(l.minimum, 0, 'f', 3)
        .arg(l.maximum, 0, 'f', 3)
        .arg(l.majorStep, 0, 'g', 17)
        .arg(l.stepUnit)
        .arg(l.intervalCount);
}

bool startsMonth(double seconds)
{
    const DateParts p = secondsToDateParts(qint64(seconds));
    return p.day == 1 && p.hour == 0 && p.minute == 0 && p.second == 0 && seconds == std::trunc(seconds);
}

RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

} // namespace

class TimeScaleTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { prompts()->clear(); }

    void units_data();
    void units();
    void calendarSteps();
    void stepsBeyondTheCalendar();
    void roundingDown();
    void twoMonthSteps();
    void secondStepsReexpressed();
    void fixedYearInCalendarMonths();
    void oneDate();
    void nineDays();
    void oneSecond();
    void failure();
    void outsideTheCalendar();
    void stepsReachTheData();
    void invariants();
};

void TimeScaleTest::units_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("amount");
    QTest::newRow("a year") << 31536000.0 << 6 << 1.0;
    QTest::newRow("two years") << 63072000.0 << 6 << 2.0;
    QTest::newRow("a month") << 2592000.0 << 5 << 1.0;
    QTest::newRow("364 days") << 364 * kDay << 5 << 364.0 / 30;
    QTest::newRow("a week") << 604800.0 << 4 << 1.0;
    QTest::newRow("a day") << kDay << 3 << 1.0;
    QTest::newRow("4.38 hours") << 15768.0 << 2 << 4.38;
    QTest::newRow("a minute") << 60.0 << 1 << 1.0;
    QTest::newRow("59 seconds") << 59.0 << 0 << 59.0;
    QTest::newRow("half a second") << 0.5 << 0 << 0.5;
}

void TimeScaleTest::units()
{
    QFETCH(double, seconds);
    QFETCH(int, unit);
    QFETCH(double, amount);
    double got = 0;
    QCOMPARE(secondsToTimeUnit(seconds, got), unit);
    QVERIFY(std::fabs(got - amount) < 1e-12 * amount);
    QVERIFY(std::fabs(timeUnitToSeconds(got, unit) - seconds) < 1e-6);
    QCOMPARE(timeUnitToSeconds(3, 9), 3.0); // an unknown unit counts seconds
}

// Every unit against Python's datetime and dateutil: month ends, leap
// days, steps back past the epoch and random dates.
void TimeScaleTest::calendarSteps()
{
    const QList<QByteArrayList> rows = fixtureRows(QStringLiteral("time_steps.txt"));
    QVERIFY(rows.size() >= 400);
    for (const QByteArrayList &r : rows) {
        const double base = r[0].toDouble();
        const int n = r[1].toInt();
        const double amount = r[2].toDouble();
        const int unit = r[3].toInt();
        int flags = -1;
        const double got = addTimeSteps(base, n, amount, unit, flags);
        const QString what = QStringLiteral("%1 + %2 x %3 unit %4: %5 flags %6, not %7 flags %8")
                                 .arg(base, 0, 'f', 0)
                                 .arg(n)
                                 .arg(amount)
                                 .arg(unit)
                                 .arg(got, 0, 'f', 0)
                                 .arg(flags)
                                 .arg(QString::fromLatin1(r[4]))
                                 .arg(QString::fromLatin1(r[5]));
        if (got != r[4].toDouble() || flags != r[5].toInt())
            QFAIL(qPrintable(what));
    }
}

// The calendar ends in the year 290,000,000: a step past it stops at its
// last second and says so, in every unit, so that a loop over calendar
// steps always ends.
void TimeScaleTest::stepsBeyondTheCalendar()
{
    const double last = lastAxisDate();
    QCOMPARE(last, double(lastDateSeconds()));
    const DateParts lastMonth = secondsToDateParts(qint64(last) - 40 * qint64(kDay));
    QCOMPARE(lastMonth.year, kLastDateYear);
    const double start = double(lastDateSeconds() - 40 * qint64(kDay));
    for (int unit = 0; unit <= 6; ++unit) {
        int flags = 0;
        const double far = unit >= 5 ? 2 : 1e7;
        QCOMPARE(addTimeSteps(start, 1, far, unit, flags), last);
        QCOMPARE(flags, int(ClampedAtLastDate));
        QCOMPARE(addTimeSteps(start, 1e9, 1e9, unit, flags), last);
        QCOMPARE(flags, int(ClampedAtLastDate));
    }
    int flags = 0;
    // Bases beyond the calendar (2^64 seconds, infinity, NaN) start at its end.
    QCOMPARE(addTimeSteps(18446744073709551616.0, 0, 1, TimeUnit::Days, flags), last);
    QCOMPARE(flags, int(ClampedAtLastDate));
    QCOMPARE(addTimeSteps(std::numeric_limits<double>::quiet_NaN(), -1, 1, TimeUnit::Years, flags),
             double(datePartsToSeconds(addYearsToDateParts(secondsToDateParts(lastDateSeconds()), 1, 0))));
    QCOMPARE(flags, int(ClampedAtLastDate));
    // Back by more months than an int holds: as many years back, and past
    // the epoch to 0.
    QCOMPARE(addTimeSteps(last, -1, 3e9, TimeUnit::Months, flags),
             addTimeSteps(last, -1, 2.5e8, TimeUnit::Years, flags));
    QCOMPARE(flags, 0);
    QCOMPARE(addTimeSteps(last, -1, 3.5e9, TimeUnit::Months, flags), 0.0);
    QCOMPARE(flags, int(ClampedAtFirstDate));
}

void TimeScaleTest::roundingDown()
{
    const QList<QByteArrayList> rows = fixtureRows(QStringLiteral("round_down.txt"));
    QVERIFY(rows.size() >= 400);
    for (const QByteArrayList &r : rows) {
        double v = r[0].toDouble();
        const double amount = r[1].toDouble();
        const int unit = r[2].toInt();
        const bool align = r[3].toInt();
        roundDownToTimeUnit(v, amount, unit, align);
        if (v != r[4].toDouble())
            QFAIL(qPrintable(QStringLiteral("%1 by %2 unit %3 align %4: %5, not %6")
                                 .arg(QString::fromLatin1(r[0]))
                                 .arg(amount)
                                 .arg(unit)
                                 .arg(align)
                                 .arg(v, 0, 'f', 0)
                                 .arg(QString::fromLatin1(r[4]))));
    }
    // An amount of 0 (or not a number) rounds to the unit itself.
    double v = moment("2023-05-03T10:00:00");
    roundDownToTimeUnit(v, 0, TimeUnit::Days, true);
    QCOMPARE(v, moment("2023-05-03T10:00:00") - 10 * 3600 - kDay);
}

// Two-month steps over 2000..2010 land on the calendar's dates exactly.
void TimeScaleTest::twoMonthSteps()
{
    ALimits l = dates(moment("2000-01-01T00:00:00"), moment("2010-01-01T00:00:00"), 10, 2, TimeUnit::Months);
    QVERIFY(!autoScaleTime(l, 0, 2, false));
    QCOMPARE(l.minimum, moment("2000-01-01T00:00:00"));
    QCOMPARE(l.maximum, moment("2010-01-01T00:00:00"));
    QCOMPARE(int(l.intervalCount), 60);
    QCOMPARE(l.majorStep, 2.0);
    QCOMPARE(int(l.stepUnit), int(TimeUnit::Months));
}

// One-second steps over 365 days would be far more than 2000: the step
// becomes a 2000th of the span, in hours.
void TimeScaleTest::secondStepsReexpressed()
{
    const double start = moment("2023-01-01T00:00:00");
    for (int flags : {0, 3}) {
        ALimits l = dates(start, start + 365 * kDay, 10, 1, TimeUnit::Seconds);
        QVERIFY(!autoScaleTime(l, flags, 2, false));
        QCOMPARE(int(l.stepUnit), int(TimeUnit::Hours));
        QVERIFY2(std::fabs(l.majorStep - 4.38) < 1e-6, qPrintable(show(l)));
        QCOMPARE(int(l.intervalCount), 2000);
    }
}

// Both ends fixed on New Year's days: two-month calendar steps fill the
// year exactly, which no step of 30-day months would.
void TimeScaleTest::fixedYearInCalendarMonths()
{
    for (const char *from : {"2023-01-01T00:00:00", "2024-01-01T00:00:00"}) {
        const double lo = moment(from);
        const double hi = double(datePartsToSeconds(addYearsToDateParts(secondsToDateParts(qint64(lo)), 1, 1)));
        ALimits l = dates(lo, hi);
        QVERIFY(!autoScaleTime(l, 3, 1, true));
        QCOMPARE(l.minimum, lo);
        QCOMPARE(l.maximum, hi);
        QCOMPARE(l.majorStep, 2.0);
        QCOMPARE(int(l.stepUnit), int(TimeUnit::Months));
        QCOMPARE(int(l.intervalCount), 6);
        QCOMPARE(l.anchor, lo);
    }
}

// A single date is widened to the day before and the day after; at the
// epoch only upwards, at the calendar's end only downwards.
void TimeScaleTest::oneDate()
{
    const double d = moment("2024-02-29T12:00:00");
    ALimits l = dates(d, d, 4);
    QVERIFY(!autoScaleTime(l, 3, 0, false));
    QCOMPARE(l.minimum, d - kDay);
    QCOMPARE(l.maximum, d + kDay);
    QCOMPARE(l.majorStep, 2 * kDay / 4);
    QCOMPARE(int(l.stepUnit), int(TimeUnit::Seconds));

    ALimits epoch = dates(0, 0, 4);
    QVERIFY(!autoScaleTime(epoch, 3, 0, false));
    QCOMPARE(epoch.minimum, 0.0);
    QCOMPARE(epoch.maximum, kDay);

    const double last = lastAxisDate();
    ALimits end = dates(last, last, 4);
    QVERIFY(!autoScaleTime(end, 3, 0, false));
    QCOMPARE(end.minimum, last - kDay);
    QCOMPARE(end.maximum, last);
}

// Nine days of data: whole-day steps from a day boundary, the data inside,
// and the anchor on the first tick.
void TimeScaleTest::nineDays()
{
    const double lo = moment("2023-05-03T10:00:00");
    const double hi = moment("2023-05-12T10:00:00");
    ALimits l = dates(lo, hi);
    QVERIFY(!autoScaleTime(l, 0, 1, true));
    QCOMPARE(int(l.stepUnit), int(TimeUnit::Days));
    QVERIFY2(l.minimum <= lo && l.maximum >= hi, qPrintable(show(l)));
    QCOMPARE(std::fmod(l.minimum, l.majorStep * kDay), 0.0);
    QCOMPARE(std::fmod(l.maximum - l.minimum, l.majorStep * kDay), 0.0);
    QCOMPARE(l.intervalCount * l.majorStep * kDay, l.maximum - l.minimum);
    QVERIFY(l.intervalCount >= 2 && l.intervalCount <= 8);
    QCOMPARE(l.anchor, l.minimum);

    // The first candidate, 5 days, starts at the multiple of 5 days since
    // the epoch below the first date.
    double start = lo;
    roundDownToTimeUnit(start, 5, TimeUnit::Days, true);
    QCOMPARE(std::fmod(start, 5 * kDay), 0.0);
    QVERIFY(start <= lo && start > lo - 5 * kDay);
}

void TimeScaleTest::oneSecond()
{
    const double lo = moment("2023-05-03T10:00:00");
    const double hi = moment("2023-05-03T10:00:01");
    for (int flags : {0, 1, 2}) {
        ALimits l = dates(lo, hi);
        QVERIFY(!autoScaleTime(l, flags, 1, true));
        QVERIFY2(l.minimum <= lo && l.maximum >= hi && l.maximum - l.minimum < 10, qPrintable(show(l)));
        QCOMPARE(int(l.stepUnit), int(TimeUnit::Seconds));
        QVERIFY(l.majorStep > 0 && l.intervalCount >= 1 && l.intervalCount <= 8);
    }
}

void TimeScaleTest::failure()
{
    ALimits l = dates(moment("2010-01-01T00:00:00"), moment("2000-01-01T00:00:00"));
    QVERIFY(autoScaleTime(l, 0, 1, true));
    QCOMPARE(prompts()->numbers(), QVector<int>{98});
    QCOMPARE(l.minimum, moment("2010-01-01T00:00:00"));
    QCOMPARE(l.maximum, moment("2000-01-01T00:00:00"));
}

// Dates before the epoch and far beyond the calendar (up to 2^64 seconds
// and infinity) are held to the calendar's ends, in every tick mode.
void TimeScaleTest::outsideTheCalendar()
{
    const double last = lastAxisDate();
    const double inf = std::numeric_limits<double>::infinity();
    const QVector<QPair<double, double>> extents = {
        {-1e20, 1e30}, {-inf, inf}, {1e19, 18446744073709551616.0}, {-5, 3}, {last - 10, inf}, {0, 1e-300}, {1000, 1000.001},
    };
    for (const auto &e : extents) {
        for (int flags : {0, 1, 2, 3}) {
            for (int mode : {0, 1, 2}) {
                for (int unit : {0, 5, 6}) {
                    ALimits l = dates(e.first, e.second, 7, 3, unit);
                    QVERIFY(!autoScaleTime(l, flags, mode, true));
                    const QString what = QStringLiteral("%1 .. %2 flags %3 mode %4: ")
                                             .arg(e.first)
                                             .arg(e.second)
                                             .arg(flags)
                                             .arg(mode)
                        + show(l);
                    QVERIFY2(l.minimum >= 0 && l.maximum <= last && l.minimum < l.maximum, qPrintable(what));
                    QVERIFY2(std::isfinite(l.majorStep) && l.majorStep > 0, qPrintable(what));
                    QVERIFY2(l.intervalCount >= 0 && l.intervalCount <= 2000, qPrintable(what));
                    QVERIFY2(l.stepUnit >= 0 && l.stepUnit <= 6, qPrintable(what));
                }
            }
        }
    }
}

// The free end always reaches the data: n steps back from a fixed maximum
// that run past the epoch start the axis at the epoch with steps that end
// on the maximum, and a step count first guessed beyond 2000 still gets the
// last step it needs.
void TimeScaleTest::stepsReachTheData()
{
    const double lo = 4 * kDay;   // 1904-01-05
    const double hi = 60 * kDay;  // 1904-03-01
    ALimits l = dates(lo, hi, 5);
    QVERIFY(!autoScaleTime(l, 2, 0, false));
    QCOMPARE(l.minimum, 0.0);
    QCOMPARE(l.maximum, hi);
    QCOMPARE(int(l.intervalCount), 5);
    QCOMPARE(timeUnitToSeconds(l.majorStep, l.stepUnit) * 5, hi);

    const double from = 3075834855, to = 3086415308;
    ALimits tenSeconds = dates(from, to, 3, 10, TimeUnit::Seconds);
    QVERIFY(!autoScaleTime(tenSeconds, 1, 2, false));
    QCOMPARE(tenSeconds.minimum, from);
    QVERIFY2(tenSeconds.maximum >= to, qPrintable(show(tenSeconds)));
    QCOMPARE(int(tenSeconds.stepUnit), int(TimeUnit::Hours));
    QCOMPARE(int(tenSeconds.intervalCount), 2000);
}

// Random extents from seconds to centuries: the data stay inside, fixed
// ends stay, counts keep within the cap, and free month and year limits
// fall on the first of a month at midnight.
void TimeScaleTest::invariants()
{
    std::mt19937_64 rng(1904);
    std::uniform_real_distribution<double> unit01(0, 1);
    const double first = moment("1904-01-01T00:00:00");
    const double lastStart = moment("2024-01-01T00:00:00") * 1.8;
    const double amounts[] = {1, 2, 3, 5, 10};
    for (int i = 0; i < 3000; ++i) {
        const double lo = std::trunc(first + (lastStart - first) * unit01(rng));
        const double span = (rng() % 20 == 0) ? 0 : std::trunc(std::pow(10.0, 9.7 * unit01(rng)));
        const double hi = lo + span;
        const int flags = int(rng() % 4);
        const int mode = int(rng() % 3);
        const int count = 1 + int(rng() % 20);
        const int stepUnit = int(rng() % 7);
        const double amount = amounts[rng() % 5];
        ALimits l = dates(lo, hi, count, amount, stepUnit);
        const QString what = QStringLiteral("%1 .. %2 flags %3 mode %4 count %5 step %6 unit %7 -> ")
                                 .arg(lo, 0, 'f', 0)
                                 .arg(hi, 0, 'f', 0)
                                 .arg(flags)
                                 .arg(mode)
                                 .arg(count)
                                 .arg(amount)
                                 .arg(stepUnit)
            + show(l);
        if (autoScaleTime(l, flags, mode, true))
            QFAIL(qPrintable(what + " failed"));
        const QString got = what + show(l);
        if (!std::isfinite(l.majorStep) || l.majorStep <= 0 || l.intervalCount < 0 || l.intervalCount > 2000
            || l.stepUnit < 0 || l.stepUnit > 6)
            QFAIL(qPrintable(got));
        if (l.minimum > lo || l.maximum < hi)
            QFAIL(qPrintable("data not enclosed: " + got));
        if (span > 0 && (((flags & 1) && l.minimum != lo) || ((flags & 2) && l.maximum != hi)))
            QFAIL(qPrintable("fixed limit moved: " + got));
        if (l.anchor != l.minimum)
            QFAIL(qPrintable("anchor not on the minimum: " + got));
        if (mode == 1 && flags == 0 && l.stepUnit >= TimeUnit::Months
            && !(startsMonth(l.minimum) && startsMonth(l.maximum)))
            QFAIL(qPrintable("not on calendar months: " + got));
        if (mode == 1 && flags != 3 && (l.intervalCount < 1 || l.intervalCount > 8))
            QFAIL(qPrintable("automatic count: " + got));
    }
}

ZP_CORE_TEST_MAIN(TimeScaleTest)
#include "tst_TimeScale.moc"
