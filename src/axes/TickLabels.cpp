/*
 * Labels the tick marks of a plot's axes. makeTickLabels plans up to four axes, gives each a
 * group, works out the offset of its labels from the frame and hands a private copy of the axis to
 * an AxisLabeller, once or, for a broken axis, once per part. The labeller chooses ticks by scale
 * type, thins them to an interval and turns values into texts through tickLabelText. Remembered
 * label places live in the rebuild state's layout memory. When a label cannot be added along a
 * run, its failed flag stops that run and the remaining axes.
 */
#include "axes/TickLabels.h"

#include "core/AppServices.h"
#include "core/GeometryHelpers.h"
#include "core/StyleChoices.h"
#include "plot/AxisFrame.h"
#include "axes/CategoryScaling.h"
#include "axes/GeneratedLabels.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotTitles.h"
#include "axes/TimeUnits.h"
#include "data/Worksheet.h"
#include "objects/GroupObject.h"
#include "plot/LabelFormatting.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotQueries.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "stats/NormalDistribution.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

using namespace GeneratedLabels;

namespace TickLabels {

namespace {

// A share of one step: ticks this close to a limit count as lying on it.
constexpr double Tolerance = 1e-5;
// Bound on distances along a run, so that extreme values still give finite label points.
constexpr double Far = 1e7;
// Together with EveryNth these are the labelPlacement values tested here; any other value leaves
// the interval to automaticInterval.
constexpr int NoLabels = 2;
constexpr int EveryNth = 0;

bool isOneOf(int t, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), t) != types.end();
}

// Types whose X labels are cells of the category column. The types in isSlotCategoryType name
// their variables instead, so the two need different index rules in linear().
bool isCategoryType(int t)
{
    return isOneOf(t, {PlotType::StackColumn, PlotType::Column, PlotType::HorizontalBar, PlotType::StackBar,
                       PlotType::DoubleYColumn, PlotType::DoubleYBar, PlotType::FloatingColumn, PlotType::FloatingBar});
}

bool isSlotCategoryType(int t)
{
    return isOneOf(t, {PlotType::Box, PlotType::Percentile, PlotType::Dot, PlotType::SummaryColumn});
}

bool isXAxis(int id)
{
    return id == AxisFrame::XAxis || id == AxisFrame::X2Axis;
}

// One axis being labelled: its copy, where it goes and how its labels
// look.
struct AxisRun
{
    // A copy, because makeTickLabels changes limits, flags and label format for one run while the
    // plot's settings must stay as they are.
    Axis axis;
    int id = 0;          // X 0, Y 1, Y2 2, X2 3
    int side = 0;        // frame side
    int style = 0;       // label style and kind
    int group = -1;
    QPointF offset;      // added to every label point
    double left = 0;     // the run's corner and lengths
    double top = 0;
    double length = 0;   // along the axis
    double cross = 0;    // across the frame
    QPointF centre;      // Polar plots: the frame centre
    bool polar = false;
    bool mirrored = false;   // Polar radius labels: twins across the centre
    int valueType = NumberValue;
    bool logarithmic = false;
    bool failed = false;     // the lists ran out: the run stops
};

// What one labelling pass does: FirstPart, the run is an axis's first (or
// only) part and labels its low end too; AngleLabels, the labels of a Polar
// plot's angles.
enum class LabelPass : int { FirstPart = 0x1, AngleLabels = 0x2 };
Q_DECLARE_FLAGS(LabelPasses, LabelPass)
Q_DECLARE_OPERATORS_FOR_FLAGS(LabelPasses)

class AxisLabeller
{
public:
    // Host and run are held by reference: both must outlive the labeller, and the caller reads the
    // failed flag from the run afterwards.
    AxisLabeller(PlotRebuildHost &host, AxisRun &run) : m_host(host), m_s(host.settings()), m_run(run) {}

    void label(LabelPasses pass)
    {
        if (m_run.axis.position.labelPlacement == NoLabels)
            return;
        const bool angleLabels = pass.testFlag(LabelPass::AngleLabels);
        if (!angleLabels) {
            // Labels without text mark the ends of the run before the real ones are placed. The
            // upper part of a broken axis comes without FirstPart and so adds none at its start; a
            // Polar run starts at minus its length because it is measured from the centre.
            if (pass.testFlag(LabelPass::FirstPart))
                place(m_run.polar ? -m_run.length : 0, QString());
            place(m_run.length < 8 ? 0 : m_run.length, QString());
        }
        if (angleLabels)
            angles();
        else if (isProbabilityAxis())
            probability();
        else if (m_run.logarithmic)
            logarithmic();
        else
            linear();
    }

private:
    bool isProbabilityAxis() const
    {
        // The normal probability scale concerns the X axis alone; the Y axis of these types is
        // labelled by its own scale.
        return (m_s.plotType == PlotType::Probability || m_s.plotType == PlotType::XYProbability)
            && AxisFrame::usesNormalProbabilityScale(m_s) && m_run.id == AxisFrame::XAxis;
    }

