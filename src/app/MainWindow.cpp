/*
 * Builds the main window from a table of tool buttons and passes its events on to the application
 * object. Buttons are kept by number, and the show and enable calls find them by that number.
 * Without an application object the window still builds, but with no icons, texts or connections.
 * Closing the window starts a quit unless one is already running.
 */
#include "app/MainWindow.h"

#include "app/MainSubWindow.h"
#include "app/ZPApplication.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMetaMethod>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

namespace {

// One tool bar button or spacer; the table below lists them from left to right.
struct ToolButtonEntry
{
    // Key into toolButtons; the button ranges shown and hidden together rely on these numbers.
    int button;
    int textId;           // MenuStrings number; -1 for a spacer
    int iconId;
    const char *command;  // slot of the application; null for a spacer
};

const ToolButtonEntry kToolButtons[] = {
    {1, 9, 196, "File_NewDataWindow()"},
    {2, 10, 197, "File_Open()"},
    {3, 16, 198, "File_Save()"},
    {4, 31, 199, "File_Print()"},
    {5, -1, 213, nullptr},
    {6, 47, 200, "Edit_Cut()"},
    {7, 49, 201, "Edit_Copy()"},
    {8, 54, 202, "Edit_Paste()"},
    {9, 56, 203, "Edit_Clear()"},
    {10, 60, 206, "Edit_Find()"},
    {11, 61, 207, "Edit_FindAgain()"},
    {12, -1, 213, nullptr},
    {13, 45, 204, "ToolBarUndo()"},
    {14, 46, 205, "ToolBarRedo()"},
    {15, -1, 213, nullptr},
    {16, 177, 208, "Plot_GroupSelection()"},
    {17, 178, 209, "Plot_UnGroupSelection()"},
    {18, 174, 210, "Plot_ShiftToFront()"},
    {19, 176, 211, "Plot_ShiftToBack()"},
    {20, -1, 213, nullptr},
    {21, 2, 212, "Help_OpenHelp()"},
};

// The order in which the buttons are connected to their commands.
const int kConnectionOrder[] = {1, 2, 3, 4, 13, 14, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 21};

// Null for a number not in the table. The constructor uses the result unchecked, so the connection
// order may name only table buttons that have a command; the spacers 5, 12, 15 and 20 are left out
// of it.
const ToolButtonEntry *entryOf(int button)
{
    for (const ToolButtonEntry &e : kToolButtons) {
        if (e.button == button)
            return &e;
    }
    return nullptr;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags())
{
    ZPApplication *app = ZPApplication::instance();

    mdiArea = new QMdiArea;
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Going to the next or previous sub-window follows the stacking, not the order of creation.
    mdiArea->setActivationOrder(QMdiArea::StackingOrder);

    toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setMovable(false);

    for (const ToolButtonEntry &e : kToolButtons) {
        const QIcon icon = app ? app->icon(e.iconId) : QIcon();
        const QString text = e.textId >= 0 && app ? app->menuString(e.textId) : QString();
        QAction *a = toolBar->addAction(icon, text);
        // A spacer is an ordinary action with its own icon, disabled so that it cannot be chosen.
        // Being in toolButtons, it can be hidden with its group.
        if (!e.command)
            a->setEnabled(false);
        toolButtons.insert(e.button, a);
    }
    addToolBar(toolBar);

    if (app) {
        // A command the application does not offer yet says so when chosen.
        for (int button : kConnectionOrder) {
            const ToolButtonEntry *e = entryOf(button);
            QAction *a = toolButtons.value(button);
            if (!app->connectCommand(a, e->command))
                connect(a, &QAction::triggered, app, &ZPApplication::notYetAction);
        }
    }

    setCentralWidget(mdiArea);

    if (app) {
        // Slots run in the order of connection, so the activation is handled before the menus are
        // updated.
        connect(mdiArea, &QMdiArea::subWindowActivated, app, &ZPApplication::receiveWindowActivation);
        connect(mdiArea, &QMdiArea::subWindowActivated, app, &ZPApplication::updateMenus);
    }

    // On an available area of 2000 x 1000 the window becomes 1900 x 900 and its corner lies 50
    // pixels in from the left and the top. Without an application the rectangle is null and the
    // window is not moved.
    const QRect screen = app ? app->primaryScreenArea() : QRect();
    resize(int(screen.width() * 0.95), int(screen.height() * 0.90));
    // Centred in the screen's available area, so that its share leaves room
    // for the window's frame on every side and all of it can be reached
    // (stored settings may place it later).
    if (screen.isValid())
        move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);

