/*
 * Tests general curve fits from the equation text to the fitted record. An equation compiles into
 * a calculator program that holds the starting values, the model and its derivatives; a fit runs
 * this program for its points, solves for the parameters, and leaves its results in a
 * ColumnCurveFit and in the calculator's registers. The registers are the shared state throughout:
 * 0 is x, 1 to 9 the parameters, 11 to 19 the derivatives, 20 the model value and 21 the flag that
 * the starting values have run. The compile, run and check functions return true on failure, hence
 * the many negated checks. Expected values come from R, from closed forms, or from a second way of
 * computing the same fit.
 */
#include "core/AppServices.h"
#include "calc/CProgramData.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FitToCalculator.h"
#include "calc/FormulaServices.h"
#include "calc/GeneralFitCompiler.h"
#include "calc/GeneralFitRun.h"
#include "calc/MacroInstructionTable.h"
#include "data/ColumnCurveFit.h"
#include "fit/FitModelEvaluator.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/EvaluationPaths.h"
#include "support/FakeAppShell.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

using namespace Opcode;

// The steps of a program as text: "rcl 1; num 2.5; *; stop".
QString listing(const CProgramData &program)
{
    // One entry per instruction, not per step. Instructions without a case of their own appear as
    // "op" with their number and operand, so an unexpected one still shows in a failed comparison.
    QStringList steps;
    const int last = program.lastStep();
    for (int i = 0; i <= last; ++i) {
        const int op = program.opcodeAt(i);
        const int n = int(program.operandAt(i));
        switch (op) {
        // A number takes two steps, so the second is skipped here; read as an instruction it would
        // add a false entry to the list.
        case CProgramData::DoubleLowOpcode:
            steps << QStringLiteral("num %1").arg(program.doubleAt(i));
            ++i;
            break;
        case Const: steps << QStringLiteral("const %1").arg(program.operandAt(i)); break;
        case Rcl: steps << QStringLiteral("rcl %1").arg(n); break;
        case Sto: steps << QStringLiteral("sto %1").arg(n); break;
        case Gto: steps << QStringLiteral("gto %1").arg(n); break;
        case Lbl: steps << QStringLiteral("lbl %1").arg(n); break;
        case Xeq: steps << QStringLiteral("xeq %1").arg(n); break;
        case Rtn: steps << QStringLiteral("rtn"); break;
        case Stop: steps << QStringLiteral("stop"); break;
        case XGreaterY: steps << QStringLiteral("x>y"); break;
        case Enter: steps << QStringLiteral("enter"); break;
        case Plus: steps << QStringLiteral("+"); break;
        case Minus: steps << QStringLiteral("-"); break;
        case Times: steps << QStringLiteral("*"); break;
        case Divide: steps << QStringLiteral("/"); break;
        default: steps << QStringLiteral("op%1 %2").arg(op).arg(n); break;
        }
    }
    return steps.join(QStringLiteral("; "));
}

// The numerical derivative block of parameter i.
QString numerical(int i)
{
    // A forward difference, (f(a+h) - f(a)) / h. For i = 1 the parameter is saved in register 90,
    // replaced by the shifted value from 61, and the model is called again. Register 20 holds the
    // unshifted value, 71 the step h, and 11 receives the quotient. Restoring the parameter from
    // 90 at the end matters, since the next block calls the model too.
    return QStringLiteral("rcl %1; sto 90; rcl %2; sto %1; xeq 10; rcl 20; -; rcl %3; /; sto %4; rcl 90; sto %1")
        .arg(i)
        .arg(60 + i)
        .arg(70 + i)
        .arg(10 + i);
}

// Frame of the starting values. With register 21 above 0 the program jumps to label 1 and skips
// them; otherwise it runs them, sets 21 to 1 and stops. So the first run sets the parameters and
// later runs compute the model.
const QString kStartPrefix = QStringLiteral("const 0; rcl 21; x>y; gto 1");
const QString kStartSuffix = QStringLiteral("const 1; sto 21; stop; lbl 1");
// The model sits at label 10 as a subroutine, so that the derivative blocks can call it again with
// a shifted parameter. The program calls it once, stores the value in 20, and jumps over its body
// to label 2.
const QString kModelPrefix = QStringLiteral("xeq 10; sto 20; gto 2; lbl 10");
const QString kModelSuffix = QStringLiteral("rtn; lbl 2");

QString join(const QStringList &parts)
{
    return parts.join(QStringLiteral("; "));
}

