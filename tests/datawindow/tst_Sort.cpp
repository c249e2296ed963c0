#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/SortKey.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SortCommand.h"
#include "datawindow/SortDialog.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBox>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace {

RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

using Fixture = DataWindowFixture;
using KeyList = QVector<QPair<int, bool>>;
using Type = AbstractDataColumn::Type;

// What the dialog answers: the keys (column, ascending) and the columns
// that move; called counts the dialogs opened.
struct DialogAnswer
{
    QVector<QPair<int, bool>> keys;
    QVector<int> moved;
    bool accept = true;
    int called = 0;
};

void answerDialog(DialogAnswer &answer)
{
    SortDialog::setPrompt([&answer](QVector<ColumnSelectionInfo> &columns, QVector<SortKey> &keys, QWidget *) {
        ++answer.called;
        if (!answer.accept)
            return false;
        for (ColumnSelectionInfo &info : columns)
            info.setSelected(answer.moved.contains(info.column));
        keys.clear();
        for (const auto &k : answer.keys)
            keys.append(SortKey(false, k.second, k.first, QString()));
        return true;
    });
}

void select(Fixture &f, int r0, int c0, int r1, int c1)
{
    f.grid.setSelectionRange(DataTableCellRange(r0, c0, r1, c1), DataTableCell(r0 + 1, c0), false);
}

// Column types of the random table; column 6 holds each row's number so
// that a test can tell which row went where.
const int kTypes[] = {Type::DoubleType, Type::TextType, Type::LongType, Type::FloatType, Type::TimeType,
                      Type::DoubleType, Type::LongType};
constexpr int kIdColumn = 6;

// Few distinct values, so that keys tie often; empty, masked and
// not-a-number cells here and there.
void fillRandom(Fixture &f, quint32 seed)
{
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    f.unrecorded([&](DataWindow *w) {
        for (int c = 0; c < w->worksheet()->columnCount(); ++c) {
            QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, kTypes[c], false));
            AbstractDataColumn &col = *w->worksheet()->column(c);
            for (int r = 0; r < w->worksheet()->rowCount(); ++r) {
                if (c == kIdColumn) {
                    w->worksheet()->setCellValue(r, c, r);
                    continue;
                }
                if (pick(8) == 0)
                    continue;
                if (col.type() == Type::TextType) {
                    static const char *const words[] = {"b", "B", "a", "ab", "A", "\u00e9", "e", "z"};
                    w->worksheet()->setCellText(r, c, QString::fromUtf8(words[pick(8)]));
                } else {
                    w->worksheet()->setCellValue(r, c, pick(7) - 3 + (col.type() == Type::LongType ? 0 : 0.5));
                }
                if (pick(10) == 0)
                    col.setMasked(r);
                if ((col.type() == Type::DoubleType || col.type() == Type::TimeType) && pick(15) == 0)
                    col.setValueRaw(r, std::numeric_limits<double>::quiet_NaN());
            }
        }
    });
}

// A key cell as the user sees it: no value for an empty cell or a number
// that is not one; masks play no part.
struct KeyValue
{
    bool present = false;
    double number = 0;
    QString text;
};

KeyValue keyValue(const AbstractDataColumn &col, int row)
{
    KeyValue v;
    if (!col.hasValue(row))
        return v;
    if (col.type() == Type::TextType) {
        v.present = true;
        v.text = col.text(row);
    } else {
        v.number = col.value(row);
        v.present = !std::isnan(v.number);
    }
    return v;
}

// -1, 0, 1 in the key's direction, no value last whichever the direction.
int compareKey(const KeyValue &a, const KeyValue &b, bool text, bool ascending, bool localeAware)
{
    if (!a.present || !b.present)
        return a.present == b.present ? 0 : (a.present ? -1 : 1);
    int c;
    if (text)
        c = localeAware ? QString::localeAwareCompare(a.text, b.text) : QString::compare(a.text, b.text);
    else
        c = a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return ascending ? c : -c;
}

