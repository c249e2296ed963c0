/*
 * Turns title and data format strings into lists of items that are applied to a line one after
 * another. nextFormatToken takes one token off a string; expandFormatString uses it to unroll
 * counted groups, and compileImportFormats, through compileItems, to build the items. Compiling
 * refuses any group, so a string with groups has to be expanded first, and with the same
 * TextImportFormat, whose code table gives the characters their meaning. The token routines only
 * return true on an error; the expanding and compiling entry points show the message.
 */
#include "files/SpecialTextFormat.h"

#include "core/AppServices.h"
#include "core/TextImportFormat.h"
#include "data/AbstractDataColumn.h"

#include <algorithm>

namespace {

using namespace FormatCodeSlot;

inline bool isDigit(QChar ch) { return ch.unicode() >= '0' && ch.unicode() <= '9'; }

inline bool isFormatBlank(QChar ch, const TextImportFormat &format)
{
    return ch == format.formatCodes[Blank] || ch.isSpace();
}

void skipBlanks(int &position, int end, const QString &text, const TextImportFormat &format)
{
    while (position < end && isFormatBlank(text.at(position), format))
        ++position;
}

// A run of digits, limited to limit + 1 as it is read, so no run overflows.
int readDigits(int &position, int end, const QString &text, int limit)
{
    int value = 0;
    while (position < end && isDigit(text.at(position))) {
        // Digits are still consumed once the cap is reached: with limit 99, 12345 goes 1, 12, 100,
        // 100, 100. The position ends behind the whole run, and callers bring limit + 1 back to
        // their maximum.
        value = std::min(value * 10 + (text.at(position).unicode() - '0'), limit + 1);
        ++position;
    }
    return value;
}

// The column a variable's letter makes; the date and time codes are those of
// the number formats.
SpecialFormatColumn columnOfLetter(int slot)
{
    // Called only for variables, which have even slots, so the odd slot of each pair needs no
    // case.
    switch (slot) {
    case Double:
        return {AbstractDataColumn::DoubleType, 1, false};
    case Long:
        return {AbstractDataColumn::LongType, 1, false};
    case Text:
    case BlankText:
        return {AbstractDataColumn::TextType, 1, false};
    case DateMdy:
        return {AbstractDataColumn::TimeType, 1, false};
    case DateDmy:
        return {AbstractDataColumn::TimeType, 3, false};
    case DateTimeMdy:
        return {AbstractDataColumn::TimeType, 5, false};
    case DateTimeDmy:
        return {AbstractDataColumn::TimeType, 7, false};
    case DateYmd:
        return {AbstractDataColumn::TimeType, 8, false};
    case DateYMonthD:
        return {AbstractDataColumn::TimeType, 9, false};
    case DateTimeYmd:
        return {AbstractDataColumn::TimeType, 11, false};
    case DateTimeYMonthD:
        return {AbstractDataColumn::TimeType, 12, false};
    case TimeHms:
        return {AbstractDataColumn::TimeType, 1, true};
    case TimeMs:
        return {AbstractDataColumn::TimeType, 2, true};
    default:   // v and f
        return {AbstractDataColumn::FloatType, 1, false};
    }
}

SpecialFormatItem::Kind kindOfLetter(int letterPair)
{
    // A date with a time may hold one white space inside, so it needs the DateTime item, which
    // reads past the first one. Plain dates and times end at the first delimiter, as numbers do.
    switch (letterPair) {
    case Fixed:
        return SpecialFormatItem::FixedWidth;
    case BlankText:
        return SpecialFormatItem::BlankText;
    case DateTimeYMonthD:
    case DateTimeMdy:
    case DateTimeDmy:
    case DateTimeYmd:
        return SpecialFormatItem::DateTime;
    default:
        return SpecialFormatItem::Delimited;
    }
}

// The items of an expanded format. True on an error (a group left over
// counts as one).
bool compileItems(const QString &text, QVector<SpecialFormatItem> &items, int &variables, bool &backslash,
                  QVector<SpecialFormatColumn> *columns, const TextImportFormat &format)
{
    items.clear();
    variables = 0;
    backslash = false;
    QString token;
    int position = 0;
    int kind = 0;
    for (;;) {
        // The kind is tested before the empty token: an empty group also gives an empty token and
        // would otherwise pass for the end of the format.
        if (nextFormatToken(token, position, text.size(), text, kind, format) || kind < 0)
            return true;
        if (token.isEmpty())
            return false;
        const int slot = formatCodeSlot(token.at(0), format);
        SpecialFormatItem item;
        item.slot = qint8(slot);
        // The slot cannot be -1 here, because nextFormatToken has already refused characters
        // outside the code table; the upper bound is enough.
        if (slot <= LastLetterPair) {
            // Both slots of a pair read the line in the same way, but only the even one is a
            // variable. The odd one reads its field without being counted or given a column.
            const int pair = slot & ~1;
            item.kind = kindOfLetter(pair);
            item.variable = (slot & 1) == 0;
            if (pair == Fixed) {
                // Starts behind the letter. A letter without digits gives width 0, and MaxWidth
                // has to fit a quint8 or the cast would wrap.
                int p = 1;
                item.width = quint8(std::min(readDigits(p, token.size(), token, SpecialTextFormat::MaxWidth),
                                             SpecialTextFormat::MaxWidth));
            }
        } else if (slot == SkipDelimiters) {
            item.kind = SpecialFormatItem::SkipDelimiters;
        } else if (slot == NextLine) {
            item.kind = SpecialFormatItem::NextLine;
        } else if (slot == SkipCharacter) {
            item.kind = SpecialFormatItem::SkipCharacter;
        } else if (slot == SetDelimiter) {
            item.kind = SpecialFormatItem::SetDelimiter;
            // The second character is there, since nextFormatToken fails when nothing follows this
            // code.
            item.argument = token.at(1);
        } else if (slot == Backslash) {
            item.kind = SpecialFormatItem::Backslash;
            backslash = true;
        } else {
            return true;
        }
        if (item.variable) {
            // Columns stop at MaxVariables while the count below goes on, so the count may be
            // larger than the number of columns.
            if (columns && columns->size() < CompiledImportFormat::MaxVariables)
                columns->append(columnOfLetter(slot));
            ++variables;
        }
        items.append(item);
    }
}

} // namespace

