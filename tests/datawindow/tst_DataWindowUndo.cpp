/*
 * Drives the undo commands of a data window and checks what they leave behind: cell values, status
 * words, column attributes, sizes, selection, signals and the modified flag. Most tests prepare a
 * fixture window without recording, take a byte snapshot, call push methods, then step the undo
 * stack back and forth and compare against the snapshot. A fake grid logs the calls it receives,
 * so the order of selection changes can be compared as text. The recording-off group makes the
 * same push calls with recording switched off and expects an empty stack; the final test clears
 * fit results of a window that a plot draws from.
 */
#include "core/AppServices.h"
#include "app/ZPApplication.h"
#include "data/NumberFormatting.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowCommands.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"
#include "support/DataWindowFixture.h"
#include "support/DataWindowUndoDriver.h"
#include "support/FakeDataGrid.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QSignalSpy>
#include <QUndoGroup>
#include <QUndoStack>

#include <cmath>
#include <limits>

namespace {

using Fixture = DataWindowFixture;

// Writes a column's type and attributes as "key=value" fields parted by single spaces.
// changeMask() edits this text by searching for a space plus the key, so type has to stay the
// first field, and a value containing a space, such as a two-word font family, would break the
// replacement there.
QString describeColumn(const DataWindow &w, int c)
{
    // The shared pointer is held for the whole function so that the reference to its info below
    // stays valid.
    const DataColumnPtr col = w.worksheet()->column(c);
    const ColumnInfo &i = col->info;
    return QStringLiteral("type=%1 notation=%2 date=%3 time=%4 digits=%5 flags=%6 family=%7 size=%8 weight=%9 "
                          "underline=%10 italic=%11 align=%12 text=%13 background=%14")
        .arg(col->type())
        .arg(i.notation)
        .arg(i.dateFormat)
        .arg(i.timeFormat)
        .arg(i.digits)
        .arg(i.flags)
        .arg(i.font.family())
        .arg(i.font.pointSize())
        .arg(i.font.weight())
        .arg(i.font.underline())
        .arg(i.font.italic())
        .arg(i.alignment)
        .arg(i.textBrush.color().name(), i.backgroundBrush.color().name());
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once for each row; init() runs before every
// one of those runs.
class DataWindowUndoTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void randomEditsUndoAndRedo_data();
    void randomEditsUndoAndRedo();

    void cellEdits_data();
    void cellEdits();
    void cellEditUndoRestoresSelectionAndCurrentCell();
    void programWritesToOneCellUndoToTheOriginal();
    void programWritesMergeIntoOneFormulaStep();
    void valueWritesJoinOnlyTheCommandAPushWouldMergeInto();
    void maskWritesJoinOnlyTheCommandAPushWouldMergeInto();
    void bracketsAnnounceAfterTheChanges();
    void selectionCommands();

    void changeMask_data();
    void changeMask();
    void typeTimeThenDate();
    void selectionDisplayFormat_data();
    void selectionDisplayFormat();
    void contentWidthAndDefaultSizes();

    void formatChangeMerges_data();
    void formatChangeMerges();
    void typeChangeUndoesToIdenticalBytes_data();
    void typeChangeUndoesToIdenticalBytes();
    void attributeCommands();

    void widthChangesMerge();
    void sizeCommandsSkipMismatchedLists();

    void recordingOffBrackets();
    void recordingOffCellsAndAttributes();
    void recordingOffSizes();

    void clearColumnFitsEmptiesDataWindows();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
};

// Empties the recording prompt service before each test function and data row, so that nothing
// recorded during one run is seen by the next.
void DataWindowUndoTest::init()
{
    RecordingPromptService::installed()->clear();
}

// Random edits --------------------------------------------------------------------

void DataWindowUndoTest::randomEditsUndoAndRedo_data()
{
    // A fixed seed makes a failing sequence of edits repeatable, and the row name shows which seed
    // to run again.
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 7u, 42u, 2024u, 31337u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void DataWindowUndoTest::randomEditsUndoAndRedo()
{
    QFETCH(quint32, seed);
    // The fixture takes the number of columns first and then the number of rows, while cells are
    // addressed by row first and then column.
    Fixture f(6, 24);
    f.unrecorded(fillMixed);
    DataWindowUndoDriver driver(f.window, &f.grid, seed);
    driver.addStandardEdits();
    // The driver reports through its return value: an empty string means all 250 rounds passed,
    // other text describes the failure and becomes the test's message.
    const QString failure = driver.run(250);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Merges happened and most edits made a step of their own.
    QVERIFY(driver.stepCount > 100);
}

// Cell edits ----------------------------------------------------------------------

void DataWindowUndoTest::cellEdits_data()
{
    QTest::addColumn<int>("type");
    // startFilled gives the cell an old value and also masks it; hasValue is the has-value bit the
    // edit passes along with its new content.
    QTest::addColumn<bool>("startFilled");
    QTest::addColumn<bool>("hasValue");
    QTest::newRow("double into empty") << int(AbstractDataColumn::DoubleType) << false << true;
    QTest::newRow("double emptied") << int(AbstractDataColumn::DoubleType) << true << false;
    QTest::newRow("float over value") << int(AbstractDataColumn::FloatType) << true << true;
    QTest::newRow("integer into empty") << int(AbstractDataColumn::LongType) << false << true;
    QTest::newRow("text over text") << int(AbstractDataColumn::TextType) << true << true;
    QTest::newRow("text emptied") << int(AbstractDataColumn::TextType) << true << false;
}

void DataWindowUndoTest::cellEdits()
{
    QFETCH(int, type);
    QFETCH(bool, startFilled);
    QFETCH(bool, hasValue);
    Fixture f(3, 10);
    f.unrecorded([&](DataWindow *w) {
        // A false result is required here, so the type change reports trouble by returning true.
        // The same holds for the other calls of this method.
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, type, false));
        if (startFilled) {
            if (type == AbstractDataColumn::TextType)
                w->worksheet()->setCellText(4, 1, QStringLiteral("old"));
            else
                w->worksheet()->setCellValue(4, 1, 2.5);
            // Masks the filled cell so that the later isMasked check can tell an edit that keeps
            // the masked bit from one that resets the whole status word.
            w->worksheet()->column(1)->setMasked(4);
        }
    });
    // Filling the window may have marked it, so the flag is cleared to let the check after the
    // push show that the edit itself sets it.
    f->setModifiedFlag(false);
    // Typing goes into the current cell.
    f.grid.setCurrentCell(DataTableCell(4, 1), true, false);
    const QByteArray before = f.allBytes();
    QSignalSpy data(f.window->worksheet(), &Worksheet::DWinDataModified);
    QSignalSpy refresh(app(), &ZPApplication::sendAutoRefresh);
    if (type == AbstractDataColumn::TextType)
        f->pushCellStringChange(4, 1, QStringLiteral("new"), hasValue);
    else
        f->pushCellDataChange(4, 1, 8.0, hasValue);
    // Holds a plain reference into the worksheet, which is good only while the column object stays
    // in place; a cell edit changes the contents and not the column.
    const AbstractDataColumn &col = *f->worksheet()->column(1);
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->text(0), QStringLiteral("Cell Edit"));
    QCOMPARE(col.hasValue(4), hasValue);
    QCOMPARE(col.isMasked(4), startFilled);   // the masked bit is left alone
    // The new value is stored even without the has-value bit.
    if (type == AbstractDataColumn::TextType)
        QCOMPARE(col.text(4), QStringLiteral("new"));
    else
        QCOMPARE(col.value(4), 8.0);
    QVERIFY(f->modified);
    QCOMPARE(data.count(), 1);
    // The signal carries first row, first column, last row and last column, so an edit of one cell
    // at row 4, column 1 gives 4, 1, 4, 1.
    QCOMPARE(data.first(), (QList<QVariant>{4, 1, 4, 1}));
    QCOMPARE(refresh.count(), 1);

    // Cleared once more because the push set it; otherwise the check after the undo could not tell
    // whether the undo marks the window.
    f->setModifiedFlag(false);
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
    QVERIFY(!f->modified);   // undo does not mark
    QCOMPARE(data.count(), 2);
    // The lambda redoes the step and returns the resulting bytes. Another undo and redo must
    // reproduce them, which shows that undoing does not use up what the command needs for the next
    // redo.
    const QByteArray after = [&] {
        f.stack()->redo();
        return f.bytes();
    }();
    f.stack()->undo();
    f.stack()->redo();
    QCOMPARE(f.bytes(), after);
}

