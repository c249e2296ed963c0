/*
 * Runs one-line plot scripts through the parser and compares the values left in the plot script
 * state with the expected stored codes, clamps and flag bits. The main test is data driven: a row
 * pairs option text with a predicate, and the test body prepends the word "script", parses, then
 * hands the state to the predicate. The state is shared by the whole program, so it is replaced
 * before each test function and each row. The remaining tests call the conversion helpers directly
 * with values at and beyond their limits.
 */
#include "plot/MarkerCodeForNumber.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptStyleValues.h"
#include "plotscript/ScriptTextValues.h"
#include "support/CoreTestMain.h"
#include "support/RecordingPromptService.h"

#include <QtTest>

#include <functional>
#include <limits>

namespace {

using Check = std::function<bool(const PlotScriptState &)>;
using A = ScriptAxisOptions;
using V = ScriptVariableOptions;
using F = ScriptFitOptions;

// Loads the text into the shared state first, because the parser takes no arguments and reads from
// there. The tests take a return of 0 as success, with position at -1 afterwards.
int parse(const QString &text, int &position)
{
    loadPlotScriptState(text, position);
    return parsePlotScript();
}

// The rows below fix the index order: 0 is x, 1 is y, 2 is y2 and 3 is x2. Plot-wide options such
// as background colour are also read from index 0.
const ScriptAxisOptions &axis(const PlotScriptState &s, int i)
{
    return s.axisOptions[size_t(i)];
}

} // namespace

// QFETCH and addColumn carry the predicate through Qt's meta-type system, which needs this
// declaration at global scope and ahead of their use.
Q_DECLARE_METATYPE(Check)

class ScriptOptionsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void options_data();
    void options();
    void storedForms();
    void markerCodes();
    void intervals();
};

void ScriptOptionsTest::init()
{
    // Qt Test calls init before every row, so values stored by one row cannot satisfy or break the
    // predicate of the next.
    plotScriptState() = PlotScriptState();
    RecordingPromptService::installed()->clear();
}

