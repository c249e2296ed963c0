#pragma once

#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"
#include "data/DataTableCorner.h"

#include <QAbstractButton>
#include <QMap>
#include <QPointer>
#include <QTableView>
#include <QVector>

class DataTable;
class DataTableColumnHeader;
class DataTableModel;
class DataTableRowHeader;
class DataTableViewDelegate;
class DWProxyStyle;
class HSplitButton;
class HeaderExpandButton;
class HomeButton;
class QItemSelectionModel;
class VSplitButton;

// One pane of the worksheet grid: a table view over the grid's model and
// its shared selection, with its own headers, corner, buttons and cell
// delegate. A pane never moves the current cell by itself: navigation keys
// become dataTableKeyEvent for the grid. It fixes the current cell of a
// mouse selection at the cell where the selection started, offers the data
// commands in a context menu, and applies scroll positions and focus
// requests that must wait until it has its final size, after its next
// paint.
//
// Row heights: a pane remembers which rows differ from its default height,
// so that the heights of a million rows are known without asking each row.
class DataTableView : public QTableView
{
    Q_OBJECT
public:
    // A pane made with a DataTable as parent connects itself to that grid.
    DataTableView(DataTableModel *model, QItemSelectionModel *selectionModel, QWidget *parent = nullptr);
    ~DataTableView() override;

    DataTableModel *tableModel() const { return m_model; }
    DataTableColumnHeader *columnHeader() const { return m_columnHeader; }
    DataTableRowHeader *rowHeader() const { return m_rowHeader; }
    DataTableViewDelegate *cellDelegate() const { return m_delegate; }
    HeaderExpandButton *expandButton() const { return m_expandButton; }
    HSplitButton *hSplitButton() const { return m_hSplitButton; }
    VSplitButton *vSplitButton() const { return m_vSplitButton; }
    HomeButton *homeButton() const { return m_homeButton; }
    QAbstractButton *cornerButton() const { return m_cornerButton; }
    DataTableCorner *cornerWidgetOfPane() const { return m_corner; }
    DWProxyStyle *scrollBarStyle() const { return m_proxyStyle; }

    bool hasPaneFocus() const { return m_paneHasFocus; }
    DataTableCell anchorCell() const { return m_anchorCell; }
    bool isScrollRestorePending() const { return m_scrollRestorePending; }
    bool isFocusAfterPaintPending() const { return m_focusAfterPaint; }

    // The Home button on the corner between the headers; only the grid's
    // first pane has one.
    void setupHomeButton(DataTable *table);
    // The rows and columns in sight; ends past the table become its last
    // row or column.
    DataTableCellRange visibleRange() const;

    // Empty when first or last lies outside the table.
    QVector<int> columnWidths(int first, int last) const;
    QVector<int> rowHeights(int first, int last) const;
    QVector<int> allColumnWidths() const;
    // From the remembered rows, not row by row.
    QVector<int> allRowHeights() const;
    // The rows whose height differs from the row header's default.
    const QMap<int, int> &customRowHeights() const { return m_customRowHeights; }
    int defaultRowHeight() const;
    int defaultColumnWidth() const;
    // New defaults: every section takes the size.
    void setDefaultRowHeight(int height);
    void setDefaultColumnWidth(int width);

    // From first on, until the list or the table ends; true when nothing
    // could be applied (first outside the table, or an empty list).
    bool setColumnWidths(const QVector<int> &widths, int first);
    bool setRowHeights(const QVector<int> &heights, int first);
    // Heights from row 0 and widths from column 0, with the pane's updates
    // held; 1 when the table has no rows or columns or a list is empty.
    int applySizes(const QVector<int> &heights, const QVector<int> &widths);
    // The same with only the rows that differ from the default height.
    int applySizes(const QMap<int, int> &heights, const QVector<int> &widths);

    // afterPaint: applied after the next paint, when the pane has its
    // final size.
    void setScrollPosition(int vertical, int horizontal, bool afterPaint);
    void requestFocusAfterPaint() { m_focusAfterPaint = true; }

    void showColumnHeader(bool on);
    void showRowHeader(bool on);
    void showExpandButton(bool on);
    void showHSplitButton(bool on);
    void showVSplitButton(bool on);
    void showCornerWidget(bool on);
    void setHeaderExpanded(bool expanded);
    // Places the headers and the cells again, after a header was shown or
    // hidden.
    void layoutHeaders() { updateGeometries(); }
    // Commits an open column title edit.
    void commitTitleEdit();
    // Closes an open cell editor without writing its text.
    void abandonEdit();
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // The action numbers of the context menu in order, SeparatorEntry for a
    // separator; Shift offers the titled Cut, Copy, Paste and Clear.
    static QVector<int> contextMenuEntries(bool shift);

signals:
    void dataTableKeyEvent(int keyChar, bool shiftKey);
    void scrollToViewCurrentCell();
    void adjustMenus();
    void doCntrlClick(QPoint pos);

public slots:
    void resizeRow(int row, int oldHeight, int newHeight);
    void resizeColumn(int column, int oldWidth, int newWidth);
    void horizScrollChanged(int column);
    void vertScrollChanged(int row);
    void receiveEditFinished(int keyChar, bool shiftKey);
    void mousePressInTable(const QModelIndex &index);
    void doContextMenu(QPoint pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void connectToGrid(DataTable *table);
    void paintGridLines(const QRegion &region);
    void trackRowHeights();
    void noteRowResized(int row, int oldHeight, int newHeight);
    void rowsInsertedIntoModel(int first, int last);
    void rowsRemovedFromModel(int first, int last);

    DataTableModel *m_model = nullptr;
    QItemSelectionModel *m_selectionModel = nullptr;
    DataTableColumnHeader *m_columnHeader = nullptr;
    DataTableRowHeader *m_rowHeader = nullptr;
    DataTableViewDelegate *m_delegate = nullptr;
    HeaderExpandButton *m_expandButton = nullptr;
    HSplitButton *m_hSplitButton = nullptr;
    VSplitButton *m_vSplitButton = nullptr;
    HomeButton *m_homeButton = nullptr;
    QPointer<QAbstractButton> m_cornerButton;
    bool m_paneHasFocus = false;
    bool m_anchorPending = false;
    DataTableCell m_anchorCell;
    DWProxyStyle *m_proxyStyle = nullptr;
    QPointer<DataTableCorner> m_corner;
    bool m_scrollRestorePending = false;
    qint32 m_pendingScroll[2] = {0, 0};
    bool m_selectionModeChanged = false;
    qint32 m_savedSelectionMode = QAbstractItemView::ContiguousSelection;
    bool m_focusAfterPaint = false;
    QMap<int, int> m_customRowHeights;
};
