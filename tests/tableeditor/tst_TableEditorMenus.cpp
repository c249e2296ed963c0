/*
 * Drives a TableEditor through its menu actions and checks the outcome in cell styles, frame
 * preview, grid size and check marks. Entries are looked up by their visible text, so the texts
 * are part of what is tested. The usual path is a two by three table, an editor built on it, a
 * current cell and a selected range, a triggered action, then a comparison with the table's own
 * styles. Dialogs are answered by callbacks installed in SmallDialogRunner and PlotDialogPrompt,
 * and questions by a recording prompt service. These hooks, the recent fonts and the custom font
 * size are shared by the whole process, so what a test sets there outlives its editor.
 */
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/RecentFonts.h"
#include "datawindow/SmallDialogRunner.h"
#include "objects/ZPTable.h"
#include "plot/PlotDialogPrompt.h"
#include "plotwindow/pickers/PlotColorPaletteAction.h"
#include "plotwindow/tableeditor/TableEditor.h"
#include "plotwindow/tableeditor/TableFrame.h"
#include "support/CoreTestMain.h"

#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

namespace {

// Looks at one level only, so nested menus are reached by passing the outer menu's actions. An
// action with the right text but no submenu is passed over, and null means no match.
QMenu *menuNamed(const QList<QAction *> &actions, const QString &title)
{
    for (QAction *a : actions)
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

// An entry by its path of texts from the menu bar, "Format/Cell Horz. Line/Double".
QAction *entry(const TableEditor &editor, const QString &path)
{
    // The slash is the separator, so an entry whose own text holds a slash cannot be reached this
    // way.
    const QStringList parts = path.split(QLatin1Char('/'));
    QList<QAction *> actions = editor.menuBar()->actions();
    // Goes down one menu per part: "Format/Frame Style/Shadow" searches the bar, then Format, then
    // Frame Style. Each round replaces the list of actions with those of the menu just found.
    for (int i = 0; i < parts.size(); ++i) {
        QAction *found = nullptr;
        for (QAction *a : actions)
            if (a->text() == parts.at(i))
                found = a;
        if (!found) {
            // The caller sees only a null pointer, so the whole path is logged here to tell which
            // lookup failed.
            qWarning("no entry %s", qPrintable(path));
            return nullptr;
        }
        // The last part may name a submenu as well as a plain entry. colorAction() and
        // contextMenu() rely on this to get the action that owns a menu.
        if (i + 1 == parts.size())
            return found;
        if (!found->menu())
            return nullptr;
        actions = found->menu()->actions();
    }
    return nullptr;
}

// The texts of a menu, "-" for a separator, submenus with a ">" after.
QStringList texts(QMenu *menu)
{
    QStringList out;
    // The separator test comes first, so a separator gives "-" whatever its text. A submenu's ">"
    // lets the layout comparisons tell "Color>" from a plain "Color".
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->menu() ? QStringLiteral(">") : QString()));
    return out;
}

// Row 0 is right-aligned (2) and italic (2); row 1 keeps what setSize() gives it. Several tests
// depend on the differences within row 0: the bottom line is Double (8) in columns 0 and 1 but 2pt
// Solid (4) in column 2, and only column 0 is also underlined (2 | 4 = 6).
ZPTable sampleTable()
{
    ZPTable t;
    t.setSize(2, 3, true);
    for (int c = 0; c < 3; ++c) {
        ZPTableCellStyle s;
        s.alignment = 2;
        s.horizontalLineStyle = c == 2 ? 4 : 8;
        s.styleBits = c == 0 ? 2 | 4 : 2;
        t.setCell(0, c, s, QStringLiteral("x%1").arg(c));
    }
    return t;
}

// The result follows menu order, and marks inside submenus are not included. Checking the Format
// menu therefore reports the alignment alone, not the line or frame styles below it.
QStringList checkedIn(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        if (a->isChecked())
            out << a->text();
    return out;
}

// An entry without data reads as 0 through toInt(), so a search for 0 would also match those. The
// tests search for -1, which the Size menu's "More..." carries.
QAction *entryWithData(QMenu *menu, int value)
{
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && a->data().toInt() == value)
            return a;
    return nullptr;
}

