#include "app/ZPApplication.h"
#include "core/DocumentHeader.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/LegacyDataSelectionRecord.h"
#include "files/OlderPlotDocuments.h"
#include "files/PlotDocument.h"
#include "objects/AbstractPObject.h"
#include "plot/Plot.h"
#include "plot/PlotDocumentRecord.h"
#include "plotscript/PlotScriptDocument.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/Fixtures.h"
#include "support/HeapPeak.h"
#include "support/PlotDocumentFixtures.h"
#include "support/PlotSelectionDriver.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The kinds of the objects a plot holds, in slot order.
QVector<int> objectKinds(const Plot &plot)
{
    QVector<int> kinds;
    for (const PlotObject &holder : plot.items.objects) {
        // Slots without an object are skipped, so the list gives kinds and their order but not
        // slot numbers.
        if (holder.hasObject())
            kinds.append(holder.kind());
    }
    return kinds;
}

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }
// Asked for at every call instead of being kept, because init() has a script window created again
// before each test; a pointer held from an earlier test must not be used.
PlotScriptWindow *scriptWindow() { return app()->plotScriptWindow(); }

QTemporaryDir &configFolder()
{
    // Created at the first call and kept until the process ends, unlike m_dir, which is replaced
    // for each test. What a test leaves in here is seen by the tests after it.
    static QTemporaryDir dir;
    return dir;
}

// The block includes the int16 version in front: the file starts with the version at offset 0, and
// the record's tag starts at this offset.
constexpr int HeaderBytes = DocumentHeader::BlockSize;
// Where the older scripts keep their counts: after the version, the
// template flag, the template record, the name, five int16 and the prefix.
constexpr int OlderTitleCountAt = 2 + 2 + PlotScriptDocument::OlderTemplateRecordBytes
                                  + PlotScriptDocument::OlderTemplateNameBytes + 5 * 2
                                  + PlotScriptDocument::OlderPrefixBytes;

PlotWindow *newPlotWindow()
{
    return app()->createPlotWindow(app()->plotSettings, app()->generalFits, app()->plotSettings.plotType,
                                   NewWindowFlags());
}

// A plot without data: two boxes on the page.
PlotWindow *boxPlot()
{
    PlotWindow *w = newPlotWindow();
    if (!w)
        return nullptr;
    Plot *plot = w->plot();
    const QRectF page = plot->settings.dimensions.pageRect;
    for (int k = 0; k < 2; ++k) {
        // The two boxes differ in line width (2 and 3) and do not overlap: from the left page edge
        // the first covers x 30 to 100 and the second 120 to 190.
        AbstractPObject *box = PlotObject::makeObject(AbstractPObject::Box);
        box->attributes.lineWidth = 2 + k;
        box->setGeometry(plot->items, QRectF(page.topLeft() + QPointF(30 + 90 * k, 40), QSizeF(70, 50)));
        plot->items.addObjectItem(PlotObject(box), PlotItemList::kRoot, -1, -1, false);
    }
    return w;
}

// A Scatter through the Gallery, drawn from a 40-row window.
PlotWindow *scatterPlot()
{
    const int rows = 40;
    DataWindow *d = app()->createDataWindow(2, rows, NewWindowFlag::Shown);
    for (int r = 0; r < rows; ++r) {
        d->worksheet()->setCellValue(r, 0, r);
        d->worksheet()->setCellValue(r, 1, std::cos(r / 5.0));
    }
    // Rows 0 to 39 and columns 0 to 1, both ends included. The selection is made before the
    // Gallery command runs, with the window just created as its source.
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, rows - 1, 1), DataTableCell(0, 0), false);
    // The handler is registered before Gallery_Scatter() is called, since it has to be in place
    // when that command shows its dialog. It ticks column 0 as X and column 1 as Y and then
    // presses the plot button.
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::X);
        dialog.tick(1, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    app()->Gallery_Scatter();
    return app()->plotWindowById(app()->currentPlotWindowId());
}

// Builds one group from pairs of a window id and its columns. Column 2 gets the flag 1 and the
// others 0, so {6, {0, 1, 2}} gives the flags 0, 0, 1 and a lost or shifted flag shows up in a
// comparison. Row 39 is the last row in each entry.
PlotDataSelection group(std::initializer_list<std::pair<int, std::vector<int>>> entries)
{
    PlotDataSelection s;
    for (const auto &e : entries) {
        PlotDataSelectionEntry entry(e.first);
        for (int c : e.second)
            entry.appendColumn(c, qint16(c == 2 ? 1 : 0));
        entry.lastRow = 39;
        s.entries.append(entry);
    }
    return s;
}

// Every field away from its default; gallery type 3 as the template.
PlotScriptRecord sampleRecord()
{
    PlotScriptRecord r;
    r.autoPrint = true;
    r.autoSave = true;
    r.saveFormat = ScriptSaveFormat::Png;
    r.printOption = 1;
    r.templateValue = 3;
    // The accented letters and the trailing blank show whether the prefix is stored as full text
    // and not trimmed. The empty second title and the tab in the legend below do the same for the
    // lists.
    r.prefix = QStringLiteral("run \u00e9t\u00e9 ");
    r.titles = {QStringLiteral("First"), QString(), QStringLiteral("Third")};
    r.legends = {QStringLiteral("a\tb")};
    r.groups = {group({{5, {0, 1}}}), group({{5, {0, 2}}, {6, {0, 1, 2}}})};
    return r;
}

// The groups equal but for the windows they name, which a form may map
// onto the windows that are open.
bool sameGroupsButWindows(const QVector<PlotDataSelection> &a, const QVector<PlotDataSelection> &b)
{
    // The sizes are compared first, here and for the entries of each group, so that the indexing
    // below stays in range for both lists.
    if (a.size() != b.size())
        return false;
    for (int g = 0; g < a.size(); ++g) {
        if (a[g].count() != b[g].count())
            return false;
        for (int i = 0; i < a[g].count(); ++i) {
            PlotDataSelectionEntry x = a[g].entries[i];
            PlotDataSelectionEntry y = b[g].entries[i];
            // Both copies get window 0, then each is wrapped in a record of its own, so that the
            // record's comparison decides about all the other fields. The caller's groups are not
            // changed, since x and y are copies.
            x.setWindow(0);
            y.setWindow(0);
            PlotDataSelection sx, sy;
            sx.entries.append(x);
            sy.entries.append(y);
            PlotScriptRecord rx, ry;
            rx.groups = {sx};
            ry.groups = {sy};
            if (rx != ry)
                return false;
        }
    }
    return true;
}

// The header's has-plot byte of a version-4 file.
bool hasPlotByte(const QString &path)
{
    // The result is also false when the file cannot be opened, has another version or fails the
    // header check. A false alone therefore does not prove a valid script without a plot; the
    // callers also compare the file size or read the file back.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&f);
    qint16 version = 0;
    in >> version;
    // The version is taken off the stream first because checkDocumentHeader() continues from the
    // position behind it.
    DocumentHeader header(DocumentKind::PlotScript);
    return version == 4 && checkDocumentHeader(in, header) && header.hasPlot;
}

