/*
 * Checks the plot script lexer, the small recognisers for whole statements and the state that a
 * statement works on, by comparing them with exact tokens, positions and field values. The lexer,
 * the state and the application's import format are shared objects reached through free functions,
 * so a text is first loaded with loadPlotScriptState and its tokens are then pulled one at a time.
 * Most lexer cases go through tokensOf, which turns a text into a comparable list. The state tests
 * first fill the shared state with unusual values, so that a field wrongly kept or wrongly cleared
 * shows up, and a guard object puts things back at the end.
 */
#include "core/AppServices.h"
#include "core/TextImportFormat.h"
#include "core/TextSyntaxChars.h"
#include "plotscript/PlotScriptKeywords.h"
#include "plotscript/PlotScriptLexer.h"
#include "plotscript/PlotScriptRecognisers.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptTokens.h"
#include "support/CommaMode.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QScopedValueRollback>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// A token code paired with its value, so that a whole token list can be compared in one check.
struct Token
{
    int code;
    double value;
    bool operator==(const Token &o) const
    {
        // NaN is unequal to itself, so two NaN values are matched explicitly. Infinities need no
        // such case, because == already holds for two of the same sign.
        return code == o.code && (value == o.value || (std::isnan(value) && std::isnan(o.value)));
    }
};

// Every token of a text up to and including the first 0.
QVector<Token> tokensOf(const QString &text)
{
    // The load ties the lexer's error position to this variable (see consumedCounts), so it has to
    // stay alive for as long as tokens are being read.
    int errorPosition = 0;
    loadPlotScriptState(text, errorPosition);
    QVector<Token> out;
    // The bound turns a lexer that fails to reach the end into a failed comparison with 1000
    // tokens instead of a hung test.
    for (int guard = 0; guard < 1000; ++guard) {
        const int code = plotScriptLex();
        // Numbers and keywords carry a value; other tokens leave the last one.
        const bool carries = code == ScriptToken::Number
            || (code >= ScriptToken::X && code != ScriptToken::String && code != ScriptToken::Equals);
        // Tokens without a value are stored with 0.0, so a number left over from an earlier token
        // cannot spoil the comparison. The end token is stored before the loop stops, which is why
        // the expected lists close with Zero.
        out.append({code, carries ? plotScriptLexer().tokenValue() : 0.0});
        if (code == ScriptToken::EndOfInput)
            break;
    }
    return out;
}

Token num(double v) { return {ScriptToken::Number, v}; }
Token tok(int code, double value = 0) { return {code, value}; }
// A text ends with two tokens, this one and then Zero, and that holds for an empty text too.
const Token End = {ScriptToken::EndOfStatement, 0};
const Token Zero = {ScriptToken::EndOfInput, 0};

// A state with a value in every field that can hold one.
void fillState(PlotScriptState &s)
{
    // The values matter only in that they differ from what a load or a reset writes: binCount is 7
    // where the reset gives 20, and binSize is 0.25 where it gives 1.
    s.importFormat.readTitles = false;
    s.importFormat.delimiterKind = 4;
    s.importFormat.titleFormat = QStringLiteral("tf");
    s.argumentPath = QStringLiteral("path");
    s.loadRow = 3;
    s.loadColumn = 4;
    s.pictureScale = 250;
    s.sizeMode = 2;
    s.xSize = 1.5;
    s.ySize = 2.5;
    s.pictureType = 8;
    s.pictureFlags = 0x3ff;
    s.jpegQuality = 4;
    s.tiffCompression = 1;
    s.pictureFile = QStringLiteral("picture");
    s.windowNumber = 9;
    s.windowFlags = 7;
    s.bubbleScale = 1;
    s.maxBubbleSize = 50;
    s.bubbleFlags = 3;
    s.histogramFlags = 0x3ff;
    s.binCount = 7;
    s.binSize = 0.25;
    s.binReferenceValue = 3;
    s.binsAdded = 2;
    s.binsSubtracted = 1;
    s.scriptRecord.prefix = QStringLiteral("prefix");
    s.scriptRecord.titles << QStringLiteral("title");
    s.scriptRecord.templateValue = 10;
    s.groupSelection.appendEntry(-3);
    // All axes get the same contents, and resetScriptOptions relies on that when it takes axis 0
    // as the model for the others.
    for (ScriptAxisOptions &a : s.axisOptions) {
        a.givenA = a.givenB = a.givenC = 0xffffffffu;
        a.minimum = -5;
        a.maximum = 5;
        a.majorValue = 4;
        a.axisColor = 12;
        a.linkFactor = 2;
        a.interiorColor = 9;
        a.labelDigits = 3;
        a.breakInfo.breakOn = true;
        a.breakInfo.gapWidth = 99;
        a.title = QStringLiteral("axis");
    }
    s.variableFlags = 0x2f;
    for (ScriptVariableOptions &v : s.variableOptions) {
        v.given = 0x3ffff;
        v.color = 9;
    }
    for (ScriptFitOptions &f : s.fitOptions) {
        f.fitKinds = 0x3ff;
        f.weight = 50;
    }
}