    int interval(int count, bool everyTick) const
    {
        // An explicit n-th setting wins over everything else, even for categories. It is raised to
        // at least 1 because callers take a remainder by it.
        if (m_run.axis.position.labelPlacement == EveryNth)
            return std::max(1, int(m_run.axis.position.everyNth));
        if (everyTick)
            return 1;
        // The run covers half the frame but its labels are mirrored, so twice the count is what
        // must fit. Six ticks count as 12 and get interval 2, where 6 would have given 1.
        if (m_run.polar && m_s.generalOptions.polarGridType != GeneralPlotOptions::CircularPolarGrid)
            count *= 2;
        return automaticInterval(count);
    }

    QString text(double value) const
    {
        return tickLabelText(m_host, m_run.id, m_run.valueType, m_run.logarithmic, m_run.axis.labelFormat, value);
    }

    // Maps linearly from the limits to the run: with limits 0 to 50 and a length of 4000, position
    // 20 lies at 1600. Equal limits give 0 instead of a division by zero.
    double distanceOf(double position) const
    {
        const ALimits &l = m_run.axis.limits;
        const double range = l.maximum - l.minimum;
        if (range == 0)
            return 0;
        double d = (position - l.minimum) * m_run.length / range;
        // Near the largest doubles the differences, or their product with
        // the length, overflow: halves keep them finite, and the fraction
        // of the range is taken before the length.
        if (!std::isfinite(d))
            d = (position / 2 - l.minimum / 2) / (l.maximum / 2 - l.minimum / 2) * m_run.length;
        return std::isnan(d) ? 0 : std::clamp(d, -Far, Far);
    }

    // A label at a distance along the run; false when the lists ran out.
    // With a twin text, Polar radius labels get their mirror image across
    // the centre.
    bool place(double d, const QString &text, const QString *twinText = nullptr)
    {
        // Once a label could not be added, further calls do nothing, so a caller may go on to its
        // next label without harm.
        if (m_run.failed)
            return false;
        const double l = m_run.left, t = m_run.top, L = m_run.length, W = m_run.cross;
        QPointF p;
        if (m_run.polar) {
            // Page coordinates grow downwards, so a vertical radius runs towards negative y.
            const QPointF along = (m_run.side == 0 || m_run.side == 2) ? QPointF(1, 0) : QPointF(0, -1);
            p = m_run.centre + along * d;
        } else {
            // Distances within 8 units of an end are moved onto it, and those beyond an end are
            // pulled back: with L = 4000, both 3995 and 4100 become 4000. Callers that want
            // outside values dropped must test before calling.
            if (d < 8)
                d = 0;
            else if (d > L - 8)
                d = L;
            const bool rev = m_run.axis.position.reverseDirection;
            // Sides are 0 bottom, 1 left, 2 top and 3 right. On the vertical sides unreversed
            // values are measured up from the bottom edge, hence t + L - d.
            switch (m_run.side) {
            case 0: p = QPointF(rev ? l + L - d : l + d, t + W); break;
            case 1: p = QPointF(l, rev ? t + d : t + L - d); break;
            case 2: p = QPointF(rev ? l + L - d : l + d, t); break;
            default: p = QPointF(l + W, rev ? t + d : t + L - d); break;
            }
        }
        const int item = addPlotLabelInGroup(m_host, text, m_run.group, p + m_run.offset, -1, m_run.style,
                                             m_run.style);
        if (item < 0) {
            m_run.failed = true;
            return false;
        }
        // The second call passes no twin text, so the mirroring ends after one step. The label at
        // the centre has no twin, as it would cover itself.
        if (twinText && m_run.mirrored && d != 0)
            return place(-d, *twinText);
        return true;
    }

    bool placeValue(double position, double shown) { return placeAt(distanceOf(position), shown); }
    bool placeAt(double d, double shown)
    {
        // In the radius and angle form both sides show the same radius; otherwise the far side
        // shows the negated value, so 5 is mirrored by -5.
        const QString twin =
            m_s.generalOptions.polarDataType == GeneralPlotOptions::RadiusAnglePolarData ? text(shown) : text(-shown);
        return place(d, text(shown), m_run.mirrored ? &twin : nullptr);
    }

