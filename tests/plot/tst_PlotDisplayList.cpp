#include "core/ZPException.h"
#include "plot/DisplayBytes.h"
#include "plot/PlotDisplayList.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#include <cstring>
#include <functional>

using Recorder = std::function<void(PlotDisplayList &)>;
Q_DECLARE_METATYPE(Recorder)

namespace {

const QRectF kFrame(12.5, -3.0, 6000.0, 4500.0);

// The commands of the golden fixture, recorded in its order.
PlotDisplayList recordedFixtureList()
{
    PlotDisplayList list;
    list.beginRecording(kFrame);
    list.recordPenNormal();
    list.recordForeColorOnWhite(7);
    list.recordPenSize(3);
    list.recordLineWidth(150, 2);
    list.recordForeColor(-1);
    list.recordBackColor(70000);
    list.recordMoveTo(1.25, -2.5);
    list.recordLineTo(6000.0, 0.1);
    list.recordClipFrame(QRectF(QPointF(20, 10), QPointF(60, 30)));
    list.recordClippedLineTo(7, 8);
    list.recordOvalClippedLineTo(9, 10);
    list.recordLineStyle(3);
    list.recordLinePattern(-1);
    list.startPolygon(0, 0);
    list.addPolygonPoint(10, 0);
    list.addPolygonPoint(5, 8.5);
    list.recordPolygon(16);
    list.recordFillPoly(4);
    list.recordFrameArc(QRectF(0, 0, 100, 50), 0, 90);
    list.recordVariableFill(QRectF(1, 2, 3, 4), 98);
    list.recordBeginGroup();
    list.recordEndGroup();
    list.recordSavePenState();
    list.recordRestorePenState();
    list.recordSaveDashPhase();
    list.recordRestoreDashPhase();
    list.recordSaveClip();
    list.recordRestoreClip();
    list.recordPlotBackColor();
    list.recordPaintRect(QRectF(-1.5, 2.25, 10, 20));
    list.recordEraseRect(QRectF(0, 0, 1, 1));
    list.recordFrameOval(QRectF(5, 5, 50, 25));
    list.recordPaintOval(QRectF(5, 5, 50, 25));
    list.recordEraseOval(QRectF(5, 5, 50, 25));
    list.recordClipRect(QRectF(0, 0, 6000, 4500));
    list.recordCapStyle(1);
    list.recordPenPattern(-6);
    list.appendInt32Command(DisplayOp::RawBlock, 12345);
    list.endRecording();
    return list;
}

QByteArray written(const PlotDisplayList &list, QDataStream::ByteOrder order = QDataStream::BigEndian)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(order);
    out << list;
    return bytes;
}

// Reads a record; the exception's type and error, or (0, 0).
QPair<int, int> readInto(PlotDisplayList &list, const QByteArray &record)
{
    QDataStream in(record);
    try {
        in >> list;
    } catch (const ZPException &e) {
        return {e.type(), e.errorId()};
    }
    return {0, 0};
}

QByteArray bigEndianInt32(qint32 v)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << v;
    return b;
}

// A record header with the given body length, then the body bytes.
QByteArray recordWith(qint32 length, const QByteArray &body)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << qint32(0xF000002D) << qint16(2) << length;
    s.writeRawData(body.constData(), body.size());
    return b;
}

} // namespace

class PlotDisplayListTest : public QObject
{
    Q_OBJECT
private slots:
    void newAndEmptyLists();
    void goldenCommands();
    void smallOperands_data();
    void smallOperands();
    void polygons();
    void growsGeometrically();
    void goldenRecords();
    void readBack();
    void littleEndianStreamRoundTrip();
    void badRecords_data();
    void badRecords();
    void hugeDeclaredLengthAllocatesOnlyWhatIsThere();
    void copiesAreIndependent();
};

void PlotDisplayListTest::newAndEmptyLists()
{
    PlotDisplayList list;
    QCOMPARE(list.writePosition(), -1);
    QCOMPARE(list.commandBytes(), 0);
    QCOMPARE(list.palette.size(), 72);
    QCOMPARE(list.basePen.capStyle(), Qt::SquareCap);
    QCOMPARE(list.basePen.joinStyle(), Qt::MiterJoin);
    QCOMPARE(list.penPattern, -2);

    list.endRecording();   // nothing recorded: nothing happens
    QCOMPARE(list.writePosition(), -1);

    list.beginRecording(kFrame);
    QCOMPARE(list.writePosition(), 36);
    QCOMPARE(list.bytes().size(), PlotDisplayList::GrowthBytes);
    list.endRecording();
    QCOMPARE(list.writePosition(), 0);
    QCOMPARE(list.bytes(), fixtureBytes("plot", "display_list_header.bin"));
    QCOMPARE(list.bytes().left(4), QByteArray::fromHex("01020002"));

    list.clear();
    QCOMPARE(list.bytes().size(), 0);
    QCOMPARE(list.writePosition(), 0);
}

void PlotDisplayListTest::goldenCommands()
{
    const PlotDisplayList list = recordedFixtureList();
    QCOMPARE(list.bytes(), fixtureBytes("plot", "display_list_commands.bin"));
}

