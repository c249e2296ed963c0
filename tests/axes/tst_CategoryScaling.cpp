#include "core/WindowBase.h"
#include "axes/CategoryOptionsPrompt.h"
#include "axes/AxisRebuildSteps.h"
#include "axes/CatOptionsDialog.h"
#include "axes/CategoryScaling.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotRebuildWork.h"
#include "data/AbstractDataColumn.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/FakePlotItemHost.h"
#include "support/Fixtures.h"
#include "support/ModalDialogDriver.h"
#include "support/QuietRebuildHost.h"

#include <QRadioButton>
#include <QtTest>

#include <cmath>
#include <optional>

namespace {

using Cell = std::optional<double>;

// Answers the duplicate-names question from a script and counts the asks.
struct ScriptedChoice
{
    ScriptedChoice()
    {
        previous = CategoryOptionsPrompt::setChooser([this](int &choice) {
            ++asked;
            presetSeen = choice;
            if (!accept)
                return false;
            choice = answer;
            return true;
        });
    }
    ~ScriptedChoice() { CategoryOptionsPrompt::setChooser(previous); }
    ScriptedChoice(const ScriptedChoice &) = delete;
    ScriptedChoice &operator=(const ScriptedChoice &) = delete;

    CategoryOptionsPrompt::Chooser previous;
    int asked = 0;
    int presetSeen = -1;
    int answer = 0;
    bool accept = true;
};

// A data window whose column 0 names the categories (text or numbers) and
// whose further columns hold the variables; a plot of all its columns.
struct Rig
{
    Rig(int type, int rows, int variables, bool textNames = true)
        : data(1 + variables, std::max(rows, 1)), settings(type), rows(rows)
    {
        shell.add(WindowKind::Data, data->windowId(), data.window);
        if (textNames)
            (void)data->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::TextType, false);
        PlotDataSelectionEntry entry(data->windowId());
        for (int c = 0; c <= variables; ++c)
            entry.appendColumn(c);
        entry.lastRow = std::max(rows - 1, 0);
        selection.entries.append(entry);
        RecordingPromptService::installed()->clear();
    }
    void name(int row, const QString &text) { data->worksheet()->setCellText(row, 0, text); }
    void name(int row, double v) { data->worksheet()->setCellValue(row, 0, v); }
    void value(int row, int variable, Cell v)
    {
        if (v)
            data->worksheet()->setCellValue(row, 1 + variable, *v);
    }
    bool gather(bool ask = false)
    {
        return CategoryScaling::gatherCategoryData(settings, selection, rows,
                                                   ask ? CategoryScaling::CategoryOption::Ask
                                                       : CategoryScaling::CategoryOptions());
    }
    bool scale(int mode)
    {
        PlotRebuildWork work(1);
        work.rowCounts[0][0] = rows;
        const bool failed = CategoryScaling::scaleCategoryAxes(settings, selection, work, mode);
        extents = work.extents;
        return failed;
    }
    void useMode(int mode)
    {
        settings.categories.duplicateMode = mode;
        settings.categories.rememberedChoice = mode;
    }
    // The value of category i of variable v; nullopt when it has none.
    Cell point(int v, int i) const
    {
        double x = 0;
        double y = 0;
        if (CategoryScaling::getCategoryPoint(settings, v, i, x, y))
            return std::nullopt;
        if (x != i + 1)
            qFatal("category %d drawn at %g", i, x);
        return y;
    }
    QString nameOf(int i) const
    {
        return data->worksheet()->column(0)->text(CategoryScaling::categoryRowOf(settings, i));
    }
    QVector<int> messages() const { return RecordingPromptService::installed()->numbers(); }

    FakeAppShell shell;
    DataWindowFixture data;
    PlotSettings settings;
    PlotDataSelection selection;
    Limits extents;
    int rows;
};

// The records of a plot for the recalculation steps; the window and the
// application do nothing.
class PlainHost : public QuietRebuildHost
{
public:
    PlainHost(PlotSettings &s, PlotDataSelection &sel) : s(s), sel(sel) {}
    PlotSettings &settings() override { return s; }
    PlotDataSelection &selection() override { return sel; }
    PlotItemList &items() override { return list; }
    PlotRebuildState &state() override { return rebuild; }

