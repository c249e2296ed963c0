// One drawing attribute, arrowhead style or text attribute given to every
// selected item, and the values the tool palette shows for the selection.
//
// Every touched object or label is copied before it changes and recorded as
// an edit, so that one undo step brings the whole selection back. Legend
// entries and pie segments take the change into their variable's settings,
// which the next rebuild draws. The walks go no deeper than the order list
// has entries, so a damaged tree cannot loop.

#include "plot/Plot.h"

#include "core/PlotTypeCodes.h"
#include "objects/GroupObject.h"
#include "objects/LineObject.h"
#include "objects/PlotDataObject.h"
#include "objects/TableObject.h"
#include "plot/PlotTools.h"
#include "plot/PlotUndoStep.h"

namespace {

constexpr int kRoot = PlotItemList::kRoot;
// Undo text (MiscStrings).
constexpr int kEditSelectedObjectsText = 551;
// Legend rectangles are their members' bounds without a margin.
constexpr int kLegendBoundsMode = 4;
constexpr int kTextColourCode = 6;
// The style flags of the mixed record: no flag a label can have.
constexpr qint16 kMixedStyleFlags = 0x1000;
constexpr int kNoValue = DrawingAttribute::NoSingleValue;

// Groups cannot nest deeper than the list has entries, so a greater depth means that a group
// contains itself. With 3 entries, depth 3 still passes and depth 4 ends the walk.
bool tooDeep(const Plot &plot, int depth)
{
    return depth > plot.items.order.size();
}

bool isUsed(const Plot &plot, int item)
{
    return plot.items.isOrderSlotUsed(item);
}

// The slot is tested first, so flags are read only from an entry in use.
bool isSelected(const Plot &plot, int item)
{
    return isUsed(plot, item) && (plot.items.order.at(item).flags & PListObject::Selected);
}

bool isPartSelected(const Plot &plot, int item)
{
    return isUsed(plot, item) && (plot.items.order.at(item).flags & PListObject::PartSelected);
}

// Goes from the order entry to the object list through itemIndex. A free entry, a label or an
// index outside the list gives null, and callers must expect that.
AbstractPObject *objectAt(const Plot &plot, int item)
{
    if (!isUsed(plot, item))
        return nullptr;
    const PListObject &e = plot.items.order.at(item);
    if (e.isLabel() || e.itemIndex < 0 || e.itemIndex >= plot.items.objects.size())
        return nullptr;
    return plot.items.objects.at(e.itemIndex).object();
}

GroupObject *groupAt(const Plot &plot, int item)
{
    AbstractPObject *o = objectAt(plot, item);
    // The kind test is what makes the cast valid.
    return o && o->kind == AbstractPObject::Group ? static_cast<GroupObject *>(o) : nullptr;
}

const PlotLabel *labelAt(const Plot &plot, int item)
{
    if (!isUsed(plot, item))
        return nullptr;
    // The itemIndex of a label entry counts in the label list and that of other entries in the
    // object list, so isLabel() has to be asked before the index is used.
    const PListObject &e = plot.items.order.at(item);
    if (!e.isLabel() || !plot.items.isLabelSlotUsed(e.itemIndex))
        return nullptr;
    return &plot.items.labels.at(e.itemIndex);
}

int variableIndex(const Plot &plot, int word)
{
    // The variable count goes in as the limit. Callers take a negative result as no variable and
    // index the settings with the others.
    return VariableSettings::indexOfWord(word, plot.settings.variables.size());
}

// The variable of a part-selected legend group's selected entry, -1 when
// the entry is unset, gone or no label.
int legendEntryVariable(const Plot &plot, const GroupObject &group)
{
    const PlotLabel *label = labelAt(plot, group.selectedMember);
    return label ? variableIndex(plot, label->variable) : -1;
}

// The variable of a pie plot's selected segment, -1 without one.
int pieSegmentVariable(const Plot &plot, int item, const AbstractPObject &object)
{
    if (plot.settings.plotType != PlotType::Pie || !isPartSelected(plot, item))
        return -1;
    // The cast relies on the caller having checked that the object is plot data.
    const int segment = static_cast<const PlotDataObject &>(object).selectedElement;
    return segment >= 0 ? variableIndex(plot, segment) : -1;
}

bool isLegendType(int groupType)
{
    return groupType == GroupObject::Legend || groupType == GroupObject::SecondLegend;
}

// The groups whose labels take their colours from the variables.
bool keepsVariableColours(const Plot &plot, int groupType, int code)
{
    // Font, size and the other codes still reach these groups. Only the text colour is held back,
    // and only while linkTextColor is on.
    return code == kTextColourCode && plot.settings.labelOptions.linkTextColor
        && (isLegendType(groupType) || groupType == GroupObject::FitEquations
            || groupType == GroupObject::BuilderLabels);
}

// Copies the object, changes it in place and records the edit.
template <typename Change>
void editObject(Plot &plot, int item, Change change)
{
    // The index is not checked here, so callers pass only items for which objectAt() gave an
    // object.
    const int slot = plot.items.order.at(item).itemIndex;
    // This is a reference into the object list, so the change passed in must not add or remove
    // objects.
    PlotObject &holder = plot.items.objects[slot];
    if (!holder.hasObject())
        return;
    // The copy has to come before the change, since the recorder is given both the old and the new
    // state.
    const PlotObject old = holder;
    change(*holder.object());
    plot.editRecorder().pushEditObject(item, old, holder);
}

void editLabel(Plot &plot, int item, int code, const LAttributes &attributes)
{
    // Callers have already found the label with labelAt(), which checks the slot.
    const int slot = plot.items.order.at(item).itemIndex;
    PlotLabel &label = plot.items.labels[slot];
    const PlotLabel old = label;
    label.setAttribute(code, attributes);
    plot.editRecorder().pushEditLabel(item, old, label);
}

TableTextAttributes tableText(const LAttributes &a)
{
    TableTextAttributes t;
    t.alignment = a.alignment;
    t.fontFamily = a.fontFamily;
    t.pointSize = a.pointSize;
    t.styleFlags = a.styleFlags;
    t.color = a.color;
    return t;
}

void editTable(Plot &plot, int item, int code, const LAttributes &attributes)
{
    // Leaving before editObject() means that a code a table does not take records no edit either.
    if (code < TableObject::TextAlignment || code > TableObject::TextColour)
        return;   // rotation and erasing are the labels' own
    const TableTextAttributes text = tableText(attributes);
    editObject(plot, item, [&](AbstractPObject &o) {
        auto &table = static_cast<TableObject &>(o);
        table.applyTextAttribute(code, text);
        // The layout is computed inside the change, so the recorded new state already has the
        // cells laid out for the new text.
        table.computeTableLayout(plot.tableLabelOptions(), plot.resolution(), 1);
    });
}

bool isLine(const AbstractPObject *o)
{
    return o && o->kind == AbstractPObject::Line;
}

bool isTable(const AbstractPObject *o)
{
    return o && o->kind == AbstractPObject::Table;
}

// Declared ahead because the chain walk and the group walk call each other.
void attributeToChainIn(Plot &plot, int first, int code, int value, int depth);

void attributeToGroupMembers(Plot &plot, int group, int code, int value, int depth)
{
    const GroupObject *g = groupAt(plot, group);
    // The depth grows by one here for each group entered, so callers pass on their own depth
    // unchanged.
    if (g && !g->isEmpty())
        attributeToChainIn(plot, g->firstMember, code, value, depth + 1);
}

void attributeToChainIn(Plot &plot, int first, int code, int value, int depth)
{
    // A first member that is no longer in use ends the walk before its chain or parent is looked
    // up.
    if (tooDeep(plot, depth) || !isUsed(plot, first))
        return;
    for (int c : plot.items.chain(first)) {
        // Labels give null here and are passed over, as they have no drawing attributes to set.
        AbstractPObject *o = objectAt(plot, c);
        if (!o)
            continue;
        // A nested group is not edited here: the walk through its members sets its own look at the
        // end. An empty group has no such walk and stays unchanged.
        if (o->kind == AbstractPObject::Group)
            attributeToGroupMembers(plot, c, code, value, depth);
        else
            editObject(plot, c, [&](AbstractPObject &x) { x.setAttribute(code, value); });
    }
    // The group's own look follows its members. It is recorded like them,
    // or undoing would leave the group changed.
    const int parent = plot.items.parentGroupOf(first);
    if (parent > kRoot && groupAt(plot, parent)) {
        editObject(plot, parent, [&](AbstractPObject &x) { x.setAttribute(code, value); });
        // The frame entry comes after the edits of the members and of the group itself.
        plot.editRecorder().pushRecalcGroupFrame(parent);
    }
}

// A whole legend and its twin: their members, and the look of new legend
// boxes.
void attributeToLegend(Plot &plot, int item, const GroupObject &legend, int code, int value, int depth)
{
    PlotEditRecorder &recorder = plot.editRecorder();
    const int twinType = legend.groupType == GroupObject::Legend ? GroupObject::SecondLegend : GroupObject::Legend;
    // The rectangle is measured before the members change, so this entry holds the old bounds.
    recorder.pushUndoSetLegend(plot.itemsBoundingRect(legend.firstMember, kLegendBoundsMode), item);
    attributeToGroupMembers(plot, item, code, value, depth);
    plot.settings.legendBoxAttributes.setByIndex(code, value);
    const int twin = plot.items.findItemOfKind(kRoot, AbstractPObject::Group, twinType, 1);
    // The search result may be the item itself or no group at all; both leave t null and end the
    // work on the twin.
    const GroupObject *t = twin != item ? groupAt(plot, twin) : nullptr;
    if (t && !t->isEmpty()) {
        recorder.pushUndoSetLegend(plot.itemsBoundingRect(t->firstMember, kLegendBoundsMode), twin);
        attributeToGroupMembers(plot, twin, code, value, depth);
    }
}

// Walks the children of one group. A selected item takes the change itself, while an unselected
// group is entered only if something beneath it is selected. The result tells whether a variable's
// settings changed, which applyDrawingAttribute() needs to know to ask for a rebuild.
bool attributeToItemsIn(Plot &plot, int group, int code, int value, int depth)
{
    if (tooDeep(plot, depth))
        return false;
    bool variablesChanged = false;
    for (int c : plot.items.children(group)) {
        if (!isUsed(plot, c))
            continue;
        if (!isSelected(plot, c)) {
            if (!plot.items.isGroupItem(c) || plot.countSelectedItems(c, 1) == 0)
                continue;
            // Only a true result is kept, so a later group without changed variables does not
            // clear the flag.
            if (attributeToItemsIn(plot, c, code, value, depth + 1))
                variablesChanged = true;
            // A member's new width can change the group's frame; inner
            // groups are framed first, as the walk returns.
            const GroupObject *g = groupAt(plot, c);
            if (g && !g->isLegendGroup())
                plot.editRecorder().pushRecalcGroupFrame(c);
            continue;
        }
        AbstractPObject *o = objectAt(plot, c);
        if (!o)
            continue;   // labels and empty holders
        // Called before the change, while the item still has its old extent.
        plot.items.updateItemArea(c);
        const bool part = isPartSelected(plot, c);
        if (o->kind == AbstractPObject::Group) {
            // A whole legend changes together with its twin, and any other whole group changes
            // through its members. In a part-selected legend only the selected entry's variable
            // changes, and other part-selected groups are left alone.
            const auto *g = static_cast<const GroupObject *>(o);
            if (!part && g->isLegendGroup()) {
                attributeToLegend(plot, c, *g, code, value, depth);
            } else if (!part) {
                attributeToGroupMembers(plot, c, code, value, depth);
            } else if (g->isLegendGroup()) {
                const int v = legendEntryVariable(plot, *g);
                if (v >= 0) {
                    plot.settings.variables[v].setAttribute(code, value);
                    variablesChanged = true;
                }
            }
        } else if (o->kind == AbstractPObject::PlotData && plot.settings.plotType == PlotType::Pie) {
            // In a pie plot the object itself is never edited here. Without a selected segment v
            // is -1 and nothing changes.
            const int v = pieSegmentVariable(plot, c, *o);
            if (v >= 0) {
                plot.settings.variables[v].setAttribute(code, value);
                variablesChanged = true;
            }
        } else {
            // Lines, tables, plot data of other plot types and the like carry the attribute
            // themselves.
            editObject(plot, c, [&](AbstractPObject &x) { x.setAttribute(code, value); });
        }
    }
    return variablesChanged;
}

void setArrowStyle(Plot &plot, int item, int style)
{
    plot.items.updateItemArea(item);
    // The cast needs a line, so both callers test isLine() first. The item list is passed along
    // because applyArrowStyle() works with it.
    editObject(plot, item, [&](AbstractPObject &x) { static_cast<LineObject &>(x).applyArrowStyle(plot.items, style); });
}

void arrowStyleToChainIn(Plot &plot, int first, int style, int depth);

void arrowStyleToGroupMembers(Plot &plot, int group, int style, int depth)
{
    const GroupObject *g = groupAt(plot, group);
    // An empty group has no first member to start a chain from.
    if (g && !g->isEmpty())
        arrowStyleToChainIn(plot, g->firstMember, style, depth + 1);
}

void arrowStyleToChainIn(Plot &plot, int first, int style, int depth)
{
    if (tooDeep(plot, depth) || !isUsed(plot, first))
        return;
    for (int c : plot.items.chain(first)) {
        AbstractPObject *o = objectAt(plot, c);
        // Only lines take an arrow style; labels and other objects in the chain are passed over.
        if (isLine(o))
            setArrowStyle(plot, c, style);
        else if (o && o->kind == AbstractPObject::Group)
            arrowStyleToGroupMembers(plot, c, style, depth);
    }
    // Recorded, so that a redo gives the frame of the changed lines.
    const int parent = plot.items.parentGroupOf(first);
    if (parent > kRoot && groupAt(plot, parent))
        plot.editRecorder().pushRecalcGroupFrame(parent);
}

// Follows the same pattern as attributeToItemsIn(), but nothing here goes into variable settings,
// so there is no result to hand back.
void arrowStyleToItemsIn(Plot &plot, int group, int style, int depth)
{
    if (tooDeep(plot, depth))
        return;
    for (int c : plot.items.children(group)) {
        if (!isUsed(plot, c))
            continue;
        AbstractPObject *o = objectAt(plot, c);
        const bool isGroup = o && o->kind == AbstractPObject::Group;
        if (isSelected(plot, c)) {
            // A selected group passes the style to every line beneath it, whether or not those
            // lines are selected themselves.
            if (isGroup)
                arrowStyleToGroupMembers(plot, c, style, depth);
            else if (isLine(o))
                setArrowStyle(plot, c, style);
        } else if (isGroup && plot.countSelectedItems(c, 1) > 0) {
            arrowStyleToItemsIn(plot, c, style, depth + 1);
            // Arrowheads change the lines' frames, so the group's too.
            if (!static_cast<const GroupObject *>(o)->isLegendGroup())
                plot.editRecorder().pushRecalcGroupFrame(c);
        }
    }
}

void textToChainIn(Plot &plot, int first, int code, const LAttributes &a, int depth);

void textToGroupMembers(Plot &plot, int group, int code, const LAttributes &a, int depth)
{
    const GroupObject *g = groupAt(plot, group);
    if (g && !g->isEmpty())
        textToChainIn(plot, g->firstMember, code, a, depth + 1);
}

// Gives the text change to all labels and tables of a chain, going into nested groups, without
// asking what is selected.
void textToChainIn(Plot &plot, int first, int code, const LAttributes &a, int depth)
{
    if (tooDeep(plot, depth) || !isUsed(plot, first))
        return;
    for (int c : plot.items.chain(first)) {
        // Labels are looked for first because objectAt() gives null for them.
        if (labelAt(plot, c)) {
            editLabel(plot, c, code, a);
            continue;
        }
        AbstractPObject *o = objectAt(plot, c);
        if (isTable(o))
            editTable(plot, c, code, a);
        else if (o && o->kind == AbstractPObject::Group)
            textToGroupMembers(plot, c, code, a, depth);
    }
    const int parent = plot.items.parentGroupOf(first);
    if (parent > 0)
        plot.editRecorder().pushRecalcGroupFrame(parent);
}

// Returns how many of the group's direct children were selected or had a selected item beneath
// them. An unselected group with two selected labels gets 2 from its own walk but adds only 1 to
// its parent's count. The recursive calls just test for more than 0, to decide whether the group's
// frame needs an entry.
int textToItemsIn(Plot &plot, int group, int code, const LAttributes &a, int depth)
{
    if (tooDeep(plot, depth))
        return 0;
    PlotEditRecorder &recorder = plot.editRecorder();
    int count = 0;
    for (int c : plot.items.children(group)) {
        if (!isUsed(plot, c))
            continue;
        const bool selected = isSelected(plot, c);
        const PlotLabel *label = labelAt(plot, c);
        AbstractPObject *o = objectAt(plot, c);
        const GroupObject *g = o && o->kind == AbstractPObject::Group ? static_cast<const GroupObject *>(o) : nullptr;
        if (selected) {
            // Counted before its kind is known, so a selected line counts too although it has no
            // text to change.
            ++count;
            if (label) {
                editLabel(plot, c, code, a);
            } else if (isTable(o)) {
                editTable(plot, c, code, a);
            } else if (g && !keepsVariableColours(plot, g->groupType, code)) {
                if (g->isLegendGroup()) {
                    // Measured once, before the text changes, and used in the entries on both
                    // sides of the edits, so the legend is set to the same rectangle whichever way
                    // the step runs.
                    const QRectF r = plot.itemsBoundingRect(g->firstMember, kLegendBoundsMode);
                    recorder.pushUndoSetLegend(r, c);
                    textToGroupMembers(plot, c, code, a, depth);
                    recorder.pushSetLegend(r, c);
                } else {
                    textToGroupMembers(plot, c, code, a, depth);
                }
            }
            continue;
        }
        // This also stops the walk from reaching single selected labels inside such a group.
        if (!g || keepsVariableColours(plot, g->groupType, code))
            continue;
        if (plot.countSelectedItems(c, 1) == 0)
            continue;   // nothing under it takes the change
        if (g->isLegendGroup()) {
            const QRectF r = plot.itemsBoundingRect(g->firstMember, kLegendBoundsMode);
            // Recorded ahead of the member edits, as for a fully selected legend.
            recorder.pushUndoSetLegend(r, c);
            if (textToItemsIn(plot, c, code, a, depth + 1) > 0) {
                ++count;
                plot.items.updateItemArea(c);
                recorder.pushSetLegend(r, c);
                plot.items.updateItemArea(c);
            }
        } else if (textToItemsIn(plot, c, code, a, depth + 1) > 0) {
            ++count;
            // Pushed after the inner walk, so nested groups get their frame entries before the
            // groups around them.
            recorder.pushRecalcGroupFrame(c);
        }
    }
    return count;
}

// Changes every label below the group, selected or not, and enters legends like any other group.
// Tables keep their text.
void labelsUnderIn(Plot &plot, int group, int mode, const LAttributes &a, int depth)
{
    if (tooDeep(plot, depth))
        return;
    for (int c : plot.items.children(group)) {
        if (labelAt(plot, c)) {
            // The index is valid because labelAt() has just checked this slot.
            PlotLabel &label = plot.items.labels[plot.items.order.at(c).itemIndex];
            const PlotLabel old = label;
            label.applyAttributes(a, mode);
            plot.editRecorder().pushEditLabel(c, old, label);
        } else if (groupAt(plot, c)) {
            labelsUnderIn(plot, c, mode, a, depth + 1);
        }
    }
}

// The value an object, or a group's first leaf, shows; kNoValue for a code
// the object has no value of.
int shownValue(int v)
{
    // For example, -1 and 40000 both become kNoValue, while 0 and 32767 are returned as they are.
    return v < 0 || v > 0x7FFF ? kNoValue : v;
}

int objectValue(const AbstractPObject &o, int code)
{
    return shownValue(o.attribute(code));
}

int variableValue(const Plot &plot, int variable, int code)
{
    if (variable < 0)
        return kNoValue;
    // Only negative values are turned away here; there is no upper limit as in shownValue().
    const int v = plot.settings.variables.at(variable).attribute(code);
    return v < 0 ? kNoValue : v;
}

} // namespace

