#pragma once

#include "app/AppFolders.h"
#include "app/AppFonts.h"
#include "app/AppSettings.h"
#include "app/DataWindowDefaults.h"
#include "app/ImageExportOptions.h"
#include "app/SingleApplication.h"
#include "app/TextSyntaxChars.h"
#include "app/ToolWindowLayout.h"
#include "fit/GeneralFitTable.h"
#include "objects/ObjectAttributes.h"
#include "objects/ZPTableDefaults.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotSettings.h"

#include <QChar>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QMessageBox>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QVector>

#include <memory>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QUndoGroup;
class QWidget;
class CalcEqnList;
class Calculator;
class ErrorStrings;
class FileTypes;
class MenuCmdKeys;
class MenuStrings;
class MiscStrings;
class OleServer;
class PromptService;
class TextCodecList;
class ZPCursors;
class ZPIcons;
class ZPSplash;
class ZPWinEmf;

// The one application object. It holds the application-wide state (text
// tables, icons, cursors, actions and menus, defaults for new documents,
// palette, fonts, folders, the undo group, the calculator) and the small
// services every subsystem reaches through it: texts, messages and
// questions by number, icons, cursors, actions and menus by number.
//
// Constructed with StartMode::Headless it builds all of that and nothing
// else: no splash, no windows, no timers, no single-instance hand-over, so
// tests can drive the program without a screen or a modal box.
class ZPApplication : public SingleApplication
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
    void setColorPalette(const QVector<QColor> &palette);

    // The recent-font list: newest first, at most 15, no duplicates.
    void addRecentFont(const QString &family, bool notify);
    void addRecentFonts(const QVector<QString> &families, bool notify);
    // Fills the list from the installed families (all of the font
    // database when none are given) and the application fonts.
    void initRecentFonts();
    void initRecentFonts(const QStringList &installedFamilies);
    void notifyRecentFontsChanged();

    void setAutoLink(bool on);
    void setDataChangedSinceRefresh(bool changed);
    void setIdentifyFlag(bool on);
    void setLibraryModified(bool modified);
    void setStyleModified(bool modified);
    void setShowPaperBoundary(bool show);
    void setLimitPlotSizeToPaper(bool limit);
    void setGeneralFitActionChecked(int index, bool checked);
    void setGeneralFitActionsEnabled(bool enabled);
    void debugMessage(const QString &text) const;

    // Message boxes and questions, all through the prompt service.
    // ErrorStrings message id.
    void showErrorMessage(int id, QWidget *parent = nullptr);
    // ErrorStrings message id with %1 replaced by arg.
    void showErrorMessageArg(int id, const QString &arg, QWidget *parent = nullptr);
    void showText(const QString &text, QWidget *parent = nullptr);
    // True for OK.
    bool confirmOkCancel(const QString &text, QWidget *parent = nullptr);
    // True for Yes.
    bool askYesNo(const QString &text, QWidget *parent = nullptr);
    // MiscStrings question id, with %1 replaced by arg in the second form:
    // 0 Save, 1 Cancel (also Escape or closing the box), 2 Discard.
    int askSaveOrDiscard(int id, QWidget *parent = nullptr);
    int askSaveDiscardCancel(int id, const QString &arg, QWidget *parent = nullptr);
    QMessageBox::StandardButton askQuestion(const QString &text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            QWidget *parent = nullptr);
    static void beep();

public slots:
    void notYetAction();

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
    void setAllMenuStates();

public:
    // The state, in construction order (destruction runs in reverse, after
    // the explicit deletions of the destructor).

    // Start-up
    bool started = false;
    bool filesPending = false;
    QVector<QString> pendingFiles;
    bool openScheduled = false;
    bool oleStart = false;
    ZPSplash *splash = nullptr;
    qint32 menuKind = 10;   // window kind whose menu set is in force; 10 none
    bool quitting = false;
    bool busy = false;
    bool abortRequested = false;
    QPointer<QMainWindow> mainWindow;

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

    // The window register: frames in stacking order (top last) and in
    // creation order (newest last), and the frames by window id.
    QVector<QPointer<QWidget>> windowList;
    QVector<QPointer<QWidget>> dataWindowStack;
    QVector<QPointer<QWidget>> plotWindowStack;
    QVector<QPointer<QWidget>> dataWindowsCreated;
    QVector<QPointer<QWidget>> plotWindowsCreated;
    QHash<int, QPointer<QWidget>> dataWindowsById;
    QHash<int, QPointer<QWidget>> plotWindowsById;

    // (The recent layouts and recent files lists join here.)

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
    QVector<PlotFrameGeometry> plotFrameDefaults;
    PlotSettings plotSettings;
    GeneralFitTable generalFits;
    QVector<QPointer<QAction>> generalFitActions;
    ObjectAttributes objectAttributes;   // drawing defaults of new objects
    qint32 arrowStyle = 0;               // and their arrow style

    // (The page settings of plots and of text documents join here.)

    // Preferences
    qint32 preferenceValue = 1;
    bool autoHideOldPlots = false;
    bool askBeforeDisposingPlots = true;
    bool showPaperBoundary = true;
    bool limitPlotSizeToPaper = false;
    bool showPlotRulers = false;
    bool showPlotGrid = false;
    ZPTableDefaults tableDefaults;
    ImageExportOptions imageExportOptions[2];   // clipboard pictures, exported files
    bool metricUnits = false;
    bool autoLink = false;
    bool dataChangedSinceRefresh = false;
    bool identifyFlag = true;

    // State of the File and Edit menus between showing and hiding
    bool fileMenuShiftHeld = false;
    bool editMenuShiftHeld = false;
    bool editMenuEditorMode = false;
    qint32 fileMenuWindowKind = 10;
    qint32 editMenuWindowKind = 10;

    QUndoGroup *undoGroup = nullptr;
    TextCodecList *textCodecs = nullptr;
    // (The text import format joins here.)
    Calculator *calculator = nullptr;
    CalcEqnList *calcEqnList = nullptr;
    QString noteText;
    QHash<QChar, QChar> symbolFontMap;
    QVector<ZPWinEmf *> emfConverters;
    OleServer *oleServer = nullptr;

private:
    StartMode m_startMode;
    std::unique_ptr<PromptService> m_promptService;
};