// Splits at blanks and drops empty pieces, so an empty column of the table gives an empty vector
// rather than one zero.
QVector<double> numbers(const QString &text)
{
    QVector<double> v;
    for (const QString &piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        v.append(piece.toDouble());
    return v;
}

// One row of data/general_fits.tsv (R's nls).
struct RCase
{
    QString name;
    QString equation;
    // When set, w holds a weight for each point, and the reference errors still include sigma,
    // which againstR() divides out.
    bool weighted = false;
    // The correlations are the pairs above the diagonal, row by row: for three parameters 1-2,
    // 1-3, 2-3.
    QVector<double> x, y, w, estimates, errors, correlations;
    double sigma = 0.0, rss = 0.0, rSquared = 0.0;
    // The partial derivatives as formula texts, one per parameter in parameter order.
    QStringList partials;
};

// Reads the reference fits, one per line with 13 tab-separated columns. Lines with fewer columns,
// such as the empty piece after a final line feed, are skipped. If the file cannot be opened the
// result is empty, which againstR_data() catches by its check of the count.
QVector<RCase> rCases()
{
    QFile file(sourcePath(QStringLiteral("tests/calc/fixtures/data/general_fits.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QVector<RCase> cases;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QStringList f = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (f.size() < 13)
            continue;
        RCase c;
        c.name = f.at(0);
        c.equation = f.at(1);
        c.weighted = f.at(2) == QLatin1String("1");
        c.x = numbers(f.at(3));
        c.y = numbers(f.at(4));
        c.w = numbers(f.at(5));
        c.estimates = numbers(f.at(6));
        c.errors = numbers(f.at(7));
        c.sigma = f.at(8).toDouble();
        c.rss = f.at(9).toDouble();
        c.correlations = numbers(f.at(10));
        c.rSquared = f.at(11).toDouble();
        c.partials = f.at(12).split(QStringLiteral(" | "));
        cases.append(c);
    }
    return cases;
}

// Pairs the values by index, so y must be at least as long as x, and so must w unless it is left
// empty. Without weights each point weighs 1.
QVector<FitPoint> pointsOf(const QVector<double> &x, const QVector<double> &y, const QVector<double> &w = {})
{
    QVector<FitPoint> points;
    for (int i = 0; i < x.size(); ++i)
        points.append(FitPoint(x.at(i), y.at(i), w.isEmpty() ? 1.0 : w.at(i)));
    return points;
}

// A shell whose abort request comes on at the given poll.
class AbortingShell : public FakeAppShell
{
public:
    // Mutable because the query that counts is a const override.
    mutable int polls = 0;
    int abortAt = -1;
    // With abortAt = 3 the first three polls answer no and the fourth and later ones yes; 0 aborts
    // at the first poll. At the default of -1 the left side is false and the polls are not even
    // counted.
    bool isAbortRequested() const override { return abortAt >= 0 && ++polls > abortAt; }
};

// The difference is measured against the larger magnitude. Against an expected 0 only an exact 0
// passes for the small tolerances used here, and a NaN on either side fails.
bool near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

class GeneralFitTest : public QObject
{
    Q_OBJECT
private slots:
    // Registers and string registers survive a fit, so they are emptied here. The angle mode is
    // fixed at radians, because some models use sin and would fit differently in degrees.
    void init()
    {
        m_calculator.setDegreeMode(false);
        m_calculator.clearRegisters();
        m_calculator.clearStringRegisters();
        m_list.setLibraryText(QString());
        setFormulaServices(&m_calculator, &m_list);
        RecordingPromptService::installed()->clear();
    }
    // Takes back the pointers to the two members below, which the formula services would otherwise
    // keep after the test.
    void cleanup() { setFormulaServices(nullptr, nullptr); }

    void compiledSteps_data();
    void compiledSteps();
    void compileFailures_data();
    void compileFailures();
    void programLimit();
    void stringLiteralsMoveIntoTheProgram();
    void startingValuesRunLastFirst();
    void registerTwentyOne();
    void labelsFromMacros();
    void checkFitText_data();
    void checkFitText();

    void againstR_data();
    void againstR();
    void registersAfterATwoParameterFit();
    void curveGrids_data();
    void curveGrids();

    void smallChiSquareDoesNotStopARejectedStep();
    void parameterAtZeroGetsAStep();
    void singularEndIsAFailure();
    void failedEvaluationIsAFailure();
    void modelWithoutAValueIsAFailure_data();
    void modelWithoutAValueIsAFailure();
    void rSquaredOfAWorseThanMeanFit();
    void iterationCap();
    void curveOfNineParametersIsTheModel();
    void abortKeepsNoPoints();
    void abortDuringTheCurveKeepsThePointsComputed();
    void noFittedParameter();
    void pointCounts();
    void fitReadFromADocumentIsCompiledBeforeItsMaskIsRead();
    void refusedStatementsChangeNothing();
    void seriesRunsMatchFreshRuns();
    void blocksAndRowsAgree_data();
    void blocksAndRowsAgree();

private:
    // Used both directly by the tests, to preset and read registers, and by the fits through the
    // formula services.
    Calculator m_calculator;
    CalcEqnList m_list;
};

// Each row pairs an equation with its whole program. The mask has one bit per parameter, numbered
// like its register: 0x6 is bits 1 and 2 for m1 and m2, 0x24 is bits 2 and 5 for m2 and m5.
// Partial texts go by parameter number, so the second text belongs to m2 even if m1 is not used.
void GeneralFitTest::compiledSteps_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<bool>("usePartials");
    QTest::addColumn<QStringList>("partials");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<quint32>("mask");

    // The compiled form of m1 + m2*M0, shared by the rows whose model is this line.
    const QString line = QStringLiteral("rcl 1; rcl 2; rcl 0; *; +");
    QTest::newRow("default equation")
        << QStringLiteral("m1 + m2 * M0; m1=1; m2=1;") << false << QStringList{QStringLiteral("1"), QStringLiteral("M0")}
        << join({kStartPrefix, QStringLiteral("num 1; sto 2; num 1; sto 1"), kStartSuffix, kModelPrefix, line,
                 kModelSuffix, numerical(1), numerical(2), QStringLiteral("stop")})
        << quint32(0x6);
    // With partial texts each derivative is computed directly and stored in 11 or 12, so there is
    // no second call of the model, no shifted parameter and no use of register 90.
    QTest::newRow("default equation, partials")
        << QStringLiteral("m1 + m2 * M0; m1=1; m2=1;") << true << QStringList{QStringLiteral("1"), QStringLiteral("M0")}
        << join({kStartPrefix, QStringLiteral("num 1; sto 2; num 1; sto 1"), kStartSuffix, kModelPrefix, line,
                 kModelSuffix, QStringLiteral("num 1; sto 11; rcl 0; sto 12; stop")})
        << quint32(0x6);
    // The last starting value runs first.
    QTest::newRow("m2 = m1 + 1 first")
        << QStringLiteral("m1 + m2*M0; m1=1; m2=m1+1") << false << QStringList()
        << join({kStartPrefix, QStringLiteral("rcl 1; num 1; +; sto 2; num 1; sto 1"), kStartSuffix, kModelPrefix,
                 line, kModelSuffix, numerical(1), numerical(2), QStringLiteral("stop")})
        << quint32(0x6);
    // Without starting values their whole frame is missing, and the first run already computes the
    // model.
    QTest::newRow("no starting values")
        << QStringLiteral("m1 + m2*M0") << false << QStringList()
        << join({kModelPrefix, line, kModelSuffix, numerical(1), numerical(2), QStringLiteral("stop")})
        << quint32(0x6);
    // Nothing fitted: no derivative block and no final stop.
    QTest::newRow("2*M0") << QStringLiteral("2*M0") << false << QStringList()
                          << join({kModelPrefix, QStringLiteral("num 2; enter; rcl 0; *"), kModelSuffix}) << quint32(0);
    // Register 10 and above are never parameters.
    QTest::newRow("m10 is no parameter")
        << QStringLiteral("m1*M0 + m10") << false << QStringList()
        << join({kModelPrefix, QStringLiteral("rcl 1; rcl 0; *; rcl 10; +"), kModelSuffix, numerical(1),
                 QStringLiteral("stop")})
        << quint32(0x2);
    // Partials off: their texts are not read, a syntax error included.
    QTest::newRow("partials off, broken text")
        << QStringLiteral("m1 + m2*M0") << false << QStringList{QStringLiteral("1 +"), QStringLiteral("M0")}
        << join({kModelPrefix, line, kModelSuffix, numerical(1), numerical(2), QStringLiteral("stop")})
        << quint32(0x6);
    // An empty partial text takes the numerical block.
    QTest::newRow("partials on, one empty")
        << QStringLiteral("m1 + m2*M0") << true << QStringList{QString(), QStringLiteral("M0")}
        << join({kModelPrefix, line, kModelSuffix, numerical(1), QStringLiteral("rcl 0; sto 12; stop")})
        << quint32(0x6);
    // The second and third parameters only, so m1's text is never read.
    QTest::newRow("parameters 2 and 5")
        << QStringLiteral("m2*exp(m5*M0)") << true
        << QStringList{QStringLiteral("("), QStringLiteral("exp(m5*M0)"), QString(), QString(), QString()}
        << join({kModelPrefix, QStringLiteral("rcl 2; rcl 5; rcl 0; *; op17 0; *"), kModelSuffix,
                 QStringLiteral("rcl 5; rcl 0; *; op17 0; sto 12"), numerical(5), QStringLiteral("stop")})
        << quint32(0x24);
    // Only the first line counts.
    QTest::newRow("text after a line feed")
        << QStringLiteral("m1 + m2*M0\nc1 = 5; m1 = (") << false << QStringList()
        << join({kModelPrefix, line, kModelSuffix, numerical(1), numerical(2), QStringLiteral("stop")})
        << quint32(0x6);
}

// The partials are set whether or not they are switched on, which is how a row can show that
// broken texts are ignored when they are off.
void GeneralFitTest::compiledSteps()
{
    QFETCH(QString, equation);
    QFETCH(bool, usePartials);
    QFETCH(QStringList, partials);
    QFETCH(QString, steps);
    QFETCH(quint32, mask);

    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("f"));
    fit.equation = equation;
    fit.usePartials = usePartials;
    for (int i = 0; i < partials.size(); ++i)
        fit.setPartial(i, partials.at(i));
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QVERIFY(!compileGeneralFit(w.window, fit, program));
    QCOMPARE(listing(program), steps);
    QCOMPARE(fit.parameterMask, mask);
    // The count has to agree with the mask: 0x24 has two bits set, so the fit has two parameters
    // although the highest is m5.
    QCOMPARE(fit.parameterCount, qPopulationCount(mask));
    QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
}

// A failure does not have to come with a message: an empty list means that the compiler fails in
// silence, and an empty text that the wording is not compared.
void GeneralFitTest::compileFailures_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<bool>("usePartials");
    QTest::addColumn<QString>("partial");
    QTest::addColumn<QVector<int>>("messages");
    QTest::addColumn<QString>("shown");

    // Message 141 is the answer to a model that is nothing but a register, be it x itself or, in
    // the next row, a parameter with a starting value.
    QTest::newRow("M0 alone") << QStringLiteral("M0") << false << QString() << QVector<int>{141} << QString();
    QTest::newRow("m3 alone") << QStringLiteral("m3; m3 = 2") << false << QString() << QVector<int>{141} << QString();
    QTest::newRow("empty") << QStringLiteral("  ") << false << QString() << QVector<int>{} << QString();
    // Separators alone amount to an empty equation, so this fails as silently as the row of blanks
    // above.
    QTest::newRow("only separators") << QStringLiteral(" ; ;") << false << QString() << QVector<int>{} << QString();
    // Message 85 shows up to 20 characters before the error and the one at it.
    QTest::newRow("model syntax")
        << QStringLiteral("m1 + m2*M0 + 1234567890123 + * 2") << false << QString() << QVector<int>{85}
        << QStringLiteral("Syntax error at:  *M0 +1234567890123+*");
    // The excerpt is of the statement as compiled, its macros expanded.
    QTest::newRow("starting value syntax")
        << QStringLiteral("m1 + m2*M0; m1 = (2") << false << QString() << QVector<int>{85}
        << QStringLiteral("Syntax error at: m1 =(2");
    QTest::newRow("partial syntax, silent")
        << QStringLiteral("m1 + m2*M0") << true << QStringLiteral("2 +* 1") << QVector<int>{} << QString();
    // A fit runs at every rebuild of its plot: no cell writes, column names
    // or scripts.
    QTest::newRow("starting value writes a cell")
        << QStringLiteral("m1 + m2*M0; c1 = 5") << false << QString() << QVector<int>{86} << QString();
    QTest::newRow("model names a column")
        << QStringLiteral("name(\"x\", c1)") << false << QString() << QVector<int>{86} << QString();
    QTest::newRow("model runs a script")
        << QStringLiteral("m1*M0; script(\"a\")") << false << QString() << QVector<int>{86} << QString();
    QTest::newRow("partial writes a cell")
        << QStringLiteral("m1 + m2*M0") << true << QStringLiteral("c2 = 1") << QVector<int>{86} << QString();
}

