/*
 * Tests the table editor's clipboard commands and text-file import by driving a real TableEditor
 * and reading back its grid, its cell styles and the clipboard. The helpers build tables whose
 * cells differ in text and style, so a misplaced cell shows, and put text, cell bytes or style
 * bytes on the clipboard. The usual path is to build a ZPTable, open an editor on it, set the
 * selection or current cell, run one command and compare the grid with the source table.
 * Clipboard, recorded prompts and table defaults are shared by the whole program, so they are
 * reset before each test.
 */
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/DocumentDialogs.h"
#include "objects/TableClipboard.h"
#include "objects/ZPTable.h"
#include "plotwindow/tableeditor/TableEditor.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"
#include "support/ScriptedDocumentDialogs.h"

#include <QClipboard>
#include <QDataStream>
#include <QMimeData>
#include <QTableWidget>

#include <limits>

namespace {

// Consecutive numbers differ in each field set here, so neighbouring cells can be told apart. The
// moduli also bound the fields, for example the font size to 8..27 and the alignment to 1..3. n =
// 4 gives Times, size 12, alignment 2 and line styles 5 and 8. The whole combination repeats after
// 10080 numbers, far beyond the 868 cells of the largest table built here. n must not be negative,
// or % would give values below these ranges.
ZPTableCellStyle styleNumbered(int n)
{
    ZPTableCellStyle s;
    s.fontFamily = n % 2 ? QStringLiteral("Courier") : QStringLiteral("Times");
    s.fontSize = 8 + n % 20;
    s.styleBits = n % 32;
    s.textColor = n % 72;
    s.alignment = 1 + n % 3;
    s.horizontalLineStyle = 1 + n % 8;
    s.verticalLineStyle = 1 + (n + 3) % 8;
    s.backgroundPattern = 1 + n % 7;
    s.backgroundColor = (n * 7) % 72;
    return s;
}

// Styles are numbered row by row from 1: in a 3 x 3 table, cell (1, 2) gets style 1 * 3 + 2 + 1 =
// 6 and the text "t1,2". A different prefix marks a pasted block, so its texts can't be mistaken
// for those of the table beneath.
ZPTable styledTable(int rows, int columns, const QString &prefix = QStringLiteral("t"))
{
    ZPTable t;
    t.setSize(rows, columns, true);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t.setCell(r, c, styleNumbered(r * columns + c + 1), QStringLiteral("%1%2,%3").arg(prefix).arg(r).arg(c));
    return t;
}

const StreamFormatInfo &formats() { return appSettings().streamFormats; }

// An empty argument leaves its format off the clipboard instead of adding it without data, so a
// test can offer exactly the formats it wants.
void putOnClipboard(const QString &text, const QByteArray &cells = QByteArray(),
                    const QByteArray &styles = QByteArray())
{
    auto *data = new QMimeData;
    if (!text.isEmpty())
        data->setText(text);
    if (!cells.isEmpty())
        data->setData(formats().tableCellsMime, cells);
    if (!styles.isEmpty())
        data->setData(formats().tableStylesMime, styles);
    // The clipboard takes ownership of the object and drops its earlier contents, so a pointer
    // from an earlier mimeData() must not be used after this.
    QApplication::clipboard()->setMimeData(data);
}

// The counts need not match the content: rows and columns are written as given, and records alone
// sets how many styles follow. Records are numbered from 0, not from 1 as in styledTable(), so
// stylesBlock(2, 2, 4) ends with styleNumbered(3).
QByteArray stylesBlock(qint32 rows, qint32 columns, int records)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeTableClipboardHead(out, formats().tableStylesMime);
    out << rows << columns;
    for (int i = 0; i < records; ++i)
        out << styleNumbered(i);
    return bytes;
}

// Every cell's text and style, to see that a refused paste changed none.
QVector<QPair<QString, ZPTableCellStyle>> snapshot(const TableEditor &editor)
{
    // A cell without an item reads as empty text. A grid that gained rows or columns gives a
    // longer list, so comparing two snapshots catches growth too.
    QVector<QPair<QString, ZPTableCellStyle>> cells;
    for (int r = 0; r < editor.grid()->rowCount(); ++r)
        for (int c = 0; c < editor.grid()->columnCount(); ++c)
            cells.append({editor.grid()->item(r, c) ? editor.grid()->item(r, c)->text() : QString(),
                          editor.itemStyle(r, c)});
    return cells;
}

} // namespace

