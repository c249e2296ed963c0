#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "exchange/BiffValues.h"
#include "exchange/BiffWorkbookReader.h"
#include "exchange/ExcelNumberFormat.h"
#include "exchange/LegacyBiffReader.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/Fixtures.h"
#include "support/HeapPeak.h"
#include "support/ImportAppShell.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

QString built(const char *name)
{
    return fixturePath(QStringLiteral("exchange"), QString::fromLatin1(name));
}

QString sample(const QString &name)
{
    return sourcePath(QStringLiteral("tests/exchange/samples/") + name);
}

RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

const AbstractDataColumn &column(DataWindow *w, int c)
{
    return *w->worksheet()->column(c);
}

double days(double serial1900)
{
    return (serial1900 - 1462) * 86400;
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class BiffImportTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { prompts()->clear(); }

    void rkValuesAndStrings_data();
    void rkValuesAndStrings();
    void legacyRecordFraming();
    void referenceWorkbooks_data();
    void referenceWorkbooks();
    void datesByFormatAndSystem_data();
    void datesByFormatAndSystem();
    void sheetsNamedEmptySkipped();
    void sharedStringsOverContinue();
    void formulaCellsTakeTheirStoredResults();
    void legacyWorksheets();
    void legacyMerge();
    void hostileWorkbooks_data();
    void hostileWorkbooks();
    void hostileSizes();
    void workbookCutAtEveryOffset();
    void legacyCutAtEveryOffset();
};

void BiffImportTest::rkValuesAndStrings_data()
{
    QTest::addColumn<quint32>("rk");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("integer");
    QTest::newRow("integer") << quint32((12 << 2) | 2) << 12.0 << true;
    QTest::newRow("negative integer") << quint32(quint32(-5) << 2 | 2) << -5.0 << true;
    QTest::newRow("integer / 100") << quint32((1234 << 2) | 3) << 12.34 << true;
    QTest::newRow("double 0.5") << quint32(0x3FE00000) << 0.5 << false;
    QTest::newRow("double 1.5 / 100") << quint32(0x3FF80000 | 1) << 0.015 << false;
    QTest::newRow("largest integer") << quint32(0x1FFFFFFF << 2 | 2) << 536870911.0 << true;
}

void BiffImportTest::rkValuesAndStrings()
{
    QFETCH(quint32, rk);
    QFETCH(double, value);
    QFETCH(bool, integer);
    double got = 0;
    QCOMPARE(decodeRkValue(rk, got), integer);
    QCOMPARE(got, value);

    const uchar wide[] = {0x41, 0x00, 0xA9, 0x03, 0xE5, 0x65};
    QCOMPARE(biffString(wide, 1, 3), QString::fromUtf8("A\u03a9\u65e5"));
    const uchar narrow[] = {'c', 'a', 'f', 0xE9};
    QCOMPARE(biffString(narrow, 0, 4), QString::fromUtf8("caf\u00e9"));
    QCOMPARE(biffCharactersWithin(10, 7, true), 3);
    QCOMPARE(biffCharactersWithin(10, 7, false), 7);
    QCOMPARE(biffCharactersWithin(2, 7, false), 2);
    QCOMPARE(biffCharactersWithin(5, -1, false), 0);
}

