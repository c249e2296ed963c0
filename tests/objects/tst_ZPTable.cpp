/*
 * Tests a table object through its value types, its sizing and clamped cell access, its bulk style
 * edits and its binary record. Tables are mostly built by filledTable(), which gives neighbouring
 * cells different texts and styles so that a misplaced cell shows. bytesOf() and readInto() carry
 * tables through QDataStream, while tableRecord() writes records by hand whose counts may
 * contradict each other. Tests of failed reads compare the target's bytes from before and after,
 * so such a read has to leave its target as it was. The lent colour palette reaches beyond one
 * table and has to be given back.
 */
#include "core/ColorPalette.h"
#include "core/RecordTags.h"
#include "core/ZPException.h"
#include "objects/ObjectStreamFields.h"
#include "objects/ZPTable.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <climits>

namespace {

QByteArray bytesOf(const ZPTable &t)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << t;
    return bytes;
}

// Reads a table into target; answers the error type (0 when none).
int readInto(const QByteArray &bytes, ZPTable &target)
{
    QDataStream in(bytes);
    try {
        in >> target;
    } catch (const ZPException &e) {
        return e.type();
    }
    return in.status() == QDataStream::Ok ? 0 : -1;
}

ZPTableCellStyle styleWith(int alignment, int hLine, const QString &family = QStringLiteral("Arial"))
{
    ZPTableCellStyle s;
    s.alignment = alignment;
    s.horizontalLineStyle = hLine;
    s.fontFamily = family;
    return s;
}

ZPTable filledTable(int rows, int columns)
{
    ZPTable t;
    t.setSize(rows, columns, true);
    // The loops use the table's own rows and columns, which setSize() may have clamped. Alignments
    // run from 1 to 3 and line styles from 2 to 7; cell (1, 2) gets alignment 1 + 3 % 3 = 1, line
    // style 2 + 2 = 4 and the text r1c2.
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c)
            t.setCell(r, c, styleWith(1 + (r + c) % 3, 2 + c % 6), QStringLiteral("r%1c%2").arg(r).arg(c));
    return t;
}

// A hand-made table record: the header and fields as the writer lays them
// out, with any rows, columns, cell count and cells.
QByteArray tableRecord(qint16 version, qint32 rows, qint32 columns, qint32 count, int cellsWritten,
                       qint16 linkFlags = 3)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(RecordTags::ZPTable.tag) << version;
    ObjectStreamFields::writeRect(out, QRectF(0, 0, 10, 10));
    out << rows << columns << ZPTableFrameStyle() << ZPTableOptions();
    // Version 1 has no link flags, so the cell count follows the options directly.
    if (version >= 2)
        out << linkFlags;
    out << count;
    for (int i = 0; i < cellsWritten; ++i)
        out << ZPTableCell(ZPTableCellStyle(), QStringLiteral("c%1").arg(i));
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data fills the
// rows for the slot it is named after.
class ZPTableTest : public QObject
{
    Q_OBJECT

private slots:
    void valueTypeDefaultsAndRecords();
    void constructionAndClear();
    void setSizeClamps_data();
    void setSizeClamps();
    void growingKeepsVectorPositions();
    void clampedAndUnclampedAccess();
    void setAllOperations();
    void applyDefaultsByPosition();
    void deriveDefaults_data();
    void deriveDefaults();
    void linkBits();
    void usedFontFamilies();
    void recordRoundTrip();
    void readsVersionOneAndRefusesThree();
    void readerTakesApplicationPalette();
    void hostileRecords_data();
    void hostileRecords();
    void recordCutAtEveryOffset();
};

