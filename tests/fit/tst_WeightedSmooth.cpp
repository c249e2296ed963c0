/*
 * Tests the locally weighted smoothing: weightedSmooth over whole data sets, weightedLocalFit for
 * a single window, and the bounding of settings read from a record. smooth() runs the fit into
 * buffers prefilled with -7, so values never written can be recognised. PollingShell stands in for
 * the application; it is created before the fit, which sets its busy flag and asks it for abort
 * requests without being handed it. With a clock that does not move, the number of those requests
 * can be predicted, and the tests use it to check how often the fit polls and where an abort stops
 * it.
 */
#include "core/AbortCheck.h"
#include "data/CurveFitSettings.h"
#include "fit/RegressionFits.h"
#include "fit/WeightedSmooth.h"
#include "fit/WeightedSmoothSettings.h"

#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/FieldRows.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

Q_DECLARE_METATYPE(std::vector<double>)

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A shell that counts the abort polls, raises the abort request at a given
// poll and records the busy flag.
class PollingShell : public FakeAppShell
{
public:
    // Mutable because isAbortRequested() is const yet has to count its calls.
    mutable int polls = 0;
    int abortAtPoll = -1;
    bool busy = false;
    // Stays true once set, so a test can still see after the fit that busy was raised in between.
    bool wasBusy = false;
    void setBusy(bool b) override
    {
        busy = b;
        wasBusy = wasBusy || b;
    }
    bool isAbortRequested() const override
    {
        ++polls;
        // With >= the request stays raised from that read on; a negative abortAtPoll never raises
        // it.
        return abortAtPoll >= 0 && polls >= abortAtPoll;
    }
};

// A clock that never moves: no poll processes events.

AbortCheck::Clock stoppedClock()
{
    return [] { return qint64(0); };
}

// The shell's abort request is read once per poll and once more on every
// 11th, the poll that may process events: the reads up to and including
// the first of poll p.
int readsAtPoll(int p)
{
    // The p - 1 polls before p include (p - 1) / 11 that read twice, and p itself adds its first
    // read. Poll 11 begins at read 11, since its second read comes after; poll 12 begins at read
    // 13.
    return p + (p - 1) / 11;
}

struct Fit
{
    std::vector<double> fitted, residuals;
    bool aborted = false;
};

Fit smooth(const std::vector<double> &x, const std::vector<double> &y, const WeightedSmoothSettings &settings,
           AbortCheck *abort = nullptr)
{
    Fit f;
    // weightedSmooth writes through bare pointers, so the buffers need room for x.size() values
    // beforehand.
    f.fitted.assign(x.size(), -7.0);
    f.residuals.assign(x.size(), -7.0);
    f.aborted = weightedSmooth(x.data(), y.data(), int(x.size()), f.fitted.data(), f.residuals.data(), settings,
                               abort);
    return f;
}

WeightedSmoothSettings settingsOf(double f, int iterations, double delta)
{
    WeightedSmoothSettings s;
    s.smoothingFactor = f;
    s.robustnessIterations = iterations;
    s.deltaFraction = delta;
    return s;
}

// Evenly spread x with a wave and a deterministic scatter.
void wave(int n, std::vector<double> &x, std::vector<double> &y)
{
    x.resize(size_t(n));
    y.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = i * 0.25;
        // The scatter is the fractional part of a multiple of i, less 0.5, so it lies between -0.5
        // and 0.5 and repeats exactly from run to run.
        y[size_t(i)] = std::sin(i * 0.05) * 4.0 + std::fmod(i * 0.618034, 1.0) - 0.5;
    }
}

} // namespace

class WeightedSmoothTest : public QObject
{
    Q_OBJECT
private slots:
    void againstR_data();
    void againstR();
    void noPointOrOne();
    void settingsFromADocumentAreBounded_data();
    void settingsFromADocumentAreBounded();
    void boundedSettingsRunAndFinish();
    void nonFiniteValuesAreStoredAsErrorValue();
    void localFitWithoutWeightKeepsTheDataValue();
    void pollsAtEveryPhaseOfEveryLocalFit();
    void abortEndsTheFit();
};

