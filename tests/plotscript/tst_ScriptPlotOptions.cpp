/*
 * Each test turns a string of script options into changes of an in-memory plot and checks the
 * settings that come out. The text goes through the parser into one program-wide parser state, and
 * applying that state writes it into the plot, so a script has to be parsed before it is applied.
 * Applying does not empty the state, and some tests rely on this by applying the same options
 * twice. The plot also keeps its settings from one script to the next within a test, so later
 * checks can depend on earlier scripts. The last test adds a data window, because curve fits are
 * stored on worksheet columns and not in the plot.
 */
#include "core/PlotTypeCodes.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptPlotOptions.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#include <memory>

namespace {

using A = ScriptAxisOptions;

// Streams the settings into memory so that two of them can be compared byte for byte. The
// comparison covers just what write() puts out; a field it does not stream would go unnoticed.
QByteArray settingsBytes(const PlotSettings &s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    s.write(out);
    return bytes;
}

// A plot of a type with the settings of a new plot.
std::unique_ptr<Plot> newPlot(int type)
{
    // The type is assigned after the reset, so the reset cannot replace it.
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), nullptr);
    plot->settings.resetToDefaults();
    plot->settings.plotType = type;
    return plot;
}

// The word "script" is put in front here, so callers pass the options alone. A parse failure is
// recorded by QCOMPARE, which then returns from this helper and not from the calling test; the
// caller still goes on to apply the state.
void script(const QString &options)
{
    int position = 0;
    loadPlotScriptState(QStringLiteral("script ") + options, position);
    QCOMPARE(parsePlotScript(), 0);
}

int apply(Plot &plot)
{
    // The flags start from 0, so the result holds only what this one run reported.
    int flags = 0;
    applyScriptPlotOptions(plot, flags);
    return flags;
}

} // namespace

class ScriptPlotOptionsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void resetStateChangesNothing();
    void limitsRefreshSavedLimits();
    void tickCounts();
    void axisRows();
    void links();
    void breaks();
    void variablesAndFrame();
    void fitsOnDataWindows();
};

void ScriptPlotOptionsTest::init()
{
    // Qt Test calls init() before each test function. The state outlives a test, so without this
    // the options of one test would still be there in the next.
    plotScriptState() = PlotScriptState();
}

void ScriptPlotOptionsTest::resetStateChangesNothing()
{
    for (int type : {PlotType::Line, PlotType::DoubleY, PlotType::Polar, PlotType::Histogram, PlotType::Column}) {
        std::unique_ptr<Plot> plot = newPlot(type);
        PlotSettings &s = plot->settings;
        // A template with a break, and minor colours apart from major ones.
        s.axes.yAxis.breakInfo.breakOn = true;
        s.axes.yAxis.breakInfo.omitFrom = 10;
        s.axes.yAxis.breakInfo.omitTo = 20;
        // The x axis keeps its default link settings, so applying even an empty script copies the
        // major tick colour over this 30. The x2 axis has its grid link turned off below, and its
        // 31 has to survive.
        s.axes.xAxis.position.minorTickColor = 30;
        s.axes.x2Axis.position.linkGridColors = false;
        s.axes.x2Axis.position.minorGridColor = 31;
        PlotSettings expected = s;
        expected.axes.xAxis.position.minorTickColor = expected.axes.xAxis.position.majorTickColor;

        script(QString());
        // An empty script still reports that a script was applied, and reports nothing else.
        QCOMPARE(apply(*plot), int(ScriptRunFlag::ScriptApplied));
        QCOMPARE(settingsBytes(s), settingsBytes(expected));
        // After a run the options are reset again; applying them changes
        // nothing further.
        plotScriptState().resetScriptOptions();
        // The flags do not matter here; this second run shows that applying reset options to
        // settings already brought in line leaves every streamed byte as it was.
        apply(*plot);
        QCOMPARE(settingsBytes(s), settingsBytes(expected));
    }
}