// The body of the last record ends with the file: what was read is what
// the record holds. A header cut short, or a body past the buffer, fails.
void BiffImportTest::legacyRecordFraming()
{
    uchar buffer[LegacyBiffReader::BufferSize];
    std::memset(buffer, 0xAB, sizeof buffer);
    BiffRecord record;
    QByteArray bytes = QByteArray::fromHex("0302" "0e00" "0100" "0000" "0000" "0000");
    QBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QVERIFY(!readLegacyBiffRecord(&device, buffer, sizeof buffer, record));
    QCOMPARE(record.type, 0x0203);
    QCOMPARE(record.length, 8);
    QVERIFY(!record.has(14));
    QVERIFY(readLegacyBiffRecord(&device, buffer, sizeof buffer, record));

    QByteArray half = QByteArray::fromHex("03");
    QBuffer cut(&half);
    QVERIFY(cut.open(QIODevice::ReadOnly));
    QVERIFY(readLegacyBiffRecord(&cut, buffer, sizeof buffer, record));

    QByteArray big = QByteArray::fromHex("0402" "4410") + QByteArray(4164, 'x');
    QBuffer bigDevice(&big);
    QVERIFY(bigDevice.open(QIODevice::ReadOnly));
    QVERIFY(readLegacyBiffRecord(&bigDevice, buffer, sizeof buffer, record));
    QByteArray fits = QByteArray::fromHex("0402" "4310") + QByteArray(4163, 'x');
    QBuffer fitsDevice(&fits);
    QVERIFY(fitsDevice.open(QIODevice::ReadOnly));
    QVERIFY(!readLegacyBiffRecord(&fitsDevice, buffer, sizeof buffer, record));
    QCOMPARE(record.length, 4163);
}

