/*
 * Checks the curve fit of a data column: the defaults its constructors choose, the range of
 * general fit kinds, the handling of settings and results, and the binary record. Golden files are
 * compared with the written bytes and read back, while recordWithCounts() builds records whose
 * vector counts disagree with the data behind them. Failed reads are judged by the error pair from
 * readInto and by comparing the fit with its state before the read, so ColumnCurveFit's equality
 * operator carries much of the proof. resultsFit() and fit_results.bin describe the same fit and
 * have to change together.
 */
#include "core/ZPException.h"
#include "data/ColumnCurveFit.h"
#include "support/Fixtures.h"
#include "support/SequentialDevice.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#include <functional>

namespace {

// Takes a callable and not a fit, so that real records and hand-built faulty ones pass through a
// stream set up in the same way. Version 18 is QDataStream::Qt_5_12.
QByteArray written(const std::function<void(QDataStream &)> &writer)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(18);
    writer(out);
    return bytes;
}

QPair<int, int> readInto(ColumnCurveFit &fit, const QByteArray &bytes, bool sequential = false)
{
    return readRecordBytes(bytes, sequential, [&](QDataStream &in) { fit.read(in); });
}

// The general fit of the golden fit_results.bin.
ColumnCurveFit resultsFit()
{
    // Kind 12 lies in the general fit range, and the settings, stamp and results are set away from
    // a new fit's, so a field dropped by the writer or the reader shows up.
    ColumnCurveFit fit(12);
    fit.order = 3;
    fit.weightColumn = 4;
    fit.reserved = 7;
    fit.itemId = 42;
    fit.resultsStamp = 9;
    for (int i = 0; i < 11; ++i)
        fit.coefficients[i] = i * 0.5;
    // The minus sign applies to the integer, so the first value is 0.0 and not -0.0. The two
    // compare equal but differ in the sign bit, which the byte comparison with the golden file
    // would notice.
    for (int i = 0; i < 10; ++i)
        fit.auxValues[i] = -i * 0.25;
    fit.smoothingFactor = 0.666;
    fit.smoothingDelta = 0.01;
    fit.smoothingSteps = 2;
    fit.resultX = {1, 2, 3};
    fit.resultY = {4.5, 5.5, 6.5};
    return fit;
}

// A hand-built record of kind 1 with the given counts for its four vectors
// and as many doubles as each count asks for (none for counts below 1).
QByteArray recordWithCounts(qint32 coefficients, qint32 aux, qint32 x, qint32 y, int presentX = -1)
{
    // presentX separates the number of doubles really written for the third vector from its stated
    // count; -1 means as many as stated. For example, a count of 1000 with presentX 3 writes the
    // number 1000 followed by 0.0, 1.0 and 2.0.
    return written([&](QDataStream &s) {
        auto vector = [&](qint32 count, int present) {
            s << count;
            for (int i = 0; i < (present >= 0 ? present : count); ++i)
                s << double(i);
        };
        // Tag and version come first, then six 32-bit integers that begin with the kind.
        s << qint32(0xF0000044) << qint16(1) << qint32(1) << qint32(2) << qint32(0) << qint32(0) << qint32(-1)
          << qint32(1);
        vector(coefficients, -1);
        vector(aux, -1);
        // Twenty zero bytes stand between the second and third vectors. They read as zeros
        // whatever the widths of the fields there, so no doubles need spelling out.
        s << qint32(0) << qint32(0) << qint32(0) << qint32(0) << qint32(0);
        vector(x, presentX);
        vector(y, -1);
    });
}

} // namespace

class ColumnCurveFitTest : public QObject
{
    Q_OBJECT
private slots:
    void constructors();
    void generalFitKinds_data();
    void generalFitKinds();
    void applySettingsClearsResults();
    void goldenRecords_data();
    void goldenRecords();
    void vectorCounts();
    void refusalsLeaveFitUnchanged_data();
    void refusalsLeaveFitUnchanged();
    void truncatedAtEveryOffset();
};

