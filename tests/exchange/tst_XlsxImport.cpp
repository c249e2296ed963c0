#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "exchange/ExcelCellImport.h"
#include "exchange/ExcelImportWindow.h"
#include "exchange/XlsxBookParts.h"
#include "exchange/XlsxImport.h"
#include "exchange/XlsxImportState.h"
#include "exchange/XlsxPartParser.h"
#include "exchange/XlsxZip.h"
#include "support/CommaMode.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"
#include "support/HeapPeak.h"
#include "support/ImportAppShell.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>


namespace {

QString archive(const char *name)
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

} // namespace

class XlsxImportTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { prompts()->clear(); }

    void zipOperations();
    void cellReferencesAreBounded();
    void referenceWorkbooks_data();
    void referenceWorkbooks();
    void columnAndRowStyles();
    void numberFormatsAndDateSystems();
    void inlineStringsAndCommaPreference();
    void rangeWithoutOrBeyondDimension();
    void valueBytesReadAsQtReadsThem();
    void tallSheetWithoutDimension();
    void sheetPartsByRelationship();
    void longTextsAcrossChunks();
    void formulaCellsTakeTheirStoredValues();
    void deepNestingAndBounds();
    void failures_data();
    void failures();
    void failedSheetKeepsEarlierWindows();
    void hostileSizes();
    void declaredRangeMakesNothingAhead();
};

void XlsxImportTest::zipOperations()
{
    unzFile zip = nullptr;
    QVERIFY(zipOpenPath(QString(), zip));
    QVERIFY(zipOpenPath(archive("no such.xlsx"), zip));
    QVERIFY(!zipOpenPath(archive("upper.xlsx"), zip));
    ZipEntryList list;
    QVERIFY(!zipListEntries(list, zip));
    QCOMPARE(list.names, (QVector<QByteArray>{"XL/WORKBOOK.XML", "XL/STYLES.XML", "XL/WORKSHEETS/SHEET1.XML"}));
    // Names in any case find the entry.
    QVERIFY(zipHasEntry(zip, "xl/worksheets/sheet1.xml"));
    QVERIFY(!zipHasEntry(zip, "xl/sharedStrings.xml"));
    zipCloseArchive(zip);
    QVERIFY(!zip);

    // The same bytes from memory read chunk by chunk as the whole entry.
    const QByteArray bytes = fixtureBytes(QStringLiteral("exchange"), QStringLiteral("sound.xlsx"));
    QVERIFY(!zipOpenMemory(&bytes, zip));
    char buffer[1000];
    QByteArray read;
    int n = zipOpenEntry(zip, "xl/worksheets/sheet1.xml", buffer, sizeof buffer);
    while (n > 0) {
        read.append(buffer, n);
        n = zipReadEntry(zip, buffer, sizeof buffer);
    }
    QCOMPARE(n, 0);
    QVERIFY(!zipCloseEntry(zip));
    QVERIFY(read.startsWith("<worksheet"));
    QVERIFY(read.endsWith("</worksheet>"));
    QVERIFY(read.contains("<c r=\"A2000\"><v>4000000</v></c>"));
    QCOMPARE(zipOpenEntry(zip, "xl/missing.xml", buffer, sizeof buffer), -1);
    zipCloseArchive(zip);
    QCOMPARE(zipReadEntry(nullptr, buffer, sizeof buffer), -1);

    const QByteArray cut = bytes.left(bytes.size() / 2);
    QVERIFY(zipOpenMemory(&cut, zip));
}

void XlsxImportTest::cellReferencesAreBounded()
{
    int row = -1;
    int col = -1;
    QVERIFY(parseCellReference("AB12", row, col));
    QCOMPARE(row, 11);
    QCOMPARE(col, 27);
    QVERIFY(parseCellReference("xfd1048577", row, col));
    QCOMPARE(row, 1048576);
    QCOMPARE(col, 16383);
    QVERIFY(parseCellReference("ZZZZZZZZZZZZZZZZZZZZ99999999999999999999", row, col));
    QVERIFY(row > 1048576 && col > 16383);
    for (const char *bad : {"", "12", "AB", "A0", "1A"})
        QVERIFY2(!parseCellReference(bad, row, col), bad);
    XlsxRange range;
    QVERIFY(parseCellRange("B2:D9", range));
    QCOMPARE((QVector<int>{range.firstRow, range.lastRow, range.firstColumn, range.lastColumn}),
             (QVector<int>{1, 8, 1, 3}));
    QVERIFY(parseCellRange("C3", range));
    QCOMPARE(range.lastRow, 0);
    QVERIFY(!parseCellRange("A1:", range));
    QVERIFY(!parseCellRange("A1 B2", range));
    QCOMPARE(xlsxPartPath("worksheets/sheet2.xml"), QByteArray("xl/worksheets/sheet2.xml"));
    QCOMPARE(xlsxPartPath("/xl/worksheets/../sheets/./a.xml"), QByteArray("xl/sheets/a.xml"));
}

