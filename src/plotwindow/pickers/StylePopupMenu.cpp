#include "plotwindow/pickers/StylePopupMenu.h"

#include <QMenu>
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
    std::unique_ptr<QWidgetAction> owned(action);
    auto menu = std::make_unique<QMenu>();
    menu->addAction(action);
    if (runner())
        runner()(*menu, globalPos);
    else
        menu->exec(globalPos);
    // The action goes first: it deletes the pop-up it made for the menu.
    owned.reset();
    menu.reset();
}

void StylePopupMenu::setRunner(Runner r)
{
    runner() = std::move(r);
}
