/*
 * Checks five step-rounding functions, each of which takes any double and returns the next step of
 * a fixed table at or above its size, with the sign kept. One test runs hand-picked inputs with
 * known answers, among them zero, infinities, NaN and a subnormal. The other compares each
 * function with a plain search through a list of steps built here from the same mantissas. Both
 * tests reach the functions through one shared table list, and the data rows name a function by
 * its index in that list.
 */
#include "axes/NiceSteps.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using NiceFunction = double (*)(double);

// One function under test with the mantissas it may return. Both lists run from 1 to the base
// itself, so the last entry of one power equals the first entry of the next.
struct NiceTable
{
    const char *name;
    NiceFunction function;
    double base;
    std::vector<double> mantissas;           // the table of every power
    std::vector<double> firstPowerMantissas; // the table for base <= |x| < base^2
};

const std::vector<NiceTable> &tables()
{
    // The order is part of the tests: the example rows use the index 0 to 4 directly, so a new
    // table belongs at the end.
    static const std::vector<NiceTable> t = {
        {"niceStep10", niceStep10, 10, {1, 2, 5, 10}, {1, 2, 5, 10}},
        {"niceStep10Fine", niceStep10Fine, 10, {1, 2, 4, 5, 8, 10}, {1, 2, 4, 5, 8, 10}},
        {"niceStep60", niceStep60, 60, {1, 2, 5, 10, 15, 20, 30, 60}, {1, 1.5, 2, 2.5, 3, 4, 5, 10, 15, 20, 30, 60}},
        {"niceStep24", niceStep24, 24, {1, 2, 3, 4, 6, 8, 12, 24}, {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6, 12, 24}},
        {"niceStep12", niceStep12, 12, {1, 2, 3, 4, 6, 12}, {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6, 12}},
    };
    return t;
}

// Every step a table allows between base^lowest and base^(highest + 1),
// ascending.
std::vector<double> allSteps(const NiceTable &table, int lowest, int highest)
{
    std::vector<double> steps;
    for (int p = lowest; p <= highest; ++p) {
        // The power 1 has its own list because some bases allow halves there: for base 60 the
        // mantissa 1.5 gives 90, while 1.5 * 3600 is no step.
        const std::vector<double> &m = p == 1 ? table.firstPowerMantissas : table.mantissas;
        for (double v : m)
            steps.push_back(v * std::pow(table.base, p));
    }
    // The end of one power and the start of the next are the same number computed in two ways,
    // which rounding may put out of order; std::lower_bound needs a sorted list.
    std::sort(steps.begin(), steps.end());
    return steps;
}

bool closeTo(double a, double b)
{
    // The tolerance is relative, so it shrinks to zero for subnormal values, which then have to
    // match exactly.
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

class NiceStepsTest : public QObject
{
    Q_OBJECT
private slots:
    void examples_data();
    void examples();
    void againstTableSearch_data();
    void againstTableSearch();
};

void NiceStepsTest::examples_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    // Expected wherever the next step would not fit a double: 1.7e308 would need 2e308.
    const double big = 1.79e308;
    QTest::newRow("10: 0.3") << 0 << 0.3 << 0.5;
    QTest::newRow("10: on a power") << 0 << 100.0 << 100.0;
    QTest::newRow("10: one") << 0 << 1.0 << 1.0;
    QTest::newRow("10: negative") << 0 << -7.0 << -10.0;
    QTest::newRow("10: zero") << 0 << 0.0 << 0.0;
    QTest::newRow("10: near the largest double") << 0 << 1e308 << 1e308;
    QTest::newRow("10: above the largest step") << 0 << 1.7e308 << big;
    QTest::newRow("10: infinity") << 0 << std::numeric_limits<double>::infinity() << big;
    QTest::newRow("10: -infinity") << 0 << -std::numeric_limits<double>::infinity() << -big;
    QTest::newRow("10: NaN") << 0 << std::numeric_limits<double>::quiet_NaN() << big;
    QTest::newRow("10: subnormal") << 0 << 3e-320 << 5e-320;
    QTest::newRow("10 fine: 3.5") << 1 << 3.5 << 4.0;
    QTest::newRow("10 fine: 7") << 1 << 7.0 << 8.0;
    QTest::newRow("60: 45") << 2 << 45.0 << 60.0;
    // 61 / 60 is about 1.02, and the next mantissa of the first power is 1.5, so 90.
    QTest::newRow("60: 61 takes a half") << 2 << 61.0 << 90.0;
    // 3601 lies just above 60^2, where halves are not allowed, so the mantissa is 2 and the step
    // 7200.
    QTest::newRow("60: 3601") << 2 << 3601.0 << 7200.0;
    QTest::newRow("24: 7") << 3 << 7.0 << 8.0;
    QTest::newRow("24: 25") << 3 << 25.0 << 36.0;
    QTest::newRow("12: 14") << 4 << 14.0 << 18.0;
    QTest::newRow("12: 12") << 4 << 12.0 << 12.0;
    // 0.2 is 2.4 / 12; the next mantissa is 3, and 3 / 12 = 0.25.
    QTest::newRow("12: 0.2") << 4 << 0.2 << 0.25;
}

void NiceStepsTest::examples()
{
    QFETCH(int, table);
    QFETCH(double, x);
    QFETCH(double, expected);
    const double got = tables()[size_t(table)].function(x);
    QVERIFY2(closeTo(got, expected) || got == expected,
             qPrintable(QStringLiteral("%1 gives %2, not %3").arg(x, 0, 'g', 17).arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void NiceStepsTest::againstTableSearch_data()
{
    QTest::addColumn<int>("table");
    for (size_t i = 0; i < tables().size(); ++i)
        QTest::newRow(tables()[i].name) << int(i);
}

// The smallest allowed step at or above |x|, found by searching the whole
// table, for random values over many powers and for every table value
// itself (which must come back unchanged).
void NiceStepsTest::againstTableSearch()
{
    QFETCH(int, table);
    const NiceTable &t = tables()[size_t(table)];
    const int lowest = t.base == 10 ? -30 : -10;
    const int highest = t.base == 10 ? 30 : 10;
    // The largest x is about base^highest and this list goes on to base^(highest + 2), so the
    // search below cannot run off its end.
    const std::vector<double> steps = allSteps(t, lowest - 1, highest + 1);

    std::vector<double> xs;
    std::mt19937_64 rng(12 + table);
    // Drawing the exponent instead of the value gives each power the same share of the samples.
    std::uniform_real_distribution<double> exponent(lowest, highest);
    for (int i = 0; i < 20000; ++i)
        xs.push_back(std::pow(t.base, exponent(rng)));
    for (double s : allSteps(t, lowest, highest - 1))
        xs.push_back(s);

    for (double x : xs) {
        // x is lowered a little so that a table value rounded upwards still finds its own step: 5
        // must find 5 and not 10. The shift stays below the 1e-12 that closeTo allows.
        const double expected = *std::lower_bound(steps.begin(), steps.end(), x * (1 - 1e-13));
        for (double sign : {1.0, -1.0}) {
            const double got = t.function(sign * x);
            if (!closeTo(got, sign * expected))
                QFAIL(qPrintable(QStringLiteral("%1(%2) gives %3, the table search %4")
                                     .arg(t.name)
                                     .arg(sign * x, 0, 'g', 17)
                                     .arg(got, 0, 'g', 17)
                                     .arg(sign * expected, 0, 'g', 17)));
        }
    }
}

QTEST_GUILESS_MAIN(NiceStepsTest)
#include "tst_NiceSteps.moc"
