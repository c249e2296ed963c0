// File > Preferences...: the live settings go into a record, the dialog
// edits it, and an accepted record comes back to the application.

#include "app/ZPApplication.h"

#include "commands/PrefValues.h"
#include "commands/Preferences.h"

void ZPApplication::preferenceDialog()
{
    PrefValues values;
    values.gather();
    // No parent: the dialog stands on its own over whatever window is in front.
    Preferences dialog(&values, nullptr);
    if (dialog.exec() == QDialog::Accepted)
        values.apply();
}
