/*
 * Checks the embedded pictures and cursors that are looked up by number. Icons 0 to 214 must have
 * distinct resource paths and decode to something visible, with exact paths and sizes for a chosen
 * set, while numbers outside that range give null icons. Cursor numbers fall into two groups,
 * negative ones for standard shapes and 1 to 6 for bitmaps with hot spots, and the rest give the
 * arrow. naturalPixmap() and hasVisiblePixel() turn an icon into pixels that can be measured.
 */
#include "core/ZPCursors.h"
#include "core/ZPIcons.h"

#include <QBitmap>
#include <QImageReader>
#include <QSet>
#include <QtTest>

#include <climits>

namespace {

// Largest pixel size a picture is drawn at; QIcon::pixmap never scales up.
QPixmap naturalPixmap(const QIcon &icon)
{
    // Asking for far more than a picture has returns it at its own size: a 48 x 28 picture comes
    // back as 48 x 28. A picture larger than 1024 either way would be scaled down and break the
    // size checks.
    return icon.pixmap(QSize(1024, 1024));
}

bool hasVisiblePixel(const QImage &image)
{
    // One known format lets qAlpha() read each pixel. An image without an alpha channel becomes
    // fully opaque and counts as visible; a null image has no rows and gives false.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT
private slots:
    void everyIconDecodes();
    void iconPathsAreDistinct();
    void unknownNumbersGiveNullIcons_data();
    void unknownNumbersGiveNullIcons();
    void smallApplicationIcon();
    void picturesOtherWindowsRelyOn_data();
    void picturesOtherWindowsRelyOn();
    void patternsAreTwoToneStencils();
    void standardCursorShapes_data();
    void standardCursorShapes();
    void ownCursors_data();
    void ownCursors();
    void eraserTipIsAtItsHotSpot();
    void applicationPictures_data();
    void applicationPictures();
};

void ResourcesTest::everyIconDecodes()
{
    const ZPIcons icons;
    // Numbers run from 0 without gaps, so 215 icons end at 214. Adding one means changing this
    // count, the loops here and in iconPathsAreDistinct(), and the first unknown number, 215.
    QCOMPARE(icons.count(), 215);
    for (int number = 0; number <= 214; ++number) {
        const QString path = icons.resourcePath(number);
        QVERIFY2(path.startsWith(QLatin1String(":/")), qPrintable(QString::number(number)));
        const QIcon icon = icons.icon(number);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        // A QIcon made from a file name is not null even if the file can't be read, so only a
        // drawn pixmap proves that the picture decodes.
        const QPixmap pixmap = naturalPixmap(icon);
        QVERIFY2(!pixmap.isNull(), qPrintable(path));
        QVERIFY2(!pixmap.size().isEmpty(), qPrintable(path));
        // Only the two spacer pictures may be blank; anything else drawn
        // empty (a missing font, a failed render) shows as a hole.
        if (number != 213 && number != 214)
            QVERIFY2(hasVisiblePixel(pixmap.toImage()), qPrintable(path));
    }
}

void ResourcesTest::iconPathsAreDistinct()
{
    const ZPIcons icons;
    QSet<QString> paths;
    for (int number = 0; number <= 214; ++number)
        paths.insert(icons.resourcePath(number));
    // A set drops repeats, so two numbers sharing one path would leave fewer than 215.
    QCOMPARE(paths.size(), 215);
}

void ResourcesTest::unknownNumbersGiveNullIcons_data()
{
    QTest::addColumn<int>("number");
    // The first number past the end; with -1 it covers both edges of the range.
    QTest::newRow("215") << 215;
    QTest::newRow("-1") << -1;
    QTest::newRow("1000") << 1000;
    QTest::newRow("INT_MIN") << INT_MIN;
}

void ResourcesTest::unknownNumbersGiveNullIcons()
{
    QFETCH(int, number);
    const ZPIcons icons;
    QVERIFY(icons.icon(number).isNull());
    QVERIFY(icons.resourcePath(number).isEmpty());
}

void ResourcesTest::smallApplicationIcon()
{
    const ZPIcons icons;
    const QImage fromIcon = naturalPixmap(icons.icon(193)).toImage();
    const QImage fromFile(QStringLiteral(":/app/resources/app/ZPIcon_16x16.png"));
    QVERIFY(!fromFile.isNull());
    QCOMPARE(fromIcon.size(), QSize(16, 16));
    // QImage's comparison also fails on different formats, so both sides are converted first and
    // only the pixels count.
    QCOMPARE(fromIcon.convertToFormat(QImage::Format_ARGB32),
             fromFile.convertToFormat(QImage::Format_ARGB32));
}

// Pictures that other windows name by path or lay out at a fixed size.
void ResourcesTest::picturesOtherWindowsRelyOn_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    const auto row = [](int number, const char *path, QSize size) {
        // The path doubles as the row's name, so a failure tells which picture it concerns.
        QTest::newRow(path) << number << QString::fromLatin1(path) << size;
    };
    row(1, ":/menu_icons/resources/gallery_menu/Line.png", QSize(32, 32));
    row(32, ":/dataWindow_icons/resources/data_window/Expand_Header.png", QSize(15, 28));
    row(35, ":/dataWindow_icons/resources/data_window/Collapse_Header.png", QSize(15, 46));
    row(38, ":/dataWindow_icons/resources/data_window/Home_Normal.png", QSize(48, 28));
    row(39, ":/dataWindow_icons/resources/data_window/Home_Pressed.png", QSize(48, 28));
    row(44, ":/dataWindow_icons/resources/data_window/Horizontal_Split.png", QSize(15, 11));
    row(45, ":/dataWindow_icons/resources/data_window/Vertical_Split.png", QSize(11, 15));
    row(46, ":/columnFormat_icons/resources/column_format/Color_Well.png", QSize(48, 26));
    row(48, ":/columnFormat_icons/resources/column_format/Color_Well_Selected.png", QSize(48, 26));
    row(49, ":/columnFormat_icons/resources/column_format/Bold_Button_Active.png", QSize(24, 24));
    row(72, ":/columnFormat_icons/resources/column_format/AltFont_Button_Pressed.png", QSize(24, 24));
    row(73, ":/formulaWindow_icons/resources/formula/Sticky_Button.png", QSize(32, 32));
    row(79, ":/dataTool_icons/resources/data_tools/Append_Columns_Small.png", QSize(24, 24));
    row(114, ":/dataTool_icons/resources/data_tools/Sticky_Button_Small_Text_Pressed.png", QSize(24, 24));
    row(120, ":/dataTool_icons/resources/data_tools/Unmask_Button_Small_Pressed.png", QSize(24, 24));
    row(121, ":/calculator_icons/resources/calculator/calc_mode.png", QSize(68, 13));
    row(128, ":/calculator_icons/resources/calculator/Deg_on.png", QSize(33, 19));
    row(131, ":/calculator_icons/resources/calculator/x_icon.png", QSize(16, 16));
    row(133, ":/plotTool_icons/resources/plot_tools/Arrow_Tool.png", QSize(26, 20));
    row(176, ":/plotTool_icons/resources/plot_tools/Zoom_Tool_Off.png", QSize(26, 20));
    row(162, ":/plotTool_icons/resources/plot_tools/Align_Bottom_Transparent.png", QSize(32, 32));
    row(183, ":/plotTool_icons/resources/plot_tools/Bezier_Transparent.png", QSize(24, 20));
    row(184, ":/plotTool_icons/resources/plot_tools/Plot_InteriorTool.png", QSize(30, 17));
    row(186, ":/plotTool_icons/resources/plot_tools/Plot_AxisOptionsTool.png", QSize(30, 17));
    row(187, ":/plot_window/resources/plot_window/ShowPlotTools.png", QSize(19, 13));
    row(188, ":/plot_window/resources/plot_window/HidePlotTools.png", QSize(19, 13));
    row(189, ":/plot_window/resources/plot_window/ExtractData.png", QSize(14, 20));
    row(190, ":/dialogs/resources/dialogs/PlotSizing.png", QSize(138, 92));
    row(191, ":/dialogs/resources/dialogs/ErrorBarImage.png", QSize(55, 166));
    row(192, ":/dialogs/resources/dialogs/CFitView.png", QSize(16, 16));
    row(194, ":/patterns/resources/patterns/HPat32.png", QSize(32, 32));
    row(195, ":/patterns/resources/patterns/VPat32.png", QSize(32, 32));
    row(196, ":/toolbar_icons/resources/toolbar/FileNew_16x16.png", QSize(16, 16));
    row(213, ":/toolbar_icons/resources/toolbar/Empty_16x16.png", QSize(16, 16));
    row(214, ":/toolbar_icons/resources/toolbar/Empty_8x16.png", QSize(8, 16));
}

