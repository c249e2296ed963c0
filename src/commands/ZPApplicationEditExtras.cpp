// The Edit commands of the plot and layout windows, the application's note
// and the embedding commands.

#include "app/ZPApplication.h"

#include "calc/LibraryDialog.h"
#include "commands/CommandTargets.h"
#include "datawindow/SmallDialogRunner.h"
#include "plotwindow/PlotWindow.h"

namespace {

// MiscStrings: "Edit Text"
constexpr int EditTextTitle = 846;

} // namespace

void ZPApplication::Edit_Duplicate()
{
    if (PlotWindow *w = CommandTargets::plotOrLayoutInFront(*this))
        w->doDuplicateSelection();
}

void ZPApplication::Edit_EditNote()
{
    QString text = noteText;
    LibraryDialog dialog(&text, miscString(EditTextTitle), nullptr);
    if (SmallDialogRunner::run(dialog) == QDialog::Accepted)
        noteText = text;
}

void ZPApplication::Edit_CopyOLEObject()
{
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doCopyOleObject();
}

void ZPApplication::Edit_OLEObjSettings()
{
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doOleObjectSettings();
}
