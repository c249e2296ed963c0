/*
 * Installs itself as an event filter on each watched widget; returning true for a wheel event ends
 * its delivery before the widget's own handler runs.
 */
#include "dialogs/ComboWheelFilter.h"

#include <QEvent>
#include <QWidget>

ComboWheelFilter::ComboWheelFilter(QObject *parent)
    : QObject(parent)
{
}

ComboWheelFilter::~ComboWheelFilter() = default;

void ComboWheelFilter::watch(QWidget *widget)
{
    if (widget)
        widget->installEventFilter(this);
}

bool ComboWheelFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel)
        return true;
    return QObject::eventFilter(watched, event);
}
