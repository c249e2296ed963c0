/*
 * Drives the text import at each of its levels: cutting a line into fields, reading lines from a
 * stream, importing or merging into a data window, decoding character sets, and the import dialog.
 * Most cases set the application-wide import format, feed bytes from memory or from a temporary
 * file, and then compare cells, status values and recorded prompts. That format is shared state,
 * so init() saves and resets it before a test and cleanup() puts it back. A status of 0 from the
 * import means success, and openDocumentFile() and readTextFile() return true when they fail.
 * Where literals would not do, expected results come from a JSON fixture, iconv or Python, so the
 * import is not measured against itself.
 */
#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/TextCodecList.h"
#include "core/TextImportFormat.h"
#include "core/TextSyntaxChars.h"
#include "core/editor_area.h"
#include "data/Worksheet.h"
#include "datawindow/StagedColumns.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/DelimitedTextImport.h"
#include "files/DocumentFiles.h"
#include "files/ImportLineReader.h"
#include "files/TextFileInputFormat.h"
#include "support/DataWindowUndoDriver.h"
#include "support/Fixtures.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
TextCodecList *codecs() { return TextCodecList::applicationList(); }

// The codec names of the offered encodings, in table order.
const char *const CodecNames[44] = {
    "Windows-1256", "ISO-8859-6", "Windows-1257", "ISO-8859-13", "ISO-8859-14", "Windows-1250", "IBM866",
    "ISO-8859-5", "KOI8-R", "Windows-1251", "ISO-8859-2", "ISO-8859-7", "Windows-1253", "Windows-1255",
    "ISO-8859-8", "EUC-JP", "ISO-2022-JP", "SHIFT-JIS", "EUC-KR", "Windows-949", "macintosh", "ISO-8859-10",
    "ISO-8859-4", "GB18030", "GB2312", "GBK", "ISO-8859-3", "TIS-620", "IBM874", "Big5-HKSCS", "Big5",
    "ISO-8859-9", "Windows-1254", "KOI8-U", "UTF-8", "UTF-16BE", "UTF-16LE", "UTF-32BE", "UTF-32LE",
    "Windows-1258", "IBM850", "ISO-8859-1", "ISO-8859-15", "Windows-1252"};

// The name iconv knows the encoding by.
QString iconvName(const QString &codec)
{
    // Three names need a translation for iconv; the others are only upper-cased, so "macintosh" is
    // passed as "MACINTOSH".
    if (codec == QLatin1String("Windows-949"))
        return QStringLiteral("CP949");
    if (codec == QLatin1String("IBM874"))
        return QStringLiteral("CP874");
    if (codec == QLatin1String("SHIFT-JIS"))
        return QStringLiteral("SHIFT_JIS");
    return codec.toUpper();
}

// Runs a program over the input bytes; empty and ok false when it fails.
QByteArray runFilter(const QString &program, const QStringList &arguments, const QByteArray &input, bool &ok)
{
    // The program is started directly, not through a shell, so arguments such as a whole Python
    // script need no quoting.
    QProcess p;
    p.start(program, arguments);
    ok = p.waitForStarted(10000);
    if (!ok)
        return {};
    // The filters read until their input ends. Without closing the write channel they would keep
    // waiting, and the call below would run into its 60 second limit.
    p.write(input);
    p.closeWriteChannel();
    // Success takes three things: an end within the time limit, no crash, and exit code 0. Output
    // of a run that failed in one of them is dropped.
    ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return ok ? p.readAllStandardOutput() : QByteArray();
}

// The fixed path is preferred; when nothing is there, the bare name leaves the search to PATH.
QString pythonProgram() { return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// The cells of the window as text, tab-separated, as the export writes them.
QString windowText(DataWindow *w)
{
    QString text;
    QTextStream out(&text);
    writeDataWindowText(out, w, QLatin1Char('\t'));
    out.flush();
    return text;
}

// A missing column, a row past the column's end and a cell without a value all give an empty
// string, so callers can ask for cells that may not exist. Numbers are formatted with the default
// precision of QString::number, which turns 5 into "5" but shortens long fractions.
QString cell(DataWindow *w, int row, int column)
{
    const DataColumnPtr col = w->worksheet()->column(column);
    if (!col || row >= col->rowCount() || !col->hasValue(row))
        return QString();
    return col->type() == AbstractDataColumn::TextType ? col->text(row) : QString::number(col->value(row));
}

} // namespace

// Qt Test runs each private slot as a test, calling the slot of the same name with "_data" first
// to fill its rows. init() and cleanup() run around every row, so each row starts with the default
// format and a new main window fixture.
class TextImportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void splitting_data();
    void splitting();
    void lineEndsGiveTheSameRows();
    void overlongLinesStayOneLine();
    void quotedFieldsReadAsCsvReaderDoes_data();
    void quotedFieldsReadAsCsvReaderDoes();
    void importCases();
    void mergeShiftsRowsDown();
    void mergeIsOneUndoStep();
    void mergePastTheRowLimitChangesNothing();
    void hostileFiles_data();
    void hostileFiles();
    void encodings_data();
    void encodings();
    void exportImportRoundTrip_data();
    void exportImportRoundTrip();
    void openAndCancel();
    void readTextFileForFormulas();

    void dialogDetectsByteOrderMark();
    void dialogPreview();
    void dialogAcceptAndCancel();
    void dialogFormatFiles();

