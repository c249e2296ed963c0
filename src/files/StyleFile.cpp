/*
 * Connects style documents on disk with the application's live style and its note of the known
 * style file. Opening reads and applies the file, notes its name and folder, and then restyles the
 * current plot if asked. Saving picks a path, writes a snapshot and notes the file only once the
 * write has succeeded. The application's folders must be set up before either runs.
 */
#include "files/StyleFile.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/FileTypes.h"
#include "core/SaveFailure.h"
#include "files/FileDialogFilters.h"
#include "files/KnownFileSave.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int ReadFailedMessage = 18;      // ErrorStrings
constexpr int VersionRefusedMessage = 146; // ErrorStrings

// The function is handed out by reference, so setStyleFileWriteFault replaces the very object that
// writeStyleFile passes on.
std::function<void(QDataStream &)> &writeFault()
{
    static std::function<void(QDataStream &)> fault;
    return fault;
}

void makeStyleFile(const QString &path)
{
    AppFolders &folders = *appFolders();
    const QFileInfo info(path);
    folders.styleFlag = true;
    // Only the last suffix goes: plot.v2.yst is remembered as plot.v2.
    folders.styleFileName = info.completeBaseName();
    folders.setStyleFolder(info.absolutePath());
    if (AppShell *shell = appShell())
        shell->setStyleModified(false);
    else
        folders.styleModified = false;
}

void applyToCurrentPlot()
{
    AppShell *shell = appShell();
    if (!shell)
        return;
    const int id = shell->currentPlotWindowId();
    // A negative id means that no plot window is current; the cast then gives null, as it does for
    // a window of another class, and nothing is restyled.
    auto *window = qobject_cast<PlotWindow *>(id < 0 ? nullptr : shell->windowById(WindowKind::Plot, id));
    if (Plot *plot = window ? window->plot() : nullptr) {
        plot->applyApplicationStyle();
        // The plot's look changed: closing it asks to save it.
        plot->markWindowModified(true);
    }
}

} // namespace

StyleDocument::Read readStyleFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return StyleDocument::Read::Failed;
    StyleContents contents;
    const StyleDocument::Read result = StyleDocument::readStyleStream(&file, contents);
    if (result == StyleDocument::Read::Refused) {
        showErrorMessage(VersionRefusedMessage);
    } else if (result == StyleDocument::Read::Ok) {
        contents.apply();
        makeStyleFile(path);
    }
    return result;
}

int writeStyleFile(const QString &path, QString *reason)
{
    const StyleContents contents = StyleContents::current();
    return writeThroughSaveFile(
        path, [&contents](QDataStream &out) { return StyleDocument::writeStyleDocument(out, contents); },
        writeFault(), reason);
}

void setStyleFileWriteFault(std::function<void(QDataStream &)> fault)
{
    writeFault() = std::move(fault);
}

bool openPlotStyle(const QString &path, bool applyToPlot, bool showError)
{
    if (path.isEmpty())
        return true;
    const StyleDocument::Read result = readStyleFile(path);
    // readStyleFile has already shown the message for a refused version, so none is added here,
    // whatever showError says.
    if (result == StyleDocument::Read::Refused)
        return true;
    if (result == StyleDocument::Read::Failed) {
        if (showError)
            showErrorMessageArg(ReadFailedMessage, path);
        return true;
    }
    if (applyToPlot)
        applyToCurrentPlot();
    return false;
}

bool savePlotStyle(bool forceDialog)
{
    const AppFolders &folders = *appFolders();
    const QString path = knownFileSavePath(folders.styleFolder, folders.styleFileName, forceDialog,
                                           DialogFilterKind::Style, FileTypes::StyleKind);
    if (path.isEmpty())
        return true;
    QString reason;
    // A failed write returns before makeStyleFile, so the style keeps its former file name and its
    // modified flag.
    if (writeStyleFile(path, &reason) != 0) {
        showSaveFailedMessage(path, reason);
        return true;
    }
    makeStyleFile(path);
    return false;
}
