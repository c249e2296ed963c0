/*
 * Checks the selection that tells a plot which data window columns to draw: its byte record, the
 * list of variables derived from it and its validation against the open windows. Selections are
 * built in memory by the helpers or read from fixture bytes through Reader, then compared by
 * single fields or by the bytes they write. A selection holds window numbers, not pointers, so
 * tests that look windows up create a FakeAppShell and add each window to it under its id.
 * Functions ending in _data supply the rows for the test of the same name.
 */
#include "core/WindowBase.h"
#include "core/ZPException.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/Fixtures.h"
#include "support/SequentialDevice.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Columns and flags are paired by index. The flag list may be shorter than the column list,
// because QVector::value returns 0 past the end; {0, 1, 2} without flags gives three unflagged
// columns.
PlotDataSelectionEntry entryOf(int window, const QVector<int> &columns, const QVector<int> &flags = {})
{
    PlotDataSelectionEntry e(window);
    for (int i = 0; i < columns.size(); ++i)
        e.appendColumn(columns.at(i), qint16(flags.value(i)));
    return e;
}

// The selection of selection_two.bin.
PlotDataSelection twoEntries()
{
    // goldenBytes compares the written form of this selection with the fixture byte by byte, so a
    // change to a field here needs the same change in the file.
    PlotDataSelection s;
    PlotDataSelectionEntry a = entryOf(7, {0, 1, 2}, {0, 0, 1});
    a.firstRow = 3;
    a.lastRow = 99;
    a.lastColumn = 2;
    a.rangeFromSelection = 1;
    PlotDataSelectionEntry b = entryOf(9, {4, 5}, {1, 0});
    b.lastRow = 499;
    // A negative word makes the byte comparison cover the sign of the stored value as well.
    b.groupWord = -1;
    s.entries.append(a);
    s.entries.append(b);
    return s;
}

// Reads a record from the bytes; the stream is left for the caller.
struct Reader
{
    explicit Reader(const QByteArray &bytes) : buffer(new QBuffer), in(buffer.get())
    {
        // QBuffer ignores setData once it is open, so the bytes go in first. The stream was
        // constructed on the closed buffer and merely keeps the device pointer, so opening it
        // afterwards is fine.
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
    }
    // Must stay declared before the stream: members are initialised in declaration order and
    // destroyed in reverse, so the device exists for as long as the stream points to it.
    std::unique_ptr<QBuffer> buffer;
    QDataStream in;
};

// Flattened (entry, slot) pairs of the variables.
QVector<int> variablePairs(const PlotDataSelection &s, int plotType)
{
    // Entry 1, slot 38 becomes 1038. The pairs stay unique because an entry holds at most 100
    // columns, far below the factor of 1000.
    QVector<int> out;
    for (const PlotVariableSlot &v : s.plottedVariables(plotType))
        out << v.entry * 1000 + v.slot;
    return out;
}

} // namespace

class PlotDataSelectionTest : public QObject
{
    Q_OBJECT
private slots:
    void goldenBytes_data();
    void goldenBytes();
    void readerLimitsHostileCounts();
    void badRecordsChangeNothing_data();
    void badRecordsChangeNothing();
    void resetKeepsEntriesClearAllZeroes();
    void appendStopsAtForty();
    void variables_data();
    void variables();
    void validateClampsRows();
    void validateEmptiesSelection_data();
    void validateEmptiesSelection();
    void validateWhileQuittingChecksNothing();
    void captureSourceRanges();
    void groupQueries();
    void plotCopyStartsWithoutData();
};

void PlotDataSelectionTest::goldenBytes_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("entries");
    QTest::newRow("empty") << "selection_empty.bin" << 0;
    QTest::newRow("two entries") << "selection_two.bin" << 2;
}

void PlotDataSelectionTest::goldenBytes()
{
    QFETCH(QString, fixture);
    QFETCH(int, entries);
    const QByteArray golden = fixtureBytes("plot", fixture);
    // Records have a fixed size: the two entries hold three and two columns, yet each takes
    // RecordBytes.
    QCOMPARE(golden.size(), PlotDataSelection::HeaderBytes + entries * PlotDataSelectionEntry::RecordBytes);

    const PlotDataSelection made = entries ? twoEntries() : PlotDataSelection();
    QCOMPARE(recordBytes(made), golden);

    // Read over a filled selection, then written again: the same bytes.
    PlotDataSelection read = twoEntries();
    // Three entries are in place before the read, so a reader that added to them instead of
    // replacing them would end with 3 or 5 entries, not 0 or 2.
    read.entries.append(entryOf(3, {1}));
    Reader r(golden);
    r.in >> read;
    QCOMPARE(r.in.status(), QDataStream::Ok);
    // The reader has to consume the record exactly, since whatever follows it in a stream is read
    // from this position.
    QVERIFY(r.in.atEnd());
    QCOMPARE(read.count(), entries);
    QCOMPARE(recordBytes(read), golden);
}

