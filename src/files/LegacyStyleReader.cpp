/*
 * Reads a style document strictly front to back: the header supplies settings words and flag
 * bytes, and the flags then decide which parts of the body are read or passed over. Nothing in the
 * file marks where a part begins, so each step relies on the one before having consumed exactly
 * its own bytes, and data that is not kept must still be skipped. Plain reads only leave an error
 * in the stream status, which is tested after the header and again after the body. The closing
 * step clears what belonged to a single plot.
 */
#include "files/LegacyStyleReader.h"

#include "core/MacRGBColor.h"
#include "core/MacTableCell.h"
#include "core/MacTableFrameStyle.h"
#include "core/StreamPrimitives.h"
#include "files/CarbonAttributes.h"
#include "files/LegacyArrowRecord.h"
#include "files/LegacyAxisPositionRecord.h"
#include "files/LegacyAxisRecord.h"
#include "files/LegacyAxisWordsRecord.h"
#include "files/LegacyDimensionsRecord.h"
#include "files/LegacyFrameRecord.h"
#include "files/LegacyLabelFormatRecord.h"
#include "files/LegacyLinkRecord.h"
#include "files/LegacyPlotFlagsRecord.h"
#include "files/LegacyRangeTextRecord.h"
#include "files/LegacyShortLabelRecord.h"
#include "files/LegacyTextFields.h"
#include "files/LegacyTextStyleRecord.h"
#include "files/LegacyVariableTables.h"
#include "files/LegacyVariablesRecord.h"
#include "files/StyleContents.h"
#include "plot/Axis.h"

#include <QDataStream>

#include <algorithm>

namespace {

// Flag bits by their values.
constexpr quint8 Bit1 = 0x01;
constexpr quint8 Bit2 = 0x02;
constexpr quint8 Bit4 = 0x04;
constexpr quint8 Bit8 = 0x08;
constexpr quint8 Bit16 = 0x10;
constexpr quint8 Bit32 = 0x20;
constexpr quint8 Bit64 = 0x40;
constexpr quint8 Bit128 = 0x80;

// The header after its file version: what the body holds comes first,
// 456 unused bytes close it.
constexpr int HeaderTailBytes = 456;

constexpr int AxisRecords = 4;
constexpr int TextStyleRecords = 11;
constexpr int ArrowRecords = 11;
constexpr int ShortLabelRecords = 4;
constexpr int TableCells = 4;
constexpr int PaletteColors = 72;
// Layouts of the body and of the later parts, by their entries.
constexpr int OlderLayouts = 17;
// Entries count from 0, so this block is 0 to 20, the next starts at 21 and the last at 23, which
// makes 28 in all. The older block replaces 0 to 16 and leaves 17 to 20 at their defaults.
constexpr int Layouts = 21;
constexpr int FurtherLayoutsH = 2;     // entries 21 and 22
constexpr int FurtherLayoutsI = 5;     // entries 23 to 27
constexpr int VariableWordTables = 2;  // the fourth and thirteenth words

// The fixed marker counts the Number of Markers box keeps.
constexpr qint32 FewestMarkers = 1;
constexpr qint32 MostMarkers = 32700;
// The old scaling of the script factors: hundredths.
constexpr double ScriptFactorScale = 100.0;
// A colour word of -1 in the header means black.
constexpr qint16 HeaderBlack = 7;
// Histogram option bits: none of the two bin choices means bins by size.
constexpr qint32 BinsByNumber = 0x10;
constexpr qint32 BinsBySize = 0x20;
// Exponent styles of the fit-result format that older files left unset.
constexpr int ExponentStylesCleared = 0x10 | 0x20 | 0x80;
constexpr int ExponentLetter = 0x40;
// A limit-flags word that was set at all meant both limits fixed.
constexpr qint16 BothLimitsFixed = 0x3;

bool has(quint8 flags, quint8 bit)
{
    return (flags & bit) != 0;
}

} // namespace

LegacyStyleReader::LegacyStyleReader(QDataStream &in, StyleContents &contents) : m_in(in), m_contents(contents) {}

