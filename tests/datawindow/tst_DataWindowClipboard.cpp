/*
 * Exercises how a data window moves cell ranges to and from the clipboard, as a binary block and
 * as tab-separated text, and how it clears them. Most tests build windows through Fixture, fill
 * them with unrecorded() so that the undo stack starts empty, select a range, run the command and
 * compare the cells through describe(). Many also take the window's bytes beforehand and undo, so
 * a change that undo misses is seen. The clipboard, the settings and the recorded prompts are
 * shared by the whole process; init() resets them, and small guard objects restore what a test
 * switches for a while.
 */
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "data/DataWindowDefaults.h"
#include "data/DateTimeRecogniser.h"
#include "datawindow/DataClipboardBlock.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowClipboard.h"
#include "datawindow/DataWindowTextTransfer.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"

#include <QClipboard>
#include <QDataStream>
#include <QFile>
#include <QMimeData>
#include <QUndoStack>

#include <memory>

namespace {

// The recorder stands in for message boxes: numbers() lists the prompts raised since the last
// clear(), so a test can tell a silent refusal from a reported one.
RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

using Fixture = DataWindowFixture;

// A block on the clipboard is looked up under this name, so it has to equal the name the window
// code uses. TableMime rides beside plain text and makes the first line count as column titles.
const QString BlockMime = QStringLiteral("corvalumetry/data-window-binary");
const QString TableMime = QStringLiteral("corvalumetry/text-table");

// A file that cannot be opened aborts the whole run, so a missing golden part cannot pass for an
// empty one and show up as a puzzling byte difference.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(ZP_FIXTURE_DIR "/datawindow/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The stream version is fixed because the encoding of Qt's own types depends on it. The result is
// spliced between golden bytes, so it must be encoded just as the block writer encodes the same
// record.
QByteArray infoBytes(const ColumnInfo &info)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(18);
    info.write(out);
    return bytes;
}

// The golden parts of a block with the program's ColumnInfo records of the
// columns in between.
QByteArray goldenBlock(const QString &name, const QVector<ColumnInfo> &infos)
{
    // Part 0 is what stands before the first record and part i + 1 what follows record i. Two
    // columns would therefore need the parts .0, .1 and .2, and five columns need .0 to .5.
    QByteArray block = fixture(name + QStringLiteral(".0.bin"));
    for (int i = 0; i < infos.size(); ++i)
        block += infoBytes(infos.at(i)) + fixture(QStringLiteral("%1.%2.bin").arg(name).arg(i + 1));
    return block;
}

// A column's first rows as "type:cell,cell,...", a cell being "-" without a
// value, else its text or its value to 17 digits, and "!" when masked.
QString describe(const DataWindow &w, int c, int rows)
{
    // The number before the colon is the column's type code, so a paste that changes the type
    // fails the comparison even with equal values. A double column holding 1, an empty cell and a
    // masked 4 gives "3:1,-,4!". Rows past the column's end are left out instead of being shown as
    // "-", and 17 digits are enough to tell any two doubles apart.
    const DataColumnPtr col = w.worksheet()->column(c);
    QStringList cells;
    for (int r = 0; r < rows && r < col->rowCount(); ++r) {
        QString cell;
        if (!col->hasValue(r))
            cell = QStringLiteral("-");
        else if (col->type() == AbstractDataColumn::TextType)
            cell = col->text(r);
        else
            cell = QString::number(col->value(r), 'g', 17);
        if (col->isMasked(r))
            cell += QLatin1Char('!');
        cells << cell;
    }
    return QString::number(col->type()) + QLatin1Char(':') + cells.join(QLatin1Char(','));
}

// The optional text lets a test offer both forms at once and see whether a refused block falls
// back to the text. The clipboard takes ownership of the mime object, so it is not deleted here.
void putBlock(const QByteArray &block, const QString &text = QString())
{
    auto *mime = new QMimeData;
    mime->setData(BlockMime, block);
    if (!text.isEmpty())
        mime->setText(text);
    QGuiApplication::clipboard()->setMimeData(mime);
}

// With table set, the extra format marks the text as a table with a title line.
void putText(const QString &text, bool table = false)
{
    auto *mime = new QMimeData;
    mime->setText(text);
    if (table)
        mime->setData(TableMime, QByteArray("1"));
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Column c (double) holds the values in its first rows.
void fillColumn(DataWindow *w, int c, const QVector<double> &values)
{
    // The call returns true on failure, hence the negation here and in the tests. A failing
    // QVERIFY leaves just this helper: the column stays unfilled, the failure is recorded and the
    // calling test runs on.
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, AbstractDataColumn::DoubleType, false));
    for (int r = 0; r < values.size(); ++r)
        w->worksheet()->setCellValue(r, c, values.at(r));
}

// Gives every column attributes of its own, so that a copy that loses one
// is seen.
void decorate(DataWindow *w)
{
    // The values depend on the column number so that mixed-up columns are noticed too. Column 2
    // gets text colour (20, 20, 30), background (200, 20, 40), 5 digits, date format 2 and
    // notation 2. A colour part may not pass 255, so this scheme holds up to column 25.
    for (int c = 0; c < w->worksheet()->columnCount(); ++c) {
        ColumnInfo &info = *w->worksheet()->columnInfo(c);
        info.setName(QStringLiteral("col %1").arg(c));
        info.textBrush = QBrush(QColor(10 * c, 20, 30));
        info.backgroundBrush = QBrush(QColor(200, 10 * c, 40));
        info.alignment = ColumnInfo::AlignCentre;
        info.setDigits(3 + c);
        info.setDateFormat(c % 3);
        info.setNotation(c % 4);
    }
}

