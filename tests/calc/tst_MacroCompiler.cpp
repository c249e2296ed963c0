/*
 * Runs macro source text through the lexer and compiler into a program, turns programs back into
 * listing and trace text, and compares both directions with fixed expectations. A slot ending in
 * _data fills the rows that the slot of the same name without the suffix fetches one at a time.
 * The tests build their own programs, so no program state passes between them. Two kinds of
 * position occur: opcodeAt, operandAt and doubleAt take a step index, while traceStepText takes a
 * byte offset, at five bytes a step. The last test feeds noise and damaged records to the lister,
 * tracer, operand checks and stream reader.
 */
#include "core/ZPException.h"
#include "calc/CalculatorEqn.h"
#include "calc/MacroCompiler.h"
#include "calc/MacroInstructionTable.h"
#include "calc/MacroListing.h"
#include "calc/StepOperands.h"
#include "support/CommaMode.h"
#include "support/CoreTestMain.h"

#include <QDataStream>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Keeps the return code, the offending line and the program of one compile run together, so a test
// can look at all three after a single call.
struct Compiled
{
    int result = 0;
    QString errorLine;
    CProgramData program;
};

// The capacity must be set on the program before compiling, because compileMacroProgram works
// within the limits of the program it is given. The defaults are far above what the short sources
// here need.
Compiled compile(const QString &source, int steps = 2000, int strings = 100)
{
    Compiled c;
    c.program = CProgramData(steps, strings);
    c.result = compileMacroProgram(source, c.errorLine, c.program);
    return c;
}

// The source forms of one row of the instruction table: each alternative
// of quoted words becomes one line with the words separated by blanks.
QStringList sourceForms(const QString &cell)
{
    QStringList forms;
    // The separator takes the quotes on both sides with it, which is why the word pattern below
    // treats quotes as optional. A cell reading "x" "<=" "y", "x<=y" splits into two parts and
    // yields the forms x <= y and x<=y.
    for (const QString &alternative : cell.split(QRegularExpression(QStringLiteral("\",\\s*\"")))) {
        QStringList words;
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("\"?([^\" ]+)\"?")).globalMatch(alternative);
        while (it.hasNext())
            words.append(it.next().captured(1));
        forms.append(words.join(QLatin1Char(' ')));
    }
    return forms;
}

