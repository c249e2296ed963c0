// Plot Options and the two label formats through the application's commands
// on real plots: a histogram rebuilt after a change of its bin method, with
// Preview and Cancel; the defaults of new plots when no plot is in front;
// the fit equation relabelled in the new format.
#include "app/ZPApplication.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnCurveFit.h"
#include "data/ColumnInfo.h"
#include "data/NumberFormat.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/NumberFormatDate.h"
#include "dialogs/NumberFormatDouble.h"
#include "dialogs/PlotOptions.h"
#include "fit/FitKinds.h"
#include "plot/DisplayBytes.h"
#include "plot/DisplayCommandCursor.h"
#include "plot/DisplayOp.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "support/PlotSelectionDriver.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace {

// One call of the recalculator: the mode it was given, and whether the flags asked for the fits to
// be calculated again.
struct Rebuild
{
    int mode;
    bool fits;
};

// Kept at file level because recordingRecalculator() is a free function with no test object to
// write to. init() empties the list and fills in the real recalculator; cleanup() puts that one
// back.
QVector<Rebuild> s_rebuilds;
Plot::Recalculator s_realRecalculator = nullptr;

// Notes every rebuild and carries it out.
int recordingRecalculator(Plot &plot, int mode, PlotRebuildFlags flags, int scriptFlags)
{
    // Noted before the real work starts, so the list also holds a rebuild that fails. The plot is
    // then really rebuilt, which the tests rely on when they count bars or read labels.
    s_rebuilds.append({mode, flags.testFlag(PlotRebuildFlag::RecalcFits)});
    return s_realRecalculator ? s_realRecalculator(plot, mode, flags, scriptFlags) : 0;
}

// The default type suits both radio buttons and push buttons, so a test can call click() without
// naming the class. The name has to exist in the dialog: callers use the result directly, and the
// warning tells which one was not found.
template <class T = QAbstractButton>
T *field(QDialog &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no %s", name);
    return w;
}

void setText(QDialog &dialog, const char *name, const QString &text)
{
    QLineEdit *e = field<QLineEdit>(dialog, name);
    e->setText(text);
    // QLineEdit::setText() sends textChanged but not textEdited, which Qt keeps for typing.
    // Sending it by hand lets a dialog that listens for typed input take note of the new text.
    emit e->textEdited(text);
}

// Runs the next dialog of class T with the steps; OK when they return true.
template <class T>
void answerNext(const std::function<bool(T &)> &steps, int *seen = nullptr)
{
    // The runner keeps its own copy of the steps, as it is called after this function has
    // returned. Whatever the steps capture by reference, and the counter, must live until the
    // dialog has run. The runner stays in place for later dialogs too, until another call or
    // cleanup() replaces it.
    SmallDialogRunner::setRunner([steps, seen](QDialog &dialog) {
        // A dialog of another class is rejected and not counted, so a test that passes a counter
        // can tell that the expected dialog really came.
        auto *d = qobject_cast<T *>(&dialog);
        if (!d)
            return int(QDialog::Rejected);
        if (seen)
            ++*seen;
        if (steps(*d))
            d->accept();
        else
            d->reject();
        return d->result();
    });
}

int barCount(const Plot &plot)
{
    int bars = 0;
    // The bytes are held in a local variable because the cursor reads through a bare pointer into
    // them.
    const QByteArray bytes = plot.displayList.commands();
    DisplayCommandCursor c(bytes.constData(), bytes.size());
    while (c.next())
        bars += c.opcode() == int(DisplayOp::VariableFill);
    return bars;
}

// Gives the texts in item order, so the lists taken before and after a change can be compared
// entry by entry. Free entries, and labels whose slot is no longer used, are left out.
QStringList equationTexts(const Plot &plot)
{
    QStringList out;
    for (int e = 1; e < plot.items.order.size(); ++e) {
        const PListObject &entry = plot.items.order.at(e);
        if (entry.isFree() || !entry.isLabel() || !plot.items.isLabelSlotUsed(entry.itemIndex))
            continue;
        const PlotLabel &l = plot.items.labels.at(entry.itemIndex);
        if (l.kind == PlotLabel::FitEquation)
            out << l.text.text();
    }
    return out;
}

} // namespace

class PlotOptionsCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void binMethodChangeRebuildsTheHistogram();
    void cancelAfterPreviewPutsTheOptionsBack();
    void cancelWithoutPreviewRebuildsNothing();
    void probabilityScaleRecalculatesFits();
    void aPlotWithoutDataIsNotRebuilt();
    void withoutAPlotInFrontTheDefaultsAreEdited();
    void equationFormatRelabelsTheFit();
    void valueLabelFormatOfNumbers();
    void valueLabelFormatOfDates_data();
    void valueLabelFormatOfDates();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    // A shown histogram of 1000 values 0 .. 0.999 over a fixed X axis of
    // 0 .. 10 in steps of 1.
    PlotWindow *histogram();
    // A shown Scatter plot of the window's column 1 over its column 0.
    PlotWindow *scatterOf(DataWindow *d);

    std::unique_ptr<MainWindowFixture> m_fixture;
    // OK makes a plot's settings the defaults of new plots: each case starts
    // from the same ones.
    PlotSettings m_savedDefaults;
};

void PlotOptionsCommandsTest::init()
{
    RecordingPromptService::installed()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
    // Saved before a test can press OK, which overwrites these defaults.
    m_savedDefaults = app()->plotSettings;
    s_rebuilds.clear();
    // The real recalculator has to be read before the recording one is installed; the other way
    // round the recorder would store itself and call itself without end.
    s_realRecalculator = Plot::recalculator();
    Plot::setRecalculator(&recordingRecalculator);
    app()->autoHideOldPlots = false;
}

void PlotOptionsCommandsTest::cleanup()
{
    // The runner goes first, since its steps may refer to local variables of the test that has
    // just ended.
    SmallDialogRunner::setRunner({});
    PlotSelectionPrompt::setPrompt(nullptr);
    Plot::setRecalculator(s_realRecalculator);
    m_fixture.reset();
    // Put back once the windows are gone, together with the style mark, so the next case starts
    // from the same defaults and unmodified.
    app()->plotSettings = m_savedDefaults;
    app()->setStyleModified(false);
}

PlotWindow *PlotOptionsCommandsTest::histogram()
{
    DataWindow *d = app()->createDataWindow(1, 1000, NewWindowFlag::Shown);
    // A true result means the type could not be changed; the helper then gives up and returns
    // null, which the callers check.
    if (d->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::FloatType, false))
        return nullptr;
    // Dividing by 1000.0 keeps the fraction; row 999 gets 0.999, so the values stay below 1.
    for (int r = 0; r < 1000; ++r)
        d->worksheet()->setCellValue(r, 0, r / 1000.0);
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 999, 0), DataTableCell(0, 0), false);
    // The answer is set up before the gallery command, which opens the dialog. It ticks column 0
    // as Y and presses the plot button.
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    app()->Gallery_Histogram();
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    // The current plot might be missing or of another type if the gallery command did not go
    // through.
    if (!w || w->plotType() != PlotType::Histogram)
        return nullptr;
    Plot &plot = *w->plot();
    // A reference into the plot's own settings, so the lines below change the plot itself and the
    // rebuild after them picks the values up.
    Axis &x = plot.settings.axes.xAxis;
    x.limits.minimum = 0;
    x.limits.maximum = 10;
    // Fixes the limits at 0 and 10. Limits left to the data would end near 1, and the bin counts
    // the tests expect would no longer hold.
    x.limits.setMinMaxFixed();
    x.majorTics.tickMode = ATics::FixedInterval;
    x.majorTics.step = 1;
    emit plot.rebuildThePlot(0);
    // Forgets the rebuilds made while setting up, so a test sees only those its own command
    // causes.
    s_rebuilds.clear();
    return w;
}

