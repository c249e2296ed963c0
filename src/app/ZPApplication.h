#pragma once

#include "core/AppFolders.h"
#include "core/AppShell.h"
#include "core/AppFonts.h"
#include "core/AppSettings.h"
#include "core/CoreServices.h"
#include "data/DataWindowDefaults.h"
#include "app/ExitPrompt.h"
#include "core/ImageExportOptions.h"
#include "core/PageSettings.h"
#include "core/RecentFileList.h"
#include "app/SingleApplication.h"
#include "core/TextImportFormat.h"
#include "core/TextSyntaxChars.h"
#include "core/ToolWindowLayout.h"
#include "core/ToolWindowStates.h"
#include "core/WindowBase.h"
#include "core/WindowPlacement.h"
#include "app/StartupDelays.h"
#include "fit/GeneralFitTable.h"
#include "objects/ObjectAttributes.h"
#include "objects/ZPTableDefaults.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotPaintOptions.h"
#include "plot/PlotSettings.h"
#include "stats/TestOptions.h"

#include <QChar>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QMessageBox>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QUndoGroup;
class QWidget;
class CalcEqnList;
class Calculator;
class DialogProgramServices;
class ClipboardWindow;
class ColumnFormat;
class DataWindow;
class ErrorStrings;
class FileTypes;
class FormulaEntry;
class LayoutWindow;
class QMdiSubWindow;
class MacroCalculator;
class MainWindow;
class MenuCmdKeys;
class MenuStrings;
class MiscStrings;
class AppOleServerHost;
class BridgeTransport;
class OleServer;
class PlotScriptWindow;
class PlotWindow;
class PromptService;
class TextCodecList;
class UndoView;
class ZPCursors;
class ZPIcons;
class ZPSplash;
class ZPWinEmf;
class WindowBase;

// The one application object. It holds the application-wide state (text
// tables, icons, cursors, actions and menus, defaults for new documents,
// palette, fonts, folders, the undo group, the calculator) and the small
// services every subsystem reaches through it: texts, messages and
// questions by number, icons, cursors, actions and menus by number.
//
// Constructed with StartMode::Headless it builds all of that and nothing
// else: no splash, no windows, no timers, no single-instance hand-over, so
// tests can drive the program without a screen or a modal box.
class ZPApplication : public SingleApplication, public AppShell
{
    Q_OBJECT
public:
    enum class StartMode { Program, Headless };

    ZPApplication(int &argc, char **argv, StartMode mode = StartMode::Program);
    ~ZPApplication() override;

    // The running application object; null when there is none or the
    // application is of another class.
    static ZPApplication *instance();
    StartMode startMode() const { return m_startMode; }

    // Every message box and question goes through this service.
    PromptService *promptService() const { return m_promptService.get(); }
    // Replaces the service; null restores the message-box service.
    void setPromptService(std::unique_ptr<PromptService> service);

    // Start-up and quitting ----------------------------------------------
    // (ZPApplicationStartup.cpp)

    // The quit path's question about unsaved work; null restores the one
    // that shows the Exit dialog.
    ExitPrompt *exitPrompt() const { return m_exitPrompt.get(); }
    void setExitPrompt(std::unique_ptr<ExitPrompt> prompt);

    // Queues the document paths of a command line (the program path first);
    // "/p" and "/OLE" count only as its first argument. True when paths are
    // waiting afterwards.
    bool processWinArgList(const QStringList &args, bool &printFiles, bool allowOleSwitch = true);
    // The one way out of the program. With askToSave the unsaved work is
    // settled and the preferences written first; a quit already running
    // makes this do nothing.
    void quitApplication(bool askToSave);
    void writePreferences();
    // True stops the quit (cancelled, or a save failed or was cancelled).
    bool confirmQuit();
    bool saveForQuit(const bool saveKinds[6]);
    // The main window's close: false keeps the program running.
    bool mainWindowMayClose();
    // The preferences file in the preferences folder; empty when the folder
    // cannot be made. exists tells whether the file is there.
    QString preferencesFilePath(bool *exists = nullptr) const;
    // How often the quit path asked the event loop to end (a headless
    // application only counts).
    int exitRequests() const { return m_exitRequests; }
    // Copies a built-in file (the default macro library) to target, owner
    // read-write and read for the others; false, silently, when the file
    // is missing or cannot be copied.
    static bool copyDefaultFile(const QString &resource, const QString &target);

