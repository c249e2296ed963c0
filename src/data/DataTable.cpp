/*
 * Shows one worksheet in one, two or four panes that share a model and a selection model. The top
 * left pane always exists; the split methods take the arrangement apart, make or delete the other
 * panes and splitters, and wire everything again with connectPanes. Signal links between the panes
 * keep sizes and scroll positions in step. resizeInProgress tells a size set by code from a border
 * drag, which the receive methods gather and hand to the owner when the drag ends. Old links and
 * handle filters must be removed before any rearrangement.
 */
#include "data/DataTable.h"

#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "data/DataTableColumnHeader.h"
#include "data/DataTableModel.h"
#include "data/DataTableRowHeader.h"
#include "data/DataTableSplitter.h"
#include "data/DataTableView.h"
#include "core/WindowBase.h"
#include "data/DataGridOwner.h"
#include "data/Worksheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSplitterHandle>

#include <algorithm>

// The owner may be null, in which case drags are not recorded and nothing is marked modified.
// m_window is null when the parent is no WindowBase, and the menu connections are then left out.
DataTable::DataTable(QWidget *parent, DataGridOwner *owner)
    : QWidget(parent), m_owner(owner), m_window(qobject_cast<WindowBase *>(parent))
{
    model = new DataTableModel(owner, this);
    // The model's tool tips ask the grid, not whatever grid the window has.
    model->setColumnWidthSource([this](int column) { return columnWidth(column); });
    selectionModel = new QItemSelectionModel(model, this);
    paneLayout = new QHBoxLayout;
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    model->setHeaderIsExpanded(dataWindowDefaults()->showColumnNumbers);

    views[TopLeftView] = new DataTableView(model, selectionModel, this);
    views[TopLeftView]->setupHomeButton(this);
    updatePaneDecorations();
    setCurrentCell(DataTableCell(0, 0), true, false);
    paneLayout->addWidget(views[TopLeftView]);
    setLayout(paneLayout);

    // Connected after the first cell has been set, so that what setCurrentCell changes above is
    // not announced through currentCellChanged.
    connect(selectionModel, &QItemSelectionModel::currentChanged, this, &DataTable::fwdCurentCellChanged);
    if (m_window)
        connect(this, &DataTable::adjustMenus, m_window, &WindowBase::adjustMenuState);
    windowConnections = model->connectWindowSignals();
    connectPanes();
}

DataTable::~DataTable()
{
    // Nothing typed into a cell is written while the grid goes away.
    for (DataTableView *v : views) {
        if (v)
            v->abandonEdit();
    }
    // All pane links go before the base class deletes the child panes, so no signal from a dying
    // pane reaches a half destroyed grid.
    disconnectPanes();
    for (const QMetaObject::Connection &c : qAsConst(windowConnections))
        disconnect(c);
    windowConnections.clear();
}

DataTableView *DataTable::view(int id) const
{
    return id >= 0 && id < ViewCount ? views[id] : nullptr;
}

// Focus -------------------------------------------------------------------------

int DataTable::focusedViewId() const
{
    // The top left pane is not asked, being the answer when no other pane has the focus. Callers
    // may use the result without a null check, because that pane exists from the constructor on.
    for (int id : {BottomLeftView, TopRightView, BottomRightView}) {
        if (views[id] && views[id]->hasPaneFocus())
            return id;
    }
    return TopLeftView;
}

DataTableView *DataTable::focusedView() const
{
    return views[focusedViewId()];
}

bool DataTable::anyPaneHasFocus() const
{
    for (DataTableView *v : views) {
        if (v && v->hasPaneFocus())
            return true;
    }
    return false;
}

// A pane that is absent is replaced by one that is present, which lets the remove methods pass on
// the id that had the focus before. With only a horizontal split left, the bottom right pane
// becomes the top right one; with only a vertical split, the bottom left one. An unknown id moves
// no focus.
void DataTable::setFocusView(int view)
{
    int id = -1;
    switch (view) {
    case TopLeftView:
        id = TopLeftView;
        break;
    case BottomLeftView:
    case TopRightView:
        id = views[view] ? view : TopLeftView;
        break;
    case BottomRightView:
        if (views[BottomRightView])
            id = BottomRightView;
        else if (hSplit && views[TopRightView])
            id = TopRightView;
        else if (vSplit && views[BottomLeftView])
            id = BottomLeftView;
        else
            id = TopLeftView;
        break;
    default:
        return;
    }
    views[id]->setFocus(Qt::OtherFocusReason);
}

void DataTable::requestFocusAfterPaint(int view)
{
    if (DataTableView *v = this->view(view)) {
        v->requestFocusAfterPaint();
        v->viewport()->update();
    }
}

void DataTable::markWindowModified()
{
    if (m_owner)
        m_owner->worksheet()->markModified();
}

void DataTable::receiveViewModified()
{
    markWindowModified();
}

void DataTable::fwdCurentCellChanged(const QModelIndex &newIndex, const QModelIndex &oldIndex)
{
    emit currentCellChanged(newIndex, oldIndex);
}

