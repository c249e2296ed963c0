#include "app/ZPApplication.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "objects/LayoutObject.h"
#include "objects/LayoutPlotWindow.h"
#include "objects/PlotObject.h"
#include "plot/Plot.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/ImagePixels.h"
#include "support/PlotSelectionDriver.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

// Real plot windows shown on the layout page: the application's lookup,
// the printed page against each plot printed alone, and windows that come
// and go.
class LayoutItemsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowsAreFoundByTheirId();
    void printedLayoutMatchesEachPlotPrintedAlone();
    void aClosedWindowLeavesItsOutline();
    void itemsKeepTheirPlotsWhenAWindowOpens();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    // A Scatter (wave) or a Line (ramp) plot of 120 rows through the Gallery.
    PlotWindow *makePlot(bool scatter);
    // A layout item at the box's top-left whose page is the box's width
    // wide, showing the window with the id; the item as the page holds it.
    static LayoutObject *addItem(Plot &page, int id, const QRectF &box);
    // The layout page printed as the program prints it, to PDF at the
    // writer's resolution, then rasterised by pdftoppm at another.
    QImage printed(Plot &plot, int writerDpi, int rasterDpi, const QString &name);

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    Plot::Recalculator m_recalculator = nullptr;
    static int s_rebuilds;
};

int LayoutItemsTest::s_rebuilds = 0;

void LayoutItemsTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_recalculator = Plot::recalculator();
    s_rebuilds = 0;
}

void LayoutItemsTest::cleanup()
{
    Plot::setRecalculator(m_recalculator);
    m_fixture.reset();
    m_dir.reset();
}

PlotWindow *LayoutItemsTest::makePlot(bool scatter)
{
    constexpr int rows = 120;
    DataWindow *d = app()->createDataWindow(2, rows, NewWindowFlag::Shown);
    for (int r = 0; r < rows; ++r) {
        d->worksheet()->setCellValue(r, 0, r);
        d->worksheet()->setCellValue(r, 1, scatter ? std::sin(r / 10.0) : 0.5 * r);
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
    return app()->plotWindowById(app()->currentPlotWindowId());
}

LayoutObject *LayoutItemsTest::addItem(Plot &page, int id, const QRectF &box)
{
    LayoutGeometry g;
    g.naturalSize = false;
    g.anchorIsPage = true;
    g.offset = QSizeF(box.left(), box.top()) * (100.0 / 72);
    g.pageSize = QSizeF(box.width() * 100.0 / 72, 0);
    auto *item = new LayoutObject(QRectF(), id, g, ObjectAttributes());
    item->attributes.penPattern = 0;
    item->setPlotWindow(page.items, id);
    const int entry = page.items.addObjectItem(PlotObject(item), PlotItemList::kRoot, -1, -1, false);
    return static_cast<LayoutObject *>(page.items.objects[page.items.order.at(entry).itemIndex].object());
}

QImage LayoutItemsTest::printed(Plot &plot, int writerDpi, int rasterDpi, const QString &name)
{
    const QString pdf = m_dir->filePath(name + QStringLiteral(".pdf"));
    {
        // Ten points larger than the page: the print then starts at the
        // page's corner (it is centred, 5 points up and left).
        QPdfWriter writer(pdf);
        writer.setResolution(writerDpi);
        const QSizeF page = plot.settings.dimensions.pageRect.size() + QSizeF(10, 10);
        writer.setPageSize(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        if (!plot.printPlot(&writer))
            return QImage();
    }
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(rasterDpi), QStringLiteral("-aa"),
                  QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-singlefile"),
                  pdf, m_dir->filePath(name)});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return QImage();
    return QImage(m_dir->filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB32);
}

void LayoutItemsTest::windowsAreFoundByTheirId()
{
    PlotWindow *older = makePlot(true);
    PlotWindow *newer = makePlot(false);
    QVERIFY(older && newer);
    const int o = older->plotWindowId;
    const int n = newer->plotWindowId;
    QCOMPARE(LayoutPlotWindow::at(n), static_cast<LayoutPlotWindow *>(newer->plot()));
    QCOMPARE(LayoutPlotWindow::at(o), static_cast<LayoutPlotWindow *>(older->plot()));
    QCOMPARE(LayoutPlotWindow::at(n + 1000), nullptr);
    QCOMPARE(LayoutPlotWindow::at(-1), nullptr);
    QCOMPARE(LayoutPlotWindow::at(o)->layoutWindowName(), older->name);
    QCOMPARE(LayoutPlotWindow::at(o)->layoutPlotType(), 2);
    QCOMPARE(LayoutPlotWindow::at(n)->layoutPlotType(), 1);
    QCOMPARE(LayoutPlotWindow::at(o)->layoutPageRect(), older->plot()->settings.dimensions.pageRect);
    QCOMPARE(LayoutPlotWindow::at(o)->layoutFrameRect(), older->plot()->settings.axisFrameRectOnPage());
}

