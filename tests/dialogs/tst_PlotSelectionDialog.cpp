// The variable selection dialog, driven as a user drives it: real widgets
// on the offscreen platform, clicks on the check boxes and Name cells of
// the column table, the group buttons and Plot.
#include "core/DialogGeometry.h"
#include "core/WindowBase.h"
#include "datawindow/ColumnHeaderProxyStyle.h"
#include "dialogs/PlotSelectionDialog.h"
#include "dialogs/PlotSelectionRules.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/PlotSelectionDriver.h"

#include <QBuffer>
#include <QDataStream>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace PlotSelectionMode;

Q_DECLARE_METATYPE(QVector<PlotSelectionGroup>)

namespace {

constexpr int AlphaId = 11;
constexpr int BetaId = 12;
constexpr int WideId = 13;

// An open dialog with the selection and button result it writes.
struct Opened
{
    PlotDataSelection selection;
    PlotSettings settings;
    int result = -7;
    std::unique_ptr<PlotSelectionDialog> dialog;

    const PlotSelectionLayout &layout() const { return dialog->selectionLayout(); }
    QVector<PlotSelectionGroup> groups() const { return dialog->groups(); }
    QVector<int> offeredWindowIds() const { return dialog->offeredWindowIds(); }
    int currentWindowIndex() const { return dialog->currentWindowIndex(); }
    PlotSelectionDriver driver() const { return PlotSelectionDriver{dialog.get()}; }
    QTableWidget *table() const { return driver().table(); }
    QTreeWidget *tree() const { return dialog->findChild<QTreeWidget *>(QStringLiteral("groupList")); }
    QListWidget *windows() const { return dialog->findChild<QListWidget *>(QStringLiteral("windowList")); }
    QAbstractButton *button(const char *name) const { return driver().button(name); }
    QString addText() const { return button("addButton")->text(); }
    bool addEnabled() const { return button("addButton")->isEnabled(); }

    void show() const
    {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void click(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        driver().click(row, column, modifiers);
    }
    void press(const char *name) const { driver().press(name); }
    bool checked(int row, int column) const { return table()->item(row, column)->checkState() == Qt::Checked; }
    // The rows whose cell in that column is checked.
    QVector<int> checkedRows(int column) const
    {
        QVector<int> rows;
        for (int r = 0; r < table()->rowCount(); ++r) {
            if (checked(r, column))
                rows << r;
        }
        return rows;
    }
    QStringList childTexts(int group) const
    {
        QStringList texts;
        QTreeWidgetItem *g = tree()->topLevelItem(group);
        for (int i = 0; g && i < g->childCount(); ++i)
            texts << g->child(i)->text(0);
        return texts;
    }
    void selectTreeItem(QTreeWidgetItem *item) const
    {
        tree()->clearSelection();
        item->setSelected(true);
    }
};

struct OpenFlags
{
    bool plotEnabled = true;
    bool replotEnabled = false;
    bool templateInUse = false;
    bool scriptMode = false;
    bool polarAngleRadius = false;
};

std::unique_ptr<Opened> open(int plotType, const QVector<int> &ids, const PlotDataSelection &selection = {},
                             OpenFlags flags = {})
{
    auto o = std::make_unique<Opened>();
    o->selection = selection;
    if (flags.polarAngleRadius)
        o->settings.generalOptions.polarDataType = GeneralPlotOptions::RadiusAnglePolarData;
    o->dialog = std::make_unique<PlotSelectionDialog>(plotType, ids, &o->selection, &o->settings, &o->result,
                                                      flags.plotEnabled, flags.replotEnabled, flags.templateInUse,
                                                      flags.scriptMode);
    return o;
}

PlotDataSelectionEntry entryOf(int window, const QVector<int> &columns, const QVector<int> &flags = {})
{
    PlotDataSelectionEntry e(window);
    for (int i = 0; i < columns.size(); ++i)
        (void)e.appendColumn(columns.at(i), qint16(flags.value(i)));
    return e;
}

QByteArray bytesOf(const PlotDataSelection &s)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    s.write(out);
    return bytes;
}

// A group as the checks make it.
PlotSelectionGroup group(qint32 flags, int x, const QVector<int> &y, const QVector<int> &y2 = {}, int windowIndex = 0)
{
    PlotSelectionGroup g;
    g.flags = flags;
    g.windowIndex = windowIndex;
    g.xColumn = qint16(x);
    for (int c : y)
        g.yColumns << qint16(c);
    for (int c : y2)
        g.y2Columns << qint16(c);
    g.yCount = qint16(g.yColumns.size());
    g.y2Count = qint16(g.y2Columns.size());
    return g;
}

QVector<int> range(int from, int count)
{
    QVector<int> v;
    for (int i = 0; i < count; ++i)
        v << from + i;
    return v;
}

constexpr qint32 X = PlotSelectionGroup::HasX;
constexpr qint32 Cols = PlotSelectionGroup::HasColumns;
constexpr qint32 Second = PlotSelectionGroup::HasSecondList | PlotSelectionGroup::HasColumns;
constexpr qint32 X1 = PlotSelectionGroup::HasX | PlotSelectionGroup::XIsX1;
constexpr qint32 X2 = PlotSelectionGroup::HasX | PlotSelectionGroup::XIsX2;

} // namespace

class PlotSelectionDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modeAndColumnsOfEveryType_data();
    void modeAndColumnsOfEveryType();
    void offeredWindowsAndTheirColumns();
    void yMarksFollowTheNameSelection();
    void xMarksAreSingle();
    void pieKeepsOneYAndOneGroup();
    void floatingColumnNeedsTwoY();
    void theFirst99MarkedYAreKept();
    void plotChecks_data();
    void plotChecks();
    void plotAddsPendingChecksAndRefusalsStayOpen();
    void fortyGroupsAreTheLimit();
    void threeEntriesOpenAsThreeGroups();
    void groupCommandsAndMoves();
    void roundTripKeepsTheSelectionBytes();
    void oversizedGroupsAreRefusedBeforeWriting();
    void hostileSelectionsStayInsideTheirWindows();
    void buttonsTextsAndStatics();

