#include "plot/PlotItemVisibility.h"

#include "objects/GroupObject.h"
#include "objects/TableObject.h"
#include "plot/PlotItemHost.h"
#include "plot/PlotItemList.h"

void PlotItemVisibility::setShown(int item, bool show)
{
    PListObject &e = m_items.order[item];
    if (!show) {
        e.setSelected(false);
        e.setPartSelected(false);
        e.setPointEditing(false);
    }
    // The area is repainted where the item was and where it now shows.
    m_items.updateItemArea(item);
    e.setVisible(show);
    m_items.updateItemArea(item);
}

void PlotItemVisibility::deselectMembers(int group)
{
    for (int c : m_items.children(group)) {
        PListObject &e = m_items.order[c];
        e.setSelected(false);
        e.setPartSelected(false);
        e.setPointEditing(false);
    }
}

int PlotItemVisibility::setLegendsHidden(bool hide)
{
    const int main = m_items.findMainGroup();
    if (main < 0)
        return -1;
    for (int c : m_items.children(main)) {
        const GroupObject *g = m_items.groupObjectOf(c);
        if (!g || !g->isLegendGroup())
            continue;
        if (hide)
            deselectMembers(c);
        setShown(c, !hide);
    }
    m_items.recalcGroupFrame(main);
    if (PlotItemHost *host = m_items.host())
        host->markWindowModified(true);
    return 0;
}

int PlotItemVisibility::findTitleItem() const
{
    const int main = m_items.findMainGroup();
    if (main < 0)
        return -1;
    for (int c : m_items.children(main))
        if (m_items.itemKind(c) == PlotItemList::LabelItemKind
            && m_items.labelKind(m_items.order.at(c).itemIndex) == PlotLabel::Title)
            return c;
    return -1;
}

void PlotItemVisibility::setTitleHidden(bool hide)
{
    const int title = findTitleItem();
    if (title < 0)
        return;
    setShown(title, !hide);
    m_items.recalcMainGroupFrame();
}

void PlotItemVisibility::setFitEquationsVisible(bool show)
{
    for (int c : m_items.children(PlotItemList::kRoot)) {
        const GroupObject *g = m_items.groupObjectOf(c);
        if (!g || g->groupType != GroupObject::FitEquations)
            continue;
        if (!show)
            deselectMembers(c);
        setShown(c, show);
        break;
    }
    setFitTablesVisible(show, PlotItemList::kRoot);
    if (PlotItemHost *host = m_items.host())
        host->markWindowModified(true);
}

void PlotItemVisibility::setFitTablesVisible(bool show, int group)
{
    setFitTablesVisibleIn(show, group, 0);
}

void PlotItemVisibility::setFitTablesVisibleIn(bool show, int group, int depth)
{
    if (depth > m_items.order.size())
        return;
    for (int c : m_items.children(group)) {
        if (m_items.isGroupItem(c)) {
            setFitTablesVisibleIn(show, c, depth + 1);
            continue;
        }
        if (m_items.itemKind(c) != AbstractPObject::Table)
            continue;
        const auto *t = static_cast<const TableObject *>(m_items.objects.at(m_items.order.at(c).itemIndex).object());
        if (t && t->table.isLinkedToFit())
            setShown(c, show);
    }
}
