// Plot > Axis Options on a real plot window and on the settings for new
// plots, through the real dialog.
#include "app/ZPApplication.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/AxisOptionsDialog.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/pickers/ColorCombo.h"
#include "support/DisplayListTrace.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDataStream>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Sends real key events instead of calling setText(), so the edit reacts as it does to a user,
// textEdited() included. The dialog is shown before the edit takes focus, and the old value is
// selected and deleted so the new text replaces it rather than joining it. QVERIFY2 leaves only
// this helper when the edit is missing; the calling steps go on.
void type(QDialog &dialog, const char *name, const QString &text)
{
    QLineEdit *e = dialog.findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(e, name);
    dialog.show();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// The tab decides which axis the following edits go to, since the same edit names serve both: the
// first tab is the X axis, tab 1 the Y axis. Call it before the edits it should govern.
void showTab(QDialog &dialog, int tab)
{
    dialog.findChild<QTabWidget *>(QStringLiteral("axisAllTabs"))->setCurrentIndex(tab);
}

// The Y tick labels that show a text.
QStringList yTickTexts(const Plot &plot)
{
    // Keyed by the negated y, so the ascending sort puts the label with the largest y first: 300
    // and 100 become -300 and -100, and 300 leads.
    QVector<QPair<double, QString>> ticks;
    const PlotItemList &items = plot.items;
    // Slots of the label array may be free, so each is checked for use before its contents are
    // read.
    for (int i = 0; i < items.labels.size(); ++i)
        if (items.isLabelSlotUsed(i) && items.labels[i].kind == PlotLabel::YTickLabel
            && !items.labels[i].text.text().isEmpty())
            ticks.append({-items.labels[i].position.y(), items.labels[i].text.text()});
    std::sort(ticks.begin(), ticks.end());
    QStringList out;
    for (const auto &t : ticks)
        out << t.second;
    return out;
}

void choose(QDialog &dialog, const char *name, int index)
{
    QComboBox *c = dialog.findChild<QComboBox *>(QLatin1String(name));
    QVERIFY2(c, name);
    c->setCurrentIndex(index);
}

// Hands the colour number straight to the combo's selection handler, with no popup to open.
void pickColor(QDialog &dialog, const char *name, int color)
{
    ColorCombo *c = dialog.findChild<ColorCombo *>(QLatin1String(name));
    QVERIFY2(c, name);
    c->receiveSelectionChanged(color);
}

// Serialises the axis through its stream operator, so two axes can be compared in one go over
// every field the operator writes.
QByteArray axisBytes(const Axis &a)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out << a;
    return b;
}

} // namespace

// QTest runs init() and cleanup() around each test slot, so every test has its own main window. A
// test builds its plot with scatterPlot(), drives the dialog through runCommand(), then checks the
// settings, the rebuild signal or the drawn lines.
class AxisOptionsCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void okRebuildsWithTheNewLimit();
    void scaleChangeRecalculatesTheFits();
    void cancelRebuildsNothing();
    void withoutAPlotTheDefaultsAreEdited();
    void ticksGridsBreaksAndLabelsReachTheDrawing();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    PlotWindow *scatterPlot();
    // Runs the command with the steps on the dialog; OK when they return true.
    int runCommand(const std::function<bool(AxisOptionsDialog &)> &steps);

    std::unique_ptr<MainWindowFixture> m_fixture;
    DataWindow *m_data = nullptr;
};

void AxisOptionsCommandTest::init()
{
    // The flags travel as a signal argument; QSignalSpy needs the type registered to store them
    // and hand them back from a QVariant.
    qRegisterMetaType<PlotRebuildFlags>();
    m_fixture = std::make_unique<MainWindowFixture>();
    // An accepted dialog also writes to the settings for new plots, so they start from the
    // defaults in every test.
    app()->plotSettings.resetToDefaults();
}

void AxisOptionsCommandTest::cleanup()
{
    // The hooks are set through static calls and are not part of the fixture, so they are emptied
    // here. The runner also refers to locals of runCommand() that are gone by now.
    SmallDialogRunner::setRunner({});
    PlotSelectionPrompt::setPrompt({});
    m_fixture.reset();
}

