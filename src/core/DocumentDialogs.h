#pragma once

#include <QString>
#include <QStringList>

#include <functional>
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

// The Save dialog through the provider, for writers that give a name typed
// without a suffix the one of its type: suffixOf answers that suffix
// (without the dot; empty for none) for the filter chosen. The dialog asks
// only about the name as typed, so when the suffix is added and a file of
// that name exists, the user is asked before it is replaced; No opens the
// dialog again on the name. Empty when cancelled.
QString chooseSaveFileName(QWidget *parent, const QString &title, const QString &proposedPath,
                           const QString &filters, QString &selectedFilter,
                           const std::function<QString(const QString &filter)> &suffixOf);
// The suffix of the first pattern of a filter ("Plot (*.ypc *.YPC)" gives
// "ypc"); empty when it has none.
QString filterSuffix(const QString &filter);

// One file to open through the provider; empty when cancelled.
QString chooseOneFile(QWidget *parent, const QString &title, const QString &folder, const QString &filters,
                      QString &selectedFilter);
// A folder through the provider; empty when cancelled.
QString chooseFolder(const QString &title, const QString &startFolder, QWidget *parent);