void PlotDataSelectionTest::readerLimitsHostileCounts()
{
    {
        // 45 entries stored: 40 kept, the rest skipped so that the next
        // record is read from the right place.
        Reader r(fixtureBytes("plot", "selection_45.bin"));
        PlotDataSelection s;
        r.in >> s;
        QCOMPARE(s.count(), PlotDataSelection::MaxEntries);
        // Index 39 is the last entry kept, so its values show that the surplus did not overwrite
        // the end of the array.
        QCOMPARE(s.entries[39].dataWindowId, 139);
        QCOMPARE(s.entries[39].lastRow, 39);
        // This number follows the record in the fixture. It comes out right only if the five
        // surplus entries were read past in full.
        qint32 next = 0;
        r.in >> next;
        QCOMPARE(next, 0x12345678);
        QCOMPARE(s.plottedVariables(PlotType::Line).size(), 40);
    }
    {
        // A column count of 300 and negative rows.
        Reader r(fixtureBytes("plot", "selection_bad_counts.bin"));
        PlotDataSelection s;
        r.in >> s;
        QCOMPARE(r.in.status(), QDataStream::Ok);
        QCOMPARE(s.count(), 1);
        // The stored 300 is cut to the 100 columns an entry has room for. The cast is there
        // because QCOMPARE wants both sides to have the same type and columnCount is a qint16.
        QCOMPARE(int(s.entries[0].columnCount), PlotDataSelectionEntry::MaxColumns);
        QCOMPARE(s.entries[0].firstRow, 0);
        QCOMPARE(s.entries[0].lastRow, 0);
        // Box counts slot 0 too, so the 100 kept columns run into the separate limit on variables,
        // which is 99 in the capped rows of variables_data.
        QCOMPARE(s.plottedVariables(PlotType::Box).size(), PlotDataSelection::MaxVariables);
        QCOMPARE(s.variableColumnCount(PlotType::Box), PlotDataSelection::MaxVariables);
    }
}

void PlotDataSelectionTest::badRecordsChangeNothing_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("sequential");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");
    QTest::newRow("wrong tag") << "selection_wrong_tag.bin" << false << 9 << 14;
    QTest::newRow("wrong version") << "selection_wrong_version.bin" << false << 10 << 15;
    QTest::newRow("cut") << "selection_cut.bin" << false << 8 << 16;
    // The same cut file comes through a device that cannot seek, and it must fail with the same
    // type and error as the seekable one.
    QTest::newRow("cut, sequential") << "selection_cut.bin" << true << 8 << 16;
}

void PlotDataSelectionTest::badRecordsChangeNothing()
{
    QFETCH(QString, fixture);
    QFETCH(bool, sequential);
    QFETCH(int, type);
    QFETCH(int, error);
    // The target is filled beforehand and captured by reference, so a reader that stored fields
    // before finding the error would show up in the second byte comparison.
    PlotDataSelection s = twoEntries();
    const QByteArray before = recordBytes(s);
    const QPair<int, int> thrown =
        readRecordBytes(fixtureBytes("plot", fixture), sequential, [&s](QDataStream &in) { in >> s; });
    QCOMPARE(thrown, qMakePair(type, error));
    QCOMPARE(recordBytes(s), before);
}

void PlotDataSelectionTest::resetKeepsEntriesClearAllZeroes()
{
    PlotDataSelection s = twoEntries();
    s.reset();
    QCOMPARE(s.count(), 0);
    // Resetting lowers the count and leaves the storage as it was, so direct indexing still finds
    // window 9. The query methods go by the count: dataWindowIdAt answers -1 and containsWindow
    // answers false.
    QCOMPARE(s.entries[1].dataWindowId, 9);
    QCOMPARE(s.dataWindowIdAt(0), -1);
    QVERIFY(!s.containsWindow(7));

    s.clearAll();
    // Runs over the whole storage, not up to count(), which is 0 here and would hide leftovers
    // from the old entries.
    for (int i = 0; i < PlotDataSelection::MaxEntries; ++i) {
        const PlotDataSelectionEntry &e = s.entries[i];
        QCOMPARE(e.dataWindowId, 0);
        QCOMPARE(e.secondWindowId, 0);
        QCOMPARE(e.columnCount, qint16(0));
        QCOMPARE(e.groupWord, 0);
        QCOMPARE(e.lastRow, 0);
        QCOMPARE(e.columns[0], qint16(0));
        QCOMPARE(e.columnFlags[0], qint16(0));
    }
}

