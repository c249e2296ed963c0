#include "dialogs/PlotSelectionDialog.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DialogGeometry.h"
#include "core/PlotTypeTable.h"
#include "core/TextSyntaxChars.h"
#include "core/WindowBase.h"
#include "data/Worksheet.h"
#include "datawindow/ColumnHeaderProxyStyle.h"
#include "datawindow/DataWindow.h"
#include "dialogs/NoFocusCheckBoxDelegate.h"
#include "dialogs/PlotSelectionRules.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotSettings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// MiscStrings numbers.
constexpr int TemplateSuffixText = 649;
constexpr int AddText = 650;
constexpr int UpdateText = 651;
constexpr int WindowNameText = 652;
constexpr int XChildText = 653;
constexpr int X1ChildText = 654;
constexpr int X2ChildText = 655;
constexpr int YChildText = 656;
constexpr int Y1ChildText = 657;
constexpr int Y2ChildText = 658;
constexpr int MarkerChildText = 659;
constexpr int RChildText = 660;
constexpr int ThetaChildText = 661;
constexpr int EditModeText = 662;
constexpr int NameEqualsText = 665;
constexpr int TwoBlanksText = 35;
constexpr int OkText = 852;
constexpr int RepeatText = 853;

constexpr int NameColumnWidth = 200;
constexpr int MinimumNameWidth = 80;
constexpr int GroupColumnWidth = 200;

// Kept for as long as the program runs.
struct Statics
{
    QList<int> leftRight{120, 380};
    QList<int> upperLower{300, 100};
};

Statics &statics()
{
    static Statics s;
    return s;
}

std::function<void()> &helpHandler()
{
    static std::function<void()> handler;
    return handler;
}

QString blank()
{
    return QString(textSyntaxChars()->space);
}

QString xChildLabel(qint32 flags)
{
    if (flags & PlotSelectionGroup::XIsX1)
        return appText(X1ChildText);
    if (flags & PlotSelectionGroup::XIsX2)
        return appText(X2ChildText);
    if (flags & PlotSelectionGroup::XIsTheta)
        return appText(ThetaChildText);
    return appText(XChildText);
}

QString yChildLabel(qint32 flags)
{
    if (flags & PlotSelectionGroup::YIsY1)
        return appText(Y1ChildText);
    if (flags & PlotSelectionGroup::YIsR)
        return appText(RChildText);
    return appText(YChildText);
}

QString secondChildLabel(qint32 flags)
{
    return appText(flags & PlotSelectionGroup::SecondIsMarker ? MarkerChildText : Y2ChildText);
}

} // namespace

PlotSelectionDialog::PlotSelectionDialog(int plotType, const QVector<int> &windowIds, PlotDataSelection *selection,
                                         const PlotSettings *settings, int *buttonResult, bool plotEnabled,
                                         bool replotEnabled, bool templateInUse, bool scriptMode, QWidget *parent)
    : QDialog(parent)
    , m_plotType(plotType)
    , m_selection(selection)
    , m_buttonResult(buttonResult)
{
    setObjectName(QStringLiteral("PlotSelectionDialog"));
    buildForm();
    installEventFilter(this);
    m_headerStyle = new ColumnHeaderProxyStyle;
    m_columnList->horizontalHeader()->setStyle(m_headerStyle);
    resize(500, 450);
    DialogGeometry::restore(this);

    const bool replotDefault = replotEnabled && !scriptMode;
    (replotDefault ? m_replotButton : m_plotButton)->setDefault(true);
    if (scriptMode) {
        m_plotButton->setText(appText(OkText));
        m_replotButton->setText(appText(RepeatText));
    }
    m_replotButton->setEnabled(replotEnabled);
    m_plotButton->setEnabled(plotEnabled);

    offerWindows(windowIds);
    m_leftRightSplitter->setSizes(statics().leftRight);
    m_upperLowerSplitter->setSizes(statics().upperLower);
    setPlotTypeLabel(templateInUse);

    const bool polarAngleRadius =
        settings && settings->generalOptions.polarDataType == GeneralPlotOptions::RadiusAnglePolarData;
    m_layout = PlotSelectionLayout::forPlotType(plotType, polarAngleRadius);
    resetRoleSlots();
    loadGroupsIntoTree();
    fillColumnTable(0);
    connectSignals();

    if (groupCount() == 0) {
        updateAddEnabling();
    } else {
        QTreeWidgetItem *first = groupItem(0);
        m_groupList->clearSelection();
        first->setSelected(true);
        editGroup(first);
    }
}

