/*
 * Checks the binary form of point lists and plot markers against stored fixtures, and how reading
 * behaves when the bytes are damaged. written() turns a record into bytes and twoEntries()
 * supplies the list that the fixtures and comparisons are built around. A list that fails to read
 * has to keep its old contents, whether the failure is a ZPException or a stream status. The
 * marker tests hold the block routines writeAll() and readAll() to the same bytes as single
 * records, and show that damage there can leave points already read in place.
 */
#include "core/ZPException.h"
#include "plot/FillPointGroups.h"
#include "plot/PlotMarkPoint.h"
#include "plot/PlotPointList.h"
#include "support/Fixtures.h"

#include <QDataStream>
#include <QtTest>

#include <memory>

namespace {

// Works for any record with a write(QDataStream &) member. The precision affects only
// floating-point values streamed under the stream's own setting, which goldenRecords() uses to
// find the fields that ignore it.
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

// Two entries but three values, so a reader that used one count for both would be caught.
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
    void markPointBlocksMatchRecords_data();
    void markPointBlocksMatchRecords();
    void markPointBlocksRefuseDamage();
};

void PlotPointListTest::goldenRecords()
{
    QCOMPARE(written(PlotPointList()), fixtureBytes("plot", "point_list_empty.bin"));
    // Even an empty list takes 14 bytes, so a stream with nothing in it is not a valid empty list.
    QCOMPARE(written(PlotPointList()).size(), 14);
    QCOMPARE(written(twoEntries()), fixtureBytes("plot", "point_list_two.bin"));
    QCOMPARE(written(PlotMarkPoint(1234.5, -0.25, 99)), fixtureBytes("plot", "mark_point.bin"));
    // The sizes and values stay doubles on a single-precision stream.
    const QByteArray single = written(twoEntries(), QDataStream::SinglePrecision);
    const QByteArray golden = fixtureBytes("plot", "point_list_two.bin");
    // Each point has two coordinates that go from 8 to 4 bytes, saving 8 bytes a point and 16 in
    // all.
    QCOMPARE(single.size(), golden.size() - 2 * 8);   // only the two points shrink
    // The last 28 bytes, room for the three 8-byte values and 4 bytes before them, must be the
    // same at both precisions.
    QCOMPARE(single.right(3 * 8 + 4), golden.right(3 * 8 + 4));
}

