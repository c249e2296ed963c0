/*
 * Finds the plot items that show fit results and takes them off the plot, working directly on the
 * item list it was given. Entries of the order list form groups, and each entry names a slot in
 * the object or label array. The walks go down the groups until an entry's type and slot number
 * match, change the item's own state and then delete the entry. One test decides what counts as a
 * fit's table, for counting and for removal alike.
 */
#include "plot/FitResultItems.h"

#include "objects/GroupObject.h"
#include "objects/TableObject.h"
#include "plot/PlotItemList.h"

TableObject *FitResultItems::linkedTable(int objectIndex) const
{
    if (!m_items.isObjectSlotUsed(objectIndex))
        return nullptr;
    AbstractPObject *o = m_items.objects.at(objectIndex).object();
    if (!o || o->kind != AbstractPObject::Table)
        return nullptr;
    auto *t = static_cast<TableObject *>(o);
    return t->table.isLinkedToFit() ? t : nullptr;
}

int FitResultItems::countLinkedTables() const
{
    int n = 0;
    for (int i = 0; i < m_items.objects.size(); ++i)
        n += linkedTable(i) != nullptr;
    return n;
}

bool FitResultItems::removeFitTable(int group, int objectIndex)
{
    return removeFitTableIn(group, objectIndex, 0);
}

bool FitResultItems::removeFitTableIn(int group, int objectIndex, int depth)
{
    // Properly nested groups cannot go deeper than the list has entries, so a greater depth means
    // a group contains itself; the walk then gives up.
    if (depth > m_items.order.size())
        return false;
    for (int c : m_items.children(group)) {
        if (m_items.isGroupItem(c)) {
            if (removeFitTableIn(c, objectIndex, depth + 1))
                return true;
            continue;
        }
        const PListObject &e = m_items.order.at(c);
        if (e.itemType != PListObject::ObjectItem || e.itemIndex != objectIndex)
            continue;
        // An entry that matches the slot but whose table is not linked is left alone, and the
        // search goes on.
        if (TableObject *t = linkedTable(objectIndex)) {
            t->table.setLinkedToFit(false);
            m_items.deleteOrderListItem(c);
            // Stops at once, because the child list being walked and the reference e date from
            // before the deletion.
            return true;
        }
    }
    return false;
}

namespace {

// The fit-equation group at or below group (the fit pass puts it under the
// plot's main object, older plots at the root); -1 when there is none.
int findEquationGroup(const PlotItemList &items, int group, int depth)
{
    if (depth > items.order.size())
        return -1;
    for (int g : items.children(group)) {
        if (!items.isGroupItem(g))
            continue;
        const GroupObject *o = items.groupObjectOf(g);
        if (o && o->groupType == GroupObject::FitEquations)
            return g;
        // Depth first: a group's inner groups are searched before its next sibling, and the first
        // match wins.
        const int inner = findEquationGroup(items, g, depth + 1);
        if (inner >= 0)
            return inner;
    }
    return -1;
}

} // namespace

bool FitResultItems::removeEquationLabel(int labelIndex)
{
    const int g = findEquationGroup(m_items, PlotItemList::kRoot, 0);
    if (g < 0)
        return false;
    for (int c : m_items.children(g)) {
        const PListObject &e = m_items.order.at(c);
        if (e.itemType != PListObject::LabelItem || e.itemIndex != labelIndex || !m_items.isLabelSlotUsed(labelIndex))
            continue;
        PlotLabel &label = m_items.labels[labelIndex];
        label.kind = PlotLabel::FreeText;
        label.variable = -1;
        m_items.deleteOrderListItem(c);
        return true;
    }
    return false;
}