PlotSelectionDialog::~PlotSelectionDialog()
{
    // The header goes back to the application style before its own goes.
    m_columnList->horizontalHeader()->setStyle(nullptr);
    delete m_headerStyle;
}

void PlotSelectionDialog::setHelpHandler(std::function<void()> handler)
{
    helpHandler() = std::move(handler);
}

void PlotSelectionDialog::resetStatics()
{
    statics() = Statics();
}

// The form --------------------------------------------------------------------

void PlotSelectionDialog::buildForm()
{
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    m_plotIconLabel = named(new QLabel(this), "plotIconLabel");
    m_plotIconLabel->setFixedSize(32, 32);
    m_plotTypeLabel = named(new QLabel(this), "plotTypeLabel");

    m_windowList = named(new QListWidget, "windowList");
    m_windowList->setMinimumWidth(60);
    m_columnList = named(new QTableWidget, "columnList");
    m_columnList->verticalHeader()->hide();
    m_columnList->horizontalHeader()->setMinimumSectionSize(30);
    m_columnList->horizontalHeader()->setDefaultSectionSize(100);
    m_columnList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_columnList->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_columnList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows as high as a line of text (or a check box), not the header's
    // default of 30 pixels: more of the window's columns are in sight.
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, m_columnList);
    m_columnList->verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), indicator) + 6);
    m_checkDelegate = new NoFocusCheckBoxDelegate(this);

    m_leftRightSplitter = named(new QSplitter(Qt::Horizontal), "leftRightSplitter");
    m_leftRightSplitter->addWidget(m_windowList);
    m_leftRightSplitter->addWidget(m_columnList);
    m_leftRightSplitter->setChildrenCollapsible(false);

    m_addButton = named(new QPushButton(appText(AddText)), "addButton");
    m_editButton = named(new QPushButton(tr("Edit")), "editButton");
    m_deleteButton = named(new QPushButton(tr("Delete")), "deleteButton");
    m_newButton = named(new QPushButton(tr("New")), "newButton");
    for (QPushButton *b : {m_addButton, m_editButton, m_deleteButton, m_newButton})
        b->setAutoDefault(false);
    m_groupList = named(new QTreeWidget, "groupList");
    m_groupList->setColumnCount(2);
    m_groupList->setHeaderLabels({QString(), QString()});
    m_groupList->setHeaderHidden(true);
    m_groupList->setExpandsOnDoubleClick(false);
    m_groupList->setColumnWidth(0, GroupColumnWidth);
    m_upButton = named(new QToolButton, "upButton");
    m_upButton->setArrowType(Qt::UpArrow);
    m_upButton->setText(QStringLiteral("..."));
    m_downButton = named(new QToolButton, "downButton");
    m_downButton->setArrowType(Qt::DownArrow);
    m_downButton->setText(QStringLiteral("..."));

    auto *groupButtons = new QHBoxLayout;
    groupButtons->addWidget(m_addButton);
    groupButtons->addWidget(m_editButton);
    groupButtons->addWidget(m_deleteButton);
    groupButtons->addWidget(m_newButton);
    groupButtons->addStretch(1);
    auto *moveButtons = new QVBoxLayout;
    moveButtons->addWidget(m_upButton);
    moveButtons->addWidget(m_downButton);
    moveButtons->addStretch(1);
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(m_groupList, 1);
    groupRow->addLayout(moveButtons);
    auto *lower = new QWidget;
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addLayout(groupButtons);
    lowerLayout->addLayout(groupRow, 1);

    m_upperLowerSplitter = named(new QSplitter(Qt::Vertical), "upperLowerSplitter");
    m_upperLowerSplitter->addWidget(m_leftRightSplitter);
    m_upperLowerSplitter->addWidget(lower);
    m_upperLowerSplitter->setChildrenCollapsible(false);

    m_helpButton = named(new QPushButton(tr("Help")), "helpButton");
    m_helpButton->setAutoDefault(false);
    m_buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Cancel), "buttonBox");
    m_replotButton = named(new QPushButton(tr("Replot")), "replotButton");
    m_plotButton = named(new QPushButton(tr("Plot")), "plotButton");

    auto *top = new QHBoxLayout;
    top->addWidget(m_plotIconLabel);
    top->addWidget(m_plotTypeLabel, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_helpButton);
    bottom->addStretch(1);
    bottom->addWidget(m_buttonBox);
    bottom->addWidget(m_replotButton);
    bottom->addWidget(m_plotButton);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(m_upperLowerSplitter, 1);
    main->addLayout(bottom);
}