void ZPTableTest::valueTypeDefaultsAndRecords()
{
    const ZPTableCellStyle s;
    QCOMPARE(s.fontFamily, QStringLiteral("Arial"));
    QCOMPARE((QVector<int>{s.fontSize, s.styleBits, s.textColor, s.alignment, s.horizontalLineStyle,
                           s.horizontalLineColor, s.verticalLineStyle, s.verticalLineColor,
                           s.backgroundPattern, s.backgroundColor}),
             (QVector<int>{12, 0, 7, 3, 3, 7, 3, 7, 2, 7}));
    const ZPTableOptions o;
    QVERIFY(o.minimumRowSize == 0 && o.minimumColumnSize == 0 && !o.packRows && !o.packColumns
            && !o.fixedRowSize && !o.fixedColumnSize);
    const ZPTableFrameStyle f;
    QCOMPARE(f.style, 2);
    QCOMPARE(f.color, 7);
    const TableLabelOptions lo;
    QCOMPARE(lo.scriptSize, 0.77);
    const ZPTableCell c;
    QVERIFY(c.text.isEmpty() && c.layoutWidth == 0 && c.layoutHeight == 0 && c.style == s);

    // The font follows the style bits and keeps drawing sizes sane.
    ZPTableCellStyle bits;
    // Together 31, all five style bits. 75 is QFont::Bold on the 0 to 99 weight scale.
    bits.styleBits = 1 | 2 | 4 | 8 | 0x10;
    QFont font = bits.font();
    QVERIFY(font.weight() == 75 && font.italic() && font.underline() && font.overline() && font.strikeOut());
    bits.fontSize = 0;
    QCOMPARE(bits.font().pointSize(), 1);
    bits.fontSize = INT_MAX;
    QCOMPARE(bits.font().pointSize(), 999);
    // The limits 1 and 999 apply on the way to the QFont; the stored size keeps its value.
    QCOMPARE(bits.fontSize, INT_MAX);

    // Records of every value type come back equal; copies are deep.
    ZPTableCellStyle styled = styleWith(2, 8, QStringLiteral("Courier"));
    styled.backgroundColor = 44;
    ZPTableOptions opts;
    opts.minimumRowSize = 5;
    opts.packColumns = true;
    opts.fixedRowSize = true;
    ZPTableDefaults defaults;
    defaults.body = styled;
    defaults.frame.style = 6;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << styled << opts << defaults << ZPTableCell(styled, QStringLiteral("x\ny"));
    }
    QDataStream in(bytes);
    ZPTableCellStyle s2;
    ZPTableOptions o2;
    ZPTableDefaults d2;
    ZPTableCell c2;
    in >> s2 >> o2 >> d2 >> c2;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(s2 == styled && o2 == opts && d2 == defaults);
    QCOMPARE(c2, ZPTableCell(styled, QStringLiteral("x\ny")));
    // The options record bytes: tag, version, two int32, four bools.
    QByteArray optionBytes;
    {
        QDataStream out(&optionBytes, QIODevice::WriteOnly);
        out << opts;
    }
    // f0000024 is the tag, 0001 the version, 00000005 the minimum row size and 00000000 the
    // minimum column size; of the four flags 00 01 01 00 the middle two are the ones set above.
    QCOMPARE(optionBytes.toHex(), QByteArray("f00000240001000000050000000000010100"));
}

void ZPTableTest::constructionAndClear()
{
    ZPTable t;
    QVERIFY(t.bounds.isNull());
    QVERIFY(t.isEmpty());
    QCOMPARE(t.rows, 0);
    QCOMPARE(t.palette, appColorPalette());
    t = filledTable(2, 2);
    t.frame.style = 5;
    t.options.packRows = true;
    t.bounds = QRectF(0, 0, 5, 5);
    t.setLinkedToFit(true);
    t.palette[3] = Qt::darkCyan;
    // clear() empties the grid, the bounds and the link flags but keeps the frame, the options and
    // the palette, so both groups get values first.
    t.clear();
    QVERIFY(t.cells.isEmpty() && t.rows == 0 && t.columns == 0 && t.bounds.isNull() && t.linkFlags == 0);
    QCOMPARE(t.frame.style, 5);
    QVERIFY(t.options.packRows);
    QCOMPARE(t.palette.at(3), QColor(Qt::darkCyan));
}

