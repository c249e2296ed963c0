/*
 * Copies a group's four numbers between the plot object and the record's short fields.
 */
#include "files/CarbonGroupObject.h"

#include "objects/GroupObject.h"

Carbon_GroupObject::Carbon_GroupObject(const PlotObject &holder)
    : Carbon_ShortFieldsObject(holder, heldAs<GroupObject>(holder))
{
    if (const GroupObject *group = heldAs<GroupObject>(holder)) {
        // The slot order is the record's layout and has to match toPlotObject, or a group read
        // back would have its numbers exchanged.
        fields[0] = group->firstMember;
        fields[1] = group->groupType;
        fields[2] = group->selectedMember;
        fields[3] = group->hitMember;
    }
}

PlotObject &Carbon_GroupObject::toPlotObject(PlotObject &holder) const
{
    auto *group = makeRectObject<GroupObject>(holder);
    group->firstMember = fields[0];
    group->groupType = fields[1];
    group->selectedMember = fields[2];
    group->hitMember = fields[3];
    return holder;
}
