#include "plotwindow/tableeditor/TableEditor.h"

#include "plotwindow/tableeditor/AddTableColumns.h"
#include "plotwindow/tableeditor/AddTableRows.h"
#include "plotwindow/tableeditor/TableEditorViewDelegate.h"
#include "plotwindow/tableeditor/TableFrame.h"
#include "plotwindow/tableeditor/TableStyleRoles.h"

#include "core/AppRecord.h"
#include "core/ColorPalette.h"
#include "core/DialogGeometry.h"
#include "core/PaletteHelpers.h"
#include "datawindow/SmallDialogRunner.h"
#include "datawindow/TableEditorProxyStyle.h"
#include "objects/ZPTable.h"
#include "plot/Plot.h"
#include "plot/PlotSettings.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct ProgramState
{
    bool autoResize = false;
    int rowsToAdd = 1;
    int columnsToAdd = 1;
};

ProgramState &programState()
{
    static ProgramState state;
    return state;
}

Qt::Alignment cellAlignment(int alignment)
{
    const Qt::Alignment horizontal = alignment == 1   ? Qt::AlignLeft
                                     : alignment == 2 ? Qt::AlignRight
                                                      : Qt::AlignHCenter;
    return horizontal | Qt::AlignVCenter;
}

// A table edited outside any plot draws its cell texts with the text
// options that new plots get.
TableLabelOptions applicationLabelOptions()
{
    const LabelOptions &o = AppRecord<PlotSettings>::get().labelOptions;
    TableLabelOptions t;
    t.superscriptOffset = o.superscriptOffset;
    t.subscriptOffset = o.subscriptOffset;
    t.scriptSize = o.scriptSize;
    t.secondFamily = o.alternateFamily;
    return t;
}

// The item's brush from its two background roles. It is made afresh each
// time: an item keeps no brush at all for a background without a
// pattern, so the colour cannot be read back from the brush.
void showBackground(QTableWidgetItem *item, const QVector<QColor> &palette)
{
    const ZPTableCellStyle defaults;
    const QVariant pattern = item->data(BackgroundPatternRole);
    const QVariant color = item->data(BackgroundColorRole);
    const int index = color.isValid() ? color.toInt() : defaults.backgroundColor;
    item->setBackground(QBrush(paletteColor(palette, index, 7),
                               TableEditorViewDelegate::backgroundBrushStyle(pattern.isValid() ? pattern.toInt()
                                                                                   : defaults.backgroundPattern)));
}

} // namespace

TableEditor::TableEditor(ZPTable *table, QWidget *parent)
    : QDialog(parent), m_table(table), m_defaults(AppRecord<ZPTableDefaults>::get()),
      m_headerStyle(std::make_unique<TableEditorProxyStyle>())
{
    if (const auto *plot = qobject_cast<const Plot *>(parent)) {
        m_palette = plot->colorPalette;
        m_labelOptions = plot->tableLabelOptions();
    } else {
        m_palette = appColorPalette();
        m_labelOptions = applicationLabelOptions();
    }

    setObjectName(QStringLiteral("TableEditor"));
    setWindowTitle(tr("Edit Table"));
    resize(480, 390);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 1, 10, layout->contentsMargins().bottom());
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(2);
    m_frame = new TableFrame(this);
    auto *frameLayout = new QVBoxLayout(m_frame);
    m_grid = new QTableWidget(m_frame);
    m_grid->setObjectName(QStringLiteral("tableWidget"));
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    frameLayout->addWidget(m_grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TableEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TableEditor::reject);
    layout->addWidget(line);
    layout->addWidget(m_frame);
    layout->addWidget(buttons);

    m_delegate = new TableEditorViewDelegate(m_palette, m_labelOptions, m_grid);
    connect(m_delegate, &TableEditorViewDelegate::cellModified, this, &TableEditor::receiveCellModified);
    connect(m_delegate, &TableEditorViewDelegate::editFinished, this, &TableEditor::receiveEditFinished);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &TableEditor::doContextMenu);
    m_grid->horizontalHeader()->setStyle(m_headerStyle.get());
    m_grid->verticalHeader()->setStyle(m_headerStyle.get());

    installEventFilter(this);
    DialogGeometry::restore(this);
    loadTable();
}

