// Layout and drawing of ZPTable: every size is a whole number of device
// units derived from points, so a table looks the same at any resolution.

#include "objects/ZPTable.h"

#include "core/AppServices.h"
#include "core/Brushes.h"
#include "core/ColorPalette.h"
#include "core/LabelInfo.h"
#include "core/PaletteHelpers.h"
#include "core/StylePaths.h"
#include "core/ZPLabel.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace {

ZPTable::CellMeasure &cellMeasureHook()
{
    static ZPTable::CellMeasure hook;
    return hook;
}

int pointsAt(double points, double r)
{
    return roundToInt(points * r / 72.0);
}

// Measured sizes stay far below what sums of 64 rows or 16 columns of them
// could carry past.
constexpr qint64 kLargestCellExtent = qint64(1) << 28;

// Marks a covered cell in layoutHeight while computeLayout runs. It lies above kLargestCellExtent,
// so no real height can equal it, and the last loop there puts the row's height in its place.
constexpr int kCovered = 0x7FFFFFFF;

// Measuring and drawing both build their label here, so that with the same options a text is drawn
// in the font and scale its cell was sized for.
ZPLabel cellLabel(const ZPTableCell &cell, const TableLabelOptions &o, double textScale)
{
    ZPLabel label(cell.text, ZPStyleRun(ZPTable::cellFont(cell), cell.style.textColor, 0));
    label.setScale(textScale);
    label.setScriptOptions(o.superscriptOffset, o.subscriptOffset, o.scriptSize,
                           o.secondFamily.isEmpty() ? label.secondFamily() : o.secondFamily);
    return label;
}

// Style 2 is a quarter point, but at least one unit. Style 8 is a double line with strokes of 1
// point, as long as 3 points make at least 3 units; below that two strokes and a gap do not fit,
// and one stroke takes the whole width.
int lineWidth(int style, double r, const ZPTable::Units &u)
{
    switch (style) {
    case 2: return std::max(1, roundToInt(r / 288.0));
    case 3: return u.p1;
    case 4:
    case 5: return u.p2;
    case 6:
    case 7: return u.p3;
    case 8: return u.p3 < 3 ? u.p3 : u.p1;
    default: return 0;
    }
}

