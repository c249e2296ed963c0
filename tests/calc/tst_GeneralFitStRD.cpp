#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaServices.h"
#include "calc/GeneralFitRun.h"
#include "data/ColumnCurveFit.h"
#include "fit/GeneralFit.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/EvaluationPaths.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QtTest>

#include <cmath>

// The NIST Statistical Reference Datasets for nonlinear regression, fitted
// through the whole general-fit path: the equation and its partial texts
// in the formula language, compiled, run on the calculator in radian mode,
// solved by Levenberg-Marquardt. Each fit is judged by the log relative
// error (LRE, about the number of digits that agree) of its parameters,
// their standard errors and the residual sum of squares against the
// certified values.

namespace {

struct StRDSet
{
    QString name;
    QVector<double> start[2];
    QVector<double> certified, errors;
    double rss = 0.0;
    QVector<FitPoint> points;
    QString model;
    QStringList partials;
};

QVector<double> numbersAfter(const QString &line, const QString &prefix)
{
    QVector<double> v;
    for (const QString &piece : line.mid(prefix.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        v.append(piece.toDouble());
    return v;
}

QString dataFolder()
{
    return sourcePath(QStringLiteral("tests/calc/fixtures/data/strd_nls/"));
}

QHash<QString, StRDSet> loadSets()
{
    QHash<QString, StRDSet> sets;
    QFile models(dataFolder() + QStringLiteral("models.txt"));
    if (!models.open(QIODevice::ReadOnly))
        return sets;
    for (const QByteArray &raw : models.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        StRDSet set;
        set.name = fields.at(0);
        set.model = fields.at(1);
        set.partials = fields.mid(2);
        QFile file(dataFolder() + set.name + QStringLiteral(".dat"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &dataRaw : file.readAll().split('\n')) {
            const QString d = QString::fromUtf8(dataRaw).trimmed();
            const auto take = [&](const char *prefix, QVector<double> &into) {
                const QString p = QString::fromLatin1(prefix);
                if (d.startsWith(p))
                    into = numbersAfter(d, p);
            };
            take("# Start 1:", set.start[0]);
            take("# Start 2:", set.start[1]);
            take("# Certified:", set.certified);
            take("# Certified errors:", set.errors);
            QVector<double> rss;
            take("# Certified residual sum of squares:", rss);
            if (!rss.isEmpty())
                set.rss = rss.first();
            if (d.isEmpty() || d.startsWith(QLatin1Char('#')))
                continue;
            const QStringList yx = d.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            set.points.append(FitPoint(yx.at(1).toDouble(), yx.at(0).toDouble(), 1.0));
        }
        sets.insert(set.name, set);
    }
    return sets;
}

const QHash<QString, StRDSet> &sets()
{
    static const QHash<QString, StRDSet> loaded = loadSets();
    return loaded;
}

double lre(double estimate, double certified)
{
    if (estimate == certified)
        return 15.0;
    const double relative = std::fabs(estimate - certified) / std::fabs(certified);
    return std::isfinite(relative) ? -std::log10(relative) : 0.0;
}

// Digits the fit must reach: parameters, standard errors, residual sum of
// squares (-1: not judged).
struct Required
{
    double parameters;
    double errors;
    double rss;
};

// With the partial texts and allowable error 0.
const QHash<QString, Required> &analyticDigits()
{
    static const QHash<QString, Required> digits{
        {QStringLiteral("Misra1a"), {8, 8, 9}},   {QStringLiteral("Misra1b"), {10, 9, 10}},
        // Misra1d: a change of chi-square below its rounding is a stall, and
        // with 12 degrees of freedom and errors of 0.8 % of the parameters
        // that resolves them to about 9.5 digits; the last accepted step
        // may land closer (12.6 digits from the second start, 9.7 from the
        // first).
        {QStringLiteral("Misra1c"), {9, 9, 10}},  {QStringLiteral("Misra1d"), {9, 9, 10}},
        {QStringLiteral("Chwirut1"), {8, 8, 10}}, {QStringLiteral("Chwirut2"), {7, 8, 10}},
        // Residuals near 1e-13: the limit of a double.
        {QStringLiteral("Lanczos1"), {9, 2, 1}},  {QStringLiteral("Lanczos2"), {6, 6, 8}},
        {QStringLiteral("Lanczos3"), {6, 6, 9}},  {QStringLiteral("DanWood"), {10, 10, 10}},
        {QStringLiteral("Kirby2"), {8, 9, 10}},   {QStringLiteral("Hahn1"), {5, 6, 9}},
        {QStringLiteral("MGH17"), {7, 7, 10}},    {QStringLiteral("Roszman1"), {9, 10, 11}},
        {QStringLiteral("ENSO"), {5, 6, 10}},     {QStringLiteral("MGH09"), {6, 6, 10}},
        {QStringLiteral("Thurber"), {6, 5, 10}},  {QStringLiteral("BoxBOD"), {7, 7, 9}},
        {QStringLiteral("Rat42"), {10, 9, 10}},   {QStringLiteral("MGH10"), {9, 8, 10}},
        {QStringLiteral("Eckerle4"), {8, 8, 9}},  {QStringLiteral("Rat43"), {7, 7, 10}},
        {QStringLiteral("Bennett5"), {10, 5, 10}},
    };
    return digits;
}

// With numerical partials (forward differences of 5e-4 of a parameter)
// and allowable error 0: the bent Jacobian holds fewer digits.
const QHash<QString, Required> &numericalDigits()
{
    static const QHash<QString, Required> digits{
        {QStringLiteral("Misra1a"), {5, 2, -1}},  {QStringLiteral("Misra1b"), {5, 2, -1}},
        {QStringLiteral("Misra1c"), {5, 2, -1}},  {QStringLiteral("Misra1d"), {5, 2, -1}},
        {QStringLiteral("Chwirut1"), {3, 2, -1}}, {QStringLiteral("Chwirut2"), {3, 2, -1}},
        {QStringLiteral("Lanczos1"), {9, 1, -1}}, {QStringLiteral("Lanczos2"), {4, 1, -1}},
        {QStringLiteral("Lanczos3"), {3, 1, -1}}, {QStringLiteral("DanWood"), {4, 2, -1}},
        {QStringLiteral("Kirby2"), {4, 2, -1}},   {QStringLiteral("Hahn1"), {3, 1, -1}},
        {QStringLiteral("MGH17"), {3, 2, -1}},    {QStringLiteral("Roszman1"), {3, 2, -1}},
        {QStringLiteral("ENSO"), {0, 1, -1}},     {QStringLiteral("MGH09"), {2, 2, -1}},
        {QStringLiteral("Thurber"), {2, 1, -1}},  {QStringLiteral("BoxBOD"), {3, 2, -1}},
        {QStringLiteral("Rat42"), {3, 1, -1}},    {QStringLiteral("MGH10"), {3, 0, -1}},
        {QStringLiteral("Eckerle4"), {4, 2, -1}}, {QStringLiteral("Rat43"), {1, 0, -1}},
        {QStringLiteral("Bennett5"), {4, 1, -1}},
    };
    return digits;
}

enum class Expect { Digits, Cap, Undefined };

QString equationText(const StRDSet &set, int start)
{
    QString text = set.model;
    const QVector<double> &values = set.start[start];
    for (int k = 0; k < values.size(); ++k)
        text += QStringLiteral("; m%1 = %2").arg(k + 1).arg(values.at(k), 0, 'g', 17);
    return text;
}

} // namespace

class GeneralFitStRDTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_calculator.setDegreeMode(false);
        setFormulaServices(&m_calculator, &m_list);
        RecordingPromptService::installed()->clear();
    }
    void cleanup() { setFormulaServices(nullptr, nullptr); }
    void allSetsRead();
    void certifiedDigits_data();
    void certifiedDigits();
    void blocksAndRowsAgree_data();
    void blocksAndRowsAgree();
    void chiSquareOverflowingOnlyInTheSum_data();
    void chiSquareOverflowingOnlyInTheSum();

private:
    Calculator m_calculator;
    CalcEqnList m_list;
};

void GeneralFitStRDTest::allSetsRead()
{
    QCOMPARE(sets().size(), analyticDigits().size());
    for (const StRDSet &set : sets()) {
        const int n = set.certified.size();
        QVERIFY2(n >= 2 && set.errors.size() == n && set.start[0].size() == n && set.start[1].size() == n
                     && set.partials.size() == n && set.rss > 0.0 && set.points.size() > n,
                 qPrintable(set.name));
    }
}

void GeneralFitStRDTest::certifiedDigits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("analytic");
    QTest::addColumn<int>("expect");
    QStringList names = analyticDigits().keys();
    names.sort();
    for (const QString &name : qAsConst(names)) {
        for (int start = 0; start < 2; ++start) {
            for (bool analytic : {true, false}) {
                // Numerical partials from the second start, and MGH10's cap
                // from the first (some first starts take thousands of
                // iterations without partials, too long for every build).
                if (!analytic && start == 0 && name != QLatin1String("MGH10"))
                    continue;
                Expect expect = Expect::Digits;
                // From the first start these two step to parameters where
                // the exponential overflows at some point: that ends them (it
                // used to be rejected until the matrix turned singular).
                if (start == 0 && (name == QLatin1String("MGH17") || name == QLatin1String("BoxBOD")))
                    expect = Expect::Undefined;
                // Numerical partials never converge on MGH10 from its first start.
                if (start == 0 && !analytic && name == QLatin1String("MGH10"))
                    expect = Expect::Cap;
                QTest::newRow(qPrintable(QStringLiteral("%1, start %2, %3")
                                             .arg(name)
                                             .arg(start + 1)
                                             .arg(analytic ? QStringLiteral("partials") : QStringLiteral("numerical"))))
                    << name << start << analytic << int(expect);
            }
        }
    }
}

