#include "plottypes/ValueLabels.h"

#include "axes/GeneratedLabels.h"
#include "axes/PlotRebuildHost.h"
#include "axes/TickLabels.h"
#include "core/AppServices.h"
#include "core/GeometryHelpers.h"
#include "objects/GroupObject.h"
#include "plot/AxisFrame.h"
#include "plot/LabelFormatting.h"
#include "plot/PlotItemList.h"
#include "plot/PlotQueries.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTransforms.h"

#include <QFontMetricsF>
#include <QImage>

#include <cmath>

namespace ValueLabels {

namespace {

// MiscStrings.
constexpr int PercentText = 43;

struct FontExtent
{
    double ascent = 0;
    double descent = 0;
};

// Measured on a 72 dpi device, so that the metrics are in points.
FontExtent measure(const QFont &font)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(72 / 0.0254));
    device.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF metrics(font, &device);
    return {metrics.ascent(), metrics.descent()};
}

double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// The style a new label of the group takes: that of the group's first
// label left stale by the last rebuild, which then goes, else that of its
// first label. Tells where it came from.
enum class Carried { None, FromStale, FromSibling };

Carried carryStyle(PlotItemList &items, int group, LAttributes &style)
{
    const int stale = items.firstMarkedLabelChild(group);
    if (stale >= 0 && items.isOrderSlotUsed(stale)) {
        style = items.labels.at(items.order.at(stale).itemIndex).attributes();
        items.deleteOrderListItem(stale);
        return Carried::FromStale;
    }
    const int first = GeneratedLabels::firstLabelItem(items, group);
    if (first >= 0 && items.isOrderSlotUsed(first)) {
        style = items.labels.at(items.order.at(first).itemIndex).attributes();
        return Carried::FromSibling;
    }
    return Carried::None;
}

PlotLabel *labelOfEntry(PlotItemList &items, int entry)
{
    if (entry < 0 || entry >= items.order.size())
        return nullptr;
    const int slot = items.order.at(entry).itemIndex;
    return slot >= 0 && slot < items.labels.size() ? &items.labels[slot] : nullptr;
}

// Points between a bar's end and its label.
constexpr double BarLabelDistance = 7;

// Where a bar label goes: how the frame turns, the label's alignment and
// its distance in points along the bar from the bar's end (towards larger
// values when positive).
struct BarLabelPlace
{
    bool swap = false;
    bool reverseValue = false;
    qint16 alignment = LAttributes::AlignLeft;
    double along = 0;
};

// A bar label in the variable's bar group, centred across the bar whose
// end is (x, y) frame-relative. The order entry, or -1.
int addBarLabel(PlotRebuildHost &host, const QString &text, double x, double y, const BarLabelPlace &place,
                int color, int variable)
{
    const int group = variableGroup(host, BarGroupBase + variable);
    if (group < 0)
        return -1;
    PlotItemList &items = host.items();
    LAttributes carried;
    const Carried from = carryStyle(items, group, carried);

    const PlotSettings &s = host.settings();
    const int slot = GeneratedLabels::addPlotLabel(host, text, QPointF(), 1, LabelStyle, LabelKind);
    if (slot < 0)
        return -1;
    const int entry = items.insertOrderListItem(group, -1, slot, PListObject::LabelItem, -1);
    if (entry < 0) {
        items.labels[slot].clear();
        return -1;
    }
    PlotLabel &label = items.labels[slot];
    const bool reverseX = s.axes.xAxis.position.reverseDirection;
    if (place.swap)
        label.rotation = 0;
    label.alignment = place.alignment;
    label.variable = qint16(variable);
    if (from != Carried::None)
        label.applyAttributes(carried, from == Carried::FromStale ? 2 : 3);
    if (s.labelOptions.linkTextColor)
        label.setTextColor(color);

    // Internal units per point across the bar; c puts the middle of the
    // text's height on the bar's axis.
    const FontExtent font = measure(label.text.styleRunAt(0).font);
    const double k = s.dimensions.internalLength(10, place.swap) / 10;
    const double c = roundHalfUp(k * (font.ascent + font.descent) / 2 - k * font.descent);
    double across = x + ((place.swap != reverseX) ? -c : c);
    double along = y + s.dimensions.internalLength(place.along, !place.swap);
    PlotTransforms::placeInFrameWithFlags(s, across, along, place.swap, reverseX, place.reverseValue);
    label.position
        = GeneratedLabels::internalToPlot(s, QPointF(clampPlotCoordinate(across), clampPlotCoordinate(along)));
    return entry;
}

} // namespace

int variableGroup(PlotRebuildHost &host, int subtype)
{
    PlotItemList &items = host.items();
    int values = GeneratedLabels::findGroup(items, PlotItemList::kRoot, GroupObject::BuilderLabels);
    if (values < 0) {
        const int main = items.findMainGroup();
        if (main < 0)
            return -1;
        values = items.addGroupItem(main, -1, GroupObject::BuilderLabels, -1);
        if (values < 0)
            return -1;
    }
    return GeneratedLabels::findOrAddGroup(items, values, subtype);
}

