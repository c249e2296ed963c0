/*
 * Keeps a plot's drawable items as a tree spread over three vectors: order entries that carry
 * flags and links, holders that own objects, and labels. An entry's itemIndex names a slot in the
 * object or label vector, and items refer to one another by order index, so slots are emptied and
 * reused in place instead of being removed. A group's firstMember starts a doubly linked chain
 * whose first previous link and last next link hold the negated index of the group. Adding
 * reserves a slot, fills an entry and links it; deleting empties the slot, clears the entry and
 * unlinks it. Stream input is checked and repaired before it replaces the lists, and the host,
 * which may be null, supplies mapping, settings and repaints.
 */
#include "plot/PlotItemList.h"

#include "core/GeometryHelpers.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "data/ColumnStream.h"
#include "objects/GroupObject.h"
#include "objects/LegendBoxObject.h"
#include "objects/PlotDataObject.h"
#include "objects/TableObject.h"
#include "plot/PlotItemHost.h"
#include "plot/PlotLegendItems.h"
#include "plot/PlotTypes.h"

#include <QDataStream>
#include <QDebug>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLabelItem = PListObject::LabelItem;
constexpr int kGroupKind = AbstractPObject::Group;

} // namespace

PlotItemList::PlotItemList(PlotItemHost *h)
    : order(newOrderList(kOrderStart))
    , objects(kObjectStart)
    , labels(newLabelList(kLabelStart))
    , m_host(h)
{
    // Items can be linked only into a chain that a group object heads, so the root has to exist
    // before anything is added.
    initOrderList();
}

PlotItemList::PlotItemList(const PlotItemList &source, PlotItemHost *h)
    : order(source.order)
    , objects(source.objects)
    , labels(source.labels)
    , m_host(h)
{
    // Objects are changed through the pointers their holders give out, which
    // no detaching access guards: the copy takes clones of its own at once.
    objects.detach();
}

PlotItemList::~PlotItemList() = default;

// ---------------------------------------------------------------------------
// Lists and slots

QVector<PListObject> PlotItemList::newOrderList(int n)
{
    return QVector<PListObject>(std::max(n, 0));
}

QVector<PlotLabel> PlotItemList::newLabelList(int n)
{
    return QVector<PlotLabel>(std::max(n, 0));
}

// Resets the entries from first to last, both clamped to the list. Neighbours are not relinked and
// object or label slots are not freed, so it suits entries that nothing refers to.
void PlotItemList::initOrderListRange(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, order.size() - 1);
    for (int i = first; i <= last; ++i)
        order[i] = PListObject();
}

// Sets up the reserved entry 0 and, if its entry is free, the root group. An existing root is left
// as it is, so the call can be repeated; with no object slot to be had the root stays missing.
void PlotItemList::initOrderList()
{
    if (order.size() < 2)
        order.resize(kOrderStart);
    // Links tell a sibling from a group by their sign, and 0 has no negative, so entry 0 is marked
    // as not free and is never handed out.
    order[0] = PListObject(0, 0, 0, 0, 0);
    if (!(order.at(kRoot).flags & PListObject::Free))
        return;
    const int slot = allocateObjectSlot();
    if (slot < 0)
        return;
    PListObject &root = order[kRoot];
    root.flags = PListObject::Visible;
    root.itemIndex = qint16(slot);
    // The root has no siblings and no parent; validate() restores these same links when a stream
    // holds others.
    root.next = -1;
    root.previous = -1;
    auto *group = new GroupObject(-1, GroupObject::Root, ObjectAttributes(), -1, -1);
    group->rect = m_host ? mapPageToPlotRect(pageRect()) : QRectF();
    objects[slot].setObject(group);
}

// Drops the three lists whole, without the repaints, fit detaching or modified mark that deleting
// item by item brings. The fresh entries are all free, so the root is built anew at the end.
void PlotItemList::resetToStart()
{
    order = newOrderList(kOrderStart);
    objects = QVector<PlotObject>(kObjectStart);
    labels = newLabelList(kLabelStart);
    objectsFull = false;
    labelsFull = false;
    initOrderList();
}

// Gives the index of a free entry, growing the list when none is left, or -1 at the limit. The
// entry is not reserved: the caller has to assign it before the next search, or the same index
// comes back.
int PlotItemList::findFreeOrderSlot()
{
    for (int from = 1;;) {
        for (int i = from; i < order.size(); ++i)
            if (order.at(i).flags & PListObject::Free)
                return i;
        // The entries before the old end were just seen in use, so the next round looks at the
        // added ones alone.
        from = std::max(order.size(), 1);
        if (growOrderList(kOrderStep))
            return -1;
    }
}

// Unlike the search for an order entry, this reserves what it finds: with its flags at 0 the slot
// no longer counts as empty although it holds no object yet. The caller must then either set an
// object or clear the slot.
int PlotItemList::allocateObjectSlot()
{
    for (int from = 0;;) {
        for (int i = from; i < objects.size(); ++i) {
            if (objects.at(i).flags & PlotObject::Empty) {
                objects[i].flags = 0;
                return i;
            }
        }
        from = objects.size();
        if (growObjectList(kObjectStep)) {
            // Stays set until an erased object makes room or the lists are replaced.
            objectsFull = true;
            return -1;
        }
    }
}

int PlotItemList::allocateLabelSlot()
{
    for (int from = 0;;) {
        for (int i = from; i < labels.size(); ++i) {
            if (labels.at(i).flags & PlotLabel::FreeSlot) {
                // The reset takes the slot out of the free ones at once, so a caller that fails
                // later has to clear it again.
                labels[i].reset();
                return i;
            }
        }
        from = labels.size();
        if (growLabelList(kLabelStep)) {
            labelsFull = true;
            return -1;
        }
    }
}

// Returns true when the list could not grow, not when it did. Links are stored as qint16, so
// kOrderLimit has to keep every index within 32767.
bool PlotItemList::growOrderList(int n)
{
    if (order.size() >= kOrderLimit)
        return true;
    // The last step may be shorter than n: with a limit of 100, a size of 95 and an n of 10 the
    // list ends at 100 and false is returned, and the next call returns true.
    order.resize(std::min(order.size() + std::max(n, 0), kOrderLimit));
    return false;
}

bool PlotItemList::growObjectList(int n)
{
    if (objects.size() >= kObjectLimit)
        return true;
    objects.resize(std::min(objects.size() + std::max(n, 0), kObjectLimit));
    return false;
}

bool PlotItemList::growLabelList(int n)
{
    if (labels.size() >= kLabelLimit)
        return true;
    labels.resize(std::min(labels.size() + std::max(n, 0), kLabelLimit));
    return false;
}

bool PlotItemList::isOrderSlotUsed(int i) const
{
    return isItem(i);
}

