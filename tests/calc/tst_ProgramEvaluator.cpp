/*
 * Runs macro programs through Calculator::runProgram over small data windows and checks what they
 * leave behind: cells, stack, registers, undo steps, messages and beeps. A test fills a table
 * outside the undo record, compiles the source text, runs it and reads the results; a true return
 * means that the run failed. The row evaluator and the block evaluator are run on equal tables and
 * must agree to the byte. The surroundings of a run are replaced by recorders: a shell that raises
 * the abort request, services that answer dialogs and waits from a script, a prompt recorder and a
 * beep counter. The shell, the beep count and the prompt recorder outlive a single test, so init()
 * puts them back before each one.
 */
#include "core/AbortCheck.h"
#include "core/AppServices.h"
#include "calc/BlockProgram.h"
#include "calc/CProgramData.h"
#include "calc/Calculator.h"
#include "calc/DecodedProgram.h"
#include "calc/MacroCompiler.h"
#include "calc/ProgramServices.h"
#include "datawindow/DataWindow.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/EvaluationPaths.h"
#include "support/FakeAppShell.h"
#include "support/Fixtures.h"
#include "support/MacroSource.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A shell whose abort request a test raises, at once or at the n-th time
// it is asked.
class AbortShell : public FakeAppShell
{
public:
    // Raises the request at once and keeps it raised until init() clears it. While it is set,
    // isAbortRequested() returns before counting, so asks stands still.
    bool abort = false;
    // The number of the ask that answers yes, counted from 1. With -1 no ask matches, because asks
    // only counts up from 0.
    int abortAtAsk = -1;
    // Counts the asks over the whole life of the shell. init() leaves it alone, so a test that
    // uses abortAtAsk must set it to 0 first; with 40 asks already counted, abortAtAsk = 3 would
    // no longer match.
    mutable int asks = 0;
    // The match is for equality, so the request is seen by one ask and the next ask answers no
    // again. The run has to act on that single answer.
    bool isAbortRequested() const override { return abort || ++asks == abortAtAsk; }
};

// Program services that answer from a script and record what was asked.
class ScriptedServices : public ProgramServices
{
public:
    // Installs itself for as long as it lives, and the destructor leaves no services installed.
    // Two objects alive together would take the place from each other, so a test holds one at a
    // time as a local.
    ScriptedServices() { setProgramServices(this); }
    ~ScriptedServices() override { setProgramServices(nullptr); }

    // Whether the user is taken to accept the prompt; false stands for cancelling it.
    bool promptAccepts = true;
    double promptAnswer = 0.0;
    bool inputAccepts = true;
    // The values that input() hands out, from the first label on. When it is shorter than the list
    // asked for, the remaining values stay as they came in.
    QVector<double> inputAnswer;
    // True makes openDocument() report a failure: the result is an error flag, like that of
    // runPlotScript(), while prompt() and input() return true for success.
    bool documentFails = false;
    bool scriptFails = false;
    // Called for every wait: a pause between steps (10 ms) or the trace's.
    std::function<void(int)> onWait;
    // Runs inside prompt(), after the request is recorded and before the answer is given, so a
    // test can raise an abort or close the window while the dialog counts as open.
    std::function<void()> onPrompt;
    // How many block statistics were really computed. A run that reuses an earlier result doesn't
    // come through here, which is what makes the reuse visible.
    int statistics = 0;

    // One line for each dialog, document or script request in the order they came, with the values
    // as they were before the scripted answer replaced them.
    QStringList asked;
    QVector<int> waits;

    bool prompt(QWidget *, const QString &title, const QString &label, double &value) override
    {
        asked.append(QStringLiteral("prompt %1 %2 %3").arg(title, label).arg(value));
        if (onPrompt)
            onPrompt();
        value = promptAnswer;
        return promptAccepts;
    }
    bool input(QWidget *, const QString &title, const QStringList &labels, QVector<double> &values) override
    {
        asked.append(QStringLiteral("input %1 %2 %3").arg(title, labels.join(',')).arg(values.size()));
        // Stops at the shorter of the two lists, so an answer longer than the number of values
        // asked for doesn't write past the end.
        for (int i = 0; i < values.size() && i < inputAnswer.size(); ++i)
            values[i] = inputAnswer.at(i);
        return inputAccepts;
    }
    void view(QWidget *, const QString &title, const QStringList &labels, const QVector<double> &values) override
    {
        QStringList shown;
        for (double v : values)
            shown.append(QString::number(v));
        asked.append(QStringLiteral("view %1 %2 %3").arg(title, labels.join(','), shown.join(',')));
    }
    bool openDocument(const QString &path) override
    {
        asked.append(QStringLiteral("open %1").arg(path));
        return documentFails;
    }
    bool runPlotScript() override
    {
        asked.append(QStringLiteral("script"));
        return scriptFails;
    }
    bool blockStatistic(double *out, int code, const Worksheet *sheet, int firstColumn, int lastColumn,
                        int firstRow, int lastRow) override
    {
        // Counts and then passes on to the real computation, so the tests can check the value of a
        // statistic as well as the number of times it was computed.
        ++statistics;
        return ProgramServices::blockStatistic(out, code, sheet, firstColumn, lastColumn, firstRow, lastRow);
    }
    // Returns without sleeping, so a traced or paused run takes no real time. The callback plays
    // the user: unless it steps, continues or aborts the calculator, a paused program just waits
    // again.
    void waitMs(int ms) override
    {
        waits.append(ms);
        if (onWait)
            onWait(ms);
    }
};

CProgramData compile(const QString &source)
{
    return compileMacroSource(source);
}

// Turns the columns of the table into double columns, so that fractions can be stored without
// rounding. The type change returns true on failure, hence the negation.
void makeDouble(DataWindow *w)
{
    for (int c = 0; c < w->worksheet()->columnCount(); ++c)
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, AbstractDataColumn::DoubleType, false));
}

// Stores a value and its state. The value goes in first, then the cell is marked valid and
// unmasked, and only then masked if asked for; a masked cell thus still holds its number, unlike a
// missing one.
void setCell(DataWindow *w, int c, int r, double v, bool masked = false)
{
    AbstractDataColumn &col = *w->worksheet()->column(c);
    col.setValue(r, v);
    col.setValidUnmasked(r);
    if (masked)
        col.setMasked(r);
}

