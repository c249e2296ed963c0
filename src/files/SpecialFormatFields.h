#pragma once

#include <QChar>
#include <QString>

struct SpecialFormatItem;
struct TextImportFormat;

// Reading the pieces of one line by the items of a special format. A line
// is the range [position, end); the current delimiter starts as the blank
// of the format codes for every title and record.

// The longest field text an item collects.
constexpr int MaxSpecialFieldText = 2000;

// True when a separator starts at p: one delimiter for delimiterCount 0 and
// 1, two or three in a row for 2 and 3. White space counts as the blank.
bool isDelimiterAt(const QChar *p, const QChar *end, QChar delimiter, const TextImportFormat &format);

// Passes over delimiters (any white space when the delimiter is the blank)
// and characters that are not printable: all of them, or only one.
void skipDelimiters(const QChar *&p, const QChar *end, QChar delimiter, QChar blank, bool all);

// Applies the item at p: collects the field into text (printable characters,
// at most MaxSpecialFieldText; it may be raw data over the line, valid until
// the line changes), skips, or changes the delimiter. True when the line
// had nothing left for the item. atLineStart is cleared by every item that
// reads or skips.
bool readFormatField(QString &text, const SpecialFormatItem &item, const QChar *&p, const QChar *end,
                     bool &atLineStart, QChar &delimiter, const TextImportFormat &format);
