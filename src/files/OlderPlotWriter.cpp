/*
 * Writes a plot in the layout of version 17 or 19, turning its settings, items and data windows
 * into legacy records on one stream. writePlotWindow checks the arguments and gives the work to a
 * BodyWriter made for that document. The writer collects the fonts first, then puts out the head,
 * pictures, settings, items and further values in a fixed order, and the data part last if there
 * is one. The head holds sizes and counts of what follows, so a change to a later section may need
 * a matching change there.
 */
#include "files/OlderPlotWriter.h"

#include "core/AppRecord.h"
#include "core/AppSettings.h"
#include "core/AppShell.h"
#include "core/ColorPalette.h"
#include "core/DocumentHeader.h"
#include "core/MacFontTable.h"
#include "core/MacRect.h"
#include "core/PageSettings.h"
#include "core/PlotTypeCodes.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnCurveFit.h"
#include "data/ColumnStream.h"
#include "data/Worksheet.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/CarbonAttributes.h"
#include "files/CarbonObjectSlot.h"
#include "files/CarbonWriteContext.h"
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
#include "files/LegacyGeneralFitTable.h"
#include "files/LegacyLabelFormatRecord.h"
#include "files/LegacyLabelRecord.h"
#include "files/LegacyLimitsRecord.h"
#include "files/LegacyLinkRecord.h"
#include "files/LegacyOptionBlock.h"
#include "files/LegacyOrderEntry.h"
#include "files/LegacyPieRecord.h"
#include "files/LegacyPlotFlagsRecord.h"
#include "files/LegacyRangeTextRecord.h"
#include "files/LegacyScaleRecord.h"
#include "files/LegacyTextFields.h"
#include "files/OlderPlotDataWindows.h"
#include "files/LegacyTextStyleRecord.h"
#include "files/LegacyVariableTables.h"
#include "files/LegacyVariablesRecord.h"
#include "plot/AxisFrame.h"
#include "plot/LegacyDisplayList.h"
#include "plot/Plot.h"
#include "plot/PlotDocumentRecord.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QDataStream>

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int ColourCount = 72;
constexpr int LabelKindCount = 11;
constexpr int ArrowHeadCount = 11;
// Version 19 stores its tables per variable with 99 places and version 17 with 20. variableCount()
// picks the number, and places the plot has nothing for are filled with defaults.
constexpr int VariableCount = 99;
constexpr int ShortVariableCount = 20;
constexpr int NameFieldBytes = 256;
constexpr int StoredTextBytes = 63;
constexpr int TrailingZeroBytes = 10;
// Version 19 writes two flag bytes before its reserved block and version 17 only one, so the
// blocks differ by one: 2 + 346 and 1 + 347 both come to 348 bytes.
constexpr int ReservedBytes19 = 346;
constexpr int ReservedBytes17 = 347;

constexpr quint8 F2Written = 0x7F;
constexpr quint8 F3Written = 0xDD;
constexpr quint8 F3LayoutPlot = 0xFD;
// These five bits, 0xAE together, are set in every document. The two bits below work the other way
// round, each being set when its option is off, so a plot with both options off gets 0xFE.
constexpr quint8 F4Written = 0x02 | 0x04 | 0x08 | 0x20 | 0x80;
constexpr quint8 F4NoLogBaseline = 0x10;
constexpr quint8 F4NoBlackFrame = 0x40;
// Both F5 values are even, so adding 1 for the pie values sets just the lowest bit: 0xFE becomes
// 0xFF and 30 becomes 31.
constexpr quint8 F5Written19 = 0xFE;
constexpr quint8 F5Written17 = 30;
constexpr quint8 F6Written19 = 0x01;

// The second Y axis comes before the second X axis. writeSettings walks this array, so its order
// is the order of the axis records in the document.
constexpr std::array<Axis AxisOptions::*, 4> StoredAxisOrder{&AxisOptions::xAxis, &AxisOptions::yAxis,
                                                             &AxisOptions::y2Axis, &AxisOptions::x2Axis};

