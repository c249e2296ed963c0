#include "app/MainSubWindow.h"

#include "core/WindowBase.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QMoveEvent>

MainSubWindow::MainSubWindow(QWidget *parent)
    : QMdiSubWindow(parent, Qt::WindowFlags())
{
    connect(this, &QMdiSubWindow::windowStateChanged, this, &MainSubWindow::receiveWindowStateChanged);
}

MainSubWindow::~MainSubWindow()
{
    // The base destructor reports the last state change of an active
    // sub-window, when this part of the object is already gone.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, &MainSubWindow::receiveWindowStateChanged);
}

void MainSubWindow::getResizeWindow(QSize size)
{
    resize(size);
}

void MainSubWindow::receiveWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    auto *window = qobject_cast<WindowBase *>(widget());
    if (!window)
        return;
    if ((oldState & Qt::WindowMaximized) && !(newState & Qt::WindowMaximized)) {
        // A window maximised before it was ever placed is placed now.
        if (window->positionPending)
            window->adjustWindowPosition(false);
        return;
    }
    switch (window->kind) {
    case WindowKind::FormulaEntry:
    case WindowKind::MacroCalculator:
    case WindowKind::ColumnFormat:
    case WindowKind::UndoHistory:
        // Tool windows are never maximised.
        if (newState & (Qt::WindowMaximized | Qt::WindowFullScreen))
            showWindowNormal(window);
        break;
    default:
        break;
    }
}

void MainSubWindow::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    // Moves before the first placement are not the user's.
    auto *window = qobject_cast<WindowBase *>(widget());
    if (window && !window->positionPending)
        window->receiveWindowPositionMove();
}

void MainSubWindow::closeEvent(QCloseEvent *event)
{
    // Closes the window inside first; its refusal refuses this close.
    QMdiSubWindow::closeEvent(event);
}

void MainSubWindow::hideEvent(QHideEvent *event)
{
    QMdiSubWindow::hideEvent(event);
    if (!event->spontaneous())
        emit frameHidden(this);
}
