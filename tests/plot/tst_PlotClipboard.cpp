/*
 * Checks how a plot is exported and copied as a picture, and how pictures, images, tables and text
 * are pasted into it. Tests build a Plot, give it a page with setPage(), and read the results back
 * through its item list, its rectangles or the clipboard's QMimeData. The picture offer, the
 * metafile converter, the saved export settings and the dialog prompt are shared by the whole
 * process, so init() puts the first three back before each test and ExportDialogAnswer removes the
 * prompt when it goes.
 */
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/GeometryHelpers.h"
#include "core/ImageExportOptions.h"
#include "core/PictureConversion.h"
#include "objects/BoxObject.h"
#include "objects/ImageObject.h"
#include "objects/PictureObject.h"
#include "objects/TableClipboard.h"
#include "objects/TableObject.h"
#include "objects/TableText.h"
#include "objects/ZPTableDefaults.h"
#include "plot/Plot.h"
#include "plot/PictureMimeData.h"
#include "plot/PlotClipboard.h"
#include "plot/PlotDialogPrompt.h"
#include "plot/PlotObjectsStream.h"
#include "plot/PlotPictureRendering.h"
#include "support/CoreTestMain.h"

#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

// Lets addColumn() and QFETCH carry the settings in a QVariant. The macro has to stand outside the
// namespace and before the first use.
Q_DECLARE_METATYPE(ImageExportOptions)

namespace {

constexpr int kRoot = PlotItemList::kRoot;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A page of w x h points over plot units 16 a point.
void setPage(Plot &plot, double w = 375, double h = 375)
{
    // The default page of 375 points is 6000 units a side. Boxes given in units can be read by
    // dividing by 16: 800 units are 50 points.
    PlotDimensions &d = plot.settings.dimensions;
    d.pageRect = d.innerRect = QRectF(0, 0, w, h);
    d.plotUnitRect = QRectF(0, 0, w * 16, h * 16);
}

QPicture pictureOver(const QRectF &bounds)
{
    // The inner block destroys the painter, which closes the recording. The bounding rectangle is
    // then set by hand to whole pixels around bounds, so tests know the frame exactly and need not
    // allow for the stroke's width.
    QPicture p;
    {
        QPainter painter(&p);
        painter.drawLine(bounds.topLeft(), bounds.bottomRight());
    }
    p.setBoundingRect(bounds.toAlignedRect());
    return p;
}

QImage solidImage(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

AbstractPObject *objectOf(const Plot &plot, int item)
{
    // The order list gives the place in the objects list, so item must be an object and not a
    // group. The pointer is borrowed from the plot.
    return plot.items.objects.at(plot.items.order.at(item).itemIndex).object();
}

QVector<int> childrenOf(const Plot &plot, int group)
{
    // Copies the children in their order; the tests take last() as the item just added.
    QVector<int> out;
    for (int c : plot.items.children(group))
        out.append(c);
    return out;
}

bool near(const QRectF &a, const QRectF &b, double tolerance = 1e-6)
{
    // A NaN in either rectangle makes the comparison false, so a rectangle that picked up a NaN
    // size cannot pass as an empty one.
    return std::abs(a.left() - b.left()) < tolerance && std::abs(a.top() - b.top()) < tolerance
        && std::abs(a.width() - b.width()) < tolerance && std::abs(a.height() - b.height()) < tolerance;
}

ImageExportOptions options(bool same, bool frame, QSizeF size, int percent = 100, bool minimal = false)
{
    // Sizes are in hundredths of an inch, and a side of 0 follows from the proportions. The size
    // goes to the frame or to the axes as the frame flag says; the other one gets a fixed width,
    // which must have no effect on the result.
    ImageExportOptions o;
    o.sameSizeAsPlot = same;
    o.useFrameSize = frame;
    o.frameSize = frame ? size : QSizeF(500, 0);
    o.axisSize = frame ? QSizeF(400, 0) : size;
    o.scalePercent = percent;
    o.minimalWhiteSpace = minimal;
    return o;
}

// The picture settings' dialog answers through this while it lives.
struct ExportDialogAnswer
{
    explicit ExportDialogAnswer(std::function<bool(ImageExportOptions &)> answer)
    {
        // The lambda keeps its own copy of answer, as it is called long after the constructor
        // returns. Dialogs of another kind are refused without calling answer.
        PlotDialogPrompt::setPrompt([answer](const PlotDialogRequest &request, PlotDialogAnswer &a) {
            return request.kind == PlotDialogKind::ImageExportSettings && answer(a.imageExport);
        });
    }
    // Clears the prompt instead of restoring an earlier one. Two of these must not overlap: the
    // first to go would also remove the prompt of the other.
    ~ExportDialogAnswer() { PlotDialogPrompt::setPrompt(nullptr); }
};

} // namespace

class PlotClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Without it the converter set
    // in offers() or the scale saved by wholePlotCopy() would carry over into later tests.
    void init()
    {
        RecordingPromptService::installed()->clear();
        PlotClipboard::resetPictureOffer();
        PlotClipboard::setMetafileConverter(nullptr);
        AppRecord<ImageExportOptions>::get() = ImageExportOptions();
    }

