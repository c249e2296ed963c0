#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// Where every command gets file and folder names from: opening and saving
// documents, importing and exporting, reading and saving texts, choosing a
// folder. The program shows QFileDialog; tests put a provider of their own
// in its place, so that no test waits on a real dialog.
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
    // Folders only, symbolic links left as they are, the accept button
    // labelled "Choose"; empty when cancelled.
    virtual QString existingFolder(QWidget *parent, const QString &title, const QString &startFolder) = 0;
};

// Replaces the provider; null restores QFileDialog.
void setDocumentDialogs(std::unique_ptr<DocumentDialogs> dialogs);
DocumentDialogs *documentDialogs();

// One file to open through the provider; empty when cancelled.
QString chooseOneFile(QWidget *parent, const QString &title, const QString &folder, const QString &filters,
                      QString &selectedFilter);
// A folder through the provider; empty when cancelled.
QString chooseFolder(const QString &title, const QString &startFolder, QWidget *parent);
