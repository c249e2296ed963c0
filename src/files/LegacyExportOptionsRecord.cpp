/*
 * Reads the picture export settings of older plot documents and lays them over freshly initialised
 * ImageExportOptions, so whatever the record does not give keeps its default.
 */
#include "files/LegacyExportOptionsRecord.h"

#include "core/ImageExportOptions.h"
#include "files/LegacyTextFields.h"

#include <QDataStream>

ImageExportOptions LegacyExportOptionsRecord::toExportOptions() const
{
    ImageExportOptions options;
    initImageExportOptions(options, 0);
    const MacPoint zero;
    // One empty size is enough to discard the whole record: an axis size of (300, 400) with a
    // frame size of (0, 0) leaves the axis size and the flags unused.
    if (axisSize == zero || frameSize == zero)
        return options;
    options.sameSizeAsPlot = sizeMode == 2;
    options.useFrameSize = frameSizeFlag == 1;
    options.axisSize = axisSize.toSizeF();
    options.frameSize = frameSize.toSizeF();
    options.minimalWhiteSpace = bytes[2] != 0;
    return options;
}

QDataStream &readLegacyExportOptionsRecord(QDataStream &in, LegacyExportOptionsRecord &record)
{
    LegacyExportOptionsRecord r;
    in >> r.word0 >> r.sizeMode >> r.word1 >> r.frameSizeFlag >> r.word2 >> r.origin >> r.axisSize >> r.frameSize
       >> r.point3 >> r.word3;
    for (qint8 &b : r.bytes)
        in >> b;
    checkLegacyStream(in);
    record = r;
    return in;
}
