/*
 * Turns key presses into edits of a typed number and into operations on a Calculator. dispatchKey
 * sorts a key by the entry state: idle, typing, waiting for the digits of a prefix key, or waiting
 * for a function to invert. Typed characters collect as text in m_entryText through editEntry, and
 * commitEntry pushes the number when another key needs it. m_stackLift is carried from one action
 * to the next and handed to the calculator with each value or operation. The host shows the
 * display text and takes the keys that concern the window.
 */
#include "calc/MacroKeyPad.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "calc/Calculator.h"
#include "calc/MacroInstructionTable.h"
#include "data/NumberFormatting.h"

namespace {

// Notation codes of formatNumber.
constexpr int ScientificNotationCode = 0;
constexpr int FixedNotationCode = 1;
// Beyond this the display changes to scientific notation.
constexpr double FixedDisplayLimit = 1e20;
// The code of applyOperation that enters its value.
constexpr int EnterValueCode = 110;

// The typed number taken apart.
struct EntryParts
{
    QByteArray mantissa;   // digits and decimal character, no sign
    QByteArray exponent;   // digits after the exponent letter
    bool hasExponent = false;
    bool mantissaNegative = false;
    bool exponentNegative = false;

    // "0", "0." and an empty part have none; "0.05" has one. editEntry uses this to recognise a
    // leading zero that may be replaced.
    static bool hasNonZeroDigit(const QByteArray &part)
    {
        for (char ch : part) {
            if (ch >= '1' && ch <= '9')
                return true;
        }
        return false;
    }

    // "-12.5e-3" comes apart as mantissa "12.5" and exponent "3" with both negative flags set. A
    // minus belongs to the part being read, and text() puts the pieces back in the same order.
    explicit EntryParts(const QByteArray &text)
    {
        for (char ch : text) {
            if (ch == 'e' || ch == 'E') {
                hasExponent = true;
            } else if (ch == '-') {
                (hasExponent ? exponentNegative : mantissaNegative) = true;
            } else if (hasExponent) {
                if (ch >= '0' && ch <= '9')
                    exponent.append(ch);
            } else {
                mantissa.append(ch);
            }
        }
    }

    QByteArray text() const
    {
        QByteArray t;
        if (mantissaNegative)
            t.append('-');
        t.append(mantissa);
        if (hasExponent) {
            t.append('e');
            if (exponentNegative)
                t.append('-');
            t.append(exponent.right(MacroKeyPad::MaxExponentDigits));
        }
        return t;
    }
};

} // namespace

MacroKeyPadHost::~MacroKeyPadHost() = default;

// Both are kept as references, so the calculator and the host must outlive the key pad.
MacroKeyPad::MacroKeyPad(Calculator &calculator, MacroKeyPadHost &host)
    : m_calc(calculator)
    , m_host(host)
{
}

QChar MacroKeyPad::decimalCharacter()
{
    return textSyntaxChars()->useCommaDecimalPoint ? QLatin1Char(',') : QLatin1Char('.');
}

QString MacroKeyPad::displayText(const Calculator &calculator)
{
    const double x = calculator.x();
    // Outside the limits the notation changes for this display only; the calculator's own setting
    // is left alone. Infinities and NaN fail the comparisons and also go to scientific notation.
    const bool fixed = calculator.fixedNotation && x > -FixedDisplayLimit && x < FixedDisplayLimit;
    return formatNumber(x, calculator.displayDigits, fixed ? FixedNotationCode : ScientificNotationCode, true);
}

bool MacroKeyPad::isDigitKey(int key)
{
    switch (key) {
    case MacroKey::Num0:
    case MacroKey::Num1:
    case MacroKey::Num2:
    case MacroKey::Num3:
    case MacroKey::Num4:
    case MacroKey::Num5:
    case MacroKey::Num6:
    case MacroKey::Num7:
    case MacroKey::Num8:
    case MacroKey::Num9:
        return true;
    default:
        return false;
    }
}