// The calls follow the order of the file and cannot be rearranged. The font table comes early
// because the text styles and the alternate family look up their font numbers in it; without its
// flag, m_fonts stays as constructed.
bool LegacyStyleReader::read()
{
    readHeader();
    // The header words are applied only when the whole header was read, so zeros from a short
    // stream do not become settings.
    if (m_in.status() != QDataStream::Ok)
        return true;
    applyHeader();
    // 1. The font table the numbers below refer to.
    if (has(m_flagsB, Bit8))
        readMacFontTable(m_in, m_fonts);
    // 2.
    skip(120 + 120 + 4 + 1);
    readAxes();
    readTextStyles();
    if (has(m_flagsE, Bit4))
        readFrameGeometries(0, Layouts, LegacyDimensionsRecord::Form2);
    else
        readFrameGeometries(0, OlderLayouts, LegacyDimensionsRecord::OlderForm);
    // 12. The tick line thickness.
    m_contents.plotSettings.axes.tickThickness = readWord();
    skip(192 + 24 + 4 + 2 + 4 + 6);
    readUnusedLabels();
    readLabelFormats();
    readDrawingDefaults();
    readPalette();
    readHistogramAndThickness();
    readOptionalParts();
    readFlagsE();
    readFlagsF();
    readFlagsG();
    readFlagsH();
    readFlagsI();
    // One test covers the whole body, since a stream status that has left Ok stays that way until
    // it is reset.
    if (m_in.status() != QDataStream::Ok)
        return true;
    finish();
    return false;
}

// Fields and gaps take 54 bytes and the closing skip 456, so 510 bytes are consumed here. A
// changed skip would move the flag bytes and with them the reading of the entire body.
void LegacyStyleReader::readHeader()
{
    qint16 *h = m_h;
    m_in >> h[1] >> h[2] >> h[3];
    skip(2);
    m_in >> h[4] >> h[5];
    skip(2);
    m_in >> h[6];
    skip(2);
    m_in >> h[7] >> h[8] >> h[9] >> h[10];
    skip(3);
    m_in >> h[11];
    // This value is a single byte in the file; reading straight into the qint16 array would take
    // two bytes and shift all that follows.
    qint8 h12 = 0;
    m_in >> h12;
    h[12] = h12;
    m_in >> h[13] >> h[14] >> m_flagsA >> m_flagsB >> m_flagsC;
    skip(2);
    m_in >> m_flagsD >> m_flagsE >> m_flagsF;
    // Both branches consume two bytes, so flag byte G stays at the same place. A stored 30 gives
    // an offset of 0.3, and the member set here keeps readAxes from replacing it.
    if (has(m_flagsF, Bit128)) {
        m_contents.plotSettings.labelOptions.subscriptOffset = readWord() / ScriptFactorScale;
        m_headerScriptFactor = true;
    } else {
        skip(2);
    }
    m_in >> m_flagsG;
    skip(5);
    m_in >> m_flagsH >> m_flagsI;
    skip(HeaderTailBytes);
}

void LegacyStyleReader::applyHeader()
{
    // Words 7 and 8, the shared axis and grid colours, are not applied here: readFlagsH needs them
    // only when the file has no colours for each axis.
    PlotSettings &s = m_contents.plotSettings;
    GeneralPlotOptions &o = s.generalOptions;
    s.fitPointCount = m_h[13];
    s.fitOptionBits = m_h[14];
    s.smoothingFactor = m_h[2];
    s.polynomialOrder = m_h[1];
    s.showFitEquations = m_h[3] != 0;
    s.hideLegend = m_h[12] != 0;
    s.hideTitle = has(m_flagsA, Bit8);
    o.backgroundColor = m_h[9];                                     // field 1
    o.interiorColor = m_h[10];                                      // field 2
    o.defaultMarkerSize = m_h[6];                                   // field 3
    o.breakLinesAtMissingData = has(m_flagsA, Bit16);               // field 7
    o.columnOffset = m_h[11];                                       // field 8
    o.drawColumnFrame = has(m_flagsB, Bit2);                        // field 10
    // This flag and the one for the black column frame are inverted: a clear bit turns the option
    // on.
    o.adjustLogBaseline = !has(m_flagsE, Bit32);                    // field 11
    o.blackColumnFrame = !has(m_flagsF, Bit64);                     // field 12
    o.showPieValues = has(m_flagsG, Bit1);                          // field 21
    o.probabilityScale = m_h[5] != 0 ? 1 : 0;                       // field 26
}

