#pragma once

class PlotDisplayList;
class PlotSettings;
struct PlotVariable;

// The X or Y drop lines of a variable, as one graphic group in the
// variable's drop-line style: from every used row's point straight to the
// foot, a value on the other axis (X drop lines fall to y = foot, Y drop
// lines to x = foot), with flat caps.
void drawVariableDropLines(PlotDisplayList &list, const PlotSettings &settings, const PlotVariable &variable,
                           bool alongX, double foot);
