#include "dialogs/PlotSelectionRules.h"

#include "dialogs/PlotSelectionRoleSlots.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTypes.h"

#include <algorithm>

using namespace PlotSelectionMode;

namespace {

constexpr int MaxVariables = PlotDataSelection::MaxVariables;

QVector<qint16> columnsOf(const QVector<int> &rows, int keep)
{
    QVector<qint16> columns;
    for (int i = 0; i < rows.size() && i < keep; ++i)
        columns.append(qint16(rows.at(i)));
    return columns;
}

} // namespace

bool PlotSelectionRules::groupFromRoles(Flags mode, const PlotSelectionRoleSlots &roles, int windowIndex,
                                        int windowId, PlotSelectionGroup &group)
{
    group = PlotSelectionGroup();
    if (windowIndex < 0)
        return false;
    group.windowIndex = windowIndex;
    group.secondWindowId = windowId;
    bool complete = true;

    if (mode & (ModeX | ModeX1X2)) {
        const int row = roles.firstRowWith(PlotSelectionRoleSlots::RoleX | PlotSelectionRoleSlots::RoleX2);
        if (row < 0)
            return false;
        group.flags |= PlotSelectionGroup::HasX;
        group.xColumn = qint16(row);
        if (mode & ModeX1X2)
            group.flags |= roles.roles(row) & PlotSelectionRoleSlots::RoleX2 ? PlotSelectionGroup::XIsX2
                                                                              : PlotSelectionGroup::XIsX1;
        else if (mode & ModePolar)
            group.flags |= PlotSelectionGroup::XIsTheta;
    }

    if (mode & (ModeY | ModeSecondList)) {
        const QVector<int> y = roles.rowsWith(PlotSelectionRoleSlots::RoleY);
        if ((mode & ModeTwoY) && y.size() < 2) {
            complete = false;
        } else if (!y.isEmpty()) {
            group.flags |= PlotSelectionGroup::HasColumns;
            if (mode & ModeSecondList)
                group.flags |= PlotSelectionGroup::YIsY1;
            else if (mode & ModePolar)
                group.flags |= PlotSelectionGroup::YIsR;
            group.yColumns = columnsOf(y, mode & ModeOneY ? 1 : MaxVariables);
            group.yCount = qint16(group.yColumns.size());
        }
        if (mode & ModeSecondList) {
            const QVector<int> second = roles.rowsWith(PlotSelectionRoleSlots::RoleSecond);
            if (!second.isEmpty()) {
                group.flags |= PlotSelectionGroup::HasColumns | PlotSelectionGroup::HasSecondList;
                if (mode & ModeMarker)
                    group.flags |= PlotSelectionGroup::SecondIsMarker;
                group.y2Columns = columnsOf(second, mode & ModeOneSecond ? 1 : MaxVariables);
                group.y2Count = qint16(group.y2Columns.size());
            }
        }
        if (group.yColumns.isEmpty() && group.y2Columns.isEmpty())
            complete = false;
    }
    return complete;
}

