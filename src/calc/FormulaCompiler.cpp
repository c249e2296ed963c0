#include "calc/FormulaCompiler.h"

#include "core/AppServices.h"
#include "calc/CProgramData.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/Drand48Generator.h"
#include "calc/FormulaColumnStatistic.h"
#include "calc/FormulaFunctionTable.h"
#include "calc/FormulaServices.h"
#include "calc/MacroInstructionTable.h"
#include "data/NumberFormatting.h"

namespace {

using namespace FormulaTokens;

// The calculator keeps 24 levels; a formula must never need more.
constexpr int kMaxDepth = 24;
// Nesting of the recursive parser; deeper text fails as a syntax error
// instead of exhausting the machine stack.
constexpr int kMaxNesting = 2500;

// Messages of the compiler (ErrorStrings).
enum Message : int {
    NestedTooDeeply = 82,
    FormulaTooLong = 83,
    StatisticFailed = 84,
    NoSuchMacro = 92
};

// Unwinds a failed compile to parseFormula with its result.
struct CompileStop
{
    int result;
};

struct LexState
{
    const QChar *cursor = nullptr;
    bool atEnd = false;
    QString lastString;
    int token = 0;
    double value = 0;
};

struct CompilerState
{
    QString text;
    const QChar *begin = nullptr;
    const QChar *end = nullptr;
    LexState lex;
    CProgramData *program = nullptr;
    int position = 0;
    const Worksheet *sheet = nullptr;
    bool statisticsLenient = false;
    int *errorPosition = nullptr;
    bool lastWasNumber = false;
    int depth = 0;
    int nesting = 0;
};

CompilerState &state()
{
    static CompilerState s;
    return s;
}

bool isAsciiDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

int lex()
{
    CompilerState &s = state();
    LexState &l = s.lex;
    const QChar decimal = formulaDecimalPoint();
    const QChar group = formulaSeparator();
    while (l.cursor < s.end && l.cursor->isSpace())
        ++l.cursor;
    l.value = 0;
    if (l.cursor >= s.end) {
        if (l.atEnd)
            return 0;
        l.atEnd = true;
        return End;
    }
    const QChar ch = *l.cursor;
    if (isAsciiDigit(ch) || ch == decimal) {
        QString number;
        const QChar *p = l.cursor;
        bool lastWasExponent = false;
        while (p < s.end) {
            const QChar c = *p;
            if (c == decimal && p + 1 < s.end && p[1] == decimal) {
                l.cursor = p + 2;
                return DoubleDecimal;
            }
            const bool exponent = c == QLatin1Char('e') || c == QLatin1Char('E');
            if (isAsciiDigit(c) || exponent)
                number.append(c);
            else if (c == decimal)
                number.append(QLatin1Char('.'));
            else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && lastWasExponent)
                number.append(c);
            else
                break;
            lastWasExponent = exponent;
            ++p;
        }
        l.cursor = p;
        bool ok = false;
        l.value = cLocale().toDouble(number, &ok);
        // "2e" or "1e+" is no number: reading it as 0 would compute quietly
        // with a value the user never wrote.
        return ok ? Number : Error;
    }
    const QChar lower = ch.toLower();
    if ((lower == QLatin1Char('c') || lower == QLatin1Char('m')) && l.cursor + 1 < s.end
        && isAsciiDigit(l.cursor[1])) {
        const QChar *p = l.cursor + 1;
        int n = 0;
        while (p < s.end && isAsciiDigit(*p)) {
            n = qMin(n * 10 + (p->unicode() - '0'), 100000);
            ++p;
        }
        l.cursor = p;
        l.value = n;
        if (lower == QLatin1Char('c'))
            return n <= 999 ? Column : UnknownWord;
        return n <= 99 ? Register : UnknownWord;
    }
    const QChar next = l.cursor + 1 < s.end ? l.cursor[1] : QChar();
    auto comparison = [&](int code, int length) {
        l.cursor += length;
        l.value = code;
        return Comparison;
    };
    if (ch == QLatin1Char('!') && next == QLatin1Char('='))
        return comparison(5, 2);
    if (ch == QLatin1Char('=') && next == QLatin1Char('='))
        return comparison(4, 2);
    if (ch == QLatin1Char('<'))
        return next == QLatin1Char('=') ? comparison(3, 2) : comparison(2, 1);
    if (ch == QLatin1Char('>'))
        return next == QLatin1Char('=') ? comparison(1, 2) : comparison(0, 1);
    if (ch == QLatin1Char('"')) {
        const QChar *p = l.cursor + 1;
        const QChar *start = p;
        while (p < s.end && *p != QLatin1Char('"'))
            ++p;
        l.lastString = QString(start, int(p - start));
        l.cursor = p < s.end ? p + 1 : p;
        return String;
    }
    if (ch == group) {
        ++l.cursor;
        return Separator;
    }
    if (!ch.isLetter()) {
        ++l.cursor;
        // A character past Latin-1, or a NUL, is no token of the language.
        return ch.unicode() > 0 && ch.unicode() < 256 ? int(ch.unicode()) : Error;
    }
    const QChar *p = l.cursor;
    while (p < s.end && p->isLetterOrNumber())
        ++p;
    const QString word = QString(l.cursor, int(p - l.cursor)).toLower();
    l.cursor = p;
    const FormulaWord *w = findFormulaWord(word);
    if (!w)
        return UnknownWord;
    l.value = w->value;
    return w->token;
}