// Clipboard mode for the life of the object.
struct ClipboardMode
{
    // The flag is captured by value, since the query is called long after the constructor has
    // returned. The destructor removes the query, even when a failed comparison leaves the test
    // early, and the built-in behaviour applies again.
    explicit ClipboardMode(bool binary) { setDataClipboardModeQuery([binary] { return binary; }); }
    ~ClipboardMode() { setDataClipboardModeQuery(nullptr); }
};

// The old mode is saved in the initialiser list, before the body overwrites it, and comes back at
// the end of the scope. A failing QCOMPARE returns from the test, so a plain assignment at the end
// would be skipped.
struct Overwrite
{
    explicit Overwrite(bool on) : old(appSettings().overwriteMode) { appSettings().overwriteMode = on; }
    ~Overwrite() { appSettings().overwriteMode = old; }
    bool old;
};

} // namespace

// Cut, Copy, Paste and Clear of data windows, the clipboard block and the
// text form of ranges.
class DataWindowClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void blockBytesMatchTheLayout();
    void wholeColumnCutOfATwoColumnWindow();
    // Qt Test pairs a slot with its _data slot by name and runs it once for each row the _data
    // slot adds, so the two names must change together.
    void roundTripOfEveryType_data();
    void roundTripOfEveryType();
    void clipboardContentByMode();
    void textForm();
    void pasteTextTable_data();
    void pasteTextTable();
    void floatDefaultsKeepDoubleTargetsExact();
    void blockPasteKeepsFractions_data();
    void blockPasteKeepsFractions();
    void resultTablesPasteWithTitles();
    void insertAgainstOverwrite_data();
    void insertAgainstOverwrite();
    void hostileBlocksChangeNothing_data();
    void hostileBlocksChangeNothing();
    void blocksCutAtEveryOffsetChangeNothing();
    void pasteAtTheLastColumn();
    void clearWithAndWithoutTitles();
    void clearDataCommandIsClearData();
};

void DataWindowClipboardTest::init()
{
    // Qt Test calls this before each test function and before each of its data rows. Insert mode
    // is the starting state that tests without an Overwrite guard rely on.
    prompts()->clear();
    QGuiApplication::clipboard()->clear();
    appSettings().overwriteMode = false;
}

void DataWindowClipboardTest::blockBytesMatchTheLayout()
{
    // The copied range is rows 1 to 3 of columns 1 to 5. In each of these columns row 1 is filled,
    // row 2 stays empty and row 3 is filled and masked, so the block carries all three cell states
    // for five type codes.
    Fixture f(7, 100);
    f.unrecorded([](DataWindow *w) {
        const int types[] = {3, 3, 1, 4, 2, 0, 3};
        for (int c = 0; c < 7; ++c)
            QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, types[c], false));
        w->worksheet()->setCellValue(1, 1, 0.1);
        w->worksheet()->setCellValue(3, 1, -2.5e300);
        w->worksheet()->setCellText(1, 2, QStringLiteral("alpha"));
        w->worksheet()->setCellText(3, 2, QStringLiteral("\u00e9t\u00e9"));
        w->worksheet()->setCellValue(1, 3, 7);
        w->worksheet()->setCellValue(3, 3, -2147483647);
        w->worksheet()->setCellValue(1, 4, 3.2e9);
        w->worksheet()->setCellValue(3, 4, -86400.5);
        w->worksheet()->setCellValue(1, 5, 1.5);
        w->worksheet()->setCellValue(3, 5, -0.25);
        for (int c = 1; c <= 5; ++c)
            w->worksheet()->column(c)->setMasked(3);
        // Outside the range: must not reach the block.
        w->worksheet()->setCellValue(4, 1, 99);
        w->worksheet()->setCellValue(1, 6, 99);
        decorate(w);
    });
    // The records are copied after decorate() has set them, because the golden files hold just the
    // bytes between the records.
    QVector<ColumnInfo> infos;
    for (int c = 1; c <= 5; ++c)
        infos.append(*f->worksheet()->columnInfo(c));
    const QByteArray expected = goldenBlock(QStringLiteral("block_copy"), infos);
    // The arguments run start row, start column, end row, end column, in the order
    // DataTableCellRange takes them below. Both ways must give the same bytes: the direct call
    // here and Copy through the selection.
    QCOMPARE(f->writeClipboardBlock(1, 1, 3, 5, false).toHex(), expected.toHex());

    // Copy takes the selection; it records nothing.
    f.grid.selectRange(DataTableCellRange(1, 1, 3, 5));
    f->copyCells(false);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(mime->data(BlockMime).toHex(), expected.toHex());
    QCOMPARE(f.stack()->count(), 0);
    int rows = 0, columns = 0;
    // A false result means the head was read and the two counts are set. With the first byte
    // dropped every field is shifted by one, so the same call must report failure.
    QVERIFY(!clipboardBlockSize(expected, rows, columns));
    QCOMPARE(rows, 3);
    QCOMPARE(columns, 5);
    QVERIFY(clipboardBlockSize(expected.mid(1), rows, columns));
}