private:
    FakeAppShell *shell() const { return m_shell.get(); }

    std::unique_ptr<FakeAppShell> m_shell;
    std::unique_ptr<DataWindowFixture> m_alpha;
    std::unique_ptr<DataWindowFixture> m_beta;
    std::unique_ptr<DataWindowFixture> m_wide;
};

void PlotSelectionDialogTest::init()
{
    RecordingPromptService::installed()->clear();
    m_shell = std::make_unique<FakeAppShell>();
    auto make = [this](std::unique_ptr<DataWindowFixture> &w, int id, int columns, const char *name) {
        w = std::make_unique<DataWindowFixture>(columns, 5);
        w->window->dataWindowId = id;
        w->window->setWindowName(QLatin1String(name));
        m_shell->add(WindowKind::Data, id, w->window);
    };
    make(m_alpha, AlphaId, 12, "Alpha");
    make(m_beta, BetaId, 6, "Beta");
    make(m_wide, WideId, 210, "Wide");
}

void PlotSelectionDialogTest::cleanup()
{
    m_alpha.reset();
    m_beta.reset();
    m_wide.reset();
    m_shell.reset();
    PlotSelectionDialog::setHelpHandler(nullptr);
}

void PlotSelectionDialogTest::modeAndColumnsOfEveryType_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<bool>("polarAngleRadius");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("header");
    const QString xy = QStringLiteral("X,Y,Name,Position");
    const QString y = QStringLiteral("Y,Name,Position");
    const QString marker = QStringLiteral("Y,Marker,Name,Position");
    const QString y1y2 = QStringLiteral("X,Y1,Y2,Name,Position");
    QTest::newRow("0 none") << 0 << false << 0x0 << QString();
    QTest::newRow("1 Line") << 1 << false << 0x5 << xy;
    QTest::newRow("2 Scatter") << 2 << false << 0x5 << xy;
    QTest::newRow("3 Histogram") << 3 << false << 0x4 << y;
    QTest::newRow("4 Box") << 4 << false << 0x80C << marker;
    QTest::newRow("5 Probability") << 5 << false << 0x4 << y;
    QTest::newRow("6 Pie") << 6 << false << 0x305 << xy;
    QTest::newRow("7 Double Y") << 7 << false << 0xD << y1y2;
    QTest::newRow("8 Polar") << 8 << false << 0x5 << xy;
    QTest::newRow("8 Polar, angle and radius") << 8 << true << 0x45 << QStringLiteral("Theta,R,Name,Position");
    QTest::newRow("9 Stack Column") << 9 << false << 0x105 << xy;
    QTest::newRow("10 Column") << 10 << false << 0x105 << xy;
    QTest::newRow("11 Template") << 11 << false << 0x0 << QString();
    QTest::newRow("12 Percentile") << 12 << false << 0x80C << marker;
    QTest::newRow("13 XY Probability") << 13 << false << 0x5 << xy;
    QTest::newRow("14 Horizontal Bar") << 14 << false << 0x105 << xy;
    QTest::newRow("15 Stack Bar") << 15 << false << 0x105 << xy;
    QTest::newRow("16 Text") << 16 << false << 0x0 << QString();
    QTest::newRow("17 High/Low") << 17 << false << 0x5 << xy;
    QTest::newRow("18 Double X") << 18 << false << 0x7 << QStringLiteral("X1,X2,Y,Name,Position");
    QTest::newRow("19 Double XY") << 19 << false << 0xF << QStringLiteral("X1,X2,Y1,Y2,Name,Position");
    QTest::newRow("20 Step") << 20 << false << 0x5 << xy;
    QTest::newRow("21 Function") << 21 << false << 0x0 << QString();
    QTest::newRow("22 Double Y Column") << 22 << false << 0x10D << y1y2;
    QTest::newRow("23 Double Y Bar") << 23 << false << 0x10D << y1y2;
    QTest::newRow("24 Dot") << 24 << false << 0x4 << y;
    QTest::newRow("25 Summary Column") << 25 << false << 0x4 << y;
    QTest::newRow("26 Floating Column") << 26 << false << 0x8105 << xy;
    QTest::newRow("27 Floating Bar") << 27 << false << 0x8105 << xy;
    QTest::newRow("28 Fill") << 28 << false << 0x105 << xy;
    QTest::newRow("29 Bubble") << 29 << false << 0x40D << y1y2;
    QTest::newRow("Polar's naming is Polar's alone") << 2 << true << 0x5 << xy;
    QTest::newRow("30 no such type") << 30 << false << 0x0 << QString();
}