// A slot that is reserved but still without an object counts as used, so test hasObject() before
// reaching for the object.
bool PlotItemList::isObjectSlotUsed(int i) const
{
    return i >= 0 && i < objects.size() && !(objects.at(i).flags & PlotObject::Empty);
}

bool PlotItemList::isLabelSlotUsed(int i) const
{
    return i >= 0 && i < labels.size() && !(labels.at(i).flags & PlotLabel::FreeSlot);
}

// ---------------------------------------------------------------------------
// Adding items

int PlotItemList::insertOrderListItem(int group, int before, int itemIndex, int itemType,
                                      int wantedOrderIndex)
{
    // Fills an entry for a slot the caller has already reserved and links it into the group before
    // the given item, or at the end when before is negative. On -1 nothing was linked, and the
    // caller still has to release its slot.
    if (group < 0)
        return -1;
    int c;
    // A wanted index is taken exactly or the call fails, so an item can be put back under its old
    // number. A negative value takes the first free entry.
    if (wantedOrderIndex >= 0) {
        if (wantedOrderIndex == 0 || wantedOrderIndex >= order.size()
            || !(order.at(wantedOrderIndex).flags & PListObject::Free))
            return -1;
        c = wantedOrderIndex;
    } else {
        c = findFreeOrderSlot();
        if (c < 0)
            return -1;
    }
    // The reference is taken only now because the search above may have resized the list and moved
    // its elements.
    PListObject &e = order[c];
    e.assign(PListObject::Visible, qint16(itemType), qint16(itemIndex));
    e.next = -1;
    e.previous = -1;
    // An index that names no group sends the item to the root's chain instead of failing.
    linkOrderListItem(isGroupItem(group) ? group : kRoot, before, c);
    return c;
}

int PlotItemList::addGroupItem(int group, int before, int subtype, int wantedOrderIndex)
{
    // The object slot comes first because the entry has to name it; if no entry can be had, the
    // slot is given back.
    const int slot = allocateObjectSlot();
    if (slot < 0)
        return -1;
    const int c = insertOrderListItem(group, before, slot, PListObject::ObjectItem, wantedOrderIndex);
    if (c < 0) {
        objects[slot].clear();
        return -1;
    }
    // The group's first link is its own negated index, the mark of an empty chain, so the object
    // can be made only once c is known.
    objects[slot].setObject(new GroupObject(qint16(-c), qint16(subtype), ObjectAttributes(), -1, -1));
    return c;
}

int PlotItemList::addObjectItem(const PlotObject &holder, int group, int before, int wantedOrderIndex,
                                bool select)
{
    // The list gets a clone, so the holder passed in keeps its own object and later changes to one
    // do not show in the other.
    const int slot = allocateObjectSlot();
    if (slot < 0)
        return -1;
    const int c = insertOrderListItem(group, before, slot, PListObject::ObjectItem, wantedOrderIndex);
    if (c < 0) {
        objects[slot].clear();
        return -1;
    }
    objects[slot].setObject(holder.object() ? holder.object()->clone() : nullptr);
    if (!objects.at(slot).hasObject()) {
        // An empty holder makes no item.
        unlinkOrderListItem(c);
        // The entry leaves the chain while its links still point to its neighbours; only then are
        // the entry and its slot freed.
        order[c].clear();
        objects[slot].clear();
        return -1;
    }
    if (select)
        selectItem(c, true);
    return c;
}

int PlotItemList::addNewLabelItem(const PlotLabel &label, int group, int before, int wantedOrderIndex,
                                  bool select)
{
    return addLabelItem(label, -1, group, before, wantedOrderIndex, select);
}

int PlotItemList::addLabelItem(const PlotLabel &label, int wantedLabelSlot, int group, int before,
                               int wantedOrderIndex, bool select)
{
    // The wanted label slot is a preference: if it is out of range or in use, another one is
    // taken. This differs from wantedOrderIndex, which makes the call fail.
    int slot;
    if (wantedLabelSlot >= 0 && wantedLabelSlot < labels.size()
        && (labels.at(wantedLabelSlot).flags & PlotLabel::FreeSlot)) {
        slot = wantedLabelSlot;
        labels[slot].reset();
    } else {
        slot = allocateLabelSlot();
        if (slot < 0)
            return -1;
    }
    const int c = insertOrderListItem(group, before, slot, kLabelItem, wantedOrderIndex);
    if (c < 0) {
        labels[slot].clear();
        return -1;
    }
    labels[slot] = label;
    // The copied label may carry a rebuild mark or a free-slot flag from where it came from. Left
    // in place, the first would get it swept by deleteMarkedLabels() and the second would make the
    // slot look unused.
    labels[slot].flags = 0;
    // The repaint area comes from the label's own bounds, so the label has to be stored first.
    updateLabelArea(slot);
    if (select)
        selectItem(c, true);
    return c;
}

// Brings the tree in line with the plot type: a main group is present, and it holds a plot-data
// item unless the plot is a text plot. Returns the main group's index, even if no slot was left
// for the plot-data item, or -1 without a main group.
int PlotItemList::ensurePlotDataObject()
{
    int main = findMainGroup();
    if (main < 0) {
        // Chains are drawn from front to back of the list, so as the root's first child the main
        // group is painted beneath its siblings. In an empty root firstChildOf() is negative,
        // which simply appends.
        main = addGroupItem(kRoot, firstChildOf(kRoot), GroupObject::MainGroup, -1);
        if (main < 0)
            return -1;
    }
    const int data = findItemOfKind(main, AbstractPObject::PlotData, -1, 1);
    const bool textPlot = m_host && m_host->plotType() == PlotType::Text;
    if (data < 0 && !textPlot) {
        const int slot = allocateObjectSlot();
        if (slot >= 0) {
            const int c = insertOrderListItem(main, -1, slot, PListObject::ObjectItem, -1);
            if (c < 0)
                objects[slot].clear();
            else
                objects[slot].setObject(new PlotDataObject(ObjectAttributes()));
        }
    } else if (data >= 0 && textPlot) {
        // Text plots have no plot-data item, so one left from another plot type goes.
        deleteOrderListItem(data);
    }
    return main;
}

// ---------------------------------------------------------------------------
// Links and tree queries

