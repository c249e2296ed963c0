/*
 * Compares the signed-rank and rank-sum probabilities and quantiles with independent results.
 * Small sizes are checked against counts built here by walking through every subset of the ranks,
 * larger ones against reference rows from R, and special arguments against values worked out by
 * hand. The enumerated counts are turned into cumulative probabilities, which serve both the
 * probability checks and, through a linear search, the quantile checks. The last test covers the
 * size limits: sizes beyond them must be refused quickly, and the largest permitted ones must
 * still give correct totals.
 */
#include "stats/RankDistributions.h"
#include "stats/RankSumTable.h"
#include "stats/SignedRankTable.h"
#include "stats/StatsConstants.h"

#include "RReferences.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// This is n for the signed-rank test but m + n for the rank-sum test. Each step up doubles the
// subsets to walk; 16 means 65536 of them.
constexpr int kMaxBruteForce = 16;

// Counts of the signed-rank sum over all 2^n subsets of {1..n}.
std::vector<double> enumerateSignedRank(int n)
{
    // Sums run from 0 to n(n + 1)/2, hence the extra slot: n = 3 gives sums 0 to 6 and 7 slots.
    std::vector<double> counts(size_t(n * (n + 1) / 2 + 1), 0.0);
    // Bit i of the mask stands for rank i + 1, so mask 5 (binary 101) picks ranks 1 and 3 and adds
    // one to counts[4]. The shift needs n below the width of unsigned.
    for (unsigned mask = 0; mask < (1u << n); ++mask) {
        int sum = 0;
        for (int i = 0; i < n; ++i)
            if (mask & (1u << i))
                sum += i + 1;
        counts[size_t(sum)] += 1;
    }
    return counts;
}

// Counts of the Mann-Whitney count for every split of N = m + n <= 16 ranks:
// counts[m][w] for the subsets of size m, w = rank sum - m(m + 1)/2.
std::vector<std::vector<double>> enumerateRankSum(int total)
{
    std::vector<std::vector<double>> counts(size_t(total) + 1);
    // Sizes 0 and total get one slot each, because the empty and the full mask are counted below
    // as well.
    for (int m = 0; m <= total; ++m)
        counts[size_t(m)].assign(size_t(m * (total - m) + 1), 0.0);
    for (unsigned mask = 0; mask < (1u << total); ++mask) {
        int size = 0, sum = 0;
        for (int i = 0; i < total; ++i)
            if (mask & (1u << i)) {
                ++size;
                sum += i + 1;
            }
        // Subtracting the smallest sum that this many ranks can have makes the index start at 0.
        // With total = 4, ranks 2 and 4 give 6 - 3 = 3, within the range 0 to 2 * 2.
        counts[size_t(size)][size_t(sum - size * (size + 1) / 2)] += 1;
    }
    return counts;
}

// The smallest q whose cumulative probability reaches p (the quantile rule,
// with the same allowance of 10 machine epsilons).
double bruteQuantile(const std::vector<double> &cumulative, double p)
{
    // The allowance lets a p that rounding has pushed slightly above a cumulative value still
    // select that value instead of the next one.
    for (size_t q = 0; q < cumulative.size(); ++q)
        if (cumulative[q] >= p - 10 * DBL_EPSILON)
            return double(q);
    // Reached when p exceeds even the last entry plus the allowance. The vector must not be empty,
    // or size() - 1 would wrap around.
    return double(cumulative.size() - 1);
}

} // namespace

class RankDistributionsTest : public QObject
{
    Q_OBJECT
private slots:
    void signedRankAgainstEnumeration();
    void rankSumAgainstEnumeration();
    // Qt Test runs a slot once for each row made by the slot of the same name ending in _data.
    void againstR_data();
    void againstR();
    void edgeCases_data();
    void edgeCases();
    void largeSizesAreCappedNotExhausted();
};

