/*
 * Moves a column's curve fit between ColumnCurveFit, a flat record and the older documents'
 * streams. The kind chooses between smoothing values and five words and decides whether the order
 * word's high byte counts, so it is read and renumbered first. The readers share the head, results
 * and tail steps, and differ in the width of the result count, the precision of the results and
 * whether a tail follows. They fill a new record and assign it at the end, so a throw on the way
 * leaves the caller's unchanged.
 */
#include "files/LegacyFitRecord.h"

#include "core/LegacyCodes.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnCurveFit.h"
#include "files/LegacyTextFields.h"

#include <QDataStream>

#include <cstring>

namespace {

// The two int32 halves of a double's bits, low first, as the fit keeps
// its integers in place of the smoothing values.
void splitHalves(double x, qint32 &low, qint32 &high)
{
    // memcpy takes the bits as they are, with no numeric conversion: 1.0 is 0x3FF0000000000000,
    // giving low 0 and high 0x3FF00000.
    quint64 bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    low = qint32(quint32(bits & 0xFFFFFFFFu));
    high = qint32(quint32(bits >> 32));
}

double joinHalves(qint32 low, qint32 high)
{
    // Going through quint32 stops sign extension: a low half of -1 would otherwise widen to 64 one
    // bits and overwrite the high half.
    const quint64 bits = quint64(quint32(low)) | (quint64(quint32(high)) << 32);
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

void readHead(QDataStream &in, LegacyFitRecord &r)
{
    in >> r.kind >> r.orderWord;
    // Renumbering in the shared head means that both readers do it and convertLegacyFit tests the
    // new number.
    if (r.kind == LegacyFitRecord::OldGeneralKind)
        r.kind = ColumnCurveFit::FirstGeneralKind;
    readDoubles(in, r.coefficients, LegacyFitRecord::CoefficientCount);
    // Both branches take 10 bytes (4 + 2 + 4, or five times 2), so the link word starts at the
    // same place for every kind.
    if (r.isSmoothing()) {
        r.smoothingFactor = readFloat(in);
        in >> r.smoothingSteps;
        r.smoothingDelta = readFloat(in);
    } else {
        readInt16s(in, r.words, LegacyFitRecord::WordCount);
    }
    in >> r.linkWord;
    checkLegacyStream(in);
}

void readResults(QDataStream &in, LegacyFitRecord &r, qint64 count, bool singlePrecision)
{
    // Both vectors must be on the stream before the first is made.
    checkStreamCount(in, count, singlePrecision ? 8 : 16);
    r.resultX = readLegacyDoubles(in, count, singlePrecision);
    r.resultY = readLegacyDoubles(in, count, singlePrecision);
}

void readTail(QDataStream &in, LegacyFitRecord &r)
{
    in >> r.trailingWord;
    readDoubles(in, r.aux, LegacyFitRecord::AuxCount);
    checkLegacyStream(in);
}

} // namespace

bool LegacyFitRecord::isSmoothing() const
{
    return kind == CurveFitSettings::SmoothingKind;
}

LegacyFitRecord LegacyFitRecord::fromCurveFit(const ColumnCurveFit &fit)
{
    LegacyFitRecord r;
    r.kind = qint16(fit.kind);
    const int second = fit.isGeneralFit() ? qBound(0, int(fit.weightColumn), 255) : 0;
    // Weight column 3 with order 2 packs to 0x0302, or 770.
    r.orderWord = qint16((second << 8) | qBound(0, int(fit.order), 255));
    for (int i = 0; i < CoefficientCount; ++i)
        r.coefficients[i] = fit.coefficients.value(i);
    if (r.isSmoothing()) {
        r.smoothingFactor = legacyFloat(fit.smoothingFactor);
        r.smoothingSteps = qint16(fit.smoothingSteps);
        r.smoothingDelta = legacyFloat(fit.smoothingDelta);
    } else {
        // Outside smoothing, the two doubles hold integers in their bits. A word 7 that
        // convertLegacyFit widened to a half comes back here as 7; halves within the int16 range
        // make this round trip.
        qint32 halves[4] = {};
        splitHalves(fit.smoothingFactor, halves[0], halves[1]);
        splitHalves(fit.smoothingDelta, halves[2], halves[3]);
        for (int i = 0; i < 4; ++i)
            r.words[i] = qint16(halves[i]);
        r.words[4] = qint16(fit.smoothingSteps);
    }
    r.linkWord = qint16(fit.itemId);
    const int n = qMin(fit.resultX.size(), fit.resultY.size());
    r.resultX = fit.resultX.mid(0, n);
    r.resultY = fit.resultY.mid(0, n);
    r.trailingWord = qint16(fit.reserved);
    for (int i = 0; i < AuxCount; ++i)
        r.aux[i] = fit.auxValues.value(i);
    return r;
}

ColumnCurveFit convertLegacyFit(const LegacyFitRecord &r)
{
    ColumnCurveFit fit(0);
    fit.order = r.orderWord & 0xFF;
    fit.kind = r.kind;
    // The mask after the shift matters for columns from 128 up, which make the word negative: 200
    // is stored as -14336, shifts to -56, and & 0xFF gives 200 again.
    fit.weightColumn = ColumnCurveFit::isGeneralFitKind(r.kind) ? (r.orderWord >> 8) & 0xFF : 0;
    fit.coefficients = QVector<double>(r.coefficients, r.coefficients + LegacyFitRecord::CoefficientCount);
    fit.auxValues = QVector<double>(r.aux, r.aux + LegacyFitRecord::AuxCount);
    if (r.isSmoothing()) {
        fit.smoothingFactor = double(r.smoothingFactor);
        fit.smoothingDelta = double(r.smoothingDelta);
        fit.smoothingSteps = r.smoothingSteps;
    } else {
        fit.smoothingFactor = joinHalves(r.words[0], r.words[1]);
        fit.smoothingDelta = joinHalves(r.words[2], r.words[3]);
        fit.smoothingSteps = r.words[4];
    }
    fit.itemId = r.linkWord;
    fit.reserved = r.trailingWord;
    fit.resultsStamp = r.resultX.size();
    fit.resultX = r.resultX;
    fit.resultY = r.resultY;
    return fit;
}

QDataStream &readLegacyFit(QDataStream &in, LegacyFitRecord &record, int form)
{
    LegacyFitRecord r;
    readHead(in, r);
    qint64 count = 0;
    if (form == LegacyFitRecord::Form2) {
        qint16 n = 0;
        in >> n;
        count = n;
    } else {
        qint32 n = 0;
        in >> n;
        count = n;
    }
    checkLegacyStream(in);
    readResults(in, r, count, false);
    readTail(in, r);
    record = r;
    return in;
}

QDataStream &readLegacyFitV7(QDataStream &in, LegacyFitRecord &record, bool withTail)
{
    LegacyFitRecord r;
    readHead(in, r);
    qint16 n = 0;
    in >> n;
    checkLegacyStream(in);
    readResults(in, r, n, true);
    // Without the tail, trailingWord and aux keep the zeros of the new record.
    if (withTail)
        readTail(in, r);
    record = r;
    return in;
}

QDataStream &writeLegacyFitRecord(QDataStream &out, const LegacyFitRecord &record)
{
    out << record.kind << record.orderWord;
    writeDoubles(out, record.coefficients, LegacyFitRecord::CoefficientCount);
    if (record.isSmoothing()) {
        writeFloat(out, record.smoothingFactor);
        out << record.smoothingSteps;
        writeFloat(out, record.smoothingDelta);
    } else {
        writeInt16s(out, record.words, LegacyFitRecord::WordCount);
    }
    out << record.linkWord;
    // The shorter length bounds both writes, so the count matches the values that follow and
    // neither vector is read past its end.
    const int n = qMin(record.resultX.size(), record.resultY.size());
    out << qint32(n);
    writeDoubles(out, record.resultX.constData(), n);
    writeDoubles(out, record.resultY.constData(), n);
    out << record.trailingWord;
    writeDoubles(out, record.aux, LegacyFitRecord::AuxCount);
    return out;
}
