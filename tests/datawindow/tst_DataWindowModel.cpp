/*
 * Checks a data window and its worksheet by driving them directly and comparing counts, cells,
 * signals and recorded prompts with expected values. The tests hold their data windows in a
 * WindowGuard, which closes and deletes them at the end of the scope, and cleanup then compares
 * the live count with the one init stored. Failures are provoked through FailingFactory, which
 * replaces the column factory shared by all worksheets and so has to be in place before the window
 * whose columns it counts. Random clears and shifts are run on a worksheet and on PlainSheet side
 * by side and compared cell by cell.
 */
#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "core/editor_area.h"
#include "data/DoubleDataColumn.h"
#include "data/NumberFormatting.h"
#include "data/TextDataColumn.h"
#include "data/ColumnLetterName.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"
#include "support/StructureLog.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QUndoGroup>
#include <QUndoStack>

#include <memory>
#include <random>

namespace {

// A double column that cannot grow past a row count, as if memory had run
// out.
class CappedColumn : public DoubleDataColumn
{
public:
    // The starting row count is not checked against the cap, which applies to later calls of
    // resize.
    CappedColumn(const ColumnInfo &info, int rows, int cap) : DoubleDataColumn(info, rows), m_cap(cap) {}
    // True means refused, as in the worksheet calls tested below. A refused request never reaches
    // the base class, so the column keeps its rows: with a cap of 100, resize(300) returns true
    // and leaves 100 rows, while resize(50) goes through.
    bool resize(int n) override { return n > m_cap ? true : DoubleDataColumn::resize(n); }

private:
    int m_cap;
};

// Installs a column factory for the life of the object: the first `good`
// columns are made as usual; after that, with kind Creation, none can be
// made; with kind Growth, columns are made that cannot grow.
class FailingFactory
{
public:
    enum Kind { None, Creation, Growth };

    // Kind None installs nothing, so a table-driven test can create the object in any case and let
    // the row decide whether something fails.
    FailingFactory(Kind kind, int good)
    {
        if (kind == None)
            return;
        // The counter lives on the heap because the lambda is not mutable and may be copied when
        // it is stored; all copies then count together. The columns of a window built afterwards
        // count too: with good = 7 and a window of 5 columns, two more can be made and the eighth
        // request fails.
        auto made = std::make_shared<int>(0);
        Worksheet::setColumnFactory([kind, good, made](int type, const ColumnInfo &info, int rows) {
            if ((*made)++ < good)
                return createColumn(type, info, rows);
            // A null column is how a factory reports that it could not make one.
            if (kind == Creation)
                return DataColumnPtr();
            // The cap equals the starting size, so the column can shrink and return to that size
            // but never grow past it. The requested type is ignored here: the result is a double
            // column whatever was asked for.
            return DataColumnPtr(QSharedPointer<CappedColumn>::create(info, rows, rows));
        });
    }
    // Takes the installed factory away again, also for kind None. The setting is static, so
    // without this it would leak into the tests that follow.
    ~FailingFactory() { Worksheet::setColumnFactory(nullptr); }
    // A copy would remove the factory in its own destructor while the first object still counts on
    // it.
    FailingFactory(const FailingFactory &) = delete;
    FailingFactory &operator=(const FailingFactory &) = delete;
};

// The invariants every operation keeps.
bool consistent(const DataWindow &w, QString *why)
{
    // Returns at the first broken rule and describes it in why, which is left alone when the
    // window is sound. Callers hand why to QVERIFY2, whose message argument is evaluated after the
    // check has filled it.
    const Worksheet &sheet = *w.worksheet();
    if (sheet.columnList().size() != sheet.columnCount()) {
        *why = QStringLiteral("%1 columns held, %2 counted").arg(sheet.columnList().size()).arg(sheet.columnCount());
        return false;
    }
    // The upper limits are 1000 columns and 1000000 rows, as the clipped cases further down show.
    // Zero rows is a legal size.
    if (sheet.columnCount() > Worksheet::MaxColumns || sheet.rowCount() < 0 || sheet.rowCount() > Worksheet::MaxRows) {
        *why = QStringLiteral("outside the limits");
        return false;
    }
    for (int c = 0; c < sheet.columnCount(); ++c) {
        const DataColumnPtr col = sheet.column(c);
        // A missing column and one of another length are both errors, because the worksheet has a
        // single row count for all its columns. In the message a missing column shows as -1 rows.
        if (!col || col->rowCount() != sheet.rowCount()) {
            *why = QStringLiteral("column %1 has %2 rows, the window %3")
                       .arg(c)
                       .arg(col ? col->rowCount() : -1)
                       .arg(sheet.rowCount());
            return false;
        }
    }
    return true;
}

// A data window made directly, closed (and so deleted) at the end of the
// test that made it.
struct WindowGuard
{
    explicit WindowGuard(DataWindow *w) : window(w) {}
    ~WindowGuard()
    {
        // The pointer is null if the test has already had the window deleted, and then there is
        // nothing to close.
        if (window) {
            // The tests write cells and so mark the window modified; the flag is cleared first so
            // that it closes as an unmodified one.
            window->setModifiedFlag(false);
            window->close();
        }
        // The window has WA_DeleteOnClose, and Qt carries that out through a deferred delete. No
        // event loop runs between the end of a test and cleanup, so the event is delivered here;
        // otherwise the window would still be counted as alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DataWindow *operator->() const { return window; }
    // A QPointer, so it turns null when the window is deleted by someone else and the destructor
    // does not touch a dead object.
    QPointer<DataWindow> window;
};

} // namespace

// The data window's model on hidden windows without frames: construction,
// copies, limits, bounds and queries, the raw operations with their
// signals and failures, type conversion and the curve-fit records.
class DataWindowModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newWindow();
    void idsAreNeverReused();
    void tooManyColumnsAreReported();
    void copyNames_data();
    void copyNames();
    void copyIsDeepAndUnmodified();
    void postedNote();
    void rowBlocks_data();
    void rowBlocks();
    void rawOperations_data();
    void rawOperations();
    void insertedColumnsTakeTheNextLetters();
    void clamps_data();
    void clamps();
    void filledRowsAndValidValues();
    void columnSelectionInfos();
    void clearAndShiftMatchAPlainModel_data();
    void clearAndShiftMatchAPlainModel();
    void dataSignalsOfClearAndShift();
    void convertColumn_data();
    void convertColumn();
    void convertColumnKeepsStatusAndFailsCleanly();
    void changeColumnTypeRaw();
    void copyColumnConverting();
    void cellWritesMarkValid();
    void valueColumnArguments_data();
    void valueColumnArguments();
    void curveFitRecords();
    void removedFitsTakeTheirItemsOffThePlot();
    void evaluateColumnFit_data();
    void evaluateColumnFit();
    void evaluateGeneralFitByName();
    void undoMacrosFollowTheRecordingFlag();
    void statusBarShowsTheCurrentCell();

private:
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    ZPApplication *app() const { return ZPApplication::instance(); }
    // Number of data windows alive before the test. The checks are relative to it, so they do not
    // depend on the count being zero when a test begins.
    int liveAtStart = 0;
};

void DataWindowModelTest::init()
{
    prompts()->clear();
    // Has to be read before the test creates its first window, since newWindow and cleanup compare
    // against it.
    liveAtStart = DataWindow::liveCount;
}

// Runs after the test function has returned, when its guards are already gone. A data window that
// outlives its test fails that same test here instead of disturbing the count of a later one.
void DataWindowModelTest::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, liveAtStart);
}

void DataWindowModelTest::newWindow()
{
    WindowGuard w(new DataWindow(10, 100));
    QCOMPARE(DataWindow::liveCount, liveAtStart + 1);
    QCOMPARE(w->name, QStringLiteral("Data %1").arg(w->windowId()));
    // The "[*]" is Qt's placeholder for the modified mark: it stays invisible until
    // setWindowModified(true) turns it into an asterisk.
    QCOMPARE(w->windowTitle(), w->name + QStringLiteral("[*]"));
    QCOMPARE(w->kind, 0);
    QCOMPARE(w->worksheet()->columnCount(), 10);
    QCOMPARE(w->worksheet()->rowCount(), 100);
    QString why;
    QVERIFY2(consistent(*w.window, &why), qPrintable(why));
    QStringList names;
    for (int c = 0; c < w->worksheet()->columnCount(); ++c)
        names << w->worksheet()->columnName(c);
    QCOMPARE(names.join(QString()), QStringLiteral("ABCDEFGHIJ"));
    QVERIFY(!w->modified);
    QVERIFY(!w->isWindowModified());
    QVERIFY(!w->worksheet()->undoRecordingOff);
    QVERIFY(!w->isPlotDataCopy());
    QCOMPARE(w->undoStack()->count(), 0);
    QVERIFY(!w->undoStack()->canUndo());
    QCOMPARE(w->size(), QSize(542, 325));
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!w->isVisible());
    // The stack joins the application's undo group when the window enters
    // the register.
    QVERIFY(!app()->undoGroup->stacks().contains(w->undoStack()));
    // Building the window is not enough for undo through the application: the stack is absent from
    // the group before this call and present after it.
    app()->addWindow(w.window, false);
    QVERIFY(app()->undoGroup->stacks().contains(w->undoStack()));

    // Each column takes the defaults of new columns.
    const DataWindowDefaults &d = app()->dataWindowDefaults;
    for (int c = 0; c < w->worksheet()->columnCount(); ++c) {
        QCOMPARE(w->worksheet()->columnType(c), d.columnType);
        const ColumnInfo *info = w->worksheet()->columnInfo(c);
        QVERIFY(info->sameFormat(d.numberFormat));
        QCOMPARE(info->alignment, d.alignment);
        QCOMPARE(info->font, d.dataFont);
        QCOMPARE(info->textBrush.color(), d.textColor);
        QCOMPARE(info->backgroundBrush.color(), d.backgroundColor);
        QVERIFY(w->worksheet()->isColumnEmpty(c));
    }
    QCOMPARE(prompts()->count(), 0);
}

