/*
 * Carries out RPN operations on a ring of linked stack levels, where lifts, drops and rotations
 * move top round the ring instead of shifting all the values. doCalculatorOperation combines X and
 * Y in place, changes registers and display settings, and reports failure as a message number.
 * runProgram hands this object to a ProgramEvaluator built for that one run. The stop, step and
 * pop slots only leave request flags, and only while running is set, so that no request is left
 * behind by a call made between runs.
 */
#include "calc/Calculator.h"

#include "calc/MacroInstructionTable.h"
#include "calc/ProgramEvaluator.h"
#include "calc/StepArithmetic.h"

#include <cmath>

// The tolerance is scaled by the smaller magnitude: 1 and 1 + 1e-13 give about 0.1 <= 1 and match,
// while 1 and 1 + 1e-11 give about 10 and don't. Values of opposite sign never match, nor does
// NaN.
bool nearlyEqual(double a, double b)
{
    return std::fabs(a - b) * 1e12 <= qMin(std::fabs(a), std::fabs(b));
}

Calculator::Calculator(QObject *parent)
    : QObject(parent)
{
    // next leads one level deeper and prev one level up, both wrapping: level 0 gets next 1 and
    // prev 23. The deepest level is therefore always top->prev, which liftStack and dropStack rely
    // on.
    for (int i = 0; i < StackDepth; ++i) {
        m_stack[i].next = &m_stack[(i + 1) % StackDepth];
        m_stack[i].prev = &m_stack[(i + StackDepth - 1) % StackDepth];
    }
    top = &m_stack[0];
}

Calculator::~Calculator() = default;

// lift matters only to the operations that push a new number (Pi, Rcl, Ran); Enter lifts
// regardless.
int Calculator::doCalculatorOperation(int opcode, int operand, bool lift)
{
    using namespace StepArithmetic;
    const Angles angles(degrees);
    // These references stay bound to the levels that were X and Y on entry, even after top moves.
    double &x = top->value;
    double &y = top->next->value;
    switch (opcode) {
    case Opcode::Enter:
        liftStack();
        break;
    case Opcode::Plus:
        // The result must be in Y before the drop, because dropStack overwrites the old X with the
        // deepest value and then makes Y the top. With Y = 5 and X = 3, Minus stores 2 in Y, which
        // the drop turns into X. The other two-operand cases follow the same order.
        y = binary<Opcode::Plus>(y, x);
        dropStack();
        break;
    case Opcode::Minus:
        y = binary<Opcode::Minus>(y, x);
        dropStack();
        break;
    case Opcode::Times:
        y = binary<Opcode::Times>(y, x);
        dropStack();
        break;
    case Opcode::Divide:
        y = binary<Opcode::Divide>(y, x);
        dropStack();
        break;
    case Opcode::SwapXY:
        std::swap(x, y);
        break;
    case Opcode::Abs: x = unary<Opcode::Abs>(x, angles); break;
    case Opcode::Square: x = unary<Opcode::Square>(x, angles); break;
    case Opcode::Sqrt: x = unary<Opcode::Sqrt>(x, angles); break;
    case Opcode::YPowerX:
        y = binary<Opcode::YPowerX>(y, x);
        dropStack();
        break;
    case Opcode::RectToPolar: {
        // Copies keep both inputs intact while the results are written over X and Y.
        const double rx = x;
        const double ry = y;
        rectToPolar(rx, ry, angles, x, y);
        break;
    }
    case Opcode::PolarToRect: {
        const double r = x;
        const double angle = y;
        // The qualifier is needed: inside this class the plain name finds the static member
        // polarToRect, which takes other arguments.
        StepArithmetic::polarToRect(r, angle, angles, x, y);
        break;
    }
    case Opcode::Log: x = unary<Opcode::Log>(x, angles); break;
    case Opcode::Ln: x = unary<Opcode::Ln>(x, angles); break;
    case Opcode::Exp: x = unary<Opcode::Exp>(x, angles); break;
    case Opcode::TenPowerX: x = unary<Opcode::TenPowerX>(x, angles); break;
    case Opcode::ToDeg: x = unary<Opcode::ToDeg>(x, angles); break;
    case Opcode::ToRad: x = unary<Opcode::ToRad>(x, angles); break;
    case Opcode::Cos: x = unary<Opcode::Cos>(x, angles); break;
    case Opcode::Sin: x = unary<Opcode::Sin>(x, angles); break;
    case Opcode::Tan: x = unary<Opcode::Tan>(x, angles); break;
    case Opcode::InvCos: x = unary<Opcode::InvCos>(x, angles); break;
    case Opcode::InvSin: x = unary<Opcode::InvSin>(x, angles); break;
    case Opcode::InvTan: x = unary<Opcode::InvTan>(x, angles); break;
    case Opcode::Reciprocal: x = unary<Opcode::Reciprocal>(x, angles); break;
    case Opcode::ChangeSign: x = unary<Opcode::ChangeSign>(x, angles); break;
    case Opcode::Pi:
        pushValue(Pi, lift);
        break;
    case Opcode::Sto:
        if (operand < 0 || operand >= RegisterCount)
            return 78;
        registers[operand] = x;
        break;
    case Opcode::Rcl:
        if (operand < 0 || operand >= RegisterCount)
            return 78;
        pushValue(registers[operand], lift);
        break;
    case Opcode::Fix:
    case Opcode::Sci:
        fixedNotation = opcode == Opcode::Fix;
        // Out-of-range digits are clamped, not refused: 12 becomes 9 and -1 becomes 0.
        displayDigits = qBound(0, operand, 9);
        break;
    case Opcode::Ran:
        pushValue(m_random.next(), lift);
        break;
    case Opcode::Cm:
        // The stack keeps its values; alpha is emptied along with the string registers.
        clearRegisters();
        clearStringRegisters();
        break;
    case Opcode::Mod:
        y = binary<Opcode::Mod>(y, x);
        dropStack();
        break;
    case Opcode::Up:
        // Rotates without copying: the deepest value becomes X and the old X becomes Y. Down is
        // the reverse, sending X to the deepest level.
        top = top->prev;
        break;
    case Opcode::Down:
        top = top->next;
        break;
    default:
        break;
    }
    return 0;
}

