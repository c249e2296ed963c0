/*
 * Turns the axis settings into colour, move and line records for the edges of the plot frame. The
 * pen is set up once for the whole frame; each edge then sets its own colour and is recorded whole
 * or, when its break is drawn, as two parts with marks at the ends that face the gap. Rects stay
 * unmoved until the last step, where each recording method adds the axis's offset itself. Line-tos
 * continue from the pen position left by the record before them, so the order of records matters.
 */
#include "axes/AxisLineRecorder.h"

#include "core/ColorPalette.h"
#include "plot/AxisFrame.h"
#include "axes/BrokenAxis.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

#include <cmath>

namespace {

bool isVerticalSide(int side)
{
    return side == AxisFrame::Left || side == AxisFrame::Right;
}

// One mark across the axis at (x, y); vertical says the axis runs up.
void recordMark(PlotDisplayList &list, double x, double y, double L, bool vertical, int style)
{
    // L is half the mark's length, since a mark reaches L to both sides of the axis. A style
    // without a case, NoMarks included, records nothing.
    switch (style) {
    case AxisLineRecorder::StraightMarks:
        if (vertical) {
            list.recordMoveTo(x + L, y);
            list.recordLineTo(x - L, y);
        } else {
            list.recordMoveTo(x, y + L);
            list.recordLineTo(x, y - L);
        }
        break;
    case AxisLineRecorder::SlantedMarks:
        // With y growing downward, both cases give the same diagonal from lower left to upper
        // right, recorded from opposite ends.
        if (vertical) {
            list.recordMoveTo(x + L, y - L);
            list.recordLineTo(x - L, y + L);
        } else {
            list.recordMoveTo(x - L, y + L);
            list.recordLineTo(x + L, y - L);
        }
        break;
    case AxisLineRecorder::WaveMarks: {
        // With L = 8, q is 2 and the points run (-8, 0), (-6, 2), (-2, 2), (0, 0), (2, -2), (6,
        // -2), (8, 0). The control points beside the middle lie opposite each other, so the two
        // halves join there without a kink.
        const double q = L / 4;
        // The wave of a vertical axis; a horizontal axis turns it by a
        // quarter turn, (dx, dy) to (-dy, dx).
        const QPointF d[7] = {{-L, 0}, {-L + q, q}, {-q, q}, {0, 0}, {q, -q}, {L - q, -q}, {L, 0}};
        QPointF p[7];
        for (int i = 0; i < 7; ++i)
            p[i] = vertical ? QPointF(x + d[i].x(), y + d[i].y()) : QPointF(x - d[i].y(), y + d[i].x());
        list.recordMoveTo(p[0].x(), p[0].y());
        AxisLineRecorder::recordBezierSegments(list, p[0], p[1], p[2], p[3], AxisLineRecorder::WaveSteps);
        // No move is needed here: the first half ends at p[3], where the second begins.
        AxisLineRecorder::recordBezierSegments(list, p[3], p[4], p[5], p[6], AxisLineRecorder::WaveSteps);
        break;
    }
    default:
        break;
    }
}

} // namespace

void AxisLineRecorder::drawAxisLines(PlotDisplayList &list, const PlotSettings &s)
{
    const AxisOptions &o = s.axes;
    // Swapped axes put Y at the bottom and Y2 at the top, with X on the left and X2 on the right.
    const bool swapped = AxisFrame::axesSwapped(s);
    const int ySide = swapped ? 0 : 1;
    const int y2Side = swapped ? 2 : 3;
    const int xSide = swapped ? 1 : 0;
    const int x2Side = swapped ? 3 : 2;
    list.recordPenNormal();
    list.recordLineWidth(100, 0);
    list.recordLinePattern(0);
    list.recordLineWidth(o.axisThickness, o.axisThickness > 100 ? 1 : 0);

    if (s.plotType != PlotType::Polar) {
        const QRectF frame = s.axisFrameRect();
        drawAxisEdgeWithBreak(list, s, frame, o.yAxis, ySide, AxisFrame::YAxis, o.yAxis.position.offset);
        // A Bubble plot's right edge is its Y axis again, where Y2 sits.
        if (s.plotType == PlotType::Bubble)
            drawAxisEdgeWithBreak(list, s, frame, o.yAxis, y2Side, AxisFrame::YAxis, o.y2Axis.position.offset);
        else
            drawAxisEdgeWithBreak(list, s, frame, o.y2Axis, y2Side, AxisFrame::Y2Axis, o.y2Axis.position.offset);
        drawAxisEdgeWithBreak(list, s, frame, o.xAxis, xSide, AxisFrame::XAxis, o.xAxis.position.offset);
        drawAxisEdgeWithBreak(list, s, frame, o.x2Axis, x2Side, AxisFrame::X2Axis, o.x2Axis.position.offset);
    } else {
        const double W = s.axisFrameRect().width();
        // The width serves for both directions: a frame 400 wide and 300 high gives a 400 by 400
        // square.
        const QRectF square(s.dimensions.frameLeft, s.dimensions.frameTop, W, W);
        // The edges of a Polar plot have no breaks: each drawn whole.
        const auto edge = [&](const Axis &axis, int side, const QRectF &rect) {
            if (axis.isNoAxis())
                return;
            list.recordForeColorOnWhite(axis.position.axisColor);
            recordAxisEdge(list, rect, side, QPointF());
        };
        if (s.generalOptions.polarGridType == GeneralPlotOptions::CircularPolarGrid) {
            // The circle takes the Y axis's colour, but whether it is drawn depends on the X axis.
            list.recordForeColorOnWhite(o.yAxis.position.axisColor);
            if (!o.xAxis.isNoAxis())
                list.recordFrameOval(square);
            // The rect is half as high as the square, so with W = 400 a Y edge on the left runs
            // from 200 below the top up to the top. On the bottom side it crosses at the height of
            // the circle's centre.
            edge(o.yAxis, ySide, QRectF(square.left(), square.top(), W, W / 2));
        } else {
            edge(o.yAxis, ySide, square);
            edge(o.y2Axis, y2Side, square);
            // The X and X2 sides follow Y and Y2 here, both in colour and in whether they are
            // drawn.
            edge(o.yAxis, xSide, square);
            edge(o.y2Axis, x2Side, square);
        }
    }
    list.recordForeColorOnWhite(BlackColorIndex);
    list.recordPenNormal();
}