    PlotSettings &s;
    PlotDataSelection &sel;
    FakePlotItemHost itemHost;
    PlotItemList list{&itemHost};
    PlotRebuildState rebuild;
};

} // namespace

class tst_CategoryScaling : public QObject
{
    Q_OBJECT

private slots:
    void duplicateNamesCombineAsTheReferenceGroupsThem();
    void theQuestionIsPutOnlyWhenNamesRepeat();
    void namesSortShortFirstAndNumbersMatchWithinTheirPrecision();
    void categoryAxisStepsAndZeroBaseline();
    void stacksAddPerSignAndForceALinearAxis();
    void aTextVariableOrAMissingWindowFails();
    void recalculationStepsScaleAndClear();
    void aColumnPlotAsksThroughTheRealDialog();
};

void tst_CategoryScaling::duplicateNamesCombineAsTheReferenceGroupsThem()
{
    struct Case
    {
        QByteArray id;
        QVector<QPair<QString, Cell>> rows;
    };
    const Case cases[] = {
        {"BAB", {{"B", 4.0}, {"A", 2.5}, {"B", 7.0}}},
        {"gaps",
         {{"x", std::nullopt}, {"y", 1.0}, {"x", 3.0}, {"x", -2.0}, {"y", std::nullopt}, {"z", std::nullopt}}},
    };
    const QByteArray truth = fixtureBytes(QStringLiteral("axes"), QStringLiteral("category_groups.txt"));
    int checked = 0;
    for (const Case &c : cases) {
        for (int mode = 0; mode <= 6; ++mode) {
            Rig rig(10, c.rows.size(), 1);
            for (int r = 0; r < c.rows.size(); ++r) {
                rig.name(r, c.rows[r].first);
                rig.value(r, 0, c.rows[r].second);
            }
            rig.useMode(mode);
            QVERIFY(!rig.gather());
            QList<QByteArray> expected;
            for (const QByteArray &line : truth.split('\n')) {
                if (line.startsWith(c.id + ' ' + QByteArray::number(mode) + ' '))
                    expected.append(line);
            }
            QVERIFY(!expected.isEmpty());
            QCOMPARE(rig.settings.categories.categoryCount, expected.size());
            for (const QByteArray &line : expected) {
                const QList<QByteArray> f = line.split(' ');
                const int i = f[2].toInt();
                const QByteArray what = line + " mode " + QByteArray::number(mode);
                QVERIFY2(rig.nameOf(i) == QString::fromLatin1(f[3]), what);
                const Cell got = rig.point(0, i);
                if (f[4] == "-") {
                    QVERIFY2(!got, what);
                } else {
                    QVERIFY2(got && std::fabs(*got - f[4].toDouble()) < 1e-12, what);
                }
                ++checked;
            }
        }
    }
    QVERIFY(checked > 20);
}

void tst_CategoryScaling::theQuestionIsPutOnlyWhenNamesRepeat()
{
    ScriptedChoice choice;
    choice.answer = 2;
    Rig rig(10, 3, 1);
    rig.name(0, QStringLiteral("B"));
    rig.name(1, QStringLiteral("A"));
    rig.name(2, QStringLiteral("C"));
    rig.useMode(4);
    QVERIFY(!rig.gather(true));
    QCOMPARE(choice.asked, 0);
    QCOMPARE(rig.settings.categories.duplicateMode, 0);
    QCOMPARE(rig.settings.categories.categoryCount, 3);

    // Duplicates appear later: the mode in use (reset to 0) differs from the
    // remembered choice, so the question comes back even without the ask flag.
    rig.name(2, QStringLiteral("B"));
    QVERIFY(!rig.gather(false));
    QCOMPARE(choice.asked, 1);
    QCOMPARE(choice.presetSeen, 4);
    QCOMPARE(rig.settings.categories.duplicateMode, 2);
    QCOMPARE(rig.settings.categories.rememberedChoice, 2);
    QCOMPARE(rig.settings.categories.categoryCount, 2);
    // Settled: asked again only with the ask flag.
    QVERIFY(!rig.gather(false));
    QCOMPARE(choice.asked, 1);
    QVERIFY(!rig.gather(true));
    QCOMPARE(choice.asked, 2);

    // Cancelled: the build fails without a message.
    choice.accept = false;
    QVERIFY(rig.gather(true));
    QCOMPARE(choice.asked, 3);
    QVERIFY(rig.messages().isEmpty());
    // Recalculation modes 1 and 3 ask; 0 does not.
    choice.accept = true;
    for (int r = 0; r < 3; ++r)
        rig.value(r, 0, r + 1.0);
    QVERIFY(!rig.scale(0));
    QCOMPARE(choice.asked, 3);
    QVERIFY(!rig.scale(3));
    QCOMPARE(choice.asked, 4);
    QVERIFY(!rig.scale(1));
    QCOMPARE(choice.asked, 5);
}

