#include "core/WindowBase.h"
#include "axes/AxisRebuildSteps.h"
#include "axes/CategoryScaling.h"
#include "axes/GeneratedLabels.h"
#include "axes/PlotLegend.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotRebuildWork.h"
#include "axes/PlotRecalculation.h"
#include "axes/PlotTitles.h"
#include "axes/TickLabels.h"
#include "objects/GroupObject.h"
#include "objects/LegendBoxObject.h"
#include "plot/BubbleSizes.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "stats/NormalDistribution.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/FakePlotItemHost.h"
#include "support/QuietRebuildHost.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace GeneratedLabels;

namespace {

// A plot whose page, inner frame and plot units coincide (600 points, 6000
// units), so plot units and internal units are the same numbers; the axes
// frame is (1200, 1200, 4000, 4000).
class LabelHost : public QuietRebuildHost
{
public:
    LabelHost()
    {
        list.setHost(&itemHost);
        list.initOrderList();
        layout.pageRect = layout.innerRect = layout.canvasRect = QRectF(0, 0, 600, 600);
        layout.titlePosition = QPointF(3200, 1000);
        layout.xTitlePosition = QPointF(3200, 5850);
        layout.x2TitlePosition = QPointF(3200, 800);
        layout.yTitlePosition = QPointF(400, 3200);
        layout.y2TitlePosition = QPointF(5650, 3200);
        layout.legendPosition = QPointF(4000, 300);
        layout.legendWidth = 1500;
        layout.secondLegendPosition = QPointF(5900, 300);
        layout.secondLegendWidth = 1500;
        settingsRecord.dimensions.pageRect = settingsRecord.dimensions.innerRect = layout.pageRect;
        settingsRecord.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
    }

    PlotSettings &settings() override { return settingsRecord; }
    PlotDataSelection &selection() override { return dataSelection; }
    PlotItemList &items() override { return list; }
    PlotRebuildState &state() override { return rebuildState; }
    void clearLabelLayoutMemory() override { rebuildState.labelLayout.clear(); }
    int windowId() const override { return 3; }
    PlotFrameGeometry defaultLayoutForType(int) const override { return layout; }

    PlotSettings settingsRecord{2};
    PlotDataSelection dataSelection;
    FakePlotItemHost itemHost;
    PlotItemList list{nullptr};
    PlotRebuildState rebuildState;
    PlotFrameGeometry layout;
};

// The program's label steps alone: extents, scaling and the recorded frame
// keep their stand-ins, so that the axes keep the limits a test gives them.
class LabelSteps : public AxisRebuildSteps
{
public:
    bool gatherAxisExtents(PlotRebuildHost &h, PlotRebuildWork &w, int m) override
    {
        return PlotRebuildSteps::gatherAxisExtents(h, w, m);
    }
    bool scaleAxesForPlot(PlotRebuildHost &h, PlotRebuildWork &w, int m, bool t) override
    {
        return PlotRebuildSteps::scaleAxesForPlot(h, w, m, t);
    }
    bool scaleCategoryAxes(PlotRebuildHost &h, PlotRebuildWork &w, int m) override
    {
        return categories ? AxisRebuildSteps::scaleCategoryAxes(h, w, m) : PlotRebuildSteps::scaleCategoryAxes(h, w, m);
    }
    bool gatherPieData(PlotRebuildHost &h, PlotRebuildWork &w, int m) override
    {
        return PlotRebuildSteps::gatherPieData(h, w, m);
    }
    bool gatherFillData(PlotRebuildHost &h, PlotRebuildWork &w) override
    {
        return PlotRebuildSteps::gatherFillData(h, w);
    }
    void clearCategoryData(PlotRebuildHost &h) override
    {
        if (categories)
            AxisRebuildSteps::clearCategoryData(h);
    }
    void recordGrids(PlotRebuildHost &h, PlotRebuildWork &w) override { PlotRebuildSteps::recordGrids(h, w); }
    void recordAxisLines(PlotRebuildHost &h, PlotRebuildWork &w) override
    {
        PlotRebuildSteps::recordAxisLines(h, w);
    }

    // Category plots build their categories as the program does.
    bool categories = false;
};

// A data window of named columns (0 X 0..11, 1 Y1, 2 Y2, 3 Y3, 4 text
// categories "c0".."c11") and a plot of it.
struct Rig
{
    Rig() : data(5, 12)
    {
        shell.add(WindowKind::Data, data->windowId(), data.window);
        (void)data->worksheet()->changeColumnTypeRaw(4, AbstractDataColumn::TextType, false);
        for (int r = 0; r < 12; ++r) {
            data->worksheet()->setCellValue(r, 0, r);
            data->worksheet()->setCellValue(r, 1, r * 2);
            data->worksheet()->setCellValue(r, 2, r * 3);
            data->worksheet()->setCellValue(r, 3, r * 4);
            data->worksheet()->setCellText(r, 4, QStringLiteral("c%1").arg(r));
        }
        const char *names[] = {"Time", "Speed", "Force", "Heat", "Group"};
        for (int c = 0; c < 5; ++c)
            data->worksheet()->columnInfo(c)->name = QString::fromLatin1(names[c]);
        data->setWindowName(QStringLiteral("Trial"));
        setType(PlotType::Scatter);
        select({0, 1, 2});
        scale(host.settingsRecord.axes.xAxis, 0, 100, 10);
        scale(host.settingsRecord.axes.yAxis, 0, 100, 10);
        scale(host.settingsRecord.axes.y2Axis, 0, 100, 10);
        scale(host.settingsRecord.axes.x2Axis, 0, 100, 10);
        // Black lines, so that legend texts taking their colour show.
        for (VariableSettings &v : host.settingsRecord.variables)
            v.style.lineColor = 7;
        RecordingPromptService::installed()->clear();
    }

    void setType(int type)
    {
        host.settingsRecord.plotType = type;
        host.itemHost.type = type;
    }
    void select(const QVector<int> &columns, const QVector<qint16> &flags = {})
    {
        host.dataSelection.clearAll();
        PlotDataSelectionEntry entry(data->windowId());
        for (int i = 0; i < columns.size(); ++i)
            entry.appendColumn(columns.at(i), i < flags.size() ? flags.at(i) : 0);
        entry.lastRow = 11;
        host.dataSelection.entries.append(entry);
    }
    static void scale(Axis &axis, double min, double max, double step)
    {
        axis.limits.minimum = axis.limits.workingMinimum = min;
        axis.limits.maximum = axis.limits.workingMaximum = max;
        axis.limits.majorStep = step;
        axis.limits.anchor = 0;
    }
    bool run(int mode, bool noTitle = false)
    {
        return recalculatePlot(host, steps, mode, noTitle ? PlotRebuildFlag::NoTitle : PlotRebuildFlags());
    }

    PlotItemList &items() { return host.list; }
    PlotSettings &s() { return host.settingsRecord; }

