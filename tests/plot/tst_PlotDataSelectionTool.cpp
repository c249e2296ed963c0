/*
 * Checks how a polygon drawn over a plot masks cells in the data windows behind it, and how those
 * masks are cleared and undone. The tests take their points, polygon, axes and starting masks from
 * one JSON fixture, fill data windows with them outside the undo stack, and build a plot whose
 * selection entries name those windows by id. A window must be added to the FakeAppShell before
 * the polygon is applied, or its entry is passed over. Results are read back as column masks,
 * window bytes, undo steps, beeps and rebuild signals.
 */
#include "core/WindowBase.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTools.h"
#include "plot/PlotTypes.h"
#include "support/BeepCounter.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/Fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Column numbers of the fixture's columns in the data windows.
constexpr int kX = 0;
constexpr int kY = 1;
constexpr int kY2 = 2;
constexpr int kSize = 3;
// Indexed by the column numbers above, so the order must follow them. The names are also the keys
// under which the JSON keeps a column's values and masks.
const char *const kNames[] = {"x", "y", "y2", "size"};

// The points, polygon and worked-out masks of data_select_polygon.json.
struct Fixture
{
    // Qt's JSON classes turn a missing key into 0 or an empty array without an error, so a damaged
    // fixture shows up as zero rows or empty lists and not as a failure here.
    Fixture()
    {
        const QJsonObject o = QJsonDocument::fromJson(fixtureBytes("plot", "data_select_polygon.json")).object();
        rows = o.value("rows").toInt();
        first = o.value("first").toInt();
        last = o.value("last").toInt();
        const QJsonArray f = o.value("frame").toArray();
        // The four numbers are left, top, width and height, in the order of the QRectF
        // constructor.
        frame = QRectF(f.at(0).toDouble(), f.at(1).toDouble(), f.at(2).toDouble(), f.at(3).toDouble());
        limits = o.value("limits").toObject();
        for (const QJsonValue &p : o.value("polygon").toArray())
            polygon << QPointF(p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble());
        columns = o.value("columns").toObject();
        masks = o.value("masks").toObject();
        expected = o.value("expected").toObject();
    }

    // Fills a window's four columns and their masks, without undo.
    void fill(DataWindowFixture &w) const
    {
        w.unrecorded([this](DataWindow *win) {
            Worksheet &sheet = *win->worksheet();
            for (int c = 0; c < 4; ++c) {
                const QJsonArray values = columns.value(kNames[c]).toArray();
                const QJsonArray m = masks.value(kNames[c]).toArray();
                AbstractDataColumn &col = *sheet.column(c);
                // A window may have fewer rows than the fixture, as in shortWindowBeepsAndStops,
                // so filling stops at whichever ends first.
                for (int r = 0; r < qMin(rows, sheet.rowCount()); ++r) {
                    // A null leaves the cell empty. Other values are stored as whole thousandths,
                    // so 1500 becomes 1.5; QJsonValue::toInt would give 0 for a number with a
                    // fraction.
                    if (!values.at(r).isNull())
                        sheet.setCellValue(r, c, values.at(r).toInt() / 1000.0);
                    // Set whether or not the cell has a value, so an empty cell can start out
                    // masked.
                    if (m.at(r).toInt())
                        col.setMasked(r);
                }
            }
        });
    }

    // The masks the fixture expects of a column after a case.
    QVector<bool> expectedMasks(const QString &plotCase, int column) const
    {
        // An unknown case or column name gives an empty list. That does not pass unnoticed,
        // because firstDifference then reports row 0 for a window that has rows.
        QVector<bool> out;
        for (const QJsonValue &v : expected.value(plotCase).toObject().value(kNames[column]).toArray())
            out << (v.toInt() != 0);
        return out;
    }

    QVector<bool> initialMasks(int column) const
    {
        QVector<bool> out;
        for (const QJsonValue &v : masks.value(kNames[column]).toArray())
            out << (v.toInt() != 0);
        return out;
    }

    int rows = 0, first = 0, last = 0;
    QRectF frame;
    QJsonObject limits, columns, masks, expected;
    QPolygonF polygon;
};

QVector<bool> masksOf(const DataWindowFixture &w, int column)
{
    // Covers every row of the window, including those outside the entry's row range, so that stray
    // masks are found.
    QVector<bool> out;
    const AbstractDataColumn &c = *w->worksheet()->column(column);
    for (int r = 0; r < w->worksheet()->rowCount(); ++r)
        out << c.isMasked(r);
    return out;
}

