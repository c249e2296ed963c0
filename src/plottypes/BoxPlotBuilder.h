#pragma once

#include "plottypes/BoxStatistics.h"

#include <QRectF>

struct PlotBuildContext;

// The builders of the Box plot (type 4) and the Percentile plot (type 12):
// one figure per box side by side along X, from the five values per box
// that the scaling computed (BoxStatistics), drawn once per Y part when
// the Y axis is broken. Flagged columns are marked over the boxes, row t
// over box t.
class BoxPlotBuilder
{
public:
    // Style words the types change in every variable, and the settings
    // keep: a box is always filled, and no mark is drawn as a bar.
    static constexpr int NoFillPattern = 23;
    static constexpr int BarMarkerType = 21;
    // Half the width of a whisker's cap, in internal units.
    static constexpr double CapHalfWidth = 60;
    // The line pattern of the Percentile plot's quartile lines.
    static constexpr int DashedPattern = 3;
    // The mark point variable of outliers: the plot's default mark.
    static constexpr int OutlierVariable = 99;

    explicit BoxPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // The stop flag: 1 when there is no box.
    int buildBoxPlot();
    int buildPercentilePlot();

private:
    // Where the boxes of one part fall: along X each box has its slot,
    // along Y the values are mapped from the part's minimum.
    struct Geometry
    {
        double slot = 0;
        double halfGap = 0;
        double factor = 0;
        double axisMinimum = 0;
        int scaleType = 0;
        double left(int i) const;
        double right(int i) const;
        // The centre of a slot, where outliers and flagged rows stand.
        double slotCentre(int i) const;
    };

    int build(BoxStatistics::Kind kind);
    Geometry geometryOf(BoxStatistics::Kind kind, int boxes) const;
    void resetStyleWords(BoxStatistics::Kind kind);
    // Each draws that many boxes (the statistics' count) into one part.
    int drawBoxes(const QRectF &frame, int count);
    int drawPercentiles(const QRectF &frame, int count);
    void drawBoxOutliers(const Geometry &g, int box, const BoxStatistics::Source &source, double lowerHinge,
                         double upperHinge, const QRectF &frame);
    void drawFlaggedColumnPoints(const Geometry &g, int boxes, const QRectF &frame);

    // A frame-relative point, placed in the frame.
    QPointF placed(double x, double y) const;
    double mapped(const Geometry &g, double value) const;
    // The box between two values across box i, placed and normalised.
    QRectF boxRect(const Geometry &g, int i, double a, double b) const;
    // Fills unless the box lies wholly on one side of the frame along the
    // value axis.
    void fillBox(const QRectF &box, int variable, const QRectF &frame);
    void lineAcross(const Geometry &g, int i, double value);
    void outline(const QRectF &box);
    void markIfInside(double x, double y, int variable, const QRectF &frame);

    PlotBuildContext &m_ctx;
    BoxStatistics::Boxes m_boxes;
};
