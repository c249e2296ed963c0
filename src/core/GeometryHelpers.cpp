#include "core/GeometryHelpers.h"

#include <QLineF>

#include <cmath>

QPointF &setPointCoords(QPointF &point, double x, double y)
{
    point.setX(x);
    point.setY(y);
    return point;
}

QPointF mapPointBetweenRects(const QPointF &point, const QRectF &from, const QRectF &to)
{
    double x = 0, y = 0;
    if (std::fabs(from.width()) > kDegenerateExtent)
        x = to.left() + to.width() * (point.x() - from.left()) / from.width();
    if (std::fabs(from.height()) > kDegenerateExtent)
        y = to.top() + to.height() * (point.y() - from.top()) / from.height();
    return QPointF(x, y);
}

QRectF mapRectBetweenRects(const QRectF &rect, const QRectF &from, const QRectF &to)
{
    const QPointF a = mapPointBetweenRects(rect.topLeft(), from, to);
    const QPointF b = mapPointBetweenRects(rect.bottomRight(), from, to);
    return QRectF(a, b).normalized();
}

void scaleSizeBetweenRects(double &width, double &height, const QRectF &from, const QRectF &to,
                           bool atLeastOne)
{
    const double sx = std::fabs(from.width()) > kDegenerateExtent ? to.width() / from.width() : 1.0;
    const double sy = std::fabs(from.height()) > kDegenerateExtent ? to.height() / from.height() : 1.0;
    width *= sx;
    height *= sy;
    if (atLeastOne) {
        if (width < 1)
            width = 1;
        if (height < 1)
            height = 1;
    }
}

QRectF scaleRect(const QRectF &rect, double factor)
{
    QRectF r;
    r.setLeft(rect.left() * factor);
    r.setTop(rect.top() * factor);
    r.setRight(rect.right() * factor);
    r.setBottom(rect.bottom() * factor);
    return r;
}

QSizeF scaleSizeF(const QSizeF &size, double divisor, double factor)
{
    return QSizeF(size.width() * factor / divisor, size.height() * factor / divisor);
}

QSizeF scaledSizeF(double width, double height, double factor, double divisor)
{
    return QSizeF(width * factor / divisor, height * factor / divisor);
}

QSizeF sizeInPrintUnits(const QSizeF &pixels, double resolution, bool centimetres)
{
    QSizeF s(pixels.width() / resolution, pixels.height() / resolution);
    if (centimetres)
        s *= 2.54;
    return s;
}

double cmToInches(double cm) { return cm / 2.54; }
double inchesToCm(double inches) { return inches * 2.54; }
double pointsToHimetric(double points) { return points * 2540.0 / 72.0; }

bool pointInCircleOfRect(const QPointF &point, const QRectF &rect)
{
    if (!rect.contains(point))
        return false;
    const double r = rect.width() / 2;
    const double dx = point.x() - (rect.left() + r);
    const double dy = point.y() - (rect.top() + r);
    return dx * dx + dy * dy <= r * r;
}

double angleFromTopOfRect(const QRectF &rect, const QPointF &point)
{
    const QPointF c = rect.center();
    // The centre has no direction: it counts as 12 o'clock.
    if (point == c)
        return 0;
    return QLineF(c, point).angleTo(QLineF(c, QPointF(c.x(), rect.top())));
}

void polarToCartesian(double &angleToX, double &radiusToY)
{
    const double a = angleToX * (2 * M_PI / 360.0);
    const double r = radiusToY;
    angleToX = r * std::cos(a);
    radiusToY = r * std::sin(a);
}

void cartesianToPolar(double &xToRadius, double &yToAngle)
{
    const double x = xToRadius, y = yToAngle;
    xToRadius = std::sqrt(x * x + y * y);
    if (x == 0)
        yToAngle = y >= 0 ? 90.0 : -90.0;
    else
        yToAngle = std::atan2(y, x) * (180.0 / M_PI);
}

double integerPower(double x, int n)
{
    double result = 1;
    while (n >= 8) {
        result *= x * x * x * x * x * x * x * x;
        n -= 8;
    }
    while (n-- > 0)
        result *= x;
    return result;
}
