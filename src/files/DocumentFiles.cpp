#include "files/DocumentFiles.h"

#include "files/DocumentFileLog.h"
#include "app/core/WindowBase.h"
#include "plotwindow/LayoutWindow.h"

#include <QFileInfo>

namespace {

bool readable(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isReadable();
}

bool recordOpen(const char *operation, const QString &path, bool flag)
{
    return DocumentFileLog::instance().record(QLatin1String(operation), path, flag, !readable(path));
}

bool recordSave(const char *operation, const QString &path, bool flag)
{
    return DocumentFileLog::instance().record(QLatin1String(operation), path, flag, true);
}

} // namespace

bool openDocumentFiles(const QStringList &paths, bool printAfterOpen)
{
    if (paths.isEmpty())
        return true;
    for (int i = 0; i < paths.size(); ++i) {
        if (openDocumentFile(paths.at(i), i == 0, true, printAfterOpen))
            return true;
    }
    return false;
}

bool openDocumentFile(const QString &path, bool showImportDialog, bool askIfNoSuffix, bool printAfterOpen)
{
    Q_UNUSED(showImportDialog);
    Q_UNUSED(askIfNoSuffix);
    return recordOpen("openDocumentFile", path, printAfterOpen);
}

bool openMacroFile(const QString &path, bool append, bool showError)
{
    Q_UNUSED(showError);
    return recordOpen("openMacroFile", path, append);
}

bool openStyleFile(const QString &path, bool applyToPlot, bool showError)
{
    Q_UNUSED(showError);
    return recordOpen("openStyleFile", path, applyToPlot);
}

bool openLayoutFile(const QString &path, bool report, int &result, bool show)
{
    Q_UNUSED(report);
    const bool failed = recordOpen("openLayoutFile", path, show);
    result = failed ? 18 : 0;
    return failed;
}

bool openScriptFile(const QString &path, bool report, bool show)
{
    Q_UNUSED(report);
    return recordOpen("openScriptFile", path, show);
}

bool saveLayoutWindow(LayoutWindow *window)
{
    return recordSave("saveLayoutWindow", window ? window->filePath : QString(), false);
}

bool savePlotScriptWindow(WindowBase *window)
{
    return recordSave("savePlotScriptWindow", window ? window->filePath : QString(), false);
}

bool saveMacroFile(bool ask)
{
    return recordSave("saveMacroFile", QString(), ask);
}

bool saveStyleFile(bool ask)
{
    return recordSave("saveStyleFile", QString(), ask);
}
