/*
 * Qt Test suite for tables, from their clipboard bytes and their creation from text to the picture
 * of a table and the page object that holds one. Helpers build one styled 2 by 2 table, which most
 * tests write, damage, lay out or draw, then compare field by field or pixel by pixel. Two pieces
 * of global state link the tests: the recording prompt service, emptied before each test function,
 * and the cell measuring hook, removed after each. Tests that need layout sizes independent of
 * fonts install the hook first. Packed tables, styles and text cases come from fixture files, so a
 * format change has to be made there as well.
 */
#include "ShapeTestHost.h"

#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/ColorPalette.h"
#include "core/TextSyntaxChars.h"
#include "core/ZPException.h"
#include "objects/TableClipboard.h"
#include "objects/TableObject.h"
#include "objects/TablePicture.h"
#include "objects/TableText.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <climits>

namespace {

// Nine of the arguments are plain ints in a row, so two swapped values still compile. The order
// follows the assignments below: size, style bits, text colour, alignment, then the horizontal,
// vertical and background pairs.
ZPTableCellStyle style(const QString &family, int size, int bits, int colour, int align, int hLine, int hColour,
                       int vLine, int vColour, int pattern, int background)
{
    ZPTableCellStyle s;
    s.fontFamily = family;
    s.fontSize = size;
    s.styleBits = bits;
    s.textColor = colour;
    s.alignment = align;
    s.horizontalLineStyle = hLine;
    s.horizontalLineColor = hColour;
    s.verticalLineStyle = vLine;
    s.verticalLineColor = vColour;
    s.backgroundPattern = pattern;
    s.backgroundColor = background;
    return s;
}

// The four styles of the table that table_exchange.py packs.
QVector<ZPTableCellStyle> fixtureStyles()
{
    // Row-major order for styledTable(): index 0 is cell (0, 0), 1 is (0, 1), 2 is (1, 0) and 3 is
    // (1, 1). The byte comparison with table_cells.bin fails if a value changes here and the
    // fixture is not packed again.
    return {style(QStringLiteral("DejaVu Sans"), 10, 1, 7, 2, 4, 7, 4, 7, 2, 7),
            style(QStringLiteral("Arial"), 14, 0x12, 3, 3, 3, 5, 1, 7, 4, 9),
            style(QStringLiteral("DejaVu Serif"), 9, 4, 7, 1, 8, 7, 6, 2, 1, 0),
            style(QStringLiteral("Arial"), 12, 0, 7, 3, 3, 7, 3, 7, 2, 7)};
}

// The reference table for the clipboard, layout, drawing and record tests. Its texts cover plain
// characters, a non-ASCII character, a line break and an empty cell, and each cell has a style of
// its own, so swapped cells show up in a comparison.
ZPTable styledTable()
{
    const QVector<ZPTableCellStyle> s = fixtureStyles();
    ZPTable t;
    t.setSize(2, 2, true);
    t.setCell(0, 0, s[0], QStringLiteral("Fit"));
    t.setCell(0, 1, s[1], QStringLiteral("\u00b5 (mean)"));
    t.setCell(1, 0, s[2], QStringLiteral("a\nb"));
    t.setCell(1, 1, s[3], QString());
    // Set by hand, not by a layout. Tests that look at real geometry run computeLayout,
    // computeTableLayout or a draw first, which replaces this rectangle.
    t.bounds = QRectF(0, 0, 96.5, 40);
    t.frame.style = 4;
    t.frame.color = 3;
    t.options.minimumRowSize = 5;
    t.options.minimumColumnSize = 10;
    t.options.packRows = true;
    t.options.fixedColumnSize = true;
    t.setLinkedToFit(true);
    return t;
}

// The first argument must be a table that was read back, because its layout sizes are required to
// be 0; a laid-out table fails here. A failed check returns only from this helper, so the caller
// runs on although the test is already marked as failed.
void compareTables(const ZPTable &got, const ZPTable &want)
{
    QCOMPARE(got.rows, want.rows);
    QCOMPARE(got.columns, want.columns);
    QCOMPARE(got.bounds, want.bounds);
    QVERIFY(got.frame == want.frame);
    QVERIFY(got.options == want.options);
    QCOMPARE(got.linkFlags, want.linkFlags);
    QCOMPARE(got.cells.size(), want.cells.size());
    for (int i = 0; i < got.cells.size(); ++i) {
        QVERIFY2(got.cells.at(i) == want.cells.at(i), qPrintable(QStringLiteral("cell %1").arg(i)));
        QCOMPARE(got.cells.at(i).layoutWidth, 0);
        QCOMPARE(got.cells.at(i).layoutHeight, 0);
    }
}

// The frame style is not looked at, so a test that cares about the frame of an empty table has to
// compare it separately, as textTableStylesByPosition does.
bool isEmptyTable(const ZPTable &t)
{
    return t.rows == 0 && t.columns == 0 && t.cells.isEmpty() && t.bounds.isNull() && t.linkFlags == 0;
}

RecordingPromptService &prompts()
{
    return *RecordingPromptService::installed();
}

// Offsets inside the table-cells header: the magic, the MIME text's length
// and characters, the stream version, the content version.
int streamVersionAt()
{
    // The text is stored as a 4-byte length and two bytes a character. Its 33 characters take 66
    // bytes, so the stream version starts at 4 + 4 + 66 = 74, the content version at 78 and the
    // table record at 80.
    return 4 + 4 + 2 * int(QStringLiteral("corvalumetry/zptable-cells-binary").size());
}

// The array comes by value, so the caller's bytes stay as they are. QDataStream writes big-endian
// by default, as the clipboard bytes are, and four bytes replace four, so offsets behind the patch
// stay valid and patches can be nested.
QByteArray withInt32At(QByteArray bytes, int at, qint32 value)
{
    QByteArray v;
    QDataStream(&v, QIODevice::WriteOnly) << value;
    bytes.replace(at, 4, v);
    return bytes;
}

// Every text measures 6 points a character wide and 14 points a line high,
// scaled to the resolution.
void measureByCharacters()
{
    // At 72 dpi "Fit" measures 18 by 14 and "a\nb" 6 by 28; at 144 dpi both double. An empty text
    // still splits into one empty line, so it measures 0 wide and 14 high. The hook is shared by
    // all tables until cleanup() takes it away.
    ZPTable::setCellMeasureHook([](const ZPTableCell &cell, double r) {
        const QStringList lines = cell.text.split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString &l : lines)
            widest = std::max(widest, int(l.size()));
        return QSize(roundToInt(6 * widest * r / 72), roundToInt(14 * lines.size() * r / 72));
    });
}

