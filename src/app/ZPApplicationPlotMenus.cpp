// The operations that list the plot windows for the user or act on more
// than one window at a time: the plot-window menus, the plot script's
// template candidates, the General fit menu, the layout refresh, the
// automatic refresh of the current plot and the removal of curve fits.

#include "app/ZPApplication.h"

#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QAction>
#include <QMenu>

namespace {

// The command whose shortcut the newest plot window's entry takes.
constexpr int PlotWindowShortcutAction = 161;
// The fixed entries of the General fit menu.
constexpr int GeneralFitMenu = 18;
constexpr int EditGeneralFitAction = 146;
constexpr int FitLibraryAction = 147;

} // namespace

void ZPApplication::fillPlotWindowMenu(QMenu *menu, bool shortcutOnFirst)
{
    if (!menu)
        return;
    int i = 0;
    for (int k = plotWindowsCreated.size() - 1; k >= 0; --k) {
        auto *w = qobject_cast<PlotWindow *>(windowBaseFor(plotWindowsCreated.at(k)));
        if (!w || w->kind != WindowKind::Plot)
            continue;
        QAction *a = menu->addAction(w->name);
        a->setData(i);
        if (shortcutOnFirst && i == 0) {
            a->setShortcut(keySequence(shortcutKeyIndex(PlotWindowShortcutAction)));
            actions.insert(PlotWindowShortcutAction, a);
            // The menu owns the entry; once it is gone the command has none.
            connect(a, &QObject::destroyed, this, [this, a] {
                if (actions.value(PlotWindowShortcutAction) == a)
                    actions.remove(PlotWindowShortcutAction);
            });
        }
        ++i;
    }
}

QVector<QPair<QString, int>> ZPApplication::plotWindowList() const
{
    QVector<QPair<QString, int>> out;
    for (int k = plotWindowsCreated.size() - 1; k >= 0; --k) {
        auto *w = qobject_cast<PlotWindow *>(windowBaseFor(plotWindowsCreated.at(k)));
        if (!w || w->kind != WindowKind::Plot)
            continue;
        const int type = w->plotType();
        // Text and Function plots cannot serve as a script's template.
        if (type == PlotType::Text || type == PlotType::Function)
            continue;
        out.append(qMakePair(w->name, int(w->plotWindowId)));
    }
    return out;
}

void ZPApplication::rebuildGeneralFitMenu(const GeneralFitTable &table)
{
    QMenu *fits = menu(GeneralFitMenu);
    if (!fits)
        return;
    // The fit entries belong to the menu and go with it; 146 and 147 are
    // the application's.
    fits->clear();
    generalFitActions.clear();
    if (QAction *a = action(EditGeneralFitAction))
        fits->addAction(a);
    if (QAction *a = action(FitLibraryAction))
        fits->addAction(a);
    fits->addSeparator();
    for (int i = 0; i < table.count(); ++i) {
        QAction *a = fits->addAction(table.entryAt(i).name);
        a->setCheckable(true);
        a->setData(table.slotOfEntry(i));
        generalFitActions.append(a);
    }
}

bool ZPApplication::layoutShowsPlotWindow(int plotWindowId) const
{
    LayoutWindow *layout = layoutWindow();
    if (!layout || !layout->isVisible())
        return false;
    return layout->plot()->showsPlotWindow(plotWindowId, false);
}

void ZPApplication::updateLayoutForPlot(int plotWindowId)
{
    LayoutWindow *layout = layoutWindow();
    // A hidden layout keeps its pending refresh for when it is shown.
    if (!layout || !layout->isVisible())
        return;
    if (plotWindowId == -1)
        layout->plot()->redrawPage();
    else
        layout->plot()->showsPlotWindow(plotWindowId, true);
    layoutUpdatePending = false;
}

int ZPApplication::autoRefreshCurrentPlot(int a, int b, int c)
{
    const int id = currentPlotWindowId();
    if (id == -1)
        return -1;
    if (PlotWindow *w = plotWindowById(id))
        w->auto_refresh(a, b, c);
    return 0;
}

void ZPApplication::clearColumnFits(bool removeDrawnItems)
{
    // Clearing takes drawn items off the plots, which may change the
    // register; walk a copy.
    const QVector<QPointer<QWidget>> frames = dataWindowStack;
    for (const QPointer<QWidget> &frame : frames) {
        if (!frame || isInternalDataWindow(frame))
            continue;
        if (auto *w = qobject_cast<DataWindow *>(windowBaseFor(frame)))
            w->worksheet()->clearAllColumnFitResults(removeDrawnItems);
    }
    if (PlotWindow *current = plotWindowById(currentPlotWindowId()))
        current->plot()->clearLinkedColumnFits(removeDrawnItems);
}

void ZPApplication::removeFitItemsFromPlots(int dataWindowId, int itemId, int fitKind)
{
    if (itemId == -1)
        return;
    if (dataWindowId == -1) {
        if (PlotWindow *current = plotWindowById(currentPlotWindowId()))
            current->plot()->removeFitItem(fitKind, itemId);
        return;
    }
    // The topmost plot that draws from the data window is asked, once per
    // entry; the plots below it are not.
    for (int k = plotWindowStack.size() - 1; k >= 0; --k) {
        auto *w = qobject_cast<PlotWindow *>(windowBaseFor(plotWindowStack.at(k)));
        if (!w || w->kind != WindowKind::Plot)
            continue;
        Plot *plot = w->plot();
        const int entries = plot->dataSelection.entriesNaming(dataWindowId);
        if (entries == 0)
            continue;
        for (int e = 0; e < entries; ++e)
            plot->removeFitItem(fitKind, itemId);
        return;
    }
}
