#include "plot/Plot.h"
#include "plotwindow/RulerWidget.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"

#include <QImage>

#include <cmath>
#include <memory>

namespace {

class UnitShell : public FakeAppShell
{
public:
    bool usesMetricUnits() const override { return metric; }
    bool metric = false;
};

bool dark(const QImage &image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
}

// How far a tick at q reaches from the outer edge inwards: the run of dark
// pixels next to the edge line, in the best of the columns (rows) at q.
int tickLength(const QImage &image, double q, bool vertical)
{
    int best = 0;
    for (int c = int(std::floor(q)) - 1; c <= int(std::ceil(q)) + 1; ++c) {
        int n = 0;
        if (vertical) {
            for (int x = image.width() - 3; x >= 0 && dark(image, x, c); --x)
                ++n;
        } else {
            for (int y = image.height() - 3; y >= 0 && dark(image, c, y); --y)
                ++n;
        }
        best = std::max(best, n);
    }
    return best;
}

// Whether a line runs across the whole ruler at p.
bool fullLine(const QImage &image, int p, bool vertical)
{
    for (int t = 0; t < RulerWidget::Thickness - 2; ++t)
        if (!(vertical ? dark(image, t, p) : dark(image, p, t)))
            return false;
    return true;
}

bool anyDark(const QImage &image, const QRect &r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (dark(image, x, y))
                return true;
    return false;
}

} // namespace

// The rulers as drawn: marks, numbers and ticks of inches and centimetres
// at the plot's scale, and their sliding with the scroll position.
class RulerWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void ticks_data();
    void ticks();
    void inchesAt72Dpi();
    void centimetresAt30DpiHaveNoNumbers();
    void scrollingMovesTheMarks();
    void leftRulerRunsDown();
    void cornerShowsOnlyItsBorders();

private:
    QImage draw(int kind, double dpi, bool metric, int offset = 0, QSize size = QSize());

    UnitShell m_shell;
    std::unique_ptr<Plot> m_plot;
};

void RulerWidgetTest::init()
{
    m_plot = std::make_unique<Plot>(PlotSettings(1), GeneralFitTable(), 1, nullptr);
}

QImage RulerWidgetTest::draw(int kind, double dpi, bool metric, int offset, QSize size)
{
    m_shell.metric = metric;
    m_plot->ChangePlotResolution(dpi);
    m_plot->resize(400, 300);
    RulerWidget ruler(m_plot.get(), kind);
    if (!size.isValid())
        size = kind == RulerWidget::Left ? QSize(21, 300) : kind == RulerWidget::Top ? QSize(400, 21) : QSize(21, 21);
    ruler.resize(size);
    ruler.offsetChanged(offset);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);   // whatever the ruler leaves unpainted shows
    ruler.render(&image);
    return image;
}

void RulerWidgetTest::ticks_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QVector<double>>("shares");   // ticks between 0 and 1, of the thickness

    const double f = 1.0 / 5, t = 1.0 / 3, q = 2.0 / 5;
    QTest::newRow("inches at 72 dpi: eighths") << 72.0 << false << QVector<double>{f, t, f, q, f, t, f};
    QTest::newRow("inches at 50 dpi: quarters") << 50.0 << false << QVector<double>{f, t, f};
    QTest::newRow("inches at 30 dpi: halves") << 30.0 << false << QVector<double>{t};
    QTest::newRow("centimetres at 30 dpi: halves") << 30.0 << true << QVector<double>{t};
    QTest::newRow("centimetres at 72 dpi: quarters") << 72.0 << true << QVector<double>{t, t, t};
    QTest::newRow("centimetres at 100 dpi: fifths") << 100.0 << true << QVector<double>{t, t, t, t};
}

