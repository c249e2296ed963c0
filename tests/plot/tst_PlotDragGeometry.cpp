#include "plot/PlotDragGeometry.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QtTest>

using Geometry = PlotDragGeometry;

class PlotDragGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    // Every handle under the ratio, centre and square flags, against the
    // rectangles an independent script computed from the handle rules;
    // the offsets include one that carries a handle past the opposite
    // edge, and a flat rectangle, whose ratio counts as 1.
    void handleDragsMatchTheScript()
    {
        QFile file(fixturePath("plot", "drag_handles.txt"));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        int cases = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (line.isEmpty())
                continue;
            const QStringList parts = line.split(QStringLiteral("->"));
            QCOMPARE(parts.size(), 2);
            const QStringList in = parts.at(0).split(' ', Qt::SkipEmptyParts);
            const QStringList out = parts.at(1).split(' ', Qt::SkipEmptyParts);
            QCOMPARE(in.size(), 8);
            QCOMPARE(out.size(), 4);
            const QRectF rect(in[0].toDouble(), in[1].toDouble(), in[2].toDouble(), in[3].toDouble());
            const QPointF offset(in[4].toDouble(), in[5].toDouble());
            const int handle = in[6].toInt(), flags = in[7].toInt();
            const QRectF want(out[0].toDouble(), out[1].toDouble(), out[2].toDouble(), out[3].toDouble());
            const QRectF got = Geometry::resizedRect(rect, offset, handle, flags);
            const bool same = qAbs(got.left() - want.left()) < 1e-9 && qAbs(got.top() - want.top()) < 1e-9
                    && qAbs(got.width() - want.width()) < 1e-9 && qAbs(got.height() - want.height()) < 1e-9;
            if (!same) {
                QString msg;
                QDebug(&msg) << line << "got" << got;
                QFAIL(qPrintable(msg));
            }
            ++cases;
        }
        QVERIFY(cases > 0);
    }

    // The axis locks: horizontal wins over vertical; the square offset
    // takes the larger component with its sign for both.
    void offsetsUnderTheLocks_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QPointF>("locked");
        QTest::addColumn<QPointF>("square");
        QTest::newRow("free") << 0x01 << QPointF(3, -7) << QPointF(3, -7) << QPointF(3, -7);
        QTest::newRow("horizontal") << 0x11 << QPointF(3, -7) << QPointF(3, 0) << QPointF(-7, -7);
        QTest::newRow("vertical") << 0x21 << QPointF(9, -7) << QPointF(0, -7) << QPointF(9, 9);
        QTest::newRow("both, horizontal wins") << 0x31 << QPointF(3, -7) << QPointF(3, 0) << QPointF(-7, -7);
    }
    void offsetsUnderTheLocks()
    {
        QFETCH(int, flags);
        QFETCH(QPointF, offset);
        QFETCH(QPointF, locked);
        QFETCH(QPointF, square);
        QCOMPARE(Geometry::lockedOffset(offset, flags), locked);
        QCOMPARE(Geometry::squareOffset(offset, flags), square);
    }

    // Class 0 (moving a selection) with Alt: duplicate, or with Shift the
    // axis of the first movement; without Alt the flags in force stay.
    void selectionMoveFlags_data()
    {
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<int>("flags");
        QTest::newRow("no alt keeps") << true << false << QPointF(4, 0) << 0x21;
        QTest::newRow("alt duplicates") << false << true << QPointF(4, 2) << 0x101;
        QTest::newRow("alt shift, moved across") << true << true << QPointF(1, 9) << 0x11;
        QTest::newRow("alt shift, moved down") << true << true << QPointF(0, 9) << 0x21;
        QTest::newRow("alt shift, not moved") << true << true << QPointF(0, 0) << 0x01;
    }
    void selectionMoveFlags()
    {
        QFETCH(bool, shift);
        QFETCH(bool, alt);
        QFETCH(QPointF, offset);
        QFETCH(int, flags);
        Geometry::Keys keys;
        keys.shift = shift;
        keys.alt = alt;
        QCOMPARE(Geometry::flagsForClass(0, -1, keys, offset, false, 0x21), flags);
    }

    // Shift squares a box only on its corners; labels keep their ratio and
    // resize about the centre with Alt.
    void resizeFlagsByHandle()
    {
        Geometry::Keys shift;
        shift.shift = true;
        Geometry::Keys alt;
        alt.alt = true;
        QCOMPARE(Geometry::flagsForClass(1, 2, shift, QPointF(), false, 0), 0x81);
        QCOMPARE(Geometry::flagsForClass(1, 5, shift, QPointF(), false, 0), 0x01);
        QCOMPARE(Geometry::flagsForClass(1, 5, alt, QPointF(), false, 0), 0x41);
        QCOMPARE(Geometry::flagsForClass(3, 0, alt, QPointF(), false, 0), 0x43);
        QCOMPARE(Geometry::flagsForClass(5, 0, shift, QPointF(), false, 0), 0x01);
        QCOMPARE(Geometry::flagsForClass(5, 0, Geometry::Keys(), QPointF(), false, 0), 0x03);
    }
};

QTEST_GUILESS_MAIN(PlotDragGeometryTest)
#include "tst_PlotDragGeometry.moc"