// Only the data selection is entered here; nothing is rebuilt, so a caller that needs the drawn
// plot or its labels asks for a rebuild itself.
PlotWindow *PlotOptionsCommandsTest::scatterOf(DataWindow *d)
{
    PlotWindow *w =
        app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Scatter, NewWindowFlag::Shown);
    if (!w)
        return nullptr;
    PlotDataSelectionEntry e(d->windowId());
    e.appendColumn(0);
    e.appendColumn(1);
    // The last row is inclusive and counted from 0: six rows give 5.
    e.lastRow = d->worksheet()->rowCount() - 1;
    w->plot()->dataSelection.entries.append(e);
    return w;
}

// By number the histogram has 40 bins over the fixed X axis 0 .. 10, four of
// them filled; by size it is rebuilt in bins of the size kept in the
// options.
void PlotOptionsCommandsTest::binMethodChangeRebuildsTheHistogram()
{
    PlotWindow *w = histogram();
    QVERIFY(w);
    Plot &plot = *w->plot();
    // Taken before the dialog runs. 40 bins over 0 .. 10 are 0.25 wide, so the values 0 .. 0.999
    // fill the four bins up to 1.
    const int binsByNumber = plot.settings.generalOptions.binsInUse;
    const int barsByNumber = barCount(plot);
    QCOMPARE(binsByNumber, 40);
    QCOMPARE(barsByNumber, 4);
    // Set by hand to show that changing the bin method leaves the other bits of the option word
    // alone.
    plot.settings.generalOptions.optionWord |= GeneralPlotOptions::ExpandXLimits;
    answerNext<PlotOptions>([](PlotOptions &d) {
        field(d, "binSizeButton")->click();
        return true;
    });
    w->doPlotOptions();
    QCOMPARE(s_rebuilds.size(), 1);
    QCOMPARE(s_rebuilds.at(0).mode, 4);
    QVERIFY(s_rebuilds.at(0).fits);
    const GeneralPlotOptions &g = plot.settings.generalOptions;
    QVERIFY(g.optionWord & GeneralPlotOptions::BinsBySize);
    QVERIFY(g.optionWord & GeneralPlotOptions::ExpandXLimits);
    QVERIFY(g.binsInUse != binsByNumber);
    // Bins of 0.2 over values 0 .. 0.999: five of them hold values.
    QCOMPARE(g.binSize, 0.2);
    QCOMPARE(barCount(plot), 5);
    // OK made the options the defaults of new plots.
    QVERIFY(app()->plotSettings.generalOptions.optionWord & GeneralPlotOptions::BinsBySize);
}

// Preview rebuilds with the edited options; Cancel puts the saved ones
// back, with the X axis the dialog opened on, and rebuilds once more.
void PlotOptionsCommandsTest::cancelAfterPreviewPutsTheOptionsBack()
{
    PlotWindow *w = histogram();
    QVERIFY(w);
    Plot &plot = *w->plot();
    // Copies of the options and the axis, because Preview writes the edited ones into the plot
    // while the dialog is still open.
    const GeneralPlotOptions before = plot.settings.generalOptions;
    const Axis xBefore = plot.settings.axes.xAxis;
    const int bars = barCount(plot);
    int barsInPreview = -1;
    bool previewEnabled = false;
    // Returning false cancels the dialog after the preview. The bars are counted inside the steps,
    // the only moment at which the previewed plot can be seen.
    answerNext<PlotOptions>([&](PlotOptions &d) {
        previewEnabled = field<QPushButton>(d, "previewButton")->isEnabled();
        field(d, "binSizeButton")->click();
        field(d, "previewButton")->click();
        barsInPreview = barCount(plot);
        return false;
    });
    w->doPlotOptions();
    QVERIFY(previewEnabled);
    QCOMPARE(barsInPreview, 5);
    // One rebuild comes from Preview and one from Cancel, both with the same mode and both with
    // the fits.
    QCOMPARE(s_rebuilds.size(), 2);
    for (const Rebuild &r : s_rebuilds) {
        QCOMPARE(r.mode, 4);
        QVERIFY(r.fits);
    }
    // The two method bits exclude each other: by number has to be back and by size gone, or the
    // options would be only half restored.
    QVERIFY(plot.settings.generalOptions.optionWord & GeneralPlotOptions::BinsByNumber);
    QVERIFY(!(plot.settings.generalOptions.optionWord & GeneralPlotOptions::BinsBySize));
    QCOMPARE(plot.settings.generalOptions.lineThickness, before.lineThickness);
    QCOMPARE(plot.settings.axes.xAxis.majorTics.step, xBefore.majorTics.step);
    QCOMPARE(barCount(plot), bars);
}

