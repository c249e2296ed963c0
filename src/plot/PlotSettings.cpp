/*
 * Sets, derives, compares and stores the settings of one plot. Construction sizes the lists, and
 * resetToDefaults gives their entries proper values. The axes frame is worked out from the
 * rectangles in the dimensions by one helper, which serves the present dimensions as well as
 * proposed ones that are being tried out. Writing and reading go through the fields in the same
 * order, so a change to one needs the same change in the other. Reading fills a copy first, and a
 * failed read leaves the settings as they were.
 */
#include "plot/PlotSettings.h"

#include "core/AppServices.h"
#include "core/GeometryHelpers.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "core/TextSyntaxChars.h"
#include "data/ColumnStream.h"
#include "plot/DefaultLabelAttributes.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotTypes.h"

#include <QDataStream>

#include <algorithm>
#include <utility>

namespace {

// The axes frame in internal units of a plot with these dimensions.
QRectF axisFrameFor(const PlotSettings &s, const PlotDimensions &d)
{
    const QRectF start(1200, 1200, 4000, 4000);
    // The start rectangle is placed in the inner rectangle as it lies in plotUnitRect. If both
    // begin at 0, 0 and the inner one is half as wide and high, the frame becomes 2000 by 2000 at
    // 600, 600.
    const QRectF r = mapRectBetweenRects(start, d.plotUnitRect, d.innerRectInternal());
    const bool swapped = plotAxesSwapped(s);
    double a = r.width();
    double b = r.height();
    if (s.plotType == PlotType::Pie || s.plotType == PlotType::Text) {
        // as it is
    } else if (s.plotType == PlotType::Polar) {
        // Makes the frame a square with the height as its side: 2000 by 1000 becomes 1000 by 1000,
        // whether the axes are swapped or not.
        a = b;
    } else {
        // From here a is the length of the X axis, which runs upright when the axes are swapped.
        // The 5 percent thus come off the right side: 2000 by 1000 becomes 1900 by 1000, or 2000
        // by 950 when swapped.
        if (swapped)
            std::swap(a, b);
        // Room for the labels of the second Y axis.
        if (s.plotType == PlotType::DoubleY || s.plotType == PlotType::DoubleXY
            || s.axes.yLink.linkMode > ALink::TicksNoLabels)
            a *= 0.95;
    }
    return swapped ? QRectF(r.left(), r.top(), b, a) : QRectF(r.left(), r.top(), a, b);
}

QString currencyText()
{
    // A null character has to become an empty string, since a QString made from it would hold one
    // NUL character.
    const QChar c = textSyntaxChars()->currency;
    return c.isNull() ? QString() : QString(c);
}

// Reads a counted run of records into entries that already hold their
// defaults: records beyond the entries are read and dropped.
template <typename T>
void readRecords(QDataStream &in, QVector<T> &entries, qint64 minRecordBytes)
{
    qint32 count = 0;
    in >> count;
    // The count comes from the stream, so it is checked with the smallest size of a record before
    // the loop relies on it.
    checkStreamCount(in, count, minRecordBytes);
    T record;
    for (qint32 i = 0; i < count; ++i) {
        in >> record;   // throws at the stream's end
        // With 5 entries, a count of 3 leaves the last two at their defaults. A count of 7 still
        // reads all seven, because the next field starts after the last record.
        if (i < entries.size())
            entries[i] = record;
    }
}

template <typename T>
void writeRecords(QDataStream &out, const QVector<T> &entries)
{
    out << qint32(entries.size());
    for (const T &e : entries)
        out << e;
}

// Smallest sizes of the counted records: tag, version and fields with every
// text empty.
constexpr qint64 VariableSettingsBytes = 6 + 2 * VariableSettings::WordCount;
// The 6 stands for the int32 tag and the int16 version, and the fields add 17, which makes 23
// bytes. These sizes must not exceed the shortest record that can be written.
constexpr qint64 LAttributesBytes = 6 + 3 * 2 + 4 + 3 * 2 + 1;
// Each of the two bars takes 3 doubles and 7 words, 38 bytes, so a record has at least 6 + 2 + 76
// + 4 = 88.
constexpr qint64 EBarBytes = 6 + 2 + 2 * (3 * 8 + 7 * 2) + 4;
constexpr qint64 ArrowHeadSpecBytes = 6 + 4 * 2;

} // namespace

