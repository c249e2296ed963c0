#include "core/ColorPalette.h"
#include "core/ZPException.h"
#include "datawindow/DataWindow.h"
#include "objects/GroupObject.h"
#include "plot/LayoutPlotReference.h"
#include "plot/Plot.h"
#include "plot/PlotArrangment.h"
#include "plot/PlotRecordHeader.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/Fixtures.h"
#include "support/RecordingPromptService.h"

#include <QBuffer>
#include <QDataStream>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

struct RebuildCall
{
    int mode;
    bool recalcFits, noTitle, isTemplate;
    int scriptFlags;
};
QVector<RebuildCall> g_rebuilds;

int recordRebuild(Plot &, int mode, PlotRebuildFlags flags, int scriptFlags)
{
    g_rebuilds.append({mode, flags.testFlag(PlotRebuildFlag::RecalcFits), flags.testFlag(PlotRebuildFlag::NoTitle),
                       flags.testFlag(PlotRebuildFlag::Template), scriptFlags});
    return 0;
}

// A data window that notes the closes asked of it instead of closing.
class ClosingDataWindow : public DataWindow
{
public:
    explicit ClosingDataWindow(QVector<QString> &log, const QString &name)
        : DataWindow(1, 1), m_log(log), m_name(name)
    {
    }
    bool doClose(bool withoutSaving) override
    {
        m_log.append(m_name + (withoutSaving ? QStringLiteral(" unsaved") : QStringLiteral(" asked")));
        return true;
    }

private:
    QVector<QString> &m_log;
    QString m_name;
};

class RefreshShell : public FakeAppShell
{
public:
    void setDataChangedSinceRefresh(bool changed) override { refreshes.append(changed); }
    QVector<bool> refreshes;
};

QByteArray written(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    return bytes;
}

// Runs read over the bytes and answers the (type, error) of what it threw,
// (0, 0) when it threw nothing.
QPair<int, int> readFailure(const QByteArray &bytes, const std::function<void(QDataStream &)> &read)
{
    QDataStream in(bytes);
    try {
        read(in);
    } catch (const ZPException &e) {
        return {e.type(), e.errorId()};
    }
    return {0, 0};
}

} // namespace

class PlotWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void newPlotStartsFromTheDefaultsOfItsType_data();
    void newPlotStartsFromTheDefaultsOfItsType();
    void copyKeepsTheDrawingButNotTheSelection();
    void privateDataWindowsCloseOnceAndSkipThoseGone();
    void rebuildRunsTheRecalculationOnceAndPaintingNever();
    void resolutionChangesOnlyWhenItDiffers();
    void fullListWarningsWaitForTheUndoMacro();

    void layoutRecordsMatchTheirGoldenBytes();
    void layoutRecordsThatFailLeaveTheOldValues_data();
    void layoutRecordsThatFailLeaveTheOldValues();
};

void PlotWidgetTest::cleanup()
{
    Plot::setRecalculator(nullptr);
    g_rebuilds.clear();
    RecordingPromptService::installed()->clear();
}

void PlotWidgetTest::newPlotStartsFromTheDefaultsOfItsType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("storedType");
    QTest::addColumn<int>("defaultsOf");
    // Types outside 1..29 take the nearest end of the defaults table.
    QTest::newRow("below") << -3 << 0 << 1;
    QTest::newRow("none") << 0 << 0 << 1;
    QTest::newRow("pie") << 6 << 6 << 6;
    QTest::newRow("bubble") << 29 << 29 << 29;
    QTest::newRow("above") << 30 << 29 << 29;
}

void PlotWidgetTest::newPlotStartsFromTheDefaultsOfItsType()
{
    QFETCH(int, type);
    QFETCH(int, storedType);
    QFETCH(int, defaultsOf);
    FakeAppShell shell;

    PlotSettings settingsTemplate(PlotType::Line);
    settingsTemplate.generalOptions.lineThickness = 150;
    const Plot plot(settingsTemplate, GeneralFitTable(), type, nullptr);

    PlotFrameGeometry expected;
    expected.defaultsForType(defaultsOf, shell.availableGeometry().size());
    QCOMPARE(plot.frameGeometry, expected);
    QCOMPARE(plot.settings.plotType, storedType);
    QCOMPARE(plot.settings.dimensions.pageRect, expected.pageRect);
    QCOMPARE(plot.settings.dimensions.innerRect, expected.innerRect);
    QCOMPARE(plot.settings.dimensions.plotUnitRect, QRectF(0, 0, 6000, 6000));
    QCOMPARE(plot.settings.generalOptions.lineThickness, qint16(150));

    // Whatever the type: 100 order entries, 50 holders and 50 labels, the
    // root group at entry 1 framing the page.
    QCOMPARE(plot.items.order.size(), 100);
    QCOMPARE(plot.items.objects.size(), 50);
    QCOMPARE(plot.items.labels.size(), 50);
    QVERIFY(plot.items.order.at(1).isVisible());
    const GroupObject *root = plot.items.groupObjectOf(1);
    QVERIFY(root);
    QCOMPARE(root->rect, plot.mapPageToPlotRect(expected.pageRect));

    QVERIFY(plot.fresh);
    QCOMPARE(plot.colorPalette.size(), ColorPaletteSize);
    QCOMPARE(plot.resolution(), 72.0);
    QCOMPARE(plot.viewOrigin(), QPointF());
    QCOMPARE(plot.dataSelection.count(), 0);
    QCOMPARE(plot.contextMenuPolicy(), Qt::CustomContextMenu);
}

