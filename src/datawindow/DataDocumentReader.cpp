/*
 * Reads the body of a data document from a stream into DataDocumentContents and throws when the
 * data does not hold together. read() sends version 14 to readCurrent() and versions 3 to 13 to
 * readOlder(), which goes on to the cell tables and the version 13 window block when the file has
 * them. The stream is read strictly forward, so each field must be consumed in its stored order
 * even when its value is dropped. Columns come before anything that refers to cells, row heights
 * or column styles, because those steps look into contents.columns. Counts are checked against the
 * data left before memory is sized by them.
 */
#include "datawindow/DataDocumentReader.h"

#include "core/DocumentHeader.h"
#include "core/MacRect.h"
#include "core/StreamPrimitives.h"
#include "core/TextHelpers.h"
#include "core/ZPException.h"
#include "data/ColumnLetterName.h"
#include "data/ColumnStream.h"
#include "data/DataWindowDefaults.h"
#include "data/DateTimeLegacy.h"
#include "datawindow/LegacyCellSlots.h"
#include "datawindow/LegacyColumnFormat.h"
#include "datawindow/LegacyColumnStyle.h"
#include "datawindow/LegacyCurrentCell.h"
#include "datawindow/LegacyDefaultFormat.h"
#include "datawindow/LegacyPaneRecord.h"

#include <QDataStream>

namespace {

constexpr int MaxColumns = AbstractDataColumn::maxColumns;
constexpr int MaxRows = AbstractDataColumn::maxRows;
// The least a row of any column record takes: a status word and a value
// of at least 4 bytes.
constexpr qint64 MinRowBytes = 2 + 4;
constexpr int NameFieldBytes = 40;

[[noreturn]] void fail()
{
    throwDamagedStream();
}

// QDataStream keeps its first error until the status is reset, so one call after a run of reads
// covers them all. Call it before a value just read sizes an array or steers a branch.
void requireOk(const QDataStream &in)
{
    if (in.status() != QDataStream::Ok)
        fail();
}

void skipChecked(QDataStream &in, qint64 count)
{
    if (count <= 0)
        return;
    // The whole length is checked first, then skipped in pieces of at most 1048576 bytes, since
    // skipRawData takes an int. A count of 2500000 goes as 1048576, 1048576 and 402848.
    checkStreamCount(in, count, 1);
    while (count > 0) {
        const int piece = int(qMin<qint64>(count, 1 << 20));
        if (in.skipRawData(piece) != piece)
            fail();
        count -= piece;
    }
}

QByteArray readBytesChecked(QDataStream &in, qint64 count)
{
    // The check comes before the allocation, so a damaged length cannot ask for more memory than
    // the stream could fill.
    checkStreamCount(in, count, 1);
    QByteArray bytes(int(count), '\0');
    if (count > 0 && in.readRawData(bytes.data(), int(count)) != count)
        fail();
    return bytes;
}

QString nameFromField(const QByteArray &field)
{
    // The name ends at the first zero byte. A field without one gives its first 39 bytes, the last
    // byte being the terminator's place.
    const int zero = field.indexOf('\0');
    return decodeWithAppCodec(zero < 0 ? field.left(NameFieldBytes - 1) : field.left(zero));
}

// Clears status bits of a cell that a slot names, when the slot's cell lies
// in the document.
void clearSlotBits(DataDocumentContents &contents, qint32 row, qint16 column, quint16 keep)
{
    // A negative row counts as the first row, while a column outside the document makes the slot a
    // no-op rather than an error.
    if (row < 0)
        row = 0;
    if (column < 0 || column >= contents.columns.size())
        return;
    AbstractDataColumn &col = *contents.columns[column];
    // The mask names the bits to keep; the rest of the status word is cleared.
    if (row < col.rowCount())
        col.setStatusWord(row, col.statusWord(row) & keep);
}

} // namespace

