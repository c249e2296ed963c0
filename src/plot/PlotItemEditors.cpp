// Placing new labels and tables with the text and table tools, and the
// editor a double-click opens on an item: every editor runs through the
// plot dialog seam on a copy of what it edits, and what it changes on OK
// is recorded as one undo step.

#include "plot/Plot.h"

#include "core/AppShell.h"
#include "objects/ArcObject.h"
#include "objects/BezierObject.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "objects/LineObject.h"
#include "objects/PlotDataObject.h"
#include "objects/PolygonObject.h"
#include "objects/TableObject.h"
#include "plot/PlotTools.h"
#include "plot/PlotTypes.h"
#include "plot/TextAttributeMenu.h"
#include "plot/VariableSettings.h"
#include "plot/PlotUndoStep.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
// MiscStrings texts of the undo steps.
constexpr int kEditLabelText = 535;
constexpr int kEditLegendText = 536;
// Tables are laid out for the plot at 72 dots per inch, text unscaled.
constexpr double kTableResolution = 72;
constexpr double kTableTextScale = 1;
// The bounds of a legend's members its arrangement is recorded with.
constexpr int kLegendBoundsMode = 4;
// Repaints of an item whose selection marks change.
constexpr int kMarkBoundsMode = 2;
// The builders' own groups of labels are numbered from here.
constexpr int kFirstBuilderGroup = 50;

bool runEditor(Plot &plot, PlotDialogKind kind, PlotDialogAnswer &answer, ZPTable *table = nullptr)
{
    PlotDialogRequest request;
    request.kind = kind;
    request.plot = &plot;
    request.plotType = plot.settings.plotType;
    request.table = table;
    return PlotDialogPrompt::run(request, answer);
}


bool isPartSelected(const Plot &plot, int item)
{
    return plot.items.order.at(item).flags & PListObject::PartSelected;
}

bool isSelected(const Plot &plot, int item)
{
    return plot.items.order.at(item).flags & PListObject::Selected;
}

// The first label under the group whose text is not empty, -1 for none.
int firstLabelWithText(const Plot &plot, int group)
{
    for (int n = 1;; ++n) {
        const int label = plot.items.findItemOfKind(group, 0, -1, n);
        if (label < 0)
            return -1;
        const PlotLabel *l = plot.items.labelOf(label);
        if (l && !l->text.isEmpty())
            return label;
    }
}

} // namespace

void Plot::placeNewLabel(const QPointF &pagePoint, int group, int before)
{
    const QPointF p = mapPageToPlotPoint(pagePoint);
    // Only a probe: the undo step takes its slot itself.
    const int slot = items.allocateLabelSlot();
    if (slot < 0) {
        showDeferredWarnings(editRecorder().openUndoMacros());
        return;
    }
    items.labels[slot].clear();
    PlotDialogAnswer answer;
    PlotLabel &label = answer.label;
    label.reset();
    label.kind = PlotLabel::FreeText;
    label.applyAttributes(textAttributes.value(0, defaultLabelAttributes(PlotLabel::FreeText)), 2);
    label.position = p;
    answer.singleLabel = true;
    answer.colourEditable = true;
    // An empty text would make a label there is nothing of to see or select.
    if (runEditor(*this, PlotDialogKind::EditLabel, answer) && !label.text.isEmpty()) {
        editRecorder().pushAddLabel(label, group, before, true, true);
        markWindowModified(true);
    }
    if (!m_switchingTool)
        emit changeCurrentTool(PlotTool::Select);
    redrawPage();
}

void Plot::placeNewTable(const QPointF &pagePoint, int group, int before)
{
    ZPTable table;
    PlotDialogAnswer answer;
    if (!runEditor(*this, PlotDialogKind::EditTable, answer, &table) || table.isEmpty())
        return;
    auto *object = new TableObject(mapPageToPlotPoint(pagePoint), table, ObjectAttributes());
    const PlotObject holder(object);
    object->computeTableLayout(tableLabelOptions(), kTableResolution, kTableTextScale);
    editRecorder().pushAddObject(holder, group, before, true, true);
    showDeferredWarnings(editRecorder().openUndoMacros());
    markWindowModified(true);
}