void DataWindowUndoTest::cellEditUndoRestoresSelectionAndCurrentCell()
{
    Fixture f(4, 10);
    // The selection covers rows 2 to 5 and columns 1 to 3, with the current cell at row 3, column
    // 2, away from the corner, so that range and current cell have to be restored separately.
    f.grid.setSelectionRange(DataTableCellRange(2, 1, 5, 3), DataTableCell(3, 2), false);
    f->pushCellDataChange(3, 2, 1.0, true);
    // Elsewhere meanwhile.
    f.grid.setCurrentCell(DataTableCell(9, 0), true, false);
    // Drops the calls logged by the set-up and the edit, leaving just those made by the undo for
    // the comparison.
    f.grid.calls.clear();
    QSignalSpy data(f.window->worksheet(), &Worksheet::DWinDataModified);
    f.stack()->undo();
    QCOMPARE(f.grid.selectionRange(), DataTableCellRange(2, 1, 5, 3));
    QCOMPARE(f.grid.currentCell(), DataTableCell(3, 2));
    // The order matters: setting the range makes its start cell 2, 1 current, so the true current
    // cell 3, 2 has to be set afterwards. In the other order the cursor would end up in the corner
    // of the selection.
    QCOMPARE(f.grid.calls,
             (QStringList{QStringLiteral("setSelectionRange 2 1 5 3 2 1 1"),
                          QStringLiteral("setCurrentCell 3 2 0 1")}));
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.first(), (QList<QVariant>{3, 2, 3, 2}));
    QVERIFY(f->modified);   // the window stays marked after the undo

    // A cell outside the table is clamped into it.
    f->pushCellDataChange(50, 9, 4.0, true);
    // In a table of 10 rows and 4 columns, row 50 becomes row 9 and column 9 becomes column 3.
    // With recording off the same kind of edit is dropped instead, as
    // recordingOffCellsAndAttributes() checks.
    QCOMPARE(f->worksheet()->column(3)->value(9), 4.0);
}

void DataWindowUndoTest::programWritesToOneCellUndoToTheOriginal()
{
    Fixture f(2, 5);
    // An empty cell whose masked bit and a stray high bit are set.
    f.unrecorded([](DataWindow *w) { w->worksheet()->column(0)->setStatusWord(2, 0x12); });
    const QByteArray before = f.bytes();
    // The number picks the text of the macro's step; for 146 it is "Formula", as
    // programWritesMergeIntoOneFormulaStep() checks.
    f->worksheet()->beginUndoMacro(146);
    f->pushPgmSetDataValue(2, 0, 5.0);
    f->pushPgmSetDataValue(2, 0, 7.0);
    f->worksheet()->endUndoMacro();
    QCOMPARE(f->worksheet()->column(0)->value(2), 7.0);
    // A program write sets the has-value bit and clears the masked bit but leaves other bits
    // alone: 0x12 loses 0x02, gains 0x01 and keeps 0x10, which gives 0x11.
    QCOMPARE(f->worksheet()->column(0)->statusWord(2), quint16(0x11));
    // Both writes hit the same cell, so undo has to end with the state from before the first one.
    // Stopping at the state the second write found would leave 5.0 in the cell.
    f.stack()->undo();
    QCOMPARE(f.bytes(), before);
    QCOMPARE(f->worksheet()->column(0)->statusWord(2), quint16(0x12));
    f.stack()->redo();
    QCOMPARE(f->worksheet()->column(0)->value(2), 7.0);
    QVERIFY(f->worksheet()->column(0)->isValidValue(2));

    // The same for the other kinds of write.
    QVERIFY(!f->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    f.unrecorded([](DataWindow *w) {
        w->worksheet()->setCellText(3, 1, QStringLiteral("keep"));
        w->worksheet()->column(1)->setMasked(3);
    });
    const QByteArray beforeText = f.bytes();
    // Six writes of three kinds go to one cell. The text writes, the clears and the mask writes
    // each save a state left by the writes before them, so the undo has to unwind them in reverse
    // to get back to the masked "keep".
    f->worksheet()->beginUndoMacro(146);
    f->pushPgmSetStringValue(3, 1, QStringLiteral("one"));
    f->pushPgmSetStringValue(3, 1, QStringLiteral("two"));
    f->pushPgmClearCell(3, 1);
    // Clears a cell that is already empty; the undo must still return to the text and not to the
    // empty state this second clear found.
    f->pushPgmClearCell(3, 1);
    f->pushPgmSetMaskBit(3, 1, true);
    f->pushPgmSetMaskBit(3, 1, false);
    f->worksheet()->endUndoMacro();
    QCOMPARE(f->worksheet()->column(1)->text(3), QString());
    // The clear dropped the masked bit along with the has-value bit, and the last mask write took
    // away the one set just before it, so no bit is left.
    QCOMPARE(f->worksheet()->column(1)->statusWord(3), quint16(0));
    f.stack()->undo();
    QCOMPARE(f.bytes(), beforeText);
}

void DataWindowUndoTest::programWritesMergeIntoOneFormulaStep()
{
    Fixture f(3, 10000);
    const QByteArray before = f.bytes();
    f->worksheet()->beginUndoMacro(146);
    // Writes as many values as the column has rows. They have to end up in one command, since a
    // command for each cell would put 10000 children into the macro.
    for (int r = 0; r < 10000; ++r)
        f->pushPgmSetDataValue(r, 0, r);
    f->pushPgmSetMaskBit(1, 0, true);
    f->pushPgmSetMaskBit(2, 0, true);
    f->pushPgmSetDataValue(0, 1, 3);
    // Out of the window: neither written nor recorded.
    f->pushPgmSetDataValue(10000, 1, 3);
    f->pushPgmSetDataValue(0, 3, 3);
    f->worksheet()->endUndoMacro();
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->text(0), QStringLiteral("Formula"));
    const QUndoCommand *macro = f.stack()->command(0);
    // The children are the values of column 0, the two masks, and the value of column 1. The mask
    // command in between keeps the last value from joining the first command.
    QCOMPARE(macro->childCount(), 3);
    const auto *values = dynamic_cast<const DWin_PgmSetDataValue *>(macro->child(0));
    // dynamic_cast yields null for another command class, so this stops the test before the
    // records are read through the pointer.
    QVERIFY(values);
    QCOMPARE(values->records().size(), 10000);
    // One record, for row 0 of column 1. The rows run from 0 to 9999 and the columns from 0 to 2,
    // so the writes to row 10000 and to column 3 added nothing.
    QCOMPARE(static_cast<const DWin_PgmSetDataValue *>(macro->child(2))->records().size(), 1);
    QVERIFY(f->worksheet()->column(0)->isMasked(2));
    f.stack()->undo();
    QCOMPARE(f.bytes(), before);
    f.stack()->redo();
    QCOMPARE(f->worksheet()->column(0)->value(9999), 9999.0);
}

// Value writes grow the last command of the open macro in place; they must
// not do so where a push would not merge: outside a macro, into an outer
// macro while an inner one is open, or past a finished inner macro.
void DataWindowUndoTest::valueWritesJoinOnlyTheCommandAPushWouldMergeInto()
{
    Fixture f(2, 6);
    const QByteArray start = f.bytes();
    // With no macro open these writes have no parent command to grow. The loop below undoes until
    // nothing is left, so it holds however many steps the stack made of them.
    f->pushPgmSetDataValue(0, 0, 1);
    f->pushPgmSetDataValue(1, 0, 2);
    while (f.stack()->canUndo())
        f.stack()->undo();
    QCOMPARE(f.bytes(), start);

    // A macro begun with an undone step on the stack.
    f.stack()->redo();
    // Leaves an undone command on the stack. Beginning a macro discards undone commands, so a
    // write that still tried to grow the old one would reach a deleted object; the count of 1
    // further down shows that it is gone.
    f.stack()->undo();
    f->worksheet()->beginUndoMacro(146);
    f->pushPgmSetDataValue(0, 0, 10);
    f->pushPgmSetDataValue(1, 0, 11);
    f->worksheet()->beginUndoMacro(146);
    // The inner macro is now the open one, so rows 2 and 3 must form a command of their own inside
    // it and not extend the outer command that holds rows 0 and 1.
    f->pushPgmSetDataValue(2, 0, 12);
    f->pushPgmSetDataValue(3, 0, 13);
    f->worksheet()->endUndoMacro();
    // The last child of the outer macro is now the finished inner macro and not a value command,
    // so rows 4 and 5 start a new command.
    f->pushPgmSetDataValue(4, 1, 14);
    f->pushPgmSetDataValue(5, 1, 15);
    f->worksheet()->endUndoMacro();
    QCOMPARE(f.stack()->count(), 1);
    const QUndoCommand *macro = f.stack()->command(0);
    // In order: the command for rows 0 and 1, the inner macro, and the command for rows 4 and 5.
    QCOMPARE(macro->childCount(), 3);
    const QUndoCommand *inner = macro->child(1);
    QCOMPARE(inner->childCount(), 1);
    // The inner macro is itself a plain command with children, so its write is reached through
    // child(0).
    const QVector<const QUndoCommand *> writes{macro->child(0), inner->child(0), macro->child(2)};
    for (const QUndoCommand *c : writes) {
        const auto *w = dynamic_cast<const DWin_PgmSetDataValue *>(c);
        QVERIFY(w);
        QCOMPARE(w->records().size(), 2);
    }
    // Row r was given 10 + r, with rows 0 to 3 in column 0 and rows 4 and 5 in column 1; row 4,
    // for example, holds 14 in column 1.
    for (int r = 0; r < 6; ++r)
        QCOMPARE(f->worksheet()->column(r < 4 ? 0 : 1)->value(r), 10.0 + r);
    f.stack()->undo();
    QCOMPARE(f.bytes(), start);
    f.stack()->redo();
    QCOMPARE(f->worksheet()->column(1)->value(5), 15.0);
    QCOMPARE(f->worksheet()->column(0)->value(3), 13.0);
}

