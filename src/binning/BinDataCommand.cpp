/*
 * Runs the Bin Data dialog modelled on the stack, giving it the application's bin settings by
 * pointer so OK updates them.
 */
#include "binning/BinDataCommand.h"

#include "binning/BinData.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"

void binDataCommand(DataWindow *window)
{
    if (!window)
        return;
    BinData dialog(window, &appSettings().binSettings, window);
    SmallDialogRunner::run(dialog);
}
