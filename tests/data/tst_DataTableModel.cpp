/*
 * Runs DataTableModel against a real DataWindow and checks what a view would see of it. Changes go
 * in through the window's worksheet or through the model's own setData and setHeaderData; they
 * come out as Qt model signals, role data and entries on the window's undo stack. Grid ties one
 * window to one model, and sampleGrid() fills such a pair with one column for each display case.
 * Most cases are table driven: a _data slot lists inputs and expected results, and the slot of the
 * same name builds a new grid for each row. Signals reach the model only after
 * connectWindowSignals(), which Grid calls in its constructor.
 */
#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "data/AbstractDataColumn.h"
#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"
#include "data/DataTableModel.h"
#include "datawindow/DataWindow.h"
#include "support/ZPTestMain.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QUndoStack>

#include <memory>

namespace {

// The roles are kept as int because the role column of the cellRoles table is declared as int, and
// QFETCH needs the same type that was streamed in.
constexpr int Display = Qt::DisplayRole;
constexpr int Edit = Qt::EditRole;
constexpr int Masked = DataTableModel::MaskedRole;

// Seconds from 1904-01-01 to a day, counted in whole days.
constexpr double Day = 86400.0;

// A window with a model connected to it, as the grid builds them.
struct Grid
{
    // The window must exist before the model takes its raw pointer. The signals are connected
    // last, when both objects are complete; without that step no worksheet change would show up as
    // a model signal.
    explicit Grid(int columns, int rows)
        : window(new DataWindow(columns, rows)), model(window.get())
    {
        model.connectWindowSignals();
    }

    QModelIndex at(int row, int column) const { return model.index(row, column); }
    AbstractDataColumn &column(int c) const { return *window->worksheet()->column(c); }

    // Must stay declared before model: members are built in declaration order and destroyed in
    // reverse, so the window is there before the model is constructed and outlives it.
    std::unique_ptr<DataWindow> window;
    DataTableModel model;
};

// Columns: 0 double (fixed, 2 digits, left), 1 text (centred), 2 date and
// time (y/m/d H:M:S), 3 elapsed time (H:M:S.S, 1 digit), 4 long integer.
std::unique_ptr<Grid> sampleGrid()
{
    // The 20 rows are mostly left empty on purpose of the role checks, which read empty cells such
    // as row 3 and row 5 as well as filled ones.
    auto g = std::make_unique<Grid>(5, 20);
    DataWindow &w = *g->window;
    (void)w.worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false);
    (void)w.worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TimeType, false);
    (void)w.worksheet()->changeColumnTypeRaw(3, AbstractDataColumn::TimeType, false);
    (void)w.worksheet()->changeColumnTypeRaw(4, AbstractDataColumn::LongType, false);

    // Formats, colours and font belong to the column, not to a cell, so they also apply to rows
    // that hold no value.
    ColumnInfo &c0 = *w.worksheet()->columnInfo(0);
    c0.setNotation(NumberFormat::Fixed);
    c0.setDigits(2);
    c0.setFlags(NumberFormat::TrailingZeros);
    c0.alignment = ColumnInfo::AlignLeft;
    c0.textBrush = QBrush(Qt::darkRed);
    c0.backgroundBrush = QBrush(QColor(250, 240, 200));
    c0.font = QFont(QStringLiteral("Courier"), 13);
    w.worksheet()->columnInfo(1)->alignment = ColumnInfo::AlignCentre;
    w.worksheet()->columnInfo(2)->setDateFormat(11);
    ColumnInfo &c3 = *w.worksheet()->columnInfo(3);
    c3.setFlags(NumberFormat::UseTimeFormat);
    c3.setTimeFormat(1);
    c3.setDigits(1);

    w.worksheet()->setCellValue(0, 0, 1234.5);
    // Smaller than the two digits can show, so the display text rounds to zero while the sign
    // stays: "-0.00".
    w.worksheet()->setCellValue(1, 0, -0.004);
    w.worksheet()->setCellValue(2, 0, 7.25);
    // The value is set first and then masked; cellRoles expects the masked cell to go on showing
    // 7.25 and to differ only in MaskedRole.
    w.worksheet()->column(0)->setMasked(2);
    w.worksheet()->setCellText(0, 1, QStringLiteral("alpha"));
    // 2024-02-29 is day 43889 after 1904-01-01 (date(2024,2,29) - date(1904,1,1)).
    w.worksheet()->setCellValue(0, 2, 43889 * Day + 13 * 3600 + 5 * 60 + 9);
    // This is 7384.25 seconds. With one digit for the seconds it is displayed as 2:03:04.3, the
    // quarter second being rounded up.
    w.worksheet()->setCellValue(0, 3, 2 * 3600 + 3 * 60 + 4.25);
    w.worksheet()->setCellValue(0, 4, 1234567);
    return g;
}

