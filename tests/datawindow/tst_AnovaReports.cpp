/*
 * Checks how the results in an AnovaEngine are turned into report text, cell tables and a rich
 * document, and how the control group dialog stores its choice. Most report tests first run a
 * small analysis through fill(), or set the engine's fields by hand to reach a rare state, and
 * then compare the output of an AnovaReport exactly. The report reads the engine at each call, so
 * a test may change a field and ask again. The dialog test works on level names alone and shares a
 * global dialog runner, which cleanup() removes after each test.
 */
#include "data/Worksheet.h"
#include "datawindow/AnovaReport.h"
#include "datawindow/DunnetControl.h"
#include "datawindow/SmallDialogRunner.h"
#include "stats/AnovaEngine.h"
#include "stats/AnovaRankTests.h"
#include "stats/AnovaTests.h"
#include "stats/StatsConstants.h"
#include "support/AnovaCases.h"
#include "support/CoreTestMain.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// Nothing here clears the recorder, so dunnetControl() compares against the count it took
// beforehand and not against 0.
RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

// The engine after the test of the design on the groups, named as given.
void fill(AnovaEngine &e, const QVector<QVector<double>> &groups, const QStringList &names, const QString &design,
          int postTest = 0)
{
    AnovaCase c;
    c.design = design;
    c.groups = groups;
    // Loading comes before the names and the post test are set, so that these are the values the
    // test sees. A design that is neither "kruskal" nor "friedman", such as "onewayrm", goes to
    // oneWayAnova below.
    loadAnovaCase(e, c);
    e.levelNamesA = names;
    e.factorAName = QStringLiteral("A");
    e.postTest = postTest;
    // A failed QVERIFY returns from this helper alone; the calling test is marked as failed but
    // carries on with the engine as it is.
    if (design == QLatin1String("kruskal"))
        QVERIFY(!kruskalWallis(e));
    else if (design == QLatin1String("friedman"))
        QVERIFY(!friedmanTest(e));
    else
        QVERIFY(!oneWayAnova(e));
}

// The group means are 2 and 5 around 3.5, so the groups' sum of squares is 2 * 3 * 1.5² = 13.5.
// The error is 2 + 2 = 4 over 4 degrees of freedom, hence MSE 1 and F 13.5.
const QVector<QVector<double>> kWorked{{1, 2, 3}, {4, 5, 6}};

// Builds a result row without running a test, so flag combinations that real data seldom gives can
// be formatted. For most tests limit is the half width of the interval; for Holm, code 4, it is
// the adjusted alpha.
PostTestComparison comparison(const char *label, int flags, double d, double statistic, double p, double limit)
{
    PostTestComparison row;
    row.label = QLatin1String(label);
    row.flags = flags;
    row.difference = d;
    row.statistic = statistic;
    row.p = p;
    row.limit = limit;
    return row;
}

QVector<QTextTable *> tablesOf(QTextDocument &doc)
{
    QVector<QTextTable *> tables;
    // Looks at direct children of the root frame, so a table nested in another one would not be
    // found. The cast gives null for a frame that is not a table.
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(frame))
            tables << t;
    return tables;
}

QString cellText(QTextTable *table, int r, int c)
{
    QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
    // The anchor stays at the start of the cell while the position moves to its end, which selects
    // the content without the neighbouring cells.
    cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

} // namespace

// Needed for the data column that carries a whole comparison row through QVariant.
Q_DECLARE_METATYPE(PostTestComparison)

class AnovaReportsTest : public QObject
{
    Q_OBJECT
private slots:
    // The runner is global. Clearing it here also covers a test that stopped at a failed check, so
    // its lambda cannot answer a dialog of the next test.
    void cleanup() { SmallDialogRunner::setRunner({}); }
    void oneWayPlain();
    void repeatedAndTwoWayHeadings();
    void groupListLimit();
    void sourceStates();
    void comparisonRows_data();
    void comparisonRows();
    void sectionHeaders();
    void rankTestsPlain();
    void richForm();
    void dunnetControl();
};

