/*
 * Turns one seed into a whole set of plot records. The fill overloads nest: the one for
 * PlotSettings calls those of its parts, down to the small value makers, and all of them draw from
 * one generator. The order of the draws therefore decides each value, and a draw added in the
 * middle changes those after it. A field that is not filled here keeps its default, and a round
 * trip that loses it would still compare equal, so a new stored field needs a line in its record's
 * overload.
 */
#pragma once

#include "plot/AxisOptions.h"
#include "plot/DefaultLabelAttributes.h"
#include "plot/PlotSettings.h"

#include <QRandomGenerator>

#include <cmath>

// Fills every stored field of the plot's records with values from a seeded
// generator, so that a round trip shows each field arriving where it left.
class PlotRecordSeeder
{
public:
    // In one build, the same seed and the same calls give the same records, so a failing seed can
    // be run again.
    explicit PlotRecordSeeder(quint32 seed) : m_random(seed) {}

    // The upper bound is excluded, so values run from -30000 to 29999 and the cast to 16 bits
    // loses nothing.
    qint16 i16() { return qint16(m_random.bounded(-30000, 30000)); }
    // Takes all 32 bits, so about half the values are negative.
    qint32 i32() { return qint32(m_random.generate()); }
    // From -500000 up to but not including 500000: a draw of 0.75 gives 250000.
    double d() { return (m_random.generateDouble() - 0.5) * 1e6; }
    // A flag has an even chance of matching its default, so one seed alone does not show that it
    // is stored; several seeds make it likely.
    bool b() { return m_random.bounded(2) == 1; }
    // The text is never empty, and its last letter lies outside ASCII, so a wrong text encoding
    // shows up as a difference.
    QString text() { return QStringLiteral("t%1\u00e9").arg(m_random.bounded(100000)); }
    // C++ leaves the order of the two draws open, so another compiler may swap x and y for the
    // same seed.
    QPointF point() { return QPointF(d(), d()); }
    // Width and height can be negative here, which suits only fields that are stored and read back
    // as they are.
    QRectF rect() { return QRectF(d(), d(), d(), d()); }
    // A rectangle a page can have: not negative in size, its edges within
    // the largest page's reach.
    QRectF pageRect() { return QRectF(d() / 20, d() / 20, std::abs(d()) / 20, std::abs(d()) / 20); }

