#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// Where the document commands get file and folder names from. The program
// shows QFileDialog; tests put a provider of their own in its place.
class DocumentDialogs
{
public:
    virtual ~DocumentDialogs();

    // filters joined with ";;"; selectedFilter comes in as the filter to
    // start with and goes out as the one chosen. An empty answer means
    // the dialog was cancelled.
    virtual QStringList openFileNames(QWidget *parent, const QString &title, const QString &folder,
                                      const QString &filters, QString &selectedFilter, bool multiple) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &proposedPath,
                                 const QString &filters, QString &selectedFilter) = 0;
    virtual QString existingFolder(QWidget *parent, const QString &title, const QString &startFolder) = 0;
};

// Replaces the provider; null restores QFileDialog.
void setDocumentDialogs(std::unique_ptr<DocumentDialogs> dialogs);
DocumentDialogs *documentDialogs();

// The Open dialog with the filters of a dialog filter kind (FileDialogFilters.h),
// titled "Open". It starts in the base folder when useBaseFolder is set, else
// in the open folder, which then follows the chosen file's folder; the data
// and document dialogs may start with "All Documents", and the document
// dialog remembers the filter chosen. Empty when cancelled.
QString chooseOpenFileName(int dialogFilterKind, bool useBaseFolder);
QStringList chooseOpenFileNames(int dialogFilterKind, bool useBaseFolder);

// A folder dialog with the accept button "Choose"; empty when cancelled.
QString chooseFolder(const QString &title, const QString &startFolder, QWidget *parent);
