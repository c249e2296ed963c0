#pragma once

#include "core/ImageExportOptions.h"

#include <QString>

// One embedded or linked plot of the embedding server, by its OLE id.
struct OleItem
{
    QString name;      // "embedded object" or a linked file's path; empty for a copy
    QString docName;   // the container document's name
    ImageExportOptions exportOptions;   // how the item is drawn, measured and saved
    int windowId = -1;                  // the plot window that shows it
    bool embedded = false;
    bool linked = false;
    bool copyOnly = false;   // made for one clipboard copy; dropped when it is done
    bool loaded = false;     // a load request was handled for it
    bool closing = false;    // its window is being closed through the bridge

    OleItem();
    // Back to the default export options when either size is null.
    void checkExportOptions();
};
