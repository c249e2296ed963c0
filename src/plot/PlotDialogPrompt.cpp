/*
 * Answers the dialog requests of plot commands. An installed prompt takes every request; without
 * one, picture settings are accepted as they stand, the two font kinds open their own dialogs, and
 * the other kinds get a message and false. Results travel back through the answer that the caller
 * filled beforehand.
 */
#include "plot/PlotDialogPrompt.h"

#include "core/AppShell.h"
#include "core/CustomFontSize.h"
#include "core/FontSelection.h"
#include "core/WindowBase.h"
#include "datawindow/SmallDialogRunner.h"

namespace {

PlotDialogPrompt::Prompt &installedPrompt()
{
    // Built on first use, so a prompt can be set even during static initialisation. It starts
    // empty, which run() treats as none installed.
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
    if (request.kind == PlotDialogKind::FontSelection || request.kind == PlotDialogKind::CustomFontSize)
        return runFontDialog(request, answer);
    showNotImplementedMessage();
    return false;
}

void PlotDialogPrompt::setPrompt(Prompt prompt)
{
    installedPrompt() = std::move(prompt);
}

bool PlotDialogPrompt::runFontDialog(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    AppShell *shell = appShell();
    QWidget *parent = shell ? shell->mainWindowWidget() : nullptr;
    if (request.kind == PlotDialogKind::FontSelection) {
        // The dialog works on a copy, so cancelling leaves answer.fontFamily as the caller set it.
        QString family = answer.fontFamily;
        FontSelection dialog(&family, parent);
        if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
            return false;
        answer.fontFamily = family;
        return true;
    }
    if (request.kind == PlotDialogKind::CustomFontSize) {
        // The dialog writes the application's custom font size itself.
        CustomFontSize dialog(parent);
        return SmallDialogRunner::run(dialog) == QDialog::Accepted;
    }
    return false;
}