// Each failure must leave the data window byte for byte as it was, including the rows whose
// statements would write a cell or name a column.
void GeneralFitTest::compileFailures()
{
    QFETCH(QString, equation);
    QFETCH(bool, usePartials);
    QFETCH(QString, partial);
    QFETCH(QVector<int>, messages);
    QFETCH(QString, shown);

    DataWindowFixture w(2, 5);
    const QByteArray before = w.bytes();
    GeneralFit fit(QStringLiteral("f"));
    fit.equation = equation;
    fit.usePartials = usePartials;
    fit.setPartial(0, partial);
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QVERIFY(compileGeneralFit(w.window, fit, program));
    QCOMPARE(RecordingPromptService::installed()->numbers(), messages);
    if (!shown.isEmpty())
        QCOMPARE(RecordingPromptService::installed()->last().text, shown);
    // Message 141 also goes with an emptied mask and count, so a caller finds no parameters to
    // fit.
    if (messages == QVector<int>{141}) {
        QCOMPARE(fit.parameterCount, 0);
        QCOMPARE(fit.parameterMask, 0u);
    }
    QCOMPARE(w.bytes(), before);
}

// The 36 steps are 4 before the model, 5 for m1*M0 + m2, 2 after it, 12 for each of two numerical
// blocks and the final stop. A program of 1999 steps still compiles and one of 2000 does not.
void GeneralFitTest::programLimit()
{
    // The model m1*M0 + m2 takes 36 steps with its frame and two blocks;
    // each "+ M0" adds two, "+ 1" three.
    const auto compiles = [](const QString &tail, int &steps) {
        GeneralFit fit(QStringLiteral("long"));
        fit.equation = QStringLiteral("m1*M0 + m2") + tail;
        CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
        const bool failed = compileGeneralFit(nullptr, fit, program);
        // lastStep() is an index counted from 0, so the number of steps is one more.
        steps = program.lastStep() + 1;
        return !failed;
    };
    int steps = 0;
    // 36 + 3 + 2 * 980 = 1999. The single "+ 1" is needed for the odd number, since the others add
    // two steps each.
    QVERIFY(compiles(QStringLiteral(" + 1") + QStringLiteral(" + M0").repeated(980), steps));
    QCOMPARE(steps, 1999);
    // 36 + 2 * 982 = 2000, one step too many. The refusal brings no message, as the next check
    // shows.
    QVERIFY(!compiles(QStringLiteral(" + M0").repeated(982), steps));
    QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
}

