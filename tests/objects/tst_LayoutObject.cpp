#include "ShapeTestHost.h"

#include "objects/DrawableGeometry.h"
#include "objects/LayoutObject.h"
#include "objects/LayoutPlotWindow.h"
#include "support/ImagePixels.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QSvgGenerator>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(LayoutGeometry)

namespace {

// What the fake plots draw: dark enough to count as ink.
const QColor kPlotInk(60, 60, 60);

// A plot window of a 540 x 405 page with its frame inside; its items fill
// the target grey (and a band beyond it, which the clip must cut off), or
// do what the test gives it.
class FakeWindow : public LayoutPlotWindow
{
public:
    struct Drawing
    {
        QRectF target;
        double resolution;
        double textScale;
        int outputMode;
        bool shortcuts;
        QRectF clip;
    };

    QRectF layoutPageRect() const override { return page; }
    QRectF layoutFrameRect() const override { return frame; }
    QString layoutWindowName() const override { return name; }
    int layoutPlotType() const override { return type; }
    const PObjectHost &layoutItemHost() const override { return host; }
    void drawLayoutItems(QPainter &painter, const QRectF &target, double resolution, double textScale, int outputMode,
                         bool screenShortcuts) override
    {
        drawings.append({target, resolution, textScale, outputMode, screenShortcuts, painter.clipBoundingRect()});
        if (items)
            items(painter, target, resolution, textScale, outputMode);
        else
            painter.fillRect(target.adjusted(-20, -20, 20, 20), kPlotInk);
    }

    QRectF page{0, 0, 540, 405};
    QRectF frame{54, 45, 432, 315};
    QString name = QStringLiteral("Scatter Plot 1");
    int type = 2;
    ShapeTestHost host;
    QVector<Drawing> drawings;
    std::function<void(QPainter &, const QRectF &, double, double, int)> items;
};

// The application's plot-window list while it lives: place n holds
// windows[n].
class WindowList
{
public:
    WindowList()
    {
        LayoutPlotWindow::setLookup([this](int n) -> LayoutPlotWindow * { return windows.value(n, nullptr); });
    }
    ~WindowList() { LayoutPlotWindow::setLookup(nullptr); }
    QMap<int, FakeWindow *> windows;
};

LayoutGeometry natural(bool anchorIsPage, const QSizeF &offset)
{
    LayoutGeometry g;
    g.naturalSize = true;
    g.anchorIsPage = anchorIsPage;
    g.offset = offset;
    return g;
}

LayoutGeometry stored(bool anchorIsPage, const QSizeF &offset, const QSizeF &size)
{
    LayoutGeometry g;
    g.naturalSize = false;
    g.anchorIsPage = anchorIsPage;
    g.offset = offset;
    (anchorIsPage ? g.pageSize : g.frameSize) = size;
    return g;
}

bool near(double a, double b, double eps = 1e-9)
{
    return std::fabs(a - b) <= eps;
}

bool near(const QRectF &a, const QRectF &b, double eps = 1e-9)
{
    return near(a.left(), b.left(), eps) && near(a.top(), b.top(), eps) && near(a.width(), b.width(), eps)
        && near(a.height(), b.height(), eps);
}

QString text(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

#define COMPARE_RECT(actual, expected) QVERIFY2(near(actual, expected, 1e-6), qPrintable(text(actual) + " != " + text(expected)))

// The item drawn on the layout's page (ShapeTestHost) at the resolution.
QImage drawn(LayoutObject &o, double dpi, int outputMode, int selectionMode = 0, bool onScreen = false)
{
    ShapeTestHost host;
    host.dpi = dpi;
    QImage image = whiteImage(host.devicePage().size().toSize());
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    o.draw(p, host, dpi, dpi / 72, host.devicePage(), selectionMode, onScreen, outputMode, false);
    return image;
}

// The texts the item draws, as an SVG generator records them.
QByteArray svgOf(LayoutObject &o, int outputMode)
{
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(200, 150));
    generator.setResolution(72);
    {
        ShapeTestHost host;
        QPainter p(&generator);
        o.draw(p, host, 72, 1, host.devicePage(), 0, false, outputMode, false);
    }
    return svg;
}

QByteArray recordOf(const LayoutObject &o)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    o.write(out, 0);
    return bytes;
}

} // namespace