    void probability()
    {
        const QVector<ProbabilityTick> table = probabilityTickChoices();
        // The outermost two table entries are labelled only when the axis has exactly 16 major
        // tics.
        const bool all = m_run.axis.majorTics.count == 16;
        const int first = all ? 0 : 1, last = all ? table.size() - 1 : table.size() - 2;
        const ALimits &lim = m_run.axis.limits;
        for (int i = first; i <= last && i < table.size(); ++i) {
            // The limits of this axis are compared with normal quantiles, so 50 percent sits at
            // position 0.
            const double q = normalQuantile(table.at(i).percent / 100);
            const double d = distanceOf(q);
            // Values outside the run are skipped here, because place() would otherwise gather them
            // at the ends.
            if (d < 0 || d > m_run.length || lim.maximum == lim.minimum)
                continue;
            QString s = appText(table.at(i).textNumber);
            finishAxisLabelText(s, m_run.axis.labelFormat, NumberValue, false);
            if (!place(d, s))
                return;
        }
    }

    void logarithmic()
    {
        const ALimits &lim = m_run.axis.limits;
        if (lim.majorStep == 0) {
            appBeep();
            return;
        }
        const int scale = m_run.axis.position.scaleType;
        const double base = scale == 2 ? std::exp(1.0) : (scale == 3 ? 2.0 : 10.0);
        const double min = lim.minimum, max = lim.maximum;
        // Logarithms need a positive minimum and a real range. Written as negations, the tests
        // also stop on NaN.
        if (!(min > 0) || !(max > min))
            return;
        const double logBase = std::log(base);
        // Length of one power of the base: 1 to 1000 in base 10 over 3000 units gives 1000.
        const double units = m_run.length / (std::log(max / min) / logBase);
        const double from = lim.isWorkingMinOverridden() ? lim.workingMinimum : min;
        // The small addition keeps an exact power from falling to the one below: log(1000) /
        // log(10) comes out just under 3 in doubles.
        double start = std::pow(base, std::floor(std::log(from) / logBase + 1e-9));
        // An overridden working minimum can start above the axis minimum, so the start is moved
        // down until no power in range is missed.
        while (start > min * (1 + 1e-12))
            start /= base;
        const double lo = min * (1 - 1e-9), hi = max * (1 + 1e-9);
        QVector<double> candidates;
        QVector<bool> isPower;
        // Takes powers alone first, then their multiples 1 to 9, then steps of a tenth, until
        // there are two candidates. The range 2 to 7 holds no power of 10, so the second round
        // supplies 2, 3, 4, 5, 6 and 7.
        for (int density = 0; density <= 2 && candidates.size() < 2; ++density) {
            candidates.clear();
            isPower.clear();
            for (double p = start; p <= hi; p *= base) {
                if (density == 0) {
                    if (p >= lo) {
                        candidates.append(p);
                        isPower.append(true);
                    }
                    continue;
                }
                const int steps = density == 1 ? 9 : 99;
                const double unit = density == 1 ? 1 : 0.1;
                for (int k = density == 1 ? 1 : 10; k <= steps; ++k) {
                    const double v = p * k * unit;
                    // For the bases 2 and e, higher multiples reach the next power, which the next
                    // turn of the loop adds itself. In base 2 this leaves 1.0 to 1.9 in the finest
                    // round.
                    if (v >= p * base * (1 - 1e-12))
                        break;
                    if (v >= lo && v <= hi) {
                        candidates.append(v);
                        isPower.append(k == (density == 1 ? 1 : 10));
                    }
                }
            }
        }
        const auto at = [&](double w) { return std::log(w / min) / logBase * units; };
        // The two limits map to the ends of the run on a linear scale too, so placeValue serves
        // here.
        if (candidates.isEmpty()) {
            if (placeValue(min, min))
                placeValue(max, max);
            return;
        }
        // Shifts the thinning so that the first power keeps its label. For 7 to 70 the candidates
        // are 7, 8, 9, 10, 20 up to 70, ten in all, so n is 2; 10 has index 3, the phase becomes 1
        // and 8, 10, 30, 50 and 70 are labelled.
        const int n = interval(candidates.size(), false);
        int phase = 0;
        for (int i = 0; i < candidates.size(); ++i)
            if (isPower.at(i)) {
                phase = i % n;
                break;
            }
        for (int i = 0; i < candidates.size(); ++i) {
            if ((i - phase) % n != 0 || i < phase)
                continue;
            if (!placeAt(at(candidates.at(i)), candidates.at(i)))
                return;
        }
    }

