/*
 * Follows formula text on its way to a run: an entry is expanded with the macro library and split
 * into statements, and a statement is compiled into a program that goes to a runner, or is handed
 * on as a macro or a script. No formula is calculated here, because the runners set in init() only
 * record what they are given and return a chosen result. The tests then compare the recorded
 * steps, macro indexes and message numbers. In the run and check functions, as in the runners,
 * true means failure. Entries look their data window up by number, so those tests add it to a fake
 * shell first.
 */
#include "core/AbortCheck.h"
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "calc/CProgramData.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaRun.h"
#include "calc/FormulaScript.h"
#include "calc/FormulaServices.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

namespace {

// Errors reported with the place they were found.
const FormulaRunFlags Reported = FormulaRunFlag::ReportErrors | FormulaRunFlag::ShowErrorPosition;

QVector<int> messages()
{
    return RecordingPromptService::installed()->numbers();
}

// The steps as text: "#v" for a double constant, "op" or "op:operand".
QString dump(const CProgramData &program)
{
    QStringList out;
    // lastStep() is the index of the last step and not a count, hence the <= in the loop.
    const int last = program.lastStep();
    for (int i = 0; i <= last; ++i) {
        const int op = program.opcodeAt(i);
        if (op == CProgramData::DoubleLowOpcode) {
            // A double constant fills two steps, so the second one is skipped. Seventeen digits
            // are enough to tell any two doubles apart.
            out << QStringLiteral("#%1").arg(program.doubleAt(i), 0, 'g', 17);
            ++i;
            continue;
        }
        const float operand = program.operandAt(i);
        // A zero operand is left out: "33" alone reads register 0, while "32:3" stores in register
        // 3.
        out << (operand != 0 ? QStringLiteral("%1:%2").arg(op).arg(double(operand)) : QString::number(op));
    }
    return out.join(QLatin1Char(' '));
}

CalculatorEqn macroNamed(const QString &name)
{
    return CalculatorEqn(name);
}

// An execute step over named texts: "execute NAME" names NAME; a name
// without a text cannot be read.
class TextsStep : public FormulaExecuteStep
{
public:
    explicit TextsStep(QHash<QString, QString> texts) : m_texts(std::move(texts)) {}
    bool fileNameOf(const QString &statement, QString &fileName) const override
    {
        // The blank belongs to the prefix and is cut off with it: "execute one" names "one". False
        // leaves the statement to be handled as a formula.
        if (!statement.startsWith(QLatin1String("execute ")))
            return false;
        fileName = statement.mid(8);
        return true;
    }
    bool readScriptFile(const QString &fileName, QString &text, FormulaRunFlags) const override
    {
        // Here true means failure, the opposite sense of fileNameOf(), and text is left as it was.
        if (!m_texts.contains(fileName))
            return true;
        text = m_texts.value(fileName);
        return false;
    }

private:
    QHash<QString, QString> m_texts;
};

} // namespace

