#include "app/ZPApplication.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/FileDialogFilters.h"
#include "files/LayoutDocument.h"
#include "files/OlderPlotDocuments.h"
#include "files/PlotDocument.h"
#include "objects/AbstractPObject.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "plot/Plot.h"
#include "plot/PlotDocumentRecord.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/PlotSelectionDriver.h"
#include "support/PlotDocumentFixtures.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

constexpr int kHeaderBytes = 512;
constexpr int kLegacyEntryBytes = 2 + 256;

PlotWindow *newPlotWindow()
{
    return app()->createPlotWindow(app()->plotSettings, app()->generalFits, app()->plotSettings.plotType,
                                   NewWindowFlags());
}

int readLayoutBytes(const QByteArray &bytes, LayoutWindow *layout)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    int version = 0;
    return readLayoutFile(&buffer, layout, false, version);
}

qint16 int16At(const QByteArray &bytes, int at)
{
    return qint16(quint16(quint8(bytes[at]) << 8 | quint8(bytes[at + 1])));
}

// The program's older plot codec, counting the plot documents it reads.
class OlderCodecInstalled
{
public:
    OlderCodecInstalled()
    {
        OlderPlotCodec codec = olderPlotDocumentCodec();
        const auto read = codec.read;
        codec.read = [read](QDataStream &in, PlotWindow *window, int version, bool message) {
            ++reads;
            lastVersion = version;
            return read(in, window, version, message);
        };
        setOlderPlotCodec(codec);
        reads = 0;
    }
    ~OlderCodecInstalled() { setOlderPlotCodec(olderPlotDocumentCodec()); }
    OlderCodecInstalled(const OlderCodecInstalled &) = delete;
    OlderCodecInstalled &operator=(const OlderCodecInstalled &) = delete;

    static inline int reads = 0;
    static inline int lastVersion = 0;
};

// No older codec while it lives, as in a program built without one.
class NoOlderCodec
{
public:
    NoOlderCodec() { setOlderPlotCodec(OlderPlotCodec()); }
    ~NoOlderCodec() { setOlderPlotCodec(olderPlotDocumentCodec()); }
    NoOlderCodec(const NoOlderCodec &) = delete;
    NoOlderCodec &operator=(const NoOlderCodec &) = delete;
};

} // namespace

// Layout documents: a layout reopened with the plot windows its items show,
// the older layouts with their marker and fixed-field list, and damaged
// layout documents.
class LayoutDocumentsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layoutReopensWithItsPlotWindows();
    void cutLayoutDocumentsFailCleanly();
    void olderLayoutRoundTrip_data();
    void olderLayoutRoundTrip();
    void olderLayoutWithoutMarkerIsAPlot();
    void olderVersionsWithoutTheCodec();
    void failedLayoutSaveKeepsTheOldFile();
    void replacedLayoutFileBecomesRecent();
    void openReadsFirstAndKeepsTheLayoutOnFailure();
    void layoutWithoutItsPlotsSaysSo();

private:
    // A Scatter through the Gallery, drawn from a 60-row window.
    PlotWindow *makePlot();
    // A plot window whose selection names one two-column window, not
    // rebuilt, with one box: the smallest plot document with data.
    PlotWindow *smallPlot();
    // The layout window with two items showing window: one at the top,
    // one inside a group.
    LayoutWindow *layoutShowingTwice(PlotWindow *window);
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void LayoutDocumentsTest::init()
{
    prompts()->clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_fixture = std::make_unique<MainWindowFixture>();
}

void LayoutDocumentsTest::cleanup()
{
    setLayoutFileWriteFault(nullptr);
    m_fixture.reset();
    m_dir.reset();
}

PlotWindow *LayoutDocumentsTest::makePlot()
{
    const int rows = 60;
    DataWindow *d = app()->createDataWindow(2, rows, NewWindowFlag::Shown);
    for (int r = 0; r < rows; ++r) {
        d->worksheet()->setCellValue(r, 0, r);
        d->worksheet()->setCellValue(r, 1, std::sin(r / 7.0));
    }
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, rows - 1, 1), DataTableCell(0, 0), false);
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::X);
        dialog.tick(1, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    app()->Gallery_Scatter();
    return app()->plotWindowById(app()->currentPlotWindowId());
}