    // The labels of a group of the main group in chain order.
    QVector<const PlotLabel *> groupLabels(int subtype)
    {
        QVector<const PlotLabel *> out;
        const int g = findGroup(items(), items().findMainGroup(), subtype);
        if (g < 0)
            return out;
        for (int c = items().firstChildOf(g); c > 0; c = items().order.at(c).next)
            if (items().order.at(c).itemType == PListObject::LabelItem)
                out.append(&items().labels.at(items().order.at(c).itemIndex));
        return out;
    }
    QStringList texts(int subtype)
    {
        QStringList out;
        for (const PlotLabel *l : groupLabels(subtype))
            out.append(l->text.text());
        return out;
    }
    const PlotLabel *titleOf(int word)
    {
        const int i = PlotTitles::findLabelOfKindAndVariable(items(), PlotLabel::FreeText, word);
        return i < 0 ? nullptr : &items().labels.at(i);
    }
    // Every used label is reachable from the root.
    int unreachableLabels()
    {
        QVector<bool> seen(items().labels.size());
        for (int c = 1; c < items().order.size(); ++c) {
            const PListObject &e = items().order.at(c);
            if (!(e.flags & PListObject::Free) && e.itemType == PListObject::LabelItem && e.itemIndex >= 0)
                seen[e.itemIndex] = true;
        }
        int n = 0;
        for (int i = 0; i < items().labels.size(); ++i)
            if (items().isLabelSlotUsed(i) && !seen.at(i))
                ++n;
        return n;
    }

    FakeAppShell shell;
    DataWindowFixture data;
    LabelHost host;
    LabelSteps steps;
};

// Steps that hand the legend a fixed variable count, as the builders would.
class CountingSteps : public LabelSteps
{
public:
    int n = 0;
    void makeLegend(PlotRebuildHost &h, PlotRebuildWork &w, int, int mode, int main) override
    {
        LabelSteps::makeLegend(h, w, n, mode, main);
    }
};

QStringList numbers(std::initializer_list<int> values)
{
    QStringList out;
    for (int v : values)
        out.append(QString::number(v));
    return out;
}

} // namespace

class GeneratedLabelsTest : public QObject
{
    Q_OBJECT
private slots:
    void linearTickLabels_data();
    void linearTickLabels();
    void tickLabelPositions();
    void labelsNearTheLargestDoubles();
    void reversedAxisPutsTheMinimumAtTheFarEnd();
    void brokenAxisIsLabelledInTwoParts();
    void noLabelsModeLeavesNoGroup();
    void categoryMiddles_data();
    void categoryMiddles();
    void categoryNamesFollowTheDuplicateMode_data();
    void categoryNamesFollowTheDuplicateMode();
    void dateLabelsFollowTheCalendar();
    void polarAngleLabels_data();
    void polarAngleLabels();
    void polarRadiusLabelsAreMirrored();
    void probabilityLabels_data();
    void probabilityLabels();
    void movedTickLabelsAreKept();
    void titlesByType_data();
    void titlesByType();
    void titleTextModes();
    void swapReseatsTitlesOnce();
    void capturedLayoutFollowsTheSwap();
    void pieLabelKeepsItsPlace();
    void fullLabelListWarnsOnce();
    void legendWords_data();
    void legendWords();
    void doubleYSplitsTheLegend();
    void pieLegendListsCategoriesWithValues();
    void valueLabelStyleIsRemembered();
    void retitleRenewsTheLegend();
    void hiddenLegendIsInvisible();
    void legendWithoutBoxKeepsItsPlace();
    void bubbleSizeLegend();
    void legendBoxRecord();
    void legendBoxDrawing();
    void titledFrameIsPainted();
};

