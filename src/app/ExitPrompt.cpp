/*
 * Asks what to save by running the Exit dialog over the caller's flags, and reports acceptance as
 * true.
 */
#include "app/ExitPrompt.h"

#include "app/ExitDialog.h"
#include "core/FocusRestorer.h"

ExitPrompt::~ExitPrompt() = default;

bool ExitPrompt::askWhatToSave(bool *saveKinds, QWidget *parent)
{
    // Declared before the dialog, so it is destroyed after it.
    FocusRestorer restorer;
    ExitDialog dialog(saveKinds, parent, timeoutMs);
    return dialog.exec() == QDialog::Accepted;
}
