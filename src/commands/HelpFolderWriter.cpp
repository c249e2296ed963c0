#include "commands/HelpFolderWriter.h"

#include "core/MenuStrings.h"
#include "core/MiscStrings.h"
#include "commands/ActionTable.h"
#include "commands/MenuCmdKeys.h"
#include "commands/MenuTable.h"
#include "core/TextImportFormat.h"
#include "dialogs/PlotSelectionHelp.h"
#include "files/SpecialTextFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>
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

// The items of the special format, by the slots of their characters (the
// lower-case letters; the upper-case one of each pair drops the field).
struct FormatItemHelp
{
    int codes[10];
    int slotCount;
    const char *argument;   // what follows the character
    const char *text;
};

const FormatItemHelp kFormatItems[] = {
    {{FormatCodeSlot::Float, FormatCodeSlot::Double, FormatCodeSlot::Long, FormatCodeSlot::Text,
      FormatCodeSlot::DateMdy, FormatCodeSlot::DateDmy, FormatCodeSlot::DateYMonthD, FormatCodeSlot::TimeHms,
      FormatCodeSlot::TimeMs, FormatCodeSlot::DateYmd},
     10, "", "a field up to the next delimiter"},
    {{FormatCodeSlot::DateTimeYMonthD, FormatCodeSlot::DateTimeMdy, FormatCodeSlot::DateTimeDmy,
      FormatCodeSlot::DateTimeYmd},
     4, "", "a date and a time: one blank between them stays inside the field"},
    {{FormatCodeSlot::BlankText}, 1, "", "text that may hold blanks, up to a tab or the line end"},
    {{FormatCodeSlot::Fixed}, 1, "N", "the next N characters (N up to 99), no delimiter needed"},
    {{FormatCodeSlot::SkipDelimiters}, 1, "", "skips the delimiters that follow"},
    {{FormatCodeSlot::SkipCharacter}, 1, "", "skips one character"},
    {{FormatCodeSlot::SetDelimiter}, 1, "X",
     "X becomes the delimiter for the rest of the title or record (white space: the blank)"},
    {{FormatCodeSlot::NextLine}, 1, "", "goes on with the next line"},
    {{FormatCodeSlot::Backslash}, 1, "", "lets titles and records run on across line ends"},
    {{FormatCodeSlot::Blank}, 1, "", "separates items; ignored"},
};

// The column each variable letter makes: a type, or a date or time code
// shown by its menu text.
struct LetterHelp
{
    int slot;
    const char *type;
    int dateCode;
    int timeCode;
};

const LetterHelp kLetters[] = {
    {FormatCodeSlot::Float, "number (float)", 0, 0},
    {FormatCodeSlot::Fixed, "number (float)", 0, 0},
    {FormatCodeSlot::Double, "number (double)", 0, 0},
    {FormatCodeSlot::Long, "integer", 0, 0},
    {FormatCodeSlot::Text, "text", 0, 0},
    {FormatCodeSlot::BlankText, "text that may hold blanks; a tab ends it", 0, 0},
    {FormatCodeSlot::DateMdy, "date", 1, 0},
    {FormatCodeSlot::DateDmy, "date", 3, 0},
    {FormatCodeSlot::DateTimeMdy, "date and time", 5, 0},
    {FormatCodeSlot::DateTimeDmy, "date and time", 7, 0},
    {FormatCodeSlot::DateYmd, "date", 8, 0},
    {FormatCodeSlot::DateYMonthD, "date", 9, 0},
    {FormatCodeSlot::DateTimeYmd, "date and time", 11, 0},
    {FormatCodeSlot::DateTimeYMonthD, "date and time", 12, 0},
    {FormatCodeSlot::TimeHms, "time", 0, 1},
    {FormatCodeSlot::TimeMs, "time", 0, 2},
};

// MenuStrings texts of the date and time codes.
constexpr int DateCodeTexts = 227;
constexpr int TimeCodeTexts = 241;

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

