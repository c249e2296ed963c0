#pragma once

#include "exchange/ExcelFormatTable.h"
#include "exchange/XlsxTextBuffer.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// What the parts of one xlsx workbook leave for its sheets: the sheets,
// the date system, the shared strings and the styles; and the state of
// the sheet being read.

struct XlsxSheetEntry
{
    QString name;
    // The r:id that names the sheet's part in the workbook's relationships.
    QByteArray relationId;
};

struct XlsxWorkbookInfo
{
    // More sheets than data windows can ever open are not kept.
    static constexpr int MaxSheets = 1000;
    QVector<XlsxSheetEntry> sheets;
    int date1904 = 0;
    int dateCompatibility = 1;
};

// One cell format or cell-style format of the styles part.
struct XlsxStyleEntry
{
    qint16 numFmtId = 0;
    qint16 applyNumberFormat = 0;
    qint16 xfId = 0;
};

struct XlsxStyles
{
    static constexpr int MaxEntries = 512;

    ExcelFormatTable formats = ExcelFormatTable::withXlsxBuiltins();
    // The kept entries (at most MaxEntries) and how many the part holds.
    QVector<XlsxStyleEntry> cellStyleFormats;
    QVector<XlsxStyleEntry> cellFormats;
    int cellStyleFormatCount = 0;
    int cellFormatCount = 0;
};

struct XlsxSharedStrings
{
    // Bounds on what a tiny archive can make us hold.
    static constexpr int MaxStrings = 16 * 1024 * 1024;
    static constexpr qint64 MaxCharacters = 64 * 1024 * 1024;

    QVector<QString> strings;
    qint64 characters = 0;
};

struct XlsxBook
{
    XlsxWorkbookInfo workbook;
    XlsxSharedStrings shared;
    XlsxStyles styles;
};

// The t attribute of a cell.
enum class XlsxCellType {
    Boolean = 0,
    Date = 1,
    Error = 2,
    InlineString = 3,
    Number = 4,
    SharedString = 5,
    FormulaString = 6,
    Other = 7,
};
XlsxCellType xlsxCellType(const char *t);

// The cell being parsed.
struct XlsxCell
{
    // NumberRead: the value's bytes were read straight into number (a
    // number, or a shared string's index) and text is left empty.
    // HasFormula: an "f" element; a formula without a "v" has no value
    // stored (a library that computes nothing wrote it).
    enum Flag { StyleGiven = 1, TypeGiven = 2, HasValue = 4, NumberRead = 8, HasFormula = 16 };
    int flags = 0;
    int row = 0;
    int column = 0;
    int style = 0;
    XlsxCellType type = XlsxCellType::Other;
    QString text;
    double number = 0;
};

struct XlsxColumnStyle
{
    int first = 0;
    int last = 0;
    int style = 0;
    bool hasStyle = false;
};

// Rows and columns 0-based.
struct XlsxRange
{
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    bool valid = false;
};

struct XlsxSheetState
{
    enum Bit {
        ValueCellMet = 0x2,
        FirstRowMarker = 0x4, // the used range is the single cell A1
        TitleRow = 0x8,
        StoppedByCallback = 0x10,
        RangeRead = 0x20,
    };
    static constexpr int MaxColumnStyles = 1000;

    int bits = 0;
    XlsxRange range;
    // No dimension element: the range comes from the cells.
    bool rangeFromCells = false;
    QVector<XlsxColumnStyle> columns;
    int rowCustomFormat = 0;
    int rowStyle = 0;
    // The r attribute of a row and of a cell is optional: a row without it
    // is the one after the previous row, a cell without it the one after
    // the previous cell of its row (0-based; -1 before the first).
    int previousRow = -1;
    int previousColumn = -1;
    XlsxCell cell;
    XlsxTextBuffer buffer;
    // Cells of the import pass with a formula and no value.
    int formulasWithoutValue = 0;
};

// The row after the previous one, for a row element; its r, when it has a
// usable one, says which row it is.
void startXlsxRow(XlsxSheetState &sheet, const char *r);
// Where a cell without a reference goes: after the previous cell of its
// row; a cell with one moves the place on.
void placeXlsxCell(XlsxSheetState &sheet, const char *r);

// Column and row (both 0-based) of a reference such as "B12"; false when
// it lacks letters or digits. Either is bounded (letters and digits past
// any sheet saturate) so that a long reference cannot overflow.
bool parseCellReference(const char *text, int &row, int &column, const char **end = nullptr);
// "A1:C9" or "B2"; a single reference leaves the last row and column 0.
bool parseCellRange(const char *text, XlsxRange &range);

// The format slot of a cell: its own style, the row's (customFormat),
// its column's; through the cell format to a number format id, and that
// id's first slot. Slot 0 (general) wherever a step finds nothing.
int cellNumberFormat(const XlsxStyles &styles, const XlsxSheetState &sheet, const XlsxCell &cell);
