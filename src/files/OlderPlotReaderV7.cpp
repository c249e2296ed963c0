/*
 * Reads the body of an older plot document into the plot and settings of an open window. The
 * stream carries no offsets, so the parts are read strictly one after another, and the counts and
 * option bytes of the head, kept in m_head, decide which later parts exist and how long they are.
 * Labels, shapes and lines become items of the plot as they are met, and private data windows
 * follow later, with their curve fits remembered until the tables at the end can be linked to
 * them. Steps that need the whole document, such as hiding titles, colouring axes and converting
 * dates, wait for the end. Failure is reported either by returning true or by a thrown
 * damaged-stream error, so a caller has to handle both.
 */
#include "files/OlderPlotReaderV7.h"

#include "core/AppShell.h"
#include "core/LegacyCodes.h"
#include "core/MacFontTable.h"
#include "core/MacRect.h"
#include "core/MacTableRecord.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "data/ColumnCurveFit.h"
#include "data/DateTimeLegacy.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/LegacyAxisRange.h"
#include "files/LegacyAxisV7.h"
#include "files/LegacyDataSelectionRecord.h"
#include "files/LegacyErrorBarV7.h"
#include "files/LegacyFitRecord.h"
#include "files/LegacyGeneralFitRecord.h"
#include "files/LegacyGeneralFitTable.h"
#include "files/LegacyLabelFormatV7.h"
#include "files/LegacyLabelRecordV7.h"
#include "files/LegacyLineRecord.h"
#include "files/LegacyNumberFormatV7.h"
#include "files/LegacyPieRecord.h"
#include "files/LegacyPlotFlagsV7.h"
#include "files/LegacyShapeRecord.h"
#include "files/LegacyTextFields.h"
#include "files/LegacyTextStyleRecord.h"
#include "files/OlderPlotDataWindows.h"
#include "objects/AbstractPObject.h"
#include "objects/GroupObject.h"
#include "objects/MacTableConversion.h"
#include "objects/PlotObject.h"
#include "objects/TableObject.h"
#include "plot/DefaultLabelAttributes.h"
#include "plot/Plot.h"
#include "plot/PlotDocumentRecord.h"
#include "plotwindow/PlotWindow.h"

#include <QDataStream>
#include <QPointer>

#include <array>

namespace {

// The arrays of the head hold ten entries. The loops over them also stop at the size of the
// settings' variable list, so neither side is overrun.
constexpr int FirstVariables = 10;
constexpr int StyleVariables = 20;
// The order of these arrays in the file is fixed by setStyle: marker type, colour, fill pattern,
// line style, line width, marker mode, marker size.
constexpr int StyleArrays = 7;
constexpr int NoColour = -1;
constexpr int FallbackColour = 7;
// Three int16 values for each point: x, y and variable.
constexpr int MarkPointBytes = 6;
constexpr qint64 MaxMarkPoints = qint64(1) << 24;
// The sum is 22 bytes. It is used to test the shape count against the stream before the first
// shape is read.
constexpr int ShapeRecordBytes = 2 + 8 + 2 + 1 + 1 + 2 + 2 + 4;
constexpr int MaxDataWindows = 200;
// The 2 and the 8 are the window's old id and the four words of its range, as readDataWindow reads
// them.
constexpr int WindowEntryBytes = 256 + 63 + 2 + 8;
constexpr int MaxTables = 10000;
// The two skips differ by the four bytes of the second picture's length. When that length is
// present it uses up part of the same reserve: 4 + 119 = 123, so the head has the same total size
// either way.
constexpr int HeaderSkipBytes = 123;
constexpr int HeaderSkipWithSecondPicture = 119;
// The subtypes of the label groups that have no name among the group types.
constexpr int BuilderLabelBase = 80;
// Label variables below this are shifted by the base above to give a group subtype, so 3 becomes
// 83; from 50 on the variable is the subtype itself.
constexpr int BuilderLabelFirstOwn = 50;
constexpr qint8 SecondLegendVariable = 127;
constexpr int PlotType3 = 3;
constexpr int PlotType5 = 5;
constexpr int PlotType6 = 6;
constexpr int PlotType7 = 7;
constexpr int PlotType8 = 8;
constexpr int PlotType13 = 13;

// The first option byte.
enum : quint8 {
    // The bits for second styles, legend attributes, tick thickness and plot attributes announce
    // extra bytes in readVersionPart, so testing one wrongly shifts everything read after it. The
    // alignment, link mode, title and break bits change settings and add no bytes.
    O1OwnAlignment = 0x01,
    O1SecondStyles = 0x02,
    O1LegendAttributes = 0x04,
    O1YLinkMode = 0x08,
    O1HideTitle = 0x10,
    O1TickThickness = 0x20,
    O1PlotAttributes = 0x40,
    O1BreakLines = 0x80
};
// The second option byte.
enum : quint8 {
    // The range bit adds one word to each data window. O2LimitWords adds no bytes but is used
    // twice: the head takes it as showValues, and the closing part uses it to decide how the limit
    // words are understood.
    O2HasRangeWord = 0x01,
    O2GeneralFit = 0x02,
    O2NumberFormats = 0x04,
    O2SecondPicture = 0x08,
    O2Tables = 0x10,
    O2FitLabelAttributes = 0x20,
    O2LimitWords = 0x40,
    O2FineLines = 0x80
};
// The third option byte.
enum : quint8 { O3ExtraFormat = 0x01, O3FitTail = 0x02, O3SecondLimits = 0x04 };

// The no-colour value passes through unmapped, because fixAxesOfHead and finish still have to
// recognise it.
qint16 colourOf(qint16 constant)
{
    return constant == NoColour ? qint16(NoColour) : qint16(quickDrawColorToPaletteIndex(constant));
}

// The remainder keeps the sign of the value, as the stored words expect.
qint16 placementOf(qint16 value)
{
    // 0 gives 1, 1 gives 0 and 2 gives 1, while -2 gives -1. The sum is made in int, so 32767 does
    // not overflow.
    return qint16((value + 1) % 2);
}

// The label placement's N is a tick count: below 1 it is every tick.
qint16 everyNthOf(qint16 value)
{
    return value < 1 ? qint16(1) : value;
}

bool isMarkerType(int plotType)
{
    return plotType == PlotType5 || plotType == PlotType13;
}

// A fit the data part read that a table of the closing part may show.
struct RememberedFit
{
    // A guarded pointer: it turns null if the window is destroyed, and addTable tests it before
    // use.
    QPointer<DataWindow> window;
    int column = 0;
    int kind = 0;
    // The number of the table in the closing part, counted from 0, as the fit record stored it.
    // The default of -1 therefore matches no table.
    int link = -1;
};

// What items 1 to 56 leave for the later parts.
struct HeadV7
{
    // Zero or less means that no first picture follows the head.
    qint32 firstPictureBytes = 0;
    qint32 secondPictureBytes = 0;
    // Zero makes setVersion7Defaults paint the variables in the fallback colour. Later versions
    // read the word but take their colours from the style arrays.
    qint16 colourDefault = 0;
    qint16 lineDefault = 0;
    qint16 markerSize = 0;
    qint16 markPoints = 0;
    qint16 labelCount = 0;
    // May hold NoColour. fixAxesOfHead replaces that except for plot type 6, where it stays until
    // finish picks the fallback.
    qint16 axisColour = 0;
    qint16 axisLabelColour = 0;
    qint16 shapeCount = 0;
    qint16 lineCount = 0;
    // Nonzero takes the x2 and y2 axes away.
    qint16 secondAxes = 0;
    qint16 hasY2Axis = 0;
    // Nonzero announces one more text style record after the pie and y2 records, used there for
    // tick lengths and thicknesses.
    qint16 hasTickSizes = 0;
    qint8 markerByte = 0;
    // Nonzero announces three words of superscript settings after the first set of style arrays.
    qint8 scriptByte = 0;
    qint8 linkByte = 0;
    // Zero means that the document has no data part. The closing part is still read then,
    // according to the option bytes.
    qint8 dataByte = 0;
    quint8 o1 = 0, o2 = 0, o3 = 0;
    bool hasSecondPicture = false;
};

// Serves a single read: the head, the variable slots and the remembered fits build up during it
// and are not reset. It owns neither the window nor the stream, and both must outlive it.
class BodyReaderV7
{
public:
    // The plot is dereferenced here, so the window and its plot must have been tested for null
    // beforehand. m_settings refers into m_plot and relies on m_plot being declared first.
    BodyReaderV7(PlotWindow *window, QDataStream &in, int version)
        : m_window(window), m_plot(*window->plot()), m_settings(m_plot.settings), m_in(in), m_version(version)
    {
    }