// The cells of a column, status word and value (text) each.
QStringList cellsOf(const AbstractDataColumn &col)
{
    QStringList out;
    for (int r = 0; r < col.rowCount(); ++r) {
        const QString v = col.type() == Type::TextType ? col.text(r) : QString::number(col.value(r), 'g', 17);
        out << QString::number(col.statusWord(r)) + QLatin1Char(':') + v;
    }
    return out;
}

} // namespace

class SortTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void matchesStableSortOfKeyValues_data();
    void matchesStableSortOfKeyValues();
    void keyColumnThatDoesNotMoveOrdersTheOthers();
    void undoAndRedoAreByteIdentical();
    void macroTextFollowsTheMenuCommand();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();

    void deleteKeyMovesTheLaterKeysUp_data();
    void deleteKeyMovesTheLaterKeysUp();
    void dialogAddsKeysAndHandsBackFlagsAndUsedKeys();
};

void SortTest::init()
{
    prompts()->clear();
    textSyntaxChars()->localeAwareSorting = true;
}

void SortTest::cleanup()
{
    SortDialog::setPrompt(nullptr);
}

void SortTest::matchesStableSortOfKeyValues_data()
{
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<bool>("localeAware");
    QTest::newRow("double asc") << KeyList{{0, true}} << true;
    QTest::newRow("double desc") << KeyList{{0, false}} << true;
    QTest::newRow("text asc locale") << KeyList{{1, true}} << true;
    QTest::newRow("text desc case-sensitive") << KeyList{{1, false}} << false;
    QTest::newRow("long, float") << KeyList{{2, true}, {3, false}} << true;
    QTest::newRow("time desc, text, double") << KeyList{{4, false}, {1, true}, {5, false}} << false;
    QTest::newRow("text, long, double") << KeyList{{1, true}, {2, false}, {0, true}} << true;
    QTest::newRow("float desc, double desc, long desc") << KeyList{{3, false}, {0, false}, {2, false}} << true;
}

// The rows come out in the order a stable sort of the key values gives,
// with empty cells (and numbers that are not numbers) last in both
// directions; every moved column carries each row whole, masks included;
// rows outside the selection stay.
void SortTest::matchesStableSortOfKeyValues()
{
    QFETCH(KeyList, keys);
    QFETCH(bool, localeAware);
    textSyntaxChars()->localeAwareSorting = localeAware;
    Fixture f(7, 300);
    fillRandom(f, 1234u + quint32(keys.size()) * 7u + (localeAware ? 1u : 0u));
    QVector<QStringList> before;
    for (int c = 0; c < 7; ++c)
        before.append(cellsOf(*f->worksheet()->column(c)));
    QVector<DataColumnPtr> original;
    for (int c = 0; c < 7; ++c)
        original.append(f->worksheet()->column(c)->clone());

    const int r0 = 17;
    const int r1 = 260;
    select(f, r0, 0, r1, 6);
    DialogAnswer answer;
    answer.keys = keys;
    answer.moved = {0, 1, 2, 3, 4, 5, 6};
    answerDialog(answer);
    sortCommand(f.window, keys.first().second);
    QCOMPARE(answer.called, 1);

    QVector<int> oracle(r1 - r0 + 1);
    std::iota(oracle.begin(), oracle.end(), r0);
    auto less = [&](int a, int b) {
        for (const auto &k : keys) {
            const AbstractDataColumn &col = *original.at(k.first);
            const int c = compareKey(keyValue(col, a), keyValue(col, b), col.type() == Type::TextType, k.second,
                                     localeAware);
            if (c != 0)
                return c < 0;
        }
        return false;
    };
    std::stable_sort(oracle.begin(), oracle.end(), less);

    const AbstractDataColumn &ids = *f->worksheet()->column(kIdColumn);
    QVector<int> seen;
    for (int j = 0; j <= r1 - r0; ++j) {
        const int from = int(ids.value(r0 + j));
        seen.append(from);
        // Ties have no defined order: compare the keys, not the rows.
        QVERIFY2(!less(from, oracle.at(j)) && !less(oracle.at(j), from),
                 qPrintable(QStringLiteral("row %1 holds row %2, the oracle has row %3").arg(r0 + j).arg(from).arg(oracle.at(j))));
        for (int c = 0; c < 7; ++c)
            QCOMPARE(cellsOf(*f->worksheet()->column(c)).at(r0 + j), before.at(c).at(from));
    }
    std::sort(seen.begin(), seen.end());
    QVector<int> all(r1 - r0 + 1);
    std::iota(all.begin(), all.end(), r0);
    QCOMPARE(seen, all);
    for (int c = 0; c < 7; ++c) {
        const QStringList after = cellsOf(*f->worksheet()->column(c));
        QCOMPARE(after.mid(0, r0), before.at(c).mid(0, r0));
        QCOMPARE(after.mid(r1 + 1), before.at(c).mid(r1 + 1));
    }
}