    // Busy state: a long operation polls for the user's abort request.
    // While busy the undo group has no active stack, so that no undo runs
    // under the operation; the stack comes back afterwards.
    // (commands/ZPApplicationBusyGuard.cpp)
    void setBusy(bool on) override;
    void clearAbort() override { abortRequested = false; }
    bool isAbortRequested() const override { return abortRequested; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // A second start's argument list.
    void receivedMessage(quint32 instanceId, QByteArray message);
    void receiveInstanceStarted();
    void File_QuitApp();
    void aboutDialog();

private:
    void runStartup();
    void runSecondaryStartup();
    void readPreferencesAtStartup();
    void scheduleOpen(int delayMs);
    std::unique_ptr<ExitPrompt> m_exitPrompt = std::make_unique<ExitPrompt>();
    int m_exitRequests = 0;

public:

    // Texts and file kinds by number; a number without an entry gives an
    // empty text.
    QString miscString(int number) const;
    QString errorString(int number) const;
    QString menuString(int number) const;
    QString fileTypeExtension(int kind) const;
    int fileKindOfExtension(const QString &extension, int defaultKind) const;
    bool isKnownFileExtension(const QString &extension) const;
    // base + "." + the suffix of the kind.
    QString appendKindExtension(const QString &base, int kind) const;
    // The path in its own folder with its complete base name and the
    // suffix of the kind.
    QString pathWithKindExtension(const QString &path, int kind) const;

    // Pictures, cursors, actions, menus and shortcuts by number.
    QIcon icon(int number) const;
    QCursor cursor(int number) const;
    QAction *action(int id) const;
    QMenu *menu(int id) const;
    QKeySequence keySequence(int keyIndex) const;
    int shortcutKeyIndex(int action) const;
    int keyIndexOfSequence(const QKeySequence &sequence) const;
    QVector<QPair<int, int>> shortcutAssignments() const;
    void setShortcutAssignments(const QHash<int, int> &assignments);

    // The main window's geometry; a null rectangle without main window.
    QRect mainWindowGeometry() const;
    // Places the main window inside the available area of its screen (the
    // primary screen when it has none); nothing without main window.
    void setMainWindowGeometry(const QRect &r);
    void setMainWindowGeometry(const QRect &r, const QRect &available);
    // x at least 5, y at least 35, width 200 to available width - 20,
    // height 200 to available height - 35.
    static QRect clampedMainWindowGeometry(const QRect &r, const QRect &available);

    // Takes a palette of exactly 72 colours; any other size is ignored.
    void setColorPalette(const QVector<QColor> &palette) override;

    // The recent-font list: newest first, at most 15, no duplicates.
    void addRecentFont(const QString &family, bool notify);
    void addRecentFonts(const QVector<QString> &families, bool notify);
    // Fills the list from the installed families (all of the font
    // database when none are given) and the families of application
    // fonts 0, 1 (the title font), 2 and 4.
    void initRecentFonts();
    void initRecentFonts(const QStringList &installedFamilies);
    void notifyRecentFontsChanged();

    void setAutoLink(bool on);
    void setDataChangedSinceRefresh(bool changed) override;
    void setIdentifyFlag(bool on);
    void setLibraryModified(bool modified);
    void setStyleModified(bool modified) override;
    void setShowPaperBoundary(bool show);
    // Copies the paper-boundary preference and the plot page set-up into
    // the record plots paint with.
    void updatePlotPaintOptions();
    void setLimitPlotSizeToPaper(bool limit);
    void setGeneralFitActionChecked(int index, bool checked);
    void setGeneralFitActionsEnabled(bool enabled);
    void debugMessage(const QString &text) const;

    // Message boxes and questions through the prompt service: the service
    // functions of AppServices.h, which see the same service.
    void showErrorMessage(int id, QWidget *parent = nullptr);
    void showErrorMessageArg(int id, const QString &arg, QWidget *parent = nullptr);
    void showText(const QString &text, QWidget *parent = nullptr);
    bool confirmOkCancel(const QString &text, QWidget *parent = nullptr);
    bool askYesNo(const QString &text, QWidget *parent = nullptr);
    int askSaveOrDiscard(int id, QWidget *parent = nullptr);
    int askSaveDiscardCancel(int id, const QString &arg, QWidget *parent = nullptr);
    QMessageBox::StandardButton askQuestion(const QString &text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            QWidget *parent = nullptr);
    static void beep();

    // The window register ----------------------------------------------
    // Every entry is the frame of a window: its sub-window in the main
    // window's document area, or the window itself when there is no main
    // window. Dead entries are skipped by every walk.

    void registerWindow(QPointer<QWidget> frame, int kind);
    // Called by a data (plot) window whose close was accepted.
    void unregisterDataWindow(int id) override;
    // The formula entry window's Run follows the data windows that exist.
    void updateFormulaRunButton();
    void unregisterPlotWindow(int id) override;
    void forgetColumnFormatWindow() override;
    void forgetUndoView();
    void moveWindowToTop(QPointer<QWidget> frame);
    void moveWindowToBottom(QPointer<QWidget> frame);

    // The window at place (0 the top) among those of a kind (9 any) in
    // stacking order; internal data windows are never the answer of a
    // kind-0 search.
    WindowBase *findWindow(int place, int kind, WindowFilters filter) const override;
    WindowBase *frontWindow(int kind, WindowFilters filter) const override;
    WindowBase *findDataOrPlotWindow(int place, bool visibleOnly) const;
    // The topmost visible window other than the floating tool windows.
    WindowBase *frontDocumentWindow() const;
    // The kind of the active window; 10 when there is none.
    int activeWindowKind() const;
    // The topmost plot window whose plot is the current plot; -1 when none.
    int currentPlotWindowId() const override;
    // The data window below the given one; -1 when none.
    int previousDataWindowId(int dataWindowId, bool includeHidden) const override;
    // Plot-window numbers count the plot windows from the newest (0).
    PlotWindow *plotWindowFromTop(int number) const;
    int plotWindowNumber(int plotWindowId) const;
    int plotWindowCount() const;
    // The oldest plot window that may be closed to make room: not the
    // current plot, not the plot script's template, not an embedded item,
    // not excludeId; -1 when none.
    int oldestClosablePlotWindowId(int excludeId) const;

    DataWindow *dataWindowById(int id) const;
    PlotWindow *plotWindowById(int id) const;
    bool hasPlotWindow(int id) const;
    // -1 when the frame is dead or holds another kind.
    int dataWindowIdOf(QWidget *frame) const;
    int plotWindowIdOf(QWidget *frame) const;

    // The tool windows in their slots; null when there is none.
    FormulaEntry *formulaEntry() const;
    MacroCalculator *macroCalculator() const;
    LayoutWindow *layoutWindow() const;
    PlotScriptWindow *plotScriptWindow() const;
    ClipboardWindow *clipboardWindow() const;
    ColumnFormat *columnFormatWindow() const;
    UndoView *undoView() const;

    WindowBase *windowBaseFor(QWidget *frame) const;
    QWidget *subWindowFor(const WindowBase *window) const;
    static int windowKind(const WindowBase *window);
    int windowKindOfFrame(QWidget *frame) const;
    // (-1, -1) for null or a window outside a sub-window.
    QPoint windowFramePosition(const WindowBase *window) const;
    bool isWindowFrameVisible(const WindowBase *window) const;
    bool isInternalDataWindow(QWidget *frame) const;
    bool isScriptTemplateWindow(QWidget *frame) const;
    // Whether the plot window is an item embedded in another program.
    bool isOleWindow(int plotWindowId) const override;

    // The rest of the shell's interface for the libraries below it.
    WindowBase *windowById(int kind, int id) const override;
    int plotWindowIdFromTop(int number) const override;
    QWidget *mainWindowWidget() const override;
    bool isQuitting() const override { return quitting; }
    bool isBinaryClipboardMode() const override { return binaryClipboardMode; }
    void showHideToolWindow(int kind, bool show) override;
    WindowBase *createDataWindowCopy(WindowBase *source, NewWindowFlags flags) override;
    WindowBase *createPlotWindow(int plotType, NewWindowFlags flags) override;
    WindowBase *createPlotWindowCopy(WindowBase *source, NewWindowFlags flags) override;
    void queueAutoRefresh(int dataWindowId) override;
    bool currentPlotDrawsFrom(int dataWindowId) const override;
    void keepCurrentPlotSources(int dataWindowId) override;
    void makeCurrentPlotWindow(int plotWindowId) override;
    int currentPlotGeneralFitSlot(const QString &name) const override;
    void popMacroMenu(QPoint position) override;

    // Creating, showing and closing windows ----------------------------

    // The one way a window enters the document area and the register.
    void addWindow(WindowBase *window, bool show);
    // Each answers the new window, or null at the limits of 200 data
    // windows and 50 plot windows (with ErrorStrings 2 or 3 when report).
    DataWindow *createDataWindow(int columns, int rows, NewWindowFlags flags);
    DataWindow *createDataWindowCopy(DataWindow *source, NewWindowFlags flags);
    PlotWindow *createPlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType,
                                 NewWindowFlags flags);
    PlotWindow *createPlotWindowCopy(PlotWindow *source, NewWindowFlags flags);