void PlotWidgetTest::copyKeepsTheDrawingButNotTheSelection()
{
    Plot source(PlotSettings(), GeneralFitTable(), PlotType::Scatter, nullptr);
    source.dataSelection.entries.append(PlotDataSelectionEntry{4});
    source.displayList.beginRecording(source.settings.dimensions.internalRect());
    source.displayList.recordPaintRect(QRectF(10, 10, 500, 300));
    source.displayList.endRecording();
    source.markPoints.append(PlotMarkPoint(100, 200, 0));
    source.colorPalette[3] = QColor(1, 2, 3);
    const int data = source.items.ensurePlotDataObject();
    QVERIFY(data > 0);
    source.items.order[data].setSelected(true);

    const Plot copy(source, nullptr);
    QVERIFY(!copy.fresh);
    QCOMPARE(copy.dataSelection.count(), 0);
    QCOMPARE(source.dataSelection.count(), 1);
    QCOMPARE(copy.settings, source.settings);
    QCOMPARE(copy.displayList.bytes(), source.displayList.bytes());
    QCOMPARE(copy.markPoints, source.markPoints);
    QCOMPARE(copy.colorPalette, source.colorPalette);
    QCOMPARE(copy.items.order, source.items.order);
    // Objects are the copy's own: a change to one leaves the other.
    const int holder = source.items.order.at(data).itemIndex;
    QVERIFY(copy.items.objects.at(holder).object() != source.items.objects.at(holder).object());
    QCOMPARE(copy.items.host(), static_cast<PlotItemHost *>(const_cast<Plot *>(&copy)));
}

void PlotWidgetTest::privateDataWindowsCloseOnceAndSkipThoseGone()
{
    QVector<QString> log;
    auto *kept = new ClosingDataWindow(log, QStringLiteral("kept"));
    auto *gone = new ClosingDataWindow(log, QStringLiteral("gone"));
    auto *last = new ClosingDataWindow(log, QStringLiteral("last"));

    auto *plot = new Plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    plot->privateDataWindows = {kept, gone, last};
    plot->hasOwnData = true;
    plot->dataSelection.entries.append(PlotDataSelectionEntry{7});
    // Closed elsewhere before the plot lets go of its copies.
    delete gone;

    plot->releaseOwnDataWindows();
    QCOMPARE(log, (QVector<QString>{"kept unsaved", "last unsaved"}));
    QVERIFY(plot->privateDataWindows.isEmpty());
    QCOMPARE(plot->dataSelection.count(), 0);

    // Once released, the destructor has nothing more to close.
    delete plot;
    QCOMPARE(log.size(), 2);

    // Without an explicit release the destructor closes them.
    log.clear();
    plot = new Plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    plot->privateDataWindows = {kept, last};
    plot->hasOwnData = true;
    delete plot;
    QCOMPARE(log, (QVector<QString>{"kept unsaved", "last unsaved"}));
    delete kept;
    delete last;
}

void PlotWidgetTest::rebuildRunsTheRecalculationOnceAndPaintingNever()
{
    RefreshShell shell;
    Plot::setRecalculator(recordRebuild);
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    plot.resize(400, 300);
    QSignalSpy selection(&plot, &Plot::selectionChanged);

    emit plot.rebuildThePlot(1, PlotRebuildFlag::RecalcFits | PlotRebuildFlag::Template, 2);
    QCOMPARE(g_rebuilds.size(), 1);
    const RebuildCall c = g_rebuilds.at(0);
    QCOMPARE(c.mode, 1);
    QVERIFY(c.recalcFits && !c.noTitle && c.isTemplate);
    QCOMPARE(c.scriptFlags, 2);
    QCOMPARE(shell.refreshes, QVector<bool>{false});
    QCOMPARE(selection.count(), 1);

    // The short form passes zeros.
    emit plot.rebuildThePlot();
    QCOMPARE(g_rebuilds.size(), 2);
    QCOMPARE(g_rebuilds.at(1).mode, 0);
    QVERIFY(!g_rebuilds.at(1).recalcFits && !g_rebuilds.at(1).isTemplate);

    // Painting, scrolled or not, replays what is recorded.
    plot.grab();
    plot.setViewOrigin(QPointF(1, 0.5));
    plot.grab();
    QCOMPARE(g_rebuilds.size(), 2);
}