void PlotSelectionDialogTest::modeAndColumnsOfEveryType()
{
    QFETCH(int, plotType);
    QFETCH(bool, polarAngleRadius);
    QFETCH(int, mode);
    QFETCH(QString, header);
    QCOMPARE(int(PlotSelectionLayout::modeOf(plotType, polarAngleRadius)), mode);

    // What the table shows for Alpha's 12 columns.
    OpenFlags flags;
    flags.polarAngleRadius = polarAngleRadius;
    const auto o = open(plotType, {AlphaId}, {}, flags);
    QTableWidget *t = o->table();
    QStringList labels;
    for (int c = 0; c < t->columnCount(); ++c)
        labels << t->horizontalHeaderItem(c)->text();
    QCOMPARE(labels.join(QLatin1Char(',')), header);
    QCOMPARE(t->rowCount(), 12);
    QCOMPARE(o->layout().columnCount(), labels.size());
    if (header.isEmpty())
        return;
    // Check cells first, then the title and the position counted from 0.
    const int name = labels.indexOf(QStringLiteral("Name"));
    QCOMPARE(name, labels.size() - 2);
    for (int c = 0; c < name; ++c) {
        QCOMPARE(t->item(3, c)->flags(), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        QCOMPARE(t->item(3, c)->checkState(), Qt::Unchecked);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(c), QHeaderView::Fixed);
    }
    QCOMPARE(t->item(3, name)->text(), QStringLiteral("D"));
    QCOMPARE(t->item(3, name)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(t->horizontalHeader()->sectionResizeMode(name), QHeaderView::Interactive);
    QCOMPARE(t->columnWidth(name), 200);
    QCOMPARE(t->item(3, name + 1)->text(), QStringLiteral("3"));
    QCOMPARE(t->item(3, name + 1)->flags(), Qt::ItemIsEnabled);
    // Rows a line of text high, not the header's default of 30 pixels.
    QVERIFY2(t->rowHeight(3) >= t->fontMetrics().height() && t->rowHeight(3) < 30, qPrintable(QString::number(t->rowHeight(3))));
}

void PlotSelectionDialogTest::offeredWindowsAndTheirColumns()
{
    // Beta has a selection of more than one cell.
    m_beta->grid.setSelectionRange(DataTableCellRange(0, 0, 3, 1), DataTableCell(0, 0), false);
    const auto o = open(PlotType::Scatter, {BetaId, 999, AlphaId});
    QCOMPARE(o->offeredWindowIds(), QVector<int>({BetaId, AlphaId}));
    QListWidget *list = o->windows();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Beta"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Alpha"));
    QVERIFY(list->item(0)->font().underline());
    QVERIFY(!list->item(1)->font().underline());
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(o->table()->rowCount(), 6);

    // Switching windows shows the other's columns and forgets the marks.
    o->show();
    o->click(0, 0);
    o->click(1, 1);
    QVERIFY(o->addEnabled());
    list->setCurrentRow(1);
    QCOMPARE(o->currentWindowIndex(), 1);
    QCOMPARE(o->table()->rowCount(), 12);
    QVERIFY(o->checkedRows(0).isEmpty() && o->checkedRows(1).isEmpty());
    QVERIFY(!o->addEnabled());
    // The window list always keeps its current window selected.
    list->clearSelection();
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->currentRow(), 1);

    // A group from the second window names that window.
    o->click(2, 0);
    o->click(4, 1);
    o->press("addButton");
    QCOMPARE(o->tree()->topLevelItem(0)->text(0), QStringLiteral("Window Name: Alpha"));
    QCOMPARE(o->childTexts(0), QStringList({"X, Position = 2", "Y, Position = 4"}));
    QCOMPARE(o->tree()->topLevelItem(0)->child(1)->text(1), QStringLiteral("Name = E"));
    o->press("plotButton");
    QCOMPARE(o->selection.count(), 1);
    QCOMPARE(o->selection.entries[0].dataWindowId, AlphaId);
    QCOMPARE(o->selection.entries[0].secondWindowId, AlphaId);
}

void PlotSelectionDialogTest::yMarksFollowTheNameSelection()
{
    const auto o = open(PlotType::Scatter, {AlphaId});
    o->show();
    const int nameColumn = o->layout().nameColumn;
    o->click(0, 0);
    o->click(5, nameColumn);
    o->click(2, nameColumn, Qt::ControlModifier);
    o->click(9, nameColumn, Qt::ControlModifier);
    o->click(9, 1);
    QCOMPARE(o->checkedRows(1), QVector<int>({2, 5, 9}));
    QVERIFY(o->checked(0, 0));
    // Unticking clears all three.
    o->click(9, 1);
    QVERIFY(o->checkedRows(1).isEmpty());
    QVERIFY(!o->addEnabled());

    // Ticked again they plot from the top down, whatever order they were
    // picked in.
    o->click(9, 1);
    QVERIFY(o->addEnabled());
    o->press("addButton");
    QCOMPARE(o->childTexts(0), QStringList({"X, Position = 0", "Y, Position = 2", "Y, Position = 5", "Y, Position = 9"}));
    // Add starts the next group from empty checks and no selected names,
    // and shows the new group's columns.
    QVERIFY(o->checkedRows(0).isEmpty() && o->checkedRows(1).isEmpty());
    QVERIFY(o->table()->selectedItems().isEmpty());
    QVERIFY(o->tree()->topLevelItem(0)->isExpanded());

    // A tick on a row outside the selection marks that row alone; later
    // marks plot after earlier ones.
    o->click(1, 0);
    o->click(7, 1);
    o->click(3, nameColumn);
    o->click(3, 1);
    o->press("addButton");
    QCOMPARE(o->childTexts(1), QStringList({"X, Position = 1", "Y, Position = 7", "Y, Position = 3"}));
}

void PlotSelectionDialogTest::xMarksAreSingle()
{
    const auto o = open(PlotType::Scatter, {AlphaId});
    o->show();
    o->click(3, 0);
    o->click(1, 1);
    // X on the Y row moves it from Y to X; the old X row loses its mark.
    o->click(1, 0);
    QCOMPARE(o->checkedRows(0), QVector<int>({1}));
    QVERIFY(o->checkedRows(1).isEmpty());
    QVERIFY(!o->addEnabled());
    // A Y on the X row takes it back.
    o->click(1, 1);
    QVERIFY(o->checkedRows(0).isEmpty());
    QCOMPARE(o->checkedRows(1), QVector<int>({1}));

    // Double X: one X per group, an X1 or an X2.
    const auto d = open(PlotType::DoubleX, {AlphaId});
    d->show();
    d->click(0, 0);
    d->click(1, 1);
    QVERIFY(d->checkedRows(0).isEmpty());
    QCOMPARE(d->checkedRows(1), QVector<int>({1}));
    d->click(2, 2);
    d->press("addButton");
    QCOMPARE(d->childTexts(0), QStringList({"X2, Position 1", "Y, Position = 2"}));
    QVERIFY(d->groups().at(0).isSecondX());
}

