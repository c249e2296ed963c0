/*
 * Checks how Excel's number format texts turn into ExcelFormatEntry values, how ExcelFormatTable
 * finds such entries, and what serial dates and numbers become with them. entry() builds the
 * expected value, which is compared as a whole against the parser or the table. A table lookup
 * takes two steps, from id to slot and from slot to entry, with slot 0 as the answer for unknown
 * ids; append() adds a workbook's formats behind the built-in rows. The last test passes entries
 * to formatImportedNumber() to get text.
 */
#include "exchange/ExcelBuiltinFormats.h"
#include "exchange/ExcelFormatTable.h"
#include "exchange/ExcelNumberFormat.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"

namespace {

constexpr int Double = AbstractDataColumn::DoubleType;
constexpr int Date = AbstractDataColumn::TimeType;
constexpr int Text = AbstractDataColumn::TextType;
// No wildcard: a row with this value demands that the parser reports the digits as not given.
constexpr int Any = ExcelFormatEntry::NotGiven;
constexpr int Time = NumberFormat::UseTimeFormat;
constexpr int Thousands = NumberFormat::Thousands;

// The code is read by kind: a notation for Double, a date code for Date, and a time code for Date
// when the Time flag is set.
ExcelFormatEntry entry(int kind, int code, int digits, int flags)
{
    ExcelFormatEntry e;
    e.kind = kind;
    e.code = qint16(code);
    e.digits = qint16(digits);
    e.flags = qint16(flags);
    return e;
}

} // namespace

// Lets entries travel through addColumn() and QFETCH, which need a registered type; the macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(ExcelFormatEntry)

class ExcelFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void builtinRows_data();
    void builtinRows();
    void builtinTables();
    void table();
    void serialDates();
    void importedNumberText();
};

void ExcelFormatsTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ExcelFormatEntry>("expected");
    // The result for texts that, once quoted and escaped parts are skipped, have neither digit
    // places nor date letters.
    const ExcelFormatEntry general = entry(Double, NumberFormat::General, Any, 0);
    // The ten examples.
    QTest::newRow("0.00") << "0.00" << entry(Double, NumberFormat::Fixed, 2, 0);
    // The comma sets no thousands flag when a text is parsed; the built-in row of id 3 does carry
    // it.
    QTest::newRow("#,##0") << "#,##0" << entry(Double, NumberFormat::Fixed, 0, 0);
    // Scientific counts the digit places before the E on both sides of the point, 1 + 2 = 3, while
    // fixed counts just the decimals.
    QTest::newRow("0.00E+00") << "0.00E+00" << entry(Double, NumberFormat::Scientific, 3, 0);
    QTest::newRow("0%") << "0%" << entry(Double, NumberFormat::Fixed, 0, 0);
    // The percent sign turns two decimals into four but leaves "0%" above at 0.
    QTest::newRow("0.00%") << "0.00%" << entry(Double, NumberFormat::Fixed, 4, 0);
    // Parsing ends at the semicolon; counting both sections would give 2 decimals.
    QTest::newRow("second section") << "0.0;[Red]-0.0" << entry(Double, NumberFormat::Fixed, 1, 0);
    QTest::newRow("d-mmm-yy") << "d-mmm-yy" << entry(Date, 2, Any, 0);
    QTest::newRow("mm/dd/yy hh:mm") << "mm/dd/yy hh:mm" << entry(Date, 5, Any, 0);
    QTest::newRow("h:mm:ss") << "h:mm:ss" << entry(Date, 1, Any, Time);
    QTest::newRow("locale and month name") << "[$-409]mmmm d, yyyy" << entry(Date, 0, Any, 0);
    // General in any case, anywhere; blank; literals alone.
    QTest::newRow("General") << "General" << general;
    QTest::newRow("gEnErAl") << "gEnErAl" << general;
    QTest::newRow("general inside") << "0.00 \"GENERAL\"" << general;
    QTest::newRow("empty") << "" << general;
    QTest::newRow("blank") << " \t " << general;
    QTest::newRow("literal only") << "\"kg\"" << general;
    QTest::newRow("escaped letters only") << "\\d\\a\\y" << general;
    // The other rules.
    QTest::newRow("fraction") << "# ?/?" << entry(Double, NumberFormat::Fixed, Any, 0);
    QTest::newRow("star fill") << "0.0* " << entry(Double, NumberFormat::Fixed, Any, 0);
    QTest::newRow("star, scientific") << "0.0E+0*" << entry(Double, NumberFormat::Scientific, Any, 0);
    // Four places stand before the E, and the three zeros behind it add nothing.
    QTest::newRow("exponent digits not counted") << "##0.0E-000" << entry(Double, NumberFormat::Scientific, 4, 0);
    QTest::newRow("padding and literal") << "0.00_);\\(0.00\\)" << entry(Double, NumberFormat::Fixed, 2, 0);
    // The three decimals inside the quotes are literal text, so just the one after them counts.
    QTest::newRow("quoted digits") << "\"0.000\"0.0" << entry(Double, NumberFormat::Fixed, 1, 0);
    // The order of day, month and year picks the code, and so does a month given by name. A time
    // part moves it on: 0, 2 and 3 become 4, 6 and 7, while 8 and 9 become 11 and 12.
    QTest::newRow("day first") << "dd/mm/yyyy" << entry(Date, 3, Any, 0);
    QTest::newRow("day first with time") << "dd/mm/yyyy hh:mm" << entry(Date, 7, Any, 0);
    QTest::newRow("day, month name, time") << "d mmmm yyyy h:mm" << entry(Date, 6, Any, 0);
    QTest::newRow("month name first") << "mmm d yyyy hh:mm:ss" << entry(Date, 4, Any, 0);
    QTest::newRow("year first") << "yyyy-mm-dd" << entry(Date, 8, Any, 0);
    QTest::newRow("year, month name") << "yyyy mmm dd" << entry(Date, 9, Any, 0);
    QTest::newRow("year first with time") << "yyyy-mm-dd hh:mm:ss" << entry(Date, 11, Any, 0);
    QTest::newRow("year, month name, time") << "yyyy mmm d h:mm" << entry(Date, 12, Any, 0);
    QTest::newRow("seconds") << "ss" << entry(Date, 3, Any, Time);
    QTest::newRow("colour, then hours") << "[Blue]h:mm" << entry(Date, 1, Any, Time);
    // The walk never runs past the text's end.
    QTest::newRow("backslash at the end") << "0.0\\" << entry(Double, NumberFormat::Fixed, 1, 0);
    QTest::newRow("underscore at the end") << "0.00_" << entry(Double, NumberFormat::Fixed, 2, 0);
    QTest::newRow("open quote at the end") << "0.0\"" << entry(Double, NumberFormat::Fixed, 1, 0);
    // Without a closing quote the rest of the text is literal, so no digit place is left; the open
    // bracket in the next row swallows its text the same way.
    QTest::newRow("unclosed quote") << "\"0.00" << general;
    QTest::newRow("unclosed bracket") << "[Red 0.00" << general;
    // An E with nothing behind it is no exponent, so the format stays fixed.
    QTest::newRow("e at the end") << "0.0E" << entry(Double, NumberFormat::Fixed, 1, 0);
}

void ExcelFormatsTest::parse()
{
    QFETCH(QString, text);
    QFETCH(ExcelFormatEntry, expected);
    // Preset to -1, so a code or flags value that the parser leaves unwritten cannot pass for an
    // expected 0.
    qint16 code = -1;
    qint16 digits = -1;
    qint16 flags = -1;
    const int kind = parseExcelNumberFormat(text, code, digits, flags);
    QCOMPARE(entry(kind, code, digits, flags), expected);
    // The short form must give the same entry as the call with separate results.
    QCOMPARE(excelFormatEntry(text), expected);
}

