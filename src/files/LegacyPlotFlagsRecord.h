#pragma once

#include <QtGlobal>

class GeneralPlotOptions;
class PlotSettings;
class QDataStream;

// The dot-plot options of the plot documents of versions 17 to 20 (10
// bytes): int16 variable offset (percent), then four flags as int16 0/1:
// scatter overlapping points, scatter duplicates, duplicates as a line,
// show the mean (GeneralPlotOptions fields 28 to 32).
struct LegacyPlotFlagsRecord
{
    static constexpr int Bytes = 10;

    static LegacyPlotFlagsRecord fromSettings(const PlotSettings &settings);
    // The word copied, the four flags not 0.
    void toFlags(GeneralPlotOptions &options) const;

    qint16 word = 0;
    qint16 flags[4] = {0, 0, 0, 0};
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyPlotFlagsRecord(QDataStream &in, LegacyPlotFlagsRecord &record);
QDataStream &writeLegacyPlotFlagsRecord(QDataStream &out, const LegacyPlotFlagsRecord &record);
