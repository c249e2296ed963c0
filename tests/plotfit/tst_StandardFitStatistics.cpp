/*
 * Checks the standard linear fit statistics against reference numbers from R, then the text table
 * made from them and the dialog that asks for the confidence level. Each test builds a Case, which
 * fills a small data window, adds a linear fit to column 1 and computes it, then lets
 * runStandardFit turn that fit record into a FitResult. The calls report trouble by returning
 * true, so a good run reads as QVERIFY(!c.run()). The confidence alpha and the function that asks
 * for it are shared by the whole process, which is why they are set back around each test.
 */
#include "fit/FitDataRef.h"
#include "fit/FitKinds.h"
#include "fit/FitResult.h"
#include "plot/LabelFormat.h"
#include "plotfit/ConfLimitDialog.h"
#include "plotfit/LinearResultsText.h"
#include "plotfit/StandardFitStatistics.h"

#include "support/CoreTestMain.h"
#include "support/PlotFitRig.h"

#include <QLineEdit>
#include <QtTest>

#include <cmath>

using namespace StandardFitStatistics;

namespace {

// The "Short" case of tests/fit/fixtures/data/linear_statistics.csv, from
// R's summary(lm) and predict(interval = "confidence", level = 0.9).
const QVector<double> kX{0.3, 1.1, 1.7, 2.9, 3.4, 5.2, 5.9, 7.7};
const QVector<double> kY{2.93, 2.42, 3.26, 4.43, 3.57, 3.67, 5.3, 5.7};
// Standard errors of the slope and of the intercept, the F value, then the confidence limits at
// the first and last x.
constexpr double kSe1 = 0.086992851351806566;
constexpr double kSe0 = 0.37074165092958167;
constexpr double kF = 20.43885357355056;
constexpr double kLowerAtStart = 1.9625724997491742, kUpperAtStart = 3.3207132612269659;
constexpr double kLowerAtEnd = 4.7383342873985512, kUpperAtEnd = 6.3656291073067539;

// The tolerance scales with b, so the expected value goes second. With b equal to 0 nothing but an
// exact match passes.
bool near(double a, double b, double relative) { return std::fabs(a - b) <= relative * std::fabs(b); }

// One fitted data set: the rig owns the window, settings and fit, and ref names the cells the
// statistics read.
struct Case
{
    // The fit is added after the cells are filled and is then recalculated, because runStandardFit
    // reads the coefficients already stored in the record. The row range is inclusive, hence
    // size() - 1.
    explicit Case(const QVector<double> &x, const QVector<double> &y, int type = PlotType::Scatter)
        : rig(type, x.size())
    {
        rig.fill(0, x);
        rig.fill(1, y);
        rig.select({1});
        rig.addFit(1, FitKind::Linear);
        rig.runs().recalculate();
        ref.dataWindowId = rig.data->windowId();
        ref.xColumn = 0;
        ref.yColumn = 1;
        ref.firstRow = 0;
        ref.lastRow = x.size() - 1;
    }
    // Returns true when the statistics can't be completed or the confidence question is cancelled.
    // With ask set, the installed asker supplies alpha.
    bool run(bool ask = false)
    {
        return runStandardFit(rig.settings, rig.selection, 0, ref, ask, *rig.fit(1, FitKind::Linear), result);
    }
    PlotFitRig rig;
    FitDataRef ref;
    FitResult result;
};

} // namespace

class StandardFitStatisticsTest : public QObject
{
    Q_OBJECT

private slots:
    // Alpha outlives a test: matchesRWithLimits leaves it at 0.1, which would otherwise become the
    // starting value of the next one.
    void init()
    {
        confidenceAlpha() = 0.05;
        setConfidenceAsker({});
    }
    void cleanup() { setConfidenceAsker({}); }

    void matchesRWithLimits();
    void unavailableAndFailing();
    void throughZeroAndRSquared();
    void cancelledConfidence();
    void resultsText();
    void dialogClampsTheLevel_data();
    void dialogClampsTheLevel();
};