QString HelpFolderWriter::specialFormatHtml()
{
    const TextImportFormat format;
    const MenuStrings texts;
    auto code = [&](int slot) {
        const QChar ch = format.formatCodes[slot];
        return ch == format.formatCodes[FormatCodeSlot::Blank] ? QStringLiteral("blank")
                                                               : QString(ch).toHtmlEscaped();
    };
    QString body = QStringLiteral(
        "<p>With the delimiter set to Special, the Title Format and Data Format strings of the Text File "
        "Input Format dialog say item by item how each line is read. Items that make a column are the "
        "variables: the first fills the first column from the current cell on, the second the next one. "
        "A field ends at the delimiter, which is the blank (any white space) until <code>%1</code> "
        "changes it; the delimiter count of the dialog applies.</p>\n"
        "<h2>Items</h2>\n<table>\n<tr><td><b>item</b></td><td><b>column</b></td><td></td></tr>\n")
        .arg(code(FormatCodeSlot::SetDelimiter));
    for (const FormatItemHelp &item : kFormatItems) {
        QStringList letters;
        for (int i = 0; i < item.slotCount; ++i) {
            const int slot = item.codes[i];
            QString shown = code(slot) + QLatin1String(item.argument);
            if (slot <= FormatCodeSlot::LastLetterPair)
                shown += QStringLiteral("</code> (<code>%1%2</code>)").arg(code(slot + 1), QLatin1String(item.argument));
            else
                shown += QStringLiteral("</code>");
            letters << QStringLiteral("<code>") + shown;
        }
        const bool column = item.codes[0] <= FormatCodeSlot::LastLetterPair;
        body += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(letters.join(QStringLiteral(" ")), column ? QStringLiteral("yes (dropped)") : QStringLiteral("no"),
                         QLatin1String(item.text));
    }
    body += QStringLiteral("<tr><td><code>N%1 ... %2</code></td><td></td><td>the items between the parentheses, "
                           "N times (1 to 10,000; groups may be nested)</td></tr>\n</table>\n")
                .arg(code(FormatCodeSlot::OpenGroup), code(FormatCodeSlot::CloseGroup));
    body += QStringLiteral("<h2>Variable letters</h2>\n<p>Every lower-case letter makes a column of its kind; "
                           "the same letter in upper case reads the same field and drops it.</p>\n<table>\n");
    for (const LetterHelp &letter : kLetters) {
        QString shown = QLatin1String(letter.type);
        if (letter.dateCode)
            shown += QStringLiteral(", shown as %1").arg(texts.text(DateCodeTexts + letter.dateCode).toHtmlEscaped());
        if (letter.timeCode)
            shown += QStringLiteral(", shown as %1").arg(texts.text(TimeCodeTexts + letter.timeCode).toHtmlEscaped());
        body += QStringLiteral("<tr><td><code>%1</code> / <code>%2</code></td><td>%3</td></tr>\n")
                    .arg(code(letter.slot), code(letter.slot + 1), shown);
    }
    body += QStringLiteral(
        "</table>\n<p>The date-and-time letters keep one blank between the date and the time inside "
        "their field.</p>\n"
        "<h2>Examples</h2>\n<table>\n"
        "<tr><td><code>v v</code></td><td>two numbers a line, apart by blanks</td></tr>\n"
        "<tr><td><code>3(v)</code></td><td>the same as <code>vvv</code></td></tr>\n"
        "<tr><td><code>f5f3</code></td><td>the first five and the next three characters as two numbers</td></tr>\n"
        "<tr><td><code>F2v</code></td><td>two characters dropped, then a number</td></tr>\n"
        "<tr><td><code>vu,v</code></td><td>a number up to a blank, then one up to a comma</td></tr>\n"
        "<tr><td><code>vc v</code></td><td>one number from each of two lines</td></tr>\n"
        "<tr><td><code>v\\</code></td><td>every number of the file, one row each</td></tr>\n"
        "<tr><td><code>k v</code></td><td>a date and time, then a number</td></tr>\n"
        "</table>\n"
        "<p>The Title Format must have as many variables as the Data Format; a character that is no item, "
        "a count before anything but a group, and a group that is never closed are reported.</p>\n");
    return page(QStringLiteral("Special Text Formats"), body);
}

bool HelpFolderWriter::write(const QString &programFolder, QString *message)
{
    const QString help = programFolder + QStringLiteral("/help");
    if (!writeText(help + QStringLiteral("/index.htm"), indexHtml().toUtf8(), message))
        return false;
    const MiscStrings misc;
    if (!writeText(help + misc.text(892), tourHtml().toUtf8(), message))
        return false;
    if (!writeText(help + specialFormatPage(), specialFormatHtml().toUtf8(), message))
        return false;
    if (!writeText(help + PlotSelectionHelp::page(),
                   page(PlotSelectionHelp::title(), PlotSelectionHelp::bodyHtml()).toUtf8(), message))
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
