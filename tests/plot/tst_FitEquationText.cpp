#include "data/ColumnCurveFit.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFitTable.h"
#include "plot/FitEquationText.h"
#include "plot/LabelFormat.h"

#include "support/CoreTestMain.h"

#include <QtTest>

Q_DECLARE_METATYPE(FitTextFlags)
Q_DECLARE_METATYPE(QVector<double>)

namespace {

constexpr int GeneralSlot = 2;
const QString Equation40 = QStringLiteral("m1*exp(-m2*M0) + m3*exp(-m4*M0) + m5*M0^2; m1=1; m2=0.5");

ColumnCurveFit fitOf(int kind, const QVector<double> &coefficients, int order = 2)
{
    ColumnCurveFit fit(kind);
    for (int i = 0; i < coefficients.size(); ++i)
        fit.coefficients[i] = coefficients[i];
    fit.order = order;
    return fit;
}

// Slot 2 holds a fit of m2 and m5 out of m1..m9.
GeneralFitTable library(const QStringList &labels, const QString &equation)
{
    GeneralFitTable table;
    GeneralFit entry(QStringLiteral("decay"));
    entry.equation = equation;
    entry.parameterMask = (1u << 2) | (1u << 5);
    entry.parameterLabels = labels.toVector();
    table.appendFit(entry, GeneralSlot);
    return table;
}

} // namespace

class FitEquationTextTest : public QObject
{
    Q_OBJECT
private slots:
    void equationLabel_data();
    void equationLabel();
    void resultsText_data();
    void resultsText();
    void fitReadFromADocumentIsPreparedFirst();
};

void FitEquationTextTest::equationLabel_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<double>>("m0m1r");
    QTest::addColumn<FitTextFlags>("flags");
    QTest::addColumn<bool>("affixes");
    QTest::addColumn<QString>("label");

    const QVector<double> worked{1.5, 2, 0.99};
    const FitTextFlags none;
    QTest::newRow("worked linear") << 0 << worked << none << false << "y = 1.5 + 2x   R= 0.99";
    QTest::newRow("worked logarithmic") << 3 << worked << none << false << "y = 1.5 +2log(x)   R= 0.99";
    QTest::newRow("falling line") << 0 << QVector<double>{1.5, -2, 0.99} << none << false << "y = 1.5 - 2x   R= 0.99";
    QTest::newRow("falling log") << 3 << QVector<double>{1.5, -2, 0.99} << none << false << "y = 1.5 -2log(x)   R= 0.99";
    QTest::newRow("through zero") << 0 << QVector<double>{0, 2.25, 0} << FitTextFlags(FitTextFlag::ThroughZero) << false
                                  << "y = 2.25x";
    QTest::newRow("R squared") << 0 << QVector<double>{1.5, 2, 0.98} << FitTextFlags(FitTextFlag::ShowRSquared)
                               << false << "y = 1.5 + 2x   R\\u2\\n= 0.98";
    QTest::newRow("|R|") << 0 << QVector<double>{1.5, 2, -0.5} << none << false << "y = 1.5 + 2x   R= 0.5";
    QTest::newRow("normal quantile line") << 0 << worked << FitTextFlags(FitTextFlag::NormalQuantileX) << false
                                          << "y = 1.5 + 2norm(x)   R= 0.99";
    QTest::newRow("exponential") << 2 << worked << none << false << "y = 1.5 * e^(2x)   R= 0.99";
    QTest::newRow("exponential falling") << 2 << QVector<double>{1.5, -0.25, 0.99} << none << false
                                         << "y = 1.5 * e^(-0.25x)   R= 0.99";
    QTest::newRow("normal quantile exponential") << 2 << worked << FitTextFlags(FitTextFlag::NormalQuantileX)
                                                 << false << "y = 1.5 * e^(2norm(x))   R= 0.99";
    QTest::newRow("power") << 4 << QVector<double>{3, 1.7, 0.999} << none << false << "y = 3 * x^(1.7)   R= 0.999";
    // Prefix and suffix go with M0 and M1, never with R.
    QTest::newRow("affixes") << 0 << worked << none << true << "y = $1.5 m + $2 mx   R= 0.99";
    QTest::newRow("polynomial has none") << 1 << worked << none << false << "";
}

void FitEquationTextTest::equationLabel()
{
    QFETCH(int, kind);
    QFETCH(QVector<double>, m0m1r);
    QFETCH(FitTextFlags, flags);
    QFETCH(bool, affixes);
    QFETCH(QString, label);
    LabelFormat format;
    if (affixes) {
        format.prefix = QStringLiteral("$");
        format.suffix = QStringLiteral(" m");
        format.setShowPrefix(true);
        format.setShowSuffix(true);
    }
    const ColumnCurveFit fit = fitOf(kind, {m0m1r[0], m0m1r[1], 0, 0, 0, 0, 0, 0, 0, 0, m0m1r[2]});
    QCOMPARE(regressionEquationLabel(fit, format, flags), label);
}

