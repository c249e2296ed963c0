#pragma once

#include "exchange/XlsxImportState.h"
#include "exchange/XlsxSheetTarget.h"

#include <minizip/unzip.h>

// Reads an open xlsx archive into a target, one window per sheet that
// holds a value: the workbook part, its relationships, the shared strings
// and the styles, then each sheet twice (the first pass finds its range
// and title row, the second stores its cells). A sheet's part is the one
// its relationship names when the archive holds it, else
// "xl/worksheets/sheet<n>.xml".
class XlsxWorkbookReader
{
public:
    // True on failure: the directory unreadable, the styles missing or
    // damaged, a sheet's part missing, damaged or not well-formed. The
    // sheets completed before stay with the target.
    bool read(unzFile zip, XlsxSheetTarget &target);

    const XlsxBook &book() const { return m_book; }
    // The cells of the sheets read that held a formula without a value.
    int formulasWithoutValue() const { return m_formulasWithoutValue; }

private:
    XlsxBook m_book;
    int m_formulasWithoutValue = 0;
};
