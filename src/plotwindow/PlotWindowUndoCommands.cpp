/*
 * Runs and takes back the changes a user makes to a plot window's items, page and display, by
 * calling into the plot and its item list. Each redo or undo reaches the plot through the window,
 * changes it, and then signals the selection or repaints where the called method is not relied on
 * to do so. Commands name items by order index, so what one run obtains (an index, a follower, a
 * member list) is stored for the opposite run. Moves, edits, resizes and selections that follow
 * one another can collapse into one step, which keeps the oldest "before" state and takes the
 * newest "after" state. The recalculation commands act in one direction and depend on their place
 * in the stack relative to the changes they serve.
 */
#include "plotwindow/PlotWindowUndoCommands.h"

#include "core/AppServices.h"
#include "objects/AbstractPObject.h"
#include "objects/GroupObject.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"

#include <QDataStream>

#include <algorithm>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
// Makes the base constructor skip the text lookup: the legend commands then set a literal text of
// their own, and the tool refresh commands stay without one.
constexpr int kNoText = -1;

// Texts (MiscStrings).
constexpr int kAddGroupText = 495;
constexpr int kAddLabelText = 499;
constexpr int kDeleteObjectText = 502;
constexpr int kGroupObjectsText = 517;
constexpr int kUngroupObjectText = 518;
constexpr int kEditLabelText = 535;
constexpr int kMoveText = 510;
constexpr int kMovePieSegmentText = 554;
constexpr int kResizeObjectText = 552;
constexpr int kMoveLineText = 525;
constexpr int kSelectText = 483;
constexpr int kShiftPositionText = 526;
constexpr int kResizePlotText = 553;
constexpr int kSetBackgroundText = 557;
constexpr int kRebuildText = 516;
constexpr int kRecalcGroupFrameText = 523;
constexpr int kUndoRecalcGroupFramesText = 524;
constexpr int kDoRecalcGroupListText = 527;
constexpr int kUndoRecalcGroupListText = 528;

// Add and edit texts by object kind, in kind order.
struct KindTexts
{
    int kind, addText, editText;
};
// Searched from the top by kind, so the order of the rows does not affect the result. Picture and
// MacPict have separate rows with the same two texts.
constexpr KindTexts kKindTexts[] = {
    {AbstractPObject::Line, 492, 544},    {AbstractPObject::Box, 486, 538},
    {AbstractPObject::RBox, 487, 539},    {AbstractPObject::Oval, 488, 540},
    {AbstractPObject::Polygon, 489, 541}, {AbstractPObject::Arc, 490, 542},
    {AbstractPObject::Bezier, 491, 543},  {AbstractPObject::Table, 493, 545},
    {AbstractPObject::MacPict, 494, 546}, {AbstractPObject::Group, 495, 547},
    {AbstractPObject::PlotData, 496, 548}, {AbstractPObject::Layout, 497, 549},
    {AbstractPObject::Image, 498, 550},   {AbstractPObject::Picture, 494, 546},
};
// Used for a kind that has no row in kKindTexts.
constexpr int kAddObjectText = 485;
constexpr int kEditObjectText = 537;

// Texts of the display switches: shown, hidden.
constexpr int kSwitchTexts[3][2] = {{529, 530}, {531, 532}, {533, 534}};

} // namespace

// Box with edit set matches the second row and gives 538, without edit 486. A kind that is not
// listed gives 537 or 485, so a new object kind still gets a text before it has a row.
int objectCommandTextId(int kind, bool edit)
{
    for (const KindTexts &t : kKindTexts)
        if (t.kind == kind)
            return edit ? t.editText : t.addText;
    return edit ? kEditObjectText : kAddObjectText;
}

PlotWindowCommand::PlotWindowCommand(PlotWindow *window, int textId) : m_window(window)
{
    if (textId != kNoText)
        setText(appText(textId));
}

// Dereferences the window's plot without a check, so the window must have its plot whenever a
// command is built from it, run or undone.
Plot &PlotWindowCommand::plot() const
{
    return *m_window->plot();
}

