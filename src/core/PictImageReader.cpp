#include "core/PictImageReader.h"

#include "core/MacColorTable.h"
#include "core/PictOpcodes.h"
#include "core/PictPackBits.h"
#include "core/PictStream.h"

#include <QBitmap>

#include <algorithm>
#include <cstring>

namespace {

// rowBytes keeps flags in its two high bits.
constexpr int kRowLengthMask = 0x3FFF;
// Rows shorter than this are stored unpacked, also in the packed opcodes.
constexpr int kShortestPackedRow = 8;
// Longer rows count their packed bytes in a word.
constexpr int kLongestByteCountRow = 250;

// Pack types of direct pixel maps.
enum PackType { DefaultPacking = 0, Unpacked = 1, DropPadByte = 2, WordRuns = 3, ComponentRuns = 4 };

// How a row is stored.
enum class RowForm { Unpacked, ByteRuns, WordRuns };

// The fields of a pixel map after its row bytes.
struct PixMapFields
{
    MacRect bounds;
    qint16 packType = 0;
    qint16 pixelSize = 0;
    qint16 componentCount = 0;
};

PixMapFields readPixMapFields(PictStream &in)
{
    PixMapFields f;
    f.bounds = in.rect();
    in.s16();                 // version
    f.packType = in.s16();
    in.s32();                 // pack size
    in.s32();                 // horizontal resolution
    in.s32();                 // vertical resolution
    in.s16();                 // pixel type
    f.pixelSize = in.s16();
    f.componentCount = in.s16();
    in.s16();                 // component size
    in.s32();                 // plane bytes
    in.skip(8);               // colour table handle, reserved
    // 24-bit pixels with component runs are 32-bit maps without their pad byte.
    if (f.pixelSize == 24 && f.packType == ComponentRuns)
        f.pixelSize = 32;
    if (f.packType == DefaultPacking) {
        if (f.pixelSize == 16)
            f.packType = WordRuns;
        else if (f.pixelSize == 32)
            f.packType = ComponentRuns;
    }
    return f;
}

void skipRegion(PictStream &in)
{
    in.skip(qint64(in.u16()) - 2);
}

int rowsOf(const MacRect &bounds)
{
    return std::max(0, int(bounds.bottom) - int(bounds.top));
}

int columnsOf(const MacRect &bounds)
{
    return std::max(0, int(bounds.right) - int(bounds.left));
}

bool drawableSize(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width * height <= PictImageReader::MaxPixels;
}

// Rows of no bytes hold no pixels and take no data.
int rowsToRead(int rowLength, const MacRect &bounds)
{
    return rowLength > 0 ? rowsOf(bounds) : 0;
}

// The byte count of a packed row. A row of 8 bytes or more never packs to
// none: a count byte of 0 is the high byte of a word count, which some
// writers give rows of 201 to 250 bytes too.
int packedRowCount(PictStream &in, int rowLength)
{
    if (rowLength > kLongestByteCountRow)
        return in.u16();
    const int count = in.u8();
    return count == 0 ? in.u8() : count;
}

// One row into out (its size the expanded size): stored bytes copied, or
// runs expanded. storedSize: the bytes an unpacked row takes.
void readRow(PictStream &in, RowForm form, int rowLength, int storedSize, QByteArray &out)
{
    const bool unpacked = form == RowForm::Unpacked || rowLength < kShortestPackedRow;
    if (out.isEmpty()) {
        // A row that is not drawn is only passed over.
        in.skip(unpacked ? (form == RowForm::Unpacked ? storedSize : rowLength)
                         : packedRowCount(in, rowLength));
        return;
    }
    auto *o = reinterpret_cast<uchar *>(out.data());
    if (unpacked) {
        const int n = form == RowForm::Unpacked ? storedSize : rowLength;
        const uchar *stored = in.take(n);
        const int copied = stored ? std::min(n, out.size()) : 0;
        if (copied > 0)
            std::memcpy(o, stored, size_t(copied));
        std::memset(o + copied, 0, size_t(out.size() - copied));
        return;
    }
    const int count = packedRowCount(in, rowLength);
    const uchar *packed = in.take(count);
    if (!packed)
        out.fill(0);
    else if (form == RowForm::WordRuns)
        PictPackBits::unpackWords(packed, count, o, out.size());
    else
        PictPackBits::unpackBytes(packed, count, o, out.size());
}

// The five-bit channels of a 16-bit pixel, each widened to eight bits.
QRgb rgbOf555(uint w)
{
    const auto widen = [](uint c) { return (c * 33) >> 2; };
    return qRgb(int(widen((w >> 10) & 31)), int(widen((w >> 5) & 31)), int(widen(w & 31)));
}

// Indexed pixels of 1, 2, 4 or 8 bits, most significant first.
void decodeIndexedRow(const uchar *row, int pixelSize, int columns, const QVector<QRgb> &lookup, QRgb *line)
{
    const int perByte = 8 / pixelSize;
    const int mask = (1 << pixelSize) - 1;
    for (int x = 0; x < columns; ++x) {
        const int byte = row[x / perByte];
        const int shift = 8 - pixelSize * (x % perByte + 1);
        line[x] = lookup.at((byte >> shift) & mask);
    }
}

// A direct pixel map's row layout and whether it is drawn.
struct DirectLayout
{
    RowForm form = RowForm::ByteRuns;
    int storedSize = 0;     // bytes of an unpacked row
    int expandedSize = 0;   // bytes a row expands to (0: not expanded)
    int pixelsPerRow = 0;
    bool drawn = false;
};

DirectLayout directLayout(const PixMapFields &f, int rowLength)
{
    DirectLayout d;
    d.storedSize = rowLength;
    const bool unpacked = rowLength < kShortestPackedRow || f.packType == Unpacked;
    if (unpacked) {
        d.form = RowForm::Unpacked;
    } else if (f.packType == DropPadByte) {
        d.form = RowForm::Unpacked;
        d.storedSize = rowLength * 3 / 4;
    } else if (f.packType == WordRuns) {
        d.form = RowForm::WordRuns;
    }
    if (f.pixelSize == 32) {
        d.pixelsPerRow = rowLength / 4;
        if (d.form == RowForm::Unpacked) {
            d.expandedSize = d.storedSize;
            d.drawn = true;
        } else if (d.form == RowForm::ByteRuns && (f.componentCount == 3 || f.componentCount == 4)) {
            d.expandedSize = f.componentCount * d.pixelsPerRow;
            d.drawn = true;
        }
    } else if (f.pixelSize == 16 && (d.form == RowForm::WordRuns || d.storedSize == rowLength)) {
        d.pixelsPerRow = rowLength / 2;
        d.expandedSize = d.form == RowForm::Unpacked ? rowLength : (rowLength & ~1);
        d.drawn = true;
    }
    return d;
}

void decodeDirectRow(const uchar *row, const PixMapFields &f, const DirectLayout &d, bool dropPad, int columns,
                     QRgb *line)
{
    if (f.pixelSize == 16) {
        // Without three components the row stays black.
        if (f.componentCount != 3)
            return;
        for (int x = 0; x < columns; ++x)
            line[x] = rgbOf555(uint(row[2 * x]) << 8 | row[2 * x + 1]);
        return;
    }
    if (d.form == RowForm::Unpacked) {
        const int step = dropPad ? 3 : 4;
        const int first = dropPad ? 0 : 1;
        for (int x = 0; x < columns; ++x) {
            const uchar *p = row + step * x + first;
            line[x] = qRgb(p[0], p[1], p[2]);
        }
        return;
    }
    // Component planes: alpha (not used), red, green, blue.
    const int w = d.pixelsPerRow;
    const uchar *red = row + (f.componentCount == 4 ? w : 0);
    const uchar *green = red + w;
    const uchar *blue = green + w;
    for (int x = 0; x < columns; ++x)
        line[x] = qRgb(red[x], green[x], blue[x]);
}

PictImage readBitMap(PictStream &in, int rowLength, bool packed, bool region, QRgb ink, QRgb paper)
{
    PictImage result;
    const MacRect bounds = in.rect();
    result.source = in.rect();
    result.destination = in.rect();
    result.mode = in.s16();
    if (region)
        skipRegion(in);
    const int height = rowsToRead(rowLength, bounds);
    const int width = rowLength * 8;
    const bool drawn = drawableSize(width, height);
    QImage image;
    if (drawn)
        image = QImage(width, height, QImage::Format_RGB32);
    if (drawn && image.isNull())
        return result;
    QByteArray row(drawn ? rowLength : 0, 0);
    for (int y = 0; y < height && in.ok(); ++y) {
        readRow(in, packed ? RowForm::ByteRuns : RowForm::Unpacked, rowLength, rowLength, row);
        if (!drawn)
            continue;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *bits = reinterpret_cast<const uchar *>(row.constData());
        for (int x = 0; x < width; ++x)
            line[x] = (bits[x >> 3] & (0x80 >> (x & 7))) ? ink : paper;
    }
    if (in.ok() && drawn)
        result.image = image;
    return result;
}

PictImage readPixMap(PictStream &in, int rowLength, bool direct, bool packed, bool region)
{
    PictImage result;
    const PixMapFields f = readPixMapFields(in);
    QVector<QRgb> lookup;
    if (!direct)
        lookup = PictImageReader::readColorLookup(in);
    result.source = in.rect();
    result.destination = in.rect();
    result.mode = in.s16();
    if (region)
        skipRegion(in);
    if (!in.ok())
        return result;

    const int height = rowsToRead(rowLength, f.bounds);
    const int width = columnsOf(f.bounds);
    DirectLayout d;
    if (direct) {
        d = directLayout(f, rowLength);
    } else {
        d.form = packed ? RowForm::ByteRuns : RowForm::Unpacked;
        d.storedSize = rowLength;
        d.expandedSize = rowLength;
        const int s = f.pixelSize;
        d.drawn = s == 1 || s == 2 || s == 4 || s == 8;
        d.pixelsPerRow = d.drawn ? rowLength * 8 / s : 0;
    }
    const bool drawn = d.drawn && drawableSize(width, height);
    const int columns = std::min(d.pixelsPerRow, width);
    QImage image;
    if (drawn) {
        image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return result;
        // Columns past the row's pixels, and rows of direct maps that
        // decode to nothing, stay black.
        if (columns < width || (direct && f.pixelSize == 16 && f.componentCount != 3))
            image.fill(Qt::black);
    }
    // A row that is not drawn is still read, without expanding it.
    QByteArray row(drawn ? d.expandedSize : 0, 0);
    for (int y = 0; y < height && in.ok(); ++y) {
        readRow(in, d.form, rowLength, d.storedSize, row);
        if (!drawn)
            continue;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *bytes = reinterpret_cast<const uchar *>(row.constData());
        if (direct)
            decodeDirectRow(bytes, f, d, d.storedSize != rowLength, columns, line);
        else
            decodeIndexedRow(bytes, f.pixelSize, columns, lookup, line);
    }
    if (in.ok() && drawn)
        result.image = image;
    return result;
}

} // namespace

