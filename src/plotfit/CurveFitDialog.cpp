/*
 * Lets the user choose which plotted variables get a fit of one kind and reach the results of fits
 * already stored. Filling the table turns the plot's data selection into rows, each with its own
 * copy of the fit settings; checking a row may ask for an order, a smoothing value or a weight
 * column. Those edits stay in the rows until OK, when accept applies, adds or removes fits in the
 * worksheets. The last order and smoothing entered are remembered across rows and go back to the
 * plot on OK. Edits to a general fit's definition go straight to the plot's entry.
 */
#include "plotfit/CurveFitDialog.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/ColumnSelectionDialog.h"
#include "core/DialogGeometry.h"
#include "core/WindowBase.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/ColumnHeaderProxyStyle.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/PolynomialOrder.h"
#include "dialogs/WgtSmoothValue.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFit.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotfit/FitResultCommands.h"
#include "plotfit/GeneralFitDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum : int {
    ColonText = 36,             // MiscStrings
    ViewHeading = 727,
    ColumnNamesHeading = 728,
    WeightColumnTitle = 843,
    ViewResultsText = 765,      // the row menu's entries, 765-771
    CopyParamToClipText = 766,
    CopyParamToCalcText = 767,
    CopyFitText = 768,
    CopyResidualsText = 769,
    CopyConfidenceText = 770,
    CopyPredictedText = 771,
    NoDataMessage = 132,        // ErrorStrings
    ViewIcon = 192
};

// The row menu opens this far right of and below the view cell's corner.
constexpr int MenuOffsetX = 8, MenuOffsetY = 5;

// One runner is shared by all dialogs of the program. It starts empty, and showFitMenu then runs
// the menu itself; setting one through setMenuRunner replaces that step.
CurveFitDialog::MenuRunner &menuRunner()
{
    static CurveFitDialog::MenuRunner runner;
    return runner;
}

// Answers null when there is no shell or the id leads to no data window, so callers look the
// window up again each time instead of keeping a pointer that could go stale.
DataWindow *dataWindowOf(int id)
{
    AppShell *shell = appShell();
    return shell ? qobject_cast<DataWindow *>(shell->windowById(WindowKind::Data, id)) : nullptr;
}

int clampIndex(int i, int count)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. Index 7
    // of 5 becomes 4; with a count of 0 the result is 0, which is then not a valid index.
    return std::clamp(i, 0, std::max(count - 1, 0));
}

} // namespace

void CurveFitDialog::setMenuRunner(MenuRunner runner)
{
    menuRunner() = std::move(runner);
}

CurveFitDialog::CurveFitDialog(Plot *plot, int fitKind, bool *changed, QWidget *parent)
    : QDialog(parent), m_plot(plot), m_kind(fitKind), m_changed(changed)
{
    setupUi();
    // QWidget::setStyle does not take ownership, so the dialog holds the style itself for as long
    // as the header uses it.
    m_headerStyle = std::make_unique<ColumnHeaderProxyStyle>();
    m_table->horizontalHeader()->setStyle(m_headerStyle.get());
    installEventFilter(this);
    // The table gets the filter as well because it receives the key presses while it has the
    // focus, and would otherwise handle Ctrl+A before the dialog sees it.
    m_table->installEventFilter(this);
    // The geometry has to be restored before the table is filled, since filling ends in
    // sizeToRows, which reads the restored height.
    DialogGeometry::restore(this);
    fillVariableTable();
}

// The header is given the style back before the style goes.
CurveFitDialog::~CurveFitDialog()
{
    // Members are destroyed before QWidget deletes its child widgets, so without this the header
    // would briefly point at a deleted style.
    m_table->horizontalHeader()->setStyle(nullptr);
}

Plot *CurveFitDialog::plot() const
{
    return m_plot;
}

void CurveFitDialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CurveFitDialog"));
    resize(425, 192);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(layout->contentsMargins().left(), 6, layout->contentsMargins().right(),
                               layout->contentsMargins().bottom());
    auto *top = new QHBoxLayout;
    m_fitLabel = new QLabel(this);
    m_fitLabel->setObjectName(QStringLiteral("fitLabel"));
    top->addWidget(m_fitLabel);
    top->addStretch(1);
    m_defineButton = new QPushButton(this);
    m_defineButton->setObjectName(QStringLiteral("defineButton"));
    // Without this a push button in a dialog can become the default on focus, and Enter would open
    // the function definition instead of confirming.
    m_defineButton->setAutoDefault(false);
    top->addWidget(m_defineButton);
    layout->addLayout(top);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("variableTable"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_table);

    auto *bottom = new QHBoxLayout;
    m_deselectButton = new QPushButton(this);
    m_deselectButton->setObjectName(QStringLiteral("deselectButton"));
    m_deselectButton->setAutoDefault(false);
    m_selectButton = new QPushButton(this);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_selectButton->setAutoDefault(false);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    bottom->addWidget(m_deselectButton);
    bottom->addWidget(m_selectButton);
    bottom->addStretch(1);
    bottom->addWidget(m_buttonBox);
    layout->addLayout(bottom);

    setWindowTitle(tr("Curve Fit Selections"));
    m_defineButton->setText(tr("Define Function..."));
    m_deselectButton->setText(tr("Deselect"));
    m_selectButton->setText(tr("Select All"));

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &CurveFitDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &CurveFitDialog::reject);
}

