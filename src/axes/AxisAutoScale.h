#pragma once

class ALimits;
class ALink;
class Axis;
class Limits;
class PlotDataSelection;
class PlotSettings;

#include <QFlags>
#include <QVector>

// Turns data extents into the limits, steps and interval counts of one
// axis: the user's fixed limits and tick origin first, then the linear,
// whole-number, logarithmic or calendar scaling, and an axis break drawn
// as two scaled parts. Each scaled result is written into the work record
// (read by the builders) and into the axis (drawn and saved).
namespace AxisAutoScale {

// Extra bits the driver ORs into the scaling flags.
enum ExtraFlag : int { BothFixed = 0x03, ZeroFloor = 0x10, MinFixedZeroFloor = 0x11, PositiveFloor = 0x80 };

// What an axis is scaled over: Text, category positions (whole-number
// steps); Date, calendar values, which scale by calendar steps unless
// TimeFormat shows them as times of day; LogAfterBreak, the part after an
// axis break may stay logarithmic.
enum class AxisScaleFlag : int { Text = 0x1, Date = 0x2, TimeFormat = 0x4, LogAfterBreak = 0x8 };
Q_DECLARE_FLAGS(AxisScaleFlags, AxisScaleFlag)

// Date and TimeFormat as the date format of the columns an axis shows
// says (PlotQueries::dateColumnFormatForAxis).
AxisScaleFlags dateScaleFlags(const PlotSettings &s, const PlotDataSelection &selection, int axisId);

// The user's fixed limits and tick origin into the work record; true when
// the work minimum then exceeds the work maximum.
bool checkAxisExtent(const Axis &axis, ALimits &work);

// Scales one axis over the work record; true on failure (the scaling's
// message shown).
bool autoScaleAxis(Axis &axis, ALimits &work, AxisScaleFlags kind = {}, int extraFlags = 0);

// As autoScaleAxis, and a broken axis in its two parts; a part that cannot
// be scaled leaves the axis unbroken.
bool autoScaleBrokenAxis(Axis &axis, ALimits &work, AxisScaleFlags kind, int extraFlags);

// Derives a second axis from its primary by the link's mode; the second
// axis keeps its own position, flags, label format and step unit.
void applyAxisLink(ALink &link, const Axis &primary, Axis &secondary);

// Widens the work limits by the selected columns' values over the rows to
// plot (mode: which axes the columns widen; absolute: over |values|).
void gatherAxisExtents(const PlotDataSelection &selection, const QVector<QVector<int>> &rowCounts, int mode,
                       Limits &extents, bool absolute);

} // namespace AxisAutoScale

Q_DECLARE_OPERATORS_FOR_FLAGS(AxisAutoScale::AxisScaleFlags)