void PlotPointListTest::readBack()
{
    QByteArray bytes = fixtureBytes("plot", "point_list_two.bin");
    QDataStream in(&bytes, QIODevice::ReadOnly);
    PlotPointList list;
    list.read(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    // Nothing may be left over, or a record following this one in a larger stream would be read
    // from the wrong place.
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
    // Each row names a damaged fixture and the exception type and error id it must raise. Both
    // version rows expect 10 and 15, so only the fixture tells which version was refused.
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
    // Starts filled, so that clearing the list or appending to it before the failure would show in
    // the comparisons below.
    PlotPointList list = twoEntries();
    try {
        list.read(in);
        // Reached only if read() returns normally, which none of these fixtures may allow.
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
    // Runs from one byte to one short of the whole record, so each cut really is incomplete.
    for (int cut = 1; cut < whole.size(); ++cut) {
        QByteArray bytes = whole.left(cut);
        QDataStream in(&bytes, QIODevice::ReadOnly);
        PlotPointList list;
        // One entry where the record holds two, so a replaced or extended list shows in its size.
        list.entries << PlotPointEntry(QPointF(1, 1), 1);
        try {
            list.read(in);
            // Returning without an exception is accepted only if the stream reports the failure;
            // the message gives the cut length.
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
    // The old entries must go: a negative count is a valid empty list and replaces the contents,
    // unlike a damaged record.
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
    // Set apart from the number of groups, so clear() has to reset the counter as well as empty
    // the vector.
    groups.counter = 12;
    groups.groups.append(QVector<QPointF>{QPointF(1, 2), QPointF(3, 4)});
    groups.clear();
    QCOMPARE(groups.counter, qint64(0));
    QVERIFY(groups.groups.isEmpty());
}

// The block codec of a plot's markers writes and reads the same bytes as
// the records one at a time, in either byte order, across block borders.
void PlotPointListTest::markPointBlocksMatchRecords_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("count");
    // 9000 points at 24 bytes each are 216000 bytes, enough to need more than one block.
    QTest::newRow("big endian, across blocks") << int(QDataStream::BigEndian)
                                                << int(QDataStream::DoublePrecision) << 9000;
    QTest::newRow("little endian") << int(QDataStream::LittleEndian) << int(QDataStream::DoublePrecision) << 5;
    QTest::newRow("single precision goes point by point")
        << int(QDataStream::BigEndian) << int(QDataStream::SinglePrecision) << 5;
    QTest::newRow("none") << int(QDataStream::BigEndian) << int(QDataStream::DoublePrecision) << 0;
}

void PlotPointListTest::markPointBlocksMatchRecords()
{
    QFETCH(int, order);
    QFETCH(int, precision);
    QFETCH(int, count);
    QVector<PlotMarkPoint> points;
    // Variables run from -1 to 98, so a negative one is included. The coordinates need double
    // precision: for i = 1 they are -2.9 and -9999999.5, neither of which a float can hold.
    for (int i = 0; i < count; ++i)
        points << PlotMarkPoint(i * 0.1 - 3, -i * 1e7 + 0.5, qint16(i % 100 - 1));
    // Byte order and precision are not stored in the data, so the writing and reading streams have
    // to be set up alike. The byte array must outlive the stream returned.
    const auto stream = [&](QByteArray &bytes, QIODevice::OpenMode mode) {
        auto s = std::make_unique<QDataStream>(&bytes, mode);
        s->setByteOrder(QDataStream::ByteOrder(order));
        s->setFloatingPointPrecision(QDataStream::FloatingPointPrecision(precision));
        return s;
    };
    QByteArray single, block;
    {
        auto out = stream(single, QIODevice::WriteOnly);
        for (const PlotMarkPoint &p : points)
            p.write(*out);
        auto blockOut = stream(block, QIODevice::WriteOnly);
        PlotMarkPoint::writeAll(*blockOut, points);
    }
    QCOMPARE(block.size(), single.size());
    QVERIFY(block == single);

    // Since the block has the same bytes as the bare records, it carries no count, and the caller
    // has to size the vector before readAll() fills it.
    QVector<PlotMarkPoint> read(count);
    auto in = stream(block, QIODevice::ReadOnly);
    PlotMarkPoint::readAll(*in, read);
    QCOMPARE(in->status(), QDataStream::Ok);
    QVERIFY(in->atEnd());
    // In single precision the coordinates come back rounded, so only the status and the bytes
    // consumed are checked for that row.
    if (precision == QDataStream::DoublePrecision)
        QVERIFY(read == points);
}

void PlotPointListTest::markPointBlocksRefuseDamage()
{
    QVector<PlotMarkPoint> points(5000, PlotMarkPoint(1.5, 2.5, 3));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        PlotMarkPoint::writeAll(out, points);
    }
    // Cut inside the last point: the points before it are read, the stream
    // is past its end.
    {
        // The last 24-byte record keeps 21 bytes. That is reported through the stream status, not
        // by an exception, and point 4999 stays at its default.
        QByteArray cut = bytes.left(bytes.size() - 3);
        QDataStream in(&cut, QIODevice::ReadOnly);
        QVector<PlotMarkPoint> read(5000);
        PlotMarkPoint::readAll(in, read);
        QCOMPARE(in.status(), QDataStream::ReadPastEnd);
        QCOMPARE(read.at(4998), points.at(4998));
        QCOMPARE(read.at(4999), PlotMarkPoint());
    }
    // Another tag, then a version of 0, inside the second block.
    const int at = 4500 * 24;
    // A record starts with a 4-byte tag and a 2-byte version. In the stream's default big-endian
    // order their low bytes are at offsets 3 and 5 of the record, which is where the zero goes.
    for (int offset : {at, at + 4}) {
        // A new copy each time, so the second pass meets the bad version and not the bad tag of
        // the first.
        QByteArray bad = bytes;
        bad[offset + (offset == at ? 3 : 1)] = 0;
        QDataStream in(&bad, QIODevice::ReadOnly);
        QVector<PlotMarkPoint> read(5000);
        try {
            PlotMarkPoint::readAll(in, read);
            QFAIL("damage not refused");
        } catch (const ZPException &e) {
            // The same types as for damaged list records: 9 for a tag, 10 for a version.
            QCOMPARE(e.type(), offset == at ? 9 : 10);
        }
    }
}

// No widgets are used here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(PlotPointListTest)
#include "tst_PlotPointList.moc"