void GeneralFitStRDTest::certifiedDigits()
{
    QFETCH(QString, name);
    QFETCH(int, start);
    QFETCH(bool, analytic);
    QFETCH(int, expect);
    const StRDSet set = sets().value(name);
    QVERIFY(!set.points.isEmpty());
    DataWindowFixture w(2, 5);
    GeneralFit fit(name);
    fit.equation = equationText(set, start);
    fit.allowableError = 0.0;
    fit.usePartials = analytic;
    for (int k = 0; k < set.partials.size(); ++k)
        fit.setPartial(k, set.partials.at(k));
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    GeneralFitRequest request;
    // The cap's case would take 100,000 iterations.
    if (expect == int(Expect::Cap))
        request.maxIterations = 2000;
    LevenbergMarquardtStatus status = LevenbergMarquardtStatus::TooFewPoints;
    const bool failed = runGeneralFit(w.window, record, fit, set.points, request, &status);
    const int iterations = int(m_calculator.registers[25]);

    if (expect == int(Expect::Undefined)) {
        QVERIFY(failed);
        QCOMPARE(int(status), int(LevenbergMarquardtStatus::ModelUndefined));
        QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{-1});
        QVERIFY(RecordingPromptService::installed()->last().text.contains(QStringLiteral("came to try")));
        QCOMPARE(record.resultsStamp, 0);
        return;
    }
    if (expect == int(Expect::Cap)) {
        QVERIFY(failed);
        QCOMPARE(int(status), int(LevenbergMarquardtStatus::IterationLimit));
        QCOMPARE(iterations, 2000);
        return;
    }
    QVERIFY2(!failed, qPrintable(QStringLiteral("status %1 after %2 iterations").arg(int(status)).arg(iterations)));
    const Required required = (analytic ? analyticDigits() : numericalDigits()).value(name);
    const int n = set.certified.size();
    double worstParameter = 99, worstError = 99;
    for (int k = 0; k < n; ++k) {
        worstParameter = std::min(worstParameter, lre(record.coefficients.at(k), set.certified.at(k)));
        worstError = std::min(worstError, lre(record.auxValues.at(k), set.errors.at(k)));
    }
    const double rssDigits = lre(record.coefficients.at(9), set.rss);
    const QString report = QStringLiteral("LRE %1 / %2 / %3 after %4 iterations")
                               .arg(worstParameter, 0, 'f', 1)
                               .arg(worstError, 0, 'f', 1)
                               .arg(rssDigits, 0, 'f', 1)
                               .arg(iterations);
    qInfo("%s", qPrintable(report));
    QVERIFY2(worstParameter >= required.parameters, qPrintable(report));
    QVERIFY2(worstError >= required.errors, qPrintable(report));
    if (required.rss >= 0)
        QVERIFY2(rssDigits >= required.rss, qPrintable(report));
}