// The recursive-descent parser over the process-wide state. Operands that
// may still become the target of "=" are kept as references until the
// next token decides.
class Parser
{
public:
    int statement();

private:
    struct Operand
    {
        enum Kind { Value, ColumnRef, RegisterRef, CellRef } kind = Value;
        int number = 0;
    };

    CompilerState &s = state();
    int &tok = s.lex.token;

    void advance() { tok = lex(); }
    [[noreturn]] void syntaxError()
    {
        if (s.errorPosition)
            *s.errorPosition = int(s.lex.cursor - s.begin);
        throw CompileStop{FormulaFailed};
    }
    void expect(int token)
    {
        if (tok != token)
            syntaxError();
    }
    void expectAndAdvance(int token)
    {
        expect(token);
        advance();
    }

    void emitOp(int opcode, double operand = 0)
    {
        if (emitStep(opcode, operand))
            throw CompileStop{FormulaFailed};
    }
    void emitString(const QString &text)
    {
        // Without a string entry the step would act on whatever text the
        // previous run left, so a full table fails like a full program.
        const int before = s.position;
        if (emitStringStep(text)) {
            if (s.position == before && s.program && s.program->firstFreeString() < 0)
                showErrorMessage(FormulaTooLong);
            throw CompileStop{FormulaFailed};
        }
    }
    void enterIfNeeded()
    {
        if (s.lastWasNumber)
            emitOp(Opcode::Enter);
    }
    void raise(int n)
    {
        s.depth += n;
        if (s.depth > kMaxDepth) {
            showErrorMessage(NestedTooDeeply);
            throw CompileStop{FormulaFailed};
        }
    }
    void lower(int n) { s.depth = qMax(0, s.depth - n); }

    bool startsCommand();
    bool stringAhead();
    void command();
    QString stringRef();
    int columnRef();
    Operand expression(int minPrecedence);
    void value(int minPrecedence) { materialize(expression(minPrecedence)); }
    Operand unary();
    Operand primary();
    void materialize(const Operand &o);
    void assign(const Operand &target);
    void statistic(int code);
};

int Parser::statement()
{
    advance();
    if (tok == End) {
        emitOp(Opcode::Stop);
        return FormulaCompiled;
    }
    if (tok == Macro) {
        advance();
        expectAndAdvance('(');
        const QString name = stringRef();
        expect(')');
        // The rest of the text is not read: the call is the statement.
        CalcEqnList *list = formulaMacroList();
        int index = -1;
        if (list)
            index = list->findMacro(name);
        else
            showErrorMessage(NoSuchMacro);
        emitOp(Opcode::Empty, index);
        return FormulaMacroCall;
    }
    if (tok == Name) {
        advance();
        expectAndAdvance('(');
        const QString text = stringRef();
        expectAndAdvance(Separator);
        const int column = columnRef();
        expectAndAdvance(')');
        expect(End);
        emitString(text);
        emitOp(Opcode::NCol, column);
        emitOp(Opcode::Stop);
        return FormulaCompiled;
    }
    if (startsCommand())
        command();
    else
        value(0);
    expect(End);
    emitOp(Opcode::Stop);
    return FormulaCompiled;
}

bool Parser::startsCommand()
{
    const LexState saved = s.lex;
    while (tok == '(')
        advance();
    const bool is = tok == Script || tok == Mask || tok == Unmask;
    s.lex = saved;
    return is;
}