void DataWindowClipboardTest::wholeColumnCutOfATwoColumnWindow()
{
    Fixture f(2, 100);
    f.unrecorded([](DataWindow *w) {
        fillColumn(w, 0, {1, 2});
        fillColumn(w, 1, {5});
        w->worksheet()->columnInfo(0)->setName(QStringLiteral("alpha"));
    });
    // The record is copied before the cut, which resets the column's title; both the golden block
    // and the check after the paste need the old one.
    const ColumnInfo info = *f->worksheet()->columnInfo(0);
    const QByteArray before = f.bytes();
    // Rows 0 to 99 are the full height of the window, which makes this a cut of a whole column.
    // Although cutCells() gets false for titles, the text then starts with the title "alpha".
    f.grid.selectRange(DataTableCellRange(0, 0, 99, 0));
    f->cutCells(false);
    // The block is cut back to the filled rows and carries the flag.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(BlockMime).toHex(),
             goldenBlock(QStringLiteral("block_cut"), {info}).toHex());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("alpha\r\n1.0000\r\n2.0000"));
    // The window keeps its two columns; the cut one is emptied and renamed.
    QCOMPARE(f->worksheet()->columnCount(), 2);
    // The first column is emptied in its place and not removed, and its name goes back to the
    // default for its position, "A".
    QCOMPARE(describe(*f.window, 0, 3), QStringLiteral("3:-,-,-"));
    QCOMPARE(f->worksheet()->columnName(0), QStringLiteral("A"));
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), appText(123));

    // Pasting it back gives the column once, title and all.
    f.grid.setCurrentCell(DataTableCell(0, 0), true, false);
    // No titles are asked for here either; the name returns because the block's flag marks a
    // whole-column cut. The two undo steps then take back first the paste and then the cut.
    f->pasteCells(false);
    QCOMPARE(describe(*f.window, 0, 4), QStringLiteral("3:1,2,-,-"));
    QCOMPARE(*f->worksheet()->columnInfo(0), info);
    QCOMPARE(f.stack()->count(), 2);
    f.stack()->undo();
    f.stack()->undo();
    QCOMPARE(f.bytes(), before);
}

void DataWindowClipboardTest::roundTripOfEveryType_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("copy") << false;
    QTest::newRow("cut of whole columns") << true;
}

void DataWindowClipboardTest::roundTripOfEveryType()
{
    QFETCH(bool, cut);
    Fixture source(6, 100);
    source.unrecorded([](DataWindow *w) {
        fillMixed(w);
        decorate(w);
        // Carried status bits beyond value and mask.
        w->worksheet()->column(0)->setStatusWord(5, 0x0105);
    });
    // The clones are taken first because the cut empties the source columns, and they serve as the
    // expected values for both data rows.
    QVector<DataColumnPtr> original;
    for (int c = 0; c < 5; ++c)
        original.append(source->worksheet()->column(c)->clone());

    // Columns of the same types, attributes of their own, two filled cells
    // below the start that the paste must push down.
    Fixture target(6, 100);
    target.unrecorded([&](DataWindow *w) {
        // The types are matched first so that the paste has no reason to convert a column. Row 0
        // then gets a marker in each of the five columns, "keep" or 42, to be found again below
        // the pasted cells.
        for (int c = 0; c < 5; ++c)
            QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, original.at(c)->type(), false));
        for (int c = 0; c < 5; ++c) {
            if (w->worksheet()->isTextColumn(c))
                w->worksheet()->setCellText(0, c, QStringLiteral("keep"));
            else
                w->worksheet()->setCellValue(0, c, 42);
        }
    });
    QVector<ColumnInfo> targetInfos;
    for (int c = 0; c < 5; ++c)
        targetInfos.append(*target->worksheet()->columnInfo(c));

    // Rows 0 to 99 of five out of six columns are taken, so whole columns are selected while one
    // column stays out of the range.
    source.grid.selectRange(DataTableCellRange(0, 0, 99, 4));
    if (cut)
        source->cutCells(false);
    else
        source->copyCells(false);
    target.grid.setCurrentCell(DataTableCell(0, 0), true, false);
    const QByteArray before = target.allBytes();
    target->pasteCells(false);
    QCOMPARE(target.stack()->count(), 1);
    QCOMPARE(target.stack()->undoText(), appText(124));

    const int rows = original.first()->rowCount();
    for (int c = 0; c < 5; ++c) {
        const DataColumnPtr got = target->worksheet()->column(c);
        QCOMPARE(got->type(), original.at(c)->type());
        // The filled part of the block (rows up to the last filled one).
        for (int r = 0; r < rows - 1; ++r) {
            // Status words are compared for empty cells as well, which covers the value bit, the
            // mask and the extra bits set in row 5 of column 0. Values are compared where a cell
            // has one, and a NaN is passed over because it is not equal to itself.
            QCOMPARE(got->statusWord(r), original.at(c)->statusWord(r));
            if (got->type() == AbstractDataColumn::TextType)
                QCOMPARE(got->text(r), original.at(c)->text(r));
            else if (got->hasValue(r) && !std::isnan(original.at(c)->value(r)))
                QCOMPARE(got->value(r), original.at(c)->value(r));
        }
        const ColumnInfo &info = got->info;
        if (cut) {
            // A whole-column cut moves the column, so its complete record must arrive: name,
            // colours and format. The colour is compared once more on its own.
            QCOMPARE(info, original.at(c)->info);
            QCOMPARE(info.textBrush.color(), original.at(c)->info.textBrush.color());
        } else {
            // Cells and number format; the column keeps its name and colours.
            QCOMPARE(info.name, targetInfos.at(c).name);
            QCOMPARE(info.backgroundBrush.color(), targetInfos.at(c).backgroundBrush.color());
            QVERIFY(info.sameFormat(original.at(c)->info));
        }
    }
    // The cell that stood at row 0 was pushed below the block.
    for (int c = 0; c < 5; ++c) {
        const DataColumnPtr got = target->worksheet()->column(c);
        // The marker was the target's one filled cell in this column, and it has to end up below
        // everything pasted. The last filled row must therefore hold it.
        const int pushed = target->worksheet()->lastFilledRow(0, -1, c, c, false);
        QVERIFY(got->hasValue(pushed));
        if (got->type() == AbstractDataColumn::TextType)
            QCOMPARE(got->text(pushed), QStringLiteral("keep"));
        else
            QCOMPARE(got->value(pushed), 42.0);
    }

    target.stack()->undo();
    QCOMPARE(target.allBytes(), before);
    // The second undo checks that redo leaves a state that can be taken back just as exactly as
    // the first paste.
    target.stack()->redo();
    target.stack()->undo();
    QCOMPARE(target.allBytes(), before);
}

