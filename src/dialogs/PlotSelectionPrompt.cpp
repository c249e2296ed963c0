#include "dialogs/PlotSelectionPrompt.h"

#include "core/AppShell.h"
#include "dialogs/PlotSelectionDialog.h"
#include "plot/PlotDataSelection.h"

namespace {

PlotSelectionPrompt::Prompt &installedPrompt()
{
    static PlotSelectionPrompt::Prompt prompt;
    return prompt;
}

bool standardPrompt(const PlotSelectionRequest &request, PlotDataSelection &selection, int &replaceChoice)
{
    replaceChoice = PlotSelectionDialog::PlotResult;
    AppShell *shell = appShell();
    PlotSelectionDialog dialog(request.plotType, request.windowIds, &selection, request.settings, &replaceChoice,
                               request.mayReuse, request.fromFrontPlot, request.templateInUse, request.scriptMode,
                               shell ? shell->mainWindowWidget() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool PlotSelectionPrompt::run(const PlotSelectionRequest &request, PlotDataSelection &selection,
                              int &replaceChoice)
{
    if (installedPrompt())
        return installedPrompt()(request, selection, replaceChoice);
    return standardPrompt(request, selection, replaceChoice);
}

void PlotSelectionPrompt::setPrompt(Prompt prompt)
{
    installedPrompt() = std::move(prompt);
}
