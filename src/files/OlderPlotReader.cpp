/*
 * Reads the body of an older plot document straight into a plot window, its plot and the plot's
 * settings. BodyReader goes through the stream once in its stored order: head and flag bytes,
 * fonts and pictures, settings, items, further values, then the embedded data windows. The version
 * and the flag bytes F1 to F6 from the head decide which values are present and how wide they are,
 * so one wrong choice shifts all that follows. Failure comes back as true or leaves as an
 * exception from the stream checks.
 */
#include "files/OlderPlotReader.h"

#include "core/AppRecord.h"
#include "core/AppSettings.h"
#include "core/AppShell.h"
#include "core/MacFontTable.h"
#include "core/MacRect.h"
#include "core/RecentFonts.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/CarbonAttributes.h"
#include "files/CarbonObject.h"
#include "files/CarbonObjectSlot.h"
#include "files/LegacyArrowRecord.h"
#include "files/LegacyAxisPositionRecord.h"
#include "files/LegacyAxisRecord.h"
#include "files/LegacyAxisWordsRecord.h"
#include "files/LegacyBreakRecord.h"
#include "files/LegacyDataSelectionRecord.h"
#include "files/LegacyErrorBarRecord.h"
#include "files/LegacyExportOptionsRecord.h"
#include "files/LegacyFitRecord.h"
#include "files/LegacyFrameRecord.h"
#include "files/LegacyGeneralFitRecord.h"
#include "files/LegacyGeneralFitTable.h"
#include "files/LegacyLabelFormatRecord.h"
#include "files/LegacyLabelRecord.h"
#include "files/LegacyLimitsRecord.h"
#include "files/LegacyLinkRecord.h"
#include "files/LegacyOptionBlock.h"
#include "files/LegacyOrderEntry.h"
#include "files/LegacyPieRecord.h"
#include "files/LegacyPlotFlagsRecord.h"
#include "files/LegacyPointList.h"
#include "files/LegacyRangeTextRecord.h"
#include "files/LegacyScaleRecord.h"
#include "files/LegacyShortLabelRecord.h"
#include "files/LegacyTextFields.h"
#include "files/LegacyTextStyleRecord.h"
#include "files/LegacyVariableTables.h"
#include "files/LegacyVariablesRecord.h"
#include "files/OlderPlotDataWindows.h"
#include "objects/AbstractPObject.h"
#include "plot/DefaultVariableColor.h"
#include "plot/LegacyDisplayList.h"
#include "plot/Plot.h"
#include "plot/PlotDocumentRecord.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QDataStream>
#include <QHash>
#include <QPointer>

#include <array>

