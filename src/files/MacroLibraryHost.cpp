/*
 * Copies the macro library between the program's live objects and a MacroLibraryContents record,
 * in both directions. The objects are reached through a host that macroLibraryHost asks of the
 * installed source at each call. currentContents takes the parts that have an object behind them
 * and flags them, while apply needs a complete host and changes only parts flagged in the record.
 * apply deals with macros and fits first, as these are the parts an append also takes.
 */
#include "files/MacroLibraryHost.h"

#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaEntry.h"
#include "core/AppServices.h"
#include "fit/GeneralFitTable.h"

namespace {

// MiscStrings: "Calculator"
constexpr int CalculatorProgramName = 453;

MacroLibraryHostSource &hostSource()
{
    static MacroLibraryHostSource source;
    return source;
}

} // namespace

MacroLibraryContents MacroLibraryHost::currentContents() const
{
    MacroLibraryContents contents;
    if (calculator) {
        contents.program = CalculatorEqn(calculator->program.compactProgram(), calculator->degrees ? 1 : 0,
                                         appText(CalculatorProgramName));
        contents.hasProgram = true;
    }
    if (macroList) {
        contents.macros = macroList->macros();
        contents.libraryText = macroList->libraryText();
        contents.hasMacros = contents.hasLibraryText = true;
    }
    if (formulaEntry) {
        // The line being edited is stored first, or the loop below would read its earlier text.
        formulaEntry->saveCurrentText();
        for (int i = 0; i < MacroLibraryContents::FormulaLineCount; ++i)
            contents.formulaLines.append(formulaEntry->formulaText(i));
        contents.hasFormulaLines = true;
    }
    if (fits) {
        contents.fits = *fits;
        contents.hasFits = true;
    }
    return contents;
}

void MacroLibraryHost::apply(const MacroLibraryContents &contents, bool append) const
{
    if (!isComplete())
        return;
    if (contents.hasMacros) {
        QVector<CalculatorEqn> macros = append ? macroList->macros() : QVector<CalculatorEqn>();
        for (const CalculatorEqn &macro : contents.macros) {
            // With 98 macros present and 5 in the document, an append takes two and drops three.
            if (macros.size() >= MacroLibraryContents::MaximumMacros)
                break;
            macros.append(macro);
        }
        // Replacing with an empty list clears the macros; appending an empty one leaves the list
        // untouched.
        if (!append || !contents.macros.isEmpty())
            macroList->setMacros(macros);
    }
    if (contents.hasFits) {
        if (append) {
            for (const GeneralFit &fit : contents.fits.entries()) {
                if (fits->appendFit(fit) < 0)
                    break;
            }
        } else {
            *fits = contents.fits;
        }
        if (fitsChanged)
            fitsChanged();
    }
    // From here on each part would overwrite the present one instead of adding to it, so an append
    // stops.
    if (append)
        return;
    if (contents.hasProgram) {
        // Into a buffer of the calculator's own size, which the program
        // editor expects; a longer program keeps its length.
        CProgramData buffer(Calculator::ProgramSteps, Calculator::ProgramStrings);
        buffer.copyProgramInto(contents.program);
        calculator->setProgram(buffer);
        calculator->setDegreeMode(contents.program.degreeMode != 0);
    }
    if (contents.hasLibraryText)
        macroList->setLibraryText(contents.libraryText);
    if (contents.hasFormulaLines && formulaEntry) {
        // A record with fewer lines leaves the remaining ones as they are, and extra lines are
        // ignored.
        const int n = qMin(contents.formulaLines.size(), int(MacroLibraryContents::FormulaLineCount));
        for (int i = 0; i < n; ++i)
            formulaEntry->setFormulaText(i, contents.formulaLines.at(i));
        formulaEntry->refreshCurrentButton();
        formulaEntry->updateNoteIcon();
    }
}

void setMacroLibraryHostSource(MacroLibraryHostSource source)
{
    hostSource() = std::move(source);
}

MacroLibraryHost macroLibraryHost()
{
    return hostSource() ? hostSource()() : MacroLibraryHost();
}
