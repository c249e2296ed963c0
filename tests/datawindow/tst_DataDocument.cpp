/*
 * Checks how a data window is written to and read from its binary file, in layout version 14, in
 * the older version 13 and from stored files of versions 3, 5, 6 and 13. Most tests fill a fixture
 * window, turn it into bytes in memory, read those into a second window and compare. Reading
 * either replaces the window or merges at the current cell, and a refused read has to leave the
 * window's bytes and undo stack as they were. The tests tell outcomes apart by number: 0 is
 * success, 12 refused data, 16 a version out of range, 13 a failed write and 14 a path that cannot
 * be opened.
 */
#include "core/AppServices.h"
#include "core/DocumentHeader.h"
#include "core/TextCodecList.h"
#include "core/TextSyntaxChars.h"
#include "data/ColumnLetterName.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUndoStack>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using Fixture = DataWindowFixture;

RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

// Only 13 selects the older writer; every other number gives a version 14 document. A failed write
// only logs a warning and still returns the bytes written so far, so the caller's own comparisons
// have to catch it.
QByteArray documentBytes(DataWindow *w, int version = 14)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    const int result = version == 13 ? writeOlderDataDocument(out, w, 13) : writeDataDocument(out, w, 14);
    if (result != 0)
        qWarning("writing the document failed");
    return bytes;
}

// Returns the reader's result code unchanged, so a test can expect a failure as well as a success.
// The version found in the file is copied out even when the read fails, which versionOutOfRange
// relies on.
int readBytes(const QByteArray &bytes, DataWindow *w, bool merge, int *version = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader takes this flag by reference and may clear it. It is dropped here, so a test that
    // cares about it calls readDataFile itself, as mergePastTheRowLimitChangesNothing does.
    bool report = true;
    int fileVersion = 0;
    const int result = readDataFile(&buffer, w, report, fileVersion, merge);
    if (version)
        *version = fileVersion;
    return result;
}

// A column's attributes and its cells down to a row count, as bytes.
QByteArray columnBytes(const AbstractDataColumn &c, int rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The type goes first, so two columns with equal cells but different types still give
    // different bytes. Comparing bytes also lets not-a-number cells match, which a comparison of
    // values with == would not.
    out << qint32(c.type());
    c.info.write(out);
    c.write(out, 0, rows, 0);
    return bytes;
}

// Turns the index of the last filled row into a count: a last value in row 99 gives 100.
int filledRows(const DataWindow &w, int c)
{
    return w.worksheet()->lastFilledRow(0, -1, c, c, false) + 1;
}

// Overwrites four bytes with the highest byte first, the default order of QDataStream. For example
// 1001 becomes 00 00 03 E9. The array keeps its length, so the offsets of everything behind the
// patch stay valid.
void putInt32(QByteArray &b, int at, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(quint32(v) >> (24 - 8 * i));
}

// The two-byte form of putInt32, also highest byte first: -3 becomes FF FD.
void putInt16(QByteArray &b, int at, qint16 v)
{
    b[at] = char(quint16(v) >> 8);
    b[at + 1] = char(quint16(v));
}

// The note as the note editor holds it.
void setNote(DataWindow *w, const QString &text)
{
    *w->postedNoteText() = text;
    // The text is replaced in place, so the window has to be told of it afterwards. Tests that
    // only need a note in the written bytes set the text without this call.
    w->postedNoteChanged(true);
}

// A window of every column type with values, masks, other status bits, a
// not-a-number cell, attributes and a note.
void fillDocument(DataWindow *w, FakeDataGrid &grid)
{
    fillMixed(w);
    // A copy is changed and handed back as a whole through setColumnInfo, so the column takes all
    // the attributes in one call.
    ColumnInfo info = *w->worksheet()->columnInfo(0);
    // Both non-ASCII letters exist in Windows-1252, the code page initTestCase selects, so the
    // name can also survive a layout that stores eight-bit text.
    info.setName(QStringLiteral("Länge µm"));
    info.font = QFont(QStringLiteral("Courier"), 13);
    info.font.setBold(true);
    info.font.setItalic(true);
    info.textBrush.setColor(QColor(10, 20, 30));
    info.backgroundBrush.setColor(QColor(200, 210, 220));
    info.alignment = ColumnInfo::AlignCentre;
    info.notation = NumberFormat::Fixed;
    info.digits = 7;
    info.flags = NumberFormat::Thousands;
    w->worksheet()->column(0)->setColumnInfo(info);
    w->worksheet()->column(1)->info.setName(QStringLiteral("second"));
    // Sets bits in both bytes of the status word, so a writer that kept only the low byte would
    // lose 0x0F00.
    w->worksheet()->column(3)->setStatusWord(4, 0x0F01);
    w->worksheet()->setCellText(7, 2, QString());
    setNote(w, QStringLiteral("first line\nsecond line"));
    grid.setColumnWidth(1, 123);
    grid.setRowHeight(4, 33);
    // The cell is given as row, then column: row 3 of column 2. The tests expect this position
    // again after reading.
    grid.setCurrentCell(DataTableCell(3, 2), true, false);
    w->setDataToolsShown(false);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name without the ending, which then runs once for each
// row.
class DataDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTripAllTypes();
    void writesFilledRowsOnly();
    void version13RoundTrip();
    void version13NoteIsCut();
    void mergeShiftsAndUndoesAsOneStep();
    void mergeCombinesTypes_data();
    void mergeCombinesTypes();
    void mergeIntoNewColumns();
    void mergePastTheRowLimitChangesNothing();
    void olderVersion3();
    void olderVersion5Dates();
    void olderVersion6Dates();
    void olderVersion13WindowBlock();
    void olderHeadersWithTooManyColumns_data();
    void olderHeadersWithTooManyColumns();
    void versionOutOfRange_data();
    void versionOutOfRange();
    void cutAtEveryOffset_data();
    void cutAtEveryOffset();
    void hostileCounts_data();
    void hostileCounts();
    void saveReplacesFileOnlyWhenWritten();
    void saveIntoUnwritablePath();
    void saveOlderVersionKeepsModified();
    void textExport();
    void embeddedDocuments();
};

