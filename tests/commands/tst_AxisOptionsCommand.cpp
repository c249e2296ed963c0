// Plot > Axis Options on a real plot window and on the settings for new
// plots, through the real dialog.
#include "app/ZPApplication.h"
#include "commands/PlotSelectionPrompt.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/AxisOptionsDialog.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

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

void showTab(QDialog &dialog, int tab)
{
    dialog.findChild<QTabWidget *>(QStringLiteral("axisAllTabs"))->setCurrentIndex(tab);
}

// The Y tick labels that show a text.
QStringList yTickTexts(const Plot &plot)
{
    QVector<QPair<double, QString>> ticks;
    const PlotItemList &items = plot.items;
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

} // namespace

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
    qRegisterMetaType<PlotRebuildFlags>();
    m_fixture = std::make_unique<MainWindowFixture>();
    app()->plotSettings.resetToDefaults();
}

void AxisOptionsCommandTest::cleanup()
{
    SmallDialogRunner::setRunner({});
    PlotSelectionPrompt::setPrompt({});
    m_fixture.reset();
}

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
    e.lastRow = 9;
    selection.entries.append(e);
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
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        auto *d = qobject_cast<AxisOptionsDialog *>(&dialog);
        if (!d)
            return int(QDialog::Rejected);
        ++shown;
        if (steps(*d))
            d->accept();
        else
            d->reject();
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
    QVERIFY(!yTickTexts(plot).contains("200"));
    QSignalSpy rebuilds(&plot, &Plot::rebuildThePlot);
    QCOMPARE(runCommand([](AxisOptionsDialog &d) {
                 showTab(d, 1);
                 type(d, "axisMaxValueEdit", "200");
                 return true;
             }),
             1);
    QCOMPARE(rebuilds.count(), 1);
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
    app()->appFolders.styleModified = false;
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

ZP_TEST_MAIN(AxisOptionsCommandTest)
#include "tst_AxisOptionsCommand.moc"
