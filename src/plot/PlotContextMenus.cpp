// The pop-up menus of a plot: chosen by what lies under the pointer, each
// entry reaching the same application command as the menu bar, or the plot
// itself for the few that concern one variable or the plot's own dialogs.

#include "plot/Plot.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "objects/GroupObject.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

// Application action numbers the menus trigger.
namespace Action {
constexpr int EditCut = 32;
constexpr int EditCopy = 34;
constexpr int EditPaste = 36;
constexpr int EditClear = 38;
constexpr int EditDuplicate = 44;
constexpr int AxisOptions = 80;
constexpr int PlotOptions = 81;
constexpr int VariableSettings = 82;
constexpr int DisplayLegend = 85;
constexpr int DisplayEquation = 87;
constexpr int TextOptions = 88;
constexpr int ErrorBars = 91;
constexpr int AddValues = 92;
constexpr int PlotSizeDialog = 95;
constexpr int ShiftLevelUp = 136;
constexpr int ShiftToFront = 137;
constexpr int ShiftLevelDown = 138;
constexpr int ShiftToBack = 139;
constexpr int GroupSelection = 140;
constexpr int UngroupSelection = 141;
constexpr int EditSelectedObject = 142;
constexpr int FitOptions = 157;
constexpr int LayoutNewPosition = 159;
constexpr int LayoutArrangePlots = 162;
constexpr int LayoutSetBackground = 163;
constexpr int PlotViewDialog = 187;
constexpr int OverlayMarkers = 188;
} // namespace Action

// The application menu of the open plot windows (the layout's Select Plot).
constexpr int kSelectPlotMenu = 20;

// MenuStrings numbers of the entries.
namespace Text {
constexpr int Cut = 47;
constexpr int CopyGraph = 51;
constexpr int CopySelection = 52;
constexpr int CopyLayout = 53;
constexpr int Paste = 54;
constexpr int Clear = 56;
constexpr int Duplicate = 63;
constexpr int AxisOptions = 106;
constexpr int PlotOptions = 107;
constexpr int VariableSettings = 108;
constexpr int DisplayLegend = 112;
constexpr int DisplayEquation = 114;
constexpr int TextOptions = 115;
constexpr int ErrorBars = 118;
constexpr int AddValues = 119;
constexpr int OverlayMarkers = 120;
constexpr int PlotSize = 123;
constexpr int PlotView = 125;
constexpr int RulersAndGrids = 126;
constexpr int Up = 173;
constexpr int BringToFront = 174;
constexpr int Down = 175;
constexpr int SendToBack = 176;
constexpr int Group = 177;
constexpr int Ungroup = 178;
constexpr int EditObject = 179;
constexpr int FitOptions = 196;
constexpr int NewPosition = 199;
constexpr int SelectPlot = 200;
constexpr int ArrangeLayout = 202;
constexpr int SetBackground = 203;
constexpr int EditLabel = 353;
constexpr int LabelFormat = 354;
constexpr int RemoveFit = 355;
} // namespace Text

Plot::MenuRunner &menuRunner()
{
    static Plot::MenuRunner runner;
    return runner;
}

// An entry that triggers an application action. A checkable one leaves
// the action in the state the entry was toggled to.
QAction *addAppEntry(QMenu *menu, int textId, int actionId)
{
    QAction *entry = menu->addAction(appMenuText(textId));
    entry->setData(actionId);
    QObject::connect(entry, &QAction::triggered, menu, [entry, actionId](bool checked) {
        QAction *a = appAction(actionId);
        if (!a)
            return;
        if (entry->isCheckable() && a->isCheckable())
            a->setChecked(!checked);
        a->trigger();
    });
    return entry;
}

QAction *addCheckedAppEntry(QMenu *menu, int textId, int actionId, bool checked, bool enabled = true)
{
    QAction *entry = addAppEntry(menu, textId, actionId);
    entry->setCheckable(true);
    entry->setChecked(checked);
    entry->setEnabled(enabled);
    return entry;
}

template <class F>
QAction *addPlotEntry(QMenu *menu, int textId, F &&f)
{
    QAction *entry = menu->addAction(appMenuText(textId));
    QObject::connect(entry, &QAction::triggered, menu, std::forward<F>(f));
    return entry;
}

void addEditEntries(QMenu *menu, bool withDuplicate)
{
    addAppEntry(menu, Text::Cut, Action::EditCut);
    addAppEntry(menu, Text::CopySelection, Action::EditCopy);
    addAppEntry(menu, Text::Paste, Action::EditPaste);
    addAppEntry(menu, Text::Clear, Action::EditClear);
    if (withDuplicate)
        addAppEntry(menu, Text::Duplicate, Action::EditDuplicate);
}

} // namespace

