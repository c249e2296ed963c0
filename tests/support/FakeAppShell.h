/*
 * Stands in for the application's shell while library code runs under test. The constructor hands
 * the object to setAppShell, and a test then fills the register with add and remove, which
 * windowById reads back. The other window lookups answer null or -1, so code under test takes its
 * branch for no window there.
 */
#pragma once

#include "core/AppShell.h"
#include "core/WindowBase.h"

#include <QHash>
#include <QPointer>

// An application shell for the tests of libraries below the application:
// a window register of the windows a test adds, looked up by kind and id,
// and a quitting flag. Everything else does nothing. Installed while it
// lives.
class FakeAppShell : public AppShell
{
public:
    FakeAppShell() { setAppShell(this); }
    // Sets the shell to null and does not bring back an earlier one, so the lives of two of these
    // must not overlap.
    ~FakeAppShell() override { setAppShell(nullptr); }
    FakeAppShell(const FakeAppShell &) = delete;
    FakeAppShell &operator=(const FakeAppShell &) = delete;

    // A second add under the same kind and id replaces the first window. The caller keeps
    // ownership.
    void add(int kind, int id, WindowBase *window) { m_windows.insert(key(kind, id), window); }
    void remove(int kind, int id) { m_windows.remove(key(kind, id)); }

    bool quitting = false;

    WindowBase *findWindow(int, int, WindowFilters) const override { return nullptr; }
    WindowBase *frontWindow(int, WindowFilters) const override { return nullptr; }
    // Gives null for a pair never added, and also for a window destroyed since, as QPointer clears
    // itself.
    WindowBase *windowById(int kind, int id) const override { return m_windows.value(key(kind, id)); }
    int currentPlotWindowId() const override { return -1; }
    int plotWindowIdFromTop(int) const override { return -1; }
    QWidget *mainWindowWidget() const override { return nullptr; }
    bool isQuitting() const override { return quitting; }
    bool isOleWindow(int) const override { return false; }
    void raiseDocumentWindow(WindowBase *) override {}
    void hideWindow(WindowBase *) override {}
    void unregisterDataWindow(int) override {}
    void unregisterPlotWindow(int) override {}
    void forgetColumnFormatWindow() override {}
    void showHideToolWindow(int, bool) override {}
    void updateColumnFormatWindow(bool) override {}
    WindowBase *createDataWindowCopy(WindowBase *, NewWindowFlags) override { return nullptr; }
    QRect availableGeometry() const override { return QRect(0, 0, 1920, 1040); }
    QRect availableGeometryAt(const QPoint &) const override { return availableGeometry(); }
    QRect screenAreaOf(const QWidget *) const override { return availableGeometry(); }
    void setToolButtonEnabled(int, bool) override {}
    int autoRefreshCurrentPlot(int, int, int) override { return -1; }
    void queueAutoRefresh(int) override {}
    void setDataChangedSinceRefresh(bool) override {}
    bool currentPlotDrawsFrom(int) const override { return false; }
    void keepCurrentPlotSources(int) override {}
    void removeFitItemsFromPlots(int, int, int) override {}
    int currentPlotGeneralFitSlot(const QString &) const override { return -1; }
    bool layoutShowsPlotWindow(int) const override { return false; }
    void updateLayoutForPlot(int) override {}
    void popMacroMenu(QPoint) override {}
    void setBusy(bool) override {}
    void clearAbort() override {}
    bool isAbortRequested() const override { return false; }

private:
    // Kind goes in the upper 32 bits, id in the lower. The cast to quint32 stops a negative id
    // from spreading its sign over the kind: kind 1 with id -1 gives 0x1FFFFFFFF.
    static qint64 key(int kind, int id) { return (qint64(kind) << 32) | quint32(id); }
    QHash<qint64, QPointer<WindowBase>> m_windows;
};
