// One pane of the grid: the cell editor (data-entry modes, committing,
// keys), the painting of masked cells and of the current cell in a
// selection, the mouse rules, the keys handed to the grid and the context
// menu.
#include "app/ZPApplication.h"
#include "data/DWProxyStyle.h"
#include "data/DataTable.h"
#include "data/DataTableColumnHeader.h"
#include "data/DataTableHeaderSupport.h"
#include "data/DataTableLineEdit.h"
#include "data/DataTableModel.h"
#include "data/DataTableSplitter.h"
#include "data/DataTableView.h"
#include "data/DataTableViewDelegate.h"
#include "datawindow/DataWindow.h"
#include "support/DataWindowPtr.h"
#include "support/MouseGestures.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QUndoStack>

#include <cmath>
#include <memory>

namespace {

// A shown window of 4 columns and 300 rows; column 0 holds numbers, column
// 3 is a text column.
struct Pane : ShownGrid
{
    Pane() : ShownGrid(4, 300)
    {
        Worksheet &sheet = *window->worksheet();
        {
            const QScopedValueRollback<bool> recording(sheet.undoRecordingOff, true);
            sheet.setCellValue(0, 0, 2.5);
            sheet.setCellValue(1, 0, 3.14159265358979);
            sheet.setCellValue(2, 0, 7);
            (void)sheet.changeColumnTypeRaw(3, AbstractDataColumn::TextType, false);
            sheet.setCellText(0, 3, QStringLiteral("hello"));
        }
        sheet.clearUndoStack();
        show();
    }
    void setOverwrite(bool on) { ZPApplication::instance()->appSettings.overwriteMode = on; }
};

void moveWithLeftButton(QWidget *w, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

bool isLight(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

bool sameColour(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 8 && qAbs(qGreen(a) - b.green()) < 8 && qAbs(qBlue(a) - b.blue()) < 8;
}

} // namespace

class DataTableViewTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void editorFollowsDataEntryMode_data();
    void editorFollowsDataEntryMode();
    void committingKeysWriteOneStepAndMoveOn_data();
    void committingKeysWriteOneStepAndMoveOn();
    void unchangedTextWritesNothing_data();
    void unchangedTextWritesNothing();
    void editorKeepsOpenForCursorKeys();
    void focusOutCommits();
    void editorTakesCellFontAndColours();
    void maskedCellHasRedFrame();
    void currentCellOfSelectionOnNormalBackground();
    void dragSelectionKeepsStartCellCurrent();
    void shiftClickExtendsFromCurrentCell();
    void otherPressesChangeNothing();
    void navigationKeysGoToTheGrid_data();
    void navigationKeysGoToTheGrid();
    void titleEditorGetsItsKeys();
    void typingScrollsCurrentCellIntoView();
    void contextMenu();
    void proxyStyleKeepsBarsSolid();
    void splitterFollowsOnce();
};

void DataTableViewTest::cleanup()
{
    ZPApplication::instance()->appSettings.overwriteMode = false;
}

void DataTableViewTest::editorFollowsDataEntryMode_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    // "*" stands for the cell's edit text.
    QTest::newRow("overwrite, edit key") << true << "F2" << "*" << "*";
    QTest::newRow("insert, edit key") << false << "F2" << "*" << "";
    QTest::newRow("overwrite, typed digit") << true << "9" << "9" << "";
    QTest::newRow("insert, typed digit") << false << "9" << "*9" << "";
    QTest::newRow("overwrite, double-click") << true << "click" << "*" << "*";
    QTest::newRow("insert, double-click") << false << "click" << "*" << "";
}

