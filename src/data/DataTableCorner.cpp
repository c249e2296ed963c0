/*
 * Fills the area being repainted with the palette's Base brush, skipping an empty area, and hints
 * at a minimum size of 5 by 5 pixels.
 */
#include "data/DataTableCorner.h"

#include <QPaintEvent>
#include <QPainter>

DataTableCorner::DataTableCorner(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize DataTableCorner::minimumSizeHint() const
{
    return QSize(5, 5);
}

void DataTableCorner::paintEvent(QPaintEvent *event)
{
    const QRect r = event->rect();
    if (!r.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(r, palette().brush(QPalette::Base));
}
