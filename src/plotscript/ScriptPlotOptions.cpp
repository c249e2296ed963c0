/*
 * Carries the options of a parsed plot statement over to a plot. Most values come with a bit
 * saying that they were given, and a setting whose bit is clear is left alone.
 * applyScriptPlotOptions does the bulk in a fixed order: defaults, plot-wide settings, the four
 * axes, colour links, variables and then curve fits. Where contradicting bits are tested by
 * separate ifs, the later test wins, so the order of those lines is part of the behaviour.
 * applyScriptAxisTitles is a separate step that changes the text of title labels the plot already
 * has.
 */
#include "plotscript/ScriptPlotOptions.h"

#include "axes/GeneratedLabels.h"
#include "axes/PlotTitles.h"
#include "core/PlotTypeCodes.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "plot/AxisFrame.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptNumbers.h"

#include <cmath>

namespace {

using A = ScriptAxisOptions;

// The fit kinds of the standard fits, in the order they are added.
constexpr int LinearKind = 0;
constexpr int PolynomialKind = 1;
constexpr int ExponentialKind = 2;
constexpr int LogarithmicKind = 3;
constexpr int PowerKind = 4;
constexpr int WeightedKind = 5;
constexpr int CubicSplineKind = 6;
constexpr int SmoothingKind = 8;
constexpr int InterpolationKind = 9;

// The label kind of axis titles.
constexpr int TitleLabelKind = 0;

// A count from a script value: halves rounded up, at least 1, saturated.
qint32 tickCount(double value)
{
    // 2.5 gives 3, while 0.4 and any negative value end up as 1.
    return qMax(1, scriptInt(std::floor(value + 0.5)));
}

void setTicks(ATics &tics, bool inside, bool outside)
{
    tics.insideTicks = inside;
    tics.outsideTicks = outside;
}

// The ticks and grids of one level from the four tick bits and three grid
// bits that start at the given ones.
void applyTickBits(quint32 a, quint32 firstTick, quint32 firstGrid, ATics &tics)
{
    // The four tick bits mean, from the lowest up, inside, outside, both and neither. Each test
    // overwrites the one before, so the highest bit set decides; with none set the ticks stay as
    // they were.
    if (a & firstTick)
        setTicks(tics, true, false);
    if (a & (firstTick << 1))
        setTicks(tics, false, true);
    if (a & (firstTick << 2))
        setTicks(tics, true, true);
    if (a & (firstTick << 3))
        setTicks(tics, false, false);
    // The three grid bits follow the same pattern: grey, solid, none.
    if (a & firstGrid)
        tics.grid = ATics::GreyGrid;
    if (a & (firstGrid << 1))
        tics.grid = ATics::SolidGrid;
    if (a & (firstGrid << 2))
        tics.grid = ATics::NoGrid;
}

// The types whose Y2 axis is a data axis of its own (bubble sizes for
// Bubble plots) have no Y2 link.
bool noLinkOnY2(int type)
{
    return plotTypeHasSecondY(type) || type == PlotType::Bubble;
}

// Tells whether the X2 axis must ignore a custom link for this plot. For the two probability types
// the answer depends on the settings as well as the type, so it has to be asked after the axes
// that influence them have been set. The other link modes are not affected by it.
bool customX2LinkRefused(const PlotSettings &s)
{
    switch (s.plotType) {
    case PlotType::Box:
    case PlotType::Polar:
    case PlotType::StackColumn:
    case PlotType::Column:
    case PlotType::Percentile:
    case PlotType::HorizontalBar:
    case PlotType::StackBar:
    case PlotType::DoubleYColumn:
    case PlotType::DoubleYBar:
    case PlotType::Dot:
    case PlotType::SummaryColumn:
    case PlotType::FloatingColumn:
    case PlotType::FloatingBar: return true;
    case PlotType::Probability:
    case PlotType::XYProbability: return AxisFrame::usesNormalProbabilityScale(s);
    default: return false;
    }
}

// Binning by count and binning by size are two bits of one word that exclude each other, so each
// branch sets its own bit and clears the other. If a statement gives both, size wins because it is
// handled second, though a bin count given with it is still stored.
void applyHistogram(const PlotScriptState &state, GeneralPlotOptions &g)
{
    using namespace ScriptHistogramFlag;
    // The option word's bin-size-just-set bit, which the axis scaling reads.
    constexpr qint32 SizeJustSet = 0x2;
    const qint32 h = state.histogramFlags;
    qint32 &w = g.optionWord;
    if (h & BinsByCount) {
        setFlagBits(w, GeneralPlotOptions::BinsByNumber);
        clearFlagBits(w, GeneralPlotOptions::BinsBySize);
        if (h & FixedBinCount) {
            setFlagBits(w, GeneralPlotOptions::FixedBinCount);
            g.numberOfBins = state.binCount;
        } else {
            // Binning by count without a number drops the fixed mark; the old numberOfBins stays
            // in place but is no longer flagged as fixed.
            clearFlagBits(w, GeneralPlotOptions::FixedBinCount);
        }
    }
    if (h & BinsBySize) {
        setFlagBits(w, GeneralPlotOptions::BinsBySize);
        clearFlagBits(w, GeneralPlotOptions::BinsByNumber);
        // Without an explicit size the previous binSize is kept and the just-set bit is not
        // touched.
        if (h & FixedBinSize) {
            g.binSize = state.binSize;
            setFlagBits(w, SizeJustSet);
        }
        if (h & ReferenceValueGiven)
            g.referenceValue = state.binReferenceValue;
        // Middle and edge are another exclusive pair, so setting one has to clear the other. They
        // are independent of the reference value, which may be given without either.
        if (h & ReferenceAtMiddle) {
            setFlagBits(w, GeneralPlotOptions::ReferenceAtBinMiddle);
            clearFlagBits(w, GeneralPlotOptions::ReferenceAtBinEdge);
        }
        if (h & ReferenceAtEdge) {
            setFlagBits(w, GeneralPlotOptions::ReferenceAtBinEdge);
            clearFlagBits(w, GeneralPlotOptions::ReferenceAtBinMiddle);
        }
        // The added and subtracted bins are read only together with ExpandLimits. A statement that
        // bins by size without it switches the expansion off, but leaves the stored bin numbers.
        if (h & ExpandLimits) {
            setFlagBits(w, GeneralPlotOptions::ExpandXLimits);
            if (h & BinsAddedGiven)
                g.binsAddedToMax = state.binsAdded;
            if (h & BinsSubtractedGiven)
                g.binsSubtractedFromMin = state.binsSubtracted;
        } else {
            clearFlagBits(w, GeneralPlotOptions::ExpandXLimits);
        }
    }
}

// Frame-wide settings have no record of their own: they travel in the options of the X axis, which
// is what the caller passes as a0. The same bits in another axis's record are not read here.
void applyFrame(const ScriptAxisOptions &a0, PlotSettings &s)
{
    AxisOptions &axes = s.axes;
    GeneralPlotOptions &g = s.generalOptions;
    if (a0.givenA & A::AxesSwapped)
        axes.axesSwapped = true;
    if (a0.givenA & A::AxesNotSwapped)
        axes.axesSwapped = false;
    const quint32 c = a0.givenC;
    if (c & A::InteriorColorGiven)
        g.interiorColor = a0.interiorColor;
    if (c & A::BackgroundColorGiven)
        g.backgroundColor = a0.backgroundColor;
    // Tick lengths are raised to at least 1, so a length of 0 or below becomes 1. The thicknesses
    // further down are copied as given.
    if (c & A::MajorInsideLengthGiven)
        axes.majorInsideTickLength = qMax<qint16>(1, a0.majorInsideLength);
    if (c & A::MajorOutsideLengthGiven)
        axes.majorOutsideTickLength = qMax<qint16>(1, a0.majorOutsideLength);
    if (c & A::MinorInsideLengthGiven)
        axes.minorInsideTickLength = qMax<qint16>(1, a0.minorInsideLength);
    if (c & A::MinorOutsideLengthGiven)
        axes.minorOutsideTickLength = qMax<qint16>(1, a0.minorOutsideLength);
    if (c & A::TickThicknessGiven)
        axes.tickThickness = a0.tickThickness;
    if (c & A::GridThicknessGiven)
        axes.gridThickness = a0.gridThickness;
    if (c & A::AxisThicknessGiven)
        axes.axisThickness = a0.axisThickness;
}

void applyLabelBits(const ScriptAxisOptions &o, Axis &axis)
{
    const quint32 b = o.givenB;
    const quint32 c = o.givenC;
    LabelFormat &f = axis.labelFormat;
    AxisPosition &p = axis.position;
    if (b & A::LabelsAuto)
        p.labelPlacement = AxisPosition::AutomaticLabels;
    if (b & A::LabelsNone)
        p.labelPlacement = AxisPosition::NoLabels;
    // The interval is stored only with this placement, so choosing automatic or no labels keeps
    // the earlier everyNth.
    if (b & A::LabelsEveryNth) {
        p.labelPlacement = AxisPosition::EveryNthTick;
        p.everyNth = o.labelEveryNth;
    }
    // Pairs each notation bit with the number that the label format stores for it. The digits are
    // copied only along with a notation, and if several bits are set the last row that matches
    // wins.
    const struct {
        quint32 bit;
        qint16 notation;
    } notations[] = {{A::LabelGeneral, 2}, {A::LabelFixed, 1}, {A::LabelScientific, 0}, {A::LabelEngineering, 3}};
    for (const auto &n : notations) {
        if (b & n.bit) {
            f.notation = n.notation;
            f.digits = o.labelDigits;
        }
    }
    // The old exponent style is cleared first because the styles are single bits that would
    // otherwise add up. Values 1 to 4 select bits 4 to 7, so 1 sets 16 and 4 sets 128; any other
    // value sets no style bit.
    if (b & A::LabelNotationGiven) {
        f.clearOptionBits(LabelFormat::ExponentStyleMask);
        if (o.labelNotation >= 1 && o.labelNotation <= 4)
            f.setOptionBits(1 << (3 + o.labelNotation));
    }
    if (b & A::TrailingZeros)
        f.setShowTrailingZeros(true);
    if (b & A::NoTrailingZeros)
        f.setShowTrailingZeros(false);
    if (b & A::Thousands)
        f.setShowThousands(true);
    if (b & A::NoThousands)
        f.setShowThousands(false);
    if (c & A::PrefixShown)
        f.setShowPrefix(true);
    if (c & A::PrefixHidden)
        f.setShowPrefix(false);
    if (c & A::PrefixText)
        f.prefix = o.prefix;
    if (c & A::SuffixShown)
        f.setShowSuffix(true);
    if (c & A::SuffixHidden)
        f.setShowSuffix(false);
    if (c & A::SuffixText)
        f.suffix = o.suffix;
    if (c & A::ShortDate)
        f.setShortYear(true);
    if (c & A::LongDate)
        f.setShortYear(false);
    if (c & A::DateFormatGiven) {
        f.dateFormat = o.labelDateFormat;
        // The date digits 1 to 4 choose how many parts a date shows.
        const qint16 parts[] = {1, 3, 5, 6};
        // A digit choice of 3 picks parts[2], which is 5. This has to come after the notation
        // table, which may have stored the raw choice in the same field; a choice outside 1 to 4
        // leaves that field alone.
        if (o.labelDigits >= 1 && o.labelDigits <= 4)
            f.digits = parts[o.labelDigits - 1];
        f.setUsesTimeCode(false);
    }
    // Date and time share the digits field and the time code switch. When both are given, time is
    // applied last and takes both over.
    if (c & A::TimeFormatGiven) {
        f.timeFormat = o.labelTimeFormat;
        f.digits = o.labelDigits;
        f.setUsesTimeCode(true);
    }
}

// Sets how a secondary axis follows its partner. Unlike the option tests elsewhere this is an
// else-if chain, so the lowest mode bit wins. A custom link that is not allowed falls through and
// leaves the link unchanged.
void applyLink(const ScriptAxisOptions &o, const Axis &axis, ALink &link, bool customLinkAllowed)
{
    const quint32 c = o.givenC;
    if (c & A::LinkNoTicksLabels) {
        link.linkMode = ALink::NoTicksNoLabels;
    } else if (c & (A::LinkNoTicksLabels << 1)) {
        link.linkMode = ALink::TicksNoLabels;
    } else if (c & (A::LinkNoTicksLabels << 2)) {
        link.linkMode = ALink::TicksAndLabels;
    } else if ((c & A::LinkCustom) && customLinkAllowed) {
        link.linkMode = ALink::CustomTicksAndLabels;
        // Factor and offset go into both the linear and the power pair, whatever the scale. Zeros
        // are then replaced by 1 only in the pair that belongs to the axis's scale: on a linear
        // axis, factor 2 with offset 0 leaves linearA 2 and linearB 1, while powerB stays 0.
        link.linearA = o.linkFactor;
        link.powerA = o.linkFactor;
        link.linearB = o.linkOffset;
        link.powerB = o.linkOffset;
        if (axis.position.scaleType == AxisPosition::LinearScale) {
            if (o.linkOffset == 0)
                link.linearB = 1.0;
        } else {
            if (o.linkFactor == 0)
                link.powerA = 1.0;
            if (o.linkOffset == 0)
                link.powerB = 1.0;
        }
    }
}

// The plotted variable's column: its window's sheet and the column index,
// or false when the plot has no such variable or the column is gone.
bool variableColumn(const Plot &plot, int variable, Worksheet *&sheet, int &column)
{
    // The index counts within the variables plotted for the current plot type, so it is checked
    // against this list before use.
    const QVector<PlotVariableSlot> variables = plot.dataSelection.plottedVariables(plot.settings.plotType);
    if (variable < 0 || variable >= variables.size())
        return false;
    const PlotVariableSlot v = variables.at(variable);
    const DataWindow *window = plot.dataSelection.windowOf(v.entry);
    sheet = window ? window->worksheet() : nullptr;
    if (!sheet)
        return false;
    column = plot.dataSelection.entries[v.entry].columns[size_t(v.slot)];
    return column >= 0 && column < sheet->columnCount();
}

} // namespace