// Every arrow head starts as number 0 and gets its own number in resetToDefaults. The plot type is
// taken as given, without the clamping of setPlotType.
PlotSettings::PlotSettings(int plotType)
    : variables(VariableSettings::MaxVariables)
    , labelOptions(QString())
    , labelKindAttributes(LabelKindCount)
    , errorBars(VariableSettings::MaxVariables)
    , arrowHeads(ArrowHeadCount, ArrowHeadSpec(0))
    , plotType(plotType)
{
}

PlotSettings::~PlotSettings() = default;

bool PlotSettings::isBarFamilyType() const
{
    // Bit n stands for plot type n: shifting by 14 brings a 1 to the lowest place, by 11 a 0. The
    // range test runs first, as a negative shift or one of 32 and more is undefined.
    constexpr quint32 BarFamily = (1u << 9) | (1u << 10) | (1u << 14) | (1u << 15) | (1u << 22) | (1u << 23)
                                  | (1u << 26) | (1u << 27);
    return plotType >= 0 && plotType <= 27 && (BarFamily >> plotType) & 1u;
}

// Does not touch the dimensions, the placements or the template label attributes, so a plot keeps
// its size and place.
void PlotSettings::resetToDefaults()
{
    // Has to come before the variables are reset, because they take their marker size from the
    // general options.
    generalOptions.resetToDefaults();

    const QString prefix = currencyText();
    const QString suffix = appText(43);
    valueLabelFormat = LabelFormat();
    valueLabelFormat.digits = 3;
    valueLabelFormat.prefix = prefix;
    valueLabelFormat.suffix = suffix;
    fitResultFormat = LabelFormat();
    fitResultFormat.digits = 5;
    fitResultFormat.optionsB = LabelFormat::ExponentLetter;
    fitResultFormat.prefix = prefix;
    fitResultFormat.suffix = suffix;

    labelOptions = LabelOptions();
    // Brings the list to its full length whatever it held before, so that the loop's index is in
    // range. The error bars and arrow heads are treated the same way.
    labelKindAttributes.resize(LabelKindCount);
    for (int k = 0; k < LabelKindCount; ++k)
        labelKindAttributes[k] = defaultLabelAttributes(k);

    errorBars.resize(VariableSettings::MaxVariables);
    for (int i = 0; i < errorBars.size(); ++i)
        errorBars[i].resetToDefaults(i);

    pie.reset();
    zoomed = false;
    preZoomLimits = Limits();

    fitPointCount = 100;
    fitOptionBits = 0;
    smoothingFactor = 666;
    polynomialOrder = 2;
    legendBoxAttributes = ObjectAttributes();
    legendBoxAttributes.fillPattern = 8;

    arrowHeads.resize(ArrowHeadCount);
    for (int s = 0; s < ArrowHeadCount; ++s)
        arrowHeads[s] = ArrowHeadSpec(qint16(s));

    resetVariableDefaults(variables, generalOptions.defaultMarkerSize);
    axes.resetToDefaults();

    // This also drops the type given to the constructor, so a caller who wants another type sets
    // it after the reset.
    plotType = 0;
    reservedWord = 25;
    perPlotFlag = false;
    fitLineColorLinked = false;
    dropLineColorLinked = false;
    legacyClearedFlag = false;
    hideLegend = false;
    hideTitle = false;
    showFitEquations = true;
    showValues = false;
    boxShowsPoints = false;
    fitWork.runCount = 0;
}

void PlotSettings::clearPlotSpecificData()
{
    placements = TemplatePlacements();
    // Taken as a copy, so later changes to the label styles of this plot do not reach the
    // template's.
    templateLabelAttributes = labelKindAttributes;
    clearFitWorkspace();
    pie.reset();
    axes.secondSwapFlag = axes.axesSwapped;
    perPlotFlag = false;
    recalcClearedFlag = false;
    templateClearedFlag = false;
    notYetCalculated = false;
}