// Every x from below the support to its end, both tails: the dyadic
// probabilities are exact, so the comparison is too.
void RankDistributionsTest::signedRankAgainstEnumeration()
{
    for (int n = 1; n <= kMaxBruteForce; ++n) {
        const std::vector<double> counts = enumerateSignedRank(n);
        const int top = n * (n + 1) / 2;
        std::vector<double> cumulative(counts.size());
        double running = 0;
        // The division by 2^n happens only on output, so running stays a whole number.
        for (size_t k = 0; k < counts.size(); ++k)
            cumulative[k] = std::ldexp(running += counts[k], -n);
        // x = -1 has no entry in cumulative, so its lower tail is set to 0 by hand. Where the
        // expected value is 0, as here and in the upper tail at x = top, QCOMPARE accepts only an
        // exact 0.
        for (int x = -1; x <= top; ++x) {
            quint16 err = 0;
            const double lower = x < 0 ? 0.0 : cumulative[size_t(x)];
            QCOMPARE(prsign(x, n, 1, 0, &err), lower);
            QCOMPARE(prsign(x, n, 0, 0, &err), 1.0 - lower);
            QCOMPARE(err, quint16(0));
        }
        // The table holds subset counts, not probabilities: for n = 3 they are 1, 1, 1, 2, 1, 1,
        // 1.
        const SignedRankTable table(n);
        for (int k = 0; k <= top; ++k)
            QCOMPARE(table.count(k), counts[size_t(k)]);
        for (double p : {0.001, 0.01, 0.05, 0.2, 0.5, 0.77, 0.95, 0.999}) {
            quint16 err = 0;
            const double expected = bruteQuantile(cumulative, p);
            QCOMPARE(qrsign(p, n, 1, 0, &err), expected);
            // Asking the upper tail for 1 - p must lead to the same quantile, even though 1 - p
            // may be rounded.
            QCOMPARE(qrsign(1 - p, n, 0, 0, &err), expected);
            QCOMPARE(err, quint16(0));
        }
        // A probability met exactly gives that value.
        quint16 err = 0;
        // Every sum from 0 to top can be reached, so cumulative rises strictly and only one
        // quantile fits. For n = 4, top / 3 is 3.
        QCOMPARE(qrsign(cumulative[size_t(top / 3)], n, 1, 0, &err), double(top / 3));
    }
}

void RankDistributionsTest::rankSumAgainstEnumeration()
{
    // Two is the smallest total that splits into two non-empty groups. The inner loop covers each
    // split in both orders, such as 3 and 4 as well as 4 and 3.
    for (int total = 2; total <= kMaxBruteForce; ++total) {
        const std::vector<std::vector<double>> counts = enumerateRankSum(total);
        for (int m = 1; m < total; ++m) {
            const int n = total - m;
            const std::vector<double> &c = counts[size_t(m)];
            // This sum is the number of ways to choose m of the ranks, 35 for m = 3 and n = 4. It
            // is not a power of two in general, so the quotients below are rounded and need a
            // tolerance.
            double all = 0;
            for (double v : c)
                all += v;
            std::vector<double> cumulative(c.size());
            double running = 0;
            for (size_t k = 0; k < c.size(); ++k)
                cumulative[k] = (running += c[k]) / all;
            for (int x = -1; x <= m * n; ++x) {
                quint16 err = 0;
                const double lower = x < 0 ? 0.0 : cumulative[size_t(x)];
                // The name identifies the failing case inside three nested loops. It is kept in a
                // variable so that the pointer from constData() stays valid for both checks.
                const QByteArray where = QStringLiteral("m %1 n %2 x %3").arg(m).arg(n).arg(x).toLatin1();
                QVERIFY2(closeTo(prsum(x, m, n, 1, 0, &err), lower, 1e-14, 0), where.constData());
                QVERIFY2(closeTo(prsum(x, m, n, 0, 0, &err), 1 - lower, 1e-14, 1e-16), where.constData());
                QCOMPARE(err, quint16(0));
            }
            const RankSumTable table(m, n);
            QCOMPARE(table.total(), all);
            for (int k = 0; k <= m * n; ++k)
                QCOMPARE(table.count(k), c[size_t(k)]);
            for (double p : {0.01, 0.05, 0.3, 0.5, 0.9, 0.975}) {
                quint16 err = 0;
                QCOMPARE(qrsum(p, m, n, 1, 0, &err), bruteQuantile(cumulative, p));
                QCOMPARE(err, quint16(0));
            }
        }
    }
}

// Sizes beyond enumeration, against R's psignrank, qsignrank, pwilcox and
// qwilcox (which sum the same counts).
void RankDistributionsTest::againstR_data()
{
    QTest::addColumn<QString>("function");
    QTest::newRow("psignrank") << "psignrank";
    QTest::newRow("qsignrank") << "qsignrank";
    QTest::newRow("pwilcox") << "pwilcox";
    QTest::newRow("qwilcox") << "qwilcox";
}