// "h 0 5": the orientation and the sections of a headerDataChanged.
QString headerChange(const QSignalSpy &spy, int i)
{
    // headerDataChanged carries orientation, first section and last section, in that order; both
    // sections are inclusive. The value<Qt::Orientation>() call relies on the registration made in
    // initTestCase().
    const QList<QVariant> &args = spy.at(i);
    return QStringLiteral("%1 %2 %3")
        .arg(args.at(0).value<Qt::Orientation>() == Qt::Horizontal ? "h" : "v")
        .arg(args.at(1).toInt())
        .arg(args.at(2).toInt());
}

} // namespace

// Qt Test runs each private slot as a test, except initTestCase(), which runs once before them,
// and the _data slots, which supply the rows for the slot named without the suffix. A renamed test
// must therefore take its _data slot along.
class TestDataTableModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void structureChangesPassTheModelTester_data();
    void structureChangesPassTheModelTester();
    void insertedRowsAppearOnlyAtTheEnd();
    void cellRoles_data();
    void cellRoles();
    void outsideCellsAndParentsAnswerNothing();
    void rowHeaderWidth_data();
    void rowHeaderWidth();
    void columnHeaderRoles();
    void columnHeaderToolTip_data();
    void columnHeaderToolTip();
    void formulaAnchor_data();
    void formulaAnchor();
    void expandingTheHeaderRepaintsColumnTitles();
    void typedValueIsOneUndoableChange_data();
    void typedValueIsOneUndoableChange();
    void textCellEditsAndEmptying();
    void renameThroughHeader();
    void dataModifiedIsClamped_data();
    void dataModifiedIsClamped();
    void headerModifiedIsClamped();
    void cellsAndRanges();
};

void TestDataTableModel::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariants, so the enum type is registered before any
    // test spies on headerDataChanged.
    qRegisterMetaType<Qt::Orientation>();
}

// ---- Structure ---------------------------------------------------------------

void TestDataTableModel::structureChangesPassTheModelTester_data()
{
    // The operation is a command word followed by its integer arguments, split at the spaces by
    // the test. The other two columns are the counts expected afterwards, starting from 100 rows
    // and 4 columns.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");

    QTest::newRow("grow rows") << "rows 250" << 250 << 4;
    QTest::newRow("shrink rows") << "rows 30" << 30 << 4;
    QTest::newRow("all rows gone") << "rows 0" << 0 << 4;
    QTest::newRow("append columns") << "columns 9" << 100 << 9;
    QTest::newRow("drop columns") << "columns 2" << 100 << 2;
    // Three columns go in at index 1, so 4 + 3 = 7 are expected.
    QTest::newRow("insert columns in the middle") << "insert 1 3" << 100 << 7;
    QTest::newRow("delete columns") << "delete 1 2" << 100 << 2;
    // A refusal must leave the model as it was, so the starting 100 rows and 4 columns are
    // expected again.
    QTest::newRow("refused delete") << "delete 0 3" << 100 << 4;
    QTest::newRow("clear and shift up") << "clear" << 100 << 4;
}

