#pragma once

#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"
#include "data/DataGridOwner.h"
#include "data/Worksheet.h"

#include <QAbstractTableModel>
#include <QItemSelection>
#include <QMetaObject>
#include <QPointer>
#include <QVector>

#include <functional>

// The item model through which the worksheet grid shows and edits a data
// window's columns. It never changes a column itself: an edit becomes a
// request to the window, which applies it as an undo command, and the
// window's change signals come back through the slots below.
//
// The counts are read from the window on every call. The one exception is
// a row (column) insertion that the window announces after it has already
// grown: between the begin and the end the model keeps answering the old
// count, as Qt's views and proxies require.
class DataTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // bool: the cell is masked.
    static constexpr int MaskedRole = Qt::UserRole + 1;
    // Heights of the one-line and two-line column header.
    static constexpr int CollapsedHeaderHeight = 28;
    static constexpr int ExpandedHeaderHeight = 46;

    // The width a column has in the grid. Without one the model asks the
    // window's grid, and without a grid every column has the default width
    // of new windows.
    using ColumnWidthSource = std::function<int(int column)>;

    explicit DataTableModel(DataGridOwner *owner, QObject *parent = nullptr);
    ~DataTableModel() override;

    DataGridOwner *owner() const { return m_sheet ? m_owner : nullptr; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Both answer false: the change arrives later through the window.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    // Connects the window's structure and change signals to the slots of
    // the same meaning; the grid calls it once, right after construction.
    QVector<QMetaObject::Connection> connectWindowSignals();

    void setColumnWidthSource(ColumnWidthSource source) { m_columnWidth = std::move(source); }
    int currentColumnWidth(int column) const;

    bool isHeaderExpanded() const { return headerIsExpanded; }
    // While set, the column header's answers are the formula numbering
    // ("C0" at the anchor); the header painter and the printout set it
    // around drawing the number line.
    void setColumnNumberMode(bool on) { columnNumberMode = on; }
    bool isColumnNumberMode() const { return columnNumberMode; }
    int formulaAnchor() const { return m_formulaAnchor; }

    bool isValidRow(int row) const { return row >= 0 && row < rowCount(); }
    bool isValidColumn(int column) const { return column >= 0 && column < columnCount(); }
    bool isValidCell(int row, int column) const { return isValidRow(row) && isValidColumn(column); }
    // Into 0 .. count - 1 (0 for an empty table).
    void clampCell(int &row, int &column) const;
    void clampCell(DataTableCell &cell) const;

public slots:
    void setHeaderIsExpanded(bool newValue);
    void setFormulaAnchor(int columnIndex);
    // A single cell puts the anchor back on column 0.
    void setFormulaAnchor(const DataTableCellRange &range);
    void setFormulaAnchor(const QItemSelection &selection);
    void clearFormulaAnchor();

    void beginInsertRows(int first, int last);
    void endInsertRows();
    void beginInsertColumns(int first, int last);
    void endInsertColumns();
    void beginDeleteRows(int first, int last);
    void endDeleteRows();
    void beginDeleteColumns(int first, int last);
    void endDeleteColumns();
    void dataModified(int startRow, int startColumn, int endRow, int endColumn);
    void columnHeaderModified(int startColumn, int endColumn);
    void beginResetDTModel();
    void endResetDTModel();

private:
    int windowRows() const;
    int windowColumns() const;
    QVariant cellData(int row, int column, int role) const;
    QVariant columnHeaderData(int section, int role) const;
    QVariant rowHeaderData(int section, int role) const;
    void emitAllColumnHeadersChanged();
    // What the views were last told; only used to recognise an insertion
    // that the window has already carried out.
    void noteKnownCounts();

    DataGridOwner *m_owner = nullptr;
    // Read directly; null once the sheet (and so its owner) is gone.
    QPointer<Worksheet> m_sheet;
    bool headerIsExpanded = false;
    bool columnNumberMode = false;
    qint32 m_formulaAnchor = 0;
    ColumnWidthSource m_columnWidth;

    int m_knownRows = 0;
    int m_knownColumns = 0;
    int m_rowsAhead = 0;
    int m_columnsAhead = 0;
};