    setAcceptDrops(true);
}

MainWindow::~MainWindow() = default;

QMdiSubWindow *MainWindow::addDocumentWindow(QWidget *window)
{
    if (!window)
        return nullptr;
    // Read before setWidget, after which the frame's layout governs the window's size.
    const QSize size = window->size();
    auto *sub = new MainSubWindow;
    sub->setWidget(window);
    // Closing the frame deletes it together with the window inside, its child by then; pointers to
    // either must not be used after that.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    mdiArea->addSubWindow(sub, Qt::WindowFlags());
    sub->resize(size);
    if (ZPApplication *app = ZPApplication::instance())
        connect(sub, &MainSubWindow::frameHidden, app, &ZPApplication::receiveFrameHidden);
    return sub;
}

QMdiSubWindow *MainWindow::activeSubWindow() const
{
    return mdiArea->activeSubWindow();
}

void MainWindow::setActiveSubWindow(QMdiSubWindow *sub)
{
    mdiArea->setActiveSubWindow(sub);
}

QRect MainWindow::documentAreaGeometry() const
{
    return mdiArea->geometry();
}

void MainWindow::setToolButtonEnabled(int button, bool on)
{
    if (QAction *a = toolButtons.value(button))
        a->setEnabled(on);
}

void MainWindow::setToolButtonVisible(int button, bool on)
{
    if (QAction *a = toolButtons.value(button))
        a->setVisible(on);
}

void MainWindow::setButtonRangeVisible(int first, int last, bool on)
{
    // Both ends are included.
    for (int button = first; button <= last; ++button)
        setToolButtonVisible(button, on);
}

void MainWindow::showEditButtons(bool on)
{
    // Starts at the spacer 5, so the gap before the group goes with it.
    setButtonRangeVisible(5, 9, on);
}

void MainWindow::showFindButtons(bool on)
{
    // This group has no spacer of its own: with the edit buttons hidden, Find follows Print
    // directly.
    setButtonRangeVisible(10, 11, on);
}

void MainWindow::showUndoButtons(bool on)
{
    // Spacer 12, then Undo and Redo.
    setButtonRangeVisible(12, 14, on);
}

void MainWindow::showArrangeButtons(bool on)
{
    // Spacer 15 and the four arrange commands. Spacer 20 and Help belong to no group and stay
    // visible.
    setButtonRangeVisible(15, 19, on);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the main window is quitting: unsaved work is settled and the
    // preferences written first, unless the quit path itself is closing it.
    ZPApplication *app = ZPApplication::instance();
    // Taken once at the start, so that the last step goes by the state before the sub-windows
    // closed. It also covers a missing application, which keeps the later uses of app from meeting
    // null.
    const bool byQuitPath = !app || app->quitting;
    if (!byQuitPath && !app->mainWindowMayClose()) {
        // A refusal comes before any sub-window is closed, so the document area stays as it was.
        event->ignore();
        return;
    }
    mdiArea->closeAllSubWindows();
    event->accept();
    // Skipped when the quit path is closing the window, or the quit would be started a second time
    // from within itself.
    if (!byQuitPath)
        app->quitApplication(false);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    // Moves arrive only after the enter event was accepted, so the URLs are not tested again.
    event->acceptProposedAction();
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

QStringList MainWindow::localFilePaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        // A web link or another non-file URL has no path to open.
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    const QStringList paths = localFilePaths(data->urls());
    // The drop is accepted even if no local path is left: dropping just a web link opens nothing.
    event->acceptProposedAction();
    if (!paths.isEmpty()) {
        if (ZPApplication *app = ZPApplication::instance())
            app->openDroppedFiles(paths);
    }
}