void TestDataTableModel::structureChangesPassTheModelTester()
{
    QFETCH(QString, operation);
    QFETCH(int, rows);
    QFETCH(int, columns);

    Grid g(4, 100);
    // Each cell in column 0 holds its own row number, so a value found in another row tells how
    // far the data moved.
    for (int r = 0; r < 100; ++r)
        g.window->worksheet()->setCellValue(r, 0, r);
    // The tester listens to the model's signals from here on and checks the model's consistency
    // around each structural change. In QtTest mode a violation counts as a failure of the running
    // test, even if the final counts are right.
    QAbstractItemModelTester tester(&g.model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    const QStringList words = operation.split(QLatin1Char(' '));
    const QString what = words.first();
    if (what == QLatin1String("rows")) {
        g.window->worksheet()->setRowCount(words.at(1).toInt());
    } else if (what == QLatin1String("columns")) {
        g.window->worksheet()->setColumnCount(words.at(1).toInt());
    } else if (what == QLatin1String("insert")) {
        g.window->worksheet()->insertColumnsRaw(words.at(1).toInt(), words.at(2).toInt());
    } else if (what == QLatin1String("delete")) {
        (void)g.window->worksheet()->deleteColumnsRaw(words.at(1).toInt(), words.at(2).toInt());
    } else {
        // The call returns false on success. Rows 10 to 19 are removed from columns 0 and 1 and
        // the cells below move up by ten, so row 10 now holds the 20 that was in row 20. The row
        // count itself stays at 100.
        QVERIFY(!g.window->worksheet()->clearRowRangeRaw(10, 19, 0, 1, BlockOption::ShiftUp | BlockOption::EmitSignal));
        QCOMPARE(g.column(0).value(10), 20.0);
    }
    QCOMPARE(g.model.rowCount(), rows);
    QCOMPARE(g.model.columnCount(), columns);
}

void TestDataTableModel::insertedRowsAppearOnlyAtTheEnd()
{
    // The window grows before it announces new rows; views must still see
    // the old count when they are told rows are coming.
    Grid g(3, 100);
    QVector<int> countsAtBegin;
    // The connection is direct within one thread, so the lambda runs while the signal is being
    // emitted and reads the count at that very moment, not after the insertion.
    connect(&g.model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [&](const QModelIndex &, int, int) { countsAtBegin << g.model.rowCount(); });
    QSignalSpy inserted(&g.model, &QAbstractItemModel::rowsInserted);
    g.window->worksheet()->setRowCount(350);
    g.window->worksheet()->setRowCount(400);
    // Each entry is the count before its own growth: 100 before growing to 350, then 350 before
    // growing to 400.
    QCOMPARE(countsAtBegin, QVector<int>({100, 350}));
    QCOMPARE(inserted.count(), 2);
    // Sections in rowsInserted are inclusive, so growing from 100 to 350 rows reports 100 to 349.
    QCOMPARE(inserted.at(0).at(1).toInt(), 100);
    QCOMPARE(inserted.at(0).at(2).toInt(), 349);
    QCOMPARE(g.model.rowCount(), 400);
}

// ---- Cells -------------------------------------------------------------------

void TestDataTableModel::cellRoles_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("fixed value") << 0 << 0 << Display << QVariant(QStringLiteral("1234.50"));
    // The editor opens with the formatted text, so the edit role gives "1234.50" and not the bare
    // 1234.5.
    QTest::newRow("edit text is the display text") << 0 << 0 << Edit << QVariant(QStringLiteral("1234.50"));
    QTest::newRow("rounded to the digits") << 1 << 0 << Display << QVariant(QStringLiteral("-0.00"));
    QTest::newRow("masked cell shows its value") << 2 << 0 << Display << QVariant(QStringLiteral("7.25"));
    QTest::newRow("masked flag") << 2 << 0 << Masked << QVariant(true);
    QTest::newRow("unmasked flag") << 1 << 0 << Masked << QVariant(false);
    // An empty cell answers with an empty string for the display role, while roles the model does
    // not serve for cells, such as the tool tip below, are expected as an invalid QVariant.
    QTest::newRow("empty number cell") << 3 << 0 << Display << QVariant(QString());
    QTest::newRow("empty cell is not masked") << 3 << 0 << Masked << QVariant(false);
    QTest::newRow("text cell") << 0 << 1 << Display << QVariant(QStringLiteral("alpha"));
    QTest::newRow("empty text cell") << 1 << 1 << Edit << QVariant(QString());
    QTest::newRow("date and time") << 0 << 2 << Display << QVariant(QStringLiteral("2024/2/29 13:05:09"));
    QTest::newRow("elapsed time") << 0 << 3 << Display << QVariant(QStringLiteral("2:03:04.3"));
    QTest::newRow("long integer") << 0 << 4 << Display << QVariant(QStringLiteral("1234567"));
    QTest::newRow("left aligned") << 0 << 0 << int(Qt::TextAlignmentRole)
                                  << QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    QTest::newRow("centred") << 0 << 1 << int(Qt::TextAlignmentRole)
                             << QVariant(int(Qt::AlignHCenter | Qt::AlignVCenter));
    QTest::newRow("right aligned") << 0 << 2 << int(Qt::TextAlignmentRole)
                                   << QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    QTest::newRow("text colour") << 0 << 0 << int(Qt::ForegroundRole) << QVariant(QColor(Qt::darkRed));
    // Row 5 has no value; the colour still appears because it comes from the column. The brush set
    // in sampleGrid() is expected back as a plain QColor.
    QTest::newRow("background colour") << 5 << 0 << int(Qt::BackgroundRole) << QVariant(QColor(250, 240, 200));
    QTest::newRow("cell font") << 7 << 0 << int(Qt::FontRole) << QVariant(QFont(QStringLiteral("Courier"), 13));
    QTest::newRow("no tool tip on cells") << 0 << 0 << int(Qt::ToolTipRole) << QVariant();
    QTest::newRow("no size hint on cells") << 0 << 0 << int(Qt::SizeHintRole) << QVariant();
}

