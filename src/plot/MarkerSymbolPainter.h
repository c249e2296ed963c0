#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPointF>

#include <cmath>

class QPainter;

// Draws marker symbols of one style at many centres. The style is worked
// out once (size rules, pens, brushes), so a plot's million markers cost
// little more than the shapes themselves. It sets the painter's pen, brush
// and antialiasing as each shape needs them and leaves them so; callers
// that want the painter back save and restore it around the whole run
// (drawMarkerSymbol does that for a single marker).
class MarkerSymbolPainter
{
public:
    // basePen gives width, style, cap and join (its colour is replaced);
    // baseBrush is what the types without interior leave set.
    MarkerSymbolPainter(QPainter &painter, const QPen &basePen, const QBrush &baseBrush);

    // type 0..59 (anything else draws only the small-size pixel forms),
    // size code 0 or more, resolution in percent (100: the page's own size).
    void setStyle(int type, int size, int resolution, const QColor &line, const QColor &fill,
                  const QColor &background, bool antialias);

    // One symbol; the centre is in device coordinates and is rounded to
    // whole pixels first. A centre that is no number or lies beyond
    // CentreLimit (far off any device) draws nothing.
    void draw(const QPointF &centre);
    static constexpr double CentreLimit = 1 << 29;
    // Whether a centre can be rounded to whole pixels and drawn around.
    static bool drawableCentre(const QPointF &centre)
    {
        return std::fabs(centre.x()) < CentreLimit && std::fabs(centre.y()) < CentreLimit;
    }

    // The half size of the shapes at the current style (0 when the style
    // draws a pixel, a small square or nothing).
    int halfSize() const { return m_form == Shape ? m_h : 0; }

    // How far from the centre the current style can paint, in the
    // painter's units: the largest shape's reach and a pen width around it
    // (0 when it paints nothing).
    double reach() const;

    static bool isFilledType(int type);

private:
    enum Form { Nothing, Pixel, SmallSquare, Shape };

    void drawShape(int x, int y);
    void drawTriangle(int x, int y);

    QPainter &m_painter;
    QPen m_linePen;
    QPen m_fillPen;
    QBrush m_fillBrush;
    QBrush m_backBrush;
    QBrush m_baseBrush;
    QColor m_lineColor;
    QColor m_fillColor;
    int m_type = 0;
    int m_size = 0;
    int m_form = Nothing;
    int m_h = 1;          // half size of the shape square
    int m_squareHalf = 1; // half side of the small solid square
    int m_triK = 0;       // triangles: half base and half height
    int m_triJ = 0;
    bool m_antialias = false;
};