// The first row where two mask lists differ, or -1.
int firstDifference(const QVector<bool> &a, const QVector<bool> &b)
{
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a.at(i) != b.at(i))
            return i;
    // When one list merely continues the other, the shorter length is the first row without a
    // partner: lengths 5 and 3 give 3.
    return a.size() == b.size() ? -1 : qMin(a.size(), b.size());
}

PlotDataSelectionEntry entryOf(const Fixture &f, int window, const QVector<int> &columns,
                               const QVector<int> &flags = {})
{
    PlotDataSelectionEntry e(window);
    for (int i = 0; i < columns.size(); ++i)
        e.appendColumn(columns.at(i), qint16(flags.value(i)));
    // Both rows are inclusive. Rows outside them belong to the window but not to the plotted data.
    e.firstRow = f.first;
    e.lastRow = f.last;
    return e;
}

void setLimits(Axis &axis, const QJsonObject &limits, const char *name)
{
    // Sets the limits alone; the scale type is left as the plot made it, and
    // logAxisAtZeroChangesNothing changes it on its own.
    const QJsonArray a = limits.value(name).toArray();
    axis.limits.minimum = a.at(0).toDouble();
    axis.limits.maximum = a.at(1).toDouble();
}

// A plot of the type with the fixture's frame and axes, no window.
std::unique_ptr<Plot> framedPlot(const Fixture &f, int plotType)
{
    // Frame and axis limits together decide where a data value falls in the polygon's coordinates,
    // so both come from the fixture. All three axes are set whatever the plot type, which lets
    // DoubleY use the same helper.
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), plotType, nullptr);
    plot->settings.setFrameValues(f.frame);
    setLimits(plot->settings.axes.xAxis, f.limits, "x");
    setLimits(plot->settings.axes.yAxis, f.limits, "y");
    setLimits(plot->settings.axes.y2Axis, f.limits, "y2");
    return plot;
}

PlotDragGeometry::Keys withAlt(bool alt)
{
    PlotDragGeometry::Keys k;
    k.alt = alt;
    return k;
}

} // namespace

class PlotDataSelectionToolTest : public QObject
{
    Q_OBJECT
private slots:
    // QSignalSpy can store the flags argument only if its type is registered. Qt Test runs this
    // slot before the tests, and so before the first spy is made.
    void initTestCase() { qRegisterMetaType<PlotRebuildFlags>(); }
    void masksAgainstTheOddEvenTest_data();
    void masksAgainstTheOddEvenTest();
    void undoRestoresTheMaskBytes();
    void unchangedCellsAreNotRecorded();
    void shortWindowBeepsAndStops();
    void clearingTheSelection();
    void toolDoubleClickClears();
    void logAxisAtZeroChangesNothing();
    void tooFewPointsChangeNothing();
    void missingWindowIsPassedOver();
};

void PlotDataSelectionToolTest::masksAgainstTheOddEvenTest_data()
{
    QTest::addColumn<QString>("plotCase");
    QTest::addColumn<int>("plotType");
    QTest::addColumn<QVector<int>>("columns");
    QTest::addColumn<QVector<int>>("flags");
    QTest::addColumn<bool>("alt");
    QTest::newRow("scatter") << "scatter" << int(PlotType::Scatter) << QVector<int>{kX, kY} << QVector<int>{}
                             << false;
    // Same points, polygon and columns as the row before; only the Alt key differs, and it has its
    // own list of expected masks.
    QTest::newRow("scatter with Alt") << "scatter_alt" << int(PlotType::Scatter) << QVector<int>{kX, kY}
                                      << QVector<int>{} << true;
    // The flag sits on the third column here and in the next row, but that column is the second Y
    // under DoubleY and the sizes under Bubble.
    QTest::newRow("double Y") << "double_y" << int(PlotType::DoubleY) << QVector<int>{kX, kY, kY2}
                              << QVector<int>{0, 0, 1} << false;
    QTest::newRow("bubble") << "bubble" << int(PlotType::Bubble) << QVector<int>{kX, kY, kSize}
                            << QVector<int>{0, 0, 1} << false;
}

