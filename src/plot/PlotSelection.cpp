// What a plot does with the items of its order list once they exist:
// selection flags, bounds, moving, resizing, duplicating. Every recursion
// into groups carries its depth and stops beyond the order list's size, so
// a damaged tree cannot loop.

#include "plot/Plot.h"
#include "plot/PlotUndoStep.h"

#include "core/GeometryHelpers.h"
#include "objects/GroupObject.h"
#include "objects/LineObject.h"
#include "objects/TableObject.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
// The three flags go together: deselectItem clears them in one step, so neither part selection nor
// point editing outlives the selection.
constexpr int kMaskSelection = PListObject::Selected | PListObject::PartSelected | PListObject::PointEditing;

bool isUsed(const Plot &plot, int item)
{
    return plot.items.isOrderSlotUsed(item);
}

const PListObject &entryOf(const Plot &plot, int item)
{
    return plot.items.order.at(item);
}

bool isSelected(const Plot &plot, int item)
{
    // The slot test comes first, so the entry's flags are read only for a slot in use.
    return isUsed(plot, item) && (entryOf(plot, item).flags & PListObject::Selected);
}

// The main group and the builders' label group select their members.
bool selectsMembers(const Plot &plot, int item)
{
    const GroupObject *g = plot.items.groupObjectOf(item);
    return g && (g->groupType == GroupObject::MainGroup || g->groupType == GroupObject::BuilderLabels);
}

bool tooDeep(const Plot &plot, int depth)
{
    // In a sound tree each level of nesting takes up an order slot of its own, so the limit cuts
    // off nothing real. With 5 slots, depths 0 to 5 pass and 6 stops.
    return depth > plot.items.order.size();
}

int selectTreeIn(Plot &plot, int item, bool repaint, int depth);

// Makes no depth test of its own: it hands depth + 1 to selectTreeIn, which tests it for each
// member. The group's own flag is left alone.
int selectChildrenIn(Plot &plot, int group, bool repaint, int depth)
{
    int n = 0;
    for (int c : plot.items.children(group))
        n += selectTreeIn(plot, c, repaint, depth + 1);
    return n;
}

// Answers how many items became selected by this call, so 0 also means that nothing changed.
int selectTreeIn(Plot &plot, int item, bool repaint, int depth)
{
    if (!isUsed(plot, item) || tooDeep(plot, depth))
        return 0;
    // These groups pass the selection on to their members and are not selected themselves; another
    // group is selected as one item. The test stands before the visibility test, so a hidden main
    // group still has its visible members selected.
    if (selectsMembers(plot, item))
        return selectChildrenIn(plot, item, repaint, depth);
    const PListObject &e = entryOf(plot, item);
    // Hidden items cannot be selected, and one already selected is neither counted nor repainted
    // again.
    if (!e.isVisible() || (e.flags & PListObject::Selected))
        return 0;
    plot.selectItem(item, repaint);
    return 1;
}

int deselectTreeIn(Plot &plot, int item, bool partOnly, bool repaint, int depth);

int deselectChildrenIn(Plot &plot, int group, bool partOnly, bool repaint, int depth)
{
    int n = 0;
    for (int c : plot.items.children(group))
        n += deselectTreeIn(plot, c, partOnly, repaint, depth + 1);
    return n;
}

// Goes further than selectTreeIn: it enters groups of all types and hidden items too, so no
// selected member stays behind at a depth where the user cannot see it.
int deselectTreeIn(Plot &plot, int item, bool partOnly, bool repaint, int depth)
{
    if (!isUsed(plot, item) || tooDeep(plot, depth))
        return 0;
    int n = 0;
    PListObject &e = plot.items.order[item];
    if (e.flags & PListObject::Selected) {
        // With partOnly the entry's part selection and point editing end without a call of
        // deselectItem. The item counts as 1 even if neither was on.
        if (partOnly) {
            // Kept before the setters change the flags, because it decides the bounds to repaint:
            // mode 2 for an item whose points were being edited, mode 3 otherwise.
            const bool editing = e.flags & PListObject::PointEditing;
            e.setPartSelected(false);
            e.setPointEditing(false);
            if (repaint)
                plot.repaintPageRect(plot.itemBounds(item, editing ? 2 : 3, false));
        } else {
            plot.deselectItem(item, repaint);
        }
        n = 1;
    }
    // Members are visited whether or not the group itself was selected, and their count is added
    // to the group's own.
    if (plot.items.isGroupItem(item))
        n += deselectChildrenIn(plot, item, partOnly, repaint, depth);
    return n;
}

