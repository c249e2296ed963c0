/*
 * Checks how the preferences record and the preferences file carry settings between the running
 * application and stored bytes. A record is filled from the live settings by gather(), streamed
 * behind a tag and a version, and put back by apply(); the file functions carry such a record
 * among many other settings. The tests share one application object, one prompt recorder and one
 * temporary configuration folder, so init() brings them back to a known state before each test.
 * Fixture files supply older, newer, cut and damaged input, and the read and write functions
 * return true when they fail.
 */
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "core/AppRecord.h"
#include "core/CVSpinBox.h"
#include "core/RecordTags.h"
#include "core/TextCodecList.h"
#include "core/ZPException.h"
#include "commands/MenuCmdKeys.h"
#include "commands/PreferencesFile.h"
#include "commands/PrefValues.h"
#include "data/DataTable.h"
#include "datawindow/ColumnFormat.h"
#include "datawindow/DataWindow.h"
#include "plot/PlotPaintOptions.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

// The folder is created at the first call and, being a function static, stays until the program
// ends, when QTemporaryDir deletes it with its contents. Every caller therefore gets the same
// path.
QTemporaryDir &configFolder()
{
    static QTemporaryDir dir;
    return dir;
}

QString fixture(const char *name)
{
    return QStringLiteral(ZP_FIXTURE_DIR "/commands/") + QLatin1String(name);
}

// A file that cannot be opened gives the same empty array as an empty file. Tests that go on to
// look inside the bytes check the size first, as headerOffsets and truncationAtEveryOffsetFails
// do.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing alone truncates, so the old content is gone before the new bytes go in; the
// QFile destructor flushes and closes. A failed QVERIFY leaves only this helper: the test is
// marked as failed, but its caller runs on.
void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Streams the record on its own, without the file header around it. The result starts with a
// four-byte tag and a two-byte version, which the record tests overwrite in place.
QByteArray writtenRecord(const PrefValues &v)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << v;
    return bytes;
}

// Reads the file's bytes as the start-up does, through a buffer; true on
// failure (a thrown record error counts as one).
bool readFromBytes(const QByteArray &bytes)
{
    // Reads through a QBuffer, so that the reader works on a device rather than on a file and a
    // cut can be made at any byte without touching the disk.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    qint16 version = 0;
    in >> version;
    // The file version comes first and is passed on, because readPreferences continues from the
    // position after it. With fewer than two bytes the stream is already past its end here, and a
    // version other than 1 or 2 is refused without reading on.
    if (in.status() != QDataStream::Ok || (version != 1 && version != 2))
        return true;
    // A failure can come back as a true result or as a thrown ZPException, depending on where the
    // reading breaks off. Both are folded into true, so that the truncation loop needs one check
    // only.
    try {
        return readPreferences(in, version);
    } catch (const ZPException &) {
        return true;
    }
}

} // namespace

// The preferences record of the Preferences dialog and the preferences
// file that carries it, with everything else the program remembers,
// between runs.
class PreferencesTest : public QObject
{
    Q_OBJECT
public:
    // By Qt Test's convention a static initMain runs before the application object is made. The
    // variable has to be in place by then for paths derived from it to lie in the temporary folder
    // and not in the user's own configuration.
    static void initMain() { qputenv("XDG_CONFIG_HOME", configFolder().path().toLocal8Bit()); }

private slots:
    void init();

    void recordRoundTripAndVersions_data();
    void recordRoundTripAndVersions();
    void recordRefusesOtherTagsAndVersions();
    void pageDefaults();
    void gatherThenApplyChangesNothing();
    void applyMapsTypesFormatsAndDates();
    void applyGivesGridSizesToOpenWindows();

    void headerOffsets();
    void goldenFileRoundTrip();
    void fileVersions_data();
    void fileVersions();
    void recordVersionsInTheFile();
    void listsAreCutAndKeys();
    void headerAndBlockFlags();
    void damagedValuesAreClamped();
    void truncationAtEveryOffsetFails();
    void absurdCountsFailQuickly_data();
    void absurdCountsFailQuickly();
    void failedReadKeepsABackup();
    void failedWriteKeepsTheOldFile();

    void resetAndUnits();
    void plotsPaintWithThePreferences();

private:
    QString prefsPath() const { return app()->preferencesFilePath(); }
};

// Qt Test calls this before each test function and before each data row, so a row can't see what
// the one before it left in the application, the prompt list or the preferences folder.
void PreferencesTest::init()
{
    prompts()->clear();
    app()->resetPreferenceFileDefaults();
    // The default keys are first set in the table and then assigned as a whole, which also puts
    // back keys that an earlier test took away, such as those dropped by no_keys.yprf.
    if (MenuCmdKeys *keys = app()->menuCmdKeys) {
        keys->resetToDefaults();
        app()->setShortcutAssignments(keys->assignments());
    }
    // The note needs its own clearing, because a file with an empty note keeps the one in memory.
    // Text left by one test would otherwise show up in the next.
    app()->noteText.clear();
    // Both the file and its backup go. A leftover file would make QFile::copy in fileVersions
    // fail, as it does not overwrite, and a leftover backup would hide whether a read made one.
    QFile::remove(prefsPath());
    QFile::remove(prefsPath() + QStringLiteral(".bak"));
}

// The record ----------------------------------------------------------------

