/*
 * Turns the text of a general fit into one calculator program: guarded starting-value statements,
 * the model as a subroutine, then a derivative block for each parameter the model uses. FitCompile
 * compiles each piece into a scratch program and ProgramBuilder appends it to the caller's
 * program. The formula compiler works on the piece begun last, so a piece must be begun, parsed
 * and appended before the next one begins. Other functions compile the model alone for evaluation,
 * fill in a fit's parameter mask and labels, or check a text. The compile functions return true on
 * failure.
 */
#include "calc/GeneralFitCompiler.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "calc/CProgramData.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaCompiler.h"
#include "calc/FormulaMacroExpander.h"
#include "calc/FormulaRun.h"
#include "calc/FormulaServices.h"
#include "calc/MacroInstructionTable.h"
#include "calc/StepOperands.h"
#include "data/ColumnCurveFit.h"
#include "datawindow/DataWindow.h"
#include "fit/FitRecordBounds.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"

#include <QtAlgorithms>

#include <cstring>
#include <initializer_list>

namespace {

using namespace Opcode;
namespace Reg = GeneralFitRegister;

// ErrorStrings of the compile.
constexpr int SyntaxErrorAtMessage = 85;
constexpr int SyntaxErrorMessage = 86;
constexpr int NoCurveFitMessage = 141;
// Characters before the error that message 85 shows.
constexpr int CompileExcerptLength = 20;

// The labels of the program.
constexpr int FitLabel = 1;
// The main path jumps here over the body of the model subroutine; the derivative blocks follow.
constexpr int DerivativesLabel = 2;
constexpr int ModelLabel = 10;
// The model alone as a subroutine, before any statement: XEQ 10 STO 20 STOP LBL 10.
constexpr int ModelPrefixSteps = 4;

struct Step
{
    int opcode;
    double operand;
};

// Steps that change a data window, open a dialog or run a script or a
// macro. A fit runs its program again at every rebuild of its plot, also
// when the fit came from a document, so none of them may be in it.
bool isRefusedStep(int opcode)
{
    switch (opcode) {
    case Empty:   // a macro call (the formula compiler's one-step call)
    case StoV: case ClrV: case StoI: case ClrI: case SetCell: case NCol:
    case Mi: case Umi: case Mv: case Umv: case Bmv: case Buv:
    case SLoad: case SRun: case Prmt: case Inpt: case View:
        return true;
    default:
        return false;
    }
}

// The step after a DoubleLowOpcode is passed over unread. It must not be taken for an instruction,
// or a constant could be refused by chance.
bool hasRefusedStep(const CProgramData &program, int count)
{
    for (int i = 0; i < count; ++i) {
        const int op = program.opcodeAt(i);
        if (op == CProgramData::DoubleLowOpcode)
            ++i;
        else if (isRefusedStep(op))
            return true;
    }
    return false;
}

// Without an installed macro list the library is empty, and formulas that use no macros still
// compile.
QString macroLibraryText()
{
    const CalcEqnList *list = formulaMacroList();
    return list ? list->libraryText() : QString();
}

// The first line of an equation, its line feed read as a blank. It is cut
// before the macros are expanded: the expander joins lines.
QString firstLine(const QString &equation)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    // Trimmed first, so that blank lines in front do not make the first line empty. "a*x" followed
    // by a second line gives "a*x" with a blank after it.
    QString line = equation.trimmed();
    const int end = line.indexOf(chars.lineFeed);
    if (end >= 0)
        line = line.left(end) + chars.space;
    return line;
}

QVector<QString> statementsOf(const QString &expanded)
{
    return FormulaMacroExpander::splitTrimmedPieces(expanded, textSyntaxChars()->semicolon);
}

// Appends compiled steps to the finished program, which keeps its last
// step free (at most maxSteps - 1 steps). A statement's string literals
// move into the program's own table, renumbered.
class ProgramBuilder
{
public:
    explicit ProgramBuilder(CProgramData &program) : m_program(program) {}