// The first window is destroyed at the end of the inner scope, yet the next one gets first + 1 and
// not first again. A copy draws from the same counter, so it receives an id of its own and not
// that of its source.
void DataWindowModelTest::idsAreNeverReused()
{
    int first = 0;
    {
        WindowGuard a(new DataWindow(2, 1));
        first = a->windowId();
        QCOMPARE(a->dataWindowId, first);
    }
    WindowGuard b(new DataWindow(2, 1));
    WindowGuard c(new DataWindow(*b.window, nullptr));
    QCOMPARE(b->windowId(), first + 1);
    QCOMPARE(c->windowId(), first + 2);
}

void DataWindowModelTest::tooManyColumnsAreReported()
{
    // The request for 1200 columns is cut to 1000 and reported with one prompt, number 0. Being
    // cut does not mark the new window as modified.
    WindowGuard w(new DataWindow(1200, 3));
    QCOMPARE(w->worksheet()->columnCount(), 1000);
    // Letter names run A to Z for 0 to 25, AA to ZZ for 26 to 701, then three letters from 702.
    // Column 999 is 297 past that start, and 297 = 11 * 26 + 11, which gives A, L, L.
    QCOMPARE(w->worksheet()->columnName(999), QStringLiteral("ALL"));
    QCOMPARE(prompts()->numbers(), QVector<int>{0});
    QVERIFY(!w->modified);
}

void DataWindowModelTest::copyNames_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("kept");
    QTest::newRow("first copy") << "Data 3" << "Data 3";
    // The stamp of a copy has a colon: its copy is cut before the last "@",
    // keeping the space in front of it.
    QTest::newRow("copy of a copy") << "Data 3 @1:02:03 PM 04/05/2024" << "Data 3 ";
    // Both characters are needed before a name counts as stamped: an at-sign alone, or a colon
    // alone as in the next row, leaves the name whole.
    QTest::newRow("at-sign without colon") << "Run @ lab" << "Run @ lab";
    QTest::newRow("colon without at-sign") << "Run: 2" << "Run: 2";
    // The cut is made at the last at-sign, so the first one stays although a colon follows it too.
    // Cutting at the first would leave just "a".
    QTest::newRow("two stamps") << "a@b:c @d:e" << "a@b:c ";
}

void DataWindowModelTest::copyNames()
{
    QFETCH(QString, source);
    QFETCH(QString, kept);
    // A fixed moment, so that the whole name can be compared. An afternoon hour shows that the
    // stamp uses the 12-hour clock: 15:04:05 has to come out as 3:04:05.
    const QDateTime when(QDate(2024, 2, 29), QTime(15, 4, 5));
    const QString stamp = systemLocale().toString(when, QStringLiteral("h:mm:ss AP MM/dd/yyyy"));
    // The AM/PM text depends on the locale, so the digits before it and the date after it are
    // checked separately.
    QVERIFY(stamp.contains(QStringLiteral("3:04:05")));
    QVERIFY(stamp.endsWith(QStringLiteral("02/29/2024")));
    // The separator is added with its own space. A copy of a copy therefore has two spaces before
    // the new at-sign: "Data 3 " followed by " @" and the stamp.
    QCOMPARE(DataWindow::copyName(source, when), kept + QStringLiteral(" @") + stamp);
}

void DataWindowModelTest::copyIsDeepAndUnmodified()
{
    WindowGuard source(new DataWindow(3, 200));
    source->worksheet()->setCellValue(5, 0, 2.5);
    source->worksheet()->setCellText(6, 1, QStringLiteral("x"));
    QVERIFY(!source->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    // Written after the change to text, so it replaces whatever the earlier write and the
    // conversion left in this cell.
    source->worksheet()->setCellText(6, 1, QStringLiteral("label"));
    source->worksheet()->column(2)->curveFits.append(ColumnCurveFit(3));
    *source->postedNoteText() = QStringLiteral("a note");
    source->setWindowName(QStringLiteral("Data 3"));
    // The source is marked modified on purpose: only then does the check of the copy's flag show
    // that the flag is not carried over.
    source->setModifiedFlag(true);

    WindowGuard copy(new DataWindow(*source.window, nullptr));
    QCOMPARE(DataWindow::liveCount, liveAtStart + 2);
    // The copy is stamped with the current time, which the test cannot know, so just the part up
    // to the at-sign is compared.
    QVERIFY(copy->name.startsWith(QStringLiteral("Data 3 @")));
    QCOMPARE(copy->worksheet()->columnCount(), 3);
    QCOMPARE(copy->worksheet()->rowCount(), 200);
    QString why;
    QVERIFY2(consistent(*copy.window, &why), qPrintable(why));
    QVERIFY(!copy->modified);
    QCOMPARE(copy->undoStack()->count(), 0);
    QVERIFY(!copy->worksheet()->undoRecordingOff);
    // The copy is not laid out yet: it holds a view state that waits to be applied, whose window
    // size is taken from the source.
    QVERIFY(copy->isViewStatePending());
    QCOMPARE(copy->viewState().windowRect.size(), source->size());
    QCOMPARE(*copy->postedNoteText(), QStringLiteral("a note"));
    QCOMPARE(copy->noteEditor()->plainText(), QStringLiteral("a note"));
    QVERIFY(!copy->noteEditor()->isVisible());
    QCOMPARE(copy->worksheet()->columnType(1), int(AbstractDataColumn::TextType));
    QCOMPARE(copy->worksheet()->column(1)->text(6), QStringLiteral("label"));
    QCOMPARE(copy->worksheet()->countFitResults(), 1);
    QCOMPARE(copy->worksheet()->columnName(2), QStringLiteral("C"));

    // The copy's columns are its own.
    for (int c = 0; c < 3; ++c)
        QVERIFY(copy->worksheet()->column(c) != source->worksheet()->column(c));
    // Changing the source after the copy was made shows that no cell storage is shared: the copy
    // still reads 2.5.
    source->worksheet()->setCellValue(5, 0, 7);
    QCOMPARE(copy->worksheet()->column(0)->value(5), 2.5);
    // Mind the argument order: isValidValue takes the column first and then the row, while
    // setCellValue, setCellText and isValidCell take the row first.
    QVERIFY(copy->worksheet()->isValidValue(0, 5));
}

void DataWindowModelTest::postedNote()
{
    WindowGuard w(new DataWindow(2, 5));
    QVERIFY(w->postedNoteText()->isEmpty());
    QVERIFY(w->noteEditor());
    QCOMPARE(w->noteEditor()->isShowRowNumbersChecked(), app()->appSettings.showEditorRowNumbers);
    // Storing the text turns both kinds of line break used here, "\r\n" and a lone "\r", into
    // "\n".
    w->noteEditor()->setText(QStringLiteral("one\r\ntwo\rthree"), false);
    w->storePostedNoteText();
    QCOMPARE(*w->postedNoteText(), QStringLiteral("one\ntwo\nthree"));
    *w->postedNoteText() = QStringLiteral("replaced");
    // Writing through the pointer changes the stored text without the editor knowing. The signal
    // makes the editor load it, and loading must not leave the editor marked as modified.
    emit w->DWPostedNoteChanged(false);
    QCOMPARE(w->noteEditor()->plainText(), QStringLiteral("replaced"));
    QVERIFY(!w->noteEditor()->isModified());
}

// Rows are added in blocks of 100, so a request is rounded up to the next multiple: 1 gives 100,
// 100 stays 100 and 101 gives 200. Zero and negative requests add nothing.
void DataWindowModelTest::rowBlocks_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("added");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("one") << 1 << 100;
    QTest::newRow("a block") << 100 << 100;
    QTest::newRow("a row past a block") << 101 << 200;
    QTest::newRow("many") << 999999 << 1000000;
}

void DataWindowModelTest::rowBlocks()
{
    QFETCH(int, request);
    QFETCH(int, added);
    QCOMPARE(Worksheet::rowsForRequest(request), added);
}