QImage whiteImage(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Black has grey value 0 and white 255, so the threshold of 160 counts dark and half-dark
// antialiased pixels as ink and drops the faint edges.
bool inked(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 160;
}

// Searches the 3 by 3 block around the pixel. Neighbours outside the image are skipped before
// inked() reads them, so border pixels can be asked for too.
bool inkNear(const QImage &image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height() && inked(image, px, py))
                return true;
        }
    return false;
}

// Pins entry 0 to white and entry 7 to black, whatever the application palette holds there,
// because the ink tests need a light ground and dark lines.
QVector<QColor> testPalette()
{
    QVector<QColor> p = appColorPalette();
    p[0] = Qt::white;
    p[7] = Qt::black;
    return p;
}

} // namespace

class TableObjectTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clipboardRoundTrip();
    void clipboardBytesMatchThePythonPacking();
    void headerStreamVersions_data();
    void headerStreamVersions();
    void rejectedHeadersGiveTheEmptyTableSilently_data();
    void rejectedHeadersGiveTheEmptyTableSilently();
    void damagedRecordsShowOneMessage_data();
    void damagedRecordsShowOneMessage();
    void cutBytesShowMessage14AtEveryOffset();
    void stylesBlockReader();

    void textToTable_data();
    void textToTable();
    void textTableStylesByPosition();
    void textWithApplicationDefaultsAndSeparator();

    void pictureBoundingRect();
    void pictureMatchesItsSvgRendering();

    void emptyTableObject();
    void noResizeHandles();
    void boundsByModeFromTheFrameWidth_data();
    void boundsByModeFromTheFrameWidth();
    void drawLaysOutAtTheDrawResolution();
    void textAttributesReachEveryCell();
    void objectRecordRoundTrip();
};

// Qt Test calls this before each test function and again for each data row, so prompt counts start
// at zero in every row. Loops inside one test function have to clear the prompts themselves.
void TableObjectTest::init()
{
    prompts().clear();
}

// Runs after a failed test as well, so an early return from a QCOMPARE cannot leave the fake
// measuring in place for pictureMatchesItsSvgRendering, which works with real font sizes.
void TableObjectTest::cleanup()
{
    ZPTable::setCellMeasureHook(nullptr);
}

void TableObjectTest::clipboardRoundTrip()
{
    ZPTable t = styledTable();
    compareTables(tableFromClipboardBytes(tableToClipboardBytes(t)), t);
    // Layout values are never carried: a laid-out table comes back with 0.
    measureByCharacters();
    // Changes t in place, filling the cell layout sizes and the bounds. The bounds do travel with
    // the bytes, so the expected copy below keeps them and resets just the cell sizes.
    t.computeLayout(TableLabelOptions(), 72, 1, nullptr);
    QVERIFY(t.cells.at(0).layoutWidth > 0);
    const ZPTable back = tableFromClipboardBytes(tableToClipboardBytes(t));
    compareTables(back, [&] {
        ZPTable w = t;
        for (ZPTableCell &c : w.cells)
            c.layoutWidth = c.layoutHeight = 0;
        return w;
    }());
    QCOMPARE(prompts().count(), 0);
}

