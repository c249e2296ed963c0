#include "plotwindow/tools/PlotToolButton.h"

#include <QMouseEvent>

void PlotToolButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base presses the button again, so the release still clicks.
    QToolButton::mouseDoubleClickEvent(event);
    if (event->buttons() == Qt::LeftButton)
        emit buttonDblClick();
}