void ScriptPlotOptionsTest::limitsRefreshSavedLimits()
{
    std::unique_ptr<Plot> plot = newPlot(PlotType::Scatter);
    PlotSettings &s = plot->settings;
    // Written directly, so the saved limits do not know about this 77 yet. It makes the later
    // comparison prove that the refresh takes in the other axes and not just the y axis named in
    // the script.
    s.axes.x2Axis.limits.maximum = 77;
    script(QStringLiteral("y axis limits 2 \"1/2/1904\""));
    apply(*plot);
    QVERIFY(s.axes.yAxis.limits.isMinMaxFixed());
    QCOMPARE(s.axes.yAxis.limits.minimum, 2.0);
    // A quoted date is turned into seconds counted from 1 January 1904. The second of January is
    // one day later: 24 * 60 * 60 = 86400.
    QCOMPARE(s.axes.yAxis.limits.maximum, 86400.0);
    QVERIFY(s.preZoomLimits == s.axes.copyLimits());
    QCOMPARE(s.axes.copyLimits(), s.preZoomLimits);
    // Limits given one by one do not count as given limits.
    const Limits saved = s.preZoomLimits;
    // Minimum and maximum arrive here as separate options, and one of them is automatic. The axis
    // itself changes, but the saved limits stay as the first script left them.
    script(QStringLiteral("x axis limits maximum 5 x axis limits minimum auto x axis limits anchor 1"));
    apply(*plot);
    QCOMPARE(s.axes.xAxis.limits.maximum, 5.0);
    QVERIFY(s.axes.xAxis.limits.isMaxFixed() && !s.axes.xAxis.limits.isMinFixed());
    QVERIFY(!s.axes.xAxis.limits.anchorAutomatic);
    QVERIFY(s.preZoomLimits == saved);
}

void ScriptPlotOptionsTest::tickCounts()
{
    // Counts are rounded to the nearest whole number with the half going up, so 2.5 gives 3 and
    // 2.49 gives 2. Results below 1 are raised to 1, a value too large for an int stops at
    // 2147483647, and a value that is not a number gives 1.
    const struct {
        double value;
        int count;
    } cases[] = {{2.5, 3}, {2.49, 2}, {0, 1}, {-7, 1}, {1e30, 2147483647}, {std::nan(""), 1}};
    for (const auto &c : cases) {
        std::unique_ptr<Plot> plot = newPlot(PlotType::Line);
        plotScriptState().resetScriptOptions();
        ScriptAxisOptions &y = plotScriptState().axisOptions[PlotScriptState::YAxis];
        // The parser is bypassed here, so the test sets the bits that mark both values as given.
        // The numbers go into the state as they are, including the one that is not a number.
        y.givenB = A::MajorFixed | A::MinorFixed;
        y.majorValue = c.value;
        y.minorCount = c.value;
        apply(*plot);
        QCOMPARE(plot->settings.axes.yAxis.majorTics.tickMode, qint16(ATics::FixedCount));
        QCOMPARE(plot->settings.axes.yAxis.majorTics.count, c.count);
        QCOMPARE(plot->settings.axes.yAxis.minorTics.count, c.count);
    }
}

