#include "plotwindow/pickers/StylePopupMenu.h"

#include <QMenu>
#include <QPointer>
#include <QWidgetAction>

#include <memory>

namespace {

StylePopupMenu::Runner &runner()
{
    static StylePopupMenu::Runner r;
    return r;
}

} // namespace

void StylePopupMenu::run(QWidgetAction *action, const QPoint &globalPos)
{
    if (!action)
        return;
    // The action's parent (the tool) may go while the menu runs and take
    // the action with it.
    QPointer<QWidgetAction> owned(action);
    auto menu = std::make_unique<QMenu>();
    menu->addAction(action);
    exec(*menu, globalPos);
    // The action goes first: it deletes the pop-up it made for the menu.
    delete owned.data();
    menu.reset();
}

void StylePopupMenu::exec(QMenu &menu, const QPoint &globalPos)
{
    if (runner())
        runner()(menu, globalPos);
    else
        menu.exec(globalPos);
}

void StylePopupMenu::setRunner(Runner r)
{
    runner() = std::move(r);
}