void PlotSelectionDialog::offerWindows(const QVector<int> &ids)
{
    AppShell *shell = appShell();
    for (int id : ids) {
        auto *w = shell ? qobject_cast<DataWindow *>(shell->windowById(WindowKind::Data, id)) : nullptr;
        if (!w)
            continue;
        m_windowIds.append(id);
        m_windows.append(w);
        m_windowNames.append(w->name);
        m_multiCellSelections.append(w->worksheet()->hasMultiCellSelection());
    }
    for (int i = 0; i < m_windowNames.size(); ++i) {
        auto *item = new QListWidgetItem(m_windowNames.at(i), m_windowList);
        if (m_multiCellSelections.at(i)) {
            QFont font = item->font();
            font.setUnderline(true);
            item->setFont(font);
        }
    }
    const QScopedValueRollback<bool> guard(m_updating, true);
    m_windowList->setCurrentRow(0);
}

void PlotSelectionDialog::setPlotTypeLabel(bool templateInUse)
{
    m_plotTypeLabel->setText(plotTypeName(m_plotType) + (templateInUse ? appText(TemplateSuffixText) : QString()));
    m_plotIconLabel->setPixmap(plotTypeIcon(m_plotType).pixmap(32, 32));
}

void PlotSelectionDialog::connectSignals()
{
    connect(m_columnList, &QTableWidget::cellChanged, this, &PlotSelectionDialog::doVariableCellChanged);
    connect(m_windowList, &QListWidget::currentRowChanged, this, &PlotSelectionDialog::doWindowListRowChanged);
    connect(m_windowList, &QListWidget::itemSelectionChanged, this,
            &PlotSelectionDialog::doWindowListSelectionChanged);
    connect(m_groupList, &QTreeWidget::itemSelectionChanged, this, &PlotSelectionDialog::doGroupSelectionChanged);
    connect(m_groupList, &QTreeWidget::itemCollapsed, this, &PlotSelectionDialog::doGroupItemCollapsed);
    connect(m_groupList, &QTreeWidget::itemDoubleClicked, this, &PlotSelectionDialog::doGroupItemDblClicked);
    connect(m_addButton, &QPushButton::clicked, this, &PlotSelectionDialog::doAddUpdateClicked);
    connect(m_editButton, &QPushButton::clicked, this, &PlotSelectionDialog::doEditClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &PlotSelectionDialog::doDeleteClicked);
    connect(m_newButton, &QPushButton::clicked, this, &PlotSelectionDialog::doNewClicked);
    connect(m_upButton, &QToolButton::clicked, this, &PlotSelectionDialog::doGroupMoveItemUp);
    connect(m_downButton, &QToolButton::clicked, this, &PlotSelectionDialog::doGroupMoveItemDown);
    connect(m_plotButton, &QPushButton::clicked, this, &PlotSelectionDialog::doPlotClicked);
    connect(m_replotButton, &QPushButton::clicked, this, &PlotSelectionDialog::doReplotClicked);
    connect(m_helpButton, &QPushButton::clicked, this, &PlotSelectionDialog::doHelpClicked);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &PlotSelectionDialog::reject);
}

bool PlotSelectionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Wheel)
        return true;
    return QDialog::eventFilter(watched, event);
}

// The column table -----------------------------------------------------------

