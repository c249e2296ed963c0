#include "app/ZPApplication.h"
#include "data/ColumnCurveFit.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/LayoutDocument.h"
#include "files/PlotDocument.h"
#include "objects/AbstractPObject.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "objects/PlotObject.h"
#include "plot/Plot.h"
#include "plot/PlotDocumentRecord.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/PlotSelectionDriver.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

constexpr int kHeaderBytes = 512;

// Closed windows go at the next turn of the loop; counts are read after.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct WindowCounts
{
    int data = DataWindow::liveCount;
    int plots = PlotWindow::liveCount;
    bool operator==(const WindowCounts &o) const { return data == o.data && plots == o.plots; }
};

char *toString(const WindowCounts &c)
{
    return QTest::toString(QStringLiteral("%1 data, %2 plot windows").arg(c.data).arg(c.plots));
}

QByteArray documentBytes(PlotWindow *window, bool includeData = true)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    if (writePlotDocument(out, window, PlotDocument::CurrentVersion, includeData) != 0)
        return QByteArray();
    return bytes;
}

// A new window that read the bytes; result 0 or the reader's code.
int readInto(const QByteArray &bytes, PlotWindow *window)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    int version = 0;
    return readPlotFile(&buffer, window, false, version);
}

PlotWindow *newPlotWindow()
{
    return app()->createPlotWindow(app()->plotSettings, app()->generalFits, app()->plotSettings.plotType,
                                   NewWindowFlags());
}

// The page painted as a picture copy paints it, at dpi.
QImage paintPage(PlotWindow *window, double dpi)
{
    Plot *plot = window->plot();
    const QSizeF page = plot->settings.dimensions.pageRect.size() * (dpi / 72.0);
    QImage image(page.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot->drawLayoutItems(painter, QRectF(QPointF(0, 0), page), dpi, dpi / 72.0, AbstractPObject::Copy, false);
    return image;
}

} // namespace

// Plot and layout documents: what a reopened window shows, what a second
// save writes, the record's edge cases and damaged or forged files.
class PlotDocumentsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void reopenedPlotPaintsTheSame_data();
    void reopenedPlotPaintsTheSame();
    void secondSaveIsByteIdentical();
    void openAndSaveThroughTheFileCommands();
    void layoutReopensWithItsPlotWindows();

private:
    // A Scatter (wave) or Line (ramp) plot through the Gallery, with an
    // object of every drawing kind on the Scatter.
    PlotWindow *makePlot(bool scatter, int rows = 60);
    // A small plot window whose selection names one two-column window, not
    // rebuilt: the smallest document with a data window.
    PlotWindow *smallPlot();
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void PlotDocumentsTest::init()
{
    prompts()->clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_fixture = std::make_unique<MainWindowFixture>();
}

void PlotDocumentsTest::cleanup()
{
    setPlotFileWriteFault(nullptr);
    m_fixture.reset();
    m_dir.reset();
}

PlotWindow *PlotDocumentsTest::makePlot(bool scatter, int rows)
{
    DataWindow *d = app()->createDataWindow(2, rows, NewWindowFlag::Shown);
    for (int r = 0; r < rows; ++r) {
        d->worksheet()->setCellValue(r, 0, r);
        d->worksheet()->setCellValue(r, 1, scatter ? std::sin(r / 7.0) : 0.5 * r);
    }
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, rows - 1, 1), DataTableCell(0, 0), false);
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::X);
        dialog.tick(1, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    if (scatter)
        app()->Gallery_Scatter();
    else
        app()->Gallery_Line();
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    if (w && scatter) {
        Plot *plot = w->plot();
        const QRectF page = plot->settings.dimensions.pageRect;
        int k = 0;
        for (int kind : {AbstractPObject::Line, AbstractPObject::Box, AbstractPObject::RBox, AbstractPObject::Oval,
                         AbstractPObject::Polygon, AbstractPObject::Arc, AbstractPObject::Bezier}) {
            AbstractPObject *object = PlotObject::makeObject(kind);
            object->attributes.penPattern = 1;
            object->attributes.lineWidth = 2;
            object->setGeometry(plot->items,
                                QRectF(page.left() + 20 + 60 * k, page.top() + 20, 50, 40));
            plot->items.addObjectItem(PlotObject(object), PlotItemList::kRoot, -1, -1, false);
            ++k;
        }
    }
    return w;
}