void ScriptPlotOptionsTest::axisRows()
{
    std::unique_ptr<Plot> plot = newPlot(PlotType::Line);
    PlotSettings &s = plot->settings;
    // Options are taken in the order of the text, and a later one replaces an earlier one for the
    // same setting. The major interval is given twice for this reason, first as 2.5 and at the end
    // as "4 hours".
    script(QStringLiteral(
        "x axis log x axis reverse yes x axis show_axis no x axis position at 4 x axis major tick out "
        "x axis minor tick none x axis major grid solid x axis minor grid gray x axis major interval 2.5 "
        "x axis minor quantity auto x axis major tick color 3 x axis minor tick color 4 x axis color 5 "
        "x axis label placement every_nth 3 x axis label format scientific 3 x axis label notation 3 "
        "x axis label show_trailing_zeros yes x axis label show_thousands no x axis label set_suffix \" s\" "
        "x axis label short_date yes x axis label time_format 3 2 x axis major interval \"4 hours\""));
    apply(*plot);
    const Axis &x = s.axes.xAxis;
    QCOMPARE(x.position.scaleType, qint16(1));
    QVERIFY(x.position.reverseDirection);
    QVERIFY(x.isNoAxis());
    QCOMPARE(x.position.positionMode, qint16(AxisPosition::AtValue));
    QCOMPARE(x.position.positionValue, 4.0);
    QVERIFY(!x.majorTics.insideTicks && x.majorTics.outsideTicks);
    QVERIFY(!x.minorTics.insideTicks && !x.minorTics.outsideTicks);
    QCOMPARE(x.majorTics.grid, qint16(ATics::SolidGrid));
    QCOMPARE(x.minorTics.grid, qint16(ATics::GreyGrid));
    QCOMPARE(x.majorTics.tickMode, qint16(ATics::FixedInterval));
    // The last interval wins, and its text is split: 4 becomes the step and "hours" becomes the
    // unit kept with the limits.
    QCOMPARE(x.majorTics.step, 4.0);
    QCOMPARE(x.limits.stepUnit, qint16(ALimits::Hours));
    QCOMPARE(x.minorTics.tickMode, qint16(ATics::AutomaticTicks));
    // Script colours are stored 7 higher than they are written: 3 becomes 10 here, 4 becomes 11
    // for the minor ticks, and 5 becomes 12 for the axis.
    QCOMPARE(x.position.majorTickColor, qint16(10));
    QCOMPARE(x.position.minorTickColor, qint16(11));
    // Major and minor ticks were given different colours, so they can no longer count as linked.
    QVERIFY(!x.position.linkTickColors);
    QCOMPARE(x.position.axisColor, qint16(12));
    // One option fills two fields: every_nth selects the placement, and the 3 behind it goes into
    // everyNth unchanged.
    QCOMPARE(x.position.labelPlacement, qint16(AxisPosition::EveryNthTick));
    QCOMPARE(x.position.everyNth, qint16(3));
    QCOMPARE(x.labelFormat.notation, qint16(0));
    // The time format came last: its digits.
    QCOMPARE(x.labelFormat.digits, qint16(2));
    // The script counts formats from 1 and the settings from 0, so time format 3 is stored as 2.
    // The second number of that option went into the digits as it was.
    QCOMPARE(x.labelFormat.timeFormat, qint16(2));
    QVERIFY(x.labelFormat.usesTimeCode());
    // The script's label notation ends up in a few bits of optionsB and not in the notation field.
    // Choice 3 gives the times-ten style; choice 1, further down, leaves those bits at 0.
    QCOMPARE(x.labelFormat.optionsB & LabelFormat::ExponentStyleMask, int(LabelFormat::ExponentTimesTen));
    QVERIFY(x.labelFormat.showTrailingZeros() && !x.labelFormat.showThousands());
    // Giving a suffix text also turns the suffix on, and the text keeps the leading space from
    // inside the quotes.
    QVERIFY(x.labelFormat.showSuffix() && x.labelFormat.shortYear());
    QCOMPARE(x.labelFormat.suffix, QStringLiteral(" s"));
    // The date format's digits choose the parts.
    script(QStringLiteral("y axis label date_format 2 2 y axis label notation 1"));
    apply(*plot);
    // Unlike the time format above, where a 2 stayed 2, the second number of a date format of 2 is
    // stored as 3.
    QCOMPARE(s.axes.yAxis.labelFormat.digits, qint16(3));
    QCOMPARE(s.axes.yAxis.labelFormat.dateFormat, qint16(1));
    QVERIFY(!s.axes.yAxis.labelFormat.usesTimeCode());
    QCOMPARE(s.axes.yAxis.labelFormat.optionsB & LabelFormat::ExponentStyleMask, 0);
    // Axis defaults first, then the script's own values.
    s.axes.tickThickness = 700;
    script(QStringLiteral("set_axis_options_defaults y axis linear grid thickness 3"));
    apply(*plot);
    AxisOptions defaults;
    defaults.resetToDefaults();
    QCOMPARE(s.axes.tickThickness, defaults.tickThickness);
    // The thickness comes from the script and is still there after the reset to defaults, which
    // shows the order of the two steps. The script's 3 is stored as 200.
    QCOMPARE(s.axes.gridThickness, qint16(200));
    // The whole x axis is compared because the long script at the start of this test changed many
    // of its parts on the same plot, and all of them have to be back at their defaults.
    QVERIFY(s.axes.xAxis == defaults.xAxis);
}