class LayoutObjectTest : public QObject
{
    Q_OBJECT

private slots:
    void geometryWorkedByHand_data();
    void geometryWorkedByHand();
    void aspectRatioAndSourceRects();
    void moveAddsThePageDeltaToTheOffset();
    void resizeSwitchesToStoredSizeAndKeepsTheFrameInPlace();
    void storeGeometryKeepsZerosWhenAsked();
    void recordsOfBothVersionsReadIntoOneGeometry();
    void hiddenItemsDrawNothingButAreHit();
    void plotIsDrawnAtTheResolutionThatFits_data();
    void plotIsDrawnAtTheResolutionThatFits();
    void captionsAppearOnScreenOnly();
    void missingWindowShowsItsFrameOutline();
    void selectionFrameAndDashedPageOutline();
    void plotsShowingEachOtherDrawOnce();
    void showsPieOrPolar();
    void hostileGeometryDrawsNothing_data();
    void hostileGeometryDrawsNothing();
};

void LayoutObjectTest::geometryWorkedByHand_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<LayoutGeometry>("geometry");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QRectF>("page");
    // The default 3-inch page with its 1.5-inch frame, the frame's corner at
    // the layout's origin.
    QTest::newRow("default page and frame") << false << LayoutGeometry() << QRectF(0, 0, 108, 108)
                                            << QRectF(-54, -54, 216, 216);
    // One inch (100 hundredths) is 72 points.
    QTest::newRow("natural, frame at one inch") << false << natural(false, QSizeF(100, 100))
                                                << QRectF(72, 72, 108, 108) << QRectF(18, 18, 216, 216);
    QTest::newRow("natural, page at one inch") << false << natural(true, QSizeF(100, 100))
                                               << QRectF(126, 126, 108, 108) << QRectF(72, 72, 216, 216);
    // Plot page 540 x 405, frame (54, 45, 432, 315): 4:3.
    QTest::newRow("natural plot page at (50, 25)") << true << natural(true, QSizeF(50, 25)) << QRectF(90, 63, 432, 315)
                                                   << QRectF(36, 18, 540, 405);
    QTest::newRow("natural plot frame at the origin") << true << natural(false, QSizeF(0, 0)) << QRectF(0, 0, 432, 315)
                                                      << QRectF(-54, -45, 540, 405);
    // Stored page size (300, 0): 216 points wide, 162 high; the frame at
    // 10 % and 1/9 of it.
    QTest::newRow("stored page 300 wide") << true << stored(true, QSizeF(0, 0), QSizeF(300, 0))
                                          << QRectF(21.6, 18, 172.8, 126) << QRectF(0, 0, 216, 162);
    QTest::newRow("stored page 150 high") << true << stored(true, QSizeF(100, 0), QSizeF(0, 150))
                                          << QRectF(72 + 14.4, 12, 115.2, 84) << QRectF(72, 0, 144, 108);
    // Stored frame height 105 hundredths (75.6 points): 432 / 315 wider.
    QTest::newRow("stored frame 105 high") << true << stored(false, QSizeF(0, 0), QSizeF(0, 105))
                                           << QRectF(0, 0, 75.6 * 432 / 315, 75.6)
                                           << QRectF(-54 * 75.6 / 315, -45 * 75.6 / 315, 540 * 75.6 / 315, 75.6 * 405 / 315);
    QTest::newRow("stored default frame, both sizes") << false << stored(false, QSizeF(100, 100), QSizeF(50, 25))
                                                      << QRectF(72, 72, 36, 18) << QRectF(54, 63, 72, 36);
}

