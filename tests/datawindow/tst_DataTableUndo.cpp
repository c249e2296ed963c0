// The data window's undo commands against the window's own grid: random
// edits, among them widths, heights and selections, undone and redone
// with the grid's state compared at every step; and a border drag in a
// header recorded as one undo step.
#include "data/DataTable.h"
#include "data/DataTableColumnHeader.h"
#include "data/DataTableRowHeader.h"
#include "data/DataTableView.h"
#include "datawindow/DataWindow.h"
#include "support/DataWindowUndoDriver.h"
#include "support/DataWindowPtr.h"
#include "support/CoreTestMain.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QUndoStack>

#include <memory>

namespace {

WindowPtr makeWindow(int columns, int rows)
{
    WindowPtr w(new DataWindow(columns, rows));
    w->worksheet()->clearUndoStack();
    return w;
}

// Numbers, texts, empty and masked cells.
void fill(DataWindow *w)
{
    Worksheet &sheet = *w->worksheet();
    {
        const QScopedValueRollback<bool> recording(sheet.undoRecordingOff, true);
        const int types[] = {AbstractDataColumn::DoubleType, AbstractDataColumn::FloatType,
                             AbstractDataColumn::TextType, AbstractDataColumn::LongType, AbstractDataColumn::TimeType};
        for (int c = 0; c < sheet.columnCount(); ++c) {
            QVERIFY(!sheet.changeColumnTypeRaw(c, types[c % 5], false));
            for (int r = 0; r < sheet.rowCount(); r += 2) {
                if (sheet.isTextColumn(c))
                    sheet.setCellText(r, c, QStringLiteral("t%1").arg(r));
                else
                    sheet.setCellValue(r, c, r * 1.5 - 7);
                if (r % 6 == 0)
                    sheet.column(c)->setMasked(r);
            }
        }
    }
    sheet.clearUndoStack();
}

// A press, a move and a release on a header, with the left button held
// throughout the move.
void dragHeader(QHeaderView *header, QPoint from, QPoint to)
{
    QWidget *port = header->viewport();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
}

// The point on the border at the right end of a column (bottom end of a
// row), in the header's viewport.
QPoint borderAfter(QHeaderView *header, int section)
{
    const int edge = header->sectionViewportPosition(section) + header->sectionSize(section) - 1;
    return header->orientation() == Qt::Horizontal ? QPoint(edge, header->height() / 2)
                                                   : QPoint(header->width() / 2, edge);
}

} // namespace

class DataTableUndoTest : public QObject
{
    Q_OBJECT
private slots:
    void randomEditsWithTheRealGrid_data();
    void randomEditsWithTheRealGrid();
    void borderDragIsOneUndoStep_data();
    void borderDragIsOneUndoStep();
};

void DataTableUndoTest::randomEditsWithTheRealGrid_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {3u, 11u, 2024u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void DataTableUndoTest::randomEditsWithTheRealGrid()
{
    QFETCH(quint32, seed);
    WindowPtr w = makeWindow(6, 24);
    fill(w.get());
    DataTable *grid = w->dataTable();
    QVERIFY(grid);
    QCOMPARE(w->worksheet()->grid(), static_cast<DataGridAccess *>(grid));
    DataWindowUndoDriver driver(w.get(), grid, seed);
    driver.addStandardEdits();
    const QString failure = driver.run(200);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(driver.stepCount > 80);
}

void DataTableUndoTest::borderDragIsOneUndoStep_data()
{
    QTest::addColumn<bool>("columns");
    QTest::addColumn<bool>("selected");
    QTest::newRow("column, not selected") << true << false;
    QTest::newRow("column of the selection") << true << true;
    QTest::newRow("row, not selected") << false << false;
    QTest::newRow("row of the selection") << false << true;
}

void DataTableUndoTest::borderDragIsOneUndoStep()
{
    QFETCH(bool, columns);
    QFETCH(bool, selected);
    WindowPtr w = makeWindow(5, 40);
    DataTable *grid = w->dataTable();
    w->resize(700, 500);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Two panes, so that the dragged header's echo through the links is
    // part of what is recorded.
    grid->addVSplit();
    w->setModifiedFlag(false);
    w->worksheet()->clearUndoStack();
    DataTableView *pane = grid->view(DataTable::TopLeftView);
    QHeaderView *header = columns ? static_cast<QHeaderView *>(pane->columnHeader())
                                  : static_cast<QHeaderView *>(pane->rowHeader());
    // Sections 1 to 3 selected, with section 2 of a different size.
    if (columns) {
        grid->setColumnWidth(2, 70);
        if (selected)
            grid->setSelectionRange(DataTableCellRange(0, 1, 39, 3), DataTableCell(0, 1), true);
    } else {
        grid->setRowHeight(2, 30);
        if (selected)
            grid->setSelectionRange(DataTableCellRange(1, 0, 3, 4), DataTableCell(1, 0), true);
    }
    QVERIFY(w->undoStack()->count() == 0);
    const QVector<int> before = columns ? grid->allColumnWidths() : grid->rowHeights(0, 4);
    const int section = 1;
    const int oldSize = header->sectionSize(section);
    const QPoint from = borderAfter(header, section);
    const QPoint to = from + (columns ? QPoint(25, 0) : QPoint(0, 12));
    dragHeader(header, from, to);
    const int newSize = header->sectionSize(section);
    QVERIFY2(newSize > oldSize, qPrintable(QStringLiteral("%1 -> %2").arg(oldSize).arg(newSize)));

    QCOMPARE(w->undoStack()->count(), 1);
    QVERIFY(w->modified);
    const QVector<int> after = columns ? grid->allColumnWidths() : grid->rowHeights(0, 4);
    QVector<int> expected = before;
    expected[1] = newSize;
    if (selected)
        expected[2] = expected[3] = newSize;
    QCOMPARE(after, expected);
    // Every pane shows the same sizes.
    DataTableView *below = grid->view(DataTable::BottomLeftView);
    QCOMPARE(columns ? below->allColumnWidths() : below->rowHeights(0, 4), expected);

    w->undoStack()->undo();
    QCOMPARE(columns ? grid->allColumnWidths() : grid->rowHeights(0, 4), before);
    QCOMPARE(columns ? below->allColumnWidths() : below->rowHeights(0, 4), before);
    w->undoStack()->redo();
    QCOMPARE(columns ? grid->allColumnWidths() : grid->rowHeights(0, 4), expected);

    // Setting sizes from the grid's own operations is not a drag.
    w->worksheet()->clearUndoStack();
    grid->setColumnWidth(0, 120);
    grid->setRowHeight(0, 33);
    grid->receiveSectionResizeFinished();
    QCOMPARE(w->undoStack()->count(), 0);
}

ZP_CORE_TEST_MAIN(DataTableUndoTest)
#include "tst_DataTableUndo.moc"