void WeightedSmoothTest::againstR_data()
{
    QTest::addColumn<double>("f");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<double>("delta");
    QTest::addColumn<std::vector<double>>("x");
    QTest::addColumn<std::vector<double>>("y");
    QTest::addColumn<std::vector<double>>("expected");

    const QList<QStringList> rows = fieldRows(QStringLiteral("tests/fit/fixtures/data/lowess.csv"));
    QVERIFY(!rows.isEmpty());
    for (const QStringList &f : rows) {
        QCOMPARE(f.size(), 7);
        QTest::newRow(qPrintable(f.at(0))) << f.at(1).toDouble() << f.at(2).toInt() << f.at(3).toDouble()
                                           << fieldNumbers(f.at(4)) << fieldNumbers(f.at(5)) << fieldNumbers(f.at(6));
    }
}

// R's lowess is the same algorithm; it differs only in stopping its passes
// early when the residuals vanish, which the scattered data never do.
void WeightedSmoothTest::againstR()
{
    QFETCH(double, f);
    QFETCH(int, iterations);
    QFETCH(double, delta);
    QFETCH(std::vector<double>, x);
    QFETCH(std::vector<double>, y);
    QFETCH(std::vector<double>, expected);

    PollingShell shell;
    const Fit fit = smooth(x, y, settingsOf(f, iterations, delta));
    QVERIFY(!fit.aborted);
    QVERIFY(shell.wasBusy);
    QVERIFY(!shell.busy);
    double scale = 0.0;
    for (double v : y)
        scale = std::max(scale, std::fabs(v));
    for (size_t i = 0; i < x.size(); ++i) {
        // A relative tolerance with a floor: below a thousandth of the largest |y| the allowance
        // stops shrinking, so values near a zero crossing are not held to impossible digits. With
        // a largest |y| of 4 it is never under 4e-15.
        const double tolerance = 1e-12 * std::max(std::fabs(expected[i]), 1e-3 * scale);
        if (std::fabs(fit.fitted[i] - expected[i]) > tolerance)
            QFAIL(qPrintable(QStringLiteral("point %1: %2, R %3").arg(i).arg(fit.fitted[i], 0, 'g', 17).arg(expected[i], 0, 'g', 17)));
        // The residual is tied to the fitted value that the fit returned, not to R's.
        QCOMPARE(fit.residuals[i], y[i] - fit.fitted[i]);
    }
}

void WeightedSmoothTest::noPointOrOne()
{
    PollingShell shell;
    double fitted = -7.0, residual = -7.0;
    const double x = 3.0, y = 11.5;
    // A count of 0 leaves both outputs alone, although the pointers are valid.
    QVERIFY(!weightedSmooth(&x, &y, 0, &fitted, &residual, WeightedSmoothSettings()));
    QCOMPARE(fitted, -7.0);
    QCOMPARE(residual, -7.0);
    // A single point is its own fit: fitted is y and the residual 0.
    QVERIFY(!weightedSmooth(&x, &y, 1, &fitted, &residual, WeightedSmoothSettings()));
    QCOMPARE(fitted, 11.5);
    QCOMPARE(residual, 0.0);
    QVERIFY(!shell.busy);
}

void WeightedSmoothTest::settingsFromADocumentAreBounded_data()
{
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("delta");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<double>("boundedF");
    QTest::addColumn<double>("boundedDelta");
    QTest::addColumn<int>("boundedIterations");
    QTest::addColumn<int>("pointsOf40");

    // pointsOf40 is the local window for 40 points: 0.666 * 40 = 26.64 is cut to 26. The result is
    // held between 2 and the number of points, as the negative, tiny and huge factors show.
    QTest::newRow("defaults") << 0.666 << 0.01 << 2 << 0.666 << 0.01 << 2 << 26;
    // A factor that is not finite is replaced by 0.666; finite ones, even -4 or 1e300, are kept
    // and limited only when the window is counted.
    QTest::newRow("f NaN") << kNaN << 0.01 << 2 << 0.666 << 0.01 << 2 << 26;
    QTest::newRow("f infinite") << kInf << 0.01 << 2 << 0.666 << 0.01 << 2 << 26;
    QTest::newRow("f huge") << 1e300 << 0.01 << 2 << 1e300 << 0.01 << 2 << 40;
    QTest::newRow("f negative") << -4.0 << 0.01 << 2 << -4.0 << 0.01 << 2 << 2;
    QTest::newRow("f tiny") << 1e-300 << 0.01 << 2 << 1e-300 << 0.01 << 2 << 2;
    // Negative or non-finite deltas become 0; the iterations further down are held between 0 and
    // 100.
    QTest::newRow("delta negative") << 0.5 << -0.2 << 1 << 0.5 << 0.0 << 1 << 20;
    QTest::newRow("delta NaN") << 0.5 << kNaN << 1 << 0.5 << 0.0 << 1 << 20;
    QTest::newRow("delta infinite") << 0.5 << kInf << 1 << 0.5 << 0.0 << 1 << 20;
    QTest::newRow("iterations negative") << 0.5 << 0.0 << -3 << 0.5 << 0.0 << 0 << 20;
    QTest::newRow("iterations huge") << 0.5 << 0.0 << 2000000000 << 0.5 << 0.0 << 100 << 20;
}