    void showHideFormulaEntry(bool show);
    void showHideMacroCalculator(bool show);
    void showHideClipboardWindow(bool show);
    void showHidePlotScriptWindow(bool show);
    // Creates the undo history window on its first show; afterwards only
    // shows and hides it, with action 175 checked to match.
    void showHideUndoView(bool show);
    // Brings a visible window to the front; for a hidden one only the
    // Windows menu is rebuilt.
    void raiseDocumentWindow(WindowBase *window) override;
    // Hides it and moves it to the bottom of the stacking order.
    void hideWindow(WindowBase *window) override;
    void restoreFrontWindow();
    void updateColumnFormatWindow(bool show) override;

    // True when every window closed; the first refusal stops the walk.
    bool closeAllDataWindows(ZPWinSaveOptions option);
    bool closeAllPlotWindows(ZPWinSaveOptions option);
    bool confirmCloseAllDataWindows();
    bool confirmCloseAllPlotWindows();
    void closeVisibleWindowsWithoutSaving();
    bool anyDataWindowModified() const;
    bool anyPlotWindowModified() const;
    void repaintDataWindows();

    // Forwards to the main window's tool bar; nothing without one.
    void setToolButtonEnabled(int button, bool on) override;
    void showEditButtons(bool on);
    void showFindButtons(bool on);
    void showUndoButtons(bool on);
    void showArrangeButtons(bool on);