void ExcelFormatsTest::builtinRows_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<ExcelFormatEntry>("expected");
    QTest::addColumn<bool>("xlsxOnly");
    // The 26 rows cover the whole xlsx table. The six marked true are absent from the BIFF one,
    // which leaves the 20 that builtinTables() counts.
    const struct
    {
        int id;
        ExcelFormatEntry e;
        bool xlsx;
    } rows[] = {
        {0, entry(Double, 2, Any, 0), false},   {1, entry(Double, 1, 0, 0), false},
        {2, entry(Double, 1, 2, 0), false},     {3, entry(Double, 1, 0, Thousands), false},
        {4, entry(Double, 1, 2, Thousands), false}, {9, entry(Double, 1, 2, 0), false},
        {10, entry(Double, 1, 4, 0), false},    {11, entry(Double, 0, 3, 0), false},
        {14, entry(Date, 1, Any, 0), false},    {15, entry(Date, 2, Any, 0), false},
        {16, entry(Date, 2, Any, 0), false},    {17, entry(Date, 0, Any, 0), false},
        {18, entry(Date, 1, Any, Time), false}, {19, entry(Date, 1, Any, Time), false},
        {20, entry(Date, 1, Any, Time), false}, {21, entry(Date, 1, Any, Time), false},
        {22, entry(Date, 5, Any, 0), false},    {37, entry(Double, 1, 0, Thousands), true},
        {38, entry(Double, 1, 0, Thousands), true}, {39, entry(Double, 1, 2, Thousands), true},
        {40, entry(Double, 1, 2, Thousands), true}, {45, entry(Date, 1, Any, Time), false},
        {46, entry(Date, 1, Any, Time), false}, {47, entry(Date, 1, Any, Time), false},
        {48, entry(Double, 0, 2, 0), true},     {49, entry(Text, 0, Any, 0), true},
    };
    for (const auto &r : rows)
        QTest::newRow(qPrintable(QString::number(r.id))) << r.id << r.e << r.xlsx;
}

void ExcelFormatsTest::builtinRows()
{
    QFETCH(int, id);
    QFETCH(ExcelFormatEntry, expected);
    QFETCH(bool, xlsxOnly);
    const ExcelFormatTable xlsx = ExcelFormatTable::withXlsxBuiltins();
    const ExcelFormatTable biff = ExcelFormatTable::withBiffBuiltins();
    QCOMPARE(xlsx.entry(xlsx.firstSlotOf(id)), expected);
    QCOMPARE(xlsx.idAt(xlsx.firstSlotOf(id)), qint16(id));
    if (xlsxOnly) {
        // An id the table lacks resolves to slot 0, which is the General entry of id 0.
        QCOMPARE(biff.firstSlotOf(id), 0);
    } else {
        // Nothing has been appended yet, so the last slot of an id is still its built-in row.
        QCOMPARE(biff.entry(biff.lastSlotOf(id)), expected);
        QCOMPARE(biff.idAt(biff.lastSlotOf(id)), qint16(id));
    }
}

void ExcelFormatsTest::builtinTables()
{
    const ExcelFormatTable biff = ExcelFormatTable::withBiffBuiltins();
    const ExcelFormatTable xlsx = ExcelFormatTable::withXlsxBuiltins();
    QCOMPARE(biff.count(), 20);
    QCOMPARE(xlsx.count(), 26);
    QCOMPARE(excelBuiltinFormats().size(), 26);
    // Strictly rising ids also mean that no id appears twice.
    for (int i = 1; i < xlsx.count(); ++i)
        QVERIFY(xlsx.idAt(i - 1) < xlsx.idAt(i));
    // The tables agree on the 17 rows up to id 22, slots 0 to 16. At slot 17 the xlsx table goes
    // on with 37, which the BIFF table does not have.
    QCOMPARE(biff.idAt(17), qint16(45));
    QCOMPARE(xlsx.idAt(17), qint16(37));
}

