#include "dialogs/PlotSelectionHelp.h"

#include "core/AppServices.h"
#include "core/PlotTypeTable.h"
#include "dialogs/PlotSelectionLayout.h"
#include "dialogs/PlotSelectionRules.h"

#include <QStringList>

namespace {

// What the mode word adds to the columns of a type.
QString limitsOf(PlotSelectionMode::Flags mode)
{
    using namespace PlotSelectionMode;
    QStringList notes;
    if (mode & ModeOneGroup)
        notes << QStringLiteral("one group");
    if (mode & ModeOneY)
        notes << QStringLiteral("one Y column");
    if (mode & ModeTwoY)
        notes << QStringLiteral("at least two Y columns");
    if (mode & ModeOneSecond)
        notes << QStringLiteral("one Y2 column");
    if (mode & ModeX1X2)
        notes << QStringLiteral("groups on X1 and groups on X2");
    return notes.join(QStringLiteral(", "));
}

} // namespace

QString PlotSelectionHelp::bodyHtml()
{
    QString body = QStringLiteral(
        "<p>A plot type chosen from the Gallery opens this dialog to choose what is plotted; with a plot "
        "in front, that plot's columns are shown as its groups. On the left are the data windows, the front one first; a window name is underlined "
        "when that window has a selection of more than one cell. On the right are the columns of the "
        "window chosen, one row each, with a box for every role the plot type has.</p>\n"
        "<h2>Choosing columns</h2>\n<ul>\n"
        "<li>Tick the box of a role in a column's row. A group has one X: ticking another X moves the "
        "mark. A column holds one role at a time.</li>\n"
        "<li>To mark many Y columns at once, select their names (Ctrl-click, Shift-click) and tick the "
        "Y box of one of them; unticking it clears them all. Y columns are plotted in the order they "
        "were marked, several marked together from the top down. A group takes at most 99.</li>\n"
        "<li><b>Add</b> makes a plot group of the ticked columns; its button is enabled once the "
        "ticks form a complete group. A plot has at most 40 groups, and a group uses one window: "
        "choose another window and add another group to plot columns of several windows.</li>\n"
        "<li><b>Edit</b> (or a double-click on a group) shows a group's columns ticked again; the "
        "button then reads <b>Update</b> and replaces that group. <b>New</b> leaves the group as it "
        "was and starts with empty boxes; <b>Delete</b> removes the selected group.</li>\n"
        "<li>The arrows move the selected group, or a column within its group, up or down: the order "
        "of the groups and of their Y columns is the order of the plot's curves. The X of a group "
        "stays first.</li>\n"
        "<li><b>Plot</b> makes a new plot, <b>Replot</b> gives the plot in front the new columns. "
        "Ticks not yet added are added first.</li>\n</ul>\n"
        "<h2>The columns of each plot type</h2>\n<table>\n"
        "<tr><td><b>plot type</b></td><td><b>roles</b></td><td><b>limits</b></td></tr>\n");
    for (int type = 1; type < PlotTypeCount; ++type) {
        const PlotSelectionLayout layout = PlotSelectionLayout::forPlotType(type, false);
        if (!layout.mode)
            continue;
        auto rolesOf = [](const PlotSelectionLayout &l) {
            return l.headerLabels().mid(0, l.nameColumn).join(QStringLiteral(", "));
        };
        QString roles = rolesOf(layout);
        const PlotSelectionLayout polar = PlotSelectionLayout::forPlotType(type, true);
        if (polar.mode != layout.mode)
            roles += QStringLiteral(" (as angle and radius: %1)").arg(rolesOf(polar));
        body += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(plotTypeName(type).toHtmlEscaped(), roles.toHtmlEscaped(), limitsOf(layout.mode));
    }
    body += QStringLiteral("</table>\n<h2>Messages of Plot and Replot</h2>\n"
                           "<p>The dialog stays open, with the groups as they are, after each of these.</p>\n<ul>\n");
    for (int message : {PlotSelectionRules::NoDataMessage, PlotSelectionRules::BothXMessage,
                        PlotSelectionRules::NeedXMessage, PlotSelectionRules::BothYMarkerMessage,
                        PlotSelectionRules::BothYMessage, PlotSelectionRules::TooManyMessage,
                        PlotSelectionRules::NeedYMessage})
        body += QStringLiteral("<li>%1</li>\n").arg(appErrorText(message).toHtmlEscaped());
    body += QStringLiteral("</ul>\n<p><a href=\"../index.htm\">All menus and keys</a></p>\n");
    return body;
}
