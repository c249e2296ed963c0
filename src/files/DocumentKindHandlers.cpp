/*
 * Holds the one set of handlers that the open and save routines call, and supplies the default
 * behaviour. Macro library, style file and picture export go to their own modules; the other kinds
 * show a message and answer failure. A derived class can override single handlers and be installed
 * with setDocumentKindHandlers, after which documentKindHandlers hands it out.
 */
#include "files/DocumentKindHandlers.h"

#include "core/WindowBase.h"
#include "files/MacroLibraryFile.h"
#include "files/StyleFile.h"
#include "plotwindow/PictureExportCommands.h"
#include "plotwindow/PlotWindow.h"

namespace {

// Returns the owning pointer by reference so that the setter can replace it. The defaults are
// created on first use.
std::unique_ptr<DocumentKindHandlers> &current()
{
    static std::unique_ptr<DocumentKindHandlers> handlers = std::make_unique<DocumentKindHandlers>();
    return handlers;
}

} // namespace

DocumentKindHandlers::~DocumentKindHandlers() = default;

// Clearing report stops openDocumentFile from adding a read failure to this message. The save
// handlers have no such flag and pass none.
bool DocumentKindHandlers::notYetImplemented(bool *report)
{
    showNotImplementedMessage();
    if (report)
        *report = false;
    return true;
}

bool DocumentKindHandlers::openMacroFile(const QString &path, bool append, bool showError)
{
    return openMacroLibrary(path, append, showError);
}

bool DocumentKindHandlers::openStyleFile(const QString &path, bool applyToPlot, bool showError)
{
    return openPlotStyle(path, applyToPlot, showError);
}

bool DocumentKindHandlers::openLayoutFile(const QString &, bool &report, int &result, bool)
{
    // Not turned into a message on this path, since reportOpenFailure returns early once report is
    // cleared.
    result = 18;
    return notYetImplemented(&report);
}

bool DocumentKindHandlers::openScriptFile(const QString &, bool &report, bool)
{
    return notYetImplemented(&report);
}

bool DocumentKindHandlers::openPlotFile(const QString &, bool &report, int &result, bool)
{
    result = 18;
    return notYetImplemented(&report);
}

bool DocumentKindHandlers::importTextFile(int, const QString &, OpenFlags, bool &report)
{
    return notYetImplemented(&report);
}

bool DocumentKindHandlers::importWorkbook(int, const QString &, bool, bool &report)
{
    return notYetImplemented(&report);
}

bool DocumentKindHandlers::placePicture(int, const QString &, WindowBase *, bool &report)
{
    return notYetImplemented(&report);
}

bool DocumentKindHandlers::savePlotFile(WindowBase *, const QString &, int, bool)
{
    // The failure has an effect in savePlotWindow: it clears canSaveInPlace, so the next Save asks
    // for a name.
    return notYetImplemented();
}

bool DocumentKindHandlers::saveLayoutFile(WindowBase *, const QString &, int, bool)
{
    return notYetImplemented();
}

bool DocumentKindHandlers::exportPicture(WindowBase *window, const QString &path, int fileKind)
{
    // Layout windows are plot windows too.
    return exportWindowPicture(qobject_cast<PlotWindow *>(window), path, fileKind);
}

bool DocumentKindHandlers::savePlotScript(WindowBase *, const QString &)
{
    return notYetImplemented();
}

bool DocumentKindHandlers::saveMacroFile(bool forceDialog)
{
    return saveMacroLibrary(forceDialog);
}

bool DocumentKindHandlers::saveStyleFile(bool forceDialog)
{
    return savePlotStyle(forceDialog);
}

void setDocumentKindHandlers(std::unique_ptr<DocumentKindHandlers> handlers)
{
    // Null is swapped for fresh defaults, so the stored pointer is not left empty. The previous
    // handlers are destroyed here, and pointers obtained from documentKindHandlers before must no
    // longer be used.
    current() = handlers ? std::move(handlers) : std::make_unique<DocumentKindHandlers>();
}

// Ownership stays here: callers must not delete the result.
DocumentKindHandlers *documentKindHandlers()
{
    return current().get();
}