TableEditor::~TableEditor()
{
    // The headers use the style until they go: take them down before it.
    delete m_frame;
}

bool TableEditor::autoResize() { return programState().autoResize; }
void TableEditor::setAutoResize(bool on) { programState().autoResize = on; }
int TableEditor::rowsToAdd() { return programState().rowsToAdd; }
int TableEditor::columnsToAdd() { return programState().columnsToAdd; }
void TableEditor::resetProgramState() { programState() = ProgramState(); }

void TableEditor::loadTable()
{
    buildMenuBar();
    m_frameStyle = m_defaults.frame.style;
    m_frameColor = m_defaults.frame.color;
    if (m_table && !m_table->cells.isEmpty() && m_table->rows > 0 && m_table->columns > 0) {
        m_grid->clear();
        const int rows = std::min<int>(m_table->rows, kMaxRows);
        const int columns = std::min<int>(m_table->columns, kMaxColumns);
        m_grid->setRowCount(rows);
        m_grid->setColumnCount(columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // The clamped accessor: a table whose cells fall short of its
                // rows and columns opens with its nearest cells.
                const ZPTableCell cell = m_table->cell(r, c);
                auto *item = new QTableWidgetItem(cell.text);
                setItemStyle(item, cell.style, AllStyleRoles);
                m_grid->setItem(r, c, item);
            }
        m_grid->setCurrentCell(0, 0);
        m_frameStyle = m_table->frame.style;
        m_frameColor = m_table->frame.color;
        m_options = m_table->options;
    } else {
        newDefaultGrid();
    }
    showFrame();
    selectionChanged();
    updateMenuChecks();
    if (autoResize()) {
        m_grid->resizeRowsToContents();
        m_grid->resizeColumnsToContents();
    }
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &TableEditor::selectionChanged,
            Qt::UniqueConnection);
}

void TableEditor::showFrame()
{
    m_frame->setFrameStyle(m_frameStyle);
    m_frame->setFrameColor(m_frameColor);
    m_frame->setColorPalette(m_palette);
}

void TableEditor::newDefaultGrid()
{
    m_grid->clearSelection();
    m_grid->clear();
    m_grid->setRowCount(2);
    m_grid->setColumnCount(2);
    fillNewRows(0, 2);
    m_grid->setCurrentCell(0, 0);
}

ZPTableCellStyle TableEditor::positionalStyle(int row, int column) const
{
    if (row == 0)
        return column == 0 ? m_defaults.corner : m_defaults.topRow;
    return column == 0 ? m_defaults.leftColumn : m_defaults.body;
}

ZPTableCellStyle TableEditor::itemStyle(int row, int column) const
{
    if (!m_grid->item(row, column))
        return ZPTableCellStyle();
    return TableEditorViewDelegate::styleFromIndex(m_grid->model()->index(row, column));
}

