#pragma once

#include "core/MacRect.h"

#include <QByteArray>

class PlotObject;
class QDataStream;

// A shape of the plot documents of versions 7 to 11: int16, rectangle,
// int16 shape code, int8, int8 width code (LegacyWidthCode), int16 colour
// (a QuickDraw classic colour constant), int16 fill code, 4 reserved
// bytes; a shape code above 8 is a picture, followed by an int32 length
// and its PICT bytes.
struct LegacyShapeRecord
{
    enum ShapeCode : qint16 { RoundedBox = 1, Oval = 2, FirstPicture = 9 };
    enum FillCode : qint16 { NoFill = 0, Grey = 1, Solid = 2, ColourFill = 3 };

    qint16 first = 1;
    MacRect rect;
    qint16 shapeCode = -1;
    qint8 unused = 0;
    qint8 widthCode = 0;
    qint16 colour = 33;
    qint16 fillCode = NoFill;
    qint32 reserved = 0;
    QByteArray pict;

    bool isPicture() const { return shapeCode >= FirstPicture; }
};

// The PICT length is checked before anything is allocated: a negative
// length, or one past the bytes left, marks the stream ReadCorruptData.
QDataStream &operator>>(QDataStream &in, LegacyShapeRecord &r);
QDataStream &operator<<(QDataStream &out, const LegacyShapeRecord &r);

// The object the record stands for, made in the holder (which is returned):
// shape code 1 a rounded box, 2 an oval, 9 and above a legacy picture whose
// frame is its rectangle, any other a box. Fill codes 0, 1, 2 and 3 give
// fill patterns 0, 8, 1 and the colour's fill pattern (any other 0); pen
// pattern 1; the colour through the QuickDraw colour map; back colour the
// document's background colour index, or 0 for -1; width and dash from
// the width code.
PlotObject &convertLegacyShapeRecord(const LegacyShapeRecord &record, PlotObject &holder, bool fineLines,
                                     qint16 backgroundColor);
