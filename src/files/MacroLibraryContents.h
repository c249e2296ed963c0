#pragma once

#include "calc/CalculatorEqn.h"
#include "fit/GeneralFitTable.h"

#include <QString>
#include <QVector>

// What one macro library document holds, each part with whether the
// document carries it. A reader fills a fresh record and the library is
// changed from it only once the whole document has been read.
struct MacroLibraryContents
{
    // The most macros the library keeps; further ones are dropped.
    static constexpr int MaximumMacros = 100;
    // The lines of the Formula Entry window: the note, then F1 to F8.
    static constexpr int FormulaLineCount = 9;

    bool hasProgram = false;
    // The calculator's program, named "Calculator", with its angle mode.
    CalculatorEqn program;
    bool hasMacros = false;
    // At most MaximumMacros, in the document's order.
    QVector<CalculatorEqn> macros;
    bool hasLibraryText = false;
    QString libraryText;
    bool hasFormulaLines = false;
    QVector<QString> formulaLines;
    bool hasFits = false;
    GeneralFitTable fits;
};