    // The ticks from the tick origin every step, the first at or below the
    // minimum, through last; calendar steps on date axes with a unit.
    QVector<double> ticks(double step, double last, double slack) const
    {
        const ALimits &lim = m_run.axis.limits;
        const int unit = lim.stepUnit;
        const bool calendar = m_run.valueType == DateValue && unit != 0;
        QVector<double> out;
        if (calendar) {
            const double unitSeconds = timeUnitToSeconds(step, unit);
            int flags = 0;
            // Only an estimate, as calendar units such as months differ in length. The loop below
            // steps back until the tick is no longer above the minimum, and its bound on n keeps
            // it from running on.
            double n = std::floor((lim.minimum - lim.anchor) / unitSeconds);
            double t = addTimeSteps(lim.anchor, n, step, unit, flags);
            while (t > lim.minimum + slack && n > -1e9) {
                n -= 1;
                t = addTimeSteps(lim.anchor, n, step, unit, flags);
            }
            for (int k = 0; k < 100000; ++k) {
                // Counted from the anchor and not from the tick before, so that deviations do not
                // add up. The cap on k limits the list when the step is tiny against the range.
                const double v = addTimeSteps(lim.anchor, n + k, step, unit, flags);
                if (v > last)
                    break;
                out.append(v);
            }
            return out;
        }
        // With anchor 0, step 10 and minimum 25 this gives 20, below the axis. Callers therefore
        // drop ticks under the minimum themselves.
        const double first = lim.anchor + std::floor((lim.minimum - lim.anchor) / step + Tolerance) * step;
        // A ten-trillionth of the range, in halves, as the range itself may
        // overflow.
        const double nearZero = std::abs(lim.maximum / 2 - lim.minimum / 2) / 5e12;
        for (int k = 0; k < 100000; ++k) {
            double v = first + k * step;
            if (v > last)
                break;
            // Sums such as -0.3 + 3 * 0.1 leave a tiny remainder that would not be shown as a
            // plain 0.
            if (std::abs(v) < nearZero)
                v = 0;
            out.append(v);
        }
        return out;
    }

    void linear()
    {
        const ALimits &lim = m_run.axis.limits;
        double step = lim.majorStep;
        if (step == 0) {
            appBeep();
            return;
        }
        step = std::abs(step);
        using namespace PlotType;
        const int t = m_s.plotType;
        const bool calendar = m_run.valueType == DateValue && lim.stepUnit != 0;
        const double slack = calendar ? timeUnitToSeconds(step, lim.stepUnit) * Tolerance : step * Tolerance;
        // The slack must not take the end tick past the largest double.
        double last = std::isfinite(lim.maximum + slack) ? lim.maximum + slack : lim.maximum;
        const bool xAxis = isXAxis(m_run.id);
        // Labels of these types stand between ticks, so there is one fewer than ticks: limits 0 to
        // 5 with step 1 label the ticks 0 to 4, and the tick at 5 merely closes the last slot.
        if (xAxis && isOneOf(t, {Box, StackColumn, Column, Percentile, HorizontalBar, StackBar, DoubleYColumn,
                                 DoubleYBar, Dot, SummaryColumn, FloatingColumn, FloatingBar}))
            last -= calendar ? timeUnitToSeconds(step, lim.stepUnit) : step;
        QVector<double> all = ticks(step, last, slack);
        QVector<double> inside;
        for (double v : all)
            if (v >= lim.minimum - slack)
                inside.append(v);
        // A step larger than the range can miss it entirely; the limits are then labelled instead.
        if (inside.isEmpty()) {
            if (placeValue(lim.minimum, lim.minimum))
                placeValue(lim.maximum, lim.maximum);
            return;
        }
        const bool everyTick = xAxis && isOneOf(t, {Box, StackColumn, Column, Percentile, HorizontalBar, StackBar,
                                                    DoubleYColumn, DoubleYBar, Dot, SummaryColumn});
        // The ticks at the limits do not count towards the interval, so
        // that ten intervals still label every tick.
        int count = 0;
        for (double v : inside)
            if (v > lim.minimum + slack && v < lim.maximum - slack)
                ++count;
        const int n = interval(count, everyTick);
        // Phase: the tick at 0 carries a label.
        long long zero = 0;
        // Index the value 0 would have, which may lie outside the list. Ticks from 15 in steps of
        // 5 give -3, so with n = 2 the labels fall on 20, 30 and so on. Calendar axes have no
        // natural zero and count from their first tick.
        if (!calendar)
            zero = std::llround(-inside.first() / step);
        const bool middles = xAxis && (isCategoryType(t) || isSlotCategoryType(t));
        for (int k = 0; k < inside.size(); ++k) {
            // The remainder is taken twice because % keeps the sign in C++: k - zero = -3 with n =
            // 2 gives -1, then 1.
            if (((k - zero) % n + n) % n != 0)
                continue;
            const double v = inside.at(k);
            double position = v, shown = v;
            if (middles) {
                position = v + 0.5 * step;
                if (isCategoryType(t)) {
                    shown = std::floor(position);
                    // The middle of an even step falls on the border of two categories, so the
                    // lower one is used. With step 2 and v = 0 the middle is 1; category 0 is
                    // shown, at position 0.5. With step 3 the middle 1.5 already lies within
                    // category 1.
                    if (step != 1 && std::fmod(step, 2) == 0) {
                        shown -= 1;
                        position -= 0.5;
                    }
                }
            }
            if (!placeValue(position, shown))
                return;
        }
    }

