/*
 * Turns a path into an opened document. The lower-cased suffix gives a kind number, openByKind
 * sends the path to openDataFile or to one of the DocumentKindHandlers, and a success may then
 * enter the recent list. The report flag and the result code start in the entry routines and
 * travel down by reference, so the step that fails decides what reportOpenFailure still has to
 * say. Both must therefore hold usable values before the first call that can fail. The last
 * routines are thin wrappers that reject an empty path and pass the rest to the installed
 * handlers.
 */
#include "files/DocumentFiles.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DocumentHeader.h"
#include "core/FileTypes.h"
#include "core/WindowBase.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/CompoundFileSignature.h"
#include "files/DocumentKindHandlers.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace {

// Each open request, for whoever needs to follow what the program was asked
// to open (off unless the rules turn it on).
Q_LOGGING_CATEGORY(documentFiles, "corvalumetry.files", QtWarningMsg)

constexpr int TooManyDataWindowsMessage = 2;
constexpr int ReadFailedMessage = 18;
constexpr int UnknownVersionMessage = 20;
constexpr int SelectPlotWindowMessage = 27;
constexpr int BadFilePathMessage = 96;
constexpr int NoSuffixQuestion = 156;
constexpr int MaximumDataWindows = 200;
constexpr int PlotScriptKind = 7;

// The table is built on the first call and shared by the later ones.
const FileTypes &fileTypes()
{
    static const FileTypes types;
    return types;
}

// Takes only the part after the last dot, in lower case: "Run.V2.TXT" gives "txt".
QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

// The 0 is the fallback kind, so an unknown or missing suffix takes the text branch of openByKind.
int kindOfPath(const QString &path)
{
    return fileTypes().kindOfExtension(suffixOf(path), 0);
}

bool altHeld()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

// With report cleared nothing is shown, whatever the result says. Otherwise the version message
// and the silent AlreadyReported are the special cases, and every other code ends in the read
// failure with the bare file name.
void reportOpenFailure(bool report, int result, const QString &path)
{
    if (!report)
        return;
    if (result == DocumentResult::VersionOutOfRange)
        showErrorMessage(UnknownVersionMessage);
    else if (result != DocumentResult::AlreadyReported)
        showErrorMessageArg(ReadFailedMessage, QFileInfo(path).fileName());
}

// Kinds 5, 6 and 8 are opened by openByKind but fall outside these ranges, as do the pictures, so
// opening them leaves the recent list alone.
bool isRecordedKind(int kind)
{
    return (kind >= 0 && kind <= 4) || kind == PlotScriptKind || (kind >= 10 && kind <= 15);
}

bool isPictureKind(int kind)
{
    switch (kind) {
    case 16: case 17: case 20: case 22: case 23: case 24: case 25: case 26: case 29:
        return true;
    default:
        return false;
    }
}

DataWindow *frontDataWindow()
{
    AppShell *shell = appShell();
    return shell ? qobject_cast<DataWindow *>(shell->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly))
                 : nullptr;
}

bool openWorkbook(int kind, const QString &path, bool merge, bool &report)
{
    // With 199 live windows the import goes ahead, with 200 it is refused. A merge skips this
    // check. Clearing report keeps the caller from adding the read failure to the message just
    // shown.
    if (!merge && DataWindow::liveCount >= MaximumDataWindows) {
        showErrorMessage(TooManyDataWindowsMessage);
        report = false;
        return true;
    }
    return documentKindHandlers()->importWorkbook(kind, path, merge, report);
}

// Pictures go onto the plot of the front plot window or of the layout.
bool placePicture(int kind, const QString &path, bool &report)
{
    AppShell *shell = appShell();
    WindowBase *front =
        shell ? shell->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools)
              : nullptr;
    // The kind is checked here, so a handler receives a non-null plot or layout window as its
    // target.
    if (!front || (front->kind != WindowKind::Plot && front->kind != WindowKind::Layout)) {
        if (report)
            showErrorMessage(SelectPlotWindowMessage);
        report = false;
        return true;
    }
    return documentKindHandlers()->placePicture(kind, path, front, report);
}