void GeneralFitStRDTest::blocksAndRowsAgree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("analytic");
    QStringList names = analyticDigits().keys();
    names.sort();
    for (const QString &name : qAsConst(names)) {
        for (bool analytic : {true, false})
            QTest::newRow(qPrintable(name + (analytic ? QStringLiteral(", partials") : QStringLiteral(", numerical"))))
                << name << analytic;
    }
}

// Every set from its second start, its model and partials evaluated by the
// row evaluator and by the block evaluator: the same iterations, record
// and calculator to the bit.
void GeneralFitStRDTest::blocksAndRowsAgree()
{
    QFETCH(QString, name);
    QFETCH(bool, analytic);
    const StRDSet set = sets().value(name);
    QVERIFY(!set.points.isEmpty());
    QByteArray outcome[2];
    int index = 0;
    for (const auto path : {ProgramEvaluator::EvaluationPath::Rows, ProgramEvaluator::EvaluationPath::Blocks}) {
        const EvaluationPathScope scope(path);
        m_calculator.clearRegisters();
        m_calculator.clearStack();
        DataWindowFixture w(2, 5);
        GeneralFit fit(name);
        fit.equation = equationText(set, 1);
        fit.allowableError = 0.0;
        fit.usePartials = analytic;
        for (int k = 0; k < set.partials.size(); ++k)
            fit.setPartial(k, set.partials.at(k));
        ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
        LevenbergMarquardtStatus status = LevenbergMarquardtStatus::TooFewPoints;
        const bool failed = runGeneralFit(w.window, record, fit, set.points, GeneralFitRequest(), &status);
        QBuffer buffer(&outcome[index++]);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        record.write(out);
        out << failed << int(status) << calculatorState(m_calculator);
    }
    QVERIFY(outcome[0] == outcome[1]);
}