// Applies one axis record, first the given values and then the rules that tie settings together.
// link is null for an axis that has no link to set. limitsGiven is only ever raised, never
// lowered, so the caller can pass one flag through several axes and learn whether any of them got
// fixed limits.
void applyScriptAxisOptions(const ScriptAxisOptions &o, Axis &axis, ALink *link, bool customLinkAllowed,
                            bool &limitsGiven)
{
    const quint32 a = o.givenA;
    const quint32 b = o.givenB;
    const quint32 c = o.givenC;
    ALimits &limits = axis.limits;
    AxisPosition &p = axis.position;

    // The limits choice is a field of several bits, so it is masked and compared as a whole;
    // testing a single bit could confuse two choices.
    if ((a & A::LimitsMask) == A::LimitsAuto)
        limits.clearFlags();
    if ((a & A::LimitsMask) == A::LimitsFixed) {
        limits.setMinMaxFixed();
        limits.minimum = o.minimum;
        limits.maximum = o.maximum;
        limitsGiven = true;
    }
    // The options for a single end come after the pair above and can override one side of it. They
    // do not raise limitsGiven.
    if (b & A::MaximumAuto)
        limits.setMaxAuto();
    if (b & A::MaximumFixed) {
        limits.setMaxFixed();
        limits.maximum = o.maximum;
    }
    if (b & A::MinimumAuto)
        limits.setMinAuto();
    if (b & A::MinimumFixed) {
        limits.setMinFixed();
        limits.minimum = o.minimum;
    }
    if (b & A::AnchorAuto)
        limits.anchorAutomatic = true;
    if (b & A::AnchorFixed) {
        limits.anchorAutomatic = false;
        limits.anchor = o.anchor;
    }
    // The scale must be stored before the link and the break are handled below, since both compare
    // against the new scaleType.
    if (a & A::ScaleGiven)
        p.scaleType = o.scaleType;
    if (a & A::Reversed)
        p.reverseDirection = true;
    if (a & A::NotReversed)
        p.reverseDirection = false;
    if (a & A::AxisShown)
        axis.clearNoAxis();
    if (a & A::AxisHidden)
        axis.setNoAxis();
    if (a & A::PositionDefault)
        p.positionMode = AxisPosition::AtCrossingAxis;
    if (a & A::PositionOffset) {
        p.positionMode = AxisPosition::PercentOfFrame;
        p.positionPercent = o.positionValue;
    }
    if (a & A::PositionAt) {
        p.positionMode = AxisPosition::AtValue;
        p.positionValue = o.positionValue;
    }
    // Only the lowest bit of each group is passed; the helper shifts it to reach the others, so
    // the bits of a group must stay adjacent and in order.
    applyTickBits(a, A::MajorTicksIn, A::MajorGridGray, axis.majorTics);
    applyTickBits(a, A::MinorTicksIn, A::MinorGridGray, axis.minorTics);
    if (b & A::MajorAuto)
        axis.majorTics.tickMode = ATics::AutomaticTicks;
    // majorValue serves two modes: as a count, 2.5 is rounded to 3 ticks, and as an interval it is
    // kept as a step of 2.5. If both bits are set the interval decides the mode.
    if (b & A::MajorFixed) {
        axis.majorTics.tickMode = ATics::FixedCount;
        axis.majorTics.count = tickCount(o.majorValue);
    }
    if (b & A::MajorInterval) {
        axis.majorTics.tickMode = ATics::FixedInterval;
        axis.majorTics.step = o.majorValue;
    }
    if (b & A::MinorAuto)
        axis.minorTics.tickMode = ATics::AutomaticTicks;
    if (b & A::MinorFixed) {
        axis.minorTics.tickMode = ATics::FixedCount;
        axis.minorTics.count = tickCount(o.minorCount);
    }
    if (b & A::MajorTickColorGiven)
        p.majorTickColor = o.majorTickColor;
    if (b & A::MinorTickColorGiven)
        p.minorTickColor = o.minorTickColor;
    if (b & A::MajorGridColorGiven)
        p.majorGridColor = o.majorGridColor;
    if (b & A::MinorGridColorGiven)
        p.minorGridColor = o.minorGridColor;
    if (b & A::MinorTickColorFollows)
        p.linkTickColors = true;
    if (b & A::MinorTickColorOwn)
        p.linkTickColors = false;
    if (b & A::MinorGridColorFollows)
        p.linkGridColors = true;
    if (b & A::MinorGridColorOwn)
        p.linkGridColors = false;
    if (b & A::AxisColorGiven)
        p.axisColor = o.axisColor;
    applyLabelBits(o, axis);

    if (c & A::BreakGiven) {
        const ABreakInfo &k = o.breakInfo;
        // The test compares the gap with the size of its nearer end. From 10 to 20 it is 10 < 1e13
        // and the break is taken; from 5 to 5 it is 5 < 0 and the break is turned off. A NaN end
        // makes the gap NaN and the comparison false. Turning it off clears breakOn alone and
        // keeps the other break settings.
        const double from = std::fabs(k.omitFrom);
        const double to = std::fabs(k.omitTo);
        // An omitted range lost in the magnitude of its ends (or not a
        // number) is no range to break at.
        if ((c & A::BreakOn) && std::fmin(from, to) < 1e12 * std::fabs(k.omitTo - k.omitFrom))
            axis.breakInfo = k;
        else
            axis.breakInfo.breakOn = false;
    }
    if (c & A::IntervalUnitGiven)
        limits.stepUnit = o.intervalUnit;
    if (link)
        applyLink(o, axis, *link, customLinkAllowed);

    // Linked minor colours are copied last, once both the major colours and the link switches are
    // final. A minor colour given in the same statement is therefore overwritten while the link is
    // on.
    if (p.linkTickColors)
        p.minorTickColor = p.majorTickColor;
    if (p.linkGridColors)
        p.minorGridColor = p.majorGridColor;
    // This runs even when the statement gave no break, because a new scale type can put an
    // existing break out of step. The choice counts one higher than the scale type, so choice 2
    // matches type 1. Where they differ, the ticks beyond the break go back to automatic.
    ABreakInfo &k = axis.breakInfo;
    if (k.breakOn && k.postBreakIntervalChoice >= ABreakInfo::LinearScale
        && k.postBreakIntervalChoice <= ABreakInfo::Log2Scale
        && k.postBreakIntervalChoice - 1 != p.scaleType) {
        k.postBreakMajorTickMode = ATics::AutomaticTicks;
        k.postBreakMinorTickMode = ATics::AutomaticTicks;
    }
}

