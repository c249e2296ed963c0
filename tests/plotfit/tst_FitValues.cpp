/*
 * Checks how computeFitValues() turns a stored curve fit into a predicted value or a residual for
 * each data row, with a parallel skip flag for rows that have none. The tests fill a PlotFitRig,
 * with Y in column 1 and, except for the probability plot, X in column 0, select column 1 and
 * compare both output vectors. The fit record is made by hand in record() or, for the residuals
 * far from zero, by the plot's own run. A true result means failure, so good calls are asserted
 * with a negation. init() hands over the calculator and equation list before each test, and
 * cleanup() takes them back.
 */
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaServices.h"
#include "fit/FitDataRef.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFit.h"
#include "plotfit/FitValues.h"

#include "support/CoreTestMain.h"
#include "support/Fixtures.h"
#include "support/PlotFitRig.h"

#include <QtTest>

#include <cmath>

namespace {

// Builds a record that counts as computed. The list is padded with zeros to 11 coefficients, so a
// test names only the leading ones: {1, 2} becomes 1, 2 and nine zeros. The stamp has to differ
// from 0, or no values come out, as uncomputedRecord() checks.
ColumnCurveFit record(int kind, const QVector<double> &coefficients)
{
    ColumnCurveFit fit(kind);
    fit.coefficients = coefficients;
    fit.coefficients.resize(11);
    fit.resultsStamp = 100;
    return fit;
}

// The outputs of one call. Both vectors are indexed by row; where skip is 1 the value is 0, so a 0
// can only be told from an empty row by its flag.
struct Values
{
    QVector<double> values;
    QVector<quint8> skip;
    bool failed = false;
};

// Calls with fresh, empty outputs; rowsAcrossBlocksIntoUsedOutputs() calls the function directly
// because it needs outputs already in use.
Values compute(PlotFitRig &rig, const ColumnCurveFit &fit, bool residuals, int y = 1)
{
    Values v;
    FitDataRef ref;
    ref.dataWindowId = rig.data->windowId();
    ref.xColumn = 0;
    ref.yColumn = y;
    // The plot's rows do not restrict the values.
    ref.firstRow = 3;
    // The tests expect results from row 0 on, six of them in rowsWithoutBothValuesStayEmpty(), so
    // code that started to honour 3..4 would fail there.
    ref.lastRow = 4;
    v.failed = computeFitValues(rig.settings, rig.selection, rig.library, 0, rig.data.window, fit, ref, v.values,
                                v.skip, residuals);
    return v;
}

} // namespace

class FitValuesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each of its data rows. The calculator is a member that
    // outlives a single test, so registers filled by one test would otherwise reach the next.
    void init()
    {
        m_calculator.clearRegisters();
        setFormulaServices(&m_calculator, &m_list);
    }
    // The services were given the addresses of members, so they are reset before this object goes
    // away.
    void cleanup() { setFormulaServices(nullptr, nullptr); }

    void rowsWithoutBothValuesStayEmpty();
    void standardKinds_data();
    void standardKinds();
    void probabilityPositions();
    void generalFitKeepsTheRegisters();
    void uncomputedRecord();
    void rowsAcrossBlocksIntoUsedOutputs();
    void polynomialResidualsFarFromZero_data();
    void polynomialResidualsFarFromZero();

private:
    Calculator m_calculator;
    CalcEqnList m_list;
};

void FitValuesTest::rowsWithoutBothValuesStayEmpty()
{
    PlotFitRig rig(PlotType::Scatter, 9);
    rig.fill(0, {1, 2, 3, 4, 5, 6, 7});
    rig.fill(1, {3, 5, 8, 9, 11, 13});
    // Two ways to lose a row: row 2 has an X value that is masked, and row 3 has a Y cell without
    // its value bit. Both must end up skipped.
    rig.sheet().column(0)->setStatusWord(2, AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit);
    rig.sheet().column(1)->setStatusWord(3, 0);
    rig.select({1});
    const ColumnCurveFit fit = record(FitKind::Linear, {1, 2});
    const Values predicted = compute(rig, fit, false);
    QVERIFY(!predicted.failed);
    // Row 6 has X but no Y: the rows end at 5.
    QCOMPARE(predicted.skip, (QVector<quint8>{0, 0, 1, 1, 0, 0}));
    // The line is 1 + 2x, so x = 1, 2, 5, 6 give 3, 5, 11, 13. The skipped rows 2 and 3 hold 0
    // instead of the 7 and 9 the line would give.
    QCOMPARE(predicted.values, (QVector<double>{3, 5, 0, 0, 11, 13}));
    const Values residuals = compute(rig, fit, true);
    // Y was chosen on the line, so row 4 leaves 11 - (1 + 2 * 5) = 0. Used and skipped rows look
    // alike here, which is why skip is compared as well.
    QCOMPARE(residuals.values, (QVector<double>{0, 0, 0, 0, 0, 0}));
    QCOMPARE(residuals.skip, predicted.skip);
}

