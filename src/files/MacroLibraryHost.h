#pragma once

#include "files/MacroLibraryContents.h"

#include <QPointer>

#include <functional>

class CalcEqnList;
class Calculator;
class FormulaEntry;
class GeneralFitTable;

// Where the macro library lives in the program: the calculator and its
// program, the macro list with the formula library text, the Formula Entry
// window (null when it does not exist) and the fit library. The
// application lends its own; a test builds one from objects of its own.
struct MacroLibraryHost
{
    Calculator *calculator = nullptr;
    CalcEqnList *macroList = nullptr;
    QPointer<FormulaEntry> formulaEntry;
    GeneralFitTable *fits = nullptr;
    // Told after a read changed the fit library (the menu that lists it).
    std::function<void()> fitsChanged;

    bool isComplete() const { return calculator && macroList && fits; }

    // What a document written now holds: the calculator's program compacted
    // and named "Calculator" with the angle mode, the macros, the library
    // text, the nine lines when the window exists (its edited line stored
    // first) and the fits.
    MacroLibraryContents currentContents() const;
    // Changes the library from a document read in full. Replacing takes
    // every part the document has (the macro list only when it carries
    // one); appending adds its macros up to 100 and its fits until the
    // library refuses one, and leaves the rest.
    void apply(const MacroLibraryContents &contents, bool append) const;
};

// The host the open and save commands use; the application installs a
// source of it, an empty one takes it away (no host: reading and writing
// fail).
using MacroLibraryHostSource = std::function<MacroLibraryHost()>;
void setMacroLibraryHostSource(MacroLibraryHostSource source);
MacroLibraryHost macroLibraryHost();
