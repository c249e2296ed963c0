/*
 * Imports sample text files in two ways, with the import's shortcuts on and off, and checks that
 * both leave the same result. A JSON list supplies the samples: each sets the application-wide
 * import format, names a file and may hold the fields expected in the cells. One test compares the
 * two line readers directly; the others open or import whole files and compare Opened snapshots or
 * cells. The format and the shortcuts switch are shared by the whole process, so the format is
 * saved before a test and both are put back after it.
 */
#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "core/TextCodecList.h"
#include "core/TextImportFormat.h"
#include "data/Worksheet.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/DelimitedTextImport.h"
#include "files/DocumentFiles.h"
#include "files/ImportByteReader.h"
#include "files/ImportLineReader.h"
#include "files/TextFileImport.h"
#include "support/CommaMode.h"
#include "support/DataWindowUndoDriver.h"
#include "support/Fixtures.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>
#include <QTextStream>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// The import reads a file's ASCII lines from its bytes and fills the
// window's empty columns where they lie; read as decoded text and copied
// in, every sample must give the same window, bytes for bytes, with the
// same messages. Where Python's csv module reads a sample, the cells are
// the fields it reads.
namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
TextCodecList *codecs() { return TextCodecList::applicationList(); }

QJsonArray samples()
{
    // A file that does not parse gives an empty array here, not an error, because each JSON step
    // falls back to an empty value.
    return QJsonDocument::fromJson(fixtureBytes("files", "text_import_samples.json")).object().value("cases").toArray();
}

// The format a sample is read with.
void applyFormat(const QJsonObject &sample)
{
    // The reference is to the one shared format, so the reset comes first; otherwise settings from
    // an earlier sample, such as the special format strings, would stay in force.
    TextImportFormat &format = appTextImportFormat();
    format.resetToDefaults();
    format.importEncoding = codecs()->indexOfName(sample.value("encoding").toString());
    format.delimiterKind = sample.value("delimiterKind").toInt();
    // The sample must hold at least one character here even if its delimiterKind does not use it,
    // since at(0) on an empty string is out of range.
    format.otherDelimiter = sample.value("otherDelimiter").toString().at(0);
    format.delimiterCount = sample.value("delimiterCount").toInt();
    format.readTitles = sample.value("readTitles").toBool();
    format.linesSkipped = sample.value("linesSkipped").toInt();
}

// Everything a window shows and keeps, as bytes.
struct Opened
{
    // Set by the caller after capture(), which can't know how the command ended.
    bool failed = false;
    QVector<int> messages;
    // The first entry describes the window's shape and entry k the column k - 1, which is how
    // describe() names a difference.
    QVector<QByteArray> window;
    QByteArray document;
    QString note;
    int undoSteps = 0;

    bool operator==(const Opened &o) const
    {
        return failed == o.failed && messages == o.messages && window == o.window && document == o.document
               && note == o.note && undoSteps == o.undoSteps;
    }
};

Opened capture(DataWindow *w)
{
    Opened o;
    // Messages are taken before the null check, so an open that made no window is still compared
    // by what it told the user.
    o.messages = prompts()->numbers();
    if (!w)
        return o;
    o.window = DataWindowUndoDriver::snapshot(*w, w->worksheet()->grid());
    QDataStream out(&o.document, QIODevice::WriteOnly);
    writeDataDocument(out, w);
    o.note = *w->postedNoteText();
    o.undoSteps = w->undoStack()->count();
    return o;
}

// Opens the file through the open command, with or without the shortcuts,
// and closes the window it made.
Opened openWith(const QString &path, bool shortcuts)
{
    TextFileImport::setShortcuts(shortcuts);
    prompts()->clear();
    // The count of live windows tells whether this open made one. The front window alone could be
    // one that was there before, and it would then be captured and closed by mistake.
    const int before = DataWindow::liveCount;
    const bool failed = openDocumentFile(path, OpenFlags());
    DataWindow *w = DataWindow::liveCount > before
                        ? qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::AllWindows))
                        : nullptr;
    Opened o = capture(w);
    o.failed = failed;
    if (w)
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
    // The switch goes back to on whatever was asked, so code that opens a file directly runs with
    // the shortcuts.
    TextFileImport::setShortcuts(true);
    return o;
}