    // Queues dropped document paths after those not yet opened.
    void openDroppedFiles(const QStringList &paths);

    // Window geometry ---------------------------------------------------

    // The rectangle available for windows: the document area with a main
    // window, else the primary screen's (at p: the screen that holds p).
    QRect availableGeometry() const override;
    QRect availableGeometryAt(const QPoint &p) const override;
    // The step between cascaded windows (20, 35) and the first window's
    // distance from the area's left and top (20, 10).
    static QPoint cascadeOffset() { return CascadeStep; }
    static QPoint windowMargins() { return CascadeMargins; }
    bool isPositionOnScreen(const WindowBase *window, const QPoint &p) const;
    // The available area of screens: of the primary one, of the one at p,
    // of the one that shows w. A valid override stands for every screen.
    QRect primaryScreenArea() const;
    QRect screenAreaAt(const QPoint &p) const;
    QRect screenAreaOf(const QWidget *w) const override;
    void setScreenAreaOverride(const QRect &area) { m_screenAreaOverride = area; }
    QRect screenAreaOverride() const { return m_screenAreaOverride; }

    // The command layer's window menus. rebuildWindowsMenu refills the Hide
    // Window list (menu 22) from the visible windows, front first.
    void rebuildWindowsMenu();
    // Fits the menus and the tool bar to the kind of the front window: the
    // visibility rules, then the enabling rules.
    void setMenusForWindowKind(int kind);
    // With no document window in front, only the entries that need none:
    // New, Open, Recent Files, Preferences, Exit, the Windows menu (less
    // Rename) and Help.
    void setMenusForNoWindow();
    void setMenuVisibilityForKind(int kind);
    void setMenuEnablingForKind(int kind);
    void setFileMenuEnabling(int kind);
    void setEditMenuEnabling(int kind);
    // Every entry of the menu and of its submenus; the menu's own title
    // stays as it is.
    void setMenuItemsEnabled(QWidget *menu, bool enabled);
    // (name, data-window id) of the data windows, newest first; plots'
    // private copies are left out.
    QVector<QPair<QString, int>> dataWindowList() const override;
    // Makes the repeat-gallery command (47) the gallery action of a plot
    // type and moves its key there; other types change nothing.
    void moveGalleryShortcut(int plotType);
    // The File and Edit menus' about-to-show work with the Shift state given.
    void prepareFileMenu(bool shiftHeld);
    void prepareEditMenu(bool shiftHeld);

    // Plot-window menus and updates across windows ----------------------

    // Appends one action per plot window, newest first, each with its
    // plot-window number as data; with shortcutOnFirst the newest takes
    // the shortcut of command 161 and stands for that command.
    void fillPlotWindowMenu(QMenu *menu, bool shortcutOnFirst);
    // (name, plot-window id) of the plot windows a plot script may use as
    // its template, newest first: all but Text and Function plots.
    QVector<QPair<QString, int>> plotWindowList() const override;
    // Refills the General fit menu (18) from a fit library.
    void rebuildGeneralFitMenu(const GeneralFitTable &table);
    // Whether the visible layout window shows that plot window.
    bool layoutShowsPlotWindow(int plotWindowId) const override;
    // Repaints the visible layout where it shows that plot window; -1
    // repaints the whole layout.
    void updateLayoutForPlot(int plotWindowId) override;
    // 0 when handled or the current plot window is gone, -1 without one.
    int autoRefreshCurrentPlot(int a, int b, int c) override;
    // Clears the curve-fit results of every data window and of the current
    // plot's private data.
    void clearColumnFits(bool removeDrawnItems);
    // Takes a removed fit result's drawn item off the plot that shows it:
    // the current plot for data window -1, else the topmost plot window
    // that draws from the data window.
    void removeFitItemsFromPlots(int dataWindowId, int itemId, int fitKind) override;

    // What the document routines ask of the shell (ZPApplicationDocuments.cpp).
    WindowBase *newDataWindow(int columns, int rows, NewWindowFlags flags) override;
    void addRecentDocument(const QString &path) override;
    bool saveDocumentWindow(WindowBase *window, bool saveAs) override;