void PlotDataSelectionTest::appendStopsAtForty()
{
    PlotDataSelection s;
    for (int i = 0; i < PlotDataSelection::MaxEntries; ++i)
        QVERIFY(s.appendEntry(i + 1));
    // The entry after the fortieth is refused by the return value, and the count stays at 40.
    // Callers have to look at the result to notice it.
    QVERIFY(!s.appendEntry(99));
    QCOMPARE(s.count(), 40);
    // Called with one number, appendEntry stores it as the second window id too; the fortieth call
    // passed 40.
    QCOMPARE(s.entries[39].secondWindowId, 40);

    PlotDataSelectionEntry e(1);
    for (int c = 0; c < PlotDataSelectionEntry::MaxColumns; ++c)
        QVERIFY(e.appendColumn(c));
    // Columns 0 to 99 fill the entry. The refused column must leave columnCount at 100, or the
    // count would point past the arrays.
    QVERIFY(!e.appendColumn(100));
    QCOMPARE(int(e.columnCount), 100);
}

void PlotDataSelectionTest::variables_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<QVector<int>>("counts");   // columns per entry
    QTest::addColumn<QVector<int>>("flagged");  // flagged slots of entry 0
    QTest::addColumn<int>("total");
    QTest::addColumn<QVector<int>>("first");    // entry * 1000 + slot of the first variables
    QTest::addColumn<int>("last");

    // Slot 0 is the X column under Line, so three columns leave slots 1 and 2.
    QTest::newRow("Line skips X") << PlotType::Line << QVector<int>{3} << QVector<int>{} << 2
                                  << QVector<int>{1, 2} << 2;
    QTest::newRow("Box has no X") << PlotType::Box << QVector<int>{3} << QVector<int>{} << 3
                                  << QVector<int>{0, 1, 2} << 2;
    // Bubble drops slot 0 as X and the flagged slot 2 as sizes, which leaves slot 1.
    QTest::newRow("Bubble skips sizes") << PlotType::Bubble << QVector<int>{3} << QVector<int>{2} << 1
                                        << QVector<int>{1} << 1;
    QTest::newRow("Line ignores flags") << PlotType::Line << QVector<int>{3} << QVector<int>{2} << 2
                                        << QVector<int>{1, 2} << 2;
    // Entry 0 gives all 60 slots and entry 1 the remaining 39, slots 0 to 38, so the last pair is
    // 1038.
    QTest::newRow("Box 60 + 60 capped") << PlotType::Box << QVector<int>{60, 60} << QVector<int>{} << 99
                                        << QVector<int>{0, 1} << 1038;
    // Without its X slot entry 0 gives 59 variables, so entry 1 gives 40, slots 1 to 40, and the
    // last pair is 1040.
    QTest::newRow("Line 60 + 60 capped") << PlotType::Line << QVector<int>{60, 60} << QVector<int>{} << 99
                                         << QVector<int>{1, 2} << 1040;
    // Flags are set on entry 0 alone, so entry 1 keeps both of its slots after X.
    QTest::newRow("Bubble two entries") << PlotType::Bubble << QVector<int>{3, 3} << QVector<int>{2} << 3
                                        << QVector<int>{1, 1001, 1002} << 1002;
    // Entries with nothing but an X column yield no variables; -1 stands for the last pair of an
    // empty list.
    QTest::newRow("X column alone") << PlotType::Scatter << QVector<int>{1, 1} << QVector<int>{} << 0
                                    << QVector<int>{} << -1;
    QTest::newRow("Histogram") << PlotType::Histogram << QVector<int>{2} << QVector<int>{} << 2
                               << QVector<int>{0, 1} << 1;
}

void PlotDataSelectionTest::variables()
{
    QFETCH(int, plotType);
    QFETCH(QVector<int>, counts);
    QFETCH(QVector<int>, flagged);
    QFETCH(int, total);
    QFETCH(QVector<int>, first);
    QFETCH(int, last);

    PlotDataSelection s;
    for (int i = 0; i < counts.size(); ++i) {
        PlotDataSelectionEntry e(i + 1);
        for (int c = 0; c < counts.at(i); ++c)
            e.appendColumn(c, qint16(i == 0 && flagged.contains(c) ? 1 : 0));
        s.entries.append(e);
    }
    const QVector<int> pairs = variablePairs(s, plotType);
    QCOMPARE(pairs.size(), total);
    QCOMPARE(pairs.mid(0, first.size()), first);
    QCOMPARE(pairs.isEmpty() ? -1 : pairs.last(), last);
    // The count must agree with the list, cap included. Bubble rows, where flagged columns drop
    // out of the list, are not compared.
    if (plotType != PlotType::Bubble)
        QCOMPARE(s.variableColumnCount(plotType), total);
}

