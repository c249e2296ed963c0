/*
 * Drives a TableEditor over ZPTable values built here and checks both the grid while editing and
 * the table after accept() or reject(). Most tests build a numbered table, open an editor on its
 * address, act through the editor, its grid or its delegate, then compare with the styles and
 * texts that the numbering predicts. The editor writes to the table on accept, so a test reads
 * results from the grid before it and from the table after it. The application-wide records and
 * the dialog runner are shared by the tests, so init(), cleanup() and DefaultsGuard put them back
 * between runs.
 */
#include "core/AppRecord.h"
#include "core/ColorPalette.h"
#include "core/DialogGeometry.h"
#include "datawindow/SmallDialogRunner.h"
#include "fit/GeneralFitTable.h"
#include "objects/ZPTable.h"
#include "plot/Plot.h"
#include "plot/PlotSettings.h"
#include "plotwindow/tableeditor/TableEditor.h"
#include "plotwindow/tableeditor/TableEditorViewDelegate.h"
#include "plotwindow/tableeditor/TableFrame.h"
#include "plotwindow/tableeditor/TableStyleRoles.h"
#include "support/CoreTestMain.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Two numbers never share a font size, so a style that lands in the wrong cell shows up in a
// comparison. The remainders keep the other fields in range: bits 0 to 31, colours 0 to 71,
// alignment 1 to 3, line styles 1 to 8, patterns 1 to 7. Number 6, for example, gives Times, 14
// points, bits 6 and alignment 1 + 6 % 3 = 1, which is left.
ZPTableCellStyle styleNumbered(int n)
{
    ZPTableCellStyle s;
    s.fontFamily = n % 2 ? QStringLiteral("Courier") : QStringLiteral("Times");
    s.fontSize = 8 + n;
    s.styleBits = n % 32;
    s.textColor = n % 72;
    s.alignment = 1 + n % 3;
    s.horizontalLineStyle = 1 + n % 8;
    s.horizontalLineColor = (n * 3) % 72;
    s.verticalLineStyle = 1 + (n + 3) % 8;
    s.verticalLineColor = (n * 5) % 72;
    s.backgroundPattern = 1 + n % 7;
    s.backgroundColor = (n * 7) % 72;
    return s;
}

// A rows x columns table, every cell with its own text and style.
ZPTable styledTable(int rows, int columns)
{
    ZPTable t;
    t.setSize(rows, columns, true);
    // Cells are numbered row by row, and the tests rely on this to name an expected style: in a 3
    // x 3 table cell (1, 0) has style 3, in a 3 x 4 table cell (1, 2) has style 1 * 4 + 2 = 6.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t.setCell(r, c, styleNumbered(r * columns + c), QStringLiteral("r%1c%2\\u2").arg(r).arg(c));
    // The frame, options and link flags get recognisable values, so a test can tell whether they
    // were carried through an accept.
    t.frame.style = 5;
    t.frame.color = 3;
    t.options.minimumRowSize = 20;
    t.options.packColumns = true;
    t.linkFlags = 3;
    // Accepting replaces both the bounds and the palette. They start here as a real rectangle and
    // a single repeated colour, so that a test can see the replacement, or see that a cancelled
    // edit left them alone.
    t.bounds = QRectF(1, 2, 300, 400);
    t.palette.fill(QColor(1, 2, 3), ColorPaletteSize);
    return t;
}

ZPTableDefaults customDefaults()
{
    // The four positional styles and the frame all differ, so a test can tell which of them a new
    // cell was given.
    ZPTableDefaults d;
    d.corner = styleNumbered(1);
    d.topRow = styleNumbered(2);
    d.leftColumn = styleNumbered(3);
    d.body = styleNumbered(4);
    d.frame.style = 6;
    d.frame.color = 9;
    return d;
}

// Puts the application's defaults back after each test.
struct DefaultsGuard
{
    // The record is copied when the guard is constructed, so the guard has to be declared before a
    // test overwrites the defaults. The destructor also runs when a failing QCOMPARE returns early
    // from the test, which a restoring line at the end would miss.
    ZPTableDefaults saved = AppRecord<ZPTableDefaults>::get();
    ~DefaultsGuard() { AppRecord<ZPTableDefaults>::get() = saved; }
};

} // namespace

// Qt Test calls the private slots as tests, in the order declared here. A slot ending in _data is
// not a test itself: it supplies the rows for the slot of the same name, and init() and cleanup()
// run around each of those rows.
class TestTableEditor : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test. The new-cell styles expected as plain ZPTableDefaults(), and the
    // first count of 1 offered in addCountsLastForTheRun(), depend on starting from this state and
    // not from what an earlier test left.
    void init()
    {
        TableEditor::resetProgramState();
        DialogGeometry::clear();
        AppRecord<ZPTableDefaults>::get() = ZPTableDefaults();
    }
    // The runners set by the tests capture local variables by reference. Replacing the runner
    // here, which also happens after a failed test, keeps a later dialog from calling into a stack
    // frame that is gone.
    void cleanup() { SmallDialogRunner::setRunner({}); }

    void acceptedUnchangedComesBackTheSame();
    void labelOptionsFromThePlotOrTheApplication();
    void styleRolesSetTheItemProperties_data();
    void styleRolesSetTheItemProperties();
    void emptyTableStartsFromTheDefaultGrid_data();
    void emptyTableStartsFromTheDefaultGrid();
    void cellsShortOfTheSizeOpen();
    void cancelLeavesTheTable();
    void insertColumnsOverARange();
    void insertRowAtTheCurrentCell();
    void downAtTheLastRowAppends();
    void rightAtTheLastColumnAppends();
    void deletingEverythingLeavesOneDefaultLine();
    void appendStopsAtTheLimits();
    void editFinishedMoves_data();
    void editFinishedMoves();
    void tabAfterTheLastCellOpensARow();
    void setDefaultsOnlyOnAccept();
    void resetDefaultsAtOnce();
    void boldOverAMixedSelection();
    void attributesChangeOnlyTheSelection();
    void autoResizeSizesTheFirstRange();
    void matchingStyleOfTheSelection();
    void frameStyleAndColour();
    void tabAfterAnEditMovesRight();
    void acceptCommitsTheOpenEditor();
    void typedEntriesEachReachTheirCell();
    void addCountsLastForTheRun();
    void formatOptionsOnACopy();
};

