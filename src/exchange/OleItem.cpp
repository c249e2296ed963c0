/*
 * Initialises an item's export options and repairs null sizes.
 */
#include "exchange/OleItem.h"

OleItem::OleItem()
{
    initImageExportOptions(exportOptions, 0);
}

void OleItem::checkExportOptions()
{
    // One null size is enough to rerun the constructor's initialisation.
    if (exportOptions.axisSize.isNull() || exportOptions.frameSize.isNull())
        initImageExportOptions(exportOptions, 0);
}