// Checks both directions against bytes packed outside this program. A round trip alone would miss
// a mistake made alike in writer and reader.
void TableObjectTest::clipboardBytesMatchThePythonPacking()
{
    const QByteArray cells = fixtureBytes(QStringLiteral("objects"), QStringLiteral("table_cells.bin"));
    QCOMPARE(tableToClipboardBytes(styledTable()), cells);
    compareTables(tableFromClipboardBytes(cells), styledTable());

    const QVector<ZPTableCellStyle> s = fixtureStyles();
    ZPTable block;
    block.setSize(1, 2, true);
    // A styles block of one row and two columns, so that a reader mixing up the row and column
    // counts is noticed.
    block.cells[0].style = s[1];
    block.cells[1].style = s[2];
    const QByteArray styles = fixtureBytes(QStringLiteral("objects"), QStringLiteral("table_styles.bin"));
    QCOMPARE(tableStylesToClipboardBytes(block), styles);
    ZPTable read;
    QVERIFY(tableStylesFromClipboardBytes(styles, read));
    QCOMPARE(read.rows, 1);
    QCOMPARE(read.columns, 2);
    QVERIFY(read.cellStyle(0, 0) == s[1]);
    QVERIFY(read.cellStyle(0, 1) == s[2]);
    QCOMPARE(prompts().count(), 0);
}

// The second column is the version the stream must have after the header was read. Versions 1 to
// 19 are represented by rows that switch the stream; 20, 0 and negative numbers leave it at the
// default of the running Qt.
void TableObjectTest::headerStreamVersions_data()
{
    QTest::addColumn<qint32>("written");
    QTest::addColumn<int>("readWith");
    const int own = QDataStream().version();
    QTest::newRow("20 is ignored") << qint32(20) << own;
    QTest::newRow("19 switches") << qint32(19) << 19;
    QTest::newRow("17 switches") << qint32(17) << 17;
    QTest::newRow("1 switches") << qint32(1) << 1;
    QTest::newRow("0 is kept out") << qint32(0) << own;
    QTest::newRow("-1 is kept out") << qint32(-1) << own;
    QTest::newRow("most negative is kept out") << qint32(INT_MIN) << own;
}

void TableObjectTest::headerStreamVersions()
{
    QFETCH(qint32, written);
    QFETCH(int, readWith);
    // Only the stored version number is patched; the body is still written in the writer's own
    // version. That is why the full comparison below is limited to versions that read those fields
    // alike.
    const QByteArray bytes = withInt32At(tableToClipboardBytes(styledTable()), streamVersionAt(), written);
    QDataStream in(bytes);
    // The header is read on a stream of the test's own, since tableFromClipboardBytes does not
    // expose the version it ends up with.
    QVERIFY(readTableClipboardHead(in, appSettings().streamFormats.tableCellsMime));
    QCOMPARE(in.version(), readWith);
    // The table's fields read alike in every stream version from 17 on.
    if (readWith >= 17)
        compareTables(tableFromClipboardBytes(bytes), styledTable());
    QCOMPARE(prompts().count(), 0);
}

// Complete headers that belong to something else. They differ from damaged records in that the
// reader gives up without a message.
void TableObjectTest::rejectedHeadersGiveTheEmptyTableSilently_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = tableToClipboardBytes(styledTable());
    QTest::newRow("wrong magic") << withInt32At(good, 0, qint32(0xAB00EF01u));
    QByteArray otherMime;
    {
        QDataStream out(&otherMime, QIODevice::WriteOnly);
        writeTableClipboardHead(out, appSettings().streamFormats.tableStylesMime);
        // The body is a valid table-cells record behind the styles header, so the MIME text is the
        // one thing that can cause the rejection.
        out << styledTable();
    }
    QTest::newRow("styles MIME text") << otherMime;
    QByteArray caseChanged = good;
    // Bytes 0 to 3 are the magic and 4 to 7 the text length. The first character fills bytes 8 and
    // 9, high byte first, so changing byte 9 turns "c" into "C".
    caseChanged[9] = 'C';   // the low byte of the MIME text's first character
    QTest::newRow("MIME text in another case") << caseChanged;
    const int contentAt = streamVersionAt() + 4;
    for (qint16 v : {qint16(0), qint16(2), qint16(-1)}) {
        QByteArray b = good;
        // The content version is a 16-bit big-endian number; -1 becomes the bytes FF FF.
        b[contentAt] = char(v >> 8);
        b[contentAt + 1] = char(v & 0xFF);
        QTest::newRow(qPrintable(QStringLiteral("content version %1").arg(v))) << b;
    }
}

void TableObjectTest::rejectedHeadersGiveTheEmptyTableSilently()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(isEmptyTable(tableFromClipboardBytes(bytes)));
    QCOMPARE(prompts().count(), 0);
}

