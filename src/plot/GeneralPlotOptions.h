#pragma once

#include <QString>
#include <QtGlobal>

class QDataStream;

// OR / AND-NOT a mask into an option word.
inline void setFlagBits(qint32 &word, qint32 mask) { word |= mask; }
inline void clearFlagBits(qint32 &word, qint32 mask) { word &= ~mask; }

// The options of the plot types: colours, thicknesses, column, histogram,
// pie, polar, probability, step, dot and bubble options, and the function
// definition of a Function plot (its last six fields).
class GeneralPlotOptions
{
public:
    // Polar plots: the grid, and what the two columns hold.
    enum PolarGrid : qint16 { SquarePolarGrid = 0, CircularPolarGrid = 1 };
    enum PolarData : qint16 { XYPolarData = 0, RadiusAnglePolarData = 1 };
    // Histogram bits of the option word.
    enum HistogramOption : qint32 {
        FixedBinCount = 0x1,
        BinsByNumber = 0x10,
        BinsBySize = 0x20,
        BinSizeEntered = 0x100,      // set with BinsBySize when a size is typed
        ReferenceAtBinMiddle = 0x200,
        ReferenceAtBinEdge = 0x400,
        ExpandXLimits = 0x800
    };
    static constexpr int MaxBins = 200;

    GeneralPlotOptions() = default;
    GeneralPlotOptions(const GeneralPlotOptions &) = default;
    GeneralPlotOptions &operator=(const GeneralPlotOptions &) = default;
    virtual ~GeneralPlotOptions();

    // The options a reset plot has.
    void resetToDefaults();

    bool binsBySize() const { return optionWord & BinsBySize; }

    bool operator==(const GeneralPlotOptions &o) const;
    bool operator!=(const GeneralPlotOptions &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record and then
    // leaves the object as it was.
    QDataStream &read(QDataStream &in);

    qint16 backgroundColor = 0;     // -1 none
    qint16 interiorColor = 0;       // inside the axes frame, -1 none
    qint16 defaultMarkerSize = 12;  // 0..127
    qint16 lineThickness = 100;     // percent
    qint16 markerThickness = 100;   // percent
    qint16 errorBarLength = 2;      // length of the caps
    bool breakLinesAtMissingData = false;
    qint16 columnOffset = 0;        // percent
    qint16 summaryDisplay = 0;      // the Summary Column plot's display choice
    bool drawColumnFrame = true;
    bool adjustLogBaseline = false;
    bool blackColumnFrame = true;
    qint32 optionWord = 0;          // HistogramOption bits
    qint16 numberOfBins = 0;        // typed by the user, 1..200
    qint16 binsInUse = 0;           // bins the histogram is drawn with
    double binSize = 0;
    double referenceValue = 0;
    qint16 binsAddedToMax = 0;
    qint16 binsSubtractedFromMin = 0;
    bool drawPieFrame = false;
    bool showPieValues = false;     // else the percentages
    qint16 polarDirection = 0;      // 1 clockwise
    qint16 polarGridType = SquarePolarGrid;
    qint16 polarDataType = XYPolarData;
    qint16 polarReferenceAngle = 0; // degrees
    qint16 probabilityScale = 0;    // 0 linear, 1 normal
    qint16 stepType = 0;            // horizontal, vertical, and both at mid-points
    qint16 dotVariableOffset = 0;   // percent
    bool dotScatterOverlapping = false;
    bool dotScatterDuplicates = false;
    bool dotDuplicatesAsLine = false;
    bool dotShowMean = false;
    bool dotShowMedian = false;
    qint16 bubbleMaximumSize = 0;   // 3..300
    qint16 bubbleScale = 0;         // 1 area, 0 diameter
    double functionXMinimum = 0;
    double functionXMaximum = 0;
    qint32 functionPoints = 0;
    qint16 functionSpareWord = 0;   // passed through unchanged
    qint16 functionAngleMode = 0;   // non-zero: angles in degrees
    QString functionText;           // the Y formula
};

QDataStream &operator<<(QDataStream &out, const GeneralPlotOptions &options);
QDataStream &operator>>(QDataStream &in, GeneralPlotOptions &options);
