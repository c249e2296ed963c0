#pragma once

#include "axes/PlotTypeRoute.h"

#include <QString>
#include <QStringList>

class PlotRebuildHost;
struct PlotRebuildWork;

// The steps of a recalculation that scale the axes, make the generated
// labels and record the plot type's graphics. Each is a virtual call so
// that a step can be replaced on its own; the ones written here stand in
// for steps still to come: they change nothing, succeed, and write their
// name into the log when one is given.
class PlotRebuildSteps
{
public:
    explicit PlotRebuildSteps(QStringList *log = nullptr) : m_log(log) {}
    virtual ~PlotRebuildSteps();

    // Extents and scaling; each answers true when it failed (having shown
    // its own message).
    virtual bool gatherAxisExtents(PlotRebuildHost &host, PlotRebuildWork &work, int extentsMode);
    virtual bool scaleAxesForPlot(PlotRebuildHost &host, PlotRebuildWork &work, int mode, bool isTemplate);
    virtual bool scaleCategoryAxes(PlotRebuildHost &host, PlotRebuildWork &work, int mode);
    virtual bool gatherPieData(PlotRebuildHost &host, PlotRebuildWork &work, int mode);
    virtual bool gatherFillData(PlotRebuildHost &host, PlotRebuildWork &work);
    virtual void clearCategoryData(PlotRebuildHost &host);

    // Generated labels and recorded frame parts.
    virtual void rememberGeneratedLabels(PlotRebuildHost &host, int mode);
    virtual void reseatAxisTitles(PlotRebuildHost &host);
    virtual void makePieLabel(PlotRebuildHost &host, int mode);
    virtual void recordGrids(PlotRebuildHost &host, PlotRebuildWork &work);
    virtual void makeTickLabels(PlotRebuildHost &host, PlotRebuildWork &work, int mode);
    virtual void makeAxisTitles(PlotRebuildHost &host, int mode);
    virtual void makePlotTitle(PlotRebuildHost &host, int mode);
    virtual void makeLegend(PlotRebuildHost &host, PlotRebuildWork &work, int count, int mode, int mainGroup);
    virtual void recordAxisLines(PlotRebuildHost &host, PlotRebuildWork &work);

    // The plot type's graphics: one builder, with overlay set when a Dot
    // plot is drawn over Box, Percentile or Summary Column graphics.
    virtual void runBuilder(PlotRebuildHost &host, PlotRebuildWork &work, PlotBuilder builder, bool overlay,
                            int mode);
    virtual void computeBubbleLegendValues(PlotRebuildHost &host, PlotRebuildWork &work);

protected:
    void note(const QString &call) const;

private:
    QStringList *m_log;
};