int DataDocumentContents::largestRowCount() const
{
    // Columns may differ in length, so the longest one sets the number of rows of the document:
    // lengths 5, 12 and 0 give 12. Without columns the result is 0.
    int m = 0;
    for (const DataColumnPtr &c : columns)
        m = qMax(m, c->rowCount());
    return m;
}

void DataDocumentReader::read(QDataStream &in, int version, DataDocumentContents &contents)
{
    contents.version = version;
    if (version == CurrentVersion)
        readCurrent(in, contents);
    else if (version >= FirstVersion && version < CurrentVersion)
        readOlder(in, version, contents);
    else
        fail();
}

void DataDocumentReader::readCurrent(QDataStream &in, DataDocumentContents &contents)
{
    DocumentHeader header(DocumentKind::Data);
    if (!checkDocumentHeader(in, header))
        fail();

    // The column count is checked before it sizes the two arrays. Each column then takes 6 bytes
    // there, an int16 type and an int32 row count, with all types stored ahead of all row counts.
    qint32 n = 0;
    in >> n;
    requireOk(in);
    if (n < 1 || n > MaxColumns)
        fail();
    checkStreamCount(in, n, 2 + 4);
    QVector<qint16> types(n);
    readInt16s(in, types.data(), n);
    QVector<qint32> rows(n);
    readInt32s(in, rows.data(), n);
    requireOk(in);

    DataWindowLayout &layout = contents.layout;
    for (int k = 0; k < n; ++k) {
        // The letter name is only the starting value; the stored column info is read over it. The
        // info comes directly before the column's own rows, so both must be read in the same pass.
        ColumnInfo info(columnLetterName(layout.startColumn + k));
        info.read(in);
        // Nothing is allocated for rows that cannot be in the data left.
        checkStreamCount(in, rows[k], MinRowBytes, MaxRows);
        DataColumnPtr column = createColumn(types[k], info, rows[k]);
        // A null column means the type code gave none, and a different row count means the column
        // did not take the size asked for. Either way reading rows into it would be wrong.
        if (!column || column->rowCount() != rows[k])
            fail();
        column->read(in, rows[k]);
        contents.columns.append(column);
    }

    // The file does not store this count here. It is worked out from the columns just read and
    // tells how many row heights follow, so it cannot be taken before the loop ends.
    const int m = contents.largestRowCount();
    qint32 width = 0, height = 0;
    qint8 hSplit = 0, vSplit = 0;
    in >> width >> height >> hSplit >> vSplit >> layout.horizontalSplitPosition >> layout.verticalSplitPosition;
    layout.windowRect = DataWindowLayout::storedWindowRect(width, height);
    layout.horizontalSplit = hSplit != 0;
    layout.verticalSplit = vSplit != 0;
    QVector<QPoint> panes(DataWindowLayout::PaneCount);
    for (QPoint &p : panes) {
        qint32 x = 0, y = 0;
        in >> x >> y;
        p = QPoint(x, y);
    }
    layout.paneScrollPositions = panes;
    requireOk(in);
    layout.columnWidths.resize(n);
    readInt32s(in, layout.columnWidths.data(), n);
    // Column widths and row heights are 4 bytes each in this version; the older window block
    // stores them in 2.
    checkStreamCount(in, m, 4, MaxRows);
    layout.rowHeights.resize(m);
    readInt32s(in, layout.rowHeights.data(), m);
    qint32 row = 0, column = 0;
    qint8 toolStrip = 0, expanded = 0;
    in >> row >> column >> toolStrip >> expanded;
    layout.currentCell = DataTableCell(row, column);
    layout.showToolStrip = toolStrip == 1;
    layout.expandedHeader = expanded != 0;
    requireOk(in);
    // The header's note length only tells whether a note follows; the string read here carries its
    // own extent.
    if (header.noteLength != 0)
        layout.note = ColumnStream::readString(in);
    layout.columnCount = n;
    layout.rowCount = m;
    requireOk(in);
}

