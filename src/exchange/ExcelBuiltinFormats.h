#pragma once

#include "exchange/ExcelFormatEntry.h"

#include <QVector>

// The number formats a workbook may use without defining them, by format
// id, in id order.
struct ExcelBuiltinFormat
{
    qint16 id;
    ExcelFormatEntry entry;
    // Only the zipped XML workbooks know the format by its id.
    bool xlsxOnly;
};

const QVector<ExcelBuiltinFormat> &excelBuiltinFormats();