void PlotDataSelectionToolTest::masksAgainstTheOddEvenTest()
{
    QFETCH(QString, plotCase);
    QFETCH(int, plotType);
    QFETCH(QVector<int>, columns);
    QFETCH(QVector<int>, flags);
    QFETCH(bool, alt);
    const Fixture f;
    // With zero rows the expected and actual lists would both be empty and every comparison below
    // would pass.
    QVERIFY(f.rows > 0);
    FakeAppShell shell;
    DataWindowFixture w(4, f.rows);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    f.fill(w);

    auto plot = framedPlot(f, plotType);
    plot->dataSelection.entries.append(entryOf(f, w->windowId(), columns, flags));
    QSignalSpy rebuilds(plot.get(), &Plot::rebuildThePlot);
    plot->applyDataSelectionPolygon(f.polygon, withAlt(alt));

    // Checks all four columns, whether plotted or not, so that a mask set in a column outside the
    // selection is noticed too.
    for (int c : {kX, kY, kY2, kSize}) {
        const QVector<bool> want = f.expectedMasks(plotCase, c);
        const QVector<bool> got = masksOf(w, c);
        const int row = firstDifference(got, want);
        if (row >= 0)
            QFAIL(qPrintable(QStringLiteral("column %1 row %2").arg(c).arg(row)));
    }
    // Empty cells are never left masked inside the rows.
    for (int c : {kY, kY2}) {
        // Reads the column directly, without the fixture's expected masks, so the rule is checked
        // for the Y columns this case plots even if the file were wrong.
        const AbstractDataColumn &col = *w->worksheet()->column(c);
        if (!columns.contains(c))
            continue;
        for (int r = f.first; r <= f.last; ++r)
            if (!col.hasValue(r))
                QVERIFY2(!col.isMasked(r), qPrintable(QString::number(r)));
    }
    // Filling the window was not recorded, so the single step on the stack is the polygon's,
    // however many columns it touched.
    QCOMPARE(w.stack()->count(), 1);
    QCOMPARE(rebuilds.count(), 1);
    // One signal covers the whole polygon. Masked points no longer count in a fit, which is why
    // the flag asks for fits to be worked out again.
    QCOMPARE(rebuilds.at(0).at(0).toInt(), 0);
    QCOMPARE(rebuilds.at(0).at(1).value<PlotRebuildFlags>(), PlotRebuildFlags(PlotRebuildFlag::RecalcFits));
}

void PlotDataSelectionToolTest::undoRestoresTheMaskBytes()
{
    const Fixture f;
    FakeAppShell shell;
    DataWindowFixture a(4, f.rows);
    DataWindowFixture b(4, f.rows);
    shell.add(WindowKind::Data, a->windowId(), a.window);
    shell.add(WindowKind::Data, b->windowId(), b.window);
    f.fill(a);
    f.fill(b);
    const QByteArray beforeA = a.bytes();
    const QByteArray beforeB = b.bytes();

    auto plot = framedPlot(f, PlotType::DoubleY);
    // Window a supplies both Y columns and window b only the first, so one polygon has to change
    // two windows through entries of different shape.
    plot->dataSelection.entries.append(entryOf(f, a->windowId(), {kX, kY, kY2}, {0, 0, 1}));
    plot->dataSelection.entries.append(entryOf(f, b->windowId(), {kX, kY}));
    plot->applyDataSelectionPolygon(f.polygon, withAlt(false));
    const QByteArray afterA = a.bytes();
    const QByteArray afterB = b.bytes();
    // Without a real change the undo checks below would hold for an undo that does nothing.
    QVERIFY(afterA != beforeA);
    QVERIFY(afterB != beforeB);

    // One step in each window's own stack.
    QCOMPARE(a.stack()->count(), 1);
    QCOMPARE(b.stack()->count(), 1);
    a.stack()->undo();
    QCOMPARE(a.bytes(), beforeA);
    // Undoing in one window must leave the other as the polygon left it, since the two steps are
    // not tied together.
    QCOMPARE(b.bytes(), afterB);
    b.stack()->undo();
    QCOMPARE(b.bytes(), beforeB);
    // Redo is checked as well as undo: it has to bring back the same bytes the polygon produced,
    // in each window by itself.
    a.stack()->redo();
    b.stack()->redo();
    QCOMPARE(a.bytes(), afterA);
    QCOMPARE(b.bytes(), afterB);
}