    // True on failure.
    bool read()
    {
        // The old content goes before anything is read, so values the document does not store keep
        // their defaults. A failed read therefore does not bring the earlier plot back.
        m_plot.resetForLegacyRead();
        m_settings.resetToDefaults();
        m_plot.releaseOwnDataWindows();
        m_plot.dataSelection.reset();
        // This copy of the defaults stays unchanged during the read. copyDefaultAttributes and
        // setKindAttributes draw on it even after the settings' own attributes have been
        // overwritten.
        for (int k = 0; k < LabelKindCount; ++k)
            m_defaults[k] = defaultLabelAttributes(k);
        m_settings.labelKindAttributes.resize(LabelKindCount);
        for (int k = 0; k < LabelKindCount; ++k)
            m_settings.labelKindAttributes[k] = m_defaults[k];

        // The head comes first because the later parts take their counts, flags and plot type from
        // it. The axis fixes follow at once, before the y2 record and the later limits are laid
        // over them.
        readHead();
        fixAxesOfHead();
        readPicturesAndMarks();
        if (m_version == OlderPlotReaderV7::FirstVersion)
            fillVariableSlots();
        // The main group has to be there before labels and shapes are placed in it or in front of
        // it.
        if (m_plot.items.ensurePlotDataObject() < 0)
            return true;
        if (readLabels())
            return true;
        readShapesAndLines();
        readPieAndAxes();
        readVersionPart();
        // A failure here does not return at once: the alignments and the window are still brought
        // up to date, while the closing part is left unread.
        bool failed = readDataPart();
        setAlignments();
        if (!failed) {
            readClosingPart();
            finish();
        } else {
            // The limits from before the zoom come from the closing part, which was not read, so
            // the plot must not count as zoomed.
            m_settings.zoomed = false;
        }
        updateWindow();
        // Some reads have no check of their own behind them. The final status catches a stream
        // that ran short there.
        return failed || m_in.status() != QDataStream::Ok;
    }

private:
    bool has(quint8 flags, quint8 bit) const { return flags & bit; }
    bool fineLines() const { return has(m_head.o2, O2FineLines); }
    int plotType() const { return m_settings.plotType; }

