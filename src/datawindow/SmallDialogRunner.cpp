/*
 * Sends a dialog to the stored runner when one is set and to exec() otherwise; both functions
 * share one static that starts empty.
 */
#include "datawindow/SmallDialogRunner.h"

#include "core/FocusRestorer.h"

#include <QDialog>

namespace {

SmallDialogRunner::Runner &replacement()
{
    static SmallDialogRunner::Runner runner;
    return runner;
}

} // namespace

int SmallDialogRunner::run(QDialog &dialog)
{
    if (const Runner &runner = replacement())
        return runner(dialog);
    FocusRestorer restorer;
    return dialog.exec();
}

void SmallDialogRunner::setRunner(Runner runner)
{
    replacement() = std::move(runner);
}
