#pragma once

#include <QRectF>

class LegendBoxObject;
struct ObjectAttributes;
class PlotItemList;
class QPainter;

// The legends of a plot's items: a group of the main group (group type 7,
// or 8 for the second legend) whose first member may be the legend box and
// whose other members are its entries. Adds the box, fits it around the
// entries, lays the entries out in rows and columns, keeps them in variable
// order and measures them. Page points unless said otherwise; every walk is
// bounded by the order list's size.
class PlotLegendItems
{
public:
    explicit PlotLegendItems(PlotItemList &items) : m_items(items) {}

    // A legend box with that look as the group's first member; true when no
    // object slot or order entry was free (nothing is then left behind).
    bool addLegendBox(int group, const ObjectAttributes &look);
    // The legend box an order entry holds, null for anything else.
    LegendBoxObject *legendBoxOf(int item) const;
    // The first group of that type in the main group; -1 without either.
    int findLegendGroup(int groupType) const;

    // The box around the group's entries (bounds without margin) grown by
    // the box's margins; a group without entries is deleted when asked.
    void fitLegendBoxOfGroup(int group, bool removeEmpty);
    // The same for the main group's first legend of that type; negative
    // when there is no main group or no such legend.
    int fitLegendBox(int groupType, bool removeEmpty);
    // Lays the entries out in rows and columns inside the area (see
    // LegendArrangement), puts the box around them and moves the group to
    // the area's top. A group without entries is deleted.
    void arrangeLegendLabels(const QRectF &area, int group);
    // The box's plot rectangle for drawing into a target at another
    // resolution and text scale: the entries measured there, the margins
    // scaled by resolution / 72. At scale 1 the stored rectangle. Entries
    // are measured in the fonts' default resolution; textFactor brings
    // that to the device drawn on (see deviceTextFactor).
    QRectF legendBoxRectForOutput(int boxItem, double resolution, double scale, const QRectF &target,
                                  double textFactor = 1) const;
    // How much larger text draws on the painter's device than the fonts'
    // default resolution measures it: a printer's 300 dpi against a
    // screen's 96. 1 without a device.
    static double deviceTextFactor(const QPainter *painter);
    // That look on the box of both legends; negative without a main group.
    int setLegendBoxAttributes(const ObjectAttributes &look);
    // The widest entry (bounds with half a point of margin) of the item and
    // those after it in its chain; 0 when the entry is not in use.
    double widestLabelFrom(int item) const;
    // The group's entries relinked at its end in variable order (a negative
    // variable counts as variable + 99) unless they are in order already;
    // other members stay where they are.
    void sortLegendLabels(int group);

private:
    // The order entry holds a label in use.
    bool isLabelEntry(int item) const;
    QRectF entryBounds(int item, int mode) const;

    PlotItemList &m_items;
};
