/*
 * Opens PICT, PNG and SVG files through openDocumentFile() and checks what reaches the plot or
 * layout in front: one selected item of the right kind, one undo step, and enough pixels of the
 * picture's colour in a grab of the plot. Failure cases look at the prompts recorded instead and
 * at the plot staying as it was. The last test skips files and draws a picture stored in the plot
 * itself. The fixture is rebuilt for each case, while the temporary directory lives as long as the
 * test object, so files written by a data function are still there for its rows.
 */
#include "app/ZPApplication.h"
#include "core/AppShell.h"
#include "core/PictRenderer.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "objects/ImageObject.h"
#include "objects/LegacyPictureRenderer.h"
#include "objects/MacPictObject.h"
#include "objects/PictureObject.h"
#include "plot/Plot.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/DataValuePlot.h"
#include "support/PlotItemCounts.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

namespace {

// A version-1 picture of 60 x 40 filled with the old-style colour (205
// red, 409 blue).
QByteArray filledPicture(quint8 colour1, quint8 colour0)
{
    return QByteArray::fromHex("0000" "00000000" "0028003c" "1101" "0e0000")
        + QByteArray(1, char(colour1)) + QByteArray(1, char(colour0))
        + QByteArray::fromHex("31" "00000000" "0028003c" "ff");
}

// The colour number is split into high and low byte: 0x00, 0xCD is 205 and 0x01, 0x99 is 256 + 153
// = 409.
const QByteArray kRedPicture = filledPicture(0x00, 0xCD);
const QByteArray kBluePicture = filledPicture(0x01, 0x99);

// A short write counts as failure too. The file is closed on return, so the bytes are on disk
// before a test opens the path.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Pixels of the colour, give or take the antialiasing of edges.
int pixelsNear(const QImage &image, QRgb colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            // The comparison yields 0 or 1 and is added to the count. Each channel may be off by
            // up to 39, so pure red and pure blue can't be taken for one another.
            n += qAbs(qRed(p) - qRed(colour)) < 40 && qAbs(qGreen(p) - qGreen(colour)) < 40
                && qAbs(qBlue(p) - qBlue(colour)) < 40;
        }
    return n;
}

QImage shown(Plot *plot)
{
    return plot->grab().toImage();
}

} // namespace

// Pictures opened onto the front plot or layout, and the pictures of older
// documents, as the program draws them through its installed renderer.
class PicturePlacementTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QStandardPaths::setTestModeEnabled(true); }

private slots:
    void init()
    {
        // Cleared before the main window is built, so the counts in a test start from nothing left
        // by the case before.
        prompts()->clear();
        m_fixture = std::make_unique<MainWindowFixture>();
    }
    void cleanup()
    {
        // The windows have to be gone before the count is read; a plot window that outlives its
        // fixture fails the case here.
        m_fixture.reset();
        QCOMPARE(PlotWindow::liveCount, 0);
    }
    void rendererIsInstalled();
    void placedFilesAreOneSelectedUndoableItem_data();
    void placedFilesAreOneSelectedUndoableItem();
    void layoutTakesPicturesOnItsOwnPlot();
    void withoutPlotInFrontOnlyTheMessage();
    void unreadablePicturesFail();
    void legacyPictureLayerDraws();

private:
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    ZPApplication *app() const { return ZPApplication::instance(); }
    PlotWindow *makePlot()
    {
        return app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    }
    std::unique_ptr<MainWindowFixture> m_fixture;
    QTemporaryDir m_dir;
};

void PicturePlacementTest::rendererIsInstalled()
{
    QVERIFY(legacyPictureRenderer() == &PictRenderer::drawLegacyPicture);
}