void FitValuesTest::standardKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<double>>("coefficients");
    QTest::addColumn<QVector<double>>("curve");   // x then y halves
    QTest::addColumn<QVector<double>>("expected");   // at x = -1, 0, 1, 10, 100
    // Coefficients go up in power: 1 + 0x + 2x^2 gives 201 at x = 10. The logarithmic row further
    // down is 1 + 3 log10(x), so x = 100 gives 7.
    QTest::newRow("polynomial") << int(FitKind::Polynomial) << QVector<double>{1, 0, 2} << QVector<double>{}
                                << QVector<double>{3, 1, 3, 201, 20001};
    // The exponent is 0, so the factor 2 comes back at every x.
    QTest::newRow("exponential") << int(FitKind::Exponential) << QVector<double>{2, 0} << QVector<double>{}
                                 << QVector<double>{2, 2, 2, 2, 2};
    // x <= 0 gives 0, not an empty cell.
    QTest::newRow("logarithmic") << int(FitKind::Logarithmic) << QVector<double>{1, 3} << QVector<double>{}
                                 << QVector<double>{0, 0, 1, 4, 7};
    // 3x^2, which also has values at x = -1 and x = 0, unlike the logarithm.
    QTest::newRow("power") << int(FitKind::Power) << QVector<double>{3, 2} << QVector<double>{}
                           << QVector<double>{3, 0, 3, 300, 30000};
    // The curve kinds extend their end segments.
    QTest::newRow("interpolate") << int(FitKind::Interpolate) << QVector<double>{} << QVector<double>{0, 1, 10, 0, 2, 20}
                                 << QVector<double>{-2, 0, 2, 20, 200};
    // The two points lie on y = 5x, so the ends carry on to -5 at x = -1 and 500 at x = 100. The
    // interpolated points above do the same on y = 2x.
    QTest::newRow("spline") << int(FitKind::CubicSpline) << QVector<double>{} << QVector<double>{1, 10, 5, 50}
                            << QVector<double>{-5, 0, 5, 50, 500};
}

void FitValuesTest::standardKinds()
{
    QFETCH(int, kind);
    QFETCH(QVector<double>, coefficients);
    QFETCH(QVector<double>, curve);
    QFETCH(QVector<double>, expected);
    PlotFitRig rig(PlotType::Scatter, 5);
    rig.fill(0, {-1, 0, 1, 10, 100});
    rig.fill(1, {7, 7, 7, 7, 7});
    rig.select({1});
    ColumnCurveFit fit = record(kind, coefficients);
    // The polynomial row needs its highest power, 2; the expected values of the other kinds do not
    // depend on it.
    fit.order = 2;
    // Splits the packed column in the middle: {0, 1, 10, 0, 2, 20} gives X {0, 1, 10} and Y {0, 2,
    // 20}. The kinds with coefficients have an empty list and get two empty halves.
    fit.resultX = curve.mid(0, curve.size() / 2);
    fit.resultY = curve.mid(curve.size() / 2);
    const Values v = compute(rig, fit, false);
    QCOMPARE(v.skip, QVector<quint8>(5, 0));
    // The tolerance is relative but never below 1e-12: about 2e-8 for an expected 20001, and 1e-12
    // for an expected 0, where a purely relative limit would allow nothing.
    for (int i = 0; i < 5; ++i)
        QVERIFY2(std::fabs(v.values.at(i) - expected.at(i)) <= 1e-12 * std::max(1.0, std::fabs(expected.at(i))),
                 qPrintable(QStringLiteral("row %1: %2").arg(i).arg(v.values.at(i))));
    const Values r = compute(rig, fit, true);
    // A residual is Y less the fit. Row 1 is x = 0, so the polynomial leaves 7 - 1 = 6.
    QCOMPARE(r.values.at(1), 7 - expected.at(1));
}

// Values follow the sorted order of Y: the smallest at 0.5/N, the largest
// at (N - 0.5)/N, in percent; rows without Y stay empty.
void FitValuesTest::probabilityPositions()
{
    PlotFitRig rig(PlotType::Probability, 6);
    rig.fill(1, {5, 1, 3, 0, 4});
    rig.sheet().column(1)->setStatusWord(3, 0);
    rig.select({1});
    const Values v = compute(rig, record(FitKind::Linear, {1, 2}), false);
    QCOMPARE(v.skip, (QVector<quint8>{0, 0, 0, 1, 0}));
    // Sorted: 1 (row 1), 3 (row 2), 4 (row 4), 5 (row 0); p = 12.5, 37.5, 62.5, 87.5.
    QCOMPARE(v.values, (QVector<double>{176, 26, 76, 0, 126}));
    // Kinds without a probability form give 0.
    const Values power = compute(rig, record(FitKind::Power, {1, 2}), true);
    // Residuals are asked for, so a fit value of 0 leaves Y itself. The 0 in row 3 is the skipped
    // row.
    QCOMPARE(power.values, (QVector<double>{5, 1, 3, 0, 4}));
}

