/*
 * Saves the program's settings to one binary QDataStream file and loads them back into the
 * ZPApplication instance. The stream has no field tags, so readPreferences and writePreferences
 * must handle the same fields in the same order and widths; a change to one needs its match in the
 * other. Four kind bytes in the header tell the reader about the optional blocks at the end. The
 * bool results of the read and write functions mean failure when true. Loading can store some
 * settings before it meets an error, so readPreferencesFile resets the defaults after a failed
 * read.
 */
#include "commands/PreferencesFile.h"

#include "app/ZPApplication.h"
#include "core/ImageExportOptions.h"
#include "core/StreamFormatInfo.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "commands/MenuCmdKeys.h"
#include "commands/PrefValues.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace {

// Written as the first field. readPreferencesFile accepts only 1 and 2, so a higher number here
// also needs that test widened, or the program refuses its own files.
constexpr qint16 FileVersion = 2;
// The MIME text and the padding after the kind bytes fill 494 bytes.
constexpr int MimeAndPaddingBytes = 494;
constexpr int MaximumRecentFonts = 15;
// Smallest stream size of one element of the counted lists.
constexpr qint64 StringBytes = 4;
// An action number and a key index, each a qint32.
constexpr qint64 KeyPairBytes = 8;

// Compares as int and casts back to the field's own type, so both limits must fit in T. With 1 and
// 999, a stored 0 becomes 1 and 1500 becomes 999.
template <typename T>
void clampValue(T &value, int low, int high)
{
    value = T(qBound(low, int(value), high));
}

bool streamOk(const QDataStream &s)
{
    return s.status() == QDataStream::Ok;
}

// The header after the file version; fills the four kind bytes.
bool readHeader(QDataStream &in, const StreamFormatInfo &info, quint8 kinds[4])
{
    // The magic and length come before the stream version is known; plain integers like these have
    // the same layout in each QDataStream version.
    qint32 magic = 0, length = 0, streamVersion = 0;
    in >> magic >> length;
    // A length outside the header is refused before anything is reserved.
    if (!streamOk(in) || quint32(magic) != quint32(info.magic) || length < 0 || length > MimeAndPaddingBytes)
        return false;
    QByteArray mime(length, '\0');
    if (in.readRawData(mime.data(), length) != length)
        return false;
    // The stored length may count a terminating zero; the text is compared only up to the first
    // one.
    const int zero = mime.indexOf('\0');
    if (zero >= 0)
        mime.truncate(zero);
    if (mime != info.preferencesMime.toLatin1())
        return false;
    in >> streamVersion;
    // A newer stream version than the program knows is read with its own.
    if (streamVersion > 0 && streamVersion <= info.highestStreamVersion && streamVersion != in.version())
        in.setVersion(streamVersion);
    for (int i = 0; i < 4; ++i)
        in >> kinds[i];
    // Uses the stored length, not the truncated text: with a length of 30, 464 bytes are skipped,
    // so the body starts at the same offset whatever the MIME text.
    const int skip = MimeAndPaddingBytes - length;
    return in.skipRawData(skip) == skip && streamOk(in);
}

void readStartupWindows(QDataStream &in, ZPApplication &app)
{
    // Filled as a copy, so a stream that ends midway leaves the program's layout untouched.
    ToolWindowLayout layout = app.startupWindows;
    for (bool &open : layout.openAtStart)
        in >> open;
    // The file holds no positions for the first two entries, which keep their present values.
    for (int i = 0; i < ToolWindowLayout::WindowCount; ++i)
        in >> layout.positions[2 + i];
    if (streamOk(in))
        app.startupWindows = layout;
}

void readRecentFonts(QDataStream &in, ZPApplication &app)
{
    qint32 count = 0;
    in >> count;
    checkStreamCount(in, count, StringBytes);
    QStringList kept;
    for (qint32 i = 0; i < count && streamOk(in); ++i) {
        QString family;
        in >> family;
        // Names past the kept ones are read only to stay in step.
        if (kept.size() < MaximumRecentFonts && !family.isEmpty() && !kept.contains(family))
            kept.append(family);
    }
    if (!streamOk(in))
        return;
    // The current list is replaced only once the whole stored list has been read.
    app.recentFonts.clear();
    // Added from last to first: stored A, B, C are added as C, B, A, so the file's first name is
    // the most recent addition. The notification follows once, after the loop.
    for (int i = kept.size() - 1; i >= 0; --i)
        app.addRecentFont(kept.at(i), false);
    app.notifyRecentFontsChanged();
}

