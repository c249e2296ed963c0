/*
 * Stores the triggered entry's alignment code in the holder, then signals it.
 */
#include "plotwindow/tools/AlignMenuAction.h"

#include <QAction>

void AlignMenuAction::actionTriggered(QAction *action)
{
    if (!action)
        return;
    choose(qint16(action->data().toInt()));
    emit AlignMenuActionTriggered(value());
}