void applyScriptVariableOptions(VariableSettings &v, const ScriptVariableOptions &o, bool fitColourFollows,
                                bool dropColourFollows)
{
    using V = ScriptVariableOptions;
    // Returning here also skips the colour following at the end, so a variable without options
    // keeps its drop and fit colours even if the links are on.
    const quint32 g = o.given;
    if (g == 0)
        return;
    // Each row ties a given bit to the option member it guards and the setting it fills. All of
    // them are qint16, as the pointer types require, so a field of another type cannot be added as
    // a row.
    const struct {
        quint32 bit;
        qint16 V::*from;
        qint16 *to;
    } fields[] = {
        {V::FillPatternGiven, &V::fillPattern, &v.style.fillPattern},
        {V::MarkerTypeGiven, &V::markerType, &v.style.markerType},
        {V::MarkerSpacingGiven, &V::markerSpacing, &v.style.markerNumber},
        {V::ColorGiven, &V::color, &v.style.lineColor},
        {V::FillColorGiven, &V::fillColor, &v.style.fillColor},
        {V::LineStyleGiven, &V::lineStyle, &v.style.lineStyle},
        {V::LineWidthGiven, &V::lineWidth, &v.style.lineWidth},
        {V::MarkerModeGiven, &V::markerMode, &v.style.markerMode},
        {V::MarkerSizeGiven, &V::markerSize, &v.style.markerSize},
        {V::FitLineStyleGiven, &V::fitLineStyle, &v.fitStyle.lineStyle},
        {V::FitLineWidthGiven, &V::fitLineWidth, &v.fitStyle.lineWidth},
        {V::FitColorGiven, &V::fitColor, &v.fitStyle.lineColor},
        {V::XDropStyleGiven, &V::xDropStyle, &v.xDropStyle},
        {V::XDropWidthGiven, &V::xDropWidth, &v.xDropWidth},
        {V::XDropColorGiven, &V::xDropColor, &v.xDropColor},
        {V::YDropStyleGiven, &V::yDropStyle, &v.yDropStyle},
        {V::YDropWidthGiven, &V::yDropWidth, &v.yDropWidth},
        {V::YDropColorGiven, &V::yDropColor, &v.yDropColor},
    };
    for (const auto &f : fields) {
        if (g & f.bit)
            *f.to = o.*f.from;
    }
    // Following comes after the table so that it picks up a line colour just given. It also
    // overrides drop and fit colours from the same statement.
    if (dropColourFollows) {
        v.xDropColor = v.style.lineColor;
        v.yDropColor = v.style.lineColor;
    }
    if (fitColourFollows)
        v.fitStyle.lineColor = v.style.lineColor;
}

