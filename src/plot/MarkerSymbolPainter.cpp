#include "plot/MarkerSymbolPainter.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// The triangles' half height by M = (size - 1) / 3, for size codes below 28.
const int kTriangleHeight[] = {0, 1, 2, 3, 3, 4, 5, 6, 7};

QPolygonF polygon(std::initializer_list<QPointF> points)
{
    QPolygonF p;
    p.reserve(int(points.size()));
    for (const QPointF &pt : points)
        p.append(pt);
    return p;
}

} // namespace

MarkerSymbolPainter::MarkerSymbolPainter(QPainter &painter, const QPen &basePen, const QBrush &baseBrush)
    : m_painter(painter), m_linePen(basePen), m_fillPen(basePen), m_baseBrush(baseBrush)
{
}

bool MarkerSymbolPainter::isFilledType(int type)
{
    return (type >= 6 && type <= 9) || type == 22 || (type >= 26 && type <= 28) || type == 31 || type == 33
        || (type >= 36 && type <= 39) || (type >= 42 && type <= 45) || (type >= 48 && type <= 55)
        || (type >= 57 && type <= 59);
}

void MarkerSymbolPainter::setStyle(int type, int size, int resolution, const QColor &line, const QColor &fill,
                                   const QColor &background, bool antialias)
{
    m_type = type;
    m_size = size;
    m_lineColor = line;
    m_fillColor = fill;
    m_linePen.setColor(line);
    m_fillPen.setColor(fill);
    m_fillBrush = QBrush(fill);
    m_backBrush = QBrush(background);

    const int a = size;
    const int b = resolution;
    const bool known = type >= 0 && type <= 59;
    if (a < 0) {
        m_form = Nothing;
    } else if (a <= 1 || type == 11) {
        m_form = Pixel;
    } else if (a <= 3 && b < 300) {
        m_form = SmallSquare;
        m_squareHalf = std::max(1, a == 2 ? b / 150 : b / 100);
    } else if (!known || type == 21) {
        m_form = Nothing;
    } else {
        m_form = Shape;
        int d;
        if (a == 2)
            d = b / 300;
        else if (a == 3)
            d = (2 * b) / 300;
        else
            d = ((100 * a - 50) / 300) * b / 100;
        m_h = std::max(1, d);

        // The triangles take their size from the size code, not from h.
        if (a >= 4) {
            const int m = (a - 1) / 3;
            const int l = a < 28 ? kTriangleHeight[m] : int(std::trunc((a - 1) * 0.86603 / 3));
            m_triK = m * b / 100;
            m_triJ = l * b / 100;
        } else if (a == 3) {
            m_triK = (2 * b + 150) / 300;
            m_triJ = int((1732LL * b + 150000) / 300000);
        } else {
            m_triK = (b + 150) / 300;
            m_triJ = int((866LL * b + 150000) / 300000);
        }
    }
    const int side = 2 * m_h;
    m_antialias = antialias && m_form == Shape && side < 10 && (type == 0 || type == 6 || type == 16);
}

double MarkerSymbolPainter::reach() const
{
    double shape;
    switch (m_form) {
    case Pixel:
        shape = 0;
        break;
    case SmallSquare:
        shape = m_squareHalf;
        break;
    case Shape:
        // The hexagon reaches 2h, the large diamond h + 1, the triangles
        // their half base and height plus the pixel they lean by.
        shape = std::max({2 * m_h, m_h + 1, m_triK + 1, m_triJ + 1});
        break;
    default:
        return 0;
    }
    return shape + std::max({m_linePen.widthF(), m_fillPen.widthF(), 1.0});
}

void MarkerSymbolPainter::draw(const QPointF &centre)
{
    if (!drawableCentre(centre))
        return;
    const int x = qRound(centre.x());
    const int y = qRound(centre.y());
    switch (m_form) {
    case Pixel:
        m_painter.setPen(isFilledType(m_type) ? m_fillPen : m_linePen);
        m_painter.drawPoint(x, y);
        break;
    case SmallSquare: {
        const int m = m_squareHalf;
        m_painter.fillRect(QRectF(x - m, y - m, 2 * m, 2 * m), isFilledType(m_type) ? m_fillColor : m_lineColor);
        break;
    }
    case Shape:
        drawShape(x, y);
        break;
    default:
        break;
    }
}

