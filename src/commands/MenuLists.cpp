/*
 * Empties a menu from a copied action list, since each removal changes the menu's own; entries
 * parented elsewhere survive.
 */
#include "commands/MenuLists.h"

#include <QAction>
#include <QMenu>

void clearMenuLater(QMenu *menu)
{
    if (!menu)
        return;
    const QList<QAction *> entries = menu->actions();
    for (QAction *a : entries) {
        menu->removeAction(a);
        if (a->parent() == menu)
            a->deleteLater();
    }
}
