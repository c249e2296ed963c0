#include "core/WindowBase.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/VisibleFrameArea.h"

#include "core/WindowPlacement.h"

#include <QPointer>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QDebug>
#include <QFileInfo>

WindowBase::WindowBase(QWidget *parent, int kind)
    : QWidget(parent)
    , kind(kind)
{
}

WindowBase::~WindowBase() = default;

QString WindowBase::defaultWindowName()
{
    return tr("Default Window Name");
}

bool WindowBase::okToClose()
{
    return true;
}

void WindowBase::setWindowName(const QString &text)
{
    name = text.isEmpty() ? defaultWindowName() : text;
    setWindowTitle(name + QStringLiteral("[*]"));
}

void WindowBase::setFileName(const QString &path)
{
    const QString base = QFileInfo(path).completeBaseName();
    name = base.isEmpty() ? defaultWindowName() : base;
    setWindowTitle(name + QStringLiteral("[*]"));
    hasFile = true;
    filePath = path;
    setWindowFilePath(path);
}

void WindowBase::forgetFilePath()
{
    hasFile = false;
    canSaveInPlace = false;
    setWindowFilePath(QString());
}

void WindowBase::setModifiedFlag(bool on)
{
    modified = on;
    // Qt re-sends its change event (and the sub-window re-lays its title)
    // even when nothing changes; a sheet marks itself on every cell it sets.
    if (isWindowModified() != on)
        setWindowModified(on);
}

void WindowBase::adjustMenuState()
{
}

void WindowBase::setActiveUndoStack()
{
}

QUndoStack *WindowBase::undoStack() const
{
    return nullptr;
}

void WindowBase::adjustWindowPosition(bool restart)
{
    Q_UNUSED(restart);
    positionPending = false;
    if (QWidget *frame = windowFrameWidget(this))
        frame->move(50, 50);
    if (AppShell *shell = appShell())
        shell->raiseDocumentWindow(this);
}

void WindowBase::showTheWindow()
{
    if (QWidget *frame = windowFrameWidget(this))
        frame->show();
    if (AppShell *shell = appShell())
        shell->raiseDocumentWindow(this);
}

void WindowBase::hideTheWindow()
{
    QWidget *frame = windowFrameWidget(this);
    if (!frame)
        return;
    // Restored first, so that it comes back un-minimised when shown again.
    if (isWindowMinimized(this))
        showWindowNormal(this);
    frame->hide();
    frame->lower();
}

bool WindowBase::doClose(bool withoutSaving)
{
    Q_UNUSED(withoutSaving);
    showWindowNormal(this);
    showNotImplementedMessage();
    return false;
}

bool WindowBase::doSave()
{
    // Nothing was saved, so no close path may take the document for saved.
    showNotImplementedMessage();
    return true;
}

bool WindowBase::doSaveAs()
{
    showNotImplementedMessage();
    return false;
}

void WindowBase::doPageSetup()
{
    showNotImplementedMessage();
}

void WindowBase::doPrint()
{
    showNotImplementedMessage();
}

void WindowBase::doEditorAreaUndo()
{
    showNotImplementedMessage();
}

void WindowBase::doEditorAreaRedo()
{
    showNotImplementedMessage();
}

void WindowBase::doUndo()
{
}

void WindowBase::doRedo()
{
}

void WindowBase::doCut(bool withTitles)
{
    Q_UNUSED(withTitles);
    showNotImplementedMessage();
}

void WindowBase::doCopy(bool withTitles)
{
    Q_UNUSED(withTitles);
    showNotImplementedMessage();
}

void WindowBase::doPaste(bool withTitles)
{
    Q_UNUSED(withTitles);
    showNotImplementedMessage();
}

void WindowBase::doClear(bool withTitles)
{
    Q_UNUSED(withTitles);
    showNotImplementedMessage();
}

void WindowBase::doFind(bool again)
{
    Q_UNUSED(again);
    showNotImplementedMessage();
}

void WindowBase::doSelectAll()
{
    showNotImplementedMessage();
}