    // True when the steps do not fit.
    bool append(const CProgramData &scratch, int count)
    {
        // With maxSteps 100 and 95 steps in place, 4 more fit and 5 do not, because the last step
        // stays free. A negative count is refused too.
        if (count < 0 || m_position + count > m_program.maxSteps - 1)
            return true;
        const char *from = scratch.steps.constData();
        char *to = m_program.steps.data();
        for (int i = 0; i < count; ++i) {
            const int op = scratch.opcodeAt(i);
            if (op == CProgramData::StringOpcode) {
                // The operand is an index into the scratch table, which the next piece reuses, so
                // the text is copied over and the step gets the new index: string 0 of a piece
                // becomes 3 if that is the first free one. When no slot is free the steps already
                // copied stay in the program, and the callers give up the compile.
                const int free = m_program.firstFreeString();
                if (free < 0)
                    return true;
                m_program.strings[free] = scratch.stringAt(StepOperands::operandIndex(scratch.operandAt(i)));
                m_program.setStep(m_position++, op, float(free));
                // Fetched again in case setStep() has detached or moved the step storage.
                to = m_program.steps.data();
                continue;
            }
            // Opcode and operand are copied together as raw bytes, so the operand arrives bit for
            // bit.
            std::memcpy(to + m_position * CProgramData::StepBytes, from + i * CProgramData::StepBytes,
                        CProgramData::StepBytes);
            ++m_position;
        }
        return false;
    }

    int size() const { return m_position; }

private:
    CProgramData &m_program;
    int m_position = 0;
};

// Begins a compile into the scratch program with the given steps in front.
bool beginWith(const QString &text, const Worksheet *sheet, CProgramData &scratch, int *errorPosition,
               bool lenient, std::initializer_list<Step> prefix)
{
    // Whatever the scratch program held is lost here, so the previous piece must have been
    // appended already.
    scratch.clearProgram();
    beginFormula(text, sheet, &scratch, errorPosition, lenient);
    // Emitted before any parsing, so these steps stand in front of those of the statement.
    for (const Step &s : prefix) {
        if (emitStep(s.opcode, s.operand))
            return true;
    }
    return false;
}

bool emitSteps(std::initializer_list<Step> steps)
{
    for (const Step &s : steps) {
        if (emitStep(s.opcode, s.operand))
            return true;
    }
    return false;
}

// One compile of one fit. The program goes out through the builder, and the parameter mask, count
// and labels go straight into the caller's fit, which can therefore be changed even when the
// compile fails.
class FitCompile
{
public:
    FitCompile(DataWindow *window, GeneralFit &fit, CProgramData &program, GeneralFitCompileFlags flags)
        : m_sheet(window ? window->worksheet() : nullptr), m_fit(fit), m_builder(program),
          m_quiet(flags.testFlag(GeneralFitCompileFlag::Quiet)), m_expander(macroLibraryText())
    {
    }

    bool run();

private:
    // Parses the begun statement and drops its closing STOP; true (with the
    // message) when it fails or is refused.
    bool parseStatement(const QString &text, const int &errorPosition);
    bool compileStartingValues(const QVector<QString> &statements);
    bool compileModel(const QString &model);
    bool compileDerivative(int i, bool last);
    void findLabels();
    void report(int message, const QString &arg = QString()) const
    {
        if (m_quiet)
            return;
        // A null string, not merely an empty one, marks a message without an argument.
        if (arg.isNull())
            showErrorMessage(message);
        else
            showErrorMessageArg(message, arg);
    }

    const Worksheet *m_sheet;
    GeneralFit &m_fit;
    ProgramBuilder m_builder;
    bool m_quiet;
    FormulaMacroExpander m_expander;
    // Shared by all the pieces in turn; beginWith() clears it for each.
    CProgramData m_scratch{Calculator::ProgramSteps, Calculator::ProgramStrings};
};

// The order is fixed by the program and by the data: starting values run before the model, and the
// derivatives need the parameter mask that compileModel() collects.
bool FitCompile::run()
{
    const QString expanded = m_expander.expand(firstLine(m_fit.equation));
    if (expanded.isEmpty())
        return true;
    const QVector<QString> statements = statementsOf(expanded);
    if (statements.isEmpty())
        return true;
    if (compileStartingValues(statements) || compileModel(statements.constFirst()))
        return true;
    // The highest parameter in use gets the closing STOP. With parameters 1 and 3 in the mask,
    // blocks are made for 1 and 3, and the program stops after that of 3.
    int last = 0;
    for (int i = Reg::FirstParameter; i <= Reg::LastParameter; ++i) {
        if (m_fit.parameterMask & (1u << i))
            last = i;
    }
    for (int i = Reg::FirstParameter; i <= last; ++i) {
        if ((m_fit.parameterMask & (1u << i)) && compileDerivative(i, i == last))
            return true;
    }
    findLabels();
    return false;
}