void DataWindowModelTest::rawOperations_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // The meaning of a and b depends on the operation: the new count for setColumnCount and
    // setRowCount (b unused), position and number for insertColumnsRaw, first and last column
    // inclusive for deleteColumnsRaw, column and new type for changeColumnTypeRaw.
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("failKind");
    // The columns of the window itself are included in this number, since the factory is installed
    // before the window is built.
    QTest::addColumn<int>("goodColumns");   // columns the factory makes before failing
    QTest::addColumn<int>("refused");       // -1 for operations without a result
    QTest::addColumn<int>("columnsAfter");
    QTest::addColumn<int>("rowsAfter");
    // Not the same as "something changed": several requests that are clipped to nothing still set
    // the flag, while those refused for their arguments and those that ask for the present state
    // do not.
    QTest::addColumn<bool>("modifiedAfter");
    // The signals in the order seen, with the first and last index affected, both inclusive: ic
    // and dc for columns inserted and deleted, ir and dr for rows. The word memory comes last when
    // a memory error was signalled.
    QTest::addColumn<QString>("events");

    const int none = FailingFactory::None;
    const int creation = FailingFactory::Creation;
    const int growth = FailingFactory::Growth;
    QTest::newRow("column count up") << "setColumnCount" << 5 << 10 << 12 << 0 << none << 0 << -1 << 12 << 10 << true << "ic(5,11)";
    QTest::newRow("column count same") << "setColumnCount" << 5 << 10 << 5 << 0 << none << 0 << -1 << 5 << 10 << false << "";
    QTest::newRow("column count down") << "setColumnCount" << 5 << 10 << 3 << 0 << none << 0 << -1 << 3 << 10 << true << "dc(3,4)";
    // A worksheet keeps at least two columns, so a count of 1 becomes 2 and columns 2 to 4 are
    // deleted.
    QTest::newRow("column count down to 1 keeps 2") << "setColumnCount" << 5 << 10 << 1 << 0 << none << 0 << -1 << 2 << 10 << true << "dc(2,4)";
    // The count is raised to 2, which the window already has, so no signal is sent. The window is
    // marked modified all the same, unlike in the case where the present count is asked for
    // directly.
    QTest::newRow("column count 0 on 2 columns") << "setColumnCount" << 2 << 10 << 0 << 0 << none << 0 << -1 << 2 << 10 << true << "";
    QTest::newRow("column count past the limit") << "setColumnCount" << 990 << 2 << 5000 << 0 << none << 0 << -1 << 1000 << 2 << true << "ic(990,999)";
    // Five of the seven good columns go into the window, so two of the five requested can be made.
    // They are kept and announced as ic(5,6), and the failure is reported after that.
    QTest::newRow("column count, creation fails") << "setColumnCount" << 5 << 10 << 10 << 0 << creation << 7 << -1 << 7 << 10 << true << "ic(5,6) memory";
    QTest::newRow("column count, nothing made") << "setColumnCount" << 5 << 10 << 10 << 0 << creation << 5 << -1 << 5 << 10 << true << "memory";
    QTest::newRow("insert") << "insertColumnsRaw" << 5 << 10 << 1 << 2 << none << 0 << -1 << 7 << 10 << true << "ic(1,2)";
    // A position outside the table is moved to the nearest end: -3 inserts at 0, and 9 in the next
    // row appends after the last of 5 columns.
    QTest::newRow("insert before the first") << "insertColumnsRaw" << 5 << 10 << -3 << 2 << none << 0 << -1 << 7 << 10 << true << "ic(0,1)";
    QTest::newRow("insert past the last") << "insertColumnsRaw" << 5 << 10 << 9 << 2 << none << 0 << -1 << 7 << 10 << true << "ic(5,6)";
    // With 998 columns there is room for two, so of the five requested two are inserted. At 1000
    // columns, in the next row, none fit and no signal is sent.
    QTest::newRow("insert up to the limit") << "insertColumnsRaw" << 998 << 2 << 0 << 5 << none << 0 << -1 << 1000 << 2 << true << "ic(0,1)";
    QTest::newRow("insert at the limit") << "insertColumnsRaw" << 1000 << 2 << 0 << 1 << none << 0 << -1 << 1000 << 2 << true << "";
    QTest::newRow("insert none") << "insertColumnsRaw" << 5 << 10 << 1 << 0 << none << 0 << -1 << 5 << 10 << true << "";
    // The window uses five of the six good columns, so one of three is inserted, at position 2.
    // What could be made stays in the table.
    QTest::newRow("insert, creation fails") << "insertColumnsRaw" << 5 << 10 << 2 << 3 << creation << 6 << -1 << 6 << 10 << true << "ic(2,2) memory";
    QTest::newRow("delete") << "deleteColumnsRaw" << 4 << 10 << 1 << 2 << none << 0 << 0 << 2 << 10 << true << "dc(1,2)";
    QTest::newRow("delete one of 3") << "deleteColumnsRaw" << 3 << 10 << 0 << 0 << none << 0 << 0 << 2 << 10 << true << "dc(0,0)";
    // A deletion that would leave fewer than two columns is refused as a whole and not trimmed.
    // From 3 columns one may go, as in the row above, but not two.
    QTest::newRow("delete from 2 columns") << "deleteColumnsRaw" << 2 << 10 << 0 << 0 << none << 0 << 1 << 2 << 10 << false << "";
    // Deleting every column of a 3-column window would leave none.
    QTest::newRow("delete all of 3") << "deleteColumnsRaw" << 3 << 10 << 0 << 2 << none << 0 << 1 << 3 << 10 << false << "";
    QTest::newRow("delete 2 of 3") << "deleteColumnsRaw" << 3 << 10 << 1 << 2 << none << 0 << 1 << 3 << 10 << false << "";
    QTest::newRow("delete reversed") << "deleteColumnsRaw" << 5 << 10 << 3 << 1 << none << 0 << 1 << 5 << 10 << false << "";
    QTest::newRow("delete past the last") << "deleteColumnsRaw" << 5 << 10 << 3 << 5 << none << 0 << 1 << 5 << 10 << false << "";
    QTest::newRow("rows up") << "setRowCount" << 3 << 100 << 250 << 0 << none << 0 << -1 << 3 << 250 << true << "ir(100,249)";
    QTest::newRow("rows same") << "setRowCount" << 3 << 100 << 100 << 0 << none << 0 << -1 << 3 << 100 << false << "";
    QTest::newRow("rows down") << "setRowCount" << 3 << 100 << 10 << 0 << none << 0 << -1 << 3 << 10 << true << "dr(10,99)";
    QTest::newRow("rows below 0") << "setRowCount" << 3 << 100 << -5 << 0 << none << 0 << -1 << 3 << 0 << true << "dr(0,99)";
    QTest::newRow("rows past the limit") << "setRowCount" << 2 << 100 << 2000000 << 0 << none << 0 << -1 << 2 << 1000000 << true << "ir(100,999999)";
    // The request is clipped to the 1000000 rows already there, so nothing is inserted, yet the
    // window counts as modified. Asking for exactly the present number, as in "rows same", leaves
    // the flag alone.
    QTest::newRow("rows at the limit") << "setRowCount" << 2 << 1000000 << 1000001 << 0 << none << 0 << -1 << 2 << 1000000 << true << "";
    // Columns 0 and 1 can grow, 2 and 3 cannot. The operation is all or nothing: columns that had
    // already grown must be back at 100 rows, or the check of equal lengths fails.
    QTest::newRow("rows, a column cannot grow") << "setRowCount" << 4 << 100 << 300 << 0 << growth << 2 << -1 << 4 << 100 << true << "memory";
    QTest::newRow("rows from 0") << "setRowCount" << 3 << 0 << 1 << 0 << none << 0 << -1 << 3 << 1 << true << "ir(0,0)";
    // Type numbers as the conversion table below uses them: 0 float, 1 text, 2 date, 3 double, 4
    // integer. New columns are doubles here, which is why a change to 3 counts as no change.
    QTest::newRow("type change") << "changeColumnTypeRaw" << 3 << 10 << 1 << 1 << none << 0 << 0 << 3 << 10 << true << "";
    QTest::newRow("type change, same type") << "changeColumnTypeRaw" << 3 << 10 << 1 << 3 << none << 0 << 0 << 3 << 10 << false << "";
    QTest::newRow("type change, invalid column") << "changeColumnTypeRaw" << 3 << 10 << 3 << 1 << none << 0 << 1 << 3 << 10 << false << "";
    QTest::newRow("type change, unknown type") << "changeColumnTypeRaw" << 3 << 10 << 0 << 7 << none << 0 << 1 << 3 << 10 << false << "";
    // The three good columns are used up by the window, so the converted column cannot be made.
    // The call is refused, and still the window ends up modified.
    QTest::newRow("type change, creation fails") << "changeColumnTypeRaw" << 3 << 10 << 0 << 0 << creation << 3 << 1 << 3 << 10 << true << "memory";
}