// Flat ends and mitred corners: lines end exactly where they are told to.
QPen flatPen(const QBrush &brush, int width)
{
    QPen pen(brush, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Styles 5 and 7 share the widths of 4 and 6 but use a dense pattern in place of a solid brush.
QPen cellLinePen(int style, const QColor &colour, int width)
{
    return flatPen(style == 5 || style == 7 ? QBrush(colour, Qt::Dense4Pattern) : QBrush(colour), width);
}

// In the last row or column the line is left out, except for a double one (8), unless the frame is
// itself double (6). The callers then omit its outer stroke.
bool lineDrawn(int style, int frameStyle, bool notLast)
{
    if (style < 2 || style > 8)
        return false;
    return (style == 8 && frameStyle != 6) || notLast;
}

} // namespace

double ZPTable::saneResolution(double r)
{
    // Written as a negation so that a NaN, for which the comparison is false, gives 72 as well.
    if (!(r > 0))
        return 72.0;
    return std::min(r, 9600.0);
}

// Nothing falls below 1, because the layout divides by p1, p4 and cs. At 72 dots per inch q is 4,
// so cp is (132 + 6) / 12 = 11 and cs is 12; at 300, q is 17, cp 47 and cs 51. A grid step is a
// whole number of p4, so column widths can be stored in units of p4 without loss.
ZPTable::Units::Units(double resolution)
{
    const double r = saneResolution(resolution);
    p1 = std::max(1, pointsAt(1, r));
    p2 = std::max(1, pointsAt(2, r));
    p3 = std::max(1, pointsAt(3, r));
    p4 = std::max(1, pointsAt(4, r));
    const int q = pointsAt(4, r);
    cp = std::max(1, (33 * q + 6) / 12);
    cs = std::max(1, 3 * q);
}

void ZPTable::setCellMeasureHook(CellMeasure hook)
{
    cellMeasureHook() = std::move(hook);
}

QSize ZPTable::measureCell(const ZPTableCell &cell, const TableLabelOptions &labelOptions,
                           double resolution, double textScale, QPainter *painter) const
{
    // Answered before the hook is asked, so empty cells measure 0 x 0 with a hook too.
    if (cell.text.isEmpty())
        return QSize(0, 0);
    const double r = saneResolution(resolution);
    if (cellMeasureHook())
        return cellMeasureHook()(cell, r);
    const int h = pointsAt(10, r);
    int v;
    // The vertical margin grows with the weight of the bottom line, and packRows takes 2 points
    // off: style 4 gets 4 points, or 2 when packed at 72 dots per inch.
    switch (cell.style.horizontalLineStyle) {
    case 2:
    case 3: v = pointsAt(3, r); break;
    case 4:
    case 5: v = pointsAt(4, r); break;
    case 6:
    case 7:
    case 8: v = pointsAt(5, r); break;
    default: v = pointsAt(2, r); break;
    }
    if (options.packRows)
        v -= pointsAt(2, r);
    return cellLabel(cell, labelOptions, textScale).boundingSize(painter, h, v);
}

// Settles the column widths while measuring, then evens out the rows, applies the fixed sizes,
// adds up the bounds and last writes each cell's layout values. The sums need 64 bits: 64 rows of
// 2^28 units make 2^34.
QRectF ZPTable::computeLayout(const TableLabelOptions &labelOptions, double resolution,
                              double textScale, QPainter *painter)
{
    const double r = saneResolution(resolution);
    const Units u(r);
    const int nr = usableRows();
    const int nc = usableColumns();
    QVector<qint64> W(nc, 0);
    QVector<qint64> H(nr, 0);
    // Sizes in points a record can hold reach past any page; a whole-point
    // grid of 2^28 device units is more than enough.
    auto fromPoints = [r](qint32 points) {
        return qint64(std::llround(std::min(std::max(0.0, double(points) * r / 72.0),
                                            double(kLargestCellExtent))));
    };
    const qint64 minRow = fromPoints(options.minimumRowSize);
    qint64 minCol = fromPoints(options.minimumColumnSize);
    minCol -= minCol % u.p4;
    for (ZPTableCell &c : cells) {
        c.layoutWidth = 0;
        c.layoutHeight = 0;
    }
    const qint64 padding = options.packColumns ? u.p3 : u.cp;
    const qint64 step = options.packColumns ? u.p4 : u.cs;
    QVector<int> span(nr * nc, 0);

    // From right to left, because a text that spills over its right neighbours must know their
    // widths to find what is left for its own column.
    for (int j = nc - 1; j >= 0; --j) {
        qint64 width = 0;
        int maxSpan = 0;
        for (int i = 0; i < nr; ++i) {
            const int at = i * nc + j;
            ZPTableCell &c = cells[at];
            const QSize size = measureCell(c, labelOptions, r, textScale, painter);
            qint64 w = std::min<qint64>(std::max(0, size.width()), kLargestCellExtent);
            const qint64 h = std::min<qint64>(std::max(0, size.height()), kLargestCellExtent);
            // A text without a right line (style 1) spreads over the empty cells to its right
            // until it meets a text or has covered a cell that has a right line. With columns of
            // 36 and 24 covered, a text 100 wide needs 40 in its own.
            if (!c.text.isEmpty() && c.style.verticalLineStyle == 1) {
                int before = c.style.verticalLineStyle;
                for (int k = j + 1; k < nc; ++k) {
                    ZPTableCell &next = cells[i * nc + k];
                    if (!next.text.isEmpty() || before != 1)
                        break;
                    ++span[at];
                    next.layoutHeight = kCovered;
                    w -= W[k];
                    before = next.style.verticalLineStyle;
                }
            }
            // Spilling texts stay out of width, the need of the other cells, but count in W[j];
            // the difference is the excess shared out below.
            if (span[at] > 0)
                maxSpan = std::max(maxSpan, span[at]);
            else
                width = std::max(width, w);
            W[j] = std::max(W[j], w);
            H[i] = std::max(H[i], h);
        }
        // Example at 72 dots per inch, unpacked: a text still needs 64 after its one covered
        // column of 36 is taken off, and the other cells need 30. The share is (64 - 30 + 1) / 2 =
        // 17, plus 11 for padding, cut to 24. The covered column grows to 60; this one, 30 + 24 +
        // 11 cut to the step of 12, becomes 60 too.
        if (W[j] > width) {
            // The spilling text's excess, shared out among its columns.
            qint64 n = (W[j] - width + maxSpan) / (maxSpan + 1) + padding;
            n -= n % step;
            W[j] = width;
            for (int k = j; k <= j + maxSpan && k < nc; ++k)
                W[k] += n;
        }
        // Padding first and cutting afterwards rounds up at 72 dots per inch: 30 becomes 41 and
        // then 36, while 37 becomes 48.
        W[j] += padding;
        W[j] -= W[j] % step;
        W[j] = std::max(W[j], minCol);
    }

    qint64 tallest = 0;
    for (qint64 &h : H) {
        h = std::max(h, minRow);
        // Heights go up to whole points so that the division by p1 at the end is exact: with p1 at
        // 4, 50 becomes 52.
        if (u.p1 > 1)
            h = (h + u.p1 - 1) / u.p1 * u.p1;
        tallest = std::max(tallest, h);
    }
    const qint64 widest = nc > 0 ? *std::max_element(W.cbegin(), W.cend()) : 0;
    if (options.fixedRowSize)
        std::fill(H.begin(), H.end(), tallest);
    if (options.fixedColumnSize)
        std::fill(W.begin(), W.end(), widest);

    qint64 totalWidth = 0;
    for (qint64 w : W)
        totalWidth += w;
    qint64 totalHeight = 0;
    for (qint64 h : H)
        totalHeight += h;
    qint64 grow = 0;
    switch (frame.style) {
    case 3: grow = u.p1; break;
    case 4:
    case 6: grow = u.p2; break;
    case 5: grow = u.p4; break;
    default: break;
    }
    // The extra p1 in the width completes the room for the left frame line, as the cells are set
    // flush with the right side. The height lacks it: the last row reaches p1 past the bounds,
    // where the bottom frame line runs. With frame 4 at 72 dots per inch the bounds are 3 wider
    // and 2 higher than the cells.
    bounds = QRectF(0, 0, double(totalWidth + grow + u.p1), double(totalHeight + grow));

    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) {
            ZPTableCell &c = cells[i * nc + j];
            qint64 units;
            // The mark has to be read before the row height overwrites it below.
            if (c.layoutHeight == kCovered) {
                units = 0;
            } else if (span[i * nc + j] > 0) {
                const int s = span[i * nc + j];
                if (options.fixedColumnSize) {
                    units = (s + 1) * widest / u.p4;
                } else {
                    units = 0;
                    for (int k = j; k <= j + s; ++k)
                        units += W[k] / u.p4;
                }
            } else {
                units = W[j] / u.p4;
            }
            c.layoutWidth = int(std::min<qint64>(units, kLargestCellExtent));
            c.layoutHeight = int(std::min<qint64>(H[i] / u.p1, kLargestCellExtent));
        }
    }
    return bounds;
}