void PlotSettings::resetLimitsToAuto()
{
    axes.resetLimitsToAuto();
    zoomed = false;
    // The limits kept from before a zoom become automatic as well; otherwise they would still hold
    // the old fixed range.
    for (ALimits *l : {&preZoomLimits.x, &preZoomLimits.y, &preZoomLimits.x2, &preZoomLimits.y2}) {
        l->setMinMaxAuto();
        l->restoreWorkingLimits();
    }
}

void PlotSettings::clearAxisBreaks()
{
    axes.clearAxisBreaks();
}

// Switches both bars of every variable off and removes their columns, with -1 for none. The other
// fields of a bar keep their values.
void PlotSettings::clearErrorBars()
{
    for (EBar &e : errorBars) {
        e.firstOn = false;
        e.secondOn = false;
        for (EBar::Bar *b : {&e.first, &e.second}) {
            b->upperColumn = -1;
            b->lowerColumn = -1;
        }
    }
}

void PlotSettings::setPlotType(int type)
{
    // Values out of range are clamped, not refused: -3 becomes 0, and anything above MaxPlotType
    // becomes MaxPlotType.
    plotType = type > MaxPlotType ? MaxPlotType : (type < 1 ? 0 : type);
}

int PlotSettings::backgroundColor() const
{
    return hasNoBackground() ? 0 : generalOptions.backgroundColor;
}

int PlotSettings::interiorColor() const
{
    // Without an interior the background shows through, so with neither of them the answer is 0.
    return hasNoInterior() ? backgroundColor() : generalOptions.interiorColor;
}

bool PlotSettings::errorBarUsesType(int variable, bool second, int type) const
{
    if (variable < 0 || variable >= errorBars.size())
        return false;
    const EBar &e = errorBars.at(variable);
    // A bar that is switched off answers false even if its record still holds the type.
    return second ? e.secondOn && e.second.usesType(type) : e.firstOn && e.first.usesType(type);
}

QRectF PlotSettings::axisFrameRect() const
{
    return axisFrameFor(*this, dimensions);
}

QRectF PlotSettings::axisFrameRectOnPage() const
{
    // The frame is computed in internal units, and the same rectangle pair that links those units
    // to the page carries it over.
    return mapRectBetweenRects(axisFrameRect(), dimensions.internalRect(), dimensions.pageRect);
}

void PlotSettings::setFrameValues(const QRectF &frame)
{
    dimensions.frameLeft = roundToInt(frame.left());
    dimensions.frameTop = roundToInt(frame.top());
    const double w = roundToInt(frame.width());
    const double h = roundToInt(frame.height());
    // The lengths belong to the axes and not to the sides of the frame. A frame of 300 by 200 with
    // swapped axes gives an X axis of 200 and a Y axis of 300.
    const bool swapped = plotAxesSwapped(*this);
    dimensions.xAxisLength = swapped ? h : w;
    dimensions.yAxisLength = swapped ? w : h;
}

void PlotSettings::resetPlotUnitRect()
{
    dimensions.plotUnitRect = QRectF(0, 0, PlotDimensions::PlotUnitExtent, PlotDimensions::PlotUnitExtent);
}

void PlotSettings::applyFrameGeometry(const PlotFrameGeometry &geometry)
{
    // axisFrameFor maps through the unit rectangle, so it goes back to its full extent before the
    // new rectangles are taken over.
    resetPlotUnitRect();
    dimensions.canvasRect = geometry.canvasRect;
    dimensions.pageRect = geometry.pageRect;
    dimensions.innerRect = geometry.innerRect;
}

