/*
 * Finds the legends in a plot's item list and keeps the box, the places of the entries and their
 * order in step. The methods walk a group's children, take those that isLabelEntry accepts,
 * measure them in page points and map the resulting box to plot coordinates just before storing
 * it. A box is looked for only as the group's first child, which is why addLegendBox puts it there
 * and sorting relinks entries at the end. When a box is refitted, the group's frame is worked out
 * after it, as the frame depends on its members. The class keeps nothing but a reference to the
 * list.
 */
#include "plot/PlotLegendItems.h"

#include "core/GeometryHelpers.h"
#include "objects/GroupObject.h"
#include "objects/LegendBoxObject.h"
#include "plot/LegendArrangement.h"
#include "plot/PlotItemHost.h"
#include "plot/PlotItemList.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kVariables = 99;

} // namespace

bool PlotLegendItems::isLabelEntry(int item) const
{
    // Indexes of zero or less are refused along with those past the end, before the order list is
    // read.
    if (item <= 0 || item >= m_items.order.size())
        return false;
    const PListObject &e = m_items.order.at(item);
    return !e.isFree() && e.itemType == PListObject::LabelItem && m_items.isLabelSlotUsed(e.itemIndex);
}

// The item has to be one that isLabelEntry accepted, since its index is used as a label slot
// without a further check.
QRectF PlotLegendItems::entryBounds(int item, int mode) const
{
    return m_items.labelPageBounds(m_items.order.at(item).itemIndex, mode);
}

bool PlotLegendItems::addLegendBox(int group, const ObjectAttributes &look)
{
    PlotObject holder;
    holder.setObject(new LegendBoxObject(look));
    // The box goes in front of the present first child; a group without children has none, and -1
    // is passed instead.
    const int first = m_items.firstChildOf(group);
    return m_items.addObjectItem(holder, group, first > 0 ? first : -1, -1, false) < 0;
}

LegendBoxObject *PlotLegendItems::legendBoxOf(int item) const
{
    // Callers hand over the answer of firstChildOf unchecked, so an index that names no entry has
    // to end in null here.
    if (item <= 0 || item >= m_items.order.size() || m_items.itemKind(item) != AbstractPObject::LegendBox)
        return nullptr;
    const int slot = m_items.order.at(item).itemIndex;
    return static_cast<LegendBoxObject *>(m_items.objects[slot].object());
}

int PlotLegendItems::findLegendGroup(int groupType) const
{
    const int main = m_items.findMainGroup();
    if (main < 0)
        return -1;
    // Only direct members of the main group are looked at; a legend inside a further group is not
    // found.
    for (int c : m_items.children(main)) {
        const GroupObject *g = m_items.groupObjectOf(c);
        if (g && g->groupType == groupType)
            return c;
    }
    return -1;
}

void PlotLegendItems::fitLegendBoxOfGroup(int group, bool removeEmpty)
{
    if (!m_items.isGroupItem(group))
        return;
    QRectF united;
    int labels = 0;
    for (int c : m_items.children(group)) {
        if (!isLabelEntry(c))
            continue;
        // An entry with empty bounds still counts, so it keeps its group from being deleted, but
        // it does not stretch the box.
        ++labels;
        const QRectF b = entryBounds(c, PlotLabel::NoMargin);
        if (!b.isEmpty())
            united = united.isEmpty() ? b : united.united(b);
    }
    if (labels == 0) {
        if (removeEmpty)
            m_items.deleteOrderListItem(group);
        else
            m_items.recalcGroupFrame(group);
        return;
    }
    const int first = m_items.firstChildOf(group);
    // With entries that all measure empty the box keeps its old rectangle, as there is nothing to
    // put it around.
    if (!united.isEmpty() && legendBoxOf(first))
        m_items.setLegendBoxRect(first, m_items.mapPageToPlotRect(LegendArrangement::grownByMargins(united)));
    m_items.recalcGroupFrame(group);
}

int PlotLegendItems::fitLegendBox(int groupType, bool removeEmpty)
{
    const int group = findLegendGroup(groupType);
    if (group < 0)
        return -1;
    fitLegendBoxOfGroup(group, removeEmpty);
    return 0;
}

void PlotLegendItems::arrangeLegendLabels(const QRectF &area, int group)
{
    if (!m_items.host() || !m_items.isGroupItem(group))
        return;
    // The three lists run in parallel: index i means the same entry in each of them and in the
    // arrangement's corners.
    QVector<int> entries;
    QVector<QRectF> bounds;
    QVector<QSizeF> sizes;
    for (int c : m_items.children(group)) {
        if (!isLabelEntry(c))
            continue;
        entries.append(c);
        bounds.append(entryBounds(c, PlotLabel::HalfPixelMargin));
        sizes.append(bounds.constLast().size());
    }
    if (entries.isEmpty()) {
        m_items.deleteOrderListItem(group);
        return;
    }
    const LegendArrangement a = LegendArrangement::arrange(area, sizes);
    PlotItemHost &host = *m_items.host();
    for (int i = 0; i < entries.size(); ++i) {
        PlotLabel &label = m_items.labels[m_items.order.at(entries.at(i)).itemIndex];
        // A label is moved by a distance, not to a place. With its corner at (100, 90) and a
        // planned corner of (40, 30) it moves by (-60, -60). The bounds measured earlier still
        // hold, as each label is moved once.
        label.move(host, a.topLefts.at(i) - bounds.at(i).topLeft(), true);
    }
    const int first = m_items.firstChildOf(group);
    if (legendBoxOf(first))
        m_items.setLegendBoxRect(first, m_items.mapPageToPlotRect(a.box));
    m_items.recalcGroupFrame(group);
    // A legend without a box is brought to the area's top by its entries'
    // own margins, so its place does not depend on a box it lacks.
    if (!a.groupOffset.isNull()) {
        if (GroupObject *g = m_items.groupObjectOf(group))
            g->moveTo(m_items, a.groupOffset, true);
    }
}

