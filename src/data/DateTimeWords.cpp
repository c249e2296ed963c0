/*
 * Reads month names, digit runs and duration units out of a text and writes unit words back. The
 * words share one array of the text syntax record: months from index 0, units from index 14 as
 * singular and plural pairs in the order of the unit codes. Matching takes the first word the text
 * spells at a position and does not ask for a word boundary after it, so callers must skip any
 * remaining letters themselves.
 */
#include "data/DateTimeWords.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"

#include <algorithm>
#include <limits>

namespace {

// Where the words sit among the text syntax record's unit names.
constexpr int kFirstUnitWord = 14;
// Seven pairs and two short forms, so indexes 14 to 29 are read.
constexpr int kUnitWordCount = 16;

bool spellsAt(const QString &text, int position, const QString &word)
{
    // An empty word would match at every position, so it is refused.
    if (word.isEmpty() || position < 0 || position > text.size() - word.size())
        return false;
    return QStringRef(&text, position, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

int unitOfWord(int index)
{
    // "sec" and "min" follow the seven pairs
    return index < 14 ? index / 2 : index - 14;
}

} // namespace

int matchMonthName(const QString &text, int position, int &length)
{
    const TextSyntaxChars &t = *textSyntaxChars();
    for (int month = 0; month < 12; ++month) {
        if (spellsAt(text, position, t.unitNames[month])) {
            length = t.unitNames[month].size();
            return month + 1;
        }
    }
    return 0;
}

quint32 readUnsignedDigits(const QString &text, int &position, int &count)
{
    const TextSyntaxChars &t = *textSyntaxChars();
    const char16_t zero = t.zeroDigit.unicode();
    const char16_t nine = t.nineDigit.unicode();
    const QChar *units = text.constData();
    const int length = text.size();
    count = 0;
    int i = std::max(position, 0);
    // Signs are skipped like any other non-digit, so "-5" reads as 5.
    while (i < length && !(units[i].unicode() >= zero && units[i].unicode() <= nine))
        ++i;
    quint64 value = 0;
    constexpr quint64 largest = std::numeric_limits<quint32>::max();
    while (i < length && units[i].unicode() >= zero && units[i].unicode() <= nine) {
        // Growth stops once the value exceeds 32 bits, which keeps it far inside 64 bits. The
        // remaining digits are still counted and passed over, and the result is cut to the largest
        // value at the end.
        if (value <= largest)
            value = value * 10 + (units[i].unicode() - zero);
        ++count;
        ++i;
    }
    position = i;
    return quint32(std::min(value, largest));
}

int matchTimeUnitWord(const QString &text, int position)
{
    const TextSyntaxChars &t = *textSyntaxChars();
    for (int i = 0; i < kUnitWordCount; ++i) {
        // A plural that begins with its singular is already caught by the singular; both give the
        // same code.
        if (spellsAt(text, position, t.unitNames[kFirstUnitWord + i]))
            return unitOfWord(i);
    }
    return -1;
}

void takeTimeUnitSuffix(QString &text, qint16 &unit)
{
    const TextSyntaxChars &t = *textSyntaxChars();
    const char16_t zero = t.zeroDigit.unicode();
    const char16_t nine = t.nineDigit.unicode();
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    int start = end;
    while (start > 0) {
        const QChar ch = text.at(start - 1);
        // The last word reaches back to white space or a digit. If the text ends in a digit the
        // word is empty, matches nothing and unit stays unchanged.
        if (ch.isSpace() || (ch.unicode() >= zero && ch.unicode() <= nine))
            break;
        --start;
    }
    const int code = matchTimeUnitWord(text, start);
    if (code >= 0)
        unit = qint16(code);
    text.truncate(start);
}

void appendTimeUnitWord(QString &text, int unit, int plural)
{
    if (unit < 0 || unit > 6)
        return;
    const TextSyntaxChars &t = *textSyntaxChars();
    text += t.space;
    // The inverse of unitOfWord for the pairs: days (3) in the plural is 14 + 6 + 1 = 21.
    text += t.unitNames[kFirstUnitWord + 2 * unit + (plural ? 1 : 0)];
}
