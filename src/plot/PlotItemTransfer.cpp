// A plot's items in their byte forms: the plot-objects stream of the
// selection (clipboard, Duplicate) and the snapshot of one item that the
// delete command keeps for its undo (see PlotObjectsStream).

#include "plot/Plot.h"

#include "core/AppServices.h"
#include "core/PictureSplicer.h"
#include "core/ZPException.h"
#include "objects/GroupObject.h"
#include "objects/PictureObject.h"
#include "plot/PlacedObjectAttributes.h"
#include "plot/PlotObjectsStream.h"
#include "plot/PlotUndoStep.h"

#include <QDataStream>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <new>
#include <optional>

namespace {

// Turns plot items into bytes and back along two separate paths. For the stream,
// writeObjectsStream writes the selected members of one group, and readObjectsStream parses all
// the bytes first, then adds what is pastable through the plot's edit recorder. For the snapshot,
// writeItemSnapshot also records order indexes, slots and entry flags, and readItemSnapshot puts
// the item back by changing the item lists directly, without the recorder. In both formats a
// group's record is followed by its member count and then the members, handled by recursion.
constexpr int kRoot = PlotItemList::kRoot;

bool isSelectedEntry(const Plot &plot, int item)
{
    return plot.items.isOrderSlotUsed(item) && (plot.items.order.at(item).flags & PListObject::Selected);
}

// An item of the stream: its kind, its record and, for a group, its members.
void writeStreamItem(const Plot &plot, QDataStream &out, int item, int depth)
{
    const PlotItemList &items = plot.items;
    const PListObject &e = items.order.at(item);
    const int kind = items.itemKind(item);
    out << qint32(kind);
    if (e.isLabel()) {
        PlotObjectsStream::writeLabelRecord(out, items.labels.at(e.itemIndex));
        return;
    }
    PlotObjectsStream::writeObjectRecord(out, items.objects.at(e.itemIndex));
    if (kind != AbstractPObject::Group)
        return;
    // The count has to match the member records that follow. Past a depth equal to the order
    // list's size the chain must be damaged, so a 0 is written and no members, which ends the
    // recursion and keeps the stream readable.
    out << qint32(depth > items.order.size() ? 0 : items.countChildren(item));
    if (depth > items.order.size())
        return;
    for (int m : items.children(item))
        writeStreamItem(plot, out, m, depth + 1);
}

// The main group as a picture item, recorded on the page at 72 dots per
// inch over its deep bounds and a point around them.
void writeMainGroupPicture(Plot &plot, QDataStream &out, int mainGroup)
{
    const QRectF page = plot.settings.dimensions.pageRect;
    QPicture picture;
    {
        PictureSplicer splicer(picture);
        {
            // The inner block ends the painter before finish() runs and before the picture is
            // used, since a QPicture is complete only when its painter has ended.
            QPainter painter(&picture);
            painter.setPen(QPen(QBrush(Qt::black), 1));
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setBackgroundMode(Qt::TransparentMode);
            plot.drawItem(painter, page, 72, 1, mainGroup, false, AbstractPObject::Copy);
        }
        splicer.finish();
    }
    // The extra point is added before rounding outwards: a left edge of 10.4 becomes 9.4 and then
    // 9, a right edge of 50.2 becomes 51.2 and then 52.
    const QRectF bounds = plot.entryBoundsDeep(mainGroup, 0, false).adjusted(-1, -1, 1, 1);
    picture.setBoundingRect(bounds.toAlignedRect());
    const PlotObject holder(new PictureObject(plot.mapPageToPlotRect(bounds), picture, bounds,
                                              placedObjectAttributes()));
    out << qint32(AbstractPObject::Picture);
    PlotObjectsStream::writeObjectRecord(out, holder);
}

// Group kinds that a stream may make: the plot's own groups are never
// written, so any other kind read becomes a group of the user's.
qint16 pastedGroupType(const AbstractPObject *object)
{
    // The cast is unchecked, so call this only for an item whose kind is Group.
    const qint16 t = static_cast<const GroupObject *>(object)->groupType;
    return t == GroupObject::FitEquations ? t : qint16(GroupObject::UserGroup);
}

// Layout items belong to the layout page; a plot-data item is a part of
// the plot that made it and is never written. A group is pasted when one
// of its members is, so that a stream of dropped items adds nothing, not
// even an empty group.
bool isPastable(const Plot &plot, const PlotObjectsStream::Item &item, int depth = 0)
{
    if (item.kind == PObjectHost::LabelItemKind)
        return true;
    if (item.kind == AbstractPObject::Group) {
        if (depth > PlotObjectsStream::MaxDepth)
            return false;
        return std::any_of(item.members.cbegin(), item.members.cend(),
                           [&](const PlotObjectsStream::Item &m) { return isPastable(plot, m, depth + 1); });
    }
    return !((item.kind == AbstractPObject::Layout && !plot.isLayoutPlot()) || item.kind == AbstractPObject::PlotData);
}

// Adds one item and returns its order index, or -1 when it is not pastable or could not be added.
// A member that fails is left out without failing its group. Members are added unselected; only
// the outermost item takes the select flag.
int addStreamItem(Plot &plot, const PlotObjectsStream::Item &item, int group, bool select)
{
    if (!isPastable(plot, item))
        return -1;
    PlotEditRecorder &recorder = plot.editRecorder();
    if (item.kind == PObjectHost::LabelItemKind)
        return recorder.pushAddLabel(item.label, group, -1, select, false);
    if (item.kind == AbstractPObject::Group) {
        const int slot = plot.items.findFreeOrderSlot();
        if (slot < 0)
            return -1;
        const int copy = recorder.pushAddGroup(group, -1, pastedGroupType(item.object.object()), slot, false, false);
        if (copy < 0)
            return -1;
        for (const PlotObjectsStream::Item &member : item.members)
            addStreamItem(plot, member, copy, false);
        // The frame depends on the members, so it is recalculated only after they have been added.
        recorder.pushRecalcGroupFrame(copy);
        if (select)
            recorder.pushSelectItem(copy, true);
        return copy;
    }
    return recorder.pushAddObject(item.object, group, -1, select, false);
}

// Unlike a stream item, this record starts with the order index, kind, slot and flags. Slot and
// flags go out in the field types of PListObject, so changing those types changes the format.
void writeSnapshotItem(const Plot &plot, QDataStream &out, int item, int depth)
{
    const PlotItemList &items = plot.items;
    const PListObject &e = items.order.at(item);
    const int kind = items.itemKind(item);
    out << qint32(item) << qint32(kind) << e.itemIndex << e.flags;
    if (e.isLabel()) {
        PlotObjectsStream::writeLabelRecord(out, items.labels.at(e.itemIndex));
        return;
    }
    PlotObjectsStream::writeObjectRecord(out, items.objects.at(e.itemIndex));
    if (kind != AbstractPObject::Group)
        return;
    const bool deeper = depth <= items.order.size();
    out << qint32(deeper ? items.countChildren(item) : 0);
    if (deeper)
        for (int m : items.children(item))
            writeSnapshotItem(plot, out, m, depth + 1);
}

// The recorded slot when it is free, else any free one; -1 when none is.
int takeSlot(PlotItemList &items, const PlotObjectsStream::Item &item)
{
    // The recorded slot is only a wish and is checked against the list's range first. The caller
    // has to clear the slot it gets if a later step fails.
    const int s = item.slot;
    if (item.kind == PObjectHost::LabelItemKind) {
        if (s >= 0 && s < items.labels.size() && !items.isLabelSlotUsed(s)) {
            items.labels[s].reset();
            return s;
        }
        return items.allocateLabelSlot();
    }
    if (s >= 0 && s < items.objects.size() && !items.isObjectSlotUsed(s)) {
        items.objects[s].flags = 0;
        return s;
    }
    return items.allocateObjectSlot();
}

// Works in a fixed order: slot, order entry, contents, then members. Returns the order index
// actually given, which may differ from the recorded one, so the code below uses c and not
// item.orderIndex.
int restoreSnapshotItem(Plot &plot, const PlotObjectsStream::Item &item, int group, int before)
{
    PlotItemList &items = plot.items;
    const bool label = item.kind == PObjectHost::LabelItemKind;
    const int slot = takeSlot(items, item);
    if (slot < 0)
        return -1;
    const int c = items.insertOrderListItem(group, before, slot, label ? PListObject::LabelItem : PListObject::ObjectItem,
                                            item.orderIndex);
    // No entry names the slot yet, so it has to be released here by hand.
    if (c < 0) {
        if (label)
            items.labels[slot].clear();
        else
            items.objects[slot].clear();
        return -1;
    }
    // The Free bit is masked off because an entry carrying it would not count as an item. The
    // other recorded bits, Selected among them, come back.
    items.order[c].flags = qint16(item.entryFlags & ~PListObject::Free);
    if (label) {
        items.labels[slot] = item.label;
        items.labels[slot].flags = 0;
        return c;
    }
    items.objects[slot] = item.object;
    if (auto *g = items.groupObjectOf(c)) {
        // The copied object still holds the first member's old index. Minus its own index marks a
        // group as empty, so a group restored at 7 gets -7 before its members are linked in.
        g->firstMember = qint16(-c);
        for (const PlotObjectsStream::Item &member : item.members) {
            if (restoreSnapshotItem(plot, member, c, -1) < 0) {
                // One failed member fails the whole item: the -1 passes up and each enclosing
                // group is deleted in turn.
                items.deleteOrderListItem(c);
                return -1;
            }
        }
    }
    return c;
}

} // namespace