void ScriptPlotOptionsTest::links()
{
    {
        // On a double-y plot the y link refuses both kinds of request, a custom link as well as a
        // plain mode word. The polar plot below refuses the custom link alone.
        std::unique_ptr<Plot> plot = newPlot(PlotType::DoubleY);
        const ALink before = plot->settings.axes.yLink;
        script(QStringLiteral("y2 axis link custom 3 4"));
        apply(*plot);
        QVERIFY(plot->settings.axes.yLink == before);
        script(QStringLiteral("y2 axis link no_ticks_labels"));
        apply(*plot);
        QVERIFY(plot->settings.axes.yLink == before);
    }
    {
        std::unique_ptr<Plot> plot = newPlot(PlotType::Polar);
        const ALink before = plot->settings.axes.yLink;
        script(QStringLiteral("y2 axis link custom 3 4"));
        apply(*plot);
        QVERIFY(plot->settings.axes.yLink == before);
        for (int mode = 0; mode <= 2; ++mode) {
            // The position of a word in this array is also the link mode it has to produce, so the
            // order of the words matters.
            const char *words[] = {"no_ticks_labels", "show_ticks", "show_ticks_labels"};
            script(QStringLiteral("y2 axis link %1").arg(QLatin1String(words[mode])));
            apply(*plot);
            QCOMPARE(plot->settings.axes.yLink.linkMode, qint16(mode));
        }
    }
    {
        std::unique_ptr<Plot> plot = newPlot(PlotType::Line);
        script(QStringLiteral("x2 axis link custom 2 0"));
        apply(*plot);
        // A reference into the plot's settings, so the second group of checks below reads the
        // values written by the second script.
        const ALink &l = plot->settings.axes.xLink;
        QCOMPARE(l.linkMode, qint16(ALink::CustomTicksAndLabels));
        QCOMPARE(l.linearA, 2.0);
        QCOMPARE(l.powerA, 2.0);
        // Both script numbers go into a linear pair and a power pair. On a linear axis a second
        // number of 0 becomes 1 in the linear pair, giving 2 and 1, while the power pair keeps 2
        // and 0. On a log axis it is the power pair whose zeros are replaced.
        QCOMPARE(l.linearB, 1.0);
        QCOMPARE(l.powerB, 0.0);
        // On a log scale a zero factor and a zero offset become 1.
        script(QStringLiteral("x2 axis log x2 axis link custom 0 0"));
        apply(*plot);
        QCOMPARE(l.linearA, 0.0);
        QCOMPARE(l.powerA, 1.0);
        QCOMPARE(l.linearB, 0.0);
        QCOMPARE(l.powerB, 1.0);
    }
    // For these types the x link is left as it was, although the script asks for a custom one.
    for (int type : {PlotType::Column, PlotType::DoubleX}) {
        std::unique_ptr<Plot> plot = newPlot(type);
        const ALink before = plot->settings.axes.xLink;
        script(QStringLiteral("x2 axis link custom 5 5"));
        apply(*plot);
        QVERIFY(plot->settings.axes.xLink == before);
    }
    {
        std::unique_ptr<Plot> plot = newPlot(PlotType::Probability);
        // A probability plot refuses the x link depending on this setting: with 1 the link stays
        // unchanged, with 0 it is accepted.
        plot->settings.generalOptions.probabilityScale = 1;
        const ALink before = plot->settings.axes.xLink;
        script(QStringLiteral("x2 axis link custom 5 5"));
        apply(*plot);
        QVERIFY(plot->settings.axes.xLink == before);
        plot->settings.generalOptions.probabilityScale = 0;
        // No new script is parsed here. The custom link is still in the parser state from the run
        // before, so only the scale setting differs between the two outcomes.
        apply(*plot);
        QCOMPARE(plot->settings.axes.xLink.linkMode, qint16(ALink::CustomTicksAndLabels));
    }
}