    // What plot windows read and ask of the application (ZPApplicationPlotWindowShell.cpp).
    int defaultArrowStyle() const override { return arrowStyle; }
    void setDefaultArrowStyle(int style) override { arrowStyle = style; }
    bool usesMetricUnits() const override { return metricUnits; }
    bool isAutoRefreshOn() const override { return autoLink; }
    bool isDataChangedSinceRefresh() const override { return dataChangedSinceRefresh; }
    PageSettings &plotPageSetup() override { return plotPageSettings; }
    void announcePlotUpdate() override;
    bool isOleItemClosing(int plotWindowId) const override;
    void requestOleItemClose(int plotWindowId) override;
    // The plot window's menu state and its style and embedding commands.
    void setGalleryShortcutForType(int plotType) override { moveGalleryShortcut(plotType); }
    void setGeneralFitsEnabled(bool on) override { setGeneralFitActionsEnabled(on); }
    void setGeneralFitChecked(int libraryEntry, bool on) override { setGeneralFitActionChecked(libraryEntry, on); }
    ImageExportOptions &oleCopySettings() override { return oleCopyOptions; }
    bool isOleItemEmbedded(int plotWindowId) const override;
    void registerOleCopy(int plotWindowId, const QString &name, const ImageExportOptions &settings,
                         bool linked) override;

public slots:
    // Opening and merging documents (ZPApplicationDocuments.cpp).
    void File_Open();
    void File_MergeData();

public slots:
    // Menu commands: each finds its target window and calls its operation.
    void File_NewDataWindow();
    void File_Close();
    void File_CloseNoSave();
    void File_Save();
    void File_SaveAs();
    void File_PageSetup();
    void File_NewLayout();
    void File_Print();
    void File_UpdateObject();
    void File_UpdateReturn();
    void File_OpenRecentFile(int which);
    void File_ClearRecentHistory();
    void File_AboutToShow();
    void File_AboutToHide();
    void File_ShowCloseWindow(bool visible, bool isShifted);
    void File_ShowOLEUpdatItems(bool visible);
    void File_ShowSaveWindow(bool visible);

    void Edit_EditorUndo();
    void Edit_EditorRedo();
    void ToolBarUndo();
    void ToolBarRedo();
    void Edit_Cut();
    void Edit_CutTitles();
    void Edit_Copy();
    void Edit_CopyTitles();
    void Edit_Paste();
    void Edit_PasteTitles();
    void Edit_Clear();
    void Edit_ClearTitles();
    void Edit_ClearData();
    void Edit_ToggleBinaryTextMode(bool checked);
    void Edit_Find();
    void Edit_FindAgain();
    void Edit_SelectAll();
    void Edit_AboutToShow();
    void Edit_AboutToHide();
    void Edit_ShowCutCopyPaste(bool visible, bool isShifted);
    void Edit_ShowUndoRedo(bool visible, bool editorMode);
    void Edit_SetCopyPlotText(bool restoreOriginal, bool selectionAvailable = false, bool isLayout = false);
    void Edit_SetBinaryMode(bool isBinaryMode);

    // File > Preferences... (commands/ZPApplicationPreferenceDialog.cpp)
    void preferenceDialog();

    void Layout_AboutToShow();

    void Data_ShowHidePostedNote();
    void Data_ShowHideDataTools();
    void Data_PlotUpdate();
    // Creates the column format window on its first show; afterwards shows
    // or hides it, with its menu entry checked to match.
    void Data_ShowHideColumnFormat(bool show);

    // Sort and slice of the front data window (commands/ZPApplicationSortSlice.cpp).
    void Function_AscendingSort();
    void Function_DescendingSort();
    void Function_Slice();

    // Data and Function menu commands on the front data window
    // (commands/ZPApplicationDataCommands.cpp).
    void Data_OverwriteMode();
    void Data_InsertMode();
    void Data_AppendColumns();
    void Data_InsertColumn();
    void Data_DeleteColumn();
    void Data_InsertRow();
    void Data_DeleteRow();
    void Data_AddRows();
    void Data_CompressRows();
    void Data_GoToCell();
    void Function_CreateSeries();
    void Function_Transpose();
    void Function_SummaryStats();
    void Function_Mask();
    void Function_Unmask();
    void Function_InvertMask();
    void Function_BinData();
    void Function_StudentT();
    void Function_Anova();
    void Function_Wilcoxon();
    void Function_KW();
    void Function_Friedman();

    void Windows_ShowHideClipboard();
    void Windows_ShowHideMacroCalc();
    void Windows_ShowHideFormulaEntry();
    void Windows_ShowHidePlotScript();
    void Windows_ShowAllPlots();
    void Windows_HideAllPlots();
    void Windows_CloseAllPlotWindows();
    void Windows_CloseAllDataWindows();
    void Windows_RenameWindow();
    void Windows_SelectHideWindowFromList(QAction *entry);
    void Windows_SelectDataWindowFromList(QAction *entry);
    void Windows_SelectPlotWindowFromList(QAction *entry);
    void Windows_ShowLayout();
    void Windows_OpenRecentLayout(int which);
    void Windows_ClearLayoutHistory();
    void Windows_AboutToShow();