void TestDataTableModel::cellRoles()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    const auto g = sampleGrid();
    QCOMPARE(g->model.data(g->at(row, column), role), expected);
}

void TestDataTableModel::outsideCellsAndParentsAnswerNothing()
{
    const auto g = sampleGrid();
    // The foreign index points to row 25, past the 20 rows of the sample grid, though its column 1
    // does exist there.
    QStandardItemModel other(30, 30);
    QVERIFY(!g->model.data(QModelIndex()).isValid());
    QVERIFY(!g->model.data(other.index(25, 1)).isValid());
    // A table is flat: a cell used as a parent must report no children, or views would treat it as
    // a tree node.
    QCOMPARE(g->model.rowCount(g->at(0, 0)), 0);
    QCOMPARE(g->model.columnCount(g->at(0, 0)), 0);
    QVERIFY(g->model.flags(g->at(0, 0)).testFlag(Qt::ItemIsEditable));
    QVERIFY(!g->model.flags(QModelIndex()).testFlag(Qt::ItemIsEditable));
    // The sample grid has columns 0 to 4, so 5 is the first section past the end.
    QVERIFY(!g->model.headerData(5, Qt::Horizontal).isValid());
    QVERIFY(!g->model.headerData(-1, Qt::Horizontal).isValid());
    QVERIFY(!g->model.headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
    QVERIFY(!g->model.headerData(0, Qt::Vertical, Qt::EditRole).isValid());
}

// ---- Headers -----------------------------------------------------------------

void TestDataTableModel::rowHeaderWidth_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");

    // The width follows the digits of the last row number, which is one less than the row count
    // because rows are numbered from 0. Up to four digits take 48 pixels and each further digit
    // adds 10: 10,000 rows end at 9999 and stay at 48, 10,001 rows end at 10000 and need 58.
    QTest::newRow("100") << 100 << 48;
    QTest::newRow("10,000") << 10000 << 48;
    QTest::newRow("10,001") << 10001 << 58;
    QTest::newRow("100,000") << 100000 << 58;
    QTest::newRow("100,001") << 100001 << 68;
}

void TestDataTableModel::rowHeaderWidth()
{
    QFETCH(int, rows);
    QFETCH(int, width);

    Grid g(2, rows);
    const QSize hint = g.model.headerData(rows - 1, Qt::Vertical, Qt::SizeHintRole).toSize();
    QCOMPARE(hint, QSize(width, dataWindowDefaults()->rowHeight));
    // Row labels are zero based, so the last of 100 rows is labelled 99.
    QCOMPARE(g.model.headerData(rows - 1, Qt::Vertical).toString(), QString::number(rows - 1));
    QCOMPARE(g.model.headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
}

void TestDataTableModel::columnHeaderRoles()
{
    Grid g(4, 10);
    const DataWindowDefaults &d = *dataWindowDefaults();
    g.window->worksheet()->columnInfo(1)->setName(QStringLiteral("Dose"));
    DataTableModel &m = g.model;

    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Dose"));
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::EditRole).toString(), QStringLiteral("Dose"));
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>(), d.columnTitleFont);
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(d.columnWidth, 28));
    QCOMPARE(m.headerData(1, Qt::Vertical, Qt::FontRole).value<QFont>(), d.headerNumberFont);
    m.setHeaderIsExpanded(true);
    // Expanding the header changes only its height, from 28 to 46; the width stays the default
    // column width.
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(d.columnWidth, 46));

    // The number line: columns left of the anchor have no number.
    m.setFormulaAnchor(2);
    // Number mode swaps the display text, font and alignment of the column header. The edit role
    // keeps giving the column's title, as checked below.
    m.setColumnNumberMode(true);
    QStringList numbers;
    // Numbers count from the anchor: with anchor 2, column 2 becomes C0 and column 3 becomes C1,
    // while columns 0 and 1 stay blank.
    for (int c = 0; c < 4; ++c)
        numbers << m.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(numbers, QStringList({QString(), QString(), QStringLiteral("C0"), QStringLiteral("C1")}));
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::EditRole).toString(), QStringLiteral("Dose"));
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>(), d.headerNumberFont);
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    m.setColumnNumberMode(false);
    QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), g.window->worksheet()->columnName(3));
}

