/*
 * Builds expanders from a library text of macro definitions and checks the text that comes out
 * when macro names in a formula are replaced. The library is read in the constructor, so its
 * errors show up before the first call of expand(); errors of a formula show up during that call.
 * Either kind reaches the tests as a message number in the recording prompt service or as a beep
 * counted through a hook. Both are reset in init(), so a test sees only what it caused itself.
 */
#include "core/AppServices.h"
#include "calc/FormulaLibrary.h"
#include "calc/FormulaMacroExpander.h"
#include "support/CommaMode.h"
#include "support/CoreTestMain.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

QVector<int> messages()
{
    return RecordingPromptService::installed()->numbers();
}

// A raw string, so the backslashes in sum reach the expander as typed; there a backslash before
// ';' keeps the semicolon in the body instead of ending the definition.
const char *const kLibrary = R"(; a comment line = with an equals sign
x = m0;
OR = ||;
min(a, b) = (a < b ? a : b); the rest of the line is skipped
sq = sqrt;
square(v) = v*v;
sum(x) = m0 = 0\;m0 = m0 + x\;m0;
twice(a, b) = a + b;
redef = 1;
REDEF = 2;
many(a,b,c,d,e,f,g,h,i,j,k) = j + k;
)";

} // namespace

class tst_FormulaMacroExpander : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        RecordingPromptService::installed()->clear();
        setAppBeepHook([this] { ++m_beeps; });
        m_beeps = 0;
    }
    // The hook captures this and must not outlive the object.
    void cleanup() { setAppBeepHook({}); }

    void expansions_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("expanded");
        // In the expected texts a name is followed by one blank, while numbers, operators and
        // strings are followed by none, so "c1 OR c2" becomes "c1 ||c2 " with a blank at the end.
        QTest::newRow("operator alias") << "c1 OR c2" << "c1 ||c2 ";
        QTest::newRow("word without parentheses") << "c1 = x" << "c1 =m0 ";
        QTest::newRow("min") << "c3 = min(c1, c2)" << "c3 =((c1 )<(c2 )?(c1 ):(c2 ))";
        QTest::newRow("names ignore case") << "MIN(1, 2)" << "((1)<(2)?(1):(2))";
        // An argument is put in parentheses where it replaces a parameter; without them v*v would
        // turn a+b into a+b*a+b.
        QTest::newRow("arguments keep precedence") << "square(a+b)" << "(a +b )*(a +b )";
        QTest::newRow("alias keeps arguments") << "sq(4)" << "sqrt (4)";
        QTest::newRow("later definition wins") << "redef" << "2";
        QTest::newRow("missing argument is empty") << "twice(1)" << "(1)+";
        QTest::newRow("nested call in an argument") << "min(x, 3)" << "((m0 )<(3)?(m0 ):(3))";
        QTest::newRow("string copied whole") << "name(\"x OR min\", c1)" << "name (\"x OR min\",c1 )";
        QTest::newRow("lines join into one statement") << "c1 = 1\nc2 = 2" << "c1 =1c2 =2";
        // The parameter x hides the library's macro x, so c1 goes in where m0 would otherwise
        // stand.
        QTest::newRow("escaped statement separators") << "sum(c1)" << "m0 =0;m0 =m0 +(c1 );m0 ";
        // j is the tenth argument and gives (10); k, the eleventh parameter, has no argument left
        // and stays empty.
        QTest::newRow("ten arguments fit") << "many(1,2,3,4,5,6,7,8,9,10)" << "(10)+";
        QTest::newRow("numbers with exponents") << "1.5e-3 + x" << "1.5e-3+m0 ";
    }
    void expansions()
    {
        QFETCH(QString, formula);
        QFETCH(QString, expanded);
        FormulaMacroExpander expander(QString::fromUtf8(kLibrary));
        QCOMPARE(expander.expand(formula), expanded);
        QVERIFY(messages().isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("message");
        // The macro has eleven parameters, yet a call may pass ten arguments at most.
        QTest::newRow("eleven arguments") << "many(1,2,3,4,5,6,7,8,9,10,11)" << 90;
        QTest::newRow("call left open") << "c1 = min(c1, c2" << 89;
        QTest::newRow("argument past the buffer") << "min(" + QString(5000, QLatin1Char('+')) + ")" << 88;
    }
    void failures()
    {
        QFETCH(QString, formula);
        QFETCH(int, message);
        FormulaMacroExpander expander(QString::fromUtf8(kLibrary));
        QVERIFY(expander.expand(formula).isEmpty());
        QVERIFY(expander.failed());
        QCOMPARE(messages(), QVector<int>{message});
    }

    void overflowIsReportedOncePerExpander()
    {
        FormulaMacroExpander expander(QString::fromUtf8(kLibrary));
        const QString big = "min(" + QString(5000, QLatin1Char('+')) + ")";
        QVERIFY(expander.expand(big).isEmpty());
        QVERIFY(expander.expand(big).isEmpty());
        QCOMPARE(messages(), QVector<int>{88});
        // The expander still works for a formula that fits.
        QCOMPARE(expander.expand(QStringLiteral("x")), QStringLiteral("m0 "));
    }

    void recursionIsCutOff_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("message");
        QTest::newRow("itself") << "a = a + 1;" << 89;
        // Each round wraps the argument in parentheses once more, until it
        // no longer fits the buffer.
        QTest::newRow("through another") << "f(v) = g(v)*2;\ng(v) = f(v)+1;" << 88;
        QTest::newRow("growing") << "a = a a;" << 89;
        QTest::newRow("alias of itself") << "s = s;" << 89;
    }
    void recursionIsCutOff()
    {
        QFETCH(QString, library);
        QFETCH(int, message);
        FormulaMacroExpander expander(library);
        QElapsedTimer timer;
        timer.start();
        // One formula serves all rows: of a, f and s, only the names that the row's library
        // defines are expanded.
        QVERIFY(expander.expand(QStringLiteral("c1 = a + f(1) + s")).isEmpty());
        // A bound against a run that never ends, not a speed target: the
        // "through another" row re-reads an argument growing to the buffer's
        // size some two thousand times, which takes seconds under the
        // sanitizers on a busy machine.
        QVERIFY(timer.elapsed() < 60000);
        QCOMPARE(messages(), QVector<int>{message});
    }

    void brokenLibraryKnowsNoMacros()
    {
        // The second line has no '=', which discards the whole library: even x, defined correctly
        // before it, is then copied as a plain name.
        FormulaMacroExpander expander(QStringLiteral("x = m0;\nfoo bar;\n"));
        QCOMPARE(messages(), QVector<int>{91});
        QCOMPARE(expander.definitionCount(), 0);
        QCOMPARE(expander.expand(QStringLiteral("x")), QStringLiteral("x "));

        RecordingPromptService::installed()->clear();
        QString params;
        for (int i = 0; i < 21; ++i)
            params += (i ? QStringLiteral(",p") : QStringLiteral("p")) + QString::number(i);
        // Twenty-one parameters, p0 to p20, are refused with a beep instead of a message, and x is
        // lost here too.
        FormulaMacroExpander tooMany(QStringLiteral("x = m0;\nf(%1) = 1;").arg(params));
        QCOMPARE(m_beeps, 1);
        QVERIFY(messages().isEmpty());
        QCOMPARE(tooMany.definitionCount(), 0);
    }

    void namesAndBodies()
    {
        FormulaMacroExpander expander(QStringLiteral("beta = 2;\nAlpha = 1;\nbeta = 3;\nfit(a) = m1 + m2 * a;"));
        // Sorted without regard to case, with both definitions of beta listed.
        QCOMPARE(expander.macroNames(),
                 (QVector<QString>{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("beta"),
                                   QStringLiteral("fit")}));
        QString name;
        // Bodies are compared as stored (tokens without blanks between).
        QVERIFY(!expander.findMacroByBody(QStringLiteral("c2 = alpha + fit(c1)"), QStringLiteral("M1 +M2 *$0"),
                                          name));
        QCOMPARE(name, QStringLiteral("fit"));
        // fit has this body but is not used in the formula, so the search fails and clears the
        // name left by the call above.
        QVERIFY(expander.findMacroByBody(QStringLiteral("c2 = alpha"), QStringLiteral("m1 +m2 *$0"), name));
        QVERIFY(name.isEmpty());
    }

    void splitsTrimmedPieces()
    {
        QCOMPARE(FormulaMacroExpander::splitTrimmedPieces(QStringLiteral(" c1 = 1 ;; \n ;c2=2"), QLatin1Char(';')),
                 (QVector<QString>{QStringLiteral("c1 = 1"), QStringLiteral("c2=2")}));
    }

    void decimalCommaNumbers()
    {
        // Set before the library is read, since the comma in 0,5 has to count as part of a number
        // there too.
        CommaMode mode(true);
        FormulaMacroExpander expander(QStringLiteral("half = 0,5;"));
        QCOMPARE(expander.expand(QStringLiteral("2,5 * half")), QStringLiteral("2,5*0,5"));
    }

    void builtInLibraryLoadsCleanly()
    {
        // An error in the text would drop every definition, so the expansions below also show that
        // the library was kept.
        const QString text = defaultFormulaLibraryText();
        QVERIFY(!text.isEmpty());
        FormulaMacroExpander expander(text);
        QVERIFY(messages().isEmpty());
        QCOMPARE(m_beeps, 0);
        QCOMPARE(expander.expand(QStringLiteral("c1 OR c2")), QStringLiteral("c1 ||c2 "));
        QCOMPARE(expander.expand(QStringLiteral("x")), QStringLiteral("m0 "));
        QCOMPARE(expander.expand(QStringLiteral("c3 = min(c1, c2)")),
                 QStringLiteral("c3 =((c1 )<(c2 )?(c1 ):(c2 ))"));
        QVERIFY(expander.macroNames().contains(QStringLiteral("sinh")));
    }

private:
    int m_beeps = 0;
};

ZP_CORE_TEST_MAIN(tst_FormulaMacroExpander)
#include "tst_FormulaMacroExpander.moc"
