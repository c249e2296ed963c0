/*
 * Checks how a CellTable, a list of string lists, turns into tab-separated text through
 * joinTableText and into a QTextTable through insertResultTable. The data-driven tests feed both
 * with full, ragged and empty input, read as rows or as columns, and compare the text found in the
 * document cell by cell. Further tests look at the formats the table and its cells receive, at
 * which columns are read as HTML, and at text from documentTextToHtml staying plain text inside
 * HTML cells. The two helpers above the tests read cells and count images, and RecordingDocument
 * keeps the URLs asked for during layout and painting.
 */
#include "core/ResultTable.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

// Qt Test runs a slot such as joinedText once for each row that joinedText_data adds, so the
// column names in the two must match. Slots without a _data partner run once.
class ResultTablesTest : public QObject
{
    Q_OBJECT
private slots:
    void joinedText_data();
    void joinedText();
    void tableShape_data();
    void tableShape();
    void columnAlignments_data();
    void columnAlignments();
    void tableFormatAndCellFormat();
    void richAndPlainCells();
    void documentTextCannotInjectMarkup_data();
    void documentTextCannotInjectMarkup();
    void setCellCharFormat();
};

namespace {

// Records every resource the document asks for, without loading any.
class RecordingDocument : public QTextDocument
{
public:
    // Kept in the order of the requests and not de-duplicated, so a URL can stand here more than
    // once; the test asks with contains() rather than by count.
    QList<QUrl> requested;

protected:
    // Returning an invalid QVariant reports that nothing was found, so this override notes the URL
    // without opening it.
    QVariant loadResource(int type, const QUrl &name) override
    {
        Q_UNUSED(type);
        requested.append(name);
        return QVariant();
    }
};

// Selects from the first to the last position of the cell and returns the selection.
// selectedText() gives a line separator character instead of "\n" and an object replacement
// character for an image, which is why the expected texts below use those characters.
QString cellPlainText(QTextTable *table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// Walks every block from document.begin(), and blocks inside table cells belong to that chain, so
// images in a table are counted without going through the table.
int imageFragments(const QTextDocument &document)
{
    int count = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                ++count;
    return count;
}

} // namespace

void ResultTablesTest::joinedText_data()
{
    QTest::addColumn<CellTable>("cells");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QString>("expected");

    const CellTable two{{"1", "", "3"}, {"4", "5", "6"}};
    QTest::newRow("rows") << two << true << "1\t\t3\n4\t5\t6\n";
    // With rows false each inner list is a column: the first output line takes item 0 of both
    // lists, "1" and "4", the second takes "" and "5".
    QTest::newRow("columns") << two << false << "1\t4\n\t5\n3\t6\n";
    QTest::newRow("one cell") << CellTable{{"x"}} << true << "x\n";
    QTest::newRow("no lists") << CellTable{} << true << "";
    // The first inner list sets the length for all of them. Here it is empty, so the result is
    // empty although the second list holds values.
    QTest::newRow("empty first list") << CellTable{{}, {"a", "b"}} << false << "";
    // Short inner lists end in empty cells; long ones are cut.
    QTest::newRow("ragged rows") << CellTable{{"a", "b", "c"}, {"d"}, {}, {"e", "f", "g", "h"}} << true
                                 << "a\tb\tc\nd\t\t\n\t\t\ne\tf\tg\n";
    // The first list has three items, so there are three lines; "d" fills the second column once
    // and the other two lines end in an empty cell.
    QTest::newRow("ragged columns") << CellTable{{"a", "b", "c"}, {"d"}} << false << "a\td\nb\t\nc\t\n";
}

void ResultTablesTest::joinedText()
{
    QFETCH(CellTable, cells);
    QFETCH(bool, rows);
    QFETCH(QString, expected);
    QCOMPARE(joinTableText(cells, rows), expected);
}

void ResultTablesTest::tableShape_data()
{
    QTest::addColumn<CellTable>("cells");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<QStringList>("texts");   // row by row

    const CellTable two{{"1", "", "3"}, {"4", "5", "6"}};
    QTest::newRow("rows") << two << true << 2 << 3 << QStringList{"1", "", "3", "4", "5", "6"};
    QTest::newRow("columns") << two << false << 3 << 2 << QStringList{"1", "4", "", "5", "3", "6"};
    // The size is 3 x 2: three inner lists, and two columns taken from the first. The missing
    // items of the second and third rows must exist as empty cells.
    QTest::newRow("ragged") << CellTable{{"a", "b"}, {"c"}, {}} << true << 3 << 2
                            << QStringList{"a", "b", "c", "", "", ""};
    QTest::newRow("ragged columns") << CellTable{{"a", "b", "c"}, {"d"}} << false << 3 << 2
                                    << QStringList{"a", "d", "b", "", "c", ""};
    QTest::newRow("nothing") << CellTable{} << true << 0 << 0 << QStringList{};
    // A first list without items means zero columns, and then no table is made at all, even though
    // a later list has a value.
    QTest::newRow("empty first row") << CellTable{{}, {"a"}} << true << 0 << 0 << QStringList{};
}

void ResultTablesTest::tableShape()
{
    QFETCH(CellTable, cells);
    QFETCH(bool, rows);
    QFETCH(int, rowCount);
    QFETCH(int, columnCount);
    QFETCH(QStringList, texts);

    QTextDocument document;
    QTextCursor cursor(&document);
    // Text placed before the table lets the empty cases prove that the document was left as it
    // was.
    cursor.insertText(QStringLiteral("Results"));
    // After the cells and their direction come the column alignments, the alignment of the table
    // itself, the border width, the cell padding and the HTML flags per column.
    QTextTable *table = insertResultTable(cursor, cells, rows, {}, Qt::AlignLeft, 1, 2, {});
    // Without cells the function returns null and inserts nothing; the test must stop here, as the
    // checks below use the table.
    if (rowCount == 0) {
        QVERIFY(!table);
        QCOMPARE(document.toPlainText(), QStringLiteral("Results"));
        return;
    }
    QVERIFY(table);
    QCOMPARE(table->rows(), rowCount);
    QCOMPARE(table->columns(), columnCount);
    QStringList found;
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c)
            found << cellPlainText(table, r, c);
    QCOMPARE(found, texts);
}

