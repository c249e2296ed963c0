/*
 * Reads script options from the parser input and stores them in the plot script state, as values
 * with bits beside them that tell what was given. read picks a branch by the option word, and the
 * other methods consume the words and values after it, so each relies on the current token its
 * caller left. Numbers out of range are mostly brought into range instead of refused, while an
 * unexpected word ends in syntaxError. Options gather in the same records, so the order in a
 * script matters when two of them set the same value.
 */
#include "plotscript/ScriptOptionReader.h"

#include "plot/MarkerCodeForNumber.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptNumbers.h"
#include "plotscript/ScriptParserInput.h"
#include "plotscript/ScriptStyleValues.h"
#include "plotscript/ScriptTextValues.h"
#include "plotscript/ScriptTokens.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

using namespace ScriptToken;
using A = ScriptAxisOptions;

// The save format of a picture format token value (with_data ... pdf).
// The metafile word saves enhanced metafiles.
int saveFormatOfPicture(int picture)
{
    switch (picture) {
    case 0: return ScriptSaveFormat::WithData;
    case 1: return ScriptSaveFormat::WithoutData;
    case 4: return ScriptSaveFormat::Bmp;                 // bitmap, bmp
    case 6: return ScriptSaveFormat::Jpeg;
    case 2:                                               // pict
    case 3:                                               // macpaint
    case 7: return ScriptSaveFormat::Tiff;
    // A gif is saved as Png, just as pict and macpaint above are saved as Tiff.
    case 5:                                               // gif
    case 8: return ScriptSaveFormat::Png;
    case 9: return ScriptSaveFormat::Svg;
    case 10: return ScriptSaveFormat::Emf;                // metafile
    case 11: return ScriptSaveFormat::Pdf;
    default: return ScriptSaveFormat::WithData;
    }
}

// Sets bit "on" of a pair and clears the other.
void choose(quint32 &word, quint32 on, quint32 off)
{
    // The off bits are cleared last. Giving both members of a pair their own bit keeps three cases
    // apart: yes, no and not mentioned. The later option wins, as a "no" after a "yes" clears the
    // yes bit.
    word = (word | on) & ~off;
}

// The same for the signed flag words; a bit named in both set and clear ends up clear.
void setBits(qint32 &word, qint32 set, qint32 clear)
{
    word = (word | set) & ~clear;
}

// Copies the values a variable option gave into a variable's record.
void mergeVariableOptions(ScriptVariableOptions &to, const ScriptVariableOptions &from)
{
    using V = ScriptVariableOptions;
    // Only the fields whose bit is set in from are copied, so a line width given for a variable
    // leaves the colour of an earlier option alone. A new field needs a row in the table below;
    // without one its bit would reach the record but its value would not.
    const quint32 g = from.given;
    to.given |= g;
    const struct {
        quint32 bit;
        qint16 V::*field;
    } fields[] = {
        {V::FillPatternGiven, &V::fillPattern}, {V::MarkerTypeGiven, &V::markerType},
        {V::MarkerSpacingGiven, &V::markerSpacing}, {V::ColorGiven, &V::color},
        {V::FillColorGiven, &V::fillColor}, {V::LineStyleGiven, &V::lineStyle},
        {V::LineWidthGiven, &V::lineWidth}, {V::MarkerModeGiven, &V::markerMode},
        {V::MarkerSizeGiven, &V::markerSize}, {V::FitLineStyleGiven, &V::fitLineStyle},
        {V::FitLineWidthGiven, &V::fitLineWidth}, {V::FitColorGiven, &V::fitColor},
        {V::XDropStyleGiven, &V::xDropStyle}, {V::XDropWidthGiven, &V::xDropWidth},
        {V::XDropColorGiven, &V::xDropColor}, {V::YDropStyleGiven, &V::yDropStyle},
        {V::YDropWidthGiven, &V::yDropWidth}, {V::YDropColorGiven, &V::yDropColor},
    };
    for (const auto &f : fields) {
        if (g & f.bit)
            to.*f.field = from.*f.field;
    }
}

// A palette index of a script colour, or -1 (no colour) for -1.
qint16 colorOrNone(double c)
{
    // The test is on the truncated number, so -1.5 means no colour as well.
    return scriptInt(c) == -1 ? qint16(-1) : scriptPaletteIndex(c);
}

} // namespace

// Answers NotAnOption for a token it does not know and leaves the input where it was, so that the
// caller can still use the token. Failed means that an option was begun and could not be finished.
ScriptOptionReader::Result ScriptOptionReader::read(int token)
{
    bool ok = true;
    switch (token) {
    case AutoPrint:
    case AutoSave:
    case PrintMode:
    case PlotType:
    case Prefix:
    case SaveMode: ok = recordOption(token); break;
    case ExchangeXy:
    case Interior:
    case Background:
    case Major:
    case Minor:
    case Tick:
    case Grid:
    case Axis:
    case SetAxisOptionsDefaults:
    case SetVariableSettingsDefaults:
    case BubbleScale:
    case MaxBubbleSize:
    case HistOptions: ok = plotWideOption(token); break;
    case X:
    case Y:
    case Y2:
    case X2: {
        const int axis = token == X ? PlotScriptState::XAxis
            : token == Y            ? PlotScriptState::YAxis
            : token == Y2           ? PlotScriptState::Y2Axis
                                    : PlotScriptState::X2Axis;
        // The axis letter must be followed by the word "axis". Both are shifted away before
        // axisOption runs, which therefore starts at the word that names the axis option.
        ok = m_input.shift() && (m_input.peek() == Axis ? m_input.shift() && axisOption(axis) : m_input.syntaxError());
        break;
    }
    case Variable: ok = m_input.shift() && variableOption(); break;
    case AddFit: ok = m_input.shift() && fitOption(); break;
    default: return NotAnOption;
    }
    return ok ? Read : Failed;
}

