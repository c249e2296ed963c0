/*
 * Splits the loaded statement text into tokens, one per call of next(). The first character after
 * white space decides the path: readNumber() and readWord() take over numbers and words and leave
 * their result in m_value, while strings are collected in m_tokenText. The cursor and the end flag
 * carry the position from call to call, so setText() has to come before the first next(), and a
 * token's value or text is to be fetched before the following call. Words are matched through an
 * index of the keyword table that is built once, on first use.
 */
#include "plotscript/PlotScriptLexer.h"

#include "calc/FormulaCompiler.h"
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "plotscript/PlotScriptKeywords.h"
#include "plotscript/ScriptTokens.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int LetterCount = 26;
// Longer than the longest keyword: a word this long is no keyword.
constexpr int MaxWordLength = 32;
// Number texts longer than this are read from a heap copy.
constexpr int NumberBufferLength = 128;

// The keyword table's indexes grouped by first letter, each group in table
// order.
struct KeywordIndex
{
    // A counting sort by first letter: count, turn the counts into start positions, then place the
    // table indexes. With three words in 'a' and two in 'b', first begins 0, 3, 5. Each literal
    // must start with 'a' to 'z', since that letter is used as an array index without a check.
    KeywordIndex()
    {
        const ScriptKeyword *table = scriptKeywords();
        const int n = scriptKeywordCount();
        std::array<int, LetterCount> counts{};
        for (int i = 0; i < n; ++i)
            ++counts[size_t(table[i].literal[0] - 'a')];
        int at = 0;
        for (int l = 0; l < LetterCount; ++l) {
            first[size_t(l)] = at;
            at += counts[size_t(l)];
        }
        // The extra closing entry lets readWord() use first[letter + 1] as the end of the group
        // for 'z' as well.
        first[LetterCount] = at;
        std::array<int, LetterCount> fill = {};
        for (int i = 0; i < n; ++i) {
            const size_t l = size_t(table[i].literal[0] - 'a');
            order[size_t(first[l] + fill[l]++)] = i;
        }
    }
    std::array<int, LetterCount + 1> first{};
    // Holds one entry per keyword, so the table may not grow beyond 256 literals without enlarging
    // this array.
    std::array<int, 256> order{};
};