void AnovaReportsTest::oneWayPlain()
{
    // No worksheet is needed: the engine gets its groups from fill(), and the report takes the
    // table name as a string.
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    e.design = AnovaDesign::OneWay;
    fill(e, kWorked, {QStringLiteral("c1"), QStringLiteral("c2")}, QStringLiteral("oneway"), 6);
    // Set again because fill() loads a case into the engine in between, and the title line is
    // chosen by the design.
    e.design = AnovaDesign::OneWay;
    // Written from the worked example: F 13.5 of F(1, 4), P 0.0213116;
    // Fisher's |t| = 3 / sqrt(2/3).
    const QString expected = QStringLiteral(
        "One Way ANOVA\n"
        "Data Table:  Data 1\n"
        "Factor A:  2 Groups\n"
        "c1, c2\n"
        "\n\nAnalysis of Variance Results\n"
        "Source\tDF\tSS\tMS\tF\tP\n"
        "Total\t5\t17.5\t3.5\t\t\n"
        "A\t1\t13.5\t13.5\t13.5\t0.021312\n"
        "Error\t4\t4\t1\t\t\n"
        "\n\n"
        "Fisher\u2019s Least Significant Difference Comparison\n"
        "Comparison\tMean Difference\t|t|\tP\n"
        "c2 vs c1\t3\t3.6742\t0.02131\n"
        "\n");
    // Compares the whole text, tabs and blank lines included. The same P shows five significant
    // digits in the variance table, 0.021312, and four in the comparison, 0.02131.
    QCOMPARE(AnovaReport(e, QStringLiteral("Data 1")).anovaReportText(), expected);
    // Without a post test the text ends after the table.
    e.postTest = 0;
    QVERIFY(AnovaReport(e, QStringLiteral("Data 1")).anovaReportText().endsWith(QLatin1String("Error\t4\t4\t1\t\t\n\n\n")));
    // The warning in place of the section.
    e.postTest = -2;
    // A post test code of -2 stands for a test left out because of too many groups; the report
    // then prints the warning where heading and table would be.
    QVERIFY(AnovaReport(e, QStringLiteral("Data 1"))
                .anovaReportText()
                .endsWith(QLatin1String("Error\t4\t4\t1\t\t\n\n\nWarning, the Post Hoc tests are limited to a maximum of "
                                        "250 groups.\n")));
}

void AnovaReportsTest::repeatedAndTwoWayHeadings()
{
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    fill(e, {{1, 2, 3}, {2, 4, 5}, {3, 3, 7}}, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")},
         QStringLiteral("onewayrm"));
    e.design = AnovaDesign::OneWayRepeated;
    // Markup in a name must come through unchanged, since the plain form has nothing to escape.
    e.factorAName = QStringLiteral("<i>dose</i>");
    // Built once and asked again after the engine has changed, which works because the report
    // reads the engine live. The engine must therefore outlive it.
    AnovaReport report(e, QStringLiteral("W"));
    QCOMPARE(report.anovaHeading(), QStringList({QStringLiteral("One Way ANOVA --- Repeated Measures\n"),
                                                 QStringLiteral("Data Table:  W\n"),
                                                 QStringLiteral("Factor <i>dose</i>:  3 Groups\n"),
                                                 QStringLiteral("x, y, z\n"),
                                                 QStringLiteral("\n\nAnalysis of Variance Results\n")}));
    QStringList labels;
    for (const QVector<QString> &row : report.anovaSourceTable())
        labels << row.first();
    // The subjects row stands between the factor and the error, and shows up because this analysis
    // is a repeated one; oneWayPlain() has no such row.
    QCOMPARE(labels, QStringList({QStringLiteral("Source"), QStringLiteral("Total"), QStringLiteral("<i>dose</i>"),
                                  QStringLiteral("Subjects (matching)"), QStringLiteral("Error")}));

    // Two-way: factor B after A, the response and the discarded points.
    e.design = AnovaDesign::TwoWay;
    e.factorBName = QStringLiteral("time");
    e.levelsB = 2;
    e.levelNamesB = QStringList{QStringLiteral("early"), QStringLiteral("late")};
    e.responseName = QStringLiteral("weight");
    e.discardedRows = 2;
    // No new analysis is run: the heading follows the fields just set. The response comes before
    // the factors, the list of B after that of A, and the discarded points directly before the
    // results title.
    QCOMPARE(report.anovaHeading(), QStringList({QStringLiteral("Two Way ANOVA\n"), QStringLiteral("Data Table:  W\n"),
                                                 QStringLiteral("Response:  weight\n"),
                                                 QStringLiteral("Factor <i>dose</i>:  3 Groups\n"),
                                                 QStringLiteral("x, y, z\n"), QStringLiteral("Factor time:  2 Groups\n"),
                                                 QStringLiteral("early, late\n"),
                                                 QStringLiteral("Discarded Points:  2\n"),
                                                 QStringLiteral("\n\nAnalysis of Variance Results\n")}));
    // Without a design the title line is blank but still there, so the lines after it keep their
    // places.
    e.design = AnovaDesign::None;
    QCOMPARE(report.anovaHeading().first(), QStringLiteral("\n"));
}

