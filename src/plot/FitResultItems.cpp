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
        if (TableObject *t = linkedTable(objectIndex)) {
            t->table.setLinkedToFit(false);
            m_items.deleteOrderListItem(c);
            return true;
        }
    }
    return false;
}

bool FitResultItems::removeEquationLabel(int labelIndex)
{
    for (int g : m_items.children(PlotItemList::kRoot)) {
        const GroupObject *group = m_items.groupObjectOf(g);
        if (!group || group->groupType != GroupObject::FitEquations)
            continue;
        for (int c : m_items.children(g)) {
            const PListObject &e = m_items.order.at(c);
            if (e.itemType != PListObject::LabelItem || e.itemIndex != labelIndex
                || !m_items.isLabelSlotUsed(labelIndex))
                continue;
            PlotLabel &label = m_items.labels[labelIndex];
            label.kind = PlotLabel::FreeText;
            label.variable = -1;
            m_items.deleteOrderListItem(c);
            return true;
        }
        return false;
    }
    return false;
}
