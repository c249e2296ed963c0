/*
 * Builds one pane of the grid around Qt's table view and turns what the user does in it into
 * signals. The constructor makes the headers, the split and expand buttons and the cell delegate,
 * and joins them to the parent when that is a DataTable. Key presses pass an event filter first,
 * which sends the navigation keys to the grid before the table view can act on them. A mouse
 * selection runs from press to release, with the starting cell kept between the two. Painting lets
 * the table view draw the cells, adds the grid lines, and then carries out any scroll or focus
 * request left waiting. Alongside this a map of unusual row heights is kept in step with the row
 * header and the model.
 */
#include "data/DataTableView.h"

#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "core/AppShell.h"
#include "data/DWProxyStyle.h"
#include "data/DataTable.h"
#include "data/DataTableColumnHeader.h"
#include "data/DataTableCorner.h"
#include "data/DataTableHeaderSupport.h"
#include "data/DataTableModel.h"
#include "data/DataTableRowHeader.h"
#include "data/DataTableViewDelegate.h"
#include "data/HSplitButton.h"
#include "data/HeaderExpandButton.h"
#include "data/HomeButton.h"
#include "data/VSplitButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Limits in pixels for the section sizes; setupHeader hands them to the headers together with the
// default size.
constexpr int ColumnMinimum = 10;
constexpr int ColumnMaximum = 2000;
constexpr int RowMinimum = 10;
constexpr int RowMaximum = 500;

// The keys that eventFilter sends to the grid instead of the table view. Backspace and Delete are
// among them although they move nothing, so the grid decides about those too.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Keys that do nothing when pressed alone. keyPressEvent leaves them out, so holding Shift before
// a click does not ask the grid to scroll to the current cell.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

void setupHeader(QHeaderView *header, int minimum, int maximum, int defaultSize)
{
    header->setHighlightSections(true);
    header->setSectionsClickable(true);
    header->setMinimumSectionSize(minimum);
    header->setMaximumSectionSize(maximum);
    header->setDefaultSectionSize(defaultSize);
}

} // namespace