    void fill(ATics &t)
    {
        t.insideTicks = b(); t.outsideTicks = b(); t.grid = i16(); t.tickMode = i16(); t.count = i32();
        t.step = d();
    }
    void fill(ALimits &l)
    {
        // The limits are drawn independently, so a minimum can lie above its maximum: the result
        // is for storing, not for drawing an axis.
        l.minimum = d(); l.maximum = d(); l.workingMinimum = d(); l.workingMaximum = d();
        l.majorStep = d(); l.anchor = d(); l.intervalCount = i16(); l.stepUnit = i16(); l.flags = i16();
        l.anchorAutomatic = b();
    }
    void fill(ABreakInfo &k)
    {
        k.breakOn = b();
        // The list holds pointers so that the loop writes to the fields themselves. They must all
        // be qint16: a field of another type stops the build instead of being cut short.
        for (qint16 *w : {&k.postBreakIntervalChoice, &k.postBreakScaleType, &k.gapStyle,
                          &k.postBreakMajorTickMode, &k.postBreakMinorTickMode, &k.postBreakStepUnit})
            *w = i16();
        for (double *v : {&k.omitFrom, &k.omitTo, &k.breakPosition, &k.gapWidth, &k.capLength,
                          &k.postBreakMajorStep, &k.postBreakMajorCount, &k.postBreakMinorCount,
                          &k.postBreakWorkingMinimum})
            *v = d();
    }
    void fill(LabelFormat &f)
    {
        f.notation = i16(); f.dateFormat = i16(); f.timeFormat = i16(); f.digits = i16();
        f.optionsA = i16(); f.optionsB = i16(); f.prefix = text(); f.suffix = text();
    }
    void fill(AxisPosition &p)
    {
        p.positionMode = i16(); p.positionPercent = d(); p.positionValue = d(); p.offset = point();
        p.axisColor = i16(); p.majorTickColor = i16(); p.minorTickColor = i16(); p.majorGridColor = i16();
        p.minorGridColor = i16(); p.linkTickColors = b(); p.linkGridColors = b(); p.scaleType = i16();
        p.labelPlacement = i16(); p.everyNth = i16(); p.axisFlags = i16(); p.reverseDirection = b();
    }
    void fill(Axis &a)
    {
        // The two tick records share a type but get separate draws, so a reader that swaps major
        // and minor is caught.
        fill(a.majorTics); fill(a.minorTics); fill(a.limits); fill(a.breakInfo); fill(a.labelFormat);
        fill(a.position);
    }
    void fill(ALink &l)
    {
        l.linkMode = i16(); l.linearA = d(); l.powerA = d(); l.linearB = d(); l.powerB = d();
    }
    void fill(AxisOptions &o)
    {
        fill(o.xAxis); fill(o.yAxis); fill(o.x2Axis); fill(o.y2Axis); fill(o.xLink); fill(o.yLink);
        for (qint16 *w : {&o.majorInsideTickLength, &o.majorOutsideTickLength, &o.minorInsideTickLength,
                          &o.minorOutsideTickLength, &o.axisThickness, &o.gridThickness, &o.tickThickness})
            *w = i16();
        o.axesSwapped = b(); o.secondSwapFlag = b();
    }
    void fill(Limits &l) { fill(l.x); fill(l.y); fill(l.x2); fill(l.y2); }
    void fill(PlotDimensions &m)
    {
        // The division by 20 keeps left and top within 25000 either way and the sizes at 25000 or
        // less, so right and bottom stay at 50000 or below.
        m.canvasRect = pageRect(); m.pageRect = pageRect(); m.innerRect = pageRect(); m.plotUnitRect = pageRect();
        m.xAxisLength = d(); m.yAxisLength = d(); m.frameLeft = d(); m.frameTop = d();
    }
    void fill(VariableSettings::Style &s)
    {
        for (qint16 *w : {&s.fillPattern, &s.markerType, &s.lineColor, &s.fillColor, &s.lineStyle,
                          &s.lineWidth, &s.markerMode, &s.markerSize, &s.markerNumber})
            *w = i16();
    }
    void fill(VariableSettings &v)
    {
        // The plot style and the fit style get values of their own, so one stored in place of the
        // other is noticed.
        fill(v.style); fill(v.fitStyle);
        for (qint16 *w : {&v.xDropStyle, &v.xDropWidth, &v.xDropColor, &v.yDropStyle, &v.yDropWidth,
                          &v.yDropColor})
            *w = i16();
    }
    void fill(GeneralPlotOptions &g)
    {
        for (qint16 *w : {&g.backgroundColor, &g.interiorColor, &g.defaultMarkerSize, &g.lineThickness,
                          &g.markerThickness, &g.errorBarLength, &g.columnOffset, &g.summaryDisplay,
                          &g.numberOfBins, &g.binsInUse, &g.binsAddedToMax, &g.binsSubtractedFromMin,
                          &g.polarDirection, &g.polarGridType, &g.polarDataType, &g.polarReferenceAngle,
                          &g.probabilityScale, &g.stepType, &g.dotVariableOffset, &g.bubbleMaximumSize,
                          &g.bubbleScale, &g.functionSpareWord, &g.functionAngleMode})
            *w = i16();
        for (bool *f : {&g.breakLinesAtMissingData, &g.drawColumnFrame, &g.adjustLogBaseline,
                        &g.blackColumnFrame, &g.drawPieFrame, &g.showPieValues, &g.dotScatterOverlapping,
                        &g.dotScatterDuplicates, &g.dotDuplicatesAsLine, &g.dotShowMean, &g.dotShowMedian})
            *f = b();
        g.optionWord = i32(); g.functionPoints = i32();
        g.binSize = d(); g.referenceValue = d(); g.functionXMinimum = d(); g.functionXMaximum = d();
        g.functionText = text();
    }
    void fill(LAttributes &a)
    {
        a.styleFlags = i16(); a.rotation = i16(); a.alignment = i16(); a.fontFamily = text();
        a.pointSize = i16(); a.color = i16(); a.labelKind = i16(); a.eraseBackground = b();
    }
    void fill(EBar::Bar &r)
    {
        r.percent = d(); r.fixedValue = d(); r.deviations = d();
        for (qint16 *w : {&r.upperType, &r.lowerType, &r.upperColumn, &r.lowerColumn, &r.options, &r.color,
                          &r.lineWidth})
            *w = i16();
    }
    void fill(EBar &e)
    {
        e.firstOn = b(); e.secondOn = b(); fill(e.first); fill(e.second); e.trailingWord = i32();
    }
    void fill(PieInfo &p)
    {
        p.pieRect = rect();
        // Fills the slots up to MaxSlices whatever the slice count says, so that those beyond the
        // count are compared as well.
        for (int i = 0; i < PieInfo::MaxSlices; ++i) {
            p.sliceRects[i] = rect(); p.startAngles[i] = d(); p.spanAngles[i] = d();
            p.roundedShares[i] = i16(); p.sliceCentres[i] = point(); p.startEdgePoints[i] = point();
            p.endEdgePoints[i] = point(); p.sliceValues[i] = d(); p.sliceFractions[i] = d();
        }
        // Drawn from 0 to 99 instead of with i16(), so the count is never negative.
        p.sliceCount = qint16(m_random.bounded(100));
    }
    void fill(TemplatePlacements &t)
    {
        for (bool *f : {&t.xTitleStored, &t.yTitleStored, &t.x2TitleStored, &t.y2TitleStored,
                        &t.valueLabelsStored, &t.legendStored, &t.secondLegendStored, &t.tickLabelFlag})
            *f = b();
        t.xTitleOffset = point(); t.yTitleOffset = point(); t.x2TitleOffset = point(); t.y2TitleOffset = point();
        t.legendFrame = rect(); t.secondLegendFrame = rect();
    }
    // The entry point for a whole plot. It overwrites the settings it is given and reaches the
    // other records through the overloads above.
    void fill(PlotSettings &s)
    {
        for (VariableSettings &v : s.variables) fill(v);
        fill(s.axes); fill(s.generalOptions); fill(s.valueLabelFormat); fill(s.fitResultFormat);
        s.labelOptions.linkTextColor = b(); s.labelOptions.superscriptOffset = d();
        s.labelOptions.subscriptOffset = d(); s.labelOptions.scriptSize = d();
        s.labelOptions.alternateFamily = text();
        for (LAttributes &a : s.labelKindAttributes) fill(a);
        // The loop below fills only entries that exist, so the list first gets one for each label
        // kind; left empty, it would test nothing.
        s.templateLabelAttributes.resize(LabelKindCount);
        for (LAttributes &a : s.templateLabelAttributes) fill(a);
        fill(s.placements);
        for (EBar &e : s.errorBars) fill(e);
        fill(s.pie); s.zoomed = b(); fill(s.preZoomLimits);
        s.fitPointCount = i32(); s.fitOptionBits = i32(); s.smoothingFactor = i32(); s.polynomialOrder = i32();
        fill(s.dimensions);
        // The box attributes are numbered from 1 to 6, not from 0.
        for (int n = 1; n <= 6; ++n)
            s.legendBoxAttributes.setByIndex(n, i16());
        for (ArrowHeadSpec &a : s.arrowHeads) {
            a.length = i16(); a.width = i16(); a.inset = i16(); a.style = i16();
        }
        // Goes through the setter with a type from 0 to 29, not an arbitrary 16-bit number.
        s.setPlotType(int(m_random.bounded(30)));
        s.reservedWord = i16();
        for (bool *f : {&s.perPlotFlag, &s.fitLineColorLinked, &s.dropLineColorLinked, &s.legacyClearedFlag,
                        &s.hideLegend, &s.hideTitle, &s.showFitEquations, &s.showValues, &s.boxShowsPoints,
                        &s.recalcClearedFlag, &s.templateClearedFlag, &s.notYetCalculated})
            *f = b();
    }

private:
    // The single source of the values; drawing from it outside the fill calls shifts what they
    // produce next.
    QRandomGenerator m_random;
};
