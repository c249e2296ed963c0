/*
 * Checks the state a Calculator keeps: its 24-level value ring, registers, angle mode, random
 * generator, run requests and program. Each test builds its own Calculator, so nothing carries
 * over from one test to the next. The arithmetic is table driven: rpnOperations_data lists key
 * sequences with the X and Y they must leave, press plays them while keeping the lift flag, and
 * sameValue compares the results. The other tests call the calculator directly and pass the lift
 * flag themselves.
 */
#include "calc/Calculator.h"
#include "support/CoreTestMain.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The C library's own generator, from drand48's documented default state.
double libcErand48(unsigned short state[3])
{
    // erand48 advances the array it is given instead of the library's global state, so the
    // expected sequence depends on no other drand48 call in the process.
    return erand48(state);
}

constexpr double kErr = Calculator::ErrorValue;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Keys as the macro calculator presses them: a number typed into X (lifting
// when the lift flag is set), or an operation with its operand.
struct Key
{
    int opcode;      // 0: type the value
    double value;    // the number typed, or the operand
};

// Plays the keys and tracks the lift flag between them. A typed number or an operation sets the
// flag, so the next number pushes; opcode 1 clears it, so the next number overwrites the copy that
// enter left in X. For {0,2} {1,0} {0,3} {2,0}: X is 2, enter makes Y 2 and X 2, the 3 replaces X,
// and the addition leaves 5. The flag starts cleared, so the first number replaces X rather than
// pushing it.
void press(Calculator &calc, const QVector<Key> &keys)
{
    bool lift = false;
    for (const Key &k : keys) {
        if (k.opcode == 0) {
            calc.pushValue(k.value, lift);
            lift = true;
            continue;
        }
        calc.doCalculatorOperation(k.opcode, int(k.value), lift);
        lift = k.opcode != 1;
    }
}

// Two NaNs count as the same here, since some rows expect NaN and == would reject it. The
// tolerance is 1e-12 absolute for expected values up to 1 in size and relative above that: 1e-9
// for an expected 1000. The == comes first so that equal infinities pass, as their difference
// would be NaN.
bool sameValue(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b || std::fabs(a - b) <= 1e-12 * qMax(1.0, std::fabs(b));
}

} // namespace

// Lets QVector<Key> travel through a QTest data column. The macro specialises a Qt template, so it
// has to stand at global scope and before the first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(QVector<Key>)

class tst_CalculatorState : public QObject
{
    Q_OBJECT

private slots:
    void ringStartsZeroedWithTopAtTheFirstElement();
    void rpnOperations_data();
    void rpnOperations();
    void enterFillsEveryLevel();
    void additionsReplicateTheDeepestValue();
    void upAndDownTurnTheRingWithoutChangingValues();
    void liftFlagDecidesWhetherValuesPush();
    void registersOutsideTheTableAreRefused();
    void generatorMatchesTheCLibrary();
    void nearlyEqual_data();
    void nearlyEqual();
    void degreeModeSignalsOnlyAChange();
    void registerValuesAndClears();
    void stepRequestsOnlyWhileRunning();
    void setProgramCopiesAndSignals();
    void polarToRect();
};

void tst_CalculatorState::ringStartsZeroedWithTopAtTheFirstElement()
{
    Calculator calc;
    const CStackElement *e = calc.top;
    // Following next StackDepth times must come back to top, and each neighbour's prev must point
    // back, which shows a closed ring that is linked both ways.
    for (int i = 0; i < Calculator::StackDepth; ++i) {
        QCOMPARE(e->value, 0.0);
        QCOMPARE(e->next->prev, e);
        e = e->next;
    }
    QCOMPARE(e, calc.top);
    QCOMPARE(calc.program.maxSteps, 2000);
    QCOMPARE(calc.program.stringCount, 100);
    QCOMPARE(calc.displayDigits, 5);
    QVERIFY(calc.degrees && calc.fixedNotation && !calc.running);
    // Depths run from 0 to 23; -1 and 24 lie just outside and must read as 0.
    QCOMPARE(calc.stackValueAt(-1), 0.0);
    QCOMPARE(calc.stackValueAt(24), 0.0);
}

