/*
 * Checks helpers that convert line ends and cut a buffer into fields, the lists of format names,
 * and the lookups by plot type code. Line end rows carry their function as a number, and
 * lineEnds() runs it twice, through applied() for the resulting text and directly for the change
 * in place. The platform line end and the character added after a field come from a syntax record
 * shared by the whole application, which one test changes and must restore. The plot type lookups
 * are tried with the codes of the table and with some outside it.
 */
#include "core/AppServices.h"
#include "core/FormatNameLists.h"
#include "core/PlotTypeTable.h"
#include "core/TextHelpers.h"
#include "core/TextSyntaxChars.h"
#include "core/ZPIcons.h"
#include "support/ZPTestMain.h"

#include <QImage>

class TextHelpersTest : public QObject
{
    Q_OBJECT
private slots:
    void lineEnds_data();
    void lineEnds();
    void lineEndsFollowTheSyntaxRecord();
    void fields_data();
    void fields();
    void nameLists_data();
    void nameLists();
    void plotTypes_data();
    void plotTypes();
    void plotTypesOutsideTheTable();
};

namespace {

// A new function needs a case in applied() and another in the switch of lineEnds().
enum LineEndFunction { Normalize, ToPlatform, EnsureTrailing, ToReturns, ChopTrailing };

// The text is taken by value because the helpers change their argument; the caller's string is
// still intact for its second pass.
QString applied(int function, QString text)
{
    switch (function) {
    case Normalize: return normalizeLineEnds(text);
    case ToPlatform: return toPlatformLineEnds(text);
    case EnsureTrailing: return ensureTrailingLineFeed(text);
    case ToReturns: return lineFeedsToReturns(text);
    case ChopTrailing: return chopTrailingLineFeeds(text);
    }
    // Reached only with a number outside the enum.
    return QString();
}

} // namespace

void TextHelpersTest::lineEnds_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // As soon as the text holds one CR LF pair, only pairs are converted and a lone CR is kept as
    // content: the CR between b and c survives.
    QTest::newRow("normalise: pairs present, lone CR kept") << int(Normalize) << "a\r\nb\rc" << "a\nb\rc";
    // Without a pair anywhere, the lone CRs are themselves the line ends and each becomes an LF.
    QTest::newRow("normalise: lone CRs of old documents") << int(Normalize) << "a\rb\rc" << "a\nb\nc";
    QTest::newRow("normalise: only pairs") << int(Normalize) << "a\r\n\r\nb\r\n" << "a\n\nb\n";
    // The lone CR comes before the pair and is still kept, so the decision depends on the whole
    // text and not on the first CR met.
    QTest::newRow("normalise: the first pair after a lone CR") << int(Normalize) << "a\rb\r\n" << "a\rb\n";
    QTest::newRow("normalise: CR at both ends") << int(Normalize) << "\ra\r" << "\na\n";
    QTest::newRow("normalise: no CR") << int(Normalize) << "a\nb\n" << "a\nb\n";
    QTest::newRow("normalise: empty") << int(Normalize) << "" << "";
    QTest::newRow("platform: LF") << int(ToPlatform) << "a\nb\n" << "a\r\nb\r\n";
    // Each LF is replaced without a look at the character before it, so a CR already there is
    // doubled. Text that may contain pairs has to be normalised first.
    QTest::newRow("platform: pair is not normalised") << int(ToPlatform) << "a\r\nb" << "a\r\r\nb";
    QTest::newRow("platform: no line ends") << int(ToPlatform) << "ab" << "ab";
    QTest::newRow("trailing: empty") << int(EnsureTrailing) << "" << "\n";
    QTest::newRow("trailing: added") << int(EnsureTrailing) << "x" << "x\n";
    QTest::newRow("trailing: present") << int(EnsureTrailing) << "x\n" << "x\n";
    // Only an LF counts as a line end here, so one is added after the CR.
    QTest::newRow("trailing: CR is not LF") << int(EnsureTrailing) << "x\r" << "x\r\n";
    QTest::newRow("returns") << int(ToReturns) << "a\nb\n\n" << "a\rb\r\r";
    QTest::newRow("chop: three") << int(ChopTrailing) << "x\n\n\n" << "x";
    QTest::newRow("chop: only LFs") << int(ChopTrailing) << "\n\n" << "";
    QTest::newRow("chop: inner kept") << int(ChopTrailing) << "a\nb\n" << "a\nb";
    // Removal runs backwards over LFs and ends at the first other character: the last LF goes, the
    // CR stays and protects the LF before it.
    QTest::newRow("chop: CR stops it") << int(ChopTrailing) << "a\n\r\n" << "a\n\r";
}