// 3 to 11: axes, links, polar options, tick sizes, variables, script
// factors and the text styles.
void LegacyStyleReader::readAxes()
{
    PlotSettings &s = m_contents.plotSettings;
    // 3. Stored X, Y, Y2, X2: the order of the axis ids.
    for (int i = 0; i < AxisRecords; ++i) {
        LegacyAxisRecord record;
        readLegacyAxisRecord(m_in, record);
        // Without this flag bit a limit word of 1 or 2 becomes 3, while 0 keeps both limits
        // automatic. It must happen before applyTo hands the word on.
        if (!has(m_flagsB, Bit128) && record.limitFlags != 0)
            record.limitFlags = BothLimitsFixed;
        record.applyTo(*s.axes.axisById(i));
    }
    // 4.
    LegacyLinkRecord link;
    readLegacyLinkRecord(m_in, link);
    s.axes.xLink = link.toLink();
    readLegacyLinkRecord(m_in, link);
    s.axes.yLink = link.toLink();
    skip(34);
    // 5.
    LegacyFrameRecord frame;
    readLegacyFrameRecord(m_in, frame);
    frame.applyTo(s);
    skip(2);
    // 6. The tick sizes in the eight words of a text style.
    LegacyTextStyleRecord sizes;
    readLegacyTextStyleRecord(m_in, sizes);
    const std::array<qint16, 4> ticks = copyLegacyTickSizes(sizes);
    s.axes.majorInsideTickLength = ticks[0];
    s.axes.majorOutsideTickLength = ticks[1];
    s.axes.minorInsideTickLength = ticks[2];
    s.axes.minorOutsideTickLength = ticks[3];
    // The remaining words of this record are lengths and thicknesses too, despite the names of its
    // fields.
    s.generalOptions.errorBarLength = sizes.kind;     // field 6
    s.axes.axisThickness = sizes.textSetting;
    s.generalOptions.lineThickness = sizes.flags;     // field 4
    skip(4);
    // 7.
    const LegacyTableForm form = has(m_flagsI, Bit4) ? LegacyTableForm::Full : LegacyTableForm::Short;
    // The same form must go to the read and to entriesOfForm: it sets both the bytes consumed and
    // the number of entries that are applied.
    LegacyVariablesRecord variables;
    readLegacyVariableTable(m_in, variables, form);
    variables.applyTo(s.variables, LegacyVariablesRecord::entriesOfForm(form));
    // 8.
    LabelOptions &label = s.labelOptions;
    // The first word serves both offsets unless the header had its own subscript factor. Words 40
    // and 75 give offsets of 0.4 and a script size of 0.75.
    const qint16 first = readWord();
    const qint16 third = readWord();
    label.superscriptOffset = first / ScriptFactorScale;
    if (!m_headerScriptFactor)
        label.subscriptOffset = first / ScriptFactorScale;
    label.scriptSize = third / ScriptFactorScale;
    // 9.
    label.alternateFamily = m_fonts.familyForNumber(readWord());
}

void LegacyStyleReader::readTextStyles()
{
    // 10.
    QVector<LAttributes> &kinds = m_contents.plotSettings.labelKindAttributes;
    kinds.resize(TextStyleRecords);
    for (int k = 0; k < TextStyleRecords; ++k) {
        LegacyTextStyleRecord record;
        readLegacyTextStyleRecord(m_in, record);
        kinds[k] = record.toAttributes(m_fonts);
    }
    // The copies wait until the loop is done, as it would overwrite them. Kind 7 takes the style
    // of kind 1 whatever the file held for it; kind 10 keeps its own style only when the flag is
    // set.
    kinds[7] = kinds[1];
    if (!has(m_flagsB, Bit16))
        kinds[10] = kinds[3];
}