void PlotDataSelectionToolTest::unchangedCellsAreNotRecorded()
{
    // A second run of the same polygon finds every mask as it should be:
    // its step changes nothing and undoing it leaves the first run's masks.
    const Fixture f;
    FakeAppShell shell;
    DataWindowFixture w(4, f.rows);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    f.fill(w);
    auto plot = framedPlot(f, PlotType::Scatter);
    plot->dataSelection.entries.append(entryOf(f, w->windowId(), {kX, kY}));
    plot->applyDataSelectionPolygon(f.polygon, withAlt(false));
    const QByteArray once = w.bytes();
    plot->applyDataSelectionPolygon(f.polygon, withAlt(false));
    QCOMPARE(w.bytes(), once);
    // Two undos are needed because the second run still pushed a step. The first takes back that
    // empty step, the second the actual masking.
    w.stack()->undo();
    QCOMPARE(w.bytes(), once);
    w.stack()->undo();
    QCOMPARE(masksOf(w, kY), f.initialMasks(kY));
}

void PlotDataSelectionToolTest::shortWindowBeepsAndStops()
{
    const Fixture f;
    FakeAppShell shell;
    DataWindowFixture first(4, f.rows);
    // With f.last rows the highest index is f.last - 1, so the entry's last row lies exactly one
    // past the end.
    DataWindowFixture shortOne(4, f.last);
    DataWindowFixture after(4, f.rows);
    for (DataWindowFixture *w : {&first, &shortOne, &after}) {
        shell.add(WindowKind::Data, (*w)->windowId(), w->window);
        f.fill(*w);
    }
    const QByteArray shortBefore = shortOne.bytes();
    const QByteArray afterBefore = after.bytes();

    auto plot = framedPlot(f, PlotType::Scatter);
    // The entries follow this order, which the checks rely on: the window before the short one is
    // processed, the one after it is not.
    for (DataWindowFixture *w : {&first, &shortOne, &after})
        plot->dataSelection.entries.append(entryOf(f, (*w)->windowId(), {kX, kY}));
    // Created just before the polygon is applied, so beeps from the setup are not counted.
    BeepCounter beeps;
    plot->applyDataSelectionPolygon(f.polygon, withAlt(false));
    QCOMPARE(beeps.count, 1);
    // Work done before the stop is kept: the first window has its masks and its undo step,
    // although the run as a whole ended with a beep.
    QCOMPARE(masksOf(first, kY), f.expectedMasks("scatter", kY));
    QCOMPARE(first.stack()->count(), 1);
    QCOMPARE(shortOne.bytes(), shortBefore);
    QCOMPARE(shortOne.stack()->count(), 0);
    QCOMPARE(after.bytes(), afterBefore);
    QCOMPARE(after.stack()->count(), 0);
}

void PlotDataSelectionToolTest::clearingTheSelection()
{
    const Fixture f;
    FakeAppShell shell;
    DataWindowFixture w(4, f.rows);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    f.fill(w);
    const QByteArray before = w.bytes();
    auto plot = framedPlot(f, PlotType::DoubleY);
    plot->dataSelection.entries.append(entryOf(f, w->windowId(), {kX, kY, kY2}, {0, 0, 1}));
    // The spy has to be connected before the call, as it records only signals sent after that.
    QSignalSpy rebuilds(plot.get(), &Plot::rebuildThePlot);
    plot->clearDataSelection();

    // The plotted columns' cells within the rows are unmasked; the rows
    // outside them and the column not plotted keep theirs.
    for (int c : {kX, kY, kY2}) {
        QVector<bool> want = f.initialMasks(c);
        // The last row is included. The X column is expected to be cleared like the Y columns,
        // because it is part of the entry too.
        for (int r = f.first; r <= f.last; ++r)
            want[r] = false;
        QCOMPARE(masksOf(w, c), want);
    }
    QCOMPARE(masksOf(w, kSize), f.initialMasks(kSize));
    QCOMPARE(w.stack()->count(), 1);
    QCOMPARE(rebuilds.count(), 1);
    QCOMPARE(rebuilds.at(0).at(1).value<PlotRebuildFlags>(), PlotRebuildFlags(PlotRebuildFlag::RecalcFits));
    // A single undo restores every cleared mask, since all three columns went into one step.
    w.stack()->undo();
    QCOMPARE(w.bytes(), before);
}