namespace {

// Meaningful only after isDigitKey has accepted the key, because everything not listed comes out
// as 9.
int digitOfKey(int key)
{
    switch (key) {
    case MacroKey::Num0: return 0;
    case MacroKey::Num1: return 1;
    case MacroKey::Num2: return 2;
    case MacroKey::Num3: return 3;
    case MacroKey::Num4: return 4;
    case MacroKey::Num5: return 5;
    case MacroKey::Num6: return 6;
    case MacroKey::Num7: return 7;
    case MacroKey::Num8: return 8;
    default: return 9;
    }
}

// The plain operation keys and their opcodes; 0 for any other key.
int opcodeOfKey(int key)
{
    switch (key) {
    case MacroKey::Sqrt: return Opcode::Sqrt;
    case MacroKey::EToX: return Opcode::Exp;
    case MacroKey::TenToX: return Opcode::TenPowerX;
    case MacroKey::YToX: return Opcode::YPowerX;
    case MacroKey::OneOverX: return Opcode::Reciprocal;
    case MacroKey::Divide: return Opcode::Divide;
    case MacroKey::Ln: return Opcode::Ln;
    case MacroKey::Log: return Opcode::Log;
    case MacroKey::Multiply: return Opcode::Times;
    case MacroKey::ToPolar: return Opcode::RectToPolar;
    case MacroKey::ToRect: return Opcode::PolarToRect;
    case MacroKey::XSquared: return Opcode::Square;
    case MacroKey::ExchangeXY: return Opcode::SwapXY;
    case MacroKey::Minus: return Opcode::Minus;
    case MacroKey::Pi: return Opcode::Pi;
    case MacroKey::Plus: return Opcode::Plus;
    case MacroKey::ClearMemory: return Opcode::Cm;
    default: return 0;
    }
}

} // namespace

// Inverse is not counted: an unsuitable key cancels it, while after these prefixes it is refused.
bool MacroKeyPad::isPrefixPending() const
{
    switch (m_entryState) {
    case MacroEntry::SciPending:
    case MacroEntry::FixPending:
    case MacroEntry::StorePending:
    case MacroEntry::StoreSecondDigit:
    case MacroEntry::RecallPending:
    case MacroEntry::RecallSecondDigit:
        return true;
    default:
        return false;
    }
}

void MacroKeyPad::dispatchKey(int key)
{
    using namespace MacroKey;
    // A running program only takes requests; it polls them at its steps.
    if (m_calc.running && key != RunStop && key != SingleStep) {
        m_calc.endRunStop();
        return;
    }
    // Cancelled before the key is handled, so the key then acts as it would from the idle state.
    if (m_entryState == MacroEntry::Inverse && key != Sin && key != Cos && key != Tan && key != Inverse)
        m_entryState = MacroEntry::Idle;
    // The prefix stays pending after the beep. Store followed by Plus still waits for its register
    // digits.
    if (isPrefixPending() && !isDigitKey(key)) {
        appBeep();
        return;
    }
    if (const int opcode = opcodeOfKey(key)) {
        operationKey(opcode);
        return;
    }
    if (isDigitKey(key)) {
        digitKey(QChar(u'0' + digitOfKey(key)));
        return;
    }
    switch (key) {
    case Enter:
        commitEntry();
        m_calc.doCalculatorOperation(Opcode::Enter, 0, m_stackLift);
        showStackValue();
        // Has to come after commitEntry, which sets the flag to true. In 3 Enter 4 Plus, the 3 is
        // pushed with the flag as it stood and the 4 with false.
        m_stackLift = false;
        m_entryState = MacroEntry::Idle;
        break;
    case Sin:
    case Cos:
    case Tan: {
        // Read before applyOperation, which resets the state to idle.
        const bool inverse = m_entryState == MacroEntry::Inverse;
        const int plain = key == Sin ? Opcode::Sin : key == Cos ? Opcode::Cos : Opcode::Tan;
        const int inverted = key == Sin ? Opcode::InvSin : key == Cos ? Opcode::InvCos : Opcode::InvTan;
        applyOperation(inverse ? inverted : plain, 0.0);
        break;
    }
    case ChangeSign:
        // During typing the sign of the text is flipped, with "=" as the edit code; otherwise the
        // operation works on the calculator's value.
        if (m_entryState == MacroEntry::Typing)
            editEntry(QLatin1Char('='));
        else
            operationKey(Opcode::ChangeSign);
        break;
    case Decimal:
        digitKey(decimalCharacter());
        break;
    case Eex:
        if (m_entryState == MacroEntry::Typing)
            digitKey(QLatin1Char('E'));
        else
            appBeep();
        break;
    case SciNotation:
    case FixedNotation:
    case Store:
    case Recall:
        // A number still being typed goes onto the stack first. The new state is set afterwards
        // because commitEntry leaves the state idle.
        commitEntry();
        m_entryState = key == SciNotation     ? MacroEntry::SciPending
                       : key == FixedNotation ? MacroEntry::FixPending
                       : key == Store         ? MacroEntry::StorePending
                                              : MacroEntry::RecallPending;
        break;
    case Inverse:
        if (m_entryState == MacroEntry::Inverse) {
            m_entryState = MacroEntry::Idle;
        } else {
            commitEntry();
            m_entryState = MacroEntry::Inverse;
        }
        break;
    case ClearEntry: {
        const int state = m_entryState;
        // With the state set to idle for the moment, editEntry replaces the whole text with "0"
        // instead of removing one character. Restoring the state lets typing go on from that zero.
        m_entryState = MacroEntry::Idle;
        editEntry(QChar(BackspaceChar));
        m_entryState = state;
        if (state != MacroEntry::Typing) {
            m_calc.top->value = 0.0;
            m_stackLift = false;
        }
        break;
    }
    case Backspace:
        editEntry(QChar(BackspaceChar));
        // editEntry does not change the state, so this still tells whether a typed character was
        // removed. If nothing was being typed, the top value becomes zero and the next number is
        // pushed with the lift flag off.
        if (m_entryState != MacroEntry::Typing) {
            m_calc.top->value = 0.0;
            m_stackLift = false;
        }
        break;
    case ClearProgram:
        m_calc.clearProgram();
        emit m_calc.ProgramModified();
        break;
    case Degrees:
    case Radians:
        m_calc.setDegreeMode(key == Degrees);
        break;
    case CalculatorMode:
    case TraceMode:
        m_host.windowKey(key);
        break;
    case RunMode:
        if (!m_calc.running)
            m_host.windowKey(key);
        break;
    case RunStop:
        if (m_calc.running)
            m_calc.runStop();
        else
            m_host.windowKey(key);
        break;
    case SingleStep:
        if (m_calc.running)
            m_calc.singleStep();
        else
            m_host.windowKey(key);
        break;
    case NoAction1:
    case NoAction2:
        break;
    default:
        appBeep();
        break;
    }
}

