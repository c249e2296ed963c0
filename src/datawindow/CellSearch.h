#pragma once

#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"

#include <QFlags>
#include <QString>
#include <QVector>

class Worksheet;

// How a search for a text reads the cells: CaseSensitive and WholeWords
// decide what a cell must hold; Backward reads right to left and up,
// Wrap reads the whole range once more when nothing was found, SkipStart
// begins after (before) the start cell, and WithinSelection keeps the
// search to a selection of more than one cell.
enum class FindOption : int {
    CaseSensitive = 0x01,
    WholeWords = 0x02,
    Backward = 0x04,
    Wrap = 0x08,
    SkipStart = 0x10,
    WithinSelection = 0x20
};
Q_DECLARE_FLAGS(FindOptions, FindOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FindOptions)

// The search for a text among the cells of a worksheet, as the grid shows
// them: a text cell by its text, a number by its value formatted by the
// column's number format and type. A cell without a value never matches;
// masked cells are searched like any other. With whole words the cell's
// text must be the search text, else it must hold it.
//
// A number column whose formatted values can never hold a character of the
// search text (a letter, say) is passed over without formatting a cell, so
// a search for a name costs the text columns alone.
class CellSearch
{
public:
    // Of the options, CaseSensitive and WholeWords.
    CellSearch(const Worksheet &sheet, const QString &text, FindOptions options);

    bool matches(int row, int column) const;

    // The scan from start over range (ends of -1: the last row or column;
    // everything clamped into the sheet, the start into the range). Forward
    // it reads each row left to right from the start row down, Backward
    // right to left from the start row up; SkipStart begins after (before)
    // the start cell. With Wrap, a scan that finds nothing reads the whole
    // range once more from its first (last) cell, the start included.
    // Answers whether a cell matched, and found.
    bool scan(DataTableCell start, DataTableCellRange range, FindOptions options, DataTableCell &found) const;

    // Whether any cell of the column could match.
    bool columnCanMatch(int column) const;

private:
    // Of the options, Backward and SkipStart.
    bool scanOnce(const DataTableCell &start, const DataTableCellRange &range, FindOptions options,
                  DataTableCell &found) const;
    bool textMatches(const QString &cellText) const;

    const Worksheet &m_sheet;
    QString m_text;
    Qt::CaseSensitivity m_case;
    bool m_wholeWords;
    // Per column of the sheet, whether a cell of it could match.
    QVector<bool> m_candidate;
};