void RankDistributionsTest::againstR()
{
    QFETCH(QString, function);
    const QVector<RReference> rows = rReferences(function);
    // Without a minimum number of rows, an empty reference list would skip the loop and pass.
    QVERIFY(rows.size() >= 20);
    for (const RReference &r : rows) {
        quint16 err = 0;
        const qint16 lower = qint16(r.lower);
        // Field a is the statistic or the probability; b is n for the signed-rank functions, while
        // b and c are the two group sizes for the others. The final else takes any other name, so
        // a new row in againstR_data needs its own branch here.
        double got;
        if (function == QLatin1String("psignrank"))
            got = prsign(r.a, r.b, lower, 0, &err);
        else if (function == QLatin1String("qsignrank"))
            got = qrsign(r.a, r.b, lower, 0, &err);
        else if (function == QLatin1String("pwilcox"))
            got = prsum(r.a, r.b, r.c, lower, 0, &err);
        else
            got = qrsum(r.a, r.b, r.c, lower, 0, &err);
        // Sums of up to a few hundred thousand terms: 1e-13 relative.
        QVERIFY2(err == 0 && closeTo(got, r.value, 1e-13, 1e-300),
                 qPrintable(QStringLiteral("line %1: %2 against %3")
                                .arg(r.line)
                                .arg(got, 0, 'g', 17)
                                .arg(r.value, 0, 'g', 17)));
    }
}

void RankDistributionsTest::edgeCases_data()
{
    QTest::addColumn<double>("got");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("errorSet");
    QTest::addColumn<bool>("errorExpected");

    // The call runs while the table is being built, and the row stores its result and whether the
    // error word was set; edgeCases only compares them. The values must be streamed in the order
    // of the columns above.
    auto row = [](const char *name, double expected, bool errorExpected, auto &&call) {
        quint16 err = 0;
        const double got = call(&err);
        QTest::newRow(name) << got << expected << (err != 0) << errorExpected;
    };
    // Takes the error word of calls that produce an expected value, apart from the err that a row
    // records.
    quint16 e = 0;
    const double M = kStatMissing;
    row("prsign(-1, 5)", 0.0, false, [](quint16 *err) { return prsign(-1, 5, 1, 0, err); });
    row("prsign(15, 5) is the upper end", 1.0, false, [](quint16 *err) { return prsign(15, 5, 1, 0, err); });
    row("prsign(2.9999999, 5) counts 3", prsign(3, 5, 1, 0, &e), false,
        [](quint16 *err) { return prsign(2.9999999, 5, 1, 0, err); });
    // A fractional size is rounded to the nearest whole number, so 4.6 becomes 5, while 0.4 below
    // becomes 0 and is an error.
    row("prsign(3, 4.6) uses n = 5", prsign(3, 5, 1, 0, &e), false,
        [](quint16 *err) { return prsign(3, 4.6, 1, 0, err); });
    row("prsign(7, 5) both tails add to 1", 1.0, false,
        [](quint16 *err) { return prsign(7, 5, 1, 0, err) + prsign(7, 5, 0, 0, err); });
    row("prsign(2, 0.4): n 0", M, true, [](quint16 *err) { return prsign(2, 0.4, 1, 0, err); });
    row("prsign(NaN, 5)", M, true, [](quint16 *err) { return prsign(std::nan(""), 5, 1, 0, err); });
    row("log prsign(-1, 5)", kStatMinusInfinity, false, [](quint16 *err) { return prsign(-1, 5, 1, 1, err); });
    // Five of the 32 subsets of 1 to 5 have a sum of at most 3: the empty one, {1}, {2}, {3} and
    // {1, 2}.
    row("log prsign(3, 5)", std::log(5.0 / 32), false, [](quint16 *err) { return prsign(3, 5, 1, 1, err); });
    row("qrsign(0) is 0", 0.0, false, [](quint16 *err) { return qrsign(0, 6, 1, 0, err); });
    row("qrsign(1) is n(n + 1)/2", 21.0, false, [](quint16 *err) { return qrsign(1, 6, 1, 0, err); });
    row("qrsign(1.2)", M, true, [](quint16 *err) { return qrsign(1.2, 6, 1, 0, err); });
    // P[V <= 10] = 0.5 for n = 6 (sums 0..21): the median.
    row("qrsign(0.5, 6)", 10.0, false, [](quint16 *err) { return qrsign(0.5, 6, 1, 0, err); });
    // The counts for 3 and 4 add up to 15 of 35 through 5 and to 20 of 35 through 6, so 6 is the
    // first to reach one half.
    row("qrsum(0.5, 3, 4)", 6.0, false, [](quint16 *err) { return qrsum(0.5, 3, 4, 1, 0, err); });
    row("qrsum(1, 3, 4) is m n", 12.0, false, [](quint16 *err) { return qrsum(1, 3, 4, 1, 0, err); });
    row("qrsum(0 upper, 3, 4) is m n", 12.0, false, [](quint16 *err) { return qrsum(0, 3, 4, 0, 0, err); });
    row("prsum(2, 0.4, 5): m 0", M, true, [](quint16 *err) { return prsum(2, 0.4, 5, 1, 0, err); });
    row("prsum(0, 3, 4) = 1/35", 1.0 / 35, false, [](quint16 *err) { return prsum(0, 3, 4, 1, 0, err); });
    row("prsum(12, 3, 4) is the upper end", 0.0, false, [](quint16 *err) { return prsum(12, 3, 4, 0, 0, err); });
    // The lower tail at 0 is 1/35, so the upper tail is 34/35.
    row("log prsum upper", std::log1p(-1.0 / 35), false, [](quint16 *err) { return prsum(0, 3, 4, 0, 1, err); });
}