void PlotSelectionDialog::fillColumnTable(int windowIndex)
{
    if (windowIndex < 0 || windowIndex >= m_windows.size())
        return;
    const QScopedValueRollback<bool> guard(m_updating, true);
    m_currentWindow = windowIndex;
    m_windowList->setCurrentRow(windowIndex);
    m_columnList->clear();
    const DataWindow *w = m_windows.at(windowIndex);
    const Worksheet *sheet = w ? w->worksheet() : nullptr;
    const int rows = sheet ? std::min(sheet->columnCount(), PlotSelectionRoleSlots::SlotCount) : 0;
    m_columnList->setColumnCount(m_layout.columnCount());
    m_columnList->setRowCount(rows);
    m_columnList->setHorizontalHeaderLabels(m_layout.headerLabels());
    QHeaderView *header = m_columnList->horizontalHeader();
    for (int c = 0; c < m_layout.columnCount(); ++c)
        header->setSectionResizeMode(c, c == m_layout.nameColumn ? QHeaderView::Interactive : QHeaderView::Fixed);

    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < m_layout.nameColumn; ++c) {
            auto *check = new QTableWidgetItem;
            check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            check->setCheckState(Qt::Unchecked);
            m_columnList->setItem(row, c, check);
        }
        if (m_layout.nameColumn >= 0) {
            auto *name = new QTableWidgetItem(sheet->columnName(row));
            name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            m_columnList->setItem(row, m_layout.nameColumn, name);
        }
        if (m_layout.positionColumn >= 0) {
            auto *position = new QTableWidgetItem(QString::number(row));
            position->setFlags(Qt::ItemIsEnabled);
            position->setTextAlignment(Qt::AlignCenter);
            m_columnList->setItem(row, m_layout.positionColumn, position);
        }
    }
    for (int c = 0; c < m_layout.nameColumn; ++c)
        m_columnList->setItemDelegateForColumn(c, m_checkDelegate);
    m_columnList->resizeColumnsToContents();
    fitNameColumn();
}

void PlotSelectionDialog::fitNameColumn()
{
    if (m_layout.nameColumn < 0)
        return;
    int width = NameColumnWidth;
    // Narrower where 200 pixels would push the Position column out of
    // sight (four check columns in the default size); a table not yet
    // shown has no width to go by.
    if (m_columnList->isVisible()) {
        int others = 0;
        for (int c = 0; c < m_layout.columnCount(); ++c) {
            if (c != m_layout.nameColumn)
                others += m_columnList->columnWidth(c);
        }
        width = std::clamp(m_columnList->viewport()->width() - others, MinimumNameWidth, NameColumnWidth);
    }
    m_columnList->setColumnWidth(m_layout.nameColumn, width);
}

void PlotSelectionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitNameColumn();
}

void PlotSelectionDialog::resetRoleSlots()
{
    m_roles.reset();
    const QScopedValueRollback<bool> guard(m_updating, true);
    for (int row = 0; row < m_columnList->rowCount(); ++row)
        uncheckRow(row);
    // The names selected to mark them go with the marks.
    m_columnList->clearSelection();
}