void TestTableEditor::acceptedUnchangedComesBackTheSame()
{
    // The editor writes through the pointer it is given, so the expected values need a copy of
    // their own.
    const ZPTable original = styledTable(3, 4);
    ZPTable table = original;
    TableEditor editor(&table);
    QCOMPARE(editor.grid()->rowCount(), 3);
    QCOMPARE(editor.grid()->columnCount(), 4);
    QCOMPARE(editor.framePreview()->frameStyle(), 5);
    QCOMPARE(editor.framePreview()->frameColor(), 3);
    // The items carry what the grid shows: font, colour and alignment.
    const QTableWidgetItem *item = editor.grid()->item(1, 2);
    const ZPTableCellStyle s = styleNumbered(6);
    QCOMPARE(item->font().family(), s.fontFamily);
    QCOMPARE(item->font().pointSize(), s.fontSize);
    QCOMPARE(item->foreground().color(), appColorPalette().at(s.textColor));
    QCOMPARE(item->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));

    // Accepting without a change must give back size, texts, styles, frame, options and link
    // flags. Two fields do change: the bounds become null, and the palette becomes the
    // application's, because this editor was opened without a plot.
    editor.accept();
    QCOMPARE(table.rows, 3);
    QCOMPARE(table.columns, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(table.cellText(r, c), original.cellText(r, c));
            QCOMPARE(table.cellStyle(r, c), original.cellStyle(r, c));
        }
    QCOMPARE(table.frame, original.frame);
    QCOMPARE(table.options, original.options);
    QCOMPARE(table.linkFlags, qint16(3));
    QVERIFY(table.bounds.isNull());
    QCOMPARE(table.palette, appColorPalette());
}

// Inside a plot the cell texts follow the plot's label options and its
// palette; outside one, those of new plots and the application's palette.
void TestTableEditor::labelOptionsFromThePlotOrTheApplication()
{
    // This is a reference to the application's record, so the assignments below reach any editor
    // opened afterwards. The old label options are saved first and put back once the first editor
    // is closed.
    PlotSettings &defaults = AppRecord<PlotSettings>::get();
    const LabelOptions saved = defaults.labelOptions;
    defaults.labelOptions.superscriptOffset = 0.31;
    defaults.labelOptions.subscriptOffset = 0.27;
    defaults.labelOptions.scriptSize = 0.62;
    defaults.labelOptions.alternateFamily = QStringLiteral("Alternate Sans");
    ZPTable table = styledTable(2, 2);
    {
        // The inner scope destroys this editor without accepting it, so the table is unchanged
        // when the second editor opens on it with a plot.
        TableEditor editor(&table);
        QCOMPARE(editor.labelOptions().superscriptOffset, 0.31);
        QCOMPARE(editor.labelOptions().subscriptOffset, 0.27);
        QCOMPARE(editor.labelOptions().scriptSize, 0.62);
        QCOMPARE(editor.labelOptions().secondFamily, QStringLiteral("Alternate Sans"));
        QCOMPARE(editor.palette(), appColorPalette());
    }
    defaults.labelOptions = saved;

    Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
    plot.settings.labelOptions.superscriptOffset = 0.5;
    plot.settings.labelOptions.scriptSize = 0.9;
    plot.settings.labelOptions.alternateFamily = QStringLiteral("Plot Serif");
    // One colour of the plot's own palette is changed. The editor must show this palette, and
    // accept() must store it in the table in place of the application's.
    plot.colorPalette[3] = QColor(10, 20, 30);
    TableEditor editor(&table, &plot);
    QCOMPARE(editor.labelOptions(), plot.tableLabelOptions());
    QCOMPARE(editor.labelOptions().secondFamily, QStringLiteral("Plot Serif"));
    QCOMPARE(editor.palette(), plot.colorPalette);
    editor.accept();
    QCOMPARE(table.palette, plot.colorPalette);
}

// Seven rows cover each background pattern from 1 to 7, each style bit alone and all five
// together, and the three alignments. Patterns 1 and 2 both show no brush. The enum values are
// cast to int because the columns are declared as int, and Qt Test checks the type of each
// streamed value against its column.
void TestTableEditor::styleRolesSetTheItemProperties_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("brushStyle");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("itemAlignment");
    QTest::newRow("none, plain, left") << 1 << int(Qt::NoBrush) << 0 << 1 << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("erase, bold, right") << 2 << int(Qt::NoBrush) << 1 << 2 << int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("10%, italic, centre") << 3 << int(Qt::Dense7Pattern) << 2 << 3
                                         << int(Qt::AlignHCenter | Qt::AlignVCenter);
    QTest::newRow("25%, underline") << 4 << int(Qt::Dense6Pattern) << 4 << 1 << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("50%, overline") << 5 << int(Qt::Dense4Pattern) << 8 << 1 << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("75%, strike-out") << 6 << int(Qt::Dense3Pattern) << 0x10 << 1
                                     << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("100%, all bits") << 7 << int(Qt::SolidPattern) << 0x1f << 3
                                    << int(Qt::AlignHCenter | Qt::AlignVCenter);
}