    void Help_OpenHelp();
    void Help_Tutorial();
    void Help_Manual();
    void Help_GoToQuenvarSoftware();
    void Help_FormulaEntry();
    void Help_GenFitHelp();
    void Help_TextSpecialFormat();
    void Help_VariableSelection();

    // Preferences (commands/ZPApplicationPreferences.cpp) ---------------

    // The editor font and line-number setting of appSettings to every text
    // editor: the formula entry, the macro calculator, the data windows'
    // notes.
    void applyEditorSettings();
    // New default column widths (row heights) for every data window; the
    // columns (rows) there keep their sizes.
    void applyDefaultColumnWidth(int width);
    void applyDefaultRowHeight(int height);
    // Whether each tool window is shown and where it is, for the
    // preferences file.
    void gatherToolWindowStates(ToolWindowStates &states) const;

    // The plot window's operations as an item embedded in another program,
    // through the embedding bridge; without the bridge (a headless start)
    // no window is an item, and each does nothing and answers false.
    void registerOleItem(int plotWindowId, const QString &name, const ImageExportOptions &settings, bool linked);
    // The item's embedded flag (the first of its flags) and its closing
    // flag (the last).
    bool oleItemFirstFlag(int plotWindowId) const;
    bool oleItemLastFlag(int plotWindowId) const;
    // File > Update: tells the server the item changed.
    bool updateOleItem(int plotWindowId);
    // File > Update and Return: updates and closes the item.
    bool updateOleItemAndReturn(int plotWindowId);
    // A plot window's close: the item's close, deferred (option 1 updates
    // the container first).
    bool closeOleItem(int plotWindowId, int option);
    void setOleItemSettings(int plotWindowId, const ImageExportOptions &settings) override;

public:
    // Menu commands and the busy state (commands/ZPApplicationBusyGuard.cpp)
    // Connects a menu or tool-bar action to the slot of that signature; a
    // command that closes or changes data windows goes through the busy
    // check. False when the application has no such slot.
    bool connectCommand(QAction *action, const char *slot);
    // True when a long operation is running and the command of that slot
    // may not run now; a close or quit asks the operation to stop.
    bool refuseWhileBusy(const char *slot);
    // Makes a Text plot at once (visible or not) and answers its id through
    // plotRef, -1 when none was made. (commands/ZPApplicationGallery.cpp)
    void buildGalleryTextPLot(qint32 &plotRef, bool isVisible = true);
    // Runs macro number which over the front data window; true when nothing
    // ran or the run failed. (commands/ZPApplicationFitMacros.cpp)
    bool doRunAMacro(int which);

public slots:
    // Gallery, Plot, Curve Fit, Macros and Layout commands, and the File and
    // Edit commands of the macros, styles, notes and embedding
    // (commands/ZPApplicationGallery.cpp, ZPApplicationPlotCommands.cpp,
    // ZPApplicationFitMacros.cpp, ZPApplicationEditExtras.cpp,
    // ZPApplicationImportExport.cpp).
    void File_ImportNewMacros();
    void File_ImportAppendMacros();
    void File_ImportPlotStyle();
    void File_ImportProgramText();
    void File_ExportMacros();
    void File_ExportPlotStyle();
    void File_ExportProgramText();
    void Edit_Duplicate();
    void Edit_EditNote();
    void Edit_CopyOLEObject();
    void Edit_OLEObjSettings();
    void Gallery_PlotSelected(int plotType, bool isTemplatePlot = false);
    void Gallery_Line();
    void Gallery_Scatter();
    void Gallery_DoubleY();
    void Gallery_DoubleX();
    void Gallery_DoubleXY();
    void Gallery_HiLo();
    void Gallery_Step();
    void Gallery_Fill();
    void Gallery_Bubble();
    void Gallery_Prob();
    void Gallery_XYProb();
    void Gallery_Histogram();
    void Gallery_Box();
    void Gallery_HorizBar();
    void Gallery_StackBar();
    void Gallery_DoubleYBar();
    void Gallery_FloatingBar();
    void Gallery_Column();
    void Gallery_StackColumn();
    void Gallery_DoubleYColumn();
    void Gallery_FloatingColumn();
    void Gallery_Polar();
    void Gallery_Pie();
    void Gallery_Percentile();
    void Gallery_Dot();
    void Gallery_Summary();
    void Gallery_Function();
    void Gallery_Text();
    void Gallery_Template();
    void Plot_AxisOptions();
    void Plot_PlotOptions();
    void Plot_VariableSettings();
    void Plot_AutoLink(bool checked);
    void Plot_UpdatePlot();
    void Plot_DisplayLegend(bool checked);
    void Plot_DisplayTitle(bool checked);
    void Plot_DisplayEqn(bool checked);
    void Plot_TextOptions();
    void Plot_EditValueLabelFormat();
    void Plot_EditEqnLabelFormat();
    void Plot_ErrorBar(bool checked);
    void Plot_AddValues(bool checked);
    void Plot_OverlayMarkers(bool checked);
    void Plot_ExtractData();
    void Plot_SavePlotLayout();
    void Plot_ShowPlotSizeDialog();
    void Plot_ShowRulerGridDialog();
    void Plot_ShowHidePlotTools();
    void Plot_ShowPlotViewDialog();
    void Plot_AlignLeft();
    void Plot_AlignRight();
    void Plot_AlignTop();
    void Plot_AlignBottom();
    void Plot_AlignVCenter();
    void Plot_AlignHCenter();
    void Plot_ShiftLevelUp();
    void Plot_ShiftToFront();
    void Plot_ShiftLevelDown();
    void Plot_ShiftToBack();
    void Plot_GroupSelection();
    void Plot_UnGroupSelection();
    void Plot_EditSelectedObject();
    void Plot_EditColorPalette();
    void Plot_EditArrowHeads();
    void Fit_Linear();
    void Fit_Polynomial();
    void Fit_Exponential();
    void Fit_Logarithmic();
    void Fit_Power();
    void Fit_Weighted();
    void Fit_Spline();
    void Fit_Smooth();
    void Fit_Interpolate();
    void Fit_Options();
    void Fit_ExportAll();
    void Fit_CurveFitSelected(int value);
    void Fit_GeneralMenu(QAction *entry);
    void Macros_ShowMacroList();
    void Macros_ShowLibrary();
    void Layout_NewPosition();
    void Layout_SelectPlot(QAction *entry);
    void Layout_ArrangePlots();
    void Layout_SetBackground();

public slots:
    // Every setting the preferences file holds back to its default.
    void resetPreferenceFileDefaults();
    // Metric (true) or inches; unitSystemChanged only on a change.
    void setEnglishOrMetric(bool metric);
    // The data-entry and clipboard modes to their menu actions.
    void setAllMenuStates();

public slots:
    void notYetAction();
    void receiveWindowActivation(QWidget *widget);
    void receiveFrameHidden(QMdiSubWindow *frame);
    void updateMenus();