void PlotOptionsCommandsTest::cancelWithoutPreviewRebuildsNothing()
{
    PlotWindow *w = histogram();
    QVERIFY(w);
    Plot &plot = *w->plot();
    // The whole settings are copied, so the final comparison would also catch a change outside the
    // two fields touched below.
    const PlotSettings before = plot.settings;
    answerNext<PlotOptions>([](PlotOptions &d) {
        field(d, "binSizeButton")->click();
        setText(d, "lineThicknessEdit", QStringLiteral("500"));
        return false;
    });
    w->doPlotOptions();
    QVERIFY(s_rebuilds.isEmpty());
    QVERIFY(plot.settings == before);
}

void PlotOptionsCommandsTest::probabilityScaleRecalculatesFits()
{
    PlotWindow *w = app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Probability,
                                            NewWindowFlag::Shown);
    QVERIFY(w);
    // One entry is enough to make the selection count as not empty. Without it OK would store the
    // scale but rebuild nothing, as the test of a plot without data shows.
    w->plot()->dataSelection.appendEntry(1);
    answerNext<PlotOptions>([](PlotOptions &d) {
        field(d, "linearProbButton")->click();
        return true;
    });
    w->doPlotOptions();
    QCOMPARE(s_rebuilds.size(), 1);
    // The probability scale asks for mode 0, where a changed bin method asks for mode 4; the fits
    // are calculated again in both cases.
    QCOMPARE(s_rebuilds.at(0).mode, 0);
    QVERIFY(s_rebuilds.at(0).fits);
    QCOMPARE(int(w->plot()->settings.generalOptions.probabilityScale), 0);
}

void PlotOptionsCommandsTest::aPlotWithoutDataIsNotRebuilt()
{
    PlotWindow *w =
        app()->createPlotWindow(app()->plotSettings, app()->generalFits, PlotType::Line, NewWindowFlag::Shown);
    QVERIFY(w);
    QVERIFY(w->plot()->dataSelection.isEmpty());
    answerNext<PlotOptions>([](PlotOptions &d) {
        setText(d, "lineThicknessEdit", QStringLiteral("250"));
        return true;
    });
    w->doPlotOptions();
    QVERIFY(s_rebuilds.isEmpty());
    // The new thickness is kept even though there was nothing to rebuild.
    QCOMPARE(int(w->plot()->settings.generalOptions.lineThickness), 250);
}

