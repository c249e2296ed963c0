#include "stats/ColumnStatistics.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace ColumnStatistics;

namespace {

// NIST StRD univariate summary statistics, built from their definitions:
// the first value, then 500 pairs of the two others (1001 values), or
// NumAcc1's three values.
std::vector<double> numAcc(double first, double high, double low, int pairs)
{
    std::vector<double> v{first};
    for (int i = 0; i < pairs; ++i) {
        v.push_back(high);
        v.push_back(low);
    }
    return v;
}

double statistic(std::vector<double> v, int code, bool *failed = nullptr)
{
    double out = -42.0;
    const bool f = columnStatistic(v.data(), int(v.size()), &out, code);
    if (failed)
        *failed = f;
    return out;
}

bool closeTo(double actual, double expected, double relative)
{
    return std::fabs(actual - expected) <= relative * std::fabs(expected);
}

} // namespace

class ColumnStatisticsTest : public QObject
{
    Q_OBJECT
private slots:
    void nistCertifiedValues_data();
    void nistCertifiedValues();
    void smallArraysAndFailures();
    void medianSortsOnlyUnsortedArrays();
    void summaryMatchesCodes();
    void medianOfLargeArrays();
    void valuesNearTheTopOfTheRange_data();
    void valuesNearTheTopOfTheRange();
    void midpointsOfHugeValues();
    void correlation();
};

void ColumnStatisticsTest::nistCertifiedValues_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("stdDev");
    auto add = [](const char *name, const std::vector<double> &v, double mean, double sd) {
        QTest::newRow(name) << QVector<double>(v.begin(), v.end()) << mean << sd;
    };
    add("NumAcc1", {10000001.0, 10000003.0, 10000002.0}, 10000002.0, 1.0);
    add("NumAcc2", numAcc(1.2, 1.1, 1.3, 500), 1.2, 0.1);
    add("NumAcc3", numAcc(1000000.2, 1000000.3, 1000000.1, 500), 1000000.2, 0.1);
    add("NumAcc4", numAcc(10000000.2, 10000000.3, 10000000.1, 500), 10000000.2, 0.1);
}

void ColumnStatisticsTest::nistCertifiedValues()
{
    QFETCH(QVector<double>, values);
    QFETCH(double, mean);
    QFETCH(double, stdDev);
    const std::vector<double> v(values.begin(), values.end());
    QVERIFY2(closeTo(statistic(v, Mean), mean, 1e-15), qPrintable(QString::number(statistic(v, Mean), 'g', 17)));
    // The decimal data are not exact in binary: NumAcc4's values carry an
    // error of about 1e-9 each, which bounds the digits any method keeps.
    const double sd = statistic(v, StdDeviation);
    QVERIFY2(closeTo(sd, stdDev, 1e-8), qPrintable(QString::number(sd, 'g', 17)));
    QVERIFY(closeTo(statistic(v, Variance), stdDev * stdDev, 2e-8));
    QVERIFY(closeTo(statistic(v, StdError), stdDev / std::sqrt(double(v.size())), 1e-8));
    QVector<double> copy = values;
    const auto s = summaryStatistics(copy);
    QVERIFY(closeTo(s[Mean], mean, 1e-15));
    QVERIFY(closeTo(s[StdDeviation], stdDev, 1e-8));
}