void PlotSelectionDialogTest::pieKeepsOneYAndOneGroup()
{
    const auto o = open(PlotType::Pie, {AlphaId});
    o->show();
    const int nameColumn = o->layout().nameColumn;
    o->click(0, 0);
    o->click(1, 1);
    o->click(2, 1);
    QCOMPARE(o->checkedRows(1), QVector<int>({2}));
    // A multi-row selection still gives one Y.
    o->click(4, nameColumn);
    o->click(6, nameColumn, Qt::ShiftModifier);
    o->click(5, 1);
    QCOMPARE(o->checkedRows(1), QVector<int>({5}));
    QCOMPARE(o->addText(), QStringLiteral("Add"));
    o->press("addButton");
    QCOMPARE(o->tree()->topLevelItemCount(), 1);
    QCOMPARE(o->addText(), QStringLiteral("Update"));
    // Add now replaces the one group.
    o->click(3, 0);
    o->click(7, 1);
    o->press("addButton");
    QCOMPARE(o->tree()->topLevelItemCount(), 1);
    QCOMPARE(o->childTexts(0), QStringList({"X, Position = 3", "Y, Position = 7"}));
}

void PlotSelectionDialogTest::floatingColumnNeedsTwoY()
{
    const auto o = open(PlotType::FloatingColumn, {AlphaId});
    o->show();
    o->click(0, 0);
    o->click(1, 1);
    QVERIFY(!o->addEnabled());
    o->press("plotButton");
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>({117}));
    QVERIFY(o->dialog->isVisible());
    o->click(2, 1);
    QVERIFY(o->addEnabled());
}

void PlotSelectionDialogTest::theFirst99MarkedYAreKept()
{
    const auto o = open(PlotType::Histogram, {WideId});
    o->show();
    const int nameColumn = o->layout().nameColumn;
    // Rows 10 to 129, marked with one tick.
    o->click(10, nameColumn);
    o->click(129, nameColumn, Qt::ShiftModifier);
    o->click(129, 0);
    QCOMPARE(o->checkedRows(0).size(), 120);
    o->press("addButton");
    const PlotSelectionGroup g = o->groups().at(0);
    QCOMPARE(g.yColumns.size(), 99);
    QCOMPARE(int(g.yCount), 99);
    QCOMPARE(int(g.yColumns.first()), 10);
    QCOMPARE(int(g.yColumns.last()), 108);
}

void PlotSelectionDialogTest::plotChecks_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<QVector<PlotSelectionGroup>>("groups");
    QTest::addColumn<int>("message");
    using G = QVector<PlotSelectionGroup>;
    const qint32 y1 = PlotSelectionGroup::YIsY1;
    const qint32 marker = PlotSelectionGroup::SecondIsMarker;
    QTest::newRow("117 no group") << 2 << G{} << 117;
    QTest::newRow("118 Double XY, X1 groups only")
        << 19 << G{group(X1 | Cols | y1, 0, {1}), group(X1 | Second | y1, 2, {3}, {4})} << 118;
    QTest::newRow("118 Double X, X2 group only") << 18 << G{group(X2 | Cols, 0, {1})} << 118;
    QTest::newRow("Double XY, an X1 and an X2 group")
        << 19 << G{group(X1 | Cols | y1, 0, {1}), group(X2 | Second | y1, 2, {}, {4})} << 0;
    QTest::newRow("120 Scatter without an X") << 2 << G{group(Cols, -1, {1, 2})} << 120;
    QTest::newRow("120 before 124") << 1 << G{group(0, -1, {})} << 120;
    QTest::newRow("121 Box, Marker only") << 4 << G{group(Second | marker, -1, {}, {1, 2})} << 121;
    QTest::newRow("121 Percentile, Marker only") << 12 << G{group(Second | marker, -1, {}, {1})} << 121;
    QTest::newRow("Box, Y only") << 4 << G{group(Cols | y1, -1, {1})} << 0;
    QTest::newRow("Box has no total limit")
        << 4 << G{group(Cols, -1, range(0, 90)), group(Cols, -1, range(100, 90))} << 0;
    QTest::newRow("122 Double Y, Y1 only") << 7 << G{group(X | Cols | y1, 0, {1, 2})} << 122;
    QTest::newRow("122 Bubble, Y2 only") << 29 << G{group(X | Second, 0, {}, {2})} << 122;
    QTest::newRow("122 Y1 and Y2 in different groups is enough")
        << 7 << G{group(X | Cols | y1, 0, {1}), group(X | Second, 0, {}, {2})} << 0;
    QTest::newRow("123 Double Y, 100 Y1 and Y2")
        << 7 << G{group(X | Second | y1, 0, range(1, 60), range(61, 40))} << 123;
    QTest::newRow("Double Y, 99 Y1 and Y2") << 7 << G{group(X | Second | y1, 0, range(1, 60), range(61, 39))} << 0;
    QTest::newRow("124 Scatter, X only") << 2 << G{group(X, 0, {})} << 124;
    QTest::newRow("123 Scatter, 100 Y over two groups")
        << 2 << G{group(X | Cols, 0, range(1, 50)), group(X | Cols, 0, range(1, 50))} << 123;
    QTest::newRow("Scatter, 99 Y") << 2 << G{group(X | Cols, 0, range(1, 99))} << 0;
    QTest::newRow("Histogram needs no X") << 3 << G{group(Cols, -1, {4})} << 0;
    QTest::newRow("124 Histogram without Y") << 3 << G{group(0, -1, {})} << 124;
    // A selection entry holds 100 columns.
    QTest::newRow("123 Box group of 99 Y and 99 Marker")
        << 4 << G{group(Second | marker, -1, range(0, 99), range(100, 99))} << 123;
    QTest::newRow("123 Box group of 101 columns")
        << 4 << G{group(Second | marker, -1, range(0, 60), range(100, 41))} << 123;
    QTest::newRow("Box group of 100 columns") << 4 << G{group(Second | marker, -1, range(0, 50), range(100, 50))} << 0;
}

