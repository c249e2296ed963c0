#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <Qt>

class Calculator;

// The key numbers of the macro calculator. A grid key's number is
// (row - 1) x 10 + (column - 1) of the key pad; the keys outside the grid
// are negative.
namespace MacroKey {
constexpr int Enter = -1;
constexpr int NoAction1 = -2;
constexpr int NoAction2 = -3;
constexpr int ClearMemory = -4;
constexpr int ClearProgram = -5;
constexpr int SingleStep = -6;
constexpr int RunStop = -7;
constexpr int CalculatorMode = -10;
constexpr int TraceMode = -11;
constexpr int RunMode = -12;
constexpr int Degrees = -20;
constexpr int Radians = -21;
constexpr int Backspace = -99;

constexpr int Sqrt = 10;
constexpr int EToX = 11;
constexpr int TenToX = 12;
constexpr int YToX = 13;
constexpr int OneOverX = 14;
constexpr int ChangeSign = 15;
constexpr int Num7 = 16;
constexpr int Num8 = 17;
constexpr int Num9 = 18;
constexpr int Divide = 19;
constexpr int Ln = 20;
constexpr int Log = 21;
constexpr int Sin = 22;
constexpr int Cos = 23;
constexpr int Tan = 24;
constexpr int Eex = 25;
constexpr int Num4 = 26;
constexpr int Num5 = 27;
constexpr int Num6 = 28;
constexpr int Multiply = 29;
constexpr int ToPolar = 30;
constexpr int ToRect = 31;
constexpr int XSquared = 32;
constexpr int ExchangeXY = 33;
constexpr int ClearEntry = 34;
constexpr int Num1 = 36;
constexpr int Num2 = 37;
constexpr int Num3 = 38;
constexpr int Minus = 39;
constexpr int SciNotation = 40;
constexpr int FixedNotation = 41;
constexpr int Inverse = 42;
constexpr int Store = 43;
constexpr int Recall = 44;
constexpr int Num0 = 46;
constexpr int Decimal = 47;
constexpr int Pi = 48;
constexpr int Plus = 49;

// Answers of keyboardKey that are no key number.
constexpr int NotConsumed = 1000;   // the key goes on to the window's parents
constexpr int Unmapped = 1001;      // a beep; the key is consumed
} // namespace MacroKey

// The states of number entry.
namespace MacroEntry {
constexpr int Idle = 0;
constexpr int Typing = -300;
constexpr int SciPending = 400;
constexpr int FixPending = 410;
constexpr int Inverse = 420;
constexpr int StorePending = 430;
constexpr int StoreSecondDigit = 431;
constexpr int RecallPending = 440;
constexpr int RecallSecondDigit = 441;
} // namespace MacroEntry

// What the key pad asks of the window around it.
class MacroKeyPadHost
{
public:
    virtual ~MacroKeyPadHost();
    // display_text shows text.
    virtual void showDisplayText(const QString &text) = 0;
    // The mode keys and the run keys, which the window carries out: the
    // calculator and trace mode keys always, run mode, single step and
    // run/stop only when no program runs.
    virtual void windowKey(int key) = 0;
};

// The number entry and key dispatch of the macro calculator: every key,
// clicked, typed or sent by the window's own buttons, is one key number
// that dispatchKey carries out on the application's calculator. Digits are
// typed into the display; an operation first enters the typed number into
// the stack. SCI and FIX take one digit, STO and RCL two.
class MacroKeyPad
{
public:
    // The backspace character of editEntry.
    static constexpr char16_t BackspaceChar = 8;
    static constexpr int MaxExponentDigits = 3;

    MacroKeyPad(Calculator &calculator, MacroKeyPadHost &host);

    void dispatchKey(int key);
    // A digit, the decimal character or the exponent letter by entry state.
    void digitKey(QChar c);
    // Edits the typed text and shows it; takes the digits, the decimal
    // character, "=" (sign change), "E" (exponent) and backspace.
    void editEntry(QChar c);
    // Commits a typed number, then enters value (code 110) or applies the
    // operation code.
    void applyOperation(int code, double value);
    // Enters a typed number into the stack; nothing when not typing.
    void commitEntry();
    void finishEntry(int state);
    // The display shows X.
    void showStackValue();
    // Nothing typed or pending, the lift on: as the window starts.
    void reset();

    // X as the display shows it: fixed notation when the calculator's is
    // fixed and X lies inside +-1e20, else scientific; trailing zeros kept.
    static QString displayText(const Calculator &calculator);
    // "," when the number format exchanges the decimal point, else ".".
    static QChar decimalCharacter();
    // The key number of a keyboard key, NotConsumed or Unmapped. Only
    // while no program runs and the program editor is closed.
    static int keyboardKey(int qtKey, Qt::KeyboardModifiers modifiers);
    static bool isDigitKey(int key);

    int entryState() const { return m_entryState; }
    bool stackLift() const { return m_stackLift; }
    void setStackLift(bool on) { m_stackLift = on; }
    int registerNumber() const { return m_registerNumber; }
    QByteArray entryText() const { return m_entryText; }

private:
    void operationKey(int opcode);
    bool isPrefixPending() const;

    Calculator &m_calc;
    MacroKeyPadHost &m_host;
    int m_entryState = MacroEntry::Idle;
    int m_registerNumber = 0;
    bool m_stackLift = true;
    QByteArray m_entryText;
};