namespace {

// The reserved bytes that end the 429-byte block of the fit options, flag
// bytes and single values (version 14 on, without the category modes).
constexpr int ReservedBytes = 350;
constexpr int AttributeBytes = 6;
constexpr int ColourCount = 72;
constexpr int LabelKindCount = 11;
constexpr int ArrowHeadCount = 11;
constexpr int VariableCount = 99;
constexpr int ShortVariableCount = 20;
constexpr int OldLabelBytes = 256;
constexpr int OrderEntryBytes = 8;
// The smallest records the counts are checked against: a text label
// without text, an empty object slot, one data window's fixed fields.
constexpr int SmallestTextLabelBytes = 8 + 10 + 2 + 6 + 8;
constexpr int SmallestObjectBytes = Carbon_Object::HeaderBytes + Carbon_Object::SlotFillerBytes;
// Title 256, stored text 63, old id 2, two rows 4, two columns and the range flag 6, fit count 2:
// 333 bytes. The rows count at their 16-bit width of versions up to 13; later ones store 8 bytes
// for them, so the figure stays a lower bound.
constexpr int WindowEntryBytes = 256 + 63 + 2 + 4 + 6 + 2;
constexpr int MarkPointBytes = 6;
// 16,777,216 points, which at 6 bytes each are about 100 MB of stream.
constexpr qint64 MaxMarkPoints = qint64(1) << 24;
constexpr int MaxDataWindows = 200;
constexpr int TrailingSkipBytes = 10;
// Ends the values before the data part. A different word there shows that the stream is damaged or
// that a read got out of step.
constexpr int CheckValue = 1;
// A recalculation of a fresh plot recomputes what the older release kept.
constexpr int FullRebuild = 1;

// F1: the legend, title, fit equation and value flags, the block of step 54.
enum : quint8 {
    F1HideLegend = 0x01,
    F1HideTitle = 0x02,
    F1ShowFitEquations = 0x08,
    F1ShowValues = 0x10,
    F1BreakLines = 0x40,
    F1ExtraBlock = 0x80
};
// F2: which optional values follow, and whether the limit words are of
// this release's kind.
enum : quint8 {
    F2GridThickness = 0x02,
    F2FitLibrary = 0x04,
    F2OwnFitLabelStyle = 0x08,
    F2ShowMarkers = 0x10,
    F2LinkTextColour = 0x20,
    F2LimitWords = 0x40
};
// F3: layout objects already placed, the background attributes.
enum : quint8 { F3LayoutPlaced = 0x04, F3Background = 0x20 };
// F4: the export settings, the double block's form, the category modes,
// the full error bars, the histogram options, the column flags and the
// second script factor.
enum : quint8 {
    F4ExportOptions = 0x01,
    F4FullDoubleBlock = 0x02,
    F4CategoryModes = 0x04,
    F4FullErrorBars = 0x08,
    F4NoLogBaseline = 0x10,
    F4HistogramOptions = 0x20,
    F4NoBlackFrame = 0x40,
    F4OwnSubscript = 0x80
};
// F5 and F6: the pie values flag and the optional records of the newest
// versions.
enum : quint8 {
    F5PieValues = 0x01,
    F5OwnTickLabelFormat = 0x02,
    F5SummaryDisplay = 0x08,
    F5FitLineColour = 0x10,
    F5AxisDisplay = 0x20,
    F5DropLines = 0x40,
    F5DotMedian = 0x80
};
enum : quint8 { F6FillColours = 0x01, F6PointList = 0x02 };

// The histogram bits an older release set without saying so.
constexpr qint16 HistogramDefaultBits = GeneralPlotOptions::BinsBySize | GeneralPlotOptions::BinSizeEntered;
constexpr qint16 HistogramModeBits = GeneralPlotOptions::BinsByNumber | GeneralPlotOptions::BinsBySize;
// The option word of the second tick-label format the older releases
// wrote without its own record.
constexpr qint16 TickLabelBitsDropped = 0x10 | 0x20 | 0x80;
constexpr qint16 TickLabelBitAdded = 0x40;
// A limit word the older releases set is fixed both ways.
constexpr qint16 FixedLimits = ALimits::MinFixed | ALimits::MaxFixed;
constexpr qint16 NoDropLine = 8;

// The axes in the order the documents keep them.
constexpr std::array<Axis AxisOptions::*, 4> StoredAxisOrder{&AxisOptions::xAxis, &AxisOptions::yAxis,
                                                             &AxisOptions::y2Axis, &AxisOptions::x2Axis};

ObjectAttributes readAttributes(QDataStream &in)
{
    CarbonAttributes a;
    readCarbonAttributes(in, a);
    // Checked before the conversion, so that attributes cut short are not turned into an object's.
    checkLegacyStream(in);
    return a.toObjectAttributes();
}

QColor readLegacyColour(QDataStream &in)
{
    quint16 rgb[3] = {0, 0, 0};
    in >> rgb[0] >> rgb[1] >> rgb[2];
    // A stored component has 16 bits and the colour keeps the upper 8: 0xFF00 gives 255, 0x80FF
    // gives 128. The caller checks the stream after the last colour.
    return QColor(rgb[0] >> 8, rgb[1] >> 8, rgb[2] >> 8);
}

// A scale type this program draws; any other is linear.
qint16 knownScaleType(qint16 type)
{
    return type >= AxisPosition::LinearScale && type <= AxisPosition::Log2Scale ? type : qint16(AxisPosition::LinearScale);
}

// A colour index of the palette, or -1 for none; anything else is the
// first colour.
qint16 paletteIndexOrNone(qint16 index)
{
    return index >= -1 && index < ColourCount ? index : qint16(0);
}

// What steps 1 to 28 leave for the later steps.
struct Head
{
    qint32 firstBlockBytes = 0;
    qint32 secondBlockBytes = 0;
    qint32 pictureBytes = 0;
    qint32 markPoints = 0;
    qint32 labelCount = 0;
    qint32 orderBytes = 0;
    qint16 objectCount = 0;
    // The first is the colour of axes and ticks, the second that of grids; setOlderDefaults gives
    // them to the axes of versions before 18.
    qint16 axisDefaults[2] = {7, 7};
    qint8 hasData = 0;
    // Kept for the whole read, since later steps test them to learn whether an optional value
    // follows or which form a record has.
    quint8 f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0;
    // These bin values stand in the option block, ahead of the histogram words they belong to;
    // readOptionWords joins the two.
    double binSize = 1;
    double referenceValue = 0;
    qint16 binsAdded = 0;
    qint16 binsTaken = 0;
    bool hasExportOptions = false;
    LegacyExportOptionsRecord exportOptions;
};

// Reads one document into one window and is used once: m_head, m_fonts and m_xSpan carry values
// from earlier steps to later ones, so the read methods work only in the order in which read calls
// them. The plot and settings references point into the window's plot, which must outlive the
// reader.
class BodyReader
{
public:
    BodyReader(PlotWindow *window, QDataStream &in, int version)
        : m_window(window), m_plot(*window->plot()), m_settings(m_plot.settings), m_in(in), m_version(version)
    {
    }

    // True on failure.
    bool read()
    {
        // Comes before the first value, because a reset later would wipe what has been read; parts
        // the document lacks keep what it leaves.
        m_plot.resetForLegacyRead();
        readHead();
        // readNewestRecords takes the records of these two flags only from version 19 on, so a
        // version 18 document that sets either is refused. readOptionBlock has already stopped
        // short of its reserved bytes in this case, and a further read would start at the wrong
        // place.
        if (m_version == 18 && ((m_head.f5 & F5DotMedian) || (m_head.f6 & F6FillColours)))
            return true;
        readFontsAndPictures();
        readSettings();
        readItems();
        // A wrong check value skips the data part, since the position in the stream can no longer
        // be relied on. finish still runs, so the window takes over the scale and options read so
        // far.
        bool failed = readFurtherValues();
        if (!failed)
            failed = readDataPart();
        finish();
        if (m_in.status() != QDataStream::Ok)
            return true;
        // Only a document read in full adds its fonts to the recent ones.
        if (!failed)
            RecentFonts::instance()->addFamilies(m_fonts.families());
        return failed;
    }

private:
    bool has(quint8 flags, quint8 bit) const { return flags & bit; }

