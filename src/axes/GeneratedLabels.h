#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

class LAttributes;
class PlotItemList;
class PlotRebuildHost;
class PlotSettings;
struct PlotFrameGeometry;
struct PlotRebuildState;

// The labels a recalculation makes itself (titles, tick labels, legend
// entries, value labels, the pie label): how one is created, and the
// memory of where the user moved them and how they were styled, captured
// before they are rebuilt.
//
// Label kinds: 0 ordinary and axis titles, 1 legend entry, 2 Y tick label
// or pie label, 3 X tick label, 5 Y2 tick label, 7 Y2 legend entry, 8 plot
// title, 9 value label, 10 X2 tick label. A label style indexes the two
// style tables the same way; styles 0, 4 and 6 always come from the text
// options, the others from the rebuild's working copy.
namespace GeneratedLabels {

// Variable words of the axis titles.
constexpr int X2TitleWord = 124;
constexpr int XTitleWord = 125;
constexpr int YTitleWord = 126;
constexpr int Y2TitleWord = 127;

// The plot types whose titles and tick-label places do not follow an axis
// swap.
bool keepsPlacesOnSwap(int plotType);

// A new label in a free slot, at a position in plot units, not yet in the
// order list; rotation -1 keeps the style's. The slot, or -1 when the list
// is full (the plot then warns once after the rebuild).
int addPlotLabel(PlotRebuildHost &host, const QString &text, const QPointF &position, int rotation, int style,
                 int kind);
// The same at a point in internal units, appended to the group; the order
// index, or -1 (a label that cannot be linked is freed again).
int addPlotLabelInGroup(PlotRebuildHost &host, const QString &text, int group, const QPointF &internalPoint,
                        int rotation, int style, int kind);

// Before a rebuild in a mode other than 1: remembers the places and styles
// of the tick labels (deleting them), of the pie label (mode 3) and of the
// legends (mode 3 and Bubble plots), and marks the value labels and
// legend entries for re-use.
void captureGeneratedLabels(PlotRebuildHost &host, int mode, int mainGroup);

// The plot's current layout as a default layout: rectangles, title and
// axis-title places, legend corners and widths, the legend box's look and
// the three switches.
PlotFrameGeometry &capturePlotLayout(PlotRebuildHost &host, PlotFrameGeometry &geometry);

LAttributes &workingLabelStyle(QVector<LAttributes> &table, int style);

// Label points between plot units and the internal units of the inner
// frame.
QPointF plotToInternal(const PlotSettings &s, const QPointF &plotPoint);
QPointF internalToPlot(const PlotSettings &s, const QPointF &internalPoint);

// The first label item of a group's chain, -1 when it has none.
int firstLabelItem(const PlotItemList &items, int group);
// The group of a subtype among the members of a group (searched in depth),
// -1 when there is none.
int findGroup(const PlotItemList &items, int under, int subtype);
// That group, added at the end of the parent when missing.
int findOrAddGroup(PlotItemList &items, int under, int subtype);

} // namespace GeneratedLabels
