#pragma once

#include <QtGlobal>

class QDataStream;

// The tag and the current version of one kind of tagged record. Every
// record begins with the tag (int32) and the version (int16) on its stream.
struct RecordTag
{
    qint32 tag;
    qint16 version;
};

// Writes the tag and the current version.
void writeRecordHeader(QDataStream &out, const RecordTag &record);

// Reads and checks a record's tag and version and returns the version read.
// Another tag throws ZPException(9, 14) without reading the version; a
// version outside 1..record.version throws ZPException(10, 15).
qint16 readRecordHeader(QDataStream &in, const RecordTag &record);

// Checks a version already read against the versions 1..current.
bool isAcceptedRecordVersion(qint16 version, qint16 current);