void AnovaReportsTest::groupListLimit()
{
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    e.design = AnovaDesign::OneWay;
    e.factorAName = QStringLiteral("A");
    for (int i = 0; i < 100; ++i)
        e.levelNamesA << QStringLiteral("c%1").arg(i);
    AnovaReport report(e, QStringLiteral("W"));
    e.levelsA = 99;
    // The number of names listed follows levelsA and not the length of the name list, so the
    // hundredth name is left out here.
    QCOMPARE(report.anovaHeading().at(3), e.levelNamesA.mid(0, 99).join(QStringLiteral(", ")) + QLatin1Char('\n'));
    e.levelsA = 100;
    QCOMPARE(report.anovaHeading().at(2), QStringLiteral("Factor A:  100 Groups\n"));
    // The limit lies between 99 and 100: at 100 groups the count is still given, but a fixed
    // sentence replaces the names.
    QCOMPARE(report.anovaHeading().at(3), QStringLiteral("Too many Groups to list\n"));
}

void AnovaReportsTest::sourceStates()
{
    // Half the threshold turns into the "< .0001" form, while 0.0001 itself is still printed as a
    // number. The second argument is the number of significant digits: 0.123456789 with 5 gives
    // 0.12346.
    QCOMPARE(AnovaReport::formatP(0.00005, 5), QStringLiteral("< .0001"));
    QCOMPARE(AnovaReport::formatP(0.0001, 5), QStringLiteral("0.0001"));
    QCOMPARE(AnovaReport::formatP(0.123456789, 5), QStringLiteral("0.12346"));
    // Every point at its group's mean: MSE 0, the groups row not
    // computable; Total and Error never show F or P.
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    // The means 1 and 3 lie around 2, so the whole sum of squares, 4, belongs to the groups and
    // the error is 0. F would divide by that 0, which is why F and P are shown as a point.
    fill(e, {{1, 1}, {3, 3}}, {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("oneway"));
    const CellTable table = AnovaReport(e, QStringLiteral("W")).anovaSourceTable();
    QCOMPARE(table.size(), 4);
    QCOMPARE(table.at(1), QVector<QString>({QStringLiteral("Total"), QStringLiteral("3"), QStringLiteral("4"),
                                            QStringLiteral("1.3333333"), QString(), QString()}));
    QCOMPARE(table.at(2), QVector<QString>({QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("4"),
                                            QStringLiteral("4"), QStringLiteral("."), QStringLiteral(".")}));
    QCOMPARE(table.at(3).mid(4), QVector<QString>({QString(), QString()}));
    // Forces the row into the complete state with chosen numbers, to see the formats alone: F
    // keeps eight significant digits, so 123456.789 becomes 123456.79, and the small P takes its
    // short form.
    e.sources[SourceA].state = AnovaSourceState::Complete;
    e.sources[SourceA].p = 0.00005;
    e.sources[SourceA].f = 123456.789;
    QCOMPARE(AnovaReport(e, QStringLiteral("W")).anovaSourceTable().at(2).mid(4),
             QVector<QString>({QStringLiteral("123456.79"), QStringLiteral("< .0001")}));
}

void AnovaReportsTest::comparisonRows_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<PostTestComparison>("row");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("notes");
    // Expected once under the table as soon as a value in it is replaced by an asterisk, however
    // many of them there are.
    const QString note54 = QStringLiteral("Note: An error occured in computing one or more values for this test.");
    const QString note55 = QStringLiteral("The Dunnett test will compare a maximum of 50 groups.");
    // The interval is the difference plus and minus the limit: 2.5 - 1.25 = 1.25 and 2.5 + 1.25 =
    // 3.75. The statistic keeps five significant digits and P four.
    QTest::newRow("tukey") << 1 << comparison("a vs b", 0, 2.5, 3.14159, 0.012346, 1.25)
                           << QStringList{"a vs b", "2.5", "3.1416", "0.01235", "1.25 to 3.75"} << QStringList();
    // The difference keeps six significant digits, 1234.57, but the ends of the interval five:
    // 1234.0679 becomes 1234.1 and 1235.0679 becomes 1235.1.
    QTest::newRow("large statistic") << 1 << comparison("a vs b", 0, 1234.5678901, 1234.5678, 0.00005, 0.5)
                                     << QStringList{"a vs b", "1234.57", "1234.6", "< .0001", "1234.1 to 1235.1"}
                                     << QStringList();
    // Fisher's table has no interval column, so the row ends after P and the absent limit leaves
    // no trace and no note.
    QTest::newRow("P 0.0001") << 6 << comparison("a vs b", ComparisonNoLimit, -1, 4, 0.0001, 0)
                              << QStringList{"a vs b", "-1", "4", "0.0001"} << QStringList();
    // Flags 1 and 2 together replace the statistic and P by asterisks. The limit has no flag
    // against it, so its 0 is still printed as an interval from 0 to 0.
    QTest::newRow("no standard error") << 3 << comparison("a vs b", 3, 0, 0, kStatMissing, 0)
                                       << QStringList{"a vs b", "0", "*", "*", "0 to 0"} << QStringList{note54};
    QTest::newRow("limit failed") << 5 << comparison("a vs b", ComparisonLimitFailed, 1, 2, 0.5, 0)
                                  << QStringList{"a vs b", "1", "2", "0.5", "*"} << QStringList{note54};
    // Flag 2 hides P even though 0 would otherwise print as "< .0001", and the statistic stays.
    // Flag 16 adds the second note about the 50 groups.
    QTest::newRow("dunnett over 50") << 7 << comparison("a vs b", 2 | 16, 1, 2, 0, 0.5)
                                     << QStringList{"a vs b", "1", "2", "*", "0.5 to 1.5"} << QStringList{note54, note55};
    // Significant because P 0.01 lies below the adjusted alpha 0.01667; in the next row 0.03 lies
    // above 0.025, which gives "no".
    QTest::newRow("holm yes") << 4 << comparison("a vs b", 0, 1, 3, 0.01, 0.0166666667)
                              << QStringList{"a vs b", "1", "3", "0.01", "0.01667", "yes"} << QStringList();
    QTest::newRow("holm no") << 4 << comparison("a vs b", 0, 1, 3, 0.03, 0.025)
                             << QStringList{"a vs b", "1", "3", "0.03", "0.025", "no"} << QStringList();
    // Once Holm's procedure has stopped there is no alpha to show, so that cell holds a blank, yet
    // the answer is still "no". A failed row differs: its alpha is an asterisk and its answer a
    // blank, because nothing was decided.
    QTest::newRow("holm after the stop") << 4 << comparison("a vs b", ComparisonNoLimit, 1, 3, 0.04, 0)
                                         << QStringList{"a vs b", "1", "3", "0.04", " ", "no"} << QStringList();
    QTest::newRow("holm failed") << 4 << comparison("a vs b", 3 | 4, 0, 0, kStatMissing, 0)
                                 << QStringList{"a vs b", "0", "*", "*", "*", " "} << QStringList{note54};
}

