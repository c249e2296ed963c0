/*
 * Resets, compares and stores the option set of the plot types. The record is a tagged header
 * followed by the fields in a fixed order, without names or lengths for the single numbers, so
 * writing and reading must list the same fields in the same order. Reading fills a separate object
 * and replaces this one only after the stream has been checked. A new field has to be added to the
 * comparison and to both stream methods.
 */
#include "plot/GeneralPlotOptions.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"

#include <QDataStream>

GeneralPlotOptions::~GeneralPlotOptions() = default;

// Assigning a fresh object first returns the fields not listed below to their initialisers, such
// as lineThickness to 100 and drawColumnFrame to true. The values set afterwards are those where a
// reset plot differs from a newly constructed object, whose numberOfBins, for example, is 0 and
// not 20.
void GeneralPlotOptions::resetToDefaults()
{
    *this = GeneralPlotOptions();
    backgroundColor = -1;
    interiorColor = -1;
    columnOffset = 20;
    // Gives 0x10 | 0x400 = 0x410, so binsBySize() is false after a reset.
    optionWord = BinsByNumber | ReferenceAtBinEdge;
    numberOfBins = 20;
    // Kept equal to numberOfBins, so the typed count and the count in use agree from the start.
    binsInUse = 20;
    binSize = 1.0;
    drawPieFrame = true;
    polarGridType = 1;
    polarDataType = 1;
    probabilityScale = 1;
    dotVariableOffset = 10;
    dotScatterOverlapping = true;
    dotScatterDuplicates = true;
    dotShowMean = true;
    bubbleMaximumSize = 80;
    functionXMinimum = 1.0;
    functionXMaximum = 10.0;
    functionPoints = 200;
}

bool GeneralPlotOptions::operator==(const GeneralPlotOptions &o) const
{
    // The doubles are compared exactly, without a tolerance, so the smallest change counts as a
    // difference, and an object holding a NaN is unequal even to itself.
    return backgroundColor == o.backgroundColor && interiorColor == o.interiorColor
        && defaultMarkerSize == o.defaultMarkerSize && lineThickness == o.lineThickness
        && markerThickness == o.markerThickness && errorBarLength == o.errorBarLength
        && breakLinesAtMissingData == o.breakLinesAtMissingData && columnOffset == o.columnOffset
        && summaryDisplay == o.summaryDisplay && drawColumnFrame == o.drawColumnFrame
        && adjustLogBaseline == o.adjustLogBaseline && blackColumnFrame == o.blackColumnFrame
        && optionWord == o.optionWord && numberOfBins == o.numberOfBins && binsInUse == o.binsInUse
        && binSize == o.binSize && referenceValue == o.referenceValue && binsAddedToMax == o.binsAddedToMax
        && binsSubtractedFromMin == o.binsSubtractedFromMin && drawPieFrame == o.drawPieFrame
        && showPieValues == o.showPieValues && polarDirection == o.polarDirection
        && polarGridType == o.polarGridType && polarDataType == o.polarDataType
        && polarReferenceAngle == o.polarReferenceAngle && probabilityScale == o.probabilityScale
        && stepType == o.stepType && dotVariableOffset == o.dotVariableOffset
        && dotScatterOverlapping == o.dotScatterOverlapping && dotScatterDuplicates == o.dotScatterDuplicates
        && dotDuplicatesAsLine == o.dotDuplicatesAsLine && dotShowMean == o.dotShowMean
        && dotShowMedian == o.dotShowMedian && bubbleMaximumSize == o.bubbleMaximumSize
        && bubbleScale == o.bubbleScale && functionXMinimum == o.functionXMinimum
        && functionXMaximum == o.functionXMaximum && functionPoints == o.functionPoints
        && functionSpareWord == o.functionSpareWord && functionAngleMode == o.functionAngleMode
        && functionText == o.functionText;
}

QDataStream &GeneralPlotOptions::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::GeneralPlotOptions);
    // The stream operators choose the stored width from each field's type: two bytes for qint16,
    // four for qint32, one for bool. Changing a field's type in the class therefore changes the
    // record.
    out << backgroundColor << interiorColor << defaultMarkerSize << lineThickness << markerThickness
        << errorBarLength << breakLinesAtMissingData << columnOffset << summaryDisplay << drawColumnFrame
        << adjustLogBaseline << blackColumnFrame << optionWord << numberOfBins << binsInUse;
    // Doubles go through the helper, which the reading side has to match with readDouble at the
    // same places.
    writeDouble(out, binSize);
    writeDouble(out, referenceValue);
    out << binsAddedToMax << binsSubtractedFromMin << drawPieFrame << showPieValues << polarDirection
        << polarGridType << polarDataType << polarReferenceAngle << probabilityScale << stepType
        << dotVariableOffset << dotScatterOverlapping << dotScatterDuplicates << dotDuplicatesAsLine
        << dotShowMean << dotShowMedian << bubbleMaximumSize << bubbleScale;
    writeDouble(out, functionXMinimum);
    writeDouble(out, functionXMaximum);
    out << functionPoints << functionSpareWord << functionAngleMode << functionText;
    return out;
}

QDataStream &GeneralPlotOptions::read(QDataStream &in)
{
    // Set up before the header is read, so that the final check covers the whole record.
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::GeneralPlotOptions);
    // Fields are collected here, so an exception at any point below leaves the current options
    // untouched.
    GeneralPlotOptions r;
    in >> r.backgroundColor >> r.interiorColor >> r.defaultMarkerSize >> r.lineThickness
        >> r.markerThickness >> r.errorBarLength >> r.breakLinesAtMissingData >> r.columnOffset
        >> r.summaryDisplay >> r.drawColumnFrame >> r.adjustLogBaseline >> r.blackColumnFrame
        >> r.optionWord >> r.numberOfBins >> r.binsInUse;
    r.binSize = readDouble(in);
    r.referenceValue = readDouble(in);
    in >> r.binsAddedToMax >> r.binsSubtractedFromMin >> r.drawPieFrame >> r.showPieValues
        >> r.polarDirection >> r.polarGridType >> r.polarDataType >> r.polarReferenceAngle
        >> r.probabilityScale >> r.stepType >> r.dotVariableOffset >> r.dotScatterOverlapping
        >> r.dotScatterDuplicates >> r.dotDuplicatesAsLine >> r.dotShowMean >> r.dotShowMedian
        >> r.bubbleMaximumSize >> r.bubbleScale;
    r.functionXMinimum = readDouble(in);
    r.functionXMaximum = readDouble(in);
    in >> r.functionPoints >> r.functionSpareWord >> r.functionAngleMode;
    // Read through the column stream's string reader although it is written with the plain stream
    // operator; the two have to agree on the string's form.
    r.functionText = ColumnStream::readString(in);
    // Must stay ahead of the assignment, since a stream that runs out does not throw by itself and
    // would otherwise let half-read options through.
    guard.check();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const GeneralPlotOptions &options)
{
    return options.write(out);
}

QDataStream &operator>>(QDataStream &in, GeneralPlotOptions &options)
{
    // Exceptions from read pass on to the caller.
    return options.read(in);
}