void TestDataTableModel::columnHeaderToolTip_data()
{
    QTest::addColumn<int>("extraPixels");
    QTest::addColumn<bool>("tip");

    // The tip shows once the title, with 10 pixels to spare, no longer fits.
    QTest::newRow("column much wider") << 40 << false;
    // The limit is inclusive: a column 11 pixels wider than the text shows no tip, and at exactly
    // 10 pixels the tip appears.
    QTest::newRow("one pixel too wide") << 11 << false;
    QTest::newRow("exactly title + 10") << 10 << true;
    QTest::newRow("narrower than the title") << -20 << true;
}

void TestDataTableModel::columnHeaderToolTip()
{
    QFETCH(int, extraPixels);
    QFETCH(bool, tip);

    Grid g(3, 10);
    const QString title = QStringLiteral("Concentration of the sample");
    g.window->worksheet()->columnInfo(2)->setName(title);
    // The title must be measured in the font the header uses for it; another font would shift the
    // 10 pixel limit that the table rows probe.
    const int textWidth = QFontMetrics(dataWindowDefaults()->columnTitleFont).horizontalAdvance(title);
    // The lambda refers to local variables of this test, so the model may ask for widths only
    // while the function is running.
    g.model.setColumnWidthSource([&](int column) { return column == 2 ? textWidth + extraPixels : 90; });
    // When no tip is due, toString() gives an empty string, which is also what an invalid QVariant
    // converts to.
    QCOMPARE(g.model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), tip ? title : QString());
}

void TestDataTableModel::formulaAnchor_data()
{
    // The request is a QVariant because its type picks the setFormulaAnchor() overload under test:
    // a selection, a cell range or a plain column number.
    QTest::addColumn<QVariant>("request");
    QTest::addColumn<int>("anchor");

    QItemSelection none;
    QTest::newRow("empty selection") << QVariant::fromValue(none) << 0;
    // A single cell does not set an anchor at its column: cell (4, 3) gives 0, not 3. Only a
    // larger block, as in the next row, uses its first column.
    QTest::newRow("one cell") << QVariant::fromValue(DataTableCellRange(4, 3, 4, 3)) << 0;
    QTest::newRow("block from column 1") << QVariant::fromValue(DataTableCellRange(2, 1, 8, 3)) << 1;
    // The grid has 10 columns, so numbers past the end are limited to 9 and negative ones to 0.
    QTest::newRow("column past the end") << QVariant(57) << 9;
    QTest::newRow("negative column") << QVariant(-4) << 0;
    QTest::newRow("a column") << QVariant(6) << 6;
}

void TestDataTableModel::formulaAnchor()
{
    QFETCH(QVariant, request);
    QFETCH(int, anchor);

    Grid g(10, 20);
    // Starting from 5 shows that an expected 0 was really set by the request and is not just left
    // over from construction.
    g.model.setFormulaAnchor(5);
    if (request.canConvert<QItemSelection>() && request.userType() == qMetaTypeId<QItemSelection>())
        g.model.setFormulaAnchor(request.value<QItemSelection>());
    else if (request.userType() == qMetaTypeId<DataTableCellRange>())
        g.model.setFormulaAnchor(request.value<DataTableCellRange>());
    else
        g.model.setFormulaAnchor(request.toInt());
    QCOMPARE(g.model.formulaAnchor(), anchor);

    // A selection made in a view gives the same answer as its range.
    if (request.userType() == qMetaTypeId<DataTableCellRange>()) {
        const DataTableCellRange r = request.value<DataTableCellRange>();
        g.model.setFormulaAnchor(5);
        // The anchor is moved away first, so this result has to come from the selection overload
        // and not from the range call before it.
        g.model.setFormulaAnchor(QItemSelection(g.at(r.startRow, r.startColumn), g.at(r.endRow, r.endColumn)));
        QCOMPARE(g.model.formulaAnchor(), anchor);
    }
    g.model.clearFormulaAnchor();
    QCOMPARE(g.model.formulaAnchor(), 0);
}

