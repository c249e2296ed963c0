#pragma once

#include "files/DocumentOpenFlags.h"

#include <QString>

#include <memory>

class WindowBase;

// The readers and writers of the document kinds that the open and save
// routines hand on: plot, layout and plot-script documents, the macro
// library and the style file, text and workbook imports, pictures. Each
// answers true on failure or cancellation and clears report once it has
// said something itself. The handlers in place until those readers and
// writers exist say that the action is not yet implemented, and change
// nothing. The macro library's, the style file's and the picture export
// are the real ones (MacroLibraryFile.h, StyleFile.h,
// PictureExportCommands.h).
class DocumentKindHandlers
{
public:
    virtual ~DocumentKindHandlers();

    virtual bool openMacroFile(const QString &path, bool append, bool showError);
    virtual bool openStyleFile(const QString &path, bool applyToPlot, bool showError);
    virtual bool openLayoutFile(const QString &path, bool &report, int &result, bool show);
    virtual bool openScriptFile(const QString &path, bool &report, bool show);
    virtual bool openPlotFile(const QString &path, bool &report, int &result, bool print);
    // Text (kinds 0 to 2) into a new window, or into the front data window
    // when merging.
    virtual bool importTextFile(int kind, const QString &path, OpenFlags flags, bool &report);
    virtual bool importWorkbook(int kind, const QString &path, bool merge, bool &report);
    // Onto the plot of the front plot or layout window.
    virtual bool placePicture(int kind, const QString &path, WindowBase *target, bool &report);

    virtual bool savePlotFile(WindowBase *window, const QString &path, int version, bool includeData);
    virtual bool saveLayoutFile(WindowBase *window, const QString &path, int version, bool group);
    virtual bool exportPicture(WindowBase *window, const QString &path, int fileKind);
    virtual bool savePlotScript(WindowBase *window, const QString &path);
    virtual bool saveMacroFile(bool forceDialog);
    virtual bool saveStyleFile(bool forceDialog);

protected:
    // The answer of every handler here.
    static bool notYetImplemented(bool *report = nullptr);
};

// Replaces the handlers; null restores the ones that say "not yet".
void setDocumentKindHandlers(std::unique_ptr<DocumentKindHandlers> handlers);
DocumentKindHandlers *documentKindHandlers();