void TableObjectTest::damagedRecordsShowOneMessage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("message");
    const QByteArray good = tableToClipboardBytes(styledTable());
    // Skips the 4-byte stream version and the 2-byte content version: 74 + 4 + 2 = 80.
    const int recordAt = streamVersionAt() + 4 + 2;
    QTest::newRow("table tag") << withInt32At(good, recordAt, qint32(0xF0000028u)) << 14;
    QByteArray v3 = good;
    // The record opens with a 4-byte tag and a 2-byte version, so offset 5 is the version's low
    // byte. A wrong version gives message 15, a wrong tag 14.
    v3[recordAt + 5] = 3;
    QTest::newRow("table version 3") << v3 << 15;
    // The cell count sits after bounds, rows, columns, the frame record,
    // the options record and the link flags.
    const int countAt = recordAt + 6 + 32 + 8 + 14 + 18 + 2;
    // The record still says 2 rows and 2 columns, so neither a million nor -1 agrees with the 4
    // cells expected.
    QTest::newRow("a million cells") << withInt32At(good, countAt, 1000000) << 14;
    QTest::newRow("negative cell count") << withInt32At(good, countAt, -1) << 14;
    QTest::newRow("first cell tag") << withInt32At(good, countAt + 4, qint32(0xF0000021u)) << 14;
}

void TableObjectTest::damagedRecordsShowOneMessage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, message);
    QVERIFY(isEmptyTable(tableFromClipboardBytes(bytes)));
    // Comparing the whole list also fails if a second message follows the first.
    QCOMPARE(prompts().numbers(), QVector<int>{message});
}

void TableObjectTest::cutBytesShowMessage14AtEveryOffset()
{
    const QByteArray good = tableToClipboardBytes(styledTable());
    // Covers each proper prefix, starting with no bytes at all. A cut inside the header must be
    // reported too, unlike a complete header of another format, which is passed over in silence.
    for (int cut = 0; cut < good.size(); ++cut) {
        prompts().clear();
        const ZPTable t = tableFromClipboardBytes(good.left(cut));
        QVERIFY2(isEmptyTable(t), qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QVERIFY2(prompts().numbers() == QVector<int>{14}, qPrintable(QStringLiteral("cut at %1").arg(cut)));
    }
}

void TableObjectTest::stylesBlockReader()
{
    const QVector<ZPTableCellStyle> s = fixtureStyles();
    ZPTable block;
    block.setSize(2, 2, true);
    for (int i = 0; i < 4; ++i)
        block.cells[i].style = s[i];
    const QByteArray good = tableStylesToClipboardBytes(block);

    ZPTable scratch;
    scratch.setSize(1, 1, true);
    scratch.cells[0].text = QStringLiteral("kept");
    // Every refused block below must leave scratch equal to this copy: a reader that fills the
    // target while still reading would fail here on a late cut.
    const ZPTable before = scratch;

    // The table-cells format is not a styles block: nothing, silently.
    QVERIFY(!tableStylesFromClipboardBytes(tableToClipboardBytes(styledTable()), scratch));
    QCOMPARE(prompts().count(), 0);

    // Blocks past a table's limits are damaged, whatever bytes follow.
    const int countsAt = 4 + 4 + 2 * int(appSettings().streamFormats.tableStylesMime.size()) + 4 + 2;
    // 65 rows, 17 columns and negative counts are refused. The pair 64 and 16 claims 1024 styles
    // while the block carries four, so it has to fail as well.
    for (const QPair<qint32, qint32> &rc : {qMakePair(65, 1), qMakePair(1, 17), qMakePair(-1, 2),
                                             qMakePair(2, INT_MIN), qMakePair(64, 16)}) {
        prompts().clear();
        const QByteArray b = withInt32At(withInt32At(good, countsAt, rc.first), countsAt + 4, rc.second);
        QVERIFY(!tableStylesFromClipboardBytes(b, scratch));
        QCOMPARE(prompts().numbers(), QVector<int>{14});
        QVERIFY(scratch.cells == before.cells);
    }
    for (int cut = 0; cut < good.size(); ++cut) {
        prompts().clear();
        QVERIFY(!tableStylesFromClipboardBytes(good.left(cut), scratch));
        QVERIFY2(prompts().numbers() == QVector<int>{14}, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QVERIFY(scratch.cells == before.cells);
    }

    prompts().clear();
    // A good block resizes the 1 by 1 target to 2 by 2 and clears its text; "kept" must be gone
    // afterwards.
    QVERIFY(tableStylesFromClipboardBytes(good, scratch));
    QCOMPARE(scratch.rows, 2);
    QCOMPARE(scratch.columns, 2);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(scratch.cellStyle(i / 2, i % 2) == s[i]);
        QVERIFY(scratch.cellText(i / 2, i % 2).isEmpty());
    }
    QCOMPARE(prompts().count(), 0);
}

void TableObjectTest::textToTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("cells");
    const QJsonArray cases =
        QJsonDocument::fromJson(fixtureBytes(QStringLiteral("objects"), QStringLiteral("text_tables.json"))).array();
    // Unreadable JSON gives an empty array, which would leave the test with no case to check. This
    // line turns that into a failure.
    QVERIFY(cases.size() >= 10);
    for (const QJsonValue &v : cases) {
        const QJsonObject c = v.toObject();
        QStringList cells;
        // Flattens the rows one after the other, the same row-major order in which ZPTable holds
        // its cells.
        for (const QJsonValue &row : c.value(QStringLiteral("cells")).toArray())
            for (const QJsonValue &cell : row.toArray())
                cells << cell.toString();
        QTest::newRow(qPrintable(c.value(QStringLiteral("name")).toString()))
            << c.value(QStringLiteral("text")).toString() << c.value(QStringLiteral("rows")).toInt()
            << c.value(QStringLiteral("columns")).toInt() << cells;
    }
}

