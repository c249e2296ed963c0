/*
 * Exports plots to picture files and checks the results: which settings dialog a format code
 * brings up, what becomes of accepted and cancelled answers, the size and ink of the saved
 * pictures, and which requests are refused. A scripted prompt answers in place of the dialog, and
 * the options it changes live in a record lent to the export code by pointer. Both outlive a
 * single window, so cleanup withdraws them between tests. The export calls return true for a
 * refusal or a cancel, which is why successful exports appear negated in the checks.
 */
#include "core/ImageExportOptions.h"
#include "core/PictureFileExport.h"
#include "objects/BoxObject.h"
#include "objects/PlotObject.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PictureExportCommands.h"
#include "plotwindow/PlotWindow.h"
#include "support/CoreTestMain.h"
#include "support/ImagePixels.h"
#include "support/ToolOutput.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class PictureExportCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void dialogKindByCode_data();
    void dialogKindByCode();
    void acceptedSettingsAreKept();
    void cancelledChangesNothing();
    void svgOfAPlotHasThePlotsSize_data();
    void svgOfAPlotHasThePlotsSize();
    void svgInkLiesWhereTheBitmapsIs_data();
    void svgInkLiesWhereTheBitmapsIs();
    void windowExportRefusesBadRequests_data();
    void windowExportRefusesBadRequests();
};

namespace {

constexpr int kRoot = PlotItemList::kRoot;

// A 375-point page is mapped to 6000 plot units, so 16 units make one point. The box therefore
// covers 50 to 150 points across and 50 to 125 points down.
struct Window
{
    Window() : window(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1))
    {
        PlotDimensions &d = window->plot()->settings.dimensions;
        d.pageRect = d.innerRect = QRectF(0, 0, 375, 375);
        d.plotUnitRect = QRectF(0, 0, 6000, 6000);
        window->pushAddObject(PlotObject(new BoxObject(QRectF(800, 800, 1600, 1200), ObjectAttributes())), kRoot,
                              -1, false, false);
    }
    std::unique_ptr<PlotWindow> window;
};

// What the settings prompt saw, and what it answers.
struct SettingsPrompt
{
    // The stored lambda captures this, so the object must stay where it was built for as long as
    // the prompt is installed; the destructor uninstalls it.
    SettingsPrompt(bool accept, int scalePercent)
    {
        PlotDialogPrompt::setPrompt([this, accept, scalePercent](const PlotDialogRequest &r, PlotDialogAnswer &a) {
            // A request of another kind is logged as -100, which matches no expected page, so a
            // wrong dialog fails the comparison.
            kinds.append(r.kind == PlotDialogKind::ImageExportSettings ? r.page : -100);
            // The scale is written even when the answer is a refusal, so a test can see whether a
            // cancelled value gets into the kept options.
            a.imageExport.scalePercent = scalePercent;
            return accept;
        });
    }
    ~SettingsPrompt() { PlotDialogPrompt::setPrompt({}); }
    QVector<int> kinds;
};

ImageExportOptions defaults()
{
    ImageExportOptions o;
    initImageExportOptions(o, 3);
    o.scalePercent = 100;
    return o;
}

} // namespace

void PictureExportCommandsTest::cleanup()
{
    // Runs after a failed test too, so neither a prompt nor a pointer to a test's local options is
    // left for the next one.
    PlotDialogPrompt::setPrompt({});
    lendPictureExportSettings(nullptr);
}

void PictureExportCommandsTest::dialogKindByCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");   // -1: no dialog, cancelled
    QTest::newRow("bmp") << 20 << 1;
    QTest::newRow("jpeg") << 23 << 2;
    QTest::newRow("tiff") << 25 << 3;
    QTest::newRow("png") << 26 << 4;
    QTest::newRow("wmf") << 27 << 0;
    QTest::newRow("emf") << 28 << 0;
    QTest::newRow("svg") << 29 << 0;
    QTest::newRow("pdf") << 30 << 0;
    QTest::newRow("jpg") << 22 << -1;
    QTest::newRow("tif") << 24 << -1;
    QTest::newRow("data") << 0 << -1;
}

void PictureExportCommandsTest::dialogKindByCode()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    SettingsPrompt prompt(true, 250);
    ImageExportOptions o = defaults();
    // True means the export is not to go on. For code 22 no dialog appears, the result is true and
    // the scale stays 100; for code 20 page 1 is asked for and the answer 250 is taken over.
    QCOMPARE(askPictureExportSettings(code, o), kind < 0);
    QCOMPARE(prompt.kinds, kind < 0 ? QVector<int>() : QVector<int>{kind});
    QCOMPARE(o.scalePercent, kind < 0 ? 100 : 250);
}