PlotWindow *PlotDocumentsTest::smallPlot()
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
    return w;
}

void PlotDocumentsTest::reopenedPlotPaintsTheSame_data()
{
    QTest::addColumn<bool>("scatter");
    QTest::newRow("scatter with every drawing kind") << true;
    QTest::newRow("line") << false;
}

void PlotDocumentsTest::reopenedPlotPaintsTheSame()
{
    QFETCH(bool, scatter);
    PlotWindow *original = makePlot(scatter);
    QVERIFY(original);
    const QImage at72 = paintPage(original, 72);
    const QImage at144 = paintPage(original, 144);
    QVERIFY(!at72.isNull() && !at144.isNull());

    const QByteArray bytes = documentBytes(original);
    QVERIFY(!bytes.isEmpty());
    PlotWindow *reopened = newPlotWindow();
    QCOMPARE(readInto(bytes, reopened), 0);
    QVERIFY(!reopened->modified);
    QCOMPARE(paintPage(reopened, 72), at72);
    QCOMPARE(paintPage(reopened, 144), at144);

    // Drawn from its private copy of the data, the rebuilt plot is the same
    // as the original rebuilt from its data window. Both are rebuilt after
    // the same paints: a rebuild after a 144 dpi paint may place a
    // right-aligned tick label a pixel away from where the first build put it.
    const QVector<int> own = reopened->plot()->ownDataWindowIds();
    QCOMPARE(own.size(), 1);
    QCOMPARE(reopened->plot()->dataSelection.count(), 1);
    QCOMPARE(reopened->plot()->dataSelection.entries[0].dataWindowId, own.first());
    QVERIFY(app()->dataWindowById(own.first())->isPlotDataCopy());
    emit original->plot()->rebuildThePlot();
    emit reopened->plot()->rebuildThePlot();
    QCOMPARE(paintPage(reopened, 72), paintPage(original, 72));
    QCOMPARE(paintPage(reopened, 144), paintPage(original, 144));
}

void PlotDocumentsTest::secondSaveIsByteIdentical()
{
    PlotWindow *original = makePlot(true);
    QVERIFY(original);
    // The source's columns carry a fit; the copies must carry it too.
    DataWindow *source = app()->dataWindowById(original->plot()->dataSelection.entries[0].dataWindowId);
    ColumnCurveFit fit(2);
    fit.itemId = 5;
    fit.resultX = {0, 1, 2};
    fit.resultY = {3, 4, 5};
    source->worksheet()->columnFitResults(1)->append(fit);

    PlotWindow *first = newPlotWindow();
    QCOMPARE(readInto(documentBytes(original), first), 0);
    const QString a = path(QStringLiteral("once.ypc")), b = path(QStringLiteral("twice.ypc"));
    QCOMPARE(savePlotFile(first, a, PlotDocument::CurrentVersion, true, true), 0);
    QCOMPARE(savePlotFile(first, b, PlotDocument::CurrentVersion, true, true), 0);
    QFile fa(a), fb(b);
    QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    const QByteArray once = fa.readAll(), twice = fb.readAll();
    QVERIFY(once.size() > kHeaderBytes);
    QCOMPARE(twice.size(), once.size());
    QVERIFY(twice == once);

    // Read again, the document holds the same plot: its next save differs
    // only where the new windows' ids stand.
    PlotWindow *second = newPlotWindow();
    QCOMPARE(readInto(once, second), 0);
    QCOMPARE(documentBytes(second).size(), once.size());

    DataWindow *copy = app()->dataWindowById(second->plot()->ownDataWindowIds().value(0));
    QVERIFY(copy);
    QCOMPARE(copy->worksheet()->columnFitResults(1)->size(), 1);
    QVERIFY(copy->worksheet()->columnFitResults(1)->first().resultY == fit.resultY);
    // A data document keeps the filled cells, not the table's size: the
    // copy opens at least as large as a new window and holds the same rows.
    const Worksheet &copied = *copy->worksheet(), &saved = *source->worksheet();
    QVERIFY(copied.rowCount() >= saved.rowCount());
    QCOMPARE(copied.lastFilledRow(0, copied.rowCount() - 1, 0, copied.columnCount() - 1, false),
             saved.lastFilledRow(0, saved.rowCount() - 1, 0, saved.columnCount() - 1, false));
    for (int r = 0; r < saved.rowCount(); ++r)
        QCOMPARE(copied.column(1)->value(r), saved.column(1)->value(r));
}