void GeneralFitTest::stringLiteralsMoveIntoTheProgram()
{
    // Each statement compiles into a scratch program of its own, whose
    // string table starts at 0: the texts move into the program's table,
    // renumbered, so that both statements keep theirs.
    GeneralFit fit(QStringLiteral("strings"));
    fit.equation = QStringLiteral("m1*M0 + m2*gen(\"b\", M0, c2); m1 = gen(\"a\", 1, c1)");
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QVERIFY(!compileGeneralFit(nullptr, fit, program));
    QStringList texts;
    // Gathers the texts in program order. The second step of a number is passed over, because its
    // contents could otherwise be taken for a string instruction.
    for (int i = 0; i <= program.lastStep(); ++i) {
        if (program.opcodeAt(i) == CProgramData::StringOpcode)
            texts << program.stringAt(int(program.operandAt(i)));
        else if (program.opcodeAt(i) == CProgramData::DoubleLowOpcode)
            ++i;
    }
    // The starting value first, then the model (the derivative blocks call it).
    QCOMPARE(texts, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

void GeneralFitTest::startingValuesRunLastFirst()
{
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("f"));
    fit.equation = QStringLiteral("m1 + m2*M0; m1=1; m2=m1+1");
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QVERIFY(!compileGeneralFit(w.window, fit, program));
    // With m1 at 5, m2 = m1 + 1 gives 6 if it runs before m1 = 1, and 2 if it runs after. The
    // results below, 1 and 6, prove the order.
    m_calculator.registers[1] = 5.0;
    QVERIFY(!m_calculator.runProgram(w.window, program, nullptr, 0, 2));
    QCOMPARE(m_calculator.registers[1], 1.0);
    QCOMPARE(m_calculator.registers[2], 6.0);
    QCOMPARE(m_calculator.registers[21], 1.0);
    // Later runs compute the model and its derivatives.
    m_calculator.registers[0] = 2.0;
    // Shifted parameters and steps for the two numerical blocks, with x = 2. The model is 1 + 6 *
    // 2 = 13. With m1 at 1.5 it is 13.5, so the first derivative is 0.5 / 0.5 = 1; with m2 at 6.25
    // it is again 13.5, so the second is 0.5 / 0.25 = 2.
    m_calculator.registers[61] = 1.5;
    m_calculator.registers[71] = 0.5;
    m_calculator.registers[62] = 6.25;
    m_calculator.registers[72] = 0.25;
    QVERIFY(!m_calculator.runProgram(w.window, program, nullptr, 0, 0));
    QCOMPARE(m_calculator.registers[20], 13.0);
    QCOMPARE(m_calculator.registers[11], 1.0);
    QCOMPARE(m_calculator.registers[12], 2.0);
    // The parameters are back at their own values, which shows that the blocks restored them, and
    // that this second run skipped the starting values.
    QCOMPARE(m_calculator.registers[1], 1.0);
    QCOMPARE(m_calculator.registers[2], 6.0);
}

// Compiling clears the flag in register 21 only if the equation has starting values and the
// compile is not quiet. The 7 placed there survives the first two compiles; the third sets 0, so
// that the next run assigns the starting values.
void GeneralFitTest::registerTwentyOne()
{
    GeneralFit fit(QStringLiteral("f"));
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    m_calculator.registers[21] = 7.0;
    fit.equation = QStringLiteral("m1 + m2*M0");
    QVERIFY(!compileGeneralFit(nullptr, fit, program));
    QCOMPARE(m_calculator.registers[21], 7.0);
    fit.equation = QStringLiteral("m1 + m2*M0; m1 = 1");
    program.clearProgram();
    QVERIFY(!compileGeneralFit(nullptr, fit, program, GeneralFitCompileFlag::Quiet));
    QCOMPARE(m_calculator.registers[21], 7.0);
    program.clearProgram();
    QVERIFY(!compileGeneralFit(nullptr, fit, program));
    QCOMPARE(m_calculator.registers[21], 0.0);
}

// A macro that stands for a bare parameter gives the parameter its label. The label has the
// library's spelling, Intercept, although the equation writes intercept. Parameters without such a
// macro are called m3 to m9, used or not, and label 0 belongs to m1.
void GeneralFitTest::labelsFromMacros()
{
    m_list.setLibraryText(QStringLiteral("slope = m2;\nIntercept = M1;\nline(a) = m1 + m2 * a;\n"));
    GeneralFit fit(QStringLiteral("f"));
    fit.equation = QStringLiteral("intercept + slope * M0 + m3*0");
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QVERIFY(!compileGeneralFit(nullptr, fit, program));
    // 0xE is bits 1, 2 and 3: m3 counts as a parameter although it is multiplied by 0, because the
    // mask goes by what the equation mentions.
    QCOMPARE(fit.parameterMask, 0xEu);
    QCOMPARE(fit.parameterLabels,
             (QVector<QString>{QStringLiteral("Intercept"), QStringLiteral("slope"), QStringLiteral("m3"),
                               QStringLiteral("m4"), QStringLiteral("m5"), QStringLiteral("m6"),
                               QStringLiteral("m7"), QStringLiteral("m8"), QStringLiteral("m9")}));
    // A macro with arguments is no label.
    fit.equation = QStringLiteral("line(M0)");
    program.clearProgram();
    QVERIFY(!compileGeneralFit(nullptr, fit, program));
    QCOMPARE(fit.parameterLabels.at(0), QStringLiteral("m1"));
    QCOMPARE(fit.parameterLabels.at(1), QStringLiteral("m2"));
}

// Here the text may run over several lines, unlike the equation of a compiled fit, whose first
// line alone counts. A line end closes a statement, so one broken after "m2 *" is a syntax error,
// and an empty line ends the text that is checked.
void GeneralFitTest::checkFitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QVector<int>>("messages");
    QTest::addColumn<QString>("shown");

    QTest::newRow("default") << QStringLiteral("m1 + m2 * M0; m1=1; m2=1;") << false << QVector<int>{} << QString();
    QTest::newRow("two lines") << QStringLiteral("m1 + m2 * M0;\nm1=1; m2=1") << false << QVector<int>{} << QString();
    QTest::newRow("statement broken over two lines")
        << QStringLiteral("m1 + m2 *\nM0") << true << QVector<int>{85} << QStringLiteral("Syntax error at: m1 +m2 *");
    // Checked from the last statement: the second error is the one shown.
    QTest::newRow("last statement first")
        << QStringLiteral("m1 + ) ; m1 = (") << true << QVector<int>{85} << QStringLiteral("Syntax error at: m1 =(");
    QTest::newRow("after an empty line") << QStringLiteral("m1*M0\n\nm1 = (") << false << QVector<int>{} << QString();
    QTest::newRow("writes a cell") << QStringLiteral("m1*M0; c1 = m1") << true << QVector<int>{86} << QString();
    // The compiler's own message that no macro has the name, then the refusal.
    QTest::newRow("runs a macro") << QStringLiteral("macro(\"x\")") << true << QVector<int>{92, 86} << QString();
}

void GeneralFitTest::checkFitText()
{
    QFETCH(QString, text);
    QFETCH(bool, fails);
    QFETCH(QVector<int>, messages);
    QFETCH(QString, shown);
    // The leading colons select the free function; without them the name would mean this test
    // slot.
    QCOMPARE(::checkFitText(text), fails);
    QCOMPARE(RecordingPromptService::installed()->numbers(), messages);
    if (!shown.isEmpty())
        QCOMPARE(RecordingPromptService::installed()->last().text, shown);
}

// Two rows per reference case, packed into one index: even for numerical partials, odd for the
// analytic ones with an allowable error of 0. Index 5 is thus the third case with analytic
// partials.
void GeneralFitTest::againstR_data()
{
    QTest::addColumn<int>("index");
    const QVector<RCase> cases = rCases();
    // A table that cannot be read gives no cases, and this makes that a failure rather than a test
    // without rows.
    QVERIFY(cases.size() >= 4);
    for (int i = 0; i < cases.size(); ++i) {
        QTest::newRow(qPrintable(cases.at(i).name + QStringLiteral(", numerical partials"))) << i * 2;
        QTest::newRow(qPrintable(cases.at(i).name + QStringLiteral(", partials, allowable error 0"))) << i * 2 + 1;
    }
}

// Fits the reference data and compares parameters, errors, chi-square, R and correlations, with
// tolerances that depend on the kind of partials.
void GeneralFitTest::againstR()
{
    QFETCH(int, index);
    const RCase c = rCases().at(index / 2);
    const bool tight = index % 2;
    DataWindowFixture w(2, 5);
    GeneralFit fit(c.name);
    fit.equation = c.equation;
    fit.weightData = c.weighted;
    if (tight) {
        fit.allowableError = 0.0;
        fit.usePartials = true;
        for (int i = 0; i < c.partials.size(); ++i)
            fit.setPartial(i, c.partials.at(i));
    }
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    QVERIFY(!runGeneralFit(w.window, record, fit, pointsOf(c.x, c.y, c.w), GeneralFitRequest()));
    const int n = c.estimates.size();
    // Forward differences with steps of 5e-4 of a parameter bend the
    // Jacobian by about that much: numerical partials hold four or five
    // digits whatever the allowable error. With analytic ones and 0 the
    // fit runs until it stalls.
    const double digits = tight ? 1e-8 : 1e-4;
    for (int k = 0; k < n; ++k) {
        QVERIFY2(near(record.coefficients.at(k), c.estimates.at(k), digits), qPrintable(QString::number(k)));
        // nls's standard errors carry sigma; weighted errors do not.
        const double expected = c.weighted ? c.errors.at(k) / c.sigma : c.errors.at(k);
        QVERIFY2(near(record.auxValues.at(k), expected, tight ? 1e-6 : 1e-2), qPrintable(QString::number(k)));
    }
    // Places 9 and 10 of the coefficients follow the nine possible parameters and hold chi-square
    // and R. R is the square root of the reference's R squared, since the request does not ask for
    // R squared itself.
    QVERIFY(near(record.coefficients.at(9), c.rss, tight ? 1e-12 : 1e-6));
    QVERIFY(near(record.coefficients.at(10), std::sqrt(c.rSquared), tight ? 1e-12 : 1e-6));
    // Bit 0 says that the record has errors; it stays off when the fit fails or has no points to
    // spare.
    QCOMPARE(record.reserved & 1, 1);
    // The correlations of the error triangle.
    int reg = 30, pair = 0;
    // The triangle starts at register 30 and is stored row by row with its diagonal. For two
    // parameters 30 and 32 hold the errors and 31 the correlation; for three the correlations are
    // in 31, 32 and 34. The diagonal is passed over here, and pair advances only on the other
    // places.
    for (int j = 0; j < n; ++j) {
        for (int l = j; l < n; ++l, ++reg) {
            if (l != j)
                QVERIFY(near(m_calculator.registers[reg], c.correlations.at(pair++), tight ? 1e-6 : 1e-2));
        }
    }
}