void TestDataTableModel::expandingTheHeaderRepaintsColumnTitles()
{
    Grid g(6, 20);
    QSignalSpy headers(&g.model, &QAbstractItemModel::headerDataChanged);
    g.model.setFormulaAnchor(3);   // one-line header: nothing to repaint
    QCOMPARE(headers.count(), 0);
    // One signal covers all six columns, as "h 0 5", instead of one signal for each column.
    g.model.setHeaderIsExpanded(true);
    QCOMPARE(headers.count(), 1);
    QCOMPARE(headerChange(headers, 0), QStringLiteral("h 0 5"));
    g.model.setFormulaAnchor(3);   // unchanged
    QCOMPARE(headers.count(), 1);
    // With the header expanded, a real change of anchor is announced; setting the same value
    // again, as above, is not.
    g.model.setFormulaAnchor(1);
    QCOMPARE(headers.count(), 2);
    g.model.clearFormulaAnchor();  // silent
    QCOMPARE(headers.count(), 2);
}

// ---- Edits -------------------------------------------------------------------

void TestDataTableModel::typedValueIsOneUndoableChange_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("dateCode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");

    QTest::newRow("double") << int(AbstractDataColumn::DoubleType) << 0 << "2.5e3" << 2500.0;
    QTest::newRow("float") << int(AbstractDataColumn::FloatType) << 0 << "-0.75" << -0.75;
    // Whole part and fraction are added: 1 + 3/4 = 1.75.
    QTest::newRow("mixed fraction") << int(AbstractDataColumn::DoubleType) << 0 << "1 3/4" << 1.75;
    QTest::newRow("long stops at the point") << int(AbstractDataColumn::LongType) << 0 << "42.9" << 42.0;
    // One day after the epoch, read by the column's own date order.
    QTest::newRow("date m/d/y") << int(AbstractDataColumn::TimeType) << 1 << "1/2/1904" << Day;
    QTest::newRow("date d-m-y") << int(AbstractDataColumn::TimeType) << 3 << "2-1-1904" << Day;
    // 1904 is a leap year, so the first day of 1905 lies 366 days after the epoch, not 365.
    QTest::newRow("date y/m/d") << int(AbstractDataColumn::TimeType) << 8 << "1905/1/1" << 366 * Day;
}

void TestDataTableModel::typedValueIsOneUndoableChange()
{
    QFETCH(int, type);
    QFETCH(int, dateCode);
    QFETCH(QString, typed);
    QFETCH(double, stored);

    Grid g(3, 10);
    DataWindow &w = *g.window;
    QVERIFY(!w.worksheet()->changeColumnTypeRaw(1, type, false));
    w.worksheet()->columnInfo(1)->setDateFormat(dateCode);
    w.worksheet()->setCellValue(4, 1, 9);
    // Building the grid may leave undo steps and the modified flag behind. Both are cleared so
    // that the checks below see only the effect of the typed value.
    w.worksheet()->clearUndoStack();
    w.setModifiedFlag(false);
    QSignalSpy changed(&g.model, &QAbstractItemModel::dataChanged);
    // This flag lives in the application object and is shared by all tests, so it has to be reset
    // before it can prove anything.
    ZPApplication::instance()->setDataChangedSinceRefresh(false);

    // The edit is accepted although setData() returns false, so the stored value, the undo stack
    // and the signal are what tell an accepted edit from an ignored one.
    QVERIFY(!g.model.setData(g.at(4, 1), typed, Qt::EditRole));
    QCOMPARE(g.column(1).value(4), stored);
    QVERIFY(g.column(1).isValidValue(4));
    QVERIFY(w.modified);
    QCOMPARE(w.undoStack()->count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), g.at(4, 1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), g.at(4, 1));
    QVERIFY(ZPApplication::instance()->dataChangedSinceRefresh);

    // Undo brings back the 9 stored before the edit, and redo the typed value, so the command has
    // to keep both.
    w.undoStack()->undo();
    QCOMPARE(g.column(1).value(4), 9.0);
    QVERIFY(g.column(1).isValidValue(4));
    w.undoStack()->redo();
    QCOMPARE(g.column(1).value(4), stored);

    // Only the edit role edits.
    QVERIFY(!g.model.setData(g.at(4, 1), QStringLiteral("1"), Qt::DisplayRole));
    QCOMPARE(w.undoStack()->count(), 1);
}

