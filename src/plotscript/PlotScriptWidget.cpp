/*
 * Shows one PlotScriptRecord in a form and keeps the two in step. refreshControls copies the
 * record into the controls; the option slots copy a changed control back and emit scriptModified.
 * m_updating is raised while the form fills its own controls, so that those slots return early.
 * Adding or changing a group goes through editGroup, which alters the record, and then afterEdit,
 * which rebuilds the list lines if needed and calls updateScriptState. That last call also repairs
 * the data window ids in the groups, so merely selecting a row can change the record.
 */
#include "plotscript/PlotScriptWidget.h"

#include "calc/LibraryDialog.h"
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/TextHelpers.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/PlotSelectionDialog.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "plot/PlotSettings.h"
#include "plotscript/PlotScriptRun.h"
#include "plotscript/ScriptDataCombo.h"
#include "plotscript/ScriptTemplateCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// MiscStrings
constexpr int AddKeyText = 849;           // " Ctrl+A"
constexpr int GroupPrefixText = 854;      // "Group "
constexpr int DefaultPrefixText = 857;    // "Prefix"
constexpr int EditTitlesText = 859;       // "Edit Script Titles"
constexpr int EditLegendsText = 860;      // "Edit Script Legends"
constexpr int ClearScriptText = 864;      // "Are your certain that you want to delete this script?"
constexpr int FirstAddedSaveText = 198;   // "Windows Metafile", then EMF, SVG, PDF

const QSize FormSize(431, 337);

DataWindow *dataWindowById(int id)
{
    const AppShell *shell = appShell();
    return shell ? qobject_cast<DataWindow *>(shell->windowById(WindowKind::Data, id)) : nullptr;
}

// Ids below 0 are refused before the lookup, because the record holds -1 when the template is no
// plot window.
bool plotWindowExists(int id)
{
    const AppShell *shell = appShell();
    return shell && id >= 0 && shell->windowById(WindowKind::Plot, id);
}

// The front data window, hidden ones counted (visibleOnly: only shown
// ones); -1 when none.
int frontDataWindowId(bool visibleOnly)
{
    const AppShell *shell = appShell();
    const auto *w = shell ? qobject_cast<DataWindow *>(shell->frontWindow(
                                WindowKind::Data, visibleOnly ? WindowFilter::VisibleOnly : WindowFilter::AllWindows))
                          : nullptr;
    return w ? w->windowId() : -1;
}

} // namespace

PlotScriptWidget::PlotScriptWidget(QWidget *parent) : QWidget(parent)
{
    // The controls must exist before the lines below use them. The connections come last, so that
    // none of this first filling reaches the slots.
    buildForm();
    m_record.resetToDefaults();
    m_record.prefix = appText(DefaultPrefixText);
    addButton->setText(addButton->text() + appText(AddKeyText));
    groupList->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // These four follow the six entries made in buildForm and take the indexes 6 to 9. The index
    // is stored as saveFormat, so an entry inserted earlier would change what a stored number
    // selects.
    for (int i = 0; i < 4; ++i)
        saveCombo->addItem(appText(FirstAddedSaveText + i));
    dataCombo->setEnabled(false);
    refreshControls();
    makeConnections();
    runButton->setDefault(true);
}

PlotScriptWidget::~PlotScriptWidget() = default;