// The size comes from writing the record to memory, so the expected file sizes follow the record's
// format and need no number here. It depends on the lengths of the texts, lists and groups in the
// record.
int recordBytes(const PlotScriptRecord &r)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out << r;
    return bytes.size();
}

QByteArray scriptBytes(const PlotScriptWindow *window)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // An empty array stands for a failed write, since writeScriptDocument() returns 0 on success.
    // Callers that go on to cut the bytes check for empty first.
    return writeScriptDocument(out, window) == 0 ? bytes : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure. The file is closed when f goes out of scope, so the
    // caller can open it for reading at once.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Reads the bytes (from the int16 version on) into the window.
bool readBytes(const QByteArray &bytes, PlotScriptWindow *window, const QString &path)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    qint16 version = 0;
    in >> version;
    // True means the read failed, as with readScriptDocument(). The stream status is tested first,
    // so input of zero or one byte fails at the version and the document reader is not called with
    // a version that was never read. The path tells the reader where the script is supposed to
    // lie, which matters for older scripts that look for a template beside them.
    return in.status() != QDataStream::Ok || readScriptDocument(in, window, version, path);
}

// Overwrites four bytes in place with the high byte first, the default order of QDataStream. 1000
// becomes 00 00 03 E8. The cast to unsigned keeps the shifts free of sign bits, so -5 becomes FF
// FF FF FB.
void putInt32(QByteArray &bytes, int at, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(quint32(v) >> (24 - 8 * i));
}

// The two-byte form of putInt32(): 5 becomes 00 05 and -3 becomes FF FD.
void putInt16(QByteArray &bytes, int at, qint16 v)
{
    bytes[at] = char(quint16(v) >> 8);
    bytes[at + 1] = char(v);
}

QJsonObject expectation(const QString &fixture)
{
    // An unknown fixture name gives an empty object rather than an error, and the fields read from
    // it would quietly become zeros and empty strings. olderScripts() therefore checks for an
    // empty object before it uses the result.
    const QJsonObject all = QJsonDocument::fromJson(fixtureBytes("files", "plot_scripts.json")).object();
    return all.value(fixture).toObject();
}

QVector<QString> strings(const QJsonValue &v)
{
    QVector<QString> list;
    for (const QJsonValue &s : v.toArray())
        list.append(s.toString());
    return list;
}

// The record the older fixture describes (template fields as stored).
PlotScriptRecord expectedOlderRecord(const QJsonObject &e)
{
    // Fields that the JSON does not give, such as templateWindowId, keep their defaults.
    // olderScripts() then replaces the template fields when the template is expected to open,
    // because the id is only known once its window exists.
    PlotScriptRecord r;
    r.templateIsPlot = e.value("templateIsPlot").toBool();
    r.saveFormat = e.value("saveFormat").toInt();
    r.autoPrint = e.value("autoPrint").toBool();
    r.autoSave = e.value("autoSave").toBool();
    r.templateValue = e.value("templateValue").toInt();
    r.prefix = e.value("prefix").toString();
    r.titles = strings(e.value("titles"));
    r.legends = strings(e.value("legends"));
    for (const QJsonValue &g : e.value("groups").toArray()) {
        PlotDataSelection s;
        for (const QJsonValue &v : g.toArray()) {
            const QJsonObject o = v.toObject();
            PlotDataSelectionEntry entry(o.value("window").toInt());
            const QJsonArray columns = o.value("columns").toArray();
            // The columns are set directly and not through appendColumn(), because their flags
            // come from a list of their own, read below.
            entry.columnCount = qint16(columns.size());
            for (int i = 0; i < columns.size(); ++i)
                entry.columns[size_t(i)] = qint16(columns[i].toInt());
            const QJsonArray flags = o.value("flags").toArray();
            for (int i = 0; i < flags.size() && i < PlotDataSelectionEntry::MaxColumns; ++i)
                entry.columnFlags[size_t(i)] = qint16(flags[i].toInt());
            entry.firstRow = o.value("first").toInt();
            entry.lastRow = o.value("last").toInt();
            entry.firstColumn = qint16(o.value("start").toInt());
            entry.lastColumn = qint16(o.value("end").toInt());
            entry.rangeFromSelection = qint16(o.value("range").toInt());
            entry.secondWindowId = o.value("second").toInt();
            entry.groupWord = qint32(o.value("group").toDouble());
            s.entries.append(entry);
        }
        r.groups.append(s);
    }
    return r;
}

// A record back at the state resetScript leaves.
bool isReset(const PlotScriptRecord &r)
{
    PlotScriptRecord fresh;
    // The prefix is the one field in which a reset script differs from a default-constructed
    // record, whose prefix is empty. A new field with another reset value has to be added here as
    // well.
    fresh.prefix = QStringLiteral("Prefix");
    return r == fresh;
}

QString recentPath(int i)
{
    const QVector<RecentFile> &entries = app()->recentFiles.entries();
    // An index past the end gives an empty string, so a comparison with an expected path fails
    // normally instead of reading outside the list.
    return i < entries.size() ? entries.at(i).filePath() : QString();
}

} // namespace

// Plot-script documents: version 4 with and without its template plot,
// the older versions with their template beside the script, the question
// before a file replaces the script, damaged and forged files, the writes,
// and the program's own paths to all of them.
class PlotScriptDocumentTest : public QObject
{
    Q_OBJECT
public:
    // Sends the program's configuration to the temporary folder. Qt Test calls initMain() before
    // the application object is created, early enough for the application to pick up the variable
    // when it works out its folders. startupScriptIsRead() checks that this took effect before it
    // writes there.
    static void initMain() { qputenv("XDG_CONFIG_HOME", configFolder().path().toLocal8Bit()); }

private slots:
    void init();
    void cleanup();

