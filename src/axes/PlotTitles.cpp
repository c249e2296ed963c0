/*
 * Makes a plot's generated titles and finds them again later. Texts come from the names of the
 * selected columns or from fixed application texts, and places mostly from the frame geometry in
 * the rebuild state. In mode 1 a title becomes a label slot plus an entry in the order list; in
 * other modes the existing label is looked up by its kind, for axis titles also by its variable
 * word, and gets a new text. Label slots and order indices are different numbers, and the lookups
 * differ in which of the two they return.
 */
#include "axes/PlotTitles.h"

#include "core/AppServices.h"
#include "plot/AxisFrame.h"
#include "axes/GeneratedLabels.h"
#include "axes/PlotRebuildHost.h"
#include "datawindow/DataWindow.h"
#include "objects/GroupObject.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

using namespace GeneratedLabels;

namespace PlotTitles {

namespace {

// Numbers of application texts, turned into words by appText when a title is built.
constexpr int TitleText = 709;
constexpr int FunctionTitleText = 710;
constexpr int CountText = 711;
constexpr int RangeText = 712;
constexpr int PercentText = 713;
constexpr int YLabelText = 714;
constexpr int SpaceText = 34;
// Used until the layout memory holds a place for the pie label; makePieLabel then stores it there.
const QPointF DefaultPieLabelPlace(3200, 5700);

bool isOneOf(int t, std::initializer_list<int> types)
{
    for (int x : types)
        if (x == t)
            return true;
    return false;
}

// Slot 1 of the first entry with two slots, slot 0 of the first with one.
QString firstColumnName(PlotRebuildHost &host, int slot)
{
    // The first entry that is long enough decides, even if its name turns out empty. With slot 1
    // and entries of 1 and 3 used columns, the name comes from the second entry.
    const PlotDataSelection &sel = host.selection();
    for (int e = 0; e < sel.count(); ++e)
        if (sel.entries[e].usedColumns() > slot)
            return columnNameOf(host, e, slot);
    return QString();
}

// The first variable slot whose flag is (flagged) set or clear.
QString firstFlaggedName(PlotRebuildHost &host, bool flagged)
{
    const PlotDataSelection &sel = host.selection();
    // Counting starts at slot 1, so the column in slot 0 never names an axis here, whatever its
    // flag.
    for (int e = 0; e < sel.count(); ++e)
        for (int c = 1; c < sel.entries[e].usedColumns(); ++c)
            if (sel.entries[e].columnFlag(c) == flagged)
                return columnNameOf(host, e, c);
    return QString();
}

// Slot 0 of the first entry of an X group.
QString firstOfXGroup(PlotRebuildHost &host, bool second)
{
    const PlotDataSelection &sel = host.selection();
    for (int e = 0; e < sel.count(); ++e)
        if (sel.isSecondXGroup(e) == second && sel.entries[e].usedColumns() > 0)
            return columnNameOf(host, e, 0);
    return QString();
}

QString yTitleText(PlotRebuildHost &host, int t)
{
    using namespace PlotType;
    // The first list takes the column in slot 1. The types in the second split their variables
    // over two axes by the column flag: clear flags belong to this title, set flags to the second
    // Y title in axisTitlesOf.
    if (isOneOf(t, {Line, Scatter, Polar, StackColumn, Column, XYProbability, HorizontalBar, StackBar, HighLow,
                    DoubleX, Step, Function, FloatingColumn, FloatingBar, Fill}))
        return firstColumnName(host, 1);
    if (isOneOf(t, {DoubleY, DoubleXY, DoubleYColumn, DoubleYBar, Bubble}))
        return firstFlaggedName(host, false);
    if (t == Probability)
        return firstColumnName(host, 0);
    if (t == Histogram)
        return appText(CountText);
    if (isOneOf(t, {Box, Percentile, Dot, SummaryColumn}))
        return appText(RangeText);
    return appText(YLabelText);
}

QString xTitleText(PlotRebuildHost &host, int t)
{
    using namespace PlotType;
    // Box, Percentile, Dot and Summary Column match none of the tests and end at SpaceText. Polar
    // would too, but axisTitlesOf does not ask for its X title.
    if (isOneOf(t, {Line, Scatter, DoubleY, StackColumn, Column, HorizontalBar, StackBar, HighLow, Step, Function,
                    DoubleYColumn, DoubleYBar, FloatingColumn, FloatingBar, Fill, Bubble}))
        return firstColumnName(host, 0);
    if (t == Histogram)
        return appText(RangeText);
    if (t == Probability || t == XYProbability)
        return appText(PercentText);
    if (t == DoubleX || t == DoubleXY)
        return firstOfXGroup(host, false);
    return appText(SpaceText);
}

} // namespace

QString columnNameOf(PlotRebuildHost &host, int entry, int slot)
{
    const PlotDataSelection &sel = host.selection();
    const Worksheet *w = sel.sheetOf(entry);
    // The slot is checked against the used columns before the columns array is indexed. A slot can
    // also hold a negative column number, which gives an empty name just as a column outside the
    // sheet does.
    if (!w || slot < 0 || slot >= sel.entries[entry].usedColumns())
        return QString();
    const int column = sel.entries[entry].columns[size_t(slot)];
    if (column < 0 || !w->isValidColumn(column))
        return QString();
    return w->columnName(column);
}

namespace {

struct AxisTitle
{
    // Stored as the label's variable, which is how later retexting and reseating recognise the
    // title.
    int word;
    QString text;
    QPointF place;
    int rotation;
};

// The axis titles of the plot's type, with their texts and default places.
QVector<AxisTitle> axisTitlesOf(PlotRebuildHost &host)
{
    PlotSettings &s = host.settings();
    const int t = s.plotType;
    QVector<AxisTitle> titles;
    if (t == PlotType::Pie || t == PlotType::Text)
        return titles;
    const PlotFrameGeometry &g = host.state().frameGeometry;
    // With swapped axes the Y title takes the X title's place and rotation 0, and the X title
    // takes the Y title's place and rotation 1. The words stay with their axes, so lookups work
    // the same either way.
    const bool swapped = AxisFrame::axesSwapped(s);
    titles.append({YTitleWord, yTitleText(host, t), swapped ? g.xTitlePosition : g.yTitlePosition, swapped ? 0 : 1});
    if (plotTypeHasSecondY(t)) {
        // Double Y bars have their second value axis along the X2 side, so this title goes there
        // unrotated instead of to the Y2 place with rotation 3.
        const bool bar = t == PlotType::DoubleYBar;
        titles.append({Y2TitleWord, firstFlaggedName(host, true), bar ? g.x2TitlePosition : g.y2TitlePosition,
                       bar ? 0 : 3});
    }
    if (t != PlotType::Polar) {
        titles.append({XTitleWord, xTitleText(host, t), swapped ? g.yTitlePosition : g.xTitlePosition,
                       swapped ? 1 : 0});
        if (t == PlotType::DoubleX || t == PlotType::DoubleXY)
            titles.append({X2TitleWord, firstOfXGroup(host, true), g.x2TitlePosition, 0});
    }
    return titles;
}

} // namespace

void makeAxisTitles(PlotRebuildHost &host, int mode)
{
    PlotSettings &s = host.settings();
    PlotItemList &items = host.items();
    for (const AxisTitle &title : axisTitlesOf(host)) {
        // A title that is no longer there gives label -1, which setLabelText ignores, so renewing
        // never brings a removed title back.
        if (mode != 1) {
            // A replot with other columns: the title names the new column
            // and keeps its place and style.
            setLabelText(items, findLabelOfKindAndVariable(items, PlotLabel::FreeText, title.word), title.text);
            continue;
        }
        const int item = addPlotLabelInGroup(host, title.text, PlotItemList::kRoot, plotToInternal(s, title.place),
                                             title.rotation, 0, 0);
        if (item < 0)
            continue;
        // The add returned an order index, so the label slot has to be reached through that
        // entry's itemIndex.
        PlotLabel &label = items.labels[items.order.at(item).itemIndex];
        label.alignment = 2;
        label.variable = qint16(title.word);
    }
}

// Text and Function plots have fixed words, the latter followed by the function's own text; other
// types use the name of the first entry's window. Without such a window the text stays empty, and
// a renewal then blanks the existing title.
void makePlotTitle(PlotRebuildHost &host, int mainGroup, int mode)
{
    PlotSettings &s = host.settings();
    QString text;
    if (s.plotType == PlotType::Text)
        text = appText(TitleText);
    else if (s.plotType == PlotType::Function)
        text = appText(FunctionTitleText) + s.generalOptions.functionText;
    else if (const DataWindow *w = host.selection().windowOf(0))
        text = w->name;
    PlotItemList &items = host.items();
    if (mode != 1) {
        const int label = findLabelOfKind(items, PlotLabel::Title, 0);
        if (label >= 0)
            items.labels[label].setText(text);
        return;
    }
    // This call returns a label slot that is not yet in the order list, unlike
    // addPlotLabelInGroup, so the entry is made separately below.
    const int slot = addPlotLabel(host, text, host.state().frameGeometry.titlePosition, -1, 8, 8);
    if (slot < 0)
        return;
    const int item = items.insertOrderListItem(mainGroup, -1, slot, PListObject::LabelItem, -1);
    if (item < 0) {
        // Without an order entry the label would belong to no group, so its slot is emptied again.
        items.labels[slot].clear();
        return;
    }
    items.labels[slot].alignment = 2;
    PListObject &entry = items.order[item];
    // A hidden title is still created, so later renewals find a label to retext. It is also
    // deselected, as a selection on something invisible could not be seen.
    entry.setVisible(!s.hideTitle);
    if (s.hideTitle)
        entry.setSelected(false);
}

void makePieLabel(PlotRebuildHost &host, int mainGroup)
{
    if (!host.selection().windowOf(0))
        return;
    const QString text = columnNameOf(host, 0, 1);
    LabelLayoutMemory &memory = host.state().labelLayout;
    // The pie label borrows the Y tick label fields of the layout memory for its place, and the
    // YTicks group subtype for its group. Once the flag is set, a remembered place is no longer
    // replaced by the default.
    if (!memory.yTicksPlaced) {
        memory.yTickOffset = DefaultPieLabelPlace;
        memory.yTicksPlaced = true;
    }
    PlotItemList &items = host.items();
    const int group = findOrAddGroup(items, mainGroup, GroupObject::YTicks);
    const int slot = addPlotLabel(host, text, memory.yTickOffset, -1, 2, 2);
    if (slot < 0)
        return;
    // The label was added before this test, so a missing group means taking it back.
    if (group < 0) {
        items.labels[slot].clear();
        return;
    }
    const int item = items.insertOrderListItem(group, -1, slot, PListObject::LabelItem, -1);
    if (item < 0) {
        items.labels[slot].clear();
        return;
    }
    items.labels[slot].alignment = 2;
    // The group's frame depends on its members, so it is recalculated after the label has been
    // entered and aligned.
    items.recalcGroupFrame(group);
}

void reseatAxisTitles(PlotRebuildHost &host)
{
    PlotSettings &s = host.settings();
    if (keepsPlacesOnSwap(s.plotType) || s.plotType == PlotType::Pie)
        return;
    // The type is held to 1..MaxPlotType before the layout is asked for, so a code of 0 is treated
    // as 1.
    const PlotFrameGeometry g = host.defaultLayoutForType(qBound(1, int(s.plotType), PlotSettings::MaxPlotType));
    const bool swapped = AxisFrame::axesSwapped(s);
    PlotItemList &items = host.items();
    for (int i = 0; i < items.labels.size(); ++i) {
        if (!items.isLabelSlotUsed(i))
            continue;
        PlotLabel &label = items.labels[i];
        if (label.kind != PlotLabel::FreeText)
            continue;
        // Position and rotation are overwritten whatever they were, so a title that had been moved
        // goes back to a default place. Titles of the second axes carry other words and stay where
        // they are.
        if (label.variable == XTitleWord) {
            label.position = swapped ? g.yTitlePosition : g.xTitlePosition;
            label.rotation = swapped ? 1 : 0;
        } else if (label.variable == YTitleWord) {
            label.position = swapped ? g.xTitlePosition : g.yTitlePosition;
            label.rotation = swapped ? 0 : 1;
        }
    }
}

int findLabelOfKind(const PlotItemList &items, int kind, int n)
{
    // This function and legendEntryLabel hand over to each other. They cannot loop, because each
    // passes on exactly the kinds that the other handles itself.
    if (kind == PlotLabel::LegendEntry || kind == PlotLabel::Y2LegendEntry)
        return legendEntryLabel(items, kind, n);
    int seen = 0;
    // The counter comes last in the condition, so it advances on matching used slots alone. For n
    // = 1 the first match compares 0 and the second compares 1 and is returned; a negative n
    // matches nothing.
    for (int i = 0; i < items.labels.size(); ++i)
        if (items.isLabelSlotUsed(i) && items.labels.at(i).kind == kind && seen++ == n)
            return i;
    return -1;
}

int legendEntryLabel(const PlotItemList &items, int legend, int n)
{
    if (legend != PlotLabel::LegendEntry && legend != PlotLabel::Y2LegendEntry)
        return findLabelOfKind(items, legend, n);
    const int group = findGroup(items, PlotItemList::kRoot,
                                legend == PlotLabel::LegendEntry ? GroupObject::Legend : GroupObject::SecondLegend);
    if (group < 0 || n < 0)
        return -1;
    int seen = 0;
    // Entries are counted in the order of the group's members, which need not be the order of the
    // label slots.
    for (int c : items.children(group)) {
        const PListObject &e = items.order.at(c);
        if (e.itemType == PListObject::LabelItem && items.isLabelSlotUsed(e.itemIndex) && seen++ == n)
            return e.itemIndex;
    }
    return -1;
}

int findLabelOfKindAndVariable(const PlotItemList &items, int kind, int variable)
{
    const bool legend = kind == PlotLabel::LegendEntry || kind == PlotLabel::Y2LegendEntry;
    for (int i = 0; i < items.labels.size(); ++i) {
        if (!items.isLabelSlotUsed(i) || items.labels.at(i).kind != kind)
            continue;
        int word = items.labels.at(i).variable;
        // Legend words below 0 are shifted before the comparison: a stored -98 is found as 1.
        // Labels of other kinds are compared as stored.
        if (legend && word < 0)
            word += 99;
        if (word == variable)
            return i;
    }
    return -1;
}

// Returns an order index, not a label slot; setPlotTitleText relies on this to update the item's
// area.
int findPlotTitleItem(const PlotItemList &items)
{
    const int main = items.findMainGroup();
    if (main < 0)
        return -1;
    for (int c : items.children(main)) {
        const PListObject &e = items.order.at(c);
        if (e.itemType == PListObject::LabelItem && items.isLabelSlotUsed(e.itemIndex)
            && items.labels.at(e.itemIndex).kind == PlotLabel::Title)
            return c;
    }
    return -1;
}

void setLabelText(PlotItemList &items, int label, const QString &text)
{
    // The range test lets callers pass a failed lookup's -1 straight in.
    if (label >= 0 && label < items.labels.size())
        items.labels[label].setText(text);
}

void setPlotTitleText(PlotItemList &items, const QString &text)
{
    const int item = findPlotTitleItem(items);
    if (item < 0 || !items.isOrderSlotUsed(item))
        return;
    items.labels[items.order.at(item).itemIndex].setText(text);
    // A new text can change the title's extent, so the area is updated after the text is set.
    items.updateItemArea(item);
}

} // namespace PlotTitles