void DataTableViewTest::editorFollowsDataEntryMode()
{
    QFETCH(bool, overwrite);
    QFETCH(QString, opener);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    Pane p;
    QVERIFY(p.ready());
    p.setOverwrite(overwrite);
    p.table()->setCurrentCell(DataTableCell(0, 0), true, false);
    const QString cellText = p.index(0, 0).data(Qt::EditRole).toString();
    QVERIFY(cellText.startsWith(QLatin1String("2.5")));
    text.replace(QLatin1Char('*'), cellText);
    selected.replace(QLatin1Char('*'), cellText);
    if (opener == QLatin1String("F2"))
        QTest::keyClick(p.view(), Qt::Key_F2);
    else if (opener == QLatin1String("9"))
        QTest::keyClick(p.view(), Qt::Key_9);
    else
        doubleClick(p.view()->viewport(), p.centre(0, 0));
    QLineEdit *editor = p.editor();
    QVERIFY(editor);
    QVERIFY(qobject_cast<DataTableLineEdit *>(editor));
    QCOMPARE(editor->text(), text);
    QCOMPARE(editor->selectedText(), selected);
    if (selected.isEmpty() && opener != QLatin1String("9"))
        QCOMPARE(editor->cursorPosition(), text.size());
    // A double-click in the editor takes the whole text.
    QTest::mouseDClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(3, editor->height() / 2));
    QCOMPARE(editor->selectedText(), editor->text());
}

void DataTableViewTest::committingKeysWriteOneStepAndMoveOn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << false;
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << true;
    QTest::newRow("Up") << int(Qt::Key_Up) << false;
    QTest::newRow("Down") << int(Qt::Key_Down) << false;
}

void DataTableViewTest::committingKeysWriteOneStepAndMoveOn()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    Pane p;
    QVERIFY(p.ready());
    p.setOverwrite(true);
    p.table()->setCurrentCell(DataTableCell(2, 0), true, false);
    QSignalSpy toGrid(p.view(), &DataTableView::dataTableKeyEvent);
    QTest::keyClick(p.view(), Qt::Key_4);
    QVERIFY(p.editor());
    QTest::keyClicks(p.editor(), QStringLiteral("2.5"));
    // The first keystroke already marks the window modified.
    QVERIFY(p.window->modified);
    QCOMPARE(p.stack()->count(), 0);
    QTest::keyClick(p.editor(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(p.stack()->count(), 1);
    QCOMPARE(p.window->worksheet()->column(0)->value(2), 42.5);
    QVERIFY(!p.view()->isEditing());
    QCOMPARE(toGrid.count(), 1);
    QCOMPARE(toGrid.at(0).at(0).toInt(), key);
    QCOMPARE(toGrid.at(0).at(1).toBool(), shift);
    p.stack()->undo();
    QCOMPARE(p.window->worksheet()->column(0)->value(2), 7.0);
}

void DataTableViewTest::unchangedTextWritesNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::newRow("rounded value, Tab") << 1 << 0 << int(Qt::Key_Tab);
    QTest::newRow("rounded value, Return") << 1 << 0 << int(Qt::Key_Return);
    QTest::newRow("text, Down") << 0 << 3 << int(Qt::Key_Down);
    QTest::newRow("empty cell, Tab") << 9 << 1 << int(Qt::Key_Tab);
    QTest::newRow("typed, then Escape") << 1 << 0 << int(Qt::Key_Escape);
}

void DataTableViewTest::unchangedTextWritesNothing()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, key);
    Pane p;
    QVERIFY(p.ready());
    const QByteArray before = [&] {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        for (int c = 0; c < 4; ++c)
            p.window->worksheet()->column(c)->writeAll(out, 0);
        return b;
    }();
    p.window->setModifiedFlag(false);
    p.table()->setCurrentCell(DataTableCell(row, column), true, false);
    QTest::keyClick(p.view(), Qt::Key_F2);
    QLineEdit *editor = p.editor();
    QVERIFY(editor);
    if (key == Qt::Key_Escape)
        QTest::keyClicks(editor, QStringLiteral("12"));
    // What the cell shows is a rounded form of what it holds.
    if (row == 1 && column == 0)
        QVERIFY(editor->text().size() < 16);
    QTest::keyClick(editor, Qt::Key(key));
    QVERIFY(!p.view()->isEditing());
    QCOMPARE(p.stack()->count(), 0);
    QByteArray after;
    QDataStream out(&after, QIODevice::WriteOnly);
    for (int c = 0; c < 4; ++c)
        p.window->worksheet()->column(c)->writeAll(out, 0);
    QCOMPARE(after, before);
    QCOMPARE(p.window->worksheet()->column(0)->value(1), 3.14159265358979);
}

