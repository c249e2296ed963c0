#pragma once

#include <QString>

// The help page of the variable selection dialog: how columns become plot
// groups, the columns every plot type takes (from the dialog's own table,
// so the page never drifts from it) and the messages Plot can give.
class PlotSelectionHelp
{
public:
    // Where the page lies in the help folder.
    static QString page() { return QStringLiteral("/gallery/variable_selection_dialog.htm"); }
    static QString title() { return QStringLiteral("Variable Selection"); }
    // The page's body, without the frame of the help folder's pages.
    static QString bodyHtml();
};
