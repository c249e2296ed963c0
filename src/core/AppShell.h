#pragma once

#include "core/ImageExportOptions.h"
#include "core/PageSettings.h"

#include <QColor>
#include <QFlags>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

class WindowBase;
class QWidget;

// The buttons of the main window's tool bar by number (setToolButtonEnabled);
// 5, 12, 15 and 20 are spacers.
namespace ToolButton {
constexpr int NewData = 1;
constexpr int Open = 2;
constexpr int Save = 3;
constexpr int Print = 4;
constexpr int Cut = 6;
constexpr int Copy = 7;
constexpr int Paste = 8;
constexpr int Clear = 9;
constexpr int Find = 10;
constexpr int FindAgain = 11;
constexpr int Undo = 13;
constexpr int Redo = 14;
constexpr int Group = 16;
constexpr int Ungroup = 17;
constexpr int ToFront = 18;
constexpr int ToBack = 19;
constexpr int Help = 21;
} // namespace ToolButton

// Which windows a lookup in the window register counts.
enum class WindowFilter {
    AllWindows = 0x0,
    VisibleOnly = 0x1,
    SkipFloatingTools = 0x2   // the column format and undo history windows
};
Q_DECLARE_FLAGS(WindowFilters, WindowFilter)
Q_DECLARE_OPERATORS_FOR_FLAGS(WindowFilters)