void GeneratedLabelsTest::linearTickLabels_data()
{
    QTest::addColumn<int>("scaleType");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("everyNth");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("0..100 by 10") << 0 << 0.0 << 100.0 << 10.0 << 1 << 1
                                  << numbers({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    QTest::newRow("every third") << 0 << 0.0 << 100.0 << 10.0 << 0 << 3 << numbers({0, 30, 60, 90});
    QTest::newRow("60 inner ticks, every fourth from 0") << 0 << -1.0 << 60.0 << 1.0 << 1 << 1
                                                         << numbers({0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44,
                                                                     48, 52, 56, 60});
    QTest::newRow("12 inner ticks, every second") << 0 << 0.0 << 130.0 << 10.0 << 1 << 1
                                                  << numbers({0, 20, 40, 60, 80, 100, 120});
    QTest::newRow("log 1..1000") << 1 << 1.0 << 1000.0 << 1.0 << 1 << 1 << numbers({1, 10, 100, 1000});
    QTest::newRow("log 2..8, no power inside") << 1 << 2.0 << 8.0 << 1.0 << 1 << 1
                                               << numbers({2, 3, 4, 5, 6, 7, 8});
    QTest::newRow("zero step") << 0 << 0.0 << 100.0 << 0.0 << 1 << 1 << QStringList();
}

void GeneratedLabelsTest::linearTickLabels()
{
    QFETCH(int, scaleType);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(int, placement);
    QFETCH(int, everyNth);
    QFETCH(QStringList, labels);

    Rig rig;
    Axis &y = rig.s().axes.yAxis;
    Rig::scale(y, min, max, step);
    y.position.scaleType = qint16(scaleType);
    y.position.labelPlacement = qint16(placement);
    y.position.everyNth = qint16(everyNth);
    QVERIFY(!rig.run(1));
    // The empty labels at both ends come first.
    QStringList expected{QString(), QString()};
    expected += labels;
    QCOMPARE(rig.texts(GroupObject::YTicks), expected);
    for (const PlotLabel *l : rig.groupLabels(GroupObject::YTicks)) {
        QCOMPARE(l->kind, qint16(2));
        QCOMPARE(l->alignment, qint16(1));   // right of the left axis
    }
}

// Next to the largest double the labels still sit at their ticks: 9e307
// to 1.7e308 by 1e307 puts nine labels 500 units apart up the frame's
// 4000, each once, between the two empty end labels.
void GeneratedLabelsTest::labelsNearTheLargestDoubles()
{
    Rig rig;
    Rig::scale(rig.s().axes.yAxis, 9e307, 1.7e308, 1e307);
    QVERIFY(!rig.run(1));
    const QVector<const PlotLabel *> y = rig.groupLabels(GroupObject::YTicks);
    QStringList texts;
    for (const PlotLabel *l : y)
        texts << l->text.text();
    QCOMPARE(y.size(), 11);
    QCOMPARE(texts.mid(2).removeDuplicates(), 0);
    const double bottom = y.at(0)->position.y();
    QCOMPARE(y.at(1)->position.y() - bottom, -4000.0);
    for (int i = 2; i < y.size(); ++i) {
        QVERIFY2(!texts.at(i).isEmpty(), qPrintable(texts.join('|')));
        QVERIFY2(qAbs(y.at(i)->position.y() - (bottom - 500.0 * (i - 2))) < 1e-6,
                 qPrintable(texts.at(i) + QStringLiteral(" at ") + QString::number(y.at(i)->position.y())));
    }
}

void GeneratedLabelsTest::tickLabelPositions()
{
    Rig rig;
    QVERIFY(!rig.run(1));
    // Y: 4000 units over 10 intervals, up from the frame's bottom, all in
    // one column left of the frame.
    const QVector<const PlotLabel *> y = rig.groupLabels(GroupObject::YTicks);
    QCOMPARE(y.size(), 13);
    const double x0 = y.at(0)->position.x();
    QVERIFY(x0 < 1200 && x0 > 1000);
    QCOMPARE(y.at(1)->position.y() - y.at(0)->position.y(), -4000.0);
    for (int i = 2; i < y.size(); ++i) {
        QCOMPARE(y.at(i)->position.x(), x0);
        QVERIFY(qAbs(y.at(i)->position.y() - (y.at(0)->position.y() - 400.0 * (i - 2))) < 1e-9);
    }
    // X: along the bottom, below the frame, centred.
    const QVector<const PlotLabel *> x = rig.groupLabels(GroupObject::XTicks);
    QCOMPARE(x.size(), 13);
    QVERIFY(x.at(2)->position.y() > 5200);
    QCOMPARE(x.at(2)->position.x(), 1200.0);
    QCOMPARE(x.at(12)->position.x(), 5200.0);
    QCOMPARE(x.at(2)->alignment, qint16(2));
    // A Scatter plot has no second axes to label.
    QVERIFY(rig.groupLabels(GroupObject::Y2Ticks).isEmpty());
    QVERIFY(rig.groupLabels(GroupObject::X2Ticks).isEmpty());
}

void GeneratedLabelsTest::reversedAxisPutsTheMinimumAtTheFarEnd()
{
    Rig rig;
    rig.s().axes.xAxis.position.reverseDirection = true;
    QVERIFY(!rig.run(1));
    const QVector<const PlotLabel *> x = rig.groupLabels(GroupObject::XTicks);
    QCOMPARE(x.at(2)->text.text(), QStringLiteral("0"));
    QCOMPARE(x.at(2)->position.x(), 5200.0);
    QCOMPARE(x.at(12)->position.x(), 1200.0);
}

void GeneratedLabelsTest::brokenAxisIsLabelledInTwoParts()
{
    Rig rig;
    ABreakInfo &b = rig.s().axes.yAxis.breakInfo;
    b.breakOn = true;
    b.omitFrom = 40;
    b.omitTo = 60;
    b.postBreakMajorStep = 20;
    b.postBreakMajorCount = 2;
    b.gapWidth = 10;
    Rig::scale(rig.s().axes.yAxis, 0, 100, 10);
    QVERIFY(!rig.run(0));
    QStringList expected{QString(), QString()};
    expected += numbers({0, 10, 20, 30, 40});
    expected += QString();
    expected += numbers({60, 80, 100});
    QCOMPARE(rig.texts(GroupObject::YTicks), expected);
    // 40 ends the lower part, 60 starts the upper one above the gap.
    const QVector<const PlotLabel *> l = rig.groupLabels(GroupObject::YTicks);
    QVERIFY2(l.at(6)->position.y() - l.at(8)->position.y() > 50, qPrintable(QString::number(l.at(6)->position.y() - l.at(8)->position.y())));
    QCOMPARE(l.at(2)->position.y(), l.at(0)->position.y());
    QCOMPARE(l.at(10)->position.y(), l.at(0)->position.y() - 4000);
}

void GeneratedLabelsTest::noLabelsModeLeavesNoGroup()
{
    Rig rig;
    rig.s().axes.yAxis.position.labelPlacement = AxisPosition::NoLabels;
    QVERIFY(!rig.run(1));
    QCOMPARE(findGroup(rig.items(), rig.items().findMainGroup(), GroupObject::YTicks), -1);
    QVERIFY(findGroup(rig.items(), rig.items().findMainGroup(), GroupObject::XTicks) >= 0);
}

void GeneratedLabelsTest::categoryMiddles_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<double>("firstX");
    const QString c = QStringLiteral("c%1");
    QStringList all, even;
    for (int i = 0; i < 12; ++i)
        all.append(c.arg(i));
    for (int i = 0; i < 12; i += 2)
        even.append(c.arg(i));
    // 12 slots over 4000 units: the middle of the first at 1200 + 4000/24.
    QTest::newRow("step 1") << 1.0 << all << 1200 + 4000.0 / 24;
    QTest::newRow("step 2") << 2.0 << even << 1200 + 4000.0 / 24;
}

void GeneratedLabelsTest::categoryMiddles()
{
    QFETCH(double, step);
    QFETCH(QStringList, labels);
    QFETCH(double, firstX);

    Rig rig;
    rig.steps.categories = true;
    rig.setType(10);
    rig.select({4, 1});
    rig.s().axes.xAxis.majorTics.tickMode = ATics::FixedInterval;
    rig.s().axes.xAxis.majorTics.step = step;
    QVERIFY(!rig.run(1));
    QStringList got = rig.texts(GroupObject::XTicks);
    QCOMPARE(got.mid(0, 2), QStringList({QString(), QString()}));
    QCOMPARE(got.mid(2), labels);
    QVERIFY(qAbs(rig.groupLabels(GroupObject::XTicks).at(2)->position.x() - firstX) < 1e-6);
}

void GeneratedLabelsTest::categoryNamesFollowTheDuplicateMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<QStringList>("labels");
    // Rows 0-4 name B, A, B, C, A (or 2.5, 1, 2.5, 3, 1): merged names
    // show once, in the order they first occur.
    const QStringList merged{"B", "A", "C"};
    QTest::newRow("0 each occurrence") << 0 << false << QStringList{"B", "A", "B", "C", "A"};
    QTest::newRow("1 first occurrence") << 1 << false << merged;
    QTest::newRow("2 sum") << 2 << false << merged;
    QTest::newRow("3 average") << 3 << false << merged;
    QTest::newRow("4 largest") << 4 << false << merged;
    QTest::newRow("5 lowest") << 5 << false << merged;
    QTest::newRow("6 count") << 6 << false << merged;
    QTest::newRow("0, numbers") << 0 << true << QStringList{"2.5", "1", "2.5", "3", "1"};
    QTest::newRow("1, numbers") << 1 << true << QStringList{"2.5", "1", "3"};
    QTest::newRow("6, numbers") << 6 << true << QStringList{"2.5", "1", "3"};
}