int formatCodeSlot(QChar ch, const TextImportFormat &format)
{
    // The lowest slot wins when two codes share a character.
    for (int i = 0; i < TextImportFormat::FormatCodeCount; ++i) {
        if (format.formatCodes[i] == ch)
            return i;
    }
    return -1;
}

// Takes the token at position and moves past it and the blanks behind it. kind is 1 for a
// variable, 0 for other codes, and minus the repeat count for a group, whose token is the text
// between its group characters. The end of the text is no error: it returns false with an empty
// token and kind 0.
bool nextFormatToken(QString &token, int &position, int end, const QString &text, int &kind,
                     const TextImportFormat &format)
{
    token.clear();
    kind = 0;
    end = std::min(end, int(text.size()));
    skipBlanks(position, end, text, format);
    if (position >= end)
        return false;
    int count = -1;
    if (isDigit(text.at(position))) {
        // A count of 0 is raised to 1, so a group is never dropped by its count.
        count = std::clamp(readDigits(position, end, text, SpecialTextFormat::MaxCount), 1,
                           SpecialTextFormat::MaxCount);
        skipBlanks(position, end, text, format);
        if (position >= end)
            return true;
    }
    const QChar ch = text.at(position);
    const int slot = formatCodeSlot(ch, format);
    // count is still -1 when no digits were read; digits before anything but a group are an error.
    if (count >= 0 && slot != OpenGroup)
        return true;
    ++position;
    if (slot >= 0 && slot <= LastLetterPair) {
        token = ch;
        if ((slot & ~1) == Fixed) {
            // The width as a number and one blank, so that an expanded
            // format never runs the digits into what follows.
            const int width = std::min(readDigits(position, end, text, SpecialTextFormat::MaxWidth),
                                       SpecialTextFormat::MaxWidth);
            token += QString::number(width);
            token += format.formatCodes[Blank];
        }
        kind = (slot & 1) == 0 ? 1 : 0;
    } else if (slot == SkipDelimiters || slot == NextLine || slot == SkipCharacter || slot == Backslash) {
        token = ch;
    } else if (slot == SetDelimiter) {
        if (position >= end)
            return true;
        token = ch;
        // Taken as it stands, without a table lookup or skipping blanks, so a blank or a code
        // letter can be the argument.
        token += text.at(position++);
    } else if (slot == OpenGroup) {
        const QChar open = format.formatCodes[OpenGroup];
        const QChar close = format.formatCodes[CloseGroup];
        const int from = position;
        // The opening character is already passed, so depth starts at 1. Inner groups stay in the
        // token unexpanded, and the loop stops on the matching close, which is stepped over
        // afterwards.
        int depth = 1;
        for (; position < end; ++position) {
            const QChar c = text.at(position);
            if (c == open)
                ++depth;
            else if (c == close && --depth == 0)
                break;
        }
        if (depth != 0)
            return true;   // never closed
        token = text.mid(from, position - from);
        ++position;
        // A group without a count has -1 here and becomes one copy, so its kind is still negative.
        kind = -std::max(count, 1);
    } else {
        return true;
    }
    skipBlanks(position, end, text, format);
    return false;
}