void tst_CalculatorState::rpnOperations_data()
{
    QTest::addColumn<bool>("degrees");
    QTest::addColumn<QVector<Key>>("keys");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");

    const double pi = Calculator::Pi;
    // The expected values come last, X before Y. Y matters as much as X: a two-operand operation
    // must drop the stack, so its rows expect Y 0, while an exchange or a lifting key leaves a
    // value there.
    auto row = [](const char *name, bool deg, QVector<Key> keys, double x, double y) {
        QTest::newRow(name) << deg << keys << x << y;
    };
    row("add", true, {{0, 2}, {1, 0}, {0, 3}, {2, 0}}, 5, 0);
    row("subtract", true, {{0, 2}, {1, 0}, {0, 3}, {3, 0}}, -1, 0);
    row("multiply", true, {{0, 2}, {1, 0}, {0, 3}, {4, 0}}, 6, 0);
    // The operand entered first is the dividend: Y 3 over X 2 gives 1.5.
    row("divide", true, {{0, 3}, {1, 0}, {0, 2}, {5, 0}}, 1.5, 0);
    row("divide by zero", true, {{0, 7}, {1, 0}, {0, 0}, {5, 0}}, kErr, 0);
    row("exchange", true, {{0, 1}, {1, 0}, {0, 2}, {8, 0}}, 1, 2);
    row("abs", true, {{0, -3}, {9, 0}}, 3, 0);
    row("square", true, {{0, -3}, {10, 0}}, 9, 0);
    row("sqrt", true, {{0, 9}, {11, 0}}, 3, 0);
    row("sqrt of -1", true, {{0, -1}, {11, 0}}, kErr, 0);
    // The root of -4 is expected as NaN, unlike the root of -1 in the row above, which gives
    // ErrorValue.
    row("sqrt of -4", true, {{0, -4}, {11, 0}}, kNaN, 0);
    row("power", true, {{0, 2}, {1, 0}, {0, 10}, {12, 0}}, 1024, 0);
    // X is the abscissa and Y the ordinate on entry; afterwards X is the radius and Y the angle.
    // Here x 3 and y 4 become radius 5 and about 53.13 degrees.
    row("to polar", true, {{0, 4}, {1, 0}, {0, 3}, {13, 0}}, 5, std::atan2(4.0, 3.0) * 180 / pi);
    row("to polar x 0 y -2", true, {{0, -2}, {1, 0}, {0, 0}, {13, 0}}, 2, -90);
    // At the origin the angle must be pi / 2, where atan2(0, 0) would give 0.
    row("to polar x 0 y 0 radians", false, {{0, 0}, {1, 0}, {0, 0}, {13, 0}}, 0, pi / 2);
    // The reverse order of to polar: Y 90 is the angle and X 2 the radius. The cosine of pi / 2 in
    // floating point is about 6e-17 and not 0, so the expected X is computed the same way.
    row("to rect", true, {{0, 90}, {1, 0}, {0, 2}, {14, 0}}, 2 * std::cos(pi / 2), 2);
    row("log", true, {{0, 1000}, {15, 0}}, 3, 0);
    row("log of 0", true, {{0, 0}, {15, 0}}, kErr, 0);
    row("ln of 0", true, {{0, 0}, {16, 0}}, kErr, 0);
    row("ln", true, {{0, std::exp(2.0)}, {16, 0}}, 2, 0);
    row("exp", true, {{0, 1}, {17, 0}}, std::exp(1.0), 0);
    row("ten to x", true, {{0, 3}, {18, 0}}, 1000, 0);
    row("to degrees", true, {{0, pi}, {19, 0}}, 180, 0);
    row("to radians", true, {{0, 180}, {20, 0}}, pi, 0);
    row("cos degrees", true, {{0, 60}, {21, 0}}, std::cos(60 * pi / 180), 0);
    row("sin 90 degrees", true, {{0, 90}, {22, 0}}, 1, 0);
    row("sin radians", false, {{0, 1}, {22, 0}}, std::sin(1.0), 0);
    row("tan degrees", true, {{0, 45}, {23, 0}}, std::tan(45 * pi / 180), 0);
    // Arguments beyond -1 to 1 are limited before the inverse function: 1.5 becomes 1, whose angle
    // is 0, and -2 becomes -1, whose angle is -pi / 2. A NaN must come through that limiting as
    // NaN.
    row("inv-cos clamps 1.5", true, {{0, 1.5}, {24, 0}}, 0, 0);
    row("inv-sin clamps -2 radians", false, {{0, -2}, {25, 0}}, -pi / 2, 0);
    row("inv-cos of NaN", true, {{0, kNaN}, {24, 0}}, kNaN, 0);
    row("inv-tan degrees", true, {{0, 1}, {26, 0}}, 45, 0);
    row("reciprocal", true, {{0, 4}, {27, 0}}, 0.25, 0);
    row("reciprocal of 0", true, {{0, 0}, {27, 0}}, kErr, 0);
    row("negate", true, {{0, 4}, {28, 0}}, -4, 0);
    row("pi lifts", true, {{0, 4}, {31, 0}}, pi, 4);
    // Typing 1 after the store pushes the 6 to Y, and the recall then pushes the 1, so X 6 and Y 1
    // show both the register and the lift.
    row("store and recall", true, {{0, 6}, {32, 99}, {0, 1}, {33, 99}}, 6, 1);
    row("mod", true, {{0, 7}, {1, 0}, {0, 3}, {56, 0}}, 1, 0);
    // The remainder takes the sign of the dividend, as with fmod: -7 mod 3 is -1, not 2.
    row("mod negative", true, {{0, -7}, {1, 0}, {0, 3}, {56, 0}}, -1, 0);
    row("mod by zero", true, {{0, 7}, {1, 0}, {0, 0}, {56, 0}}, kErr, 0);
    row("no operation", true, {{0, 7}, {1, 0}, {0, 3}, {150, 0}}, 3, 7);
}

