#include "ShapeTestHost.h"

#include "objects/ArcObject.h"
#include "objects/BoxObject.h"
#include "objects/LineObject.h"
#include "objects/OvalObject.h"
#include "objects/RBoxObject.h"
#include "support/Fixtures.h"
#include "support/ImagePixels.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

QRectF plotRect(const QRectF &page)
{
    return ShapeTestHost().mapPageToPlotRect(page);
}

QLineF plotLine(const QPointF &a, const QPointF &b)
{
    const ShapeTestHost host;
    return QLineF(host.mapPageToPlotPoint(a), host.mapPageToPlotPoint(b));
}

ObjectAttributes attributes(int lineWidth, int fill = 0)
{
    ObjectAttributes a;
    a.fillPattern = qint16(fill);
    a.lineWidth = qint16(lineWidth);
    return a;
}

// The shapes of the reference pictures: the box (40, 30, 120, 80) and the
// line from (30, 120) to (170, 40), in page points.
std::unique_ptr<AbstractPObject> shape(const QString &name, const QRectF &box, const QLineF &line)
{
    const QRectF r = plotRect(box);
    const QLineF l = plotLine(line.p1(), line.p2());
    if (name == QLatin1String("box"))
        return std::make_unique<BoxObject>(r, attributes(4));
    if (name == QLatin1String("rbox"))
        return std::make_unique<RBoxObject>(r, attributes(2, 1));
    if (name == QLatin1String("oval"))
        return std::make_unique<OvalObject>(r, attributes(4));
    if (name.startsWith(QLatin1String("arc"))) {
        const int q = name.mid(3).toInt();
        return std::make_unique<ArcObject>(r, q, attributes(4, q >= 2 ? 1 : 0));
    }
    if (name == QLatin1String("arrow"))
        return std::make_unique<LineObject>(ArrowHeadSpec(ArrowHeadSpec::FilledBarb), l, attributes(2));
    if (name == QLatin1String("shadow"))
        return std::make_unique<BoxObject>(r, attributes(10));
    if (name == QLatin1String("double_line"))
        return std::make_unique<LineObject>(ArrowHeadSpec(), l, attributes(11));
    return std::make_unique<BoxObject>(r, attributes(11));   // double_box
}

const QStringList &shapeNames()
{
    static const QStringList names = {QStringLiteral("box"),    QStringLiteral("rbox"),        QStringLiteral("oval"),
                                      QStringLiteral("arc0"),   QStringLiteral("arc1"),        QStringLiteral("arc2"),
                                      QStringLiteral("arc3"),   QStringLiteral("arrow"),       QStringLiteral("shadow"),
                                      QStringLiteral("double_line"), QStringLiteral("double_box")};
    return names;
}

QSize pageSize(double dpi)
{
    return QSize(int(std::ceil(200 * dpi / 72 - 1e-9)), int(std::ceil(150 * dpi / 72 - 1e-9)));
}

void drawInto(QPainter &p, AbstractPObject &o, double dpi, int outputMode)
{
    ShapeTestHost host;
    host.dpi = dpi;
    o.draw(p, host, dpi, dpi / 72, host.devicePage(), 0, false, outputMode, false);
}

// Every shape at once, in a grid of 50-point cells.
void drawPage(QPainter &p, double dpi, int outputMode)
{
    int cell = 0;
    for (const QString &name : shapeNames()) {
        const QPointF at(10 + 48 * (cell % 4), 5 + 48 * (cell / 4));
        ++cell;
        const auto o = shape(name, QRectF(at + QPointF(4, 4), QSizeF(36, 28)),
                             QLineF(at + QPointF(4, 38), at + QPointF(40, 6)));
        drawInto(p, *o, dpi, outputMode);
    }
}

} // namespace

class ShapePicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void shapesMatchTheirReferencePictures_data();
    void shapesMatchTheirReferencePictures();
    void arcGeometry_data();
    void arcGeometry();
    void printedPageMatchesTheScreen_data();
    void printedPageMatchesTheScreen();
};

void ShapePicturesTest::shapesMatchTheirReferencePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("dpi");
    for (double dpi : {72.0, 144.0, 300.0})
        for (const QString &name : shapeNames())
            QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(name).arg(dpi))) << name << dpi;
}

