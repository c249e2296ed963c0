#pragma once

#include <expat.h>
#include <minizip/unzip.h>

#include <array>

// One XML part of an xlsx archive, parsed by Expat in chunks straight from
// the zip entry, with the element tracking every part shares: element
// names become tokens by the part's table (prefixes such as "x:" are not
// part of the name), and an element the part does not know is passed over
// with its whole subtree.
class XlsxPartParser
{
public:
    enum class Result {
        Done,
        Missing,        // no such entry
        NoParser,       // Expat could not make one
        NotWellFormed,  // Expat reported an error
        StoppedByCallback,
        Damaged,        // the entry's compressed data or checksum is bad
    };

    static constexpr int FirstChunk = 16384;
    static constexpr int NextChunk = 8192;
    static constexpr int MaxStack = 256;

    virtual ~XlsxPartParser() = default;

    Result parse(unzFile zip, const char *partName);

protected:
    // The part's token of an element name (the local name), 0 when unknown.
    virtual int elementToken(const char *localName) const = 0;
    // A known element: its token and attributes (Expat's name, value pairs).
    virtual void startElement(int token, const char **attributes) = 0;
    virtual void endElement(int token) = 0;
    virtual void characters(const char *text, int length) = 0;

    // The token of the innermost open element, and of the one around it;
    // 0 past the kept stack.
    int current() const { return parentAt(0); }
    int parent() const { return parentAt(1); }
    // Stops the parse at once (in a callback).
    void stop();

private:
    int parentAt(int up) const;
    static void XMLCALL onStart(void *user, const char *name, const char **attributes);
    static void XMLCALL onEnd(void *user, const char *name);
    static void XMLCALL onText(void *user, const char *text, int length);

    XML_Parser m_parser = nullptr;
    bool m_stopped = false;
    // Known open elements, of which the first MaxStack are kept; the
    // depth at which the skipped subtree began, or -1.
    int m_known = 0;
    int m_depth = 0;
    int m_skipFrom = -1;
    std::array<int, MaxStack> m_stack {};
};

// The attribute's value in Expat's pairs, or null; names match exactly.
const char *xlsxAttribute(const char **attributes, const char *name);
// An XML boolean ("true", "false", "1", "0"); fallback for anything else.
int xlsxBoolean(const char *value, int fallback);
// A whole number bounded to the int range; 0 for none.
int xlsxInteger(const char *value);
// The number in the bytes of a value as QString::toDouble reads them
// (the full stop always, blanks around it allowed); ok false when it
// reads none. Read straight from the bytes, with no string made, unless
// they are unusual (a leading "+", a number out of range, infinity or
// NaN, other blanks).
double xlsxNumber(const char *text, int length, bool &ok);
// The same for a whole number, as QString::toInt reads it.
int xlsxIndex(const char *text, int length, bool &ok);