// The most important value the lister and reader must not disturb.
bool sameBits(double a, double b)
{
    // Comparing bytes tells -0.0 from 0.0, which == calls equal, and it allows no rounding
    // tolerance, unlike QCOMPARE on doubles.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// QtTest finds the tests through the meta object: private slots run as test functions, and a slot
// with the suffix _data runs first to supply the rows for its partner. A column name and type
// given to addColumn must therefore match the QFETCH that reads it.
class tst_MacroCompiler : public QObject
{
    Q_OBJECT

private slots:
    void everyInstructionOfTheTable_data();
    void everyInstructionOfTheTable();
    void lexer_data();
    void lexer();
    void splitKeepsQuotedSemicolons();
    void compileEmitsOneStepPerLine();
    void compileErrorsLeaveTheProgramAlone_data();
    void compileErrorsLeaveTheProgramAlone();
    void listingForms();
    void listAndRecompileGivesIdenticalBytes_data();
    void listAndRecompileGivesIdenticalBytes();
    void traceText_data();
    void traceText();
    void stepOperandChecks_data();
    void stepOperandChecks();
    void randomAndTruncatedProgramsListWithoutHarm();
};

void tst_MacroCompiler::everyInstructionOfTheTable_data()
{
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("operand");
    QTest::addColumn<QString>("listing");
    // The path is joined from string literals at compile time, so the source tree has to be
    // present where the test runs.
    QFile file(QStringLiteral(ZP_SOURCE_DIR "/tests/calc/macro_instructions.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int expected = 0;
    while (!file.atEnd()) {
        // chopped(1) removes the line feed without looking at it. The last row of the file needs a
        // line feed too, or its listing cell would lose its final character.
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 4);
        // Rows must stand in opcode order, starting at 0 with no gap or duplicate. The running
        // count then equals the number of rows and can be held against OpcodeCount after the loop.
        QCOMPARE(cells.at(0).toInt(), expected++);
        QTest::newRow(qPrintable(cells.at(0))) << cells.at(0).toInt() << cells.at(1) << cells.at(2)
                                               << cells.at(3);
    }
    QCOMPARE(expected, MacroInstructionTable::OpcodeCount);
}

void tst_MacroCompiler::everyInstructionOfTheTable()
{
    QFETCH(int, opcode);
    QFETCH(QString, source);
    QFETCH(QString, operand);
    QFETCH(QString, listing);

    // The compiled-in entry is checked first, so a mismatch between the table and the text file
    // shows up before any source is compiled.
    const MacroInstruction *entry = MacroInstructionTable::instruction(opcode);
    QVERIFY(entry);
    QCOMPARE(entry->opcode, opcode);
    QCOMPARE(QString::fromLatin1(entry->listing), listing);

    QStringList forms;
    QString operandText;
    double operandValue = 0;
    QString expectedListing = listing;
    // The zeros in the table's listing are a placeholder whose width depends on the operand kind.
    // With 42 a listing of STO 00 becomes STO 42, and with 512 STOv 000 becomes STOv 512.
    if (operand == QLatin1String("number 0-99")) {
        operandText = QStringLiteral("42");
        operandValue = 42;
        expectedListing.replace(QStringLiteral("00"), QStringLiteral("42"));
    } else if (operand == QLatin1String("digit 0-9")) {
        operandText = QStringLiteral("7");
        operandValue = 7;
        expectedListing.replace(QStringLiteral("0"), QStringLiteral("7"));
    } else if (operand == QLatin1String("column 0-999")) {
        operandText = QStringLiteral("512");
        operandValue = 512;
        expectedListing.replace(QStringLiteral("000"), QStringLiteral("512"));
    } else if (operand == QLatin1String("single") || operand == QLatin1String("double")) {
        // 2.5 has an exact binary form in both float and double, so the later comparison holds
        // whichever width stores it. The expected listing stays as it is in the table, since
        // listStep is compared without a value here.
        operandText = QStringLiteral("2.5");
        operandValue = 2.5;
    } else {
        // A new operand kind in the text file stops the test here instead of running without an
        // operand.
        QVERIFY(operand == QLatin1String("-") || operand == QLatin1String("string index"));
    }

    // Three source cells hold a description in words rather than quoted spellings, so their forms
    // are written out here; sourceForms would split the description into meaningless words.
    if (source == QLatin1String("(blank or comment line)")) {
        forms = QStringList{QString(), QStringLiteral("; note")};
    } else if (source == QLatin1String("a quoted literal")) {
        forms = QStringList{QStringLiteral("\"text\""), QStringLiteral("alpha \"text\"")};
    } else if (source.endsWith(QLatin1String(" or a bare number"))) {
        forms = QStringList{QStringLiteral("dconst 2.5"), QStringLiteral("2.5")};
        // The number is already part of both forms. Clearing the operand text stops it from being
        // appended again and also skips the missing-operand check below, which a bare 2.5 could
        // not meet.
        operandText.clear();
    } else {
        forms = sourceForms(source);
    }

    for (const QString &form : forms) {
        const QString line = operandText.isEmpty() ? form : form + QLatin1Char(' ') + operandText;
        // Instruction words must compile in either case. A quoted literal keeps the case it was
        // typed in, hence the separate expectation for TEXT further down.
        for (const QString &spelled : {line, line.toUpper()}) {
            const Compiled c = compile(spelled);
            QVERIFY2(c.result == 0, qPrintable(spelled));
            QCOMPARE(c.program.opcodeAt(0), opcode);
            // A double does not fit the operand of one step, so it takes two: opcode 110 followed
            // by 111. The value is read back through doubleAt with the index of the first.
            if (opcode == 110) {
                QCOMPARE(c.program.opcodeAt(1), 111);
                QCOMPARE(c.program.doubleAt(0), 2.5);
            } else if (opcode == 59) {
                QCOMPARE(c.program.operandAt(0), 0.0f);
                QCOMPARE(c.program.strings.at(0),
                         spelled == line ? QStringLiteral("text") : QStringLiteral("TEXT"));
            } else {
                QCOMPARE(double(c.program.operandAt(0)), operandValue);
                QCOMPARE(listStep(opcode, c.program.operandAt(0)), expectedListing);
            }
        }
        // Without its operand a form must give 1, the code for a missing operand, and not -1,
        // which the lexer returns for unknown words and operands out of range.
        if (!operandText.isEmpty()) {
            int op = -1;
            double value = 0;
            QString text;
            QCOMPARE(lexMacroLine(form, op, value, text), 1);
        }
    }
}

void tst_MacroCompiler::lexer_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // The source line doubles as the row name. For rows that expect a failure the remaining
    // defaults are placeholders, because the test compares the outputs just for result 0.
    auto row = [](const char *line, int result, int opcode = 0, double value = 0,
                  const char *text = "") {
        QTest::newRow(line) << QString::fromUtf8(line) << result << opcode << value
                            << QString::fromUtf8(text);
    };
    row("STO 5", 0, 32, 5);
    row("sto 05", 0, 32, 5);
    row("  sto\t99  ", 0, 32, 99);
    // The lexer checks the range but keeps the fraction: 5.7 lies within 0 to 99 and is handed on
    // as 5.7, not cut to 5.
    row("sto 5.7", 0, 32, 5.7);
    row("sto 100", -1);
    row("sto -1", -1);
    row("sto x", -1);
    row("sto", 1);
    row("fix 10", -1);
    row("stov 999", 0, 6, 999);
    row("stov 1000", -1);
    row("x > y", 0, 39);
    // Blanks matter for this comparison: x > y is an instruction, while x>y is rejected. The next
    // two rows show that <= is accepted both ways.
    row("x>y", -1);
    row("x<=y", 0, 40);
    row("x <= y", 0, 40);
    row("X != Y", 0, 51);
    row("x >= y", 0, 66);
    row("x < y", 0, 67);
    row("x = y", 0, 52);
    row("x = z", -1);
    row("x =", -1);
    row("1.5e3", 0, 110, 1500);
    row("-.5", 0, 110, -0.5);
    row("+1", 0, 110, 1);
    row(".5", 0, 110, 0.5);
    row("1e-300", 0, 110, 1e-300);
    row("1/x", 0, 27);
    row("10^x", 0, 18);
    // A literal runs from the first quote to the last one on the line and whatever follows is
    // dropped. Inner quotes therefore survive, as in the row that yields a"b, and a literal with
    // no closing quote gives empty text.
    row("\"abc\" more words", 0, 59, 0, "abc");
    row("\"abc", 0, 59, 0, "");
    row("\"\"", 0, 59, 0, "");
    row("\"a\"b\"", 0, 59, 0, "a\"b");
    row("enter extra words", 0, 1);
    row("const 2.5", 0, 29, 2.5);
    row("const", 1);
    row("dconst -0.25", 0, 110, -0.25);
    row("->p", 0, 13);
    row("->R", 0, 14);
    row("frobnicate", -1);
    row("", 0, 0);
    row("; note", 0, 0);
}

void tst_MacroCompiler::lexer()
{
    QFETCH(QString, line);
    QFETCH(int, result);
    QFETCH(int, opcode);
    QFETCH(double, value);
    QFETCH(QString, text);
    // The outputs start with values no successful row expects, so an output the lexer leaves
    // untouched makes the comparison fail.
    int op = -7;
    double v = -7;
    QString t = QStringLiteral("junk");
    QCOMPARE(lexMacroLine(line, op, v, t), result);
    if (result != 0)
        return;
    QCOMPARE(op, opcode);
    QCOMPARE(v, value);
    QCOMPARE(t, text);
    // QCOMPARE treats a null and an empty QString as equal, so this extra check is what requires
    // an empty literal to come back as empty but not null.
    if (op == 59)
        QVERIFY(!t.isNull());
}

void tst_MacroCompiler::splitKeepsQuotedSemicolons()
{
    QString code;
    QString comments;
    // Both results keep one line per source line, five here, so line n of the comments belongs to
    // line n of the code. Code is trimmed, including the carriage return, while comment text keeps
    // its leading blank.
    splitCodeAndComments(QStringLiteral("lbl 10 ; start\n\"a;b\" ; c \"q\"\n\n  sin  \r\n;only"), code,
                         comments);
    QCOMPARE(code, QStringLiteral("lbl 10\n\"a;b\"\n\nsin\n\n"));
    QCOMPARE(comments, QStringLiteral(" start\n c \"q\"\n\n\nonly\n"));
}

void tst_MacroCompiler::compileEmitsOneStepPerLine()
{
    // Seven lines become eight steps, because 1.5e3 takes steps 3 and 4; the last instruction thus
    // sits at step 7. Comment and blank lines take a step of their own with opcode 0, which keeps
    // later lines in place.
    const Compiled c = compile(QStringLiteral("lbl 10 ; start\n; just a note\n\n1.5e3\nalpha \"abc\"\n\"abc\"\n+"));
    QCOMPARE(c.result, 0);
    const int opcodes[] = {36, 0, 0, 110, 111, 59, 59, 2, 0};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(c.program.opcodeAt(i), opcodes[i]);
    QCOMPARE(c.program.operandAt(0), 10.0f);
    QCOMPARE(c.program.doubleAt(3), 1500.0);
    QCOMPARE(c.program.operandAt(5), 0.0f);
    // The second "abc" gets entry 1 instead of sharing entry 0: equal literals are not merged, so
    // each use counts against the string capacity.
    QCOMPARE(c.program.operandAt(6), 1.0f);
    QCOMPARE(c.program.strings.mid(0, 3), (QVector<QString>{QStringLiteral("abc"), QStringLiteral("abc"), QString()}));
    // The comments are stored per source line and not per step. There are seven line ends for the
    // seven lines, although the program has eight steps.
    QCOMPARE(c.program.source, QStringLiteral(" start\n just a note\n\n\n\n\n\n"));
    QCOMPARE(c.program.maxSteps, 2000);
    QCOMPARE(c.program.lastStep(), 7);

    // The raw step bytes must match, so neither the case nor a leading zero of the source leaves a
    // trace in the program.
    QCOMPARE(compile(QStringLiteral("STO 5")).program.steps, compile(QStringLiteral("sto 05")).program.steps);
}

void tst_MacroCompiler::compileErrorsLeaveTheProgramAlone_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("strings");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("errorLine");
    // The error line is the source line as typed, with its comment, and not the trimmed code that
    // was lexed.
    QTest::newRow("unknown word") << QStringLiteral("sin\nfoo bar ; x\ncos") << 10 << 2 << 1
                                  << QStringLiteral("foo bar ; x");
    QTest::newRow("missing operand") << QStringLiteral("sin\nsto") << 10 << 2 << 1 << QStringLiteral("sto");
    QTest::newRow("no free string entry") << QStringLiteral("\"a\"\n\"b\"\n\"c\"") << 10 << 2 << 1
                                          << QStringLiteral("\"c\"");
    QTest::newRow("no string table") << QStringLiteral("sin\n\"a\"") << 10 << 0 << 1 << QStringLiteral("\"a\"");
    QTest::newRow("line past the capacity") << QStringLiteral("sin\ncos\ntan\nabs") << 3 << 2 << 1
                                            << QStringLiteral("abs");
    // One step is still free after sin and cos, but a number needs two, so the pair must be
    // refused as a whole.
    QTest::newRow("double on the last step") << QStringLiteral("sin\ncos\n2.5") << 3 << 2 << 1
                                             << QStringLiteral("2.5");
    // A comment beyond the last step is an error, whereas the blank lines of the next row are
    // accepted: dropping those loses nothing the user wrote.
    QTest::newRow("comment past the capacity") << QStringLiteral("sin\ncos\n; keep me") << 2 << 2 << 1
                                               << QStringLiteral("; keep me");
    QTest::newRow("blank lines past the capacity") << QStringLiteral("sin\ncos\n\n  \n") << 2 << 2 << 0
                                                   << QString();
    // Two literals and one number need 1 + 1 + 2 = 4 steps and two string entries, which is
    // precisely the capacity given.
    QTest::newRow("exactly full") << QStringLiteral("\"a\"\n\"b\"\n1.5") << 4 << 2 << 0 << QString();
}

