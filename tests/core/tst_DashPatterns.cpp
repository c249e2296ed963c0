#include "core/DashPatterns.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QtTest>

#include <cmath>
#include <numeric>

namespace {

// Dash and gap lengths of the dashed styles in points.
QVector<qreal> stylePoints(int style)
{
    switch (style) {
    case 1: return {5, 3, 17, 7};
    case 2: return {9, 7, 9, 7};
    case 3: return {4, 4, 4, 4, 4, 4, 4, 4};
    case 4: return {2, 6, 2, 6, 2, 6, 2, 6};
    case 5: return {21, 11};
    case 6: return {2, 4, 6, 4, 2, 4, 6, 4};
    case 7: return {2, 4, 2, 3, 7, 2, 9, 3};
    case 9: return {3, 3, 3, 3, 3, 6, 3, 3, 3, 2};
    case 10: return QVector<qreal>(16, 2);
    default: return {1, 1};
    }
}

// An image whose resolution the painter reports as dpi.
QImage imageAt(int dpi, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    return image;
}

// Lengths of the alternating ink and blank runs of one row, starting with
// ink at x = 0.
QVector<int> runsOfRow(const QImage &image, int y)
{
    QVector<int> runs;
    bool ink = true;
    int length = 0;
    for (int x = 0; x < image.width(); ++x) {
        const bool here = qGray(image.pixel(x, y)) < 128;
        if (here == ink) {
            ++length;
            continue;
        }
        runs.append(length);
        ink = here;
        length = 1;
    }
    runs.append(length);
    return runs;
}

} // namespace

class TestDashPatterns : public QObject
{
    Q_OBJECT

private slots:
    void patterns_data();
    void patterns();
    void lengthsInPointsWhateverThePen_data();
    void lengthsInPointsWhateverThePen();
    void renderedRuns_data();
    void renderedRuns();
    void thickPenKeepsRunsInPoints();
};

void TestDashPatterns::patterns_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<QVector<qreal>>("expected");
    QTest::addColumn<double>("expectedScale");

    QTest::newRow("style 5, 72 dpi, pen 2") << 5 << 72.0 << 2.0 << QVector<qreal>{10.5, 5.5} << 0.5;
    QTest::newRow("style 5, 144 dpi, pen 1") << 5 << 144.0 << 1.0 << QVector<qreal>{42, 22} << 2.0;
    QTest::newRow("style 1, 72 dpi, pen 1") << 1 << 72.0 << 1.0 << QVector<qreal>{5, 3, 17, 7} << 1.0;
    QTest::newRow("style 8 gives one-point dots") << 8 << 144.0 << 4.0 << QVector<qreal>{0.5, 0.5} << 0.5;
    QTest::newRow("style 0") << 0 << 72.0 << 1.0 << QVector<qreal>{1, 1} << 1.0;
    QTest::newRow("style 11") << 11 << 300.0 << 1.0 << QVector<qreal>{300.0 / 72, 300.0 / 72} << 300.0 / 72;
    QTest::newRow("style -3") << -3 << 72.0 << 1.0 << QVector<qreal>{1, 1} << 1.0;
    QTest::newRow("pen width 0 counts as 1") << 5 << 144.0 << 0.0 << QVector<qreal>{42, 22} << 2.0;
    QTest::newRow("tiny pen width counts as 1") << 5 << 72.0 << 1e-13 << QVector<qreal>{21, 11} << 1.0;
    QTest::newRow("zero resolution falls back to scale 1") << 5 << 0.0 << 1.0 << QVector<qreal>{21, 11} << 1.0;
    QTest::newRow("dots -1, scale below 1 raised to 1") << -1 << 72.0 << 2.0 << QVector<qreal>(32, 1.0) << 1.0;
    QTest::newRow("dots -1, 300 dpi rounds 4.17 to 4") << -1 << 300.0 << 1.0 << QVector<qreal>(32, 4.0) << 4.0;
    QTest::newRow("dots -2, 180 dpi rounds 2.5 up to 3") << -2 << 180.0 << 1.0 << QVector<qreal>(32, 3.0) << 3.0;
    QTest::newRow("dots -2, 144 dpi, pen 3") << -2 << 144.0 << 3.0 << QVector<qreal>(32, 1.0) << 1.0;
}

void TestDashPatterns::patterns()
{
    QFETCH(int, style);
    QFETCH(double, dpi);
    QFETCH(double, penWidth);
    QFETCH(QVector<qreal>, expected);
    QFETCH(double, expectedScale);

    double scale = -99;
    const QVector<qreal> pattern = lineStyleDashes(style, dpi, penWidth, scale);
    QCOMPARE(pattern, expected);
    QCOMPARE(scale, expectedScale);
    QCOMPARE(makeDashPattern(style, dpi, penWidth), expected);
}

