#include "calc/Calculator.h"
#include "calc/FitToCalculator.h"
#include "data/ColumnCurveFit.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFitTable.h"

#include "support/CoreTestMain.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(QVector<double>)

namespace {

constexpr double Kept = -7.0;   // what every register holds before the copy

// A library whose slot 3 holds a fit of the parameters in the mask.
GeneralFitTable libraryWithMask(quint32 mask)
{
    GeneralFitTable library;
    GeneralFit entry(QStringLiteral("two of nine"));
    entry.parameterMask = mask;
    library.appendFit(entry, 3);
    return library;
}

} // namespace

class FitToCalculatorTest : public QObject
{
    Q_OBJECT
private slots:
    void registers_data();
    void registers();
};

void FitToCalculatorTest::registers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<double>>("coefficients");
    QTest::addColumn<QVector<double>>("registers");   // 0-10 afterwards
    QTest::addColumn<double>("x");

    const QVector<double> zeros(11, 0.0);
    const QVector<double> zeroRegisters{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Kept};
    // Weighted, spline, smooth and interpolate fits keep all coefficients 0.
    QTest::newRow("weighted") << int(FitKind::Weighted) << zeros << zeroRegisters << 0.0;
    QTest::newRow("spline") << int(FitKind::CubicSpline) << zeros << zeroRegisters << 0.0;
    QTest::newRow("smooth") << int(FitKind::Smooth) << zeros << zeroRegisters << 0.0;
    QTest::newRow("interpolate") << int(FitKind::Interpolate) << zeros << zeroRegisters << 0.0;
    QTest::newRow("polynomial")
        << int(FitKind::Polynomial) << QVector<double>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0.95}
        << QVector<double>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, Kept} << 0.95;
    // A short vector from a document: the missing values are 0.
    QTest::newRow("short vector") << int(FitKind::Linear) << QVector<double>{1.5, -2}
                                  << QVector<double>{1.5, -2, 0, 0, 0, 0, 0, 0, 0, 0, Kept} << 0.0;
    // A general fit of m2 and m5: registers 2 and 5 get the packed values,
    // register 0 chi-square, X the R; the others keep theirs.
    QTest::newRow("general m2 m5")
        << int(FitKind::FirstGeneral + 3) << QVector<double>{2.5, 5.5, 0, 0, 0, 0, 0, 0, 0, 0.125, 0.97}
        << QVector<double>{0.125, Kept, 2.5, Kept, Kept, 5.5, Kept, Kept, Kept, Kept, Kept} << 0.97;
    QTest::newRow("general, empty slot")
        << int(FitKind::FirstGeneral + 4) << QVector<double>{2.5, 5.5, 0, 0, 0, 0, 0, 0, 0, 0.125, 0.97}
        << QVector<double>(11, Kept) << 0.97;
}

void FitToCalculatorTest::registers()
{
    QFETCH(int, kind);
    QFETCH(QVector<double>, coefficients);
    QFETCH(QVector<double>, registers);
    QFETCH(double, x);

    Calculator calculator;
    for (double &r : calculator.registers)
        r = Kept;
    calculator.top->value = 123.0;
    const double y = calculator.y();
    ColumnCurveFit fit(kind);
    fit.coefficients = coefficients;
    QSignalSpy modified(&calculator, &Calculator::StackModified);

    copyFitToCalculator(calculator, fit, libraryWithMask((1u << 2) | (1u << 5)));

    QCOMPARE(modified.count(), 1);
    QCOMPARE(QVector<double>(calculator.registers, calculator.registers + 11), registers);
    QCOMPARE(calculator.registers[99], Kept);
    QCOMPARE(calculator.x(), x);
    QCOMPARE(calculator.y(), y);   // X is replaced, the stack not lifted
}

ZP_CORE_TEST_MAIN(FitToCalculatorTest)
#include "tst_FitToCalculator.moc"
