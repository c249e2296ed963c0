/*
 * Tests the import of text files through a user-written format, from the format string to the
 * cells. A format is first expanded, so that 2(v) becomes vv, then compiled into items and
 * columns, and the items read fields off the lines to fill a worksheet. Some tests call these
 * stages directly; others run importTextFile on a buffer and inspect the window, the messages and
 * the undo stack. The import takes its settings from one application-wide format, so a test has to
 * call setFormats first, while init and cleanup reset and restore that format around it.
 */
#include "app/ZPApplication.h"
#include "core/TextCodecList.h"
#include "core/TextImportFormat.h"
#include "data/NumberFormatting.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/DelimitedTextImport.h"
#include "files/SpecialFormatFields.h"
#include "files/SpecialTextFormat.h"
#include "files/SpecialTextImport.h"
#include "support/DataWindowUndoDriver.h"
#include "support/Fixtures.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTextCodec>
#include <QTextStream>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }

// A missing column, a row past the column's end and an empty cell all give NaN, so a comparison
// with an expected number fails instead of reading out of range.
double cellValue(const Worksheet &sheet, int row, int column)
{
    const DataColumnPtr col = sheet.column(column);
    return col && row < col->rowCount() && col->hasValue(row) ? col->value(row) : std::nan("");
}
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

// The column types of the data format's variables, as letters: f float, b
// double, l long, a text, t date/time.
QString typeLetters(const CompiledImportFormat &compiled)
{
    QString letters;
    for (const SpecialFormatColumn &c : compiled.columns) {
        switch (c.type) {
        case AbstractDataColumn::DoubleType: letters += 'b'; break;
        case AbstractDataColumn::LongType: letters += 'l'; break;
        case AbstractDataColumn::TextType: letters += 'a'; break;
        case AbstractDataColumn::TimeType: letters += 't'; break;
        // Float is the fallback, so a type without a case of its own also shows up as f.
        default: letters += 'f'; break;
        }
    }
    return letters;
}

// Expands and compiles as the import does: the variable count or -1.
int compileFormats(QString title, QString data, const TextImportFormat &format, CompiledImportFormat &compiled)
{
    if (format.readTitles && expandFormatString(title, true, format))
        return -1;
    if (expandFormatString(data, false, format))
        return -1;
    return compileImportFormats(title, data, compiled, format);
}

} // namespace

class SpecialTextImportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void expansionAndCompile_data();
    void expansionAndCompile();
    void expansionStaysSmall();
    void fieldReading_data();
    void fieldReading();
    void fixtureFiles_data();
    void fixtureFiles();
    void numbersKeepTheirDigits();
    void walksThatReadNothingEnd_data();
    void walksThatReadNothingEnd();
    void variablesPastTheTables();
    void randomFormatsOverRandomFiles();
    void mergeIsOneUndoStep();
    void badFormatFailsTheOpen();

private:
    // Runs the import on bytes held in memory. The result is the import's status, 0 for success,
    // and the separate success flag is handed out only if the caller passes ok. The format is no
    // parameter, so setFormats has to come before.
    int import(DataWindow *w, const QByteArray &bytes, bool merge, bool *ok = nullptr)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        bool okFlag = true;
        const int status = importTextFile(0, &buffer, w, okFlag, false, merge);
        if (ok)
            *ok = okFlag;
        return status;
    }
    // The rows the import makes of the bytes (a window grows by blocks).
    int measuredRows(const QByteArray &bytes)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QTextStream in(&buffer);
        // Has to come before the first read; otherwise the stream would decode with the locale's
        // codec and the result could differ between machines.
        in.setCodec("UTF-8");
        SpecialTextImport special(in, appTextImportFormat());
        const Worksheet &sheet = *newWindow(1, 1)->worksheet();
        return special.measure(sheet, DataTableCell(0, 0), false) ? -1 : special.dataRows();
    }
    DataWindow *newWindow(int columns = 3, int rows = 20)
    {
        return app()->createDataWindow(columns, rows, NewWindowFlag::Shown);
    }
    // Writes into the shared format, so the values last until the next call or until cleanup. The
    // count is the delimiter rule: with 0 a single delimiter separates two fields, with a higher
    // number a run of at least that length does.
    void setFormats(const QString &title, const QString &data, bool titles = true, int count = 0)
    {
        TextImportFormat &format = appTextImportFormat();
        format.delimiterKind = 2;
        format.readTitles = titles;
        format.delimiterCount = count;
        format.titleFormat = title;
        format.dataFormat = data;
    }

    TextImportFormat m_savedFormat;
    std::unique_ptr<MainWindowFixture> m_fixture;
};