// Restores the state and the application's import format after a test.
class StateGuard
{
public:
    // The format is copied here, so the guard must be declared before the test changes anything in
    // it.
    StateGuard() : m_format(appTextImportFormat()) {}
    // A failed QCOMPARE or QVERIFY returns from the test function, and a destructor still runs
    // then, so one failure does not leak its settings into the next test.
    ~StateGuard()
    {
        appTextImportFormat() = m_format;
        // The state becomes a newly constructed one, not the one found when the guard was made.
        plotScriptState() = PlotScriptState();
    }

private:
    TextImportFormat m_format;
};

// The fields are listed by hand, so one added to the format has to be added here as well or a
// difference in it goes unnoticed.
bool sameFormat(const TextImportFormat &a, const TextImportFormat &b)
{
    return a.readTitles == b.readTitles && a.delimiterKind == b.delimiterKind && a.linesSkipped == b.linesSkipped
        && a.delimiterCount == b.delimiterCount && a.otherDelimiter == b.otherDelimiter
        && a.defaultImportEncoding == b.defaultImportEncoding && a.importEncoding == b.importEncoding
        && a.exportEncoding == b.exportEncoding && a.titleFormat == b.titleFormat && a.dataFormat == b.dataFormat;
}

// Every field of two states but the import format compared.
bool sameState(const PlotScriptState &a, const PlotScriptState &b)
{
    // The import format is left out because a load replaces it from the application's copy;
    // sameFormat checks that part. The group is compared by its count and the window id of its
    // first entry, which suits the single entry that fillState appends.
    return a.argumentPath == b.argumentPath && a.loadRow == b.loadRow && a.loadColumn == b.loadColumn
        && a.pictureScale == b.pictureScale && a.sizeMode == b.sizeMode && a.xSize == b.xSize
        && a.ySize == b.ySize && a.pictureType == b.pictureType && a.pictureFlags == b.pictureFlags
        && a.jpegQuality == b.jpegQuality && a.tiffCompression == b.tiffCompression
        && a.pictureFile == b.pictureFile && a.windowNumber == b.windowNumber && a.windowFlags == b.windowFlags
        && a.bubbleScale == b.bubbleScale && a.maxBubbleSize == b.maxBubbleSize
        && a.bubbleFlags == b.bubbleFlags && a.histogramFlags == b.histogramFlags && a.binCount == b.binCount
        && a.binSize == b.binSize && a.binReferenceValue == b.binReferenceValue && a.binsAdded == b.binsAdded
        && a.binsSubtracted == b.binsSubtracted && a.scriptRecord == b.scriptRecord
        && a.groupSelection.count() == b.groupSelection.count()
        && a.groupSelection.entries[0].dataWindowId == b.groupSelection.entries[0].dataWindowId
        && a.axisOptions == b.axisOptions && a.variableFlags == b.variableFlags
        && a.variableOptions == b.variableOptions && a.fitOptions == b.fitOptions;
}

} // namespace

