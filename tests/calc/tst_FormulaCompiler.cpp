/*
 * Compiles formula texts into calculator program steps and checks the steps, the result code, the
 * error position and the messages shown. The helper compile hands the text, program and error
 * position to beginFormula, runs parseFormula and turns the emitted steps into text with dump, so
 * that a test can compare one readable line. The parser keeps its state between these calls, so
 * they have to run in that order and one formula at a time. Messages go to a shared recording
 * prompt service, which is cleared before each test and read through messages.
 */
#include "core/AppServices.h"
#include "calc/CProgramData.h"
#include "calc/FormulaCompiler.h"
#include "calc/FormulaFunctionTable.h"
#include "data/AbstractDataColumn.h"
#include "support/CommaMode.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"

#include <QtTest>

namespace {

struct Compiled
{
    // The starting -2 is no position the tests expect: -1 stands for none, so finding -1
    // afterwards proves that the compiler wrote it.
    int result = -1;
    int errorPosition = -2;
    QStringList steps;
    CProgramData program;
};

// The steps as text: "#v" for a double constant, "op" or "op:operand".
QStringList dump(const CProgramData &program, int count)
{
    // A double constant occupies two steps. doubleAt reads both from the first, and the extra ++i
    // skips the second half, which would otherwise be listed as an operation. An operand of 0 is
    // left out, so a string step naming entry 0 appears as plain "59".
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const int op = program.opcodeAt(i);
        if (op == CProgramData::DoubleLowOpcode) {
            out << QStringLiteral("#%1").arg(program.doubleAt(i), 0, 'g', 17);
            ++i;
            continue;
        }
        const float operand = program.operandAt(i);
        out << (operand != 0 ? QStringLiteral("%1:%2").arg(op).arg(double(operand)) : QString::number(op));
    }
    return out;
}

// The defaults suit a check without a worksheet: no window, lenient, and a program of full size.
// The compiler writes through pointers into c, so c must stay in place until parseFormula has
// returned.
Compiled compile(const QString &text, DataWindow *window = nullptr, bool lenient = true, int steps = 2000,
                 int strings = 100)
{
    Compiled c;
    c.program = CProgramData(steps, strings);
    beginFormula(text, window ? window->worksheet() : nullptr, &c.program, &c.errorPosition, lenient);
    c.result = parseFormula();
    c.steps = dump(c.program, emittedSteps());
    return c;
}

// The message numbers shown since the last clear, in order. A test that provokes several messages
// must clear between its stages or expect all of them.
QVector<int> messages()
{
    return RecordingPromptService::installed()->numbers();
}

} // namespace