void GeneratedLabelsTest::categoryNamesFollowTheDuplicateMode()
{
    QFETCH(int, mode);
    QFETCH(bool, numbers);
    QFETCH(QStringList, labels);

    Rig rig;
    rig.steps.categories = true;
    Worksheet &w = *rig.data->worksheet();
    const QStringList names{"B", "A", "B", "C", "A"};
    const double values[] = {2.5, 1, 2.5, 3, 1};
    for (int r = 0; r < 5; ++r) {
        w.setCellText(r, 4, names.at(r));
        w.setCellValue(r, 0, values[r]);
    }
    rig.setType(10);
    rig.select({numbers ? 0 : 4, 1});
    rig.host.dataSelection.entries[0].lastRow = 4;
    // The mode the user chose before: an update asks nothing.
    CategoryData &d = rig.s().categories;
    d.duplicateMode = mode;
    d.rememberedChoice = mode;
    QVERIFY(!rig.run(0));
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    QCOMPARE(rig.texts(GroupObject::XTicks).mid(2), labels);
}

void GeneratedLabelsTest::dateLabelsFollowTheCalendar()
{
    Rig rig;
    QVERIFY(!rig.data->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::TimeType, false));
    const QDate epoch(1904, 1, 1);
    const auto seconds = [&](int month) { return double(epoch.daysTo(QDate(2000, month, 1))) * 86400; };
    Axis &x = rig.s().axes.xAxis;
    Rig::scale(x, seconds(1), seconds(7), 1);
    x.limits.stepUnit = ALimits::Months;
    x.limits.anchor = seconds(1);
    QVERIFY(!rig.run(1));
    const QVector<const PlotLabel *> labels = rig.groupLabels(GroupObject::XTicks);
    QCOMPARE(labels.size(), 2 + 7);
    QStringList texts;
    for (int i = 2; i < labels.size(); ++i) {
        QVERIFY(!labels.at(i)->text.text().isEmpty());
        texts.append(labels.at(i)->text.text());
    }
    QCOMPARE(texts.removeDuplicates(), 0);
    // January has 31 days, February 29 in 2000: the labels are a day's
    // share apart per day.
    const double total = double(QDate(2000, 1, 1).daysTo(QDate(2000, 7, 1)));
    const auto gap = [&](int i) { return labels.at(i + 1)->position.x() - labels.at(i)->position.x(); };
    QVERIFY(qAbs(gap(2) - 4000 * 31 / total) < 1e-6);
    QVERIFY(qAbs(gap(3) - 4000 * 29 / total) < 1e-6);
}

void GeneratedLabelsTest::polarAngleLabels_data()
{
    QTest::addColumn<bool>("yHidden");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("gap for the radius labels") << false << 0
                                               << numbers({0, 30, 60, 90, 120, 210, 240, 270, 300, 330});
    QTest::newRow("clockwise gap") << false << 1 << numbers({0, 30, 60, 90, 120, 150, 240, 270, 300, 330});
    QTest::newRow("no Y axis, no gap") << true << 0
                                       << numbers({0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330});
}

void GeneratedLabelsTest::polarAngleLabels()
{
    QFETCH(bool, yHidden);
    QFETCH(int, direction);
    QFETCH(QStringList, labels);

    Rig rig;
    rig.setType(PlotType::Polar);
    rig.s().generalOptions.polarGridType = 1;
    rig.s().generalOptions.polarDirection = qint16(direction);
    Rig::scale(rig.s().axes.xAxis, 0, 360, 30);
    if (yHidden)
        rig.s().axes.yAxis.position.axisFlags = AxisPosition::NoAxis;
    QVERIFY(!rig.run(1));
    QVERIFY(rig.host.rebuildState.labelLayout.polarAngleLabels);
    // No end labels: the angles alone.
    QCOMPARE(rig.texts(GroupObject::XTicks), labels);
    // 1.2 radii (the frame is 4000 across) from the centre: 0 degrees to
    // the right, 90 up, or down when the angles run clockwise.
    const QVector<const PlotLabel *> l = rig.groupLabels(GroupObject::XTicks);
    const QPointF at0 = l.at(0)->position, at90 = l.at(3)->position;
    const QPointF centre = at0 - QPointF(2400, 0);
    QVERIFY(qAbs(centre.x() - 3200) < 1e-6);
    QVERIFY((at90 - (centre + QPointF(0, direction == 1 ? 2400 : -2400))).manhattanLength() < 1e-6);
}

void GeneratedLabelsTest::polarRadiusLabelsAreMirrored()
{
    Rig rig;
    rig.setType(PlotType::Polar);
    Rig::scale(rig.s().axes.yAxis, 0, 10, 5);
    QVERIFY(!rig.run(1));
    // Along X the radius scale of Y, from the centre both ways, negated on
    // the far side; the end labels span the diameter.
    const QStringList expected{QString(), QString(), "0", "5", "-5", "10", "-10"};
    QCOMPARE(rig.texts(GroupObject::XTicks), expected);
    const QVector<const PlotLabel *> x = rig.groupLabels(GroupObject::XTicks);
    QCOMPARE(x.at(1)->position.x() - x.at(0)->position.x(), 4000.0);
    QCOMPARE(x.at(2)->position.x(), 3200.0);
    QCOMPARE(x.at(3)->position.x() + x.at(4)->position.x(), 6400.0);
    QCOMPARE(x.at(5)->position.x(), 5200.0);
    QVERIFY(!rig.host.rebuildState.labelLayout.polarAngleLabels);

    // Radius and angle data show the same value on both sides.
    rig.s().generalOptions.polarDataType = 1;
    QVERIFY(!rig.run(0));
    QCOMPARE(rig.texts(GroupObject::XTicks).mid(2), QStringList({"0", "5", "5", "10", "10"}));
}

void GeneratedLabelsTest::probabilityLabels_data()
{
    QTest::addColumn<int>("majorCount");
    QTest::addColumn<QStringList>("labels");
    const QStringList inner{".01", ".1", "1", "5", "10", "20", "30", "50", "70", "80", "90", "95", "99", "99.9",
                            "99.99"};
    QTest::newRow("default") << 10 << inner;
    QStringList all = inner;
    all.prepend(".001");
    all.append("99.999");
    QTest::newRow("16 major ticks") << 16 << all;
}

void GeneratedLabelsTest::probabilityLabels()
{
    QFETCH(int, majorCount);
    QFETCH(QStringList, labels);

    Rig rig;
    rig.setType(5);
    rig.s().generalOptions.probabilityScale = 1;
    Axis &x = rig.s().axes.xAxis;
    Rig::scale(x, normalQuantile(0.000005), normalQuantile(0.999995), 1);
    x.majorTics.count = majorCount;
    QVERIFY(!rig.run(1));
    const QStringList got = rig.texts(GroupObject::XTicks).mid(2);
    QCOMPARE(got.size(), labels.size());
    QCOMPARE(got, labels);
    // 50 % sits in the middle of the axis.
    const int mid = labels.indexOf(QStringLiteral("50"));
    QVERIFY(qAbs(rig.groupLabels(GroupObject::XTicks).at(mid + 2)->position.x() - 3200) < 1e-6);
}

