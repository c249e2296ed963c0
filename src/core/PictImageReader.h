#pragma once

#include "core/MacRect.h"

#include <QBrush>
#include <QByteArray>
#include <QImage>
#include <QVector>

class PictStream;

// A bit map or pixel map of a picture, decoded for drawing.
struct PictImage
{
    // RGB32, as wide as the bounds (bit maps: 8 pixels a row byte); null
    // when the map is not drawn.
    QImage image;
    MacRect source;
    MacRect destination;
    qint16 mode = 0;
};

// The bit and pixel maps and the pixel patterns of QuickDraw pictures. Each
// reader consumes its data exactly as the format lays it out, also where
// it does not draw it (pixel sizes other than 1, 2, 4, 8, 16 and 32,
// direct 32-bit maps without 3 or 4 components, empty bounds, more than
// MaxPixels pixels), so that the picture goes on in step. The decoded image
// is never written outside its rows and columns. Where the data runs out
// the stream is failed and nothing is drawn.
class PictImageReader
{
public:
    // Larger maps are read and not drawn.
    static constexpr qint64 MaxPixels = 64LL * 1024 * 1024;

    // The data after one of the image opcodes (BitsRect, BitsRgn,
    // PackBitsRect, PackBitsRgn, DirectBitsRect, DirectBitsRgn). Bit maps
    // draw set bits in ink, clear bits in paper.
    static PictImage read(PictStream &in, int opcode, QRgb ink, QRgb paper);
    // The data after a pixel-pattern opcode: a full pixel pattern or an RGB
    // pattern. Solid black where the pattern is not shown.
    static QBrush readPixelPattern(PictStream &in, const QColor &fore);
    // An 8 x 8 one-bit pattern (most significant bit first): set bits in
    // the colour, clear bits in the painter's background. All set: solid.
    static QBrush monoPatternBrush(const QByteArray &bits, const QColor &colour);
    // The 256 colours of an indexed map: entry 0 white, the others black,
    // then each table entry at its value when that is 1 to 255, else at
    // its position (positions past 255 are not kept). Reads the table.
    static QVector<QRgb> readColorLookup(PictStream &in);
};