// Mask writes grow the open macro's last mask command the same way, and
// their undo gives each cell back the mask it had before the first write.
void DataWindowUndoTest::maskWritesJoinOnlyTheCommandAPushWouldMergeInto()
{
    Fixture f(2, 6);
    f.unrecorded([](DataWindow *w) {
        for (int r = 0; r < 6; ++r)
            w->worksheet()->setCellValue(r, 0, r);
        // Row 1 starts out masked, so an undo that simply removed masks would fail the byte
        // comparison.
        w->worksheet()->column(0)->setMasked(1);
    });
    const QByteArray start = f.bytes();
    // Outside a macro the stack itself merges them.
    f->pushPgmSetMaskBit(0, 0, true);
    f->pushPgmSetMaskBit(2, 0, true);
    while (f.stack()->canUndo())
        f.stack()->undo();
    QCOMPARE(f.bytes(), start);

    f->worksheet()->beginUndoMacro(148);
    // Four writes, three of them to row 1, go into one command. Repeated writes to a cell are
    // recorded one by one, which is why four records are expected below and not two.
    f->pushPgmSetMaskBit(0, 0, true);
    f->pushPgmSetMaskBit(1, 0, false);
    f->pushPgmSetMaskBit(1, 0, true);
    f->pushPgmSetMaskBit(1, 0, false);
    f->worksheet()->beginUndoMacro(148);
    f->pushPgmSetMaskBit(2, 0, true);
    f->worksheet()->endUndoMacro();
    f->pushPgmSetMaskBit(3, 0, true);
    // A value write between two mask writes parts them.
    f->pushPgmSetDataValue(4, 1, 1);
    f->pushPgmSetMaskBit(4, 1, true);
    // Out of the window: neither written nor recorded.
    f->pushPgmSetMaskBit(6, 0, true);
    f->worksheet()->endUndoMacro();
    QCOMPARE(f.stack()->count(), 1);
    const QUndoCommand *macro = f.stack()->command(0);
    // The children are the first mask command, the inner macro, the mask for row 3, the value
    // write, and the mask for row 4 of column 1.
    QCOMPARE(macro->childCount(), 5);
    // Pairs each mask command with its expected number of records. Child 3 is left out because it
    // is the value write. The last count stays at 1 because row 6 lies past the final row 5.
    const QVector<QPair<const QUndoCommand *, int>> masks{
        {macro->child(0), 4}, {macro->child(1)->child(0), 1}, {macro->child(2), 1}, {macro->child(4), 1}};
    for (const auto &m : masks) {
        const auto *w = dynamic_cast<const DWin_PgmSetMaskBit *>(m.first);
        QVERIFY(w);
        QCOMPARE(w->records().size(), m.second);
    }
    const AbstractDataColumn &c = *f->worksheet()->column(0);
    // Row 1 ends unmasked, as its last write asked, although it started masked; rows 0, 2 and 3
    // take the masks written to them.
    QVERIFY(c.isMasked(0) && !c.isMasked(1) && c.isMasked(2) && c.isMasked(3));
    const QByteArray after = f.bytes();
    f.stack()->undo();
    QCOMPARE(f.bytes(), start);
    f.stack()->redo();
    QCOMPARE(f.bytes(), after);
}

void DataWindowUndoTest::bracketsAnnounceAfterTheChanges()
{
    Fixture f(3, 10);
    QSignalSpy data(f.window->worksheet(), &Worksheet::DWinDataModified);
    QSignalSpy header(f.window->worksheet(), &Worksheet::DWinColumnHeaderModified);
    QSignalSpy refresh(app(), &ZPApplication::sendAutoRefresh);
    QVector<double> seen;
    // Reads the cell at the moment the signal arrives, which shows whether listeners are told
    // before or after the data has changed.
    connect(f.window->worksheet(), &Worksheet::DWinDataModified, this,
            [&] { seen.append(f->worksheet()->column(0)->value(0)); });
    f->worksheet()->beginUndoMacro(129);
    // The commands for undo open the macro and those for redo close it. A macro undoes its
    // children in reverse, so the ones pushed first run last and announce once the data is back.
    f->pushAutoRefreshUndo();
    f->pushDataRestored(0, 0, 9, 2);
    f->pushHeaderRestored(0, 2);
    f->pushPgmSetDataValue(0, 0, 4);
    f->pushHeaderModified(0, 2);
    f->pushDataModified(0, 0, 9, 2);
    f->pushAutoRefresh();
    f->worksheet()->endUndoMacro();
    // Pushing runs each command once. The restored command stays quiet then and the modified
    // command announces, so each signal arrives one time and not twice.
    QCOMPARE(data.count(), 1);
    QCOMPARE(header.count(), 1);
    QCOMPARE(data.first(), (QList<QVariant>{0, 0, 9, 2}));
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(refresh.first(), (QList<QVariant>{f->windowId()}));
    // Now the roles swap: the restored commands and the undo refresh announce and their
    // counterparts stay quiet, which adds one to each count.
    f.stack()->undo();
    QCOMPARE(refresh.count(), 2);
    QCOMPARE(data.count(), 2);
    QCOMPARE(header.count(), 2);
    QCOMPARE(data.last(), (QList<QVariant>{0, 0, 9, 2}));
    // Each announcement saw the data it covers already changed.
    QCOMPARE(seen, (QVector<double>{4, 0}));
    f.stack()->redo();
    // The redo announces once more, through the modified command at the end of the macro.
    QCOMPARE(data.count(), 3);
}

void DataWindowUndoTest::selectionCommands()
{
    // Builds a table of 5 columns and 10 rows, large enough for all the ranges used below.
    Fixture f(5, 10);
    // Only a range: its start cell becomes current.
    f->pushSetSelectionRange(DataTableCellRange(2, 1, 4, 3));
    QCOMPARE(f.grid.currentCell(), DataTableCell(2, 1));
    QCOMPARE(f.grid.notifications, 1);

    // Built with notify false: the first redo is quiet, later ones announce.
    f->pushSetSelectionRange(DataTableCellRange(0, 0, 1, 1), DataTableCell(1, 1), false);
    QCOMPARE(f.grid.notifications, 1);
    QCOMPARE(f.grid.currentCell(), DataTableCell(1, 1));
    f.stack()->undo();
    // Undoing a set selection clears the selection; it does not bring back the range that was
    // selected before it.
    QCOMPARE(f.grid.calls.last(), QStringLiteral("clearSelection"));
    f.stack()->redo();
    QCOMPARE(f.grid.notifications, 2);

    // From here the log holds just the calls of the four pushes and, after the next clear, those
    // of the four undos.
    f.grid.calls.clear();
    f->pushClearCurrentCell(DataTableCell(1, 1), false, true);
    f->pushSetCurrentCell(DataTableCell(3, 3), true, false);
    f->pushClearSelection(DataTableCellRange(3, 3, 3, 3));
    f->pushSaveSelectionRange(DataTableCellRange(0, 2, 5, 4), DataTableCell(1, 2));
    // Four pushes give three calls: saving a selection does nothing when pushed and takes effect
    // when it is undone.
    QCOMPARE(f.grid.calls, (QStringList{QStringLiteral("clearCurrentIndex"),
                                        QStringLiteral("setCurrentCell 3 3 1 0"),
                                        QStringLiteral("clearSelection")}));
    f.grid.calls.clear();
    for (int i = 0; i < 4; ++i)
        f.stack()->undo();
    // The undos run from the last push to the first. The saved range is selected again, the
    // cleared selection comes back, the set cell is cleared, and the cleared cell becomes current
    // again with the two flags given to its command.
    QCOMPARE(f.grid.calls, (QStringList{QStringLiteral("setSelectionRange 0 2 5 4 1 2 1"),
                                        QStringLiteral("setSelectionRange 3 3 3 3 3 3 1"),
                                        QStringLiteral("clearCurrentIndex"),
                                        QStringLiteral("setCurrentCell 1 1 0 1")}));
    // Undone commands stay on the stack until the next push, so the last index still finds the
    // save command.
    QCOMPARE(f.stack()->text(f.stack()->count() - 1), QStringLiteral("Save Selection"));
}