void PreferencesTest::recordRoundTripAndVersions_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("version 1") << 1;
    QTest::newRow("version 2") << 2;
    QTest::newRow("version 3") << 3;
}

// Writes a full version 3 record, cuts it down to what an older version held, and reads it over a
// record with other values. Fields present in the bytes must come from them, and fields the
// version lacks must keep the values of the record read into.
void PreferencesTest::recordRoundTripAndVersions()
{
    QFETCH(int, version);
    PrefValues written;
    written.dateOrder = 2;
    written.decimalSeparator = 2;
    written.showDataWindowToolbar = false;
    written.autoDisposePlots = true;
    written.limitPlotSizeToPaperBoundary = true;
    written.showRowNumbers = false;
    written.editorFontFamily = QStringLiteral("Mono \u00e9");
    written.editorFontSize = 17;
    written.defaultFolder = QStringLiteral("/data/x");
    written.outputEncodingIndex = 7;
    written.styleSaveChoice = 2;
    written.columnFormat.family = QStringLiteral("Serif");
    written.columnFormat.textColor = QColor(10, 20, 30);
    written.columnFormat.typeIndex = 4;
    written.columnFormat.digits = 9;
    written.rowHeight = 33;
    written.columnTitleFontFamily = QStringLiteral("Sans");

    QByteArray bytes = writtenRecord(written);
    // An older record lacks the fields its version came without: the
    // editor font (15, 16) before version 2, the paper limit and row
    // numbers (17, 18) before version 3.
    QDataStream patch(&bytes, QIODevice::ReadWrite);
    // Skips the four-byte tag and overwrites the two version bytes behind it. The stream writes
    // into the array in place, so the length does not change here.
    patch.device()->seek(4);
    patch << qint16(version);
    // A QString is streamed as a four-byte length followed by two bytes per character, and the
    // font size takes four bytes more. For the six characters used here that makes 4 + 12 + 4 = 20
    // bytes.
    const int fontBytes = 4 + written.editorFontFamily.size() * 2 + 4;
    // The editor font follows the tag and version (6 bytes), two 16-bit values (4) and ten
    // one-byte flags (10), so it starts at byte 20. A field added before it in the record moves
    // this offset.
    const int editorFontAt = 6 + 2 * 2 + 10;
    if (version < 3)
        bytes.remove(editorFontAt + fontBytes, 2);
    // The later bytes have to go first. The two flags sit at 40 and 41, an offset that counts the
    // font block; with the font already removed, the same offset would hit other fields. Version 1
    // thus ends 22 bytes shorter than version 3.
    if (version < 2)
        bytes.remove(editorFontAt, fontBytes);

    PrefValues live;   // stands for the gathered live settings
    live.editorFontFamily = QStringLiteral("Live");
    live.editorFontSize = 11;
    // Reading starts from a copy of the live values and not from a fresh record, since only then
    // can a field that was kept be told from one that was reset to its default.
    PrefValues read = live;
    QDataStream in(bytes);
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    // Nothing may be left over. A reader that took a wrong number of bytes for this version could
    // still produce plausible values, but would not stop exactly at the end.
    QVERIFY(in.atEnd());

    PrefValues expected = written;
    if (version < 3) {
        expected.limitPlotSizeToPaperBoundary = live.limitPlotSizeToPaperBoundary;
        expected.showRowNumbers = live.showRowNumbers;
    }
    if (version < 2) {
        expected.editorFontFamily = live.editorFontFamily;
        expected.editorFontSize = live.editorFontSize;
    }
    QVERIFY(read == expected);
}

// Overwrites the first six bytes of a good record with a wrong tag or version and expects a
// ZPException that names the reason: type 10 with error 15 for a version, type 9 with error 14 for
// a tag. Versions 0 and 4 lie just outside the accepted 1 to 3.
void PreferencesTest::recordRefusesOtherTagsAndVersions()
{
    PrefValues original;
    original.rowHeight = 44;
    const QByteArray good = writtenRecord(original);
    struct Case { const char *name; qint32 tag; qint16 version; int type; int error; };
    const Case cases[] = {
        {"version 0", qint32(0xF000004C), 0, 10, 15},
        {"version 4", qint32(0xF000004C), 4, 10, 15},
        {"another record's tag", qint32(0xF000004D), 3, 9, 14},
    };
    for (const Case &c : cases) {
        QByteArray bytes = good;
        QDataStream patch(&bytes, QIODevice::ReadWrite);
        patch << c.tag << c.version;
        PrefValues target;
        target.rowHeight = 55;
        QDataStream in(bytes);
        try {
            in >> target;
            QFAIL(c.name);
        } catch (const ZPException &e) {
            QCOMPARE(e.type(), c.type);
            QCOMPARE(e.errorId(), c.error);
        }
        // The bytes hold a row height of 44 and the target 55, so 55 here shows that the refusal
        // came before this field was stored.
        QCOMPARE(target.rowHeight, 55);
    }
}

