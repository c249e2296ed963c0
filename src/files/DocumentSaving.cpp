#include "files/DocumentFiles.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DocumentHeader.h"
#include "core/FileTypes.h"
#include "core/TextCodecList.h"
#include "core/TextImportFormat.h"
#include "core/TextFileDialogs.h"
#include "core/TextSyntaxChars.h"
#include "core/WindowBase.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "core/DocumentDialogs.h"
#include "core/SaveFailure.h"
#include "files/DocumentKindHandlers.h"
#include "files/FileDialogFilters.h"
#include "files/LayoutDocument.h"
#include "files/PlotDocument.h"
#include "files/SaveAsPlan.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int SaveTitleText = 159;
constexpr int GroupLayoutFilterText = 203;   // "Corvalumetry Group Layout"
constexpr int CurrentDataVersion = 14;
constexpr int CurrentPlotVersion = 23;
constexpr int CurrentLayoutVersion = 20;

const FileTypes &fileTypes()
{
    static const FileTypes types;
    return types;
}

bool savesInPlace(const WindowBase *window)
{
    return window->hasFile && window->canSaveInPlace && QFileInfo::exists(window->filePath);
}

QString proposedPath(const WindowBase *window, const QString &folder)
{
    if (window->hasFile && !window->filePath.isEmpty()) {
        const QFileInfo info(window->filePath);
        return QDir(info.absolutePath()).filePath(info.completeBaseName());
    }
    return QDir(folder).filePath(sanitizeFileName(window->name));
}

struct SaveChoice
{
    QString path;
    int fileKind = 0;
    int filterIndex = -1;
    QString filter;
};

// The Save dialog; false when it was cancelled.
bool askSavePath(WindowBase *window, const QStringList &filters, const QString &rememberedFilter,
                 const QString &startFolder, SaveChoice &choice)
{
    QString selected = rememberedFilter;
    // A name typed without a suffix takes the one of the selected filter, as
    // a platform dialog would give it: the suffix decides what is written,
    // and a bare name would otherwise become a text file.
    const QString path = chooseSaveFileName(
        window, appText(SaveTitleText), proposedPath(window, startFolder), filters.join(QStringLiteral(";;")),
        selected, [&filters](const QString &chosen) {
            return filterSuffix(filters.value(selectedFilterIndex(filters, chosen), chosen));
        });
    if (path.isEmpty())
        return false;
    choice.filterIndex = selectedFilterIndex(filters, selected);
    choice.filter = filters.value(choice.filterIndex, selected);
    choice.path = path;
    choice.fileKind = fileTypes().kindOfExtension(QFileInfo(path).suffix().toLower(), 0);
    return true;
}

void rememberSaveFolder(const QString &path)
{
    AppFolders &folders = *appFolders();
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != folders.currentFolder)
        folders.setCurrentFolder(folder);
}

void addRecent(const QString &path)
{
    if (AppShell *shell = appShell())
        shell->addRecentDocument(path);
}

void addRecentLayout(const QString &path)
{
    if (AppShell *shell = appShell())
        shell->addRecentLayout(path);
}

// The layout filters: the frames alone, and the group with the plots.
constexpr int LayoutFilter = 0;
constexpr int GroupLayoutFilter = 1;

// A layout whose frames show a plot without a file of its own is lost
// without that plot: its save starts on the group layout instead.
QString layoutStartFilter(WindowBase *window, const QStringList &filters, const QString &start)
{
    auto *layout = qobject_cast<LayoutWindow *>(window);
    if (!layout || filters.size() <= GroupLayoutFilter)
        return start;
    if (!start.isEmpty() && selectedFilterIndex(filters, start) != LayoutFilter)
        return start;
    const QVector<PlotWindow *> shown = layoutShownPlots(*layout);
    const bool unsaved = std::any_of(shown.begin(), shown.end(), [](const PlotWindow *p) { return !p->hasFile; });
    return unsaved ? filters.at(GroupLayoutFilter) : start;
}

// After a layout was written without its plots while its frames show some:
// the user hears that the file finds them only while they are open.
void reportPlotsLeftOut(WindowBase *window, bool group)
{
    auto *layout = qobject_cast<LayoutWindow *>(window);
    if (!layout || group || layoutShownPlots(*layout).isEmpty())
        return;
    showText(QStringLiteral("The layout was saved without the plots it shows: its frames find them again only "
                            "while those plots are open, at the same places in the window list. Save it as "
                            "\"%1\" to keep the plots with it.")
                 .arg(appText(GroupLayoutFilterText)),
             window);
}