// A value cut towards zero into the int16 range: the nearer end beyond it,
// 0 for NaN.
qint16 truncatedInt16(double value)
{
    // NaN has to be caught first, because converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // The bounds are applied while the value is still a double, since converting a double beyond
    // the range of qint16 is undefined too. 40000.7 becomes 32767 and -3.9 becomes -3.
    const double t = std::trunc(value);
    return qint16(qBound<double>(std::numeric_limits<qint16>::min(), t, std::numeric_limits<qint16>::max()));
}

// Hundredths of a factor, rounded (halves up) or cut.
qint16 hundredths(double factor, bool rounded)
{
    // A factor of 0.625 gives 62.5, stored as 63 when rounded and as 62 when cut. The subscript
    // offset is rounded, the superscript offset and the script size are cut.
    const double v = factor * 100;
    return truncatedInt16(rounded ? std::floor(v + 0.5) : v);
}

void writeAttributes(QDataStream &out, const ObjectAttributes &attributes)
{
    writeCarbonAttributes(out, CarbonAttributes::fromObjectAttributes(attributes));
}

// Takes 256 bytes whatever the text: the encoded text is limited to 255 so that the length byte in
// front of it still fits, and zeros fill the rest. A 10-byte title gives 11 bytes and 245 zeros.
void writeShortNameField(QDataStream &out, const QString &text)
{
    const QByteArray field = toShortString(encodeWithAppCodec(text, NameFieldBytes - 1));
    out.writeRawData(field.constData(), field.size());
    writeZeroBytes(out, NameFieldBytes - field.size());
}

// Holds the state of one document while it is written. write() adds to the font table without
// clearing it, so each document needs a writer of its own. The window, its plot and the stream are
// not owned and must outlive the writer.
class BodyWriter
{
public:
    // Members are initialised in the order of their declaration, and m_settings and m_hasData read
    // m_plot, so m_plot must stay declared before both. A plot with an empty data selection counts
    // as having no data even when includeData is set.
    BodyWriter(PlotWindow *window, QDataStream &out, int version, bool includeData, bool layoutPlot)
        : m_window(window), m_plot(*window->plot()), m_settings(m_plot.settings), m_out(out), m_version(version),
          m_full(version >= OlderPlotWriter::Version19), m_layoutPlot(layoutPlot),
          m_hasData(includeData && !m_plot.dataSelection.isEmpty())
    {
    }

    // Only the data part can give a result other than Ok. Trouble in the other sections shows in
    // the stream's status or as an exception.
    int write()
    {
        // Comes before any output, because the font table is written ahead of the settings and
        // labels that name a font by its number. A family added later would be missing from the
        // stored table.
        OlderPlotWriter::collectLegacyFontTable(m_plot, m_fonts);
        m_out << qint16(m_version);
        writeHead();
        writeFontsAndPictures();
        writeSettings();
        writeItems();
        writeFurtherValues();
        return m_hasData ? writeDataPart() : DocumentResult::Ok;
    }

private:
    LegacyTableForm form() const { return m_full ? LegacyTableForm::Full : LegacyTableForm::Short; }
    int variableCount() const { return m_full ? VariableCount : ShortVariableCount; }