// A page number without defaults of its own, 5 here, changes nothing. Page 1 resets the folder and
// the save choices but leaves the date order and the row height, which belong to other pages; page
// 2 then resets the row height and the column format.
void PreferencesTest::pageDefaults()
{
    PrefValues v;
    v.dateOrder = 2;
    v.defaultFolder = QStringLiteral("/mine");
    v.plotSaveChoice = 0;
    v.rowHeight = 40;
    PrefValues before = v;
    v.setPageDefaults(5);
    QVERIFY(v == before);
    v.setPageDefaults(1);
    QVERIFY(v.defaultFolder.isEmpty());
    QCOMPARE(v.plotSaveChoice, qint16(1));
    QCOMPARE(v.dateOrder, qint16(2));
    QCOMPARE(v.rowHeight, 40);
    // Fresh defaults, never the live ones.
    app()->dataWindowDefaults.rowHeight = 31;
    // The live row height was just set to 31, so a result of 20 can only come from a fresh record.
    v.setPageDefaults(2);
    QCOMPARE(v.rowHeight, 20);
    QCOMPARE(v.columnFormat.width, 90);
    QCOMPARE(v.columnFormat.typeIndex, int(ColumnDisplayFormat::DoubleIndex));
    QVERIFY(v.columnFormat.alignRight);
    QCOMPARE(v.columnFormat.pointSize, 10);
}

// gather() followed by apply() has to be neutral, since pressing OK in an untouched dialog amounts
// to the same. The settings are copied by value beforehand and compared with the live ones
// afterwards.
void PreferencesTest::gatherThenApplyChangesNothing()
{
    app()->appFolders.setStartFolder(configFolder().path());
    app()->dataWindowDefaults.dateChoice = 1;
    // The format is updated for the new date choice before the copy is taken. Otherwise apply(),
    // which derives the date code from the order, could cause a difference that has nothing to do
    // with a lossy round trip.
    app()->dataWindowDefaults.updateDateFormat();
    app()->askBeforeDisposingPlots = false;
    const DataWindowDefaults d = app()->dataWindowDefaults;
    const AppFolders folders = app()->appFolders;
    const AppSettings settings = app()->appSettings;
    const bool comma = app()->textSyntaxChars.useCommaDecimalPoint;
    const int codec = app()->textCodecs->currentIndex();

    QSignalSpy plotUpdates(app(), &ZPApplication::sendPlotUpdate);
    PrefValues v;
    v.gather();
    // The record stores the opposite of the live flag: asking before plots are disposed of is off,
    // so disposing of them without a question is on. The last check of the unchanged pass makes
    // sure that apply() turns it back.
    QVERIFY(v.autoDisposePlots);
    v.apply();
    // Plots are told to repaint only when something they show has changed, so an apply() without
    // changes must not send the signal.
    QCOMPARE(plotUpdates.count(), 0);
    const DataWindowDefaults &now = app()->dataWindowDefaults;
    QVERIFY(now.numberFormat.sameFormat(d.numberFormat));
    QCOMPARE(now.columnType, d.columnType);
    QCOMPARE(now.dataFont, d.dataFont);
    QCOMPARE(now.columnTitleFont, d.columnTitleFont);
    QCOMPARE(now.rowHeight, d.rowHeight);
    QCOMPARE(now.columnWidth, d.columnWidth);
    QCOMPARE(now.alignment, d.alignment);
    QCOMPARE(now.textColor, d.textColor);
    QCOMPARE(app()->appFolders.openFolder, folders.openFolder);
    QCOMPARE(app()->appFolders.baseFolder, folders.baseFolder);
    QCOMPARE(app()->appFolders.startFolder, folders.startFolder);
    QCOMPARE(app()->appSettings.editorFontFamily, settings.editorFontFamily);
    QCOMPARE(app()->textSyntaxChars.useCommaDecimalPoint, comma);
    QCOMPARE(app()->textCodecs->currentIndex(), codec);
    QVERIFY(!app()->askBeforeDisposingPlots);

    // A changed paper boundary is announced once.
    v.showPlotPaperBoundary = !v.showPlotPaperBoundary;
    v.apply();
    QCOMPARE(plotUpdates.count(), 1);
}

// Follows list positions from the dialog into the live column type, notation and date code. The
// six type entries fold into fewer column types: Date and Time, 3 and 4, both become type 2, and
// the last entry, 5, becomes type 1.
void PreferencesTest::applyMapsTypesFormatsAndDates()
{
    struct Case { int typeIndex; int formatIndex; int dateOrder; int type; bool asTime; int notation; int dateCode; };
    const Case cases[] = {
        // A Time entry is a date column shown as time; the date code follows the order.
        {4, 0, 1, 2, true, NumberFormat::General, 3},
        // A Date entry keeps the date format the record set.
        {3, 1, 1, 2, false, NumberFormat::Fixed, 12},
        {0, 2, 2, 0, false, NumberFormat::Scientific, 8},
        {5, 3, 0, 1, false, NumberFormat::Engineering, 1},
        // Entries outside the lists: Float and scientific.
        {9, 7, 0, 0, false, NumberFormat::Scientific, 1},
    };
    for (const Case &c : cases) {
        PrefValues v;
        v.gather();
        v.columnFormat.typeIndex = c.typeIndex;
        v.columnFormat.formatIndex = c.formatIndex;
        // Each case asks for date format 12, but only the Date entry may use it. The others take
        // the code of the date order: order 0 gives 1, order 1 gives 3 and order 2 gives 8.
        v.columnFormat.dateIndex = 12;
        v.dateOrder = qint16(c.dateOrder);
        v.apply();
        const DataWindowDefaults &d = app()->dataWindowDefaults;
        QCOMPARE(d.columnType, c.type);
        QCOMPARE(d.numberFormat.usesTimeFormat(), c.asTime);
        QCOMPARE(int(d.numberFormat.notation), c.notation);
        QCOMPARE(int(d.numberFormat.dateFormat), c.dateCode);
    }
}

