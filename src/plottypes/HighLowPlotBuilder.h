#pragma once

#include <QRectF>
#include <QVector>

struct PlotBuildContext;

// The builder of the High/Low plot. Slot 0 of an entry is X, slots 1 .. K
// its Y columns, numbered as the variables f .. f + K - 1 from the counter
// f at the entry. For every row it records one glyph at x in the style of
// variable f: with K >= 2 a line from the lowest to the highest of the
// row's Y values, marks at both ends and a short solid tick towards larger
// X at each value between; with K = 1 a plain line through the points.
// Each Y column also has its own error bars and curve fits.
class HighLowPlotBuilder
{
public:
    explicit HighLowPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // Draws every axis-break segment of the frame (X and Y only). Always
    // 0: a value label that cannot be made ends only its variable's error
    // bars.
    int build();

    // One segment; the counter starts at 0 and ends past the last Y column.
    int drawVariables(const QRectF &frame, int &counter);

private:
    struct Entry;

    void drawGlyphs(const Entry &e, const QRectF &frame);
    void drawLineThroughPoints(const Entry &e, const QRectF &markRect);
    void drawRanges(const Entry &e, const QRectF &markRect);
    void drawYColumns(const Entry &e, const QRectF &frame);

    PlotBuildContext &m_ctx;
    double m_xFactor = 0, m_yFactor = 0;
    // The tick length: a 300th of 100 points along X per marker size code.
    double m_tickUnit = 0;
    QVector<double> m_values;
};
