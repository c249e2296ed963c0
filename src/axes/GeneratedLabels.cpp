#include "axes/GeneratedLabels.h"

#include "core/GeometryHelpers.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotTitles.h"
#include "objects/GroupObject.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

#include <QVector>

#include <cmath>

namespace GeneratedLabels {

namespace {

QPointF roundedPoint(const QPointF &p)
{
    return QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
}

// The style tables: the text options for axis titles and the two further
// text kinds, the rebuild's working copy for the rest.
bool fromTextOptions(int style)
{
    return style == 0 || style == 4 || style == 6;
}

// Tick labels of one axis: the first label's place relative to the axis
// and its style go into the memory, then the labels go.
void captureTickGroup(PlotRebuildHost &host, int group, const QPointF &axisReference, int style, bool keepPlace,
                      bool &placed, QPointF &offset)
{
    PlotItemList &items = host.items();
    if (group < 0)
        return;
    const int first = firstLabelItem(items, group);
    if (keepPlace && first >= 0) {
        const PlotLabel &label = items.labels.at(items.order.at(first).itemIndex);
        placed = true;
        offset = roundedPoint(plotToInternal(host.settings(), label.position)) - axisReference;
        workingLabelStyle(host.state().workingLabelStyles, style) = label.attributes();
    }
    items.deleteGroupMembers(group);
}

// A legend's place: its box, or for a legend without a box the place of
// its entries (never an empty box at the origin).
void captureLegend(PlotRebuildHost &host, int group, int style, bool &placed, QRectF &rect)
{
    PlotItemList &items = host.items();
    if (group < 0)
        return;
    const int first = firstLabelItem(items, group);
    if (first >= 0) {
        items.recalcGroupFrame(group);
        // The box's own rectangle: its drawn bounds are wider by the line
        // and would move the legend a little on every rebuild.
        const int head = items.firstChildOf(group);
        QRectF box = items.itemKind(head) == AbstractPObject::LegendBox ? items.legendBoxRect(head) : QRectF();
        if (box.isEmpty()) {
            // A legend without a box: the rectangle a box around its
            // entries would have.
            QRectF page;
            for (int c : items.chain(head)) {
                const PListObject &e = items.order.at(c);
                if (e.itemType != PListObject::LabelItem || !e.isVisible())
                    continue;
                const QRectF b = items.labelPageBounds(e.itemIndex, PlotLabel::NoMargin);
                if (!b.isEmpty())
                    page = page.isEmpty() ? b : page.united(b);
            }
            if (!page.isEmpty())
                box = items.mapPageToPlotRect(page.adjusted(-8, -5, 5, 3));
        }
        if (!box.isEmpty()) {
            placed = true;
            rect = box;
        }
        workingLabelStyle(host.state().workingLabelStyles, style)
            = items.labels.at(items.order.at(first).itemIndex).attributes();
    }
    items.markGroupLabels(group);
}

} // namespace

bool keepsPlacesOnSwap(int t)
{
    using namespace PlotType;
    switch (t) {
    case Pie: case DoubleY: case Polar: case StackColumn: case Column: case HorizontalBar: case StackBar:
    case DoubleX: case DoubleXY: case DoubleYColumn: case DoubleYBar: case FloatingColumn: case FloatingBar:
    case Bubble:
        return true;
    default:
        return false;
    }
}

QPointF plotToInternal(const PlotSettings &s, const QPointF &p)
{
    return mapPointBetweenRects(p, s.dimensions.plotRect(), s.dimensions.innerRectInternal());
}

QPointF internalToPlot(const PlotSettings &s, const QPointF &p)
{
    return mapPointBetweenRects(p, s.dimensions.innerRectInternal(), s.dimensions.plotRect());
}

LAttributes &workingLabelStyle(QVector<LAttributes> &table, int style)
{
    if (table.size() < PlotRebuildState::LabelStyleCount)
        table.resize(PlotRebuildState::LabelStyleCount);
    return table[qBound(0, style, PlotRebuildState::LabelStyleCount - 1)];
}

int addPlotLabel(PlotRebuildHost &host, const QString &text, const QPointF &position, int rotation, int style,
                 int kind)
{
    PlotItemList &items = host.items();
    const int slot = items.allocateLabelSlot();
    if (slot < 0)
        return -1;
    PlotSettings &s = host.settings();
    LAttributes a;
    if (fromTextOptions(style)) {
        if (style >= 0 && style < s.labelKindAttributes.size())
            a = s.labelKindAttributes.at(style);
    } else {
        a = workingLabelStyle(host.state().workingLabelStyles, style);
    }
    if (rotation != -1)
        a.rotation = qint16(rotation);
    PlotLabel &label = items.labels[slot];
    label.kind = qint16(kind);
    label.applyAttributes(a, 2);
    label.setText(text);
    label.text.setScriptOptions(s.labelOptions.superscriptOffset, s.labelOptions.subscriptOffset,
                                s.labelOptions.scriptSize, s.labelOptions.alternateFamily);
    label.position = position;
    label.flags = 0;
    return slot;
}

int addPlotLabelInGroup(PlotRebuildHost &host, const QString &text, int group, const QPointF &internalPoint,
                        int rotation, int style, int kind)
{
    if (group < 0)
        return -1;
    const int slot = addPlotLabel(host, text, internalToPlot(host.settings(), internalPoint), rotation, style, kind);
    if (slot < 0)
        return -1;
    PlotItemList &items = host.items();
    const int item = items.insertOrderListItem(group, -1, slot, PListObject::LabelItem, -1);
    if (item < 0) {
        items.labels[slot].clear();
        return -1;
    }
    return item;
}

int firstLabelItem(const PlotItemList &items, int group)
{
    for (int c : items.children(group)) {
        const PListObject &e = items.order.at(c);
        if (e.itemType == PListObject::LabelItem && items.isLabelSlotUsed(e.itemIndex))
            return c;
    }
    return -1;
}

int findGroup(const PlotItemList &items, int under, int subtype)
{
    if (under < 0)
        return -1;
    return items.findItemOfKind(under, AbstractPObject::Group, subtype, 1);
}

int findOrAddGroup(PlotItemList &items, int under, int subtype)
{
    const int g = findGroup(items, under, subtype);
    return g >= 0 ? g : items.addGroupItem(under, -1, subtype, -1);
}

void captureGeneratedLabels(PlotRebuildHost &host, int mode, int mainGroup)
{
    PlotSettings &s = host.settings();
    LabelLayoutMemory &memory = host.state().labelLayout;
    memory.clear();
    PlotItemList &items = host.items();
    if (mainGroup < 0)
        return;
    const int type = s.plotType;
    const bool keep = s.axes.axesSwapped == s.axes.secondSwapFlag || keepsPlacesOnSwap(type);
    const AxisOptions &axes = s.axes;

    captureTickGroup(host, findGroup(items, mainGroup, GroupObject::XTicks), axes.xAxis.position.offset, 3, keep,
                     memory.xTicksPlaced, memory.xTickOffset);
    if (type != PlotType::Pie) {
        captureTickGroup(host, findGroup(items, mainGroup, GroupObject::YTicks), axes.yAxis.position.offset, 2, keep,
                         memory.yTicksPlaced, memory.yTickOffset);
    } else if (mode == 3) {
        // The pie label keeps its own place in plot units.
        const int group = findGroup(items, mainGroup, GroupObject::YTicks);
        const int first = group < 0 ? -1 : firstLabelItem(items, group);
        if (first >= 0) {
            const PlotLabel &label = items.labels.at(items.order.at(first).itemIndex);
            memory.yTicksPlaced = true;
            memory.yTickOffset = label.position;
            workingLabelStyle(host.state().workingLabelStyles, 2) = label.attributes();
        }
        if (group >= 0)
            items.deleteGroupMembers(group);
    }
    captureTickGroup(host, findGroup(items, mainGroup, GroupObject::Y2Ticks), axes.y2Axis.position.offset, 5, keep,
                     memory.y2TicksPlaced, memory.y2TickOffset);
    captureTickGroup(host, findGroup(items, mainGroup, GroupObject::X2Ticks), axes.x2Axis.position.offset, 10, keep,
                     memory.x2TicksPlaced, memory.x2TickOffset);

    const int values = findGroup(items, mainGroup, GroupObject::BuilderLabels);
    if (values >= 0) {
        // The first value label may sit in a per-variable group.
        int first = firstLabelItem(items, values);
        for (int c : items.children(values)) {
            if (first >= 0)
                break;
            if (items.isGroupItem(c))
                first = firstLabelItem(items, c);
        }
        if (first >= 0) {
            memory.valueLabelsStyled = true;
            workingLabelStyle(host.state().workingLabelStyles, 9)
                = items.labels.at(items.order.at(first).itemIndex).attributes();
        }
        items.markGroupLabels(values);
    }

    if (mode == 3 || type == PlotType::Bubble) {
        captureLegend(host, findGroup(items, mainGroup, GroupObject::Legend), 1, memory.legendPlaced,
                      memory.legendRect);
        captureLegend(host, findGroup(items, mainGroup, GroupObject::SecondLegend), 7, memory.secondLegendPlaced,
                      memory.secondLegendRect);
    }
}

PlotFrameGeometry &capturePlotLayout(PlotRebuildHost &host, PlotFrameGeometry &g)
{
    g = PlotFrameGeometry();
    const PlotSettings &s = host.settings();
    PlotItemList &items = host.items();
    g.innerRect = s.dimensions.innerRect;
    g.pageRect = s.dimensions.pageRect;
    g.canvasRect = s.dimensions.canvasRect;
    g.legendBoxAttributes = s.legendBoxAttributes;
    g.hideTitle = s.hideTitle;
    g.hideLegend = s.hideLegend;
    g.showValues = s.showValues;

    const int title = PlotTitles::findLabelOfKind(items, PlotLabel::Title, 0);
    if (title >= 0)
        g.titlePosition = items.labels.at(title).position;

    const auto legendRect = [&](int subtype) {
        const int group = findGroup(items, PlotItemList::kRoot, subtype);
        if (group < 0 || firstLabelItem(items, group) < 0)
            return QRectF();
        items.recalcGroupFrame(group);
        const GroupObject *o = items.groupObjectOf(group);
        return o ? o->rect : QRectF();
    };
    const QRectF legend = legendRect(GroupObject::Legend);
    if (!legend.isNull()) {
        g.legendPosition = legend.topLeft();
        g.legendWidth = legend.width() + 50;
    }
    const QRectF second = legendRect(GroupObject::SecondLegend);
    if (!second.isNull()) {
        g.secondLegendPosition = second.topRight();
        g.secondLegendWidth = second.width() + 50;
    }

    const bool swapped = s.axes.axesSwapped;
    const struct
    {
        int word;
        QPointF *place;
        QPointF *swappedPlace;
    } titles[] = {{XTitleWord, &g.xTitlePosition, &g.yTitlePosition},
                  {YTitleWord, &g.yTitlePosition, &g.xTitlePosition},
                  {Y2TitleWord, &g.y2TitlePosition, &g.x2TitlePosition},
                  {X2TitleWord, &g.x2TitlePosition, &g.y2TitlePosition}};
    for (const auto &t : titles) {
        const int label = PlotTitles::findLabelOfKindAndVariable(items, PlotLabel::FreeText, t.word);
        if (label >= 0)
            *(swapped ? t.swappedPlace : t.place) = items.labels.at(label).position;
    }
    return g;
}

} // namespace GeneratedLabels