void tst_MacroCompiler::compileErrorsLeaveTheProgramAlone()
{
    QFETCH(QString, source);
    QFETCH(int, steps);
    QFETCH(int, strings);
    QFETCH(int, result);
    QFETCH(QString, errorLine);
    CProgramData program(steps, strings);
    // The program starts with recognisable contents, so a compile that fails halfway, after valid
    // lines such as sin, would show up as a difference from the copy.
    program.setStep(0, 9, 0.0f);
    program.source = QStringLiteral("before\n");
    const CProgramData before = program;
    QString line;
    QCOMPARE(compileMacroProgram(source, line, program), result);
    if (result == 0) {
        // A successful compile replaces the contents but must keep both capacities, even when the
        // source uses fewer steps or strings.
        QCOMPARE(program.maxSteps, steps);
        QCOMPARE(program.stringCount, strings);
        return;
    }
    QCOMPARE(line, errorLine);
    QCOMPARE(program, before);
}

void tst_MacroCompiler::listingForms()
{
    Compiled c = compile(QStringLiteral("const 2\n+"));
    QCOMPARE(listProgram(c.program), QStringLiteral("const  2.000000000e+00\n +\n"));

    c = compile(QStringLiteral("stov 5\nsto 7\nfix 3\n\"a b\"\n0.1\n1e7\n123456.5\n0\n; note\nlbl 10 ; start"));
    QCOMPARE(listProgram(c.program),
             QStringLiteral("STOv 005\nSTO 07\nFIX 3\nalpha     \"a b\"\n0.1\n1e+07\n123456.5\n0e+00\n;"
                            " note\nLBL 10     ; start\n"));

    // Operands beyond the placeholder are clamped, NaN lists as 0.
    QCOMPARE(listStep(32, 150.0f), QStringLiteral("STO 99"));
    QCOMPARE(listStep(6, -3.0f), QStringLiteral("STOv 000"));
    QCOMPARE(listStep(34, std::numeric_limits<float>::quiet_NaN()), QStringLiteral("FIX 0"));
    // An instruction without an operand ignores whatever its operand field holds.
    QCOMPARE(listStep(2, 5.0f), QStringLiteral(" +"));

    // Comments that outlast the program list after ";" lines.
    CProgramData p(10, 1);
    p.setStep(0, 48, 0.0f);
    p.source = QStringLiteral(" a\n\n b\n");
    QCOMPARE(listProgram(p), QStringLiteral("RTN     ; a\n;\n; b\n"));

    // Has to come after the cases above, since it changes the decimal sign for reading and listing
    // alike. The number 2,5 fills steps 0 and 1, which is why the const operand is read from step
    // 2.
    CommaMode comma(true);
    c = compile(QStringLiteral("2,5\nconst 0,5"));
    QCOMPARE(c.program.doubleAt(0), 2.5);
    QCOMPARE(c.program.operandAt(2), 0.5f);
    QCOMPARE(listProgram(c.program), QStringLiteral("2,5\nconst  5,000000000e-01\n"));
}