// Each role keeps its field and, for the five that show, sets the item's
// font, foreground, background or alignment; a style read back is the one
// written.
void TestTableEditor::styleRolesSetTheItemProperties()
{
    QFETCH(int, pattern);
    QFETCH(int, brushStyle);
    QFETCH(int, bits);
    QFETCH(int, alignment);
    QFETCH(int, itemAlignment);
    ZPTable table = styledTable(1, 1);
    TableEditor editor(&table);
    ZPTableCellStyle s = styleNumbered(5);
    s.fontFamily = QStringLiteral("Courier");
    s.fontSize = 17;
    s.backgroundPattern = pattern;
    s.backgroundColor = 4;
    s.textColor = 2;
    s.styleBits = bits;
    s.alignment = alignment;
    QTableWidgetItem *item = editor.grid()->item(0, 0);
    // With AllStyleRoles every field is written. Reading the style back must give the same fields,
    // including those the item cannot show, such as the line styles and colours.
    editor.setItemStyle(item, s, AllStyleRoles);
    QCOMPARE(editor.itemStyle(0, 0), s);
    QCOMPARE(item->data(FontFamilyRole).toString(), s.fontFamily);
    QCOMPARE(item->data(VerticalLineColorRole).toInt(), s.verticalLineColor);
    const QFont font = item->font();
    QCOMPARE(font.family(), s.fontFamily);
    QCOMPARE(font.pointSize(), 17);
    // 75 and 50 are QFont::Bold and QFont::Normal on the weight scale that ends at 99. Bit 1
    // decides between them.
    QCOMPARE(font.weight(), bits & 1 ? 75 : 50);
    QCOMPARE(font.italic(), bool(bits & 2));
    QCOMPARE(font.underline(), bool(bits & 4));
    QCOMPARE(font.overline(), bool(bits & 8));
    QCOMPARE(font.strikeOut(), bool(bits & 0x10));
    QCOMPARE(item->foreground().color(), appColorPalette().at(2));
    QCOMPARE(item->foreground().style(), Qt::SolidPattern);
    QCOMPARE(int(item->background().style()), brushStyle);
    // With no brush the background colour is not visible on the item, so it is compared only for
    // the rows that draw a pattern.
    if (brushStyle != Qt::NoBrush)
        QCOMPARE(item->background().color(), appColorPalette().at(4));
    QCOMPARE(item->textAlignment(), itemAlignment);

    // One role alone changes only its own field; a pattern shown after
    // none still has the cell's colour.
    ZPTableCellStyle other;
    // This style also differs in alignment and keeps default colours, fonts and lines. Only its
    // pattern may reach the item, since the role mask names nothing else.
    other.backgroundPattern = 7;
    other.alignment = 2;
    editor.setItemStyle(item, other, BackgroundPatternRole);
    ZPTableCellStyle want = s;
    want.backgroundPattern = 7;
    QCOMPARE(editor.itemStyle(0, 0), want);
    QCOMPARE(item->background().style(), Qt::SolidPattern);
    // In the first two rows the item had no brush before this call. Colour 4 must therefore come
    // from the item's stored colour field and not from the earlier brush.
    QCOMPARE(item->background().color(), appColorPalette().at(4));
    QCOMPARE(item->textAlignment(), itemAlignment);
}

// Three ways for a table to count as empty: a size without cells, cells without rows, and cells
// without columns. Each one alone must be enough to get the default grid.
void TestTableEditor::emptyTableStartsFromTheDefaultGrid_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("cells");
    QTest::newRow("no cells") << 3 << 3 << false;
    QTest::newRow("no rows") << 0 << 3 << true;
    QTest::newRow("no columns") << 3 << 0 << true;
}

void TestTableEditor::emptyTableStartsFromTheDefaultGrid()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(bool, cells);
    DefaultsGuard guard;
    const ZPTableDefaults defaults = customDefaults();
    AppRecord<ZPTableDefaults>::get() = defaults;
    ZPTable table;
    // Four cells are present in the rows that set a dimension to 0, so it is the zero dimension
    // and not a missing cell list that makes the table empty.
    if (cells)
        table.cells.resize(4);
    table.rows = rows;
    table.columns = columns;
    TableEditor editor(&table);
    editor.accept();
    // The default grid is 2 x 2, which is just large enough to use each positional style once:
    // corner at (0, 0), top row at (0, 1), left column at (1, 0) and body at (1, 1).
    QCOMPARE(table.rows, 2);
    QCOMPARE(table.columns, 2);
    QCOMPARE(table.cellStyle(0, 0), defaults.corner);
    QCOMPARE(table.cellStyle(0, 1), defaults.topRow);
    QCOMPARE(table.cellStyle(1, 0), defaults.leftColumn);
    QCOMPARE(table.cellStyle(1, 1), defaults.body);
    QCOMPARE(table.frame, defaults.frame);
    QCOMPARE(table.cellText(1, 1), QString());
}

