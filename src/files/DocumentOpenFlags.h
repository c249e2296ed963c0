#pragma once

#include <QFlags>

// How a document is opened or imported.
enum class OpenFlag {
    ShowImportDialog = 0x1,   // text: the text format dialog first
    AskIfNoSuffix = 0x2,      // a file without suffix is read as text only when the user agrees
    PrintAfterOpen = 0x4,
    Merge = 0x8               // into the front data window
};
Q_DECLARE_FLAGS(OpenFlags, OpenFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(OpenFlags)
