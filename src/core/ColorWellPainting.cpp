#include "core/ColorWellPainting.h"

#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>

QRect colorWellSwatchRect(const QIcon &icon, const QRect &buttonRect)
{
    // The same rectangle QIcon::paint puts the picture in.
    const QSize picture = icon.isNull() ? ColorWellPictureSize : icon.actualSize(buttonRect.size());
    const QRect drawn = QStyle::alignedRect(QGuiApplication::layoutDirection(), Qt::AlignCenter,
                                            picture.boundedTo(buttonRect.size()), buttonRect);
    return drawn.adjusted(7, 8, -7, -8);
}

void paintColorWell(QPainter &painter, const QIcon &icon, const QRect &buttonRect, const QRect &updateRect,
                    const QColor &color)
{
    icon.paint(&painter, buttonRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    if (!color.isValid() || !updateRect.isValid())
        return;
    const QRect part = colorWellSwatchRect(icon, buttonRect).intersected(updateRect);
    if (part.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(part, color);
}