void PlotSelectionDialog::setCheck(int row, int column, bool on)
{
    if (QTableWidgetItem *cell = m_columnList->item(row, column))
        cell->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void PlotSelectionDialog::uncheckRow(int row)
{
    for (int c = 0; c < m_layout.nameColumn; ++c)
        setCheck(row, c, false);
}

bool PlotSelectionDialog::isNameSelected(int row) const
{
    const QTableWidgetItem *name = m_columnList->item(row, m_layout.nameColumn);
    return name && name->isSelected();
}

void PlotSelectionDialog::setSingleRole(int row, qint32 role, int column, bool checked)
{
    m_roles.setSingleRole(row, checked ? role : 0);
    uncheckRow(row);
    if (checked)
        setCheck(row, column, true);
}

void PlotSelectionDialog::markRows(int row, qint32 role, int column, bool checked, bool onlyOne)
{
    if (onlyOne) {
        m_roles.clearRoleEverywhere(role);
        for (int r = 0; r < m_columnList->rowCount(); ++r)
            setCheck(r, column, false);
        m_columnList->clearSelection();
    }
    if (!isNameSelected(row)) {
        m_columnList->clearSelection();
        if (QTableWidgetItem *name = m_columnList->item(row, m_layout.nameColumn))
            name->setSelected(true);
    }
    // A mark on a row of a multi-row selection marks every selected row,
    // numbered from the top down.
    for (int r = 0; r < m_columnList->rowCount(); ++r) {
        if (!isNameSelected(r))
            continue;
        m_roles.setSingleRole(r, 0);
        uncheckRow(r);
        if (checked) {
            m_roles.setOrderedRole(r, role);
            setCheck(r, column, true);
        }
    }
}

void PlotSelectionDialog::doVariableCellChanged(int row, int column)
{
    if (m_updating)
        return;
    const QTableWidgetItem *cell = m_columnList->item(row, column);
    if (!cell)
        return;
    const bool checked = cell->checkState() == Qt::Checked;
    const PlotSelectionColumnRole role = m_layout.roleOfColumn(column);
    {
        const QScopedValueRollback<bool> guard(m_updating, true);
        switch (role) {
        case PlotSelectionColumnRole::X:
        case PlotSelectionColumnRole::X2: {
            const bool second = role == PlotSelectionColumnRole::X2;
            if (checked) {
                // A group has one X: with X1 and X2 columns, either of them.
                const bool both = m_layout.has(PlotSelectionMode::ModeX1X2);
                const qint32 cleared =
                    both ? PlotSelectionRoleSlots::RoleX | PlotSelectionRoleSlots::RoleX2 : PlotSelectionRoleSlots::RoleX;
                m_roles.clearRoleEverywhere(cleared);
                for (int r = 0; r < m_columnList->rowCount(); ++r) {
                    setCheck(r, m_layout.xColumn, false);
                    if (both)
                        setCheck(r, m_layout.x2Column, false);
                }
            }
            if (QTableWidgetItem *name = m_columnList->item(row, m_layout.nameColumn))
                name->setSelected(false);
            setSingleRole(row, second ? PlotSelectionRoleSlots::RoleX2 : PlotSelectionRoleSlots::RoleX, column,
                          checked);
            break;
        }
        case PlotSelectionColumnRole::Y:
            markRows(row, PlotSelectionRoleSlots::RoleY, column, checked, m_layout.has(PlotSelectionMode::ModeOneY));
            break;
        case PlotSelectionColumnRole::Second:
            markRows(row, PlotSelectionRoleSlots::RoleSecond, column, checked,
                     m_layout.has(PlotSelectionMode::ModeOneSecond));
            break;
        case PlotSelectionColumnRole::None:
            return;
        }
    }
    updateAddEnabling();
}

void PlotSelectionDialog::doWindowListRowChanged(int row)
{
    if (m_updating)
        return;
    if (row < 0) {
        const QScopedValueRollback<bool> guard(m_updating, true);
        m_windowList->setCurrentRow(0);
        row = 0;
    }
    if (row == m_currentWindow || row >= m_windows.size())
        return;
    endEditMode();
    resetRoleSlots();
    fillColumnTable(row);
    updateAddEnabling();
}

void PlotSelectionDialog::doWindowListSelectionChanged()
{
    if (m_windowList->selectedItems().isEmpty()) {
        if (QListWidgetItem *current = m_windowList->currentItem())
            current->setSelected(true);
    }
}

bool PlotSelectionDialog::groupFromChecks(PlotSelectionGroup &group) const
{
    const int id = m_windowIds.value(m_currentWindow, -1);
    return PlotSelectionRules::groupFromRoles(m_layout.mode, m_roles, m_currentWindow, id, group);
}

void PlotSelectionDialog::updateAddEnabling()
{
    PlotSelectionGroup group;
    m_addButton->setEnabled(groupFromChecks(group) && groupCount() < PlotSelectionRules::MaxGroups);
}

// The group tree -------------------------------------------------------------

int PlotSelectionDialog::groupCount() const
{
    return m_groupList->topLevelItemCount();
}

QTreeWidgetItem *PlotSelectionDialog::groupItem(int index) const
{
    return m_groupList->topLevelItem(index);
}

QString PlotSelectionDialog::columnTitle(int windowIndex, int column) const
{
    const DataWindow *w = m_windows.value(windowIndex);
    if (!w || column < 0 || column >= w->worksheet()->columnCount())
        return QString();
    return w->worksheet()->columnName(column);
}

QString PlotSelectionDialog::groupText(int windowIndex, bool editMode) const
{
    // A blank after the colon, as the column items have after their role.
    QString text = appText(WindowNameText) + blank() + m_windowNames.value(windowIndex);
    if (editMode)
        text += appText(TwoBlanksText) + appText(EditModeText);
    return text;
}

QTreeWidgetItem *PlotSelectionDialog::makeGroupItem(const PlotSelectionGroup &group) const
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, groupText(group.windowIndex, false));
    item->setData(0, GroupFlagsRole, group.flags);
    item->setData(0, GroupWindowIndexRole, group.windowIndex);
    item->setData(0, GroupSecondIdRole, group.secondWindowId);
    item->setData(0, GroupYCountRole, int(group.yCount));
    item->setData(0, GroupY2CountRole, int(group.y2Count));
    item->setData(1, EditModeRole, false);
    auto addChild = [&](int role, qint16 column, const QString &label) {
        auto *child = new QTreeWidgetItem(item);
        child->setText(0, label + blank() + QString::number(column));
        child->setText(1, appText(NameEqualsText) + blank() + columnTitle(group.windowIndex, column));
        child->setData(0, role, true);
        child->setData(0, ChildColumnRole, int(column));
    };
    if (group.hasX())
        addChild(XChildRole, group.xColumn, xChildLabel(group.flags));
    for (qint16 c : group.yColumns)
        addChild(YChildRole, c, yChildLabel(group.flags));
    for (qint16 c : group.y2Columns)
        addChild(SecondChildRole, c, secondChildLabel(group.flags));
    return item;
}

