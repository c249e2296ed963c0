// The edit commands of a plot's menus and palette, and the item operations
// its undo commands replay. Each command records through the plot's edit
// recorder, so one user action is one undo step.

#include "plot/Plot.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "objects/PlotDataObject.h"
#include "plot/PlotArrangment.h"
#include "plot/PlotTypes.h"
#include "plot/PlotUndoStep.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

// Undo texts (MiscStrings).
constexpr int kDeleteSelectedText = 503;
constexpr int kAlignText = 514;
constexpr int kMoveSelectionText = 511;
constexpr int kUngroupText = 518;
constexpr int kBringToFrontText = 519;
constexpr int kSendToBackText = 520;
constexpr int kMoveUpText = 521;
constexpr int kSendDownText = 522;
constexpr int kEditSelectedObjectsText = 551;
constexpr int kArrangeLayoutText = 556;

bool altKeyHeld()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

bool (*s_altKeyQuery)() = altKeyHeld;

bool isUsed(const Plot &plot, int item)
{
    return plot.items.isOrderSlotUsed(item);
}

bool isSelected(const Plot &plot, int item)
{
    return isUsed(plot, item) && (plot.items.order.at(item).flags & PListObject::Selected);
}

AbstractPObject *objectAt(const Plot &plot, int item)
{
    if (!isUsed(plot, item))
        return nullptr;
    const PListObject &e = plot.items.order.at(item);
    if (e.isLabel() || e.itemIndex < 0 || e.itemIndex >= plot.items.objects.size())
        return nullptr;
    return plot.items.objects.at(e.itemIndex).object();
}

PlotDataObject *plotDataAt(const Plot &plot, int item)
{
    AbstractPObject *o = objectAt(plot, item);
    return o && o->kind == AbstractPObject::PlotData ? static_cast<PlotDataObject *>(o) : nullptr;
}

// Whether candidate is group or lies above it in the tree.
bool isGroupOrAncestor(const Plot &plot, int candidate, int group)
{
    int g = group;
    for (int steps = 0; g > 0 && steps <= plot.items.order.size(); ++steps) {
        if (g == candidate)
            return true;
        if (g == kRoot)
            return false;
        g = plot.items.parentGroupOf(g);
    }
    return false;
}

bool alignIn(Plot &plot, int group, const QRectF &target, int mode, int depth)
{
    if (depth > plot.items.order.size())
        return false;
    PlotEditRecorder &recorder = plot.editRecorder();
    bool moved = false;
    for (int c : plot.items.children(group)) {
        if (!isSelected(plot, c) && plot.items.isGroupItem(c)) {
            if (plot.countSelectedItems(c, 1) == 0)
                continue;
            recorder.pushUndoRecalcGroupList(c);
            if (alignIn(plot, c, target, mode, depth + 1))
                moved = true;
            recorder.pushDoRecalcGroupList(c);
        } else if (isSelected(plot, c) && plot.items.itemKind(c) != AbstractPObject::PlotData) {
            const QPointF offset = Plot::alignmentOffset(plot.itemBounds(c, 4, false), target, mode);
            if (!offset.isNull()) {
                recorder.pushMoveObject(c, offset, true, false);
                moved = true;
            }
        }
    }
    return moved;
}

void collectLayoutItems(const Plot &plot, int group, QVector<int> &out, int depth)
{
    if (depth > plot.items.order.size())
        return;
    for (int c : plot.items.children(group)) {
        const int kind = plot.items.itemKind(c);
        if (kind == AbstractPObject::Layout)
            out.append(c);
        else if (kind == AbstractPObject::Group)
            collectLayoutItems(plot, c, out, depth + 1);
    }
}

// The largest rectangle of the aspect ratio inside the target, centred on
// centre; a ratio of 0 or of 1 gives a square.
QRectF fitToRatio(const QRectF &target, double ratio, const QPointF &centre)
{
    double w = target.width(), h = target.height();
    if (ratio == 0 || std::abs(ratio - 1) < 1e-12 || !std::isfinite(ratio)) {
        w = h = std::min(w, h);
    } else if (w / h > ratio) {
        w = h * ratio;
    } else {
        h = w / ratio;
    }
    QRectF r(0, 0, w, h);
    r.moveCenter(centre);
    return r;
}