bool Parser::stringAhead()
{
    const LexState saved = s.lex;
    while (tok == '(')
        advance();
    const bool is = tok == String;
    s.lex = saved;
    return is;
}

void Parser::command()
{
    if (tok == '(') {
        advance();
        command();
        expectAndAdvance(')');
        return;
    }
    if (tok == Script) {
        advance();
        expectAndAdvance('(');
        if (tok == ')') {
            emitOp(Opcode::SRun);
            advance();
            return;
        }
        const QString text = stringRef();
        expect(')');
        emitString(text);
        emitOp(Opcode::SLoad);
        emitOp(Opcode::SRun);
        advance();
        return;
    }
    if (tok == Mask || tok == Unmask) {
        const int opcode = tok == Mask ? 106 : 107;
        advance();
        expectAndAdvance('(');
        value(0);
        expectAndAdvance(Separator);
        const int column = columnRef();
        expect(')');
        emitOp(opcode, column);
        s.lastWasNumber = false;
        advance();
        return;
    }
    syntaxError();
}

QString Parser::stringRef()
{
    if (tok == String) {
        const QString text = s.lex.lastString;
        advance();
        return text;
    }
    if (tok == '(') {
        advance();
        const QString text = stringRef();
        expectAndAdvance(')');
        return text;
    }
    syntaxError();
}

int Parser::columnRef()
{
    if (tok == Column) {
        const int n = int(s.lex.value);
        advance();
        return n;
    }
    if (tok == '(') {
        advance();
        const int n = columnRef();
        expectAndAdvance(')');
        return n;
    }
    syntaxError();
}

Parser::Operand Parser::expression(int minPrecedence)
{
    if (++s.nesting > kMaxNesting)
        syntaxError();
    Operand left = unary();
    if (left.kind != Operand::Value && tok == '=') {
        assign(left);
        left = Operand();
    }
    for (;;) {
        int precedence = 0;
        int opcode = 0;
        int operand = 0;
        switch (tok) {
        case '?':
            precedence = 2;
            break;
        case '|':
        case '&':
            precedence = 3;
            opcode = Opcode::Bool;
            operand = tok == '|' ? 6 : 7;
            break;
        case Comparison:
            precedence = 4;
            opcode = Opcode::Bool;
            operand = int(s.lex.value);
            break;
        case '+':
        case '-':
            precedence = 5;
            opcode = tok == '+' ? Opcode::Plus : Opcode::Minus;
            break;
        case '*':
        case '/':
        case '%':
            precedence = 6;
            opcode = tok == '*' ? Opcode::Times : tok == '/' ? Opcode::Divide : Opcode::Mod;
            break;
        case '!':
            precedence = 8;
            opcode = Opcode::Factorial;
            break;
        case '^':
            precedence = 9;
            opcode = Opcode::YPowerX;
            break;
        default:
            break;
        }
        if (precedence == 0 || precedence < minPrecedence)
            break;
        materialize(left);
        left = Operand();
        const int op = tok;
        advance();
        if (op == '?') {
            value(0);
            expectAndAdvance(':');
            value(3);
            emitOp(Opcode::IfElse);
            lower(2);
        } else if (op == '!') {
            emitOp(Opcode::Factorial);
        } else {
            if (op == '|' || op == '&')
                expectAndAdvance(op);
            value(precedence + 1);
            emitOp(opcode, operand);
            lower(1);
        }
        s.lastWasNumber = false;
    }
    --s.nesting;
    return left;
}

Parser::Operand Parser::unary()
{
    if (tok == '-' || tok == '+') {
        const bool negate = tok == '-';
        advance();
        value(8);
        if (negate)
            emitOp(Opcode::ChangeSign);
        s.lastWasNumber = false;
        return Operand();
    }
    return primary();
}