void BiffImportTest::referenceWorkbooks_data()
{
    QTest::addColumn<QString>("file");
    for (const char *f : {"xlwt_types.xls", "xlwt_types1904.xls", "xlwt_numbers.xls", "lo_csv97.xls",
                          "lo_book97.xls", "biff5_book.xls", "chart.xls"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

// Every value, type, name and row that xlrd reads from workbooks of other
// programs (and from the BIFF5 and chart books built as Excel writes them);
// a first row with text names the columns; empty sheets make no window.
void BiffImportTest::referenceWorkbooks()
{
    QFETCH(QString, file);
    QFile expectFile(sample(QStringLiteral("biff_expect.json")));
    QVERIFY(expectFile.open(QIODevice::ReadOnly));
    const QJsonObject all = QJsonDocument::fromJson(expectFile.readAll()).object();
    QVERIFY(all.contains(file));
    const QJsonArray sheets = all.value(file).toArray();

    ImportAppShell shell;
    QVERIFY(!importExcelWorkbook(sample(file)));
    const QVector<DataWindow *> windows = shell.open();
    int w = 0;
    for (const QJsonValue &s : sheets) {
        const QJsonArray cells = s.toObject().value(QStringLiteral("cells")).toArray();
        if (cells.isEmpty())
            continue;
        QVERIFY(w < windows.size());
        DataWindow *window = windows.at(w++);
        const QString name = s.toObject().value(QStringLiteral("name")).toString();
        QCOMPARE(window->name, name);
        QVERIFY(window->isVisible());
        QVERIFY(window->modified);
        int firstRow = INT_MAX;
        int firstColumn = INT_MAX;
        for (const QJsonValue &c : cells) {
            firstRow = qMin(firstRow, c[0].toInt());
            firstColumn = qMin(firstColumn, c[1].toInt());
        }
        bool title = false;
        for (const QJsonValue &c : cells)
            title = title || (c[0].toInt() == firstRow && c[2].toString() == QLatin1String("s"));
        // The window starts at the used range, which these writers begin
        // at the first cell.
        for (const QJsonValue &c : cells) {
            const int r = c[0].toInt() - firstRow - (title ? 1 : 0);
            const int col = c[1].toInt() - firstColumn;
            const QString kind = c[2].toString();
            const QByteArray where =
                QStringLiteral("%1 %2 row %3 column %4").arg(file, name).arg(r).arg(col).toUtf8();
            if (r < 0) {
                if (kind == QLatin1String("e"))
                    continue;
                const QString want = kind == QLatin1String("s") ? c[3].toString() : QString::number(c[3].toDouble());
                QVERIFY2(window->worksheet()->columnName(col) == want,
                         where + " " + window->worksheet()->columnName(col).toUtf8());
            } else if (kind == QLatin1String("s")) {
                QVERIFY2(column(window, col).type() == AbstractDataColumn::TextType, where);
                QVERIFY2(column(window, col).text(r) == c[3].toString(),
                         where + " " + column(window, col).text(r).toUtf8());
            } else if (kind == QLatin1String("e")) {
                QVERIFY2(!column(window, col).isValidValue(r), where);
            } else {
                const double want = c[3].toDouble();
                QVERIFY2(column(window, col).isValidValue(r), where);
                QVERIFY2(column(window, col).type() == (kind == QLatin1String("d") ? AbstractDataColumn::TimeType
                                                                                    : AbstractDataColumn::DoubleType),
                         where + " type " + QByteArray::number(column(window, col).type()));
                const double got = column(window, col).value(r);
                QVERIFY2(std::abs(got - want) <= 1e-9 * std::max(1.0, std::abs(want)),
                         where + " " + QByteArray::number(got, 'g', 17) + " " + QByteArray::number(want, 'g', 17));
            }
        }
    }
    QCOMPARE(windows.size(), w);
    QCOMPARE(prompts()->count(), 0);
}

void BiffImportTest::datesByFormatAndSystem_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    QTest::newRow("format 14, 1900") << built("dates1900.xls") << 0 << int(AbstractDataColumn::TimeType)
                                     << (36526.0 - 1462) * 86400;
    QTest::newRow("format 14, 1904") << built("dates1904.xls") << 0 << int(AbstractDataColumn::TimeType)
                                     << 36526.0 * 86400;
    QTest::newRow("built-in 20, 1900") << built("dates1900.xls") << 1 << int(AbstractDataColumn::TimeType)
                                       << 43200.0;
    QTest::newRow("built-in 20, 1904") << built("dates1904.xls") << 1 << int(AbstractDataColumn::TimeType)
                                       << 43200.0;
    QTest::newRow("FORMAT over id 14") << built("dates_override.xls") << 0 << int(AbstractDataColumn::DoubleType)
                                       << 36526.0;
}

void BiffImportTest::datesByFormatAndSystem()
{
    QFETCH(QString, file);
    QFETCH(int, column);
    QFETCH(int, type);
    QFETCH(double, value);
    ImportAppShell shell;
    QVERIFY(!importExcelWorkbook(file));
    DataWindow *w = shell.open().value(0);
    QVERIFY(w);
    QCOMPARE(::column(w, column).type(), type);
    QCOMPARE(::column(w, column).value(0), value);
    if (type == AbstractDataColumn::DoubleType) {
        QCOMPARE(w->worksheet()->columnNumberFormat(column).notation, qint16(NumberFormat::Fixed));
        QCOMPARE(w->worksheet()->columnNumberFormat(column).digits, qint16(1));
    }
}

// Three sheets, the second empty: two windows named after the first and
// the third; the "Book" stream of the older workbooks is found as well.
// Without either stream the import fails.
void BiffImportTest::sheetsNamedEmptySkipped()
{
    for (const char *file : {"three_sheets.xls", "book_stream.xls"}) {
        ImportAppShell shell;
        QVERIFY2(!importExcelWorkbook(built(file)), file);
        const QVector<DataWindow *> windows = shell.open();
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows.at(0)->name, QStringLiteral("First"));
        QCOMPARE(windows.at(0)->worksheet()->columnName(0), QStringLiteral("One"));
        QCOMPARE(column(windows.at(0), 0).value(0), 1.0);
        QCOMPARE(windows.at(1)->name, QStringLiteral("Third"));
        QCOMPARE(column(windows.at(1), 1).value(0), 4.0);
        QCOMPARE(windows.at(1)->worksheet()->rowCount(), 100);
    }
    ImportAppShell shell;
    QVERIFY(importExcelWorkbook(built("no_workbook.xls")));
    QVERIFY(importExcelWorkbook(built("missing.xls")));
    QVERIFY(importExcelWorkbook(sample(QStringLiteral("lo_csv.xlsx"))));
    settle();
    QCOMPARE(shell.open().size(), 0);

    // At the window limit the import stops with a failure.
    ImportAppShell full;
    full.atLimit = true;
    QVERIFY(importExcelWorkbook(built("three_sheets.xls")));
    QCOMPARE(prompts()->numbers(), QVector<int>{2});
}

// The stored result of each formula cell: a number, a boolean, a text
// from STRING; an error and the empty result of a writer that computes
// nothing leave the cell empty, and the empty results (two on the first
// sheet, one on the second) are told once, after the import.
void BiffImportTest::formulaCellsTakeTheirStoredResults()
{
    ImportAppShell shell;
    QVERIFY(!importExcelWorkbook(built("formulas.xls")));
    const QVector<DataWindow *> windows = shell.open();
    QCOMPARE(windows.size(), 2);
    DataWindow *cached = windows.at(0);
    QCOMPARE(cached->worksheet()->columnName(2), QStringLiteral("c"));
    QCOMPARE(column(cached, 0).value(0), 2.5);
    QVERIFY(!column(cached, 0).isValidValue(1));
    QCOMPARE(column(cached, 1).value(0), 1.0);
    QVERIFY(!column(cached, 1).isValidValue(1));
    QVERIFY(!column(cached, 2).isValidValue(0));
    QCOMPARE(column(cached, 2).text(1), QStringLiteral("ok"));
    DataWindow *bare = windows.at(1);
    QCOMPARE(column(bare, 0).value(0), 4.0);
    QVERIFY(!column(bare, 1).isValidValue(0));
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().text, QStringLiteral("3 cells held formulas without stored values; they were left empty."));

    // A worksheet of the older versions does the same.
    prompts()->clear();
    DataWindowFixture w(3, 10);
    QVERIFY(!importLegacyExcelFile(built("biff3_formulas.xls"), w.window, false));
    QCOMPARE(column(w.window, 0).value(0), 1.75);
    QCOMPARE(column(w.window, 1).value(0), 3.5);
    QVERIFY(!column(w.window, 2).isValidValue(0));
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().text, QStringLiteral("1 cell held a formula without a stored value; it was left empty."));
}