    // Steps 1 to 28.
    void readHead()
    {
        QDataStream &in = m_in;
        in >> m_head.firstBlockBytes >> m_head.secondBlockBytes >> m_head.pictureBytes;
        // In stream order: page, inner, canvas and plot unit rectangle. All four are tested before
        // the first is stored, so a damaged one changes none of them.
        MacRect rects[4];
        readMacRects(in, rects, 4);
        checkLegacyStream(in);
        // Stored edges are 16-bit and so near enough; a rectangle turned
        // inside out is no page the plot can take.
        for (const MacRect &r : rects) {
            if (!PlotDimensions::usablePageRect(r.toRectF()))
                throwDamagedStream();
        }
        PlotDimensions &d = m_settings.dimensions;
        d.pageRect = rects[0].toRectF();
        d.innerRect = rects[1].toRectF();
        d.canvasRect = rects[2].toRectF();
        d.plotUnitRect = rects[3].toRectF();
        GeneralPlotOptions &g = m_settings.generalOptions;
        // This word and the one after the marker size are read and dropped to keep the position in
        // the stream.
        readLegacyInt16(in);
        // Held to 0 to 127: a stored 300 becomes 127 and -5 becomes 0.
        g.defaultMarkerSize = qBound<qint16>(0, readLegacyInt16(in), 127);
        readLegacyInt16(in);
        in >> m_head.markPoints >> m_head.labelCount >> m_head.orderBytes >> m_head.objectCount;
        m_settings.setPlotType(readLegacyInt16(in));
        for (qint16 &a : m_head.axisDefaults) {
            a = readLegacyInt16(in);
            // A stored -1 is replaced by 7, the value the head starts with.
            if (a == -1)
                a = 7;
        }
        g.backgroundColor = paletteIndexOrNone(readLegacyInt16(in));
        g.interiorColor = paletteIndexOrNone(readLegacyInt16(in));
        skipLegacyBytes(in, 2);
        g.columnOffset = readLegacyInt16(in);
        g.drawColumnFrame = readLegacyInt8(in) != 0;
        skipLegacyBytes(in, 1);
        m_head.hasData = readLegacyInt8(in);
        checkLegacyStream(in);
        readOptionBlock();
    }

    // Steps 16 to 28: always 429 bytes.
    void readOptionBlock()
    {
        QDataStream &in = m_in;
        // Version 14 reads 4 bytes here and skips 350 at the end of the block, version 13 reads 2
        // and skips 352: 354 either way. The two category words, when present, likewise shorten
        // that skip by 4. A field added to the block has to be taken off the skip in the same way.
        const qint32 points = m_version <= 13 ? readLegacyInt16(in) : readLegacyInt32(in);
        // Held to 2 to 1,000,000, so a stored 0 or negative count becomes 2.
        m_settings.fitPointCount = qBound(2, points, 1000000);
        m_settings.fitOptionBits = readLegacyInt16(in);
        m_settings.axes.tickThickness = readLegacyInt16(in);
        Head &h = m_head;
        in >> h.f1 >> h.f2 >> h.f3;
        checkLegacyStream(in);
        m_settings.hideLegend = has(h.f1, F1HideLegend);
        m_settings.hideTitle = has(h.f1, F1HideTitle);
        m_settings.showFitEquations = has(h.f1, F1ShowFitEquations);
        m_settings.showValues = has(h.f1, F1ShowValues);
        m_settings.generalOptions.breakLinesAtMissingData = has(h.f1, F1BreakLines);
        m_settings.legacyClearedFlag = false;
        if (has(h.f3, F3Background)) {
            m_window->layoutBackground = readAttributes(in);
            // Read whatever the window is, to keep the stream in step; only a layout window makes
            // use of it.
            const qint8 arrangement = readLegacyInt8(in);
            if (auto *layout = qobject_cast<LayoutWindow *>(m_window))
                layout->setMaintainAspectRatio(arrangement != 0);
        } else {
            // Seven bytes, the six of the attributes and the arrangement byte of the other branch,
            // so both leave the stream at the same place.
            skipLegacyBytes(in, AttributeBytes + 1);
        }
        double d1 = readDouble(in);
        // Zero is no usable width for a bin, so 1 takes its place.
        h.binSize = d1 == 0 ? 1 : d1;
        h.referenceValue = readDouble(in);
        in >> h.f4;
        checkLegacyStream(in);
        if (has(h.f4, F4ExportOptions)) {
            readLegacyExportOptionsRecord(in, h.exportOptions);
            h.hasExportOptions = true;
        } else {
            // The filler takes the room of the options record, or the values after it would be
            // read from the wrong place. hasExportOptions stays false, and the record keeps its
            // initial values.
            skipLegacyBytes(in, legacyReservedBlockSize());
        }
        CategoryData &categories = m_settings.categories;
        // Both modes are set first, since a document without the category flag has no words for
        // them.
        categories.duplicateMode = CategoryData::EachOccurrence;
        categories.rememberedChoice = CategoryData::EachOccurrence;
        if (has(h.f4, F4CategoryModes)) {
            // A word outside the range of modes is moved to its nearer end.
            categories.duplicateMode = qBound<qint32>(CategoryData::EachOccurrence, readLegacyInt16(in), CategoryData::Count);
            categories.rememberedChoice =
                qBound<qint32>(CategoryData::EachOccurrence, readLegacyInt16(in), CategoryData::Count);
        }
        GeneralPlotOptions &g = m_settings.generalOptions;
        // The bit is stored in the negative, so a clear one turns the adjustment on. The black
        // column frame two lines down works the same way.
        g.adjustLogBaseline = !has(h.f4, F4NoLogBaseline);
        g.stepType = readLegacyInt16(in);
        g.blackColumnFrame = !has(h.f4, F4NoBlackFrame);
        h.binsAdded = readLegacyInt16(in);
        h.binsTaken = readLegacyInt16(in);
        // Stored in hundredths: 25 becomes 0.25. The value lasts only if F4OwnSubscript is set;
        // otherwise readSettings replaces it with the superscript's.
        m_settings.labelOptions.subscriptOffset = readLegacyInt16(in) / 100.0;
        in >> h.f5 >> h.f6;
        checkLegacyStream(in);
        // Leaves the reserved bytes unread; read tests the same flags next and stops.
        if (m_version == 18 && (has(h.f5, F5DotMedian) || has(h.f6, F6FillColours)))
            return;
        g.showPieValues = has(h.f5, F5PieValues);
        // Whatever the block held, it ends 429 bytes after its start.
        skipLegacyBytes(in, (m_version >= 14 ? ReservedBytes : ReservedBytes + 2) - (has(h.f4, F4CategoryModes) ? 4 : 0));
    }