void StandardFitStatisticsTest::matchesRWithLimits()
{
    Case c(kX, kY);
    // Stands in for the dialog. An alpha of 0.1 is the 90 percent level at which the reference
    // limits were computed.
    setConfidenceAsker([](double *alpha) {
        *alpha = 0.1;
        return true;
    });
    QVERIFY(!c.run(true));
    const FitResult &r = c.result;
    QVERIFY(!r.statisticsUnavailable);
    QVERIFY(near(r.m1StdError, kSe1, 1e-10));
    QVERIFY(near(r.m0StdError, kSe0, 1e-10));
    QVERIFY(near(r.fValue, kF, 1e-10));
    QCOMPARE(r.alpha, 0.1);
    QCOMPARE(r.limitCount, 100);
    QCOMPARE(r.limits.size(), 100);
    // The curve runs over the data: its ends are R's first and last x.
    QCOMPARE(r.limits.first().x, 0.3);
    QCOMPARE(r.limits.last().x, 7.7);
    QVERIFY(near(r.limits.first().lower, kLowerAtStart, 1e-6));
    QVERIFY(near(r.limits.first().upper, kUpperAtStart, 1e-6));
    QVERIFY(near(r.limits.last().lower, kLowerAtEnd, 1e-6));
    QVERIFY(near(r.limits.last().upper, kUpperAtEnd, 1e-6));
    // The answer is kept as the new shared alpha, not just copied into this result.
    QCOMPARE(confidenceAlpha(), 0.1);
}

void StandardFitStatisticsTest::unavailableAndFailing()
{
    // Two points: the equation only.
    Case two({1, 2}, {3, 7});
    // Two points leave no residual degrees of freedom, but the line is still exact: slope (7 - 3)
    // / (2 - 1) = 4 and intercept 3 - 4 = -1.
    QVERIFY(two.run());
    QVERIFY(two.result.statisticsUnavailable);
    QVERIFY(near(two.result.m1, 4, 1e-12));
    QVERIFY(near(two.result.m0, -1, 1e-12));
    QCOMPARE(two.result.r, 1.0);

    // A perfect line: F divides by a residual mean square of 0.
    Case line({1, 2, 3, 4}, {3, 5, 7, 9});
    QVERIFY(line.run());
    QVERIFY(line.result.statisticsUnavailable);

    // A record never computed.
    Case fresh(kX, kY);
    ColumnCurveFit uncomputed(FitKind::Linear);
    // This fails too, yet statisticsUnavailable stays false: that flag marks a computed line
    // without statistics, not a record without coefficients.
    QVERIFY(runStandardFit(fresh.rig.settings, fresh.rig.selection, 0, fresh.ref, false, uncomputed, fresh.result));
    QVERIFY(!fresh.result.statisticsUnavailable);

    // A data window that is gone: nothing, and no failure.
    Case gone(kX, kY);
    gone.ref.dataWindowId = 9999;
    // The result is left as it was constructed, so m1 is still 0.
    QVERIFY(!gone.run());
    QCOMPARE(gone.result.m1, 0.0);
}

void StandardFitStatisticsTest::throughZeroAndRSquared()
{
    // Mirroring y as 10 - y turns the rising line into a falling one with the same R squared,
    // which shows whether r carries a sign.
    QVector<double> falling = kY;
    for (double &v : falling)
        v = 10 - v;
    Case c(kX, falling);
    // The option is changed after Case has computed its fit, so the runs must be recalculated for
    // it to take effect.
    c.rig.settings.setFitOptionShowsRSquared(true);
    c.rig.runs().recalculate();
    QVERIFY(!c.run());
    QVERIFY(c.result.m1 < 0);
    // R squared shown: r is its unsigned root.
    QVERIFY(c.result.r > 0);
    // Entry 10 of the coefficients holds R squared for this fit.
    QVERIFY(near(c.result.r * c.result.r, c.rig.fit(1, FitKind::Linear)->coefficients.at(10), 1e-12));

    Case zero(kX, kY);
    zero.rig.settings.setFitOptionForceZero(true);
    zero.rig.runs().recalculate();
    QVERIFY(!zero.run());
    QVERIFY(zero.result.zeroIntercept);
    QCOMPARE(zero.result.m0StdError, 0.0);
    // Eight points less the one fitted parameter, the slope. The intercept is fixed, so its
    // standard error is 0.
    QCOMPARE(zero.result.residualDF, 7.0);
}