// Options that go straight into the script record. The value is read into a local first and stored
// only when the reading worked, so a failed option leaves the record's old value.
bool ScriptOptionReader::recordOption(int token)
{
    PlotScriptRecord &r = plotScriptState().scriptRecord;
    double n = 0;
    bool b = false;
    QString t;
    if (!m_input.shift())
        return false;
    switch (token) {
    case AutoPrint:
        if (!m_input.boolean(b))
            return false;
        r.autoPrint = b;
        return true;
    case AutoSave:
        if (!m_input.boolean(b))
            return false;
        r.autoSave = b;
        return true;
    case PrintMode:
        if (!m_input.kind(PrintModeKind, n))
            return false;
        r.printOption = scriptInt(n);
        return true;
    case PlotType:
        if (!m_input.kind(PlotTypeKind, n))
            return false;
        // ScriptGroupBuilder looks at this value at each step of a group, so the plot type has to
        // be read before the groups it is meant for.
        r.templateValue = scriptInt(n);
        return true;
    case Prefix:
        if (!m_input.text(t))
            return false;
        r.prefix = t;
        return true;
    // SaveMode is the one token left here, since read passes no others.
    default:
        if (!m_input.kind(PictureFormatKind, n))
            return false;
        r.saveFormat = saveFormatOfPicture(scriptInt(n));
        return true;
    }
}

// Options that concern the whole plot and not one axis. The axis-record values among them are kept
// in the X axis record, whichever axes the plot has; bubble, histogram and variable settings go to
// fields of the state. The option word is shifted away first for all of them.
bool ScriptOptionReader::plotWideOption(int token)
{
    PlotScriptState &s = plotScriptState();
    ScriptAxisOptions &a0 = s.axisOptions[PlotScriptState::XAxis];
    double n = 0;
    bool b = false;
    if (!m_input.shift())
        return false;
    switch (token) {
    case ExchangeXy:
        if (!m_input.boolean(b))
            return false;
        // A "no" sets a bit of its own, so it differs from a script that does not mention the
        // exchange.
        if (b)
            choose(a0.givenA, A::AxesSwapped, A::AxesNotSwapped);
        else
            choose(a0.givenA, A::AxesNotSwapped, A::AxesSwapped);
        return true;
    case Interior:
    case Background: {
        if (m_input.peek() != Color)
            return m_input.syntaxError();
        if (!m_input.shift() || !m_input.skipEquals())
            return false;
        // The word "transparent" leaves this -1 in place, and a number of -1 gives the same
        // result. The given bit set below tells this choice of no colour from a colour that was
        // not mentioned.
        qint16 color = -1;
        if (m_input.peek() == Transparent) {
            if (!m_input.shift())
                return false;
        } else {
            if (m_input.peek() != Number)
                return m_input.syntaxError();
            if (!m_input.takeValue(n))
                return false;
            color = colorOrNone(n);
        }
        if (token == Interior) {
            a0.givenC |= A::InteriorColorGiven;
            a0.interiorColor = color;
        } else {
            a0.givenC |= A::BackgroundColorGiven;
            a0.backgroundColor = color;
        }
        return true;
    }
    case Major:
    case Minor: {
        if (m_input.peek() != Tick)
            return m_input.syntaxError();
        if (!m_input.shift())
            return false;
        // The word is kept because the shift below moves the input on to the number.
        const int which = m_input.peek();
        if (which != InsideLength && which != OutsideLength)
            return m_input.syntaxError();
        if (!m_input.shift() || !m_input.number(n))
            return false;
        // The length is truncated and saturated, so 2.9 is stored as 2 and 40000 as 32767.
        const qint16 length = scriptInt16(n);
        const bool major = token == Major;
        if (which == InsideLength) {
            a0.givenC |= major ? A::MajorInsideLengthGiven : A::MinorInsideLengthGiven;
            (major ? a0.majorInsideLength : a0.minorInsideLength) = length;
        } else {
            a0.givenC |= major ? A::MajorOutsideLengthGiven : A::MinorOutsideLengthGiven;
            (major ? a0.majorOutsideLength : a0.minorOutsideLength) = length;
        }
        return true;
    }
    case Tick:
    case Grid:
    case Axis: {
        if (m_input.peek() != Thickness)
            return m_input.syntaxError();
        if (!m_input.shift() || !m_input.number(n))
            return false;
        const qint16 thickness = scriptThickness(n);
        if (token == Tick) {
            a0.givenC |= A::TickThicknessGiven;
            a0.tickThickness = thickness;
        } else if (token == Grid) {
            a0.givenC |= A::GridThicknessGiven;
            a0.gridThickness = thickness;
        } else {
            a0.givenC |= A::AxisThicknessGiven;
            a0.axisThickness = thickness;
        }
        return true;
    }
    // This sets a bit and nothing more; values already stored in the axis records stay there.
    case SetAxisOptionsDefaults: a0.givenC |= A::AxisDefaults; return true;
    case SetVariableSettingsDefaults: s.variableFlags |= ScriptVariableFlag::ResetVariableSettings; return true;
    case BubbleScale:
        if (m_input.peek() != Area && m_input.peek() != Diameter)
            return m_input.syntaxError();
        // The word must be looked at before the shift in the return statement takes it away. The
        // flag beside it marks the 0 of "diameter" as a choice.
        s.bubbleScale = m_input.peek() == Area ? 1 : 0;
        s.bubbleFlags |= ScriptBubbleFlag::ScaleGiven;
        return m_input.shift();
    case MaxBubbleSize:
        if (!m_input.number(n))
            return false;
        // The size is held to 3 to 300: 1 becomes 3, 500 becomes 300, and NaN becomes 0 and then
        // 3.
        s.maxBubbleSize = scriptClampedInt(n, 3, 300);
        s.bubbleFlags |= ScriptBubbleFlag::MaxSizeGiven;
        return true;
    default: return histogramOption();
    }
}

