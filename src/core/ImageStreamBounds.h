#pragma once

#include <QImage>
#include <QtGlobal>

class QDataStream;

// Images embedded in records and pictures as QDataStream writes them: from
// stream version 5 on a qint32 null marker (0 for a null image), then the
// image as a PNG file with no length in front. Qt would decode whatever
// size the PNG declares, so the chunks are walked and the declared size
// checked first.
namespace ImageStreamBounds {

// The most bytes of pixels a decoded image may need (a 16-bit PNG decodes
// to 8 bytes a pixel, any other to 4).
constexpr qint64 kPixelByteLimit = qint64(1) << 30;

// The length of the PNG file at the start of data (signature through the
// end chunk), or -1 when it is cut, is not a PNG, does not start with its
// header chunk, declares no pixels or more bytes of pixels than the limit.
qint64 pngLength(const char *data, qint64 size, qint64 pixelByteLimit = kPixelByteLimit);

// Reads an image at the stream's position as the stream's image operator
// writes it. A PNG that is cut, runs past the bytes the stream holds,
// declares too many pixels or does not decode throws the damaged-stream
// error before anything large is allocated; so does the BMP form of stream
// version 1, which is not read.
QImage readImage(QDataStream &in, qint64 pixelByteLimit = kPixelByteLimit);

} // namespace ImageStreamBounds
