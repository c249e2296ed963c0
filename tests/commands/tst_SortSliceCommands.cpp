/*
 * Fills two data windows with the same values, triggers a menu action by its number and checks
 * which window it worked on. Scripted prompts take the place of the sort and slice dialogs and
 * note the parent widget they are given; the undo stacks then show where the change landed. The
 * windows are built one after the other, and the test confirms that the second is in front before
 * it triggers anything.
 */
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "data/DataTable.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SliceDialog.h"
#include "datawindow/SortDialog.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QUndoStack>

#include <memory>

// The Function menu's Ascending Sort, Descending Sort and Slice Data reach
// the front data window, and only that one.
class SortSliceCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandsReachTheFrontDataWindow_data();
    void commandsReachTheFrontDataWindow();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    DataWindow *data(const QString &name);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void SortSliceCommandsTest::init()
{
    RecordingPromptService::installed()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void SortSliceCommandsTest::cleanup()
{
    // The prompts set by the test hold references to its locals, so they are dropped here, which
    // also happens after a failed check.
    SortDialog::setPrompt(nullptr);
    SliceDialog::setPrompt(nullptr);
    m_fixture.reset();
    QCOMPARE(DataWindow::liveCount, 0);
}

DataWindow *SortSliceCommandsTest::data(const QString &name)
{
    DataWindow *d = app()->createDataWindow(4, 10, NewWindowFlag::Shown);
    d->setWindowName(name);
    for (int r = 0; r < 4; ++r) {
        // Column 0 runs 4, 3, 2, 1 and column 1 runs 0, 1, 0, 1, giving the sort rows to reorder
        // and the slice two groups.
        d->worksheet()->setCellValue(r, 0, 4 - r);
        d->worksheet()->setCellValue(r, 1, r % 2);
    }
    // The cell edits above must not count as undo steps, since the test expects an empty stack on
    // the window behind.
    d->worksheet()->clearUndoStack();
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 3, 0), DataTableCell(0, 0), false);
    return d;
}

void SortSliceCommandsTest::commandsReachTheFrontDataWindow_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("macroText");
    QTest::newRow("Ascending Sort") << 111 << 118;
    QTest::newRow("Descending Sort") << 112 << 119;
    QTest::newRow("Slice Data") << 115 << 121;
}

void SortSliceCommandsTest::commandsReachTheFrontDataWindow()
{
    QFETCH(int, action);
    QFETCH(int, macroText);
    DataWindow *behind = data(QStringLiteral("Behind"));
    DataWindow *front = data(QStringLiteral("Front"));
    QCOMPARE(app()->findWindow(0, WindowKind::Data, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools),
             front);

    QWidget *parent = nullptr;
    SortDialog::setPrompt([&](QVector<ColumnSelectionInfo> &, QVector<SortKey> &, QWidget *p) {
        parent = p;
        return true;
    });
    SliceDialog::setPrompt([&](SliceOptions *, const QVector<ColumnSelectionInfo> &, int,
                               QVector<SortKey> &factors, QWidget *p) {
        parent = p;
        factors = {SortKey(false, true, 1, QStringLiteral("B"))};
        return true;
    });
    QAction *a = app()->action(action);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(parent, front);
    QCOMPARE(front->undoStack()->undoText(), appText(macroText));
    QCOMPARE(behind->undoStack()->count(), 0);
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
}

ZP_TEST_MAIN(SortSliceCommandsTest)
#include "tst_SortSliceCommands.moc"
