#pragma once

#include <QRectF>
#include <QVector>

class PlotDataSelection;
class PlotSettings;
struct PlotBuildContext;

// The builder of the Dot plot (type 24): every value of every column slot
// as a dot in that variable's column along X, equal or close values spread
// sideways around the column's centre (or runs of equal values drawn as a
// line), with lines at each column's mean and median and its Y error bar
// about the mean. The same builder draws the dots over Box, Percentile and
// Summary Column plots: as an overlay it takes their column offset and
// draws neither lines nor error bars. Drawn once per Y part when the Y
// axis is broken.
class DotPlotBuilder
{
public:
    static constexpr int MaxVariables = 99;
    // Style words every variable loses here, and the settings keep: no
    // column fill pattern ("Line") and no bar marker.
    static constexpr int LinePattern = 23;
    static constexpr int BarMarkerType = 21;

    // A run of equal values in ascending order.
    struct Group
    {
        int count = 0;
        double value = 0;
    };

    explicit DotPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // Draws the first n dot variables (the work's variable counter: the
    // dot variable count, or the box or column count beneath an overlay).
    // The stop flag: 1 when there is no variable.
    int buildDotPlot(bool overlay);

    // Every column slot of every entry, at most 99.
    static int countDotVariables(const PlotDataSelection &sel);

    // Values sorted ascending merged into groups: a and b are equal when
    // max(|a|, |b|) >= |a - b| x 1e12.
    static QVector<Group> groupsOf(const QVector<double> &sorted);

    // The diameter in points of a marker of that size code and type.
    static int markerDiameter(int sizeCode, int markerType);

    // How many dots fit side by side in a column of that half width.
    static int dotsThatFit(double halfWidth, double markerWidth);

private:
    struct Run;

    int drawDotVariables(const QRectF &frame, int n, bool overlay);
    void drawVariable(Run &run, int variable, int entry, int slot);
    void placeDotCluster(Run &run, int variable, int first, int count, const QVector<Group> &groups,
                         int maxCount, bool &sideToggle);
    void lineAcross(const Run &run, double value);

    QPointF placed(double x, double y) const;

    PlotBuildContext &m_ctx;
};