// New grid sizes are defaults for rows and columns still to come and must not resize those already
// in an open window. apply() still has to refresh the column format window, which shows the sizes
// of the current column.
void PreferencesTest::applyGivesGridSizesToOpenWindows()
{
    MainWindowFixture fixture;
    DataWindow *w = app()->createDataWindow(3, 5, NewWindowFlag::Shown);
    QVERIFY(w);
    QApplication::setActiveWindow(fixture.window());
    DataTable *grid = w->dataTable();
    const int oldHeight = grid->rowHeight(0);
    const int oldWidth = grid->columnWidth(0);
    // The new sizes must differ from the old ones, or the checks below could not tell a kept size
    // from a replaced one.
    QVERIFY(oldHeight != 37 && oldWidth != 140);
    // The column format window shows the current column; a width set on the
    // grid behind its back shows only when the window is refreshed.
    app()->Data_ShowHideColumnFormat(true);
    ColumnFormat *format = app()->columnFormatWindow();
    QVERIFY(format);
    QCoreApplication::processEvents();
    grid->setColumnWidth(0, 177);
    // Confirms that the format window is out of date at this point. Only then does the 177 it
    // shows after apply() prove a refresh.
    QVERIFY(format->columnWidthCombo->value() != 177);

    PrefValues v;
    v.gather();
    v.rowHeight = 37;
    v.columnFormat.width = 140;
    v.apply();
    QCOMPARE(app()->dataWindowDefaults.rowHeight, qint16(37));
    QCOMPARE(app()->dataWindowDefaults.columnWidth, qint16(140));
    // The rows and columns already there keep their sizes; those the window
    // gains take the new defaults.
    QCOMPARE(grid->rowHeight(0), oldHeight);
    QCOMPARE(grid->columnWidth(0), 177);
    QCOMPARE(grid->columnWidth(1), oldWidth);
    QCOMPARE(w->appendRows(1), 0);
    // The appended row is the last one, so it is looked up by the row count after the append. It
    // has the new height of 37 while row 0 keeps its old one.
    QCOMPARE(grid->rowHeight(w->worksheet()->rowCount() - 1), 37);
    QCOMPARE(w->appendColumns(1), 0);
    QCOMPARE(grid->columnWidth(w->worksheet()->columnCount() - 1), 140);
    QCOMPARE(format->columnWidthCombo->value(), 177);
}

// The file -----------------------------------------------------------------------

void PreferencesTest::headerOffsets()
{
    app()->appSettings.macroResultsDataOnly = true;
    QVERIFY(!writePreferencesFile(prefsPath()));
    // The header takes the first 512 bytes: the version at 0, the magic number at 2, the text
    // length at 6, the 36 characters of text at 10, the stream version at 46 and four flag bytes
    // at 50. The rest is zero up to the body at 512.
    const QByteArray bytes = fileBytes(prefsPath());
    QVERIFY(bytes.size() > 512);
    QDataStream in(bytes);
    qint16 version = 0;
    quint32 magic = 0;
    qint32 length = 0, streamVersion = 0;
    in >> version >> magic >> length;
    QCOMPARE(version, qint16(2));
    QCOMPARE(magic, 0xAB00EF00u);
    QCOMPARE(length, 36);
    QCOMPARE(bytes.mid(10, 36), QByteArray("corvalumetry/preferences-file-binary"));
    // The text was compared through the array, so the stream has to be moved past it by hand; it
    // then stands at 46, where the stream version begins.
    in.skipRawData(36);
    in >> streamVersion;
    QCOMPARE(streamVersion, 18);
    QCOMPARE(bytes.mid(50, 4), QByteArray::fromHex("01010101"));
    QCOMPARE(bytes.mid(54, 512 - 54), QByteArray(512 - 54, '\0'));
}