// Reads count records in the given form and puts them in place of the entries from first on. The
// form must match the file, since it decides how each record is read.
void LegacyStyleReader::readFrameGeometries(int first, int count, int form)
{
    // 11, 26 and 27.
    PlotFrameDefaults block;
    for (int i = 0; i < count; ++i) {
        LegacyDimensionsRecord record;
        readLegacyDimensionsRecord(m_in, record, form);
        PlotFrameGeometry g = record.toDimensions();
        CarbonAttributes a;
        a.fillPattern = record.attributes[0];
        a.penPattern = record.attributes[1];
        // The casts make these four values unsigned, so a stored -1 goes on as 255.
        a.foreColor = quint8(record.attributes[2]);
        a.backColor = quint8(record.attributes[3]);
        a.lineWidth = quint8(record.attributes[4]);
        a.lineStyle = quint8(record.attributes[5]);
        g.legendBoxAttributes = a.toObjectAttributes();
        block.append(g);
    }
    // With first 21 and count 2, entries 0 to 20 stay, 21 and 22 are replaced and those from 23 on
    // stay. The list must already hold first entries, or the block would land at a lower position.
    const PlotFrameDefaults &layouts = m_contents.frameGeometries;
    m_contents.frameGeometries = layouts.mid(0, first) + block + layouts.mid(first + count);
}

void LegacyStyleReader::readUnusedLabels()
{
    // 13.
    for (int i = 0; i < ShortLabelRecords; ++i) {
        // The records are read only to move the stream past them; a damaged one still ends the
        // reading.
        LegacyShortLabelRecord dropped;
        readLegacyShortLabelRecord(m_in, dropped);
    }
    skip(16 + 8 + 16);
    // 14.
    MacTableFrameStyle frame;
    readMacTableFrameStyle(m_in, frame);
    for (int i = 0; i < TableCells; ++i) {
        MacTableCell cell;
        cell.read(m_in);
    }
    skip(4 + 8 + 2);
}

void LegacyStyleReader::readLabelFormats()
{
    // 15.
    PlotSettings &s = m_contents.plotSettings;
    LegacyLabelFormatRecord record;
    readLegacyLabelFormatRecord(m_in, record);
    s.valueLabelFormat = record.toLabelFormat();
    readLegacyLabelFormatRecord(m_in, record);
    s.fitResultFormat = record.toLabelFormat();
    // Only the fit-result format is adjusted. Option bits 0x93 lose 0x10 and 0x80 and gain 0x40,
    // which gives 0x43.
    if (!has(m_flagsG, Bit128)) {
        s.fitResultFormat.clearOptionBits(ExponentStylesCleared);
        s.fitResultFormat.setOptionBits(ExponentLetter);
    }
    skip(4);
}

void LegacyStyleReader::readDrawingDefaults()
{
    // 16.
    QVector<ArrowHeadSpec> &heads = m_contents.plotSettings.arrowHeads;
    heads.resize(ArrowRecords);
    for (int i = 0; i < ArrowRecords; ++i) {
        LegacyArrowRecord record;
        readLegacyArrowRecord(m_in, record);
        heads[i] = record.toArrowHead();
    }
    // 17.
    qint8 style = 0;
    m_in >> style;
    // A negative style becomes 0 and one that is too large becomes the last head. The result waits
    // in a member until finish.
    m_arrowStyle = std::clamp(qint32(style), qint32(0), qint32(PlotSettings::ArrowHeadCount - 1));
    // 18.
    CarbonAttributes attributes;
    readCarbonAttributes(m_in, attributes);
    m_contents.drawingAttributes = attributes.toObjectAttributes();
    skip(4);
}

void LegacyStyleReader::readPalette()
{
    // 19.
    QVector<QColor> &palette = m_contents.palette;
    // The palette is not resized here, so it must already hold at least 72 colours.
    for (int i = 0; i < PaletteColors; ++i) {
        MacRGBColor c;
        m_in >> c;
        palette[i] = c.toColor();
    }
}