void XlsxImportTest::referenceWorkbooks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expectations");
    for (const char *f : {"openpyxl_formats.xlsx", "openpyxl_1904.xlsx", "lo_strings.xlsx", "lo_csv.xlsx"})
        QTest::newRow(f) << QString::fromLatin1(f) << QStringLiteral("xlsx_expect.json");
    // openpyxl's workbooks with the optional r of every row and cell, or of
    // the cells only, taken out: a cell without it is the one after the
    // previous cell of its row, a row the one after the previous row.
    for (const char *f : {"openpyxl_norefs.xlsx", "openpyxl_nocellrefs.xlsx"})
        QTest::newRow(f) << QString::fromLatin1(f) << QStringLiteral("xlsx_norefs_expect.json");
}

// Every value that openpyxl (checked against xlsx2csv and LibreOffice)
// reads from workbooks of other programs, in windows named after their
// sheets; a first row of texts names the columns.
void XlsxImportTest::referenceWorkbooks()
{
    QFETCH(QString, file);
    QFETCH(QString, expectations);
    QFile expectFile(sample(expectations));
    QVERIFY(expectFile.open(QIODevice::ReadOnly));
    const QJsonArray sheets = QJsonDocument::fromJson(expectFile.readAll()).object().value(file).toArray();
    QVERIFY(!sheets.isEmpty());

    ImportAppShell shell;
    QVERIFY(!importXlsxWorkbook(sample(file)));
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
        // The column and row styles of this sheet are checked on their own.
        if (name == QLatin1String("Styled"))
            continue;
        bool title = false;
        for (const QJsonValue &c : cells)
            title = title || (c[0].toInt() == 0 && c[2].toString() == QLatin1String("s"));
        for (const QJsonValue &c : cells) {
            const int r = c[0].toInt() - (title ? 1 : 0);
            const int col = c[1].toInt();
            const QString kind = c[2].toString();
            const QByteArray where = QStringLiteral("%1 %2 row %3 column %4").arg(file, name).arg(r).arg(col).toUtf8();
            if (r < 0) {
                // A number names its column in its format, general here.
                const QString title = kind == QLatin1String("s") ? c[3].toString() : QString::number(c[3].toDouble());
                QVERIFY2(window->worksheet()->columnName(col) == title, where);
            } else if (kind == QLatin1String("s")) {
                QVERIFY2(column(window, col).type() == AbstractDataColumn::TextType, where);
                QVERIFY2(column(window, col).text(r) == c[3].toString(), where);
            } else {
                const double want = c[3].toDouble();
                QVERIFY2(column(window, col).isValidValue(r), where);
                QVERIFY2(column(window, col).type() == (kind == QLatin1String("d") ? AbstractDataColumn::TimeType
                                                                                    : AbstractDataColumn::DoubleType),
                         where);
                const double got = column(window, col).value(r);
                QVERIFY2(std::abs(got - want) <= 1e-9 * std::max(1.0, std::abs(want)),
                         where + " " + QByteArray::number(got, 'g', 17) + " " + QByteArray::number(want, 'g', 17));
            }
        }
    }
    QCOMPARE(windows.size(), w);
    QCOMPARE(prompts()->count(), 0);
}