// The palette is the first action of the named submenu. A wrong path, an empty menu or an action
// of another type gives null, so one QVERIFY on the results covers all three.
PlotColorPaletteAction *colorAction(const TableEditor &editor, const QString &path)
{
    QAction *menu = entry(editor, path);
    return menu && menu->menu() ? qobject_cast<PlotColorPaletteAction *>(menu->menu()->actions().value(0)) : nullptr;
}

// Two rows of three cells: row 0 in the family "times" (lower case), row 1
// in the default family.
ZPTable familyTable()
{
    ZPTable t;
    t.setSize(2, 3, true);
    for (int c = 0; c < 3; ++c) {
        ZPTableCellStyle s;
        // The recent fonts spell this family "Times", so a check mark on that entry shows that the
        // comparison ignores case, while the cell keeps its own spelling.
        s.fontFamily = QStringLiteral("times");
        // A listed size that differs from row 1's, so a selection over both rows has no common
        // size to check.
        s.fontSize = 14;
        t.setCell(0, c, s, QStringLiteral("x%1").arg(c));
    }
    return t;
}

} // namespace

class TestTableEditorMenus : public QObject
{
    Q_OBJECT

private slots:
    // Auto resize belongs to the class, not to one editor, and entriesApplyToTheSelection()
    // switches it on. Qt Test calls init() before each test function and each data row, so such
    // state does not reach the next one.
    void init() { TableEditor::resetProgramState(); }
    void cleanup()
    {
        // The installed callbacks capture locals of the test by reference. Qt Test runs cleanup()
        // after a failed comparison too, so the callbacks are gone before anything could call them
        // with those locals destroyed.
        PlotDialogPrompt::setPrompt({});
        SmallDialogRunner::setRunner({});
    }

    void menusAndEntries();
    void fontAndSizeMenus();
    void moreFontsThroughTheDialog();
    void moreSizesThroughTheDialog();
    void colourPopUps();
    void shortcuts_data();
    void shortcuts();
    void checksFollowTheSelection();
    void entriesApplyToTheSelection();
    void everyAttributeEntry_data();
    void everyAttributeEntry();
    void dialogEntries_data();
    void dialogEntries();
    void newTableAsksFirst();
    void contextMenu();
};

// Compares whole lists, so an added, missing or moved entry fails. The contents of Font and Size
// are left to fontAndSizeMenus(), because they depend on the recent fonts and the custom size.
void TestTableEditorMenus::menusAndEntries()
{
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    QVERIFY(editor.menuBar());
    // A native menu bar would leave the window on platforms such as macOS.
    QVERIFY(!editor.menuBar()->isNativeMenuBar());
    QStringList titles;
    for (QAction *a : editor.menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"File", "Edit", "Format", "Font", "Size", "Style"}));
    const QList<QAction *> bar = editor.menuBar()->actions();
    QCOMPARE(texts(menuNamed(bar, "File")),
             (QStringList{"New Table...", "Open...", "-", "Set Defaults", "Reset Defaults", "Close"}));
    QCOMPARE(texts(menuNamed(bar, "Edit")),
             (QStringList{"Cut", "Copy", "Paste", "Clear", "-", "Copy Style", "-", "Copy Table", "-", "Select All", "-",
                          "Auto Resize", "-", "Insert Row", "Insert Column", "Add Rows", "Add Columns", "Delete Rows",
                          "Delete Columns"}));
    QCOMPARE(texts(menuNamed(bar, "Format")),
             (QStringList{"Left", "Right", "Center", "-", "Cell Horz. Line>", "Cell Vert. Line>", "Cell Background>",
                          "-", "Frame Style>", "Frame Color>", "-", "Options..."}));
    QCOMPARE(texts(menuNamed(bar, "Style")),
             (QStringList{"Plain", "Bold", "Italic", "Underline", "Overline", "Strikeout", "-", "Color>", "-", "Normal",
                          "Superscript", "Subscript", "Alt. Font"}));
    QMenu *format = menuNamed(bar, "Format");
    // The order below the separator is also the numbering of the line styles, from None = 1 to
    // Double = 8.
    QCOMPARE(texts(menuNamed(format->actions(), "Cell Horz. Line")),
             (QStringList{"Color>", "-", "None", "Hairline", "1pt Solid", "2pt Solid", "2pt Gray", "3pt Solid",
                          "3pt Gray", "Double"}));
    // Numbered from 1 as well: Erase is 2, 10% Fill is 3 and 100% Fill is 7.
    QCOMPARE(texts(menuNamed(format->actions(), "Cell Background")),
             (QStringList{"Color>", "-", "None", "Erase", "10% Fill", "25% Fill", "50% Fill", "75% Fill", "100% Fill"}));
    QCOMPARE(texts(menuNamed(format->actions(), "Frame Style")),
             (QStringList{"None", "1pt Box", "2pt Box", "3pt Box", "Shadow", "Double"}));
    // Frame Color holds the palette directly, while the cell colours sit one level deeper in a
    // "Color" submenu.
    QVERIFY(qobject_cast<PlotColorPaletteAction *>(menuNamed(format->actions(), "Frame Color")->actions().value(0)));
    QVERIFY(entry(editor, "Edit/Auto Resize")->isCheckable());
    QVERIFY(!entry(editor, "Edit/Auto Resize")->isChecked());
    // The seventh style in the list: None 1, Hairline 2, 1pt Solid 3, 2pt Solid 4, 2pt Gray 5, 3pt
    // Solid 6, 3pt Gray 7.
    QCOMPARE(entry(editor, "Format/Cell Vert. Line/3pt Gray")->data().toInt(), 7);
}