    void scriptReopensWithItsTemplatePlot();
    void scriptWithoutTemplate();
    void templateGoneAtSaveIsNotWritten();
    void storedTemplateIdNamesNoWindowOfThisRun();
    void atThePlotWindowLimitTheScriptOpensAlone();
    void olderScripts_data();
    void olderScripts();
    void olderSaveFormatCodes();
    void olderTemplateOfAnOlderPlotVersion();
    void questionBeforeReplacing();
    void failedReadsResetTheScript_data();
    void failedReadsResetTheScript();
    void cutScriptsFailCleanly();
    void forgedCountsAllocateNothing_data();
    void forgedCountsAllocateNothing();
    void failedWriteIsReportedAndStopsTheQuit();
    void openAndSaveThroughTheProgram();
    void scriptAtTheGroupLimitReopens();
    void startupScriptIsRead();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The older fixture copied into scripts/, with a template plot
    // document "Plot 1" beside it (of the given version's bytes).
    QString olderScriptBesideTemplate(const QString &fixture, const QByteArray &templateBytes);
    // A version-23 plot document of a box plot, with its window closed.
    QByteArray boxPlotDocument();

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before every test function, and for a data-driven one before every row. The prompts,
// dialogs and recent files belong to the process and would otherwise carry entries over from the
// previous test, which breaks the exact comparisons of prompt numbers and counts. The script
// window is created last, inside the fresh main window, and starts hidden.
void PlotScriptDocumentTest::init()
{
    prompts()->clear();
    dialogs()->clear();
    app()->recentFiles.setEntries({});
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_fixture = std::make_unique<MainWindowFixture>();
    app()->createNewPlotScriptWin(false);
    QVERIFY(scriptWindow());
}

// Runs after a failed test too, so it puts back the global settings that a test may have left
// changed; a write fault still installed would make the saves of the next test fail. The windows
// go first, settle() lets their closing finish, and only then is the folder with their files
// removed.
void PlotScriptDocumentTest::cleanup()
{
    setScriptFileWriteFault(nullptr);
    app()->askBeforeDisposingPlots = true;
    m_fixture.reset();
    settle();
    m_dir.reset();
}

QByteArray PlotScriptDocumentTest::boxPlotDocument()
{
    PlotWindow *w = boxPlot();
    if (!w)
        return QByteArray();
    const QByteArray bytes = documentBytes(w, false);
    // The window is closed and settled before returning, so it is not among the windows that the
    // callers count afterwards.
    w->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
    return bytes;
}

QString PlotScriptDocumentTest::olderScriptBesideTemplate(const QString &fixture, const QByteArray &templateBytes)
{
    // Creates both scripts/ and scripts/sub/ in one call. The inner folder is there for the plot
    // document that olderScripts() puts into it.
    QDir(m_dir->path()).mkpath(QStringLiteral("scripts/sub"));
    const QString script = path(QStringLiteral("scripts/") + fixture);
    if (!writeFile(script, fixtureBytes("files", fixture)))
        return QString();
    // Empty template bytes mean that no template is written, which is not an error. A write that
    // fails gives an empty path, which the callers test for.
    if (!templateBytes.isEmpty() && !writeFile(path(QStringLiteral("scripts/Plot 1")), templateBytes))
        return QString();
    return script;
}

void PlotScriptDocumentTest::scriptReopensWithItsTemplatePlot()
{
    PlotWindow *plot = scatterPlot();
    QVERIFY(plot);
    PlotScriptWindow *s = scriptWindow();
    PlotScriptRecord r = sampleRecord();
    r.templateIsPlot = true;
    r.templateWindowId = plot->plotWindowId;
    r.templateValue = plot->plot()->plotType();
    s->setScriptRecord(r);
    QVERIFY(s->hasValidTemplate());
    QCOMPARE(s->templateWindowId(), plot->plotWindowId);
    // Drawn before the plot is closed, as the reference for the reopened plot. Comparing the
    // images covers the data as well, since the curve comes from the data window that is closed
    // too.
    const QImage drawn = paintPage(plot, 72);

    const QString file = path("Series.ysc");
    QVERIFY(!writeScriptFile(s, file, true));
    QVERIFY(hasPlotByte(file));
    QCOMPARE(prompts()->count(), 0);

    // The plot and its data go; the document carries both.
    const int dataWindow = plot->plot()->dataSelection.entries[0].dataWindowId;
    // The data window's id was read from the plot just before, because the plot is no longer there
    // to ask after this line.
    plot->closeWindow(WinSaveOption::CloseWithoutSaving);
    app()->dataWindowById(dataWindow)->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
    s->resetScript();
    // Counted only after both windows are gone, so the one additional plot expected below can only
    // be the one from the document.
    const WindowCounts before;

    bool report = true;
    QVERIFY(!openScriptDocument(s, file, report, true));
    settle();
    QCOMPARE(PlotWindow::liveCount, before.plots + 1);
    PlotWindow *reopened = app()->plotWindowById(s->templateWindowId());
    QVERIFY(reopened);
    // The reopened plot takes its name from the script's file, without the extension: Series.ysc
    // gives "Series".
    QCOMPARE(reopened->name, QStringLiteral("Series"));
    QVERIFY(!reopened->modified);
    QVERIFY(reopened->isVisible());
    QCOMPARE(paintPage(reopened, 72), drawn);

    PlotScriptRecord read = s->scriptRecord();
    QCOMPARE(read.templateWindowId, reopened->plotWindowId);
    QVERIFY(sameGroupsButWindows(read.groups, r.groups));
    // The template id and the groups' window ids are given anew on opening, so they were checked
    // on their own above. They are now set to the original values so that the comparison of whole
    // records can cover all the other fields.
    read.templateWindowId = r.templateWindowId;
    read.groups = r.groups;
    QVERIFY(read == r);
    QCOMPARE(s->filePath, QFileInfo(file).absoluteFilePath());
    QVERIFY(s->canSaveInPlace);
    QVERIFY(!s->modified);
    QVERIFY(s->isVisible());
    QCOMPARE(prompts()->count(), 0);
}

void PlotScriptDocumentTest::scriptWithoutTemplate()
{
    PlotScriptWindow *s = scriptWindow();
    const PlotScriptRecord r = sampleRecord();
    s->setScriptRecord(r);
    const QString file = path("Gallery.ysc");
    QVERIFY(!writeScriptFile(s, file, true));
    QVERIFY(!hasPlotByte(file));
    // Header plus record is the entire file, so no plot bytes follow when the script has no
    // template plot.
    QCOMPARE(int(QFileInfo(file).size()), HeaderBytes + recordBytes(r));
    // File version 4; the record in version 1, the one its reader takes.
    const QByteArray bytes = fileBytes(file);
    QCOMPARE(int(bytes[0]) << 8 | quint8(bytes[1]), 4);
    // Four bytes of record tag followed by the int16 record version, here 1.
    // failedReadsResetTheScript_data() alters the last of the tag bytes.
    QCOMPARE(bytes.mid(HeaderBytes, 6), QByteArray::fromHex("f00000490001"));

    s->resetScript();
    const WindowCounts before;
    bool report = true;
    QVERIFY(!openScriptDocument(s, file, report, false));
    settle();
    QCOMPARE(WindowCounts(), before);
    // No data window is open, so the groups stand as written.
    QVERIFY(s->scriptRecord() == r);
    QVERIFY(!s->modified);
    // The last argument of openScriptDocument() decides whether the script is shown. With false
    // the window stays as hidden as init() left it; scriptReopensWithItsTemplatePlot() passes true
    // and expects it visible.
    QVERIFY(!s->isVisible());
    QCOMPARE(s->templateWindowId(), -1);
}

void PlotScriptDocumentTest::templateGoneAtSaveIsNotWritten()
{
    PlotWindow *plot = boxPlot();
    QVERIFY(plot);
    PlotScriptWindow *s = scriptWindow();
    PlotScriptRecord r = sampleRecord();
    r.templateIsPlot = true;
    r.templateWindowId = plot->plotWindowId;
    s->setScriptRecord(r);
    QVERIFY(s->usesTemplateWindow(plot->plotWindowId));
    const int oldId = plot->plotWindowId;
    plot->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
    // The script notices on its own that its plot has gone: the three queries change their answers
    // without a new record being set.
    QVERIFY(!s->hasValidTemplate());
    QCOMPARE(s->templateWindowId(), -1);
    QVERIFY(!s->usesTemplateWindow(oldId));

    const QString file = path("Gone.ysc");
    QVERIFY(!writeScriptFile(s, file, true));
    // The old id is no reason to announce a plot in the header. If the flag were set with no plot
    // behind it, the reader would refuse the file, as the "has-plot flag, no plot" row shows.
    QVERIFY(!hasPlotByte(file));
    // Nothing follows the record.
    QCOMPARE(int(QFileInfo(file).size()), HeaderBytes + recordBytes(r));

    s->resetScript();
    const WindowCounts before;
    bool report = true;
    QVERIFY(!openScriptDocument(s, file, report, true));
    settle();
    QCOMPARE(WindowCounts(), before);
    QCOMPARE(s->scriptRecord().templateWindowId, -1);
    // The flag that the template is a plot survives the round trip although no plot was written,
    // so templateIsPlot can be true while templateWindowId is -1. Code that uses the template has
    // to check the id as well.
    QVERIFY(s->scriptRecord().templateIsPlot);
    QCOMPARE(s->scriptRecord().titles, r.titles);
}

void PlotScriptDocumentTest::storedTemplateIdNamesNoWindowOfThisRun()
{
    // A file that says "template plot window 7" but carries no plot: the
    // window that has that id in this run is not the script's template.
    PlotWindow *other = boxPlot();
    QVERIFY(other);
    PlotScriptRecord r = sampleRecord();
    r.templateIsPlot = true;
    r.templateWindowId = other->plotWindowId;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        // The header is written with its has-plot flag at the default, while the record behind it
        // claims a plot template with a real window id. The file is put together by hand to get
        // this contradiction with a window that is still open.
        DocumentHeader header(DocumentKind::PlotScript);
        QCOMPARE(writeDocumentHeader(out, header), 0);
        out << r;
    }
    const QString file = path("Stale.ysc");
    QVERIFY(writeFile(file, bytes));
    QVERIFY(!openDocumentFile(file, OpenFlags()));
    // Window ids hold for one run only. If the stored id were kept, the script would take over an
    // unrelated plot that happens to have the same number.
    QCOMPARE(scriptWindow()->scriptRecord().templateWindowId, -1);
    QVERIFY(!scriptWindow()->usesTemplateWindow(other->plotWindowId));
    QCOMPARE(prompts()->count(), 0);
}