void PlotWindowCommand::repaint() const
{
    plot().redrawPage();
}

// The signal goes out before the page is redrawn, so directly connected slots have already reacted
// to the new selection when the redraw is asked for.
void PlotWindowCommand::notify() const
{
    emit plot().selectionChanged();
    repaint();
}

// A stored parent can have been dissolved or deleted since the command was made. Callers that
// write the result back to m_parent stay with the root from then on, even if the group appears
// again later.
int PlotWindowCommand::liveGroup(int group) const
{
    return plot().items.isGroupItem(group) ? group : kRoot;
}

// Adding, deleting, grouping -------------------------------------------------

PWin_AddGroup::PWin_AddGroup(PlotWindow *window, int parent, int before, int subtype, int wantedIndex, bool notify,
                             bool deselectFirst)
    : PlotWindowCommand(window, kAddGroupText), m_parent(parent), m_before(before), m_subtype(subtype),
      m_orderIndex(wantedIndex), m_notify(notify), m_deselectFirst(deselectFirst)
{
}

// m_orderIndex serves as both request and result: it starts as the caller's wanted index, and what
// addGroupItem returns replaces it for undo and for the next redo.
void PWin_AddGroup::redo()
{
    m_parent = liveGroup(m_parent);
    if (m_deselectFirst)
        plot().deselectAllItems(m_parent, true);
    m_orderIndex = plot().items.addGroupItem(m_parent, m_before, m_subtype, m_orderIndex);
    // Deselecting changes the selection too, so it needs the signal even when the caller did not
    // ask for one.
    if (m_notify || m_deselectFirst)
        notify();
}

// Takes away the group only. Items that m_deselectFirst deselected in redo are not selected again,
// and so that flag plays no part in the notification here.
void PWin_AddGroup::undo()
{
    // An index of -1 means that there is no added item to delete.
    if (m_orderIndex != -1)
        plot().items.deleteOrderListItem(m_orderIndex);
    if (m_notify)
        notify();
}

PWin_AddLabel::PWin_AddLabel(PlotWindow *window, const PlotLabel &label, int parent, int before, bool select,
                             bool deselectFirst)
    : PlotWindowCommand(window, kAddLabelText), m_label(label), m_parent(parent), m_before(before),
      m_select(select), m_deselectFirst(deselectFirst)
{
}

// The first run passes -1 as the wanted index, and later runs pass the index obtained before. The
// parent is checked first because both the deselection and the add work inside it.
void PWin_AddLabel::redo()
{
    m_parent = liveGroup(m_parent);
    if (m_deselectFirst)
        plot().deselectAllItems(m_parent, true);
    m_orderIndex = plot().items.addNewLabelItem(m_label, m_parent, m_before, m_orderIndex, m_select);
    if (m_select || m_deselectFirst)
        notify();
}

void PWin_AddLabel::undo()
{
    if (m_orderIndex != -1)
        plot().items.deleteOrderListItem(m_orderIndex);
    if (m_select)
        notify();
}

PWin_AddObject::PWin_AddObject(PlotWindow *window, const PlotObject &holder, int parent, int before, bool select,
                               bool deselectFirst)
    : PlotWindowCommand(window, objectCommandTextId(holder.kind(), false)), m_object(holder), m_parent(parent),
      m_before(before), m_select(select), m_deselectFirst(deselectFirst)
{
}

// Adds from the command's own m_object, so a redo does not depend on the item that undo deleted.
void PWin_AddObject::redo()
{
    m_parent = liveGroup(m_parent);
    if (m_deselectFirst)
        plot().deselectAllItems(m_parent, true);
    m_orderIndex = plot().items.addObjectItem(m_object, m_parent, m_before, m_orderIndex, m_select);
    if (m_select || m_deselectFirst)
        notify();
}

void PWin_AddObject::undo()
{
    if (m_orderIndex != -1)
        plot().items.deleteOrderListItem(m_orderIndex);
    if (m_select)
        notify();
}