void PlotDocumentsTest::openAndSaveThroughTheFileCommands()
{
    PlotWindow *original = makePlot(false);
    QVERIFY(original);
    original->setWindowName(QStringLiteral("Ramp"));
    const QString file = path(QStringLiteral("ramp.ypc"));
    QCOMPARE(savePlotFile(original, file, PlotDocument::CurrentVersion, true, true), 0);
    QVERIFY(!original->modified);
    QCOMPARE(savePlotFile(original, file, 19, true, false), 16);

    const WindowCounts before;
    QVERIFY(!openDocumentFile(file, OpenFlags()));
    settle();
    QCOMPARE(PlotWindow::liveCount, before.plots + 1);
    PlotWindow *opened = app()->plotWindowFromTop(0);
    QVERIFY(opened && opened != original);
    QCOMPARE(opened->name, QStringLiteral("ramp"));
    QVERIFY(opened->hasFile && opened->canSaveInPlace && !opened->modified);
    QCOMPARE(app()->recentFiles.entries().value(0).filePath(), QFileInfo(file).absoluteFilePath());
    QCOMPARE(paintPage(opened, 72), paintPage(original, 72));

    // Save in place writes the version-23 document again.
    opened->setModifiedFlag(true);
    QVERIFY(!savePlotWindow(opened));
    QVERIFY(!opened->modified);
    QFile check(file);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.read(2), QByteArray("\x00\x17", 2));
    QVERIFY(prompts()->numbers().isEmpty());
}

void PlotDocumentsTest::layoutReopensWithItsPlotWindows()
{

    PlotWindow *plot = makePlot(true);
    QVERIFY(plot);
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    Plot *page = layout->plot();
    page->makeLayoutObject(plot->plotWindowId, PlotItemList::kRoot, false);
    // The second item showing the same window sits inside a group.
    const int group = page->items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::UserGroup, -1);
    QVERIFY(group > 0);
    page->makeLayoutObject(plot->plotWindowId, group, false);
    page->items.recalcGroupFrame(group);
    QCOMPARE(countLayoutObjects(*page), 2);
    QVERIFY(layoutObjectAt(*page, 2));
    QVERIFY(!layoutObjectAt(*page, 3));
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
    QCOMPARE(PlotWindow::liveCount, closed.plots + 2);
    const QVector<int> ids = page->layoutPlotWindowIds();
    QCOMPARE(ids.size(), 2);
    QVERIFY(ids[0] != ids[1]);
    QVERIFY(app()->plotWindowById(ids[0]) && app()->plotWindowById(ids[1]));
    QVERIFY(layout->savePlotsWithLayout);
    QVERIFY(layout->hasFile && !layout->modified);
    QCOMPARE(paintPage(layout, 72), before);

    // A cut layout document leaves an empty layout and no windows.
    QFile whole(file);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const WindowCounts open;
    for (int n = 0; n < bytes.size(); n += qMax(1, bytes.size() / 2000)) {
        QBuffer cut;
        cut.setData(bytes.left(n));
        cut.open(QIODevice::ReadOnly);
        int version = 0;
        QCOMPARE(readLayoutFile(&cut, layout, false, version), 12);
        settle();
        QCOMPARE(WindowCounts(), open);
    }
}

ZP_TEST_MAIN(PlotDocumentsTest)
#include "tst_PlotDocuments.moc"