// Pins down which register holds what after a fit, for callers that read the results from the
// calculator instead of from the record.
void GeneralFitTest::registersAfterATwoParameterFit()
{
    const RCase c = rCases().at(0);
    DataWindowFixture w(2, 5);
    GeneralFit fit(c.name);
    fit.equation = c.equation;
    fit.allowableError = 0.0;
    fit.usePartials = true;
    fit.setPartial(0, c.partials.at(0));
    fit.setPartial(1, c.partials.at(1));
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    // No result checked below is -3, so a register that the fit fails to write would be noticed.
    // Register 33, the first beyond the triangle of two parameters, has to be cleared to 0.
    for (double &r : m_calculator.registers)
        r = -3.0;
    QSignalSpy stack(&m_calculator, &Calculator::StackModified);
    QSignalSpy program(&m_calculator, &Calculator::ProgramModified);
    GeneralFitRequest request;
    // With this flag register 0 and coefficient 10 hold R squared; without it the coefficient is
    // R, as againstR() checks.
    request.flags |= GeneralFitFlag::ShowRSquared;
    const QVector<FitPoint> points = pointsOf(c.x, c.y);
    QVERIFY(!runGeneralFit(w.window, record, fit, points, request));
    const double *r = m_calculator.registers;
    QVERIFY(near(r[1], c.estimates.at(0), 1e-8));
    QVERIFY(near(r[2], c.estimates.at(1), 1e-8));
    QVERIFY(near(r[22], c.rss, 1e-12));
    // The sum of the squared y values is what the allowable error refers to; the last check of
    // this test uses it.
    double s = 0;
    for (const FitPoint &p : points)
        s += p.y * p.y;
    QCOMPARE(r[23], 0.0);   // allowable error 0
    QVERIFY(r[24] >= 0.0 && r[24] <= 1e-9 * c.rss);
    QVERIFY(r[25] >= 3.0);
    QCOMPARE(r[26], 2.0);
    QCOMPARE(r[27], 10.0);
    QVERIFY(near(r[30], c.errors.at(0), 1e-6));
    QVERIFY(near(r[31], c.correlations.at(0), 1e-6));
    QVERIFY(near(r[32], c.errors.at(1), 1e-6));
    QCOMPARE(r[33], 0.0);
    QVERIFY(near(r[0], c.rSquared, 1e-12));
    QCOMPARE(r[0], record.coefficients.at(10));
    QCOMPARE(m_calculator.stringRegisters[0], QStringLiteral("m1 ="));
    QCOMPARE(m_calculator.stringRegisters[1], QStringLiteral("m2 ="));
    QCOMPARE(record.order, 2);
    // The places of parameters that the fit does not have are 0.
    QCOMPARE(record.coefficients.at(2), 0.0);
    // One announcement for the whole fit; its program is the calculator's.
    QCOMPARE(stack.count(), 1);
    QCOMPARE(program.count(), 1);
    // The steps left in the calculator begin with the constant of the starting-value frame, so it
    // is the fit's own program.
    QCOMPARE(m_calculator.program.opcodeAt(0), int(Const));

    // The tolerance is the allowable error of sum w y^2, in percent.
    fit.allowableError = 0.1;
    QVERIFY(!runGeneralFit(w.window, record, fit, points, request));
    // r still points at the live registers, so it shows the second fit. The allowable error of 0.1
    // is a percentage, hence the division by 100.
    QCOMPARE(r[23], 0.1 * s / 100.0);
}

// Four points from start to end, both included, equally spaced on the chosen scale: from 1 to 1000
// the factor is 10, from 0 to 3 the step is 1, and from 1 to 8 the factor is 2.
void GeneralFitTest::curveGrids_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<QVector<double>>("xs");
    QTest::newRow("log10") << int(CurveScale::Log10) << 1.0 << 1000.0 << QVector<double>{1, 10, 100, 1000};
    QTest::newRow("linear") << int(CurveScale::Linear) << 0.0 << 3.0 << QVector<double>{0, 1, 2, 3};
    QTest::newRow("log2") << int(CurveScale::Log2) << 1.0 << 8.0 << QVector<double>{1, 2, 4, 8};
}

void GeneralFitTest::curveGrids()
{
    QFETCH(int, scale);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QVector<double>, xs);
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("line"));
    fit.equation = QStringLiteral("m1 + m2*M0; m1 = 0; m2 = 1");
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    GeneralFitRequest request;
    request.curvePointCount = 4;
    request.curveStart = start;
    request.curveEnd = end;
    request.scaleType = scale;
    // y = 3 + 2x exactly.
    QVERIFY(!runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3, 4}, {5, 7, 9, 11}), request));
    // resultsStamp holds the number of curve points, here the four that were requested.
    QCOMPARE(record.resultsStamp, 4);
    QCOMPARE(record.resultX, xs);
    for (int k = 0; k < 4; ++k)
        QVERIFY(near(record.resultY.at(k), 3 + 2 * xs.at(k), 1e-12));
}

void GeneralFitTest::smallChiSquareDoesNotStopARejectedStep()
{
    // Misra1a from its first start: a rejected step restores chi-square,
    // which once stopped the fit at 19.9 because it was below the tolerance.
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("Misra1a"));
    fit.equation = QStringLiteral("m1*(1-exp(-m2*M0)); m1=500; m2=0.0001");
    const QVector<double> y{10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78};
    const QVector<double> x{77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    QVERIFY(!runGeneralFit(w.window, record, fit, pointsOf(x, y), GeneralFitRequest()));
    // The tolerance of one part in a thousand is wide for a fit but far too narrow for an early
    // stop at 19.9.
    QVERIFY2(near(record.coefficients.at(9), 1.2455138894E-01, 1e-3), qPrintable(QString::number(record.coefficients.at(9))));
}

void GeneralFitTest::parameterAtZeroGetsAStep()
{
    // A step of 1e-150 at m2 = 0 gave a zero Jacobian column and a singular
    // matrix at once.
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("line"));
    fit.equation = QStringLiteral("m1 + m2 * M0; m1=1; m2=0;");
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    // Starts as the outcome that must not occur, so that Converged can have come only from the
    // fit.
    LevenbergMarquardtStatus status = LevenbergMarquardtStatus::Singular;
    QVERIFY(!runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3, 4}, {5, 7, 9, 11.5}), GeneralFitRequest(),
                           &status));
    QCOMPARE(int(status), int(LevenbergMarquardtStatus::Converged));
    // The least-squares slope by hand: the means are 2.5 and 8.125, the sum of products about them
    // is 10.75 and that of squares 5, so the slope is 10.75 / 5 = 2.15.
    QVERIFY(near(record.coefficients.at(1), 2.15, 1e-4));
}

// A fit that ends on a singular matrix must not leave anything that looks like a result: the
// errors, the bit that announces them and the curve all have to be gone.
void GeneralFitTest::singularEndIsAFailure()
{
    // m2 never changes the model: its derivative column is 0.
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("flat"));
    fit.equation = QStringLiteral("m1 + m2*0*M0; m1 = 1; m2 = 1");
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    // Set beforehand so that the check below sees the failed fit clear it.
    record.reserved = 1;
    LevenbergMarquardtStatus status = LevenbergMarquardtStatus::Converged;
    for (double &r : m_calculator.registers)
        r = -3.0;
    QVERIFY(runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3, 4}, {5, 7, 9, 11}), GeneralFitRequest(),
                          &status));
    QCOMPARE(int(status), int(LevenbergMarquardtStatus::Singular));
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{142});
    QCOMPARE(record.reserved & 1, 0);
    QCOMPARE(record.auxValues, QVector<double>(10, 0.0));
    // The 45 registers are the error triangle of nine parameters. They were -3 before the call, so
    // the zeros come from the failed fit.
    for (int i = 30; i <= 74; ++i)
        QCOMPARE(m_calculator.registers[i], 0.0);
    // No fit to show: no curve.
    QCOMPARE(record.resultsStamp, 0);
    QVERIFY(record.resultX.isEmpty());
    // Without messages the failure is silent.
    RecordingPromptService::installed()->clear();
    GeneralFitRequest quiet;
    // Empty flags leave out the one that allows messages, which a default request has set.
    quiet.flags = {};
    QVERIFY(runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3, 4}, {5, 7, 9, 11}), quiet));
    QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
}