    // Items 1 to 56.
    void readHead()
    {
        // Values that a setting can take directly are stored at once; those that steer later parts
        // go to m_head. Words with no use here are still read or skipped, because each field is
        // found only by its position.
        QDataStream &in = m_in;
        HeadV7 &h = m_head;
        PlotSettings &s = m_settings;
        GeneralPlotOptions &g = s.generalOptions;
        PlotDimensions &d = s.dimensions;
        AxisOptions &axes = s.axes;

        h.firstPictureBytes = readLegacyInt32(in);
        MacRect rects[3];
        readMacRects(in, rects, 3);
        // The rectangles are checked before use, so that a document cut short is reported as such
        // and not judged by whatever the failed reads left behind.
        checkLegacyStream(in);
        const QRectF page = rects[0].toRectF();
        // The page's corner moves to the origin and the inner rectangle moves with it. With a page
        // starting at (-30, -40), both shift by (30, 40). The third rectangle is kept as stored.
        const QPointF shift = -page.topLeft();
        const QRectF moved[3] = {page.translated(shift), rects[1].toRectF().translated(shift), rects[2].toRectF()};
        // A rectangle turned inside out is no page the plot can take.
        for (const QRectF &r : moved) {
            if (!PlotDimensions::usablePageRect(r))
                throwDamagedStream();
        }
        d.canvasRect = moved[0];
        d.pageRect = moved[0];
        d.innerRect = moved[1];
        d.plotUnitRect = moved[2];

        readLegacyInt16(in);
        h.colourDefault = readLegacyInt16(in);
        h.lineDefault = readLegacyInt16(in);
        h.markerSize = readLegacyInt16(in);
        g.defaultMarkerSize = h.markerSize;
        const QVector<qint16> a = readLegacyInt16s(in, FirstVariables);
        const QVector<qint16> b = readLegacyInt16s(in, FirstVariables);
        LegacyPlotFlagsV7 flags;
        readLegacyPlotFlagsV7(in, flags);
        flags.applyTo(axes);
        const QVector<qint16> c = readLegacyInt16s(in, FirstVariables);
        // These styles count for version 7. Later versions replace them in readVersionPart with
        // arrays of twenty. The remainder turns colour 10 into 2, and the line and the fill share
        // the result.
        for (int j = 0; j < FirstVariables && j < s.variables.size(); ++j) {
            VariableSettings::Style &style = s.variables[j].style;
            style.fillPattern = a.at(j);
            style.markerType = b.at(j);
            style.lineColor = qint16(c.at(j) % 8);
            style.fillColor = style.lineColor;
        }
        readLegacyInt16(in);
        h.markPoints = readLegacyInt16(in);
        h.labelCount = readLegacyInt16(in);
        skipLegacyBytes(in, 24);
        // The plot type is set here, before the formats, because much of what follows branches on
        // it through plotType().
        s.setPlotType(readLegacyInt16(in));
        for (Axis *axis : {&axes.xAxis, &axes.yAxis}) {
            LegacyNumberFormatV7 format;
            readLegacyNumberFormatV7(in, format);
            format.applyTo(axis->labelFormat);
        }
        // The document stores styles for kinds 0 to 6 here. Kinds 7 to 9 can be read later, when
        // their flags or the data part are present.
        for (int k = 0; k < 7; ++k) {
            LegacyTextStyleRecord style;
            readLegacyTextStyleRecord(in, style);
            setKindAttributes(k, style);
        }
        // Kinds 7 and 10 start from the built-in attributes of kinds 1 and 3, not from the styles
        // just read for those kinds.
        copyDefaultAttributes(7, 1);
        copyDefaultAttributes(10, 3);
        skipLegacyBytes(in, 24);
        h.axisColour = colourOf(readLegacyInt16(in));
        h.axisLabelColour = colourOf(readLegacyInt16(in));
        g.backgroundColor = colourOf(readLegacyInt16(in));
        h.shapeCount = readLegacyInt16(in);
        h.lineCount = readLegacyInt16(in);
        axes.xAxis.position.reverseDirection = readLegacyInt16(in) != 0;
        axes.yAxis.position.reverseDirection = readLegacyInt16(in) != 0;
        readLegacyInt16(in);
        g.interiorColor = colourOf(readLegacyInt16(in));
        axes.xAxis.majorTics.insideTicks = readLegacyInt16(in) != 0;
        axes.yAxis.majorTics.insideTicks = readLegacyInt16(in) != 0;
        axes.xAxis.minorTics.insideTicks = readLegacyInt16(in) != 0;
        axes.yAxis.minorTics.insideTicks = readLegacyInt16(in) != 0;
        // The grid setting is a number, so any nonzero word is brought to 1.
        axes.xAxis.minorTics.grid = readLegacyInt16(in) != 0 ? 1 : 0;
        axes.yAxis.minorTics.grid = readLegacyInt16(in) != 0 ? 1 : 0;
        for (Axis *axis : {&axes.xAxis, &axes.yAxis}) {
            // The two words of an axis stand together, so both are taken before the next axis: a
            // pair of 0 and 0 gives placement 1 and every tick labelled.
            const qint16 first = readLegacyInt16(in);
            const qint16 second = readLegacyInt16(in);
            axis->position.labelPlacement = placementOf(first);
            axis->position.everyNth = everyNthOf(second);
        }
        h.secondAxes = readLegacyInt16(in);
        h.hasY2Axis = readLegacyInt16(in);
        // One stored word feeds both swap flags, which therefore agree after the read.
        const bool swapped = readLegacyInt16(in) != 0;
        axes.axesSwapped = swapped;
        axes.secondSwapFlag = swapped;
        h.hasTickSizes = readLegacyInt16(in);
        h.markerByte = readLegacyInt8(in);
        g.columnOffset = readLegacyInt16(in);
        skipLegacyBytes(in, 1);
        // The byte has the opposite sense of the setting: zero means that the frame is drawn.
        g.drawColumnFrame = readLegacyInt8(in) == 0;
        g.blackColumnFrame = true;
        g.showPieValues = false;
        h.scriptByte = readLegacyInt8(in);
        h.linkByte = readLegacyInt8(in);
        h.dataByte = readLegacyInt8(in);
        h.o1 = quint8(readLegacyInt8(in));
        s.legacyClearedFlag = false;
        h.o2 = quint8(readLegacyInt8(in));
        // The length sits between the second and the third option byte. If it were read later, the
        // third byte would be taken from its first byte.
        if (has(h.o2, O2SecondPicture)) {
            h.secondPictureBytes = readLegacyInt32(in);
            h.hasSecondPicture = true;
        }
        h.o3 = quint8(readLegacyInt8(in));
        g.adjustLogBaseline = true;
        skipLegacyBytes(in, h.hasSecondPicture ? HeaderSkipWithSecondPicture : HeaderSkipBytes);
        checkLegacyStream(in);

        // The option bytes are turned into settings after the stream check, so no flag comes from
        // a head that was cut short.
        g.breakLinesAtMissingData = has(h.o1, O1BreakLines);
        s.hideTitle = has(h.o1, O1HideTitle);
        s.showValues = has(h.o2, O2LimitWords);
    }

    // The conversion gets the default font family of the kind, and the kind number is then written
    // over whatever the record gave. The kind must be below LabelKindCount, since it indexes both
    // lists.
    void setKindAttributes(int kind, const LegacyTextStyleRecord &style)
    {
        LAttributes attributes = style.toAttributesV7(m_defaults[kind].fontFamily);
        attributes.labelKind = qint16(kind);
        m_settings.labelKindAttributes[kind] = attributes;
    }

    // Copies from the untouched defaults, so styles already read for the source kind have no
    // influence.
    void copyDefaultAttributes(int to, int from)
    {
        LAttributes attributes = m_defaults[from];
        attributes.labelKind = qint16(to);
        m_settings.labelKindAttributes[to] = attributes;
    }

    // What the head says of the axes once it is read.
    void fixAxesOfHead()
    {
        PlotSettings &s = m_settings;
        GeneralPlotOptions &g = s.generalOptions;
        AxisOptions &axes = s.axes;
        // The order matters: the x axis takes the y axis's minor tics as its major ones before the
        // y minor grid is cleared. Its major tics thus keep the grid setting that the y axis is
        // about to lose.
        if (plotType() == PlotType8) {
            axes.xAxis.position.labelPlacement = AxisPosition::NoLabels;
            axes.xAxis.majorTics = axes.yAxis.minorTics;
            axes.xAxis.minorTics.grid = 0;
            axes.xAxis.minorTics.tickMode = ATics::AutomaticTicks;
            axes.yAxis.minorTics.grid = 0;
            axes.yAxis.position.scaleType = AxisPosition::LinearScale;
            g.polarDirection = 0;
            g.polarReferenceAngle = 0;
        }
        for (Axis *axis : {&axes.xAxis, &axes.yAxis}) {
            // Limit flags of 0 make the anchor automatic. The anchor starts at the minimum just
            // read, so for date axes convertDateAxes has to convert it too.
            axis->limits.anchorAutomatic = axis->limits.flags == 0;
            axis->limits.anchor = axis->limits.minimum;
            axis->position.axisFlags = 0;
        }
        if (m_head.secondAxes != 0) {
            axes.x2Axis.setNoAxis();
            axes.y2Axis.setNoAxis();
            if (plotType() == PlotType8 && g.polarGridType == 1) {
                axes.xAxis.setNoAxis();
                axes.yAxis.setNoAxis();
            }
        } else {
            axes.x2Axis.position.axisFlags = 0;
            axes.y2Axis.position.axisFlags = 0;
        }
        // A missing axis colour switches off all four axes. The fallback then gives the later
        // steps a real palette index; plot type 6 keeps the mark until finish.
        if (m_head.axisColour == NoColour) {
            for (Axis *axis : {&axes.xAxis, &axes.yAxis, &axes.x2Axis, &axes.y2Axis})
                axis->setNoAxis();
            if (plotType() != PlotType6)
                m_head.axisColour = FallbackColour;
        }
        // Three steps that build on each other: the x link comes from the link byte, the y link
        // follows it unless its own option bit is set, and plot type 8 overrides the y link last.
        axes.xLink.linkMode = m_head.linkByte == 0 ? ALink::TicksNoLabels : ALink::NoTicksNoLabels;
        axes.yLink.linkMode = has(m_head.o1, O1YLinkMode) ? qint16(ALink::TicksAndLabels) : axes.xLink.linkMode;
        if (plotType() == PlotType8)
            axes.yLink.linkMode = ALink::NoTicksNoLabels;
    }

