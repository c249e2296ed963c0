/*
 * Lists the plotted variables with check boxes for their error bars and edits a private copy of
 * the plot's bars. The constructor copies the bars, lets collectVariables() pair them with the
 * variables, and fills the table before connecting its signals. From then on a row leads through
 * m_variables.bars to its entry in m_bars, which the check boxes switch and ErrorSettingsDialog
 * edits in place. accept() puts the copy into the plot. With nothing to list, the constructor
 * stops early and exec() returns at once.
 */
#include "dialogs/ErrorBarVariableDialog.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DialogGeometry.h"
#include "core/PlotTypeCodes.h"
#include "core/WindowBase.h"
#include "data/Worksheet.h"
#include "datawindow/ColumnHeaderProxyStyle.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/ErrorSettingsDialog.h"
#include "dialogs/NoFocusCheckBoxDelegate.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTypes.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int NoDataMessage = 129;
constexpr int XErrText = 681;
constexpr int YErrText = 682;
constexpr int ColumnNamesText = 683;
constexpr int NameColumnWidth = 160;
constexpr int RowsShown = 10;

// A word that names no column (-1, or anything below it from a damaged
// document) becomes the column after the variable's own; every word then
// lies inside the window.
void completeColumn(qint16 &word, int variableColumn, int windowColumns)
{
    // In a window of 10 columns, -1 for a variable in column 4 becomes 5. For a variable in the
    // last column, 9, it would be 10 and is brought back to 9, the variable's own column. A word
    // of 20 also becomes 9. A window without columns gives -1.
    int c = word < 0 ? variableColumn + 1 : word;
    c = std::min(c, windowColumns - 1);
    word = qint16(std::max(c, -1));
}

// Both words are completed whatever kind of error the bar uses, so a column is already in place if
// the user later switches to one.
void completeBar(ErrorBarSpec &bar, int variableColumn, int windowColumns)
{
    completeColumn(bar.upperColumn, variableColumn, windowColumns);
    completeColumn(bar.lowerColumn, variableColumn, windowColumns);
}

// Null when there is no shell or when the id leads to no data window, such as one closed since the
// plot was made.
const DataWindow *dataWindowById(int id)
{
    const AppShell *shell = appShell();
    return shell ? qobject_cast<DataWindow *>(shell->windowById(WindowKind::Data, id)) : nullptr;
}

} // namespace

ErrorBarVariableDialog::ErrorBarVariableDialog(Plot *plot, QWidget *parent) : QDialog(parent), m_plot(plot)
{
    setObjectName(QStringLiteral("ErrorBarVariableDialog"));
    setWindowTitle(tr("Error Bar Variables"));
    resize(260, 300);
    // Must come before the early returns below, because the destructor uses m_table even for a
    // dialog that lists nothing.
    buildControls();
    DialogGeometry::restore(this);
    // The dialog object itself takes no wheel turns.
    installEventFilter(this);
    setResult(QDialog::Rejected);

    if (!m_plot || m_plot->dataSelection.isEmpty()) {
        // The message gets the parent as its owner, since this dialog isn't on screen yet.
        showErrorMessage(NoDataMessage, parent);
        return;
    }
    m_bars = m_plot->settings.errorBars;
    m_variables = collectVariables(m_plot->dataSelection, m_plot->settings.plotType, m_bars);
    if (m_variables.bars.isEmpty()) {
        m_bars = m_plot->settings.errorBars;
        showErrorMessage(NoDataMessage, parent);
        return;
    }
    m_checkColumns = takesOnlyYErrorBars(m_plot->settings.plotType) ? 1 : 2;
    fillTable();
    sizeToRows();
    // Connected only after fillTable(), which sets check states and so emits cellChanged.
    // Connected earlier, each bar already on would open its settings dialog while the table is
    // being built.
    connect(m_table, &QTableWidget::cellChanged, this, &ErrorBarVariableDialog::doVariableCellChanged);
    connect(m_deselect, &QPushButton::clicked, this, &ErrorBarVariableDialog::doDeselect);
}

