#pragma once

#include "exchange/ExcelFormatEntry.h"

#include <QString>

// The value side of workbook import, shared by the binary and the zipped
// XML readers: what a format text asks for, the conversion of serial day
// numbers, and a number written as its format shows it.

// The kind a format text asks for (AbstractDataColumn::DoubleType or
// TimeType), with its code, digits and flags (see ExcelFormatEntry). Only
// the first section (up to ";") is read. "General" anywhere in the text, in
// any case, a blank text and one of literals alone give a double of general
// notation with digits not given. Digit placeholders give a fixed format
// (its decimals as digits; a fraction or a star makes them not given, and
// "%" adds two) or, with an exponent, a scientific one with the
// placeholders before it as digits. Otherwise the first date letter
// decides: day, month or year a date code (month names and a time part
// choose among them), hour or second a time code.
int parseExcelNumberFormat(const QString &text, qint16 &code, qint16 &digits, qint16 &flags);
ExcelFormatEntry excelFormatEntry(const QString &text);

// A serial day number as seconds since 1904-01-01 00:00, to the nearest
// second. Day 1462 of the 1900 date system is the origin; keepOrigin is
// for the 1904 system (day 0) and for time values, whose day count is the
// elapsed time itself.
void excelSerialToSeconds(double &value, bool keepOrigin);

// The number as its format shows it (column type = the entry's kind, digits
// not given as 7); empty without an entry.
QString formatImportedNumber(double value, const ExcelFormatEntry *entry);
