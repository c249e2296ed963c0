#pragma once

#include "core/MacPoint.h"
#include "files/CarbonRectObject.h"

#include <QSize>

// Kind 15, a layout item: bounds, attributes, 4 reserved bytes, two int16
// 0, int32 28 (the length of the block that follows, not used on reading),
// then the size mode (2: the plot's own size, 3: a size of its own), the
// metric flag, the frame-size flag (1: the size given is the page's, 0: the
// axes frame's), int16 0, the origin, axis size, frame size (hundredths of
// an inch, horizontal = width) and page size (points), the plot window's
// number and the flags word.
//
// The window number is a place among the plot windows, as the layout
// documents keep it; the layout reader and writer map it to and from the
// window's id. It is kept here as read.
class Carbon_LayoutObject : public Carbon_RectObject
{
public:
    enum SizeMode : qint16 { PlotSize = 2, OwnSize = 3 };
    static constexpr qint32 BlockBytes = 28;

    explicit Carbon_LayoutObject(const Carbon_Object &header) : Carbon_RectObject(header) {}
    // metricUnits and pageSize: the application's measurement units and
    // page rectangle, which the record carries but no reader uses.
    Carbon_LayoutObject(const PlotObject &holder, bool metricUnits, const QSize &pageSize);

    void readBody(QDataStream &in) override;
    void write(QDataStream &out) const override;
    PlotObject &toPlotObject(PlotObject &holder) const override;

    qint32 reserved = 0;
    qint16 word1 = 0;
    qint16 word2 = 0;
    qint32 blockLength = BlockBytes;
    qint16 sizeMode = 0;
    qint16 metricFlag = 0;
    qint16 frameSizeFlag = 0;
    qint16 mode4 = 0;
    MacPoint origin;
    MacPoint axisSize;
    MacPoint frameSize;
    MacPoint pageSize;
    qint16 plotWindow = 0;
    qint16 flagsWord = 0;
};

void readCarbonLayoutBody(QDataStream &in, Carbon_LayoutObject &record);
// Header first, then the body unless the slot is empty.
void writeCarbonLayoutBody(QDataStream &out, const Carbon_LayoutObject &record);