void ScriptPlotOptionsTest::breaks()
{
    std::unique_ptr<Plot> plot = newPlot(PlotType::Line);
    Axis &y = plot->settings.axes.yAxis;
    script(QStringLiteral("y axis break show_break yes y axis break omit 10 20 y axis break post_break interval log "
                          "y axis break post_break major fixed 4"));
    apply(*plot);
    QVERIFY(y.breakInfo.breakOn);
    QCOMPARE(y.breakInfo.omitFrom, 10.0);
    QCOMPARE(y.breakInfo.omitTo, 20.0);
    // A log10 part after a linear axis: its tick modes go back to automatic.
    QCOMPARE(y.breakInfo.postBreakMajorTickMode, qint16(1));
    QCOMPARE(y.breakInfo.postBreakMinorTickMode, qint16(1));
    // Another option of the break alone leaves it on only with show_break.
    script(QStringLiteral("y axis break width 30"));
    apply(*plot);
    QVERIFY(!y.breakInfo.breakOn);
    script(QStringLiteral("y axis break show_break yes y axis break omit 10 20 y axis log "
                          "y axis break post_break interval log y axis break post_break major fixed 4"));
    apply(*plot);
    QVERIFY(y.breakInfo.breakOn);
    // With a log axis on both sides of the break the same request is kept: mode 0 is a fixed
    // count, and the count is 4.
    QCOMPARE(y.breakInfo.postBreakMajorTickMode, qint16(0));
    QCOMPARE(y.breakInfo.postBreakMajorCount, 4.0);
    // An empty omitted range, or one lost in the size of its ends, is no
    // break.
    script(QStringLiteral("y axis break show_break yes y axis break omit 5 5"));
    apply(*plot);
    QVERIFY(!y.breakInfo.breakOn);
    // The two ends are different numbers, since doubles near 1e20 lie 16384 apart and these are
    // further apart than that. The gap is still less than a trillionth of their size, and that is
    // too little to count as a break.
    script(QStringLiteral("y axis break show_break yes y axis break omit 1e20 1.0000000000001e20"));
    apply(*plot);
    QVERIFY(!y.breakInfo.breakOn);
    // No break option: the template's break stays; show_break no ends it.
    script(QStringLiteral("y axis break show_break yes y axis break omit 1 2"));
    // Turns a break on again after the two rejected ranges, so the next two scripts have one to
    // keep and to end.
    apply(*plot);
    QVERIFY(y.breakInfo.breakOn);
    script(QStringLiteral("y axis linear"));
    apply(*plot);
    QVERIFY(y.breakInfo.breakOn);
    script(QStringLiteral("y axis break show_break no"));
    apply(*plot);
    QVERIFY(!y.breakInfo.breakOn);
}