void TableEditor::setItemStyle(QTableWidgetItem *item, const ZPTableCellStyle &s, int role) const
{
    if (!item)
        return;
    if (role == AllStyleRoles) {
        for (int r = FirstStyleRole; r <= LastStyleRole; ++r)
            setItemStyle(item, s, r);
        return;
    }
    QFont font = item->font();
    switch (role) {
    case FontFamilyRole:
        item->setData(role, s.fontFamily);
        font.setFamily(s.fontFamily);
        item->setFont(font);
        break;
    case FontSizeRole:
        item->setData(role, s.fontSize);
        font.setPointSize(std::clamp<int>(s.fontSize, ZPTableCellStyle::kMinDrawnSize,
                                          ZPTableCellStyle::kMaxDrawnSize));
        item->setFont(font);
        break;
    case StyleBitsRole:
        item->setData(role, s.styleBits);
        font.setWeight(s.styleBits & 1 ? 75 : 50);
        font.setItalic(s.styleBits & 2);
        font.setUnderline(s.styleBits & 4);
        font.setOverline(s.styleBits & 8);
        font.setStrikeOut(s.styleBits & 0x10);
        item->setFont(font);
        break;
    case TextColorRole:
        item->setData(role, s.textColor);
        item->setForeground(QBrush(paletteColor(m_palette, s.textColor, 7)));
        break;
    case AlignmentRole:
        item->setData(role, s.alignment);
        item->setTextAlignment(int(cellAlignment(s.alignment)));
        break;
    case BackgroundPatternRole:
        item->setData(role, s.backgroundPattern);
        showBackground(item, m_palette);
        break;
    case BackgroundColorRole:
        item->setData(role, s.backgroundColor);
        showBackground(item, m_palette);
        break;
    case HorizontalLineStyleRole: item->setData(role, s.horizontalLineStyle); break;
    case HorizontalLineColorRole: item->setData(role, s.horizontalLineColor); break;
    case VerticalLineStyleRole: item->setData(role, s.verticalLineStyle); break;
    case VerticalLineColorRole: item->setData(role, s.verticalLineColor); break;
    default: break;
    }
}

ZPTable TableEditor::tableFromGrid() const
{
    ZPTable t;
    t.setSize(m_grid->rowCount(), m_grid->columnCount(), true);
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c) {
            const QTableWidgetItem *item = m_grid->item(r, c);
            t.setCell(r, c, itemStyle(r, c), item ? item->text() : QString());
        }
    t.frame.style = m_frameStyle;
    t.frame.color = m_frameColor;
    t.options = m_options;
    t.palette = m_palette;
    t.bounds = QRectF();
    return t;
}