void LayoutObjectTest::geometryWorkedByHand()
{
    QFETCH(bool, window);
    QFETCH(LayoutGeometry, geometry);
    QFETCH(QRectF, frame);
    QFETCH(QRectF, page);
    WindowList list;
    FakeWindow plot;
    list.windows[0] = &plot;
    LayoutObject o(QRectF(), window ? 0 : -1, geometry, ObjectAttributes());
    QRectF f, p;
    QCOMPARE(o.computeRects(f, p), geometry.anchorIsPage);
    COMPARE_RECT(f, frame);
    COMPARE_RECT(p, page);
    // Bounds are those of the page; the handles those of the anchor.
    ShapeTestHost host;
    COMPARE_RECT(o.bounds(host, AbstractPObject::Bare), page);
    COMPARE_RECT(o.anchorBounds(host, AbstractPObject::Bare), geometry.anchorIsPage ? page : frame);
    // setPlotWindow recomputes the rectangle in plot units.
    o.setPlotWindow(host, window ? 0 : -1);
    COMPARE_RECT(host.mapPlotToPageRect(o.rect), page);
}

void LayoutObjectTest::aspectRatioAndSourceRects()
{
    LayoutObject o;
    QRectF f, p;
    // Without a lookup, without a window at the place, or with none named.
    for (int number : {-1, 0, 5}) {
        o.setPlotWindowId(number);
        QVERIFY(o.sourceRects(f, p));
        QCOMPARE(p, QRectF(0, 0, 216, 216));
        QCOMPARE(f, QRectF(54, 54, 108, 108));
        QCOMPARE(o.aspectRatio(), 1.0);
    }
    WindowList list;
    FakeWindow plot;
    list.windows[0] = &plot;
    o.setPlotWindowId(0);
    QVERIFY(!o.sourceRects(f, p));
    QCOMPARE(p, plot.page);
    QCOMPARE(f, plot.frame);
    QCOMPARE(o.aspectRatio(), 432.0 / 315.0);
    o.geometry.anchorIsPage = true;
    QCOMPARE(o.aspectRatio(), 540.0 / 405.0);
    // Rounded to whole points; sides of 0 or less count as 1.
    plot.page = QRectF(0.4, 0, 99.6, -5);
    QVERIFY(!o.sourceRects(f, p));
    QCOMPARE(p, QRectF(0, 0, 100, -5));
    QCOMPARE(o.aspectRatio(), 100.0);
    // Damaged rectangles of a window give the defaults.
    for (const QRectF &bad : {QRectF(0, 0, qQNaN(), 10), QRectF(0, 0, 1e300, 10), QRectF(qInf(), 0, 1, 1)}) {
        plot.page = bad;
        QVERIFY(o.sourceRects(f, p));
        QCOMPARE(p, QRectF(0, 0, 216, 216));
        QCOMPARE(o.aspectRatio(), 1.0);
    }
}

void LayoutObjectTest::moveAddsThePageDeltaToTheOffset()
{
    ShapeTestHost host;
    LayoutObject o(QRectF(), -1, natural(false, QSizeF(100, 100)), ObjectAttributes());
    o.setPlotWindow(host, -1);
    // Ten and twenty points are 13.89 and 27.78 hundredths of an inch.
    o.moveTo(host, QPointF(10, 20), true);
    QVERIFY(near(o.geometry.offset.width(), 100 + 1000.0 / 72));
    QVERIFY(near(o.geometry.offset.height(), 100 + 2000.0 / 72));
    QVERIFY(near(o.geometry.offset.width() - 100, 13.89, 0.005) && near(o.geometry.offset.height() - 100, 27.78, 0.005));
    QRectF f, p;
    o.computeRects(f, p);
    COMPARE_RECT(f, QRectF(82, 92, 108, 108));
    COMPARE_RECT(host.mapPlotToPageRect(o.rect), QRectF(28, 38, 216, 216));
    // To a point: the rectangle's corner goes there and the offset follows
    // by as much.
    o.moveTo(host, QPointF(50, 60), false);
    o.computeRects(f, p);
    COMPARE_RECT(p, QRectF(50, 60, 216, 216));
    COMPARE_RECT(host.mapPlotToPageRect(o.rect), p);
}