    // Steps 29 to 31.
    void readFontsAndPictures()
    {
        QDataStream &in = m_in;
        // The font table comes first because later records name fonts by number; readSettings and
        // readItems look the families up in it.
        readMacFontTable(in, m_fonts);
        if (m_head.firstBlockBytes != 0)
            m_plot.pictureUnderMarkers = readLegacyBytes(in, m_head.firstBlockBytes);
        if (m_head.secondBlockBytes != 0)
            m_plot.pictureOverMarkers = readLegacyBytes(in, m_head.secondBlockBytes);
        readLegacyInt32(in);
        checkLegacyStream(in);
        // The length was given in the head, together with those of the two picture blocks above.
        const QByteArray picture = readLegacyBytes(in, m_head.pictureBytes);
        // A picture that breaks off keeps what came before the break.
        LegacyDisplayList::convertFromLegacy(m_plot.displayList, picture);
        const qint32 m = m_head.markPoints;
        if (m != 0) {
            // The points are stored as three arrays, not one by one: for two points x0 x1 y0 y1 v0
            // v1. The count is checked against 6 bytes a point before room for it is reserved.
            checkStreamCount(in, m, MarkPointBytes, MaxMarkPoints);
            const QVector<qint16> xs = readLegacyInt16s(in, m);
            const QVector<qint16> ys = readLegacyInt16s(in, m);
            const QVector<qint16> variables = readLegacyInt16s(in, m);
            QVector<PlotMarkPoint> &marks = m_plot.markPoints;
            marks.reserve(m);
            for (int i = 0; i < m; ++i)
                marks.append(PlotMarkPoint(xs.at(i), ys.at(i), variables.at(i)));
        }
    }

    // Steps 32 to 49.
    void readSettings()
    {
        QDataStream &in = m_in;
        PlotSettings &s = m_settings;
        // From version 19 on the tables have 99 variables, before that 20. form tells the table
        // readers which layout the stream has, and variables how many settings receive an entry.
        const bool full = m_version >= 19;
        const LegacyTableForm form = full ? LegacyTableForm::Full : LegacyTableForm::Short;
        const int variables = full ? VariableCount : ShortVariableCount;

        LegacyPieRecord pie;
        readLegacyPieSettings(in, pie, full ? LegacyPieRecord::Form99Mixed : LegacyPieRecord::Form20);
        s.pie = pie.toPieInfo();

        for (Axis AxisOptions::*axis : StoredAxisOrder) {
            LegacyAxisRecord record;
            readLegacyAxisRecord(in, record);
            // Without F2LimitWords a nonzero limit word is taken as fixed at both ends, while zero
            // stays zero.
            if (!has(m_head.f2, F2LimitWords) && record.limitFlags != 0)
                record.limitFlags = FixedLimits;
            record.scaleType = knownScaleType(record.scaleType);
            record.applyTo(s.axes.*axis);
            if ((s.axes.*axis).position.everyNth < 1)
                (s.axes.*axis).position.everyNth = 1;
            // readOptionWords divides this span into bins when the document states no histogram
            // options, so the axes must be read before it.
            if (axis == &AxisOptions::xAxis)
                m_xSpan = record.maximum - record.minimum;
        }
        LegacyLinkRecord link;
        readLegacyLinkRecord(in, link);
        s.axes.xLink = link.toLink();
        readLegacyLinkRecord(in, link);
        s.axes.yLink = link.toLink();

        readOptionWords();

        LegacyFrameRecord frame;
        readLegacyFrameRecord(in, frame);
        frame.applyTo(s);
        LegacyScaleRecord doubles;
        // The flag, not the version, sets the form of this block; the wrong one would leave the
        // reads after it out of step.
        readLegacyScaleRecord(in, doubles, has(m_head.f4, F4FullDoubleBlock) ? LegacyTableForm::Full
                                                                             : LegacyTableForm::Short);
        // This record has the layout of a text style but holds tick lengths and thicknesses: its
        // kind is the error bar length, textSetting the axis thickness and flags the line
        // thickness.
        LegacyTextStyleRecord ticks;
        readLegacyTextStyleRecord(in, ticks);
        const std::array<qint16, 4> sizes = copyLegacyTickSizes(ticks);
        s.axes.majorInsideTickLength = sizes[0];
        s.axes.majorOutsideTickLength = sizes[1];
        s.axes.minorInsideTickLength = sizes[2];
        s.axes.minorOutsideTickLength = sizes[3];
        s.generalOptions.errorBarLength = ticks.kind;
        s.axes.axisThickness = ticks.textSetting;
        s.generalOptions.lineThickness = ticks.flags;

        LegacyVariablesRecord table;
        readLegacyVariableTable(in, table, form);
        table.applyTo(s.variables, variables);

        const qint16 superscript = readLegacyInt16(in);
        s.labelOptions.superscriptOffset = superscript / 100.0;
        // Without F4OwnSubscript both offsets come from the one word: 33 gives 0.33 for each. With
        // it the subscript offset from the option block stays.
        if (!has(m_head.f4, F4OwnSubscript))
            s.labelOptions.subscriptOffset = superscript / 100.0;
        s.labelOptions.scriptSize = readLegacyInt16(in) / 100.0;
        const QString family = m_fonts.familyForNumber(readLegacyInt16(in));
        checkLegacyStream(in);
        // A font number that yields no family leaves the alternate family as it was.
        if (!family.isEmpty())
            s.labelOptions.alternateFamily = family;
        s.polynomialOrder = readLegacyInt16(in);
        s.smoothingFactor = readLegacyInt16(in);
        checkLegacyStream(in);

        readGeneralFits();

        readLegacyInt16(in);
        s.generalOptions.probabilityScale = readLegacyInt16(in) != 0 ? 1 : 0;
        checkLegacyStream(in);
        const QVector<double> lastValues = readLegacyDoubles(in, full ? VariableCount : ShortVariableCount, true);
        // A short document has 20 values, so the two lengths can differ; fractions beyond the
        // stored ones keep their value.
        for (int i = 0; i < lastValues.size() && i < s.pie.sliceFractions.size(); ++i)
            s.pie.sliceFractions[i] = lastValues.at(i);

        readErrorBars();

        LegacyLabelFormatRecord formats[2];
        readLegacyLabelFormatRecord(in, formats[0]);
        readLegacyLabelFormatRecord(in, formats[1]);
        // A word of 0xB5 loses 0x10, 0x20 and 0x80 and becomes 0x05, then gains 0x40 to make 0x45.
        // The other bits pass unchanged.
        if (!has(m_head.f5, F5OwnTickLabelFormat))
            formats[1].words[5] = qint16((formats[1].words[5] & ~TickLabelBitsDropped) | TickLabelBitAdded);
        s.valueLabelFormat = formats[0].toLabelFormat();
        s.fitResultFormat = formats[1].toLabelFormat();

        s.arrowHeads.resize(ArrowHeadCount);
        for (int i = 0; i < ArrowHeadCount; ++i) {
            LegacyArrowRecord arrow;
            readLegacyArrowRecord(in, arrow);
            s.arrowHeads[i] = arrow.toArrowHead();
        }

        s.legendBoxAttributes = readAttributes(in);
        // Held back until finish, which gives it to the window's scale control.
        m_scale = readLegacyInt16(in);
        m_plot.arrowStyle = readLegacyInt8(in);
        m_plot.drawingAttributes = readAttributes(in);
        MacPoint unused;
        in >> unused;
        checkLegacyStream(in);

        // Filled aside and handed over after the check, so that a stream ending among the colours
        // does not leave the plot a half-read palette.
        QVector<QColor> palette(ColourCount);
        for (QColor &c : palette)
            c = readLegacyColour(in);
        checkLegacyStream(in);
        m_plot.colorPalette = palette;

        s.labelKindAttributes.resize(LabelKindCount);
        for (int i = 0; i < LabelKindCount; ++i) {
            LegacyTextStyleRecord style;
            readLegacyTextStyleRecord(in, style);
            s.labelKindAttributes[i] = style.toAttributes(m_fonts);
        }
        // Kinds count from 1, the list from 0: copyKind(8, 2) copies entry 1 to entry 7. The
        // target's own labelKind is put back afterwards, since the assignment would make it report
        // the source's kind.
        const auto copyKind = [&s](int to, int from) {
            const qint16 kind = s.labelKindAttributes[to - 1].labelKind;
            s.labelKindAttributes[to - 1] = s.labelKindAttributes[from - 1];
            s.labelKindAttributes[to - 1].labelKind = kind;
        };
        copyKind(8, 2);
        // All the styles are in the stream in any case; without the flag the one read for kind 11
        // gives way to that of kind 4.
        if (!has(m_head.f2, F2OwnFitLabelStyle))
            copyKind(11, 4);
    }