// Reads a file that holds a value for each kind of setting, checks where each one ends up, and
// writes it back. Most expected values differ from the defaults, so that a field the reader
// skipped is noticed.
void PreferencesTest::goldenFileRoundTrip()
{
    const QString golden = fixture("golden.yprf");
    QSignalSpy fontsChanged(app(), &ZPApplication::recentFontListModified);
    QVERIFY(!readPreferencesFile(golden, true));
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(fontsChanged.count(), 1);

    ZPApplication &a = *app();
    const AppSettings &s = a.appSettings;
    // Rows 1 to 18.
    QVERIFY(!a.metricUnits);
    QVERIFY(!a.binaryClipboardMode);
    QVERIFY(s.overwriteMode);
    // The overwrite setting is mirrored by a pair of checkable actions. 98 is checked while it is
    // on, and 99, as resetAndUnits checks, while it is off.
    QVERIFY(a.action(98)->isChecked());
    QCOMPARE(s.customFontSize, 48);
    QCOMPARE(s.customMarkerSize, 7);
    QCOMPARE(s.customMarkerCount, 40);
    QCOMPARE(s.seriesInitialValue, 2.5);
    QCOMPARE(s.seriesIncrement, 0.25);
    QCOMPARE(s.seriesMultiplier, 1.5);
    QCOMPARE(s.seriesFinalValue, 99.75);
    QCOMPARE(s.seriesUseFinalValue, qint16(1));
    QCOMPARE(QVector<bool>(s.optionFlags, s.optionFlags + 4), (QVector<bool>{true, false, true, false}));
    QCOMPARE(s.binSettings.samplePosition, 2);
    QCOMPARE(s.binSettings.exportFormat, 1);
    QCOMPARE(s.binSettings.yUnits, 1);
    // 19 to 21.
    QVERIFY(!a.textImportFormat.readTitles);
    QCOMPARE(a.textImportFormat.linesSkipped, 3);
    QCOMPARE(a.textImportFormat.delimiterKind, 4);
    QCOMPARE(a.textImportFormat.otherDelimiter, QChar(';'));
    QCOMPARE(a.textImportFormat.dataFormat, QStringLiteral("vfv"));
    QCOMPARE(a.recentFiles.count(), 2);
    QCOMPARE(a.recentFiles.entries().at(1).fileName, QStringLiteral("Gr\u00f6\u00dfe.zpd"));
    QCOMPARE(a.recentLayouts.entries().at(0).folder, QStringLiteral("/data/layouts"));
    // 22: the dialog's settings, applied.
    const DataWindowDefaults &d = a.dataWindowDefaults;
    QCOMPARE(d.dateChoice, qint16(2));
    QVERIFY(!d.showToolStrip);
    QVERIFY(d.showColumnNumbers);
    QVERIFY(!a.askBeforeDisposingPlots);
    QVERIFY(!a.showPaperBoundary);
    QVERIFY(a.limitPlotSizeToPaper);
    QCOMPARE(s.editorFontFamily, QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(s.editorFontSize, 13);
    QVERIFY(!s.showEditorRowNumbers);
    // The reader takes a start folder that does not exist as it stands. Only the Preferences
    // dialog checks for existence, when it is accepted.
    QCOMPARE(a.appFolders.startFolder, QStringLiteral("/nonexistent/zp-default"));
    QCOMPARE(a.appFolders.exitSaveChoices[1], qint16(2));
    QCOMPARE(a.textImportFormat.defaultImportEncoding, 3);
    QCOMPARE(d.dataFont.family(), QStringLiteral("DejaVu Serif"));
    QVERIFY(d.dataFont.bold() && d.dataFont.underline());
    QCOMPARE(d.columnWidth, qint16(120));
    QCOMPARE(d.alignment, qint16(2));
    QCOMPARE(d.textColor, QColor(0x12, 0x34, 0x56));
    QCOMPARE(d.columnType, 2);
    QCOMPARE(d.numberFormat.dateFormat, qint16(7));
    QCOMPARE(d.rowHeight, qint16(24));
    QCOMPARE(d.columnTitleFont.family(), QStringLiteral("DejaVu Sans"));
    // 23 to 41.
    QCOMPARE(a.plotPageSettings.orientation(), 1);
    QCOMPARE(a.plotPageSettings.margins(), QMargins(10, 0, 30, 5));
    QCOMPARE(a.startupWindows.positions[2 + 2], QPoint(30, 40));
    QCOMPARE(a.imageExportOptions[0].axisSize, QSizeF(300.5, 200.25));
    QCOMPARE(a.imageExportOptions[1].resolutionChoice, 13);
    QCOMPARE(a.recentFonts, (QStringList{"Liberation Serif", "DejaVu Sans", "Liberation Mono"}));
    QCOMPARE(a.tableDefaults.corner.fontFamily, QStringLiteral("Times"));
    QCOMPARE(a.tableDefaults.frame.style, 6);
    QCOMPARE(a.noteText, QStringLiteral("Calibrate\nbefore use"));
    // 42 to 47.
    QCOMPARE(a.shortcutAssignments(), (QVector<QPair<int, int>>{{5, 10}, {36, 20}, {100, 33}}));
    // A stored pair is a command and a key index, so {36, 20} has to put the sequence of key 20 on
    // action 36. This shows that the pairs reach the actions and not just the table.
    QCOMPARE(a.action(36)->shortcut(), a.keySequence(20));
    QVERIFY(!s.textImportOptions[0] && s.textImportOptions[1] && s.textImportOptions[2]);
    QVERIFY(!s.textImportOptions[3] && !s.editorFlag);

    // Written back (the documents folder is the system's, not the file's),
    // the file comes out byte for byte as it went in.
    a.appFolders.defaultFolder = QStringLiteral("/tmp/zp-docs");
    QVERIFY(!writePreferencesFile(prefsPath()));
    // The byte comparison also covers what the checks above do not name: a field that is dropped,
    // reordered or written in another width shows up here.
    QCOMPARE(fileBytes(prefsPath()), fileBytes(golden));
}

// Each row names a fixture and says whether reading it fails. File versions 1 and 2 are accepted
// while 0 and 3 are not; a higher stream version alone is no reason to refuse a file, but an
// unknown version of the record inside it is.
void PreferencesTest::fileVersions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fails");
    QTest::newRow("file version 1") << "version1.yprf" << false;
    QTest::newRow("file version 2") << "golden.yprf" << false;
    QTest::newRow("file version 3") << "version3.yprf" << true;
    QTest::newRow("file version 0") << "version0.yprf" << true;
    QTest::newRow("a style file's header") << "style_mime.yprf" << true;
    QTest::newRow("another magic") << "bad_magic.yprf" << true;
    QTest::newRow("a newer stream version") << "newer_stream.yprf" << false;
    QTest::newRow("record version 4") << "prefs_record_v4.yprf" << true;
}