void TextHelpersTest::lineEnds()
{
    QFETCH(int, function);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(applied(function, text), expected);

    // Changed in place, and the reference returned is the argument's.
    QString inPlace = text;
    // Starts as null, so a function number without a case fails the address check below.
    QString *returned = nullptr;
    switch (function) {
    case Normalize: returned = &normalizeLineEnds(inPlace); break;
    case ToPlatform: returned = &toPlatformLineEnds(inPlace); break;
    case EnsureTrailing: returned = &ensureTrailingLineFeed(inPlace); break;
    case ToReturns: returned = &lineFeedsToReturns(inPlace); break;
    case ChopTrailing: returned = &chopTrailingLineFeeds(inPlace); break;
    }
    // Equal addresses show that a call can be nested in another expression and still work on the
    // caller's string.
    QCOMPARE(returned, &inPlace);
    QCOMPARE(inPlace, expected);
}

void TextHelpersTest::lineEndsFollowTheSyntaxRecord()
{
    TextSyntaxChars &chars = ZPApplication::instance()->textSyntaxChars;
    // The helpers' record is the application's own object and no copy, so the changes made below
    // through the reference reach them at once.
    QCOMPARE(textSyntaxChars(), &chars);
    // The platform rows in lineEnds_data() rely on this default.
    QCOMPARE(chars.lineEnd, QStringLiteral("\r\n"));

    const TextSyntaxChars saved = chars;
    chars.lineEnd = QStringLiteral("\n");
    QString text = QStringLiteral("a\nb");
    // With LF as the platform line end, the conversion leaves the text as it was.
    QCOMPARE(toPlatformLineEnds(text), QStringLiteral("a\nb"));
    chars.space = QLatin1Char('_');
    const QString line = QStringLiteral("ab,c");
    QString field;
    nextTextField(field, line.constData(), line.constData() + line.size(), QLatin1Char(','), true);
    // The character added after "ab" is the record's space, now an underscore, and not a fixed
    // blank.
    QCOMPARE(field, QStringLiteral("ab_"));
    // The other tests expect CR LF and a real blank, so the record has to be back to its old
    // state.
    chars = saved;
}

void TextHelpersTest::fields_data()
{
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QString>("separators");   // one or two
    QTest::addColumn<bool>("space");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QList<int>>("stops");     // positions returned

    // The space is added only to a field that was ended by a separator: "ab" gets one, "cd" ends
    // with the buffer and does not. Position 3 is just past the comma, 5 is the buffer's end.
    QTest::newRow("comma, space asked") << "ab,cd" << "," << true << QStringList{"ab ", "cd"} << QList<int>{3, 5};
    QTest::newRow("comma, no space") << "ab,cd" << "," << false << QStringList{"ab", "cd"} << QList<int>{3, 5};
    QTest::newRow("no separator") << "abcd" << "," << true << QStringList{"abcd"} << QList<int>{4};
    // Two separators in a row give an empty field, but the last comma only ends "x". The position
    // is then 4, the end of the buffer, and no empty fourth field follows.
    QTest::newRow("empty fields") << ",,x," << "," << false << QStringList{"", "", "x"} << QList<int>{1, 2, 4};
    // Either character ends a field: the tab at 1 gives position 2, the blank at 3 gives position
    // 4.
    QTest::newRow("either of two") << "a\tb c" << "\t " << false << QStringList{"a", "b", "c"}
                                   << QList<int>{2, 4, 5};
    // Passing the same character twice makes the function act as if it had one separator.
    QTest::newRow("either, first only") << "a;b" << ";;" << true << QStringList{"a ", "b"} << QList<int>{2, 3};
}

