#include "core/ZPException.h"
#include "plot/FillPointGroups.h"
#include "plot/PlotMarkPoint.h"
#include "plot/PlotPointList.h"
#include "support/Fixtures.h"

#include <QDataStream>
#include <QtTest>

namespace {

template <typename T>
QByteArray written(const T &record, QDataStream::FloatingPointPrecision precision =
                                         QDataStream::DoublePrecision)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(precision);
    record.write(out);
    return bytes;
}

PlotPointList twoEntries()
{
    PlotPointList list;
    PlotPointEntry a(QPointF(10, 20), 3);
    a.size = 7.5;
    list.entries << a << copyWithValue(PlotPointEntry(QPointF(-1.5, 6000), 120), 0.0);
    list.values << 1.0 << 2.5 << -3.0;
    return list;
}

} // namespace

class PlotPointListTest : public QObject
{
    Q_OBJECT
private slots:
    void goldenRecords();
    void readBack();
    void badRecordsLeaveTheListAlone_data();
    void badRecordsLeaveTheListAlone();
    void truncatedStreamLeavesTheListAlone();
    void negativeCountIsEmpty();
    void clearing();
};

void PlotPointListTest::goldenRecords()
{
    QCOMPARE(written(PlotPointList()), fixtureBytes("plot", "point_list_empty.bin"));
    QCOMPARE(written(PlotPointList()).size(), 14);
    QCOMPARE(written(twoEntries()), fixtureBytes("plot", "point_list_two.bin"));
    QCOMPARE(written(PlotMarkPoint(1234.5, -0.25, 99)), fixtureBytes("plot", "mark_point.bin"));
    // The sizes and values stay doubles on a single-precision stream.
    const QByteArray single = written(twoEntries(), QDataStream::SinglePrecision);
    const QByteArray golden = fixtureBytes("plot", "point_list_two.bin");
    QCOMPARE(single.size(), golden.size() - 2 * 8);   // only the two points shrink
    QCOMPARE(single.right(3 * 8 + 4), golden.right(3 * 8 + 4));
}

void PlotPointListTest::readBack()
{
    QByteArray bytes = fixtureBytes("plot", "point_list_two.bin");
    QDataStream in(&bytes, QIODevice::ReadOnly);
    PlotPointList list;
    list.read(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(list.entries, twoEntries().entries);
    QCOMPARE(list.values, twoEntries().values);
    // variable 120 is kept: which variables exist is the drawing's business
    QCOMPARE(int(list.entries.at(1).variable), 120);

    QByteArray markBytes = fixtureBytes("plot", "mark_point.bin");
    QDataStream markIn(&markBytes, QIODevice::ReadOnly);
    PlotMarkPoint point;
    point.read(markIn);
    QCOMPARE(point, PlotMarkPoint(1234.5, -0.25, 99));
}

void PlotPointListTest::badRecordsLeaveTheListAlone_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");
    QTest::newRow("entry tag") << "point_list_bad_entry_tag.bin" << 9 << 14;
    QTest::newRow("mark point version") << "point_list_bad_mark_version.bin" << 10 << 15;
    QTest::newRow("list version") << "point_list_version2.bin" << 10 << 15;
    QTest::newRow("count beyond the stream") << "point_list_huge_count.bin" << 8 << 16;
}

void PlotPointListTest::badRecordsLeaveTheListAlone()
{
    QFETCH(QString, fixture);
    QFETCH(int, type);
    QFETCH(int, error);
    QByteArray bytes = fixtureBytes("plot", fixture);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    PlotPointList list = twoEntries();
    try {
        list.read(in);
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), type);
        QCOMPARE(e.errorId(), error);
    }
    QCOMPARE(list.entries, twoEntries().entries);
    QCOMPARE(list.values, twoEntries().values);
}

void PlotPointListTest::truncatedStreamLeavesTheListAlone()
{
    // Cut anywhere, the record either throws (a tag cut short reads as a
    // wrong one, a count as too large) or stops the stream; the list keeps
    // what it had either way.
    const QByteArray whole = fixtureBytes("plot", "point_list_two.bin");
    for (int cut = 1; cut < whole.size(); ++cut) {
        QByteArray bytes = whole.left(cut);
        QDataStream in(&bytes, QIODevice::ReadOnly);
        PlotPointList list;
        list.entries << PlotPointEntry(QPointF(1, 1), 1);
        try {
            list.read(in);
            QVERIFY2(in.status() != QDataStream::Ok, qPrintable(QString::number(cut)));
        } catch (const ZPException &) {
        }
        QCOMPARE(list.entries.size(), 1);
        QVERIFY(list.values.isEmpty());
    }
}

void PlotPointListTest::negativeCountIsEmpty()
{
    QByteArray bytes = fixtureBytes("plot", "point_list_negative_count.bin");
    QDataStream in(&bytes, QIODevice::ReadOnly);
    PlotPointList list = twoEntries();
    list.read(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(list.entries.isEmpty());
    QVERIFY(list.values.isEmpty());
}

void PlotPointListTest::clearing()
{
    PlotPointList list = twoEntries();
    list.clear();
    QVERIFY(list.entries.isEmpty() && list.values.isEmpty());

    FillPointGroups groups;
    groups.counter = 12;
    groups.groups.append(QVector<QPointF>{QPointF(1, 2), QPointF(3, 4)});
    groups.clear();
    QCOMPARE(groups.counter, qint64(0));
    QVERIFY(groups.groups.isEmpty());
}

QTEST_GUILESS_MAIN(PlotPointListTest)
#include "tst_PlotPointList.moc"