void WindowBase::doRename(QString newName)
{
    Q_UNUSED(newName);
    showNotImplementedMessage();
}

bool WindowBase::closeWindow(ZPWinSaveOptions option)
{
    QWidget *frame = windowFrameWidget(this);
    if (!frame)
        return true;
    const qint32 previous = closeOption;
    closeOption = option;
    // An accepted close deletes the window with its frame.
    const QPointer<WindowBase> self(this);
    const bool closed = frame->close();
    if (!closed && self)
        closeOption = previous;
    return closed;
}

void WindowBase::receiveWindowPositionMove()
{
}

void WindowBase::closeEvent(QCloseEvent *event)
{
    if (okToClose())
        event->accept();
    else
        event->ignore();
}

// Frame operations ----------------------------------------------------------

QWidget *windowFrameWidget(const QWidget *w)
{
    return w ? w->parentWidget() : nullptr;
}

QSize windowFrameSize(const QWidget *w)
{
    const QWidget *frame = windowFrameWidget(w);
    return frame ? frame->size() : QSize(-1, -1);
}

bool isWindowMaximized(const QWidget *w)
{
    const QWidget *frame = windowFrameWidget(w);
    return frame && (frame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool isWindowMinimized(const QWidget *w)
{
    const QWidget *frame = windowFrameWidget(w);
    return frame && (frame->windowState() & Qt::WindowMinimized);
}

void showWindowNormal(QWidget *w)
{
    QWidget *frame = windowFrameWidget(w);
    if (!frame)
        return;
    const Qt::WindowStates state = frame->windowState();
    for (Qt::WindowState bit : {Qt::WindowFullScreen, Qt::WindowMaximized, Qt::WindowMinimized}) {
        if (state & bit) {
            frame->setWindowState(state & ~bit);
            return;
        }
    }
}

void maximizeWindowFrame(QWidget *w)
{
    QWidget *frame = windowFrameWidget(w);
    if (!frame)
        return;
    Qt::WindowStates state = frame->windowState();
    state &= ~(Qt::WindowMinimized | Qt::WindowFullScreen);
    frame->setWindowState(state | Qt::WindowMaximized);
}

void resizeWindowFrame(WindowBase *w, const QSize &size)
{
    if (w)
        emit w->resizeWindow(size);
}

void showNotImplementedMessage()
{
    const QString text = WindowBase::tr("This action is not yet implemented.");
    showText(text);
}

bool isFloatingToolKind(int kind)
{
    return kind == WindowKind::ColumnFormat || kind == WindowKind::UndoHistory;
}

bool isFloatingToolKind(const WindowBase *w)
{
    return w && isFloatingToolKind(w->kind);
}

QRect screenAreaOfWidget(const QWidget *w)
{
    const QWidget *top = w ? w->window() : nullptr;
    QWindow *handle = top ? top->windowHandle() : nullptr;
    QScreen *screen = handle ? handle->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect availableScreenGeometry(const QWidget *w)
{
    if (const AppShell *shell = appShell())
        return shell->screenAreaOf(w);
    return screenAreaOfWidget(w);
}

void keepWindowOnScreen(WindowBase *window)
{
    QWidget *frame = windowFrameWidget(window);
    if (!frame)
        return;
    // Wholly inside what the frame may take (a larger frame shrinks to it).
    const QRect area = visibleFrameArea(frame);
    QRect geometry = frame->frameGeometry();
    QPoint pos;
    if (positionKeptInArea(geometry, area, pos))
        geometry.moveTopLeft(pos);
    const QRect kept = rectKeptInside(geometry, area);
    if (kept.size() != geometry.size())
        resizeWindowFrame(window, kept.size());
    if (kept.topLeft() != frame->pos())
        frame->move(kept.topLeft());
}

void fitWindowToScreen(WindowBase *window)
{
    QWidget *frame = windowFrameWidget(window);
    if (!frame)
        return;
    const QRect area = visibleFrameArea(frame);
    QSize size;
    if (sizeFittedToArea(frame->frameGeometry().size(), area, size))
        resizeWindowFrame(window, size);
}
