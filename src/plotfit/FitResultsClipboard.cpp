/*
 * Gathers a fit's text and table cells in one data object, so that a single clipboard replacement
 * offers both.
 */
#include "plotfit/FitResultsClipboard.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "datawindow/ResultReport.h"
#include "objects/TableClipboard.h"
#include "objects/ZPTable.h"

#include <QMimeData>

bool copyFitResults(const QString &text, const ZPTable &table)
{
    QMimeData *data = resultTextMimeData(text);
    // The table can go out without text; it then needs a data object of its own.
    if (!table.isEmpty()) {
        if (!data)
            data = new QMimeData;
        data->setData(appSettings().streamFormats.tableCellsMime, tableToClipboardBytes(table));
    }
    if (!data)
        return false;
    replaceClipboardData(data);
    return true;
}