PlotSelectionGroup PlotSelectionDialog::groupOfItem(const QTreeWidgetItem *item)
{
    PlotSelectionGroup g;
    auto number = [item](int role, int fallback) {
        const QVariant v = item->data(0, role);
        return v.isValid() ? v.toInt() : fallback;
    };
    g.flags = number(GroupFlagsRole, 0);
    g.windowIndex = number(GroupWindowIndexRole, -1);
    g.secondWindowId = number(GroupSecondIdRole, -1);
    g.yCount = qint16(number(GroupYCountRole, 0));
    g.y2Count = qint16(number(GroupY2CountRole, 0));
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *child = item->child(i);
        const auto column = qint16(child->data(0, ChildColumnRole).toInt());
        if (child->data(0, XChildRole).toBool())
            g.xColumn = column;
        else if (child->data(0, YChildRole).toBool())
            g.yColumns.append(column);
        else if (child->data(0, SecondChildRole).toBool())
            g.y2Columns.append(column);
    }
    return g;
}

QVector<PlotSelectionGroup> PlotSelectionDialog::groups() const
{
    QVector<PlotSelectionGroup> out;
    for (int i = 0; i < groupCount(); ++i)
        out.append(groupOfItem(groupItem(i)));
    return out;
}

int PlotSelectionDialog::editedGroupIndex() const
{
    if (m_layout.has(PlotSelectionMode::ModeOneGroup))
        return groupCount() > 0 ? 0 : -1;
    for (int i = 0; i < groupCount(); ++i) {
        if (groupItem(i)->data(1, EditModeRole).toBool())
            return i;
    }
    return -1;
}

void PlotSelectionDialog::setEditMode(QTreeWidgetItem *group, bool on)
{
    group->setText(0, groupText(groupOfItem(group).windowIndex, on));
    group->setData(1, EditModeRole, on);
    updateAddText();
}

void PlotSelectionDialog::endEditMode()
{
    if (QTreeWidgetItem *edited = groupItem(editedGroupIndex()))
        setEditMode(edited, false);
}

void PlotSelectionDialog::updateAddText()
{
    // "Update" whenever Add would replace a group, and at the group limit.
    const bool update = editedGroupIndex() >= 0 || groupCount() >= PlotSelectionRules::MaxGroups;
    m_addButton->setText(appText(update ? UpdateText : AddText));
}

