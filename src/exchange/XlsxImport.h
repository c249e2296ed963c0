#pragma once

#include <QString>

// A zipped XML workbook ("xlsx") into new data windows, one per sheet
// that holds a value, each named after its sheet. True on failure (the
// open routine reports it); the windows completed before a failure stay
// open.
bool importXlsxWorkbook(const QString &path);