    // Step 35: the histogram options.
    void readOptionWords()
    {
        QDataStream &in = m_in;
        LegacyOptionBlock block;
        block.optionWord = readLegacyInt16(in);
        block.numberOfBins = readLegacyInt16(in);
        block.binsInUse = readLegacyInt16(in);
        checkLegacyStream(in);
        // Documents without F4HistogramOptions get the two default bits, and a bin count of 0
        // becomes 1 so that the division below is defined: an x span of 100 over 20 bins gives a
        // size of 5, over a count of 0 a size of 100. With the flag the size comes from the option
        // block and the span plays no part.
        const bool stated = has(m_head.f4, F4HistogramOptions);
        if (!stated)
            block.optionWord = qint16(block.optionWord | HistogramDefaultBits);
        // Matters for a stated word with neither mode bit: it counts as binning by size.
        if (!(block.optionWord & HistogramModeBits))
            block.optionWord = qint16(block.optionWord | GeneralPlotOptions::BinsBySize);
        if (!stated && block.binsInUse == 0)
            block.binsInUse = 1;
        block.binSize = stated ? m_head.binSize : m_xSpan / block.binsInUse;
        block.referenceValue = m_head.referenceValue;
        block.binsAddedToMax = m_head.binsAdded;
        block.binsSubtractedFromMin = m_head.binsTaken;
        block.applyTo(m_settings.generalOptions);
    }

    // Step 42.
    void readGeneralFits()
    {
        QDataStream &in = m_in;
        // With the flag a whole table follows; otherwise one fit record and a word, from which a
        // table is made. Both ways replace the plot's fits.
        if (has(m_head.f2, F2FitLibrary)) {
            LegacyGeneralFitTable table;
            in >> table;
            m_plot.generalFits = table.toFitTable();
            return;
        }
        LegacyGeneralFitRecord record(1);
        readLegacyGeneralFitRecord(in, record);
        const qint16 g = readLegacyInt16(in);
        checkLegacyStream(in);
        m_plot.generalFits = singleLegacyFitTable(record, g);
    }