// The copy is taken before the reset, or cleanup would put back the defaults instead of the
// settings found. Clearing the prompts lets a test count its messages from zero, and the fixed
// UTF-8 encoding matches the bytes that the tests build with toUtf8().
void SpecialTextImportTest::init()
{
    prompts()->clear();
    m_savedFormat = appTextImportFormat();
    appTextImportFormat().resetToDefaults();
    appTextImportFormat().importEncoding = TextCodecList::applicationList()->utf8Index();
    m_fixture = std::make_unique<MainWindowFixture>();
}

// Qt Test calls this after each data row, also after a failed one, so a changed format does not
// leak into the next test.
void SpecialTextImportTest::cleanup()
{
    appTextImportFormat() = m_savedFormat;
    m_fixture.reset();
}

void SpecialTextImportTest::expansionAndCompile_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("variables");   // -1: rejected
    QTest::addColumn<int>("message");     // ErrorStrings, 0 for none
    QTest::addColumn<QString>("types");
    // No title format is read for an empty title.
    QTest::newRow("3(v) is vvv") << "" << "3(v)" << 3 << 0 << "fff";
    // The inner group gives vvv, the outer one repeats avvv twice: 2 * (1 + 3) = 8 variables.
    QTest::newRow("nested groups") << "" << "2(a3(v))" << 8 << 0 << "afffafff";
    // A count may only stand before a parenthesis; before a letter the whole format is rejected,
    // with message 25 for the data format and 24 for the title format.
    QTest::newRow("count before a letter, data") << "" << "3v" << -1 << 25 << "";
    QTest::newRow("count before a letter, title") << "3a" << "vvv" << -1 << 24 << "";
    QTest::newRow("counts differ") << "a a" << "v v v" << -1 << 26 << "";
    // The title has 1 + 2 = 3 items. The data has v, v and b, also 3, because the three capital Bs
    // are read and dropped without becoming variables.
    QTest::newRow("counts agree") << "a 2(a)" << "v3(B)vb" << 3 << 0 << "ffb";
    QTest::newRow("leading blanks") << "   a   a" << "   v  l" << 2 << 0 << "fl";
    QTest::newRow("unclosed group, data") << "" << "2(v" << -1 << 25 << "";
    QTest::newRow("unclosed inner group, title") << "2(a3(a)" << "v" << -1 << 24 << "";
    QTest::newRow("stray close") << "" << "v)" << -1 << 25 << "";
    QTest::newRow("unknown character") << "" << "v x" << -1 << 25 << "";
    QTest::newRow("u without its character") << "" << "vu" << -1 << 25 << "";
    QTest::newRow("count at the end") << "" << "v 12" << -1 << 25 << "";
    QTest::newRow("0 counts as 1") << "" << "0(v)" << 1 << 0 << "f";
    // A number far past the range of int is capped instead of wrapping around. The types are left
    // empty, which skips the comparison of letters.
    QTest::newRow("huge count is 10,000") << "" << "99999999999999999999(v)" << 10000 << 0 << "";
    QTest::newRow("widths and a count after them") << "" << "2(f5)3(2(F3))" << 2 << 0 << "ff";
    // The capitals V, F7, T and K drop what they read, and w, s, u, c and the backslash yield no
    // value, so the last v is the only variable.
    QTest::newRow("dropped and skipped items") << "" << "Vw s u; c \\ F7 T K v" << 1 << 0 << "f";
    // The item t reads text and so appears as a, the sixth letter of the result; the ten items
    // from y to i each give a date/time, written as t.
    QTest::newRow("every letter")
        << "" << "v f1 b l a t y d e h m q k p r i" << 16 << 0 << "ffblaatttttttttt";
}