void DataWindowModelTest::rawOperations()
{
    QFETCH(QString, op);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, failKind);
    QFETCH(int, goodColumns);
    QFETCH(int, refused);
    QFETCH(int, columnsAfter);
    QFETCH(int, rowsAfter);
    QFETCH(bool, modifiedAfter);
    QFETCH(QString, events);

    // Declared before the window for two reasons: the window's own columns have to be counted, and
    // the factory has to stay in place until the window is destroyed.
    FailingFactory factory(FailingFactory::Kind(failKind), goodColumns);
    WindowGuard w(new DataWindow(columns, rows));
    QCOMPARE(w->worksheet()->columnCount(), columns);
    QVERIFY(!w->modified);
    // A value in the last row tells whether rows survive a failed growth.
    if (w->worksheet()->rowCount() > 0)
        w->worksheet()->setCellValue(w->worksheet()->rowCount() - 1, 0, 42);
    // Writing the marker value set the flag, so it is cleared again; otherwise modifiedAfter could
    // not tell what the operation did.
    w->setModifiedFlag(false);
    prompts()->clear();

    // Starts listening after the set-up, so the events compared below come from the tested
    // operation alone.
    StructureLog log(w.window);
    // Stays -1 for operations that return nothing, which is what the refused column of the table
    // holds for them.
    int result = -1;
    if (op == QLatin1String("setColumnCount"))
        w->worksheet()->setColumnCount(a);
    else if (op == QLatin1String("insertColumnsRaw"))
        w->worksheet()->insertColumnsRaw(a, b);
    else if (op == QLatin1String("deleteColumnsRaw"))
        result = w->worksheet()->deleteColumnsRaw(a, b);
    else if (op == QLatin1String("setRowCount"))
        w->worksheet()->setRowCount(a);
    else if (op == QLatin1String("changeColumnTypeRaw"))
        result = w->worksheet()->changeColumnTypeRaw(a, b, false);
    else
        QFAIL("unknown operation");

    QCOMPARE(result, refused);
    QCOMPARE(w->worksheet()->columnCount(), columnsAfter);
    QCOMPARE(w->worksheet()->rowCount(), rowsAfter);
    QCOMPARE(w->modified, modifiedAfter);
    QString why;
    QVERIFY2(consistent(*w.window, &why), qPrintable(why));
    QVERIFY2(log.faults.isEmpty(), qPrintable(log.faults.join(QStringLiteral("; "))));
    QStringList seen = log.events;
    // Added once at the end however many errors were signalled, so the table needs a single word
    // for it.
    if (log.memoryErrors)
        seen << QStringLiteral("memory");
    QCOMPARE(seen.join(QLatin1Char(' ')), events);
    QCOMPARE(log.memoryErrors > 0, events.contains(QLatin1String("memory")));
    // A memory failure is reported to the user once.
    QCOMPARE(prompts()->numbers(), log.memoryErrors ? QVector<int>{4} : QVector<int>());
    // After the refused growth to 300 rows the last row is still row 99, and it must still hold
    // the 42 written before.
    if (failKind == FailingFactory::Growth && w->worksheet()->rowCount() > 0)
        QCOMPARE(w->worksheet()->column(0)->value(w->worksheet()->rowCount() - 1), 42.0);
    // The names still follow the positions of the columns made in order.
    if (op == QLatin1String("setColumnCount"))
        for (int c = 0; c < w->worksheet()->columnCount(); ++c)
            QCOMPARE(w->worksheet()->columnName(c), columnLetterName(c));
}

// Inserted columns are not named by their position: the window has used A to E, so the new ones
// become F and G, and the columns they push to the right keep their names.
void DataWindowModelTest::insertedColumnsTakeTheNextLetters()
{
    WindowGuard w(new DataWindow(5, 10));
    w->worksheet()->insertColumnsRaw(1, 2);
    QStringList names;
    for (int c = 0; c < w->worksheet()->columnCount(); ++c)
        names << w->worksheet()->columnName(c);
    QCOMPARE(names.join(QLatin1Char(' ')), QStringLiteral("A F G B C D E"));
}

void DataWindowModelTest::clamps_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("clampedRow");
    QTest::addColumn<int>("clampedColumn");
    QTest::newRow("inside") << 4 << 100 << 50 << 2 << 50 << 2;
    QTest::newRow("below") << 4 << 100 << -3 << -1 << 0 << 0;
    QTest::newRow("above") << 4 << 100 << 100 << 4 << 99 << 3;
    QTest::newRow("far above") << 4 << 100 << 1 << 1000000 << 1 << 3;
    // A table without rows has no valid row, but the clamp still answers 0. Callers therefore have
    // to check the row count before they use a clamped row.
    QTest::newRow("no rows") << 4 << 0 << 5 << 1 << 0 << 1;
    QTest::newRow("no rows, below") << 4 << 0 << -5 << 1 << 0 << 1;
}

void DataWindowModelTest::clamps()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, clampedRow);
    QFETCH(int, clampedColumn);
    WindowGuard w(new DataWindow(columns, rows));
    // A cell is valid exactly when clamping would not move it. The row count is tested as well,
    // because in an empty table the clamped row 0 does not exist.
    QCOMPARE(w->worksheet()->isValidCell(row, column), row == clampedRow && column == clampedColumn && rows > 0);
    // Copies, because clampRow and clampColumn change their argument and also return the result;
    // both ways are compared.
    int r = row, c = column;
    QCOMPARE(w->worksheet()->clampRow(r), clampedRow);
    QCOMPARE(w->worksheet()->clampColumn(c), clampedColumn);
    QCOMPARE(r, clampedRow);
    QCOMPARE(c, clampedColumn);
    DataTableCell cell(row, column);
    w->worksheet()->clampCell(cell);
    QCOMPARE(cell, DataTableCell(clampedRow, clampedColumn));
    DataTableCellRange range(row, column, row, column);
    QCOMPARE(w->worksheet()->clampRange(range), DataTableCellRange(clampedRow, clampedColumn, clampedRow, clampedColumn));
}

void DataWindowModelTest::filledRowsAndValidValues()
{
    WindowGuard w(new DataWindow(4, 100));
    // The arguments are first row, last row, first column, last column, and a last row of -1 means
    // the end of the table. When nothing is found the two searches answer differently: NoFilledRow
    // from the top, -1 from the bottom.
    QCOMPARE(w->worksheet()->firstFilledRow(0, -1, 0, 3), Worksheet::NoFilledRow);
    QCOMPARE(w->worksheet()->lastFilledRow(0, -1, 0, 3, false), -1);
    QVERIFY(w->worksheet()->isColumnEmpty(1));

    // The layout the queries below rely on: column 1 is filled in rows 10, 20 and 30, column 2 in
    // rows 15, 20 and 40, column 3 in row 99. Row 30 of column 1 and row 40 of column 2 are
    // masked.
    w->worksheet()->setCellValue(10, 1, 1.5);
    w->worksheet()->setCellValue(20, 1, 2.5);
    w->worksheet()->setCellValue(30, 1, 3.5);
    w->worksheet()->column(1)->setMasked(30);
    w->worksheet()->setCellValue(15, 2, -1);
    w->worksheet()->setCellValue(20, 2, -2);
    w->worksheet()->setCellValue(40, 2, -4);
    w->worksheet()->column(2)->setMasked(40);
    w->worksheet()->setCellValue(99, 3, 9);
    QVERIFY(!w->worksheet()->isColumnEmpty(1));
    QVERIFY(w->worksheet()->isColumnEmpty(0));
    // A column that does not exist counts as empty and is not an error.
    QVERIFY(w->worksheet()->isColumnEmpty(7));

    QCOMPARE(w->worksheet()->firstFilledRow(0, -1, 0, 3), 10);
    // The result is the smallest row over all the columns searched: from row 11 on column 1 has 20
    // and column 2 has 15, so 15 is returned.
    QCOMPARE(w->worksheet()->firstFilledRow(11, -1, 0, 2), 15);
    QCOMPARE(w->worksheet()->firstFilledRow(11, 14, 0, 2), Worksheet::NoFilledRow);
    // A reversed column range finds nothing, whereas bounds beyond the table, as in the next
    // check, are cut to it.
    QCOMPARE(w->worksheet()->firstFilledRow(0, -1, 2, 1), Worksheet::NoFilledRow);
    QCOMPARE(w->worksheet()->firstFilledRow(0, 500, -5, 50), 10);
    QCOMPARE(w->worksheet()->firstFilledRowInRange(DataTableCellRange(16, 1, 99, 2)), 20);
    QCOMPARE(w->worksheet()->lastFilledRow(0, -1, 0, 3, false), 99);
    // The last argument decides about masked cells: with false the masked row 40 counts as filled,
    // with true it is passed over and row 20 is the last.
    QCOMPARE(w->worksheet()->lastFilledRow(0, -1, 1, 2, false), 40);
    QCOMPARE(w->worksheet()->lastFilledRow(0, -1, 1, 2, true), 20);
    QCOMPARE(w->worksheet()->lastFilledRow(0, 19, 1, 2, true), 15);
    QCOMPARE(w->worksheet()->lastFilledRowInRange(DataTableCellRange(0, 1, 35, 1), false), 30);
    QCOMPARE(w->worksheet()->lastFilledRowInRange(DataTableCellRange(0, 1, 35, 1), true), 20);

    QVERIFY(w->worksheet()->isValidValue(1, 10));
    QVERIFY(!w->worksheet()->isValidValue(1, 30));   // masked
    QVERIFY(!w->worksheet()->isValidValue(1, 11));   // empty
    QVERIFY(!w->worksheet()->isValidValue(4, 10));
    QVERIFY(!w->worksheet()->isValidValue(1, 100));

    QVector<double> values;
    w->worksheet()->collectValidValues(values, -10, 1000, 1);
    // The row bounds are cut to the table, and the masked 3.5 in row 30 is left out.
    QCOMPARE(values, QVector<double>({1.5, 2.5}));
    values.clear();
    w->worksheet()->collectValidValues(values, 11, 25, 1);
    QCOMPARE(values, QVector<double>{2.5});
    QVector<double> x, y;
    // A pair needs a valid value in both columns of the same row. Row 20 is the only such row,
    // which gives 2.5 and -2.
    w->worksheet()->collectValidPairs(x, y, 0, 99, 1, 2);
    QCOMPARE(x, QVector<double>{2.5});
    QCOMPARE(y, QVector<double>{-2});
}