QVector<PlotSelectionGroup> PlotSelectionRules::groupsFromSelection(Flags mode, const PlotDataSelection &selection,
                                                                    const QVector<int> &offeredIds)
{
    QVector<PlotSelectionGroup> groups;
    const int entries = mode & ModeOneGroup ? std::min(selection.count(), 1) : selection.count();
    for (int i = 0; i < entries; ++i) {
        const PlotDataSelectionEntry &e = selection.entries[i];
        PlotSelectionGroup g;
        g.windowIndex = std::max(0, int(offeredIds.indexOf(e.dataWindowId)));
        g.secondWindowId = e.secondWindowId;
        for (int j = 0; j < e.usedColumns(); ++j) {
            const qint16 column = e.columns[size_t(j)];
            if (j == 0 && (mode & (ModeX | ModeX1X2))) {
                g.flags |= PlotSelectionGroup::HasX;
                g.xColumn = column;
                if (mode & ModeX1X2)
                    g.flags |= selection.isSecondXGroup(i) ? PlotSelectionGroup::XIsX2 : PlotSelectionGroup::XIsX1;
                else if (mode & ModePolar)
                    g.flags |= PlotSelectionGroup::XIsTheta;
            } else if (mode & (ModeY | ModeSecondList)) {
                g.flags |= PlotSelectionGroup::HasColumns;
                if ((mode & ModeSecondList) && e.columnFlag(j)) {
                    g.flags |= PlotSelectionGroup::HasSecondList;
                    if (mode & ModeMarker)
                        g.flags |= PlotSelectionGroup::SecondIsMarker;
                    g.y2Columns.append(column);
                } else {
                    if (mode & ModeSecondList)
                        g.flags |= PlotSelectionGroup::YIsY1;
                    else if (mode & ModePolar)
                        g.flags |= PlotSelectionGroup::YIsR;
                    g.yColumns.append(column);
                }
            }
        }
        g.yCount = qint16(g.yColumns.size());
        g.y2Count = qint16(g.y2Columns.size());
        groups.append(g);
    }
    return groups;
}

int PlotSelectionRules::buildSelection(int plotType, Flags mode, const QVector<PlotSelectionGroup> &groups,
                                       const QVector<int> &offeredIds, PlotDataSelection &selection)
{
    const int n = std::min(int(groups.size()), MaxGroups);
    if (n == 0 || offeredIds.isEmpty())
        return NoDataMessage;

    int firstXGroups = 0;
    int secondXGroups = 0;
    int yColumns = 0;
    int secondColumns = 0;
    // A selection entry holds 100 columns; a group may gather 99 Y and 99
    // second-list columns besides its X.
    bool oversized = false;
    for (int k = 0; k < n; ++k) {
        const PlotSelectionGroup &g = groups.at(k);
        if (g.hasX())
            ++(g.isSecondX() ? secondXGroups : firstXGroups);
        yColumns += g.yColumns.size();
        if (g.hasSecondList())
            secondColumns += g.y2Columns.size();
        oversized = oversized || g.entryColumnCount() > PlotDataSelectionEntry::MaxColumns;
    }

    const bool boxLike = plotType == PlotType::Box || plotType == PlotType::Percentile;
    if ((mode & ModeX) && (mode & ModeX1X2)) {
        if (firstXGroups == 0 || secondXGroups == 0)
            return BothXMessage;
    } else if ((mode & ModeX) && firstXGroups + secondXGroups == 0) {
        return NeedXMessage;
    }
    if (boxLike) {
        if (secondColumns > 0 && yColumns == 0)
            return BothYMarkerMessage;
    } else if ((mode & ModeY) && (mode & ModeSecondList)) {
        if (yColumns == 0 || secondColumns == 0)
            return BothYMessage;
        if (yColumns + secondColumns > MaxVariables)
            return TooManyMessage;
    } else if (mode & ModeY) {
        if (yColumns == 0)
            return NeedYMessage;
        if (yColumns > MaxVariables)
            return TooManyMessage;
    }
    if (oversized)
        return TooManyMessage;

    PlotDataSelection out;
    for (int k = 0; k < n; ++k) {
        const PlotSelectionGroup &g = groups.at(k);
        const int index = g.windowIndex >= 0 && g.windowIndex < offeredIds.size() ? g.windowIndex : 0;
        (void)out.appendEntry(offeredIds.at(index));
        PlotDataSelectionEntry &e = out.entries[k];
        e.secondWindowId = g.secondWindowId;
        if (g.hasX())
            (void)e.appendColumn(g.xColumn, 0);
        for (qint16 c : g.yColumns)
            (void)e.appendColumn(c, 0);
        if (g.hasSecondList()) {
            for (qint16 c : g.y2Columns)
                (void)e.appendColumn(c, 1);
        }
        if (g.isSecondX())
            e.groupWord = qint32(0x80000000u);
    }
    selection = out;
    return 0;
}