// Emits only on a real change, so a receiver that sets the same mode again doesn't start a loop.
void Calculator::setDegreeMode(bool degreeMode)
{
    if (degrees == degreeMode)
        return;
    degrees = degreeMode;
    emit DegRadModeChanged(degreeMode);
}

void Calculator::setProgram(const CProgramData &newProgram)
{
    // Passing the calculator's own program skips the copy but still emits, so code that edited it
    // in place can announce the change this way.
    if (&newProgram != &program) {
        program.maxSteps = newProgram.maxSteps;
        program.stringCount = newProgram.stringCount;
        program.strings = newProgram.strings;
        program.steps = newProgram.steps;
        program.source = newProgram.source;
    }
    emit ProgramModified();
}

CProgramData Calculator::newProgramBuffer() const
{
    return CProgramData(program.maxSteps, program.stringCount);
}

void Calculator::clearRegisters()
{
    for (double &r : registers)
        r = 0.0;
}

void Calculator::clearStringRegisters()
{
    for (QString &s : stringRegisters)
        s.clear();
    alpha.clear();
}

void Calculator::clearStack()
{
    // Every level of the ring is zeroed, so it doesn't matter where top stands.
    for (CStackElement &e : m_stack)
        e.value = 0.0;
}

double Calculator::stackValueAt(int depth) const
{
    // Depth 0 is X, 1 is Y and 23 the deepest; without the check a larger depth would wrap round
    // to X again.
    if (depth < 0 || depth >= StackDepth)
        return 0.0;
    const CStackElement *e = top;
    for (int i = 0; i < depth; ++i)
        e = e->next;
    return e->value;
}

void Calculator::storeRegisterValues(const QVector<double> &values)
{
    // A short vector leaves the remaining registers as they were, and values past the hundredth
    // are ignored.
    const int n = qMin(int(values.size()), int(RegisterCount));
    for (int i = 0; i < n; ++i)
        registers[i] = values.at(i);
}

QVector<double> Calculator::registerValues() const
{
    return QVector<double>(std::begin(registers), std::end(registers));
}

// Works in place and takes the angle mode from its argument, not from the calculator: r = 2 and
// angle = 90 in degrees become about 0 and 2.
void Calculator::polarToRect(double &r, double &angle, bool degreeMode)
{
    const double a = degreeMode ? angle * Pi / 180.0 : angle;
    // Saved because r is overwritten before the sine line needs the radius.
    const double radius = r;
    r = radius * std::cos(a);
    angle = radius * std::sin(a);
}

void Calculator::singleStep()
{
    if (running)
        singleStepRequested = true;
}

void Calculator::runStop()
{
    // A toggle: a second call before the request is taken up withdraws the first.
    if (running)
        runStopRequested = !runStopRequested;
}

void Calculator::endRunStop()
{
    if (running)
        endRunRequested = true;
}

void Calculator::setPopStack()
{
    if (running)
        popStackRequested = true;
}

bool Calculator::runProgram(DataWindow *window, const CProgramData &program, AbortCheck *abortCheck, int mode,
                            int runKind)
{
    if (!window)
        return true;
    ProgramEvaluator evaluator(*this, window, program, abortCheck, mode, runKind);
    return evaluator.run();
}
