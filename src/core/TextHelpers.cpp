/*
 * Converts line ends in place and splits text into fields. The line end functions change the
 * string they are given and return it, so calls can be chained. Both field functions share one
 * template, and a caller walks through a text by passing each returned position as the next start.
 */
#include "core/TextHelpers.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"

namespace {

constexpr int FieldReserve = 256;

template <typename IsSeparator>
const QChar *readField(QString &field, const QChar *start, const QChar *end, bool appendSpace,
                       IsSeparator isSeparator)
{
    field.clear();
    field.reserve(FieldReserve);
    if (!start || start == end)
        return start;
    const QChar space = textSyntaxChars()->space;
    for (const QChar *p = start; p != end; ++p) {
        if (isSeparator(*p)) {
            // Only a field ended by a separator gets the space; the last field, ended by the end
            // of the text, does not.
            if (appendSpace)
                field.append(space);
            // A separator in last place also makes this equal to end, so "a," and "a" return the
            // same position.
            return p + 1;
        }
        field.append(*p);
    }
    return end;
}

} // namespace

QString &normalizeLineEnds(QString &text)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    const QChar cr = chars.carriageReturn;
    const QChar lf = chars.lineFeed;
    // Everything before the first CR is already in its final place, so the pass can start there.
    const int first = text.indexOf(cr);
    if (first < 0)
        return text;
    const bool pairs = text.indexOf(QString(cr) + lf, first) >= 0;
    // One pass in place: QString::replace with a shorter text moves the
    // whole rest of the text once per thousand matches, which takes
    // minutes on a file of a hundred megabytes.
    QChar *data = text.data();
    const int size = text.size();
    // The write position never overtakes the read position, since each character read writes at
    // most one. "a CR LF b" goes from 4 characters to 3, and the truncate below drops the leftover
    // tail.
    int out = first;
    for (int in = first; in < size; ++in) {
        QChar c = data[in];
        if (c == cr) {
            if (!pairs)
                c = lf;
            else if (in + 1 < size && data[in + 1] == lf)
                continue;   // the LF that follows is kept
        }
        data[out++] = c;
    }
    text.truncate(out);
    return text;
}

QString &toPlatformLineEnds(QString &text)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    const QChar lf = chars.lineFeed;
    // Where the platform's line end is a lone LF, the text is already right.
    if (chars.lineEnd == QString(lf))
        return text;
    if (text.contains(chars.carriageReturn) || text.contains(lf))
        text.replace(lf, chars.lineEnd);
    return text;
}

QString &ensureTrailingLineFeed(QString &text)
{
    const QChar lf = textSyntaxChars()->lineFeed;
    if (text.isEmpty() || text.back() != lf)
        text.append(lf);
    return text;
}

QString &lineFeedsToReturns(QString &text)
{
    const TextSyntaxChars &chars = *textSyntaxChars();
    text.replace(chars.lineFeed, chars.carriageReturn);
    return text;
}

QString &chopTrailingLineFeeds(QString &text)
{
    const QChar lf = textSyntaxChars()->lineFeed;
    // Removes all trailing LFs, so a text of nothing but LFs ends up empty.
    while (!text.isEmpty() && text.back() == lf)
        text.chop(1);
    return text;
}

const QChar *nextTextField(QString &field, const QChar *start, const QChar *end, QChar separator,
                           bool appendSpace)
{
    return readField(field, start, end, appendSpace, [separator](QChar c) { return c == separator; });
}

const QChar *nextTextFieldEither(QString &field, const QChar *start, const QChar *end, QChar separator1,
                                 QChar separator2, bool appendSpace)
{
    return readField(field, start, end, appendSpace,
                     [separator1, separator2](QChar c) { return c == separator1 || c == separator2; });
}