void ZPTableTest::setSizeClamps_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("wantRows");
    QTest::addColumn<int>("wantColumns");
    // The grid stops at 64 rows and 16 columns, 1024 cells in all; the two are clamped
    // independently.
    QTest::newRow("too big") << 100 << 20 << 64 << 16;
    QTest::newRow("negative rows") << -3 << 5 << 0 << 5;
    QTest::newRow("extremes") << INT_MIN << INT_MAX << 0 << 16;
    QTest::newRow("inside") << 7 << 3 << 7 << 3;
}

void ZPTableTest::setSizeClamps()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, wantRows);
    QFETCH(int, wantColumns);
    ZPTable t;
    t.bounds = QRectF(0, 0, 1, 1);
    t.setSize(rows, columns, false);
    QCOMPARE(t.rows, wantRows);
    QCOMPARE(t.columns, wantColumns);
    QCOMPARE(t.cells.size(), wantRows * wantColumns);
    QVERIFY(t.bounds.isNull());
    QCOMPARE(t.isEmpty(), wantRows * wantColumns == 0);
}

// Cells lie row by row at index row * columns + column, and setSize() without clearing keeps their
// indexes, not their grid places. Going from 2 to 3 columns, index 2 stops being (1, 0) and
// becomes (0, 2), so texts move between rows.
void ZPTableTest::growingKeepsVectorPositions()
{
    ZPTable t = filledTable(2, 2);
    const QVector<ZPTableCell> before = t.cells;
    t.setSize(2, 3, false);
    QCOMPARE(t.cells.size(), 6);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(t.cells.at(i), before.at(i));
    QCOMPARE(t.cellAt(0, 2), before.at(2)); // the old (1, 0)
    QCOMPARE(t.cellAt(1, 0), before.at(3)); // the old (1, 1)
    QCOMPARE(t.cellAt(1, 1), ZPTableCell());
    QCOMPARE(t.cellAt(1, 2), ZPTableCell());
    t.setSize(2, 3, true);
    QCOMPARE(t.cells, QVector<ZPTableCell>(6));
}

void ZPTableTest::clampedAndUnclampedAccess()
{
    ZPTable t = filledTable(3, 4);
    // 1 * 4 + 2 = 6. Row and column are each clamped before the index is formed, so (1, 99) ends
    // at column 3 with index 7 and does not run into row 2.
    QCOMPARE(t.cellIndex(1, 2), 6);
    QCOMPARE(t.cellIndex(-5, -5), 0);
    QCOMPARE(t.cellIndex(99, 99), 11);
    QCOMPARE(t.cellIndex(1, 99), 7);
    QCOMPARE(t.cellText(99, -1), QStringLiteral("r2c0"));
    QCOMPARE(t.cellStyle(0, 99), t.cellAt(0, 3).style);
    QCOMPARE(t.cell(2, 3), t.cellAt(2, 3));
    // Fewer cells than the grid: the index stops at the last cell.
    t.cells.resize(5);
    QCOMPARE(t.cellIndex(2, 3), 4);
    // No cells at all: a default cell.
    t.cells.clear();
    // Index 0 is answered although there is no cell there, so code that indexes cells itself has
    // to check for an empty vector.
    QCOMPARE(t.cellIndex(2, 3), 0);
    QCOMPARE(t.cell(2, 3), ZPTableCell());
    // setCell leaves the layout values 0.
    t = filledTable(1, 1);
    t.cells[0].layoutWidth = 9;
    t.setCell(0, 0, styleWith(2, 2), QStringLiteral("new"));
    QCOMPARE(t.cells.at(0).layoutWidth, 0);
    QCOMPARE(t.cells.at(0).text, QStringLiteral("new"));
}