const KeywordIndex &keywordIndex()
{
    static const KeywordIndex index;
    return index;
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The whole text as a C-locale number; 0 when it does not convert. A value
// beyond a double's range is infinite (or 0 when it is too small).
double convertNumber(const char *begin, const char *end)
{
    // std::from_chars accepts a leading '-' but no '+', so the plus is skipped by hand. The test
    // for a second sign keeps "+-5" from being read as -5.
    const char *p = begin;
    if (p != end && *p == '+') {
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            return 0;
    }
    if (p == end)
        return 0;
    double value = 0;
    const std::from_chars_result r = std::from_chars(p, end, value, std::chars_format::general);
    // A conversion that stops early counts as none: "1-2" stops at the second sign and gives 0,
    // not 1.
    if (r.ptr != end)
        return 0;
    // from_chars leaves the value untouched when it is out of range, so the result is made from
    // the sign and the exponent's sign: "-1e999" gives minus infinity, "1e-999" gives 0.
    if (r.ec == std::errc::result_out_of_range) {
        const bool negative = *p == '-';
        const char *e = static_cast<const char *>(std::memchr(p, 'e', size_t(end - p)));
        if (!e)
            e = static_cast<const char *>(std::memchr(p, 'E', size_t(end - p)));
        const bool tiny = e && e + 1 != end && e[1] == '-';
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    if (r.ec != std::errc())
        return 0;
    return value;
}

} // namespace

// The value and text of the last token are not cleared; they stay until a token of the new text
// replaces them.
void PlotScriptLexer::setText(const QString &text)
{
    m_text = text;
    m_cursor = 0;
    m_endReported = false;
}

int PlotScriptLexer::next()
{
    const int end = m_text.size();
    const QChar *chars = m_text.constData();
    while (m_cursor < end && chars[m_cursor].isSpace())
        ++m_cursor;
    if (m_cursor >= end) {
        if (m_endReported)
            return ScriptToken::EndOfInput;
        m_endReported = true;
        return ScriptToken::EndOfStatement;
    }
    const TextSyntaxChars &syntax = *textSyntaxChars();
    const QChar decimalPoint = formulaDecimalPoint();
    const QChar c = chars[m_cursor];
    if (isAsciiDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('+') || c == decimalPoint)
        return readNumber(decimalPoint);
    if (c == syntax.quote) {
        const int start = ++m_cursor;
        while (m_cursor < end && chars[m_cursor] != syntax.quote)
            ++m_cursor;
        m_tokenText.resize(0);
        m_tokenText.append(chars + start, m_cursor - start);
        // The closing quote is skipped only if there is one; a string cut off by the end of the
        // text is still a String token.
        if (m_cursor < end)
            ++m_cursor;
        return ScriptToken::String;
    }
    if (c.isLetter())
        return readWord();
    // The character is consumed before it is judged, so a caller that goes on after Unrecognised
    // cannot get stuck on it.
    ++m_cursor;
    switch (c.unicode()) {
    case '=': return ScriptToken::Equals;
    case '(': return ScriptToken::LeftParen;
    case ')': return ScriptToken::RightParen;
    default: return ScriptToken::Unrecognised;
    }
}

int PlotScriptLexer::readNumber(QChar decimalPoint)
{
    const int end = m_text.size();
    const QChar *chars = m_text.constData();
    const int start = m_cursor;
    while (m_cursor < end) {
        const QChar c = chars[m_cursor];
        if (!(isAsciiDigit(c) || c == decimalPoint || c == QLatin1Char('+') || c == QLatin1Char('-')
              || c == QLatin1Char('e') || c == QLatin1Char('E')))
            break;
        ++m_cursor;
    }
    // The run was taken by its characters alone, not by number syntax; convertNumber() judges it
    // as a whole. The copy needs no terminator, because both ends are passed, so exactly 128
    // characters still fit the buffer.
    const int length = m_cursor - start;
    char buffer[NumberBufferLength];
    std::vector<char> heap;
    char *text = buffer;
    if (length > NumberBufferLength) {
        heap.resize(size_t(length));
        text = heap.data();
    }
    for (int i = 0; i < length; ++i) {
        const QChar c = chars[start + i];
        text[i] = c == decimalPoint ? '.' : char(c.unicode());
    }
    m_value = convertNumber(text, text + length);
    return ScriptToken::Number;
}

int PlotScriptLexer::readWord()
{
    const int end = m_text.size();
    const QChar *chars = m_text.constData();
    char word[MaxWordLength];
    int length = 0;
    bool latin = true;
    while (m_cursor < end) {
        const QChar c = chars[m_cursor];
        if (!(c.isLetter() || c.isDigit() || c == QLatin1Char('_')))
            break;
        const QChar lower = c.toLower();
        if (lower.unicode() > 0x7f)
            latin = false;
        // Storing stops at the buffer's end but counting goes on, so an overlong word is consumed
        // whole and then rejected by its length.
        if (length < MaxWordLength)
            word[length] = char(lower.unicode());
        ++length;
        ++m_cursor;
    }
    m_value = 0;
    const char first = word[0];
    // The first letter must be checked before it is used as an index below. A word with a
    // character above 0x7f was cut to single bytes in the buffer and must not be compared.
    if (!latin || length >= MaxWordLength || first < 'a' || first > 'z')
        return ScriptToken::Unrecognised;
    const KeywordIndex &index = keywordIndex();
    const ScriptKeyword *table = scriptKeywords();
    const size_t letter = size_t(first - 'a');
    for (int k = index.first[letter]; k < index.first[letter + 1]; ++k) {
        const ScriptKeyword &kw = table[index.order[size_t(k)]];
        // strncmp alone would accept a mere beginning of a keyword; the literal must also end
        // where the word ends.
        if (std::strncmp(kw.literal, word, size_t(length)) == 0 && kw.literal[length] == '\0') {
            m_value = kw.value;
            return kw.token;
        }
    }
    return ScriptToken::Unrecognised;
}

PlotScriptLexer &plotScriptLexer()
{
    static PlotScriptLexer lexer;
    return lexer;
}

int plotScriptLex()
{
    return plotScriptLexer().next();
}