// The model keeps the state so that makeView can give it to panes made later; the panes that exist
// are told directly.
void DataTable::headerStateChanged(bool newValue)
{
    model->setHeaderIsExpanded(newValue);
    for (DataTableView *v : views) {
        if (v)
            v->setHeaderExpanded(newValue);
    }
}

// Sizes -------------------------------------------------------------------------

int DataTable::columnWidth(int column) const
{
    if (!model->isValidColumn(column))
        return 10;
    return focusedView()->columnWidth(column);
}

int DataTable::rowHeight(int row) const
{
    if (!model->isValidRow(row))
        return 5;
    return focusedView()->rowHeight(row);
}

QVector<int> DataTable::columnWidths(int first, int last) const
{
    return views[TopLeftView]->columnWidths(first, last);
}

QVector<int> DataTable::rowHeights(int first, int last) const
{
    return views[TopLeftView]->rowHeights(first, last);
}

QVector<int> DataTable::allColumnWidths() const
{
    return views[TopLeftView]->allColumnWidths();
}

QVector<int> DataTable::allRowHeights() const
{
    return views[TopLeftView]->allRowHeights();
}

void DataTable::setColumnWidth(int column, int width)
{
    if (!model->isValidColumn(column))
        return;
    // The flag makes receiveColumnResize ignore the sectionResized signals that this change sets
    // off; without it a width set by code would be left pending as if dragged. The links carry the
    // new width from the focused pane to the first and from there to the rest.
    resizeInProgress = true;
    focusedView()->setColumnWidth(column, width);
    resizeInProgress = false;
}

void DataTable::setRowHeight(int row, int height)
{
    if (!model->isValidRow(row))
        return;
    resizeInProgress = true;
    focusedView()->setRowHeight(row, height);
    resizeInProgress = false;
}

void DataTable::restoreScrollValue(QScrollBar *bar, int value)
{
    // The bar is nudged first, so that the linked panes hear the value
    // even when this bar already shows it.
    if (bar->value() == value)
        bar->setValue(value < 1 ? value + 1 : value - 1);
    bar->setValue(value);
}

bool DataTable::setColumnWidths(const QVector<int> &widths, int firstColumn, bool suspendUpdates)
{
    // Two values are enough for four panes: the left panes share one horizontal position and the
    // right panes the other. They are taken before the widths change, because new widths can move
    // the scroll range.
    const int left = views[TopLeftView]->horizontalScrollBar()->value();
    const int right = views[TopRightView] ? views[TopRightView]->horizontalScrollBar()->value() : 0;
    // Updates are held only if they were on, so a caller that has already suspended them with
    // setUpdatesSuspended does not get them switched back on here.
    const bool suspend = suspendUpdates && updatesEnabled();
    if (suspend)
        setUpdatesEnabled(false);
    resizeInProgress = true;
    const bool refused = views[TopLeftView]->setColumnWidths(widths, firstColumn);
    resizeInProgress = false;
    restoreScrollValue(views[TopLeftView]->horizontalScrollBar(), left);
    if (views[TopRightView])
        restoreScrollValue(views[TopRightView]->horizontalScrollBar(), right);
    if (suspend)
        setUpdatesEnabled(true);
    return refused;
}

bool DataTable::setRowHeights(const QVector<int> &heights, int firstRow, bool suspendUpdates)
{
    // The mirror of setColumnWidths: the top panes share one vertical position and the bottom
    // panes the other.
    const int top = views[TopLeftView]->verticalScrollBar()->value();
    const int bottom = views[BottomLeftView] ? views[BottomLeftView]->verticalScrollBar()->value() : 0;
    const bool suspend = suspendUpdates && updatesEnabled();
    if (suspend)
        setUpdatesEnabled(false);
    resizeInProgress = true;
    const bool refused = views[TopLeftView]->setRowHeights(heights, firstRow);
    resizeInProgress = false;
    restoreScrollValue(views[TopLeftView]->verticalScrollBar(), top);
    if (views[BottomLeftView])
        restoreScrollValue(views[BottomLeftView]->verticalScrollBar(), bottom);
    if (suspend)
        setUpdatesEnabled(true);
    return refused;
}

void DataTable::setColumnWidthsInRange(const DataTableCellRange &range, int width, bool suspendUpdates)
{
    // Both ends must be valid columns, or nothing changes; a start past the end leaves the loop
    // without a step.
    if (!model->isValidColumn(range.startColumn) || !model->isValidColumn(range.endColumn))
        return;
    const int left = views[TopLeftView]->horizontalScrollBar()->value();
    const int right = views[TopRightView] ? views[TopRightView]->horizontalScrollBar()->value() : 0;
    const bool suspend = suspendUpdates && updatesEnabled();
    if (suspend)
        setUpdatesEnabled(false);
    resizeInProgress = true;
    DataTableView *pane = focusedView();
    for (int c = range.startColumn; c <= range.endColumn; ++c)
        pane->setColumnWidth(c, width);
    resizeInProgress = false;
    restoreScrollValue(views[TopLeftView]->horizontalScrollBar(), left);
    if (views[TopRightView])
        restoreScrollValue(views[TopRightView]->horizontalScrollBar(), right);
    if (suspend)
        setUpdatesEnabled(true);
}