void DataDocumentReader::readOlder(QDataStream &in, int version, DataDocumentContents &contents)
{
    // Versions before 14 store the column count in 16 bits, directly after the file version.
    qint16 n = 0;
    in >> n;
    requireOk(in);
    // The headers of versions 3 and 4 have room for 10 and 20 columns.
    const int limit = version == 3 ? 10 : version == 4 ? 20 : MaxColumns;
    if (n < 1 || n > limit)
        fail();

    QVector<qint32> rows(n);
    QVector<qint16> types(n);
    QStringList names;
    LegacyDefaultFormat defaultFormat;
    qint32 noteLength = 0;
    qint16 tableA = 0, tableB = 0;
    // Counts the header bytes consumed so far, starting with the int16 version read by the caller
    // and the int16 column count. The sum ends at 444 for version 3, 84 for version 4, 16 for
    // versions 5 to 7, 19 for version 8 and 21 from version 9 on. Any field added to the reads
    // below must be added here too, or the skip to the end of the header block lands in the wrong
    // place.
    int headerBytes = 2 + 2;
    if (version == 3) {
        qint16 counts[10], typeCodes[10];
        readInt16s(in, counts, 10);
        for (int k = 0; k < 10; ++k) {
            // All ten fields are read whatever n is, because the version 3 header has a fixed
            // size; only the first n names are kept.
            const QByteArray field = readBytesChecked(in, NameFieldBytes);
            if (k < n)
                names << nameFromField(field);
        }
        readInt16s(in, typeCodes, 10);
        for (int k = 0; k < n; ++k) {
            rows[k] = counts[k];
            types[k] = typeCodes[k];
        }
        headerBytes += 20 + 400 + 20;
    } else if (version == 4) {
        qint16 counts[20], typeCodes[20];
        readInt16s(in, counts, 20);
        readInt16s(in, typeCodes, 20);
        for (int k = 0; k < n; ++k) {
            rows[k] = counts[k];
            types[k] = typeCodes[k];
        }
        headerBytes += 40 + 40;
    } else {
        qint16 setting = 0;
        in >> setting >> defaultFormat >> noteLength;
        headerBytes += 2 + 6 + 4;
        // These two values tell whether the cell tables are present after the columns. In earlier
        // versions they stay 0 and the tables are not looked for.
        if (version >= 8) {
            qint8 platform = 0;
            in >> tableA >> platform;
            headerBytes += 3;
        }
        if (version >= 9) {
            in >> tableB;
            headerBytes += 2;
        }
    }
    requireOk(in);
    // The header fills a block of fixed size, so the rest of it is passed over to reach the column
    // arrays or names.
    skipChecked(in, DocumentHeader::BlockSize - headerBytes);

    if (version >= 5) {
        checkStreamCount(in, n, version >= 11 ? 4 + 2 : 2 + 2);
        // Row counts are 32 bits wide from version 11 on and 16 bits before, the same step at
        // which the rows in the cell tables widen.
        if (version >= 11) {
            readInt32s(in, rows.data(), n);
        } else {
            QVector<qint16> counts(n);
            readInt16s(in, counts.data(), n);
            for (int k = 0; k < n; ++k)
                rows[k] = counts[k];
        }
        readInt16s(in, types.data(), n);
    }
    // Version 3 had its names in the header. From version 6 on the names read here are not used,
    // since each column's format record brings its own, but they still have to be consumed.
    if (version >= 4) {
        checkStreamCount(in, n, NameFieldBytes);
        for (int k = 0; k < n; ++k)
            names << nameFromField(readBytesChecked(in, NameFieldBytes));
    }
    requireOk(in);

    DataWindowLayout &layout = contents.layout;
    const DataWindowDefaults &defaults = *dataWindowDefaults();
    for (int k = 0; k < n; ++k) {
        checkStreamCount(in, rows[k], MinRowBytes, MaxRows);
        ColumnInfo info = defaults.makeDefaultColumnInfo(columnLetterName(layout.startColumn + k));
        DataColumnPtr column = createColumn(types[k], info, rows[k]);
        if (!column || column->rowCount() != rows[k])
            fail();
        // The rows come first and the format record, from version 6 on, directly behind them.
        column->readRaw(in, rows[k], version);
        if (version <= 5)
            column->info.setName(names.value(k));
        int oldDateCode = -1;
        if (version == 5) {
            defaultFormat.applyTo(column->info);
            // The date code is the high byte of the combined field: 0x0500 gives 5. The cast to
            // unsigned keeps a set top bit from being shifted in as a sign.
            oldDateCode = quint16(defaultFormat.notationAndDate) >> 8;
        } else if (version >= 6) {
            LegacyColumnFormat format;
            readLegacyColumnFormat(in, format);
            requireOk(in);
            column->info.setFormat(format.toNumberFormat());
            column->info.setName(format.columnName());
            oldDateCode = quint8(format.dateFormat);
        }
        // Time columns of versions 5 and 6 hold one code for both date and time, which is split
        // here into two formats. Code 4 gives date format 2 and time format 0; code 5 gives date
        // format 1, time format 1 and the time flag, and its values are converted to seconds as
        // well.
        if (column->type() == AbstractDataColumn::TimeType && (version == 5 || version == 6)) {
            const int d = oldDateCode;
            ColumnInfo &ci = column->info;
            ci.dateFormat = d == 4 ? 2 : 1;
            ci.timeFormat = d == 5 ? 1 : d == 6 ? 2 : 0;
            if (d > 4)
                ci.setFlags(NumberFormat::UseTimeFormat);
            // Only the day, minute and hour counts have a conversion; other
            // codes keep their values as stored.
            if (d >= 3 && d <= 6) {
                for (int r = 0; r < column->rowCount(); ++r) {
                    double x = column->value(r);
                    spreadsheetValueToSeconds(x, d);
                    column->setValueRaw(r, x);
                }
            }
        }
        // Code 9 is renumbered to 11 for version 11 files alone; the same code from another
        // version stays 9.
        if (version == 11 && column->info.dateFormat == 9)
            column->info.dateFormat = 11;
        contents.columns.append(column);
    }
    requireOk(in);

    // The note follows the last column, and the cell tables follow the note. Skipping it unread
    // would put the tables at the wrong offset.
    if (version >= 5 && noteLength > 0) {
        QString note = decodeWithAppCodec(readBytesChecked(in, noteLength));
        layout.note = normalizeLineEnds(note);
    }
    if (version >= 8 && tableA != 0)
        readCellTableA(in, version, contents);
    if (version >= 9 && tableB != 0)
        readCellTableB(in, version, contents);
    // Only version 13 has this block; for versions 3 to 12 the note is all that is put into the
    // layout here.
    if (version == 13)
        readOlderWindowBlock(in, contents);
    requireOk(in);
}

