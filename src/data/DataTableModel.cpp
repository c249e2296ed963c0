/*
 * Presents a worksheet's columns to Qt views and hands edits on to the owner. Reads pass from
 * data() or headerData() to helpers that query the sheet live, while edits leave through the
 * owner's push calls without a change signal from here. Structural changes come in as begin and
 * end signals of the sheet; each pair must arrive complete and in order, because it is forwarded
 * to the matching Qt begin and end calls. In between, the ahead counts hide rows or columns that
 * the views have not been told about, and each end slot records the new counts for the next
 * comparison.
 */
#include "data/DataTableModel.h"

#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "core/AppShell.h"
#include "data/AbstractDataColumn.h"
#include "data/NumberFormatting.h"
#include "data/DataGridAccess.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QSize>

#include <algorithm>

namespace {

// Kept as int so that the role functions can return them directly in a QVariant.
constexpr int AlignLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;      // 129
constexpr int AlignRightCentred = Qt::AlignRight | Qt::AlignVCenter;    // 130
constexpr int AlignCentred = Qt::AlignHCenter | Qt::AlignVCenter;       // 132

// The lower bound is applied last, so a count of 0 gives 0 and not -1. With a count of 5, 7
// becomes 4 and -2 becomes 0. For an empty table the result is no existing index, so a caller that
// needs one must still check.
int clampInto(int value, int count)
{
    return std::max(std::min(value, count - 1), 0);
}

} // namespace

DataTableModel::DataTableModel(DataGridOwner *owner, QObject *parent)
    : QAbstractTableModel(parent), m_owner(owner), m_sheet(owner ? owner->worksheet() : nullptr)
{
    // Without this baseline the first insertion signal would be compared with 0 rows and 0
    // columns.
    noteKnownCounts();
}

DataTableModel::~DataTableModel() = default;

// Returns the connections so that the caller can undo them one by one; without a sheet the list is
// empty. A second call would connect each signal again and run each begin and end slot twice.
QVector<QMetaObject::Connection> DataTableModel::connectWindowSignals()
{
    QVector<QMetaObject::Connection> made;
    Worksheet *w = m_sheet;
    if (!w)
        return made;
    using M = DataTableModel;
    // With sender and receiver in one thread these slots run while the sheet is still emitting.
    // The begin slots depend on that, since they compare the sheet's counts at that very moment.
    made << connect(w, &Worksheet::DWinBeginInsertRows, this, &M::beginInsertRows)
         << connect(w, &Worksheet::DWinEndInsertRows, this, &M::endInsertRows)
         << connect(w, &Worksheet::DWinBeginInsertColumns, this, &M::beginInsertColumns)
         << connect(w, &Worksheet::DWinEndIsertColumns, this, &M::endInsertColumns)
         << connect(w, &Worksheet::DWinBeginDeleteRows, this, &M::beginDeleteRows)
         << connect(w, &Worksheet::DWinEndDeleteRows, this, &M::endDeleteRows)
         << connect(w, &Worksheet::DWinBeginDeleteColumns, this, &M::beginDeleteColumns)
         << connect(w, &Worksheet::DWinEndDeleteColumns, this, &M::endDeleteColumns)
         << connect(w, &Worksheet::DWinDataModified, this, &M::dataModified)
         << connect(w, &Worksheet::DWinColumnHeaderModified, this, &M::columnHeaderModified)
         << connect(w, &Worksheet::DWinBeginResetDTModel, this, &M::beginResetDTModel)
         << connect(w, &Worksheet::DWinEndResetDTModel, this, &M::endResetDTModel);
    return made;
}

// Counts ----------------------------------------------------------------------

int DataTableModel::windowRows() const
{
    // Once the sheet is destroyed the QPointer is null and the table counts as empty.
    return m_sheet ? std::max(m_sheet->rowCount(), 0) : 0;
}

int DataTableModel::windowColumns() const
{
    return m_sheet ? std::max(m_sheet->columnCount(), 0) : 0;
}

int DataTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent gives 0. If the sheet has already grown from 100
    // to 110 rows and m_rowsAhead is 10, the answer is still 100.
    return parent.isValid() ? 0 : std::max(windowRows() - m_rowsAhead, 0);
}

int DataTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(windowColumns() - m_columnsAhead, 0);
}

// Records the sheet's raw counts, not rowCount() and columnCount(), which leave out what is still
// hidden.
void DataTableModel::noteKnownCounts()
{
    m_knownRows = windowRows();
    m_knownColumns = windowColumns();
}

void DataTableModel::clampCell(int &row, int &column) const
{
    row = clampInto(row, rowCount());
    column = clampInto(column, columnCount());
}

void DataTableModel::clampCell(DataTableCell &cell) const
{
    clampCell(cell.row, cell.column);
}

// The column is passed on as given, without a range check.
int DataTableModel::currentColumnWidth(int column) const
{
    if (m_columnWidth)
        return m_columnWidth(column);
    if (m_sheet && m_sheet->grid())
        return m_sheet->grid()->columnWidth(column);
    return dataWindowDefaults()->columnWidth;
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The base class does not set this flag, and without it the views would not open an editor.
    if (index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

// Cells -----------------------------------------------------------------------

QVariant DataTableModel::data(const QModelIndex &index, int role) const
{
    // The check uses the reduced counts, so cells of a hidden insertion give an empty QVariant. It
    // also ensures a live sheet for cellData, because without one both counts are 0 and no cell is
    // valid.
    if (!index.isValid() || !isValidCell(index.row(), index.column()))
        return QVariant();
    return cellData(index.row(), index.column(), role);
}

QVariant DataTableModel::cellData(int row, int column, int role) const
{
    const DataColumnPtr col = m_sheet->column(column);
    // While the window shrinks, its columns are shorter than its count for
    // a moment.
    if (!col || row >= col->rowCount())
        return QVariant();
    const ColumnInfo &info = col->info;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A cell without a value must not reach the formatter; it shows, and opens in the editor,
        // as an empty string.
        if (!col->hasValue(row))
            return QString();
        if (col->type() == AbstractDataColumn::TextType)
            return col->text(row);
        // Display and edit share this text, so an edit starts from the formatted number and
        // setData parses the result with the format of the same column.
        return formatColumnValue(col->value(row), info, col->type());
    case Qt::FontRole:
        return info.font;
    case Qt::TextAlignmentRole:
        if (info.alignment == ColumnInfo::AlignLeft)
            return AlignLeftCentred;
        if (info.alignment == ColumnInfo::AlignRight)
            return AlignRightCentred;
        // Any alignment other than left or right ends up centred.
        return AlignCentred;
    case Qt::BackgroundRole:
        return info.backgroundBrush.color();
    case Qt::ForegroundRole:
        return info.textBrush.color();
    case MaskedRole:
        return col->isMasked(row);
    default:
        return QVariant();
    }
}

bool DataTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !isValidCell(index.row(), index.column()))
        return false;
    // Neither pointer is tested: a valid cell implies a live sheet, and the constructor takes the
    // sheet only from an owner that is not null.
    Worksheet *sheet = m_sheet;
    DataGridOwner *w = m_owner;
    const DataColumnPtr col = sheet->column(index.column());
    if (!col)
        return false;
    const QString text = value.toString();
    // Only a text of length zero counts as no value; a single space still does count as one.
    // cellData is the counterpart, turning a cell without a value back into an empty string.
    const bool hasValue = !text.isEmpty();
    if (col->type() == AbstractDataColumn::TextType) {
        w->pushCellStringChange(index.row(), index.column(), text, hasValue);
    } else {
        const NumberFormat format = col->info.formatCopy();
        w->pushCellDataChange(index.row(), index.column(), parseColumnValue(text, format, col->type()), hasValue);
    }
    return false;
}

// Headers ---------------------------------------------------------------------

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only column sections are range-checked, because their answers read the sheet by index. Row
    // answers need just the section number, the defaults and the row count.
    if (orientation == Qt::Horizontal) {
        if (!isValidColumn(section))
            return QVariant();
        return columnHeaderData(section, role);
    }
    return rowHeaderData(section, role);
}