// A program that compiles can still fail when it runs. The status keeps this apart from a singular
// matrix and from a model without a value.
void GeneralFitTest::failedEvaluationIsAFailure()
{
    // Column 30 does not exist: the program cannot run.
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("column"));
    fit.equation = QStringLiteral("m1*M0 + m2 + c30; m1 = 1; m2 = 1");
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    LevenbergMarquardtStatus status = LevenbergMarquardtStatus::Converged;
    QVERIFY(runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3, 4}, {5, 7, 9, 11}), GeneralFitRequest(),
                          &status));
    QCOMPARE(int(status), int(LevenbergMarquardtStatus::EvaluationFailed));
    QCOMPARE(record.reserved & 1, 0);
    QCOMPARE(record.resultsStamp, 0);
}

// The column "at" is the x that the message has to name. In the last row the points from x = 2 on
// follow 2*sqrt(x - 1): 2.0, 2.83 and so on to 4.47. The first, 0.06, wants m2 at about 0.9991,
// because 2*sqrt(0.0009) = 0.06, and a step beyond 1 leaves the root of a negative number.
void GeneralFitTest::modelWithoutAValueIsAFailure_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<double>("at");
    const QVector<double> rising{0.5, 1.4, 2.1, 2.6, 3.1, 3.4};
    // Before: the division by zero and the logarithm of 0 gave the error
    // value at M0 = 1 whatever the parameters; every step was rejected and
    // the fit "converged" at its starting values, curve and all.
    QTest::newRow("division by zero at the start") << QStringLiteral("m1/(M0-m2); m1 = 1; m2 = 1") << rising << 1.0;
    QTest::newRow("logarithm of 0 at the start") << QStringLiteral("m1*ln(M0-1)+m2; m1 = 1; m2 = 1") << rising << 1.0;
    // Defined at the start (m2 = 0); the data want m2 just below the
    // smallest x, and a trial step goes beyond it: the square root of a
    // negative number at M0 = 1.
    QTest::newRow("square root of a negative number at a trial step")
        << QStringLiteral("m1*sqrt(M0-m2); m1 = 1; m2 = 0") << QVector<double>{0.06, 2.0, 2.83, 3.46, 4.0, 4.47}
        << 1.0;
}

void GeneralFitTest::modelWithoutAValueIsAFailure()
{
    QFETCH(QString, equation);
    QFETCH(QVector<double>, y);
    QFETCH(double, at);
    DataWindowFixture w(2, 6);
    GeneralFit fit(QStringLiteral("undefined"));
    fit.equation = equation;
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    // A different value in each register, -3, -4, -5 and on, so that the comparison at the end
    // also finds two registers that were exchanged.
    for (int i = 0; i < Calculator::RegisterCount; ++i)
        m_calculator.registers[i] = -3.0 - i;
    const QVector<double> before = m_calculator.registerValues();
    LevenbergMarquardtStatus status = LevenbergMarquardtStatus::Converged;
    QVERIFY(runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3, 4, 5, 6}, y), GeneralFitRequest(), &status));
    QCOMPARE(int(status), int(LevenbergMarquardtStatus::ModelUndefined));
    // Its own message, naming the point; not the singular matrix's.
    RecordingPromptService *prompts = RecordingPromptService::installed();
    // The number -1 stands for a prompt without a message number; its text is checked instead.
    QCOMPARE(prompts->numbers(), QVector<int>{-1});
    const QString text = prompts->last().text;
    QVERIFY2(text.contains(QStringLiteral("X = %1").arg(at)), qPrintable(text));
    // The words about starting values belong to the rows that fail at the start. The row whose
    // name contains "trial" fails later, so its message must lack them.
    QCOMPARE(text.contains(QStringLiteral("starting values:")), !QByteArray(QTest::currentDataTag()).contains("trial"));
    // No curve, no results, the registers as they were.
    QCOMPARE(record.resultsStamp, 0);
    QVERIFY(record.resultX.isEmpty());
    QCOMPARE(record.reserved & 1, 0);
    QCOMPARE(m_calculator.registerValues(), before);
    // Without messages the failure is silent.
    prompts->clear();
    GeneralFitRequest quiet;
    quiet.flags = {};
    QVERIFY(runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3, 4, 5, 6}, y), quiet));
    QCOMPARE(prompts->count(), 0);
}

// The best slope is 110 / 55 = 2, which leaves residuals 8, 5, 2, -1 and -4 with a sum of squares
// of 110. The spread about the mean of 8 is 10, so 1 - 110 / 10 = -10 has no real root, and R is
// set to 0.
void GeneralFitTest::rSquaredOfAWorseThanMeanFit()
{
    // Through the origin on a falling line: chi-square exceeds the spread
    // of y about its mean, and R is 0, not 1.
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("origin"));
    fit.equation = QStringLiteral("m1*M0; m1 = 1");
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    QVERIFY(!runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3, 4, 5}, {10, 9, 8, 7, 6}), GeneralFitRequest()));
    QCOMPARE(record.coefficients.at(10), 0.0);
}

// Running out of iterations counts as a failure, with no errors and no curve, even though the
// solver still has parameters to offer.
void GeneralFitTest::iterationCap()
{
    // MGH10 from its first start with numerical partials never converges.
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("MGH10"));
    fit.equation = QStringLiteral("m1 * exp(m2/(M0+m3)); m1 = 2; m2 = 400000; m3 = 25000");
    fit.allowableError = 0.0;
    const QVector<double> y{3.478000E+04, 2.861000E+04, 2.365000E+04, 1.963000E+04, 1.637000E+04, 1.372000E+04,
                            1.154000E+04, 9.744000E+03, 8.261000E+03, 7.030000E+03, 6.005000E+03, 5.147000E+03,
                            4.427000E+03, 3.820000E+03, 3.307000E+03, 2.872000E+03};
    QVector<double> x;
    for (int i = 0; i < 16; ++i)
        x.append(50.0 + 5.0 * i);
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    GeneralFitRequest request;
    // Register 25 must show this same number afterwards, and the message has to name it, so the
    // limit is seen to be the one requested.
    request.maxIterations = 300;
    LevenbergMarquardtStatus status = LevenbergMarquardtStatus::Converged;
    QVERIFY(runGeneralFit(w.window, record, fit, pointsOf(x, y), request, &status));
    QCOMPARE(int(status), int(LevenbergMarquardtStatus::IterationLimit));
    QCOMPARE(m_calculator.registers[25], 300.0);
    QCOMPARE(RecordingPromptService::installed()->count(), 1);
    QVERIFY(RecordingPromptService::installed()->last().text.contains(QStringLiteral("300")));
    QCOMPARE(record.reserved & 1, 0);
    QCOMPARE(record.resultsStamp, 0);
}

