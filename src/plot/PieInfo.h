#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>
#include <QtGlobal>

class QDataStream;

// The pie geometry the pie builder computed, kept so that slices can be hit
// and moved and saved with the plot: one entry per slice in every vector
// (always 99 entries), plot units and degrees.
class PieInfo
{
public:
    static constexpr int MaxSlices = 99;

    PieInfo();
    PieInfo(const PieInfo &) = default;
    PieInfo &operator=(const PieInfo &) = default;
    virtual ~PieInfo();

    void reset() { *this = PieInfo(); }

    bool operator==(const PieInfo &o) const;
    bool operator!=(const PieInfo &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Entries beyond 99 in a vector are read and dropped, missing ones stay
    // zero, and a slice count outside 0..99 is brought into that range.
    // Throws ZPException on a wrong tag or version, a count the stream
    // cannot hold or a cut record and then leaves the object as it was.
    QDataStream &read(QDataStream &in);

    QRectF pieRect;
    QVector<QRectF> sliceRects;      // the pie rectangle moved by each slice's offset
    QVector<double> startAngles;
    QVector<double> spanAngles;
    QVector<qint16> roundedShares;   // each slice's third value, rounded
    QVector<QPointF> sliceCentres;
    QVector<QPointF> startEdgePoints;
    QVector<QPointF> endEdgePoints;
    QVector<double> sliceValues;
    QVector<double> sliceFractions;
    qint16 sliceCount = 0;
};

QDataStream &operator<<(QDataStream &out, const PieInfo &pie);
QDataStream &operator>>(QDataStream &in, PieInfo &pie);