Parser::Operand Parser::primary()
{
    Operand o;
    switch (tok) {
    case Number:
        enterIfNeeded();
        emitOp(CProgramData::DoubleLowOpcode, s.lex.value);
        raise(1);
        s.lastWasNumber = true;
        advance();
        return o;
    case DoubleDecimal:
        // Two decimal points where a number may start: no position to show.
        throw CompileStop{FormulaFailed};
    case Pi:
        enterIfNeeded();
        emitOp(Opcode::Pi);
        raise(1);
        s.lastWasNumber = false;
        advance();
        return o;
    case Column:
    case Register:
        o.kind = tok == Column ? Operand::ColumnRef : Operand::RegisterRef;
        o.number = int(s.lex.value);
        advance();
        return o;
    case Cell:
        advance();
        expectAndAdvance('(');
        value(0);
        expectAndAdvance(Separator);
        value(0);
        expectAndAdvance(')');
        o.kind = Operand::CellRef;
        return o;
    case '(': {
        advance();
        o = expression(0);
        expectAndAdvance(')');
        if (o.kind == Operand::Value)
            s.lastWasNumber = false;
        return o;
    }
    case Function: {
        const int opcode = int(s.lex.value);
        advance();
        expectAndAdvance('(');
        value(0);
        expect(')');
        emitOp(opcode);
        s.lastWasNumber = false;
        advance();
        return o;
    }
    case ColumnFunction: {
        const int opcode = int(s.lex.value);
        advance();
        expectAndAdvance('(');
        if (stringAhead()) {
            if (opcode != Opcode::Gen)
                syntaxError();
            const QString text = stringRef();
            expectAndAdvance(Separator);
            value(0);
            expectAndAdvance(Separator);
            const int column = columnRef();
            expect(')');
            emitString(text);
            emitOp(Opcode::GenF, column);
        } else {
            value(0);
            expectAndAdvance(Separator);
            const int column = columnRef();
            expect(')');
            emitOp(opcode, column);
        }
        s.lastWasNumber = false;
        advance();
        return o;
    }
    case Table: {
        advance();
        expectAndAdvance('(');
        value(0);
        expectAndAdvance(Separator);
        const int column1 = columnRef();
        expectAndAdvance(Separator);
        const int column2 = columnRef();
        expect(')');
        enterIfNeeded();
        emitOp(Opcode::Const, column2);
        raise(1);
        emitOp(Opcode::Const, column1);
        raise(1);
        emitOp(Opcode::Tbl);
        lower(2);
        s.lastWasNumber = false;
        advance();
        return o;
    }
    case NoArgumentFunction: {
        const int opcode = int(s.lex.value);
        advance();
        expectAndAdvance('(');
        expect(')');
        enterIfNeeded();
        emitOp(opcode);
        raise(1);
        s.lastWasNumber = false;
        advance();
        return o;
    }
    case SeriesFunction: {
        const int opcode = int(s.lex.value);
        advance();
        expectAndAdvance('(');
        const int column = columnRef();
        expect(')');
        enterIfNeeded();
        emitOp(opcode, column);
        raise(1);
        s.lastWasNumber = false;
        advance();
        return o;
    }
    case Corr: {
        advance();
        expectAndAdvance('(');
        const int column1 = columnRef();
        expectAndAdvance(Separator);
        const int column2 = columnRef();
        expect(')');
        enterIfNeeded();
        emitOp(Opcode::Const, column1);
        raise(1);
        emitOp(Opcode::Const, column2);
        raise(1);
        emitOp(Opcode::Corr);
        lower(1);
        s.lastWasNumber = false;
        advance();
        return o;
    }
    case Statistic:
        statistic(int(s.lex.value));
        return o;
    default:
        syntaxError();
    }
}

void Parser::statistic(int code)
{
    advance();
    expectAndAdvance('(');
    if (tok == '[') {
        advance();
        if (tok == Separator) {
            enterIfNeeded();
            emitOp(CProgramData::DoubleLowOpcode, -1000000.0);
            emitOp(CProgramData::DoubleLowOpcode, 1000000.0);
            raise(2);
        } else {
            value(0);
            expectAndAdvance(':');
            value(0);
        }
        expectAndAdvance(Separator);
        if (tok == ']') {
            enterIfNeeded();
            emitOp(CProgramData::DoubleLowOpcode, -1000.0);
            emitOp(CProgramData::DoubleLowOpcode, 1000.0);
            raise(2);
        } else {
            value(0);
            expectAndAdvance(':');
            value(0);
        }
        expectAndAdvance(']');
        expect(')');
        emitOp(Opcode::CMin + code);
        lower(3);
        s.lastWasNumber = false;
        advance();
        return;
    }
    // A lone column is computed now; anything else is a row statistic.
    const LexState saved = s.lex;
    int column = -1;
    try {
        column = columnRef();
        if (tok != ')')
            column = -1;
    } catch (const CompileStop &) {
        column = -1;
    }
    if (column >= 0) {
        double result = 0;
        if (!s.sheet) {
            if (!s.statisticsLenient) {
                showErrorMessage(StatisticFailed);
                throw CompileStop{FormulaStatisticFailed};
            }
        } else if (formulaColumnStatistic(*s.sheet, column, code, result)) {
            showErrorMessage(StatisticFailed);
            throw CompileStop{FormulaStatisticFailed};
        }
        enterIfNeeded();
        emitOp(CProgramData::DoubleLowOpcode, result);
        raise(1);
        s.lastWasNumber = false;
        advance();
        return;
    }
    s.lex = saved;
    if (s.errorPosition)
        *s.errorPosition = -1;
    value(0);
    expectAndAdvance(':');
    value(0);
    expect(')');
    emitOp(Opcode::RStat, code);
    lower(1);
    s.lastWasNumber = false;
    advance();
}

