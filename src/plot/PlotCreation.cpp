/*
 * Answers both plot-creation commands with the not-implemented message, leaving their reference
 * arguments untouched.
 */
#include "plot/PlotCreation.h"

#include "app/core/WindowBase.h"

bool newPlotFromData(int, int &, bool, bool, bool, bool)
{
    showNotImplementedMessage();
    return true;
}

bool newFunctionPlot(int &)
{
    showNotImplementedMessage();
    return true;
}
