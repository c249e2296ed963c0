#include "core/IsoChecksum.h"
#include "core/PictureSegment.h"
#include "core/PictureSplicer.h"
#include "support/CoreTestMain.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

namespace {

using Drawing = std::function<void(QPainter &)>;

// What a segment is asked to draw: the calls a picture's own engine gets
// from marker symbols, with their state changes.
void shapes(QPainter &p)
{
    p.setPen(QPen(QColor(200, 30, 30), 1));
    p.drawEllipse(QRectF(20, 20, 9, 9));
    p.drawEllipse(QRectF(25, 22, 9, 9));
    p.setBrush(QColor(30, 160, 40));
    p.drawRect(QRectF(40, 10, 7, 7));
    p.fillRect(QRectF(50, 30, 3, 3), QColor(10, 10, 200));
    p.setPen(QPen(QColor(0, 0, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QPolygonF diamond({QPointF(60, 40), QPointF(65, 35), QPointF(70, 40), QPointF(65, 45)});
    p.drawPolygon(diamond, Qt::OddEvenFill);
    p.drawPolygon(diamond.translated(3, 3), Qt::WindingFill);
    p.drawPolyline(diamond);
    p.drawLine(QLineF(10, 70, 30, 60));
    p.drawPoint(33, 33);
    p.setBrush(QBrush(QColor(90, 90, 0), Qt::Dense4Pattern));
    p.drawEllipse(QRectF(70, 60, 12, 8));
    QPainterPath path;
    path.moveTo(5, 5);
    path.cubicTo(30, 0, 40, 30, 12, 40);
    path.closeSubpath();
    path.addRect(QRectF(80, 5, 6, 6));
    p.drawPath(path);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawEllipse(QRectF(85, 70, 10, 10));
    p.setRenderHint(QPainter::Antialiasing, false);
    // A polygon long enough for a record's four-byte length.
    QPolygonF zigzag;
    for (int i = 0; i < 40; ++i)
        zigzag << QPointF(5 + 2 * i, 90 + (i % 2) * 4);
    p.drawPolyline(zigzag);
}

// The picture's own drawing around the place the segment goes in; the
// state it leaves pending is written before the segment.
void before(QPainter &p)
{
    p.setClipRect(QRectF(2, 3, 95, 92));
    p.translate(4, 2);
    p.scale(1.5, 1.25);
    p.setPen(QPen(Qt::blue, 0));
    p.drawLine(0, 0, 40, 10);
    p.setPen(QPen(QColor(120, 0, 120), 1));
}

void after(QPainter &p)
{
    p.drawLine(QLineF(0, 50, 60, 55));
    p.setPen(QPen(Qt::darkGreen, 3));
    p.drawRect(QRectF(30, 30, 20, 10));
}

QImage played(const QPicture &picture, double scale)
{
    QImage image(int(160 * scale), int(140 * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    const bool ok = const_cast<QPicture &>(picture).play(&p);
    p.end();
    return ok ? image : QImage();
}

// Writes the painter's pending state, as beginning a segment does.
void flushState(QPainter &p)
{
    const QRectF none;
    p.drawRects(&none, 1);
}

// The drawing recorded on the picture itself, and with the middle part in
// a segment.
QPicture direct(const Drawing &middle)
{
    QPicture picture;
    QPainter p(&picture);
    before(p);
    flushState(p);
    const QPen pen = p.pen();
    const QBrush brush = p.brush();
    const QPainter::RenderHints hints = p.renderHints();
    middle(p);
    // What the segment's painter hands back at its end: a segment writes
    // no state that is already in force.
    p.setPen(pen);
    p.setBrush(brush);
    if (p.renderHints() != hints) {
        p.setRenderHints(~hints, false);
        p.setRenderHints(hints, true);
    }
    after(p);
    p.end();
    return picture;
}

QPicture spliced(const Drawing &middle, bool *taken = nullptr)
{
    QPicture picture;
    PictureSplicer splicer(picture);
    {
        QPainter p(&picture);
        before(p);
        PictureSplicer *found = PictureSplicer::of(p);
        if (!found)
            return QPicture();
        const PictureSegment::Place place = found->beginSegment(p);
        PictureSegment segment(found->buffer(), found->nextStart(), place);
        {
            QPainter inner(&segment);
            inner.setPen(place.pen);
            inner.setBrush(place.brush);
            inner.setRenderHints(~place.hints, false);
            inner.setRenderHints(place.hints, true);
            middle(inner);
            inner.setPen(place.pen);
            inner.setBrush(place.brush);
            inner.setRenderHints(~place.hints, false);
            inner.setRenderHints(place.hints, true);
            flushState(inner);
        }
        const bool ok = found->endSegment(segment);
        if (taken)
            *taken = ok;
        if (!ok)
            middle(p);
        after(p);
    }
    if (!splicer.finish())
        return QPicture();
    return picture;
}

QByteArray bytesOf(const QPicture &picture)
{
    return QByteArray(picture.data(), int(picture.size()));
}

} // namespace

class PictureSplicerTest : public QObject
{
    Q_OBJECT

private slots:
    // The checksum a picture's header holds, over any split of the bytes.
    void checksumIsQtsOwn()
    {
        QByteArray bytes(3000, Qt::Uninitialized);
        QRandomGenerator random(7);
        for (char &c : bytes)
            c = char(random.bounded(256));
        for (int length : {0, 1, 7, 8, 9, 15, 16, 17, 255, 3000}) {
            const quint16 expected = qChecksum(bytes.constData(), uint(length));
            IsoChecksum whole;
            whole.add(bytes.constData(), length);
            QCOMPARE(whole.value(), expected);
            for (int cut = 0; cut <= length; cut += std::max(1, length / 13)) {
                IsoChecksum parts;
                parts.add(bytes.constData(), cut);
                parts.add(bytes.constData() + cut, length - cut);
                QCOMPARE(parts.value(), expected);
            }
        }
    }

    // The segment writes the records the picture's own engine writes, so
    // the whole picture comes out byte for byte, its header's record
    // count, bounding rectangle and checksum included.
    void splicedPictureIsTheDirectOne()
    {
        const QPicture expected = direct(shapes);
        bool taken = false;
        const QPicture picture = spliced(shapes, &taken);
        QVERIFY(taken);
        QCOMPARE(bytesOf(picture), bytesOf(expected));
        QCOMPARE(picture.boundingRect(), expected.boundingRect());
        for (double scale : {1.0, 2.5}) {
            const QImage image = played(picture, scale);
            QVERIFY(!image.isNull());
            QCOMPARE(image, played(expected, scale));
        }
    }

    // Two segments in one picture, and a segment that draws nothing.
    void severalSegments()
    {
        const Drawing twice = [](QPainter &p) {
            shapes(p);
            p.setPen(Qt::red);
            p.drawEllipse(QRectF(1, 1, 4, 4));
        };
        QPicture expected;
        {
            QPainter p(&expected);
            before(p);
            flushState(p);
            const QPen pen = p.pen();
            twice(p);
            p.setPen(pen);
            p.setBrush(QBrush());
            p.drawLine(0, 0, 5, 5);
            twice(p);
            p.setPen(pen);
            p.setBrush(QBrush());
            after(p);
        }
        QPicture picture;
        PictureSplicer splicer(picture);
        {
            QPainter p(&picture);
            before(p);
            const auto segment = [&](const Drawing &d) {
                const PictureSegment::Place place = splicer.beginSegment(p);
                PictureSegment s(splicer.buffer(), splicer.nextStart(), place);
                {
                    QPainter inner(&s);
                    inner.setPen(place.pen);
                    d(inner);
                    inner.setPen(place.pen);
                    inner.setBrush(place.brush);
                    flushState(inner);
                }
                QVERIFY(splicer.endSegment(s));
            };
            segment(twice);
            segment([](QPainter &) {});
            p.drawLine(0, 0, 5, 5);
            segment(twice);
            after(p);
        }
        QVERIFY(splicer.finish());
        QCOMPARE(bytesOf(picture), bytesOf(expected));
    }

    // What a segment cannot record fails it; the caller's drawing on the
    // picture then stands, and no record of the segment remains.
    void unrecordableDrawingFailsTheSegment_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("text") << 0;
        QTest::newRow("image") << 1;
        QTest::newRow("transform") << 2;
        QTest::newRow("clip") << 3;
        QTest::newRow("opacity") << 4;
    }
    void unrecordableDrawingFailsTheSegment()
    {
        QFETCH(int, kind);
        const Drawing middle = [kind](QPainter &p) {
            p.drawEllipse(QRectF(10, 10, 5, 5));
            switch (kind) {
            case 0:
                p.drawText(QPointF(20, 20), QStringLiteral("x"));
                break;
            case 1: {
                QImage dot(2, 2, QImage::Format_RGB32);
                dot.fill(Qt::red);
                p.drawImage(QPointF(30, 30), dot);
                break;
            }
            case 2:
                p.translate(5, 5);
                break;
            case 3:
                p.setClipRect(QRectF(0, 0, 10, 10));
                break;
            default:
                p.setOpacity(0.5);
                break;
            }
            p.drawEllipse(QRectF(40, 40, 5, 5));
        };
        bool taken = true;
        const QPicture picture = spliced(middle, &taken);
        QVERIFY(!taken);
        QVERIFY(!picture.isNull());
        QPicture plain;
        {
            QPainter p(&plain);
            before(p);
            middle(p);
            after(p);
        }
        QCOMPARE(played(picture, 1), played(plain, 1));
    }

    // Drawing code finds a splicer only for the picture it was made for.
    void splicerOfItsPictureOnly()
    {
        QPicture picture, other;
        PictureSplicer splicer(picture);
        QPainter p(&picture);
        QCOMPARE(PictureSplicer::of(p), &splicer);
        QPainter q(&other);
        QCOMPARE(PictureSplicer::of(q), nullptr);
        QImage image(4, 4, QImage::Format_RGB32);
        QPainter r(&image);
        QCOMPARE(PictureSplicer::of(r), nullptr);
    }
};

ZP_CORE_TEST_MAIN(PictureSplicerTest)
#include "tst_PictureSplicer.moc"
