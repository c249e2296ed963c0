/*
 * Turns the picked entry into a new set of flags, then signals the result.
 */
#include "plotwindow/tools/StyleMenuAction.h"

#include <QAction>

void StyleMenuAction::actionTriggered(QAction *action)
{
    if (!action)
        return;
    const int bit = action->data().toInt();
    choose(bit == 0 ? qint16(0) : qint16(value() ^ bit));
    emit styleMenuActionTriggered(value());
}