void DataWindowModelTest::columnSelectionInfos()
{
    WindowGuard w(new DataWindow(4, 10));
    // A last column of -1 stands for the last one in the table. One that is too large, like 50
    // below, is cut to it, and a reversed range gives an empty list.
    const QVector<ColumnSelectionInfo> all = w->worksheet()->columnSelectionInfos(0, -1);
    QCOMPARE(all.size(), 4);
    QCOMPARE(all.at(3).name, QStringLiteral("D"));
    QCOMPARE(all.at(3).column, 3);
    const QVector<ColumnSelectionInfo> some = w->worksheet()->columnSelectionInfos(2, 50);
    QCOMPARE(some.size(), 2);
    QCOMPARE(some.at(0).column, 2);
    QVERIFY(w->worksheet()->columnSelectionInfos(3, 1).isEmpty());
}

namespace {

// The plain model of a worksheet the raw row operations are checked
// against: a status word and a text per cell, worked on row by row.
struct PlainSheet
{
    struct Cell
    {
        quint16 status = 0;
        QString value;
    };
    QVector<QVector<Cell>> columns;

    // Takes a snapshot of all cells through the column interface. It does not fill textColumn, so
    // a caller that goes on to clear or shift must set that itself.
    static PlainSheet of(const DataWindow &w)
    {
        PlainSheet s;
        for (int c = 0; c < w.worksheet()->columnCount(); ++c) {
            const DataColumnPtr col = w.worksheet()->column(c);
            QVector<Cell> cells(col->rowCount());
            for (int r = 0; r < cells.size(); ++r) {
                cells[r].status = col->statusWord(r);
                // Seventeen significant digits tell any two different doubles apart, so comparing
                // the texts is as strict as comparing the values.
                cells[r].value = col->type() == AbstractDataColumn::TextType ? col->text(r)
                                                                             : QString::number(col->value(r), 'g', 17);
            }
            s.columns << cells;
        }
        return s;
    }

    int rows() const { return columns.isEmpty() ? 0 : columns.at(0).size(); }

    // One bad index makes the whole request a no-op; nothing is cut to the table. With shiftUp the
    // rows below the block close the gap and blanks come in at the end: in 10 rows, clearing 2 to
    // 4 moves rows 5 to 9 to 2 to 6 and leaves 7 to 9 blank.
    void clear(int fr, int lr, int fc, int lc, bool shiftUp)
    {
        const int n = rows();
        if (fc < 0 || lc < 0 || fc >= columns.size() || lc >= columns.size() || fr < 0 || lr < 0 || fr >= n
            || lr >= n || fr > lr)
            return;
        const int span = lr - fr + 1;
        for (int c = fc; c <= lc; ++c) {
            QVector<Cell> &cells = columns[c];
            for (int r = fr; r <= lr; ++r)
                cells[r] = empty(c);
            const int last = cells.size() - 1;
            // If the block reaches the last row there is nothing below to move, and clearing it
            // was enough.
            if (shiftUp && lr < last) {
                // Runs from the top down: a cell is read before the copying gets far enough to
                // overwrite it.
                for (int r = lr + 1; r <= last; ++r)
                    cells[r - span] = cells[r];
                for (int r = last - span + 1; r <= last; ++r)
                    cells[r] = empty(c);
            }
        }
    }

    // Unlike clear, this cuts the rows to the table and refuses just bad columns and a reversed
    // range. Rows -2 to -1 therefore become row 0, which is then really moved. The order of the
    // rows is tested before the cut.
    void shiftDown(int fr, int lr, int count, int fc, int lc)
    {
        if (fc < 0 || lc < 0 || fc >= columns.size() || lc >= columns.size() || fr > lr)
            return;
        for (int c = fc; c <= lc; ++c) {
            if (count <= 0)
                continue;
            QVector<Cell> &cells = columns[c];
            const int last = cells.size() - 1;
            const int h = std::max(0, std::min(lr, last));
            // Nothing moves unless the whole block fits below. With 10 rows, rows 2 to 4 can go
            // down by 5 (4 + 5 = 9) but not by 6. The columns have equal lengths, so leaving the
            // loop at the first one skips them all.
            if (last < h + count)
                break;
            const int f = std::max(0, std::min(fr, last));
            // Runs from the bottom up, since source and target overlap when count is smaller than
            // the block; from the top, rows would be overwritten before they are read.
            for (int r = h; r >= f; --r)
                cells[r + count] = cells[r];
            // Blanks exactly count rows from the start of the block. Rows 2 to 3 moved by 4 land
            // in 6 to 7 and rows 2 to 5 become blank, so old contents of rows 4 and 5 are lost as
            // well.
            for (int r = f; r < f + count; ++r)
                cells[r] = empty(c);
        }
    }

    // A blank cell has status 0 and a reset value, not just a cleared status: an empty text, or
    // "0" as the snapshot writes a zero. A worksheet that left the old number behind would be
    // caught by this.
    Cell empty(int c) const
    {
        Cell cell;
        cell.value = textColumn.value(c) ? QString() : QStringLiteral("0");
        return cell;
    }

    // Tells for each column whether it holds text. Columns past the end of the list count as
    // number columns, because value() then returns false.
    QVector<bool> textColumn;
};

} // namespace

void DataWindowModelTest::clearAndShiftMatchAPlainModel_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds, so a failing run can be repeated with the same steps. The seed is part of the
    // row's name and can be picked on the command line.
    for (quint32 seed : {1u, 7u, 42u, 2024u, 99991u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void DataWindowModelTest::clearAndShiftMatchAPlainModel()
{
    QFETCH(quint32, seed);
    std::mt19937 random(seed);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };

    const int rows = pick(1, 60);
    WindowGuard w(new DataWindow(4, rows));
    // Columns 1 to 3 become text, float and integer while column 0 keeps its default type, so the
    // same steps run over different kinds of storage.
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::FloatType, false));
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(3, AbstractDataColumn::LongType, false));
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < rows; ++r) {
            // Of ten outcomes three leave the cell empty, six fill it, and the 9 fills and masks
            // it.
            const int dice = pick(0, 9);
            if (dice < 3)
                continue;   // empty
            if (c == 1)
                w->worksheet()->setCellText(r, c, QStringLiteral("t%1").arg(pick(0, 999)));
            else
                w->worksheet()->setCellValue(r, c, pick(-500, 500) / 4.0);
            if (dice == 9)
                w->worksheet()->column(c)->setMasked(r);
        }
    }

    // Taken after filling, so the model starts from what the columns really store, including any
    // rounding in the float and integer columns.
    PlainSheet plain = PlainSheet::of(*w.window);
    // The snapshot leaves this empty; without it the blanks in column 1 would be expected as "0"
    // instead of an empty text.
    plain.textColumn = {false, true, false, false};
    for (int step = 0; step < 60; ++step) {
        // Mostly sound requests, some out of the table or reversed.
        const int fr = pick(-2, rows + 1);
        const int lr = pick(-2, rows + 1);
        // Columns exist from 0 to 3, so -1 and 4 are just outside, as -2, -1, rows and rows + 1
        // are for the rows.
        const int fc = pick(-1, 4);
        const int lc = pick(-1, 4);
        QString what;
        if (pick(0, 1)) {
            const bool shiftUp = pick(0, 1);
            (void)w->worksheet()->clearRowRangeRaw(fr, lr, fc, lc,
                                                   shiftUp ? BlockOption::ShiftUp | BlockOption::EmitSignal
                                                           : BlockOption::EmitSignal);
            plain.clear(fr, lr, fc, lc, shiftUp);
            what = QStringLiteral("clear %1..%2 of %3..%4%5").arg(fr).arg(lr).arg(fc).arg(lc).arg(shiftUp ? " up" : "");
        } else {
            const int count = pick(-1, rows);
            w->worksheet()->shiftRowsDownRaw(fr, lr, count, fc, lc, true);
            plain.shiftDown(fr, lr, count, fc, lc);
            what = QStringLiteral("shift %1..%2 by %3 of %4..%5").arg(fr).arg(lr).arg(count).arg(fc).arg(lc);
        }
        // All cells are compared after each step and not just at the end, so the message names the
        // very step at which the two went apart.
        const PlainSheet now = PlainSheet::of(*w.window);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < rows; ++r) {
                const PlainSheet::Cell &got = now.columns.at(c).at(r);
                const PlainSheet::Cell &want = plain.columns.at(c).at(r);
                if (got.status != want.status || got.value != want.value)
                    QFAIL(qPrintable(QStringLiteral("after step %1 (%2): cell %3,%4 is %5 '%6', expected %7 '%8'")
                                         .arg(step)
                                         .arg(what)
                                         .arg(r)
                                         .arg(c)
                                         .arg(got.status)
                                         .arg(got.value)
                                         .arg(want.status)
                                         .arg(want.value)));
            }
        }
    }
    QString why;
    QVERIFY2(consistent(*w.window, &why), qPrintable(why));
}