// Names the first difference found, for a failure message. Window size is compared before the
// columns, so the loop can index both lists with one counter.
QString describe(const Opened &a, const Opened &b)
{
    if (a.failed != b.failed)
        return QStringLiteral("failed %1 against %2").arg(a.failed).arg(b.failed);
    if (a.messages != b.messages)
        return QStringLiteral("other messages");
    if (a.window.size() != b.window.size())
        return QStringLiteral("%1 columns against %2").arg(a.window.size()).arg(b.window.size());
    for (int k = 0; k < a.window.size(); ++k)
        if (a.window.at(k) != b.window.at(k))
            return k == 0 ? QStringLiteral("the window's shape") : QStringLiteral("column %1").arg(k - 1);
    if (a.note != b.note)
        return QStringLiteral("the note");
    // What is left is the document's bytes or the undo count.
    return QStringLiteral("the document");
}

// A missing column, a row past the column's end and a cell without a value all read as an empty
// string, so they match an empty field. Numbers get 17 significant digits, enough to tell any two
// doubles apart.
QString cellText(const Worksheet &sheet, int row, int column)
{
    const DataColumnPtr col = sheet.column(column);
    if (!col || row >= col->rowCount() || !col->hasValue(row))
        return QString();
    return col->type() == AbstractDataColumn::TextType ? col->text(row) : QString::number(col->value(row), 'g', 17);
}

} // namespace

class TextImportPathsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bytesGiveTheTextLines_data();
    void bytesGiveTheTextLines();
    void samplesOpenAlike_data();
    void samplesOpenAlike();
    void samplesReadAsCsvReaderDoes_data();
    void samplesReadAsCsvReaderDoes();
    void mergesAndFilledWindowsAlike();

private:
    TextImportFormat m_savedFormat;
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TextImportPathsTest::init()
{
    prompts()->clear();
    m_savedFormat = appTextImportFormat();
    m_fixture = std::make_unique<MainWindowFixture>();
}

// A failed check returns from the test at once, so the shared state is restored here, where it
// happens after a failure too.
void TextImportPathsTest::cleanup()
{
    TextFileImport::setShortcuts(true);
    appTextImportFormat() = m_savedFormat;
    m_fixture.reset();
}

void TextImportPathsTest::bytesGiveTheTextLines_data()
{
    QTest::addColumn<QJsonObject>("sample");
    for (const QJsonValue v : samples())
        QTest::newRow(qPrintable(v.toObject().value("name").toString())) << v.toObject();
}

