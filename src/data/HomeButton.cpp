/*
 * Swaps the Home button's picture on press and release; the release also emits HomeButtonPressed.
 */
#include "data/HomeButton.h"

#include "core/AppServices.h"

#include <QIcon>
#include <QLabel>

HomeButton::HomeButton(QObject *parent)
    : QObject(parent)
{
}

QPixmap HomeButton::homePixmap(bool pressed)
{
    return appIcon(pressed ? 39 : 38).pixmap(QSize(48, 28), QIcon::Normal);
}

void HomeButton::setHomeButtonNormal()
{
    // homeLabel is a QPointer, so it turns null once the label is deleted.
    if (homeLabel)
        homeLabel->setPixmap(homePixmap(false));
    // The grid goes home even when the label has gone.
    emit HomeButtonPressed();
}

void HomeButton::setHomeButtonPressed()
{
    if (homeLabel)
        homeLabel->setPixmap(homePixmap(true));
}