// Runs once before the first test. The list is static because its address becomes the
// application's list and is used after this function has returned. Fixing the code page makes
// eight-bit text independent of the machine's locale.
void DataDocumentTest::initTestCase()
{
    static TextCodecList list;
    list.setCurrentIndex(list.indexOfName(QStringLiteral("Windows-1252")));
    TextCodecList::setApplicationList(&list);
}

// Runs before each test and each data row. Clearing the write fault matters because
// saveReplacesFileOnlyWhenWritten leaves one installed, and the save tests declared after it would
// otherwise fail too.
void DataDocumentTest::init()
{
    prompts()->clear();
    setDataFileWriteFault({});
}

void DataDocumentTest::roundTripAllTypes()
{
    Fixture source(5, 40);
    fillDocument(source.window, source.grid);
    const QByteArray bytes = documentBytes(source.window);
    // The document starts with its version as two bytes: 14 is 00 0E.
    QCOMPARE(bytes.left(2), QByteArray::fromHex("000e"));

    // The target has fewer columns and more rows than the source, so the read has to replace the
    // shape of the window and not just fill its cells.
    Fixture target(2, 100);
    int version = 0;
    QCOMPARE(readBytes(bytes, target.window, false, &version), 0);
    QCOMPARE(version, 14);
    // Opening a document is not an edit: the window stays unmodified, there is nothing to undo,
    // and undo recording has to be on again once the read is over.
    QVERIFY(!target->modified);
    QCOMPARE(target->undoStack()->count(), 0);
    QVERIFY(!target->worksheet()->undoRecordingOff);
    QCOMPARE(target->worksheet()->columnCount(), 5);
    for (int c = 0; c < 5; ++c) {
        // The row count comes from the source and is checked against the target first, so that the
        // byte comparison below covers the same rows in both.
        const int rows = filledRows(*source.window, c);
        QCOMPARE(filledRows(*target.window, c), rows);
        QCOMPARE(columnBytes(*target->worksheet()->column(c), rows).toHex(),
                 columnBytes(*source->worksheet()->column(c), rows).toHex());
    }
    // Tested with isnan because a not-a-number value is not equal to itself.
    QVERIFY(std::isnan(target->worksheet()->column(0)->value(1)));
    QCOMPARE(target->worksheet()->column(3)->statusWord(4), quint16(0x0F01));
    QCOMPARE(*target->postedNoteText(), QStringLiteral("first line\nsecond line"));
    QCOMPARE(target.grid.columnWidth(1), 123);
    QCOMPARE(target.grid.rowHeight(4), 33);
    QCOMPARE(target->worksheet()->currentCell(), DataTableCell(3, 2));
    QVERIFY(!target->dataToolsShown());
    QVERIFY(target->isViewStatePending());

    // Written again, the reopened window gives the same document.
    QCOMPARE(documentBytes(target.window).toHex(), bytes.toHex());
}

// The row count written for a column ends at its last filled cell and does not follow the size of
// the worksheet: 1000 rows with one value in row 99 give 100, and the two empty columns give 0.
void DataDocumentTest::writesFilledRowsOnly()
{
    Fixture w(3, 1000);
    w->worksheet()->setCellValue(99, 1, 4.5);
    const QByteArray bytes = documentBytes(w.window);
    // The body starts at byte 512. It holds the column count in four bytes, then one two-byte type
    // per column, then one four-byte row count per column, which is the order read here.
    QDataStream in(bytes.mid(512));
    qint32 n = 0, rows[3] = {};
    qint16 types[3] = {};
    in >> n >> types[0] >> types[1] >> types[2] >> rows[0] >> rows[1] >> rows[2];
    QCOMPARE(n, 3);
    QCOMPARE(rows[0], 0);
    QCOMPARE(rows[1], 100);
    QCOMPARE(rows[2], 0);

    // All columns empty: n columns of 0 rows and no row heights.
    Fixture empty(2, 50);
    const QByteArray none = documentBytes(empty.window);
    Fixture back(2, 10);
    QCOMPARE(readBytes(none, back.window, false), 0);
    QVERIFY(back->worksheet()->isColumnEmpty(0));
    // Equal sizes show that reading an empty document added no rows or other records that would be
    // written the next time.
    QCOMPARE(documentBytes(back.window).size(), none.size());
}

