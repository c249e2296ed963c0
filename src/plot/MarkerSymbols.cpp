#include "plot/MarkerSymbols.h"

#include "plot/MarkerSymbolPainter.h"

#include <QPainter>

#include <algorithm>

void drawMarkerSymbol(QPainter &painter, int markerType, int size, const QPointF &centre, int resolution,
                      const QColor &line, const QColor &fill, const QColor &background, bool antialias)
{
    painter.save();
    MarkerSymbolPainter symbol(painter, painter.pen(), painter.brush());
    symbol.setStyle(markerType, size, resolution, line, fill, background, antialias);
    symbol.draw(centre);
    painter.restore();
}

int markerTypeToMenuIndex(int t)
{
    if (t < 10)
        return t;
    if (t <= 19)
        return t + 1;
    if (t == 20)
        return 22;
    if (t == 21)
        return 59;
    if (t == 22)
        return 10;
    if (t == 23)
        return 21;
    return t - 1;
}

int markerTypeFromMenuIndex(int i)
{
    // A few types are moved forward in the menus, so the rest shift by one.
    if (i < 10)
        return std::max(i, 0);
    if (i == 10)
        return 22;
    if (i <= 20)
        return i - 1;
    if (i == 21)
        return 23;
    if (i == 22)
        return 20;
    if (i <= 58)
        return i + 1;
    if (i == 59)
        return 21;
    return 0;
}

int transposeMarkerIndex12x5(int m)
{
    return m < 0 || m > 59 ? 0 : (m % 12) * 5 + m / 12;
}

int transposeMarkerIndex5x12(int g)
{
    return g < 0 || g > 59 ? 0 : (g % 5) * 12 + g / 5;
}

double lineWidthForCode(int thicknessPercent, int widthCode, double resolution)
{
    double factor;
    if (widthCode == 0)
        factor = 1;
    else if (widthCode <= 8)
        factor = 2.0 * widthCode; // negative codes too
    else if (widthCode == 9)
        factor = 20;
    else
        factor = 4;
    const double percent = thicknessPercent < 1 ? 100.0 : thicknessPercent;
    return std::max(1.0, percent * (factor * resolution) / 28800.0);
}