void TableObjectTest::textToTable()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QStringList, cells);
    // With false as the last argument the columns are split at tabs; with true they are split at
    // the application's group separator.
    const ZPTable t = makeTableFromText(text, ZPTableDefaults(), false);
    QCOMPARE(int(t.rows), rows);
    QCOMPARE(int(t.columns), columns);
    QCOMPARE(t.cells.size(), rows * columns);
    QStringList texts;
    for (const ZPTableCell &c : t.cells)
        texts << c.text;
    QCOMPARE(texts, cells);
    // Building from text does no layout, so the bounds stay null until something lays the table
    // out.
    QVERIFY(t.bounds.isNull());
}

void TableObjectTest::textTableStylesByPosition()
{
    ZPTableDefaults d;
    const QVector<ZPTableCellStyle> s = fixtureStyles();
    d.corner = s[0];
    d.topRow = s[1];
    d.leftColumn = s[2];
    d.body = s[3];
    d.body.fontFamily = QStringLiteral("Body");
    d.frame.style = 6;
    d.frame.color = 4;
    // The last row has one text for three columns. The table is filled up to 3 by 3, and the two
    // added cells must carry the body style like the others.
    const ZPTable t = makeTableFromText(QStringLiteral("a\tb\tc\nd\te\tf\ng"), d, false);
    QCOMPARE(t.rows, 3);
    QCOMPARE(t.columns, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const ZPTableCellStyle &want = r == 0 ? (c == 0 ? d.corner : d.topRow) : (c == 0 ? d.leftColumn : d.body);
            QVERIFY2(t.cellStyle(r, c) == want, qPrintable(QStringLiteral("cell %1, %2").arg(r).arg(c)));
        }
    QVERIFY(t.frame == d.frame);
    // An empty text is the empty table, its frame untouched by the defaults.
    const ZPTable none = makeTableFromText(QString(), d, false);
    QVERIFY(isEmptyTable(none));
    QVERIFY(none.frame == ZPTableFrameStyle());
}

void TableObjectTest::textWithApplicationDefaultsAndSeparator()
{
    ZPTableDefaults d;
    d.corner.fontFamily = QStringLiteral("Lent corner");
    // Makes the application's record point at a local variable, so it has to be withdrawn before
    // this function returns.
    AppRecord<ZPTableDefaults>::lend(&d);
    TextSyntaxChars &syntax = *textSyntaxChars();
    const QChar oldGroup = syntax.groupSeparator;
    syntax.groupSeparator = QLatin1Char(';');
    const ZPTable byTab = makeTableFromTextWithDefaults(QStringLiteral("a;b\tc"), false);
    const ZPTable byGroup = makeTableFromTextWithDefaults(QStringLiteral("a;b\tc"), true);
    // Both globals are put back before the first QCOMPARE. A failing comparison returns at once,
    // and later tests would then run with ";" as separator and a pointer to a dead local.
    syntax.groupSeparator = oldGroup;
    AppRecord<ZPTableDefaults>::lend(nullptr);

    // The same text splits as "a;b" and "c" at the tab, but as "a" and "b\tc" at the separator.
    QCOMPARE(byTab.columns, 2);
    QCOMPARE(byTab.cellText(0, 0), QStringLiteral("a;b"));
    QCOMPARE(byTab.cellStyle(0, 0).fontFamily, QStringLiteral("Lent corner"));
    QCOMPARE(byGroup.columns, 2);
    QCOMPARE(byGroup.cellText(0, 1), QStringLiteral("b\tc"));
}

void TableObjectTest::pictureBoundingRect()
{
    measureByCharacters();
    ZPTable t = styledTable();
    for (int frame : {1, 2, 4, 5, 6}) {
        t.frame.style = frame;
        // The layout runs on a copy because it writes into the table, and t must keep its hand-set
        // bounds for the last check in the loop.
        ZPTable laidOut = t;
        const QRectF r = laidOut.computeLayout(TableLabelOptions(), 72, 1, nullptr);
        QVERIFY(r.width() > 0 && r.height() > 0);
        const QPicture picture = renderTableToPicture(t, testPalette(), TableLabelOptions());
        // The size is cut to whole units, then grows by one on each side: a layout 96.5 wide gives
        // a picture from -1 with width 98.
        QCOMPARE(picture.boundingRect(), QRect(-1, -1, int(r.width()) + 2, int(r.height()) + 2));
        // The caller's table is not laid out by the picture.
        QCOMPARE(t.bounds, styledTable().bounds);
    }
    QVERIFY(renderTableToPicture(ZPTable(), testPalette(), TableLabelOptions()).isNull());
}