void FitValuesTest::generalFitKeepsTheRegisters()
{
    PlotFitRig rig(PlotType::Scatter, 4);
    rig.fill(0, {1, 2, 3, 4});
    rig.fill(1, {2, 2, 2, 2});
    rig.select({1});
    GeneralFit entry(QStringLiteral("line"));
    entry.equation = QStringLiteral("m1 + m2 * M0");
    // FirstGeneral + 2 below has to lead to this entry, while FirstGeneral + 5 has to find
    // nothing.
    rig.library.appendFit(entry, 2);
    // A different number in each register, 1000, 1001 and so on, so one that is left overwritten
    // or exchanged shows up in the comparison.
    for (int i = 0; i < Calculator::RegisterCount; ++i)
        m_calculator.registers[i] = 1000 + i;
    const QVector<double> before = m_calculator.registerValues();
    const Values v = compute(rig, record(FitKind::FirstGeneral + 2, {3, 0.5}), false);
    QVERIFY(!v.failed);
    // 3 + 0.5x at x = 1..4. The record's coefficients are used, not values left in the registers.
    QCOMPARE(v.values, (QVector<double>{3.5, 4, 4.5, 5}));
    QCOMPARE(v.skip, QVector<quint8>(4, 0));
    QCOMPARE(m_calculator.registerValues(), before);

    // An empty slot: failure, and still the registers as they were.
    const Values none = compute(rig, record(FitKind::FirstGeneral + 5, {3, 0.5}), false);
    QVERIFY(none.failed);
    QCOMPARE(m_calculator.registerValues(), before);
}

void FitValuesTest::uncomputedRecord()
{
    PlotFitRig rig(PlotType::Scatter, 4);
    rig.fill(0, {1, 2, 3, 4});
    rig.fill(1, {2, 2, 2, 2});
    rig.select({1});
    ColumnCurveFit fit = record(FitKind::Linear, {1, 2});
    // A record without results is no failure: the call succeeds and the values are empty, so a
    // caller can't go by the returned flag alone.
    fit.resultsStamp = 0;
    const Values v = compute(rig, fit, false);
    QVERIFY(!v.failed);
    QVERIFY(v.values.isEmpty());
}

// The columns are read a block of rows at a time: rows without both values
// on either side of a block's edge stay empty, whichever column lacks the
// value, and outputs that held a longer result before are refilled whole.
void FitValuesTest::rowsAcrossBlocksIntoUsedOutputs()
{
    const int rows = 5000;
    PlotFitRig rig(PlotType::Scatter, rows);
    for (int r = 0; r < rows; ++r) {
        rig.set(r, 0, r);
        rig.set(r, 1, 3.0 * r);
    }
    // The gaps lie on both sides of rows 2048 and 4096. At each edge one neighbour is masked and
    // the other has no value, and they fall in different columns: X at 2047 and 4095, Y at 2048
    // and 4096.
    const QVector<int> masked{2047, 4096}, empty{2048, 4095};
    for (int r : masked)
        rig.sheet().column(r == 2047 ? 0 : 1)->setMasked(r);
    for (int r : empty)
        rig.sheet().column(r == 2048 ? 1 : 0)->clearHasValue(r);
    // The last row has X but no Y, so the result must end one row earlier, at 4999 entries.
    rig.sheet().column(1)->clearHasValue(rows - 1);
    rig.select({1});
    const ColumnCurveFit fit = record(FitKind::Linear, {1, 2});
    FitDataRef ref;
    ref.dataWindowId = rig.data->windowId();
    ref.xColumn = 0;
    ref.yColumn = 1;
    // Both outputs start 100 entries too long, with contents that would show if left alone: 99 is
    // no expected value in a gap, and a skip of 0 would pass a gap off as a value.
    QVector<double> values(rows + 100, 99.0);
    QVector<quint8> skip(rows + 100, 0);
    QVERIFY(!computeFitValues(rig.settings, rig.selection, rig.library, 0, rig.data.window, fit, ref, values, skip,
                              true));
    QCOMPARE(values.size(), rows - 1);
    QCOMPARE(skip.size(), rows - 1);
    for (int r = 0; r < rows - 1; ++r) {
        const bool gap = masked.contains(r) || empty.contains(r);
        QVERIFY2(skip.at(r) == (gap ? 1 : 0), qPrintable(QString::number(r)));
        // The residual is 3r - (1 + 2r) = r - 1, for example 9 in row 10. These are small whole
        // numbers, exact in a double, so they can be compared with ==.
        QVERIFY2(values.at(r) == (gap ? 0.0 : 3.0 * r - (1 + 2.0 * r)), qPrintable(QString::number(r)));
    }
}

