#include "axes/PlotLegend.h"

#include "axes/CategoryScaling.h"
#include "axes/GeneratedLabels.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotRebuildWork.h"
#include "axes/PlotTitles.h"
#include "axes/TickLabels.h"
#include "data/NumberFormatting.h"
#include "data/Worksheet.h"
#include "objects/GroupObject.h"
#include "objects/LegendBoxObject.h"
#include "plot/BubbleSizes.h"
#include "plot/LabelFormatting.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotLegendItems.h"
#include "plot/PlotQueries.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

#include <algorithm>
#include <cmath>

using namespace GeneratedLabels;

namespace PlotLegend {

namespace {

constexpr double EntryHeight = 360;
constexpr int Variables = 99;

bool isOneOf(int t, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), t) != types.end();
}

bool hasSecondLegend(int t)
{
    return plotTypeHasSecondY(t) || t == PlotType::Bubble;
}

bool hasLegendBox(const PlotItemList &items, int group)
{
    const int first = items.firstChildOf(group);
    return first > 0 && items.itemKind(first) == AbstractPObject::LegendBox;
}

// One legend being made: its group, the rectangle its entries go into and
// how its entries are told apart.
struct LegendUnderway
{
    int group = -1;
    int kind = 1;
    bool placed = false;
    QRectF rect;   // plot units
    int made = 0;  // entries listed this rebuild
};

class LegendMaker
{
public:
    LegendMaker(PlotRebuildHost &host, int mode) : m_host(host), m_s(host.settings()), m_mode(mode) {}

    // An entry for variable v with its text (null text: keep the text).
    void entry(LegendUnderway &legend, int v, const QString &text)
    {
        PlotItemList &items = m_host.items();
        const qint16 word = qint16(usesFillSamples(m_s.plotType) ? v - Variables : v);
        int slot = -1;
        if (m_mode != 1)
            slot = PlotTitles::findLabelOfKindAndVariable(items, legend.kind, v);
        if (slot >= 0 && (m_mode == 1 || m_mode == 3)) {
            items.labels[slot].setText(text);
            items.labels[slot].flags = qint16(items.labels[slot].flags & ~PlotLabel::RebuildMark);
        } else if (slot < 0 && (m_mode == 1 || m_mode == 3)) {
            slot = addPlotLabel(m_host, text, legend.rect.topLeft(), -1, legend.kind, legend.kind);
            if (slot >= 0 && items.insertOrderListItem(legend.group, -1, slot, PListObject::LabelItem, -1) < 0) {
                items.labels[slot].clear();
                slot = -1;
            }
        }
        ++legend.made;
        if (slot < 0)
            return;
        PlotLabel &label = items.labels[slot];
        if (m_mode == 1 || m_mode == 3)
            label.variable = word;
        if (m_s.labelOptions.linkTextColor && v >= 0 && v < m_s.variables.size())
            label.setTextColor(m_s.variables.at(v).style.lineColor);
    }

private:
    PlotRebuildHost &m_host;
    const PlotSettings &m_s;
    int m_mode;
};

QString pieCategoryText(const Worksheet &w, int column, int row)
{
    if (w.isTextColumn(column))
        return w.column(column)->text(row);
    const AbstractDataColumn &c = *w.column(column);
    NumberFormat format = *w.columnInfo(column);
    format.flags = qint16(format.flags & ~NumberFormat::TrailingZeros);
    return formatColumnValue(c.value(row), format, c.type());
}