// The rectangle is either the axes frame on the present page or a proposed page. In the second
// case the frame that page would get is worked out, and the settings themselves stay unchanged.
FrameSizes PlotSettings::frameSizesInUnits(const QRectF &rect, bool isAxisFrame, bool centimetres) const
{
    FrameSizes points;
    if (isAxisFrame) {
        points.origin = rect.topLeft() - dimensions.pageRect.topLeft();
        points.axisSize = rect.size();
        points.frameSize = dimensions.pageRect.size();
        return pointSizesInUnits(points, centimetres);
    }

    QRectF page = rect;
    // Keeps both sides at 30 or more, so the mapping below does not work with an empty or inverted
    // page.
    page.setWidth(std::max(page.width(), 30.0));
    page.setHeight(std::max(page.height(), 30.0));
    // For these two types the height decides and the width passed in is dropped: a height of 200
    // gives 250 for Polar and 300 for Pie.
    if (plotType == PlotType::Polar)
        page.setWidth(page.height() + 50);
    else if (plotType == PlotType::Pie)
        page.setWidth(page.height() + 100);

    // Polar and Pie pages keep room beside the frame that does not scale.
    QRectF from = dimensions.pageRect;
    QRectF to = page;
    if (plotType == PlotType::Polar) {
        // Takes the fixed margins off both pages before they are compared. A Polar page of 250 by
        // 200 leaves 200 by 200, so the scale is the same in both directions.
        from.adjust(25, 0, -25, 0);
        to.adjust(25, 0, -25, 0);
    } else if (plotType == PlotType::Pie) {
        from.adjust(0, 0, -100, 0);
        to.adjust(0, 0, -100, 0);
    }
    // A copy carries the proposed page and the inner rectangle scaled to it, so axisFrameFor can
    // be asked without changing the plot.
    PlotDimensions proposed = dimensions;
    proposed.pageRect = page;
    proposed.innerRect = mapRectBetweenRects(dimensions.innerRect, from, to);
    const QRectF frame = mapRectBetweenRects(axisFrameFor(*this, proposed), proposed.internalRect(), page);

    points.origin = frame.topLeft() - page.topLeft();
    points.axisSize = frame.size();
    points.frameSize = page.size();
    return pointSizesInUnits(points, centimetres);
}

bool PlotSettings::operator==(const PlotSettings &o) const
{
    // The fit workspace takes no part, so plots that differ just in their working data are equal.
    // A new stored setting has to be added here, or changes to it go unnoticed.
    return variables == o.variables && axes == o.axes && generalOptions == o.generalOptions
        && valueLabelFormat == o.valueLabelFormat && fitResultFormat == o.fitResultFormat
        && labelOptions == o.labelOptions && labelKindAttributes == o.labelKindAttributes
        && templateLabelAttributes == o.templateLabelAttributes && placements == o.placements
        && errorBars == o.errorBars && pie == o.pie && zoomed == o.zoomed
        && preZoomLimits == o.preZoomLimits && fitPointCount == o.fitPointCount
        && fitOptionBits == o.fitOptionBits && smoothingFactor == o.smoothingFactor
        && polynomialOrder == o.polynomialOrder && dimensions == o.dimensions
        && legendBoxAttributes == o.legendBoxAttributes && arrowHeads == o.arrowHeads
        && plotType == o.plotType && reservedWord == o.reservedWord && perPlotFlag == o.perPlotFlag
        && fitLineColorLinked == o.fitLineColorLinked && dropLineColorLinked == o.dropLineColorLinked
        && legacyClearedFlag == o.legacyClearedFlag && hideLegend == o.hideLegend
        && hideTitle == o.hideTitle && showFitEquations == o.showFitEquations
        && showValues == o.showValues && boxShowsPoints == o.boxShowsPoints
        && recalcClearedFlag == o.recalcClearedFlag && templateClearedFlag == o.templateClearedFlag
        && notYetCalculated == o.notYetCalculated;
}