void Parser::materialize(const Operand &o)
{
    switch (o.kind) {
    case Operand::Value:
        return;
    case Operand::ColumnRef:
        enterIfNeeded();
        emitOp(Opcode::RclV, o.number);
        raise(1);
        break;
    case Operand::RegisterRef:
        enterIfNeeded();
        emitOp(Opcode::Rcl, o.number);
        raise(1);
        break;
    case Operand::CellRef:
        emitOp(Opcode::GetCell);
        lower(1);
        break;
    }
    s.lastWasNumber = false;
}

void Parser::assign(const Operand &target)
{
    advance();
    value(0);
    switch (target.kind) {
    case Operand::ColumnRef:
        emitOp(Opcode::StoV, target.number);
        break;
    case Operand::RegisterRef:
        emitOp(Opcode::Sto, target.number);
        break;
    case Operand::CellRef:
        emitOp(Opcode::SetCell);
        lower(2);
        s.lastWasNumber = false;
        break;
    case Operand::Value:
        break;
    }
}

} // namespace

void beginFormula(const QString &text, const Worksheet *sheet, CProgramData *program, int *errorPosition,
                  bool statisticsLenient)
{
    CompilerState &s = state();
    s.text = text;
    s.begin = s.text.constData();
    s.end = s.begin + s.text.size();
    s.lex = LexState();
    s.lex.cursor = s.begin;
    s.program = program;
    s.position = 0;
    s.sheet = sheet;
    s.statisticsLenient = statisticsLenient;
    s.errorPosition = errorPosition;
    if (errorPosition)
        *errorPosition = -1;
    s.lastWasNumber = false;
    s.depth = 0;
    s.nesting = 0;
}

int parseFormula()
{
    if (!state().program)
        return FormulaFailed;
    try {
        Parser parser;
        return parser.statement();
    } catch (const CompileStop &stop) {
        return stop.result;
    }
}

int lexFormulaToken()
{
    CompilerState &s = state();
    s.lex.token = lex();
    return s.lex.token;
}

double lastFormulaTokenValue()
{
    return state().lex.value;
}

bool emitStep(int opcode, double operand)
{
    CompilerState &s = state();
    if (!s.program)
        return true;
    const int n = opcode == CProgramData::DoubleLowOpcode ? 2 : 1;
    // One step of the program always stays unused.
    if (s.position + n > s.program->maxSteps - 1) {
        showErrorMessage(FormulaTooLong);
        return true;
    }
    if (opcode == CProgramData::DoubleLowOpcode)
        s.program->setDoubleSteps(s.position, operand);
    else
        s.program->setStep(s.position, opcode, float(operand));
    s.position += n;
    return false;
}

bool emitStringStep(const QString &text)
{
    CompilerState &s = state();
    if (!s.program)
        return true;
    const int index = s.program->firstFreeString();
    if (index < 0)
        return true;
    if (emitStep(CProgramData::StringOpcode, index))
        return true;
    s.program->strings[index] = text.isNull() ? QString(QLatin1String("")) : text;
    return false;
}

void dropSteps(int n)
{
    CompilerState &s = state();
    s.position = qMax(0, s.position - n);
}

int emittedSteps()
{
    return state().position;
}

QChar formulaDecimalPoint()
{
    const NumberChars c = numberChars();
    return QChar(c.useComma ? c.group : c.decimal);
}

QChar formulaSeparator()
{
    const NumberChars c = numberChars();
    return QChar(c.useComma ? c.decimal : c.group);
}

double nextRandom()
{
    if (Calculator *calculator = formulaCalculator())
        return calculator->nextRandom();
    static Drand48Generator generator;
    return generator.next();
}