// 40,500 unique strings over CONTINUE records (more than a 16-bit count
// holds), one of them changing from 8-bit to 16-bit characters at a
// boundary: every one is where xlrd finds it.
void BiffImportTest::sharedStringsOverContinue()
{
    QFile expectFile(built("strings.json"));
    QVERIFY(expectFile.open(QIODevice::ReadOnly));
    const QJsonObject picks = QJsonDocument::fromJson(expectFile.readAll()).object();
    QVERIFY(picks.size() > 40);
    ImportAppShell shell;
    QVERIFY(!importExcelWorkbook(built("many_strings.xls")));
    DataWindow *w = shell.open().value(0);
    QVERIFY(w);
    QCOMPARE(column(w, 0).type(), int(AbstractDataColumn::TextType));
    bool split = false;
    for (auto it = picks.begin(); it != picks.end(); ++it) {
        const int row = it.key().toInt();
        QCOMPARE(column(w, 0).text(row), it.value().toString());
        split = split || it.value().toString().startsWith(QLatin1String("split-"));
    }
    QVERIFY(split);
    QCOMPARE(column(w, 1).value(0), 1.0);
}

// BIFF2: the title row names the columns; XF 63 takes the IXFE before it
// (a date format here), and without one XF 0; a string formula's STRING;
// BIFF3: numbers in the first row, XF words, RK, a text into a number
// column; BIFF4: h:mm in the 1900 system goes negative.
void BiffImportTest::legacyWorksheets()
{
    {
        DataWindowFixture w(2, 100);
        QVERIFY(!importLegacyExcelFile(built("biff2_title.xls"), w.window, false));
        const Worksheet &sheet = *w->worksheet();
        QCOMPARE(sheet.columnName(0), QStringLiteral("Name"));
        QCOMPARE(sheet.columnName(3), QStringLiteral("Flag"));
        QCOMPARE(column(w.window, 0).type(), int(AbstractDataColumn::TextType));
        QCOMPARE(column(w.window, 0).text(0), QStringLiteral("a"));
        QCOMPARE(column(w.window, 0).text(1), QString::fromUtf8("b\u00e9"));
        QCOMPARE(column(w.window, 0).text(2), QStringLiteral("calc"));
        QCOMPARE(column(w.window, 1).type(), int(AbstractDataColumn::DoubleType));
        QCOMPARE(sheet.columnNumberFormat(1).digits, qint16(2));
        QCOMPARE(column(w.window, 1).value(0), 1.5);
        QCOMPARE(column(w.window, 1).value(1), 2.25);
        QVERIFY(!column(w.window, 1).isValidValue(3));
        QCOMPARE(column(w.window, 2).type(), int(AbstractDataColumn::TimeType));
        QCOMPARE(column(w.window, 2).value(0), days(36526));
        // XF 0 has no format: a plain number, stored as seconds unchanged.
        QCOMPARE(column(w.window, 2).value(1), 7.0);
        QCOMPARE(column(w.window, 3).value(0), 1.0);
        QVERIFY(!column(w.window, 3).isValidValue(1));
        QVERIFY(w->modified);
        QCOMPARE(sheet.rowCount(), 100);
    }
    {
        DataWindowFixture w(2, 100);
        QVERIFY(!importLegacyExcelFile(built("biff3_sheet.xls"), w.window, false));
        const Worksheet &sheet = *w->worksheet();
        QCOMPARE(sheet.columnCount(), 3);
        QCOMPARE(column(w.window, 0).value(0), 10.25);
        QCOMPARE(sheet.columnNumberFormat(0).digits, qint16(1));
        QCOMPARE(column(w.window, 1).value(0), 5.0);
        QCOMPARE(column(w.window, 2).value(0), 1.0);
        QCOMPARE(column(w.window, 0).value(1), 1.75);
        QCOMPARE(column(w.window, 1).value(1), 2.5);
        QVERIFY(!column(w.window, 2).isValidValue(1));
        QVERIFY(!column(w.window, 0).isValidValue(2));
        QCOMPARE(column(w.window, 1).value(2), 12.34);
    }
    {
        DataWindowFixture w(2, 100);
        QVERIFY(!importLegacyExcelFile(built("biff4_time.xls"), w.window, false));
        double shifted = 0.5;
        excelSerialToSeconds(shifted, false);
        QVERIFY(shifted < 0);
        QCOMPARE(column(w.window, 0).type(), int(AbstractDataColumn::TimeType));
        QCOMPARE(column(w.window, 0).value(0), shifted);
        QCOMPARE(column(w.window, 1).value(0), 0.5);
    }
    {
        DataWindowFixture w(2, 100);
        QVERIFY(!importLegacyExcelFile(built("biff4_workbook_bof.xls"), w.window, false));
        QVERIFY(!column(w.window, 0).isValidValue(0));
        QVERIFY(w->modified);
    }
    DataWindowFixture w(2, 100);
    QVERIFY(importLegacyExcelFile(built("missing.xls"), w.window, false));
    QVERIFY(importLegacyExcelFile(built("biff2_title.xls"), nullptr, false));
}

