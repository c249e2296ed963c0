/*
 * Feeds cells into worksheets as a spreadsheet reader would and checks the column types, number
 * formats, names and values that result. FirstValueFlags carries the state from cell to cell: the
 * first value of a waiting column sets its type and format, and later cells have to fit in.
 * storeImportedCell() returns true on failure, so success is written QVERIFY(!...). The later
 * tests move up to ExcelImportWindow, whose window is removed unless complete() is called, and to
 * BiffSheetCells, which stores cells through it and makes it grow. Messages to the user are read
 * from the recording prompt service.
 */
#include "core/AppServices.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "exchange/BiffSheetCells.h"
#include "exchange/ExcelCellImport.h"
#include "exchange/ExcelFormatTable.h"
#include "exchange/ExcelImportWindow.h"
#include "exchange/ExcelNumberFormat.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/ImportAppShell.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QUndoStack>

namespace {

RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

ExcelFormatEntry format(const char *text)
{
    return excelFormatEntry(QString::fromLatin1(text));
}

using ImportShell = ImportAppShell;

} // namespace

// Single cells are stored into a DataWindowFixture window; the tests of ExcelImportWindow put an
// ImportShell in place first, which then outlives the import objects declared after it.
class ExcelCellImportTest : public QObject
{
    Q_OBJECT

private slots:
    void titleRowNamesColumns();
    void textColumnKeepsLaterNumbersAsText();
    void dateColumnKeepsPlainNumbers();
    void firstValueSetsNumberFormat();
    void textIntoNumberColumn();
    void cellsOutsideWindowPassedOver();
    void failedTypeChangeStopsReader();
    void clearingCells();
    void importWindowLife();
    void importWindowLimits();
    void usedRangeGrowsTheWindowOnce_data();
    void usedRangeGrowsTheWindowOnce();
};

// A number in the title row names its column by its format: two decimals.
void ExcelCellImportTest::titleRowNamesColumns()
{
    DataWindowFixture w(2, 100);
    FirstValueFlags first;
    const ExcelFormatEntry two = format("0.00");
    // Row comes before column, and a null text pointer marks a number. The 1 near the end makes
    // row 0 a title row; the other tests pass 0 there, and row 0 then holds data.
    QVERIFY(!storeImportedCell(w.window, 0, 0, 3.14159, nullptr, 1, first, &two));
    const QString name = QStringLiteral("Dose");
    QVERIFY(!storeImportedCell(w.window, 0, 1, 0, &name, 1, first, nullptr));
    const Worksheet &sheet = *w->worksheet();
    QCOMPARE(sheet.columnName(0), QStringLiteral("3.14"));
    QCOMPARE(sheet.columnName(1), QStringLiteral("Dose"));
    // Titles hold no data and leave the first value to come.
    QVERIFY(!sheet.column(0)->hasValue(0));
    QVERIFY(first.isWaiting(0));
    QVERIFY(first.isWaiting(1));
}

void ExcelCellImportTest::textColumnKeepsLaterNumbersAsText()
{
    DataWindowFixture w(2, 100);
    // Switched off as it is during an import. The check at the end relies on it: neither the type
    // change nor the values may reach the undo stack.
    w->worksheet()->undoRecordingOff = true;
    FirstValueFlags first;
    const QString label = QStringLiteral("control");
    const ExcelFormatEntry two = format("0.00");
    // The first value is a text, which turns the new window's number column into a text column.
    QVERIFY(!storeImportedCell(w.window, 0, 0, 0, &label, 0, first, nullptr));
    // The column can no longer take a number, so 2.126 goes in as the text its format gives,
    // rounded to "2.13".
    QVERIFY(!storeImportedCell(w.window, 1, 0, 2.126, nullptr, 0, first, &two));
    QVERIFY(!storeImportedCell(w.window, 2, 0, 7, nullptr, 0, first, nullptr));
    const Worksheet &sheet = *w->worksheet();
    QCOMPARE(sheet.columnType(0), int(AbstractDataColumn::TextType));
    QCOMPARE(sheet.column(0)->text(0), label);
    QCOMPARE(sheet.column(0)->text(1), QStringLiteral("2.13"));
    // Without a format a number has no text.
    QCOMPARE(sheet.column(0)->text(2), QString());
    QVERIFY(sheet.isValidValue(0, 1));
    QVERIFY(w.stack()->count() == 0);
}