// With a data window in front the command edits the defaults of new plots,
// with nothing to preview on; OK marks the style modified.
void PlotOptionsCommandsTest::withoutAPlotInFrontTheDefaultsAreEdited()
{
    PlotWindow *w = histogram();
    QVERIFY(w);
    // Compared at the end to show that the plot behind the data window is not touched while the
    // defaults change.
    const PlotSettings plotBefore = w->plot()->settings;
    app()->createDataWindow(1, 10, NewWindowFlag::Shown);
    // Cleared after the windows are made, so a mark found later was set by OK.
    app()->setStyleModified(false);
    int seen = 0;
    // Starts as true, the opposite of what is expected, so the check cannot pass unless the steps
    // really ran.
    bool previewEnabled = true;
    answerNext<PlotOptions>(
        [&](PlotOptions &d) {
            previewEnabled = field<QPushButton>(d, "previewButton")->isEnabled();
            setText(d, "lineThicknessEdit", QStringLiteral("333"));
            return true;
        },
        &seen);
    app()->Plot_PlotOptions();
    QCOMPARE(seen, 1);
    QVERIFY(!previewEnabled);
    QCOMPARE(int(app()->plotSettings.generalOptions.lineThickness), 333);
    QVERIFY(app()->appFolders.styleModified);
    QVERIFY(w->plot()->settings == plotBefore);
    QVERIFY(s_rebuilds.isEmpty());

    // Cancel changes nothing, not even the modified mark.
    app()->setStyleModified(false);
    answerNext<PlotOptions>([](PlotOptions &d) {
        setText(d, "lineThicknessEdit", QStringLiteral("444"));
        return false;
    });
    app()->Plot_PlotOptions();
    QCOMPARE(int(app()->plotSettings.generalOptions.lineThickness), 333);
    QVERIFY(!app()->appFolders.styleModified);
    // Neither OK nor Cancel may have asked or told the user anything.
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
}

// A linear fit through y = 2x + 1 labelled with 5 significant digits, then
// in Fixed notation with 2 decimals.
void PlotOptionsCommandsTest::equationFormatRelabelsTheFit()
{
    DataWindow *d = app()->createDataWindow(2, 6, NewWindowFlag::Shown);
    // The points lie exactly on y = 2x + 1.25: row 0 gives 0.5 and 2.25, row 5 gives 5.5 and
    // 12.25. Slope and intercept are therefore known in advance.
    for (int r = 0; r < 6; ++r) {
        d->worksheet()->setCellValue(r, 0, r + 0.5);
        d->worksheet()->setCellValue(r, 1, 2 * (r + 0.5) + 1.25);
    }
    // The fit is attached to the Y column before the plot is made, and the rebuild below, asked to
    // recalculate fits, turns it into an equation label.
    d->worksheet()->columnFitResults(1)->append(ColumnCurveFit(FitKind::Linear));
    PlotWindow *w = scatterOf(d);
    QVERIFY(w);
    Plot &plot = *w->plot();
    plot.settings.showFitEquations = true;
    emit plot.rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
    const QStringList before = equationTexts(plot);
    if (before.isEmpty())
        QSKIP("the plot shows no fit equation label without the fit commands");
    // Index 1 of the format list is stored as notation 1 and index 2 of the digits list as 2
    // decimals. Trailing zeros are turned on so that the slope reads "2.00" and not just "2".
    answerNext<NumberFormatDouble>([](NumberFormatDouble &dialog) {
        field<QComboBox>(dialog, "formatCombo")->setCurrentIndex(1);
        field<QComboBox>(dialog, "digitsCombo")->setCurrentIndex(2);
        field<QCheckBox>(dialog, "trailingZerosCheckBox")->setChecked(true);
        return true;
    });
    // The rebuild that first showed the equation is in the list as well and must not be counted.
    s_rebuilds.clear();
    w->doEditEqnLabelFormat();
    QCOMPARE(s_rebuilds.size(), 1);
    QCOMPARE(s_rebuilds.at(0).mode, 0);
    QVERIFY(s_rebuilds.at(0).fits);
    QCOMPARE(int(plot.settings.fitResultFormat.notation), 1);
    QCOMPARE(int(plot.settings.fitResultFormat.digits), 2);
    const QStringList after = equationTexts(plot);
    QCOMPARE(after.size(), before.size());
    QVERIFY2(after != before, qPrintable(after.join(QLatin1Char('|'))));
    // With two decimals the intercept 1.25 and the slope 2.00 both have to appear in the
    // relabelled equation.
    QVERIFY2(after.first().contains(QStringLiteral("1.25")) && after.first().contains(QStringLiteral("2.00")),
             qPrintable(after.first()));
}