void GeneratedLabelsTest::movedTickLabelsAreKept()
{
    Rig rig;
    QVERIFY(!rig.run(1));
    const double defaultX = rig.groupLabels(GroupObject::YTicks).at(0)->position.x();
    const auto moveY = [&](double dx) {
        const int g = findGroup(rig.items(), rig.items().findMainGroup(), GroupObject::YTicks);
        for (int c = rig.items().firstChildOf(g); c > 0; c = rig.items().order.at(c).next)
            rig.items().labels[rig.items().order.at(c).itemIndex].position.rx() += dx;
    };
    const auto firstX = [&] { return rig.groupLabels(GroupObject::YTicks).at(0)->position.x(); };

    moveY(100);
    QVERIFY(!rig.run(0));
    QCOMPARE(firstX(), defaultX + 100);
    QCOMPARE(rig.texts(GroupObject::YTicks).size(), 13);
    // A font the user gave the labels survives the update.
    {
        const int g = findGroup(rig.items(), rig.items().findMainGroup(), GroupObject::YTicks);
        for (int c = rig.items().firstChildOf(g); c > 0; c = rig.items().order.at(c).next)
            rig.items().labels[rig.items().order.at(c).itemIndex].setStyleFlags(LAttributes::Bold);
    }
    QVERIFY(!rig.run(2));
    QCOMPARE(firstX(), defaultX + 100);
    for (const PlotLabel *l : rig.groupLabels(GroupObject::YTicks))
        QCOMPARE(l->attributes().styleFlags, qint16(LAttributes::Bold));
    QCOMPARE(rig.groupLabels(GroupObject::XTicks).at(3)->attributes().styleFlags, qint16(0));

    // Far off the page the memory is ignored.
    moveY(20000);
    QVERIFY(!rig.run(0));
    QCOMPARE(firstX(), defaultX);

    // A swap of a Scatter plot puts them back at the default.
    moveY(100);
    rig.s().axes.axesSwapped = true;
    QVERIFY(!rig.run(0));
    rig.s().axes.axesSwapped = false;
    QVERIFY(!rig.run(0));
    QCOMPARE(firstX(), defaultX);
}

void GeneratedLabelsTest::titlesByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("flags");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("y2");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("title");

    const QString none = QStringLiteral("<none>");
    QTest::newRow("Scatter") << 2 << QVector<int>() << "Speed" << none << "Time" << "Trial";
    QTest::newRow("Histogram") << 3 << QVector<int>() << "Count" << none << "Range" << "Trial";
    QTest::newRow("Box") << 4 << QVector<int>() << "Range" << none << " " << "Trial";
    QTest::newRow("Probability") << 5 << QVector<int>() << "Time" << none << "Percent" << "Trial";
    QTest::newRow("Double Y") << 7 << QVector<int>{0, 0, 1} << "Speed" << "Force" << "Time" << "Trial";
    QTest::newRow("Polar: Y only") << 8 << QVector<int>() << "Speed" << none << none << "Trial";
    QTest::newRow("Pie: none") << 6 << QVector<int>() << none << none << none << "Trial";
    QTest::newRow("Function") << 21 << QVector<int>() << "Speed" << none << "Time" << "Y = sin(x)";
}

void GeneratedLabelsTest::titlesByType()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, flags);
    QFETCH(QString, y);
    QFETCH(QString, y2);
    QFETCH(QString, x);
    QFETCH(QString, title);

    Rig rig;
    rig.setType(type);
    QVector<qint16> f;
    for (int v : flags)
        f.append(qint16(v));
    rig.select({0, 1, 2}, f);
    rig.s().generalOptions.functionText = QStringLiteral("sin(x)");
    QVERIFY(!rig.run(1));
    const auto text = [&](int word) {
        const PlotLabel *l = rig.titleOf(word);
        return l ? l->text.text() : QStringLiteral("<none>");
    };
    QCOMPARE(text(YTitleWord), y);
    QCOMPARE(text(Y2TitleWord), y2);
    QCOMPARE(text(XTitleWord), x);
    QCOMPARE(text(X2TitleWord), QStringLiteral("<none>"));
    const int t = PlotTitles::findLabelOfKind(rig.items(), PlotLabel::Title, 0);
    QVERIFY(t >= 0);
    QCOMPARE(rig.items().labels.at(t).text.text(), title);
    QCOMPARE(rig.items().labels.at(t).position, QPointF(3200, 1000));
    if (const PlotLabel *l = rig.titleOf(YTitleWord)) {
        QCOMPARE(l->rotation, qint16(1));
        QCOMPARE(l->alignment, qint16(2));
        QCOMPARE(l->position, QPointF(400, 3200));
    }
    if (const PlotLabel *l = rig.titleOf(Y2TitleWord)) {
        QCOMPARE(l->rotation, qint16(3));
        QCOMPARE(l->position, QPointF(5650, 3200));
    }
}

void GeneratedLabelsTest::titleTextModes()
{
    Rig rig;
    // Double Y Bar: the Y2 title across the top, unrotated.
    rig.setType(23);
    rig.select({4, 1, 2}, {0, 0, 1});
    Rig::scale(rig.s().axes.xAxis, 0, 12, 1);
    QVERIFY(!rig.run(1));
    QCOMPARE(rig.titleOf(Y2TitleWord)->position, QPointF(3200, 800));
    QCOMPARE(rig.titleOf(Y2TitleWord)->rotation, qint16(0));

    // A Text plot is titled "Title" without data; a retitle renews the
    // plot title unless asked not to.
    Rig text;
    text.setType(16);
    text.host.dataSelection.clearAll();
    QVERIFY(!text.run(1));
    QCOMPARE(text.items().labels.at(PlotTitles::findLabelOfKind(text.items(), PlotLabel::Title, 0)).text.text(),
             QStringLiteral("Title"));

    Rig retitle;
    QVERIFY(!retitle.run(1));
    retitle.data->setWindowName(QStringLiteral("Renamed"));
    const auto title = [&] {
        return retitle.items().labels.at(PlotTitles::findLabelOfKind(retitle.items(), PlotLabel::Title, 0)).text.text();
    };
    QVERIFY(!retitle.run(3, true));
    QCOMPARE(title(), QStringLiteral("Trial"));
    QVERIFY(!retitle.run(3));
    QCOMPARE(title(), QStringLiteral("Renamed"));
    PlotTitles::setPlotTitleText(retitle.items(), QStringLiteral("Scripted"));
    QCOMPARE(title(), QStringLiteral("Scripted"));

    // A hidden title is made invisible.
    Rig hidden;
    hidden.host.layout.hideTitle = true;
    QVERIFY(!hidden.run(1));
    QVERIFY(!hidden.items().order.at(PlotTitles::findPlotTitleItem(hidden.items())).isVisible());
}