// How a new window comes up.
enum class NewWindowFlag {
    Hidden = 0x0,
    Shown = 0x1,
    ReportLimit = 0x2,  // a refusal at the window limit is shown to the user
    WidgetsWhenShown = 0x4  // a hidden data window builds its grid when first shown
};
Q_DECLARE_FLAGS(NewWindowFlags, NewWindowFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(NewWindowFlags)

// The calls that the libraries below the application shell make into it:
// the window register and its lookups, the tool bar, and the updates that
// cross from one window to another. The application object implements it
// and lends itself through setAppShell while it lives; without it (a test
// of a lower library) appShell() is null and every caller does without.
//
// Windows travel as WindowBase; a caller that needs its concrete class
// casts, so that nothing here names a class of a higher library.
class AppShell
{
public:
    virtual ~AppShell();

    // The window register ------------------------------------------------

    // The window at place (0 the top) among those of a kind (9 any) that the
    // filter counts, as the register orders them.
    virtual WindowBase *findWindow(int place, int kind, WindowFilters filter) const = 0;
    virtual WindowBase *frontWindow(int kind, WindowFilters filter) const = 0;
    // A data (kind 0) or plot (kind 1) window by its id; null for none.
    virtual WindowBase *windowById(int kind, int id) const = 0;
    // The topmost plot window whose plot is the current plot; -1 when none.
    virtual int currentPlotWindowId() const = 0;
    // The data window below the given one in the stacking order (hidden
    // ones counted with includeHidden); -1 when none. -1 without the
    // application.
    virtual int previousDataWindowId(int dataWindowId, bool includeHidden) const;
    // (name, id) of the open data windows, newest first, plots' private
    // copies left out; empty without the application.
    virtual QVector<QPair<QString, int>> dataWindowList() const;
    // (name, id) of the open plot windows a plot script may take as its
    // template, newest first: Text and Function plots left out; empty
    // without the application.
    virtual QVector<QPair<QString, int>> plotWindowList() const;
    // The id of the plot window with that number, counted from the newest
    // (0); -1 when none.
    virtual int plotWindowIdFromTop(int number) const = 0;
    // The main window, when the program has one.
    virtual QWidget *mainWindowWidget() const = 0;
    virtual bool isQuitting() const = 0;
    virtual bool isOleWindow(int plotWindowId) const = 0;

    virtual void raiseDocumentWindow(WindowBase *window) = 0;
    // Raises the window the user has just asked for and gives it the keys:
    // the active window, its menus on the menu bar, whatever tool window
    // had the keys before. Nothing for a window not shown.
    virtual void activateDocumentWindow(WindowBase *window);
    virtual void hideWindow(WindowBase *window) = 0;
    // Called by a data (plot) window whose close was accepted.
    virtual void unregisterDataWindow(int id) = 0;
    virtual void unregisterPlotWindow(int id) = 0;
    virtual void forgetColumnFormatWindow() = 0;
    // Shows or hides the tool window of a kind (formula entry, macro
    // calculator, plot script, clipboard).
    virtual void showHideToolWindow(int kind, bool show) = 0;
    virtual void updateColumnFormatWindow(bool show) = 0;
    // A registered copy of a data window; null at the window limit.
    virtual WindowBase *createDataWindowCopy(WindowBase *source, NewWindowFlags flags) = 0;
    // A new registered plot window of the type, from the application's
    // default plot settings and curve-fit library; at the limit of 50 plot
    // windows the oldest that may go is closed first, and null comes back
    // (ErrorStrings 3 when reported) when none can. Null without the
    // application.
    virtual WindowBase *createPlotWindow(int plotType, NewWindowFlags flags);
    // A registered copy of a plot window, on the same terms; the source is
    // never the window closed to make room.
    virtual WindowBase *createPlotWindowCopy(WindowBase *source, NewWindowFlags flags);

    // Geometry -----------------------------------------------------------

    virtual QRect availableGeometry() const = 0;
    virtual QRect availableGeometryAt(const QPoint &p) const = 0;
    // The available area of the screen that shows w (an override of the
    // tests stands for every screen).
    virtual QRect screenAreaOf(const QWidget *w) const = 0;

    // The tool bar -------------------------------------------------------

    virtual void setToolButtonEnabled(int button, bool on) = 0;

    // Updates across windows ---------------------------------------------

    // 0 when handled or the current plot window is gone, -1 without one.
    virtual int autoRefreshCurrentPlot(int a, int b, int c) = 0;
    // Refreshes the plots of a data window once control returns to the loop.
    virtual void queueAutoRefresh(int dataWindowId) = 0;
    virtual void setDataChangedSinceRefresh(bool changed) = 0;
    // Whether the current plot draws from the data window.
    virtual bool currentPlotDrawsFrom(int dataWindowId) const = 0;
    // Gives the current plot private copies of its source data windows when
    // it draws from this one, which is about to close.
    virtual void keepCurrentPlotSources(int dataWindowId) = 0;
    // The plot window takes the current-plot mark; the plot that carried it
    // first gets private copies of its sources, as when a newer plot is made.
    virtual void makeCurrentPlotWindow(int plotWindowId) { Q_UNUSED(plotWindowId); }
    virtual void removeFitItemsFromPlots(int dataWindowId, int itemId, int fitKind) = 0;
    // The current plot's general-fit slot of that name; -1 when none.
    virtual int currentPlotGeneralFitSlot(const QString &name) const = 0;
    virtual bool layoutShowsPlotWindow(int plotWindowId) const = 0;
    virtual void updateLayoutForPlot(int plotWindowId) = 0;
    // The macro menu that a Control-click on the grid pops up.
    virtual void popMacroMenu(QPoint position) = 0;

    // Whether Cut and Copy of data cells put the binary block beside the
    // text (binary mode) or the text alone.
    virtual bool isBinaryClipboardMode() const { return true; }

    // Documents ------------------------------------------------------------
    // What the document routines ask of the shell; a shell without them
    // (the tests of lower libraries) makes no windows, keeps no recent list
    // and saves nothing.

    // A new registered data window of that size; null at the window limit
    // (ErrorStrings 2 when reported).
    virtual WindowBase *newDataWindow(int columns, int rows, NewWindowFlags flags);
    // Puts an existing file at the head of the recent-document list.
    virtual void addRecentDocument(const QString &path);
    // Puts a layout document at the head of the recent-layout list.
    virtual void addRecentLayout(const QString &path);
    // Save (saveAs false) or Save As of a document window; true when the
    // document was not saved.
    virtual bool saveDocumentWindow(WindowBase *window, bool saveAs);

    // What plot windows read and ask of the application ---------------
    // Each has a default for the tests of the libraries below the shell.

    // Lengths shown in centimetres rather than inches.
    virtual bool usesMetricUnits() const { return false; }
    // Plots follow changes of their data by themselves (Auto Link).
    virtual bool isAutoRefreshOn() const { return false; }
    virtual bool isDataChangedSinceRefresh() const { return false; }
    // The page set-up of plots and the layout; without the application a
    // record of the process.
    virtual PageSettings &plotPageSetup();
    // Plot and layout windows follow a changed page set-up.
    virtual void announcePlotUpdate() {}
    // Whether the close of the window's embedded item is already under way.
    virtual bool isOleItemClosing(int plotWindowId) const { return false; }
    // Asks the embedding bridge to close the window's item.
    virtual void requestOleItemClose(int plotWindowId) {}

    // The plot defaults a plot's palette changes ----------------------
    // Each has a default for the tests of the libraries below the shell.

    // Takes a palette of exactly 72 colours that differs from its own.
    virtual void setColorPalette(const QVector<QColor> &palette) {}
    // The style (the defaults of new plots) is to be saved.
    virtual void setStyleModified(bool modified) {}
    // The arrow style new plots draw lines with.
    virtual int defaultArrowStyle() const { return 0; }
    virtual void setDefaultArrowStyle(int style) {}
    // The menus, the style and the embedding bridge as the plot window's
    // menu state and commands reach them -------------------------------
    // Each does nothing (answers false) without the application.

    // The Gallery action of the plot type takes the repeat-plot shortcut;
    // types without a Gallery action change nothing.
    virtual void setGalleryShortcutForType(int plotType) { Q_UNUSED(plotType); }
    // Every fit entry of the General fit menu, and one entry of it by its
    // place in the fit library.
    virtual void setGeneralFitsEnabled(bool on) { Q_UNUSED(on); }
    virtual void setGeneralFitChecked(int libraryEntry, bool on)
    {
        Q_UNUSED(libraryEntry);
        Q_UNUSED(on);
    }
    // The picture settings Edit > Copy OLE Object starts from; without the
    // application a record of the process.
    virtual ImageExportOptions &oleCopySettings();
    // Whether the window's embedded item lives inside another document.
    virtual bool isOleItemEmbedded(int plotWindowId) const
    {
        Q_UNUSED(plotWindowId);
        return false;
    }
    // Registers the window with the embedding bridge as an item under the
    // name (a file path when linked) and puts it on the clipboard.
    virtual void registerOleCopy(int plotWindowId, const QString &name, const ImageExportOptions &settings,
                                 bool linked)
    {
        Q_UNUSED(plotWindowId);
        Q_UNUSED(name);
        Q_UNUSED(settings);
        Q_UNUSED(linked);
    }
    // The picture settings of the window's embedded item.
    virtual void setOleItemSettings(int plotWindowId, const ImageExportOptions &settings)
    {
        Q_UNUSED(plotWindowId);
        Q_UNUSED(settings);
    }

    // The busy state of a long operation -------------------------------

    virtual void setBusy(bool on) = 0;
    virtual void clearAbort() = 0;
    virtual bool isAbortRequested() const = 0;
};

AppShell *appShell();
void setAppShell(AppShell *shell);