QVariant DataTableModel::columnHeaderData(int section, int role) const
{
    const DataWindowDefaults &defaults = *dataWindowDefaults();
    switch (role) {
    case Qt::DisplayRole:
        if (columnNumberMode) {
            // With the anchor at column 3, section 5 reads "C2", section 3 reads "C0" and section
            // 2, left of the anchor, stays blank.
            const int number = section - m_formulaAnchor;
            return number < 0 ? QString() : QStringLiteral("C%1").arg(number);
        }
        return m_sheet->columnName(section);
    // The edit role gives the real name even in number mode, where the display role gives the
    // numbering.
    case Qt::EditRole:
        return m_sheet->columnName(section);
    case Qt::ToolTipRole: {
        // Only a title too long for its column needs a tip.
        const QString name = m_sheet->columnName(section);
        const int textWidth = QFontMetrics(defaults.columnTitleFont).horizontalAdvance(name);
        // Equality already brings the tip: a name 60 pixels wide counts as 70, so a column of 70
        // has a tip and one of 71 has none.
        return textWidth + 10 >= currentColumnWidth(section) ? name : QString();
    }
    case Qt::FontRole:
        return columnNumberMode ? defaults.headerNumberFont : defaults.columnTitleFont;
    case Qt::TextAlignmentRole:
        return columnNumberMode ? AlignLeftCentred : AlignCentred;
    case Qt::SizeHintRole:
        // The height follows the expanded state, but the width is the default one and not the
        // column's current width.
        return QSize(defaults.columnWidth, headerIsExpanded ? ExpandedHeaderHeight : CollapsedHeaderHeight);
    default:
        return QVariant();
    }
}

QVariant DataTableModel::rowHeaderData(int section, int role) const
{
    const DataWindowDefaults &defaults = *dataWindowDefaults();
    switch (role) {
    case Qt::DisplayRole:
        // Row numbers start at 0, as the section index does.
        return QString::number(section);
    case Qt::FontRole:
        return defaults.headerNumberFont;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight);
    case Qt::SizeHintRole: {
        // Wide enough for the largest row number.
        const int rows = windowRows();
        // The steps follow the digits of the last row number, which is one below the count: 10000
        // rows end at 9999 and get 48, while 10001 rows end at 10000 and get 58. Above 100000 rows
        // the width stays at 68.
        const int width = rows <= 10000 ? 48 : rows <= 100000 ? 58 : 68;
        return QSize(width, defaults.rowHeight);
    }
    default:
        return QVariant();
    }
}

bool DataTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || !isValidColumn(section) || !value.isValid())
        return false;
    const QString text = value.toString();
    // An empty or unchanged title is dropped here, so that it does not become a change request.
    if (!text.isEmpty() && text != m_sheet->columnName(section))
        m_owner->pushColumnNameChange(section, text);
    return false;
}

// Header state and formula anchor ---------------------------------------------