PWin_DeleteOrderListItem::PWin_DeleteOrderListItem(PlotWindow *window, int parent, int item, bool reselect)
    : PlotWindowCommand(window, kDeleteObjectText), m_parent(parent), m_item(item), m_reselect(reselect)
{
    // Groups that the delete leaves empty go with it (recalcGroupList
    // removes them): the snapshot holds the outermost of them, so that
    // undo brings them back too.
    const PlotItemList &items = plot().items;
    // Climbs while the item is the only child of its group. If label 7 is alone in group 5, and
    // group 5 has a sibling in group 3, then m_taken goes from 7 to 5 and stops there, because
    // group 3 has two children. A main group or a builder label group also ends the climb, as does
    // the root.
    m_taken = item;
    // The bound ends the walk even if the parent links should form a loop, since no real nesting
    // is deeper than the number of order slots.
    for (int steps = 0; steps <= items.order.size(); ++steps) {
        const int up = items.parentGroupOf(m_taken);
        const GroupObject *g = up != kRoot && items.isOrderSlotUsed(up) ? items.groupObjectOf(up) : nullptr;
        if (!g || g->groupType == GroupObject::MainGroup || g->groupType == GroupObject::BuilderLabels
            || items.countChildren(up) != 1)
            break;
        m_taken = up;
    }
    // The caller's parent is one of the groups that go away here, so the recalculation and the
    // undo must use the parent of the outermost one: group 3 in the example above.
    if (m_taken != item)
        m_parent = items.parentGroupOf(m_taken);
    // Read now, because the link to the following sibling is lost once redo has deleted the item.
    if (items.isOrderSlotUsed(m_taken))
        m_follower = items.order.at(m_taken).next;
    QDataStream out(&m_snapshot, QIODevice::WriteOnly);
    plot().writeItemSnapshot(out, m_taken);
}

// Deletes the outermost emptied group rather than the item itself, then recalculates the group
// that remains around it.
void PWin_DeleteOrderListItem::redo()
{
    plot().items.deleteOrderListItem(m_taken);
    plot().items.recalcGroupList(m_parent);
    notify();
}

// Writes nothing back to m_taken or m_item: both rely on the snapshot restoring the items at their
// old indices, which the next redo deletes by.
void PWin_DeleteOrderListItem::undo()
{
    m_parent = liveGroup(m_parent);
    QDataStream in(m_snapshot);
    // A negative result means nothing was put back, so the recalculation and the selection are
    // skipped. The selection goes to m_item, the item the user deleted, even when a whole group
    // was restored around it.
    if (plot().readItemSnapshot(in, m_parent, m_follower) >= 0) {
        plot().items.recalcGroupList(m_parent);
        if (m_reselect)
            plot().selectItem(m_item, false);
    }
    notify();
}

PW_GroupPlotItems::PW_GroupPlotItems(PlotWindow *window, int parent, int groupItem, const QVector<int> &members,
                                     bool deselectFirst, bool selectGroup)
    : PlotWindowCommand(window, kGroupObjectsText), m_parent(parent), m_groupItem(groupItem), m_members(members),
      m_deselectFirst(deselectFirst), m_selectGroup(selectGroup)
{
}

// Records where the members stand before groupItems takes them out of their chains. This is done
// anew on each redo, so undo goes by the order that this run found.
void PW_GroupPlotItems::redo()
{
    Plot &p = plot();
    if (m_deselectFirst) {
        p.deselectAllItems(m_parent, true);
        emit p.selectionChanged();
    }
    // Where each member stands, to put it back there on undo: the members
    // with their followers from the back of their chains to the front, so
    // that each follower stands already when its member is put back.
    m_places.clear();
    // The place is the number of items that follow a member in its chain. With the chain 4, 9, 2,
    // 6 and the members 9 and 2, the places are 2 and 1, so sorting puts item 2 first and m_places
    // becomes (2, 6), (9, 2).
    QVector<QPair<int, int>> byPlace;
    for (int m : qAsConst(m_members)) {
        int place = 0;
        for (int c : p.items.chain(p.items.isOrderSlotUsed(m) ? m : -1))
            place += c == m ? 0 : 1;
        byPlace.append({place, m});
    }
    std::sort(byPlace.begin(), byPlace.end());
    for (const QPair<int, int> &entry : qAsConst(byPlace))
        m_places.append({entry.second, p.items.order.at(entry.second).next});
    // The returned index replaces the stored one, so that undo dissolves the group that this run
    // really made.
    m_groupItem = p.groupItems(m_parent, m_groupItem, m_members, false, m_selectGroup);
}

