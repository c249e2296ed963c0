#pragma once

class PlotItemList;
class TableObject;

// The items of a plot that show curve-fit results: the equation labels of
// the root's fit-equation group and the tables linked to a fit. Every walk
// is bounded by the order list's size.
class FitResultItems
{
public:
    explicit FitResultItems(PlotItemList &items) : m_items(items) {}

    // The table of that object slot when it is in use and linked to a fit.
    TableObject *linkedTable(int objectIndex) const;
    // Object slots in use that hold tables linked to a fit.
    int countLinkedTables() const;
    // Removes the linked table of that object slot from the group's chain
    // (groups walked into); its link is cleared first, so deleting it does
    // not reach back into the fits. True when one was removed.
    bool removeFitTable(int group, int objectIndex);
    // Removes the fit-equation group's label of that label slot as a
    // free-text label of no variable. True when one was removed.
    bool removeEquationLabel(int labelIndex);

private:
    bool removeFitTableIn(int group, int objectIndex, int depth);

    PlotItemList &m_items;
};