// Compares field by field where roundTripAllTypes compares bytes, then writes the target as
// version 13 again. That last step finds anything the single checks leave out.
void DataDocumentTest::version13RoundTrip()
{
    Fixture source(5, 40);
    fillDocument(source.window, source.grid);
    // The older layout keeps texts of at most 50 bytes.
    const QByteArray bytes = documentBytes(source.window, 13);
    QCOMPARE(bytes.left(2), QByteArray::fromHex("000d"));
    Fixture target(2, 10);
    QCOMPARE(readBytes(bytes, target.window, false), 0);
    QCOMPARE(target->worksheet()->columnCount(), 5);
    for (int c = 0; c < 5; ++c) {
        const AbstractDataColumn &a = *source->worksheet()->column(c);
        const AbstractDataColumn &b = *target->worksheet()->column(c);
        QCOMPARE(b.type(), a.type());
        QCOMPARE(b.info.name, a.info.name);
        QVERIFY(b.info.sameFormat(a.info));
        QCOMPARE(b.info.textBrush.color(), a.info.textBrush.color());
        QCOMPARE(b.info.backgroundBrush.color(), a.info.backgroundBrush.color());
        QCOMPARE(b.info.alignment, a.info.alignment);
        const int rows = filledRows(*source.window, c);
        // Compared as a range of whole words, so masks and the other status bits are covered for
        // cells whose value the loop below skips.
        QCOMPARE(b.statusWordsRange(0, rows), a.statusWordsRange(0, rows));
        for (int r = 0; r < rows; ++r) {
            // Text columns are compared by text and the others by value. A source cell that is not
            // a number is left out here.
            if (a.type() == AbstractDataColumn::TextType)
                QCOMPARE(b.text(r), a.text(r));
            else if (!std::isnan(a.value(r)))
                QCOMPARE(b.value(r), a.value(r));
        }
    }
    const QFont font = target->worksheet()->column(0)->info.font;
    QCOMPARE(font.family(), QStringLiteral("Courier"));
    QCOMPARE(font.pointSize(), 13);
    QVERIFY(font.bold());
    QVERIFY(font.italic());
    QCOMPARE(*target->postedNoteText(), QStringLiteral("first line\nsecond line"));
    QCOMPARE(target.grid.columnWidth(1), 123);
    QCOMPARE(target.grid.rowHeight(4), 33);
    QCOMPARE(target->worksheet()->currentCell(), DataTableCell(3, 2));
    QVERIFY(!target->dataToolsShown());
    QCOMPARE(documentBytes(target.window, 13).toHex(), bytes.toHex());
}

// The older layout holds at most 32000 bytes of note. The 40000 letters take one byte each, so the
// length written has to be 32000 and not 40000, and the rest of the file still has to be read
// correctly behind it.
void DataDocumentTest::version13NoteIsCut()
{
    Fixture w(2, 5);
    *w->postedNoteText() = QString(40000, QLatin1Char('x'));
    const QByteArray bytes = documentBytes(w.window, 13);
    // The four-byte length of the note sits at offset 12, the same place hostileCounts_data
    // patches for its older note row.
    QDataStream in(bytes.mid(2 + 2 + 2 + 6));
    qint32 noteBytes = 0;
    in >> noteBytes;
    QCOMPARE(noteBytes, 32000);
    Fixture back(2, 5);
    QCOMPARE(readBytes(bytes, back.window, false), 0);
    QCOMPARE(back->postedNoteText()->size(), 32000);
}

// A merge inserts the rows read at the current cell and pushes the cells below down, only in the
// columns it covers. Ten rows of three columns at row 5, column 2 fill rows 5 to 14 of columns 2
// to 4, and the old rows 5 to 20 move to rows 15 to 30.
void DataDocumentTest::mergeShiftsAndUndoesAsOneStep()
{
    Fixture doc(3, 10);
    // Values start at 1000 while the window's own stay at 520 or below, so each cell shows which
    // side it came from.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 10; ++r)
            doc->worksheet()->setCellValue(r, c, 1000 + 100 * c + r);
    *doc->postedNoteText() = QStringLiteral("merged note");
    const QByteArray bytes = documentBytes(doc.window);

    Fixture w(6, 30);
    // Filling without undo records keeps the later step count down to what the merge itself adds.
    w.unrecorded([](DataWindow *win) {
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r <= 20; ++r)
                win->worksheet()->setCellValue(r, c, 100 * c + r);
    });
    setNote(w.window, QStringLiteral("own note"));
    w->setModifiedFlag(false);
    w.grid.setCurrentCell(DataTableCell(5, 2), true, false);
    // Taken after the note, the flag and the current cell are set, since the undo at the end has
    // to lead back to exactly these bytes.
    const QByteArray before = w.bytes();
    const int steps = w->undoStack()->count();

    QCOMPARE(readBytes(bytes, w.window, true), 0);
    QVERIFY(w->modified);
    QCOMPARE(w->undoStack()->count(), steps + 1);
    // The last old value moves from row 20 to row 30, so a worksheet of 30 rows has to grow by at
    // least one.
    QVERIFY(w->worksheet()->rowCount() >= 31);
    for (int c = 2; c <= 4; ++c) {
        for (int r = 0; r < 5; ++r)
            QCOMPARE(w->worksheet()->column(c)->value(r), double(100 * c + r));
        for (int r = 5; r < 15; ++r)
            QCOMPARE(w->worksheet()->column(c)->value(r), double(1000 + 100 * (c - 2) + r - 5));
        // Row 15 holds what was in row 5: in column 2 that is 205, or 100 * 2 + 15 - 10.
        for (int r = 15; r <= 30; ++r)
            QCOMPARE(w->worksheet()->column(c)->value(r), double(100 * c + r - 10));
        for (int r = 31; r < w->worksheet()->rowCount(); ++r)
            QVERIFY(!w->worksheet()->column(c)->hasValue(r));
    }
    // The columns beside the merged block must not shift.
    for (int c : {0, 1, 5})
        for (int r = 0; r <= 20; ++r)
            QCOMPARE(w->worksheet()->column(c)->value(r), double(100 * c + r));
    // The note read is added on a new line behind the window's own and does not replace it.
    QCOMPARE(*w->postedNoteText(), QStringLiteral("own note\nmerged note"));
    QCOMPARE(w->worksheet()->currentCell(), DataTableCell(5, 2));

    // A single undo has to take back the cells, the added rows and the note together.
    w->undoStack()->undo();
    QCOMPARE(w.bytes(), before);
}