// The order of the steps matters: the headers and buttons must exist before connectToGrid, the
// model must be set before the shared selection, and the row header needs its default height
// before its rows are made. With a null model m_model stays null, and the size methods then treat
// the table as empty.
DataTableView::DataTableView(DataTableModel *model, QItemSelectionModel *selectionModel, QWidget *parent)
    : QTableView(parent)
{
    // The style is a child, so that it outlives the scroll bars that use it.
    m_proxyStyle = new DWProxyStyle;
    m_proxyStyle->setParent(this);
    // Made without a parent. setCornerWidget below gives it to the scroll area.
    m_corner = new DataTableCorner;

    const DataWindowDefaults &defaults = *dataWindowDefaults();
    const int defaultWidth = defaults.columnWidth;
    const int defaultHeight = defaults.rowHeight;

    // The pane filters its own events, because a filter sees a key press before the widget does.
    // Otherwise Tab would already have been used for moving the focus.
    installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DataTableView::doContextMenu);

    // Before the pane adds buttons of its own, the only button is the
    // table view's corner button between the headers.
    m_cornerButton = findChild<QAbstractButton *>();
    // This button is an internal child of QTableView found only by its type, so code that uses it
    // has to allow for null.
    if (m_cornerButton)
        m_cornerButton->setToolTip(appText(91));

    m_columnHeader = new DataTableColumnHeader(model, selectionModel, Qt::Horizontal, this);
    setupHeader(m_columnHeader, ColumnMinimum, ColumnMaximum, defaultWidth);
    setHorizontalHeader(m_columnHeader);
    m_rowHeader = new DataTableRowHeader(model, selectionModel, Qt::Vertical, this);
    // The header made its rows at its own default height. Resizing them
    // to the grid's default would go through every row, on a million rows
    // a long wait: the rows are made again, at the grid's height.
    if (model)
        m_rowHeader->setModel(nullptr);
    setupHeader(m_rowHeader, RowMinimum, RowMaximum, defaultHeight);
    if (model) {
        // Setting a model gives a header a new selection model of its own, so the shared one has
        // to be set again after it.
        m_rowHeader->setModel(model);
        if (selectionModel)
            m_rowHeader->setSelectionModel(selectionModel);
    }
    setVerticalHeader(m_rowHeader);
    // Runs once the header has its model and default height, so that there is a model to connect
    // to and the setup above leaves nothing in the map.
    trackRowHeights();

    m_expandButton = new HeaderExpandButton(this);
    m_hSplitButton = new HSplitButton(this);
    m_vSplitButton = new VSplitButton(this);
    addScrollBarWidget(m_hSplitButton, Qt::AlignLeft);
    addScrollBarWidget(m_vSplitButton, Qt::AlignTop);
    addScrollBarWidget(m_expandButton, Qt::AlignTop);

    horizontalScrollBar()->setStyle(m_proxyStyle);
    verticalScrollBar()->setStyle(m_proxyStyle);
    setCornerWidget(m_corner);

    // The cast gives null for any other parent. The result is used again below for the delegate,
    // which does not exist yet at this point.
    auto *table = qobject_cast<DataTable *>(parent);
    if (table)
        connectToGrid(table);
    connect(this, &QAbstractItemView::pressed, this, &DataTableView::mousePressInTable);
    connect(this, &DataTableView::doCntrlClick, this, [](QPoint position) {
        if (AppShell *shell = appShell())
            shell->popMacroMenu(position);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_columnHeader,
            &DataTableColumnHeader::doSectionSliderChanged);

    if (model) {
        m_model = model;
        setHeaderExpanded(model->isHeaderExpanded());
        setModel(model);
    }
    m_columnHeader->updateHeight();
    // Has to follow setModel: the view makes itself a fresh selection model there, which would
    // take the place of the shared one.
    if (selectionModel) {
        m_selectionModel = selectionModel;
        setSelectionModel(selectionModel);
    }

    m_delegate = new DataTableViewDelegate(this);
    connect(m_delegate, &DataTableViewDelegate::editFinished, this, &DataTableView::receiveEditFinished);
    if (table)
        connect(m_delegate, &DataTableViewDelegate::cellModified, table, &DataTable::receiveViewModified);
    setItemDelegate(m_delegate);

    // The table view's own grid lines are drawn pixel by pixel, a large
    // part of a paint; the pane draws them as filled strips instead.
    setGridStyle(Qt::NoPen);

    // Keeps a selection to one rectangle, which suits mouseReleaseEvent, where the selection is
    // reduced to a single range.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::WheelFocus);
    setAutoScroll(false);
}

DataTableView::~DataTableView()
{
    // Handed to the scroll area it is deleted with the pane; otherwise it
    // has no parent yet.
    if (m_corner && !m_corner->parent())
        delete m_corner.data();
}

// The headers and buttons must exist when this runs. Changes of the current cell from both headers
// arrive in one slot of the grid, and edited column titles arrive in the same slot as the
// delegate's cell edits.
void DataTableView::connectToGrid(DataTable *table)
{
    connect(m_expandButton, &HeaderExpandButton::headerExpandButtonToggled, table, &DataTable::headerStateChanged);
    connect(m_hSplitButton, &HSplitButton::horizSplitButtonClicked, table, &DataTable::addHSplit);
    connect(m_vSplitButton, &VSplitButton::vertSplitButtonClicked, table, &DataTable::addVSplit);
    connect(m_rowHeader, &DataTableRowHeader::changeCurrentIndex, table, &DataTable::receiveCurrentIndexChange);
    connect(m_columnHeader, &DataTableColumnHeader::changeCurrentIndex, table,
            &DataTable::receiveCurrentIndexChange);
    connect(m_columnHeader, &DataTableColumnHeader::aboutToEdit, table, &DataTable::receiveAboutToEdit);
    connect(m_columnHeader, &DataTableColumnHeader::editDone, table, &DataTable::receiveEditDone);
    connect(m_columnHeader, &DataTableColumnHeader::columnTitleModified, table, &DataTable::receiveViewModified);
    connect(this, &DataTableView::dataTableKeyEvent, table, &DataTable::handleKeyEvent);
    connect(this, &DataTableView::scrollToViewCurrentCell, table, &DataTable::scrollToViewCurrentCell);
}