void StandardFitStatisticsTest::cancelledConfidence()
{
    Case c(kX, kY);
    // The changed alpha must not matter once the asker returns false: the run ends as failed and
    // without limits.
    setConfidenceAsker([](double *alpha) {
        *alpha = 0.5;
        return false;
    });
    QVERIFY(c.run(true));
    QVERIFY(c.result.limits.isEmpty());
}

void StandardFitStatisticsTest::resultsText()
{
    Case c(kX, kY);
    QVERIFY(!c.run());
    LabelFormat format;
    const QStringList lines = linearResultsText(c.result, true, format, QStringLiteral("y = M0 + M1*x"))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(0).split(QLatin1Char('\t')).size(), 7);
    QVERIFY(lines.at(4).startsWith(QLatin1String("R\\u2\\n\t")));
    QVERIFY(lines.at(7).startsWith(QLatin1String("F Value\t")));
    QVERIFY(lines.at(8).startsWith(QLatin1String("P Value\t")));

    Case zero(kX, kY);
    zero.rig.settings.setFitOptionForceZero(true);
    zero.rig.runs().recalculate();
    QVERIFY(!zero.run());
    const QStringList through = linearResultsText(zero.result, true, format, QStringLiteral("y = M1*x"))
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(through.size(), 7);
    // Of the seven fields the first two are skipped. The other five belong to the intercept, which
    // has no statistics when it is forced to zero.
    QCOMPARE(through.at(1).split(QLatin1Char('\t')).mid(2), (QStringList{QStringLiteral("NA"), QStringLiteral("NA"), QStringLiteral("NA"), QStringLiteral("NA"), QStringLiteral("NA")}));
    QVERIFY(through.at(4).startsWith(QLatin1String("Std. Error\t")));
    QVERIFY(through.at(5).startsWith(QLatin1String("t Value\t")));
    QVERIFY(through.at(6).startsWith(QLatin1String("P Value\t")));
}

// The typed percentage is held between 0.0001 and 99.999 before it becomes alpha = 1 - level /
// 100, so alpha can reach neither 0 nor 1. Typing 100 gives 1 - 0.99999, and both 0 and -5 give 1
// - 0.000001.
void StandardFitStatisticsTest::dialogClampsTheLevel_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("alpha");
    QTest::newRow("90") << QStringLiteral("90") << 0.1;
    QTest::newRow("100") << QStringLiteral("100") << 1 - 99.999 / 100;
    QTest::newRow("0") << QStringLiteral("0") << 1 - 0.0001 / 100;
    QTest::newRow("negative") << QStringLiteral("-5") << 1 - 0.0001 / 100;
}

void StandardFitStatisticsTest::dialogClampsTheLevel()
{
    QFETCH(QString, typed);
    QFETCH(double, alpha);
    double value = 0.05;
    ConfLimitDialog dialog(&value);
    // The field opens with the current alpha as a percentage: 0.05 shows as 95.
    QCOMPARE(dialog.edit()->text(), QStringLiteral("95"));
    QCOMPARE(dialog.edit()->objectName(), QStringLiteral("cLimitEdit"));
    dialog.edit()->setText(typed);
    dialog.accept();
    // A small tolerance is needed since 1 - 90 / 100 in doubles is not exactly the literal 0.1.
    QVERIFY(std::fabs(value - alpha) < 1e-15);

    // Cancel leaves alpha alone.
    double kept = 0.2;
    ConfLimitDialog cancelled(&kept);
    cancelled.edit()->setText(QStringLiteral("50"));
    cancelled.reject();
    QCOMPARE(kept, 0.2);
}

ZP_CORE_TEST_MAIN(StandardFitStatisticsTest)
#include "tst_StandardFitStatistics.moc"