// A table whose cells fall short of its rows and columns opens at its
// size with its nearest cells, instead of reading past them.
void TestTableEditor::cellsShortOfTheSizeOpen()
{
    ZPTable table = styledTable(2, 2);
    // The size fields are assigned directly and not through setSize(), so 5 x 3 = 15 positions are
    // claimed with only the cells of a 2 x 2 table behind them. The expected text is asked of the
    // table itself, so grid and table have to resolve the missing cell (4, 2) in the same way.
    table.rows = 5;
    table.columns = 3;
    TableEditor editor(&table);
    QCOMPARE(editor.grid()->rowCount(), 5);
    QCOMPARE(editor.grid()->columnCount(), 3);
    QCOMPARE(editor.grid()->item(4, 2)->text(), table.cellText(4, 2));
}

void TestTableEditor::cancelLeavesTheTable()
{
    ZPTable table = styledTable(2, 3);
    const ZPTable before = table;
    TableEditor editor(&table);
    // Both kinds of change are made, a cell's text and the grid's size. Neither may reach the
    // table, nor may the bounds and palette that accept() would have replaced.
    editor.grid()->item(0, 0)->setText(QStringLiteral("changed"));
    editor.appendRows(3);
    editor.reject();
    QCOMPARE(table.rows, before.rows);
    QCOMPARE(table.cellText(0, 0), before.cellText(0, 0));
    QCOMPARE(table.bounds, before.bounds);
    QCOMPARE(table.palette, before.palette);
}

// Over columns 2-4 three columns go in before column 2, with the
// positional styles, and the range stays selected at its new place; at 15
// columns only one fits.
void TestTableEditor::insertColumnsOverARange()
{
    DefaultsGuard guard;
    AppRecord<ZPTableDefaults>::get() = customDefaults();
    for (const int columns : {5, 15}) {
        ZPTable table = styledTable(3, columns);
        TableEditor editor(&table);
        QTableWidget *grid = editor.grid();
        // The current cell is set before the range, because setting it also changes the selection
        // and would otherwise undo the range.
        grid->setCurrentCell(1, 3);
        grid->setRangeSelected(QTableWidgetSelectionRange(0, 2, 1, 4), true);
        editor.insertColumns();
        // The count inserted is the width of the range, cut to the 16-column limit. With 5
        // columns, range 2-4 adds 3 and makes 8; with 15 columns only 16 - 15 = 1 is added. Old
        // column 2 then stands at 5 or at 3.
        const int added = columns == 5 ? 3 : 1;
        QCOMPARE(grid->columnCount(), columns + added);
        QCOMPARE(grid->item(0, 2 + added)->text(), table.cellText(0, 2));
        QCOMPARE(editor.itemStyle(0, 2), customDefaults().topRow);
        QCOMPARE(editor.itemStyle(2, 2), customDefaults().body);
        QCOMPARE(grid->currentColumn(), 3 + added);
        QCOMPARE(grid->currentRow(), 1);
        const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
        QVERIFY(!ranges.isEmpty());
        // A selection may come back as several ranges, so their bounding box is compared. The
        // starting values lie outside any grid of 64 rows and 16 columns, so the first range
        // replaces them all.
        int left = 99, right = -1, top = 99, bottom = -1;
        for (const auto &r : ranges) {
            left = std::min(left, r.leftColumn());
            right = std::max(right, r.rightColumn());
            top = std::min(top, r.topRow());
            bottom = std::max(bottom, r.bottomRow());
        }
        QCOMPARE(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(QPoint(2 + added, 0), QPoint(4 + added, 1)));
    }
}

// The new row goes in above the current one, and the current cell moves down with its old
// contents. Style follows position: the new cell (0, 0) is the corner, although the old corner
// cell now sits below it.
void TestTableEditor::insertRowAtTheCurrentCell()
{
    ZPTable table = styledTable(3, 2);
    TableEditor editor(&table);
    editor.grid()->setCurrentCell(0, 1);
    editor.insertRows();
    QCOMPARE(editor.grid()->rowCount(), 4);
    QCOMPARE(editor.grid()->item(1, 0)->text(), table.cellText(0, 0));
    QCOMPARE(editor.itemStyle(0, 0), ZPTableDefaults().corner);
    QCOMPARE(editor.grid()->currentRow(), 1);
}

// Down in the last of 63 rows adds row 64 and moves into it; at 64 it
// does nothing.
void TestTableEditor::downAtTheLastRowAppends()
{
    ZPTable table = styledTable(63, 2);
    TableEditor editor(&table);
    // The keys go through the grid's real event handling, so the window is shown and the grid
    // given the focus before any key is sent.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTableWidget *grid = editor.grid();
    grid->setFocus();
    grid->setCurrentCell(62, 1);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->rowCount(), 64);
    QCOMPARE(grid->currentRow(), 63);
    QCOMPARE(grid->currentColumn(), 1);
    // Row 63, column 1 lies in neither the first row nor the first column, so its style is the
    // body style.
    QCOMPARE(editor.itemStyle(63, 1), ZPTableDefaults().body);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->rowCount(), 64);
    QCOMPARE(grid->currentRow(), 63);
    // Inside the grid the keys are the grid's own.
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(grid->currentRow(), 62);
    QCOMPARE(grid->rowCount(), 64);
}

