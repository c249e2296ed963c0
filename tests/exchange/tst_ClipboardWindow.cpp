/*
 * Checks how clipboard data is sorted into a picture, an image, a table or text, and how the
 * clipboard window and its display widget show the result. Some tests put data on the real
 * clipboard and look at the window opened from the menu; others pass a QMimeData straight to
 * ClipboardContents::of(), or a hand-built ClipboardContents to a ClipboardDisplay that is never
 * shown, and read the painted pixels. initTestCase() makes one real data-window copy and keeps its
 * bytes for later tests. init() then resets the clipboard, the remembered position and the
 * recorded prompts before a new main window is made, and cleanup() requires that the clipboard
 * window is gone and that nothing was asked.
 */
#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/PictureConversion.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "datawindow/DataClipboardBlock.h"
#include "datawindow/DataWindow.h"
#include "exchange/ClipboardContents.h"
#include "exchange/ClipboardDisplay.h"
#include "exchange/ClipboardWindow.h"
#include "exchange/PlatformDataObject.h"
#include "exchange/ZPWinEmf.h"
#include "objects/TableClipboard.h"
#include "objects/TableText.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QClipboard>
#include <QDataStream>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextEdit>

#include <cmath>

#include <functional>
#include <iterator>
#include <memory>

namespace {

using Kind = ClipboardContents::Kind;
using Showing = ClipboardDisplay::Showing;

const StreamFormatInfo &formats()
{
    return appSettings().streamFormats;
}

// The inner scope ends the painter, which finishes the recording before the picture is used.
// Bounds set afterwards override those Qt worked out while painting, so the tests know the exact
// rectangle that fitting starts from.
QPicture filledPicture(const QRect &bounds, const QColor &colour)
{
    QPicture picture;
    {
        QPainter p(&picture);
        p.fillRect(bounds, colour);
    }
    picture.setBoundingRect(bounds);
    return picture;
}

QImage filledImage(const QSize &size, const QColor &colour)
{
    // A QImage made from a size holds uninitialised pixels, so the fill has to cover it before
    // anything reads it.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

ZPTable smallTable()
{
    return makeTableFromTextWithDefaults(QStringLiteral("a\tb\n1\t2"), false);
}

// A data-window block's head, then C, R, the whole-columns flag and the
// type codes, and the bytes that follow.
QByteArray blockWithShape(qint32 columns, qint32 rows, const QVector<qint32> &types, int extraBytes)
{
    // The shape is written as given, without matching the number of types to the column count, so
    // that callers can build blocks that contradict themselves. After the head, three columns take
    // 4 + 4 + 1 + 3 * 4 = 21 bytes before the zero bytes start.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DataClipboardBlock::writeHead(out);
    out << columns << rows << qint8(0);
    for (qint32 t : types)
        out << t;
    // Appended behind the stream's back, which works because the stream writes nothing more after
    // this point.
    bytes.append(QByteArray(extraBytes, '\0'));
    return bytes;
}

bool isRed(QRgb pixel)
{
    // The limits leave room for slight blending at scaled edges, yet reject white, whose green and
    // blue are too high, and blue, whose red is too low.
    const QColor c(pixel);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool isDark(QRgb pixel)
{
    // qGray() weighs the channels as (11 r + 16 g + 5 b) / 32, so white gives 255 and black gives
    // 0. A half-covered black line on white comes out near 128 and still counts as dark.
    return qGray(pixel) < 160;
}

// A line one pixel wide, antialiased, darkens a pixel at most a pixel
// away from where it passes.
bool isDarkNear(const QImage &image, const QPoint &p)
{
    // Looks at the 3 by 3 pixels around the point. The bounds test has to come first, since
    // QImage::pixel() must not be asked for a position outside the image.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(p + QPoint(dx, dy)) && isDark(image.pixel(p + QPoint(dx, dy))))
                return true;
    return false;
}

QImage shotOf(QWidget &w)
{
    // grab() paints the widget at once, even if it was never shown, so a call also stands for a
    // paint request; the background drawing test relies on that. RGB32 drops the alpha channel, so
    // the colour tests see opaque pixels.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The clipboard data of each row of the rules' table.
using MakeData = std::function<QMimeData *()>;
// rules_data() refills this and rules() indexes it by the "row" column. Functions are kept rather
// than finished QMimeData objects because the clipboard takes ownership of what it is given, so
// the data is built just before it is handed over.
QVector<MakeData> g_makers;

} // namespace

// The clipboard window: what it shows of each kind of clipboard data, its
// display's drawing, its placement, and closing that only hides it.
class ClipboardWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, and init() and cleanup() around each test function and
    // each of its data rows. A slot ending in _data fills the table for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void rules_data();
    void rules();
    void fitting_data();
    void fitting();
    void displayPixels();
    void largePictureDrawnInTheBackground();
    void tableAndSizeHints();
    void damagedDataShowsTheNote();
    void longTextIsCut();
    void placement_data();
    void placement();
    void closeHidesAndShowingRefreshes();
    void converterMadeAtStartUp();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    QClipboard *board() const { return QGuiApplication::clipboard(); }
    ClipboardWindow *shownWindow();

    // Made anew by init() and destroyed by cleanup(), so no window carries over from one data row
    // to the next.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // What a real copy of 3 columns by 10 data-window cells put on the
    // clipboard.
    QByteArray m_blockBytes;
    // The text that the same copy put beside the block; the rows' table offers it again to show
    // that the block decides, not the text.
    QString m_blockText;
};

void ClipboardWindowTest::initTestCase()
{
    // A local fixture, because init() has not run yet. The block and its text are copied into
    // members, so they outlive both this window and the clipboard's own data object.
    MainWindowFixture fixture;
    DataWindow *data = app()->createDataWindow(3, 10, NewWindowFlag::Shown);
    QVERIFY(data);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 10; ++r)
            data->worksheet()->setCellValue(r, c, r + 10 * c);
    data->doSelectAll();
    data->doCopy(false);
    const QMimeData *copied = board()->mimeData();
    QVERIFY(copied);
    QVERIFY(copied->hasFormat(formats().dataWindowMime));
    m_blockBytes = copied->data(formats().dataWindowMime);
    m_blockText = copied->text();
    int rows = 0, columns = 0;
    // A false result is the good case here: the rows and columns it filled in are compared right
    // after it.
    QVERIFY(!clipboardBlockSize(m_blockBytes, rows, columns));
    QCOMPARE(columns, 3);
    QCOMPARE(rows, 10);
}

void ClipboardWindowTest::init()
{
    RecordingPromptService::installed()->clear();
    // Slot 4 holds the clipboard window's remembered position, and (-1, -1) stands for none, which
    // leads to a centred first show. Without this reset a position set by placement() would carry
    // over to later tests.
    app()->startupWindows.positions[4] = QPoint(-1, -1);
    board()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void ClipboardWindowTest::cleanup()
{
    m_fixture.reset();
    // Destroying the main window must also take the clipboard window's frame with it and leave
    // this reference null; the next test counts on starting without one.
    QVERIFY(!app()->clipboardRef);
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
}

ClipboardWindow *ClipboardWindowTest::shownWindow()
{
    // Goes through the menu action, as a user would. In these tests it is triggered only while the
    // window is not yet made or is hidden. A null result means that it did not become visible, so
    // callers check it before use.
    app()->action(171)->trigger();   // Windows > Clipboard
    ClipboardWindow *w = app()->clipboardWindow();
    return w && w->isVisible() ? w : nullptr;
}

void ClipboardWindowTest::rules_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    const QString note = QStringLiteral("\n\n      Empty Clipboard!");
    const QImage image = filledImage(QSize(30, 20), Qt::blue);
    const QByteArray picture = pictureToClipboardBytes(filledPicture(QRect(0, 0, 40, 30), Qt::red));
    const QByteArray block = m_blockBytes;
    const QString blockText = m_blockText;
    g_makers.clear();
    // The index is stored before the maker is appended, so the first row gets 0 and matches its
    // place in g_makers. The makers run after this function has returned, which is why they
    // capture their bytes and images by value.
    auto row = [&](const char *name, Kind kind, const QString &text, MakeData make) {
        QTest::newRow(name) << g_makers.size() << int(kind) << text;
        g_makers.append(std::move(make));
    };
    row("picture record beside an image", Kind::Picture, QString(), [=] {
        auto *d = new QMimeData;
        d->setData(formats().pictureMime, picture);
        d->setImageData(image);
        return d;
    });
    // Half a record cannot be read, and the expected result is the note, not the image beside it:
    // once a picture record is offered, there is no falling back to another format.
    row("unreadable picture record beside an image", Kind::Text, note, [=] {
        auto *d = new QMimeData;
        d->setData(formats().pictureMime, picture.left(picture.size() / 2));
        d->setImageData(image);
        return d;
    });
    // A record of no bytes still counts as offered, so the text beside it is not shown either.
    row("empty picture record", Kind::Text, note, [=] {
        auto *d = new QMimeData;
        d->setData(formats().pictureMime, QByteArray());
        d->setText(QStringLiteral("beside it"));
        return d;
    });
    row("image", Kind::Image, QString(), [=] {
        auto *d = new QMimeData;
        d->setImageData(image);
        d->setText(QStringLiteral("beside it"));
        return d;
    });
    row("data-window cells 3 x 10", Kind::Text, QStringLiteral("\n\n\n3 Columns x 10 Rows"), [=] {
        auto *d = new QMimeData;
        d->setData(formats().dataWindowMime, block);
        d->setText(blockText);
        return d;
    });
    // The head and shape are complete and announce 3 columns by 10 rows, but just 40 zero bytes
    // follow. The note is expected even though a usable text lies beside the block.
    row("data-window block without its columns", Kind::Text, note, [=] {
        auto *d = new QMimeData;
        d->setData(formats().dataWindowMime, blockWithShape(3, 10, {3, 3, 3}, 40));
        d->setText(blockText);
        return d;
    });
    // The 1000 bytes that follow keep the block from being merely short, so the negative column
    // count is what gets tested. The unknown type below is padded in the same way.
    row("data-window block of no columns", Kind::Text, note, [=] {
        auto *d = new QMimeData;
        d->setData(formats().dataWindowMime, blockWithShape(-3, 10, {}, 1000));
        return d;
    });
    row("data-window block of an unknown type", Kind::Text, note, [=] {
        auto *d = new QMimeData;
        d->setData(formats().dataWindowMime, blockWithShape(1, 1, {99}, 1000));
        return d;
    });
    row("table cells", Kind::Table, QString(), [=] {
        auto *d = new QMimeData;
        d->setData(formats().tableCellsMime, tableToClipboardBytes(smallTable()));
        d->setText(QStringLiteral("beside it"));
        return d;
    });
    // Cutting the last 7 bytes leaves the start of the record intact, so the reader has to notice
    // the missing end rather than show a partial table or turn to the text.
    row("damaged table cells", Kind::Text, note, [=] {
        const QByteArray cells = tableToClipboardBytes(smallTable());
        auto *d = new QMimeData;
        d->setData(formats().tableCellsMime, cells.left(cells.size() - 7));
        d->setText(QStringLiteral("beside it"));
        return d;
    });
    row("table styles", Kind::Text, QStringLiteral("\n\n      Table Style"), [=] {
        auto *d = new QMimeData;
        d->setData(formats().tableStylesMime, tableStylesToClipboardBytes(smallTable()));
        return d;
    });
    row("damaged table styles", Kind::Text, note, [=] {
        const QByteArray styles = tableStylesToClipboardBytes(smallTable());
        auto *d = new QMimeData;
        d->setData(formats().tableStylesMime, styles.left(styles.size() - 3));
        return d;
    });
    // The marker format turns tab-separated text into a table. Without it, as in the next row,
    // such text stays text.
    row("text table", Kind::Table, QString(), [=] {
        auto *d = new QMimeData;
        d->setData(formats().textTableMime, QByteArray("1"));
        d->setText(QStringLiteral("x\ty\r\n1\t2\r\n"));
        return d;
    });
    // Each tab becomes one space and each CR LF becomes a single LF. The two tabs between "three"
    // and "four" therefore give two spaces; they are not merged.
    row("plain text with tabs", Kind::Text, QStringLiteral("one two\nthree  four\n"), [=] {
        auto *d = new QMimeData;
        d->setText(QStringLiteral("one\ttwo\r\nthree\t\tfour\r\n"));
        return d;
    });
    row("empty text", Kind::Text, note, [=] {
        auto *d = new QMimeData;
        d->setText(QString());
        return d;
    });
    row("empty", Kind::Text, note, [] { return new QMimeData; });
    row("another program's format only", Kind::Text, note, [] {
        auto *d = new QMimeData;
        d->setData(QStringLiteral("application/x-other"), QByteArray("bytes"));
        return d;
    });
}

void ClipboardWindowTest::rules()
{
    QFETCH(int, row);
    QFETCH(int, kind);
    QFETCH(QString, text);
    ClipboardWindow *w = shownWindow();
    QVERIFY(w);
    QVERIFY(row < g_makers.size());
    // Another program's data would reach the window the same way: a
    // change of the clipboard, read as it stands.
    board()->setMimeData(g_makers.at(row)());
    // The note is of kind Text as well, so rows for damaged or empty data take this branch too.
    // The text edit and the display exclude each other, and the hidden one must also be emptied of
    // earlier contents.
    if (Kind(kind) == Kind::Text) {
        QVERIFY(w->textEdit()->isVisible());
        QVERIFY(!w->display()->isVisible());
        QCOMPARE(w->textEdit()->toPlainText(), text);
        QCOMPARE(w->display()->showing(), Showing::Nothing);
    } else {
        QVERIFY(!w->textEdit()->isVisible());
        QVERIFY(w->textEdit()->toPlainText().isEmpty());
        QVERIFY(w->display()->isVisible());
        const Showing expected = Kind(kind) == Kind::Picture ? Showing::Picture
                                 : Kind(kind) == Kind::Image ? Showing::Image
                                                             : Showing::Table;
        QCOMPARE(w->display()->showing(), expected);
    }
    // Nothing the clipboard holds asks the user anything.
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
}

void ClipboardWindowTest::fitting_data()
{
    QTest::addColumn<QRectF>("content");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QRectF>("expected");
    const QRectF area(0, 0, 300, 200);
    QTest::newRow("twice as wide") << QRectF(0, 0, 600, 100) << area << QRectF(0, 0, 300, 50);
    // At the area's width of 300 the height would be 500 * 300 / 600 = 250, more than 200. The
    // height decides instead: 200 high and 600 * 200 / 500 = 240 wide. The offset (10, 10) is
    // dropped because the content is scaled.
    QTest::newRow("wider, and too tall at the area's width")
        << QRectF(10, 10, 600, 500) << area << QRectF(0, 0, 240, 200);
    QTest::newRow("taller than wide") << QRectF(0, 0, 100, 400) << area << QRectF(0, 0, 50, 200);
    // At the full height of 200 the width would be 300 * 200 / 310, about 193.5, more than 100. So
    // the width decides, and the height becomes 310 * 100 / 300.
    QTest::newRow("taller, and too wide at the area's height")
        << QRectF(0, 0, 300, 310) << QRectF(0, 0, 100, 200) << QRectF(0, 0, 100, 310.0 / 3);
    // Content that fits is returned untouched, offset included, and is not enlarged. Equal size
    // counts as fitting, as the next row shows.
    QTest::newRow("fits") << QRectF(5, 5, 100, 50) << area << QRectF(5, 5, 100, 50);
    QTest::newRow("as large as the area") << QRectF(0, 0, 300, 200) << area << QRectF(0, 0, 300, 200);
    // A side of zero gives no ratio to keep, so the rectangle comes back as it is, even where the
    // other side exceeds the area. Scaling it would divide by zero.
    QTest::newRow("zero height") << QRectF(0, 0, 600, 0) << area << QRectF(0, 0, 600, 0);
    QTest::newRow("zero width") << QRectF(0, 0, 0, 900) << area << QRectF(0, 0, 0, 900);
    QTest::newRow("into no area") << QRectF(0, 0, 600, 100) << QRectF(0, 0, 0, 0) << QRectF(0, 0, 0, 0);
}

void ClipboardWindowTest::fitting()
{
    QFETCH(QRectF, content);
    QFETCH(QRectF, area);
    QFETCH(QRectF, expected);
    const QRectF fitted = ClipboardDisplay::fittedRect(content, area);
    QVERIFY(std::isfinite(fitted.width()) && std::isfinite(fitted.height()));
    // A tolerance is needed because a height such as 310 / 3 has no exact binary value.
    QVERIFY2(std::abs(fitted.left() - expected.left()) < 1e-9 && std::abs(fitted.top() - expected.top()) < 1e-9
                 && std::abs(fitted.width() - expected.width()) < 1e-9
                 && std::abs(fitted.height() - expected.height()) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(fitted.left())
                            .arg(fitted.top())
                            .arg(fitted.width())
                            .arg(fitted.height())));
    // The mapping a picture of that content is drawn with stays finite.
    const QTransform t = ClipboardDisplay::pictureMapping(content, area);
    // m11 and m22 are the scale factors, dx and dy the shift. The rows with a zero side or an
    // empty area are where a division could make them infinite or undefined.
    QVERIFY(std::isfinite(t.m11()) && std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy()));
}

