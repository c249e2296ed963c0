#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QColor;
class QDataStream;
class QFont;
struct MacPoint;
struct MacRect;

// Free functions that every record reader and writer uses. Floating-point
// values always travel at the width the function names, whatever precision
// the caller's stream is set to; array functions with a count of 0 or less
// transfer nothing.

// Byte-order reversal of count consecutive values starting at buffer + offset.
void swapBytes64(char *buffer, qsizetype offset, int count);
void swapBytes32(char *buffer, qsizetype offset, int count);
void swapBytes16(char *buffer, qsizetype offset, int count);

// Text in the application's current text encoding.
QByteArray encodeWithAppCodec(const QString &text, int maxBytes = 0);
QString decodeWithAppCodec(const QByteArray &bytes);

// Exactly width bytes of pad with the encoded text over the front; the last
// byte is always 0, so at most width - 1 text bytes survive.
QByteArray toFixedCString(const QString &text, int width, char pad = 0);
// One length byte (at most 255), then the bytes.
QByteArray toShortString(const QByteArray &bytes);
// The bytes of a short string held in a buffer of bufferLength bytes; a
// length byte that claims more than the buffer holds is cut to the buffer.
QByteArray fromShortString(const char *data, int bufferLength);
// Copies at most bufferSize - 1 bytes and a terminating 0; a buffer size of
// 0 or less writes nothing.
char *copyToCString(char *buffer, const QByteArray &bytes, int bufferSize);

double readDouble(QDataStream &in);
void readDoubles(QDataStream &in, double *values, int count);
void readFloatsAsDoubles(QDataStream &in, double *values, int count);
float readFloat(QDataStream &in);
void readFloats(QDataStream &in, float *values, int count);
void readInt16s(QDataStream &in, qint16 *values, int count);
void readInt32s(QDataStream &in, qint32 *values, int count);
void readInt16sAsInt32s(QDataStream &in, qint32 *values, int count);
int readUInt16(QDataStream &in);
int readUInt8(QDataStream &in);
void skipBytes(QDataStream &in, int count);
void readMacPoints(QDataStream &in, MacPoint *points, int count);
void readMacRects(QDataStream &in, MacRect *rects, int count);
void readFont(QDataStream &in, QFont &font);
void readFontFull(QDataStream &in, QFont &font);
// A colour in Qt's stream form, checked: a colour model Qt does not know,
// or components its model cannot hold (a hue past 360 degrees, an extended
// component that is no finite number in range), throws the damaged-stream
// error, since Qt itself would keep them and every copy of such a colour
// is undefined. A read cut short gives an invalid colour and leaves the
// stream's status to the caller. Every reader of a stored colour uses it.
QColor readColor(QDataStream &in);

void writeDouble(QDataStream &out, double value);
void writeDoubles(QDataStream &out, const double *values, int count);
void writeDoublesAsFloats(QDataStream &out, const double *values, int count);
void writeFloat(QDataStream &out, float value);
void writeFloats(QDataStream &out, const float *values, int count);
void writeInt16s(QDataStream &out, const qint16 *values, int count);
void writeInt32s(QDataStream &out, const qint32 *values, int count);
void writeInt32sAsInt16s(QDataStream &out, const qint32 *values, int count);
void writeZeroBytes(QDataStream &out, int count);
void writeFixedField(QDataStream &out, const char *data, int length, int width, char pad);
void writeStrings(QDataStream &out, const QStringList &list, int first, int count);
void writeMacPoints(QDataStream &out, const MacPoint *points, int count);
void writeMacRects(QDataStream &out, const MacRect *rects, int count);
void writeFont(QDataStream &out, const QFont &font);
void writeFontFull(QDataStream &out, const QFont &font);

// Bytes left to read on the stream's device, or -1 when the device cannot
// tell (a sequential device).
qint64 streamBytesLeft(const QDataStream &in);
// The one report of a damaged stream (a record cut short, a count that
// cannot be right): throws ZPException(8, 16).
[[noreturn]] void throwDamagedStream();
// Guards a count read from a stream before anything is allocated for it:
// a negative count, or one whose elements cannot all be on the stream,
// throws the damaged-stream error.
void checkStreamCount(const QDataStream &in, qint64 count, qint64 bytesPerElement,
                      qint64 limit = -1);