void MacroKeyPad::operationKey(int opcode)
{
    // Comes first so that the operation sees the typed number, and the lift flag that the commit
    // has set.
    commitEntry();
    m_calc.doCalculatorOperation(opcode, 0, m_stackLift);
    showStackValue();
    m_stackLift = true;
    m_entryState = MacroEntry::Idle;
}

void MacroKeyPad::digitKey(QChar c)
{
    // -1 for the decimal character and "E". Keys from dispatchKey cannot bring those into the
    // prefix states, which accept digits alone.
    const int d = c.digitValue();
    switch (m_entryState) {
    case MacroEntry::Idle:
        editEntry(c);
        m_entryState = MacroEntry::Typing;
        break;
    case MacroEntry::Typing:
        editEntry(c);
        break;
    case MacroEntry::SciPending:
    case MacroEntry::FixPending:
        m_calc.doCalculatorOperation(m_entryState == MacroEntry::SciPending ? Opcode::Sci : Opcode::Fix, d,
                                     m_stackLift);
        showStackValue();
        m_entryState = MacroEntry::Idle;
        m_stackLift = true;
        break;
    case MacroEntry::StorePending:
    case MacroEntry::RecallPending:
        m_registerNumber = d;
        m_entryState = m_entryState == MacroEntry::StorePending ? MacroEntry::StoreSecondDigit
                                                                : MacroEntry::RecallSecondDigit;
        break;
    case MacroEntry::StoreSecondDigit:
    case MacroEntry::RecallSecondDigit:
        // Two digits are always needed: Store 0 5 gives 0 * 10 + 5 = 5, and Store 1 2 gives 12, so
        // the register lies between 0 and 99.
        m_registerNumber = m_registerNumber * 10 + d;
        m_calc.doCalculatorOperation(m_entryState == MacroEntry::StoreSecondDigit ? Opcode::Sto : Opcode::Rcl,
                                     m_registerNumber, m_stackLift);
        showStackValue();
        m_entryState = MacroEntry::Idle;
        m_stackLift = true;
        break;
    default:
        appBeep();
        break;
    }
}