void tst_CalculatorState::rpnOperations()
{
    QFETCH(bool, degrees);
    QFETCH(QVector<Key>, keys);
    QFETCH(double, x);
    QFETCH(double, y);
    Calculator calc;
    // The mode has to be set before the keys are played, because the trigonometric and polar
    // operations convert angles as they run.
    calc.setDegreeMode(degrees);
    press(calc, keys);
    QVERIFY2(sameValue(calc.x(), x), qPrintable(QString::number(calc.x(), 'g', 17)));
    QVERIFY2(sameValue(calc.y(), y), qPrintable(QString::number(calc.y(), 'g', 17)));
}

void tst_CalculatorState::enterFillsEveryLevel()
{
    Calculator calc;
    calc.pushValue(7, false);
    for (int i = 0; i < 24; ++i)
        calc.doCalculatorOperation(1, 0, false);
    for (int d = 0; d < 24; ++d)
        QCOMPARE(calc.stackValueAt(d), 7.0);
    // With the same value on every level, a lift must show no change at any depth, whatever
    // element becomes the new top.
    calc.liftStack();
    for (int d = 0; d < 24; ++d)
        QCOMPARE(calc.stackValueAt(d), 7.0);
}

void tst_CalculatorState::additionsReplicateTheDeepestValue()
{
    Calculator calc;
    // Every level holds 9 before the keys start.
    for (int i = 0; i < 24; ++i)
        calc.pushValue(9, true);
    // From 24 nines the keys build 3, 2, 1 and 21 nines. The first addition leaves 5, 1 and 22
    // nines, the second 6 and 23 nines: each drop fills the bottom level with a copy of the
    // deepest value instead of 0.
    press(calc, {{0, 1}, {1, 0}, {0, 2}, {1, 0}, {0, 3}, {2, 0}, {2, 0}});
    QCOMPARE(calc.x(), 6.0);
    for (int d = 1; d < 24; ++d)
        QCOMPARE(calc.stackValueAt(d), 9.0);
}

void tst_CalculatorState::upAndDownTurnTheRingWithoutChangingValues()
{
    Calculator calc;
    for (int i = 0; i < 24; ++i)
        calc.pushValue(i, true);
    const CStackElement *start = calc.top;
    QVector<double> before;
    for (int d = 0; d < 24; ++d)
        before.append(calc.stackValueAt(d));
    // The pushes leave 23 in X and 0 at depth 23. Opcode 77 brings depth 1 to X and sends the old
    // X to depth 23; opcode 76 turns the other way.
    calc.doCalculatorOperation(77, 0, true);
    QCOMPARE(calc.x(), before.at(1));
    QCOMPARE(calc.stackValueAt(23), before.at(0));
    for (int i = 1; i < 24; ++i)
        calc.doCalculatorOperation(77, 0, true);
    // A pointer comparison: 24 turns must end at the same element, so the operation moves top
    // around the ring rather than copying values between elements.
    QCOMPARE(calc.top, start);
    calc.doCalculatorOperation(76, 0, true);
    QCOMPARE(calc.x(), before.at(23));
    calc.doCalculatorOperation(77, 0, true);
    for (int d = 0; d < 24; ++d)
        QCOMPARE(calc.stackValueAt(d), before.at(d));
}

