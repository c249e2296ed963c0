/*
 * Gives a fit's results table its look and its position. The styles start from one base cell,
 * which is copied to the corner, top row, left column and body, each then changing only its own
 * rules or alignment. The position is searched for among a small set of candidates derived from
 * the rectangles already taken, with a fallback that always yields a point.
 */
#include "plot/FitResultsTable.h"

#include "plot/PlotLabel.h"
#include "plot/PlotSettings.h"

#include <algorithm>

namespace {

// Cell alignments and the frame style of ZPTableCellStyle and
// ZPTableFrameStyle.
constexpr qint32 kRightAligned = 2, kCentred = 3, kDoubleFrame = 6;
// The line styles of a results table's rules: the top row's and the body's
// bottom and right edges differ.
constexpr qint32 kBaseBottomRule = 4, kBaseRightRule = 1;
constexpr qint32 kLeftColumnBottomRule = 2, kLeftColumnRightRule = 4;
constexpr qint32 kBodyBottomRule = 2, kBodyRightRule = 3;
constexpr qint32 kLinearCornerRightRule = 4;

} // namespace

ZPTableDefaults FitResultsTable::buildDefaults(const PlotSettings &s, int variable)
{
    const LAttributes text = s.labelKindAttributes.value(PlotLabel::FitEquation);
    qint32 colour = text.color;
    // A variable of -1, or one beyond the plot's variables, keeps the text's own colour.
    if (s.labelOptions.linkTextColor && variable >= 0 && variable < s.variables.size())
        colour = s.variables.at(variable).style.lineColor;
    return styledDefaults(text, colour, false);
}

ZPTableDefaults FitResultsTable::styledDefaults(const LAttributes &text, qint32 colour, bool linearCorner)
{
    ZPTableCellStyle base;
    // Without a family name the cell style keeps its built-in font.
    if (!text.fontFamily.isEmpty())
        base.fontFamily = text.fontFamily;
    base.fontSize = text.pointSize;
    base.textColor = colour;
    base.alignment = kRightAligned;
    base.horizontalLineStyle = kBaseBottomRule;
    base.horizontalLineColor = colour;
    base.verticalLineStyle = kBaseRightRule;
    base.verticalLineColor = colour;

    ZPTableDefaults d;
    d.corner = base;
    if (linearCorner)
        d.corner.verticalLineStyle = kLinearCornerRightRule;
    else
        d.corner.alignment = kCentred;
    d.topRow = base;
    d.leftColumn = base;
    d.leftColumn.horizontalLineStyle = kLeftColumnBottomRule;
    d.leftColumn.verticalLineStyle = kLeftColumnRightRule;
    d.body = base;
    d.body.horizontalLineStyle = kBodyBottomRule;
    d.body.verticalLineStyle = kBodyRightRule;
    d.frame = ZPTableFrameStyle();
    d.frame.style = kDoubleFrame;
    d.frame.color = colour;
    return d;
}

ZPTableDefaults FitResultsTable::defaultsOf(const ZPTable &t)
{
    // An empty table has no cells to take styles from, so it gets the plain defaults.
    return t.isEmpty() ? ZPTableDefaults() : t.deriveDefaults();
}

QPointF FitResultsTable::newTablePlace(const QRectF &frame, const QSizeF &size, int tablesShown,
                                       const QVector<QRectF> &taken)
{
    // For a frame with its left at 100, top at 50 and width 400, a table 200 wide with two already
    // shown starts at x = 300 - 100 = 200 and y = 50 + 24 x 2 = 98. This place is accepted without
    // testing it against the frame.
    const QPointF first(frame.center().x() - size.width() / 2, frame.top() + kTableStep * tablesShown);
    const auto isFree = [&](const QPointF &at) {
        const QRectF r(at, size);
        // Rectangles that only share an edge do not intersect, so touching counts as free.
        return std::none_of(taken.begin(), taken.end(), [&](const QRectF &t) { return r.intersects(t); });
    };
    if (isFree(first))
        return first;
    // Tops: the first place's, the frame's and below each taken rectangle;
    // lefts: centred, then right and left of each taken rectangle.
    QVector<double> tops{first.y(), frame.top()};
    QVector<double> lefts{first.x()};
    double lowest = first.y();
    for (const QRectF &t : taken) {
        tops.append(t.bottom() + kTableGap);
        lefts.append(t.right() + kTableGap);
        lefts.append(t.left() - kTableGap - size.width());
        // Starting from the first place's top, this can only move down, so the fallback clears
        // each taken rectangle by the gap, though it may leave the frame.
        lowest = std::max(lowest, t.bottom() + kTableGap);
    }
    std::sort(tops.begin(), tops.end());
    // Only the tops are sorted. The lefts keep their order, so the centred column is tried at all
    // heights before any place at the side.
    for (double left : lefts)
        for (double top : tops) {
            const QPointF at(left, top);
            if (frame.contains(QRectF(at, size)) && isFree(at))
                return at;
        }
    return QPointF(first.x(), lowest);
}