private:
    // Returns the full path, or an empty string when the file cannot be opened. An existing file
    // of that name is replaced. The bytes are complete on disk once the caller has the path,
    // because QFile closes itself when it goes out of scope.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString p = m_dir.filePath(name);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return p;
    }
    // Imports the bytes into the window with the application's format.
    int import(DataWindow *w, const QByteArray &bytes, bool merge, bool *ok = nullptr)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Starts as true, so a false afterwards was set by the import. Callers that want to see it
        // pass a pointer; the others look only at the status.
        bool okFlag = true;
        const int status = importTextFile(0, &buffer, w, okFlag, false, merge);
        if (ok)
            *ok = okFlag;
        return status;
    }
    // The application creates the window, and the tests do not delete it.
    DataWindow *newWindow(int columns = 3, int rows = 20)
    {
        return app()->createDataWindow(columns, rows, NewWindowFlag::Shown);
    }

    // One directory serves all tests and is removed with the test object. Files stay there from
    // test to test, so a name that is meant to be missing must not be written by another one.
    QTemporaryDir m_dir;
    // Holds the application's import format while a test changes the live one.
    TextImportFormat m_savedFormat;
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TextImportTest::init()
{
    QVERIFY(m_dir.isValid());
    prompts()->clear();
    // The copy has to be taken before the reset; in the other order cleanup() would restore the
    // defaults instead of the earlier settings.
    m_savedFormat = appTextImportFormat();
    appTextImportFormat().resetToDefaults();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void TextImportTest::cleanup()
{
    // The hook outlives a single dialog. A failed check returns from its test at once, so the hook
    // is removed here as well, or it would answer the dialogs of later tests.
    TextFileInputFormat::setExecHook(nullptr);
    appTextImportFormat() = m_savedFormat;
    m_fixture.reset();
}

void TextImportTest::splitting_data()
{
    QTest::addColumn<QString>("line");
    // The kinds used below are 0 for tab, 1 for space, 3 for the other delimiter and 4 for comma.
    QTest::addColumn<int>("kind");
    // With 0 each delimiter separates two fields. With n above 0, a run of at least n delimiters
    // is one separator, and a shorter run stays in the text.
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("= 1 three values") << "1,2,3" << 4 << 0 << QStringList{"1", "2", "3"};
    QTest::newRow("= 1 empty between") << "1,,3" << 4 << 0 << QStringList{"1", "", "3"};
    QTest::newRow(">= 1 run is one") << "1,,3" << 4 << 1 << QStringList{"1", "3"};
    // The run of two semicolons separates "a" from the rest; the single one before "c" is too
    // short and stays inside the field "b;c".
    QTest::newRow(">= 2 keeps single") << "a;;b;c" << 3 << 2 << QStringList{"a", "b;c"};
    QTest::newRow(">= 3 keeps double") << "a;;;b;;c" << 3 << 3 << QStringList{"a", "b;;c"};
    QTest::newRow(">= 3 long run") << "a;;;;;b" << 3 << 3 << QStringList{"a", "b"};
    // A delimiter at the end of the line still opens a last, empty field. The next row shows the
    // same for a run: its two commas add one empty field, not two.
    QTest::newRow("trailing delimiter") << "1,2," << 4 << 0 << QStringList{"1", "2", ""};
    QTest::newRow("trailing run >= 1") << "1,2,," << 4 << 1 << QStringList{"1", "2", ""};
    QTest::newRow("tab") << "x\ty" << 0 << 0 << QStringList{"x", "y"};
    QTest::newRow("space >= 1") << "x   y" << 1 << 1 << QStringList{"x", "y"};
    QTest::newRow("other delimiter") << "x@y@@z" << 3 << 0 << QStringList{"x", "y", "", "z"};
    QTest::newRow("comma is no tab") << "x,y\tz" << 0 << 0 << QStringList{"x,y", "z"};
    // An empty line counts as one empty field, not as none.
    QTest::newRow("empty line") << "" << 4 << 0 << QStringList{""};
    // With quoting: a run separator after a quoted field, a single
    // delimiter before a quote that is no separator of two, and a quote
    // after leading blanks, which is no quoted field.
    QTest::newRow("quoted >= 1") << "\"a,,b\",,,c" << 4 << 1 << QStringList{"a,,b", "c"};
    QTest::newRow("quoted >= 2") << "\"a;b\";;c" << 3 << 2 << QStringList{"a;b", "c"};
    // The first semicolon stands alone, so the quote after it does not begin a field and stays as
    // text. The later pair does separate, although it lies between quotes.
    QTest::newRow("quote after one of two") << "a;\"b;;c\"" << 3 << 2 << QStringList{"a;\"b", "c\""};
    QTest::newRow("quote after a blank") << "x, \"y,z\"" << 4 << 0 << QStringList{"x", " \"y", "z\""};
    // Of the six quotes the outer two enclose the field, and the four inside are two doubled
    // quotes, which leaves two.
    QTest::newRow("doubled quotes only") << "\"\"\"\"\"\",1" << 4 << 0 << QStringList{"\"\"", "1"};
    QTest::newRow("empty quoted") << "\"\",\"\"" << 4 << 0 << QStringList{"", ""};
}

void TextImportTest::splitting()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(QStringList, fields);
    TextImportFormat format;
    format.delimiterKind = kind;
    // Only kind 3 uses this character. It is the semicolon when the line has one and "@"
    // otherwise, which covers the "x@y@@z" row.
    format.otherDelimiter = kind == 3 && line.contains(';') ? QChar(';') : QChar('@');
    const QChar d = importDelimiter(format);
    // The views own no characters; they are copied with toString() while the text they point into
    // is still unchanged.
    QVector<QStringView> split;
    splitImportFields(line, d, count, split);
    QStringList got;
    for (QStringView v : split)
        got << v.toString();
    // The split without an unquoting buffer is compared only for lines without quotes, since the
    // expected fields of the other rows have their quotes taken off.
    const bool quoted = line.contains('"');
    if (!quoted)
        QCOMPARE(got, fields);
    // The count must agree with the split, because it is worked out by a separate function.
    QCOMPARE(countImportFields(line, d, count, quoted), fields.size());
    // Quoting changes nothing in a line without quotes.
    QString unquoted;
    splitImportFields(line, d, count, split, unquoted);
    got.clear();
    for (QStringView v : split)
        got << v.toString();
    QCOMPARE(got, fields);
}