void SortTest::keyColumnThatDoesNotMoveOrdersTheOthers()
{
    Fixture f(3, 10);
    f.unrecorded([](DataWindow *w) {
        const double keys[] = {3, 1, 2};
        const double values[] = {30, 10, 20};
        for (int r = 0; r < 3; ++r) {
            w->worksheet()->setCellValue(r, 0, keys[r]);
            w->worksheet()->setCellValue(r, 1, values[r]);
            w->worksheet()->setCellValue(r, 2, r);
        }
        w->worksheet()->column(1)->setMasked(0);
    });
    select(f, 0, 0, 2, 2);
    DialogAnswer answer;
    answer.keys = {{0, true}};
    answer.moved = {1, 2};
    answerDialog(answer);
    sortCommand(f.window, true);

    QCOMPARE(f->worksheet()->column(0)->value(0), 3.0);
    QCOMPARE(f->worksheet()->column(0)->value(1), 1.0);
    QCOMPARE(f->worksheet()->column(0)->value(2), 2.0);
    const double expected[] = {10, 20, 30};
    for (int r = 0; r < 3; ++r)
        QCOMPARE(f->worksheet()->column(1)->value(r), expected[r]);
    // The masked 30 went to the bottom with its row, still masked.
    QVERIFY(f->worksheet()->column(1)->isMasked(2));
    QVERIFY(!f->worksheet()->column(1)->isMasked(0));
    QCOMPARE(f->worksheet()->column(2)->value(2), 0.0);
}

void SortTest::undoAndRedoAreByteIdentical()
{
    Fixture f(7, 200);
    fillRandom(f, 99u);
    select(f, 5, 1, 180, 5);
    const QByteArray before = f.allBytes();
    const int steps = f.stack()->count();
    DialogAnswer answer;
    answer.keys = {{1, true}, {2, false}, {0, true}};
    answer.moved = {0, 1, 2, 3, 6};
    answerDialog(answer);
    sortCommand(f.window, true);
    QCOMPARE(f.stack()->count(), steps + 1);
    const QByteArray after = f.allBytes();
    QVERIFY(after != before);
    // The selection and the current cell stay as they were.
    QCOMPARE(f->worksheet()->selectionRange(), DataTableCellRange(5, 1, 180, 5));
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(6, 1));
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
    f.stack()->redo();
    QCOMPARE(f.allBytes(), after);
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
}

void SortTest::macroTextFollowsTheMenuCommand()
{
    Fixture f(3, 10);
    f.unrecorded([](DataWindow *w) {
        for (int r = 0; r < 5; ++r)
            w->worksheet()->setCellValue(r, 0, 5 - r);
    });
    select(f, 0, 0, 4, 0);
    DialogAnswer answer;
    answer.keys = {{0, true}};
    answer.moved = {0};
    answerDialog(answer);
    sortCommand(f.window, false);
    QCOMPARE(f.stack()->undoText(), appText(119));
    for (int r = 0; r < 5; ++r)
        QCOMPARE(f->worksheet()->column(0)->value(r), double(r + 1));
    sortCommand(f.window, true);
    QCOMPARE(f.stack()->undoText(), appText(118));
}

