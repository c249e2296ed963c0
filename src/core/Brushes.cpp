/*
 * Turns the fill numbers of drawn objects and of plots into Qt brushes. The two numberings differ,
 * so each has its own pattern table and its own start for the gradients that follow the patterns.
 * The fill functions pick the colour and the branch; patterns then go through a table and are
 * scaled to the device, while gradients are laid across the given rectangle.
 */
#include "core/Brushes.h"

#include <QLinearGradient>
#include <QTransform>

#include <iterator>

namespace {

// Indexed by object fill kind, so the order must stay. Solid appears twice: kind 1 takes the
// pattern colour, kind 8 the background colour.
const Qt::BrushStyle kObjectPatterns[] = {
    Qt::NoBrush,        Qt::SolidPattern,  Qt::Dense1Pattern, Qt::Dense2Pattern,
    Qt::Dense3Pattern,  Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern,
    Qt::SolidPattern,   Qt::Dense7Pattern, Qt::HorPattern,    Qt::VerPattern,
    Qt::CrossPattern,   Qt::BDiagPattern,  Qt::FDiagPattern,  Qt::DiagCrossPattern,
};

const Qt::BrushStyle kPlotPatterns[] = {
    Qt::Dense4Pattern, Qt::Dense6Pattern,    Qt::Dense7Pattern, Qt::SolidPattern,
    Qt::FDiagPattern,  Qt::BDiagPattern,     Qt::HorPattern,    Qt::VerPattern,
    Qt::DiagCrossPattern, Qt::SolidPattern,  Qt::Dense5Pattern, Qt::CrossPattern,
    Qt::Dense3Pattern, Qt::Dense2Pattern,
};

// Each start equals the length of its pattern table; a pattern added there must move it too.
constexpr int kObjectGradientFirst = 16;
constexpr int kPlotGradientFirst = 14;
constexpr int kGradientCount = 8;

// Qt draws pattern cells in device pixels; scaling the brush keeps them at
// their size in points.
QBrush scaledToDevice(QBrush brush, double dpi)
{
    // At 144 dpi the scale is 2; at 72 dpi or less the brush keeps no transform.
    const double scale = dpi / 72.0;
    if (scale > 1.0)
        brush.setTransform(QTransform::fromScale(scale, scale));
    return brush;
}

// The eight gradient directions, in the order of both numberings.
QBrush gradientBrush(int direction, const QColor &patternColor, const QColor &backColor,
                     const QRectF &r)
{
    const QPointF c = r.center();
    QPointF from;
    QPointF to;
    switch (direction) {
    case 0: from = {r.left(), c.y()};   to = {r.right(), c.y()};  break;
    case 1: from = {r.right(), c.y()};  to = {r.left(), c.y()};   break;
    case 2: from = {c.x(), r.top()};    to = {c.x(), r.bottom()}; break;
    case 3: from = {c.x(), r.bottom()}; to = {c.x(), r.top()};    break;
    case 4: from = r.topLeft();         to = r.bottomRight();     break;
    case 5: from = r.bottomRight();     to = r.topLeft();         break;
    case 6: from = r.bottomLeft();      to = r.topRight();        break;
    default: from = r.topRight();       to = r.bottomLeft();      break;
    }
    // The background colour sits at the start point and the pattern colour at the end, so
    // direction 2 runs from background at the top to pattern at the bottom.
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, backColor);
    gradient.setColorAt(1, patternColor);
    return QBrush(gradient);
}

} // namespace

QBrush makePatternBrush(Qt::BrushStyle style, const QColor &color, double dpi)
{
    return scaledToDevice(QBrush(color, style), dpi);
}

QBrush objectPatternBrush(int kind, const QColor &color, double dpi)
{
    // A kind outside the table, gradients included, gives a default brush, which paints nothing.
    if (kind < 0 || kind >= int(std::size(kObjectPatterns)))
        return scaledToDevice(QBrush(), dpi);
    return scaledToDevice(QBrush(color, kObjectPatterns[kind]), dpi);
}

QBrush plotPatternBrush(int kind, const QColor &color, double dpi)
{
    // Tested before the range check, so these two kinds keep their colour in the brush although
    // nothing is painted.
    if (kind == FirstNoPlotFill || kind == LastNoPlotFill)
        return scaledToDevice(QBrush(color, Qt::NoBrush), dpi);
    if (kind < 0 || kind >= int(std::size(kPlotPatterns)))
        return scaledToDevice(QBrush(), dpi);
    return scaledToDevice(QBrush(color, kPlotPatterns[kind]), dpi);
}

QBrush makeObjectFillBrush(int kind, const QColor &patternColor, const QColor &backColor, double dpi,
                           const QRectF &rect)
{
    if (kind >= 0 && kind < kObjectGradientFirst)
        return objectPatternBrush(kind, kind == 8 ? backColor : patternColor, dpi);
    if (kind >= kObjectGradientFirst && kind < kObjectGradientFirst + kGradientCount)
        return gradientBrush(kind - kObjectGradientFirst, patternColor, backColor, rect);
    return QBrush();
}

QBrush makePlotFillBrush(int kind, const QColor &patternColor, const QColor &backColor, double dpi,
                         const QRectF &rect)
{
    if ((kind >= 0 && kind < kPlotGradientFirst) || kind == FirstNoPlotFill || kind == LastNoPlotFill)
        return plotPatternBrush(kind, kind == 3 ? backColor : patternColor, dpi);
    // Covers kinds 14 to 21: kind 17 becomes direction 3, bottom to top. The dpi plays no part
    // here, since the gradient takes its size from rect.
    if (kind >= kPlotGradientFirst && kind < kPlotGradientFirst + kGradientCount)
        return gradientBrush(kind - kPlotGradientFirst, patternColor, backColor, rect);
    return QBrush();
}
