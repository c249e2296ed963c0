#pragma once

#include <QtGlobal>

class QDataStream;

// The head of a plot document's plot record: int32 tag 0xF0000043 and
// int16 version 1. The body follows it on the same stream.
namespace PlotRecordHeader {

void write(QDataStream &out);
// Reads and checks the head and returns the version, leaving the stream at
// the body. Another tag throws ZPException(9, 14), another version
// (10, 15), a cut head (8, 16).
qint16 read(QDataStream &in);

} // namespace PlotRecordHeader