void tst_MacroCompiler::listAndRecompileGivesIdenticalBytes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("comma");
    // The values sit at the edges of what text can carry: tiny and huge doubles, a negative zero,
    // a double needing 17 digits and floats with no exact decimal form. Semicolons and quotes
    // inside literals and comments test where the lister and the splitter draw the line between
    // the two.
    const QString program = QStringLiteral(
        "; a program with everything the lister writes\n"
        "0.1\n"
        "1e-300 ; tiny\n"
        "-0.0\n"
        "dconst 123456.789\n"
        "1.7976931348623157e308\n"
        "0.30000000000000004\n"
        "const 0.1\n"
        "const -3.4e38\n"
        "\"semi;colon\" ; he said \"hi\"\n"
        "alpha \"\" ; empty literal\n"
        "\"two\"\"quotes\"\n"
        "sto 7 ; keep\n"
        "\n"
        "stov 999\n"
        "x <= y ;;double marker\n"
        "gto 10\n"
        "lbl 10\n"
        "cont...\n"
        "rtn\n"
        "\n"
        "; trailing comment\n"
        "\n");
    QTest::newRow("period") << program << false;
    // Only a period between two digits is a decimal sign. The pattern leaves the dots of cont...
    // alone, which would otherwise stop being that instruction.
    QTest::newRow("comma") << QString(program).replace(QRegularExpression(QStringLiteral("(\\d)\\.(\\d)")),
                                                       QStringLiteral("\\1,\\2"))
                           << true;
    QTest::newRow("no comments") << QStringLiteral("0.1\n1e-300\n-0.0\n\"x\"\nsin") << false;
}