// Merging with the current cell at row 10, column 2: the first data cell
// lands there and the titles name columns 2 onwards; the cells above and
// to the left stay as they were.
void BiffImportTest::legacyMerge()
{
    // Three columns: the grid keeps its current cell within the window.
    DataWindowFixture w(3, 100);
    w.unrecorded([](DataWindow *window) {
        window->worksheet()->column(0)->setValidUnmasked(10);
        window->worksheet()->column(0)->setValue(10, 42);
    });
    w.grid.setCurrentCell(DataTableCell(10, 2), true, false);
    QCOMPARE(w->worksheet()->currentCell().column, 2);
    QCOMPARE(w->worksheet()->currentCell().row, 10);
    QVERIFY(!importLegacyExcelFile(built("biff2_title.xls"), w.window, true));
    const Worksheet &sheet = *w->worksheet();
    QCOMPARE(sheet.columnCount(), 6);
    QCOMPARE(sheet.columnName(2), QStringLiteral("Name"));
    QCOMPARE(sheet.columnName(5), QStringLiteral("Flag"));
    QCOMPARE(column(w.window, 2).text(10), QStringLiteral("a"));
    QCOMPARE(column(w.window, 3).value(10), 1.5);
    QCOMPARE(column(w.window, 4).value(10), days(36526));
    QCOMPARE(column(w.window, 2).text(12), QStringLiteral("calc"));
    QVERIFY(!column(w.window, 3).isValidValue(9));
    QCOMPARE(column(w.window, 0).value(10), 42.0);
    QVERIFY(w->updatesEnabled());
    QVERIFY(!w->worksheet()->undoRecordingOff);
    QCOMPARE(w.stack()->count(), 0);
}