void TestTableEditorMenus::shortcuts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("keys");
    // Ctrl+R and Ctrl+C belong to Right and Copy, so the row and column entries add Shift or Alt.
    // An empty string stands for an entry that must have no shortcut.
    const char *const rows[][2] = {
        {"File/Open...", "Ctrl+O"},         {"File/Close", "Ctrl+W"},          {"Edit/Cut", "Ctrl+X"},
        {"Edit/Copy", "Ctrl+C"},            {"Edit/Paste", "Ctrl+V"},          {"Edit/Select All", "Ctrl+A"},
        {"Edit/Insert Row", "Ctrl+Shift+R"}, {"Edit/Insert Column", "Ctrl+Shift+C"},
        {"Edit/Add Rows", "Ctrl+Alt+R"},    {"Edit/Add Columns", "Ctrl+Alt+C"}, {"Format/Left", "Ctrl+L"},
        {"Format/Right", "Ctrl+R"},         {"Format/Center", "Ctrl+M"},       {"Format/Options...", "Ctrl+T"},
        {"Style/Plain", "Ctrl+P"},          {"Style/Bold", "Ctrl+B"},          {"Style/Italic", "Ctrl+I"},
        {"Style/Normal", "Ctrl+N"},         {"Style/Superscript", "Ctrl+U"},   {"Style/Subscript", "Ctrl+D"},
        {"Style/Alt. Font", "Ctrl+F"},      {"Edit/Clear", ""},                {"Style/Underline", ""}};
    for (const auto &r : rows)
        QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
}

void TestTableEditorMenus::shortcuts()
{
    QFETCH(QString, path);
    QFETCH(QString, keys);
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    QAction *a = entry(editor, path);
    QVERIFY(a);
    // The portable form reads the same on all platforms and in all languages; the native form
    // would not. An action without a shortcut gives an empty string, which matches the empty rows.
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), keys);
}

