/*
 * Keeps the picked entry's number, -1 included, and then signals it.
 */
#include "plotwindow/tools/SizeMenuAction.h"

#include <QAction>

void SizeMenuAction::actionTriggered(QAction *action)
{
    if (!action)
        return;
    choose(qint16(action->data().toInt()));
    emit sizeMenuActionTriggered(value());
}