// A column's style and a row's customFormat style give the cells without
// a style of their own their format (a date), as other programs show them.
void XlsxImportTest::columnAndRowStyles()
{
    ImportAppShell shell;
    QVERIFY(!importXlsxWorkbook(sample(QStringLiteral("openpyxl_formats.xlsx"))));
    DataWindow *styled = shell.open().value(1);
    QVERIFY(styled);
    QCOMPARE(styled->name, QStringLiteral("Styled"));
    // Numbers in row 1: no title; column B is a date column.
    QCOMPARE(column(styled, 0).type(), int(AbstractDataColumn::DoubleType));
    QCOMPARE(column(styled, 1).type(), int(AbstractDataColumn::TimeType));
    QCOMPARE(column(styled, 0).value(0), 1.0);
    QCOMPARE(column(styled, 1).value(0), days(36526));
    QCOMPARE(column(styled, 1).value(1), days(36527));
    // Row 3's style makes A3 a date, stored as its seconds.
    QCOMPARE(column(styled, 0).value(2), days(36600));
    QCOMPARE(column(styled, 1).value(2), days(36528));
}

// "d" cells hold their ISO date; date1904="true" is the 1904 system; a
// cell format without applyNumberFormat applies its own number format,
// and one with it false that of its cell style.
void XlsxImportTest::numberFormatsAndDateSystems()
{
    ImportAppShell shell;
    QVERIFY(!importXlsxWorkbook(archive("dcell.xlsx")));
    QCOMPARE(shell.open().size(), 1);
    DataWindow *w = shell.open().at(0);
    const double day2000 = (36526.0 - 1462) * 86400;
    QCOMPARE(column(w, 0).type(), int(AbstractDataColumn::TimeType));
    QCOMPARE(column(w, 0).value(0), day2000 + 43200);
    QCOMPARE(column(w, 0).value(1), 86400.0);
    QCOMPARE(column(w, 1).type(), int(AbstractDataColumn::TimeType));
    QCOMPARE(column(w, 1).value(0), 36526.0 * 86400);
    QCOMPARE(column(w, 1).value(1), 0.0);
    QCOMPARE(column(w, 2).type(), int(AbstractDataColumn::DoubleType));
    QCOMPARE(column(w, 2).value(0), 36526.0);
    QCOMPARE(column(w, 3).type(), int(AbstractDataColumn::TimeType));
    QCOMPARE(column(w, 3).value(0), 36526.0 * 86400);
    QCOMPARE(column(w, 4).type(), int(AbstractDataColumn::TimeType));
    QCOMPARE(column(w, 4).value(0), 1.5 * 86400);
}

// Inline strings, also in runs with layout between them, name the columns;
// stored numbers read with the full stop whatever the preference.
void XlsxImportTest::inlineStringsAndCommaPreference()
{
    for (const bool comma : {false, true}) {
        CommaMode mode(comma);
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(archive("inline.xlsx")));
        DataWindow *w = shell.open().value(0);
        QVERIFY(w);
        QCOMPARE(w->worksheet()->columnName(0), QStringLiteral("Dose"));
        QCOMPARE(w->worksheet()->columnName(1), QStringLiteral("Response"));
        QCOMPARE(column(w, 0).value(0), 3.14);
        QCOMPARE(column(w, 1).value(0), 0.0025);
        QCOMPARE(column(w, 0).value(1), -7.0);
        QCOMPARE(column(w, 1).value(1), 1.0);
    }
}

void XlsxImportTest::rangeWithoutOrBeyondDimension()
{
    {
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(archive("nodim.xlsx")));
        DataWindow *w = shell.open().value(0);
        QVERIFY(w);
        // From row 2 (the first with a value) and column A on.
        QVERIFY(!column(w, 0).hasValue(0));
        QCOMPARE(column(w, 1).value(0), 1.0);
        QCOMPARE(column(w, 3).value(0), 2.0);
        QCOMPARE(column(w, 2).value(3), 3.0);
        QVERIFY(!column(w, 2).hasValue(0));
    }
    {
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(archive("smalldim.xlsx")));
        DataWindow *w = shell.open().value(0);
        QVERIFY(w);
        QVERIFY(w->worksheet()->columnCount() >= 3);
        QVERIFY(w->worksheet()->rowCount() >= 150);
        QCOMPARE(column(w, 0).value(1), 2.0);
        QCOMPARE(column(w, 2).value(1), 5.0);
        QCOMPARE(column(w, 1).value(149), 9.0);
        QCOMPARE(prompts()->count(), 0);
    }
}