void ColumnCurveFitTest::constructors()
{
    // The last argument is the smoothing factor in thousandths: 250 becomes 0.25. The first
    // argument decides whether smoothing applies at all.
    const CurveFitSettings smoothing(5, 3, 250);
    QCOMPARE(smoothing.order, 3);
    QCOMPARE(smoothing.weightColumn, 0);
    QCOMPARE(smoothing.coefficients, QVector<double>(11, 0.0));
    QCOMPARE(smoothing.auxValues, QVector<double>(10, 0.0));
    QCOMPARE(smoothing.smoothingFactor, 0.25);
    QCOMPARE(smoothing.smoothingDelta, 0.01);
    QCOMPARE(smoothing.smoothingSteps, 2);
    QCOMPARE(smoothing.reserved, 0);

    // With 1 as the first argument the 250 is ignored and all three smoothing fields are zero, but
    // the order is still taken over.
    const CurveFitSettings linear(1, 4, 250);
    QCOMPARE(linear.order, 4);
    QCOMPARE(linear.smoothingFactor, 0.0);
    QCOMPARE(linear.smoothingDelta, 0.0);
    QCOMPARE(linear.smoothingSteps, 0);

    // A fit made from a kind alone gets order 2, no item (-1) and no results. Kind 5 also gets a
    // smoothing factor of 0.666, where other kinds such as 1 get 0.
    const ColumnCurveFit fit5(5);
    QCOMPARE(fit5.kind, 5);
    QCOMPARE(fit5.order, 2);
    QCOMPARE(fit5.itemId, -1);
    QCOMPARE(fit5.resultsStamp, 0);
    QCOMPARE(fit5.smoothingFactor, 0.666);
    QCOMPARE(fit5.smoothingDelta, 0.01);
    QCOMPARE(fit5.smoothingSteps, 2);
    QVERIFY(fit5.resultX.isEmpty() && fit5.resultY.isEmpty());
    QCOMPARE(fit5.coefficients.size(), 11);
    QCOMPARE(fit5.auxValues.size(), 10);

    const ColumnCurveFit fit1(1);
    QCOMPARE(fit1.smoothingFactor, 0.0);
    QCOMPARE(fit1.smoothingSteps, 0);
    // Equality must hold for a copy, since the tests below compare copies to prove that a fit was
    // left alone.
    QCOMPARE(ColumnCurveFit(fit1), fit1);
}

// General fits are the 30 kinds from 10 to 39, and the index is the kind less 10, so 25 gives 15.
// The rows sit on both sides of each edge; -1 as a kind must not be mistaken for a valid index.
void ColumnCurveFitTest::generalFitKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::newRow("9") << 9 << -1;
    QTest::newRow("10") << 10 << 0;
    QTest::newRow("25") << 25 << 15;
    QTest::newRow("39") << 39 << 29;
    QTest::newRow("40") << 40 << -1;
    QTest::newRow("-1") << -1 << -1;
}

void ColumnCurveFitTest::generalFitKinds()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QCOMPARE(ColumnCurveFit::generalFitIndexOfKind(kind), index);
    QCOMPARE(ColumnCurveFit::isGeneralFitKind(kind), index >= 0);
    // The member functions have to agree with the static ones for the same kind.
    const ColumnCurveFit fit(kind);
    QCOMPARE(fit.generalFitIndex(), index);
    QCOMPARE(fit.isGeneralFit(), index >= 0);
}

void ColumnCurveFitTest::applySettingsClearsResults()
{
    ColumnCurveFit fit = resultsFit();
    // The 5 given here must not reach the fit, which keeps its kind 12 and its item id: settings
    // say how to fit, not what is fitted.
    CurveFitSettings settings(5, 6, 500);
    settings.weightColumn = 3;
    // The last coefficient and the reserved field are set so that a copy which stops early or
    // skips them fails the comparison of settings.
    settings.coefficients[10] = 1.25;
    settings.reserved = 11;
    fit.applySettings(settings);
    // Results worked out with the old settings no longer match, so applying new ones has to drop
    // both vectors and reset the stamp.
    QCOMPARE(fit.resultsStamp, 0);
    QVERIFY(fit.resultX.isEmpty() && fit.resultY.isEmpty());
    QCOMPARE(fit.itemId, 42);
    QCOMPARE(fit.kind, 12);
    QCOMPARE(fit.settings(), settings);
    QCOMPARE(fit.order, 6);
    QCOMPARE(fit.smoothingFactor, 0.5);

    // Clearing on its own must leave the settings as they were.
    ColumnCurveFit other = resultsFit();
    other.clearResults();
    QCOMPARE(other.resultsStamp, 0);
    QVERIFY(other.resultX.isEmpty());
    QCOMPARE(other.settings(), resultsFit().settings());
}

void ColumnCurveFitTest::goldenRecords_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("which");
    // The literal lands in a QString column because Qt Test's stream operator for const char *
    // stores a QString.
    QTest::newRow("new kind 5") << "fit_kind5.bin" << 5;
    QTest::newRow("new kind 1") << "fit_kind1.bin" << 1;
    QTest::newRow("general fit with results") << "fit_results.bin" << 12;
}