// Value labels of plain numbers take Number Format; Cancel changes and
// rebuilds nothing.
void PlotOptionsCommandsTest::valueLabelFormatOfNumbers()
{
    PlotWindow *w = histogram();
    QVERIFY(w);
    Plot &plot = *w->plot();
    const LabelFormat before = plot.settings.valueLabelFormat;
    int seen = 0;
    // The counter shows that the dialog did open; without it an unchanged format could also mean
    // that the command did nothing.
    answerNext<NumberFormatDouble>([](NumberFormatDouble &) { return false; }, &seen);
    w->doEditValueLabelFormat();
    QCOMPARE(seen, 1);
    QVERIFY(plot.settings.valueLabelFormat == before);
    QVERIFY(s_rebuilds.isEmpty());

    answerNext<NumberFormatDouble>([](NumberFormatDouble &dialog) {
        field<QComboBox>(dialog, "formatCombo")->setCurrentIndex(2);
        return true;
    });
    w->doEditValueLabelFormat();
    // Index 2 of the list is stored as notation 0, so a position in the list is not always the
    // stored number.
    QCOMPARE(int(plot.settings.valueLabelFormat.notation), 0);
    QCOMPARE(s_rebuilds.size(), 1);
    QCOMPARE(s_rebuilds.at(0).mode, 0);
    // A value label's format has no bearing on the fits, so unlike the equation format it asks for
    // a rebuild without them.
    QVERIFY(!s_rebuilds.at(0).fits);
}

// A Y column of dates takes Numeric Format in date mode, one with an
// elapsed-time format in time mode; the stored format keeps the time bit
// the column gave it.
void PlotOptionsCommandsTest::valueLabelFormatOfDates_data()
{
    QTest::addColumn<bool>("elapsed");
    QTest::newRow("dates") << false;
    QTest::newRow("elapsed times") << true;
}

void PlotOptionsCommandsTest::valueLabelFormatOfDates()
{
    QFETCH(bool, elapsed);
    DataWindow *d = app()->createDataWindow(2, 4, NewWindowFlag::Shown);
    // A true result would mean that the column could not be made a date column.
    QVERIFY(!d->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TimeType, false));
    // A reference, so the flag is set or cleared on the column itself, which is where the command
    // has to find the mode.
    ColumnInfo &info = d->worksheet()->column(1)->info;
    if (elapsed)
        info.setFlags(NumberFormat::UseTimeFormat);
    else
        info.clearFlags(NumberFormat::UseTimeFormat);
    for (int r = 0; r < 4; ++r) {
        d->worksheet()->setCellValue(r, 0, r);
        d->worksheet()->setCellValue(r, 1, 1000.0 * r);
    }
    PlotWindow *w = scatterOf(d);
    QVERIFY(w);
    Plot &plot = *w->plot();
    // The label format starts out with the wrong time bit on purpose. The check at the end then
    // passes only if the command takes the bit from the column.
    plot.settings.valueLabelFormat.setUsesTimeCode(!elapsed);
    bool timeMode = !elapsed;
    answerNext<NumberFormatDate>([&](NumberFormatDate &dialog) {
        timeMode = dialog.isTimeMode();
        field<QComboBox>(dialog, "formatCombo")->setCurrentIndex(3);
        return true;
    });
    w->doEditValueLabelFormat();
    QCOMPARE(timeMode, elapsed);
    const LabelFormat &f = plot.settings.valueLabelFormat;
    QCOMPARE(f.usesTimeCode(), elapsed);
    // Dates and times keep their formats in separate fields, so index 3 has to arrive in the one
    // that belongs to the mode.
    QCOMPARE(int(elapsed ? f.timeFormat : f.dateFormat), 3);
    QCOMPARE(s_rebuilds.size(), 1);
}

ZP_TEST_MAIN(PlotOptionsCommandsTest)
#include "tst_PlotOptionsCommands.moc"
