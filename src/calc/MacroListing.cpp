/*
 * Turns decoded program steps back into text. listProgram walks the steps in order, makes one line
 * of each instruction and then pairs line k of that listing with line k of the kept source, while
 * traceStepText renders the single step at a byte position. Both leave opcodes other than
 * constants and strings to listStep. Numbers are built in C form and take the decimal point of the
 * preferences last; the listing keeps full precision, the trace shortens.
 */
#include "calc/MacroListing.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "calc/CProgramData.h"
#include "calc/MacroInstructionTable.h"
#include "calc/StepOperands.h"
#include "data/NumberFormatting.h"

#include <QStringList>

#include <cmath>
#include <cstring>

namespace {

constexpr QChar kLineEnd = QLatin1Char('\n');

// Numbers are formatted in the C form and then take the decimal point of
// the preferences, which the compiler reads back.
QString withAppDecimalPoint(QString text)
{
    if (numberChars().useComma)
        swapDecimalAndGroupChars(text);
    return text;
}

// Both bounds are exclusive: with the trace's 1e6 and 1e-4, a value of exactly 1e6 keeps the
// general form. Zero lies below smallBelow and so takes the exponent form.
QString formatValue(double v, double largeAbove, double smallBelow, int sciDigits, int generalDigits)
{
    const double magnitude = std::fabs(v);
    QString text = magnitude > largeAbove || magnitude < smallBelow
                     ? QString::number(v, 'e', sciDigits)
                     : QString::number(v, 'g', generalDigits);
    stripTrailingZeros(text);
    return withAppDecimalPoint(text);
}

// Sixteen digits; where those would not read back as the same double the
// seventeenth is added, so that compiling the listing again keeps every
// constant bit for bit. Qt drops the sign of a negative zero: it is put
// back for the same reason.
QString listedDouble(double v)
{
    const bool large = std::fabs(v) > 1e6 || std::fabs(v) < 1e-6;
    QString text;
    for (int digits = 16; digits <= 17; ++digits) {
        text = QString::number(v, large ? 'e' : 'g', digits);
        if (std::signbit(v) && !text.startsWith(QLatin1Char('-')))
            text.prepend(QLatin1Char('-'));
        stripTrailingZeros(text);
        // Parsed while the text is still in C form, before the decimal point is swapped. The sum
        // 0.1 + 0.2 shows why a second round is needed: sixteen digits give 0.3, which is another
        // double, and seventeen give 0.30000000000000004.
        const double back = parseNumber(text);
        // Compared by bytes because == would take -0.0 for 0.0. A NaN is let through at once,
        // since its bytes need not survive the round trip.
        if (std::isnan(v) || std::memcmp(&back, &v, sizeof v) == 0)
            break;
    }
    return withAppDecimalPoint(text);
}

QString tracedValue(double v)
{
    return formatValue(v, 1e6, 1e-4, 4, 12);
}

QString quotedString(const CProgramData &program, int step)
{
    const QChar quote = textSyntaxChars()->quote;
    return quote + program.stringAt(StepOperands::operandIndex(program.operandAt(step))) + quote;
}

QStringList lines(const QString &text)
{
    QStringList result = text.split(kLineEnd);
    // A final line end leaves one empty piece after the split, which is no line of its own:
    // "a\nb\n" gives two lines. Empty text still gives one empty line.
    if (result.size() > 1 && result.constLast().isEmpty())
        result.removeLast();
    return result;
}

} // namespace

QString listStep(int opcode, float operand)
{
    const MacroInstruction *entry = MacroInstructionTable::instruction(opcode);
    if (!entry)
        return QStringLiteral("?%1").arg(opcode);
    QString text = QString::fromLatin1(entry->listing);
    int width = 0;
    int top = 0;
    switch (entry->operand) {
    case MacroOperand::Number: width = 2; top = 99; break;
    case MacroOperand::Digit: width = 1; top = 9; break;
    case MacroOperand::Column: width = 3; top = 999; break;
    default: return text;
    }
    const double v = double(operand);
    // The negated test sends NaN to 0 along with the negatives. For a two-digit operand 123 is
    // held at 99 and 7.9 becomes 7, padded to two places.
    const int n = !(v >= 0.0) ? 0 : v > double(top) ? top : int(std::trunc(v));
    // The listing text ends in a placeholder as wide as the operand, so exactly that many
    // characters make way for the digits.
    text.chop(width);
    return text + QString::number(n).rightJustified(width, textSyntaxChars()->zeroDigit);
}

QString listProgram(const CProgramData &program)
{
    QStringList listing;
    const int last = program.lastStep();
    for (int i = 0; i <= last; ++i) {
        const int opcode = program.opcodeAt(i);
        if (opcode == Opcode::Const) {
            listing.append(QStringLiteral("const  ")
                           + withAppDecimalPoint(QString::number(double(program.operandAt(i)), 'e', 9)));
        } else if (opcode == CProgramData::StringOpcode) {
            listing.append(QStringLiteral("alpha     ") + quotedString(program, i));
        } else if (opcode == CProgramData::DoubleLowOpcode) {
            listing.append(listedDouble(program.doubleAt(i)));
            // The pair's second step belongs to this line; together with the loop's own increment
            // two steps are passed.
            ++i;
        } else {
            listing.append(listStep(opcode, program.operandAt(i)));
        }
    }

    QString text;
    if (program.source.isEmpty()) {
        for (const QString &line : listing)
            text += line + kLineEnd;
        return text;
    }
    const QString semicolon = textSyntaxChars()->semicolon;
    const QStringList comments = lines(program.source);
    // The longer side decides, so comments below the last instruction are kept, each on a line
    // that starts with the semicolon.
    const int count = qMax(listing.size(), comments.size());
    for (int k = 0; k < count; ++k) {
        QString line = k < listing.size() ? listing.at(k) : semicolon;
        const QString comment = comments.value(k);
        if (!comment.isEmpty()) {
            // Marked by ";" so that compiling the listing again keeps the
            // comment exactly, and a quote in it stays out of the literal.
            if (line == semicolon)
                line += comment;
            else
                line += QStringLiteral("     ") + semicolon + comment;
        }
        text += line + kLineEnd;
    }
    return text;
}

QString traceStepText(const CProgramData &program, int position, int &next)
{
    // The division maps a byte inside a step to that step. A negative position becomes step -1
    // instead of rounding up to step 0.
    const int step = position >= 0 ? position / CProgramData::StepBytes : -1;
    const int opcode = program.opcodeAt(step);
    next = position + CProgramData::StepBytes;
    switch (opcode) {
    case Opcode::Const:
        return tracedValue(double(program.operandAt(step)));
    case CProgramData::DoubleLowOpcode:
        next = position + 2 * CProgramData::StepBytes;
        return tracedValue(program.doubleAt(step));
    case CProgramData::StringOpcode:
        return quotedString(program, step);
    default:
        return listStep(opcode, program.operandAt(step));
    }
}