// The same rule for columns: Right in the last of 15 columns adds column 16 and enters it in the
// same row, and at 16 it does nothing.
void TestTableEditor::rightAtTheLastColumnAppends()
{
    ZPTable table = styledTable(2, 15);
    TableEditor editor(&table);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTableWidget *grid = editor.grid();
    grid->setFocus();
    grid->setCurrentCell(1, 14);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->columnCount(), 16);
    QCOMPARE(grid->currentColumn(), 15);
    QCOMPARE(grid->currentRow(), 1);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->columnCount(), 16);
    QCOMPARE(grid->currentColumn(), 15);
}

// Nothing left: one line of cells without items, which read and store as
// the default cell style.
void TestTableEditor::deletingEverythingLeavesOneDefaultLine()
{
    for (const bool rows : {true, false}) {
        ZPTable table = styledTable(4, 3);
        TableEditor editor(&table);
        QTableWidget *grid = editor.grid();
        // The current cell is set first and selectAll() widens the selection around it. After all
        // rows are deleted the current cell keeps its column, 2, and moves to row 0; after all
        // columns are deleted it keeps its row, 2, and moves to column 0.
        grid->setCurrentCell(2, 2);
        grid->selectAll();
        rows ? editor.deleteRows() : editor.deleteColumns();
        QCOMPARE(grid->rowCount(), rows ? 1 : 4);
        QCOMPARE(grid->columnCount(), rows ? 3 : 1);
        QCOMPARE(grid->currentRow(), rows ? 0 : 2);
        QCOMPARE(grid->currentColumn(), rows ? 2 : 0);
        editor.accept();
        QCOMPARE(table.cellStyle(0, 0), ZPTableCellStyle());
        QCOMPARE(table.cellText(0, 0), QString());
    }
    // One cell selected: only the current line goes.
    ZPTable table = styledTable(4, 3);
    TableEditor editor(&table);
    editor.grid()->setCurrentCell(1, 0);
    // With a single cell selected in row 1, that row goes and the old row 2 moves up into its
    // place.
    editor.deleteRows();
    QCOMPARE(editor.grid()->rowCount(), 3);
    QCOMPARE(editor.grid()->item(1, 0)->text(), table.cellText(2, 0));
}

void TestTableEditor::appendStopsAtTheLimits()
{
    ZPTable table = styledTable(60, 14);
    TableEditor editor(&table);
    // 60 rows plus 10 is cut to 64, and the current cell goes to the first new row, 60. Likewise
    // 14 columns plus 5 is cut to 16 and the current cell goes to column 14. Once both limits are
    // reached, appending and inserting leave the size alone.
    editor.appendRows(10);
    QCOMPARE(editor.grid()->rowCount(), 64);
    QCOMPARE(editor.grid()->currentRow(), 60);
    QCOMPARE(editor.grid()->currentColumn(), 0);
    editor.appendColumns(5);
    QCOMPARE(editor.grid()->columnCount(), 16);
    QCOMPARE(editor.grid()->currentRow(), 0);
    QCOMPARE(editor.grid()->currentColumn(), 14);
    editor.appendRows(1);
    editor.appendColumns(1);
    editor.insertRows();
    editor.insertColumns();
    QCOMPARE(editor.grid()->rowCount(), 64);
    QCOMPARE(editor.grid()->columnCount(), 16);
}

void TestTableEditor::editFinishedMoves_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("from");   // (column, row) in a 3 x 3 grid
    QTest::addColumn<QPoint>("to");
    // Tab and Backtab wrap between rows: from the last column Tab goes to column 0 of the next
    // row, and from column 0 Backtab goes to the last column of the row before. Enter goes one row
    // down. The first cell for Backtab and the last row for Enter are ends where the current cell
    // stays.
    QTest::newRow("Tab") << int(Qt::Key_Tab) << QPoint(0, 1) << QPoint(1, 1);
    QTest::newRow("Tab in the last column") << int(Qt::Key_Tab) << QPoint(2, 1) << QPoint(0, 2);
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << QPoint(2, 0) << QPoint(1, 0);
    QTest::newRow("Backtab in column 0") << int(Qt::Key_Backtab) << QPoint(0, 2) << QPoint(2, 1);
    QTest::newRow("Backtab in the first cell") << int(Qt::Key_Backtab) << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("Enter") << int(Qt::Key_Enter) << QPoint(1, 0) << QPoint(1, 1);
    QTest::newRow("Enter in the last row") << int(Qt::Key_Enter) << QPoint(1, 2) << QPoint(1, 2);
}

// An edit ended by a key moves the current cell, Tab and Backtab on
// through the rows, never past the grid and never adding to it but after
// its last cell.
void TestTableEditor::editFinishedMoves()
{
    QFETCH(int, key);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    ZPTable table = styledTable(3, 3);
    TableEditor editor(&table);
    // The points hold (column, row) while setCurrentCell() takes the row first, hence y before x.
    // The delegate's signal is emitted directly, so this checks the move alone, without a cell
    // editor being open.
    editor.grid()->setCurrentCell(from.y(), from.x());
    emit editor.delegate()->editFinished(key);
    QCOMPARE(QPoint(editor.grid()->currentColumn(), editor.grid()->currentRow()), to);
    QCOMPARE(editor.grid()->rowCount(), 3);
    QCOMPARE(editor.grid()->columnCount(), 3);
}