// The byte reader's lines are the line reader's over the decoded file:
// every line, its cut and the line ends on both sides of its blocks.
void TextImportPathsTest::bytesGiveTheTextLines()
{
    QFETCH(QJsonObject, sample);
    applyFormat(sample);
    const TextImportFormat &format = appTextImportFormat();
    QTextCodec *codec = codecs()->codecAt(format.importEncoding);
    QVERIFY(codec);
    // Samples in an encoding the byte reader does not take are skipped, but UTF-8, MIB number 106,
    // must not be among them, or the main comparison would quietly go unrun.
    if (!ImportByteReader::readsBytesOf(codec)) {
        QVERIFY(codec->mibEnum() != 106);
        QSKIP("read as decoded text only");
    }
    const QString path = fixturePath("files", sample.value("file").toString());
    const QChar delimiter = importDelimiter(format);

    QFile textFile(path);
    QVERIFY(textFile.open(QIODevice::ReadOnly));
    QTextStream in(&textFile);
    in.setCodec(codec);
    // Without this a byte order mark could make the stream switch to another codec than the
    // sample's.
    in.setAutoDetectUnicode(false);
    ImportLineReader lines;
    lines.setQuoting(delimiter, format.delimiterCount);
    QStringList expected;
    QString line;
    while (lines.readImportLine(in, line))
        expected << line;

    // A second QFile keeps the byte reader's position apart from that of the text stream, which
    // has already read to the end.
    QFile byteFile(path);
    QVERIFY(byteFile.open(QIODevice::ReadOnly));
    ImportByteReader bytes(byteFile, codec);
    bytes.setQuoting(delimiter, format.delimiterCount);
    // The second pass shows that reset() goes back to the first line and leaves nothing over from
    // the first pass.
    for (int pass = 0; pass < 2; ++pass) {
        bytes.reset();
        int n = 0;
        int asBytes = 0;
        while (bytes.readLine()) {
            // This must come before the at(n) below, which needs a valid index. Too few lines are
            // caught by the count after the loop.
            QVERIFY2(n < expected.size(), "more lines than the decoded text has");
            if (bytes.text() != expected.at(n))
                QFAIL(qPrintable(QStringLiteral("line %1 differs").arg(n)));
            asBytes += bytes.isBytes();
            ++n;
        }
        QVERIFY(!bytes.failed());
        QCOMPARE(n, expected.size());
        QCOMPARE(bytes.tooLong(), lines.tooLong());
        // Files of ASCII lines are read without decoding.
        if (sample.value("name").toString().startsWith("numbers"))
            QCOMPARE(asBytes, n);
    }
}

void TextImportPathsTest::samplesOpenAlike_data()
{
    bytesGiveTheTextLines_data();
}

void TextImportPathsTest::samplesOpenAlike()
{
    QFETCH(QJsonObject, sample);
    const QString path = fixturePath("files", sample.value("file").toString());
    CommaMode comma(sample.value("decimalComma").toBool());
    applyFormat(sample);
    const Opened plain = openWith(path, false);
    const Opened fast = openWith(path, true);
    QVERIFY2(fast == plain, qPrintable(describe(fast, plain)));
    // Two opens that did nothing would compare equal, so one of them must have made a window or
    // reported failure.
    QVERIFY(!plain.window.isEmpty() || plain.failed);
    // The special format reads the same file the same either way.
    TextImportFormat &format = appTextImportFormat();
    // Only the kind and the two format strings change; the sample's encoding and skipped lines
    // still apply.
    format.delimiterKind = 2;
    format.titleFormat = QStringLiteral("u,5(a)");
    format.dataFormat = QStringLiteral("u,3(v),a,v");
    const Opened special = openWith(path, false);
    const Opened specialFast = openWith(path, true);
    QVERIFY2(specialFast == special, qPrintable(describe(specialFast, special)));
}

void TextImportPathsTest::samplesReadAsCsvReaderDoes_data()
{
    QTest::addColumn<QJsonObject>("sample");
    for (const QJsonValue v : samples()) {
        // Samples without expected fields need an explicit null. A missing key is undefined, for
        // which isNull() is false, so it would get a row and then fail the size check.
        if (!v.toObject().value("csv").isNull())
            QTest::newRow(qPrintable(v.toObject().value("name").toString())) << v.toObject();
    }
}

