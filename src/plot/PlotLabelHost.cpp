#include "plot/PlotLabelHost.h"

#include "core/DashPatterns.h"

#include <QPainter>

PlotLabelHost::~PlotLabelHost() = default;

void PlotLabelHost::drawDashedLine(QPainter &painter, const QLineF &line, const QPen &pen,
                                   int lineStyle, double resolution) const
{
    QPen p(pen);
    if (lineStyle != 0)
        p.setDashPattern(makeDashPattern(lineStyle, resolution, p.widthF()));
    painter.setPen(p);
    painter.drawLine(line);
}
