/*
 * Records a plot's interior fill and grid lines into a display list. drawGrids sends a circular
 * polar plot to recordPolarGrid and the scales of other plots through drawAxisGridWithBreaks,
 * which cuts the frame at axis breaks and calls recordAxisGrid for each piece; that one has the
 * values placed and hands each position to recordGridLine. The side decides the direction of the
 * lines, while the axis id decides whose scale the values come from. recordAxisGrid and
 * recordPolarGrid both begin by resetting the pen, so neither depends on the pen left by earlier
 * records.
 */
#include "axes/AxisGridRecorder.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/GeometryHelpers.h"
#include "core/PaletteHelpers.h"
#include "plot/AxisFrame.h"
#include "axes/AxisTickRecorder.h"
#include "axes/AxisTickValues.h"
#include "axes/BrokenAxis.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

#include <cmath>

namespace {

constexpr int FormulaLink = 3;
constexpr double FullCircle = 360;

bool isVerticalSide(int side)
{
    return side == AxisFrame::Left || side == AxisFrame::Right;
}

bool isCircularPolar(const PlotSettings &s)
{
    return s.plotType == PlotType::Polar && s.generalOptions.polarGridType == GeneralPlotOptions::CircularPolarGrid;
}

int valueScaleId(const PlotSettings &s, int axisId)
{
    // A Polar plot passes its radius axis under an x id for the vertical lines, so the x ids are
    // turned into the y ids whose scale the values belong to.
    if (s.plotType != PlotType::Polar)
        return axisId;
    if (axisId == AxisFrame::XAxis)
        return AxisFrame::YAxis;
    if (axisId == AxisFrame::X2Axis)
        return AxisFrame::Y2Axis;
    return axisId;
}

// Dotted lines, or the plain pen when the grid word asks for solid ones.
void applyGridPattern(PlotDisplayList &list, qint16 gridWord, int side)
{
    if (gridWord & 2) {
        list.recordPenPattern(AxisGridRecorder::PlainPenPattern);
        list.recordLinePattern(0);
    } else {
        list.recordLinePattern(isVerticalSide(side) ? AxisGridRecorder::DottedAlong : AxisGridRecorder::DottedAcross);
    }
}

// The first value of a linear angle or radius axis: the tick origin moved
// by whole steps to the minimum or just below it.
double firstLinearValue(double origin, double min, double max, double step)
{
    // The step must be above zero. With origin 90, range 0 to 360 and step 60 neither of these two
    // cases applies, and the test after them takes off ceil(90 / 60) = 2 steps, giving -30. A
    // start below the minimum is expected: the spoke loops skip it, so the first major spoke is at
    // 30.
    double u = origin;
    if (min > u)
        u += std::floor((min - u) / step) * step;
    else if (max < u)
        u -= std::ceil((u - min) / step) * step;
    if (u > min)
        u -= std::ceil((u - min) / step) * step;
    // Takes out what rounding may leave above the minimum, in four steps at most, so the loop ends
    // even if a step is too small to change u.
    for (int i = 0; u > min && i < 4; ++i)
        u -= step;
    return u;
}

} // namespace

