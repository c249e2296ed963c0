#include "core/AppRecord.h"
#include "core/WindowBase.h"
#include "objects/AbstractPObject.h"
#include "plot/Plot.h"
#include "plot/PlotPaintOptions.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QColor kGrey(178, 178, 178);

// A Line plot on a page of the given size in points whose frame covers the
// page's middle, recorded with two filled rectangles (page points (210, 140)
// to (280, 190) in palette colour 2, (30, 20) to (90, 60) in colour 4) and a
// 3-unit black diagonal, its plot-data item in place and no background
// colour.
std::unique_ptr<Plot> recordedPlot(const QSizeF &page, WindowBase *owner = nullptr)
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Line, owner);
    PlotDimensions &d = plot->settings.dimensions;
    d.pageRect = QRectF(QPointF(0, 0), page);
    d.innerRect = QRectF(40, 30, page.width() - 80, page.height() - 60);
    plot->settings.generalOptions.backgroundColor = -1;
    plot->settings.generalOptions.interiorColor = -1;
    plot->settings.setFrameValues(d.innerRectInternal());
    const double k = d.internalRect().width() / page.width();
    PlotDisplayList &list = plot->displayList;
    list.beginRecording(d.internalRect());
    list.recordForeColor(2);
    list.recordPaintRect(QRectF(210 * k, 140 * k, 70 * k, 50 * k));
    list.recordForeColor(4);
    list.recordPaintRect(QRectF(30 * k, 20 * k, 60 * k, 40 * k));
    list.recordForeColor(7);
    list.recordPenSize(3);
    list.recordMoveTo(100 * k, 100 * k);
    list.recordLineTo(180 * k, 150 * k);
    list.endRecording();
    plot->items.ensurePlotDataObject();
    return plot;
}

int plotDataEntry(const Plot &plot)
{
    return plot.items.findItemOfKind(plot.items.findMainGroup(), AbstractPObject::PlotData, -1, 1);
}

// The page as it now stands: the tests change the plot's records in place,
// which the plot is told of as the editing code tells it.
QImage screen(Plot &plot, const QSize &size)
{
    plot.resize(size);
    plot.redrawPage();
    return plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool near(QRgb a, const QColor &b, int tolerance = 8)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
        && qAbs(qBlue(a) - b.blue()) <= tolerance;
}

// Pixels of the rectangle darker than light grey.
int darkPixels(const QImage &image, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 160;
    return n;
}

int whitePixels(const QImage &image, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == qRgb(255, 255, 255);
    return n;
}

// Pixels of a that differ from the pixel of b at the same place shifted by
// offset, beyond a small tolerance.
int differingPixels(const QImage &a, const QImage &b, const QPoint &offset, const QSize &size)
{
    int n = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            n += !near(a.pixel(x, y), QColor(b.pixel(x + offset.x(), y + offset.y())), 24);
    return n;
}

} // namespace

class PlotPaintingTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void screenShowsSurroundPageShadowAndGraphics();
    void layoutPageHasANarrowShadowWithoutMarks();
    void pageWithABackgroundColourTakesItFromTheItems();
    void hiddenItemsAreSkippedAndDamagedChainsEnd();
    void pageBoundsOfASmallerPrinterPage();
    void printAtPrinterResolutionMatchesTheScaledScreen();
    void markersAreDrawnByTypeWhereTheirPointsAre();
    void pieSlicesCoverTheRecordedGraphics();
};

void PlotPaintingTest::cleanup()
{
    AppRecord<PlotPaintOptions>::get() = PlotPaintOptions();
}

void PlotPaintingTest::screenShowsSurroundPageShadowAndGraphics()
{
    auto plot = recordedPlot(QSizeF(300, 200));
    // The page starts 20 pixels into the widget.
    plot->setViewOrigin(QPointF(-20, -20));
    const QImage image = screen(*plot, QSize(400, 300));

    QCOMPARE(QColor(image.pixel(5, 5)), kGrey);
    QCOMPARE(QColor(image.pixel(380, 100)), kGrey);
    QCOMPARE(QColor(image.pixel(100, 280)), kGrey);
    QCOMPARE(QColor(image.pixel(25, 180)), QColor(Qt::white));
    // The recorded rectangles, in the plot's palette, where the page puts them.
    QCOMPARE(QColor(image.pixel(20 + 245, 20 + 165)), plot->colorPalette.at(2));
    QCOMPARE(QColor(image.pixel(20 + 60, 20 + 40)), plot->colorPalette.at(4));
    QCOMPARE(QColor(image.pixel(20 + 140, 20 + 125)), QColor(Qt::black));

    // A 6-pixel shadow right and below the page, grey beyond it.
    for (int d = 1; d <= 5; ++d) {
        QCOMPARE(QColor(image.pixel(320 + d, 100)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(100, 220 + d)), QColor(Qt::black));
    }
    QCOMPARE(QColor(image.pixel(328, 100)), kGrey);
    QCOMPARE(QColor(image.pixel(100, 228)), kGrey);
    // The two white marks sit in the shadow's corner.
    QVERIFY(whitePixels(image, QRect(320, 220, 8, 8)) > 4);
}

