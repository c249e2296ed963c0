#include "datawindow/DataWindowTextTransfer.h"

#include "app/core/AppServices.h"
#include "app/core/AppSettings.h"
#include "app/core/TextHelpers.h"
#include "app/core/TextSyntaxChars.h"
#include "data/DateTimeRecogniser.h"
#include "data/NumberFormatting.h"
#include "datawindow/DataWindow.h"

#include <QVector>

#include <algorithm>

namespace {

// ErrorStrings numbers.
constexpr int TooLargeMessage = 17;

// The longest text a copy makes, in characters.
constexpr qint64 MaxTextLength = 0x18000000;

// One column of the text while it is read: its cells, and whether its
// first field with a value has decided its type.
struct StagingColumn
{
    DataColumnPtr column;
    bool decided = false;
    int type = AbstractDataColumn::FloatType;
    NumberFormat format;
};

} // namespace

QString cellRangeText(const DataWindow &window, int startRow, int startColumn, int endRow, int endColumn,
                      bool withTitles)
{
    window.clampCell(startRow, startColumn);
    window.clampCell(endRow, endColumn);
    const TextSyntaxChars &chars = *textSyntaxChars();
    const QChar tab = chars.tab;
    const QString lineEnd = chars.lineEnd;

    struct Source
    {
        const AbstractDataColumn *column;
        NumberFormat format;
        int type;
    };
    QVector<Source> sources;
    QVector<DataColumnPtr> held;
    for (int c = startColumn; c <= endColumn; ++c) {
        const DataColumnPtr col = window.column(c);
        held.append(col);
        sources.append({col.data(), col ? NumberFormat(col->info) : NumberFormat(), col ? col->type() : 0});
    }

    QString text;
    if (withTitles) {
        for (int c = startColumn; c <= endColumn; ++c) {
            text += window.columnName(c);
            if (c < endColumn)
                text += tab;
        }
        text += lineEnd;
    }
    for (int r = startRow; r <= endRow; ++r) {
        for (int k = 0; k < sources.size(); ++k) {
            const Source &s = sources.at(k);
            if (s.column && r < s.column->rowCount() && s.column->hasValue(r)) {
                if (s.type == AbstractDataColumn::TextType)
                    text += s.column->text(r);
                else
                    text += formatColumnValue(s.column->value(r), s.format, s.type);
            }
            if (k + 1 < sources.size())
                text += tab;
        }
        if (r < endRow)
            text += lineEnd;
        if (text.size() >= MaxTextLength) {
            showMessage(TooLargeMessage);
            return QString();
        }
    }
    return text;
}

