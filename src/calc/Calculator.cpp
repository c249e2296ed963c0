#include "calc/Calculator.h"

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
    case 1:
        liftStack();
        break;
    case 2:
        y = y + x;
        dropStack();
        break;
    case 3:
        y = y - x;
        dropStack();
        break;
    case 4:
        y = y * x;
        dropStack();
        break;
    case 5:
        y = x == 0.0 ? ErrorValue : y / x;
        dropStack();
        break;
    case 8:
        std::swap(x, y);
        break;
    case 9:
        x = std::fabs(x);
        break;
    case 10:
        x = x * x;
        break;
    case 11:
        x = nearlyEqual(x, -1.0) ? ErrorValue : std::sqrt(x);
        break;
    case 12:
        y = std::pow(y, x);
        dropStack();
        break;
    case 13: {
        const double rx = x;
        const double ry = y;
        x = std::sqrt(rx * rx + ry * ry);
        if (rx == 0.0)
            y = (ry >= 0.0 ? 1.0 : -1.0) * (degrees ? 90.0 : Pi / 2.0);
        else
            y = std::atan2(ry, rx) * fromRadians;
        break;
    }
    case 14: {
        const double r = x;
        const double angle = y * toRadians;
        x = r * std::cos(angle);
        y = r * std::sin(angle);
        break;
    }
    case 15:
        x = x == 0.0 ? ErrorValue : std::log10(x);
        break;
    case 16:
        x = x == 0.0 ? ErrorValue : std::log(x);
        break;
    case 17:
        x = std::exp(x);
        break;
    case 18:
        x = std::pow(10.0, x);
        break;
    case 19:
        x = x * 180.0 / Pi;
        break;
    case 20:
        x = x * Pi / 180.0;
        break;
    case 21:
        x = std::cos(x * toRadians);
        break;
    case 22:
        x = std::sin(x * toRadians);
        break;
    case 23:
        x = std::tan(x * toRadians);
        break;
    case 24:
    case 25: {
        // Clamped so that a value just past 1 from rounding still answers;
        // a NaN stays NaN.
        double v = x;
        if (v > 1.0)
            v = 1.0;
        else if (v < -1.0)
            v = -1.0;
        x = (opcode == 24 ? std::acos(v) : std::asin(v)) * fromRadians;
        break;
    }
    case 26:
        x = std::atan(x) * fromRadians;
        break;
    case 27:
        x = x == 0.0 ? ErrorValue : 1.0 / x;
        break;
    case 28:
        x = -x;
        break;
    case 31:
        pushValue(Pi, lift);
        break;
    case 32:
        if (operand < 0 || operand >= RegisterCount)
            return 78;
        registers[operand] = x;
        break;
    case 33:
        if (operand < 0 || operand >= RegisterCount)
            return 78;
        pushValue(registers[operand], lift);
        break;
    case 34:
    case 35:
        fixedNotation = opcode == 34;
        displayDigits = qBound(0, operand, 9);
        break;
    case 45:
        pushValue(m_random.next(), lift);
        break;
    case 49:
        clearRegisters();
        clearStringRegisters();
        break;
    case 56:
        y = x == 0.0 ? ErrorValue : std::fmod(y, x);
        dropStack();
        break;
    case 76:
        top = top->prev;
        break;
    case 77:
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
