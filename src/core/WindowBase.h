#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QUndoStack;

// The option of a close in progress: 0 ask before closing a modified
// window, 1 save without asking, 2 close without saving.
using ZPWinSaveOptions = int;

namespace WinSaveOption {
constexpr ZPWinSaveOptions AskWhenModified = 0;
constexpr ZPWinSaveOptions SaveWithoutAsking = 1;
constexpr ZPWinSaveOptions CloseWithoutSaving = 2;
} // namespace WinSaveOption

// Window kinds. AnyKind is only asked for, never stored; NoKind is the
// answer of every kind query that finds no window.
namespace WindowKind {
constexpr int Data = 0;
constexpr int Plot = 1;
constexpr int Layout = 2;
constexpr int FormulaEntry = 3;
constexpr int MacroCalculator = 4;
constexpr int PlotScript = 5;
constexpr int Clipboard = 6;
constexpr int ColumnFormat = 7;
constexpr int UndoHistory = 8;
constexpr int AnyKind = 9;
constexpr int NoKind = 10;
} // namespace WindowKind

// The base of every document and tool window. It holds the window's kind,
// name, document file and modified flag and the option of a close in
// progress, and gives every command operation a base behaviour, so that a
// command a window kind does not implement says so instead of failing.
//
// A window lives inside a frame, its parent widget (the sub-window of the
// main window's document area); without a parent it has no frame and the
// frame operations do nothing.
class WindowBase : public QWidget
{
    Q_OBJECT
public:
    WindowBase(QWidget *parent, int kind);
    ~WindowBase() override;

    // True lets a close go ahead. Tool windows hide themselves and refuse.
    virtual bool okToClose();

    // name = text, or "Default Window Name" when empty; title = name + "[*]".
    void setWindowName(const QString &text);
    // The window takes its name from the complete base name of the path and
    // the path as its document file.
    void setFileName(const QString &path);
    // The window no longer has a file it may save to; name, title and
    // filePath stay.
    void forgetFilePath();
    void setModifiedFlag(bool on);

    static QString defaultWindowName();

public slots:
    virtual void adjustMenuState();
    virtual void setActiveUndoStack();
public:
    // The window's own undo stack, which the shell adds to the
    // application's undo group when it registers the window; null for
    // windows without one.
    virtual QUndoStack *undoStack() const;
public slots:
    // First placement: at (50, 50), brought to the front. restart asks a
    // concrete placement to begin its sequence of positions again.
    virtual void adjustWindowPosition(bool restart = false);
    virtual void showTheWindow();
    virtual void hideTheWindow();
    // True when the window closed.
    virtual bool doClose(bool withoutSaving = false);
    // True when the document was NOT saved (failure or cancel).
    virtual bool doSave();
    virtual bool doSaveAs();
    virtual void doPageSetup();
    virtual void doPrint();
    virtual void doEditorAreaUndo();
    virtual void doEditorAreaRedo();
    virtual void doUndo();
    virtual void doRedo();
    virtual void doCut(bool withTitles = false);
    virtual void doCopy(bool withTitles = false);
    virtual void doPaste(bool withTitles = false);
    virtual void doClear(bool withTitles = false);
    virtual void doFind(bool again = false);
    virtual void doSelectAll();
    virtual void doRename(QString newName = QString());
    // Closes the window's frame, which asks okToClose with option standing
    // in closeOption; an accepted close deletes the window with its frame.
    // True when the window closed or has no frame.
    virtual bool closeWindow(ZPWinSaveOptions option = WinSaveOption::AskWhenModified);
    // Called by the frame after every move once the window has been placed.
    virtual void receiveWindowPositionMove();

signals:
    // The frame takes this size (decorations included).
    void resizeWindow(QSize size);

protected:
    // The tool windows' close: refused (and the event ignored) when
    // okToClose says no.
    void closeEvent(QCloseEvent *event) override;

public:
    qint32 kind;
    bool modified = false;
    qint32 closeOption = 0;
    bool hasFile = false;
    bool canSaveInPlace = false;
    QString name;
    QString filePath;
    bool positionPending = true;
};

// Frame operations on any window; each does nothing or answers "none" for
// a null window or one without a frame.
QWidget *windowFrameWidget(const QWidget *w);
// Invalid (-1 by -1) without a frame.
QSize windowFrameSize(const QWidget *w);
// Maximised or full screen.
bool isWindowMaximized(const QWidget *w);
bool isWindowMinimized(const QWidget *w);
// Takes exactly one state off the frame: full screen, else maximised, else
// minimised.
void showWindowNormal(QWidget *w);
void maximizeWindowFrame(QWidget *w);
// The frame, not the window inside it, takes the size.
void resizeWindowFrame(WindowBase *w, const QSize &size);
void showNotImplementedMessage();
// The available area of the screen that shows w's window (the primary
// screen's when there is none).
QRect screenAreaOfWidget(const QWidget *w);
// The same through the application, which tests give a fixed area.
QRect availableScreenGeometry(const QWidget *w);
// Moves a window's frame back inside its screen's available area.
void keepWindowOnScreen(WindowBase *window);
// Shrinks a window's frame to fit its screen's available area.
void fitWindowToScreen(WindowBase *window);
// The floating tool windows: column format and undo history.
bool isFloatingToolKind(int kind);
bool isFloatingToolKind(const WindowBase *w);