// Frame 5 answers 0 like no frame, although computeLayout adds p4 for it.
int ZPTable::frameWidthPoints() const
{
    switch (frame.style) {
    case 2: return 1;
    case 3: return 2;
    case 4:
    case 6: return 3;
    default: return 0;
    }
}

// Paints backgrounds first, then texts and cell lines, then the frame, so that no fill covers a
// line or text. Without relayout, the bounds and layout values must come from computeLayout at
// this resolution: the bounds are in device units, and the cells' values are multiplied by this
// resolution's p4 and p1.
void ZPTable::draw(QPainter &painter, const QVector<QColor> &colours, const QPointF &position,
                   const TableLabelOptions &labelOptions, double resolution, double textScale,
                   bool relayout)
{
    // A table placed beyond any device (or nowhere) is not drawn: its place
    // must not be rounded to int.
    constexpr double PositionLimit = 1 << 30;
    if (isEmpty() || !(std::fabs(position.x()) < PositionLimit && std::fabs(position.y()) < PositionLimit))
        return;
    palette = colours.size() == ColorPaletteSize ? colours : appColorPalette();
    const double r = saneResolution(resolution);
    if (relayout)
        computeLayout(labelOptions, r, textScale, &painter);
    const Units u(r);
    const int nr = usableRows();
    const int nc = usableColumns();
    if (nr == 0 || nc == 0)
        return;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF t = bounds.translated(position.toPoint());
    const int fs = frame.style;
    const int inset = fs == 3 ? u.p2 : (fs == 4 || fs == 6) ? u.p3 : u.p1;
    const double cellsRight = fs == 5 ? t.right() - u.p4 : t.right();

    // The last row that has a height counts as the table's bottom; rows of height 0 after it draw
    // nothing.
    int lastRow = 0;
    for (int i = nr - 1; i > 0; --i) {
        if (cells.at(i * nc).layoutHeight != 0) {
            lastRow = i;
            break;
        }
    }

    const ZPTableCellStyle &first = cells.at(0).style;
    bool uniform = true;
    for (int k = 0; k < nr * nc && uniform; ++k) {
        const ZPTableCellStyle &s = cells.at(k).style;
        uniform = s.backgroundPattern == first.backgroundPattern && s.backgroundColor == first.backgroundColor;
    }
    // Equal backgrounds need a single fill of the inside: c is the same distance as inset, and d
    // leaves out the strip that frame 5 adds at the right and bottom.
    if (uniform) {
        const int c = fs == 3 ? u.p2 : (fs == 4 || fs == 6) ? u.p3 : u.p1;
        const int d = fs == 5 ? u.p4 : 0;
        fillCellBackground(painter, first.backgroundPattern, first.backgroundColor,
                           t.adjusted(c, c, -d, -d), r);
    } else {
        double y = t.top() + inset;
        for (int i = 0; i < nr; ++i) {
            double x = cellsRight;
            const int height = cells.at(i * nc + nc - 1).layoutHeight;
            for (int j = nc - 1; j >= 0; --j) {
                const ZPTableCell &c = cells.at(i * nc + j);
                if (c.layoutHeight == 0)
                    break;
                if (c.layoutWidth == 0)
                    continue;
                const double w = double(c.layoutWidth) * u.p4;
                x -= w;
                double h = double(c.layoutHeight) * u.p1;
                // This row's last p1 lies past the bounds, under the frame line, and is not
                // filled.
                if (i == lastRow)
                    h -= u.p1;
                fillCellBackground(painter, c.style.backgroundPattern, c.style.backgroundColor,
                                   QRectF(x, y, w, h), r);
            }
            y += double(height) * u.p1;
        }
    }

    double y = t.top() + inset;
    for (int i = 0; i < nr; ++i) {
        double x = cellsRight;
        int remembered = 0;
        bool inGroup = false;
        const int height = cells.at(i * nc + nc - 1).layoutHeight;
        for (int j = nc - 1; j >= 0; --j) {
            const ZPTableCell &c = cells.at(i * nc + j);
            if (c.layoutHeight == 0)
                break;
            // Going leftwards, covered cells come before their text, so the line style waits in
            // remembered for it. In the last column it becomes 1, no line: the text's own cell
            // lies further left, so notLastColumn is true for it and would let a line through at
            // the table's edge.
            if (c.layoutWidth == 0) {
                // A covered cell lends its right line to the text that covers it.
                if (!inGroup || c.style.verticalLineStyle > 1)
                    remembered = j == nc - 1 ? 1 : c.style.verticalLineStyle;
                inGroup = true;
                continue;
            }
            const double w = double(c.layoutWidth) * u.p4;
            x -= w;
            drawCell(painter, c, QRectF(x, y, w, double(c.layoutHeight) * u.p1), labelOptions, r,
                     textScale, i < lastRow, j < nc - 1, remembered);
            remembered = 0;
            inGroup = false;
        }
        y += double(height) * u.p1;
    }

    drawFrame(painter, fs == 5 ? t.adjusted(0, 0, -u.p4, -u.p4) : t, r);
    painter.restore();
}