void WeightedSmoothTest::settingsFromADocumentAreBounded()
{
    QFETCH(double, f);
    QFETCH(double, delta);
    QFETCH(int, iterations);
    QFETCH(double, boundedF);
    QFETCH(double, boundedDelta);
    QFETCH(int, boundedIterations);
    QFETCH(int, pointsOf40);

    CurveFitSettings record(5);
    record.smoothingFactor = f;
    record.smoothingDelta = delta;
    record.smoothingSteps = iterations;
    const WeightedSmoothSettings s = WeightedSmoothSettings::fromRecord(record);
    QCOMPARE(s.smoothingFactor, boundedF);
    QCOMPARE(s.deltaFraction, boundedDelta);
    QCOMPARE(s.robustnessIterations, boundedIterations);
    QCOMPARE(s.pointsPerLocalFit(40), pointsOf40);
    // The raw settings handed to the fit are bounded the same way.
    WeightedSmoothSettings raw;
    raw.smoothingFactor = f;
    raw.deltaFraction = delta;
    raw.robustnessIterations = iterations;
    // Called on raw itself, not on bounded(): even a NaN factor must give a usable window.
    QCOMPARE(raw.pointsPerLocalFit(40), pointsOf40);
    const WeightedSmoothSettings b = raw.bounded();
    QCOMPARE(b.robustnessIterations, boundedIterations);
    QCOMPARE(b.deltaFraction, boundedDelta);
}

// Unusable settings from a document give the fit of their bounded values.
void WeightedSmoothTest::boundedSettingsRunAndFinish()
{
    PollingShell shell;
    std::vector<double> x, y;
    wave(200, x, y);
    const struct
    {
        // raw and same must give the same fit. 1e300 is paired with 1.0 because either factor
        // takes in all 200 points.
        WeightedSmoothSettings raw, same;
    } cases[] = {
        {settingsOf(kNaN, 1, 0.01), settingsOf(0.666, 1, 0.01)},
        {settingsOf(0.3, -5, 0.01), settingsOf(0.3, 0, 0.01)},
        {settingsOf(0.3, 1, kNaN), settingsOf(0.3, 1, 0.0)},
        {settingsOf(0.3, 1, -1.0), settingsOf(0.3, 1, 0.0)},
        {settingsOf(1e300, 1, 0.0), settingsOf(1.0, 1, 0.0)},
        {settingsOf(0.2, 2000000000, 0.05), settingsOf(0.2, 100, 0.05)},
    };
    for (const auto &c : cases) {
        const Fit got = smooth(x, y, c.raw);
        const Fit want = smooth(x, y, c.same);
        QVERIFY(!got.aborted);
        QCOMPARE(got.fitted, want.fitted);
    }
    QVERIFY(!shell.busy);
}

