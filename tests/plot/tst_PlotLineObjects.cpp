#include "fit/GeneralFitTable.h"
#include "objects/LineObject.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"

#include <QtTest>

#include <cmath>

namespace {

bool near(const QPointF &a, const QPointF &b, double e = 1e-9)
{
    return std::fabs(a.x() - b.x()) <= e && std::fabs(a.y() - b.y()) <= e;
}

} // namespace

// A line object on a real plot: what it needs of the plot (the arrowhead
// table, the widget's mapping, the repaint) reaches it through the plot's
// item list.
class PlotLineObjectsTest : public QObject
{
    Q_OBJECT

private slots:
    void arrowStylesComeFromThePlotSettings();
    void endPointsFollowThePlotWidget();
};

void PlotLineObjectsTest::arrowStylesComeFromThePlotSettings()
{
    Plot plot(PlotSettings(PlotType::Line), GeneralFitTable());
    plot.settings.resetToDefaults();
    QCOMPARE(plot.settings.arrowHeads.size(), ArrowHeadSpec::TableSize);
    plot.settings.arrowHeads[6].length = 77;
    LineObject line(ArrowHeadSpec(), QLineF(100, 100, 2000, 3000), ObjectAttributes());
    line.applyArrowStyle(plot.items, 6);
    QCOMPARE(line.arrow, plot.settings.arrowHeads.at(6));
    QCOMPARE(line.arrow.style, qint16(6));
    QCOMPARE(line.arrow.length, qint16(77));
    // A damaged plot with a short table changes nothing.
    plot.settings.arrowHeads.resize(2);
    line.applyArrowStyle(plot.items, 3);
    QCOMPARE(line.arrow.length, qint16(77));
}

void PlotLineObjectsTest::endPointsFollowThePlotWidget()
{
    Plot plot(PlotSettings(PlotType::Line), GeneralFitTable());
    plot.settings.dimensions.pageRect = QRectF(0, 0, 612, 792);
    plot.settings.dimensions.innerRect = QRectF(72, 90, 468, 600);
    plot.settings.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
    plot.ChangePlotResolution(144);
    LineObject line(ArrowHeadSpec(), QLineF(0, 0, 6000, 6000), ObjectAttributes());
    const QPointF widget(300, 500);
    const QPointF page = plot.mapWidgetToPagePoint(widget);
    QVERIFY(near(page, QPointF(150, 250)));
    line.moveEndPoint(plot.items, widget, LineObject::EndHandle, false);
    QVERIFY(near(line.line.p2(), plot.mapPageToPlotPoint(page)));
    QVERIFY(near(line.line.p1(), QPointF(0, 0)));
    line.dragBy(plot.items, QPointF(0, 0), QPointF(20, 40));
    QVERIFY(near(plot.mapPlotToPagePoint(line.line.p1()), QPointF(72 + 10, 90 + 20)));
}

QTEST_MAIN(PlotLineObjectsTest)
#include "tst_PlotLineObjects.moc"
