#pragma once

#include <QByteArray>
#include <QString>

class QDataStream;
class ZPTable;

// The program's two table clipboard formats. Both are a big-endian
// QDataStream that begins with the stream header (magic, MIME text, stream
// version) and the int16 content version 1:
// - table cells: one table record;
// - table styles: int32 rows r, int32 columns c, then r x c cell-style
//   records in row-major order (a block of styles without texts).

// The header of the format with that MIME text; the stream is set to the
// version it writes.
void writeTableClipboardHead(QDataStream &out, const QString &mime);
// False, having changed nothing, when the magic, the MIME text or the
// content version is not the format's. A header cut short throws
// ZPException. A stream version of 1 up to the highest a reader takes
// becomes the stream's; any other keeps the stream's own.
bool readTableClipboardHead(QDataStream &in, const QString &mime);

// Whether damaged bytes are reported with a message (a paste) or quietly
// come to nothing (a look at what the clipboard holds).
enum class TableDamageReport { Message, Quiet };

QByteArray tableToClipboardBytes(const ZPTable &table);
// The table the bytes hold; the empty table when they are not in the
// format (no message) or are damaged (message 14, or 15 for a record of an
// unknown version, or 4 when memory ran out, unless asked to be quiet).
ZPTable tableFromClipboardBytes(const QByteArray &bytes, TableDamageReport report = TableDamageReport::Message);

// The styles of a block of cells: the block's rows and columns and its
// cells' styles by ZPTable::cellStyle.
QByteArray tableStylesToClipboardBytes(const ZPTable &block);
// Reads the styles after the header into block, made by setSize(r, c,
// true) with each style at its cell; throws ZPException on a damaged or
// cut block, rows or columns beyond a table's limits included, and then
// leaves block as it was.
void readTableStylesBlock(QDataStream &in, ZPTable &block);
// The whole styles reader: false when the bytes are not in the format
// (no message) or are damaged (the message as for table cells); block
// changes only on success.
bool tableStylesFromClipboardBytes(const QByteArray &bytes, ZPTable &block,
                                   TableDamageReport report = TableDamageReport::Message);