PlotWindow *LayoutDocumentsTest::smallPlot()
{
    DataWindow *d = app()->createDataWindow(2, 3, NewWindowFlags());
    d->worksheet()->setCellValue(0, 0, 1.5);
    d->worksheet()->setCellValue(1, 1, -2.25);
    PlotWindow *w = newPlotWindow();
    PlotDataSelectionEntry entry(d->windowId());
    entry.appendColumn(0);
    entry.appendColumn(1);
    entry.lastRow = 2;
    w->plot()->dataSelection.entries.append(entry);
    Plot *plot = w->plot();
    AbstractPObject *box = PlotObject::makeObject(AbstractPObject::Box);
    box->attributes.lineWidth = 2;
    // On whole plot units (6000 over the 540-point page), which the older
    // documents keep exactly.
    box->setGeometry(plot->items, QRectF(plot->settings.dimensions.pageRect.topLeft() + QPointF(27, 27),
                                         QSizeF(81, 54)));
    plot->items.addObjectItem(PlotObject(box), PlotItemList::kRoot, -1, -1, false);
    return w;
}

LayoutWindow *LayoutDocumentsTest::layoutShowingTwice(PlotWindow *window)
{
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    if (!layout)
        return nullptr;
    Plot *page = layout->plot();
    page->makeLayoutObject(window->plotWindowId, PlotItemList::kRoot, false);
    const int group = page->items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::UserGroup, -1);
    page->makeLayoutObject(window->plotWindowId, group, false);
    page->items.recalcGroupFrame(group);
    return layout;
}

void LayoutDocumentsTest::layoutReopensWithItsPlotWindows()
{
    PlotWindow *plot = makePlot();
    QVERIFY(plot);
    LayoutWindow *layout = layoutShowingTwice(plot);
    QVERIFY(layout);
    Plot *page = layout->plot();
    // The item in the group counts second, depth first.
    QCOMPARE(countLayoutObjects(*page), 2);
    QVERIFY(layoutObjectAt(*page, 2));
    QVERIFY(!layoutObjectAt(*page, 3));
    QVERIFY(!layoutObjectAt(*page, 0));
    const QImage before = paintPage(layout, 72);

    const QString file = path(QStringLiteral("page.ypl"));
    QCOMPARE(saveLayoutFile(layout, file, LayoutDocument::CurrentVersion, true, true), 0);
    QVERIFY(!layout->modified);
    // The page keeps naming the window by its id.
    QCOMPARE(page->layoutPlotWindowIds(), (QVector<int>{plot->plotWindowId, plot->plotWindowId}));

    plot->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
    const WindowCounts closed;
    QVERIFY(!openDocumentFile(file, OpenFlags()));
    settle();
    // The window shown twice comes back twice, once per item.
    QCOMPARE(PlotWindow::liveCount, closed.plots + 2);
    const QVector<int> ids = page->layoutPlotWindowIds();
    QCOMPARE(ids.size(), 2);
    QVERIFY(ids[0] != ids[1]);
    QVERIFY(app()->plotWindowById(ids[0]) && app()->plotWindowById(ids[1]));
    QVERIFY(layout->savePlotsWithLayout);
    QVERIFY(layout->hasFile && !layout->modified);
    QCOMPARE(paintPage(layout, 72), before);
    QVERIFY(prompts()->numbers().isEmpty());
}

