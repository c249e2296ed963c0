/*
 * Copies the histogram options between GeneralPlotOptions and the block field by field, changing
 * just the width of the option word.
 */
#include "files/LegacyOptionBlock.h"

#include "plot/GeneralPlotOptions.h"

LegacyOptionBlock LegacyOptionBlock::fromOptions(const GeneralPlotOptions &o)
{
    LegacyOptionBlock b;
    b.optionWord = qint16(o.optionWord & 0xFFFF);
    b.numberOfBins = o.numberOfBins;
    b.binsInUse = o.binsInUse;
    b.binSize = o.binSize;
    b.referenceValue = o.referenceValue;
    b.binsAddedToMax = o.binsAddedToMax;
    b.binsSubtractedFromMin = o.binsSubtractedFromMin;
    return b;
}

void LegacyOptionBlock::applyTo(GeneralPlotOptions &o) const
{
    // Going through quint16 stops sign extension: 0x8001 is held as -32767 and comes back as
    // 32769, with the upper 16 bits 0.
    o.optionWord = qint32(quint16(optionWord));
    o.numberOfBins = numberOfBins;
    o.binsInUse = binsInUse;
    o.binSize = binSize;
    o.referenceValue = referenceValue;
    o.binsAddedToMax = binsAddedToMax;
    o.binsSubtractedFromMin = binsSubtractedFromMin;
}