// Display formats -------------------------------------------------------------------

void DataWindowUndoTest::changeMask_data()
{
    // The column starts as a double column of the defaults; the record
    // carries values different from every one of its attributes.
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<int>("formatIndex");
    // The "field=value" pairs that differ from the start (flags start at 4,
    // shown as time, so that clearing it shows).
    QTest::addColumn<QString>("changed");

    QTest::newRow("nothing") << 0 << 1 << 0 << QString();
    QTest::newRow("type without the number section") << 0x200 << 5 << 0 << QString();
    QTest::newRow("notation without the number section") << 0x400 << 1 << 1 << QString();
    QTest::newRow("family") << 0x1 << 1 << 0 << "family=Serif";
    QTest::newRow("point size") << 0x2 << 1 << 0 << "size=17";
    QTest::newRow("bold") << 0x4 << 1 << 0 << "weight=75";
    QTest::newRow("underline") << 0x8 << 1 << 0 << "underline=1";
    QTest::newRow("italic") << 0x10 << 1 << 0 << "italic=1";
    QTest::newRow("alignment") << 0x20 << 1 << 0 << "align=2";
    QTest::newRow("width is not per column") << 0x40 << 1 << 0 << QString();
    QTest::newRow("text colour") << 0x80 << 1 << 0 << "text=#123456";
    QTest::newRow("background") << 0x100 << 1 << 0 << "background=#abcdef";
    QTest::newRow("type text") << 0x10200 << 5 << 0 << "type=1 flags=0";
    QTest::newRow("type float") << 0x10200 << 0 << 0 << "type=0 flags=0";
    QTest::newRow("type integer") << 0x10200 << 2 << 0 << "type=4 flags=0";
    QTest::newRow("type date") << 0x10200 << 3 << 0 << "type=2 flags=0";
    // Time and date share column type 2 and differ in the flag worth 4. Choosing time keeps that
    // flag, so only the type changes, while the other type choices clear it.
    QTest::newRow("type time keeps shown as time") << 0x10200 << 4 << 0 << "type=2";
    // An index past the end of the list falls back to type 0, the same result as index 0.
    QTest::newRow("type outside the list") << 0x10200 << 9 << 0 << "type=0 flags=0";
    // The type stays the same, yet choosing it still clears the shown-as-time flag.
    QTest::newRow("type double unchanged") << 0x10200 << 1 << 0 << "flags=0";
    QTest::newRow("general") << 0x10400 << 1 << 0 << "notation=2";
    QTest::newRow("fixed") << 0x10400 << 1 << 1 << "notation=1";
    QTest::newRow("scientific") << 0x10400 << 1 << 2 << "notation=0";
    QTest::newRow("engineering") << 0x10400 << 1 << 3 << "notation=3";
    // An unknown index gives notation 0, which is what index 2 gives, so reading the format back
    // returns 2 and not 7.
    QTest::newRow("notation outside the list") << 0x10400 << 1 << 7 << "notation=0";
    QTest::newRow("date") << 0x10800 << 1 << 0 << "date=8";
    QTest::newRow("time") << 0x11000 << 1 << 0 << "time=3";
    QTest::newRow("digits") << 0x12000 << 1 << 0 << "digits=9";
    // The flags are added to the starting 4: thousands add 2 and give 6, trailing zeros add 1 and
    // give 5.
    QTest::newRow("thousands") << 0x14000 << 1 << 0 << "flags=6";
    QTest::newRow("trailing zeros") << 0x18000 << 1 << 0 << "flags=5";
    // 0x1BF joins the bits 0x1 to 0x20 with 0x80 and 0x100. It leaves out 0x40, the width, which
    // does not belong to a single column.
    QTest::newRow("all font bits") << 0x1BF << 1 << 0
                                   << "family=Serif size=17 weight=75 underline=1 italic=1 align=2 "
                                      "text=#123456 background=#abcdef";
}

// Applies one record to a column and compares all its attributes as text. The expected text starts
// as the column's own description, with the row's pairs replaced in it, so an attribute that
// changes without its bit in the mask fails as well.
void DataWindowUndoTest::changeMask()
{
    QFETCH(int, mask);
    QFETCH(int, typeIndex);
    QFETCH(int, formatIndex);
    QFETCH(QString, changed);
    Fixture f(2, 4);
    f.unrecorded([](DataWindow *w) {
        ColumnInfo &info = *w->worksheet()->columnInfo(0);
        info.font = QFont(QStringLiteral("Sans"), 10);
        // The arguments are notation, date format, time format, digits and flags. Date 5, time 0
        // and digits 4 differ from the 8, 3 and 9 in the record, so every field that gets applied
        // shows up.
        info.setFormat(NumberFormat(NumberFormat::General, 5, 0, 4, NumberFormat::UseTimeFormat));
        info.alignment = ColumnInfo::AlignRight;
        info.textBrush = QBrush(Qt::black);
        info.backgroundBrush = QBrush(Qt::white);
    });
    QString expected = describeColumn(*f.window, 0);
    for (const QString &pair : changed.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        // Searching with a leading space keeps a key from matching inside another word, and adding
        // 1 steps over that space. The type field has no space before it, so indexOf returns -1
        // and the sum is 0, exactly where that field starts.
        const int at = expected.indexOf(QLatin1Char(' ') + key) + 1;
        const int end = expected.indexOf(QLatin1Char(' '), at);
        // A negative end means the last field, which runs to the end of the text. For example, the
        // pair "size=17" takes the place of "size=10" and the rest stays as it was.
        expected.replace(at, (end < 0 ? expected.size() : end) - at, pair);
    }

    ColumnDisplayFormat format;
    format.changeMask = mask;
    format.family = QStringLiteral("Serif");
    format.pointSize = 17;
    format.bold = true;
    format.underline = true;
    format.italic = true;
    format.alignCenter = true;
    format.textColor = QColor(0x12, 0x34, 0x56);
    format.backgroundColor = QColor(0xab, 0xcd, 0xef);
    format.typeIndex = typeIndex;
    format.formatIndex = formatIndex;
    format.dateIndex = 8;
    format.timeIndex = 3;
    format.digits = 9;
    format.showThousands = true;
    format.showTrailingZeros = true;
    // A type change is reported exactly when the row expects a new type. Choosing double for a
    // double column is none, even though it clears a flag.
    QCOMPARE(f->worksheet()->formatChangesType(format, 0), changed.contains(QStringLiteral("type=")));
    QVERIFY(!f->worksheet()->applyDisplayFormatToColumn(format, 0));
    QCOMPARE(describeColumn(*f.window, 0), expected);
    // Reading back gives the record's choices.
    ColumnDisplayFormat back;
    f->worksheet()->columnDisplayFormat(back, 0);
    // The index read back equals the one applied, except that 7 was stored as notation 0 and
    // therefore reads back as 2.
    if (mask & 0x400 && mask & 0x10000)
        QCOMPARE(back.formatIndex, formatIndex > 3 ? 2 : formatIndex);
    // Index 9 was stored as type 0 and so reads back as 0. Time, index 4, reads back as itself
    // because its flag was kept.
    if ((mask & 0x10200) == 0x10200)
        QCOMPARE(back.typeIndex, typeIndex > 5 ? 0 : typeIndex);
    QVERIFY(!f->worksheet()->applyDisplayFormatToColumn(format, 7));   // an invalid column: nothing
}