// Values are read straight from their bytes; whatever the spelling, they
// must give what reading them as a string gave.
void XlsxImportTest::valueBytesReadAsQtReadsThem()
{
    const QByteArray cases[] = {"0", "-1000", "-992.375", "2.5E-3", "1e308", "4.9e-324", "1e400", "-1e400", "1e-400",
                                "+2", " 1.5 ", "\t-3e2\n", ".5", "5.", "-0", "007", "1,5", "0x10", "nan", "inf",
                                "-inf", "infinity", "abc", "", " ", "1e", "-", "1.2.3", "\xa0" "4", "12345678901",
                                "2147483647", "-2147483648", "2147483648", "0.1000000000000000055511151231257827"};
    for (const QByteArray &c : cases) {
        const QString text = QString::fromLatin1(c).trimmed();
        bool qtOk = false;
        const double qt = text.toDouble(&qtOk);
        bool ok = !qtOk;
        const double got = xlsxNumber(c.constData(), c.size(), ok);
        QVERIFY2(ok == qtOk, c.constData());
        if (ok && !std::isnan(qt)) {
            QVERIFY2(got == qt && std::signbit(got) == std::signbit(qt), c.constData());
        }
        const int qtIndex = text.toInt(&qtOk);
        ok = !qtOk;
        const int index = xlsxIndex(c.constData(), c.size(), ok);
        QVERIFY2(ok == qtOk, c.constData());
        if (ok)
            QCOMPARE(index, qtIndex);
    }
}

// Without a dimension the window grows with the cells; however it grows,
// it ends with the rows that growing a block at a time gives.
void XlsxImportTest::tallSheetWithoutDimension()
{
    ImportAppShell shell;
    QVERIFY(!importXlsxWorkbook(archive("tallnodim.xlsx")));
    DataWindow *w = shell.open().value(0);
    QVERIFY(w);
    QCOMPARE(w->worksheet()->rowCount(), 2400);
    QCOMPARE(w->worksheet()->columnCount(), 5);
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(column(w, 0).value(0), 1.0);
    QCOMPARE(column(w, 0).value(2344), 2345.0);
    // The last value of a cell counts.
    QCOMPARE(column(w, 0).value(2345), 2.0);
    QVERIFY(!column(w, 0).hasValue(2346));
    QCOMPARE(column(w, 1).value(0), 2.0);
    QCOMPARE(column(w, 1).value(1), 1.5);
    QCOMPARE(column(w, 1).value(2), -300.0);
    QCOMPARE(column(w, 1).value(6), 0.0);
    QVERIFY(column(w, 1).hasValue(6));
    QVERIFY(!column(w, 1).hasValue(13));
    QVERIFY(column(w, 1).hasValue(14));
    QCOMPARE(column(w, 1).value(16), 7.0);
    QCOMPARE(column(w, 3).text(2345), QStringLiteral("zero"));
    QCOMPARE(column(w, 4).text(2345), QStringLiteral("one"));
}

// Parts found through the workbook's relationships, by any letter case.
void XlsxImportTest::sheetPartsByRelationship()
{
    const struct {
        const char *file;
        QStringList names;
        QVector<double> values;
    } cases[] = {
        {"gap.xlsx", {"First", "Third"}, {1, 3}},
        {"reordered.xlsx", {"Beta", "Alpha"}, {2, 1}},
        {"upper.xlsx", {"Caps"}, {42}},
    };
    for (const auto &c : cases) {
        ImportAppShell shell;
        QVERIFY2(!importXlsxWorkbook(archive(c.file)), c.file);
        const QVector<DataWindow *> windows = shell.open();
        QCOMPARE(windows.size(), c.names.size());
        for (int i = 0; i < windows.size(); ++i) {
            QCOMPARE(windows.at(i)->name, c.names.at(i));
            QCOMPARE(column(windows.at(i), 0).value(0), c.values.at(i));
        }
    }
}