// Plots ten points, x from 1 to 10 against y from 0 to 90, through the gallery command. The result
// is null if no visible plot window is found.
PlotWindow *AxisOptionsCommandTest::scatterPlot()
{
    m_data = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    for (int r = 0; r < 10; ++r) {
        m_data->worksheet()->setCellValue(r, 0, r + 1);
        m_data->worksheet()->setCellValue(r, 1, 10 * r);
    }
    PlotDataSelection selection;
    PlotDataSelectionEntry e(m_data->windowId());
    e.appendColumn(0);
    e.appendColumn(1);
    // Rows count from zero and the last one is included: 9 takes in all ten.
    e.lastRow = 9;
    selection.entries.append(e);
    // Answers the data selection in place of the user. The selection is captured by value because
    // the hook stays set after this function returns.
    PlotSelectionPrompt::setPrompt([selection](const PlotSelectionRequest &, PlotDataSelection &out, int &replace) {
        out = selection;
        replace = 0;
        return true;
    });
    app()->Gallery_Scatter();
    return qobject_cast<PlotWindow *>(app()->findWindow(0, WindowKind::Plot, WindowFilter::VisibleOnly));
}

int AxisOptionsCommandTest::runCommand(const std::function<bool(AxisOptionsDialog &)> &steps)
{
    int shown = 0;
    // Captures by reference, which holds only while runCommand() is on the stack. A dialog of
    // another type is rejected and not counted.
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        auto *d = qobject_cast<AxisOptionsDialog *>(&dialog);
        if (!d)
            return int(QDialog::Rejected);
        ++shown;
        if (steps(*d))
            d->accept();
        else
            d->reject();
        // Reports the dialog's own result, as set by accept() or reject(), instead of assuming one
        // from the steps.
        return d->result();
    });
    app()->Plot_AxisOptions();
    return shown;
}

void AxisOptionsCommandTest::okRebuildsWithTheNewLimit()
{
    PlotWindow *w = scatterPlot();
    QVERIFY(w);
    Plot &plot = *w->plot();
    // The data end at 90, so a label of 200 can only come from the limit typed below.
    QVERIFY(!yTickTexts(plot).contains("200"));
    // Created after the plot is built, so it counts only the rebuilds the command causes.
    QSignalSpy rebuilds(&plot, &Plot::rebuildThePlot);
    QCOMPARE(runCommand([](AxisOptionsDialog &d) {
                 showTab(d, 1);
                 type(d, "axisMaxValueEdit", "200");
                 return true;
             }),
             1);
    QCOMPARE(rebuilds.count(), 1);
    // The second signal argument holds the flags. A new limit alone must not ask for the fits
    // again.
    QVERIFY(!rebuilds.at(0).at(1).value<PlotRebuildFlags>().testFlag(PlotRebuildFlag::RecalcFits));
    QCOMPARE(plot.settings.axes.yAxis.limits.maximum, 200.0);
    QVERIFY(plot.settings.axes.yAxis.limits.isMaxFixed());
    QVERIFY(yTickTexts(plot).contains("200"));
    // The settings became those of new plots, their limits automatic.
    QVERIFY(!app()->plotSettings.axes.yAxis.limits.isMaxFixed());
}

void AxisOptionsCommandTest::scaleChangeRecalculatesTheFits()
{
    PlotWindow *w = scatterPlot();
    Plot &plot = *w->plot();
    QSignalSpy rebuilds(&plot, &Plot::rebuildThePlot);
    runCommand([](AxisOptionsDialog &d) {
        // No tab is chosen first, so the scale change lands on the X axis.
        QComboBox *scale = d.findChild<QComboBox *>(QStringLiteral("axisScaleCombo"));
        scale->setCurrentIndex(1);
        return true;
    });
    QCOMPARE(rebuilds.count(), 1);
    QVERIFY(rebuilds.at(0).at(1).value<PlotRebuildFlags>().testFlag(PlotRebuildFlag::RecalcFits));
    QCOMPARE(plot.settings.axes.xAxis.position.scaleType, qint16(1));
}