// Row heights -------------------------------------------------------------------

void DataTableView::trackRowHeights()
{
    // The header reports drags and calls of setRowHeight alike through this signal, so the map
    // needs no update at the places that set a height.
    connect(m_rowHeader, &QHeaderView::sectionResized, this, &DataTableView::noteRowResized);
    if (QAbstractItemModel *m = m_rowHeader->model()) {
        // Only changes at the top level count, since a valid parent means child rows, which a
        // table does not show.
        connect(m, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        rowsInsertedIntoModel(first, last);
                });
        connect(m, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        rowsRemovedFromModel(first, last);
                });
        // After a reset the old row numbers mean nothing, so the heights remembered under them are
        // dropped.
        connect(m, &QAbstractItemModel::modelReset, this, [this] { m_customRowHeights.clear(); });
    }
}

// Keeps the rule that the map holds no row of default height. With a default of 20, resizing row 5
// to 35 stores 5 with 35, and resizing it back to 20 removes the entry. allRowHeights and
// setRowHeights rely on this.
void DataTableView::noteRowResized(int row, int oldHeight, int newHeight)
{
    Q_UNUSED(oldHeight)
    if (newHeight == m_rowHeader->defaultSectionSize())
        m_customRowHeights.remove(row);
    else
        m_customRowHeights.insert(row, newHeight);
}

void DataTableView::rowsInsertedIntoModel(int first, int last)
{
    // New rows come in at the default height and push the rows below down.
    const int n = last - first + 1;
    // Nothing moves when the new rows come in below the last remembered one. The test for an empty
    // map must come before lastKey, which needs at least one entry.
    if (n <= 0 || m_customRowHeights.isEmpty() || m_customRowHeights.lastKey() < first)
        return;
    // The keys of a map cannot be changed in place, so a new one is built. Inserting rows 3 to 4
    // turns the remembered rows 1, 3 and 7 into 1, 5 and 9.
    QMap<int, int> moved;
    for (auto it = m_customRowHeights.cbegin(); it != m_customRowHeights.cend(); ++it)
        moved.insert(it.key() < first ? it.key() : it.key() + n, it.value());
    m_customRowHeights.swap(moved);
}

void DataTableView::rowsRemovedFromModel(int first, int last)
{
    const int n = last - first + 1;
    if (n <= 0 || m_customRowHeights.isEmpty() || m_customRowHeights.lastKey() < first)
        return;
    // Entries inside the removed range are dropped and those below it move up. Removing rows 3 to
    // 4 turns the remembered rows 1, 4 and 7 into 1 and 5.
    QMap<int, int> moved;
    for (auto it = m_customRowHeights.cbegin(); it != m_customRowHeights.cend(); ++it) {
        if (it.key() < first)
            moved.insert(it.key(), it.value());
        else if (it.key() > last)
            moved.insert(it.key() - n, it.value());
    }
    m_customRowHeights.swap(moved);
}

int DataTableView::defaultRowHeight() const
{
    return m_rowHeader->defaultSectionSize();
}

int DataTableView::defaultColumnWidth() const
{
    return m_columnHeader->defaultSectionSize();
}

void DataTableView::setDefaultRowHeight(int height)
{
    m_rowHeader->setDefaultSectionSize(height);
    // Every row now has the default height.
    m_customRowHeights.clear();
}

