#include "core/AppServices.h"
#include "calc/BlockProgram.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/DecodedProgram.h"
#include "calc/FormulaCompiler.h"
#include "calc/FormulaRun.h"
#include "calc/FormulaServices.h"
#include "calc/ProgramServices.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/EvaluationPaths.h"
#include "support/FormulaCorpus.h"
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


// Columns of every type a formula reads or writes, with missing and masked
// cells, zeros and negative values; two blocks of rows and some.
void fillCorpusTable(DataWindow *w)
{
    const int types[] = {AbstractDataColumn::DoubleType, AbstractDataColumn::FloatType, AbstractDataColumn::DoubleType,
                         AbstractDataColumn::LongType, AbstractDataColumn::TimeType};
    Worksheet &sheet = *w->worksheet();
    for (int c = 0; c < sheet.columnCount(); ++c)
        QVERIFY(!sheet.changeColumnTypeRaw(c, types[c], false));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        if (r % 7 != 3)
            sheet.setCellValue(r, 0, (r % 13) * 0.75 - 3);
        if (r % 11 == 5)
            sheet.column(0)->setMasked(r);
        if (r % 5 != 2)
            sheet.setCellValue(r, 1, (r % 17) * 0.5);
        if (r % 9 == 4)
            sheet.column(1)->setMasked(r);
        if (r % 4 == 0)
            sheet.setCellValue(r, 2, r);
    }
}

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

    // The 1,500 formulas of the corpus over a table of two blocks of rows
    // and some, run by the row evaluator and by the block evaluator into
    // two copies of the table, each with a calculator of its own: the
    // cells, the undo step, the messages and beeps and the calculators are
    // the same to the bit after every formula, and the undo step takes the
    // table back.
    void corpusRunsTheSameInBlocksAndRows()
    {
        const QStringList formulas = formulaCorpus(fixturePath(QStringLiteral("calc"), QStringLiteral("formula_cases.tsv")));
        QVERIFY(formulas.size() >= 1500);
        constexpr int Rows = 2 * BlockProgram::BlockRows + 77;
        DataWindowFixture byRows(5, Rows), byBlocks(5, Rows);
        byRows.unrecorded(fillCorpusTable);
        byBlocks.unrecorded(fillCorpusTable);
        const QByteArray pristine = byRows.bytes();
        QVERIFY(byBlocks.bytes() == pristine);
        Calculator rowsCalculator, blocksCalculator;
        rowsCalculator.setDegreeMode(false);
        blocksCalculator.setDegreeMode(false);
        int beeps = 0;
        setAppBeepHook([&beeps] { ++beeps; });
        int compiled = 0;
        for (int i = 0; i < formulas.size(); ++i) {
            const QString statement = QStringLiteral("c%1 = ").arg(i % 5 == 4 ? 3 : 2) + columnFormula(formulas.at(i), i, QStringLiteral("c0"), QStringLiteral("c1"));
            // Every fourth one over a range: offset rows and columns.
            const DataTableCellRange range(7, 0, Rows - 40, 4);
            for (DataWindowFixture *f : {&byRows, &byBlocks}) {
                if (i % 4 == 3)
                    f->grid.setSelectionRange(range, range.startCell(), false);
                else
                    f->grid.setCurrentCell(DataTableCell(0, 0), true, false);
            }
            const auto runOn = [&](DataWindowFixture &f, Calculator &calc, ProgramEvaluator::EvaluationPath path) {
                const EvaluationPathScope scope(path);
                setFormulaServices(&calc, &m_list);
                beeps = 0;
                RecordingPromptService::installed()->clear();
                const bool failed = runFormulaStatement(f.window, statement, Reported);
                QStringList outcome{QString::number(failed), QString::number(beeps)};
                for (int message : RecordingPromptService::installed()->numbers())
                    outcome << QString::number(message);
                return outcome;
            };
            const QStringList rowsOutcome = runOn(byRows, rowsCalculator, ProgramEvaluator::EvaluationPath::Rows);
            const QStringList blocksOutcome =
                runOn(byBlocks, blocksCalculator, ProgramEvaluator::EvaluationPath::Blocks);
            QVERIFY2(rowsOutcome == blocksOutcome, qPrintable(statement));
            QVERIFY2(byRows.bytes(true) == byBlocks.bytes(true), qPrintable(statement));
            QVERIFY2(calculatorState(rowsCalculator) == calculatorState(blocksCalculator), qPrintable(statement));
            QCOMPARE(byRows.stack()->count(), byBlocks.stack()->count());
            if (byRows.stack()->canUndo()) {
                byRows.stack()->undo();
                byBlocks.stack()->undo();
            }
            QVERIFY2(byRows.bytes() == pristine && byBlocks.bytes() == pristine, qPrintable(statement));

            CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
            int errorPosition = -1;
            beginFormula(statement, byBlocks->worksheet(), &program, &errorPosition, false);
            if (parseFormula() == FormulaCompiled) {
                DecodedProgram code;
                code.decode(program);
                ProgramRunState state;
                state.lastColumn = 4;
                state.lastRow = state.lastSelectedRow = Rows - 1;
                compiled += BlockProgram::compile(code, {BlockProgram::Mode::Rows, &blocksCalculator, &state}) ? 1 : 0;
            }
        }
        setAppBeepHook({});
        setFormulaServices(&m_calculator, &m_list);
        // Nearly every formula of the corpus runs in blocks: the comparison
        // is of the two evaluators, not of one with itself.
        QVERIFY2(compiled >= formulas.size() * 95 / 100, qPrintable(QString::number(compiled)));
    }

private:
    Calculator m_calculator;
    CalcEqnList m_list;
};

ZP_CORE_TEST_MAIN(tst_FormulaEvaluation)
#include "tst_FormulaEvaluation.moc"
