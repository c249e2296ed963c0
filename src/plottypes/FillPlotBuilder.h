#pragma once

#include "plottypes/PointMapping.h"

#include <QRectF>
#include <QVector>

struct PlotBuildContext;
struct PlotFillData;

// The builder of the Fill plot (type 28): the curves that the fill data
// step gathered, stacked over their shared X. The first curve is filled
// from the Y minimum up to it, each later one from the stack below it up to
// the stack plus its values; over the areas every curve draws its drop
// lines, its line and its markers through its stacked points. Broken X and
// Y axes draw each piece on its own.
class FillPlotBuilder
{
public:
    // Fill patterns that draw no fill, only the area's outline.
    static constexpr int OutlineOnlyPattern = 22;
    static constexpr int NoFillPattern = 23;
    // The marker type that draws no marker here.
    static constexpr int BarMarkerType = 21;

    explicit FillPlotBuilder(PlotBuildContext &ctx);

    // Always 0.
    int build();

private:
    int drawVariables(const QRectF &frame, int &counter);
    // One curve's area over the stack of the curves before it.
    void drawArea(int curve, const QRectF &clip);
    // One curve's drop lines, line and markers through the stack, which
    // already holds the curve.
    void drawCurve(int curve, const QRectF &markRect);
    void drawDropLines(int curve, bool alongX);
    // Adds a curve to the running stack: curve 0 replaces it (the Y minimum
    // where it is missing), later curves add what they have above 0.
    void stackCurve(int curve);
    // The height a later curve adds at a point.
    double addedAt(int curve, int i) const;

    PlotBuildContext &m_ctx;
    const PlotFillData &m_fill;
    PointMapping m_map;
    double m_xMin = 0;
    double m_yMin = 0;
    QVector<double> m_stack;
};