// With a selection the change goes to the selected items as one undo step. Without one it becomes
// the stored default, and no step is opened.
void Plot::applyDrawingAttribute(int attribute, int value)
{
    if (firstSelectedItem(kRoot) < 1) {
        drawingAttributes.setByIndex(attribute, value);
        storeDrawingDefaults();
        return;
    }
    markWindowModified(true);
    PlotEditRecorder &recorder = editRecorder();
    PlotUndoStep step(recorder, kEditSelectedObjectsText);
    // The undo entries go in ahead of the edits and the redo entry after them, so new edits belong
    // between the two.
    recorder.pushUndoRecalcGroupFrames(kRoot);
    recorder.pushUndoToolRefresh();
    const bool variablesChanged = applyAttributeToItems(kRoot, attribute, value);
    recorder.pushRedoToolRefresh();
    // The step is closed before the rebuild is asked for, which keeps the rebuild out of it.
    step.end();
    // Legend entries and pie segments draw from the variables.
    if (variablesChanged)
        emit rebuildThePlot(2);
}

bool Plot::applyAttributeToItems(int group, int attribute, int value)
{
    return attributeToItemsIn(*this, group, attribute, value, 0);
}

// Opens no undo step and does not mark the window as modified, though the edits are still
// recorded; both are left to the caller.
void Plot::applyAttributeToChain(int first, int attribute, int value)
{
    attributeToChainIn(*this, first, attribute, value, 0);
}