    // Steps 1 to 28.
    void writeHead()
    {
        QDataStream &out = m_out;
        const PlotSettings &s = m_settings;
        const GeneralPlotOptions &g = s.generalOptions;
        // Converted here and not where it is written, because its size belongs in the head.
        // m_picture keeps the result, so the bytes written later are the ones measured now.
        m_picture = LegacyDisplayList::convertToLegacy(m_plot.displayList);
        out << qint32(m_plot.pictureUnderMarkers.size()) << qint32(m_plot.pictureOverMarkers.size())
            << qint32(m_picture.size());
        const PlotDimensions &d = s.dimensions;
        for (const QRectF &r : {d.pageRect, d.innerRect, d.canvasRect, d.plotUnitRect})
            out << MacRect::fromRectF(r);
        // The order list is given as its length times 8, so 5 entries store 40, while mark points,
        // labels and objects are plain counts. The later sections must write exactly as many of
        // each.
        out << qint16(0) << g.defaultMarkerSize << qint16(0) << qint32(m_plot.markPoints.size())
            << qint32(m_plot.items.labels.size()) << qint32(8 * m_plot.items.order.size())
            << qint16(m_plot.items.objects.size());
        out << qint16(OlderPlotWriter::legacyPlotType(s.plotType, m_version));
        const AxisPosition &x = s.axes.xAxis.position;
        // The last byte tells whether a data part follows. It comes from m_hasData, which write()
        // also uses to decide, so the two cannot disagree.
        out << x.axisColor << x.majorGridColor << g.backgroundColor << g.interiorColor << qint8(0) << qint8(1)
            << g.columnOffset << qint8(g.drawColumnFrame ? 1 : 0) << qint8(0) << qint8(m_hasData ? 1 : 0);

        out << qint32(s.fitPointCount) << qint16(s.fitOptionBits) << s.axes.tickThickness;
        // Two bits are set in every document and the others follow the settings. A hidden legend
        // with shown values gives 0x84 | 0x01 | 0x10 = 0x95.
        quint8 f1 = 0x04 | 0x80;
        if (s.hideLegend)
            f1 |= 0x01;
        if (s.hideTitle)
            f1 |= 0x02;
        if (s.showFitEquations)
            f1 |= 0x08;
        if (s.showValues)
            f1 |= 0x10;
        if (g.breakLinesAtMissingData)
            f1 |= 0x40;
        out << f1 << F2Written << (m_layoutPlot ? F3LayoutPlot : F3Written);
        // Both branches fill the same place in the head. A layout plot whose window is not a
        // LayoutWindow stores 0 for the aspect ratio, while an ordinary plot stores 1 after the
        // zeros.
        if (m_layoutPlot) {
            writeAttributes(out, m_window->layoutBackground);
            const auto *layout = qobject_cast<const LayoutWindow *>(m_window);
            out << qint8(layout && layout->maintainAspectRatio() ? 1 : 0);
        } else {
            writeZeroBytes(out, 6);
            out << qint8(1);
        }
        writeDouble(out, g.binSize);
        writeDouble(out, g.referenceValue);
        quint8 f4 = F4Written;
        if (!g.adjustLogBaseline)
            f4 |= F4NoLogBaseline;
        if (!g.blackColumnFrame)
            f4 |= F4NoBlackFrame;
        out << f4;
        writeZeroBytes(out, legacyReservedBlockSize());
        out << qint16(s.categories.duplicateMode) << qint16(s.categories.rememberedChoice) << g.stepType
            << g.binsAddedToMax << g.binsSubtractedFromMin << hundredths(s.labelOptions.subscriptOffset, true);
        const quint8 pieValues = g.showPieValues ? 1 : 0;
        if (m_full) {
            out << quint8(F5Written19 + pieValues) << F6Written19;
            writeZeroBytes(out, ReservedBytes19);
        } else {
            out << quint8(F5Written17 + pieValues);
            writeZeroBytes(out, ReservedBytes17);
        }
    }

