#pragma once

#include <QFlags>
#include <QPointF>
#include <QRectF>
#include <QString>

class PlotRebuildHost;

// The labels builders put beside their data: texts beside points (the text
// cells of error-bar columns) and numbers over bars. They are ordinary
// value labels (kind and style 9) kept in one sub-group per variable of
// the value-label group, so that a rebuild finds them again: a new label
// takes the style of its group's first label left stale by the last
// rebuild, and that label goes, which keeps what the user restyled.
namespace ValueLabels {

// Sub-group subtypes inside the value-label group, plus the variable.
constexpr int PointGroupBase = 50;
constexpr int BarGroupBase = 80;
// Value labels as plot labels.
constexpr int LabelKind = 9;
constexpr int LabelStyle = 9;

// Sides of a point label, in the unswapped sense.
enum Side { Right = 0, Above = 1, Left = 2, Below = 3 };

enum PointLabelFlag {
    // The text sits on the point, centred.
    NoOffset = 0x1,
    // The axes are drawn swapped: the side turns with them.
    TurnSide = 0x2
};
Q_DECLARE_FLAGS(PointLabelFlags, PointLabelFlag)

// The order entry of a variable's group (PointGroupBase or BarGroupBase
// + variable), made with the value-label group when missing; -1 when
// there is no main group or an entry cannot be added.
int variableGroup(PlotRebuildHost &host, int subtype);

// A text beside a point (internal units) on a side, distance points away.
// A point outside the frame gets a hidden label with no text, so that the
// group keeps its count. True when the label could not be made (no main
// group, the order or the label list full): the build then stops.
[[nodiscard]] bool addPointValueLabel(PlotRebuildHost &host, const QString &text, int variable, double x, double y,
                                      int side, double distance, PointLabelFlags flags, const QRectF &frame,
                                      int color);

// A number by the value-label format, centred across a bar whose end is
// (x, y) frame-relative (x across the bar, y along it, before placing in
// the frame). The order entry of the label, or -1 when it could not be
// made.
int addBarValueLabel(PlotRebuildHost &host, double value, double x, double y, int color, int variable);

// A pie slice's number by the value-label format without its suffix ("%"
// after it with percent), centred on a point in plot units, in the point
// label group of variable 0. The order entry of the label, or -1 when it
// could not be made.
int addPieLabel(PlotRebuildHost &host, double value, const QPointF &at, int variable, bool percent);

// The value of a column-like bar (or of a point of a line variable in a
// column plot) beyond the bar's end (x, y) frame-relative: 7 points
// further along the bar, centred across it, the text running away from
// the bar. swap: the value axis runs across the page (the label is then
// unrotated); rising: the bar runs from its base towards larger values;
// reverseValue: the value axis runs backwards. A value of a plotted date
// column is shown as a date in that column's format. The order entry of
// the label, or -1 when it could not be made.
int addColumnValueLabel(PlotRebuildHost &host, double value, double x, double y, bool swap, bool rising,
                        bool reverseValue, int color, int variable);

} // namespace ValueLabels

Q_DECLARE_OPERATORS_FOR_FLAGS(ValueLabels::PointLabelFlags)
