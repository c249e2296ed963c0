/*
 * Asks the user for files to open. Both public functions go through chooseFiles, which takes the
 * starting folder and filter from the application's folder settings, shows the dialog and stores
 * the user's choice there for the next time.
 */
#include "files/OpenFileChoice.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DocumentDialogs.h"
#include "files/FileDialogFilters.h"

#include <QFileInfo>

namespace {

constexpr int OpenTitleText = 158;

QWidget *dialogParent()
{
    const AppShell *shell = appShell();
    return shell ? shell->mainWindowWidget() : nullptr;
}

QStringList chooseFiles(int kind, bool useBaseFolder, bool multiple)
{
    AppFolders &folders = *appFolders();
    const bool startsWithAll = kind == DialogFilterKind::Data || kind == DialogFilterKind::Documents;
    QString selected;
    // Starting with all documents wins over the remembered filter. A kind that gets neither leaves
    // the text empty.
    if (startsWithAll && folders.openWithAllDocuments)
        selected = allDocumentsFilter();
    else if (kind == DialogFilterKind::Documents)
        selected = folders.openFilter;

    const QString folder = useBaseFolder ? folders.baseFolder : folders.openFolder;
    const QStringList paths = documentDialogs()->openFileNames(dialogParent(), appText(OpenTitleText), folder,
                                                               fileDialogFilter(kind), selected, multiple);
    if (paths.isEmpty())
        return paths;
    if (!useBaseFolder) {
        // The first path stands for the whole choice. A cancelled dialog has returned by now, so
        // it changes neither folder nor filter.
        const QString chosenFolder = QFileInfo(paths.first()).absolutePath();
        if (chosenFolder != folders.openFolder)
            folders.setOpenFolder(chosenFolder);
    }
    if (kind == DialogFilterKind::Documents) {
        const QStringList filters = fileDialogFilters(kind);
        // The filter is stored in the spelling of the list. If its index is not in the list, the
        // dialog's own text is kept.
        folders.openFilter = filters.value(selectedFilterIndex(filters, selected), selected);
    }
    return paths;
}

} // namespace

QString chooseOpenFileName(int dialogFilterKind, bool useBaseFolder)
{
    const QStringList paths = chooseFiles(dialogFilterKind, useBaseFolder, false);
    return paths.isEmpty() ? QString() : paths.first();
}

QStringList chooseOpenFileNames(int dialogFilterKind, bool useBaseFolder)
{
    return chooseFiles(dialogFilterKind, useBaseFolder, true);
}