void PictureExportCommandsTest::acceptedSettingsAreKept()
{
    ImageExportOptions kept = defaults();
    lendPictureExportSettings(&kept);
    Window w;
    QTemporaryDir dir;
    const QString at100 = dir.filePath(QStringLiteral("a.png"));
    const QString at200 = dir.filePath(QStringLiteral("b.png"));
    // Saved with explicit options, as the yardstick for the export below, which gets its scale
    // from the prompt.
    QVERIFY(!w.window->exportPicture(at100, PngPictureCode, defaults()));
    {
        SettingsPrompt prompt(true, 200);
        QVERIFY(!exportWindowPicture(w.window.get(), at200, PngPictureCode));
    }
    QCOMPARE(kept.scalePercent, 200);
    const QImage small(at100), large(at200);
    QVERIFY(!small.isNull() && !large.isNull());
    QVERIFY(qAbs(large.width() - 2 * small.width()) <= 2);
    QVERIFY(qAbs(large.height() - 2 * small.height()) <= 2);
}

void PictureExportCommandsTest::svgOfAPlotHasThePlotsSize_data()
{
    QTest::addColumn<int>("scalePercent");
    QTest::newRow("1X Screen") << 100;
    QTest::newRow("4X Screen") << 400;
}

// A page of 375 points is 132.3 mm wide, at whatever scale it is saved.
void PictureExportCommandsTest::svgOfAPlotHasThePlotsSize()
{
    QFETCH(int, scalePercent);
    Window w;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.svg"));
    ImageExportOptions o = defaults();
    o.scalePercent = scalePercent;
    QVERIFY(!w.window->exportPicture(path, SvgPictureCode, o));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The root tag stands near the start of the file, so the first 2000 bytes are enough for the
    // match.
    const QString text = QString::fromUtf8(file.read(2000));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<svg[^>]* width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\"")).match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text.left(400)));
    // A point is 1/72 inch: 375 / 72 is 5.208 inches, times 25.4 gives 132.29 mm.
    const double mm = 375 / 72.0 * 25.4;
    QVERIFY2(qAbs(m.captured(1).toDouble() - mm) < 1.0, qPrintable(m.captured(0)));
    QVERIFY2(qAbs(m.captured(2).toDouble() - mm) < 1.0, qPrintable(m.captured(0)));
}

void PictureExportCommandsTest::svgInkLiesWhereTheBitmapsIs_data()
{
    QTest::addColumn<bool>("layout");
    QTest::addColumn<int>("scalePercent");
    QTest::newRow("plot, 1X Screen") << false << 100;
    QTest::newRow("plot, 4X Screen") << false << 400;
    QTest::newRow("plot, custom 250") << false << 250;
    QTest::newRow("layout, 1X Screen") << true << 100;
    QTest::newRow("layout, 4X Screen") << true << 400;
}

