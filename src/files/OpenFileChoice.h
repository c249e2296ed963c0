#pragma once

#include <QString>
#include <QStringList>

// The Open dialog with the filters of a dialog filter kind (FileDialogFilters.h),
// titled "Open", through the document dialogs (core/DocumentDialogs.h). It
// starts in the base folder when useBaseFolder is set, else in the open
// folder, which then follows the chosen file's folder; the data and document
// dialogs may start with "All Documents", and the document dialog remembers
// the filter chosen. Empty when cancelled.
QString chooseOpenFileName(int dialogFilterKind, bool useBaseFolder);
QStringList chooseOpenFileNames(int dialogFilterKind, bool useBaseFolder);
