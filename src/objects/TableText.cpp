/*
 * Turns delimited text into a table whose size follows from the text. The text is cut into lines
 * and each line into fields; the widest line sets the column count before any cell is filled.
 * Styles come last, by position, from the given defaults or from the application's record.
 */
#include "objects/TableText.h"

#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "objects/ZPTable.h"
#include "objects/ZPTableDefaults.h"

#include <QStringList>
#include <QVector>

#include <algorithm>

namespace {

// The pieces of text between separators, without the empty piece after a
// final separator.
QVector<QStringRef> piecesOf(const QStringRef &text, QChar separator)
{
    QVector<QStringRef> pieces = text.split(separator);
    // Only one empty piece is dropped: with a tab as separator, "a", tab, tab gives "a" and one
    // empty field, and a blank line gives none.
    if (!pieces.isEmpty() && pieces.constLast().isEmpty())
        pieces.removeLast();
    return pieces;
}

} // namespace

ZPTable makeTableFromText(const QString &text, const ZPTableDefaults &defaults, bool useSeparatorChar)
{
    ZPTable table;
    if (text.isEmpty())
        return table;
    const TextSyntaxChars &syntax = *textSyntaxChars();
    const QChar separator = useSeparatorChar ? syntax.groupSeparator : syntax.tab;
    const QVector<QStringRef> lines = piecesOf(QStringRef(&text), syntax.lineFeed);

    int columns = 0;
    QVector<QVector<QStringRef>> fields;
    fields.reserve(std::min(int(lines.size()), ZPTable::kMaxRows));
    for (const QStringRef &line : lines) {
        QVector<QStringRef> f = piecesOf(line, separator);
        columns = std::max(columns, int(f.size()));
        // Lines past the last row are dropped, but their fields still
        // count towards the widest line.
        if (fields.size() < ZPTable::kMaxRows)
            fields.append(std::move(f));
    }

    // At least 1 x 1: a lone line feed is one line without fields. setSize clamps the rest, so 100
    // lines make 64 rows.
    table.setSize(std::max(1, int(lines.size())), std::max(1, columns), true);
    for (int r = 0; r < std::min(int(fields.size()), int(table.rows)); ++r) {
        const QVector<QStringRef> &f = fields.at(r);
        for (int c = 0; c < std::min(int(f.size()), int(table.columns)); ++c) {
            // Trimming also removes a carriage return left before the line feed.
            const QString t = f.at(c).trimmed().toString();
            if (!t.isEmpty())
                table.cells[table.cellIndex(r, c)].text = t;
        }
    }
    table.applyDefaults(defaults);
    return table;
}

ZPTable makeTableFromTextWithDefaults(const QString &text, bool useSeparatorChar)
{
    return makeTableFromText(text, AppRecord<ZPTableDefaults>::get(), useSeparatorChar);
}