void ResourcesTest::picturesOtherWindowsRelyOn()
{
    QFETCH(int, number);
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const ZPIcons icons;
    // Three separate promises: the number leads to this path, the file itself has this size, and
    // the icon draws at that size without scaling. Replacing a picture by one of other dimensions
    // fails the last two.
    QCOMPARE(icons.resourcePath(number), path);
    QImageReader reader(path);
    QCOMPARE(reader.size(), size);
    QCOMPARE(naturalPixmap(icons.icon(number)).size(), size);
}

// The plot's display list turns these two into QBitmap stencils: they must
// survive the conversion as stripes across (194) and down (195).
void ResourcesTest::patternsAreTwoToneStencils()
{
    const ZPIcons icons;
    for (int number : {194, 195}) {
        // QBitmap reduces the picture to one bit per pixel; the way back to RGB32 makes those bits
        // readable as plain black or white.
        const QImage stencil = QBitmap::fromImage(naturalPixmap(icons.icon(number)).toImage())
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(stencil.size(), QSize(32, 32));
        int set = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Set bits of a QBitmap come back as black, so black pixels are the ones the
                // stencil paints.
                const bool bit = stencil.pixel(x, y) == qRgb(0, 0, 0);
                set += bit;
                // Stripes: every pixel matches the first of its row (194)
                // or of its column (195).
                const QRgb first = number == 194 ? stencil.pixel(0, y) : stencil.pixel(x, 0);
                QVERIFY2(stencil.pixel(x, y) == first,
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(number).arg(x).arg(y)));
            }
        }
        // An all-white or all-black picture would pass the stripe check too. Requiring between 1
        // and 1023 set pixels out of 32 * 32 = 1024 means that both tones are present.
        QVERIFY(set > 0);
        QVERIFY(set < 32 * 32);
    }
}

