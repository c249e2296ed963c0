#pragma once

#include <QPointF>
#include <QRectF>

class PlotDisplayList;
class PlotSettings;
class Limits;

// One column per category over one segment, as the Stack and Floating
// plots draw them. Across the category axis, category i takes the slot
// X-axis length / (X max - X min) from (i - X min) slots; the column
// leaves a half gap of slot x column offset / 200 on either side and
// never passes the end of the X axis. Along the value axis a value lies
// at (v - Y min) x Y-axis length / (Y max - Y min) whatever the axis's
// scale type. Both are clamped to the coordinate range before rounding
// (halves up), so damaged limits never give a position beyond it. The bar
// types (axes swapped) turn the picture: categories up the page, values
// to the right.
class CategoryColumns
{
public:
    // Where category i's column stands across the category axis
    // (frame-relative).
    struct Span
    {
        double left = 0;
        double right = 0;
        double centre = 0;
    };

    // With the segment's frame values already in the settings.
    CategoryColumns(const PlotSettings &s, const Limits &extents);

    bool swap() const { return m_swap; }
    bool reverseValue() const { return m_reverseValue; }
    double valueMin() const { return m_yMin; }
    double valueMax() const { return m_yMax; }

    // X min <= i < X max.
    bool drawn(int category) const { return m_xMin <= category && category < m_xMax; }
    Span span(int category) const;
    // A value's frame-relative position along the value axis.
    double mapped(double value) const;
    // A frame-relative point (across, along) in frame coordinates.
    QPointF place(double across, double along) const;

    // The pen, the line width and style, and the clip frame of a run.
    void recordSetUp(PlotDisplayList &list, const QRectF &frame) const;
    // A line at 0 across the whole X axis, not clipped, when 0 lies
    // strictly inside the value range.
    void recordZeroLine(PlotDisplayList &list) const;
    // The piece of a column between two mapped values, filled as the
    // variable and, with column frames on, framed in its line colour (or,
    // with black frames, in the pen the frames before it left).
    void recordPiece(PlotDisplayList &list, const Span &span, double from, double to, int variable,
                     int lineColor) const;

private:
    const PlotSettings &m_settings;
    bool m_swap = false;
    bool m_reverseX = false;
    bool m_reverseValue = false;
    double m_xMin = 0, m_xMax = 0;
    double m_yMin = 0, m_yMax = 0;
    double m_xLength = 0, m_yLength = 0;
    double m_slot = 0;
    double m_halfGap = 0;
};