// Compares with a relative tolerance of 1e-9 that becomes absolute below 1. For 2e6 the two may
// differ by 0.002, for 0.001 by 1e-9. A NaN on either side makes the comparison false.
bool close(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// The parsed corpus file: one table shared by the cases, and the cases themselves. Cells that
// aren't listed stay missing.
struct Corpus
{
    int columns = 0;
    int rows = 0;
    struct Cell
    {
        int c, r;
        double v;
        bool masked;
    };
    QVector<Cell> cells;
    struct Case
    {
        QString name;
        QString select;
        QString program;
        // The row count expected after the run, which may exceed that of the table when a program
        // writes further down.
        int rows = 0;
        // One list of tokens for each column, from column 0 on. "_" stands for an empty cell, a
        // leading "m" for a masked one.
        QVector<QStringList> expect;
    };
    QVector<Case> cases;
};

// Reads the corpus line by line; the first word says what the line holds. "case" starts a fresh
// case, the lines after it fill it in, and "end" stores it, so a case without its "end" is
// dropped. Lines with another first word are passed over. A file that can't be opened gives an
// empty corpus, which corpus_data() turns into a failure.
Corpus readCorpus()
{
    Corpus corpus;
    QFile file(fixturePath(QStringLiteral("calc"), QStringLiteral("program_corpus.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return corpus;
    Corpus::Case current;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        // Everything after the first blank is kept as one text, because program steps such as "x >
        // y" contain blanks themselves. The lines made of separate numbers use the split parts
        // instead.
        const QString rest = line.section(QLatin1Char(' '), 1);
        const QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (word == QLatin1String("table")) {
            corpus.columns = parts.at(0).toInt();
            corpus.rows = parts.at(1).toInt();
        } else if (word == QLatin1String("cell")) {
            QString v = parts.at(2);
            const bool masked = v.startsWith(QLatin1Char('m'));
            if (masked)
                v.remove(0, 1);
            corpus.cells.append({parts.at(0).toInt(), parts.at(1).toInt(), v.toDouble(), masked});
        } else if (word == QLatin1String("case")) {
            current = Corpus::Case();
            current.name = rest;
        } else if (word == QLatin1String("select")) {
            current.select = rest;
        } else if (word == QLatin1String("program")) {
            current.program = rest;
        } else if (word == QLatin1String("rows")) {
            current.rows = rest.toInt();
        } else if (word == QLatin1String("expect")) {
            // The first token is dropped and the position in the list becomes the column, so the
            // expect lines of a case must run in column order from 0 without gaps.
            current.expect.append(parts.mid(1));
        } else if (word == QLatin1String("end")) {
            corpus.cases.append(current);
        }
    }
    return corpus;
}

// What the cells of a column differ in from the expected tokens, empty
// when they agree.
QString compareColumn(const DataWindow *w, int c, const QStringList &tokens)
{
    // Checks as many rows as there are tokens and reports the first difference. For an empty token
    // the value isn't looked at; for the others presence, mask and value must agree. The token
    // "m3" fails on an unmasked 3 as well as on a masked 4.
    const AbstractDataColumn &col = *w->worksheet()->column(c);
    for (int r = 0; r < tokens.size(); ++r) {
        QString t = tokens.at(r);
        if (t == QLatin1String("_")) {
            if (col.hasValue(r))
                return QStringLiteral("c%1 r%2: %3 where empty").arg(c).arg(r).arg(col.value(r), 0, 'g', 17);
            continue;
        }
        const bool masked = t.startsWith(QLatin1Char('m'));
        if (masked)
            t.remove(0, 1);
        const double want = t.toDouble();
        if (!col.hasValue(r) || col.isMasked(r) != masked || !close(col.value(r), want))
            return QStringLiteral("c%1 r%2: %3%4 (has %5), want %6%7")
                .arg(c)
                .arg(r)
                .arg(col.isMasked(r) ? "m" : "")
                .arg(col.value(r), 0, 'g', 17)
                .arg(col.hasValue(r))
                .arg(masked ? "m" : "")
                .arg(want, 0, 'g', 17);
    }
    return QString();
}

} // namespace

// Each slot sets up its own window and calculator; what the slots share is the shell and the beep
// counter below. Slots ending in _data supply the rows of the slot with the same name.
class tst_ProgramEvaluator : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so a request raised in one test would reach the next if
    // init() didn't clear it.
    AbortShell shell;
    int beeps = 0;

    RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

    // Runs source once over the window (mode 0, run kind 2 unless given).
    bool run(Calculator &calc, DataWindow *w, const QString &source, int runKind = 2, int mode = 0)
    {
        AbortCheck abort(500);
        abort.begin();
        const bool failed = calc.runProgram(w, compile(source), &abort, mode, runKind);
        abort.end();
        return failed;
    }

private slots:
    void init()
    {
        shell.abort = false;
        shell.abortAtAsk = -1;
        beeps = 0;
        // The hook captures this object and counts beeps from here until cleanup() takes it away.
        // The count starts at 0 for each data row, so a failed run can be checked for exactly one
        // beep.
        setAppBeepHook([this] { ++beeps; });
        prompts()->clear();
    }
    void cleanup() { setAppBeepHook({}); }

    void corpus_data()
    {
        QTest::addColumn<int>("index");
        const Corpus corpus = readCorpus();
        // A missing or unreadable corpus fails here; without the check the test would have no rows
        // and pass without testing anything.
        QVERIFY(!corpus.cases.isEmpty());
        for (int i = 0; i < corpus.cases.size(); ++i)
            QTest::newRow(qPrintable(corpus.cases.at(i).name)) << i;
    }

    // Programs over a table with missing and masked cells give the columns
    // computed independently, as one undo step that undoes and redoes to
    // the exact bytes.
    void corpus()
    {
        QFETCH(int, index);
        // Parsed once and kept for the later data rows. The index fetched above fits because
        // corpus_data() reads the same file in the same order.
        static const Corpus corpus = readCorpus();
        const Corpus::Case &k = corpus.cases.at(index);
        DataWindowFixture f(corpus.columns, corpus.rows);
        // The filling stays off the undo stack; otherwise the check for a single step after the
        // run would count it too, and undo would not lead back to the filled table.
        f.unrecorded([&](DataWindow *w) {
            makeDouble(w);
            for (const Corpus::Cell &cell : corpus.cells)
                setCell(w, cell.c, cell.r, cell.v, cell.masked);
        });
        if (k.select == QLatin1String("cell")) {
            f.grid.setCurrentCell(DataTableCell(0, 0), true, false);
        } else {
            const QStringList s = k.select.split(QLatin1Char(' '));
            // The four numbers are first row, first column, last row, last column. The current
            // cell is put at the start of the range.
            const DataTableCellRange range(s.at(0).toInt(), s.at(1).toInt(), s.at(2).toInt(), s.at(3).toInt());
            f.grid.setSelectionRange(range, range.startCell(), false);
        }
        const QByteArray before = f.bytes(true);
        Calculator calc;
        {
            // The row evaluator alone, into a copy: the block evaluator
            // below must leave the same bytes.
            DataWindowFixture rows(corpus.columns, corpus.rows);
            rows.unrecorded([&](DataWindow *w) {
                makeDouble(w);
                for (const Corpus::Cell &cell : corpus.cells)
                    setCell(w, cell.c, cell.r, cell.v, cell.masked);
            });
            // The copy needs the same selection and current cell as the first table, since they
            // take part in choosing the rows of the run and are compared as part of the outcome.
            rows.grid.setSelectionRange(f.grid.selectionRange(), f.grid.currentCell(), false);
            Calculator rowsCalc;
            const EvaluationPathScope scope(ProgramEvaluator::EvaluationPath::Rows);
            QVERIFY(!run(rowsCalc, rows.window, k.program, 1));
            // This scope lies inside the one for rows and takes over for the second run. Both end
            // with the block, in reverse order, so the choice made for one case doesn't leak into
            // the next.
            const EvaluationPathScope blocks(ProgramEvaluator::EvaluationPath::Blocks);
            QVERIFY(!run(calc, f.window, k.program, 1));
            QVERIFY(rows.bytes(true) == f.bytes(true));
            // Equal tables alone wouldn't be enough: the stack, registers and other calculator
            // state must agree too, because a later program goes on from them.
            QVERIFY(calculatorState(rowsCalc) == calculatorState(calc));
        }
        QCOMPARE(prompts()->count(), 0);
        QCOMPARE(f->worksheet()->rowCount(), k.rows);
        for (int c = 0; c < k.expect.size(); ++c) {
            const QString diff = compareColumn(f.window, c, k.expect.at(c));
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
        }
        QVERIFY(f->modified);
        // One step for the whole run, however many rows and columns it wrote. The bytes are taken
        // again after the run so that redo is held to the exact result, not just to the tolerance
        // of the expected tokens.
        QCOMPARE(f.stack()->count(), 1);
        const QByteArray after = f.bytes(true);
        f.stack()->undo();
        QVERIFY(f.bytes(true) == before);
        f.stack()->redo();
        QVERIFY(f.bytes(true) == after);
    }

    void blockForm_data()
    {
        QTest::addColumn<QString>("source");
        // Whether BlockProgram::compile() must accept the program. False rows still run in both
        // settings and must give equal results, as the block setting then falls back to the row
        // evaluator.
        QTest::addColumn<bool>("blocks");
        // Reads, their missing and masked cells ending a row's pass, and
        // writes at each level.
        QTest::newRow("two reads") << "rclv 0|2|*|rclv 1|+|stov 3" << true;
        QTest::newRow("a write before a read") << "rclv 0|stov 3|rclv 1|stov 4" << true;
        QTest::newRow("registers at two levels") << "rclv 0|sto 5|rclv 1|rcl 5|*|sto 6|stov 3" << true;
        QTest::newRow("a column read twice") << "rclv 0|stov 3|rclv 0|x^2|stov 4" << true;
        QTest::newRow("a column read, then written") << "rclv 3|1|+|stov 3" << true;
        // Column 2 is an integer column, and most products with 1e30 are far outside what it can
        // hold. Where the cell is 0, as in row 4 with 4 * 0.75 - 3, the sum fits, so both cases
        // occur in one column.
        QTest::newRow("into a long column") << "rclv 0|1e30|*|rclv 1|+|stov 2" << true;
        QTest::newRow("stop before the end") << "rclv 0|stov 3|stop|rclv 1|stov 4" << true;
        // The steps of a row, each over the block.
        QTest::newRow("failed factorials raise flag 0") << "rclv 0|factorial|stov 3" << true;
        QTest::newRow("erf and erfc") << "rclv 0|erf|stov 3|rclv 1|erfc|stov 4" << true;
        QTest::newRow("pair steps") << "rclv 0|-1|x<>y|r->p|stov 3|x<>y|stov 4|rclv 1|rclv 0|p->r|+|stov 4"
                                    << true;
        QTest::newRow("index and mod") << "index|3|mod|rclv 0|*|stov 3" << true;
        QTest::newRow("size") << "size|*|rclv 0|+|stov 3" << true;
        QTest::newRow("int frac norm inorm")
            << "rclv 0|int|rclv 1|frac|+|stov 3|rclv 1|50|+|norm|rclv 0|inorm|+|stov 4" << true;
        QTest::newRow("logs and powers") << "rclv 0|sqrt|ln|rclv 1|log|+|exp|10^x|rclv 1|rclv 0|y^x|+|stov 3"
                                         << true;
        QTest::newRow("trigonometry in degrees")
            << "rclv 0|sin|cos|tan|inv-sin|rclv 1|inv-cos|+|inv-tan|->rad|->deg|1/x|+/-|abs|stov 3" << true;
        // Column 1 is 0 where r % 17 is 2. In row 19 both cells are present and unmasked, so 1.5
        // is divided by 0 there.
        QTest::newRow("division and mod by zero") << "rclv 0|rclv 1|/|rclv 0|rclv 1|mod|+|stov 3" << true;
        QTest::newRow("bool and ifelse")
            << "rclv 0|rclv 1|bool 4|rclv 0|rclv 1|bool 7|+|rclv 0|2|3|ifelse|+|rclv 1|rclv 0|bool 1|+|stov 3"
            << true;
        QTest::newRow("probability of a column") << "rclv 1|2|3|rclv 0|pfdist|stov 3|rclv 1|4|ptdist|stov 4"
                                                 << true;
        QTest::newRow("enter squares") << "rclv 0|enter|*|stov 3" << true;
        QTest::newRow("a double constant") << "rclv 0|0.123456789012|*|pi|+|version|+|stov 3" << true;
        // Puts 27 values on the stack, two cells and 25 constants, before the first operation.
        // Then 24 + 25 = 49 and 23 * 49 = 1127 go to column 3.
        QTest::newRow("a deep stack") << "rclv 0|rclv 1|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|"
                                         "24|25|+|*|stov 3"
                                      << true;
        // The register is set to 0 at the start of each pass, so no row depends on the one before
        // it: a cell of 1.5 gives (0 + 1.5) * 2 = 3. The running sum further down lacks that
        // reset, and its rows have to run one after the other.
        QTest::newRow("register arithmetic after a write") << "0|sto 4|rclv 0|add 4|2|mul 4|rcl 4|stov 3" << true;
        QTest::newRow("a call") << "1|xeq 1|stov 3|stop|lbl 1|rclv 0|+|rtn" << true;
        // Register 9 is prepared as 0, so the test compares 0 > 0, fails and skips the jump:
        // column 3 gets column 0. The test reads no cell, so its outcome is the same for the rows
        // of a block.
        QTest::newRow("a test of a register") << "rcl 9|0|x > y|gto 1|rclv 0|stov 3|stop|lbl 1|rclv 1|stov 3"
                                              << true;
        QTest::newRow("swaps back") << "rclv 0|sto 5|x<>y|x<>y|stov 3" << true;
        // The stack as each row leaves it: a level the rows never touch, the
        // stack turned round by a level a row, two levels swapped each row
        // (an odd count of rows in the last block); in rows that all run the
        // whole program, and in rows some of which end at a missing value.
        QTest::newRow("a level kept under the row's") << "index|stov 4|x<>y" << true;
        QTest::newRow("the stack turned round") << "index|stov 4|down" << true;
        QTest::newRow("two levels swapped each row") << "index|stov 4|down|x<>y" << true;
        QTest::newRow("two levels swapped in the rows read") << "rclv 0|stov 4|down|x<>y" << true;
        // What keeps the row evaluator.
        QTest::newRow("a test of a cell") << "rclv 0|0|x > y|1|stov 3" << false;
        QTest::newRow("a level the row did not push") << "+|stov 3" << false;
        QTest::newRow("a swap into an earlier row's value") << "rclv 0|x<>y|stov 3" << false;
        QTest::newRow("up and down") << "rclv 0|up|rclv 1|down|+|stov 3" << false;
        QTest::newRow("a running sum in a register") << "rclv 0|add 7|rcl 7|stov 3" << false;
        // Reads back what the same pass has just written. The accepted case above reads column 3
        // before writing it, which a block can do in one go.
        QTest::newRow("a written column read") << "rclv 0|stov 3|rclv 3|stov 4" << false;
        QTest::newRow("ends with the lift off") << "rclv 0|stov 3|enter" << false;
        QTest::newRow("the generator") << "ran#|stov 3" << false;
        QTest::newRow("a string") << "\"a\"|rclv 0|stov 3" << false;
        QTest::newRow("sections") << "entry|0|sto 1|end|rclv 0|stov 3" << false;
        QTest::newRow("a running sum") << "rsum 0|stov 3" << false;
    }

    // The block evaluator runs a program exactly as the row evaluator does:
    // two copies of a table of two blocks of rows and some, with missing
    // and masked cells, give the same bytes, undo steps, calculators and
    // messages; the programs it cannot run keep the row evaluator.
    void blockForm()
    {
        QFETCH(QString, source);
        QFETCH(bool, blocks);
        // Two full blocks and a partial one of 53 rows, so that full blocks, the change from one
        // block to the next and an odd remainder are covered in one run.
        constexpr int Rows = 2 * BlockProgram::BlockRows + 53;
        const auto fill = [](DataWindow *w) {
            makeDouble(w);
            QVERIFY(!w->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::LongType, false));
            // The periods 7, 11, 5 and 9 have no common factor, so missing and masked cells of the
            // two columns meet in varying combinations. Row 3 has no value in column 0, row 5
            // holds a masked 0.75 there, row 2 has no value in column 1 and row 4 holds a masked 1
            // there.
            for (int r = 0; r < Rows; ++r) {
                if (r % 7 != 3)
                    setCell(w, 0, r, (r % 13) * 0.75 - 3, r % 11 == 5);
                if (r % 5 != 2)
                    setCell(w, 1, r, (r % 17) * 0.5 - 1, r % 9 == 4);
                // Column 3 is filled in every third row only, so writes meet both existing and
                // empty cells, and rows that end early must leave the old values in place.
                if (r % 3 == 0)
                    setCell(w, 3, r, r * 0.25);
            }
        };
        // Gives both calculators a full stack of distinct values and distinct registers. A level
        // or register that one evaluator moves wrongly then shows up as a difference; equal zeros
        // would hide it.
        const auto prepare = [](Calculator &calc) {
            calc.clearStack();
            for (int i = 0; i < Calculator::StackDepth; ++i)
                calc.pushValue(100.0 + i, true);
            for (int i = 0; i < Calculator::RegisterCount; ++i)
                calc.registers[i] = i == 9 ? 0.0 : i * 1.5;
        };
        const CProgramData program = compile(source);
        // The first pass sets just a current cell, the second a selection from row 5 to row Rows -
        // 9, so the rows of the run then neither start at row 0 nor end with the table.
        for (const bool range : {false, true}) {
            DataWindowFixture byRows(5, Rows), byBlocks(5, Rows);
            byRows.unrecorded(fill);
            byBlocks.unrecorded(fill);
            const DataTableCellRange selection(5, 0, Rows - 9, 4);
            for (DataWindowFixture *f : {&byRows, &byBlocks}) {
                if (range)
                    f->grid.setSelectionRange(selection, selection.startCell(), false);
                else
                    f->grid.setCurrentCell(DataTableCell(0, 0), true, false);
            }
            const QByteArray before = byRows.bytes(true);
            Calculator rowsCalc, blocksCalc;
            prepare(rowsCalc);
            prepare(blocksCalc);
            AbortCheck abort(500);
            abort.begin();
            QVector<int> messages[2];
            int beepsOf[2] = {};
            {
                const EvaluationPathScope scope(ProgramEvaluator::EvaluationPath::Rows);
                QVERIFY(!rowsCalc.runProgram(byRows.window, program, &abort, 0, 1));
                messages[0] = prompts()->numbers();
                beepsOf[0] = beeps;
            }
            // What the block form makes of the program, with the set-up of
            // the run that has just been made.
            DecodedProgram code;
            code.decode(program);
            // Has to come between the two runs: blocksCalc still holds the prepared stack and
            // registers, while rowsCalc already carries the run state set up by its run.
            QCOMPARE(bool(BlockProgram::compile(code, {BlockProgram::Mode::Rows, &blocksCalc, &rowsCalc.runState})),
                     blocks);
            // The recorders are emptied so that the block run's messages and beeps are counted
            // apart from the row run's.
            prompts()->clear();
            beeps = 0;
            {
                const EvaluationPathScope scope(ProgramEvaluator::EvaluationPath::Blocks);
                QVERIFY(!blocksCalc.runProgram(byBlocks.window, program, &abort, 0, 1));
                messages[1] = prompts()->numbers();
                beepsOf[1] = beeps;
            }
            abort.end();
            QCOMPARE(messages[1], messages[0]);
            QCOMPARE(beepsOf[1], beepsOf[0]);
            const QByteArray after = byRows.bytes(true);
            // Guards against a program that does nothing in both evaluators, which would make the
            // comparison of the tables worthless.
            QVERIFY(after != before);
            QVERIFY(byBlocks.bytes(true) == after);
            QVERIFY(calculatorState(blocksCalc) == calculatorState(rowsCalc));
            QCOMPARE(byBlocks.stack()->count(), 1);
            QCOMPARE(byRows.stack()->count(), 1);
            byBlocks.stack()->undo();
            QVERIFY(byBlocks.bytes(true) == before);
            byBlocks.stack()->redo();
            QVERIFY(byBlocks.bytes(true) == after);
        }
    }

    // Escape stops a long run between two blocks: the blocks before stand,
    // the run fails with a beep and undoes as one step; and the events that
    // keep the busy spinner turning are processed between blocks.
    void abortBetweenBlocks()
    {
        // Room for 13 blocks, the last with 10 rows. The first part needs blocks left over after
        // the abort, the second needs more than eleven polls before the last row is written.
        constexpr int Rows = 12 * BlockProgram::BlockRows + 10;
        DataWindowFixture f(2, Rows);
        f.unrecorded(makeDouble);
        const QByteArray before = f.bytes(true);
        const EvaluationPathScope scope(ProgramEvaluator::EvaluationPath::Blocks);
        Calculator calc;
        // The third ask says yes, when two blocks are finished. The rows up to 2 * BlockRows - 1
        // then hold their own index and the next row is still empty.
        shell.abortAtAsk = 3;
        shell.asks = 0;
        QVERIFY(run(calc, f.window, QStringLiteral("index|stov 1"), 1));
        shell.abortAtAsk = -1;
        QCOMPARE(beeps, 1);
        const AbstractDataColumn &col = *f->worksheet()->column(1);
        QCOMPARE(col.value(2 * BlockProgram::BlockRows - 1), double(2 * BlockProgram::BlockRows - 1));
        QVERIFY(!col.hasValue(2 * BlockProgram::BlockRows));
        QCOMPARE(f.stack()->count(), 1);
        f.stack()->undo();
        QVERIFY(f.bytes(true) == before);

        // An interval of no time: every eleventh poll processes events.
        qint64 now = 0;
        // The clock is a function that moves on by 10 with each reading, so whether time has
        // passed doesn't depend on the speed of the machine.
        AbortCheck abort(0, [&now] { return now += 10; });
        abort.begin();
        bool handledDuringTheRun = false;
        bool handled = false;
        // A timer of 0 ms fires when events are next processed. If the last row is still empty
        // then, that happened inside the run and not after it.
        QTimer::singleShot(0, [&] {
            handled = true;
            handledDuringTheRun = !f->worksheet()->column(1)->hasValue(Rows - 1);
        });
        QVERIFY(!calc.runProgram(f.window, compile(QStringLiteral("index|stov 1")), &abort, 0, 2));
        abort.end();
        QVERIFY(handled);
        QVERIFY(handledDuringTheRun);
        QCOMPARE(f->worksheet()->column(1)->value(Rows - 1), double(Rows - 1));
    }

    // Run kind 2 writes the same cells without any undo step.
    void runWithoutUndo()
    {
        DataWindowFixture f(3, 10);
        f.unrecorded([](DataWindow *w) {
            makeDouble(w);
            for (int r = 0; r < 10; ++r)
                setCell(w, 0, r, r);
        });
        Calculator calc;
        // Writing to column 4 of a table with three columns appends columns 3 and 4, so the count
        // becomes 5. Row 9 gives 9 squared = 81.
        QVERIFY(!run(calc, f.window, QStringLiteral("rclv 0|x^2|stov 4"), 2));
        QCOMPARE(f.stack()->count(), 0);
        QVERIFY(!f->worksheet()->undoRecordingOff);
        QCOMPARE(f->worksheet()->columnCount(), 5);
        QCOMPARE(f->worksheet()->column(4)->value(9), 81.0);
        QVERIFY(f->modified);
    }

    void controlFlow_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("failed");
        // The number of the message the run must show, with -1 for no message.
        QTest::addColumn<int>("message");
        QTest::addColumn<double>("x");

        // Register 1 counts the calls. On the 20th the test 20 > 20 fails, the next call is
        // skipped and the returns unwind. With a limit of 21 the 20th call still finds 21 > 20 and
        // calls once more; that call fails with 21 in X.
        QTest::newRow("20 nested xeq")
            << "xeq 1|rcl 1|stop|lbl 1|1|add 1|rcl 1|20|x > y|xeq 1|rtn" << false << -1 << 20.0;
        QTest::newRow("21 nested xeq") << "xeq 1|rcl 1|stop|lbl 1|1|add 1|rcl 1|21|x > y|xeq 1|rtn" << true << 68
                                       << 21.0;
        QTest::newRow("rtn alone goes on") << "1|rtn|2|+" << false << -1 << 3.0;
        // Register 3 holds 7, so the call goes to label 7. After the return the program goes on
        // behind the call and 5 ends up in X.
        QTest::newRow("xeqi through a register") << "7|sto 3|xeqi 3|5|stop|lbl 7|2|rtn" << false << -1 << 5.0;
        QTest::newRow("gto undefined") << "gto 12" << true << 73 << 0.0;
        QTest::newRow("gtoi content beyond labels") << "250|sto 0|gtoi 0" << true << 73 << 250.0;
        QTest::newRow("later label wins") << "gto 1|lbl 1|1|stop|lbl 1|2" << false << -1 << 2.0;
        // Register 1 goes 5, 4, 3, 2, 1, 0, and the jump is skipped once it has come down to the
        // limit 0 in X: five rounds. The isg loop below goes on while the register is at most 3
        // and stops at 4, after four rounds.
        QTest::newRow("dse loop") << "5|sto 1|0|sto 2|lbl 1|1|add 2|0|dse 1|gto 1|rcl 2" << false << -1 << 5.0;
        QTest::newRow("isg loop") << "0|sto 1|0|sto 2|lbl 1|1|add 2|3|isg 1|gto 1|rcl 2" << false << -1 << 4.0;
        // X is the number entered last: here X = 2 and Y = 1, so the test holds and the next step
        // runs. In the following row X = 1 and Y = 2, the test fails, and the 10 is skipped.
        QTest::newRow("x > y holds") << "1|2|x > y|10|stop" << false << -1 << 10.0;
        QTest::newRow("x > y fails skips") << "2|1|x > y|10" << false << -1 << 1.0;
        QTest::newRow("x <= y") << "2|1|x <= y|10" << false << -1 << 10.0;
        QTest::newRow("x >= y equal") << "3|3|x >= y|10" << false << -1 << 10.0;
        QTest::newRow("x < y skips") << "1|3|x < y|10" << false << -1 << 3.0;
        // In doubles 0.1 * 3 is 0.30000000000000004, not 0.3, so the test for equality must allow
        // a small difference to hold.
        QTest::newRow("x = y nearly") << "0.1|3|*|0.3|x = y|10" << false << -1 << 10.0;
        // The skip must take the constant 10 as a whole and nothing after it: 5 + 11 = 16.
        QTest::newRow("x != y skips a double") << "5|5|x != y|10|11|+" << false << -1 << 16.0;
        // The address is the row plus the column in hundredths: 0.01 means row 0, column 1, which
        // is empty. Address 0 in the next row is the cell with 42, where the test fails and 42
        // stays in X.
        QTest::newRow("test of an empty cell") << "0.01|sto 5|rcli 5|test 1|7" << false << -1 << 7.0;
        QTest::newRow("test of a filled cell") << "0|sto 5|rcli 5|test 1|7" << false << -1 << 42.0;
        QTest::newRow("test 2 of a masked cell") << "0.02|sto 5|rcli 5|test 2|7" << false << -1 << 7.0;
        QTest::newRow("test flag 0 after a failed function") << "-1|factorial|test 0|8" << false << -1 << 8.0;
        QTest::newRow("abort step") << "1|abort|2" << true << -1 << 1.0;
        QTest::newRow("bool") << "3|2|bool 0|5|4|bool 2|+" << false << -1 << 1.0;
        QTest::newRow("bool of NaN") << "0|-4|sqrt|bool 7" << false << -1 << 0.0;
        // The condition lies below the two choices: 1 picks 20, 0 picks 30, and the sum is 50.
        QTest::newRow("ifelse") << "1|20|30|ifelse|0|20|30|ifelse|+" << false << -1 << 50.0;
        // After enter the next number replaces X and doesn't push the stack up: 4 and 5 give 9.
        QTest::newRow("enter stops the lift") << "4|enter|5|+" << false << -1 << 9.0;
        QTest::newRow("strings") << "\"abc\"|stoa 3|\"x\"|rcla 3|version" << false << -1 << 500.0;
        // Register 4 holds 9 and serves as a pointer: 6 goes into register 9, is recalled from
        // there, and adding 2 in place leaves 8.
        QTest::newRow("indirect registers") << "9|sto 4|6|stor 4|rclr 4|2|addi 4|rcl 9" << false << -1 << 8.0;
        QTest::newRow("stor content out of range") << "150|sto 4|stor 4" << true << 67 << 150.0;
        QTest::newRow("divide by zero register") << "4|sto 2|0|div 2|rcl 2" << false << -1
                                                 << Calculator::ErrorValue;
        QTest::newRow("int frac") << "-2.75|int|-2.75|frac|+" << false << -1 << -2.75;
        QTest::newRow("size") << "size|*" << false << -1 << 15.0;
        QTest::newRow("norm and inorm") << "97.5|norm|inorm" << false << -1 << 97.5;
    }

    // Jumps, calls, tests and stack steps on a table whose only filled cell
    // (42 at the top left) the address tests read.
    void controlFlow()
    {
        QFETCH(QString, source);
        QFETCH(bool, failed);
        QFETCH(int, message);
        QFETCH(double, x);
        DataWindowFixture f(3, 5);
        f.unrecorded([](DataWindow *w) {
            makeDouble(w);
            setCell(w, 0, 0, 42.0);
            setCell(w, 2, 0, 4.0, true);
        });
        Calculator calc;
        QCOMPARE(run(calc, f.window, source), failed);
        QCOMPARE(prompts()->numbers(), message < 0 ? QVector<int>() : QVector<int>{message});
        QVERIFY2(std::fabs(calc.x() - x) <= 1e-9 * std::max(1.0, std::fabs(x)), qPrintable(QString::number(calc.x())));
        // A failed run beeps once, also when it shows no message, as with the abort step.
        QCOMPARE(beeps, failed ? 1 : 0);
        QVERIFY(!calc.running);
    }

    // The entry section runs once before the first row, the exit section
    // once after the last, also when the last row's pass was skipped.
    void entryAndExit()
    {
        DataWindowFixture f(2, 5);
        f.unrecorded([](DataWindow *w) {
            makeDouble(w);
            // Row 4 gets no value, so the pass of the last row ends at its first step, and the
            // exit section still has to run after it.
            for (int r = 0; r < 4; ++r)
                setCell(w, 0, r, r + 1);
        });
        Calculator calc;
        const QString source = QStringLiteral(
            "rclv 0|rcl 1|+|sto 1|1|add 2|stop|entry|100|sto 1|0|sto 2|end|exit|rcl 1|sto 3|rcl 2|end");
        QVERIFY(!run(calc, f.window, source));
        // The entry section puts 100 into register 1, and the passes add 1 + 2 + 3 + 4, which
        // makes 110. Register 2 counts the passes that got past the read: 4, not 5.
        QCOMPARE(calc.registers[3], 110.0);
        QCOMPARE(calc.registers[2], 4.0);
        // A run without set-up reuses the rows and sections: nothing pending.
        calc.registers[1] = 0;
        // Run kind 0 must not run the entry section again: starting from the 0 set above, the rows
        // give 10, where a second entry would give 110. It also runs without an abort check.
        QVERIFY(!calc.runProgram(f.window, compile(source), nullptr, 0, 0));
        QCOMPARE(calc.registers[1], 10.0);
    }

    // prmt, inpt and view act in the first row only; cancelling ends the
    // run without a message.
    void dialogs()
    {
        DataWindowFixture f(2, 3);
        f.unrecorded(makeDouble);
        ScriptedServices services;
        services.promptAnswer = 2.5;
        services.inputAnswer = {7, 8};
        Calculator calc;
        calc.stringRegisters[4] = QStringLiteral("width");
        calc.registers[4] = 1.0;
        calc.stringRegisters[0] = QStringLiteral("a");
        calc.stringRegisters[1] = QStringLiteral("b");
        // The string in X is the title of the dialogs, and string register n labels register n.
        // The prompt offers the 1 held in register 4 and stores 2.5 there; the input fills
        // registers 0 and 1, which the view then shows.
        const QString source = QStringLiteral("\"Size\"|prmt 4|inpt 2|view 2|index|stov 1");
        QVERIFY(!run(calc, f.window, source));
        QCOMPARE(services.asked, QStringList({QStringLiteral("prompt Size width 1"),
                                              QStringLiteral("input Size a,b 2"),
                                              QStringLiteral("view Size a,b 7,8")}));
        QCOMPARE(calc.registers[4], 2.5);
        QCOMPARE(f->worksheet()->column(1)->value(2), 2.0);

        services.asked.clear();
        services.inputAccepts = false;
        QVERIFY(run(calc, f.window, QStringLiteral("inpt 2|index|stov 1|1|sto 9")));
        QCOMPARE(services.asked.size(), 1);
        // The step after the cancelled dialog didn't run: register 9 keeps its 0.
        QCOMPARE(calc.registers[9], 0.0);
        QCOMPARE(prompts()->count(), 0);

        services.asked.clear();
        QVERIFY(!run(calc, f.window, QStringLiteral("\"doc.yda\"|sload|srun")));
        QCOMPARE(services.asked, QStringList({QStringLiteral("open doc.yda"), QStringLiteral("script")}));
        services.scriptFails = true;
        QVERIFY(run(calc, f.window, QStringLiteral("srun")));
    }

    // An abort while the program pauses between steps ends the run at once:
    // the rows after it are not written.
    void abortDuringPause()
    {
        DataWindowFixture f(2, 4);
        f.unrecorded(makeDouble);
        ScriptedServices services;
        Calculator calc;
        int pauses = 0;
        // The first two waits step through index and stov in row 0. The third comes before the
        // first step of row 1 and raises the abort there, so row 0 has its value and row 1
        // doesn't.
        services.onWait = [&](int) {
            if (++pauses == 3)
                shell.abort = true;
            else
                calc.singleStep();
        };
        QSignalSpy steps(&calc, &Calculator::ShowCurrentStep);
        // The last two arguments are run kind 2 and mode 1; in this mode the program pauses from
        // its first step on, as the step numbers 0 and 1 below show.
        QVERIFY(run(calc, f.window, QStringLiteral("index|stov 1"), 2, 1));
        QCOMPARE(beeps, 1);
        QVERIFY(f->worksheet()->column(1)->hasValue(0));
        QVERIFY(!f->worksheet()->column(1)->hasValue(1));
        QVERIFY(steps.count() >= 2);
        QCOMPARE(steps.at(0).at(0).toInt(), 0);
        QCOMPARE(steps.at(1).at(0).toInt(), 1);
    }

    // Stepping: a single-step request goes one step on, run/stop switches
    // to the trace (400 ms through the services), r/s pauses a run without
    // pauses, and ending the pauses runs to the end.
    void pauses()
    {
        DataWindowFixture f(2, 3);
        f.unrecorded(makeDouble);
        ScriptedServices services;
        Calculator calc;
        int round = 0;
        services.onWait = [&](int ms) {
            // Waits of other lengths belong to the trace and must not advance the script;
            // otherwise its 400 ms waits would use up the rounds meant for the pauses.
            if (ms != 10)
                return;
            ++round;
            if (round == 1)
                calc.singleStep();
            else if (round == 2)
                calc.runStop();
            else
                calc.endRunStop();
        };
        QSignalSpy steps(&calc, &Calculator::ShowCurrentStep);
        QVERIFY(!run(calc, f.window, QStringLiteral("1|r/s|2|3|+|stov 1"), 2, 0));
        QCOMPARE(f->worksheet()->column(1)->value(2), 5.0);
        QVERIFY(services.waits.contains(400));
        // Mode 0 runs step 0 without stopping, so the first step shown is step 1, the r/s.
        QCOMPARE(steps.at(0).at(0).toInt(), 1);
        QCOMPARE(calc.runStopRequested, false);
        QVERIFY(!calc.running);
    }

    void damagedByteCode_data()
    {
        QTest::addColumn<int>("opcode");
        QTest::addColumn<double>("operand");
        // What register 0 holds before the run. The indirect steps with operand 0 take their
        // register number or cell address from it, so the bad value can come from the register
        // instead of the step.
        QTest::addColumn<double>("register0");
        QTest::addColumn<int>("message");
        QTest::addColumn<bool>("failed");

        QTest::newRow("string register 12") << 60 << 12.0 << 0.0 << 77 << true;
        QTest::newRow("free string entry") << 59 << 2.0 << 0.0 << 71 << true;
        QTest::newRow("string outside the table") << 59 << 500.0 << 0.0 << 72 << true;
        QTest::newRow("negative string index") << 59 << -3.0 << 0.0 << 72 << true;
        QTest::newRow("sto 150") << 32 << 150.0 << 0.0 << 78 << true;
        QTest::newRow("rcl NaN") << 33 << kNaN << 0.0 << 78 << true;
        QTest::newRow("addi content 1e9") << 82 << 0.0 << 1e9 << 78 << true;
        QTest::newRow("divi content -1") << 85 << 0.0 << -1.0 << 78 << true;
        QTest::newRow("rclr content -3") << 92 << 0.0 << -3.0 << 67 << true;
        QTest::newRow("dse 300") << 41 << 300.0 << 0.0 << 78 << true;
        QTest::newRow("peek 120") << 57 << 120.0 << 0.0 << 78 << true;
        QTest::newRow("stoi 100") << 42 << 100.0 << 0.0 << 78 << true;
        QTest::newRow("stoi negative address") << 42 << 0.0 << -1.0 << 69 << true;
        QTest::newRow("stoi NaN address") << 42 << 0.0 << kNaN << 69 << true;
        QTest::newRow("stoi beyond the rows") << 42 << 0.0 << 5e6 << 79 << true;
        QTest::newRow("rcli negative") << 43 << 0.0 << -0.5 << 70 << true;
        QTest::newRow("rcli outside the table") << 43 << 0.0 << 99999.0 << 76 << true;
        QTest::newRow("mi 120") << 95 << 120.0 << 0.0 << 78 << true;
        QTest::newRow("umi negative") << 96 << 0.0 << -2.0 << 66 << true;
        QTest::newRow("mi outside the table") << 95 << 0.0 << 3.5 << 76 << true;
        QTest::newRow("stov NaN column") << 6 << kNaN << 0.0 << 79 << true;
        QTest::newRow("rclv column not allocated") << 7 << 500.0 << 0.0 << 75 << true;
        QTest::newRow("rclv NaN column") << 7 << kNaN << 0.0 << 75 << true;
        QTest::newRow("diff column 1e30") << 133 << 1e30 << 0.0 << 75 << true;
        QTest::newRow("rsum column -1") << 124 << -1.0 << 0.0 << 75 << true;
        QTest::newRow("bool 9") << 104 << 9.0 << 0.0 << 63 << true;
        QTest::newRow("gto 150") << 37 << 150.0 << 0.0 << 73 << true;
        QTest::newRow("gtoi NaN content") << 38 << 0.0 << kNaN << 73 << true;
        QTest::newRow("xeqi 200") << 47 << 200.0 << 0.0 << 78 << true;
        QTest::newRow("prmt 50") << 63 << 50.0 << 0.0 << 77 << true;
        // Fails without a message, while the last four rows of the table are passed over and the
        // run succeeds.
        QTest::newRow("rstat 12") << 148 << 12.0 << 0.0 << -1 << true;
        QTest::newRow("fit of a column beyond") << 70 << 40.0 << 0.0 << 75 << true;
        QTest::newRow("fit without a fit") << 70 << 0.0 << 0.0 << 74 << true;
        QTest::newRow("test beyond the flags") << 65 << 12.0 << 0.0 << -1 << false;
        QTest::newRow("unknown opcode") << 200 << 3.0 << 0.0 << -1 << false;
        QTest::newRow("lone double half") << 111 << 3.0 << 0.0 << -1 << false;
        QTest::newRow("double without its half") << 110 << 3.0 << 0.0 << -1 << false;
    }

    // Steps that stored byte code can carry but the compiler never makes
    // give their message and end the run; nothing reads outside an array.
    void damagedByteCode()
    {
        QFETCH(int, opcode);
        QFETCH(double, operand);
        QFETCH(double, register0);
        QFETCH(int, message);
        QFETCH(bool, failed);
        DataWindowFixture f(3, 3);
        f.unrecorded(makeDouble);
        Calculator calc;
        calc.registers[0] = register0;
        // The steps are written directly, because the compiler wouldn't produce them. The operand
        // is narrowed to float, the form in which setStep() takes it.
        CProgramData program(10, 4);
        program.setStep(0, 1, 0.0f);
        program.setStep(1, opcode, float(operand));
        AbortCheck abort(500);
        QCOMPARE(calc.runProgram(f.window, program, &abort, 0, 2), failed);
        QCOMPARE(prompts()->numbers(), message < 0 ? QVector<int>() : QVector<int>{message});
    }

    void probability_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        const double a = 1.3;
        // The probability for two means with 2 degrees of freedom is t / sqrt(2 + t * t) with t =
        // range / sqrt(2). Solved for 0.8 this gives a range of 1.6 / 0.6, about 2.667.
        const double q = 2.0 * 0.8 / std::sqrt(1 - 0.64);
        // t with 1 and 2 degrees of freedom, chi-square with 2, F(2, 2) and
        // the range of two means have closed forms; the range's integral
        // and its quantile search hold about four digits.
        QTest::newRow("ptdist df 1") << "1|1|1.3|ptdist" << 0.5 + std::atan(a) / M_PI << 2e-6;
        QTest::newRow("ptdist upper df 2") << "0|2|1.3|ptdist" << 0.5 - a / (2 * std::sqrt(2 + a * a)) << 2e-6;
        QTest::newRow("qtdist df 2") << "1|2|0.9|qtdist" << 0.8 / std::sqrt(2 * 0.9 * 0.1) << 2e-6;
        QTest::newRow("pchisq df 2") << "1|2|3|pchisq" << 1 - std::exp(-1.5) << 2e-6;
        QTest::newRow("qchisq df 2") << "1|2|0.75|qchisq" << -2 * std::log(0.25) << 2e-6;
        QTest::newRow("pfdist 2 2") << "1|2|2|3|pfdist" << 0.75 << 2e-6;
        QTest::newRow("qfdist 2 2") << "1|2|2|0.6|qfdist" << 1.5 << 2e-6;
        QTest::newRow("pstud two means df 2") << "1|2|2|1.3|pstud"
                                              << (a / std::sqrt(2.0)) / std::sqrt(2 + a * a / 2) << 2e-4;
        QTest::newRow("qstud two means df 2") << "1|2|2|0.8|qstud" << q << 2e-4;
        QTest::newRow("pdunn two groups") << "0|1|2|1.3|pdunn" << 0.5 + std::atan(a) / M_PI << 2e-6;
        QTest::newRow("qdunn two groups") << "0|1|2|0.75|qdunn" << 1.0 << 2e-6;
        // Signed ranks of 3 pairs: V takes 0..6 with counts 1 1 1 2 1 1 1.
        QTest::newRow("prsign") << "1|3|3|prsign" << 5.0 / 8.0 << 2e-6;
        QTest::newRow("qrsign") << "1|3|0.5|qrsign" << 3.0 << 2e-6;
        // W of samples of 2 and 2: 0..4 with counts 1 1 2 1 1.
        QTest::newRow("prsum") << "1|2|2|1|prsum" << 2.0 / 6.0 << 2e-6;
        QTest::newRow("qrsum upper") << "0|2|2|0.5|qrsum" << 2.0 << 2e-6;
        QTest::newRow("erf") << "0.5|erf" << std::erf(0.5) << 2e-6;
        QTest::newRow("erfc") << "0.5|erfc" << std::erfc(0.5) << 2e-6;
        // The argument is cut to a whole number first: 6.9 gives 6! = 720.
        QTest::newRow("factorial") << "6.9|factorial" << 720.0 << 2e-6;
        QTest::newRow("failure stores the error value") << "1|-2|0.5|qchisq" << Calculator::ErrorValue << 2e-6;
    }

    // Each probability step takes its arguments from the stack in order,
    // removes them and leaves its value in X.
    void probability()
    {
        QFETCH(QString, source);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        DataWindowFixture f(2, 2);
        Calculator calc;
        calc.clearStack();
        // The 77 lies under the arguments. If a step took too few or too many of them, Y would not
        // be 77 afterwards.
        QVERIFY(!run(calc, f.window, QStringLiteral("77|") + source));
        QVERIFY2(std::fabs(calc.x() - expected) <= tolerance * std::max(1.0, std::fabs(expected)),
                 qPrintable(QString::number(calc.x(), 'g', 17)));
        if (expected != Calculator::ErrorValue)
            QCOMPARE(calc.y(), 77.0);
        // Flag 0 must be raised by a failure and stay down after a success, since a program can
        // test it to tell the two apart.
        QCOMPARE(calc.runState.testFlags[0], expected == Calculator::ErrorValue);
    }

    // A statistic of a whole column is computed once per run while its
    // cells stay as they are, and again after every write into them.
    void statisticsOnceWhileUnchanged()
    {
        DataWindowFixture f(3, 1000);
        f.unrecorded([](DataWindow *w) {
            makeDouble(w);
            for (int r = 0; r < 1000; ++r)
                setCell(w, 0, r, r % 17);
        });
        ScriptedServices services;
        Calculator calc;
        QVERIFY(!run(calc, f.window, QStringLiteral("-1000000|1000000|0|0|median|stov 1")));
        // A thousand rows ask for the median of column 0, but the program writes only to column 1,
        // so the first result serves them all. The values 0 to 16 repeat, and the middle two of
        // the sorted 1000 are both 8.
        QCOMPARE(services.statistics, 1);
        QCOMPARE(f->worksheet()->column(1)->value(999), 8.0);
        services.statistics = 0;
        // Here each row sums column 1 and then writes to it, so the sum kept from the row before
        // no longer holds and has to be computed again, 1000 times in all.
        QVERIFY(!run(calc, f.window, QStringLiteral("-1000000|1000000|1|0|csum|stov 2|rclv 0|stov 1")));
        QCOMPARE(services.statistics, 1000);
    }

    // ncol names a column in the first row only, appending up to it; the
    // run undoes to the table as it was.
    void namingAppendsColumns()
    {
        DataWindowFixture f(3, 4);
        f.unrecorded(makeDouble);
        const QByteArray before = f.bytes();
        Calculator calc;
        // Naming column 6 of a table with three columns appends columns 3 to 6, seven in all.
        // Column 5, which the program writes, exists by then.
        QVERIFY(!run(calc, f.window, QStringLiteral("\"Title\"|ncol 6|index|stov 5"), 1));
        QCOMPARE(f->worksheet()->columnCount(), 7);
        QCOMPARE(f->worksheet()->columnName(6), QStringLiteral("Title"));
        QCOMPARE(f->worksheet()->column(5)->value(3), 3.0);
        QCOMPARE(f.stack()->count(), 1);
        f.stack()->undo();
        QVERIFY(f.bytes() == before);
    }

    // A window closed by a dialog during the run ends it with an error at
    // the next step, and nothing touches the window afterwards.
    void windowClosedDuringRun()
    {
        // A plain window and no fixture, because the prompt callback deletes it in the middle of
        // the run. Nothing after the run may use the pointer.
        auto *w = new DataWindow(2, 3);
        ScriptedServices services;
        services.onPrompt = [w] { delete w; };
        Calculator calc;
        QVERIFY(run(calc, w, QStringLiteral("prmt 1|index|stov 1"), 1));
        QVERIFY(!calc.running);
        QCOMPARE(beeps, 1);
    }

    // An endless loop of jumps stops soon after the user asks to abort.
    void abortInLoop()
    {
        DataWindowFixture f(2, 2);
        ScriptedServices services;
        services.onPrompt = [&] {
            // Raised while the fifth prompt is open. The loop has no end of its own, so the
            // request is its only way out.
            if (services.asked.size() == 5)
                shell.abort = true;
        };
        Calculator calc;
        QVERIFY(run(calc, f.window, QStringLiteral("lbl 1|prmt 1|gto 1")));
        // The program looks for the request at intervals and not at each step, so up to 16 further
        // prompts are accepted before it stops.
        QVERIFY(services.asked.size() >= 5 && services.asked.size() <= 5 + 16);
        QCOMPARE(beeps, 1);
    }

    // Without a data window nothing runs.
    void noWindow()
    {
        Calculator calc;
        // A null window counts as a failed run, and the calculator must not be left marked as
        // running.
        QVERIFY(calc.runProgram(nullptr, compile(QStringLiteral("1")), nullptr, 0, 1));
        QVERIFY(!calc.running);
    }
};

ZP_CORE_TEST_MAIN(tst_ProgramEvaluator)
#include "tst_ProgramEvaluator.moc"