void PreferencesTest::fileVersions()
{
    QFETCH(QString, file);
    QFETCH(bool, fails);
    const QString path = prefsPath();
    QVERIFY(QFile::copy(QStringLiteral(ZP_FIXTURE_DIR "/commands/") + file, path));
    // The starting values differ from both outcomes. The save choice goes from 2 to the default 1
    // on failure and to the file's 0 on success, and the single recent file gives way to none or
    // to two.
    app()->appFolders.exitSaveChoices[0] = 2;
    app()->recentFiles.setEntries({RecentFile::fromPath(QStringLiteral("/x/y.zpd"))});
    QCOMPARE(readPreferencesFile(path, true), fails);
    if (fails) {
        // Back to the defaults, and the user is told.
        QCOMPARE(app()->appFolders.exitSaveChoices[0], qint16(1));
        QCOMPARE(app()->recentFiles.count(), 0);
        QVERIFY(app()->binaryClipboardMode);
        QCOMPARE(prompts()->numbers(), QVector<int>{18});
        // The fixture was copied to the program's own preferences path, so the message has to name
        // that path.
        QVERIFY(prompts()->last().text.contains(path));
    } else {
        QCOMPARE(app()->appFolders.exitSaveChoices[0], qint16(0));
        QCOMPARE(app()->recentFiles.count(), 2);
        QCOMPARE(app()->noteText, QStringLiteral("Calibrate\nbefore use"));
        QCOMPARE(prompts()->count(), 0);
    }
}

