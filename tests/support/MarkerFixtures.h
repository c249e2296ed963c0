#pragma once

#include "plot/PlotMarkPoint.h"
#include "plot/PlotSettings.h"

#include <QColor>
#include <QPointF>
#include <QVector>

// Marker tests' plot: a 100-point square page, three variables of one
// marker type and size in red, green and half-transparent red outlines
// over blue fills, on a light grey paper.
namespace markerfixtures {

const QColor Paper(200, 200, 200);
constexpr int Side = 100;   // the page, in points

inline QVector<QColor> palette()
{
    QVector<QColor> p(72, Qt::black);
    p[0] = Qt::white;
    p[1] = QColor(255, 0, 0);
    p[2] = QColor(0, 0, 255);
    p[3] = QColor(0, 160, 0);
    p[4] = QColor(255, 0, 0, 128);
    return p;
}

inline PlotSettings settingsWith(int type, int size)
{
    PlotSettings s;
    s.dimensions.pageRect = QRectF(0, 0, Side, Side);
    s.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
    s.generalOptions.markerThickness = 100;
    for (int v = 0; v < 3; ++v) {
        VariableSettings::Style &style = s.variables[v].style;
        style.markerType = qint16(type);
        style.markerSize = qint16(size);
        style.lineColor = 1;
        style.fillColor = 2;
    }
    s.variables[1].style.lineColor = 3;
    s.variables[2].style.lineColor = 4;
    return s;
}

// Marks at internal positions given in page points.
inline QVector<PlotMarkPoint> marksAt(const PlotSettings &s, const QVector<QPointF> &points, int variable = 0)
{
    const double k = s.dimensions.internalRect().width() / Side;
    QVector<PlotMarkPoint> marks;
    for (const QPointF &p : points)
        marks.append(PlotMarkPoint(p.x() * k, p.y() * k, qint16(variable)));
    return marks;
}

} // namespace markerfixtures