// errorPosition is a reference because it is written during parseFormula(), through the pointer
// given to beginFormula(). Passed by value it would still hold the -1 from before the parse.
bool FitCompile::parseStatement(const QString &text, const int &errorPosition)
{
    const int result = parseFormula();
    if (result == FormulaCompiled) {
        // With the STOP left in, the program would end here instead of running on into the steps
        // appended next.
        dropSteps(1);
        if (!hasRefusedStep(m_scratch, emittedSteps()))
            return false;
        report(SyntaxErrorMessage);
        return true;
    }
    if (result == FormulaFailed) {
        // A position still at -1 means that the place is unknown, so the message comes without an
        // excerpt.
        if (errorPosition != -1)
            report(SyntaxErrorAtMessage,
                   formulaErrorExcerpt(text, errorPosition, CompileExcerptLength));
        else
            report(SyntaxErrorMessage);
    } else if (result == FormulaMacroCall) {
        report(SyntaxErrorMessage);
    }
    // FormulaStatisticFailed: message 84 has been shown.
    return true;
}

// For "M; A; B" the program holds B, then A, then the model M. The whole block is guarded by a
// register: while that is 0 the statements run, and afterwards it is set to 1, so that later runs
// jump to label 1 and keep the values reached by then.
bool FitCompile::compileStartingValues(const QVector<QString> &statements)
{
    // The last statement first, the second last: each one is compiled alone.
    for (int s = statements.size() - 1; s >= 1; --s) {
        const QString &text = statements.at(s);
        int errorPosition = -1;
        if (s == statements.size() - 1) {
            if (beginWith(text, m_sheet, m_scratch, &errorPosition, m_quiet,
                          {{Const, 0}, {Rcl, Reg::StartingValuesRun}, {XGreaterY, 0}, {Gto, FitLabel}}))
                return true;
            // Clears the guard so that the next run works out the starting values again. A quiet
            // compile leaves the calculator's registers alone.
            if (Calculator *calculator = formulaCalculator(); calculator && !m_quiet)
                calculator->registers[Reg::StartingValuesRun] = 0.0;
        } else if (beginWith(text, m_sheet, m_scratch, &errorPosition, m_quiet, {})) {
            return true;
        }
        if (parseStatement(text, errorPosition) || m_builder.append(m_scratch, emittedSteps()))
            return true;
    }
    // A lone statement is the model; there is nothing to guard, and label 1 is not needed.
    if (statements.size() < 2)
        return false;
    // The STOP ends the first run once the starting values are set. Label 1 behind it is where
    // later runs land, directly in front of the model.
    return beginWith(QString(), m_sheet, m_scratch, nullptr, m_quiet,
                     {{Const, 1}, {Sto, Reg::StartingValuesRun}, {Stop, 0}, {Lbl, FitLabel}})
        || m_builder.append(m_scratch, emittedSteps());
}

// The main path calls the model, stores its result and jumps over the subroutine to the
// derivatives. As a subroutine the model can be called again by the derivative blocks with one
// parameter changed.
bool FitCompile::compileModel(const QString &model)
{
    int errorPosition = -1;
    if (beginWith(model, m_sheet, m_scratch, &errorPosition, m_quiet,
                  {{Xeq, ModelLabel}, {Sto, Reg::Value}, {Gto, DerivativesLabel}, {Lbl, ModelLabel}})
        || parseStatement(model, errorPosition))
        return true;
    m_fit.resetParameterLabels();
    // The closing STOP is already gone, so one step beyond the prefix means that the whole model
    // is a single step.
    if (emittedSteps() == ModelPrefixSteps + 1) {
        // x alone, or one parameter alone: nothing to fit.
        report(NoCurveFitMessage);
        m_fit.parameterCount = 0;
        m_fit.parameterMask = 0;
        return true;
    }
    // The RTN closes the subroutine, and the label stands where the first derivative block will be
    // appended.
    if (emitSteps({{Rtn, 0}, {Lbl, DerivativesLabel}}))
        return true;
    // Bit n is set when the model recalls register n: recalls of 1 and 3 give the mask 2 + 8 = 10
    // and the count 2. Only the model is scanned, so a parameter named just in a starting-value
    // statement is not fitted.
    quint32 mask = 0;
    const int count = emittedSteps();
    for (int i = 0; i < count; ++i) {
        const int op = m_scratch.opcodeAt(i);
        // The step after it is data and could look like a recall, so both are skipped.
        if (op == CProgramData::DoubleLowOpcode) {
            ++i;
            continue;
        }
        const int n = StepOperands::operandIndex(m_scratch.operandAt(i));
        if (op == Rcl && n >= Reg::FirstParameter && n <= Reg::LastParameter)
            mask |= 1u << n;
    }
    m_fit.parameterMask = mask;
    m_fit.parameterCount = qPopulationCount(mask);
    return m_builder.append(m_scratch, count);
}

