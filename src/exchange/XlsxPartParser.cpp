/*
 * Feeds one zip entry to Expat in chunks and turns Expat's callbacks into token callbacks for a
 * derived class. parse() owns the parser for one run and resets the tracking state; onStart and
 * onEnd then keep the depth, the stack of known tokens and the skip mark that onText also checks.
 * A callback ends the run through stop(), whose flag parse() reads to tell a wanted stop from bad
 * XML. The free functions below read attribute and cell values.
 */
#include "exchange/XlsxPartParser.h"

#include "exchange/XlsxZip.h"

#include <QString>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const char *localName(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The bytes without blanks at either end; false when nothing is left or
// the text starts with a sign from_chars does not take.
bool trimmedBytes(const char *&begin, const char *&end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    return begin < end && *begin != '+';
}

// T read whole by from_chars, else as Qt reads the text. Infinities and
// NaNs, which Qt reads by other rules, are left to Qt too.
template<typename T, typename Slow>
T fastNumber(const char *text, int length, bool &ok, Slow slow)
{
    const char *begin = text;
    const char *end = text + qMax(length, 0);
    if (text && trimmedBytes(begin, end)) {
        T value = 0;
        const auto [at, error] = std::from_chars(begin, end, value);
        // A partial read does not count: "12.0" read as an int stops at the full stop, so at
        // differs from end and Qt decides, here with ok false.
        if (error == std::errc() && at == end && std::isfinite(double(value))) {
            ok = true;
            return value;
        }
    }
    return slow(QString::fromLatin1(text, qMax(length, 0)).trimmed(), &ok);
}

} // namespace

XlsxPartParser::Result XlsxPartParser::parse(unzFile zip, const char *partName)
{
    if (!zipHasEntry(zip, partName))
        return Result::Missing;
    m_parser = XML_ParserCreate(nullptr);
    if (!m_parser)
        return Result::NoParser;
    m_stopped = false;
    m_known = 0;
    m_depth = 0;
    m_skipFrom = -1;
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, onStart, onEnd);
    XML_SetCharacterDataHandler(m_parser, onText);

    Result result = Result::Done;
    void *buffer = XML_GetBuffer(m_parser, FirstChunk);
    int got = buffer ? zipOpenEntry(zip, partName, static_cast<char *>(buffer), NextChunk) : -1;
    if (!buffer)
        result = Result::NoParser;
    else if (got < 0)
        result = Result::Damaged;
    while (result == Result::Done) {
        // A read of zero bytes marks the end of the entry. Expat still needs this last empty call
        // to notice a document that breaks off early; an empty entry fails here as not
        // well-formed.
        const bool final = got == 0;
        if (XML_ParseBuffer(m_parser, got, final) != XML_STATUS_OK) {
            // XML_StopParser makes XML_ParseBuffer return an error as well, so a stop is known
            // only by the flag together with the aborted code.
            result = m_stopped && XML_GetErrorCode(m_parser) == XML_ERROR_ABORTED ? Result::StoppedByCallback
                                                                                : Result::NotWellFormed;
            break;
        }
        if (final)
            break;
        buffer = XML_GetBuffer(m_parser, NextChunk);
        if (!buffer) {
            result = Result::NoParser;
            break;
        }
        got = zipReadEntry(zip, static_cast<char *>(buffer), NextChunk);
        if (got < 0)
            result = Result::Damaged;
    }
    // A stop leaves the rest unread, so its checksum says nothing.
    const bool badChecksum = zipCloseEntry(zip);
    if (result == Result::Done && badChecksum)
        result = Result::Damaged;
    XML_ParserFree(m_parser);
    m_parser = nullptr;
    return result;
}

void XlsxPartParser::stop()
{
    if (m_parser && !m_stopped) {
        // Expat may still deliver a pending callback after XML_StopParser, so the handlers test
        // this flag first.
        m_stopped = true;
        XML_StopParser(m_parser, XML_FALSE);
    }
}

int XlsxPartParser::parentAt(int up) const
{
    // With three known elements open, up 0 gives index 2 and up 1 gives index 1. With 257 open,
    // the innermost has no kept token and reads as 0, while its parent at index 255 is still
    // found.
    const int at = m_known - 1 - up;
    return at >= 0 && at < MaxStack ? m_stack[size_t(at)] : 0;
}

void XMLCALL XlsxPartParser::onStart(void *user, const char *name, const char **attributes)
{
    auto *self = static_cast<XlsxPartParser *>(user);
    if (self->m_stopped)
        return;
    // Depth counts skipped elements too, which lets onEnd match the right end tag: an unknown
    // element at depth 2 sets the mark to 2, its child ends at 3 and changes nothing, and its own
    // end returns to 2 and lifts the mark.
    const int depth = self->m_depth++;
    if (self->m_skipFrom >= 0)
        return;
    const int token = self->elementToken(localName(name));
    if (token == 0) {
        self->m_skipFrom = depth;
        return;
    }
    if (self->m_known < MaxStack)
        self->m_stack[size_t(self->m_known)] = token;
    // Counted even when the stack is full, so that the ends still balance the starts.
    ++self->m_known;
    self->startElement(token, attributes);
}

void XMLCALL XlsxPartParser::onEnd(void *user, const char *)
{
    auto *self = static_cast<XlsxPartParser *>(user);
    if (self->m_stopped)
        return;
    const int depth = --self->m_depth;
    if (self->m_skipFrom >= 0) {
        if (depth == self->m_skipFrom)
            self->m_skipFrom = -1;
        return;
    }
    if (self->m_known <= 0)
        return;
    const int token = self->current();
    // Popped before the callback, so in endElement current() is already the enclosing element,
    // whereas in startElement it is the element itself.
    --self->m_known;
    self->endElement(token);
}

void XMLCALL XlsxPartParser::onText(void *user, const char *text, int length)
{
    auto *self = static_cast<XlsxPartParser *>(user);
    if (!self->m_stopped && self->m_skipFrom < 0)
        self->characters(text, length);
}

const char *xlsxAttribute(const char **attributes, const char *name)
{
    if (!attributes)
        return nullptr;
    for (int i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        if (std::strcmp(attributes[i], name) == 0)
            return attributes[i + 1];
    }
    return nullptr;
}

int xlsxBoolean(const char *value, int fallback)
{
    if (!value)
        return fallback;
    if (std::strcmp(value, "true") == 0 || std::strcmp(value, "1") == 0)
        return 1;
    if (std::strcmp(value, "false") == 0 || std::strcmp(value, "0") == 0)
        return 0;
    return fallback;
}

int xlsxInteger(const char *value)
{
    if (!value)
        return 0;
    errno = 0;
    char *end = nullptr;
    // Trailing characters are ignored, so "12abc" gives 12. strtoll saturates on overflow, so even
    // huge values end at the int bounds below.
    const long long n = std::strtoll(value, &end, 10);
    if (end == value)
        return 0;
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return int(n);
}

double xlsxNumber(const char *text, int length, bool &ok)
{
    return fastNumber<double>(text, length, ok, [](const QString &s, bool *k) { return s.toDouble(k); });
}

int xlsxIndex(const char *text, int length, bool &ok)
{
    return fastNumber<int>(text, length, ok, [](const QString &s, bool *k) { return s.toInt(k); });
}