void PlotPaintingTest::layoutPageHasANarrowShadowWithoutMarks()
{
    WindowBase layout(nullptr, WindowKind::Layout);
    auto plot = recordedPlot(QSizeF(300, 200), &layout);
    QVERIFY(plot->isLayoutPlot());
    plot->setViewOrigin(QPointF(-20, -20));
    const QImage image = screen(*plot, QSize(400, 300));

    QCOMPARE(QColor(image.pixel(321, 100)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(100, 221)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(325, 100)), kGrey);
    QCOMPARE(QColor(image.pixel(100, 225)), kGrey);
    QCOMPARE(whitePixels(image, QRect(320, 220, 8, 8)), 0);
    QCOMPARE(QColor(image.pixel(25, 180)), QColor(Qt::white));
    plot.reset();
}

void PlotPaintingTest::pageWithABackgroundColourTakesItFromTheItems()
{
    auto plot = recordedPlot(QSizeF(300, 200));
    plot->settings.generalOptions.backgroundColor = 5;
    plot->setViewOrigin(QPointF(-20, -20));
    const QImage image = screen(*plot, QSize(400, 300));
    QCOMPARE(QColor(image.pixel(25, 180)), plot->colorPalette.at(5));
    QCOMPARE(QColor(image.pixel(20 + 245, 20 + 165)), plot->colorPalette.at(2));
    QCOMPARE(QColor(image.pixel(5, 5)), kGrey);
}

void PlotPaintingTest::hiddenItemsAreSkippedAndDamagedChainsEnd()
{
    auto plot = recordedPlot(QSizeF(300, 200));
    const int data = plotDataEntry(*plot);
    QVERIFY(data > 0);
    const QImage drawn = screen(*plot, QSize(400, 300));

    plot->items.order[data].setVisible(false);
    const QImage hidden = screen(*plot, QSize(400, 300));
    QCOMPARE(QColor(hidden.pixel(245, 165)), QColor(Qt::white));
    plot->items.order[data].setVisible(true);

    // A root entry whose next link leads back to itself, and a plot-data
    // item that follows itself: painting ends and shows the same page.
    plot->items.order[PlotItemList::kRoot].next = PlotItemList::kRoot;
    plot->items.order[data].next = qint16(data);
    const QImage looped = screen(*plot, QSize(400, 300));
    QCOMPARE(QColor(looped.pixel(245, 165)), plot->colorPalette.at(2));
    QCOMPARE(looped, drawn);
}

void PlotPaintingTest::pageBoundsOfASmallerPrinterPage()
{
    auto plot = recordedPlot(QSizeF(300, 200));
    plot->setViewOrigin(QPointF(-20, -20));
    const QRect row(30, 117, 80, 6);       // along y = 20 + 100, left of the diagonal
    const QRect column(167, 30, 6, 60);    // along x = 20 + 150

    // The default printer page (Letter) is larger than the plot: no line.
    QImage image = screen(*plot, QSize(400, 300));
    QCOMPARE(darkPixels(image, row), 0);
    QCOMPARE(darkPixels(image, column), 0);

    // A printer page of 150 x 100 points (a 204 x 154 sheet less its
    // 27-point margins) crosses the page both ways with dotted lines.
    PlotPaintOptions &options = AppRecord<PlotPaintOptions>::get();
    options.printerPage.setSizePoints(QSize(204, 154));
    image = screen(*plot, QSize(400, 300));
    const int alongRow = darkPixels(image, row);
    const int alongColumn = darkPixels(image, column);
    QVERIFY2(alongRow > 15 && alongRow < 80, qPrintable(QString::number(alongRow)));
    QVERIFY2(alongColumn > 10 && alongColumn < 60, qPrintable(QString::number(alongColumn)));

    options.showPageBoundaries = false;
    image = screen(*plot, QSize(400, 300));
    QCOMPARE(darkPixels(image, row), 0);
}

void PlotPaintingTest::printAtPrinterResolutionMatchesTheScaledScreen()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // A 4 x 3 inch page on a 5 x 4 inch sheet without margins, at 300 dpi.
    auto plot = recordedPlot(QSizeF(288, 216));
    const auto print = [&](const QString &name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(name + QStringLiteral(".pdf")));
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QSizeF(360, 288), QPageSize::Point));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        if (!plot->printPlot(&printer))
            return QImage();
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-aa"),
                      QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                      QStringLiteral("-singlefile"), dir.filePath(name + QStringLiteral(".pdf")), dir.filePath(name)});
        if (!render.waitForFinished(60000) || render.exitCode() != 0)
            return QImage();
        return QImage(dir.filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB32);
    };

    const QImage printed = print(QStringLiteral("plain"));
    QCOMPARE(printed.size(), QSize(1500, 1200));

    // On screen at 300 dpi the page fills 1200 x 900 pixels from the origin.
    plot->ChangePlotResolution(300);
    const QSize pageSize(1200, 900);
    const QImage shown = screen(*plot, QSize(1300, 1000));
    QCOMPARE(QColor(shown.pixel(1000, 700)), plot->colorPalette.at(2));

    // The printout is centred on the sheet, 5 points up and left:
    // (1500 - 1200) / 2 - 5 x 300 / 72, rounded.
    const QPoint offset(qRound(150 - 5 * 300.0 / 72), qRound(150 - 5 * 300.0 / 72));
    QCOMPARE(QColor(printed.pixel(offset.x() + 1000, offset.y() + 700)), plot->colorPalette.at(2));
    QCOMPARE(QColor(printed.pixel(offset.x() - 3, offset.y() + 700)), QColor(Qt::white));
    const int differing = differingPixels(shown, printed, offset, pageSize);
    QVERIFY2(differing < pageSize.width() * pageSize.height() / 200, qPrintable(QString::number(differing)));

    // Selected on screen, the plot-data item shows its selection frame; the
    // printout stays as it was.
    plot->items.order[plotDataEntry(*plot)].setSelected(true);
    QVERIFY(screen(*plot, QSize(1300, 1000)) != shown);
    QCOMPARE(print(QStringLiteral("selected")), printed);
}