void SpecialTextImportTest::expansionAndCompile()
{
    QFETCH(QString, title);
    QFETCH(QString, data);
    QFETCH(int, variables);
    QFETCH(int, message);
    QFETCH(QString, types);
    TextImportFormat format;
    format.readTitles = !title.isEmpty();
    CompiledImportFormat compiled;
    prompts()->clear();
    QCOMPARE(compileFormats(title, data, format, compiled), variables);
    QCOMPARE(prompts()->count(), message ? 1 : 0);
    if (message)
        QCOMPARE(prompts()->last().number, message);
    // Column types can be compared only while the variables fit the compiled table. Past
    // MaxVariables the returned count goes on growing, but the table stops at its limit, as the
    // next check shows.
    if (variables > 0 && variables <= CompiledImportFormat::MaxVariables && !types.isEmpty())
        QCOMPARE(typeLetters(compiled), types.left(variables));
    if (variables > CompiledImportFormat::MaxVariables)
        QCOMPARE(compiled.columns.size(), CompiledImportFormat::MaxVariables);

    // The expansion itself: 3(v) is vvv, and 2(a3(v)) is avvvavvv.
    QString expanded = QStringLiteral("3(v)");
    QVERIFY(!expandFormatString(expanded, false, format));
    QCOMPARE(expanded, QStringLiteral("vvv"));
    expanded = QStringLiteral(" 2( a 3 (v) )");
    QVERIFY(!expandFormatString(expanded, false, format));
    QCOMPARE(expanded, QStringLiteral("avvvavvv"));
}

void SpecialTextImportTest::expansionStaysSmall()
{
    TextImportFormat format;
    QElapsedTimer timer;
    timer.start();
    // Written out in full this would be 10000 * 10000 * 10000 = 10^12 letters, so the expansion
    // has to stop at the limit while it copies; the time check below guards that.
    QString text = QStringLiteral("10000(10000(10000(v)))");
    QVERIFY(!expandFormatString(text, false, format));
    QCOMPARE(text.size(), SpecialTextFormat::MaxExpandedLength);
    QCOMPARE(text.count(QLatin1Char('v')), text.size());
    // Widths copied up to the limit are never cut inside an item.
    text = QStringLiteral("10000(f12)");
    QVERIFY(!expandFormatString(text, false, format));
    QVERIFY(text.size() <= SpecialTextFormat::MaxExpandedLength);
    // The blank after f12 belongs to the expanded item and keeps its width apart from what
    // follows; a cut in the middle would leave something like f1, a valid item with another width.
    QVERIFY(text.endsWith(QStringLiteral("f12 ")));
    QVERIFY(timer.elapsed() < 5000);

    // The import over it: 16,384 variables, the first 1000 in columns.
    appTextImportFormat().readTitles = false;
    setFormats(QString(), QStringLiteral("10000(10000(10000(v)))"), false);
    QString line;
    // Each line holds 1200 numbers equal to their own index, more than a window has columns, so
    // the value in column 999 shows that no field was shifted or lost before it.
    for (int i = 0; i < 1200; ++i)
        line += QString::number(i) + QLatin1Char(' ');
    DataWindow *w = newWindow(2, 5);
    QCOMPARE(import(w, (line + "\n" + line + "\n").toUtf8(), false), 0);
    const Worksheet &sheet = *w->worksheet();
    QCOMPARE(sheet.columnCount(), Worksheet::MaxColumns);
    QCOMPARE(cellValue(sheet, 1, 999), 999.0);
}