    // Steps 29 to 31.
    void writeFontsAndPictures()
    {
        QDataStream &out = m_out;
        writeMacFontTable(out, m_fonts);
        out.writeRawData(m_plot.pictureUnderMarkers.constData(), m_plot.pictureUnderMarkers.size());
        out.writeRawData(m_plot.pictureOverMarkers.constData(), m_plot.pictureOverMarkers.size());
        // The size goes out a second time, right before the bytes, although the head has it
        // already. Both are taken from m_picture.
        out << qint32(m_picture.size());
        out.writeRawData(m_picture.constData(), m_picture.size());
        const QVector<PlotMarkPoint> &marks = m_plot.markPoints;
        if (marks.isEmpty())
            return;
        // A plot of a million points: each array in one block.
        QVector<qint16> values(marks.size());
        // All x values come first, then all y values, then the variables, with one buffer serving
        // the three passes. The arrays carry no length of their own here; the count is in the
        // head.
        for (int i = 0; i < marks.size(); ++i)
            values[i] = truncatedInt16(marks.at(i).x);
        ColumnStream::writeArray(out, values.constData(), values.size());
        for (int i = 0; i < marks.size(); ++i)
            values[i] = truncatedInt16(marks.at(i).y);
        ColumnStream::writeArray(out, values.constData(), values.size());
        for (int i = 0; i < marks.size(); ++i)
            values[i] = marks.at(i).variable;
        ColumnStream::writeArray(out, values.constData(), values.size());
    }

    // Steps 32 to 49.
    void writeSettings()
    {
        QDataStream &out = m_out;
        const PlotSettings &s = m_settings;
        writeLegacyPieSettings(out, LegacyPieRecord::fromPieInfo(s.pie),
                               m_full ? LegacyPieRecord::Form99Mixed : LegacyPieRecord::Form20);
        for (Axis AxisOptions::*axis : StoredAxisOrder)
            writeLegacyAxis(out, LegacyAxisRecord::fromAxis(s.axes.*axis), !m_full);
        writeLegacyLinkRecord(out, LegacyLinkRecord::fromLink(s.axes.xLink));
        writeLegacyLinkRecord(out, LegacyLinkRecord::fromLink(s.axes.yLink));
        const LegacyOptionBlock block = LegacyOptionBlock::fromOptions(s.generalOptions);
        out << block.optionWord << block.numberOfBins << block.binsInUse;
        writeLegacyFrameRecord(out, LegacyFrameRecord::fromSettings(s));
        // A default record holds this place, and nothing of the plot goes into it.
        writeLegacyScaleRecord(out, LegacyScaleRecord());
        writeLegacyTextStyleRecord(out, LegacyTextStyleRecord::fromDefaults(s));
        writeLegacyVariableTable(out, LegacyVariablesRecord::fromVariables(s.variables), form());
        out << hundredths(s.labelOptions.superscriptOffset, false) << hundredths(s.labelOptions.scriptSize, false)
            << m_fonts.numberForFamily(s.labelOptions.alternateFamily);
        out << qint16(s.polynomialOrder) << qint16(s.smoothingFactor);
        out << LegacyGeneralFitTable::fromFitTable(m_plot.generalFits, 1);
        out << qint16(AxisFrame::usesPercentProbabilityScale(s) ? 1 : 0)
            << qint16(AxisFrame::usesNormalProbabilityScale(s) ? 1 : 0);
        // The version fixes the number of values, not the plot. value() gives 0 past the end of
        // the list, so a pie of 3 slices still writes 20 or 99 floats.
        for (int i = 0; i < variableCount(); ++i)
            writeFloat(out, float(s.pie.sliceFractions.value(i)));
        // Declared outside the loop so that the reference below can bind to it for variables
        // without error bars.
        const EBar none;
        for (int i = 0; i < variableCount(); ++i) {
            const EBar &bars = i < s.errorBars.size() ? s.errorBars.at(i) : none;
            writeLegacyErrorBarRecord(out, LegacyErrorBarRecord::fromEBar(bars), LegacyTableForm::Full);
        }
        writeLegacyLabelFormatRecord(out, LegacyLabelFormatRecord::fromLabelFormat(s.valueLabelFormat));
        writeLegacyLabelFormatRecord(out, LegacyLabelFormatRecord::fromLabelFormat(s.fitResultFormat));
        for (int i = 0; i < ArrowHeadCount; ++i) {
            // A missing arrow head is made from its own index, so eleven records go out however
            // short the plot's list is.
            const ArrowHeadSpec head = i < s.arrowHeads.size() ? s.arrowHeads.at(i) : ArrowHeadSpec(i);
            writeLegacyArrowRecord(out, LegacyArrowRecord::fromArrowHead(head));
        }
        writeAttributes(out, s.legendBoxAttributes);
        out << truncatedInt16(m_plot.resolution()) << qint8(m_plot.arrowStyle);
        writeAttributes(out, m_plot.drawingAttributes);
        out << MacPoint();
        // The default palette is filled in first and the plot's colours are laid over it, so a
        // plot with fewer than 72 colours keeps the defaults in the remaining places.
        QVector<QColor> palette;
        initColorPalette(palette);
        for (int i = 0; i < ColourCount && i < m_plot.colorPalette.size(); ++i)
            palette[i] = m_plot.colorPalette.at(i);
        for (int i = 0; i < ColourCount; ++i) {
            // A component has 8 bits and the stored one 16, so it moves to the high byte: 255 is
            // stored as 65280.
            const QColor c = palette.value(i).toRgb();
            out << quint16(c.red() << 8) << quint16(c.green() << 8) << quint16(c.blue() << 8);
        }
        for (int i = 0; i < LabelKindCount; ++i) {
            const LAttributes kind = i < s.labelKindAttributes.size() ? s.labelKindAttributes.at(i) : LAttributes();
            writeLegacyTextStyleRecord(out, LegacyTextStyleRecord::fromAttributes(kind, m_fonts));
        }
    }