void PlotItemList::linkOrderListItem(int group, int before, int c)
{
    // Only the links change here; the entry must already be filled and belong to no chain. The
    // modified mark is set even if the group or the index turns out to be unusable.
    markModified();
    GroupObject *g = groupObjectOf(group);
    if (!g || c <= 0 || c >= order.size())
        return;
    PListObject &item = order[c];
    // A sole member is both first and last, so both of its links name the group: in group 3 they
    // are both -3.
    if (g->firstMember < 0) {
        g->firstMember = qint16(c);
        item.previous = qint16(-group);
        item.next = qint16(-group);
        return;
    }
    // An item of another chain cannot stand for a place in this one.
    if (before >= 0 && (before >= order.size() || !isItem(before) || parentGroupOf(before) != group))
        before = -1;
    // With members 5 and 7 in group 3, putting 9 before 7 sets 5.next to 9, 9.previous to 5,
    // 9.next to 7 and 7.previous to 9. Before 5, the link -3 moves from 5 to 9 and firstMember
    // becomes 9.
    if (before >= 0) {
        PListObject &b = order[before];
        const int p = b.previous;
        if (p >= 0)
            order[p].next = qint16(c);
        item.previous = qint16(p);
        item.next = qint16(before);
        b.previous = qint16(c);
        if (g->firstMember == before)
            g->firstMember = qint16(c);
        return;
    }
    // Appending hands the closing link on: after 7, the old last member of group 3, item 9 gets
    // next -3 and 7 points to 9.
    const int h = lastOfChain(g->firstMember);
    order[h].next = qint16(c);
    item.previous = qint16(h);
    item.next = qint16(-group);
}

void PlotItemList::unlinkOrderListItem(int item)
{
    if (item <= 0 || item >= order.size())
        return;
    unlinkOrderListEntry(order[item]);
}

// Closes the gap by giving each neighbour the other one's link. The entry must be in a chain:
// links of -1 read as those of a sole member of group 1, whose firstMember would be overwritten.
void PlotItemList::unlinkOrderListEntry(PListObject &entry)
{
    const int p = entry.previous;
    const int n = entry.next;
    entry.previous = -1;
    entry.next = -1;
    // The first member has no sibling before it, so the group takes over its next link. If it was
    // the sole member of group 3 that link is -3, which leaves the group properly empty.
    if (p < 0) {
        if (GroupObject *g = groupObjectOf(-p))
            g->firstMember = qint16(n);
    } else if (p < order.size()) {
        order[p].next = qint16(n);
    }
    if (n >= 0 && n < order.size())
        order[n].previous = qint16(p);
}

// Follows the previous links to the front of the chain, where the negated group index stands: 9,
// 7, 5 and then -3 give 3. The cost grows with the item's place in the chain, and the step limit
// ends the walk in a circular one, with -1.
int PlotItemList::parentGroupOf(int item) const
{
    // A closing link may be passed in place of an item, and it already names the group.
    if (item < 0)
        return -item;
    int c = item;
    for (int steps = 0; steps <= order.size(); ++steps) {
        if (c >= order.size())
            return -1;
        const int p = order.at(c).previous;
        if (p < 0)
            return -p;
        c = p;
    }
    return -1;
}

// For an empty group this is its negated index and for anything but a group -1, so test for a
// negative result rather than for -1.
int PlotItemList::firstChildOf(int group) const
{
    const GroupObject *g = groupObjectOf(group);
    return g ? g->firstMember : -1;
}

// A negative start is handed back unchanged, so the result is an index only if the start was one.
int PlotItemList::lastOfChain(int item) const
{
    if (item < 0)
        return item;
    int c = std::min(item, order.size() - 1);
    for (int steps = 0; steps <= order.size(); ++steps) {
        const int n = order.at(c).next;
        if (n < 0 || n >= order.size())
            return c;
        c = n;
    }
    return c;
}

// Labels live in their own vector, so an entry of that type gives null here and labelOf() has to
// be used.
AbstractPObject *PlotItemList::objectOf(int item) const
{
    if (!isItem(item))
        return nullptr;
    const PListObject &e = order.at(item);
    if (e.itemType == kLabelItem || e.itemIndex < 0 || e.itemIndex >= objects.size())
        return nullptr;
    return objects.at(e.itemIndex).object();
}

PlotObject *PlotItemList::holderOf(int item)
{
    if (!isItem(item))
        return nullptr;
    const PListObject &e = order.at(item);
    if (e.itemType == kLabelItem || e.itemIndex < 0 || e.itemIndex >= objects.size()
        || !objects.at(e.itemIndex).hasObject())
        return nullptr;
    return &objects[e.itemIndex];
}

PlotLabel *PlotItemList::labelOf(int item)
{
    if (!isItem(item))
        return nullptr;
    const PListObject &e = order.at(item);
    if (e.itemType != kLabelItem || e.itemIndex < 0 || e.itemIndex >= labels.size())
        return nullptr;
    return &labels[e.itemIndex];
}

const PlotLabel *PlotItemList::labelOf(int item) const
{
    return const_cast<PlotItemList *>(this)->labelOf(item);
}

// The kind is tested before the cast, so callers can pass any index and take null to mean that the
// item is no group.
GroupObject *PlotItemList::groupObjectOf(int item) const
{
    AbstractPObject *o = objectOf(item);
    return o && o->kind == kGroupKind ? static_cast<GroupObject *>(o) : nullptr;
}

int PlotItemList::firstChildOfEntry(const PListObject &entry) const
{
    const GroupObject *g = groupObjectOfEntry(entry);
    return g ? g->firstMember : -1;
}

// Works on an entry instead of an index, so it has to test the Free flag and the slot range
// itself.
GroupObject *PlotItemList::groupObjectOfEntry(const PListObject &entry) const
{
    if ((entry.flags & PListObject::Free) || entry.itemType == kLabelItem || entry.itemIndex < 0
        || entry.itemIndex >= objects.size())
        return nullptr;
    AbstractPObject *o = objects.at(entry.itemIndex).object();
    return o && o->kind == kGroupKind ? static_cast<GroupObject *>(o) : nullptr;
}

bool PlotItemList::isGroupItem(int item) const
{
    return groupObjectOf(item) != nullptr;
}

// The root is never reported as empty, which keeps it from being taken for a group that can go.
bool PlotItemList::isEmptyGroup(int item) const
{
    const GroupObject *g = groupObjectOf(item);
    return g && item != kRoot && g->firstMember < 0;
}

int PlotItemList::entryKind(const PListObject &entry) const
{
    if (entry.itemType == kLabelItem)
        return LabelItemKind;
    if (entry.itemIndex < 0 || entry.itemIndex >= objects.size())
        return 0xFFFF;
    return objects.at(entry.itemIndex).kind();
}

// The Free flag is not looked at, so a result says nothing about whether the entry is in use; test
// isItem() for an index that did not come from a chain.
int PlotItemList::itemKind(int item) const
{
    if (item < 0 || item >= order.size())
        return NoItemKind;
    return entryKind(order.at(item));
}

int PlotItemList::labelKind(int labelIndex) const
{
    if (labelIndex < 0 || labelIndex >= labels.size())
        return -1;
    return labels.at(labelIndex).kind;
}

int PlotItemList::countChildren(int group) const
{
    int n = 0;
    for ([[maybe_unused]] int c : children(group))
        ++n;
    return n;
}