bool addPointValueLabel(PlotRebuildHost &host, const QString &text, int variable, double x, double y, int side,
                        double distance, PointLabelFlags flags, const QRectF &frame, int color)
{
    const int group = variableGroup(host, PointGroupBase + variable);
    if (group < 0)
        return true;
    PlotItemList &items = host.items();
    LAttributes carried;
    const Carried from = carryStyle(items, group, carried);

    const PlotSettings &s = host.settings();
    side &= 3;
    if (flags & TurnSide)
        side ^= 1;
    const bool vertical = side == Above || side == Below;
    const bool backwards = side == Left || side == Below;
    double d = 0;
    qint16 alignment = LAttributes::AlignCentre;
    if (!(flags & NoOffset)) {
        d = s.dimensions.internalLength(distance, vertical);
        if (backwards)
            d = -d;
        alignment = backwards ? LAttributes::AlignRight : LAttributes::AlignLeft;
    }
    PlotLabel probe;
    probe.applyAttributes(GeneratedLabels::workingLabelStyle(host.state().workingLabelStyles, LabelStyle), 0);
    const FontExtent font = measure(probe.text.styleRunAt(0).font);
    const double a = s.dimensions.internalLength(font.ascent - font.descent, vertical) / 2;

    const bool inside = frame.contains(QPointF(x, y));
    const QPointF at = vertical ? QPointF(x + a, y - d) : QPointF(x + d, y + a);
    const int entry = GeneratedLabels::addPlotLabelInGroup(host, inside ? text : QString(), group, at,
                                                           vertical ? 1 : 0, LabelStyle, LabelKind);
    PlotLabel *label = labelOfEntry(items, entry);
    if (!label)
        return true;
    if (!inside)
        items.order[entry].setVisible(false);
    label->alignment = alignment;
    label->variable = qint16(PointGroupBase + variable);
    if (from != Carried::None)
        label->applyAttributes(carried, 0);
    if (s.labelOptions.linkTextColor)
        label->setTextColor(color);
    return false;
}

int addBarValueLabel(PlotRebuildHost &host, double value, double x, double y, int color, int variable)
{
    const PlotSettings &s = host.settings();
    QString text = formatWithLabelFormat(value, s.valueLabelFormat, TickLabels::NumberValue, true, false, false);
    finishAxisLabelText(text, s.valueLabelFormat, TickLabels::NumberValue, false);
    BarLabelPlace place;
    place.swap = s.axes.axesSwapped;
    place.reverseValue = s.axes.yAxis.position.reverseDirection;
    place.alignment = place.reverseValue ? LAttributes::AlignLeft : LAttributes::AlignRight;
    // Inside the bar's end, the text running towards the base.
    place.along = -BarLabelDistance;
    return addBarLabel(host, text, x, y, place, color, variable);
}

int addColumnValueLabel(PlotRebuildHost &host, double value, double x, double y, bool swap, bool rising,
                        bool reverseValue, int color, int variable)
{
    const PlotSettings &s = host.settings();
    // Values of a plotted date column read as dates in its own format.
    LabelFormat format = s.valueLabelFormat;
    int type = TickLabels::NumberValue;
    short code = 0;
    bool times = false;
    if (PlotQueries::dateColumnFormatForAxis(s, host.selection(), AxisFrame::YAxis, code, times)) {
        format.setUsesTimeCode(times);
        type = TickLabels::DateValue;
    }
    QString text = formatWithLabelFormat(value, format, type, true, false, false);
    finishAxisLabelText(text, format, type, false);
    BarLabelPlace place;
    place.swap = swap;
    place.reverseValue = reverseValue;
    // The text runs away from the bar's end, on the far side of it.
    place.alignment = (reverseValue ? rising : !rising) ? LAttributes::AlignRight : LAttributes::AlignLeft;
    place.along = rising ? BarLabelDistance : -BarLabelDistance;
    return addBarLabel(host, text, x, y, place, color, variable);
}

int addPieLabel(PlotRebuildHost &host, double value, const QPointF &at, int variable, bool percent)
{
    const int group = variableGroup(host, PointGroupBase);
    if (group < 0)
        return -1;
    PlotItemList &items = host.items();
    LAttributes carried;
    const Carried from = carryStyle(items, group, carried);

    const PlotSettings &s = host.settings();
    LabelFormat format = s.valueLabelFormat;
    format.setShowSuffix(false);
    QString text = formatWithLabelFormat(value, format, TickLabels::NumberValue, true, false, false);
    finishAxisLabelText(text, format, TickLabels::NumberValue, false);
    if (percent)
        text += appText(PercentText);
    const int slot = GeneratedLabels::addPlotLabel(host, text, QPointF(), -1, LabelStyle, LabelKind);
    if (slot < 0)
        return -1;
    const int entry = items.insertOrderListItem(group, -1, slot, PListObject::LabelItem, -1);
    if (entry < 0) {
        items.labels[slot].clear();
        return -1;
    }
    PlotLabel &label = items.labels[slot];
    label.alignment = LAttributes::AlignCentre;
    label.variable = qint16(variable);
    if (from != Carried::None)
        label.applyAttributes(carried, 0);

    // k: internal units of 10 points down the page; the baseline goes half
    // the text's height below the point, less its descent.
    const FontExtent font = measure(label.text.styleRunAt(0).font);
    double w = 10;
    double k = 10;
    scaleSizeBetweenRects(w, k, s.dimensions.pageRect, s.dimensions.internalRect(), false);
    const double y = at.y() + (k * (font.ascent + font.descent) + 10) / 20 - (k * font.descent + 5) / 10;
    label.position = QPointF(clampPlotCoordinate(at.x()), clampPlotCoordinate(y));
    return entry;
}

} // namespace ValueLabels