namespace {

// The cell a used slot names: a 32-bit row from version 11 on, 16 bits before.
void readSlotCell(QDataStream &in, int version, qint32 &row, qint16 &column)
{
    if (version >= 11) {
        in >> row;
    } else {
        qint16 r = 0;
        in >> r;
        row = r;
    }
    in >> column;
}

} // namespace

void DataDocumentReader::readCellTableA(QDataStream &in, int version, DataDocumentContents &contents)
{
    // The number of slots is fixed, and an empty slot is a bare record with nothing behind it. A
    // used one is followed by its cell and two blocks, each with a 32-bit length in front.
    for (int i = 0; i < LegacyCellRecordA::Slots; ++i) {
        LegacyCellRecordA slot;
        if (version >= 11)
            readLegacyCellRecordA(in, slot);
        else
            readLegacyCellRecordAOlder(in, slot);
        requireOk(in);
        if (isEmptyLegacySlot(slot))
            continue;
        qint32 row = 0;
        qint16 column = 0;
        readSlotCell(in, version, row, column);
        for (int block = 0; block < 2; ++block) {
            qint32 length = 0;
            in >> length;
            requireOk(in);
            // The blocks are passed over, not kept. A negative length counts as 0.
            skipChecked(in, qMax(0, length));
        }
        // Clears bits 2 to 7 of the cell's status word, so 0x00FF becomes 0x0003.
        clearSlotBits(contents, row, column, 0xFF03);
    }
}

