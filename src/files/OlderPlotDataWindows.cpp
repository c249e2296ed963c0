#include "files/OlderPlotDataWindows.h"

#include "core/AppShell.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"

QString OlderPlotDataWindows::copyName(const QString &name, const QString &storedText, QChar stamp)
{
    if (storedText.isEmpty() || !name.startsWith(storedText))
        return name;
    QString result = name;
    if (result.size() == storedText.size())
        result.append(QLatin1Char(' '));
    result.insert(storedText.size() + 1, stamp);
    return result;
}

DataWindow *OlderPlotDataWindows::readWindow(QDataStream &in, const QString &name, int oldId)
{
    AppShell *shell = appShell();
    auto *window = qobject_cast<DataWindow *>(shell ? shell->newDataWindow(2, 100, NewWindowFlag::Hidden) : nullptr);
    if (!window)
        return nullptr;
    m_made.append(window);
    m_plot.addOwnDataWindow(window);
    if (readEmbeddedDataWindow(in, window))
        return nullptr;
    window->setPlotDataCopy(true);
    m_newIdOf.insert(oldId, window->windowId());
    window->setWindowName(name);
    window->canSaveInPlace = false;
    window->setModifiedFlag(true);
    return window;
}

void OlderPlotDataWindows::closeAll()
{
    for (const QPointer<DataWindow> &w : qAsConst(m_made)) {
        if (w)
            w->doClose(true);
    }
    m_made.clear();
    m_newIdOf.clear();
    m_plot.clearOwnDataList();
}

void OlderPlotDataWindows::mapSelection(PlotDataSelection &selection) const
{
    for (PlotDataSelectionEntry &e : selection.entries)
        e.setWindow(m_newIdOf.value(e.dataWindowId, 0));
}