    // Items 57 to 59.
    void readPicturesAndMarks()
    {
        QDataStream &in = m_in;
        // The pictures lie one behind the other right after the head, the first one first, each as
        // long as the head said.
        if (m_head.firstPictureBytes > 0)
            m_plot.pictureUnderMarkers = readLegacyBytes(in, m_head.firstPictureBytes);
        if (m_head.hasSecondPicture && m_head.secondPictureBytes > 0)
            m_plot.pictureOverMarkers = readLegacyBytes(in, m_head.secondPictureBytes);
        const qint16 n = m_head.markPoints;
        // The points are stored as three separate arrays, not point by point. The count is tested
        // before the arrays are made: 100 points need 600 bytes.
        if (n > 0) {
            checkStreamCount(in, n, MarkPointBytes, MaxMarkPoints);
            const QVector<qint16> xs = readLegacyInt16s(in, n);
            const QVector<qint16> ys = readLegacyInt16s(in, n);
            const QVector<qint16> variables = readLegacyInt16s(in, n);
            QVector<PlotMarkPoint> &marks = m_plot.markPoints;
            marks.reserve(n);
            for (int i = 0; i < n; ++i)
                marks.append(PlotMarkPoint(xs.at(i), ys.at(i), variables.at(i)));
        }
    }

    // Version 7 numbers the value labels through the variables' markers.
    void fillVariableSlots()
    {
        // The last digit of a marker type leads to the variable that uses it. When two variables
        // share a digit, as types 3 and 13 do, the later variable wins. Digits that no variable
        // uses lead to variable 0.
        m_slots.fill(0);
        for (int j = 0; j < FirstVariables && j < m_settings.variables.size(); ++j) {
            const int r = m_settings.variables.at(j).style.markerType % 10;
            // The remainder of a negative marker type can be negative and must not be used as an
            // index.
            if (r >= 0)
                m_slots[r] = qint16(j);
        }
    }

    // The group of the subtype in the parent, made at its end when missing;
    // -1 when it cannot be made.
    int groupIn(int parent, int subtype, bool withLegendBox)
    {
        // A negative parent is passed on as -1, so calls can be nested and a failure of the inner
        // one needs no test of its own.
        PlotItemList &items = m_plot.items;
        if (parent < 0)
            return -1;
        for (int c : items.children(parent)) {
            const GroupObject *g = items.groupObjectOf(c);
            if (g && g->groupType == subtype)
                return c;
        }
        // The legend box is added together with a new group. Further labels of the same legend
        // find the group in the loop above and do not get a second box.
        const int made = items.addGroupItem(parent, -1, subtype, -1);
        if (made >= 0 && withLegendBox)
            m_plot.addLegendBox(made);
        return made;
    }

    // The group a label of the kind goes into; -1 when it cannot be made.
    int groupForLabel(PlotLabel &label)
    {
        // The label is taken by reference because one branch changes its variable, so this has to
        // run before the label is added.
        const int main = m_plot.items.findMainGroup();
        switch (label.kind) {
        case 0:
            // In version 9 documents without fine lines, a kind 0 label with this mark is placed
            // as a builder label. Its variable is set to 50 to agree with the subtype of its
            // group.
            if (m_version == 9 && label.variable == SecondLegendVariable && !fineLines()) {
                label.variable = BuilderLabelFirstOwn;
                return groupIn(groupIn(main, GroupObject::BuilderLabels, false), BuilderLabelFirstOwn, false);
            }
            return PlotItemList::kRoot;
        case 1:
            return groupIn(main, GroupObject::Legend, true);
        case 2:
            return groupIn(main, GroupObject::YTicks, false);
        case 3:
            return groupIn(main, GroupObject::XTicks, false);
        case 4:
            // Fit equations and user labels get their groups in the root, beside the main group,
            // whereas tick labels and legends go inside it.
            return groupIn(PlotItemList::kRoot, GroupObject::FitEquations, false);
        case 5:
            return groupIn(main, GroupObject::Y2Ticks, false);
        case 6:
            return groupIn(PlotItemList::kRoot, GroupObject::UserGroup, false);
        case 7:
            return groupIn(main, GroupObject::SecondLegend, true);
        case 8:
            return main;
        case 9: {
            // Variable 3 gives subtype 83 and variable 55 stays 55. The label keeps its stored
            // variable; just the group's subtype is shifted.
            const int s = label.variable < BuilderLabelFirstOwn ? label.variable + BuilderLabelBase : label.variable;
            return groupIn(groupIn(main, GroupObject::BuilderLabels, false), s, false);
        }
        default:
            return PlotItemList::kRoot;
        }
    }

    // Item 60; true on failure.
    bool readLabels()
    {
        QDataStream &in = m_in;
        PlotItemList &items = m_plot.items;
        // A negative count is treated as no labels, which is a success and not a damaged record.
        const int k = qMax<int>(0, m_head.labelCount);
        if (k == 0)
            return false;
        checkStreamCount(in, k, LegacyLabelRecordV7::bytesOfVersion(m_version), PlotItemList::kLabelLimit);
        // Asks for enough room to have one place more than there are records: with 50 places and
        // 60 records it asks for 11.
        if (k >= items.labels.size() && items.growLabelList(k - items.labels.size() + 1))
            return true;
        const bool countDown = plotType() == PlotType3 || plotType() == PlotType6 || m_settings.isBarFamilyType();
        int valueLabels = 0;
        for (int i = 0; i < k; ++i) {
            LegacyLabelRecordV7 record;
            readLegacyLabelRecordV7(in, record, m_version);
            // The record has been read in full, so the stream stays in step. Its number is passed
            // over, as the label added below goes in with the record's number i.
            if (!record.isLabel())
                continue;
            // The stored kind is held within the table before it indexes the attributes, so an odd
            // value in the file cannot reach outside it.
            const int kind = qBound(0, int(record.kind()), LabelKindCount - 1);
            PlotLabel label = record.toLabel(m_settings.labelKindAttributes.at(kind));
            if (m_version == OlderPlotReaderV7::FirstVersion) {
                if (label.kind == 1) {
                    ++valueLabels;
                    // Version 7 value labels are numbered in file order: 1, 2, 3 and so on, or
                    // -98, -97, -96 for the plot types chosen by countDown.
                    label.variable = qint16(countDown ? valueLabels - 99 : valueLabels);
                } else if (label.kind == 4) {
                    // A fit equation names its variable by marker type, so 13 looks up slot 3.
                    // This relies on fillVariableSlots having run first; a negative remainder
                    // falls back to variable 0.
                    const int r = label.variable % 10;
                    label.variable = r >= 0 ? m_slots.at(r) : qint16(0);
                }
            }
            const int group = groupForLabel(label);
            if (group < 0)
                return true;
            if (items.addLabelItem(label, i, group, -1, -1, false) < 0)
                return true;
        }
        return false;
    }