void LayoutObjectTest::resizeSwitchesToStoredSizeAndKeepsTheFrameInPlace()
{
    ShapeTestHost host;
    LayoutObject o(QRectF(), -1, natural(false, QSizeF(100, 100)), ObjectAttributes());
    // Page (18, 18, 216, 216) with the frame a quarter in: to half the size.
    o.setGeometry(host, QRectF(50, 40, 108, 108));
    QVERIFY(!o.geometry.naturalSize);
    QRectF f, p;
    o.computeRects(f, p);
    COMPARE_RECT(p, QRectF(50, 40, 108, 108));
    COMPARE_RECT(f, QRectF(77, 67, 54, 54));
    QVERIFY(near(o.geometry.frameSize.width(), 75) && near(o.geometry.frameSize.height(), 75));
    QVERIFY(near(o.geometry.pageSize.width(), 150) && near(o.geometry.pageSize.height(), 150));
    QVERIFY(near(o.geometry.offset.width(), 77 * 100 / 72.0) && near(o.geometry.offset.height(), 67 * 100 / 72.0));
    COMPARE_RECT(host.mapPlotToPageRect(o.rect), p);

    // A plot's 4:3 page stretched to a square, given corner to corner the
    // wrong way round: the frame keeps its proportional place.
    WindowList list;
    FakeWindow plot;
    list.windows[2] = &plot;
    LayoutObject shown(QRectF(), 2, natural(true, QSizeF(0, 0)), ObjectAttributes());
    shown.setGeometry(host, QRectF(QPointF(110, 100), QPointF(10, 0)));
    shown.computeRects(f, p);
    COMPARE_RECT(p, QRectF(10, 0, 100, 100));
    COMPARE_RECT(f, QRectF(10 + 10, 100.0 / 9, 80, 100 * 315.0 / 405));
}

void LayoutObjectTest::storeGeometryKeepsZerosWhenAsked()
{
    LayoutObject o(QRectF(), -1, stored(true, QSizeF(10, 10), QSizeF(300, 0)), ObjectAttributes());
    o.storeGeometry(QRectF(9, 9, 36, 18), QRectF(0, 0, 216, 162), -1, true);
    QVERIFY(!o.geometry.naturalSize);
    QCOMPARE(o.geometry.offset, QSizeF(0, 0));
    QCOMPARE(o.geometry.pageSize, QSizeF(300, 0));
    QCOMPARE(o.geometry.frameSize, QSizeF(0, 0));
    o.storeGeometry(QRectF(9, 9, 36, 18), QRectF(0, 0, 216, 162), -1, false);
    QCOMPARE(o.geometry.pageSize, QSizeF(300, 225));
    QCOMPARE(o.geometry.frameSize, QSizeF(50, 25));
    // Natural size: widths only, the offset stays.
    o.storeGeometry(QRectF(9, 9, 36, 18), QRectF(72, 72, 144, 108), 0, false);
    QVERIFY(o.geometry.naturalSize);
    QCOMPARE(o.geometry.offset, QSizeF(0, 0));
    QCOMPARE(o.geometry.pageSize, QSizeF(200, 0));
    QCOMPARE(o.geometry.frameSize, QSizeF(50, 0));
}

