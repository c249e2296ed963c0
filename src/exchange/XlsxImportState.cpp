/*
 * Works out where a sheet's rows and cells lie and which number format a cell has. The place of
 * the previous row and cell is kept in XlsxSheetState, so startXlsxRow and placeXlsxCell have to
 * run in the order of the elements, a row before its cells. cellNumberFormat may search the column
 * styles by the cell's column, so the cell must have been placed by then.
 */
#include "exchange/XlsxImportState.h"

#include <cstring>

namespace {

// Past any sheet's size, yet far from overflowing.
constexpr int MaxReferenceColumn = 1 << 24;
constexpr int MaxReferenceRow = 1 << 28;

} // namespace

// Case matters, and a missing or empty t gives Other, not Number.
XlsxCellType xlsxCellType(const char *t)
{
    // Met on every cell: told apart by their bytes, not compared in turn.
    if (!t || !t[0])
        return XlsxCellType::Other;
    if (!t[1]) {
        switch (t[0]) {
        case 'b': return XlsxCellType::Boolean;
        case 'd': return XlsxCellType::Date;
        case 'e': return XlsxCellType::Error;
        case 'n': return XlsxCellType::Number;
        case 's': return XlsxCellType::SharedString;
        default: return XlsxCellType::Other;
        }
    }
    if (std::strcmp(t, "str") == 0)
        return XlsxCellType::FormulaString;
    if (std::strcmp(t, "inlineStr") == 0)
        return XlsxCellType::InlineString;
    return XlsxCellType::Other;
}

// Row and column are written only on success, but end is set on failure too. For "AB12" the
// letters give 1 * 26 + 2 = 28 and the digits 12, so column 27 and row 11.
bool parseCellReference(const char *text, int &row, int &column, const char **end)
{
    const char *p = text;
    int letters = 0;
    int col = 0;
    for (; p && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')); ++p, ++letters) {
        // Clearing bit 0x20 turns a lower-case ASCII letter into its capital, so "b" and "B" both
        // count as 2.
        const int letter = (*p & ~0x20) - 'A' + 1;
        // The bound is tested before multiplying, so the largest result is 16777215 * 26 + 26 =
        // 436207616, which fits an int.
        col = col >= MaxReferenceColumn ? MaxReferenceColumn : col * 26 + letter;
    }
    int digits = 0;
    int r = 0;
    for (; p && *p >= '0' && *p <= '9'; ++p, ++digits)
        r = r >= MaxReferenceRow ? MaxReferenceRow : r * 10 + (*p - '0');
    if (end)
        *end = p;
    if (letters == 0 || digits == 0 || r < 1)
        return false;
    row = r - 1;
    column = col - 1;
    return true;
}

void startXlsxRow(XlsxSheetState &sheet, const char *r)
{
    int row = sheet.previousRow < MaxReferenceRow ? sheet.previousRow + 1 : MaxReferenceRow;
    if (r) {
        // Digits only, bounded as a reference's are.
        int n = 0;
        int digits = 0;
        for (const char *p = r; *p >= '0' && *p <= '9'; ++p, ++digits)
            n = n >= MaxReferenceRow ? MaxReferenceRow : n * 10 + (*p - '0');
        // An r of "7" gives row 6; "0" or one without leading digits leaves the row after the
        // previous one.
        if (digits > 0 && n >= 1)
            row = n - 1;
    }
    sheet.previousRow = row;
    sheet.previousColumn = -1;
}

void placeXlsxCell(XlsxSheetState &sheet, const char *r)
{
    int row = 0;
    int column = 0;
    if (r && parseCellReference(r, row, column)) {
        sheet.cell.row = row;
        sheet.cell.column = column;
    } else {
        // Before any row has started previousRow is -1, which would be no valid row.
        sheet.cell.row = qMax(0, sheet.previousRow);
        sheet.cell.column = sheet.previousColumn < MaxReferenceColumn ? sheet.previousColumn + 1 : MaxReferenceColumn;
    }
    // A cell's reference may name another row than its row element did; later cells and rows
    // without an r then follow on from the cell.
    sheet.previousRow = sheet.cell.row;
    sheet.previousColumn = sheet.cell.column;
}

// On failure some fields may already be filled in, so only valid or the result tells whether the
// range can be used.
bool parseCellRange(const char *text, XlsxRange &range)
{
    range = XlsxRange();
    if (!text)
        return false;
    const char *p = nullptr;
    if (!parseCellReference(text, range.firstRow, range.firstColumn, &p))
        return false;
    if (*p == ':') {
        const char *q = nullptr;
        if (!parseCellReference(p + 1, range.lastRow, range.lastColumn, &q) || *q != '\0')
            return false;
    } else if (*p != '\0') {
        return false;
    }
    range.valid = true;
    return true;
}

int cellNumberFormat(const XlsxStyles &styles, const XlsxSheetState &sheet, const XlsxCell &cell)
{
    int style = -1;
    // The first source that applies decides alone: a cell's own style that is out of range gives
    // slot 0 and does not fall back on the row or column.
    if (cell.flags & XlsxCell::StyleGiven) {
        style = cell.style;
    } else if (sheet.rowCustomFormat != 0) {
        style = sheet.rowStyle;
    } else {
        for (const XlsxColumnStyle &c : sheet.columns) {
            if (c.hasStyle && cell.column >= c.first && cell.column <= c.last) {
                style = c.style;
                break;
            }
        }
    }
    // The entries past those kept are not known.
    if (style < 0 || style >= styles.cellFormatCount || style >= styles.cellFormats.size())
        return 0;
    const XlsxStyleEntry &format = styles.cellFormats.at(style);
    int id = 0;
    if (format.applyNumberFormat != 0) {
        id = format.numFmtId;
    } else {
        const int xf = format.xfId;
        if (xf < 0 || xf >= styles.cellStyleFormatCount || xf >= styles.cellStyleFormats.size())
            return 0;
        const XlsxStyleEntry &base = styles.cellStyleFormats.at(xf);
        if (base.applyNumberFormat == 0)
            return 0;
        // Only one step is taken from a cell format to its cell-style format; the latter's own
        // xfId is not followed.
        id = base.numFmtId;
    }
    return id == -1 ? 0 : styles.formats.firstSlotOf(id);
}