// Turns the fixture into test rows. A "case" line carries the order, and the "point" lines after
// it carry x, y and the exact residual, separated by semicolons.
void FitValuesTest::polynomialResidualsFarFromZero_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<QVector<double>>("residuals");
    const QStringList lines =
        QString::fromLatin1(fixtureBytes(QStringLiteral("plotfit"), QStringLiteral("exact_residuals.txt")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int order = 0;
    QVector<double> x, y, residuals;
    // Emits the points gathered so far as one test row, then empties the lists for the next case.
    // Before the first case order is still 0, so nothing is emitted.
    const auto flush = [&] {
        if (order > 0)
            QTest::newRow(qPrintable(QStringLiteral("years, order %1").arg(order))) << order << x << y << residuals;
        x.clear(), y.clear(), residuals.clear();
    };
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(';'));
        if (f.at(0) == QLatin1String("case")) {
            flush();
            order = f.at(1).toInt();
        } else if (f.at(0) == QLatin1String("point")) {
            x.append(f.at(1).toDouble());
            y.append(f.at(2).toDouble());
            residuals.append(f.at(3).toDouble());
        }
    }
    // No further "case" line follows the last block, so it has to be emitted here.
    flush();
    QVERIFY2(order == 5, "exact_residuals.txt holds both orders");
}

// Fitted by the plot's run, then valued at the rows: at x = 1990..2020 the
// raw coefficients put the order-5 residuals up to 0.5 % off, while the
// drawn curve comes from the centred form. The truth is the exact least
// squares over the stored doubles (Python fractions).
void FitValuesTest::polynomialResidualsFarFromZero()
{
    QFETCH(int, order);
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);
    QFETCH(QVector<double>, residuals);
    PlotFitRig rig(PlotType::Scatter, x.size(), 2);
    rig.fill(0, x);
    rig.fill(1, y);
    rig.select({1});
    rig.addFit(1, FitKind::Polynomial);
    // The order must be set before the run below, which computes the coefficients from it.
    rig.fit(1, FitKind::Polynomial)->order = order;
    QVERIFY(!rig.runs().computeRegressionFits(FitKind::Polynomial));
    const ColumnCurveFit fit = *rig.fit(1, FitKind::Polynomial);
    QVERIFY(fit.resultsStamp != 0);
    FitDataRef ref;
    ref.dataWindowId = rig.data->windowId();
    ref.xColumn = 0;
    ref.yColumn = 1;
    ref.firstRow = 0;
    ref.lastRow = x.size() - 1;
    QVector<double> values;
    QVector<quint8> skip;
    QVERIFY(!computeFitValues(rig.settings, rig.selection, rig.library, 0, rig.data.window, fit, ref, values, skip,
                              true));
    QCOMPARE(values.size(), x.size());
    for (int i = 0; i < x.size(); ++i) {
        QCOMPARE(skip.at(i), quint8(0));
        // Measured against the exact residual, not against y, since residuals are small
        // differences of large numbers; this needs residuals other than 0. An error of 0.5 % would
        // be 5e-3, far above the limit of 1e-9.
        const double relative = std::fabs(values.at(i) - residuals.at(i)) / std::fabs(residuals.at(i));
        QVERIFY2(relative <= 1e-9, qPrintable(QStringLiteral("row %1: %2, exact %3")
                                                  .arg(i)
                                                  .arg(values.at(i), 0, 'g', 17)
                                                  .arg(residuals.at(i), 0, 'g', 17)));
    }
    // Predicted values are y less those residuals.
    QVERIFY(!computeFitValues(rig.settings, rig.selection, rig.library, 0, rig.data.window, fit, ref, values, skip,
                              false));
    // The limit has two parts: the residual's own tolerance, and 1e-12 of y for the rounding of
    // numbers as large as y.
    for (int i = 0; i < x.size(); ++i)
        QVERIFY(std::fabs(values.at(i) - (y.at(i) - residuals.at(i))) <= 1e-9 * std::fabs(residuals.at(i)) + 1e-12 * y.at(i));
}

// The class with Q_OBJECT is declared in this source file, so moc's output has to be included
// after it.
ZP_CORE_TEST_MAIN(FitValuesTest)
#include "tst_FitValues.moc"
