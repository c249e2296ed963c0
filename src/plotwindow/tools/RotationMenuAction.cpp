/*
 * Stores the chosen entry's number as the holder's value, then signals it.
 */
#include "plotwindow/tools/RotationMenuAction.h"

#include <QAction>

void RotationMenuAction::actionTriggered(QAction *action)
{
    if (!action)
        return;
    choose(qint16(action->data().toInt()));
    emit rotationMenuActionTriggered(value());
}
