/*
 * Keeps a fit's settings and results in step and stores both as one tagged record. The kind is
 * written ahead of the smoothing values because it decides their layout, so write and read must
 * change together, field by field. Reading fills a separate fit and replaces this one only after
 * the stream check.
 */
#include "data/ColumnCurveFit.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnStream.h"

#include <QDataStream>

#include <cstring>

namespace {

void writeVector(QDataStream &out, const QVector<double> &v)
{
    out << qint32(v.size());
    ColumnStream::writeArray(out, v.constData(), v.size());
}

QVector<double> readVector(QDataStream &in)
{
    qint32 count = 0;
    in >> count;
    if (count <= 0)
        return {};
    // A fit holds at most one result per row of its column.
    checkStreamCount(in, count, 8, AbstractDataColumn::maxRows);
    // Allocated only after the count check, so a damaged count is not used as a size.
    QVector<double> v(count);
    ColumnStream::readArray(in, v.data(), count);
    return v;
}

// Kinds without smoothing keep the two smoothing doubles as four int32
// halves, low half first.
void writeHalves(QDataStream &out, double x)
{
    quint64 bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    out << qint32(quint32(bits & 0xFFFFFFFFu)) << qint32(quint32(bits >> 32));
}

double readHalves(QDataStream &in)
{
    qint32 low = 0, high = 0;
    in >> low >> high;
    // Each half passes through quint32 before widening; a negative low half would otherwise be
    // sign-extended and fill the high half with ones.
    const quint64 bits = quint64(quint32(low)) | (quint64(quint32(high)) << 32);
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

} // namespace

ColumnCurveFit::ColumnCurveFit(int kind) : CurveFitSettings(kind, 2, 666), kind(kind) {}

void ColumnCurveFit::applySettings(const CurveFitSettings &settings)
{
    // Only the base part is assigned, so kind and itemId stay and the fit remains tied to its plot
    // item.
    CurveFitSettings::operator=(settings);
    clearResults();
}

void ColumnCurveFit::clearResults()
{
    resultsStamp = 0;
    resultX.clear();
    resultY.clear();
}

bool ColumnCurveFit::operator==(const ColumnCurveFit &o) const
{
    return CurveFitSettings::operator==(o) && itemId == o.itemId && kind == o.kind && resultsStamp == o.resultsStamp
        && resultX == o.resultX && resultY == o.resultY;
}

void ColumnCurveFit::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::ColumnCurveFit);
    out << kind << order << weightColumn << reserved << itemId << resultsStamp;
    writeVector(out, coefficients);
    writeVector(out, auxValues);
    if (kind == SmoothingKind) {
        writeDouble(out, smoothingFactor);
        writeDouble(out, smoothingDelta);
    } else {
        writeHalves(out, smoothingFactor);
        writeHalves(out, smoothingDelta);
    }
    out << smoothingSteps;
    writeVector(out, resultX);
    writeVector(out, resultY);
}

void ColumnCurveFit::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ColumnCurveFit);
    ColumnCurveFit next;
    in >> next.kind >> next.order >> next.weightColumn >> next.reserved >> next.itemId >> next.resultsStamp;
    next.coefficients = readVector(in);
    next.auxValues = readVector(in);
    if (next.kind == SmoothingKind) {
        next.smoothingFactor = readDouble(in);
        next.smoothingDelta = readDouble(in);
    } else {
        next.smoothingFactor = readHalves(in);
        next.smoothingDelta = readHalves(in);
    }
    in >> next.smoothingSteps;
    next.resultX = readVector(in);
    next.resultY = readVector(in);
    // This must come before the assignment below, since a short read can leave default values in
    // next without throwing by itself.
    guard.check();
    *this = next;
}
