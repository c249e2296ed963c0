// What lies under a point of a plot and how a click or a band changes the
// selection. Every walk into groups carries its depth and stops beyond the
// order list's size, so a damaged tree cannot loop.

#include "plot/Plot.h"

#include "objects/GroupObject.h"
#include "objects/PlotDataObject.h"
#include "plot/PlotTypes.h"

namespace {

constexpr int kRoot = PlotItemList::kRoot;

bool isUsed(const Plot &plot, int item)
{
    return plot.items.isOrderSlotUsed(item);
}

AbstractPObject *objectAt(const Plot &plot, int item)
{
    if (!isUsed(plot, item))
        return nullptr;
    const PListObject &e = plot.items.order.at(item);
    if (e.isLabel() || !plot.items.isObjectSlotUsed(e.itemIndex))
        return nullptr;
    return plot.items.objects.at(e.itemIndex).object();
}

PlotDataObject *plotDataAt(const Plot &plot, int item)
{
    AbstractPObject *o = objectAt(plot, item);
    return o && o->kind == AbstractPObject::PlotData ? static_cast<PlotDataObject *>(o) : nullptr;
}

// The groups whose members are hit and band-selected in their place.
bool isTransparentGroup(const GroupObject *g)
{
    return g && (g->groupType == GroupObject::MainGroup || g->groupType == GroupObject::BuilderLabels);
}

// The visible children of a group, front-most first.
QVector<int> childrenFrontFirst(const Plot &plot, int group)
{
    QVector<int> out;
    for (int c : plot.items.children(group))
        if (plot.items.order.at(c).isVisible())
            out.prepend(c);
    return out;
}

// Whether a plot-data object has a part under the point; the part found
// becomes its hit part.
bool hitPlotPart(Plot &plot, PlotDataObject *data, const QPointF &p, int selectionMode)
{
    data->hitElement = -1;
    if (plot.settings.plotType == PlotType::Pie)
        return data->hitPieSlice(plot.items, p);
    return data->hitAxis(plot.items, p, selectionMode);
}

int hitTestIn(Plot &plot, int group, const QPointF &p, int &handle, bool returnInner, int filter, int depth)
{
    if (!plot.items.isGroupItem(group) || depth > plot.items.order.size())
        return -1;
    for (int c : childrenFrontFirst(plot, group)) {
        const PListObject &e = plot.items.order.at(c);
        const bool selected = e.flags & PListObject::Selected;
        if (e.isLabel()) {
            if ((filter != 0 && filter != -1) || !plot.items.isLabelSlotUsed(e.itemIndex))
                continue;
            const PlotLabel &label = plot.items.labels.at(e.itemIndex);
            if (selected) {
                const int h = label.handleAt(plot, p);
                if (h >= 0) {
                    handle = h;
                    return c;
                }
            }
            if (label.contains(plot, p))
                return c;
            continue;
        }
        AbstractPObject *o = objectAt(plot, c);
        if (!o)
            continue;
        const bool isGroup = o->kind == AbstractPObject::Group;
        if (filter != -1 && filter != o->kind && !isGroup)
            continue;
        auto *data = o->kind == AbstractPObject::PlotData ? static_cast<PlotDataObject *>(o) : nullptr;
        if (!selected || (filter != -1 && filter != o->kind)) {
            if (isGroup) {
                const int inner = hitTestIn(plot, c, p, handle, returnInner, filter, depth + 1);
                if (inner < 0)
                    continue;
                if (returnInner || isTransparentGroup(static_cast<GroupObject *>(o)))
                    return inner;
                handle = -1;
                return c;
            }
            if (!o->contains(plot.items, p))
                continue;
            if (data && !hitPlotPart(plot, data, p, 0))
                continue;
            return c;
        }
        const int h = o->hitHandle(plot.items, p, e.selectionMode());
        if (h >= 0) {
            handle = h;
            return c;
        }
        if (isGroup && !o->contains(plot.items, p)) {
            // A selected group is hit through its members as well.
            int ignored = -1;
            if (hitTestIn(plot, c, p, ignored, true, filter, depth + 1) < 0)
                continue;
        } else if (!isGroup && !o->contains(plot.items, p)) {
            continue;
        }
        if (data) {
            if (!hitPlotPart(plot, data, p, e.selectionMode()) && !(e.flags & PListObject::PartSelected))
                data->hitElement = -1;
            return c;
        }
        if (isGroup) {
            auto *g = static_cast<GroupObject *>(o);
            if (g->isLegendGroup()) {
                g->hitMember = -1;
                if (!plot.dataSelection.isEmpty()) {
                    for (int m : childrenFrontFirst(plot, c)) {
                        const PListObject &me = plot.items.order.at(m);
                        if (me.isLabel() && plot.items.isLabelSlotUsed(me.itemIndex)
                            && plot.items.labels.at(me.itemIndex).contains(plot, p)) {
                            g->hitMember = qint16(m);
                            break;
                        }
                    }
                }
            }
        }
        return c;
    }
    return -1;
}

int selectInRectIn(Plot &plot, int group, const QRectF &r, bool deep, int mode, int filter, int depth)
{
    if (!plot.items.isGroupItem(group) || depth > plot.items.order.size())
        return 0;
    int n = 0;
    for (int c : childrenFrontFirst(plot, group)) {
        const int kind = plot.items.itemKind(c);
        const bool isGroup = plot.items.isGroupItem(c);
        if (filter != -1 && kind != filter && !isGroup)
            continue;
        if (isGroup && (deep || isTransparentGroup(plot.items.groupObjectOf(c)))) {
            n += selectInRectIn(plot, c, r, deep, mode, filter, depth + 1);
            continue;
        }
        const QRectF b = plot.itemBounds(c, 0, false);
        if (b.isNull())
            continue;
        if (b.left() >= r.left() && b.right() <= r.right() && b.top() >= r.top() && b.bottom() <= r.bottom()) {
            plot.applySelectionClick(c, mode, false, true);
            ++n;
        }
    }
    return n;
}

} // namespace