void ScriptPlotOptionsTest::variablesAndFrame()
{
    std::unique_ptr<Plot> plot = newPlot(PlotType::Histogram);
    PlotSettings &s = plot->settings;
    // Variables are counted from 1 in the script and from 0 in the settings, so this is variable
    // 2. The colour 40 has to give way to the one from the script.
    s.variables[1].style.lineColor = 40;
    script(QStringLiteral(
        "variable 1 to 2 color 3 variable 2 fill_pattern 4 variable 2 show_markers every_nth 5 "
        "variable 2 curve_fit line_width 4 variable drop_line link_variable_color yes "
        "interior color transparent background color 2 minor tick outside_length 0 exchange_xy yes "
        "bubble_scale diameter max_bubble_size 2 "
        "hist_options bin_size 0.5 hist_options bin_ref_value 3 hist_options bin_ref_location middle "
        "hist_options expand_limits yes hist_options bins_added 2"));
    const int flags = apply(*plot);
    // Line options for a fit curve only style it. They do not ask for a fit, so FitsRequested
    // stays out of the flags.
    QCOMPARE(flags, int(ScriptRunFlag::ScriptApplied));
    const VariableSettings &v = s.variables[1];
    QCOMPARE(v.style.lineColor, qint16(10));
    // Fill pattern 4 is stored as 3, and the fit line width of 4 likewise as 3, because both count
    // from 0 in the settings.
    QCOMPARE(v.style.fillPattern, qint16(3));
    QCOMPARE(v.style.markerMode, qint16(VariableSettings::EveryNth));
    // The interval does not go in as written: every 5th marker is stored as 10.
    QCOMPARE(v.style.markerNumber, qint16(10));
    QCOMPARE(v.fitStyle.lineWidth, qint16(3));
    QVERIFY(s.dropLineColorLinked);
    // Linking the drop lines hands them the variable's own colour, the 10 that the script's colour
    // 3 became.
    QCOMPARE(v.xDropColor, qint16(10));
    QCOMPARE(v.yDropColor, qint16(10));
    QCOMPARE(s.variables[0].style.lineColor, qint16(10));
    // The range "1 to 2" includes both ends and stops there, so variable 3 must equal that of an
    // untouched plot.
    QVERIFY(s.variables[2] == newPlot(PlotType::Histogram)->settings.variables[2]);
    QCOMPARE(s.generalOptions.interiorColor, qint16(-1));
    QCOMPARE(s.generalOptions.backgroundColor, qint16(9));
    // A length of 0 is raised to 1, the smallest value stored.
    QCOMPARE(s.axes.minorOutsideTickLength, qint16(1));
    QVERIFY(s.axes.axesSwapped);
    QCOMPARE(s.generalOptions.bubbleScale, qint16(0));
    QCOMPARE(s.generalOptions.bubbleMaximumSize, qint16(3));
    const qint32 w = s.generalOptions.optionWord;
    // Bins by size and bins by number exclude each other: giving a size sets one bit and has to
    // clear the other. The bin count in the next script does the reverse.
    QVERIFY(w & GeneralPlotOptions::BinsBySize);
    QVERIFY(!(w & GeneralPlotOptions::BinsByNumber));
    QVERIFY(w & 0x2);
    QVERIFY(w & GeneralPlotOptions::ReferenceAtBinMiddle);
    QVERIFY(w & GeneralPlotOptions::ExpandXLimits);
    QCOMPARE(s.generalOptions.binSize, 0.5);
    QCOMPARE(s.generalOptions.referenceValue, 3.0);
    QCOMPARE(s.generalOptions.binsAddedToMax, qint16(2));
    // Bins by count, and the variables back to their defaults first.
    script(QStringLiteral("hist_options bin_count 7 set_variable_settings_defaults variable 1 line_width 2"));
    apply(*plot);
    QVERIFY(s.generalOptions.optionWord & GeneralPlotOptions::BinsByNumber);
    QVERIFY(s.generalOptions.optionWord & GeneralPlotOptions::FixedBinCount);
    QVERIFY(!(s.generalOptions.optionWord & GeneralPlotOptions::BinsBySize));
    QCOMPARE(s.generalOptions.numberOfBins, qint16(7));
    // The expected values are built with the plot's own marker size, since the defaults depend on
    // it.
    QVector<VariableSettings> defaults(VariableSettings::MaxVariables);
    resetVariableDefaults(defaults, s.generalOptions.defaultMarkerSize);
    QCOMPARE(s.variables[1].style.lineColor, defaults[1].style.lineColor);
    // The width is set after the variables are reset, so it survives: 2 in the script is stored as
    // 1. The colour that the first script gave variable 2 is gone.
    QCOMPARE(s.variables[0].style.lineWidth, qint16(1));
}