void LayoutDocumentsTest::cutLayoutDocumentsFailCleanly()
{
    PlotWindow *plot = smallPlot();
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    layout->plot()->makeLayoutObject(plot->plotWindowId, PlotItemList::kRoot, false);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        QCOMPARE(writeLayoutDocument(out, layout, LayoutDocument::CurrentVersion, true), 0);
    }
    // Where the two embedded plot documents start: each begins with its
    // version and the header's magic.
    const QByteArray plotStart("\x00\x17\xAB\x00\xEF\x00", 6);
    const int layoutPlot = bytes.indexOf(plotStart);
    const int listedPlot = bytes.indexOf(plotStart, layoutPlot + 1);
    QVERIFY(layoutPlot > kHeaderBytes && listedPlot > layoutPlot);
    // Every offset of the layout's own part and around where each plot
    // document starts and ends; inside the plot documents, which the plot
    // tests cut at every offset, in steps.
    const auto cutHere = [&](int n) {
        const auto near = [n](int at) { return std::abs(n - at) <= 8; };
        return n <= layoutPlot + 8 || near(listedPlot) || near(bytes.size()) || n % 1009 == 0;
    };
    settle();
    const WindowCounts before;
    int cuts = 0;
    for (int n = 0; n < bytes.size(); ++n) {
        if (!cutHere(n))
            continue;
        ++cuts;
        const int result = readLayoutBytes(bytes.left(n), layout);
        if (result != 12)
            QFAIL(qPrintable(QStringLiteral("cut at %1 of %2 gave %3").arg(n).arg(bytes.size()).arg(result)));
        if (cuts % 128 == 0)
            settle();
    }
    settle();
    QCOMPARE(WindowCounts(), before);
    QVERIFY(!layout->savePlotsWithLayout);

    // Forged entry counts fail before anything is made.
    // The header, the tool flag, the arrangement and background records.
    const int countAt = kHeaderBytes + 1 + (6 + 9) + (6 + 12);
    QCOMPARE(int(bytes.at(countAt + 3)), 1);
    for (quint32 forged : {quint32(501), quint32(0xFFFFFFFF), quint32(0x7FFFFFFF)}) {
        QByteArray damaged = bytes;
        for (int i = 0; i < 4; ++i)
            damaged[countAt + i] = char((forged >> (24 - 8 * i)) & 0xFF);
        QCOMPARE(readLayoutBytes(damaged, layout), 12);
        settle();
        QCOMPARE(WindowCounts(), before);
    }
    // The whole document still reads.
    QCOMPARE(readLayoutBytes(bytes, layout), 0);
    settle();
    QCOMPARE(PlotWindow::liveCount, before.plots + 1);
}

void LayoutDocumentsTest::olderLayoutRoundTrip_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("plotVersion");
    QTest::newRow("layout 16 holds plots of 17") << 16 << 17;
    QTest::newRow("layout 17 holds plots of 19") << 17 << 19;
}

void LayoutDocumentsTest::olderLayoutRoundTrip()
{
    QFETCH(int, version);
    QFETCH(int, plotVersion);
    const OlderCodecInstalled codec;
    PlotWindow *plot = smallPlot();
    plot->setWindowName(QStringLiteral("Gr\u00e4ph"));
    LayoutWindow *layout = layoutShowingTwice(plot);
    QVERIFY(layout);
    layout->setModifiedFlag(true);
    const QImage before = paintPage(layout, 72);

    const QString file = path(QStringLiteral("older.ypl"));
    QCOMPARE(saveLayoutFile(layout, file, version, true, true), 0);
    // Saved in an older version, the layout still has changes to save.
    QVERIFY(layout->modified);
    const QByteArray bytes = fileBytes(file);
    QCOMPARE(int16At(bytes, 0), qint16(version));
    QCOMPARE(bytes.mid(2, 6), QByteArray("LAYOUT"));
    QCOMPARE(bytes.mid(8, kHeaderBytes - 8), QByteArray(kHeaderBytes - 8, '\0'));
    QCOMPARE(int16At(bytes, kHeaderBytes), qint16(2));
    // Each entry: the item number, then the name as a length byte and the
    // text in the application's encoding, in 256 bytes.
    for (int i = 0; i < 2; ++i) {
        const int at = kHeaderBytes + 2 + i * kLegacyEntryBytes;
        QCOMPARE(int16At(bytes, at), qint16(i + 1));
        QCOMPARE(int(quint8(bytes[at + 2])), 5);
        QCOMPARE(bytes.mid(at + 3, 5), QByteArray("Gr\xe4ph"));
        QCOMPARE(bytes.mid(at + 8, 256 - 6), QByteArray(256 - 6, '\0'));
    }
    const int plots = kHeaderBytes + 2 + 2 * kLegacyEntryBytes;
    QCOMPARE(int16At(bytes, plots), qint16(plotVersion));

    plot->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
    const WindowCounts closed;
    // The open asks before it replaces the changed layout.
    prompts()->answerWith(QMessageBox::Discard);
    QVERIFY(!openDocumentFile(file, OpenFlags()));
    QCOMPARE(prompts()->count(), 1);
    settle();
    QCOMPARE(OlderCodecInstalled::reads, 3);
    QCOMPARE(OlderCodecInstalled::lastVersion, plotVersion);
    QCOMPARE(PlotWindow::liveCount, closed.plots + 2);
    // The listed windows come back under their names; the items show them.
    const QVector<int> ids = layout->plot()->layoutPlotWindowIds();
    QCOMPARE(ids.size(), 2);
    QVERIFY(ids[0] != ids[1]);
    for (int id : ids) {
        PlotWindow *w = app()->plotWindowById(id);
        QVERIFY(w);
        QCOMPARE(w->name, QStringLiteral("Gr\u00e4ph"));
        QVERIFY(w->toolsShown());
        QCOMPARE(w->plot()->ownDataWindowIds().size(), 1);
    }
    // Only a current layout remembers that it was saved with its windows.
    QVERIFY(!layout->savePlotsWithLayout);
    QVERIFY(!layout->modified);
    QCOMPARE(paintPage(layout, 72), before);

    if (version != LayoutDocument::OlderVersion17)
        return;
    // Cut anywhere in its head and list, or in steps through its plots, the
    // layout fails with nothing left open.
    settle();
    const WindowCounts open;
    for (int n = 0; n < bytes.size(); n += n < plots + 8 ? 1 : 1009) {
        QCOMPARE(readLayoutBytes(bytes.left(n), layout), 12);
        if (n % 64 == 0)
            settle();
    }
    settle();
    QCOMPARE(WindowCounts(), open);
    for (qint16 forged : {qint16(-1), qint16(501)}) {
        QByteArray damaged = bytes;
        damaged[kHeaderBytes] = char(quint16(forged) >> 8);
        damaged[kHeaderBytes + 1] = char(quint16(forged) & 0xFF);
        QCOMPARE(readLayoutBytes(damaged, layout), 12);
    }
    settle();
    QCOMPARE(WindowCounts(), open);
}