bool expandFormatString(QString &text, bool isTitle, const TextImportFormat &format)
{
    const int limit = SpecialTextFormat::MaxExpandedLength;
    QString current = text;
    QString token;
    // Each pass removes one level of nesting. With v as a letter and ( ) as group characters,
    // 2(v2(v)) becomes v2(v)v2(v), then vvvvvv; a last pass finds no group and ends the loop. On
    // an error text keeps its old value.
    for (;;) {
        QString expanded;
        bool grouped = false;
        bool full = false;
        int position = 0;
        int kind = 0;
        for (;;) {
            if (nextFormatToken(token, position, current.size(), current, kind, format)) {
                showErrorMessage(isTitle ? SpecialTextFormat::TitleFormatMessage
                                         : SpecialTextFormat::DataFormatMessage);
                return true;
            }
            if (kind >= 0 && token.isEmpty())
                break;
            if (full)
                continue;   // dropped, but still checked
            if (kind < 0) {
                grouped = true;
                // A copy ending in a digit (an f width) gets a blank, so that
                // the count of a following group stays apart.
                if (!token.isEmpty() && isDigit(token.at(token.size() - 1)))
                    token += format.formatCodes[Blank];
                if (token.isEmpty())
                    continue;
                for (int n = -kind; n > 0; --n) {
                    // Only whole copies are added, so a cut does not split an inner group. With
                    // room for 10 characters and copies of 4, two are kept; the rest is dropped
                    // without an error.
                    if (expanded.size() + token.size() > limit) {
                        full = true;
                        break;
                    }
                    expanded += token;
                }
            } else if (expanded.size() + token.size() > limit) {
                full = true;
            } else {
                expanded += token;
            }
        }
        if (!grouped) {
            text = expanded;
            return false;
        }
        current = expanded;
    }
}

int compileImportFormats(const QString &titleFormat, const QString &dataFormat, CompiledImportFormat &compiled,
                         const TextImportFormat &format)
{
    // Built aside, so that a failure leaves the caller's compiled formats untouched.
    CompiledImportFormat made;
    if (format.readTitles
        && compileItems(titleFormat, made.titleItems, made.titleVariables, made.titleHasBackslash, nullptr,
                        format)) {
        showErrorMessage(SpecialTextFormat::TitleFormatMessage);
        return -1;
    }
    if (compileItems(dataFormat, made.dataItems, made.dataVariables, made.dataHasBackslash, &made.columns,
                     format)) {
        showErrorMessage(SpecialTextFormat::DataFormatMessage);
        return -1;
    }
    // Without titles the title items were not compiled, so there is no count to compare.
    if (format.readTitles && made.titleVariables != made.dataVariables) {
        showErrorMessage(SpecialTextFormat::VariableCountsMessage);
        return -1;
    }
    compiled = std::move(made);
    // Read from compiled, as made has been moved from. An empty data format gives 0, so only a
    // negative result means failure.
    return compiled.dataVariables;
}
