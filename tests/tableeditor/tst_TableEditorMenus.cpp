#include "objects/ZPTable.h"
#include "plotwindow/pickers/PlotColorPaletteAction.h"
#include "plotwindow/tableeditor/TableEditor.h"
#include "plotwindow/tableeditor/TableFrame.h"
#include "support/CoreTestMain.h"

#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

namespace {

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
    const QStringList parts = path.split(QLatin1Char('/'));
    QList<QAction *> actions = editor.menuBar()->actions();
    for (int i = 0; i < parts.size(); ++i) {
        QAction *found = nullptr;
        for (QAction *a : actions)
            if (a->text() == parts.at(i))
                found = a;
        if (!found) {
            qWarning("no entry %s", qPrintable(path));
            return nullptr;
        }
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
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->menu() ? QStringLiteral(">") : QString()));
    return out;
}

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

QStringList checkedIn(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        if (a->isChecked())
            out << a->text();
    return out;
}

} // namespace

class TestTableEditorMenus : public QObject
{
    Q_OBJECT

private slots:
    void init() { TableEditor::resetProgramState(); }

    void menusAndEntries();
    void shortcuts_data();
    void shortcuts();
    void checksFollowTheSelection();
    void entriesApplyToTheSelection();
    void newTableAsksFirst();
    void contextMenu();
};

void TestTableEditorMenus::menusAndEntries()
{
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    QVERIFY(editor.menuBar());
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
    QCOMPARE(texts(menuNamed(format->actions(), "Cell Horz. Line")),
             (QStringList{"Color>", "-", "None", "Hairline", "1pt Solid", "2pt Solid", "2pt Gray", "3pt Solid",
                          "3pt Gray", "Double"}));
    QCOMPARE(texts(menuNamed(format->actions(), "Cell Background")),
             (QStringList{"Color>", "-", "None", "Erase", "10% Fill", "25% Fill", "50% Fill", "75% Fill", "100% Fill"}));
    QCOMPARE(texts(menuNamed(format->actions(), "Frame Style")),
             (QStringList{"None", "1pt Box", "2pt Box", "3pt Box", "Shadow", "Double"}));
    QVERIFY(qobject_cast<PlotColorPaletteAction *>(menuNamed(format->actions(), "Frame Color")->actions().value(0)));
    QVERIFY(entry(editor, "Edit/Auto Resize")->isCheckable());
    QVERIFY(!entry(editor, "Edit/Auto Resize")->isChecked());
    QCOMPARE(entry(editor, "Format/Cell Vert. Line/3pt Gray")->data().toInt(), 7);
}

void TestTableEditorMenus::shortcuts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("keys");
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
    QCOMPARE(checkedIn(menuNamed(format->actions(), "Frame Style")), QStringList{"1pt Box"});
    QCOMPARE(checkedIn(menuNamed(bar, "Style")), (QStringList{"Italic", "Underline"}));
    QCOMPARE(checkedIn(menuNamed(bar, "Size")), QStringList{"12"});

    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 2), true);
    QCOMPARE(checkedIn(format), QStringList{"Right"});
    QVERIFY(checkedIn(menuNamed(format->actions(), "Cell Horz. Line")).isEmpty());
    // Style marks are the current cell's.
    QCOMPARE(checkedIn(menuNamed(bar, "Style")), (QStringList{"Italic", "Underline"}));
    grid->setCurrentCell(1, 1);
    QCOMPARE(checkedIn(menuNamed(bar, "Style")), QStringList{"Plain"});
}

void TestTableEditorMenus::entriesApplyToTheSelection()
{
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    QTableWidget *grid = editor.grid();
    grid->setCurrentCell(0, 1);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 2), true);
    entry(editor, "Style/Bold")->trigger();
    for (int c = 0; c < 3; ++c)
        QCOMPARE(editor.itemStyle(0, c).styleBits, 3);
    QCOMPARE(checkedIn(menuNamed(editor.menuBar()->actions(), "Style")), (QStringList{"Bold", "Italic"}));
    entry(editor, "Format/Cell Vert. Line/Double")->trigger();
    QCOMPARE(editor.itemStyle(0, 2).verticalLineStyle, 8);
    QCOMPARE(editor.itemStyle(1, 2).verticalLineStyle, ZPTableDefaults().body.verticalLineStyle);
    entry(editor, "Format/Center")->trigger();
    QCOMPARE(editor.itemStyle(0, 0).alignment, 3);
    entry(editor, "Format/Frame Style/Shadow")->trigger();
    QCOMPARE(editor.framePreview()->frameStyle(), 5);
    entry(editor, "Size/24")->trigger();
    QCOMPARE(editor.itemStyle(0, 1).fontSize, 24);
    grid->clearSelection();
    grid->setCurrentCell(0, 1);
    entry(editor, "Style/Superscript")->trigger();
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("\\ux1\\n"));
    entry(editor, "Edit/Auto Resize")->trigger();
    QVERIFY(TableEditor::autoResize());
}

void TestTableEditorMenus::newTableAsksFirst()
{
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    RecordingPromptService *prompts = RecordingPromptService::installed();
    prompts->clear();
    prompts->answerWith(QMessageBox::No);
    entry(editor, "File/New Table...")->trigger();
    QCOMPARE(prompts->count(), 1);
    QCOMPARE(prompts->last().text, QStringLiteral("Create a new table, deleting any current cells?"));
    QCOMPARE(editor.grid()->columnCount(), 3);
    prompts->answerWith(QMessageBox::Yes);
    entry(editor, "File/New Table...")->trigger();
    QCOMPARE(editor.grid()->columnCount(), 2);
    QCOMPARE(editor.grid()->rowCount(), 2);
    QCOMPARE(editor.grid()->item(0, 0)->text(), QString());
}

void TestTableEditorMenus::contextMenu()
{
    ZPTable table = sampleTable();
    TableEditor editor(&table);
    const std::unique_ptr<QMenu> menu = editor.buildContextMenu();
    QCOMPARE(texts(menu.get()), (QStringList{"Font>", "Size>", "Style>", "Alignment>", "Cell Horz. Line>",
                                             "Cell Vert. Line>", "Cell Background>"}));
    QCOMPARE(texts(menuNamed(menu->actions(), "Alignment")), (QStringList{"Left", "Right", "Center"}));
    QMenu *vertical = menuNamed(menu->actions(), "Cell Vert. Line");
    QCOMPARE(texts(vertical).mid(0, 3), (QStringList{"Color>", "-", "None"}));
    QCOMPARE(texts(vertical).size(), 10);
    // The same entries as the menu bar's: one check mark for both.
    QCOMPARE(menuNamed(vertical->actions(), "Color")->actions().value(0),
             entry(editor, "Format/Cell Vert. Line/Color")->menu()->actions().value(0));
}

ZP_CORE_TEST_MAIN(TestTableEditorMenus)
#include "tst_TableEditorMenus.moc"