void GeneratedLabelsTest::swapReseatsTitlesOnce()
{
    Rig rig;
    QVERIFY(!rig.run(1));
    rig.s().axes.axesSwapped = true;
    QVERIFY(!rig.run(0));
    QCOMPARE(rig.titleOf(XTitleWord)->position, QPointF(400, 3200));
    QCOMPARE(rig.titleOf(XTitleWord)->rotation, qint16(1));
    QCOMPARE(rig.titleOf(YTitleWord)->position, QPointF(3200, 5850));
    QCOMPARE(rig.titleOf(YTitleWord)->rotation, qint16(0));
    // A place the user then gives a title stays: the swap is not redone.
    PlotLabel &x = rig.items().labels[PlotTitles::findLabelOfKindAndVariable(rig.items(), 0, XTitleWord)];
    x.position = QPointF(700, 3000);
    QVERIFY(!rig.run(0));
    QCOMPARE(rig.titleOf(XTitleWord)->position, QPointF(700, 3000));

    // A Column plot never re-seats its titles.
    Rig column;
    column.setType(10);
    Rig::scale(column.s().axes.xAxis, 0, 12, 1);
    QVERIFY(!column.run(1));
    column.s().axes.axesSwapped = true;
    QVERIFY(!column.run(0));
    QCOMPARE(column.titleOf(XTitleWord)->position, QPointF(3200, 5850));
}

void GeneratedLabelsTest::capturedLayoutFollowsTheSwap()
{
    Rig rig;
    CountingSteps steps;
    steps.n = 2;
    QVERIFY(!recalculatePlot(rig.host, steps, 1));
    rig.s().axes.axesSwapped = true;
    QVERIFY(!rig.run(0));
    PlotFrameGeometry g;
    capturePlotLayout(rig.host, g);
    // The Y title sits at the bottom now and is stored as the X-title point.
    QCOMPARE(g.xTitlePosition, QPointF(3200, 5850));
    QCOMPARE(g.yTitlePosition, QPointF(400, 3200));
    QCOMPARE(g.titlePosition, QPointF(3200, 1000));
    QCOMPARE(g.pageRect, QRectF(0, 0, 600, 600));
    const int legend = findGroup(rig.items(), PlotItemList::kRoot, GroupObject::Legend);
    const QRectF r = rig.items().groupObjectOf(legend)->rect;
    QCOMPARE(g.legendPosition, r.topLeft());
    QCOMPARE(g.legendWidth, r.width() + 50);
}

void GeneratedLabelsTest::pieLabelKeepsItsPlace()
{
    Rig rig;
    rig.setType(6);
    rig.select({4, 1});
    QVERIFY(!rig.run(1));
    QVector<const PlotLabel *> pie = rig.groupLabels(GroupObject::YTicks);
    QCOMPARE(pie.size(), 1);
    QCOMPARE(pie.at(0)->text.text(), QStringLiteral("Speed"));
    QCOMPARE(pie.at(0)->position, QPointF(3200, 5700));
    QCOMPARE(pie.at(0)->kind, qint16(2));
    QVERIFY(!rig.titleOf(XTitleWord) && !rig.titleOf(YTitleWord));

    const_cast<PlotLabel *>(pie.at(0))->position = QPointF(1000, 900);
    rig.data->worksheet()->columnInfo(1)->name = QStringLiteral("Share");
    QVERIFY(!rig.run(3));
    pie = rig.groupLabels(GroupObject::YTicks);
    QCOMPARE(pie.size(), 1);
    QCOMPARE(pie.at(0)->text.text(), QStringLiteral("Share"));
    QCOMPARE(pie.at(0)->position, QPointF(1000, 900));
}

void GeneratedLabelsTest::fullLabelListWarnsOnce()
{
    Rig rig;
    QVERIFY(!rig.run(1));
    // The user's own labels take the list up to 490 of 500, counting the
    // generated ones.
    PlotLabel own;
    own.setText(QStringLiteral("note"));
    const auto used = [&] {
        int n = 0;
        for (int i = 0; i < rig.items().labels.size(); ++i)
            n += rig.items().isLabelSlotUsed(i);
        return n;
    };
    while (used() < 490)
        QVERIFY(rig.items().addNewLabelItem(own, PlotItemList::kRoot, -1, -1, false) >= 0);
    // Now the Y axis asks for 101 labels where 23 stood.
    Axis &y = rig.s().axes.yAxis;
    Rig::scale(y, 0, 100, 1);
    y.position.labelPlacement = AxisPosition::EveryNthTick;
    y.position.everyNth = 1;
    RecordingPromptService::installed()->clear();
    QVERIFY(!rig.run(0));
    QCOMPARE(used(), PlotItemList::kLabelLimit);
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{134});
    QCOMPARE(rig.unreachableLabels(), 0);
    // The labels made before the list ran out are the lowest ticks.
    QCOMPARE(rig.texts(GroupObject::YTicks).at(2), QStringLiteral("0"));
    RecordingPromptService::installed()->clear();
    QVERIFY(!rig.run(0));
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{134});
}

void GeneratedLabelsTest::legendWords_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("columns");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVector<int>>("words");

    QTest::newRow("Scatter") << 2 << QVector<int>{0, 1, 2} << QStringList{"Speed", "Force"} << QVector<int>{0, 1};
    QTest::newRow("Column") << 10 << QVector<int>{4, 1, 2} << QStringList{"Speed", "Force"}
                            << QVector<int>{-99, -98};
    QTest::newRow("Histogram from slot 0") << 3 << QVector<int>{1, 2} << QStringList{"Speed", "Force"}
                                           << QVector<int>{-99, -98};
}

void GeneratedLabelsTest::legendWords()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, columns);
    QFETCH(QStringList, texts);
    QFETCH(QVector<int>, words);

    Rig rig;
    rig.setType(type);
    rig.select(columns);
    Rig::scale(rig.s().axes.xAxis, 0, 12, 1);
    CountingSteps steps;
    steps.n = words.size();
    QVERIFY(!recalculatePlot(rig.host, steps, 1));
    QCOMPARE(rig.texts(GroupObject::Legend), texts);
    QVector<int> got;
    for (const PlotLabel *l : rig.groupLabels(GroupObject::Legend)) {
        got.append(l->variable);
        QCOMPARE(l->kind, qint16(1));
    }
    QCOMPARE(got, words);
    // The box heads the group and holds the entries.
    const int g = findGroup(rig.items(), rig.items().findMainGroup(), GroupObject::Legend);
    const int box = rig.items().firstChildOf(g);
    QCOMPARE(rig.items().itemKind(box), int(AbstractPObject::LegendBox));
    const QRectF boxRect = rig.items().legendBoxRect(box);
    for (const PlotLabel *l : rig.groupLabels(GroupObject::Legend))
        QVERIFY(boxRect.contains(l->position));
}