void SortTest::refusalsChangeNothing_data()
{
    QTest::addColumn<bool>("singleCell");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<bool>("withColumn");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QVector<int>>("messages");
    QTest::newRow("single cell") << true << true << true << true << 0 << QVector<int>{};
    QTest::newRow("cancel") << false << false << true << true << 1 << QVector<int>{};
    QTest::newRow("no key") << false << true << false << true << 1 << QVector<int>{28};
    QTest::newRow("no column") << false << true << true << false << 1 << QVector<int>{29};
    QTest::newRow("neither") << false << true << false << false << 1 << QVector<int>{28};
}

void SortTest::refusalsChangeNothing()
{
    QFETCH(bool, singleCell);
    QFETCH(bool, accept);
    QFETCH(bool, withKey);
    QFETCH(bool, withColumn);
    QFETCH(int, dialogs);
    QFETCH(QVector<int>, messages);
    Fixture f(7, 50);
    fillRandom(f, 5u);
    if (singleCell)
        f.grid.setSelectionRange(DataTableCellRange(3, 3, 3, 3), DataTableCell(3, 3), false);
    else
        select(f, 0, 0, 40, 3);
    const QByteArray before = f.allBytes();
    DialogAnswer answer;
    answer.accept = accept;
    if (withKey)
        answer.keys = {{0, true}};
    if (withColumn)
        answer.moved = {0, 1};
    answerDialog(answer);
    sortCommand(f.window, true);
    sortCommand(nullptr, true);
    QCOMPARE(answer.called, dialogs);
    QCOMPARE(prompts()->numbers(), messages);
    QCOMPARE(f.stack()->count(), 0);
    QCOMPARE(f.allBytes(), before);
}

void SortTest::deleteKeyMovesTheLaterKeysUp_data()
{
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("page");
    QTest::addColumn<QVector<int>>("columns");   // -1: unused
    QTest::newRow("1 of 3") << 3 << 0 << QVector<int>{2, 3, -1};
    QTest::newRow("1 of 2") << 2 << 0 << QVector<int>{2, -1, -1};
    QTest::newRow("1 of 1") << 1 << 0 << QVector<int>{-1, -1, -1};
    QTest::newRow("2 of 3") << 3 << 1 << QVector<int>{1, 3, -1};
    QTest::newRow("2 of 2") << 2 << 1 << QVector<int>{1, -1, -1};
    QTest::newRow("3 of 3") << 3 << 2 << QVector<int>{1, 2, -1};
}