    void angles()
    {
        const ALimits &lim = m_run.axis.limits;
        const double step = std::abs(lim.majorStep);
        if (step == 0) {
            appBeep();
            return;
        }
        const double slack = step * Tolerance;
        // Stops one step before the maximum, since on a full circle the last tick would fall on
        // the first: 0 to 360 by 30 ends at 330.
        QVector<double> all = ticks(step, lim.maximum - step + slack, slack);
        QVector<double> inside;
        for (double v : all)
            if (v >= lim.minimum - slack)
                inside.append(v);
        if (inside.isEmpty())
            return;
        int n;
        if (m_run.axis.position.labelPlacement == EveryNth)
            n = std::max(1, int(m_run.axis.position.everyNth));
        else
            n = automaticInterval(inside.size() / 4);
        const long long zero = std::llround(-inside.first() / step);
        const GeneralPlotOptions &g = m_s.generalOptions;
        const bool clockwise = g.polarDirection == 1;
        const double radius = std::min(m_run.cross, m_run.length);
        for (int k = 0; k < inside.size(); ++k) {
            if (((k - zero) % n + n) % n != 0)
                continue;
            const double v = inside.at(k);
            double angle = clockwise ? std::fmod(v - g.polarReferenceAngle, 360.0)
                                     : std::fmod(g.polarReferenceAngle + v, 360.0);
            // fmod keeps the sign of its first argument, so negative angles are brought into 0 to
            // 360 for the tests below.
            if (angle < 0)
                angle += 360;
            if (!m_run.axis.isNoAxis()) {
                // Both tests clear the same stretch at the left of the circle, where the axis
                // shows: measured the other way round, 135 and 190 become 225 and 170.
                if (!clockwise && angle >= 135 && angle <= 190)
                    continue;
                if (clockwise && angle >= 170 && angle <= 225)
                    continue;
            }
            // The pair goes in as angle and radius and comes back as x and y. The factor 1.2 puts
            // the labels outside the circle, and the sign of y below sets the direction, as page
            // coordinates grow downwards.
            double x = angle, y = 1.2 * radius;
            polarToCartesian(x, y);
            const QPointF p = m_run.centre + QPointF(x, clockwise ? y : -y);
            const int item = addPlotLabelInGroup(m_host, text(v), m_run.group, p + m_run.offset, -1, m_run.style,
                                                 m_run.style);
            if (item < 0)
                return;
        }
    }

    PlotRebuildHost &m_host;
    const PlotSettings &m_s;
    AxisRun &m_run;
};

// The name of a category: the category column's cell at the category's
// row, which is its first occurrence when repeated names are merged.
QString categoryText(PlotRebuildHost &host, int valueType, const LabelFormat &format, double value)
{
    const PlotSettings &s = host.settings();
    const CategoryData &d = s.categories;
    const Worksheet *w = CategoryScaling::categorySheet(s);
    const int column = d.categoryColumn;
    if (!w || d.categoryCount <= 0 || !w->isValidColumn(column) || !std::isfinite(value))
        return QString();
    // Indices outside the categories are held to the nearest one: with 5 categories, 7 becomes 4.
    // The finite test above must come first, as converting a NaN to int is undefined.
    const int index = int(std::clamp(std::floor(value), 0.0, double(d.categoryCount - 1)));
    const int row = CategoryScaling::categoryRowOf(s, index);
    if (w->isTextColumn(column))
        return w->column(column)->text(row);
    const AbstractDataColumn &c = *w->column(column);
    if (!c.isValidValue(row))
        return QString();
    // A date category column shows dates; anything else is a number.
    const int type = valueType == DateValue ? DateValue : NumberValue;
    QString text = formatWithLabelFormat(c.value(row), format, type, true, false, false);
    finishAxisLabelText(text, format, type, false);
    return text;
}

// Box, Percentile, Dot and Summary Column: the name of the n-th variable
// slot (flag clear), counted over the entries.
QString slotName(PlotRebuildHost &host, double value)
{
    const PlotDataSelection &sel = host.selection();
    int n = int(std::floor(value));
    for (int e = 0; e < sel.count(); ++e)
        for (int c = 0; c < sel.entries[e].usedColumns(); ++c) {
            if (sel.entries[e].columnFlag(c))
                continue;
            // A slot without a column still uses up its number but gives an empty name, so later
            // names stay under their own slots. A negative value never reaches 0 and ends empty.
            if (n-- == 0)
                return sel.entries[e].columns[size_t(c)] < 0 ? QString() : PlotTitles::columnNameOf(host, e, c);
        }
    return QString();
}

QString textColumnCell(PlotRebuildHost &host, int entry, double value)
{
    const PlotDataSelection &sel = host.selection();
    const Worksheet *w = sel.sheetOf(entry);
    if (!w || sel.entries[entry].usedColumns() < 1)
        return QString();
    const PlotDataSelectionEntry &e = sel.entries[entry];
    // Axis value 1 stands for row 0. Rows outside the entry's own range give an empty label even
    // if the sheet has them.
    const int row = int(std::floor(value)) - 1;
    if (row < e.firstRow || row > e.lastRow || !w->isValidCell(row, e.columns[0]))
        return QString();
    return w->column(e.columns[0])->text(row);
}

