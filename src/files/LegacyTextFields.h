#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class QDataStream;

// The fixed and counted fields of the older big-endian documents.

// count raw bytes, checked against what the stream holds before anything
// is allocated; a negative count or a short stream throws ZPException(8, 16).
QByteArray readLegacyBytes(QDataStream &in, qint64 count);
// The text of a field in the application text encoding: up to the first
// zero byte (the whole field when it has none), or all of it.
QString decodeLegacyText(const QByteArray &field, bool upToZero = true);

// A text for a fixed field of width bytes: its bytes in the application
// encoding, cut after the last whole character that leaves room for the
// closing zero byte.
QByteArray legacyFieldText(const QString &text, int width);
// Exactly width bytes: the field's first width - 1 bytes at most, then
// zero bytes, so the field always ends with a zero.
void writeLegacyField(QDataStream &out, const QByteArray &field, int width);
// Whether the name bytes of a record hold a terminated name of at least
// one character: a first byte that is not 0 and a zero byte after it.
bool legacyRecordHasName(const QByteArray &name);

// count doubles (or single-precision values, widened), checked like
// readLegacyBytes and read piece by piece, so that a sequential device
// never allocates more than arrives.
QVector<double> readLegacyDoubles(QDataStream &in, qint64 count, bool singlePrecision = false);
QVector<qint16> readLegacyInt16s(QDataStream &in, qint64 count);

// Single values of the fixed parts; 0 once the stream has run out, which
// the caller's checkLegacyStream reports.
qint8 readLegacyInt8(QDataStream &in);
qint16 readLegacyInt16(QDataStream &in);
qint32 readLegacyInt32(QDataStream &in);
// n bytes passed over (none for n below 1); a stream that ends first
// throws ZPException(8, 16).
void skipLegacyBytes(QDataStream &in, qint64 n);
// Ends a record reader: a stream that ran out or failed throws
// ZPException(8, 16), so that the record read is stored only when whole.
void checkLegacyStream(const QDataStream &in);