void ScriptOptionsTest::options_data()
{
    QTest::addColumn<QString>("options");   // after "script"
    QTest::addColumn<Check>("check");
    using S = const PlotScriptState &;
    // The option text doubles as the row name, so a failure report shows the script that caused
    // it.
    auto row = [](const char *text, Check check) { QTest::newRow(text) << QString::fromUtf8(text) << check; };

    // Variables.
    row("variable 3 to 1 color 2", [](S s) {
        // Variable numbers start at 1 and storage at 0, and a reversed range covers the same
        // variables as 1 to 3. Colour 2 is stored as 2 + 7 = 9. The fourth variable shows that the
        // range stops where it should.
        return s.variableOptions[0].color == 9 && s.variableOptions[1].color == 9 && s.variableOptions[2].color == 9
            && s.variableOptions[0].given == V::ColorGiven && s.variableOptions[3].given == 0;
    });
    row("variable 0 line_width 20", [](S s) {
        return s.variableOptions[0].lineWidth == 9 && s.variableOptions[0].given == V::LineWidthGiven;
    });
    row("variable 100 fill_color -50 variable 250 to 1e30 line_color 99", [](S s) {
        // Both 100 and the range from 250 upwards clamp to variable 99, index 98, so the two
        // statements add up in one entry. The check on index 97 shows that clamping does not spill
        // into its neighbour.
        const V &v = s.variableOptions[98];
        return v.fillColor == 0 && v.color == 71 && v.given == (V::FillColorGiven | V::ColorGiven)
            && s.variableOptions[97].given == 0;
    });
    row("variable 2 marker_type 12 variable 2 marker_size 4 variable 2 fill_pattern 30", [](S s) {
        // Marker type 12 goes through the marker order as code 11, which gives 10, while size 4
        // comes from the size table as 3. Pattern 30 is held at 23.
        const V &v = s.variableOptions[1];
        return v.markerType == 10 && v.markerSize == 3 && v.fillPattern == 23
            && v.given == (V::MarkerTypeGiven | V::MarkerSizeGiven | V::FillPatternGiven);
    });
    row("variable 1 marker_size custom -4 variable 2 marker_size custom 1e30", [](S s) {
        // Custom sizes bypass the size table and are only clamped, here to 0 and to 32767, the
        // largest 16-bit signed value.
        return s.variableOptions[0].markerSize == 0 && s.variableOptions[1].markerSize == 32767;
    });
    row("variable 1 line_style 9 variable 2 line_style none variable 3 line_style = 0", [](S s) {
        return s.variableOptions[0].lineStyle == 9 && s.variableOptions[1].lineStyle == 8
            && s.variableOptions[2].lineStyle == 0;
    });
    row("variable 1 show_markers fixed custom 0 variable 2 show_markers percentage 99 variable 3 show_markers all",
        [](S s) {
            // A custom spacing of 0 is raised to 1, and percentage 99 takes the last table entry,
            // 5000. Choosing all markers sets the mode alone, so the spacing bit must stay clear.
            return s.variableOptions[0].markerMode == 1 && s.variableOptions[0].markerSpacing == 1
                && s.variableOptions[1].markerMode == 3 && s.variableOptions[1].markerSpacing == 5000
                && s.variableOptions[1].given == (V::MarkerModeGiven | V::MarkerSpacingGiven)
                && s.variableOptions[2].markerMode == 2 && s.variableOptions[2].given == V::MarkerModeGiven;
        });
    row("variable 4 curve_fit line_style none variable 4 curve_fit color 0 variable 4 drop_line y line_width 3 "
        "variable 4 drop_line x color -8",
        [](S s) {
            const V &v = s.variableOptions[3];
            return v.fitLineStyle == 8 && v.fitColor == 7 && v.yDropWidth == 2 && v.xDropColor == 0
                && v.given == (V::FitLineStyleGiven | V::FitColorGiven | V::YDropWidthGiven | V::XDropColorGiven);
        });
    row("set_variable_settings_defaults variable drop_line link_variable_color yes "
        "variable curve_fit link_variable_color no variable curve_fit link_variable_color = yes",
        [](S s) {
            // These options name no variable number and end up as plot-wide flags. The last of the
            // repeated curve_fit settings decides, and the equals sign is optional.
            return s.variableFlags
                == (ScriptVariableFlag::ResetVariableSettings | ScriptVariableFlag::DropColourLinked
                    | ScriptVariableFlag::FitColourLinked);
        });
    // Fits.
    row("add_fit 2 general 45", [](S s) {
        // Equation n is bit n - 1, and 45 is clamped to 30, hence bit 29. Without a parameter the
        // equation is recorded only in this mask, so fitKinds stays 0.
        const F &f = s.fitOptions[1];
        return f.generalFits == (1u << 29) && f.fitKinds == 0 && f.generalParameter == 0;
    });
    row("add_fit 1 general 0 3 add_fit 1 polynomial 12 add_fit 1 weighted -5 add_fit 3 to 2 smooth", [](S s) {
        // The second number after general is what adds the GeneralWithParameter kind. Equation 0
        // becomes 1, order 12 becomes 9 and weight -5 becomes 0.
        const F &f = s.fitOptions[0];
        return f.generalFits == 1u && f.generalParameter == 3
            && f.fitKinds == (F::GeneralWithParameter | F::PolynomialFit | F::WeightedFit) && f.polynomialOrder == 9
            && f.weight == 0 && s.fitOptions[1].fitKinds == F::SmoothingFit && s.fitOptions[2].fitKinds == F::SmoothingFit;
    });
    row("add_fit 200 linear add_fit 99 exp add_fit 5 cubic_spline add_fit 5 interpolate add_fit 5 log add_fit 5 power",
        [](S s) {
            // Fit kinds accumulate: a later add_fit for the same variable adds its bit and keeps
            // the earlier ones.
            return s.fitOptions[98].fitKinds == (F::LinearFit | F::ExponentialFit)
                && s.fitOptions[4].fitKinds
                == (F::CubicSplineFit | F::InterpolationFit | F::LogarithmicFit | F::PowerFit);
        });
    // Axes.
    row("x axis reverse yes x axis reverse no", [](S s) {
        return (axis(s, 0).givenA & (A::Reversed | A::NotReversed)) == A::NotReversed;
    });
    row("y2 axis link custom 2 5", [](S s) {
        return axis(s, 2).givenC == A::LinkCustom && axis(s, 2).linkFactor == 2 && axis(s, 2).linkOffset == 5;
    });
    row("y axis link custom 2 5 x axis link show_ticks", [](S s) {
        // Only the secondary axes can be linked. For x and y the statement still parses, but it
        // must leave neither a flag nor a factor behind.
        return axis(s, 1).givenC == 0 && axis(s, 1).linkFactor == 0 && axis(s, 0).givenC == 0;
    });
    row("x2 axis link custom 1 1 x2 axis link show_ticks_labels", [](S s) {
        // The x2 link code sits two bits above the y2 one in the same word. A second link
        // statement replaces the first, so no custom bits remain.
        return axis(s, 3).givenC == (A::LinkNoTicksLabels << 2);
    });
    row("y axis label format general 0 x axis label format fixed 0", [](S s) {
        // Zero digits are allowed for the fixed format, but the general format needs at least one.
        return axis(s, 1).labelDigits == 1 && axis(s, 1).givenB == A::LabelGeneral && axis(s, 0).labelDigits == 0
            && axis(s, 0).givenB == A::LabelFixed;
    });
    row("y axis label format engineering 99 x axis label notation 9", [](S s) {
        return axis(s, 1).labelDigits == 16 && axis(s, 0).labelNotation == 4;
    });
    row("interior color -1 background color 70", [](S s) {
        return axis(s, 0).interiorColor == -1 && axis(s, 0).backgroundColor == 71
            && axis(s, 0).givenC == (A::InteriorColorGiven | A::BackgroundColorGiven);
    });
    row("interior color transparent background color = -2", [](S s) {
        // For the interior, -1 means transparent and is kept as it is, whereas -2 for the
        // background is an ordinary colour and becomes -2 + 7 = 5.
        return axis(s, 0).interiorColor == -1 && axis(s, 0).backgroundColor == 5;
    });
    row("y axis break width 1000 y axis break position -5", [](S s) {
        return axis(s, 1).breakInfo.gapWidth == 400 && axis(s, 1).breakInfo.breakPosition == 0
            && axis(s, 1).givenC == A::BreakGiven;
    });
    row("x axis break show_break yes x axis break omit 3 5 x axis break gap_length -1e999 x axis break gap_style slant",
        [](S s) {
            // The literal -1e999 is beyond the range of a double and must still end at the lower
            // limit, 0.
            const ABreakInfo &b = axis(s, 0).breakInfo;
            return b.breakOn && b.omitFrom == 3 && b.omitTo == 5 && b.capLength == 0 && b.gapStyle == 2
                && axis(s, 0).givenC == (A::BreakOn | A::BreakGiven);
        });
    row("x axis break post_break interval log x axis break post_break major fixed 0 "
        "x axis break post_break minor auto x axis break post_break major interval \"3 hours\"",
        [](S s) {
            // The later interval form switches the major mode to 2 and stores step 3 with unit 2
            // for hours, but the count of 1 from the earlier fixed form stays.
            const ABreakInfo &b = axis(s, 0).breakInfo;
            return b.postBreakIntervalChoice == 2 && b.postBreakMajorCount == 1 && b.postBreakMinorTickMode == 1
                && b.postBreakMajorTickMode == 2 && b.postBreakMajorStep == 3 && b.postBreakStepUnit == 2;
        });
    row("x axis major interval \"2 days\"", [](S s) {
        return axis(s, 0).majorValue == 2 && axis(s, 0).intervalUnit == 3
            && axis(s, 0).givenB == A::MajorInterval && axis(s, 0).givenC == A::IntervalUnitGiven;
    });
    row("x axis major interval \"10:30:00\"", [](S s) {
        // A clock time becomes seconds, 10 * 3600 + 30 * 60 = 37800, and sets no unit flag, unlike
        // "2 days" above.
        return axis(s, 0).majorValue == 37800 && axis(s, 0).givenB == A::MajorInterval && axis(s, 0).givenC == 0;
    });
    row("y axis levels quantity fixed 2.7 y axis minor quantity fixed 1e9 x axis major quantity auto", [](S s) {
        return axis(s, 1).majorValue == 2 && axis(s, 1).minorCount == 32767
            && axis(s, 1).givenB == (A::MajorFixed | A::MinorFixed) && axis(s, 0).givenB == A::MajorAuto;
    });
    row("x axis limits 1 \"1/2/1904\" y axis limits maximum auto y axis limits minimum = 4 y axis auto", [](S s) {
        // Dates are stored as seconds from 1 January 1904, so the following day is 86400. The
        // final auto changes the limits bits in givenA and leaves the single-ended flags in givenB
        // alone.
        return (axis(s, 0).givenA & A::LimitsMask) == A::LimitsFixed && axis(s, 0).minimum == 1
            && axis(s, 0).maximum == 86400 && axis(s, 1).givenB == (A::MaximumAuto | A::MinimumFixed)
            && axis(s, 1).minimum == 4 && (axis(s, 1).givenA & A::LimitsMask) == A::LimitsAuto;
    });
    row("x axis position at 3 x axis position default y axis linear y axis log2 y axis title \"T\"", [](S s) {
        // Position flags accumulate, but default puts the value back to 0. For the scale, the last
        // statement wins.
        return axis(s, 0).givenA == (A::PositionAt | A::PositionDefault) && axis(s, 0).positionValue == 0
            && axis(s, 1).scaleType == 3 && axis(s, 1).title == QStringLiteral("T")
            && axis(s, 1).givenA == (A::ScaleGiven | A::TitleGiven);
    });
    row("x axis major tick both x axis minor grid none x axis major grid color 5", [](S s) {
        return axis(s, 0).givenA == ((A::MajorTicksIn << 2) | (A::MinorGridGray << 2))
            && axis(s, 0).givenB == A::MajorGridColorGiven && axis(s, 0).majorGridColor == 12;
    });
    row("x axis minor tick color 1 x axis link minor tick color x axis minor grid color 2", [](S s) {
        // Linking the tick colour adds a flag without erasing the colour given before it, so 1 + 7
        // = 8 is still stored.
        return axis(s, 0).givenB
            == (A::MinorTickColorGiven | A::MinorTickColorFollows | A::MinorGridColorGiven | A::MinorGridColorOwn)
            && axis(s, 0).minorTickColor == 8 && axis(s, 0).minorGridColor == 9;
    });
    row("x axis label set_prefix \"$\" x axis label show_prefix no x axis label date_format 20 9 "
        "x axis label placement every_nth -3",
        [](S s) {
            // Hiding the prefix keeps its text. The second date_format number shares labelDigits
            // with the numeric formats and is held at 4 here.
            return axis(s, 0).givenC == (A::PrefixHidden | A::PrefixText | A::DateFormatGiven)
                && axis(s, 0).prefix == QStringLiteral("$") && axis(s, 0).labelDateFormat == 13
                && axis(s, 0).labelDigits == 4 && axis(s, 0).labelEveryNth == 1
                && axis(s, 0).givenB == A::LabelsEveryNth;
        });
    // Plot-wide, histogram and bubbles.
    row("exchange_xy yes exchange_xy no major tick inside_length 4 tick thickness 2 axis thickness 99", [](S s) {
        return axis(s, 0).givenA == A::AxesNotSwapped && axis(s, 0).majorInsideLength == 4
            && axis(s, 0).tickThickness == 150 && axis(s, 0).axisThickness == 1000
            && axis(s, 0).givenC == (A::MajorInsideLengthGiven | A::TickThicknessGiven | A::AxisThicknessGiven);
    });
    row("set_axis_options_defaults", [](S s) { return axis(s, 0).givenC == A::AxisDefaults; });
    row("bubble_scale area max_bubble_size 1000", [](S s) {
        return s.bubbleScale == 1 && s.maxBubbleSize == 300 && s.bubbleFlags == 3;
    });
    row("hist_options bin_count 1e9 hist_options bin_size = auto", [](S s) {
        return s.binCount == 32767
            && s.histogramFlags == (ScriptHistogramFlag::FixedBinCount | ScriptHistogramFlag::BinsBySize);
    });
    row("hist_options bin_size 2.5 hist_options bin_ref_location middle hist_options bin_ref_location edge "
        "hist_options expand_limits yes hist_options bins_added -1e30 hist_options bins_subtracted 3",
        [](S s) {
            namespace H = ScriptHistogramFlag;
            // The bin reference is exclusive, so edge removes middle. Added bins are clamped to
            // the 16-bit minimum, -32768.
            return s.binSize == 2.5 && s.binsAdded == -32768 && s.binsSubtracted == 3
                && s.histogramFlags
                == (H::BinsBySize | H::FixedBinSize | H::ReferenceAtEdge | H::ExpandLimits | H::BinsAddedGiven
                    | H::BinsSubtractedGiven);
        });
}

