// Random, mutated and truncated lists fed to the player, the stream record
// and the legacy conversion. They must end (0 or 1 from playback, a size
// exception from the reader) without reading out of bounds, without undefined
// behaviour and without taking long; the sanitizers watch the rest.
#include "core/ColorPalette.h"
#include "core/ZPException.h"
#include "plot/DisplayBytes.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plot/LegacyDisplayList.h"
#include "plot/PlotDisplayList.h"
#include "support/Fixtures.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// A list holding exactly these bytes (the generic appender writes any byte).
PlotDisplayList listOf(const QByteArray &bytes)
{
    PlotDisplayList list;
    list.clear();
    // The cast through quint8 keeps bytes from 0x80 up positive where char is signed: 0xFF becomes
    // command 255, not -1.
    for (char c : bytes)
        list.appendCommand(DisplayOp(quint8(c)));
    list.endRecording();
    return list;
}

double randomDouble(QRandomGenerator &rng)
{
    // One value in three comes from this table. 4e9 lies beyond a 32-bit int, 1e300 overflows once
    // squared, and NaN fails every ordered comparison, so a range check written the wrong way
    // round lets it through.
    static const double special[] = {0, 1, -1, 0.5, 6000, -6000, 1e300, -1e300, 1e-300, 4e9, -4e9,
                                     std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity()};
    if (rng.bounded(3) == 0)
        return special[rng.bounded(int(std::size(special)))];
    // From -2000 up to 8000, in and around the frame of 6000 by 4500 that framed() sets.
    return -2000.0 + rng.bounded(10000.0);
}

// Random commands with operands of the right shape (mostly) and hostile
// values, and now and then a stray byte.
QByteArray randomCommands(QRandomGenerator &rng, int count)
{
    QByteArray out;
    char buffer[64];
    for (int i = 0; i < count; ++i) {
        const int roll = rng.bounded(100);
        // Three in a hundred are any byte from 0 to 255, known command or not; the rest are spread
        // evenly over 1 to LastDisplayOp.
        const int op = roll < 3 ? rng.bounded(256) : 1 + rng.bounded(LastDisplayOp);
        out.append(char(op));
        const DisplayOperands layout = displayOperands(op);
        auto int16s = [&](int n) {
            for (int k = 0; k < n; ++k) {
                // A quarter cover the full 16-bit range, as the upper bound is exclusive. The
                // others stay between -10 and 109, small values that also step below zero.
                const qint16 v = rng.bounded(4) == 0 ? qint16(rng.bounded(-32768, 32768)) : qint16(rng.bounded(-10, 110));
                DisplayBytes::putInt16(buffer, v);
                out.append(buffer, 2);
            }
        };
        auto doubles = [&](int n) {
            for (int k = 0; k < n; ++k) {
                DisplayBytes::putDouble(buffer, randomDouble(rng));
                out.append(buffer, 8);
            }
        };
        switch (layout) {
        case DisplayOperands::None: break;
        case DisplayOperands::Int16: int16s(1); break;
        case DisplayOperands::TwoInt16: int16s(2); break;
        // Two 16-bit halves fill the four bytes; their order does not matter for random values.
        case DisplayOperands::Int32: int16s(2); break;
        case DisplayOperands::Point: doubles(2); break;
        case DisplayOperands::Rect: doubles(4); break;
        case DisplayOperands::RectInt16: doubles(4); int16s(1); break;
        case DisplayOperands::RectTwoInt16: doubles(4); int16s(2); break;
        case DisplayOperands::Polygon:
        case DisplayOperands::PolygonInt16: {
            // At most 19 points really follow. One time in ten the announced count is any 32-bit
            // value, which may be negative or huge, so a reader must check it against the bytes
            // left.
            const int n = rng.bounded(20);
            // sometimes a count that promises more than follows
            const qint32 announced = rng.bounded(10) == 0 ? qint32(rng.generate()) : n;
            DisplayBytes::putInt32(buffer, announced);
            out.append(buffer, 4);
            doubles(2 * n);
            if (layout == DisplayOperands::PolygonInt16)
                int16s(1);
            break;
        }
        }
    }
    return out;
}