void tst_CategoryScaling::namesSortShortFirstAndNumbersMatchWithinTheirPrecision()
{
    {
        Rig rig(10, 4, 1);
        const char *names[] = {"10", "9", "10", "b"};
        for (int r = 0; r < 4; ++r) {
            rig.name(r, QString::fromLatin1(names[r]));
            rig.value(r, 0, r + 1.0);
        }
        rig.useMode(1);
        QVERIFY(!rig.gather());
        const CategoryData &d = rig.settings.categories;
        // Sorted "9", "b", "10" (shorter first), the group of "10" by row.
        QVector<int> sortedRows;
        for (const CategoryData::Point &p : d.points)
            sortedRows.append(p.row);
        QCOMPARE(sortedRows, QVector<int>({1, 3, 0, 2}));
        QCOMPARE(d.points[2].mark, 1);
        QCOMPARE(d.points[3].mark, 0);
        // Categories in the order of first occurrence.
        QCOMPARE(rig.nameOf(0), QStringLiteral("10"));
        QCOMPARE(rig.nameOf(1), QStringLiteral("9"));
        QCOMPARE(rig.nameOf(2), QStringLiteral("b"));
        int row = -1;
        QVERIFY(!CategoryScaling::categoryRowWithValue(rig.settings, 1, row));
        QCOMPARE(row, 1);
    }
    struct Numbers
    {
        double a;
        double b;
        int categories;
    };
    for (const Numbers &n : {Numbers{1, 1 + 1e-13, 1}, Numbers{0, 1e-300, 2}, Numbers{-5, -5, 1}, Numbers{1, 1.001, 2}}) {
        Rig rig(10, 2, 1, false);
        rig.name(0, n.a);
        rig.name(1, n.b);
        rig.value(0, 0, 3.0);
        rig.value(1, 0, 4.0);
        rig.useMode(6);
        QVERIFY(!rig.gather());
        QCOMPARE(rig.settings.categories.categoryCount, n.categories);
        QCOMPARE(*rig.point(0, 0), n.categories == 1 ? 2.0 : 1.0);
    }
}

