/*
 * Pins the label and equation texts that fit kind numbers map to, comparing each string exactly,
 * backslash codes included. The built-in kinds and two numbers outside them come from a data
 * table, general kinds are looked up in a small library built on the spot, and the polynomial
 * equation is checked against its order. Each function ending in _data runs before the test of the
 * same name and supplies its rows.
 */
#include "fit/FitKinds.h"
#include "fit/GeneralFitTable.h"

#include "support/CoreTestMain.h"

#include <QtTest>

class FitKindsTest : public QObject
{
    Q_OBJECT
private slots:
    void labelsAndTemplates_data();
    void labelsAndTemplates();
    void generalFitLabels();
    void polynomialEquationByOrder_data();
    void polynomialEquationByOrder();
};

void FitKindsTest::labelsAndTemplates_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("normEquation");

    // The two equation columns differ for kinds 0 and 2, where X becomes norm(X). Every other row
    // expects the same text in both.
    QTest::newRow("0") << 0 << "Linear Fit:" << "Y = M0 + M1*X" << "Y = M0 + M1*norm(X)";
    QTest::newRow("1") << 1 << "Polynomial Fit:" << "Y = M0 + M1*x + ... M8*x\\u8\\n + M9*x\\u9"
                       << "Y = M0 + M1*x + ... M8*x\\u8\\n + M9*x\\u9";
    QTest::newRow("2") << 2 << "Exponential Fit:" << "Y = M0*e\\uM1*X" << "Y = M0*e\\uM1*norm(X)";
    QTest::newRow("3") << 3 << "Logarithmic Fit:" << "Y = M0 + M1*log(X)" << "Y = M0 + M1*log(X)";
    QTest::newRow("4") << 4 << "Power Fit:" << "Y = M0*X\\uM1" << "Y = M0*X\\uM1";
    QTest::newRow("5") << 5 << "Weighted Fit:" << "" << "";
    QTest::newRow("6") << 6 << "Cubic Spline Fit:" << "" << "";
    QTest::newRow("7 has no name") << 7 << "" << "" << "";
    QTest::newRow("8") << 8 << "Smooth Fit:" << "" << "";
    QTest::newRow("9") << 9 << "Interpolate Fit:" << "" << "";
    QTest::newRow("-1") << -1 << "" << "" << "";
    QTest::newRow("40") << 40 << "" << "" << "";
}

void FitKindsTest::labelsAndTemplates()
{
    QFETCH(int, kind);
    QFETCH(QString, label);
    QFETCH(QString, equation);
    QFETCH(QString, normEquation);
    // The library is an empty temporary, so no label here may depend on a stored general fit.
    QCOMPARE(fitKindLabel(kind, GeneralFitTable()), label);
    QCOMPARE(fitEquationTemplate(kind, false), equation);
    QCOMPARE(fitEquationTemplate(kind, true), normEquation);
}

void FitKindsTest::generalFitLabels()
{
    GeneralFitTable library;
    library.appendFit(GeneralFit(QStringLiteral("growth")), 0);
    library.appendFit(GeneralFit(), 7);
    // A general kind is FirstGeneral plus the slot, not the entry's position: the second entry
    // sits in slot 7 and is found at FirstGeneral + 7.
    QCOMPARE(fitKindLabel(FitKind::FirstGeneral, library), QStringLiteral("growth"));
    QCOMPARE(fitKindLabel(FitKind::FirstGeneral + 7, library), QStringLiteral("General: "));
    QCOMPARE(fitKindLabel(FitKind::FirstGeneral + 1, library), QString());   // empty slot
    QCOMPARE(fitKindLabel(FitKind::LastGeneral, library), QString());
}

void FitKindsTest::polynomialEquationByOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("equation");
    QTest::newRow("1") << 1 << "Y = M0 + M1*x";
    QTest::newRow("2") << 2 << "Y = M0 + M1*x + M2*x\\u2";
    QTest::newRow("3") << 3 << "Y = M0 + M1*x + M2*x\\u2\\n + M3*x\\u3";
    QTest::newRow("4, every term") << 4 << "Y = M0 + M1*x + M2*x\\u2\\n + M3*x\\u3\\n + M4*x\\u4";
    // From here the middle terms give way to dots and the last two stay: order 5 shows M4 and M5,
    // order 9 shows M8 and M9.
    QTest::newRow("5, cut short") << 5 << "Y = M0 + M1*x + ... M4*x\\u4\\n + M5*x\\u5";
    QTest::newRow("9 is the template") << 9 << "Y = M0 + M1*x + ... M8*x\\u8\\n + M9*x\\u9";
    // A record read from a file may hold any order.
    QTest::newRow("0 as 1") << 0 << "Y = M0 + M1*x";
    // The order is limited to 1 to 9 before the text is built, so 40 must read exactly like 9.
    QTest::newRow("40 as 9") << 40 << "Y = M0 + M1*x + ... M8*x\\u8\\n + M9*x\\u9";
}

void FitKindsTest::polynomialEquationByOrder()
{
    QFETCH(int, order);
    QFETCH(QString, equation);
    QCOMPARE(polynomialEquationTemplate(order), equation);
}

ZP_CORE_TEST_MAIN(FitKindsTest)
#include "tst_FitKinds.moc"