void DataTableView::setDefaultColumnWidth(int width)
{
    m_columnHeader->setDefaultSectionSize(width);
}

// Sizes ---------------------------------------------------------------------------

QVector<int> DataTableView::columnWidths(int first, int last) const
{
    QVector<int> widths;
    // Makes sure the style has been applied before sizes are read, as it may not have been on a
    // pane that was never shown.
    ensurePolished();
    if (!m_model || !m_model->isValidColumn(first) || !m_model->isValidColumn(last))
        return widths;
    for (int c = first; c <= last; ++c)
        widths.append(columnWidth(c));
    return widths;
}

QVector<int> DataTableView::rowHeights(int first, int last) const
{
    QVector<int> heights;
    ensurePolished();
    if (!m_model || !m_model->isValidRow(first) || !m_model->isValidRow(last))
        return heights;
    for (int r = first; r <= last; ++r)
        heights.append(rowHeight(r));
    return heights;
}

QVector<int> DataTableView::allColumnWidths() const
{
    // A table without columns gives the range 0 to -1, which yields an empty list.
    return m_model ? columnWidths(0, m_model->columnCount() - 1) : QVector<int>();
}

QVector<int> DataTableView::allRowHeights() const
{
    ensurePolished();
    const int rows = m_model ? m_model->rowCount() : 0;
    // Starts with the default everywhere and then writes the exceptions over it: five rows at 20
    // with row 2 remembered at 35 give 20, 20, 35, 20, 20. The map is sorted by row, so the loop
    // can stop at the first key past the end.
    QVector<int> heights(rows, defaultRowHeight());
    for (auto it = m_customRowHeights.cbegin(); it != m_customRowHeights.cend() && it.key() < rows; ++it)
        heights[it.key()] = it.value();
    return heights;
}

bool DataTableView::setColumnWidths(const QVector<int> &widths, int first)
{
    if (!m_model || !m_model->isValidColumn(first) || widths.isEmpty())
        return true;
    const int columns = m_model->columnCount();
    // A list longer than the rest of the table is cut off. Five widths from column 8 in a table of
    // 10 columns set columns 8 and 9 only.
    for (int i = 0; i < widths.size() && first + i < columns; ++i)
        setColumnWidth(first + i, widths.at(i));
    return false;
}

bool DataTableView::setRowHeights(const QVector<int> &heights, int first)
{
    if (!m_model || !m_model->isValidRow(first) || heights.isEmpty())
        return true;
    const int rows = m_model->rowCount();
    // A height equal to the default may be skipped only for a row missing from the map. A row
    // remembered at 35 still has to be set when the list asks for the default of 20.
    const int standard = defaultRowHeight();
    for (int i = 0; i < heights.size() && first + i < rows; ++i) {
        const int row = first + i;
        const int height = heights.at(i);
        // Most rows of a long list have the height they already show.
        if (height == standard && !m_customRowHeights.contains(row))
            continue;
        setRowHeight(row, height);
    }
    return false;
}

// The heights take effect even when the widths cannot be applied, and the result is then still 1.
// Only 0 means that both were applied.
int DataTableView::applySizes(const QVector<int> &heights, const QVector<int> &widths)
{
    int result = 1;
    // The former state is restored rather than simply switched on, so that a caller already
    // holding updates back keeps them held.
    const bool wasEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    if (m_model && m_model->isValidRow(0) && !heights.isEmpty()) {
        setRowHeights(heights, 0);
        if (m_model->isValidColumn(0) && !widths.isEmpty()) {
            setColumnWidths(widths, 0);
            result = 0;
        }
    }
    setUpdatesEnabled(wasEnabled);
    return result;
}