bool ScriptOptionReader::histogramOption()
{
    namespace H = ScriptHistogramFlag;
    PlotScriptState &s = plotScriptState();
    qint32 &h = s.histogramFlags;
    double n = 0;
    bool b = false;
    const int token = m_input.peek();
    // The word is checked before it is shifted away, which also leaves BinsSubtracted as the one
    // token for the default branch below. A new histogram word has to be added both here and in
    // the switch.
    if (token != BinCount && token != BinSize && token != BinRefValue && token != BinRefLocation
        && token != ExpandLimits && token != BinsAdded && token != BinsSubtracted)
        return m_input.syntaxError();
    if (!m_input.shift())
        return false;
    switch (token) {
    case BinCount:
    case BinSize: {
        if (!m_input.skipEquals())
            return false;
        const bool automatic = m_input.peek() == Auto;
        // Either way one value is consumed. After "auto" n is still 0, and the automatic branches
        // below do not store it.
        if (automatic ? !m_input.shift() : !m_input.number(n))
            return false;
        if (token == BinCount && automatic) {
            setBits(h, H::BinsByCount, H::FixedBinCount | H::BinsByCount | H::BinsBySize);
        } else if (token == BinCount) {
            // A fixed count turns BinsBySize off, and a fixed size below turns BinsByCount off, so
            // the later of the two decides. The number of the other one stays stored.
            setBits(h, H::FixedBinCount | H::BinsByCount, H::BinsBySize);
            s.binCount = scriptInt16(n);
        } else if (automatic) {
            setBits(h, H::BinsBySize, H::BinsByCount | H::FixedBinSize);
        } else {
            setBits(h, H::BinsBySize | H::FixedBinSize, H::BinsByCount);
            s.binSize = n;
        }
        return true;
    }
    case BinRefValue:
        if (!m_input.number(n))
            return false;
        h |= H::ReferenceValueGiven;
        s.binReferenceValue = n;
        return true;
    case BinRefLocation:
        if (m_input.peek() != Middle && m_input.peek() != Edge)
            return m_input.syntaxError();
        if (m_input.peek() == Middle)
            setBits(h, H::ReferenceAtMiddle, H::ReferenceAtEdge);
        else
            setBits(h, H::ReferenceAtEdge, H::ReferenceAtMiddle);
        return m_input.shift();
    case ExpandLimits:
        if (!m_input.boolean(b))
            return false;
        // One bit serves for yes and no here, so a "no" looks the same as an option that was not
        // given.
        setBits(h, b ? H::ExpandLimits : 0, b ? 0 : H::ExpandLimits);
        return true;
    case BinsAdded:
        if (!m_input.number(n))
            return false;
        h |= H::BinsAddedGiven;
        s.binsAdded = scriptInt16(n);
        return true;
    default:
        if (!m_input.number(n))
            return false;
        h |= H::BinsSubtractedGiven;
        s.binsSubtracted = scriptInt16(n);
        return true;
    }
}

// Reads one option of the given axis into that axis's record, starting at the word after "axis".
// Longer options are handed on with their first word shifted away, except that axisTicks gets the
// word after "major", "minor" or "levels".
bool ScriptOptionReader::axisOption(int axis)
{
    ScriptAxisOptions &a = plotScriptState().axisOptions[size_t(axis)];
    // Only axisLink needs this, as the first axes have nothing to link to.
    const bool secondAxis = axis == PlotScriptState::Y2Axis || axis == PlotScriptState::X2Axis;
    double n = 0;
    bool b = false;
    QString t;
    const int token = m_input.peek();
    switch (token) {
    case Limits: return m_input.shift() && axisLimits(a);
    case Auto:
        // The limits mode is a choice of one, so the whole mask is cleared before the new bit goes
        // in; axisLimits does the same for a fixed pair. Numbers stored earlier are left in the
        // record.
        a.givenA = (a.givenA & ~A::LimitsMask) | A::LimitsAuto;
        return m_input.shift();
    case Linear:
    case Log:
    case Ln:
    case Log2:
        a.givenA |= A::ScaleGiven;
        // The scale codes are 0 for linear, 1 for log, 2 for ln and 3 for log2. The break's scale
        // choice in axisBreak counts from 1 instead.
        a.scaleType = qint16(token == Linear ? 0 : token == Log ? 1 : token == Ln ? 2 : 3);
        return m_input.shift();
    case Title:
        if (!m_input.shift() || !m_input.text(t))
            return false;
        a.givenA |= A::TitleGiven;
        a.title = t;
        return true;
    case Color:
        if (!m_input.shift() || !m_input.number(n))
            return false;
        a.givenB |= A::AxisColorGiven;
        a.axisColor = scriptPaletteIndex(n);
        return true;
    case Reverse:
    case ShowAxis: {
        if (!m_input.shift() || !m_input.boolean(b))
            return false;
        // Both words are yes/no options on a pair of bits in the same word, so they share the code
        // and differ only in the pair.
        const quint32 yes = token == Reverse ? A::Reversed : A::AxisShown;
        const quint32 no = token == Reverse ? A::NotReversed : A::AxisHidden;
        if (b)
            choose(a.givenA, yes, no);
        else
            choose(a.givenA, no, yes);
        return true;
    }
    case Position: {
        if (!m_input.shift())
            return false;
        const int which = m_input.peek();
        if (which == Default) {
            a.givenA |= A::PositionDefault;
            a.positionValue = 0;
            return m_input.shift();
        }
        if (which != Offset && which != At)
            return m_input.syntaxError();
        if (!m_input.shift() || !m_input.number(n))
            return false;
        a.givenA |= which == Offset ? A::PositionOffset : A::PositionAt;
        a.positionValue = n;
        return true;
    }
    case Major:
    case Levels:
    case Minor:
        if (!m_input.shift())
            return false;
        // "levels" stands for "major" before a quantity or an interval.
        if (token == Levels && m_input.peek() != Quantity && m_input.peek() != Interval)
            return m_input.syntaxError();
        // "levels" arrives as major, the same as the word "major" itself.
        return axisTicks(a, token != Minor);
    case Link: return m_input.shift() && axisLink(a, secondAxis);
    case Label: return m_input.shift() && axisLabel(a);
    case Break:
        // Any break option decides the break; without one the plot keeps
        // its template's.
        a.givenC |= A::BreakGiven;
        return m_input.shift() && axisBreak(a);
    default: return m_input.syntaxError();
    }
}

