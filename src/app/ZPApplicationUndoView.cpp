// The undo history window: made on its first show, afterwards only shown
// and hidden, with its menu entry (action 175) checked to match.

#include "app/ZPApplication.h"

#include "app/MainSubWindow.h"
#include "app/UndoView.h"

#include <QAction>

UndoView *ZPApplication::undoView() const
{
    return qobject_cast<UndoView *>(windowBaseFor(undoViewRef));
}

void ZPApplication::showHideUndoView(bool show)
{
    if (show && !undoViewRef) {
        addWindow(new UndoView, false);
        // A title bar with close button that stays above the documents.
        if (auto *sub = qobject_cast<MainSubWindow *>(undoViewRef.data())) {
            sub->setWindowFlags(Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint
                                | Qt::WindowShadeButtonHint | Qt::WindowStaysOnTopHint
                                | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
        }
    }
    UndoView *view = undoView();
    if (view) {
        view->checkUndoViewMenu(show);
        if (show) {
            // A maximised front window would cover it.
            restoreFrontWindow();
            view->showTheWindow();
            return;
        }
        view->hideTheWindow();
    } else {
        // The entry must not stay checked for a window that is not there.
        if (QAction *a = action(175))
            a->setChecked(false);
        if (show)
            return;
    }
    raiseDocumentWindow(frontDocumentWindow());
}

void ZPApplication::connectUndoViewAction()
{
    QAction *a = action(175);
    if (!a)
        return;
    // The checkable entry's new state is the request: checked shows.
    disconnect(a, &QAction::triggered, this, &ZPApplication::notYetAction);
    connect(a, &QAction::triggered, this, &ZPApplication::showHideUndoView);
}