void RulerWidgetTest::ticks()
{
    QFETCH(double, dpi);
    QFETCH(bool, metric);
    QFETCH(QVector<double>, shares);

    const QImage image = draw(RulerWidget::Top, dpi, metric);
    const double u = metric ? dpi / 2.54 : dpi;
    const int n = shares.size() + 1;
    const double thickness = 20;   // the ruler less its border row
    for (int i = 0; i < 3; ++i) {
        for (int j = 1; j < n; ++j) {
            const double q = i * u + j * u / n;
            const int length = tickLength(image, q, false);
            const double expected = shares.at(j - 1) * thickness;
            QVERIFY2(std::abs(length - expected) <= 1.01,
                     qPrintable(QStringLiteral("tick %1.%2 at %3: %4 pixels, not %5")
                                    .arg(i).arg(j).arg(q).arg(length).arg(expected)));
        }
        // Halfway between two ticks there is none.
        const double between = i * u + 0.5 * u / n;
        QVERIFY2(tickLength(image, between, false) == 0,
                 qPrintable(QStringLiteral("a tick between ticks at %1").arg(between)));
    }
    // The border line along the plot's side.
    for (int x = 0; x < image.width(); ++x)
        QVERIFY(dark(image, x, 19));
    QVERIFY(!dark(image, 5, 20));
}

void RulerWidgetTest::inchesAt72Dpi()
{
    const QImage image = draw(RulerWidget::Top, 72, false);
    // No full line at 0, the plot's edge; one at every inch after it.
    QVERIFY(!fullLine(image, 0, false));
    for (int i = 1; i <= 5; ++i)
        QVERIFY2(fullLine(image, 72 * i, false), qPrintable(QString::number(i)));
    QVERIFY(!fullLine(image, 36, false));
    // A number above each inch mark's right, baseline 9 pixels up.
    for (int i = 0; i <= 4; ++i)
        QVERIFY2(anyDark(image, QRect(72 * i + 2, 2, 8, 9)), qPrintable(QString::number(i)));
    // Nothing between the numbers and the ticks' tops.
    QVERIFY(!anyDark(image, QRect(72 + 12, 0, 20, 10)));
}

void RulerWidgetTest::centimetresAt30DpiHaveNoNumbers()
{
    const QImage metric = draw(RulerWidget::Top, 30, true);
    const QImage inches = draw(RulerWidget::Top, 30, false);
    // Where inches show "0", centimetres at this scale show nothing.
    QVERIFY(anyDark(inches, QRect(2, 2, 8, 9)));
    QVERIFY(!anyDark(metric, QRect(2, 0, 8, 11)));
    // The centimetre marks are drawn all the same.
    const double u = 30 / 2.54;
    for (int i = 1; i <= 3; ++i)
        QVERIFY(fullLine(metric, int(std::floor(i * u)), false) || fullLine(metric, int(std::ceil(i * u)), false));
}

void RulerWidgetTest::scrollingMovesTheMarks()
{
    const QImage still = draw(RulerWidget::Top, 72, false, 0);
    const QImage scrolled = draw(RulerWidget::Top, 72, false, 100);
    QVERIFY(fullLine(still, 144, false));
    QVERIFY(fullLine(scrolled, 44, false));
    QVERIFY(fullLine(scrolled, 116, false));
    QVERIFY(!fullLine(scrolled, 144, false));
    // Every column of the scrolled ruler is the unscrolled one 100 further on.
    for (int x = 0; x + 100 < still.width(); ++x)
        for (int y = 11; y < 20; ++y)
            QCOMPARE(dark(scrolled, x, y), dark(still, x + 100, y));
}

void RulerWidgetTest::leftRulerRunsDown()
{
    const QImage image = draw(RulerWidget::Left, 72, false);
    // The inch marks run across to the box of the number, which is drawn
    // over their outer end; none at the plot's edge.
    const auto markAt = [&image](int y) {
        for (int x = 12; x < 19; ++x)
            if (!dark(image, x, y))
                return false;
        return true;
    };
    QVERIFY(markAt(72) && markAt(144) && markAt(216));
    QVERIFY(!markAt(0) && !markAt(72 + 27));
    // The border line on the plot's side, the half-inch tick from it.
    for (int y = 0; y < image.height(); ++y)
        QVERIFY(dark(image, 19, y));
    QVERIFY(std::abs(tickLength(image, 36, true) - 8) <= 1);
    QVERIFY(std::abs(tickLength(image, 72 + 9, true) - 4) <= 1);
    QVERIFY(anyDark(image, QRect(2, 72 + 2, 8, 9)));   // "1" below its mark
}

void RulerWidgetTest::cornerShowsOnlyItsBorders()
{
    const QImage image = draw(RulerWidget::Corner, 72, false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(dark(image, x, y) == (x == 19 || y == 19), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

ZP_CORE_TEST_MAIN(RulerWidgetTest)
#include "tst_RulerWidget.moc"
