/*
 * Loads and saves the macro library and keeps the record in AppFolders of which file it belongs to
 * and whether it has changed. Opening asks about unsaved changes, reads the document into a local
 * record and hands that to the host; saving takes a record from the host and writes it through a
 * save file. A successful replace or save ends in makeLibraryFile, while an append only marks the
 * library modified.
 */
#include "files/MacroLibraryFile.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/SaveFailure.h"
#include "files/FileDialogFilters.h"
#include "files/KnownFileSave.h"
#include "files/MacroDocument.h"
#include "files/MacroLibraryHost.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int ReadFailedMessage = 18;
// MiscStrings: "Save changes in "%1" before closing?"
constexpr int SaveChangesQuestion = 153;
constexpr int MacroFileKind = 5;
// askSaveDiscardCancel answers
constexpr int AnswerSave = 0;
constexpr int AnswerDiscard = 2;

// Held in a function so that it is built at first use; the reference lets setMacroFileWriteFault
// replace what writeMacroFile passes on.
std::function<void(QDataStream &)> &writeFault()
{
    static std::function<void(QDataStream &)> fault;
    return fault;
}

void makeLibraryFile(const QString &path)
{
    AppFolders &folders = *appFolders();
    const QFileInfo info(path);
    folders.macroLibraryFlag = true;
    // Only the last suffix goes: "Fits.v2.eqn" gives the name "Fits.v2".
    folders.macroLibraryName = info.completeBaseName();
    folders.setMacroFolder(info.absolutePath());
    folders.macroLibraryModified = false;
}

} // namespace

int readMacroFile(const QString &path, bool append, const MacroLibraryHost &host)
{
    if (!host.isComplete())
        return 1;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return 1;
    MacroLibraryContents contents;
    if (MacroDocument::readMacroStream(&file, contents))
        return 1;
    host.apply(contents, append);
    if (!append)
        makeLibraryFile(path);
    return 0;
}

int writeMacroFile(const QString &path, const MacroLibraryHost &host, QString *reason)
{
    if (!host.isComplete())
        return 1;
    const MacroLibraryContents contents = host.currentContents();
    return writeThroughSaveFile(
        path, [&contents](QDataStream &out) { return MacroDocument::writeMacroDocument(out, contents); },
        writeFault(), reason);
}

void setMacroFileWriteFault(std::function<void(QDataStream &)> fault)
{
    writeFault() = std::move(fault);
}

bool openMacroLibrary(const QString &path, bool append, bool showError)
{
    if (path.isEmpty())
        return true;
    // An append discards nothing, so only a replace asks about unsaved changes; a true answer
    // leaves the library as it is.
    if (!append && confirmSaveMacroLibrary())
        return true;
    if (readMacroFile(path, append, macroLibraryHost()) != 0) {
        if (showError)
            showErrorMessageArg(ReadFailedMessage, path);
        return true;
    }
    if (append)
        appFolders()->macroLibraryModified = true;
    return false;
}

bool saveMacroLibrary(bool forceDialog)
{
    const AppFolders &folders = *appFolders();
    const QString path = knownFileSavePath(folders.macroFolder, folders.macroLibraryName, forceDialog,
                                           DialogFilterKind::MacroReplace, MacroFileKind);
    if (path.isEmpty())
        return true;
    QString reason;
    if (writeMacroFile(path, macroLibraryHost(), &reason) != 0) {
        showSaveFailedMessage(path, reason);
        return true;
    }
    makeLibraryFile(path);
    return false;
}

bool confirmSaveMacroLibrary()
{
    const AppFolders &folders = *appFolders();
    if (!folders.macroLibraryModified)
        return false;
    const int answer = askSaveDiscardCancel(SaveChangesQuestion, folders.macroLibraryName);
    if (answer == AnswerDiscard)
        return false;
    // A library that is not yet a known file forces the path dialog. Cancelling that returns true
    // as well, so the caller stops rather than lose the changes.
    if (answer == AnswerSave)
        return saveMacroLibrary(!folders.macroLibraryFlag);
    return true;
}