// A date column stays one: a later plain number is a count of seconds.
void ExcelCellImportTest::dateColumnKeepsPlainNumbers()
{
    DataWindowFixture w(3, 100);
    w->worksheet()->undoRecordingOff = true;
    FirstValueFlags first;
    const ExcelFormatTable table = ExcelFormatTable::withBiffBuiltins();
    const ExcelFormatEntry &date = table.entry(table.lastSlotOf(14));
    const ExcelFormatEntry &general = table.entry(0);
    double serial = 36526;
    // The serial is turned into seconds in place. False picks the 1900 date system, whose count
    // runs 1462 days ahead of the origin used here: 36526 becomes 35064 days, or 3029529600
    // seconds.
    excelSerialToSeconds(serial, false);
    QVERIFY(!storeImportedCell(w.window, 0, 0, serial, nullptr, 0, first, &date));
    // The column no longer waits, so the General format changes nothing and 12345 is stored as it
    // is, without a conversion from days.
    QVERIFY(!storeImportedCell(w.window, 1, 0, 12345, nullptr, 0, first, &general));
    const Worksheet &sheet = *w->worksheet();
    QCOMPARE(sheet.columnType(0), int(AbstractDataColumn::TimeType));
    // 1 is the date code that the table holds for the built-in id 14.
    QCOMPARE(sheet.columnNumberFormat(0).dateFormat, qint16(1));
    QVERIFY(!sheet.columnNumberFormat(0).usesTimeFormat());
    QCOMPARE(sheet.column(0)->value(0), (36526.0 - 1462.0) * 86400.0);
    QCOMPARE(sheet.column(0)->value(1), 12345.0);

    // A time format sets the time code and the time flag.
    const ExcelFormatEntry time = format("h:mm:ss");
    // Waiting is kept by column: column 1 still takes its format from this cell, though column 0
    // has had its first value. 5400 seconds are an hour and a half.
    QVERIFY(!storeImportedCell(w.window, 0, 1, 5400, nullptr, 0, first, &time));
    QCOMPARE(sheet.columnType(1), int(AbstractDataColumn::TimeType));
    QCOMPARE(sheet.columnNumberFormat(1).timeFormat, qint16(1));
    QVERIFY(sheet.columnNumberFormat(1).usesTimeFormat());
}

void ExcelCellImportTest::firstValueSetsNumberFormat()
{
    DataWindowFixture w(3, 100);
    w->worksheet()->undoRecordingOff = true;
    // A reference to the live worksheet, so the checks see the changes made through w.
    const Worksheet &sheet = *w->worksheet();
    // A float column takes the double type and the fixed format; trailing
    // zeros and thousands follow the entry.
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::FloatType, false));
    // Both flags are set beforehand so that the test can see them cleared; had they been off from
    // the start, the check would pass without anything happening.
    sheet.columnInfo(0)->setFlags(NumberFormat::TrailingZeros | NumberFormat::Thousands);
    FirstValueFlags first;
    const ExcelFormatEntry three = format("0.000");
    QVERIFY(!storeImportedCell(w.window, 0, 0, 1.5, nullptr, 0, first, &three));
    QCOMPARE(sheet.columnType(0), int(AbstractDataColumn::DoubleType));
    NumberFormat f = sheet.columnNumberFormat(0);
    QCOMPARE(f.notation, qint16(NumberFormat::Fixed));
    QCOMPARE(f.digits, qint16(3));
    QCOMPARE(f.flags & (NumberFormat::TrailingZeros | NumberFormat::Thousands), 0);
    // Only the first value decides.
    const ExcelFormatEntry sci = format("0.0E+00");
    // The scientific format comes with a second value and must not replace the fixed one.
    QVERIFY(!storeImportedCell(w.window, 1, 0, 2.5, nullptr, 0, first, &sci));
    QCOMPARE(sheet.columnNumberFormat(0).notation, qint16(NumberFormat::Fixed));
    // General leaves digits not given as 7.
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::LongType, false));
    const ExcelFormatTable table = ExcelFormatTable::withBiffBuiltins();
    // The entry of id 4 has two digits and the thousands flag, so here a flag is switched on where
    // the column above lost it. A long column goes to double just as the float one did.
    QVERIFY(!storeImportedCell(w.window, 0, 1, 2, nullptr, 0, first, &table.entry(table.lastSlotOf(4))));
    f = sheet.columnNumberFormat(1);
    QCOMPARE(sheet.columnType(1), int(AbstractDataColumn::DoubleType));
    QCOMPARE(f.digits, qint16(2));
    QVERIFY(f.flags & NumberFormat::Thousands);
    // A double column, as new windows make them, keeps its type and still
    // takes the format of its first value.
    QCOMPARE(sheet.columnType(2), int(AbstractDataColumn::DoubleType));
    // The notation must not be fixed yet, or the comparison after the store would prove nothing.
    QVERIFY(sheet.columnNumberFormat(2).notation != NumberFormat::Fixed);
    QVERIFY(!storeImportedCell(w.window, 0, 2, 2, nullptr, 0, first, &three));
    QCOMPARE(sheet.columnType(2), int(AbstractDataColumn::DoubleType));
    QCOMPARE(sheet.columnNumberFormat(2).notation, qint16(NumberFormat::Fixed));
    QCOMPARE(sheet.columnNumberFormat(2).digits, qint16(3));
    QCOMPARE(sheet.column(2)->value(0), 2.0);
}

