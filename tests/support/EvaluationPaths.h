#pragma once

#include "calc/Calculator.h"
#include "calc/ProgramEvaluator.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

// The program evaluator's path (rows or blocks) for the length of a scope.
class EvaluationPathScope
{
public:
    explicit EvaluationPathScope(ProgramEvaluator::EvaluationPath path) : m_saved(ProgramEvaluator::evaluationPath())
    {
        ProgramEvaluator::setEvaluationPath(path);
    }
    ~EvaluationPathScope() { ProgramEvaluator::setEvaluationPath(m_saved); }
    EvaluationPathScope(const EvaluationPathScope &) = delete;
    EvaluationPathScope &operator=(const EvaluationPathScope &) = delete;

private:
    ProgramEvaluator::EvaluationPath m_saved;
};

// All that a run can leave in a calculator, as bytes: the stack from X
// down, the registers, the texts, the last run's flags and rows, the modes.
inline QByteArray calculatorState(const Calculator &calc)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (int depth = 0; depth < Calculator::StackDepth; ++depth)
        out << calc.stackValueAt(depth);
    for (double r : calc.registers)
        out << r;
    for (const QString &s : calc.stringRegisters)
        out << s;
    out << calc.alpha << calc.degrees << calc.fixedNotation << qint32(calc.displayDigits) << calc.running;
    const ProgramRunState &s = calc.runState;
    for (bool flag : s.testFlags)
        out << flag;
    out << s.entryPending << s.exitPending << qint32(s.section) << qint32(s.firstColumn) << qint32(s.lastColumn)
        << qint32(s.firstRow) << qint32(s.lastRow) << qint32(s.lastSelectedRow) << s.usesRows << s.writesCells;
    return bytes;
}
