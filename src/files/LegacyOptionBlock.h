#pragma once

#include <QtGlobal>

class GeneralPlotOptions;

// The histogram options of the older plot documents (GeneralPlotOptions
// fields 13 to 19; the plot dimension block of their readers), which the
// documents keep apart in their header: int16 option word, int16 number
// of bins, int16 bins in use, double bin size, double reference value,
// int16 bins added to the maximum, int16 bins taken from the minimum. The
// readers gather the fields, the writer writes them itself; the block has
// no stream of its own.
struct LegacyOptionBlock
{
    // The option word's low 16 bits.
    static LegacyOptionBlock fromOptions(const GeneralPlotOptions &options);
    // The option word widened as the bits it holds (unsigned); the rest
    // copied.
    void applyTo(GeneralPlotOptions &options) const;

    qint16 optionWord = 0;
    qint16 numberOfBins = 0;
    qint16 binsInUse = 0;
    double binSize = 0;
    double referenceValue = 0;
    qint16 binsAddedToMax = 0;
    qint16 binsSubtractedFromMin = 0;
};
