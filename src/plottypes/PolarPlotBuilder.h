#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

class PlotSettings;
class ALimits;
struct PlotBuildContext;

// Where a Polar plot's radius axis puts a value: the centre of the square
// frame holds the Y minimum, and the span from the Y minimum to the Y
// maximum fills half the frame's side.
struct PolarRadiusAxis
{
    double centreX = 0;
    double centreY = 0;
    double side = 0;       // the frame's side, internal units
    double minimum = 0;    // the Y minimum
    double factor = 0;     // internal units per scale unit
    int scaleType = 0;     // 0 linear, 1 log10, 2 ln, 3 log2 (others count as linear)

    // From the frame values and the Y limits. False when the limits give
    // no usable factor: a zero or non-finite span, or a logarithmic axis
    // whose limits are not both above 0.
    static bool of(const PlotSettings &settings, const ALimits &y, PolarRadiusAxis &axis);
};

// A data pair to its point in internal units: with the data-form word 0
// the pair is (x, y) and turned into angle and radius first, otherwise it
// is (angle in degrees, radius). On a logarithmic axis a negative radius
// is drawn at |r| on the opposite side and a radius of 0 twice the frame's
// side away, where clipping removes it. Angles grow clockwise on the
// screen with the direction word 1, counter-clockwise otherwise, from the
// angle offset. Both coordinates are clamped to the coordinate limit and
// rounded.
QPointF polarDataPoint(const PlotSettings &settings, double angle, double radius, const PolarRadiusAxis &axis);

// The builder of the Polar plot: each Y column a variable, drawn as a
// curve of its (angle, radius) points about the frame centre, clipped to
// the frame or to the circle inscribed in it (the circular-clip word 1);
// its markers in the XY plot's four modes and its bar markers. One run
// over the whole frame: a Polar plot has no axis breaks.
class PolarPlotBuilder
{
public:
    explicit PolarPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // 1 when the radius axis has no usable factor (nothing is recorded),
    // else 0. The variable counter of the work data takes the variables
    // walked.
    int build();

private:
    struct Variable;

    void drawVariable(const Variable &v);
    bool inMarkerArea(const QPointF &p) const;

    PlotBuildContext &m_ctx;
    PolarRadiusAxis m_axis;
    QRectF m_markerArea;
    bool m_circular = false;
    int m_barBase = 1;
    QVector<QPointF> m_barPoints;
};