// Answers true for failure. A branch that leaves report set and result untouched makes
// openDocumentFile show the general read failure, which is also what a kind without a branch, such
// as 9, gets.
bool openByKind(int kind, const QString &path, OpenFlags flags, bool &report, int &result)
{
    DocumentKindHandlers *handlers = documentKindHandlers();
    const bool printAfterOpen = flags.testFlag(OpenFlag::PrintAfterOpen);
    switch (kind) {
    case 0: case 1: case 2: {
        // Masking keeps the print flag alone, so AskIfNoSuffix does not reach the importer. The
        // dialog flag is then added back if the caller asked for it or Alt is held down.
        OpenFlags textFlags = flags & OpenFlag::PrintAfterOpen;
        if (flags.testFlag(OpenFlag::ShowImportDialog) || altHeld())
            textFlags |= OpenFlag::ShowImportDialog;
        return handlers->importTextFile(kind, path, textFlags, report);
    }
    case 3:
        return openDataFile(path, report, result, flags & OpenFlag::PrintAfterOpen);
    case 4:
        return handlers->openPlotFile(path, report, result, printAfterOpen);
    case 5: {
        const bool failed = handlers->openMacroFile(path, false, report);
        // The macro handler takes its flag by value and cannot clear ours. It was already told to
        // show errors, so report is cleared here to avoid a second message; the style branch below
        // does the same.
        report = false;
        return failed;
    }
    case 6:
        return handlers->openLayoutFile(path, report, result, true);
    case PlotScriptKind:
        return handlers->openScriptFile(path, report, true);
    case 8: {
        const bool failed = handlers->openStyleFile(path, true, report);
        report = false;
        return failed;
    }
    case 10: case 11: case 12: case 13: case 14: case 15:
        return openWorkbook(kind, path, false, report);
    default:
        if (isPictureKind(kind))
            return placePicture(kind, path, report);
        return true;
    }
}

} // namespace

// With three paths of which the second fails, the first stays open and the third is not tried.
bool openDocumentFiles(const QStringList &paths, bool printAfterOpen)
{
    if (paths.isEmpty())
        return true;
    for (int i = 0; i < paths.size(); ++i) {
        OpenFlags flags = OpenFlag::AskIfNoSuffix;
        if (i == 0)
            flags |= OpenFlag::ShowImportDialog;
        if (printAfterOpen)
            flags |= OpenFlag::PrintAfterOpen;
        if (openDocumentFile(paths.at(i), flags))
            return true;
    }
    return false;
}

bool openDocumentFile(const QString &path, OpenFlags flags)
{
    // Logged before any check, so requests that are refused below appear as well.
    qCInfo(documentFiles).noquote() << "openDocumentFile" << (flags.testFlag(OpenFlag::PrintAfterOpen) ? "1" : "0")
                                    << path;
    if (path.isEmpty())
        return true;
    bool report = true;
    // Starts as a failure code, because several handlers have no result parameter and can fail
    // without setting one.
    int result = DocumentResult::CannotOpen;
    const QFileInfo info(path);
    if (!info.isFile()) {
        reportOpenFailure(report, result, path);
        return true;
    }
    // The question comes up only when the flag is set and the suffix is empty. Declining returns
    // directly, past reportOpenFailure, so a cancel shows no error.
    if (flags.testFlag(OpenFlag::AskIfNoSuffix) && info.suffix().isEmpty()
        && !confirmOkCancel(appText(NoSuffixQuestion).arg(info.fileName())))
        return true;

    const int kind = kindOfPath(path);
    if (openByKind(kind, path, flags, report, result)) {
        reportOpenFailure(report, result, path);
        return true;
    }
    // Reached only after a success, so a failed open does not enter the list.
    if (isRecordedKind(kind)) {
        if (AppShell *shell = appShell())
            shell->addRecentDocument(info.absoluteFilePath());
    }
    return false;
}