void ZPTableTest::setAllOperations()
{
    ZPTable t = filledTable(3, 2);
    t.setAllAlignment(2);
    t.setAllTextColour(9);
    t.setAllFontFamily(QStringLiteral("Courier"));
    t.setAllFontSize(18);
    t.setAllStyleBits(5);
    for (const ZPTableCell &c : t.cells) {
        QCOMPARE(c.style.alignment, 2);
        QCOMPARE(c.style.textColor, 9);
        QCOMPARE(c.style.fontFamily, QStringLiteral("Courier"));
        QCOMPARE(c.style.fontSize, 18);
        QCOMPARE(c.style.styleBits, 5);
    }
    // Through the clamped index, a short vector is never passed.
    t.cells.resize(2);
    t.setAllFontSize(7);
    QCOMPARE(t.cells.at(1).style.fontSize, 7);
}

void ZPTableTest::applyDefaultsByPosition()
{
    ZPTableDefaults d;
    d.corner = styleWith(1, 2);
    d.topRow = styleWith(1, 3);
    d.leftColumn = styleWith(1, 4);
    d.body = styleWith(1, 5);
    d.frame.style = 4;
    ZPTable t = filledTable(1, 3);
    t.applyDefaults(d);
    QCOMPARE(t.frame.style, 4);
    // Cell (0, 0) belongs to the first row and the first column and takes the corner style; the
    // rest of a single row takes the top row style, not the body.
    QCOMPARE(t.cells.at(0).style, d.corner);
    QCOMPARE(t.cells.at(1).style, d.topRow);
    QCOMPARE(t.cells.at(2).style, d.topRow);
    QCOMPARE(t.cells.at(2).text, QStringLiteral("r0c2"));
    t = filledTable(3, 3);
    t.applyDefaults(d);
    QCOMPARE(t.cellAt(2, 0).style, d.leftColumn);
    QCOMPARE(t.cellAt(2, 2).style, d.body);
    QCOMPARE(t.cellAt(0, 1).style, d.topRow);
}

void ZPTableTest::deriveDefaults_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // The cell indexes of corner, top row, left column and body.
    QTest::addColumn<QVector<int>>("from");
    // Top row, left column and body are taken from (0, 1), (1, 0) and (1, 1), with each coordinate
    // held inside the table. In 1 x 3 the body falls back to (0, 1), index 1, and the left column
    // to the corner, index 0.
    QTest::newRow("1 x 1") << 1 << 1 << QVector<int>{0, 0, 0, 0};
    QTest::newRow("1 x 3") << 1 << 3 << QVector<int>{0, 1, 0, 1};
    QTest::newRow("3 x 1") << 3 << 1 << QVector<int>{0, 0, 1, 1};
    QTest::newRow("3 x 3") << 3 << 3 << QVector<int>{0, 1, 3, 4};
    QTest::newRow("no cells") << 0 << 0 << QVector<int>();
}

void ZPTableTest::deriveDefaults()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QVector<int>, from);
    ZPTable t = filledTable(rows, columns);
    t.frame.style = 6;
    t.frame.color = 11;
    const ZPTableDefaults d = t.deriveDefaults();
    QCOMPARE(d.frame, t.frame);
    // Without cells there is nothing to take styles from: they keep their defaults and the frame
    // alone is carried over.
    if (from.isEmpty()) {
        ZPTableDefaults expected;
        expected.frame = t.frame;
        QCOMPARE(d, expected);
        return;
    }
    QCOMPARE(d.corner, t.cells.at(from[0]).style);
    QCOMPARE(d.topRow, t.cells.at(from[1]).style);
    QCOMPARE(d.leftColumn, t.cells.at(from[2]).style);
    QCOMPARE(d.body, t.cells.at(from[3]).style);
}

void ZPTableTest::linkBits()
{
    ZPTable t;
    // The value 4 belongs to neither setter and has to survive both: 4 becomes 7 with the two
    // links set and is 4 again once both are cleared.
    t.linkFlags = 4;
    t.setLinkedToFit(true);
    t.setLinkBit2(true);
    QCOMPARE(t.linkFlags, qint16(7));
    t.setLinkedToFit(false);
    QVERIFY(!t.isLinkedToFit() && t.isLinkBit2Set());
    t.setLinkBit2(false);
    QCOMPARE(t.linkFlags, qint16(4));
}