// Version 1 kept the three sizes as two int32 each; read, the item has the
// geometry of the version 2 record with those sizes and writes that record.
void LayoutObjectTest::recordsOfBothVersionsReadIntoOneGeometry()
{
    ObjectAttributes a;
    for (int n = 1; n <= 6; ++n)
        a.setByIndex(n, n + 3);
    LayoutGeometry g = stored(false, QSizeF(125, -30), QSizeF(400, 0));
    g.pageSize = QSizeF(850, 1100);
    LayoutObject original(QRectF(10, 20, 3000, 2000), 4, g, a);
    original.setFlags(LayoutObject::Hidden | 0x20);
    const QByteArray v2 = recordOf(original);

    QByteArray v1;
    {
        QDataStream out(&v1, QIODevice::WriteOnly);
        out << quint32(0xF0000046) << qint16(1) << 10.0 << 20.0 << 3000.0 << 2000.0 << qint16(4)
            << qint16(LayoutObject::Hidden | 0x20) << false << false;
        out << qint32(125) << qint32(-30) << qint32(400) << qint32(0) << qint32(850) << qint32(1100);
    }
    // Kind and attributes end both records alike.
    v1 += v2.right(2 + 18);
    for (const QByteArray &record : {v1, v2}) {
        LayoutObject back;
        QDataStream in(record);
        back.read(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(back.geometry, g);
        QCOMPARE(back.plotWindowId, 4);
        QCOMPARE(back.flags, qint16(LayoutObject::Hidden | 0x20));
        QVERIFY(back.isHidden());
        QCOMPARE(back.rect, QRectF(10, 20, 3000, 2000));
        QCOMPARE(back.attributes, a);
        QCOMPARE(recordOf(back).toHex(), v2.toHex());
        const std::unique_ptr<AbstractPObject> copy(back.clone());
        QCOMPARE(recordOf(static_cast<LayoutObject &>(*copy)).toHex(), v2.toHex());
    }
}

void LayoutObjectTest::hiddenItemsDrawNothingButAreHit()
{
    WindowList list;
    FakeWindow plot;
    list.windows[0] = &plot;
    ShapeTestHost host;
    LayoutObject o(QRectF(), 0, stored(true, QSizeF(0, 0), QSizeF(200, 0)), ObjectAttributes());
    o.setFlags(0x6);
    o.setHidden(true);
    QCOMPARE(o.flags, qint16(0x7));
    QCOMPARE(darkPixels(drawn(o, 72, AbstractPObject::Widget, 1, true)), 0);
    QVERIFY(plot.drawings.isEmpty());
    QVERIFY(!o.bounds(host, AbstractPObject::Covered).isEmpty());
    QVERIFY(o.contains(host, QPointF(50, 50)));
    QCOMPARE(o.hitHandle(host, QPointF(0, 0), 1), 0);
    QVERIFY(!o.contains(host, QPointF(150, 120)));
    o.setHidden(false);
    QCOMPARE(o.flags, qint16(0x6));
    QVERIFY(darkPixels(drawn(o, 72, AbstractPObject::Widget)) > 10000);
    QCOMPARE(plot.drawings.size(), 1);
}

void LayoutObjectTest::plotIsDrawnAtTheResolutionThatFits_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<LayoutGeometry>("geometry");
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<double>("textScale");
    QTest::addColumn<int>("passedMode");
    // The page at its own size matches at any resolution.
    QTest::newRow("natural at 72") << 72.0 << natural(true, QSizeF(0, 0)) << 0 << 72.0 << 1.0 << 1;
    QTest::newRow("natural at 144") << 144.0 << natural(true, QSizeF(0, 0)) << 0 << 144.0 << 2.0 << 1;
    // 270 points wide of 540: at half the resolution and text scale.
    QTest::newRow("half size at 72") << 72.0 << stored(true, QSizeF(0, 0), QSizeF(375, 0)) << 1 << 36.0 << 0.5 << 1;
    QTest::newRow("half size printed at 300") << 300.0 << stored(true, QSizeF(0, 0), QSizeF(375, 0)) << 2 << 150.0
                                              << 300.0 / 72 / 2 << 2;
    // Stretched to 270 x 405: the mean of 50 % and 100 %.
    LayoutGeometry stretched = stored(true, QSizeF(0, 0), QSizeF(375, 562.5));
    QTest::newRow("stretched") << 72.0 << stretched << 0 << 54.0 << 0.75 << 1;
}

void LayoutObjectTest::plotIsDrawnAtTheResolutionThatFits()
{
    QFETCH(double, dpi);
    QFETCH(LayoutGeometry, geometry);
    QFETCH(int, outputMode);
    QFETCH(double, resolution);
    QFETCH(double, textScale);
    QFETCH(int, passedMode);
    WindowList list;
    FakeWindow plot;
    list.windows[1] = &plot;
    LayoutObject o(QRectF(), 1, geometry, ObjectAttributes());
    const QImage image = drawn(o, dpi, outputMode);
    QCOMPARE(plot.drawings.size(), 1);
    const FakeWindow::Drawing &d = plot.drawings.first();
    QRectF f, p;
    o.computeRects(f, p);
    const QRectF pd(p.topLeft() * dpi / 72, p.size() * dpi / 72);
    COMPARE_RECT(d.target, pd);
    QVERIFY(near(d.resolution, resolution));
    QVERIFY(near(d.textScale, textScale));
    QCOMPARE(d.outputMode, passedMode);
    QCOMPARE(d.shortcuts, outputMode == 0);
    COMPARE_RECT(d.clip, pd);
    // The plot's grey stops at the item's page: clipped there.
    const QRect inside = pd.toAlignedRect().intersected(image.rect());
    QCOMPARE(darkPixels(image) - darkPixels(image, inside), 0);
}