void shiftSelection(Plot &plot, int textId, bool towardFront, bool all)
{
    // The selected items first, then the shifts: a walk that followed the
    // links of an item it had just moved could meet it again.
    QVector<int> selected;
    for (int c : plot.items.children(kRoot))
        if (isSelected(plot, c))
            selected.append(c);
    if (selected.isEmpty())
        return;
    // One place at a time, the item nearest the end it moves to goes
    // first, so that two neighbours do not swap back; all the way, the
    // farthest goes first, so that the selected items keep their order.
    if (towardFront != all)
        std::reverse(selected.begin(), selected.end());
    PlotEditRecorder &recorder = plot.editRecorder();
    PlotUndoStep step(recorder, textId);
    for (int c : qAsConst(selected))
        recorder.pushShiftListOrderItem(kRoot, c, towardFront, all);
    step.end();
}

} // namespace

void Plot::setAltKeyQuery(bool (*query)())
{
    s_altKeyQuery = query ? query : altKeyHeld;
}

bool Plot::isAltKeyHeld()
{
    return s_altKeyQuery();
}

// ---------------------------------------------------------------------------
// Commands

void Plot::deleteSelection()
{
    if (!hasSelectedItems(1))
        return;
    PlotEditRecorder &recorder = editRecorder();
    bool rebuild = false;
    bool visited = false;
    QVector<bool> seen(items.order.size(), false);
    PlotUndoStep step(recorder, kDeleteSelectedText);
    for (int steps = 0; steps <= items.order.size(); ++steps) {
        const int c = firstSelectedItem(kRoot);
        if (c < 0 || c >= seen.size())
            break;
        if (seen.at(c)) {
            // Visited once already: it stays, unselected, so the loop ends.
            deselectItemTree(c, false, true);
            continue;
        }
        seen[c] = true;
        visited = true;
        PListObject &e = items.order[c];
        const int kind = items.itemKind(c);
        if (e.flags & PListObject::PointEditing) {
            e.setPointEditing(false);
            repaintPageRect(itemBounds(c, 2, false));
            break;
        }
        if (e.flags & PListObject::PartSelected) {
            deselectItemTree(c, false, true);
            if (kind == AbstractPObject::PlotData)
                rebuild = true;
        } else if (!items.hideInsteadOfDelete(kind, c)) {
            deselectItemTree(c, false, true);
        } else if (e.isLabel() && items.labelKind(e.itemIndex) == PlotLabel::ValueLabel) {
            const int parent = items.parentGroupOf(c);
            deselectItem(c, true);
            eraseLabel(c);
            items.recalcGroupList(parent);
        } else {
            recorder.pushDeleteOrderListItem(items.parentGroupOf(c), c, true);
        }
        if (isSelected(*this, c))
            deselectItemTree(c, false, true);
    }
    step.end();
    if (rebuild)
        recorder.pushRebuildThePlot(0);
    if (visited)
        emit selectionChanged();
}

void Plot::duplicateSelectionCommand()
{
    duplicateSelection(kRoot, QPointF(20, 20));
}

void Plot::groupSelection()
{
    const int main = items.findMainGroup();
    if (main >= 0)
        deselectItems(main, -1, false, true);
    QVector<int> members;
    for (int c : items.children(kRoot))
        if (isSelected(*this, c))
            members.append(c);
    if (members.size() < 2)
        return;
    const int slot = items.findFreeOrderSlot();
    if (slot < 0)
        return;
    editRecorder().pushGroupPlotItems(kRoot, slot, members, true, true);
}

void Plot::ungroupSelection()
{
    const int main = items.findMainGroup();
    const int deselected = main >= 0 ? deselectItems(main, -1, false, true) : 0;
    QVector<int> groups;
    const int first = firstSelectedItem(kRoot);
    if (first >= 0) {
        for (int c : items.chain(first)) {
            if (!isSelected(*this, c) || !items.isGroupItem(c))
                continue;
            if (items.groupObjectOf(c)->groupType != GroupObject::UserGroup) {
                appBeep();
                break;
            }
            groups.append(c);
        }
    }
    if (!groups.isEmpty()) {
        PlotEditRecorder &recorder = editRecorder();
        PlotUndoStep step(recorder, kUngroupText);
        for (int g : qAsConst(groups))
            recorder.pushUnGroupPlotItem(items.parentGroupOf(g), g, false, true);
        step.end();
    }
    if (deselected > 0)
        emit selectionChanged();
}

void Plot::shiftSelectionToBack()
{
    shiftSelection(*this, kSendToBackText, false, true);
}

void Plot::shiftSelectionToFront()
{
    shiftSelection(*this, kBringToFrontText, true, true);
}