void ExcelCellImportTest::textIntoNumberColumn()
{
    DataWindowFixture w(2, 100);
    w->worksheet()->undoRecordingOff = true;
    FirstValueFlags first;
    const ExcelFormatEntry general = format("General");
    QVERIFY(!storeImportedCell(w.window, 0, 0, 1, nullptr, 0, first, &general));
    const QString text = QStringLiteral("1.5e3");
    // The text is read as a number, 1500, because the column already has its type. The 0 in the
    // number's place is not used when a text is given.
    QVERIFY(!storeImportedCell(w.window, 1, 0, 0, &text, 0, first, nullptr));
    QCOMPARE(w->worksheet()->columnType(0), int(AbstractDataColumn::DoubleType));
    QCOMPARE(w->worksheet()->column(0)->value(1), 1500.0);
}

// The 1001st column, rows past the end and a missing window are passed
// over without a word.
void ExcelCellImportTest::cellsOutsideWindowPassedOver()
{
    DataWindowFixture w(1000, 100);
    w->worksheet()->undoRecordingOff = true;
    // The prompt service is shared by the tests, so messages of earlier ones must not count.
    prompts()->clear();
    FirstValueFlags first;
    const ExcelFormatEntry general = format("General");
    // With 1000 columns the last index is 999, so 1000 is the first one outside.
    QVERIFY(!storeImportedCell(w.window, 0, 1000, 1, nullptr, 0, first, &general));
    QVERIFY(!storeImportedCell(w.window, 100, 0, 1, nullptr, 0, first, &general));
    QVERIFY(!storeImportedCell(w.window, -1, 0, 1, nullptr, 0, first, &general));
    QVERIFY(!storeImportedCell(nullptr, 0, 0, 1, nullptr, 0, first, &general));
    // The cells in rows outside the window did not use up the first value of column 0; the first
    // cell that lands there can still set its format. A column beyond the window is not reported
    // as waiting.
    QVERIFY(first.isWaiting(0));
    QVERIFY(!first.isWaiting(1000));
    // The last column still works, so the limit is not one too low.
    QVERIFY(!storeImportedCell(w.window, 0, 999, 4, nullptr, 0, first, &general));
    QCOMPARE(w->worksheet()->column(999)->value(0), 4.0);
    // A row past the end must not be moved into the last row.
    QVERIFY(!w->worksheet()->column(0)->hasValue(99));
    QCOMPARE(prompts()->count(), 0);
}