void DataTableModel::emitAllColumnHeadersChanged()
{
    // An empty table would give the section range 0 to -1, so nothing is emitted for it.
    const int columns = columnCount();
    if (columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

void DataTableModel::setHeaderIsExpanded(bool newValue)
{
    // The flag has to change before the signal, because views that react to it ask for the size
    // hint, which depends on the flag.
    headerIsExpanded = newValue;
    emitAllColumnHeadersChanged();
}

void DataTableModel::setFormulaAnchor(int columnIndex)
{
    // With 5 columns an anchor of 9 becomes 4. The comparison below uses the clamped value, so
    // asking again for the same column causes no header update.
    columnIndex = clampInto(columnIndex, columnCount());
    if (columnIndex == m_formulaAnchor)
        return;
    m_formulaAnchor = columnIndex;
    // Only the two-line header shows the numbering.
    if (headerIsExpanded)
        emitAllColumnHeadersChanged();
}

void DataTableModel::setFormulaAnchor(const DataTableCellRange &range)
{
    // A range over columns 2 to 4 puts the anchor on 2, so that column 2 is numbered "C0".
    setFormulaAnchor(range.isSingleCell() ? 0 : range.startColumn);
}

void DataTableModel::setFormulaAnchor(const QItemSelection &selection)
{
    setFormulaAnchor(DataTableCellRange::fromSelection(selection));
}

void DataTableModel::clearFormulaAnchor()
{
    m_formulaAnchor = 0;
}

// Changes reported by the window ----------------------------------------------

void DataTableModel::beginInsertRows(int first, int last)
{
    // The window grows its row count before it announces the new rows;
    // until the end they stay out of sight.
    const int n = last - first + 1;
    // Rows are hidden only if the sheet has grown by exactly this insertion and the new rows lie
    // at the end. With 100 known rows, an announcement of 100 to 109 and a sheet of 110, n is 10
    // and rowCount() stays 100. If the sheet has not grown yet, the difference is 0 and nothing is
    // hidden. This must be settled before the base call, whose signal lets listeners ask for the
    // count.
    m_rowsAhead = (n > 0 && windowRows() - m_knownRows == n && first == m_knownRows) ? n : 0;
    QAbstractTableModel::beginInsertRows(QModelIndex(), first, last);
}

void DataTableModel::endInsertRows()
{
    // The new rows must be visible before the base call emits rowsInserted, since listeners then
    // expect the larger count.
    m_rowsAhead = 0;
    noteKnownCounts();
    QAbstractTableModel::endInsertRows();
}

void DataTableModel::beginInsertColumns(int first, int last)
{
    const int n = last - first + 1;
    // Same test as for rows: with 4 known columns, a sheet of 5 and column 4 announced, one column
    // is hidden and columnCount() stays 4.
    m_columnsAhead = (n > 0 && windowColumns() - m_knownColumns == n && first == m_knownColumns) ? n : 0;
    QAbstractTableModel::beginInsertColumns(QModelIndex(), first, last);
}

void DataTableModel::endInsertColumns()
{
    // Cleared before the base call for the same reason as in endInsertRows.
    m_columnsAhead = 0;
    noteKnownCounts();
    QAbstractTableModel::endInsertColumns();
}

void DataTableModel::beginDeleteRows(int first, int last)
{
    QAbstractTableModel::beginRemoveRows(QModelIndex(), first, last);
}

void DataTableModel::endDeleteRows()
{
    // A stale count would spoil the next insertion test. If 110 were still noted after a deletion
    // down to 100 rows, appending 10 rows would give a difference of 0 and they would not be
    // hidden.
    noteKnownCounts();
    QAbstractTableModel::endRemoveRows();
}

void DataTableModel::beginDeleteColumns(int first, int last)
{
    QAbstractTableModel::beginRemoveColumns(QModelIndex(), first, last);
}

void DataTableModel::endDeleteColumns()
{
    noteKnownCounts();
    QAbstractTableModel::endRemoveColumns();
}

void DataTableModel::dataModified(int startRow, int startColumn, int endRow, int endColumn)
{
    const int rows = rowCount();
    const int columns = columnCount();
    // Reported cells may lie beyond the visible counts. With 100 rows, a report of 95 to 120
    // becomes 95 to 99, and one wholly past the end shrinks to the last row.
    startRow = clampInto(startRow, rows);
    endRow = clampInto(endRow, rows);
    startColumn = clampInto(startColumn, columns);
    endColumn = clampInto(endColumn, columns);
    // Views expect the top-left corner first.
    const QModelIndex topLeft = index(std::min(startRow, endRow), std::min(startColumn, endColumn));
    const QModelIndex bottomRight = index(std::max(startRow, endRow), std::max(startColumn, endColumn));
    // In an empty table the clamped 0 gives no valid index, so neither the signal nor the shell's
    // flag follows.
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    emit dataChanged(topLeft, bottomRight);
    if (AppShell *shell = appShell())
        shell->setDataChangedSinceRefresh(true);
}

void DataTableModel::columnHeaderModified(int startColumn, int endColumn)
{
    const int columns = columnCount();
    // Without this return the clamp would give section 0, which an empty table does not have.
    if (columns <= 0)
        return;
    startColumn = clampInto(startColumn, columns);
    endColumn = clampInto(endColumn, columns);
    emit headerDataChanged(Qt::Horizontal, std::min(startColumn, endColumn), std::max(startColumn, endColumn));
}

void DataTableModel::beginResetDTModel()
{
    beginResetModel();
}

void DataTableModel::endResetDTModel()
{
    // A reset also ends any hiding left by an insertion. The counts must be right before
    // endResetModel, because views read them again on its signal.
    m_rowsAhead = 0;
    m_columnsAhead = 0;
    noteKnownCounts();
    endResetModel();
}
