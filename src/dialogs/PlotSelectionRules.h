#pragma once

#include "dialogs/PlotSelectionGroup.h"
#include "dialogs/PlotSelectionLayout.h"

#include <QVector>

class PlotDataSelection;
class PlotSelectionRoleSlots;

// The decisions of the variable selection dialog that need no widget:
// the group the checks form, the groups a plot's selection shows, and the
// selection that the groups make for a plot type.
class PlotSelectionRules
{
public:
    // A selection has at most 40 groups.
    static constexpr int MaxGroups = 40;
    // ErrorStrings numbers of the refusals.
    static constexpr int NoDataMessage = 117;
    static constexpr int BothXMessage = 118;
    static constexpr int NeedXMessage = 120;
    static constexpr int BothYMarkerMessage = 121;
    static constexpr int BothYMessage = 122;
    static constexpr int TooManyMessage = 123;
    static constexpr int NeedYMessage = 124;

    // The group the roles of the shown window's rows form, for the window
    // at windowIndex (-1 for none) with that id. False when they form no
    // complete group; the group is then partly filled.
    [[nodiscard]] static bool groupFromRoles(PlotSelectionMode::Flags mode, const PlotSelectionRoleSlots &roles,
                                             int windowIndex, int windowId, PlotSelectionGroup &group);

    // The groups a selection shows: one per entry (only the first in a
    // one-group mode), against the offered window of the entry's id (the
    // first when it is not offered).
    static QVector<PlotSelectionGroup> groupsFromSelection(PlotSelectionMode::Flags mode,
                                                           const PlotDataSelection &selection,
                                                           const QVector<int> &offeredIds);

    // The selection of the groups (the first 40), checked for the plot
    // type: 0 with the selection written, else the ErrorStrings number of
    // the refusal with the selection left as it was.
    static int buildSelection(int plotType, PlotSelectionMode::Flags mode, const QVector<PlotSelectionGroup> &groups,
                              const QVector<int> &offeredIds, PlotDataSelection &selection);
};