void TextImportPathsTest::samplesReadAsCsvReaderDoes()
{
    QFETCH(QJsonObject, sample);
    const bool decimalComma = sample.value("decimalComma").toBool();
    CommaMode comma(decimalComma);
    applyFormat(sample);
    QVERIFY(!openDocumentFile(fixturePath("files", sample.value("file").toString()), OpenFlags()));
    auto *w = qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
    QVERIFY(w);
    const Worksheet &sheet = *w->worksheet();
    const QJsonArray rows = sample.value("csv").toArray();
    QVERIFY(rows.size() > 1);
    const QJsonArray titles = rows.at(0).toArray();
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(sheet.columnName(c), titles.at(c).toString().trimmed());
    for (int r = 1; r < rows.size(); ++r) {
        const QJsonArray fields = rows.at(r).toArray();
        for (int c = 0; c < fields.size(); ++c) {
            // A cell's text holds no tab: the import makes it a blank.
            QString want = fields.at(c).toString().replace('\t', ' ');
            const int type = sheet.columnType(c);
            if (type == AbstractDataColumn::TextType || want.isEmpty()) {
                QCOMPARE(cellText(sheet, r - 1, c), want);
                continue;
            }
            if (decimalComma)
                want.replace(',', '.');
            bool ok = false;
            const double x = want.toDouble(&ok);
            QVERIFY2(ok, qPrintable(want));
            const double got = sheet.column(c)->value(r - 1);
            // A float column has kept only single precision, so 0.1 comes back as a slightly
            // different double; both sides are narrowed before comparing.
            if (type == AbstractDataColumn::FloatType)
                QCOMPARE(float(got), float(x));
            else
                QCOMPARE(got, x);
        }
    }
    // The titles take one csv row and sheet rows count from 0, so 5 csv rows mean 4 data rows, the
    // last being row 3. A higher number would mean the import filled rows the file does not have.
    QCOMPARE(sheet.lastFilledRow(0, -1, 0, sheet.columnCount() - 1, false), int(rows.size()) - 2);
}

// A merge keeps its undo step alike, and a window whose columns hold
// cells past the file's rows keeps them.
void TextImportPathsTest::mergesAndFilledWindowsAlike()
{
    QJsonObject sample;
    for (const QJsonValue v : samples())
        if (v.toObject().value("name").toString() == QLatin1String("numbers_mixed.csv"))
            sample = v.toObject();
    QVERIFY(!sample.isEmpty());
    applyFormat(sample);
    const QString path = fixturePath("files", sample.value("file").toString());
    // Returns one state for a plain import and three for a merge: after the import, after undo and
    // after redo. Each call makes its own window, so the runs don't affect each other.
    auto importInto = [&](bool shortcuts, bool merge) {
        TextFileImport::setShortcuts(shortcuts);
        prompts()->clear();
        DataWindow *w = app()->createDataWindow(3, 5000, NewWindowFlag::Shown);
        if (merge) {
            DataWindowUndoDriver::seedForOneStep(*w);
        } else {
            // Cells where the file has empty fields, and past its rows.
            for (int r = 0; r < 4000; r += 3)
                w->worksheet()->setCellValue(r, 1, r);
            w->worksheet()->setCellValue(4000, 0, 7);
            w->worksheet()->setCellValue(12, 2, -1);
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bool ok = true;
        const int status = importTextFile(1, &file, w, ok, false, merge);
        QVector<Opened> states{capture(w)};
        // Failure can come back by the status or by the flag, so either one counts.
        states[0].failed = status != 0 || !ok;
        if (merge) {
            // The undo count is the same in all three merge states, since QUndoStack::count()
            // includes undone steps; the cells and the document show whether undo and redo worked.
            w->undoStack()->undo();
            states << capture(w);
            w->undoStack()->redo();
            states << capture(w);
        }
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
        TextFileImport::setShortcuts(true);
        return states;
    };
    for (const bool merge : {false, true}) {
        const QVector<Opened> plain = importInto(false, merge);
        const QVector<Opened> fast = importInto(true, merge);
        QCOMPARE(fast.size(), plain.size());
        for (int k = 0; k < plain.size(); ++k)
            QVERIFY2(fast.at(k) == plain.at(k), qPrintable(describe(fast.at(k), plain.at(k))));
        // The states are already known to be equal, so checking the plain run covers both and
        // rules out two imports that failed alike.
        QVERIFY(!plain.at(0).failed);
    }
}

ZP_TEST_MAIN(TextImportPathsTest)
#include "tst_TextImportPaths.moc"