void BiffImportTest::hostileWorkbooks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("windows");
    QTest::newRow("forged lengths") << built("forged_lengths.xls") << false << 1;
    QTest::newRow("record of 10,001") << built("long_record.xls") << true << 0;
    QTest::newRow("SST count 0") << built("sst_zero.xls") << false << 1;
    QTest::newRow("SST count -1") << built("sst_minus_one.xls") << false << 1;
    QTest::newRow("SST count 2^31") << built("sst_2_31.xls") << false << 1;
    QTest::newRow("CONTINUE missing") << built("missing_continue.xls") << true << 0;
    QTest::newRow("FILEPASS") << built("filepass.xls") << true << 0;
    QTest::newRow("huge DIMENSIONS") << built("huge_dimensions.xls") << false << 1;
}

// Damaged and hostile workbooks: each fails or reads what its bytes hold,
// within its bodies.
void BiffImportTest::hostileWorkbooks()
{
    QFETCH(QString, file);
    QFETCH(bool, fails);
    QFETCH(int, windows);
    ImportAppShell shell;
    QCOMPARE(importExcelWorkbook(file), fails);
    settle();
    const QVector<DataWindow *> open = shell.open();
    QCOMPARE(open.size(), windows);
    if (!windows)
        return;
    DataWindow *w = open.at(0);
    const Worksheet &sheet = *w->worksheet();
    const QString tag = QTest::currentDataTag();
    if (tag == QLatin1String("forged lengths")) {
        // Each text is cut at its body's end; 16-bit claims count double.
        QCOMPARE(w->name, QStringLiteral("Na"));
        QCOMPARE(sheet.columnName(0), QStringLiteral("Head"));
        QCOMPARE(sheet.columnName(1), QStringLiteral("Wi"));
        QCOMPARE(sheet.columnName(2), QStringLiteral("Rich"));
        // The FORMAT cut to "0.0" of its claimed 4000 characters.
        QCOMPARE(column(w, 0).value(0), 2.0);
        QCOMPARE(sheet.columnNumberFormat(0).digits, qint16(1));
        QVERIFY(!column(w, 1).isValidValue(0));
        QCOMPARE(column(w, 2).text(1), QStringLiteral("ok"));
    } else if (tag.startsWith(QLatin1String("SST"))) {
        // The first row holds a LABELSST: a title row, named when the
        // string was read.
        QCOMPARE(sheet.columnName(0) == QLatin1String("only"), tag != QLatin1String("SST count 0"));
        QCOMPARE(column(w, 0).value(0), 5.0);
    } else if (tag == QLatin1String("huge DIMENSIONS")) {
        QCOMPARE(sheet.rowCount(), 100);
        QCOMPARE(sheet.columnCount(), 2);
        QCOMPARE(column(w, 0).value(0), 3.0);
        QCOMPARE(column(w, 1).value(1), 4.0);
    }
    QCOMPARE(prompts()->count(), 0);
}