void LegacyStyleReader::readHistogramAndThickness()
{
    PlotSettings &s = m_contents.plotSettings;
    GeneralPlotOptions &o = s.generalOptions;
    // 20.
    if (has(m_flagsB, Bit4))
        skip(4);
    // Read as unsigned, so a word with its top bit set stays positive in the wider option value.
    // An option of 0x03 names neither bin choice and becomes 0x23, while 0x13 is kept.
    qint32 option = readUInt16(m_in);
    if (!(option & (BinsByNumber | BinsBySize)))
        option |= BinsBySize;
    o.optionWord = option;                // field 13
    o.numberOfBins = readWord();          // field 14
    o.binsInUse = readWord();             // field 15
    // 21.
    s.axes.gridThickness = has(m_flagsB, Bit2) ? readWord() : qint16(100);
    if (has(m_flagsB, Bit32))
        skip(6);
    // The marker count and the link switch share one flag bit. A stored count of 0 becomes 1;
    // without the bit the count is left alone and the text colour is linked.
    if (has(m_flagsB, Bit64)) {
        m_contents.customMarkerCount = std::clamp(qint32(readWord()), FewestMarkers, MostMarkers);
        m_contents.hasCustomMarkerCount = true;
        s.labelOptions.linkTextColor = readWord() != 0;
    } else {
        s.labelOptions.linkTextColor = true;
    }
}

// Nothing read here is kept, but each set bit stands for bytes in the body. The tests follow the
// order of the parts in the file, C before D.
void LegacyStyleReader::readOptionalParts()
{
    // 22.
    if (has(m_flagsC, Bit2))
        skip(4);
    if (has(m_flagsC, Bit16))
        skip(4);
    if (has(m_flagsC, Bit32))
        readDroppedFontTable();
    if (has(m_flagsC, Bit128))
        skip(10);
    if (has(m_flagsD, Bit2))
        skip(256);
    if (has(m_flagsD, Bit4))
        skip(4);
    if (has(m_flagsD, Bit8))
        skip(12);
    if (has(m_flagsD, Bit16))
        skip(12);
}

void LegacyStyleReader::readFlagsE()
{
    // 23.
    if (has(m_flagsE, Bit1))
        skip(2);
    // A count stored here replaces the one from header word 13.
    if (has(m_flagsE, Bit2))
        m_in >> m_contents.plotSettings.fitPointCount;
    if (has(m_flagsE, Bit128)) {
        // Counted blocks of data this program does not use; a negative
        // count or length is damage.
        const qint16 blocks = readWord();
        if (blocks < 0)
            throwDamagedStream();
        // Each block is a length word and that many bytes: two blocks of 10 and 6 bytes take 20
        // bytes after the count.
        for (int i = 0; i < blocks; ++i)
            skip(readWord());
    }
}

void LegacyStyleReader::readFlagsF()
{
    // 24.
    GeneralPlotOptions &o = m_contents.plotSettings.generalOptions;
    if (has(m_flagsF, Bit8))
        o.stepType = readWord();          // field 27
    if (has(m_flagsF, Bit16)) {
        LegacyRangeTextRecord range;
        readLegacyRangeTextRecord(m_in, range);
        // The record is consumed either way; without a name the range settings keep their
        // defaults.
        if (range.hasName())
            range.toSettings(o);          // fields 36 to 41
    }
}

void LegacyStyleReader::readFlagsG()
{
    // 25.
    PlotSettings &s = m_contents.plotSettings;
    if (has(m_flagsG, Bit16)) {
        LegacyAxisPositionRecord positions;
        readLegacyAxisPositionRecord(m_in, positions);
        positions.applyTo(s.axes);
    }
    if (has(m_flagsG, Bit32)) {
        s.generalOptions.drawPieFrame = readWord() != 0;   // field 20
        s.generalOptions.markerThickness = readWord();     // field 5
    }
}