void Plot::shiftSelectionDown()
{
    shiftSelection(*this, kSendDownText, false, false);
}

void Plot::shiftSelectionUp()
{
    shiftSelection(*this, kMoveUpText, true, false);
}

QPointF Plot::alignmentOffset(const QRectF &b, const QRectF &t, int mode)
{
    switch (mode) {
    case 0: return QPointF(t.left() - b.left(), 0);
    case 1: return QPointF(t.right() - b.right(), 0);
    case 2: return QPointF(0, t.top() - b.top());
    case 3: return QPointF(0, t.bottom() - b.bottom());
    case 4: return QPointF(0, t.center().y() - b.center().y());
    case 5: return QPointF(t.center().x() - b.center().x(), 0);
    case 6: return t.center() - b.center();
    default: return QPointF();
    }
}

void Plot::alignSelection(int mode)
{
    if (countSelectedItems(kRoot, 2) < 2)
        return;
    markWindowModified(true);
    QRectF target;
    const int data = findSelectedItemOfKind(kRoot, AbstractPObject::PlotData, -1);
    if (data >= 0)
        target = itemBounds(data, 4, false);
    else
        selectedItemsBounds(kRoot, target, 4);
    PlotEditRecorder &recorder = editRecorder();
    PlotUndoStep step(recorder, kAlignText);
    alignIn(*this, kRoot, target, mode, 0);
    step.end();
}

void Plot::nudgeSelection(int dx, int dy, bool times10)
{
    const QPointF offset = QPointF(dx, dy) * (times10 ? 10 : 1);
    const int first = firstSelectedItem(kRoot);
    if (first < 0)
        return;
    PListObject &e = items.order[first];
    if (e.flags & PListObject::PointEditing) {
        e.setPointEditing(false);
        repaintPageRect(itemBounds(first, 2, false));
    }
    const PlotDataObject *data = plotDataAt(*this, first);
    const bool segmentPlot = settings.plotType == PlotType::Pie || settings.plotType == PlotType::Polar;
    if (data && segmentPlot && (e.flags & PListObject::PartSelected) && data->selectedElement >= 0) {
        editRecorder().pushMovePieSection(first, data->selectedElement, offset, true);
    } else {
        PlotEditRecorder &recorder = editRecorder();
        PlotUndoStep step(recorder, kMoveSelectionText);
        moveSelectedItems(kRoot, offset, true);
        step.end();
    }
    markWindowModified(true);
}

void Plot::selectAll()
{
    // One repaint of the page, not one per item.
    if (selectItems(kRoot, -1, false) > 0) {
        redrawPage();
        emit selectionChanged();
    }
}

void Plot::editSelectedObject()
{
    const int first = firstSelectedItem(kRoot);
    if (first >= 0)
        editItemOnDoubleClick(first, QPointF(0, 0));
}

void Plot::applyAttributeToSelection(int attribute, int value)
{
    if (!hasSelectedItems(1))
        return;
    markWindowModified(true);
    // One undo step for every item the value reaches.
    PlotEditRecorder &recorder = editRecorder();
    PlotUndoStep step(recorder, kEditSelectedObjectsText);
    recorder.pushUndoRecalcGroupFrames(kRoot);
    recorder.pushUndoToolRefresh();
    const bool settingsChanged = applyAttributeToItems(kRoot, attribute, value);
    recorder.pushRedoToolRefresh();
    step.end();
    rememberSettingsAsDefaults();
    emit rebuildThePlot(settingsChanged ? 2 : 0);
}

void Plot::setAddValues(bool on)
{
    settings.showValues = on;
    rememberSettingsAsDefaults();
    markWindowModified(true);
    emit rebuildThePlot(0);
}

void Plot::setOverlayMarkers(bool on)
{
    settings.boxShowsPoints = on;
    rememberSettingsAsDefaults();
    markWindowModified(true);
    emit rebuildThePlot(0);
}

void Plot::removeAllErrorBars()
{
    for (EBar &e : settings.errorBars) {
        e.firstOn = false;
        e.secondOn = false;
    }
}