// Time and date columns have the same storage type and differ in one flag. Going from time to date
// is therefore a plain format step that must not be reported as a type change, yet it still goes
// on the stack as a step of its own.
void DataWindowUndoTest::typeTimeThenDate()
{
    Fixture f(2, 4);
    ColumnDisplayFormat format;
    format.changeMask = 0x10200;
    format.typeIndex = ColumnDisplayFormat::TimeIndex;
    QVERIFY(f->worksheet()->formatChangesType(format, 1));
    f->pushFormatChange(format, DataTableCellRange(0, 1, 0, 1), DataTableCell(0, 1));
    QCOMPARE(f->worksheet()->columnType(1), int(AbstractDataColumn::TimeType));
    QVERIFY(f->worksheet()->columnInfo(1)->usesTimeFormat());
    format.typeIndex = ColumnDisplayFormat::DateIndex;
    QVERIFY(!f->worksheet()->formatChangesType(format, 1));
    f->pushFormatChange(format, DataTableCellRange(0, 1, 0, 1), DataTableCell(0, 1));
    QCOMPARE(f->worksheet()->columnType(1), int(AbstractDataColumn::TimeType));
    QVERIFY(!f->worksheet()->columnInfo(1)->usesTimeFormat());
    QCOMPARE(f.stack()->count(), 2);
    // Without the 0x10000 bit the type choice does not count, so even text is no type change. The
    // column -1 in the last check gives false instead of being looked up.
    format.changeMask = 0x200;
    format.typeIndex = ColumnDisplayFormat::TextIndex;
    QVERIFY(!f->worksheet()->formatChangesType(format, 1));
    QVERIFY(!f->worksheet()->formatChangesType(format, -1));
}

void DataWindowUndoTest::selectionDisplayFormat_data()
{
    QTest::addColumn<int>("firstType");
    QTest::addColumn<int>("secondType");
    QTest::addColumn<bool>("underline");
    // Names the "defined" flags expected to be off for the two selected columns; a flag goes off
    // when the columns do not share a setting or when the setting does not apply.
    QTest::addColumn<QStringList>("cleared");
    const int date = AbstractDataColumn::TimeType;
    QTest::newRow("underline only") << int(AbstractDataColumn::DoubleType) << int(AbstractDataColumn::DoubleType)
                                    << true << QStringList{"underline"};
    QTest::newRow("text and date") << int(AbstractDataColumn::TextType) << date << false
                                   << QStringList{"type", "decimal", "format", "date", "time", "digits"};
    // The first column's record already says the decimal formats do not
    // apply to a date column.
    QTest::newRow("date and float") << date << int(AbstractDataColumn::FloatType) << false
                                    << QStringList{"type", "decimal", "format", "date", "time", "digits"};
    // Both types are decimal and have the same number format, so nothing but the type itself
    // differs.
    QTest::newRow("float and double") << int(AbstractDataColumn::FloatType) << int(AbstractDataColumn::DoubleType)
                                       << false << QStringList{"type"};
    QTest::newRow("double and integer") << int(AbstractDataColumn::DoubleType) << int(AbstractDataColumn::LongType)
                                        << true
        << QStringList{"underline", "type", "decimal", "format", "date", "time", "digits"};
}

void DataWindowUndoTest::selectionDisplayFormat()
{
    QFETCH(int, firstType);
    QFETCH(int, secondType);
    QFETCH(bool, underline);
    QFETCH(QStringList, cleared);
    Fixture f(3, 4);
    f.unrecorded([&](DataWindow *w) {
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(0, firstType, false));
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, secondType, false));
        // Underlines at most the second column. The record takes its values from the first one, so
        // its underline must read false even when the two columns differ.
        w->worksheet()->columnInfo(1)->font.setUnderline(underline);
    });
    f.grid.setSelectionRange(DataTableCellRange(0, 0, 3, 1), DataTableCell(0, 0), false);
    ColumnDisplayFormat out;
    f->worksheet()->selectionDisplayFormat(out);
    // Gives each flag the name used in the data rows and fixes an order, so both lists can be
    // compared directly whatever order a row writes its names in.
    const QList<QPair<QString, bool>> flags = {
        {"family", out.familyDefined},       {"size", out.sizeDefined},
        {"textColor", out.textColorDefined}, {"bold", out.boldDefined},
        {"underline", out.underlineDefined}, {"italic", out.italicDefined},
        {"width", out.widthDefined},         {"alignment", out.alignmentDefined},
        {"background", out.backgroundDefined}, {"type", out.typeDefined},
        {"decimal", out.decimalFormatsApply}, {"format", out.formatDefined},
        {"date", out.dateDefined},           {"time", out.timeDefined},
        {"digits", out.digitsDefined},       {"thousands", out.thousandsDefined},
        {"trailing", out.trailingZerosDefined}};
    QStringList clearedNow;
    for (const auto &flag : flags)
        if (!flag.second)
            clearedNow << flag.first;
    // The flags in the order of the list above.
    QStringList expected;
    for (const auto &flag : flags)
        if (cleared.contains(flag.first))
            expected << flag.first;
    QCOMPARE(clearedNow, expected);
    // The values are the first column's.
    QCOMPARE(out.typeIndex, ColumnDisplayFormat::typeIndexFor(firstType, false));
    QVERIFY(!out.underline);

    // One column selected: that column's record.
    f.grid.setSelectionRange(DataTableCellRange(0, 1, 3, 1), DataTableCell(0, 1), false);
    // Fills the same record again, so the flags that the two-column call turned off have to be
    // turned back on and cannot simply be left as they were.
    f->worksheet()->selectionDisplayFormat(out);
    QVERIFY(out.typeDefined && out.underlineDefined);
    QCOMPARE(out.underline, underline);
}

void DataWindowUndoTest::contentWidthAndDefaultSizes()
{
    Fixture f(3, 5);
    bool empty = false;
    const int title = QFontMetrics(dataWindowDefaults()->columnTitleFont).horizontalAdvance(QStringLiteral("A"));
    // An empty column is as wide as its title plus 20. The second argument is an output that tells
    // whether the column had no cells to measure.
    QCOMPARE(f->worksheet()->columnContentWidth(0, empty), title + 20);
    QVERIFY(empty);
    f.unrecorded([](DataWindow *w) {
        w->worksheet()->columnInfo(1)->setName(QStringLiteral("A very long column title indeed"));
        w->worksheet()->setCellValue(4, 1, 1);   // the last row is measured too
        w->worksheet()->setCellValue(4, 0, 123456789);
    });
    const QFontMetrics cells(f->worksheet()->columnInfo(0)->font);
    // The number is formatted the way the column shows it, since the width depends on the
    // displayed text and not on the stored value.
    const QString shown = formatColumnValue(123456789, *f->worksheet()->columnInfo(0), f->worksheet()->columnType(0));
    QCOMPARE(f->worksheet()->columnContentWidth(0, empty), std::max(title, cells.horizontalAdvance(shown)) + 20);
    QVERIFY(!empty);
    const int longTitle = QFontMetrics(dataWindowDefaults()->columnTitleFont)
                              .horizontalAdvance(QStringLiteral("A very long column title indeed"));
    // The title is far wider than the single digit in the last row, so the title decides the
    // width.
    QCOMPARE(f->worksheet()->columnContentWidth(1, empty), longTitle + 20);
    // Column 9 does not exist; the call answers with the default width and reports the column as
    // empty.
    QCOMPARE(f->worksheet()->columnContentWidth(9, empty), int(dataWindowDefaults()->columnWidth));
    QVERIFY(empty);

    // Existing columns keep their widths; one appended afterwards takes the
    // new default.
    f->pushSingleColumnWidthChange(0, 90, 50, f->worksheet()->selectionRange(), f->worksheet()->currentCell());
    f->worksheet()->setDefaultColumnWidth(120);
    QCOMPARE(f.grid.allColumnWidths(), (QVector<int>{50, 90, 90}));
    f->worksheet()->setColumnCount(4);
    QCOMPARE(f.grid.columnWidth(3), 120);
    f->worksheet()->setDefaultRowHeight(30);
    QCOMPARE(f.grid.rowHeight(0), 20);
    f->worksheet()->setRowCount(6);
    QCOMPARE(f.grid.rowHeight(5), 30);
}