void TextImportTest::lineEndsGiveTheSameRows()
{
    auto linesOf = [](const QByteArray &bytes) {
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        QTextStream in(&b);
        // Each byte becomes exactly one character in this encoding, so byte positions are
        // character positions. The block boundary cases below depend on that.
        in.setCodec("ISO-8859-1");
        // One reader serves the whole stream, because it works in blocks and has to remember what
        // it has read beyond the current line.
        ImportLineReader reader;
        QStringList lines;
        QString line;
        while (reader.readImportLine(in, line))
            lines << line;
        return lines;
    };
    // The last line counts with or without a line end: the LF input closes "3" with one, the CR
    // and CR LF inputs do not, and all give four lines.
    const QStringList expected{"a\tb", "", "1\t2", "3"};
    QCOMPARE(linesOf("a\tb\n\n1\t2\n3\n"), expected);
    QCOMPARE(linesOf("a\tb\r\rp1\t2\r3").size(), 4);
    QCOMPARE(linesOf("a\tb\r\r1\t2\r3"), expected);
    QCOMPARE(linesOf("a\tb\r\n\r\n1\t2\r\n3"), expected);

    // A CR LF pair split exactly at the block boundary is one line end.
    const int half = ImportLineReader::BlockSize / 2;
    // The x's and their LF fill the first half of the block. The y's fill the second half but for
    // one place, which the CR takes at index BlockSize - 1, so its LF is the first character of
    // the next block.
    QByteArray split = QByteArray(half - 1, 'x') + '\n' + QByteArray(half - 1, 'y') + "\r\nnext\r\n";
    QCOMPARE(split.indexOf('\r'), ImportLineReader::BlockSize - 1);
    const QStringList lines = linesOf(split);
    // If the LF were taken for a line end of its own, an empty line would appear before "next" and
    // the size would be 4.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1), QString(half - 1, 'y'));
    QCOMPARE(lines.at(2), QStringLiteral("next"));
    // A lone CR at the boundary before a line that starts with text.
    QByteArray lone = QByteArray(half - 1, 'x') + '\n' + QByteArray(half - 1, 'y') + "\rz";
    QCOMPARE(linesOf(lone).size(), 3);
}

void TextImportTest::overlongLinesStayOneLine()
{
    // Longer than MaxLineLength, which the checks below show: the line is cut to that length and
    // reported as too long.
    QByteArray bytes(600000, 'x');
    bytes += "\nafter\n";
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    QTextStream in(&b);
    ImportLineReader reader;
    QString line;
    QVERIFY(reader.readImportLine(in, line));
    QCOMPARE(line.size(), ImportLineReader::MaxLineLength);
    QVERIFY(reader.tooLong());
    // The cut-off rest is discarded, so the next call gives "after" and not another piece of the
    // x's.
    QVERIFY(reader.readImportLine(in, line));
    QCOMPARE(line, QStringLiteral("after"));
    QVERIFY(!reader.readImportLine(in, line));
}

void TextImportTest::quotedFieldsReadAsCsvReaderDoes_data()
{
    QTest::addColumn<QJsonObject>("expected");
    const QJsonObject all = QJsonDocument::fromJson(fixtureBytes("files", "csv_quoting.json")).object();
    // The whole case object is passed as the row's data. Its name serves as the row's tag and,
    // with ".csv" added, as the file to open.
    for (const QJsonValue c : all.value("cases").toArray())
        QTest::newRow(qPrintable(c.toObject().value("name").toString())) << c.toObject();
}

void TextImportTest::quotedFieldsReadAsCsvReaderDoes()
{
    QFETCH(QJsonObject, expected);
    const QString delimiter = expected.value("delimiter").toString();
    TextImportFormat &format = appTextImportFormat();
    format.importEncoding = codecs()->utf8Index();
    format.readTitles = false;
    // Comma and tab have kinds of their own; any other character is imported as kind 3, with the
    // character set on the next line.
    format.delimiterKind = delimiter == "," ? 4 : delimiter == "\t" ? 0 : 3;
    format.otherDelimiter = delimiter.at(0);

    // Through the open command, as a user opens a file a script wrote.
    QVERIFY(!openDocumentFile(fixturePath("files", expected.value("name").toString() + ".csv"), OpenFlags()));
    // The open command gives back no window, so the imported one is found as the front visible
    // data window.
    auto *w = qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
    QVERIFY(w);
    const Worksheet &sheet = *w->worksheet();
    const QJsonArray rows = expected.value("rows").toArray();
    // Rows may differ in length, and the widest one decides how many columns the sheet must have.
    int width = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray fields = rows.at(r).toArray();
        width = std::max(width, int(fields.size()));
        for (int c = 0; c < fields.size(); ++c) {
            // A cell's text holds no tab: the import makes it a blank.
            const QString want = fields.at(c).toString().replace('\t', ' ');
            // The import chooses the column type. Text and empty fields are compared as strings.
            // Numbers are compared as floats on both sides, since a value such as 0.1 is not the
            // same in float and in double.
            if (sheet.columnType(c) == AbstractDataColumn::TextType || want.isEmpty())
                QCOMPARE(cell(w, r, c), want);
            else
                QCOMPARE(float(sheet.column(c)->value(r)), float(want.toDouble()));   // a float column
        }
    }
    // Rows count from 0, so the last filled one is the row count less one; a line wrongly split in
    // two or joined to the next would show here.
    QCOMPARE(sheet.lastFilledRow(0, -1, 0, sheet.columnCount() - 1, false), int(rows.size()) - 1);
    QCOMPARE(sheet.columnCount(), width);
}

