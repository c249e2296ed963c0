/*
 * Loads the parts shared by the whole book first, because storing a cell looks up its shared
 * string and format there. Each sheet is then scanned and imported through one XlsxSheetState,
 * which carries the range and title bit between the passes.
 */
#include "exchange/XlsxWorkbookReader.h"

#include "exchange/XlsxBookParts.h"
#include "exchange/XlsxSheetParts.h"
#include "exchange/XlsxZip.h"

#include <QHash>

namespace {

bool scanFailed(XlsxPartParser::Result result)
{
    // The scan stops itself at the first value below the first row, so that result is a success
    // here.
    return result != XlsxPartParser::Result::Done && result != XlsxPartParser::Result::StoppedByCallback;
}

} // namespace

bool XlsxWorkbookReader::read(unzFile zip, XlsxSheetTarget &target)
{
    m_book = XlsxBook();
    ZipEntryList entries;
    if (zipListEntries(entries, zip))
        return true;
    // These parts may be missing or damaged: what they gave is kept.
    readXlsxWorkbook(zip, m_book.workbook);
    QHash<QByteArray, QByteArray> relations;
    readXlsxRelationships(zip, relations);
    readXlsxSharedStrings(zip, m_book.shared);
    if (readXlsxStyles(zip, m_book.styles) != XlsxPartParser::Result::Done)
        return true;

    const QVector<XlsxSheetEntry> &sheets = m_book.workbook.sheets;
    XlsxSheetState sheet;
    for (int n = 0; n < sheets.size(); ++n) {
        QByteArray part = relations.value(sheets.at(n).relationId);
        // The fallback goes by list position: the third sheet, n == 2, becomes sheet3.xml.
        if (part.isEmpty() || !zipHasEntry(zip, part.constData()))
            part = "xl/worksheets/sheet" + QByteArray::number(n + 1) + ".xml";
        if (scanFailed(scanXlsxSheet(zip, part.constData(), sheet)))
            return true;
        // The marker survives only when the dimension covers just row 1 and no value cell was met.
        if (!(sheet.bits & XlsxSheetState::RangeRead) || (sheet.bits & XlsxSheetState::FirstRowMarker))
            continue;
        if (!target.beginSheet(sheets.at(n).name))
            continue;
        if (importXlsxSheet(zip, part.constData(), m_book, sheet, target) != XlsxPartParser::Result::Done) {
            target.abandonSheet();
            return true;
        }
        m_formulasWithoutValue += sheet.formulasWithoutValue;
        target.completeSheet();
    }
    return false;
}