// Adds a fit to the column behind a plotted variable, or changes the one already there. The
// meaning of value depends on kind: the order of a polynomial, a percentage for a weighted fit, a
// column for a general fit; for the rest it is not used. Nothing happens if the variable has no
// column.
void addScriptCurveFit(Plot &plot, int variable, int kind, double value)
{
    Worksheet *sheet = nullptr;
    int column = 0;
    if (!variableColumn(plot, variable, sheet, column))
        return;
    // An order of 2.6 is rounded to 3. Other kinds carry the plot's own polynomial order.
    const int order = kind == PolynomialKind ? scriptInt(std::floor(value + 0.5)) : int(plot.settings.polynomialOrder);
    CurveFitSettings settings(kind, order, 0);
    // The weight arrives in percent, so 25 becomes a smoothing factor of 0.25.
    if (kind == WeightedKind) {
        settings.smoothingFactor = value / 100.0;
        settings.smoothingDelta = 0.01;
        settings.smoothingSteps = 2;
    }
    // The column is clamped to the sheet: with 5 columns, 9 becomes 4. The upper bound cannot be
    // negative, since variableColumn has already found a column in this sheet.
    if (ColumnCurveFit::isGeneralFitKind(kind))
        settings.weightColumn = qBound(0, scriptInt(value), sheet->columnCount() - 1);
    QVector<ColumnCurveFit> *fits = sheet->columnFitResults(column);
    if (!fits)
        return;
    // A fit of the same kind is updated in place, so running a script again does not pile up
    // duplicates.
    const int found = sheet->findColumnFitResult(column, kind, false);
    if (found >= 0) {
        (*fits)[found].applySettings(settings);
        return;
    }
    ColumnCurveFit fit(kind);
    fit.applySettings(settings);
    fits->append(fit);
}