void MacroKeyPad::editEntry(QChar c)
{
    const char decimal = decimalCharacter().toLatin1();
    const bool typing = m_entryState == MacroEntry::Typing;
    EntryParts parts(m_entryText);
    // Digits and Backspace work on the exponent once there is one, otherwise on the mantissa.
    QByteArray &current = parts.hasExponent ? parts.exponent : parts.mantissa;
    const char ch = c.toLatin1();

    if (ch >= '0' && ch <= '9') {
        if (!typing) {
            parts = EntryParts(QByteArray(1, ch));
        } else if (!EntryParts::hasNonZeroDigit(current)
                   && (parts.hasExponent || !parts.mantissa.contains(decimal))) {
            // Replaces a leading zero: "0" then 5 gives "5", and "1e0" then 3 gives "1e3". "0.0"
            // then 5 is appended as "0.05", since the zeros after the decimal character count.
            current = QByteArray(1, ch);
        } else if (parts.hasExponent && current.size() >= MaxExponentDigits) {
            // The display holds three exponent digits; a fourth is refused.
            appBeep();
            return;
        } else {
            current.append(ch);
        }
    } else if (c == QLatin1Char('=')) {
        if (parts.hasExponent)
            parts.exponentNegative = !parts.exponentNegative;
        else
            parts.mantissaNegative = !parts.mantissaNegative;
    } else if (c == QLatin1Char('E')) {
        // An exponent on zero would have no effect, so the mantissa becomes 1: "0" then E gives
        // "1e0". The exponent's zero is a placeholder that the first digit replaces.
        if (!EntryParts::hasNonZeroDigit(parts.mantissa))
            parts.mantissa = "1";
        parts.hasExponent = true;
        parts.exponent = "0";
        parts.exponentNegative = false;
    } else if (c == decimalCharacter()) {
        if (!typing) {
            parts = EntryParts(QByteArray(1, decimal));
        } else if (parts.hasExponent || parts.mantissa.contains(decimal)) {
            return;
        } else {
            parts.mantissa.append(decimal);
        }
    } else if (c.unicode() == BackspaceChar) {
        if (!typing) {
            parts = EntryParts("0");
        } else {
            current.chop(1);
            // Removing the last exponent digit removes the letter and sign too, so "1.5e-2" goes
            // back to "1.5". An emptied mantissa becomes "0" and loses its sign.
            if (parts.hasExponent && parts.exponent.isEmpty()) {
                parts.hasExponent = false;
                parts.exponentNegative = false;
            } else if (!parts.hasExponent && parts.mantissa.isEmpty()) {
                parts = EntryParts("0");
            }
        }
    } else {
        return;
    }
    m_entryText = parts.text();
    m_host.showDisplayText(QString::fromLatin1(m_entryText));
}

void MacroKeyPad::commitEntry()
{
    // Does nothing unless a number is being typed, so any action may call it first.
    if (m_entryState != MacroEntry::Typing)
        return;
    QString text = QString::fromLatin1(m_entryText);
    const double value = parseNumberInPlace(text);
    m_entryState = MacroEntry::Idle;
    // Uses the flag left by the previous action, and the flag is set again only after the push.
    m_calc.pushValue(value, m_stackLift);
    showStackValue();
    m_stackLift = true;
}

void MacroKeyPad::finishEntry(int state)
{
    commitEntry();
    // Set after the commit, which would otherwise overwrite it with idle.
    m_entryState = state;
}

void MacroKeyPad::applyOperation(int code, double value)
{
    commitEntry();
    // This code takes the value as a double; for others it is cut to an int, so 5.9 would arrive
    // as 5.
    if (code == EnterValueCode)
        m_calc.pushValue(value, m_stackLift);
    else
        m_calc.doCalculatorOperation(code, int(value), m_stackLift);
    showStackValue();
    m_stackLift = code != Opcode::Enter;
    m_entryState = MacroEntry::Idle;
}

// Forgets the entry without pushing it; neither the calculator nor the display is touched.
void MacroKeyPad::reset()
{
    m_entryState = MacroEntry::Idle;
    m_registerNumber = 0;
    m_stackLift = true;
    m_entryText.clear();
}

void MacroKeyPad::showStackValue()
{
    m_host.showDisplayText(displayText(m_calc));
}

int MacroKeyPad::keyboardKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    using namespace MacroKey;
    // Tested before the key itself, so Ctrl combinations are left to others even when the plain
    // key has a meaning here.
    if (modifiers & Qt::ControlModifier)
        return NotConsumed;
    switch (qtKey) {
    case Qt::Key_Asterisk: return Multiply;
    case Qt::Key_Plus: return Plus;
    // Either character means the decimal key; the one that appears is chosen by decimalCharacter.
    case Qt::Key_Comma:
    case Qt::Key_Period: return Decimal;
    case Qt::Key_Minus: return Minus;
    case Qt::Key_Slash: return Divide;
    case Qt::Key_0: return Num0;
    case Qt::Key_1: return Num1;
    case Qt::Key_2: return Num2;
    case Qt::Key_3: return Num3;
    case Qt::Key_4: return Num4;
    case Qt::Key_5: return Num5;
    case Qt::Key_6: return Num6;
    case Qt::Key_7: return Num7;
    case Qt::Key_8: return Num8;
    case Qt::Key_9: return Num9;
    case Qt::Key_Equal: return ChangeSign;
    case Qt::Key_E:
    case Qt::Key_Clear: return Eex;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Enter;
    case Qt::Key_Control: return NotConsumed;
    default: return Unmapped;
    }
}