void FitEquationTextTest::resultsText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    QTest::addColumn<QVector<double>>("coefficients");
    QTest::addColumn<QVector<double>>("errors");   // empty: none
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("equation");
    QTest::addColumn<FitTextFlags>("flags");
    QTest::addColumn<QString>("text");

    const QStringList nine{"a", "beta", "c", "d", "epsilon", "f", "g", "h", "i"};
    const QVector<double> general{2.5, 5.5, 0, 0, 0, 0, 0, 0, 0, 0.125, 0.97};
    const int g = FitKind::FirstGeneral + GeneralSlot;
    const FitTextFlags none;
    QTest::newRow("linear") << 0 << 2 << QVector<double>{1.5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0.99} << QVector<double>()
                            << QStringList() << QString() << none
                            << "Y = M0 + M1*X\nM0\t1.5\nM1\t2\nR\t0.99\n";
    QTest::newRow("polynomial order 3, R squared")
        << 1 << 3 << QVector<double>{1, -2, 3.25, 4e-7, 0, 0, 0, 0, 0, 0, 0.98} << QVector<double>() << QStringList()
        << QString() << FitTextFlags(FitTextFlag::ShowRSquared)
        << "Y = M0 + M1*X\nM0\t1\nM1\t-2\nM2\t3.25\nM3\t4 10\\u-7\\n\nR\\u2\\n\t0.98\n";
    QTest::newRow("polynomial order from a document") << 1 << 12 << QVector<double>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}
                                                      << QVector<double>() << QStringList() << QString() << none
                                                      << "Y = M0 + M1*X\nM0\t1\nM1\t1\nM2\t1\nM3\t1\nM4\t1\nM5\t1\nM6\t1\n"
                                                         "M7\t1\nM8\t1\nM9\t1\nR\t0\n";
    QTest::newRow("general m2 m5") << g << 2 << general << QVector<double>() << nine << Equation40 << none
                                   << "y = m1*exp(-m2*M0) + m3*exp(-m4*M0) + m5*M0^2\nbeta\t2.5\nepsilon\t5.5\n"
                                      "Chisq\t0.125\nR\t0.97\n";
    QTest::newRow("general with errors, shortened")
        << g << 2 << general << QVector<double>{0.1, 0.02} << nine << Equation40
        << FitTextFlags(FitTextFlag::ShortEquation)
        << "y = m1*exp(-m2*M0) + m3*exp(-m4*M0) + m5...\n\tValue\tError\nbeta\t2.5\t0.1\nepsilon\t5.5\t0.02\n"
           "Chisq\t0.125\tNA\nR\t0.97\n";
    // A label list too short for m5: its number less one after "M".
    QTest::newRow("general, short label list") << g << 2 << general << QVector<double>() << QStringList{"a", "b"}
                                               << QStringLiteral("m2*M0 + m5") << FitTextFlags(FitTextFlag::ShortEquation)
                                               << "y = m2*M0 + m5\nb\t2.5\nM4\t5.5\nChisq\t0.125\nR\t0.97\n";
    QTest::newRow("general, empty slot") << g + 1 << 2 << general << QVector<double>() << nine << Equation40 << none
                                         << "R\t0.97\n";
    QTest::newRow("short vectors") << g << 2 << QVector<double>{2.5} << QVector<double>{0.1} << nine << QStringLiteral("m2+m5")
                                   << none << "y = m2+m5\n\tValue\tError\nbeta\t2.5\t0.1\nepsilon\t0\t0\nChisq\t0\tNA\nR\t0\n";
}

void FitEquationTextTest::resultsText()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    QFETCH(QVector<double>, coefficients);
    QFETCH(QVector<double>, errors);
    QFETCH(QStringList, labels);
    QFETCH(QString, equation);
    QFETCH(FitTextFlags, flags);
    QFETCH(QString, text);
    ColumnCurveFit fit(kind);
    fit.order = order;
    fit.coefficients = coefficients;
    if (!errors.isEmpty()) {
        fit.auxValues = errors;
        fit.reserved = 1;
    }
    QCOMPARE(fitEquationText(fit, library(labels, equation), LabelFormat(), QStringLiteral("Y = M0 + M1*X"), flags),
             text);
}

void FitEquationTextTest::fitReadFromADocumentIsPreparedFirst()
{
    // A library read from a document has mask 0 until its fits are
    // compiled; the text asks the installed compile (a stand-in here:
    // the formula compiler lies above this library).
    GeneralFitTable table = library({}, QStringLiteral("m2*M0 + m5"));
    table.entry(0).parameterMask = 0;
    table.entry(0).parameterLabels.clear();
    ColumnCurveFit fit(FitKind::FirstGeneral + GeneralSlot);
    fit.coefficients = {2.5, 5.5, 0, 0, 0, 0, 0, 0, 0, 0.125, 0.97};
    const QString withoutParameters = QStringLiteral("y = m2*M0 + m5\nChisq\t0.125\nR\t0.97\n");
    QCOMPARE(fitEquationText(fit, table, LabelFormat(), QString(), {}), withoutParameters);
    setGeneralFitPreparer([](GeneralFit &entry) {
        entry.parameterMask = (1u << 2) | (1u << 5);
        entry.parameterCount = 2;
        entry.resetParameterLabels();
    });
    QCOMPARE(fitEquationText(fit, table, LabelFormat(), QString(), {}),
             QStringLiteral("y = m2*M0 + m5\nm2\t2.5\nm5\t5.5\nChisq\t0.125\nR\t0.97\n"));
    // The library itself is left as it was read.
    QCOMPARE(table.entryAt(0).parameterMask, 0u);
    setGeneralFitPreparer(nullptr);
}

ZP_CORE_TEST_MAIN(FitEquationTextTest)
#include "tst_FitEquationText.moc"