QTextCodec *codecOf(SaveAsPlan::Encoding encoding)
{
    TextCodecList *list = TextCodecList::applicationList();
    if (encoding == SaveAsPlan::Utf8) {
        if (list && list->utf8Index() >= 0)
            return list->codecAt(list->utf8Index());
        return QTextCodec::codecForName("UTF-8");
    }
    if (encoding == SaveAsPlan::Utf16) {
        if (list && list->utf16Index() >= 0)
            return list->codecAt(list->utf16Index());
        return QTextCodec::codecForName("UTF-16");
    }
    // The export encoding of the preferences, not the current import one.
    const int index = appTextImportFormat().exportEncoding;
    if (list)
        return list->codecAt(index);
    return TextCodecList::applicationCodec();
}

// Writes what the plan says; true on failure.
bool writePlanned(WindowBase *window, const SaveAsPlan &plan, const QString &path)
{
    DocumentKindHandlers *handlers = documentKindHandlers();
    if (plan.action == SaveAsPlan::Picture)
        return handlers->exportPicture(window, path, plan.pictureKind);
    if (window->kind == WindowKind::Data) {
        auto *data = qobject_cast<DataWindow *>(window);
        if (!data)
            return true;
        if (plan.action == SaveAsPlan::Text) {
            const QChar delimiter = plan.groupSeparator ? textSyntaxChars()->groupSeparator : QChar('\t');
            return exportTextFile(data, path, delimiter, codecOf(plan.encoding), true) != DocumentResult::Ok;
        }
        return writeDataFile(data, path, plan.version, true) != DocumentResult::Ok;
    }
    if (window->kind == WindowKind::Plot)
        return handlers->savePlotFile(window, path, plan.version, plan.includeData);
    return handlers->saveLayoutFile(window, path, plan.version, plan.group);
}

// After a document or text was written: the window takes the file.
void takeSavedFile(WindowBase *window, const SaveAsPlan &plan, const QString &path)
{
    window->setFileName(path);
    window->canSaveInPlace = plan.isCurrentVersion();
    if (auto *layout = qobject_cast<LayoutWindow *>(window)) {
        layout->savePlotsWithLayout = plan.group;
        addRecentLayout(path);
        reportPlotsLeftOut(window, plan.group);
    } else {
        addRecent(path);
    }
}

// Save As of data, plot and layout windows (window kinds 0 to 2).
bool saveWindowAs(WindowBase *window, const QStringList &filters)
{
    if (!window || window->kind < WindowKind::Data || window->kind > WindowKind::Layout)
        return true;
    AppFolders &folders = *appFolders();
    QString &remembered = folders.saveFilters[window->kind];
    SaveChoice choice;
    if (!askSavePath(window, filters, layoutStartFilter(window, filters, remembered), folders.currentFolder, choice))
        return true;
    rememberSaveFolder(choice.path);

    const SaveAsPlan plan = SaveAsPlan::choose(window->kind, choice.fileKind, choice.filterIndex);
    if (plan.action == SaveAsPlan::Refuse)
        return true;
    if (writePlanned(window, plan, choice.path))
        return true;

    remembered = choice.filter;
    if (plan.action == SaveAsPlan::Picture)
        return false;
    takeSavedFile(window, plan, choice.path);
    return false;
}

// The positions of the older plot and layout versions in their Save As
// lists, offered only while a writer for them is installed.
constexpr int OlderVersionFilters = 10;
// The position of the older data version in the data Save As list.
constexpr int OlderDataFilter = 5;

// A Save As list without the older versions nothing can write.
QStringList writableFilters(const QStringList &filters)
{
    return hasOlderPlotWriter() ? filters : QStringList(filters.mid(0, OlderVersionFilters));
}

// Save of a data, plot or layout window without a file of its own, on its
// own and when quitting: only the window's document types are offered,
// starting on the current version, and no remembered choice is read or
// changed (that one belongs to Save As, where text and pictures are
// offered). Only a document counts as saving the window: a text or picture
// typed as the name is written, but the window stays unsaved, so that
// quitting stops rather than close it.
bool saveWindowDocument(WindowBase *window, const QStringList &filters)
{
    QVector<int> positions{0};
    if (window->kind == WindowKind::Data) {
        positions.append(OlderDataFilter);
    } else {
        positions.append(1);
        for (int i = OlderVersionFilters; i < writableFilters(filters).size(); ++i)
            positions.append(i);
    }
    QStringList documents;
    for (const int i : positions)
        documents.append(filters.at(i));

    AppFolders &folders = *appFolders();
    SaveChoice choice;
    if (!askSavePath(window, documents, layoutStartFilter(window, documents, documents.first()),
                     folders.currentFolder, choice))
        return true;
    rememberSaveFolder(choice.path);

    const int filterIndex = positions.value(choice.filterIndex, 0);
    const SaveAsPlan plan = SaveAsPlan::choose(window->kind, choice.fileKind, filterIndex);
    if (plan.action == SaveAsPlan::Refuse)
        return true;
    if (writePlanned(window, plan, choice.path))
        return true;
    if (plan.action != SaveAsPlan::Document)
        return true;
    takeSavedFile(window, plan, choice.path);
    return false;
}

} // namespace