// A million by a thousand cells claimed in 3 kB, and the stand-alone
// files with forged lengths: memory stays flat.
void BiffImportTest::hostileSizes()
{
    HeapPeak heap;
    heap.start();
    {
        ImportAppShell shell;
        QVERIFY(!importExcelWorkbook(built("huge_dimensions.xls")));
        QCOMPARE(shell.open().value(0)->worksheet()->rowCount(), 100);
    }
    {
        DataWindowFixture w(2, 100);
        QVERIFY(!importLegacyExcelFile(built("biff3_hostile.xls"), w.window, false));
        QCOMPARE(w->worksheet()->columnName(0), QStringLiteral("abc"));
        QVERIFY(!column(w.window, 0).isValidValue(0));
        QCOMPARE(column(w.window, 1).value(0), 4.0);
        QCOMPARE(w->worksheet()->rowCount(), 100);
        QCOMPARE(w->worksheet()->columnCount(), 2);
    }
    {
        DataWindowFixture w(2, 100);
        QVERIFY(importLegacyExcelFile(built("legacy_long_record.xls"), w.window, false));
        // Cut inside its last body, without EOF: a failure, and the cut
        // record stores nothing of the one before it.
        QVERIFY(importLegacyExcelFile(built("legacy_cut_body.xls"), w.window, false));
        QCOMPARE(column(w.window, 0).value(0), 8.0);
        QVERIFY(!column(w.window, 0).isValidValue(1));
    }
    // Only the bound counts: outside the sanitizers the peak is the
    // process's resident high-water mark, which heap that earlier tests
    // freed may already cover, so it need not grow at all.
    const qint64 grown = heap.grown();
    QVERIFY2(grown < 64 * 1024 * 1024, QByteArray::number(grown) + " bytes");
}

// The workbook stream cut at every length (its directory entry's size):
// each import succeeds or fails, and leaves only whole sheets open.
void BiffImportTest::workbookCutAtEveryOffset()
{
    const QByteArray whole = fixtureBytes(QStringLiteral("exchange"), QStringLiteral("cut_source.xls"));
    const QByteArray name = QByteArray::fromRawData("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    const int entry = whole.indexOf(name);
    QVERIFY(entry > 0);
    const quint32 size = qFromLittleEndian<quint32>(whole.constData() + entry + 0x78);
    QVERIFY(size > 100 && size < 4096);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.xls"));
    int succeeded = 0;
    for (quint32 n = 0; n <= size; ++n) {
        QByteArray bytes = whole;
        qToLittleEndian<quint32>(n, bytes.data() + entry + 0x78);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ImportAppShell shell;
        const bool failed = importExcelWorkbook(path);
        settle();
        for (DataWindow *w : shell.open())
            QVERIFY2(w->isVisible(), QByteArray::number(n));
        if (!failed)
            ++succeeded;
        if (n == size) {
            QVERIFY(!failed);
            QCOMPARE(shell.open().size(), 2);
            QCOMPARE(shell.open().at(0)->worksheet()->columnName(1), QStringLiteral("beta"));
            // MULRK's second word, 10, is the integer 2 (bit 1 set).
            QCOMPARE(column(shell.open().at(0), 1).value(1), 2.0);
        }
    }
    QVERIFY(succeeded >= 1);
}

void BiffImportTest::legacyCutAtEveryOffset()
{
    const QByteArray whole = fixtureBytes(QStringLiteral("exchange"), QStringLiteral("biff2_title.xls"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.xls"));
    for (int n = 0; n <= whole.size(); ++n) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(whole.left(n));
        f.close();
        DataWindowFixture w(2, 100);
        QCOMPARE(importLegacyExcelFile(path, w.window, false), n < whole.size());
    }
}

ZP_CORE_TEST_MAIN(BiffImportTest)
#include "tst_BiffImport.moc"