class tst_FormulaCompiler : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row, so messages from one row
    // cannot reach the next.
    void init() { RecordingPromptService::installed()->clear(); }

    void goldenSteps_data()
    {
        QTest::addColumn<QString>("text");
        // In the expected steps 30 ends each formula and 1 is the enter that keeps a literal apart
        // from the literal before it. For "2 + 3" the steps are 2, enter, 3, then 2 for the
        // addition; without the enter the 3 would overwrite the 2.
        QTest::addColumn<QString>("steps");
        // The recall clears the number flag: no "enter" before the 2.
        QTest::newRow("store") << "c2 = c1 * 2" << "7:1 #2 4 6:2 30";
        QTest::newRow("enter between literals") << "2 + 3" << "#2 1 #3 2 30";
        QTest::newRow("pi first") << "pi * 2" << "31 #2 4 30";
        QTest::newRow("pi after a literal") << "2 * pi" << "#2 1 31 4 30";
        QTest::newRow("empty") << "" << "30";
        QTest::newRow("blanks only") << "   " << "30";
        QTest::newRow("case of words") << "MEAN(C1:C2)" << "7:1 7:2 148:4 30";
        // Bounds left out of a block become -1000000 and 1000000 for the first range and -1000 and
        // 1000 for the second, and no enter stands between these filled-in constants.
        QTest::newRow("empty block") << "mean([,])" << "#-1000000 #1000000 #-1000 #1000 116 30";
        // The block's constants follow a literal: one enter before them.
        QTest::newRow("block after literal") << "1 + cmax([1:2, ])"
                                             << "#1 1 #1 1 #2 1 #-1000 #1000 113 2 30";
        // The quoted text comes first in the formula but its step 59 is emitted after the
        // expression, just before the operation that uses it.
        QTest::newRow("gen with a name") << "gen(\"f\", c1 + 1, c3)" << "7:1 #1 2 59 127:3 30";
        // Stores run from right to left: the 3 goes to c2 and then, still in X, to c1.
        QTest::newRow("chained store") << "c1 = c2 = 3" << "#3 6:2 6:1 30";
        QTest::newRow("register") << "m5 = m1 + 1" << "33:1 #1 2 32:5 30";
        // The power is computed before the sign is changed, so the value is -4 and not 4.
        QTest::newRow("power binds over minus") << "-2^2" << "#2 1 #2 12 28 30";
        // Powers group from the left: (2^3)^2 is 64, where grouping from the right would give 512.
        QTest::newRow("power left to right") << "2^3^2" << "#2 1 #3 12 #2 12 30";
        // The factorial applies to the whole power, (2^3)!, and not to the 3 alone.
        QTest::newRow("factorial after power") << "2^3!" << "#2 1 #3 12 132 30";
        // Blanks may separate the two bars. Both operators have the same rank, so this is (1 || 0)
        // && 0, which gives 0; with a stronger && it would be 1.
        QTest::newRow("or and on one level") << "1 | | 0 && 0" << "#1 1 #0 104:6 #0 104:7 30";
        // Groups as (m1 ? 2 : 3) ? 4 : 5. The first 105 reduces three values to one before the 4
        // is reached, so no enter is needed ahead of the 4.
        QTest::newRow("conditional to the left") << "m1 ? 2 : 3 ? 4 : 5"
                                                 << "33:1 #2 1 #3 105 #4 1 #5 105 30";
        QTest::newRow("comparisons") << "c1 != c2" << "7:1 7:2 104:5 30";
        QTest::newRow("modulo") << "m1 % 3" << "33:1 #3 56 30";
        // The target's two indexes are emitted before the right side and wait on the stack under
        // it: 0 and 1, then 1 and 0 for the read with 125, the addition, and at last 126, which
        // takes the value and the waiting indexes.
        QTest::newRow("cell read and write") << "cell(0, 1) = cell(1, 0) + 1"
                                             << "#0 1 #1 1 #1 1 #0 125 #1 2 126 30";
        QTest::newRow("column in parentheses") << "((c4)) = 1" << "#1 6:4 30";
        // The two columns are emitted in reverse order, 29:2 before 29:1, whereas corr in the next
        // row keeps the order of the text.
        QTest::newRow("table") << "table(m1, c1, c2)" << "33:1 29:2 29:1 109 30";
        QTest::newRow("corr") << "corr(c1, c2)" << "29:1 29:2 149 30";
        QTest::newRow("index and ran") << "index() + ran()" << "44 45 2 30";
        QTest::newRow("series") << "2 * rsum(c1)" << "#2 1 124:1 4 30";
        QTest::newRow("column function") << "lin(m1, c2)" << "33:1 70:2 30";
        QTest::newRow("function") << "sqrt(16)" << "#16 11 30";
        QTest::newRow("name") << "name(\"Speed\", c3)" << "59 61:3 30";
        QTest::newRow("script load and run") << "script(\"a\")" << "59 101 102 30";
        QTest::newRow("script run") << "(script())" << "102 30";
        QTest::newRow("mask") << "mask(c1 > 2, c1)" << "7:1 #2 104 106:1 30";
        QTest::newRow("unmask") << "unmask(1, c2)" << "#1 107:2 30";
        QTest::newRow("exponent") << "1.5e3 + 2E-2" << "#1500 1 #0.02 2 30";
    }
    void goldenSteps()
    {
        QFETCH(QString, text);
        QFETCH(QString, steps);
        const Compiled c = compile(text);
        QCOMPARE(c.result, int(FormulaCompiled));
        QCOMPARE(c.errorPosition, -1);
        QCOMPARE(c.steps.join(QLatin1Char(' ')), steps);
    }

    void stringStepsStoreTheirText()
    {
        const Compiled c = compile(QStringLiteral("gen(\"x^2\", m1, c3)"));
        QCOMPARE(c.result, int(FormulaCompiled));
        // The m1 is step 0, so step 1 is the text step; its operand is the index of the string in
        // the program's table.
        QCOMPARE(c.program.stringAt(int(c.program.operandAt(1))), QStringLiteral("x^2"));
    }

    // The position counts the characters up to the end of the token where parsing stopped. In "1 +
    // foo(2)" that is 7, just behind foo; in "c1 = " it is 5, the end of the text.
    void syntaxErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("column past 999") << "c1000 + 1" << 5;
        QTest::newRow("register past 99") << "m100" << 4;
        QTest::newRow("unknown word") << "1 + foo(2)" << 7;
        QTest::newRow("doubled point after an operand") << "c1..c5" << 4;
        QTest::newRow("exponent without digits") << "2e + 1" << 2;
        QTest::newRow("exponent sign without digits") << "3 * 1e+" << 7;
        QTest::newRow("two points apart") << "1.2.3" << 5;
        QTest::newRow("string form of lin") << "lin(\"f\", 1, c2)" << 7;
        QTest::newRow("missing operand") << "c1 = " << 5;
        QTest::newRow("trailing text") << "c1 c2" << 5;
        QTest::newRow("assignment to a value") << "2 = 3" << 3;
        QTest::newRow("single bar") << "1 | 2" << 5;
        QTest::newRow("block without separator") << "mean([])" << 7;
        // The minus sign U+2212 takes three bytes in UTF-8 but one QChar, so position 3 shows that
        // characters are counted and not bytes.
        QTest::newRow("character past Latin-1") << QString::fromUtf8("1 \u2212 2") << 3;
    }
    void syntaxErrors()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        const Compiled c = compile(text);
        QCOMPARE(c.result, int(FormulaFailed));
        QCOMPARE(c.errorPosition, position);
        // A syntax error is reported through the position alone and shows no message, unlike the
        // size limits and failed statistics.
        QVERIFY(messages().isEmpty());
    }

    void doubledPointWhereAnOperandStarts_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::newRow("point") << false;
        QTest::newRow("comma") << true;
    }
    void doubledPointWhereAnOperandStarts()
    {
        QFETCH(bool, comma);
        CommaMode mode(comma);
        const Compiled c = compile(comma ? QStringLiteral("1,,5") : QStringLiteral("1..5"));
        QCOMPARE(c.result, int(FormulaFailed));
        // The formula fails but the position stays -1: a doubled point where an operand should
        // start has no place to mark. After an operand, as in c1..c5 below, the position is set.
        QCOMPARE(c.errorPosition, -1);
        // The comma mode reads numbers with its own point and separates
        // arguments with its own separator.
        const Compiled n = compile(comma ? QStringLiteral("lin(2,5. c1)") : QStringLiteral("lin(2.5, c1)"));
        QCOMPARE(n.result, int(FormulaCompiled));
        QCOMPARE(n.steps.join(QLatin1Char(' ')), QStringLiteral("#2.5 70:1 30"));
        const Compiled columns = compile(comma ? QStringLiteral("c1,,c5") : QStringLiteral("c1..c5"));
        QCOMPARE(columns.result, int(FormulaFailed));
        QCOMPARE(columns.errorPosition, 4);
    }

    void limits_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::newRow("point") << false;
        QTest::newRow("comma") << true;
    }
    void limits()
    {
        QFETCH(bool, comma);
        CommaMode mode(comma);
        // Column and register numbers end at 999 and 99.
        QCOMPARE(compile(QStringLiteral("c999 = m99")).result, int(FormulaCompiled));
        const Compiled column = compile(QStringLiteral("c1000 = 1"));
        QCOMPARE(column.result, int(FormulaFailed));
        QCOMPARE(column.errorPosition, 5);
        QCOMPARE(compile(QStringLiteral("c1 = m100")).errorPosition, 9);
        QVERIFY(messages().isEmpty());

        // 24 pending values fit the calculator's stack, 25 do not.
        auto nested = [](int n) {
            QString text;
            for (int i = 0; i < n - 1; ++i)
                text += QStringLiteral("m1+(");
            text += QStringLiteral("m1");
            text += QString(n - 1, QLatin1Char(')'));
            return text;
        };
        QCOMPARE(compile(nested(24)).result, int(FormulaCompiled));
        QVERIFY(messages().isEmpty());
        QCOMPARE(compile(nested(25)).result, int(FormulaFailed));
        QCOMPARE(messages(), QVector<int>{82});

        // 1999 steps fit a program of 2000; the 2000th does not.
        RecordingPromptService::installed()->clear();
        // -m1 takes two steps, a recall and a sign change, and each +m1 two more: 2 + 998 * 2 + 1
        // for the end step is 1999. One more +m1 would need 2001.
        QString fits = QStringLiteral("-m1");
        for (int i = 0; i < 998; ++i)
            fits += QStringLiteral("+m1");
        const Compiled full = compile(fits);
        QCOMPARE(full.result, int(FormulaCompiled));
        QCOMPARE(full.steps.size(), 1999);
        QCOMPARE(compile(fits + QStringLiteral("+m1")).result, int(FormulaFailed));
        QCOMPARE(messages(), QVector<int>{83});
        // A double constant takes two steps: -m1 fits four steps, -2 not.
        RecordingPromptService::installed()->clear();
        // -m1 needs three steps with the end step; -2 needs four, and one step of the program's
        // size always stays unused, so it fails.
        QCOMPARE(compile(QStringLiteral("-m1"), nullptr, true, 4).result, int(FormulaCompiled));
        QCOMPARE(compile(QStringLiteral("-2"), nullptr, true, 4).result, int(FormulaFailed));
        QCOMPARE(messages(), QVector<int>{83});
    }

    void fullStringTableFailsInsteadOfReusingText()
    {
        // No free entry: the step would name whatever text was there last.
        for (const QString &text : {QStringLiteral("name(\"a\", c1)"), QStringLiteral("gen(\"a\", 1, c1)"),
                                    QStringLiteral("script(\"a\")")}) {
            RecordingPromptService::installed()->clear();
            // Built by hand instead of through compile, because the single string entry has to be
            // filled before parsing starts. The old text must survive the failure.
            Compiled c;
            c.program = CProgramData(2000, 1);
            c.program.strings[0] = QStringLiteral("taken");
            beginFormula(text, nullptr, &c.program, &c.errorPosition, true);
            QCOMPARE(parseFormula(), int(FormulaFailed));
            QCOMPARE(messages(), QVector<int>{83});
            QCOMPARE(c.program.stringAt(0), QStringLiteral("taken"));
        }
    }

    void deepParenthesesFailWithoutCrashing()
    {
        // One value is pending here, so the limit of 24 stack values does not apply. The nesting
        // itself must be refused, since a parser that calls itself for each parenthesis could
        // exhaust the call stack.
        const QString text = QString(20000, QLatin1Char('(')) + QStringLiteral("1") + QString(20000, QLatin1Char(')'));
        const Compiled c = compile(text);
        QCOMPARE(c.result, int(FormulaFailed));
        QVERIFY(c.errorPosition > 0);
    }

    void macroCallEndsTheStatement()
    {
        // Without a macro list the name cannot be found: index -1 after 92.
        const Compiled c = compile(QStringLiteral("macro(\"Fill\") this is never read"));
        // The call has a result code of its own and leaves one step without the closing 30. The
        // words behind it would be a syntax error if they were read, as "c1 c2" is.
        QCOMPARE(c.result, int(FormulaMacroCall));
        QCOMPARE(c.steps, QStringList{QStringLiteral("0:-1")});
        QCOMPARE(messages(), QVector<int>{92});
    }

    void compileTimeStatistics()
    {
        DataWindowFixture w(3, 4);
        w.unrecorded([](DataWindow *win) {
            const double values[] = {1, 2, 4, 9};
            for (int r = 0; r < 4; ++r)
                setCellValue(*win->worksheet()->column(1), r, values[r]);
        });
        // mean of c1 = 4, computed now and stored as a constant.
        const Compiled c = compile(QStringLiteral("c2 = 1 + mean(c1)"), w.window, false);
        QCOMPARE(c.result, int(FormulaCompiled));
        // The mean (1 + 2 + 4 + 9) / 4 is in the program as the literal 4, with an enter before it
        // and no recall of c1. Later changes to the column therefore do not reach this compiled
        // program.
        QCOMPARE(c.steps.join(QLatin1Char(' ')), QStringLiteral("#1 1 #4 2 6:2 30"));
        QCOMPARE(compile(QStringLiteral("npts(c1)"), w.window, false).steps.first(), QStringLiteral("#4"));

        // An empty column has no mean, and c7 is no column: 84, result 3.
        QCOMPARE(compile(QStringLiteral("mean(c2)"), w.window, false).result, int(FormulaStatisticFailed));
        // Lenient compiling does not help here: with a window present, a statistic that cannot be
        // computed fails in either mode.
        QCOMPARE(compile(QStringLiteral("1 + median(c7)"), w.window, true).result, int(FormulaStatisticFailed));
        QCOMPARE(messages(), (QVector<int>{84, 84}));

        // Without a window: 0 for a check, failure for a run.
        RecordingPromptService::installed()->clear();
        QCOMPARE(compile(QStringLiteral("mean(c1)"), nullptr, true).steps.join(QLatin1Char(' ')),
                 QStringLiteral("#0 30"));
        QCOMPARE(compile(QStringLiteral("mean(c1)"), nullptr, false).result, int(FormulaStatisticFailed));
        // Two compiles but one message: the lenient one put in 0 silently, and only the strict one
        // reported 84.
        QCOMPARE(messages(), QVector<int>{84});
    }

    void functionTableWordsAllCompile()
    {
        // Every word of the table is accepted in some form and emits its
        // opcode (or the statistic's).
        for (int i = 0; i < formulaWordCount(); ++i) {
            const FormulaWord &w = formulaWords()[i];
            // Words are stored in lower or mixed case but tried in capitals, so the lookup must
            // ignore case.
            const QString word = QString::fromLatin1(w.word).toUpper();
            QString text;
            QString opcode = QString::number(w.value);
            switch (w.token) {
            case FormulaTokens::Function:
                text = word + QStringLiteral("(m1)");
                break;
            case FormulaTokens::ColumnFunction:
                text = word + QStringLiteral("(m1, c1)");
                opcode += QStringLiteral(":1");
                break;
            case FormulaTokens::NoArgumentFunction:
                text = word + QStringLiteral("()");
                break;
            case FormulaTokens::SeriesFunction:
                text = word + QStringLiteral("(c2)");
                opcode += QStringLiteral(":2");
                break;
            case FormulaTokens::Statistic:
                text = word + QStringLiteral("(m1 : m2)");
                opcode = QStringLiteral("148:%1").arg(w.value);
                // dump leaves out a zero operand, so the statistic numbered 0 appears as plain
                // 148.
                if (w.value == 0)
                    opcode = QStringLiteral("148");
                break;
            default:
                continue;
            }
            const Compiled c = compile(text);
            QVERIFY2(c.result == FormulaCompiled, qPrintable(text));
            // The word's own operation is the last but one step, ahead of the closing 30; the
            // steps before it only load the arguments. The size is tested first because at() must
            // not get a negative index.
            QVERIFY2(c.steps.size() >= 2 && c.steps.at(c.steps.size() - 2) == opcode, qPrintable(text));
        }
    }
};

ZP_CORE_TEST_MAIN(tst_FormulaCompiler)
#include "tst_FormulaCompiler.moc"
