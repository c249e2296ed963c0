#include "calc/FormulaRun.h"

#include "core/AbortCheck.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/TextSyntaxChars.h"
#include "calc/CProgramData.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaCompiler.h"
#include "calc/FormulaMacroExpander.h"
#include "calc/FormulaScript.h"
#include "calc/FormulaServices.h"
#include "calc/MacroInstructionTable.h"
#include "datawindow/DataWindow.h"

#include <QPointer>

namespace {

constexpr int kAbortIntervalMs = 500;
// MiscStrings of the result view.
constexpr int FormulaTitleText = 455;   // "Formula:"
constexpr int ResultLabelText = 456;    // "Result = "
// ErrorStrings of a formula that does not compile.
constexpr int SyntaxErrorAtMessage = 85;
constexpr int SyntaxErrorMessage = 86;
constexpr int ScriptLineInFormulaMessage = 170;

// The opcodes after which a statement has stored what it computed.
bool storesItsValue(int opcode)
{
    switch (opcode) {
    case Opcode::StoV:
    case Opcode::Sto:
    case Opcode::NCol:
    case Opcode::SLoad:
    case Opcode::SRun:
    case Opcode::Bmv:
    case Opcode::Buv:
    case Opcode::SetCell:
        return true;
    default:
        return false;
    }
}

// Replaces the final "stop" by steps that show X in the view dialog with
// register 0 borrowed and given back. Only when every step and both texts
// fit: a tail cut short would leave register 0 holding the value.
void appendResultView(CProgramData &program)
{
    constexpr int kTailSteps = 11;
    int freeStrings = 0;
    for (const QString &s : qAsConst(program.strings))
        freeStrings += s.isNull() ? 1 : 0;
    const int position = emittedSteps() - 1;
    if (freeStrings < 2 || position + kTailSteps > program.maxSteps - 1)
        return;
    dropSteps(1);
    emitStep(Opcode::Rcl, 0);
    emitStep(Opcode::SwapXY, 0);
    emitStep(Opcode::Sto, 0);
    emitStringStep(appText(ResultLabelText));
    emitStep(Opcode::StoA, 0);
    emitStringStep(appText(FormulaTitleText));
    emitStep(Opcode::View, 1);
    emitStep(Opcode::SwapXY, 0);
    emitStep(Opcode::Sto, 0);
    emitStep(Opcode::SwapXY, 0);
    emitStep(Opcode::Stop, 0);
}

DataWindow *dataWindowById(int id)
{
    AppShell *shell = appShell();
    return shell ? qobject_cast<DataWindow *>(shell->windowById(0, id)) : nullptr;
}

} // namespace

QString formulaErrorExcerpt(const QString &text, int errorPosition, int before)
{
    const int last = qMin(errorPosition - 1, text.size() - 1);
    if (last < 0)
        return QString();
    const int first = qMax(0, errorPosition - 1 - before);
    QString shown = text.mid(first, last - first + 1);
    shown.replace(textSyntaxChars()->lineFeed, textSyntaxChars()->space);
    return shown;
}

void reportFormulaError(int result, int errorPosition, const QString &text, FormulaRunFlags flags)
{
    if (!flags.testFlag(FormulaRunFlag::ReportErrors) || result == FormulaStatisticFailed) {
        appBeep();
        return;
    }
    if (errorPosition != -1 && flags.testFlag(FormulaRunFlag::ShowErrorPosition)) {
        // A line such as "#DATA" is a script statement, not a formula.
        const bool scriptLine = flags.testFlag(FormulaRunFlag::FormulaBox)
            && text.trimmed().startsWith(textSyntaxChars()->hash);
        showErrorMessageArg(scriptLine ? ScriptLineInFormulaMessage : SyntaxErrorAtMessage,
                            formulaErrorExcerpt(text, errorPosition));
        return;
    }
    showErrorMessage(SyntaxErrorMessage);
}

bool checkFormulaSyntax(DataWindow *dataWindow, const QString &text, FormulaRunFlags flags)
{
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    int errorPosition = -1;
    beginFormula(text, dataWindow ? dataWindow->worksheet() : nullptr, &program, &errorPosition, true);
    const int result = parseFormula();
    if (result == FormulaCompiled || result == FormulaMacroCall)
        return false;
    reportFormulaError(result, errorPosition, text, flags);
    return true;
}

bool checkFormulaSyntax(const QString &text, FormulaRunFlags flags)
{
    return checkFormulaSyntax(nullptr, text, flags);
}

bool runFormulaStatement(DataWindow *dataWindow, const QString &text, FormulaRunFlags flags)
{
    if (!dataWindow)
        return true;
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    int errorPosition = -1;
    beginFormula(text, dataWindow->worksheet(), &program, &errorPosition, false);
    const int result = parseFormula();
    if (result == FormulaCompiled) {
        const int stopStep = emittedSteps() - 1;
        if (stopStep >= 1) {
            // The step before "stop"; a double constant's 111 half stands
            // for its pair.
            const int last = program.opcodeAt(stopStep - 1);
            if (!storesItsValue(last))
                appendResultView(program);
        }
        Calculator *calculator = formulaCalculator();
        if (flags.testFlag(FormulaRunFlag::StoreInCalculator) && calculator)
            calculator->setProgram(program);
        AbortCheck abortCheck(kAbortIntervalMs);
        abortCheck.begin();
        const bool failed = runFormulaProgram(calculator, dataWindow, program, abortCheck);
        abortCheck.end();
        return failed;
    }
    if (result == FormulaMacroCall) {
        if (emittedSteps() == 1 && program.opcodeAt(0) == Opcode::Empty) {
            CalcEqnList *list = formulaMacroList();
            const int which = int(program.operandAt(0));
            return list ? list->runMacro(which) : true;
        }
        return true;
    }
    reportFormulaError(result, errorPosition, text, flags);
    return true;
}

bool runFormulaEntry(int dataWindowId, const QString &text, int depth, FormulaRunFlags flags)
{
    QPointer<DataWindow> window = dataWindowById(dataWindowId);
    const bool hadWindow = window;
    CalcEqnList *list = formulaMacroList();
    FormulaMacroExpander expander(list ? list->libraryText() : QString());
    const QString expanded = expander.expand(text.trimmed());
    if (expanded.isEmpty())
        return false;
    const QChar separator = textSyntaxChars()->semicolon;
    const FormulaExecuteStep *execute = formulaExecuteStep();
    for (const QString &line : expanded.split(QLatin1Char('\n'))) {
        for (const QString &statement : FormulaMacroExpander::splitTrimmedPieces(line, separator)) {
            QString fileName;
            if (execute && execute->fileNameOf(statement, fileName)) {
                if (depth >= MaxScriptDepth)
                    continue;
                // The file's script runs one level deeper; the statements
                // after it stay at this one.
                // The file's lines are script lines, whoever typed the
                // execute statement.
                const FormulaRunFlags scriptFlags = flags & ~FormulaRunFlags(FormulaRunFlag::FormulaBox);
                QString script;
                if (execute->readScriptFile(fileName, script, scriptFlags)
                    || runFormulaScriptText(script, depth + 1, scriptFlags))
                    return true;
                // The script may have closed the window the rest would run
                // on (which goes from the register at once, and is deleted
                // later).
                if (hadWindow && (!window || !dataWindowById(dataWindowId)))
                    return false;
                continue;
            }
            if (runFormulaStatement(window.data(), statement, flags | FormulaRunFlag::StoreInCalculator))
                return true;
        }
    }
    return false;
}
