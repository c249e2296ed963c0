#include "files/SpecialFormatFields.h"

#include "core/TextImportFormat.h"
#include "files/SpecialTextFormat.h"

namespace {

inline bool isWhite(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80)
        return u == ' ' || (u >= '\t' && u <= '\r');
    return ch.isSpace();
}

inline bool isPrintable(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80)
        return u >= 0x20 && u < 0x7f;
    // The halves of a pair stand for one printable character together.
    return ch.isPrint() || ch.isSurrogate();
}

inline QChar blankOf(const TextImportFormat &format)
{
    return format.formatCodes[FormatCodeSlot::Blank];
}

// A delimiter character: any white space when the delimiter is the blank.
inline bool isDelimiterChar(QChar ch, QChar delimiter, QChar blank)
{
    return delimiter == blank ? isWhite(ch) : ch == delimiter;
}

// The printable characters of [from, to) into text, at most
// MaxSpecialFieldText of them (never half a pair). Raw data over the line
// when nothing has to be left out.
void collect(QString &text, const QChar *from, const QChar *to)
{
    const QChar *p = from;
    while (p < to && isPrintable(*p))
        ++p;
    if (p == to) {
        int n = int(to - from);
        if (n > MaxSpecialFieldText) {
            n = MaxSpecialFieldText;
            if (from[n - 1].isHighSurrogate())
                --n;
        }
        text.setRawData(from, n);
        return;
    }
    text = QString(from, int(p - from));
    for (; p < to && text.size() < MaxSpecialFieldText; ++p) {
        if (isPrintable(*p))
            text.append(*p);
    }
    if (text.size() >= MaxSpecialFieldText) {
        text.truncate(MaxSpecialFieldText);
        if (text.at(text.size() - 1).isHighSurrogate())
            text.chop(1);
    }
}

} // namespace

bool isDelimiterAt(const QChar *p, const QChar *end, QChar delimiter, const TextImportFormat &format)
{
    const QChar blank = blankOf(format);
    const int needed = format.delimiterCount >= 3 ? 3 : format.delimiterCount == 2 ? 2 : 1;
    for (int i = 0; i < needed; ++i) {
        if (p + i >= end)
            return false;
        const QChar ch = isWhite(p[i]) ? blank : p[i];
        if (ch != delimiter)
            return false;
    }
    return true;
}

void skipDelimiters(const QChar *&p, const QChar *end, QChar delimiter, QChar blank, bool all)
{
    while (p < end && (isDelimiterChar(*p, delimiter, blank) || !isPrintable(*p))) {
        ++p;
        if (!all)
            return;
    }
}

bool readFormatField(QString &text, const SpecialFormatItem &item, const QChar *&p, const QChar *end,
                     bool &atLineStart, QChar &delimiter, const TextImportFormat &format)
{
    // Emptied without freeing: the field text is mostly raw data over the
    // line, and its header is used again for the next field.
    text.setRawData(p, 0);
    if (p >= end)
        return true;
    const QChar blank = blankOf(format);
    const bool skipAll = format.delimiterCount != 0;
    switch (item.kind) {
    case SpecialFormatItem::FixedWidth: {
        const QChar *from = p;
        int taken = 0;
        while (p < end && taken < item.width) {
            if (isPrintable(*p))
                ++taken;
            ++p;
        }
        collect(text, from, p);
        break;
    }
    case SpecialFormatItem::Delimited: {
        if (!atLineStart) {
            skipDelimiters(p, end, delimiter, blank, skipAll);
            if (p >= end)
                return true;
        }
        const QChar *from = p;
        while (p < end && !isDelimiterAt(p, end, delimiter, format))
            ++p;
        collect(text, from, p);
        break;
    }
    case SpecialFormatItem::DateTime: {
        if (!atLineStart) {
            skipDelimiters(p, end, delimiter, blank, skipAll);
            if (p >= end)
                return true;
        }
        // A date and a time with one blank between them stay one field.
        const QChar *from = p;
        bool passedWhite = false;
        for (; p < end; ++p) {
            if (passedWhite && isDelimiterAt(p, end, delimiter, format))
                break;
            if (isWhite(*p))
                passedWhite = true;
        }
        collect(text, from, p);
        break;
    }
    case SpecialFormatItem::BlankText: {
        if (!atLineStart) {
            while (p < end && *p != blank && (isWhite(*p) || !isPrintable(*p))) {
                ++p;
                if (!skipAll)
                    break;
            }
            if (p >= end)
                return true;
        }
        // Blanks belong to the text; other white space (a tab) ends it.
        const QChar *from = p;
        while (p < end && !(*p != blank && isDelimiterAt(p, end, blank, format)))
            ++p;
        collect(text, from, p);
        break;
    }
    case SpecialFormatItem::SkipDelimiters:
        skipDelimiters(p, end, delimiter, blank, true);
        break;
    case SpecialFormatItem::SkipCharacter:
        ++p;
        break;
    case SpecialFormatItem::SetDelimiter: {
        const QChar x = item.argument;
        delimiter = isWhite(x) || !isPrintable(x) ? blank : x;
        return false;
    }
    case SpecialFormatItem::NextLine:
    case SpecialFormatItem::Backslash:
        return false;
    }
    atLineStart = false;
    return false;
}