    // Step 44.
    void readErrorBars()
    {
        QDataStream &in = m_in;
        PlotSettings &s = m_settings;
        const bool fullHalves = has(m_head.f4, F4FullErrorBars);
        // 99 bars need both the flag and version 19. Version 18 with the flag has full records for
        // 20 variables, and version 19 without it has short records for 20.
        const int count = fullHalves && m_version >= 19 ? VariableCount : ShortVariableCount;
        QVector<EBar> bars;
        bars.reserve(VariableCount);
        for (int i = 0; i < count; ++i) {
            LegacyErrorBarRecord record;
            if (fullHalves) {
                readLegacyErrorBarRecord(in, record, LegacyTableForm::Full);
            } else {
                readLegacyErrorBarRecord(in, record, LegacyTableForm::Short);
                // For the short form these two words are filled in here: the default colour of the
                // bar's own variable, and 0.
                for (LegacyErrorBarRecord::Half *half : {&record.first, &record.second}) {
                    half->words[3] = qint16(defaultVariableColor(i));
                    half->words[4] = 0;
                }
            }
            bars.append(record.toEBar());
        }
        // Fills the list up to 99: entries from the count on keep the plot's present bars, or a
        // default where it has none. The present list is still read here, so the swap must come
        // last.
        for (int i = count; i < VariableCount; ++i)
            bars.append(i < s.errorBars.size() ? s.errorBars.at(i) : EBar());
        s.errorBars.swap(bars);
    }

    // Steps 50 to 53.
    void readItems()
    {
        QDataStream &in = m_in;
        PlotItemList &items = m_plot.items;

        // In version 12 the field is a length in bytes: 1024 means four labels of 256. Later
        // versions store the count itself.
        const int labelCount = m_version == 12 ? m_head.labelCount / OldLabelBytes : m_head.labelCount;
        checkStreamCount(in, labelCount, m_version == 12 ? OldLabelBytes : SmallestTextLabelBytes,
                         PlotItemList::kLabelLimit);
        QVector<PlotLabel> labels = PlotItemList::newLabelList(labelCount);
        for (PlotLabel &label : labels) {
            if (m_version == 12) {
                LegacyShortLabelRecord record;
                readLegacyShortLabelRecord(in, record);
                label = record.toLabel(m_fonts);
            } else {
                LegacyLabelRecord record;
                // Version 20 stores text labels in a form of its own; versions 13 to 19 share the
                // other.
                if (m_version == 20)
                    readLegacyTextLabelLE(in, record);
                else
                    readLegacyTextLabel(in, record);
                label = record.toLabel(m_fonts);
            }
        }

        // Also a length in bytes: 80 gives 10 entries, and a remainder below 8 is dropped by the
        // division.
        const qint32 orderCount = m_head.orderBytes / OrderEntryBytes;
        checkStreamCount(in, orderCount, OrderEntryBytes, PlotItemList::kOrderLimit);
        QVector<PListObject> order(orderCount);
        for (PListObject &entry : order) {
            LegacyOrderEntry stored;
            readLegacyOrderEntry(in, stored);
            entry = stored.toOrderEntry();
        }

        checkStreamCount(in, m_head.objectCount, SmallestObjectBytes, PlotItemList::kObjectLimit);
        QVector<PlotObject> objects(m_head.objectCount);
        for (PlotObject &holder : objects) {
            readCarbonPlotObject(in, m_fonts, holder);
            checkLegacyStream(in);
            // A layout object in a document without the placed flag needs the plot rebuilt. That
            // waits for finish, because further values and the data windows are still to be read.
            if (holder.hasObject() && holder.kind() == AbstractPObject::Layout && !has(m_head.f3, F3LayoutPlaced))
                m_needsRebuild = true;
        }

        // The three lists go in together once all have been read, so a read that throws before
        // this leaves the plot's items untouched.
        items.labels.swap(labels);
        items.order.swap(order);
        items.objects.swap(objects);
        items.objectsFull = false;
        items.labelsFull = false;
        // Entries of slots that came back empty (kinds this program does
        // not keep) go first; then the lists are mended as any read list.
        for (int i = 1; i < items.order.size(); ++i) {
            PListObject &entry = items.order[i];
            if (entry.isFree() || entry.itemType != PListObject::ObjectItem)
                continue;
            const int slot = entry.itemIndex;
            // The bounds come first, since the index is straight from the document and may name a
            // slot that does not exist; such an entry is removed like one with an empty slot.
            if (slot >= 0 && slot < items.objects.size() && items.objects.at(slot).hasObject())
                continue;
            // Unlinked while the entry still holds its content; clear then empties it.
            items.unlinkOrderListItem(i);
            items.order[i].clear();
        }
        // Runs last, after the entries without an object have been taken out of the order.
        items.validate();
    }