// A group of the wanted kind keeps its selection, yet its members are still tested one by one.
// With kind Line, selected lines stay at any depth while selected labels and groups are
// deselected.
int deselectOtherKindsIn(Plot &plot, int group, int kind, bool repaint, int depth)
{
    if (tooDeep(plot, depth))
        return 0;
    int n = 0;
    for (int c : plot.items.children(group)) {
        const int k = plot.items.itemKind(c);
        if (isSelected(plot, c) && k != kind) {
            plot.deselectItem(c, repaint);
            ++n;
        }
        if (plot.items.isGroupItem(c))
            n += deselectOtherKindsIn(plot, c, kind, repaint, depth + 1);
    }
    return n;
}

// Searches depth first in the order of the chain. If an unselected group comes before a selected
// label, a selected member of that group is found first. Answers -1 when there is none.
int firstSelectedIn(const Plot &plot, int group, int depth)
{
    if (tooDeep(plot, depth))
        return -1;
    for (int c : plot.items.children(group)) {
        if (isSelected(plot, c))
            return c;
        if (plot.items.isGroupItem(c)) {
            const int found = firstSelectedIn(plot, c, depth + 1);
            if (found >= 0)
                return found;
        }
    }
    return -1;
}

// The subtype narrows groups alone, and -1 accepts a group of any type. For other kinds it is
// ignored.
bool matchesKind(const Plot &plot, int item, int kind, int subtype)
{
    if (plot.items.itemKind(item) != kind)
        return false;
    if (kind != AbstractPObject::Group)
        return true;
    const GroupObject *g = plot.items.groupObjectOf(item);
    return subtype == -1 || (g && g->groupType == subtype);
}

int findSelectedOfKindIn(const Plot &plot, int group, int kind, int subtype, int depth)
{
    if (tooDeep(plot, depth))
        return -1;
    for (int c : plot.items.children(group)) {
        const bool group_ = plot.items.isGroupItem(c);
        if (isSelected(plot, c)) {
            if (matchesKind(plot, c, kind, subtype))
                return c;
            if (group_) {
                // A selected group stands for all it contains, so the search inside it asks for
                // kind and subtype but no longer for a selected flag. In an unselected group the
                // recursion below goes on asking for one.
                const int found = plot.items.findItemOfKind(c, kind, subtype, 1);
                if (found >= 0)
                    return found;
            }
        } else if (group_) {
            const int found = findSelectedOfKindIn(plot, c, kind, subtype, depth + 1);
            if (found >= 0)
                return found;
        }
    }
    return -1;
}

// A selected group counts as 1 and its members are not looked at. A negative limit counts
// everything; a limit of 1 is the cheap way to ask whether there is a selection at all.
int countSelectedIn(const Plot &plot, int group, int limit, int counted, int depth)
{
    if (tooDeep(plot, depth))
        return counted;
    for (int c : plot.items.children(group)) {
        // The running count is passed into each group and back, so the limit holds over the whole
        // tree and not for each group anew.
        if (limit >= 0 && counted >= limit)
            break;
        if (isSelected(plot, c))
            ++counted;
        else if (plot.items.isGroupItem(c))
            counted = countSelectedIn(plot, c, limit, counted, depth + 1);
    }
    return counted;
}

