#include "data/ColumnCurveFit.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFitTable.h"
#include "plotfit/PlotFitRuns.h"
#include "support/CoreTestMain.h"
#include "support/XYPlotRig.h"

#include <QtTest>

// The fit pass stores a curve and the XY builder draws it: the two ends
// of a line on linear axes.
class PlotFitDrawingTest : public QObject
{
    Q_OBJECT

private slots:
    void passThenBuildDrawsTheLine();
};

void PlotFitDrawingTest::passThenBuildDrawsTheLine()
{
    XYPlotRig rig(PlotType::Scatter, 8);
    for (int i = 0; i < 8; ++i) {
        rig.set(i, 0, i + 1);
        rig.set(i, 1, 2 * (i + 1) + 1);
    }
    rig.select({1});
    rig.data->worksheet()->column(1)->curveFits.append(ColumnCurveFit(FitKind::Linear));
    GeneralFitTable library;
    QVERIFY(!PlotFitRuns(rig.host, library).recalculate());
    rig.build();
    const QStringList cmds = rig.commands();
    QVERIFY(cmds.size() >= 2);
    QCOMPARE(cmds.at(cmds.size() - 2), QStringLiteral("M 1240,5080"));
    QCOMPARE(cmds.last(), QStringLiteral("L 1520,4520"));
}

ZP_CORE_TEST_MAIN(PlotFitDrawingTest)
#include "tst_PlotFitDrawing.moc"
