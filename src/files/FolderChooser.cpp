/*
 * Asks for a folder through a stored replacement function if one is set, otherwise through a modal
 * Qt dialog; chooseFolder makes that choice anew on each call.
 */
#include "files/FolderChooser.h"

#include "core/AppServices.h"

#include <QFileDialog>
#include <QStringList>

namespace {

constexpr int ChooseText = 160;   // "Choose"

// Built on first use, so setChooser works even during static initialisation of another source
// file.
FolderChooser::Chooser &replacement()
{
    static FolderChooser::Chooser chooser;
    return chooser;
}

QString runFolderDialog(const QString &title, const QString &startFolder, QWidget *parent)
{
    QFileDialog dialog(parent, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontResolveSymlinks, true);
    dialog.setLabelText(QFileDialog::Accept, appText(ChooseText));
    // Cancelling and an empty selection both give a null string, so the caller cannot tell them
    // apart.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace

QString FolderChooser::chooseFolder(const QString &title, const QString &startFolder, QWidget *parent)
{
    if (replacement())
        return replacement()(title, startFolder, parent);
    return runFolderDialog(title, startFolder, parent);
}

void FolderChooser::setChooser(Chooser chooser)
{
    replacement() = std::move(chooser);
}
