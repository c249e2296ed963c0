#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "data/DataTable.h"
#include "data/DataGridAccess.h"
#include "datawindow/DataTool.h"
#include "datawindow/DataToolScrollArea.h"
#include "datawindow/DataToolWidget.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QStatusBar>
#include <QTextCursor>
#include <QUndoStack>

#include <memory>

namespace {

// The entries adjustMenuState sets, by group; each group is one column of
// the table below.
struct Group
{
    const char *column;
    QVector<int> actions;
    QVector<int> toolButtons;
    QVector<int> stripKeys;
};

QVector<int> range(int first, int last)
{
    QVector<int> ids;
    for (int id = first; id <= last; ++id)
        ids << id;
    return ids;
}

const QVector<Group> &groups()
{
    static const QVector<Group> list = {
        {"cutCopyClear", {32, 34, 38}, {6, 7, 9}, {}},
        {"paste", {36}, {8}, {}},
        {"clearData", {45}, {}, {}},
        {"overwriteToGoTo", range(98, 107), {}, {}},
        {"sortToBin", range(111, 116), {}, {11, 12}},
        {"statisticsToMask", range(117, 125), {}, {}},
    };
    return list;
}

} // namespace

// What the data window in front enables in the menus, on the main tool bar
// and on its tool strip, by the note's focus, the grid's selection and its
// undo history; and where the Edit commands go meanwhile.
class DataWindowMenuStateTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enableTable_data();
    void enableTable();
    void undoButtonsFollowTheStack();
    void updatePlotFollowsTheCurrentPlot();
    void entryTextsFollowTheShownParts();
    void editCommandsFollowTheNote();
    void statusBarShowsTheCurrentCell();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    bool toolButtonEnabled(int button) const { return m_fixture->window()->toolButton(button)->isEnabled(); }
    DataWindow *makeWindow();
    // Shows the note and gives its editor the keyboard focus.
    void focusNote(DataWindow *w);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void DataWindowMenuStateTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    RecordingPromptService::installed()->clear();
}

void DataWindowMenuStateTest::cleanup()
{
    m_fixture.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, 0);
}

DataWindow *DataWindowMenuStateTest::makeWindow()
{
    DataWindow *w = app()->createDataWindow(4, 20, NewWindowFlag::Shown);
    QApplication::setActiveWindow(m_fixture->window());
    return w;
}

void DataWindowMenuStateTest::focusNote(DataWindow *w)
{
    if (!w->isNoteShown())
        w->showPostedNote();
    w->noteEditor()->setEditorFocus();
    QTRY_VERIFY(w->noteHasFocus());
}

void DataWindowMenuStateTest::enableTable_data()
{
    QTest::addColumn<bool>("multiCell");
    QTest::addColumn<bool>("note");
    QTest::addColumn<bool>("noteSelection");
    for (const Group &g : groups())
        QTest::addColumn<bool>(g.column);

    // multi, note, note text selected | cut, paste, clear data, 98-107, 111-116, 117-125
    QTest::newRow("one cell") << false << false << false << true << true << true << true << false << true;
    QTest::newRow("a range") << true << false << false << true << true << true << true << true << true;
    QTest::newRow("note, nothing selected") << false << true << false << false << true << false << false << false << false;
    QTest::newRow("note, text selected") << false << true << true << true << true << false << false << false << false;
    // A range in the grid counts for nothing while the note is in use.
    QTest::newRow("note over a range") << true << true << true << true << true << false << false << false << false;
}

void DataWindowMenuStateTest::enableTable()
{
    QFETCH(bool, multiCell);
    QFETCH(bool, note);
    QFETCH(bool, noteSelection);

    DataWindow *w = makeWindow();
    QCOMPARE(app()->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools), w);
    w->worksheet()->grid()->selectRange(multiCell ? DataTableCellRange(1, 1, 4, 2) : DataTableCellRange(2, 1, 2, 1));
    QCOMPARE(w->worksheet()->hasMultiCellSelection(), multiCell);
    if (note) {
        focusNote(w);
        w->noteEditor()->editor()->setPlainText(QStringLiteral("calibrated 12 May"));
        if (noteSelection)
            w->noteEditor()->editor()->selectAll();
    }

    // The expected states, one column per group (what QFETCH does by name).
    QVector<bool> expected;
    for (const Group &g : groups())
        expected << *static_cast<bool *>(QTest::qData(g.column, qMetaTypeId<bool>()));

    // Every entry starts in the state it must not end in.
    for (int i = 0; i < groups().size(); ++i) {
        const Group &g = groups().at(i);
        for (int id : g.actions)
            app()->action(id)->setEnabled(!expected.at(i));
        for (int button : g.toolButtons)
            app()->setToolButtonEnabled(button, !expected.at(i));
        for (int key : g.stripKeys)
            w->toolStrip()->setToolEnabled(key, !expected.at(i));
    }

    w->adjustMenuState();

    for (int i = 0; i < groups().size(); ++i) {
        const Group &g = groups().at(i);
        for (int id : g.actions) {
            if (app()->action(id)->isEnabled() != expected.at(i))
                QFAIL(qPrintable(QStringLiteral("action %1 (%2)").arg(id).arg(QString::fromLatin1(g.column))));
        }
        for (int button : g.toolButtons)
            QVERIFY2(toolButtonEnabled(button) == expected.at(i), qPrintable(QString::number(button)));
        for (int key : g.stripKeys)
            QCOMPARE(w->toolStrip()->tool(key)->isEnabled(), expected.at(i));
    }
    // The other strip buttons never change.
    for (int key : DataToolWidget::keys()) {
        if (key != 11 && key != 12)
            QVERIFY(w->toolStrip()->tool(key)->isEnabled());
    }
}