    void createNewFormulaEntryWin();
    void createNewMacroCalculatorWin();
    void createNewClipboardWin();
    void createNewPlotScriptWin(bool show = false);
    LayoutWindow *createNewLayoutWin(bool show = true);

    // Opens the queued document paths once start-up has finished.
    void receiveOpenFileEvent(bool printFiles);

    // Targets of the application's own signals; the command layer fills them.
    void openStartupFiles();
    void startFirstDataWindow();
    void receiveReadPreferencesError();
    void receiveAppQuit(bool save);
    void receiveUpdateLayout();
    void receiveAutoRefresh(int dataWindowId);
    void Macros_RunAMacro(int which);

signals:
    void windowActivation(QWidget *widget);
    void recentFontListModified();
    void unitSystemChanged();
    void sendPlotUpdate();
    void doUpdateLayout();
    void sendAppQuit(bool save);
    void sendAutoRefresh(int dataWindowId);
    void sendOpenStartupFiles();
    void sendCreateFirstDataWindow();
    void sendReadPreferencesError();

private:
    void initApplication();
    bool tablesReady() const;
    // The command layer: the action table, the menus, the shortcuts and
    // the enabled state of every action.
    void createActions();
    void createMenus();
    void applyShortcuts();
    void createContextActions();
    // Keeps a rebuilt list's entry under an action number while it lives.
    void registerListEntry(int id, QAction *entry);
    // Opens one of the program's own help documents; a missing one is
    // reported with its path.
    void openHelpDocument(const QString &folder, const QString &relative);
    // Deletes the windows the register still holds.
    void deleteRegisteredWindows();
    // Gives a tool window's sub-window its title bar without maximise.
    void setToolWindowFlags(QWidget *frame);
    // Action 175 shows and hides the undo history window.
    void connectUndoViewAction();

public:
    // The state, in construction order (destruction runs in reverse, after
    // the explicit deletions of the destructor).

    // Start-up
    bool started = false;
    bool filesPending = false;
    QVector<QString> pendingFiles;
    // The waiting paths whose start asked for them to be printed ("/P"):
    // the request stays with its paths, whichever open takes them (two
    // hand-overs met by one open, or one met by start-up's own open).
    QSet<QString> printRequested;
    // Paths handed over that name no file (missing, or a folder): reported
    // together with the next open of the queue, once for the whole batch.
    QVector<QString> unreadablePaths;
    bool openScheduled = false;
    StartupDelays startupDelays;
    bool oleStart = false;
    ZPSplash *splash = nullptr;
    qint32 menuKind = 10;   // window kind whose menu set is in force; 10 none
    bool quitting = false;
    bool busy = false;
    bool abortRequested = false;
    QPointer<MainWindow> mainWindow;

