/*
 * Hands out file and folder names through one replaceable provider, built on first use as the
 * QFileDialog version. The free functions fetch it by provider() at each use, so a replacement
 * takes effect from the next call on. An empty string or list stands for a cancelled dialog
 * throughout. Saving adds a loop: the provider gives the name, the caller's function a missing
 * suffix, and a question follows when the completed name is already taken.
 */
#include "core/DocumentDialogs.h"

#include "core/AppServices.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int ChooseButtonText = 160;   // "Choose"
constexpr int ReplaceQuestionText = 855; // "The file "%1" already exists, do you want to continue?"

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
        // A cancelled dialog gives an empty path; put into a list it would look like one chosen
        // file.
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
        // A dialog object is needed because the static getExistingDirectory has no way to relabel
        // the accept button.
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

std::unique_ptr<DocumentDialogs> &provider()
{
    static std::unique_ptr<DocumentDialogs> dialogs = std::make_unique<QFileDialogs>();
    return dialogs;
}

} // namespace

DocumentDialogs::~DocumentDialogs() = default;

void setDocumentDialogs(std::unique_ptr<DocumentDialogs> dialogs)
{
    provider() = dialogs ? std::move(dialogs) : std::make_unique<QFileDialogs>();
}

// The provider slot keeps ownership, and the pointer dies at the next setDocumentDialogs call, so
// it must not be kept.
DocumentDialogs *documentDialogs()
{
    return provider().get();
}

QString chooseSaveFileName(QWidget *parent, const QString &title, const QString &proposedPath,
                           const QString &filters, QString &selectedFilter,
                           const std::function<QString(const QString &filter)> &suffixOf)
{
    QString proposed = proposedPath;
    for (;;) {
        const QString typed = provider()->saveFileName(parent, title, proposed, filters, selectedFilter);
        // A name with a suffix is returned as typed, whatever the filter: "run.2" counts as having
        // the suffix "2".
        if (typed.isEmpty() || !QFileInfo(typed).suffix().isEmpty())
            return typed;
        const QString suffix = suffixOf ? suffixOf(selectedFilter) : QString();
        if (suffix.isEmpty())
            return typed;
        // "curve" with the suffix "ypc" becomes "curve.ypc", a name the dialog has not asked
        // about.
        const QString path = typed + QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(path))
            return path;
        // No is the default: the file is only replaced when the user says so.
        if (askQuestion(appText(ReplaceQuestionText).arg(QFileInfo(path).fileName()),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, parent)
            == QMessageBox::Yes)
            return path;
        // Again on the name and the filter the user chose.
        proposed = typed;
    }
}

QString filterSuffix(const QString &filter)
{
    // Takes what follows the first "(*." up to a space or closing bracket; "All files (*)" has no
    // such part and gives an empty suffix.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ )]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString chooseOneFile(QWidget *parent, const QString &title, const QString &folder, const QString &filters,
                      QString &selectedFilter)
{
    return provider()->openFileNames(parent, title, folder, filters, selectedFilter, false).value(0);
}

QString chooseFolder(const QString &title, const QString &startFolder, QWidget *parent)
{
    return provider()->existingFolder(parent, title, startFolder);
}