// Reads a version 1 and then a version 2 record without a reset between them. The first must leave
// all four newer settings alone; the second brings the editor font but still lacks the paper limit
// and the row numbers.
void PreferencesTest::recordVersionsInTheFile()
{
    // An older record leaves what it lacks at the live values.
    app()->appSettings.editorFontFamily = QStringLiteral("Live Mono");
    app()->appSettings.editorFontSize = 15;
    app()->limitPlotSizeToPaper = false;
    app()->appSettings.showEditorRowNumbers = true;
    QVERIFY(!readPreferencesFile(fixture("prefs_record_v1.yprf"), false));
    QCOMPARE(app()->appSettings.editorFontFamily, QStringLiteral("Live Mono"));
    QCOMPARE(app()->appSettings.editorFontSize, 15);
    QVERIFY(!app()->limitPlotSizeToPaper);
    QVERIFY(app()->appSettings.showEditorRowNumbers);
    // The row height is in all versions of the record, so 24 shows that the rest of the old record
    // was applied and the kept values are not just the result of a skipped read.
    QCOMPARE(app()->dataWindowDefaults.rowHeight, qint16(24));

    QVERIFY(!readPreferencesFile(fixture("prefs_record_v2.yprf"), false));
    QCOMPARE(app()->appSettings.editorFontFamily, QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(app()->appSettings.editorFontSize, 13);
    QVERIFY(!app()->limitPlotSizeToPaper);
    QVERIFY(app()->appSettings.showEditorRowNumbers);
}

// Covers how lists of unusual length are taken: too long, empty or with repeated entries. Each
// read starts from what the one before it left, since init() runs only once for the whole test.
void PreferencesTest::listsAreCutAndKeys()
{
    QVERIFY(!readPreferencesFile(fixture("long_lists.yprf"), false));
    QCOMPARE(app()->recentFiles.count(), 20);
    // With twenty entries kept, the last is f19, so the cut takes entries off the end and keeps
    // the stored order.
    QCOMPARE(app()->recentFiles.entries().at(19).fileName, QStringLiteral("f19.zpd"));
    QCOMPARE(app()->recentLayouts.count(), 10);
    QCOMPARE(app()->recentLayouts.entries().at(0).fileName, QStringLiteral("l00.ypl"));
    // 22 names of 18 families: the first 15 distinct, in the stored order.
    QStringList fonts;
    for (int i = 0; i < 15; ++i)
        fonts << QStringLiteral("Font %1").arg(i, 2, 10, QLatin1Char('0'));
    QCOMPARE(app()->recentFonts, fonts);

    // Without shortcut pairs no command keeps a key.
    QVERIFY(!readPreferencesFile(fixture("no_keys.yprf"), false));
    QVERIFY(app()->shortcutAssignments().isEmpty());
    // The list may hold null pointers for numbers without an action, hence the test before the
    // call. qAsConst keeps the loop from detaching the container.
    for (QAction *a : qAsConst(app()->actions))
        QVERIFY2(!a || a->shortcut().isEmpty(), qPrintable(a->text()));
    // A later pair for the same command wins.
    QVERIFY(!readPreferencesFile(fixture("repeated_key.yprf"), false));
    QCOMPARE(app()->shortcutAssignments(), (QVector<QPair<int, int>>{{5, 11}}));

    // An empty note keeps the one in memory.
    app()->noteText = QStringLiteral("kept");
    QVERIFY(!readPreferencesFile(fixture("empty_note.yprf"), false));
    QCOMPARE(app()->noteText, QStringLiteral("kept"));

    QVERIFY(!readPreferencesFile(fixture("windows.yprf"), false));
    const ToolWindowLayout &w = app()->startupWindows;
    QCOMPARE(QVector<bool>(w.openAtStart, w.openAtStart + 6),
             (QVector<bool>{true, false, true, true, false, true}));
    QCOMPARE(w.positions[2], QPoint(1, 2));
    QCOMPARE(w.positions[7], QPoint(11, 12));
    QCOMPARE(w.positions[0], QPoint(-1, -1));
}

void PreferencesTest::headerAndBlockFlags()
{
    QVERIFY(!app()->appSettings.macroResultsDataOnly);
    QVERIFY(!readPreferencesFile(fixture("data_only.yprf"), false));
    QVERIFY(app()->appSettings.macroResultsDataOnly);

    // Without the three blocks the file ends after the note, and the
    // shortcuts and dialog options stay as they are.
    const QVector<QPair<int, int>> keys = app()->shortcutAssignments();
    // golden.yprf stores false for this flag, so it is set to true here to show that a file
    // without the blocks leaves it alone and does not reset it.
    app()->appSettings.editorFlag = true;
    QVERIFY(!readPreferencesFile(fixture("no_blocks.yprf"), false));
    QCOMPARE(app()->shortcutAssignments(), keys);
    QVERIFY(app()->appSettings.editorFlag);
    // The file before this one turned the setting on. Unlike the settings of the left-out blocks
    // it is replaced by this read, so it goes back to off.
    QVERIFY(!app()->appSettings.macroResultsDataOnly);
}

// A value out of range does not make the read fail; it is brought within its limits and the rest
// of the file is used. The limits are wider than the dialog's for some fields: a column width may
// be 2000 here, whereas the dialog stops at 999.
void PreferencesTest::damagedValuesAreClamped()
{
    QVERIFY(!readPreferencesFile(fixture("damaged_values.yprf"), false));
    const DataWindowDefaults &d = app()->dataWindowDefaults;
    QCOMPARE(d.rowHeight, qint16(10));
    QCOMPARE(d.columnWidth, qint16(2000));
    QCOMPARE(d.dataFont.pointSize(), 1);
    QCOMPARE(d.dateChoice, qint16(2));
    QCOMPARE(d.columnType, 1);   // the last type entry, Text
    QCOMPARE(app()->appSettings.editorFontSize, 999);
    QCOMPARE(app()->appSettings.customFontSize, 1);
    QCOMPARE(app()->appSettings.binSettings.yUnits, 1);
    QCOMPARE(app()->appFolders.exitSaveChoices[0], qint16(2));
    QCOMPARE(app()->appFolders.exitSaveChoices[5], qint16(0));
}

// Each proper prefix of a good file has to be reported as a failure, from no bytes at all up to
// one byte short. That includes a cut exactly after the note, where no_blocks.yprf is allowed to
// end but a file that announces further blocks is not.
void PreferencesTest::truncationAtEveryOffsetFails()
{
    const QByteArray golden = fileBytes(fixture("golden.yprf"));
    // A missing fixture would give an empty array and the loop would then pass without a single
    // step.
    QVERIFY(golden.size() > 1000);
    QVERIFY(!readFromBytes(golden));
    for (int n = 0; n < golden.size(); ++n)
        QVERIFY2(readFromBytes(golden.left(n)), qPrintable(QString::number(n)));
    // Whatever the cut left behind, a whole file reads again.
    QVERIFY(!readFromBytes(golden));
    QCOMPARE(app()->noteText, QStringLiteral("Calibrate\nbefore use"));
}

// Fixtures whose stored counts or text lengths are negative or far beyond what the file can hold,
// for the recent files, the fonts, the keys and the header text.
void PreferencesTest::absurdCountsFailQuickly_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : {"huge_recent_count.yprf", "negative_recent_count.yprf", "huge_font_count.yprf",
                             "huge_key_count.yprf", "mime_negative.yprf", "mime_495.yprf", "mime_huge.yprf"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void PreferencesTest::absurdCountsFailQuickly()
{
    QFETCH(QString, file);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(readPreferencesFile(QStringLiteral(ZP_FIXTURE_DIR "/commands/") + file, true));
    // The time limit catches a reader that believes the count and loops or allocates for it before
    // it notices that the data has run out.
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    QCOMPARE(app()->recentFiles.count(), 0);
}

// A file that can't be read, such as one of a newer version, would be lost when the program writes
// its own at quit. The failed read therefore copies it to a .bak file first, and the later write
// must leave that copy alone.
void PreferencesTest::failedReadKeepsABackup()
{
    const QString path = prefsPath();
    const QByteArray newer = fileBytes(fixture("version3.yprf"));
    putFile(path, newer);
    QVERIFY(readPreferencesFile(path, false));
    QCOMPARE(fileBytes(path + QStringLiteral(".bak")), newer);
    // The write at quit replaces the file, not the copy.
    QVERIFY(!writePreferencesFile(path));
    QVERIFY(fileBytes(path) != newer);
    QCOMPARE(fileBytes(path + QStringLiteral(".bak")), newer);
    // A good read makes no copy.
    QFile::remove(path + QStringLiteral(".bak"));
    // The file just written is a good one, so this read succeeds and the removed copy must not
    // come back.
    QVERIFY(!readPreferencesFile(path, false));
    QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
}

void PreferencesTest::failedWriteKeepsTheOldFile()
{
    const QString path = prefsPath();
    putFile(path, "old preferences");
    // A write that fails part-way (a full disk) leaves the old file.
    const bool failed = writePreferencesFileWith(path, [](QDataStream &out) {
        // The whole body is written before the status is set to failed, so the failure is known
        // only after all bytes are out. That the old content survives shows that the new bytes do
        // not go straight into the target file.
        writePreferences(out);
        out.setStatus(QDataStream::WriteFailed);
        return true;
    });
    QVERIFY(failed);
    QCOMPARE(fileBytes(path), QByteArray("old preferences"));
    // No half-written file is left beside it.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("ZP Prefs.yprf*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("ZP Prefs.yprf")});

    // A folder that cannot be made: below a regular file.
    const QString underFile = path + QStringLiteral("/ZP Prefs.yprf");
    QVERIFY(writePreferencesFile(underFile));
    QCOMPARE(fileBytes(path), QByteArray("old preferences"));

    // The quit path tells the user when the file could not be written.
    QFile::remove(path);
    // A folder of the same name makes the write impossible, whatever rights the user running the
    // test has. It is removed again below, so that the second write can succeed.
    QVERIFY(QDir().mkpath(path));   // a folder where the file should be
    app()->writePreferences();
    // Prompt 19 reports a failed write, while 18 reports a failed read. After the successful write
    // no prompt may appear.
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QVERIFY(prompts()->last().text.contains(path));
    QVERIFY(QDir(path).removeRecursively());
    prompts()->clear();
    app()->writePreferences();
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(QFile::exists(path));
}

// The first part checks that the unit signal is sent only for a real change, the second that a
// reset replaces each changed setting by its default and empties both recent lists.
void PreferencesTest::resetAndUnits()
{
    ZPApplication &a = *app();
    QSignalSpy units(&a, &ZPApplication::unitSystemChanged);
    const bool metric = a.metricUnits;
    a.setEnglishOrMetric(metric);
    QCOMPARE(units.count(), 0);
    a.setEnglishOrMetric(!metric);
    QCOMPARE(units.count(), 1);

    a.recentFiles.setEntries({RecentFile::fromPath(QStringLiteral("/a/b.zpd"))});
    a.recentLayouts.setEntries({RecentFile::fromPath(QStringLiteral("/a/c.ypl"))});
    a.binaryClipboardMode = false;
    a.appSettings.overwriteMode = true;
    a.appSettings.seriesFinalValue = 3;
    a.textImportFormat.linesSkipped = 9;
    a.startupWindows.openAtStart[0] = false;
    a.dataWindowDefaults.rowHeight = 44;
    a.resetPreferenceFileDefaults();
    QCOMPARE(a.recentFiles.count(), 0);
    QCOMPARE(a.recentLayouts.count(), 0);
    QVERIFY(a.binaryClipboardMode);
    QVERIFY(!a.appSettings.overwriteMode);
    QVERIFY(a.action(99)->isChecked());
    QCOMPARE(a.appSettings.seriesFinalValue, 10.0);
    QCOMPARE(a.textImportFormat.linesSkipped, 0);
    QVERIFY(a.startupWindows.openAtStart[0]);
    QCOMPARE(a.dataWindowDefaults.rowHeight, qint16(20));
    QCOMPARE(a.metricUnits, QLocale::system().measurementSystem() == QLocale::MetricSystem);
    // The units were switched once, to the opposite of the starting ones. If the reset goes back
    // to the starting units that is a second change and the count is 2; if the system's units are
    // the ones already set, no signal follows and it stays 1.
    QCOMPARE(units.count(), a.metricUnits == metric ? 2 : 1);
}

void PreferencesTest::plotsPaintWithThePreferences()
{
    // What the plots read when they paint the page boundaries.
    const PlotPaintOptions &painted = AppRecord<PlotPaintOptions>::get();
    // The record is shared and held by reference, so the checks below see each change without
    // fetching it again.
    QVERIFY(painted.showPageBoundaries);
    QCOMPARE(painted.printerPage, PageSettings(QPageSize::Letter, QPageLayout::Portrait, QMargins()));

    // The preferences file: boundaries off, a landscape page with margins.
    QVERIFY(!readPreferencesFile(fixture("golden.yprf"), true));
    QVERIFY(!painted.showPageBoundaries);
    QCOMPARE(painted.printerPage.orientation(), 1);
    QCOMPARE(painted.printerPage.margins(), QMargins(10, 0, 30, 5));

    // The Preferences dialog's setting, applied.
    PrefValues v;
    v.gather();
    v.showPlotPaperBoundary = true;
    v.apply();
    QVERIFY(painted.showPageBoundaries);

    // A page set-up of a plot window changes the shared page and says so.
    AppShell &shell = *app();
    // The page is set through the shell's own page set-up, as a plot window does it.
    // announcePlotUpdate() has to follow before the painted options are compared.
    setPageSettingsFromLayout(shell.plotPageSetup(),
                              QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                                          QPageLayout::Point));
    shell.announcePlotUpdate();
    QCOMPARE(painted.printerPage, app()->plotPageSettings);
    QCOMPARE(painted.printerPage.pageSizeId(), int(QPageSize::A4));
    // A4 is 595 by 842 points; a margin of 36 on each side takes 72 off both, which leaves 523 by
    // 770.
    QCOMPARE(painted.printerPage.pageRect().size(), QSize(595 - 72, 842 - 72));

    // Reset to the defaults.
    app()->resetPreferenceFileDefaults();
    QVERIFY(painted.showPageBoundaries);
    QCOMPARE(painted.printerPage, PageSettings(QPageSize::Letter, QPageLayout::Portrait, QMargins()));
}

ZP_TEST_MAIN(PreferencesTest)
#include "tst_Preferences.moc"
