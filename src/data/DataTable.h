#pragma once

#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"
#include "data/DataGridAccess.h"

#include <QItemSelection>
#include <QMap>
#include <QMetaObject>
#include <QModelIndex>
#include <QPoint>
#include <QVector>
#include <QWidget>

class DataTableModel;
class DataTableSplitter;
class DataTableView;
class DataGridOwner;
class WindowBase;
class QHBoxLayout;
class QItemSelectionModel;
class QScrollBar;

// The worksheet grid of a data window: one model, one selection shared by
// every pane, and one to four panes (DataTableView) in splitters. The grid
// splits into a left and a right part, a top and a bottom part, or both,
// and keeps the panes in step: rows scroll together across, columns
// together down, and every pane has the same widths and heights. It owns
// the current cell and the selection, records a finished border drag as
// one undoable size change through the window, and exposes the state a
// data document keeps (splits, scroll positions, sizes, current cell).
//
// The window's undo commands reach it through DataGridAccess.
class DataTable : public QWidget, public DataGridAccess
{
    Q_OBJECT
public:
    enum DataViewId { TopLeftView = 0, BottomLeftView = 1, TopRightView = 2, BottomRightView = 3 };
    static constexpr int ViewCount = 4;
    // A splitter part never gets smaller than this.
    static constexpr int MinimumPart = 20;

    // The grid of the window parent, showing and editing owner's sheet.
    DataTable(QWidget *parent, DataGridOwner *owner);
    ~DataTable() override;

    DataGridOwner *owner() const { return m_owner; }
    DataTableModel *tableModel() const { return model; }
    QItemSelectionModel *tableSelectionModel() const { return selectionModel; }
    // Null where the pane does not exist.
    DataTableView *view(int id) const;
    DataTableSplitter *leftSplit() const { return leftSplitter; }
    DataTableSplitter *rightSplit() const { return rightSplitter; }
    DataTableSplitter *mainSplit() const { return mainSplitter; }
    bool isHSplit() const { return hSplit; }
    bool isVSplit() const { return vSplit; }
    // The links between the panes now in place.
    int paneConnectionCount() const { return connections.size(); }
    int lastMoveDirectionValue() const { return lastMoveDirection; }

    // The first pane, in the order bottom-left, top-right, bottom-right,
    // that has the focus flag; else the top-left pane.
    DataTableView *focusedView() const;
    int focusedViewId() const;
    bool anyPaneHasFocus() const;

    // Sizes --------------------------------------------------------------
    int columnWidth(int column) const override;
    int rowHeight(int row) const override;
    QVector<int> columnWidths(int first, int last) const;
    QVector<int> rowHeights(int first, int last) const;
    QVector<int> allColumnWidths() const override;
    QVector<int> allRowHeights() const override;
    void setColumnWidth(int column, int width) override;
    void setRowHeight(int row, int height) override;
    bool setColumnWidths(const QVector<int> &widths, int firstColumn, bool suspendUpdates) override;
    bool setRowHeights(const QVector<int> &heights, int firstRow, bool suspendUpdates) override;
    void setColumnWidthsInRange(const DataTableCellRange &range, int width, bool suspendUpdates) override;
    void setRowHeightsInRange(const DataTableCellRange &range, int height, bool suspendUpdates) override;
    void setDefaultColumnWidth(int width) override;
    void setDefaultRowHeight(int height) override;
    void setUpdatesSuspended(bool suspended) override;

    // Splits and scroll positions ----------------------------------------
    int hSplitPosition() const;
    int vSplitPosition() const;
    // x the horizontal, y the vertical scroll value of each pane in
    // DataViewId order; (0, 0) for a missing pane.
    QVector<QPoint> paneScrollPositions() const;
    void restorePaneScrollPositions(const QVector<QPoint> &positions, bool afterPaint);
    // From any split state to the one asked for; the scroll positions are
    // left to the caller. True when no split was asked for.
    bool setSplits(bool hSplit, int hPosition, bool vSplit, int vPosition);
    // Copies the top-left pane's scroll values into the panes beside it.
    void syncPaneScrolling(bool horizontal, bool vertical);
    // For a pane that exists: it takes the focus after its next paint.
    void requestFocusAfterPaint(int view);

