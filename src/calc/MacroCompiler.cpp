/*
 * Turns macro source text into the steps, strings and comments of a CProgramData.
 * compileMacroProgram splits the source into parallel code and comment lines, runs lexMacroLine
 * over the code once to find errors and again to emit steps, and writes to the caller's program
 * last. Index i means the same source line in all of these lists, which is what lets an error be
 * reported as it was typed. The lexer tries literal, number, spaced comparison and keyword in that
 * order, and takes keywords and operand kinds from MacroInstructionTable.
 */
#include "calc/MacroCompiler.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "calc/CProgramData.h"
#include "calc/MacroInstructionTable.h"
#include "data/NumberFormatting.h"

#include <QStringList>

#include <limits>

namespace {

constexpr QChar kLineEnd = QLatin1Char('\n');

// The lines of a text at the line end; a text that ends with one has no
// further empty line after it, and a carriage return before it is no part
// of the line.
QStringList splitLines(const QString &text)
{
    QStringList lines = text.split(kLineEnd);
    // "a", line end, "b", line end splits into three pieces, the last one empty; dropping it
    // leaves two lines. This gives the texts built by splitCodeAndComments the same line count as
    // the source. An empty text keeps its single empty line.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

bool isBlank(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\t');
}

QStringList words(const QString &line)
{
    QStringList result;
    int i = 0;
    const int n = line.size();
    while (i < n) {
        while (i < n && isBlank(line.at(i)))
            ++i;
        const int start = i;
        while (i < n && !isBlank(line.at(i)))
            ++i;
        if (i > start)
            result.append(line.mid(start, i - start));
    }
    return result;
}

// The number test of the lexer: a digit first; or a decimal point or group
// separator, then a digit; or a sign, then a digit; or a sign, a point or
// separator, and a digit.
bool startsLikeNumber(const QString &line, const NumberChars &c)
{
    // Past the end this yields 0, so a lone "-" can be tested at index 1 without reading outside
    // the string.
    auto at = [&](int i) -> char16_t { return i < line.size() ? line.at(i).unicode() : 0; };
    auto isPoint = [&](char16_t ch) { return ch == c.decimal || ch == c.group; };
    auto isSign = [&](char16_t ch) { return ch == c.plus || ch == c.minus; };
    const char16_t c0 = at(0);
    if (c.isDigit(c0))
        return true;
    if (isPoint(c0))
        return c.isDigit(at(1));
    // With "-" as the minus character, "-5" and "-.5" pass here, while "->p" and "-" alone go on
    // to the keyword lookup.
    if (isSign(c0))
        return c.isDigit(at(1)) || (isPoint(at(1)) && c.isDigit(at(2)));
    return false;
}

bool isNumberWord(const QString &word, const NumberChars &c)
{
    // Looks at the characters and not at their order; parsing is left to parseNumber.
    for (const QChar qc : word) {
        const char16_t ch = qc.unicode();
        if (!(c.isDigit(ch) || ch == c.plus || ch == c.minus || ch == c.decimal || ch == c.group
              || ch == c.exponent || ch == c.exponentUpper))
            return false;
    }
    return true;
}

int comparisonOpcode(const QString &word)
{
    // The codes must match the table entries listed as "x > y", "x <= y" and so on. A missing word
    // arrives as an empty string and ends in -1.
    if (word == QLatin1String(">"))
        return 39;
    if (word == QLatin1String("<="))
        return 40;
    if (word == QLatin1String("="))
        return 52;
    if (word == QLatin1String("!="))
        return 51;
    if (word == QLatin1String(">="))
        return 66;
    if (word == QLatin1String("<"))
        return 67;
    return -1;
}

// A code line without a leading word "alpha" and the blanks before it.
QString withoutAlpha(const QString &line)
{
    int i = 0;
    while (i < line.size() && isBlank(line.at(i)))
        ++i;
    int end = i;
    while (end < line.size() && !isBlank(line.at(end)))
        ++end;
    // The literal's table entry has no keyword, so the word has to go before lexing: alpha "HI"
    // becomes the plain literal "HI". The whole word is compared, so "alphabet" stays as it is.
    if (line.mid(i, end - i).toLower() == QLatin1String("alpha"))
        return line.mid(end);
    return line;
}

// A double as the single-precision operand, beyond float's range as the
// infinity of its sign rather than through an undefined conversion.
float toSingle(double v)
{
    if (v > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (v < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return float(v);
}

} // namespace

int lexMacroLine(const QString &rawLine, int &opcode, double &value, QString &text)
{
    const QString line = rawLine.trimmed();
    value = 0.0;
    text.clear();
    if (line.isEmpty() || line.at(0) == textSyntaxChars()->semicolon) {
        opcode = 0;
        return 0;
    }
    const QChar quote = textSyntaxChars()->quote;
    if (line.at(0) == quote) {
        // The literal runs to the last quote, so quotes inside it are kept: in "a"b" the last
        // quote is at index 4 and the text is the three characters a"b.
        const int last = line.lastIndexOf(quote);
        // Never null: an empty literal still takes its entry.
        text = last > 1 ? line.mid(1, last - 1) : QStringLiteral("");
        opcode = CProgramData::StringOpcode;
        return 0;
    }
    const NumberChars c = numberChars();
    if (startsLikeNumber(line, c)) {
        const QString first = words(line).value(0);
        // Keywords such as "10^x" and "1/x" also begin with a digit; their other characters fail
        // this test and they fall through to the keyword lookup.
        if (isNumberWord(first, c)) {
            value = parseNumber(first);
            opcode = CProgramData::DoubleLowOpcode;
            return 0;
        }
    }

    const QStringList w = words(line);
    const QString keyword = w.value(0).toLower();
    if (keyword == QLatin1String("x")) {
        // The three parts must be separated by blanks: "x > y" gives 39, but "x >y" has only two
        // words and is refused.
        const int compare = comparisonOpcode(w.value(1));
        if (compare < 0 || w.value(2).toLower() != QLatin1String("y"))
            return -1;
        opcode = compare;
        return 0;
    }
    const int found = MacroInstructionTable::opcodeOfKeyword(keyword);
    if (found < 0)
        return -1;
    const MacroInstruction *entry = MacroInstructionTable::instruction(found);
    opcode = found;
    if (entry->operand == MacroOperand::None)
        return 0;
    if (w.size() < 2)
        return 1;
    const QString operand = w.at(1);
    switch (entry->operand) {
    case MacroOperand::Number:
    case MacroOperand::Digit:
    case MacroOperand::Column: {
        // The first character must be a digit, which refuses a sign or a leading decimal point.
        if (!numberChars().isDigit(operand.at(0).unicode()))
            return -1;
        bool ok = false;
        double v = cLocale().toDouble(operand, &ok);
        if (!ok)
            v = 0.0;
        const double top = entry->operand == MacroOperand::Number ? 99.0
                         : entry->operand == MacroOperand::Digit  ? 9.0
                                                                  : 999.0;
        // For example "sto 99" passes and "sto 100" does not, while a Column operand may go up to
        // 999.
        if (!(v >= 0.0 && v <= top))
            return -1;
        value = v;
        return 0;
    }
    case MacroOperand::Single:
    case MacroOperand::Double:
    case MacroOperand::StringIndex:
        value = parseNumber(operand);
        return 0;
    case MacroOperand::None:
        break;
    }
    return 0;
}

void splitCodeAndComments(const QString &source, QString &code, QString &comments)
{
    // The outputs are emptied before source is read, so source must not be the same object as
    // either of them.
    code.clear();
    comments.clear();
    const QChar quote = textSyntaxChars()->quote;
    const QChar semicolon = textSyntaxChars()->semicolon;
    for (const QString &line : splitLines(source)) {
        // Quoting starts afresh on every line. In "a;b" ; note the first semicolon is inside the
        // quotes, so the cut falls at the second and the comment is " note".
        bool quoted = false;
        int cut = -1;
        for (int i = 0; i < line.size(); ++i) {
            const QChar ch = line.at(i);
            if (ch == quote)
                quoted = !quoted;
            else if (ch == semicolon && !quoted) {
                cut = i;
                break;
            }
        }
        if (cut < 0) {
            code += line.trimmed();
        } else {
            code += line.left(cut).trimmed();
            comments += line.mid(cut + 1);
        }
        code += kLineEnd;
        comments += kLineEnd;
    }
}

int compileMacroProgram(const QString &source, QString &errorLine, CProgramData &program)
{
    QString codeText;
    QString commentText;
    splitCodeAndComments(source, codeText, commentText);
    const QStringList lines = splitLines(source);
    const QStringList code = splitLines(codeText);
    const QStringList comments = splitLines(commentText);

    int opcode = 0;
    double value = 0.0;
    QString literal;
    // Every line is lexed before any step is made, so the second loop can ignore the lexer's
    // result.
    for (int i = 0; i < code.size(); ++i) {
        if (lexMacroLine(withoutAlpha(code.at(i)), opcode, value, literal) != 0) {
            errorLine = lines.value(i);
            appBeep();
            return 1;
        }
    }

    // Built aside, with the capacities of program, so that a failure in the loop below leaves
    // program untouched.
    CProgramData compiled(int(program.steps.size() / CProgramData::StepBytes), program.strings.size());
    compiled.source = commentText;
    const int capacity = compiled.maxSteps;
    int next = 0;
    for (int i = 0; i < code.size(); ++i) {
        lexMacroLine(withoutAlpha(code.at(i)), opcode, value, literal);
        // A double takes two steps, so step numbers can run ahead of line numbers. With 100 steps
        // and next at 99 a double is refused, since 99 + 2 exceeds 100, while a one-step
        // instruction still fits.
        const int needed = opcode == CProgramData::DoubleLowOpcode ? 2 : 1;
        if (next + needed > capacity) {
            // Nothing is lost by a blank line without a comment beyond the
            // end; anything else would vanish without a word.
            if (opcode == Opcode::Empty && comments.value(i).isEmpty())
                continue;
            errorLine = lines.value(i);
            appBeep();
            return 1;
        }
        if (opcode == CProgramData::StringOpcode) {
            const int entry = compiled.firstFreeString();
            if (entry < 0) {
                errorLine = lines.value(i);
                appBeep();
                return 1;
            }
            compiled.strings[entry] = literal;
            compiled.setStep(next++, opcode, float(entry));
        } else if (opcode == CProgramData::DoubleLowOpcode) {
            compiled.setDoubleSteps(next, value);
            next += 2;
        } else {
            compiled.setStep(next++, opcode, toSingle(value));
        }
    }

    program.maxSteps = compiled.maxSteps;
    program.stringCount = compiled.stringCount;
    program.strings = compiled.strings;
    program.steps = compiled.steps;
    program.source = compiled.source;
    return 0;
}