void SortTest::deleteKeyMovesTheLaterKeysUp()
{
    QFETCH(int, used);
    QFETCH(int, page);
    QFETCH(QVector<int>, columns);
    Fixture f(4, 10);
    QVector<ColumnSelectionInfo> infos = f->worksheet()->columnSelectionInfos(0, -1);
    QVector<SortKey> keys;
    // Key n on column n + 1, directions alternating.
    for (int n = 0; n < used; ++n)
        keys.append(SortKey(false, n % 2 == 0, n + 1, f->worksheet()->columnName(n + 1)));
    SortDialog dialog(infos, keys);
    dialog.toolBox()->setCurrentIndex(page);
    dialog.findChild<QPushButton *>(QStringLiteral("sk%1DeleteKeyButton").arg(page + 1))->click();

    const QVector<SortKey> &edited = dialog.editedKeys();
    QCOMPARE(edited.size(), 3);
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(edited.at(n).noColumn, columns.at(n) < 0);
        if (columns.at(n) >= 0) {
            QCOMPARE(edited.at(n).column, columns.at(n));
            QCOMPARE(edited.at(n).name, f->worksheet()->columnName(columns.at(n)));
            // A key keeps its own direction when it moves up.
            QCOMPARE(edited.at(n).ascending, (columns.at(n) - 1) % 2 == 0);
            QCOMPARE(dialog.toolBox()->itemText(n),
                     QStringLiteral("Sort Key %1:   ").arg(n + 1) + f->worksheet()->columnName(columns.at(n)));
        } else {
            QCOMPARE(dialog.toolBox()->itemText(n), QStringLiteral("Sort Key %1: ").arg(n + 1));
        }
        auto *del = dialog.findChild<QPushButton *>(QStringLiteral("sk%1DeleteKeyButton").arg(n + 1));
        QCOMPARE(del->isEnabled(), columns.at(n) >= 0);
    }
    // Pages after the first unused key's page are closed.
    const int usedAfter = int(std::count_if(columns.cbegin(), columns.cend(), [](int c) { return c >= 0; }));
    QVERIFY(dialog.toolBox()->isItemEnabled(0));
    QCOMPARE(dialog.toolBox()->isItemEnabled(1), usedAfter >= 1);
    QCOMPARE(dialog.toolBox()->isItemEnabled(2), usedAfter >= 2);
}

void SortTest::dialogAddsKeysAndHandsBackFlagsAndUsedKeys()
{
    Fixture f(5, 10);
    QVector<ColumnSelectionInfo> infos = f->worksheet()->columnSelectionInfos(0, -1);
    infos[1].setSelected(true);
    infos[2].setSelected(true);
    QVector<SortKey> keys{SortKey(false, false, 1, f->worksheet()->columnName(1)), SortKey(false), SortKey(false)};
    SortDialog dialog(infos, keys);
    QListWidget *list = dialog.columnList();
    auto button = [&](const char *name) { return dialog.findChild<QAbstractButton *>(QLatin1String(name)); };

    // Set-up: the flagged columns selected, the first of them current;
    // only the first unused key can be added.
    QVERIFY(list->item(1)->isSelected() && list->item(2)->isSelected() && !list->item(0)->isSelected());
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(button("sk1DescendingButton")->isChecked());
    QVERIFY(!button("sk1AddKeyButton")->isEnabled());
    QVERIFY(button("sk2AddKeyButton")->isEnabled());
    QVERIFY(!button("sk3AddKeyButton")->isEnabled());
    QVERIFY(!dialog.toolBox()->isItemEnabled(2));

    // Key 2 on column 3, switched to ascending.
    list->setCurrentRow(3, QItemSelectionModel::Select);
    dialog.toolBox()->setCurrentIndex(1);
    button("sk2AddKeyButton")->click();
    button("sk2AscendingButton")->click();
    QCOMPARE(dialog.toolBox()->itemText(1), QStringLiteral("Sort Key 2:   ") + f->worksheet()->columnName(3));
    QVERIFY(dialog.toolBox()->isItemEnabled(2));
    QVERIFY(button("sk3AddKeyButton")->isEnabled());
    // A current item that is not selected adds nothing.
    list->item(3)->setSelected(false);
    QVERIFY(!button("sk3AddKeyButton")->isEnabled());

    button("SelectAll")->click();
    for (int i = 0; i < list->count(); ++i)
        QVERIFY(list->item(i)->isSelected());
    list->item(4)->setSelected(false);
    dialog.accept();

    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.at(0).column, 1);
    QVERIFY(!keys.at(0).ascending);
    QCOMPARE(keys.at(1).column, 3);
    QVERIFY(keys.at(1).ascending);
    QCOMPARE(keys.at(1).name, f->worksheet()->columnName(3));
    for (int c = 0; c < 5; ++c)
        QCOMPARE(infos.at(c).selected, c != 4);
}

ZP_CORE_TEST_MAIN(SortTest)
#include "tst_Sort.moc"