    // Items 61 and 62: before the main group in the root's order.
    void readShapesAndLines()
    {
        QDataStream &in = m_in;
        PlotItemList &items = m_plot.items;
        const qint16 background = m_settings.generalOptions.backgroundColor;
        const int shapes = qMax<int>(0, m_head.shapeCount);
        // The count is tested against the stream and the object limit before the loop, so a false
        // count cannot start a long run of reads.
        checkStreamCount(in, shapes, ShapeRecordBytes, PlotItemList::kObjectLimit);
        for (int i = 0; i < shapes; ++i) {
            LegacyShapeRecord record;
            in >> record;
            checkLegacyStream(in);
            PlotObject holder;
            convertLegacyShapeRecord(record, holder, fineLines(), background);
            // A record that converts to nothing is dropped quietly. The main group is looked up
            // for each object, because inserting in front of it may change its place in the order.
            if (holder.hasObject())
                items.addObjectItem(holder, PlotItemList::kRoot, items.findMainGroup(), -1, false);
        }
        const int lines = qMax<int>(0, m_head.lineCount);
        // Lines follow the shapes directly and are placed by the same rule, so among objects in
        // front of the main group the file's order, shapes then lines, is the order of insertion.
        checkStreamCount(in, lines, LegacyLineRecord::Bytes, PlotItemList::kObjectLimit);
        for (int i = 0; i < lines; ++i) {
            LegacyLineRecord record;
            in >> record;
            checkLegacyStream(in);
            PlotObject holder;
            convertLegacyLineRecord(record, holder, fineLines(), m_settings.arrowHeads);
            if (holder.hasObject())
                items.addObjectItem(holder, PlotItemList::kRoot, items.findMainGroup(), -1, false);
        }
    }

    // Items 63 to 65.
    void readPieAndAxes()
    {
        QDataStream &in = m_in;
        PlotSettings &s = m_settings;
        AxisOptions &axes = s.axes;
        LegacyPieRecord pie;
        // The pie record is read whatever the plot type is. Just its form depends on the version,
        // and choosing the wrong one would misplace the axis record behind it.
        const bool first = m_version == OlderPlotReaderV7::FirstVersion;
        readLegacyPieSettings(in, pie, first ? LegacyPieRecord::Form10 : LegacyPieRecord::Form20);
        s.pie = pie.toPieInfo();
        // Without this record the y2 axis keeps what the defaults and fixAxesOfHead gave it. With
        // it, limits, tics, format and position are replaced and the axis flags are cleared.
        if (m_head.hasY2Axis != 0) {
            LegacyAxisV7 record;
            readLegacyAxisV7(in, record);
            Axis &y2 = axes.y2Axis;
            y2.limits = record.toLimits();
            y2.majorTics = record.toTics(0);
            y2.minorTics = record.toTics(1);
            y2.labelFormat = record.toLabelFormat();
            y2.position.scaleType = record.words[0] != 0 ? AxisPosition::Log10Scale : AxisPosition::LinearScale;
            y2.position.reverseDirection = record.words[1] != 0;
            y2.position.labelPlacement = record.trailing[0];
            y2.position.everyNth = everyNthOf(record.trailing[1]);
            y2.position.axisFlags = 0;
        }
        // A text style record serves here as a container for sizes: its fields give tick lengths,
        // thicknesses and the error bar length, not text attributes.
        if (m_head.hasTickSizes != 0) {
            LegacyTextStyleRecord ticks;
            readLegacyTextStyleRecord(in, ticks);
            const std::array<qint16, 4> sizes = copyLegacyTickSizes(ticks);
            axes.majorInsideTickLength = sizes[0];
            axes.majorOutsideTickLength = sizes[1];
            axes.minorInsideTickLength = sizes[2];
            axes.minorOutsideTickLength = sizes[3];
            // The axis thickness has a floor of 100, so 40 becomes 100. The line thickness below
            // is treated differently: 40 is kept and just values under 1 become 100.
            axes.axisThickness = qMax<qint16>(ticks.textSetting, 100);
            s.generalOptions.lineThickness = ticks.flags < 1 ? qint16(100) : ticks.flags;
            s.generalOptions.errorBarLength = ticks.kind;
        }
    }

    // Item 66.
    void readVersionPart()
    {
        // Version 7 documents have nothing stored at this place, so the function must return
        // without touching the stream.
        if (m_version == OlderPlotReaderV7::FirstVersion) {
            setVersion7Defaults();
            return;
        }
        QDataStream &in = m_in;
        PlotSettings &s = m_settings;
        // The file keeps one property for twenty variables, then the next property. The arrays are
        // therefore read whole and spread over the variables afterwards.
        std::array<QVector<qint16>, StyleArrays> first;
        for (QVector<qint16> &array : first)
            array = readLegacyInt16s(in, StyleVariables);
        // Stored in hundredths: 35 becomes 0.35.
        if (m_head.scriptByte) {
            s.labelOptions.superscriptOffset = readLegacyInt16(in) / 100.0;
            s.labelOptions.scriptSize = readLegacyInt16(in) / 100.0;
            skipLegacyBytes(in, 2);
        }
        std::array<QVector<qint16>, StyleArrays> second;
        if (has(m_head.o1, O1SecondStyles)) {
            for (QVector<qint16> &array : second)
                array = readLegacyInt16s(in, StyleVariables);
        } else {
            // Without a second set the fit curves share the first one, apart from the marker mode
            // in array 5, which is set to 0.
            second = first;
            second[5].fill(0);
        }
        checkLegacyStream(in);
        // Colours and line widths are converted after the second set has been filled. Converting
        // the first set before the copy would send the copied codes through the conversion twice.
        for (auto *arrays : {&first, &second}) {
            for (qint16 &v : (*arrays)[1])
                v = qint16(legacyColorToPaletteIndexZeroBased(v));
            for (qint16 &v : (*arrays)[4])
                v = qint16(legacyStyleCodeToCurrent(v));
        }
        // Overwrites the fill pattern, marker type and colours that the head set for the first ten
        // variables.
        for (int j = 0; j < StyleVariables && j < s.variables.size(); ++j) {
            setStyle(s.variables[j].style, first, j);
            setStyle(s.variables[j].fitStyle, second, j);
        }
        if (has(m_head.o1, O1LegendAttributes)) {
            for (int kind : {7, 8}) {
                LegacyTextStyleRecord style;
                readLegacyTextStyleRecord(in, style);
                setKindAttributes(kind, style);
            }
        }
        if (has(m_head.o1, O1TickThickness))
            s.axes.tickThickness = readLegacyInt16(in);
        // A shape record serves as the carrier of attributes and adds no object to the plot. The
        // legend boxes take the attributes as well, so this comes after readLabels, which adds
        // those boxes.
        if (has(m_head.o1, O1PlotAttributes)) {
            LegacyShapeRecord record;
            in >> record;
            checkLegacyStream(in);
            PlotObject holder;
            convertLegacyShapeRecord(record, holder, fineLines(), s.generalOptions.backgroundColor);
            if (holder.hasObject()) {
                m_plot.drawingAttributes = holder.object()->attributes;
                m_plot.setLegendBoxAttributes(m_plot.drawingAttributes);
            }
        }
        // The word behind the record belongs to it. The stream is checked before the pair is made
        // into a table, so a partial record never becomes one.
        if (has(m_head.o2, O2GeneralFit)) {
            LegacyGeneralFitRecord record(1);
            readLegacyGeneralFitRecord(in, record);
            const qint16 w = readLegacyInt16(in);
            checkLegacyStream(in);
            m_plot.generalFits = singleLegacyFitTable(record, w);
        }
        if (has(m_head.o2, O2NumberFormats)) {
            // These formats are laid over those already set from the head and the y2 record, so
            // this has to follow both.
            for (Axis *axis : {&s.axes.xAxis, &s.axes.yAxis, &s.axes.y2Axis}) {
                LegacyLabelFormatV7 format;
                readLegacyLabelFormatV7(in, format);
                format.applyTo(axis->labelFormat);
            }
        }
        checkLegacyStream(in);
        // The x2 axis has no format of its own in the file. The copy comes last so that it
        // includes the format just applied to the x axis.
        s.axes.x2Axis.labelFormat = s.axes.xAxis.labelFormat;
    }