    // Steps 50 to 52.
    void writeItems()
    {
        QDataStream &out = m_out;
        const PlotItemList &items = m_plot.items;
        for (const PlotLabel &label : items.labels)
            writeLegacyTextLabel(out, LegacyLabelRecord::fromLabel(label, m_plot, m_fonts));
        // The first entry goes out as a default one whatever it holds. It must not be skipped,
        // since the size in the head counts it.
        for (int i = 0; i < items.order.size(); ++i)
            writeLegacyOrderEntry(out, i == 0 ? LegacyOrderEntry() : LegacyOrderEntry::fromOrderEntry(items.order.at(i)));
        // Gathers what the objects need from outside themselves. Without an application shell, the
        // units and the page size keep the context's defaults.
        CarbonWriteContext context;
        context.fonts = m_fonts;
        context.tableLabelOptions = m_plot.tableLabelOptions();
        if (AppShell *shell = appShell()) {
            context.metricUnits = shell->usesMetricUnits();
            context.pageSize = shell->plotPageSetup().pageRect().size();
        }
        for (const PlotObject &holder : items.objects)
            writeCarbonPlotObject(out, holder, context);
    }

    // Steps 54 to 68.
    void writeFurtherValues()
    {
        QDataStream &out = m_out;
        const PlotSettings &s = m_settings;
        const GeneralPlotOptions &g = s.generalOptions;
        out << qint16(0) << qint16(1) << qint16(0) << qint32(0);
        // The marker setting comes from the application's settings, not from the plot, so the same
        // plot can be written with a different value after that setting changes.
        out << s.axes.gridThickness << AppRecord<AppSettings>::get().showMarkersSetting
            << qint16(s.labelOptions.linkTextColor ? 1 : 0);
        writeLegacyRangeTextRecord(out, LegacyRangeTextRecord::fromSettings(s));
        writeLegacyAxisPositionRecord(out, LegacyAxisPositionRecord::fromAxisOptions(s.axes));
        writeLegacyBreakRecord(out, LegacyBreakRecord::fromAxisOptions(s.axes));
        out << qint16(g.drawPieFrame ? 1 : 0) << g.markerThickness;
        writeLegacyPlotFlagsRecord(out, LegacyPlotFlagsRecord::fromSettings(s));
        out << g.summaryDisplay << qint16(s.fitLineColorLinked ? 1 : 0);
        // Only version 19 has this block. The fill colours cover all 99 places, first those of the
        // variables' own styles and then those of their fit styles, with 0 past the end of the
        // list.
        if (m_full) {
            writeLegacyAxisWordsRecord(out, LegacyAxisWordsRecord::fromAxisOptions(s.axes));
            writeLegacyVariableTables(out, LegacyVariableTables::fromVariables(s.variables), LegacyTableForm::Full);
            out << qint16(s.dropLineColorLinked ? 1 : 0) << qint16(g.dotShowMedian ? 1 : 0);
            for (int i = 0; i < VariableCount; ++i)
                out << (i < s.variables.size() ? s.variables.at(i).style.fillColor : qint16(0));
            for (int i = 0; i < VariableCount; ++i)
                out << (i < s.variables.size() ? s.variables.at(i).fitStyle.fillColor : qint16(0));
        }
        // Written in both versions. In a document without data it is the last value.
        out << qint16(1);
    }