void GeneralFitTest::curveOfNineParametersIsTheModel()
{
    // Nine parameters fill registers 30 to 74 with errors, over the shifted
    // parameters and steps of 61 to 79: the curve runs the model alone.
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("nine"));
    fit.equation = QStringLiteral("m1 + m2*M0 + m3*M0^2 + m4*M0^3 + m5*M0^4 + m6*M0^5 + m7*M0^6 + m8*M0^7 + m9*M0^8; "
                                  "m1=1; m2=1; m3=1; m4=1; m5=1; m6=1; m7=1; m8=1; m9=1");
    fit.allowableError = 0.0;
    QVector<double> x, y;
    for (int i = 0; i < 15; ++i) {
        // Runs from -1 to 1 in 15 even steps of 1/7, with i = 14 giving 1. Powers up to the eighth
        // stay at or below 1 in magnitude there.
        const double t = -1.0 + i / 7.0;
        x.append(t);
        // The second term adds 0 to 0.04 in a fixed pattern, so the data do not lie exactly on a
        // smooth curve and yet are the same in each run.
        y.append(std::cos(2.0 * t) + 0.01 * ((i * 7) % 5));
    }
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    GeneralFitRequest request;
    request.curvePointCount = 9;
    request.curveStart = -1.0;
    request.curveEnd = 1.0;
    QVERIFY(!runGeneralFit(w.window, record, fit, pointsOf(x, y), request));
    QCOMPARE(record.order, 9);
    QCOMPARE(record.resultsStamp, 9);
    for (int k = 0; k < 9; ++k) {
        const double t = record.resultX.at(k);
        // Evaluates the polynomial from the highest coefficient down. These are the record's own
        // coefficients, so a curve computed from overwritten registers would differ.
        double model = 0.0;
        for (int j = 8; j >= 0; --j)
            model = model * t + record.coefficients.at(j);
        QVERIFY2(near(record.resultY.at(k), model, 1e-9), qPrintable(QString::number(k)));
    }
}

void GeneralFitTest::abortKeepsNoPoints()
{
    AbortingShell shell;
    // The very first poll already says abort, before there is a fit or a curve point to keep.
    shell.abortAt = 0;
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("line"));
    fit.equation = QStringLiteral("m1 + m2 * M0; m1=1; m2=1;");
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    LevenbergMarquardtStatus status = LevenbergMarquardtStatus::Converged;
    QVERIFY(runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3, 4}, {5, 7, 9, 11.5}), GeneralFitRequest(),
                          &status));
    QVERIFY(record.resultX.isEmpty());
    QVERIFY(record.resultY.isEmpty());
    QCOMPARE(record.resultsStamp, 0);
}

void GeneralFitTest::abortDuringTheCurveKeepsThePointsComputed()
{
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("line"));
    fit.equation = QStringLiteral("m1 + m2 * M0; m1=1; m2=1;");
    const QVector<FitPoint> points = pointsOf({1, 2, 3, 4}, {5, 7, 9, 11.5});
    GeneralFitRequest request;
    request.curvePointCount = 1000;
    // Count the polls of a whole fit, then abort a few before its end.
    AbortingShell shell;
    // A limit too high to be reached. The default of -1 would not abort either, but it would not
    // count the polls that the next run needs.
    shell.abortAt = 1000000;
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    QVERIFY(!runGeneralFit(w.window, record, fit, points, request));
    const QVector<double> fullY = record.resultY;
    // Aborts on one of the last ten polls of an identical fit, which fall while the 1000 curve
    // points are computed. polls must go back to 0, or the second run would abort at once.
    shell.abortAt = shell.polls - 10;
    shell.polls = 0;
    QVERIFY(runGeneralFit(w.window, record, fit, points, request));
    const int kept = record.resultsStamp;
    QVERIFY(kept > 0 && kept < 1000);
    QCOMPARE(record.resultX.size(), kept);
    // The points kept are the first ones of the full curve, with the same values, so an aborted
    // curve is shorter but not different.
    QCOMPARE(record.resultY, fullY.mid(0, kept));
}

// The compiler accepts 2*M0, as compiledSteps_data() shows; it is the run that refuses it, with
// message 141. The earlier stamp of 7 stays, because the record is not touched before that check.
void GeneralFitTest::noFittedParameter()
{
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("fixed"));
    fit.equation = QStringLiteral("2*M0");
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    record.resultsStamp = 7;
    QVERIFY(runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3}, {2, 4, 6}), GeneralFitRequest()));
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{141});
    QCOMPARE(record.resultsStamp, 7);
}

// Three parameters need at least three points. With exactly three there is nothing left over to
// estimate errors from, so the fit succeeds but reports none.
void GeneralFitTest::pointCounts()
{
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("decay"));
    fit.equation = QStringLiteral("m1*exp(-m2*M0) + m3; m1=4; m2=0.3; m3=0.5");
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    // Fewer points than parameters: refused.
    QVERIFY(runGeneralFit(w.window, record, fit, pointsOf({0, 1}, {5, 3}), GeneralFitRequest()));
    QCOMPARE(RecordingPromptService::installed()->count(), 1);
    QCOMPARE(RecordingPromptService::installed()->last().number, -1);
    // As many: the curve passes through them and there are no errors.
    RecordingPromptService::installed()->clear();
    fit.allowableError = 0.0;
    QVERIFY(!runGeneralFit(w.window, record, fit, pointsOf({0, 1, 3}, {5, 3, 1.5}), GeneralFitRequest()));
    QCOMPARE(record.reserved & 1, 0);
    QCOMPARE(record.auxValues, QVector<double>(10, 0.0));
    QVERIFY(record.coefficients.at(9) < 1e-20);
    // Three points less three parameters: no degrees of freedom.
    QCOMPARE(m_calculator.registers[27], 0.0);
    QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
}

// The document holds the equation but not which parameters it uses. Code that needs the mask has
// to compile the fit first, or it could not tell which registers the coefficients belong to.
void GeneralFitTest::fitReadFromADocumentIsCompiledBeforeItsMaskIsRead()
{
    GeneralFitTable table;
    GeneralFit entry(QStringLiteral("two of nine"));
    entry.equation = QStringLiteral("m2 + m5*M0; m2 = 1; m5 = 1");
    table.appendFit(entry, 3);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeGeneralFitTable(out, table);
    }
    GeneralFitTable read;
    QDataStream in(bytes);
    readGeneralFitTable(in, read);
    QCOMPARE(read.entryOfSlot(3).parameterMask, 0u);

    // The kind of a record is the first general kind plus the slot, so this one refers to the
    // entry put in slot 3.
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind + 3);
    // The coefficients are stored without gaps: 2.5 belongs to m2 and 5.5 to m5, the first and
    // second bit of the mask. Place 9 is chi-square, which the copy puts in register 0.
    record.coefficients = {2.5, 5.5, 0, 0, 0, 0, 0, 0, 0, 0.125, 0.97};
    m_calculator.registers[21] = 4.0;
    copyFitToCalculator(m_calculator, record, read);
    QCOMPARE(m_calculator.registers[2], 2.5);
    QCOMPARE(m_calculator.registers[5], 5.5);
    QCOMPARE(m_calculator.registers[0], 0.125);
    // The quiet compile leaves the calculator's starting-values flag alone.
    QCOMPARE(m_calculator.registers[21], 4.0);

    // Compiles the entries of the table in place, after which the mask and the count can be read
    // from the entry itself.
    prepareGeneralFitTable(read);
    QCOMPARE(read.entryOfSlot(3).parameterMask, 0x24u);
    QCOMPARE(read.entryOfSlot(3).parameterCount, 2);

    // The evaluator of the values at data rows reads the same mask.
    DataWindowFixture w(2, 5);
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    // Zeroed so that the two checks below see the values written by the evaluator and not those
    // left by the copy.
    m_calculator.registers[2] = m_calculator.registers[5] = 0.0;
    QVERIFY(!compileGeneralFitEvaluator(w.window, record, read, program));
    QCOMPARE(m_calculator.registers[2], 2.5);
    QCOMPARE(m_calculator.registers[5], 5.5);
    m_calculator.registers[0] = 2.0;
    QVERIFY(!m_calculator.runProgram(w.window, program, nullptr, 0, 2));
    // 2.5 + 5.5 * 2 = 13.5, so the run used the fitted values; the starting values of 1 and 1
    // would give 3.
    QCOMPARE(m_calculator.registers[20], 13.5);
    QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
}