void DataWindowUndoTest::formatChangeMerges_data()
{
    QTest::addColumn<QVector<int>>("masks");
    QTest::addColumn<QVector<int>>("lastColumns");   // each change covers columns 0..last
    QTest::addColumn<int>("steps");
    // Two format changes become one step when each mask is exactly 0x2, the point size, both cover
    // the same range and nothing was pushed between them. The other rows each break one of these
    // conditions.
    QTest::newRow("three point sizes") << QVector<int>{0x2, 0x2, 0x2} << QVector<int>{1, 1, 1} << 1;
    // The second size change finds the colour change on top of the stack, so it cannot reach back
    // to the first one and three steps remain.
    QTest::newRow("a colour between") << QVector<int>{0x2, 0x80, 0x2} << QVector<int>{1, 1, 1} << 3;
    QTest::newRow("other columns") << QVector<int>{0x2, 0x2} << QVector<int>{1, 2} << 2;
    QTest::newRow("colours do not merge") << QVector<int>{0x80, 0x80} << QVector<int>{1, 1} << 2;
    QTest::newRow("point size with more") << QVector<int>{0x2, 0x3} << QVector<int>{1, 1} << 2;
    QTest::newRow("size with more first") << QVector<int>{0x3, 0x3} << QVector<int>{1, 1} << 2;
    QTest::newRow("type change between") << QVector<int>{0x2, 0x10200, 0x2} << QVector<int>{1, 1, 1} << 3;
}

void DataWindowUndoTest::formatChangeMerges()
{
    QFETCH(QVector<int>, masks);
    QFETCH(QVector<int>, lastColumns);
    QFETCH(int, steps);
    Fixture f(3, 4);
    f.unrecorded([](DataWindow *w) {
        for (int c = 0; c < 3; ++c)
            w->worksheet()->columnInfo(c)->font.setPointSize(10);
    });
    const QByteArray before = f.bytes();
    for (int i = 0; i < masks.size(); ++i) {
        ColumnDisplayFormat format;
        f->worksheet()->columnDisplayFormat(format, 0);
        format.changeMask = masks.at(i);
        // Each change uses a different size, 11, 12 and 13 for three changes, so a merged step
        // that kept the first size would show.
        format.pointSize = 11 + i;
        format.textColor = QColor(10 * i, 0, 0);
        // Set for all changes but used just by the row whose mask has 0x10200; it has no effect
        // under the other masks.
        format.typeIndex = ColumnDisplayFormat::TextIndex;
        f->pushFormatChange(format, DataTableCellRange(0, 0, 3, lastColumns.at(i)), DataTableCell(0, 0));
    }
    QCOMPARE(f.stack()->count(), steps);
    QCOMPARE(f.stack()->text(0), QStringLiteral("Format Change"));
    // Applies to rows whose final change sets the size alone. After three changes column 0 has
    // size 13, which is 10 plus the number of changes.
    if (masks.last() == 0x2)
        QCOMPARE(f->worksheet()->columnInfo(0)->font.pointSize(), 10 + masks.size());
    const QByteArray after = f.bytes();
    // Undoing exactly as many times as there are steps has to reach the start, so a merged step
    // must have kept the old sizes from before its first change.
    for (int i = 0; i < steps; ++i)
        f.stack()->undo();
    QCOMPARE(f.bytes(), before);
    for (int i = 0; i < steps; ++i)
        f.stack()->redo();
    QCOMPARE(f.bytes(), after);
}

void DataWindowUndoTest::typeChangeUndoesToIdenticalBytes_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("throughFormat");
    const int types[] = {0, 1, 2, 3, 4};
    // Five types paired with the four others, each by both routes, give 40 rows.
    for (int from : types)
        for (int to : types)
            if (from != to)
                for (bool format : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1 to %2%3").arg(from).arg(to).arg(format ? " (format)" : "")))
                        << from << to << format;
}

void DataWindowUndoTest::typeChangeUndoesToIdenticalBytes()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, throughFormat);
    Fixture f(5, 12);
    f.unrecorded([&](DataWindow *w) {
        fillMixed(w);
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(2, from, false));
        // Gives the column a format and name unlike a new one's, so that an undo which rebuilt the
        // column from defaults would not match the saved bytes.
        w->worksheet()->columnInfo(2)->setFormat(NumberFormat(NumberFormat::Fixed, 3, 1, 2, NumberFormat::Thousands));
        w->worksheet()->columnInfo(2)->setName(QStringLiteral("kept"));
        // Sets the has-value and masked bits together with bit 15, which a conversion that rebuilt
        // the word from the known bits would lose.
        w->worksheet()->column(2)->setStatusWord(5, 0x8003);   // a high bit carried as stored
    });
    f.window->worksheet()->columnFitResults(2)->append(ColumnCurveFit(6));
    const QByteArray before = f.bytes();
    if (throughFormat) {
        ColumnDisplayFormat format;
        format.changeMask = 0x10200 | 0x80;
        format.textColor = Qt::red;
        format.typeIndex = ColumnDisplayFormat::typeIndexFor(to, false);
        // The range covers columns 1 to 3, so neighbours with their own contents are converted too
        // and one undo has to restore all three.
        f->pushFormatChange(format, DataTableCellRange(0, 1, 11, 3), DataTableCell(0, 2));
    } else {
        f->pushChangeColumnDataType(2, to, true);
        QCOMPARE(f.stack()->text(0), QStringLiteral("Change Data Type"));
    }
    QCOMPARE(f->worksheet()->columnType(2), to);
    const QByteArray after = f.bytes();
    f.stack()->undo();
    QCOMPARE(f->worksheet()->columnType(2), from);
    QCOMPARE(f.bytes(), before);
    if (throughFormat)
        QCOMPARE(f.window->worksheet()->columnFitResults(2)->size(), 1);
    f.stack()->redo();
    QCOMPARE(f.bytes(), after);
}

void DataWindowUndoTest::attributeCommands()
{
    Fixture f(3, 4);
    QSignalSpy header(f.window->worksheet(), &Worksheet::DWinColumnHeaderModified);
    f->setModifiedFlag(false);
    f->pushColumnNameChange(1, QStringLiteral("Mass"));
    QCOMPARE(f->worksheet()->columnName(1), QStringLiteral("Mass"));
    QVERIFY(f->modified);
    QCOMPARE(header.count(), 1);
    // The header signal carries the first and last column, so a change to column 1 alone gives 1,
    // 1.
    QCOMPARE(header.first(), (QList<QVariant>{1, 1}));
    QCOMPARE(f.stack()->text(0), QStringLiteral("Column Title Edit"));
    f.stack()->undo();
    QCOMPARE(f->worksheet()->columnName(1), QStringLiteral("B"));
    QCOMPARE(header.count(), 2);

    // This push discards the step undone just above, which is why the new command is found at
    // index 0 and the count further down is 3 and not 4.
    f->pushSetColumnName(0, QStringLiteral("x"));
    QCOMPARE(f.stack()->text(0), QStringLiteral("Set Column Name"));
    ColumnInfo info = *f->worksheet()->columnInfo(2);
    info.name = QStringLiteral("y");
    // 63 differs from the normal weight of 50, so the last check of this test can tell whether the
    // undo restored the font.
    info.font.setWeight(63);
    f->pushSetColumnInfo(2, info);
    QCOMPARE(*f->worksheet()->columnInfo(2), info);
    f->pushSetColumnNumberFormat(2, NumberFormat(3, 1, 2, 7, 3));
    QCOMPARE(f->worksheet()->columnNumberFormat(2).digits, qint16(7));
    // The format command changes the number format and leaves the name set by the command before
    // it.
    QCOMPARE(f->worksheet()->columnName(2), QStringLiteral("y"));
    QCOMPARE(f.stack()->count(), 3);
    f.stack()->undo();
    f.stack()->undo();
    f.stack()->undo();
    QCOMPARE(f->worksheet()->columnName(0), QStringLiteral("A"));
    QCOMPARE(f->worksheet()->columnName(2), QStringLiteral("C"));
    QCOMPARE(f->worksheet()->columnInfo(2)->font.weight(), 50);
}

// Widths and heights ----------------------------------------------------------------

