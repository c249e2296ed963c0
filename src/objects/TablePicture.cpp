#include "objects/TablePicture.h"

#include "objects/ZPTable.h"

#include <QPainter>

QPicture renderTableToPicture(const ZPTable &table, const QVector<QColor> &palette,
                              const TableLabelOptions &labelOptions)
{
    QPicture picture;
    if (table.isEmpty())
        return picture;
    // The layout is the picture's own: the caller's table keeps its bounds.
    ZPTable laidOut = table;
    {
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBackgroundMode(Qt::TransparentMode);
        laidOut.draw(painter, palette, QPointF(0, 0), labelOptions, 72, 1, true);
    }
    // Grown by a point, so that lines on the table's edges are not clipped.
    picture.setBoundingRect(laidOut.bounds.adjusted(-1, -1, 1, 1).toRect());
    return picture;
}