// Our aliased drawing against librsvg's antialiased one of the same
// geometry: of the pixels either inks, at least 97 % must lie within a
// pixel of ink in the other (edges may round the other way), and at least
// 75 % must be inked by both. At 72 dpi the 1-pixel middle line of width
// 11 straddles two pixels that librsvg greys by halves, so there only
// 30 % are asked for exactly (the middle line itself is checked pixel by
// pixel in tst_LinesAndShapes).
void ShapePicturesTest::shapesMatchTheirReferencePictures()
{
    QFETCH(QString, name);
    QFETCH(double, dpi);
    const QImage reference(fixturePath(QStringLiteral("objects"), QStringLiteral("%1_%2.png").arg(name).arg(dpi)));
    QVERIFY(!reference.isNull());
    QCOMPARE(reference.size(), pageSize(dpi));
    QImage ours = whiteImage(pageSize(dpi));
    {
        QPainter p(&ours);
        const auto o = shape(name, QRectF(40, 30, 120, 80), QLineF(30, 120, 170, 40));
        drawInto(p, *o, dpi, AbstractPObject::Widget);
    }
    const double near = overlapWithin1(ours, reference);
    const double exact = overlap(ours, reference);
    const double exactWanted = dpi == 72 && name.startsWith(QLatin1String("double")) ? 0.3 : 0.75;
    QVERIFY2(near >= 0.97 && exact >= exactWanted,
             qPrintable(QStringLiteral("within a pixel %1, exact %2").arg(near).arg(exact)));
}

void ShapePicturesTest::arcGeometry_data()
{
    QTest::addColumn<int>("quadrant");
    QTest::addColumn<QRectF>("ellipse");
    QTest::addColumn<double>("start");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    const QRectF d(0, 0, 100, 50);
    QTest::newRow("0 upper right") << 0 << QRectF(-100, 0, 200, 100) << 0.0 << QPointF(100, 50) << QPointF(0, 0);
    QTest::newRow("1 lower left") << 1 << QRectF(0, -50, 200, 100) << 180.0 << QPointF(0, 0) << QPointF(100, 50);
    QTest::newRow("2 upper left") << 2 << QRectF(0, 0, 200, 100) << 90.0 << QPointF(100, 0) << QPointF(0, 50);
    QTest::newRow("3 lower right") << 3 << QRectF(-100, -50, 200, 100) << 270.0 << QPointF(0, 50) << QPointF(100, 0);
}

void ShapePicturesTest::arcGeometry()
{
    QFETCH(int, quadrant);
    QFETCH(QRectF, ellipse);
    QFETCH(double, start);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    const QRectF d(0, 0, 100, 50);
    QRectF e;
    double t = -1;
    QVERIFY(ArcObject::arcGeometry(d, quadrant, e, t));
    QCOMPARE(e, ellipse);
    QCOMPARE(t, start);
    // The outline runs 90 degrees counter-clockwise from the start.
    const BoxShape s = ArcObject(QRectF(), quadrant, ObjectAttributes()).shapeIn(d, 1, 72);
    const auto close = [](const QPointF &a, const QPointF &b) { return QLineF(a, b).length() < 1e-6; };
    QVERIFY(close(s.outline.pointAtPercent(0), from));
    QVERIFY(close(s.outline.pointAtPercent(1), to));
    QVERIFY(s.area.contains(QPointF(50, 25)));
    QVERIFY(!ArcObject::arcGeometry(d, 4, e, t));
    QVERIFY(ArcObject(QRectF(), -1, ObjectAttributes()).shapeIn(d, 1, 72).outline.isEmpty());
}

void ShapePicturesTest::printedPageMatchesTheScreen_data()
{
    QTest::addColumn<double>("dpi");
    QTest::newRow("144") << 144.0;
    QTest::newRow("300") << 300.0;
}

// The page printed to PDF and rasterised by pdftoppm (aliased) against the
// widget's drawing at the same resolution.
void ShapePicturesTest::printedPageMatchesTheScreen()
{
    QFETCH(double, dpi);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(int(dpi));
        writer.setPageSize(QPageSize(QSizeF(200, 150), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter p(&writer);
        drawPage(p, dpi, AbstractPObject::Print);
    }
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                  QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-singlefile"),
                  pdf, dir.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage printed(dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!printed.isNull());

    QImage shown = whiteImage(printed.size());
    {
        QPainter p(&shown);
        drawPage(p, dpi, AbstractPObject::Widget);
    }
    QVERIFY(inkMask(shown).count(true) > 2000);
    const double near = overlapWithin1(shown, printed);
    const double exact = overlap(shown, printed);
    QVERIFY2(near >= 0.98 && exact >= 0.85,
             qPrintable(QStringLiteral("within a pixel %1, exact %2").arg(near).arg(exact)));
}

QTEST_MAIN(ShapePicturesTest)
#include "tst_ShapePictures.moc"