ErrorBarVariableDialog::~ErrorBarVariableDialog()
{
    // The header outlives this member otherwise: it goes with the children.
    m_table->horizontalHeader()->setStyle(nullptr);
}

// Goes through the selection's entries and, within each, its used columns. A variable's number is
// the count of those listed before it, so numbers run 0, 1, 2 without gaps, and skipped windows or
// columns use none up.
ErrorBarVariableDialog::Variables ErrorBarVariableDialog::collectVariables(const PlotDataSelection &selection,
                                                                           int plotType, QVector<EBar> &bars)
{
    Variables found;
    // For types that take X variables, slot 0 isn't listed as a variable of its own.
    const int firstSlot = plotTypeTakesXVariables(plotType) ? 1 : 0;
    const bool bubble = plotType == PlotType::Bubble;
    // Also keeps the index into bars in range: with 20 error bars, at most 20 variables are
    // listed.
    const int limit = std::min(int(PlotDataSelection::MaxVariables), bars.size());
    for (int i = 0; i < selection.count() && found.bars.size() < limit; ++i) {
        const PlotDataSelectionEntry &e = selection.entries[i];
        const DataWindow *window = dataWindowById(e.dataWindowId);
        const Worksheet *sheet = window ? window->worksheet() : nullptr;
        if (!sheet)
            continue;
        const int windowColumns = sheet->columnCount();
        for (int s = firstSlot; s < e.usedColumns() && found.bars.size() < limit; ++s) {
            if (bubble && e.columnFlag(s))
                continue;
            const int variable = found.bars.size();
            const int column = e.columns[size_t(s)];
            // This non-const access detaches bars from the plot's list if they still share data,
            // so the changes below stay in the copy.
            EBar &bar = bars[variable];
            // Kept for doVariableCellChanged(), which passes it on so that the settings dialog can
            // offer this window's columns.
            bar.trailingWord = e.dataWindowId;
            completeBar(bar.first, column, windowColumns);
            completeBar(bar.second, column, windowColumns);
            found.names.append(sheet->columnName(column));
            found.bars.append(variable);
        }
    }
    return found;
}

// Decides between one check column and two. A plot type not named here gets both.
bool ErrorBarVariableDialog::takesOnlyYErrorBars(int plotType)
{
    switch (plotType) {
    case PlotType::Probability:
    case PlotType::Column:
    case PlotType::HorizontalBar:
    case PlotType::DoubleYColumn:
    case PlotType::DoubleYBar:
    case PlotType::Dot:
    case PlotType::SummaryColumn:
        return true;
    default:
        return false;
    }
}

void ErrorBarVariableDialog::buildControls()
{
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("columnList"));
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // Turns off text editing only; the check boxes still react, as the delegate receives the mouse
    // and key events first.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setStyle() doesn't take ownership, which is why a member holds the style and the destructor
    // detaches it.
    m_headerStyle = std::make_unique<ColumnHeaderProxyStyle>();
    m_table->horizontalHeader()->setStyle(m_headerStyle.get());
    m_checkDelegate = new NoFocusCheckBoxDelegate(this);

    m_deselect = new QPushButton(tr("Deselect"), this);
    m_deselect->setObjectName(QStringLiteral("deselectButton"));
    m_deselect->setAutoDefault(false);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ErrorBarVariableDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ErrorBarVariableDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_deselect);
    buttons->addStretch(1);
    buttons->addWidget(m_buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
}