// Horizontal edges run left to right and vertical ones bottom to top; a side other than bottom,
// left or top counts as right.
void AxisLineRecorder::recordAxisEdge(PlotDisplayList &list, const QRectF &rect, int side, const QPointF &offset)
{
    const QRectF r = rect.translated(offset);
    switch (side) {
    case AxisFrame::Bottom:
        list.recordMoveTo(r.left(), r.bottom());
        list.recordLineTo(r.right(), r.bottom());
        break;
    case AxisFrame::Left:
        list.recordMoveTo(r.left(), r.bottom());
        list.recordLineTo(r.left(), r.top());
        break;
    case AxisFrame::Top:
        list.recordMoveTo(r.left(), r.top());
        list.recordLineTo(r.right(), r.top());
        break;
    default:
        list.recordMoveTo(r.right(), r.bottom());
        list.recordLineTo(r.right(), r.top());
        break;
    }
}

void AxisLineRecorder::drawAxisEdgeWithBreak(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame,
                                             const Axis &axis, int side, int breakAxisId, const QPointF &offset)
{
    if (axis.isNoAxis())
        return;
    // Set before the branch, so that both parts and the marks between them share the axis's
    // colour.
    list.recordForeColorOnWhite(axis.position.axisColor);
    if (!BrokenAxis::isDrawn(s, axis)) {
        recordAxisEdge(list, frame, side, offset);
        return;
    }
    QRectF before;
    QRectF after;
    // The split works on the unmoved frame; moving it beforehand would apply the offset twice.
    AxisFrame::splitAxisAtBreak(s, frame, before, after, breakAxisId, side, false);
    recordAxisEdge(list, before, side, offset);
    recordBreakMarks(list, s, before, after, axis, side, offset);
    recordAxisEdge(list, after, side, offset);
}

void AxisLineRecorder::recordBreakMarks(PlotDisplayList &list, const PlotSettings &s, QRectF before, QRectF after,
                                        const Axis &axis, int side, const QPointF &offset)
{
    if (axis.isNoAxis())
        return;
    // Both rects are copies, so the caller can still pass its own to recordAxisEdge with the same
    // offset.
    before.translate(offset);
    after.translate(offset);
    const bool vertical = isVerticalSide(side);
    const bool reversed = axis.position.reverseDirection;
    const int style = axis.breakInfo.gapStyle;
    // The marks run across the axis.
    const double L = s.dimensions.internalLength(axis.breakInfo.capLength, !vertical);
    if (vertical) {
        const double x = side == AxisFrame::Left ? before.left() : before.right();
        // Normally the part before the break is the lower one, and the gap lies between its top
        // and the bottom of the part after. A reversed axis has it above, so the facing ends
        // change over.
        recordMark(list, x, reversed ? before.bottom() : before.top(), L, true, style);
        recordMark(list, x, reversed ? after.top() : after.bottom(), L, true, style);
    } else {
        const double y = side == AxisFrame::Bottom ? before.bottom() : before.top();
        // Likewise, the part before the break lies on the left unless the axis is reversed.
        recordMark(list, reversed ? before.left() : before.right(), y, L, false, style);
        recordMark(list, reversed ? after.right() : after.left(), y, L, false, style);
    }
}

void AxisLineRecorder::recordBezierSegments(PlotDisplayList &list, const QPointF &p0, const QPointF &p1,
                                            const QPointF &p2, const QPointF &p3, int n)
{
    if (n <= 0)
        return;
    const double n3 = double(n) * n * n;
    // Evaluates the cubic at i / n with every term scaled by n cubed, so there is one division at
    // the end; adding half of n3 makes floor round to nearest. For n = 40, i = 20 and values 0, 0,
    // 9, 9 the sum is 288000, which over 64000 is 4.5 and becomes 5.
    const auto at = [&](double a, double b, double c, double d, int i) {
        const double j = n - i;
        const double sum = j * j * j * a + 3 * j * j * i * b + 3 * j * i * i * c + double(i) * i * i * d;
        return std::floor((sum + n3 / 2) / n3);
    };
    for (int i = 1; i <= n; ++i)
        list.recordLineTo(at(p0.x(), p1.x(), p2.x(), p3.x(), i), at(p0.y(), p1.y(), p2.y(), p3.y(), i));
}