// The entries of the selection by plot type.
void listEntries(PlotRebuildHost &host, LegendMaker &maker, LegendUnderway &legend, LegendUnderway &second,
                 int count, int mode, int &bubbleVariable)
{
    const PlotSettings &s = host.settings();
    const PlotDataSelection &sel = host.selection();
    const int t = s.plotType;
    const bool texts = mode == 1 || mode == 3;
    int w = 0, sk = 0;
    const auto name = [&](int e, int c) { return texts ? PlotTitles::columnNameOf(host, e, c) : QString(); };
    if (t == PlotType::Pie) {
        // One entry per slice: the categories that have a value, numbered
        // as the slices are.
        const Worksheet *sheet = sel.sheetOf(0);
        if (!sheet || sel.entries[0].usedColumns() < 2)
            return;
        const int categories = sel.entries[0].columns[0];
        if (!sheet->isValidColumn(categories))
            return;
        for (int i = 0; i < s.categories.categoryCount && w < count; ++i) {
            int row = 0;
            if (CategoryScaling::categoryRowWithValue(s, i, row))
                continue;
            if (row < 0 || row >= sheet->rowCount())
                continue;
            maker.entry(legend, w % Variables, texts ? pieCategoryText(*sheet, categories, row) : QString());
            ++w;
        }
        return;
    }
    for (int e = 0; e < sel.count() && w < count; ++e) {
        if (!sel.windowOf(e))
            continue;
        const int slotCount = sel.entries[e].usedColumns();
        if (plotTypeHasSecondY(t)) {
            for (int c = 1; c < slotCount && w + sk < Variables; ++c) {
                const int v = (w + sk) % Variables;
                if (sel.entries[e].columnFlag(c)) {
                    maker.entry(second, v, name(e, c));
                    ++sk;
                } else {
                    if (w >= count)
                        break;
                    maker.entry(legend, v, name(e, c));
                    ++w;
                }
            }
        } else if (t == PlotType::HighLow) {
            maker.entry(legend, w % Variables, name(e, 1));
            w += std::max(1, slotCount - 1);
        } else if (t == PlotType::Bubble) {
            for (int c = 1; c < slotCount && w < count; ++c) {
                if (sel.entries[e].columnFlag(c)) {
                    ++sk;
                    continue;
                }
                if (bubbleVariable < 0)
                    bubbleVariable = w % Variables;
                maker.entry(legend, w % Variables, name(e, c));
                ++w;
            }
        } else {
            const bool fromZero = isOneOf(t, {PlotType::Histogram, PlotType::Box, PlotType::Probability,
                                              PlotType::Percentile, PlotType::Dot, PlotType::SummaryColumn});
            const bool flaggedOnly = t == PlotType::Box || t == PlotType::Percentile;
            for (int c = fromZero ? 0 : 1; c < slotCount && w < count; ++c) {
                if (flaggedOnly && !sel.entries[e].columnFlag(c)) {
                    ++sk;
                    continue;
                }
                maker.entry(legend, (flaggedOnly ? sk + w : w) % Variables, name(e, c));
                ++w;
            }
        }
    }
}

void bubbleSizes(PlotRebuildHost &host, PlotRebuildWork &work, LegendUnderway &second, int mode, int bubbleVariable)
{
    PlotSettings &s = host.settings();
    PlotItemList &items = host.items();
    QVector<double> values = host.state().bubbleLegendValues;
    const Axis &y2 = s.axes.y2Axis;
    if (y2.position.reverseDirection)
        std::reverse(values.begin(), values.end());
    LabelFormat format = y2.labelFormat;
    short code = 0;
    bool times = false;
    int valueType = TickLabels::NumberValue;
    if (PlotQueries::dateColumnFormatForAxis(s, host.selection(), 2, code, times)) {
        valueType = TickLabels::DateValue;
        format.setUsesTimeCode(times);
    }
    int existing = 0;
    for (int i = 0; i < items.labels.size(); ++i)
        if (items.isLabelSlotUsed(i) && items.labels.at(i).kind == PlotLabel::Y2LegendEntry)
            ++existing;
    for (int i = 0; i < values.size(); ++i) {
        QString text = formatWithLabelFormat(values.at(i), format, valueType, true, false, false);
        finishAxisLabelText(text, format, valueType, y2.isLogarithmic());
        int slot = mode == 1 ? -1 : PlotTitles::findLabelOfKind(items, PlotLabel::Y2LegendEntry, i);
        if (slot < 0) {
            slot = addPlotLabel(host, text, second.rect.topLeft(), -1, 7, 7);
            if (slot >= 0 && items.insertOrderListItem(second.group, -1, slot, PListObject::LabelItem, -1) < 0) {
                items.labels[slot].clear();
                slot = -1;
            }
        } else {
            items.labels[slot].setText(text);
        }
        if (slot < 0)
            continue;
        PlotLabel &label = items.labels[slot];
        label.flags = qint16(label.flags & ~PlotLabel::RebuildMark);
        label.variable = qint16(std::max(bubbleVariable, 0));
        if (s.labelOptions.linkTextColor && bubbleVariable >= 0)
            label.setTextColor(s.variables.at(bubbleVariable).style.lineColor);
        qint16 diameter = 0;
        ::bubbleDiameter(s, work.extents.y2, values.at(i), diameter);
        label.secondIndex = diameter;
    }
    if (values.size() < existing && !second.placed)
        second.rect.setHeight(EntryHeight);
}

