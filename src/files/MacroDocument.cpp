/*
 * Loads macro libraries of two document layouts into one MacroLibraryContents and writes the
 * current layout. readMacroStream takes the version word and picks the reader, and a result of
 * true means failure throughout. Sections are stored as they arrive, so contents may be partly
 * filled when a read fails. The helpers report damage by exceptions, which only readMacroStream
 * turns into a result; code that calls either reader directly has to catch them.
 */
#include "files/MacroDocument.h"

#include "core/DocumentHeader.h"
#include "core/StreamPrimitives.h"
#include "core/TextHelpers.h"
#include "core/TextImportFormat.h"
#include "core/ZPException.h"
#include "data/ColumnStream.h"
#include "files/LegacyGeneralFitTable.h"
#include "files/LegacyProgramRecord.h"
#include "files/LegacyTextFields.h"

#include <QDataStream>
#include <QIODevice>

#include <new>

namespace {

// The fewest bytes a macro record can take: tag and version, the angle
// flag, an empty name, then the program record's tag, version, three
// counts, one step and an empty source.
constexpr qint64 MinimumMacroBytes = 4 + 2 + 1 + 4 + 4 + 2 + 12 + 4 + CProgramData::StepBytes + 4;
// A legacy macro: the unused int16, the code length, the angle word and
// the name (version 11 has no source length).
constexpr qint64 MinimumLegacyMacroBytes = 2 + 2 + 2 + LegacyProgramRecord::NameBytes;
// A QString takes at least its length word.
constexpr qint64 MinimumStringBytes = 4;

constexpr int LegacySkippedBlock = 324;
constexpr int LegacyLastBlock = 158;
constexpr int LegacyLastBlockVersion14 = 156;
constexpr int LegacyMaximumTextLength = 199;
constexpr int LegacyBlock256 = 256;
constexpr int LegacyBlock120 = 120;
constexpr int LegacyLineFieldBytes = 256;

// Decodes the whole counted field, as its length and not a zero byte marks the end.
QString legacyLongText(const QByteArray &bytes)
{
    QString text = decodeLegacyText(bytes, false);
    return normalizeLineEnds(text);
}

// Any nonzero angle word becomes 1.
CalculatorEqn legacyProgram(const LegacyProgramRecord &record)
{
    return CalculatorEqn(legacyProgramToProgramData(record.code, record.source), record.degreeMode != 0 ? 1 : 0,
                         record.name);
}

} // namespace