void SpecialTextImportTest::fieldReading_data()
{
    QTest::addColumn<QString>("data");    // one item, or u with the item
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("start");       // the reading position
    QTest::addColumn<int>("count");       // delimiterCount
    QTest::addColumn<bool>("usedUp");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("after");       // the position after the item
    QTest::newRow("v at line start") << "v" << "12 34" << 0 << 0 << false << "12" << 2;
    QTest::newRow("v skips one blank") << "v" << "12 34" << 2 << 0 << false << "34" << 5;
    // With a count of 0 one blank is passed, and the second one ends an empty field at position 2.
    // The next row, with a count of 1, passes both blanks and reads the 2 up to position 4.
    QTest::newRow("v, = 1, two blanks") << "v" << "1  2" << 1 << 0 << false << "" << 2;
    QTest::newRow("v, >= 1, two blanks") << "v" << "1  2" << 1 << 1 << false << "2" << 4;
    QTest::newRow("v, tab counts as blank") << "v" << "1\t2 3" << 1 << 0 << false << "2" << 3;
    QTest::newRow("v, blanks to the end") << "v" << "1   " << 1 << 1 << true << "" << 4;
    QTest::newRow("v at the end") << "v" << "1" << 1 << 0 << true << "" << 1;
    // From position 1 the two semicolons are passed, the single one inside b;c is too short to
    // separate, and the field ends at 6, before the next pair.
    QTest::newRow("v, >= 2 keeps single") << "u;v" << "a;;b;c;;d" << 1 << 2 << false << "b;c" << 6;
    QTest::newRow("v, >= 3 keeps double") << "u;v" << "a;;;b;;c;;;d" << 1 << 3 << false << "b;;c" << 8;
    // The control character is passed over without counting, so three printable characters take
    // four positions. The literal is split because the digits after \x01 would otherwise become
    // part of the escape.
    QTest::newRow("f3 counts printables") << "f3" << "1\x01" "2345" << 0 << 0 << false << "123" << 4;
    QTest::newRow("f0 reads nothing") << "f0" << "123" << 0 << 0 << false << "" << 0;
    QTest::newRow("f past the line") << "f9" << "123" << 1 << 0 << false << "23" << 3;
    QTest::newRow("F drops") << "F2" << "ab1" << 0 << 0 << false << "ab" << 2;
    // The first blank, at position 8, joins the date to the time; the second, at 17, ends the
    // field.
    QTest::newRow("k keeps one blank") << "k" << "1/2/2003 10:20:30 5" << 0 << 0 << false << "1/2/2003 10:20:30" << 17;
    QTest::newRow("k after a field") << "k" << "x 1/2/2003 10:20 5" << 1 << 0 << false << "1/2/2003 10:20" << 16;
    QTest::newRow("k, comma delimiter") << "u,k" << "1/2/2003 10:20,5" << 0 << 0 << false << "1/2/2003 10:20" << 14;
    QTest::newRow("t keeps blanks") << "t" << "two words\tnext" << 0 << 0 << false << "two words" << 9;
    QTest::newRow("t after a tab") << "t" << "a\tb c  d\te" << 1 << 0 << false << "b c  d" << 8;
    QTest::newRow("t, >= 1, tabs") << "t" << "a\t\t\tb c" << 1 << 1 << false << "b c" << 7;
    // The item w runs over the whole stretch of delimiters, even with a count of 0, which lets v
    // pass just one. With the comma set by u, as in the next row, it stops at a blank.
    QTest::newRow("w passes delimiters") << "w" << "1 \t  2" << 1 << 0 << false << "" << 5;
    QTest::newRow("w, comma") << "u,w" << "1,,, 2" << 1 << 0 << false << "" << 4;
    QTest::newRow("s one character") << "s" << "abc" << 1 << 0 << false << "" << 2;
    QTest::newRow("u tab is the blank") << "u\tv" << "1 2\t3" << 1 << 0 << false << "2" << 3;
    // The text is cut to 2000 characters, but the position moves past all 2500, so the rest is not
    // taken for the next field.
    QTest::newRow("a long text is cut") << "a" << QString(2500, 'x') << 0 << 0 << false << QString(2000, 'x') << 2500;
}

void SpecialTextImportTest::fieldReading()
{
    QFETCH(QString, data);
    QFETCH(QString, line);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(bool, usedUp);
    QFETCH(QString, text);
    QFETCH(int, after);
    TextImportFormat format;
    format.readTitles = false;
    format.delimiterCount = count;
    CompiledImportFormat compiled;
    // Zero is a valid result here, since items such as w, s and F2 read without giving a variable.
    QVERIFY(compileFormats(QString(), data, format, compiled) >= 0);
    QChar delimiter = QLatin1Char(' ');
    // At the start of a line no delimiter stands before the field, so whether one may be skipped
    // depends on this flag and not on the position alone.
    bool atLineStart = start == 0;
    // Both pointers go into the buffer of line, so the string must not be changed while they are
    // in use.
    const QChar *p = line.constData() + start;
    const QChar *const end = line.constData() + line.size();
    QString field;
    // Everything before the last item is a u.
    for (int i = 0; i + 1 < compiled.dataItems.size(); ++i)
        QVERIFY(!readFormatField(field, compiled.dataItems.at(i), p, end, atLineStart, delimiter, format));
    // The position, the line start flag and the delimiter carry over from the items before, which
    // is how a leading u takes effect on the item under test.
    QCOMPARE(readFormatField(field, compiled.dataItems.last(), p, end, atLineStart, delimiter, format), usedUp);
    QCOMPARE(field, text);
    QCOMPARE(int(p - line.constData()), after);
    // Once an item has met text, the reader is no longer at the line start; a used-up line is left
    // out of this check.
    if (!usedUp)
        QVERIFY(!atLineStart);
}