void GeneralFitStRDTest::chiSquareOverflowingOnlyInTheSum_data()
{
    QTest::addColumn<bool>("analytic");
    QTest::newRow("partials") << true;
    QTest::newRow("numerical") << false;
}

// Misra1a from b1 = 2e154, b2 = 5e-4: every model value (below 7e153) and
// every squared residual (below 4e307) is finite, their sum over the 14
// points is not. Before, chi-square stood at 1.79e308 and a rejected step
// after another could end the fit as converged there.
void GeneralFitStRDTest::chiSquareOverflowingOnlyInTheSum()
{
    QFETCH(bool, analytic);
    const StRDSet set = sets().value(QStringLiteral("Misra1a"));
    QCOMPARE(set.points.size(), 14);
    DataWindowFixture w(2, 5);
    GeneralFit fit(set.name);
    fit.equation = set.model + QStringLiteral("; m1 = 2e154; m2 = 5e-4");
    fit.usePartials = analytic;
    for (int k = 0; k < set.partials.size(); ++k)
        fit.setPartial(k, set.partials.at(k));
    for (int i = 0; i < Calculator::RegisterCount; ++i)
        m_calculator.registers[i] = 7.0 + i;
    const QVector<double> before = m_calculator.registerValues();
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    LevenbergMarquardtStatus status = LevenbergMarquardtStatus::Converged;
    QVERIFY(runGeneralFit(w.window, record, fit, set.points, GeneralFitRequest(), &status));
    QCOMPARE(int(status), int(LevenbergMarquardtStatus::ChiSquareOverflow));
    RecordingPromptService *prompts = RecordingPromptService::installed();
    QCOMPARE(prompts->numbers(), QVector<int>{-1});
    QVERIFY2(prompts->last().text.contains(QStringLiteral("cannot be computed")), qPrintable(prompts->last().text));
    QCOMPARE(record.resultsStamp, 0);
    QVERIFY(record.resultX.isEmpty());
    QCOMPARE(record.reserved & 1, 0);
    QCOMPARE(m_calculator.registerValues(), before);
}

ZP_CORE_TEST_MAIN(GeneralFitStRDTest)
#include "tst_GeneralFitStRD.moc"