void AxisOptionsCommandTest::cancelRebuildsNothing()
{
    PlotWindow *w = scatterPlot();
    Plot &plot = *w->plot();
    const double before = plot.settings.axes.yAxis.limits.maximum;
    QSignalSpy rebuilds(&plot, &Plot::rebuildThePlot);
    // Same edit as in the OK test; only the false return, which rejects the dialog, makes the
    // difference.
    runCommand([](AxisOptionsDialog &d) {
        showTab(d, 1);
        type(d, "axisMaxValueEdit", "200");
        return false;
    });
    QCOMPARE(rebuilds.count(), 0);
    QCOMPARE(plot.settings.axes.yAxis.limits.maximum, before);
}

void AxisOptionsCommandTest::withoutAPlotTheDefaultsAreEdited()
{
    scatterPlot();
    // A data window in front: the dialog edits the settings for new plots.
    DataWindow *front = app()->createDataWindow(1, 1, NewWindowFlag::Shown);
    QVERIFY(front);
    // Cleared first, so that finding it set afterwards is the command's doing.
    app()->appFolders.styleModified = false;
    // Starts as true, so the check below fails unless the dialog was reached and its button read
    // as disabled.
    bool hadPreview = true;
    QCOMPARE(runCommand([&](AxisOptionsDialog &d) {
                 hadPreview = d.findChild<QPushButton *>(QStringLiteral("previewButton"))->isEnabled();
                 showTab(d, 1);
                 type(d, "axisMinValueEdit", "-5");
                 return true;
             }),
             1);
    QVERIFY(!hadPreview);
    QCOMPARE(app()->plotSettings.axes.yAxis.limits.minimum, -5.0);
    QVERIFY(app()->appFolders.styleModified);
}