// The group's present parent is read before the group is dissolved, since it can no longer be
// asked for afterwards.
void PW_GroupPlotItems::undo()
{
    Plot &p = plot();
    const int parent = p.items.parentGroupOf(m_groupItem);
    const QVector<int> members = p.ungroupItem(m_groupItem, true);
    if (members.isEmpty())
        return;
    // Follows the stored order: in the example from redo, item 2 goes back before 6 and then item
    // 9 before 2. The other way round, item 9 would be placed before an item that is not yet in
    // its own place.
    for (const QPair<int, int> &place : qAsConst(m_places))
        p.moveItemBefore(parent, place.first, place.second);
}

PW_UnGroupPlotItem::PW_UnGroupPlotItem(PlotWindow *window, int parent, int groupItem, bool deselectFirst,
                                       bool reselect)
    : PlotWindowCommand(window, kUngroupObjectText), m_parent(parent), m_groupItem(groupItem),
      m_deselectFirst(deselectFirst), m_reselect(reselect)
{
}

// Keeps the object slot and the member list for undo. The slot has to be read before ungroupItem,
// because the order entry that holds it goes away with the group.
void PW_UnGroupPlotItem::redo()
{
    Plot &p = plot();
    if (m_deselectFirst) {
        p.deselectAllItems(m_parent, true);
        emit p.selectionChanged();
    }
    if (p.items.isOrderSlotUsed(m_groupItem))
        m_objectSlot = p.items.order.at(m_groupItem).itemIndex;
    m_members = p.ungroupItem(m_groupItem, m_reselect);
}

void PW_UnGroupPlotItem::undo()
{
    Plot &p = plot();
    if (m_deselectFirst) {
        p.deselectAllItems(m_parent, true);
        emit p.selectionChanged();
    }
    int g = -1;
    // With exactly one member left to group, the general call in the other branch cannot be used.
    if (m_members.size() == 1 && p.items.isOrderSlotUsed(m_members.first())) {
        // A group left with one member (the others deleted): grouping asks
        // for two, so it is made again here.
        const int member = m_members.first();
        // The new group is added before the member while the member still stands in the parent's
        // chain, which gives the group the member's place. Only then is the member unlinked and
        // linked into the group. Unlinking it first would leave the add without its reference
        // item.
        g = p.items.addGroupItem(liveGroup(m_parent), member, GroupObject::UserGroup, m_groupItem);
        if (g >= 0) {
            p.items.unlinkOrderListItem(member);
            p.items.linkOrderListItem(g, -1, member);
            // The group was made empty, so its frame is calculated only now that the member is
            // inside.
            p.items.recalcGroupFrame(g);
            if (m_reselect)
                p.selectItem(g, true);
        }
    } else {
        g = p.groupItems(liveGroup(m_parent), m_groupItem, m_members, false, m_reselect);
    }
    // If no group was made, the old index stays as it is and no object is moved.
    if (g >= 0) {
        m_groupItem = g;
        // The order index is requested when the group is made, but the slot of its object is not,
        // so the object is moved back to its old slot as a separate step.
        p.moveObjectToSlot(g, m_objectSlot);
    }
}

// Editing, moving, selecting ---------------------------------------------------

PWin_EditLabel::PWin_EditLabel(PlotWindow *window, const PlotLabel &oldLabel, const PlotLabel &newLabel, int item)
    : PlotWindowCommand(window, kEditLabelText), m_oldLabel(oldLabel), m_newLabel(newLabel), m_item(item)
{
}