void PlotScriptDocumentTest::atThePlotWindowLimitTheScriptOpensAlone()
{
    PlotWindow *plot = boxPlot();
    QVERIFY(plot);
    PlotScriptWindow *s = scriptWindow();
    PlotScriptRecord r = sampleRecord();
    r.templateIsPlot = true;
    r.templateWindowId = plot->plotWindowId;
    s->setScriptRecord(r);
    const QString file = path("Limit.ysc");
    QVERIFY(!writeScriptFile(s, file, true));
    QVERIFY(hasPlotByte(file));
    s->resetScript();

    // A window that cannot be made ends the test through QVERIFY, so the loop cannot run on
    // without progress. The first plot is left open and counts towards the limit of 50.
    while (PlotWindow::canCreate(0))
        QVERIFY(newPlotWindow());
    QCOMPARE(PlotWindow::liveCount, 50);
    // The factory asks whether to save the oldest plot; Cancel makes none.
    app()->askBeforeDisposingPlots = true;
    prompts()->answerWith(QMessageBox::Cancel);
    // The open still counts as a success. Without a free plot window the embedded template is
    // given up, but the titles, the prefix and the file path are those of the document, as the
    // checks below confirm.
    QVERIFY(!openDocumentFile(file, OpenFlags()));
    settle();
    QCOMPARE(PlotWindow::liveCount, 50);
    QCOMPARE(prompts()->numbers(), QVector<int>{901});
    QCOMPARE(s->scriptRecord().templateWindowId, -1);
    QCOMPARE(s->scriptRecord().titles, r.titles);
    QCOMPARE(s->scriptRecord().prefix, r.prefix);
    QCOMPARE(s->filePath, QFileInfo(file).absoluteFilePath());
}

void PlotScriptDocumentTest::olderScripts_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("opensTemplate");
    // The form number in the row names is that of the stored data selections. It falls as the
    // version rises, which olderSaveFormatCodes() checks.
    QTest::newRow("version 1, form 2, template beside") << "script_v1_plot1.ysc" << true;
    QTest::newRow("version 2, form 1, template beside") << "script_v2_plot1.ysc" << true;
    QTest::newRow("version 3, form 0, template beside") << "script_v3_plot1.ysc" << true;
    QTest::newRow("template missing") << "script_v3_missing.ysc" << false;
    QTest::newRow("no template flag") << "script_v3_noflag.ysc" << false;
    // In these last three rows the stored template name leads out of the script's own folder or
    // into a folder below it. The template is then not opened, but the script itself still is,
    // without a prompt.
    QTest::newRow("stored ../x.ypc") << "script_v2_dotdot.ysc" << false;
    QTest::newRow("stored sub/x.ypc") << "script_v3_folder.ysc" << false;
    QTest::newRow("stored ..\\x.ypc") << "script_v1_backslash.ysc" << false;
}

