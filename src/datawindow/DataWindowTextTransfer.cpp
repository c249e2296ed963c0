/*
 * Turns a block of cells into lines of separated text, and puts such text into a data window. Both
 * directions take their separators from textSyntaxChars. Pasting goes in stages: measure the text,
 * make room by adding rows and columns and shifting filled rows down, parse the fields into
 * StagedColumns, then place them together. The push calls on the window stand on both sides of
 * that work, with the current cell set again last. True from pasteText means that it gave up early
 * or that a staging step reported failure.
 */
#include "datawindow/DataWindowTextTransfer.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/TextSyntaxChars.h"
#include "data/NumberFormatting.h"
#include "datawindow/DataWindow.h"
#include "datawindow/StagedColumns.h"

#include <QVector>

#include <algorithm>

namespace {

// ErrorStrings numbers.
constexpr int TooLargeMessage = 17;

// The longest text a copy makes, in characters.
constexpr qint64 MaxTextLength = 0x18000000;

} // namespace

QString cellRangeText(const DataWindow &window, int startRow, int startColumn, int endRow, int endColumn,
                      bool withTitles)
{
    const Worksheet &sheet = *window.worksheet();
    // The corners are changed in place, so all the loops below run on the clamped cells.
    sheet.clampCell(startRow, startColumn);
    sheet.clampCell(endRow, endColumn);
    const TextSyntaxChars &chars = *textSyntaxChars();
    const QChar tab = chars.tab;
    const QString lineEnd = chars.lineEnd;

    struct Source
    {
        // A bare pointer, valid only as long as held keeps its reference to the column.
        const AbstractDataColumn *column;
        NumberFormat format;
        int type;
    };
    QVector<Source> sources;
    QVector<DataColumnPtr> held;
    for (int c = startColumn; c <= endColumn; ++c) {
        const DataColumnPtr col = sheet.column(c);
        held.append(col);
        // Format and type are looked up once per column instead of once per cell. A missing column
        // gets a null pointer and gives empty fields, so the later columns keep their places.
        sources.append({col.data(), col ? NumberFormat(col->info) : NumberFormat(), col ? col->type() : 0});
    }

    QString text;
    if (withTitles) {
        for (int c = startColumn; c <= endColumn; ++c) {
            text += sheet.columnName(c);
            if (c < endColumn)
                text += tab;
        }
        text += lineEnd;
    }
    for (int r = startRow; r <= endRow; ++r) {
        for (int k = 0; k < sources.size(); ++k) {
            const Source &s = sources.at(k);
            // A row past the column's end or without a value adds no text, but its separator still
            // follows.
            if (s.column && r < s.column->rowCount() && s.column->hasValue(r)) {
                if (s.type == AbstractDataColumn::TextType)
                    text += s.column->text(r);
                else
                    text += formatColumnValue(s.column->value(r), s.format, s.type);
            }
            if (k + 1 < sources.size())
                text += tab;
        }
        // The last row gets no line end, while the title line above has one even when a single row
        // follows.
        if (r < endRow)
            text += lineEnd;
        // Tested once per row, so the text can pass the limit by part of a row before it is
        // dropped whole for a null string.
        if (text.size() >= MaxTextLength) {
            showMessage(TooLargeMessage);
            return QString();
        }
    }
    return text;
}