// Only the run from the push is skipped. After that, redo and undo both replace the whole label,
// so neither depends on what the label holds at that moment.
void PWin_EditLabel::redo()
{
    if (!isFirstRedo(m_skipFirstRedo))
        plot().replaceLabel(m_item, m_newLabel);
}

void PWin_EditLabel::undo()
{
    plot().replaceLabel(m_item, m_oldLabel);
}

// QUndoStack calls this on the command at the top after the new one has run. An edit from A to B
// followed by one from B to C becomes A to C: m_oldLabel stays, and a single undo returns to A.
bool PWin_EditLabel::mergeWith(const QUndoCommand *other)
{
    const auto *o = sameKind<PWin_EditLabel>(other);
    if (!o || o->m_item != m_item)
        return false;
    m_newLabel = o->m_newLabel;
    return true;
}

PWin_EditObject::PWin_EditObject(PlotWindow *window, const PlotObject &oldObject, const PlotObject &newObject,
                                 int item)
    : PlotWindowCommand(window, objectCommandTextId(oldObject.kind(), true)), m_oldObject(oldObject),
      m_newObject(newObject), m_item(item)
{
}

void PWin_EditObject::redo()
{
    if (!isFirstRedo(m_skipFirstRedo))
        plot().replaceObject(m_item, m_newObject);
}

void PWin_EditObject::undo()
{
    plot().replaceObject(m_item, m_oldObject);
}

// Besides the item, the kind of the old objects must agree, since the merged command keeps the
// text that was chosen from this command's first object.
bool PWin_EditObject::mergeWith(const QUndoCommand *other)
{
    const auto *o = sameKind<PWin_EditObject>(other);
    if (!o || o->m_item != m_item || o->m_oldObject.kind() != m_oldObject.kind())
        return false;
    m_newObject = o->m_newObject;
    return true;
}

PWin_MoveObject::PWin_MoveObject(PlotWindow *window, int item, const QPointF &offset, bool recalc)
    : PlotWindowCommand(window, kMoveText), m_item(item), m_offset(offset), m_recalc(recalc)
{
    // Made before its first redo: the item is where the move starts.
    m_exact = snapshot(m_objectBefore, m_labelBefore);
}

// Fills only the argument that fits the item and leaves the other untouched. It returns false for
// an unused slot, a group or a holder without an object, and the command then works by offset.
bool PWin_MoveObject::snapshot(PlotObject &object, PlotLabel &label) const
{
    PlotItemList &items = plot().items;
    if (!items.isOrderSlotUsed(m_item) || items.isGroupItem(m_item))
        return false;
    if (const PlotLabel *l = items.labelOf(m_item)) {
        label = *l;
        return true;
    }
    if (const PlotObject *o = items.holderOf(m_item); o && o->object()) {
        object = *o;
        return true;
    }
    return false;
}

// Overwrites the item in place, so the repainting and recalculation that moveItem is otherwise
// asked for are done here.
void PWin_MoveObject::restore(const PlotObject &object, const PlotLabel &label)
{
    Plot &p = plot();
    PlotItemList &items = p.items;
    // The old area is taken before the overwrite, because both the place the item leaves and the
    // place it arrives at must be repainted.
    const QRectF oldArea = p.itemBounds(m_item, 3, false);
    if (PlotLabel *l = items.labelOf(m_item))
        *l = label;
    else if (PlotObject *o = items.holderOf(m_item))
        *o = object;
    p.repaintPageRect(oldArea);
    p.repaintPageRect(p.itemBounds(m_item, 3, false));
    if (m_recalc)
        items.recalcGroupList(items.parentGroupOf(m_item));
}

// The first run moves by offset and records the result; later runs restore that record. If the
// record cannot be taken, m_exact turns false and from then on both directions go by the offset.
void PWin_MoveObject::redo()
{
    if (m_exact && m_pushed) {
        restore(m_objectAfter, m_labelAfter);
        return;
    }
    plot().moveItem(m_item, m_offset, true, true, m_recalc);
    m_pushed = true;
    if (m_exact)
        m_exact = snapshot(m_objectAfter, m_labelAfter);
}