void PlotScriptDocumentTest::olderScripts()
{
    QFETCH(QString, fixture);
    QFETCH(bool, opensTemplate);
    const QJsonObject e = expectation(fixture);
    QVERIFY(!e.isEmpty());
    // Made anew for each row, and its window is closed again before the windows are counted
    // further down.
    const QByteArray plotDocument = boxPlotDocument();
    QVERIFY(!plotDocument.isEmpty());
    const QString script = olderScriptBesideTemplate(fixture, plotDocument);
    QVERIFY(!script.isEmpty());
    // Plot documents where a stored folder would lead.
    QVERIFY(writeFile(path("x.ypc"), plotDocument));
    // Seen from scripts/, "../x.ypc" leads to the first of these two files and "sub/x.ypc" to the
    // second. Both are readable plot documents, so a template that stays closed was refused
    // because of its name and not because nothing was there.
    QVERIFY(writeFile(path("scripts/sub/x.ypc"), plotDocument));
    const WindowCounts before;

    QVERIFY(!openDocumentFile(script, OpenFlags()));
    settle();
    QCOMPARE(prompts()->count(), 0);
    PlotScriptWindow *s = scriptWindow();
    QCOMPARE(s->filePath, QFileInfo(script).absoluteFilePath());
    QVERIFY(s->canSaveInPlace);
    QVERIFY(!s->modified);
    // The newest history entry is the script, even when the template plot was opened during the
    // same call.
    QCOMPARE(recentPath(0), QFileInfo(script).absoluteFilePath());

    PlotScriptRecord expected = expectedOlderRecord(e);
    const PlotScriptRecord &read = s->scriptRecord();
    QCOMPARE(PlotWindow::liveCount, before.plots + (opensTemplate ? 1 : 0));
    if (opensTemplate) {
        PlotWindow *t = app()->plotWindowById(read.templateWindowId);
        QVERIFY(t);
        QCOMPARE(s->templateWindowId(), t->plotWindowId);
        // The file was found through the script: not the window's own.
        QCOMPARE(t->filePath, QFileInfo(path("scripts/Plot 1")).absoluteFilePath());
        QCOMPARE(t->name, QStringLiteral("Plot 1"));
        // With this flag off, a Save of the template window does not go straight into "Plot 1",
        // the file that the script still refers to.
        QVERIFY(!t->canSaveInPlace);
        QVERIFY(!t->modified);
        // The stored template fields give way to those of the opened plot: its new window id and
        // its own plot type. When no template opens, the expected record keeps the values from the
        // JSON and the default window id.
        expected.templateIsPlot = true;
        expected.templateWindowId = t->plotWindowId;
        expected.templateValue = t->plot()->plotType();
    }
    // The single comparisons come first because they name the field that differs and print its
    // values; the comparison of whole records at the end only says yes or no, but covers
    // everything.
    QCOMPARE(read.saveFormat, expected.saveFormat);
    QCOMPARE(read.titles, expected.titles);
    QCOMPARE(read.legends, expected.legends);
    QCOMPARE(read.prefix, expected.prefix);
    QCOMPARE(read.groups.size(), expected.groups.size());
    QVERIFY(read == expected);
}

void PlotScriptDocumentTest::olderSaveFormatCodes()
{
    // Several older codes share a result, so the mapping cannot be turned round: 2 and 7 both give
    // 4, and 5 and 8 both give 5. Codes outside 0 to 8, such as 9, -1 and 300, fall back to 4.
    const QVector<QPair<int, int>> map = {{0, 0}, {1, 1}, {2, 4}, {3, 7}, {4, 2}, {5, 5},
                                          {6, 3}, {7, 4}, {8, 5}, {9, 4}, {-1, 4}, {300, 4}};
    for (const auto &m : map)
        QCOMPARE(PlotScriptDocument::saveFormatOfOlderCode(m.first), m.second);
    // The fixtures' codes: 3 in version 1 gives 7, 9 gives 4, 8 in version 2 gives 5.
    for (const auto &c : QVector<QPair<QString, int>>{{"script_v1_plot1.ysc", 7}, {"script_v1_code9.ysc", 4},
                                                      {"script_v2_code8.ysc", 5}}) {
        const QString script = path(c.first);
        QVERIFY(writeFile(script, fixtureBytes("files", c.first)));
        // The script is reset before each fixture, so that a value left by the previous one cannot
        // pass for the one just read.
        scriptWindow()->resetScript();
        bool report = true;
        QVERIFY(!openScriptDocument(scriptWindow(), script, report, false));
        QCOMPARE(scriptWindow()->scriptRecord().saveFormat, c.second);
        QCOMPARE(scriptWindow()->scriptRecord().saveFormat, expectation(c.first).value("saveFormat").toInt());
    }
    // The form is 3 minus the version for the three older versions: 1 gives 2, 2 gives 1 and 3
    // gives 0.
    QCOMPARE(PlotScriptDocument::selectionFormOfVersion(1), 2);
    QCOMPARE(PlotScriptDocument::selectionFormOfVersion(2), 1);
    QCOMPARE(PlotScriptDocument::selectionFormOfVersion(3), 0);
}

void PlotScriptDocumentTest::olderTemplateOfAnOlderPlotVersion()
{
    // "Plot 1" as a version-19 plot document, as the program writes it for
    // earlier releases.
    PlotWindow *plot = boxPlot();
    QVERIFY(plot);
    QByteArray older;
    {
        QBuffer buffer(&older);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        QCOMPARE(writeLegacyPlotDocument(out, plot, PlotDocument::OlderVersion19, false, false), 0);
    }
    // The object kinds and the plot type are noted while the plot is open, to be compared with the
    // template once it has been read back from the older format.
    const QVector<int> kinds = objectKinds(*plot->plot());
    const int type = plot->plot()->plotType();
    plot->closeWindow(WinSaveOption::CloseWithoutSaving);
    settle();
    const QString script = olderScriptBesideTemplate(QStringLiteral("script_v2_plot1.ysc"), older);
    QVERIFY(!script.isEmpty());
    const WindowCounts before;

    // Without the older codec the template cannot be read: the script
    // opens alone, and the window made for the template is gone.
    setOlderPlotCodec(OlderPlotCodec());
    const bool alone = openDocumentFile(script, OpenFlags());
    // The result is held in a variable so that the codec is back in place before it is checked. A
    // failing QVERIFY leaves the function at once, and the empty codec would then stay installed
    // for the tests that follow.
    setOlderPlotCodec(olderPlotDocumentCodec());
    QVERIFY(!alone);
    settle();
    QCOMPARE(WindowCounts(), before);
    QCOMPARE(scriptWindow()->scriptRecord().templateWindowId, -1);
    QCOMPARE(prompts()->count(), 0);

    // The program's own codec reads it.
    QVERIFY(hasOlderPlotReader());
    QVERIFY(!openDocumentFile(script, OpenFlags()));
    PlotWindow *t = app()->plotWindowById(scriptWindow()->templateWindowId());
    QVERIFY(t);
    // Only the kinds and the plot type are compared, not the drawn page as for a plot embedded in
    // a version-4 script.
    QCOMPARE(objectKinds(*t->plot()), kinds);
    QCOMPARE(t->plot()->plotType(), type);
    QCOMPARE(scriptWindow()->scriptRecord().templateValue, type);
}

