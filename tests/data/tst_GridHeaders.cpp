/*
 * Tests the grid's column and row headers, their label styles and the corner widget with real
 * mouse and key events on a table view set up like one pane of the grid. Most tests build their
 * own Pane and wait for ready(), since focus and the title editor depend on an active window. The
 * headers pass their wishes on as signals, which spies record, while a renamed title lands on the
 * data window's undo stack. Painting is judged by grabbing or drawing an image and counting its
 * dark pixels. The cut, copy and paste actions belong to the application, so contextMenus() has to
 * leave them visible.
 */
#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "data/DTColumnHeaderProxyStyle.h"
#include "data/DTRowHeaderProxyStyle.h"
#include "data/DataTableColumnHeader.h"
#include "data/DataTableCorner.h"
#include "data/DataTableHeaderSupport.h"
#include "data/DataTableModel.h"
#include "data/DataTableRowHeader.h"
#include "datawindow/DataWindow.h"
#include "support/ImagePixels.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>

#include <memory>

namespace {

// A pane as the grid builds one: a table view over a data window's model
// with the grid's headers, shown in a window of its own.
struct Pane
{
    // Members are built in the order of their declaration, not of this list: the model needs the
    // window and the selection needs the model, so moving a declaration can hand one of them an
    // object that does not exist yet.
    Pane(int columns = 4, int rows = 30)
        : window(new DataWindow(columns, rows)), model(window.get()), selection(&model)
    {
        model.connectWindowSignals();
        view->setModel(&model);
        // Must come after setModel(), which installs a fresh selection model of its own. The
        // headers and the view then share this one, and the tests read it directly.
        view->setSelectionModel(&selection);
        columnHeader = new DataTableColumnHeader(&model, &selection, Qt::Horizontal, view.get());
        rowHeader = new DataTableRowHeader(&model, &selection, Qt::Vertical, view.get());
        // The casts give the list a single element type; the two header classes differ.
        for (QHeaderView *h : {static_cast<QHeaderView *>(columnHeader), static_cast<QHeaderView *>(rowHeader)}) {
            h->setHighlightSections(true);
            h->setSectionsClickable(true);
            h->setMinimumSectionSize(10);
        }
        // The headers have the view as their parent and are deleted with it, so the plain pointers
        // are good for as long as the view lives.
        view->setHorizontalHeader(columnHeader);
        view->setVerticalHeader(rowHeader);
        // sectionHandle() and borderDragIsReportedOnceAtRelease() count on this width of 90.
        columnHeader->setDefaultSectionSize(90);
        columnHeader->updateHeight();
        // Building the pane may leave commands behind; from here the counts in the tests start at
        // 0.
        window->undoStack()->clear();
        view->resize(600, 400);
        view->show();
        view->activateWindow();
    }

    bool ready() { return QTest::qWaitForWindowActive(view.get()); }

    // Viewport coordinates, as mouse events on the viewport expect them. The position follows
    // scrolling and hidden sections, so it has to be asked for anew after either.
    QPoint sectionCentre(int column) const
    {
        return QPoint(columnHeader->sectionViewportPosition(column) + columnHeader->sectionSize(column) / 2,
                      columnHeader->height() / 2);
    }
    QPoint rowCentre(int row) const
    {
        return QPoint(rowHeader->width() / 2, rowHeader->sectionViewportPosition(row) + rowHeader->sectionSize(row) / 2);
    }
    QLineEdit *editor() const { return columnHeader->titleEditor(); }
    QString name(int c) const { return window->worksheet()->columnName(c); }