void AnovaReportsTest::comparisonRows()
{
    QFETCH(int, code);
    QFETCH(PostTestComparison, row);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, notes);
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    e.postTest = code;
    // The row and its count are set by hand and belong together; no test is run, so what is
    // checked is the formatting alone.
    e.comparisons = {row};
    e.comparisonCount = 1;
    const AnovaReport::PostTestSection section = AnovaReport(e, QStringLiteral("W")).postTestSection();
    QCOMPARE(section.table.size(), 2);
    QCOMPARE(QStringList(section.table.at(1).toList()), cells);
    QCOMPARE(section.notes, notes);
}

void AnovaReportsTest::sectionHeaders()
{
    // The engine has no comparisons here. The heading and the header row must still come out, as
    // they depend on the post test code.
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    // The header cells are joined with a bar, and some names carry bars of their own: the cell
    // "|q|" between two others reads as "||q||".
    const struct
    {
        int code;
        const char *heading;
        const char *header;
    } rows[] = {
        {1, "Tukey's All Pairs Comparison", "Comparison|Mean Difference||q||P|95% CL"},
        {2, "Student-Newman-Keuls Multiple Comparison", "Comparison|Mean Difference||q||P"},
        {3, "Bonferroni's All Pairs Comparison", "Comparison|Mean Difference||t||P|95% CL"},
        {4, "Holm's Multiple Comparison", "Comparison|Mean Difference||t||2-P|adjusted Alpha|Significant?"},
        {5, "Scheffe Test", "Comparison|Mean Difference|S|P|95% CL"},
        {6, "Fisher\u2019s Least Significant Difference Comparison", "Comparison|Mean Difference||t||P"},
        {7, "Dunnett's Multiple Comparison", "Comparison|Mean Difference||q||P|95% CL"},
    };
    for (const auto &r : rows) {
        e.postTest = r.code;
        const AnovaReport::PostTestSection s = AnovaReport(e, QStringLiteral("W")).postTestSection();
        // Decoded as UTF-8 because one heading has a curved apostrophe, which a Latin-1 reading
        // would break into several characters.
        QCOMPARE(s.heading, QString::fromUtf8(r.heading));
        QCOMPARE(QStringList(s.table.at(0).toList()).join(QLatin1Char('|')), QString::fromUtf8(r.header));
    }
    e.postTest = 1;
    for (int alpha : {0, 2}) {
        e.alphaIndex = alpha;
        QCOMPARE(AnovaReport(e, QStringLiteral("W")).postTestSection().table.at(0).last(),
                 alpha == 0 ? QStringLiteral("90% CL") : QStringLiteral("99% C"));
    }
}

