#pragma once

#include <QByteArray>
#include <QString>

// The eight bytes that open every OLE2 compound file, the container of the
// binary workbooks from Excel 5 on.
QByteArray compoundFileSignature();

// Whether the file exists, opens for reading and starts with the
// signature: the one test by which the open dispatcher chooses between
// the two binary workbook readers (the compound-file reader itself
// checks only what it reads).
bool isCompoundFile(const QString &path);