void DataDocumentTest::mergeCombinesTypes_data()
{
    QTest::addColumn<int>("readType");
    QTest::addColumn<int>("targetType");
    QTest::addColumn<int>("resultType");
    // Each row gives the type read, the type already in the window and the type the column must
    // have after the merge. Text wins over numbers and double over float, so neither side loses
    // content.
    QTest::newRow("text onto double") << int(AbstractDataColumn::TextType) << int(AbstractDataColumn::DoubleType)
                                      << int(AbstractDataColumn::TextType);
    QTest::newRow("double onto float") << int(AbstractDataColumn::DoubleType) << int(AbstractDataColumn::FloatType)
                                       << int(AbstractDataColumn::DoubleType);
    QTest::newRow("double onto double") << int(AbstractDataColumn::DoubleType)
                                        << int(AbstractDataColumn::DoubleType) << int(AbstractDataColumn::DoubleType);
    // The integer column widens rather than cut the fractions read.
    QTest::newRow("double onto long") << int(AbstractDataColumn::DoubleType) << int(AbstractDataColumn::LongType)
                                      << int(AbstractDataColumn::DoubleType);
}

// Merges at row 1 of column 0, so the window's own value in row 0 has to survive the change of
// type, and row 1 of the document arrives in row 2.
void DataDocumentTest::mergeCombinesTypes()
{
    QFETCH(int, readType);
    QFETCH(int, targetType);
    QFETCH(int, resultType);
    Fixture doc(2, 3);
    QVERIFY(!doc->worksheet()->changeColumnTypeRaw(0, readType, false));
    ColumnInfo info = *doc->worksheet()->columnInfo(0);
    info.setName(QStringLiteral("read"));
    // Nine digits serve as a marker that shows whether the format came along with the name.
    info.digits = 9;
    doc->worksheet()->column(0)->setColumnInfo(info);
    for (int r = 0; r < 3; ++r) {
        if (readType == AbstractDataColumn::TextType)
            doc->worksheet()->setCellText(r, 0, QStringLiteral("t%1").arg(r));
        else
            doc->worksheet()->setCellValue(r, 0, 0.1 + r);
    }
    const QByteArray bytes = documentBytes(doc.window);

    Fixture w(2, 10);
    w.unrecorded([&](DataWindow *win) {
        QVERIFY(!win->worksheet()->changeColumnTypeRaw(0, targetType, false));
        win->worksheet()->setCellValue(0, 0, 42);
    });
    const int targetDigits = w->worksheet()->columnInfo(0)->digits;
    w.grid.setCurrentCell(DataTableCell(1, 0), true, false);
    const QByteArray before = w.bytes();
    QCOMPARE(readBytes(bytes, w.window, true), 0);
    QCOMPARE(w->worksheet()->columnType(0), resultType);
    QCOMPARE(w->worksheet()->columnName(0), QStringLiteral("read"));
    // Only the name is taken when the types differ.
    QCOMPARE(int(w->worksheet()->columnInfo(0)->digits), readType == targetType ? 9 : targetDigits);
    // Row 2 holds the second row read: "t1" for text, otherwise 0.1 + 1 = 1.1. A column left as
    // long could not hold that fraction.
    if (resultType == AbstractDataColumn::TextType)
        QCOMPARE(w->worksheet()->column(0)->text(2), QStringLiteral("t1"));
    else
        QCOMPARE(w->worksheet()->column(0)->value(2), 1.1);
    QCOMPARE(w->worksheet()->column(0)->hasValue(0), true);
    w->undoStack()->undo();
    QCOMPARE(w.bytes(), before);
}

// Four columns merged at column 2 need columns 2 to 5, so a window of three grows to six. The
// document's last column lands in column 5 and keeps the letter name of its old place, index 3.
void DataDocumentTest::mergeIntoNewColumns()
{
    Fixture doc(4, 3);
    doc->worksheet()->setCellValue(0, 3, 7);
    const QByteArray bytes = documentBytes(doc.window);
    Fixture w(3, 10);
    w.grid.setCurrentCell(DataTableCell(0, 2), true, false);
    QCOMPARE(readBytes(bytes, w.window, true), 0);
    QCOMPARE(w->worksheet()->columnCount(), 6);
    QCOMPARE(w->worksheet()->column(5)->value(0), 7.0);
    QCOMPARE(w->worksheet()->columnName(5), columnLetterName(3));
}

// The ten rows would themselves fit, as they end at MaxRows - 1. The value at MaxRows - 5 would be
// pushed to MaxRows + 5, past the end, so the whole merge is refused before anything changes.
void DataDocumentTest::mergePastTheRowLimitChangesNothing()
{
    Fixture doc(2, 10);
    for (int r = 0; r < 10; ++r)
        doc->worksheet()->setCellValue(r, 0, r);
    const QByteArray bytes = documentBytes(doc.window);
    Fixture w(2, Worksheet::MaxRows);
    w.unrecorded([](DataWindow *win) { win->worksheet()->setCellValue(Worksheet::MaxRows - 5, 0, 1); });
    w.grid.setCurrentCell(DataTableCell(Worksheet::MaxRows - 10, 0), true, false);
    w->setModifiedFlag(false);
    const QByteArray before = w.bytes(true);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    bool report = true;
    int version = 0;
    QCOMPARE(readDataFile(&buffer, w.window, report, version, true), 12);
    // The reader has already shown its one prompt and clears the flag, which tells the caller not
    // to report the same failure again.
    QVERIFY(!report);
    QCOMPARE(prompts()->numbers(), QVector<int>({1}));
    QCOMPARE(w.bytes(true), before);
    QCOMPARE(w->undoStack()->count(), 0);
    QVERIFY(!w->modified);
}