void SpecialTextImportTest::fixtureFiles_data()
{
    QTest::addColumn<QJsonObject>("entry");
    const QJsonArray cases = QJsonDocument::fromJson(fixtureBytes("files", "special_format.json")).array();
    // Unreadable JSON gives an empty array, which would otherwise add no cases at all without any
    // failure.
    QVERIFY(!cases.isEmpty());
    for (const QJsonValue &v : cases)
        QTest::newRow(qPrintable(v.toObject().value("name").toString())) << v.toObject();
}

void SpecialTextImportTest::fixtureFiles()
{
    QFETCH(QJsonObject, entry);
    setFormats(entry.value("title").toString(), entry.value("data").toString(), entry.value("titles").toBool(),
               entry.value("count").toInt());
    const QByteArray bytes = fixtureBytes("files", entry.value("name").toString() + ".txt");
    // The window starts smaller than the files' tables, so the import has to add what is missing;
    // the column count is later compared exactly, the row count only as a minimum.
    DataWindow *w = newWindow(1, 2);
    // The letter's type, combined with the type the window's new columns had.
    const int windowType = w->worksheet()->columnType(0);
    QCOMPARE(import(w, bytes, false), 0);
    QCOMPARE(prompts()->count(), 0);
    const Worksheet &sheet = *w->worksheet();
    const QJsonArray columns = entry.value("columns").toArray();
    const int rows = entry.value("rows").toInt();
    QCOMPARE(measuredRows(bytes), rows);
    QVERIFY(sheet.rowCount() >= rows);
    QCOMPARE(sheet.columnCount(), columns.size());
    for (int c = 0; c < columns.size(); ++c) {
        const QJsonObject column = columns.at(c).toObject();
        const QString type = column.value("type").toString();
        QCOMPARE(sheet.columnName(c), column.value("name").toString());
        const int expectedType = type == "text"     ? AbstractDataColumn::TextType
                                 : type == "double" ? AbstractDataColumn::DoubleType
                                 : type == "long"   ? AbstractDataColumn::LongType
                                 : type == "date"   ? AbstractDataColumn::TimeType
                                                    : AbstractDataColumn::FloatType;
        QCOMPARE(sheet.columnType(c), combineColumnTypes(expectedType, windowType));
        const DataColumnPtr col = sheet.column(c);
        const QJsonArray values = column.value("values").toArray();
        for (int r = 0; r < values.size(); ++r) {
            const QJsonValue v = values.at(r);
            // A null in the fixture stands for an empty cell, which is checked through hasValue
            // because a number could not express it.
            if (v.isNull()) {
                QVERIFY2(!col->hasValue(r), qPrintable(QString("row %1 column %2").arg(r).arg(c)));
                continue;
            }
            QVERIFY2(col->hasValue(r), qPrintable(QString("row %1 column %2").arg(r).arg(c)));
            if (expectedType == AbstractDataColumn::TextType)
                QCOMPARE(col->text(r), v.toString());
            else
                QCOMPARE(col->value(r), v.toDouble());
        }
        // The window may have more rows than the file has records, so the rows past the listed
        // values must have stayed empty.
        for (int r = values.size(); r < sheet.rowCount(); ++r)
            QVERIFY(!col->hasValue(r));
    }
}

