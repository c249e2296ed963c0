#include "app/AppDocumentKinds.h"

#include "app/ZPApplication.h"
#include "core/DocumentHeader.h"

#include "core/FileTypes.h"
#include "exchange/BiffWorkbookReader.h"
#include "exchange/LegacyBiffReader.h"
#include "exchange/XlsxImport.h"
#include "files/CompoundFileSignature.h"
#include "files/DelimitedTextImport.h"
#include "files/LayoutDocument.h"
#include "files/PlotDocument.h"
#include "plotscript/PlotScriptDocument.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"

bool AppDocumentKinds::importTextFile(int kind, const QString &path, OpenFlags flags, bool &report)
{
    return openTextDocument(kind, path, flags, report);
}

bool AppDocumentKinds::importWorkbook(int kind, const QString &path, bool merge, bool &report)
{
    if (kind == FileTypes::XlsxKind)
        return importXlsxWorkbook(path);
    if (kind < 10 || kind > 14)
        return DocumentKindHandlers::importWorkbook(kind, path, merge, report);
    // A compound file holds a whole workbook, which is never merged.
    if (isCompoundFile(path))
        return merge || importExcelWorkbook(path);
    return openLegacyExcelFile(path, merge);
}

bool AppDocumentKinds::openPlotFile(const QString &path, bool &report, int &result, bool print)
{
    return openPlotDocument(path, report, result, print);
}

bool AppDocumentKinds::openLayoutFile(const QString &path, bool &report, int &result, bool show)
{
    ZPApplication *app = ZPApplication::instance();
    LayoutWindow *layout = app ? app->layoutWindow() : nullptr;
    if (!layout && app)
        layout = app->createNewLayoutWin(false);
    if (!layout) {
        result = DocumentResult::CannotOpen;
        return true;
    }
    // The layout's own file, replaced, is a recent one.
    return openLayoutDocument(layout, path, report, result, show, [app](const QString &previous) {
        app->recentLayouts.addFile(RecentFile::fromPath(previous));
    });
}

bool AppDocumentKinds::openScriptFile(const QString &path, bool &report, bool show)
{
    ZPApplication *app = ZPApplication::instance();
    return openScriptDocument(app ? app->plotScriptWindow() : nullptr, path, report, show);
}

bool AppDocumentKinds::savePlotFile(WindowBase *window, const QString &path, int version, bool includeData)
{
    auto *plot = qobject_cast<PlotWindow *>(window);
    // The older versions need the older codec.
    if (version != PlotDocument::CurrentVersion && !hasOlderPlotWriter()) {
        showNotImplementedMessage();
        return true;
    }
    return ::savePlotFile(plot, path, version, includeData, true) != DocumentResult::Ok;
}

bool AppDocumentKinds::saveLayoutFile(WindowBase *window, const QString &path, int version, bool group)
{
    auto *layout = qobject_cast<LayoutWindow *>(window);
    if (version != LayoutDocument::CurrentVersion && !hasOlderPlotWriter()) {
        showNotImplementedMessage();
        return true;
    }
    return ::saveLayoutFile(layout, path, version, group, true) != DocumentResult::Ok;
}

bool AppDocumentKinds::savePlotScript(WindowBase *window, const QString &path)
{
    return writeScriptFile(qobject_cast<PlotScriptWindow *>(window), path, true);
}