void DataTableViewTest::editorKeepsOpenForCursorKeys()
{
    Pane p;
    QVERIFY(p.ready());
    p.table()->setCurrentCell(DataTableCell(0, 3), true, false);
    QTest::keyClick(p.view(), Qt::Key_F2);
    QLineEdit *editor = p.editor();
    QVERIFY(editor);
    const int end = editor->cursorPosition();
    QTest::keyClick(editor, Qt::Key_Left);
    QTest::keyClick(editor, Qt::Key_Left);
    QCOMPARE(editor->cursorPosition(), end - 2);
    QTest::keyClick(editor, Qt::Key_Right);
    QVERIFY(p.view()->isEditing());
    QCOMPARE(p.editor(), editor);
    QTest::keyClicks(editor, QStringLiteral("X"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(p.window->worksheet()->column(3)->text(0), QStringLiteral("hellXo"));
    QCOMPARE(p.stack()->count(), 1);
}

void DataTableViewTest::focusOutCommits()
{
    Pane p;
    QVERIFY(p.ready());
    p.setOverwrite(true);
    p.table()->setCurrentCell(DataTableCell(5, 1), true, false);
    QTest::keyClicks(p.view(), QStringLiteral("8"));
    QVERIFY(p.editor());
    // Focus moves to another pane.
    p.table()->addVSplit();
    QTRY_VERIFY(!p.view()->isEditing());
    QCOMPARE(p.window->worksheet()->column(1)->value(5), 8.0);
    QCOMPARE(p.stack()->count(), 1);
}

void DataTableViewTest::editorTakesCellFontAndColours()
{
    Pane p;
    QVERIFY(p.ready());
    ColumnInfo *info = p.window->worksheet()->columnInfo(0);
    info->font = QFont(QStringLiteral("Serif"), 17);
    info->textBrush = QBrush(QColor(10, 120, 30));
    info->backgroundBrush = QBrush(QColor(250, 240, 200));
    p.table()->setCurrentCell(DataTableCell(0, 0), true, false);
    QTest::keyClick(p.view(), Qt::Key_F2);
    QLineEdit *editor = p.editor();
    QVERIFY(editor);
    QCOMPARE(editor->font().pointSize(), 17);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(editor->palette().color(group, QPalette::Text), QColor(10, 120, 30));
        QCOMPARE(editor->palette().color(group, QPalette::Base), QColor(250, 240, 200));
    }
    QTest::keyClick(editor, Qt::Key_Escape);
}

void DataTableViewTest::maskedCellHasRedFrame()
{
    Pane p;
    QVERIFY(p.ready());
    p.window->worksheet()->column(0)->setMasked(2);
    p.window->worksheet()->column(1)->setMasked(4);
    p.table()->setCurrentCell(DataTableCell(8, 2), true, false);
    QCoreApplication::processEvents();
    const QImage image = p.view()->viewport()->grab().toImage();
    const auto at = [&](int row, int column, int dx, int dy) {
        const QRect r = p.view()->visualRect(p.index(row, column));
        return image.pixel(r.left() + dx, r.top() + dy);
    };
    for (const QPoint cell : {QPoint(0, 2), QPoint(1, 4)}) {
        const QRect r = p.view()->visualRect(p.index(cell.y(), cell.x()));
        // Two pixels of red just inside every side, none in the middle.
        QVERIFY(isRed(at(cell.y(), cell.x(), 1, r.height() / 2)));
        QVERIFY(isRed(at(cell.y(), cell.x(), r.width() - 2, r.height() / 2)));
        QVERIFY(isRed(at(cell.y(), cell.x(), r.width() / 2, 1)));
        QVERIFY(isRed(at(cell.y(), cell.x(), r.width() / 2, r.height() - 2)));
        QVERIFY(!isRed(at(cell.y(), cell.x(), 4, r.height() / 2)));
        QVERIFY(!isRed(at(cell.y(), cell.x(), r.width() - 5, r.height() / 2)));
    }
    // An unmasked cell, filled or not, has no frame.
    for (const QPoint cell : {QPoint(0, 1), QPoint(1, 2), QPoint(1, 3)}) {
        const QRect r = p.view()->visualRect(p.index(cell.y(), cell.x()));
        QVERIFY(!isRed(at(cell.y(), cell.x(), 1, r.height() / 2)));
        QVERIFY(!isRed(at(cell.y(), cell.x(), r.width() / 2, 1)));
    }
}

void DataTableViewTest::currentCellOfSelectionOnNormalBackground()
{
    Pane p;
    QVERIFY(p.ready());
    p.window->worksheet()->column(1)->setMasked(6);
    // Rows 4 to 7 of columns 1 and 2 selected, (5, 1) current.
    p.table()->setSelectionRange(DataTableCellRange(4, 1, 7, 2), DataTableCell(5, 1), false);
    QCoreApplication::processEvents();
    QImage image = p.view()->viewport()->grab().toImage();
    const QPalette palette = p.view()->palette();
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const auto pixel = [&](int row, int column, int dx, int dy) {
        const QRect r = p.view()->visualRect(p.index(row, column));
        return image.pixel(r.left() + dx, r.top() + dy);
    };
    const QRect r = p.view()->visualRect(p.index(5, 1));
    // The style may tint the focused cell; it is not highlighted.
    QVERIFY(isLight(pixel(5, 1, r.width() / 2, r.height() / 2)));
    QVERIFY(sameColour(pixel(5, 1, 1, r.height() / 2), highlight));
    QVERIFY(sameColour(pixel(4, 2, r.width() / 2, r.height() / 2), highlight));
    QVERIFY(sameColour(pixel(7, 1, r.width() / 2, r.height() / 2), highlight));
    // A masked current cell gets a black frame.
    p.table()->setSelectionRange(DataTableCellRange(4, 1, 7, 2), DataTableCell(6, 1), false);
    QCoreApplication::processEvents();
    image = p.view()->viewport()->grab().toImage();
    QVERIFY(sameColour(pixel(6, 1, 1, r.height() / 2), Qt::black));
    QVERIFY(isLight(pixel(6, 1, r.width() / 2, r.height() / 2)));
}

void DataTableViewTest::dragSelectionKeepsStartCellCurrent()
{
    Pane p;
    QVERIFY(p.ready());
    QSignalSpy menus(p.view(), &DataTableView::adjustMenus);
    QWidget *port = p.view()->viewport();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, p.centre(5, 2));
    moveWithLeftButton(port, p.centre(3, 1));
    moveWithLeftButton(port, p.centre(1, 0));
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, p.centre(1, 0));
    QCOMPARE(p.table()->selectionRange(), DataTableCellRange(1, 0, 5, 2));
    QCOMPARE(p.table()->currentCell(), DataTableCell(5, 2));
    QCOMPARE(p.view()->anchorCell(), DataTableCell(5, 2));
    QCOMPARE(menus.count(), 1);
    // A click on one cell makes it current, and the formula anchor goes
    // back to column 0.
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, p.centre(8, 3));
    QCOMPARE(p.table()->currentCell(), DataTableCell(8, 3));
    QVERIFY(!p.table()->hasRangeSelection());
    QCOMPARE(p.table()->tableModel()->formulaAnchor(), 0);
}