// One cell: its values are checked; a selection that differs in an
// attribute checks nothing for it.
void TestTableEditorMenus::checksFollowTheSelection()
{
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    QTableWidget *grid = editor.grid();
    grid->setCurrentCell(0, 0);
    const QList<QAction *> bar = editor.menuBar()->actions();
    QMenu *format = menuNamed(bar, "Format");
    QCOMPARE(checkedIn(format), QStringList{"Right"});
    QCOMPARE(checkedIn(menuNamed(format->actions(), "Cell Horz. Line")), QStringList{"Double"});
    // The frame style belongs to the table, so this mark does not come from the selected cell.
    QCOMPARE(checkedIn(menuNamed(format->actions(), "Frame Style")), QStringList{"1pt Box"});
    QCOMPARE(checkedIn(menuNamed(bar, "Style")), (QStringList{"Italic", "Underline"}));
    QCOMPARE(checkedIn(menuNamed(bar, "Size")), QStringList{"12"});

    // Widens the selection but leaves (0, 0) the current cell. Alignment is 2 in all three cells
    // and stays checked; the bottom lines are 8, 8 and 4, so none is.
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 2), true);
    QCOMPARE(checkedIn(format), QStringList{"Right"});
    QVERIFY(checkedIn(menuNamed(format->actions(), "Cell Horz. Line")).isEmpty());
    // Style marks are the current cell's.
    QCOMPARE(checkedIn(menuNamed(bar, "Style")), (QStringList{"Italic", "Underline"}));
    // Row 1 has no style bits set, and that state is shown as Plain.
    grid->setCurrentCell(1, 1);
    QCOMPARE(checkedIn(menuNamed(bar, "Style")), QStringList{"Plain"});
}

void TestTableEditorMenus::entriesApplyToTheSelection()
{
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    QTableWidget *grid = editor.grid();
    // The current cell matters here: (0, 1) is italic only, while (0, 0) is italic and underlined.
    grid->setCurrentCell(0, 1);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 2), true);
    entry(editor, "Style/Bold")->trigger();
    // Bold is worked out from the current cell's bits, 2 | 1 = 3, and that result is written to
    // the whole selection. Column 0 therefore goes from 6 to 3 and loses its underline instead of
    // becoming 7.
    for (int c = 0; c < 3; ++c)
        QCOMPARE(editor.itemStyle(0, c).styleBits, 3);
    QCOMPARE(checkedIn(menuNamed(editor.menuBar()->actions(), "Style")), (QStringList{"Bold", "Italic"}));
    entry(editor, "Format/Cell Vert. Line/Double")->trigger();
    QCOMPARE(editor.itemStyle(0, 2).verticalLineStyle, 8);
    // Row 1 lies outside the selection and must keep the default of the table body.
    QCOMPARE(editor.itemStyle(1, 2).verticalLineStyle, ZPTableDefaults().body.verticalLineStyle);
    entry(editor, "Format/Center")->trigger();
    QCOMPARE(editor.itemStyle(0, 0).alignment, 3);
    entry(editor, "Format/Frame Style/Shadow")->trigger();
    // Shadow is the fifth frame style, counted from None = 1. It goes to the frame, whatever cells
    // are selected.
    QCOMPARE(editor.framePreview()->frameStyle(), 5);
    entry(editor, "Size/24")->trigger();
    QCOMPARE(editor.itemStyle(0, 1).fontSize, 24);
    // Narrows the selection to one cell before its text is changed.
    grid->clearSelection();
    grid->setCurrentCell(0, 1);
    entry(editor, "Style/Superscript")->trigger();
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("\\ux1\\n"));
    entry(editor, "Edit/Auto Resize")->trigger();
    QVERIFY(TableEditor::autoResize());
}

void TestTableEditorMenus::everyAttributeEntry_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("field");   // position in the style, as in fieldOf
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("checked");   // the entry checked afterwards, empty for none to check
    // The Style rows start from a current cell with bits 2 (italic). Underline gives 2 | 4 = 6,
    // Overline 2 | 8 = 10, Strikeout 2 | 0x10 = 18, while Italic switches its own bit off and
    // leaves 0, as Plain does.
    const struct
    {
        const char *path;
        int field;
        int value;
    } rows[] = {{"Format/Left", 0, 1},
                {"Format/Right", 0, 2},
                {"Format/Center", 0, 3},
                {"Format/Cell Horz. Line/None", 1, 1},
                {"Format/Cell Horz. Line/Hairline", 1, 2},
                {"Format/Cell Horz. Line/3pt Gray", 1, 7},
                {"Format/Cell Vert. Line/1pt Solid", 2, 3},
                {"Format/Cell Vert. Line/2pt Gray", 2, 5},
                {"Format/Cell Background/Erase", 3, 2},
                {"Format/Cell Background/10% Fill", 3, 3},
                {"Format/Cell Background/100% Fill", 3, 7},
                {"Size/8", 4, 8},
                {"Size/32", 4, 32},
                {"Style/Plain", 5, 0},
                {"Style/Underline", 5, 2 | 4},
                {"Style/Overline", 5, 2 | 8},
                {"Style/Strikeout", 5, 2 | 0x10},
                {"Style/Italic", 5, 0}};
    // The last column is the final part of the path, so "Format/Cell Horz. Line/None" expects
    // "None".
    for (const auto &r : rows)
        QTest::newRow(r.path) << QString::fromLatin1(r.path) << r.field << r.value
                              << QString::fromLatin1(r.path).section(QLatin1Char('/'), -1);
}

