#include "files/LayoutDocument.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/DocumentHeader.h"
#include "core/StreamPrimitives.h"
#include "core/UpdatesHeld.h"
#include "core/ZPException.h"
#include "files/PlotDocument.h"
#include "objects/LayoutObject.h"
#include "plot/LayoutPlotReference.h"
#include "plot/PlotDocumentRecord.h"
#include "plotwindow/LayoutWindow.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <exception>

namespace {

constexpr int SaveFailedMessage = 19;
// Tag, version, two int32 and an empty title.
constexpr qint64 EntryBytes = 4 + 2 + 4 + 4 + 4;

using MadeWindows = QVector<QPointer<PlotWindow>>;

bool isCurrentVersion(int version)
{
    return version >= LayoutDocument::FirstCurrentVersion && version <= LayoutDocument::CurrentVersion;
}

PlotWindow *plotWindowById(int id)
{
    AppShell *shell = appShell();
    return shell ? qobject_cast<PlotWindow *>(shell->windowById(WindowKind::Plot, id)) : nullptr;
}

// One listed plot window read into a new window; the new window, or null
// when the read failed (the window is then closed).
PlotWindow *readListedPlotWindow(QDataStream &in, const LayoutPlotReference &entry, bool message,
                                 MadeWindows &made)
{
    PlotWindow *window = newDocumentPlotWindow(message);
    if (!window)
        return nullptr;
    made.append(window);
    bool failed = true;
    {
        const QScopedValueRollback<bool> undoOff(window->undoRecordingOff, true);
        qint16 version = 0;
        in >> version;
        if (in.status() == QDataStream::Ok && version >= PlotDocument::FirstCurrentVersion
            && version <= PlotDocument::CurrentVersion) {
            {
                const UpdatesHeld held(window);
                failed = readPlotBody(in, window, version, message);
            }
            if (!failed) {
                window->setWindowName(entry.title);
                window->resetWindowSize();
                window->setModifiedFlag(false);
                window->showTheWindow();
            }
        }
    }
    if (failed) {
        window->closeWindow(WinSaveOption::CloseWithoutSaving);
        return nullptr;
    }
    return window;
}

bool readCurrentLayoutDocument(QDataStream &in, LayoutWindow *window, bool message, MadeWindows &made)
{
    DocumentHeader header(DocumentKind::Layout);
    if (!checkDocumentHeader(in, header))
        return true;
    qint8 tools = 0;
    in >> tools;
    if (in.status() != QDataStream::Ok)
        return true;
    window->setPlotToolVisible(tools != 0, false);

    PlotArrangment arrangement(2, 1, 25, 25, true);
    in >> arrangement;
    // A grid needs a row and a column.
    arrangement.rows = qMax<qint16>(1, arrangement.rows);
    arrangement.columns = qMax<qint16>(1, arrangement.columns);
    window->setArrangement(arrangement);
    ObjectAttributes background;
    in >> background;
    if (in.status() != QDataStream::Ok)
        return true;
    window->layoutBackground = background;

    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return true;
    checkStreamCount(in, count, EntryBytes, LayoutDocument::MaxEntries);
    QVector<LayoutPlotReference> entries(count);
    for (LayoutPlotReference &entry : entries) {
        in >> entry;
        entry.plotWindow = -1;
    }

    qint16 plotVersion = 0;
    in >> plotVersion;
    if (in.status() != QDataStream::Ok || plotVersion < PlotDocument::FirstCurrentVersion
        || plotVersion > PlotDocument::CurrentVersion)
        return true;
    if (readPlotBody(in, window, plotVersion, message))
        return true;

    for (LayoutPlotReference &entry : entries) {
        PlotWindow *read = readListedPlotWindow(in, entry, message, made);
        if (!read)
            return true;
        entry.plotWindow = read->plotWindowId;
    }

    // The items name their windows by place; the listed ones are linked to
    // the windows just read.
    Plot *page = window->plot();
    AppShell *shell = appShell();
    page->mapLayoutPlotWindows([shell](int place) { return shell ? shell->plotWindowIdFromTop(place) : -1; });
    for (const LayoutPlotReference &entry : qAsConst(entries)) {
        if (LayoutObject *item = layoutObjectAt(*page, entry.layoutItem))
            item->setPlotWindowId(entry.plotWindow);
    }
    window->savePlotsWithLayout = true;
    window->setRulersVisible(page->showRulers);
    return in.status() != QDataStream::Ok;
}

} // namespace