void DataWindowModelTest::dataSignalsOfClearAndShift()
{
    WindowGuard w(new DataWindow(5, 100));
    QSignalSpy data(w.window->worksheet(), &Worksheet::DWinDataModified);
    QVERIFY(!w->worksheet()->clearRowRangeRaw(10, 20, 1, 2, BlockOption::EmitSignal));
    // The signal carries first row, first column, last row, last column. Taking it out of the list
    // lets the isEmpty check below catch any that were not expected.
    QCOMPARE(data.takeFirst(), QVariantList({10, 1, 20, 2}));
    // Shifting up reaches to the last row and the last column.
    QVERIFY(!w->worksheet()->clearRowRangeRaw(10, 20, 1, 2, BlockOption::ShiftUp | BlockOption::EmitSignal));
    QCOMPARE(data.takeFirst(), QVariantList({10, 1, 99, 4}));
    // Without EmitSignal the rows are still shifted, but no signal is sent.
    QVERIFY(!w->worksheet()->clearRowRangeRaw(10, 20, 1, 2, BlockOption::ShiftUp));
    // Row 100 and, in the next call, column 5 are one past the end. Both calls are refused and
    // must not announce a change.
    QVERIFY(w->worksheet()->clearRowRangeRaw(10, 100, 1, 2, BlockOption::EmitSignal));
    QVERIFY(w->worksheet()->clearRowRangeRaw(10, 20, 1, 5, BlockOption::EmitSignal));
    QVERIFY(data.isEmpty());
    w->worksheet()->shiftRowsDownRaw(10, 20, 5, 0, 1, true);
    // The range covers the block and the place it moves to: rows 10 to 20 moved by 5 end at row
    // 25.
    QCOMPARE(data.takeFirst(), QVariantList({10, 0, 25, 1}));
    w->worksheet()->shiftRowsDownRaw(10, 20, 5, 0, 1, false);
    QVERIFY(data.isEmpty());
}

void DataWindowModelTest::convertColumn_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("input");    // a text, or a number for number columns
    QTest::addColumn<QString>("output");   // the converted cell, as text or as a number
    QTest::addColumn<QString>("back");     // the cell converted back to the first type
    QTest::newRow("text to double") << 1 << 3 << "12.5" << "12.5" << "12.5";
    QTest::newRow("text to double, thousands") << 1 << 3 << "1,234.5" << "1234.5" << "1234.5";
    // A text that is not a number becomes 0 and the cell stays filled, so converting back gives
    // "0" and not an empty cell.
    QTest::newRow("text to double, not a number") << 1 << 3 << "abc" << "0" << "0";
    QTest::newRow("text to integer") << 1 << 4 << "-42" << "-42" << "-42";
    QTest::newRow("text to float") << 1 << 0 << "0.1" << QString::number(double(0.1f), 'g', 17) << "0.1";
    // Dates are stored as seconds counted from 1/1/1904, so the day after it is 24 * 3600 = 86400.
    QTest::newRow("text to date") << 1 << 2 << "1/2/1904" << "86400" << "1/2/1904";
    QTest::newRow("double to text") << 3 << 1 << "12.5" << "12.5" << "12.5";
    // Texts are written with five significant digits, and what is cut off does not come back: the
    // round trip returns 0.33333. In the next row 123456789 returns as 123460000.
    QTest::newRow("double to text, five digits") << 3 << 1 << "0.333333333" << "0.33333" << "0.33333";
    QTest::newRow("double to text, large") << 3 << 1 << "123456789" << "1.2346e+08" << "123460000";
    QTest::newRow("integer to text") << 4 << 1 << "-7" << "-7" << "-7";
    QTest::newRow("date to text") << 2 << 1 << "86400" << "1/2/1904" << "86400";
    QTest::newRow("double to float") << 3 << 0 << "0.1" << QString::number(double(0.1f), 'g', 17) << QString::number(double(0.1f), 'g', 17);
    // The fraction is dropped and not rounded: 2.7 becomes 2.
    QTest::newRow("double to integer") << 3 << 4 << "2.7" << "2" << "2";
    QTest::newRow("integer to double") << 4 << 3 << "123456" << "123456" << "123456";
    QTest::newRow("float to double") << 0 << 3 << "0.5" << "0.5" << "0.5";
}

void DataWindowModelTest::convertColumn()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, back);
    ColumnInfo info = app()->dataWindowDefaults.makeDefaultColumnInfo(QStringLiteral("K"));
    info.setFlagWord(0);   // trailing zeros stripped, no separators
    info.setDateFormat(1);
    // Three rows with the middle one filled, so that it can be seen that the empty neighbours stay
    // empty.
    DataColumnPtr column = createColumn(from, info, 3);
    if (from == AbstractDataColumn::TextType)
        setCellText(*column, 1, input);
    else
        setCellValue(*column, 1, input.toDouble());
    column->curveFits.append(ColumnCurveFit(0));
    // A second reference to the old column. convertColumn puts a new column into the pointer it is
    // given and leaves the old object alone, so the old one can still be inspected at the end.
    const DataColumnPtr before = column;

    QVERIFY(!Worksheet::convertColumn(column, to));
    QVERIFY(column != before);
    QCOMPARE(column->type(), to);
    QCOMPARE(column->info, info);
    QCOMPARE(column->rowCount(), 3);
    QVERIFY(column->isValidValue(1));
    QVERIFY(!column->hasValue(0) && !column->hasValue(2));
    const QString got = to == AbstractDataColumn::TextType ? column->text(1)
                                                           : QString::number(column->value(1), 'g', 17);
    QCOMPARE(got, output);

    // And back: what was shown is what returns.
    DataColumnPtr returned = column;
    QVERIFY(!Worksheet::convertColumn(returned, from));
    QCOMPARE(returned->type(), from);
    QVERIFY(returned->isValidValue(1));
    if (from == AbstractDataColumn::TextType)
        QCOMPARE(returned->text(1), back);
    else
        QCOMPARE(returned->value(1), back.toDouble());

    // The old column is untouched and converting to its own type does
    // nothing.
    QCOMPARE(before->type(), from);
    DataColumnPtr same = column;
    QVERIFY(!Worksheet::convertColumn(same, to));
    // The pointer itself is unchanged, so no new column was made.
    QCOMPARE(same, column);
}

void DataWindowModelTest::convertColumnKeepsStatusAndFailsCleanly()
{
    const ColumnInfo info = app()->dataWindowDefaults.makeDefaultColumnInfo(QStringLiteral("A"));
    DataColumnPtr column = createColumn(AbstractDataColumn::DoubleType, info, 4);
    setCellValue(*column, 0, 1);
    setCellValue(*column, 1, 2);
    column->setMasked(1);
    // Row 3 was never given a value; this sets a single foreign bit in its status word.
    column->setStatusWord(3, 0x40);   // bits besides the two known ones travel along
    DataColumnPtr text = column;
    QVERIFY(!Worksheet::convertColumn(text, AbstractDataColumn::TextType));
    QCOMPARE(text->statusWords(), column->statusWords());
    QCOMPARE(text->text(1), formatColumnValue(2, info, 3));   // masked cells are converted too
    QCOMPARE(text->text(2), QString());
    DataColumnPtr back = text;
    QVERIFY(!Worksheet::convertColumn(back, AbstractDataColumn::DoubleType));
    QCOMPARE(back->value(0), 1.0);
    QCOMPARE(back->value(1), 2.0);
    QCOMPARE(back->statusWords(), column->statusWords());

    // Installed after the conversions above, since with 0 good columns any request made from here
    // on fails.
    FailingFactory factory(FailingFactory::Creation, 0);
    DataColumnPtr kept = column;
    QVERIFY(Worksheet::convertColumn(kept, AbstractDataColumn::TextType));
    // On failure the caller's pointer still holds the old column, so no data is lost. A null
    // column is refused as well.
    QCOMPARE(kept, column);
    DataColumnPtr none;
    QVERIFY(Worksheet::convertColumn(none, AbstractDataColumn::TextType));
}

void DataWindowModelTest::changeColumnTypeRaw()
{
    WindowGuard w(new DataWindow(3, 10));
    w->worksheet()->setCellValue(4, 1, 12.5);
    w->setModifiedFlag(false);
    QSignalSpy data(w.window->worksheet(), &Worksheet::DWinDataModified);
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, true));
    // The whole column is reported, rows 0 to 9 of column 1, because the conversion replaces all
    // its cells.
    QCOMPARE(data.takeFirst(), QVariantList({0, 1, 9, 1}));
    QVERIFY(w->modified);
    QVERIFY(w->worksheet()->isTextColumn(1));
    QCOMPARE(w->worksheet()->columnName(1), QStringLiteral("B"));
    QCOMPARE(w->worksheet()->column(1)->text(4), formatColumnValue(12.5, w->worksheet()->columnNumberFormat(1), 3));
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::DoubleType, false));
    QVERIFY(data.isEmpty());
    QCOMPARE(w->worksheet()->column(1)->value(4), 12.5);
    QVERIFY(w->worksheet()->isValidValue(1, 4));
}

