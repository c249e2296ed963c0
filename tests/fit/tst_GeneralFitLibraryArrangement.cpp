/*
 * Checks how an edited list of library rows becomes a new fit table, and which fit codes on
 * existing plots have to be cleared as a result. Each case is written as short text: tableOf
 * builds the library as it was, rowsOf builds the edited rows, and describe turns the arranged
 * table back into text for comparison. A code is 10 plus the slot, so the cases mostly turn on
 * which rows keep their slot and which take a free one.
 */
#include "fit/GeneralFitLibraryArrangement.h"
#include "support/CoreTestMain.h"

#include <QtTest>

namespace {

// "A@0,B@1": entries by name with their slots; a trailing * on a row's
// name marks it edited.
GeneralFitTable tableOf(const QString &text)
{
    GeneralFitTable table;
    for (const QString &e : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = e.split(QLatin1Char('@'));
        // Entries are appended in text order, so position and slot are independent: "A@29,B@5"
        // makes A entry 0 in slot 29. Every part needs its @, as p.at(1) is read without a check.
        table.appendFit(GeneralFit(p.at(0)), p.at(1).toInt());
    }
    return table;
}

QVector<GeneralFitLibraryRow> rowsOf(const QString &text)
{
    QVector<GeneralFitLibraryRow> rows;
    for (const QString &e : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = e.split(QLatin1Char('@'));
        GeneralFitLibraryRow row;
        row.fit.name = p.at(0);
        // The mark is read before it is cut off, so "B*@1" gives the name B with edited set.
        row.edited = row.fit.name.endsWith(QLatin1Char('*'));
        if (row.edited)
            row.fit.name.chop(1);
        // A slot of -1 stands for a new row that holds no slot yet.
        row.slot = p.at(1).toInt();
        rows.append(row);
    }
    return rows;
}

QString describe(const GeneralFitTable &table)
{
    QStringList out;
    // Walks the entries in list order, so a changed order shows as well as a changed slot.
    for (int i = 0; i < table.count(); ++i)
        out << QStringLiteral("%1@%2").arg(table.entries().at(i).name).arg(table.slotOfEntry(i));
    return out.join(QLatin1Char(','));
}

} // namespace

class GeneralFitLibraryArrangementTest : public QObject
{
    Q_OBJECT

private slots:
    void arrange_data();
    void arrange();
    void atMostThirtyRows();
};

void GeneralFitLibraryArrangementTest::arrange_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QVector<int>>("cleared");
    QTest::addColumn<bool>("refit");

    QTest::newRow("unchanged") << "A@0,B@1" << "A@0,B@1" << "A@0,B@1" << QVector<int>{} << false;
    // A new row above an old one must not take the old one's slot: B keeps
    // slot 1 (code 11) and the copy gets the free slot 2.
    QTest::newRow("duplicate above an old row")
        << "A@0,B@1" << "A@0,A Copy@-1,B@1" << "A@0,A Copy@2,B@1" << QVector<int>{12} << true;
    // Order alone is no change to a fit: both rows keep their slots, so no code is cleared and no
    // refit is due.
    QTest::newRow("dragged") << "A@0,B@1" << "B@1,A@0" << "B@1,A@0" << QVector<int>{} << false;
    QTest::newRow("renamed only") << "A@0,B@1" << "A@0,@1" << "A@0,@1" << QVector<int>{} << false;
    QTest::newRow("removed") << "A@0,B@1,C@2" << "A@0,C@2" << "A@0,C@2" << QVector<int>{11} << true;
    // Slot 1 is both freed by B and filled by the new row, yet code 11 is listed once.
    QTest::newRow("freed slot taken by a new row")
        << "A@0,B@1,C@2" << "A@0,C@2,New Fit@-1" << "A@0,C@2,New Fit@1" << QVector<int>{11} << true;
    QTest::newRow("edited") << "A@0,B@1" << "A@0,B*@1" << "A@0,B@1" << QVector<int>{11} << true;
    QTest::newRow("edited new row") << "A@0" << "N*@-1,A@0" << "N@1,A@0" << QVector<int>{11} << true;
    // Slots 0 and 2 are held, so N takes 1 and M takes 3, giving codes 11 and 13.
    QTest::newRow("new rows fill the gaps in list order")
        << "A@0,B@2" << "N@-1,A@0,M@-1,B@2" << "N@1,A@0,M@3,B@2" << QVector<int>{11, 13} << true;
    QTest::newRow("old entries keep high slots")
        << "A@29,B@5" << "B@5,N@-1,A@29" << "B@5,N@0,A@29" << QVector<int>{10} << true;
    // A slot two rows claim (no dialog makes it) goes to the first.
    QTest::newRow("one slot claimed twice") << "A@0" << "A@0,B@0" << "A@0,B@1" << QVector<int>{11} << true;
    // Slots 0 and 3 lose their fits, which gives codes 10 and 13 in rising order.
    QTest::newRow("everything removed") << "A@0,B@3" << "" << "" << QVector<int>{10, 13} << true;
}

void GeneralFitLibraryArrangementTest::arrange()
{
    QFETCH(QString, before);
    QFETCH(QString, rows);
    QFETCH(QString, after);
    QFETCH(QVector<int>, cleared);
    QFETCH(bool, refit);
    const GeneralFitLibraryArrangement arranged(rowsOf(rows), tableOf(before));
    QCOMPARE(describe(arranged.table()), after);
    // The order of the codes is compared too, not just which ones are present.
    QCOMPARE(arranged.fitCodesToClear(), cleared);
    QCOMPARE(arranged.needsRefit(), refit);
}

void GeneralFitLibraryArrangementTest::atMostThirtyRows()
{
    // One row more than the table's 30 slots; the names 0 to 30 show which row is dropped.
    QVector<GeneralFitLibraryRow> rows(31);
    for (int i = 0; i < rows.size(); ++i)
        rows[i].fit.name = QString::number(i);
    const GeneralFitLibraryArrangement arranged(rows, GeneralFitTable());
    QCOMPARE(arranged.table().count(), 30);
    QCOMPARE(arranged.table().entries().last().name, QStringLiteral("29"));
    // Row s lands in slot s, so the slots are filled from 0 up with no gap.
    for (int s = 0; s < GeneralFitTable::SlotCount; ++s)
        QCOMPARE(arranged.table().slotValue(s), s);
}

ZP_CORE_TEST_MAIN(GeneralFitLibraryArrangementTest)
#include "tst_GeneralFitLibraryArrangement.moc"