// Each attribute entry writes its one field into every selected cell (the
// current cell is italic) and checks itself; the cell outside keeps its
// style.
void TestTableEditorMenus::everyAttributeEntry()
{
    QFETCH(QString, path);
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(QString, checked);
    const auto fieldOf = [](const ZPTableCellStyle &s, int f) {
        // The order here must match the field numbers in everyAttributeEntry_data(): 0 alignment,
        // 1 bottom line, 2 right line, 3 background, 4 font size, 5 style bits.
        const int fields[] = {s.alignment, s.horizontalLineStyle, s.verticalLineStyle, s.backgroundPattern,
                              s.fontSize, s.styleBits};
        return fields[f];
    };
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    // The expected style bits are computed from this cell's italic bit; starting from (0, 0),
    // which is also underlined, would give other values.
    editor.grid()->setCurrentCell(0, 1);
    editor.grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    QAction *a = entry(editor, path);
    QVERIFY(a);
    a->trigger();
    for (int c = 0; c < 2; ++c) {
        // The reference for the five fields that the entry must leave alone, taken per column
        // because columns 0 and 1 differ in style bits.
        ZPTableCellStyle want = table.cellStyle(0, c);
        const ZPTableCellStyle got = editor.itemStyle(0, c);
        QCOMPARE(fieldOf(got, field), value);
        // Only that field changed.
        for (int f = 0; f < 6; ++f)
            if (f != field)
                QCOMPARE(fieldOf(got, f), fieldOf(want, f));
    }
    QCOMPARE(editor.itemStyle(0, 2), table.cellStyle(0, 2));
    QCOMPARE(editor.itemStyle(1, 1), table.cellStyle(1, 1));
    // Two rows expect the value 0 and differ in their mark: Plain is checked when no bits are
    // left, while Italic has just been switched off and must be unchecked. The other values are
    // not 0, so their entries must be checked.
    QVERIFY(a->isChecked() == (value != 0 || checked == QLatin1String("Plain")));
}

void TestTableEditorMenus::dialogEntries_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Options") << "Format/Options..." << "ZPTableFormatOptions";
    QTest::newRow("Add Rows") << "Edit/Add Rows" << "AddTableRows";
    QTest::newRow("Add Columns") << "Edit/Add Columns" << "AddTableColumns";
}

// The dialog entries run their dialog through the dialog runner; a
// cancelled one leaves the grid and the options.
void TestTableEditorMenus::dialogEntries()
{
    QFETCH(QString, path);
    QFETCH(QString, dialog);
    QStringList ran;
    // Takes the place of showing the dialog: it notes the object name, by which the data rows
    // identify the dialog, and answers as Cancel would.
    SmallDialogRunner::setRunner([&](QDialog &d) {
        ran << d.objectName();
        return int(QDialog::Rejected);
    });
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    entry(editor, path)->trigger();
    // Comparing the whole list also proves that exactly one dialog was run.
    QCOMPARE(ran, QStringList{dialog});
    QCOMPARE(editor.grid()->rowCount(), 2);
    QCOMPARE(editor.grid()->columnCount(), 3);
    QCOMPARE(editor.options(), table.options);
}