void TextImportTest::importCases()
{
    // A reference to the live format, so a change takes effect at the next import. The blocks
    // below put back what they change, and the encoding stays UTF-8 for all of them.
    TextImportFormat &format = appTextImportFormat();
    format.importEncoding = codecs()->utf8Index();

    // Skipped lines go to the note, each with an LF; the note's old text
    // gets an LF before them.
    {
        DataWindow *w = newWindow();
        format.linesSkipped = 2;
        w->noteEditor()->setText("old", true);
        // The first two lines are skipped, "x" and "y" become titles, and "1" and "2" land in row
        // 0.
        QCOMPARE(import(w, "first\r\nsecond\r\nx\ty\r\n1\t2\r\n", true), 0);
        QCOMPARE(*w->postedNoteText(), QStringLiteral("old\nfirst\nsecond\n"));
        QCOMPARE(w->worksheet()->columnName(0), QStringLiteral("x"));
        QCOMPARE(cell(w, 0, 1), QStringLiteral("2"));
        format.linesSkipped = 0;
    }
    // A date text types the column; "." and a bullet stay empty and do not
    // decide the type; a blank title keeps the letter name.
    {
        DataWindow *w = newWindow();
        // The first line gives the titles "t1", a blank and "t3". In row 0 the first two columns
        // hold only placeholders, so their types have to come from the 5 and the 6 in row 1.
        QCOMPARE(import(w, QString("t1\t \tt3\n.\t\u2022\t1/2/2003\n5\t6\t3/4/2005\n").toUtf8(), false), 0);
        const Worksheet &sheet = *w->worksheet();
        QCOMPARE(sheet.columnName(0), QStringLiteral("t1"));
        QCOMPARE(sheet.columnName(1), QStringLiteral("B"));
        QCOMPARE(sheet.columnType(2), int(AbstractDataColumn::TimeType));
        QVERIFY(!sheet.column(0)->hasValue(0));
        QVERIFY(!sheet.column(1)->hasValue(0));
        QVERIFY(sheet.columnType(0) != AbstractDataColumn::TextType);
        QCOMPARE(cell(w, 1, 0), QStringLiteral("5"));
    }
    // No final line end; trailing empty lines add no rows.
    {
        format.readTitles = false;
        // The window has just as many rows as the data, so an added row would show in the row
        // count checked below.
        DataWindow *w = newWindow(2, 2);
        QCOMPARE(import(w, "1\t2\n3\t4", false), 0);
        QCOMPARE(cell(w, 1, 1), QStringLiteral("4"));
        DataWindow *v = newWindow(2, 2);
        QCOMPARE(import(v, "1\t2\n3\t4\n\n\n\n", false), 0);
        QCOMPARE(v->worksheet()->lastFilledRow(0, -1, 0, 1, false), 1);
        QCOMPARE(v->worksheet()->rowCount(), 2);
        format.readTitles = true;
    }
    // A long text is cut between characters, not inside a surrogate pair.
    {
        format.readTitles = false;
        DataWindow *w = newWindow();
        // The "a" and the b's are 1999 units, and the next character takes two more as a surrogate
        // pair. A cut after 2000 units would leave half of it, so the text must end at 1999.
        QString text = QStringLiteral("a") + QString(1998, 'b') + QString::fromUcs4(U"\U0001F600") + "tail";
        QCOMPARE(import(w, text.toUtf8(), false), 0);
        const QString got = cell(w, 0, 0);
        QCOMPARE(got.size(), 1999);
        QVERIFY(!got.back().isHighSurrogate());
        format.readTitles = true;
    }
}

void TextImportTest::mergeShiftsRowsDown()
{
    DataWindow *w = newWindow(2, 20);
    Worksheet &sheet = *w->worksheet();
    for (int r = 0; r < 10; ++r)
        sheet.setCellValue(r, 0, 100 + r);
    // A merge begins at the current cell, so the cell has to be set before the import.
    w->pushSetCurrentCell(DataTableCell(5, 0), true, true);
    QCOMPARE(sheet.currentCell().row, 5);
    // The line "n" is the title, which leaves three rows to insert at row 5.
    QCOMPARE(import(w, "n\n1\n2\n3\n", true), 0);
    for (int r = 0; r < 5; ++r)
        QCOMPARE(cell(w, r, 0), QString::number(100 + r));
    QCOMPARE(cell(w, 5, 0), QStringLiteral("1"));
    QCOMPARE(cell(w, 7, 0), QStringLiteral("3"));
    // The old rows move down by the three inserted ones: 105 goes from row 5 to row 8, and 109
    // from row 9 to row 12.
    for (int r = 5; r < 10; ++r)
        QCOMPARE(cell(w, r + 3, 0), QString::number(100 + r));
}

