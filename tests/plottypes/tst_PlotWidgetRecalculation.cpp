#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plottypes/PlotWidgetRecalculation.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"

#include <QtTest>

// A plot widget rebuilds through the program's steps once they are
// installed: its rebuild signal fills the widget's own display list and
// marker list, and what the widget holds is what the recalculation wrote.
class PlotWidgetRecalculationTest : public QObject
{
    Q_OBJECT
private slots:
    void rebuildSignalDrawsTheData();
    void copyKeepsItsOwnState();
};

void PlotWidgetRecalculationTest::rebuildSignalDrawsTheData()
{
    FakeAppShell shell;
    DataWindowFixture data(2, 3);
    shell.add(WindowKind::Data, data->windowId(), data.window);
    for (int r = 0; r < 3; ++r) {
        data->worksheet()->setCellValue(r, 0, r + 1);
        data->worksheet()->setCellValue(r, 1, 2 * r + 1);
    }
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Scatter, nullptr);
    plot.settings.variables[0].style.markerMode = VariableSettings::AllMarkers;
    PlotDataSelectionEntry e(data->windowId());
    e.appendColumn(0);
    e.appendColumn(1);
    e.lastRow = 2;
    plot.dataSelection.entries.append(e);

    Plot::setRecalculator(nullptr);
    emit plot.rebuildThePlot(0);
    QVERIFY(plot.markPoints.isEmpty());

    installPlotRecalculation();
    QVERIFY(Plot::recalculator() == &recalculatePlotWidget);
    emit plot.rebuildThePlot(0);
    QCOMPARE(plot.markPoints.size(), 3);
    QCOMPARE(&plot.markPoints, &plot.rebuildState.markPoints);
    QVERIFY(!plot.displayList.bytes().isEmpty());
    QVERIFY(!plot.recalculating);
    const QRectF frame = plot.settings.axisFrameRect().adjusted(-1, -1, 1, 1);
    for (const PlotMarkPoint &p : plot.markPoints) {
        QCOMPARE(p.variable, qint16(0));
        QVERIFY(frame.contains(QPointF(p.x, p.y)));
    }
    Plot::setRecalculator(nullptr);
}

void PlotWidgetRecalculationTest::copyKeepsItsOwnState()
{
    Plot source(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    source.markPoints.append(PlotMarkPoint(1, 2, 0));
    source.pictureUnderMarkers = "under";
    const Plot copy(source, nullptr);
    QVERIFY(!copy.fresh);
    QVERIFY(source.fresh);
    QCOMPARE(copy.markPoints.size(), 1);
    QCOMPARE(copy.pictureUnderMarkers, QByteArray("under"));
    source.markPoints.clear();
    QCOMPARE(copy.markPoints.size(), 1);
    QCOMPARE(copy.rebuildState.legacyPicture, QByteArray("under"));
}

ZP_CORE_TEST_MAIN(PlotWidgetRecalculationTest)
#include "tst_PlotWidgetRecalculation.moc"
