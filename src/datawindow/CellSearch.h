#pragma once

#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"

#include <QString>
#include <QVector>

class Worksheet;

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
    CellSearch(const Worksheet &sheet, const QString &text, bool caseSensitive, bool wholeWords);

    bool matches(int row, int column) const;

    // The scan from start over range (ends of -1: the last row or column;
    // everything clamped into the sheet, the start into the range). Forward
    // it reads each row left to right from the start row down, backward
    // right to left from the start row up; skipStart begins after (before)
    // the start cell. With wrap, a scan that finds nothing reads the whole
    // range once more from its first (last) cell, the start included.
    // Answers whether a cell matched, and found.
    bool scan(DataTableCell start, DataTableCellRange range, bool backward, bool wrap, bool skipStart,
              DataTableCell &found) const;

    // Whether any cell of the column could match.
    bool columnCanMatch(int column) const;

private:
    bool scanOnce(const DataTableCell &start, const DataTableCellRange &range, bool backward, bool skipStart,
                  DataTableCell &found) const;
    bool textMatches(const QString &cellText) const;

    const Worksheet &m_sheet;
    QString m_text;
    Qt::CaseSensitivity m_case;
    bool m_wholeWords;
    // Per column of the sheet, whether a cell of it could match.
    QVector<bool> m_candidate;
};