bool mergeDataFile(const QString &path, bool showImportDialog)
{
    if (path.isEmpty())
        return true;
    bool report = true;
    int result = DocumentResult::CannotOpen;
    // Stays true unless a branch below runs and succeeds. A missing file, a kind that cannot be
    // merged (14 or 15, for example) and a workbook that isCompoundFile recognises thus all end in
    // the same report.
    bool failed = true;
    if (QFileInfo(path).isFile()) {
        const int kind = kindOfPath(path);
        const OpenFlags mergeFlags =
            OpenFlag::Merge | (showImportDialog ? OpenFlags(OpenFlag::ShowImportDialog) : OpenFlags());
        if (kind >= 0 && kind <= 2)
            failed = documentKindHandlers()->importTextFile(kind, path, mergeFlags, report);
        else if (kind == 3)
            failed = openDataFile(path, report, result, OpenFlag::Merge);
        else if (kind >= 10 && kind <= 13 && !isCompoundFile(path))
            failed = openWorkbook(kind, path, true, report);
    }
    if (failed)
        reportOpenFailure(report, result, path);
    return failed;
}

bool openDataFile(const QString &path, bool &report, int &result, OpenFlags flags)
{
    QFile file(path);
    // Leaves result as the caller set it, which is why both callers start it at CannotOpen.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    int version = 0;

    // Without a front data window a merge falls through to the new-window path below.
    DataWindow *front = flags.testFlag(OpenFlag::Merge) ? frontDataWindow() : nullptr;
    if (front) {
        result = readDataFile(&file, front, report, version, true);
        if (result != DocumentResult::Ok)
            return true;
        if (!front->hasFile) {
            // An untitled window takes the merged file's name, but it is not
            // that document: Save asks where to write.
            front->setFileName(path);
            front->canSaveInPlace = false;
            front->showTheWindow();
        }
        return false;
    }

    AppShell *shell = appShell();
    auto *window =
        shell ? qobject_cast<DataWindow *>(shell->newDataWindow(2, 100, NewWindowFlag::ReportLimit)) : nullptr;
    if (!window)
        return true;
    result = readDataFile(&file, window, report, version, false);
    if (result != DocumentResult::Ok) {
        // Discards the window made for this read, so a failed open leaves no partly filled one
        // behind.
        window->closeWindow(WinSaveOption::CloseWithoutSaving);
        return true;
    }
    window->setFileName(QFileInfo(path).absoluteFilePath());
    window->canSaveInPlace = true;
    // Comes after the read and the naming, so the freshly opened document counts as unmodified.
    window->setModifiedFlag(false);
    window->showTheWindow();
    // The print has no influence on the answer: the document is open by then.
    if (flags.testFlag(OpenFlag::PrintAfterOpen))
        window->doPrint();
    return false;
}

bool openDocumentByPath(const QString &path)
{
    if (path.isEmpty()) {
        appBeep();
        return true;
    }
    const AppFolders folders = *appFolders();
    QString resolved;
    if (!folders.resolvePath(path, resolved, true)) {
        showErrorMessageArg(BadFilePathMessage, resolved);
        return true;
    }
    const QFileInfo info(resolved);
    // Only the last suffix is replaced: "fit.v2.txt" becomes "fit.v2." plus the plot-script
    // extension.
    const QString script = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.')
                           + appFileTypeExtension(PlotScriptKind);
    QString scriptPath;
    if (!folders.resolvePath(script, scriptPath, false))
        return true;
    return openDocumentFile(scriptPath, OpenFlag::ShowImportDialog | OpenFlag::AskIfNoSuffix);
}

bool setBaseFolder(const QString &path)
{
    // The folder call answers with a code, where anything but 0 means failure.
    return appFolders()->setBaseFolder(path) != 0;
}

bool openMacroFile(const QString &path, bool append, bool showError)
{
    if (path.isEmpty())
        return true;
    return documentKindHandlers()->openMacroFile(path, append, showError);
}

bool openStyleFile(const QString &path, bool applyToPlot, bool showError)
{
    if (path.isEmpty())
        return true;
    return documentKindHandlers()->openStyleFile(path, applyToPlot, showError);
}

// The handler can clear only this local copy of report, so the caller does not learn whether a
// message was shown. Setting result first gives it a value even for an empty path.
bool openLayoutFile(const QString &path, bool report, int &result, bool show)
{
    result = DocumentResult::CannotOpen;
    if (path.isEmpty())
        return true;
    return documentKindHandlers()->openLayoutFile(path, report, result, show);
}

bool openScriptFile(const QString &path, bool report, bool show)
{
    if (path.isEmpty())
        return true;
    return documentKindHandlers()->openScriptFile(path, report, show);
}
