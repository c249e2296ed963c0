#include "core/DocumentDialogs.h"

#include "core/AppServices.h"

#include <QFileDialog>

namespace {

constexpr int ChooseButtonText = 160;   // "Choose"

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

DocumentDialogs *documentDialogs()
{
    return provider().get();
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