void PWin_MoveObject::undo()
{
    if (m_exact)
        restore(m_objectBefore, m_labelBefore);
    else
        plot().moveItem(m_item, -m_offset, true, true, m_recalc);
}

// Offsets add up: (5, 0) followed by (2, 3) gives (7, 3). The snapshot from before the first move
// stays, so one undo goes back to the very start.
bool PWin_MoveObject::mergeWith(const QUndoCommand *other)
{
    const auto *o = sameKind<PWin_MoveObject>(other);
    if (!o || o->m_item != m_item)
        return false;
    m_offset += o->m_offset;
    m_recalc = o->m_recalc;
    // The other has run: the item stands where the merged move ends.
    if (m_exact)
        m_exact = o->m_exact && snapshot(m_objectAfter, m_labelAfter);
    return true;
}

PWin_MovePieSection::PWin_MovePieSection(PlotWindow *window, int item, int slice, const QPointF &offset,
                                         bool recalc)
    : PlotWindowCommand(window, kMovePieSegmentText), m_item(item), m_slice(slice), m_offset(offset),
      m_recalc(recalc)
{
}

// Works by offset in both directions, without the snapshots that PWin_MoveObject keeps.
void PWin_MovePieSection::redo()
{
    plot().movePieSlice(m_item, m_slice, m_offset, true, m_recalc);
}

void PWin_MovePieSection::undo()
{
    plot().movePieSlice(m_item, m_slice, -m_offset, true, m_recalc);
}

bool PWin_MovePieSection::mergeWith(const QUndoCommand *other)
{
    const auto *o = sameKind<PWin_MovePieSection>(other);
    if (!o || o->m_slice != m_slice)
        return false;
    m_offset += o->m_offset;
    m_recalc = m_recalc || o->m_recalc;
    return true;
}

PWin_ResizeObject::PWin_ResizeObject(PlotWindow *window, const QRectF &oldBounds, const QRectF &newBounds, int item,
                                     bool repaint, bool recalc)
    : PlotWindowCommand(window, kResizeObjectText), m_oldBounds(oldBounds), m_newBounds(newBounds), m_item(item),
      m_repaint(repaint), m_recalc(recalc)
{
}

// Sets absolute bounds, so repeated undo and redo do not add up as a relative scaling would.
void PWin_ResizeObject::redo()
{
    plot().setItemBounds(m_item, m_newBounds, m_repaint, m_recalc);
}

void PWin_ResizeObject::undo()
{
    plot().setItemBounds(m_item, m_oldBounds, m_repaint, m_recalc);
}

// The first old bounds are kept and the newest ones taken over, so a drag made of many small
// resizes is undone in one step.
bool PWin_ResizeObject::mergeWith(const QUndoCommand *other)
{
    const auto *o = sameKind<PWin_ResizeObject>(other);
    if (!o || o->m_item != m_item)
        return false;
    m_newBounds = o->m_newBounds;
    m_recalc = o->m_recalc;
    return true;
}

PWin_SetLinePosition::PWin_SetLinePosition(PlotWindow *window, int item, const QLineF &oldLine,
                                           const QLineF &newLine)
    : PlotWindowCommand(window, kMoveLineText), m_item(item), m_oldLine(oldLine), m_newLine(newLine)
{
}

// The first run is skipped because the line already stands at m_newLine when the command is
// pushed.
void PWin_SetLinePosition::redo()
{
    if (!isFirstRedo(m_skipFirstRedo))
        plot().setLinePosition(m_item, m_newLine);
}

void PWin_SetLinePosition::undo()
{
    plot().setLinePosition(m_item, m_oldLine);
}

bool PWin_SetLinePosition::mergeWith(const QUndoCommand *other)
{
    const auto *o = sameKind<PWin_SetLinePosition>(other);
    if (!o || o->m_item != m_item)
        return false;
    m_newLine = o->m_newLine;
    return true;
}

PWin_SelectItem::PWin_SelectItem(PlotWindow *window, int item)
    : PlotWindowCommand(window, kSelectText), m_items{item}
{
}

