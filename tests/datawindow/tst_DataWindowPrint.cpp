/*
 * Tests how a data window is split into pages and what reaches the paper. The first tests feed
 * numbers to the layout functions and compare index ranges. The later ones print to PDF files in a
 * temporary folder, then read page counts, text, word positions and pixels back with the poppler
 * tools. Hooks take the place of the print and page setup dialogs and of the clock, and init and
 * cleanup set and clear this global state around each test. Positions are in points from the top
 * left corner of the page.
 */
#include "core/AppServices.h"
#include "core/PageSettings.h"
#include "core/TextPageSettings.h"
#include "core/editor_area.h"
#include "data/DataTable.h"
#include "data/DataTableModel.h"
#include "datawindow/DataWindow.h"
#include "datawindow/PrintLayout.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/DataWindowPtr.h"
#include "support/ToolOutput.h"

#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using Fixture = DataWindowFixture;

// A fixed time makes the header's date text predictable. Its year is also looked up as a word of
// its own to find where the header ends.
const QDateTime PrintTime(QDate(2026, 3, 5), QTime(14, 7));
const QString HeaderDateFormat = QStringLiteral("dddd, MMMM d h:mm AP yyyy");

// What pdfinfo says of the file: the page count and the first page's size.
struct PdfInfo
{
    // Stays -1 when the output has no page line, so a failed run cannot pass for a file with zero
    // pages.
    int pages = -1;
    QString size;
};

PdfInfo pdfInfo(const QString &path)
{
    PdfInfo info;
    const QString out = toolOutput(QStringLiteral("pdfinfo"), {path});
    // The multiline option lets ^ match at the start of each line. Without it only the first line
    // of the output could match.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                             QRegularExpression::MultilineOption)
                                              .match(out);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+ x [\\d.]+) pts"),
                                                            QRegularExpression::MultilineOption)
                                             .match(out);
    if (size.hasMatch())
        info.size = size.captured(1);
    return info;
}