void ExcelCellImportTest::failedTypeChangeStopsReader()
{
    DataWindowFixture w(2, 100);
    w->worksheet()->undoRecordingOff = true;
    FirstValueFlags first;
    // With a factory that gives no column, the change from double to text cannot be carried out.
    Worksheet::setColumnFactory([](int, const ColumnInfo &, int) { return DataColumnPtr(); });
    const QString text = QStringLiteral("x");
    // The result is kept and checked later, because a failing QVERIFY returns at once and would
    // leave the static factory in place for the tests that follow.
    const bool failed = storeImportedCell(w.window, 0, 0, 0, &text, 0, first, nullptr);
    Worksheet::setColumnFactory({});
    QVERIFY(failed);
    // The failed change leaves the old column and its type as they were.
    QCOMPARE(w->worksheet()->columnType(0), int(AbstractDataColumn::DoubleType));
    // A missing column or window counts as a failure here, while storeImportedCell() passes over
    // such cells and returns false.
    QVERIFY(applyFirstCellFormat(w.window, 5, nullptr, true));
    QVERIFY(applyFirstCellFormat(nullptr, 0, nullptr, true));
}

void ExcelCellImportTest::clearingCells()
{
    DataWindowFixture w(2, 100);
    w->worksheet()->undoRecordingOff = true;
    w->worksheet()->setCellValue(3, 1, 9.5);
    w->worksheet()->column(1)->setMasked(3);
    // Clearing takes away the mask along with the value, and an empty cell reads as 0.
    clearImportedCell(w.window, 3, 1);
    const AbstractDataColumn &c = *w->worksheet()->column(1);
    QVERIFY(!c.hasValue(3));
    QVERIFY(!c.isMasked(3));
    QCOMPARE(c.value(3), 0.0);
    // A row, a column and a window that do not exist: the calls have to return without touching
    // anything.
    clearImportedCell(w.window, 100, 1);
    clearImportedCell(w.window, 0, 2);
    clearImportedCell(nullptr, 0, 0);
}

void ExcelCellImportTest::importWindowLife()
{
    ImportShell shell;
    // QPointer turns null when the window is destroyed, which is how the test tells a kept window
    // from a removed one after the import object is gone.
    QPointer<DataWindow> window;
    {
        ExcelImportWindow import;
        window = import.window();
        QVERIFY(window);
        QCOMPARE(window->worksheet()->columnCount(), 2);
        QCOMPARE(window->worksheet()->rowCount(), 100);
        QVERIFY(window->worksheet()->undoRecordingOff);
        QVERIFY(window->modified);
        QVERIFY(!window->isVisible());
        import.setName(QStringLiteral("Trial 3"));
        QCOMPARE(window->name, QStringLiteral("Trial 3"));
        import.growTo(250, 5);
        // Rows are rounded up to a full hundred, 250 to 300, while columns are made exactly as
        // asked.
        QCOMPARE(window->worksheet()->rowCount(), 300);
        QCOMPARE(window->worksheet()->columnCount(), 5);
        FirstValueFlags first;
        const ExcelFormatEntry general = format("General");
        const QString text = QStringLiteral("a");
        // The two cells lie in the last column and in the last row asked for, so both directions
        // of growth are used.
        QVERIFY(!storeImportedCell(window, 0, 4, 0, &text, 0, first, nullptr));
        QVERIFY(!storeImportedCell(window, 249, 0, 1.25, nullptr, 0, first, &general));

        // The spies are attached after the cells are stored, so they count just what complete()
        // sends.
        QSignalSpy headers(window->worksheet(), &Worksheet::DWinColumnHeaderModified);
        QSignalSpy data(window->worksheet(), &Worksheet::DWinDataModified);
        import.complete();
        QVERIFY(!window->worksheet()->undoRecordingOff);
        QCOMPARE(headers.count(), 1);
        QCOMPARE(headers.at(0), (QList<QVariant>{0, 4}));
        QCOMPARE(data.count(), 1);
        // One signal covers the whole sheet: first row, first column, last row and last column,
        // the rounded 300 rows included.
        QCOMPARE(data.at(0), (QList<QVariant>{0, 0, 299, 4}));
        QVERIFY(window->isVisible());
        QCOMPARE(window->undoStack()->count(), 0);
        QCOMPARE(window->worksheet()->columnType(4), int(AbstractDataColumn::TextType));
    }
    // A completed window stays.
    QVERIFY(window);
    QVERIFY(window->modified);

    // An empty name is the default name; a window left incomplete goes,
    // without a question.
    prompts()->clear();
    {
        ExcelImportWindow import;
        window = import.window();
        import.setName(QString());
        QCOMPARE(window->name, WindowBase::defaultWindowName());
    }
    // No event loop runs here, so a deletion asked for with deleteLater() would stay pending; the
    // posted events are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QCOMPARE(prompts()->count(), 0);
}

