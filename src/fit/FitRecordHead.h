#pragma once

#include <QtGlobal>

class QDataStream;
struct RecordTag;

// The checks the fit library's record readers share. A record cut short
// must never pass as a foreign tag or version, nor as a good record.

// readRecordHeader, except that a head cut short throws ZPException(8, 16).
qint16 readFitRecordHead(QDataStream &in, const RecordTag &record);
// Throws ZPException(8, 16) once the stream has gone bad.
void checkFitStream(const QDataStream &in);
