#include "plotscript/PlotScriptState.h"

#include "plotscript/PlotScriptLexer.h"

namespace {

// Where setPlotScriptError reports; the last load's output.
int *errorOutput = nullptr;

} // namespace

// The import format keeps the values of a new record: the application's
// own may not exist yet when the state is first reached.
PlotScriptState::PlotScriptState() = default;

void PlotScriptState::resetScriptOptions()
{
    for (ScriptAxisOptions &a : axisOptions)
        a.reset();
    variableFlags = 0;
    variableOptions.fill(ScriptVariableOptions());
    fitOptions.fill(ScriptFitOptions());
    bubbleFlags = 0;
    histogramFlags = 0;
    binCount = 20;
    binSize = 1.0;
    binReferenceValue = 0;
    binsAdded = 0;
    binsSubtracted = 0;
}

PlotScriptState &plotScriptState()
{
    static PlotScriptState state;
    return state;
}

void loadPlotScriptState(const QString &text, int &errorPosition)
{
    PlotScriptState &s = plotScriptState();
    s.importFormat = appTextImportFormat();
    s.argumentPath.clear();
    s.loadRow = 0;
    s.loadColumn = 0;
    s.windowNumber = 0;
    s.windowFlags = 0;
    errorOutput = &errorPosition;
    errorPosition = -1;
    plotScriptLexer().setText(text);
}

void setPlotScriptError()
{
    if (errorOutput)
        *errorOutput = plotScriptLexer().consumed();
}