void RankDistributionsTest::edgeCases()
{
    QFETCH(double, got);
    QFETCH(double, expected);
    QFETCH(bool, errorSet);
    QFETCH(bool, errorExpected);
    QCOMPARE(errorSet, errorExpected);
    QVERIFY2(closeTo(got, expected, 1e-15, 0),
             qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// A calculator call with a large size gets the error word at once instead of
// a table that exhausts memory or a recursion that exhausts the stack. At the
// caps the tables are still built and keep their symmetry.
void RankDistributionsTest::largeSizesAreCappedNotExhausted()
{
    QElapsedTimer timer;
    timer.start();
    // 1024 is the first size past the limit. 1e300 fits no integer type, so the size has to be
    // judged before any conversion.
    for (double n : {1024.0, 5000.0, 1e9, 1e300}) {
        quint16 err = 0;
        QCOMPARE(prsign(100, n, 1, 0, &err), kStatMissing);
        QCOMPARE(err, quint16(1));
        err = 0;
        QCOMPARE(qrsign(0.3, n, 1, 0, &err), kStatMissing);
        QCOMPARE(err, quint16(1));
    }
    // The first pair is spelled out so that the type of the list can be deduced. The qrsum call
    // swaps the sizes, which tests the refusal in both orders.
    for (auto sizes : {std::pair<double, double>(168, 168), {1, 1e9}, {60, 600}, {1e6, 1e6}}) {
        quint16 err = 0;
        QCOMPARE(prsum(10, sizes.first, sizes.second, 1, 0, &err), kStatMissing);
        QCOMPARE(err, quint16(1));
        err = 0;
        QCOMPARE(qrsum(0.3, sizes.second, sizes.first, 0, 0, &err), kStatMissing);
        QCOMPARE(err, quint16(1));
    }
    // Checked before the large tables below are built, so their time does not count.
    QVERIFY2(timer.elapsed() < 1000, "refusing a size must not build anything");

    // The largest signed-rank table counts all 2^1023 subsets, and a call at
    // that size answers.
    const SignedRankTable table(SignedRankTable::kMaxSize);
    QVERIFY(table.isValid());
    // The total, 2^1023, is still a finite double; one more rank would double it to 2^1024, which
    // overflows.
    double all = 0;
    for (long long k = 0; k <= table.maxSum(); ++k)
        all += table.count(k);
    QVERIFY2(closeTo(all, std::ldexp(1.0, 1023), 1e-12, 0), qPrintable(QString::number(all, 'g', 17)));
    quint16 err = 0;
    const double nearMedian = prsign(std::floor(table.maxSum() / 2.0) - 3000, 1023, 1, 0, &err);
    QCOMPARE(err, quint16(0));
    QVERIFY(nearMedian > 0.3 && nearMedian < 0.5);   // about 0.37: 3000 is a third of a standard deviation
    // A rank-sum table just inside its cap; its count is odd, so the lower
    // half holds exactly half the probability.
    QVERIFY(RankSumTable::sizesAllowed(167, 167));
    QVERIFY(!RankSumTable::sizesAllowed(168, 168));
    // The product 167 * 167 is 27889, so the statistic has 27890 possible values. Those from 0 to
    // 13944 are exactly half of them and mirror the rest.
    const double half = prsum((167 * 167 - 1) / 2, 167, 167, 1, 0, &err);
    QCOMPARE(err, quint16(0));
    QVERIFY2(closeTo(half, 0.5, 1e-12, 0), qPrintable(QString::number(half, 'g', 17)));
}

// The generated main creates no application object. The moc file must be included after the class,
// since Q_OBJECT is used in a source file.
QTEST_APPLESS_MAIN(RankDistributionsTest)
#include "tst_RankDistributions.moc"