// Texts split by Expat at the chunk boundary arrive whole; past the 2000
// characters a cell takes they are cut between characters.
void XlsxImportTest::longTextsAcrossChunks()
{
    QString long300;
    for (int i = 0; i < 300; ++i)
        long300 += QChar('a' + i % 26);
    QString long2000;
    for (int i = 0; i < 2000; ++i)
        long2000 += i % 2 ? QChar(0x20AC) : QChar(0xE9);
    ImportAppShell shell;
    QVERIFY(!importXlsxWorkbook(archive("chunks.xlsx")));
    DataWindow *w = shell.open().value(0);
    QVERIFY(w);
    QCOMPARE(w->worksheet()->columnName(0), long300);
    QCOMPARE(w->worksheet()->columnName(1), long2000);
    QCOMPARE(w->worksheet()->columnName(2), QStringLiteral("short"));
    QCOMPARE(column(w, 0).text(0), long300);
    QCOMPARE(column(w, 1).text(0), long2000);
    QCOMPARE(column(w, 2).text(0), long300);
}

// Each formula cell's last value as stored (a number, a text, a shared
// formula's); a formula without one (an empty "v", none, a shared
// formula's bare reference) leaves its cell empty, and the four of the two
// sheets are told once, after the import. A single one is told as one.
void XlsxImportTest::formulaCellsTakeTheirStoredValues()
{
    {
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(archive("formulas.xlsx")));
        const QVector<DataWindow *> windows = shell.open();
        QCOMPARE(windows.size(), 2);
        DataWindow *cached = windows.at(0);
        QCOMPARE(cached->worksheet()->columnName(1), QStringLiteral("b"));
        QCOMPARE(column(cached, 0).value(0), 2.5);
        QCOMPARE(column(cached, 0).value(1), 7.0);
        QCOMPARE(column(cached, 1).text(0), QStringLiteral("ok"));
        QVERIFY(!column(cached, 1).isValidValue(1));
        QVERIFY(!column(cached, 2).isValidValue(0));
        QVERIFY(!column(cached, 2).isValidValue(1));
        DataWindow *bare = windows.at(1);
        QCOMPARE(column(bare, 0).value(0), 4.0);
        QVERIFY(!column(bare, 1).isValidValue(0));
        QCOMPARE(prompts()->count(), 1);
        QCOMPARE(prompts()->last().text,
                 QStringLiteral("4 cells held formulas without stored values; they were left empty."));
    }
    // openpyxl's workbook of formulas (make_xlsx_formula_sample.py): six
    // without a value, beside the doses it keeps.
    prompts()->clear();
    {
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(sample(QStringLiteral("openpyxl_formulas.xlsx"))));
        DataWindow *doses = shell.open().value(0);
        QVERIFY(doses);
        QCOMPARE(doses->worksheet()->columnName(1), QStringLiteral("Twice"));
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(column(doses, 0).value(r), QVector<double>({1.5, 2.0, 4.25}).at(r));
            QVERIFY(!column(doses, 1).isValidValue(r));
            QVERIFY(!column(doses, 2).isValidValue(r));
        }
        QCOMPARE(prompts()->numbers(), QVector<int>{-1});
        QCOMPARE(prompts()->last().text,
                 QStringLiteral("6 cells held formulas without stored values; they were left empty."));
    }
    prompts()->clear();
    reportFormulasWithoutValues(1);
    QCOMPARE(prompts()->last().text, QStringLiteral("1 cell held a formula without a stored value; it was left empty."));
    reportFormulasWithoutValues(0);
    QCOMPARE(prompts()->count(), 1);
}

void XlsxImportTest::deepNestingAndBounds()
{
    {
        // 300 levels of unknown and of known elements leave the cells after
        // them where they belong.
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(archive("deep.xlsx")));
        DataWindow *w = shell.open().value(0);
        QVERIFY(w);
        QCOMPARE(column(w, 0).value(0), 1.0);
        QCOMPARE(column(w, 1).value(0), 2.0);
        QCOMPARE(column(w, 1).value(1), 4.0);
        QCOMPARE(column(w, 0).value(2), 5.0);
        QCOMPARE(column(w, 1).value(2), 6.0);
    }
    {
        // 130 sheets (one with cells, the last); a first cell without r is
        // A1 and takes its column's style; style 600 lies past the kept
        // formats; references past the sheet are passed over.
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(archive("bounds.xlsx")));
        const QVector<DataWindow *> windows = shell.open();
        QCOMPARE(windows.size(), 1);
        DataWindow *w = windows.at(0);
        QCOMPARE(w->name, QStringLiteral("S129"));
        QCOMPARE(column(w, 0).type(), int(AbstractDataColumn::TimeType));
        QCOMPARE(column(w, 0).value(0), days(11));
        QCOMPARE(column(w, 1).type(), int(AbstractDataColumn::DoubleType));
        QCOMPARE(column(w, 1).value(0), 36526.0);
        QCOMPARE(w->worksheet()->columnCount(), 2);
        QCOMPARE(w->worksheet()->rowCount(), 100);
        QCOMPARE(prompts()->count(), 0);
    }
}