void PlotDataSelectionTest::validateClampsRows()
{
    FakeAppShell shell;
    DataWindowFixture w(4, 100);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    RecordingPromptService *prompts = RecordingPromptService::installed();
    prompts->clear();

    struct Case
    {
        int first, last, wantFirst, wantLast;
    };
    // With 100 rows the valid range is 0 to 99. A first row outside it becomes 0, not the nearest
    // row: 250 gives 0, as does -5. A last row past the end becomes 99, so {100, 100} turns into
    // the whole window.
    const Case cases[] = {
        {0, 500, 0, 99}, {10, 99, 10, 99}, {100, 100, 0, 99}, {250, 20, 0, 20}, {-5, 50, 0, 50},
    };
    for (const Case &c : cases) {
        PlotDataSelection s;
        PlotDataSelectionEntry e = entryOf(w->windowId(), {0, 3});
        e.firstRow = c.first;
        e.lastRow = c.last;
        s.entries.append(e);
        // Correcting rows does not count as a failure: validate returns false, keeps the entry and
        // shows no prompt even though reporting is on.
        QVERIFY(!s.validate(true));
        QCOMPARE(s.count(), 1);
        QCOMPARE(s.entries[0].firstRow, c.wantFirst);
        QCOMPARE(s.entries[0].lastRow, c.wantLast);
    }
    QCOMPARE(prompts->count(), 0);
}

void PlotDataSelectionTest::validateEmptiesSelection_data()
{
    QTest::addColumn<bool>("deleteWindow");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("report");
    QTest::addColumn<int>("message");
    // A message of -1 means that no prompt is expected. The window has four columns, so 4 is the
    // first index beyond it.
    QTest::newRow("window deleted, reported") << true << 1 << true << 131;
    QTest::newRow("window deleted, beep") << true << 1 << false << -1;
    QTest::newRow("column beyond, reported") << false << 4 << true << 130;
    QTest::newRow("column beyond, beep") << false << 40 << false << -1;
}

void PlotDataSelectionTest::validateEmptiesSelection()
{
    QFETCH(bool, deleteWindow);
    QFETCH(int, column);
    QFETCH(bool, report);
    QFETCH(int, message);
    FakeAppShell shell;
    DataWindowFixture good(4, 10);
    // Held by pointer so that the window can be destroyed halfway through, after an entry already
    // names its id.
    auto doomed = std::make_unique<DataWindowFixture>(4, 10);
    shell.add(WindowKind::Data, good->windowId(), good.window);
    shell.add(WindowKind::Data, (*doomed)->windowId(), doomed->window);
    RecordingPromptService *prompts = RecordingPromptService::installed();
    prompts->clear();

    PlotDataSelection s;
    s.entries.append(entryOf(good->windowId(), {0, 1}));
    s.entries.append(entryOf((*doomed)->windowId(), {0, column}));
    s.entries.append(entryOf(good->windowId(), {0, 2}));
    // Far beyond the ten rows, so it would be clamped if validation went on to this entry.
    s.entries[2].lastRow = 900;
    if (deleteWindow)
        doomed.reset();

    QVERIFY(s.validate(report));
    QCOMPARE(s.count(), 0);
    // Checking stops at the failing entry.
    QCOMPARE(s.entries[2].lastRow, 900);
    QCOMPARE(prompts->numbers(), message < 0 ? QVector<int>{} : QVector<int>{message});
}

void PlotDataSelectionTest::validateWhileQuittingChecksNothing()
{
    FakeAppShell shell;
    shell.quitting = true;
    PlotDataSelection s;
    // No window has this id. Outside quitting such an entry would empty the selection; while
    // quitting, windows may already be gone, so it is kept.
    s.entries.append(entryOf(12345, {0, 1}));
    QVERIFY(!s.validate(true));
    QCOMPARE(s.count(), 1);
}