void PicturePlacementTest::placedFilesAreOneSelectedUndoableItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QSizeF>("frame");

    // The 512 bytes in front of the picture are zeros in one file and letters in the other: both
    // must open, whatever that header holds. A failed QVERIFY leaves this function before any row
    // is added.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("red.pict")), QByteArray(512, '\0') + kRedPicture));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("red.pct")), QByteArray(512, 'x') + kRedPicture));
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(Qt::blue);
    QVERIFY(png.save(m_dir.filePath(QStringLiteral("blue.png"))));
    // A green square in a 40 x 30 view box, and a red one outside it that
    // the clip keeps out.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("green.svg")),
                      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30' viewBox='0 0 40 30'>"
                      "<rect x='0' y='0' width='40' height='30' fill='#00ff00'/>"
                      "<rect x='40' y='0' width='400' height='300' fill='#ff0000'/></svg>"));

    QTest::newRow("pict") << "red.pict" << int(AbstractPObject::MacPict) << QRgb(0xFF0000) << QSizeF(60, 40);
    QTest::newRow("pct") << "red.pct" << int(AbstractPObject::MacPict) << QRgb(0xFF0000) << QSizeF(60, 40);
    QTest::newRow("png") << "blue.png" << int(AbstractPObject::Image) << QRgb(0x0000FF) << QSizeF(30, 20);
    QTest::newRow("svg") << "green.svg" << int(AbstractPObject::Picture) << QRgb(0x00FF00) << QSizeF(40, 30);
}

void PicturePlacementTest::placedFilesAreOneSelectedUndoableItem()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QRgb, colour);
    QFETCH(QSizeF, frame);
    PlotWindow *w = makePlot();
    QVERIFY(w);
    Plot *plot = w->plot();
    const int before = w->undoStack()->count();
    // Taken before the picture is placed, because the empty plot may already show pixels of this
    // colour; the later counts are compared with it.
    const int blank = pixelsNear(shown(plot), colour);
    const int blankRed = pixelsNear(shown(plot), 0xFF0000);

    // False means the file was opened; the failure tests below expect true.
    QVERIFY(!openDocumentFile(m_dir.filePath(name), OpenFlags()));
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(countOfKind(*plot, kind), 1);
    QCOMPARE(plot->countSelectedItems(PlotItemList::kRoot, 10), 1);
    QCOMPARE(w->undoStack()->count(), before + 1);
    // Shaped like the picture's own frame, and drawn.
    QRectF bounds;
    QVERIFY(plot->selectedItemsBounds(PlotItemList::kRoot, bounds, AbstractPObject::Bare) > 0);
    // Only the shape is compared, not the size: for 60 x 40 the ratio must lie within 0.05 of 1.5.
    QVERIFY2(qAbs(bounds.width() / bounds.height() - frame.width() / frame.height()) < 0.05,
             qPrintable(QStringLiteral("%1 x %2").arg(bounds.width()).arg(bounds.height())));
    const int drawn = pixelsNear(shown(plot), colour) - blank;
    // At least half the picture's own area must have appeared, more than 1200 pixels for 60 x 40.
    // A frame with nothing drawn in it fails.
    QVERIFY2(drawn > frame.width() * frame.height() / 2, qPrintable(QString::number(drawn)));
    // Nothing from outside an SVG's view box.
    if (kind == AbstractPObject::Picture)
        QCOMPARE(pixelsNear(shown(plot), 0xFF0000), blankRed);

    w->undoStack()->undo();
    QCOMPARE(countOfKind(*plot, kind), 0);
    // Undo must bring back the exact blank count, so no trace of the picture may remain on screen.
    QCOMPARE(pixelsNear(shown(plot), colour), blank);
    w->undoStack()->redo();
    QCOMPARE(countOfKind(*plot, kind), 1);
}

void PicturePlacementTest::layoutTakesPicturesOnItsOwnPlot()
{
    PlotWindow *w = makePlot();
    QVERIFY(w);
    LayoutWindow *layout = app()->createNewLayoutWin(true);
    QVERIFY(layout);
    // The rest of the test depends on the layout being the front window, as the plot window made
    // before it could take the picture too.
    QVERIFY(appShell()->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly) == layout);
    const QString path = m_dir.filePath(QStringLiteral("layout.pict"));
    QVERIFY(writeFile(path, QByteArray(512, '\0') + kBluePicture));
    QVERIFY(!openDocumentFile(path, OpenFlags()));
    QCOMPARE(countOfKind(*layout->plot(), AbstractPObject::MacPict), 1);
    QCOMPARE(countOfKind(*w->plot(), AbstractPObject::MacPict), 0);
    QVERIFY(!app()->layoutUpdatePending);
    QVERIFY(pixelsNear(shown(layout->plot()), 0x0000FF) > 60 * 40 / 2);
}