void ColumnStatisticsTest::smallArraysAndFailures()
{
    bool failed = false;
    double out = 5.0;
    QVERIFY(columnStatistic(nullptr, 0, &out, Mean));
    QCOMPARE(out, 5.0);
    QVector<double> empty;
    QVERIFY(columnStatisticOfColumn(empty, &out, Points));
    QCOMPARE(out, 5.0);

    // One value: the one-pass statistics hold, the spread fails.
    QCOMPARE(statistic({-3.0}, Rms, &failed), 3.0);
    QVERIFY(!failed);
    for (int code : {StdDeviation, Variance, StdError, Skewness, Kurtosis}) {
        QCOMPARE(statistic({-3.0}, code, &failed), kStatisticMissing);
        QVERIFY(failed);
    }
    // Equal values: no spread, so no shape either.
    QCOMPARE(statistic({2.0, 2.0, 2.0}, StdDeviation, &failed), 0.0);
    QVERIFY(!failed);
    QCOMPARE(statistic({2.0, 2.0, 2.0}, Skewness, &failed), kStatisticMissing);
    QVERIFY(failed);
    // So do equal values whose sum overflows.
    QCOMPARE(statistic({1e308, 1e308, 1e308}, StdDeviation, &failed), 0.0);
    QVERIFY(!failed);
    QCOMPARE(statistic({1e308, 1e308, 1e308}, Skewness, &failed), kStatisticMissing);
    QVERIFY(failed);
    // Two different values: kurtosis -2, skewness 0.
    QCOMPARE(statistic({1.0, 5.0}, Kurtosis), -2.0);
    QCOMPARE(statistic({1.0, 5.0}, Skewness), 0.0);
    QCOMPARE(statistic({1.0, 2.0, 3.0, 4.0}, Kurtosis), -1.36);
    QCOMPARE(statistic({4.0, 7.0, 9.0}, FirstValue), 4.0);
    QCOMPARE(statistic({4.0, 7.0, 9.0}, LastValue), 9.0);
    // A sum past the range of doubles is reported as missing, not as inf.
    QCOMPARE(statistic({1e308, 1e308}, Sum), kStatisticMissing);
    QVERIFY(columnStatistic(std::vector<double>{1.0}.data(), 1, &out, 14));
}

void ColumnStatisticsTest::medianSortsOnlyUnsortedArrays()
{
    QVector<double> v{3.0, 1.0, 2.0};
    double out = 0.0;
    QVERIFY(!columnStatisticOfColumn(v, &out, Median));
    QCOMPARE(out, 2.0);
    QCOMPARE(v, (QVector<double>{1.0, 2.0, 3.0}));
    QVector<double> even{4.0, 1.0, 3.0, 2.0};
    QVERIFY(!columnStatisticOfColumn(even, &out, Median));
    QCOMPARE(out, 2.5);
}

void ColumnStatisticsTest::summaryMatchesCodes()
{
    // The summary's selection-based median and shared passes against the
    // statistic of each code on its own.
    QVector<double> values;
    for (int i = 0; i < 1001; ++i)
        values << std::sin(i * 0.7) * 100.0 + (i % 7);
    for (int n : {1, 2, 3, 4, 1000, 1001}) {
        QVector<double> part = values.mid(0, n);
        QVector<double> copy = part;
        const auto s = summaryStatistics(copy);
        for (int code = 0; code < SummaryCount; ++code) {
            std::vector<double> v(part.begin(), part.end());
            const double expected = statistic(v, code);
            QVERIFY2(s[code] == expected || closeTo(s[code], expected, 1e-13),
                     qPrintable(QStringLiteral("n %1 code %2: %3 vs %4").arg(n).arg(code).arg(s[code]).arg(expected)));
        }
    }
    QVector<double> none;
    const auto s = summaryStatistics(none);
    QCOMPARE(s[Points], 0.0);
    QCOMPARE(s[Mean], kStatisticMissing);
}

void ColumnStatisticsTest::medianOfLargeArrays()
{
    // Large arrays take their median from a histogram of the value range:
    // spread, clustered, repeated and outlying values against a full sort.
    std::mt19937 rng(11);
    std::normal_distribution<double> normal(0.0, 1.0);
    auto check = [](QVector<double> values, const char *what) {
        std::vector<double> sorted(values.begin(), values.end());
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        const double expected = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
        const auto s = summaryStatistics(values);
        QVERIFY2(s[Median] == expected, what);
    };
    for (int n : {20000, 20001}) {
        QVector<double> spread, repeated, outlier, steps;
        for (int i = 0; i < n; ++i) {
            spread << normal(rng);
            repeated << double(int(rng() % 5));
            outlier << (i == 7 ? 1e300 : normal(rng));
            steps << (i % 2 ? 1.0 : 2.0);
        }
        check(spread, "spread");
        check(repeated, "repeated");
        check(outlier, "outlier");
        check(steps, "two values");
    }
}