void WeightedSmoothTest::nonFiniteValuesAreStoredAsErrorValue()
{
    // The local line at x = 0 runs past the largest double.
    const std::vector<double> x{0, 1, 2, 3};
    const std::vector<double> y{1.7e308, 1.7e308, -1.7e308, 0};
    std::vector<double> weights(4);
    double fitted = 0.0;
    bool ok = false;
    AbortCheck abort(500, stoppedClock());
    // The window is points 0 to 3, both included, and a null robustness pointer stands for no
    // robustness weights. A return of false means not aborted; ok is true because the window had
    // weight, though the value stored is kFitErrorValue.
    QVERIFY(!weightedLocalFit(x.data(), y.data(), 4, 0.0, &fitted, 0, 3, weights.data(), nullptr, &ok, abort));
    QVERIFY(ok);
    QCOMPARE(fitted, kFitErrorValue);

    PollingShell shell;
    const Fit fit = smooth(x, y, settingsOf(1.0, 2, 0.0));
    QVERIFY(!fit.aborted);
    QCOMPARE(fit.fitted[0], kFitErrorValue);
    // With y near the largest double a residual can overflow as well, so both outputs are checked.
    for (size_t i = 0; i < x.size(); ++i) {
        QVERIFY(std::isfinite(fit.fitted[i]));
        QVERIFY(std::isfinite(fit.residuals[i]));
    }
}

void WeightedSmoothTest::localFitWithoutWeightKeepsTheDataValue()
{
    PollingShell shell;
    // Robustness weights that leave the window without weight.
    const std::vector<double> x{0, 1, 2, 3, 4};
    const std::vector<double> y{1, 2, 30, 4, 5};
    // Only points 0 and 4 keep a robustness weight, and both lie outside the window of points 1 to
    // 3.
    std::vector<double> weights(5), robustness{1, 0, 0, 0, 1};
    double fitted = -7.0;
    bool ok = true;
    AbortCheck abort(500, stoppedClock());
    QVERIFY(!weightedLocalFit(x.data(), y.data(), 5, 2.0, &fitted, 1, 3, weights.data(), robustness.data(), &ok,
                              abort));
    // ok tells the caller that there was no local fit; the 0.0 in fitted is not a result.
    QVERIFY(!ok);
    QCOMPARE(fitted, 0.0);
}

void WeightedSmoothTest::pollsAtEveryPhaseOfEveryLocalFit()
{
    // Evenly spread points with no delta: every point is fitted, with a
    // slope, so each local fit polls five times.
    std::vector<double> x, y;
    wave(50, x, y);
    for (int iterations : {0, 2}) {
        PollingShell shell;
        AbortCheck abort(500, stoppedClock());
        const Fit fit = smooth(x, y, settingsOf(0.5, iterations, 0.0), &abort);
        QVERIFY(!fit.aborted);
        // One pass runs first and one more per iteration: 5 * 50 = 250 polls for 0 iterations and
        // 750 for 2. With the extra read on every 11th poll the shell counts 272 and 818.
        const int polls = 5 * 50 * (iterations + 1);
        QCOMPARE(shell.polls, polls + polls / 11);
    }
}

void WeightedSmoothTest::abortEndsTheFit()
{
    std::vector<double> x, y;
    wave(20000, x, y);
    PollingShell shell;
    // Within the first pass, after 400 local fits.
    shell.abortAtPoll = readsAtPoll(5 * 400 + 3);
    // Poll 2003 is the third of the 401st local fit and begins at read 2003 + 2002 / 11 = 2185.
    AbortCheck abort(500, stoppedClock());
    const Fit fit = smooth(x, y, settingsOf(0.666, 2, 0.0), &abort);
    QVERIFY(fit.aborted);
    // The poll that saw the request was the last: every local fit stopped.
    QCOMPARE(shell.polls, shell.abortAtPoll);
    QVERIFY(shell.wasBusy);
    QVERIFY(!shell.busy);
    // Points 0 to 399 had been fitted; point 400 was under way and must not have been stored.
    for (size_t i = 0; i < 400; ++i)
        QVERIFY(fit.fitted[i] != -7.0);
    for (size_t i = 400; i < x.size(); ++i)
        QCOMPARE(fit.fitted[i], -7.0);

    // A later fit begins afresh.
    shell.abortAtPoll = -1;
    shell.polls = 0;
    std::vector<double> sx(x.begin(), x.begin() + 100), sy(y.begin(), y.begin() + 100);
    // No AbortCheck is passed this time, so the aborted one cannot affect this fit.
    QVERIFY(!smooth(sx, sy, settingsOf(0.666, 2, 0.0)).aborted);
    QVERIFY(!shell.busy);
}

ZP_CORE_TEST_MAIN(WeightedSmoothTest)
#include "tst_WeightedSmooth.moc"