// Lists the topmost selected items: once a group is selected its members are left out, so work
// done on each index does not reach a member twice.
void selectedIndicesIn(const Plot &plot, int group, QVector<int> &out, int depth)
{
    if (tooDeep(plot, depth))
        return;
    for (int c : plot.items.children(group)) {
        if (isSelected(plot, c))
            out.append(c);
        else if (plot.items.isGroupItem(c))
            selectedIndicesIn(plot, c, out, depth + 1);
    }
}

void unite(QRectF &rect, const QRectF &b)
{
    // Only a rectangle with both sides 0 is skipped. An upright line's bounds of 0 by 50 are empty
    // to Qt but not null, and still extend the result.
    if (b.isEmpty() && b.isNull())
        return;
    rect = rect.isNull() ? b : rect.united(b);
}

// Counts the visible items that are not groups, at any depth. A group adds its members' bounds and
// never its own, and a hidden group is skipped with all it holds.
int groupContentIn(const Plot &plot, int group, QRectF &rect, int mode, int depth)
{
    if (tooDeep(plot, depth))
        return 0;
    int n = 0;
    for (int c : plot.items.children(group)) {
        if (!entryOf(plot, c).isVisible())
            continue;
        if (plot.items.isGroupItem(c)) {
            n += groupContentIn(plot, c, rect, mode, depth + 1);
        } else {
            unite(rect, plot.itemBounds(c, mode, false));
            ++n;
        }
    }
    return n;
}

// Every selected item at any depth into rect; answers the items of the
// group's own chain that are or hold a selection.
int selectedBoundsIn(const Plot &plot, int group, QRectF &rect, int mode, int depth)
{
    if (tooDeep(plot, depth))
        return 0;
    int n = 0;
    for (int c : plot.items.children(group)) {
        if (isSelected(plot, c)) {
            unite(rect, plot.itemBounds(c, mode, false));
            ++n;
        } else if (plot.items.isGroupItem(c)) {
            // A group with selected members adds 1 here however many there are: three selected
            // lines in one group put three rectangles into rect but answer 1.
            if (selectedBoundsIn(plot, c, rect, mode, depth + 1) > 0)
                ++n;
        }
    }
    return n;
}

void moveSelectedIn(Plot &plot, int group, const QPointF &offset, bool merge, int depth)
{
    if (tooDeep(plot, depth))
        return;
    PlotEditRecorder &recorder = plot.editRecorder();
    for (int c : plot.items.children(group)) {
        if (isSelected(plot, c)) {
            // A selected group is moved as one entry. Its members get none of their own, which
            // would shift them twice.
            recorder.pushMoveObject(c, offset, merge, false);
        } else if (plot.items.isGroupItem(c) && plot.countSelectedItems(c, 1) > 0) {
            // The recalculation is recorded on both sides of the members' moves. Undo runs
            // backwards, so the entry pushed first is reached once the members are back, and on
            // redo the last one is reached once they have moved. Groups without a selection record
            // nothing.
            recorder.pushUndoRecalcGroupList(c);
            moveSelectedIn(plot, c, offset, merge, depth + 1);
            recorder.pushDoRecalcGroupList(c);
        }
    }
}

