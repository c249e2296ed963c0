/*
 * Supplies the document commands with file and folder names through one replaceable provider,
 * which shows Qt's dialogs by default. Both Open functions go through chooseFiles, which takes the
 * starting folder and filter from the application's folders and, after a choice, stores the new
 * ones for the next dialog. A cancelled dialog stores nothing.
 */
#include "files/DocumentDialogs.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "files/FileDialogFilters.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

constexpr int OpenTitleText = 158;
constexpr int ChooseButtonText = 160;

class QFileDialogs : public DocumentDialogs
{
public:
    QStringList openFileNames(QWidget *parent, const QString &title, const QString &folder,
                              const QString &filters, QString &selectedFilter, bool multiple) override
    {
        const QFileDialog::Options options = QFileDialog::HideNameFilterDetails;
        if (multiple)
            return QFileDialog::getOpenFileNames(parent, title, folder, filters, &selectedFilter, options);
        const QString path = QFileDialog::getOpenFileName(parent, title, folder, filters, &selectedFilter, options);
        // Cancelling gives an empty path, which must become an empty list: a list holding one
        // empty string would pass chooseFiles' isEmpty() test as a choice.
        return path.isEmpty() ? QStringList() : QStringList{path};
    }

    QString saveFileName(QWidget *parent, const QString &title, const QString &proposedPath,
                         const QString &filters, QString &selectedFilter) override
    {
        return QFileDialog::getSaveFileName(parent, title, proposedPath, filters, &selectedFilter,
                                            QFileDialog::HideNameFilterDetails);
    }

    QString existingFolder(QWidget *parent, const QString &title, const QString &startFolder) override
    {
        // Built as an object because the static getExistingDirectory() offers no way to label the
        // accept button.
        QFileDialog dialog(parent, title, startFolder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        dialog.setLabelText(QFileDialog::Accept, appText(ChooseButtonText));
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QString() : chosen.first();
    }
};

QWidget *dialogParent()
{
    const AppShell *shell = appShell();
    return shell ? shell->mainWindowWidget() : nullptr;
}

// Created at first use and returned by reference, so that setDocumentDialogs can replace what the
// other functions here use.
std::unique_ptr<DocumentDialogs> &provider()
{
    static std::unique_ptr<DocumentDialogs> dialogs = std::make_unique<QFileDialogs>();
    return dialogs;
}

QStringList chooseFiles(int kind, bool useBaseFolder, bool multiple)
{
    AppFolders &folders = *appFolders();
    const bool startsWithAll = kind == DialogFilterKind::Data || kind == DialogFilterKind::Documents;
    QString selected;
    // Starting with all documents goes before the remembered filter. When neither applies,
    // selected stays empty and the dialog picks its starting filter.
    if (startsWithAll && folders.openWithAllDocuments)
        selected = allDocumentsFilter();
    else if (kind == DialogFilterKind::Documents)
        selected = folders.openFilter;

    const QString folder = useBaseFolder ? folders.baseFolder : folders.openFolder;
    const QStringList paths = provider()->openFileNames(dialogParent(), appText(OpenTitleText), folder,
                                                        fileDialogFilter(kind), selected, multiple);
    if (paths.isEmpty())
        return paths;
    // Only the open folder follows the user; a dialog started in the base folder changes neither.
    // All chosen paths are taken to share the first one's folder.
    if (!useBaseFolder) {
        const QString chosenFolder = QFileInfo(paths.first()).absolutePath();
        if (chosenFolder != folders.openFolder)
            folders.setOpenFolder(chosenFolder);
    }
    if (kind == DialogFilterKind::Documents) {
        const QStringList filters = fileDialogFilters(kind);
        // Stores the filter as the list spells it; when the index found lies outside the list,
        // value() falls back to the text the dialog returned.
        folders.openFilter = filters.value(selectedFilterIndex(filters, selected), selected);
    }
    return paths;
}

} // namespace

DocumentDialogs::~DocumentDialogs() = default;

void setDocumentDialogs(std::unique_ptr<DocumentDialogs> dialogs)
{
    // The assignment destroys the previous provider, so a pointer obtained from documentDialogs()
    // must not be kept across this call.
    provider() = dialogs ? std::move(dialogs) : std::make_unique<QFileDialogs>();
}

DocumentDialogs *documentDialogs()
{
    return provider().get();
}

QString chooseOpenFileName(int dialogFilterKind, bool useBaseFolder)
{
    const QStringList paths = chooseFiles(dialogFilterKind, useBaseFolder, false);
    return paths.isEmpty() ? QString() : paths.first();
}

QStringList chooseOpenFileNames(int dialogFilterKind, bool useBaseFolder)
{
    return chooseFiles(dialogFilterKind, useBaseFolder, true);
}

QString chooseFolder(const QString &title, const QString &startFolder, QWidget *parent)
{
    return provider()->existingFolder(parent, title, startFolder);
}