void PlotScriptDocumentTest::questionBeforeReplacing()
{
    const QString script = path("script_v1_code9.ysc");
    QVERIFY(writeFile(script, fixtureBytes("files", "script_v1_code9.ysc")));
    PlotScriptWindow *s = scriptWindow();
    const PlotScriptRecord r = sampleRecord();
    s->setScriptRecord(r);
    s->setModifiedFlag(true);

    // Cancel: nothing read, nothing shown, nothing recorded.
    prompts()->answerWith(QMessageBox::Cancel);
    // A cancelled question comes back as true, like a failed read, but without a further message:
    // 153 is the only prompt recorded.
    QVERIFY(openDocumentFile(script, OpenFlags()));
    QCOMPARE(prompts()->numbers(), QVector<int>{153});
    QVERIFY(prompts()->last().text.contains(s->name));
    QVERIFY(s->scriptRecord() == r);
    QVERIFY(s->modified);
    QVERIFY(!s->hasFile);
    QCOMPARE(app()->recentFiles.count(), 0);

    // Save, but the Save As dialog is cancelled: still not replaced.
    prompts()->clear();
    prompts()->answerWith(QMessageBox::Save);
    QVERIFY(openDocumentFile(script, OpenFlags()));
    QCOMPARE(prompts()->numbers(), QVector<int>{153});
    // No file name was queued, so the scripted Save As dialog acts as cancelled. That cancels the
    // whole replacement, because going on would lose the changes the user asked to save.
    QCOMPARE(dialogs()->shown.size(), 1);
    QVERIFY(s->scriptRecord() == r);
    QVERIFY(s->modified);

    // Save to a file: written, then replaced.
    prompts()->clear();
    const QString saved = path("Saved.ysc");
    prompts()->answerWith(QMessageBox::Save);
    dialogs()->answer(saved);
    QVERIFY(!openDocumentFile(script, OpenFlags()));
    // The size shows that the old record was written before the new script replaced it; written
    // afterwards, the file would hold the content of the older fixture.
    QVERIFY(hasPlotByte(saved) == false && QFileInfo(saved).size() == HeaderBytes + recordBytes(r));
    // "p" is the prefix stored in the older fixture, so it tells that the script was replaced.
    // sampleRecord() has a different one.
    QCOMPARE(s->scriptRecord().prefix, QStringLiteral("p"));
    QVERIFY(!s->modified);

    // Discard: replaced without a save.
    s->setScriptRecord(r);
    s->setModifiedFlag(true);
    prompts()->clear();
    prompts()->answerWith(QMessageBox::Discard);
    QVERIFY(!openDocumentFile(script, OpenFlags()));
    QCOMPARE(prompts()->numbers(), QVector<int>{153});
    QCOMPARE(s->scriptRecord().prefix, QStringLiteral("p"));

    // A close option in progress answers for the user.
    for (int option : {WinSaveOption::CloseWithoutSaving, WinSaveOption::SaveWithoutAsking}) {
        s->setScriptRecord(r);
        s->setModifiedFlag(true);
        s->closeOption = option;
        prompts()->clear();
        // True from confirmReplace() means that the replacement may go ahead, the opposite sense
        // of the open and save calls, where true is a failure.
        QVERIFY(s->confirmReplace());
        QCOMPARE(prompts()->count(), 0);
    }
    // Back to asking, so that the last check depends on the modified flag alone: an unmodified
    // script may be replaced without a question.
    s->closeOption = WinSaveOption::AskWhenModified;
    s->setModifiedFlag(false);
    QVERIFY(s->confirmReplace());
}

// Each row except the one-byte and the empty one starts from a valid document and changes one
// thing, so that the refusal can be put down to that change. The data function runs before the
// init() of its rows, so it fills a script window of its own rather than using scriptWindow().
void PlotScriptDocumentTest::failedReadsResetTheScript_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray current;
    {
        PlotScriptWindow window;
        window.setScriptRecord(sampleRecord());
        current = scriptBytes(&window);
    }
    QByteArray version5 = current;
    putInt16(version5, 0, 5);
    QByteArray version0 = current;
    putInt16(version0, 0, 0);
    QByteArray wrongMime = current;
    wrongMime[20] = 'X';
    QByteArray wrongTag = current;
    // The tag ends in 0x49, as scriptWithoutTemplate() shows; one different byte is enough for the
    // record to be refused.
    wrongTag[HeaderBytes + 3] = char(0x4A);
    QByteArray plotFlagWithoutPlot;
    {
        QBuffer buffer(&plotFlagWithoutPlot);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        DocumentHeader header(DocumentKind::PlotScript);
        // The header promises a plot, but the bytes end right after the record. The reader must
        // treat this as a failure and not as a script without a template.
        header.hasPlot = true;
        writeDocumentHeader(out, header);
        out << sampleRecord();
    }
    QByteArray older = fixtureBytes("files", "script_v1_code9.ysc");
    // The body is a readable older script and only its version is negative, so this row fails if
    // the sign is dropped when the version is tested.
    putInt16(older, 0, -3);
    QTest::newRow("version 5") << version5;
    QTest::newRow("version 0") << version0;
    QTest::newRow("version -3") << older;
    QTest::newRow("another MIME text") << wrongMime;
    QTest::newRow("another record tag") << wrongTag;
    QTest::newRow("has-plot flag, no plot") << plotFlagWithoutPlot;
    // Half of the int16 version, so even the first read runs out of bytes.
    QTest::newRow("one byte") << QByteArray(1, '\0');
    QTest::newRow("empty") << QByteArray();
}

void PlotScriptDocumentTest::failedReadsResetTheScript()
{
    QFETCH(QByteArray, bytes);
    const QString file = path("Bad.ysc");
    QVERIFY(writeFile(file, bytes));
    PlotScriptWindow *s = scriptWindow();
    // The modified flag is not set here, so the question before replacing does not come up and
    // message 18 is the only prompt.
    s->setScriptRecord(sampleRecord());
    const WindowCounts before;
    QVERIFY(openDocumentFile(file, OpenFlags()));
    settle();
    // The dispatcher's one message, version errors included.
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    QVERIFY(prompts()->last().text.contains(QStringLiteral("Bad.ysc")));
    // Opening through openDocumentFile() resets the script after a failed read, so the old content
    // is gone. Calling readScriptDocument() directly leaves the old record in place, which
    // cutScriptsFailCleanly() and forgedCountsAllocateNothing() rely on.
    QVERIFY(isReset(s->scriptRecord()));
    QVERIFY(!s->modified);
    QVERIFY(!s->hasFile);
    QCOMPARE(WindowCounts(), before);
    QCOMPARE(app()->recentFiles.count(), 0);
}