    // Steps 69 to 74: the result of the last data-window write.
    int writeDataPart()
    {
        QDataStream &out = m_out;
        const PlotSettings &s = m_settings;
        const PlotDataSelection &selection = m_plot.dataSelection;
        writeLegacyDataSelection(out, LegacyDataSelectionRecord::fromSelection(selection),
                                 m_full ? LegacyDataSelectionRecord::Form0 : LegacyDataSelectionRecord::Form1);
        writeZeroBytes(out, TrailingZeroBytes);
        // One record serves both places, before and after the zoom flag.
        const LegacyLimitsRecord limits = LegacyLimitsRecord::fromLimits(s.axes.copyLimits());
        writeLegacyLimitsRecord(out, limits);
        out << qint16(s.zoomed ? 1 : 0);
        writeLegacyLimitsRecord(out, limits);
        out << truncatedInt16(s.dimensions.xAxisLength) << truncatedInt16(s.dimensions.yAxisLength);

        // The private copies, or each source of the selection once.
        const bool ownMode = m_plot.hasOwnDataWindows();
        QVector<DataWindow *> windows = plotDocumentDataWindows(m_plot);
        // Windows past the twentieth are dropped before the count is written, so that count and
        // records agree: a plot with 25 stores the number 20 and its first 20 windows.
        if (windows.size() > OlderPlotWriter::MaxDataWindows)
            windows.resize(OlderPlotWriter::MaxDataWindows);
        out << qint16(windows.size());
        for (DataWindow *w : qAsConst(windows)) {
            const int result = writeDataWindow(w, ownMode);
            // The count is already in the stream, so after a failure it promises more windows than
            // follow. The output is then incomplete and the result must reach the caller.
            if (result != DocumentResult::Ok)
                return result;
        }
        return DocumentResult::Ok;
    }