void Plot::arrangeLayout(const PlotArrangment &arrangement)
{
    QVector<int> layoutItems;
    collectLayoutItems(*this, kRoot, layoutItems, 0);
    if (layoutItems.isEmpty())
        return;
    // Rows and columns below 1 count as 1; both are 16-bit, so their
    // product stays within 64 bits.
    const qint64 rows = std::max<qint64>(arrangement.rows, 1);
    const qint64 columns = std::max<qint64>(arrangement.columns, 1);
    const QRectF page = settings.dimensions.pageRect;
    const double cellWidth = std::max(1.0, std::round(page.width() / double(columns)));
    const double cellHeight = std::max(1.0, std::round(page.height() / double(rows)));
    const double hMargin = std::round(arrangement.horizontalMargin * 72.0 / 100.0);
    const double vMargin = std::round(arrangement.verticalMargin * 72.0 / 100.0);
    const qint64 count = std::min<qint64>(layoutItems.size(), rows * columns);

    PlotEditRecorder &recorder = editRecorder();
    PlotUndoStep step(recorder, kArrangeLayoutText);
    for (qint64 i = 0; i < count; ++i) {
        const int item = layoutItems.at(int(i));
        auto *layout = static_cast<LayoutObject *>(objectAt(*this, item));
        const PlotObject old = items.objects.at(items.order.at(item).itemIndex);
        const QRectF cell(page.left() + double(i % columns) * cellWidth, page.top() + double(i / columns) * cellHeight,
                          cellWidth, cellHeight);
        const QRectF current = layout->bounds(items, AbstractPObject::Bare);
        QRectF target = cell.adjusted(hMargin, vMargin, -hMargin, -vMargin);
        if (!(target.width() > 0) || !(target.height() > 0)) {
            // The margins leave the cell no room: the item keeps its size.
            target = QRectF(QPointF(0, 0), current.size());
            target.moveCenter(cell.center());
        } else if (arrangement.keepProportions || layout->showsPieOrPolar()) {
            const double ratio = current.height() > 0 ? current.width() / current.height() : 0;
            target = fitToRatio(target, ratio, cell.center());
        }
        layout->setGeometry(items, target);
        recorder.pushEditObject(item, old, items.objects.at(items.order.at(item).itemIndex));
    }
    step.end();
    markWindowModified(true);
}

void Plot::showLayoutPlotWindows()
{
    AppShell *shell = appShell();
    if (!shell)
        return;
    QVector<int> layoutItems;
    collectLayoutItems(*this, kRoot, layoutItems, 0);
    for (int item : qAsConst(layoutItems)) {
        const auto *layout = static_cast<const LayoutObject *>(objectAt(*this, item));
        const int id = layout->plotWindowId;
        if (WindowBase *w = id >= 0 ? shell->windowById(WindowKind::Plot, id) : nullptr)
            shell->raiseDocumentWindow(w);
    }
}

// The palette's tools for the selection: 2 nothing selected, 3 nothing the
// palette edits, 1 an item without its object; otherwise bit 0 with 4 the
// variable tools, 8 the plot colours, 0x10 0x20 0x40 0x80 the Y, X, Y2 and
// X2 axis tools.
int Plot::selectionToolContext() const
{
    const int n = countSelectedItems(kRoot, 2);
    if (n == 0)
        return 2;
    if (n > 1)
        return 3;
    const int item = firstSelectedItem(kRoot);
    const PListObject &e = items.order.at(item);
    const bool part = e.flags & PListObject::PartSelected;
    if (e.isLabel())
        return 3;
    if (!objectAt(*this, item))
        return 1;
    if (const GroupObject *g = items.groupObjectOf(item))
        return part && g->isLegendGroup() ? 5 : 3;
    const PlotDataObject *data = plotDataAt(*this, item);
    if (!data)
        return 3;
    if (!part)
        return 9;
    if (settings.plotType == PlotType::Pie)
        return 5;
    const bool polar = settings.plotType == PlotType::Polar;
    const bool polarWord = settings.generalOptions.polarDataType == GeneralPlotOptions::RadiusAnglePolarData;
    switch (data->selectedElement) {
    case 0: return polar && !polarWord ? 17 : 33;
    case 2: return polar && polarWord ? 17 : 65;
    case 3:
        if (polar)
            return polarWord ? 33 : 65;
        return s_altKeyQuery() ? 5 : 129;
    default: return 17;
    }
}

// ---------------------------------------------------------------------------
// Item operations of the undo commands