// A frame first, so that most commands map somewhere near the picture.
QByteArray framed(const QByteArray &commands)
{
    PlotDisplayList head;
    head.beginRecording(QRectF(0, 0, 6000, 4500));
    head.endRecording();
    // The commands are added as raw bytes behind the recorded frame; listOf() turns the result
    // into a list again.
    return head.bytes() + commands;
}

DisplayListPlotStyle plotStyle()
{
    DisplayListPlotStyle style;
    initColorPalette(style.palette);
    style.interiorColor = 5;
    style.fillPatterns = {0, 3, 9, 14, 21, 22, -6};
    style.fillColors = {1, 2, 300, -4, 7, 8, 9};
    return style;
}

// Returns the player's result, 0 or 1. Each call paints into a new image, so nothing carries over
// between lists, and the target may be far larger than the image.
int play(PlotDisplayList &list, double dpi, const QRectF &target = QRectF(0, 0, 64, 48))
{
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    return playDisplayList(painter, list, plotStyle(), target, dpi);
}

// Writes the list, reads it back into another: either the same commands, or
// a size exception.
void streamRoundTrip(const PlotDisplayList &list)
{
    // A failing QCOMPARE returns only from this helper; the failure is recorded, and the calling
    // test goes on. The writing stream is closed before the record is read.
    QByteArray record;
    {
        QDataStream out(&record, QIODevice::WriteOnly);
        out << list;
    }
    PlotDisplayList back;
    QDataStream in(record);
    try {
        in >> back;
        // The comparison is of the number of command bytes.
        QCOMPARE(back.commandBytes(), list.commandBytes());
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), 8);
    }
}

} // namespace

// The tests share the helpers above and use fixed seeds of their own, so a failing round comes
// back on the next run. Many results are dropped on purpose: there the call only has to end.
class DisplayListFuzzTest : public QObject
{
    Q_OBJECT
private slots:
    void randomLists();
    void everyCutOfAList();
    void randomRecords();
    void randomLegacyBlocks();
};

void DisplayListFuzzTest::randomLists()
{
    QRandomGenerator rng(314159);
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < 300; ++round) {
        PlotDisplayList list = listOf(framed(randomCommands(rng, 60)));
        // Every third list is played at 300 dpi, the others at 72, so sizes that depend on the
        // resolution are worked out both ways.
        const int result = play(list, round % 3 == 0 ? 300 : 72);
        QVERIFY(result == 0 || result == 1);
        streamRoundTrip(list);
        // There and back through the legacy form; what comes out need not equal the list but must
        // be playable.
        PlotDisplayList converted;
        convertFromLegacy(converted, convertToLegacy(list));
        play(converted, 72);
    }
    // bytes without any shape at all
    for (int round = 0; round < 200; ++round) {
        QByteArray noise(rng.bounded(1, 400), '\0');
        for (char &c : noise)
            c = char(rng.bounded(256));
        PlotDisplayList list = listOf(noise);
        // A target a million pixels wide over a 64-pixel image stretches shapes far past its edge,
        // where work done per pixel of a shape would show in the time.
        play(list, 144, QRectF(-10, -10, 1e6, 80));
        streamRoundTrip(list);
        convertToLegacy(list);
    }
    // The limit covers both loops. It catches lists that do end but take far too long, for
    // instance by following a huge count.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
}