void tst_CategoryScaling::categoryAxisStepsAndZeroBaseline()
{
    Rig rig(10, 250, 1);
    for (int r = 0; r < 250; ++r) {
        rig.name(r, QStringLiteral("c%1").arg(r));
        rig.value(r, 0, -1.0 - r % 7);
    }
    QVERIFY(!rig.scale(0));
    const Axis &x = rig.settings.axes.xAxis;
    QCOMPARE(x.limits.minimum, 0.0);
    QCOMPARE(x.limits.maximum, 250.0);
    QCOMPARE(x.limits.majorStep, 7.0);
    QCOMPARE(x.majorTics.count, 35);
    QVERIFY(x.limits.isMinMaxFixed());
    QCOMPARE(rig.extents.x2.maximum, 250.0);
    // All values negative on a linear axis: the axis reaches 0 (a value on
    // a tick gets one step of margin).
    const ALimits &y = rig.settings.axes.yAxis.limits;
    QVERIFY(y.maximum >= 0 && y.maximum <= y.majorStep);
    QVERIFY(y.minimum <= -7 && y.minimum > -7 - 2 * y.majorStep);
    QCOMPARE(rig.settings.categories.categoryCount, 250);

    // By count and by step; a break is laid on whole categories.
    rig.settings.axes.xAxis.majorTics.tickMode = ATics::FixedCount;
    rig.settings.axes.xAxis.majorTics.count = 10;
    rig.settings.axes.xAxis.breakInfo.breakOn = true;
    rig.settings.axes.xAxis.breakInfo.omitFrom = 100.2;
    rig.settings.axes.xAxis.breakInfo.omitTo = 149.7;
    QVERIFY(!rig.scale(0));
    QCOMPARE(rig.settings.axes.xAxis.limits.majorStep, 25.0);
    QCOMPARE(rig.settings.axes.xAxis.majorTics.count, 10);
    QVERIFY(rig.settings.axes.xAxis.breakInfo.breakOn);
    QCOMPARE(rig.settings.axes.xAxis.breakInfo.omitFrom, 101.0);
    QCOMPARE(rig.settings.axes.xAxis.breakInfo.omitTo, 149.0);
    rig.settings.axes.xAxis.breakInfo.omitTo = 400;
    QVERIFY(!rig.scale(0));
    QVERIFY(!rig.settings.axes.xAxis.breakInfo.breakOn);

    // A logarithmic Y over values at or below 0 turns linear with 109.
    rig.settings.axes.yAxis.position.scaleType = 1;
    QVERIFY(!rig.scale(0));
    QCOMPARE(rig.messages(), QVector<int>({109}));
    QCOMPARE(rig.settings.axes.yAxis.position.scaleType, qint16(0));
}

void tst_CategoryScaling::stacksAddPerSignAndForceALinearAxis()
{
    Rig rig(9, 2, 2);
    rig.name(0, QStringLiteral("p"));
    rig.name(1, QStringLiteral("q"));
    rig.value(0, 0, 3.0);
    rig.value(0, 1, 4.0);
    rig.value(1, 0, -2.0);
    rig.value(1, 1, 5.0);
    rig.settings.axes.yAxis.position.scaleType = 1;
    QVERIFY(!rig.scale(0));
    QCOMPARE(rig.settings.axes.yAxis.position.scaleType, qint16(0));
    QVERIFY(rig.messages().isEmpty());
    const Axis &y = rig.settings.axes.yAxis;
    QVERIFY(y.limits.minimum <= -2 && y.limits.minimum > -10);
    QVERIFY(y.limits.maximum >= 7 && y.limits.maximum < 20);
    // Y2 follows Y.
    QCOMPARE(rig.settings.axes.y2Axis.limits.maximum, y.limits.maximum);
}