// The edited ticks, grid, break and label format are what the rebuilt plot
// records; the Y axis record changes only in the fields edited.
void AxisOptionsCommandTest::ticksGridsBreaksAndLabelsReachTheDrawing()
{
    // Three different colours let the lines of each part be picked out of the display list.
    constexpr int TickColor = 20, GridColor = 41, XAxisColor = 33;
    PlotWindow *w = scatterPlot();
    QVERIFY(w);
    Plot &plot = *w->plot();
    // A copy, not a reference: the command changes the plot's own axis.
    const Axis yBefore = plot.settings.axes.yAxis;
    const DisplayListTrace before = DisplayListTrace::of(plot.displayList);
    QVERIFY(before.linesOfColor(GridColor).isEmpty());
    QVERIFY(before.linesOfColor(XAxisColor).isEmpty());

    QCOMPARE(runCommand([](AxisOptionsDialog &d) {
                 // Steps before showTab() act on the X axis: its colour and the omitted range 4 to
                 // 7, inside the data's 1 to 10. Those after it act on the Y axis.
                 pickColor(d, "axisColorsAxisCombo", XAxisColor);
                 type(d, "axisBreakOmitFromEdit", "4");
                 type(d, "axisBreakOmitToEdit", "7");
                 showTab(d, 1);
                 choose(d, "axisTicksMajorTickCombo", 1);
                 choose(d, "axisTicksMinorTickCombo", 1);
                 choose(d, "axisTicksMajorGridCombo", 1);
                 type(d, "axisTicksMajorNumEdit", "5");
                 pickColor(d, "axisColorsMajorTickCombo", TickColor);
                 pickColor(d, "axisColorsMajorGridCombo", GridColor);
                 choose(d, "axisLabelsFormatCombo", 1);
                 choose(d, "axisLabelsDigitsCombo", 2);
                 type(d, "axisLabelsPrefixEdit", "$");
                 // click() toggles the box, so this counts on it starting unchecked.
                 d.findChild<QAbstractButton *>(QStringLiteral("axisLabelsShowZerosCheck"))->click();
                 return true;
             }),
             1);
    const DisplayListTrace after = DisplayListTrace::of(plot.displayList);

    // Solid grid lines across the frame (each in two parts, around the X
    // gap), one row per major tick.
    const QVector<DisplayListTrace::Line> grid = after.linesOfColor(GridColor);
    QVERIFY(grid.size() >= 2);
    double frameLeft = grid[0].from.x();
    QSet<int> gridRows;
    for (const DisplayListTrace::Line &l : grid) {
        QCOMPARE(l.from.y(), l.to.y());
        frameLeft = std::min({frameLeft, l.from.x(), l.to.x()});
        // Rounding into a set folds both parts of a grid line into one row: six rows in two parts
        // are twelve lines but six entries.
        gridRows.insert(qRound(l.from.y()));
    }
    QVERIFY2(gridRows.size() == 5 || gridRows.size() == 6, qPrintable(QString::number(gridRows.size())));
    // The ticks of the chosen colour point out of the frame only; the
    // major (longer) ones stand where the grid rows do.
    const QVector<DisplayListTrace::Line> ticks = after.linesOfColor(TickColor);
    QVERIFY(!ticks.isEmpty());
    double longest = 0;
    for (const DisplayListTrace::Line &l : ticks)
        longest = std::max(longest, std::abs(l.to.x() - l.from.x()));
    QSet<int> majorRows;
    for (const DisplayListTrace::Line &l : ticks) {
        QVERIFY2(std::max(l.from.x(), l.to.x()) <= frameLeft + 0.5, "a tick inside the frame");
        // Length separates major from minor: with a longest tick of 8, only those over 6 count as
        // major.
        if (std::abs(l.to.x() - l.from.x()) > 0.75 * longest)
            majorRows.insert(qRound(l.from.y()));
    }
    QCOMPARE(majorRows, gridRows);
    QVERIFY(ticks.size() > majorRows.size());

    // The X axis is drawn in two parts around the omitted range.
    QVector<DisplayListTrace::Line> xLine;
    // Keeps level lines longer than 10, which drops the X axis ticks and other short marks of the
    // same colour.
    for (const DisplayListTrace::Line &l : after.linesOfColor(XAxisColor))
        if (std::abs(l.from.y() - l.to.y()) < 0.5 && std::abs(l.from.x() - l.to.x()) > 10)
            xLine << l;
    QCOMPARE(xLine.size(), 2);
    // The max and min make the drawing direction of each part irrelevant. Parts from 50 to 150 and
    // 170 to 300 give 150 and 170, a gap of 20.
    const double gapStart = std::max(xLine[0].from.x(), xLine[0].to.x());
    const double gapEnd = std::min(xLine[1].from.x(), xLine[1].to.x());
    QVERIFY(std::abs(gapEnd - gapStart) > 1);

    // Fixed with two decimals kept, behind the prefix.
    const QStringList labels = yTickTexts(plot);
    QVERIFY(!labels.isEmpty());
    // "$20.00" matches; "$20" and "20.00" do not.
    const QRegularExpression shape(QStringLiteral("^\\$-?[0-9]+\\.[0-9]{2}$"));
    for (const QString &label : labels)
        QVERIFY2(shape.match(label).hasMatch(), qPrintable(label));

    // Only the edited fields of the Y axis moved (the limits, and the
    // minor count while it is automatic, are the scaling's to write).
    Axis expected = yBefore;
    ATics &major = expected.majorTics;
    major.insideTicks = false;
    major.outsideTicks = true;
    major.grid = ATics::SolidGrid;
    major.tickMode = ATics::FixedCount;
    major.count = 5;
    expected.minorTics.insideTicks = false;
    expected.minorTics.outsideTicks = true;
    AxisPosition &p = expected.position;
    // Picking the major colour sets the minor one too, for ticks and grid alike.
    p.majorTickColor = p.minorTickColor = TickColor;
    p.majorGridColor = p.minorGridColor = GridColor;
    LabelFormat &f = expected.labelFormat;
    f.notation = 1;
    f.digits = 2;
    f.prefix = QStringLiteral("$");
    // Typing a prefix also switches its display on.
    f.setShowPrefix(true);
    f.setShowTrailingZeros(true);
    const Axis &yAfter = plot.settings.axes.yAxis;
    expected.limits = yAfter.limits;
    // The minor count may be taken over from the result only while its mode is still automatic, so
    // that is checked first.
    QCOMPARE(yAfter.minorTics.tickMode, qint16(ATics::AutomaticTicks));
    expected.minorTics.count = yAfter.minorTics.count;
    // The offset is taken from the result as well, so the comparison below says nothing about it.
    expected.position.offset = yAfter.position.offset;
    QCOMPARE(axisBytes(yAfter), axisBytes(expected));
}

ZP_TEST_MAIN(AxisOptionsCommandTest)
#include "tst_AxisOptionsCommand.moc"
