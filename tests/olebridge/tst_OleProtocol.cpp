/*
 * Checks the pipe protocol against committed bytes and fixed values: requests are encoded,
 * compared with golden files and decoded again, then damaged copies must be refused. The remaining
 * cases cover message numbers, argument flags, block names and extents, the last two from data
 * rows. The cases share no state, so each can run alone.
 */
#include "olebridge/OleProtocol.h"

#include "support/Fixtures.h"

#include <QDataStream>
#include <QFile>
#include <QtTest>

// The pipe's bytes against the committed script's, and the protocol's
// numbers and rules.
class OleProtocolTest : public QObject
{
    Q_OBJECT
private slots:
    void requestsMatchTheScript();
    void answerMatchesTheScript();
    void requestRejectsShortAndForeignBytes();
    void streamReaderMarksAForeignMagic();
    void messageNumbersAndFlags();
    // Qt Test pairs this with blockNames by the _data suffix and runs that test once per row;
    // renaming one without the other breaks the pairing.
    void blockNames_data();
    void blockNames();
    void extents_data();
    void extents();
};

void OleProtocolTest::requestsMatchTheScript()
{
    QFile listing(fixturePath("olebridge", "requests.txt"));
    QVERIFY(listing.open(QIODevice::ReadOnly | QIODevice::Text));
    int cases = 0;
    while (!listing.atEnd()) {
        // readLine keeps the newline, which stays on the fourth field and is trimmed below. A
        // blank line in the listing would give one field and fail the size check, which also
        // guards the indexing.
        const QStringList f = QString::fromLatin1(listing.readLine()).split(' ', Qt::SkipEmptyParts);
        QCOMPARE(f.size(), 4);
        OlePipeRequest r;
        r.message = f[1].toInt();
        r.oleId = f[2].toInt();
        r.argument = f[3].trimmed().toInt();
        const QByteArray golden = fixtureBytes("olebridge", "request_" + f[0] + ".bin");
        QCOMPARE(r.toBytes().toHex(), golden.toHex());
        // Decoding starts from the golden bytes, not from r.toBytes(), so a layout mistake made
        // alike in writer and reader still shows.
        const auto back = OlePipeRequest::fromBytes(golden);
        QVERIFY(back);
        QVERIFY(*back == r);
        ++cases;
    }
    // Without this count an empty or shortened listing would pass; a request added to the listing
    // needs it raised.
    QCOMPARE(cases, 5);
}

void OleProtocolTest::answerMatchesTheScript()
{
    const QByteArray golden = fixtureBytes("olebridge", "answer.bin");
    QCOMPARE(OlePipeRequest::answerBytes().toHex(), golden.toHex());
    QCOMPARE(golden.size(), OleProtocol::AnswerBytes);
    QVERIFY(OlePipeRequest::isAnswer(golden));
    // An answer must match in length exactly: one byte more is refused too, unlike a request,
    // which tolerates a tail.
    QVERIFY(!OlePipeRequest::isAnswer(golden.left(19)));
    QVERIFY(!OlePipeRequest::isAnswer(golden + QByteArray(1, '\0')));
}

void OleProtocolTest::requestRejectsShortAndForeignBytes()
{
    const QByteArray golden = fixtureBytes("olebridge", "request_status.bin");
    QVERIFY(!OlePipeRequest::fromBytes(golden.left(29)));
    QByteArray foreign = golden;
    // Byte 16 is 2 × 8: at two bytes a character this alters the ninth and last one, so a
    // comparison that stopped early would be caught.
    foreign[16] = 'X';   // "ZPOLE_MSX"
    QVERIFY(!OlePipeRequest::fromBytes(foreign));
    // Bytes after the 30 are not the request's.
    QVERIFY(OlePipeRequest::fromBytes(golden + "tail"));
}

void OleProtocolTest::streamReaderMarksAForeignMagic()
{
    QByteArray bytes = fixtureBytes("olebridge", "request_draw.bin");
    bytes[0] = 'Y';
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    OlePipeRequest r;
    // A value set beforehand shows whether a failed read has touched the request.
    r.message = 7;
    in >> r;
    QCOMPARE(in.status(), QDataStream::ReadCorruptData);
    QCOMPARE(r.message, 7);   // left as it was
}

