#include "plot/PlotDialogPrompt.h"

#include "core/WindowBase.h"

namespace {

PlotDialogPrompt::Prompt &installedPrompt()
{
    static PlotDialogPrompt::Prompt prompt;
    return prompt;
}

} // namespace

bool PlotDialogPrompt::run(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    if (const Prompt &prompt = installedPrompt())
        return prompt(request, answer);
    if (request.kind == PlotDialogKind::ImageExportSettings)
        return true;
    showNotImplementedMessage();
    return false;
}

void PlotDialogPrompt::setPrompt(Prompt prompt)
{
    installedPrompt() = std::move(prompt);
}