void layOut(PlotRebuildHost &host, LegendUnderway &legend, bool second)
{
    PlotSettings &s = host.settings();
    PlotItemList &items = host.items();
    if (legend.group < 0 || !items.isOrderSlotUsed(legend.group))
        return;
    PlotLegendItems legendItems(items);
    QRectF page = items.mapPlotToPageRect(legend.rect);
    if (second && !legend.placed)
        page.translate(-(legendItems.widestLabelFrom(items.firstChildOf(legend.group)) + 13), 0);
    legendItems.arrangeLegendLabels(page, legend.group);
    if (!items.isOrderSlotUsed(legend.group))
        return;
    legendItems.fitLegendBoxOfGroup(legend.group, false);
    PListObject &entry = items.order[legend.group];
    entry.setVisible(!s.hideLegend);
    if (s.hideLegend) {
        entry.setSelected(false);
        for (int c : items.children(legend.group))
            items.order[c].setSelected(false);
    }
}

} // namespace

bool usesFillSamples(int t)
{
    using namespace PlotType;
    return isOneOf(t, {Histogram, Pie, StackColumn, Column, HorizontalBar, StackBar, DoubleYColumn, DoubleYBar,
                       SummaryColumn, FloatingColumn, FloatingBar});
}

void makeLegend(PlotRebuildHost &host, PlotRebuildWork &work, int count, int mode, int mainGroup)
{
    PlotSettings &s = host.settings();
    PlotItemList &items = host.items();
    const PlotRebuildState &state = host.state();
    const LabelLayoutMemory &memory = state.labelLayout;
    const PlotFrameGeometry &g = state.frameGeometry;
    const int t = s.plotType;

    LegendUnderway legend, second;
    legend.kind = 1;
    second.kind = 7;
    legend.group = findOrAddGroup(items, mainGroup, GroupObject::Legend);
    if (legend.group < 0)
        return;
    PlotLegendItems legendItems(items);
    const ObjectAttributes &boxLook = s.legendBoxAttributes;
    if (!hasLegendBox(items, legend.group) && legendItems.addLegendBox(legend.group, boxLook))
        return;
    if (hasSecondLegend(t)) {
        second.group = findOrAddGroup(items, mainGroup, GroupObject::SecondLegend);
        if (second.group < 0)
            return;
        if (!hasLegendBox(items, second.group) && legendItems.addLegendBox(second.group, boxLook))
            return;
    }
    legend.placed = memory.legendPlaced;
    legend.rect = legend.placed ? memory.legendRect : QRectF(g.legendPosition, QSizeF(g.legendWidth, EntryHeight));
    second.placed = memory.secondLegendPlaced;
    second.rect = second.placed ? memory.secondLegendRect
                                : QRectF(g.secondLegendPosition, QSizeF(g.secondLegendWidth, EntryHeight));

    LegendMaker maker(host, mode);
    int bubbleVariable = -1;
    listEntries(host, maker, legend, second, count, mode, bubbleVariable);
    if (plotTypeHasSecondY(t)) {
        if (!legend.placed)
            legend.rect.setHeight(EntryHeight * std::max(1, legend.made));
        if (!second.placed)
            second.rect.setHeight(EntryHeight * std::max(1, second.made));
    }
    if (t == PlotType::Bubble)
        bubbleSizes(host, work, second, mode, bubbleVariable);

    if (mode == 3 || t == PlotType::Bubble) {
        for (LegendUnderway *l : {&legend, &second}) {
            if (l->group < 0)
                continue;
            items.deleteMarkedLabels(l->group);
            if (!(t == PlotType::Bubble && l == &second))
                legendItems.sortLegendLabels(l->group);
        }
    } else if (mode != 1) {
        for (LegendUnderway *l : {&legend, &second})
            if (l->group >= 0)
                legendItems.fitLegendBoxOfGroup(l->group, true);
        return;
    }
    layOut(host, legend, false);
    if (second.group >= 0)
        layOut(host, second, true);
}

} // namespace PlotLegend
