#pragma once

#include "objects/ArrowHeadSpec.h"
#include "objects/ObjectAttributes.h"
#include "plot/AxisOptions.h"
#include "plot/CategoryData.h"
#include "plot/EBar.h"
#include "plot/FitWorkArea.h"
#include "plot/FrameSizes.h"
#include "plot/GeneralPlotOptions.h"
#include "plot/LAttributes.h"
#include "plot/LabelFormat.h"
#include "plot/LabelOptions.h"
#include "plot/Limits.h"
#include "plot/PieInfo.h"
#include "plot/PlotDimensions.h"
#include "plot/PlotTypes.h"
#include "plot/TemplatePlacements.h"
#include "plot/VariableSettings.h"

#include <QRectF>
#include <QVector>

class QDataStream;
struct PlotFrameGeometry;

// Everything that describes one plot apart from its data selection, its
// labels and drawing objects and its display list. The application keeps
// one as the template new plots start from.
class PlotSettings
{
public:
    static constexpr int MaxPlotType = PlotType::Bubble;
    static constexpr int ArrowHeadCount = ArrowHeadSpec::TableSize;
    // Bits of the curve-fit option word.
    enum FitOption : qint32 { FitExtrapolate = 0x1, FitShowsRSquared = 0x2, FitForceZero = 0x4 };

    explicit PlotSettings(int plotType = 0);
    PlotSettings(const PlotSettings &) = default;
    PlotSettings &operator=(const PlotSettings &) = default;
    virtual ~PlotSettings();

    // The settings of a fresh plot template (plot type 0). The dimensions,
    // the template attributes and placements and the last three switches
    // stay.
    void resetToDefaults();
    // Prepares a copy of a plot's settings to become the template for new
    // plots: what belongs to that one plot is cleared.
    void clearPlotSpecificData();
    void resetLimitsToAuto();
    void clearAxisBreaks();
    void clearErrorBars();
    void clearFitWorkspace() { fitWork.clear(); }

    // Stores the type limited to 0..29.
    void setPlotType(int type);

    bool hasNoBackground() const { return generalOptions.backgroundColor == -1; }
    bool hasNoInterior() const { return generalOptions.interiorColor == -1; }
    // The background colour, none read as 0.
    int backgroundColor() const;
    // The interior colour, else the background colour, none read as 0.
    int interiorColor() const;

    // Whether the first (second false) or the second bar of a variable is
    // on and sizes its upper or lower part by that type.
    bool errorBarUsesType(int variable, bool second, int type) const;

    bool fitOptionExtrapolate() const { return fitOptionBits & FitExtrapolate; }
    bool fitOptionShowsRSquared() const { return fitOptionBits & FitShowsRSquared; }
    bool fitOptionForceZero() const { return fitOptionBits & FitForceZero; }
    void setFitOptionExtrapolate(bool on) { setFitBit(FitExtrapolate, on); }
    void setFitOptionShowsRSquared(bool on) { setFitBit(FitShowsRSquared, on); }
    void setFitOptionForceZero(bool on) { setFitBit(FitForceZero, on); }

    // The column and bar family of the older documents' type numbers: 9,
    // 10, 14, 15, 22, 23, 26 and 27; any other type, one outside 0..27
    // included, is not.
    bool isBarFamilyType() const;

    // The axes frame in internal units.
    QRectF axisFrameRect() const;
    QRectF axisFrameRectOnPage() const;
    // Stores the frame values of an axes frame in internal units, rounded
    // (halves up); with swapped axes the X axis length is its height.
    void setFrameValues(const QRectF &frame);
    void resetPlotUnitRect();
    // Takes the rectangles of a layout and sets the plot units.
    void applyFrameGeometry(const PlotFrameGeometry &geometry);
    // The size readouts of an axes frame on the page (isAxisFrame set), or
    // of the axes frame a proposed page would give, in inches or
    // centimetres. The settings are not changed.
    FrameSizes frameSizesInUnits(const QRectF &rect, bool isAxisFrame, bool centimetres) const;

    bool operator==(const PlotSettings &o) const;
    bool operator!=(const PlotSettings &o) const { return !(*this == o); }

    // Writes the newest record version.
    QDataStream &write(QDataStream &out) const;
    // Reads both record versions; a version 1 record has no Box-plot switch,
    // which then keeps its value. Variables beyond 99, label attributes
    // beyond 11 and error bars beyond 99 are read and dropped. A wrong tag
    // or version of any part, a count the stream cannot hold or a cut
    // record throws ZPException and leaves the settings as they were.
    QDataStream &read(QDataStream &in);

    QVector<VariableSettings> variables;          // 99, by variable number
    AxisOptions axes;
    GeneralPlotOptions generalOptions;
    LabelFormat valueLabelFormat;                 // bars, high/low and pie values
    LabelFormat fitResultFormat;                  // fit equations and results
    LabelOptions labelOptions;
    QVector<LAttributes> labelKindAttributes;     // 11, by label kind
    QVector<LAttributes> templateLabelAttributes; // captured from a template plot
    TemplatePlacements placements;
    FitWorkArea fitWork;                          // not stored
    QVector<EBar> errorBars;                      // 99, by variable number
    PieInfo pie;
    CategoryData categories;                      // not stored: rebuilt by every recalculation
    bool zoomed = false;                          // preZoomLimits holds a saved copy
    Limits preZoomLimits;
    qint32 fitPointCount = 100;                   // 2..1000000
    qint32 fitOptionBits = 0;
    qint32 smoothingFactor = 666;                 // thousandths
    qint32 polynomialOrder = 2;
    PlotDimensions dimensions;
    ObjectAttributes legendBoxAttributes;
    QVector<ArrowHeadSpec> arrowHeads;            // 11, by arrow style
    qint32 plotType = 0;                          // 1..29, 0 none
    qint16 reservedWord = 25;                     // copied and stored only
    // The switches, in record order.
    bool perPlotFlag = false;
    bool fitLineColorLinked = false;
    bool dropLineColorLinked = false;
    bool legacyClearedFlag = false;
    bool hideLegend = false;
    bool hideTitle = false;
    bool showFitEquations = true;
    bool showValues = false;                      // value labels
    bool boxShowsPoints = false;                  // Box plots also draw a Dot plot
    bool recalcClearedFlag = false;
    bool templateClearedFlag = false;
    // Set until the first recalculation; the identify tool adds no label
    // meanwhile.
    bool notYetCalculated = true;

private:
    void setFitBit(qint32 bit, bool on) { fitOptionBits = on ? (fitOptionBits | bit) : (fitOptionBits & ~bit); }
};

QDataStream &operator<<(QDataStream &out, const PlotSettings &settings);
QDataStream &operator>>(QDataStream &in, PlotSettings &settings);