void PlotSelectionDialog::updateButtonEnabling()
{
    const QList<QTreeWidgetItem *> selected = m_groupList->selectedItems();
    const QTreeWidgetItem *item = selected.isEmpty() ? nullptr : selected.first();
    bool up = false;
    bool down = false;
    const bool group = item && !item->parent();
    if (group) {
        const int n = groupCount();
        const int b = m_groupList->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item));
        up = n >= 2 && b > 0;
        down = n >= 2 && b < n - 1;
    } else if (item) {
        const QTreeWidgetItem *parent = item->parent();
        if (!parent->data(1, EditModeRole).toBool()) {
            const int n = parent->childCount();
            const int b = parent->indexOfChild(const_cast<QTreeWidgetItem *>(item));
            const bool hasX = groupOfItem(parent).hasX();
            // The X child stays first.
            if (b == 0) {
                down = !hasX && n > 1;
            } else if (b == 1 && hasX) {
                down = n > 2;
            } else {
                up = true;
                down = b < n - 1;
            }
        }
    }
    m_deleteButton->setEnabled(group);
    m_editButton->setEnabled(group);
    m_upButton->setEnabled(up);
    m_downButton->setEnabled(down);
}

void PlotSelectionDialog::addOrUpdateGroup()
{
    PlotSelectionGroup group;
    if (!groupFromChecks(group))
        return;
    const int edited = editedGroupIndex();
    // The tree never holds more groups than a selection can.
    if (edited < 0 && groupCount() >= PlotSelectionRules::MaxGroups)
        return;
    QTreeWidgetItem *item = makeGroupItem(group);
    if (edited < 0) {
        m_groupList->addTopLevelItem(item);
        item->setFirstColumnSpanned(true);
        // A new group shows the columns it took, as many as there is room
        // for below its own line.
        item->setExpanded(true);
        if (item->childCount() > 0)
            m_groupList->scrollToItem(item->child(item->childCount() - 1));
        m_groupList->scrollToItem(item);
    } else {
        QTreeWidgetItem *old = groupItem(edited);
        const bool expanded = old->isExpanded();
        const bool selected = old->isSelected();
        if (selected)
            m_groupList->clearSelection();
        delete m_groupList->takeTopLevelItem(edited);
        m_groupList->insertTopLevelItem(edited, item);
        item->setFirstColumnSpanned(true);
        item->setExpanded(expanded);
        if (selected)
            item->setSelected(true);
    }
    endEditMode();
    resetRoleSlots();
    updateAddEnabling();
    updateAddText();
    updateButtonEnabling();
}

void PlotSelectionDialog::doAddUpdateClicked()
{
    addOrUpdateGroup();
}

void PlotSelectionDialog::editGroup(QTreeWidgetItem *item)
{
    endEditMode();
    setEditMode(item, true);
    const PlotSelectionGroup g = groupOfItem(item);
    resetRoleSlots();
    fillColumnTable(g.windowIndex >= 0 && g.windowIndex < m_windows.size() ? g.windowIndex : 0);
    {
        const QScopedValueRollback<bool> guard(m_updating, true);
        const int rows = m_columnList->rowCount();
        auto mark = [&](int row, qint32 role, PlotSelectionColumnRole columnRole, bool ordered) {
            const int column = m_layout.columnOfRole(columnRole);
            // Columns beyond the window (a plot read from a file) are shown
            // in the tree but not marked.
            if (row < 0 || row >= rows || column < 0)
                return;
            uncheckRow(row);
            if (ordered)
                m_roles.setOrderedRole(row, role);
            else
                m_roles.setSingleRole(row, role);
            setCheck(row, column, true);
        };
        if (g.hasX()) {
            if (g.isSecondX())
                mark(g.xColumn, PlotSelectionRoleSlots::RoleX2, PlotSelectionColumnRole::X2, false);
            else
                mark(g.xColumn, PlotSelectionRoleSlots::RoleX, PlotSelectionColumnRole::X, false);
        }
        for (qint16 c : g.yColumns)
            mark(c, PlotSelectionRoleSlots::RoleY, PlotSelectionColumnRole::Y, true);
        for (qint16 c : g.y2Columns)
            mark(c, PlotSelectionRoleSlots::RoleSecond, PlotSelectionColumnRole::Second, true);
    }
    updateAddEnabling();
}

void PlotSelectionDialog::doEditClicked()
{
    const QList<QTreeWidgetItem *> selected = m_groupList->selectedItems();
    if (!selected.isEmpty() && !selected.first()->parent())
        editGroup(selected.first());
}