// Uses the fit's own partial derivative when it has a text for this parameter, otherwise a
// difference quotient. Either way the result ends in the derivative register of parameter i.
bool FitCompile::compileDerivative(int i, bool last)
{
    bool analytic = false;
    const QString text = m_fit.partialText(i - 1).trimmed();
    if (m_fit.usePartials && !text.isEmpty()) {
        // A partial text that fails fails the compile without a message of
        // the compile's own.
        const QString expanded = m_expander.expand(text);
        if (expanded.isEmpty())
            return true;
        int errorPosition = -1;
        // The result can be ignored: with no steps to put in front, beginWith() returns false.
        beginWith(expanded, m_sheet, m_scratch, &errorPosition, m_quiet, {});
        if (parseFormula() != FormulaCompiled)
            return true;
        dropSteps(1);
        if (hasRefusedStep(m_scratch, emittedSteps())) {
            report(SyntaxErrorMessage);
            return true;
        }
        // A partial that compiles to no steps is not an error; the difference quotient below takes
        // its place.
        if (emittedSteps() > 0) {
            if (emitStep(Sto, Reg::Derivatives + i))
                return true;
            analytic = true;
        }
    }
    // Saves the parameter, puts the shifted value in its place, calls the model and divides the
    // change from the stored value by the step. For a*x with x = 3, a = 2, shifted to 2.5 by a
    // step of 0.5, this gives (7.5 - 6) / 0.5 = 3. The parameter must be restored at the end, or
    // the following blocks would work with the shifted one. The shifted values and steps are only
    // read here, so they must be in their registers beforehand.
    if (!analytic
        && (beginWith(QString(), m_sheet, m_scratch, nullptr, m_quiet, {})
            || emitSteps({{Rcl, double(i)},
                          {Sto, Reg::SavedParameter},
                          {Rcl, double(Reg::ShiftedParameters + i)},
                          {Sto, double(i)},
                          {Xeq, ModelLabel},
                          {Rcl, Reg::Value},
                          {Minus, 0},
                          {Rcl, double(Reg::Steps + i)},
                          {Divide, 0},
                          {Sto, double(Reg::Derivatives + i)},
                          {Rcl, Reg::SavedParameter},
                          {Sto, double(i)}})))
        return true;
    if (last && emitStep(Stop, 0))
        return true;
    return m_builder.append(m_scratch, emittedSteps());
}

// A macro whose body is just "m3" gives its name to parameter 3. compileModel() has reset the
// labels, so a parameter without such a macro keeps what the reset gave it.
void FitCompile::findLabels()
{
    for (int i = Reg::FirstParameter; i <= Reg::LastParameter; ++i) {
        if (!(m_fit.parameterMask & (1u << i)))
            continue;
        QString name;
        if (m_expander.findMacroByBody(m_fit.equation, QStringLiteral("m%1").arg(i), name)) {
            // An error of the scan ends the labelling; the compile stands.
            if (m_expander.failed())
                return;
            continue;
        }
        // Parameters are numbered from 1, the labels from 0.
        m_fit.parameterLabels[i - 1] = name;
    }
}

} // namespace

// Steps are written from the start of the program. After a failure it may hold only some of the
// pieces and must not be run.
bool compileGeneralFit(DataWindow *window, GeneralFit &fit, CProgramData &program, GeneralFitCompileFlags flags)
{
    return FitCompile(window, fit, program, flags).run();
}

// Compiles the first statement alone, for working out the curve: no starting values, no
// derivatives and no change to the fit. The program calls the model, stores its value and stops,
// with the subroutine behind the STOP. Failures of the parse are returned without a message from
// here.
bool compileGeneralFitModel(DataWindow *window, const GeneralFit &fit, CProgramData &program)
{
    FormulaMacroExpander expander(macroLibraryText());
    const QString expanded = expander.expand(firstLine(fit.equation));
    if (expanded.isEmpty())
        return true;
    const QVector<QString> statements = statementsOf(expanded);
    if (statements.isEmpty())
        return true;
    CProgramData scratch(Calculator::ProgramSteps, Calculator::ProgramStrings);
    int errorPosition = -1;
    if (beginWith(statements.constFirst(), window ? window->worksheet() : nullptr, scratch, &errorPosition,
                  window == nullptr, {{Xeq, ModelLabel}, {Sto, Reg::Value}, {Stop, 0}, {Lbl, ModelLabel}})
        || parseFormula() != FormulaCompiled)
        return true;
    dropSteps(1);
    // No step beyond the prefix means an empty model. Unlike in compileModel(), a model of a
    // single step is accepted, since it can be evaluated though not fitted. The RTN is emitted
    // last, after the checks.
    if (emittedSteps() == ModelPrefixSteps || hasRefusedStep(scratch, emittedSteps()) || emitStep(Rtn, 0))
        return true;
    ProgramBuilder builder(program);
    return builder.append(scratch, emittedSteps());
}