void LayoutObjectTest::captionsAppearOnScreenOnly()
{
    WindowList list;
    FakeWindow plot;
    plot.items = [](QPainter &, const QRectF &, double, double, int) {};
    list.windows[0] = &plot;
    LayoutObject shown(QRectF(), 0, stored(true, QSizeF(0, 0), QSizeF(200, 0)), ObjectAttributes());
    LayoutObject missing(QRectF(), 3, natural(true, QSizeF(10, 10)), ObjectAttributes());
    LayoutObject none(QRectF(), -1, natural(true, QSizeF(10, 10)), ObjectAttributes());
    QVERIFY(svgOf(shown, AbstractPObject::Widget).contains("Scatter Plot 1"));
    QVERIFY(svgOf(missing, AbstractPObject::Widget).contains("Position 3"));
    QVERIFY(svgOf(none, AbstractPObject::Widget).contains("Position 0"));
    for (int mode : {int(AbstractPObject::Copy), int(AbstractPObject::Print)}) {
        QVERIFY(!svgOf(shown, mode).contains("Scatter"));
        QVERIFY(!svgOf(missing, mode).contains("Position"));
    }
    // The label is white with black text, 5 pixels inside the bottom-left
    // corner of the item.
    plot.items = [](QPainter &p, const QRectF &target, double, double, int) { p.fillRect(target, kPlotInk); };
    const QImage onScreen = drawn(shown, 72, AbstractPObject::Widget);
    const QImage inCopy = drawn(shown, 72, AbstractPObject::Copy);
    // Page (0, 0, 144, 108): the label ends at (5, 103).
    QCOMPARE(onScreen.pixelColor(6, 101), QColor(Qt::white));
    QCOMPARE(inCopy.pixelColor(6, 101), kPlotInk);
    QVERIFY(darkPixels(onScreen, QRect(8, 80, 80, 20)) < darkPixels(inCopy, QRect(8, 80, 80, 20)));
}

void LayoutObjectTest::missingWindowShowsItsFrameOutline()
{
    // The default frame (54, 54, 108, 108) of a page at (10, 10).
    LayoutObject o(QRectF(), 7, natural(true, QSizeF(1000.0 / 72, 1000.0 / 72)), ObjectAttributes());
    for (int mode : {int(AbstractPObject::Widget), int(AbstractPObject::Copy)}) {
        const QImage image = drawn(o, 72, mode);
        QVERIFY(darkPixels(image, QRect(64, 63, 108, 3)) >= 86);   // the top edge, inside the image
        QVERIFY(darkPixels(image, QRect(63, 64, 3, 86)) >= 86);    // the left edge
        QCOMPARE(darkPixels(image, QRect(70, 70, 90, 70)), 0);    // inside the frame
    }
}