void Plot::editItemOnDoubleClick(int item, const QPointF &pagePoint)
{
    if (!items.isOrderSlotUsed(item))
        return;
    PListObject &entry = items.order[item];
    if (entry.isLabel()) {
        editLabel(item, true, false);
        return;
    }
    PlotObject *holder = items.holderOf(item);
    if (!holder)
        return;
    AbstractPObject *o = holder->object();
    switch (o->kind) {
    case AbstractPObject::Line:
        editLineArrowHead(item);
        break;
    case AbstractPObject::Polygon: {
        if (!isSelected(*this, item))
            break;
        if (!isPartSelected(*this, item)) {
            // Vertex editing.
            entry.setPartSelected(true);
            repaintPageRect(itemBounds(item, kMarkBoundsMode, false));
            break;
        }
        if (pagePoint.isNull())
            break;
        auto *polygon = static_cast<PolygonObject *>(o);
        const int segment = polygon->segmentAt(items, pagePoint);
        if (segment < 0)
            break;
        const PlotObject old = *holder;
        polygon->insertMidpoint(segment);
        repaintPageRect(itemBounds(item, kMarkBoundsMode, false));
        editRecorder().pushEditObject(item, old, *holder);
        markWindowModified(true);
        break;
    }
    case AbstractPObject::Bezier:
        if (isSelected(*this, item) && !isPartSelected(*this, item)) {
            entry.setPartSelected(true);
            repaintPageRect(itemBounds(item, kMarkBoundsMode, false));
        }
        break;
    case AbstractPObject::Table:
        editTableItem(item);
        break;
    case AbstractPObject::Group: {
        const auto *g = static_cast<const GroupObject *>(o);
        if (g->isLegendGroup()) {
            // The entry clicked last opens its variable's settings; the
            // legend as a whole the look of all its labels.
            const PlotLabel *clicked = isPartSelected(*this, item) ? items.labelOf(g->selectedMember) : nullptr;
            if (clicked) {
                const int variable = VariableSettings::indexOfWord(clicked->variable, settings.variables.size());
                if (variable >= 0)
                    variableSettingsCommand(variable);
            } else if (const int first = items.findItemOfKind(item, 0, -1, 1); first >= 0) {
                editLabel(first, false, true);
            }
            break;
        }
        static const int kTextGroups[] = {GroupObject::XTicks, GroupObject::YTicks, GroupObject::Y2Ticks,
                                          GroupObject::FitEquations, GroupObject::BuilderLabels,
                                          GroupObject::X2Ticks};
        if (std::find(std::begin(kTextGroups), std::end(kTextGroups), g->groupType) != std::end(kTextGroups)) {
            const int label = firstLabelWithText(*this, item);
            if (label >= 0)
                editLabel(label, false, true);
            break;
        }
        const GroupObject *parent = items.groupObjectOf(items.parentGroupOf(item));
        if (g->groupType >= kFirstBuilderGroup && parent && parent->groupType == GroupObject::BuilderLabels) {
            const int first = items.findItemOfKind(item, 0, -1, 1);
            if (first >= 0)
                editLabel(first, false, true);
        }
        break;
    }
    case AbstractPObject::PlotData: {
        const auto *data = static_cast<const PlotDataObject *>(o);
        const bool part = isPartSelected(*this, item) && data->hasSelectedElement();
        if (settings.plotType == PlotType::Pie) {
            if (part)
                variableSettingsCommand(data->selectedElement);
        } else {
            axisOptionsCommand(part ? data->selectedElement : 0);
        }
        break;
    }
    case AbstractPObject::Layout: {
        auto *layout = static_cast<LayoutObject *>(o);
        AppShell *shell = appShell();
        const int orientation = shell ? shell->plotPageSetup().orientation() : 0;
        PlotDialogAnswer answer;
        answer.layoutGeometry = layout->geometry;
        if (!runEditor(*this, PlotDialogKind::LayoutItemSize, answer))
            break;
        const PlotObject old = *holder;
        layout->applyGeometryRecord(items, answer.layoutGeometry);
        editRecorder().pushEditObject(item, old, *holder);
        markWindowModified(true);
        // The layout follows a page turned by the dialog.
        if (shell && shell->plotPageSetup().orientation() != orientation)
            shell->announcePlotUpdate();
        break;
    }
    default:
        break;
    }
}

void Plot::editLabel(int item, bool singleLabel, bool applyToGroup)
{
    PlotLabel *label = items.labelOf(item);
    if (!label)
        return;
    const PlotLabel old = *label;
    const int parent = items.parentGroupOf(item);
    const GroupObject *group = parent > kRoot ? items.groupObjectOf(parent) : nullptr;
    const bool legend = group && group->isLegendGroup();
    const QRectF legendBefore = legend ? itemsBoundingRect(group->firstMember, kLegendBoundsMode) : QRectF();

    PlotDialogAnswer answer;
    answer.label = old;
    answer.singleLabel = singleLabel;
    answer.colourEditable =
        !(settings.labelOptions.linkTextColor && labelColourFollowsVariable(old.kind, settings.plotType));
    if (!runEditor(*this, PlotDialogKind::EditLabel, answer))
        return;

    markWindowModified(true);
    PlotEditRecorder &recorder = editRecorder();
    PlotUndoStep step(recorder, legend ? kEditLegendText : kEditLabelText);
    if (legend)
        recorder.pushUndoSetLegend(legendBefore, parent);
    // The editor may have closed the plot's labels around the one it had.
    label = items.labelOf(item);
    if (label) {
        label->text = answer.label.text;
        label->alignment = answer.label.alignment;
        label->rotation = answer.label.rotation;
        label->eraseBackground = answer.label.eraseBackground;
        recorder.pushEditLabel(item, old, *label);
        if (applyToGroup && group)
            applyTextAttributesToLabels(parent, answer.colourEditable ? 2 : 1, label->attributes());
    }
    if (legend && items.groupObjectOf(parent)) {
        fitLegendBoxOfGroup(parent, false);
        if (const GroupObject *g = items.groupObjectOf(parent))
            recorder.pushSetLegend(itemsBoundingRect(g->firstMember, kLegendBoundsMode), parent);
    }
    step.end();
    if (group && items.isGroupItem(parent))
        items.recalcGroupList(parent);
    redrawPage();
}