// The picture played into Qt's SVG generator and rendered by librsvg
// against the table drawn straight into an image. librsvg antialiases and
// shapes its own glyphs, so of the pixels either inks, 95 % must lie
// within a pixel of ink in the other.
void TableObjectTest::pictureMatchesItsSvgRendering()
{
    ZPTable t = styledTable();
    // Drops the packing and minimum sizes of styledTable() for the default options.
    t.options = ZPTableOptions();
    // One font family for all cells, so that both renderers have the same glyphs to draw.
    for (ZPTableCell &c : t.cells)
        c.style.fontFamily = QStringLiteral("DejaVu Sans");
    t.cells[3].text = QStringLiteral("12.5");
    t.cells[1].style.backgroundPattern = 7;
    t.cells[1].style.backgroundColor = 7;
    // Cell 1 is inverted: text in palette entry 0, white, with entry 7, black, as background
    // colour.
    t.cells[1].style.textColor = 0;
    const QVector<QColor> palette = testPalette();
    QPicture picture = renderTableToPicture(t, palette, TableLabelOptions());
    const QRect box = picture.boundingRect();
    QVERIFY(box.width() > 20 && box.height() > 10);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString svg = dir.filePath(QStringLiteral("table.svg"));
    {
        // The inner block ends the painter first and then the generator, so the SVG is completely
        // written before rsvg-convert opens it.
        QSvgGenerator generator;
        generator.setFileName(svg);
        generator.setSize(box.size());
        generator.setViewBox(QRect(QPoint(0, 0), box.size()));
        // Gives the generator the dots per inch of a QImage, the device used for the direct
        // drawing, so that sizes in points come out equal on both sides.
        generator.setResolution(QImage(1, 1, QImage::Format_RGB32).logicalDpiX());
        QPainter p(&generator);
        p.fillRect(QRect(QPoint(0, 0), box.size()), Qt::white);
        // The box begins at (-1, -1); moving by (1, 1) brings its corner to the origin. The direct
        // drawing below is shifted by the same amount, which the pixel comparison depends on.
        p.translate(-box.topLeft());
        picture.play(&p);
    }
    const QString png = dir.filePath(QStringLiteral("table.png"));
    QProcess render;
    // The generator gives the size in millimetres; the pixel size is asked
    // for, so that rounding cannot add a row.
    render.start(QStringLiteral("rsvg-convert"),
                 {QStringLiteral("-w"), QString::number(box.width()), QStringLiteral("-h"),
                  QString::number(box.height()), QStringLiteral("-o"), png, svg});
    // Also false when rsvg-convert cannot be started, so the program must be installed for this
    // test to pass.
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(rendered.size(), box.size());

    QImage direct = whiteImage(box.size());
    {
        QPainter p(&direct);
        p.setRenderHint(QPainter::Antialiasing, false);
        ZPTable copy = t;
        copy.draw(p, palette, -box.topLeft(), TableLabelOptions(), 72, 1, true);
    }
    int either = 0;
    int unmatched = 0;
    int both = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) {
            const bool a = inked(direct, x, y);
            const bool b = inked(rendered, x, y);
            if (!a && !b)
                continue;
            ++either;
            both += a && b;
            if ((a && !inkNear(rendered, x, y)) || (b && !inkNear(direct, x, y)))
                ++unmatched;
        }
    // Two blank images would meet both ratios below with zeros.
    QVERIFY(either > 100);
    // At most one inked pixel in twenty may lack a partner: 50 of 1000.
    QVERIFY2(unmatched * 20 <= either, qPrintable(QStringLiteral("%1 of %2 unmatched").arg(unmatched).arg(either)));
    // Three quarters must coincide exactly, 750 of 1000. The one-pixel tolerance above would by
    // itself accept a drawing shifted as a whole by a pixel.
    QVERIFY2(both * 4 >= either * 3, qPrintable(QStringLiteral("%1 of %2 in both").arg(both).arg(either)));
}

void TableObjectTest::emptyTableObject()
{
    ShapeTestHost host;
    TableObject o(QPointF(600, 800), ZPTable(), ObjectAttributes());
    QImage image = whiteImage(host.devicePage().size().toSize());
    {
        QPainter p(&image);
        // The 1 after the page rectangle draws the object as selected, so this also checks that an
        // empty table shows no handles.
        o.draw(p, host, 72, 1, host.devicePage(), 1, true, AbstractPObject::Widget, false);
    }
    QCOMPARE(image, whiteImage(image.size()));
    for (int mode = 0; mode <= 7; ++mode)
        QVERIFY(o.bounds(host, mode).isEmpty());
    QVERIFY(!o.contains(host, host.mapPlotToPagePoint(o.position)));
    // With true the point is an offset: (20, 20) moved by (10, 5) gives (30, 25). With false it is
    // the new page position itself.
    o.moveTo(host, QPointF(10, 5), true);
    QCOMPARE(host.mapPlotToPagePoint(o.position), QPointF(30, 25));
    o.moveTo(host, QPointF(100, 50), false);
    QCOMPARE(host.mapPlotToPagePoint(o.position), QPointF(100, 50));
}