void DataDocumentTest::olderVersion3()
{
    Fixture w(2, 10);
    int version = 0;
    QCOMPARE(readBytes(fixtureBytes("datawindow", "data_v3.bin"), w.window, false, &version), 0);
    QCOMPARE(version, 3);
    QCOMPARE(w->worksheet()->columnName(0), QStringLiteral("Alpha"));
    QCOMPARE(w->worksheet()->columnName(1), QStringLiteral("Beta"));
    QCOMPARE(w->worksheet()->column(0)->value(1), 2.0);
    QCOMPARE(w->worksheet()->column(1)->value(0), 9.0);
    // The second column is shorter than the first, so its row 1 has to stay empty and not become a
    // zero.
    QVERIFY(!w->worksheet()->column(1)->hasValue(1));
}

void DataDocumentTest::olderVersion5Dates()
{
    Fixture w(2, 10);
    QCOMPARE(readBytes(fixtureBytes("datawindow", "data_v5_dates.bin"), w.window, false), 0);
    const AbstractDataColumn &time = *w->worksheet()->column(0);
    QCOMPARE(time.type(), int(AbstractDataColumn::TimeType));
    QCOMPARE(time.info.name, QStringLiteral("Time"));
    QCOMPARE(int(time.info.dateFormat), 1);
    QCOMPARE(int(time.info.timeFormat), 1);
    QVERIFY(time.info.usesTimeFormat());
    QVERIFY(time.info.keepsTrailingZeros());
    QCOMPARE(int(time.info.digits), 3);
    // Minutes become seconds: 90.5 min, 1 min, 61.25 min.
    QCOMPARE(time.value(0), 5430.0);
    QCOMPARE(time.value(1), 60.0);
    QCOMPARE(time.value(2), 3675.0);
    QVERIFY(time.isMasked(2));
    const AbstractDataColumn &dose = *w->worksheet()->column(1);
    QCOMPARE(dose.info.name, QStringLiteral("Dose"));
    QCOMPARE(dose.value(1), -7.0);
    QCOMPARE(int(dose.info.notation), 1);
    QCOMPARE(*w->postedNoteText(), QStringLiteral("first\nsecond"));
}

void DataDocumentTest::olderVersion6Dates()
{
    Fixture w(2, 10);
    QCOMPARE(readBytes(fixtureBytes("datawindow", "data_v6_dates.bin"), w.window, false), 0);
    QCOMPARE(w->worksheet()->columnCount(), 3);
    const AbstractDataColumn &days = *w->worksheet()->column(0);
    QCOMPARE(days.info.name, QStringLiteral("Days"));
    QCOMPARE(int(days.info.dateFormat), 2);
    QCOMPARE(int(days.info.timeFormat), 0);
    QVERIFY(!days.info.usesTimeFormat());
    // Day 1463 of the 1900 count is one day after 1904-01-01.
    QCOMPARE(days.value(0), 86400.0);
    // 216000 seconds are 2.5 days, so the half day has to survive the move from one day count to
    // the other.
    QCOMPARE(days.value(1), 216000.0);
    const AbstractDataColumn &mass = *w->worksheet()->column(1);
    QCOMPARE(mass.info.name, QStringLiteral("Mass"));
    QCOMPARE(int(mass.info.digits), 4);
    QCOMPARE(int(mass.info.flags), 1);
    QCOMPARE(mass.value(0), 3.25);
    const AbstractDataColumn &hours = *w->worksheet()->column(2);
    QCOMPARE(int(hours.info.dateFormat), 1);
    QCOMPARE(int(hours.info.timeFormat), 2);
    QVERIFY(hours.info.usesTimeFormat());
    QCOMPARE(hours.value(0), 90.0);    // 1.5 hours in minutes
    QCOMPARE(hours.value(1), 135.0);   // 2.25 hours
}

// Reads a stored version 13 file whose window block carries size, splits, scroll positions, column
// widths and fonts, and checks that each reaches the column, the grid or the view state it belongs
// to.
void DataDocumentTest::olderVersion13WindowBlock()
{
    Fixture w(2, 10);
    QCOMPARE(readBytes(fixtureBytes("datawindow", "data_v13_window.bin"), w.window, false), 0);
    const AbstractDataColumn &a = *w->worksheet()->column(0);
    QCOMPARE(a.info.name, QStringLiteral("Weight"));
    QCOMPARE(int(a.info.notation), 1);
    QCOMPARE(int(a.info.digits), 3);
    QCOMPARE(int(a.info.flags), 2);
    QCOMPARE(a.value(2), 3.5);
    // Table A cleared bits 2-7 of the cells it names.
    QCOMPARE(a.statusWord(0), quint16(0x0001));
    QCOMPARE(a.statusWord(1), quint16(0x0001));
    QCOMPARE(a.info.font.family(), QStringLiteral("Courier"));
    QCOMPARE(a.info.font.pointSize(), 14);
    QVERIFY(a.info.font.bold());
    QVERIFY(a.info.font.italic());
    QCOMPARE(int(a.info.alignment), int(ColumnInfo::AlignCentre));
    QCOMPARE(a.info.backgroundBrush.color(), QColor(255, 0, 0));
    QCOMPARE(a.info.textBrush.color(), QColor(0, 0, 255));
    const AbstractDataColumn &b = *w->worksheet()->column(1);
    QCOMPARE(b.type(), int(AbstractDataColumn::TextType));
    QCOMPARE(b.info.name, QStringLiteral("Colour"));
    QCOMPARE(b.text(1), QStringLiteral("green"));
    QCOMPARE(b.info.font.family(), MacFontTable().defaultFamily());
    QVERIFY(b.info.font.underline());
    QCOMPARE(int(b.info.alignment), int(ColumnInfo::AlignLeft));
    QCOMPARE(b.info.textBrush.color(), QColor(0, 0x80, 0));

    QCOMPARE(w->size(), QSize(600, 400));
    const DataWindowLayout &view = w->viewState();
    QVERIFY(view.horizontalSplit);
    QVERIFY(view.verticalSplit);
    QCOMPARE(view.horizontalSplitPosition, 50);
    QCOMPARE(view.verticalSplitPosition, 60);
    // Every pane has its own pair of numbers, and x differs from y in each, so swapped panes or
    // swapped coordinates would both be noticed.
    QCOMPARE(view.paneScrollPositions,
             QVector<QPoint>({QPoint(11, 10), QPoint(31, 30), QPoint(21, 20), QPoint(41, 40)}));
    QVERIFY(view.expandedHeader);
    QCOMPARE(w.grid.columnWidth(0), 120);
    QCOMPARE(w.grid.columnWidth(1), 80);
    QCOMPARE(w.grid.rowHeight(1), 30);
    QCOMPARE(w->worksheet()->currentCell(), DataTableCell(2, 1));
    QVERIFY(!w->dataToolsShown());
    QCOMPARE(*w->postedNoteText(), QStringLiteral("n1\nn2"));
}

