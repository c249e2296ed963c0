/*
 * Checks the ranking of values with ties and the two tests built on ranks, signed-rank and
 * rank-sum. The ranking tests look at ranks, tie runs and group marks directly. The others pass a
 * GroupTestRecord to the test function and then read the rank sums, the probability and the flag
 * for the exact form from it. Errors come back separately through an error word, which each test
 * clears before a call.
 */
#include "stats/GroupTestRecord.h"
#include "stats/RankTests.h"
#include "stats/StatsConstants.h"

#include <QtTest>

#include <cmath>
#include <limits>

class RankTestsTest : public QObject
{
    Q_OBJECT
private slots:
    void ranking_data();
    void ranking();
    void rankingTwoSamples();
    void signedRank_data();
    void signedRank();
    void signedRankErrors();
    void rankSumOfTiedValues();
};

void RankTestsTest::ranking_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QVector<double>>("ranks");
    // Ranks follow the order of the input, but tie lengths follow the sorted order: the first
    // position of a run holds its length and the rest hold 0. In "two runs" the sorted values 1,
    // 1, 2, 2, 2 give 2, 0, 3, 0, 0.
    QTest::addColumn<QVector<qint32>>("tieLengths");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("no ties") << QVector<double>{3, 1, 2} << QVector<double>{3, 1, 2} << QVector<qint32>{0, 0, 0};
    // Tied values share the mean of the positions they fill, here (1 + 2) / 2 = 1.5.
    QTest::newRow("1 and 1 + 1e-13 tie") << QVector<double>{1.0 + 1e-13, 2, 1.0} << QVector<double>{1.5, 3, 1.5}
                                         << QVector<qint32>{2, 0, 0};
    QTest::newRow("1 and 1 + 1e-11 do not") << QVector<double>{1.0 + 1e-11, 2, 1.0} << QVector<double>{2, 3, 1}
                                            << QVector<qint32>{0, 0, 0};
    // The tie allowance must scale with the values: a fixed one wide enough for the 1e-13 row
    // would also tie 1e-300 with 0.
    QTest::newRow("zeros tie, a tiny value does not")
        << QVector<double>{1e-300, 0.0, -0.0} << QVector<double>{3, 1.5, 1.5} << QVector<qint32>{2, 0, 0};
    QTest::newRow("two runs") << QVector<double>{2, 1, 2, 1, 2} << QVector<double>{4, 1.5, 4, 1.5, 4}
                              << QVector<qint32>{2, 0, 3, 0, 0};
    // The two NaN values take the last ranks in input order, 3 and 4, and form no run.
    QTest::newRow("not a number last, untied") << QVector<double>{nan, 1, 0, nan} << QVector<double>{3, 2, 1, 4}
                                               << QVector<qint32>{0, 0, 0, 0};
}

void RankTestsTest::ranking()
{
    QFETCH(QVector<double>, values);
    QFETCH(QVector<double>, ranks);
    QFETCH(QVector<qint32>, tieLengths);
    const Ranking r = rankWithTies(values);
    QCOMPARE(r.ranks, ranks);
    QCOMPARE(r.tieLengths, tieLengths);
    QCOMPARE(r.ties, std::any_of(tieLengths.cbegin(), tieLengths.cend(), [](qint32 t) { return t > 0; }));
    // Group marks belong to the two-sample ranking only.
    QVERIFY(r.groupMarks.isEmpty());
}

void RankTestsTest::rankingTwoSamples()
{
    // The samples are ranked as one list, first sample first. Sorted they are 0, 1, 2, 3, 3, so
    // the two 3s, one from each sample, share (4 + 5) / 2 = 4.5, and their run starts at sorted
    // index 3.
    const Ranking r = rankTwoSamples({1, 3}, {2, 3, 0});
    QCOMPARE(r.ranks, (QVector<double>{2, 4.5, 3, 4.5, 1}));
    QCOMPARE(r.groupMarks, (QVector<qint16>{1, 1, 2, 2, 2}));
    QCOMPARE(r.tieLengths, (QVector<qint32>{0, 0, 0, 2, 0}));
    QVERIFY(r.ties);
}