// The tool chosen twice within the double-click interval clears the masks.
void PlotDataSelectionToolTest::toolDoubleClickClears()
{
    const Fixture f;
    FakeAppShell shell;
    DataWindowFixture w(4, f.rows);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    f.fill(w);
    auto plot = framedPlot(f, PlotType::Scatter);
    plot->dataSelection.entries.append(entryOf(f, w->windowId(), {kX, kY}));
    // The interval never runs out.
    Plot::setToolClickTimer([](Plot &, int) {});
    plot->receiveCurrentToolChanged(PlotTool::DataSelection);
    // Choosing the tool once leaves the data alone; it takes the second choice, with the interval
    // still open, to clear the masks.
    QCOMPARE(w.stack()->count(), 0);
    plot->receiveCurrentToolChanged(PlotTool::DataSelection);
    // The timer hook is static and shared by all plots, so it is put back before later tests run.
    Plot::setToolClickTimer(nullptr);
    QCOMPARE(w.stack()->count(), 1);
    // Every row of the entry must end up unmasked, including those the fixture had masked from the
    // start.
    for (int r = f.first; r <= f.last; ++r)
        QVERIFY(!w->worksheet()->column(kY)->isMasked(r));
}

void PlotDataSelectionToolTest::logAxisAtZeroChangesNothing()
{
    const Fixture f;
    FakeAppShell shell;
    DataWindowFixture w(4, f.rows);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    f.fill(w);
    const QByteArray before = w.bytes();
    auto plot = framedPlot(f, PlotType::Scatter);
    // A log axis has no position for a limit at or below zero. Points then cannot be placed
    // against the polygon, so the call leaves the masks alone and pushes no undo step.
    plot->settings.axes.yAxis.position.scaleType = AxisPosition::Log10Scale;
    plot->dataSelection.entries.append(entryOf(f, w->windowId(), {kX, kY}));
    plot->applyDataSelectionPolygon(f.polygon, withAlt(false));
    QCOMPARE(w.bytes(), before);
    QCOMPARE(w.stack()->count(), 0);

    // A usable log axis masks as usual.
    plot->settings.axes.yAxis.limits.minimum = 1;
    // Same plot, entry and polygon as before; only the lower limit differs, so the step now on the
    // stack comes from the axis having become usable.
    plot->applyDataSelectionPolygon(f.polygon, withAlt(false));
    QCOMPARE(w.stack()->count(), 1);
}

void PlotDataSelectionToolTest::tooFewPointsChangeNothing()
{
    const Fixture f;
    FakeAppShell shell;
    DataWindowFixture w(4, f.rows);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    f.fill(w);
    const QByteArray before = w.bytes();
    auto plot = framedPlot(f, PlotType::Scatter);
    plot->dataSelection.entries.append(entryOf(f, w->windowId(), {kX, kY}));
    QSignalSpy rebuilds(plot.get(), &Plot::rebuildThePlot);
    // The third point repeats the first, so this is a line drawn there and back that encloses no
    // area.
    const QPolygonF three(QVector<QPointF>{f.polygon.at(0), f.polygon.at(1), f.polygon.at(0)});
    plot->applyDataSelectionPolygon(three, withAlt(false));
    QCOMPARE(w.bytes(), before);
    QCOMPARE(w.stack()->count(), 0);
    // Not even a rebuild is signalled, as there is nothing new to draw or fit.
    QCOMPARE(rebuilds.count(), 0);
}

void PlotDataSelectionToolTest::missingWindowIsPassedOver()
{
    const Fixture f;
    FakeAppShell shell;
    DataWindowFixture w(4, f.rows);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    f.fill(w);
    auto plot = framedPlot(f, PlotType::Scatter);
    // The missing window comes first on purpose: the entry after it can be masked only if the loop
    // carries on. A window that is too short ends the run with a beep instead.
    plot->dataSelection.entries.append(entryOf(f, w->windowId() + 1000, {kX, kY}));
    plot->dataSelection.entries.append(entryOf(f, w->windowId(), {kX, kY}));
    BeepCounter beeps;
    plot->applyDataSelectionPolygon(f.polygon, withAlt(false));
    QCOMPARE(beeps.count, 0);
    QCOMPARE(masksOf(w, kY), f.expectedMasks("scatter", kY));
}

// As the class with Q_OBJECT is defined in this .cpp, its moc output has to be included here at
// the end.
ZP_CORE_TEST_MAIN(PlotDataSelectionToolTest)
#include "tst_PlotDataSelectionTool.moc"
