/*
 * Paints the shared face of an axis tool in layers: white ground, icon, then caption. Nothing is
 * drawn when the region to repaint misses the tool's rectangle.
 */
#include "plotwindow/tools/AxisToolPainting.h"

#include "core/AppServices.h"

#include <QApplication>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace AxisToolPainting {

void paint(QWidget &tool, const QPaintEvent &event, const QIcon &icon, const QString &caption)
{
    const QRect hit(QPoint(0, 0), ToolSize);
    if (!event.region().intersects(hit))
        return;
    QPainter painter(&tool);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBackground(Qt::white);
    // From the 51 by 25 tool this leaves 32 by 19 pixels at (10, 3).
    const QRect picture = hit.adjusted(10, 3, -9, -3);
    // eraseRect fills with the painter's background, hence setBackground(Qt::white) above.
    painter.eraseRect(picture);
    icon.paint(&painter, picture, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    if (caption.isEmpty())
        return;
    QFont font = QApplication::font();
    font.setPointSize(10);
    font.setWeight(75);
    painter.setFont(font);
    painter.drawText(picture.adjusted(1, 1, -1, -1), Qt::AlignCenter, caption);
}

} // namespace AxisToolPainting