void Plot::editLineArrowHead(int item)
{
    PlotObject *holder = items.holderOf(item);
    if (!holder || holder->object()->kind != AbstractPObject::Line)
        return;
    auto *line = static_cast<LineObject *>(holder->object());
    if (line->arrow.style == ArrowHeadSpec::NoHead)
        return;
    PlotDialogAnswer answer;
    answer.arrowHeads = {line->arrow};
    answer.arrowStyle = 0;
    if (!runEditor(*this, PlotDialogKind::LineArrowHead, answer) || answer.arrowHeads.isEmpty())
        return;
    holder = items.holderOf(item);
    if (!holder || holder->object()->kind != AbstractPObject::Line)
        return;
    const PlotObject old = *holder;
    static_cast<LineObject *>(holder->object())->setArrowHead(answer.arrowHeads.first());
    editRecorder().pushEditObject(item, old, *holder);
    markWindowModified(true);
}

void Plot::editTableItem(int item)
{
    PlotObject *holder = items.holderOf(item);
    if (!holder || holder->object()->kind != AbstractPObject::Table)
        return;
    ZPTable table = static_cast<TableObject *>(holder->object())->table;
    PlotDialogAnswer answer;
    if (!runEditor(*this, PlotDialogKind::EditTable, answer, &table))
        return;
    holder = items.holderOf(item);
    if (!holder || holder->object()->kind != AbstractPObject::Table)
        return;
    repaintPageRect(itemBounds(item, 0, false));
    const PlotObject old = *holder;
    auto *object = static_cast<TableObject *>(holder->object());
    object->table = table;
    object->computeTableLayout(tableLabelOptions(), kTableResolution, kTableTextScale);
    editRecorder().pushEditObject(item, old, *holder);
    markWindowModified(true);
    repaintPageRect(itemBounds(item, 0, false));
}

void Plot::dragArcHandle(int item, const QPointF &point, bool first)
{
    PlotObject *holder = items.holderOf(item);
    if (!holder || holder->object()->kind != AbstractPObject::Arc)
        return;
    auto *arc = static_cast<ArcObject *>(holder->object());
    if (first)
        arcQuadrant = arc->quadrant;
    // The corner that stays put while that handle of an arc of that
    // quadrant is dragged, and whether the sides it tells count reversed.
    enum Corner { TopLeft, TopRight, BottomRight, BottomLeft };
    struct Pairing
    {
        int quadrant, handle;
        Corner fixed;
        bool inverted;
    };
    static const Pairing kPairings[] = {
        {0, 2, TopLeft, false},    {0, 0, BottomRight, true}, {1, 2, TopLeft, true},    {1, 0, BottomRight, false},
        {2, 1, BottomLeft, true},  {2, 3, TopRight, false},   {3, 1, BottomLeft, false}, {3, 3, TopRight, true},
    };
    const Pairing *pairing = nullptr;
    for (const Pairing &p : kPairings)
        if (p.quadrant == arcQuadrant && p.handle == currentHandle)
            pairing = &p;
    if (!pairing)
        return;
    const QRectF r = dragRect.normalized();
    const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    const QPointF fixed = (dragFlags & PlotDragGeometry::Symmetric) ? r.center() : corners[pairing->fixed];
    // A drag rectangle still at the origin was never set.
    if (fixed.isNull())
        return;
    const QPointF d = point - fixed;
    bool right = d.x() >= 0;
    bool up = d.y() < 0;
    if (pairing->inverted) {
        right = !right;
        up = !up;
    }
    const int quadrant = right ? (up ? ArcObject::LowerRight : ArcObject::UpperRight)
                               : (up ? ArcObject::LowerLeft : ArcObject::UpperLeft);
    if (quadrant == arc->quadrant)
        return;
    // Recorded inside the drag's step, so that its undo turns the arc back.
    const PlotObject old = *holder;
    arc->quadrant = quadrant;
    editRecorder().pushEditObject(item, old, *holder);
}
