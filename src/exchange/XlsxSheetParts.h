#pragma once

#include "exchange/XlsxImportState.h"
#include "exchange/XlsxPartParser.h"
#include "exchange/XlsxSheetTarget.h"

// The two passes over one sheet part. The first finds the used range
// (from "dimension"; without one, from the first row with a value, column
// A on) and whether its first row is a title row, and stops at the first
// value cell below that row. The import pass stores every cell, growing
// the window for cells past the range.

XlsxPartParser::Result scanXlsxSheet(unzFile zip, const char *partName, XlsxSheetState &sheet);
// The sheet state of the first pass: its range and title bit are kept.
XlsxPartParser::Result importXlsxSheet(unzFile zip, const char *partName, const XlsxBook &book,
                                       XlsxSheetState &sheet, XlsxSheetTarget &target);

// The cell just parsed, handed on to the target: its window place (cells
// outside the window's limits are passed over), its format, and its value
// as text or number ("s" cells look up their shared string; dates become
// seconds since 1904).
void storeXlsxCell(const XlsxBook &book, const XlsxSheetState &sheet, XlsxSheetTarget &target);