void PlotSelectionDialogTest::plotChecks()
{
    QFETCH(int, plotType);
    QFETCH(QVector<PlotSelectionGroup>, groups);
    QFETCH(int, message);
    PlotDataSelection out;
    (void)out.appendEntry(77);
    const QByteArray before = bytesOf(out);
    const int answer = PlotSelectionRules::buildSelection(plotType, PlotSelectionLayout::modeOf(plotType, false),
                                                          groups, {AlphaId}, out);
    QCOMPARE(answer, message);
    if (message != 0) {
        QCOMPARE(bytesOf(out), before);
        return;
    }
    QCOMPARE(out.count(), groups.size());
    for (int k = 0; k < groups.size(); ++k) {
        const PlotSelectionGroup &g = groups.at(k);
        const PlotDataSelectionEntry &e = out.entries[k];
        QCOMPARE(e.dataWindowId, AlphaId);
        QCOMPARE(e.groupWord, g.isSecondX() ? qint32(0x80000000u) : 0);
        QCOMPARE(int(e.columnCount), g.entryColumnCount());
        int slot = 0;
        if (g.hasX())
            QCOMPARE(e.columns[size_t(slot++)], g.xColumn);
        for (qint16 c : g.yColumns) {
            QCOMPARE(e.columnFlag(slot), false);
            QCOMPARE(e.columns[size_t(slot++)], c);
        }
        for (qint16 c : g.y2Columns) {
            QCOMPARE(e.columnFlag(slot), true);
            QCOMPARE(e.columns[size_t(slot++)], c);
        }
    }
}

void PlotSelectionDialogTest::plotAddsPendingChecksAndRefusalsStayOpen()
{
    RecordingPromptService *prompts = RecordingPromptService::installed();
    PlotDataSelection front;
    front.entries.append(entryOf(AlphaId, {0, 1}));
    const QByteArray frontBytes = bytesOf(front);

    // Nothing to plot: message 117, the dialog stays, nothing is written.
    OpenFlags flags;
    flags.replotEnabled = true;
    {
        const auto o = open(PlotType::Scatter, {AlphaId}, {}, flags);
        o->show();
        o->press("replotButton");
        QCOMPARE(prompts->numbers(), QVector<int>({117}));
        QVERIFY(o->dialog->isVisible());
        QCOMPARE(o->dialog->result(), 0);
        QCOMPARE(o->result, -7);
        // Checks not yet added are added by Plot, and plotted.
        o->click(4, 0);
        o->click(6, 1);
        QCOMPARE(o->tree()->topLevelItemCount(), 0);
        o->press("plotButton");
        QCOMPARE(o->dialog->result(), int(QDialog::Accepted));
        QCOMPARE(o->result, 0);
        QCOMPARE(o->tree()->topLevelItemCount(), 1);
        QCOMPARE(o->selection.count(), 1);
        QCOMPARE(int(o->selection.entries[0].columnCount), 2);
        QCOMPARE(int(o->selection.entries[0].columns[0]), 4);
        QCOMPARE(int(o->selection.entries[0].columns[1]), 6);
    }
    // The caller's selection stands until a Plot succeeds.
    prompts->clear();
    {
        const auto o = open(PlotType::DoubleY, {AlphaId}, front, flags);
        o->show();
        // Opened on the front plot's group, checks shown; Replot without
        // a Y2 is refused.
        QCOMPARE(o->checkedRows(0), QVector<int>({0}));
        QCOMPARE(o->checkedRows(1), QVector<int>({1}));
        o->press("replotButton");
        QCOMPARE(prompts->numbers(), QVector<int>({122}));
        QCOMPARE(bytesOf(o->selection), frontBytes);
        QCOMPARE(o->result, -7);
        // Cancel leaves everything.
        QTest::mouseClick(o->dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
        QCOMPARE(o->dialog->result(), int(QDialog::Rejected));
        QCOMPARE(bytesOf(o->selection), frontBytes);
        QCOMPARE(o->result, -7);
    }
    {
        // Replot answers 1.
        const auto o = open(PlotType::Scatter, {AlphaId}, front, flags);
        o->show();
        o->click(5, 1);
        o->press("replotButton");
        QCOMPARE(o->result, 1);
        QCOMPARE(int(o->selection.entries[0].columnCount), 3);
        QCOMPARE(int(o->selection.entries[0].columns[2]), 5);
    }
}

void PlotSelectionDialogTest::fortyGroupsAreTheLimit()
{
    PlotDataSelection forty;
    for (int i = 0; i < 40; ++i)
        forty.entries.append(entryOf(i % 2 ? AlphaId : BetaId, {0, 1 + i % 5}));
    const auto o = open(PlotType::Line, {AlphaId, BetaId}, forty);
    o->show();
    QCOMPARE(o->tree()->topLevelItemCount(), 40);
    // Group 0 is being edited: its checks are complete, yet the tree is full.
    QVERIFY(o->tree()->topLevelItem(0)->text(0).endsWith(QStringLiteral("  (Edit Mode)")));
    QCOMPARE(o->addText(), QStringLiteral("Update"));
    QVERIFY(!o->addEnabled());
    o->press("newButton");
    QCOMPARE(o->addText(), QStringLiteral("Update"));
    o->click(2, 0);
    o->click(3, 1);
    QVERIFY(!o->addEnabled());
    // Below the limit again the pending checks can be added.
    o->selectTreeItem(o->tree()->topLevelItem(39));
    o->press("deleteButton");
    QCOMPARE(o->tree()->topLevelItemCount(), 39);
    QCOMPARE(o->addText(), QStringLiteral("Add"));
    QVERIFY(o->addEnabled());
    o->press("addButton");
    QCOMPARE(o->tree()->topLevelItemCount(), 40);
    QCOMPARE(o->addText(), QStringLiteral("Update"));
    QVERIFY(!o->addEnabled());
    // Plot with checks that would make a 41st group plots the 40.
    o->click(4, 0);
    o->click(5, 1);
    o->press("plotButton");
    QCOMPARE(o->tree()->topLevelItemCount(), 40);
    QCOMPARE(o->selection.count(), 40);
}

void PlotSelectionDialogTest::threeEntriesOpenAsThreeGroups()
{
    PlotDataSelection three;
    three.entries.append(entryOf(BetaId, {5, 3, 1}));
    three.entries.append(entryOf(AlphaId, {0, 7}));
    three.entries.append(entryOf(BetaId, {2, 4}, {0, 1}));
    const auto o = open(PlotType::DoubleY, {AlphaId, BetaId}, three);
    QTreeWidget *tree = o->tree();
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Window Name: Beta  (Edit Mode)"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Window Name: Alpha"));
    QVERIFY(tree->topLevelItem(0)->isSelected());
    QCOMPARE(o->childTexts(0), QStringList({"X, Position = 5", "Y1, Position = 3", "Y1, Position = 1"}));
    QCOMPARE(o->childTexts(2), QStringList({"X, Position = 2", "Y2, Position = 4"}));
    // The table shows group 0's window with its columns checked.
    QCOMPARE(o->windows()->currentRow(), 1);
    QCOMPARE(o->table()->rowCount(), 6);
    QCOMPARE(o->checkedRows(0), QVector<int>({5}));
    QCOMPARE(o->checkedRows(1), QVector<int>({1, 3}));
    QCOMPARE(o->addText(), QStringLiteral("Update"));
    QVERIFY(o->addEnabled());
    // Updated unchanged, group 0 keeps its Y order 3, 1.
    o->press("addButton");
    QCOMPARE(o->childTexts(0), QStringList({"X, Position = 5", "Y1, Position = 3", "Y1, Position = 1"}));
    QCOMPARE(o->addText(), QStringLiteral("Add"));
}