void GeneratedLabelsTest::doubleYSplitsTheLegend()
{
    Rig rig;
    rig.setType(7);
    rig.select({0, 1, 2, 3}, {0, 0, 1, 0});
    CountingSteps steps;
    steps.n = 2;
    QVERIFY(!recalculatePlot(rig.host, steps, 1));
    QCOMPARE(rig.texts(GroupObject::Legend), QStringList({"Speed", "Heat"}));
    QCOMPARE(rig.texts(GroupObject::SecondLegend), QStringList({"Force"}));
    QVector<int> words;
    for (const PlotLabel *l : rig.groupLabels(GroupObject::Legend))
        words.append(l->variable);
    QCOMPARE(words, QVector<int>({0, 2}));
    QCOMPARE(rig.groupLabels(GroupObject::SecondLegend).at(0)->variable, qint16(1));
    QCOMPARE(rig.groupLabels(GroupObject::SecondLegend).at(0)->kind, qint16(7));
    // The Y2 legend's right edge is at the layout's Y2 legend point, less
    // the half point either side that the widest entry is measured with
    // (1 point, 10 plot units here).
    const int g = findGroup(rig.items(), rig.items().findMainGroup(), GroupObject::SecondLegend);
    const QRectF box = rig.items().legendBoxRect(rig.items().firstChildOf(g));
    QVERIFY2(qAbs(box.right() - 5890) < 1e-6, qPrintable(QString::number(box.right())));
}

// The Pie legend walks the categories the pie's data step gathered: one
// entry per category with a value, numbered as the slices (fill samples,
// so the words are the numbers less 99).
void GeneratedLabelsTest::pieLegendListsCategoriesWithValues()
{
    struct PieSteps : CountingSteps
    {
        bool gatherPieData(PlotRebuildHost &h, PlotRebuildWork &w, int) override
        {
            const PlotDataSelection &sel = h.selection();
            return CategoryScaling::gatherCategoryData(h.settings(), sel, w.rowCount(0, sel.entries[0].columns[0]),
                                                       CategoryScaling::CategoryOptions());
        }
    };
    Rig rig;
    rig.setType(PlotType::Pie);
    rig.select({4, 1});
    rig.data->worksheet()->column(1)->clearStatus(1);
    PieSteps steps;
    steps.n = 11;
    QVERIFY(!recalculatePlot(rig.host, steps, 1));
    QStringList texts;
    QVector<int> words;
    for (int k = 0; k < 12; ++k)
        if (k != 1) {
            texts.append(QStringLiteral("c%1").arg(k));
            words.append(int(words.size()) - 99);
        }
    QCOMPARE(rig.texts(GroupObject::Legend), texts);
    QVector<int> got;
    for (const PlotLabel *l : rig.groupLabels(GroupObject::Legend))
        got.append(l->variable);
    QCOMPARE(got, words);
}

void GeneratedLabelsTest::valueLabelStyleIsRemembered()
{
    Rig rig;
    QVERIFY(!rig.run(1));
    // A value label the user made bold, in its variable's group.
    const int main = rig.items().findMainGroup();
    const int values = rig.items().addGroupItem(main, -1, GroupObject::BuilderLabels, -1);
    const int perVariable = rig.items().addGroupItem(values, -1, 50, -1);
    PlotLabel label;
    label.kind = 9;
    label.setText(QStringLiteral("12"));
    label.setStyleFlags(LAttributes::Bold);
    QVERIFY(rig.items().addNewLabelItem(label, perVariable, -1, -1, false) >= 0);
    QVERIFY(!rig.run(0));
    const LabelLayoutMemory &memory = rig.host.rebuildState.labelLayout;
    QVERIFY(memory.valueLabelsStyled);
    QCOMPARE(rig.host.rebuildState.workingLabelStyles.at(9).styleFlags, qint16(LAttributes::Bold));
    // Not re-used by a builder, the stale label went.
    const int g = findGroup(rig.items(), rig.items().findMainGroup(), GroupObject::BuilderLabels);
    QVERIFY(g < 0 || firstLabelItem(rig.items(), findGroup(rig.items(), g, 50)) < 0);
}

void GeneratedLabelsTest::retitleRenewsTheLegend()
{
    Rig rig;
    rig.select({0, 1, 2});
    CountingSteps steps;
    steps.n = 2;
    QVERIFY(!recalculatePlot(rig.host, steps, 1));
    // Moved by the user: the retitle keeps the place.
    const int g = findGroup(rig.items(), rig.items().findMainGroup(), GroupObject::Legend);
    rig.items().groupObjectOf(g)->moveTo(rig.items(), QPointF(-100, 50), true);
    const QPointF moved = rig.groupLabels(GroupObject::Legend).at(0)->position;

    rig.data->worksheet()->columnInfo(1)->name = QStringLiteral("Velocity");
    QVERIFY(!recalculatePlot(rig.host, steps, 3));
    QCOMPARE(rig.texts(GroupObject::Legend), QStringList({"Velocity", "Force"}));
    QVERIFY2((rig.groupLabels(GroupObject::Legend).at(0)->position - moved).manhattanLength() < 1e-6,
             qPrintable(QStringLiteral("%1 %2 / %3 %4").arg(rig.groupLabels(GroupObject::Legend).at(0)->position.x())
                            .arg(rig.groupLabels(GroupObject::Legend).at(0)->position.y()).arg(moved.x()).arg(moved.y())));

    // A variable added shows up on a retitle, not on an update.
    rig.select({0, 1, 2, 3});
    steps.n = 3;
    rig.s().variables[1].style.lineColor = 3;
    QVERIFY(!recalculatePlot(rig.host, steps, 2));
    QCOMPARE(rig.texts(GroupObject::Legend).size(), 2);
    // An update only follows the variables' colours.
    QCOMPARE(int(rig.groupLabels(GroupObject::Legend).at(1)->text.styleRunAt(0).color), 3);
    QVERIFY(!recalculatePlot(rig.host, steps, 3));
    QCOMPARE(rig.texts(GroupObject::Legend), QStringList({"Velocity", "Force", "Heat"}));
    // A variable removed goes with the retitle.
    rig.select({0, 1});
    steps.n = 1;
    QVERIFY(!recalculatePlot(rig.host, steps, 3));
    QCOMPARE(rig.texts(GroupObject::Legend), QStringList({"Velocity"}));
}

void GeneratedLabelsTest::hiddenLegendIsInvisible()
{
    Rig rig;
    rig.host.layout.hideLegend = true;
    CountingSteps steps;
    steps.n = 2;
    QVERIFY(!recalculatePlot(rig.host, steps, 1));
    const int g = findGroup(rig.items(), rig.items().findMainGroup(), GroupObject::Legend);
    QVERIFY(g >= 0);
    QVERIFY(!rig.items().order.at(g).isVisible());
    QCOMPARE(rig.texts(GroupObject::Legend).size(), 2);
}