void TestDashPatterns::lengthsInPointsWhateverThePen_data()
{
    QTest::addColumn<int>("style");
    for (int style : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
        QTest::addRow("style %d", style) << style;
}

void TestDashPatterns::lengthsInPointsWhateverThePen()
{
    QFETCH(int, style);
    // Qt multiplies each entry by the pen width; the products, taken back
    // to points, are the style's lengths at every resolution and width.
    const QVector<qreal> points = stylePoints(style);
    for (double dpi : {72.0, 96.0, 144.0, 300.0, 600.0}) {
        for (double penWidth : {0.5, 1.0, 2.5, 7.0}) {
            const QVector<qreal> pattern = makeDashPattern(style, dpi, penWidth);
            QCOMPARE(pattern.size(), points.size());
            QVERIFY(pattern.size() % 2 == 0);   // QPen wants dash, gap pairs
            for (int i = 0; i < pattern.size(); ++i)
                QVERIFY(qFuzzyCompare(pattern.at(i) * penWidth * 72.0 / dpi, points.at(i)));
        }
    }
}

void TestDashPatterns::renderedRuns_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("dpi");

    for (int dpi : {72, 144, 300}) {
        for (int style : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1})
            QTest::addRow("style %d at %d dpi", style, dpi) << style << dpi;
    }
}

void TestDashPatterns::renderedRuns()
{
    QFETCH(int, style);
    QFETCH(int, dpi);

    // A one-pixel line drawn across an image of that resolution, dashed by
    // the style; the ink and blank runs along it, in pixels, are the
    // style's lengths in points at the image's resolution (the dotted style
    // in whole pixels).
    const QVector<qreal> points = stylePoints(style == -1 ? 8 : style);
    const double period = std::accumulate(points.begin(), points.end(), 0.0) * dpi / 72.0;
    QImage image = imageAt(dpi, int(std::ceil(2 * period)) + 20, 21);
    QCOMPARE(image.logicalDpiX(), dpi);

    QPen pen(Qt::black, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern(makeDashPattern(style, image.logicalDpiX(), pen.widthF()));
    QPainter painter(&image);
    painter.setPen(pen);
    painter.drawLine(QPointF(0, 10.5), QPointF(image.width(), 10.5));
    painter.end();

    double scale = 0;
    lineStyleDashes(style, dpi, 1.0, scale);
    const QVector<int> runs = runsOfRow(image, 10);
    QVERIFY(runs.size() >= 2 * points.size());
    double expectedEnd = 0;
    int end = 0;
    for (int i = 0; i < 2 * points.size(); ++i) {
        const double expected = style == -1 ? scale : points.at(i % points.size()) * dpi / 72.0;
        expectedEnd += expected;
        end += runs.at(i);
        const QString where = QStringLiteral("run %1: %2 pixels, %3 expected").arg(i).arg(runs.at(i)).arg(expected);
        QVERIFY2(std::fabs(runs.at(i) - expected) <= 1.0, qPrintable(where));
        // Rounding does not creep: every run ends within a pixel of its place.
        QVERIFY2(std::fabs(end - expectedEnd) <= 1.0, qPrintable(where));
    }
}

void TestDashPatterns::thickPenKeepsRunsInPoints()
{
    // A 1.5 point line at 300 dpi: the dashes of style 5 still measure 21
    // and 11 points along the line, not 21 and 11 pen widths.
    const int dpi = 300;
    QImage image = imageAt(dpi, 300, 41);
    QPen pen(Qt::black, 1.5 * dpi / 72.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern(makeDashPattern(5, dpi, pen.widthF()));
    QPainter painter(&image);
    painter.setPen(pen);
    painter.drawLine(QPointF(0, 20.5), QPointF(image.width(), 20.5));
    painter.end();

    const QVector<int> runs = runsOfRow(image, 20);
    QVERIFY(runs.size() >= 4);
    QVERIFY(std::fabs(runs.at(0) - 21.0 * dpi / 72) <= 1.0);
    QVERIFY(std::fabs(runs.at(1) - 11.0 * dpi / 72) <= 1.0);
    QVERIFY(std::fabs(runs.at(2) - 21.0 * dpi / 72) <= 1.0);
    // And the line is as thick as its pen.
    int thickness = 0;
    for (int y = 0; y < image.height(); ++y)
        thickness += qGray(image.pixel(10, y)) < 128;
    QVERIFY(std::abs(thickness - 6) <= 1);
}

QTEST_MAIN(TestDashPatterns)
#include "tst_DashPatterns.moc"