void ExcelCellImportTest::importWindowLimits()
{
    ImportShell shell;
    prompts()->clear();
    {
        ExcelImportWindow import;
        import.growTo(100, 1200);
        // The 1200 columns asked for are cut to 1000, and one message tells of it.
        QCOMPARE(import.window()->worksheet()->columnCount(), 1000);
        QCOMPARE(prompts()->numbers(), QVector<int>{0});
        import.complete();
    }
    // At the limit the shell gives no window. The import object still exists, and the calls
    // further down must do nothing instead of using a null window.
    shell.atLimit = true;
    prompts()->clear();
    ExcelImportWindow none;
    QVERIFY(!none.window());
    QCOMPARE(prompts()->numbers(), QVector<int>{2});
    none.setName(QStringLiteral("x"));
    none.growTo(10, 10);
    none.complete();
}

// A sheet whose range the rest of the stream could fill is made in one step;
// a range the stream could not fill (or a stream of unknown length) grows
// as the cells come. Either way the window ends the size its cells give.
void ExcelCellImportTest::usedRangeGrowsTheWindowOnce_data()
{
    QTest::addColumn<int>("claimedRows");
    QTest::addColumn<int>("cellRows");
    QTest::addColumn<qint64>("bytesLeft");
    QTest::addColumn<bool>("once");

    // Four columns of RK records, 14 bytes a cell.
    QTest::newRow("honest range") << 6000 << 6000 << qint64(6000) * 4 * 14 << true;
    // 60000 rows of four columns are 240000 cells, but 24000 bytes are left, a tenth of a byte for
    // each.
    QTest::newRow("range past what the stream could hold") << 60000 << 6000 << qint64(1000) * 4 * 6 << false;
    QTest::newRow("stream length not known") << 6000 << 6000 << qint64(-1) << false;
    // The stream could fill 6000 rows, so they are made at once, but 450 arrive and the window has
    // to end at 500.
    QTest::newRow("range claims more rows than given") << 6000 << 450 << qint64(6000) * 4 * 14 << true;
}

void ExcelCellImportTest::usedRangeGrowsTheWindowOnce()
{
    QFETCH(int, claimedRows);
    QFETCH(int, cellRows);
    QFETCH(qint64, bytesLeft);
    QFETCH(bool, once);
    ImportShell shell;
    ExcelImportWindow import;
    QPointer<DataWindow> window = import.window();
    QVERIFY(window);
    // Attached after the window exists, so its first 100 rows are not counted as an insertion.
    QSignalSpy inserts(window->worksheet(), &Worksheet::DWinBeginInsertRows);
    const ExcelFormatEntry general = format("General");
    {
        BiffSheetCells cells(import, 0, 0);
        // The upper limits are exclusive: the 4 stands for columns 0 to 3. The range is set before
        // the first cell, since the window can be made in one step only while it is still small.
        cells.setUsedRange(0, claimedRows, 0, 4, false, bytesLeft);
        for (int row = 0; row < cellRows; ++row) {
            for (int column = 0; column < 4; ++column)
                QVERIFY(!cells.storeNumber(row, column, row + column * 0.5, &general));
        }
    }
    if (once)
        QCOMPARE(inserts.count(), 1);
    else
        QVERIFY(inserts.count() > 1);
    import.complete();
    // Integer division rounds up to the next hundred: 450 gives 549 / 100 * 100 = 500, and 6000
    // stays 6000.
    QCOMPARE(window->worksheet()->rowCount(), (cellRows + 99) / 100 * 100);
    QCOMPARE(window->worksheet()->columnCount(), 4);
    // Column 3 adds 3 * 0.5 to the row number, which is the 1.5.
    QCOMPARE(window->worksheet()->column(3)->value(cellRows - 1), cellRows - 1 + 1.5);
}

ZP_CORE_TEST_MAIN(ExcelCellImportTest)
#include "tst_ExcelCellImport.moc"