void TableEditor::accept()
{
    if (QWidget *editor = m_delegate->openEditor()) {
        QMetaObject::invokeMethod(m_grid, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(m_grid, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    if (m_defaultsChanged)
        AppRecord<ZPTableDefaults>::get() = m_defaults;
    if (m_table) {
        const qint16 linkFlags = m_table->linkFlags;
        *m_table = tableFromGrid();
        m_table->linkFlags = linkFlags;
    }
    DialogGeometry::save(this);
    QDialog::accept();
}

void TableEditor::fillNewRows(int first, int count)
{
    for (int r = first; r < first + count && r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(QString());
            setItemStyle(item, positionalStyle(r, c), AllStyleRoles);
            m_grid->setItem(r, c, item);
        }
}

void TableEditor::fillNewColumns(int first, int count)
{
    for (int c = first; c < first + count && c < m_grid->columnCount(); ++c)
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            auto *item = new QTableWidgetItem(QString());
            setItemStyle(item, positionalStyle(r, c), AllStyleRoles);
            m_grid->setItem(r, c, item);
        }
}

void TableEditor::resizeToContentsIfAuto(int row, int column, int rowCount, int columnCount)
{
    if (!autoResize())
        return;
    for (int r = row; r < row + rowCount; ++r)
        m_grid->resizeRowToContents(r);
    for (int c = column; c < column + columnCount; ++c)
        m_grid->resizeColumnToContents(c);
}

void TableEditor::moveCurrent(int row, int column)
{
    m_grid->clearSelection();
    m_grid->setCurrentCell(std::clamp(row, 0, std::min(kMaxRows, m_grid->rowCount()) - 1),
                           std::clamp(column, 0, std::min(kMaxColumns, m_grid->columnCount()) - 1));
}

void TableEditor::appendRows(int count)
{
    const int first = m_grid->rowCount();
    count = std::min(count, kMaxRows - first);
    if (count <= 0)
        return;
    m_grid->setRowCount(first + count);
    fillNewRows(first, count);
    resizeToContentsIfAuto(first, 0, count, 0);
    moveCurrent(first, 0);
}

void TableEditor::appendColumns(int count)
{
    const int first = m_grid->columnCount();
    count = std::min(count, kMaxColumns - first);
    if (count <= 0)
        return;
    m_grid->setColumnCount(first + count);
    fillNewColumns(first, count);
    resizeToContentsIfAuto(0, first, 0, count);
    moveCurrent(0, first);
}

void TableEditor::insertRows()
{
    const int rows = m_grid->rowCount();
    if (rows >= kMaxRows)
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    const bool block = !ranges.isEmpty() && ranges.first().rowCount() * ranges.first().columnCount() > 1;
    const int position = block ? ranges.first().topRow() : std::max(0, m_grid->currentRow());
    const int count = std::min(block ? ranges.first().rowCount() : 1, kMaxRows - rows);
    const int currentRow = m_grid->currentRow(), currentColumn = m_grid->currentColumn();
    for (int i = 0; i < count; ++i)
        m_grid->insertRow(position);
    fillNewRows(position, count);
    resizeToContentsIfAuto(position, 0, count, 0);
    moveCurrent(currentRow + count, currentColumn);
    if (block) {
        const QTableWidgetSelectionRange r = ranges.first();
        m_grid->setRangeSelected(QTableWidgetSelectionRange(r.topRow() + count, r.leftColumn(),
                                                            r.bottomRow() + count, r.rightColumn()),
                                 true);
    }
}

void TableEditor::insertColumns()
{
    const int columns = m_grid->columnCount();
    if (columns >= kMaxColumns)
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    const bool block = !ranges.isEmpty() && ranges.first().rowCount() * ranges.first().columnCount() > 1;
    const int position = block ? ranges.first().leftColumn() : std::max(0, m_grid->currentColumn());
    const int count = std::min(block ? ranges.first().columnCount() : 1, kMaxColumns - columns);
    const int currentRow = m_grid->currentRow(), currentColumn = m_grid->currentColumn();
    for (int i = 0; i < count; ++i)
        m_grid->insertColumn(position);
    fillNewColumns(position, count);
    resizeToContentsIfAuto(0, position, 0, count);
    moveCurrent(currentRow, currentColumn + count);
    if (block) {
        const QTableWidgetSelectionRange r = ranges.first();
        m_grid->setRangeSelected(QTableWidgetSelectionRange(r.topRow(), r.leftColumn() + count, r.bottomRow(),
                                                            r.rightColumn() + count),
                                 true);
    }
}

void TableEditor::deleteRows()
{
    if (m_grid->rowCount() == 0)
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    const bool block = !ranges.isEmpty() && ranges.first().rowCount() * ranges.first().columnCount() > 1;
    const int currentRow = m_grid->currentRow(), currentColumn = m_grid->currentColumn();
    const int first = block ? ranges.first().topRow() : std::max(0, currentRow);
    const int last = block ? ranges.first().bottomRow() : std::max(0, currentRow);
    for (int r = last; r >= first; --r)
        m_grid->removeRow(r);
    // An empty row of cells without items: they show and store the default
    // cell style.
    if (m_grid->rowCount() == 0)
        m_grid->setRowCount(1);
    moveCurrent(std::min(currentRow, m_grid->rowCount() - 1), currentColumn);
}

void TableEditor::deleteColumns()
{
    if (m_grid->columnCount() == 0)
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    const bool block = !ranges.isEmpty() && ranges.first().rowCount() * ranges.first().columnCount() > 1;
    const int currentRow = m_grid->currentRow(), currentColumn = m_grid->currentColumn();
    const int first = block ? ranges.first().leftColumn() : std::max(0, currentColumn);
    const int last = block ? ranges.first().rightColumn() : std::max(0, currentColumn);
    for (int c = last; c >= first; --c)
        m_grid->removeColumn(c);
    if (m_grid->columnCount() == 0)
        m_grid->setColumnCount(1);
    moveCurrent(currentRow, std::min(currentColumn, m_grid->columnCount() - 1));
}

void TableEditor::setDefaultsFromGrid()
{
    m_defaultsChanged = true;
    m_defaults.frame.style = m_frameStyle;
    m_defaults.frame.color = m_frameColor;
    const int r1 = std::min(1, m_grid->rowCount() - 1);
    const int c1 = std::min(1, m_grid->columnCount() - 1);
    m_defaults.corner = itemStyle(0, 0);
    m_defaults.topRow = itemStyle(0, c1);
    m_defaults.leftColumn = itemStyle(r1, 0);
    m_defaults.body = itemStyle(r1, c1);
}

void TableEditor::resetDefaults()
{
    m_defaultsChanged = false;
    m_defaults = ZPTableDefaults();
    AppRecord<ZPTableDefaults>::get() = m_defaults;
}

void TableEditor::editAppendRow()
{
    int count = programState().rowsToAdd;
    AddTableRows dialog(&count, this);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    programState().rowsToAdd = std::clamp(count, 1, AddTableRows::kMaximum);
    appendRows(programState().rowsToAdd);
}

void TableEditor::editAppendColumn()
{
    int count = programState().columnsToAdd;
    AddTableColumns dialog(&count, this);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    programState().columnsToAdd = std::clamp(count, 1, AddTableColumns::kMaximum);
    appendColumns(programState().columnsToAdd);
}

void TableEditor::receiveCellModified(int row, int column)
{
    if (!autoResize())
        return;
    m_grid->resizeColumnToContents(std::clamp(column, 0, std::max(0, m_grid->columnCount() - 1)));
    m_grid->resizeRowToContents(std::clamp(row, 0, std::max(0, m_grid->rowCount() - 1)));
}

void TableEditor::receiveEditFinished(int keyChar)
{
    // Tab and Backtab go on through the rows, and Tab in the last cell
    // opens a new row, so that an entry typed after them never lands on the
    // cell just typed into.
    int row = m_grid->currentRow(), column = m_grid->currentColumn();
    const int lastColumn = m_grid->columnCount() - 1;
    if (keyChar == Qt::Key_Tab) {
        if (column < lastColumn) {
            ++column;
        } else if (row < m_grid->rowCount() - 1 || m_grid->rowCount() < kMaxRows) {
            if (row == m_grid->rowCount() - 1)
                appendRows(1);
            ++row;
            column = 0;
        }
    } else if (keyChar == Qt::Key_Backtab) {
        if (column > 0) {
            --column;
        } else if (row > 0) {
            --row;
            column = lastColumn;
        }
    } else if (keyChar == Qt::Key_Enter && row < m_grid->rowCount() - 1) {
        ++row;
    }
    moveCurrent(row, column);
}

bool TableEditor::eventFilter(QObject *object, QEvent *event)
{
    if (object != this || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(object, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    int row = m_grid->currentRow(), column = m_grid->currentColumn();
    switch (key) {
    case Qt::Key_Left:
        if (column > 0)
            moveCurrent(row, column - 1);
        return true;
    case Qt::Key_Up:
        if (row > 0)
            moveCurrent(row - 1, column);
        return true;
    case Qt::Key_Right:
        if (column == m_grid->columnCount() - 1) {
            if (m_grid->columnCount() >= kMaxColumns)
                return true;
            appendColumns(1);
        }
        moveCurrent(row, column + 1);
        return true;
    case Qt::Key_Down:
        if (row == m_grid->rowCount() - 1) {
            if (m_grid->rowCount() >= kMaxRows)
                return true;
            appendRows(1);
        }
        moveCurrent(row + 1, column);
        return true;
    default: return QDialog::eventFilter(object, event);
    }
}