void TableObjectTest::noResizeHandles()
{
    measureByCharacters();
    ShapeTestHost host;
    TableObject o(QPointF(600, 800), styledTable(), ObjectAttributes());
    // Needed before the bounds are taken, so that they follow from the measured cells and not from
    // the rectangle set in styledTable().
    o.computeTableLayout(TableLabelOptions(), 72, 1);
    const QRectF b = o.bounds(host, AbstractPObject::Covered);
    const TableObject before = o;
    for (const QPointF &p : {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft(), b.center()})
        QCOMPARE(o.hitHandle(host, p, 1), -1);
    // A table's size comes from its cells, so setGeometry must change neither position nor bounds.
    o.setGeometry(host, QRectF(0, 0, 300, 300));
    QCOMPARE(o.position, before.position);
    QCOMPARE(o.table.bounds, before.table.bounds);
    QCOMPARE(o.bounds(host, AbstractPObject::Covered), b);
    QVERIFY(o.contains(host, b.center()));
    QVERIFY(!o.contains(host, b.bottomRight() + QPointF(1, 1)));
}

void TableObjectTest::boundsByModeFromTheFrameWidth_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<double>("dpi");
    // Two numbers for each mode: mode m takes entry 2m for left and top and entry 2m + 1 for right
    // and bottom. In each row modes 4, 5 and 7 grow by w to the right and bottom only, and mode 6
    // is the bare table.
    QTest::addColumn<QVector<double>>("grow");   // left/top, right/bottom of modes 0 .. 7
    // w = the frame width in points, at least 1; s = one device pixel in points.
    QTest::newRow("frame 4 at 72") << 4 << 72.0 << QVector<double>{1, 4, 3, 3, 23, 23, 9, 9, 0, 3, 0, 3, 0, 0, 0, 3};
    QTest::newRow("frame 1 at 72") << 1 << 72.0 << QVector<double>{1, 2, 1, 1, 21, 21, 7, 7, 0, 1, 0, 1, 0, 0, 0, 1};
    QTest::newRow("frame 3 at 72") << 3 << 72.0 << QVector<double>{1, 2, 2, 2, 22, 22, 8, 8, 0, 2, 0, 2, 0, 0, 0, 2};
    QTest::newRow("shadow at 72") << 5 << 72.0 << QVector<double>{1, 2, 1, 1, 21, 21, 7, 7, 0, 1, 0, 1, 0, 0, 0, 1};
    // Separates lengths in points from lengths in pixels. For frame 4, w is 3; mode 3 grows by 3 +
    // 6 × 1 = 9 at 72 dpi and by 3 + 6 × 0.5 = 6 here, while mode 2 stays at 23.
    QTest::newRow("frame 4 at 144") << 4 << 144.0
                                    << QVector<double>{1, 3.5, 3, 3, 23, 23, 6, 6, 0, 3, 0, 3, 0, 0, 0, 3};
}

void TableObjectTest::boundsByModeFromTheFrameWidth()
{
    QFETCH(int, frame);
    QFETCH(double, dpi);
    QFETCH(QVector<double>, grow);
    measureByCharacters();
    ShapeTestHost host;
    host.dpi = dpi;
    ZPTable t = styledTable();
    t.frame.style = frame;
    TableObject o(QPointF(600, 800), t, ObjectAttributes());
    const QRectF laidOut = o.computeTableLayout(TableLabelOptions(), dpi, 1);
    // The table's page rectangle: device units of the layout, in points.
    const QRectF table(QPointF(20, 20), laidOut.size() * (72 / dpi));
    for (int mode = 0; mode <= 7; ++mode) {
        const double in = grow.at(2 * mode);
        const double out = grow.at(2 * mode + 1);
        QCOMPARE(o.bounds(host, mode), table.adjusted(-in, -in, out, out));
    }
}