void TestTableEditorMenus::newTableAsksFirst()
{
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    RecordingPromptService *prompts = RecordingPromptService::installed();
    // The service is shared, so questions recorded earlier would otherwise count towards the
    // single one expected below.
    prompts->clear();
    prompts->answerWith(QMessageBox::No);
    entry(editor, "File/New Table...")->trigger();
    QCOMPARE(prompts->count(), 1);
    QCOMPARE(prompts->last().text, QStringLiteral("Create a new table, deleting any current cells?"));
    QCOMPARE(editor.grid()->columnCount(), 3);
    prompts->answerWith(QMessageBox::Yes);
    entry(editor, "File/New Table...")->trigger();
    // The sample already has two rows, so the change from three columns to two and the emptied
    // first cell are what show that the table was replaced.
    QCOMPARE(editor.grid()->columnCount(), 2);
    QCOMPARE(editor.grid()->rowCount(), 2);
    QCOMPARE(editor.grid()->item(0, 0)->text(), QString());
}

void TestTableEditorMenus::contextMenu()
{
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    // The caller owns the menu. Declared after the editor, it is destroyed first, while the editor
    // whose actions it shows still exists.
    const std::unique_ptr<QMenu> menu = editor.buildContextMenu();
    QCOMPARE(texts(menu.get()), (QStringList{"Font>", "Size>", "Style>", "Alignment>", "Cell Horz. Line>",
                                             "Cell Vert. Line>", "Cell Background>"}));
    QCOMPARE(texts(menuNamed(menu->actions(), "Alignment")), (QStringList{"Left", "Right", "Center"}));
    QMenu *vertical = menuNamed(menu->actions(), "Cell Vert. Line");
    QCOMPARE(texts(vertical).mid(0, 3), (QStringList{"Color>", "-", "None"}));
    // Color, a separator and the eight line styles.
    QCOMPARE(texts(vertical).size(), 10);
    // The same entries as the menu bar's: one check mark for both.
    QCOMPARE(menuNamed(vertical->actions(), "Color")->actions().value(0),
             entry(editor, "Format/Cell Vert. Line/Color")->menu()->actions().value(0));
}

// Font: the recent families sorted case-sensitively, then "More Fonts...";
// the common family is checked whatever its case. Size: the listed sizes,
// the application's custom size and "More...".
void TestTableEditorMenus::fontAndSizeMenus()
{
    // Must come before the editor is built, as its Font menu is read straight afterwards. The list
    // is shared and may hold families from elsewhere, so the checks below test membership and
    // order, not the exact contents.
    RecentFonts::instance()->addFamilies({QStringLiteral("arial"), QStringLiteral("Times"), QStringLiteral("Courier")});
    appSettings().customFontSize = 36;
    ZPTable table = familyTable();
    TableEditor editor(&table);
    QMenu *font = menuNamed(editor.menuBar()->actions(), "Font");
    const QStringList listed = texts(font);
    QCOMPARE(listed.mid(listed.size() - 2), (QStringList{"-", "More Fonts..."}));
    const QStringList families = listed.mid(0, listed.size() - 2);
    QVERIFY(families.contains("arial") && families.contains("Times") && families.contains("Courier"));
    // In a case-sensitive order capitals precede small letters, which gives Courier, Times, arial.
    QVERIFY(families.indexOf("Courier") < families.indexOf("Times"));
    QVERIFY(families.indexOf("Times") < families.indexOf("arial"));
    // Strictly less, so a family listed twice fails as well as one out of order.
    for (int i = 0; i + 1 < families.size(); ++i)
        QVERIFY(QString::compare(families.at(i), families.at(i + 1), Qt::CaseSensitive) < 0);

    QMenu *size = menuNamed(editor.menuBar()->actions(), "Size");
    QCOMPARE(texts(size), (QStringList{"8", "9", "10", "12", "14", "18", "20", "24", "28", "32", "-", "36", "More..."}));

    editor.grid()->setCurrentCell(0, 1);
    editor.grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 2), true);
    QCOMPARE(checkedIn(font), QStringList{"Times"});
    QCOMPARE(checkedIn(size), QStringList{"14"});
    // Row 1 brings in another family and another size, so neither menu has a common value to mark.
    editor.grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
    QVERIFY(checkedIn(font).isEmpty());
    QVERIFY(checkedIn(size).isEmpty());

    // A family of the list goes to every selected cell.
    entry(editor, "Font/Courier")->trigger();
    for (int r = 0; r < 2; ++r)
        QCOMPARE(editor.itemStyle(r, 2).fontFamily, QStringLiteral("Courier"));
    QCOMPARE(checkedIn(font), QStringList{"Courier"});
}