void AnovaReportsTest::rankTestsPlain()
{
    AnovaEngine kw(nullptr, AnovaTestFamily::KruskalWallis);
    // The ranks 1 to 6 give the rank sums 6 and 15, so H = 12 / 42 * (36 / 3 + 225 / 3) - 21 =
    // 3.857, which is the 27/7 used below.
    fill(kw, kWorked, {QStringLiteral("c1"), QStringLiteral("c2")}, QStringLiteral("kruskal"));
    // H = 27/7 with one degree of freedom: R's pchisq gives 0.0495346.
    QCOMPARE(AnovaReport(kw, QStringLiteral("W")).kruskalWallisReportText(),
             QStringLiteral("Kruskal-Wallis Rank Sum Test\nData Table:  W\nFactor A:  2 Groups\nc1, c2\n\n\nResults:\n"
                            "Kruskal-Wallis statistic\t3.8571429\nP value\t0.049535\n"
                            "Method\tChiSquared approximation\n\n"));
    // The two states differ on screen: a row that cannot be computed shows points but keeps its
    // method name, while an absent row is blank in all three cells.
    kw.sources[SourceA].state = AnovaSourceState::NotComputable;
    QCOMPARE(AnovaReport(kw, QStringLiteral("W")).kruskalWallisTable().at(1),
             QVector<QString>({QStringLiteral("."), QStringLiteral("."), QStringLiteral("ChiSquared approximation")}));
    kw.sources[SourceA].state = AnovaSourceState::Absent;
    QCOMPARE(AnovaReport(kw, QStringLiteral("W")).kruskalWallisTable().at(1), QVector<QString>(3, QStringLiteral(" ")));

    // Four subjects rising alike over three treatments: chi-square 8, W 1,
    // and no Iman-Davenport F (its divisor is 0).
    AnovaEngine fr(nullptr, AnovaTestFamily::Friedman);
    // The treatments have rank sums 4, 8 and 12, so chi-square is 12 / 48 * (16 + 64 + 144) - 48 =
    // 8. W is 8 / (4 * 2) = 1, and the F divisor 4 * 2 - 8 is 0. The degrees of freedom are 2 and
    // 2 * 3 = 6.
    fill(fr, {{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 6}},
         {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")}, QStringLiteral("friedman"));
    // The F form of the test is kept in the B source, apart from the chi-square in A, so one can
    // fail while the other is shown.
    QCOMPARE(fr.sources[SourceB].state, AnovaSourceState::NotComputable);
    QCOMPARE(AnovaReport(fr, QStringLiteral("W")).friedmanReportText(),
             QStringLiteral("Friedman ANOVA by ranks for repeated measures\nData Table:  W\nFactor A:  3 Groups\n"
                            "t1, t2, t3\nNumber of subjects:  4\n\n\nResults:\n"
                            "Friedman statistic\t8\nP value\t0.018316\nMethod\tChiSquared approximation\n"
                            "FsubF statistic\t.\nFsubF P Value\t.\nDF\t2, 6\n"
                            "Kendall\u2019s Concordance\t1\n\n"));
    // Kendall's concordance is blank when the statistic row is absent.
    fr.sources[SourceA].state = AnovaSourceState::Absent;
    QCOMPARE(AnovaReport(fr, QStringLiteral("W")).friedmanTable(false).at(1).last(), QStringLiteral(" "));
}

void AnovaReportsTest::richForm()
{
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    // The group names look like markup on purpose: the checks below need to find them as text in
    // the document and not as formatting or a picture.
    fill(e, kWorked, {QStringLiteral("<b>c1</b>"), QStringLiteral("c2 & <img src=\"x.png\">")},
         QStringLiteral("oneway"), 3);
    e.design = AnovaDesign::OneWay;
    QTextDocument doc;
    QTextCursor cursor(&doc);
    AnovaReport(e, QStringLiteral("<u>W</u>")).anovaReport(cursor, Qt::AlignLeft);
    const QVector<QTextTable *> tables = tablesOf(doc);
    // One table for the variance sources and one for the comparisons, told apart by order. The
    // first has a border and the second has none.
    QCOMPARE(tables.size(), 2);
    QCOMPARE(tables[0]->rows(), 4);
    QCOMPARE(tables[0]->columns(), 6);
    QCOMPARE(tables[0]->format().border(), 1.0);
    QCOMPARE(tables[0]->format().cellPadding(), 4.0);
    QCOMPARE(tables[0]->format().alignment(), Qt::AlignLeft);
    QCOMPARE(tables[1]->format().border(), 0.0);
    QCOMPARE(tables[1]->format().cellPadding(), 8.0);
    QCOMPARE(cellText(tables[0], 2, 0), QStringLiteral("A"));
    QCOMPARE(cellText(tables[0], 2, 4), QStringLiteral("13.5"));
    // Bonferroni keeps the group order.
    QCOMPARE(cellText(tables[1], 1, 0), QStringLiteral("<b>c1</b> vs c2 & <img src=\"x.png\">"));
    const QTextBlock first = doc.firstBlock();
    QCOMPARE(first.text(), QStringLiteral("One Way ANOVA"));
    QCOMPARE(first.begin().fragment().charFormat().fontWeight(), 75);
    // The weight must fall back after the title, or the bold format would run on into the lines
    // that follow.
    QVERIFY(first.next().begin().fragment().charFormat().fontWeight() < 75);
    // Names from the data stay text.
    QVERIFY(doc.toPlainText().contains(QStringLiteral("Data Table:  <u>W</u>")));
    QVERIFY(doc.toPlainText().contains(QStringLiteral("<b>c1</b>, c2 & <img src=\"x.png\">")));
    // Qt escapes text when it writes HTML, so an unescaped image tag could come only from a name
    // that had been inserted as markup.
    QVERIFY(!doc.toHtml().contains(QStringLiteral("<img")));
    QVERIFY(doc.toPlainText().contains(QStringLiteral("Bonferroni's All Pairs Comparison")));

    // Friedman: the labels are markup, F with a subscript F.
    AnovaEngine fr(nullptr, AnovaTestFamily::Friedman);
    fill(fr, {{1, 2, 4, 4}, {2, 1, 4, 5}, {3, 4, 5, 6}},
         {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")}, QStringLiteral("friedman"));
    QTextDocument fdoc;
    QTextCursor fcursor(&fdoc);
    AnovaReport(fr, QStringLiteral("W")).friedmanReport(fcursor, Qt::AlignLeft);
    const QVector<QTextTable *> ftables = tablesOf(fdoc);
    QCOMPARE(ftables.size(), 1);
    // Each result is a row of label and value here: statistic, P, method, F statistic, its P, the
    // degrees of freedom and Kendall's concordance make seven.
    QCOMPARE(ftables[0]->rows(), 7);
    QCOMPARE(ftables[0]->columns(), 2);
    QCOMPARE(cellText(ftables[0], 3, 0), QStringLiteral("FF statistic"));
    QTextCursor sub = ftables[0]->cellAt(3, 0).firstCursorPosition();
    // A cursor reports the format of the character before it, so two steps are needed to read the
    // second F and not the first.
    sub.movePosition(QTextCursor::NextCharacter);
    sub.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(sub.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    QCOMPARE(fdoc.firstBlock().begin().fragment().charFormat().fontWeight(), 75);
}

void AnovaReportsTest::dunnetControl()
{
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    e.levelsA = 4;
    e.levelNamesA = QStringList{QStringLiteral("<b>a</b>"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    {
        // The inner scope destroys this dialog before the chooser below creates its own.
        DunnetControl d(e);
        QCOMPARE(d.objectName(), QStringLiteral("DunnetControl"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Select Control Group"));
        QCOMPARE(d.size(), QSize(269, 331));
        QListWidget *list = d.variableList();
        QCOMPARE(list->objectName(), QStringLiteral("variableList"));
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(0)->text(), QStringLiteral("<b>a</b>"));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->item(0)->isSelected());
        auto *box = d.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(box);
        QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // No selection: message 61, and the dialog stays.
        list->clearSelection();
        // Taken after the dialog is built and right before accept(), so the difference of one
        // belongs to the refused accept alone.
        const int before = prompts()->count();
        d.accept();
        QCOMPARE(prompts()->count(), before + 1);
        QCOMPARE(prompts()->last().number, 61);
        // Rejected is also the result of a dialog that was not closed yet; it shows that accept()
        // returned without finishing the dialog.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // A double click accepts the row.
        list->setCurrentRow(2);
        // Emitting the signal by hand stands in for the mouse. The slots run before the next line,
        // so the result can be read at once.
        emit list->itemDoubleClicked(list->item(2));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The chosen group is the list row counted from 0, the same index as in levelNamesA; row 2
        // is "c".
        QCOMPARE(e.controlGroup, 2);
        QVERIFY(!DunnetControl::savedGeometry().isEmpty());
    }
    // The engine's chooser runs it through the dialog runner.
    SmallDialogRunner::setRunner([](QDialog &d) {
        // The cast holds because the chooser runs this dialog type and no other is opened while
        // the runner is set.
        auto &control = static_cast<DunnetControl &>(d);
        control.variableList()->setCurrentRow(3);
        control.accept();
        return d.result();
    });
    // Cleared first, so that the 3 found afterwards must come from this run and not from the
    // dialog above, which stored 2.
    e.controlGroup = 0;
    QVERIFY(DunnetControl::chooser()(e));
    QCOMPARE(e.controlGroup, 3);
    SmallDialogRunner::setRunner([](QDialog &d) {
        d.reject();
        return d.result();
    });
    // A rejected dialog makes the chooser return false, which lets its caller tell a cancelled
    // choice from a valid group 0.
    QVERIFY(!DunnetControl::chooser()(e));
}

// The moc output follows because the Q_OBJECT class is defined in this source file and not in a
// header.
ZP_CORE_TEST_MAIN(AnovaReportsTest)
#include "tst_AnovaReports.moc"