// Besides compiling, this loads the record's coefficients into the shared calculator's registers,
// so the program must be run before something else changes them.
bool compileGeneralFitEvaluator(DataWindow *window, const ColumnCurveFit &record, const GeneralFitTable &library,
                                CProgramData &program)
{
    if (!library.isSlotUsed(record.generalFitIndex()))
        return true;
    GeneralFit entry = library.entryOfSlot(record.generalFitIndex());
    // The mask is needed below to place the coefficients. The entry is a local copy, so the
    // library itself is not updated.
    prepareGeneralFit(entry);
    if (Calculator *calculator = formulaCalculator()) {
        // The record keeps its coefficients without gaps. With parameters 1 and 3 in use,
        // coefficient 0 goes to register 1 and coefficient 1 to register 3.
        int packed = 0;
        for (int j = Reg::FirstParameter; j <= Reg::LastParameter; ++j) {
            if (entry.parameterMask & (1u << j))
                calculator->registers[j] = FitRecordBounds::coefficient(record, packed++);
        }
    }
    return compileGeneralFitModel(window, entry, program);
}

// A mask other than 0 counts as already prepared, so repeated calls cost nothing.
void prepareGeneralFit(GeneralFit &fit)
{
    if (fit.parameterMask != 0)
        return;
    CProgramData scratch(Calculator::ProgramSteps, Calculator::ProgramStrings);
    // Compiled on a copy, because a failed compile can leave its fit half changed. The caller's
    // fit then keeps its mask of 0 and is tried again at the next call.
    GeneralFit compiled = fit;
    // Without a window, and quiet, so the compile shows no messages of its own and does not reset
    // the starting-values register. The compiled steps are thrown away.
    if (!compileGeneralFit(nullptr, compiled, scratch, GeneralFitCompileFlag::Quiet)) {
        fit.parameterCount = compiled.parameterCount;
        fit.parameterMask = compiled.parameterMask;
        fit.parameterLabels = compiled.parameterLabels;
    }
}

// Entries that fail to compile are left as they are and do not stop the others.
void prepareGeneralFitTable(GeneralFitTable &table)
{
    for (int i = 0; i < table.count(); ++i)
        prepareGeneralFit(table.entry(i));
}

// Checks a fit's text without building a program: each statement is compiled into the scratch
// program and then discarded. The first failure is shown and ends the check with true.
bool checkFitText(const QString &text)
{
    // Line by line, each expanded alone: the expander joins lines.
    FormulaMacroExpander expander(macroLibraryText());
    const TextSyntaxChars &chars = *textSyntaxChars();
    const FormulaRunFlags flags = FormulaRunFlag::ReportErrors | FormulaRunFlag::ShowErrorPosition;
    CProgramData scratch(Calculator::ProgramSteps, Calculator::ProgramStrings);
    for (const QString &line : text.trimmed().split(chars.lineFeed)) {
        // An empty line ends the check, and the lines after it are not looked at. An empty text
        // therefore passes.
        if (line.isEmpty())
            break;
        const QString expanded = expander.expand(line);
        if (expander.failed())
            return true;
        const QVector<QString> statements = statementsOf(expanded);
        // The last statement first, the same order in which the starting values are compiled, so
        // the first error reported is the one nearest the end of the line.
        for (int s = statements.size() - 1; s >= 0; --s) {
            const QString &statement = statements.at(s);
            int errorPosition = -1;
            beginWith(statement, nullptr, scratch, &errorPosition, true, {});
            const int result = parseFormula();
            if (result == FormulaCompiled && !hasRefusedStep(scratch, emittedSteps()))
                continue;
            // A refused step or a macro call is not a parse error with a position, so the plain
            // message is shown.
            if (result == FormulaCompiled || result == FormulaMacroCall) {
                showErrorMessage(SyntaxErrorMessage);
                return true;
            }
            // Message 85 with ten characters and the offending one in
            // italics, 86, or a beep after message 84.
            reportFormulaError(result, errorPosition, statement, flags);
            return true;
        }
    }
    return false;
}