// Two plots at half their size side by side on a layout page printed at
// 288 dpi and rasterised at 144 by poppler, against each plot printed alone
// at 144 dpi and rasterised at 72: the same pixels of the same size. Of the
// pixels either inks, at least 99 % lie within a pixel of ink in the other
// and at least 95 % are inked by both. Printing the layout rebuilds no
// plot.
void LayoutItemsTest::printedLayoutMatchesEachPlotPrintedAlone()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    PlotWindow *scatter = makePlot(true);
    PlotWindow *line = makePlot(false);
    QVERIFY(scatter && line);
    const QSizeF size = scatter->plot()->settings.dimensions.pageRect.size();
    QCOMPARE(line->plot()->settings.dimensions.pageRect.size(), size);
    const QSizeF half = size / 2;

    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    Plot &page = *layout->plot();
    page.settings.dimensions.pageRect = QRectF(0, 0, 2 * half.width() + 20, half.height() + 10);
    const QRectF boxes[2] = {QRectF(QPointF(5, 5), half), QRectF(QPointF(half.width() + 15, 5), half)};
    addItem(page, scatter->plotWindowId, boxes[0]);
    addItem(page, line->plotWindowId, boxes[1]);

    s_rebuilds = 0;
    Plot::setRecalculator([](Plot &, int, PlotRebuildFlags, int) {
        ++s_rebuilds;
        return 0;
    });
    const QImage whole = printed(page, 288, 144, QStringLiteral("layout"));
    QCOMPARE(s_rebuilds, 0);
    Plot::setRecalculator(m_recalculator);
    QVERIFY(!whole.isNull());

    const PlotWindow *shown[2] = {scatter, line};
    for (int i = 0; i < 2; ++i) {
        const QImage alone = printed(*shown[i]->plot(), 144, 72, QStringLiteral("alone%1").arg(i));
        QVERIFY(!alone.isNull());
        const QRect box(qRound(boxes[i].left() * 2), qRound(boxes[i].top() * 2), int(size.width()), int(size.height()));
        const QImage part = whole.copy(box);
        const QImage reference = alone.copy(QRect(QPoint(0, 0), box.size()));
        QVERIFY(darkPixels(reference) > 2000);
        const double near = overlapWithin1(part, reference);
        const double exact = overlap(part, reference);
        QVERIFY2(near >= 0.99 && exact >= 0.95,
                 qPrintable(QStringLiteral("plot %1: within a pixel %2, exact %3").arg(i).arg(near).arg(exact)));
    }
}

// Items name windows by their id: when a window closes, its item shows
// nothing but the outline of a default frame, and the other item keeps
// showing its own window.
void LayoutItemsTest::aClosedWindowLeavesItsOutline()
{
    PlotWindow *scatter = makePlot(true);
    PlotWindow *line = makePlot(false);
    QVERIFY(scatter && line);
    Plot page(PlotSettings(), GeneralFitTable(), nullptr);
    page.settings.dimensions.pageRect = QRectF(0, 0, 600, 300);
    LayoutObject *second = addItem(page, line->plotWindowId, QRectF(10, 10, 270, 200));
    addItem(page, scatter->plotWindowId, QRectF(300, 10, 270, 200));
    const int lineId = line->plotWindowId;
    const auto draw = [&page] {
        QImage image = whiteImage(QSize(600, 300));
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        page.drawItemChain(p, QRectF(0, 0, 600, 300), 72, 1, PlotItemList::kRoot, false, AbstractPObject::Copy);
        return image;
    };
    const QImage before = draw();
    QVERIFY(darkPixels(before, QRect(20, 20, 250, 150)) > 500);
    QVERIFY(line->closeWindow(WinSaveOption::CloseWithoutSaving));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(LayoutPlotWindow::at(lineId), nullptr);
    const QImage after = draw();
    // The missing window's default frame: 1.5 inches of a 3-inch page,
    // scaled with the page to the item.
    QRectF f, p;
    second->computeRects(f, p);
    QVERIFY(darkPixels(after, f.toAlignedRect().adjusted(-1, -1, 1, 1)) > 2 * int(f.width()));
    QCOMPARE(darkPixels(after, f.toAlignedRect().adjusted(3, 3, -3, -3)), 0);
    // The Scatter still shows in the right-hand item, as before.
    QCOMPARE(after.copy(300, 10, 270, 200), before.copy(300, 10, 270, 200));
}

// Select Plot names a window by its place, which any new window changes;
// the items keep showing the windows they were given.
void LayoutItemsTest::itemsKeepTheirPlotsWhenAWindowOpens()
{
    PlotWindow *scatter = makePlot(true);
    PlotWindow *line = makePlot(false);
    QVERIFY(scatter && line);
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    // Place 0 is the newest window.
    layout->addPlotToLayout(1);
    layout->addPlotToLayout(0);
    const QVector<int> ids{scatter->plotWindowId, line->plotWindowId};
    QCOMPARE(layout->plot()->layoutPlotWindowIds(), ids);
    PlotWindow *third = makePlot(true);
    QVERIFY(third);
    QCOMPARE(layout->plot()->layoutPlotWindowIds(), ids);
    QCOMPARE(LayoutPlotWindow::at(ids[0]), static_cast<LayoutPlotWindow *>(scatter->plot()));
    QCOMPARE(LayoutPlotWindow::at(ids[1]), static_cast<LayoutPlotWindow *>(line->plot()));
    QVERIFY(layout->plot()->showsPlotWindow(ids[0], false));
    QVERIFY(!layout->plot()->showsPlotWindow(third->plotWindowId, false));
}

ZP_TEST_MAIN(LayoutItemsTest)
#include "tst_LayoutItems.moc"
