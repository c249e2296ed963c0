#include "core/AppServices.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaRun.h"
#include "calc/FormulaServices.h"
#include "calc/ProgramServices.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QtTest>

#include <cmath>

namespace {

// Errors reported with the place they were found.
const FormulaRunFlags Reported = FormulaRunFlag::ReportErrors | FormulaRunFlag::ShowErrorPosition;

struct RecordedView
{
    QString title;
    QStringList labels;
    QVector<double> values;
};

class RecordingProgramServices : public ProgramServices
{
public:
    void view(QWidget *, const QString &title, const QStringList &labels, const QVector<double> &values) override
    {
        views.append({title, labels, values});
    }
    QVector<RecordedView> views;
};

} // namespace

// Formulas compiled and run by the evaluator, against values that an
// evaluator of the fixture script computes from the text with the
// language's precedence rules.
class tst_FormulaEvaluation : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        RecordingPromptService::installed()->clear();
        setFormulaServices(&m_calculator, &m_list);
    }
    void cleanup() { setFormulaServices(nullptr, nullptr); }

    void generatedFormulasAgreeWithTheReference()
    {
        QFile file(fixturePath(QStringLiteral("calc"), QStringLiteral("formula_cases.tsv")));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        DataWindowFixture w(2, 1);
        int cases = 0;
        QStringList disagreements;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            const int tab = line.indexOf(QLatin1Char('\t'));
            if (tab < 0)
                continue;
            const QString formula = line.left(tab);
            // The value is written as a hexadecimal float: exact.
            const double reference = std::strtod(line.mid(tab + 1).toLatin1().constData(), nullptr);
            m_calculator.registers[1] = -12345;
            if (runFormulaStatement(w.window, QStringLiteral("m1 = ") + formula, Reported)) {
                disagreements << formula + QStringLiteral(": failed");
            } else {
                const double got = m_calculator.registers[1];
                const double tolerance = 1e-12 * std::max(1.0, std::fabs(reference));
                if (!(std::fabs(got - reference) <= tolerance))
                    disagreements << QStringLiteral("%1: %2, expected %3").arg(formula).arg(got, 0, 'g', 17).arg(
                                         reference, 0, 'g', 17);
            }
            ++cases;
        }
        QVERIFY(cases > 1000);
        QVERIFY2(disagreements.isEmpty(), qPrintable(disagreements.mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
    }

    void valueStatementShowsResultAndGivesRegisterBack()
    {
        RecordingProgramServices services;
        setProgramServices(&services);
        DataWindowFixture w(2, 3);
        m_calculator.registers[0] = 77;
        QVERIFY(!runFormulaStatement(w.window, QStringLiteral("2 + 3"), Reported));
        setProgramServices(nullptr);
        // Shown once, for the first row only.
        QCOMPARE(services.views.size(), 1);
        QCOMPARE(services.views.first().title, QStringLiteral("Formula:"));
        QCOMPARE(services.views.first().labels, QStringList{QStringLiteral("Result = ")});
        QCOMPARE(services.views.first().values, QVector<double>{5});
        QCOMPARE(m_calculator.registers[0], 77.0);
        QCOMPARE(m_calculator.x(), 5.0);

        // A statement that stores shows nothing.
        services.views.clear();
        setProgramServices(&services);
        QVERIFY(!runFormulaStatement(w.window, QStringLiteral("c1 = 2"), Reported));
        setProgramServices(nullptr);
        QVERIFY(services.views.isEmpty());
        QCOMPARE(w->worksheet()->column(1)->value(2), 2.0);
    }

    void columnsAndStatistics()
    {
        DataWindowFixture w(3, 4);
        w.unrecorded([](DataWindow *win) {
            for (int c = 0; c < 3; ++c)
                QVERIFY(!win->worksheet()->changeColumnTypeRaw(c, AbstractDataColumn::DoubleType, false));
            const double values[] = {1, 2, 4, 9};
            for (int r = 0; r < 4; ++r)
                win->worksheet()->setCellValue(r, 0, values[r]);
        });
        // c2 = c0 * 2 + mean(c0): the mean (4) is computed once, at compile time.
        QVERIFY(!runFormulaStatement(w.window, QStringLiteral("c1 = c0 * 2 + mean(c0)"), Reported));
        const double expected[] = {6, 8, 12, 22};
        for (int r = 0; r < 4; ++r)
            QCOMPARE(w->worksheet()->column(1)->value(r), expected[r]);
        // One run undoes as one step.
        QCOMPARE(w.stack()->count(), 1);
        w.stack()->undo();
        QVERIFY(!w->worksheet()->column(1)->hasValue(0));
    }

private:
    Calculator m_calculator;
    CalcEqnList m_list;
};

ZP_CORE_TEST_MAIN(tst_FormulaEvaluation)
#include "tst_FormulaEvaluation.moc"