// Reads either one end or the anchor, with a number or "auto", or two numbers for both ends. A
// single end is recorded in givenB and a pair in givenA, so setting one end leaves the mode chosen
// for the pair as it is.
bool ScriptOptionReader::axisLimits(ScriptAxisOptions &a)
{
    double first = 0;
    double second = 0;
    const int token = m_input.peek();
    if (token == Maximum || token == Minimum || token == Anchor) {
        if (!m_input.shift() || !m_input.skipEquals())
            return false;
        const bool automatic = m_input.peek() == Auto;
        // With "auto" first stays 0 and is not stored below, so a number given earlier remains in
        // the record beside the auto bit.
        if (automatic ? !m_input.shift() : !m_input.limit(first))
            return false;
        if (token == Maximum) {
            choose(a.givenB, automatic ? A::MaximumAuto : A::MaximumFixed, automatic ? A::MaximumFixed : A::MaximumAuto);
            if (!automatic)
                a.maximum = first;
        } else if (token == Minimum) {
            choose(a.givenB, automatic ? A::MinimumAuto : A::MinimumFixed, automatic ? A::MinimumFixed : A::MinimumAuto);
            if (!automatic)
                a.minimum = first;
        } else {
            choose(a.givenB, automatic ? A::AnchorAuto : A::AnchorFixed, automatic ? A::AnchorFixed : A::AnchorAuto);
            if (!automatic)
                a.anchor = first;
        }
        return true;
    }
    if (!m_input.limit(first) || !m_input.limit(second))
        return false;
    // The pair is stored in the order it was written, without sorting: "10 0" gives a minimum of
    // 10 and a maximum of 0.
    a.givenA = (a.givenA & ~A::LimitsMask) | A::LimitsFixed;
    a.minimum = first;
    a.maximum = second;
    return true;
}

// Reads a tick, grid, quantity or interval option for the major or the minor ticks. kind holds the
// first word and choice the one after it.
bool ScriptOptionReader::axisTicks(ScriptAxisOptions &a, bool major)
{
    double n = 0;
    const int kind = m_input.peek();
    if (kind != Tick && kind != Grid && kind != Quantity && kind != Interval)
        return m_input.syntaxError();
    if (!m_input.shift())
        return false;
    const int choice = m_input.peek();
    if (kind == Tick || kind == Grid) {
        if (choice == Color) {
            if (!m_input.shift() || !m_input.number(n))
                return false;
            const qint16 color = scriptPaletteIndex(n);
            if (kind == Tick && major) {
                a.givenB |= A::MajorTickColorGiven;
                a.majorTickColor = color;
            } else if (kind == Tick) {
                // A minor colour can be its own or follow, so giving one also switches to own. The
                // link option in axisLink switches back to following.
                choose(a.givenB, A::MinorTickColorGiven | A::MinorTickColorOwn, A::MinorTickColorFollows);
                a.minorTickColor = color;
            } else if (major) {
                a.givenB |= A::MajorGridColorGiven;
                a.majorGridColor = color;
            } else {
                choose(a.givenB, A::MinorGridColorGiven | A::MinorGridColorOwn, A::MinorGridColorFollows);
                a.minorGridColor = color;
            }
            return true;
        }
        int index = -1;
        // The choices are numbered in the order of their bits in givenA. Here "in" is 0, "out" 1,
        // "both" 2 and "none" 3, and for grids "gray" is 0, "solid" 1 and "none" 2.
        if (kind == Tick)
            index = choice == In ? 0 : choice == Out ? 1 : choice == Both ? 2 : choice == None ? 3 : -1;
        else
            index = choice == Gray ? 0 : choice == Solid ? 1 : choice == None ? 2 : -1;
        if (index < 0)
            return m_input.syntaxError();
        const quint32 first = kind == Tick ? (major ? A::MajorTicksIn : A::MinorTicksIn)
                                           : (major ? A::MajorGridGray : A::MinorGridGray);
        // This relies on the bits of one group lying side by side in that order. For "major tick
        // both" the index is 2, so the bit is MajorTicksIn shifted left by two places.
        a.givenA |= first << index;
        return m_input.shift();
    }
    if (kind == Quantity) {
        if (choice == Auto) {
            a.givenB |= major ? A::MajorAuto : A::MinorAuto;
            return m_input.shift();
        }
        if (choice != Fixed)
            return m_input.syntaxError();
        if (!m_input.shift() || !m_input.number(n))
            return false;
        if (major) {
            a.givenB |= A::MajorFixed;
            // majorValue serves for a quantity and for an interval, and the bit MajorFixed or
            // MajorInterval says which it is. A quantity is cut to a whole number first, so 5.8 is
            // stored as 5.
            a.majorValue = scriptInt16(n);
        } else {
            a.givenB |= A::MinorFixed;
            a.minorCount = scriptInt16(n);
        }
        return true;
    }
    // An interval: major ticks only.
    if (!major)
        return m_input.syntaxError();
    if (!m_input.skipEquals())
        return false;
    // An interval in quotes may carry a unit, which parseScriptInterval reads from the text. The
    // unit bit is set only when that call answers true, but the option itself succeeds either way.
    if (m_input.peek() == String) {
        QString t;
        if (!m_input.text(t))
            return false;
        a.givenB |= A::MajorInterval;
        if (parseScriptInterval(t, a.majorValue, a.intervalUnit))
            a.givenC |= A::IntervalUnitGiven;
        return true;
    }
    if (!m_input.number(n))
        return false;
    a.givenB |= A::MajorInterval;
    a.majorValue = n;
    return true;
}

