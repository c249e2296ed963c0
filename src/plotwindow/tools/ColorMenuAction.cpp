#include "plotwindow/tools/ColorMenuAction.h"

void ColorMenuAction::actionTriggered(int colorIndex)
{
    // The pop-up answers -1 when it closes without a choice.
    if (colorIndex < 0)
        return;
    choose(qint16(colorIndex));
    emit colorMenuActionTriggered(value());
}