void ResultTablesTest::columnAlignments_data()
{
    QTest::addColumn<QVector<int>>("alignments");
    QTest::addColumn<QVector<int>>("expected");   // per column of a four-column table

    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    const int centre = Qt::AlignHCenter;
    // Two values for four columns: the second one serves columns 1, 2 and 3.
    QTest::newRow("last value carries on") << QVector<int>{left, right} << QVector<int>{left, right, right, right};
    QTest::newRow("none: centred") << QVector<int>{} << QVector<int>{centre, centre, centre, centre};
    // Only the horizontal part of a value reaches the block format, and the value carried on to
    // columns 2 and 3 is the reduced one too.
    QTest::newRow("vertical bits dropped")
        << QVector<int>{int(Qt::AlignRight | Qt::AlignVCenter), int(Qt::AlignJustify | Qt::AlignBottom)}
        << QVector<int>{right, int(Qt::AlignJustify), int(Qt::AlignJustify), int(Qt::AlignJustify)};
    // The fifth value has no column and is ignored.
    QTest::newRow("more than columns") << QVector<int>{right, left, right, left, right}
                                       << QVector<int>{right, left, right, left};
}

void ResultTablesTest::columnAlignments()
{
    QFETCH(QVector<int>, alignments);
    QFETCH(QVector<int>, expected);

    QTextDocument document;
    QTextCursor cursor(&document);
    const CellTable cells{{"a", "b", "c", "d"}, {"e", "f", "", "h"}};
    QTextTable *table = insertResultTable(cursor, cells, true, alignments, Qt::AlignLeft, 1, 2, {});
    QVERIFY(table);
    for (int c = 0; c < 4; ++c) {
        const QTextBlock block = table->cellAt(0, c).firstCursorPosition().block();
        QCOMPARE(int(block.blockFormat().alignment()), expected.at(c));
    }
    // An empty cell is left unformatted.
    const QTextBlock empty = table->cellAt(1, 2).firstCursorPosition().block();
    // hasProperty() is needed because alignment() answers left for a block that has no alignment
    // set, which would look the same as one set to left.
    QVERIFY(!empty.blockFormat().hasProperty(QTextFormat::BlockAlignment));
}