    // Steps 54 to 68; true when the check value is wrong.
    bool readFurtherValues()
    {
        QDataStream &in = m_in;
        PlotSettings &s = m_settings;
        GeneralPlotOptions &g = s.generalOptions;
        // The block has 6 bytes, a length and that many bytes, then a second length and its bytes.
        // The second length exists only when the first is above 0: a first of 0 makes 10 bytes in
        // all, lengths of 4 and 8 make 26.
        if (has(m_head.f1, F1ExtraBlock)) {
            skipLegacyBytes(in, 6);
            const qint32 n = readLegacyInt32(in);
            checkLegacyStream(in);
            if (n > 0) {
                checkStreamCount(in, n, 1);
                skipLegacyBytes(in, n);
                const qint32 m = readLegacyInt32(in);
                checkLegacyStream(in);
                if (m > 0) {
                    checkStreamCount(in, m, 1);
                    skipLegacyBytes(in, m);
                }
            }
        }
        // Nothing is stored for a clear flag: the grid thickness is then 100 and, below, the link
        // text colour is on.
        s.axes.gridThickness = has(m_head.f2, F2GridThickness) ? readLegacyInt16(in) : qint16(100);
        // This value goes to the application's settings, not to the plot's.
        if (has(m_head.f2, F2ShowMarkers))
            AppRecord<AppSettings>::get().showMarkersSetting = readLegacyInt16(in);
        s.labelOptions.linkTextColor = has(m_head.f2, F2LinkTextColour) ? readLegacyInt16(in) != 0 : true;
        checkLegacyStream(in);
        if (m_version >= 15) {
            LegacyRangeTextRecord function;
            readLegacyRangeTextRecord(in, function);
            // A record without a name leaves the settings as they are.
            if (function.hasName())
                function.toSettings(g);
        }
        if (m_version < 16) {
            // Versions before 16 have no position or break records. The four fields get a new
            // AxisPosition's values; the others, such as the everyNth taken from the axis record,
            // must stay, so the position is not replaced as a whole.
            const AxisPosition defaults;
            for (Axis AxisOptions::*axis : StoredAxisOrder) {
                AxisPosition &p = (s.axes.*axis).position;
                p.positionMode = defaults.positionMode;
                p.positionPercent = defaults.positionPercent;
                p.positionValue = defaults.positionValue;
                p.offset = defaults.offset;
            }
            s.clearAxisBreaks();
            g.markerThickness = 100;
            g.drawPieFrame = true;
        } else {
            LegacyAxisPositionRecord positions;
            readLegacyAxisPositionRecord(in, positions);
            positions.applyTo(s.axes);
            LegacyBreakRecord breaks;
            readLegacyBreakRecord(in, breaks);
            breaks.applyTo(s.axes);
            g.drawPieFrame = readLegacyInt16(in) != 0;
            g.markerThickness = readLegacyInt16(in);
            checkLegacyStream(in);
        }
        if (m_version >= 17) {
            LegacyPlotFlagsRecord dots;
            readLegacyPlotFlagsRecord(in, dots);
            dots.toFlags(g);
            if (has(m_head.f5, F5SummaryDisplay))
                g.summaryDisplay = readLegacyInt16(in);
            if (has(m_head.f5, F5FitLineColour))
                s.fitLineColorLinked = readLegacyInt16(in) != 0;
            checkLegacyStream(in);
        }
        if (m_version >= 18)
            readNewestRecords();
        else
            setOlderDefaults();
        // Comes after both branches above, because they set fill and drop line colours. Where a
        // link is on, the variable's own colours override the fit or drop line colours read from
        // the document.
        for (VariableSettings &v : s.variables) {
            if (s.fitLineColorLinked) {
                v.fitStyle.lineColor = v.style.lineColor;
                v.fitStyle.fillColor = v.style.fillColor;
            }
            if (s.dropLineColorLinked) {
                v.xDropColor = v.style.lineColor;
                v.yDropColor = v.style.lineColor;
            }
        }
        const qint16 check = readLegacyInt16(in);
        checkLegacyStream(in);
        return check != CheckValue;
    }

    // Step 63.
    void setOlderDefaults()
    {
        PlotSettings &s = m_settings;
        for (Axis AxisOptions::*axis : StoredAxisOrder) {
            AxisPosition &p = (s.axes.*axis).position;
            // The head has one colour for the axis with its ticks and one for the grids, so ticks
            // and grid lines are marked as linked too.
            p.axisColor = p.majorTickColor = p.minorTickColor = m_head.axisDefaults[0];
            p.majorGridColor = p.minorGridColor = m_head.axisDefaults[1];
            p.linkTickColors = true;
            p.linkGridColors = true;
        }
        for (VariableSettings &v : s.variables) {
            v.xDropStyle = NoDropLine;
            v.yDropStyle = NoDropLine;
            // The fills copy the line colours, which the variable table has already set; run
            // before that table, this would copy outdated ones.
            v.style.fillColor = v.style.lineColor;
            v.fitStyle.fillColor = v.fitStyle.lineColor;
        }
    }

    // Steps 64 to 66.
    void readNewestRecords()
    {
        QDataStream &in = m_in;
        PlotSettings &s = m_settings;
        if (has(m_head.f5, F5AxisDisplay)) {
            LegacyAxisWordsRecord display;
            readLegacyAxisWordsRecord(in, display);
            display.applyTo(s.axes);
        }
        if (has(m_head.f5, F5DropLines)) {
            // Version 18 has the short tables, later ones the full; the drop lines reach only as
            // many variables as the form has entries.
            const LegacyTableForm form = m_version == 18 ? LegacyTableForm::Short : LegacyTableForm::Full;
            LegacyVariableTables drops;
            readLegacyVariableTables(in, drops, form);
            drops.applyTo(s.variables, LegacyVariableTables::entriesOfForm(form));
            s.dropLineColorLinked = readLegacyInt16(in) != 0;
            checkLegacyStream(in);
        }
        // The records below start with version 19, and the point list at the end needs version 20.
        if (m_version < 19)
            return;
        if (has(m_head.f5, F5DotMedian)) {
            s.generalOptions.dotShowMedian = readLegacyInt16(in) != 0;
            checkLegacyStream(in);
        }
        if (has(m_head.f6, F6FillColours)) {
            // Two arrays one after the other, 99 fills and then 99 fit fills, 396 bytes in all.
            const QVector<qint16> fills = readLegacyInt16s(in, VariableCount);
            const QVector<qint16> fitFills = readLegacyInt16s(in, VariableCount);
            for (int i = 0; i < VariableCount && i < s.variables.size(); ++i) {
                s.variables[i].style.fillColor = fills.at(i);
                s.variables[i].fitStyle.fillColor = fitFills.at(i);
            }
        }
        if (m_version == 20 && has(m_head.f6, F6PointList)) {
            LegacyPointList points;
            readLegacyPointList(in, points);
            s.generalOptions.bubbleMaximumSize = points.maximumSize;
            s.generalOptions.bubbleScale = points.scale;
            m_plot.pointList = points.toPointList();
        }
    }