void Plot::applyArrowStyle(int style)
{
    if (firstSelectedItem(kRoot) < 1) {
        // Reversing is for lines that exist: it is no default for new ones.
        if (style >= 0 && style < LineObject::SwapEnds) {
            arrowStyle = style;
            storeDrawingDefaults();
        }
        return;
    }
    markWindowModified(true);
    PlotEditRecorder &recorder = editRecorder();
    // Everything recorded until end() belongs to this one step.
    PlotUndoStep step(recorder, kEditSelectedObjectsText);
    recorder.pushUndoRecalcGroupFrames(kRoot);
    recorder.pushUndoToolRefresh();
    applyArrowStyleToItems(kRoot, style);
    recorder.pushRedoToolRefresh();
    step.end();
}

void Plot::applyArrowStyleToItems(int group, int style)
{
    arrowStyleToItemsIn(*this, group, style, 0);
}

void Plot::applyArrowStyleToChain(int first, int style)
{
    arrowStyleToChainIn(*this, first, style, 0);
}

void Plot::applyTextAttributes(int code, const LAttributes &attributes)
{
    // Without a selection the code is not looked at: the whole set replaces the first entry, which
    // serves as the default text.
    if (firstSelectedItem(kRoot) < 1) {
        if (textAttributes.isEmpty())
            textAttributes.append(attributes);
        else
            textAttributes.first() = attributes;
        return;
    }
    markWindowModified(true);
    PlotEditRecorder &recorder = editRecorder();
    PlotUndoStep step(recorder, kEditSelectedObjectsText);
    recorder.pushUndoRecalcGroupFrames(kRoot);
    applyTextAttributesToItems(kRoot, code, attributes);
    step.end();
}