// The painter may be null, as relayoutTables passes it; relayoutTablesAsDrawn gives one that is
// set up like the drawing device.
void relayoutTablesIn(Plot &plot, int group, double resolution, QPainter *painter, int depth)
{
    if (tooDeep(plot, depth))
        return;
    for (int c : plot.items.children(group)) {
        const PListObject &e = entryOf(plot, c);
        // A label's itemIndex counts in the labels list, so labels must be ruled out before the
        // index is used on objects.
        if (e.isLabel() || e.itemIndex < 0 || e.itemIndex >= plot.items.objects.size())
            continue;
        AbstractPObject *o = plot.items.objects.at(e.itemIndex).object();
        if (o && o->kind == AbstractPObject::Table) {
            auto *t = static_cast<TableObject *>(o);
            // Measured as the draw at that resolution measures it.
            t->computeTableLayout(plot.tableLabelOptions(), resolution, resolution / 72.0, painter);
        } else if (o && o->kind == AbstractPObject::Group) {
            relayoutTablesIn(plot, c, resolution, painter, depth + 1);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Selection

void Plot::selectItem(int item, bool repaint)
{
    if (!isUsed(*this, item))
        return;
    // Sets the flag of this one entry, without looking at visibility or at a group's members;
    // selectItemTree is the call that minds both.
    items.order[item].setSelected(true);
    if (repaint)
        repaintPageRect(itemBounds(item, 3, false));
}

void Plot::deselectItem(int item, bool repaint)
{
    if (!isUsed(*this, item))
        return;
    PListObject &e = items.order[item];
    // Must be read before the mask removes it, as the repaint below still depends on it.
    const bool editing = e.flags & PListObject::PointEditing;
    e.flags = qint16(e.flags & ~kMaskSelection);
    if (repaint)
        repaintPageRect(itemBounds(item, editing ? 2 : 3, false));
}

int Plot::selectItemTree(int item, bool repaint)
{
    return selectTreeIn(*this, item, repaint, 0);
}

int Plot::selectItems(int group, int item, bool repaint)
{
    // An item of -1 means all members of the group. Any other value selects that item and the
    // group argument is not used.
    if (item != -1)
        return selectItemTree(item, repaint);
    return selectChildrenIn(*this, group, repaint, 0);
}

int Plot::deselectItemTree(int item, bool partOnly, bool repaint)
{
    return deselectTreeIn(*this, item, partOnly, repaint, 0);
}

int Plot::deselectItems(int group, int item, bool partOnly, bool repaint)
{
    // With -1 the members are cleared at every depth, but the group's own flags stay as they are.
    if (item != -1)
        return deselectItemTree(item, partOnly, repaint);
    return deselectChildrenIn(*this, group, partOnly, repaint, 0);
}

int Plot::deselectItemsOfOtherKinds(int group, int kind, bool repaint)
{
    return deselectOtherKindsIn(*this, group, kind, repaint, 0);
}

// Mode 0 only deselects, 1 only selects and 2 toggles. An item already in the state asked for is
// left alone, so mode 1 on a selected item does nothing. partOnly matters just for the deselecting
// half.
void Plot::applySelectionClick(int item, int mode, bool partOnly, bool repaint)
{
    const bool selected = isSelected(*this, item);
    if (selected && (mode == 0 || mode == 2))
        deselectItemTree(item, partOnly, repaint);
    else if (!selected && (mode == 1 || mode == 2))
        selectItemTree(item, repaint);
}

int Plot::firstSelectedItem(int group) const
{
    return firstSelectedIn(*this, group, 0);
}

int Plot::findSelectedItemOfKind(int group, int kind, int subtype) const
{
    // A kind of -1 accepts the first selected item whatever it is, and the subtype is then
    // ignored.
    if (kind == -1)
        return firstSelectedItem(group);
    return findSelectedOfKindIn(*this, group, kind, subtype, 0);
}

int Plot::countSelectedItems(int group, int limit) const
{
    return countSelectedIn(*this, group, limit, 0, 0);
}

QVector<int> Plot::selectedItemIndices(int group) const
{
    QVector<int> out;
    selectedIndicesIn(*this, group, out, 0);
    return out;
}

// ---------------------------------------------------------------------------
// Bounds

QRectF Plot::labelBounds(int labelIndex, int mode) const
{
    if (!items.isLabelSlotUsed(labelIndex))
        return QRectF();
    return items.labelPageBounds(labelIndex, mode);
}

QRectF Plot::objectBounds(int objectIndex, int mode) const
{
    // The range is tested before the slot is read, and a slot without an object gives a null
    // rectangle like a bad index.
    if (objectIndex < 0 || objectIndex >= items.objects.size() || !items.objects.at(objectIndex).hasObject())
        return QRectF();
    // Objects know modes 0-4; 5 is their bare geometry too, 6 concerns
    // labels alone.
    if (mode == 6)
        return QRectF();
    return items.objects.at(objectIndex).object()->bounds(items, std::min(mode, int(AbstractPObject::Bare)));
}

QRectF Plot::entryBounds(const PListObject &entry, int mode, bool toWidget) const
{
    if (entry.isFree())
        return QRectF();
    // The same itemIndex points into one of two lists, and the entry's label flag says which.
    // Bounds are taken in page coordinates and mapped to the widget last.
    const QRectF page = entry.isLabel() ? labelBounds(entry.itemIndex, mode) : objectBounds(entry.itemIndex, mode);
    return toWidget ? mapPageToWidgetRect(page) : page;
}

QRectF Plot::itemBounds(int item, int mode, bool toWidget) const
{
    if (!isUsed(*this, item))
        return QRectF();
    return entryBounds(entryOf(*this, item), mode, toWidget);
}

// The walk begins at the given item and not at the head of its chain. Groups count with their own
// bounds here, unlike in groupContentBounds, and an unused slot ends the walk.
QRectF Plot::itemsBoundingRect(int firstOfChain, int mode) const
{
    QRectF rect;
    for (int c : items.chain(firstOfChain)) {
        if (!isUsed(*this, c))
            break;
        if (entryOf(*this, c).isVisible())
            unite(rect, itemBounds(c, mode, false));
    }
    return rect;
}

// The result is united with what rect already holds, so a caller who wants this group alone passes
// a null rectangle.
int Plot::groupContentBounds(int group, QRectF &rect, int mode) const
{
    return groupContentIn(*this, group, rect, mode, 0);
}

QRectF Plot::entryBoundsDeep(int item, int mode, bool toWidget) const
{
    if (!isUsed(*this, item))
        return QRectF();
    QRectF page;
    // A group is measured by its visible contents; if it has none the result stays null.
    if (items.isGroupItem(item))
        groupContentBounds(item, page, mode);
    else
        page = itemBounds(item, mode, false);
    return toWidget ? mapPageToWidgetRect(page) : page;
}

int Plot::selectedItemsBounds(int group, QRectF &rect, int mode) const
{
    // As with groupContentBounds, rect is extended and not reset.
    return selectedBoundsIn(*this, group, rect, mode, 0);
}

// ---------------------------------------------------------------------------
// Moving and resizing

void Plot::moveItem(int item, const QPointF &offsetOrPoint, bool relative, bool repaint, bool recalcGroups)
{
    if (!isUsed(*this, item))
        return;
    // Taken before the move, since the place the item leaves has to be repainted as well as the
    // one it reaches.
    const QRectF oldArea = itemBounds(item, 3, false);
    const PListObject &e = entryOf(*this, item);
    if (e.isLabel()) {
        if (items.isLabelSlotUsed(e.itemIndex))
            items.labels[e.itemIndex].move(*this, offsetOrPoint, relative);
    } else if (e.itemIndex >= 0 && e.itemIndex < items.objects.size()) {
        if (AbstractPObject *o = items.objects.at(e.itemIndex).object())
            o->moveTo(items, offsetOrPoint, relative);
    }
    if (repaint) {
        // Moving the plot data redraws the whole page; for other items the two areas, old and new,
        // are enough.
        if (items.itemKind(item) == AbstractPObject::PlotData) {
            redrawPage();
        } else {
            repaintPageRect(oldArea);
            repaintPageRect(itemBounds(item, 3, false));
        }
    }
    // Comes last, when the item has its new place. A caller that moves several items can pass
    // false and recalculate once at the end.
    if (recalcGroups)
        items.recalcGroupList(items.parentGroupOf(item));
}

void Plot::moveItemChain(int first, const QPointF &offset, bool repaint)
{
    if (!isUsed(*this, first))
        return;
    // The groups are not recalculated for any item of the chain, so that is left to the caller.
    for (int c : items.chain(first))
        moveItem(c, offset, true, repaint, false);
}

void Plot::moveSelectedItems(int group, const QPointF &offset, bool merge)
{
    const int data = items.findItemOfKind(kRoot, AbstractPObject::PlotData, -1, 1);
    // When the plot data is selected, its move is the only one recorded and the rest of the
    // selection gets no entry of its own. The data is looked for from the root, whatever group was
    // passed.
    if (data > 0 && isSelected(*this, data)) {
        editRecorder().pushMoveObject(data, offset, merge, false);
        return;
    }
    moveSelectedIn(*this, group, offset, merge, 0);
}

// Changes the item at once and records nothing for undo; resizeItem is the recorded way.
void Plot::setItemBounds(int item, const QRectF &rect, bool repaint, bool recalcGroups)
{
    if (!isUsed(*this, item))
        return;
    const PListObject &e = entryOf(*this, item);
    if (e.isLabel()) {
        // A label is rescaled from its present mode 5 bounds to the new rectangle, while an object
        // just takes the rectangle.
        if (items.isLabelSlotUsed(e.itemIndex))
            items.labels[e.itemIndex].rescale(*this, labelBounds(e.itemIndex, 5), rect);
    } else if (e.itemIndex >= 0 && e.itemIndex < items.objects.size()) {
        if (AbstractPObject *o = items.objects.at(e.itemIndex).object())
            o->setGeometry(items, rect);
    }
    if (repaint)
        redrawPage();
    if (recalcGroups)
        items.recalcGroupList(items.parentGroupOf(item));
}

void Plot::resizeItem(int item, const QRectF &rect, bool merge, bool flag)
{
    if (!isUsed(*this, item))
        return;
    // The present bounds go along with the new ones, measured in mode 5 as setItemBounds measures
    // a label, so that both ends of the change are known to the recorder.
    editRecorder().pushResizeObject(item, itemBounds(item, 5, false), rect, merge, flag);
}

void Plot::scaleItemChain(int first, const QRectF &oldFrame, const QRectF &newFrame, bool repaint)
{
    items.scaleItemChain(first, oldFrame, newFrame, repaint);
}

void Plot::setLinePosition(int item, const QLineF &plotLine)
{
    // The kind test also guards the cast below, which does no check of its own.
    if (!isUsed(*this, item) || items.itemKind(item) != AbstractPObject::Line)
        return;
    auto *line = static_cast<LineObject *>(items.objects.at(entryOf(*this, item).itemIndex).object());
    line->setLine(plotLine);
    redrawPage();
}

void Plot::duplicateSelection(int group, const QPointF &offset)
{
    // Written before the selection changes. An empty stream ends the call before an undo step is
    // opened.
    const QByteArray stream = writeObjectsStream(group);
    if (stream.isEmpty())
        return;
    PlotEditRecorder &recorder = editRecorder();
    PlotUndoStep step(recorder, 513);
    // The originals have to lose their selection first: moveSelectedItems moves whatever is
    // selected, and would carry them along with the copies.
    if (items.order.size() > 1 && isUsed(*this, kRoot)) {
        for (int c : items.children(kRoot)) {
            if (isSelected(*this, c))
                deselectItem(c, true);
            // Done for unselected groups too, as their members can be selected on their own.
            if (items.isGroupItem(c))
                deselectItems(c, -1, false, true);
        }
    }
    readObjectsStream(stream, group, true);
    moveSelectedItems(group, offset, true);
    step.end();
    // Sent after the step has ended, so listeners see the finished selection.
    emit selectionChanged();
}

void Plot::relayoutTables(int group, double resolution)
{
    relayoutTablesIn(*this, group, resolution, nullptr, 0);
}

void Plot::relayoutTablesAsDrawn()
{
    // One pixel is enough, because the painter is used to measure and not to draw. What counts is
    // that the device is matched to the page cache, so that text gets the widths it has on the
    // page.
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    PlotPageCache::matchDevice(device, pageCacheKey());
    // Declared after the image, so it is destroyed first; a painter must not outlive its device.
    QPainter painter(&device);
    relayoutTablesIn(*this, PlotItemList::kRoot, m_resolution, &painter, 0);
}
