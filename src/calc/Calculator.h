#pragma once

#include "calc/CProgramData.h"
#include "calc/CStackElement.h"
#include "calc/Drand48Generator.h"
#include "calc/ProgramRunState.h"

#include <QObject>
#include <QString>
#include <QVector>

class AbortCheck;
class DataWindow;

// True when a and b agree to about twelve digits:
// |a - b| x 1e12 <= min(|a|, |b|), so 0 equals only 0.
bool nearlyEqual(double a, double b);

// The calculator engine that formulas and macros run on: a ring of 24
// stack levels, 100 registers, 10 string registers, the text register
// alpha, the angle and display modes and the calculator's own program. The
// application holds the one instance.
class Calculator : public QObject
{
    Q_OBJECT
public:
    static constexpr int StackDepth = 24;
    static constexpr int RegisterCount = 100;
    static constexpr int StringRegisterCount = 10;
    static constexpr int ProgramSteps = 2000;
    static constexpr int ProgramStrings = 100;
    // What a result that cannot be computed becomes.
    static constexpr double ErrorValue = 1.79e308;
    static constexpr double Pi = 3.141592653589793;

    explicit Calculator(QObject *parent = nullptr);
    ~Calculator() override;

    CStackElement *top = nullptr;   // the X level
    QString alpha;
    bool degrees = true;
    bool fixedNotation = true;
    bool running = false;
    bool singleStepRequested = false;
    bool runStopRequested = false;
    bool endRunRequested = false;
    bool popStackRequested = false;
    int displayDigits = 5;
    CProgramData program{ProgramSteps, ProgramStrings};
    double registers[RegisterCount] = {};
    QString stringRegisters[StringRegisterCount];

    // One RPN operation; opcodes without one do nothing. The answer is 0,
    // or the message number when the operand names no register (78).
    int doCalculatorOperation(int opcode, int operand, bool lift);

    void setDegreeMode(bool degreeMode);
    void setProgram(const CProgramData &newProgram);
    CProgramData newProgramBuffer() const;
    void clearProgram() { program.clearProgram(); }
    void clearRegisters();
    void clearStringRegisters();
    void clearStack();

    double x() const { return top->value; }
    double y() const { return top->next->value; }
    // The value depth levels below X; 0.0 outside 0-23.
    double stackValueAt(int depth) const;
    // Lift: the deepest value is lost and X is copied into the new X.
    void liftStack()
    {
        top = top->prev;
        top->value = top->next->value;
    }
    // Drop: the deepest value is replicated and Y becomes X.
    void dropStack()
    {
        top->value = top->prev->value;
        top = top->next;
    }
    // Lifts when asked to, then sets X.
    void pushValue(double value, bool lift)
    {
        if (lift)
            liftStack();
        top->value = value;
    }

    void storeRegisterValues(const QVector<double> &values);
    QVector<double> registerValues() const;

    // The next number of the engine's generator, in [0, 1).
    double nextRandom() { return m_random.next(); }

    static void polarToRect(double &r, double &angle, bool degreeMode);

    // Runs program once per row of the window's selection (ProgramEvaluator).
    // mode: 0 no pauses, 1 pause at every step, 2 trace. runKind: 1 set up,
    // scan and record the run as one undo step; 2 set up and scan without
    // undo; 0 reuse the previous run's set-up, without undo. True when the
    // run ended by an error or an abort; true at once without a window.
    bool runProgram(DataWindow *window, const CProgramData &program, AbortCheck *abortCheck, int mode,
                    int runKind);

    // What the previous run set up (run kind 0 reuses it).
    ProgramRunState runState;

    // The evaluator's announcements, as this object's signals.
    void announceStep(int line) { emit ShowCurrentStep(line); }
    void announcePopStack() { emit doPopStack(); }
    void announceStackModified() { emit StackModified(); }

signals:
    void StackModified();
    void ProgramModified();
    void ShowCurrentStep(int line);
    void doPopStack();
    void DegRadModeChanged(bool degreeMode);

public slots:
    void singleStep();
    void runStop();
    void endRunStop();
    void setPopStack();

private:
    CStackElement m_stack[StackDepth];
    Drand48Generator m_random;
};
