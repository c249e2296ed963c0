#pragma once

#include "core/MacFontTable.h"
#include "objects/TableLabelOptions.h"

#include <QSize>

class QPaintDevice;

// What the records built for writing take from the document and the
// application besides the objects themselves.
struct CarbonWriteContext
{
    // The document's font table, which the table cells' fonts are numbered by.
    MacFontTable fonts;
    // The plot's text settings, for laying tables out.
    TableLabelOptions tableLabelOptions;
    // Measures the table layout; the screen's metrics when null.
    QPaintDevice *device = nullptr;
    // The application's measurement units and page rectangle, which the
    // layout items carry.
    bool metricUnits = false;
    QSize pageSize;
};