double PlotLegendItems::deviceTextFactor(const QPainter *painter)
{
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    if (!device || device->logicalDpiY() <= 0)
        return 1;
    // The resolution a font is measured in without a device.
    double fontDpi = 96;
    // With this attribute set Qt measures fonts at 96 dpi whatever the screen, so the screen is
    // asked only without it. A 600 dpi device against 96 gives 6.25.
    if (!QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            fontDpi = screen->logicalDotsPerInchY();
    return fontDpi > 0 ? device->logicalDpiY() / fontDpi : 1;
}

QRectF PlotLegendItems::legendBoxRectForOutput(int boxItem, double resolution, double scale,
                                               const QRectF &target, double textFactor) const
{
    const QRectF stored = m_items.legendBoxRect(boxItem);
    const PlotItemHost *host = m_items.host();
    // The stored rectangle also serves when there is no host to measure with or the target is
    // empty and could not be mapped back to the page.
    if (!host || std::abs(scale - 1) <= 1e-12 || target.isEmpty())
        return stored;
    QRectF united;
    for (int c : m_items.children(m_items.parentGroupOf(boxItem))) {
        // Hidden entries are left out here, whereas fitLegendBoxOfGroup counts them.
        if (!isLabelEntry(c) || !m_items.order.at(c).isVisible())
            continue;
        const PlotLabel &label = m_items.labels.at(m_items.order.at(c).itemIndex);
        const QRectF b = label.bounds(*host, resolution, scale * textFactor, target, PlotLabel::NoMargin);
        if (!b.isEmpty())
            united = united.isEmpty() ? b : united.united(b);
    }
    if (united.isEmpty())
        return stored;
    // Margins are in points and the measured entries in target units. At 300 dpi k is about 4.17,
    // so a margin of 6 points becomes 25 units.
    const double k = resolution / 72;
    united.adjust(-LegendArrangement::kLeftMargin * k, -LegendArrangement::kTopMargin * k,
                  LegendArrangement::kRightMargin * k, LegendArrangement::kBottomMargin * k);
    // Going from the target to the page and then to the plot puts the result in the same
    // coordinates as the stored rectangle.
    return m_items.mapPageToPlotRect(mapRectBetweenRects(united, target, m_items.pageRect()));
}

int PlotLegendItems::setLegendBoxAttributes(const ObjectAttributes &look)
{
    if (m_items.findMainGroup() < 0)
        return -1;
    // A legend that is absent is passed over, so the result is 0 even when the main group has
    // neither.
    for (int type : {GroupObject::Legend, GroupObject::SecondLegend}) {
        const int group = findLegendGroup(type);
        if (group < 0)
            continue;
        if (LegendBoxObject *box = legendBoxOf(m_items.firstChildOf(group)))
            box->attributes = look;
        m_items.updateItemArea(group);
    }
    if (PlotItemHost *host = m_items.host())
        host->markWindowModified(true);
    return 0;
}

double PlotLegendItems::widestLabelFrom(int item) const
{
    if (!m_items.isOrderSlotUsed(item))
        return 0;
    double widest = 0;
    for (int c : m_items.chain(item))
        if (isLabelEntry(c))
            widest = std::max(widest, entryBounds(c, PlotLabel::HalfPixelMargin).width());
    return widest;
}

void PlotLegendItems::sortLegendLabels(int group)
{
    if (!m_items.isGroupItem(group))
        return;
    QVector<std::pair<int, int>> keyed; // (key, entry)
    for (int c : m_items.children(group)) {
        if (!isLabelEntry(c))
            continue;
        // Variable -1 gets key 98 and so sorts with variable 98, while -99 gets key 0.
        const int v = m_items.labels.at(m_items.order.at(c).itemIndex).variable;
        keyed.append({v < 0 ? v + kVariables : v, c});
    }
    // Only the keys are compared. Comparing whole pairs would order equal keys by entry number and
    // lose the order they have in the legend.
    const auto byKey = [](const std::pair<int, int> &a, const std::pair<int, int> &b) { return a.first < b.first; };
    if (std::is_sorted(keyed.cbegin(), keyed.cend(), byKey))
        return;
    // The entries were collected beforehand because unlinking changes the chain that the walk
    // follows. All are taken out before the first is put back, so keys 5, 2, 2 return as 2, 2, 5
    // behind the members that stayed.
    for (const auto &k : qAsConst(keyed))
        m_items.unlinkOrderListItem(k.second);
    std::stable_sort(keyed.begin(), keyed.end(), byKey);
    for (const auto &k : qAsConst(keyed))
        m_items.linkOrderListItem(group, -1, k.second);
}
