// Opening, merging and saving documents: the File menu's Open and Merge,
// and the shell's side of the document routines.

#include "app/ZPApplication.h"

#include "calc/FormulaEntry.h"
#include "calc/MacroCalculator.h"
#include "commands/CommandTargets.h"
#include "datawindow/DataWindow.h"
#include "files/OpenFileChoice.h"
#include "files/DocumentFiles.h"
#include "files/FileDialogFilters.h"
#include "plotwindow/LayoutWindow.h"

// Routes document commands to the routine that fits the window or path at hand. Opening first
// offers the command to a text editor in the front window and falls back to the document chooser,
// while saving picks a routine by window kind and leaves unknown kinds to the base shell. The
// remaining methods pass their arguments on to the document routines and the two recent lists.
void ZPApplication::File_Open()
{
    // The note of the formula entry window and the calculator's program
    // editor open a text file instead.
    WindowBase *front = CommandTargets::frontWindow(*this);
    auto *formula = qobject_cast<FormulaEntry *>(front);
    // While a formula is running the note is not replaced; control then falls through to the
    // document chooser, as it does when the note is hidden.
    if (formula && formula->noteShown() && !formula->isRunning()) {
        formula->openNoteFile();
        return;
    }
    auto *calculator = qobject_cast<MacroCalculator *>(front);
    // The program text is likewise left alone while the program runs.
    if (calculator && calculator->isEditingProgram() && !calculator->isProgramRunning()) {
        calculator->openProgramFile();
        return;
    }
    const QStringList paths = chooseOpenFileNames(DialogFilterKind::Documents, false);
    // An empty list means nothing was chosen, so nothing is opened.
    if (!paths.isEmpty())
        openDocumentFiles(paths, false);
}

void ZPApplication::File_MergeData()
{
    const QString path = chooseOpenFileName(DialogFilterKind::Data, false);
    if (!path.isEmpty())
        mergeDataFile(path, true);
}

WindowBase *ZPApplication::newDataWindow(int columns, int rows, NewWindowFlags flags)
{
    return createDataWindow(columns, rows, flags);
}

void ZPApplication::addRecentDocument(const QString &path)
{
    recentFiles.addFile(RecentFile::fromPath(path));
}

void ZPApplication::addRecentLayout(const QString &path)
{
    recentLayouts.addFile(RecentFile::fromPath(path));
}

bool ZPApplication::saveDocumentWindow(WindowBase *window, bool saveAs)
{
    // No window means nothing to save, which counts as success, so a caller does not take it for a
    // failed save.
    if (!window)
        return true;
    switch (window->kind) {
    case WindowKind::Data: {
        auto *data = qobject_cast<DataWindow *>(window);
        return saveAs ? saveDataWindowAs(data) : saveDataWindow(data);
    }
    case WindowKind::Plot:
        return saveAs ? savePlotWindowAs(window) : savePlotWindow(window);
    case WindowKind::Layout: {
        auto *layout = qobject_cast<LayoutWindow *>(window);
        return saveAs ? saveLayoutWindowAs(layout) : saveLayoutWindow(layout);
    }
    case WindowKind::PlotScript:
        return saveAs ? savePlotScriptWindowAs(window) : savePlotScriptWindow(window);
    default:
        // Kinds without a case here are left to the base class, whose result is returned
        // unchanged.
        return AppShell::saveDocumentWindow(window, saveAs);
    }
}