void readShortcuts(QDataStream &in, ZPApplication &app)
{
    qint32 count = 0;
    in >> count;
    checkStreamCount(in, count, KeyPairBytes);
    QHash<int, int> assignments;
    for (qint32 i = 0; i < count && streamOk(in); ++i) {
        qint32 action = 0, key = 0;
        in >> action >> key;
        // If an action occurs twice, the later key replaces the earlier one.
        assignments.insert(action, key);
    }
    if (streamOk(in))
        app.setShortcutAssignments(assignments);
}

} // namespace

// Expects the file version to have been read already and the stream to stand at the magic number.
// Returns true on failure. QDataStream keeps its first error status, so the test at the end also
// catches an error from any earlier step.
bool readPreferences(QDataStream &in, qint16 fileVersion)
{
    ZPApplication *app = ZPApplication::instance();
    if (!app || fileVersion < 1)
        return true;
    quint8 kinds[4] = {0, 0, 0, 0};
    if (!readHeader(in, app->appSettings.streamFormats, kinds))
        return true;
    AppSettings &settings = app->appSettings;
    settings.macroResultsDataOnly = kinds[1] != 0;

    bool metric = false;
    in >> metric >> app->binaryClipboardMode >> settings.overwriteMode;
    // Checked before the units and menu states are changed, so a cut-off stream does not switch
    // them.
    if (!streamOk(in))
        return true;
    app->setEnglishOrMetric(metric);
    app->setAllMenuStates();

    in >> settings.customFontSize >> settings.customMarkerSize >> settings.customMarkerCount;
    settings.seriesInitialValue = readDouble(in);
    settings.seriesIncrement = readDouble(in);
    settings.seriesMultiplier = readDouble(in);
    settings.seriesFinalValue = readDouble(in);
    in >> settings.seriesUseFinalValue;
    for (bool &flag : settings.optionFlags)
        in >> flag;
    in >> settings.binSettings;
    // Held to what the dialogs offer.
    clampValue(settings.customFontSize, 1, 999);
    clampValue(settings.customMarkerSize, 1, 999);
    settings.binSettings.clamp();

    readTextImportFormat(in, app->textImportFormat);
    readRecentFileList(in, app->recentFiles);
    readRecentFileList(in, app->recentLayouts);

    // Starts from the program's current values and applies the record only if it was read without
    // a stream error.
    PrefValues values;
    values.gather();
    values.read(in);
    if (!streamOk(in))
        return true;
    values.apply();

    readPageSettings(in, app->plotPageSettings);
    readPageSettings(in, app->textPageSettings);
    app->updatePlotPaintOptions();
    readStartupWindows(in, *app);
    readImageExportOptions(app->imageExportOptions[0], in, fileVersion);
    readImageExportOptions(app->imageExportOptions[1], in, fileVersion);
    readRecentFonts(in, *app);

    ZPTableDefaults table;
    in >> table;
    if (streamOk(in))
        app->tableDefaults = table;

    // An empty stored note leaves the current text in place.
    QString note;
    in >> note;
    if (streamOk(in) && !note.isEmpty())
        app->noteText = note;

    // The optional blocks follow in the order shortcuts, options, main window, which is not the
    // order of the kind bytes: kinds[1] is a setting and marks no block.
    if (kinds[0] != 0)
        readShortcuts(in, *app);
    if (kinds[2] != 0) {
        bool *stored[5] = {&settings.textImportOptions[0], &settings.textImportOptions[1],
                           &settings.textImportOptions[2], &settings.textImportOptions[3], &settings.editorFlag};
        for (bool *flag : stored) {
            qint8 byte = 0;
            in >> byte;
            if (streamOk(in))
                *flag = byte != 0;
        }
    }
    if (kinds[3] != 0) {
        // The rectangle is in the stream even when the byte before it is 0, so it is read in
        // either case and used only when a main window existed at writing.
        qint8 hadMainWindow = 0;
        QRect geometry;
        in >> hadMainWindow >> geometry;
        if (streamOk(in) && hadMainWindow != 0)
            app->setMainWindowGeometry(geometry);
    }
    return !streamOk(in);
}