// The signal is sent once after the loop, so a merged command with many items does not make
// listeners update for each of them.
void PWin_SelectItem::redo()
{
    for (int item : qAsConst(m_items))
        plot().selectItem(item, true);
    emit plot().selectionChanged();
}

void PWin_SelectItem::undo()
{
    for (int item : qAsConst(m_items))
        plot().deselectItem(item, true);
    emit plot().selectionChanged();
}

// Takes any following selection command, whichever item it names: {4} merged with {7} becomes {4,
// 7}, and one undo deselects both.
bool PWin_SelectItem::mergeWith(const QUndoCommand *other)
{
    const auto *o = sameKind<PWin_SelectItem>(other);
    if (!o)
        return false;
    m_items += o->m_items;
    return true;
}

PWin_ShiftListOrderItem::PWin_ShiftListOrderItem(PlotWindow *window, int parent, int item, bool towardsFront,
                                                 bool toEnd)
    : PlotWindowCommand(window, kShiftPositionText), m_parent(parent), m_item(item), m_towardsFront(towardsFront),
      m_toEnd(toEnd)
{
}

// shiftItem returns the sibling that undo must put the item back before. It is stored anew on each
// run, replacing the one from the run before.
void PWin_ShiftListOrderItem::redo()
{
    m_oldNext = plot().shiftItem(m_parent, m_item, m_towardsFront, m_toEnd);
}

void PWin_ShiftListOrderItem::undo()
{
    plot().moveItemBefore(m_parent, m_item, m_oldNext);
}

PWin_SetPlotSize::PWin_SetPlotSize(PlotWindow *window, const PlotDimensions &oldDimensions,
                                   const PlotDimensions &newDimensions)
    : PlotWindowCommand(window, kResizePlotText), m_old(oldDimensions), m_new(newDimensions)
{
}

void PWin_SetPlotSize::redo()
{
    plot().setPageGeometry(m_new, false);
}

void PWin_SetPlotSize::undo()
{
    plot().setPageGeometry(m_old, false);
}

// There is no item to compare, since the command concerns the page as a whole; any two size
// changes in a row become one.
bool PWin_SetPlotSize::mergeWith(const QUndoCommand *other)
{
    const auto *o = sameKind<PWin_SetPlotSize>(other);
    if (!o)
        return false;
    m_new = o->m_new;
    return true;
}

PWin_SetLayoutBackground::PWin_SetLayoutBackground(PlotWindow *window, const ObjectAttributes &oldAttributes,
                                                   const ObjectAttributes &newAttributes)
    : PlotWindowCommand(window, kSetBackgroundText), m_old(oldAttributes), m_new(newAttributes)
{
}

// The background is a plain field of the window, so assigning it triggers nothing: the modified
// mark and the repaint have to be done here. Undo also marks the window as modified.
void PWin_SetLayoutBackground::apply(const ObjectAttributes &attributes)
{
    m_window->layoutBackground = attributes;
    plot().markWindowModified(true);
    repaint();
}

void PWin_SetLayoutBackground::redo()
{
    apply(m_new);
}

void PWin_SetLayoutBackground::undo()
{
    apply(m_old);
}

// Display switches ---------------------------------------------------------------

PWin_DisplaySwitch::PWin_DisplaySwitch(PlotWindow *window, Switch which, bool show)
    : PlotWindowCommand(window, kSwitchTexts[which][show ? 0 : 1]), m_switch(which), m_show(show)
{
}

// The switch value also picks the row of kSwitchTexts in the constructor, so the enum order and
// that table must agree: hiding the title reads row 1, column 1, text 532. A further switch needs
// both a row there and a case here.
void PWin_DisplaySwitch::apply(bool show)
{
    switch (m_switch) {
    case Legend: plot().setDisplayLegend(show); break;
    case Title: plot().setDisplayTitle(show); break;
    case FitEquations: plot().setDisplayFitEqn(show); break;
    }
    repaint();
}

// One-sided commands ---------------------------------------------------------------

PWin_RebuildThePlot::PWin_RebuildThePlot(PlotWindow *window, int mode)
    : PlotWindowCommand(window, kRebuildText), m_mode(mode)
{
}