    // Writes the names and id, a cell range, the data document and then the fit results. The range
    // comes from the worksheet's selection for a private copy, and from the plot's data selection
    // for a source window.
    int writeDataWindow(DataWindow *window, bool ownMode)
    {
        QDataStream &out = m_out;
        const PlotDataSelection &selection = m_plot.dataSelection;
        // The reader puts a stamp back into the title after the stored
        // text: the two are written so that it gives the name the copy is
        // to have, the same at every save.
        QString title, storedText;
        // A private copy already has its final name. A source window is stored under the name a
        // copy of it would get.
        OlderPlotDataWindows::storedFields(ownMode ? window->name : DataWindow::copyName(*window),
                                           QLatin1Char('@'), title, storedText);
        writeShortNameField(out, title);
        writeLegacyField(out, legacyFieldText(storedText, StoredTextBytes), StoredTextBytes);
        out << qint16(window->windowId());
        qint32 rows[2] = {0, 0};
        qint16 columns[2] = {0, 0};
        qint16 hasRange = 0;
        const Worksheet &sheet = *window->worksheet();
        if (!ownMode) {
            for (const PlotDataSelectionEntry &e : selection.entries) {
                if (e.dataWindowId != window->windowId())
                    continue;
                if (e.rangeFromSelection != 0) {
                    rows[0] = e.firstRow;
                    rows[1] = e.lastRow;
                    columns[0] = e.firstColumn;
                    columns[1] = e.lastColumn;
                    hasRange = 1;
                }
                // Only the first entry for this window counts, as the loop ends here whether or
                // not that entry has a range.
                break;
            }
        } else if (sheet.hasMultiCellSelection()) {
            // A single selected cell is not stored as a range: the bounds and the flag stay 0.
            const DataTableCellRange r = sheet.selectionRange();
            rows[0] = r.startRow;
            rows[1] = r.endRow;
            columns[0] = qint16(r.startColumn);
            columns[1] = qint16(r.endColumn);
            hasRange = 1;
        }
        out << rows[0] << rows[1] << columns[0] << columns[1] << hasRange;
        const int result = writeOlderDataDocument(out, window, 13);
        if (result != DocumentResult::Ok)
            return result;
        // The count precedes the records, so the columns are gone through twice, and both passes
        // must see the same fit results.
        int total = 0;
        for (int c = 0; c < sheet.columnCount(); ++c) {
            if (sheet.columnHasFitResults(c))
                total += sheet.columnFitResults(c)->size();
        }
        // With 40000 results the count is 32767, and the loop below stops after as many records.
        out << qint16(qMin(total, int(std::numeric_limits<qint16>::max())));
        int written = 0;
        for (int c = 0; c < sheet.columnCount() && written < total; ++c) {
            if (!sheet.columnHasFitResults(c))
                continue;
            for (const ColumnCurveFit &fit : *sheet.columnFitResults(c)) {
                // The test uses the value before the increment, so the results numbered 0 to 32766
                // go out. The break leaves only the inner loop; later columns then stop at their
                // first result.
                if (written++ >= std::numeric_limits<qint16>::max())
                    break;
                out << qint16(c);
                writeLegacyFitRecord(out, LegacyFitRecord::fromCurveFit(fit));
            }
        }
        return DocumentResult::Ok;
    }

    PlotWindow *m_window;
    const Plot &m_plot;
    const PlotSettings &m_settings;
    QDataStream &m_out;
    const int m_version;
    const bool m_full;
    const bool m_layoutPlot;
    const bool m_hasData;
    // Filled at the start of write(), then read for the font numbers in settings, labels and
    // objects.
    MacFontTable m_fonts;
    QByteArray m_picture;
};

} // namespace

namespace OlderPlotWriter {

int writePlotWindow(PlotWindow *window, QDataStream &out, int version, bool includeData, bool layoutPlot)
{
    // Refused before a byte is written, so the stream is left as it was.
    if (!window || !window->plot() || (version != Version17 && version != Version19))
        return DocumentResult::VersionOutOfRange;
    BodyWriter writer(window, out, version, includeData, layoutPlot);
    return writer.write();
}

void collectLegacyFontTable(const Plot &plot, MacFontTable &fonts)
{
    for (const QString &family : collectPlotFontFamilies(plot)) {
        // An empty family name is passed over, so it takes no number in the table.
        if (!family.isEmpty())
            fonts.addFamily(family);
    }
}

int legacyPlotType(int plotType, int version)
{
    // Bubble is tested before the version because it is replaced in both. The types in the switch
    // change only in 17: Fill becomes Line there and stays Fill in 19.
    if (plotType == PlotType::Bubble)
        return PlotType::Scatter;
    if (version >= Version19)
        return plotType;
    switch (plotType) {
    case PlotType::FloatingColumn: return PlotType::Column;
    case PlotType::FloatingBar: return PlotType::HorizontalBar;
    case PlotType::Fill: return PlotType::Line;
    default: return plotType;
    }
}

} // namespace OlderPlotWriter