// Passes the same number as first and last page to get the text of just that page. The final dash
// sends the text to standard output instead of a file.
QString pageText(const QString &path, int page)
{
    return toolOutput(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The words of a page with their boxes in points, as poppler finds them.
struct Word
{
    QString text;
    QRectF box;
};

QVector<Word> pageWords(const QString &path, int page)
{
    const QString html = toolOutput(QStringLiteral("pdftotext"),
                             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                              QString::number(page), QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QVector<Word> words;
    // The captures are left, top, right and bottom in that order, then the word. The word is kept
    // as it stands in the HTML, so escaped characters are not turned back.
    const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// Finds the first word that equals the text as a whole, so "30" does not match "cx30". A missing
// word gives a null rectangle, whose edges are all 0; callers test for that before trusting a
// position.
QRectF wordBox(const QVector<Word> &words, const QString &text)
{
    for (const Word &w : words) {
        if (w.text == text)
            return w.box;
    }
    return QRectF();
}

// The page drawn by poppler at 144 dots per inch: two pixels per point.
QImage pageImage(const QString &path, int page, const QString &stem)
{
    // With -singlefile the tool adds only .png to the stem and no page number, which is why the
    // name loaded below is known beforehand.
    toolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-r"), QStringLiteral("144"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), path, stem});
    return QImage(stem + QStringLiteral(".png"));
}

bool isRed(QRgb p)
{
    // The limits leave room for edges blended with the white of the page, while grey and black
    // still fail because their red is no higher than their green and blue.
    return qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90;
}

bool isDark(QRgb p)
{
    return qGray(p) < 80;
}

// A printer writing a PDF file with half-inch margins: a Letter page's
// printable part is 540 x 720 points.
void setUpPdf(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

// Rows come before columns and both ends are included: cellsOf(5, 2, 7, 6) is rows 5 to 7 of
// columns 2 to 6.
DataTableCellRange cellsOf(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    return DataTableCellRange(firstRow, firstColumn, lastRow, lastColumn);
}

} // namespace

// The tests share one folder and the application's page settings. Each PDF needs a file name of
// its own, because two tests prove that nothing was printed by the absence of their file.
class DataWindowPrintTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fitCountTable_data();
    void fitCountTable();
    void pagination_data();
    void pagination();
    void printRange_data();
    void printRange();

    void pagesOfAWindowInAPdf();
    void expandedHeadersPrintTheFormulaNumbers();
    void emptyWindowPrintsNoPage();
    void printUsesTheSharedPageSettings();
    void customPageSetupIsStoredAndPrinted();
    void pageSetupMarginsArePrinted();
    void cancelledDialogsChangeNothing();
    void focusedNotePrintsItsText();

private:
    QTemporaryDir m_dir;
    // A copy of the application's page settings from before the test, put back in cleanup because
    // several tests change them.
    PageSettings m_savedSettings;
};

void DataWindowPrintTest::initTestCase()
{
    // A failure here stops the whole run, so no test goes on to write into a folder that was not
    // created.
    QVERIFY(m_dir.isValid());
}

void DataWindowPrintTest::init()
{
    m_savedSettings = appTextPageSettings();
    DataWindow::setPrintClock([] { return PrintTime; });
}

void DataWindowPrintTest::cleanup()
{
    appTextPageSettings() = m_savedSettings;
    // Some hooks are lambdas that hold references to local variables of a test. They have to be
    // gone before anything can call them after that test has returned; cleanup runs even when a
    // check failed halfway.
    DataWindow::setPrintClock(nullptr);
    DataWindow::setPrintDialog(nullptr);
    DataWindow::setPageSetupDialog(nullptr);
    editor_area::setPrintDialogHook(nullptr);
}

// The result is the index of the last entry that fits, counted from the start of the list, and not
// a number of entries. For example 10 + 20 + 30 = 60 fits into 60 and gives index 2, while 59
// gives 1.
void DataWindowPrintTest::fitCountTable_data()
{
    QTest::addColumn<QVector<double>>("sizes");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("result");

    const QVector<double> sizes{10, 20, 30, 40, 50};
    QTest::newRow("exact fit stays") << sizes << 60.0 << 0 << 4 << 2;
    QTest::newRow("one short") << sizes << 59.0 << 0 << 4 << 1;
    QTest::newRow("all fit") << sizes << 1000.0 << 0 << 4 << 4;
    QTest::newRow("stops at last") << sizes << 1000.0 << 1 << 2 << 2;
    // The first entry is taken even when it is too long by itself: 10 does not fit into 5, yet the
    // answer is 0. Each page thus holds at least one row or column, and paging moves on.
    QTest::newRow("oversize first is alone") << sizes << 5.0 << 0 << 4 << 0;
    QTest::newRow("oversize later is alone") << sizes << 25.0 << 2 << 4 << 2;
    // Starts at index 2: 30 + 40 = 70 fits exactly, and the 50 after it does not, so the answer is
    // 3.
    QTest::newRow("from the middle") << sizes << 70.0 << 2 << 4 << 3;
    QTest::newRow("one index") << sizes << 1.0 << 3 << 3 << 3;
    // 0.1 + 0.2 is 0.30000000000000004: equal within the tolerance.
    QTest::newRow("rounded sum fits") << QVector<double>{0.1, 0.2, 0.3} << 0.3 << 0 << 2 << 1;
}

void DataWindowPrintTest::fitCountTable()
{
    QFETCH(QVector<double>, sizes);
    QFETCH(double, length);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, result);
    QCOMPARE(fitCount(sizes, length, first, last), result);
}

void DataWindowPrintTest::pagination_data()
{
    QTest::addColumn<QVector<int>>("widths");
    QTest::addColumn<QVector<int>>("heights");
    QTest::addColumn<DataTableCellRange>("range");
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<QString>("pages");

    const QVector<int> rows20(20, 10);
    // Each page is written as columns/rows. An area of 200 x 100 takes two columns of 100 and ten
    // rows of 10, and the pages run through all columns before going on to the next rows.
    QTest::newRow("3 across, 2 down, across first")
        << QVector<int>(6, 100) << rows20 << cellsOf(0, 0, 19, 5) << QSizeF(200, 100)
        << "0-1/0-9 2-3/0-9 4-5/0-9 0-1/10-19 2-3/10-19 4-5/10-19";
    QTest::newRow("exact fit is one page") << QVector<int>{100, 100} << rows20 << cellsOf(0, 0, 9, 1)
                                           << QSizeF(200, 100) << "0-1/0-9";
    // The column of 500 is wider than the area. It ends the page before it and gets one to itself,
    // though the first page still had 150 left.
    QTest::newRow("oversize column alone") << QVector<int>{50, 500, 50, 50} << rows20 << cellsOf(0, 0, 0, 3)
                                           << QSizeF(200, 100) << "0-0/0-0 1-1/0-0 2-3/0-0";
    QTest::newRow("oversize row alone") << QVector<int>{50} << QVector<int>{30, 300, 30} << cellsOf(0, 0, 2, 0)
                                        << QSizeF(200, 100) << "0-0/0-0 0-0/1-1 0-0/2-2";
    // Pages begin at the range's own first cell. Columns 2 to 6 go two to a page in a width of
    // 250, which leaves column 6 alone on the third.
    QTest::newRow("range inside the table") << QVector<int>(8, 100) << rows20 << cellsOf(5, 2, 7, 6)
                                            << QSizeF(250, 100) << "2-3/5-7 4-5/5-7 6-6/5-7";
    // One column wider than the page does not stop the rows from being split: 150 / 10 = 15 rows
    // on the first page and 5 on the second.
    QTest::newRow("one column") << QVector<int>{900} << rows20 << cellsOf(0, 0, 19, 0) << QSizeF(200, 150)
                                << "0-0/0-14 0-0/15-19";
}

void DataWindowPrintTest::pagination()
{
    QFETCH(QVector<int>, widths);
    QFETCH(QVector<int>, heights);
    QFETCH(DataTableCellRange, range);
    QFETCH(QSizeF, area);
    QFETCH(QString, pages);

    // Scale 2: the grid's sizes and the area are both in device pixels.
    PrintLayout layout(QRectF(0, 0, 1000, 1000), range, 2, heights, widths);
    // The cell area is set by hand in place of the one derived from the page, and it has to be set
    // before paginate. It is doubled to match the scale, so the row data can be written in
    // unscaled grid sizes.
    layout.cellArea = QRectF(QPointF(10, 10), area * 2);
    layout.paginate();
    QStringList out;
    for (int p = 1; p <= layout.pageCount(); ++p) {
        // Pages are numbered from 1, not from 0.
        const DataTableCellRange r = layout.pageRange(p);
        out << QStringLiteral("%1-%2/%3-%4").arg(r.startColumn).arg(r.endColumn).arg(r.startRow).arg(r.endRow);
    }
    QCOMPARE(out.join(QLatin1Char(' ')), pages);
}

void DataWindowPrintTest::printRange_data()
{
    QTest::addColumn<DataTableCellRange>("selection");
    QTest::addColumn<QString>("printed");

    // Values: column 1 rows 2-5, column 3 row 7 (columns 0, 2, 4, 5 empty).
    QTest::newRow("one cell: the filled part") << cellsOf(0, 0, 0, 0) << "2,1 7,3";
    // Columns 0 and 2 are empty and fall away, and the rows shrink to 2 to 5, where column 1 has
    // its values.
    QTest::newRow("empty columns at both ends") << cellsOf(0, 0, 9, 2) << "2,1 5,1";
    // The selection cuts off row 2. Row 3 is filled in column 1 and row 7 in column 3, so rows 3
    // to 7 remain, with the empty column 2 between them kept.
    QTest::newRow("filled rows only") << cellsOf(3, 1, 9, 4) << "3,1 7,3";
    // Column 3 counts as filled by its value in row 7, outside the rows.
    QTest::newRow("nothing in the rows") << cellsOf(0, 2, 4, 5) << "none";
    QTest::newRow("nothing in the columns") << cellsOf(0, 4, 9, 5) << "none";
    QTest::newRow("a single filled column") << cellsOf(0, 3, 9, 3) << "7,3 7,3";
}

void DataWindowPrintTest::printRange()
{
    QFETCH(DataTableCellRange, selection);
    QFETCH(QString, printed);
    Fixture f(6, 10);
    f.unrecorded([](DataWindow *w) {
        for (int r = 2; r <= 5; ++r)
            w->worksheet()->setCellValue(r, 1, r);
        w->worksheet()->setCellValue(7, 3, 7);
    });
    // A one-cell selection is made by moving the current cell. It stands for the whole table, as
    // the first data row expects: cell 0,0 is empty and still gives 2,1 to 7,3.
    if (selection.isSingleCell())
        f.grid.setCurrentCell(selection.startCell(), true, false);
    else
        f.grid.selectRange(selection);
    DataTableCellRange range;
    // The range is read only when the call returns true; a false answer means there is nothing to
    // print.
    const QString answer = f->printRange(range)
        ? QStringLiteral("%1,%2 %3,%4").arg(range.startRow).arg(range.startColumn).arg(range.endRow).arg(range.endColumn)
        : QStringLiteral("none");
    QCOMPARE(answer, printed);
}

void DataWindowPrintTest::pagesOfAWindowInAPdf()
{
    // 3 columns of 200 and 40 rows of 20: a cell area of 467 x 620 points
    // takes two columns and 31 rows, so 2 pages across and 2 down.
    Fixture f(3, 40);
    f->name = QStringLiteral("Results");
    f.grid.defaultWidth = 200;
    f.grid.defaultHeight = 20;
    const QString longText = QStringLiteral("words that go on well past the end of the cell and further still");
    f.unrecorded([&](DataWindow *w) {
        for (int c = 0; c < 3; ++c) {
            // The call reports success with a false value, hence the negation. A failed check here
            // leaves only the lambda, not the test function.
            QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, AbstractDataColumn::TextType, false));
            for (int r = 0; r < 40; ++r)
                w->worksheet()->setCellText(r, c, QStringLiteral("%1x%2").arg(QChar(u'a' + c)).arg(r));
        }
        w->worksheet()->setCellText(1, 1, longText);
        // Masks row 0 of column a, which gives the red frame looked for in the drawing below.
        w->worksheet()->column(0)->setMasked(0);
    });
    const QString path = m_dir.filePath(QStringLiteral("results.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, path);
    // This layout serves only to check the page counts. Its 2 x 2 pages must agree with the 4
    // found in the PDF, which printData makes from the printer alone.
    const PrintLayout layout = f->makePrintLayout(printer, cellsOf(0, 0, 39, 2));
    QCOMPARE(layout.pagesAcross(), 2);
    QCOMPARE(layout.pagesDown(), 2);
    QVERIFY(f->printData(printer));

    QCOMPARE(pdfInfo(path).pages, 4);
    // Across first: page 2 holds column c of the first rows, page 3
    // columns a and b of the last rows.
    const QString page2 = pageText(path, 2);
    // Rows 0 to 30 are the 31 that fit, so cx30 is the last one on this page and cx31 belongs to
    // page 4.
    QVERIFY(page2.contains(QStringLiteral("cx0")));
    QVERIFY(page2.contains(QStringLiteral("cx30")));
    QVERIFY(!page2.contains(QStringLiteral("cx31")));
    QVERIFY(!page2.contains(QStringLiteral("ax0")));
    const QString page3 = pageText(path, 3);
    QVERIFY(page3.contains(QStringLiteral("ax31")));
    QVERIFY(page3.contains(QStringLiteral("bx39")));
    QVERIFY(!page3.contains(QStringLiteral("cx31")));
    QVERIFY(!page3.contains(QStringLiteral("ax30")));
    // The long text is cut with an ellipsis at its end.
    const QString page1 = pageText(path, 1);
    QVERIFY(page1.contains(QStringLiteral("words that go")));
    QVERIFY(!page1.contains(QStringLiteral("further still")));
    QVERIFY(page1.contains(QChar(0x2026)));

    // The header of page 2: its number and the window's name at the left,
    // the date at the right, both standing on the line 10 points above the
    // band's bottom (36 + 48 - 10).
    QVERIFY(page2.contains(QStringLiteral("Page #2 - “Results”")));
    QVERIFY(page2.contains(PrintTime.toString(HeaderDateFormat)));
    const QVector<Word> words = pageWords(path, 2);
    const QRectF pageWord = wordBox(words, QStringLiteral("Page"));
    QVERIFY(!pageWord.isNull());
    QVERIFY2(qAbs(pageWord.left() - 36) < 2, qPrintable(QString::number(pageWord.left())));
    QVERIFY2(pageWord.bottom() <= 74.5 && pageWord.bottom() > 64, qPrintable(QString::number(pageWord.bottom())));
    // The year comes last in the date format, so the right edge of this word is the right edge of
    // the header. 576 is the Letter width of 612 less the margin of 36.
    const QRectF year = wordBox(words, QStringLiteral("2026"));
    // The right edge of the header lies 25 points inside the page's.
    QVERIFY2(qAbs(year.right() - (576 - 25)) < 2, qPrintable(QString::number(year.right())));
    // Row numbers in the band at the left (36 + 3 .. 36 + 48 - 3).
    const QRectF rowNumber = wordBox(words, QStringLiteral("30"));
    QVERIFY(!rowNumber.isNull());
    QVERIFY2(rowNumber.left() > 39 && rowNumber.right() <= 81.5, qPrintable(QString::number(rowNumber.right())));

    // The drawing of page 1; the places below are in points.
    const QImage image = pageImage(path, 1, m_dir.filePath(QStringLiteral("page1")));
    // A Letter page of 612 x 792 points at two pixels per point.
    QCOMPARE(image.size(), QSize(1224, 1584));
    const auto pixel = [&](double x, double y) { return image.pixel(int(x * 2), int(y * 2)); };
    // Looks down one vertical strip, both ends included, because rounding may put a thin line on
    // either of two neighbouring pixel rows. From 115.5 to 116.5 it tests rows 231 to 233.
    const auto anyOf = [&](double x, double y0, double y1, bool (*test)(QRgb)) {
        for (int y = int(y0 * 2); y <= int(y1 * 2); ++y) {
            if (test(image.pixel(int(x * 2), y)))
                return true;
        }
        return false;
    };
    // The rule under the header text, 7 points above the band's bottom.
    QVERIFY(anyOf(300, 76.5, 77.5, isDark));
    // 300 lies between the name at the left and the date at the right, so neither text can be
    // mistaken for the rule.
    QVERIFY(!anyOf(300, 70, 75.5, isDark));
    // The grey of the row-number cells: band from 39, cells from 115 down.
    QCOMPARE(qGray(pixel(45, 150)), 235);
    // The masked cell (row 0, column a) has a red frame 1 point inside its
    // outline: the cell area starts at 36 + 48 + 3 = 87 across and
    // 36 + 48 + 28 + 3 = 115 down.
    QVERIFY(anyOf(187, 115.5, 116.5, isRed));
    // 187 is the middle of column a (87 + 100). The row is 20 high and ends at 135, so no red may
    // show from there down. 387 is the middle of column b, which is not masked.
    QVERIFY(!anyOf(187, 135, 137, isRed));
    QVERIFY(!anyOf(387, 115, 117, isRed));
    // Nothing is drawn in the footer band.
    for (int x = 40; x < 570; x += 7)
        QVERIFY(!isDark(pixel(x, 752)));
}

void DataWindowPrintTest::expandedHeadersPrintTheFormulaNumbers()
{
    WindowPtr w(new DataWindow(3, 5));
    w->worksheet()->setCellValue(0, 0, 1);
    // Column 1 stays empty between two filled ones and is still printed, so all three columns are
    // expected on the page.
    w->worksheet()->setCellValue(0, 2, 3);
    w->dataTable()->tableModel()->setHeaderIsExpanded(true);
    const QString path = m_dir.filePath(QStringLiteral("expanded.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, path);
    w->printData(printer);
    const QString text = pageText(path, 1);
    // The word boundaries keep "C" from being found inside "C0", so the column name and the
    // numbers are each proved by themselves.
    for (const char *name : {"A", "B", "C", "C0", "C1", "C2"})
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(name)))), name);
    // The numbering was only borrowed for the printout.
    QVERIFY(!w->dataTable()->tableModel()->isColumnNumberMode());
}