void AxisGridRecorder::drawGrids(PlotDisplayList &list, const PlotSettings &s, const QVector<QColor> &palette)
{
    const AxisOptions &o = s.axes;
    const QRectF F = s.axisFrameRect();
    const bool swapped = AxisFrame::axesSwapped(s);
    const bool polar = s.plotType == PlotType::Polar;
    const bool circular = isCircularPolar(s);
    const int type = s.plotType;
    list.recordPenNormal();
    list.recordLinePattern(0);

    const int interior = s.generalOptions.interiorColor;
    // -1 leaves the interior unfilled; the first palette colour is recorded as an erase instead of
    // a paint.
    if (interior != -1) {
        if (isFirstPaletteColor(palette, interior)) {
            if (circular)
                list.recordEraseOval(F);
            else
                list.recordEraseRect(F);
        } else {
            list.recordForeColorOnWhite(interior);
            if (circular)
                list.recordPaintOval(F);
            else
                list.recordPaintRect(F);
        }
    }

    if (circular) {
        recordPolarGrid(list, s, F, o.yAxis, o.xAxis, s.dimensions.frameLeft, s.dimensions.frameTop);
    } else {
        // Swapped axes trade sides: the y scales move from 1 and 3 to 0 and 2, the x scales from 0
        // and 2 to 1 and 3.
        const int ySide = swapped ? 0 : 1;
        const int y2Side = swapped ? 2 : 3;
        const int xSide = swapped ? 1 : 0;
        const int x2Side = swapped ? 3 : 2;
        const bool doubleXY = type == PlotType::DoubleXY;
        const bool doubleY = plotTypeHasSecondY(type);

        drawAxisGridWithBreaks(list, s, F, o.yAxis, ySide, AxisFrame::YAxis, o.xAxis, xSide, AxisFrame::XAxis);
        // A formula link gives the second y scale a grid whatever the plot type; a Bubble plot
        // gets it in no other way. The crossing axis passed along is the one whose break cuts
        // these lines.
        if ((type != PlotType::Bubble && doubleY) || o.yLink.linkMode == FormulaLink) {
            if (doubleXY)
                drawAxisGridWithBreaks(list, s, F, o.y2Axis, y2Side, AxisFrame::Y2Axis, o.x2Axis, x2Side,
                                       AxisFrame::X2Axis);
            else
                drawAxisGridWithBreaks(list, s, F, o.y2Axis, y2Side, AxisFrame::Y2Axis, o.xAxis, x2Side,
                                       AxisFrame::XAxis);
        }
        // Polar plots without the circular grid use the radius in both directions, so the y axis
        // is passed again with x's side and id.
        if (polar)
            drawAxisGridWithBreaks(list, s, F, o.yAxis, xSide, AxisFrame::XAxis, o.y2Axis, ySide, AxisFrame::Y2Axis);
        else
            drawAxisGridWithBreaks(list, s, F, o.xAxis, xSide, AxisFrame::XAxis, o.yAxis, ySide, AxisFrame::YAxis);
        if (polar) {
            // The radius axis's second scale, on the top edge as its ticks.
            if (o.xLink.linkMode == FormulaLink)
                drawAxisGridWithBreaks(list, s, F, o.y2Axis, x2Side, AxisFrame::X2Axis, o.yAxis, y2Side,
                                       AxisFrame::YAxis);
        } else if (type == PlotType::DoubleX || doubleXY || o.xLink.linkMode == FormulaLink) {
            if (doubleXY)
                drawAxisGridWithBreaks(list, s, F, o.x2Axis, x2Side, AxisFrame::X2Axis, o.y2Axis, y2Side,
                                       AxisFrame::Y2Axis);
            else
                drawAxisGridWithBreaks(list, s, F, o.x2Axis, x2Side, AxisFrame::X2Axis, o.yAxis, y2Side,
                                       AxisFrame::YAxis);
        }
    }

    if (polar) {
        // Two cross lines through the centre of every Polar plot.
        list.recordForeColorOnWhite(o.yAxis.position.axisColor);
        list.recordPenNormal();
        list.recordLineWidth(100, 0);
        list.recordLinePattern(0);
        const double W = F.width();
        const QRectF square(s.dimensions.frameLeft, s.dimensions.frameTop, W, W);
        const QPointF c = square.center();
        list.recordMoveTo(square.left(), c.y());
        list.recordLineTo(square.right(), c.y());
        list.recordMoveTo(c.x(), square.top());
        list.recordLineTo(c.x(), square.bottom());
        list.recordForeColorOnWhite(BlackColorIndex);
        list.recordPenNormal();
    }
}

void AxisGridRecorder::drawAxisGridWithBreaks(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame,
                                              const Axis &axis, int side, int axisId, const Axis &otherAxis,
                                              int otherSide, int otherId)
{
    // Grid lines run along the other axis, so a break there interrupts each of them: the same
    // lines are recorded once per clip. With both axes broken that makes four recordings, two
    // parts times two clips.
    QVector<QRectF> clips{frame};
    if (BrokenAxis::isDrawn(s, otherAxis)) {
        QRectF q1;
        QRectF q2;
        AxisFrame::splitAxisAtBreak(s, frame, q1, q2, otherId, otherSide, false);
        clips = {q1, q2};
    }
    const auto drawPart = [&](const QRectF &part, const Axis &partAxis, double ox, double oy) {
        for (const QRectF &clip : clips) {
            list.recordClipFrame(clip);
            recordAxisGrid(list, s, part, partAxis, side, axisId, ox, oy);
        }
    };
    if (!BrokenAxis::isDrawn(s, axis)) {
        drawPart(frame, axis, s.dimensions.frameLeft, s.dimensions.frameTop);
        return;
    }
    QRectF p1;
    QRectF p2;
    AxisFrame::splitAxisAtBreak(s, frame, p1, p2, axisId, side, false);
    drawPart(p1, BrokenAxis::partBefore(axis), p1.left(), p1.top());
    drawPart(p2, BrokenAxis::partAfter(axis), p2.left(), p2.top());
}