void PlotSelectionDialogTest::groupCommandsAndMoves()
{
    PlotDataSelection two;
    two.entries.append(entryOf(AlphaId, {0, 1, 2, 3}));
    two.entries.append(entryOf(BetaId, {4, 5}));
    const auto o = open(PlotType::Line, {AlphaId, BetaId}, two);
    o->show();
    QTreeWidget *tree = o->tree();
    QTreeWidgetItem *first = tree->topLevelItem(0);
    QTreeWidgetItem *second = tree->topLevelItem(1);
    auto enabled = [&o] {
        QString s;
        for (const char *name : {"upButton", "downButton", "deleteButton", "editButton"})
            s += o->button(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    // Group 0 selected at the start: it can go down only.
    QCOMPARE(enabled(), QStringLiteral("0111"));
    tree->clearSelection();
    QCOMPARE(enabled(), QStringLiteral("0000"));
    // Children of the group being edited do not move.
    o->selectTreeItem(first->child(2));
    QCOMPARE(enabled(), QStringLiteral("0000"));

    // Double-click on the other group edits it.
    tree->scrollToItem(second);
    const QRect r = tree->visualItemRect(second);
    // A widget's double-click event comes after the press and release of
    // the first click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QVERIFY(second->data(1, PlotSelectionDialog::EditModeRole).toBool());
    QVERIFY(!first->data(1, PlotSelectionDialog::EditModeRole).toBool());
    QCOMPARE(first->text(0), QStringLiteral("Window Name: Alpha"));
    QCOMPARE(o->windows()->currentRow(), 1);
    QCOMPARE(o->checkedRows(0), QVector<int>({4}));
    QCOMPARE(o->checkedRows(1), QVector<int>({5}));

    // Moving the children of group 0: the X stays first.
    first->setExpanded(true);
    struct Case
    {
        int child;
        const char *buttons;
    };
    for (const Case &c : {Case{0, "0000"}, Case{1, "0100"}, Case{2, "1100"}, Case{3, "1000"}}) {
        o->selectTreeItem(first->child(c.child));
        QCOMPARE(enabled(), QLatin1String(c.buttons));
    }
    o->press("upButton");
    QCOMPARE(o->childTexts(0), QStringList({"X, Position = 0", "Y, Position = 1", "Y, Position = 3", "Y, Position = 2"}));
    QCOMPARE(tree->currentItem(), first->child(2));
    o->press("upButton");
    QCOMPARE(o->childTexts(0), QStringList({"X, Position = 0", "Y, Position = 3", "Y, Position = 1", "Y, Position = 2"}));
    QVERIFY(!o->button("upButton")->isEnabled());
    QCOMPARE(o->groups().at(0).yColumns, QVector<qint16>({3, 1, 2}));

    // Moving groups keeps the moved group expanded and spanning.
    o->selectTreeItem(first);
    QCOMPARE(enabled(), QStringLiteral("0111"));
    o->press("downButton");
    QCOMPARE(tree->topLevelItem(1), first);
    QVERIFY(first->isExpanded());
    QVERIFY(first->isFirstColumnSpanned());
    QCOMPARE(enabled(), QStringLiteral("1011"));

    // Deleting the edited group forgets its checks.
    o->selectTreeItem(second);
    o->press("deleteButton");
    QCOMPARE(tree->topLevelItemCount(), 1);
    QVERIFY(o->checkedRows(0).isEmpty() && o->checkedRows(1).isEmpty());
    QCOMPARE(o->addText(), QStringLiteral("Add"));

    // Edit, then New: the group stays, its edit mode ends.
    o->selectTreeItem(first);
    o->press("editButton");
    QCOMPARE(o->addText(), QStringLiteral("Update"));
    QCOMPARE(o->checkedRows(1), QVector<int>({1, 2, 3}));
    o->press("newButton");
    QCOMPARE(o->addText(), QStringLiteral("Add"));
    QVERIFY(!first->data(1, PlotSelectionDialog::EditModeRole).toBool());
    QVERIFY(o->checkedRows(1).isEmpty());
    // A collapsed group gives up its selected child.
    o->selectTreeItem(first->child(1));
    first->setExpanded(false);
    QVERIFY(tree->selectedItems().isEmpty());
}

void PlotSelectionDialogTest::roundTripKeepsTheSelectionBytes()
{
    QRandomGenerator random(81);
    const QVector<int> ids{AlphaId, BetaId};
    const int columnsOf[] = {12, 6};
    for (int type = 1; type < 30; ++type) {
        const Flags mode = PlotSelectionLayout::modeOf(type, false);
        if (!mode)
            continue;
        for (int round = 0; round < 4; ++round) {
            PlotDataSelection s;
            const int entries = mode & ModeOneGroup ? 1 : 2 + random.bounded(3);
            for (int k = 0; k < entries; ++k) {
                const int w = random.bounded(2);
                // Distinct columns in a random order.
                QVector<int> pool = range(0, columnsOf[w]);
                std::shuffle(pool.begin(), pool.end(), random);
                PlotDataSelectionEntry e(ids.at(w));
                int next = 0;
                if (mode & ModeX)
                    (void)e.appendColumn(pool.at(next++));
                const bool twoLists = mode & ModeSecondList;
                int ys = 1 + random.bounded(2);
                if (mode & ModeTwoY)
                    ys = 2 + random.bounded(2);
                if (mode & ModeOneY)
                    ys = 1;
                int seconds = twoLists ? 1 + random.bounded(2) : 0;
                if (mode & ModeOneSecond)
                    seconds = 1;
                for (int i = 0; i < ys; ++i)
                    (void)e.appendColumn(pool.at(next++));
                for (int i = 0; i < seconds; ++i)
                    (void)e.appendColumn(pool.at(next++), 1);
                // An X2 group for each second entry of the two-X types.
                if ((mode & ModeX1X2) && k % 2 == 1)
                    e.groupWord = qint32(0x80000000u);
                s.entries.append(e);
            }
            const QByteArray before = bytesOf(s);
            const auto o = open(type, ids, s);
            o->dialog->doPlotClicked();
            QVERIFY2(RecordingPromptService::installed()->count() == 0,
                     qPrintable(QStringLiteral("type %1 message %2").arg(type).arg(RecordingPromptService::installed()->last().number)));
            QCOMPARE(o->result, 0);
            QVERIFY2(bytesOf(o->selection) == before, qPrintable(QStringLiteral("type %1 round %2").arg(type).arg(round)));
        }
    }
}

void PlotSelectionDialogTest::oversizedGroupsAreRefusedBeforeWriting()
{
    RecordingPromptService *prompts = RecordingPromptService::installed();
    struct Case
    {
        int plotType;
        bool x;
    };
    // Double Y: an X, 99 Y1 and 99 Y2; Box: 99 Y and 99 Marker.
    for (const Case &c : {Case{PlotType::DoubleY, true}, Case{PlotType::Box, false}}) {
        prompts->clear();
        const auto o = open(c.plotType, {WideId});
        o->show();
        const int nameColumn = o->layout().nameColumn;
        const int y = o->layout().yColumn;
        const int second = o->layout().secondColumn;
        if (c.x)
            o->click(0, 0);
        o->click(1, nameColumn);
        o->click(99, nameColumn, Qt::ShiftModifier);
        o->click(99, y);
        o->click(100, nameColumn);
        o->click(209, nameColumn, Qt::ShiftModifier);
        o->click(100, second);
        o->press("addButton");
        const PlotSelectionGroup g = o->groups().at(0);
        QCOMPARE(g.entryColumnCount(), c.x ? 199 : 198);
        o->press("plotButton");
        QCOMPARE(prompts->numbers(), QVector<int>({123}));
        QCOMPARE(o->selection.count(), 0);
        QCOMPARE(o->result, -7);
        QVERIFY(o->dialog->isVisible());
    }
}

void PlotSelectionDialogTest::hostileSelectionsStayInsideTheirWindows()
{
    // A plot read from a file: a window that is not offered, columns past
    // the window, past the 1000 role slots and below 0.
    PlotDataSelection hostile;
    hostile.entries.append(entryOf(4242, {3, 5000, -3, 2}));
    PlotDataSelectionEntry wide = entryOf(BetaId, {});
    for (int i = 0; i < 100; ++i)
        (void)wide.appendColumn(i * 300 - 1000, qint16(i % 2));
    hostile.entries.append(wide);
    hostile.entries[1].columnCount = 300;
    const auto o = open(PlotType::DoubleY, {BetaId, AlphaId}, hostile);
    o->show();
    // Group 0 is shown against the first offered window.
    QCOMPARE(o->tree()->topLevelItem(0)->text(0), QStringLiteral("Window Name: Beta  (Edit Mode)"));
    QCOMPARE(o->childTexts(0), QStringList({"X, Position = 3", "Y1, Position = 5000", "Y1, Position = -3", "Y1, Position = 2"}));
    QCOMPARE(o->tree()->topLevelItem(0)->child(1)->text(1), QStringLiteral("Name = "));
    QCOMPARE(o->tree()->topLevelItem(0)->child(3)->text(1), QStringLiteral("Name = C"));
    QCOMPARE(o->checkedRows(0), QVector<int>({3}));
    QCOMPARE(o->checkedRows(1), QVector<int>({2}));
    QCOMPARE(o->tree()->topLevelItem(1)->childCount(), 100);
    // Editing the wide group marks only the rows Beta has.
    o->selectTreeItem(o->tree()->topLevelItem(1));
    o->press("editButton");
    QCOMPARE(o->table()->rowCount(), 6);
    QVERIFY(o->checkedRows(0).isEmpty());
    QVERIFY(o->checkedRows(1).isEmpty() && o->checkedRows(2).isEmpty());
    // 102 Y1 and Y2 columns in all: refused, nothing written.
    o->dialog->doReplotClicked();
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>({123}));
    QCOMPARE(bytesOf(o->selection), bytesOf(hostile));
}

void PlotSelectionDialogTest::buttonsTextsAndStatics()
{
    PlotSelectionDialog::resetStatics();
    {
        // Script mode: OK and Repeat, OK the default.
        OpenFlags flags;
        flags.replotEnabled = true;
        flags.scriptMode = true;
        const auto o = open(PlotType::Scatter, {AlphaId}, {}, flags);
        auto *plot = qobject_cast<QPushButton *>(o->button("plotButton"));
        auto *replot = qobject_cast<QPushButton *>(o->button("replotButton"));
        QCOMPARE(plot->text(), QStringLiteral("OK"));
        QCOMPARE(replot->text(), QStringLiteral("Repeat"));
        QVERIFY(plot->isDefault() && !replot->isDefault());
        QVERIFY(replot->isEnabled());
    }
    {
        OpenFlags flags;
        flags.plotEnabled = false;
        flags.replotEnabled = true;
        flags.templateInUse = true;
        const auto o = open(PlotType::Scatter, {AlphaId}, {}, flags);
        auto *plot = qobject_cast<QPushButton *>(o->button("plotButton"));
        auto *replot = qobject_cast<QPushButton *>(o->button("replotButton"));
        QCOMPARE(plot->text(), QStringLiteral("Plot"));
        QVERIFY(replot->isDefault() && !plot->isEnabled());
        QCOMPARE(o->dialog->findChild<QLabel *>(QStringLiteral("plotTypeLabel"))->text(),
                 QStringLiteral("Scatter Plot - Template in use"));
        QVERIFY(!o->dialog->findChild<QLabel *>(QStringLiteral("plotIconLabel"))->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(o->dialog->windowTitle().isEmpty());
        QVERIFY(qobject_cast<ColumnHeaderProxyStyle *>(o->table()->horizontalHeader()->style()));
        // Help goes to the application's page.
        int helped = 0;
        PlotSelectionDialog::setHelpHandler([&helped] { ++helped; });
        o->press("helpButton");
        QCOMPARE(helped, 1);
    }
    // The splitters and the place are kept from the last accepted dialog.
    auto sizes = [](const Opened &o, const char *name) {
        return o.dialog->findChild<QSplitter *>(QLatin1String(name))->sizes();
    };
    QList<int> leftRight;
    QList<int> upperLower;
    {
        const auto o = open(PlotType::Scatter, {AlphaId});
        o->show();
        const QList<int> lr = sizes(*o, "leftRightSplitter");
        const QList<int> ul = sizes(*o, "upperLowerSplitter");
        // The defaults 120/380 and 300/100, as the laid-out dialog gives them room.
        QVERIFY2(lr.at(0) < lr.at(1) && qAbs(lr.at(0) * 380 - lr.at(1) * 120) < 380 * 30, qPrintable(QString::number(lr.at(0))));
        QVERIFY2(ul.at(0) > ul.at(1), qPrintable(QString::number(ul.at(0))));
        o->dialog->findChild<QSplitter *>(QStringLiteral("leftRightSplitter"))->setSizes({200, 250});
        o->dialog->findChild<QSplitter *>(QStringLiteral("upperLowerSplitter"))->setSizes({150, 200});
        o->dialog->move(40, 30);
        leftRight = sizes(*o, "leftRightSplitter");
        upperLower = sizes(*o, "upperLowerSplitter");
        o->click(0, 0);
        o->click(1, 1);
        o->press("plotButton");
    }
    QVERIFY(!DialogGeometry::saved("PlotSelectionDialog").isEmpty());
    {
        const auto o = open(PlotType::Scatter, {AlphaId});
        o->show();
        QCOMPARE(sizes(*o, "leftRightSplitter"), leftRight);
        QCOMPARE(sizes(*o, "upperLowerSplitter"), upperLower);
        // Cancel keeps nothing.
        o->dialog->findChild<QSplitter *>(QStringLiteral("leftRightSplitter"))->setSizes({100, 350});
        o->dialog->reject();
    }
    const auto o = open(PlotType::Scatter, {AlphaId});
    o->show();
    QCOMPARE(sizes(*o, "leftRightSplitter"), leftRight);
}

ZP_CORE_TEST_MAIN(PlotSelectionDialogTest)
#include "tst_PlotSelectionDialog.moc"