void DataTableViewTest::shiftClickExtendsFromCurrentCell()
{
    Pane p;
    QVERIFY(p.ready());
    QWidget *port = p.view()->viewport();
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, p.centre(2, 1));
    QTest::mouseClick(port, Qt::LeftButton, Qt::ShiftModifier, p.centre(6, 3));
    QCOMPARE(p.table()->selectionRange(), DataTableCellRange(2, 1, 6, 3));
    QCOMPARE(p.table()->currentCell(), DataTableCell(2, 1));
    QCOMPARE(p.table()->tableModel()->formulaAnchor(), 1);
    // The selection mode is back after the release.
    QCOMPARE(p.view()->selectionMode(), QAbstractItemView::ContiguousSelection);
}

void DataTableViewTest::otherPressesChangeNothing()
{
    Pane p;
    QVERIFY(p.ready());
    QWidget *port = p.view()->viewport();
    p.table()->setSelectionRange(DataTableCellRange(1, 1, 3, 2), DataTableCell(2, 2), false);
    QSignalSpy macro(p.view(), &DataTableView::doCntrlClick);
    QTest::mousePress(port, Qt::RightButton, Qt::NoModifier, p.centre(7, 0));
    QTest::mouseRelease(port, Qt::RightButton, Qt::NoModifier, p.centre(7, 0));
    QTest::mouseClick(port, Qt::LeftButton, Qt::ControlModifier, p.centre(7, 0));
    QTest::mouseClick(port, Qt::LeftButton, Qt::AltModifier, p.centre(7, 0));
    QCOMPARE(macro.count(), 0);
    QTest::mouseClick(port, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, p.centre(7, 0));
    QCOMPARE(macro.count(), 1);
    QCOMPARE(macro.at(0).at(0).toPoint(), port->mapToGlobal(p.centre(7, 0)));
    QCOMPARE(p.table()->selectionRange(), DataTableCellRange(1, 1, 3, 2));
    QCOMPARE(p.table()->currentCell(), DataTableCell(2, 2));
    // A press below the last row or past the last column.
    p.window->worksheet()->undoRecordingOff = true;
    p.window->worksheet()->setRowCount(3);
    p.window->worksheet()->undoRecordingOff = false;
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(port->width() - 3, port->height() - 3));
    QCOMPARE(p.table()->currentCell(), DataTableCell(2, 2));
}

