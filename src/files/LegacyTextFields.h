#pragma once

#include <QByteArray>
#include <QString>

class QDataStream;

// The fixed and counted text fields of the older big-endian documents.

// count raw bytes, checked against what the stream holds before anything
// is allocated; a negative count or a short stream throws ZPException(8, 16).
QByteArray readLegacyBytes(QDataStream &in, qint64 count);
// The text of a field in the application text encoding: up to the first
// zero byte (the whole field when it has none), or all of it.
QString decodeLegacyText(const QByteArray &field, bool upToZero = true);