void DataWindowModelTest::copyColumnConverting()
{
    const DataColumnPtr numbers = createColumn(AbstractDataColumn::DoubleType, ColumnInfo(), 3);
    setCellValue(*numbers, 0, 1.25);
    setCellValue(*numbers, 2, -8);
    numbers->setMasked(2);
    const DataColumnPtr texts = createColumn(AbstractDataColumn::TextType, ColumnInfo(), 5);
    setCellText(*texts, 0, QStringLiteral("old"));
    setCellText(*texts, 3, QStringLiteral("keep"));

    // Number into text from row 1: rows 1..3 take the converted cells.
    QVERIFY(!Worksheet::copyColumnConverting(texts, 1, numbers));
    QCOMPARE(texts->text(0), QStringLiteral("old"));
    // A number turned into text is formatted by the source column's info.
    QCOMPARE(texts->text(1), formatColumnValue(1.25, numbers->info, 3));
    QCOMPARE(texts->text(2), QString());
    // An empty source cell is copied as empty, and the mask of the last source row arrives in
    // target row 3.
    QVERIFY(!texts->hasValue(2));
    QCOMPARE(texts->text(3), formatColumnValue(-8, numbers->info, 3));
    QVERIFY(texts->isMasked(3));
    QVERIFY(!texts->hasValue(4));

    // Text into number: parsed by the target's format.
    const DataColumnPtr target = createColumn(AbstractDataColumn::LongType, ColumnInfo(), 2);
    const DataColumnPtr source = createColumn(AbstractDataColumn::TextType, ColumnInfo(), 4);
    setCellText(*source, 0, QStringLiteral("17"));
    setCellText(*source, 1, QStringLiteral("-3"));
    // The source has four rows and the target two. What does not fit is dropped, and this does not
    // count as a failure.
    QVERIFY(!Worksheet::copyColumnConverting(target, 0, source));
    QCOMPARE(target->value(0), 17.0);
    QCOMPARE(target->value(1), -3.0);
    QVERIFY(target->isValidValue(1));

    // Equal types copy through the column itself; missing columns refuse.
    const DataColumnPtr twin = createColumn(AbstractDataColumn::DoubleType, ColumnInfo(), 3);
    QVERIFY(!Worksheet::copyColumnConverting(twin, 0, numbers));
    QCOMPARE(twin->value(0), 1.25);
    QCOMPARE(twin->statusWords(), numbers->statusWords());
    QVERIFY(Worksheet::copyColumnConverting(DataColumnPtr(), 0, numbers));
    QVERIFY(Worksheet::copyColumnConverting(twin, 0, DataColumnPtr()));
    // A start outside the target copies nothing.
    QVERIFY(!Worksheet::copyColumnConverting(target, 5, numbers));
    // The refused start row is not an error either: the call returns false, and the target keeps
    // the values it had.
    QCOMPARE(target->value(0), 17.0);
}

void DataWindowModelTest::cellWritesMarkValid()
{
    WindowGuard w(new DataWindow(2, 5));
    // Masked before the write, to show that writing a cell makes it valid again and so lifts the
    // mask.
    w->worksheet()->column(0)->setMasked(2);
    w->worksheet()->setCellValue(2, 0, qInf());
    QVERIFY(w->modified);
    QVERIFY(w->worksheet()->isValidValue(0, 2));
    // Infinity is not stored as such; it is replaced by the largest value a column holds.
    QCOMPARE(w->worksheet()->column(0)->value(2), AbstractDataColumn::bigDouble);
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    w->worksheet()->setCellText(4, 1, QStringLiteral("z"));
    QVERIFY(w->worksheet()->isValidValue(1, 4));
    QCOMPARE(w->worksheet()->column(1)->text(4), QStringLiteral("z"));
    // Outside the table nothing happens.
    w->worksheet()->setCellValue(5, 0, 1);
    w->worksheet()->setCellText(0, 2, QStringLiteral("no"));
}

void DataWindowModelTest::valueColumnArguments_data()
{
    using Values = QVector<QVector<double>>;
    using Skips = QVector<QVector<bool>>;
    QTest::addColumn<int>("names");
    QTest::addColumn<Values>("values");
    QTest::addColumn<Skips>("skip");
    QTest::addColumn<bool>("refused");
    QTest::newRow("matching") << 2 << Values{{1, 2, 3}, {4, 5, 6}} << Skips{} << false;
    QTest::newRow("matching with skips") << 2 << Values{{1, 2}, {4, 5}} << Skips{{false, true}, {true, true}} << false;
    QTest::newRow("no values") << 3 << Values{} << Skips{} << false;
    // The first vector sets the number of rows. A later one may be longer, but a shorter one, two
    // rows down, would leave cells without a value and is refused.
    QTest::newRow("a longer vector") << 2 << Values{{1, 2}, {4, 5, 6}} << Skips{} << false;
    QTest::newRow("fewer vectors than names") << 3 << Values{{1}, {2}} << Skips{} << true;
    QTest::newRow("a shorter vector") << 2 << Values{{1, 2, 3}, {4}} << Skips{} << true;
    QTest::newRow("fewer skip lists") << 2 << Values{{1}, {2}} << Skips{{false}} << true;
    // Skip lists may be missing altogether. If there are any, there must be one for each vector,
    // each as long as the rows it describes.
    QTest::newRow("a skip list of another length") << 2 << Values{{1, 2}, {3, 4}} << Skips{{false, false}, {true}} << true;
}

void DataWindowModelTest::valueColumnArguments()
{
    using Values = QVector<QVector<double>>;
    using Skips = QVector<QVector<bool>>;
    QFETCH(int, names);
    QFETCH(Values, values);
    QFETCH(Skips, skip);
    QFETCH(bool, refused);
    QVector<QString> list;
    for (int i = 0; i < names; ++i)
        list << columnLetterName(i);
    // Just the number of names matters here, so they are simply the first column letters.
    QCOMPARE(Worksheet::valueColumnsRefused(list, values, skip), refused);
}

void DataWindowModelTest::curveFitRecords()
{
    WindowGuard w(new DataWindow(3, 5));
    QVERIFY(!w->worksheet()->columnHasFitResults(0));
    QVERIFY(!w->worksheet()->columnHasFitResults(7));
    QCOMPARE(w->worksheet()->countColumnsWithFits(), 0);
    // Points to the column's own list, so the records appended below belong to the worksheet at
    // once.
    QVector<ColumnCurveFit> *fits = w->worksheet()->columnFitResults(1);
    fits->append(ColumnCurveFit(0));
    fits->append(ColumnCurveFit(12));
    fits->last().itemId = 5;
    fits->last().resultsStamp = 1;
    fits->append(ColumnCurveFit(12));
    w->worksheet()->columnFitResults(2)->append(ColumnCurveFit(6));
    QVERIFY(w->worksheet()->columnHasFitResults(1));
    QCOMPARE(w->worksheet()->countColumnsWithFits(), 2);
    QCOMPARE(w->worksheet()->countFitResults(), 4);
    QCOMPARE(w->worksheet()->findColumnFitResult(1, 12, false), 1);
    // With true the search passes over record 1, whose item id and results stamp are set, and
    // finds the bare record 2 of the same kind. A kind of -1, as in the next check, matches the
    // first record whatever its kind.
    QCOMPARE(w->worksheet()->findColumnFitResult(1, 12, true), 2);
    QCOMPARE(w->worksheet()->findColumnFitResult(1, -1, true), 0);
    QCOMPARE(w->worksheet()->findColumnFitResult(1, 4, false), -1);
    QCOMPARE(w->worksheet()->findColumnFitResult(9, 0, false), -1);

    // The index is clamped into the list.
    w->worksheet()->removeColumnFitResult(1, 50, true);
    // Index 50 was cut to the last record, 2, so the record with item 5 is now the last. Index -4
    // is cut to 0 in the same way and takes the record of kind 0.
    QCOMPARE(w->worksheet()->columnFitResults(1)->size(), 2);
    QCOMPARE(w->worksheet()->columnFitResults(1)->last().itemId, 5);
    w->worksheet()->removeColumnFitResult(1, -4, false);
    QCOMPARE(w->worksheet()->columnFitResults(1)->first().kind, 12);
    // A column that does not exist is ignored.
    w->worksheet()->removeColumnFitResult(8, 0, true);
    w->worksheet()->clearColumnFitResults(1, true);
    QVERIFY(!w->worksheet()->columnHasFitResults(1));
    QCOMPARE(w->worksheet()->countFitResults(), 1);
    w->worksheet()->clearColumnFitResults(2, false);
    QCOMPARE(w->worksheet()->countColumnsWithFits(), 0);
    w->worksheet()->removeColumnFitResult(2, 0, true);   // an empty list stays empty
}

void DataWindowModelTest::removedFitsTakeTheirItemsOffThePlot()
{
    WindowGuard w(new DataWindow(2, 5));
    auto *plotWindow = new PlotWindow(app()->plotSettings, app()->generalFits, 1);
    app()->addWindow(plotWindow, false);
    Plot *plot = plotWindow->plot();
    // This entry ties the plot to the data window by its id, and registering the plot window lets
    // it be found.
    plot->dataSelection.entries.append(PlotDataSelectionEntry{w->windowId()});
    // Each item has a fit kind and an item id. The loop below gives the column one record for
    // each, in the same order, so records 0, 1 and 2 own items 11, 12 and 13.
    plot->fitItems = {PlotFitItem{6, 11}, PlotFitItem{0, 12}, PlotFitItem{8, 13}};
    QVector<ColumnCurveFit> &fits = *w->worksheet()->columnFitResults(0);
    for (const PlotFitItem &item : qAsConst(plot->fitItems)) {
        fits.append(ColumnCurveFit(item.fitKind));
        fits.last().itemId = item.itemId;
    }
    fits.append(ColumnCurveFit(9));   // no drawn item

    // With false the record goes and its drawn item 12 stays, leaving three items on the plot. The
    // call after it passes true and takes item 11 along with its record.
    w->worksheet()->removeColumnFitResult(0, 1, false);
    QCOMPARE(plot->fitItems.size(), 3);
    w->worksheet()->removeColumnFitResult(0, 0, true);
    QCOMPARE(plot->fitItems.size(), 2);
    QCOMPARE(plot->fitItems.first().itemId, 12);
    w->worksheet()->clearColumnFitResults(0, true);
    QCOMPARE(plot->fitItems.size(), 1);   // item 12 belonged to the record removed without its item
    QCOMPARE(plot->fitItems.first().itemId, 12);
    QVERIFY(!w->worksheet()->columnHasFitResults(0));
    // The plot window has no guard of its own, so the register is emptied here before the test
    // ends.
    MainWindowFixture::clearRegister();
}