void PlotDisplayListTest::smallOperands_data()
{
    QTest::addColumn<Recorder>("record");
    QTest::addColumn<QByteArray>("bytes");
    using L = PlotDisplayList;
    QTest::newRow("pen size 3") << Recorder([](L &l) { l.recordPenSize(3); })
                                << QByteArray::fromHex("0503000300");
    QTest::newRow("line width 150, 2")
        << Recorder([](L &l) { l.recordLineWidth(150, 2); }) << QByteArray::fromHex("1b96000200");
    QTest::newRow("low 16 bits") << Recorder([](L &l) { l.recordForeColor(0x12345); })
                                 << QByteArray::fromHex("094523");
    QTest::newRow("cap style") << Recorder([](L &l) { l.recordCapStyle(2); })
                               << QByteArray::fromHex("310200");
    QTest::newRow("no operands") << Recorder([](L &l) { l.recordPlotBackColor(); })
                                 << QByteArray::fromHex("1f");
}

void PlotDisplayListTest::smallOperands()
{
    QFETCH(Recorder, record);
    QFETCH(QByteArray, bytes);
    PlotDisplayList list;
    list.beginRecording(kFrame);
    record(list);
    list.endRecording();
    QCOMPARE(list.bytes().mid(36), bytes);
}

void PlotDisplayListTest::polygons()
{
    PlotDisplayList list;
    list.beginRecording(kFrame);
    list.startPolygon(0, 0);
    for (int i = 1; i < PlotDisplayList::MaxPolygonPoints + 50; ++i)
        list.addPolygonPoint(i, -i);
    QCOMPARE(list.currentPolygon().size(), PlotDisplayList::MaxPolygonPoints);
    list.recordPolygon(15);
    // the polygon stays for the caller to empty; other opcodes record nothing
    QCOMPARE(list.currentPolygon().size(), PlotDisplayList::MaxPolygonPoints);
    list.recordPolygon(21);
    list.recordPolygon(18);
    list.endRecording();

    const QByteArray &b = list.bytes();
    QCOMPARE(b.size(), 36 + 1 + 4 + 16 * PlotDisplayList::MaxPolygonPoints);
    QCOMPARE(int(b.at(36)), 15);
    QCOMPARE(qFromLittleEndian<qint32>(b.constData() + 37), PlotDisplayList::MaxPolygonPoints);
    const char *last = b.constData() + b.size() - 16;
    const int kept = PlotDisplayList::MaxPolygonPoints - 1;
    QCOMPARE(DisplayBytes::pointAt(last), QPointF(kept, -kept));

    list.clearPolygon();
    QVERIFY(list.currentPolygon().isEmpty());
}

void PlotDisplayListTest::growsGeometrically()
{
    // A million line steps: the array is reallocated a few dozen times at
    // most (a fixed step per growth would take thousands), and holds exactly
    // the bytes of the commands.
    PlotDisplayList list;
    list.beginRecording(QRectF(0, 0, 1000, 1000));
    int growths = 0;
    int size = list.bytes().size();
    for (int i = 0; i < 1000000; ++i) {
        list.recordLineTo(i % 1000, i / 1000);
        if (list.bytes().size() != size) {
            ++growths;
            size = list.bytes().size();
        }
        QVERIFY2(list.writePosition() < list.bytes().size(), "room beyond every command");
    }
    QVERIFY2(growths <= 20, qPrintable(QString::number(growths)));
    // the room beyond the commands holds no stray bytes
    QVERIFY(list.bytes().mid(list.writePosition()).count('\0')
            == list.bytes().size() - list.writePosition());
    list.endRecording();
    QCOMPARE(list.bytes().size(), 36 + 17 * 1000000);
    const char *p = list.bytes().constData() + 36 + 17 * 123456;
    QCOMPARE(int(*p), 22);
    QCOMPARE(DisplayBytes::pointAt(p + 1), QPointF(456, 123));
}

void PlotDisplayListTest::goldenRecords()
{
    const PlotDisplayList list = recordedFixtureList();
    QCOMPARE(written(list), fixtureBytes("plot", "display_list_record.bin"));

    PlotDisplayList rect;
    rect.clear();
    rect.recordClipRect(QRectF(QPointF(20, 10), QPointF(60, 30)));
    rect.endRecording();
    QCOMPARE(written(rect), fixtureBytes("plot", "display_list_rect_record.bin"));

    // the stream's precision setting is the caller's again afterwards
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << list;
    QCOMPARE(out.floatingPointPrecision(), QDataStream::SinglePrecision);
    QCOMPARE(bytes, fixtureBytes("plot", "display_list_record.bin"));
}