// Qt Test calls initTestCase() once at the start and init() before each test function, and again
// before each data row.
class TestTableEditorClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setDocumentDialogs(std::make_unique<ScriptedDocumentDialogs>()); }
    void init()
    {
        // Defaults changed or prompts recorded by one test would otherwise alter the results of
        // the next.
        TableEditor::resetProgramState();
        AppRecord<ZPTableDefaults>::get() = ZPTableDefaults();
        RecordingPromptService::installed()->clear();
        QApplication::clipboard()->clear();
    }

    void copyGivesTabbedTextAndCells();
    void cutAndClearKeepStyles();
    void pasteGrowsTheGridFromTheCurrentCell();
    void cellsWinOverText();
    void textAloneKeepsTheStyles();
    void copyStyleThenPasteChangesOnlyStyles();
    void hostileStylesBytes();
    void copyTableGivesPictureAndImage();
    void openTextFile_data();
    void openTextFile();
};

// The text of a 2 x 3 block with an empty middle column is what Python's
// csv writes for it; the cells bytes read back as the block.
void TestTableEditorClipboard::copyGivesTabbedTextAndCells()
{
    // One row and one column larger than the selection, so that copying the whole table would be
    // noticed.
    ZPTable table = styledTable(3, 4);
    for (int r = 0; r < 2; ++r) {
        table.setCell(r, 0, table.cellStyle(r, 0), QStringLiteral("a%1").arg(r + 1));
        table.setCell(r, 1, table.cellStyle(r, 1), QString());
        table.setCell(r, 2, table.cellStyle(r, 2), QStringLiteral("c%1").arg(r + 1));
    }
    TableEditor editor(&table);
    editor.grid()->clearSelection();
    // The arguments are top, left, bottom and right, both ends included: rows 0 to 1 and columns 0
    // to 2.
    editor.grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
    editor.editCopy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text().toUtf8(), fixtureBytes(QStringLiteral("tableeditor"), QStringLiteral("copy_2x3.txt")));
    const ZPTable cells = tableFromClipboardBytes(data->data(formats().tableCellsMime));
    QCOMPARE(cells.rows, 2);
    QCOMPARE(cells.columns, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(cells.cellText(r, c), table.cellText(r, c));
            QCOMPARE(cells.cellStyle(r, c), table.cellStyle(r, c));
        }
    QCOMPARE(cells.frame, table.frame);

    // Nothing selected: the clipboard stays as it was.
    putOnClipboard(QStringLiteral("kept"));
    editor.grid()->clearSelection();
    editor.editCopy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

void TestTableEditorClipboard::cutAndClearKeepStyles()
{
    ZPTable table = styledTable(3, 3);
    TableEditor editor(&table);
    editor.grid()->clearSelection();
    editor.grid()->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
    editor.editCut();
    // Tabs separate the columns and a newline the rows, with none after the last row.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("t1,1\tt1,2\nt2,1\tt2,2"));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // The selection reaches the bottom right corner, so two lower bounds describe it. A
            // cut cell must still have its item, since text() is called on it below.
            const bool cleared = r >= 1 && c >= 1;
            QCOMPARE(editor.grid()->item(r, c)->text(), cleared ? QString() : table.cellText(r, c));
            QCOMPARE(editor.itemStyle(r, c), table.cellStyle(r, c));
        }
}

