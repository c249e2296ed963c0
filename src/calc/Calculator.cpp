#include "calc/Calculator.h"

#include "calc/MacroInstructionTable.h"
#include "calc/ProgramEvaluator.h"

#include <cmath>

bool nearlyEqual(double a, double b)
{
    return std::fabs(a - b) * 1e12 <= qMin(std::fabs(a), std::fabs(b));
}

Calculator::Calculator(QObject *parent)
    : QObject(parent)
{
    for (int i = 0; i < StackDepth; ++i) {
        m_stack[i].next = &m_stack[(i + 1) % StackDepth];
        m_stack[i].prev = &m_stack[(i + StackDepth - 1) % StackDepth];
    }
    top = &m_stack[0];
}

Calculator::~Calculator() = default;

int Calculator::doCalculatorOperation(int opcode, int operand, bool lift)
{
    const double toRadians = degrees ? Pi / 180.0 : 1.0;
    const double fromRadians = degrees ? 180.0 / Pi : 1.0;
    double &x = top->value;
    double &y = top->next->value;
    switch (opcode) {
    case Opcode::Enter:
        liftStack();
        break;
    case Opcode::Plus:
        y = y + x;
        dropStack();
        break;
    case Opcode::Minus:
        y = y - x;
        dropStack();
        break;
    case Opcode::Times:
        y = y * x;
        dropStack();
        break;
    case Opcode::Divide:
        y = x == 0.0 ? ErrorValue : y / x;
        dropStack();
        break;
    case Opcode::SwapXY:
        std::swap(x, y);
        break;
    case Opcode::Abs:
        x = std::fabs(x);
        break;
    case Opcode::Square:
        x = x * x;
        break;
    case Opcode::Sqrt:
        x = nearlyEqual(x, -1.0) ? ErrorValue : std::sqrt(x);
        break;
    case Opcode::YPowerX:
        y = std::pow(y, x);
        dropStack();
        break;
    case Opcode::RectToPolar: {
        const double rx = x;
        const double ry = y;
        x = std::sqrt(rx * rx + ry * ry);
        if (rx == 0.0)
            y = (ry >= 0.0 ? 1.0 : -1.0) * (degrees ? 90.0 : Pi / 2.0);
        else
            y = std::atan2(ry, rx) * fromRadians;
        break;
    }
    case Opcode::PolarToRect: {
        const double r = x;
        const double angle = y * toRadians;
        x = r * std::cos(angle);
        y = r * std::sin(angle);
        break;
    }
    case Opcode::Log:
        x = x == 0.0 ? ErrorValue : std::log10(x);
        break;
    case Opcode::Ln:
        x = x == 0.0 ? ErrorValue : std::log(x);
        break;
    case Opcode::Exp:
        x = std::exp(x);
        break;
    case Opcode::TenPowerX:
        x = std::pow(10.0, x);
        break;
    case Opcode::ToDeg:
        x = x * 180.0 / Pi;
        break;
    case Opcode::ToRad:
        x = x * Pi / 180.0;
        break;
    case Opcode::Cos:
        x = std::cos(x * toRadians);
        break;
    case Opcode::Sin:
        x = std::sin(x * toRadians);
        break;
    case Opcode::Tan:
        x = std::tan(x * toRadians);
        break;
    case Opcode::InvCos:
    case Opcode::InvSin: {
        // Clamped so that a value just past 1 from rounding still answers;
        // a NaN stays NaN.
        double v = x;
        if (v > 1.0)
            v = 1.0;
        else if (v < -1.0)
            v = -1.0;
        x = (opcode == Opcode::InvCos ? std::acos(v) : std::asin(v)) * fromRadians;
        break;
    }
    case Opcode::InvTan:
        x = std::atan(x) * fromRadians;
        break;
    case Opcode::Reciprocal:
        x = x == 0.0 ? ErrorValue : 1.0 / x;
        break;
    case Opcode::ChangeSign:
        x = -x;
        break;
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
        displayDigits = qBound(0, operand, 9);
        break;
    case Opcode::Ran:
        pushValue(m_random.next(), lift);
        break;
    case Opcode::Cm:
        clearRegisters();
        clearStringRegisters();
        break;
    case Opcode::Mod:
        y = x == 0.0 ? ErrorValue : std::fmod(y, x);
        dropStack();
        break;
    case Opcode::Up:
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

void Calculator::setDegreeMode(bool degreeMode)
{
    if (degrees == degreeMode)
        return;
    degrees = degreeMode;
    emit DegRadModeChanged(degreeMode);
}

void Calculator::setProgram(const CProgramData &newProgram)
{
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
    for (CStackElement &e : m_stack)
        e.value = 0.0;
}

double Calculator::stackValueAt(int depth) const
{
    if (depth < 0 || depth >= StackDepth)
        return 0.0;
    const CStackElement *e = top;
    for (int i = 0; i < depth; ++i)
        e = e->next;
    return e->value;
}

void Calculator::storeRegisterValues(const QVector<double> &values)
{
    const int n = qMin(int(values.size()), int(RegisterCount));
    for (int i = 0; i < n; ++i)
        registers[i] = values.at(i);
}

QVector<double> Calculator::registerValues() const
{
    return QVector<double>(std::begin(registers), std::end(registers));
}

void Calculator::polarToRect(double &r, double &angle, bool degreeMode)
{
    const double a = degreeMode ? angle * Pi / 180.0 : angle;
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