void TextHelpersTest::fields()
{
    QFETCH(QString, buffer);
    QFETCH(QString, separators);
    QFETCH(bool, space);
    QFETCH(QStringList, fields);
    QFETCH(QList<int>, stops);

    const QChar *start = buffer.constData();
    const QChar *end = start + buffer.size();
    const QChar *p = start;
    // Old content that the first call has to replace; a helper that appended would fail on the
    // first field.
    QString field = QStringLiteral("left over");
    for (int i = 0; i < fields.size(); ++i) {
        // The number of separators in the row chooses the function under test.
        if (separators.size() == 1)
            p = nextTextField(field, p, end, separators.at(0), space);
        else
            p = nextTextFieldEither(field, p, end, separators.at(0), separators.at(1), space);
        QCOMPARE(field, fields.at(i));
        QCOMPARE(int(p - start), stops.at(i));
    }
    QCOMPARE(p, end);
    // At the end: an empty field, and the position stays.
    QCOMPARE(nextTextField(field, p, end, QLatin1Char(','), true), end);
    QVERIFY(field.isEmpty());
    QCOMPARE(nextTextFieldEither(field, p, end, QLatin1Char(','), QLatin1Char(';'), true), end);
    QVERIFY(field.isEmpty());
}

void TextHelpersTest::nameLists_data()
{
    QTest::addColumn<QVector<QString>>("names");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("dates") << dateFormatNames()
                           << QStringList{"month/day/y", "m/d/y", "d-month-y", "d-m-y", "month/d/y H:M:S",
                                          "m/d/y H:M:S", "d-month-y H:M:S", "d-m-y H:M:S", "y/m/d",
                                          "y/month/d", "y-month-d", "y/m/d H:M:S", "y/month/d H:M:S",
                                          "y-month-d H:M:S"};
    QTest::newRow("month day year") << monthDayYearNames() << QStringList{"month", "month/day", "month/d/y"};
    // Repeats the list without time and adds one entry at the end, so an index into the shorter
    // list names the same format in both. The other two pairs follow the same pattern.
    QTest::newRow("month day year time") << monthDayYearTimeNames()
                                         << QStringList{"month", "month/day", "month/d/y", "month/d/y H:M:S"};
    QTest::newRow("day month year") << dayMonthYearNames() << QStringList{"day", "day/month", "d/month/y"};
    QTest::newRow("day month year time") << dayMonthYearTimeNames()
                                         << QStringList{"day", "day/month", "d/month/y", "d/month/y H:M:S"};
    QTest::newRow("year month day") << yearMonthDayNames() << QStringList{"year", "year/month", "y/month/d"};
    QTest::newRow("year month day time") << yearMonthDayTimeNames()
                                         << QStringList{"year", "year/month", "y/month/d", "y/month/d H:M:S"};
    QTest::newRow("times") << timeFormatNames()
                           << QStringList{"D:H:M:S.S", "H:M:S.S", "M:S.S", "S.S", "D", "D:H", "D:H:M", "H", "H:M",
                                          "M"};
    QTest::newRow("notations") << notationNames() << QStringList{"General", "Fixed", "Scientific", "Engineering"};
    QTest::newRow("exponent styles") << exponentStyleNames()
                                     << QStringList{"1 10\\u3", "1 x 10\\u3", "1x10\\u3", "1e+3", "1E+3"};
    // Each position holds its own number, from 0 to 16, so the index chosen is the digit count.
    QTest::newRow("digits") << digitChoiceList()
                            << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                                           "14", "15", "16"};
}

void TextHelpersTest::nameLists()
{
    QFETCH(QVector<QString>, names);
    QFETCH(QStringList, expected);
    // Whole lists are compared, so the order and the length count as much as the names.
    QCOMPARE(QStringList(names.toList()), expected);
}