// The check columns come first, so m_checkColumns is also the index of the name column: 2 with X
// and Y, 1 with Y alone.
void ErrorBarVariableDialog::fillTable()
{
    const int rows = m_variables.bars.size();
    QStringList headers;
    if (m_checkColumns == 2)
        headers << appText(XErrText);
    headers << appText(YErrText) << appText(ColumnNamesText);
    m_table->setColumnCount(headers.size());
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const EBar &bar = m_bars.at(m_variables.bars.at(r));
        for (int c = 0; c < m_checkColumns; ++c) {
            auto *cell = new QTableWidgetItem;
            cell->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            // Column 0 stands for the X bar only when there are two check columns; with one it is
            // the Y bar.
            const bool on = m_checkColumns == 2 && c == 0 ? bar.firstOn : bar.secondOn;
            cell->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            m_table->setItem(r, c, cell);
        }
        auto *name = new QTableWidgetItem(m_variables.names.at(r));
        name->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(r, m_checkColumns, name);
    }
    QHeaderView *header = m_table->horizontalHeader();
    for (int c = 0; c < m_checkColumns; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        m_table->setItemDelegateForColumn(c, m_checkDelegate);
    }
    header->setSectionResizeMode(m_checkColumns, QHeaderView::Interactive);
    m_table->resizeColumnsToContents();
    m_table->setColumnWidth(m_checkColumns, NameColumnWidth);
}

// As many rows as there are, up to ten, in sight; a dialog the user made
// taller keeps showing the further rows it has room for.
void ErrorBarVariableDialog::sizeToRows()
{
    const int rows = m_table->rowCount();
    if (rows == 0)
        return;
    const int h = m_table->rowHeight(0);
    // One row height more than the rows shown, plus 50 pixels for the rest. At 30 pixels a row, 4
    // rows give 200 and 15 rows give 30 * 11 + 50 = 380. If the dialog was restored 500 tall, (500
    // - 380) / 30 = 4 further rows fit, and it becomes 30 * 15 + 50 = 500.
    int newHeight = h * (std::min(rows, RowsShown) + 1) + 50;
    if (rows > RowsShown && height() > newHeight && h > 0) {
        const int further = (height() - newHeight) / h;
        newHeight = h * (std::min(rows, RowsShown + further) + 1) + 50;
    }
    resize(width(), newHeight);
}

int ErrorBarVariableDialog::exec()
{
    if (!hasVariables()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void ErrorBarVariableDialog::accept()
{
    // Listing a variable has already detached m_bars, so OK also stores completed columns when no
    // box was touched. Bars still shared with the plot are unchanged and need no writing.
    if (m_plot && !m_bars.isSharedWith(m_plot->settings.errorBars))
        m_plot->settings.errorBars = m_bars;
    DialogGeometry::save(this);
    QDialog::accept();
}

void ErrorBarVariableDialog::doDeselect(bool)
{
    // setCheckState() emits cellChanged at once; the flag keeps doVariableCellChanged() out while
    // the bars are being cleared here.
    m_updating = true;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        EBar &bar = m_bars[m_variables.bars.at(r)];
        // The X bar is switched off even where the table has no box for it. The bars' other
        // settings stay, ready for when they are checked again.
        bar.firstOn = false;
        bar.secondOn = false;
        for (int c = 0; c < m_checkColumns; ++c)
            m_table->item(r, c)->setCheckState(Qt::Unchecked);
    }
    m_updating = false;
    if (QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

void ErrorBarVariableDialog::doVariableCellChanged(int row, int column)
{
    // The upper limit on the column leaves out the name column, which has no bar behind it.
    if (m_updating || row < 0 || row >= m_variables.bars.size() || column < 0 || column >= m_checkColumns)
        return;
    QTableWidgetItem *cell = m_table->item(row, column);
    if (!cell)
        return;
    const bool checked = cell->checkState() == Qt::Checked;
    // A reference into m_bars, and the settings dialog below writes through a pointer to it.
    // Nothing may resize or replace m_bars while that dialog is open.
    EBar &bar = m_bars[m_variables.bars.at(row)];
    const bool xBar = m_checkColumns == 2 && column == 0;
    (xBar ? bar.firstOn : bar.secondOn) = checked;
    if (!checked)
        return;
    // A cancelled settings dialog leaves the bar on with what it had.
    ErrorSettingsDialog settings(m_plot->colorPalette, xBar ? &bar.first : &bar.second, bar.trailingWord, this);
    SmallDialogRunner::run(settings);
}

bool ErrorBarVariableDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Sees only events sent to the dialog itself, including wheel turns its children left
    // unaccepted. The table still scrolls.
    if (watched == this && event->type() == QEvent::Wheel)
        return true;
    return QDialog::eventFilter(watched, event);
}
