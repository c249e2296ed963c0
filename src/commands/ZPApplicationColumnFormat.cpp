// The Data menu's column format window: made on its first show, afterwards
// only shown and hidden, with its menu entry (action 108) checked to match.

#include "app/ZPApplication.h"

#include "app/MainSubWindow.h"
#include "datawindow/ColumnFormat.h"

#include <QAction>

void ZPApplication::Data_ShowHideColumnFormat(bool show)
{
    if (show && !columnFormatRef) {
        addWindow(new ColumnFormat, false);
        // A small title bar with a close button, above the documents.
        if (auto *sub = qobject_cast<MainSubWindow *>(columnFormatRef.data())) {
            sub->setWindowFlags(Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint
                                | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        }
    }
    ColumnFormat *window = columnFormatWindow();
    if (!window) {
        if (QAction *a = action(108))
            a->setChecked(false);
        if (!show)
            raiseDocumentWindow(frontDocumentWindow());
        return;
    }
    window->checkColumnFormatMenu(show);
    if (!show) {
        window->hideTheWindow();
        raiseDocumentWindow(frontDocumentWindow());
        return;
    }
    restoreFrontWindow();
    window->showTheWindow();
    window->doUpdateAllControls();
    // The data window it describes keeps the keyboard.
    if (WindowBase *data = frontWindow(WindowKind::Data, WindowFilter::VisibleOnly))
        raiseDocumentWindow(data);
}
