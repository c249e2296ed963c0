#include "plot/PlotTypes.h"

#include "plot/PlotSettings.h"

using namespace PlotType;

bool plotTypeTakesXVariables(int t)
{
    switch (t) {
    case Line: case Scatter: case Pie: case DoubleY: case Polar: case StackColumn: case Column:
    case XYProbability: case HorizontalBar: case StackBar: case HighLow: case DoubleX: case DoubleXY:
    case Step: case Function: case DoubleYColumn: case DoubleYBar: case FloatingColumn: case FloatingBar:
    case Fill: case Bubble:
        return true;
    default:
        return false;
    }
}

bool plotTypeAddsValues(int t)
{
    switch (t) {
    case Histogram: case Pie: case StackColumn: case Column: case HorizontalBar: case StackBar:
    case DoubleYColumn: case DoubleYBar: case SummaryColumn: case FloatingColumn: case FloatingBar:
        return true;
    default:
        return false;
    }
}

bool plotTypeTakesErrorBars(int t)
{
    switch (t) {
    case Line: case Scatter: case Probability: case DoubleY: case Column: case XYProbability:
    case HorizontalBar: case HighLow: case DoubleX: case DoubleXY: case Step: case Function:
    case DoubleYColumn: case DoubleYBar: case Dot: case SummaryColumn: case Bubble:
        return true;
    default:
        return false;
    }
}

bool plotTypeIsDoubleAxis(int t)
{
    return t == DoubleY || t == DoubleX || t == DoubleXY;
}

bool plotTypeHasSecondY(int t)
{
    return t == DoubleY || t == DoubleXY || t == DoubleYColumn || t == DoubleYBar;
}

bool plotTypeHasNoXColumn(int t)
{
    return t == Box || t == Probability || t == Percentile || t == Dot || t == SummaryColumn;
}

bool plotAxesSwapped(const PlotSettings &s)
{
    switch (s.plotType) {
    case Pie: case DoubleY: case Polar: case StackColumn: case Column: case DoubleX: case DoubleXY:
    case DoubleYColumn: case FloatingColumn: case Bubble:
        return false;
    case HorizontalBar: case StackBar: case DoubleYBar: case FloatingBar:
        return true;
    default:
        return s.axes.axesSwapped;
    }
}

bool axisCarriesDataValues(int t, int axis)
{
    const bool yAxis = axis == 1 || axis == 2;
    if (yAxis)
        return t != Histogram && t != Polar;
    switch (t) {
    case Box: case Probability: case Pie: case Polar: case Percentile: case Dot: case SummaryColumn:
        return false;
    default:
        return true;
    }
}