// The version is the two-byte number at offset 0 and the column count the one at offset 2. The
// version 4 case is the version 3 file with both patched.
void DataDocumentTest::olderHeadersWithTooManyColumns_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray v3 = fixtureBytes("datawindow", "data_v3.bin");
    putInt16(v3, 2, 11);
    QTest::newRow("version 3, 11 columns") << v3;
    QByteArray v4 = fixtureBytes("datawindow", "data_v3.bin");
    putInt16(v4, 0, 4);
    putInt16(v4, 2, 21);
    QTest::newRow("version 4, 21 columns") << v4;
    QByteArray v5 = fixtureBytes("datawindow", "data_v5_dates.bin");
    putInt16(v5, 2, 1001);
    QTest::newRow("version 5, 1001 columns") << v5;
}

void DataDocumentTest::olderHeadersWithTooManyColumns()
{
    QFETCH(QByteArray, bytes);
    Fixture w(2, 10);
    const QByteArray before = w.bytes();
    QCOMPARE(readBytes(bytes, w.window, false), 12);
    QCOMPARE(w.bytes(), before);
}

void DataDocumentTest::versionOutOfRange_data()
{
    // Versions 3 and 14 are read by other tests, so 2 and 15 lie just outside the range. -1 is
    // stored as FF FF and has to come back as -1, not as 65535.
    QTest::addColumn<int>("version");
    QTest::newRow("2") << 2;
    QTest::newRow("15") << 15;
    QTest::newRow("-1") << -1;
}

void DataDocumentTest::versionOutOfRange()
{
    QFETCH(int, version);
    QByteArray bytes = fixtureBytes("datawindow", "data_v3.bin");
    putInt16(bytes, 0, qint16(version));
    Fixture w(2, 10);
    int read = 0;
    // An unknown version has its own result, 16, so a caller can tell it from damaged data, which
    // gives 12.
    QCOMPARE(readBytes(bytes, w.window, false, &read), 16);
    QCOMPARE(read, version);
}

// The rows cover both ways of reading and several layouts. The source has only 12 rows because the
// test reads the file once for each of its bytes.
void DataDocumentTest::cutAtEveryOffset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("merge");
    Fixture source(5, 12);
    fillDocument(source.window, source.grid);
    const QByteArray v14 = documentBytes(source.window);
    const QByteArray v13 = documentBytes(source.window, 13);
    QTest::newRow("version 14, open") << v14 << false;
    QTest::newRow("version 14, merge") << v14 << true;
    QTest::newRow("version 13, open") << v13 << false;
    QTest::newRow("version 13 fixture, merge") << fixtureBytes("datawindow", "data_v13_window.bin") << true;
    QTest::newRow("version 6 fixture") << fixtureBytes("datawindow", "data_v6_dates.bin") << false;
    QTest::newRow("version 5 fixture") << fixtureBytes("datawindow", "data_v5_dates.bin") << true;
    QTest::newRow("version 3 fixture") << fixtureBytes("datawindow", "data_v3.bin") << false;
}

// Every shorter piece of a file, from no bytes to all but the last, has to give 12 and leave the
// window alone. One window serves all cuts, so the first one that changes it is named by its
// offset.
void DataDocumentTest::cutAtEveryOffset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, merge);
    Fixture w(3, 20);
    w.unrecorded([](DataWindow *win) { win->worksheet()->setCellValue(2, 1, 5); });
    w.grid.setCurrentCell(DataTableCell(1, 1), true, false);
    // The window gets a note, a value and a current cell of its own, so that a partly applied read
    // has something to damage.
    setNote(w.window, QStringLiteral("kept"));
    const QByteArray before = w.bytes(true);
    const int steps = w->undoStack()->count();
    for (int size = 0; size < bytes.size(); ++size) {
        const int result = readBytes(bytes.left(size), w.window, merge);
        if (result != 12)
            QFAIL(qPrintable(QStringLiteral("cut at %1 gave %2").arg(size).arg(result)));
        if (w.bytes(true) != before)
            QFAIL(qPrintable(QStringLiteral("cut at %1 changed the window").arg(size)));
    }
    QCOMPARE(w->undoStack()->count(), steps);
    QCOMPARE(*w->postedNoteText(), QStringLiteral("kept"));
    QVERIFY(!w->worksheet()->undoRecordingOff);
    // The whole file still reads.
    QCOMPARE(readBytes(bytes, w.window, merge), 0);
}