QDataStream &PlotSettings::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotSettings);
    writeRecords(out, variables);
    out << axes << generalOptions << valueLabelFormat << fitResultFormat;

    // The label options are written field by field under a header of their own, and read checks
    // that header at the same place.
    writeRecordHeader(out, RecordTags::LabelOptions);
    out << labelOptions.linkTextColor;
    writeDouble(out, labelOptions.superscriptOffset);
    writeDouble(out, labelOptions.subscriptOffset);
    writeDouble(out, labelOptions.scriptSize);
    out << labelOptions.alternateFamily;
    writeRecords(out, labelKindAttributes);
    writeRecords(out, templateLabelAttributes);

    out << placements;
    writeRecords(out, errorBars);
    out << pie << zoomed << preZoomLimits;

    writeRecordHeader(out, RecordTags::PlotSettingsFitOptions);
    out << fitPointCount << fitOptionBits << smoothingFactor << polynomialOrder;

    out << dimensions << legendBoxAttributes;
    writeRecords(out, arrowHeads);
    // The order is fixed by read. boxShowsPoints stands between showValues and recalcClearedFlag,
    // where read leaves it out for version 1.
    out << plotType << reservedWord << perPlotFlag << fitLineColorLinked << dropLineColorLinked
        << legacyClearedFlag << hideLegend << hideTitle << showFitEquations << showValues << boxShowsPoints
        << recalcClearedFlag << templateClearedFlag << notYetCalculated;
    return out;
}

QDataStream &PlotSettings::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    const qint16 version = readRecordHeader(in, RecordTags::PlotSettings);

    // Everything goes into a copy that replaces the settings only once the
    // whole record has been read.
    PlotSettings r(*this);
    // Replaced by fresh entries before reading, so a record with fewer variables leaves defaults
    // in the rest and not the values of the settings being overwritten.
    r.variables = QVector<VariableSettings>(VariableSettings::MaxVariables);
    readRecords(in, r.variables, VariableSettingsBytes);
    in >> r.axes >> r.generalOptions >> r.valueLabelFormat >> r.fitResultFormat;

    readRecordHeader(in, RecordTags::LabelOptions);
    in >> r.labelOptions.linkTextColor;
    r.labelOptions.superscriptOffset = readDouble(in);
    r.labelOptions.subscriptOffset = readDouble(in);
    r.labelOptions.scriptSize = readDouble(in);
    r.labelOptions.alternateFamily = ColumnStream::readString(in);
    r.labelKindAttributes = QVector<LAttributes>(LabelKindCount);
    readRecords(in, r.labelKindAttributes, LAttributesBytes);
    r.templateLabelAttributes = QVector<LAttributes>(LabelKindCount);
    readRecords(in, r.templateLabelAttributes, LAttributesBytes);

    in >> r.placements;
    r.errorBars = QVector<EBar>(VariableSettings::MaxVariables);
    readRecords(in, r.errorBars, EBarBytes);
    in >> r.pie >> r.zoomed >> r.preZoomLimits;

    readRecordHeader(in, RecordTags::PlotSettingsFitOptions);
    in >> r.fitPointCount >> r.fitOptionBits >> r.smoothingFactor >> r.polynomialOrder;

    in >> r.dimensions >> r.legendBoxAttributes;
    r.arrowHeads = QVector<ArrowHeadSpec>(ArrowHeadCount, ArrowHeadSpec(0));
    readRecords(in, r.arrowHeads, ArrowHeadSpecBytes);

    // Read into a local first, because the stored number has to pass through setPlotType before it
    // becomes the plot type.
    qint32 type = 0;
    in >> type >> r.reservedWord >> r.perPlotFlag >> r.fitLineColorLinked >> r.dropLineColorLinked
        >> r.legacyClearedFlag >> r.hideLegend >> r.hideTitle >> r.showFitEquations >> r.showValues;
    // A version 1 record has no such field. The copy then keeps the value these settings had
    // before the read.
    if (version >= 2)
        in >> r.boxShowsPoints;
    in >> r.recalcClearedFlag >> r.templateClearedFlag >> r.notYetCalculated;
    // The last chance to fail: the stream's state is checked before the copy replaces the
    // settings, so a record cut short changes nothing.
    guard.check();
    r.setPlotType(type);
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const PlotSettings &settings)
{
    return settings.write(out);
}

QDataStream &operator>>(QDataStream &in, PlotSettings &settings)
{
    return settings.read(in);
}