void PlotDisplayListTest::readBack()
{
    const QByteArray expected = fixtureBytes("plot", "display_list_read_back.bin");
    for (const char *name : {"display_list_record.bin", "display_list_record_v1.bin"}) {
        PlotDisplayList list;
        list.beginRecording(QRectF(0, 0, 1, 1));   // replaced by the record
        list.startPolygon(1, 1);
        QDataStream in(fixtureBytes("plot", name));
        in.setFloatingPointPrecision(QDataStream::SinglePrecision);
        in >> list;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(in.floatingPointPrecision(), QDataStream::SinglePrecision);
        QCOMPARE(list.bytes(), expected);
        QCOMPARE(list.writePosition(), 0);
        QVERIFY(list.currentPolygon().isEmpty());
        // and written again, the same record
        QCOMPARE(written(list), fixtureBytes("plot", "display_list_record.bin"));
    }
}

void PlotDisplayListTest::littleEndianStreamRoundTrip()
{
    const PlotDisplayList list = recordedFixtureList();
    const QByteArray record = written(list, QDataStream::LittleEndian);
    QVERIFY(record != written(list));
    PlotDisplayList back;
    QDataStream in(record);
    in.setByteOrder(QDataStream::LittleEndian);
    in >> back;
    QCOMPARE(back.bytes(), fixtureBytes("plot", "display_list_read_back.bin"));
}

void PlotDisplayListTest::badRecords_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("kept");

    QByteArray wrongTag = fixtureBytes("plot", "display_list_record.bin");
    wrongTag[3] = 0x2C;
    QTest::newRow("wrong tag") << wrongTag << 9 << 14 << QByteArray();
    QTest::newRow("version 3") << fixtureBytes("plot", "display_list_record_v3.bin") << 10 << 15
                               << QByteArray();
    QTest::newRow("negative length") << recordWith(-1, QByteArray()) << 8 << 16 << QByteArray();

    const QByteArray two = QByteArray::fromHex("08") + QByteArray::fromHex("1f");
    QTest::newRow("length beyond the stream") << recordWith(10, two) << 8 << 16 << two;

    // a LineTo whose point runs past the declared length
    const QByteArray lineTo = QByteArray::fromHex("16") + QByteArray(16, '\0');
    QTest::newRow("command past the length")
        << recordWith(1 + 10, QByteArray::fromHex("08") + lineTo) << 8 << 16 << QByteArray::fromHex("08");

    // a polygon announcing more points than the body holds, or fewer than none
    QTest::newRow("polygon count too large")
        << recordWith(1 + 1 + 4 + 16, QByteArray::fromHex("1f0f") + bigEndianInt32(0x10000000) + QByteArray(16, '\0'))
        << 8 << 16 << QByteArray::fromHex("1f");
    QTest::newRow("negative polygon count")
        << recordWith(1 + 4, QByteArray::fromHex("0f") + bigEndianInt32(-2)) << 8 << 16 << QByteArray();
}

void PlotDisplayListTest::badRecords()
{
    QFETCH(QByteArray, record);
    QFETCH(int, type);
    QFETCH(int, error);
    QFETCH(QByteArray, kept);
    PlotDisplayList list;
    list.beginRecording(kFrame);
    list.endRecording();
    const QPair<int, int> thrown = readInto(list, record);
    QCOMPARE(thrown.first, type);
    QCOMPARE(thrown.second, error);
    if (type == 8) {
        // what was read before the failure, and only whole commands
        QCOMPARE(list.bytes(), kept);
        QCOMPARE(list.commandBytes(), kept.size());
    }
}

void PlotDisplayListTest::hugeDeclaredLengthAllocatesOnlyWhatIsThere()
{
    // 2 GB announced, 3 bytes present, on a device that cannot tell its size
    // in advance: the reader fails after the bytes it has.
    class Trickle : public QIODevice
    {
    public:
        explicit Trickle(QByteArray data) : m_data(std::move(data)) { open(ReadOnly); }
        bool isSequential() const override { return true; }

    protected:
        qint64 readData(char *to, qint64 max) override
        {
            const qint64 n = std::min<qint64>(max, m_data.size() - m_pos);
            if (n <= 0)
                return -1;
            std::memcpy(to, m_data.constData() + m_pos, size_t(n));
            m_pos += n;
            return n;
        }
        qint64 writeData(const char *, qint64) override { return -1; }

    private:
        QByteArray m_data;
        qint64 m_pos = 0;
    };

    Trickle device(recordWith(0x7FFFFFF0, QByteArray::fromHex("08081f")));
    QDataStream in(&device);
    PlotDisplayList list;
    try {
        in >> list;
        QFAIL("a truncated record was accepted");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), 8);
        QCOMPARE(e.errorId(), 16);
    }
    QCOMPARE(list.bytes(), QByteArray::fromHex("08081f"));
    QVERIFY(in.status() != QDataStream::Ok);
}

void PlotDisplayListTest::copiesAreIndependent()
{
    PlotDisplayList list;
    list.beginRecording(kFrame);
    list.recordPenNormal();
    PlotDisplayList copy = list;   // a copy taken while recording
    list.recordForeColor(3);
    copy.recordBackColor(4);
    list.endRecording();
    copy.endRecording();
    QCOMPARE(list.bytes().mid(36), QByteArray::fromHex("08090300"));
    QCOMPARE(copy.bytes().mid(36), QByteArray::fromHex("080a0400"));
}

QTEST_GUILESS_MAIN(PlotDisplayListTest)
#include "tst_PlotDisplayList.moc"