void DisplayListFuzzTest::everyCutOfAList()
{
    // A list of every command, cut at every length: what is whole is played,
    // what is cut short ends playback with 1.
    QRandomGenerator rng(2718);
    QByteArray all = framed(QByteArray());
    for (int op = 1; op <= LastDisplayOp; ++op) {
        QByteArray one;
        // Single random commands are drawn until the wanted one turns up. A polygon that announces
        // more than 100 points is drawn again, because the uncut list has to play to its end with
        // 0.
        do {
            one = randomCommands(rng, 1);
        } while (quint8(one.at(0)) != op || (displayOperands(op) == DisplayOperands::Polygon
                                             && DisplayBytes::int32At(one.constData() + 1) > 100));
        all += one;
    }
    PlotDisplayList whole = listOf(all);
    QCOMPARE(play(whole, 72), 0);
    // Both ends are included: 0 is the empty list and the last one is uncut. A cut between two
    // commands leaves a shorter whole list, so 0 is as valid as 1 here.
    for (int n = 0; n <= all.size(); ++n) {
        PlotDisplayList cut = listOf(all.left(n));
        const int result = play(cut, 72);
        QVERIFY(result == 0 || result == 1);
        streamRoundTrip(cut);
        convertToLegacy(cut);
    }
}

void DisplayListFuzzTest::randomRecords()
{
    // Stream records with random bodies and lengths: read, or refused with a
    // size exception; whatever was read plays.
    QRandomGenerator rng(1618);
    // Built once and copied in each round, so damage does not add up. It mixes commands with and
    // without operands of variable length, the polygon's points being gathered before
    // recordPolygon.
    const QByteArray good = [] {
        PlotDisplayList list;
        list.beginRecording(QRectF(0, 0, 6000, 4500));
        list.recordPenSize(2);
        list.startPolygon(0, 0);
        list.addPolygonPoint(3000, 4000);
        list.addPolygonPoint(6000, 0);
        list.recordPolygon(16);
        list.recordFrameArc(QRectF(100, 100, 2000, 2000), 10, 200);
        list.recordLineStyle(4);
        list.recordMoveTo(0, 0);
        list.recordClippedLineTo(6000, 4500);
        list.endRecording();
        QByteArray record;
        QDataStream out(&record, QIODevice::WriteOnly);
        out << list;
        return record;
    }();
    for (int round = 0; round < 2000; ++round) {
        QByteArray record = good;
        // One to five bytes are replaced, never among the first six. Every fourth record is then
        // also cut, possibly to nothing.
        const int flips = rng.bounded(1, 6);
        for (int i = 0; i < flips; ++i)
            record[6 + rng.bounded(record.size() - 6)] = char(rng.bounded(256));
        if (round % 4 == 0)
            record.truncate(rng.bounded(record.size()));
        PlotDisplayList list;
        QDataStream in(record);
        try {
            in >> list;
        } catch (const ZPException &e) {
            QVERIFY(e.type() == 8 || e.type() == 9 || e.type() == 10);
        }
        // A damaged length must not make the list claim more bytes than the record held. This and
        // the playback also run after an exception, so a refused record has to leave a usable
        // list.
        QVERIFY(list.commandBytes() <= record.size());
        play(list, 72);
    }
}

void DisplayListFuzzTest::randomLegacyBlocks()
{
    QRandomGenerator rng(4242);
    const QByteArray block = fixtureBytes("plot", "legacy_block.bin");
    for (int round = 0; round < 1000; ++round) {
        // Writing to the copy detaches it from block, so every round starts from the intact
        // fixture.
        QByteArray mutated = block;
        const int flips = rng.bounded(1, 8);
        for (int i = 0; i < flips; ++i)
            mutated[rng.bounded(mutated.size())] = char(rng.bounded(256));
        if (round % 3 == 0)
            mutated.truncate(rng.bounded(mutated.size()));
        PlotDisplayList list;
        convertFromLegacy(list, mutated);
        // Whatever the list holds behind its commands must be zero bytes, so that no remains of
        // the block are left there. An empty rest passes as 0 equals 0.
        const QByteArray rest = list.bytes().mid(list.commandBytes());
        QCOMPARE(rest.count('\0'), rest.size());
        play(list, 72);
        streamRoundTrip(list);
        convertToLegacy(list);
    }
}

QTEST_MAIN(DisplayListFuzzTest)
#include "tst_DisplayListFuzz.moc"