int Plot::groupItems(int group, int slot, const QVector<int> &members, bool deselect, bool select)
{
    if (members.size() < 2)
        return slot;
    for (int m : members)
        if (!isUsed(*this, m) || m == kRoot || isGroupOrAncestor(*this, m, group))
            return slot;
    if (deselect)
        for (int m : members)
            deselectItemTree(m, false, true);
    const int g = items.addGroupItem(group, members.first(), GroupObject::UserGroup, slot);
    if (g < 0)
        return -1;
    for (int m : members) {
        items.unlinkOrderListItem(m);
        items.linkOrderListItem(g, -1, m);
    }
    items.recalcGroupFrame(g);
    if (select)
        selectItem(g, true);
    if (deselect || select)
        emit selectionChanged();
    return g;
}

QVector<int> Plot::ungroupItem(int groupItem, bool select)
{
    const GroupObject *g = isUsed(*this, groupItem) ? items.groupObjectOf(groupItem) : nullptr;
    if (!g || g->groupType != GroupObject::UserGroup)
        return {};
    const int parent = items.parentGroupOf(groupItem);
    QVector<int> members;
    for (int c : items.children(groupItem))
        members.append(c);
    for (int i = members.size() - 1; i >= 0; --i)
        items.unlinkOrderListItem(members.at(i));
    for (int m : qAsConst(members))
        items.linkOrderListItem(parent, groupItem, m);
    items.deleteOrderListItem(groupItem);
    if (select) {
        for (int m : qAsConst(members))
            selectItem(m, true);
        emit selectionChanged();
    }
    return members;
}

int Plot::shiftItem(int group, int item, bool towardFront, bool all)
{
    if (!items.isGroupItem(group) || !isUsed(*this, item))
        return -1;
    const int oldNext = items.order.at(item).next;
    if (towardFront) {
        const int after = oldNext >= 0 && !all ? items.order.at(oldNext).next : -1;
        items.unlinkOrderListItem(item);
        items.linkOrderListItem(group, after >= 0 ? after : -1, item);
    } else {
        const int previous = items.order.at(item).previous;
        if (previous >= 0) {
            const int before = all ? items.firstChildOf(group) : previous;
            items.unlinkOrderListItem(item);
            items.linkOrderListItem(group, before, item);
        }
    }
    items.updateItemArea(item);
    return oldNext;
}

void Plot::moveItemBefore(int group, int item, int before)
{
    if (!items.isGroupItem(group) || !isUsed(*this, item) || before == item)
        return;
    items.unlinkOrderListItem(item);
    items.linkOrderListItem(group, before >= 0 ? before : -1, item);
    items.updateItemArea(item);
}

void Plot::eraseLabel(int item)
{
    if (!isUsed(*this, item) || !items.order.at(item).isLabel())
        return;
    const int slot = items.order.at(item).itemIndex;
    if (slot < 0 || slot >= items.labels.size())
        return;
    const PlotLabel before = items.labels.at(slot);
    items.eraseLabel(slot);
    // The label is emptied already; the step records it for undo.
    editRecorder().pushEditLabel(item, before, items.labels.at(slot));
}

void Plot::replaceLabel(int item, const PlotLabel &label)
{
    if (!isUsed(*this, item) || !items.order.at(item).isLabel())
        return;
    const int slot = items.order.at(item).itemIndex;
    if (slot < 0 || slot >= items.labels.size())
        return;
    const int parent = items.parentGroupOf(item);
    if (parent != kRoot)
        items.updateItemArea(parent);
    items.updateLabelArea(slot);
    items.labels[slot] = label;
    items.labels[slot].flags = 0;
    items.updateLabelArea(slot);
    items.recalcGroupList(parent);
    if (parent != kRoot)
        items.updateItemArea(parent);
}

void Plot::replaceObject(int item, const PlotObject &holder)
{
    if (!isUsed(*this, item) || items.order.at(item).isLabel() || !holder.hasObject())
        return;
    const int slot = items.order.at(item).itemIndex;
    if (slot < 0 || slot >= items.objects.size())
        return;
    items.updateObjectArea(slot);
    items.objects[slot] = holder;
    items.objects[slot].flags = 0;
    items.updateObjectArea(slot);
}

void Plot::moveObjectToSlot(int item, int objectSlot)
{
    if (!isUsed(*this, item) || items.order.at(item).isLabel())
        return;
    const int from = items.order.at(item).itemIndex;
    if (from == objectSlot || objectSlot < 0 || objectSlot >= items.objects.size()
        || items.isObjectSlotUsed(objectSlot) || !items.isObjectSlotUsed(from))
        return;
    items.objects[objectSlot] = items.objects.at(from);
    items.objects[from].clear();
    items.order[item].itemIndex = qint16(objectSlot);
}