// A 10 x 10 block at (60, 12) writes 4 x 4, growing the grid to 64 x 16
// with positional cells, and leaves the current cell where it was.
void TestTableEditorClipboard::pasteGrowsTheGridFromTheCurrentCell()
{
    // Two rows and two columns short of 64 x 16, so the paste must both grow the grid and trim the
    // block: 64 - 60 = 4 of its rows and 16 - 12 = 4 of its columns fit.
    ZPTable table = styledTable(62, 14);
    TableEditor editor(&table);
    const ZPTable block = styledTable(10, 10, QStringLiteral("b"));
    putOnClipboard(QStringLiteral("ignored"), tableToClipboardBytes(block));
    editor.grid()->setCurrentCell(60, 12);
    editor.editPaste();
    QCOMPARE(editor.grid()->rowCount(), 64);
    QCOMPARE(editor.grid()->columnCount(), 16);
    QCOMPARE(editor.grid()->currentRow(), 60);
    QCOMPARE(editor.grid()->currentColumn(), 12);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            QCOMPARE(editor.grid()->item(60 + i, 12 + j)->text(), block.cellText(i, j));
            QCOMPARE(editor.itemStyle(60 + i, 12 + j), block.cellStyle(i, j));
        }
    // The neighbours just above and just left of the pasted area must keep their texts.
    QCOMPARE(editor.grid()->item(59, 12)->text(), table.cellText(59, 12));
    QCOMPARE(editor.grid()->item(61, 11)->text(), table.cellText(61, 11));
    // Both cells came with the growth but lie outside the pasted area, so they show the default
    // style for their position. The comparison relies on init() having restored the defaults.
    QCOMPARE(editor.itemStyle(63, 0), ZPTableDefaults().leftColumn);
    QCOMPARE(editor.itemStyle(0, 15), ZPTableDefaults().topRow);
}

void TestTableEditorClipboard::cellsWinOverText()
{
    ZPTable table = styledTable(2, 2);
    TableEditor editor(&table);
    // Cell (1, 1) starts with style 4 and the block carries style 1, so a paste that left the old
    // style in place would fail.
    const ZPTable block = styledTable(1, 1, QStringLiteral("cells"));
    putOnClipboard(QStringLiteral("text"), tableToClipboardBytes(block));
    editor.grid()->setCurrentCell(1, 1);
    editor.editPaste();
    QCOMPARE(editor.grid()->item(1, 1)->text(), QStringLiteral("cells0,0"));
    QCOMPARE(editor.itemStyle(1, 1), block.cellStyle(0, 0));
}

// From a spreadsheet: texts only, trimmed; the cells keep their styles.
void TestTableEditorClipboard::textAloneKeepsTheStyles()
{
    ZPTable table = styledTable(3, 3);
    TableEditor editor(&table);
    // This splits into the rows "x", "y" and "z", "". The final CR LF starts no third row: pasted
    // from row 1, that would need a row 3 and raise the row count to 4.
    putOnClipboard(QStringLiteral(" x \ty\r\nz\t\r\n"));
    editor.grid()->setCurrentCell(1, 0);
    editor.editPaste();
    QCOMPARE(editor.grid()->rowCount(), 3);
    QCOMPARE(editor.grid()->item(1, 0)->text(), QStringLiteral("x"));
    QCOMPARE(editor.grid()->item(1, 1)->text(), QStringLiteral("y"));
    QCOMPARE(editor.grid()->item(2, 0)->text(), QStringLiteral("z"));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(editor.itemStyle(r, c), table.cellStyle(r, c));
}

void TestTableEditorClipboard::copyStyleThenPasteChangesOnlyStyles()
{
    ZPTable table = styledTable(3, 3);
    TableEditor editor(&table);
    editor.grid()->setCurrentCell(0, 0);
    editor.grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
    editor.editCopyStyle();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Equality with a one-entry list means that neither text nor cells accompany the styles;
    // either could make the paste below change texts.
    QCOMPARE(data->formats(), QStringList{formats().tableStylesMime});
    editor.grid()->setCurrentCell(2, 1);
    editor.editPaste();
    // Style 1 replaces style 8 here, while the text of this cell and the style of its right
    // neighbour stay.
    QCOMPARE(editor.itemStyle(2, 1), table.cellStyle(0, 0));
    QCOMPARE(editor.grid()->item(2, 1)->text(), table.cellText(2, 1));
    QCOMPARE(editor.itemStyle(2, 2), table.cellStyle(2, 2));
}