QByteArray Plot::writeObjectsStream(int group)
{
    QByteArray bytes;
    if (countSelectedItems(kRoot, 1) < 1 || !items.isGroupItem(group))
        return bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    PlotObjectsStream::writeHeader(out);
    const int main = items.findItemOfKind(group, AbstractPObject::Group, GroupObject::MainGroup, 1);
    // The main group goes out as a picture or not at all, because asItem excludes it even when it
    // is selected itself.
    const bool mainCarries = main >= 0 && countSelectedItems(main, 1) >= 1;
    auto asPicture = [&](int c) { return c == main && mainCarries; };
    auto asItem = [&](int c) { return c != main && isSelectedEntry(*this, c) && !items.isPlotBoundItem(c); };
    // The count precedes the items, so the same two tests run in both loops. They exclude each
    // other: a carried main group and two other selected, unbound members give 3.
    qint32 n = 0;
    for (int c : items.children(group))
        n += asPicture(c) || asItem(c) ? 1 : 0;
    out << n;
    for (int c : items.children(group)) {
        if (asPicture(c))
            writeMainGroupPicture(*this, out, main);
        else if (asItem(c))
            writeStreamItem(*this, out, c, 0);
    }
    return bytes;
}

// Returns the order indexes of the top-level items added; members of a pasted group are not
// listed. A header that is not accepted gives an empty result without a message.
QVector<int> Plot::readObjectsStream(const QByteArray &bytes, int group, bool select, int undoTextId)
{
    QVector<int> added;
    QVector<PlotObjectsStream::Item> read;
    try {
        QDataStream in(bytes);
        if (!PlotObjectsStream::readHeader(in))
            return added;
        // Parsing finishes before the plot is touched, so a throw here leaves it unchanged.
        read = PlotObjectsStream::readItems(in);
    } catch (const ZPException &e) {
        showErrorMessage(e.errorId());
        return added;
    } catch (const std::exception &) {
        showErrorMessage(4);
        return added;
    }
    // Nothing to add opens no undo step.
    if (std::none_of(read.cbegin(), read.cend(),
                     [this](const PlotObjectsStream::Item &item) { return isPastable(*this, item); }))
        return added;
    if (!items.isGroupItem(group))
        group = kRoot;
    PlotEditRecorder &recorder = editRecorder();
    // The step has to span all the adds below. A negative undoTextId opens none here.
    std::optional<PlotUndoStep> step;
    if (undoTextId >= 0)
        step.emplace(recorder, undoTextId);
    for (const PlotObjectsStream::Item &item : qAsConst(read)) {
        const int c = addStreamItem(*this, item, group, select);
        if (c >= 0)
            added.append(c);
    }
    step.reset();
    return added;
}

void Plot::writeItemSnapshot(QDataStream &out, int item) const
{
    // For the root or an unused entry nothing is written, so the stream stays as it was.
    if (item > kRoot && items.isOrderSlotUsed(item))
        writeSnapshotItem(*this, out, item, 0);
}

int Plot::readItemSnapshot(QDataStream &in, int group, int before)
{
    PlotObjectsStream::Item item;
    try {
        item = PlotObjectsStream::readSnapshotItem(in);
    } catch (const ZPException &) {
        return -1;
    } catch (const std::bad_alloc &) {
        return -1;
    }
    if (!items.isGroupItem(group))
        group = kRoot;
    // The group is settled first because this test compares with it. If group 12 is no longer a
    // group, the root takes its place, and a sibling 15 is kept only if its parent is the root.
    if (before >= 0 && (!items.isOrderSlotUsed(before) || items.parentGroupOf(before) != group))
        before = -1;
    const int c = restoreSnapshotItem(*this, item, group, before);
    if (c >= 0)
        items.updateItemArea(c);
    return c;
}