    std::unique_ptr<DataWindow> window;
    DataTableModel model;
    QItemSelectionModel selection;
    // Declared last, so the pane goes before its window.
    std::unique_ptr<QTableView> view{new QTableView};
    DataTableColumnHeader *columnHeader = nullptr;
    DataTableRowHeader *rowHeader = nullptr;
};

// "row column clear scroll" of the changeCurrentIndex calls recorded.
QStringList currentIndexCalls(const QSignalSpy &spy)
{
    QStringList calls;
    for (const QList<QVariant> &args : spy)
        calls << QStringLiteral("%1 %2 %3 %4")
                     .arg(args.at(0).toInt())
                     .arg(args.at(1).toInt())
                     .arg(args.at(2).toBool())
                     .arg(args.at(3).toBool());
    // The flags print as 0 or 1: "0 2 0 0" is row 0, column 2, neither clearing nor scrolling.
    return calls;
}

// The actions 32 to 39 stand in pairs, the plain variant even and the one with titles odd. While a
// header menu is open one variant is hidden, so this tells whether both have come back.
bool allCutCopyPasteVisible()
{
    for (int id = 32; id <= 39; ++id)
        if (!ZPApplication::instance()->action(id)->isVisible())
            return false;
    return true;
}

} // namespace

class TestGridHeaders : public QObject
{
    Q_OBJECT

private slots:
    void doubleClickEditsTitleAndReturnRenames();
    void tabAndBacktabWrapAround();
    void escapeAbandonsTheEdit();
    void navigationKeysStayInTheEditor();
    void focusLossAndCommitAndCloseKeepTheTitle();
    void editorFollowsHorizontalScrolling();
    void clickPlacesCurrentCellAtRelease();
    void shiftClickExtendsFromCurrentCell();
    void modifierClicks_data();
    void modifierClicks();
    void borderDragIsReportedOnceAtRelease();
    void sectionHandle_data();
    void sectionHandle();
    void contextMenus();
    void twoLineHeader();
    void labelStyles();
    void corner();
};

// ---- Title editing -----------------------------------------------------------

