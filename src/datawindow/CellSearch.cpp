/*
 * Finds a text among the cells of a sheet, comparing it with the text each cell shows. The
 * constructor decides once per column whether a match is possible at all; scan then settles the
 * range and the start cell and runs scanOnce, a second time when wrapping. scanOnce walks the
 * possible columns and asks matches, which fetches or formats the cell's text and leaves the
 * comparison to textMatches. The sheet is held by reference and the per-column answers are not
 * renewed, so the sheet must outlive the search and keep its columns meanwhile.
 */
#include "datawindow/CellSearch.h"

#include "data/NumberFormatting.h"
#include "data/Worksheet.h"

#include <algorithm>

namespace {

// Every character a value of a float, double or long column can be shown
// with: digits, signs, the exponent letters, the decimal point and the
// group separator (either way round, as the use-comma swap leaves them).
QVector<char16_t> numberTextChars()
{
    const NumberChars c = numberChars();
    // The plain hyphen is listed beside the configured minus, so that a text typed with either one
    // passes. Repeated characters do no harm, as the list is only asked for membership.
    QVector<char16_t> chars = {c.decimal, c.group, c.plus, c.minus, c.exponent, c.exponentUpper, u'-'};
    for (char16_t d = 0; d < 10; ++d) {
        chars.append(char16_t(c.zero + d));
        chars.append(char16_t(u'0' + d));
    }
    return chars;
}

bool isNumberType(int type)
{
    return type == AbstractDataColumn::FloatType || type == AbstractDataColumn::DoubleType
        || type == AbstractDataColumn::LongType;
}

// Whether a shown number could hold the text: each of its characters must
// be one a number is written with (or, without case, equal to one when both
// are folded).
bool numberTextCouldHold(const QString &text, Qt::CaseSensitivity cs)
{
    // A necessary test, not a sufficient one: a text of two signs passes although no number may
    // show it, and the cells then decide. An empty text passes as well, which is why the
    // constructor tests for it separately.
    const QVector<char16_t> chars = numberTextChars();
    for (const QChar ch : text) {
        const auto same = [&](char16_t x) {
            return cs == Qt::CaseSensitive ? x == ch.unicode()
                                           : QChar::toCaseFolded(char32_t(x)) == QChar::toCaseFolded(char32_t(ch.unicode()));
        };
        if (std::none_of(chars.cbegin(), chars.cend(), same))
            return false;
    }
    return true;
}

} // namespace

CellSearch::CellSearch(const Worksheet &sheet, const QString &text, FindOptions options)
    : m_sheet(sheet)
    , m_text(text)
    , m_case(options.testFlag(FindOption::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive)
    , m_wholeWords(options.testFlag(FindOption::WholeWords))
{
    const int columns = sheet.columnCount();
    m_candidate.resize(columns);
    const bool numbersCouldHold = numberTextCouldHold(text, m_case);
    for (int c = 0; c < columns; ++c) {
        const AbstractDataColumn *col = sheet.columnList().at(c).get();
        // A missing column is never a candidate, which lets matches use the column pointer without
        // testing it again.
        m_candidate[c] = col && !text.isEmpty() && (numbersCouldHold || !isNumberType(col->type()));
    }
}

bool CellSearch::columnCanMatch(int column) const
{
    return column >= 0 && column < m_candidate.size() && m_candidate.at(column);
}

bool CellSearch::textMatches(const QString &cellText) const
{
    // The whole text of the cell has to be equal, not one word within it: "York" does not match a
    // cell holding "New York". The sizes are compared first, which settles most cells cheaply.
    if (m_wholeWords)
        return cellText.size() == m_text.size() && QString::compare(cellText, m_text, m_case) == 0;
    return cellText.indexOf(m_text, 0, m_case) >= 0;
}

bool CellSearch::matches(int row, int column) const
{
    if (!columnCanMatch(column))
        return false;
    const AbstractDataColumn *col = m_sheet.columnList().at(column).get();
    // The row is held against the column's own count, because scan goes by the row count of the
    // sheet.
    if (row < 0 || row >= col->rowCount() || !col->hasValue(row))
        return false;
    if (col->type() == AbstractDataColumn::TextType)
        return textMatches(col->text(row));
    return textMatches(formatColumnValue(col->value(row), col->info, col->type()));
}

bool CellSearch::scan(DataTableCell start, DataTableCellRange range, FindOptions options, DataTableCell &found) const
{
    const int rows = m_sheet.rowCount();
    const int columns = m_sheet.columnCount();
    if (rows <= 0 || columns <= 0 || m_text.isEmpty())
        return false;
    // The -1 has to be replaced before the clamping below, which would turn it into 0 and cut the
    // range down to the first row.
    if (range.endRow == -1)
        range.endRow = rows - 1;
    if (range.endColumn == -1)
        range.endColumn = columns - 1;
    range.startRow = std::clamp(range.startRow, 0, rows - 1);
    range.endRow = std::clamp(range.endRow, 0, rows - 1);
    range.startColumn = std::clamp(range.startColumn, 0, columns - 1);
    range.endColumn = std::clamp(range.endColumn, 0, columns - 1);
    // Besides rejecting a reversed range, this keeps the clamps of the start valid: std::clamp
    // needs its lower bound not to exceed the upper.
    if (range.startRow > range.endRow || range.startColumn > range.endColumn)
        return false;
    start.row = std::clamp(start.row, range.startRow, range.endRow);
    start.column = std::clamp(start.column, range.startColumn, range.endColumn);

    if (scanOnce(start, range, options, found))
        return true;
    if (!options.testFlag(FindOption::Wrap))
        return false;
    // The second reading takes the range's first (last) cell too.
    FindOptions again = options;
    // If the start cell holds the sole match, the first reading skips it and this one finds it.
    again.setFlag(FindOption::SkipStart, false);
    return scanOnce(again.testFlag(FindOption::Backward) ? range.endCell() : range.startCell(), range, again, found);
}

bool CellSearch::scanOnce(const DataTableCell &start, const DataTableCellRange &range, FindOptions options,
                          DataTableCell &found) const
{
    const bool backward = options.testFlag(FindOption::Backward);
    const int skip = options.testFlag(FindOption::SkipStart) ? 1 : 0;
    // Only the columns that could match are read at all.
    QVector<int> candidates;
    // Collected in ascending order, which the binary searches below rely on.
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        if (m_candidate.at(c))
            candidates.append(c);
    }
    if (candidates.isEmpty())
        return false;

    const auto matchAt = [&](int r, int c) {
        if (!matches(r, c))
            return false;
        found = DataTableCell(r, c);
        return true;
    };
    if (!backward) {
        for (int r = start.row; r <= range.endRow; ++r) {
            // The skip counts in the start row alone. With columns 0..3 and a start in column 3,
            // from becomes 4, no candidate is left in that row, and the reading goes on with the
            // next one.
            const int from = r == start.row ? start.column + skip : range.startColumn;
            auto it = std::lower_bound(candidates.cbegin(), candidates.cend(), from);
            for (; it != candidates.cend(); ++it) {
                if (matchAt(r, *it))
                    return true;
            }
        }
    } else {
        for (int r = start.row; r >= range.startRow; --r) {
            // From column 0 a skip gives -1; upper_bound then answers the beginning, and the row
            // is passed over.
            const int from = r == start.row ? start.column - skip : range.endColumn;
            // The candidates up to from, right to left.
            auto end = std::upper_bound(candidates.cbegin(), candidates.cend(), from);
            for (auto it = end; it != candidates.cbegin();) {
                --it;
                if (matchAt(r, *it))
                    return true;
            }
        }
    }
    return false;
}