void MarkerSymbolPainter::drawTriangle(int x, int y)
{
    const int k = m_triK;
    const int j = m_triJ;
    QPolygonF t;
    switch (m_type) {
    case 5:
    case 9:
    case 19: // up; one pixel wider to the right
        t = polygon({QPointF(x - k, y + j), QPointF(x, y - j), QPointF(x + k + 1, y + j)});
        break;
    case 22:
    case 23: // down
        t = polygon({QPointF(x - k, y - j), QPointF(x, y + j), QPointF(x + k, y - j)});
        break;
    case 34: // left; one pixel taller downward
        t = polygon({QPointF(x + k, y + j + 1), QPointF(x - k, y), QPointF(x + k, y - j)});
        break;
    default: // 35, right
        t = polygon({QPointF(x - k, y + j + 1), QPointF(x + k, y), QPointF(x - k, y - j)});
        break;
    }
    if (m_type == 5)
        m_painter.setBrush(m_baseBrush);
    else
        m_painter.setBrush(m_type == 9 || m_type == 22 ? m_fillBrush : m_backBrush);
    m_painter.setPen(m_linePen);
    m_painter.drawPolygon(t, Qt::OddEvenFill);
}

void MarkerSymbolPainter::drawShape(int x, int y)
{
    QPainter &p = m_painter;
    const int h = m_h;
    const int s = 2 * h;
    const QRectF r(QPointF(x - h, y - h), QPointF(x + h, y + h));
    const QPolygonF diamond = polygon({QPointF(x - h, y), QPointF(x, y - h), QPointF(x + h, y), QPointF(x, y + h)});

    // Every form below sets the pen it draws with; a pen set here and
    // replaced before the first shape would still be written to a picture
    // once per marker.
    p.setRenderHint(QPainter::Antialiasing, m_antialias);

    // Draws the outline of a shape with the line pen and the given brush.
    auto outlined = [&](const QBrush &brush) {
        p.setBrush(brush);
        p.setPen(m_linePen);
    };
    // Paints an area with no pen, in a colour brush.
    auto fillArea = [&](const QBrush &brush) {
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
    };
    auto outlineOnly = [&]() {
        p.setPen(m_linePen);
        p.setBrush(Qt::NoBrush);
    };
    auto centreLines = [&]() {
        p.drawLine(QLineF(r.left(), y, r.right(), y));
        p.drawLine(QLineF(x, r.top(), x, r.bottom()));
    };

    switch (m_type) {
    case 0:
        outlined(m_baseBrush);
        p.drawEllipse(r);
        break;
    case 1:
        outlined(m_baseBrush);
        p.drawRect(r);
        break;
    case 2:
        outlined(m_baseBrush);
        p.drawPolygon(diamond, Qt::OddEvenFill);
        break;
    case 3:
        p.setBrush(m_baseBrush);
        p.setPen(m_linePen);
        p.drawLine(QLineF(r.topLeft(), r.bottomRight()));
        p.drawLine(QLineF(r.topRight(), r.bottomLeft()));
        break;
    case 4:
        p.setBrush(m_baseBrush);
        p.setPen(m_linePen);
        centreLines();
        break;
    case 5:
    case 9:
    case 19:
    case 22:
    case 23:
    case 34:
    case 35:
        drawTriangle(x, y);
        break;
    case 6:
    case 16:
        outlined(m_type == 6 ? m_fillBrush : m_backBrush);
        p.drawEllipse(r);
        break;
    case 7:
    case 17:
        outlined(m_type == 7 ? m_fillBrush : m_backBrush);
        p.drawRect(r);
        break;
    case 8:
    case 18:
        outlined(m_type == 8 ? m_fillBrush : m_backBrush);
        p.drawPolygon(diamond, Qt::OddEvenFill);
        break;
    case 10:
        outlined(m_backBrush);
        p.drawEllipse(r);
        p.setPen(m_fillPen);
        p.drawPoint(x, y);
        break;
    case 12:
    case 24:
    case 25:
        outlined(m_backBrush);
        p.drawRect(r);
        if (m_type != 24)
            p.drawLine(QLineF(r.topLeft(), r.bottomRight()));
        if (m_type != 12)
            p.drawLine(QLineF(r.topRight(), r.bottomLeft()));
        break;
    case 13:
        outlined(m_backBrush);
        p.drawRect(r);
        centreLines();
        break;
    case 14:
        p.setBrush(m_baseBrush);
        p.setPen(m_linePen);
        p.drawLine(QLineF(r.left(), y, r.right(), y));
        break;
    case 15:
        outlined(m_backBrush);
        p.drawRect(r);
        p.drawPoint(x, y);
        break;
    case 20:
        p.setBrush(m_baseBrush);
        p.setPen(m_linePen);
        p.drawLine(QLineF(x, r.top(), x, r.bottom()));
        break;
    case 26:
    case 27: {
        fillArea(m_backBrush);
        p.drawRect(r);
        p.setBrush(m_fillBrush);
        if (m_type == 26)
            p.drawPolygon(polygon({r.bottomLeft(), r.bottomRight(), r.topRight()}), Qt::OddEvenFill);
        else
            p.drawPolygon(polygon({r.topLeft(), r.bottomLeft(), r.topRight()}), Qt::OddEvenFill);
        outlineOnly();
        p.drawRect(r);
        break;
    }
    case 28:
        outlined(m_fillBrush);
        p.drawRect(r);
        p.setBrush(m_backBrush);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        break;
    case 29: {
        QPolygonF c;
        if (s >= 6) {
            const int q = h / 3;
            c = polygon({QPointF(x - 3 * q, y + q), QPointF(x - 3 * q, y - q), QPointF(x - q, y - q),
                         QPointF(x - q, y - 3 * q), QPointF(x + q, y - 3 * q), QPointF(x + q, y - q),
                         QPointF(x + 3 * q, y - q), QPointF(x + 3 * q, y + q), QPointF(x + q, y + q),
                         QPointF(x + q, y + 3 * q), QPointF(x - q, y + 3 * q), QPointF(x - q, y + q)});
        } else if (s == 4) {
            c = polygon({QPointF(x - 2, y + 1), QPointF(x - 2, y - 1), QPointF(x - 1, y - 1), QPointF(x - 1, y - 2),
                         QPointF(x + 1, y - 2), QPointF(x + 1, y - 1), QPointF(x + 2, y - 1), QPointF(x + 2, y + 1),
                         QPointF(x + 1, y + 1), QPointF(x + 1, y + 2), QPointF(x - 1, y + 2), QPointF(x - 1, y + 1)});
        } else {
            c = polygon({QPointF(x - 1, y + 1), QPointF(x - 1, y - 1), QPointF(x + 1, y - 1), QPointF(x + 1, y + 1)});
        }
        outlined(m_backBrush);
        p.drawPolygon(c, Qt::OddEvenFill);
        break;
    }
    case 30:
    case 31:
    case 32:
    case 33: {
        const int yt = s <= 6 ? y + (-3 * h) / 2 : y - h;
        QPolygonF t;
        if (m_type <= 31) {
            const int xs = x + (-2 * h) / 3;
            t = polygon({QPointF(xs, yt), QPointF(xs, yt + s), QPointF(xs + s, yt + s)});
        } else {
            const int xs = x + (2 * h) / 3;
            t = polygon({QPointF(xs, yt), QPointF(xs, yt + s), QPointF(xs - s, yt + s)});
        }
        outlined(m_type == 31 || m_type == 33 ? m_fillBrush : m_backBrush);
        p.drawPolygon(t, Qt::OddEvenFill);
        break;
    }
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41: {
        const QPointF left(x - h - 1, y), top(x, y - h - 1), right(x + h + 1, y), bottom(x, y + h + 1);
        const QPolygonF big = polygon({left, top, right, bottom});
        fillArea(m_backBrush);
        p.drawPolygon(big, Qt::OddEvenFill);
        if (m_type <= 39) {
            p.setBrush(m_fillBrush);
            QPolygonF half;
            if (m_type == 36)
                half = polygon({left, top, bottom});
            else if (m_type == 37)
                half = polygon({top, right, bottom});
            else if (m_type == 38)
                half = polygon({left, top, right});
            else
                half = polygon({left, right, bottom});
            p.drawPolygon(half, Qt::OddEvenFill);
        } else {
            p.setPen(m_linePen);
            p.drawLine(m_type == 40 ? QLineF(top, bottom) : QLineF(left, right));
        }
        outlineOnly();
        QPolygonF closed = big;
        closed.append(left);
        p.drawPolyline(closed);
        break;
    }
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47: {
        fillArea(m_backBrush);
        p.drawRect(r);
        if (m_type <= 45) {
            p.setBrush(m_fillBrush);
            QRectF part;
            if (m_type == 42)
                part = QRectF(QPointF(x - h, y - h), QPointF(x + 1, y + h));
            else if (m_type == 43)
                part = QRectF(QPointF(x, y - h), QPointF(x + h, y + h));
            else if (m_type == 44)
                part = QRectF(QPointF(x - h, y - h), QPointF(x + h, y + 1));
            else
                part = QRectF(QPointF(x - h, y), QPointF(x + h, y + h));
            p.drawRect(part);
        } else {
            p.setPen(m_linePen);
            if (m_type == 46)
                p.drawLine(QLineF(x, r.top(), x, r.bottom()));
            else
                p.drawLine(QLineF(r.left(), y, r.right(), y));
        }
        outlineOnly();
        p.drawRect(r);
        break;
    }
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55: {
        const int hw = h <= 3 ? h : int(std::trunc((4 * h + 0.5) / 5));
        const int e = 2 * hw;
        const int o = hw > 2 ? hw - 1 : hw;
        QPolygonF whole, half;
        switch (m_type) {
        case 48:
        case 49: // up, split by the vertical through x
            whole = polygon({QPointF(x - e, y + o), QPointF(x + e, y + o), QPointF(x, y + o - e)});
            half = m_type == 48 ? polygon({QPointF(x - e, y + o), QPointF(x, y + o), QPointF(x, y + o - e)})
                                : polygon({QPointF(x, y + o), QPointF(x + e, y + o), QPointF(x, y + o - e)});
            break;
        case 50:
        case 51: // down
            whole = polygon({QPointF(x - e, y - o), QPointF(x + e, y - o), QPointF(x, y - o + e)});
            half = m_type == 50 ? polygon({QPointF(x - e, y - o), QPointF(x, y - o), QPointF(x, y - o + e)})
                                : polygon({QPointF(x, y - o), QPointF(x + e, y - o), QPointF(x, y - o + e)});
            break;
        case 52:
        case 53: // right, split by the horizontal through y
            whole = polygon({QPointF(x - o, y - e), QPointF(x - o, y + e), QPointF(x - o + e, y)});
            half = m_type == 52 ? polygon({QPointF(x - o, y - e), QPointF(x - o, y), QPointF(x - o + e, y)})
                                : polygon({QPointF(x - o, y), QPointF(x - o, y + e), QPointF(x - o + e, y)});
            break;
        default: // 54, 55: left
            whole = polygon({QPointF(x + o, y - e), QPointF(x + o, y + e), QPointF(x + o - e, y)});
            half = m_type == 54 ? polygon({QPointF(x + o, y - e), QPointF(x + o, y), QPointF(x + o - e, y)})
                                : polygon({QPointF(x + o, y), QPointF(x + o, y + e), QPointF(x + o - e, y)});
            break;
        }
        fillArea(m_backBrush);
        p.drawPolygon(whole, Qt::OddEvenFill);
        p.setBrush(m_fillBrush);
        p.drawPolygon(half, Qt::OddEvenFill);
        outlineOnly();
        p.drawPolygon(whole, Qt::OddEvenFill);
        break;
    }
    case 56:
    case 57:
    case 58:
    case 59: {
        const QPolygonF hex = polygon({QPointF(x - h, y + h), QPointF(x + h, y + h), QPointF(x + 2 * h, y),
                                       QPointF(x + h, y - h), QPointF(x - h, y - h), QPointF(x - 2 * h, y)});
        if (m_type <= 57) {
            outlined(m_type == 56 ? m_backBrush : m_fillBrush);
            p.drawPolygon(hex, Qt::OddEvenFill);
            break;
        }
        const QPolygonF square = polygon({QPointF(x - h + 0.5, y + h - 0.5), QPointF(x + h, y + h - 0.5),
                                          QPointF(x + h, y - h), QPointF(x - h + 0.5, y - h)});
        fillArea(m_type == 58 ? m_backBrush : m_fillBrush);
        p.drawPolygon(hex, Qt::OddEvenFill);
        p.setBrush(m_type == 58 ? m_fillBrush : m_backBrush);
        p.drawPolygon(square, Qt::OddEvenFill);
        outlineOnly();
        p.drawPolygon(hex, Qt::OddEvenFill);
        break;
    }
    default:
        break;
    }
}