void tst_CategoryScaling::aTextVariableOrAMissingWindowFails()
{
    Rig rig(10, 2, 1);
    QVERIFY(!rig.data->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    QVERIFY(rig.gather());
    Rig gone(10, 2, 1);
    gone.selection.entries[0].dataWindowId = 999;
    QVERIFY(gone.gather());
    QCOMPARE(gone.settings.categories.categoryCount, 0);
    double x = 0;
    double y = 0;
    QVERIFY(CategoryScaling::getCategoryPoint(gone.settings, 0, 0, x, y));
}

void tst_CategoryScaling::recalculationStepsScaleAndClear()
{
    Rig rig(10, 3, 1);
    for (int r = 0; r < 3; ++r) {
        rig.name(r, QStringLiteral("n%1").arg(r));
        rig.value(r, 0, 10.0 * (r + 1));
    }
    PlainHost host(rig.settings, rig.selection);
    AxisRebuildSteps steps;
    PlotRebuildWork work(1);
    work.rowCounts[0][0] = 3;
    QVERIFY(!steps.scaleCategoryAxes(host, work, 0));
    QCOMPARE(rig.settings.categories.categoryCount, 3);
    QCOMPARE(rig.settings.axes.xAxis.limits.maximum, 3.0);
    QVERIFY(rig.settings.axes.yAxis.limits.maximum >= 30);
    QCOMPARE(rig.settings.axes.yAxis.limits.minimum, 0.0);
    rig.settings.categories.rememberedChoice = 3;
    steps.clearCategoryData(host);
    QCOMPARE(rig.settings.categories.categoryCount, 0);
    QVERIFY(rig.settings.categories.points.isEmpty());
    QCOMPARE(rig.settings.categories.rememberedChoice, 3);

    // A Polar plot of x and y: the radius from the corner points of |x|, |y|.
    Rig polar(8, 3, 1, false);
    for (int r = 0; r < 3; ++r) {
        polar.name(r, -3.0 * (r + 1));
        polar.value(r, 0, 4.0 * (r + 1));
    }
    polar.settings.generalOptions.polarGridType = 1;
    PlainHost polarHost(polar.settings, polar.selection);
    PlotRebuildWork polarWork(1);
    polarWork.rowCounts[0][0] = 3;
    QVERIFY(!steps.gatherAxisExtents(polarHost, polarWork, 2));
    QCOMPARE(polarWork.extents.x.minimum, 3.0);
    QVERIFY(!steps.scaleAxesForPlot(polarHost, polarWork, 0, false));
    QVERIFY(polar.settings.axes.yAxis.limits.maximum >= 15);
    QCOMPARE(polar.settings.axes.xAxis.limits.maximum, 360.0);
    QCOMPARE(polar.settings.axes.xAxis.limits.majorStep, 30.0);
    QCOMPARE(polar.settings.axes.xAxis.majorTics.count, 12);
}

void tst_CategoryScaling::aColumnPlotAsksThroughTheRealDialog()
{
    // Names A, B, A, C: the two As repeat. The plot has not been asked yet
    // (remembered choice -1), so the scaling asks.
    Rig rig(PlotType::Column, 4, 1);
    const QString names[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")};
    for (int r = 0; r < 4; ++r) {
        rig.name(r, names[r]);
        rig.value(r, 0, 1.0 + r);
    }
    rig.settings.categories.duplicateMode = 0;
    rig.settings.categories.rememberedChoice = -1;

    // Cancel: the scaling fails, both words as they were, no message.
    whenModalShown<CatOptionsDialog>([](CatOptionsDialog *d) {
        QVERIFY(d->button(0)->isChecked());
        QTest::mouseClick(d->button(2), Qt::LeftButton);
        pressStandardButton(d, QDialogButtonBox::Cancel);
    });
    QVERIFY(rig.scale(1));
    QCOMPARE(rig.settings.categories.duplicateMode, 0);
    QCOMPARE(rig.settings.categories.rememberedChoice, -1);
    QVERIFY(rig.messages().isEmpty());

    // Summing accepted: both words take it and the As are one category.
    whenModalShown<CatOptionsDialog>([](CatOptionsDialog *d) {
        QTest::mouseClick(d->button(2), Qt::LeftButton);
        pressStandardButton(d, QDialogButtonBox::Ok);
    });
    QVERIFY(!rig.scale(1));
    QCOMPARE(rig.settings.categories.duplicateMode, 2);
    QCOMPARE(rig.settings.categories.rememberedChoice, 2);
    QCOMPARE(rig.settings.categories.categoryCount, 3);
    QCOMPARE(rig.nameOf(0), QStringLiteral("A"));
    QCOMPARE(rig.point(0, 0), Cell(1.0 + 3.0));
    QCOMPARE(rig.point(0, 1), Cell(2.0));
    QCOMPARE(rig.point(0, 2), Cell(4.0));

    // Asked again, the dialog opens on the remembered sum; counting accepted.
    whenModalShown<CatOptionsDialog>([](CatOptionsDialog *d) {
        QVERIFY(d->button(2)->isChecked());
        QTest::mouseClick(d->button(6), Qt::LeftButton);
        pressStandardButton(d, QDialogButtonBox::Ok);
    });
    QVERIFY(!rig.scale(1));
    QCOMPARE(rig.settings.categories.duplicateMode, 6);
    QCOMPARE(rig.settings.categories.rememberedChoice, 6);
    QCOMPARE(rig.point(0, 0), Cell(2.0));
    QCOMPARE(rig.point(0, 1), Cell(1.0));
}

ZP_CORE_TEST_MAIN(tst_CategoryScaling)
#include "tst_CategoryScaling.moc"