// Counts that are negative or far beyond the bytes, and a sound block cut
// at every offset: message 14 or nothing, never a change, a hang or a
// huge allocation.
void TestTableEditorClipboard::hostileStylesBytes()
{
    ZPTable table = styledTable(3, 3);
    TableEditor editor(&table);
    editor.grid()->setCurrentCell(1, 1);
    const auto before = snapshot(editor);
    // Prompts are cleared on each call so that earlier refusals don't add up. QVERIFY returns from
    // the lambda alone: a failure is recorded, but the cases after it still run.
    const auto refused = [&](const QByteArray &bytes) {
        RecordingPromptService::installed()->clear();
        putOnClipboard(QString(), QByteArray(), bytes);
        editor.editPaste();
        const QVector<int> numbers = RecordingPromptService::installed()->numbers();
        QVERIFY2(numbers.isEmpty() || numbers == QVector<int>{14}, qPrintable(QString::number(numbers.value(0))));
        QVERIFY(snapshot(editor) == before);
    };
    constexpr qint32 huge = std::numeric_limits<qint32>::max();
    refused(stylesBlock(-1, 1, 1));
    refused(stylesBlock(1, -1, 1));
    // Two negative counts have a positive product, so checking rows * columns alone would let this
    // pair through.
    refused(stylesBlock(-1, -1, 0));
    // This product doesn't fit in 32 bits. That of the next case does, but only two of the
    // promised records follow.
    refused(stylesBlock(huge, huge, 1));
    refused(stylesBlock(huge, 1, 2));
    const QByteArray sound = stylesBlock(2, 2, 4);
    // Starts at 1 because putOnClipboard() would leave an empty array off the clipboard. The last
    // cut lacks a single byte, and even its three complete records must not be applied.
    for (int cut = 1; cut < sound.size(); ++cut)
        refused(sound.left(cut));

    // The sound block itself pastes its styles.
    putOnClipboard(QString(), QByteArray(), sound);
    // Pasting starts at (1, 1), so (2, 2) takes the block's cell (1, 1), which is record 1 * 2 + 1
    // = 3.
    editor.editPaste();
    QCOMPARE(editor.itemStyle(2, 2), styleNumbered(3));
    QCOMPARE(editor.grid()->item(2, 2)->text(), table.cellText(2, 2));
}

void TestTableEditorClipboard::copyTableGivesPictureAndImage()
{
    ZPTable table = styledTable(2, 3);
    TableEditor editor(&table);
    editor.editCopyTable();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    // data() returns an empty array for an absent format, so this checks presence as well.
    QVERIFY(!data->data(formats().pictureMime).isEmpty());
    QVERIFY(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    QVERIFY(image.width() > 20 && image.height() > 10);
}

void TestTableEditorClipboard::openTextFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("LF") << "open_lf.txt";
    QTest::newRow("CR LF") << "open_crlf.txt";
    QTest::newRow("CR") << "open_cr.txt";
}

// 70 lines of 20 fields from (1, 2): 63 rows and 15 columns fit, whatever
// the line ends; a cancelled dialog changes nothing.
void TestTableEditorClipboard::openTextFile()
{
    QFETCH(QString, file);
    ZPTable table = styledTable(2, 2);
    TableEditor editor(&table);
    editor.grid()->setCurrentCell(1, 1);
    // This must be a cancel in the later data rows too, and init() doesn't clear scripted answers,
    // so the answer given below has to be used up by one dialog.
    editor.fileOpen();   // no scripted answer: cancelled
    QCOMPARE(editor.grid()->rowCount(), 2);

    ScriptedDocumentDialogs::installed()->answer(fixturePath(QStringLiteral("tableeditor"), file));
    editor.grid()->setCurrentCell(1, 1);
    editor.fileOpen();
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    QCOMPARE(editor.grid()->rowCount(), 64);
    QCOMPARE(editor.grid()->columnCount(), 16);
    QCOMPARE(editor.grid()->item(1, 1)->text(), QStringLiteral("r0c0"));
    QCOMPARE(editor.grid()->item(2, 1)->text(), QStringLiteral("r1c0"));
    QCOMPARE(editor.grid()->item(63, 15)->text(), QStringLiteral("r62c14"));
    QCOMPARE(editor.grid()->item(0, 0)->text(), table.cellText(0, 0));
}

ZP_CORE_TEST_MAIN(TestTableEditorClipboard)
#include "tst_TableEditorClipboard.moc"