    // Expects colours and widths already converted. One colour array feeds both line and fill, and
    // the marker number is not stored in the file, so it is fixed at 5.
    static void setStyle(VariableSettings::Style &style, const std::array<QVector<qint16>, StyleArrays> &arrays, int j)
    {
        style.fillPattern = arrays[2].at(j);
        style.markerType = arrays[0].at(j);
        style.lineColor = arrays[1].at(j);
        style.fillColor = arrays[1].at(j);
        style.lineStyle = arrays[3].at(j);
        style.lineWidth = arrays[4].at(j);
        style.markerMode = arrays[5].at(j);
        style.markerSize = arrays[6].at(j);
        style.markerNumber = 5;
    }

    void setVersion7Defaults()
    {
        // Markers need both a marker plot type, 5 or 13, and a nonzero marker byte. Otherwise the
        // line word chooses between a fixed number of markers and none.
        const bool markers = isMarkerType(plotType()) && m_head.markerByte != 0;
        for (int j = 0; j < FirstVariables && j < m_settings.variables.size(); ++j) {
            VariableSettings &v = m_settings.variables[j];
            v.style.markerMode = markers ? VariableSettings::AllMarkers
                                         : (m_head.lineDefault != 0 ? VariableSettings::FixedNumber
                                                                    : VariableSettings::NoMarkers);
            v.style.markerSize = m_head.markerSize;
            v.style.markerNumber = 5;
            v.fitStyle.markerNumber = 5;
            v.style.lineWidth = 0;
            v.fitStyle.lineWidth = 0;
            if (markers)
                v.style.lineStyle = 8;
            // A zero colour word replaces the colours the head took from its own array; any other
            // value leaves them as they are.
            if (m_head.colourDefault == 0) {
                v.style.lineColor = v.style.fillColor = FallbackColour;
                v.fitStyle.lineColor = v.fitStyle.fillColor = FallbackColour;
            }
        }
    }

    // Item 67; true on failure.
    bool readDataPart()
    {
        if (!m_head.dataByte)
            return false;
        QDataStream &in = m_in;
        PlotSettings &s = m_settings;
        readLegacyInt16(in);
        s.showFitEquations = readLegacyInt16(in) != 0;
        // An optional block with its length in front. The length is tested against the stream
        // before the skip, so a false one is reported as damage.
        if (readLegacyInt16(in) != 0) {
            const qint32 n = readLegacyInt32(in);
            checkLegacyStream(in);
            checkStreamCount(in, n, 1);
            skipLegacyBytes(in, n);
        }
        LegacyDataSelectionRecord stored;
        readLegacyDataSelection(in, stored, LegacyDataSelectionRecord::Form2);
        // The selection still refers to data windows by their old ids. It is held back here until
        // the windows exist and mapSelection can translate it.
        PlotDataSelection selection = convertLegacyDataSelection(stored);
        skipLegacyBytes(in, 10);
        readLegacyInt16(in);
        s.generalOptions.probabilityScale = readLegacyInt16(in) != 0 ? 1 : 0;
        skipLegacyBytes(in, StyleVariables * 4);
        checkLegacyStream(in);
        const bool columnOrBar = plotType() == 10 || plotType() == 14;
        // The stream holds twenty records whatever the size of the settings' list. Each one is
        // read, even if it has no place to go, to keep the stream in step.
        for (int j = 0; j < StyleVariables; ++j) {
            LegacyErrorBarV7 record;
            readLegacyErrorBarV7(in, record);
            if (j < s.errorBars.size())
                s.errorBars[j] = record.toEBar(j, columnOrBar);
        }
        LegacyTextStyleRecord style;
        readLegacyTextStyleRecord(in, style);
        // This is the last style read for kind 7, so it wins over the default copy and over the
        // one from readVersionPart. setAlignments may still change its alignment.
        setKindAttributes(7, style);
        LegacyLimitsV7 ranges;
        readLegacyLimitsV7(in, ranges);
        // The file has three ranges for four axes: x2 shares the first one with x.
        ranges[0].applyWorkingLimits(s.axes.xAxis.limits);
        ranges[1].applyWorkingLimits(s.axes.yAxis.limits);
        ranges[2].applyWorkingLimits(s.axes.y2Axis.limits);
        ranges[0].applyWorkingLimits(s.axes.x2Axis.limits);
        s.dimensions.xAxisLength = readLegacyInt16(in);
        s.dimensions.yAxisLength = readLegacyInt16(in);
        // At least two points are kept, so a stored 0 or a negative value becomes 2.
        s.fitPointCount = qBound<qint32>(2, readLegacyInt16(in), 1000000);
        s.hideLegend = readLegacyInt16(in) != 0;
        readLegacyInt16(in);
        s.polynomialOrder = readLegacyInt16(in);
        s.smoothingFactor = readLegacyInt16(in);
        const qint16 count = readLegacyInt16(in);
        checkLegacyStream(in);
        // The axis lengths have just been read, so the page geometry is set from them before the
        // data windows are made.
        m_plot.setPageGeometry(s.dimensions, false);
        const int windows = qMax<int>(0, count);
        // At most 200 windows are accepted, and the count is tested against the bytes left before
        // the first one is made.
        checkStreamCount(in, windows, WindowEntryBytes, MaxDataWindows);

        // Keeps hold of the windows made in this part. Both ways of failing, the return value and
        // the exception, close them again, and the exception is passed on to the caller.
        OlderPlotDataWindows made(m_plot);
        bool failed = false;
        try {
            for (int w = 0; w < windows && !failed; ++w)
                failed = readDataWindow(made);
        } catch (...) {
            made.closeAll();
            throw;
        }
        if (failed) {
            made.closeAll();
            // The remembered fits point into windows that have just been closed.
            m_fits.clear();
            return true;
        }
        // Translating needs the old ids of all windows, so it waits until the loop is complete;
        // the plot gets the selection after that.
        made.mapSelection(selection);
        m_plot.dataSelection = selection;
        return false;
    }