// Labels and objects are counted through all nested groups, but groups only among the direct
// children. With two labels and a subgroup of three, the label count is 5 and the group count 1,
// whatever groups the subgroup holds.
int PlotItemList::countItemsOfKind(int group, int kind) const
{
    return countItemsOfKindIn(group, kind, 0);
}

int PlotItemList::countItemsOfKindIn(int group, int kind, int depth) const
{
    // A sound tree cannot be nested deeper than it has entries, so this ends the recursion if
    // groups ever contain each other. The other recursive walks use the same limit.
    if (depth > order.size())
        return 0;
    int n = 0;
    for (int c : children(group)) {
        const int k = itemKind(c);
        if (k == kind)
            ++n;
        if (k == kGroupKind && kind != kGroupKind)
            n += countItemsOfKindIn(c, kind, depth + 1);
    }
    return n;
}

int PlotItemList::findMainGroup() const
{
    return findItemOfKind(kRoot, kGroupKind, GroupObject::MainGroup, 1);
}

// Looks for the n-th item of a kind, counted from 1. The subtype matters for groups only, with -1
// accepting any of them.
int PlotItemList::findItemOfKind(int group, int kind, int subtype, int n) const
{
    return findItemOfKindIn(group, kind, subtype, n, 0);
}

int PlotItemList::findItemOfKindIn(int group, int kind, int subtype, int n, int depth) const
{
    if (depth > order.size())
        return -1;
    int matches = 0;
    for (int c : children(group)) {
        const int k = itemKind(c);
        const GroupObject *g = k == kGroupKind ? groupObjectOf(c) : nullptr;
        if (k == kind && (kind != kGroupKind || subtype == -1 || (g && g->groupType == subtype))) {
            // Matches are counted within one chain and not added up over the levels: for n = 2,
            // one match here and one in a subgroup give -1.
            if (++matches == n)
                return c;
        }
        if (g) {
            // A subgroup is searched at its place in the chain, so what it holds is found before
            // the siblings that follow it.
            const int found = findItemOfKindIn(c, kind, subtype, n, depth + 1);
            if (found >= 0)
                return found;
        }
    }
    return -1;
}