void PlotScriptDocumentTest::cutScriptsFailCleanly()
{
    // A version-4 script with its template: every offset through the
    // header and the record, then through the embedded plot in steps
    // (the plot reader's own tests cut that at every offset), and its
    // last bytes one by one.
    PlotWindow *plot = boxPlot();
    QVERIFY(plot);
    PlotScriptWindow *s = scriptWindow();
    PlotScriptRecord r = sampleRecord();
    r.templateIsPlot = true;
    r.templateWindowId = plot->plotWindowId;
    s->setScriptRecord(r);
    const QByteArray current = scriptBytes(s);
    QVERIFY(!current.isEmpty());
    const int recordEnd = HeaderBytes + recordBytes(r);
    // Makes sure that a plot really follows the record; otherwise the cuts beyond recordEnd would
    // test nothing.
    QVERIFY(current.size() > recordEnd + 100);
    // The uncut bytes have to be readable, or the failures below would say nothing about the cuts.
    QVERIFY(!readBytes(current, s, path("Whole.ysc")));
    settle();

    struct Source
    {
        QString name;
        QByteArray bytes;
        // Cuts up to this offset are all tried. For the older scripts it is the full size, so none
        // is skipped; for version 4 it reaches 16 bytes into the embedded plot.
        int everyOffsetUpTo;
    };
    QVector<Source> sources = {{QStringLiteral("version 4"), current, recordEnd + 16}};
    for (const char *f : {"script_v1_plot1.ysc", "script_v2_plot1.ysc", "script_v3_plot1.ysc"}) {
        const QByteArray bytes = fixtureBytes("files", f);
        sources.append({QString::fromLatin1(f), bytes, int(bytes.size())});
    }
    // The template beside the older scripts exists: a cut script never
    // gets as far as opening it.
    const QString besides = olderScriptBesideTemplate(QStringLiteral("script_v1_plot1.ysc"), documentBytes(plot, false));
    QVERIFY(!besides.isEmpty());

    s->resetScript();
    // The whole read above gave the script a new template window, so the record is set again
    // before the copy for the comparison is taken.
    s->setScriptRecord(r);
    const PlotScriptRecord held = s->scriptRecord();
    // Counted after the whole read, so a plot opened by it is not mistaken for one that a cut left
    // behind.
    const WindowCounts before;
    for (const Source &source : sources) {
        const int size = source.bytes.size();
        for (int cut = 0; cut < size; ++cut) {
            // Skips an offset only if it lies beyond the densely tested part, is not among the
            // last 32 and is not a multiple of 499. With a limit of 600 and a size of 2000, for
            // example, the cuts after 600 would be 998, 1497 and then 1968 to 1999.
            if (cut > source.everyOffsetUpTo && cut < size - 32 && cut % 499 != 0)
                continue;
            if (!readBytes(source.bytes.left(cut), s, besides))
                QFAIL(qPrintable(QStringLiteral("%1 cut at %2 of %3 was read").arg(source.name).arg(cut).arg(size)));
            // The reader builds its result apart from the window's record and hands it over only
            // when everything was read, so a failed read must not change any field. A reader that
            // fills the window field by field would fail here.
            QVERIFY(s->scriptRecord() == held);
            // A template window made for the cut plot is gone again.
            settle();
            if (!(WindowCounts() == before))
                QFAIL(qPrintable(QStringLiteral("%1 cut at %2 left a window").arg(source.name).arg(cut)));
        }
    }
    QCOMPARE(prompts()->count(), 0);
}

void PlotScriptDocumentTest::forgedCountsAllocateNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray base = fixtureBytes("files", "script_v1_code9.ysc");
    // Each call changes a copy of the fixture, so a row has just one forged number and base stays
    // as it was.
    const auto forged32 = [&](int at, qint32 v) {
        QByteArray b = base;
        putInt32(b, at, v);
        return b;
    };
    const auto forged16 = [&](int at, qint16 v) {
        QByteArray b = base;
        putInt16(b, at, v);
        return b;
    };
    // Titles and legends each begin with an int32 byte count. Adding only 4 to get from one count
    // to the next holds because both texts are empty in this fixture; another fixture would need
    // its text lengths added.
    const int legendsAt = OlderTitleCountAt + 4;
    const int groupsAt = legendsAt + 4;
    QTest::newRow("title bytes 2^31-1") << forged32(OlderTitleCountAt, 0x7FFFFFFF);
    QTest::newRow("title bytes -5") << forged32(OlderTitleCountAt, -5);
    QTest::newRow("legend bytes 2^30") << forged32(legendsAt, 0x40000000);
    QTest::newRow("groups 32767") << forged16(groupsAt, 32767);
    // One more than the 1000 groups a script may hold, a count small enough that only a test
    // against the limit can refuse it early.
    QTest::newRow("groups 1001") << forged16(groupsAt, 1001);
    QTest::newRow("groups -1") << forged16(groupsAt, -1);
    // The count itself is acceptable, so this read has to fail because the group's bytes are not
    // there.
    QTest::newRow("one group, no bytes") << forged16(groupsAt, 1);

    QByteArray current;
    {
        PlotScriptWindow window;
        PlotScriptRecord r;
        window.setScriptRecord(r);
        current = scriptBytes(&window);
    }
    // After the header: tag, version, three flags, four int32, the empty
    // prefix's length, then the title count.
    const int titlesAt = HeaderBytes + 4 + 2 + 3 + 16 + 4;
    QByteArray titles = current;
    putInt32(titles, titlesAt, 0x7FFFFFFF);
    QByteArray groups = current;
    // Eight bytes further on, past the title and legend counts, both of empty lists. 1000 groups
    // is within the limit, so the reader cannot refuse the number itself and has to notice that no
    // groups follow.
    putInt32(groups, titlesAt + 8, 1000);
    QTest::newRow("version 4, titles 2^31-1") << titles;
    QTest::newRow("version 4, groups 1000") << groups;
}

void PlotScriptDocumentTest::forgedCountsAllocateNothing()
{
    QFETCH(QByteArray, bytes);
    PlotScriptWindow *s = scriptWindow();
    s->setScriptRecord(sampleRecord());
    HeapPeak heap;
    // Measuring starts after the script is filled, so that only the read counts.
    heap.start();
    QVERIFY(readBytes(bytes, s, path("Forged.ysc")));
    // 4 MiB is far below what the large forged counts ask for, 2^30 bytes in one row, so reserving
    // memory from the count before checking it against the remaining bytes goes over the limit.
    QVERIFY(heap.grown() < 4 * 1024 * 1024);
    QVERIFY(s->scriptRecord() == sampleRecord());
}

void PlotScriptDocumentTest::failedWriteIsReportedAndStopsTheQuit()
{
    PlotScriptWindow *s = scriptWindow();
    s->setScriptRecord(sampleRecord());
    s->setModifiedFlag(true);
    const QString file = path("Kept.ysc");
    dialogs()->answer(file);
    // A successful save first, so that the script has a file on disk whose content must outlive
    // the failed write.
    QVERIFY(!s->doSaveAs());
    const QByteArray kept = fileBytes(file);
    QVERIFY(!kept.isEmpty());

    PlotScriptRecord changed = sampleRecord();
    changed.prefix = QStringLiteral("changed");
    s->setScriptRecord(changed);
    s->setModifiedFlag(true);
    // The fault marks the stream as failed, as a full disk would. It stays installed until it is
    // removed further down, so the save at quit meets it too.
    setScriptFileWriteFault([](QDataStream &out) { out.setStatus(QDataStream::WriteFailed); });
    QVERIFY(s->doSave());
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QVERIFY(prompts()->last().text.contains(QStringLiteral("Kept.ysc")));
    // The old file is still whole: a failed write must not cut off or replace the last good
    // version.
    QCOMPARE(fileBytes(file), kept);
    QVERIFY(s->modified);
    // The next Save asks where to write.
    QVERIFY(!s->canSaveInPlace);

    // At quit the failed write stops the quit.
    s->canSaveInPlace = true;
    // Saving in place was switched back on above; otherwise the script would ask for a file name
    // before it came to the write. Clearing the prompts lets the next check compare the complete
    // list.
    prompts()->clear();
    const bool kinds[6] = {false, false, false, false, true, false};
    // True stops the quit. Only entry 4 of the array is set, and message 19 shows that the script
    // is saved under it.
    QVERIFY(app()->saveForQuit(kinds));
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QCOMPARE(fileBytes(file), kept);

    // A folder that is not there.
    prompts()->clear();
    // The fault is removed first, so that the next failure comes from the folder itself.
    setScriptFileWriteFault(nullptr);
    QVERIFY(writeScriptFile(s, path("no/such/folder/x.ysc"), true));
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    // Without a window there is nothing to write: the call fails and does not even create an empty
    // file.
    QVERIFY(writeScriptFile(nullptr, path("none.ysc"), false));
    QVERIFY(!QFileInfo::exists(path("none.ysc")));
}