void TableObjectTest::drawLaysOutAtTheDrawResolution()
{
    measureByCharacters();
    ShapeTestHost host;
    host.dpi = 144;
    TableObject o(QPointF(600, 800), styledTable(), ObjectAttributes());
    QImage plain = whiteImage(host.devicePage().size().toSize());
    {
        QPainter p(&plain);
        // No layout is computed beforehand: the draw itself must lay the table out at 144 dpi and
        // leave the result in o.table.
        o.draw(p, host, 144, 1, host.devicePage(), 0, true, AbstractPObject::Widget, false);
    }
    ZPTable want = styledTable();
    const QRectF r = want.computeLayout(TableLabelOptions(), 144, 1, nullptr);
    QCOMPARE(o.table.bounds, r);
    // 144 dpi is two device units to the point, hence the division by 2.
    QCOMPARE(o.bounds(host, 6), QRectF(QPointF(20, 20), r.size() / 2));
    // The table's top-left lands on the position's device point.
    QVERIFY(inked(plain, 40, 40) || inked(plain, 41, 41));
    QVERIFY(!inked(plain, 38, 38));

    // Selected on screen: handles over bounds mode 0; never off screen.
    QImage selected = whiteImage(plain.size());
    QImage printed = whiteImage(plain.size());
    {
        QPainter p(&selected);
        o.draw(p, host, 144, 1, host.devicePage(), 1, true, AbstractPObject::Widget, false);
        QPainter q(&printed);
        // Drawn with the same selection argument as above but as a print, so equality with the
        // plain image shows that the handles were left out.
        o.draw(q, host, 144, 1, host.devicePage(), 1, false, AbstractPObject::Print, false);
    }
    QVERIFY(selected != plain);
    QCOMPARE(printed, plain);

    // The colours are the host's: the frame (colour 3) in its entry 3.
    struct GreenFrameHost : ShapeTestHost
    {
        // Replaces one entry and passes the rest on, so a green pixel can only come from colour 3,
        // which styledTable() gives to the frame.
        QColor paletteColor(int index) const override
        {
            return index == 3 ? QColor(Qt::green) : ShapeTestHost::paletteColor(index);
        }
    } green;
    green.dpi = 144;
    QImage coloured = whiteImage(plain.size());
    {
        QPainter p(&coloured);
        o.draw(p, green, 144, 1, green.devicePage(), 0, true, AbstractPObject::Widget, false);
    }
    QCOMPARE(coloured.pixelColor(41, 41), QColor(Qt::green));
    QCOMPARE(plain.pixelColor(41, 41), QColor(Qt::black));
}

void TableObjectTest::textAttributesReachEveryCell()
{
    // Three rows and two columns; the last row has one text, so the filled-up cell (2, 1) is there
    // to receive the attributes as well.
    TableObject o(QPointF(), makeTableFromText(QStringLiteral("a\tb\nc\td\ne"), ZPTableDefaults(), false),
                  ObjectAttributes());
    TableTextAttributes text;
    text.alignment = 2;   // centred, from the text tool
    text.fontFamily = QStringLiteral("DejaVu Serif");
    text.pointSize = 18;
    text.styleFlags = 0x5;
    text.color = 11;
    o.applyTextAttribute(TableObject::TextAlignment, text);
    for (const ZPTableCell &c : o.table.cells)
        QCOMPARE(c.style.alignment, 3);
    text.alignment = 0;
    o.applyTextAttribute(TableObject::TextAlignment, text);
    QCOMPARE(o.table.cellStyle(2, 1).alignment, 1);

    const ZPTable beforeOthers = o.table;
    // Selectors that name no text attribute are ignored. The text record holds values that differ
    // from the cells, so a wrongly applied one would be seen.
    for (int n : {0, 1, 7, -1})
        o.applyTextAttribute(n, text);
    QVERIFY(o.table.cells == beforeOthers.cells);

    o.applyTextAttribute(TableObject::TextFontFamily, text);
    o.applyTextAttribute(TableObject::TextFontSize, text);
    o.applyTextAttribute(TableObject::TextStyleBits, text);
    o.applyTextAttribute(TableObject::TextColour, text);
    for (const ZPTableCell &c : o.table.cells) {
        QCOMPARE(c.style.fontFamily, QStringLiteral("DejaVu Serif"));
        QCOMPARE(c.style.fontSize, 18);
        QCOMPARE(c.style.styleBits, 0x5);
        QCOMPARE(c.style.textColor, 11);
        // Still 1 from the earlier call: each selector carries over its own attribute and leaves
        // the others alone.
        QCOMPARE(c.style.alignment, 1);
    }
}

void TableObjectTest::objectRecordRoundTrip()
{
    ObjectAttributes a;
    a.fillPattern = 3;
    a.foreColor = 12;
    TableObject o(QPointF(1234.5, -17.25), styledTable(), a);
    // A layout size that must not be written; compareTables requires 0 in the object read back.
    o.table.cells[0].layoutWidth = 9;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        o.write(out, 0);
    }
    TableObject back;
    {
        QDataStream in(bytes);
        back.read(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        // The reader must consume exactly what write() produced. Leftover bytes would shift
        // whatever is read next from the same stream.
        QVERIFY(in.atEnd());
    }
    QCOMPARE(back.position, o.position);
    QCOMPARE(back.kind, qint16(AbstractPObject::Table));
    QVERIFY(back.attributes == a);
    compareTables(back.table, styledTable());

    // Another version is refused and leaves the object as it was.
    QByteArray v2 = bytes;
    // As in the table record, a 4-byte tag comes first, so byte 5 is the low byte of the object's
    // version.
    v2[5] = 2;
    QDataStream in(v2);
    try {
        // read() reports a wrong version by throwing, whereas the clipboard functions catch the
        // case and show the message with the same number, 15.
        back.read(in);
        QFAIL("a version 2 record was read");
    } catch (const ZPException &e) {
        QCOMPARE(e.errorId(), 15);
    }
    QCOMPARE(back.position, o.position);
}

ZP_CORE_TEST_MAIN(TableObjectTest)
#include "tst_TableObject.moc"