// Each row is a valid document with one count, length, type or tag made false, so it reaches the
// check for that field. The patches rely on the exact layout for two columns; a change to the
// source window moves the offsets.
void DataDocumentTest::hostileCounts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    Fixture source(2, 5);
    QVERIFY(!source->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    for (int r = 0; r < 3; ++r) {
        source->worksheet()->setCellValue(r, 0, r);
        source->worksheet()->setCellText(r, 1, QStringLiteral("abc"));
    }
    *source->postedNoteText() = QStringLiteral("note");
    const QByteArray v14 = documentBytes(source.window);
    // Offsets in the body: n at 512, types at 516, row counts at 520.
    auto patched32 = [&](int at, qint32 v) {
        // Patches a copy, so every row starts again from the intact document.
        QByteArray b = v14;
        putInt32(b, at, v);
        return b;
    };
    auto patched16 = [&](const QByteArray &from, int at, qint16 v) {
        QByteArray b = from;
        putInt16(b, at, v);
        return b;
    };
    QTest::newRow("no columns") << patched32(512, 0);
    QTest::newRow("1001 columns") << patched32(512, 1001);
    QTest::newRow("negative columns") << patched32(512, -1);
    QTest::newRow("huge columns") << patched32(512, 0x7FFFFFFF);
    QTest::newRow("unknown type") << patched16(v14, 516, 9);
    QTest::newRow("negative type") << patched16(v14, 516, -2);
    QTest::newRow("negative rows") << patched32(520, -5);
    QTest::newRow("rows past the limit") << patched32(520, 1000001);
    // Below the count used for the limit row above, but far more than the bytes that follow can
    // supply.
    QTest::newRow("rows past the data") << patched32(520, 900000);
    // The first column has three filled rows, so a count of 2 contradicts the column's own record.
    QTest::newRow("rows not the record's") << patched32(520, 2);
    QTest::newRow("MIME length negative") << patched32(6, -1);
    QTest::newRow("MIME length huge") << patched32(6, 0x7FFFFFFF);
    QTest::newRow("magic") << patched32(2, 0x12345678);
    QByteArray tag = v14;
    // Behind the 512 bytes come 4 for the column count, 2 * 2 for the types and 2 * 4 for the row
    // counts, which puts the first record at 528.
    tag[528] = char(0x7F);   // the first column's ColumnInfo record tag
    QTest::newRow("bad record tag") << tag;
    // The note's QString length at the end of the file.
    const int noteAt = v14.size() - 4 - 8;
    QTest::newRow("note length huge") << patched32(noteAt, 0x7FFFFFF0);
    // A length of 7 bytes would fit the data, but UTF-16 text takes two bytes per unit, so it
    // cannot be odd.
    QTest::newRow("note length odd") << patched32(noteAt, 7);

    const QByteArray v13 = documentBytes(source.window, 13);
    // The version is patched down to 10 as well, and only two bytes are changed at 512. FF FD at
    // the front makes the count negative whether two or four bytes are read.
    QTest::newRow("older rows negative") << patched16(patched16(v13, 0, 10), 512, -3);
    QTest::newRow("older note length past the data") << [&] {
        QByteArray b = v13;
        putInt32(b, 12, 0x7FFFFFFF);
        return b;
    }();
    // In the older layout the row counts come before the types, so the first type lies behind two
    // counts of four bytes.
    QTest::newRow("older unknown type") << patched16(v13, 512 + 8, 7);
    QByteArray v13rows = v13;
    putInt32(v13rows, 512, 1000001);
    QTest::newRow("older rows past the limit") << v13rows;
    // Window block counts that disagree with the header.
    const QByteArray fixture = fixtureBytes("datawindow", "data_v13_window.bin");
    // Finds the window block by its first bytes: the size 400 by 600 as 01 90 and 02 58, followed
    // by the column count 2 in four bytes. The column count is therefore at block + 8 and the row
    // count at block + 12.
    const int block = fixture.indexOf(QByteArray::fromHex("000000000190025800000002"));
    // indexOf gives -1 when nothing is found, and the patches below would then hit unrelated
    // bytes.
    QVERIFY(block > 0);
    QTest::newRow("window block columns") << [&] {
        QByteArray b = fixture;
        putInt32(b, block + 8, 3);
        return b;
    }();
    QTest::newRow("window block rows") << [&] {
        QByteArray b = fixture;
        putInt32(b, block + 12, 1000000);
        return b;
    }();
    QTest::newRow("font count past the data") << [&] {
        QByteArray b = fixture;
        const int fonts = block + 8 + 8 + 1 + 8 + 96 + 4 + 4 + 6;
        putInt16(b, fonts, 32000);
        return b;
    }();
    // A table-A block length past the data.
    const int slot = fixture.indexOf(QByteArray("abc"));
    QVERIFY(slot > 0);
    QTest::newRow("slot length past the data") << [&] {
        QByteArray b = fixture;
        // The four bytes in front of the text hold its length.
        putInt32(b, slot - 4, 0x7FFFFFFF);
        return b;
    }();
}

// Every damaged document is tried both as an open and as a merge, each on a new window, so the
// first attempt cannot hide what the second one does.
void DataDocumentTest::hostileCounts()
{
    QFETCH(QByteArray, bytes);
    for (bool merge : {false, true}) {
        Fixture w(2, 10);
        w.unrecorded([](DataWindow *win) { win->worksheet()->setCellValue(0, 0, 1); });
        const QByteArray before = w.bytes(true);
        QCOMPARE(readBytes(bytes, w.window, merge), 12);
        QCOMPARE(w.bytes(true), before);
        QCOMPARE(w->undoStack()->count(), 0);
    }
}