// Unlike the list version, an empty set of heights is no failure here: the result depends on the
// table and the widths. Rows missing from the map keep the height they have and are not set back
// to the default.
int DataTableView::applySizes(const QMap<int, int> &heights, const QVector<int> &widths)
{
    int result = 1;
    const bool wasEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    if (m_model && m_model->isValidRow(0)) {
        const int rows = m_model->rowCount();
        for (auto it = heights.cbegin(); it != heights.cend() && it.key() < rows; ++it)
            setRowHeight(it.key(), it.value());
        if (m_model->isValidColumn(0) && !widths.isEmpty()) {
            setColumnWidths(widths, 0);
            result = 0;
        }
    }
    setUpdatesEnabled(wasEnabled);
    return result;
}

// Takes the arguments of QHeaderView::sectionResized, so that a pane can repeat a resize made in
// another. A row that already has the height is left alone, which ends the exchange when two panes
// follow each other. resizeColumn works the same way.
void DataTableView::resizeRow(int row, int oldHeight, int newHeight)
{
    Q_UNUSED(oldHeight)
    if (rowHeight(row) != newHeight)
        setRowHeight(row, newHeight);
}

void DataTableView::resizeColumn(int column, int oldWidth, int newWidth)
{
    Q_UNUSED(oldWidth)
    if (columnWidth(column) != newWidth)
        setColumnWidth(column, newWidth);
}

// Takes a value of the scroll bar. Comparing it first keeps two panes that follow each other from
// sending the same move back and forth.
void DataTableView::horizScrollChanged(int column)
{
    if (horizontalScrollBar()->value() != column)
        horizontalScrollBar()->setValue(column);
}

void DataTableView::vertScrollChanged(int row)
{
    if (verticalScrollBar()->value() != row)
        verticalScrollBar()->setValue(row);
}

// Ranges, scrolling and decorations -------------------------------------------------

DataTableCellRange DataTableView::visibleRange() const
{
    const int rows = m_model ? m_model->rowCount() : 0;
    const int columns = m_model ? m_model->columnCount() : 0;
    // The positions are pixels in the viewport, and rowAt and columnAt give -1 where there is no
    // cell. Four rows of 20 in a pane 200 high give -1 at 199, so the last row becomes 3. In an
    // empty table the range starts at 0 and ends at -1.
    int firstRow = rowAt(0);
    int lastRow = rowAt(m_rowHeader->height() - 1);
    int firstColumn = columnAt(0);
    int lastColumn = columnAt(m_columnHeader->width() - 1);
    if (firstRow < 0)
        firstRow = 0;
    if (lastRow < 0)
        lastRow = rows - 1;
    if (firstColumn < 0)
        firstColumn = 0;
    if (lastColumn < 0)
        lastColumn = columns - 1;
    return DataTableCellRange(firstRow, firstColumn, lastRow, lastColumn);
}