bool pasteText(DataWindow &window, QString text, bool withTitles)
{
    const Worksheet &sheet = *window.worksheet();
    DataTableCellRange selection = sheet.selectionRange();
    sheet.clampRange(selection);
    // A copy, taken before anything moves, so that the same cell can be set again at the end.
    const DataTableCell current = sheet.currentCell();
    window.pushClearCurrentCell(current, false, true);
    window.pushClearSelection(selection);
    window.pushDataRestored(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    window.pushHeaderRestored(0, sheet.columnCount() - 1);
    const bool singleCell =
        selection.startRow == selection.endRow && selection.startColumn == selection.endColumn;
    // This must come before the search for the last filled row, which has to see the table as the
    // deletion leaves it. A single cell is deleted only in overwrite mode; otherwise what it holds
    // is shifted down with the rows below.
    if (!singleCell || appSettings().overwriteMode)
        window.deleteCellRange(selection.startRow, selection.startColumn, selection.endRow, selection.endColumn);

    // Line ends are read as normalizeLineEnds turns them into line feeds,
    // without making a normalised copy of what may be a very long text:
    // with any CR LF pair in the text, a pair ends a line and a lone CR is
    // text; without one, CR ends lines as LF does. A last line without its
    // line end counts all the same.
    const TextSyntaxChars &chars = *textSyntaxChars();
    const char16_t tab = chars.tab.unicode();
    const char16_t lineFeed = chars.lineFeed.unicode();
    const char16_t carriageReturn = chars.carriageReturn.unicode();
    const QString pair = QString(chars.carriageReturn) + chars.lineFeed;
    const bool pairs = text.contains(pair);
    // Both pointers look into text's own buffer, so text must not be changed while the parsing
    // below uses them.
    const QChar *const begin = text.constData();
    const QChar *const end = begin + text.size();
    // The length of the line end at q, 0 when none stands there.
    auto lineEndAt = [&](const QChar *q) -> int {
        const char16_t ch = q->unicode();
        if (ch == lineFeed)
            return 1;
        if (ch != carriageReturn)
            return 0;
        // With "a", CR LF, "b", CR, "c" there are two lines, and the lone CR stays inside the
        // second field. A lone line feed ends a line in either case.
        if (!pairs)
            return 1;
        return q + 1 < end && q[1].unicode() == lineFeed ? 2 : 0;
    };

    // One pass counts lines and the widest line before anything is made.
    qint64 lines = 0;
    qint64 widest = 0;
    {
        qint64 tabs = 0;
        bool ended = false;
        for (const QChar *q = begin; q < end; ++q) {
            ended = false;
            if (q->unicode() == tab) {
                ++tabs;
            } else if (const int n = lineEndAt(q)) {
                ++lines;
                widest = std::max(widest, tabs);
                tabs = 0;
                // The loop steps over one character itself, so only the rest of a pair is skipped
                // here.
                q += n - 1;
                ended = true;
            }
        }
        // Text that ends in a line end has no further line, but empty text counts as one line with
        // one field.
        if (!ended) {
            ++lines;
            widest = std::max(widest, tabs);
        }
    }
    const qint64 fields = widest + 1;
    const qint64 dataRows = withTitles ? lines - 1 : lines;
    const int startRow = selection.startRow;
    const int startColumn = selection.startColumn;
    qint64 lastColumn = startColumn + fields - 1;

    const int filled = sheet.lastFilledRow(startRow, -1, startColumn,
                                            int(std::min<qint64>(lastColumn, sheet.columnCount() - 1)), false);
    // Filled rows are kept below the pasted ones. With start row 2, last filled row 5 and 3 data
    // rows, old rows 2 to 5 move to 5 to 8, so 9 rows are needed; with nothing filled from row 2
    // on, 5 are enough.
    const qint64 needed = filled < startRow ? dataRows + startRow : dataRows + filled + 1;
    if (needed > sheet.rowCount()) {
        window.appendRows(int(std::min<qint64>(needed - sheet.rowCount(), Worksheet::MaxRows)));
        // Too few rows ends the paste before any row is shifted, whereas too few columns below
        // only cuts off the fields on the right.
        if (needed > sheet.rowCount())
            return true;
    }
    if (lastColumn >= sheet.columnCount()) {
        window.appendColumns(int(std::min<qint64>(lastColumn - sheet.columnCount() + 1, Worksheet::MaxColumns)));
        if (lastColumn >= sheet.columnCount())
            lastColumn = sheet.columnCount() - 1;
    }
    // Only the columns that receive fields are shifted; the others keep their rows where they are.
    if (filled >= startRow && dataRows > 0)
        window.pushShiftRowsDown(startRow, filled, int(dataRows), startColumn, int(lastColumn), true);

    // Only the fields that land in a column of the window are kept.
    const int used = int(lastColumn) - startColumn + 1;
    StagedColumns staging;
    if (staging.create(used, int(dataRows)))
        return true;

    bool result = false;
    const QChar *p = begin;
    // The end of the field at from: a tab, a line end or the end of the text.
    auto fieldEnd = [&](const QChar *from) {
        while (from < end && from->unicode() != tab && !lineEndAt(from))
            ++from;
        return from;
    };
    // Past the separator at q.
    auto after = [&](const QChar *q) { return q == end ? end : q + (q->unicode() == tab ? 1 : lineEndAt(q)); };
    if (withTitles) {
        for (int k = 0; p < end; ++k) {
            const QChar *q = fieldEnd(p);
            // Titles beyond the last used column are still read past, so that p reaches the first
            // data line.
            if (k < used)
                staging.setName(k, QString(p, int(q - p)));
            const bool lineEnded = q == end || q->unicode() != tab;
            p = after(q);
            if (lineEnded)
                break;
        }
    }

    const NumberChars number = numberChars();
    int row = 0;
    int k = 0;
    while (row < dataRows && p < end) {
        const QChar *q = fieldEnd(p);
        const int length = int(q - p);
        // An empty field, or a lone decimal or bullet character, stands for no value: nothing is
        // stored, but the field still takes up its column.
        const bool noValue =
            length == 0 || (length == 1 && (p->unicode() == number.decimal || p->unicode() == number.bullet));
        if (k < used && !noValue) {
            // A failed store ends the parsing, yet what was staged before it is still placed
            // below.
            if (staging.store(k, row, QString(p, length), sheet.columnType(startColumn + k))) {
                result = true;
                break;
            }
        }
        if (q == end)
            break;
        if (q->unicode() == tab) {
            ++k;
        } else {
            ++row;
            k = 0;
        }
        p = after(q);
    }

    if (staging.place(window, startRow, startColumn, withTitles))
        result = true;

    // needed is one past the last row that the pasted and shifted cells reach, hence the minus
    // one.
    if (needed > 0)
        window.pushDataModified(0, startColumn, int(needed) - 1, int(lastColumn));
    if (withTitles)
        window.pushHeaderModified(startColumn, int(lastColumn));
    window.pushSetCurrentCell(current, true, true);
    return result;
}