bool readLayoutBody(QDataStream &in, LayoutWindow *window, int version, bool message)
{
    MadeWindows made;
    bool failed = true;
    if (window && isCurrentVersion(version)) {
        try {
            failed = readCurrentLayoutDocument(in, window, message, made);
        } catch (const ZPException &) {
            failed = true;
        } catch (const std::exception &) {
            failed = true;
        }
    }
    // Nothing would show the windows of a layout that failed.
    if (failed) {
        for (const QPointer<PlotWindow> &w : qAsConst(made)) {
            if (w)
                w->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
    }
    return failed;
}

int readLayoutFile(QIODevice *device, LayoutWindow *window, bool message, int &version)
{
    if (!device || !window)
        return DocumentResult::Unreadable;
    QDataStream in(device);
    const QScopedValueRollback<bool> undoOff(window->undoRecordingOff, true);
    int result = DocumentResult::VersionOutOfRange;
    {
        const UpdatesHeld held(window);
        qint16 stored = 0;
        in >> stored;
        if (in.status() != QDataStream::Ok)
            return DocumentResult::Unreadable;
        window->savePlotsWithLayout = false;
        version = stored;
        if (isCurrentVersion(stored)) {
            result = readLayoutBody(in, window, stored, message) ? DocumentResult::Unreadable : DocumentResult::Ok;
            window->setModifiedFlag(false);
        }
    }
    window->resetWindowSize();
    return result;
}

int writeLayoutDocument(QDataStream &out, LayoutWindow *window, int version, bool includePlotWindows)
{
    if (!window || !isCurrentVersion(version))
        return DocumentResult::WriteFailed;
    Plot *page = window->plot();
    try {
        DocumentHeader header(DocumentKind::Layout);
        header.fileVersion = qint16(version);
        if (writeDocumentHeader(out, header) != DocumentResult::Ok)
            return DocumentResult::WriteFailed;
        out << qint8(window->toolsShown() ? 1 : 0) << window->arrangement() << window->layoutBackground;

        QVector<LayoutPlotReference> entries;
        QVector<PlotWindow *> windows;
        if (includePlotWindows) {
            const int n = countLayoutObjects(*page);
            for (int i = 1; i <= n; ++i) {
                const LayoutObject *item = layoutObjectAt(*page, i);
                PlotWindow *shown = item ? plotWindowById(item->plotWindowId) : nullptr;
                if (!shown)
                    continue;
                LayoutPlotReference entry;
                entry.layoutItem = i;
                entry.plotWindow = plotWindowPlace(shown->plotWindowId);
                entry.title = shown->name;
                entries.append(entry);
                windows.append(shown);
            }
        }
        out << qint32(entries.size());
        for (const LayoutPlotReference &entry : qAsConst(entries))
            out << entry;

        // The written page names its windows by place; the page itself
        // keeps its ids.
        const QVector<int> ids = page->layoutPlotWindowIds();
        page->mapLayoutPlotWindows([](int id) { return id >= 0 ? plotWindowPlace(id) : -1; });
        const auto restore = qScopeGuard([page, &ids] {
            int i = 0;
            page->mapLayoutPlotWindows([&ids, &i](int) { return ids.value(i++, -1); });
        });
        int result = writePlotDocument(out, window, PlotDocument::CurrentVersion, false);
        for (int i = 0; i < windows.size() && result == DocumentResult::Ok; ++i)
            result = writePlotDocument(out, windows.at(i), PlotDocument::CurrentVersion, true);
        if (result != DocumentResult::Ok)
            return result;
    } catch (const ZPException &) {
        return DocumentResult::WriteFailed;
    } catch (const std::exception &) {
        return DocumentResult::WriteFailed;
    }
    return out.status() == QDataStream::Ok ? DocumentResult::Ok : DocumentResult::WriteFailed;
}

int saveLayoutFile(LayoutWindow *window, const QString &path, int version, bool includePlotWindows,
                   bool showMessage)
{
    if (!window)
        return DocumentResult::WriteFailed;
    // Versions 16 and 17 are written by the older writer, not part of this
    // program yet.
    if (version != LayoutDocument::CurrentVersion)
        return DocumentResult::VersionOutOfRange;
    int result = DocumentResult::Ok;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result = DocumentResult::CannotOpen;
    } else {
        QDataStream out(&file);
        result = writeLayoutDocument(out, window, version, includePlotWindows);
        if (result == DocumentResult::Ok && out.status() != QDataStream::Ok)
            result = DocumentResult::WriteFailed;
        if (result == DocumentResult::Ok) {
            if (!file.commit())
                result = DocumentResult::WriteFailed;
        } else {
            file.cancelWriting();
        }
    }
    if (result == DocumentResult::Ok) {
        window->setModifiedFlag(false);
        window->clearUndoStack();
    } else if (showMessage) {
        showErrorMessageArg(SaveFailedMessage, QFileInfo(path).fileName());
    }
    return result;
}

bool openLayoutDocument(LayoutWindow *window, const QString &path, bool &report, int &result, bool show)
{
    result = DocumentResult::CannotOpen;
    if (!window)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = file.peek(2);
    const int version = head.size() == 2 ? qint16(quint16(quint8(head[0]) << 8 | quint8(head[1]))) : 0;
    if (version >= LayoutDocument::FirstVersion && version < LayoutDocument::FirstCurrentVersion) {
        showNotImplementedMessage();
        report = false;
        result = DocumentResult::AlreadyReported;
        return true;
    }
    if (!window->confirmDiscardChanges()) {
        report = false;
        result = DocumentResult::AlreadyReported;
        return true;
    }
    window->resetLayout();
    int read = 0;
    result = readLayoutFile(&file, window, report, read);
    if (result != DocumentResult::Ok) {
        window->resetLayout();
        return true;
    }
    window->clearUndoStack();
    window->setFileName(QFileInfo(path).absoluteFilePath());
    window->canSaveInPlace = true;
    window->setModifiedFlag(false);
    if (show)
        window->showTheWindow();
    return false;
}