void PlotScriptWidget::buildForm()
{
    setWindowTitle(QStringLiteral("Form"));
    resize(FormSize);
    auto named = [this](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    templateCombo = named(new ScriptTemplateCombo(this), "templateCombo");
    dataCombo = named(new ScriptDataCombo(this), "dataCombo");
    autoPrintCheckBox = named(new QCheckBox(tr("Auto Print"), this), "autoPrintCheckBox");
    printCombo = named(new QComboBox(this), "printCombo");
    printCombo->addItems({tr("Print Graphics"), tr("Print Layout")});
    autoSaveCheckBox = named(new QCheckBox(tr("Auto Save"), this), "autoSaveCheckBox");
    saveCombo = named(new QComboBox(this), "saveCombo");
    saveCombo->addItems({tr("with data"), tr("without data"), tr("Windows BMP"), tr("JPEG"), tr("TIFF"), tr("PNG")});
    prefixLbl = named(new QLabel(tr("Plot File Prefix:"), this), "prefixLbl");
    prefixEditor = named(new QLineEdit(this), "prefixEditor");
    groupList = named(new QListWidget(this), "groupList");
    addButton = named(new QPushButton(tr("Add"), this), "addButton");
    changeButton = named(new QPushButton(tr("Change"), this), "changeButton");
    removeButton = named(new QPushButton(tr("Remove"), this), "removeButton");
    clearAllButton = named(new QPushButton(tr("Clear All"), this), "clearAllButton");
    setTitlesButton = named(new QPushButton(tr("Set Titles"), this), "setTitlesButton");
    setLegendButton = named(new QPushButton(tr("Set Legends"), this), "setLegendButton");
    runButton = named(new QPushButton(tr("Run"), this), "runButton");

    // The options down the left, the group list over the buttons to their
    // right, taking the width the window gives.
    auto *grid = new QGridLayout(this);
    QWidget *const left[] = {templateCombo, dataCombo, autoPrintCheckBox, printCombo, autoSaveCheckBox, saveCombo};
    int row = 0;
    for (QWidget *w : left)
        grid->addWidget(w, row++, 0);
    grid->setRowStretch(row++, 1);
    grid->addWidget(prefixLbl, row++, 0);
    grid->addWidget(prefixEditor, row++, 0);
    grid->addWidget(addButton, row, 0);
    // The six options take rows 0 to 5, the stretch row 6, the prefix label 7, its editor 8 and
    // Add 9, so buttonRows is 7. The list then spans rows 0 to 6, and Run lines up with Add.
    const int buttonRows = row - 2;
    grid->addWidget(groupList, 0, 1, buttonRows, 2);
    grid->addWidget(changeButton, buttonRows, 1);
    grid->addWidget(setTitlesButton, buttonRows, 2);
    grid->addWidget(removeButton, buttonRows + 1, 1);
    grid->addWidget(setLegendButton, buttonRows + 1, 2);
    grid->addWidget(clearAllButton, buttonRows + 2, 1);
    grid->addWidget(runButton, buttonRows + 2, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    // The chain differs from the creation order in one place: Add comes before the group list.
    QWidget *const order[] = {templateCombo, dataCombo,     autoPrintCheckBox, printCombo,     autoSaveCheckBox,
                              saveCombo,     prefixEditor,  addButton,         groupList,      changeButton,
                              removeButton,  clearAllButton, setTitlesButton,  setLegendButton, runButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void PlotScriptWidget::makeConnections()
{
    connect(prefixEditor, &QLineEdit::textChanged, this, &PlotScriptWidget::doPrefixChanged);
    connect(autoPrintCheckBox, &QCheckBox::toggled, this, &PlotScriptWidget::doAutoPrintClicked);
    connect(autoSaveCheckBox, &QCheckBox::toggled, this, &PlotScriptWidget::doAutoSaveClicked);
    connect(addButton, &QPushButton::clicked, this, &PlotScriptWidget::doAddGroup);
    connect(changeButton, &QPushButton::clicked, this, &PlotScriptWidget::doChangeCurrentGroup);
    connect(removeButton, &QPushButton::clicked, this, &PlotScriptWidget::doRemoveCurrentSelection);
    connect(clearAllButton, &QPushButton::clicked, this, &PlotScriptWidget::doClearAll);
    connect(setTitlesButton, &QPushButton::clicked, this, &PlotScriptWidget::doSetTitles);
    connect(setLegendButton, &QPushButton::clicked, this, &PlotScriptWidget::doSetLegends);
    connect(runButton, &QPushButton::clicked, this, &PlotScriptWidget::doRunScript);
    connect(printCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PlotScriptWidget::doPrintComboChanged);
    connect(saveCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PlotScriptWidget::doSaveComboChanged);
    connect(templateCombo, &ScriptTemplateCombo::templateChanged, this, &PlotScriptWidget::doTemplateChanged);
    connect(dataCombo, &ScriptDataCombo::groupChanged, this, &PlotScriptWidget::doGroupDataChanged);
    connect(groupList, &QListWidget::itemSelectionChanged, this, &PlotScriptWidget::updateScriptState);
    connect(groupList, &QListWidget::itemDoubleClicked, this, &PlotScriptWidget::doItemDoubleClicked);
}

// The record ---------------------------------------------------------------

void PlotScriptWidget::setScriptRecord(const PlotScriptRecord &record, bool remap)
{
    if (&record != &m_record)
        m_record = record;
    // Remapping comes before the refresh, so that the data combo shows the new windows.
    if (remap)
        remapGroupWindows();
    refreshControls();
}

void PlotScriptWidget::resetScript()
{
    m_record.resetToDefaults();
    m_record.prefix = appText(DefaultPrefixText);
}

bool PlotScriptWidget::hasValidTemplate() const
{
    return m_record.templateIsPlot && plotWindowExists(m_record.templateWindowId);
}

bool PlotScriptWidget::usesTemplateWindow(int plotWindowId) const
{
    return m_record.templateIsPlot && plotWindowId == m_record.templateWindowId && plotWindowExists(plotWindowId);
}

bool PlotScriptWidget::runScript(bool interactive)
{
    return runPlotScript(this, m_record, interactive);
}

// The controls -------------------------------------------------------------

void PlotScriptWidget::refreshControls()
{
    {
        // The flag falls back at the end of this block, before updateScriptState, which would
        // otherwise return at once and leave the buttons stale.
        const QScopedValueRollback<bool> updating(m_updating, true);
        prefixEditor->setText(m_record.prefix);
        prefixEditor->selectAll();
        autoPrintCheckBox->setChecked(m_record.autoPrint);
        autoSaveCheckBox->setChecked(m_record.autoSave);
        // A value outside the combo is shown as the nearest entry, for example a print option of 5
        // as 1. The record keeps its number until the user changes the combo.
        printCombo->setCurrentIndex(std::clamp(int(m_record.printOption), 0, 1));
        saveCombo->setCurrentIndex(std::clamp(int(m_record.saveFormat), 0, ScriptSaveFormat::Count - 1));
        templateCombo->setTemplate(m_record.templateValue, m_record.templateIsPlot, m_record.templateWindowId);
        refillGroupList();
    }
    updateScriptState();
}

void PlotScriptWidget::refillGroupList()
{
    groupList->setUpdatesEnabled(false);
    // Read before clear(), which leaves no current row. Only this row is restored below; a
    // selection of several rows is not.
    const int current = groupList->currentRow();
    {
        // The list's own signals would update the state half-way.
        const QSignalBlocker blocker(groupList);
        groupList->clear();
        const QString prefix = appText(GroupPrefixText);
        for (int i = 0; i < m_record.groups.size(); ++i) {
            QString line = prefix + QString::number(i + 1);
            // value(i) gives an empty string past the end, so there may be fewer titles than
            // groups. With two groups and the single title Dose, the lines are Group 1 "Dose" and
            // Group 2.
            const QString title = m_record.titles.value(i);
            if (!title.isEmpty())
                line += QStringLiteral(" \"") + title + QLatin1Char('"');
            groupList->addItem(line);
        }
        // When the last of five groups has been removed, current is 4 and the new count is 4, so
        // row 3 becomes current.
        if (current >= 0 && groupList->count() > 0)
            groupList->setCurrentRow(std::clamp(current, 0, groupList->count() - 1));
    }
    groupList->setUpdatesEnabled(true);
}

QVector<int> PlotScriptWidget::selectedRows() const
{
    // selectedItems promises no order, and callers depend on the sort: rows.first() is the topmost
    // row, and removal walks from the end.
    QVector<int> rows;
    for (const QListWidgetItem *item : groupList->selectedItems())
        rows.append(groupList->row(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PlotScriptWidget::updateScriptState()
{
    if (m_updating)
        return;
    // Hidden data windows count here, whereas selectGroupColumns offers visible ones only.
    const bool hasData = frontDataWindowId(false) != -1;
    if (groupList->count() == 0) {
        for (QWidget *w : {static_cast<QWidget *>(dataCombo), static_cast<QWidget *>(changeButton),
                           static_cast<QWidget *>(removeButton), static_cast<QWidget *>(clearAllButton),
                           static_cast<QWidget *>(runButton)})
            w->setEnabled(false);
        dataCombo->clearGroup();
        return;
    }
    // Groups without a data window to draw from are mapped onto the windows
    // that come next. An empty script has none: the groups the user picks
    // later from the windows then open are theirs as chosen.
    if (!hasData)
        m_needsRemap = true;
    else if (m_needsRemap)
        remapGroupWindows();
    else
        replaceMissingGroupWindows(m_record);
    const QVector<int> rows = selectedRows();
    if (rows.isEmpty()) {
        removeButton->setEnabled(false);
        dataCombo->setEnabled(false);
        dataCombo->clearGroup();
    } else {
        removeButton->setEnabled(true);
        dataCombo->setEnabled(hasData);
        // The combo shows the first selected group, though a change made in it goes to each
        // selected row. The size test matters while the list has more lines than the record, as
        // when editGroup removes a group and signals before the refill.
        if (rows.first() < m_record.groups.size())
            dataCombo->setGroup(m_record.groups.at(rows.first()));
        else
            dataCombo->clearGroup();
    }
    changeButton->setEnabled(rows.size() == 1);
    clearAllButton->setEnabled(true);
    runButton->setEnabled(true);
}

void PlotScriptWidget::remapGroupWindows()
{
    // Say the windows from front to back are 7 and 4, and the groups name 12, 15, 12 and 20. Then
    // 12 becomes 7, 15 becomes 4, the second 12 is already in the map, and 20 gets 4 again because
    // nothing lies behind it. Groups that shared a window still share one.
    const AppShell *shell = appShell();
    const int front = frontDataWindowId(false);
    if (!shell || front == -1)
        return;
    // Lowered only once a data window has been found; the return above leaves the request standing
    // for a later state update.
    m_needsRemap = false;
    QHash<int, int> given;
    int last = -1;
    for (const PlotDataSelection &group : qAsConst(m_record.groups)) {
        for (const PlotDataSelectionEntry &entry : group.entries) {
            if (given.contains(entry.dataWindowId))
                continue;
            int next = front;
            if (last != -1) {
                next = shell->previousDataWindowId(last, true);
                if (next == -1)
                    next = last;
            }
            given.insert(entry.dataWindowId, next);
            last = next;
        }
    }
    // The ids are rewritten in a second pass, when the map already holds each of them, so the
    // fallback to front does not come into play.
    for (PlotDataSelection &group : m_record.groups) {
        for (PlotDataSelectionEntry &entry : group.entries)
            entry.setWindow(given.value(entry.dataWindowId, front));
    }
}

// Groups -------------------------------------------------------------------

bool PlotScriptWidget::nextRepeatGroup(PlotDataSelection &selection) const
{
    const auto fail = [&selection] {
        selection.reset();
        return true;
    };
    const QVector<PlotDataSelection> &groups = m_record.groups;
    if (groups.size() < 2)
        return fail();
    // selection is taken to be the record's last group, so its predecessor is second from the end.
    // The repeat loop in editGroup keeps this true by appending each result before it asks again.
    const PlotDataSelection &earlier = groups.at(groups.size() - 2);
    if (earlier.isEmpty() || earlier.count() != selection.count())
        return fail();
    // Both groups must name the same windows with the same number of columns, entry by entry;
    // otherwise the slots compared below would not belong together.
    for (int e = 0; e < selection.count(); ++e) {
        const PlotDataSelectionEntry &a = earlier.entries[e];
        const PlotDataSelectionEntry &b = selection.entries[e];
        if (a.dataWindowId != b.dataWindowId || a.columnCount != b.columnCount)
            return fail();
    }
    bool moved = false;
    bool cut = false;
    PlotDataSelection next = selection;
    // With a last column of 6 and the groups (0, 2) and (0, 4), the steps are 0 and 2 and the next
    // group is (0, 6). Asked again, the second column would go to 8, past the end, so the series
    // stops there.
    for (int e = 0; e < next.count(); ++e) {
        const DataWindow *w = dataWindowById(next.entries[e].dataWindowId);
        if (!w)
            return fail();
        const int lastColumn = w->worksheet()->columnCount() - 1;
        PlotDataSelectionEntry &entry = next.entries[e];
        // A damaged group (negative columns, a count beyond the slots) goes
        // no further than the slots and the window hold.
        for (int slot = 0; slot < entry.usedColumns(); ++slot) {
            const int column = entry.columns[size_t(slot)];
            if (column < 0 || column > lastColumn)
                return fail();
            // A column that went back, such as 5 then 3, counts as a step of 0 and stays where it
            // is.
            const int step = std::max(0, column - int(earlier.entries[e].columns[size_t(slot)]));
            int moves = column + step;
            if (moves > lastColumn) {
                moves = lastColumn;
                cut = true;
            }
            moved = moved || step > 0;
            entry.columns[size_t(slot)] = qint16(moves);
        }
    }
    // Without the test of moved, a group with no step would yield itself, and Repeat would append
    // copies of it up to MaxGroups.
    if (!moved || cut)
        return fail();
    selection = next;
    return false;
}

int PlotScriptWidget::selectGroupColumns(int templateType, PlotDataSelection &selection, bool proposal)
{
    const AppShell *shell = appShell();
    QVector<int> offered;
    // Collects ids from the front window backwards, 200 at most. The condition tests shell before
    // the step uses it, and without a shell the list stays empty.
    for (int id = frontDataWindowId(true); shell && id != -1 && offered.size() < 200;
         id = shell->previousDataWindowId(id, true))
        offered.append(id);
    if (offered.isEmpty()) {
        appBeep();
        return -1;
    }
    // request points to this local copy, so it must live until the prompt returns. Nothing is
    // written back to the application record here.
    PlotSettings settings = AppRecord<PlotSettings>::get();
    PlotSelectionRequest request;
    request.plotType = templateType;
    request.windowIds = offered;
    request.settings = &settings;
    request.mayReuse = true;
    request.fromFrontPlot = proposal;
    request.templateInUse = false;
    request.scriptMode = true;
    int button = PlotSelectionDialog::PlotResult;
    // The prompt gets a copy, so that a cancel leaves the caller's selection as it was.
    PlotDataSelection chosen = selection;
    if (!PlotSelectionPrompt::run(request, chosen, button))
        return -1;
    selection = chosen;
    return button == PlotSelectionDialog::ReplotResult ? 1 : 0;
}

bool PlotScriptWidget::editGroup(int index)
{
    // A template whose plot window has closed counts as not chosen. The edit is not resumed after
    // the menu: the user picks a template and starts again.
    if (m_record.templateValue == -1 || (m_record.templateIsPlot && !plotWindowExists(m_record.templateWindowId))) {
        templateCombo->setFocus();
        templateCombo->showPopup();
        return false;
    }
    QVector<PlotDataSelection> &groups = m_record.groups;
    const bool appending = index < 0 || index >= groups.size();
    // No more groups than a script document can hold, so that a saved
    // script opens: refused before the columns are chosen.
    if (appending && groups.size() >= PlotScriptRecord::MaxGroups)
        return !PlotScriptRecord::refuseGroupBeyondLimit();
    PlotDataSelection selection;
    bool proposal = false;
    if (!appending) {
        selection = groups.at(index);
    } else if (!groups.isEmpty()) {
        // A new group starts from the last one, moved on by nextRepeatGroup. Where no next group
        // can be made, as for the second group of a script, that call empties the selection and
        // Repeat is not offered.
        selection = groups.last();
        proposal = !nextRepeatGroup(selection);
    }
    const int choice = selectGroupColumns(m_record.templateValue, selection, proposal);
    if (choice < 0)
        return false;
    if (appending) {
        // A group of nothing would only fail the run.
        if (selection.isEmpty())
            return false;
        groups.append(selection);
        // selection is already in the record here, so the first step is measured from the group
        // before it.
        if (choice == 1) {
            PlotDataSelection next = selection;
            while (!nextRepeatGroup(next)) {
                if (groups.size() >= PlotScriptRecord::MaxGroups) {
                    PlotScriptRecord::refuseGroupBeyondLimit();
                    break;
                }
                groups.append(next);
            }
        }
        emit scriptModified();
        return true;
    }
    // Replacing a group leaves its number and title alone, so false spares the refill; afterEdit
    // still updates the state.
    if (!selection.isEmpty()) {
        groups[index] = selection;
        emit scriptModified();
        return false;
    }
    // A group edited down to nothing is taken out, and the lines after it need new numbers.
    groups.remove(index);
    emit scriptModified();
    return true;
}

void PlotScriptWidget::afterEdit(bool refill)
{
    if (refill) {
        const QScopedValueRollback<bool> updating(m_updating, true);
        refillGroupList();
    }
    updateScriptState();
}

void PlotScriptWidget::editRow(int row)
{
    // The count test also guards the clamp, whose upper bound would be -1 for an empty list.
    if (m_updating || groupList->count() == 0)
        return;
    afterEdit(editGroup(std::clamp(row, 0, groupList->count() - 1)));
}

void PlotScriptWidget::doAddGroup()
{
    if (m_updating)
        return;
    afterEdit(editGroup(-1));
}

void PlotScriptWidget::doChangeCurrentGroup()
{
    if (groupList->currentRow() >= 0)
        editRow(groupList->currentRow());
}

void PlotScriptWidget::doItemDoubleClicked(QListWidgetItem *current)
{
    if (current)
        editRow(groupList->row(current));
}

// grpIndex is the position of an entry inside a group, not the number of a group. The window goes
// to that entry in each selected group; with grpIndex 1, a group of one entry is passed over.
void PlotScriptWidget::doGroupDataChanged(int grpIndex, int winId)
{
    if (m_updating || grpIndex < 0 || winId < 0 || !dataWindowById(winId))
        return;
    const QVector<int> rows = selectedRows();
    for (int row : rows) {
        if (row < m_record.groups.size() && m_record.groups.at(row).count() > grpIndex)
            m_record.groups[row].entries[grpIndex].setWindow(winId);
    }
    if (!rows.isEmpty() && rows.first() < m_record.groups.size())
        dataCombo->setGroup(m_record.groups.at(rows.first()));
    emit scriptModified();
}

void PlotScriptWidget::doRemoveCurrentSelection()
{
    if (m_updating)
        return;
    const QVector<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // Goes from the bottom up: with rows 1 and 2 selected, removing 1 first would move the group
    // at 2 to 1, and the second removal would hit its neighbour.
    for (int i = rows.size() - 1; i >= 0; --i) {
        if (rows.at(i) < m_record.groups.size())
            m_record.groups.remove(rows.at(i));
    }
    afterEdit(true);
    emit scriptModified();
}

void PlotScriptWidget::doClearAll()
{
    if (m_updating || !askYesNo(appText(ClearScriptText), this))
        return;
    // Only the groups go; the titles, legends, template and options stay in the record.
    m_record.groups.clear();
    afterEdit(true);
    emit scriptModified();
}

bool PlotScriptWidget::editTexts(QVector<QString> &texts, int titleText)
{
    QString text;
    for (const QString &t : qAsConst(texts))
        text += t + QLatin1Char('\n');
    LibraryDialog dialog(&text, appText(titleText), this);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return false;
    normalizeLineEnds(text);
    // The part after the last line end is handled apart. Lines A and B, each with a line end,
    // leave an empty rest and give two texts. Inner empty lines are kept, because a title belongs
    // to its group by position.
    QStringList lines = text.split(QLatin1Char('\n'));
    // split returns at least one part even for an empty text, so takeLast has something to take,
    // and an emptied editor clears the texts.
    const QString last = lines.takeLast().trimmed();
    // Checked before clear(), so that a refusal leaves the old texts in place.
    if (lines.size() + (last.isEmpty() ? 0 : 1) > PlotScriptRecord::MaxTexts)
        return !PlotScriptRecord::refuseTextBeyondLimit();
    texts.clear();
    for (const QString &line : qAsConst(lines))
        texts.append(line.trimmed());
    if (!last.isEmpty())
        texts.append(last);
    return true;
}

void PlotScriptWidget::doSetTitles()
{
    if (m_updating || !editTexts(m_record.titles, EditTitlesText))
        return;
    {
        // The list lines carry the titles and have to be rebuilt. Legends do not appear there, so
        // doSetLegends has no such step.
        const QScopedValueRollback<bool> updating(m_updating, true);
        refillGroupList();
    }
    emit scriptModified();
}

void PlotScriptWidget::doSetLegends()
{
    if (m_updating || !editTexts(m_record.legends, EditLegendsText))
        return;
    emit scriptModified();
}

// The options ---------------------------------------------------------------

void PlotScriptWidget::doRunScript()
{
    if (m_updating)
        return;
    (void)runScript(true);
}

void PlotScriptWidget::doTemplateChanged(int value, bool isPlotTemplate, int refId)
{
    if (m_updating)
        return;
    m_record.templateValue = value;
    // refId counts only for a plot window; a gallery type stores -1, so that no id of an earlier
    // template lingers.
    m_record.templateWindowId = isPlotTemplate ? refId : -1;
    m_record.templateIsPlot = isPlotTemplate;
    emit scriptModified();
}

void PlotScriptWidget::doAutoPrintClicked(bool on)
{
    // setChecked in refreshControls fires toggled as well; without this test, showing a record
    // would mark the script as modified. The same holds for the slots below.
    if (m_updating)
        return;
    m_record.autoPrint = on;
    emit scriptModified();
}

void PlotScriptWidget::doAutoSaveClicked(bool on)
{
    if (m_updating)
        return;
    m_record.autoSave = on;
    emit scriptModified();
}

void PlotScriptWidget::doPrefixChanged(const QString &text)
{
    if (m_updating)
        return;
    m_record.prefix = text;
    emit scriptModified();
}

void PlotScriptWidget::doPrintComboChanged(int index)
{
    if (m_updating)
        return;
    // A combo without a current entry reports -1, which becomes 0 here; doSaveComboChanged ignores
    // it and keeps the stored format.
    m_record.printOption = std::clamp(index, 0, 1);
    emit scriptModified();
}

void PlotScriptWidget::doSaveComboChanged(int index)
{
    if (m_updating || index < 0)
        return;
    m_record.saveFormat = index;
    emit scriptModified();
}