void applyScriptFitOptions(Plot &plot, int variable, const ScriptFitOptions &o, int &scriptFlags)
{
    using F = ScriptFitOptions;
    if (o.fitKinds == 0 && o.generalFits == 0)
        return;
    // The flag is raised before any column is looked up, so it says that fits were asked for, not
    // that one was added.
    scriptFlags |= ScriptRunFlag::FitsRequested;
    const struct {
        quint32 bit;
        int kind;
    } kinds[] = {
        {F::LinearFit, LinearKind},           {F::PolynomialFit, PolynomialKind},
        {F::ExponentialFit, ExponentialKind}, {F::LogarithmicFit, LogarithmicKind},
        {F::PowerFit, PowerKind},             {F::WeightedFit, WeightedKind},
        {F::CubicSplineFit, CubicSplineKind}, {F::SmoothingFit, SmoothingKind},
        {F::InterpolationFit, InterpolationKind},
    };
    for (const auto &k : kinds) {
        if (!(o.fitKinds & k.bit))
            continue;
        // Only the polynomial and weighted kinds take a number from the options.
        const double value = k.kind == PolynomialKind ? double(o.polynomialOrder)
            : k.kind == WeightedKind                  ? o.weight
                                                      : 0.0;
        addScriptCurveFit(plot, variable, k.kind, value);
    }
    // Bit i asks for general fit i, whose kind is FirstGeneralKind + i. Bits without a valid entry
    // in the plot are skipped, and all the fits share one parameter.
    for (int i = 0; i < F::GeneralFitCount; ++i) {
        if ((o.generalFits & (1u << i)) && plot.generalFits.isValidEntry(i))
            addScriptCurveFit(plot, variable, ColumnCurveFit::FirstGeneralKind + i, o.generalParameter);
    }
}