void DataWindowMenuStateTest::undoButtonsFollowTheStack()
{
    DataWindow *w = makeWindow();
    w->setModifiedFlag(false);
    w->adjustMenuState();
    QVERIFY(!toolButtonEnabled(3));   // Save follows the modified flag
    QVERIFY(!toolButtonEnabled(13));
    QVERIFY(!toolButtonEnabled(14));

    w->pushCellDataChange(0, 0, 2.5, true);
    QVERIFY(w->undoStack()->canUndo());
    w->adjustMenuState();
    QVERIFY(toolButtonEnabled(3));
    QVERIFY(toolButtonEnabled(13));
    QVERIFY(!toolButtonEnabled(14));

    w->undoStack()->undo();
    QVERIFY(toolButtonEnabled(14));   // through the stack's own signal
    QVERIFY(!toolButtonEnabled(13));

    // While recording is off the history is out of reach.
    w->worksheet()->undoRecordingOff = true;
    w->adjustMenuState();
    QVERIFY(!toolButtonEnabled(13));
    QVERIFY(!toolButtonEnabled(14));
    w->worksheet()->undoRecordingOff = false;

    // With the note in use the buttons follow the editor's history, and so
    // do the editor's own Undo and Redo entries (hidden ones are never
    // enabled, so they are shown here).
    for (int id : {30, 31})
        app()->action(id)->setVisible(true);
    focusNote(w);
    w->noteEditor()->editor()->insertPlainText(QStringLiteral("x"));
    QVERIFY(toolButtonEnabled(13));
    QVERIFY(!toolButtonEnabled(14));
    QVERIFY(app()->action(30)->isEnabled());
    QVERIFY(!app()->action(31)->isEnabled());
    for (int id : {30, 31})
        app()->action(id)->setVisible(false);
}

void DataWindowMenuStateTest::updatePlotFollowsTheCurrentPlot()
{
    DataWindow *w = makeWindow();
    DataWindow *other = makeWindow();
    QAction *update = app()->action(84);

    // Without a current plot the entry is left alone.
    update->setEnabled(true);
    other->adjustMenuState();
    QVERIFY(update->isEnabled());

    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    QVERIFY(p);
    p->plot()->dataSelection.entries.append(PlotDataSelectionEntry{w->windowId()});
    p->setCurrentPlot(true);

    app()->raiseDocumentWindow(other);
    other->adjustMenuState();
    QVERIFY(!update->isEnabled());
    app()->raiseDocumentWindow(w);
    w->adjustMenuState();
    QVERIFY(update->isEnabled());
}

void DataWindowMenuStateTest::entryTextsFollowTheShownParts()
{
    DataWindow *w = makeWindow();
    DataWindow *behind = makeWindow();
    app()->raiseDocumentWindow(w);
    w->adjustMenuState();
    QCOMPARE(app()->action(109)->text(), QStringLiteral("Show Posted Note"));
    QCOMPARE(app()->action(110)->text(), w->dataToolsShown() ? QStringLiteral("Hide Data Tools")
                                                             : QStringLiteral("Show Data Tools"));

    w->setDataToolsShown(false);
    QCOMPARE(app()->action(110)->text(), QStringLiteral("Show Data Tools"));
    w->setDataToolsShown(true);
    QCOMPARE(app()->action(110)->text(), QStringLiteral("Hide Data Tools"));
    w->togglePostedNote();
    QCOMPARE(app()->action(109)->text(), QStringLiteral("Hide Posted Note"));

    // A window behind the front one leaves the menus alone.
    behind->setDataToolsShown(false);
    QCOMPARE(app()->action(110)->text(), QStringLiteral("Hide Data Tools"));
    QVERIFY(behind->toolScrollArea()->isHidden());
}

void DataWindowMenuStateTest::editCommandsFollowTheNote()
{
    DataWindow *w = makeWindow();
    w->pushCellDataChange(0, 0, 4.0, true);
    const int index = w->undoStack()->index();
    focusNote(w);
    simple_editor *editor = w->noteEditor()->editor();
    editor->insertPlainText(QStringLiteral("run 3"));

    // Undo reaches the note, not the cell.
    w->doUndo();
    QVERIFY(editor->toPlainText().isEmpty());
    QCOMPARE(w->undoStack()->index(), index);
    w->doRedo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("run 3"));

    // Select all and Clear act on the note's text.
    w->doSelectAll();
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("run 3"));
    w->doClear(false);
    QVERIFY(editor->toPlainText().isEmpty());
    QVERIFY(RecordingPromptService::installed()->prompts().isEmpty());

    // Back in the grid, Undo reaches the cells again.
    w->hidePostedNote();
    QVERIFY(!w->noteHasFocus());
    w->doUndo();
    QCOMPARE(w->undoStack()->index(), index - 1);
}

void DataWindowMenuStateTest::statusBarShowsTheCurrentCell()
{
    DataWindow *w = makeWindow();
    w->worksheet()->grid()->setCurrentCell(DataTableCell(0, 0), true, false);
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Row: 0    Column: 0"));
    w->worksheet()->grid()->setCurrentCell(DataTableCell(12, 3), true, false);
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Row: 12    Column: 3"));
    QCOMPARE(w->anchorCell().row, 12);
    QCOMPARE(w->anchorCell().column, 3);
    w->changeAnchorCell(QModelIndex(), QModelIndex());
    QVERIFY(w->statusBar()->currentMessage().isEmpty());
    QCOMPARE(w->anchorCell().row, 12);
}

ZP_TEST_MAIN(DataWindowMenuStateTest)
#include "tst_DataWindowMenuState.moc"
