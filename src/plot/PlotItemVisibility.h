#pragma once

class PlotItemList;

// Showing and hiding the items a plot makes itself: the legends, the title,
// the fit-equation group and the tables of fit results. Whatever is hidden
// is deselected too, so no hidden item stays under an edit. The settings
// switches and the window's menus are the plot's business.
class PlotItemVisibility
{
public:
    explicit PlotItemVisibility(PlotItemList &items) : m_items(items) {}

    // Both legends of the main group, then its frame and the modified mark;
    // negative without a main group.
    int setLegendsHidden(bool hide);
    // The title (the main group's first title label), then the main group's
    // frame; nothing without a title.
    void setTitleHidden(bool hide);
    // The root's fit-equation group and every fit table, then the modified
    // mark.
    void setFitEquationsVisible(bool show);
    // Every table linked to a fit in the group's chain, groups walked into.
    void setFitTablesVisible(bool show, int group);

    // The main group's first title label, -1 for none.
    int findTitleItem() const;

private:
    void setShown(int item, bool show);
    void deselectMembers(int group);
    void setFitTablesVisibleIn(bool show, int group, int depth);

    PlotItemList &m_items;
};