void DataTable::setRowHeightsInRange(const DataTableCellRange &range, int height, bool suspendUpdates)
{
    if (!model->isValidRow(range.startRow) || !model->isValidRow(range.endRow))
        return;
    const int top = views[TopLeftView]->verticalScrollBar()->value();
    const int bottom = views[BottomLeftView] ? views[BottomLeftView]->verticalScrollBar()->value() : 0;
    const bool suspend = suspendUpdates && updatesEnabled();
    if (suspend)
        setUpdatesEnabled(false);
    resizeInProgress = true;
    DataTableView *pane = focusedView();
    for (int r = range.startRow; r <= range.endRow; ++r)
        pane->setRowHeight(r, height);
    resizeInProgress = false;
    restoreScrollValue(views[TopLeftView]->verticalScrollBar(), top);
    if (views[BottomLeftView])
        restoreScrollValue(views[BottomLeftView]->verticalScrollBar(), bottom);
    if (suspend)
        setUpdatesEnabled(true);
}

void DataTable::setDefaultColumnWidth(int width)
{
    // Every section takes the new size; none of that is a border drag.
    resizeInProgress = true;
    for (DataTableView *v : views) {
        if (v)
            v->setDefaultColumnWidth(width);
    }
    resizeInProgress = false;
}

void DataTable::setDefaultRowHeight(int height)
{
    resizeInProgress = true;
    for (DataTableView *v : views) {
        if (v)
            v->setDefaultRowHeight(height);
    }
    resizeInProgress = false;
}

void DataTable::setUpdatesSuspended(bool suspended)
{
    setUpdatesEnabled(!suspended);
}

// Recording a border drag ---------------------------------------------------------

void DataTable::receiveColumnResize(int section, int oldSize, int newSize)
{
    if (resizeInProgress)
        return;
    // Only the first signal of a drag records the section and its old size, and each later one
    // just moves the new size on. A drag from 64 through 70 to 90 is thus kept as 64 to 90.
    if (!columnResizePending) {
        columnResizePending = true;
        resizeSection = section;
        resizeOldSize = oldSize;
    }
    resizeNewSize = newSize;
}

void DataTable::receiveRowResize(int section, int oldSize, int newSize)
{
    if (resizeInProgress)
        return;
    // Shares resizeSection, resizeOldSize and resizeNewSize with the column drag; only the pending
    // flag tells which kind they describe.
    if (!rowResizePending) {
        rowResizePending = true;
        resizeSection = section;
        resizeOldSize = oldSize;
    }
    resizeNewSize = newSize;
}

void DataTable::receiveSectionResizeFinished()
{
    // Turns a finished drag into one push to the owner. A click on a border that moves nothing
    // leaves both pending flags clear, so nothing is pushed.
    resizeInProgress = true;
    if (columnResizePending) {
        columnResizePending = false;
        if (resizeSection != -1 && m_owner) {
            // A dragged column that is part of the selection is recorded as a change of the
            // selected range; any other column is recorded alone.
            if (selectionModel->columnIntersectsSelection(resizeSection, QModelIndex())) {
                DataTableCellRange range = selectionRange();
                const DataTableCell current = currentCell();
                m_owner->worksheet()->clampRange(range);
                // The pane already shows the new width of the dragged column.
                QVector<int> old = columnWidths(range.startColumn, range.endColumn);
                // Dragging column 3 from 64 to 90 in a range 2 to 5 gives at = 1, and old[1] goes
                // back from 90 to 64. The index is tested because the column need not lie in this
                // one range.
                const int at = resizeSection - range.startColumn;
                if (at >= 0 && at < old.size())
                    old[at] = resizeOldSize;
                m_owner->pushSelectionColumnWidthChange(resizeNewSize, old, range, current);
            } else {
                m_owner->pushSingleColumnWidthChange(resizeSection, resizeOldSize, resizeNewSize,
                                                      selectionRange(), currentCell());
            }
        }
    } else if (rowResizePending) {
        rowResizePending = false;
        if (resizeSection != -1 && m_owner) {
            if (selectionModel->rowIntersectsSelection(resizeSection, QModelIndex())) {
                DataTableCellRange range = selectionRange();
                const DataTableCell current = currentCell();
                m_owner->worksheet()->clampRange(range);
                // The dragged row already has its new height here, so its old one is put back
                // below, as for columns.
                QVector<int> old = rowHeights(range.startRow, range.endRow);
                const int at = resizeSection - range.startRow;
                if (at >= 0 && at < old.size())
                    old[at] = resizeOldSize;
                m_owner->pushSelectionRowHeightChange(resizeNewSize, old, range, current);
            } else {
                m_owner->pushSingleRowHeightChange(resizeSection, resizeOldSize, resizeNewSize, selectionRange(),
                                                    currentCell());
            }
        }
    }
    resizeSection = -1;
    resizeInProgress = false;
}

// Splits and scroll positions -------------------------------------------------------