QVector<QRgb> PictImageReader::readColorLookup(PictStream &in)
{
    QVector<QRgb> lookup(256, qRgb(0, 0, 0));
    lookup[0] = qRgb(255, 255, 255);
    MacColorTable table;
    if (!in.ok() || !table.read(in.stream()))
        return lookup;
    for (int i = 0; i < table.entries.size(); ++i) {
        const MacColorSpec &e = table.entries.at(i);
        const int slot = e.value >= 1 && e.value <= 255 ? e.value : i;
        if (slot < lookup.size())
            lookup[slot] = e.rgb.toRgb() | 0xFF000000u;
    }
    return lookup;
}

PictImage PictImageReader::read(PictStream &in, int opcode, QRgb ink, QRgb paper)
{
    using namespace PictOpcode;
    const bool direct = opcode == DirectBitsRect || opcode == DirectBitsRgn;
    const bool region = opcode == BitsRgn || opcode == PackBitsRgn || opcode == DirectBitsRgn;
    const bool packed = opcode != BitsRect && opcode != BitsRgn;
    if (direct)
        in.skip(4);   // base address
    const qint16 rowBytes = in.s16();
    const int rowLength = rowBytes & kRowLengthMask;
    if (!in.ok())
        return {};
    if (rowBytes > 0)
        return readBitMap(in, rowLength, packed, region, ink, paper);
    return readPixMap(in, rowLength, direct, packed, region);
}

