// The Curve Fit menu, which acts on the front plot window even when another
// window lies above it, and the Macros menu.

#include "app/ZPApplication.h"

#include "core/AbortCheck.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/LibraryDialog.h"
#include "calc/MacroList.h"
#include "commands/CommandTargets.h"
#include "commands/GeneralFitChoice.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowOperation.h"
#include "datawindow/SmallDialogRunner.h"
#include "plotwindow/PlotWindow.h"

#include <QAction>

namespace {

// Sends fits to the front plot window as numeric codes, and edits or runs the macros of the shared
// equation list. The fit commands and the general fit entries meet in one helper, which does
// nothing when no plot window is found. Macro runs go through a single routine that validates the
// request, sets the calculator up, runs the program and restores the calculator's angle mode.
// Editing the list or its text marks the library as modified only when the dialog is accepted.
void curveFit(const ZPApplication &app, int code)
{
    if (PlotWindow *w = CommandTargets::frontPlotWindow(app))
        w->doCurveFit(code);
}

// How often a running macro polls for the user's abort request.
constexpr int MacroAbortIntervalMs = 500;

} // namespace

void ZPApplication::Fit_Linear() { curveFit(*this, 0); }
void ZPApplication::Fit_Polynomial() { curveFit(*this, 1); }
void ZPApplication::Fit_Exponential() { curveFit(*this, 2); }
void ZPApplication::Fit_Logarithmic() { curveFit(*this, 3); }
void ZPApplication::Fit_Power() { curveFit(*this, 4); }
void ZPApplication::Fit_Weighted() { curveFit(*this, 5); }
void ZPApplication::Fit_Spline() { curveFit(*this, 6); }
// The codes are not consecutive: 7 is skipped between the spline and this entry, so a code cannot
// be worked out from the position in the list.
void ZPApplication::Fit_Smooth() { curveFit(*this, 8); }
void ZPApplication::Fit_Interpolate() { curveFit(*this, 9); }

void ZPApplication::Fit_Options()
{
    if (PlotWindow *w = CommandTargets::frontPlotWindow(*this))
        w->doFitOptions();
}

void ZPApplication::Fit_ExportAll()
{
    if (PlotWindow *w = CommandTargets::frontPlotWindow(*this))
        w->doExportAllFits();
}

void ZPApplication::Fit_CurveFitSelected(int value)
{
    curveFit(*this, value);
}

void ZPApplication::Fit_GeneralMenu(QAction *entry)
{
    bool ok = false;
    const int data = entry ? entry->data().toInt(&ok) : 0;
    // A null entry, or one whose data is not a number, leaves ok false and is ignored. Testing ok
    // rather than the value keeps 0 usable as entry data.
    if (!ok)
        return;
    const GeneralFitChoice choice = GeneralFitChoice::fromEntryData(data);
    switch (choice.kind) {
    case GeneralFitChoice::EditGeneralFits:
        if (PlotWindow *w = CommandTargets::frontPlotWindow(*this))
            w->doGeneralFitMenu();
        break;
    case GeneralFitChoice::EditLibrary:
        Macros_ShowLibrary();
        break;
    case GeneralFitChoice::RunFit:
        Fit_CurveFitSelected(choice.fitCode);
        break;
    case GeneralFitChoice::Nothing:
        break;
    }
}

// Macros ------------------------------------------------------------------------------

void ZPApplication::Macros_ShowMacroList()
{
    if (!calcEqnList || !calculator)
        return;
    MacroList dialog(*calcEqnList, *calculator, nullptr);
    if (SmallDialogRunner::run(dialog) == QDialog::Accepted)
        setLibraryModified(true);
}

void ZPApplication::Macros_ShowLibrary()
{
    if (!calcEqnList)
        return;
    // The dialog works on this local copy, so cancelling leaves the equation list untouched.
    QString text = calcEqnList->libraryText();
    LibraryDialog dialog(&text, QString(), nullptr);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    calcEqnList->setLibraryText(text);
    setLibraryModified(true);
}

void ZPApplication::Macros_RunAMacro(int which)
{
    doRunAMacro(which);
}

bool ZPApplication::doRunAMacro(int which)
{
    // A missing list counts as zero macros, so every index is then refused by the range check
    // below and the list is not dereferenced.
    const int macros = calcEqnList ? calcEqnList->count() : 0;
    if (which < 0 || which >= macros) {
        beep();
        // True means failure, and it also covers runs that never started: a bad index, a run
        // already in progress, or no data window or calculator.
        return true;
    }
    // One run at a time: a second one would write under the first.
    if (busy)
        return true;
    DataWindow *target = CommandTargets::frontDataWindow(*this);
    if (!target || !calculator)
        return true;
    // The macro's own angle setting replaces the user's for the run only, so the old one is kept
    // to be put back.
    const bool degrees = calculator->degrees;
    // This is a reference into the list, not a copy, so the entry has to stay in place until the
    // run ends.
    const CalculatorEqn &macro = calcEqnList->macroAt(which);
    calculator->setDegreeMode(macro.degreeMode != 0);
    DataWindowOperation run(target, MacroAbortIntervalMs);
    run.begin();
    AbortCheck abortCheck(MacroAbortIntervalMs);
    abortCheck.begin();
    // The result is held rather than returned at once, so that a failed run also ends the abort
    // check and the window operation, in the reverse of their starting order, and gets the angle
    // mode restored.
    const bool failed = calculator->runProgram(target, macro, &abortCheck, 0, 1);
    abortCheck.end();
    run.end();
    calculator->setDegreeMode(degrees);
    return failed;
}