    // Steps 69 to 74; true on failure.
    bool readDataPart()
    {
        QDataStream &in = m_in;
        PlotSettings &s = m_settings;
        // Copies of an earlier document are no one's data any more.
        m_plot.releaseOwnDataWindows();
        // Done before the data flag is tested, so that a document without data keeps no selection
        // from an earlier one. Having no data part counts as success.
        m_plot.dataSelection.reset();
        if (!m_head.hasData)
            return false;
        LegacyDataSelectionRecord stored;
        const int form = m_version <= 13   ? LegacyDataSelectionRecord::Form2
                         : m_version <= 18 ? LegacyDataSelectionRecord::Form1
                                           : LegacyDataSelectionRecord::Form0;
        readLegacyDataSelection(in, stored, form);
        // Still names the windows by the ids of the document; mapSelection changes them once the
        // copies exist.
        PlotDataSelection selection = convertLegacyDataSelection(stored);
        skipLegacyBytes(in, TrailingSkipBytes);

        LegacyLimitsRecord limits;
        readLegacyLimitsRecord(in, limits);
        // The first record holds the working limits. The same variable then takes the second, the
        // limits before zooming, so the first must be applied before that.
        limits.applyWorkingLimits(s.axes);
        s.zoomed = readLegacyInt16(in) != 0;
        checkLegacyStream(in);
        readLegacyLimitsRecord(in, limits);
        // The same rule as for the axis records: without F2LimitWords a nonzero word means both
        // ends fixed.
        if (!has(m_head.f2, F2LimitWords)) {
            for (LegacyLimitsRecord::Group &group : limits.groups) {
                if (group.flags != 0)
                    group.flags = FixedLimits;
            }
        }
        s.preZoomLimits = limits.toLimits();
        s.dimensions.xAxisLength = readLegacyInt16(in);
        s.dimensions.yAxisLength = readLegacyInt16(in);
        const qint16 count = readLegacyInt16(in);
        checkLegacyStream(in);
        // Needs the axis lengths read just above.
        m_plot.setPageGeometry(s.dimensions, false);
        checkStreamCount(in, count, WindowEntryBytes, MaxDataWindows);

        OlderPlotDataWindows windows(m_plot);
        bool failed = false;
        for (int k = 0; k < count && !failed; ++k)
            failed = readDataWindow(windows);
        // One failed window closes the copies made before it, and the plot's selection stays in
        // its reset state.
        if (failed) {
            windows.closeAll();
            return true;
        }
        // Waits for the last window, since the selection may name any of them.
        windows.mapSelection(selection);
        m_plot.dataSelection = selection;
        return false;
    }

    // Step 73 for one window; true on failure.
    bool readDataWindow(OlderPlotDataWindows &windows)
    {
        QDataStream &in = m_in;
        const QString name = OlderPlotDataWindows::readCopyName(in);
        const qint16 oldId = readLegacyInt16(in);
        qint32 rows[2] = {0, 0};
        // Two bytes a row up to version 13 and four after; the wrong width would move the start of
        // the embedded document.
        for (qint32 &r : rows)
            r = m_version <= 13 ? readLegacyInt16(in) : readLegacyInt32(in);
        const qint16 firstColumn = readLegacyInt16(in);
        const qint16 lastColumn = readLegacyInt16(in);
        const qint16 hasRange = readLegacyInt16(in);
        checkLegacyStream(in);

        // The embedded document lies between the fixed fields and the fits, so those fields are
        // read first and applied once the window exists.
        DataWindow *window = windows.readWindow(in, name, oldId);
        if (!window)
            return true;
        // The range refers to the sheet just loaded, so it is set after the read. With a zero word
        // the stored rows and columns are passed over.
        if (hasRange != 0)
            selectPlotDataRange(window, rows[0], rows[1], firstColumn, lastColumn);

        const int form = m_version <= 13 ? LegacyFitRecord::Form2 : LegacyFitRecord::Form0;
        OlderPlotDataWindows::readFits(in, window,
                                       [form](QDataStream &s, LegacyFitRecord &r) { readLegacyFit(s, r, form); });
        return false;
    }

    // Steps 75 and 76.
    void finish()
    {
        // A stored scale of 0 or below gives 72.
        m_window->setPlotScaleControlDPI(m_scale > 0 ? double(m_scale) : 72.0);
        m_window->setArrowToolStyle(m_plot.arrowStyle);
        // Without an export record in the document these are the options of a newly made one.
        m_window->oleSettings = m_head.exportOptions.toExportOptions();
        m_plot.setPageGeometry(m_settings.dimensions, false);
        // Stays last, when the settings and items are in and the page geometry has been set.
        if (m_needsRebuild) {
            m_plot.fresh = true;
            m_plot.resetForRebuild(FullRebuild);
        }
    }

    PlotWindow *m_window;
    Plot &m_plot;
    PlotSettings &m_settings;
    QDataStream &m_in;
    const int m_version;
    Head m_head;
    MacFontTable m_fonts;
    double m_xSpan = 0;
    qint16 m_scale = 72;
    bool m_needsRebuild = false;
};

} // namespace

namespace OlderPlotReader {

bool readPlotWindowV12(PlotWindow *window, QDataStream &in, int version, bool message)
{
    Q_UNUSED(message);
    // BodyReader takes references into the window's plot, so both pointers are tested before it is
    // made. A throw from the stream checks passes through here to the caller, and finish then does
    // not run.
    if (!window || !window->plot() || version < FirstVersion || version > LastVersion)
        return true;
    BodyReader reader(window, in, version);
    return reader.read();
}

} // namespace OlderPlotReader