void TextImportTest::mergeIsOneUndoStep()
{
    DataWindow *w = newWindow(3, 20);
    const auto before = DataWindowUndoDriver::seedForOneStep(*w);
    // The line is wider than the three columns the window was made with and mixes numbers, text
    // and dates, so one merge makes several kinds of change that a single undo has to take back.
    QCOMPARE(import(w, "a\tb\tc\td\n1\tx\t1/2/2003\t4\n2\ty\t5/6/2007\t8\n", true), 0);
    DataWindowUndoDriver::checkOneStep(*w, before, QStringLiteral("Merge Data"));
}

void TextImportTest::mergePastTheRowLimitChangesNothing()
{
    appTextImportFormat().readTitles = false;
    DataWindow *w = newWindow(2, 100);
    Worksheet &sheet = *w->worksheet();
    // The window starts with 100 rows, so this brings it exactly to the limit.
    w->appendRows(Worksheet::MaxRows - 100);
    QCOMPARE(sheet.rowCount(), Worksheet::MaxRows);
    // A value in the very last row leaves no room to shift: two more rows above it would push it
    // past the limit.
    sheet.setCellValue(Worksheet::MaxRows - 1, 0, 1);
    // Emptied after the preparation, so that a count of 0 at the end proves that the refused merge
    // pushed nothing.
    w->undoStack()->clear();
    const auto before = DataWindowUndoDriver::snapshot(*w, sheet.grid());
    prompts()->clear();
    bool ok = true;
    // The refusal shows in three ways: the status, the cleared flag and a single prompt. The
    // snapshot then proves that the sheet was left as it was.
    QCOMPARE(import(w, "1\n2\n", true, &ok), 12);
    QVERIFY(!ok);
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().number, 1);
    QCOMPARE(w->undoStack()->count(), 0);
    QCOMPARE(DataWindowUndoDriver::snapshot(*w, sheet.grid()), before);
}

void TextImportTest::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("tooLong");
    // The line has 128,000 tabs and so 128,001 empty fields. The import must still succeed and
    // keep the columns within the sheet's limit.
    QTest::newRow("128,000 commas") << QByteArray(128000, '\t') + "\n1\n" << false;
    QTest::newRow("600,000-character line") << QByteArray(600000, '7') + "\n1\n" << true;
    QByteArray controls;
    // Each of the 32 control characters comes twice. Tab, LF and CR are among them, so the data
    // also gets extra fields and line ends.
    for (int i = 0; i < 64; ++i)
        controls += char(i % 32) + QByteArray("x\t");
    static const char raw[] = "a\0b\tc\x01\n\x7f\x1b[0m\t\0\n";
    // The length is passed because the array holds NUL bytes; without it the text would end after
    // the first "a". One is taken off for the terminator of the literal.
    QTest::newRow("NUL and control bytes") << QByteArray(raw, sizeof raw - 1) + controls << false;
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator rng(65);
    QByteArray random(300000, 0);
    for (char &c : random)
        c = char(rng.bounded(256));
    QTest::newRow("random bytes") << random << false;
}

void TextImportTest::hostileFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, tooLong);
    DataWindow *w = newWindow(2, 10);
    // The merge starts in column 1, which is why the title is looked up in that column at the end.
    w->pushSetCurrentCell(DataTableCell(0, 1), true, true);
    prompts()->clear();
    const int status = import(w, bytes, true);
    QCOMPARE(status, 0);
    const Worksheet &sheet = *w->worksheet();
    QVERIFY(sheet.columnCount() <= Worksheet::MaxColumns);
    // A bound on growth. The random bytes hold about 1,170 LF and as many CR, well below this
    // number of rows.
    QVERIFY(sheet.rowCount() <= 10000);
    // Prompt 22 has to appear for the overlong line and must be absent for the other inputs.
    QCOMPARE(prompts()->numbers().contains(22), tooLong);
    if (tooLong)
        QCOMPARE(sheet.column(1)->info.name.size(), StagedColumns::MaxFieldText);
}

void TextImportTest::encodings_data()
{
    QTest::addColumn<QString>("codecName");
    QTest::addColumn<bool>("byteOrderMark");
    for (const char *name : CodecNames) {
        QTest::newRow(name) << QString(name) << false;
        // The UTF encodings get a second row with a byte order mark, which makes 49 rows from the
        // 44 names.
        if (QByteArray(name).startsWith("UTF"))
            QTest::newRow(QByteArray(name) + " with BOM") << QString(name) << true;
    }
}