// Runs once, from the constructor, after setupUi has made the widgets. It collects the rows first,
// then builds the table items from them, and connects the signals last.
void CurveFitDialog::fillVariableTable()
{
    m_isGeneral = ColumnCurveFit::isGeneralFitKind(m_kind);
    m_defineButton->setVisible(m_isGeneral);
    QString label;
    if (m_isGeneral) {
        // General fit kinds are numbered in a row from FirstGeneral, so the difference is the slot
        // in the plot's general fits: the first such kind has slot 0. An unused slot keeps the
        // generic label.
        const int slot = m_kind - FitKind::FirstGeneral;
        label = appText(FitText::GeneralLabel);
        if (m_plot && m_plot->generalFits.isSlotUsed(slot)) {
            const GeneralFit &entry = m_plot->generalFits.entryOfSlot(slot);
            m_weightData = entry.weightData;
            if (!entry.name.isEmpty())
                label = entry.name + appText(ColonText);
        }
    } else if (m_plot) {
        label = fitKindLabel(m_kind, m_plot->generalFits);
    }
    m_fitLabel->setText(label);

    if (m_plot) {
        // The remembered smoothing is held in thousandths, while a row's smoothingFactor is a
        // fraction: 250 here stands for 0.25 there and for 25 in the percent prompt.
        m_rememberedOrder = m_plot->settings.polynomialOrder;
        m_rememberedSmoothing = m_plot->settings.smoothingFactor;
    }
    Row blank;
    blank.settings = CurveFitSettings(m_kind, m_rememberedOrder, m_rememberedSmoothing);
    // All MaxRows entries exist from the start, but only the first m_rowCount describe variables.
    // Loops that touch the table must stop at m_rowCount.
    m_rows = QVector<Row>(MaxRows, blank);
    m_rowCount = 0;

    if (m_plot) {
        const PlotDataSelection &sel = m_plot->dataSelection;
        const bool takesX = m_plot->takesXVariables();
        const bool bubble = m_plot->settings.plotType == PlotType::Bubble;
        // Variables are numbered as the plot numbers them, those of a
        // closed window included.
        int number = 0;
        for (int e = 0; e < sel.count() && m_rowCount < MaxRows; ++e) {
            const PlotDataSelectionEntry &entry = sel.entries[e];
            // Stays 0 for a plot that takes no X variables; otherwise the entry's first column
            // replaces it before any Y column of that entry is reached.
            int xColumn = 0;
            for (int k = 0; k < entry.usedColumns() && m_rowCount < MaxRows; ++k) {
                DataWindow *w = dataWindowOf(entry.dataWindowId);
                Worksheet *sheet = w ? w->worksheet() : nullptr;
                // An entry's first column is no variable when the plot takes X, nor is a flagged
                // column of a bubble plot. For X, Y, Y in such a plot the two Y columns get
                // numbers 0 and 1, and the next entry goes on at 2.
                const bool variable = !(k == 0 && takesX) && !(bubble && entry.columnFlag(k));
                // The number is taken before the check for a sheet. Moving it below would renumber
                // the variables after a closed window, and the result commands would then be given
                // the wrong number.
                const int thisNumber = variable ? number++ : -1;
                if (!sheet)
                    continue;
                const int columns = sheet->columnCount();
                const int rows = sheet->rowCount();
                if (k == 0 && takesX) {
                    xColumn = clampIndex(entry.columns[size_t(k)], columns);
                    continue;
                }
                if (!variable)
                    continue;
                Row &row = m_rows[m_rowCount++];
                row.number = thisNumber;
                // The selection may name columns or rows beyond the sheet's present size, so each
                // is pulled back into range before it is stored.
                const int y = clampIndex(entry.columns[size_t(k)], columns);
                row.variable = {entry.dataWindowId, xColumn, y, clampIndex(entry.firstRow, rows),
                                clampIndex(entry.lastRow, rows)};
                row.name = sheet->columnName(y);
                // A stored fit of this kind supplies its own settings, and hasFit makes the row
                // start checked with a usable view cell.
                const int pos = sheet->findColumnFitResult(y, m_kind, false);
                if (pos != -1) {
                    row.settings = sheet->columnFitResults(y)->at(pos).settings();
                    row.hasFit = true;
                    if (m_isGeneral)
                        row.settings.weightColumn = clampIndex(row.settings.weightColumn, columns);
                } else if (m_isGeneral) {
                    // A new general fit starts with the column right of Y as its weight. For the
                    // last column the clamp gives Y itself: column 4 of 5 yields 4.
                    row.settings.weightColumn = clampIndex(y + 1, columns);
                }
            }
        }
    }
    if (m_rowCount == 0)
        showErrorMessage(NoDataMessage, this);

    m_table->setColumnCount(2);
    m_table->setRowCount(m_rowCount);
    m_table->setHorizontalHeaderLabels({appText(ViewHeading), appText(ColumnNamesHeading)});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    m_table->setIconSize(QSize(25, 18));
    for (int i = 0; i < m_rowCount; ++i) {
        const Row &row = m_rows.at(i);
        auto *view = new QTableWidgetItem;
        if (row.hasFit) {
            view->setFlags(Qt::ItemIsEnabled);
            view->setIcon(appIcon(ViewIcon));
        } else {
            // Without flags the cell is disabled, so a row without a stored fit offers no menu.
            view->setFlags(Qt::NoItemFlags);
        }
        m_table->setItem(i, 0, view);
        auto *name = new QTableWidgetItem(row.name);
        name->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        name->setCheckState(row.hasFit ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(i, 1, name);
    }
    m_table->resizeColumnsToContents();
    m_table->setColumnWidth(1, 160);
    // Connected only after the items are in place: setting their check states earlier would run
    // doVariableCellChanged, open prompts and mark rows as touched.
    connect(m_table, &QTableWidget::cellChanged, this, &CurveFitDialog::doVariableCellChanged);
    connect(m_table, &QTableWidget::cellPressed, this, &CurveFitDialog::doVariableCellPressed);
    connect(m_defineButton, &QPushButton::clicked, this, &CurveFitDialog::doDefineFunction);
    connect(m_deselectButton, &QPushButton::clicked, this, &CurveFitDialog::doDeselect);
    connect(m_selectButton, &QPushButton::clicked, this, &CurveFitDialog::doSelectAll);
    sizeToRows();
}

// Ten rows high (plus the header), or as many more as a taller restored
// geometry holds.
void CurveFitDialog::sizeToRows()
{
    const int rh = m_rowCount > 0 ? m_table->rowHeight(0) : m_table->verticalHeader()->defaultSectionSize();
    const int n = std::min(m_rowCount, 10);
    // One extra row height stands for the header and 95 for the rest of the dialog. Four rows of
    // height 30 give 30 * 5 + 95 = 245.
    int h = rh * (n + 1) + 95;
    const int current = height();
    if (m_rowCount > 10 && h < current && rh > 0) {
        // Only whole rows are added. With 15 rows of height 30, h is 425; a current height of 500
        // leaves room for 2 more, so 12 rows show and the height becomes 485.
        const int extra = (current - h) / rh;
        h = rh * (std::min(m_rowCount, n + extra) + 1) + 95;
    }
    resize(width(), h);
}

bool CurveFitDialog::shiftHeld() const
{
    bool keys[4] = {};
    queryModifierKeys(keys);
    return keys[0];
}

// Answers -1 when there are no rows, which callers must test; otherwise an index out of range
// moves to the nearest row.
int CurveFitDialog::clampedRow(int row) const
{
    if (m_rowCount <= 0)
        return -1;
    return std::clamp(row, 0, m_rowCount - 1);
}

// Handles a user's click on a check box. Holding Shift takes the remembered value without asking,
// and cancelling a prompt leaves the row checked with the settings it had.
void CurveFitDialog::doVariableCellChanged(int row, int column)
{
    // m_updating is set while the code changes many boxes at once; without this test Select All
    // would open a prompt for each row.
    if (m_updating || column != 1)
        return;
    const int r = clampedRow(row);
    if (r < 0)
        return;
    Row &entry = m_rows[r];
    QTableWidgetItem *item = m_table->item(r, 1);
    if (item && item->checkState() == Qt::Checked) {
        if (m_kind == FitKind::Polynomial) {
            if (shiftHeld()) {
                entry.settings.order = m_rememberedOrder;
            } else {
                // A row changed before offers its own order again, an untouched one the last order
                // entered. The prompt edits a local copy, so Cancel changes nothing.
                int order = entry.touched ? entry.settings.order : m_rememberedOrder;
                PolynomialOrder prompt(&order, this);
                if (SmallDialogRunner::run(prompt) == QDialog::Accepted) {
                    entry.settings.order = order;
                    m_rememberedOrder = order;
                }
            }
        } else if (m_kind == FitKind::Weighted) {
            if (shiftHeld()) {
                entry.settings.smoothingFactor = m_rememberedSmoothing / 1000.0;
            } else {
                // Both sources are brought to percent: a row's 0.25 and a remembered 250 each give
                // 25. Accepting 30 stores 0.3 in the row and 300 as the remembered value.
                int percent = entry.touched ? roundToInt(entry.settings.smoothingFactor * 100)
                                            : roundToInt(m_rememberedSmoothing / 10.0);
                WgtSmoothValue prompt(&percent, this);
                if (SmallDialogRunner::run(prompt) == QDialog::Accepted) {
                    entry.settings.smoothingFactor = percent / 100.0;
                    m_rememberedSmoothing = percent * 10;
                }
            }
        } else if (m_isGeneral && m_weightData) {
            chooseWeightColumn(r);
        }
    }
    // Set for unchecking too, so a stored fit that is unchecked and checked again has its settings
    // applied on OK.
    entry.touched = true;
}

void CurveFitDialog::chooseWeightColumn(int row)
{
    DataWindow *w = dataWindowOf(m_rows.at(row).variable.dataWindowId);
    Worksheet *sheet = w ? w->worksheet() : nullptr;
    if (!sheet)
        return;
    QStringList names;
    // Names are added in column order without skipping any, so the index chosen in the dialog is
    // the column number itself.
    for (int c = 0; c < sheet->columnCount(); ++c)
        names << sheet->columnName(c);
    int index = m_rows.at(row).settings.weightColumn;
    ColumnSelectionDialog dialog(&index, names, appText(WeightColumnTitle), this);
    if (SmallDialogRunner::run(dialog) == QDialog::Accepted)
        m_rows[row].settings.weightColumn = index;
}

void CurveFitDialog::doSelectAll()
{
    m_updating = true;
    // The change handler returns early while m_updating is set, so the rows are marked here;
    // otherwise accept would skip the newly checked ones.
    for (Row &row : m_rows)
        row.touched = true;
    // Shift is read before the prompt opens, so it reflects the keys held when the command was
    // given.
    const bool shift = shiftHeld();
    for (int i = 0; i < m_rowCount; ++i)
        if (QTableWidgetItem *item = m_table->item(i, 1))
            item->setCheckState(Qt::Checked);
    if (m_kind == FitKind::Polynomial && !shift) {
        int order = m_rememberedOrder;
        PolynomialOrder prompt(&order, this);
        if (SmallDialogRunner::run(prompt) == QDialog::Accepted)
            m_rememberedOrder = order;
    } else if (m_kind == FitKind::Weighted && !shift) {
        int percent = roundToInt(m_rememberedSmoothing / 10.0);
        WgtSmoothValue prompt(&percent, this);
        if (SmallDialogRunner::run(prompt) == QDialog::Accepted)
            m_rememberedSmoothing = percent * 10;
    }
    // One value goes to all rows, replacing any set row by row, even if the prompt was cancelled.
    // General fits get no prompt and keep the weight column each row already has.
    for (int i = 0; i < m_rowCount; ++i) {
        if (m_kind == FitKind::Polynomial)
            m_rows[i].settings.order = m_rememberedOrder;
        else if (m_kind == FitKind::Weighted)
            m_rows[i].settings.smoothingFactor = m_rememberedSmoothing / 1000.0;
    }
    m_updating = false;
    if (QPushButton *ok = m_buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

void CurveFitDialog::doDeselect()
{
    m_updating = true;
    // Only the boxes change here; stored fits of these rows are removed when the dialog is
    // accepted.
    for (int i = 0; i < m_rowCount; ++i)
        if (QTableWidgetItem *item = m_table->item(i, 1))
            item->setCheckState(Qt::Unchecked);
    for (Row &row : m_rows)
        row.touched = true;
    m_updating = false;
    if (QPushButton *ok = m_buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

void CurveFitDialog::doDefineFunction()
{
    if (!m_plot || !m_isGeneral)
        return;
    const int slot = m_kind - FitKind::FirstGeneral;
    if (!m_plot->generalFits.isSlotUsed(slot))
        return;
    GeneralFit &entry = m_plot->generalFits.entryOfSlot(slot);
    // The dialog is given the plot's own entry, so an accepted definition is in force at once and
    // does not wait for this dialog's OK.
    GeneralFitDialog dialog(&entry, this);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    // Compared before m_weightData is updated. When weighting has just been switched on, the rows
    // are cleared so that checking each again asks for its weight column.
    if (!m_weightData && entry.weightData)
        doDeselect();
    m_weightData = entry.weightData;
    // A changed definition affects fits that already exist, so checked rows must count as touched
    // for accept to apply their settings again.
    for (Row &row : m_rows)
        row.touched = true;
}

void CurveFitDialog::doVariableCellPressed(int row, int column)
{
    if (m_updating || column != 0)
        return;
    const int r = clampedRow(row);
    if (r >= 0 && m_rows.at(r).hasFit)
        showFitMenu(r);
}

void CurveFitDialog::showFitMenu(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    struct Entry
    {
        int text;
        void (CurveFitDialog::*slot)(int);
        bool shown;
    };
    // Each entry pairs a text with the method it runs and whether this fit kind offers it; the
    // table's order is the menu's order.
    const bool results = FitResultCommands::offersResults(m_kind);
    const Entry entries[] = {
        {ViewResultsText, &CurveFitDialog::doViewResults, results},
        {CopyParamToClipText, &CurveFitDialog::doCopyParamToClip, results},
        {CopyParamToCalcText, &CurveFitDialog::doCopyParamToCalc, results},
        {CopyFitText, &CurveFitDialog::doCopyFitToDataWindow, true},
        {CopyResidualsText, &CurveFitDialog::doCopyResidualsToDataWindow, true},
        {CopyConfidenceText, &CurveFitDialog::doCopyConfToDataWindow, FitResultCommands::offersConfidence(m_kind)},
        {CopyPredictedText, &CurveFitDialog::doCopyPredictedToDataWindow, true},
    };
    QMenu menu(this);
    for (const Entry &e : entries) {
        if (!e.shown)
            continue;
        // The lambda copies the method pointer and the row, as the loop variable is gone by the
        // time the entry is triggered.
        const auto slot = e.slot;
        connect(menu.addAction(appText(e.text)), &QAction::triggered, this, [this, slot, row] { (this->*slot)(row); });
    }
    const QRect cell = m_table->visualItemRect(m_table->item(row, 0));
    // visualItemRect answers in viewport coordinates, so the viewport does the mapping; the
    // table's own origin would be off by the header height.
    const QPoint at = m_table->viewport()->mapToGlobal(cell.topLeft() + QPoint(MenuOffsetX, MenuOffsetY));
    if (const MenuRunner &runner = menuRunner())
        runner(&menu, at);
    else
        menu.exec(at);
}

// The shared path of the seven menu commands. hasFit is set only when the table is filled, so a
// row checked since then still beeps: its fit is not stored before OK.
void CurveFitDialog::runResultCommand(int which, void (FitResultCommands::*command)())
{
    const int r = clampedRow(which);
    if (r < 0 || !m_rows.at(r).hasFit) {
        appBeep();
        return;
    }
    if (!m_plot)
        return;
    const Row &row = m_rows.at(r);
    FitResultCommands commands(m_plot->settings, m_plot->dataSelection, m_plot->generalFits, m_kind, row.number,
                               row.variable, this);
    (commands.*command)();
}

void CurveFitDialog::doViewResults(int which)
{
    runResultCommand(which, &FitResultCommands::viewResults);
}

void CurveFitDialog::doCopyParamToClip(int which)
{
    runResultCommand(which, &FitResultCommands::copyParametersToClipboard);
}

void CurveFitDialog::doCopyParamToCalc(int which)
{
    runResultCommand(which, &FitResultCommands::copyParametersToCalculator);
}

void CurveFitDialog::doCopyFitToDataWindow(int which)
{
    runResultCommand(which, &FitResultCommands::copyCurve);
}

void CurveFitDialog::doCopyResidualsToDataWindow(int which)
{
    runResultCommand(which, &FitResultCommands::copyResiduals);
}

void CurveFitDialog::doCopyConfToDataWindow(int which)
{
    runResultCommand(which, &FitResultCommands::copyConfidenceLimits);
}

void CurveFitDialog::doCopyPredictedToDataWindow(int which)
{
    runResultCommand(which, &FitResultCommands::copyPredictedValues);
}

void CurveFitDialog::accept()
{
    bool changed = false;
    // A checked and touched row updates its stored fit or adds a new one, a checked but untouched
    // row is left alone, and an unchecked row loses its stored fit. Rows whose window has closed
    // are skipped.
    for (int i = 0; i < m_rowCount; ++i) {
        const Row &row = m_rows.at(i);
        const QTableWidgetItem *item = m_table->item(i, 1);
        const bool checked = item && item->checkState() == Qt::Checked;
        DataWindow *w = dataWindowOf(row.variable.dataWindowId);
        Worksheet *sheet = w ? w->worksheet() : nullptr;
        if (!sheet || sheet->columnCount() <= 0)
            continue;
        // Column and position are worked out again from the sheet as it is now, not taken from the
        // time the table was filled.
        const int y = clampIndex(row.variable.yColumn, sheet->columnCount());
        const int pos = sheet->findColumnFitResult(y, m_kind, false);
        if (checked && row.touched) {
            if (pos != -1) {
                (*sheet->columnFitResults(y))[pos].applySettings(row.settings);
            } else {
                ColumnCurveFit fit(m_kind);
                fit.applySettings(row.settings);
                sheet->column(y)->curveFits.append(fit);
            }
            changed = true;
        } else if (!checked && pos != -1) {
            // The plot that opened the dialog shows the fit, whether or not
            // it is the one the window's own removal reaches.
            const int item = sheet->columnFitResults(y)->at(pos).itemId;
            // The item id is read and used before the result is removed below, since that removal
            // takes away the entry holding it. An id of -1 means there is no plot item to remove.
            if (m_plot && item != -1)
                m_plot->removeFitItem(m_kind, item);
            sheet->removeColumnFitResult(y, pos, true);
        }
    }
    if (m_plot) {
        // Written back only here, so Cancel keeps the plot's former order and smoothing as the
        // next starting values.
        m_plot->settings.polynomialOrder = m_rememberedOrder;
        m_plot->settings.smoothingFactor = m_rememberedSmoothing;
    }
    if (m_changed)
        *m_changed = changed;
    DialogGeometry::save(this);
    QDialog::accept();
}

bool CurveFitDialog::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == this || watched == m_table) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl is tested, so Ctrl+Shift+A matches as well and selects all rows without a
        // prompt, because doSelectAll then finds Shift held. Returning true keeps the key from the
        // table's own handling.
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            doSelectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
