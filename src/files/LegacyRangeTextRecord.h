#pragma once

#include <QByteArray>
#include <QtGlobal>

class GeneralPlotOptions;
class PlotSettings;
class QDataStream;

// The function definition of a Function plot in the plot documents of
// versions 15 to 20 (324 bytes; GeneralPlotOptions fields 36 to 41):
// double X minimum (default 1.0), double X maximum (10.0), int32 points
// (200), int16 spare word (0), int16 angle mode (1), the Y formula in a
// 300-byte field of the application encoding. The readers of those
// versions also know it as LegacyTrailingOptions; they take it only when
// its text field holds a name (hasName).
struct LegacyRangeTextRecord
{
    static constexpr int Bytes = 324;
    static constexpr int TextBytes = 300;

    LegacyRangeTextRecord();

    // The formula cut to 299 bytes.
    static LegacyRangeTextRecord fromSettings(const PlotSettings &settings);
    // The five values copied, the formula up to its first zero byte.
    void toSettings(GeneralPlotOptions &options) const;
    bool hasName() const;

    double xMinimum = 1.0;
    double xMaximum = 10.0;
    qint32 points = 200;
    qint16 spareWord = 0;
    qint16 angleMode = 1;
    QByteArray text;   // TextBytes
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyRangeTextRecord(QDataStream &in, LegacyRangeTextRecord &record);
QDataStream &writeLegacyRangeTextRecord(QDataStream &out, const LegacyRangeTextRecord &record);