void AxisGridRecorder::recordAxisGrid(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame,
                                      const Axis &axis, int side, int axisId, double originX, double originY)
{
    const bool vertical = isVerticalSide(side);
    double L = vertical ? frame.height() : frame.width();
    const double C = vertical ? frame.width() : frame.height();
    double ox = originX;
    const double oy = originY;
    const bool polar = s.plotType == PlotType::Polar;
    using MarkPlacement = AxisTickRecorder::MarkPlacement;
    const AxisTickRecorder::MarkPlacements along =
        !polar && axis.position.reverseDirection ? MarkPlacement::Reversed : AxisTickRecorder::MarkPlacements();
    // Polar scales run outward from the centre, so half the length is used. With a height of 200,
    // L is 100 and position 0 already falls on the centre at originY + 100; a horizontal scale has
    // to move its origin there.
    if (polar) {
        L /= 2;
        if (!vertical)
            ox += L;
    }
    const qint16 thickness = s.axes.gridThickness;
    list.recordPenNormal();
    list.recordLineWidth(100, 0);
    list.recordLineStyle(0);
    list.recordLineWidth(thickness, thickness > 100 ? 1 : 0);

    const bool majors = axis.majorTics.hasGrid();
    const bool minors = axis.minorTics.hasGrid();
    const AxisTickValues values = AxisTickValues::place(s, axis, axisId, valueScaleId(s, axisId), L,
                                                        AxisTickValues::gridMarksOf(axis), AxisTickValues::Use::Grid);
    // Returns before the group is opened, so no group is left without its end.
    if (values.zeroStep) {
        appBeep();
        return;
    }
    const auto draw = [&](const QVector<double> &positions) {
        for (double p : positions) {
            recordGridLine(list, p, side, C, L, ox, oy, along);
            if (polar)
                recordGridLine(list, p, side, C, L, ox, oy, along | MarkPlacement::Mirrored);
        }
    };
    list.recordBeginGroup();
    if (majors) {
        list.recordForeColor(axis.position.majorGridColor);
        applyGridPattern(list, axis.majorTics.grid, side);
        draw(values.majorPositions);
    }
    // Minor lines are left out on a probability scale even when the axis asks for them.
    if (minors && values.scale != AxisTickValues::Scale::Probability) {
        list.recordForeColor(axis.position.minorGridColor);
        applyGridPattern(list, axis.minorTics.grid, side);
        draw(values.minorPositions);
    }
    list.recordEndGroup();
    list.recordPenNormal();
    list.recordLinePattern(0);
}

void AxisGridRecorder::recordGridLine(PlotDisplayList &list, double p, int side, double cross, double axisLength,
                                      double originX, double originY, AxisTickRecorder::MarkPlacements placement)
{
    const bool reversed = placement.testFlag(AxisTickRecorder::MarkPlacement::Reversed);
    // Positions within EndSnap of an end land exactly on it. This comes before mirroring, whose
    // test for 0 relies on it.
    if (p < AxisTickRecorder::EndSnap)
        p = 0;
    else if (p > axisLength - AxisTickRecorder::EndSnap)
        p = axisLength;
    if (placement.testFlag(AxisTickRecorder::MarkPlacement::Mirrored)) {
        // The centre line is its own mirror image, and the unmirrored call draws it.
        if (p == 0)
            return;
        p = -p;
    }
    if (isVerticalSide(side)) {
        // y grows downward, so a plain scale counts from the bottom: with originY 50, axisLength
        // 200 and p 30 the line lies at 220, or at 80 when reversed.
        const double y = reversed ? originY + p : originY + axisLength - p;
        list.recordMoveTo(originX, y);
        list.recordClippedLineTo(originX + cross, y);
    } else {
        const double x = reversed ? originX + axisLength - p : originX + p;
        list.recordMoveTo(x, originY);
        list.recordClippedLineTo(x, originY + cross);
    }
}