// The cell write stands between two valid starting values. The whole fit is refused before
// anything runs, so neither the window's bytes nor its undo stack change.
void GeneralFitTest::refusedStatementsChangeNothing()
{
    DataWindowFixture w(2, 5);
    const QByteArray before = w.bytes();
    GeneralFit fit(QStringLiteral("writer"));
    fit.equation = QStringLiteral("m1*M0 + m2; m1 = 1; c1 = 99; m2 = 2");
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    QVERIFY(runGeneralFit(w.window, record, fit, pointsOf({1, 2, 3}, {2, 4, 6}), GeneralFitRequest()));
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{86});
    QCOMPARE(w.bytes(), before);
    QVERIFY(!w.stack()->canUndo());
}

void GeneralFitTest::seriesRunsMatchFreshRuns()
{
    // A fit runs its program once per point in one series; each run must
    // leave what a fresh run of its own would.
    DataWindowFixture w(2, 5);
    GeneralFit fit(QStringLiteral("decay"));
    // The model mixes exp, sin and a choice that depends on x, with points on both sides of 2, so
    // that runs in one series take different branches.
    fit.equation = QStringLiteral("m1*exp(-m2*M0) + m3*sin(M0) + (M0 > 2 ? m1 : m3); m1=4; m2=0.3; m3=0.5");
    const QVector<FitPoint> points = pointsOf({0, 0.5, 1, 2, 3, 5, 8}, {5, 4, 3.5, 2.5, 1.9, 1.2, 1.0});
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    QVERIFY(!runGeneralFit(w.window, record, fit, points, GeneralFitRequest()));

    // The same normal equations from fresh runs, evaluation by evaluation.
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QVERIFY(!compileGeneralFit(w.window, fit, program));
    // This run carries out the starting values and stops. Without it the first evaluation would do
    // so instead, and would leave register 20 without a model value.
    QVERIFY(!m_calculator.runProgram(w.window, program, nullptr, 0, 2));
    // A second evaluator for the same solver, which starts the program anew at each point. What
    // differs from the fit above is the way the program is run.
    struct Fresh : FitModelEvaluator
    {
        Calculator *calc;
        DataWindow *window;
        const CProgramData *program;
        void setParameters(const double *a, const double *h, int n) override
        {
            // k counts from 0, so the third parameter goes to registers 3, 63 and 73: its value,
            // its shifted value and its step. The program's numerical blocks read them from there.
            for (int k = 0; k < n; ++k) {
                calc->registers[k + 1] = a[k];
                calc->registers[61 + k] = a[k] + h[k];
                calc->registers[71 + k] = h[k];
            }
        }
        // Returns true if the run fails, like runProgram() itself. The derivative loop is fixed at
        // three, the number of parameters of this equation and of the solver below.
        bool evaluate(double x, double &value, double *d) override
        {
            calc->registers[0] = x;
            if (calc->runProgram(window, *program, nullptr, 0, 2))
                return true;
            value = calc->registers[20];
            for (int k = 0; k < 3; ++k)
                d[k] = calc->registers[11 + k];
            return false;
        }
    } fresh;
    fresh.calc = &m_calculator;
    fresh.window = w.window;
    fresh.program = &program;
    LevenbergMarquardt solver(fresh, points, 3);
    LevenbergMarquardtSettings settings;
    settings.allowableError = fit.allowableError;
    // The same starting values as in the equation, and the same allowable error, since another
    // start or tolerance could end at slightly different parameters.
    const LevenbergMarquardtResult result = solver.solve({4, 0.3, 0.5}, settings);
    QCOMPARE(int(result.status), int(LevenbergMarquardtStatus::Converged));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(record.coefficients.at(k), result.parameters.at(k));
    QCOMPARE(record.coefficients.at(9), result.chiSquare);
}

// The reference cases run with numerical and with analytic partials; an empty list of partials
// stands for numerical and an empty w for an unweighted fit.
void GeneralFitTest::blocksAndRowsAgree_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QStringList>("partials");
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<QVector<double>>("w");
    const QVector<RCase> cases = rCases();
    for (const RCase &c : cases) {
        QTest::newRow(qPrintable(c.name + QStringLiteral(", numerical"))) << c.equation << QStringList() << c.x << c.y
                                                                           << (c.weighted ? c.w : QVector<double>());
        QTest::newRow(qPrintable(c.name + QStringLiteral(", partials"))) << c.equation << c.partials << c.x << c.y
                                                                          << (c.weighted ? c.w : QVector<double>());
    }
    // More points than a block holds, and a model that branches on x
    // without a jump.
    QVector<double> x, y;
    // Two full blocks and a third of 123 points, so the seams between blocks and a block that is
    // not full are both covered.
    for (int i = 0; i < 2 * LevenbergMarquardt::EvaluationBlock + 123; ++i) {
        x.append(10.0 * i / 2000);
        // The model of the rows below with m1 = 5, m2 = 0.4 and m3 = 1, plus a small ripple that
        // is the same in each run. The fits start nearby, at 4, 0.3 and 0.5.
        y.append(5.0 * (1.0 - std::exp(-0.4 * x.last())) + 1.0 + 0.05 * std::sin(7.0 * i));
    }
    QTest::newRow("three blocks of points") << QStringLiteral("m1*(1-exp(-m2*M0)) + m3; m1 = 4; m2 = 0.3; m3 = 0.5")
                                           << QStringList() << x << y << QVector<double>();
    QTest::newRow("three blocks, partials")
        << QStringLiteral("m1*(1-exp(-m2*M0)) + m3; m1 = 4; m2 = 0.3; m3 = 0.5")
        << QStringList{QStringLiteral("1-exp(-m2*M0)"), QStringLiteral("m1*M0*exp(-m2*M0)"), QStringLiteral("1")} << x
        << y << QVector<double>();
    QTest::newRow("a choice by x") << QStringLiteral("m1*exp(-m2*M0) + (M0 > 2 ? m3 : -m3); m1=4; m2=0.3; m3=0.5")
                                   << QStringList() << x << y << QVector<double>();
}

// The fit's model and partials evaluated by the row evaluator and by the
// block evaluator: the same record, curve and calculator to the bit.
void GeneralFitTest::blocksAndRowsAgree()
{
    QFETCH(QString, equation);
    QFETCH(QStringList, partials);
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);
    QFETCH(QVector<double>, w);
    // One byte image per evaluation path, rows first and then blocks. Comparing bytes finds
    // differences in the last bit, which a comparison of doubles with a tolerance would pass over.
    QByteArray outcome[2];
    int index = 0;
    for (const auto path : {ProgramEvaluator::EvaluationPath::Rows, ProgramEvaluator::EvaluationPath::Blocks}) {
        // The path is in force as long as this object lives, which is one turn of the loop.
        const EvaluationPathScope scope(path);
        // Both turns have to start from the same calculator, because its final state is part of
        // the comparison. The window and the fit are built anew for the same reason.
        m_calculator.clearRegisters();
        m_calculator.clearStack();
        DataWindowFixture window(2, 5);
        GeneralFit fit(QStringLiteral("fit"));
        fit.equation = equation;
        fit.weightData = !w.isEmpty();
        if (!partials.isEmpty()) {
            // Analytic partials go with an allowable error of 0, so these rows run until the fit
            // can improve no further, and small differences would have many steps in which to
            // grow.
            fit.usePartials = true;
            fit.allowableError = 0.0;
            for (int i = 0; i < partials.size(); ++i)
                fit.setPartial(i, partials.at(i));
        }
        ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
        LevenbergMarquardtStatus status = LevenbergMarquardtStatus::TooFewPoints;
        const bool failed = runGeneralFit(window.window, record, fit, pointsOf(x, y, w), GeneralFitRequest(), &status);
        QVERIFY(!failed);
        QBuffer buffer(&outcome[index++]);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        record.write(out);
        // The status and the calculator's state follow the record, so the two paths must also
        // agree in how the fit ended and in what it left behind.
        out << int(status) << calculatorState(m_calculator);
    }
    QVERIFY(outcome[0] == outcome[1]);
}

ZP_CORE_TEST_MAIN(GeneralFitTest)
#include "tst_GeneralFit.moc"