    // One private data window; true on failure.
    bool readDataWindow(OlderPlotDataWindows &windows)
    {
        QDataStream &in = m_in;
        const QString name = OlderPlotDataWindows::readCopyName(in);
        const qint16 oldId = readLegacyInt16(in);
        qint16 range[4];
        readInt16s(in, range, 4);
        // Without a range word the bounds themselves tell: a range exists when one of the two
        // pairs grows, so 2, 2, 0, 5 counts and four zeros do not. With the option bit, the stored
        // word overrides this test.
        bool hasRange = range[1] > range[0] || range[3] > range[2];
        if (has(m_head.o2, O2HasRangeWord))
            hasRange = readLegacyInt16(in) != 0;
        checkLegacyStream(in);

        DataWindow *window = windows.readWindow(in, name, oldId);
        if (!window)
            return true;
        if (hasRange)
            selectPlotDataRange(window, range[0], range[1], range[2], range[3]);

        // The option bit decides the length of each fit record, so it has to reach the record
        // reader itself.
        const bool tail = has(m_head.o3, O3FitTail);
        const bool remember = has(m_head.o2, O2Tables);
        OlderPlotDataWindows::readFits(
            in, window, [tail](QDataStream &s, LegacyFitRecord &r) { readLegacyFitV7(s, r, tail); },
            [&](int column, const ColumnCurveFit &fit) {
                // A fit is remembered when tables follow and it is of kind 1 or a general fit. At
                // this point its item id is still a table number from the file; addTable replaces
                // it with the place of the object made.
                if (remember && (fit.kind == 1 || fit.isGeneralFit()))
                    m_fits.append(RememberedFit{window, column, fit.kind, fit.itemId});
            });
        return false;
    }

    // Without the own-alignment bit the older release aligned these kinds.
    void setAlignments()
    {
        // With the bit set, the alignments read from the document stand. Otherwise they are
        // replaced after the data part, which may have read kind 7 anew, and the remaining kinds
        // keep theirs.
        if (has(m_head.o1, O1OwnAlignment))
            return;
        QVector<LAttributes> &kinds = m_settings.labelKindAttributes;
        for (int k : {2, 7})
            kinds[k].alignment = LAttributes::AlignRight;
        for (int k : {3, 4, 8, 10})
            kinds[k].alignment = LAttributes::AlignCentre;
    }

    // Item 68.
    void readClosingPart()
    {
        QDataStream &in = m_in;
        PlotSettings &s = m_settings;
        if (has(m_head.o2, O2Tables)) {
            const int tables = qMax<int>(0, readLegacyInt16(in));
            checkLegacyStream(in);
            // Each table needs at least the four bytes of its own length, which is the size the
            // count is tested with.
            checkStreamCount(in, tables, 4, MaxTables);
            for (int t = 0; t < tables; ++t) {
                const qint32 length = readLegacyInt32(in);
                checkLegacyStream(in);
                // An empty entry makes no table but still uses up its number, so the links of the
                // fits to later tables stay right.
                if (length >= 1)
                    addTable(readLegacyBytes(in, length), t);
            }
        }
        if (has(m_head.o2, O2FitLabelAttributes)) {
            LegacyTextStyleRecord style;
            readLegacyTextStyleRecord(in, style);
            setKindAttributes(9, style);
        }
        if (has(m_head.o3, O3ExtraFormat)) {
            LegacyNumberFormatV7 number;
            readLegacyNumberFormatV7(in, number);
            // The number format builds the whole label format first and the second record is
            // applied over it. In the other order the assignment would wipe out the second record.
            s.valueLabelFormat = number.toLabelFormat();
            LegacyLabelFormatV7 format;
            readLegacyLabelFormatV7(in, format);
            format.applyTo(s.valueLabelFormat);
        }
        // The limits are stored whether or not the plot is zoomed, so they are read in both cases;
        // the word in front says whether they are in use.
        if (has(m_head.o3, O3SecondLimits)) {
            s.zoomed = readLegacyInt16(in) != 0;
            LegacyLimitsV7 limits;
            readLegacyLimitsV7(in, limits);
            ALimits *sets[3] = {&s.preZoomLimits.x, &s.preZoomLimits.y, &s.preZoomLimits.y2};
            for (int i = 0; i < 3; ++i) {
                ALimits &l = *sets[i];
                l.minimum = l.workingMinimum = double(limits[i].minimum);
                l.maximum = l.workingMaximum = double(limits[i].maximum);
                const qint16 word = limits[i].word;
                // With the option bit the word holds the flags themselves. Without it the word is
                // a plain yes or no, so 1 becomes 3 and 0 stays 0.
                l.flags = has(m_head.o2, O2LimitWords) ? word : qint16(word != 0 ? 3 : 0);
            }
            s.preZoomLimits.x2 = s.preZoomLimits.x;
        } else {
            s.zoomed = false;
        }
    }

    // A table record of the closing part as a table object at the end of
    // the root group; the fits it shows are linked to the new object.
    void addTable(const QByteArray &bytes, int number)
    {
        const MacTableRecord record = MacTableRecord::fromBytes(bytes, false);
        const ZPTable table = MacTableConversion::toTable(record, m_fonts);
        // A record without cells leaves no object, and fits that name its number are not changed.
        if (table.isEmpty())
            return;
        auto *object = new TableObject(record.position.toPointF(), table, ObjectAttributes());
        object->computeTableLayout(m_plot.tableLabelOptions(), 72, 1);
        PlotItemList &items = m_plot.items;
        const int item = items.addObjectItem(PlotObject(object), PlotItemList::kRoot, -1, -1, false);
        // The low bit of the link flags says that the table shows fit results. Without it, a fit
        // that happens to carry the same number must not be tied to it.
        if (item < 0 || !(record.linkFlags & 1))
            return;
        // addObjectItem returns a position in the order list, while the fits need the object's own
        // index, which the order entry holds.
        const int slot = items.order.at(item).itemIndex;
        for (const RememberedFit &f : qAsConst(m_fits)) {
            if (f.link != number || !f.window)
                continue;
            Worksheet &sheet = *f.window->worksheet();
            // The column number comes from the file, so it is tested against the sheet before the
            // results of the column are asked for and dereferenced.
            if (f.column < 0 || f.column >= sheet.columnCount() || !sheet.columnHasFitResults(f.column))
                continue;
            for (ColumnCurveFit &fit : *sheet.columnFitResults(f.column)) {
                // Kind and column identify the fit; the first match in the column takes the link
                // and the search ends there.
                if (fit.kind == f.kind) {
                    fit.itemId = slot;
                    break;
                }
            }
        }
    }

    // Searches as groupIn does but makes nothing, so asking cannot create the group whose absence
    // matters.
    bool hasGroupIn(int parent, int subtype) const
    {
        const PlotItemList &items = m_plot.items;
        if (parent < 0)
            return false;
        for (int c : items.children(parent)) {
            const GroupObject *g = items.groupObjectOf(c);
            if (g && g->groupType == subtype)
                return true;
        }
        return false;
    }