int referenceEntry(PlotRebuildHost &host, int axisId)
{
    const PlotDataSelection &sel = host.selection();
    const int t = host.settings().plotType;
    if (t != PlotType::DoubleX && t != PlotType::DoubleXY)
        return 0;
    // X and X2 may read different columns on these types, so the text comes from the first entry
    // of the axis's own group. Other types use entry 0.
    const bool second = axisId == AxisFrame::X2Axis;
    for (int e = 0; e < sel.count(); ++e)
        if (sel.isSecondXGroup(e) == second)
            return e;
    return 0;
}

int valueTypeOf(PlotRebuildHost &host, int axisId, Axis &axis)
{
    const PlotSettings &s = host.settings();
    const PlotDataSelection &sel = host.selection();
    const int t = s.plotType;
    const bool twoX = t == PlotType::DoubleX || t == PlotType::DoubleXY;
    // Text is tested before dates. An X2 axis that merely mirrors X skips this test.
    if (axisId == AxisFrame::XAxis || (axisId == AxisFrame::X2Axis && twoX)) {
        const int group = axisId == AxisFrame::X2Axis ? 1 : 0;
        if (sel.hasTextXColumn(group))
            return TextValue;
    }
    // A second axis without data of its own is looked up as the first one, so its labels use the
    // same kind of value.
    int asked = axisId;
    if (axisId == AxisFrame::Y2Axis && !plotTypeHasSecondY(t))
        asked = AxisFrame::YAxis;
    if (axisId == AxisFrame::X2Axis && !twoX)
        asked = AxisFrame::XAxis;
    short code = 0;
    bool times = false;
    if (PlotQueries::dateColumnFormatForAxis(s, sel, asked, code, times)) {
        // Also changes the caller's axis, so this has to run on the copy that will be labelled,
        // before the labelling starts.
        axis.labelFormat.setUsesTimeCode(times);
        return DateValue;
    }
    return NumberValue;
}

} // namespace

int automaticInterval(int count)
{
    // Keeps labels from crowding: 9 ticks give 1, 10 to 40 give 2, 41 to 59 give 3, and each
    // further 20 add one. The integer division makes 60 the first count with interval 4.
    if (count < 10)
        return 1;
    if (count < 41)
        return 2;
    return (count - 20) / 20 + 2;
}

QPointF defaultTickLabelOffset(PlotRebuildHost &host, int code, int style)
{
    const PlotSettings &s = host.settings();
    // A reference: besides returning a place, this function writes the matching alignment into the
    // working style at its end.
    LAttributes &a = workingLabelStyle(host.state().workingLabelStyles, style);
    PlotLabel probe;
    probe.applyAttributes(a, 2);
    // Measured on a 72 dpi device, so that the metrics are in points.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(72 / 0.0254));
    device.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF metrics(probe.text.styleRunAt(0).font, &device);
    // Each measure is kept as a pair because the page may be scaled differently across and down.
    double ax = metrics.ascent(), ay = ax, dx = metrics.descent(), dy = dx;
    double tx = 1.5 * s.axes.majorOutsideTickLength, ty = tx;
    const QRectF page = s.dimensions.pageRect, internal = s.dimensions.internalRect();
    scaleSizeBetweenRects(ax, ay, page, internal, false);
    scaleSizeBetweenRects(dx, dy, page, internal, false);
    scaleSizeBetweenRects(tx, ty, page, internal, false);
    const QRectF f = s.axisFrameRect();
    const int rot = a.rotation;
    const bool across = rot == 1 || rot == 3;
    // t moves the baseline so that the text is centred on the tick. With ascent 10 and descent 2
    // it is 4, and the text then reaches 6 to either side.
    const double r = across ? ax : ay, o = across ? dx : dy, t = (r - o) / 2;
    QPointF p;
    qint16 align = LAttributes::AlignCentre;
    // Codes 1 to 4 are the left, bottom, right and top of the frame, and others its centre. Text
    // running away from the frame is aligned at its near end and centred on the tick with t; text
    // running along the frame stays centred and is pushed out by its ascent or descent, whichever
    // faces the frame.
    switch (code) {
    case 1:
        p = QPointF(f.left() - tx, f.bottom());
        if (rot == 1) p.rx() -= o;
        else if (rot == 3) p.rx() -= r;
        else if (rot == 2) { align = LAttributes::AlignLeft; p.ry() -= t; }
        else { align = LAttributes::AlignRight; p.ry() += t; }
        break;
    case 2:
        p = QPointF(f.left(), f.bottom() + ty);
        if (rot == 1) { align = LAttributes::AlignRight; p.rx() += t; }
        else if (rot == 3) { align = LAttributes::AlignLeft; p.rx() -= t; }
        else if (rot == 2) p.ry() += o;
        else p.ry() += r;
        break;
    case 3:
        p = QPointF(f.right() + tx, f.bottom());
        if (rot == 1) p.rx() += r;
        else if (rot == 3) p.rx() += o;
        else if (rot == 2) { align = LAttributes::AlignRight; p.ry() -= t; }
        else { align = LAttributes::AlignLeft; p.ry() += t; }
        break;
    case 4:
        p = QPointF(f.left(), f.top() - ty);
        if (rot == 1) { align = LAttributes::AlignLeft; p.rx() += t; }
        else if (rot == 3) { align = LAttributes::AlignRight; p.rx() -= t; }
        else if (rot == 2) p.ry() -= r;
        else p.ry() -= o;
        break;
    default:
        p = QPointF(f.left() + f.width() / 2, f.top() + f.height() / 2 + t);
        break;
    }
    a.alignment = align;
    return p;
}