    // Current cell and selection -----------------------------------------
    DataTableCell currentCell() const override;
    DataTableCellRange selectionRange() const override;
    bool hasRangeSelection() const;
    void setCurrentCell(const DataTableCell &cell, bool clearSelection, bool scroll) override;
    void setSelectionRange(const DataTableCellRange &range, const DataTableCell &current,
                           bool emitAdjustMenus) override;
    void selectRange(const DataTableCellRange &range) override;
    void selectAll();
    void clearCurrentIndex() override;
    void clearSelection() override;
    // A move by direction; the rules of the navigation keys.
    void moveCurrentCell(int direction);

signals:
    void hSplitClose();
    void vSplitClose();
    void currentCellChanged(const QModelIndex &newIndex, const QModelIndex &oldIndex);
    void adjustMenus();

public slots:
    void headerStateChanged(bool newValue);
    void setFocusView(int view = TopLeftView);
    void goToHome();
    bool addHSplit();
    bool removeHSplit();
    bool addVSplit();
    bool removeVSplit();
    void fwdCurentCellChanged(const QModelIndex &newIndex, const QModelIndex &oldIndex);
    void handleKeyEvent(int keyChar, bool shiftKey);
    void receiveCurrentIndexChange(int row, int column, bool clearSelection, bool scrollToVisible) override;
    void receiveAboutToEdit(int section);
    void receiveEditDone(int section);
    void scrollToViewCurrentCell();
    void receiveRowResize(int section, int oldSize, int newSize);
    void receiveColumnResize(int section, int oldSize, int newSize);
    void receiveSectionResizeFinished();
    void receiveViewModified();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SelectionState
    {
        bool hasSelection = false;
        QModelIndex current;
        QItemSelection selection;
    };
    // What a new pane takes over from the top-left pane.
    struct PaneSizes
    {
        QMap<int, int> rowHeights;
        QVector<int> columnWidths;
    };

    DataTableView *makeView(const PaneSizes &sizes);
    PaneSizes recordSizes() const;
    void makeSplitter(DataTableSplitter *&splitter, Qt::Orientation orientation);
    void arrangeBoth();
    void updatePaneDecorations();
    void updatePaneGeometries();
    void connectPanes();
    void disconnectPanes();
    void installHandleFilters();
    void removeHandleFilters();
    void tearDown();
    void emptyLayout();
    void placeInLayout(QWidget *widget);
    void saveSelectionState();
    void restoreSelectionState();
    bool splitHorizontally(int position, bool copyScroll);
    bool splitVertically(int position, bool copyScroll);
    bool splitBoth(int hPosition, int vPosition, bool copyScroll);
    void setCurrentIndex(const QModelIndex &index, bool clearSelection, bool scroll);
    // Down past the last row or right past the last column: one undo step
    // that adds rows (a column) and moves the current cell into them.
    void growTable(bool byColumn);
    // The growth step that added nothing, undone and dropped.
    void takeBackEmptyStep();
    void markWindowModified();
    // Sets a scroll bar to a value so that its valueChanged is emitted even
    // when it already shows that value.
    static void restoreScrollValue(QScrollBar *bar, int value);

    DataGridOwner *m_owner = nullptr;
    // The window whose menus follow the grid; null when the parent is none.
    WindowBase *m_window = nullptr;
    DataTableModel *model = nullptr;
    QItemSelectionModel *selectionModel = nullptr;
    QVector<QMetaObject::Connection> connections;
    DataTableView *views[ViewCount] = {nullptr, nullptr, nullptr, nullptr};
    // Holds exactly one widget: the top-left pane or the outermost splitter.
    QHBoxLayout *paneLayout = nullptr;
    DataTableSplitter *leftSplitter = nullptr;
    DataTableSplitter *rightSplitter = nullptr;
    DataTableSplitter *mainSplitter = nullptr;
    bool vSplit = false;
    bool hSplit = false;
    qint32 lastMoveDirection = 1;
    bool resizeInProgress = false;
    bool columnResizePending = false;
    bool rowResizePending = false;
    qint32 resizeSection = -1;
    qint32 resizeNewSize = 0;
    qint32 resizeOldSize = 0;

    SelectionState savedSelection;
    // The window's signals to the model, kept apart from the pane links.
    QVector<QMetaObject::Connection> windowConnections;
    QVector<QObject *> filteredHandles;
};