// Tells the plot's own parts from what a user can handle freely: the plot-data item and every
// group type except user groups and fit equations. Labels and other objects give false.
bool PlotItemList::isPlotBoundItem(int item) const
{
    const AbstractPObject *o = objectOf(item);
    if (!o)
        return false;
    if (o->kind == AbstractPObject::PlotData)
        return true;
    if (o->kind == kGroupKind) {
        const int t = static_cast<const GroupObject *>(o)->groupType;
        return t != GroupObject::UserGroup && t != GroupObject::FitEquations;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Deleting

void PlotItemList::deleteOrderListItem(int item)
{
    // The contents go first, because erasing a group deletes its members and that needs the
    // group's entry and object still in use.
    if (!isItem(item))
        return;
    markModified();
    eraseOrderListEntry(item);
    order[item].clear();
    // Unlinking reads the links left in the entry, so it relies on clear() keeping them.
    unlinkOrderListItem(item);
}

// Empties what an entry refers to, along with a group's members, but leaves the entry and its
// links to the caller, which has to clear and unlink them.
void PlotItemList::eraseOrderListEntry(int entry)
{
    if (entry < 0 || entry >= order.size())
        return;
    const PListObject e = order.at(entry);
    if (e.flags & PListObject::Free) {
        qDebug("Warning: just tried to erase an empty order list item in the plot");
        return;
    }
    if (e.itemType == kLabelItem) {
        if (e.itemIndex < 0 || e.itemIndex >= labels.size())
            return;
        // The repaint and the fit lookup both need the label as it was, so they come before
        // clear().
        updateLabelArea(e.itemIndex);
        if (labels.at(e.itemIndex).kind == PlotLabel::FitEquation && m_host)
            m_host->detachFitLabel(e.itemIndex);
        labels[e.itemIndex].clear();
        labelsFull = false;
        return;
    }
    if (e.itemIndex < 0 || e.itemIndex >= objects.size()) {
        objectsFull = false;
        return;
    }
    updateObjectArea(e.itemIndex);
    AbstractPObject *o = objects.at(e.itemIndex).object();
    if (o && o->kind == kGroupKind) {
        const int first = static_cast<GroupObject *>(o)->firstMember;
        // A positive link is a real member; an empty group holds a negative one.
        if (first > 0)
            deleteItemChain(first);
    } else if (o && o->kind == AbstractPObject::Table
               && static_cast<TableObject *>(o)->table.isLinkedToFit() && m_host) {
        m_host->detachFitTable(e.itemIndex);
    }
    objects[e.itemIndex].clear();
    objectsFull = false;
}

// Deletes the given item and all that follow it in its chain, while items before it stay. In group
// 3 with 5, 7 and 9, starting at 7 leaves 5 alone with next -3.
void PlotItemList::deleteItemChain(int first)
{
    if (!isItem(first))
        return;
    markModified();
    // The parent and the item before are read now because the loop resets the links they are found
    // by.
    const int parent = parentGroupOf(first);
    const int before = order.at(first).previous;
    int c = first;
    for (int steps = 0; steps <= order.size(); ++steps) {
        // Has to be read before the entry is reset, or the walk would lose the rest of the chain.
        const int next = order.at(c).next;
        eraseOrderListEntry(c);
        order[c].clear();
        order[c].next = -1;
        order[c].previous = -1;
        if (next <= 0 || next >= order.size() || !isItem(next))
            break;
        c = next;
    }
    // The chain ends where first was: at its group, or after the item before it.
    if (before >= 0 && before < order.size())
        order[before].next = qint16(-parent);
    else if (GroupObject *g = groupObjectOf(parent))
        g->firstMember = qint16(-parent);
}

void PlotItemList::deleteGroupMembers(int item)
{
    if (isGroupItem(item))
        deleteItemChain(firstChildOf(item));
}

// Empties the text only: the label slot, its order entry and its place in the chain stay. The
// repaint is asked for first, while the bounds still cover the old text.
void PlotItemList::eraseLabel(int labelIndex)
{
    if (!isLabelSlotUsed(labelIndex))
        return;
    markModified();
    updateLabelArea(labelIndex);
    labels[labelIndex].setText(QString());
}

// True means that the caller should go on and delete the item; false means that hiding takes its
// place. A missing host does not change the answer, it only leaves out the hiding.
bool PlotItemList::hideInsteadOfDelete(int kind, int entry)
{
    if (kind == LabelItemKind) {
        const PlotLabel *l = labelOf(entry);
        if (l && l->kind == PlotLabel::Title) {
            if (m_host)
                m_host->hideTitle();
            return false;
        }
        return true;
    }
    if (kind == kGroupKind) {
        const GroupObject *g = groupObjectOf(entry);
        if (g && g->groupType == GroupObject::Legend) {
            if (m_host)
                m_host->hideLegend();
            return false;
        }
        if (g && g->groupType == GroupObject::FitEquations) {
            if (m_host)
                m_host->hideFitEquations();
            return false;
        }
        return true;
    }
    if (kind == AbstractPObject::Table) {
        const AbstractPObject *o = objectOf(entry);
        // A results table linked to a fit goes by the same switch as the fit equations, so both
        // are hidden together.
        if (o && o->kind == AbstractPObject::Table && static_cast<const TableObject *>(o)->table.isLinkedToFit()) {
            if (m_host)
                m_host->hideFitEquations();
            return false;
        }
    }
    return true;
}

// Climbs from a changed group towards the root, refitting frames and deleting groups left empty.
// If 8 is the sole member of 5 and has no members, 8 goes, then 5, and the climb stops at the
// root. The index it stopped at is returned. Pass a group: an item of another kind is deleted as
// an empty group would be.
int PlotItemList::recalcGroupList(int g)
{
    for (int steps = 0; g >= 0 && steps <= order.size(); ++steps) {
        if (g >= order.size() || !isItem(g) || g == kRoot)
            return g;
        GroupObject *group = groupObjectOf(g);
        if (group && group->firstMember >= 0) {
            recalcGroupFrame(g);
            g = parentGroupOf(g);
            continue;
        }
        // These two group types are kept without members, with just their frame emptied, and the
        // climb ends here.
        if (group && (group->groupType == GroupObject::MainGroup || group->groupType == GroupObject::BuilderLabels)) {
            group->rect = QRectF();
            return g;
        }
        // The parent is found through the item's links, so it has to be read before the item is
        // deleted.
        const int parent = parentGroupOf(g);
        deleteOrderListItem(g);
        g = parent;
    }
    return g;
}

// ---------------------------------------------------------------------------
// Group frames

void PlotItemList::recalcGroupFrame(int g)
{
    if (g == kRoot)
        return;
    GroupObject *group = groupObjectOf(g);
    if (!group)
        return;
    // Members are measured on the page, hidden ones left out, and the union is stored in plot
    // coordinates. The main group takes the wide bounds, the others the covered ones.
    const QRectF page = itemsBoundingRect(group->firstMember,
                                          group->groupType == GroupObject::MainGroup ? AbstractPObject::Wide
                                                                                     : AbstractPObject::Covered);
    group->rect = page.isEmpty() ? QRectF() : mapPageToPlotRect(page);
}

// Refits g and all groups below it, while recalcGroupFrames() leaves g itself alone. Called for
// the root it does nothing at all.
void PlotItemList::recalcGroupTreeFrames(int g)
{
    if (g == kRoot)
        return;
    recalcTreeIn(g, 0);
}

void PlotItemList::recalcTreeIn(int g, int depth)
{
    if (depth > order.size() || !isGroupItem(g))
        return;
    // Inner groups come first, because a group's frame is united from the frames its members
    // already have.
    for (int c : children(g))
        if (isGroupItem(c))
            recalcTreeIn(c, depth + 1);
    recalcGroupFrame(g);
}

void PlotItemList::recalcMainGroupFrame()
{
    const int main = findMainGroup();
    if (main >= 0)
        recalcGroupFrame(main);
}

void PlotItemList::recalcGroupFrames(int g)
{
    recalcFramesIn(g, 0);
}

void PlotItemList::recalcFramesIn(int g, int depth)
{
    if (depth > order.size())
        return;
    for (int c : children(g)) {
        GroupObject *child = groupObjectOf(c);
        if (!child)
            continue;
        recalcFramesIn(c, depth + 1);
        // A legend group keeps its frame and has its labels fitted into it; the other groups take
        // their frame from their members.
        if (child->isLegendGroup())
            arrangeLegendLabels(child->bounds(*this, AbstractPObject::Covered), c);
        else
            recalcGroupFrame(c);
    }
}

// ---------------------------------------------------------------------------
// Marks and sweeps

void PlotItemList::markGroupLabels(int g)
{
    // First half of a mark and sweep over the labels below g. Those still marked when
    // deleteMarkedLabels() runs are deleted; labels added in between start with flags 0 and stay.
    markLabelsIn(g, 0);
}

void PlotItemList::markLabelsIn(int g, int depth)
{
    if (depth > order.size())
        return;
    for (int c : children(g)) {
        if (PlotLabel *l = labelOf(c))
            l->flags = qint16(l->flags | PlotLabel::RebuildMark);
        else if (isGroupItem(c))
            markLabelsIn(c, depth + 1);
    }
}

// Looks at direct children only, unlike the marking and the sweep, which go down into subgroups.
int PlotItemList::firstMarkedLabelChild(int g) const
{
    for (int c : children(g)) {
        const PlotLabel *l = labelOf(c);
        if (l && (l->flags & PlotLabel::RebuildMark))
            return c;
    }
    return -1;
}

void PlotItemList::deleteMarkedLabels(int g)
{
    deleteMarkedLabelsIn(g, 0);
}

void PlotItemList::deleteMarkedLabelsIn(int g, int depth)
{
    if (depth > order.size())
        return;
    // Deleting an item unlinks it alone; the walk has read its next link.
    for (int c : children(g)) {
        const PlotLabel *l = labelOf(c);
        if (l && (l->flags & PlotLabel::RebuildMark))
            deleteOrderListItem(c);
        else if (isGroupItem(c))
            deleteMarkedLabelsIn(c, depth + 1);
    }
}

void PlotItemList::refreshLinkedTables(int g)
{
    forLinkedTables(g, 0, false);
}

void PlotItemList::deleteMarkedLinkedTables(int g)
{
    forLinkedTables(g, 0, true);
}

// One walk serves both halves for the tables linked to a fit: without sweep it sets link bit 2,
// with sweep it deletes the tables that still have it. Other tables are left alone.
void PlotItemList::forLinkedTables(int g, int depth, bool sweep)
{
    if (depth > order.size())
        return;
    for (int c : children(g)) {
        AbstractPObject *o = objectOf(c);
        if (o && o->kind == AbstractPObject::Table) {
            ZPTable &t = static_cast<TableObject *>(o)->table;
            if (t.isLinkedToFit()) {
                if (!sweep)
                    t.setLinkBit2(true);
                else if (t.isLinkBit2Set())
                    deleteOrderListItem(c);
            }
        } else if (o && o->kind == kGroupKind) {
            forLinkedTables(c, depth + 1, sweep);
        }
    }
}

// ---------------------------------------------------------------------------
// Selection and repaints

void PlotItemList::selectItem(int item, bool repaint)
{
    if (!isItem(item))
        return;
    order[item].setSelected(true);
    if (repaint)
        updateItemArea(item);
}

// Takes a label slot, not an order index. Call it before a change for the old area and after it
// for the new one.
void PlotItemList::updateLabelArea(int labelIndex)
{
    if (!m_host || !isLabelSlotUsed(labelIndex))
        return;
    m_host->repaintPageRect(labelPageBounds(labelIndex, PlotLabel::WideMargin));
}

void PlotItemList::updateObjectArea(int objectIndex)
{
    if (!m_host || objectIndex < 0 || objectIndex >= objects.size() || !objects.at(objectIndex).hasObject())
        return;
    m_host->repaintPageRect(objects.at(objectIndex).object()->bounds(*this, AbstractPObject::Wide));
}

void PlotItemList::updateItemArea(int item)
{
    if (!isItem(item))
        return;
    const PListObject &e = order.at(item);
    if (e.itemType == kLabelItem)
        updateLabelArea(e.itemIndex);
    else
        updateObjectArea(e.itemIndex);
}

// Labels measure themselves in widget pixels, so the result is mapped back to the page. Without a
// host there is no mapping and the rectangle is empty.
QRectF PlotItemList::labelPageBounds(int labelIndex, int mode) const
{
    if (!m_host || labelIndex < 0 || labelIndex >= labels.size())
        return QRectF();
    const double res = m_host->resolution() > 0 ? m_host->resolution() : 72;
    // Page units are points, 72 to the inch, so res / 72 is the text scale: a resolution of 144
    // gives 2.
    const QRectF inWidget = labels.at(labelIndex).bounds(*m_host, res, res / 72, m_host->pageRectInWidget(), mode);
    return m_host->mapWidgetToPageRect(inWidget);
}

QRectF PlotItemList::itemPageBounds(int item, int mode) const
{
    if (!isItem(item))
        return QRectF();
    const PListObject &e = order.at(item);
    if (e.itemType == kLabelItem)
        return labelPageBounds(e.itemIndex, mode);
    const AbstractPObject *o = objectOf(item);
    return o ? o->bounds(*this, mode) : QRectF();
}

void PlotItemList::markModified()
{
    if (m_host)
        m_host->markWindowModified(true);
}

// ---------------------------------------------------------------------------
// Item chains

void PlotItemList::drawItemChain(QPainter &painter, const QRectF &target, double res, double textScale,
                                 int start, bool onScreen, int outputMode)
{
    // The depth is a member because drawing an object can lead back into this method through the
    // host reference it is given. The limit ends that should groups ever contain each other.
    if (!m_host || m_drawDepth > order.size())
        return;
    ++m_drawDepth;
    for (int c : chain(start)) {
        const PListObject e = order.at(c);
        // A hidden group is skipped here, so none of its members are drawn, whatever their own
        // flags say.
        if ((e.flags & PListObject::Free) || !(e.flags & PListObject::Visible))
            continue;
        if (e.itemType == kLabelItem) {
            if (isLabelSlotUsed(e.itemIndex))
                labels.at(e.itemIndex).draw(painter, *m_host, res, textScale, target,
                                            e.flags & PListObject::Selected, onScreen);
        } else if (e.itemIndex >= 0 && e.itemIndex < objects.size() && objects.at(e.itemIndex).hasObject()) {
            const PlotObject &holder = objects.at(e.itemIndex);
            holder.object()->draw(painter, *this, res, textScale, target, e.selectionMode(), onScreen,
                                  outputMode, holder.flags & PlotObject::BeingDrawn);
        }
    }
    --m_drawDepth;
}

// Moves the given item and those after it, by an offset or to a point as relative says. Each area
// is repainted twice, since the item leaves one place and appears in another.
void PlotItemList::moveItemChain(int first, const QPointF &offsetOrPoint, bool relative)
{
    for (int c : chain(first)) {
        if (!isItem(c))
            break;
        updateItemArea(c);
        if (PlotLabel *l = labelOf(c)) {
            if (m_host)
                l->move(*m_host, offsetOrPoint, relative);
        } else if (AbstractPObject *o = objectOf(c)) {
            o->moveTo(*this, offsetOrPoint, relative);
        }
        updateItemArea(c);
    }
}

// Unites the page bounds of the visible items from first to the end of the chain. If there are
// none, the result is an empty rectangle.
QRectF PlotItemList::itemsBoundingRect(int first, int boundsMode) const
{
    QRectF united;
    for (int c : chain(first)) {
        if (!isItem(c))
            break;
        if (!order.at(c).isVisible())
            continue;
        const QRectF b = itemPageBounds(c, boundsMode);
        // QRectF counts a rectangle of zero width or height as empty, so one like that adds
        // nothing, and uniting starts with the first real one.
        if (!b.isEmpty())
            united = united.isEmpty() ? b : united.united(b);
    }
    return united;
}

void PlotItemList::scaleItemChain(int first, const QRectF &oldFrame, const QRectF &newFrame, bool repaint)
{
    // Along an axis where the old frame has no extent (a group of flat
    // lines) the members keep their places and move with the frame: a unit
    // extent on both sides makes the map a plain shift there.
    QRectF oldPage = oldFrame, newPage = newFrame;
    // The negated comparison also catches an extent that is not a number, and fabs() keeps a
    // flipped frame of negative width on the normal path. For an old width of 0 and a left edge
    // going from 10 to 30, both widths become 1 and the members shift by 20.
    if (!(std::fabs(oldPage.width()) > kDegenerateExtent)) {
        oldPage.setWidth(1);
        newPage.setWidth(1);
    }
    if (!(std::fabs(oldPage.height()) > kDegenerateExtent)) {
        oldPage.setHeight(1);
        newPage.setHeight(1);
    }
    for (int c : chain(first)) {
        if (!isItem(c))
            break;
        if (repaint)
            updateItemArea(c);
        if (PlotLabel *l = labelOf(c)) {
            if (m_host)
                l->rescale(*m_host, oldPage, newPage);
        } else if (AbstractPObject *o = objectOf(c)) {
            // The bare bounds are mapped so that margins are not scaled along with the shape. From
            // a frame of 0 to 100 to one of 0 to 200, a member from 10 to 30 goes to 20 to 60.
            const QRectF bare = o->bounds(*this, AbstractPObject::Bare);
            o->setGeometry(*this, mapRectBetweenRects(bare, oldPage, newPage));
        }
        if (repaint)
            updateItemArea(c);
    }
}

QRectF PlotItemList::labelBoundsAt(int orderIndex, int boundsMode) const
{
    const PlotLabel *l = labelOf(orderIndex);
    return l ? labelPageBounds(order.at(orderIndex).itemIndex, boundsMode) : QRectF();
}

// Reads the stored rectangle, which is in plot coordinates, unlike the page rectangles of the
// bounds methods. An item that is no legend box gives an empty one.
QRectF PlotItemList::legendBoxRect(int orderIndex) const
{
    const AbstractPObject *o = objectOf(orderIndex);
    return o && o->kind == AbstractPObject::LegendBox ? static_cast<const LegendBoxObject *>(o)->rect : QRectF();
}

void PlotItemList::setLegendBoxRect(int orderIndex, const QRectF &plotRect)
{
    AbstractPObject *o = objectOf(orderIndex);
    if (o && o->kind == AbstractPObject::LegendBox)
        static_cast<LegendBoxObject *>(o)->rect = plotRect;
}

QRectF PlotItemList::legendBoxRectForScale(QPainter &painter, int orderIndex, double res, double textScale,
                                           const QRectF &page)
{
    return PlotLegendItems(*this).legendBoxRectForOutput(orderIndex, res, textScale, page,
                                                         PlotLegendItems::deviceTextFactor(&painter));
}

void PlotItemList::arrangeLegendLabels(const QRectF &rect, int group)
{
    PlotLegendItems(*this).arrangeLegendLabels(rect, group);
}

PlotAreaHost *PlotItemList::plotArea() const
{
    return m_host ? m_host->plotArea() : nullptr;
}

bool PlotItemList::drawPlotData(QPainter &painter, const QRectF &target, double res, int outputMode)
{
    return m_host && m_host->drawPlotData(painter, target, res, outputMode);
}

QPointF PlotItemList::mapWidgetToPagePoint(const QPointF &widgetPoint) const
{
    // The point goes through the host's rectangle mapping as a rectangle of no size, so points and
    // rectangles are mapped alike.
    return m_host ? m_host->mapWidgetToPageRect(QRectF(widgetPoint, QSizeF(0, 0))).topLeft()
                  : PObjectHost::mapWidgetToPagePoint(widgetPoint);
}

QVector<ArrowHeadSpec> PlotItemList::arrowHeadTable() const
{
    return m_host ? m_host->arrowHeadTable() : QVector<ArrowHeadSpec>();
}

TableLabelOptions PlotItemList::tableLabelOptions() const
{
    return m_host ? m_host->tableLabelOptions() : TableLabelOptions();
}

void PlotItemList::repaintObjects()
{
    if (m_host)
        m_host->repaintPageRect(m_host->pageRect());
}

// ---------------------------------------------------------------------------
// PObjectHost

double PlotItemList::resolution() const
{
    // Without a host these methods fall back to a neutral setting: 72 dots per inch, so that a
    // pixel is a point, and plot, page and target coordinates that are all the same.
    return m_host ? m_host->resolution() : 72;
}

QRectF PlotItemList::pageRect() const
{
    return m_host ? m_host->pageRect() : QRectF();
}

QPointF PlotItemList::mapPlotToPagePoint(const QPointF &p) const
{
    return m_host ? m_host->mapPlotToPagePoint(p) : p;
}

QPointF PlotItemList::mapPageToPlotPoint(const QPointF &p) const
{
    return m_host ? m_host->mapPageToPlotPoint(p) : p;
}

QPointF PlotItemList::mapPlotToTargetPoint(const QPointF &p, const QRectF &target) const
{
    return m_host ? m_host->mapPlotToTargetPoint(p, target) : p;
}

QColor PlotItemList::paletteColor(int index) const
{
    return m_host ? m_host->paletteColor(index) : QColor(Qt::black);
}

bool PlotItemList::hasNoBackground() const
{
    // A missing host counts as having no background, the opposite of the host's own default.
    return !m_host || m_host->hasNoBackground();
}

QColor PlotItemList::pageBackgroundColor() const
{
    return m_host ? m_host->pageBackgroundColor() : QColor(Qt::white);
}

bool PlotItemList::showsGrid() const
{
    return m_host && m_host->showsGrid();
}

bool PlotItemList::usesMetricUnits() const
{
    return m_host && m_host->usesMetricUnits();
}

// ---------------------------------------------------------------------------
// Records and their checks

void PlotItemList::write(QDataStream &out, int writeMode) const
{
    // Free entries and empty slots are written as well, because links and itemIndex are positions
    // and would point elsewhere if gaps were closed. The order of the parts has to match read().
    out << qint32(order.size());
    for (const PListObject &e : order)
        out << e;
    out << qint32(objects.size());
    for (const PlotObject &holder : objects) {
        // The kind goes ahead of the record so that read() can create the right object before
        // reading into it; -1 stands for an empty holder.
        out << qint16(holder.hasObject() ? holder.kind() : -1);
        writePlotObject(out, holder, writeMode);
    }
    out << qint32(labels.size());
    for (const PlotLabel &l : labels)
        l.write(out);
}

namespace {

// Reads a count and checks it against the limit and the smallest record size before a vector is
// sized from it.
qint32 readBoundedCount(QDataStream &in, qint64 bytesPerElement, qint64 limit)
{
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    checkStreamCount(in, count, bytesPerElement, limit);
    return count;
}

} // namespace

// Reads into a second list and swaps only after the repairs, so an exception on the way leaves the
// present items untouched. The damage returned tells what had to be repaired.
ItemListDamage PlotItemList::read(QDataStream &in)
{
    // The smallest records: an entry is a header and five words; a holder a
    // kind word, a header and its flags; a label its header and six words.
    PlotItemList r(m_host);
    // The sizes add up to 16 bytes for an entry, 10 for a holder and 18 for a label.
    const qint32 orderCount = readBoundedCount(in, 6 + 10, kOrderLimit);
    r.order = newOrderList(orderCount);
    for (PListObject &e : r.order)
        in >> e;
    const qint32 objectCount = readBoundedCount(in, 2 + 6 + 2, kObjectLimit);
    r.objects = QVector<PlotObject>(objectCount);
    for (PlotObject &holder : r.objects) {
        qint16 kind = -1;
        in >> kind;
        if (kind >= 0)
            holder.createObjectByKind(kind);
        else
            holder.clear();
        in >> holder;
    }
    const qint32 labelCount = readBoundedCount(in, 6 + 12, kLabelLimit);
    r.labels = newLabelList(labelCount);
    for (PlotLabel &l : r.labels) {
        l.read(in);
        // Tested for each label, so a stream that breaks off ends the loop at once instead of
        // filling the remaining labels from nothing.
        if (in.status() != QDataStream::Ok)
            throwDamagedStream();
    }
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    const ItemListDamage damage = r.validate();
    order.swap(r.order);
    objects.swap(r.objects);
    labels.swap(r.labels);
    objectsFull = false;
    labelsFull = false;
    return damage;
}

// Restores the rules the other methods rely on: one entry for each used slot, a group at the root,
// and closed chains that reach each entry once. The stages build on each other, as links are
// judged only after bad entries are gone. Links are set directly, so repairs do not mark the
// window as modified.
ItemListDamage PlotItemList::validate()
{
    ItemListDamage damage;
    if (order.size() < 2)
        order.resize(kOrderStart);

    // Holders marked in use hold an object, and empty ones none.
    for (PlotObject &holder : objects) {
        // The two sides are equal just when they contradict each other: flagged empty with an
        // object, or flagged in use without one.
        if (bool(holder.flags & PlotObject::Empty) == holder.hasObject()) {
            holder.clear();
            ++damage.emptiedHolders;
        }
    }

    // Every in-use entry names an in-use slot of its list that no other
    // entry names; the root holds a group.
    QVector<bool> labelClaimed(labels.size(), false);
    QVector<bool> objectClaimed(objects.size(), false);
    const auto dropEntry = [&](int i) {
        order[i] = PListObject();
        ++damage.droppedEntries;
    };
    for (int i = 1; i < order.size(); ++i) {
        const PListObject &e = order.at(i);
        if (e.flags & PListObject::Free)
            continue;
        const int idx = e.itemIndex;
        if (e.itemType == kLabelItem) {
            // The lowest entry keeps a shared slot: if 4 and 9 both name label 2, then 9 is
            // dropped. Otherwise deleting one would empty the slot under the other.
            if (!isLabelSlotUsed(idx) || labelClaimed.at(idx)) {
                dropEntry(i);
                continue;
            }
            labelClaimed[idx] = true;
        } else {
            if (idx < 0 || idx >= objects.size() || !objects.at(idx).hasObject() || objectClaimed.at(idx)) {
                dropEntry(i);
                continue;
            }
            objectClaimed[idx] = true;
        }
    }
    order[0] = PListObject(0, 0, 0, 0, 0);
    if (!isGroupItem(kRoot)) {
        if (isItem(kRoot)) {
            // Giving up the claim lets the sweep below free the slot, which may be the one the new
            // root needs. The index is in range, as the loop above dropped entries where it was
            // not.
            const PListObject &root = order.at(kRoot);
            if (root.itemType == kLabelItem)
                labelClaimed[root.itemIndex] = false;
            else
                objectClaimed[root.itemIndex] = false;
            ++damage.droppedEntries;
        }
        order[kRoot] = PListObject();
    }
    // A slot in use that no entry names could never be drawn nor freed.
    for (int k = 0; k < labels.size(); ++k) {
        if (isLabelSlotUsed(k) && !labelClaimed.at(k)) {
            labels[k].clear();
            ++damage.freedSlots;
        }
    }
    for (int k = 0; k < objects.size(); ++k) {
        if (objects.at(k).hasObject() && !objectClaimed.at(k)) {
            objects[k].clear();
            ++damage.freedSlots;
        }
    }
    if (!isGroupItem(kRoot)) {
        initOrderList();
        // With every object slot named, the last object entry makes room.
        for (int i = order.size() - 1; !isGroupItem(kRoot) && i >= 2; --i) {
            // Only an object entry can free an object slot, so labels are passed over. If a group
            // is given up here, its members are in no chain and are attached to the root further
            // down.
            if (!isItem(i) || order.at(i).itemType == kLabelItem)
                continue;
            objects[order.at(i).itemIndex].clear();
            order[i] = PListObject();
            ++damage.droppedEntries;
            initOrderList();
        }
    } else {
        GroupObject *root = groupObjectOf(kRoot);
        if (root->groupType != GroupObject::Root || order.at(kRoot).next != -1 || order.at(kRoot).previous != -1) {
            root->groupType = GroupObject::Root;
            order[kRoot].next = -1;
            order[kRoot].previous = -1;
            ++damage.repairedLinks;
        }
    }

    // Walk the tree from the root, each entry taken once; a link to an entry
    // out of range, free or already placed ends the chain there.
    QVector<bool> placed(order.size(), false);
    placed[0] = true;
    placed[kRoot] = true;
    QVector<int> groups;
    // Follows the next links of one group and rewrites the previous links to match, so the forward
    // direction decides. Groups met on the way are queued instead of walked at once, which avoids
    // recursion on damaged input.
    const auto walkGroup = [&](int g) {
        GroupObject *group = groupObjectOf(g);
        if (!group)
            return;
        const int first = group->firstMember;
        if (first < 0) {
            // An empty group has to hold its own negated index; another negative value would name
            // the wrong group as the end of the chain.
            if (first != -g) {
                group->firstMember = qint16(-g);
                ++damage.repairedLinks;
            }
            return;
        }
        if (first >= order.size() || !isItem(first) || placed.at(first)) {
            group->firstMember = qint16(-g);
            ++damage.repairedLinks;
            return;
        }
        int previous = -g;
        int c = first;
        while (true) {
            placed[c] = true;
            if (isGroupItem(c))
                groups.append(c);
            PListObject &e = order[c];
            if (e.previous != previous) {
                e.previous = qint16(previous);
                ++damage.repairedLinks;
            }
            const int n = e.next;
            if (n == -g)
                return;
            // In group 3, if 5 leads to 7 and 7 back to 5, then 5 is already placed and 7 gets the
            // closing link -3.
            if (n <= 0 || n >= order.size() || !isItem(n) || placed.at(n)) {
                e.next = qint16(-g);
                ++damage.repairedLinks;
                return;
            }
            previous = c;
            c = n;
        }
    };
    groups.append(kRoot);
    // The loop goes by index and asks for the size each time because walkGroup() appends to the
    // vector.
    for (int k = 0; k < groups.size(); ++k)
        walkGroup(groups.at(k));

    // Entries in no chain go to the end of the root's chain, groups first so
    // that their members come along.
    for (int pass = 0; pass < 2; ++pass) {
        // Two groups that contain only each other are never reached from the root. If 4 and 6 do
        // so, 4 is attached first, its walk places 6, and 6 is emptied because its member 4 is
        // already placed.
        for (int i = 2; i < order.size(); ++i) {
            if (placed.at(i) || !isItem(i) || (pass == 0 && !isGroupItem(i)))
                continue;
            GroupObject *root = groupObjectOf(kRoot);
            if (!root) {
                dropEntry(i);
                continue;
            }
            order[i].next = -1;
            order[i].previous = -1;
            if (root->firstMember < 0) {
                root->firstMember = qint16(i);
                order[i].previous = -kRoot;
            } else {
                // The chain was walked and closed above, so its last item is found reliably and
                // its closing link can pass to the new one.
                const int last = lastOfChain(root->firstMember);
                order[last].next = qint16(i);
                order[i].previous = qint16(last);
            }
            order[i].next = -kRoot;
            placed[i] = true;
            ++damage.reattachedEntries;
            if (isGroupItem(i)) {
                const int from = groups.size();
                groups.append(i);
                // The members are placed before the outer loop goes on, so they stay in their
                // group instead of being attached to the root one by one.
                for (int k = from; k < groups.size(); ++k)
                    walkGroup(groups.at(k));
            }
        }
    }
    return damage;
}
