#include "axes/PlotRebuildSteps.h"

PlotRebuildSteps::~PlotRebuildSteps() = default;

void PlotRebuildSteps::note(const QString &call) const
{
    if (m_log)
        m_log->append(call);
}

bool PlotRebuildSteps::gatherAxisExtents(PlotRebuildHost &, PlotRebuildWork &, int extentsMode)
{
    note(QStringLiteral("gatherAxisExtents %1").arg(extentsMode));
    return false;
}

bool PlotRebuildSteps::scaleAxesForPlot(PlotRebuildHost &, PlotRebuildWork &, int, bool)
{
    note(QStringLiteral("scaleAxesForPlot"));
    return false;
}

bool PlotRebuildSteps::scaleCategoryAxes(PlotRebuildHost &, PlotRebuildWork &, int)
{
    note(QStringLiteral("scaleCategoryAxes"));
    return false;
}

bool PlotRebuildSteps::gatherPieData(PlotRebuildHost &, PlotRebuildWork &, int)
{
    note(QStringLiteral("gatherPieData"));
    return false;
}

bool PlotRebuildSteps::gatherFillData(PlotRebuildHost &, PlotRebuildWork &)
{
    note(QStringLiteral("gatherFillData"));
    return false;
}

void PlotRebuildSteps::clearCategoryData(PlotRebuildHost &)
{
    note(QStringLiteral("clearCategoryData"));
}

void PlotRebuildSteps::rememberGeneratedLabels(PlotRebuildHost &, int)
{
    note(QStringLiteral("rememberGeneratedLabels"));
}

void PlotRebuildSteps::reseatAxisTitles(PlotRebuildHost &)
{
    note(QStringLiteral("reseatAxisTitles"));
}

void PlotRebuildSteps::makePieLabel(PlotRebuildHost &, int)
{
    note(QStringLiteral("makePieLabel"));
}

void PlotRebuildSteps::recordGrids(PlotRebuildHost &, PlotRebuildWork &)
{
    note(QStringLiteral("recordGrids"));
}

void PlotRebuildSteps::makeTickLabels(PlotRebuildHost &, PlotRebuildWork &, int)
{
    note(QStringLiteral("makeTickLabels"));
}

void PlotRebuildSteps::makeAxisTitles(PlotRebuildHost &, int)
{
    note(QStringLiteral("makeAxisTitles"));
}

void PlotRebuildSteps::makePlotTitle(PlotRebuildHost &, int)
{
    note(QStringLiteral("makePlotTitle"));
}

void PlotRebuildSteps::makeLegend(PlotRebuildHost &, PlotRebuildWork &, int count, int, int)
{
    note(QStringLiteral("makeLegend %1").arg(count));
}

void PlotRebuildSteps::recordAxisLines(PlotRebuildHost &, PlotRebuildWork &)
{
    note(QStringLiteral("recordAxisLines"));
}

void PlotRebuildSteps::runBuilder(PlotRebuildHost &, PlotRebuildWork &, PlotBuilder builder, bool overlay, int)
{
    QString call = QString::fromLatin1(plotBuilderName(builder));
    if (overlay)
        call += QStringLiteral(" overlay");
    note(call);
}

void PlotRebuildSteps::computeBubbleLegendValues(PlotRebuildHost &, PlotRebuildWork &)
{
    note(QStringLiteral("computeBubbleLegendValues"));
}