void DataWindowClipboardTest::clipboardContentByMode()
{
    // Column 2 is filled in all 20,000 rows, so selecting it alone passes the limit of 10,000
    // cells for the text form.
    Fixture f(3, 20000);
    f.unrecorded([](DataWindow *w) {
        fillColumn(w, 0, {1, 2, 3});
        fillColumn(w, 1, {4});
        for (int r = 0; r < 20000; ++r)
            w->worksheet()->setCellValue(r, 2, r);
    });
    QClipboard *board = QGuiApplication::clipboard();
    {
        const ClipboardMode binary(true);
        f.grid.selectRange(DataTableCellRange(0, 0, 2, 1));
        // True asks for titles, hence the line "A\tB". Column B has one value, so the next two
        // lines end in a tab with an empty field after it: the number of fields stays the same in
        // each line.
        f->copyCells(true);
        QVERIFY(board->mimeData()->hasFormat(BlockMime));
        QCOMPARE(board->text(), QStringLiteral("A\tB\r\n1.0000\t4.0000\r\n2.0000\t\r\n3.0000\t"));
        // Above 10,000 cells the block goes alone.
        f.grid.selectRange(DataTableCellRange(0, 2, 19999, 2));
        f->copyCells(false);
        QVERIFY(board->mimeData()->hasFormat(BlockMime));
        QVERIFY(!board->mimeData()->hasText());
    }
    {
        const ClipboardMode text(false);
        f.grid.selectRange(DataTableCellRange(0, 0, 2, 1));
        f->copyCells(false);
        QVERIFY(!board->mimeData()->hasFormat(BlockMime));
        QCOMPARE(board->text(), QStringLiteral("1.0000\t4.0000\r\n2.0000\t\r\n3.0000\t"));
        // Cut in text mode: the text alone, the cells below move up.
        f.grid.selectRange(DataTableCellRange(0, 0, 0, 0));
        // Only cell 0 of 1, 2, 3 is cut, so the rest closes up to 2, 3. Pasting in insert mode
        // pushes them down again and gives 1, 2, 3.
        f->cutCells(false);
        QVERIFY(!board->mimeData()->hasFormat(BlockMime));
        QCOMPARE(board->text(), QStringLiteral("1.0000"));
        QCOMPARE(describe(*f.window, 0, 3), QStringLiteral("3:2,3,-"));
        QCOMPARE(f.stack()->count(), 1);
        // Pasting the text back puts it where it was.
        f.grid.setCurrentCell(DataTableCell(0, 0), true, false);
        f->pasteCells(false);
        QCOMPARE(describe(*f.window, 0, 4), QStringLiteral("3:1,2,3,-"));
    }
    // An empty range still makes a block of one row and a text of empty fields.
    f.grid.selectRange(DataTableCellRange(10, 0, 12, 1));
    // Both guards are gone here, and without a query Copy writes the block as well as the text.
    // The three empty rows shrink to one, and its two empty fields leave a single tab.
    f->copyCells(false);
    int rows = 0, columns = 0;
    QVERIFY(!clipboardBlockSize(board->mimeData()->data(BlockMime), rows, columns));
    QCOMPARE(rows, 1);
    QCOMPARE(columns, 2);
    QCOMPARE(board->text(), QStringLiteral("\t"));
}

void DataWindowClipboardTest::textForm()
{
    Fixture f(3, 100);
    f.unrecorded([](DataWindow *w) {
        fillColumn(w, 0, {1.5, -2, 0.1});
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
        w->worksheet()->setCellText(0, 1, QStringLiteral("x y"));
        w->worksheet()->setCellText(2, 1, QStringLiteral("z"));
        // The mask has no place in the text form: the cell is written as plain "z" and comes back
        // below without the "!" that describe() would add.
        w->worksheet()->column(1)->setMasked(2);
        w->worksheet()->columnInfo(0)->setName(QStringLiteral("first"));
    });
    // Numbers as the column shows them (five digits, trailing zeros kept).
    QCOMPARE(cellRangeText(*f.window, 0, 0, 2, 2, true),
             QStringLiteral("first\tB\tC\r\n1.5000\tx y\t\r\n-2.0000\t\t\r\n0.10000\tz\t"));
    // Corners are clamped; no line end after the last row.
    QCOMPARE(cellRangeText(*f.window, -5, 0, 0, 1, false), QStringLiteral("1.5000\tx y"));
    // What the text form writes, the text paste reads back.
    Fixture back(3, 100);
    back.unrecorded([](DataWindow *w) {
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    });
    putText(cellRangeText(*f.window, 0, 0, 2, 2, false));
    back->pasteCells(false);
    // The text carries the shown digits and not the stored value. "0.10000" still reads back as
    // the double nearest 0.1, whose 17 digits are 0.10000000000000001; a value with more digits
    // than the column shows would come back rounded.
    QCOMPARE(describe(*back.window, 0, 4), QStringLiteral("3:1.5,-2,0.10000000000000001,-"));
    QCOMPARE(describe(*back.window, 1, 4), QStringLiteral("1:x y,-,z,-"));
    QCOMPARE(describe(*back.window, 2, 4), QStringLiteral("3:-,-,-,-"));
}