// Reads how an axis follows another or how its minor colours follow. The minor colour links work
// on all axes; the tick, label and custom links are stored for the second axes only.
bool ScriptOptionReader::axisLink(ScriptAxisOptions &a, bool secondAxis)
{
    double n = 0;
    double m = 0;
    const int token = m_input.peek();
    switch (token) {
    case Minor: {
        if (!m_input.shift())
            return false;
        const int kind = m_input.peek();
        if (kind != Tick && kind != Grid)
            return m_input.syntaxError();
        if (!m_input.shift())
            return false;
        if (m_input.peek() != Color)
            return m_input.syntaxError();
        // Only the follow and own bits change. A minor colour stored before stays in the record
        // with its given bit.
        if (kind == Tick)
            choose(a.givenB, A::MinorTickColorFollows, A::MinorTickColorOwn);
        else
            choose(a.givenB, A::MinorGridColorFollows, A::MinorGridColorOwn);
        return m_input.shift();
    }
    case NoTicksLabels:
    case ShowTicks:
    case ShowTicksLabels:
        // The first axes have no link; the option does nothing there.
        if (secondAxis) {
            const int index = token == NoTicksLabels ? 0 : token == ShowTicks ? 1 : 2;
            // The link mode is a choice of one, so the mask is cleared first. The three bits must
            // lie side by side: "ticks" without labels has index 1 and so the bit next after
            // LinkNoTicksLabels.
            a.givenC = (a.givenC & ~A::LinkMask) | (A::LinkNoTicksLabels << index);
        }
        return m_input.shift();
    case Custom:
        // Both numbers are read on a first axis too, though they are not stored there; otherwise
        // they would be left in the input and be taken for the next option.
        if (!m_input.shift() || !m_input.number(n) || !m_input.number(m))
            return false;
        if (secondAxis) {
            a.givenC = (a.givenC & ~A::LinkMask) | A::LinkCustom;
            a.linkFactor = n;
            a.linkOffset = m;
        }
        return true;
    default: return m_input.syntaxError();
    }
}

bool ScriptOptionReader::axisLabel(ScriptAxisOptions &a)
{
    double n = 0;
    double m = 0;
    bool b = false;
    QString t;
    const int token = m_input.peek();
    // The word is shifted away before it is known to be valid, because each branch starts at its
    // value. An unknown word is caught by the default branch.
    if (!m_input.shift())
        return false;
    switch (token) {
    case Placement: {
        const int choice = m_input.peek();
        if (choice == Auto || choice == None) {
            a.givenB |= choice == Auto ? A::LabelsAuto : A::LabelsNone;
            return m_input.shift();
        }
        if (choice != EveryNth)
            return m_input.syntaxError();
        if (!m_input.shift() || !m_input.number(n))
            return false;
        a.givenB |= A::LabelsEveryNth;
        // The step is at least 1, so 0 and negative numbers mean that no label is skipped.
        a.labelEveryNth = qMax<qint16>(1, scriptInt16(n));
        return true;
    }
    case Format: {
        const int choice = m_input.peek();
        quint32 bit = 0;
        // The least number of digits: "general" and "engineering" need one, the other two may have
        // none. A 0 is therefore stored as 1 for "general" and as 0 for "fixed", and 20 becomes 16
        // for all four.
        int low = 0;
        switch (choice) {
        case General: bit = A::LabelGeneral; low = 1; break;
        case Fixed: bit = A::LabelFixed; break;
        case Scientific: bit = A::LabelScientific; break;
        case Engineering: bit = A::LabelEngineering; low = 1; break;
        default: return m_input.syntaxError();
        }
        if (!m_input.shift() || !m_input.number(n))
            return false;
        a.givenB |= bit;
        a.labelDigits = qint16(scriptClampedInt(n, low, 16));
        return true;
    }
    case Notation:
        if (!m_input.number(n))
            return false;
        a.givenB |= A::LabelNotationGiven;
        // Scripts count the notations from 1 and the record from 0, so 3 is stored as 2, and 9 is
        // first held to 5 and then stored as 4.
        a.labelNotation = qint16(scriptClampedInt(n, 1, 5) - 1);
        return true;
    case DateFormat:
    case TimeFormat:
        // The first number is the format, counted from 1, and the second the digits. A date format
        // of 14 with 5 digits is stored as 13 and 4. The digits share labelDigits with the number
        // formats, so the last option read sets them for all.
        if (!m_input.number(n) || !m_input.number(m))
            return false;
        if (token == DateFormat) {
            a.givenC |= A::DateFormatGiven;
            a.labelDateFormat = qint16(scriptClampedInt(n, 1, 14) - 1);
            a.labelDigits = qint16(scriptClampedInt(m, 1, 4));
        } else {
            a.givenC |= A::TimeFormatGiven;
            a.labelTimeFormat = qint16(scriptClampedInt(n, 1, 10) - 1);
            a.labelDigits = qint16(scriptClampedInt(m, 0, 16));
        }
        return true;
    case ShowTrailingZeros:
    case ShowThousands:
    case ShowPrefix:
    case ShowSuffix:
    case ShortDate: {
        if (!m_input.boolean(b))
            return false;
        // The pairs lie in two different words of the record. The pointer must be moved together
        // with the bits, or choose would change unrelated bits.
        quint32 *word = &a.givenB;
        quint32 yes = 0;
        quint32 no = 0;
        switch (token) {
        case ShowTrailingZeros: yes = A::TrailingZeros; no = A::NoTrailingZeros; break;
        case ShowThousands: yes = A::Thousands; no = A::NoThousands; break;
        case ShowPrefix: word = &a.givenC; yes = A::PrefixShown; no = A::PrefixHidden; break;
        case ShowSuffix: word = &a.givenC; yes = A::SuffixShown; no = A::SuffixHidden; break;
        default: word = &a.givenC; yes = A::ShortDate; no = A::LongDate; break;
        }
        choose(*word, b ? yes : no, b ? no : yes);
        return true;
    }
    case SetPrefix:
    case SetSuffix:
        if (!m_input.text(t))
            return false;
        if (token == SetPrefix) {
            // Giving a text also shows it. A later "no" from the show option hides the prefix
            // again but leaves the text and its bit in place.
            choose(a.givenC, A::PrefixShown | A::PrefixText, A::PrefixHidden);
            a.prefix = t;
        } else {
            choose(a.givenC, A::SuffixShown | A::SuffixText, A::SuffixHidden);
            a.suffix = t;
        }
        return true;
    default: return m_input.syntaxError();
    }
}

