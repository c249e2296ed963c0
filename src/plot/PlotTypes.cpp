#include "plot/PlotTypes.h"

#include "plot/PlotSettings.h"

bool plotTypeTakesXVariables(int t)
{
    switch (t) {
    case 1: case 2: case 6: case 7: case 8: case 9: case 10: case 13: case 14: case 15:
    case 17: case 18: case 19: case 20: case 21: case 22: case 23:
    case 26: case 27: case 28: case 29:
        return true;
    default:
        return false;
    }
}

bool plotTypeAddsValues(int t)
{
    switch (t) {
    case 3: case 6: case 9: case 10: case 14: case 15: case 22: case 23: case 25: case 26: case 27:
        return true;
    default:
        return false;
    }
}

bool plotTypeTakesErrorBars(int t)
{
    switch (t) {
    case 1: case 2: case 5: case 7: case 10: case 13: case 14:
    case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25:
    case 29:
        return true;
    default:
        return false;
    }
}

bool plotTypeIsDoubleAxis(int t)
{
    return t == PlotType::DoubleY || t == PlotType::DoubleX || t == PlotType::DoubleXY;
}

bool plotTypeHasNoXColumn(int t)
{
    return t == PlotType::Box || t == PlotType::Probability || t == PlotType::Percentile || t == PlotType::Dot
        || t == PlotType::SummaryColumn;
}

bool plotAxesSwapped(const PlotSettings &s)
{
    switch (s.plotType) {
    case 6: case 7: case 8: case 9: case 10: case 18: case 19: case 22: case 26: case 29:
        return false;
    case 14: case 15: case 23: case 27:
        return true;
    default:
        return s.axes.axesSwapped;
    }
}

bool axisCarriesDataValues(int t, int axis)
{
    const bool yAxis = axis == 1 || axis == 2;
    if (yAxis)
        return t != PlotType::Histogram && t != PlotType::Polar;
    switch (t) {
    case 4: case 5: case 6: case 8: case 12: case 24: case 25:
        return false;
    default:
        return true;
    }
}