void DataWindowClipboardTest::pasteTextTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withTitles");
    // Column types of the target before the paste (double when empty).
    QTest::addColumn<QString>("targetTypes");
    // Each column as describe() gives it, then the names, "|" between.
    QTest::addColumn<QString>("expected");

    // The cells listed for the first column also set how many rows are looked at, so a trailing
    // "-" proves that the row after the pasted ones stayed empty.
    QTest::newRow("one line without line end") << "1\t2\t3" << false << ""
                                               << "3:1,-|3:2,-|3:3,-|A,B,C";
    QTest::newRow("CR LF") << "1\t2\r\n3\t4\r\n" << false << "" << "3:1,3,-|3:2,4,-|3:-,-,-|A,B,C";
    QTest::newRow("CR") << "1\t2\r3\t4" << false << "" << "3:1,3,-|3:2,4,-|3:-,-,-|A,B,C";
    // Once the text has a CR LF pair, a CR by itself belongs to the field. The first field is then
    // "x\ry", which is no number and makes a text column, whereas the row above has no LF and its
    // CR ends the line.
    QTest::newRow("lone CR beside CR LF pairs is text") << "x\ry\r\n2" << false << ""
                                                       << "1:x\ry,2,-|3:-,-,-|3:-,-,-|A,B,C";
    QTest::newRow("LF") << "1\t2\n3\t4\n" << false << "" << "3:1,3,-|3:2,4,-|3:-,-,-|A,B,C";
    QTest::newRow("unequal lines") << "1\n2\t3\t4\n5" << false << ""
                                   << "3:1,2,5|3:-,3,-|3:-,4,-|A,B,C";
    // A field that is just a point or a bullet gives an empty cell and does not turn the column
    // into text. The first column reads empty, empty, 9 and stays double.
    QTest::newRow("point and bullet are empty") << ".\t7\n\u2022\t8\n9\t." << false << ""
                                                << "3:-,-,9|3:7,8,-|3:-,-,-|A,B,C";
    QTest::newRow("empty fields between tabs") << "\t\t3\n4" << false << ""
                                               << "3:-,4,-|3:-,-,-|3:3,-,-|A,B,C";
    QTest::newRow("numbers into a text column") << "12.5\n7" << false << "1"
                                                << "1:12.5,7,-|3:-,-,-|3:-,-,-|A,B,C";
    QTest::newRow("text makes a text column") << "abc\n7" << false << ""
                                              << "1:abc,7,-|3:-,-,-|3:-,-,-|A,B,C";
    QTest::newRow("long column keeps integers") << "123456789\n-5" << false << "4"
                                                << "4:123456789,-5,-|3:-,-,-|3:-,-,-|A,B,C";
    // One fraction is enough to turn the whole long column into double; otherwise 1.5 would lose
    // its half.
    QTest::newRow("fraction widens a long column") << "2\n1.5" << false << "4"
                                                   << "3:2,1.5,-|3:-,-,-|3:-,-,-|A,B,C";
    // 3000000000 is above 2147483647, the largest 32-bit signed integer, so this column must
    // become double although the field has no fraction.
    QTest::newRow("integer past the long range widens") << "3000000000\n7" << false << "4"
                                                        << "3:3000000000,7,-|3:-,-,-|3:-,-,-|A,B,C";
    QTest::newRow("titles") << "a\tb\n1\t2" << true << "" << "3:1,-|3:2,-|3:-,-|a,b,C";
    // The table is two columns wide and the title line has one field, so the second column gets an
    // empty name. The third column lies outside the table and keeps "C".
    QTest::newRow("short title line") << "a\n1\t2" << true << "" << "3:1,-|3:2,-|3:-,-|a,,C";
    QTest::newRow("titles alone change only names") << "x\ty" << true << "" << "3:-|3:-|3:-|x,y,C";
}

void DataWindowClipboardTest::pasteTextTable()
{
    QFETCH(QString, text);
    QFETCH(bool, withTitles);
    QFETCH(QString, targetTypes);
    QFETCH(QString, expected);
    Fixture f(3, 100);
    f.unrecorded([&](DataWindow *w) {
        // Each character is the type code of the column at its position: "4" makes the first
        // column long and leaves the others as they are. An empty string skips the loop.
        for (int c = 0; c < targetTypes.size(); ++c)
            QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, targetTypes.at(c).digitValue(), false));
    });
    const QByteArray before = f.allBytes();
    putText(text);
    f->pasteCells(withTitles);
    const QStringList parts = expected.split(QLatin1Char('|'));
    // The first column's part sets the row count: "3:1,3,-" has two commas and asks for three
    // rows. The parts of a data row must therefore list equally many cells.
    const int rows = parts.first().count(QLatin1Char(',')) + 1;
    QStringList got;
    for (int c = 0; c < 3; ++c)
        got << describe(*f.window, c, rows);
    const Worksheet &sheet = *f->worksheet();
    got << QStringList{sheet.columnName(0), sheet.columnName(1), sheet.columnName(2)}.join(QLatin1Char(','));
    QCOMPARE(got.join(QLatin1Char('|')), expected);
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), appText(withTitles ? 125 : 124));
    QVERIFY(f->modified);
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
}

void DataWindowClipboardTest::floatDefaultsKeepDoubleTargetsExact()
{
    DataWindowDefaults &defaults = *dataWindowDefaults();
    // The default is shared by all windows, so it is changed before the fixture is built and put
    // back right after the paste. The comparisons come later, because a failing one returns at
    // once and would leave the changed default to the tests that follow.
    const int old = defaults.columnType;
    defaults.columnType = 0;
    Fixture f(3, 100);
    f.unrecorded([](DataWindow *w) {
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::FloatType, false));
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::DoubleType, false));
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TextType, false));
    });
    putText(QStringLiteral("0.1\t0.1\t0.1\n1/2/2003\t\t"));
    f->pasteCells(false);
    defaults.columnType = old;
    QCOMPARE(f->worksheet()->columnType(0), int(AbstractDataColumn::FloatType));
    // The float column rounds 0.1 to about 0.10000000149, while the double column below must hold
    // 0.1 itself. A paste that staged all its numbers as floats would fail there.
    QCOMPARE(f->worksheet()->column(0)->value(0), double(0.1f));
    QCOMPARE(f->worksheet()->columnType(1), int(AbstractDataColumn::DoubleType));
    QCOMPARE(f->worksheet()->column(1)->value(0), 0.1);
    QCOMPARE(describe(*f.window, 2, 2), QStringLiteral("1:0.1,-"));

    // A first field that reads as a date makes a date column, whatever
    // follows.
    Fixture d(2, 100);
    putText(QStringLiteral("1/2/2003\n5"));
    d->pasteCells(false);
    QCOMPARE(d->worksheet()->columnType(0), int(AbstractDataColumn::TimeType));
    QVERIFY(!(d->worksheet()->columnNumberFormat(0).flags & NumberFormat::UseTimeFormat));
    // Both variables start with values the recogniser should not leave standing for a date, and
    // the column's format code must be the one it returns for the same text. The 5 in the second
    // row keeps a value although it does not look like a date.
    int code = -1;
    bool isTime = true;
    recognizeDateText(QStringLiteral("1/2/2003"), code, isTime);
    QCOMPARE(int(d->worksheet()->columnNumberFormat(0).dateFormat), code);
    QVERIFY(d->worksheet()->column(0)->hasValue(0) && d->worksheet()->column(0)->hasValue(1));
    QCOMPARE(cellRangeText(*d.window, 0, 0, 0, 0, false), QStringLiteral("1/2/2003"));
}