void PlotDataSelectionTest::captureSourceRanges()
{
    FakeAppShell shell;
    DataWindowFixture selected(5, 50);
    DataWindowFixture whole(3, 20);
    shell.add(WindowKind::Data, selected->windowId(), selected.window);
    shell.add(WindowKind::Data, whole->windowId(), whole.window);
    // The range is given as top row, left column, bottom row, right column. The captured columns
    // come from this grid selection, 1 to 3, and not from the entry's own columns 1 and 2.
    selected.grid.setSelectionRange(DataTableCellRange(4, 1, 30, 3), DataTableCell(4, 1), false);

    PlotDataSelection s;
    s.entries.append(entryOf(selected->windowId(), {1, 2}));
    s.entries.append(entryOf(whole->windowId(), {0, 1}));
    s.entries.append(entryOf(777, {0, 1}));
    // Stale values from an earlier capture: with nothing selected in the window they must be
    // replaced by all 20 rows, column 0 and a cleared flag.
    s.entries[1].rangeFromSelection = 1;
    s.entries[1].firstColumn = 2;
    s.entries[2].firstRow = 5;
    s.entries[2].lastRow = 6;
    s.captureSourceRanges();

    const PlotDataSelectionEntry &a = s.entries[0];
    QCOMPARE(QVector<int>({a.firstRow, a.lastRow, a.firstColumn, a.lastColumn, a.rangeFromSelection}),
             QVector<int>({4, 30, 1, 3, 1}));
    const PlotDataSelectionEntry &b = s.entries[1];
    QCOMPARE(QVector<int>({b.firstRow, b.lastRow, b.firstColumn, b.lastColumn, b.rangeFromSelection}),
             QVector<int>({0, 19, 0, 0, 0}));
    // A missing window's entry is left alone.
    QCOMPARE(s.entries[2].firstRow, 5);
    QCOMPARE(s.entries[2].lastRow, 6);
}

void PlotDataSelectionTest::groupQueries()
{
    FakeAppShell shell;
    DataWindowFixture w(3, 10);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    w.unrecorded([](DataWindow *d) {
        // On failure QVERIFY returns from the lambda only, and the test function goes on.
        QVERIFY(!d->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TextType, false));
    });

    PlotDataSelection s;
    s.entries.append(entryOf(w->windowId(), {0, 1}));
    s.entries.append(entryOf(w->windowId(), {0, 1}, {0, 1}));
    QVERIFY(s.anyColumnFlagged());
    QVERIFY(s.columnFlag(1, 1));
    QVERIFY(!s.columnFlag(1, 0));
    // Entry 2 lies past the count, so the query answers false and the caller needs no range check
    // of its own.
    QVERIFY(!s.columnFlag(2, 1));
    QVERIFY(!s.isSecondXGroup(0));
    QVERIFY(s.containsWindow(w->windowId()));
    QCOMPARE(s.entriesNaming(w->windowId()), 2);

    // The number is written even when the answer is false: 2 at entry 0, but 0 at entry 1, which
    // is no second X group yet, and at entry 2, past the count.
    int n = -1;
    QVERIFY(!s.hasTextXColumn(0, n));
    QCOMPARE(n, 2);
    QVERIFY(!s.hasTextXColumn(1, n));
    QCOMPARE(n, 0);
    QVERIFY(!s.hasTextXColumn(2, n));
    QCOMPARE(n, 0);

    // The second X group's X column: a stored index beyond the window reads
    // the last column, which is text.
    s.entries[1].groupWord = -3;
    s.entries[1].columns[0] = 9;
    QVERIFY(s.isSecondXGroup(1));
    QVERIFY(s.hasTextXColumn(1, n));
    QCOMPARE(n, 1);
    QVERIFY(!s.hasTextXColumn(0));
    // Negative indices read the first column.
    s.entries[1].columns[0] = -7;
    QVERIFY(!s.hasTextXColumn(1));

    QCOMPARE(PlotDataSelection::clampColumn(5, 3), 2);
    QCOMPARE(PlotDataSelection::clampColumn(-1, 3), 0);
    // With no columns the result is still 0, so it is not proof that such a column exists.
    QCOMPARE(PlotDataSelection::clampColumn(0, 0), 0);
}

void PlotDataSelectionTest::plotCopyStartsWithoutData()
{
    Plot source(PlotSettings(PlotType::Line), GeneralFitTable());
    source.dataSelection = twoEntries();
    const Plot copy(source, nullptr);
    QCOMPARE(copy.dataSelection.count(), 0);
    // Not just the count is zero: window 7 of the source must not linger in the copy's storage
    // either.
    QCOMPARE(copy.dataSelection.entries[0].dataWindowId, 0);
    QCOMPARE(source.dataSelection.count(), 2);
}

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp file and
// not in a header.
ZP_CORE_TEST_MAIN(PlotDataSelectionTest)
#include "tst_PlotDataSelection.moc"