void ColumnCurveFitTest::goldenRecords()
{
    QFETCH(QString, fixture);
    QFETCH(int, which);

    // 12 stands for the filled fit; the other numbers are passed on as the kind of a new one.
    const ColumnCurveFit fit = which == 12 ? resultsFit() : ColumnCurveFit(which);
    const QByteArray golden = fixtureBytes("data", fixture);
    QCOMPARE(written([&](QDataStream &s) { fit.write(s); }).toHex(), golden.toHex());

    // The target has another kind and an old result value. The two fixtures without results
    // therefore also prove that reading empties a vector that had something in it.
    ColumnCurveFit back(3);
    back.resultX = {9};
    QCOMPARE(readInto(back, golden), qMakePair(0, 0));
    QCOMPARE(back, fit);
}

void ColumnCurveFitTest::vectorCounts()
{
    // A count of 0 or less gives an empty vector.
    ColumnCurveFit fit = resultsFit();
    // Zero, -1 and -5 all count as empty, and the 2 after them must still be read from the right
    // place: a reader that skipped bytes for a negative count would lose its position and not get
    // 0 and 1.
    QCOMPARE(readInto(fit, recordWithCounts(-1, 0, -5, 2)), qMakePair(0, 0));
    QVERIFY(fit.coefficients.isEmpty());
    QVERIFY(fit.auxValues.isEmpty());
    QVERIFY(fit.resultX.isEmpty());
    QCOMPARE(fit.resultY, (QVector<double>{0, 1}));
    QCOMPARE(fit.kind, 1);
    QCOMPARE(fit.resultsStamp, 1);

    // Long result vectors are read whole.
    ColumnCurveFit big;
    QCOMPARE(readInto(big, recordWithCounts(11, 10, 5000, 5000)), qMakePair(0, 0));
    QCOMPARE(big.resultX.size(), 5000);
    QCOMPARE(big.resultX.last(), 4999.0);
}

void ColumnCurveFitTest::refusalsLeaveFitUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("errorType");
    QTest::addColumn<int>("errorId");

    // Both copies start as a good record and differ from it in one byte: byte 3 is the low byte of
    // the tag, byte 5 the low byte of the version.
    QByteArray otherTag = fixtureBytes("data", "fit_kind1.bin");
    otherTag[3] = 0x45;
    QByteArray version2 = fixtureBytes("data", "fit_kind1.bin");
    version2[5] = 2;
    QTest::newRow("other tag") << otherTag << 9 << 14;
    QTest::newRow("version 2") << version2 << 10 << 15;
    // With no bytes at all the error is that of a wrong tag, not that of a damaged record.
    QTest::newRow("empty stream") << QByteArray() << 9 << 14;
    // The third vector claims 1000 doubles, or 8000 bytes, but 52 bytes follow: its 3 doubles, the
    // next count and 3 more doubles.
    QTest::newRow("count past the stream") << recordWithCounts(11, 10, 1000, 3, 3) << 8 << 16;
    // Here all 1000001 doubles are really in the stream, about 8 MB, so the refusal must come from
    // the limit on the count and not from running out of data.
    QTest::newRow("count past the row limit") << recordWithCounts(1000001, 10, 0, 0, 0) << 8 << 16;
    // Eight bytes for each of 2147483647 values makes 17179869176, which wraps to -8 in 32 bits. A
    // size check done in that width would let the count through.
    QTest::newRow("count 2^31 - 1") << recordWithCounts(11, 10, 0x7FFFFFFF, 0, 0) << 8 << 16;
}

void ColumnCurveFitTest::refusalsLeaveFitUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, errorType);
    QFETCH(int, errorId);

    ColumnCurveFit fit = resultsFit();
    QCOMPARE(readInto(fit, bytes), qMakePair(errorType, errorId));
    QCOMPARE(fit, resultsFit());
    ColumnCurveFit viaPipe = resultsFit();
    // On the sequential path a refusal of whatever type will do, because a reader that cannot ask
    // for the remaining size may notice the fault at another point.
    QVERIFY(readInto(viaPipe, bytes, true).first != 0);
    QCOMPARE(viaPipe, resultsFit());
}

void ColumnCurveFitTest::truncatedAtEveryOffset()
{
    for (const char *name : {"fit_kind5.bin", "fit_results.bin"}) {
        const QByteArray golden = fixtureBytes("data", name);
        for (bool sequential : {false, true}) {
            for (int length = 0; length < golden.size(); ++length) {
                // Neither kind 7 nor item id 3 occurs in the two fixtures, so a single field taken
                // over from a cut record makes the fit differ from its copy.
                ColumnCurveFit fit(7);
                fit.itemId = 3;
                const ColumnCurveFit before = fit;
                if (readInto(fit, golden.left(length), sequential).first == 0 || fit != before)
                    QFAIL(qPrintable(QStringLiteral("%1 cut at %2").arg(name).arg(length)));
            }
        }
    }
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(ColumnCurveFitTest)
#include "tst_ColumnCurveFit.moc"