void Plot::setMenuRunner(MenuRunner runner)
{
    menuRunner() = std::move(runner);
}

QMenu *Plot::plotMenu(bool hasSelection)
{
    auto *menu = new QMenu(this);
    addAppEntry(menu, hasSelection ? Text::CopySelection : Text::CopyGraph, Action::EditCopy);
    addAppEntry(menu, Text::Paste, Action::EditPaste);
    menu->addSeparator();
    addAppEntry(menu, Text::AxisOptions, Action::AxisOptions);
    addAppEntry(menu, Text::PlotOptions, Action::PlotOptions);
    addAppEntry(menu, Text::VariableSettings, Action::VariableSettings);
    menu->addSeparator();
    addCheckedAppEntry(menu, Text::DisplayLegend, Action::DisplayLegend, !settings.hideLegend);
    addCheckedAppEntry(menu, Text::DisplayEquation, Action::DisplayEquation, settings.showFitEquations);
    addCheckedAppEntry(menu, Text::ErrorBars, Action::ErrorBars, hasErrorBars(), errorBarsApply());
    addCheckedAppEntry(menu, Text::AddValues, Action::AddValues, settings.showValues, addValuesApplies());
    addCheckedAppEntry(menu, Text::OverlayMarkers, Action::OverlayMarkers, settings.boxShowsPoints,
                       overlayMarkersApplies());
    menu->addSeparator();
    addAppEntry(menu, Text::PlotSize, Action::PlotSizeDialog);
    addAppEntry(menu, Text::PlotView, Action::PlotViewDialog);
    addPlotEntry(menu, Text::RulersAndGrids, [this]() { rulersAndGridsCommand(); });
    return menu;
}

QMenu *Plot::layoutMenu(bool hasSelection)
{
    auto *menu = new QMenu(this);
    addAppEntry(menu, hasSelection ? Text::CopySelection : Text::CopyLayout, Action::EditCopy);
    addAppEntry(menu, Text::Paste, Action::EditPaste);
    menu->addSeparator();
    addAppEntry(menu, Text::NewPosition, Action::LayoutNewPosition);
    QMenu *plots = appMenu(kSelectPlotMenu);
    if (plots && !plots->isEmpty()) {
        // The application's own menu: shown here, owned there.
        QAction *entry = menu->addMenu(plots);
        entry->setText(appMenuText(Text::SelectPlot));
    } else {
        menu->addAction(appMenuText(Text::SelectPlot))->setEnabled(false);
    }
    addAppEntry(menu, Text::ArrangeLayout, Action::LayoutArrangePlots);
    addAppEntry(menu, Text::SetBackground, Action::LayoutSetBackground);
    menu->addSeparator();
    addPlotEntry(menu, Text::PlotView, [this]() { plotViewCommand(); });
    addPlotEntry(menu, Text::RulersAndGrids, [this]() { rulersAndGridsCommand(); });
    return menu;
}

QMenu *Plot::objectMenu(bool editable, bool isLabel, bool severalSelected)
{
    auto *menu = new QMenu(this);
    addEditEntries(menu, true);
    menu->addSeparator();
    addAppEntry(menu, Text::Group, Action::GroupSelection)->setEnabled(severalSelected);
    addAppEntry(menu, Text::Ungroup, Action::UngroupSelection);
    addAppEntry(menu, Text::SendToBack, Action::ShiftToBack);
    addAppEntry(menu, Text::BringToFront, Action::ShiftToFront);
    addAppEntry(menu, Text::Down, Action::ShiftLevelDown);
    addAppEntry(menu, Text::Up, Action::ShiftLevelUp);
    if (editable) {
        menu->addSeparator();
        if (isLabel) {
            addAppEntry(menu, Text::EditLabel, Action::EditSelectedObject);
            addAppEntry(menu, Text::TextOptions, Action::TextOptions);
        } else {
            addAppEntry(menu, Text::EditObject, Action::EditSelectedObject);
        }
    }
    return menu;
}

QMenu *Plot::labelGroupMenu()
{
    auto *menu = new QMenu(this);
    addEditEntries(menu, false);
    menu->addSeparator();
    addAppEntry(menu, Text::EditLabel, Action::EditSelectedObject);
    addAppEntry(menu, Text::TextOptions, Action::TextOptions);
    addAppEntry(menu, Text::LabelFormat, Action::AxisOptions);
    return menu;
}