void ExcelFormatsTest::table()
{
    ExcelFormatTable empty;
    QCOMPARE(empty.count(), 0);
    // Nothing filled: every lookup gives the default entry.
    QCOMPARE(empty.entry(0), entry(AbstractDataColumn::FloatType, 0, 5, 0));
    QCOMPARE(empty.entry(empty.lastSlotOf(14)), entry(AbstractDataColumn::FloatType, 0, 5, 0));

    ExcelFormatTable t = ExcelFormatTable::withBiffBuiltins();
    // A workbook's own format of a built-in id: the last slot of the id is
    // the workbook's, the first the built-in row.
    QVERIFY(t.append(14, excelFormatEntry(QStringLiteral("yyyy-mm-dd"))));
    // 8 is the code of year-first dates, 1 that of the built-in row, so the two slots cannot be
    // confused.
    QCOMPARE(t.entry(t.lastSlotOf(14)).code, qint16(8));
    QCOMPARE(t.entry(t.firstSlotOf(14)).code, qint16(1));
    // Unknown ids and slots resolve to slot 0.
    QCOMPARE(t.lastSlotOf(164), 0);
    QCOMPARE(t.firstSlotOf(-1), 0);
    // Ids are stored in 16 bits, so none can equal 70000.
    QCOMPARE(t.firstSlotOf(70000), 0);
    QCOMPARE(t.entry(500), t.entry(0));
    QCOMPARE(t.entry(-3), t.entry(0));
    // At most 128 slots.
    int id = 164;
    // The table starts with 20 built-in rows and the one added above, so 107 appends fill it and
    // id ends at 271.
    while (!t.isFull())
        QVERIFY(t.append(qint16(id++), excelFormatEntry(QStringLiteral("0.0"))));
    QCOMPARE(t.count(), ExcelFormatTable::Capacity);
    QVERIFY(!t.append(qint16(id), excelFormatEntry(QStringLiteral("0.000"))));
    QCOMPARE(t.count(), 128);
    // The refused format left no trace: its id is as unknown as 164 was before the loop.
    QCOMPARE(t.lastSlotOf(id), 0);
}

// Against Python's datetime, in both date systems, before and after the
// origin, and for time values.
void ExcelFormatsTest::serialDates()
{
    const QByteArray text = fixtureBytes(QStringLiteral("exchange"), QStringLiteral("serial_dates.txt"));
    int checked = 0;
    int beforeOrigin = 0;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // A case has three fields: the serial, 1 for the 1904 date system, and the expected
        // seconds. Other lines are passed over.
        if (f.size() != 3)
            continue;
        double value = f.at(0).toDouble();
        const double expected = f.at(2).toDouble();
        excelSerialToSeconds(value, f.at(1) == "1");
        // Compared with ==, because QCOMPARE lets doubles differ slightly; the message shows the
        // line and the value it gave.
        QVERIFY2(value == expected, qPrintable(QString::fromLatin1(line) + QStringLiteral(" gave ")
                                               + QString::number(value, 'f', 3)));
        ++checked;
        if (expected < 0)
            ++beforeOrigin;
    }
    // The floors keep a short or unreadable list from passing, also for dates before the origin
    // alone.
    QVERIFY(checked > 1000);
    QVERIFY(beforeOrigin > 100);
}

void ExcelFormatsTest::importedNumberText()
{
    // Without a format there is no text, which is why such a number leaves an empty cell in a text
    // column.
    QCOMPARE(formatImportedNumber(3.14159, nullptr), QString());
    const ExcelFormatEntry two = entry(Double, NumberFormat::Fixed, 2, 0);
    QCOMPARE(formatImportedNumber(3.14159, &two), QStringLiteral("3.14"));
    const ExcelFormatTable t = ExcelFormatTable::withBiffBuiltins();
    QCOMPARE(formatImportedNumber(1234567.891, &t.entry(t.lastSlotOf(4))), QStringLiteral("1,234,567.89"));
    // The three digits are decimals of the mantissa here: 1234.4 is 1.2344e+03, rounded to 1.234.
    QCOMPARE(formatImportedNumber(1234.4, &t.entry(t.lastSlotOf(11))), QStringLiteral("1.234e+03"));
    // General with digits not given: seven.
    QCOMPARE(formatImportedNumber(2.0 / 3.0, &t.entry(0)), QStringLiteral("0.6666667"));
    // A time value by its time code: 1:30:00 under H:M:S.S.
    QVERIFY(formatImportedNumber(5400, &t.entry(t.lastSlotOf(21))).startsWith(QStringLiteral("1:30:00")));
}

ZP_CORE_TEST_MAIN(ExcelFormatsTest)
#include "tst_ExcelFormats.moc"