void applyScriptPlotOptions(Plot &plot, int &scriptFlags)
{
    const PlotScriptState &state = plotScriptState();
    PlotSettings &s = plot.settings;
    const ScriptAxisOptions &a0 = state.axisOptions[PlotScriptState::XAxis];
    bool limitsGiven = false;
    scriptFlags |= ScriptRunFlag::ScriptApplied;

    // Resets come before everything else, so that the options of the same statement land on top of
    // the defaults instead of being wiped by them.
    if (a0.givenC & A::AxisDefaults)
        s.axes.resetToDefaults();
    if (state.variableFlags & ScriptVariableFlag::ResetVariableSettings)
        resetVariableDefaults(s.variables, s.generalOptions.defaultMarkerSize);
    if (state.bubbleFlags & ScriptBubbleFlag::ScaleGiven)
        s.generalOptions.bubbleScale = qint16(state.bubbleScale);
    if (state.bubbleFlags & ScriptBubbleFlag::MaxSizeGiven)
        s.generalOptions.bubbleMaximumSize = qint16(state.maxBubbleSize);
    applyHistogram(state, s.generalOptions);
    applyFrame(a0, s);

    const int type = s.plotType;
    applyScriptAxisOptions(a0, s.axes.xAxis, nullptr, false, limitsGiven);
    applyScriptAxisOptions(state.axisOptions[PlotScriptState::YAxis], s.axes.yAxis, nullptr, false, limitsGiven);
    // The Y link is set through the Y2 axis record. Plot types with their own Y2 data pass null,
    // so link options are ignored there, and Polar accepts every mode but the custom one.
    applyScriptAxisOptions(state.axisOptions[PlotScriptState::Y2Axis], s.axes.y2Axis,
                           noLinkOnY2(type) ? nullptr : &s.axes.yLink, type != PlotType::Polar, limitsGiven);
    // X2 works the same way with the X link. It comes last of the four, so customX2LinkRefused
    // sees settings that already include the other axes' options.
    const bool x2Linked = type != PlotType::DoubleX && type != PlotType::DoubleXY;
    applyScriptAxisOptions(state.axisOptions[PlotScriptState::X2Axis], s.axes.x2Axis,
                           x2Linked ? &s.axes.xLink : nullptr, !customX2LinkRefused(s), limitsGiven);
    // Taken after all four axes, so the copy holds their final limits; it is skipped when no axis
    // had both ends fixed together.
    if (limitsGiven)
        s.preZoomLimits = s.axes.copyLimits();

    // The link switches are settled before the loop below, which passes them to each variable.
    if (state.variableFlags & ScriptVariableFlag::FitColourLinked)
        s.fitLineColorLinked = true;
    if (state.variableFlags & ScriptVariableFlag::FitColourNotLinked)
        s.fitLineColorLinked = false;
    if (state.variableFlags & ScriptVariableFlag::DropColourLinked)
        s.dropLineColorLinked = true;
    if (state.variableFlags & ScriptVariableFlag::DropColourNotLinked)
        s.dropLineColorLinked = false;
    // The plot may hold fewer variables than the script state, so the smaller count bounds the
    // loop. The fit loop can run over the full count because addScriptCurveFit checks the index
    // itself.
    const int variables = qMin(int(PlotScriptState::VariableCount), s.variables.size());
    for (int n = 0; n < variables; ++n)
        applyScriptVariableOptions(s.variables[n], state.variableOptions[size_t(n)], s.fitLineColorLinked,
                                   s.dropLineColorLinked);
    for (int n = 0; n < PlotScriptState::VariableCount; ++n)
        applyScriptFitOptions(plot, n, state.fitOptions[size_t(n)], scriptFlags);
}

void applyScriptAxisTitles(Plot &plot)
{
    const PlotScriptState &state = plotScriptState();
    // The order X, Y, Y2, X2 has to match the indexes of axisOptions, because one i is used for
    // both.
    const int words[PlotScriptState::AxisCount] = {GeneratedLabels::XTitleWord, GeneratedLabels::YTitleWord,
                                                   GeneratedLabels::Y2TitleWord, GeneratedLabels::X2TitleWord};
    for (int i = 0; i < PlotScriptState::AxisCount; ++i) {
        const ScriptAxisOptions &a = state.axisOptions[size_t(i)];
        if (!(a.givenA & A::TitleGiven))
            continue;
        // A negative result means that the plot has no such title label; the given text is then
        // dropped, as no label is created here.
        const int label = PlotTitles::findLabelOfKindAndVariable(plot.items, TitleLabelKind, words[i]);
        if (label >= 0)
            PlotTitles::setLabelText(plot.items, label, a.title);
    }
}