// Tab in the last cell opens a row, in the defaults' styles, and goes to
// its first cell; at the 64-row limit it stays.
void TestTableEditor::tabAfterTheLastCellOpensARow()
{
    ZPTable table = styledTable(3, 3);
    TableEditor editor(&table);
    editor.grid()->setCurrentCell(2, 2);
    emit editor.delegate()->editFinished(Qt::Key_Tab);
    QCOMPARE(editor.grid()->rowCount(), 4);
    QCOMPARE(QPoint(editor.grid()->currentColumn(), editor.grid()->currentRow()), QPoint(0, 3));
    // The opened row must have items in all its columns, so its last cell is checked as well as
    // the one the move lands on.
    QVERIFY(editor.grid()->item(3, 2));
    // Asking for kMaxRows more is cut to what still fits, which brings the grid to the limit for
    // any starting size.
    editor.appendRows(TableEditor::kMaxRows);
    QCOMPARE(editor.grid()->rowCount(), TableEditor::kMaxRows);
    editor.grid()->setCurrentCell(TableEditor::kMaxRows - 1, 2);
    emit editor.delegate()->editFinished(Qt::Key_Tab);
    QCOMPARE(editor.grid()->rowCount(), TableEditor::kMaxRows);
    QCOMPARE(QPoint(editor.grid()->currentColumn(), editor.grid()->currentRow()), QPoint(2, TableEditor::kMaxRows - 1));
}

void TestTableEditor::setDefaultsOnlyOnAccept()
{
    DefaultsGuard guard;
    const ZPTableDefaults before = AppRecord<ZPTableDefaults>::get();
    ZPTable table = styledTable(3, 3);
    {
        TableEditor editor(&table);
        // The first editor takes the defaults from its grid and is then cancelled, so the
        // application's record must still equal the earlier copy.
        editor.setDefaultsFromGrid();
        editor.reject();
    }
    QCOMPARE(AppRecord<ZPTableDefaults>::get(), before);
    TableEditor editor(&table);
    editor.setDefaultsFromGrid();
    // New cells take the changed defaults at once.
    editor.appendRows(1);
    // Row 3, column 0 is a left-column cell, and the left-column default was just taken from cell
    // (1, 0).
    QCOMPARE(editor.itemStyle(3, 0), table.cellStyle(1, 0));
    editor.accept();
    const ZPTableDefaults now = AppRecord<ZPTableDefaults>::get();
    // The defaults come from the four cells at the top left of the 3 x 3 grid. By their numbering
    // these are styles 0 and 1 in the first row and 3 and 4 in the second. The frame, 5 and 3,
    // comes along too.
    QCOMPARE(now.corner, styleNumbered(0));
    QCOMPARE(now.topRow, styleNumbered(1));
    QCOMPARE(now.leftColumn, styleNumbered(3));
    QCOMPARE(now.body, styleNumbered(4));
    QCOMPARE(now.frame.style, 5);
    QCOMPARE(now.frame.color, 3);
}

void TestTableEditor::resetDefaultsAtOnce()
{
    DefaultsGuard guard;
    AppRecord<ZPTableDefaults>::get() = customDefaults();
    ZPTable table = styledTable(2, 2);
    TableEditor editor(&table);
    // Unlike setting defaults from the grid, a reset reaches the application's record immediately,
    // so the reject() that follows does not bring the custom defaults back.
    editor.resetDefaults();
    editor.reject();
    QCOMPARE(AppRecord<ZPTableDefaults>::get(), ZPTableDefaults());
}

// Bold toggles the current cell's bits: an italic current cell gives every
// selected cell bold italic, whatever each had.
void TestTableEditor::boldOverAMixedSelection()
{
    ZPTable table = styledTable(3, 3);
    for (int i = 0; i < 9; ++i) {
        ZPTableCellStyle s = table.cellStyle(i / 3, i % 3);
        // Cell 4 is the centre, the current cell, and is italic only. The others get a spread of
        // bits, for example cell 1 gets 5 and cell 2 gets 10, so the selection is truly mixed.
        s.styleBits = i == 4 ? 2 : (i * 5) % 32;
        table.setCell(i / 3, i % 3, s, table.cellText(i / 3, i % 3));
    }
    TableEditor editor(&table);
    QTableWidget *grid = editor.grid();
    grid->setCurrentCell(1, 1);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 2), true);
    QCOMPARE(editor.styleBits(), 2);
    // The new value is worked out once, from the current cell: 2 with bit 1 toggled is 3, and
    // every selected cell receives 3. Toggling each cell by itself would have turned cell 1 from 5
    // to 4 and removed its bold.
    editor.toggleStyleBit(1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(editor.itemStyle(r, c).styleBits, 3);
            QVERIFY(grid->item(r, c)->font().bold() && grid->item(r, c)->font().italic());
        }
    editor.stylePlain();
    QCOMPARE(editor.itemStyle(2, 0).styleBits, 0);
    QVERIFY(!grid->item(2, 0)->font().italic());
}

void TestTableEditor::attributesChangeOnlyTheSelection()
{
    ZPTable table = styledTable(3, 3);
    TableEditor editor(&table);
    QTableWidget *grid = editor.grid();
    grid->setCurrentCell(0, 1);
    // The range arguments are top, left, bottom, right, so this selects column 1 in rows 0 and 1.
    // The loop below expects the two new attributes in just those cells.
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 1), true);
    editor.setCellAttribute(HorizontalLineStyleRole, 8);
    editor.setCellAttribute(BackgroundColorRole, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            ZPTableCellStyle want = table.cellStyle(r, c);
            if (c == 1 && r <= 1) {
                want.horizontalLineStyle = 8;
                want.backgroundColor = 2;
            }
            QCOMPARE(editor.itemStyle(r, c), want);
        }
    QCOMPARE(grid->item(1, 1)->background().color(), appColorPalette().at(2));
    // Nothing selected: no cell changes.
    grid->clearSelection();
    editor.setCellAttribute(AlignmentRole, 2);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(editor.itemStyle(2, c).alignment, table.cellStyle(2, c).alignment);
}