void RankTestsTest::signedRank_data()
{
    QTest::addColumn<QVector<double>>("x");
    // An empty y marks a one-sample row.
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<double>("positive");
    // The negative rank sum carries its sign, so it is -5 where the negative differences have
    // ranks 1.5 and 3.5.
    QTest::addColumn<double>("negative");
    // The rows with tied differences expect the normal form, the row without ties the exact one.
    QTest::addColumn<bool>("exact");
    QTest::addColumn<double>("probability"); // -1: not checked here

    // Differences 1, -1, 2, -2: W+ = 1.5 + 3.5 = 5, its mean; no continuity
    // correction, z = 0.
    QTest::newRow("W+ at its mean") << QVector<double>{1, 0, 2, 0} << QVector<double>{0, 1, 0, 2} << 5.0 << -5.0
                                    << false << 1.0;
    // Eight positive differences: W+ = 36, and P = 2 / 2^8 exactly.
    QTest::newRow("all positive") << QVector<double>{1, 2, 3, 4, 5, 6, 7, 8} << QVector<double>{} << 36.0 << 0.0
                                  << true << 2.0 / 256.0;
    // Ten pairs, two of them equal: eight differences ranked 1 to 8 (the
    // three of 0.9 share rank 7), in the normal form; W+ = 1 + 7 + 7.
    QTest::newRow("zeros dropped") << QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                   << QVector<double>{1.5, 2, 2.7, 4.4, 5, 5.1, 7.6, 8.8, 8.1, 10.9} << 15.0
                                   << -21.0 << false << -1.0;
}

void RankTestsTest::signedRank()
{
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);
    QFETCH(double, positive);
    QFETCH(double, negative);
    QFETCH(bool, exact);
    QFETCH(double, probability);

    GroupTestRecord record(true, y.isEmpty() ? TestType::SingleGroup : TestType::Paired);
    quint16 err = 0;
    // An empty y must give both the single-group type above and a null pointer here, so the same
    // condition decides both.
    signedRankTest(x.constData(), y.isEmpty() ? nullptr : y.constData(), x.size(), record, &err);
    QCOMPARE(err, quint16(0));
    QCOMPARE(record.positiveRankSum, positive);
    QCOMPARE(record.negativeRankSum, negative);
    QCOMPARE(record.exactProbability, exact);
    if (probability >= 0)
        QCOMPARE(record.rankProbability, probability);
    // The counts include pairs whose difference is 0: "zeros dropped" expects 10 although only
    // eight differences are ranked. A one-sample row fills the count of group2 as well.
    QCOMPARE(record.group1.count, x.size());
    QCOMPARE(record.group2.count, x.size());
    if (y.isEmpty())
        QCOMPARE(record.group2.center, 0.0);
}

// Nothing to rank: no values, or every difference zero.
void RankTestsTest::signedRankErrors()
{
    GroupTestRecord record(true, TestType::SingleGroup);
    quint16 err = 0;
    signedRankTest(nullptr, nullptr, 0, record, &err);
    QCOMPARE(err, quint16(1));
    // With the test value equal to all three data values, every difference is 0 and nothing is
    // left to rank.
    record.testValue = 2.5;
    const double x[] = {2.5, 2.5, 2.5};
    // The first call left the word at 1; without this reset the next check would pass on the old
    // value.
    err = 0;
    signedRankTest(x, nullptr, 3, record, &err);
    QCOMPARE(err, quint16(1));
}

// Every value tied: the normal form's variance and deviation are both 0,
// and P is not available rather than an error.
void RankTestsTest::rankSumOfTiedValues()
{
    GroupTestRecord record(true, TestType::Unpaired);
    quint16 err = 0;
    // All 63 values tie, so each gets the mean rank (1 + 63) / 2 = 32.
    rankSumTest(QVector<double>(60, 4.0), QVector<double>(3, 4.0), record, &err);
    QCOMPARE(err, quint16(0));
    QCOMPARE(record.rankProbability, kStatMissing);
    QCOMPARE(record.exactProbability, false);
    QCOMPARE(record.group1.rankSum, 60 * 32.0);
    // U is the rank sum less its smallest possible value: 1920 - 60 * 61 / 2 = 90 for the first
    // group and 96 - 6 = 90 for the second. Together they make 60 * 3 = 180.
    QCOMPARE(record.group1.uStatistic, 60 * 1.5);
    QCOMPARE(record.group2.uStatistic, 3 * 30.0);
}

QTEST_APPLESS_MAIN(RankTestsTest)
#include "tst_RankTests.moc"