void DataWindowClipboardTest::blockPasteKeepsFractions_data()
{
    using T = AbstractDataColumn;
    QTest::addColumn<int>("sourceType");
    QTest::addColumn<int>("targetType");
    // The target's column after the paste, as describe() gives it: the two
    // pasted cells, then the cell the target held, pushed down.
    QTest::addColumn<QString>("expected");
    // Fractions must survive, so a long target becomes double when the source column can hold
    // them. The target's old value 3 follows below the two pasted cells.
    QTest::newRow("double into long") << int(T::DoubleType) << int(T::LongType) << "3:2.5,-1.25,3";
    QTest::newRow("float into long") << int(T::FloatType) << int(T::LongType) << "3:2.5,-1.25,3";
    // The source is a long column here, so 2.5 and -1.25 were already cut to 2 and -1 when they
    // were stored. What has to survive is the target's own 0.25.
    QTest::newRow("long into float") << int(T::LongType) << int(T::FloatType) << "3:2,-1,0.25";
    QTest::newRow("long into long") << int(T::LongType) << int(T::LongType) << "4:2,-1,3";
    QTest::newRow("long into double") << int(T::LongType) << int(T::DoubleType) << "3:2,-1,0.25";
}

void DataWindowClipboardTest::blockPasteKeepsFractions()
{
    QFETCH(int, sourceType);
    QFETCH(int, targetType);
    QFETCH(QString, expected);
    Fixture source(1, 10);
    source.unrecorded([&](DataWindow *w) {
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(0, sourceType, false));
        w->worksheet()->setCellValue(0, 0, 2.5);
        w->worksheet()->setCellValue(1, 0, -1.25);
    });
    Fixture target(1, 10);
    target.unrecorded([&](DataWindow *w) {
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(0, targetType, false));
        // A long target gets a whole number, other types a fraction. 0.25, like 2.5 and -1.25, is
        // exact in float as well as double, so describe() prints it without stray digits.
        w->worksheet()->setCellValue(0, 0, targetType == AbstractDataColumn::LongType ? 3.0 : 0.25);
    });
    source.grid.selectRange(DataTableCellRange(0, 0, 1, 0));
    source->copyCells(false);
    target.grid.setCurrentCell(DataTableCell(0, 0), true, false);
    const QByteArray before = target.allBytes();
    target->pasteCells(false);
    QCOMPARE(describe(*target.window, 0, 3), expected);
    target.stack()->undo();
    QCOMPARE(target.allBytes(), before);
}

void DataWindowClipboardTest::resultTablesPasteWithTitles()
{
    Fixture f(3, 100);
    putText(QStringLiteral("Mean\tSD\n1.5\t0.25"), true);
    // Titles are not asked for, yet "Mean" and "SD" become column names because the table format
    // is on the clipboard. The undo text also differs from that of an ordinary paste with titles.
    f->pasteCells(false);
    QCOMPARE(f->worksheet()->columnName(0), QStringLiteral("Mean"));
    QCOMPARE(f->worksheet()->columnName(1), QStringLiteral("SD"));
    QCOMPARE(describe(*f.window, 1, 2), QStringLiteral("3:0.25,-"));
    QCOMPARE(f.stack()->undoText(), appText(126));

    // An empty clipboard pastes nothing but marks the window modified.
    Fixture e(3, 100);
    QGuiApplication::clipboard()->clear();
    const QByteArray before = e.allBytes();
    e->pasteCells(false);
    QCOMPARE(e.allBytes(), before);
    QCOMPARE(e.stack()->count(), 0);
    QVERIFY(e->modified);
}

void DataWindowClipboardTest::insertAgainstOverwrite_data()
{
    // An endRow of 1 selects the single cell in row 1; an endRow of 2 selects rows 1 and 2.
    QTest::addColumn<bool>("viaBlock");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<int>("endRow");
    QTest::addColumn<QString>("expected");
    for (const bool block : {false, true}) {
        const char *how = block ? "block, " : "text, ";
        QTest::newRow(QByteArray(how).append("insert at a cell").constData())
            << block << false << 1 << "3:1,8,9,2,3,4,5,-";
        // The target holds 1 to 5. Overwriting at one cell replaces just the selected 2 and
        // inserts the rest, giving 1, 8, 9, 3, 4, 5, so the 3 is kept. With a range selected, both
        // modes replace the selected 2 and 3 and give 1, 8, 9, 4, 5.
        QTest::newRow(QByteArray(how).append("overwrite at a cell").constData())
            << block << true << 1 << "3:1,8,9,3,4,5,-,-";
        QTest::newRow(QByteArray(how).append("insert over a range").constData())
            << block << false << 2 << "3:1,8,9,4,5,-,-,-";
        QTest::newRow(QByteArray(how).append("overwrite over a range").constData())
            << block << true << 2 << "3:1,8,9,4,5,-,-,-";
    }
}