void AxisGridRecorder::recordPolarGrid(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame,
                                       const Axis &radiusAxis, const Axis &angleAxis, double originX, double originY)
{
    const double R = frame.width() / 2;
    const double cx = originX + R;
    const double cy = originY + R;
    const qint16 thickness = s.axes.gridThickness;
    list.recordPenNormal();
    list.recordPenPattern(PlainPenPattern);
    list.recordLineWidth(thickness, thickness > 100 ? 1 : 0);

    // Circles of the radius values strictly inside the range.
    double r1 = -1;
    // r1 is where major spokes begin and r2 where minor ones do; -1 means that no such circle has
    // been found.
    double r2 = -1;
    const AxisTickValues circles = AxisTickValues::place(s, radiusAxis, AxisFrame::YAxis, AxisFrame::YAxis, R,
                                                         AxisTickValues::gridMarksOf(radiusAxis),
                                                         AxisTickValues::Use::Circles);
    // A zero step drops only the circles. r1 stays -1, and the major spokes then start at the
    // centre.
    if (circles.zeroStep) {
        appBeep();
    } else {
        const auto circle = [&](double r) {
            list.recordFrameOval(QRectF(QPointF(cx - r, cy - r), QPointF(cx + r + 1, cy + r + 1)));
            if (r1 < 0)
                r1 = r;
        };
        list.recordBeginGroup();
        if (!circles.majorPositions.isEmpty()) {
            list.recordForeColor(radiusAxis.position.majorGridColor);
            for (int i = 0; i < circles.majorPositions.size(); ++i) {
                circle(circles.majorPositions[i]);
                if (i == 1)
                    r2 = circles.majorPositions[i];
            }
        }
        if (!circles.minorPositions.isEmpty()) {
            list.recordForeColor(radiusAxis.position.minorGridColor);
            for (double r : circles.minorPositions) {
                circle(r);
                // Without a second major circle r2 moves on through the minor circles until it is
                // no smaller than r1: a major at 50 and minors at 25 and 75 leave it at 75. With
                // minor circles alone it stays at the first.
                if (r2 < r1)
                    r2 = r;
            }
        }
        list.recordEndGroup();
    }

    // Spokes of the angle axis, from the first circle out to the rim.
    const ALimits &a = angleAxis.limits;
    const double step = a.majorStep;
    // A zero step beeps, while a negative or non-finite step or an inverted range records no
    // spokes and makes no sound.
    if (step == 0) {
        appBeep();
    } else if (step > 0 && std::isfinite(step) && std::isfinite(a.minimum) && std::isfinite(a.maximum)
               && std::isfinite(a.anchor) && a.maximum >= a.minimum) {
        const double inner = r1 < 0 ? 0 : r1;
        // With no second circle, minor spokes start halfway between the major start and the rim: R
        // 100 and inner 20 give 60.
        const double minorInner = r2 >= 0 ? r2 : R - (R - inner) / 2;
        const bool clockwise = s.generalOptions.polarDirection != 0;
        const double offset = s.generalOptions.polarReferenceAngle;
        const auto spoke = [&](double angle, double from, double to) {
            const double drawn = clockwise ? angle - offset : angle + offset;
            QPointF ends[2];
            const double radii[2] = {from, to};
            for (int i = 0; i < 2; ++i) {
                double x = drawn;
                double y = radii[i];
                // The call takes the angle in x and the radius in y and replaces both with
                // coordinates, so they are set anew for each end.
                polarToCartesian(x, y);
                x = std::floor(x + 0.5);
                y = std::floor(y + 0.5);
                // Because y grows downward, adding it turns clockwise and subtracting it
                // counter-clockwise.
                ends[i] = clockwise ? QPointF(cx + x, cy + y) : QPointF(cx + x, cy - y);
            }
            list.recordMoveTo(ends[0].x(), ends[0].y());
            list.recordLineTo(ends[1].x(), ends[1].y());
        };
        const double first = firstLinearValue(a.anchor, a.minimum, a.maximum, step);
        // Slack for rounding in the computed angles, far below a step: 0.0003 for a step of 30.
        const double eps = step * 1e-5;
        // 0 and 360 are one spoke.
        const double lastMajor = a.maximum == FullCircle ? a.maximum - step : a.maximum;
        list.recordBeginGroup();
        if (angleAxis.majorTics.hasGrid()) {
            list.recordForeColor(radiusAxis.position.majorGridColor);
            // A range of 0 to 360 by 30 has its last major spoke at 330. MaxMarks bounds the loop
            // when the step is tiny against the range.
            for (int k = 0; k <= AxisTickValues::MaxMarks; ++k) {
                const double v = first + k * step;
                if (v > lastMajor + eps)
                    break;
                if (v >= a.minimum - eps)
                    spoke(v, inner, R);
            }
        }
        if (angleAxis.minorTics.hasGrid()) {
            list.recordForeColor(radiusAxis.position.minorGridColor);
            // A count of 1 or less gives no minor spokes. With 3 and a step of 30, d is 10 and the
            // spokes stand 10 and 20 past each major position, never on one.
            const int m = std::clamp(angleAxis.minorTics.count, 1, AxisTickValues::MaxMarks);
            const double d = step / m;
            for (int k = 0; k <= AxisTickValues::MaxMarks; ++k) {
                const double v = first + k * step;
                if (v >= a.maximum)
                    break;
                for (int j = 1; j < m; ++j) {
                    const double w = v + j * d;
                    // The first step may begin below the minimum, so its minor angles are tested
                    // one by one.
                    if (w >= a.minimum - eps && w <= a.maximum + eps)
                        spoke(w, minorInner, R);
                }
            }
        }
        list.recordEndGroup();
    }
    list.recordPenNormal();
}
