#include "commands/HelpFolderWriter.h"

#include "core/MenuStrings.h"
#include "core/MiscStrings.h"
#include "commands/ActionTable.h"
#include "commands/MenuCmdKeys.h"
#include "commands/MenuTable.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

const char kStyle[] = "body{font-family:sans-serif;margin:2em;max-width:50em}"
                      "h2{margin-top:1.5em;border-bottom:1px solid #bbb}"
                      "td{padding:2px 1.5em 2px 0}td.key{color:#335;white-space:nowrap}"
                      "p.sub{margin:0.6em 0 0.2em 0;font-style:italic}";

QString page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>%2</style></head>\n<body>\n<h1>%1</h1>\n%3</body></html>\n")
        .arg(title.toHtmlEscaped(), QLatin1String(kStyle), body);
}

struct Tables
{
    MenuStrings texts;
    MenuCmdKeys keys;
    Tables() { keys.resetToDefaults(); }

    QString actionText(int action) const
    {
        const ActionTableEntry *e = actionTableEntry(action);
        return e ? texts.text(e->textId).trimmed() : QString();
    }
    QString actionKey(int action) const
    {
        const int index = keys.indexForAction(action);
        return index == MenuCmdKeys::NoKey ? QString()
                                           : keys.sequenceForIndex(index).toString(QKeySequence::NativeText);
    }
    QString menuTitle(int menu) const
    {
        const MenuTableEntry *e = menuTableEntry(menu);
        return e ? texts.text(e->textId) : QString();
    }
};

// One menu's entries as table rows; submenus follow as their own tables.
void describeMenu(const Tables &tables, int menu, QString &out, int depth)
{
    int count = 0;
    const MenuItem *items = menuItems(menu, count);
    QString rows;
    QVector<int> submenus;
    for (int i = 0; i < count; ++i) {
        if (items[i].kind == MenuItem::Action) {
            const QString text = tables.actionText(items[i].id);
            if (text.isEmpty())
                continue;
            rows += QStringLiteral("<tr><td>%1</td><td class=\"key\">%2</td></tr>\n")
                        .arg(text.toHtmlEscaped(), tables.actionKey(items[i].id).toHtmlEscaped());
        } else if (items[i].kind == MenuItem::Submenu) {
            rows += QStringLiteral("<tr><td>%1 &#9656;</td><td></td></tr>\n")
                        .arg(tables.menuTitle(items[i].id).toHtmlEscaped());
            submenus.append(items[i].id);
        }
    }
    if (depth == 0)
        out += QStringLiteral("<h2>%1</h2>\n").arg(tables.menuTitle(menu).toHtmlEscaped());
    else
        out += QStringLiteral("<p class=\"sub\">%1</p>\n").arg(tables.menuTitle(menu).toHtmlEscaped());
    if (rows.isEmpty())
        out += QStringLiteral("<p>Filled while the program runs.</p>\n");
    else
        out += QStringLiteral("<table>\n%1</table>\n").arg(rows);
    for (int sub : submenus)
        describeMenu(tables, sub, out, depth + 1);
}

bool writeText(const QString &path, const QByteArray &bytes, QString *message)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (message)
        *message = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

} // namespace

QString HelpFolderWriter::indexHtml()
{
    const Tables tables;
    QString body = QStringLiteral("<p>Every menu of the program with its commands and their keys. "
                                  "The Data, Functions and Macros menus belong to data windows, "
                                  "Object and Curve Fit to plots, Layout to the layout window; "
                                  "the menu bar shows those of the window in front.</p>\n"
                                  "<p><a href=\"tutorials/guidedtr/guided_tour_overview.htm\">"
                                  "A short guided tour</a></p>\n");
    int count = 0;
    const int *order = menuBarOrder(count);
    for (int i = 0; i < count; ++i)
        describeMenu(tables, order[i], body, 0);
    return page(QStringLiteral("Corvalumetry Help"), body);
}

QString HelpFolderWriter::tourHtml()
{
    const QString body = QStringLiteral(
        "<ol>\n"
        "<li>A new data window opens at start (File &gt; New makes another). Type numbers, dates or "
        "text into its cells; each column takes the type of what it holds.</li>\n"
        "<li>Select the columns to plot, then choose a plot type from the Gallery menu.</li>\n"
        "<li>With the plot in front, the Plot, Object and Curve Fit menus change its look, add "
        "drawing objects and fit curves to its data.</li>\n"
        "<li>Functions computes with the selected data: sorting, series, statistics.</li>\n"
        "<li>File &gt; Save keeps the window in front; File &gt; New Layout arranges plots on a "
        "page for printing.</li>\n"
        "</ol>\n"
        "<p><a href=\"../../index.htm\">All menus and keys</a></p>\n");
    return page(QStringLiteral("Guided Tour"), body);
}

bool HelpFolderWriter::write(const QString &programFolder, QString *message)
{
    const QString help = programFolder + QStringLiteral("/help");
    if (!writeText(help + QStringLiteral("/index.htm"), indexHtml().toUtf8(), message))
        return false;
    const MiscStrings misc;
    if (!writeText(help + misc.text(892), tourHtml().toUtf8(), message))
        return false;

    // The manual: the index laid out on A4 pages.
    const QString manual = programFolder + misc.text(891);
    QDir().mkpath(QFileInfo(manual).absolutePath());
    QSaveFile file(manual);
    if (!file.open(QIODevice::WriteOnly)) {
        if (message)
            *message = QStringLiteral("cannot write %1: %2").arg(manual, file.errorString());
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Corvalumetry Manual"));
        QTextDocument document;
        document.setHtml(indexHtml());
        document.print(&pdf);
    }
    if (!file.commit()) {
        if (message)
            *message = QStringLiteral("cannot write %1: %2").arg(manual, file.errorString());
        return false;
    }
    return true;
}
