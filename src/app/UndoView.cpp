/*
 * Builds a window around a QUndoView bound to the application's undo group, so the list follows
 * whichever stack is active there. Both close paths go through the application's
 * showHideUndoView(), and the destructor tells the application to forget the view. Placement
 * happens once, on the first show after the native window exists.
 */
#include "app/UndoView.h"

#include "app/ZPApplication.h"
#include "calc/ToolWindowHelpers.h"

#include <QAction>
#include <QShowEvent>
#include <QUndoView>
#include <QVBoxLayout>

namespace {

// Where the preferences remember the undo history window.
constexpr int RememberedPositionIndex = 5;

} // namespace

UndoView::UndoView(QWidget *parent)
    : WindowBase(parent, WindowKind::NoKind)
{
    kind = WindowKind::UndoHistory;
    view = new QUndoView(this);
    layout = new QVBoxLayout;
    firstShow = true;
    menuChecked = false;
    setAttribute(Qt::WA_DeleteOnClose);
    ZPApplication *app = ZPApplication::instance();
    // "History"
    setWindowName(app ? app->miscString(8) : QString());
    if (app)
        view->setGroup(app->undoGroup);
    layout->addWidget(view);
    setLayout(layout);
}

UndoView::~UndoView()
{
    if (ZPApplication *app = ZPApplication::instance())
        app->forgetUndoView();
}

bool UndoView::okToClose()
{
    if (ZPApplication *app = ZPApplication::instance())
        app->showHideUndoView(false);
    // False refuses the close, so only the hiding above takes effect.
    return false;
}

bool UndoView::doClose(bool withoutSaving)
{
    Q_UNUSED(withoutSaving);
    if (ZPApplication *app = ZPApplication::instance())
        app->showHideUndoView(false);
    return true;
}

void UndoView::checkUndoViewMenu(bool on)
{
    if (ZPApplication *app = ZPApplication::instance()) {
        if (QAction *a = app->action(175))
            a->setChecked(on);
    }
    // Recorded even when there is no application or no action 175.
    menuChecked = on;
}

void UndoView::adjustWindowPosition(bool restart)
{
    Q_UNUSED(restart);
    // positionPending stays set: the window does not remember its moves.
    placeToolWindowCentred(this, RememberedPositionIndex);
}

void UndoView::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // A show event that arrives before the native window is created leaves firstShow set, so a
    // later one does the placing.
    if (firstShow && testAttribute(Qt::WA_WState_Created)) {
        firstShow = false;
        fitWindowToScreen(this);
        adjustWindowPosition(false);
    }
}