// Returns true on failure. A file that cannot be opened, such as a missing one, ends here without
// backup, reset or message; those follow only when an opened file could not be read.
bool readPreferencesFile(const QString &path, bool report)
{
    ZPApplication *app = ZPApplication::instance();
    QFile file(path);
    if (!app || !file.open(QIODevice::ReadOnly))
        return true;
    bool failed = true;
    {
        QDataStream in(&file);
        qint16 version = 0;
        in >> version;
        if (streamOk(in) && (version == 1 || version == 2)) {
            // An exception from the readers counts as an ordinary failure, so the backup and reset
            // below still run.
            try {
                failed = readPreferences(in, version);
            } catch (const ZPException &) {
                failed = true;
            }
        }
    }
    file.close();
    if (!failed)
        return false;
    // The unreadable file (perhaps one of a newer program) survives the
    // write at quit.
    const QString backup = path + QStringLiteral(".bak");
    // QFile::copy does not overwrite an existing file, so an older backup has to go first.
    QFile::remove(backup);
    QFile::copy(path, backup);
    app->resetPreferenceFileDefaults();
    if (report)
        app->showErrorMessageArg(18, path);
    return true;
}

bool writePreferences(QDataStream &out)
{
    const ZPApplication *app = ZPApplication::instance();
    if (!app)
        return true;
    const StreamFormatInfo &info = app->appSettings.streamFormats;
    const AppSettings &settings = app->appSettings;

    // The version goes out before setVersion, just as the reader takes it before it knows the
    // stream version.
    out << FileVersion;
    if (!streamOk(out))
        return true;
    out.setVersion(info.writtenStreamVersion);
    const QByteArray mime = info.preferencesMime.toLatin1();
    out << info.magic << qint32(mime.size());
    out.writeRawData(mime.constData(), mime.size());
    out << info.writtenStreamVersion;
    // Shortcut block, "Data Only", options block, main-window block.
    out << quint8(1) << quint8(settings.macroResultsDataOnly ? 1 : 0) << quint8(1) << quint8(1);
    // Fills up what the MIME text left of the 494 bytes: a text of 30 bytes is followed by 464
    // zeros.
    writeZeroBytes(out, MimeAndPaddingBytes - mime.size());

    out << app->metricUnits << app->binaryClipboardMode << settings.overwriteMode;
    out << settings.customFontSize << settings.customMarkerSize << settings.customMarkerCount;
    writeDouble(out, settings.seriesInitialValue);
    writeDouble(out, settings.seriesIncrement);
    writeDouble(out, settings.seriesMultiplier);
    writeDouble(out, settings.seriesFinalValue);
    out << settings.seriesUseFinalValue;
    for (bool flag : settings.optionFlags)
        out << flag;
    out << settings.binSettings;
    writeTextImportFormat(out, app->textImportFormat);
    writeRecentFileList(out, app->recentFiles);
    writeRecentFileList(out, app->recentLayouts);
    PrefValues values;
    values.gather();
    out << values;
    writePageSettings(out, app->plotPageSettings);
    writePageSettings(out, app->textPageSettings);

    // Must yield as many flags and points as readStartupWindows takes, or all later fields shift.
    ToolWindowStates states;
    app->gatherToolWindowStates(states);
    for (bool visible : states.visible)
        out << visible;
    for (const QPoint &p : states.positions)
        out << p;

    writeImageExportOptions(out, app->imageExportOptions[0], 2);
    writeImageExportOptions(out, app->imageExportOptions[1], 2);
    out << qint32(app->recentFonts.size());
    for (const QString &family : app->recentFonts)
        out << family;
    out << app->tableDefaults;
    out << app->noteText;

    // The blocks from here on are the ones announced by the kind bytes set to 1 in the header.
    const QVector<QPair<int, int>> keys = app->shortcutAssignments();
    out << qint32(keys.size());
    for (const QPair<int, int> &pair : keys)
        out << qint32(pair.first) << qint32(pair.second);

    for (bool flag : settings.textImportOptions)
        out << qint8(flag ? 1 : 0);
    out << qint8(settings.editorFlag ? 1 : 0);

    // The geometry is written even without a main window, since the reader always takes both
    // fields.
    out << qint8(app->mainWindowWidget() ? 1 : 0) << app->mainWindowGeometry();
    return !streamOk(out);
}

// Hands writeBody a stream on a QSaveFile, which collects the output apart from the target and
// replaces it only at commit. writeBody returns true on failure, and so does this function,
// including when the commit itself fails.
bool writePreferencesFileWith(const QString &path, const std::function<bool(QDataStream &)> &writeBody)
{
    if (path.isEmpty())
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return true;
    QDataStream out(&file);
    if (writeBody(out) || !streamOk(out)) {
        // The old file stays as it was.
        file.cancelWriting();
        return true;
    }
    return !file.commit();
}

bool writePreferencesFile(const QString &path, bool)
{
    if (!ZPApplication::instance())
        return true;
    return writePreferencesFileWith(path, writePreferences);
}
