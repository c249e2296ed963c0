#include "objects/TableClipboard.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "data/ColumnStream.h"
#include "objects/ZPTable.h"

#include <QDataStream>

#include <exception>

namespace {

constexpr qint16 kContentVersion = 1;
// Error ids of the messages a damaged paste shows.
constexpr int kReadError = 14;
constexpr int kUnknownVersion = 15;
constexpr int kOutOfMemory = 4;

// The fewest bytes of a cell-style record: its tag and version, an empty
// family and ten numbers.
constexpr qint64 kLeastStyleRecord = 6 + 4 + 40;

const StreamFormatInfo &formats()
{
    return appSettings().streamFormats;
}

void requireSound(const QDataStream &in)
{
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
}

// One message for a damaged paste: a record of an unknown version says so,
// every other damage (bytes cut short, a wrong tag, a count that cannot be
// right) tells the data may be corrupt. A version read past the end of the
// bytes is a cut, not an unknown version.
template <typename Read>
bool readShowingDamage(const QDataStream &in, TableDamageReport report, Read read)
{
    int message = 0;
    try {
        read();
        return true;
    } catch (const ZPException &e) {
        const bool cut = in.status() != QDataStream::Ok;
        message = !cut && e.errorId() == kUnknownVersion ? kUnknownVersion : kReadError;
    } catch (const std::exception &) {
        // Memory ran out, or another failure that has no message of its own.
        message = kOutOfMemory;
    }
    if (report == TableDamageReport::Message)
        showErrorMessage(message);
    return false;
}

} // namespace

void writeTableClipboardHead(QDataStream &out, const QString &mime)
{
    const StreamFormatInfo &f = formats();
    out.setVersion(f.writtenStreamVersion);
    out << f.magic << mime << f.writtenStreamVersion << kContentVersion;
}

bool readTableClipboardHead(QDataStream &in, const QString &mime)
{
    const StreamFormatInfo &f = formats();
    qint32 magic = 0;
    in >> magic;
    requireSound(in);
    if (magic != f.magic)
        return false;
    const QString name = ColumnStream::readString(in);
    qint32 streamVersion = 0;
    qint16 contentVersion = 0;
    in >> streamVersion >> contentVersion;
    requireSound(in);
    if (name != mime || contentVersion != kContentVersion)
        return false;
    // A later writer's bytes are read as well as this reader can; a version
    // no writer has used (0, negative, past the highest) leaves the stream
    // as it is.
    if (streamVersion != in.version() && streamVersion >= 1 && streamVersion <= f.highestStreamVersion)
        in.setVersion(streamVersion);
    return true;
}

QByteArray tableToClipboardBytes(const ZPTable &table)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeTableClipboardHead(out, formats().tableCellsMime);
    out << table;
    return bytes;
}

ZPTable tableFromClipboardBytes(const QByteArray &bytes, TableDamageReport report)
{
    ZPTable table;
    QDataStream in(bytes);
    bool accepted = false;
    const bool sound = readShowingDamage(in, report, [&] {
        accepted = readTableClipboardHead(in, formats().tableCellsMime);
        if (accepted)
            in >> table;
    });
    return sound && accepted ? table : ZPTable();
}

QByteArray tableStylesToClipboardBytes(const ZPTable &block)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeTableClipboardHead(out, formats().tableStylesMime);
    const qint32 rows = block.cells.isEmpty() ? 0 : block.rows;
    const qint32 columns = block.cells.isEmpty() ? 0 : block.columns;
    out << rows << columns;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            out << block.cellStyle(i, j);
    return bytes;
}

void readTableStylesBlock(QDataStream &in, ZPTable &block)
{
    qint32 rows = 0;
    qint32 columns = 0;
    in >> rows >> columns;
    requireSound(in);
    if (rows < 0 || rows > ZPTable::kMaxRows || columns < 0 || columns > ZPTable::kMaxColumns)
        throwDamagedStream();
    checkStreamCount(in, qint64(rows) * columns, kLeastStyleRecord);
    ZPTable read = block;
    read.setSize(rows, columns, true);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            in >> read.cells[read.cellIndex(i, j)].style;
    requireSound(in);
    block = read;
}

bool tableStylesFromClipboardBytes(const QByteArray &bytes, ZPTable &block, TableDamageReport report)
{
    QDataStream in(bytes);
    bool accepted = false;
    ZPTable read = block;
    const bool sound = readShowingDamage(in, report, [&] {
        accepted = readTableClipboardHead(in, formats().tableStylesMime);
        if (accepted)
            readTableStylesBlock(in, read);
    });
    if (!sound || !accepted)
        return false;
    block = read;
    return true;
}
