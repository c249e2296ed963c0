#pragma once

#include "core/MacPoint.h"
#include "core/MacRect.h"

#include <QtGlobal>

class QDataStream;
struct PlotFrameGeometry;

// The layout of a plot type in the style documents of versions 4 to 6
// (read only; the style reader also knows it as LegacyFrameGeometry):
//   inner, page and canvas rectangles    3 MacRect
//   title, X title positions             2 MacPoint
//   X2 title position                    MacPoint, not in the older form
//   Y, Y2 title, legend and second legend positions   4 MacPoint
//   legend widths                        int16, int16
//   legend box attributes                6 int8 (the drawing-object
//                                        attribute block)
//   flags                                int32: bit 0 hide the legend,
//                                        bit 1 hide the title, bit 2 show
//                                        values
//   (ignored)                            5 int16
// Forms 1 and 2 are 76 bytes and differ only in what they give: form 1
// leaves the X2 title position out. The older form of the first layouts
// of a style without the 21 of form 2 is 72 bytes, without that position.
struct LegacyDimensionsRecord
{
    enum Form : int { OlderForm = 0, Form1 = 1, Form2 = 2 };
    static constexpr int OlderFormBytes = 72;
    static constexpr int Form1Bytes = 76;
    static constexpr int Form2Bytes = 76;
    static constexpr int PointCount = 7;
    static constexpr int CanvasGrowth = 15;

    // The rectangles (the canvas 15 larger at its right and bottom), the
    // positions (the X2 title only from form 2), the widths and the three
    // flags. The legend box's attributes are the attribute block of the
    // drawing-object records: the caller converts attributes and sets them.
    PlotFrameGeometry toDimensions() const;

    MacRect rects[3];
    // Title, X, X2, Y, Y2, legend, second legend; in the older form the X2
    // title stays (0, 0).
    MacPoint points[PointCount];
    qint16 legendWidths[2] = {0, 0};
    qint8 attributes[6] = {0, 0, 0, 0, 0, 0};
    qint32 flags = 0;
    qint16 ignored[5] = {0, 0, 0, 0, 0};
    int form = Form2;   // Form1 for the older form, which converts the same
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyDimensionsRecord(QDataStream &in, LegacyDimensionsRecord &record,
                                        int form = LegacyDimensionsRecord::Form2);