// With auto-resize on, a bigger font in the first selected range resizes
// exactly its rows and columns.
void TestTableEditor::autoResizeSizesTheFirstRange()
{
    // The setting is static, shared by all editors. The row heights and column widths are then
    // measured before the font changes, as the baseline for the comparison.
    TableEditor::setAutoResize(true);
    ZPTable table = styledTable(4, 4);
    TableEditor editor(&table);
    QTableWidget *grid = editor.grid();
    QVector<int> heights, widths;
    for (int i = 0; i < 4; ++i) {
        heights << grid->rowHeight(i);
        widths << grid->columnWidth(i);
    }
    grid->clearSelection();
    grid->setCurrentCell(1, 1);
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
    // The largest numbered font here is 8 + 15 = 23 points, so 40 is bigger than anything in the
    // grid. Rows and columns 1 and 2 must grow, while 0 and 3 must keep their measured sizes
    // exactly.
    editor.setCellAttribute(FontSizeRole, 40);
    for (int i = 0; i < 4; ++i) {
        const bool inside = i == 1 || i == 2;
        QCOMPARE(grid->rowHeight(i) > heights.at(i), inside);
        QCOMPARE(grid->columnWidth(i) > widths.at(i), inside);
        if (!inside) {
            QCOMPARE(grid->rowHeight(i), heights.at(i));
            QCOMPARE(grid->columnWidth(i), widths.at(i));
        }
    }
}

void TestTableEditor::matchingStyleOfTheSelection()
{
    ZPTable table;
    table.setSize(2, 2, true);
    ZPTableCellStyle other;
    other.alignment = 1;
    other.textColor = 5;
    // One cell out of four differs from the default style, and only in alignment and text colour.
    // A selection that includes it must lose those two match flags and keep the others.
    table.setCell(1, 1, other, QString());
    TableEditor editor(&table);
    QTableWidget *grid = editor.grid();
    grid->setCurrentCell(0, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    ZPTableMatchingStyle m = editor.matchingStyle();
    QVERIFY(m.alignment && m.textColor && m.fontFamily && m.backgroundColor);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    m = editor.matchingStyle();
    QVERIFY(!m.alignment && !m.textColor);
    QVERIFY(m.fontFamily && m.fontSize && m.styleBits && m.horizontalLineStyle && m.backgroundPattern);
    // The style returned is still complete when fields do not match: alignment and text colour
    // hold the default values of the current cell, (0, 0). The flags, not the style, tell whether
    // a value holds for the whole selection. With nothing selected the flags checked are all off.
    QCOMPARE(m.style, ZPTableCellStyle());
    grid->clearSelection();
    m = editor.matchingStyle();
    QVERIFY(!m.fontFamily && !m.alignment && !m.backgroundColor);
}

void TestTableEditor::frameStyleAndColour()
{
    ZPTable table = styledTable(2, 2);
    TableEditor editor(&table);
    editor.setFrameStyle(4);
    editor.setFrameColor(11);
    // The preview follows each change at once, while the table receives the new frame, in place of
    // 5 and 3, when the editor is accepted.
    QCOMPARE(editor.framePreview()->frameStyle(), 4);
    QCOMPARE(editor.framePreview()->frameColor(), 11);
    editor.accept();
    QCOMPARE(table.frame.style, 4);
    QCOMPARE(table.frame.color, 11);
}

// The whole road: typing in the cell editor, Tab commits and moves one
// cell right; Enter in the last row stays.
void TestTableEditor::tabAfterAnEditMovesRight()
{
    ZPTable table = styledTable(2, 3);
    TableEditor editor(&table);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTableWidget *grid = editor.grid();
    grid->setCurrentCell(1, 0);
    grid->editItem(grid->item(1, 0));
    QWidget *cellEditor = editor.delegate()->openEditor();
    QVERIFY(cellEditor);
    QTest::keyClicks(cellEditor, QStringLiteral("typed"));
    QTest::keyClick(cellEditor, Qt::Key_Tab);
    // A closed cell editor is removed with deleteLater(), and no event loop runs here to carry
    // that out. Sending the deferred deletes by hand gets rid of the old editor before the next
    // one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("typed"));
    QCOMPARE(QPoint(grid->currentColumn(), grid->currentRow()), QPoint(1, 1));
    grid->editItem(grid->item(1, 1));
    // Qt::Key_Enter is the keypad key, sent with its modifier. It ends the edit, whereas Return is
    // typed into the text as a line feed, as typedEntriesEachReachTheirCell() shows.
    QTest::keyClick(editor.delegate()->openEditor(), Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QPoint(grid->currentColumn(), grid->currentRow()), QPoint(1, 1));
    QCOMPARE(grid->rowCount(), 2);
}

void TestTableEditor::acceptCommitsTheOpenEditor()
{
    ZPTable table = styledTable(2, 2);
    TableEditor editor(&table);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.grid()->setCurrentCell(0, 1);
    editor.grid()->editItem(editor.grid()->item(0, 1));
    QWidget *cellEditor = editor.delegate()->openEditor();
    QVERIFY(cellEditor);
    QTest::keyClicks(cellEditor, QStringLiteral("a\\u\\d2"));
    editor.accept();
    QCOMPARE(table.cellText(0, 1), QStringLiteral("a\\d2"));
}

// Entries typed as a user types them, the keys going where the focus is:
// each reaches its own cell of a new table, Return typing its line feed.
void TestTableEditor::typedEntriesEachReachTheirCell()
{
    ZPTable table;
    TableEditor editor(&table);
    editor.show();
    // Only an active window has a focus widget, and the loop below sends its keys to that widget.
    // The table has no cells, so the editor opens on the 2 x 2 default grid and the four entries
    // fill it row by row.
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    editor.grid()->setFocus();
    const QStringList keys = {"n", "\t", "3", "\t", "mean", "\t", "4.67", "\r"};
    for (const QString &k : keys) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : editor.grid();
        if (k == QLatin1String("\t"))
            QTest::keyClick(target, Qt::Key_Tab);
        else if (k == QLatin1String("\r"))
            QTest::keyClick(target, Qt::Key_Return);
        else
            for (const QChar c : k)   // each key to where the focus is then
                QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : target, QString(c));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Return did not end the last edit, so accept() commits it, line feed included.
    editor.accept();
    QCOMPARE(table.rows, 2);
    QCOMPARE(table.columns, 2);
    QCOMPARE((QStringList{table.cellText(0, 0), table.cellText(0, 1), table.cellText(1, 0), table.cellText(1, 1)}),
             (QStringList{"n", "3", "mean", "4.67\n"}));
}