    // The tool-window slots of the window register
    QPointer<QWidget> columnFormatRef;
    QPointer<QWidget> macroCalculatorRef;
    QPointer<QWidget> undoViewRef;
    QPointer<QWidget> formulaEntryRef;
    QPointer<QWidget> clipboardRef;
    QPointer<QWidget> layoutRef;
    QPointer<QWidget> plotScriptRef;

    // Commands
    QPointer<QMenuBar> menuBar;   // made without parent; owned
    MenuStrings *menuStrings = nullptr;
    QHash<int, QAction *> actions;
    QHash<int, QMenu *> menus;
    MenuCmdKeys *menuCmdKeys = nullptr;
    // How data windows copy and cut: the binary block with the text (true)
    // or the text alone.
    bool binaryClipboardMode = true;

    // The window register: frames in stacking order (top last) and in
    // creation order (newest last), and the frames by window id.
    QVector<QPointer<QWidget>> windowList;
    QVector<QPointer<QWidget>> dataWindowStack;
    QVector<QPointer<QWidget>> plotWindowStack;
    QVector<QPointer<QWidget>> dataWindowsCreated;
    QVector<QPointer<QWidget>> plotWindowsCreated;
    QHash<int, QPointer<QWidget>> dataWindowsById;
    QHash<int, QPointer<QWidget>> plotWindowsById;

    RecentFileList recentLayouts;   // the Windows menu's layout history
    RecentFileList recentFiles;     // the File menu's history

    ZPIcons *icons = nullptr;       // owned
    ZPCursors *cursors = nullptr;   // owned
    DataWindowDefaults dataWindowDefaults;
    MiscStrings *miscStrings = nullptr;
    ErrorStrings *errorStrings = nullptr;
    TextSyntaxChars textSyntaxChars;
    AppSettings appSettings;
    QFont appFonts[AppFontCount];
    QStringList recentFonts;
    AppFolders appFolders;
    ToolWindowLayout startupWindows;
    FileTypes *fileTypes = nullptr;
    QVector<QColor> colorPalette;
    PlotFrameDefaults plotFrameDefaults;
    PlotSettings plotSettings;
    GeneralFitTable generalFits;
    QVector<QPointer<QAction>> generalFitActions;
    ObjectAttributes objectAttributes;   // drawing defaults of new objects
    qint32 arrowStyle = 0;               // and their arrow style

    PageSettings plotPageSettings;   // plots and the layout
    PageSettings textPageSettings;   // data windows and text windows
    PlotPaintOptions plotPaintOptions;   // lent to the plots; see updatePlotPaintOptions

    // Preferences
    qint32 preferenceValue = 1;
    bool autoHideOldPlots = false;
    bool askBeforeDisposingPlots = true;
    bool showPaperBoundary = true;
    bool limitPlotSizeToPaper = false;
    bool showPlotRulers = false;
    bool showPlotGrid = false;
    ZPTableDefaults tableDefaults;
    TestOptions testOptions;   // shared by the Student t and Wilcoxon dialogs
    ImageExportOptions imageExportOptions[2];   // clipboard pictures, exported files
    ImageExportOptions oleCopyOptions;          // Edit > Copy OLE Object
    bool metricUnits = false;
    bool autoLink = false;
    bool dataChangedSinceRefresh = false;
    bool identifyFlag = true;
    bool layoutUpdatePending = false;   // the layout is to be refreshed once documents are open

    // State of the File and Edit menus between showing and hiding
    bool fileMenuShiftHeld = false;
    bool editMenuShiftHeld = false;
    bool editMenuEditorMode = false;
    qint32 fileMenuWindowKind = 10;
    qint32 editMenuWindowKind = 10;

    QUndoGroup *undoGroup = nullptr;
    TextCodecList *textCodecs = nullptr;
    TextImportFormat textImportFormat;
    Calculator *calculator = nullptr;
    CalcEqnList *calcEqnList = nullptr;
    QString noteText;
    QHash<QChar, QChar> symbolFontMap;
    // The enhanced-metafile clipboard converter, made with the services and
    // deleted when they are taken back; owned.
    QVector<ZPWinEmf *> emfConverters;
    OleServer *oleServer = nullptr;
    // Makes the bridge on the transport (the program's own at start-up, one
    // in memory in the tests), replacing one made before.
    OleServer *startOleBridge(std::unique_ptr<BridgeTransport> transport);

private:
    std::unique_ptr<AppOleServerHost> m_oleHost;
    // Lends the tables, records, lookups, prompt service and the shell to
    // the libraries below, and takes them back.
    void lendServices();
    void takeBackServices();

    StartMode m_startMode;
    CoreServices m_coreServices;
    std::unique_ptr<PromptService> m_promptService;
    // The dialogs and the document opening of running programs.
    std::unique_ptr<DialogProgramServices> m_programServices;
    QRect m_screenAreaOverride;
};