void DataDocumentReader::readCellTableB(QDataStream &in, int version, DataDocumentContents &contents)
{
    for (int i = 0; i < LegacyCellRecordB::Slots; ++i) {
        LegacyCellRecordB slot;
        if (version >= 11)
            readLegacyCellRecordB(in, slot);
        else
            readLegacyCellRecordBOlder(in, slot);
        requireOk(in);
        if (isEmptyLegacySlot(slot))
            continue;
        qint32 row = 0;
        qint16 column = 0;
        readSlotCell(in, version, row, column);
        LegacyCellBlock block;
        // The block is read only to move the stream past it; its contents are dropped.
        readLegacyCellBlock(in, block);
        requireOk(in);
        // Clears bits 4 to 9 of the status word, a different range from table A: 0x03FF becomes
        // 0x000F.
        clearSlotBits(contents, row, column, 0xFC0F);
    }
}

void DataDocumentReader::readOlderWindowBlock(QDataStream &in, DataDocumentContents &contents)
{
    DataWindowLayout &layout = contents.layout;
    const int n = contents.columns.size();
    const int m = contents.largestRowCount();
    MacRect rect;
    qint32 columnCount = 0, rowCount = 0;
    in >> rect >> columnCount >> rowCount;
    requireOk(in);
    // The block repeats both counts. They must agree with the columns already read, since they
    // decide how many widths, heights and styles follow.
    if (columnCount != n || rowCount != m)
        fail();
    // The edges are widened to 64 bits first, so that the subtraction cannot overflow for extreme
    // values.
    layout.windowRect = DataWindowLayout::storedWindowRect(qint64(rect.right) - rect.left, qint64(rect.bottom) - rect.top);
    layout.columnCount = columnCount;
    layout.rowCount = rowCount;
    qint8 splitKind = 0;
    in >> splitKind >> layout.horizontalSplitPosition >> layout.verticalSplitPosition;
    // One code holds both splits: 1 is horizontal, 2 vertical, 3 both, and other values neither.
    layout.horizontalSplit = splitKind == 1 || splitKind == 3;
    layout.verticalSplit = splitKind == 2 || splitKind == 3;
    readLegacyPaneRecord(in, layout.paneScrollPositions, splitKind);
    qint16 headerHeight = 0, rowHeaderWidth = 0;
    in >> headerHeight >> rowHeaderWidth;
    requireOk(in);
    // Widths and heights are checked together at 2 bytes each, before either array is sized.
    checkStreamCount(in, qint64(n) + m, 2);
    layout.columnWidths.resize(n);
    readInt16sAsInt32s(in, layout.columnWidths.data(), n);
    // A row height for each of a million rows: read as one block.
    QVector<qint16> heights(m);
    ColumnStream::readArray(in, heights.data(), m);
    layout.rowHeights = QVector<qint32>(heights.cbegin(), heights.cend());
    requireOk(in);
    // The font table has to be read before the column styles, which are applied with it.
    readMacFontTable(in, layout.fonts);
    requireOk(in);
    checkStreamCount(in, n, 82);
    for (int k = 0; k < n; ++k) {
        LegacyColumnStyle style;
        readLegacyColumnStyle(in, style);
        requireOk(in);
        style.applyTo(contents.columns[k]->info, layout.fonts);
    }
    qint16 one = 0;
    in >> one;
    LegacyCurrentCell cell;
    readLegacyCurrentCell(in, cell);
    layout.currentCell = cell.toCell();
    qint8 toolStrip = 0, expanded = 0;
    in >> toolStrip >> expanded;
    // Here 1 hides the tool strip, whereas in version 14 a 1 shows it. Other values leave the
    // layout's setting alone, and the header is expanded only by a 2.
    if (toolStrip == 1)
        layout.showToolStrip = false;
    if (expanded == 2)
        layout.expandedHeader = true;
    requireOk(in);
}
