/*
 * Reads macro definitions from a library text and rewrites formulas by replacing calls of the
 * defined words with their bodies. Both jobs pull tokens from nextToken, which takes characters
 * from m_pushBack before m_input. An expansion goes back onto m_pushBack, so run reads it like
 * fresh input and nested macros need no recursion. Input, push-back, token and output are shared
 * members, so one job must finish before the next starts, and m_token holds only the latest token.
 * A failure sets m_failed, which run clears again at its start.
 */
#include "calc/FormulaMacroExpander.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "calc/FormulaCompiler.h"

#include <algorithm>

namespace {

constexpr QChar kStatementEnd = QLatin1Char(';');
constexpr QChar kAssign = QLatin1Char('=');
constexpr QChar kOpen = QLatin1Char('(');
constexpr QChar kClose = QLatin1Char(')');
constexpr QChar kComma = QLatin1Char(',');
constexpr QChar kParameterMark = QLatin1Char('$');
constexpr QChar kEscape = QLatin1Char('\\');
constexpr QChar kQuote = QLatin1Char('"');
constexpr int kMaxParameters = 20;
constexpr int kMaxParameterChars = 512;
// What a runaway expansion may pile up before it is stopped.
constexpr int kMaxPushBack = 4 * 1024 * 1024;

bool sameWord(const QString &a, const QString &b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

FormulaMacroExpander::FormulaMacroExpander(const QString &libraryText)
    : m_decimalPoint(formulaDecimalPoint())
    , m_lineFeed(textSyntaxChars()->lineFeed)
{
    m_pushBack.reserve(2048);
    // The decimal point and line feed must be set by now, because loading already reads tokens
    // with them.
    loadLibrary(libraryText);
}

QChar FormulaMacroExpander::nextChar()
{
    if (!m_pushBack.isEmpty()) {
        const QChar c = m_pushBack.constLast();
        m_pushBack.removeLast();
        return c;
    }
    if (m_inputPosition < m_input.size())
        return m_input.at(m_inputPosition++);
    return QChar(EndOfInput);
}

void FormulaMacroExpander::pushBackText(const QString &text)
{
    // The list is read from its end, so text goes on back to front: "ab" is stored as b, a and
    // read as a, b.
    for (int i = text.size() - 1; i >= 0; --i)
        m_pushBack.append(text.at(i));
}

// Leaves the text in m_token and returns its kind: WordMarker for a word, EndOfInput at the end,
// otherwise the code of its first character. Blanks outside quotes are dropped, so text rebuilt
// from tokens has only the blank that ends each word.
ushort FormulaMacroExpander::nextToken()
{
    m_token.clear();
    QChar c = nextChar();
    while (c.unicode() != EndOfInput && c.isSpace())
        c = nextChar();
    if (c.unicode() == EndOfInput)
        return EndOfInput;
    auto isDigit = [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); };
    if (isDigit(c) || c == m_decimalPoint) {
        bool afterExponent = false;
        while (c.unicode() != EndOfInput) {
            const bool exponent = c == QLatin1Char('e') || c == QLatin1Char('E');
            // A sign belongs to the number only right after e or E: 2e-3 is one token, while 2-3
            // gives three.
            const bool sign = (c == QLatin1Char('-') || c == QLatin1Char('+')) && afterExponent;
            if (!(isDigit(c) || exponent || c == m_decimalPoint || sign))
                break;
            m_token.append(c);
            afterExponent = exponent;
            c = nextChar();
        }
        // The character that ended the number was read one too far and goes back to start the next
        // token.
        if (c.unicode() != EndOfInput)
            m_pushBack.append(c);
        return m_token.at(0).unicode();
    }
    if (c.isLetter()) {
        while (c.unicode() != EndOfInput && c.isLetterOrNumber()) {
            m_token.append(c);
            c = nextChar();
        }
        if (c.unicode() != EndOfInput)
            m_pushBack.append(c);
        // The blank keeps neighbouring words apart when tokens are joined. Stored names and
        // parameters carry it too, so they compare with later tokens untrimmed.
        m_token.append(QLatin1Char(' '));
        return WordMarker;
    }
    m_token.append(c);
    // Quoted text is one token including its quotes, so commas, brackets and macro names inside it
    // have no effect. Without a closing quote it runs to the end of the input.
    if (c == kQuote) {
        for (c = nextChar(); c.unicode() != EndOfInput; c = nextChar()) {
            m_token.append(c);
            if (c == kQuote)
                break;
        }
    }
    return m_token.at(0).unicode();
}

void FormulaMacroExpander::skipLine()
{
    for (QChar c = nextChar(); c.unicode() != EndOfInput && c != m_lineFeed; c = nextChar()) {
    }
}

// Only the first failure of a job can show a message, since later ones find m_failed set. Message
// 88 appears at most once in the object's life, because m_reportOverflow is not set again.
void FormulaMacroExpander::fail(int message)
{
    if (!m_failed && message > 0) {
        if (message != 88 || m_reportOverflow)
            showErrorMessage(message);
        if (message == 88)
            m_reportOverflow = false;
    }
    m_failed = true;
}

void FormulaMacroExpander::loadLibrary(const QString &text)
{
    m_definitions.clear();
    m_failed = false;
    // The added ';' and line feed end a last definition that lacks its own terminator.
    m_input = text + kStatementEnd + m_lineFeed;
    m_inputPosition = 0;
    m_pushBack.clear();
    if (!readLibrary())
        m_definitions.clear();
    // Cleared even after a syntax error, so failed() does not tell of a rejected library;
    // definitionCount() is 0 then.
    m_failed = false;
    m_input.clear();
}

bool FormulaMacroExpander::readLibrary()
{
    for (;;) {
        const ushort t = nextToken();
        if (t == EndOfInput)
            return true;
        if (t == kStatementEnd.unicode()) {
            skipLine();
            continue;
        }
        if (t == WordMarker && !readDefinition(m_token))
            return false;
        // Any other token at the top level means nothing.
    }
}

// The name is taken by value because the caller passes m_token, which the first nextToken here
// overwrites.
bool FormulaMacroExpander::readDefinition(QString name)
{
    QVector<QString> parameters;
    int parameterChars = 0;
    ushort t = nextToken();
    if (t == kOpen.unicode()) {
        for (;;) {
            t = nextToken();
            // A ')' is accepted here only while the list is empty: f() passes, but f(a,) fails
            // with message 91.
            if (t == kClose.unicode() && parameters.isEmpty())
                break;
            if (t != WordMarker) {
                fail(91);
                return false;
            }
            parameters.append(m_token);
            parameterChars += m_token.trimmed().size() + 1;
            // Passing either limit only beeps, but it still discards the whole library like a
            // syntax error.
            if (parameters.size() > kMaxParameters || parameterChars > kMaxParameterChars) {
                appBeep();
                m_failed = true;
                return false;
            }
            t = nextToken();
            if (t == kClose.unicode())
                break;
            if (t != kComma.unicode()) {
                fail(91);
                return false;
            }
        }
        t = nextToken();
    }
    if (t != kAssign.unicode()) {
        fail(91);
        return false;
    }
    QString body;
    for (;;) {
        t = nextToken();
        if (t == EndOfInput)
            break;
        if (t == kEscape.unicode()) {
            // The escape makes a following ';' part of the body.
            t = nextToken();
            if (t == EndOfInput)
                break;
            // The escaped token goes in as it stands, so an escaped parameter name stays a plain
            // word instead of becoming a reference.
            body += m_token;
            continue;
        }
        if (t == kStatementEnd.unicode()) {
            // The rest of the line is dropped as well, so the next definition has to start on a
            // new line.
            skipLine();
            break;
        }
        if (t == WordMarker) {
            int index = -1;
            // The search goes on after a match, so the later of two equal parameter names counts.
            // With f(a, b) = a+b the body is stored as $0+$1.
            for (int i = 0; i < parameters.size(); ++i) {
                if (sameWord(parameters.at(i), m_token))
                    index = i;
            }
            if (index >= 0 && index < 10) {
                body += kParameterMark;
                body += QChar(ushort('0' + index));
                continue;
            }
            if (index >= 10)
                continue;   // no reference reaches past $9
        }
        body += m_token;
    }
    m_definitions.append({name, body});
    return true;
}

int FormulaMacroExpander::findDefinition(const QString &word) const
{
    // Searching from the end lets a later definition of a word override an earlier one.
    for (int i = m_definitions.size() - 1; i >= 0; --i) {
        if (sameWord(m_definitions.at(i).name, word))
            return i;
    }
    return -1;
}

// Charges n characters to the current call. The count restarts with each call, so the limit of
// 4096 applies to one call, not to the whole formula.
bool FormulaMacroExpander::addToEval(int n)
{
    m_evalTop += n;
    if (m_evalTop > EvalBufferSize) {
        fail(88);
        return false;
    }
    return true;
}

QString FormulaMacroExpander::expand(const QString &formula)
{
    m_input = formula;
    m_inputPosition = 0;
    run(nullptr, nullptr);
    // An empty formula also gives an empty result; failed() tells the two apart.
    const QString result = m_failed ? QString() : m_output;
    m_input.clear();
    m_output.clear();
    return result;
}

// Outside a call, tokens are copied to m_output. After a defined word they are collected as
// arguments until its bracket closes; then the replacement is pushed back and copying resumes.
// Macro names inside arguments are looked up only when that replacement is read.
void FormulaMacroExpander::run(const QString *stopBody, QString *stopName)
{
    m_failed = false;
    m_output.clear();
    m_pushBack.clear();
    m_evalTop = 0;
    bool inCall = false;
    int level = 0;
    int definition = -1;
    QVector<QString> arguments;
    int expansions = 0;
    for (;;) {
        const ushort t = nextToken();
        if (t == EndOfInput) {
            if (inCall)
                fail(89);
            return;
        }
        if (!inCall) {
            const int found = t == WordMarker ? findDefinition(m_token) : -1;
            if (found < 0) {
                m_output += m_token;
                continue;
            }
            if (stopBody) {
                const QString body = m_definitions.at(found).body.trimmed();
                if (sameWord(body, *stopBody)) {
                    *stopName = m_definitions.at(found).name.trimmed();
                    return;
                }
            }
            if (++expansions > MaxExpansions) {
                fail(89);
                return;
            }
            inCall = true;
            level = 0;
            definition = found;
            arguments = {QString()};
            m_evalTop = 0;
            if (!addToEval(m_definitions.at(found).body.size() + 1 + m_definitions.at(found).name.size() + 1))
                return;
            // A look ahead at the next token, which goes back at once. If it is not '(', an empty
            // pair is put in front, ')' first because the last one added is read first: g+1 is
            // read as g()+1. The collecting below can thus rely on an opening bracket.
            const ushort following = nextToken();
            if (following != EndOfInput)
                pushBackText(m_token);
            if (following != kOpen.unicode()) {
                m_pushBack.append(kClose);
                m_pushBack.append(kOpen);
            }
            continue;
        }
        // The outermost '(' is counted but not kept; deeper brackets fall through and become
        // argument text.
        if (t == kOpen.unicode()) {
            if (++level < 2)
                continue;
        } else if (t == kClose.unicode()) {
            if (--level == 0) {
                if (!addToEval(1))
                    return;
                inCall = false;
                const QString &body = m_definitions.at(definition).body;
                QString replacement;
                const bool hasParameters = body.contains(kParameterMark);
                // Arguments are put in brackets to keep their precedence: with body $0*$1,
                // f(1+2,3) gives (1+2)*(3). The body is passed over once, so a $ inside an
                // argument is not replaced.
                for (int i = 0; i < body.size(); ++i) {
                    const QChar c = body.at(i);
                    if (c == kParameterMark && i + 1 < body.size() && body.at(i + 1) >= QLatin1Char('0')
                        && body.at(i + 1) <= QLatin1Char('9')) {
                        const int d = body.at(i + 1).unicode() - '0';
                        // A reference beyond the given arguments leaves nothing behind.
                        if (d < arguments.size())
                            replacement += kOpen + arguments.at(d) + kClose;
                        ++i;
                        continue;
                    }
                    replacement += c;
                }
                if (!arguments.constFirst().isEmpty() && !hasParameters) {
                    // An alias keeps the caller's arguments: sq(4) reads as sqrt(4).
                    replacement += kOpen;
                    for (int i = 0; i < arguments.size(); ++i) {
                        if (i > 0)
                            replacement += kComma;
                        replacement += arguments.at(i);
                    }
                    replacement += kClose;
                }
                // A macro that calls itself with growing text could fill memory long before
                // MaxExpansions stops it.
                if (m_pushBack.size() + replacement.size() > kMaxPushBack) {
                    fail(89);
                    return;
                }
                pushBackText(replacement);
                m_evalTop = 0;
                continue;
            }
        } else if (t == kComma.unicode() && level == 1) {
            if (!addToEval(1))
                return;
            // Only commas at level 1 separate, so f(g(1,2),3) has two arguments. The tenth comma
            // fails, as 10 + 2 reaches MaxSlots; ten arguments are the most, matching $0 to $9.
            if (arguments.size() + 2 >= MaxSlots) {
                fail(90);
                return;
            }
            arguments.append(QString());
            continue;
        }
        if (!addToEval(m_token.size()))
            return;
        arguments.last() += m_token;
    }
}

QVector<QString> FormulaMacroExpander::macroNames() const
{
    QVector<QString> names;
    for (const Definition &d : m_definitions)
        names.append(d.name.trimmed());
    // Stable, so names that differ only in case stay in definition order.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

bool FormulaMacroExpander::findMacroByBody(const QString &formula, const QString &body, QString &name)
{
    name.clear();
    m_input = formula;
    m_inputPosition = 0;
    // Only the outer blanks are removed, so the body must be spelled as definitions store it, with
    // a blank after each word: sin(x) is kept as "sin (x )".
    const QString wanted = body.trimmed();
    run(&wanted, &name);
    m_output.clear();
    m_input.clear();
    return m_failed || name.isEmpty();
}

QVector<QString> FormulaMacroExpander::splitTrimmedPieces(const QString &text, QChar separator)
{
    QVector<QString> pieces;
    for (const QString &piece : text.split(separator)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    return pieces;
}
