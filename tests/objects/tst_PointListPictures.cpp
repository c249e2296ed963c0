#include "PointListTestPage.h"

#include "objects/BezierObject.h"
#include "objects/PolygonObject.h"
#include "support/Fixtures.h"
#include "support/ImagePixels.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using namespace PointListTestPage;

ObjectAttributes filled(int lineWidth)
{
    ObjectAttributes a;
    a.fillPattern = 1;
    a.lineWidth = qint16(lineWidth);
    return a;
}

// The shapes of the reference pictures (page points), made through the
// mouse tools' calls. Left open unless closeByClick.
std::unique_ptr<PolygonObject> clickedPolygon(const QVector<QPointF> &page, const ObjectAttributes &a,
                                              bool closeByClick)
{
    auto p = std::make_unique<PolygonObject>(plot(page[0].x(), page[0].y()), a);
    for (int i = 1; i < page.size(); ++i)
        p->addClickPoint(plot(page[i].x(), page[i].y()), false, closingSquare());
    if (closeByClick)
        p->addClickPoint(plot(page[0].x() + 1, page[0].y() - 1), false, closingSquare());
    p->finishDrawing();
    return p;
}

QVector<QPointF> star()
{
    QVector<QPointF> points;
    for (int k = 0; k < 5; ++k) {
        const double t = (-90 + 144 * k) * M_PI / 180;
        points << QPointF(100 + 65 * std::cos(t), 75 + 65 * std::sin(t));
    }
    return points;
}

std::unique_ptr<AbstractPObject> shape(const QString &name)
{
    if (name == QLatin1String("polygon_open_filled"))
        return clickedPolygon({{30, 120}, {50, 30}, {150, 25}, {175, 115}}, filled(4), false);
    if (name == QLatin1String("polygon_star"))
        return clickedPolygon(star(), filled(2), true);
    // curve_open_filled: anchors with their outgoing control points.
    const QPointF anchors[] = {{30, 110}, {100, 90}, {170, 40}};
    const QPointF handles[] = {{60, 10}, {130, 50}, {190, -60}};
    auto c = std::make_unique<BezierObject>(plot(anchors[0].x(), anchors[0].y()), filled(4));
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            c->addPoint(plot(anchors[i].x(), anchors[i].y()), false, false, closingSquare());
        c->setHandleFromMouse(plot(handles[i].x(), handles[i].y()), false, -1);
        c->addPoint(plot(handles[i].x(), handles[i].y()), false, true, closingSquare());
    }
    c->finishDrawing();
    return c;
}

QSize pageSize(double dpi)
{
    return QSize(int(std::ceil(200 * dpi / 72 - 1e-9)), int(std::ceil(150 * dpi / 72 - 1e-9)));
}

QImage drawn(AbstractPObject &o, double dpi)
{
    ShapeTestHost host;
    host.dpi = dpi;
    QImage image = whiteImage(pageSize(dpi));
    QPainter p(&image);
    o.draw(p, host, dpi, dpi / 72, host.devicePage(), 0, false, AbstractPObject::Widget, false);
    return image;
}

} // namespace

class PointListPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void shapesMatchTheirReferencePictures_data();
    void shapesMatchTheirReferencePictures();
    void openOutlineLeavesTheClosingEdgeUnstroked();
    void selfCrossingPolygonLeavesItsCoreEmpty();
};

void PointListPicturesTest::shapesMatchTheirReferencePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("dpi");
    for (double dpi : {72.0, 144.0})
        for (const char *name : {"polygon_open_filled", "polygon_star", "curve_open_filled"})
            QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(name)).arg(dpi)))
                << QString::fromLatin1(name) << dpi;
}

// Our aliased drawing against librsvg's antialiased one of the same
// geometry: of the pixels either inks, at least 98 % must lie within a
// pixel of ink in the other, and 90 % must be inked by both.
void PointListPicturesTest::shapesMatchTheirReferencePictures()
{
    QFETCH(QString, name);
    QFETCH(double, dpi);
    const QImage reference(fixturePath(QStringLiteral("objects"), QStringLiteral("%1_%2.png").arg(name).arg(dpi)));
    QVERIFY(!reference.isNull());
    QCOMPARE(reference.size(), pageSize(dpi));
    const auto o = shape(name);
    const QImage ours = drawn(*o, dpi);
    QVERIFY(darkPixels(ours) > 1000);
    const double near = overlapWithin1(ours, reference);
    const double exact = overlap(ours, reference);
    QVERIFY2(near >= 0.98 && exact >= 0.9,
             qPrintable(QStringLiteral("within a pixel %1, exact %2").arg(near).arg(exact)));
}

// The fill closes an open polygon or curve, its outline does not: closing
// the outline inks a strip outside the closing edge.
void PointListPicturesTest::openOutlineLeavesTheClosingEdgeUnstroked()
{
    const double dpi = 144;
    for (const char *name : {"polygon_open_filled", "curve_open_filled"}) {
        const auto open = shape(QLatin1String(name));
        const QImage openImage = drawn(*open, dpi);
        QImage closedImage;
        if (auto *p = dynamic_cast<PolygonObject *>(open.get())) {
            PolygonObject closed = *p;
            closed.setClosed(true);
            closedImage = drawn(closed, dpi);
        } else {
            // A curve's outline never closes: against a polygon of its samples.
            auto *c = static_cast<BezierObject *>(open.get());
            PolygonObject closed(c->attributes);
            closed.setPoints(BezierObject::sampleBezierCurve(c->incoming, c->anchors, c->outgoing));
            closed.setRect(c->rect);
            closed.setClosed(true);
            closedImage = drawn(closed, dpi);
            closed.setClosed(false);
            QCOMPARE(drawn(closed, dpi), openImage);
        }
        // A 2-point line is 4 pixels wide: 2 of them outside an edge of
        // over 140 points.
        const int extra = darkPixels(closedImage) - darkPixels(openImage);
        QVERIFY2(extra > 400, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(extra)));
    }
}

void PointListPicturesTest::selfCrossingPolygonLeavesItsCoreEmpty()
{
    for (double dpi : {72.0, 144.0}) {
        const auto o = shape(QStringLiteral("polygon_star"));
        const QImage image = drawn(*o, dpi);
        const int c = int(100 * dpi / 72), r = int(10 * dpi / 72);
        QCOMPARE(darkPixels(image, QRect(c - r, int(75 * dpi / 72) - r, 2 * r, 2 * r)), 0);
        // A point of the star is filled.
        QCOMPARE(darkPixels(image, QRect(c - r / 4, int(25 * dpi / 72), r / 2, r / 2)), (r / 2) * (r / 2));
        QVERIFY(static_cast<PolygonObject &>(*o).closed);
        QCOMPARE(static_cast<PolygonObject &>(*o).points.size(), 5);
    }
}

QTEST_MAIN(PointListPicturesTest)
#include "tst_PointListPictures.moc"