void LayoutDocumentsTest::olderLayoutWithoutMarkerIsAPlot()
{
    const OlderCodecInstalled codec;
    PlotWindow *plot = smallPlot();
    const QImage drawn = paintPage(plot, 72);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        QCOMPARE(writeLegacyPlotDocument(out, plot, PlotDocument::OlderVersion17, false, false), 0);
    }
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    layout->setPlotToolVisible(false, false);
    QCOMPARE(readLayoutBytes(bytes, layout), 0);
    QCOMPARE(OlderCodecInstalled::reads, 1);
    QCOMPARE(OlderCodecInstalled::lastVersion, 17);
    // The plot's box is on the layout page, and the older reader shows the
    // tool palette.
    QCOMPARE(paintPage(layout, 72), drawn);
    QVERIFY(layout->toolsShown());
    QVERIFY(!layout->savePlotsWithLayout);
}

void LayoutDocumentsTest::olderVersionsWithoutTheCodec()
{
    PlotWindow *plot = smallPlot();
    LayoutWindow *layout = layoutShowingTwice(plot);
    QVERIFY(layout);
    const QString file = path(QStringLiteral("older.ypl"));
    QCOMPARE(saveLayoutFile(layout, file, LayoutDocument::OlderVersion17, true, false), 0);
    const NoOlderCodec none;
    // Without the older codec the older versions are not handled: neither
    // written nor read, and the open changes nothing.
    QCOMPARE(saveLayoutFile(layout, path(QStringLiteral("none.ypl")), LayoutDocument::OlderVersion16, true, false),
             16);
    QVERIFY(!QFile::exists(path(QStringLiteral("none.ypl"))));
    QCOMPARE(savePlotFile(plot, path(QStringLiteral("none.ypc")), PlotDocument::OlderVersion19, true, false), 16);
    layout->setModifiedFlag(true);
    settle();
    const WindowCounts before;
    QVERIFY(openDocumentFile(file, OpenFlags()));
    settle();
    QCOMPARE(WindowCounts(), before);
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().text, QStringLiteral("This action is not yet implemented."));
    QVERIFY(layout->modified);
    QCOMPARE(countLayoutObjects(*layout->plot()), 2);
    QCOMPARE(readLayoutBytes(fileBytes(file), layout), 12);
}