int Plot::hitTest(int group, const QPointF &pagePoint, int &handle, bool returnInner, int kindFilter)
{
    handle = -1;
    return hitTestIn(*this, group, pagePoint, handle, returnInner, kindFilter, 0);
}

bool Plot::clickSelect(int item, int handle, Qt::KeyboardModifiers modifiers)
{
    if (!isUsed(*this, item))
        return false;
    currentItem = item;
    // Shift alone adds to the selection.
    const bool additive = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
            == Qt::ShiftModifier;
    PListObject &e = items.order[item];
    bool changed = false;
    if (!(e.flags & PListObject::Selected)) {
        if (!additive)
            changed = deselectAllItems(kRoot, true) > 0;
        changed = selectItems(kRoot, item, true) > 0 || changed;
    } else if (handle >= 0) {
        AbstractPObject *o = objectAt(*this, item);
        if (o && o->kind == AbstractPObject::Bezier && (e.flags & PListObject::PartSelected)) {
            e.setPointEditing(true);
            repaintPageRect(itemBounds(item, 2, false));
            changed = true;
        }
    } else if (additive) {
        changed = deselectItemTree(item, false, true) > 0;
    } else {
        AbstractPObject *o = objectAt(*this, item);
        if (PlotDataObject *data = plotDataAt(*this, item)) {
            if (data->hasHitElement()) {
                e.setPartSelected(true);
                data->selectedElement = data->hitElement;
                changed = true;
            }
        } else if (o && o->kind == AbstractPObject::Group && static_cast<GroupObject *>(o)->isLegendGroup()) {
            auto *g = static_cast<GroupObject *>(o);
            e.setPartSelected(g->hitMember >= 0);
            g->selectedMember = g->hitMember;
            changed = true;
        }
        if (e.flags & PListObject::PointEditing) {
            e.setPointEditing(false);
            changed = true;
        }
        if (changed)
            repaintPageRect(itemBounds(item, 2, false));
    }
    if (changed)
        emit selectionChanged();
    return changed;
}

int Plot::selectItemsInRect(int group, const QRectF &pageRect, bool deep, int mode, int kindFilter)
{
    return selectInRectIn(*this, group, pageRect.normalized(), deep, mode, kindFilter, 0);
}

bool Plot::hasSelectedPlotPart(int item) const
{
    const PlotDataObject *data = plotDataAt(*this, item);
    return data && (items.order.at(item).flags & PListObject::PartSelected) && data->hasSelectedElement();
}