// Needed for QTest::addColumn and QFETCH to carry a token list in a QVariant. The macro has to
// stand at global scope and before the first such use.
Q_DECLARE_METATYPE(QVector<Token>)

class PlotScriptLexerTest : public QObject
{
    Q_OBJECT
private slots:
    void keywordTable();
    void tokens_data();
    void tokens();
    void commaDecimalPoint();
    void otherQuoteCharacter();
    void consumedCounts();
    void executeStatement();
    void selectionSpec();
    void fourNumbers();
    void loadTouchesOnlyItsFields();
    void loadsTakeTheFormatAnew();
    void resetScriptOptions();
    void axisReset();
};

void PlotScriptLexerTest::keywordTable()
{
    QFile file(sourcePath(QStringLiteral("tests/plotscript/data/script_keywords.tsv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Trimming first removes the final newline, which would otherwise give an extra empty line
    // after the split.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    // The data file and the built-in table must grow together: a new keyword means a new line in
    // the file, at the same place as in the table, and a new count in both checks.
    QCOMPARE(lines.size(), 231);
    QCOMPARE(scriptKeywordCount(), 231);
    const ScriptKeyword *table = scriptKeywords();
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).split('\t');
        QCOMPARE(f.size(), 3);
        // In the table's own order, and each word read as its token, in
        // lower case and in upper case.
        QCOMPARE(QByteArray(table[i].literal), f.at(0));
        QCOMPARE(table[i].token, f.at(1).toInt());
        QCOMPARE(table[i].value, f.at(2).toInt());
        const QString word = QString::fromLatin1(f.at(0));
        // The third column is the keyword's value. tokensOf stores 0 for a keyword whose code lies
        // below ScriptToken::X, so such a word passes only with 0 in that column.
        const QVector<Token> expected = {tok(f.at(1).toInt(), f.at(2).toDouble()), End, Zero};
        QCOMPARE(tokensOf(word), expected);
        QCOMPARE(tokensOf(word.toUpper()), expected);
        // Holds the table to having no words in k or z, the letters that the "kilo zeta" row
        // expects to be unrecognised.
        QVERIFY(word.at(0) != QLatin1Char('k') && word.at(0) != QLatin1Char('z'));
    }
}

void PlotScriptLexerTest::tokens_data()
{
    using namespace ScriptToken;
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<Token>>("expected");
    QTest::newRow("empty") << "" << QVector<Token>{End, Zero};
    // Line breaks and the no-break space count as blanks. A new line does not end a statement, so
    // one End comes out and not one per line.
    QTest::newRow("blank lines") << QString::fromUtf8(" \t\r\n \u00a0") << QVector<Token>{End, Zero};
    QTest::newRow("Scatter") << "Scatter" << QVector<Token>{tok(PlotTypeKind, 2), End, Zero};
    QTest::newRow("SCATTER") << "SCATTER" << QVector<Token>{tok(PlotTypeKind, 2), End, Zero};
    // A word must match a keyword as a whole; beginning with one is not enough.
    QTest::newRow("scatters") << "scatters" << QVector<Token>{tok(Unrecognised), End, Zero};
    QTest::newRow("delimeter") << "delimeter delimiter"
                               << QVector<Token>{tok(Delimiter), tok(Delimiter), End, Zero};
    // A string without its closing quote runs to the end of the text and is still a String token.
    QTest::newRow("unclosed quote") << "\"abc" << QVector<Token>{tok(String), End, Zero};
    QTest::newRow("exponent") << "3.5e2" << QVector<Token>{num(350), End, Zero};
    // The minus does not start a second number. The run 1-2 is taken as one token, and as it is no
    // valid number its value is 0.
    QTest::newRow("1-2") << "1-2" << QVector<Token>{num(0), End, Zero};
    QTest::newRow("x_size=2") << "x_size=2" << QVector<Token>{tok(XSize), tok(Equals), num(2), End, Zero};
    // A sign alone, or a point followed by e, is still a Number token, with the value 0 and not an
    // error.
    QTest::newRow("signs") << "- + -4 +.5 .e" << QVector<Token>{num(0), num(0), num(-4), num(0.5), num(0), End, Zero};
    // Too large a number becomes an infinity that keeps its sign, while too small a one becomes 0.
    QTest::newRow("overflow stays infinite") << "1e999 -1e999 1e-999"
                                             << QVector<Token>{num(inf), num(-inf), num(0), End, Zero};
    QTest::newRow("parentheses") << "(execute)" << QVector<Token>{tok(LeftParen), tok(Execute), tok(RightParen), End, Zero};
    // Digits inside a word belong to it, so log2 is one keyword and y2x is one unknown word.
    QTest::newRow("word with digits") << "log2 y2x" << QVector<Token>{tok(Log2), tok(Unrecognised), End, Zero};
    // Going the other way, a number stops where letters that cannot continue it begin, so 2x
    // splits into 2 and the keyword x.
    QTest::newRow("number runs into word") << "2x" << QVector<Token>{num(2), tok(X), End, Zero};
    // An underscore may stand inside a word, as in x_size, but cannot begin one: in _x it is a
    // token of its own and x is then read as a keyword.
    QTest::newRow("stray characters") << QString::fromUtf8("; \u00e9t\u00e9 _x") << QVector<Token>{tok(Unrecognised), tok(Unrecognised),
                                                                       tok(Unrecognised), tok(X), End, Zero};
    QTest::newRow("no keyword begins with k") << "kilo zeta" << QVector<Token>{tok(Unrecognised), tok(Unrecognised), End, Zero};
    QTest::newRow("long word") << QString(200, QLatin1Char('a')) << QVector<Token>{tok(Unrecognised), End, Zero};
}

void PlotScriptLexerTest::tokens()
{
    QFETCH(QString, text);
    QFETCH(QVector<Token>, expected);
    QCOMPARE(tokensOf(text), expected);
}

void PlotScriptLexerTest::commaDecimalPoint()
{
    {
        // With the comma as decimal point the period loses that role, so 3.5 falls apart into 3,
        // an unrecognised character and 5. The inner block ends this mode's lifetime before the
        // period mode is set below.
        CommaMode comma(true);
        QCOMPARE(tokensOf(QStringLiteral("3,5 ,25")), (QVector<Token>{num(3.5), num(0.25), End, Zero}));
        QCOMPARE(tokensOf(QStringLiteral("3.5")), (QVector<Token>{num(3), tok(ScriptToken::Unrecognised), num(5), End, Zero}));
    }
    CommaMode period(false);
    QCOMPARE(tokensOf(QStringLiteral("3,5")), (QVector<Token>{num(3), tok(ScriptToken::Unrecognised), num(5), End, Zero}));
}

void PlotScriptLexerTest::otherQuoteCharacter()
{
    // The quote character is a shared setting, and the rollback restores it even when a check
    // returns early. With ' as the quote, the double quotes inside the string are ordinary text,
    // and the one before x is an unrecognised token.
    QScopedValueRollback<QChar> quote(textSyntaxChars()->quote, QLatin1Char('\''));
    int errorPosition = 0;
    loadPlotScriptState(QStringLiteral("'say \"hi\"' \"x"), errorPosition);
    QCOMPARE(plotScriptLex(), int(ScriptToken::String));
    QCOMPARE(plotScriptLexer().tokenText(), QStringLiteral("say \"hi\""));
    QCOMPARE(plotScriptLex(), int(ScriptToken::Unrecognised));
    QCOMPARE(plotScriptLex(), int(ScriptToken::X));
    QCOMPARE(plotScriptLex(), int(ScriptToken::EndOfStatement));
}

void PlotScriptLexerTest::consumedCounts()
{
    int errorPosition = 0;
    loadPlotScriptState(QStringLiteral("  open  \"a b\" x"), errorPosition);
    // Loading sets the position to -1, which stands for no error.
    QCOMPARE(errorPosition, -1);
    QCOMPARE(plotScriptLexer().consumed(), 0);
    plotScriptLex();
    // The count includes the blanks before a token but not those after it: two blanks and the four
    // letters of open make 6.
    QCOMPARE(plotScriptLexer().consumed(), 6);
    plotScriptLex();
    // Two more blanks and the five characters of the quoted string, quotes included, bring 6 to
    // 13. The token text leaves the quotes out.
    QCOMPARE(plotScriptLexer().consumed(), 13);
    QCOMPARE(plotScriptLexer().tokenText(), QStringLiteral("a b"));
    setPlotScriptError();
    // Reporting an error writes the count consumed so far into the variable that was given to the
    // load.
    QCOMPARE(errorPosition, 13);
}

void PlotScriptLexerTest::executeStatement()
{
    // The file name must be in quotes. Parentheses around it are optional, but one that is opened
    // must be closed, and whatever follows a complete statement is ignored.
    const struct {
        const char *text;
        bool recognised;
        const char *file;
    } cases[] = {
        {"execute \"macros/a b.txt\"", true, "macros/a b.txt"},
        {"  EXECUTE(\"x.txt\") and more", true, "x.txt"},
        {"execute \"x.txt\" trailing words", true, "x.txt"},
        {"execute x.txt", false, ""},
        {"execute (\"x.txt\"", false, ""},
        {"execute", false, ""},
        {"run \"x.txt\"", false, ""},
        {"", false, ""},
    };
    for (const auto &c : cases) {
        // The marker text shows that a statement which is not recognised leaves the caller's
        // string as it was.
        QString file = QStringLiteral("unchanged");
        QCOMPARE(parseExecuteStatement(QString::fromUtf8(c.text), file), c.recognised);
        QCOMPARE(file, c.recognised ? QString::fromUtf8(c.file) : QStringLiteral("unchanged"));
    }
}

void PlotScriptLexerTest::selectionSpec()
{
    // A word among the numbers takes a place and counts as 0, and fractions are cut towards zero,
    // so "3 x 4.9" gives 3, 0, 4, 0. Numbers after the fourth are ignored, and values outside the
    // range of int stop at its nearest limit. A text that yields no number fails.
    const struct {
        const char *text;
        bool failed;
        bool titles;
        int numbers[4];
    } cases[] = {
        {"title no 1 5", false, false, {1, 5, 0, 0}},
        {"title 1", true, false, {0, 0, 0, 0}},
        {"title = yes 2 3 4 5 6", false, true, {2, 3, 4, 5}},
        {"3 x 4.9", false, false, {3, 0, 4, 0}},
        {"x y", true, false, {0, 0, 0, 0}},
        {"", true, false, {0, 0, 0, 0}},
        {"-2.7 1e30 -1e30 1e999", false, false, {-2, 2147483647, -2147483647 - 1, 2147483647}},
    };
    for (const auto &c : cases) {
        // True and 9 are values that a failed parse does not leave behind: the outputs are written
        // in that case too, as false and zeros. Note that this parser returns true for failure,
        // the reverse of parseExecuteStatement.
        bool titles = true;
        int n[4] = {9, 9, 9, 9};
        QCOMPARE(parseSelectionSpec(QString::fromUtf8(c.text), titles, n[0], n[1], n[2], n[3]), c.failed);
        QCOMPARE(titles, c.titles);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(n[i], c.numbers[i]);
    }
}

void PlotScriptLexerTest::fourNumbers()
{
    // Position decides which output is set: in "a 2 b 4 5" the words fill the first and third
    // places with 0 and the 5 is dropped. One number anywhere is enough to succeed, and nan counts
    // as a word, not a number.
    const struct {
        const char *text;
        bool failed;
        int numbers[4];
    } cases[] = {
        {"1 2 3 4", false, {1, 2, 3, 4}},
        {"a 2 b 4 5", false, {0, 2, 0, 4}},
        {"a b", true, {0, 0, 0, 0}},
        {"7", false, {7, 0, 0, 0}},
        {"1e30 nan", false, {2147483647, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        int n[4] = {9, 9, 9, 9};
        QCOMPARE(parseFourNumbers(QString::fromUtf8(c.text), n[0], n[1], n[2], n[3]), c.failed);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(n[i], c.numbers[i]);
    }
}

void PlotScriptLexerTest::loadTouchesOnlyItsFields()
{
    StateGuard guard;
    PlotScriptState &s = plotScriptState();
    fillState(s);
    // A copy has to be taken before the load, because s refers to the shared state itself. The
    // fields cleared below are the ones a load resets; anything else that changes fails the
    // comparison.
    PlotScriptState expected = s;
    expected.argumentPath.clear();
    expected.loadRow = 0;
    expected.loadColumn = 0;
    expected.windowNumber = 0;
    expected.windowFlags = 0;

    // Differs from the 4 that fillState put in the working copy, so the later match proves that
    // the load copied the application's format.
    appTextImportFormat().delimiterKind = 1;
    appTextImportFormat().dataFormat = QStringLiteral("app data");
    // Any value other than -1 would do, as it shows that the load itself writes the variable.
    int errorPosition = 77;
    loadPlotScriptState(QStringLiteral("open"), errorPosition);
    QCOMPARE(errorPosition, -1);
    QVERIFY(sameState(s, expected));
    QVERIFY(sameFormat(s.importFormat, appTextImportFormat()));
    QCOMPARE(plotScriptLex(), int(ScriptToken::Open));
}

void PlotScriptLexerTest::loadsTakeTheFormatAnew()
{
    StateGuard guard;
    PlotScriptState &s = plotScriptState();
    int errorPosition = 0;
    appTextImportFormat().linesSkipped = 2;
    loadPlotScriptState(QString(), errorPosition);
    QCOMPARE(s.importFormat.linesSkipped, 2);
    // What a statement changes in the working copy does not last by itself.
    s.importFormat.linesSkipped = 9;
    loadPlotScriptState(QString(), errorPosition);
    QCOMPARE(s.importFormat.linesSkipped, 2);
    appTextImportFormat().linesSkipped = 5;
    appTextImportFormat().otherDelimiter = QLatin1Char('#');
    loadPlotScriptState(QString(), errorPosition);
    QCOMPARE(s.importFormat.linesSkipped, 5);
    QCOMPARE(s.importFormat.otherDelimiter, QLatin1Char('#'));
}

void PlotScriptLexerTest::resetScriptOptions()
{
    StateGuard guard;
    PlotScriptState &s = plotScriptState();
    fillState(s);
    // This must be a copy and not a reference, or it would change along with s in the reset.
    const PlotScriptState before = s;
    s.resetScriptOptions();

    for (const ScriptAxisOptions &a : s.axisOptions) {
        // Builds the expected axis by applying the axis's own reset to a filled one, so fields
        // that reset leaves alone, such as the colour 12, must survive here too. What that reset
        // does in detail is checked in axisReset.
        ScriptAxisOptions expected = before.axisOptions[0];
        expected.reset();
        QVERIFY(a == expected);
    }
    QCOMPARE(s.variableFlags, 0);
    // Unlike the axes, variable and fit options return fully to their newly constructed values.
    for (const ScriptVariableOptions &v : s.variableOptions)
        QVERIFY(v == ScriptVariableOptions());
    for (const ScriptFitOptions &f : s.fitOptions)
        QVERIFY(f == ScriptFitOptions());
    QCOMPARE(s.bubbleFlags, 0);
    QCOMPARE(s.histogramFlags, 0);
    // The cast is there because QCOMPARE wants both sides to have the same type. The bin count and
    // bin size go back to 20 and 1, not to 0.
    QCOMPARE(s.binCount, qint16(20));
    QCOMPARE(s.binSize, 1.0);
    QCOMPARE(s.binReferenceValue, 0.0);
    QCOMPARE(s.binsAdded, qint16(0));
    QCOMPARE(s.binsSubtracted, qint16(0));
    // Values that apply only with their given bits, the record, the group
    // and the statement arguments stay.
    QCOMPARE(s.bubbleScale, 1);
    QCOMPARE(s.maxBubbleSize, 50);
    QVERIFY(s.scriptRecord == before.scriptRecord);
    QCOMPARE(s.groupSelection.count(), 1);
    QCOMPARE(s.pictureScale, 250);
    QCOMPARE(s.argumentPath, QStringLiteral("path"));
}

void PlotScriptLexerTest::axisReset()
{
    ScriptAxisOptions a;
    // The fields are set away from their reset values first, so a reset that skipped one of them
    // would be caught below.
    a.givenA = a.givenB = a.givenC = 1;
    a.minimum = a.maximum = a.anchor = a.positionValue = 3;
    a.majorValue = a.minorCount = 8;
    a.scaleType = 2;
    a.labelEveryNth = a.labelNotation = a.labelDateFormat = a.labelTimeFormat = a.intervalUnit = 4;
    a.labelDigits = 2;
    a.prefix = a.suffix = a.title = QStringLiteral("t");
    a.axisColor = a.majorTickColor = a.minorTickColor = a.majorGridColor = a.minorGridColor = 30;
    a.linkFactor = a.linkOffset = 6;
    a.interiorColor = a.backgroundColor = a.tickThickness = 200;
    a.breakInfo.breakOn = true;
    a.breakInfo.postBreakIntervalChoice = 3;
    a.breakInfo.gapStyle = 2;
    a.breakInfo.postBreakStepUnit = 5;
    a.breakInfo.omitFrom = a.breakInfo.omitTo = a.breakInfo.breakPosition = 7;
    a.reset();

    QCOMPARE(a.givenA, 0u);
    QCOMPARE(a.givenB, 0u);
    QCOMPARE(a.givenC, 0u);
    QCOMPARE(a.minimum, 0.0);
    QCOMPARE(a.maximum, 0.0);
    QCOMPARE(a.anchor, 0.0);
    QCOMPARE(a.positionValue, 0.0);
    QCOMPARE(a.majorValue, 1.0);
    QCOMPARE(a.minorCount, 1.0);
    QCOMPARE(a.scaleType, qint16(0));
    QCOMPARE(a.labelEveryNth, qint16(1));
    QCOMPARE(a.labelDigits, qint16(7));
    // All four were set to 4, so leaving one of them out of the reset would make the sum 4 instead
    // of 0.
    QCOMPARE(a.labelNotation + a.labelDateFormat + a.labelTimeFormat + a.intervalUnit, 0);
    QVERIFY(a.prefix.isEmpty() && a.suffix.isEmpty() && a.title.isEmpty());
    // Colours, link numbers and plot-wide values keep their contents.
    QCOMPARE(a.axisColor, qint16(30));
    QCOMPARE(a.minorGridColor, qint16(30));
    QCOMPARE(a.linkFactor, 6.0);
    QCOMPARE(a.interiorColor, qint16(200));
    QCOMPARE(a.tickThickness, qint16(200));
    const ABreakInfo &b = a.breakInfo;
    // The break settings are reset along with the axis that holds them, and both tick modes come
    // back as 1 while the other choices come back as 0.
    QCOMPARE(b.breakOn, false);
    QCOMPARE(b.postBreakIntervalChoice, qint16(0));
    QCOMPARE(b.gapStyle, qint16(0));
    QCOMPARE(b.postBreakMajorTickMode, qint16(1));
    QCOMPARE(b.postBreakMinorTickMode, qint16(1));
    QCOMPARE(b.postBreakStepUnit, qint16(0));
    const double doubles[] = {b.omitFrom, b.omitTo, b.breakPosition, b.gapWidth, b.capLength,
                              b.postBreakMajorStep, b.postBreakMajorCount, b.postBreakMinorCount,
                              b.postBreakWorkingMinimum};
    // Matched to the list above by index, so a field added to one needs its value at the same
    // place in the other and a higher loop bound.
    const double expected[] = {0, 0, 0, 20, 10, 1, 1, 1, 1};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(doubles[i], expected[i]);
}

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
ZP_CORE_TEST_MAIN(PlotScriptLexerTest)
#include "tst_PlotScriptLexer.moc"