QMenu *Plot::legendMenu()
{
    auto *menu = new QMenu(this);
    addAppEntry(menu, Text::EditLabel, Action::EditSelectedObject);
    addAppEntry(menu, Text::VariableSettings, Action::VariableSettings);
    menu->addSeparator();
    addCheckedAppEntry(menu, Text::DisplayLegend, Action::DisplayLegend, !settings.hideLegend);
    return menu;
}

QMenu *Plot::legendLabelMenu(int labelItem)
{
    int variable = -1;
    if (items.isOrderSlotUsed(labelItem)) {
        const PListObject &e = items.order.at(labelItem);
        if (e.isLabel() && items.isLabelSlotUsed(e.itemIndex)) {
            variable = items.labels.at(e.itemIndex).variable;
            if (variable < 0)
                variable += 99;
        }
    }
    auto *menu = new QMenu(this);
    addPlotEntry(menu, Text::VariableSettings, [this, variable]() { variableSettingsCommand(variable); });
    menu->addSeparator();
    addCheckedAppEntry(menu, Text::DisplayEquation, Action::DisplayEquation, settings.showFitEquations);
    addPlotEntry(menu, Text::RemoveFit, [this, variable]() { removeVariableFits(variable, true); })
        ->setEnabled(variable != -1 && variableHasFits(variable));
    addAppEntry(menu, Text::FitOptions, Action::FitOptions);
    return menu;
}

void Plot::showContextMenu(const QPoint &pos)
{
    if (AppShell *app = appShell()) {
        WindowBase *front = app->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly);
        if (front && front != ownerWindow())
            return;
    }
    const QPointF p = mapWidgetToPagePoint(pos);
    int handle = -1;
    int hit = hitTest(kRoot, p, handle, false, -1);
    auto selected = [this](int item) {
        return item >= 0 && items.isOrderSlotUsed(item) && (items.order.at(item).flags & PListObject::Selected);
    };
    if (!selected(hit)) {
        hit = hitTest(kRoot, p, handle, true, 0);
        if (!selected(hit))
            hit = -1;
    }
    const int count = countSelectedItems(kRoot, 2);

    QMenu *menu = nullptr;
    if (hit >= 0) {
        const int kind = items.itemKind(hit);
        switch (kind) {
        case 0:
            menu = objectMenu(true, true, count > 1);
            break;
        case AbstractPObject::Line:
        case AbstractPObject::Polygon:
        case AbstractPObject::Bezier:
        case AbstractPObject::Table:
        case AbstractPObject::PlotData:
            menu = objectMenu(true, false, count > 1);
            break;
        case AbstractPObject::Group: {
            const GroupObject *g = items.groupObjectOf(hit);
            const int type = g ? g->groupType : 0;
            switch (type) {
            case GroupObject::UserGroup:
                menu = objectMenu(false, false, count > 1);
                break;
            case GroupObject::Legend:
            case GroupObject::SecondLegend:
                menu = g->hitMember >= 0 ? legendLabelMenu(g->hitMember) : legendMenu();
                break;
            case GroupObject::MainGroup:
            case 10:
                break;
            case GroupObject::XTicks:
            case GroupObject::YTicks:
            case GroupObject::Y2Ticks:
            case GroupObject::FitEquations:
            case GroupObject::BuilderLabels:
            case GroupObject::X2Ticks:
                menu = labelGroupMenu();
                break;
            default: {
                const GroupObject *parent = items.groupObjectOf(items.parentGroupOf(hit));
                if (type > 49 && parent && parent->groupType == GroupObject::BuilderLabels)
                    menu = labelGroupMenu();
                break;
            }
            }
            break;
        }
        case AbstractPObject::LegendBox:
        case 13:
        case 14:
            break;
        case AbstractPObject::Layout:
            menu = layoutMenu(true);
            break;
        default:
            if (kind <= AbstractPObject::Picture)
                menu = objectMenu(false, false, count > 1);
            break;
        }
    } else {
        menu = isLayoutPlot() ? layoutMenu(count > 0) : plotMenu(count > 0);
    }
    if (!menu)
        return;
    // The menu may take the plot with it (a command that closes the
    // window): it is held by a guard and deleted after it ran.
    QPointer<QMenu> guard(menu);
    const QPoint at = mapToGlobal(pos) + QPoint(5, 5);
    if (menuRunner())
        menuRunner()(menu, at);
    else
        menu->exec(at);
    delete guard.data();
}