void SpecialTextImportTest::numbersKeepTheirDigits()
{
    // v and f read floats, but a double target column keeps every digit of
    // the text: 0.1 read as a float would come back as 0.100000001490116.
    setFormats(QStringLiteral("a a"), QStringLiteral("v f4"));
    DataWindow *w = newWindow(1, 3);
    const Worksheet &sheet = *w->worksheet();
    // The premise of the test: new columns are double. If they were float, the checks below would
    // fail for a reason that has nothing to do with the import.
    QCOMPARE(sheet.columnType(0), int(AbstractDataColumn::DoubleType));
    QCOMPARE(import(w, "x y\n0.1 0.3\n", false), 0);
    // QCOMPARE is tolerant for doubles, to about one part in 10^12. A detour through float is off
    // by about 1.5 parts in 10^8, so it would still be caught.
    QCOMPARE(cellValue(sheet, 0, 0), 0.1);
    QCOMPARE(cellValue(sheet, 0, 1), 0.3);
}

void SpecialTextImportTest::walksThatReadNothingEnd_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("rows");
    // One record for each line that has characters; the empty lines are
    // run over by the backslash.
    QTest::newRow("f0 backslash") << "f0\\" << 2;
    QTest::newRow("f0 u, backslash") << "f0u,\\" << 2;
    QTest::newRow("f0 w backslash") << "f0 w\\" << 2;
    // No variables: nothing is read.
    QTest::newRow("u, backslash") << "u,\\" << 0;
    QTest::newRow("w backslash") << "w\\" << 0;
    QTest::newRow("c backslash") << "vc\\" << 2;
    // Here v ends an empty line with an empty value, so each of the four lines becomes a record of
    // its own.
    QTest::newRow("v backslash, blank lines") << "v\\" << 4;
}

void SpecialTextImportTest::walksThatReadNothingEnd()
{
    QFETCH(QString, data);
    QFETCH(int, rows);
    setFormats(QString(), data, false);
    DataWindow *w = newWindow(1, 1);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(import(w, "1 2\n\n\n3 x\n", false), 0);
    QVERIFY(timer.elapsed() < 10000);
    // The count comes from a measuring pass of its own, which must agree that the walk ends, and
    // after how many records.
    QCOMPARE(measuredRows("1 2\n\n\n3 x\n"), rows);
}

void SpecialTextImportTest::variablesPastTheTables()
{
    // 1,500 variables: the first 1000 fill the window's 1000 columns, the
    // rest are read and dropped; the title format counts the same.
    QString line;
    QString titles;
    for (int i = 0; i < 1500; ++i) {
        // The value is twice the index, so a cell shows which field it came from: column 999 must
        // hold 1998.
        line += QString::number(i * 2) + QLatin1Char(' ');
        titles += QStringLiteral("t%1 ").arg(i);
    }
    setFormats(QStringLiteral("1500(a)"), QStringLiteral("1500(v)"));
    DataWindow *w = newWindow(2, 2);
    QCOMPARE(import(w, (titles + "\n" + line + "\n" + line + "\n").toUtf8(), false), 0);
    const Worksheet &sheet = *w->worksheet();
    QCOMPARE(sheet.columnCount(), Worksheet::MaxColumns);
    QCOMPARE(sheet.columnName(999), QStringLiteral("t999"));
    QCOMPARE(cellValue(sheet, 1, 999), 1998.0);

    // From column 995 on only five columns are left.
    w->pushSetCurrentCell(DataTableCell(0, 995), true, true);
    setFormats(QStringLiteral("1500(a)"), QStringLiteral("1500(l)"));
    QCOMPARE(import(w, (titles + "\n" + line + "\n").toUtf8(), true), 0);
    QCOMPARE(sheet.columnCount(), Worksheet::MaxColumns);
    QCOMPARE(sheet.columnName(999), QStringLiteral("t4"));
    QCOMPARE(cellValue(sheet, 0, 999), 8.0);
}