namespace MacroDocument {

bool readMacroStream(QIODevice *device, MacroLibraryContents &contents)
{
    if (!device)
        return true;
    // No byte order is set, so Qt's default, big-endian, applies.
    QDataStream in(device);
    qint16 version = 0;
    in >> version;
    // The range test comes before the choice of a reader, so neither is entered with a version
    // outside the known ones.
    if (in.status() != QDataStream::Ok || version < FirstVersion || version > CurrentVersion)
        return true;
    try {
        if (version >= FirstTaggedVersion)
            return readMacroDocument(in, version, contents);
        return readLegacyMacroDocument(in, version, contents);
    } catch (const ZPException &) {
        // Damage found deep inside a record reader ends here as an ordinary failure.
        return true;
    } catch (const std::bad_alloc &) {
        return true;
    }
}

bool readMacroDocument(QDataStream &in, int version, MacroLibraryContents &contents)
{
    DocumentHeader header(DocumentKind::MacroLibrary);
    // The version word has already left the stream, so it is handed over instead of being read
    // again.
    header.fileVersion = qint16(version);
    if (!checkDocumentHeader(in, header))
        return true;

    if (header.hasTextFormat) {
        // Read only to move the stream on to the next section; the values are dropped.
        TextImportFormat dropped;
        readTextImportFormat(in, dropped);
    }
    if (header.hasProgram) {
        in >> contents.program;
        // Set without a status check; a failure in this read shows up at a later check or in the
        // final return.
        contents.hasProgram = true;
    }
    if (header.hasMacros) {
        qint32 count = 0;
        in >> count;
        if (in.status() != QDataStream::Ok)
            return true;
        // Bounds the count by what the stream could hold: each macro takes at least 37 bytes plus
        // StepBytes, so an absurd count is refused before the loop starts.
        checkStreamCount(in, count, MinimumMacroBytes);
        for (qint32 i = 0; i < count; ++i) {
            CalculatorEqn macro;
            in >> macro;
            // Macros over the maximum are still read, because the next section begins only after
            // the last of them, but they are not kept.
            if (contents.macros.size() < MacroLibraryContents::MaximumMacros)
                contents.macros.append(macro);
        }
        contents.hasMacros = true;
    }
    if (header.hasLibraryText) {
        contents.libraryText = ColumnStream::readString(in);
        contents.hasLibraryText = true;
    }
    if (header.hasFormulaLines) {
        qint32 count = 0;
        in >> count;
        if (in.status() != QDataStream::Ok)
            return true;
        checkStreamCount(in, count, MinimumStringBytes);
        for (qint32 i = 0; i < count; ++i) {
            const QString line = ColumnStream::readString(in);
            // Surplus lines are read and dropped, as with the macros, to keep the stream in step.
            if (contents.formulaLines.size() < MacroLibraryContents::FormulaLineCount)
                contents.formulaLines.append(line);
        }
        contents.hasFormulaLines = true;
    }
    if (header.hasFitLibrary) {
        readGeneralFitTable(in, contents.fits);
        contents.hasFits = true;
    }
    return in.status() != QDataStream::Ok;
}

// The older layout has no tags: a fixed part gives lengths and presence flags, and the sections
// follow in a set order. Each present section must be consumed in full, even when its content is
// not kept, or the ones after it are read from the wrong place.
bool readLegacyMacroDocument(QDataStream &in, int version, MacroLibraryContents &contents)
{
    // The reserved variables only take up words that are not used.
    qint16 reserved16 = 0;
    qint32 reserved32 = 0;
    qint8 reserved8 = 0;
    qint16 textALength = 0, textBLength = 0, line0Length = 0, fitFlags = 0;
    qint8 has120 = 0, hasProgram = 0, has256 = 0, hasFits = 0, hasLibraryText = 0, hasFitTable = 0;

    skipBytes(in, LegacySkippedBlock);
    in >> reserved16 >> reserved16;
    if (version >= 14)
        in >> reserved32;
    else
        in >> reserved16;
    in >> reserved16 >> textALength >> textBLength;
    in >> has120 >> hasProgram >> has256 >> hasFits >> reserved8 >> reserved8;
    in >> line0Length >> fitFlags;
    in >> hasLibraryText >> reserved8 >> hasFitTable >> reserved8 >> reserved8 >> reserved8;
    // The last block is two bytes shorter from version 14 on because the reserved word above is
    // two bytes longer there: 4 + 156 and 2 + 158 both make 160. With the version word the fixed
    // part comes to 512 bytes either way.
    skipBytes(in, version >= 14 ? LegacyLastBlockVersion14 : LegacyLastBlock);
    // The first formula line has no upper limit here; readLegacyBytes later checks its length
    // against the stream.
    if (in.status() != QDataStream::Ok || textALength < 0 || textALength > LegacyMaximumTextLength
        || textBLength < 0 || textBLength > LegacyMaximumTextLength || line0Length < 0)
        return true;

    // The results are discarded; the calls move past the two texts and still throw when the stream
    // is too short.
    readLegacyBytes(in, textALength);
    readLegacyBytes(in, textBLength);
    if (has256)
        readLegacyBytes(in, LegacyBlock256);
    // The fits come either as a whole table or as a single record, which is wrapped in a table of
    // one so that both go through toFitTable.
    if (hasFits) {
        LegacyGeneralFitTable table;
        if (hasFitTable) {
            in >> table;
        } else {
            in >> reserved16;
            // The word packs two flags, one in each byte: 0x0001 sets partials only, 0x0100
            // weights only, 0x0101 both. Unsigned, a high byte of 0x80 or more still compares as
            // above 255 instead of turning negative.
            const quint16 flagWord = quint16(fitFlags);
            const qint16 flags = qint16(((flagWord & 0xFF) ? LegacyGeneralFitRecord::UsePartialsFlag : 0)
                                        | (flagWord > 255 ? LegacyGeneralFitRecord::WeightDataFlag : 0));
            LegacyGeneralFitRecord record(1, flags);
            readLegacyGeneralFitRecord(in, record);
            table.records.append(record);
            table.count = 1;
            table.menuSlots[0] = 0;
        }
        contents.fits = table.toFitTable();
        contents.hasFits = true;
    }
    if (has120)
        readLegacyBytes(in, LegacyBlock120);
    if (hasProgram) {
        LegacyProgramRecord record(version, false);
        readLegacyProgramRecord(in, record);
        contents.program = legacyProgram(record);
        contents.hasProgram = true;
    }
    // Stops before the macro count if any section above ran out.
    if (in.status() != QDataStream::Ok)
        return true;

    qint16 macroCount = 0;
    in >> macroCount;
    if (in.status() != QDataStream::Ok || macroCount < 0)
        return true;
    // The smallest legacy macro is three int16 words and its name field, which bounds the count
    // before the loop.
    checkStreamCount(in, macroCount, MinimumLegacyMacroBytes);
    for (int i = 0; i < macroCount; ++i) {
        in >> reserved16;
        LegacyProgramRecord record(version, true);
        readLegacyProgramRecord(in, record);
        // As in the newer layout, macros past the maximum are consumed but not kept.
        if (contents.macros.size() < MacroLibraryContents::MaximumMacros)
            contents.macros.append(legacyProgram(record));
    }
    // The older layout always replaces the macro list.
    contents.hasMacros = true;

    // Gathered in a local list, so that contents receives the formula lines only when all of them
    // were read.
    QVector<QString> lines(MacroLibraryContents::FormulaLineCount);
    for (int i = 1; i < MacroLibraryContents::FormulaLineCount; ++i) {
        // The field's last byte counts as its end.
        const QByteArray field = readLegacyBytes(in, LegacyLineFieldBytes);
        lines[i] = decodeLegacyText(field.left(LegacyLineFieldBytes - 1));
    }
    lines[0] = legacyLongText(readLegacyBytes(in, line0Length));
    if (in.status() != QDataStream::Ok)
        return true;
    contents.formulaLines = lines;
    contents.hasFormulaLines = true;

    if (hasLibraryText) {
        qint32 length = 0;
        in >> length;
        // A negative length is refused here, before any bytes are asked for.
        if (in.status() != QDataStream::Ok || length < 0)
            return true;
        contents.libraryText = legacyLongText(readLegacyBytes(in, length));
        contents.hasLibraryText = true;
    }
    return in.status() != QDataStream::Ok;
}

// Writes the sections in the order in which readMacroDocument expects them. The presence flags in
// contents are not consulted, so a section that was never filled goes out with whatever its member
// holds, such as a count of 0 for an empty list.
bool writeMacroDocument(QDataStream &out, const MacroLibraryContents &contents)
{
    const DocumentHeader header(DocumentKind::MacroLibrary);
    if (writeDocumentHeader(out, header) != DocumentResult::Ok)
        return true;
    out << contents.program;
    out << qint32(contents.macros.size());
    for (const CalculatorEqn &macro : contents.macros)
        out << macro;
    out << contents.libraryText;
    out << qint32(contents.formulaLines.size());
    for (const QString &line : contents.formulaLines)
        out << line;
    writeGeneralFitTable(out, contents.fits);
    // One check at the end is enough for the stream writes, since the first error status stays
    // set.
    return out.status() != QDataStream::Ok;
}

} // namespace MacroDocument
