#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// One point given to the curve-fit solver.
struct FitPoint
{
    double x = 0;
    double y = 0;
    double weight = 0;

    FitPoint() = default;
    FitPoint(double x_, double y_, double w) : x(x_), y(y_), weight(w) {}
};

// Two values and a flag, built by the plot-type builders.
struct FlaggedValuePair
{
    double first = 0;
    double second = 0;
    bool flag = false;

    FlaggedValuePair() = default;
    FlaggedValuePair(double a, double b, bool f) : first(a), second(b), flag(f) {}
};

// A window or item named by its title and its id, for pick lists.
struct TitledId
{
    QString title;
    int id = 0;

    TitledId() = default;
    TitledId(const QString &t, int i) : title(t), id(i) {}
};

QPointF &setPointCoords(QPointF &point, double x, double y);

// A source extent within this of zero maps to 0 (or scales by 1).
constexpr double kDegenerateExtent = 1e-12;

QPointF mapPointBetweenRects(const QPointF &point, const QRectF &from, const QRectF &to);
QRectF mapRectBetweenRects(const QRectF &rect, const QRectF &from, const QRectF &to);
void scaleSizeBetweenRects(double &width, double &height, const QRectF &from, const QRectF &to,
                           bool atLeastOne);
QRectF scaleRect(const QRectF &rect, double factor);
QSizeF scaleSizeF(const QSizeF &size, double divisor, double factor);
QSizeF scaledSizeF(double width, double height, double factor, double divisor);
QSizeF sizeInPrintUnits(const QSizeF &pixels, double resolution, bool centimetres);
double cmToInches(double cm);
double inchesToCm(double inches);
double pointsToHimetric(double points);
bool pointInCircleOfRect(const QPointF &point, const QRectF &rect);
// Degrees clockwise on the page from 12 o'clock about the rectangle's
// centre, 0 <= angle < 360; the centre itself gives 0.
double angleFromTopOfRect(const QRectF &rect, const QPointF &point);
// Degrees and radius in, x and y out (in place).
void polarToCartesian(double &angleToX, double &radiusToY);
// x and y in, radius and degrees out (in place: x becomes the radius, y the angle).
void cartesianToPolar(double &xToRadius, double &yToAngle);
double integerPower(double x, int n);