void ResourcesTest::standardCursorShapes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("shape");
    QTest::newRow("0") << 0 << int(Qt::ArrowCursor);
    // One past the last bitmap cursor, as -6 below is one past the last standard shape; both fall
    // back to the arrow.
    QTest::newRow("7") << 7 << int(Qt::ArrowCursor);
    QTest::newRow("-1") << -1 << int(Qt::ArrowCursor);
    QTest::newRow("-2") << -2 << int(Qt::IBeamCursor);
    QTest::newRow("-3") << -3 << int(Qt::CrossCursor);
    QTest::newRow("-4") << -4 << int(Qt::SizeHorCursor);
    QTest::newRow("-5") << -5 << int(Qt::SizeVerCursor);
    QTest::newRow("-6") << -6 << int(Qt::ArrowCursor);
    QTest::newRow("INT_MAX") << INT_MAX << int(Qt::ArrowCursor);
}

void ResourcesTest::standardCursorShapes()
{
    QFETCH(int, number);
    QFETCH(int, shape);
    const ZPCursors cursors;
    // The shapes are compared as int because the data column holds int.
    QCOMPARE(int(cursors.cursor(number).shape()), shape);
}

void ResourcesTest::ownCursors_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("eraser") << 1 << QPoint(11, 21);
    // Hot spots are pixel positions counted from the top left corner of the picture.
    QTest::newRow("identify") << 2 << QPoint(15, 15);
    // (-1, -1) in the table: the centre of the 32 x 32 picture
    QTest::newRow("zoom in") << 3 << QPoint(16, 16);
    QTest::newRow("zoom out") << 4 << QPoint(16, 16);
    QTest::newRow("create object") << 5 << QPoint(16, 16);
    QTest::newRow("data select") << 6 << QPoint(16, 16);
}

void ResourcesTest::ownCursors()
{
    QFETCH(int, number);
    QFETCH(QPoint, hotSpot);
    const ZPCursors cursors;
    QCOMPARE(cursors.count(), 6);
    const QCursor cursor = cursors.cursor(number);
    // An unknown number would give an arrow, so the shape is checked before the hot spot and the
    // picture.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), hotSpot);
    QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
    // Without transparency the cursor would show as a solid 32 x 32 square.
    QVERIFY(cursor.pixmap().hasAlphaChannel());
}

void ResourcesTest::eraserTipIsAtItsHotSpot()
{
    const ZPCursors cursors;
    const QImage image = cursors.cursor(1).pixmap().toImage();
    // The same point as the eraser's row in ownCursors_data(). If the picture is redrawn with its
    // tip elsewhere, the hot spot and both tests have to change together.
    QVERIFY(qAlpha(image.pixel(11, 21)) > 0);
}

void ResourcesTest::applicationPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("splash") << QStringLiteral(":/app/resources/app/SplashScreen.png") << QSize(480, 300);
    QTest::newRow("logo") << QStringLiteral(":/app/resources/app/logorust400.png") << QSize(400, 120);
    QTest::newRow("large icon") << QStringLiteral(":/app/resources/app/ZPIconLarge.png") << QSize(128, 128);
}

void ResourcesTest::applicationPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // Loaded by path, without a table in existence.
    ZPIcons::registerResources();
    QImageReader reader(path);
    // canRead() only looks at whether the data seems to be a known format; the image is decoded by
    // read() below, which is checked separately.
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QVERIFY(hasVisiblePixel(image));
}

// QPixmap and QCursor need a GUI application object, so the guiless main used for tests of plain
// data won't do here.
QTEST_MAIN(ResourcesTest)
#include "tst_Resources.moc"