void DataWindowModelTest::evaluateColumnFit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("y");
    // Column 1 holds kind 6 with the curve (0, 0) (1, 10) (2, 40) (4, 0)
    // and the general kind 13 with (0, 1) (1, 3).
    QTest::newRow("on a point") << 6 << 1.0 << 1 << 10.0;
    // Points are joined by straight lines: halfway between (1, 10) and (2, 40) lies 25.
    QTest::newRow("between points") << 6 << 1.5 << 1 << 25.0;
    QTest::newRow("last point") << 6 << 4.0 << 1 << 0.0;
    // Outside the curve the nearest segment is continued. The first rises by 10 per unit, giving
    // -10 at -1; the last falls from 40 to 0 over two units, so in the next row 5 gives -20.
    QTest::newRow("before the curve") << 6 << -1.0 << 1 << -10.0;
    QTest::newRow("after the curve") << 6 << 5.0 << 1 << -20.0;
    // A kind of -1 asks for the first general fit, here kind 13, and skips the kinds 0 and 6
    // stored before it. On the line from (0, 1) to (1, 3), x = 0.25 gives 1.5.
    QTest::newRow("first general fit") << -1 << 0.25 << 1 << 1.5;
    QTest::newRow("no fit of the kind") << 5 << 1.0 << -1 << 0.0;
    // Three results are told apart: 1 with a value, 0 for a record whose curve is not computed,
    // and -1 when no such record exists.
    QTest::newRow("a curve not computed") << 0 << 1.0 << 0 << 0.0;
}

void DataWindowModelTest::evaluateColumnFit()
{
    QFETCH(int, kind);
    QFETCH(double, x);
    QFETCH(int, result);
    QFETCH(double, y);
    WindowGuard w(new DataWindow(3, 5));
    QVector<ColumnCurveFit> &fits = *w->worksheet()->columnFitResults(1);
    fits.append(ColumnCurveFit(0));   // no curve stored
    fits.append(ColumnCurveFit(6));
    fits.last().resultX = {0, 1, 2, 4};
    fits.last().resultY = {0, 10, 40, 0};
    fits.append(ColumnCurveFit(13));
    fits.last().resultX = {0, 1};
    fits.last().resultY = {1, 3};
    // A marker no curve here produces, so it shows that the output is written just when the result
    // is 1.
    double value = -99;
    QCOMPARE(w->evaluateColumnFit(1, kind, x, &value, QString()), result);
    QCOMPARE(value, result == 1 ? y : -99.0);
    // The missing fit is reported to the user, while a curve that is not computed yet is passed
    // over silently.
    QCOMPARE(prompts()->numbers(), result == -1 ? QVector<int>{74} : QVector<int>());
    if (result == -1)
        QCOMPARE(prompts()->last().text, QStringLiteral("This column does not contain a curve fit"));

    // A column without fits, and no column at all.
    prompts()->clear();
    QCOMPARE(w->evaluateColumnFit(0, -1, x, &value, QString()), -1);
    QCOMPARE(w->evaluateColumnFit(3, 6, x, &value, QString()), -1);
    QCOMPARE(prompts()->numbers(), QVector<int>({74, 74}));
}

void DataWindowModelTest::evaluateGeneralFitByName()
{
    WindowGuard w(new DataWindow(2, 5));
    // The kind of a general fit is 10 plus its slot in the library, so this record belongs to slot
    // 4.
    ColumnCurveFit fit(10 + 4);
    fit.resultX = {0, 2};
    fit.resultY = {0, 1};
    w->worksheet()->columnFitResults(0)->append(fit);
    double y = 0;
    // No current plot: no library to find the name in.
    QCOMPARE(w->evaluateColumnFit(0, -1, 1, &y, QStringLiteral("decay")), -1);

    GeneralFitTable library;
    library.appendFit(GeneralFit(QStringLiteral("growth")), 0);
    library.appendFit(GeneralFit(QStringLiteral("decay")), 4);
    library.appendFit(GeneralFit(QStringLiteral("other")), 4);   // slot taken: the first free one
    library.appendFit(GeneralFit(QStringLiteral("decay")), 7);   // a later entry of the same name
    // The name is also in slot 7, and the first match wins. "other" asked for slot 4, which was
    // taken, and went to 1 because "growth" holds 0.
    QCOMPARE(library.slotOfName(QStringLiteral("decay")), 4);
    QCOMPARE(library.slotOfName(QStringLiteral("other")), 1);
    QCOMPARE(library.slotOfName(QString()), -1);
    auto *plot = new PlotWindow(app()->plotSettings, library, 1);
    plot->setCurrentPlot(true);
    app()->addWindow(plot, false);
    QCOMPARE(app()->currentPlotWindowId(), plot->plotWindowId);
    // The name is looked up in the library of the current plot: "decay" gives slot 4, hence kind
    // 14, which is the record in column 0. Halfway along its line from (0, 0) to (2, 1) the value
    // is 0.5.
    QCOMPARE(w->evaluateColumnFit(0, -1, 1, &y, QStringLiteral("decay")), 1);
    QCOMPARE(y, 0.5);
    // A fit of the library the column has no record of.
    QCOMPARE(w->evaluateColumnFit(0, -1, 1, &y, QStringLiteral("growth")), -1);
    QCOMPARE(w->evaluateColumnFit(0, -1, 1, &y, QStringLiteral("unknown")), -1);
    // One prompt for each lookup that failed: without a current plot, for "growth", which has no
    // record in the column, and for "unknown", which is not in the library.
    QCOMPARE(prompts()->numbers(), QVector<int>({74, 74, 74}));
    MainWindowFixture::clearRegister();
}

void DataWindowModelTest::undoMacrosFollowTheRecordingFlag()
{
    WindowGuard w(new DataWindow(2, 5));
    app()->addWindow(w.window, false);
    QUndoStack *stack = w->undoStack();
    w->worksheet()->undoRecordingOff = true;
    w->worksheet()->beginUndoMacro(94);
    w->worksheet()->endUndoMacro();
    // Even an empty macro would leave an entry on a QUndoStack, so a count of 0 shows that neither
    // call reached it.
    QCOMPARE(stack->count(), 0);
    w->worksheet()->undoRecordingOff = false;
    w->worksheet()->beginUndoMacro(94);
    stack->push(new QUndoCommand(QStringLiteral("step")));
    stack->push(new QUndoCommand(QStringLiteral("step")));
    w->worksheet()->endUndoMacro();
    // The two steps are undone together and count as one entry, whose text comes from the number
    // given to beginUndoMacro.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Add Rows"));
    w->setActiveUndoStack();
    QCOMPARE(app()->undoGroup->activeStack(), stack);
    w->worksheet()->clearUndoStack();
    QCOMPARE(stack->count(), 0);
}

void DataWindowModelTest::statusBarShowsTheCurrentCell()
{
    WindowGuard w(new DataWindow(2, 5));
    auto *bar = w->findChild<QStatusBar *>();
    QVERIFY(bar);
    // The grid makes its first cell current as the window is built.
    QCOMPARE(bar->currentMessage(), QStringLiteral("Row: 0    Column: 0"));
    // Serves just as a source of valid indexes of the same size as the table; the window takes the
    // row and column from them.
    QStandardItemModel model(5, 2);
    w->changeAnchorCell(model.index(0, 0), QModelIndex());
    QCOMPARE(bar->currentMessage(), QStringLiteral("Row: 0    Column: 0"));
    w->changeAnchorCell(model.index(3, 1), QModelIndex());
    QCOMPARE(w->anchorCell(), DataTableCell(3, 1));
    QCOMPARE(bar->currentMessage(), QStringLiteral("Row: 3    Column: 1"));
    // An invalid index stands for no current cell: the message is cleared, but the anchor keeps
    // its last position.
    w->changeAnchorCell(QModelIndex(), QModelIndex());
    QCOMPARE(bar->currentMessage(), QString());
    QCOMPARE(w->anchorCell(), DataTableCell(3, 1));
    // Calling the handler directly moves the anchor and the message but not the grid, whose
    // current cell and selection are still at the first cell.
    QCOMPARE(w->worksheet()->currentCell(), DataTableCell(0, 0));
    QCOMPARE(w->worksheet()->selectionRange(), DataTableCellRange(0, 0, 0, 0));
    QVERIFY(!w->worksheet()->hasMultiCellSelection());
}

ZP_TEST_MAIN(DataWindowModelTest)
#include "tst_DataWindowModel.moc"