void LayoutDocumentsTest::failedLayoutSaveKeepsTheOldFile()
{
    PlotWindow *plot = smallPlot();
    LayoutWindow *layout = layoutShowingTwice(plot);
    QVERIFY(layout);
    const QString file = path(QStringLiteral("kept.ypl"));
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    layout->setModifiedFlag(true);
    setLayoutFileWriteFault([](QDataStream &out) { out.setStatus(QDataStream::WriteFailed); });
    QCOMPARE(saveLayoutFile(layout, file, LayoutDocument::CurrentVersion, true, true), 13);
    QCOMPARE(fileBytes(file), QByteArray("old contents"));
    QVERIFY(layout->modified);
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QVERIFY(prompts()->last().text.contains(QStringLiteral("kept.ypl")));
}

void LayoutDocumentsTest::replacedLayoutFileBecomesRecent()
{
    PlotWindow *plot = smallPlot();
    LayoutWindow *layout = layoutShowingTwice(plot);
    QVERIFY(layout);
    const QString first = path(QStringLiteral("first.ypl")), second = path(QStringLiteral("second.ypl"));
    QCOMPARE(saveLayoutFile(layout, second, LayoutDocument::CurrentVersion, false, true), 0);
    QCOMPARE(saveLayoutFile(layout, first, LayoutDocument::CurrentVersion, false, true), 0);
    layout->setFileName(first);
    app()->recentLayouts.setEntries({});

    // Opening another layout puts the one it had at the head of the list.
    QVERIFY(!openDocumentFile(second, OpenFlags()));
    QCOMPARE(layout->filePath, second);
    QCOMPARE(app()->recentLayouts.count(), 1);
    QCOMPARE(app()->recentLayouts.entries().at(0).filePath(), first);
    // Reopened from the list, it leaves the list and the other takes its place.
    app()->Windows_OpenRecentLayout(0);
    QCOMPARE(layout->filePath, first);
    QCOMPARE(app()->recentLayouts.count(), 1);
    QCOMPARE(app()->recentLayouts.entries().at(0).filePath(), second);
    QCOMPARE(countLayoutObjects(*layout->plot()), 2);
    // Opening the layout's own file again lists nothing.
    QVERIFY(!openDocumentFile(first, OpenFlags()));
    QCOMPARE(app()->recentLayouts.count(), 1);
    QVERIFY(prompts()->numbers().isEmpty());
}

void LayoutDocumentsTest::openReadsFirstAndKeepsTheLayoutOnFailure()
{
    PlotWindow *plot = smallPlot();
    LayoutWindow *layout = layoutShowingTwice(plot);
    QVERIFY(layout);
    const QString file = path(QStringLiteral("whole.ypl"));
    QCOMPARE(saveLayoutFile(layout, file, LayoutDocument::CurrentVersion, true, true), 0);
    const QByteArray bytes = fileBytes(file);
    const QString cut = path(QStringLiteral("cut.ypl"));
    {
        QFile f(cut);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes.left(bytes.size() - 100));
    }

    // A changed layout asks once the file was read; Cancel keeps it as it
    // is, quietly, and closes the plot windows the read made.
    layout->setModifiedFlag(true);
    settle();
    const WindowCounts before;
    prompts()->answerWith(QMessageBox::Cancel);
    QVERIFY(openDocumentFile(file, OpenFlags()));
    QCOMPARE(prompts()->numbers(), (QVector<int>{153}));
    QVERIFY(layout->modified);
    QCOMPARE(countLayoutObjects(*layout->plot()), 2);
    settle();
    QCOMPARE(WindowCounts(), before);

    // A damaged layout is refused before any question: the layout stays
    // exactly as it was, its items still showing their window.
    prompts()->clear();
    const QVector<int> shown = layout->plot()->layoutPlotWindowIds();
    const bool hadFile = layout->hasFile;
    const QString hadPath = layout->filePath;
    QVERIFY(openDocumentFile(cut, OpenFlags()));
    settle();
    QCOMPARE(prompts()->numbers(), (QVector<int>{18}));
    QCOMPARE(countLayoutObjects(*layout->plot()), 2);
    QCOMPARE(layout->plot()->layoutPlotWindowIds(), shown);
    QVERIFY(layout->modified);
    QCOMPARE(layout->hasFile, hadFile);
    QCOMPARE(layout->filePath, hadPath);
    QCOMPARE(WindowCounts(), before);

    // A sound one, once the changes are discarded, takes the layout's
    // place with the plot windows it brings.
    prompts()->clear();
    prompts()->answerWith(QMessageBox::Discard);
    QVERIFY(!openDocumentFile(file, OpenFlags()));
    settle();
    QCOMPARE(prompts()->numbers(), (QVector<int>{153}));
    QCOMPARE(countLayoutObjects(*layout->plot()), 2);
    QVERIFY(!layout->modified && layout->hasFile);
    const QVector<int> opened = layout->plot()->layoutPlotWindowIds();
    QCOMPARE(opened.size(), 2);
    // Each listed entry is a window of its own, open now.
    for (const int id : opened)
        QVERIFY(id >= 0 && !shown.contains(id) && app()->windowById(WindowKind::Plot, id));
}