void ScriptPlotOptionsTest::fitsOnDataWindows()
{
    FakeAppShell shell;
    DataWindowFixture data(4, 10);
    // The plot's data selection names its windows by id, so the data window has to be registered
    // with the shell under its id before any fit can reach the sheet.
    shell.add(WindowKind::Data, data->windowId(), data.window);
    Worksheet &sheet = *data->worksheet();
    std::unique_ptr<Plot> plot = newPlot(PlotType::Line);
    GeneralFitTable library;
    // The plot gets a library of exactly one general fit, so "general 1" can be found and "general
    // 2" cannot.
    library.appendFit(GeneralFit(QStringLiteral("first")));
    plot->generalFits = library;
    PlotDataSelectionEntry e(data->windowId());
    // The first column of an entry supplies x and is not a variable. Columns 1, 2 and 3 are
    // therefore variables 1, 2 and 3, and the two entries added below supply variables 4 and 5.
    e.appendColumn(0);
    e.appendColumn(1);
    e.appendColumn(2);
    e.appendColumn(3);
    plot->dataSelection.entries.append(e);
    // A second entry whose window is gone, and a third whose column is past
    // its window's end.
    PlotDataSelectionEntry gone(9999);
    gone.appendColumn(0);
    gone.appendColumn(1);
    plot->dataSelection.entries.append(gone);
    PlotDataSelectionEntry past(data->windowId());
    past.appendColumn(0);
    past.appendColumn(40);
    plot->dataSelection.entries.append(past);

    script(QStringLiteral("add_fit 1 polynomial 3 add_fit 1 polynomial 5 add_fit 2 weighted 40 "
                          "add_fit 3 general 2 add_fit 3 general 1 7 add_fit 3 smooth "
                          "add_fit 4 linear add_fit 5 linear add_fit 6 linear add_fit 99 exp"));
    int flags = apply(*plot);
    // Requests that lead to no fit do not take the flag away; FitsRequested is set along with
    // ScriptApplied.
    QCOMPARE(flags, int(ScriptRunFlag::ScriptApplied | ScriptRunFlag::FitsRequested));
    // One polynomial on column 1, order 5 (the second request updates it).
    QCOMPARE(sheet.columnFitResults(1)->size(), 1);
    QCOMPARE(sheet.columnFitResults(1)->at(0).kind, 1);
    QCOMPARE(sheet.columnFitResults(1)->at(0).order, 5);
    const ColumnCurveFit &weighted = sheet.columnFitResults(2)->at(0);
    QCOMPARE(weighted.kind, 5);
    // The weight is given in percent: 40 / 100 = 0.4. The delta and the number of steps are not in
    // the script and are filled in with fixed values.
    QCOMPARE(weighted.smoothingFactor, 0.4);
    QCOMPARE(weighted.smoothingDelta, 0.01);
    QCOMPARE(weighted.smoothingSteps, 2);
    QCOMPARE(weighted.order, plot->settings.polynomialOrder);
    // General fit 1 exists (its parameter limited to the columns), 2 not.
    const QVector<ColumnCurveFit> &third = *sheet.columnFitResults(3);
    // The three requests for variable 3 leave two fits, as general fit 2 is skipped. The smooth
    // fit comes first although the script asks for it last, so the position in the list does not
    // follow the order of the requests.
    QCOMPARE(third.size(), 2);
    QCOMPARE(third.at(0).kind, 8);
    QCOMPARE(third.at(1).kind, ColumnCurveFit::FirstGeneralKind);
    // The script asks for weight column 7, but the sheet's last column is 3, so the number is cut
    // to that.
    QCOMPARE(third.at(1).weightColumn, 3);
    // Variables 4 (gone window), 5 (column past the end) and 99 (no such
    // variable) change nothing.
    QCOMPARE(sheet.columnFitResults(0)->size(), 0);
    QCOMPARE(sheet.columnFitResults(1)->size(), 1);
    // Asked again: the same fits, updated.
    apply(*plot);
    QCOMPARE(sheet.columnFitResults(1)->size(), 1);
    QCOMPARE(sheet.columnFitResults(3)->size(), 2);
    // A fit of a variable the plot does not have: nothing, and no flag
    // beyond the request's.
    flags = 0;
    // Called directly, without the parser. Variables count from 0 here, so 5 is the first index
    // past the plot's five variables; -1 and 1000 lie outside on either side.
    addScriptCurveFit(*plot, 5, 0, 0);
    addScriptCurveFit(*plot, -1, 0, 0);
    addScriptCurveFit(*plot, 1000, 0, 0);
    QCOMPARE(sheet.columnFitResults(0)->size(), 0);
}

ZP_CORE_TEST_MAIN(ScriptPlotOptionsTest)
#include "tst_ScriptPlotOptions.moc"