void TestDataTableModel::textCellEditsAndEmptying()
{
    Grid g(2, 10);
    DataWindow &w = *g.window;
    QVERIFY(!w.worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    w.worksheet()->setCellText(3, 1, QStringLiteral("old"));
    w.worksheet()->setCellValue(3, 0, 5);
    w.worksheet()->clearUndoStack();

    // Text columns take the typed text as it is: the outer spaces stay and the leading 12 is not
    // read as a number.
    g.model.setData(g.at(3, 1), QStringLiteral(" 12 apples "), Qt::EditRole);
    QCOMPARE(g.column(1).text(3), QStringLiteral(" 12 apples "));
    QCOMPARE(g.model.data(g.at(3, 1)).toString(), QStringLiteral(" 12 apples "));

    // An empty text empties the cell in either kind of column.
    g.model.setData(g.at(3, 1), QString(), Qt::EditRole);
    g.model.setData(g.at(3, 0), QString(), Qt::EditRole);
    QVERIFY(!g.column(1).hasValue(3));
    QVERIFY(!g.column(0).hasValue(3));
    // An empty number cell still reads as 0.0, so callers need hasValue() to tell it from a stored
    // zero.
    QCOMPARE(g.column(0).value(3), 0.0);
    QCOMPARE(g.model.data(g.at(3, 0)).toString(), QString());
    QCOMPARE(w.undoStack()->count(), 3);

    // Steps are undone latest first: column 0 gets its 5 back, then column 1 its text. The first
    // edit, which replaced "old", stays in place.
    w.undoStack()->undo();
    w.undoStack()->undo();
    QVERIFY(g.column(0).isValidValue(3));
    QCOMPARE(g.column(0).value(3), 5.0);
    QCOMPARE(g.column(1).text(3), QStringLiteral(" 12 apples "));
}

void TestDataTableModel::renameThroughHeader()
{
    Grid g(3, 10);
    DataWindow &w = *g.window;
    const QString before = w.worksheet()->columnName(1);
    w.worksheet()->clearUndoStack();
    w.setModifiedFlag(false);
    QSignalSpy headers(&g.model, &QAbstractItemModel::headerDataChanged);

    // Its own name, an empty name, a row header and another role change nothing.
    QVERIFY(!g.model.setHeaderData(1, Qt::Horizontal, before));
    QVERIFY(!g.model.setHeaderData(1, Qt::Horizontal, QString()));
    QVERIFY(!g.model.setHeaderData(1, Qt::Vertical, QStringLiteral("x")));
    QVERIFY(!g.model.setHeaderData(1, Qt::Horizontal, QStringLiteral("x"), Qt::DisplayRole));
    QVERIFY(!g.model.setHeaderData(7, Qt::Horizontal, QStringLiteral("x")));
    QVERIFY(!g.model.setHeaderData(1, Qt::Horizontal, QVariant()));
    // Ignored requests must leave no trace: no undo step, no modified flag and no repaint of the
    // header.
    QCOMPARE(w.undoStack()->count(), 0);
    QVERIFY(!w.modified);
    QCOMPARE(headers.count(), 0);

    // As with setData(), false is returned for an accepted rename too; the new name and the single
    // undo step show that it took effect.
    QVERIFY(!g.model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Weight (g)")));
    QCOMPARE(w.worksheet()->columnName(1), QStringLiteral("Weight (g)"));
    QCOMPARE(w.undoStack()->count(), 1);
    QVERIFY(w.modified);
    QCOMPARE(headers.count(), 1);
    QCOMPARE(headerChange(headers, 0), QStringLiteral("h 1 1"));
    w.undoStack()->undo();
    QCOMPARE(w.worksheet()->columnName(1), before);
}

void TestDataTableModel::dataModifiedIsClamped_data()
{
    // Both vectors hold first row, first column, last row, last column, for a grid of 100 rows and
    // 4 columns.
    QTest::addColumn<QVector<int>>("reported");
    QTest::addColumn<QVector<int>>("changed");

    QTest::newRow("rows past the end") << QVector<int>{5, 0, 2000000, 3} << QVector<int>{5, 0, 99, 3};
    QTest::newRow("negative start") << QVector<int>{-3, -1, 2, 1} << QVector<int>{0, 0, 2, 1};
    QTest::newRow("one cell") << QVector<int>{7, 2, 7, 2} << QVector<int>{7, 2, 7, 2};
    // Corners are put in order for rows and columns separately, so that the first index of
    // dataChanged is the top left: (9, 3) to (4, 1) becomes (4, 1) to (9, 3).
    QTest::newRow("corners swapped") << QVector<int>{9, 3, 4, 1} << QVector<int>{4, 1, 9, 3};
}

void TestDataTableModel::dataModifiedIsClamped()
{
    QFETCH(QVector<int>, reported);
    QFETCH(QVector<int>, changed);

    Grid g(4, 100);
    QAbstractItemModelTester tester(&g.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy spy(&g.model, &QAbstractItemModel::dataChanged);
    g.window->worksheet()->announceDataChange(reported[0], reported[1], reported[2], reported[3]);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toModelIndex(), g.at(changed[0], changed[1]));
    QCOMPARE(spy.at(0).at(1).toModelIndex(), g.at(changed[2], changed[3]));
}

void TestDataTableModel::headerModifiedIsClamped()
{
    // Zero rows with four columns: header sections still exist and can be announced, but there is
    // no valid cell index to put into dataChanged.
    Grid g(4, 0);
    QAbstractItemModelTester tester(&g.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy headers(&g.model, &QAbstractItemModel::headerDataChanged);
    QSignalSpy cells(&g.model, &QAbstractItemModel::dataChanged);
    // Sections are cut to the existing columns 0 to 3, so 2 to 50 is passed on as 2 to 3, and -5
    // to 1 below as 0 to 1.
    g.window->worksheet()->announceHeaderChange(2, 50);
    g.window->worksheet()->announceHeaderChange(-5, 1);
    // A window without rows has no cell to repaint.
    g.window->worksheet()->announceDataChange(0, 0, 10, 3);
    QCOMPARE(headers.count(), 2);
    QCOMPARE(headerChange(headers, 0), QStringLiteral("h 2 3"));
    QCOMPARE(headerChange(headers, 1), QStringLiteral("h 0 1"));
    QCOMPARE(cells.count(), 0);
}

void TestDataTableModel::cellsAndRanges()
{
    QStandardItemModel m(20, 20);

    DataTableCell cell(4, 5);
    // An invalid index leaves the cell as it was, in contrast to fromModelIndex(), which yields
    // (0, 0) for it.
    cell.setFromIndex(QModelIndex());
    QCOMPARE(cell, DataTableCell(4, 5));
    cell.setFromIndex(m.index(7, 2));
    QCOMPARE(cell, DataTableCell(7, 2));
    QCOMPARE(DataTableCell::fromModelIndex(QModelIndex()), DataTableCell(0, 0));
    QCOMPARE(DataTableCell::fromModelIndex(m.index(3, 9)), DataTableCell(3, 9));
    DataTableCell &self = cell;
    cell = self;
    QCOMPARE(cell, DataTableCell(7, 2));

    // A selection dragged bottom-up still gives top-left first.
    QItemSelection selection(m.index(12, 6), m.index(3, 2));
    // Only the first range of a selection counts. The second one is left out of the result, which
    // would otherwise reach to (16, 16).
    selection.select(m.index(15, 15), m.index(16, 16));
    QCOMPARE(DataTableCellRange::fromSelection(selection), DataTableCellRange(3, 2, 12, 6));
    QCOMPARE(DataTableCellRange::fromSelection(QItemSelection()), DataTableCellRange(0, 0, 0, 0));

    DataTableCellRange range(7, 1, 9, 4);
    // The end row may not come before the start row: 3 is raised to 7, while 12 is accepted
    // unchanged.
    range.setEndRowAtLeastStart(3);
    QCOMPARE(range.endRow, 7);
    range.setEndRowAtLeastStart(12);
    QCOMPARE(range.endRow, 12);
    QVERIFY(!range.isSingleCell());
    QCOMPARE(range.startCell(), DataTableCell(7, 1));
    QVERIFY(DataTableCellRange::fromCell(DataTableCell(2, 3)).isSingleCell());
    QVERIFY(DataTableCellRange(1, 2, 3, 4) != DataTableCellRange(1, 2, 3, 5));

    // Through a QVariant, as queued signals carry them.
    const QVariant v = QVariant::fromValue(DataTableCellRange(1, 2, 3, 4));
    QCOMPARE(v.value<DataTableCellRange>(), DataTableCellRange(1, 2, 3, 4));

    Grid g(4, 10);
    int r = 50, c = -2;
    // Both arguments are changed in place, row first. In a grid of 10 rows and 4 columns, row 50
    // becomes 9 and column -2 becomes 0; the QPoint below holds the column as x and the row as y.
    g.model.clampCell(r, c);
    QCOMPARE(QPoint(c, r), QPoint(0, 9));
    DataTableCell outside(-1, 9);
    g.model.clampCell(outside);
    QCOMPARE(outside, DataTableCell(0, 3));
    // Row 9, column 3 is the last cell of the 10 by 4 grid, so the next row is already invalid.
    QVERIFY(g.model.isValidCell(9, 3));
    QVERIFY(!g.model.isValidCell(10, 3));
    QVERIFY(!g.model.isValidColumn(-1));
}

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
ZP_TEST_MAIN(TestDataTableModel)
#include "tst_DataTableModel.moc"