void XlsxImportTest::failures_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << archive("no such.xlsx");
    QTest::newRow("not an archive") << sample(QStringLiteral("xlwt_small.xls"));
    QTest::newRow("truncated") << archive("truncated.xlsx");
    QTest::newRow("corrupt deflate") << archive("corrupt_deflate.xlsx");
    QTest::newRow("no styles") << archive("nostyles.xlsx");
    QTest::newRow("billion laughs") << archive("laughs.xlsx");
}

// Every failure is reported as one, leaving no window half read.
void XlsxImportTest::failures()
{
    QFETCH(QString, path);
    ImportAppShell shell;
    QVERIFY(importXlsxWorkbook(path));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(shell.open().size(), 0);
}

void XlsxImportTest::failedSheetKeepsEarlierWindows()
{
    ImportAppShell shell;
    QVERIFY(importXlsxWorkbook(archive("badsecond.xlsx")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QVector<DataWindow *> windows = shell.open();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.at(0)->name, QStringLiteral("Good"));
    QVERIFY(windows.at(0)->isVisible());

    // At the window limit a sheet is passed over, and that is no failure.
    ImportAppShell full;
    full.atLimit = true;
    QVERIFY(!importXlsxWorkbook(archive("gap.xlsx")));
    QCOMPARE(prompts()->numbers(), (QVector<int>{2, 2}));
}

// A sheet part of 200 MB in a 600 kB archive, its rows past the window's
// limit, and a uniqueCount of 2^31: memory stays flat.
void XlsxImportTest::hostileSizes()
{
    HeapPeak heap;
    heap.start();
    {
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(archive("bomb.xlsx")));
        DataWindow *w = shell.open().value(0);
        QVERIFY(w);
        QCOMPARE(column(w, 0).value(0), 1.0);
        QCOMPARE(column(w, 0).value(1), 2.0);
        QCOMPARE(w->worksheet()->rowCount(), 100);
    }
    {
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(archive("unique.xlsx")));
        DataWindow *w = shell.open().value(0);
        QVERIFY(w);
        QCOMPARE(w->worksheet()->columnName(0), QStringLiteral("only"));
    }
    // Only the bound counts: outside the sanitizers the peak is the
    // process's resident high-water mark, which heap that earlier tests
    // freed may already cover, so it need not grow at all.
    const qint64 grown = heap.grown();
    QVERIFY2(grown < 64 * 1024 * 1024, QByteArray::number(grown) + " bytes");
}

// A sheet of a few kilobytes that declares the largest range, or a range
// and a cell past the window's rows: the window grows with the cells that
// arrive, and memory stays flat.
void XlsxImportTest::declaredRangeMakesNothingAhead()
{
    HeapPeak heap;
    heap.start();
    {
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(archive("hugedim.xlsx")));
        DataWindow *w = shell.open().value(0);
        QVERIFY(w);
        QCOMPARE(w->worksheet()->columnCount(), 2);
        QCOMPARE(w->worksheet()->rowCount(), 200);
        QCOMPARE(column(w, 0).value(198), 199.0);
        QCOMPARE(column(w, 1).value(0), 2.0);
    }
    {
        ImportAppShell shell;
        QVERIFY(!importXlsxWorkbook(archive("hugeref.xlsx")));
        DataWindow *w = shell.open().value(0);
        QVERIFY(w);
        QCOMPARE(w->worksheet()->rowCount(), ExcelImportWindow::InitialRows);
        QCOMPARE(column(w, 0).value(0), 1.0);
    }
    const qint64 grown = heap.grown();
    QVERIFY2(grown < 64 * 1024 * 1024, QByteArray::number(grown) + " bytes");
}

ZP_CORE_TEST_MAIN(XlsxImportTest)
#include "tst_XlsxImport.moc"