void tst_MacroCompiler::listAndRecompileGivesIdenticalBytes()
{
    QFETCH(QString, source);
    QFETCH(bool, comma);
    CommaMode mode(comma);
    const Compiled first = compile(source);
    QCOMPARE(first.result, 0);
    const QString listing = listProgram(first.program);
    const Compiled second = compile(listing);
    QVERIFY2(second.result == 0, qPrintable(second.errorLine));
    // Compared as raw bytes, so a number that lost its last digit in the listing is caught here.
    // Listing the second program again must also give the same text.
    QCOMPARE(second.program.steps, first.program.steps);
    QCOMPARE(second.program.strings, first.program.strings);
    QCOMPARE(second.program.source, first.program.source);
    QCOMPARE(listProgram(second.program), listing);
    // Two compiles could agree on the same wrong value, so some numbers are held against C++
    // literals. The indexes fit the source that begins with a comment: step 0 is the comment, and
    // the numbers start at steps 1, 3 and 5.
    if (!comma && source.startsWith(QLatin1Char(';'))) {
        QVERIFY(sameBits(first.program.doubleAt(1), 0.1));
        QVERIFY(sameBits(first.program.doubleAt(3), 1e-300));
        QVERIFY(sameBits(first.program.doubleAt(5), -0.0));
        QCOMPARE(first.program.strings.at(0), QStringLiteral("semi;colon"));
    }
}