void TextImportTest::encodings()
{
    QFETCH(QString, codecName);
    QFETCH(bool, byteOrderMark);
    const int index = codecs()->indexOfName(codecName);
    // The set of codecs depends on how Qt was built, so a missing one is a skip and not a failure.
    if (index < 0)
        QSKIP("this platform's Qt offers no codec of that name");
    QCOMPARE(codecs()->entry(index).codecName, codecName);

    // Every field starts with a letter so that it is read as text; each
    // encoding keeps the characters it can hold.
    const QString sample = QString::fromUtf8("a\xc3\x84\xc3\x96\xc3\xbc\xc3\xa9\xc3\xb1\xc3\x9f\xc5\x93\xe2\x82\xac"
                                             "\tb\xd0\x96\xd0\xb8\xd0\xb7\xd0\xbd\xd1\x8c\tc\xce\x95\xce\xbb\xce\xbb"
                                             "\td\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\te\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8"
                                             "\xd8\xa7\n"
                                             "f\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\tg\xed\x95\x9c\xea\xb5\xad\th"
                                             "\xe4\xb8\xad\xe6\x96\x87\ti\xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2\tj"
                                             "\xc4\x9e\xc5\x9f\xc4\x85\xc4\x99\xc5\xa2\xe1\xb8\x82\xc6\xa1\n");
    QByteArray bytes;
    QString expectedText;
    bool ok = false;
    if (codecName.startsWith("UTF")) {
        // Makes Python's codec name in steps: "UTF-16LE" becomes "utf-16le", then "utf_16le", then
        // "utf_16_le". "UTF-8" only becomes "utf_8".
        const QString pyName = codecName.toLower().replace("utf-", "utf_").replace("be", "_be").replace("le", "_le");
        // The mark is put before the text and encoded along with it, so it gets the right width
        // and byte order. These codecs add none of their own, which keeps the rows without a mark
        // free of one.
        const QString fixed = QString("import sys\ns=sys.stdin.buffer.read().decode('utf-8')\n"
                                      "sys.stdout.buffer.write((('\\ufeff' if %1 else '') + s).encode('%2'))")
                                  .arg(byteOrderMark ? "True" : "False", pyName);
        bytes = runFilter(pythonProgram(), {"-c", fixed}, sample.toUtf8(), ok);
        if (!ok)
            QSKIP("python3 cannot encode the sample");
        // The expected text has no mark even when the bytes do: it must not end up in the first
        // cell.
        expectedText = sample;
    } else {
        bytes = runFilter("iconv", {"-c", "-f", "UTF-8", "-t", iconvName(codecName)}, sample.toUtf8(), ok);
        if (!ok && bytes.isEmpty())
            QSKIP("iconv does not know this encoding");
        // Decoding the bytes again gives the characters that this encoding could hold, so no table
        // of expected text per encoding is needed.
        const QByteArray back = runFilter("iconv", {"-f", iconvName(codecName), "-t", "UTF-8"}, bytes, ok);
        QVERIFY(ok);
        expectedText = QString::fromUtf8(back);
    }

    TextImportFormat &format = appTextImportFormat();
    // Without titles both lines of the sample are data, and line r of the text matches row r.
    format.readTitles = false;
    format.importEncoding = index;
    DataWindow *w = newWindow(10, 10);
    QCOMPARE(import(w, bytes, false), 0);
    // The sample ends in LF; the empty part after it is left out, or a third line would be
    // counted.
    const QStringList lines = expectedText.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList fields = lines.at(r).split('\t');
        for (int c = 0; c < fields.size(); ++c)
            QCOMPARE(cell(w, r, c), fields.at(c));
    }
}

void TextImportTest::exportImportRoundTrip_data()
{
    QTest::addColumn<QString>("codecName");
    QTest::addColumn<QString>("pythonName");
    QTest::newRow("UTF-8") << "UTF-8" << "utf-8";
    QTest::newRow("UTF-16LE") << "UTF-16LE" << "utf-16-le";
}

void TextImportTest::exportImportRoundTrip()
{
    QFETCH(QString, codecName);
    QFETCH(QString, pythonName);
    DataWindow *w = newWindow(3, 20);
    Worksheet &sheet = *w->worksheet();
    for (int r = 0; r < 6; ++r) {
        sheet.setCellValue(r, 0, r * 1.25 - 2);
        // Row 3 of the second column stays empty, to check that a gap is written as an empty field
        // and read back as one.
        if (r != 3)
            sheet.setCellValue(r, 1, 1000 + r);
    }
    // Returns false when the change succeeds. The column has to hold text before the cells are
    // filled below.
    QVERIFY(!w->changeColumnType(2, AbstractDataColumn::TextType, false));
    for (int r = 0; r < 6; ++r)
        sheet.setCellText(r, 2, QString::fromUtf8("t\xc3\xa9xt %1").arg(r));
    const QString path = m_dir.filePath("round.csv");
    // The same character goes to the export and to Python, so both agree on where the fields end.
    const QChar comma = textSyntaxChars()->groupSeparator;
    QCOMPARE(exportTextFile(w, path, comma, QTextCodec::codecForName(codecName.toLatin1()), false), 0);

    // Python's csv module as the independent reader of what was written.
    bool ok = false;
    // With QUOTE_NONE Python takes quotes as plain characters and shows the fields as they stand
    // in the file. The empty newline argument leaves the line ends to the csv module.
    const QString script = QString("import csv,json,sys\n"
                                   "rows=list(csv.reader(open(sys.argv[1],encoding='%1',newline=''),"
                                   "delimiter=sys.argv[2],quoting=csv.QUOTE_NONE))\n"
                                   "print(json.dumps(rows))")
                               .arg(pythonName);
    const QByteArray json = runFilter(pythonProgram(), {"-c", script, path, QString(comma)}, {}, ok);
    QVERIFY(ok);
    const QJsonArray rows = QJsonDocument::fromJson(json).array();
    // One line of column titles and six rows of data, which is why data row r is found at r + 1
    // below.
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows.at(0).toArray().at(2).toString(), sheet.columnName(2));
    for (int r = 0; r < 6; ++r) {
        const QJsonArray fields = rows.at(r + 1).toArray();
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields.at(2).toString(), cell(w, r, 2));
        QCOMPARE(fields.at(1).toString().isEmpty(), r == 3);
    }

    TextImportFormat &format = appTextImportFormat();
    format.delimiterKind = 4;
    format.importEncoding = codecs()->indexOfName(codecName);
    // A second window of the same size receives the import, and the original stays as the thing to
    // compare with.
    DataWindow *v = newWindow(3, 20);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    bool okFlag = true;
    QCOMPARE(importTextFile(1, &f, v, okFlag, false, false), 0);
    // Both windows are written out as text, which compares titles and cells in one step.
    QCOMPARE(windowText(v), windowText(w));
}