void ScriptOptionsTest::options()
{
    QFETCH(QString, options);
    QFETCH(Check, check);
    int position = 0;
    QCOMPARE(parse(QStringLiteral("script ") + options, position), 0);
    // Position began at 0, so -1 shows that the parse itself changed it.
    QCOMPARE(position, -1);
    QVERIFY(check(plotScriptState()));
    // The next script statement starts with the options reset.
    QCOMPARE(parse(QStringLiteral("script"), position), 0);
    // No init runs between the two parses, so cleared flags here must come from the script
    // statement.
    for (const ScriptAxisOptions &a : plotScriptState().axisOptions)
        QVERIFY(a.givenA == 0 && a.givenB == 0 && a.givenC == 0);
    QCOMPARE(plotScriptState().variableOptions[0].given, 0u);
}

void ScriptOptionsTest::storedForms()
{
    // Every table entry, and the limits on both sides.
    const int sizes[] = {0, 0, 1, 2, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 30};
    for (int n = 0; n <= 14; ++n)
        QCOMPARE(int(scriptMarkerSize(n)), sizes[n]);
    const int fixed[] = {2, 2, 3, 4, 5, 6, 10, 15, 20, 30, 50, 50};
    // The first argument is the marker mode: 1 for fixed, 3 for percentage and 4 for every nth,
    // each with its own table.
    for (int n = 0; n <= 11; ++n)
        QCOMPARE(int(scriptMarkerSpacing(1, n)), fixed[n]);
    const int percent[] = {5, 5, 10, 20, 50, 100, 200, 300, 500, 1000, 2000, 3000, 5000, 5000};
    for (int n = 0; n <= 13; ++n)
        QCOMPARE(int(scriptMarkerSpacing(3, n)), percent[n]);
    const int nth[] = {2, 2, 3, 4, 5, 10, 20, 30, 50, 100, 200, 500, 1000, 1000};
    for (int n = 0; n <= 13; ++n)
        QCOMPARE(int(scriptMarkerSpacing(4, n)), nth[n]);
    const int thickness[] = {100, 100, 150, 200, 300, 400, 500, 600, 700, 800, 1000, 1000};
    for (int t = 0; t <= 11; ++t)
        QCOMPARE(int(scriptThickness(t)), thickness[t]);
    // Code 8, the one that none gives, is out of sequence: it belongs to script number 11, while 9
    // and 10 map to themselves.
    const int styles[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8, 8};
    for (int s = 0; s <= 12; ++s)
        QCOMPARE(int(scriptLineStyle(s)), styles[s]);
    QCOMPARE(int(scriptLineWidth(0)), 0);
    // The fraction is dropped before the step down by one: 5.9 becomes 5, then 4. Rounding would
    // give 5.
    QCOMPARE(int(scriptLineWidth(5.9)), 4);
    QCOMPARE(int(scriptLineWidth(1e300)), 9);
    QCOMPARE(int(scriptPaletteIndex(-8)), 0);
    // The palette offset is 7 and the result is held within 0 to 71, so -8 would be -1 and becomes
    // 0.
    QCOMPARE(int(scriptPaletteIndex(0)), 7);
    QCOMPARE(int(scriptPaletteIndex(64)), 71);
    QCOMPARE(int(scriptPaletteIndex(-std::numeric_limits<double>::infinity())), 0);
    // Not-a-number is treated like 0 and gives 7.
    QCOMPARE(int(scriptPaletteIndex(std::nan(""))), 7);
}