void ZPTable::fillCellBackground(QPainter &painter, int pattern, int colour, const QRectF &rect,
                                 double resolution) const
{
    if (pattern == 1 || rect.isEmpty())
        return;
    const QColor white = paletteColor(palette, 0, 0);
    QBrush brush;
    // Tested before the pattern, so the first palette colour fills plainly even with a pattern
    // outside 2 to 7.
    if (isFirstPaletteColor(palette, colour)) {
        brush = QBrush(white);
    } else {
        const QColor c = paletteColor(palette, colour, 7);
        switch (pattern) {
        case 2: brush = QBrush(white); break;
        case 3: brush = makePatternBrush(Qt::Dense7Pattern, c, resolution); break;
        case 4: brush = makePatternBrush(Qt::Dense6Pattern, c, resolution); break;
        case 5: brush = makePatternBrush(Qt::Dense4Pattern, c, resolution); break;
        case 6: brush = makePatternBrush(Qt::Dense3Pattern, c, resolution); break;
        case 7: brush = QBrush(c); break;
        default: return;
        }
    }
    painter.save();
    // Opaque, so that the gaps in a dense pattern are painted too and nothing beneath shows
    // through.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.fillRect(rect, brush);
    painter.restore();
}

void ZPTable::drawCell(QPainter &painter, const ZPTableCell &cell, const QRectF &rect,
                       const TableLabelOptions &labelOptions, double resolution, double textScale,
                       bool notLastRow, bool notLastColumn, int rightLineStyle) const
{
    const double r = saneResolution(resolution);
    const Units u(r);
    const ZPTableCellStyle &s = cell.style;
    if (!cell.text.isEmpty()) {
        ZPLabel label = cellLabel(cell, labelOptions, textScale);
        LabelInfo info;
        label.measure(&painter, &info);
        const int raise = r > 50 && s.horizontalLineStyle >= 6 && s.horizontalLineStyle <= 8 ? u.p1 : 0;
        // Centres the line in the row less p2. With a row of 20, a line height of 14, an ascent of
        // 11.6 and p2 at 2, the text is placed 11 + 2 = 13 below the top, and a point higher above
        // the heavy line styles 6 to 8.
        const double y = rect.top() + std::trunc(info.ascent)
                         + (rect.height() - info.lineHeight() - u.p2) * 0.5 - raise;
        double x;
        int align;
        // The label numbers its alignments differently: 2 here is its 1 (right), 3 is its 2
        // (centred), and the rest is 0 (left).
        if (s.alignment == 2) {
            x = rect.right() - u.p4 - u.p2;
            align = 1;
        } else if (s.alignment == 3) {
            x = rect.left() + rect.width() * 0.5;
            align = 2;
        } else {
            x = rect.left() + u.p3;
            align = 0;
        }
        label.draw(painter, palette, QPointF(x, y), align, 0, textScale);
    }
    // A covered cell's line style replaces the cell's own, and 1 then means no line; the colour
    // stays that of the cell with the text.
    const int e = rightLineStyle >= 1 ? rightLineStyle : s.verticalLineStyle;
    drawCellBottomLine(painter, rect, s.horizontalLineStyle, s.horizontalLineColor, e, notLastRow,
                       notLastColumn, r);
    drawCellRightLine(painter, rect, e, s.verticalLineColor, notLastRow, notLastColumn, r);
}