// Add Rows and Add Columns offer the last accepted count, in this editor
// and the next; the answer is cut to what fits; Cancel appends nothing.
void TestTableEditor::addCountsLastForTheRun()
{
    QVector<int> offered;
    int answer = 0;
    bool accept = true;
    // Stands in for the user: it records the count offered, enters the answer and then accepts or
    // cancels. The cast to int gives both return statements the same type, which the lambda's
    // deduced return type requires.
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        auto *spin = dialog.findChild<QSpinBox *>();
        offered << spin->value();
        spin->setValue(answer);
        if (!accept)
            return int(QDialog::Rejected);
        dialog.accept();
        return dialog.result();
    });
    ZPTable table = styledTable(3, 2);
    {
        TableEditor editor(&table);
        answer = 5;
        editor.editAppendRow();
        QCOMPARE(editor.grid()->rowCount(), 8);
        QCOMPARE(editor.grid()->currentRow(), 3);
        QCOMPARE(editor.itemStyle(3, 0), ZPTableDefaults().leftColumn);
        // The spin box cuts 20 to its maximum, 16, and that is the count remembered. The grid has
        // 2 columns and room for 14 more, so what is remembered can be larger than what was added.
        answer = 20;   // more than the box takes
        editor.editAppendColumn();
        QCOMPARE(editor.grid()->columnCount(), 16);
        QCOMPARE(offered, (QVector<int>{1, 1}));
        QCOMPARE(TableEditor::rowsToAdd(), 5);
        QCOMPARE(TableEditor::columnsToAdd(), 16);
        editor.reject();
    }
    offered.clear();
    TableEditor editor(&table);
    accept = false;
    answer = 9;
    editor.editAppendRow();
    editor.editAppendColumn();
    // The second editor is a new object on the same unchanged table, yet it offers 5 and 16, so
    // the counts outlive an editor. The cancelled answer of 9 neither adds lines nor replaces the
    // remembered 5.
    QCOMPARE(offered, (QVector<int>{5, 16}));
    QCOMPARE(editor.grid()->rowCount(), 3);
    QCOMPARE(editor.grid()->columnCount(), 2);
    QCOMPARE(TableEditor::rowsToAdd(), 5);
}

// Format Options edits a copy: OK keeps it for the table, Cancel drops it.
void TestTableEditor::formatOptionsOnACopy()
{
    bool accept = false;
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        // The controls are changed before the choice between OK and Cancel, so the cancelled run
        // also leaves a changed dialog behind. The editor's options must still equal the earlier
        // copy after it.
        dialog.findChild<QSpinBox *>(QStringLiteral("minRowSpinBox"))->setValue(33);
        dialog.findChild<QCheckBox *>(QStringLiteral("fixedColumnSizeCheckBox"))->setChecked(true);
        if (!accept)
            return int(QDialog::Rejected);
        dialog.accept();
        return dialog.result();
    });
    ZPTable table = styledTable(2, 2);
    const ZPTableOptions before = table.options;
    TableEditor editor(&table);
    editor.formatOptions();
    QCOMPARE(editor.options(), before);
    accept = true;
    editor.formatOptions();
    QCOMPARE(editor.options().minimumRowSize, 33);
    QVERIFY(editor.options().fixedColumnSize);
    // An option the dialog run did not touch keeps its value; styledTable() had turned packing on.
    QCOMPARE(editor.options().packColumns, before.packColumns);
    editor.accept();
    QCOMPARE(table.options.minimumRowSize, 33);
    QVERIFY(table.options.fixedColumnSize);
}

// The test class is declared in a source file and uses Q_OBJECT, so the moc output has to be
// included after it. Without that include the class's meta-object would be undefined at link time,
// and Qt Test finds the test slots through it.
ZP_CORE_TEST_MAIN(TestTableEditor)
#include "tst_TableEditor.moc"