void PWin_RebuildThePlot::redo()
{
    // A rebuild clears the history. Run by the stack (a redo), this command
    // is in that history: the clear waits until the stack is done with it.
    const bool fromStack = m_pushed;
    m_pushed = true;
    // The counter is up only while the signal is delivered, so the rebuild must run inside the
    // emit. A queued connection would deliver it after the counter is down again.
    if (fromStack)
        ++m_window->undoCommandsRunning;
    emit plot().rebuildThePlot(m_mode, PlotRebuildFlags(), 0);
    if (fromStack)
        --m_window->undoCommandsRunning;
}

PWin_RecalcGroupFrame::PWin_RecalcGroupFrame(PlotWindow *window, int group)
    : PlotWindowCommand(window, kRecalcGroupFrameText), m_group(group)
{
}

// Undo is not overridden, and the QUndoCommand default does nothing for a command without
// children.
void PWin_RecalcGroupFrame::redo()
{
    plot().items.recalcGroupFrame(m_group);
    repaint();
}

PWin_UndoRecalcGroupFrames::PWin_UndoRecalcGroupFrames(PlotWindow *window, int group)
    : PlotWindowCommand(window, kUndoRecalcGroupFramesText), m_group(group)
{
}

// A stack undoes its commands in reverse, so this one must be pushed before the changes it serves.
// With the order this, change, redo counterpart, undo first takes the change back and then
// recalculates here.
void PWin_UndoRecalcGroupFrames::undo()
{
    plot().items.recalcGroupFrames(m_group);
    repaint();
}

PWin_DoRecalcGroupList::PWin_DoRecalcGroupList(PlotWindow *window, int group)
    : PlotWindowCommand(window, kDoRecalcGroupListText), m_group(group)
{
}

// Must be pushed after the changes it serves, as redo runs the commands in the order they were
// pushed.
void PWin_DoRecalcGroupList::redo()
{
    plot().items.recalcGroupList(m_group);
    repaint();
}

PWin_UndoRecalcGroupList::PWin_UndoRecalcGroupList(PlotWindow *window, int group)
    : PlotWindowCommand(window, kUndoRecalcGroupListText), m_group(group)
{
}

void PWin_UndoRecalcGroupList::undo()
{
    plot().items.recalcGroupList(m_group);
    repaint();
}

PWin_SetLegend::PWin_SetLegend(PlotWindow *window, const QRectF &legendRect, int group)
    : PlotWindowCommand(window, kNoText), m_rect(legendRect), m_group(group)
{
    // A fixed text of its own, not one of the numbered texts.
    setText(QStringLiteral("Rebuild the Legend"));
}

// Arranges the labels from the stored rectangle and group, not from where the legend stands at the
// time of the redo.
void PWin_SetLegend::redo()
{
    plot().arrangeLegendLabels(m_rect, m_group);
    repaint();
}

PWin_UndoSetLegend::PWin_UndoSetLegend(PlotWindow *window, const QRectF &legendRect, int group)
    : PlotWindowCommand(window, kNoText), m_rect(legendRect), m_group(group)
{
    setText(QStringLiteral("Undo Rebuild the Legend"));
}

// Pushed before the changes to the legend, so that on undo it runs when they have been taken back.
void PWin_UndoSetLegend::undo()
{
    plot().arrangeLegendLabels(m_rect, m_group);
    repaint();
}

PWin_RedoToolRefresh::PWin_RedoToolRefresh(PlotWindow *window) : PlotWindowCommand(window, kNoText) {}

// Sends the signal alone, without the repaint that notify would add.
void PWin_RedoToolRefresh::redo()
{
    emit plot().selectionChanged();
}

PWin_UndoToolRefresh::PWin_UndoToolRefresh(PlotWindow *window) : PlotWindowCommand(window, kNoText) {}

// Acts on undo only, so it has to lie below the changes in the stack for listeners to see the
// restored state.
void PWin_UndoToolRefresh::undo()
{
    emit plot().selectionChanged();
}