// "More Fonts..." asks through the plot dialogs' seam, offering the
// checked family: Cancel changes nothing; OK gives the selection the
// family, puts it first among the recent fonts and lists it, checked.
void TestTableEditorMenus::moreFontsThroughTheDialog()
{
    RecentFonts::instance()->addFamily(QStringLiteral("Times"));
    ZPTable table = familyTable();
    TableEditor editor(&table);
    editor.grid()->setCurrentCell(0, 0);
    editor.grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    QVector<PlotDialogKind> asked;
    QString offered;
    bool accept = false;
    PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
        asked << request.kind;
        // Read before the next line overwrites it: on entry the answer carries the family that the
        // editor offers.
        offered = answer.fontFamily;
        // Filled in even when the callback then returns false, so the Cancel case also shows that
        // a rejected answer is ignored.
        answer.fontFamily = QStringLiteral("Bitstream Zeta");
        return accept;
    });
    entry(editor, "Font/More Fonts...")->trigger();
    QCOMPARE(asked, QVector<PlotDialogKind>{PlotDialogKind::FontSelection});
    // The offer is the menu's spelling "Times", not the cell's "times".
    QCOMPARE(offered, QStringLiteral("Times"));
    QCOMPARE(editor.itemStyle(0, 0).fontFamily, QStringLiteral("times"));
    QVERIFY(!RecentFonts::instance()->families().contains(QStringLiteral("Bitstream Zeta")));

    accept = true;
    entry(editor, "Font/More Fonts...")->trigger();
    QCOMPARE(editor.itemStyle(0, 0).fontFamily, QStringLiteral("Bitstream Zeta"));
    QCOMPARE(editor.itemStyle(0, 1).fontFamily, QStringLiteral("Bitstream Zeta"));
    QCOMPARE(editor.itemStyle(0, 2).fontFamily, QStringLiteral("times"));
    QCOMPARE(RecentFonts::instance()->families().first(), QStringLiteral("Bitstream Zeta"));
    // The menu is rebuilt once the triggering entry is done with.
    QCoreApplication::processEvents();
    // Fetched after the events have run, because the new family gets its entry only in the rebuilt
    // menu.
    QMenu *font = menuNamed(editor.menuBar()->actions(), "Font");
    QCOMPARE(checkedIn(font), QStringList{"Bitstream Zeta"});
    QVERIFY(texts(font).contains(QStringLiteral("Times")));
    QCOMPARE(texts(font).last(), QStringLiteral("More Fonts..."));

    // An empty answer applies nothing.
    PlotDialogPrompt::setPrompt([](const PlotDialogRequest &, PlotDialogAnswer &answer) {
        // Accepted, but without a family: the cells must keep the one they have.
        answer.fontFamily.clear();
        return true;
    });
    entry(editor, "Font/More Fonts...")->trigger();
    QCOMPARE(editor.itemStyle(0, 0).fontFamily, QStringLiteral("Bitstream Zeta"));
}

// "More..." asks through the same seam; the accepted size is the
// application's custom size, which the Size menu then offers, checked.
void TestTableEditorMenus::moreSizesThroughTheDialog()
{
    const int saved = appSettings().customFontSize;
    appSettings().customFontSize = 36;
    ZPTable table = familyTable();
    TableEditor editor(&table);
    editor.grid()->setCurrentCell(0, 0);
    editor.grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    QVector<PlotDialogKind> asked;
    bool accept = false;
    // The size does not travel in the answer. The callback stores it in the application settings,
    // as an accepted dialog would, and the editor reads it from there.
    PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &) {
        asked << request.kind;
        if (accept)
            appSettings().customFontSize = 41;
        return accept;
    });
    QMenu *size = menuNamed(editor.menuBar()->actions(), "Size");
    QCOMPARE(checkedIn(size), QStringList{"14"});
    entryWithData(size, -1)->trigger();
    QCOMPARE(asked, QVector<PlotDialogKind>{PlotDialogKind::CustomFontSize});
    // Cancelling leaves the menu without a mark, although the cells still have size 14.
    QVERIFY(checkedIn(size).isEmpty());
    QCOMPARE(editor.itemStyle(0, 0).fontSize, 14);

    accept = true;
    // Looked up again instead of being kept from the first time, since the menu's entries may be
    // replaced in between.
    entryWithData(size, -1)->trigger();
    QCOMPARE(editor.itemStyle(0, 0).fontSize, 41);
    QCOMPARE(editor.itemStyle(0, 1).fontSize, 41);
    QCOMPARE(editor.itemStyle(0, 2).fontSize, 14);
    QCoreApplication::processEvents();
    // Positions 0 to 9 are the fixed sizes 8 to 32, so the custom part starts at 10. The new size
    // 41 takes the place of 36, and the menu object itself survives the rebuild.
    QCOMPARE(texts(size).mid(10), (QStringList{"-", "41", "More..."}));
    QCOMPARE(checkedIn(size), QStringList{"41"});
    appSettings().customFontSize = saved;
}

