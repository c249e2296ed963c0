#pragma once

#include "calc/CProgramData.h"
#include "calc/Calculator.h"
#include "calc/CalculatorEqn.h"
#include "calc/MacroCompiler.h"

#include <QString>

// Programs for the tests of the calculator, written as macro text with '|'
// standing for a line break. Header only: only tests that link the
// calculator include it.

inline CProgramData compileMacroSource(const QString &source)
{
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QString errorLine;
    QString text = source;
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    if (compileMacroProgram(text, errorLine, program) != 0)
        qWarning("cannot compile %s at %s", qPrintable(source), qPrintable(errorLine));
    return program;
}

// A named macro as a library holds it: the compacted program.
inline CalculatorEqn namedMacro(const QString &name, const QString &source = QStringLiteral("1"), int degrees = 1)
{
    return CalculatorEqn(compileMacroSource(source).compactProgram(), degrees, name);
}