bool pasteText(DataWindow &window, QString text, bool withTitles)
{
    DataTableCellRange selection = window.selectionRange();
    window.clampRange(selection);
    const DataTableCell current = window.currentCell();
    window.pushClearCurrentCell(current, false, true);
    window.pushClearSelection(selection);
    window.pushDataRestored(0, 0, window.rowCount() - 1, window.columnCount() - 1);
    window.pushHeaderRestored(0, window.columnCount() - 1);
    const bool singleCell =
        selection.startRow == selection.endRow && selection.startColumn == selection.endColumn;
    if (!singleCell || appSettings().overwriteMode)
        window.deleteCellRange(selection.startRow, selection.startColumn, selection.endRow, selection.endColumn);

    normalizeLineEnds(text);
    ensureTrailingLineFeed(text);
    const TextSyntaxChars &chars = *textSyntaxChars();
    const char16_t tab = chars.tab.unicode();
    const char16_t lineFeed = chars.lineFeed.unicode();

    // One pass counts lines and the widest line before anything is made.
    qint64 lines = 0;
    qint64 widest = 0;
    {
        qint64 tabs = 0;
        for (const QChar ch : qAsConst(text)) {
            if (ch.unicode() == tab) {
                ++tabs;
            } else if (ch.unicode() == lineFeed) {
                ++lines;
                widest = std::max(widest, tabs);
                tabs = 0;
            }
        }
    }
    const qint64 fields = widest + 1;
    const qint64 dataRows = withTitles ? lines - 1 : lines;
    const int startRow = selection.startRow;
    const int startColumn = selection.startColumn;
    qint64 lastColumn = startColumn + fields - 1;

    const int filled = window.lastFilledRow(startRow, -1, startColumn,
                                            int(std::min<qint64>(lastColumn, window.columnCount() - 1)), false);
    const qint64 needed = filled < startRow ? dataRows + startRow : dataRows + filled + 1;
    if (needed > window.rowCount()) {
        window.appendRows(int(std::min<qint64>(needed - window.rowCount(), DataWindow::MaxRows)));
        if (needed > window.rowCount())
            return true;
    }
    if (lastColumn >= window.columnCount()) {
        window.appendColumns(int(std::min<qint64>(lastColumn - window.columnCount() + 1, DataWindow::MaxColumns)));
        if (lastColumn >= window.columnCount())
            lastColumn = window.columnCount() - 1;
    }
    if (filled >= startRow && dataRows > 0)
        window.pushShiftRowsDown(startRow, filled, int(dataRows), startColumn, int(lastColumn), true);

    // Only the fields that land in a column of the window are kept.
    const int used = int(lastColumn) - startColumn + 1;
    QVector<StagingColumn> staging(used);
    for (StagingColumn &s : staging) {
        s.column = createUntitledColumn(AbstractDataColumn::FloatType, int(dataRows));
        if (!s.column || s.column->rowCount() != dataRows)
            return true;
    }

    bool result = false;
    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    auto fieldEnd = [&](const QChar *from) {
        while (from < end && from->unicode() != tab && from->unicode() != lineFeed)
            ++from;
        return from;
    };
    if (withTitles) {
        for (int k = 0; p < end; ++k) {
            const QChar *q = fieldEnd(p);
            if (k < used)
                staging[k].column->info.setName(QString(p, int(q - p)));
            const bool lineEnded = q == end || q->unicode() == lineFeed;
            p = q < end ? q + 1 : end;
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
        const bool noValue =
            length == 0 || (length == 1 && (p->unicode() == number.decimal || p->unicode() == number.bullet));
        if (k < used && !noValue) {
            StagingColumn &s = staging[k];
            QString field(p, length);
            if (!s.decided) {
                int code = 0;
                bool isTime = false;
                int type = recognizeDateText(field, code, isTime);
                const int target = window.columnType(startColumn + k);
                if (target == AbstractDataColumn::TextType)
                    type = AbstractDataColumn::TextType;
                else if (type == AbstractDataColumn::FloatType
                         && (target == AbstractDataColumn::DoubleType || target == AbstractDataColumn::LongType))
                    type = AbstractDataColumn::DoubleType;   // a float would round what the target keeps
                if (DataWindow::convertColumn(s.column, type)) {
                    result = true;
                    break;
                }
                if (type == AbstractDataColumn::TimeType) {
                    if (isTime) {
                        s.column->info.setTimeFormat(code);
                        s.column->info.setFlags(NumberFormat::UseTimeFormat);
                    } else {
                        s.column->info.setDateFormat(code);
                        s.column->info.clearFlags(NumberFormat::UseTimeFormat);
                    }
                }
                s.decided = true;
                s.type = type;
                s.format = s.column->info;
            }
            if (s.type == AbstractDataColumn::TextType)
                s.column->setText(row, field);
            else
                s.column->setValue(row, parseColumnValue(std::move(field), s.format, s.type));
            s.column->setHasValue(row);
        }
        if (q == end)
            break;
        if (q->unicode() == tab) {
            ++k;
        } else {
            ++row;
            k = 0;
        }
        p = q + 1;
    }

    for (int k2 = 0; k2 < used; ++k2) {
        const int j = startColumn + k2;
        const StagingColumn &s = staging.at(k2);
        const int stagedType = s.column->type();
        const int combined = combineColumnTypes(stagedType, window.columnType(j));
        if (window.changeColumnType(j, combined, true)) {
            result = true;
            break;
        }
        if (withTitles)
            window.pushSetColumnName(j, s.column->info.name);
        NumberFormat format = window.columnNumberFormat(j);
        if (stagedType == AbstractDataColumn::TimeType) {
            if (s.column->info.flags & NumberFormat::UseTimeFormat) {
                format.setTimeFormat(s.column->info.timeFormat);
                if (combined == AbstractDataColumn::TimeType)
                    format.setFlags(NumberFormat::UseTimeFormat);
            } else {
                format.setDateFormat(s.column->info.dateFormat);
                if (combined == AbstractDataColumn::TimeType)
                    format.clearFlags(NumberFormat::UseTimeFormat);
            }
        }
        window.pushSetColumnNumberFormat(j, format);
        window.pushReplaceColumnData(j, startRow, s.column);
    }

    if (needed > 0)
        window.pushDataModified(0, startColumn, int(needed) - 1, int(lastColumn));
    if (withTitles)
        window.pushHeaderModified(startColumn, int(lastColumn));
    window.pushSetCurrentCell(current, true, true);
    return result;
}