void LegacyStyleReader::readFlagsH()
{
    // 26.
    PlotSettings &s = m_contents.plotSettings;
    if (has(m_flagsH, Bit1))
        readFrameGeometries(Layouts, FurtherLayoutsH, LegacyDimensionsRecord::Form1);
    if (has(m_flagsH, Bit2)) {
        skip(4);
        readDroppedFontTable();
        skip(20);
    }
    if (has(m_flagsH, Bit4))
        skip(2);
    if (has(m_flagsH, Bit8)) {
        LegacyPlotFlagsRecord flags;
        readLegacyPlotFlagsRecord(m_in, flags);
        flags.toFlags(s.generalOptions);                   // fields 28 to 32
    }
    if (has(m_flagsH, Bit16))
        skip(4);
    if (has(m_flagsH, Bit32))
        s.generalOptions.summaryDisplay = readWord();      // field 9
    if (has(m_flagsH, Bit64))
        s.fitLineColorLinked = readWord() != 0;
    // This must stay the last flag tested, because the return skips the rest of the method. It
    // keeps the colours of each axis from being overwritten by the shared ones below.
    if (has(m_flagsH, Bit128)) {
        LegacyAxisWordsRecord words;
        readLegacyAxisWordsRecord(m_in, words);
        words.applyTo(s.axes);
        return;
    }
    // Older files keep one axis colour and one grid colour for all axes.
    const qint16 axisColor = m_h[7] == -1 ? HeaderBlack : m_h[7];
    // A header word of -1 becomes 7, and other values are used as they are.
    const qint16 gridColor = m_h[8] == -1 ? HeaderBlack : m_h[8];
    for (int i = 0; i < AxisRecords; ++i) {
        AxisPosition &p = s.axes.axisById(i)->position;
        p.axisColor = p.majorTickColor = p.minorTickColor = axisColor;
        p.majorGridColor = p.minorGridColor = gridColor;
        // Major and minor parts have just received the same colour, so both links are set.
        p.linkTickColors = p.linkGridColors = true;
    }
}

// Bit4 of this byte is not tested here because readAxes has already used it to choose the form of
// the variable table.
void LegacyStyleReader::readFlagsI()
{
    // 27.
    PlotSettings &s = m_contents.plotSettings;
    if (has(m_flagsI, Bit1)) {
        LegacyVariableTables tables;
        readLegacyVariableTables(m_in, tables);
        tables.applyTo(s.variables, LegacyVariableTables::Variables);
        s.dropLineColorLinked = readWord() != 0;
    }
    if (has(m_flagsI, Bit2))
        readFrameGeometries(Layouts + FurtherLayoutsH, FurtherLayoutsI, LegacyDimensionsRecord::Form1);
    if (has(m_flagsI, Bit8))
        s.generalOptions.dotShowMedian = readWord() != 0;  // field 33
    if (has(m_flagsI, Bit16)) {
        const QVector<qint16> words = readLegacyInt16s(m_in, VariableWordTables * VariableSettings::MaxVariables);
        // The words are two runs of MaxVariables: variable 0 takes its fill from word 0 and its
        // fit fill from word MaxVariables. All words are read even when fewer variables exist, so
        // the next part is still found.
        for (int i = 0; i < VariableSettings::MaxVariables && i < s.variables.size(); ++i) {
            s.variables[i].style.fillColor = words[i];
            s.variables[i].fitStyle.fillColor = words[VariableSettings::MaxVariables + i];
        }
    }
    if (has(m_flagsI, Bit32))
        skip(15);
}

// The resets must come after all records, since the axis and variable records write into the same
// settings.
void LegacyStyleReader::finish()
{
    // 28. The look of plots, not what belonged to one of them.
    PlotSettings &s = m_contents.plotSettings;
    s.setPlotType(0);
    s.resetLimitsToAuto();
    s.clearAxisBreaks();
    s.clearErrorBars();
    s.clearPlotSpecificData();
    m_contents.hasDrawingDefaults = true;
    m_contents.arrowStyle = m_arrowStyle;
}

void LegacyStyleReader::skip(qint64 bytes)
{
    // The count is checked as 64 bits before it is narrowed to int. The comparison that follows
    // catches a skip that stopped early or returned -1.
    checkStreamCount(m_in, bytes, 1);
    if (m_in.skipRawData(int(bytes)) != bytes)
        throwDamagedStream();
}

void LegacyStyleReader::readDroppedFontTable()
{
    // A separate table takes these entries, so the font numbers keep referring to m_fonts.
    MacFontTable dropped;
    readMacFontTable(m_in, dropped);
}

// Returns 0 when the stream has run out, which lets a step go on to its end; read then reports the
// failure from the stream status.
qint16 LegacyStyleReader::readWord()
{
    qint16 v = 0;
    m_in >> v;
    return v;
}