    // The final steps when nothing failed.
    void finish()
    {
        PlotSettings &s = m_settings;
        AxisOptions &axes = s.axes;
        s.labelOptions.linkTextColor = true;
        // Documents without fine lines keep the pictures inside the frame and lose mark points
        // outside it. The frame is drawn in by 1 on each side first: a span of 0 to 100 accepts 1
        // to 99.
        if (!fineLines()) {
            m_plot.picturesInFrame = true;
            const QRectF frame = s.axisFrameRect().adjusted(1, 1, -1, -1);
            QVector<PlotMarkPoint> kept;
            kept.reserve(m_plot.markPoints.size());
            for (const PlotMarkPoint &p : qAsConst(m_plot.markPoints)) {
                if (frame.contains(QPointF(p.x, p.y)))
                    kept.append(p);
            }
            m_plot.markPoints.swap(kept);
        } else if (plotType() == PlotType6) {
            m_plot.pictureOverMarkers.clear();
        }

        // Hiding acts on items, so it waits until the labels and legends have been added.
        if (s.hideTitle)
            m_plot.setTitleHidden(true);
        if (s.hideLegend)
            m_plot.setLegendsHidden(true);
        m_plot.fitLegendBox(GroupObject::Legend, false);
        m_plot.fitLegendBox(GroupObject::SecondLegend, false);
        m_plot.setFitEquationsVisible(s.showFitEquations);

        // groupForLabel makes a tick group when a tick label is stored. If the document brought
        // none, the axis must say so, whatever placement the head gave.
        const int main = m_plot.items.findMainGroup();
        if (!hasGroupIn(main, GroupObject::XTicks))
            axes.xAxis.position.labelPlacement = AxisPosition::NoLabels;
        if (!hasGroupIn(main, GroupObject::YTicks))
            axes.yAxis.position.labelPlacement = AxisPosition::NoLabels;
        if (plotType() == PlotType7 && !hasGroupIn(main, GroupObject::Y2Ticks))
            axes.y2Axis.position.labelPlacement = AxisPosition::NoLabels;
        // Frames are worked out after legends have been fitted and items hidden or shown, since
        // those steps can change what a group covers.
        m_plot.items.recalcGroupFrames(PlotItemList::kRoot);

        convertDateAxes();

        s.generalOptions.drawPieFrame = true;
        s.generalOptions.markerThickness = 100;

        AxisPosition &x = axes.xAxis.position;
        // The missing-colour mark is replaced here at the latest, so axes do not end up with -1 as
        // a colour. The first colour goes to axis lines and ticks, the second to the grids.
        const qint16 c1 = m_head.axisColour == NoColour ? qint16(FallbackColour) : m_head.axisColour;
        const qint16 c2 = m_head.axisLabelColour == NoColour ? qint16(FallbackColour) : m_head.axisLabelColour;
        x.axisColor = x.majorTickColor = x.minorTickColor = c1;
        x.majorGridColor = x.minorGridColor = c2;
        x.linkTickColors = x.linkGridColors = true;
        // The document stores one pair of colours, so the other three axes copy the x axis.
        for (Axis *axis : {&axes.yAxis, &axes.x2Axis, &axes.y2Axis}) {
            AxisPosition &p = axis->position;
            p.axisColor = x.axisColor;
            p.majorTickColor = x.majorTickColor;
            p.minorTickColor = x.minorTickColor;
            p.majorGridColor = x.majorGridColor;
            p.minorGridColor = x.minorGridColor;
            p.linkTickColors = x.linkTickColors;
            p.linkGridColors = x.linkGridColors;
        }
    }

    // Axes whose column holds dates or times keep seconds, as the program
    // counts them; the older release kept day numbers.
    void convertDateAxes()
    {
        PlotSettings &s = m_settings;
        AxisOptions &axes = s.axes;
        // Ties an axis number, as dateColumnFormatForAxis takes it, to the settings and to the
        // limits from before a zoom that must be converted along with them.
        struct Target
        {
            int axis;
            Axis *settings;
            ALimits *second;
        };
        QVector<Target> targets{{0, &axes.xAxis, &s.preZoomLimits.x}, {1, &axes.yAxis, &s.preZoomLimits.y}};
        if (plotType() == PlotType7)
            targets.append({2, &axes.y2Axis, &s.preZoomLimits.y2});
        for (const Target &t : targets) {
            short code = 0;
            bool time = false;
            if (!m_plot.dateColumnFormatForAxis(t.axis, code, time))
                continue;
            // For bar-family plots the limits of x and y stay as read and just the format is set.
            // The y2 axis, present in this list for plot type 7, is converted regardless.
            if (t.axis == 2 || !s.isBarFamilyType()) {
                // Dates give kind 3 for code 1 and 4 otherwise; times give 5 and 6. The same kind
                // serves the current limits and those from before the zoom.
                const int kind = time ? (code == 1 ? 5 : 6) : (code == 1 ? 3 : 4);
                ALimits &l = t.settings->limits;
                for (double *v : {&l.minimum, &l.maximum, &l.workingMinimum, &l.workingMaximum, &l.anchor})
                    spreadsheetValueToSeconds(*v, kind);
                // The limits from before the zoom were filled by readClosingPart if the plot is
                // zoomed. The x2 set was copied from x there, before this conversion, so it is
                // copied again.
                if (s.zoomed) {
                    ALimits &z = *t.second;
                    for (double *v : {&z.minimum, &z.maximum, &z.workingMinimum, &z.workingMaximum})
                        spreadsheetValueToSeconds(*v, kind);
                    if (t.axis == 0)
                        s.preZoomLimits.x2 = s.preZoomLimits.x;
                }
            }
            if (time)
                t.settings->labelFormat.timeFormat = code;
            else
                t.settings->labelFormat.dateFormat = code;
        }
    }

    // Also runs after a failed data part, so it must not count on the later parts having been
    // read.
    void updateWindow()
    {
        m_window->setPlotScaleControlDPI(72.0);
        const AppShell *shell = appShell();
        // Without a running shell the arrow style falls back to 0.
        m_window->setArrowToolStyle(shell ? shell->defaultArrowStyle() : 0);
        m_plot.setPageGeometry(m_settings.dimensions, false);
    }

    PlotWindow *m_window;
    Plot &m_plot;
    // Refers to the settings inside m_plot, so writing here changes the plot at once.
    PlotSettings &m_settings;
    QDataStream &m_in;
    const int m_version;
    // Filled by readHead and then read by the later parts; fixAxesOfHead may still replace the
    // axis colour in it.
    HeadV7 m_head;
    std::array<LAttributes, LabelKindCount> m_defaults;
    // Filled and used for version 7 alone: the index is the last digit of a marker type, the value
    // the number of a variable.
    std::array<qint16, 10> m_slots{};
    // These documents keep no font table: the tables' cells take the
    // default family.
    MacFontTable m_fonts;
    // Carries the fits from readDataWindow to addTable. It is emptied when the windows it refers
    // to are closed after a failure.
    QVector<RememberedFit> m_fits;
};

} // namespace

namespace OlderPlotReaderV7 {

// True on failure. A missing window or plot, or a version out of range, is refused before a byte
// is read. Errors thrown for damaged records are not caught here and pass on to the caller.
bool readPlotWindowV7(PlotWindow *window, QDataStream &in, int version, bool message)
{
    Q_UNUSED(message);
    if (!window || !window->plot() || version < FirstVersion || version > LastVersion)
        return true;
    BodyReaderV7 reader(window, in, version);
    return reader.read();
}

} // namespace OlderPlotReaderV7