void DataWindowClipboardTest::insertAgainstOverwrite()
{
    QFETCH(bool, viaBlock);
    QFETCH(bool, overwrite);
    QFETCH(int, endRow);
    QFETCH(QString, expected);
    Fixture source(2, 100);
    source.unrecorded([](DataWindow *w) { fillColumn(w, 0, {8, 9}); });
    // The block is put up without text and the text without a block, so each data row takes just
    // one of the two paste paths. Both must give the same cells.
    if (viaBlock)
        putBlock(source->writeClipboardBlock(0, 0, 1, 0, false));
    else
        putText(QStringLiteral("8\n9"));

    Fixture f(2, 100);
    f.unrecorded([](DataWindow *w) { fillColumn(w, 0, {1, 2, 3, 4, 5}); });
    const Overwrite mode(overwrite);
    f.grid.selectRange(DataTableCellRange(1, 0, endRow, 0));
    const QByteArray before = f.allBytes();
    f->pasteCells(false);
    QCOMPARE(describe(*f.window, 0, 8), expected);
    // The block's start cell becomes the only selected cell.
    QCOMPARE(f.grid.selectionRange().startRow, 1);
    QVERIFY(f.grid.selectionRange().isSingleCell());
    QCOMPARE(f.stack()->count(), 1);
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
}

void DataWindowClipboardTest::hostileBlocksChangeNothing_data()
{
    QTest::addColumn<int>("offset");   // where the changed int32 or int8 stands
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("message");   // -1: silent

    // Head: magic 4, name 4 + 62, version 4, kind 2 = 76; then C, R, flag,
    // the type codes.
    const int c = 76, r = 80, flag = 84, types = 85;
    // The source block has two columns, so its type codes take bytes 85 to 92 and the first column
    // record starts at 93, which is types + 8. A change to the head moves all these offsets.
    QTest::newRow("magic") << 0 << qint64(0x12345678) << 4 << -1;
    QTest::newRow("kind") << 74 << qint64(4) << 2 << -1;
    QTest::newRow("no columns") << c << qint64(0) << 4 << -1;
    QTest::newRow("negative columns") << c << qint64(-3) << 4 << -1;
    QTest::newRow("1001 columns") << c << qint64(1001) << 4 << -1;
    QTest::newRow("huge columns") << c << qint64(0x7fffffff) << 4 << -1;
    QTest::newRow("no rows") << r << qint64(0) << 4 << -1;
    QTest::newRow("negative rows") << r << qint64(-1) << 4 << -1;
    // This count is within the limit but the block holds just two rows, so the paste must fail for
    // want of data. The next row is one past the limit.
    QTest::newRow("a million rows claimed") << r << qint64(1000000) << 4 << -1;
    QTest::newRow("rows past the limit") << r << qint64(1000001) << 4 << -1;
    QTest::newRow("more columns than written") << c << qint64(3) << 4 << -1;
    QTest::newRow("type code 5") << types << qint64(5) << 4 << -1;
    QTest::newRow("type code -1") << types + 4 << qint64(-1) << 4 << -1;
    // The 0 here is a marker for a paste that succeeds, not the number of an expected prompt.
    QTest::newRow("flag any value") << flag << qint64(-7) << 1 << 0;
    // Past the types: the ColumnInfo record's tag, then its version.
    QTest::newRow("wrong record tag") << types + 8 << qint64(0x12345678) << 4 << 14;
    QTest::newRow("later record version") << types + 12 << qint64(0x7f000000) << 4 << 15;
}

void DataWindowClipboardTest::hostileBlocksChangeNothing()
{
    QFETCH(int, offset);
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(int, message);
    Fixture source(3, 100);
    source.unrecorded([](DataWindow *w) {
        fillColumn(w, 0, {1, 2});
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
        w->worksheet()->setCellText(1, 1, QStringLiteral("t"));
    });
    QByteArray block = source->writeClipboardBlock(0, 0, 1, 1, false);
    // The value is written with its highest byte first, as QDataStream stores integers by default.
    // The kind 4 with width 2 puts 0x00 at offset 74 and 0x04 at 75, and -7 with width 1 becomes
    // 0xf9.
    for (int i = 0; i < width; ++i)
        block[offset + i] = char((quint64(value) >> (8 * (width - 1 - i))) & 0xff);

    Fixture f(3, 100);
    f.unrecorded([](DataWindow *w) { fillColumn(w, 0, {7, 8, 9}); });
    f.grid.selectRange(DataTableCellRange(0, 0, 1, 0));
    const QByteArray before = f.allBytes();
    // The text is there to be ignored: a damaged block must end the paste and not make it fall
    // back to the text form.
    putBlock(block, QStringLiteral("must not be pasted"));
    f->pasteCells(false);
    if (message == 0) {
        // Any flag value other than 0 reads as set: a sound paste.
        QCOMPARE(f.stack()->count(), 1);
        return;
    }
    QCOMPARE(f.allBytes(), before);
    QCOMPARE(f.stack()->count(), 0);
    QCOMPARE(prompts()->numbers(), message < 0 ? QVector<int>() : QVector<int>{message});
}

void DataWindowClipboardTest::blocksCutAtEveryOffsetChangeNothing()
{
    Fixture source(5, 100);
    source.unrecorded([](DataWindow *w) {
        fillMixed(w);
        decorate(w);
    });
    const QByteArray block = source->writeClipboardBlock(0, 0, 3, 4, false);
    Fixture f(5, 100);
    f.unrecorded([](DataWindow *w) { fillColumn(w, 2, {7, 8, 9}); });
    f.grid.setCurrentCell(DataTableCell(1, 1), true, false);
    const QByteArray before = f.allBytes();
    // The block goes straight to the reader, without the clipboard. Each length from 0 to one byte
    // short is tried on the same window, so the state before the loop stays the reference
    // throughout, and a reader that changes cells before it has read everything is caught.
    for (int n = 0; n < block.size(); ++n) {
        f->readClipboardBlock(block.left(n), false);
        if (f.allBytes() != before || f.stack()->count() != 0)
            QFAIL(qPrintable(QStringLiteral("a block cut to %1 bytes changed the window").arg(n)));
        // Bytes after a whole block paste it and report that they were left.
    }
    // True means that something was left over, not that nothing was pasted: the extra byte is
    // reported while the stack shows one paste. The unaltered block returns false.
    QVERIFY(f->readClipboardBlock(block + QByteArray("x"), false));
    QCOMPARE(f.stack()->count(), 1);
    QVERIFY(!f->readClipboardBlock(block, false));
}