QString sanitizeFileName(const QString &name)
{
    QString result = name;
    for (QChar &c : result) {
        switch (c.unicode()) {
        case ':': case '/': case '\\': case '?': case '<': case '>': case '*': case '|': case '"':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return result;
}

QString pathWithKindExtension(const QString &path, int kind)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + appFileTypeExtension(kind));
}

int exportTextFile(DataWindow *window, const QString &path, QChar delimiter, QTextCodec *codec, bool report)
{
    if (!window)
        return DocumentResult::WriteFailed;
    int result = DocumentResult::Ok;
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        result = DocumentResult::CannotOpen;
        reason = saveFailureReason(file);
    } else {
        QTextStream out(&file);
        if (codec)
            out.setCodec(codec);
        // A UTF-16 file carries its byte order, so any reader can tell it.
        out.setGenerateByteOrderMark(codec && codec->mibEnum() >= 1013 && codec->mibEnum() <= 1015);
        result = writeDataWindowText(out, window, delimiter);
        out.flush();
        if (result == DocumentResult::Ok && out.status() != QTextStream::Ok)
            result = DocumentResult::WriteFailed;
        if (result == DocumentResult::Ok && !file.commit())
            result = DocumentResult::WriteFailed;
        // Before the cancel, which puts its own error in place.
        reason = saveFailureReason(file);
        if (result != DocumentResult::Ok)
            file.cancelWriting();
    }
    if (result != DocumentResult::Ok && report)
        showSaveFailedMessage(path, reason);
    return result;
}

bool saveDataWindow(DataWindow *window)
{
    if (!window || !window->modified)
        return !window;
    window->storePostedNoteText();
    // A text the window was last exported to is no file of its own.
    if (!savesInPlace(window))
        return saveWindowDocument(window, dataSaveFilters());
    if (writeDataFile(window, window->filePath, CurrentDataVersion, true) != DocumentResult::Ok)
        return true;
    addRecent(window->filePath);
    return false;
}

bool saveDataWindowAs(DataWindow *window)
{
    if (!window)
        return true;
    window->storePostedNoteText();
    return saveWindowAs(window, dataSaveFilters());
}

bool savePlotWindow(WindowBase *window)
{
    if (!window || !window->modified)
        return !window;
    if (!savesInPlace(window))
        return saveWindowDocument(window, plotSaveFilters());
    if (documentKindHandlers()->savePlotFile(window, window->filePath, CurrentPlotVersion, true)) {
        // The next Save asks where to write.
        window->canSaveInPlace = false;
        return true;
    }
    addRecent(window->filePath);
    return false;
}

bool savePlotWindowAs(WindowBase *window)
{
    return saveWindowAs(window, writableFilters(plotSaveFilters()));
}

bool saveLayoutWindow(LayoutWindow *window)
{
    if (!window || !window->modified)
        return !window;
    if (!savesInPlace(window))
        return saveWindowDocument(window, layoutSaveFilters());
    if (documentKindHandlers()->saveLayoutFile(window, window->filePath, CurrentLayoutVersion,
                                               window->savePlotsWithLayout)) {
        // The next Save asks where to write.
        window->canSaveInPlace = false;
        return true;
    }
    addRecentLayout(window->filePath);
    return false;
}

bool saveLayoutWindowAs(LayoutWindow *window)
{
    return saveWindowAs(window, writableFilters(layoutSaveFilters()));
}

bool savePlotScriptWindow(WindowBase *window)
{
    if (!window || !window->modified)
        return !window;
    if (!savesInPlace(window))
        return savePlotScriptWindowAs(window);
    if (documentKindHandlers()->savePlotScript(window, window->filePath)) {
        window->canSaveInPlace = false;
        return true;
    }
    window->setModifiedFlag(false);
    addRecent(window->filePath);
    return false;
}

bool savePlotScriptWindowAs(WindowBase *window)
{
    if (!window)
        return true;
    AppFolders &folders = *appFolders();
    const QStringList filters = fileDialogFilters(DialogFilterKind::PlotScript);
    SaveChoice choice;
    if (!askSavePath(window, filters, QString(), folders.scriptFolder, choice))
        return true;
    if (documentKindHandlers()->savePlotScript(window, choice.path))
        return true;
    window->setModifiedFlag(false);
    window->setFileName(choice.path);
    window->canSaveInPlace = true;
    folders.setScriptFolder(QFileInfo(choice.path).absolutePath());
    addRecent(choice.path);
    return false;
}

bool saveMacroFile(bool forceDialog)
{
    return documentKindHandlers()->saveMacroFile(forceDialog);
}

bool saveStyleFile(bool forceDialog)
{
    return documentKindHandlers()->saveStyleFile(forceDialog);
}