QString tickLabelText(PlotRebuildHost &host, int axisId, int valueType, bool logarithmic, const LabelFormat &format,
                      double value)
{
    // On X axes the value may be an index or a row rather than a quantity, so these types are
    // handled before any number formatting.
    if (isXAxis(axisId)) {
        const int t = host.settings().plotType;
        if (isCategoryType(t))
            return categoryText(host, valueType, format, value);
        if (isSlotCategoryType(t))
            return slotName(host, value);
        if (valueType == TextValue)
            return textColumnCell(host, referenceEntry(host, axisId), value);
    }
    QString text = formatWithLabelFormat(value, format, valueType, true, false, false);
    finishAxisLabelText(text, format, valueType, logarithmic);
    return text;
}

void makeTickLabels(PlotRebuildHost &host, int mode)
{
    PlotSettings &s = host.settings();
    PlotRebuildState &state = host.state();
    LabelLayoutMemory &memory = state.labelLayout;
    // Mode 1 forgets places from before, so the default offsets are used again; other modes keep
    // remembered places.
    if (mode == 1)
        memory.clear();
    const int t = s.plotType;
    if (t == PlotType::Pie || t == PlotType::Text)
        return;
    PlotItemList &items = host.items();
    const int main = items.findMainGroup();
    if (main < 0)
        return;
    PlotDisplayList &list = state.displayList;
    list.recordPenNormal();
    list.recordLinePattern(0);

    const QRectF frame = s.axisFrameRect();
    const bool swapped = AxisFrame::axesSwapped(s);
    const bool polar = t == PlotType::Polar;
    const bool circular = polar && s.generalOptions.polarGridType == GeneralPlotOptions::CircularPolarGrid;
    memory.polarAngleLabels = false;
    const AxisOptions &ax = s.axes;

    struct AxisPlan
    {
        int id;
        const Axis *source;
        int subtype;
        int style;
        int code;
        bool placed;
        QPointF remembered;
        QPointF corner;
        bool made;
    };
    // Second axes are labelled when the type has data for them or when they are linked to the
    // first with a mode above 1.
    const bool y2 = t != PlotType::Bubble && (plotTypeHasSecondY(t) || ax.yLink.linkMode > 1);
    const bool x2 = isOneOf(t, {PlotType::DoubleX, PlotType::DoubleXY}) || ax.xLink.linkMode > 1;
    const QPointF bottomLeft = frame.bottomLeft(), bottomRight = frame.bottomRight(), topLeft = frame.topLeft();
    // Code selects the default side and corner is the frame corner that place is measured from;
    // both change together when the axes are swapped. The flag made says whether the plot has the
    // axis at all.
    const AxisPlan plans[] = {
        {AxisFrame::YAxis, &ax.yAxis, GroupObject::YTicks, 2, swapped ? 2 : 1, memory.yTicksPlaced, memory.yTickOffset,
         bottomLeft, true},
        {AxisFrame::Y2Axis, &ax.y2Axis, GroupObject::Y2Ticks, 5, swapped ? 4 : 3, memory.y2TicksPlaced,
         memory.y2TickOffset, swapped ? topLeft : bottomRight, y2},
        {AxisFrame::XAxis, &ax.xAxis, GroupObject::XTicks, 3, swapped ? 1 : 2, memory.xTicksPlaced, memory.xTickOffset,
         bottomLeft, true},
        {AxisFrame::X2Axis, &ax.x2Axis, GroupObject::X2Ticks, 10, swapped ? 3 : 4, memory.x2TicksPlaced,
         memory.x2TickOffset, swapped ? bottomRight : topLeft, x2},
    };
    for (const AxisPlan &plan : plans) {
        if (!plan.made)
            continue;
        if (circular && (plan.id == AxisFrame::Y2Axis || plan.id == AxisFrame::X2Axis))
            continue;
        AxisRun run;
        run.id = plan.id;
        run.axis = *plan.source;
        run.side = AxisFrame::axisSide(s, plan.id);
        run.style = plan.style;
        const bool angles = circular && plan.id == AxisFrame::XAxis;
        if (angles) {
            // The angle labels follow the Y axis's flags, which angles() tests to leave room for
            // that axis.
            run.axis.position.axisFlags = ax.yAxis.position.axisFlags;
            memory.polarAngleLabels = true;
        } else if (polar && plan.id == AxisFrame::XAxis) {
            // On other Polar grids the horizontal radius uses the Y axis's scale, unreversed
            // because it runs both ways from the centre.
            run.axis = ax.yAxis;
            run.axis.position.reverseDirection = false;
        }
        run.group = findOrAddGroup(items, main, plan.subtype);
        if (run.group < 0)
            break;
        const AxisPosition &position = plan.source->position;
        QPointF p;
        if (angles)
            p = defaultTickLabelOffset(host, 5, plan.style);
        else if (plan.placed && AxisFrame::isNearPlotArea(s, plan.remembered, position))
            p = plan.remembered;
        else
            p = defaultTickLabelOffset(host, plan.code, plan.style);

        run.left = s.dimensions.frameLeft;
        run.top = s.dimensions.frameTop;
        const bool vertical = run.side == 1 || run.side == 3;
        run.length = vertical ? frame.height() : frame.width();
        run.cross = vertical ? frame.width() : frame.height();
        run.centre = frame.center();
        if (polar) {
            run.polar = true;
            run.length /= 2;
            run.cross /= 2;
            run.mirrored = !angles;
        }
        // Radius labels of Polar plots run from the centre and keep the
        // default place's distance from its frame corner.
        run.offset = angles ? p - run.centre : p + position.offset - plan.corner;
        run.valueType = valueTypeOf(host, plan.id, run.axis);
        run.logarithmic = run.axis.isLogarithmic() && AxisFrame::axisHasValueScale(s, plan.id);

        const ABreakInfo &gap = run.axis.breakInfo;
        if (!polar && gap.breakOn && AxisFrame::hasAxisBreak(s)) {
            // The parts below and above the gap are labelled apart, each
            // over its own stretch of the frame by its own scale.
            QRectF before, after;
            AxisFrame::splitAxisAtBreak(s, frame, before, after, plan.id, run.side, false);
            // Copied after offset, value type and group are settled, so both parts share them and
            // differ in limits, scale and stretch.
            AxisRun low = run, high = run;
            low.axis.limits.maximum = low.axis.limits.workingMaximum = gap.omitFrom;
            ALimits &h = high.axis.limits;
            h.minimum = h.workingMinimum = gap.omitTo;
            // Ticks above the gap count from its upper end, in that part's own step and unit.
            h.anchor = gap.omitTo;
            h.majorStep = gap.postBreakMajorStep;
            h.intervalCount = qint16(gap.postBreakMajorCount);
            h.stepUnit = gap.postBreakStepUnit;
            // An override belongs to the whole axis's working minimum; left set, logarithmic()
            // would start from it without regard to the gap.
            h.flags = qint16(h.flags & ~ALimits::WorkingMinOverridden);
            high.axis.position.scaleType = gap.postBreakScaleType;
            high.logarithmic = isLogScaleType(gap.postBreakScaleType) && AxisFrame::axisHasValueScale(s, plan.id);
            const auto fit = [&](AxisRun &part, const QRectF &r) {
                part.left = r.left();
                part.top = r.top();
                part.length = vertical ? r.height() : r.width();
            };
            fit(low, before);
            fit(high, after);
            const bool reversed = run.axis.position.reverseDirection;
            // On a reversed axis the part above the gap comes first along the frame, so it is the
            // one that gets FirstPart.
            AxisLabeller(host, reversed ? high : low).label(LabelPass::FirstPart);
            AxisRun &second = reversed ? low : high;
            // Carries a failure over, so that the second part adds nothing once the lists are
            // full.
            second.failed = (reversed ? high : low).failed;
            AxisLabeller(host, second).label({});
            run.failed = second.failed;
        } else {
            LabelPasses pass = LabelPass::FirstPart;
            pass.setFlag(LabelPass::AngleLabels, angles);
            AxisLabeller(host, run).label(pass);
        }

        // The group was made before it was known whether any label would follow, so an empty one
        // is removed again.
        if (items.isEmptyGroup(run.group))
            items.deleteOrderListItem(run.group);
        else
            items.recalcGroupFrame(run.group);
        // A failed run ends the loop, not the function, so the pen and colour records below are
        // still written.
        if (run.failed)
            break;
    }
    list.recordForeColor(7);
    list.recordPenNormal();
}

} // namespace TickLabels