void DataWindowClipboardTest::pasteAtTheLastColumn()
{
    Fixture f(1000, 100);
    Fixture source(3, 100);
    source.unrecorded([](DataWindow *w) {
        fillColumn(w, 0, {1});
        fillColumn(w, 1, {2});
        fillColumn(w, 2, {3});
    });
    // The window already has 1000 columns and the block starts at the last one. Its first column
    // fits, the other two are dropped with prompt 0, and no column is added.
    f.grid.setCurrentCell(DataTableCell(0, 999), true, false);
    QVERIFY(f->readClipboardBlock(source->writeClipboardBlock(0, 0, 0, 2, false), false));
    QCOMPARE(prompts()->numbers(), QVector<int>{0});
    QCOMPARE(f->worksheet()->columnCount(), 1000);
    QCOMPARE(describe(*f.window, 999, 2), QStringLiteral("3:1,-"));

    // Text as wide as a million tabs stages only what the window can take.
    prompts()->clear();
    // Two columns remain from 998 on, so 4 and 5 are taken and the 6 behind the million tabs is
    // dropped. The second line has just a 7. The 1 pasted earlier into column 999 moves down by
    // the two pasted rows, which gives 5, empty, 1.
    f.grid.setCurrentCell(DataTableCell(0, 998), true, false);
    QString wide = QStringLiteral("4\t5");
    wide += QString(1000000, QLatin1Char('\t'));
    wide += QStringLiteral("6\n7");
    // Taken after the first paste, so the undo below has to return to the window that already
    // holds the 1.
    const QByteArray before = f.allBytes();
    putText(wide);
    f->pasteCells(false);
    QCOMPARE(prompts()->numbers(), QVector<int>{0});
    QCOMPARE(describe(*f.window, 998, 3), QStringLiteral("3:4,7,-"));
    QCOMPARE(describe(*f.window, 999, 3), QStringLiteral("3:5,-,1"));
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);

    // In a window of fewer columns the text's columns are appended.
    Fixture g(2, 100);
    // Three fields starting at column 1 need columns 1 to 3, so the window grows from two columns
    // to four. Undo must remove the added columns too, not just empty them.
    g.grid.setCurrentCell(DataTableCell(0, 1), true, false);
    putText(QStringLiteral("1\t2\t3"));
    g->pasteCells(false);
    QCOMPARE(g->worksheet()->columnCount(), 4);
    QCOMPARE(describe(*g.window, 3, 1), QStringLiteral("3:3"));
    g.stack()->undo();
    QCOMPARE(g->worksheet()->columnCount(), 2);
}

void DataWindowClipboardTest::clearWithAndWithoutTitles()
{
    for (const bool titles : {false, true}) {
        Fixture f(3, 100);
        f.unrecorded([](DataWindow *w) {
            fillColumn(w, 0, {1, 2, 3, 4});
            fillColumn(w, 1, {5, 6, 7, 8});
            w->worksheet()->columnInfo(0)->setName(QStringLiteral("x"));
            w->worksheet()->columnInfo(1)->setName(QStringLiteral("y"));
        });
        putText(QStringLiteral("untouched"));
        // Rows 1 and 2 of the first column go, and the 4 moves up to give 1, 4. The second column
        // is outside the selection and must not move with it.
        f.grid.selectRange(DataTableCellRange(1, 0, 2, 0));
        const QByteArray before = f.allBytes();
        // Clearing with titles resets the name of the selected column to "A" and leaves "y" alone.
        // In both cases the clipboard must keep its text, which is what sets Clear apart from Cut.
        f->clearCells(titles);
        QCOMPARE(describe(*f.window, 0, 4), QStringLiteral("3:1,4,-,-"));
        QCOMPARE(describe(*f.window, 1, 4), QStringLiteral("3:5,6,7,8"));
        QCOMPARE(f->worksheet()->columnName(0), titles ? QStringLiteral("A") : QStringLiteral("x"));
        QCOMPARE(f->worksheet()->columnName(1), QStringLiteral("y"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->undoText(), appText(titles ? 128 : 127));
        f.stack()->undo();
        QCOMPARE(f.allBytes(), before);
    }
}

void DataWindowClipboardTest::clearDataCommandIsClearData()
{
    // A null window must be accepted; the test passes this line simply by not crashing.
    clearDataCommand(nullptr);
    Fixture f(3, 100);
    f.unrecorded([](DataWindow *w) { fillColumn(w, 0, {1, 2, 3}); });
    f.grid.selectRange(DataTableCellRange(0, 0, 1, 0));
    // The command empties the selected cells and keeps the 3 in row 2, where clearCells() would
    // move it up. Its undo text is a different one as well.
    clearDataCommand(f.window);
    // Emptied in place: nothing moves up, as with the Delete key.
    QCOMPARE(describe(*f.window, 0, 4), QStringLiteral("3:-,-,3,-"));
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), appText(129));
}

// The macro supplies the program's entry point for this class. The class is declared in a source
// file, so the moc output has to be included after it for the slots to be found.
ZP_CORE_TEST_MAIN(DataWindowClipboardTest)
#include "tst_DataWindowClipboard.moc"