void DataTableView::setScrollPosition(int vertical, int horizontal, bool afterPaint)
{
    if (afterPaint) {
        // There is room for one waiting position, so a later request replaces an earlier one. The
        // update below makes sure that a paint comes to apply it.
        m_pendingScroll[0] = vertical;
        m_pendingScroll[1] = horizontal;
        m_scrollRestorePending = true;
        viewport()->update();
        return;
    }
    // A direct move cancels a waiting one, which would otherwise pull the pane back to the older
    // position at the next paint.
    m_scrollRestorePending = false;
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

void DataTableView::showColumnHeader(bool on)
{
    m_columnHeader->setVisible(on);
}

void DataTableView::showRowHeader(bool on)
{
    m_rowHeader->setVisible(on);
}

void DataTableView::showExpandButton(bool on)
{
    m_expandButton->setVisible(on);
}

void DataTableView::showHSplitButton(bool on)
{
    m_hSplitButton->setVisible(on);
}

void DataTableView::showVSplitButton(bool on)
{
    m_vSplitButton->setVisible(on);
}

// Taking the corner away only hides it. It stays a child of the pane, so the same widget can be
// set again later.
void DataTableView::showCornerWidget(bool on)
{
    if (on && m_corner)
        setCornerWidget(m_corner);
    else
        setCornerWidget(nullptr);
}

void DataTableView::setHeaderExpanded(bool expanded)
{
    // The expand button holds the pane's expanded state; there is no separate flag to keep in step
    // with it.
    if (m_expandButton->isExpanded() == expanded)
        return;
    m_expandButton->setHeaderButtonValue(expanded);
    m_columnHeader->setFixedHeight(expanded ? DataTableModel::ExpandedHeaderHeight
                                            : DataTableModel::CollapsedHeaderHeight);
    m_columnHeader->updateGeometry();
    updateGeometries();
}

void DataTableView::commitTitleEdit()
{
    if (m_columnHeader->isEditorOpen())
        m_columnHeader->commitAndCloseEditor();
}

// Looks the editor up through the current cell, so it counts on the edited cell being the current
// one. Closing without a commit leaves the model as it was, and NoHint keeps another editor from
// opening.
void DataTableView::abandonEdit()
{
    if (!isEditing())
        return;
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The Home button -----------------------------------------------------------------

void DataTableView::setupHomeButton(DataTable *table)
{
    if (!m_cornerButton)
        return;
    if (!m_homeButton)
        m_homeButton = new HomeButton(this);
    // The corner no longer selects the whole table.
    disconnect(m_cornerButton, nullptr, this, nullptr);
    connect(m_cornerButton, &QAbstractButton::pressed, m_homeButton, &HomeButton::setHomeButtonPressed);
    connect(m_cornerButton, &QAbstractButton::released, m_homeButton, &HomeButton::setHomeButtonNormal);
    if (table)
        connect(m_homeButton, &HomeButton::HomeButtonPressed, table, &DataTable::goToHome);
    // A layout on the corner button shows that the label is already in place, so a second call
    // adds no other one.
    if (!m_cornerButton->layout()) {
        auto *box = new QHBoxLayout(m_cornerButton);
        box->setSpacing(0);
        box->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(m_cornerButton);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        label->setPixmap(HomeButton::homePixmap(false));
        // The label covers the button, so mouse presses have to pass through it to reach the
        // button and its signals.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(label);
        m_homeButton->setHomeLabel(label);
    }
}

// Keys, focus and painting ----------------------------------------------------------

bool DataTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Select All is the window's command, not the view's.
        if (key->key() == Qt::Key_A && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
        if (isNavigationKey(key->key())) {
            // While a column title is being edited the key keeps its usual handling and does not
            // move the current cell.
            if (m_columnHeader->isEditorOpen())
                return false;
            emit dataTableKeyEvent(key->key(), key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void DataTableView::keyPressEvent(QKeyEvent *event)
{
    // The request goes out before the base class sees the key, because typing can open an editor
    // on the current cell, which should be in sight by then. Navigation keys consumed by
    // eventFilter do not get here.
    if (!isModifierKey(event->key()))
        emit scrollToViewCurrentCell();
    QTableView::keyPressEvent(event);
}

void DataTableView::focusInEvent(QFocusEvent *event)
{
    // The panes share one selection, and a view with auto scroll on follows the current cell.
    // Having it on only with the focus keeps the other panes in place when the current cell
    // changes.
    setAutoScroll(true);
    m_paneHasFocus = true;
    QTableView::focusInEvent(event);
}

void DataTableView::focusOutEvent(QFocusEvent *event)
{
    setAutoScroll(false);
    m_paneHasFocus = false;
    QTableView::focusOutEvent(event);
}

// Runs after the table view has painted the cells and draws only inside the region being
// repainted. The lines end with the last cell, so the empty space beyond the table stays free of
// them.
void DataTableView::paintGridLines(const QRegion &region)
{
    const QHeaderView *rows = verticalHeader();
    const QHeaderView *columns = horizontalHeader();
    if (!showGrid() || rows->count() == 0 || columns->count() == 0)
        return;
    const QStyleOptionViewItem option = viewOptions();
    const QColor colour = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    // The last pixel of the cells across and down.
    const int right = columns->length() - columns->offset() - 1;
    // Ten rows of 20 pixels scrolled down by 60 end at 200 - 60 - 1 = 139.
    const int bottom = rows->length() - rows->offset() - 1;
    QPainter painter(viewport());
    for (const QRect &rect : region) {
        QRect area = rect;
        area.setBottom(std::min(area.bottom(), bottom));
        area.setRight(std::min(area.right(), right));
        if (area.isEmpty())
            continue;
        // These are visual positions, since the order on screen can differ from the model's. The
        // loops below turn each into a logical index before asking for its place and size.
        const int firstRow = rows->visualIndexAt(area.top());
        int lastRow = rows->visualIndexAt(area.bottom());
        int firstColumn = columns->visualIndexAt(area.left());
        int lastColumn = columns->visualIndexAt(area.right());
        if (firstRow == -1)
            continue;
        if (lastRow == -1)
            lastRow = rows->count() - 1;
        if (firstColumn == -1)
            firstColumn = 0;
        if (lastColumn == -1)
            lastColumn = columns->count() - 1;
        // Each cell's line is its last row and column of pixels, which the
        // cell leaves free.
        for (int v = firstRow; v <= lastRow; ++v) {
            const int row = rows->logicalIndex(v);
            // A row that starts at 40 and is 20 high gets its line at 59.
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            painter.fillRect(area.left(), y, area.width(), 1, colour);
        }
        for (int h = firstColumn; h <= lastColumn; ++h) {
            const int column = columns->logicalIndex(h);
            const int x = columnViewportPosition(column) + columnWidth(column) - 1;
            painter.fillRect(x, area.top(), 1, area.height(), colour);
        }
        // Without a header the cells get a line along that edge.
        if (columns->isHidden())
            painter.fillRect(area.left(), 0, area.width(), 1, colour);
        if (rows->isHidden())
            painter.fillRect(0, area.top(), 1, area.height(), colour);
    }
}

void DataTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    paintGridLines(event->region());
    if (m_scrollRestorePending) {
        // The flag is cleared first: moving the scroll bars asks for another paint, and that one
        // must not restore the position again.
        m_scrollRestorePending = false;
        verticalScrollBar()->setValue(m_pendingScroll[0]);
        horizontalScrollBar()->setValue(m_pendingScroll[1]);
    }
    if (m_focusAfterPaint) {
        m_focusAfterPaint = false;
        setFocus(Qt::OtherFocusReason);
    }
}

// The key that ended a cell edit takes the same way to the grid as one pressed in the pane itself.
void DataTableView::receiveEditFinished(int keyChar, bool shiftKey)
{
    emit dataTableKeyEvent(keyChar, shiftKey);
}

// Mouse -----------------------------------------------------------------------------

void DataTableView::mousePressEvent(QMouseEvent *event)
{
    // Leaves out other flags, such as the one for the keypad, so that the exact comparisons below
    // hold.
    const Qt::KeyboardModifiers mods = event->modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // A press with any other button, or with several held, leaves the selection as it is.
    if (event->buttons() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (mods == Qt::ShiftModifier) {
        if (!index.isValid())
            return;
        // The current cell has to be read before the base class handles the press, which may move
        // it. Marking the anchor as pending here also keeps mousePressInTable, called during that
        // press, from replacing it with the clicked cell.
        const QModelIndex current = m_selectionModel ? m_selectionModel->currentIndex() : currentIndex();
        m_anchorCell = DataTableCell::fromModelIndex(current);
        m_anchorPending = true;
        m_selectionModeChanged = true;
        // The mode is changed for this one selection; mouseReleaseEvent puts the saved one back.
        m_savedSelectionMode = selectionMode();
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        QTableView::mousePressEvent(event);
        return;
    }
    if (mods == (Qt::ControlModifier | Qt::AltModifier)) {
        emit doCntrlClick(event->globalPos());
        return;
    }
    // A press past the last cell, or with Control alone, does not reach the table view and so does
    // not clear the selection.
    if (mods != Qt::NoModifier || !index.isValid())
        return;
    QTableView::mousePressEvent(event);
}

// Called from within the base class's handling of a press. It notes the pressed cell as the start
// of the selection, unless a Shift press has already set the start.
void DataTableView::mousePressInTable(const QModelIndex &index)
{
    if (index.isValid() && !m_anchorPending) {
        m_anchorPending = true;
        m_anchorCell.set(index.row(), index.column());
    }
}

// Ends a selection begun by a press: the cell where it started becomes the current one, whichever
// way the mouse was dragged. Without a pending anchor only the base class acts.
void DataTableView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (!m_anchorPending || !m_model)
        return;
    m_anchorPending = false;
    DataTableCell cell = m_anchorCell;
    m_model->clampCell(cell);
    // Stays 0 for a single cell; a larger selection gives its leftmost column.
    int anchorColumn = 0;
    QItemSelectionModel *selection = m_selectionModel ? m_selectionModel : selectionModel();
    const DataTableCellRange r = DataTableCellRange::fromSelection(selection->selection());
    if (!r.isSingleCell()) {
        // Brings the start inside the selected rectangle: with rows 3 to 8 selected, a start in
        // row 10 becomes row 8.
        cell.row = std::max(r.startRow, std::min(r.endRow, cell.row));
        cell.column = std::max(r.startColumn, std::min(r.endColumn, cell.column));
        anchorColumn = r.startColumn;
    }
    if (m_selectionModeChanged) {
        m_selectionModeChanged = false;
        setSelectionMode(QAbstractItemView::SelectionMode(m_savedSelectionMode));
    }
    // With auto scroll on, making the start current would scroll back to it. After a drag from row
    // 2 to row 500 the pane stays where the drag ended. NoUpdate below moves the current cell
    // without touching the selection.
    const bool scrolling = hasAutoScroll();
    setAutoScroll(false);
    const QModelIndex index = m_model->index(cell.row, cell.column);
    if (index.isValid())
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolling);
    m_model->setFormulaAnchor(anchorColumn);
    emit adjustMenus();
}

void DataTableView::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
}

// Context menu ----------------------------------------------------------------------

QVector<int> DataTableView::contextMenuEntries(bool shift)
{
    QVector<int> entries;
    if (shift)
        entries << 33 << 35 << 37 << 39;
    else
        entries << 32 << 34 << 36 << 38;
    entries << SeparatorEntry << 45 << SeparatorEntry << 103 << 104 << 105 << SeparatorEntry << 182;
    return entries;
}

void DataTableView::doContextMenu(QPoint pos)
{
    if (!appShell())
        return;
    // Shift is read once, so that the visible actions and the entries of the menu agree even if
    // the key is let go meanwhile.
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    // Only the variants of Cut, Copy, Paste and Clear that match Shift.
    showCutCopyPasteActions(false, !shift);
    // The pane can go while the menu runs, and takes the menu with it.
    QPointer<QMenu> menu = new QMenu(this);
    for (int id : contextMenuEntries(shift)) {
        if (id == SeparatorEntry)
            menu->addSeparator();
        else if (QAction *a = appAction(id))
            menu->addAction(a);
    }
    // Events keep running until the menu closes, so the pane may no longer exist afterwards. The
    // lines below therefore use no members, and deleting a menu that has already gone is a delete
    // of null.
    menu->exec(mapToGlobal(pos) + QPoint(60, 35));
    delete menu.data();
    // The actions are shared beyond this menu, so both sets are shown again, whichever was hidden
    // above.
    showCutCopyPasteActions(true, false);
    showCutCopyPasteActions(true, true);
}