void ScriptOptionsTest::markerCodes()
{
    // The marker order of scripts: 0-9, 22, 10-19, 23, 20, 24-59, 21, 0.
    QVector<int> expected;
    for (int k = 0; k <= 9; ++k)
        expected << k;
    expected << 22;
    for (int k = 11; k <= 20; ++k)
        expected << k - 1;
    expected << 23 << 20;
    for (int k = 23; k <= 58; ++k)
        expected << k + 1;
    expected << 21 << 0;
    QCOMPARE(expected.size(), 61);
    for (int k = 0; k <= 60; ++k)
        QCOMPARE(int(markerCodeForNumber(k)), expected.at(k));
    // Numbers outside the 61 entries fall back to code 0 instead of the nearest entry.
    QCOMPARE(int(markerCodeForNumber(-5)), 0);
    QCOMPARE(int(markerCodeForNumber(61)), 0);
    QCOMPARE(int(markerCodeForNumber(1000000)), 0);
    // Through the option: marker number N is code N - 1.
    int position = 0;
    QCOMPARE(parse(QStringLiteral("script variable 1 marker_type 23 variable 2 marker_type 1e30 "
                                  "variable 3 marker_type -1e30 variable 4 marker_type 60"),
                   position),
             0);
    // Marker 23 is looked up as 22, which holds 20. Likewise marker 60 is looked up as 59, which
    // holds 21.
    QCOMPARE(int(plotScriptState().variableOptions[0].markerType), 20);
    QCOMPARE(int(plotScriptState().variableOptions[1].markerType), 0);
    QCOMPARE(int(plotScriptState().variableOptions[2].markerType), 0);
    QCOMPARE(int(plotScriptState().variableOptions[3].markerType), 21);
}

void ScriptOptionsTest::intervals()
{
    double value = 0;
    // Starting from 9, a value none of these units uses, shows whether the call wrote the unit.
    qint16 unit = 9;
    QVERIFY(parseScriptInterval(QStringLiteral("5 weeks"), value, unit));
    QCOMPARE(value, 5.0);
    QCOMPARE(unit, qint16(4));
    unit = 9;
    QVERIFY(parseScriptInterval(QStringLiteral("0 min"), value, unit));
    // A zero count is raised to 1.
    QCOMPARE(value, 1.0);
    QCOMPARE(unit, qint16(1));
    unit = 9;
    // False means that no unit was found, not that the text was rejected: the value is still set
    // to 3600 seconds and the unit is left untouched.
    QVERIFY(!parseScriptInterval(QStringLiteral("01:00:00"), value, unit));
    QCOMPARE(value, 3600.0);
    QCOMPARE(unit, qint16(9));
}

ZP_CORE_TEST_MAIN(ScriptOptionsTest)
#include "tst_ScriptOptions.moc"
