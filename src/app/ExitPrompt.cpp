#include "app/ExitPrompt.h"

#include "app/ExitDialog.h"

ExitPrompt::~ExitPrompt() = default;

bool ExitPrompt::askWhatToSave(bool *saveKinds, QWidget *parent)
{
    ExitDialog dialog(saveKinds, parent, timeoutMs);
    return dialog.exec() == QDialog::Accepted;
}