// File > Export as SVG and as PNG at the scale the settings dialog was
// answered with: the SVG, drawn by rsvg at the bitmap's pixels, has its
// ink where the bitmap has it, the whole page and nothing magnified.
void PictureExportCommandsTest::svgInkLiesWhereTheBitmapsIs()
{
    QFETCH(bool, layout);
    QFETCH(int, scalePercent);
    if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
        QSKIP("rsvg-convert is not installed");
    ImageExportOptions kept = defaults();
    lendPictureExportSettings(&kept);
    std::unique_ptr<PlotWindow> window;
    if (layout) {
        window = std::make_unique<LayoutWindow>();
    } else {
        // The temporary gives its window away before it is destroyed, so the plot lives on with
        // its one box in it.
        window = std::move(Window().window);
    }
    // Boxes at the corners of the page and one in the middle show where
    // the drawing lies and how large it is.
    const QRectF page = window->plot()->settings.dimensions.pageRect;
    const QRectF units = window->plot()->settings.dimensions.plotUnitRect;
    const double w = units.width(), h = units.height();
    ObjectAttributes filled;
    filled.fillPattern = 1;
    filled.foreColor = 7;
    filled.backColor = 7;
    // Fractions of the unit rectangle, shifted by its corner, put the boxes at the same relative
    // places in a plot and in a layout, whatever units the layout has.
    for (const QRectF &r : {QRectF(0.02 * w, 0.02 * h, 0.1 * w, 0.1 * h), QRectF(0.88 * w, 0.88 * h, 0.1 * w, 0.1 * h),
                            QRectF(0.4 * w, 0.45 * h, 0.2 * w, 0.1 * h)})
        window->pushAddObject(PlotObject(new BoxObject(r.translated(units.topLeft()), filled)), kRoot, -1, false,
                              false);
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("plot.svg")), png = dir.filePath(QStringLiteral("plot.png"));
    {
        SettingsPrompt prompt(true, scalePercent);
        QVERIFY(!exportWindowPicture(window.get(), svg, SvgPictureCode));
        QVERIFY(!exportWindowPicture(window.get(), png, PngPictureCode));
        // Page 0 for the SVG and page 4 for the PNG, in the order of the calls.
        QCOMPARE(prompt.kinds, (QVector<int>{0, 4}));
    }
    const QImage bitmap = QImage(png).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!bitmap.isNull());
    const double k = scalePercent / 100.0;
    // At 250 percent 375 points come to 937.5 pixels, which no bitmap can have, hence the
    // tolerance.
    QVERIFY2(qAbs(bitmap.width() - page.width() * k) <= 2, qPrintable(QString::number(bitmap.width())));
    const QString drawnPath = dir.filePath(QStringLiteral("svg.png"));
    // Drawing the SVG at the bitmap's exact size lets the two images be compared pixel by pixel.
    // The white background fills what the SVG leaves transparent.
    toolOutput(QStringLiteral("rsvg-convert"),
               {QStringLiteral("-w"), QString::number(bitmap.width()), QStringLiteral("-h"),
                QString::number(bitmap.height()), QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"),
                drawnPath, svg});
    const QImage drawn = QImage(drawnPath).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), bitmap.size());
    // The far corner's box is there in both, not cut off.
    const QRect farCorner(int(0.9 * bitmap.width()), int(0.9 * bitmap.height()), int(0.06 * bitmap.width()),
                          int(0.06 * bitmap.height()));
    // The far box spans 0.88 to 0.98 of the page and the probed area 0.90 to 0.96, so the probe
    // lies wholly inside the box.
    QVERIFY(darkPixels(bitmap, farCorner) > farCorner.width() * farCorner.height() / 2);
    QVERIFY(darkPixels(drawn, farCorner) > farCorner.width() * farCorner.height() / 2);
    const double match = overlapWithin1(drawn, bitmap);
    QVERIFY2(match > 0.9, qPrintable(QString::number(match)));
}

void PictureExportCommandsTest::cancelledChangesNothing()
{
    ImageExportOptions kept = defaults();
    lendPictureExportSettings(&kept);
    Window w;
    QTemporaryDir dir;
    // Answers 300 and then refuses: the dialog is seen once, but the kept scale stays 100 and no
    // file appears.
    SettingsPrompt prompt(false, 300);
    QVERIFY(exportWindowPicture(w.window.get(), dir.filePath(QStringLiteral("a.png")), PngPictureCode));
    QCOMPARE(prompt.kinds, QVector<int>{4});
    QCOMPARE(kept.scalePercent, 100);
    QVERIFY(QDir(dir.path()).isEmpty());
}

void PictureExportCommandsTest::windowExportRefusesBadRequests_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("scalePercent");
    QTest::newRow("jpg") << 22 << 100;
    QTest::newRow("tif") << 24 << 100;
    // PNG is exported at other scales by the tests above, so here it is the scale that gets the
    // request refused.
    QTest::newRow("scale 0") << int(PngPictureCode) << 0;
    QTest::newRow("scale -100 pdf") << int(PdfPictureCode) << -100;
}

void PictureExportCommandsTest::windowExportRefusesBadRequests()
{
    QFETCH(int, code);
    QFETCH(int, scalePercent);
    Window w;
    QTemporaryDir dir;
    ImageExportOptions o = defaults();
    o.scalePercent = scalePercent;
    QVERIFY(w.window->exportPicture(dir.filePath(QStringLiteral("plot.out")), code, o));
    // A refused request must not leave an empty or partial file behind.
    QVERIFY(QDir(dir.path()).isEmpty());
}

ZP_CORE_TEST_MAIN(PictureExportCommandsTest)
#include "tst_PictureExportCommands.moc"