void GeneratedLabelsTest::legendWithoutBoxKeepsItsPlace()
{
    Rig rig;
    CountingSteps steps;
    steps.n = 2;
    QVERIFY(!recalculatePlot(rig.host, steps, 1));
    const int g = findGroup(rig.items(), rig.items().findMainGroup(), GroupObject::Legend);
    // The user deletes the box and moves the entries.
    rig.items().deleteOrderListItem(rig.items().firstChildOf(g));
    QCOMPARE(rig.items().itemKind(rig.items().firstChildOf(g)), 0);
    rig.items().groupObjectOf(g)->moveTo(rig.items(), QPointF(-150, 200), true);
    const QPointF moved = rig.groupLabels(GroupObject::Legend).at(0)->position;
    QVERIFY(moved.x() > 2000 && moved.y() > 2000);
    QVERIFY(!recalculatePlot(rig.host, steps, 3));
    // A box comes back around the entries, which stay where they were.
    QVERIFY2((rig.groupLabels(GroupObject::Legend).at(0)->position - moved).manhattanLength() < 1e-6,
             qPrintable(QStringLiteral("%1 %2 / %3 %4")
                            .arg(rig.groupLabels(GroupObject::Legend).at(0)->position.x())
                            .arg(rig.groupLabels(GroupObject::Legend).at(0)->position.y())
                            .arg(moved.x())
                            .arg(moved.y())));
    const int box = rig.items().firstChildOf(g);
    QCOMPARE(rig.items().itemKind(box), int(AbstractPObject::LegendBox));
    QVERIFY(rig.items().legendBoxRect(box).contains(moved));
}

void GeneratedLabelsTest::bubbleSizeLegend()
{
    Rig rig;
    rig.setType(PlotType::Bubble);
    rig.select({0, 1, 2}, {0, 0, 1});
    rig.host.rebuildState.bubbleLegendValues = {0, 20, 40};
    CountingSteps steps;
    steps.n = 1;
    QVERIFY(!recalculatePlot(rig.host, steps, 1));
    QCOMPARE(rig.texts(GroupObject::Legend), QStringList({"Speed"}));
    QCOMPARE(rig.texts(GroupObject::SecondLegend), numbers({0, 20, 40}));
    for (const PlotLabel *l : rig.groupLabels(GroupObject::SecondLegend)) {
        QCOMPARE(l->kind, qint16(7));
        QCOMPARE(l->variable, qint16(0));
    }
    // Every rebuild renews the sizes, in reverse along a reversed axis; a
    // size no longer listed goes.
    rig.s().axes.y2Axis.position.reverseDirection = true;
    rig.host.rebuildState.bubbleLegendValues = {25, 50};
    QVERIFY(!recalculatePlot(rig.host, steps, 0));
    QCOMPARE(rig.texts(GroupObject::SecondLegend), numbers({50, 25}));
    // The size diameters follow the bubble size rule.
    qint16 d = 0;
    ALimits sizes;
    sizes.minimum = 0;
    sizes.maximum = 100;
    rig.s().generalOptions.bubbleMaximumSize = 40;
    rig.s().generalOptions.bubbleScale = 1;
    QVERIFY(!bubbleDiameter(rig.s(), sizes, 25, d));
    QCOMPARE(d, qint16(20));
    rig.s().generalOptions.bubbleScale = 0;
    QVERIFY(!bubbleDiameter(rig.s(), sizes, 25, d));
    QCOMPARE(d, qint16(10));
    QVERIFY(bubbleDiameter(rig.s(), sizes, 101, d));
}

void GeneratedLabelsTest::legendBoxRecord()
{
    ObjectAttributes a;
    a.fillPattern = 3;
    LegendBoxObject box(QRectF(100, 200, 300, 400), a);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        box.write(out, 0);
    }
    QDataStream in(bytes);
    qint32 tag = 0;
    in >> tag;
    QCOMPARE(quint32(tag), 0xF0000028u);
    QDataStream again(bytes);
    LegendBoxObject read;
    read.read(again);
    QCOMPARE(read.kind, qint16(AbstractPObject::LegendBox));
    QCOMPARE(read.rect, QRectF(100, 200, 300, 400));
    QCOMPARE(read.attributes.fillPattern, qint16(3));
}

void GeneratedLabelsTest::legendBoxDrawing()
{
    LabelHost host;
    const auto draw = [&](const ObjectAttributes &a, bool selected) {
        LegendBoxObject box(QRectF(1000, 1000, 2000, 1000), a);
        QImage image(600, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        box.draw(p, host.list, 72, 1, QRectF(0, 0, 600, 600), selected ? 1 : 0, true, 0, false);
        return image;
    };
    const auto dark = [](const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    ObjectAttributes a;
    a.fillPattern = 0;
    a.penPattern = 1;
    // An outline, nothing inside: box (100, 100)-(300, 200) on the page.
    QImage image = draw(a, false);
    QVERIFY(dark(image, 200, 100) && dark(image, 100, 150));
    QVERIFY(!dark(image, 200, 150));
    // Line style 8: the fill without an outline.
    a.fillPattern = 1;
    a.foreColor = 7;
    a.lineStyle = 8;
    image = draw(a, false);
    QVERIFY(dark(image, 200, 150));
    QVERIFY(!dark(image, 200, 98) && !dark(image, 98, 150));
    // Neither fill nor pen: nothing, but the handles when selected.
    a.fillPattern = 0;
    a.penPattern = 0;
    image = draw(a, false);
    int ink = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            ink += dark(image, x, y);
    QCOMPARE(ink, 0);
    image = draw(a, true);
    QVERIFY(image != draw(a, false));
}

void GeneratedLabelsTest::titledFrameIsPainted()
{
    Rig rig;
    CountingSteps steps;
    steps.n = 2;
    QVERIFY(!recalculatePlot(rig.host, steps, 1));
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        rig.items().drawItemChain(p, QRectF(0, 0, 600, 600), 72, 1, rig.items().firstChildOf(PlotItemList::kRoot),
                                  false, AbstractPObject::Copy);
    }
    const auto inkIn = [&](const QRect &r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    // Title above the frame, centred on x 320; the Y tick label "50"
    // left of the frame at mid height; "100" at the X axis's end.
    QVERIFY(inkIn(QRect(290, 80, 60, 22)) > 10);
    QVERIFY(inkIn(QRect(80, 308, 38, 16)) > 5);
    QVERIFY(inkIn(QRect(505, 530, 30, 20)) > 5);
    // The Y title runs up the left edge; the inside of the frame stays blank
    // (the stand-in builder draws nothing).
    QVERIFY(inkIn(QRect(30, 290, 20, 60)) > 5);
    // The legend's entries right of their samples inside the box.
    QVERIFY(inkIn(QRect(446, 34, 50, 36)) > 10);
    QCOMPARE(inkIn(QRect(150, 200, 200, 250)), 0);
}

ZP_CORE_TEST_MAIN(GeneratedLabelsTest)
#include "tst_GeneratedLabels.moc"