void ResultTablesTest::tableFormatAndCellFormat()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFontFamily(QStringLiteral("DejaVu Serif"));
    format.setFontPointSize(9);
    format.setForeground(Qt::darkGreen);
    // Inserting with a format makes it the current format at the cursor, and the cells are
    // expected to take over font, size and colour from there.
    cursor.insertText(QStringLiteral("Mean "), format);

    QTextTable *table = insertResultTable(cursor, CellTable{{"n", "12"}, {"mean", "3.5"}}, true, {},
                                          Qt::AlignRight, 1.5, 4, {});
    QVERIFY(table);
    const QTextTableFormat tf = table->format();
    QCOMPARE(tf.border(), 1.5);
    QCOMPARE(tf.cellPadding(), 4.0);
    QCOMPARE(tf.alignment(), Qt::AlignRight);
    QCOMPARE(tf.borderStyle(), QTextFrameFormat::BorderStyle_Solid);
    QCOMPARE(tf.borderBrush(), QBrush(Qt::darkGray));

    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            // The last position lies behind the text of the cell, so charFormat() reports its last
            // character.
            QTextCursor inCell = table->cellAt(r, c).lastCursorPosition();
            const QTextCharFormat cf = inCell.charFormat();
            QCOMPARE(cf.fontFamily(), QStringLiteral("DejaVu Serif"));
            QCOMPARE(cf.fontPointSize(), 9.0);
            QCOMPARE(cf.foreground(), QBrush(Qt::darkGreen));
        }
}

void ResultTablesTest::richAndPlainCells()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    // Each cell shows which reading was used: "a<b>c</b>" read as HTML would give "ac", and
    // "&lt;x&gt;" taken as plain text would keep its entities.
    const CellTable cells{{"R<sup>2</sup>", "a<b>c</b>"}, {"&lt;x&gt;", "1 & 2"}};
    QTextTable *table = insertResultTable(cursor, cells, true, {}, Qt::AlignLeft, 1, 2, {true});
    QVERIFY(table);
    // Column 0 is HTML, column 1 (beyond the flags) plain text.
    QCOMPARE(cellPlainText(table, 0, 0), QStringLiteral("R2"));
    // The plain text "R2" cannot show that the tag took effect, so the format of the last
    // character, the "2", is checked as well.
    QCOMPARE(table->cellAt(0, 0).lastCursorPosition().charFormat().verticalAlignment(),
             QTextCharFormat::AlignSuperScript);
    QCOMPARE(cellPlainText(table, 1, 0), QStringLiteral("<x>"));
    QCOMPARE(cellPlainText(table, 0, 1), QStringLiteral("a<b>c</b>"));
    QCOMPARE(cellPlainText(table, 1, 1), QStringLiteral("1 & 2"));
}