class tst_FormulaRun : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        RecordingPromptService::installed()->clear();
        m_runs.clear();
        m_macroRuns.clear();
        m_failAt = -1;
        // The services keep pointers to members of this object, so cleanup() has to take them
        // back.
        setFormulaServices(&m_calculator, &m_list);
        setFormulaProgramRunner([this](Calculator *, DataWindow *, const CProgramData &program, AbortCheck &) {
            m_runs.append(program);
            // The run has just been appended, so size() - 1 is its index, and a failing run is
            // recorded too. With m_failAt 0 the first run fails; -1 matches no index, so every run
            // succeeds.
            return m_runs.size() - 1 == m_failAt;
        });
        m_list.setMacroRunner([this](int which) {
            // Keeps the index even if it is -1, which the test of an unknown macro name relies on.
            m_macroRuns.append(which);
            return false;
        });
        m_list.setLibraryText(QStringLiteral("x = m0;\nsq(a) = a*a;"));
    }
    void cleanup()
    {
        // The runner captures this, so it is removed along with the services.
        setFormulaProgramRunner({});
        setFormulaServices(nullptr, nullptr);
    }

    void valueStatementShowsItsResult()
    {
        DataWindowFixture w(2, 3);
        QVERIFY(!runFormulaStatement(w.window, QStringLiteral("2 + 3"), Reported | FormulaRunFlag::StoreInCalculator));
        QCOMPARE(m_runs.size(), 1);
        const CProgramData &p = m_runs.first();
        // Register 0 is borrowed and given back around the view of X.
        QCOMPARE(dump(p), QStringLiteral("#2 1 #3 2 33 8 32 59 60 59:1 64:1 8 32 8 30"));
        QCOMPARE(p.stringAt(0), appText(456));
        QCOMPARE(p.stringAt(1), appText(455));
        // Compared with the wording as well as with the text numbers, so a change in the text
        // table is noticed too.
        QCOMPARE(p.stringAt(0), QStringLiteral("Result = "));
        QCOMPARE(p.stringAt(1), QStringLiteral("Formula:"));
        // The calculator keeps the last formula run.
        QCOMPARE(dump(m_calculator.program), dump(p));
    }

    void storingStatementsShowNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("steps");
        // The operand names the target: 6:1 stores in column 1. The steps end right after the
        // store, with nothing added to show a value.
        QTest::newRow("column") << "c1 = 2" << "#2 6:1 30";
        QTest::newRow("register") << "m3 = c1" << "7:1 32:3 30";
        // Row, column and value are all double constants, so this short statement already takes
        // more steps than the others.
        QTest::newRow("cell") << "cell(0,0) = 1" << "#0 1 #0 1 #1 126 30";
        QTest::newRow("name") << "name(\"t\", c1)" << "59 61:1 30";
        QTest::newRow("mask") << "mask(1, c1)" << "#1 106:1 30";
        QTest::newRow("script") << "script()" << "102 30";
    }
    void storingStatementsShowNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, steps);
        DataWindowFixture w(2, 3);
        QVERIFY(!runFormulaStatement(w.window, text, Reported));
        QCOMPARE(m_runs.size(), 1);
        QCOMPARE(dump(m_runs.first()), steps);
    }

    void resultViewOnlyWhenItFits()
    {
        // 1990 steps and "stop": the eleven steps of the view do not fit,
        // and a view cut short would leave register 0 holding the value.
        QString text = QStringLiteral("-m1");
        for (int i = 0; i < 994; ++i)
            text += QStringLiteral("+m1");
        DataWindowFixture w(2, 3);
        QVERIFY(!runFormulaStatement(w.window, text, Reported));
        const CProgramData &p = m_runs.first();
        // "-m1" takes two steps and each of the 994 "+m1" two more, which makes 1990, at indexes 0
        // to 1989, with the stop at 1990. The view would bring the total to 2001 steps.
        QCOMPARE(p.lastStep(), 1990);
        QCOMPARE(p.opcodeAt(1990), 30);
        QVERIFY(!dump(p).contains(QStringLiteral("64:1")));
        QVERIFY(messages().isEmpty());

        // Four steps fewer and it fits.
        m_runs.clear();
        // Removes two "+m1", which leaves 1986 steps; with the eleven of the view and its stop
        // that makes 1997.
        text.chop(6);
        QVERIFY(!runFormulaStatement(w.window, text, Reported));
        QVERIFY(dump(m_runs.first()).endsWith(QStringLiteral("64:1 8 32 8 30")));
    }

    void withoutWindowNothingRuns()
    {
        // A missing window is a failure without a message, even though the flags ask for errors to
        // be reported.
        QVERIFY(runFormulaStatement(nullptr, QStringLiteral("c1 = 1"), Reported | FormulaRunFlag::StoreInCalculator));
        QVERIFY(m_runs.isEmpty());
        QVERIFY(messages().isEmpty());
    }

    void errorsAreReported_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("showPosition");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("shown");
        // The excerpt holds at most eleven characters and ends at the error. The text has twelve,
        // so its first "c" is cut off.
        QTest::newRow("position") << "c1 = 2 + foo" << true << 85 << "Syntax error at: 1 = 2 + foo";
        QTest::newRow("no position asked") << "c1 = 2 + foo" << false << 86 << "Syntax Error!";
        // Gives the general message 86 although the position was asked for.
        QTest::newRow("doubled point") << "c1 = ..5" << true << 86 << "Syntax Error!";
        // The characters near the error as typed: the message is plain text.
        QTest::newRow("mark characters") << "c1<c2 & 2" << true << 85 << "Syntax error at: c1<c2 & 2";
        QTest::newRow("mark at the error") << "c1 = c2 > <" << true << 85 << "Syntax error at: c1 = c2 > <";
        // The excerpt stops after the closing quote, and "&lt;" stays as typed instead of turning
        // into "<".
        QTest::newRow("quotes and entities") << "c1 = \"&lt;\" +" << true << 85 << "Syntax error at: c1 = \"&lt;\"";
    }
    void errorsAreReported()
    {
        QFETCH(QString, text);
        QFETCH(bool, showPosition);
        QFETCH(int, message);
        QFETCH(QString, shown);
        DataWindowFixture w(2, 3);
        QVERIFY(runFormulaStatement(w.window, text,
                                    (showPosition ? Reported : FormulaRunFlags(FormulaRunFlag::ReportErrors))
                                        | FormulaRunFlag::StoreInCalculator));
        // The statement is compiled completely before it runs, so a syntax error keeps it away
        // from the runner.
        QVERIFY(m_runs.isEmpty());
        QCOMPARE(messages(), QVector<int>{message});
        QCOMPARE(RecordingPromptService::installed()->last().text, shown);

        RecordingPromptService::installed()->clear();
        // The check alone, without a window, has to report the same message as the run.
        QVERIFY(checkFormulaSyntax(text, (showPosition ? Reported : FormulaRunFlags(FormulaRunFlag::ReportErrors))));
        QCOMPARE(messages(), QVector<int>{message});
    }

    void quietChecksOnlyBeep()
    {
        int beeps = 0;
        setAppBeepHook([&beeps] { ++beeps; });
        // ShowErrorPosition by itself brings up no message: without ReportErrors a syntax error
        // only beeps and returns true.
        QVERIFY(checkFormulaSyntax(QStringLiteral("1 +"), FormulaRunFlag::ShowErrorPosition));
        QVERIFY(!checkFormulaSyntax(QStringLiteral("c1 = mean(c2)"), Reported));
        // The hook refers to the local counter, so it has to go before the function returns.
        setAppBeepHook({});
        QCOMPARE(beeps, 1);
        QVERIFY(messages().isEmpty());
    }

    void excerptWindow()
    {
        const QString text = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
        // The second argument is the position just after the excerpt: 30 gives the characters at
        // 19 to 29, "j" to "t". Nearer the start there are fewer to show, so 5 gives only the
        // first five.
        QCOMPARE(formulaErrorExcerpt(text, 30), QStringLiteral("jklmnopqrst"));
        QCOMPARE(formulaErrorExcerpt(text, 5), QStringLiteral("01234"));
        QCOMPARE(formulaErrorExcerpt(text, 1), QStringLiteral("0"));
        // A line feed is shown as a blank, which keeps the message on one line.
        QCOMPARE(formulaErrorExcerpt(QStringLiteral("a\nb"), 3), QStringLiteral("a b"));
    }

    void entryRunsStatementsInOrder()
    {
        FakeAppShell shell;
        DataWindowFixture w(2, 3);
        // The 7 is the number by which runFormulaEntry() finds the window again.
        shell.add(0, 7, w.window);
        // Blank pieces between semicolons are skipped, so three statements remain.
        QVERIFY(!runFormulaEntry(7, QStringLiteral("c1 = 1;\n\n  ; c2 = sq(x)  ;\nc1 = 3"), 0, Reported));
        // The line feed between "c2 = sq(x)  ;" and "c1 = 3" is no separator,
        // but the ';' before it is.
        QCOMPARE(m_runs.size(), 3);
        QCOMPARE(dump(m_runs.at(0)), QStringLiteral("#1 6:1 30"));
        // sq(x) expands to m0 times m0, hence register 0 read twice, the multiplication, and the
        // store in column 2.
        QCOMPARE(dump(m_runs.at(1)), QStringLiteral("33 33 4 6:2 30"));
        QCOMPARE(dump(m_runs.at(2)), QStringLiteral("#3 6:1 30"));

        // Two lines without ';' are one statement.
        m_runs.clear();
        // The error concerns the joined statement as a whole, so not even "c1 = 1" is run.
        QVERIFY(runFormulaEntry(7, QStringLiteral("c1 = 1\nc2 = 2"), 0, Reported));
        QVERIFY(m_runs.isEmpty());
        QCOMPARE(messages(), QVector<int>{85});
    }

    void entryStopsAtTheFirstError()
    {
        FakeAppShell shell;
        DataWindowFixture w(2, 3);
        shell.add(0, 7, w.window);
        // Statements are compiled and run one at a time: "c1 = 1" has already run when the error
        // in the second one is found, and c3 is not reached.
        QVERIFY(runFormulaEntry(7, QStringLiteral("c1 = 1; c2 = foo; c3 = 3"), 0, Reported));
        QCOMPARE(m_runs.size(), 1);
        QCOMPARE(messages(), QVector<int>{85});

        // A failed run stops the rest too.
        m_runs.clear();
        m_failAt = 0;
        // The single recorded run is the failing one itself.
        QVERIFY(runFormulaEntry(7, QStringLiteral("c1 = 1; c3 = 3"), 0, Reported));
        QCOMPARE(m_runs.size(), 1);

        // A failed expansion runs nothing and is no error of the run.
        m_runs.clear();
        RecordingPromptService::installed()->clear();
        // The call of sq is left open, so the expansion reports 89, yet the entry returns false.
        QVERIFY(!runFormulaEntry(7, QStringLiteral("c1 = sq(2"), 0, Reported));
        QVERIFY(m_runs.isEmpty());
        QCOMPARE(messages(), QVector<int>{89});

        // Without the window every statement fails quietly.
        QVERIFY(runFormulaEntry(8, QStringLiteral("c1 = 1"), 0, Reported));
        QVERIFY(m_runs.isEmpty());
    }

    void scriptLinesLoseTheirComments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lines");
        // Each line gets a line feed, the last one included, so an empty text still yields one
        // empty line and "a" with a line feed yields two lines.
        QTest::newRow("empty") << "" << "\n";
        // The blank before the semicolon stays, and a line that is all comment leaves an empty
        // line behind.
        QTest::newRow("comment cut") << "c1 = 1 ; one\n; all of it\nc2 = 2" << "c1 = 1 \n\nc2 = 2\n";
        QTest::newRow("last line feed kept") << "a\n" << "a\n\n";
        QTest::newRow("only the first semicolon") << "a;b;c" << "a\n";
    }
    void scriptLinesLoseTheirComments()
    {
        QFETCH(QString, text);
        QFETCH(QString, lines);
        // In a script file a semicolon starts a comment, whereas in the text of an entry it
        // separates statements.
        QCOMPARE(scriptLinesWithoutComments(text), lines);
    }

    void scriptsWithoutTheRunner()
    {
        // Below the program nothing runs scripts: the entry says so.
        QVERIFY(runFormulaScriptText(QStringLiteral("c1 = 1"), 0, Reported));
        QCOMPARE(RecordingPromptService::installed()->count(), 1);
        // Without the execute step, "execute" is a formula like any other.
        FakeAppShell shell;
        DataWindowFixture w(2, 3);
        shell.add(0, 7, w.window);
        // With no step to claim it, the statement goes to the formula compiler and fails there.
        QVERIFY(runFormulaEntry(7, QStringLiteral("execute \"a\""), 0, Reported));
        QVERIFY(m_runs.isEmpty());
    }

    void executeStatementsRunTheirScripts()
    {
        FakeAppShell shell;
        DataWindowFixture w(2, 3);
        shell.add(0, 7, w.window);
        QVector<QPair<QString, int>> scripts;
        // Records the text and depth in a local list, so the runner is removed at the end of the
        // test.
        setFormulaScriptRunner([&scripts](const QString &script, int depth, FormulaRunFlags) {
            scripts.append({script, depth});
            return script.contains(QLatin1String("fails"));
        });
        setFormulaExecuteStep(std::make_unique<TextsStep>(QHash<QString, QString>{
            {"one", "c1 = 1 ; comment\nc2 = 2"}, {"bad", "fails"}}));
        QVERIFY(!runFormulaEntry(7, QStringLiteral("c1 = 1; execute one; c2 = 2; execute one"), 2, Reported));
        // Each file one level deeper than the text that names it, its
        // comments cut; the statements around them run on.
        QCOMPARE(scripts, (QVector<QPair<QString, int>>{{"c1 = 1 \nc2 = 2\n", 3}, {"c1 = 1 \nc2 = 2\n", 3}}));
        QCOMPARE(m_runs.size(), 2);
        // At the nesting limit the statement is skipped.
        scripts.clear();
        m_runs.clear();
        // Skipping is not an error: the entry returns false and "c1 = 1" still runs.
        QVERIFY(!runFormulaEntry(7, QStringLiteral("execute one; c1 = 1"), MaxScriptDepth, Reported));
        QVERIFY(scripts.isEmpty());
        QCOMPARE(m_runs.size(), 1);
        // A file that cannot be read and a script that fails end the text.
        m_runs.clear();
        // The first text fails in readScriptFile(), the second in the script runner; "c1 = 1" is
        // not reached in either.
        QVERIFY(runFormulaEntry(7, QStringLiteral("execute missing; c1 = 1"), 0, Reported));
        QVERIFY(runFormulaEntry(7, QStringLiteral("execute bad; c1 = 1"), 0, Reported));
        QVERIFY(m_runs.isEmpty());
        // A script that closed the data window ends it without an error.
        setFormulaScriptRunner([&shell](const QString &, int, FormulaRunFlags) {
            shell.remove(0, 7);
            return false;
        });
        // Only the missing window stops "c1 = 1" here, since the script itself reports success.
        QVERIFY(!runFormulaEntry(7, QStringLiteral("execute one; c1 = 1"), 0, Reported));
        QVERIFY(m_runs.isEmpty());
        setFormulaScriptRunner({});
        setFormulaExecuteStep(nullptr);
    }

    void macroStatementRunsTheMacro()
    {
        m_list.setMacros({macroNamed(QStringLiteral("Zero")), macroNamed(QStringLiteral("One")),
                          macroNamed(QStringLiteral("Two")), macroNamed(QStringLiteral("Fill"))});
        DataWindowFixture w(2, 3);
        // The text after the macro call is not compiled, so "whatever" causes no error, and the
        // runner gets the index of "Fill", 3.
        QVERIFY(!runFormulaStatement(w.window, QStringLiteral("macro(\"Fill\") + whatever"),
                                     Reported | FormulaRunFlag::StoreInCalculator));
        QCOMPARE(m_macroRuns, QVector<int>{3});
        QVERIFY(m_runs.isEmpty());
        // An unknown name: 92, and the run of index -1 is the runner's to refuse.
        QVERIFY(!runFormulaStatement(w.window, QStringLiteral("macro(\"fill\")"),
                                     Reported | FormulaRunFlag::StoreInCalculator));
        QCOMPARE(messages(), QVector<int>{92});
        QCOMPARE(m_macroRuns, (QVector<int>{3, -1}));
        // The list is shared by all tests and init() does not empty it.
        m_list.setMacros({});
    }

    void macroListMenus()
    {
        CalcEqnList list;
        // An empty list still offers one entry, which is disabled.
        QCOMPARE(list.menuActions().size(), 1);
        QCOMPARE(list.menuActions().first()->text(), QStringLiteral("Empty Menu"));
        QVERIFY(!list.menuActions().first()->isEnabled());
        QCOMPARE(list.popupMenu()->actions().size(), 1);

        // A macro with the minus sign as its whole name becomes a separator in the menu.
        const QString minus(textSyntaxChars()->minusSign);
        const QVector<CalculatorEqn> macros{macroNamed(QStringLiteral("A")), macroNamed(minus),
                                            macroNamed(QStringLiteral("B")), macroNamed(QStringLiteral("A"))};
        list.setMacros(macros);
        // Set twice on purpose: the entries are replaced and not added, so four remain instead of
        // eight.
        list.setMacros(macros);
        QCOMPARE(list.menuActions().size(), 4);
        QCOMPARE(list.popupMenu()->actions().size(), 4);
        QVERIFY(list.menuActions().at(1)->isSeparator());

        QSignalSpy chosen(&list, &CalcEqnList::runEqn);
        // The signal carries the index in the macro list, where the separator counts too, so the
        // third entry sends 2. Triggering the separator sends nothing.
        list.menuActions().at(2)->trigger();
        list.menuActions().at(1)->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), 2);

        // The last of two equal names; a trailing blank is another name.
        QCOMPARE(list.findMacro(QStringLiteral("A")), 3);
        QVERIFY(messages().isEmpty());
        QCOMPARE(list.findMacro(QStringLiteral("B ")), -1);
        QCOMPARE(messages(), QVector<int>{92});
        // An index outside 0 to 3 still gives an entry; both ends of this list are named "A".
        QCOMPARE(list.macroAt(99).name, QStringLiteral("A"));
        QCOMPARE(list.macroAt(-5).name, QStringLiteral("A"));

        QSignalSpy library(&list, &CalcEqnList::macroLibraryChanged);
        list.setLibraryText(QStringLiteral("x = m0;"));
        QCOMPARE(library.size(), 1);
    }

private:
    Calculator m_calculator;
    CalcEqnList m_list;
    QVector<CProgramData> m_runs;
    QVector<int> m_macroRuns;
    // Index in m_runs of the run that is to fail, or -1 for none.
    int m_failAt = -1;
};

ZP_CORE_TEST_MAIN(tst_FormulaRun)
#include "tst_FormulaRun.moc"