void PicturePlacementTest::withoutPlotInFrontOnlyTheMessage()
{
    const QString path = m_dir.filePath(QStringLiteral("alone.pict"));
    QVERIFY(writeFile(path, QByteArray(512, '\0') + kRedPicture));
    QVERIFY(openDocumentFile(path, OpenFlags()));
    // The whole list is compared, so a second prompt would fail as well as a wrong one.
    QCOMPARE(prompts()->numbers(), QVector<int>{27});

    // A data window in front is no plot either.
    prompts()->clear();
    PlotWindow *w = makePlot();
    QVERIFY(w);
    // Created after the plot window and shown, so it stands in front while a plot is still open
    // behind it.
    QVERIFY(app()->createDataWindow(2, 5, NewWindowFlag::Shown));
    QVERIFY(openDocumentFile(path, OpenFlags()));
    QCOMPARE(prompts()->numbers(), QVector<int>{27});
    QCOMPARE(countOfKind(*w->plot(), AbstractPObject::MacPict), 0);
}

void PicturePlacementTest::unreadablePicturesFail()
{
    PlotWindow *w = makePlot();
    QVERIFY(w);
    const int steps = w->undoStack()->count();
    // Only the file header; a PICT whose frame is empty; a damaged PNG.
    const QString header = m_dir.filePath(QStringLiteral("header.pict"));
    const QString noFrame = m_dir.filePath(QStringLiteral("noframe.pict"));
    const QString png = m_dir.filePath(QStringLiteral("bad.png"));
    QVERIFY(writeFile(header, QByteArray(512, '\0')));
    // fromHex() skips the spaces. The zeros between them make all four sides of the frame equal.
    QVERIFY(writeFile(noFrame, QByteArray(512, '\0') + QByteArray::fromHex("0000 0000000000000000 1101 ff")));
    // The escape \x89 ends at the P, which is no hex digit, so the bytes start like a real PNG and
    // go wrong after that.
    QVERIFY(writeFile(png, QByteArray("\x89PNG\r\n\x1a\n not a picture")));
    for (const QString &path : {header, noFrame, png}) {
        // Cleared for each file, so the count of 1 below is that file's own message.
        prompts()->clear();
        QVERIFY2(openDocumentFile(path, OpenFlags()), qPrintable(path));
        QCOMPARE(prompts()->count(), 1);
        QVERIFY(prompts()->last().text.contains(QFileInfo(path).fileName()));
    }
    QCOMPARE(w->undoStack()->count(), steps);
    QCOMPARE(countOfKind(*w->plot(), AbstractPObject::MacPict), 0);
    QCOMPARE(countOfKind(*w->plot(), AbstractPObject::Image), 0);
}

void PicturePlacementTest::legacyPictureLayerDraws()
{
    // The picture an older document keeps under the markers, as the plot
    // data item draws it into its target. (Placed PICTs above are legacy
    // picture objects, drawn by the same renderer.)
    PlotWindow *w = makePlot();
    QVERIFY(w);
    Plot *plot = w->plot();
    DataValuePlot::prepare(*plot, plot->settings.plotType);
    plot->pictureUnderMarkers = kBluePicture;
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        QVERIFY(plot->drawPlotData(painter, QRectF(0, 0, 300, 200), 72, AbstractPObject::Widget));
    }
    // The 60 x 40 picture is stretched over the whole target, so all 60000 pixels are blue.
    QCOMPARE(pixelsNear(image, 0x0000FF), 300 * 200);
    // Into the inner frame when the document says so: here the page's
    // middle half across.
    plot->picturesInFrame = true;
    // 150 and 300 page units become 75 and 150 pixels in a target 300 wide. Blue therefore fills
    // columns 75 to 224, and the two pixels checked below sit on either side of its left edge.
    plot->settings.dimensions.innerRect = QRectF(150, 0, 300, 600);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QVERIFY(plot->drawPlotData(painter, QRectF(0, 0, 300, 200), 72, AbstractPObject::Widget));
    }
    QCOMPARE(pixelsNear(image, 0x0000FF), 150 * 200);
    // The mask drops the alpha byte, which pixel() returns as 0xFF for this format.
    QCOMPARE(image.pixel(74, 100) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(image.pixel(75, 100) & 0xFFFFFF, 0x0000FFu);
}

ZP_TEST_MAIN(PicturePlacementTest)
#include "tst_PicturePlacement.moc"