void ZPTableTest::usedFontFamilies()
{
    // Installed families, so the names resolve to themselves.
    ZPTable t = filledTable(2, 2);
    t.cells[0].style.fontFamily = QStringLiteral("DejaVu Sans");
    t.cells[1].style.fontFamily = QStringLiteral("DejaVu Serif");
    t.cells[2].style.fontFamily = QStringLiteral("DejaVu Sans");
    t.cells[3].style.fontFamily = QStringLiteral("DejaVu Serif");
    // Each family comes once. Sorted order and order of first use agree here, so the test does not
    // settle which of them is kept.
    QCOMPARE(t.usedFontFamilies(), (QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")}));
    QCOMPARE(ZPTable().usedFontFamilies(), QStringList());
}

void ZPTableTest::recordRoundTrip()
{
    ZPTable t = filledTable(3, 2);
    t.bounds = QRectF(0, 0, 120.5, 33);
    t.frame = ZPTableFrameStyle();
    t.frame.style = 6;
    t.options.minimumColumnSize = 9;
    t.options.fixedColumnSize = true;
    t.linkFlags = 3;
    t.cells[1].text = QStringLiteral("\u00b5 two\nlines");
    t.cells[1].layoutWidth = 17;
    t.cells[4].layoutHeight = 3;
    ZPTable back;
    QCOMPARE(readInto(bytesOf(t), back), 0);
    QCOMPARE(back.bounds, t.bounds);
    QCOMPARE(back.rows, 3);
    QCOMPARE(back.columns, 2);
    QCOMPARE(back.frame, t.frame);
    QCOMPARE(back.options, t.options);
    QCOMPARE(back.linkFlags, qint16(3));
    // The cells compare equal although t holds layout sizes 17 and 3, so the comparison ignores
    // them; the loop below checks that they come back as 0.
    QCOMPARE(back.cells, t.cells);
    for (const ZPTableCell &c : back.cells)
        QVERIFY(c.layoutWidth == 0 && c.layoutHeight == 0);
    // The bytes are those the table has always written.
    QCOMPARE(bytesOf(back), bytesOf(t));
}

void ZPTableTest::readsVersionOneAndRefusesThree()
{
    ZPTable target;
    target.linkFlags = 2;
    QCOMPARE(readInto(tableRecord(1, 2, 2, 4, 4), target), 0);
    QCOMPARE(target.rows, 2);
    QCOMPARE(target.cells.at(3).text, QStringLiteral("c3"));
    QCOMPARE(target.linkFlags, qint16(2)); // version 1 has none: kept

    ZPTable untouched = filledTable(1, 1);
    QCOMPARE(readInto(tableRecord(3, 2, 2, 4, 4), untouched), 10);
    QCOMPARE(untouched.cells.at(0).text, QStringLiteral("r0c0"));
    try {
        // Read without readInto() this time, since that helper passes on type() and drops
        // errorId(): the same record gives 10 there and 15 here.
        QDataStream in(tableRecord(3, 2, 2, 4, 4));
        in >> untouched;
        QFAIL("version 3 read");
    } catch (const ZPException &e) {
        QCOMPARE(e.errorId(), 15);
    }
    QByteArray wrongTag = tableRecord(2, 1, 1, 1, 1);
    // QDataStream writes the high byte first by default, so index 3 is the lowest byte of the
    // 32-bit tag; the rest of the record stays valid.
    wrongTag[3] = char(0x28);
    QCOMPARE(readInto(wrongTag, untouched), 9);
}

void ZPTableTest::readerTakesApplicationPalette()
{
    ZPTable t = filledTable(1, 1);
    // Red in the written table and an empty palette in the reading one: neither may be left after
    // the read, which takes the application's palette.
    t.palette.fill(Qt::red);
    QVector<QColor> lent = appColorPalette();
    lent[5] = QColor(1, 2, 3);
    lendColorPalette(&lent);
    ZPTable read;
    read.palette.clear();
    QCOMPARE(readInto(bytesOf(t), read), 0);
    QCOMPARE(read.palette, lent);
    QCOMPARE(ZPTable().palette.at(5), QColor(1, 2, 3));
    // Ends the loan; left in place it would reach the tests that run after this one.
    lendColorPalette(nullptr);
    QVERIFY(appColorPalette().at(5) != QColor(1, 2, 3));
    QCOMPARE(appColorPalette().size(), ColorPaletteSize);
}

void ZPTableTest::hostileRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("no cells") << tableRecord(2, 3, 3, 0, 0) << true << 3 << 3;
    QTest::newRow("fewer cells") << tableRecord(2, 3, 3, 4, 4) << true << 3 << 3;
    QTest::newRow("1025 cells") << tableRecord(2, 64, 16, 1025, 0) << false << 0 << 0;
    // Rows and columns are clamped as in setSize(), while a negative or unfulfilled cell count is
    // refused.
    QTest::newRow("rows -1") << tableRecord(2, -1, 5, 2, 2) << true << 0 << 5;
    QTest::newRow("rows 2^31-1") << tableRecord(2, INT_MAX, 3, 6, 6) << true << 64 << 3;
    QTest::newRow("columns 2^31-1") << tableRecord(2, 2, INT_MAX, 3, 3) << true << 2 << 16;
    QTest::newRow("count -1") << tableRecord(2, 2, 2, -1, 0) << false << 0 << 0;
    QTest::newRow("count past the bytes") << tableRecord(2, 2, 2, 4, 1) << false << 0 << 0;
}

void ZPTableTest::hostileRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, reads);
    QFETCH(int, rows);
    QFETCH(int, columns);
    ZPTable t = filledTable(1, 2);
    const QByteArray before = bytesOf(t);
    const int error = readInto(bytes, t);
    if (!reads) {
        QVERIFY(error != 0);
        QCOMPARE(bytesOf(t), before);
        return;
    }
    QCOMPARE(error, 0);
    QCOMPARE(t.rows, rows);
    QCOMPARE(t.columns, columns);
    // At least, not exactly: a record may bring more cells than its clamped grid has places, as 2
    // for 0 x 5. A grid with too few is filled up, as 192 places for 6 cells.
    QVERIFY(t.cells.size() >= rows * columns);
    // Laid out, drawn and saved without reading past the cells.
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (double r : {72.0, 300.0}) {
        t.computeLayout(TableLabelOptions(), r, 1.0, &painter);
        t.draw(painter, appColorPalette(), QPointF(3, 3), TableLabelOptions(), r, 1.0, true);
    }
    ZPTable again;
    QCOMPARE(readInto(bytesOf(t), again), 0);
    QCOMPARE(again.cells, t.cells);
}

void ZPTableTest::recordCutAtEveryOffset()
{
    ZPTable full = filledTable(2, 3);
    full.cells[2].text = QStringLiteral("some longer text");
    const QByteArray bytes = bytesOf(full);
    const ZPTable original = filledTable(1, 1);
    const QByteArray before = bytesOf(original);
    for (int n = 0; n < bytes.size(); ++n) {
        // A fresh copy for every length, so a change made by one failed read cannot carry over
        // into the next comparison.
        ZPTable t = original;
        QVERIFY2(readInto(bytes.left(n), t) != 0, qPrintable(QString::number(n)));
        QCOMPARE(bytesOf(t), before);
    }
    ZPTable t;
    // The uncut record has to read, or the loop above would prove nothing about cutting.
    QCOMPARE(readInto(bytes, t), 0);
}

// Supplies main() and the application object that fonts and painting need. The .moc include below
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ZPTableTest)
#include "tst_ZPTable.moc"