// Reads one option of the axis break into breakInfo. axisOption has already set BreakGiven, so any
// of these options makes the script's break record count, not just the one that shows the break.
bool ScriptOptionReader::axisBreak(ScriptAxisOptions &a)
{
    ABreakInfo &k = a.breakInfo;
    double n = 0;
    double m = 0;
    bool b = false;
    const int token = m_input.peek();
    if (!m_input.shift())
        return false;
    switch (token) {
    case ShowBreak:
        if (!m_input.boolean(b))
            return false;
        // The state is kept twice, as the BreakOn bit and in breakInfo, and both must change
        // together.
        choose(a.givenC, b ? quint32(A::BreakOn) : 0u, b ? 0u : quint32(A::BreakOn));
        k.breakOn = b;
        return true;
    case Omit:
        if (!m_input.limit(n) || !m_input.limit(m))
            return false;
        // The two ends are stored in the order written. This does not turn the break on; that is
        // left to the show option.
        k.omitFrom = n;
        k.omitTo = m;
        return true;
    case Position:
        if (!m_input.skipEquals())
            return false;
        if (m_input.peek() == Auto) {
            // Automatic is stored as 0, so a position of 0, or a negative one held to 0 below,
            // cannot be told from "auto".
            k.breakPosition = 0;
            return m_input.shift();
        }
        if (!m_input.number(n))
            return false;
        // NaN is taken out first because no comparison with it holds, which leaves limits nothing
        // to work with; 130 is stored as 100.
        k.breakPosition = std::isnan(n) ? 0 : qBound(0.0, n, 100.0);
        return true;
    case Width:
    case GapLength:
        // The width goes into gapWidth and the gap length into capLength, both cut to a whole
        // number from 0 to 400.
        if (!m_input.number(n))
            return false;
        (token == Width ? k.gapWidth : k.capLength) = scriptClampedInt(n, 0, 400);
        return true;
    case GapStyle: {
        const int choice = m_input.peek();
        const int style = choice == Plain ? 0 : choice == Flat ? 1 : choice == Slant ? 2 : choice == Curved ? 3 : -1;
        if (style < 0)
            return m_input.syntaxError();
        k.gapStyle = qint16(style);
        return m_input.shift();
    }
    case PostBreak: {
        const int kind = m_input.peek();
        if (kind != Interval && kind != Major && kind != Minor)
            return m_input.syntaxError();
        if (!m_input.shift())
            return false;
        const int choice = m_input.peek();
        if (kind == Interval) {
            // Code 0 is taken by "auto", so these scale codes are one higher than those of
            // scaleType: linear is 1 here and 0 there.
            const int scale = choice == Auto ? 0 : choice == Linear ? 1 : choice == Log ? 2 : choice == Ln ? 3
                : choice == Log2 ? 4 : -1;
            if (scale < 0)
                return m_input.syntaxError();
            k.postBreakIntervalChoice = qint16(scale);
            return m_input.shift();
        }
        const bool major = kind == Major;
        // The tick mode is 1 for automatic, 0 for a fixed count and 2 for an interval, which only
        // the major ticks may have. A fixed count is at least 1, so 0 is stored as 1.
        if (choice == Auto) {
            (major ? k.postBreakMajorTickMode : k.postBreakMinorTickMode) = 1;
            (major ? k.postBreakMajorCount : k.postBreakMinorCount) = 1;
            return m_input.shift();
        }
        if (choice == Fixed) {
            if (!m_input.shift() || !m_input.number(n))
                return false;
            (major ? k.postBreakMajorTickMode : k.postBreakMinorTickMode) = 0;
            (major ? k.postBreakMajorCount : k.postBreakMinorCount) = qMax<qint16>(1, scriptInt16(n));
            return true;
        }
        if (!major || choice != Interval)
            return m_input.syntaxError();
        if (!m_input.shift() || !m_input.skipEquals())
            return false;
        k.postBreakMajorTickMode = 2;
        if (m_input.peek() == String) {
            QString t;
            if (!m_input.text(t))
                return false;
            // The unit is read into a copy, so that the stored one changes only when
            // parseScriptInterval answers true.
            qint16 unit = k.postBreakStepUnit;
            if (parseScriptInterval(t, k.postBreakMajorStep, unit))
                k.postBreakStepUnit = unit;
            return true;
        }
        if (!m_input.number(n))
            return false;
        k.postBreakMajorStep = n;
        return true;
    }
    default: return m_input.syntaxError();
    }
}