void PlotScriptDocumentTest::openAndSaveThroughTheProgram()
{
    PlotScriptWindow *s = scriptWindow();
    const PlotScriptRecord r = sampleRecord();
    s->setScriptRecord(r);
    s->setModifiedFlag(true);

    // Save As from the window: the file, the folder and the history.
    const QString first = path("First.ysc");
    dialogs()->answer(first);
    QVERIFY(!s->doSaveAs());
    QCOMPARE(dialogs()->shown.size(), 1);
    QVERIFY(dialogs()->shown.at(0).filters.contains(QStringLiteral("ysc")));
    QVERIFY(!s->modified);
    QVERIFY(s->canSaveInPlace);
    QCOMPARE(s->filePath, first);
    QCOMPARE(app()->appFolders.scriptFolder, QFileInfo(first).absolutePath());
    QCOMPARE(recentPath(0), first);

    // Save in place after a change.
    PlotScriptRecord changed = r;
    changed.titles = {QStringLiteral("Only one")};
    s->setScriptRecord(changed);
    s->setModifiedFlag(true);
    // The history is emptied so that its first entry can only come from the save that follows.
    app()->recentFiles.setEntries({});
    QVERIFY(!s->doSave());
    QVERIFY(!s->modified);
    QCOMPARE(recentPath(0), first);
    // Still the one dialog from Save As, so saving in place did not ask for a name again.
    QCOMPARE(dialogs()->shown.size(), 1);

    // File > Open of the script: read, shown, in the history.
    s->resetScript();
    // Hidden first, so that the visible window checked below is the work of File_Open().
    s->hideTheWindow();
    app()->recentFiles.setEntries({});
    dialogs()->answer(first);
    app()->File_Open();
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(s->scriptRecord() == changed);
    QVERIFY(s->isVisible());
    QVERIFY(!s->modified);
    QCOMPARE(recentPath(0), QFileInfo(first).absoluteFilePath());
}

// A script the language builds holds at most as many groups as its
// document can: at the limit it is saved and opened again whole; one more
// is refused where it is made, and a record grown beyond it some other way
// is not written.
void PlotScriptDocumentTest::scriptAtTheGroupLimitReopens()
{
    // Writes a script with the given number of groups and parses it; 0 is success and 1 a failure.
    // The y column and the title run from 1 to 999 and then start again, so group 1000 (i = 999)
    // has column 1 and the title "<b>1</b> &lt;". Loading comes first because parsePlotScript()
    // takes no argument and works on the shared state, where the result is found as well.
    const auto parse = [](int groups) {
        QString text = QStringLiteral("script plot_type scatter");
        for (int i = 0; i < groups; ++i)
            text += QStringLiteral(" begin_group x 0 y %1 title \"<b>%1</b> &lt;\" end_group").arg(i % 999 + 1);
        int position = -1;
        loadPlotScriptState(text, position);
        return parsePlotScript();
    };
    QCOMPARE(parse(PlotScriptRecord::MaxGroups), 0);
    QCOMPARE(prompts()->count(), 0);
    // A copy and not a reference, because the next parse works on the same shared state.
    const PlotScriptRecord atLimit = plotScriptState().scriptRecord;
    QCOMPARE(atLimit.groups.size(), PlotScriptRecord::MaxGroups);

    PlotScriptWindow *s = scriptWindow();
    s->setScriptRecord(atLimit);
    const QString file = path("Limit.ysc");
    dialogs()->answer(file);
    QVERIFY(!s->doSaveAs());
    QCOMPARE(prompts()->count(), 0);
    s->resetScript();
    s->hideTheWindow();
    dialogs()->answer(file);
    app()->File_Open();
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(s->scriptRecord() == atLimit);
    // The title of the last group, with the tag and the entity still as typed: neither parsing nor
    // the round trip through the file may interpret them.
    QCOMPARE(s->scriptRecord().titles.last(), QStringLiteral("<b>%1</b> &lt;").arg(999 % 999 + 1));

    // One group more: the parse fails with the limit's message.
    QCOMPARE(parse(PlotScriptRecord::MaxGroups + 1), 1);
    QCOMPARE(prompts()->numbers(), QVector<int>{171});
    QCOMPARE(prompts()->last().text, QStringLiteral("Sorry, a plot script can hold at most 1000 groups."));
    // The group that was refused has not been added, so the state holds the first 1000 groups even
    // though the parse failed.
    QCOMPARE(plotScriptState().scriptRecord.groups.size(), PlotScriptRecord::MaxGroups);

    // Nothing is written that could not be opened again; the file on the
    // disk stays as it was.
    prompts()->clear();
    const QByteArray kept = fileBytes(file);
    PlotScriptRecord beyond = atLimit;
    beyond.groups.append(beyond.groups.last());
    // The window takes a record of 1001 groups without complaint; the limit is enforced where
    // scripts are parsed and again where they are written.
    s->setScriptRecord(beyond);
    QVERIFY(writeScriptFile(s, file, true));
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QCOMPARE(fileBytes(file), kept);
}

void PlotScriptDocumentTest::startupScriptIsRead()
{
    // Checked before anything is written, so that the test stops here rather than put its script
    // into the real preferences folder of whoever runs it.
    QVERIFY(app()->appFolders.preferencesFolder.startsWith(configFolder().path()));
    QVERIFY(QDir().mkpath(app()->appFolders.preferencesFolder));
    const QString file = app()->appFolders.preferencesFolder + QStringLiteral("/ZP Script.ysc");
    PlotScriptWindow *s = scriptWindow();
    s->setScriptRecord(sampleRecord());
    QVERIFY(!writeScriptFile(s, file, true));
    s->resetScript();
    app()->openStartupFiles();
    QCOMPARE(prompts()->count(), 0);
    // The sample's groups name windows 5 and 6 and come back unchanged, as no data window is open
    // to map them onto.
    QVERIFY(s->scriptRecord() == sampleRecord());
    QCOMPARE(s->filePath, QFileInfo(file).absoluteFilePath());
    QVERIFY(s->canSaveInPlace);
    // A script read at startup is loaded but not shown, unlike one opened with File_Open().
    QVERIFY(!s->isVisible());
    // The configuration folder lasts for the whole run, so the file is removed here to keep a
    // later start from reading it.
    QFile::remove(file);
}

// The moc file is included after the class because Q_OBJECT is used in a .cpp file, and its
// generated code needs the full declaration.
ZP_TEST_MAIN(PlotScriptDocumentTest)
#include "tst_PlotScriptDocument.moc"