void ZPTable::drawCellBottomLine(QPainter &painter, const QRectF &rect, int style, int colour,
                                 int rightLineStyle, bool notLastRow, bool notLastColumn,
                                 double resolution) const
{
    if (!lineDrawn(style, frame.style, notLastRow))
        return;
    const Units u(saneResolution(resolution));
    const int w = lineWidth(style, resolution, u);
    const double left = rect.left();
    const double right = rect.right();
    const double bottom = rect.bottom();
    // Non-zero exactly when a double right line is drawn: the bottom line then stops p3 short and
    // does not cross its strokes.
    const int s = rightLineStyle == 8 && !(!notLastColumn && frame.style == 6) ? u.p3 : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(cellLinePen(style, paletteColor(palette, colour, 7), w));
    const int half1 = u.p1 / 2 + u.p1 % 2;
    // At 72 dots per inch the strokes lie 3 and 1 units above the bottom, with one unit free
    // between them. The outer one is dropped in the last row.
    if (style == 8 && u.p3 >= 3) {
        const double x0 = left + u.p1 / 2;
        const double x1 = right - (half1 + s);
        painter.drawLine(QPointF(x0, bottom - (u.p2 + half1)), QPointF(x1, bottom - (u.p2 + half1)));
        if (notLastRow)
            painter.drawLine(QPointF(x0, bottom - half1), QPointF(x1, bottom - half1));
    } else {
        const int d = w / 2 + w % 2;
        painter.drawLine(QPointF(left + w / 2, bottom - d), QPointF(right - d - s, bottom - d));
    }
    painter.restore();
}