void TextImportTest::openAndCancel()
{
    const QString path = write("opened.csv", "x,y\n1,2\n");
    // Windows are counted against this number. The first open adds one that stays, so each later
    // failure must leave the count at one more, not at the starting value.
    const int before = DataWindow::liveCount;
    appTextImportFormat().delimiterKind = 4;
    QVERIFY(!openDocumentFile(path, OpenFlags()));
    QCOMPARE(DataWindow::liveCount, before + 1);
    auto *w = qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
    QVERIFY(w);
    QCOMPARE(w->worksheet()->columnName(1), QStringLiteral("y"));
    QVERIFY(!w->canSaveInPlace);

    // A cancelled dialog leaves no window and says nothing.
    prompts()->clear();
    // The hook takes the place of running the dialog and answers as if it had been cancelled, so
    // nothing waits for a user.
    TextFileInputFormat::setExecHook([](TextFileInputFormat &) { return int(QDialog::Rejected); });
    QVERIFY(openDocumentFile(path, OpenFlag::ShowImportDialog));
    QCOMPARE(DataWindow::liveCount, before + 1);
    QCOMPARE(prompts()->count(), 0);

    // A special format that is rejected: its message, and the new window
    // goes again.
    TextFileInputFormat::setExecHook(nullptr);
    // Kind 2 reads by the format string set on the next line, and "3v" is refused for this file.
    appTextImportFormat().delimiterKind = 2;
    appTextImportFormat().dataFormat = QStringLiteral("3v");
    QVERIFY(openDocumentFile(path, OpenFlags()));
    QCOMPARE(DataWindow::liveCount, before + 1);
    QCOMPARE(prompts()->last().number, 25);
}

void TextImportTest::readTextFileForFormulas()
{
    QString text = "kept";
    // A missing file and an empty one both count as failures, and both leave the caller's text as
    // it was.
    QVERIFY(readTextFile(m_dir.filePath("missing.txt"), text, 0, 100));
    QVERIFY(readTextFile(write("empty.txt", ""), text, 0, 100));
    QCOMPARE(text, QStringLiteral("kept"));
    // Builds UTF-16 with the low byte first: the mark FF FE, then each character followed by a
    // zero byte.
    QByteArray wide("\xff\xfe", 2);
    for (char c : QByteArray("a\r\nb\rc"))
        wide += c, wide += '\0';
    // The system encoding is asked for, but the byte order mark decides. In the result CR LF has
    // become LF, and the lone CR is kept.
    QVERIFY(!readTextFile(write("wide.txt", wide), text, codecs()->systemIndex(), 100));
    QCOMPARE(text, QStringLiteral("a\nb\rc"));
}

void TextImportTest::dialogDetectsByteOrderMark()
{
    // The dialog works on this copy, so the application's format stays out of the test.
    TextImportFormat format = appTextImportFormat();
    format.defaultImportEncoding = codecs()->indexOfName("ISO-8859-1");
    struct Case
    {
        QByteArray bytes;
        QString codec;
    };
    // The length is given because of the zero bytes. The literal is split after FE because the "a"
    // would otherwise be read as another hex digit of the escape.
    const QByteArray le("\xff\xfe" "a\0\t\0b\0", 8);
    const QByteArray be("\xfe\xff\0a\0\t\0b", 8);
    // The first two cases are recognised by their marks. The third has none and falls back to the
    // default encoding set above.
    for (const Case &c : {Case{le, "UTF-16LE"}, Case{be, "UTF-16BE"}, Case{"a\tb", "ISO-8859-1"}}) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        QTextStream stream(&buffer);
        TextFileInputFormat dialog(&stream, &format);
        const int expected = codecs()->indexOfName(c.codec);
        QCOMPARE(dialog.workingFormat().importEncoding, expected);
        // The list position is compared with the codec index directly, so the combo box has to
        // keep the order of the codec table.
        QCOMPARE(dialog.findChild<QComboBox *>("textEncodingCombo")->currentIndex(), expected);
        // The preview has to start with the text itself, without the mark in front.
        QVERIFY(dialog.previewText().startsWith(QStringLiteral("a")));
    }
}

void TextImportTest::dialogPreview()
{
    TextImportFormat format = appTextImportFormat();
    format.defaultImportEncoding = codecs()->indexOfName("ISO-8859-1");
    for (const QByteArray &end : {QByteArray("\r\n"), QByteArray("\r")}) {
        QBuffer buffer;
        buffer.setData("one" + end + "two" + end + "a\tb" + end + "\xe9");
        buffer.open(QIODevice::ReadOnly);
        QTextStream stream(&buffer);
        TextFileInputFormat dialog(&stream, &format);
        // Skipping two lines removes "one" and "two", so the preview starts at "a".
        dialog.findChild<QSpinBox *>("skipLinesBox")->setValue(2);
        dialog.findChild<QCheckBox *>("showControlCharBox")->setChecked(false);
        QCOMPARE(dialog.previewText(), "a\tb" + QString::fromLatin1(end) + QChar(0xe9));
        dialog.findChild<QCheckBox *>("showControlCharBox")->setChecked(true);
        // The tab shows as a bullet, and either kind of line end as a not sign with LF, so one
        // expected text fits both rounds.
        QCOMPARE(dialog.previewText(), QString::fromUtf8("a\xe2\x80\xa2" "b\xc2\xac\n\xc3\xa9"));
        // Another encoding decodes the preview again at once.
        dialog.findChild<QComboBox *>("textEncodingCombo")->setCurrentIndex(codecs()->indexOfName("ISO-8859-7"));
        // The same byte, E9, is an accented e in ISO-8859-1 and U+03B9, a small iota, in
        // ISO-8859-7.
        QCOMPARE(dialog.previewText().right(1), QString(QChar(0x3b9)));
    }
    QCOMPARE(TextFileInputFormat::visibleControlCharacters(QString("a b\x01\n")),
             QString::fromUtf8("a\xe2\x97\x87" "b\xc2\xbf\xc2\xac\n"));
}