void DataWindowUndoTest::widthChangesMerge()
{
    Fixture f(4, 5);
    // Written straight to the grid, without a command, so that the two columns of the range start
    // with different widths, 70 and 90.
    f.grid.setColumnWidth(1, 70);
    const DataTableCellRange range(0, 1, 4, 2);
    f->pushColumnWidthChange(100, range, DataTableCell(0, 1));
    f->pushColumnWidthChange(130, range, DataTableCell(0, 1));
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->text(0), QStringLiteral("Column Width Change"));
    QCOMPARE(f.grid.allColumnWidths(), (QVector<int>{90, 130, 130, 90}));
    f.stack()->undo();
    // The merged step has to keep the widths from before the first change. Taking over those saved
    // by the second one would bring back 100.
    QCOMPARE(f.grid.allColumnWidths(), (QVector<int>{90, 70, 90, 90}));
    f.stack()->redo();
    QCOMPARE(f.grid.allColumnWidths(), (QVector<int>{90, 130, 130, 90}));

    // Another range is another step; the selection form never merges.
    f->pushColumnWidthChange(40, DataTableCellRange(0, 0, 4, 0), DataTableCell(0, 0));
    // The list holds the old width of each column in the range; the undo writes these values back.
    f->pushSelectionColumnWidthChange(60, {40}, DataTableCellRange(0, 0, 4, 0), DataTableCell(0, 0));
    f->pushSelectionColumnWidthChange(61, {60}, DataTableCellRange(0, 0, 4, 0), DataTableCell(0, 0));
    // The merged step, the change to 40 and the two selection changes, which stay apart although
    // their ranges are equal.
    QCOMPARE(f.stack()->count(), 4);
    f.stack()->undo();
    QCOMPARE(f.grid.columnWidth(0), 60);
    f.stack()->undo();
    f.stack()->undo();
    // Two more undos take column 0 from 60 to 40 and then to 90. The selection that belongs to the
    // step comes back with it, as the next check shows.
    QCOMPARE(f.grid.columnWidth(0), 90);
    QCOMPARE(f.grid.selectionRange(), DataTableCellRange(0, 0, 4, 0));
}

void DataWindowUndoTest::sizeCommandsSkipMismatchedLists()
{
    Fixture f(4, 6);
    f.grid.setSelectionRange(DataTableCellRange(1, 1, 2, 2), DataTableCell(1, 1), false);
    // An old-height list that does not match: undo changes nothing and does
    // not touch the selection.
    f->pushVectorRowHeightChange(1, 3, {20, 20}, {31, 32, 33}, DataTableCellRange(0, 0, 5, 3),
                                 DataTableCell(0, 0));
    QCOMPARE(f.grid.allRowHeights(), (QVector<int>{20, 31, 32, 33, 20, 20}));
    f.grid.setSelectionRange(DataTableCellRange(4, 1, 5, 2), DataTableCell(4, 1), false);
    f.grid.calls.clear();
    f.stack()->undo();
    QVERIFY(f.grid.calls.isEmpty());
    // The new height is still there: the undo skips the whole list rather than restoring the first
    // two rows.
    QCOMPARE(f.grid.rowHeight(2), 32);
    QCOMPARE(f.grid.selectionRange(), DataTableCellRange(4, 1, 5, 2));

    // The same for the selection forms whose old list is short.
    f->pushSelectionRowHeightChange(44, {20}, DataTableCellRange(4, 0, 5, 0), DataTableCell(4, 0));
    f->pushSelectionColumnWidthChange(44, {}, DataTableCellRange(0, 2, 0, 3), DataTableCell(0, 2));
    f.grid.calls.clear();
    f.stack()->undo();
    // Both undos find an old list shorter than their range, one entry for two rows and none for
    // two columns, so 44 remains in rows 4 and 5 and in columns 2 and 3.
    f.stack()->undo();
    QVERIFY(f.grid.calls.isEmpty());
    QCOMPARE(f.grid.rowHeight(5), 44);

    // A vector change marks nothing modified.
    f->setModifiedFlag(false);
    f->pushVectorRowHeightChange(0, 1, {20}, {25}, DataTableCellRange(), DataTableCell());
    QVERIFY(!f->modified);
    // In contrast to the vector form, the single-row form marks the window as modified.
    f->pushSingleRowHeightChange(0, 25, 27, DataTableCellRange(), DataTableCell());
    QCOMPARE(f.stack()->text(f.stack()->count() - 1), QStringLiteral("Row Height Change"));
    QVERIFY(f->modified);
    // The last argument is the first column, so columns 1 and 2 get 100 and 110; column 3 keeps
    // the 44 left by the skipped undo.
    f->pushAdjustColumnWidth({90, 90}, {100, 110}, 1);
    QCOMPARE(f.grid.allColumnWidths(), (QVector<int>{90, 100, 110, 44}));
    f.stack()->undo();
    // Column 2 returns to 90 although it was 44 before the push: the undo trusts the list it was
    // given and does not read the grid.
    QCOMPARE(f.grid.allColumnWidths(), (QVector<int>{90, 90, 90, 44}));

    // Without a grid the commands still record and step through the stack.
    Fixture bare(2, 2);
    bare.window->worksheet()->setGrid(nullptr);
    // With no grid attached the old widths are recorded as the default of 90, and the new width of
    // 50 goes nowhere, so the column still reports 90 after the undo and redo.
    bare->pushColumnWidthChange(50, DataTableCellRange(0, 0, 1, 1), DataTableCell());
    const auto *cmd = static_cast<const DWin_ColumnWidthChange *>(bare.stack()->command(0));
    QCOMPARE(cmd->oldWidths(), (QVector<int>{90, 90}));
    bare.stack()->undo();
    bare.stack()->redo();
    QCOMPARE(bare->worksheet()->columnWidth(0), 90);
}

// Recording off -----------------------------------------------------------------------

void DataWindowUndoTest::recordingOffBrackets()
{
    Fixture f(3, 4);
    // Push methods now work directly instead of putting commands on the stack. The checks at the
    // end of this group rely on the count staying 0.
    f->worksheet()->undoRecordingOff = true;
    QSignalSpy data(f.window->worksheet(), &Worksheet::DWinDataModified);
    QSignalSpy header(f.window->worksheet(), &Worksheet::DWinColumnHeaderModified);
    f.grid.calls.clear();
    const QByteArray before = f.bytes();
    f->worksheet()->beginUndoMacro(146);
    // These four act when they are undone. With recording off there is no undo, so they must do
    // nothing at all, and the macro calls around them leave no step either.
    f->pushDataRestored(0, 0, 3, 2);
    f->pushHeaderRestored(0, 2);
    f->pushAutoRefreshUndo();
    f->pushSaveSelectionRange(DataTableCellRange(1, 1, 2, 2), DataTableCell(1, 1));
    f->worksheet()->endUndoMacro();
    QCOMPARE(data.count(), 0);
    QCOMPARE(header.count(), 0);
    QVERIFY(f.grid.calls.isEmpty());
    QCOMPARE(f.bytes(), before);

    // The modified announcements belong to the forward direction, so they are sent at once, one
    // signal for each call.
    f->pushDataModified(0, 1, 3, 2);
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.first(), (QList<QVariant>{0, 1, 3, 2}));
    f->pushHeaderModified(1, 2);
    QCOMPARE(header.count(), 1);
    f->pushAutoRefresh();   // refreshes at once; no plot draws from the window

    f->pushSetSelectionRange(DataTableCellRange(1, 1, 3, 2));
    QCOMPARE(f.grid.currentCell(), DataTableCell(1, 1));
    f->pushSetSelectionRange(DataTableCellRange(0, 0, 1, 1), DataTableCell(1, 0), false);
    f->pushSetCurrentCell(DataTableCell(2, 2), false, true);
    f->pushClearCurrentCell(DataTableCell(2, 2), false, true);
    f->pushClearSelection(DataTableCellRange(0, 0, 1, 1));
    // The last number of each setSelectionRange entry is the notify flag: 1 by default and 0 for
    // the second call. With recording off there is no later redo, so the flag applies directly.
    QCOMPARE(f.grid.calls, (QStringList{QStringLiteral("setSelectionRange 1 1 3 2 1 1 1"),
                                        QStringLiteral("setSelectionRange 0 0 1 1 1 0 0"),
                                        QStringLiteral("setCurrentCell 2 2 0 1"), QStringLiteral("clearCurrentIndex"),
                                        QStringLiteral("clearSelection")}));
    QCOMPARE(f.stack()->count(), 0);
}