// Reads the variables an option is for, as one number or as two joined by "to". Both are held to 1
// to 100 and put in order: "7 to 3" gives 3 to 7, "0 to 5" gives 1 to 5, and 250 alone gives 100
// to 100.
bool ScriptOptionReader::selector(int &first, int &last)
{
    double n = 0;
    double m = 0;
    if (!m_input.number(n))
        return false;
    m = n;
    if (m_input.peek() == To && (!m_input.shift() || !m_input.number(m)))
        return false;
    first = scriptClampedInt(n, 1, 100);
    last = scriptClampedInt(m, 1, 100);
    if (first > last)
        std::swap(first, last);
    return true;
}

bool ScriptOptionReader::lineStyle(qint16 &style)
{
    // The word "none" leaves this number as it is, so it has the same effect as writing 11.
    double n = 11;
    if (!m_input.skipEquals())
        return false;
    if (m_input.peek() == None) {
        if (!m_input.shift())
            return false;
    } else if (!m_input.number(n)) {
        return false;
    }
    style = scriptLineStyle(n);
    return true;
}

// Reads either a colour link for all variables or one property for a range of them. For a range
// the value is gathered in a local record and merged at the end, so an error on the way leaves the
// variables unchanged.
bool ScriptOptionReader::variableOption()
{
    using V = ScriptVariableOptions;
    PlotScriptState &s = plotScriptState();
    const int head = m_input.peek();
    // These two words are link options only when they come first; after a variable number they
    // name the fit line or drop line of those variables.
    if (head == CurveFit || head == DropLine) {
        // The link options of all variables.
        bool b = false;
        if (!m_input.shift())
            return false;
        if (m_input.peek() != LinkVariableColor)
            return m_input.syntaxError();
        if (!m_input.shift() || !m_input.boolean(b))
            return false;
        const qint32 yes = head == CurveFit ? ScriptVariableFlag::FitColourLinked : ScriptVariableFlag::DropColourLinked;
        const qint32 no = head == CurveFit ? ScriptVariableFlag::FitColourNotLinked : ScriptVariableFlag::DropColourNotLinked;
        setBits(s.variableFlags, b ? yes : no, b ? no : yes);
        return true;
    }
    int first = 0;
    int last = 0;
    if (!selector(first, last))
        return false;

    V value;
    double n = 0;
    const int token = m_input.peek();
    if (!m_input.shift())
        return false;
    switch (token) {
    case MarkerType:
        if (!m_input.number(n))
            return false;
        value.given = V::MarkerTypeGiven;
        // Scripts count markers from 1, so 1 is passed on as 0 and 61 as 60. A 0, or anything
        // below, is passed on as -1.
        value.markerType = markerCodeForNumber(scriptClampedInt(n, 0, 61) - 1);
        break;
    case MarkerSize:
        // After "custom" the number is the size itself, cut to a whole number and not below 0.
        // Without it scriptMarkerSize turns the number into a size.
        if (m_input.peek() == Custom) {
            if (!m_input.shift() || !m_input.number(n))
                return false;
            value.markerSize = qMax<qint16>(0, scriptInt16(n));
        } else {
            if (!m_input.number(n))
                return false;
            value.markerSize = scriptMarkerSize(n);
        }
        value.given = V::MarkerSizeGiven;
        break;
    case FillPattern:
        if (!m_input.number(n))
            return false;
        value.given = V::FillPatternGiven;
        // Patterns 1 to 24 are stored as 0 to 23; 30 is held to 24 and stored as 23.
        value.fillPattern = qint16(scriptClampedInt(n, 1, 24) - 1);
        break;
    case LineStyle:
        if (!lineStyle(value.lineStyle))
            return false;
        value.given = V::LineStyleGiven;
        break;
    case LineWidth:
        if (!m_input.number(n))
            return false;
        value.given = V::LineWidthGiven;
        value.lineWidth = scriptLineWidth(n);
        break;
    // "color" and "line color" mean the same and set the same field; the fill has its own.
    case Color:
    case LineColor:
    case FillColor:
        if (!m_input.number(n))
            return false;
        if (token == FillColor) {
            value.given = V::FillColorGiven;
            value.fillColor = scriptPaletteIndex(n);
        } else {
            value.given = V::ColorGiven;
            value.color = scriptPaletteIndex(n);
        }
        break;
    case ShowMarkers: {
        const int choice = m_input.peek();
        // These two modes have no spacing, so the spacing bit stays off and the merge keeps a
        // spacing given earlier.
        if (choice == None || choice == All) {
            value.given = V::MarkerModeGiven;
            value.markerMode = choice == None ? 0 : 2;
            if (!m_input.shift())
                return false;
            break;
        }
        if (choice != Fixed && choice != Percentage && choice != EveryNth)
            return m_input.syntaxError();
        if (!m_input.shift())
            return false;
        value.given = V::MarkerModeGiven | V::MarkerSpacingGiven;
        if (choice == Fixed && m_input.peek() == Custom) {
            if (!m_input.shift() || !m_input.number(n))
                return false;
            value.markerMode = 1;
            // A custom spacing is used as written but is at least 1, since it does not go through
            // scriptMarkerSpacing.
            value.markerSpacing = qMax<qint16>(1, scriptInt16(n));
            break;
        }
        if (!m_input.number(n))
            return false;
        // The modes are 0 for none, 1 for fixed, 2 for all, 3 for percentage and 4 for every nth.
        // The mode is set before the spacing because the next call needs it to convert the number.
        value.markerMode = qint16(choice == Fixed ? 1 : choice == Percentage ? 3 : 4);
        value.markerSpacing = scriptMarkerSpacing(value.markerMode, n);
        break;
    }
    case CurveFit: {
        const int what = m_input.peek();
        if (!m_input.shift())
            return false;
        if (what == LineStyle) {
            if (!lineStyle(value.fitLineStyle))
                return false;
            value.given = V::FitLineStyleGiven;
        } else if (what == LineWidth) {
            if (!m_input.number(n))
                return false;
            value.given = V::FitLineWidthGiven;
            value.fitLineWidth = scriptLineWidth(n);
        } else if (what == Color) {
            if (!m_input.number(n))
                return false;
            value.given = V::FitColorGiven;
            value.fitColor = scriptPaletteIndex(n);
        } else {
            return m_input.syntaxError();
        }
        break;
    }
    // Takes the axis first and then the property, so two words are shifted away before the value.
    // The X and Y drop lines have fields and bits of their own.
    case DropLine: {
        const int axis = m_input.peek();
        if (axis != X && axis != Y)
            return m_input.syntaxError();
        if (!m_input.shift())
            return false;
        const bool x = axis == X;
        const int what = m_input.peek();
        if (!m_input.shift())
            return false;
        if (what == LineStyle) {
            if (!lineStyle(x ? value.xDropStyle : value.yDropStyle))
                return false;
            value.given = x ? V::XDropStyleGiven : V::YDropStyleGiven;
        } else if (what == LineWidth) {
            if (!m_input.number(n))
                return false;
            value.given = x ? V::XDropWidthGiven : V::YDropWidthGiven;
            (x ? value.xDropWidth : value.yDropWidth) = scriptLineWidth(n);
        } else if (what == Color) {
            if (!m_input.number(n))
                return false;
            value.given = x ? V::XDropColorGiven : V::YDropColorGiven;
            (x ? value.xDropColor : value.yDropColor) = scriptPaletteIndex(n);
        } else {
            return m_input.syntaxError();
        }
        break;
    }
    default: return m_input.syntaxError();
    }
    // Variable v is kept at index v - 1. Numbers above VariableCount all fall on the last record,
    // which keeps the index inside the array.
    for (int v = first; v <= last; ++v)
        mergeVariableOptions(s.variableOptions[size_t(qMin(v, PlotScriptState::VariableCount) - 1)], value);
    return true;
}