void PlotPaintingTest::markersAreDrawnByTypeWhereTheirPointsAre()
{
    auto plot = recordedPlot(QSizeF(300, 200));
    VariableSettings::Style &first = plot->settings.variables[0].style;
    first.markerType = 7; // filled square
    first.markerSize = 9; // half size 2 at 100 %
    first.lineColor = 2;
    first.fillColor = 5;
    VariableSettings::Style &second = plot->settings.variables[1].style;
    second.markerType = 7;
    second.lineColor = 2;
    second.fillColor = 6;
    plot->settings.axes.xAxis.position.axisColor = 3;
    // Internal units: 20 per point on this page. Variable 99 draws as an
    // open circle in the X axis colour at variable 0's size; variable 120
    // is not drawn.
    plot->markPoints = {PlotMarkPoint(2000, 1000, 0), PlotMarkPoint(4000, 3000, 99), PlotMarkPoint(1100, 3300, 120)};
    PlotPointEntry bubble(QPointF(3000, 2000), 1);
    bubble.size = 9.2;
    plot->pointList.entries = {bubble};

    const auto widget = [&](double x, double y) { return plot->mapPageToWidgetPoint(QPointF(x, y)).toPoint(); };
    const auto colourAt = [](const QImage &image, const QPoint &p) { return QColor(image.pixel(p)); };
    QImage image = screen(*plot, QSize(400, 300));
    const QPoint square = widget(100, 50);
    QCOMPARE(colourAt(image, square), plot->colorPalette.at(5));
    QCOMPARE(colourAt(image, square + QPoint(2, 0)), plot->colorPalette.at(2));
    QCOMPARE(colourAt(image, square + QPoint(4, 0)), QColor(Qt::white));
    const QPoint circle = widget(200, 150);
    QCOMPARE(colourAt(image, circle), QColor(Qt::white));
    QCOMPARE(colourAt(image, circle + QPoint(0, 2)), plot->colorPalette.at(3));
    QCOMPARE(colourAt(image, widget(55, 165)), QColor(Qt::white));
    QCOMPARE(colourAt(image, widget(150, 100)), plot->colorPalette.at(6));

    // At 300 dpi the page is drawn at 417 %: the same marker has half size
    // (850 / 300) x 417 / 100 = 8.
    plot->ChangePlotResolution(300);
    image = screen(*plot, QSize(1300, 900));
    const QPoint big = widget(100, 50);
    QCOMPARE(colourAt(image, big + QPoint(6, 0)), plot->colorPalette.at(5));
    QCOMPARE(colourAt(image, big + QPoint(8, 0)), plot->colorPalette.at(2));
    QCOMPARE(colourAt(image, big + QPoint(11, 0)), QColor(Qt::white));
}

void PlotPaintingTest::pieSlicesCoverTheRecordedGraphics()
{
    auto plot = recordedPlot(QSizeF(300, 200));
    plot->settings.setPlotType(PlotType::Pie);
    PieInfo &pie = plot->settings.pie;
    // One full slice over the inner frame's middle, solid in colour 6.
    pie.sliceCount = 1;
    pie.sliceRects = {QRectF(1000, 1000, 4000, 4000)};
    pie.startAngles = {0};
    pie.spanAngles = {360};
    plot->settings.variables[0].style.fillPattern = 9;
    plot->settings.variables[0].style.fillColor = 6;
    plot->settings.generalOptions.interiorColor = 0;
    const QImage image = screen(*plot, QSize(400, 300));
    // The frame's middle: the diagonal lies under the slice.
    const QPointF middle = plot->mapPageToWidgetPoint(plot->mapPlotToPagePoint(QPointF(3000, 3000)));
    QCOMPARE(QColor(image.pixel(middle.toPoint())), plot->colorPalette.at(6));
    QCOMPARE(QColor(image.pixel(140, 125)), plot->colorPalette.at(6));
    QCOMPARE(QColor(image.pixel(245, 165)), plot->colorPalette.at(2));
}

ZP_CORE_TEST_MAIN(PlotPaintingTest)
#include "tst_PlotPainting.moc"