void DataTableViewTest::navigationKeysGoToTheGrid_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("toGrid");
    const int keys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Enter,
                        Qt::Key_Delete, Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Up,
                        Qt::Key_Right, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    for (int key : keys)
        QTest::newRow(qPrintable(QKeySequence(key).toString())) << key << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << false;
}

void DataTableViewTest::navigationKeysGoToTheGrid()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, toGrid);
    Pane p;
    QVERIFY(p.ready());
    p.table()->setSelectionRange(DataTableCellRange(1, 1, 3, 2), DataTableCell(2, 2), false);
    // The pane alone: what the grid makes of the keys is tested with the grid.
    QObject::disconnect(p.view(), &DataTableView::dataTableKeyEvent, p.table(), &DataTable::handleKeyEvent);
    QSignalSpy spy(p.view(), &DataTableView::dataTableKeyEvent);
    QTest::keyClick(p.view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(spy.count(), toGrid ? 1 : 0);
    if (toGrid) {
        QCOMPARE(spy.at(0).at(0).toInt(), key);
        QCOMPARE(spy.at(0).at(1).toBool(), bool(modifiers & Qt::ShiftModifier));
    }
    // The pane moves nothing by itself, and does not select everything.
    QCOMPARE(p.table()->selectionRange(), DataTableCellRange(1, 1, 3, 2));
    QCOMPARE(p.table()->currentCell(), DataTableCell(2, 2));
    QVERIFY(!p.view()->isEditing());
    QVERIFY(p.view()->hasFocus());
}

