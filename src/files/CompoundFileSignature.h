#pragma once

#include <QByteArray>
#include <QString>

// The eight bytes that open every OLE2 compound file, the container of the
// binary workbooks from Excel 5 on.
QByteArray compoundFileSignature();

// Whether the file exists, opens for reading and starts with the
// signature. The open dispatcher uses it to choose between the two binary
// workbook readers; the compound-file reader trusts it.
bool isCompoundFile(const QString &path);