void ZPTable::drawCellRightLine(QPainter &painter, const QRectF &rect, int style, int colour,
                                bool notLastRow, bool notLastColumn, double resolution) const
{
    if (!lineDrawn(style, frame.style, notLastColumn))
        return;
    const Units u(saneResolution(resolution));
    const int w = lineWidth(style, resolution, u);
    const double top = rect.top();
    const double right = rect.right();
    const double bottom = rect.bottom();
    // The last row reaches p1 past the bounds, so its right lines end that much sooner.
    const int b = notLastRow ? 0 : u.p1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(cellLinePen(style, paletteColor(palette, colour, 7), w));
    const int half1 = u.p1 / 2 + u.p1 % 2;
    if (style == 8 && u.p3 >= 3) {
        const double y0 = top + u.p1 / 2;
        const double y1 = bottom - (b + half1);
        painter.drawLine(QPointF(right - (u.p2 + half1), y0), QPointF(right - (u.p2 + half1), y1));
        if (notLastColumn)
            painter.drawLine(QPointF(right - half1, y0), QPointF(right - half1, y1));
    } else {
        // Half the width, rounded up, keeps the stroke inside the cell: a width of 3 is centred 2
        // units from the right edge.
        const int d = w / 2 + w % 2;
        painter.drawLine(QPointF(right - d, top + w / 2), QPointF(right - d, bottom - b - d));
    }
    painter.restore();
}

void ZPTable::drawFrame(QPainter &painter, const QRectF &rect, double resolution) const
{
    const Units u(saneResolution(resolution));
    int style = frame.style;
    // Two strokes and a gap need 3 units; with fewer, a plain 3-point frame stands in.
    if (style == 6 && u.p3 < 3)
        style = 4;
    if (style < 2 || style > 6)
        return;
    const QColor colour = paletteColor(palette, frame.color, 7);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The pen is centred on the rectangle, so half its width is added to bring the left and top
    // lines inside: a width of 3 moves by 1, covers units 0 to 2, and the cells start at 3. The
    // right and bottom lines begin where the bounds end.
    auto outline = [&](int width) {
        painter.setPen(flatPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.translated(width / 2, width / 2));
    };
    switch (style) {
    case 2: outline(u.p1); break;
    case 3: outline(u.p2); break;
    case 4: outline(u.p3); break;
    case 5: {
        // For this style draw passes a rectangle already p4 smaller at the right and bottom, which
        // leaves that strip free beside the ring.
        QPainterPath ring = borderRingPath(rect.adjusted(0, 0, 1, 1), u.p1);
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, colour);
        break;
    }
    // A solid 3-point stroke is painted first, and a 1-point line in palette colour 0 along its
    // middle then splits it in two.
    case 6: {
        const QRectF f = rect.translated(u.p3 / 2, u.p3 / 2);
        QPainterPath path;
        path.addRect(f);
        QPainterPathStroker stroker;
        stroker.setWidth(u.p3);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        painter.fillPath(stroker.createStroke(path), colour);
        painter.setPen(flatPen(paletteColor(palette, 0, 0), u.p1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(f);
        break;
    }
    default: break;
    }
    painter.restore();
}
