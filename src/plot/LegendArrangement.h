#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

// Where the entries of a legend go inside an area of the page: as many
// entries per column as keep all columns inside the area, the spare width
// shared out between the columns and, with several rows, the spare height
// between the rows. Everything is in page points; entries are placed by the
// top-left of their bounds. A plain function of the sizes, so the layout
// can be checked without a plot.
struct LegendArrangement
{
    // The legend box's margins around its entries.
    static constexpr double kLeftMargin = 8, kTopMargin = 5, kRightMargin = 5, kBottomMargin = 3;
    // The least gap between two columns.
    static constexpr double kColumnGap = 5;

    // The area shrunk by the box's margins, and a rectangle grown by them.
    static QRectF innerRect(const QRectF &area);
    static QRectF grownByMargins(const QRectF &r);

    // Lays out entries of these sizes, in order, inside the area.
    static LegendArrangement arrange(const QRectF &area, const QVector<QSizeF> &sizes);

    int perColumn = 0;
    int columns = 0;
    double gap = kColumnGap;
    QVector<double> pitch;        // by row
    QVector<double> rowHeight;    // by row
    QVector<QPointF> topLefts;    // by entry
    // The placed entries' union grown by the margins (the legend box), and
    // the offset that then brings it to the area's top; null with no
    // entries.
    QRectF box;
    QPointF groupOffset;
};