void tst_MacroCompiler::traceText_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVector<int>>("positions");
    // There is one more position than there are texts, as the last one is where the final step
    // ends. Numbers advance by ten bytes and other steps by five: 0.1 goes from 0 to 10, const 2
    // from 10 to 15. Trace text is shortened, so 1234567 shows as 1.2346e+06 and cannot be
    // compiled back to the same value.
    QTest::newRow("mixed") << QStringLiteral("0.1\nconst 2\n\"s\"\nsto 3\n1234567\n0.00001\n0\n1/3")
                           << QStringList{QStringLiteral("0.1"), QStringLiteral("2"), QStringLiteral("\"s\""),
                                          QStringLiteral("STO 03"), QStringLiteral("1.2346e+06"),
                                          QStringLiteral("1e-05"), QStringLiteral("0e+00"),
                                          QStringLiteral("0.333333333333")}
                           << QVector<int>{0, 10, 15, 20, 25, 35, 45, 55, 65};
}

void tst_MacroCompiler::traceText()
{
    QFETCH(QString, source);
    QFETCH(QStringList, texts);
    QFETCH(QVector<int>, positions);
    const Compiled c = compile(source.replace(QStringLiteral("1/3"), QStringLiteral("0.3333333333333333")));
    QCOMPARE(c.result, 0);
    for (int i = 0; i < texts.size(); ++i) {
        int next = -1;
        QCOMPARE(traceStepText(c.program, positions.at(i), next), texts.at(i));
        QCOMPARE(next, positions.at(i + 1));
    }
}

void tst_MacroCompiler::stepOperandChecks_data()
{
    QTest::addColumn<int>("opcode");
    QTest::addColumn<float>("operand");
    QTest::addColumn<int>("message");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Beyond the range of a 32-bit int. Converting such a float, or a NaN, to int is undefined in
    // C++, so a check has to test the range before it converts.
    const float big = 3e9f;
    auto row = [](const char *name, int opcode, float operand, int message) {
        QTest::newRow(name) << opcode << operand << message;
    };
    row("string entry", 59, 0, 0);
    row("empty string entry", 59, 1, 71);
    row("string beyond the table", 59, 2, 72);
    row("string NaN", 59, nan, 72);
    row("string negative", 59, -1, 72);
    // Operands count by their whole part: 9.9 passes as 9, while 10 is refused.
    row("stoa 9", 60, 9.9f, 0);
    row("stoa 10", 60, 10, 77);
    row("rcla huge", 62, big, 77);
    row("gto defined", 37, 5, 0);
    row("gto undefined", 37, 6, 73);
    row("gto 100", 37, 100, 73);
    row("xeq NaN", 46, nan, 73);
    // The indirect instructions go through the registers set up in the test. Register 1 holds 5.7,
    // which selects label 5 and is defined; register 2 holds 200, for which no label exists.
    row("gtoi through register 1", 38, 1, 0);
    row("gtoi register 100", 38, 100, 78);
    row("xeqi to an undefined label", 47, 2, 73);
    row("sto 99", 32, 99, 0);
    row("rcl 100", 33, 100, 78);
    row("isg -1", 50, -1, 78);
    row("peek NaN", 57, nan, 78);
    row("div 100", 81, 100, 78);
    // Indirect register access can fail at two points: the operand may name no register, as 100
    // does, or the content may name none, as the 200 in register 2 does.
    row("addi content 5", 82, 1, 0);
    row("addi content 200", 83, 2, 78);
    row("addi register 100", 84, 100, 78);
    row("stor content -1", 91, 3, 67);
    row("rclr register 100", 92, 100, 78);
    row("rclr content 5", 92, 1, 0);
    row("prmt 9", 63, 9, 0);
    row("prmt 10", 63, 10, 77);
    row("prmt 100", 63, 100, 78);
    row("no operand", 2, nan, 0);
}