void TestGridHeaders::doubleClickEditsTitleAndReturnRenames()
{
    Pane p;
    QVERIFY(p.ready());
    QSignalSpy modified(p.columnHeader, &DataTableColumnHeader::columnTitleModified);
    QSignalSpy aboutToEdit(p.columnHeader, &DataTableColumnHeader::aboutToEdit);
    QSignalSpy done(p.columnHeader, &DataTableColumnHeader::editDone);
    const QString before = p.name(1);

    QTest::mouseDClick(p.columnHeader->viewport(), Qt::LeftButton, Qt::NoModifier, p.sectionCentre(1));
    QVERIFY(p.editor());
    QVERIFY(p.editor()->isVisible());
    QCOMPARE(p.columnHeader->editingSection(), 1);
    QCOMPARE(p.editor()->text(), before);
    // The whole title is selected, so the first key typed below replaces it instead of adding to
    // it.
    QCOMPARE(p.editor()->selectedText(), before);
    // The focus can arrive through the event loop, so the check is repeated until it holds.
    QTRY_VERIFY(p.editor()->hasFocus());
    QCOMPARE(p.editor()->geometry(), QRect(p.columnHeader->sectionViewportPosition(1), 0,
                                           p.columnHeader->sectionSize(1), p.columnHeader->height()));
    const QFont titleFont = dataWindowDefaults()->columnTitleFont;
    QCOMPARE(p.editor()->font().family(), titleFont.family());
    QCOMPARE(p.editor()->font().pointSizeF(), titleFont.pointSizeF());
    QCOMPARE(p.editor()->font().weight(), titleFont.weight());
    QCOMPARE(aboutToEdit.count(), 1);

    // The grid is marked modified at the first keystroke.
    QTest::keyClick(p.editor(), 'M');
    QCOMPARE(modified.count(), 1);
    QTest::keyClicks(p.editor(), QStringLiteral("ass"));
    // Typing changes just the editor; the worksheet keeps its name until the edit is committed.
    QCOMPARE(p.name(1), before);

    QTest::keyClick(p.editor(), Qt::Key_Return);
    QCOMPARE(p.name(1), QStringLiteral("Mass"));
    QCOMPARE(p.model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Mass"));
    QVERIFY(!p.editor()->isVisible());
    QCOMPARE(p.columnHeader->editingSection(), -1);
    QCOMPARE(done.count(), 1);
    // The signal still names the section that was edited, although editingSection() is already -1.
    QCOMPARE(done.at(0).at(0).toInt(), 1);
    // The rename is one command, however many keys were typed, so a single undo brings the old
    // title back.
    QCOMPARE(p.window->undoStack()->count(), 1);
    p.window->undoStack()->undo();
    QCOMPARE(p.name(1), before);
}

void TestGridHeaders::tabAndBacktabWrapAround()
{
    Pane p(4);
    QVERIFY(p.ready());
    QSignalSpy aboutToEdit(p.columnHeader, &DataTableColumnHeader::aboutToEdit);
    const QString first = p.name(0);

    // Starts in the last of four columns, so the Tab has to commit the title and then wrap round
    // to column 0.
    p.columnHeader->showEditor(3);
    QTest::keyClicks(p.editor(), QStringLiteral("Last"));
    QTest::keyClick(p.editor(), Qt::Key_Tab);
    QCOMPARE(p.name(3), QStringLiteral("Last"));
    QCOMPARE(p.columnHeader->editingSection(), 0);
    QVERIFY(p.editor()->isVisible());
    QCOMPARE(p.editor()->text(), first);
    QCOMPARE(p.editor()->selectedText(), first);
    QCOMPARE(p.editor()->x(), p.columnHeader->sectionViewportPosition(0));
    // Once by the move itself and once by opening the editor there.
    QCOMPARE(aboutToEdit.count(), 3);
    // Entry 0 comes from the showEditor(3) above; the next two belong to the Tab and both name the
    // new section.
    QCOMPARE(aboutToEdit.at(1).at(0).toInt(), 0);
    QCOMPARE(aboutToEdit.at(2).at(0).toInt(), 0);

    // Back from the first title to the last; an unchanged title pushes nothing.
    QTest::keyClick(p.editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(p.columnHeader->editingSection(), 3);
    QCOMPARE(p.editor()->text(), QStringLiteral("Last"));
    QCOMPARE(p.name(0), first);
    // The count is still the one from "Last": leaving the first title unchanged added no command.
    QCOMPARE(p.window->undoStack()->count(), 1);
    QTest::keyClick(p.editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(p.columnHeader->editingSection(), 2);
}

void TestGridHeaders::escapeAbandonsTheEdit()
{
    Pane p;
    QVERIFY(p.ready());
    QSignalSpy done(p.columnHeader, &DataTableColumnHeader::editDone);
    const QString before = p.name(2);
    p.columnHeader->showEditor(2);
    QTRY_VERIFY(p.editor()->hasFocus());
    QTest::keyClicks(p.editor(), QStringLiteral("Wrong"));
    QTest::keyClick(p.editor(), Qt::Key_Escape);
    QVERIFY(!p.editor()->isVisible());
    QCOMPARE(p.columnHeader->editingSection(), -1);
    // The focus loss that the hiding brings commits nothing either.
    QApplication::processEvents();
    QCOMPARE(p.name(2), before);
    QCOMPARE(p.window->undoStack()->count(), 0);
    // Abandoning an edit reports editDone too, so a receiver must not take the signal as proof of
    // a new title.
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toInt(), 2);
}

void TestGridHeaders::navigationKeysStayInTheEditor()
{
    Pane p;
    QVERIFY(p.ready());
    p.columnHeader->showEditor(0);
    QLineEdit *e = p.editor();
    e->setText(QStringLiteral("abc"));
    e->setCursorPosition(3);
    // In a grid these keys would move to another cell. Here they must neither close the editor nor
    // move its cursor, while Left and Right below work as in any line edit.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(e, key);
    QVERIFY(e->isVisible());
    QCOMPARE(p.columnHeader->editingSection(), 0);
    QCOMPARE(e->cursorPosition(), 3);
    QTest::keyClick(e, Qt::Key_Left);
    QCOMPARE(e->cursorPosition(), 2);
    QTest::keyClick(e, Qt::Key_Right);
    QCOMPARE(e->cursorPosition(), 3);
    QCOMPARE(p.window->undoStack()->count(), 0);
}

void TestGridHeaders::focusLossAndCommitAndCloseKeepTheTitle()
{
    Pane p;
    QVERIFY(p.ready());
    p.columnHeader->showEditor(1);
    QTRY_VERIFY(p.editor()->hasFocus());
    QTest::keyClicks(p.editor(), QStringLiteral("Time"));
    // Moving the focus to the table commits the title, unlike Escape; the result may need the
    // event loop, hence the repeated check.
    p.view->setFocus();
    QTRY_COMPARE(p.name(1), QStringLiteral("Time"));
    QCOMPARE(p.columnHeader->editingSection(), -1);

    p.columnHeader->showEditor(2);
    // setText() does not set the line edit's modified flag, so the title has to be kept on account
    // of the text itself, not of typed keys.
    p.editor()->setText(QStringLiteral("Rate"));
    p.columnHeader->commitAndCloseEditor();
    QCOMPARE(p.name(2), QStringLiteral("Rate"));
    QVERIFY(!p.editor()->isVisible());
    // Nothing to commit any more.
    p.columnHeader->commitAndCloseEditor();
    // Two commands, for "Time" and "Rate"; the second call to commitAndCloseEditor() added none.
    QCOMPARE(p.window->undoStack()->count(), 2);

    // A double click on another title keeps what was typed into the first.
    p.columnHeader->showEditor(0);
    p.editor()->setText(QStringLiteral("Dose"));
    // Opening the editor elsewhere has to commit the open title first, as there is one editor for
    // the whole header.
    p.columnHeader->showEditor(3);
    QCOMPARE(p.name(0), QStringLiteral("Dose"));
    QCOMPARE(p.columnHeader->editingSection(), 3);
}

void TestGridHeaders::editorFollowsHorizontalScrolling()
{
    // Twenty columns of 90 pixels are 1800 wide in a view of 600, so there is something to scroll.
    Pane p(20);
    QVERIFY(p.ready());
    // Pane does not make this connection, and the editor needs it: it is placed over its section
    // by hand and would stay put while the sections move.
    connect(p.view->horizontalScrollBar(), &QScrollBar::valueChanged, p.columnHeader,
            &DataTableColumnHeader::doSectionSliderChanged);
    p.columnHeader->showEditor(3);
    const int x = p.editor()->x();
    p.view->horizontalScrollBar()->setValue(1);
    QVERIFY(p.editor()->x() != x);
    QCOMPARE(p.editor()->x(), p.columnHeader->sectionViewportPosition(3));
}

// ---- Mouse -------------------------------------------------------------------

void TestGridHeaders::clickPlacesCurrentCellAtRelease()
{
    Pane p;
    QVERIFY(p.ready());
    QSignalSpy current(p.columnHeader, &DataTableColumnHeader::changeCurrentIndex);
    QSignalSpy menus(p.columnHeader, &DataTableColumnHeader::adjustMenus);
    QTest::mousePress(p.columnHeader->viewport(), Qt::LeftButton, Qt::NoModifier, p.sectionCentre(2));
    // The press alone reports nothing; the new current cell is announced once, with the release.
    QCOMPARE(current.count(), 0);
    QTest::mouseRelease(p.columnHeader->viewport(), Qt::LeftButton, Qt::NoModifier, p.sectionCentre(2));
    QCOMPARE(currentIndexCalls(current), QStringList({"0 2 0 0"}));
    QCOMPARE(menus.count(), 1);
    QVERIFY(p.selection.isColumnSelected(2, QModelIndex()));

    QSignalSpy rowCurrent(p.rowHeader, &DataTableRowHeader::changeCurrentIndex);
    QTest::mouseClick(p.rowHeader->viewport(), Qt::LeftButton, Qt::NoModifier, p.rowCentre(4));
    // For a row header the roles swap: the clicked row and column 0.
    QCOMPARE(currentIndexCalls(rowCurrent), QStringList({"4 0 0 0"}));
    QVERIFY(p.selection.isRowSelected(4, QModelIndex()));
}

void TestGridHeaders::shiftClickExtendsFromCurrentCell()
{
    Pane p;
    QVERIFY(p.ready());
    // Under this mode the view itself would not select several sections, so the header has to
    // manage the range on its own.
    p.view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The range starts from this cell: a Shift click on column 3 must give columns 1 to 3, and one
    // on row 8 must give rows 5 to 8.
    p.selection.setCurrentIndex(p.model.index(5, 1), QItemSelectionModel::ClearAndSelect);
    QSignalSpy current(p.columnHeader, &DataTableColumnHeader::changeCurrentIndex);
    // As the grid answers: the current cell moves, the selection stays.
    auto moveCurrent = [&](int row, int column) {
        p.selection.setCurrentIndex(p.model.index(row, column), QItemSelectionModel::NoUpdate);
    };
    // The lambda refers to p, and the sending headers are deleted with p, so no call can come
    // after p is gone.
    connect(p.columnHeader, &DataTableColumnHeader::changeCurrentIndex, this, moveCurrent);
    connect(p.rowHeader, &DataTableRowHeader::changeCurrentIndex, this, moveCurrent);

    QTest::mouseClick(p.columnHeader->viewport(), Qt::LeftButton, Qt::ShiftModifier, p.sectionCentre(3));
    // The current cell stays where it was, inside the new selection.
    QCOMPARE(currentIndexCalls(current), QStringList({"5 1 0 0"}));
    for (int c = 1; c <= 3; ++c)
        QVERIFY(p.selection.isColumnSelected(c, QModelIndex()));
    QVERIFY(!p.selection.isColumnSelected(0, QModelIndex()));

    // Rows likewise, from the current cell's row.
    QSignalSpy rowCurrent(p.rowHeader, &DataTableRowHeader::changeCurrentIndex);
    QTest::mouseClick(p.rowHeader->viewport(), Qt::LeftButton, Qt::ShiftModifier, p.rowCentre(8));
    QCOMPARE(currentIndexCalls(rowCurrent), QStringList({"5 1 0 0"}));
    for (int r = 5; r <= 8; ++r)
        QVERIFY(p.selection.isRowSelected(r, QModelIndex()));
    QVERIFY(!p.selection.isRowSelected(4, QModelIndex()));
    // Whatever the header did to select a range, the mode must read as it was before.
    QCOMPARE(p.view->selectionMode(), QAbstractItemView::SingleSelection);
}

// The macro menu needs one exact combination: Control with Meta on columns, Alt alone on rows. The
// rows of the table also try the other header's combination and an added Shift, none of which may
// open it.
void TestGridHeaders::modifierClicks_data()
{
    QTest::addColumn<bool>("rowHeader");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("macroMenu");

    QTest::newRow("column: Control") << false << int(Qt::ControlModifier) << false;
    QTest::newRow("column: Control+Meta") << false << int(Qt::ControlModifier | Qt::MetaModifier) << true;
    QTest::newRow("column: Control+Meta+Shift") << false << int(Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier)
                                                << false;
    QTest::newRow("column: Alt") << false << int(Qt::AltModifier) << false;
    QTest::newRow("row: Alt") << true << int(Qt::AltModifier) << true;
    QTest::newRow("row: Control+Meta") << true << int(Qt::ControlModifier | Qt::MetaModifier) << false;
    QTest::newRow("row: Alt+Shift") << true << int(Qt::AltModifier | Qt::ShiftModifier) << false;
}

void TestGridHeaders::modifierClicks()
{
    QFETCH(bool, rowHeader);
    QFETCH(int, modifiers);
    QFETCH(bool, macroMenu);

    Pane p;
    QVERIFY(p.ready());
    // The cell lies outside section 1, which is clicked below, so a stray selection or move would
    // show.
    p.selection.setCurrentIndex(p.model.index(2, 2), QItemSelectionModel::ClearAndSelect);
    QHeaderView *h = rowHeader ? static_cast<QHeaderView *>(p.rowHeader) : p.columnHeader;
    // The signals belong to the two subclasses while h is a plain QHeaderView, so they are named
    // as text. A changed signature is then noticed when the test runs, not when it compiles.
    QSignalSpy popUp(h, SIGNAL(doCntrlClick(QPoint)));
    QSignalSpy current(h, SIGNAL(changeCurrentIndex(int, int, bool, bool)));
    const QPoint at = rowHeader ? p.rowCentre(1) : p.sectionCentre(1);

    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), at);
    QCOMPARE(popUp.count(), macroMenu ? 1 : 0);
    // The position is reported in screen coordinates, ready for opening a menu there.
    if (macroMenu)
        QCOMPARE(popUp.at(0).at(0).toPoint(), h->viewport()->mapToGlobal(at));
    // None of these clicks selects or moves the current cell.
    QCOMPARE(current.count(), 0);
    QCOMPARE(p.selection.currentIndex(), p.model.index(2, 2));
    QCOMPARE(p.selection.selectedIndexes().size(), 1);
}