void LayoutObjectTest::selectionFrameAndDashedPageOutline()
{
    WindowList list;
    FakeWindow plot;
    plot.page = QRectF(0, 0, 120, 90);
    plot.frame = QRectF(20, 15, 80, 60);
    list.windows[0] = &plot;
    // Frame (50, 40, 80, 60) on the page (30, 25, 120, 90).
    LayoutObject o(QRectF(), 0, natural(false, QSizeF(5000.0 / 72, 4000.0 / 72)), ObjectAttributes());
    o.attributes.penPattern = 0;
    const auto changedBySelection = [&](const QRect &area) {
        const QImage plain = drawn(o, 72, AbstractPObject::Widget, 1, false);
        const QImage selected = drawn(o, 72, AbstractPObject::Widget, 1, true);
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += plain.pixel(x, y) != selected.pixel(x, y);
        return n;
    };
    const QRect frameCorner(45, 35, 10, 10);
    const QRect frameBottom(60, 98, 60, 5);
    const QRect pageBottom(40, 113, 100, 5);
    QVERIFY(changedBySelection(frameCorner) > 0);
    QVERIFY(changedBySelection(frameBottom) > 10);
    QVERIFY(changedBySelection(pageBottom) > 10);
    QCOMPARE(drawn(o, 72, AbstractPObject::Widget, 0, true), drawn(o, 72, AbstractPObject::Widget, 1, false));
    // Anchored at the page, the page carries the selection frame and the
    // frame nothing.
    o.geometry.anchorIsPage = true;
    o.geometry.offset = QSizeF(3000.0 / 72, 2500.0 / 72);
    QCOMPARE(changedBySelection(frameBottom), 0);
    QVERIFY(changedBySelection(pageBottom) > 10);
}

// A draws a layout item showing B, whose own item shows A again: each is
// drawn once, the inner A as a missing window. A plot whose item shows the
// plot itself draws it as missing at once.
void LayoutObjectTest::plotsShowingEachOtherDrawOnce()
{
    WindowList list;
    FakeWindow a, b;
    list.windows[0] = &a;
    list.windows[1] = &b;
    LayoutObject aShowsB(QRectF(), 1, natural(true, QSizeF(0, 0)), ObjectAttributes());
    LayoutObject bShowsA(QRectF(), 0, natural(true, QSizeF(0, 0)), ObjectAttributes());
    a.items = [&](QPainter &p, const QRectF &target, double res, double scale, int mode) {
        aShowsB.draw(p, a.host, res, scale, target, 0, false, mode, false);
    };
    b.items = [&](QPainter &p, const QRectF &target, double res, double scale, int mode) {
        bShowsA.draw(p, b.host, res, scale, target, 0, false, mode, false);
    };
    LayoutObject page(QRectF(), 0, natural(true, QSizeF(0, 0)), ObjectAttributes());
    drawn(page, 72, AbstractPObject::Widget);
    QCOMPARE(a.drawings.size(), 1);
    QCOMPARE(b.drawings.size(), 1);
    // Drawn on A's own page, the item showing B shows B, whose item showing
    // A is missing.
    a.drawings.clear();
    b.drawings.clear();
    QImage image = whiteImage(QSize(200, 150));
    QPainter p(&image);
    aShowsB.draw(p, a.host, 72, 1, QRectF(0, 0, 200, 150), 0, false, 0, false);
    QCOMPARE(a.drawings.size(), 0);
    QCOMPARE(b.drawings.size(), 1);
    LayoutObject self(QRectF(), 0, natural(true, QSizeF(0, 0)), ObjectAttributes());
    self.draw(p, a.host, 72, 1, QRectF(0, 0, 200, 150), 0, false, 0, false);
    QCOMPARE(a.drawings.size(), 0);

    // A chain of 40 plots, each showing the next, stops 32 deep.
    QVector<std::shared_ptr<FakeWindow>> chain;
    QVector<std::shared_ptr<LayoutObject>> links;
    for (int i = 0; i < 40; ++i) {
        chain.append(std::make_shared<FakeWindow>());
        // Each page as large as its host's: every plot fills the item.
        chain.last()->page = ShapeTestHost::page();
        links.append(std::make_shared<LayoutObject>(QRectF(), 10 + i + 1, natural(true, QSizeF(0, 0)), ObjectAttributes()));
        list.windows[10 + i] = chain.last().get();
    }
    for (int i = 0; i < 40; ++i) {
        FakeWindow *w = chain.at(i).get();
        LayoutObject *link = links.at(i).get();
        w->items = [w, link](QPainter &painter, const QRectF &target, double res, double scale, int mode) {
            link->draw(painter, w->host, res, scale, target, 0, false, mode, false);
        };
    }
    LayoutObject first(QRectF(), 10, natural(true, QSizeF(0, 0)), ObjectAttributes());
    first.draw(p, a.host, 72, 1, QRectF(0, 0, 200, 150), 0, false, 0, false);
    int drawnPlots = 0;
    for (const auto &w : qAsConst(chain))
        drawnPlots += w->drawings.size();
    QCOMPARE(drawnPlots, 32);
}