void DataDocumentTest::saveReplacesFileOnlyWhenWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sample.yda"));
    Fixture w(5, 20);
    fillDocument(w.window, w.grid);
    // An edit that can be undone, so that the save has a modified flag and an undo step to clear.
    w->pushPgmSetDataValue(0, 0, 3.5);
    QVERIFY(w->modified);
    QVERIFY(w->undoStack()->count() > 0);

    QCOMPARE(writeDataFile(w.window, path, 14, true), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    // The file has to hold the same bytes as the document written to memory, with nothing added
    // around it.
    QCOMPARE(saved.toHex(), documentBytes(w.window).toHex());
    QVERIFY(!w->modified);
    QCOMPARE(w->undoStack()->count(), 0);

    // A write that fails on the way leaves the old file as it was.
    w->worksheet()->setCellValue(1, 0, 99);
    // A QDataStream keeps its first error until it is reset, so setting the status here makes the
    // save fail as a full disk would.
    setDataFileWriteFault([](QDataStream &out) { out.setStatus(QDataStream::WriteFailed); });
    QCOMPARE(writeDataFile(w.window, path, 14, true), 13);
    QVERIFY(w->modified);
    QCOMPARE(prompts()->numbers(), QVector<int>({19}));
    QVERIFY(prompts()->last().text.contains(QStringLiteral("sample.yda")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), saved);
    file.close();
    // Only the saved file may be in the folder: a failed save must not leave a partly written one
    // beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"sample.yda"}));
}

// Uses an ordinary file as if it were a folder, so opening the path fails whatever rights the user
// running the test has.
void DataDocumentTest::saveIntoUnwritablePath()
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    Fixture w(2, 5);
    w->setModifiedFlag(true);
    QCOMPARE(writeDataFile(w.window, plain + QStringLiteral("/inside.yda"), 14, false), 14);
    // With the last argument false the failure is given only by the result, without a prompt,
    // unlike the failed save in the test above.
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(w->modified);
}

// Saving as version 13 succeeds but does not count as saving the document: the modified flag and
// the undo steps stay, while a version 14 save clears both.
void DataDocumentTest::saveOlderVersionKeepsModified()
{
    QTemporaryDir dir;
    Fixture w(2, 5);
    w->pushPgmSetDataValue(0, 0, 1);
    w->setModifiedFlag(true);
    QCOMPARE(writeDataFile(w.window, dir.filePath(QStringLiteral("old.yda")), 13, true), 0);
    QVERIFY(w->modified);
    QVERIFY(w->undoStack()->count() > 0);
}

// The text has one line of column names and then one line per row down to the last filled one,
// here three of the ten rows. Empty cells leave nothing between their separators, and the
// separators at the end of a line are kept.
void DataDocumentTest::textExport()
{
    Fixture w(3, 10);
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    w->worksheet()->column(0)->info.setName(QStringLiteral("x"));
    w->worksheet()->column(1)->info.setName(QStringLiteral("label"));
    w->worksheet()->column(2)->info.setName(QStringLiteral("y"));
    w->worksheet()->setCellValue(0, 0, 1.5);
    w->worksheet()->setCellValue(2, 0, -2);
    w->worksheet()->setCellText(0, 1, QStringLiteral("a b"));
    w->worksheet()->setCellValue(1, 2, 1e6);
    // The masked cell is still exported with its value, as the expected text shows.
    w->worksheet()->column(2)->setMasked(1);
    QString text;
    QTextStream out(&text);
    QCOMPARE(writeDataWindowText(out, w.window, QLatin1Char('\t')), 0);
    out.flush();
    const QString e = textSyntaxChars()->lineEnd;
    const ColumnInfo &i0 = w->worksheet()->column(0)->info;
    const ColumnInfo &i2 = w->worksheet()->column(2)->info;
    const QString expected = QStringLiteral("x\tlabel\ty") + e + formatColumnValue(1.5, i0, 3) + "\ta b\t" + e
        + "\t\t" + formatColumnValue(1e6, i2, 3) + e + formatColumnValue(-2, i0, 3) + "\t\t" + e;
    QCOMPARE(text, expected);
}

// Two documents of different versions stand back to back in one stream with other data behind
// them, so each read has to stop exactly at the end of its own document.
void DataDocumentTest::embeddedDocuments()
{
    Fixture a(2, 5), b(3, 5);
    a->worksheet()->setCellValue(1, 1, 11);
    b->worksheet()->setCellValue(2, 2, 22);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_6);
        QCOMPARE(writeDataDocument(out, a.window, 14), 0);
        QCOMPARE(writeOlderDataDocument(out, b.window, 13), 0);
        // Set again after the writers, so the marker is written in the outer stream's version
        // whatever they left behind.
        out.setVersion(QDataStream::Qt_5_6);
        out << qint32(0x5A5A5A5A);
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_6);
    Fixture first(2, 5), second(2, 5);
    QVERIFY(!readEmbeddedDataWindow(in, first.window));
    QVERIFY(!readEmbeddedDataWindow(in, second.window));
    // The reader has to put back the stream version it found, or the data after an embedded
    // document would be read by other rules.
    QCOMPARE(in.version(), int(QDataStream::Qt_5_6));
    qint32 marker = 0;
    in >> marker;
    // The marker comes out right only if both reads together consumed neither too few nor too many
    // bytes.
    QCOMPARE(marker, qint32(0x5A5A5A5A));
    QCOMPARE(first->worksheet()->column(1)->value(1), 11.0);
    QCOMPARE(second->worksheet()->column(2)->value(2), 22.0);
    QVERIFY(!second->modified);
    QCOMPARE(second->undoStack()->count(), 0);

    // A stream already in error reads nothing.
    Fixture third(2, 5);
    QVERIFY(readEmbeddedDataWindow(in, third.window));
}

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
ZP_CORE_TEST_MAIN(DataDocumentTest)
#include "tst_DataDocument.moc"