// A layout whose frames show plots of no file of their own is saved the
// way that keeps them unless the user says otherwise; saved without them
// it says so, is offered again among the recent layouts, and read back
// where no plot window is at the places its frames name, it says which
// frames stay empty.
void LayoutDocumentsTest::layoutWithoutItsPlotsSaysSo()
{
    ScriptedDocumentDialogs *dialogs = ScriptedDocumentDialogs::installed();
    QVERIFY(dialogs);
    dialogs->clear();
    app()->recentLayouts.setEntries({});
    PlotWindow *first = smallPlot();
    PlotWindow *second = smallPlot();
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(first && second && layout);
    layout->plot()->makeLayoutObject(first->plotWindowId, PlotItemList::kRoot, false);
    layout->plot()->makeLayoutObject(second->plotWindowId, PlotItemList::kRoot, false);
    layout->setModifiedFlag(true);
    const QStringList filters = layoutSaveFilters();

    // File > Save starts on the group layout; the user picks the frames alone.
    dialogs->answer(path(QStringLiteral("frames")), filters.at(0));
    QVERIFY(!app()->saveDocumentWindow(layout, false));
    QCOMPARE(dialogs->shown.size(), 1);
    QCOMPARE(dialogs->shown.at(0).selectedFilter, filters.at(1));
    const QString file = path(QStringLiteral("frames.ypl"));
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!layout->savePlotsWithLayout);
    QCOMPARE(prompts()->count(), 1);
    QVERIFY2(prompts()->last().text.startsWith(QLatin1String("The layout was saved without the plots it shows")),
             qPrintable(prompts()->last().text));
    QVERIFY(prompts()->last().text.contains(QLatin1String("\"Corvalumetry Group Layout\"")));
    QCOMPARE(app()->recentLayouts.entries().value(0).filePath(), file);

    // Saved with them, nothing more is said.
    prompts()->clear();
    layout->setModifiedFlag(true);
    dialogs->answer(path(QStringLiteral("group")));
    QVERIFY(!app()->saveDocumentWindow(layout, true));
    QVERIFY(layout->savePlotsWithLayout);
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(app()->recentLayouts.entries().value(0).filePath(), path(QStringLiteral("group.ypl")));

    // After the plots are gone, the frames alone come back and say why
    // they are empty; the group layout brings its plots.
    first->closeWindow(WinSaveOption::CloseWithoutSaving);
    second->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
    prompts()->clear();
    app()->Windows_OpenRecentLayout(1);
    settle();
    QCOMPARE(layout->filePath, file);
    QCOMPARE(prompts()->count(), 1);
    QVERIFY2(prompts()->last().text.contains(QLatin1String("frames 1, 2 found no open plot window")),
             qPrintable(prompts()->last().text));
    prompts()->clear();
    QVERIFY(!openDocumentFile(path(QStringLiteral("group.ypl")), OpenFlags()));
    settle();
    QCOMPARE(prompts()->count(), 0);
    const QVector<int> ids = layout->plot()->layoutPlotWindowIds();
    QCOMPARE(ids.size(), 2);
    QVERIFY(app()->plotWindowById(ids[0]) && app()->plotWindowById(ids[1]));
}

ZP_TEST_MAIN(LayoutDocumentsTest)
#include "tst_LayoutDocuments.moc"