int DataTable::hSplitPosition() const
{
    // 0 stands for no split; otherwise the answer is the width of the left part, as
    // splitHorizontally takes it for position.
    if (!hSplit || !mainSplitter)
        return 0;
    return mainSplitter->sizes().value(0, 0);
}

int DataTable::vSplitPosition() const
{
    if (!vSplit || !leftSplitter)
        return 0;
    // The left splitter alone is asked, because in a four-pane grid the right one is kept at the
    // same sizes.
    return leftSplitter->sizes().value(0, 0);
}

QVector<QPoint> DataTable::paneScrollPositions() const
{
    // Indexed by pane id, with x the horizontal and y the vertical value. A pane that does not
    // exist leaves its entry at 0, 0.
    QVector<QPoint> positions(ViewCount);
    for (int i = 0; i < ViewCount; ++i) {
        if (views[i])
            positions[i] = QPoint(views[i]->horizontalScrollBar()->value(), views[i]->verticalScrollBar()->value());
    }
    return positions;
}

void DataTable::restorePaneScrollPositions(const QVector<QPoint> &positions, bool afterPaint)
{
    for (int i = 0; i < ViewCount && i < positions.size(); ++i) {
        if (views[i])
            views[i]->setScrollPosition(positions.at(i).y(), positions.at(i).x(), afterPaint);
    }
}

// The flags say which split has just been added, and new panes take their values from the old
// ones. It runs after connectPanes, so the values also pass along the scroll links.
void DataTable::syncPaneScrolling(bool horizontal, bool vertical)
{
    const int v = views[TopLeftView]->verticalScrollBar()->value();
    const int h = views[TopLeftView]->horizontalScrollBar()->value();
    auto set = [](DataTableView *pane, int vValue, int hValue) {
        if (!pane)
            return;
        pane->verticalScrollBar()->setValue(vValue);
        pane->horizontalScrollBar()->setValue(hValue);
    };
    if (horizontal && vertical) {
        set(views[TopRightView], v, h);
        set(views[BottomLeftView], v, h);
        set(views[BottomRightView], v, h);
    } else if (horizontal) {
        set(views[TopRightView], v, h);
        // The bottom row may be scrolled to other rows than the top one, so the bottom right pane
        // takes its vertical value from its neighbour on the left. With the top at 0 and the
        // bottom at 200 it gets 200.
        const int below = views[BottomLeftView] ? views[BottomLeftView]->verticalScrollBar()->value() : v;
        set(views[BottomRightView], below, h);
    } else if (vertical) {
        set(views[BottomLeftView], v, h);
        const int beside = views[TopRightView] ? views[TopRightView]->horizontalScrollBar()->value() : h;
        set(views[BottomRightView], v, beside);
    }
}

// Row heights are listed only where a row differs from the default, which makeView sets
// beforehand; widths are listed for all columns. The first pane can speak for the others because
// their sizes are linked.
DataTable::PaneSizes DataTable::recordSizes() const
{
    PaneSizes sizes;
    sizes.rowHeights = views[TopLeftView]->customRowHeights();
    sizes.columnWidths = views[TopLeftView]->allColumnWidths();
    return sizes;
}

// The pane is made as a child of the grid and is neither placed nor connected; the split methods
// do both afterwards.
DataTableView *DataTable::makeView(const PaneSizes &sizes)
{
    auto *pane = new DataTableView(model, selectionModel, this);
    // The new pane's default height must be the first pane's, so that
    // only the rows that differ need setting.
    const int standard = views[TopLeftView]->defaultRowHeight();
    if (pane->defaultRowHeight() != standard)
        pane->setDefaultRowHeight(standard);
    const int wide = views[TopLeftView]->defaultColumnWidth();
    if (pane->defaultColumnWidth() != wide)
        pane->setDefaultColumnWidth(wide);
    pane->applySizes(sizes.rowHeights, sizes.columnWidths);
    pane->setHeaderExpanded(model->isHeaderExpanded());
    return pane;
}

// The pointer passed in is overwritten without deleting what it held, so it must be null or
// already torn down.
void DataTable::makeSplitter(DataTableSplitter *&splitter, Qt::Orientation orientation)
{
    splitter = new DataTableSplitter(orientation, this);
}

// Two vertical splitters, one per column of panes, sit side by side in the main one. All four
// panes must exist by now, and addWidget makes each splitter the parent of what it holds.
void DataTable::arrangeBoth()
{
    makeSplitter(leftSplitter, Qt::Vertical);
    leftSplitter->addWidget(views[TopLeftView]);
    leftSplitter->addWidget(views[BottomLeftView]);
    makeSplitter(rightSplitter, Qt::Vertical);
    rightSplitter->addWidget(views[TopRightView]);
    rightSplitter->addWidget(views[BottomRightView]);
    makeSplitter(mainSplitter, Qt::Horizontal);
    mainSplitter->addWidget(leftSplitter);
    mainSplitter->addWidget(rightSplitter);
    placeInLayout(mainSplitter);
}

void DataTable::placeInLayout(QWidget *widget)
{
    paneLayout->addWidget(widget);
    // At once, not when the layout gets round to it.
    widget->show();
}

