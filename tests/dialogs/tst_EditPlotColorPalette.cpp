// Edit Color Palette: loading the documents that Python's struct module
// wrote (tests/files/fixtures/color_palettes.py), saving, resetting, and
// the printed sheet as pdftoppm rasterises the printer's PDF output.
#include "core/ColorPalette.h"
#include "dialogs/EditPlotColorPalette.h"
#include "files/ColorPaletteFile.h"
#include "plotwindow/pickers/ColorPaletteWidget.h"
#include "support/CoreTestMain.h"
#include "support/DialogField.h"
#include "support/InstalledScriptedDialogs.h"
#include "support/ModalDialogDriver.h"
#include "support/PaletteFixtures.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Basic colours with a red of 250, further colours of value 220 at most,
// so that no further colour can pass for a basic one.
QVector<QColor> distinctPalette()
{
    QVector<QColor> colors;
    for (int i = 0; i < 8; ++i)
        colors.append(QColor(250, 30 * i, 5));
    // The value runs from 100 to 219, so no channel exceeds 219 and red stays at least 31 below
    // the 250 of the basic colours, well beyond the tolerances used here. Steps of 37 degrees do
    // not repeat a hue within the 64 entries. Entry 8 gets hue 296 and value 204.
    for (int i = 8; i < ColorPaletteSize; ++i)
        colors.append(QColor::fromHsv((i * 37) % 360, 200, 100 + (i * 13) % 120));
    return colors;
}

void clickButton(QWidget *d, const char *name)
{
    field<QPushButton>(d, name)->click();
}

bool near(QRgb a, const QColor &b, int tolerance)
{
    // Each channel must be within the tolerance by itself, so a large error in one cannot be
    // balanced by the others. Alpha is ignored.
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

class EditPlotColorPaletteTest : public QObject
{
    Q_OBJECT

    InstalledScriptedDialogs m_files;
    // Members are initialised in the order they are declared, so m_files has to stay above this
    // line.
    ScriptedDocumentDialogs *const m_dialogs = m_files.dialogs;
    RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

private slots:
    // Qt Test calls init() before every test function and also before every data row, so the rows
    // of the load test each start from a reset.
    void init() { m_files.reset(); }

    void loadTakesOnlyWholePalettes_data();
    void loadTakesOnlyWholePalettes();
    void defaultsThenCancelKeepsThePalette();
    void saveWritesAllSeventyTwo();
    void printsTheSixtyFourCells();
};

void EditPlotColorPaletteTest::loadTakesOnlyWholePalettes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("taken");
    // The number of the one message expected, or -1 when no message may appear.
    QTest::addColumn<int>("message");

    QTest::newRow("72 colours") << paletteFixture("palette_72.yct") << true << -1;
    QTest::newRow("71 colours") << paletteFixture("palette_71.yct") << false << 18;
    QTest::newRow("73 colours") << paletteFixture("palette_73.yct") << false << 18;
    // A foreign document is refused without a numbered message, unlike a palette of the wrong
    // length, which gives message 18.
    QTest::newRow("another kind of document") << paletteFixture("palette_foreign.yct") << false << -1;
    QTest::newRow("cancelled") << QString() << false << -1;
}

void EditPlotColorPaletteTest::loadTakesOnlyWholePalettes()
{
    QFETCH(QString, path);
    QFETCH(bool, taken);
    QFETCH(int, message);
    QVector<QColor> palette = distinctPalette();
    EditPlotColorPalette d(&palette);
    QCOMPARE(d.windowTitle(), QStringLiteral("Edit Color Palette"));
    // The cancelled row queues no path, which leaves the file dialog without an answer.
    if (!path.isEmpty())
        m_dialogs->answer(path);
    clickButton(&d, "LoadColorsButton");
    // Comparing the whole list also catches a second or unexpected message.
    QCOMPARE(prompts()->numbers(), message < 0 ? QVector<int>() : QVector<int>{message});
    // The basic colours, which the grid does not show, are loaded too.
    QCOMPARE(d.editedColors(), taken ? paletteScriptColors() : distinctPalette());
    // The grid must be refreshed with the same colours as the working copy, or the user would see
    // a palette other than the one OK stores.
    QCOMPARE(field<ColorPaletteWidget>(&d, "ColorPalette")->colors(), d.editedColors());
    // Nothing reaches the caller before OK.
    QCOMPARE(palette, distinctPalette());
    // After a refused load, OK writes back the working copy, which must still be the palette the
    // dialog was opened with.
    pressStandardButton(&d, QDialogButtonBox::Ok);
    QCOMPARE(palette, taken ? paletteScriptColors() : distinctPalette());
}