void tst_MacroCompiler::stepOperandChecks()
{
    QFETCH(int, opcode);
    QFETCH(float, operand);
    QFETCH(int, message);
    CProgramData p(10, 2);
    p.strings[0] = QStringLiteral("a");
    p.strings[1] = QStringLiteral("");
    p.setDoubleSteps(0, 0.0);   // a pair whose halves must not pass for labels
    p.setStep(3, 36, 5.0f);
    // The step under test stands at 5, after the label at 3, so finding the label means searching
    // from the start of the program and not just forward.
    p.setStep(5, opcode, operand);
    double registers[100] = {};
    registers[1] = 5.7;
    registers[2] = 200;
    registers[3] = -1;
    QCOMPARE(StepOperands::checkStep(p, 5, registers), message);
    QCOMPARE(StepOperands::findLabel(p, 5), 3);
    // The steps left unset have a zero operand too, so a match needs the label opcode as well as
    // the number.
    QCOMPARE(StepOperands::findLabel(p, 0), -1);
}

void tst_MacroCompiler::randomAndTruncatedProgramsListWithoutHarm()
{
    // A fixed seed makes every run produce the same programs, so a failing round can be repeated.
    QRandomGenerator random(54);
    double registers[100];
    // Values from -300 up to 300 fall both inside and outside the register range 0 to 99, so
    // indirect operands meet valid and invalid contents.
    for (double &r : registers)
        r = random.bounded(600.0) - 300.0;
    for (int round = 0; round < 400; ++round) {
        const int steps = random.bounded(1, 60);
        CProgramData p(steps, random.bounded(0, 4));
        for (int i = 0; i < p.steps.size(); ++i)
            p.steps[i] = char(random.bounded(256));
        // Some pairs and strings in a sensible form among the noise.
        if (steps > 2)
            p.setDoubleSteps(random.bounded(steps - 1), random.generateDouble() * 1e10);
        for (QString &s : p.strings)
            s = random.bounded(2) ? QStringLiteral("s\"; ") : QString();
        p.source = round % 3 ? QString() : QStringLiteral(" c1\n\n\"c3\n");

        const QString listing = listProgram(p);
        QVERIFY(listing.endsWith(QLatin1Char('\n')));
        int position = 0;
        int guard = 0;
        while (position < p.steps.size() && guard++ < 200) {
            int next = 0;
            traceStepText(p, position, next);
            // A step that did not move forward would keep a caller walking the program in an
            // endless loop, even where the opcode is noise.
            QVERIFY(next > position);
            position = next;
        }
        for (int i = 0; i < steps; ++i) {
            const int m = StepOperands::checkStep(p, i, registers);
            QVERIFY(m == 0 || m == 67 || m == 71 || m == 72 || m == 73 || m == 77 || m == 78);
        }
        // Compiling a listing of noise either works or names a line.
        Compiled again = compile(listing, steps + 2, p.strings.size());
        QVERIFY(again.result == 0 || again.result == 1);

        // The program's record, cut anywhere or with bytes flipped, reads
        // back as a whole program or not at all.
        const CalculatorEqn macro(p, 1, QStringLiteral("r"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << macro;
        }
        // The cut can fall anywhere from 0 bytes to the full length, so an empty record and a
        // complete one both occur. Odd rounds then overwrite one byte as well.
        QByteArray damaged = bytes.left(random.bounded(bytes.size() + 1));
        if (round % 2 && !damaged.isEmpty())
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        // Declared outside the try block because its state is examined after a failed read too.
        CalculatorEqn read;
        try {
            QDataStream in(damaged);
            in >> read;
        } catch (const ZPException &e) {
            QVERIFY(e.type() == 8 || e.type() == 9 || e.type() == 10);
        }
        // Whether the read succeeded or threw, the sizes must agree with the counts, at five bytes
        // a step. The listing and the operand checks below rely on that to stay within the arrays.
        QCOMPARE(read.steps.size(), read.maxSteps * 5);
        QCOMPARE(read.strings.size(), read.stringCount);
        listProgram(read);
        for (int i = 0; i < read.maxSteps; ++i)
            StepOperands::checkStep(read, i, registers);
    }
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the meta object code would be missing at link time.
ZP_CORE_TEST_MAIN(tst_MacroCompiler)
#include "tst_MacroCompiler.moc"