void TestGridHeaders::borderDragIsReportedOnceAtRelease()
{
    Pane p;
    QVERIFY(p.ready());
    QSignalSpy finished(p.columnHeader, &DataTableColumnHeader::clickInSectionHandleFinished);
    QSignalSpy menus(p.columnHeader, &DataTableColumnHeader::adjustMenus);
    QSignalSpy current(p.columnHeader, &DataTableColumnHeader::changeCurrentIndex);
    // The last pixel inside section 1, which lies on its grip; one pixel more would belong to
    // section 2.
    const int edge = p.columnHeader->sectionViewportPosition(1) + p.columnHeader->sectionSize(1) - 1;
    const int y = p.columnHeader->height() / 2;
    QWidget *vp = p.columnHeader->viewport();

    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
    // Built by hand so that the event carries the held left button; a header gives up a resize
    // when a move arrives with no button down.
    QMouseEvent move(QEvent::MouseMove, QPoint(edge + 30, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QCOMPARE(finished.count(), 0);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(edge + 30, y));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(menus.count(), 1);
    // A drag on a border is no click on the title, so the current cell stays where it is.
    QCOMPARE(current.count(), 0);
    // 90 and the 30 pixels of the drag.
    QCOMPARE(p.columnHeader->sectionSize(1), 120);
}

void TestGridHeaders::sectionHandle_data()
{
    QTest::addColumn<int>("offset");   // from the start of section 1
    QTest::addColumn<bool>("firstHidden");
    QTest::addColumn<bool>("onGrip");

    // The margin comes from the running style, so the rows follow the platform. With a margin of 4
    // the two boundary rows test offsets 4 and 86, both off the grip.
    const int grip = QApplication::style()->pixelMetric(QStyle::PM_HeaderGripMargin);
    QTest::newRow("middle") << 45 << false << false;
    QTest::newRow("start edge") << 0 << false << true;
    QTest::newRow("just past the start grip") << grip << false << false;
    QTest::newRow("end edge") << 89 << false << true;
    QTest::newRow("just before the end grip") << 90 - grip << false << false;
    // Dragging a start edge resizes the visible section before it; with section 0 hidden there is
    // none, so the edge is no grip.
    QTest::newRow("start edge after a hidden section") << 0 << true << false;
}

void TestGridHeaders::sectionHandle()
{
    QFETCH(int, offset);
    QFETCH(bool, firstHidden);
    QFETCH(bool, onGrip);

    Pane p;
    QVERIFY(p.ready());
    p.columnHeader->setSectionHidden(0, firstHidden);
    // Read after the hiding, which moves section 1 to the left.
    const int start = p.columnHeader->sectionViewportPosition(1);
    QCOMPARE(isInSectionHandle(p.columnHeader, Qt::Horizontal, start + offset), onGrip);
    // Past the last section there is no section and so no grip.
    QVERIFY(!isInSectionHandle(p.columnHeader, Qt::Horizontal, p.columnHeader->length() + 5));
    QVERIFY(!isInSectionHandle(nullptr, Qt::Horizontal, 0));
}

// ---- Context menus -----------------------------------------------------------

void TestGridHeaders::contextMenus()
{
    const int S = SeparatorEntry;
    QCOMPARE(columnHeaderMenuEntries(false),
             QVector<int>({32, 34, 36, S, 45, S, 101, 100, 102, 105, S, 108, 111, 112, 182, S, 110}));
    // The argument stands for a held Shift, which exchanges the first three entries for the
    // variants with titles.
    QCOMPARE(columnHeaderMenuEntries(true).mid(0, 3), QVector<int>({33, 35, 37}));
    QCOMPARE(rowHeaderMenuEntries(false), QVector<int>({32, 34, 36, 38, S, 45, S, 103, 104, 105, S, 182}));
    // The fourth entry, 38, stays the same with and without Shift.
    QCOMPARE(rowHeaderMenuEntries(true).mid(0, 4), QVector<int>({33, 35, 37, 38}));

    Pane p;
    QVERIFY(p.ready());
    ZPApplication *app = ZPApplication::instance();
    // The application's own actions, named by number; -1 for a separator.
    auto shownEntries = [app](QWidget *menu) {
        QVector<int> ids;
        for (QAction *a : menu->actions())
            ids << (a->isSeparator() ? SeparatorEntry : app->actions.key(a, -100));
        return ids;
    };
    QVector<int> shown;
    QVector<bool> visibleWhileOpen;
    // The open menu blocks the emit below in its own event loop, so it can be examined just from
    // there: the timer is set beforehand and fires once that loop runs. The lambda must close the
    // menu, or the test would hang.
    QTimer::singleShot(0, this, [&] {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // A failure here leaves the lambda alone, not the test; the list then stays empty and the
        // comparison after the emit fails.
        QVERIFY(menu);
        shown = shownEntries(menu);
        for (int id = 32; id <= 39; ++id)
            visibleWhileOpen << app->action(id)->isVisible();
        menu->close();
    });
    emit p.columnHeader->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(shown, columnHeaderMenuEntries(false));
    // Without Shift the titled variants are hidden while the menu is open.
    QCOMPARE(visibleWhileOpen, QVector<bool>({true, false, true, false, true, false, true, false}));
    // Afterwards the Edit menu offers both variants.
    QVERIFY(allCutCopyPasteVisible());

    // Without this the first menu's entries would remain if no second popup opened.
    shown.clear();
    QTimer::singleShot(0, this, [&] {
        if (QWidget *menu = QApplication::activePopupWidget()) {
            shown = shownEntries(menu);
            menu->close();
        }
    });
    p.rowHeader->doContextMenu(QPoint(5, 5));
    QCOMPARE(shown, rowHeaderMenuEntries(false));
    QVERIFY(allCutCopyPasteVisible());

    // The first argument stands for the variants with titles, the second for the plain ones.
    showCutCopyPasteActions(false, true);
    QVERIFY(!app->action(33)->isVisible() && !app->action(39)->isVisible() && app->action(32)->isVisible());
    // The actions outlive this test, so both variants are shown again for whatever runs next.
    showCutCopyPasteActions(true, true);
}

// ---- Painting ----------------------------------------------------------------

void TestGridHeaders::twoLineHeader()
{
    Pane p(4);
    QVERIFY(p.ready());
    p.window->worksheet()->columnInfo(0)->setName(QStringLiteral("Left of anchor"));
    // Formula columns count from the anchor, so columns 2 and 3 are C0 and C1, while 0 and 1 have
    // no such label.
    p.model.setFormulaAnchor(2);
    p.model.setHeaderIsExpanded(true);
    // The height follows the model's flag: 46 when expanded, 28 when not. These are also the
    // heights of the expand button beside it.
    p.columnHeader->updateHeight();
    QCOMPARE(p.columnHeader->height(), 46);

    const QImage image = p.columnHeader->grab().toImage();
    // The expected labels hold outside this mode, so it is ruled out first.
    QVERIFY(!p.model.isColumnNumberMode());
    // Covers the pixel rows 25 to 41 of 46 and stays 3 pixels clear of the sides, so neither the
    // section borders nor the line at the bottom count as text.
    auto lowerHalf = [&](int c) {
        const int x = p.columnHeader->sectionViewportPosition(c);
        return QRect(x + 3, 25, p.columnHeader->sectionSize(c) - 6, 17);
    };
    auto upperHalf = [&](int c) {
        const int x = p.columnHeader->sectionViewportPosition(c);
        return QRect(x + 3, 3, p.columnHeader->sectionSize(c) - 6, 17);
    };
    // A column left of the anchor shows its name over an empty lower half;
    // from the anchor on the lower half holds "C0", "C1".
    QVERIFY(darkPixels(image, upperHalf(0)) > 0);
    QCOMPARE(darkPixels(image, lowerHalf(0)), 0);
    QCOMPARE(darkPixels(image, lowerHalf(1)), 0);
    QVERIFY(darkPixels(image, lowerHalf(2)) > 0);
    QVERIFY(darkPixels(image, lowerHalf(3)) > 0);
    // Every section ends in a light grey line.
    const int bottom = image.height() - 1;
    QCOMPARE(QColor(image.pixel(p.sectionCentre(1).x(), bottom)), QColor(Qt::lightGray));

    p.model.setHeaderIsExpanded(false);
    p.columnHeader->updateHeight();
    QCOMPARE(p.columnHeader->height(), 28);
    const QImage oneLine = p.columnHeader->grab().toImage();
    QCOMPARE(QColor(oneLine.pixel(p.sectionCentre(1).x(), oneLine.height() - 1)), QColor(Qt::lightGray));
}

void TestGridHeaders::labelStyles()
{
    // The format has no transparency, so the white fill is a plain background against which dark
    // pixels can be counted.
    QImage image(400, 40, QImage::Format_RGB32);
    QStyleOptionHeader option;
    // The label covers the columns 100 to 179; the free space on both sides shows text that runs
    // over.
    option.rect = QRect(100, 5, 80, 30);
    option.text = QStringLiteral("A very long column title that cannot fit");
    option.textAlignment = Qt::AlignLeft;
    option.state = QStyle::State_Enabled;
    option.palette.setColor(QPalette::ButtonText, Qt::black);

    // The column style elides to the label's width.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read or filled again.
        QPainter painter(&image);
        DTColumnHeaderProxyStyle().drawControl(QStyle::CE_HeaderLabel, &option, &painter);
    }
    QVERIFY(darkPixels(image, option.rect) > 0);
    // Starts just behind the label, at 181, and reaches to the right end of the image; text that
    // was clipped too late or not shortened would show here.
    QCOMPARE(darkPixels(image, QRect(181, 0, 219, 40)), 0);

    // The row style keeps 3 pixels free at the right and does not elide.
    option.text = QStringLiteral("88888888");
    option.textAlignment = Qt::AlignRight;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DTRowHeaderProxyStyle().drawControl(QStyle::CE_HeaderLabel, &option, &painter);
    }
    QVERIFY(darkPixels(image, option.rect) > 0);
    // The label's right edge is 179, so the columns 177 to 179 must stay white although the text
    // is aligned to the right.
    QCOMPARE(darkPixels(image, QRect(option.rect.right() - 2, 0, 3, 40)), 0);

    // Without a header option nothing is drawn.
    image.fill(Qt::white);
    // A plain QStyleOption has no header fields, so the style has to test the type of the option
    // before it reads text or alignment from it.
    QStyleOption plain;
    plain.rect = option.rect;
    {
        QPainter painter(&image);
        DTRowHeaderProxyStyle().drawControl(QStyle::CE_HeaderLabel, &plain, &painter);
    }
    QCOMPARE(darkPixels(image, image.rect()), 0);
}

void TestGridHeaders::corner()
{
    DataTableCorner c;
    QCOMPARE(c.minimumSizeHint(), QSize(5, 5));
    QCOMPARE(c.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(c.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    QPalette palette = c.palette();
    // A colour no usual palette has as its base, so finding it in the middle of the widget shows
    // that the corner paints itself with its own palette's Base.
    palette.setColor(QPalette::Base, QColor(10, 200, 30));
    c.setPalette(palette);
    c.resize(20, 20);
    const QImage image = c.grab().toImage();
    QCOMPARE(QColor(image.pixel(10, 10)), QColor(10, 200, 30));
}

ZP_TEST_MAIN(TestGridHeaders)
#include "tst_GridHeaders.moc"