void SpecialTextImportTest::randomFormatsOverRandomFiles()
{
    // The fixed seed gives the same sequence of random numbers in each run, so a failing round can
    // be repeated.
    QRandomGenerator rng(130);
    // Besides the item letters this holds parentheses, digits, the backslash and characters that
    // no item uses, so that both valid and rejected formats come up.
    const QString alphabet = QStringLiteral("fFvVbBlLaAtTyYdDeEhHiIkKmMpPqQrRwcsu \\()0123456789,;x\t");
    const QString fileChars = QStringLiteral("0123456789.,;:/- \t\tabcXYZ\u00e9");
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < 150; ++round) {
        auto randomText = [&](const QString &chars, int length) {
            QString s;
            for (int i = 0; i < length; ++i)
                s += chars.at(rng.bounded(chars.size()));
            return s;
        };
        QString file;
        // The count runs from 0 to 11, so empty files occur; in the next loop about one line in
        // four ends in \r\n.
        const int lines = rng.bounded(12);
        for (int i = 0; i < lines; ++i)
            file += randomText(fileChars, rng.bounded(40)) + (rng.bounded(4) ? "\n" : "\r\n");
        const bool titles = rng.bounded(2);
        // The title format may be empty, while the data format has at least one character. The
        // last argument draws a delimiter count from 0 to 3.
        setFormats(randomText(alphabet, rng.bounded(12)), randomText(alphabet, 1 + rng.bounded(16)), titles,
                   rng.bounded(4));
        DataWindow *w = newWindow(2, 3);
        prompts()->clear();
        bool ok = true;
        const int status = import(w, file.toUtf8(), rng.bounded(2), &ok);
        // A result, or a failure with its message.
        if (status != 0) {
            // A rejected format has to show itself in three places at once: status 12, a cleared
            // flag and exactly one message, 24 for the title, 25 for the data or 26 for differing
            // counts.
            QCOMPARE(status, 12);
            QVERIFY(!ok);
            QCOMPARE(prompts()->count(), 1);
            QVERIFY(QList<int>({24, 25, 26}).contains(prompts()->last().number));
        }
        QVERIFY(w->worksheet()->rowCount() <= 10000);
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
    }
    QVERIFY(timer.elapsed() < 120000);
}

void SpecialTextImportTest::mergeIsOneUndoStep()
{
    DataWindow *w = newWindow(3, 12);
    const Worksheet &sheet = *w->worksheet();
    const auto before = DataWindowUndoDriver::seedForOneStep(*w);
    // The title format reads one name, goes to the next line and reads two more. In the data F1
    // drops the leading letter, v reads the number, u makes the comma the delimiter, s passes the
    // blank, y reads a date, w passes the commas and k reads date and time. That makes three
    // titles for three variables.
    setFormats(QStringLiteral("a\\a t"), QStringLiteral("F1 v u, s y wk\\"));
    QCOMPARE(import(w, "one\ntwo\tthree\nx1.5 1/2/2003,,4/5/2006 10:00:00\ny2.5 2/3/2004,4/4/2004 01:02:03\n",
                    true),
             0);
    QCOMPARE(sheet.columnName(3), QStringLiteral("three"));
    QCOMPARE(sheet.columnType(3), int(AbstractDataColumn::TimeType));
    // The second record's number lies in row 3, column 1, so the merge began at row 2, column 1,
    // and its third variable fills column 3, the one checked above.
    QCOMPARE(cellValue(sheet, 3, 1), 2.5);
    DataWindowUndoDriver::checkOneStep(*w, before, QStringLiteral("Merge Data"));
}

void SpecialTextImportTest::badFormatFailsTheOpen()
{
    // A rejected format changes nothing in a merge: no undo step, no cells.
    DataWindow *w = newWindow(2, 4);
    w->worksheet()->setCellValue(0, 0, 7);
    // Cleared after the cell is set, so that anything found on the stack later comes from the
    // import. The snapshot is also taken after the 7, which must survive.
    w->undoStack()->clear();
    const auto before = DataWindowUndoDriver::snapshot(*w, w->worksheet()->grid());
    setFormats(QStringLiteral("a a"), QStringLiteral("v v v"));
    bool ok = true;
    QCOMPARE(import(w, "x y\n1 2 3\n", true, &ok), 12);
    QVERIFY(!ok);
    // Two titles against three variables give message 26, and the exact list shows that nothing
    // else was reported.
    QCOMPARE(prompts()->numbers(), QVector<int>({26}));
    QCOMPARE(w->undoStack()->count(), 0);
    QCOMPARE(DataWindowUndoDriver::snapshot(*w, w->worksheet()->grid()), before);
}

ZP_TEST_MAIN(SpecialTextImportTest)
#include "tst_SpecialTextImport.moc"
