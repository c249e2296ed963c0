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

private:
    XlsxBook m_book;
};