void PlotWidgetTest::resolutionChangesOnlyWhenItDiffers()
{
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    QSignalSpy rulers(&plot, &Plot::plotRulersChanged);
    const QSize before = plot.size();
    plot.ChangePlotResolution(72 * (1 + 1e-13));
    QCOMPARE(rulers.count(), 0);
    QCOMPARE(plot.size(), before);
    QCOMPARE(plot.resolution(), 72.0);

    plot.ChangePlotResolution(144);
    QCOMPARE(rulers.count(), 1);
    QCOMPARE(plot.resolution(), 144.0);
    QCOMPARE(plot.size(), plot.sizeHint());
    QCOMPARE(plot.mapPageToWidgetPoint(plot.settings.dimensions.pageRect.topLeft() + QPointF(10, 10)),
             plot.mapPageToWidgetPoint(plot.settings.dimensions.pageRect.topLeft()) + QPointF(20, 20));
}

void PlotWidgetTest::fullListWarningsWaitForTheUndoMacro()
{
    RecordingPromptService *prompts = RecordingPromptService::installed();
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    plot.items.objectsFull = true;
    plot.items.labelsFull = true;

    plot.showDeferredWarnings(1);
    QCOMPARE(prompts->count(), 0);
    plot.showDeferredWarnings(0);
    QCOMPARE(prompts->numbers(), (QVector<int>{133, 134}));
    plot.showDeferredWarnings(0);
    QCOMPARE(prompts->count(), 2);

    plot.items.objectsFull = true;
    plot.clearDeferredWarnings();
    plot.showDeferredWarnings(0);
    QCOMPARE(prompts->count(), 2);
}

void PlotWidgetTest::layoutRecordsMatchTheirGoldenBytes()
{
    QCOMPARE(written([](QDataStream &o) { o << PlotArrangment(); }), fixtureBytes("plot", "arrangement_default.bin"));
    const PlotArrangment grid(3, 4, 50, -10, false);
    QCOMPARE(written([&](QDataStream &o) { o << grid; }), fixtureBytes("plot", "arrangement_3x4.bin"));
    const LayoutPlotReference reference{3, 7, QStringLiteral("Plot 7 \u00e9")};
    QCOMPARE(written([&](QDataStream &o) { o << reference; }), fixtureBytes("plot", "layout_reference.bin"));
    QCOMPARE(written([](QDataStream &o) { PlotRecordHeader::write(o); }), fixtureBytes("plot", "plot_record_head.bin"));

    PlotArrangment readGrid;
    QDataStream a(fixtureBytes("plot", "arrangement_3x4.bin"));
    a >> readGrid;
    QCOMPARE(readGrid, grid);
    LayoutPlotReference readReference;
    QDataStream r(fixtureBytes("plot", "layout_reference.bin"));
    r >> readReference;
    QCOMPARE(readReference, reference);
    QCOMPARE(LayoutPlotReference(), (LayoutPlotReference{-1, -1, QString()}));

    // The head check leaves the stream at the body.
    QByteArray head = fixtureBytes("plot", "plot_record_head.bin");
    head.append("\x01\x02", 2);
    QDataStream h(head);
    QCOMPARE(PlotRecordHeader::read(h), qint16(1));
    qint16 body = 0;
    h >> body;
    QCOMPARE(body, qint16(0x0102));
}

void PlotWidgetTest::layoutRecordsThatFailLeaveTheOldValues_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");

    const QByteArray grid = fixtureBytes("plot", "arrangement_3x4.bin");
    const QByteArray reference = fixtureBytes("plot", "layout_reference.bin");
    const QByteArray head = fixtureBytes("plot", "plot_record_head.bin");
    QTest::newRow("arrangement tag") << "arrangement" << reference << 9 << 14;
    QTest::newRow("arrangement version") << "arrangement" << fixtureBytes("plot", "arrangement_version2.bin") << 10
                                         << 15;
    QTest::newRow("arrangement cut") << "arrangement" << grid.left(grid.size() - 1) << 8 << 16;
    QTest::newRow("reference tag") << "reference" << fixtureBytes("plot", "layout_reference_tag.bin") << 9 << 14;
    QTest::newRow("reference cut title") << "reference" << reference.left(reference.size() - 3) << 8 << 16;
    QTest::newRow("head tag") << "head" << grid << 9 << 14;
    QTest::newRow("head cut") << "head" << head.left(5) << 8 << 16;
}

void PlotWidgetTest::layoutRecordsThatFailLeaveTheOldValues()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(int, error);

    const PlotArrangment oldGrid(5, 6, 7, 8, false);
    PlotArrangment grid = oldGrid;
    const LayoutPlotReference oldReference{9, 10, QStringLiteral("kept")};
    LayoutPlotReference reference = oldReference;
    QPair<int, int> thrown;
    if (record == "arrangement")
        thrown = readFailure(bytes, [&](QDataStream &in) { in >> grid; });
    else if (record == "reference")
        thrown = readFailure(bytes, [&](QDataStream &in) { in >> reference; });
    else
        thrown = readFailure(bytes, [&](QDataStream &in) { PlotRecordHeader::read(in); });
    QCOMPARE(thrown, qMakePair(type, error));
    QCOMPARE(grid, oldGrid);
    QCOMPARE(reference, oldReference);
}

ZP_CORE_TEST_MAIN(PlotWidgetTest)
#include "tst_PlotWidget.moc"