void DataTableViewTest::titleEditorGetsItsKeys()
{
    Pane p;
    QVERIFY(p.ready());
    DataTableColumnHeader *header = p.view()->columnHeader();
    header->showEditor(1);
    QVERIFY(header->isEditorOpen());
    QSignalSpy spy(p.view(), &DataTableView::dataTableKeyEvent);
    // A navigation key sent to the pane while the title is in edit passes
    // by the pane's filter.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QVERIFY(!static_cast<QObject *>(p.view())->eventFilter(p.view(), &down));
    header->titleEditor()->setText(QStringLiteral("Mass"));
    QTest::keyClick(header->titleEditor(), Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(p.window->worksheet()->columnName(1), QStringLiteral("Mass"));
    QCOMPARE(p.table()->currentCell(), DataTableCell(0, 1));
    // The window commits an open title through the focused pane.
    header->showEditor(2);
    header->titleEditor()->setText(QStringLiteral("Time"));
    p.window->finishHeaderEdit();
    QCOMPARE(p.window->worksheet()->columnName(2), QStringLiteral("Time"));
    QVERIFY(!header->isEditorOpen());
}

void DataTableViewTest::typingScrollsCurrentCellIntoView()
{
    Pane p;
    QVERIFY(p.ready());
    p.table()->setCurrentCell(DataTableCell(250, 1), true, false);
    QCOMPARE(p.view()->verticalScrollBar()->value(), 0);
    QTest::keyClick(p.view(), Qt::Key_5);
    QVERIFY(p.view()->verticalScrollBar()->value() > 200);
    QVERIFY(p.view()->isEditing());
    QCOMPARE(p.editor()->text(), QStringLiteral("5"));
    QTest::keyClick(p.editor(), Qt::Key_Return);
    QCOMPARE(p.window->worksheet()->column(1)->value(250), 5.0);
}

void DataTableViewTest::contextMenu()
{
    QCOMPARE(DataTableView::contextMenuEntries(false),
             (QVector<int>{32, 34, 36, 38, SeparatorEntry, 45, SeparatorEntry, 103, 104, 105, SeparatorEntry, 182}));
    QCOMPARE(DataTableView::contextMenuEntries(true),
             (QVector<int>{33, 35, 37, 39, SeparatorEntry, 45, SeparatorEntry, 103, 104, 105, SeparatorEntry, 182}));
    Pane p;
    QVERIFY(p.ready());
    ZPApplication *app = ZPApplication::instance();
    QList<QAction *> shown;
    bool titledHidden = false;
    QPoint at;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        at = menu->pos();
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator())
                shown << a;
        }
        titledHidden = !app->action(33)->isVisible();
        menu->close();
    });
    const QModelIndex cell = p.index(3, 1);
    const QPoint pos = p.view()->visualRect(cell).center();
    p.view()->doContextMenu(pos);
    QList<QAction *> expected;
    for (int id : {32, 34, 36, 38, 45, 103, 104, 105, 182})
        expected << app->action(id);
    QCOMPARE(shown, expected);
    QVERIFY(titledHidden);
    // Both sets are back in the menus afterwards.
    for (int id = 32; id <= 39; ++id)
        QVERIFY(app->action(id)->isVisible());
    QVERIFY(p.view()->findChildren<QMenu *>().isEmpty());
    Q_UNUSED(at)
}

void DataTableViewTest::proxyStyleKeepsBarsSolid()
{
    Pane p;
    DataTableView *v = p.view();
    QCOMPARE(v->verticalScrollBar()->style(), static_cast<QStyle *>(v->scrollBarStyle()));
    QCOMPARE(v->horizontalScrollBar()->style(), static_cast<QStyle *>(v->scrollBarStyle()));
    QCOMPARE(v->scrollBarStyle()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap), 0);
    QCOMPARE(v->scrollBarStyle()->styleHint(QStyle::SH_ScrollBar_Transient), 0);
    QCOMPARE(v->scrollBarStyle()->pixelMetric(QStyle::PM_ScrollBarExtent),
             QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void DataTableViewTest::splitterFollowsOnce()
{
    QWidget holder;
    DataTableSplitter a(Qt::Vertical, &holder), b(Qt::Vertical, &holder);
    for (DataTableSplitter *s : {&a, &b}) {
        s->addWidget(new QWidget);
        s->addWidget(new QWidget);
        s->resize(100, 300);
        s->setSizes({150, 150});
    }
    QVERIFY(!a.childrenCollapsible());
    connect(&a, &QSplitter::splitterMoved, &b, &DataTableSplitter::splitterWasMoved);
    connect(&b, &QSplitter::splitterMoved, &a, &DataTableSplitter::splitterWasMoved);
    QSignalSpy aMoved(&a, &QSplitter::splitterMoved);
    QSignalSpy bMoved(&b, &QSplitter::splitterMoved);
    holder.resize(300, 300);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    b.splitterWasMoved(100, 1);
    QCOMPARE(aMoved.count(), 1);
    QCOMPARE(bMoved.count(), 1);
    QCOMPARE(a.sizes(), b.sizes());
}

ZP_TEST_MAIN(DataTableViewTest)
#include "tst_DataTableView.moc"