void DataTable::emptyLayout()
{
    // The widgets stay; only their places in the layout go.
    while (QLayoutItem *item = paneLayout->takeAt(0))
        delete item;
}

void DataTable::tearDown()
{
    // Links and handle filters go first, so that nothing reacts to the reparenting and no handle
    // is left on the list after its splitter is deleted.
    disconnectPanes();
    removeHandleFilters();
    // A splitter deletes its children, so the panes are handed back to the grid before the
    // splitters go.
    for (DataTableView *v : views) {
        if (v && v->parent() != this)
            v->setParent(this);
    }
    // The inner splitters are children of the main one in a four-pane grid and must be deleted
    // before it; the other way round they would be deleted twice.
    delete leftSplitter;
    leftSplitter = nullptr;
    delete rightSplitter;
    rightSplitter = nullptr;
    delete mainSplitter;
    mainSplitter = nullptr;
    emptyLayout();
}

// A horizontal bar shows on the lowest pane of a column, a vertical bar on the rightmost pane of a
// row, and the corner widget on the last pane. A split button is offered only while its split is
// absent. hSplit and vSplit must already have their new values.
void DataTable::updatePaneDecorations()
{
    struct Decoration
    {
        bool columnHeader, rowHeader, expand, hButton, vButton, hBar, vBar, corner;
    };
    const Decoration none{false, false, false, false, false, false, false, false};
    Decoration d[ViewCount] = {none, none, none, none};
    if (!hSplit && !vSplit) {
        d[TopLeftView] = {true, true, true, true, true, true, true, true};
    } else if (hSplit && !vSplit) {
        d[TopLeftView] = {true, true, true, false, false, true, false, false};
        d[TopRightView] = {true, false, true, false, true, true, true, true};
    } else if (vSplit && !hSplit) {
        d[TopLeftView] = {true, true, true, false, false, false, true, false};
        d[BottomLeftView] = {false, true, false, true, false, true, true, true};
    } else {
        d[TopLeftView] = {true, true, false, false, false, false, false, false};
        d[TopRightView] = {true, false, true, false, false, false, true, false};
        d[BottomLeftView] = {false, true, false, false, false, true, false, false};
        d[BottomRightView] = {false, false, false, false, false, true, true, true};
    }
    for (int i = 0; i < ViewCount; ++i) {
        DataTableView *v = views[i];
        if (!v)
            continue;
        v->showColumnHeader(d[i].columnHeader);
        v->showRowHeader(d[i].rowHeader);
        v->showExpandButton(d[i].expand);
        v->showHSplitButton(d[i].hButton);
        v->showVSplitButton(d[i].vButton);
        // A bar that is switched off still holds a value and sends signals, so the scroll links
        // work through panes without a visible bar.
        v->setHorizontalScrollBarPolicy(d[i].hBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollBarPolicy(d[i].vBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        v->showCornerWidget(d[i].corner);
    }
}

void DataTable::updatePaneGeometries()
{
    for (DataTableView *v : views) {
        if (!v)
            continue;
        v->layoutHeaders();
    }
}

// Each connection is recorded so that disconnectPanes can undo it; a second call without that
// would double the links. Panes and splitters must be in their final arrangement, since absent
// ones are passed over.
void DataTable::connectPanes()
{
    DataTableView *tl = views[TopLeftView];
    DataTableView *bl = views[BottomLeftView];
    DataTableView *tr = views[TopRightView];
    DataTableView *br = views[BottomRightView];
    auto add = [this](const QMetaObject::Connection &c) { connections.append(c); };

    // 1. What a border drag changes, and when it ends.
    add(connect(tl->rowHeader(), &QHeaderView::sectionResized, this, &DataTable::receiveRowResize));
    add(connect(tl->rowHeader(), &DataTableRowHeader::clickInSectionHandleFinished, this,
                &DataTable::receiveSectionResizeFinished));
    add(connect(tl->columnHeader(), &QHeaderView::sectionResized, this, &DataTable::receiveColumnResize));
    add(connect(tl->columnHeader(), &DataTableColumnHeader::clickInSectionHandleFinished, this,
                &DataTable::receiveSectionResizeFinished));
    // Only headers that updatePaneDecorations can show are watched for drags: the top right pane
    // has no row header, the bottom left no column header and the bottom right neither.
    if (tr) {
        add(connect(tr->columnHeader(), &QHeaderView::sectionResized, this, &DataTable::receiveColumnResize));
        add(connect(tr->columnHeader(), &DataTableColumnHeader::clickInSectionHandleFinished, this,
                    &DataTable::receiveSectionResizeFinished));
    }
    if (bl) {
        add(connect(bl->rowHeader(), &QHeaderView::sectionResized, this, &DataTable::receiveRowResize));
        add(connect(bl->rowHeader(), &DataTableRowHeader::clickInSectionHandleFinished, this,
                    &DataTable::receiveSectionResizeFinished));
    }

    // 2, 3. One set of heights and widths: every pane follows the first,
    // and the first follows every pane; a size that is already there stops
    // the echo.
    for (DataTableView *other : {bl, tr, br}) {
        if (!other)
            continue;
        // The first pane is the hub: a height changed in the bottom right pane goes to the top
        // left and from there to the other two.
        add(connect(tl->rowHeader(), &QHeaderView::sectionResized, other, &DataTableView::resizeRow));
        add(connect(other->rowHeader(), &QHeaderView::sectionResized, tl, &DataTableView::resizeRow));
    }
    for (DataTableView *other : {bl, tr, br}) {
        if (!other)
            continue;
        add(connect(tl->columnHeader(), &QHeaderView::sectionResized, other, &DataTableView::resizeColumn));
        add(connect(other->columnHeader(), &QHeaderView::sectionResized, tl, &DataTableView::resizeColumn));
    }

    // 4, 5. Rows scroll together across, columns together down.
    auto linkVertical = [&](DataTableView *a, DataTableView *b) {
        if (!a || !b)
            return;
        add(connect(a->verticalScrollBar(), &QScrollBar::valueChanged, b, &DataTableView::vertScrollChanged));
        add(connect(b->verticalScrollBar(), &QScrollBar::valueChanged, a, &DataTableView::vertScrollChanged));
    };
    auto linkHorizontal = [&](DataTableView *a, DataTableView *b) {
        if (!a || !b)
            return;
        add(connect(a->horizontalScrollBar(), &QScrollBar::valueChanged, b, &DataTableView::horizScrollChanged));
        add(connect(b->horizontalScrollBar(), &QScrollBar::valueChanged, a, &DataTableView::horizScrollChanged));
    };
    linkVertical(tl, tr);
    linkVertical(bl, br);
    linkHorizontal(tl, bl);
    linkHorizontal(tr, br);

    // 6, 7. The splitters.
    if (vSplit && leftSplitter && rightSplitter) {
        // Each splitter moves the other, so the dividing line runs straight across both columns;
        // with two panes there is no second splitter.
        add(connect(leftSplitter, &QSplitter::splitterMoved, rightSplitter, &DataTableSplitter::splitterWasMoved));
        add(connect(rightSplitter, &QSplitter::splitterMoved, leftSplitter, &DataTableSplitter::splitterWasMoved));
    }
    if (vSplit) {
        for (DataTableSplitter *s : {leftSplitter, rightSplitter}) {
            if (s)
                add(connect(s, &QSplitter::splitterMoved, this, &DataTable::receiveViewModified));
        }
        add(connect(this, &DataTable::vSplitClose, this, &DataTable::removeVSplit));
    }
    if (hSplit) {
        if (mainSplitter)
            add(connect(mainSplitter, &QSplitter::splitterMoved, this, &DataTable::receiveViewModified));
        add(connect(this, &DataTable::hSplitClose, this, &DataTable::removeHSplit));
    }

    // 8. Menus follow what the panes and headers do.
    if (m_window) {
        for (DataTableView *v : views) {
            if (!v)
                continue;
            add(connect(v, &DataTableView::adjustMenus, m_window, &WindowBase::adjustMenuState));
            add(connect(v->columnHeader(), &DataTableColumnHeader::adjustMenus, m_window,
                        &WindowBase::adjustMenuState));
            add(connect(v->rowHeader(), &DataTableRowHeader::adjustMenus, m_window, &WindowBase::adjustMenuState));
        }
    }
}

void DataTable::disconnectPanes()
{
    for (int i = connections.size() - 1; i >= 0; --i) {
        if (connections.at(i))
            disconnect(connections.at(i));
    }
    connections.clear();
}

void DataTable::installHandleFilters()
{
    for (DataTableSplitter *s : {mainSplitter, leftSplitter, rightSplitter}) {
        // A splitter with fewer than two parts has no handle to catch. QSplitter keeps handle 0
        // hidden, so handle 1 is the one between the two parts.
        if (!s || s->count() < 2)
            continue;
        if (QSplitterHandle *handle = s->handle(1)) {
            handle->installEventFilter(this);
            filteredHandles.append(handle);
        }
    }
}

// Must run before a splitter is deleted, because each handle on the list is still called here.
void DataTable::removeHandleFilters()
{
    for (QObject *handle : qAsConst(filteredHandles))
        handle->removeEventFilter(this);
    filteredHandles.clear();
}

// A double click on a handle closes its split: the main splitter's handle the horizontal one, a
// left or right splitter's handle the vertical one. Other events go on to the handle as usual.
bool DataTable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && filteredHandles.contains(watched)) {
        const bool main = mainSplitter && watched == mainSplitter->handle(1);
        // The split goes away: the handle does too, so nothing of it is
        // touched after the signal.
        markWindowModified();
        if (main)
            emit hSplitClose();
        else
            emit vSplitClose();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Pairs with restoreSelectionState around each change of the pane arrangement, and is called
// before any pane is moved or deleted.
void DataTable::saveSelectionState()
{
    savedSelection.hasSelection = selectionModel->hasSelection();
    savedSelection.current = selectionModel->currentIndex();
    savedSelection.selection = selectionModel->selection();
}

void DataTable::restoreSelectionState()
{
    if (savedSelection.hasSelection && !savedSelection.selection.isEmpty()) {
        // The selection comes first and the current cell second, with the Current flag alone,
        // which moves the current cell without altering the selected ranges.
        selectionModel->select(savedSelection.selection, QItemSelectionModel::ClearAndSelect);
        if (savedSelection.current.isValid())
            selectionModel->setCurrentIndex(savedSelection.current, QItemSelectionModel::Current);
    } else {
        selectionModel->clearSelection();
        // Nothing was selected, so the current cell is made the selection as well.
        if (savedSelection.current.isValid())
            selectionModel->setCurrentIndex(savedSelection.current, QItemSelectionModel::SelectCurrent);
    }
    model->setFormulaAnchor(selectionModel->selection());
}

// -1 is no usable position, so the space is halved, and the new panes start at the scroll position
// of the old ones.
bool DataTable::addHSplit()
{
    markWindowModified();
    return splitHorizontally(-1, true);
}

bool DataTable::addVSplit()
{
    markWindowModified();
    return splitVertically(-1, true);
}

// True means that the split was there already and nothing was done. position is the width of the
// left part; 0 or less halves the grid.
bool DataTable::splitHorizontally(int position, bool copyScroll)
{
    if (hSplit)
        return true;
    // Set early, because updatePaneDecorations and connectPanes read the flag.
    hSplit = true;
    const PaneSizes sizes = recordSizes();
    saveSelectionState();
    QList<int> leftSizes;
    int width = 0;
    // The width and the row division are read before tearDown, which deletes the splitter they
    // come from.
    if (vSplit && leftSplitter) {
        leftSizes = leftSplitter->sizes();
        width = leftSplitter->width();
    } else {
        width = views[TopLeftView]->width();
    }
    tearDown();
    // Only missing panes are made; those there already, such as the bottom left one of a vertical
    // split, are put into the new splitters as they are.
    if (!views[TopRightView])
        views[TopRightView] = makeView(sizes);
    if (vSplit) {
        if (!views[BottomLeftView])
            views[BottomLeftView] = makeView(sizes);
        if (!views[BottomRightView])
            views[BottomRightView] = makeView(sizes);
        arrangeBoth();
    } else {
        makeSplitter(mainSplitter, Qt::Horizontal);
        mainSplitter->addWidget(views[TopLeftView]);
        mainSplitter->addWidget(views[TopRightView]);
        placeInLayout(mainSplitter);
    }
    updatePaneDecorations();
    // A position of 300 in a width of 800 asks for 300 and 500, each raised to MinimumPart if
    // smaller. The two need not add up to the width, as QSplitter spreads its space in their
    // proportion.
    if (position > 0)
        mainSplitter->setSizes({std::max(position, int(MinimumPart)), std::max(width - position, int(MinimumPart))});
    else
        mainSplitter->setSizes({width / 2, width / 2});
    if (vSplit) {
        // The heights from before the split go to both columns, so the dividing line stays in
        // place.
        leftSplitter->setSizes(leftSizes);
        rightSplitter->setSizes(leftSizes);
    }
    updateGeometry();
    updatePaneGeometries();
    installHandleFilters();
    // Connected only once panes and splitters are in place, and before the scroll values are
    // copied, so that the links pass them on.
    connectPanes();
    if (copyScroll)
        syncPaneScrolling(true, false);
    restoreSelectionState();
    setFocusView(vSplit ? BottomLeftView : TopRightView);
    return false;
}

// Works as splitHorizontally does, with position as the height of the top part.
bool DataTable::splitVertically(int position, bool copyScroll)
{
    if (vSplit)
        return true;
    vSplit = true;
    const PaneSizes sizes = recordSizes();
    saveSelectionState();
    QList<int> mainSizes;
    int height = 0;
    if (hSplit && mainSplitter) {
        mainSizes = mainSplitter->sizes();
        height = mainSplitter->height();
    } else {
        height = views[TopLeftView]->height();
    }
    tearDown();
    if (!views[BottomLeftView])
        views[BottomLeftView] = makeView(sizes);
    if (hSplit) {
        if (!views[TopRightView])
            views[TopRightView] = makeView(sizes);
        if (!views[BottomRightView])
            views[BottomRightView] = makeView(sizes);
        arrangeBoth();
    } else {
        makeSplitter(leftSplitter, Qt::Vertical);
        leftSplitter->addWidget(views[TopLeftView]);
        leftSplitter->addWidget(views[BottomLeftView]);
        placeInLayout(leftSplitter);
    }
    updatePaneDecorations();
    QList<int> parts;
    if (position > 0)
        parts = {std::max(position, int(MinimumPart)), std::max(height - position, int(MinimumPart))};
    else
        parts = {height / 2, height / 2};
    leftSplitter->setSizes(parts);
    // In a four-pane grid the right splitter gets the same parts, so that both columns divide at
    // one height. The column widths are put back because the main splitter is a new one.
    if (hSplit) {
        rightSplitter->setSizes(parts);
        mainSplitter->setSizes(mainSizes);
    }
    updateGeometry();
    updatePaneGeometries();
    installHandleFilters();
    connectPanes();
    if (copyScroll)
        syncPaneScrolling(false, true);
    restoreSelectionState();
    setFocusView(hSplit ? TopRightView : TopLeftView);
    return false;
}

// Makes both splits at once and refuses if either exists, which is why setSplits removes them
// first. Unlike the single splits it never halves the space; a position below MinimumPart is
// raised to it.
bool DataTable::splitBoth(int hPosition, int vPosition, bool copyScroll)
{
    if (hSplit || vSplit)
        return true;
    hSplit = true;
    vSplit = true;
    const PaneSizes sizes = recordSizes();
    saveSelectionState();
    const int width = views[TopLeftView]->width();
    const int height = views[TopLeftView]->height();
    tearDown();
    if (!views[TopRightView])
        views[TopRightView] = makeView(sizes);
    if (!views[BottomLeftView])
        views[BottomLeftView] = makeView(sizes);
    if (!views[BottomRightView])
        views[BottomRightView] = makeView(sizes);
    arrangeBoth();
    updatePaneDecorations();
    mainSplitter->setSizes({std::max(hPosition, int(MinimumPart)), std::max(width - hPosition, int(MinimumPart))});
    const QList<int> parts{std::max(vPosition, int(MinimumPart)), std::max(height - vPosition, int(MinimumPart))};
    leftSplitter->setSizes(parts);
    rightSplitter->setSizes(parts);
    updateGeometry();
    for (DataTableSplitter *s : {mainSplitter, leftSplitter, rightSplitter})
        s->updateGeometry();
    updatePaneGeometries();
    installHandleFilters();
    connectPanes();
    if (copyScroll)
        syncPaneScrolling(true, true);
    restoreSelectionState();
    setFocusView(TopLeftView);
    return false;
}

bool DataTable::removeHSplit()
{
    if (!hSplit)
        return false;
    hSplit = false;
    saveSelectionState();
    // Asked before any pane is deleted; setFocusView later finds a substitute if that pane has
    // gone.
    const int focused = focusedViewId();
    disconnectPanes();
    removeHandleFilters();
    emptyLayout();
    // What stays is the left column: a splitter with its two panes, or the single top left pane.
    // It is taken out of the main splitter, which would otherwise delete it.
    QWidget *left = vSplit ? static_cast<QWidget *>(leftSplitter) : views[TopLeftView];
    left->setParent(this);
    if (vSplit) {
        // Deleting the right splitter deletes both right panes with it, so their pointers are only
        // cleared.
        delete rightSplitter;
        rightSplitter = nullptr;
        views[TopRightView] = nullptr;
        views[BottomRightView] = nullptr;
    } else {
        delete views[TopRightView];
        views[TopRightView] = nullptr;
    }
    delete mainSplitter;
    mainSplitter = nullptr;
    placeInLayout(left);
    updatePaneDecorations();
    updateGeometry();
    installHandleFilters();
    connectPanes();
    restoreSelectionState();
    setFocusView(focused);
    return false;
}

bool DataTable::removeVSplit()
{
    if (!vSplit)
        return true;
    vSplit = false;
    saveSelectionState();
    const int focused = focusedViewId();
    disconnectPanes();
    removeHandleFilters();
    emptyLayout();
    // The main splitter is kept for the two top panes. They are moved out first, because the inner
    // splitters delete whatever is still in them.
    if (hSplit) {
        mainSplitter->setParent(this);
        views[TopLeftView]->setParent(this);
        views[TopRightView]->setParent(this);
    } else {
        views[TopLeftView]->setParent(this);
    }
    delete leftSplitter;
    leftSplitter = nullptr;
    views[BottomLeftView] = nullptr;
    if (hSplit) {
        delete rightSplitter;
        rightSplitter = nullptr;
        views[BottomRightView] = nullptr;
        mainSplitter->addWidget(views[TopLeftView]);
        mainSplitter->addWidget(views[TopRightView]);
        placeInLayout(mainSplitter);
        // Reparenting to the grid hid both panes, so they are shown again explicitly.
        views[TopLeftView]->show();
        views[TopRightView]->show();
    } else {
        placeInLayout(views[TopLeftView]);
    }
    installHandleFilters();
    updatePaneDecorations();
    updateGeometry();
    connectPanes();
    restoreSelectionState();
    setFocusView(focused);
    return false;
}

// Rebuilds from a single pane, so the result does not depend on the earlier arrangement. Scroll
// values are not copied to the new panes; restorePaneScrollPositions can set them afterwards.
bool DataTable::setSplits(bool hSplitWanted, int hPosition, bool vSplitWanted, int vPosition)
{
    if (hSplit)
        removeHSplit();
    if (vSplit)
        removeVSplit();
    if (hSplitWanted && vSplitWanted)
        return splitBoth(hPosition, vPosition, false);
    if (hSplitWanted)
        return splitHorizontally(hPosition, false);
    if (vSplitWanted)
        return splitVertically(vPosition, false);
    // Reached only when no split was asked for, leaving the single pane.
    return true;
}
