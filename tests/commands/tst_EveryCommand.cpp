// Every command of the action table, triggered with each kind of window in
// front: nothing may crash, hang or leave a window behind in a broken state.
// Dialogs that a command opens are closed as soon as they show, questions
// are answered by the recording prompt service and file dialogs cancel.
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "commands/ActionTable.h"
#include "commands/HelpPages.h"
#include "data/DataTable.h"
#include "data/DataTableCellRange.h"
#include "data/DataTableModel.h"
#include "data/DataTableView.h"
#include "datawindow/DataWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

#include <memory>

namespace {

enum Front { NoWindow, DataCell, DataRange, DataEditing, DataNote, PlotInFront };

} // namespace

Q_DECLARE_METATYPE(Front)

class EveryCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void command_data();
    void command();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    void setUpFront(Front front);

    std::unique_ptr<MainWindowFixture> m_fixture;
    QTimer m_dialogCloser;
};

void EveryCommandTest::initTestCase()
{
    HelpPages::setOpener([](const QUrl &) { return true; });
    // A command that runs a dialog or a menu of its own waits in a nested
    // event loop; this ends it.
    m_dialogCloser.setInterval(10);
    connect(&m_dialogCloser, &QTimer::timeout, this, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    m_dialogCloser.start();
    // One main window serves every row: making and exposing a new one for
    // each of the thousand rows costs more than all the commands together.
    m_fixture = std::make_unique<MainWindowFixture>();
}

void EveryCommandTest::cleanupTestCase()
{
    m_fixture.reset();
    m_dialogCloser.stop();
    HelpPages::setOpener(nullptr);
}

void EveryCommandTest::init()
{
    RecordingPromptService::installed()->clear();
    app()->menuKind = 10;
}

void EveryCommandTest::cleanup()
{
    // Every window a row made goes, the tool windows with them.
    MainWindowFixture::clearRegister();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

void EveryCommandTest::setUpFront(Front front)
{
    if (front == NoWindow)
        return;
    if (front == PlotInFront) {
        app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
        return;
    }
    DataWindow *w = app()->createDataWindow(4, 30, NewWindowFlag::Shown);
    QVERIFY(w);
    DataTable *table = w->dataTable();
    // Some values to act on, as one undo step the commands can undo.
    for (int row = 0; row < 6; ++row)
        w->pushCellDataChange(row, 0, row * 1.5, true);
    switch (front) {
    case DataRange:
        table->selectRange(DataTableCellRange(1, 0, 4, 2));
        break;
    case DataEditing:
        table->setCurrentCell(DataTableCell(2, 1), true, false);
        table->view(DataTable::TopLeftView)->edit(table->tableModel()->index(2, 1));
        break;
    case DataNote:
        w->showPostedNote();
        break;
    default:
        break;
    }
}

void EveryCommandTest::command_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<Front>("front");

    const struct {
        Front front;
        const char *name;
    } fronts[] = {{NoWindow, "no window"},       {DataCell, "data"},      {DataRange, "data range"},
                  {DataEditing, "data editing"}, {DataNote, "data note"}, {PlotInFront, "plot"}};
    int count = 0;
    const ActionTableEntry *table = actionTable(count);
    for (int i = 0; i < count; ++i) {
        const ActionTableEntry &entry = table[i];
        // Quitting ends the test program itself.
        if (entry.flags & ActionTableEntry::QuitRole)
            continue;
        for (const auto &f : fronts)
            QTest::addRow("%d %s", entry.action, f.name) << entry.action << f.front;
    }
}

void EveryCommandTest::command()
{
    QFETCH(int, action);
    QFETCH(Front, front);
    setUpFront(front);
    QAction *a = app()->action(action);
    if (!a)
        QSKIP("no action made for this number");
    a->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(app()->mainWindow);
    // Whatever the command did, the windows left open still answer.
    if (DataWindow *w = qobject_cast<DataWindow *>(app()->frontDocumentWindow())) {
        QVERIFY(w->dataTable());
        w->adjustMenuState();
        if (w->undoStack()->canUndo())
            w->undoStack()->undo();
    }
}

ZP_TEST_MAIN(EveryCommandTest)
#include "tst_EveryCommand.moc"