void EditPlotColorPaletteTest::defaultsThenCancelKeepsThePalette()
{
    QVector<QColor> defaults;
    initColorPalette(defaults);
    // Each pass builds a new palette and dialog, so the Cancel run cannot influence the OK run.
    for (const bool accept : {false, true}) {
        QVector<QColor> palette = distinctPalette();
        EditPlotColorPalette d(&palette);
        clickButton(&d, "UseDefaultsButton");
        QCOMPARE(d.editedColors(), defaults);
        pressStandardButton(&d, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        QCOMPARE(palette, accept ? defaults : distinctPalette());
    }
}

void EditPlotColorPaletteTest::saveWritesAllSeventyTwo()
{
    QTemporaryDir dir;
    QVector<QColor> palette = distinctPalette();
    EditPlotColorPalette d(&palette);
    const QString path = dir.filePath(QStringLiteral("colors.yct"));
    // The answer is queued before the click because the click itself asks for the path.
    m_dialogs->answer(path);
    clickButton(&d, "SaveColorsButton");
    QCOMPARE(prompts()->count(), 0);
    QVector<QColor> back;
    // Reading the file back with the program's own reader checks that saving and loading agree.
    // The first eight colours, which the grid does not show, are part of the comparison.
    QCOMPARE(readColorPaletteDocument(path, back), ColorPaletteRead::Ok);
    QCOMPARE(back, distinctPalette());
    // A failed save says so and leaves the dialog open.
    d.show();
    // The folder "missing" does not exist, so the file cannot be created.
    m_dialogs->answer(dir.filePath(QStringLiteral("missing/colors.yct")));
    clickButton(&d, "SaveColorsButton");
    // The successful save left no message, so 19 is the only number in the list.
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QVERIFY(d.isVisible());
}

void EditPlotColorPaletteTest::printsTheSixtyFourCells()
{
    const QString rasteriser = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (rasteriser.isEmpty())
        QSKIP("pdftoppm is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("palette.pdf"));
    int resolution = 0;
    QRect page;
    // The runner stands in for the print dialog: it sends the output to a PDF, and returning true
    // counts as accepting.
    EditPlotColorPalette::setPrintDialogRunner([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Resolution and page area are read after the output format is set, because choosing the
        // format can change them.
        resolution = printer.resolution();
        page = printer.pageRect(QPrinter::DevicePixel).toRect();
        return true;
    });
    QVector<QColor> palette = distinctPalette();
    EditPlotColorPalette d(&palette);
    clickButton(&d, "PrintColorsButton");
    // The runner is static and refers to locals of this test, so it is cleared before they go out
    // of scope. It is also cleared before the first check that could leave the function early.
    EditPlotColorPalette::setPrintDialogRunner({});
    QVERIFY(QFileInfo::exists(pdf));

    QProcess run;
    // Rasterising at the printer's own resolution makes one image pixel equal one device pixel, so
    // the positions below need no scaling. With -singlefile the output is named sheet.ppm, without
    // a page number.
    run.start(rasteriser, {QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-singlefile"), pdf,
                           dir.filePath(QStringLiteral("sheet"))});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    const QImage sheet(dir.filePath(QStringLiteral("sheet.ppm")));
    QVERIFY(!sheet.isNull());

    // The square, centred on the page area; the page area sits on the
    // paper at the printer's margins.
    QRect square(0, 0, 288, 288);
    // The square is 8 cells of 36 pixels. On a page area 600 pixels wide, the centre is 299 and
    // the square starts at 156; the next line then adds the margin.
    square.moveCenter(QRect(QPoint(0, 0), page.size()).center());
    square.translate(page.topLeft());
    for (int i = 8; i < ColorPaletteSize; ++i) {
        // The sheet leaves out the eight basic colours, so entry 8 is printed in cell 0.
        const int cell = i - 8;
        // Cells fill row by row, and 18 is half a cell, which keeps the sample away from the
        // borders. Entry 20 is cell 12, column 4 of row 1, so its centre lies at 162, 54 within
        // the square.
        const QPoint centre = square.topLeft() + QPoint((cell % 8) * 36 + 18, (cell / 8) * 36 + 18);
        QVERIFY2(near(sheet.pixel(centre), palette.at(i), 3),
                 qPrintable(QStringLiteral("entry %1 at %2,%3").arg(i).arg(centre.x()).arg(centre.y())));
    }
    // The outline and the cell borders are black; outside the square the
    // page is blank.
    QVERIFY(qGray(sheet.pixel(square.left() + 18, square.top())) < 100);
    QVERIFY(near(sheet.pixel(square.left() - 10, square.center().y()), Qt::white, 3));
    // No basic colour anywhere on the sheet.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            for (int b = 0; b < 8; ++b)
                if (near(sheet.pixel(x, y), palette.at(b), 4))
                    QFAIL(qPrintable(QStringLiteral("basic colour %1 at %2,%3").arg(b).arg(x).arg(y)));
    // A cancelled print dialog prints nothing.
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    // This runner also names an output file, so a sheet printed in spite of the false result would
    // leave second.pdf behind for the last check to find.
    EditPlotColorPalette::setPrintDialogRunner([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(second);
        return false;
    });
    clickButton(&d, "PrintColorsButton");
    EditPlotColorPalette::setPrintDialogRunner({});
    QVERIFY(!QFileInfo::exists(second));
}

ZP_CORE_TEST_MAIN(EditPlotColorPaletteTest)
#include "tst_EditPlotColorPalette.moc"