void tst_CalculatorState::liftFlagDecidesWhetherValuesPush()
{
    // Pi, register recall and the random number all bring a new value into X. Without lift it
    // overwrites X, so Y stays 5 and depth 2 stays 0; with lift the old Y moves down to depth 2.
    // The operand 4 selects the register for opcode 33.
    for (const int opcode : {31, 33, 45}) {
        Calculator calc;
        calc.registers[4] = 8;
        calc.pushValue(5, false);
        calc.doCalculatorOperation(1, 0, false);   // Y 5, X 5
        calc.doCalculatorOperation(opcode, 4, false);
        QCOMPARE(calc.y(), 5.0);
        QCOMPARE(calc.stackValueAt(2), 0.0);
        calc.doCalculatorOperation(opcode, 4, true);
        QCOMPARE(calc.stackValueAt(2), 5.0);
    }
}

void tst_CalculatorState::registersOutsideTheTableAreRefused()
{
    Calculator calc;
    calc.pushValue(3, false);
    // Valid registers are 0 to 99. The numbers are one below, one above and far beyond; 78 is
    // returned for both store and recall, and X keeps its 3 although lift is set.
    for (const int n : {-1, 100, 1 << 30}) {
        QCOMPARE(calc.doCalculatorOperation(32, n, true), 78);
        QCOMPARE(calc.doCalculatorOperation(33, n, true), 78);
    }
    QCOMPARE(calc.x(), 3.0);
    QCOMPARE(calc.doCalculatorOperation(32, 0, true), 0);
    // A digit count of 12 is accepted but limited to 9.
    QCOMPARE(calc.doCalculatorOperation(34, 12, true), 0);
    QCOMPARE(calc.displayDigits, 9);
    QVERIFY(calc.fixedNotation);
    calc.doCalculatorOperation(35, 3, true);
    QCOMPARE(calc.displayDigits, 3);
    QVERIFY(!calc.fixedNotation);
}

void tst_CalculatorState::generatorMatchesTheCLibrary()
{
    // The low 16 bits come first, so the 48-bit start value is 0x1234ABCD330E.
    unsigned short state[3] = {0x330E, 0xABCD, 0x1234};
    Calculator calc;
    for (int i = 0; i < 10000; ++i) {
        const double expected = libcErand48(state);
        const double got = calc.nextRandom();
        // Compares the bits, since QCOMPARE on doubles allows a small difference that would hide a
        // rounding error in the generator.
        if (std::memcmp(&expected, &got, sizeof got) != 0)
            QFAIL(qPrintable(QStringLiteral("value %1: %2 instead of %3")
                                 .arg(i)
                                 .arg(got, 0, 'g', 17)
                                 .arg(expected, 0, 'g', 17)));
    }
    // ran# draws from the same generator.
    Drand48Generator fresh;
    Calculator other;
    other.doCalculatorOperation(45, 0, true);
    QCOMPARE(other.x(), fresh.next());
}

void tst_CalculatorState::nearlyEqual_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("zeros") << 0.0 << -0.0 << true;
    // The tolerance is relative: nothing but zero is near zero, however small it is.
    QTest::newRow("zero and tiny") << 0.0 << 1e-300 << false;
    QTest::newRow("twelve digits") << 1.0 << 1.0 + 1e-13 << true;
    QTest::newRow("eleven digits") << 1.0 << 1.0 + 1e-11 << false;
    QTest::newRow("large") << 1e300 << 1e300 * (1 + 1e-13) << true;
    QTest::newRow("signs") << 1.0 << -1.0 << false;
    QTest::newRow("NaN") << kNaN << kNaN << false;
}

void tst_CalculatorState::nearlyEqual()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, equal);
    // The :: is needed because this test method hides the free function of the same name. Both
    // argument orders are tried so the result must be symmetric.
    QCOMPARE(::nearlyEqual(a, b), equal);
    QCOMPARE(::nearlyEqual(b, a), equal);
}