// The five colour pop-ups mark the selection's common colour and give a
// picked colour to the selected cells or the frame.
void TestTableEditorMenus::colourPopUps()
{
    ZPTable table = sampleTable();
    // Four different colours, so a pop-up connected to the wrong attribute shows a wrong number.
    ZPTableCellStyle s = table.cellStyle(0, 0);
    s.textColor = 3;
    s.backgroundColor = 4;
    s.horizontalLineColor = 5;
    s.verticalLineColor = 6;
    table.setCell(0, 0, s, table.cellText(0, 0));
    table.frame.color = 9;
    TableEditor editor(&table);
    PlotColorPaletteAction *text = colorAction(editor, "Style/Color");
    PlotColorPaletteAction *background = colorAction(editor, "Format/Cell Background/Color");
    PlotColorPaletteAction *hLine = colorAction(editor, "Format/Cell Horz. Line/Color");
    PlotColorPaletteAction *vLine = colorAction(editor, "Format/Cell Vert. Line/Color");
    PlotColorPaletteAction *frame = colorAction(editor, "Format/Frame Color");
    QVERIFY(text && background && hLine && vLine && frame);
    // Checked before a cell is made current, as the frame colour comes from the table.
    QCOMPARE(frame->defaultValue(), 9);
    editor.grid()->setCurrentCell(0, 0);
    QCOMPARE(text->defaultValue(), 3);
    QCOMPARE(background->defaultValue(), 4);
    QCOMPARE(hLine->defaultValue(), 5);
    QCOMPARE(vLine->defaultValue(), 6);
    editor.grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    // -1 stands for no common colour: the neighbouring cell does not share the colours given to
    // (0, 0).
    QCOMPARE(text->defaultValue(), -1);
    QCOMPARE(vLine->defaultValue(), -1);

    const struct
    {
        PlotColorPaletteAction *action;
        int value;
    } picks[] = {{text, 11}, {background, 12}, {hLine, 13}, {vLine, 14}};
    for (const auto &p : picks) {
        // Emitting the signal acts as a pick in the palette. Both selected cells then share the
        // colour, so the pop-up must mark it in place of -1.
        emit p.action->currentValueChanged(p.value);
        QCOMPARE(p.action->defaultValue(), p.value);
    }
    for (int c = 0; c < 2; ++c) {
        const ZPTableCellStyle got = editor.itemStyle(0, c);
        QCOMPARE(got.textColor, 11);
        QCOMPARE(got.backgroundColor, 12);
        QCOMPARE(got.horizontalLineColor, 13);
        QCOMPARE(got.verticalLineColor, 14);
    }
    // Column 2 was not selected, so its text colour stays as it was.
    QCOMPARE(editor.itemStyle(0, 2).textColor, table.cellStyle(0, 2).textColor);
    emit frame->currentValueChanged(20);
    QCOMPARE(editor.frameColor(), 20);
    QCOMPARE(editor.framePreview()->frameColor(), 20);
    QCOMPARE(frame->defaultValue(), 20);
}

// The test class is declared in this source file, so the code that moc generates for its Q_OBJECT
// is included after it; without that include the program would not link.
ZP_CORE_TEST_MAIN(TestTableEditorMenus)
#include "tst_TableEditorMenus.moc"