void ResultTablesTest::documentTextCannotInjectMarkup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("escaped");
    QTest::addColumn<QString>("shown");
    const QString image = QStringLiteral("<img src=\"file:///etc/passwd\">");
    QTest::newRow("image of a local file") << image << true << image;
    // The same name put in unescaped shows what the escape prevents, and
    // that the test would see it.
    QTest::newRow("unescaped: loads the file") << image << false << QString(QChar::ObjectReplacementCharacter);
    // The escaped name must come back character for character, and the shape check in the test
    // shows that the table was not ended early.
    QTest::newRow("closing the table") << "a</td></tr></table><h1>b" << true << "a</td></tr></table><h1>b";
    QTest::newRow("entity") << "&amp; &lt;" << true << "&amp; &lt;";
    // HTML would fold the two spaces and the newline into one space. The escape has to keep both
    // spaces and turn the newline into a line separator within the same paragraph.
    QTest::newRow("two lines, spaces kept") << "first  \nsecond" << true
                                             << QStringLiteral("first  ") + QChar(QChar::LineSeparator) + QStringLiteral("second");
}

void ResultTablesTest::documentTextCannotInjectMarkup()
{
    QFETCH(QString, name);
    QFETCH(bool, escaped);
    QFETCH(QString, shown);

    // A column name from a document inside the markup of a rich-text cell.
    const QString cell = QStringLiteral("<i>Mean of</i> %1").arg(escaped ? documentTextToHtml(name) : name);

    RecordingDocument document;
    QTextCursor cursor(&document);
    QTextTable *table = insertResultTable(cursor, CellTable{{cell, "1.5"}}, true, {}, Qt::AlignLeft, 1, 2, {true});
    QVERIFY(table);
    // Width, layout and painting come before the checks because images are requested only when the
    // document is laid out or drawn; without these steps an empty request list would prove
    // nothing.
    document.setTextWidth(400);
    document.documentLayout()->documentSize();   // lays out, fetching any image
    QImage target(400, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    document.drawContents(&painter);
    painter.end();

    QCOMPARE(cellPlainText(table, 0, 0), QStringLiteral("Mean of ") + shown);
    QCOMPARE(table->rows(), 1);
    QCOMPARE(table->columns(), 2);
    // The unescaped row is the counter-check: one image fragment and a recorded request, so the
    // zero counts below are meaningful.
    if (!escaped) {
        QCOMPARE(imageFragments(document), 1);
        QVERIFY(document.requested.contains(QUrl(QStringLiteral("file:///etc/passwd"))));
        return;
    }
    QCOMPARE(imageFragments(document), 0);
    // value(0) gives an empty URL for an empty list, where at(0) would be out of range, so the
    // message can be built even when the check holds.
    QVERIFY2(document.requested.isEmpty(), qPrintable(document.requested.value(0).toString()));
}

void ResultTablesTest::setCellCharFormat()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable *table = insertResultTable(cursor, CellTable{{"a", "bc"}, {"d", "e"}}, true, {}, Qt::AlignLeft, 1, 2, {});
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Only the cell named, not its neighbours (the cell before it, the cells
    // between it and the cell before its block).
    const auto weights = [table]() {
        QVector<int> w;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                w << table->cellAt(r, c).lastCursorPosition().charFormat().fontWeight();
        return w;
    };
    setTableCellCharFormat(table, bold, 0, 1);
    QCOMPARE(weights(), (QVector<int>{QFont::Normal, QFont::Bold, QFont::Normal, QFont::Normal}));
    // The cell made bold before must stay bold, so two entries are expected now.
    setTableCellCharFormat(table, bold, 1, 0);
    QCOMPARE(weights(), (QVector<int>{QFont::Normal, QFont::Bold, QFont::Bold, QFont::Normal}));

    // Outside the table, or without one: nothing happens.
    setTableCellCharFormat(table, bold, 5, 0);
    setTableCellCharFormat(table, bold, 0, -1);
    setTableCellCharFormat(nullptr, bold, 0, 0);
    // Only cell (0, 0) contains an "a", so a count of one shows that its text survived the calls
    // unchanged.
    QCOMPARE(document.toPlainText().count(QLatin1Char('a')), 1);
}

// Supplies main() with an application object, which fonts and text layout need. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ResultTablesTest)
#include "tst_ResultTables.moc"