void tst_CalculatorState::degreeModeSignalsOnlyAChange()
{
    Calculator calc;
    QSignalSpy spy(&calc, &Calculator::DegRadModeChanged);
    // A new calculator is already in degrees, so this call changes nothing and must stay silent.
    calc.setDegreeMode(true);
    QCOMPARE(spy.count(), 0);
    calc.setDegreeMode(false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    calc.setDegreeMode(false);
    QCOMPARE(spy.count(), 1);
}

void tst_CalculatorState::registerValuesAndClears()
{
    Calculator calc;
    for (int i = 0; i < 100; ++i)
        calc.registers[i] = -1;
    // A short list overwrites as many registers as it has values; the rest keep their -1. The 150
    // values further down check the other end, where those past the hundredth are ignored.
    calc.storeRegisterValues({1, 2, 3});
    QVector<double> r = calc.registerValues();
    QCOMPARE(r.size(), 100);
    QCOMPARE(r.mid(0, 4), (QVector<double>{1, 2, 3, -1}));
    QCOMPARE(r.at(99), -1.0);

    QVector<double> many(150);
    for (int i = 0; i < 150; ++i)
        many[i] = i;
    calc.storeRegisterValues(many);
    QCOMPARE(calc.registerValues(), many.mid(0, 100));

    calc.stringRegisters[9] = QStringLiteral("s");
    calc.alpha = QStringLiteral("a");
    calc.pushValue(4, true);
    const CStackElement *top = calc.top;
    // Opcode 49 clears the numeric registers, the string registers and alpha but leaves the stack,
    // hence X 4. clearStack then zeroes the values without moving top.
    calc.doCalculatorOperation(49, 0, true);
    QCOMPARE(calc.registerValues(), QVector<double>(100, 0.0));
    QVERIFY(calc.stringRegisters[9].isEmpty() && calc.alpha.isEmpty());
    QCOMPARE(calc.x(), 4.0);
    calc.clearStack();
    QCOMPARE(calc.x(), 0.0);
    QCOMPARE(calc.top, top);
}

void tst_CalculatorState::stepRequestsOnlyWhileRunning()
{
    Calculator calc;
    // While nothing runs, the four requests must leave no flag behind that a later run would find
    // set.
    calc.singleStep();
    calc.runStop();
    calc.endRunStop();
    calc.setPopStack();
    QVERIFY(!calc.singleStepRequested && !calc.runStopRequested && !calc.endRunRequested
            && !calc.popStackRequested);
    calc.running = true;
    calc.singleStep();
    calc.runStop();
    calc.endRunStop();
    calc.setPopStack();
    QVERIFY(calc.singleStepRequested && calc.runStopRequested && calc.endRunRequested
            && calc.popStackRequested);
    // runStop is a toggle during a run: a second call withdraws the request.
    calc.runStop();
    QVERIFY(!calc.runStopRequested);
}

void tst_CalculatorState::setProgramCopiesAndSignals()
{
    Calculator calc;
    QSignalSpy spy(&calc, &Calculator::ProgramModified);
    CProgramData small(12, 2);
    small.setStep(11, 2, 0.0f);
    small.strings[0] = QStringLiteral("t");
    calc.setProgram(small);
    QCOMPARE(calc.program, small);
    QCOMPARE(spy.count(), 1);
    // Passes the calculator its own program, so source and destination are the same object; this
    // must still signal.
    calc.setProgram(calc.program);
    QCOMPARE(spy.count(), 2);
    // The buffer takes its size from the current program, 12 steps and 2 strings rather than the
    // default 2000 and 100, but starts without steps.
    const CProgramData buffer = calc.newProgramBuffer();
    QCOMPARE(buffer.maxSteps, 12);
    QCOMPARE(buffer.stringCount, 2);
    QCOMPARE(buffer.lastStep(), 0);
    calc.clearProgram();
    QCOMPARE(calc.program.maxSteps, 12);
    QCOMPARE(calc.program.opcodeAt(11), 0);
}

void tst_CalculatorState::polarToRect()
{
    double r = 2;
    double angle = 90;
    // Both arguments are read and written: r comes back as x and angle as y. The x for 90 degrees
    // is about 1.2e-16, which QCOMPARE would reject against 0 because its tolerance is relative,
    // so a fixed bound is used.
    Calculator::polarToRect(r, angle, true);
    QVERIFY(std::fabs(r) < 1e-15);
    QCOMPARE(angle, 2.0);
    r = 2;
    angle = Calculator::Pi;
    Calculator::polarToRect(r, angle, false);
    QCOMPARE(r, -2.0);
}

ZP_CORE_TEST_MAIN(tst_CalculatorState)
#include "tst_CalculatorState.moc"
