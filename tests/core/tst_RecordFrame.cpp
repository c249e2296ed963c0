/*
 * Exercises the header that opens each stored record, a 32-bit tag followed by a 16-bit version,
 * and the exception thrown when it doesn't fit. The table of known records is checked for order
 * and against golden bytes, then each record is read back with accepted and rejected versions.
 * Hand-built headers cover the error codes and the stream position after a failure: type 9 with id
 * 14 for the tag, type 10 with id 15 for the version.
 */
#include "core/RecordTags.h"
#include "core/ZPException.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

class RecordFrameTest : public QObject
{
    Q_OBJECT
private slots:
    void exceptionText_data();
    void exceptionText();
    void exceptionCopies();
    void registryMatchesGoldenHeaders();
    void everyKindRoundTrips();
    void readCases_data();
    void readCases();
    void truncatedHeaderThrows();
};

void RecordFrameTest::exceptionText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("errorId");
    QTest::addColumn<QString>("text");
    QTest::newRow("9,14") << 9 << 14 << "Exception Thrown, Type: 9, Error Id: 14";
    QTest::newRow("10,15") << 10 << 15 << "Exception Thrown, Type: 10, Error Id: 15";
    QTest::newRow("negative") << -1 << 0 << "Exception Thrown, Type: -1, Error Id: 0";
}

void RecordFrameTest::exceptionText()
{
    QFETCH(int, type);
    QFETCH(int, errorId);
    QFETCH(QString, text);
    const ZPException e(type, errorId);
    QCOMPARE(e.message(), text);
    QCOMPARE(QString::fromLocal8Bit(e.what()), text);
    // Through the base reference the text still has to be the full one, which holds only if what()
    // overrides the virtual of std::exception.
    const std::exception &base = e;
    QCOMPARE(QString::fromLocal8Bit(base.what()), text);
}

void RecordFrameTest::exceptionCopies()
{
    try {
        throw ZPException(17, 16);
    } catch (const ZPException &e) {
        ZPException copy(e);
        QCOMPARE(copy.type(), 17);
        QCOMPARE(copy.errorId(), 16);
        // Starts with other values, so equal texts below prove that assignment copied both
        // numbers.
        ZPException assigned(0, 0);
        assigned = copy;
        QCOMPARE(assigned.message(), e.message());
    }
}

void RecordFrameTest::registryMatchesGoldenHeaders()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const auto all = RecordTags::all();
    QCOMPARE(all.size(), 76);
    qint32 previous = 0;
    for (const auto &entry : all) {
        // Tags must rise strictly, which also rules out duplicates. The comparison is unsigned
        // because tags such as 0xF000000B are negative as qint32 and would not exceed the starting
        // 0.
        QVERIFY2(quint32(entry.record.tag) > quint32(previous), entry.name);
        QVERIFY2(entry.record.tag != qint32(0xF000000D) && entry.record.tag != qint32(0xF0000025), entry.name);
        previous = entry.record.tag;
        writeRecordHeader(out, entry.record);
    }
    // The fixture holds the headers in table order, so a changed tag or version, or a new record,
    // needs a new fixture and a new count above.
    QCOMPARE(bytes, fixtureBytes("core", "record_headers.bin"));
}

void RecordFrameTest::everyKindRoundTrips()
{
    for (const auto &entry : RecordTags::all()) {
        // Older versions stay readable: a record at version 2 accepts 1 and 2, and returns the one
        // found in the stream.
        for (qint16 v = 1; v <= entry.record.version; ++v) {
            QByteArray bytes;
            {
                QDataStream out(&bytes, QIODevice::WriteOnly);
                out << entry.record.tag << v;
            }
            QDataStream in(bytes);
            QCOMPARE(readRecordHeader(in, entry.record), v);
            QVERIFY(in.atEnd());
        }
        // The values just outside the accepted range, and a negative one; for a record at version
        // 2 these are 0, -1 and 3.
        for (qint16 bad : {qint16(0), qint16(-1), qint16(entry.record.version + 1)}) {
            QByteArray bytes;
            {
                QDataStream out(&bytes, QIODevice::WriteOnly);
                out << entry.record.tag << bad;
            }
            QDataStream in(bytes);
            try {
                readRecordHeader(in, entry.record);
                QFAIL(entry.name);
            } catch (const ZPException &e) {
                QCOMPARE(e.type(), 10);
                QCOMPARE(e.errorId(), 15);
            }
        }
    }
}

void RecordFrameTest::readCases_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("currentVersion");
    QTest::addColumn<int>("expectType");    // 0: no exception
    QTest::addColumn<int>("expectVersion");
    QTest::addColumn<qint64>("posAfter");

    auto frame = [](quint32 tag, quint16 version) {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        // Unsigned types of the same widths as the header's fields, so 0xFFFF can be written; it
        // is read back as version -1.
        out << tag << version;
        return b;
    };
    const quint32 tag = 0xF000000B;   // a record with two versions
    QTest::newRow("good v1") << frame(tag, 1) << 2 << 0 << 1 << qint64(6);
    QTest::newRow("good v2") << frame(tag, 2) << 2 << 0 << 2 << qint64(6);
    QTest::newRow("newer version") << frame(tag, 3) << 2 << 10 << 0 << qint64(6);
    QTest::newRow("version 0") << frame(tag, 0) << 2 << 10 << 0 << qint64(6);
    QTest::newRow("version 0xFFFF") << frame(tag, 0xFFFF) << 2 << 10 << 0 << qint64(6);
    QTest::newRow("single-version record, v2") << frame(tag, 2) << 1 << 10 << 0 << qint64(6);
    // A wrong tag is reported before the version is read, so the stream stands at 4 instead of 6.
    QTest::newRow("other tag") << frame(0xF000000A, 1) << 2 << 9 << 0 << qint64(4);
    // QDataStream gives 0 for a number it can't read in full. An empty stream thus fails as a
    // wrong tag, and a lone tag fails as version 0.
    QTest::newRow("empty stream") << QByteArray() << 2 << 9 << 0 << qint64(0);
    QTest::newRow("tag only") << frame(tag, 1).left(4) << 2 << 10 << 0 << qint64(4);
}

void RecordFrameTest::readCases()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, currentVersion);
    QFETCH(int, expectType);
    QFETCH(int, expectVersion);
    QFETCH(qint64, posAfter);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    const RecordTag record{qint32(0xF000000B), qint16(currentVersion)};
    try {
        const qint16 v = readRecordHeader(in, record);
        QCOMPARE(expectType, 0);
        QCOMPARE(int(v), expectVersion);
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), expectType);
        QCOMPARE(e.errorId(), expectType == 9 ? 14 : 15);
    }
    // Checked after success and failure alike, as the position tells how much of the header was
    // consumed.
    QCOMPARE(buffer.pos(), posAfter);
}

void RecordFrameTest::truncatedHeaderThrows()
{
    QByteArray full;
    {
        QDataStream out(&full, QIODevice::WriteOnly);
        writeRecordHeader(out, RecordTags::PrefValues);
    }
    // Stops one short of the full size, since the whole header is valid. Cuts within the tag fail
    // on the tag, later ones on the version.
    for (int cut = 0; cut < full.size(); ++cut) {
        QDataStream in(full.left(cut));
        QVERIFY_EXCEPTION_THROWN(readRecordHeader(in, RecordTags::PrefValues), ZPException);
    }
}

QTEST_GUILESS_MAIN(RecordFrameTest)
#include "tst_RecordFrame.moc"