// A result of 0 means that nothing selected was found under the group.
int Plot::applyTextAttributesToItems(int group, int code, const LAttributes &attributes)
{
    return textToItemsIn(*this, group, code, attributes, 0);
}

void Plot::applyTextAttributesToChain(int first, int code, const LAttributes &attributes)
{
    textToChainIn(*this, first, code, attributes, 0);
}

void Plot::applyTextAttributesToLabels(int group, int mode, const LAttributes &attributes)
{
    // Nested groups get no frame entries of their own from this walk; only the given group gets
    // one, after all its labels.
    labelsUnderIn(*this, group, mode, attributes, 0);
    editRecorder().pushRecalcGroupFrame(group);
}

int Plot::selectionDrawingAttribute(int attribute) const
{
    // Only none, one and several need telling apart: none shows the defaults, several show no
    // single value, and one shows its own.
    const int count = countSelectedItems(kRoot, 2);
    if (count == 0)
        return shownValue(drawingAttributes.byIndex(attribute));
    if (count >= 2)
        return kNoValue;
    const int item = firstSelectedItem(kRoot);
    const AbstractPObject *o = objectAt(*this, item);
    if (!o)
        return kNoValue;   // a label
    if (o->kind == AbstractPObject::Group) {
        const auto *g = static_cast<const GroupObject *>(o);
        // A part-selected legend shows its chosen entry's variable, the same one that a change
        // would go to. A whole legend is read through its first member, like any group.
        if (g->isLegendGroup() && isPartSelected(*this, item))
            return variableValue(*this, legendEntryVariable(*this, *g), attribute);
        return g->isEmpty() ? kNoValue : attributeOfFirstLeaf(g->firstMember, attribute);
    }
    if (o->kind == AbstractPObject::PlotData && settings.plotType == PlotType::Pie)
        return variableValue(*this, pieSegmentVariable(*this, item, *o), attribute);
    return objectValue(*o, attribute);
}