    void exportRects_data()
    {
        QTest::addColumn<ImageExportOptions>("settings");
        QTest::addColumn<QRectF>("clip");
        QTest::addColumn<QRectF>("source");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<double>("resolution");
        const QRectF page(0, 0, 400, 300);
        // At 100 % the three rectangles are the same. At 200 % the source stays the page while
        // clip and target double, and the resolution goes from 72 to 144.
        QTest::newRow("the page at 100 %") << options(true, false, QSizeF()) << page << page << page << 72.0;
        QTest::newRow("the page at 200 %") << options(true, false, QSizeF(), 200) << QRectF(0, 0, 800, 600) << page
                                           << QRectF(0, 0, 800, 600) << 144.0;
        // 5 inches wide at the page's 3:4 is 360 x 270 points; the page of
        // 400 points is drawn at 90 % of 72 dots per inch, qRound(64.8).
        const QRectF worked(0, 0, 360, 270);
        QTest::newRow("frame 500 x 0") << options(false, true, QSizeF(500, 0)) << worked << worked << worked << 65.0;
        // 500 high is 5 inches or 360 points, and the page's 4:3 makes that 480 wide. 480 / 400 is
        // 1.2, and 1.2 * 72 = 86.4 rounds to 86.
        QTest::newRow("frame 0 x 500") << options(false, true, QSizeF(0, 500)) << QRectF(0, 0, 480, 360)
                                       << QRectF(0, 0, 480, 360) << QRectF(0, 0, 480, 360) << 86.0;
        const QRectF none(0, 0, 0, 0);
        // Sizes that cannot be used give empty rectangles, while the resolution stays at 1 and
        // does not drop to 0.
        QTest::newRow("frame NaN") << options(false, true, QSizeF(kNaN, 0)) << none << none << none << 1.0;
        QTest::newRow("frame negative") << options(false, true, QSizeF(-500, 0)) << none << none << none << 1.0;
        QTest::newRow("frame infinite")
            << options(false, true, QSizeF(std::numeric_limits<double>::infinity(), 0)) << none << none << none << 1.0;
        // 0 % of 72 dots is raised to 1 dot per inch, and the rectangles follow: 400 points become
        // 400 / 72, about 5.6.
        QTest::newRow("scale 0") << options(true, false, QSizeF(), 0) << QRectF(0, 0, 400 / 72.0, 300 / 72.0) << page
                                 << QRectF(0, 0, 400 / 72.0, 300 / 72.0) << 1.0;
    }
    void exportRects()
    {
        QFETCH(ImageExportOptions, settings);
        QFETCH(QRectF, clip);
        QFETCH(QRectF, source);
        QFETCH(QRectF, target);
        QFETCH(double, resolution);
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot, 400, 300);
        const PlotExportRects r = plot.exportRects(settings);
        QVERIFY2(near(r.clip, clip), qPrintable(QString("clip %1 %2").arg(r.clip.width()).arg(r.clip.height())));
        QVERIFY(near(r.source, source));
        QVERIFY2(near(r.target, target), qPrintable(QString("target %1 %2").arg(r.target.width()).arg(r.target.height())));
        QCOMPARE(pictureResolution(plot, settings), resolution);
        QPicture picture;
        renderPlotToPicture(plot, picture, settings);
        // The picture's frame is the clip rounded to whole units, for the empty rows as well.
        QCOMPARE(picture.boundingRect(), clip.toRect());
    }

    // With an axis size the axes frame gets that size; with minimal white
    // space and a frame size the items' box fills it.
    void exportRectsFollowFrameAndItems()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot, 400, 300);
        const QRectF page = plot.settings.dimensions.pageRect;
        const QRectF frame = plot.settings.axisFrameRectOnPage();
        QVERIFY(frame.width() > 0 && frame.height() > 0);
        const PlotExportRects axes = plot.exportRects(options(false, false, QSizeF(400, 0)));
        // Maps the axes frame the way the page is mapped onto the target. An axis width of 400 is
        // 4 inches, so the frame must come out 288 points wide with its proportions kept.
        const QRectF shown = mapRectBetweenRects(frame, page, axes.target);
        QVERIFY2(std::abs(shown.width() - 288) < 1, qPrintable(QString::number(shown.width())));
        QVERIFY(std::abs(shown.height() - 288 * frame.height() / frame.width()) < 1);

        plot.items.addObjectItem(PlotObject(new BoxObject(plot.mapPageToPlotRect(QRectF(100, 50, 80, 40)),
                                                          ObjectAttributes())),
                                 kRoot, -1, -1, false);
        QRectF content;
        QVERIFY(plot.groupContentBounds(kRoot, content, 0) > 0);
        const PlotExportRects minimal = plot.exportRects(options(true, false, QSizeF(), 100, true));
        // Minimal white space cuts the source to the items' box with 4 points added on each side;
        // at 100 % the target is still the page.
        QVERIFY(near(minimal.source, content.adjusted(-4, -4, 4, 4)));
        QVERIFY(near(minimal.clip, minimal.source));
        QVERIFY(near(minimal.target, page));
        const PlotExportRects filled = plot.exportRects(options(false, true, QSizeF(500, 0), 100, true));
        QVERIFY(near(filled.source, QRectF(0, 0, 360, 360 * minimal.source.height() / minimal.source.width()), 0.5));
        // The target is the whole page enlarged, placed so that the cut-out part of it falls
        // exactly on the frame.
        QVERIFY(near(mapRectBetweenRects(minimal.source, page, filled.target), filled.source, 1e-6));
    }

    // Placing: pictures keep their place on the page, or move to (50, 25),
    // or are centred, or shrunk; images and tables are centred.
    void placing_data()
    {
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QRectF>("placed");
        QTest::newRow("kept") << QRectF(10, 20, 100, 50) << QRectF(10, 20, 100, 50);
        // A negative left or top moves the picture to (50, 25) with its size kept.
        QTest::newRow("left of the page") << QRectF(-10, 5, 100, 50) << QRectF(50, 25, 100, 50);
        QTest::newRow("above the page") << QRectF(10, -5, 100, 50) << QRectF(50, 25, 100, 50);
        // Lies wholly outside the 375-point page, so it is centred: (375 - 40) / 2 = 167.5.
        QTest::newRow("off the page") << QRectF(500, 500, 40, 40) << QRectF(167.5, 167.5, 40, 40);
        // Twice as wide as the page, so it is halved to 375 x 187.5 and centred in height: (375 -
        // 187.5) / 2 = 93.75.
        QTest::newRow("larger") << QRectF(0, 0, 750, 375) << QRectF(0, 93.75, 375, 187.5);
    }
    void placing()
    {
        QFETCH(QRectF, bounds);
        QFETCH(QRectF, placed);
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot);
        // Added as selected, so that the last check can see the new picture take the selection
        // away from it.
        const int other = plot.items.addObjectItem(
            PlotObject(new BoxObject(QRectF(0, 0, 80, 80), ObjectAttributes())), kRoot, -1, -1, true);
        QVERIFY(!plot.addPictureObject(pictureOver(bounds), kRoot, true));
        const int item = childrenOf(plot, kRoot).last();
        const auto *picture = static_cast<PictureObject *>(objectOf(plot, item));
        QCOMPARE(picture->kind, qint16(AbstractPObject::Picture));
        QVERIFY(near(plot.mapPlotToPageRect(picture->rect), placed));
        // Moving or shrinking changes the object's rectangle on the plot but not the part of the
        // picture it shows.
        QCOMPARE(picture->sourceRect(), QRectF(bounds.toAlignedRect()));
        ObjectAttributes placedAttributes;
        placedAttributes.lineWidth = 1;
        placedAttributes.lineStyle = ObjectAttributes::NoLine;
        QCOMPARE(picture->attributes, placedAttributes);
        QVERIFY(plot.items.order.at(item).flags & PListObject::Selected);
        QVERIFY(!(plot.items.order.at(other).flags & PListObject::Selected));
    }

    void imagesTablesAndPictsAreCentred()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot);
        // The add functions return true on failure, hence the negation. One image pixel becomes
        // one point: 100 x 50 is centred at (375 - 100) / 2 = 137.5 and (375 - 50) / 2 = 162.5.
        QVERIFY(!plot.addImageObject(solidImage(100, 50, Qt::red), kRoot, true));
        const auto *image = static_cast<ImageObject *>(objectOf(plot, childrenOf(plot, kRoot).last()));
        QVERIFY(near(plot.mapPlotToPageRect(image->rect), QRectF(137.5, 162.5, 100, 50)));
        QCOMPARE(image->attributes.lineStyle, qint16(ObjectAttributes::NoLine));

        QVERIFY(!plot.addTableObject(makeTableFromText("a\tb\nc\td", ZPTableDefaults(), false), kRoot, true));
        const int table = childrenOf(plot, kRoot).last();
        QCOMPARE(plot.items.itemKind(table), int(AbstractPObject::Table));
        const QPointF centre = plot.itemBounds(table, 4, false).center();
        QVERIFY2(std::abs(centre.x() - 187.5) < 1 && std::abs(centre.y() - 187.5) < 1,
                 qPrintable(QString("%1 %2").arg(centre.x()).arg(centre.y())));
        QCOMPARE(objectOf(plot, table)->attributes, ObjectAttributes());

        // A PICT's frame comes from its own header: size, top, left, bottom, right.
        QByteArray pict;
        QDataStream out(&pict, QIODevice::WriteOnly);
        // Left 20 to right 120 and top 10 to bottom 60 make 100 x 50, so the result must match the
        // image's place above. QDataStream writes big-endian by default, which is the byte order
        // of PICT data.
        out << qint16(0) << qint16(10) << qint16(20) << qint16(60) << qint16(120) << qint16(0x0011);
        QVERIFY(!plot.addPictObject(pict, kRoot, true));
        const QRectF placed = plot.itemBounds(childrenOf(plot, kRoot).last(), 4, false);
        QVERIFY(near(placed, QRectF(137.5, 162.5, 100, 50)));

        // Nothing to place: nothing added.
        const int before = childrenOf(plot, kRoot).size();
        QVERIFY(plot.addImageObject(QImage(), kRoot, true));
        QVERIFY(plot.addPictureObject(QPicture(), kRoot, true));
        QVERIFY(plot.addTableObject(ZPTable(), kRoot, true));
        // Nine bytes are one short of the five 16-bit values that hold the frame.
        QVERIFY(plot.addPictObject(pict.left(9), kRoot, true));
        QCOMPARE(childrenOf(plot, kRoot).size(), before);
    }

    // One multi-format clipboard per case: the first held format of the
    // five is pasted, the items before deselected, the paste selected.
    void pastePriority_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<int>("kind");
        // In the rows with two formats the expected kind belongs to the one named first. The box
        // comes from the source plot's objects stream, and plain text becomes a table.
        QTest::newRow("objects and image") << QStringList{"objects", "image"} << int(AbstractPObject::Box);
        QTest::newRow("table cells and picture") << QStringList{"cells", "picture"} << int(AbstractPObject::Table);
        QTest::newRow("picture and image") << QStringList{"picture", "image"} << int(AbstractPObject::Picture);
        QTest::newRow("image and text") << QStringList{"image", "text"} << int(AbstractPObject::Image);
        QTest::newRow("text alone") << QStringList{"text"} << int(AbstractPObject::Table);
    }
    void pastePriority()
    {
        QFETCH(QStringList, formats);
        QFETCH(int, kind);
        Plot source(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(source);
        const int box = source.items.addObjectItem(
            PlotObject(new BoxObject(QRectF(0, 0, 800, 800), ObjectAttributes())), kRoot, -1, -1, true);
        QVERIFY(box > 0);
        QMimeData data;
        for (const QString &f : formats) {
            if (f == "objects")
                data.setData(PlotObjectsStream::mimeType(), source.writeObjectsStream(kRoot));
            else if (f == "cells")
                data.setData("corvalumetry/zptable-cells-binary",
                             tableToClipboardBytes(makeTableFromText("1\t2", ZPTableDefaults(), false)));
            else if (f == "picture")
                data.setData("corvalumetry/qpicture", pictureToClipboardBytes(pictureOver(QRectF(10, 10, 50, 50))));
            else if (f == "image")
                data.setImageData(solidImage(20, 10, Qt::blue));
            else
                data.setText("a\tb\r\nc\td\r\n");
        }
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot);
        const int old = plot.items.addObjectItem(
            PlotObject(new BoxObject(QRectF(3200, 3200, 80, 80), ObjectAttributes())), kRoot, -1, -1, true);
        // The old item loses its selection and the new one gains it, yet the plot must report this
        // as a single change.
        QSignalSpy changed(&plot, &Plot::selectionChanged);
        QCOMPARE(PlotClipboard::pasteMimeData(plot, data), 0);
        QCOMPARE(changed.count(), 1);
        const QVector<int> top = childrenOf(plot, kRoot);
        QCOMPARE(top.size(), 2);
        QCOMPARE(plot.items.itemKind(top.last()), kind);
        QVERIFY(plot.items.order.at(top.last()).flags & PListObject::Selected);
        QVERIFY(!(plot.items.order.at(old).flags & PListObject::Selected));
        if (formats == QStringList{"text"}) {
            const QPointF centre = plot.itemBounds(top.last(), 4, false).center();
            QVERIFY(std::abs(centre.x() - 187.5) < 1 && std::abs(centre.y() - 187.5) < 1);
            const auto *table = static_cast<TableObject *>(objectOf(plot, top.last()));
            // The text ends with a line break, which must not add an empty third row.
            QCOMPARE(table->table.rows, 2);
        }

        QMimeData nothing;
        QCOMPARE(PlotClipboard::pasteMimeData(plot, nothing) != 0, true);
        // Text that is present but empty counts as nothing to paste and gives an error too.
        QMimeData emptyText;
        emptyText.setText(QString());
        QCOMPARE(PlotClipboard::pasteMimeData(plot, emptyText) != 0, true);
    }

    // The offer of each platform, with the Windows size limit forced.
    void offers_data()
    {
        QTest::addColumn<int>("offer");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("converter");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("image");
        const int windows = int(PictureOffer::Windows);
        const int big = PlotClipboard::WindowsPictureLimit;
        QTest::newRow("windows") << windows << big << false << QStringList{"corvalumetry/qpicture"} << true;
        QTest::newRow("windows with metafiles")
            << windows << big << true << QStringList{"corvalumetry/qpicture", "image/x-emf"} << true;
        // Over the limit both the picture and the metafile are dropped, and the plain image is
        // what remains.
        QTest::newRow("windows over the limit") << windows << 16 << true << QStringList() << true;
        QTest::newRow("pdf and tiff") << int(PictureOffer::PdfTiff) << 16 << true
                                      << QStringList{"corvalumetry/qpicture", "application/tiff", "application/pdf"}
                                      << false;
        // The same tiny limit and the same converter have no effect here: both matter to the
        // Windows offer alone.
        QTest::newRow("plain") << int(PictureOffer::Plain) << 16 << true << QStringList{"corvalumetry/qpicture"}
                               << true;
    }
    void offers()
    {
        QFETCH(int, offer);
        QFETCH(int, limit);
        QFETCH(bool, converter);
        QFETCH(QStringList, expected);
        QFETCH(bool, image);
        PlotClipboard::setPictureSizeLimit(limit);
        if (converter)
            PlotClipboard::setMetafileConverter([](const QPicture &, double) { return QByteArray("EMF"); });
        std::unique_ptr<QMimeData> made(
            PlotClipboard::pictureMimeData(pictureOver(QRectF(0, 0, 40, 30)), 72, PictureOffer(offer)));
        const QMimeData &data = *made;
        // held is filled in this order, so the expected lists must name their formats in it too.
        const QStringList all{"corvalumetry/qpicture", "image/x-emf", "application/tiff", "application/pdf"};
        QStringList held;
        for (const QString &f : all)
            if (data.hasFormat(f))
                held.append(f);
        QCOMPARE(held, expected);
        QCOMPARE(data.hasImage(), image);
    }

    // A copy of the whole plot: the picture settings' dialog first (Cancel
    // leaves the clipboard alone), the accepted settings kept, no objects
    // stream; the PDF's page is the plot's, the image shows its colours.
    void wholePlotCopy()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(plot, 400, 300);
        plot.addImageObject(solidImage(40, 40, Qt::red), kRoot, false);
        // With nothing selected, the copy takes the whole plot and asks for the picture settings.
        plot.deselectAllItems(kRoot, false);
        QClipboard *board = QGuiApplication::clipboard();
        board->setText("before");
        {
            // The block makes this prompt go before accept is created; its destructor would
            // otherwise clear the new one. A cancelled copy reports true, like a failure.
            ExportDialogAnswer cancel([](ImageExportOptions &) { return false; });
            QVERIFY(PlotClipboard::copy(plot));
            QCOMPARE(board->text(), QStringLiteral("before"));
        }
        ExportDialogAnswer accept([](ImageExportOptions &o) {
            o.scalePercent = 200;
            return true;
        });
        PlotClipboard::setPictureOffer(PictureOffer::PdfTiff);
        std::unique_ptr<QMimeData> pdf(PlotClipboard::copyMimeData(plot));
        QVERIFY(pdf);
        QCOMPARE(AppRecord<ImageExportOptions>::get().scalePercent, 200);
        QVERIFY(!pdf->hasFormat(PlotObjectsStream::mimeType()));
        QTemporaryDir dir;
        QFile file(dir.filePath("copy.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf->data("application/pdf"));
        // Closing writes out the buffered bytes before the other program opens the file.
        file.close();
        QProcess info;
        // Needs pdfinfo on the search path; if it cannot be started, the wait below fails. The PDF
        // page must stay 400 x 300 although the accepted scale is 200 %.
        info.start("pdfinfo", {file.fileName()});
        QVERIFY(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(QRegularExpression("Page size:\\s+400 x 300 pts").match(text).hasMatch(), qPrintable(text));

        PlotClipboard::setPictureOffer(PictureOffer::Plain);
        QVERIFY(!PlotClipboard::copy(plot));
        const QMimeData *held = board->mimeData();
        QVERIFY(held->hasFormat("corvalumetry/qpicture") && !held->hasFormat(PlotObjectsStream::mimeType()));
        const QPicture picture = pictureFromClipboardBytes(held->data("corvalumetry/qpicture"));
        QCOMPARE(picture.boundingRect(), QRect(0, 0, 800, 600));
        const QImage copied = qvariant_cast<QImage>(held->imageData());
        // One pixel more each way than the picture's 800 x 600 frame.
        QCOMPARE(copied.size(), QSize(801, 601));
        // The image sits centred: 180..220 by 130..170 points, twice over.
        QCOMPARE(QColor(copied.pixel(400, 300)), QColor(Qt::red));
        QVERIFY(QColor(copied.pixel(300, 300)) != QColor(Qt::red));
        QVERIFY(QColor(copied.pixel(445, 300)) != QColor(Qt::red));
        // In pixels the image covers 360 to 440 by 260 to 340. This point lies just inside its
        // lower right corner, while 300 and 445 above lie outside to the left and right.
        QCOMPARE(QColor(copied.pixel(435, 335)), QColor(Qt::red));
    }
};


ZP_CORE_TEST_MAIN(PlotClipboardTest)
#include "tst_PlotClipboard.moc"