void PlotSelectionDialog::doDeleteClicked()
{
    const QList<QTreeWidgetItem *> selected = m_groupList->selectedItems();
    if (selected.isEmpty() || selected.first()->parent())
        return;
    QTreeWidgetItem *item = selected.first();
    if (item->data(1, EditModeRole).toBool()) {
        setEditMode(item, false);
        resetRoleSlots();
    }
    delete item;
    // Below the limit again, pending checks may be added.
    updateAddEnabling();
    updateAddText();
    updateButtonEnabling();
}

void PlotSelectionDialog::doNewClicked()
{
    endEditMode();
    resetRoleSlots();
    updateAddEnabling();
    updateAddText();
}

void PlotSelectionDialog::doGroupSelectionChanged()
{
    updateButtonEnabling();
}

void PlotSelectionDialog::doGroupItemCollapsed(QTreeWidgetItem *item)
{
    for (int i = 0; item && i < item->childCount(); ++i)
        item->child(i)->setSelected(false);
}

void PlotSelectionDialog::doGroupItemDblClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (item && !item->parent())
        editGroup(item);
}

void PlotSelectionDialog::doGroupItemExpanded(QTreeWidgetItem *item)
{
    Q_UNUSED(item);
}

void PlotSelectionDialog::loadGroupsIntoTree()
{
    const QVector<PlotSelectionGroup> loaded = m_selection ? PlotSelectionRules::groupsFromSelection(
                                                                 m_layout.mode, *m_selection, m_windowIds)
                                                           : QVector<PlotSelectionGroup>();
    m_groupList->clear();
    m_groupList->setColumnCount(2);
    m_groupList->setHeaderLabels({QString(), QString()});
    for (const PlotSelectionGroup &g : loaded) {
        QTreeWidgetItem *item = makeGroupItem(g);
        m_groupList->addTopLevelItem(item);
        item->setFirstColumnSpanned(true);
        item->setExpanded(true);
    }
    m_groupList->setColumnWidth(0, GroupColumnWidth);
    updateButtonEnabling();
}

void PlotSelectionDialog::moveSelectedItem(int delta)
{
    const QList<QTreeWidgetItem *> selected = m_groupList->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.first();
    QTreeWidgetItem *parent = item->parent();
    const bool expanded = item->isExpanded();
    if (!parent) {
        const int from = m_groupList->indexOfTopLevelItem(item);
        const int to = from + delta;
        if (to < 0 || to >= groupCount())
            return;
        m_groupList->takeTopLevelItem(from);
        m_groupList->insertTopLevelItem(to, item);
        item->setFirstColumnSpanned(true);
    } else {
        // The X child never moves, and nothing moves above it; the columns
        // of the group being edited stay as the table shows them.
        if (parent->data(1, EditModeRole).toBool())
            return;
        const int first = groupOfItem(parent).hasX() ? 1 : 0;
        const int from = parent->indexOfChild(item);
        const int to = from + delta;
        if (from < first || to < first || to >= parent->childCount())
            return;
        parent->takeChild(from);
        parent->insertChild(to, item);
    }
    item->setExpanded(expanded);
    m_groupList->setCurrentItem(item);
    updateButtonEnabling();
}

void PlotSelectionDialog::doGroupMoveItemUp()
{
    moveSelectedItem(-1);
}

void PlotSelectionDialog::doGroupMoveItemDown()
{
    moveSelectedItem(1);
}

// Plot and Replot ------------------------------------------------------------

void PlotSelectionDialog::finishWith(int result)
{
    addOrUpdateGroup();
    PlotDataSelection built;
    const int message =
        PlotSelectionRules::buildSelection(m_plotType, m_layout.mode, groups(), m_windowIds, built);
    if (message != 0) {
        showErrorMessage(message, this);
        return;
    }
    if (m_selection)
        *m_selection = built;
    if (m_buttonResult)
        *m_buttonResult = result;
    accept();
}

void PlotSelectionDialog::doPlotClicked()
{
    finishWith(PlotResult);
}

void PlotSelectionDialog::doReplotClicked()
{
    finishWith(ReplotResult);
}

void PlotSelectionDialog::doHelpClicked()
{
    if (helpHandler())
        helpHandler()();
}

void PlotSelectionDialog::accept()
{
    statics().leftRight = m_leftRightSplitter->sizes();
    statics().upperLower = m_upperLowerSplitter->sizes();
    DialogGeometry::save(this);
    QDialog::accept();
}