int Plot::attributeOfFirstLeaf(int item, int attribute) const
{
    int at = item;
    // The bound ends the descent if groups contain each other: with 3 entries at most 4 items are
    // looked at before the answer is kNoValue.
    for (int steps = 0; steps <= items.order.size(); ++steps) {
        const AbstractPObject *o = objectAt(*this, at);
        if (!o)
            return kNoValue;   // a label, a free entry or an empty holder
        if (o->kind != AbstractPObject::Group)
            return objectValue(*o, attribute);
        const auto *g = static_cast<const GroupObject *>(o);
        if (g->isEmpty())
            return kNoValue;
        // Only the first member is followed, so a group that starts with a label has no value even
        // if a line comes next.
        at = g->firstMember;
    }
    return kNoValue;
}

// Builds the record shown when no selected label supplies the values. The number fields are set to
// -1 and the family is emptied, so that they do not pass for a real setting; labelKind is taken
// from the default text instead.
LAttributes Plot::mixedTextAttributes() const
{
    LAttributes mixed;
    mixed.styleFlags = kMixedStyleFlags;
    mixed.rotation = -1;
    mixed.alignment = -1;
    mixed.fontFamily.clear();
    mixed.pointSize = -1;
    mixed.color = -1;
    mixed.eraseBackground = false;
    mixed.labelKind = textAttributes.isEmpty() ? qint16(0) : textAttributes.first().labelKind;
    return mixed;
}

LAttributes Plot::selectionTextAttributes() const
{
    const int count = countSelectedItems(kRoot, 2);
    if (count == 0)
        return textAttributes.isEmpty() ? LAttributes() : textAttributes.first();
    // One label stands for the whole selection, even if other selected labels differ from it. A
    // selection without labels, such as a single line, ends in the mixed record.
    const PlotLabel *label = labelAt(*this, findSelectedItemOfKind(kRoot, PlotItemList::LabelItemKind, -1));
    if (!label)
        return mixedTextAttributes();
    LAttributes a = label->attributes();
    // With several items selected, the label's kind is not passed on as theirs.
    if (count >= 2)
        a.labelKind = 0;
    return a;
}