void LayoutObjectTest::showsPieOrPolar()
{
    WindowList list;
    FakeWindow plot;
    list.windows[0] = &plot;
    LayoutObject o(QRectF(), 0, LayoutGeometry(), ObjectAttributes());
    const struct { int type; bool keeps; } cases[] = {{6, true}, {8, true}, {2, false}, {0, false}, {7, false}};
    for (const auto &c : cases) {
        plot.type = c.type;
        QCOMPARE(o.showsPieOrPolar(), c.keeps);
    }
    o.setPlotWindowId(1);
    QVERIFY(!o.showsPieOrPolar());
}

void LayoutObjectTest::hostileGeometryDrawsNothing_data()
{
    QTest::addColumn<LayoutGeometry>("geometry");
    QTest::addColumn<QRectF>("windowPage");
    const QRectF page(0, 0, 540, 405);
    QTest::newRow("NaN offset") << natural(true, QSizeF(qQNaN(), 0)) << page;
    QTest::newRow("infinite offset") << natural(false, QSizeF(0, qInf())) << page;
    QTest::newRow("NaN page size") << stored(true, QSizeF(0, 0), QSizeF(qQNaN(), 0)) << page;
    QTest::newRow("NaN frame height") << stored(false, QSizeF(0, 0), QSizeF(100, qQNaN())) << page;
    QTest::newRow("1e300 page size") << stored(true, QSizeF(0, 0), QSizeF(1e300, 1e300)) << page;
    QTest::newRow("-1e300 offset") << natural(true, QSizeF(-1e300, -1e300)) << page;
    QTest::newRow("negative page size") << stored(true, QSizeF(0, 0), QSizeF(-100, -100)) << page;
    QTest::newRow("window page NaN") << natural(true, QSizeF(0, 0)) << QRectF(0, 0, qQNaN(), qQNaN());
    QTest::newRow("window page of no size") << stored(false, QSizeF(0, 0), QSizeF(100, 0)) << QRectF(0, 0, 0, 0);
}

// Whatever the record or the window says, nothing reaches the painter that
// is not finite; the item is then neither drawn nor hit.
void LayoutObjectTest::hostileGeometryDrawsNothing()
{
    QFETCH(LayoutGeometry, geometry);
    QFETCH(QRectF, windowPage);
    WindowList list;
    FakeWindow plot;
    plot.page = windowPage;
    list.windows[0] = &plot;
    ShapeTestHost host;
    LayoutObject o(QRectF(), 0, geometry, ObjectAttributes());
    drawn(o, 72, AbstractPObject::Widget, 1, true);
    for (const FakeWindow::Drawing &d : qAsConst(plot.drawings))
        QVERIFY(std::isfinite(d.resolution) && std::isfinite(d.textScale) && DrawableGeometry::isDrawable(d.target));
    for (int mode = 0; mode <= 5; ++mode) {
        const QRectF b = o.bounds(host, mode);
        QVERIFY(b.isEmpty() || DrawableGeometry::isFinite(b));
    }
    if (o.bounds(host, AbstractPObject::Covered).isEmpty())
        QVERIFY(!o.contains(host, QPointF(1, 1)));
    if (o.anchorBounds(host, AbstractPObject::Covered).isEmpty())
        QCOMPARE(o.hitHandle(host, QPointF(0, 0), 1), -1);
    o.moveTo(host, QPointF(qQNaN(), 1), true);
    o.setGeometry(host, QRectF(0, 0, qInf(), 10));
    drawn(o, 72, AbstractPObject::Widget, 1, true);
    QVERIFY(o.rect.isEmpty() || DrawableGeometry::isFinite(o.rect));
}

QTEST_MAIN(LayoutObjectTest)
#include "tst_LayoutObject.moc"