void OleProtocolTest::messageNumbersAndFlags()
{
    // Request m is event m - 24: the first and the last of the table.
    QCOMPARE(OleProtocol::eventTypeOf(OleProtocol::Draw), 4501);
    QCOMPARE(OleProtocol::eventTypeOf(OleProtocol::QueryStatus), 4520);
    const QVector<int> requests{4525, 4526, 4527, 4528, 4531, 4532, 4533, 4534, 4539, 4540, 4542, 4543, 4544};
    // The range runs past both ends of the list, so gaps such as 4530 and 4541, and the event
    // numbers 4501 to 4520, must be refused as well.
    for (int m = 4500; m < 4560; ++m)
        QCOMPARE(OleProtocol::isKnownRequest(m), requests.contains(m));
    // 4529 is a window message, never a request.
    QVERIFY(!OleProtocol::isKnownRequest(OleProtocol::ItemChanged));

    // The argument is 0x8000C00A: the atom's own high bits are 14 and 15, so they cannot be
    // mistaken for the flags in bits 30 and 31.
    const quint32 argument = OleProtocol::AssignEmbedded | 0xC00Au;
    QCOMPARE(argument & OleProtocol::AssignAtomMask, 0xC00Au);
    QVERIFY(argument & OleProtocol::AssignEmbedded);
    QVERIFY(!(argument & OleProtocol::AssignLinked));
    QCOMPARE(OleProtocol::AssignLinked, 1u << 30);
    QCOMPARE(OleProtocol::AssignEmbedded, 1u << 31);
}

void OleProtocolTest::blockNames_data()
{
    QTest::addColumn<quint32>("tick");
    QTest::addColumn<int>("oleId");
    QTest::addColumn<QString>("name");
    // Neither number is padded: each 0 gives a single digit. The id is in hexadecimal like the
    // tick, so 199 ends a name as C7 and 16 as 10.
    QTest::newRow("zero") << 0u << 0 << "ZP00";
    QTest::newRow("part example") << 0x1A2B3Cu << 5 << "ZP1A2B3C5";
    QTest::newRow("upper case") << 0xABCDEFu << 199 << "ZPABCDEFC7";
    QTest::newRow("full tick") << 0xFFFFFFFFu << 16 << "ZPFFFFFFFF10";
}

void OleProtocolTest::blockNames()
{
    QFETCH(quint32, tick);
    QFETCH(int, oleId);
    QFETCH(QString, name);
    QCOMPARE(OleProtocol::blockName(tick, oleId), name);
}

void OleProtocolTest::extents_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("extent");
    // 72 points × 2540 / 72 × 100 / scale: 2540 at 100 %, 5080 at 50 %.
    QTest::newRow("one inch") << 72.0 << 100.0 << 2540;
    QTest::newRow("half scale doubles") << 72.0 << 50.0 << 5080;
    // 0.5 units at 100 %: 0.5 × 72 / 2540 points, rounded up.
    QTest::newRow("half up") << 36.0 / 2540.0 << 100.0 << 1;
    // 35.9 / 72 is about 0.499, which rounds to 0, and a zero extent is replaced by 1000.
    QTest::newRow("just below half") << 35.9 / 2540.0 << 100.0 << 1000;
    QTest::newRow("zero is 1000") << 0.0 << 100.0 << 1000;
    QTest::newRow("scale 0 counts as 1 %") << 72.0 << 0.0 << 254000;
    QTest::newRow("negative scale counts as 1 %") << 72.0 << -30.0 << 254000;
    // About 3.5 × 10^13 does not fit an int, so the result is the same 1000 as for zero and NaN.
    QTest::newRow("too large") << 1e12 << 100.0 << 1000;
    QTest::newRow("not a number") << qQNaN() << 100.0 << 1000;
}

void OleProtocolTest::extents()
{
    QFETCH(double, points);
    QFETCH(double, scale);
    QFETCH(int, extent);
    QCOMPARE(OleProtocol::extentFromPoints(points, scale), extent);
}

QTEST_GUILESS_MAIN(OleProtocolTest)
#include "tst_OleProtocol.moc"
