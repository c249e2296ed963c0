#pragma once

#include "exchange/XlsxImportState.h"
#include "exchange/XlsxPartParser.h"

#include <QHash>

// The parts an xlsx workbook's sheets depend on, each read into its share
// of the book.

// "xl/workbook.xml": the sheets in their order, the date system.
XlsxPartParser::Result readXlsxWorkbook(unzFile zip, XlsxWorkbookInfo &workbook);
// "xl/_rels/workbook.xml.rels": the part each relationship id names, as a
// path inside the archive.
XlsxPartParser::Result readXlsxRelationships(unzFile zip, QHash<QByteArray, QByteArray> &targets);
// "xl/sharedStrings.xml": the list grows as the strings arrive (the
// count the part states is not trusted).
XlsxPartParser::Result readXlsxSharedStrings(unzFile zip, XlsxSharedStrings &shared);
// "xl/styles.xml": number formats, cell-style formats, cell formats.
XlsxPartParser::Result readXlsxStyles(unzFile zip, XlsxStyles &styles);

// The archive path of a relationship's target, which is relative to "xl/"
// unless it starts with "/"; "." and ".." steps are resolved.
QByteArray xlsxPartPath(const QByteArray &target);