void ColumnStatisticsTest::valuesNearTheTopOfTheRange_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("expected");
    // Exact values over the stored doubles (Python fractions, the roots in
    // 60-digit decimals), rounded to the nearest double. Their sums and
    // squares overflowed: NaN became missing (or 0 on the plot) before.
    const QVector<double> top{1e308, 1e308, 1, 2};
    QTest::newRow("mean") << top << int(Mean) << 5e307;
    QTest::newRow("standard deviation") << top << int(StdDeviation) << 5.773502691896257e+307;
    QTest::newRow("standard error") << top << int(StdError) << 2.8867513459481287e+307;
    QTest::newRow("root mean square") << top << int(Rms) << 7.071067811865476e+307;
    QTest::newRow("kurtosis") << top << int(Kurtosis) << -2.0;
    QTest::newRow("median") << top << int(Median) << 5e307;
    // 3.3e615 and 2e308 are beyond any double.
    QTest::newRow("variance") << top << int(Variance) << kStatisticMissing;
    QTest::newRow("sum") << top << int(Sum) << kStatisticMissing;
    // No overflow of the sum, but of the squares of the deviations.
    QTest::newRow("spread about 0") << QVector<double>{1e200, -1e200, 3} << int(StdDeviation) << 1e200;
    // Scaling mends no infinity.
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("infinite value") << QVector<double>{inf, 1, 2} << int(StdDeviation) << kStatisticMissing;
}

void ColumnStatisticsTest::valuesNearTheTopOfTheRange()
{
    QFETCH(QVector<double>, values);
    QFETCH(int, code);
    QFETCH(double, expected);
    const std::vector<double> v(values.begin(), values.end());
    const double got = statistic(v, code);
    QVERIFY2(got == expected || closeTo(got, expected, 1e-15), qPrintable(QString::number(got, 'g', 17)));
    // The summary of all codes at once gives the same.
    if (code < SummaryCount) {
        QVector<double> copy = values;
        const double summary = summaryStatistics(copy)[size_t(code)];
        QVERIFY2(summary == expected || closeTo(summary, expected, 1e-15), qPrintable(QString::number(summary, 'g', 17)));
    }
}

void ColumnStatisticsTest::midpointsOfHugeValues()
{
    // (a + b) / 2 overflowed to infinity; R's median(c(9e307, 1.7e308))
    // gives 1.3e308.
    QCOMPARE(midpointOf(9e307, 1.7e308), 1.3e308);
    QCOMPARE(midpointOf(-1.7e308, -9e307), -1.3e308);
    QCOMPARE(midpointOf(1.7e308, 1.7e308), 1.7e308);
    QCOMPARE(statistic({1.7e308, 9e307}, Median), 1.3e308);
    QVector<double> two{1.7e308, 9e307};
    QCOMPARE(summaryStatistics(two)[Median], 1.3e308);
    // Ordinary values keep the plain form's bits, rounding included.
    for (const auto &p : {std::pair<double, double>{0.1, 0.2}, {1.0, 2.0}, {-3.5, 1e-300}, {5e-324, 5e-324}})
        QCOMPARE(midpointOf(p.first, p.second), (p.first + p.second) / 2);
    QVERIFY(std::isnan(midpointOf(std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity())));
}

void ColumnStatisticsTest::correlation()
{
    const double x[] = {1.0, 2.0, 3.0, 4.0, 5.0};
    const double y[] = {2.0, 1.0, 4.0, 3.0, 5.0};
    double r = 0.0;
    QVERIFY(!pearsonCorrelation(x, y, 5, &r));
    QCOMPARE(r, 0.8);   // Python's statistics.correlation gives 0.8
    // The same values a millionth as large, and a million times as large,
    // correlate alike: the result may not depend on the scale.
    for (double scale : {1e-6, 1e-150, 1e6, 1e150}) {
        double xs[5], ys[5];
        for (int i = 0; i < 5; ++i) {
            xs[i] = x[i] * scale;
            ys[i] = y[i] * scale;
        }
        double rs = 0.0;
        QVERIFY(!pearsonCorrelation(xs, ys, 5, &rs));
        QVERIFY2(closeTo(rs, 0.8, 1e-14), qPrintable(QString::number(rs, 'g', 17)));
    }
    const double constant[] = {3.0, 3.0, 3.0, 3.0, 3.0};
    r = 9.0;
    QVERIFY(pearsonCorrelation(x, constant, 5, &r));
    QCOMPARE(r, 0.0);
    QVERIFY(!pearsonCorrelation(x, x, 5, &r));
    QCOMPARE(r, 1.0);
}

QTEST_APPLESS_MAIN(ColumnStatisticsTest)
#include "tst_ColumnStatistics.moc"