// Having nothing to print counts as success: the call returns true, but no output file is made.
void DataWindowPrintTest::emptyWindowPrintsNoPage()
{
    Fixture f(4, 10);
    const QString path = m_dir.filePath(QStringLiteral("empty.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, path);
    QVERIFY(f->printData(printer));
    QVERIFY(!QFile::exists(path));
}

void DataWindowPrintTest::printUsesTheSharedPageSettings()
{
    appTextPageSettings() = PageSettings(QPageSize::A5, QPageLayout::Landscape, QMargins());
    Fixture f(2, 10);
    f.unrecorded([](DataWindow *w) { w->worksheet()->setCellValue(0, 0, 1); });
    const QString path = m_dir.filePath(QStringLiteral("a5.pdf"));
    int shown = 0;
    // The hook acts as the dialog. Returning true accepts; the false for a wrong parent cancels
    // the print, and the page count below then fails.
    DataWindow::setPrintDialog([&](QPrinter &printer, QWidget *parent) {
        ++shown;
        if (parent != f.window)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    f->doPrint();
    QCOMPARE(shown, 1);
    const PdfInfo info = pdfInfo(path);
    QCOMPARE(info.pages, 1);
    // A5 (148 x 210 mm) turned sideways.
    const QStringList size = info.size.split(QStringLiteral(" x "));
    // Checked before the second part is read: if no page size was found, splitting the empty text
    // gives a single part.
    QCOMPARE(size.size(), 2);
    // 210 mm is 210 / 25.4 * 72 = 595.28 points and 148 mm is 419.53. The wide side comes first
    // because the page is landscape.
    QVERIFY2(qAbs(size.at(0).toDouble() - 595.28) < 1 && qAbs(size.at(1).toDouble() - 419.53) < 1,
             qPrintable(info.size));
}

void DataWindowPrintTest::customPageSetupIsStoredAndPrinted()
{
    Fixture f(2, 10);
    f.unrecorded([](DataWindow *w) { w->worksheet()->setCellValue(0, 0, 1); });
    DataWindow::setPageSetupDialog([](QPrinter &printer, QWidget *) {
        // The exact match policy keeps 300 x 400 from being replaced by a standard size that is
        // merely close to it.
        printer.setPageSize(QPageSize(QSizeF(300, 400), QPageSize::Point, QString(), QPageSize::ExactMatch));
        return true;
    });
    f->doPageSetup();
    const PageSettings &settings = appTextPageSettings();
    QCOMPARE(settings.pageSizeId(), 30);
    QCOMPARE(settings.sizePoints(), QSize(300, 400));

    const QString path = m_dir.filePath(QStringLiteral("custom.pdf"));
    DataWindow::setPrintDialog([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    f->doPrint();
    QCOMPARE(pdfInfo(path).size, QStringLiteral("300 x 400"));
}

void DataWindowPrintTest::pageSetupMarginsArePrinted()
{
    Fixture f(2, 10);
    f->name = QStringLiteral("Margins");
    f.unrecorded([](DataWindow *w) { w->worksheet()->setCellValue(0, 0, 1); });
    // The order is left, top, right, bottom. All four differ, so two margins that were swapped
    // would show up.
    const QMargins margins(72, 90, 54, 100);
    DataWindow::setPageSetupDialog([&](QPrinter &printer, QWidget *) {
        // The page size is set before the margins, and its width of 612 is what the right edge of
        // the header is worked out from below.
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(margins), QPageLayout::Point);
        return true;
    });
    f->doPageSetup();
    QCOMPARE(appTextPageSettings().margins(), margins);

    const QString path = m_dir.filePath(QStringLiteral("margins.pdf"));
    DataWindow::setPrintDialog([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    f->doPrint();
    QCOMPARE(pdfInfo(path).pages, 1);
    // The header starts at the left margin, stands on the line 10 points
    // above its band's bottom (90 + 48 - 10) and ends 25 points inside the
    // right margin (612 - 54 - 25).
    const QVector<Word> words = pageWords(path, 1);
    const QRectF pageWord = wordBox(words, QStringLiteral("Page"));
    QVERIFY(!pageWord.isNull());
    QVERIFY2(qAbs(pageWord.left() - 72) < 2, qPrintable(QString::number(pageWord.left())));
    QVERIFY2(pageWord.bottom() <= 128.5 && pageWord.bottom() > 118, qPrintable(QString::number(pageWord.bottom())));
    const QRectF year = wordBox(words, QStringLiteral("2026"));
    QVERIFY2(qAbs(year.right() - 533) < 2, qPrintable(QString::number(year.right())));
}

void DataWindowPrintTest::cancelledDialogsChangeNothing()
{
    Fixture f(2, 10);
    f.unrecorded([](DataWindow *w) { w->worksheet()->setCellValue(0, 0, 1); });
    // This has to be a copy. A reference would follow the shared settings, and the comparison
    // below could not fail.
    const PageSettings before = appTextPageSettings();
    DataWindow::setPageSetupDialog([](QPrinter &printer, QWidget *) {
        // The printer is changed before the hook refuses, which shows that a cancelled dialog's
        // changes are thrown away and not stored.
        printer.setPageSize(QPageSize(QPageSize::A3));
        return false;
    });
    f->doPageSetup();
    QVERIFY(appTextPageSettings() == before);

    const QString path = m_dir.filePath(QStringLiteral("cancelled.pdf"));
    DataWindow::setPrintDialog([&](QPrinter &printer, QWidget *) {
        // The output file is already named when the dialog is cancelled, so a print that went
        // ahead anyway would leave the file behind.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return false;
    });
    f->doPrint();
    QVERIFY(!QFile::exists(path));
}

void DataWindowPrintTest::focusedNotePrintsItsText()
{
    WindowPtr w(new DataWindow(2, 5));
    w->worksheet()->setCellValue(0, 0, 1);
    w->show();
    // A widget gets keyboard focus only in the active window. The focus may arrive later through
    // the event loop, so the check below keeps trying for a while instead of looking once.
    QApplication::setActiveWindow(w.get());
    w->showPostedNote();
    w->noteEditor()->setText(QStringLiteral("note text"), true);
    w->noteEditor()->setEditorFocus();
    QTRY_VERIFY(w->noteHasFocus());
    int dataDialogs = 0;
    int noteDialogs = 0;
    // Both hooks count and then cancel, so nothing is printed. The counters tell which way doPrint
    // went: with the focus in the note it must ask the note's dialog once and the grid's not at
    // all.
    DataWindow::setPrintDialog([&](QPrinter &, QWidget *) {
        ++dataDialogs;
        return false;
    });
    editor_area::setPrintDialogHook([&](QPrinter &, QWidget *) {
        ++noteDialogs;
        return false;
    });
    w->doPrint();
    QCOMPARE(noteDialogs, 1);
    QCOMPARE(dataDialogs, 0);
}

ZP_CORE_TEST_MAIN(DataWindowPrintTest)
#include "tst_DataWindowPrint.moc"