void ClipboardWindowTest::displayPixels()
{
    ClipboardDisplay display;
    display.resize(300, 200);

    // Twice as wide as the display, its bounds away from the origin: drawn
    // from the top-left corner at the display's width, the ratio kept.
    {
        // 600 by 100 is drawn at half scale as 300 by 50, and the corner (40, 20) is moved to (0,
        // 0). The red points stay a pixel or more inside that rectangle and the others lie below y
        // = 50, so blended edge pixels are not tested.
        ClipboardContents c;
        c.kind = Kind::Picture;
        c.picture = filledPicture(QRect(40, 20, 600, 100), Qt::red);
        display.setContents(c);
    }
    QImage shot = shotOf(display);
    QCOMPARE(shot.size(), QSize(300, 200));
    for (const QPoint p : {QPoint(1, 1), QPoint(150, 25), QPoint(298, 48)})
        QVERIFY2(isRed(shot.pixel(p)), qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    for (const QPoint p : {QPoint(150, 52), QPoint(150, 150), QPoint(5, 190)})
        QVERIFY2(!isRed(shot.pixel(p)), qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));

    // A small picture: unscaled, its bounds' corner at the top-left.
    {
        // Without scaling the 50 by 30 pixels land exactly on x 0 to 49 and y 0 to 29, so the
        // corners themselves can be tested.
        ClipboardContents c;
        c.kind = Kind::Picture;
        c.picture = filledPicture(QRect(10, 10, 50, 30), Qt::red);
        display.setContents(c);
    }
    shot = shotOf(display);
    for (const QPoint p : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 29), QPoint(49, 29)})
        QVERIFY2(isRed(shot.pixel(p)), qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    for (const QPoint p : {QPoint(51, 5), QPoint(5, 31), QPoint(60, 40), QPoint(150, 100)})
        QVERIFY2(!isRed(shot.pixel(p)), qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));

    // An image twice as wide: the same fitting.
    {
        ClipboardContents c;
        c.kind = Kind::Image;
        c.image = filledImage(QSize(600, 100), Qt::red);
        display.setContents(c);
    }
    shot = shotOf(display);
    QVERIFY(isRed(shot.pixel(150, 25)) && isRed(shot.pixel(298, 47)));
    QVERIFY(!isRed(shot.pixel(150, 53)));

    // Nothing: the two diagonals.
    display.clearContents();
    QCOMPARE(display.showing(), Showing::Nothing);
    shot = shotOf(display);
    // In a 300 by 200 widget the falling diagonal is y = 2x / 3, which passes (30, 20), (150, 100)
    // and (270, 180). The rising one mirrors it and passes close to (30, 179) and (270, 19). The
    // second list holds points far from both lines.
    for (const QPoint p : {QPoint(30, 20), QPoint(150, 100), QPoint(270, 180), QPoint(30, 179), QPoint(270, 19)})
        QVERIFY2(isDarkNear(shot, p), qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    for (const QPoint p : {QPoint(150, 30), QPoint(30, 100), QPoint(270, 100), QPoint(150, 170)})
        QVERIFY2(!isDarkNear(shot, p), qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
}

void ClipboardWindowTest::largePictureDrawnInTheBackground()
{
    ClipboardDisplay display;
    display.resize(300, 200);
    // With 0 even this small picture goes through the background path; the checks after the first
    // paint depend on that.
    display.setBackgroundBytes(0);
    ClipboardContents red;
    red.kind = Kind::Picture;
    // With a text, as a plot's picture has: fonts are looked up and drawn
    // in the other thread too.
    {
        QPainter p(&red.picture);
        p.fillRect(QRect(40, 20, 600, 100), Qt::red);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
        // At half scale the text's centre falls at x = (450 - 40) / 2 = 205, clear of the points
        // at x 1, 150 and 298 that must be plain red.
        p.drawText(QRect(300, 20, 300, 100), Qt::AlignCenter, QStringLiteral("Data 1"));
    }
    red.picture.setBoundingRect(QRect(40, 20, 600, 100));
    display.setContents(red);
    // Connected before the first paint, which starts the drawing, so the signal cannot be missed.
    // wait() runs the event loop and returns as soon as the signal comes; the 60 seconds are just
    // an upper limit for slow machines.
    QSignalSpy drawn(&display, &ClipboardDisplay::pictureDrawn);
    // The first paint asks for the drawing and shows nothing of it yet.
    QImage shot = shotOf(display);
    QVERIFY(!isRed(shot.pixel(150, 25)));
    QVERIFY(display.isDrawingPicture());
    QVERIFY(drawn.wait(60000));
    QCOMPARE(drawn.count(), 1);
    shot = shotOf(display);
    // The same pixels as a picture drawn at once.
    QVERIFY(isRed(shot.pixel(1, 1)) && isRed(shot.pixel(150, 25)) && isRed(shot.pixel(298, 48)));
    QVERIFY(!isRed(shot.pixel(150, 52)));
    QVERIFY(!display.isDrawingPicture());

    // Contents that change while a drawing is under way: only the latest
    // arrives.
    ClipboardContents blue = red;
    blue.picture = filledPicture(QRect(0, 0, 600, 100), Qt::blue);
    // The paint of red starts its drawing, and blue is set and asked for before red's result has
    // been taken in. Clearing the spy drops the earlier arrival, so the final count of 1 stands
    // for blue alone.
    display.setContents(red);
    shotOf(display);
    display.setContents(blue);
    shotOf(display);
    drawn.clear();
    QVERIFY(drawn.wait(60000));
    shot = shotOf(display);
    QCOMPARE(QColor(shot.pixel(150, 25)), QColor(Qt::blue));
    // Waits until no drawing is left before counting, so that a late result for red would still be
    // noticed.
    QTRY_VERIFY_WITH_TIMEOUT(!display.isDrawingPicture(), 60000);
    QCOMPARE(drawn.count(), 1);

    // Cleared while drawing: nothing arrives, the cross is drawn.
    display.setContents(red);
    shotOf(display);
    display.clearContents();
    QTRY_VERIFY_WITH_TIMEOUT(!display.isDrawingPicture(), 60000);
    // Delivers whatever is still queued for this thread. The count must stay at the 1 left from
    // blue, and both diagonals cross at the centre point tested below.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(drawn.count(), 1);
    QVERIFY(isDarkNear(shotOf(display), QPoint(150, 100)));
}

void ClipboardWindowTest::tableAndSizeHints()
{
    ClipboardDisplay display;
    // 200 by 100 is the hint while nothing is shown; the end of this test checks that it comes
    // back once a note replaces the contents.
    QCOMPARE(display.sizeHint(), QSize(200, 100));
    display.resize(300, 200);
    QMimeData data;
    data.setData(formats().tableCellsMime, tableToClipboardBytes(smallTable()));
    const ClipboardContents table = ClipboardContents::of(&data);
    QCOMPARE(table.kind, Kind::Table);
    QVERIFY(!table.table.bounds.isEmpty());
    display.setContents(table);
    QCOMPARE(display.sizeHint(), table.table.bounds.size().toSize());
    // The table's texts are drawn inside its bounds from the top-left
    // corner; nothing below them.
    const QImage shot = shotOf(display);
    const QRect bounds = table.table.bounds.toAlignedRect();
    // Counting dark pixels avoids depending on the font's exact shapes. The margin of 2 allows for
    // lines and smoothing at the edge of the bounds; the low limit of 10 just proves that
    // something was drawn.
    int inside = 0, outside = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (isDark(shot.pixel(x, y)))
                ++(bounds.adjusted(-2, -2, 2, 2).contains(x, y) ? inside : outside);
    QVERIFY(inside > 10);
    QCOMPARE(outside, 0);

    ClipboardContents image;
    image.kind = Kind::Image;
    image.image = filledImage(QSize(31, 17), Qt::red);
    display.setContents(image);
    QCOMPARE(display.sizeHint(), QSize(31, 17));
    ClipboardContents picture;
    picture.kind = Kind::Picture;
    picture.picture = filledPicture(QRect(10, 10, 50, 30), Qt::red);
    display.setContents(picture);
    // The hint is the size of the picture's bounds, here 50 by 30; their offset of (10, 10) does
    // not count.
    QCOMPARE(display.sizeHint(), QSize(50, 30));
    display.setContents(ClipboardContents::note());
    QCOMPARE(display.showing(), Showing::Nothing);
    QCOMPARE(display.sizeHint(), QSize(200, 100));
}

void ClipboardWindowTest::damagedDataShowsTheNote()
{
    // Every cut of each of the program's formats, and random changes of
    // its bytes, as another program might offer them: the display shows
    // the format's contents or the note, draws it, and asks nothing.
    struct Format
    {
        QString mime;
        QByteArray bytes;
        // What the intact bytes are shown as. Data-window cells and table styles appear as a short
        // text, so theirs is Text.
        Kind kind;
    };
    const Format all[] = {
        {formats().pictureMime, pictureToClipboardBytes(filledPicture(QRect(3, 4, 50, 30), Qt::red)), Kind::Picture},
        {formats().dataWindowMime, m_blockBytes, Kind::Text},
        {formats().tableCellsMime, tableToClipboardBytes(smallTable()), Kind::Table},
        {formats().tableStylesMime, tableStylesToClipboardBytes(smallTable()), Kind::Text},
    };
    const QRegularExpression blockSize(QStringLiteral("^\\n\\n\\n(\\d+) Columns x (\\d+) Rows$"));
    // The fixed seed gives the same changed bytes on each run, so a failing input can be produced
    // again.
    QRandomGenerator random(159);
    ClipboardDisplay display;
    display.resize(300, 200);
    int shown = 0;
    for (const Format &f : all) {
        // Holds the intact bytes, each shorter beginning of them down to no bytes at all, and 400
        // copies with one to four random writes. A write may hit the same position twice or store
        // the value already there, so some copies can remain readable.
        QVector<QByteArray> inputs{f.bytes};
        for (int n = 0; n < f.bytes.size(); ++n)
            inputs.append(f.bytes.left(n));
        for (int i = 0; i < 400; ++i) {
            QByteArray b = f.bytes;
            const int changes = 1 + int(random.bounded(4));
            for (int k = 0; k < changes; ++k)
                b[int(random.bounded(b.size()))] = char(random.bounded(256));
            inputs.append(b);
        }
        for (const QByteArray &bytes : qAsConst(inputs)) {
            QMimeData data;
            data.setData(f.mime, bytes);
            const ClipboardContents c = ClipboardContents::of(&data);
            // A changed byte may still leave valid data, so either outcome is accepted. What must
            // not happen is that one format's bytes come out as another kind.
            QVERIFY2(c.kind == f.kind || c.isNote(), qPrintable(f.mime));
            if (f.mime == formats().dataWindowMime && !c.isNote()) {
                const QRegularExpressionMatch m = blockSize.match(c.text);
                QVERIFY2(m.hasMatch(), qPrintable(c.text));
                // Damage may alter the announced size, but a block that is accepted has to stay
                // within the column and row limits. A number too large for an int makes toInt()
                // return 0 and fails the lower limit.
                QVERIFY(m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= AbstractDataColumn::maxColumns);
                QVERIFY(m.captured(2).toInt() >= 1 && m.captured(2).toInt() <= AbstractDataColumn::maxRows);
            }
            if (!c.isNote())
                ++shown;
            display.setContents(c);
            shotOf(display);
        }
    }
    // The intact bytes of each were shown.
    QVERIFY(shown >= int(std::size(all)));
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
}

void ClipboardWindowTest::longTextIsCut()
{
    // A million copied rows of text: the window shows their beginning.
    QString rows;
    // Each row has at least five characters, so the text far exceeds the limit. r % 977 equals r
    // at the start, which gives the expected "0 0", "1 1" and "2 2".
    for (int r = 0; r < 100000; ++r)
        rows += QStringLiteral("%1\t%2\r\n").arg(r).arg(r % 977);
    QMimeData data;
    data.setText(rows);
    const ClipboardContents c = ClipboardContents::of(&data);
    QCOMPARE(c.kind, Kind::Text);
    QVERIFY(c.text.startsWith(QStringLiteral("0 0\n1 1\n2 2\n")));
    QVERIFY(c.text.endsWith(QChar(0x2026)));
    // At most 100000 characters of text plus the one ellipsis character. A text of exactly 100000
    // characters, tested below, is not cut and gets no ellipsis.
    QVERIFY(c.text.size() <= 100001);
    QVERIFY(!c.text.contains(QLatin1Char('\t')) && !c.text.contains(QLatin1Char('\r')));
    // Just short enough: whole.
    const QString shortEnough(100000, QLatin1Char('x'));
    data.setText(shortEnough);
    QCOMPARE(ClipboardContents::of(&data).text, shortEnough);
}

void ClipboardWindowTest::placement_data()
{
    // The frame is 300 by 200 after the first show. "gap" rows put the
    // remembered position that many pixels from the area's right edge
    // (measured from the frame's right edge).
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("atRemembered");
    QTest::newRow("none: centred") << "none" << 0 << false;
    QTest::newRow("inside") << "inside" << 0 << true;
    // If the area's right() is 1919, a gap of 20 gives x = 1919 - 300 - 20 = 1599, which is kept.
    // A gap of 19 gives 1600, and the frame is centred instead.
    QTest::newRow("20-pixel strip free") << "gap" << 20 << true;
    QTest::newRow("19 pixels from the right") << "gap" << 19 << false;
    QTest::newRow("at the top") << "y" << 0 << true;
    QTest::newRow("above the top") << "y" << -1 << false;
    // If the area's bottom() is 1079, the value 0 gives y = 1079 - 200 = 879, which is kept; the
    // value 1 gives 880 and leads to centring.
    QTest::newRow("flush with the bottom") << "bottom" << 0 << true;
    QTest::newRow("past the bottom") << "bottom" << 1 << false;
    // For an area starting at (0, 0) this position is (-1, 80). It shares its x with the mark for
    // "none" but is refused for lying outside the area.
    QTest::newRow("left of the area") << "x" << -1 << false;
    QTest::newRow("far off screen") << "far" << 0 << false;
}

void ClipboardWindowTest::placement()
{
    QFETCH(QString, remembered);
    QFETCH(int, value);
    QFETCH(bool, atRemembered);
    const QSize size(300, 200);
    const QRect a = app()->availableGeometry();
    QPoint p(-1, -1);
    if (remembered == QLatin1String("inside"))
        p = a.topLeft() + QPoint(100, 80);
    else if (remembered == QLatin1String("gap"))
        p = QPoint(a.right() - size.width() - value, a.top() + 80);
    else if (remembered == QLatin1String("y"))
        p = QPoint(a.left() + 100, a.top() + value);
    else if (remembered == QLatin1String("bottom"))
        p = QPoint(a.left() + 100, a.bottom() - size.height() + value);
    else if (remembered == QLatin1String("x"))
        p = QPoint(a.left() + value, a.top() + 80);
    else if (remembered == QLatin1String("far"))
        p = QPoint(-5000, 9000);
    // Has to be set before the window is first shown, since that is when the position is used.
    app()->startupWindows.positions[4] = p;

    ClipboardWindow *w = shownWindow();
    QVERIFY(w);
    QVERIFY(!w->firstShowPending());
    // The frame is a separate widget around the clipboard window, and it is the frame that is
    // placed and sized.
    QWidget *frame = app()->clipboardRef;
    QVERIFY(frame && frame != w);
    QCOMPARE(frame->size(), size);
    const QPoint centred(a.center().x() - size.width() / 2, a.center().y() - size.height() / 2);
    QCOMPARE(frame->pos(), atRemembered ? p : centred);

    // Later shows leave the place and size to the user.
    frame->move(frame->pos() + QPoint(7, 9));
    frame->resize(320, 230);
    const QPoint moved = frame->pos();
    app()->showHideClipboardWindow(false);
    app()->showHideClipboardWindow(true);
    QCOMPARE(frame->pos(), moved);
    QCOMPARE(frame->size(), QSize(320, 230));
}

void ClipboardWindowTest::closeHidesAndShowingRefreshes()
{
    QVERIFY(!app()->clipboardWindow());
    board()->setText(QStringLiteral("one\ttwo"));
    ClipboardWindow *w = shownWindow();
    QVERIFY(w);
    // QPointers turn null when their object is destroyed, so they show below whether hiding has
    // deleted the window or its frame.
    const QPointer<ClipboardWindow> made = w;
    const QPointer<QWidget> frame = app()->clipboardRef;
    QCOMPARE(w->kind, WindowKind::Clipboard);
    QCOMPARE(w->name, QStringLiteral("Clipboard"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Clipboard[*]"));
    // Deleting on close is switched on, so the window survives only because its frame refuses the
    // close event below.
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(w->textEdit()->isReadOnly());
    QCOMPARE(w->textEdit()->tabStopDistance(), 40.0);
    // Shown, it reads the clipboard as it stands.
    QCOMPARE(w->textEdit()->toPlainText(), QStringLiteral("one two"));

    // It follows every change while shown.
    board()->setText(QStringLiteral("three"));
    QCOMPARE(w->textEdit()->toPlainText(), QStringLiteral("three"));
    board()->clear();
    QCOMPARE(w->textEdit()->toPlainText(), QStringLiteral("\n\n      Empty Clipboard!"));
    QVERIFY(!w->display()->isVisible());

    // The close button only hides it, telling its users first.
    QSignalSpy hiding(w, &ClipboardWindow::aboutToHide);
    QVERIFY(!frame->close());
    // A deletion asked for with deleteLater() would otherwise wait for the event loop, and the
    // pointers would still look valid. Running it here makes the two checks that follow
    // meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(made);
    QVERIFY(frame);
    QVERIFY(!frame->isVisible());
    QCOMPARE(hiding.count(), 1);

    // Showing it again shows what the clipboard holds now.
    QMimeData *image = new QMimeData;
    image->setImageData(filledImage(QSize(20, 20), Qt::red));
    board()->setMimeData(image);
    QVERIFY(shownWindow());
    QCOMPARE(app()->clipboardWindow(), made.data());
    QCOMPARE(w->display()->showing(), Showing::Image);
    QVERIFY(w->display()->isVisible());
    QVERIFY(!w->textEdit()->isVisible());

    // File > Close hides it too, and answers closed.
    QVERIFY(w->doClose(false));
    QVERIFY(made);
    QVERIFY(!frame->isVisible());
    QCOMPARE(hiding.count(), 2);
    // Refuses the close, yet announces the hiding once more even though the frame is already
    // hidden, which brings the count to 3.
    QVERIFY(!w->okToClose());
    QCOMPARE(hiding.count(), 3);
}

void ClipboardWindowTest::converterMadeAtStartUp()
{
    // At least two main windows have been made by now, one in initTestCase() and one in init(). A
    // count of exactly one therefore also shows that making a window adds no further converter.
    QCOMPARE(app()->emfConverters.size(), 1);
    const ZPWinEmf *emf = app()->emfConverters.first();
    QVERIFY(emf);
    QCOMPARE(emf->mimeForFormat(enhancedMetafileFormat()), QStringLiteral("image/x-emf"));
}

// The .moc include after this is needed because a class with Q_OBJECT is defined in this source
// file rather than in a header.
ZP_TEST_MAIN(ClipboardWindowTest)
#include "tst_ClipboardWindow.moc"