void TextHelpersTest::plotTypes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<int>("icon");

    // Icon numbers do not follow the codes: code 3 has icon 13, code 17 has icon 6. In these rows
    // the short name is the full name without its final " Plot".
    const struct
    {
        int code;
        const char *name;
        const char *shortName;
        int icon;
    } rows[] = {
        {1, "Line Plot", "Line", 1},
        {2, "Scatter Plot", "Scatter", 2},
        {3, "Histogram Plot", "Histogram", 13},
        {4, "Box Plot", "Box", 14},
        {5, "Probability Plot", "Probability", 11},
        {6, "Pie Plot", "Pie", 28},
        {7, "Double Y Plot", "Double Y", 3},
        {8, "Polar Plot", "Polar", 27},
        {9, "Stack Column Plot", "Stack Column", 24},
        {10, "Column Plot", "Column", 23},
        {11, "Template Plot", "Template", 31},
        {12, "Percentile Plot", "Percentile", 15},
        {13, "XY Probability Plot", "XY Probability", 12},
        {14, "Horizontal Bar Plot", "Horizontal Bar", 19},
        {15, "Stack Bar Plot", "Stack Bar", 20},
        {16, "Text Plot", "Text", 30},
        {17, "High/Low Plot", "High/Low", 6},
        {18, "Double X Plot", "Double X", 4},
        {19, "Double XY Plot", "Double XY", 5},
        {20, "Step Plot", "Step", 7},
        {21, "Function Plot", "Function", 29},
        {22, "Double Y Column Plot", "Double Y Column", 25},
        {23, "Double Y Bar Plot", "Double Y Bar", 21},
        {24, "Dot Plot", "Dot", 16},
        {25, "Summary Column Plot", "Summary Column", 17},
        {26, "Floating Column Plot", "Floating Column", 26},
        {27, "Floating Bar Plot", "Floating Bar", 22},
        {28, "Fill Plot", "Fill", 8},
        {29, "Bubble Plot", "Bubble", 9},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.code << QString::fromLatin1(r.name) << QString::fromLatin1(r.shortName) << r.icon;
}

void TextHelpersTest::plotTypes()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, shortName);
    QFETCH(int, icon);

    QCOMPARE(plotTypeName(code), name);
    QCOMPARE(plotTypeShortName(code), shortName);
    QCOMPARE(plotTypeIconNumber(code), icon);
    const QIcon expected = appIcon(icon);
    const QIcon actual = plotTypeIcon(code);
    // Checked first because two null icons would both give empty images and pass the comparison
    // below.
    QVERIFY(!actual.isNull());
    // QIcon has no comparison of its own, so both are drawn at the same size and their pixels
    // compared.
    QCOMPARE(actual.pixmap(32, 32).toImage(), expected.pixmap(32, 32).toImage());
}

void TextHelpersTest::plotTypesOutsideTheTable()
{
    // Code 0 differs from the other codes outside the table: it has a name to show, though no
    // short name and no icon.
    QCOMPARE(plotTypeName(0), QStringLiteral("No Plot Type Defined"));
    QVERIFY(plotTypeShortName(0).isEmpty());
    QVERIFY(plotTypeIcon(0).isNull());
    // One code below the table, the first after its last row, 29, and one far beyond. They give
    // empty names, a null icon and the icon number -1.
    for (int code : {-1, 30, 1000}) {
        QVERIFY(plotTypeName(code).isEmpty());
        QVERIFY(plotTypeShortName(code).isEmpty());
        QVERIFY(plotTypeIcon(code).isNull());
        QCOMPARE(plotTypeIconNumber(code), -1);
    }
    // Every type has a picture of its own.
    QSet<int> icons;
    for (int code = 1; code < PlotTypeCount; ++code)
        icons.insert(plotTypeIconNumber(code));
    // A set keeps equal numbers once, so its size reaches the number of codes only if no two types
    // share an icon.
    QCOMPARE(icons.size(), PlotTypeCount - 1);
}

ZP_TEST_MAIN(TextHelpersTest)
#include "tst_TextHelpers.moc"