void TextImportTest::dialogAcceptAndCancel()
{
    QBuffer buffer;
    buffer.setData("a\tb\n");
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    TextImportFormat &appFormat = appTextImportFormat();
    appFormat.otherDelimiter = ';';
    // This setting is not part of the import format, so cleanup() does not restore it and the test
    // puts it back itself at the end.
    const bool controlChars = appSettings().textImportOptions[0];
    auto changeEverything = [](TextFileInputFormat &dialog) {
        dialog.findChild<QRadioButton *>("otherDelButton")->setChecked(true);
        dialog.findChild<QLineEdit *>("otherDelEdit")->clear();
        dialog.findChild<QRadioButton *>("geThreeButton")->setChecked(true);
        dialog.findChild<QSpinBox *>("skipLinesBox")->setValue(7);
        dialog.findChild<QCheckBox *>("readTitlesBox")->setChecked(false);
        dialog.findChild<QLineEdit *>("titleFormatEdit")->setText("zz");
        dialog.findChild<QLineEdit *>("dataFormatEdit")->setText("yy");
        dialog.findChild<QComboBox *>("textEncodingCombo")->setCurrentIndex(3);
        // Toggled and not set to a fixed value, so it differs from the start whatever that was.
        auto *box = dialog.findChild<QCheckBox *>("showControlCharBox");
        box->setChecked(!box->isChecked());
    };
    // A real copy, while appFormat refers to the live format that the dialog is given.
    const TextImportFormat before = appFormat;
    {
        TextFileInputFormat dialog(&stream, &appFormat);
        changeEverything(dialog);
        // The changes so far live only in the dialog, and rejecting it must drop them, the setting
        // for control characters included.
        dialog.reject();
    }
    QCOMPARE(appFormat.delimiterKind, before.delimiterKind);
    QCOMPARE(appFormat.linesSkipped, before.linesSkipped);
    QCOMPARE(appFormat.readTitles, before.readTitles);
    QCOMPARE(appFormat.importEncoding, before.importEncoding);
    QCOMPARE(appFormat.titleFormat, before.titleFormat);
    QCOMPARE(appSettings().textImportOptions[0], controlChars);
    {
        TextFileInputFormat dialog(&stream, &appFormat);
        changeEverything(dialog);
        // Accepting writes the dialog's state into the live format, so the checks below read
        // appFormat itself.
        dialog.accept();
    }
    // An emptied other-delimiter field keeps the old delimiter.
    QCOMPARE(appFormat.otherDelimiter, QChar(';'));
    QCOMPARE(appFormat.delimiterKind, 3);
    QCOMPARE(appFormat.delimiterCount, 3);
    QCOMPARE(appFormat.linesSkipped, 7);
    QVERIFY(!appFormat.readTitles);
    QCOMPARE(appFormat.importEncoding, 3);
    QCOMPARE(appFormat.titleFormat, QStringLiteral("zz"));
    QCOMPARE(appSettings().textImportOptions[0], !controlChars);
    appSettings().textImportOptions[0] = controlChars;
}

void TextImportTest::dialogFormatFiles()
{
    // Stands in for the file dialogs: the path given to answer() is what the next one returns.
    ScriptedDocumentDialogs *dialogs = ScriptedDocumentDialogs::installed();
    QVERIFY(dialogs);
    dialogs->clear();
    QBuffer buffer;
    buffer.setData("a\n");
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    TextImportFormat format = appTextImportFormat();
    TextFileInputFormat dialog(&stream, &format);
    auto *title = dialog.findChild<QLineEdit *>("titleFormatEdit");
    auto *data = dialog.findChild<QLineEdit *>("dataFormatEdit");

    // A first line that is empty changes neither format.
    dialogs->answer(write("empty-first.txt", "\nv v\n"));
    dialog.showImportDialog();
    QCOMPARE(title->text(), QStringLiteral("a"));
    QCOMPARE(data->text(), QStringLiteral("v"));

    // The first line is the title format and the second the data format. CR LF is taken off, but
    // the tab inside the second is kept.
    dialogs->answer(write("formats.txt", "a a\r\nv\tv\r\n"));
    dialog.showImportDialog();
    QCOMPARE(title->text(), QStringLiteral("a a"));
    QCOMPARE(data->text(), QStringLiteral("v\tv"));

    // Saved as the title, LF, the data and LF; read back the same.
    const QString saved = m_dir.filePath("saved.txt");
    dialogs->answer(saved);
    dialog.showExportDialog();
    // Emptied so that the title can only come back from the saved file.
    title->clear();
    dialogs->answer(saved);
    dialog.showImportDialog();
    QCOMPARE(title->text(), QStringLiteral("a a"));
    QCOMPARE(data->text(), QStringLiteral("v\tv"));
    QCOMPARE(format.titleFormat, QStringLiteral("a"));   // nothing written back before OK
}

// The include below must follow the class: it brings in the meta-object code that Q_OBJECT needs
// when the class is defined in a source file.
ZP_TEST_MAIN(TextImportTest)
#include "tst_TextImport.moc"
