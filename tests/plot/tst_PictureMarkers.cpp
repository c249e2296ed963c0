#include "core/PictureSplicer.h"
#include "plot/PlotMarkerSource.h"
#include "plot/PlotSettings.h"
#include "support/MarkerFixtures.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtTest>

#include <cmath>

// Markers recorded into a picture for a copy or an export (in one segment
// of records, leaving out those a later identical marker covers) against
// the same markers drawn one by one on a picture, played back pixel for
// pixel at the picture's own size and enlarged.
namespace {

using namespace markerfixtures;

struct Recorded
{
    QPicture picture;
    int count = 0;
};

Recorded record(const PlotSettings &s, const QVector<PlotMarkPoint> &marks, bool spliced, int scale = 100)
{
    const double side = Side * scale / 100.0;
    Recorded r;
    const QVector<QColor> colours = palette();
    const QVector<PlotPointEntry> noPoints;
    PictureSplicer *splicer = spliced ? new PictureSplicer(r.picture) : nullptr;
    {
        QPainter p(&r.picture);
        p.setPen(QPen(Qt::black, 1));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setClipRect(QRectF(0, 0, side, side));
        p.drawLine(QLineF(0, 0, side, side));
        r.count = drawPlotMarkPoints(p, PlotMarkerSource(s, colours, marks, noPoints), QRectF(0, 0, side, side),
                                     72 * scale / 100.0);
        p.setPen(QPen(Qt::darkGray, 2));
        p.drawLine(QLineF(0, side, side, 0));
    }
    if (splicer) {
        if (!splicer->finish())
            r.picture = QPicture();
        delete splicer;
    }
    return r;
}

// The picture played on an image just large enough for a page drawn at
// the given scale.
QImage played(const QPicture &picture, double zoom, int scale = 100)
{
    const int side = int(std::ceil(Side * scale / 100.0 * zoom)) + 4;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Paper);
    QPainter p(&image);
    p.scale(zoom, zoom);
    const bool ok = const_cast<QPicture &>(picture).play(&p);
    p.end();
    return ok ? image : QImage();
}

// Centres on a lattice, then the same centres again in another order,
// with the other variables' markers between them.
QVector<PlotMarkPoint> crowdedMarks(const PlotSettings &s)
{
    QVector<QPointF> centres;
    for (int i = 0; i < 36; ++i)
        centres << QPointF(8 + (i % 6) * 14.3, 8 + (i / 6) * 13.7);
    QVector<PlotMarkPoint> marks = marksAt(s, centres, 0);
    QVector<QPointF> nearby;
    for (const QPointF &c : centres)
        nearby << c + QPointF(3.2, 2.6);
    marks += marksAt(s, nearby, 1);
    QVector<QPointF> again;
    for (int i = 35; i >= 0; i -= 2)
        again << centres.at(i);
    marks += marksAt(s, again, 0);
    marks += marksAt(s, nearby.mid(0, 12), 2);
    marks += marksAt(s, centres.mid(10, 12), 0);
    return marks;
}

} // namespace

class PictureMarkersTest : public QObject
{
    Q_OBJECT

private slots:
    void sameAsEveryMarkerDrawn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("scale");
        for (int type = 0; type < 60; ++type)
            for (int size : {1, 3, 9})
                QTest::addRow("type %d size %d", type, size) << type << size << 100;
        for (int type : {0, 7, 26, 36, 49, 58})
            QTest::addRow("type %d at 400 %%", type) << type << 15 << 400;
    }
    void sameAsEveryMarkerDrawn()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(int, scale);
        const PlotSettings s = settingsWith(type, size);
        const QVector<PlotMarkPoint> marks = crowdedMarks(s);
        const Recorded plain = record(s, marks, false, scale);
        const Recorded fast = record(s, marks, true, scale);
        QVERIFY(!fast.picture.isNull());
        for (double zoom : {1.0, 2.5}) {
            const QImage expected = played(plain.picture, zoom, scale);
            const QImage image = played(fast.picture, zoom, scale);
            QVERIFY(!image.isNull());
            QVERIFY2(image == expected, qPrintable(QStringLiteral("zoom %1").arg(zoom)));
        }
        // Each variable's repeated centres are drawn once, unless the
        // marker blends; nothing is drawn twice over.
        QVERIFY(fast.count <= plain.count);
        QVERIFY(fast.picture.size() <= plain.picture.size());
    }

    // The half-transparent third variable blends, so no marker is left
    // out; with opaque colours only the covered copies are.
    void coveredCopiesLeftOutOnlyWhereNothingBlends()
    {
        PlotSettings s = settingsWith(7, 9);
        const QVector<PlotMarkPoint> marks = crowdedMarks(s);
        const int all = record(s, marks, false).count;
        QCOMPARE(record(s, marks, true).count, all);
        s.variables[2].style.lineColor = 3;
        const Recorded opaque = record(s, marks, true);
        // Variable 0 comes back at 18 and then 12 of its centres, and the
        // third variable, now styled as the second, at 12 of its places:
        // each earlier copy there is covered.
        QCOMPARE(all, 114);
        QCOMPARE(opaque.count, all - 18 - 12 - 12);
        QCOMPARE(played(opaque.picture, 1), played(record(s, marks, false).picture, 1));
    }
};

QTEST_MAIN(PictureMarkersTest)
#include "tst_PictureMarkers.moc"