void DataWindowUndoTest::recordingOffCellsAndAttributes()
{
    Fixture f(3, 4);
    f.unrecorded([](DataWindow *w) {
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TextType, false));
        w->worksheet()->setCellValue(1, 0, 9);
        w->worksheet()->column(0)->setMasked(1);
    });
    f->worksheet()->undoRecordingOff = true;
    f->setModifiedFlag(false);
    QSignalSpy data(f.window->worksheet(), &Worksheet::DWinDataModified);
    QSignalSpy header(f.window->worksheet(), &Worksheet::DWinColumnHeaderModified);

    // Typed as empty: 0 with bit 0 cleared, the masked bit kept.
    f->pushCellDataChange(1, 0, 5, false);
    QCOMPARE(f->worksheet()->column(0)->value(1), 0.0);
    QCOMPARE(f->worksheet()->column(0)->statusWord(1), quint16(AbstractDataColumn::MaskedBit));
    QVERIFY(f->modified);
    QCOMPARE(data.last(), (QList<QVariant>{1, 0, 1, 0}));
    f->pushCellDataChange(1, 0, 5, true);
    QCOMPARE(f->worksheet()->column(0)->value(1), 5.0);
    // 3 is the has-value bit 1 plus the masked bit 2: typing a value again does not remove the
    // mask.
    QCOMPARE(f->worksheet()->column(0)->statusWord(1), quint16(3));
    f->pushCellStringChange(3, 2, QStringLiteral("w"), true);
    QCOMPARE(f->worksheet()->column(2)->text(3), QStringLiteral("w"));
    QVERIFY(f->worksheet()->column(2)->hasValue(3));
    f->pushCellStringChange(3, 2, QStringLiteral("v"), false);
    // Text behaves differently from numbers here: the string is stored even though the has-value
    // bit is cleared.
    QCOMPARE(f->worksheet()->column(2)->text(3), QStringLiteral("v"));
    QVERIFY(!f->worksheet()->column(2)->hasValue(3));
    // One signal for each of the four edits so far. The next call names row 99 of a 4-row table,
    // so the count must not move.
    QCOMPARE(data.count(), 4);
    f->pushCellDataChange(99, 0, 5, true);   // outside: nothing
    QCOMPARE(data.count(), 4);

    // Program writes: no signal, no mark.
    f->setModifiedFlag(false);
    f->pushPgmSetDataValue(0, 1, 2);
    QVERIFY(f->worksheet()->column(1)->isValidValue(0));
    f->pushPgmSetMaskBit(0, 1, true);
    QVERIFY(f->worksheet()->column(1)->isMasked(0));
    f->pushPgmSetStringValue(0, 2, QStringLiteral("p"));
    QCOMPARE(f->worksheet()->column(2)->text(0), QStringLiteral("p"));
    // Clearing takes away the value, the has-value bit and the mask set two writes earlier.
    f->pushPgmClearCell(0, 1);
    QCOMPARE(f->worksheet()->column(1)->statusWord(0), quint16(0));
    QCOMPARE(f->worksheet()->column(1)->value(0), 0.0);
    QCOMPARE(data.count(), 4);
    QVERIFY(!f->modified);

    f->pushColumnNameChange(0, QStringLiteral("T"));
    QCOMPARE(f->worksheet()->columnName(0), QStringLiteral("T"));
    QVERIFY(f->modified);
    QCOMPARE(header.last(), (QList<QVariant>{0, 0}));
    f->pushSetColumnName(1, QStringLiteral("N"));
    QCOMPARE(f->worksheet()->columnName(1), QStringLiteral("N"));
    ColumnInfo info(QStringLiteral("I"));
    f->pushSetColumnInfo(1, info);
    QCOMPARE(f->worksheet()->columnName(1), QStringLiteral("I"));
    f->pushSetColumnNumberFormat(1, NumberFormat(1, 2, 3, 4, 1));
    // 3 is the third argument, the time format, after the notation and the date format.
    QCOMPARE(f->worksheet()->columnNumberFormat(1).timeFormat, qint16(3));
    f->pushChangeColumnDataType(1, AbstractDataColumn::LongType, true);
    QCOMPARE(f->worksheet()->columnType(1), int(AbstractDataColumn::LongType));

    // The calls above sent signals of their own, so the current counts are taken as the base for
    // what the format change adds.
    const int dataBefore = data.count();
    const int headerBefore = header.count();
    ColumnDisplayFormat format;
    format.changeMask = 0x8;
    format.underline = true;
    f->pushFormatChange(format, DataTableCellRange(0, 0, 0, 1), DataTableCell());
    QVERIFY(f->worksheet()->columnInfo(1)->font.underline());
    QCOMPARE(header.count(), headerBefore + 1);
    QCOMPARE(data.count(), dataBefore + 1);
    // The range names row 0 only, but a format belongs to whole columns, so the announcement runs
    // to row 3, the last one.
    QCOMPARE(data.last(), (QList<QVariant>{0, 0, 3, 1}));
    QCOMPARE(f.stack()->count(), 0);
}

void DataWindowUndoTest::recordingOffSizes()
{
    Fixture f(4, 6);
    f->worksheet()->undoRecordingOff = true;
    f.grid.calls.clear();
    f->setModifiedFlag(false);
    f->pushColumnWidthChange(50, DataTableCellRange(0, 0, 0, 1), DataTableCell());
    QVERIFY(f->modified);
    f->pushSelectionColumnWidthChange(51, {90}, DataTableCellRange(0, 2, 0, 2), DataTableCell());
    // No old widths are needed because nothing will be undone. Columns 2 and 3 take 52 and 53, and
    // the next call raises column 3 to 54.
    f->pushAdjustColumnWidth({}, {52, 53}, 2);
    f->pushSingleColumnWidthChange(3, 53, 54, DataTableCellRange(), DataTableCell());
    f->pushSingleRowHeightChange(0, 20, 21, DataTableCellRange(), DataTableCell());
    f->pushSelectionRowHeightChange(22, {}, DataTableCellRange(1, 0, 2, 0), DataTableCell());
    f->pushVectorRowHeightChange(3, 2, {}, {23, 24}, DataTableCellRange(), DataTableCell());
    f->setModifiedFlag(false);
    // The count says 3 but only two heights are given, so nothing is changed and the window stays
    // unmarked.
    f->pushVectorRowHeightChange(3, 3, {}, {25, 26}, DataTableCellRange(), DataTableCell());   // not count entries
    QVERIFY(!f->modified);
    QCOMPARE(f.grid.allColumnWidths(), (QVector<int>{50, 50, 52, 54}));
    // Rows 3 and 4 still hold 23 and 24, not the 25 and 26 of the refused call, and row 5, which
    // no call reached, keeps the default of 20.
    QCOMPARE(f.grid.allRowHeights(), (QVector<int>{21, 22, 22, 23, 24, 20}));
    // No selection is touched with recording off.
    for (const QString &call : qAsConst(f.grid.calls))
        QVERIFY2(!call.startsWith(QStringLiteral("setSelection")), qPrintable(call));
    QCOMPARE(f.stack()->count(), 0);
}

// Clearing fits -----------------------------------------------------------------------

void DataWindowUndoTest::clearColumnFitsEmptiesDataWindows()
{
    MainWindowFixture main;
    DataWindow *w = app()->createDataWindow(3, 5, NewWindowFlag::Hidden);
    QVERIFY(w);
    auto *plotWindow = new PlotWindow(app()->plotSettings, app()->generalFits, 1);
    app()->addWindow(plotWindow, false);
    Plot *plot = plotWindow->plot();
    // Links the plot to the data window by its id, which makes it a plot that draws from this
    // window.
    plot->dataSelection.entries.append(PlotDataSelectionEntry{w->windowId()});
    // The second number is the item id that ties a drawn item to a fit result. 11 and 12 get a
    // matching result below, while 13 has none.
    plot->fitItems = {PlotFitItem{6, 11}, PlotFitItem{2, 12}, PlotFitItem{8, 13}};
    // Kept as a lambda because the first clearing empties the lists and the second half needs the
    // same three results again.
    auto addFits = [&] {
        w->worksheet()->columnFitResults(0)->append(ColumnCurveFit(6));
        w->worksheet()->columnFitResults(0)->last().itemId = 11;
        w->worksheet()->columnFitResults(2)->append(ColumnCurveFit(2));
        w->worksheet()->columnFitResults(2)->last().itemId = 12;
        w->worksheet()->columnFitResults(2)->append(ColumnCurveFit(9));   // not drawn
    };
    addFits();
    // Counts columns and not results: three results lie in columns 0 and 2, which makes 2.
    QCOMPARE(w->worksheet()->countColumnsWithFits(), 2);
    app()->clearColumnFits(false);
    QCOMPARE(w->worksheet()->countFitResults(), 0);
    QCOMPARE(plot->fitItems.size(), 3);   // drawn items stay unless asked

    addFits();
    // With true, the drawn items that belong to cleared results go as well. Items 11 and 12
    // disappear, and 13 stays because no column result carries its id.
    app()->clearColumnFits(true);
    QCOMPARE(w->worksheet()->countFitResults(), 0);
    QCOMPARE(plot->fitItems.size(), 1);
    QCOMPARE(plot->fitItems.first().itemId, 13);
}

// The moc output is included after this line because the class with Q_OBJECT is defined in a
// source file and not in a header.
ZP_TEST_MAIN(DataWindowUndoTest)
#include "tst_DataWindowUndo.moc"