// Adds one curve fit to a range of variables. The whole option is read before the loop at the end
// stores anything, so an error leaves the fits as they were.
bool ScriptOptionReader::fitOption()
{
    using F = ScriptFitOptions;
    PlotScriptState &s = plotScriptState();
    int first = 0;
    int last = 0;
    if (!selector(first, last))
        return false;
    double n = 0;
    double m = 0;
    const int token = m_input.peek();
    quint32 kind = 0;
    switch (token) {
    case Linear: kind = F::LinearFit; break;
    case Polynomial: kind = F::PolynomialFit; break;
    case Exp: kind = F::ExponentialFit; break;
    case Log: kind = F::LogarithmicFit; break;
    case Power: kind = F::PowerFit; break;
    case Smooth: kind = F::SmoothingFit; break;
    case Weighted: kind = F::WeightedFit; break;
    case CubicSpline: kind = F::CubicSplineFit; break;
    case Interpolate: kind = F::InterpolationFit; break;
    // A general fit has no kind bit of its own; its number goes into generalFits below.
    case General: break;
    default: return m_input.syntaxError();
    }
    if (!m_input.shift())
        return false;
    bool withParameter = false;
    // Only these fits take a number: the order, the weight or the number of the general fit.
    if (token == Polynomial || token == Weighted || token == General) {
        if (!m_input.number(n))
            return false;
        // "general N M": the token after N tells whether a parameter follows.
        if (token == General && m_input.peek() == Number) {
            if (!m_input.takeValue(m))
                return false;
            withParameter = true;
        }
    }
    for (int v = first; v <= last; ++v) {
        F &f = s.fitOptions[size_t(qMin(v, PlotScriptState::VariableCount) - 1)];
        // Fits are added to those already asked for, so linear and then power leaves both bits
        // set. The order and the weight exist once for a variable, and a later one replaces the
        // earlier.
        f.fitKinds |= kind;
        if (token == Polynomial)
            f.polynomialOrder = qint16(scriptClampedInt(n, 1, 9));
        else if (token == Weighted)
            f.weight = std::isnan(n) ? 0 : qBound(0.0, n, 100.0);
        else if (token == General) {
            // Fit number N has bit N - 1: 5 sets bit 4, which is 16. A 0 counts as fit 1 and 45 as
            // fit 30, so the shift stays within the 32 bits.
            f.generalFits |= 1u << (scriptClampedInt(n, 1, F::GeneralFitCount) - 1);
            if (withParameter)
                f.fitKinds |= F::GeneralWithParameter;
            f.generalParameter = withParameter ? scriptInt16(m) : 0;
        }
    }
    return true;
}