QBrush PictImageReader::monoPatternBrush(const QByteArray &bits, const QColor &colour)
{
    if (bits.size() < 8 || bits.count(char(0xFF)) == 8)
        return QBrush(colour);
    return QBrush(colour, QBitmap::fromData(QSize(8, 8), reinterpret_cast<const uchar *>(bits.constData()),
                                            QImage::Format_Mono));
}

QBrush PictImageReader::readPixelPattern(PictStream &in, const QColor &fore)
{
    constexpr int kFullPattern = 1;
    const qint16 type = in.s16();
    in.skip(8);   // the one-bit pattern of older devices
    if (type != kFullPattern) {
        // An RGB pattern: its colour.
        const QColor colour = in.rgb().toColor();
        return in.ok() ? QBrush(colour) : QBrush(Qt::black);
    }
    const int rowLength = in.s16() & kRowLengthMask;
    const PixMapFields f = readPixMapFields(in);
    const QVector<QRgb> lookup = readColorLookup(in);
    const int height = rowsToRead(rowLength, f.bounds);
    const int width = columnsOf(f.bounds);
    const bool unpacked = f.packType == Unpacked;
    const RowForm form = unpacked ? RowForm::Unpacked
                         : f.pixelSize == 16 && f.packType == WordRuns ? RowForm::WordRuns
                                                                        : RowForm::ByteRuns;
    const bool indexed = f.pixelSize == 1 || f.pixelSize == 2 || f.pixelSize == 4 || f.pixelSize == 8;
    const bool shown16 = f.pixelSize == 16 && f.packType == WordRuns;
    const bool drawn = !unpacked && (shown16 || indexed) && drawableSize(width, height);
    QImage image;
    if (drawn) {
        image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return QBrush(Qt::black);
        image.fill(Qt::black);
    }
    QByteArray row(rowLength, 0);
    QByteArray firstRows;
    const int columns = std::min(width, indexed ? rowLength * 8 / f.pixelSize : rowLength / 2);
    for (int y = 0; y < height && in.ok(); ++y) {
        readRow(in, form, rowLength, rowLength, row);
        if (unpacked && firstRows.size() < 8)
            firstRows += row;
        if (!drawn)
            continue;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *bytes = reinterpret_cast<const uchar *>(row.constData());
        if (shown16) {
            for (int x = 0; x < columns; ++x)
                line[x] = rgbOf555(uint(bytes[2 * x]) << 8 | bytes[2 * x + 1]);
        } else {
            decodeIndexedRow(bytes, f.pixelSize, columns, lookup, line);
        }
    }
    if (!in.ok())
        return QBrush(Qt::black);
    if (unpacked)
        return firstRows.size() >= 8 ? monoPatternBrush(firstRows.left(8), fore) : QBrush(Qt::black);
    return drawn ? QBrush(image) : QBrush(Qt::black);
}
