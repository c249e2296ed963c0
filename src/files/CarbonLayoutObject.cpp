/*
 * Converts a layout item to and from its record and streams that record. Going out, the
 * constructor fills the fields and the write function puts the header before the body; coming in,
 * the body is read into the fields and toPlotObject rebuilds the geometry from them.
 */
#include "files/CarbonLayoutObject.h"

#include "objects/LayoutObject.h"

#include <QDataStream>

Carbon_LayoutObject::Carbon_LayoutObject(const PlotObject &holder, bool metricUnits, const QSize &page)
    : Carbon_RectObject(holder, heldAs<LayoutObject>(holder))
{
    const LayoutObject *item = heldAs<LayoutObject>(holder);
    if (!item)
        return;
    const LayoutGeometry &g = item->geometry;
    sizeMode = g.naturalSize ? PlotSize : OwnSize;
    metricFlag = metricUnits ? 1 : 0;
    frameSizeFlag = g.anchorIsPage ? 1 : 0;
    origin = MacPoint::fromSizeF(g.offset);
    // The names shift by one between the two sides: the record's axisSize holds the geometry's
    // frameSize, its frameSize holds the geometry's pageSize, and its own pageSize takes the page
    // argument. toPlotObject undoes the same shift.
    axisSize = MacPoint::fromSizeF(g.frameSize);
    frameSize = MacPoint::fromSizeF(g.pageSize);
    pageSize = MacPoint::fromSize(page);
    plotWindow = qint16(item->plotWindowId);
    flagsWord = item->flags;
}

void Carbon_LayoutObject::readBody(QDataStream &in)
{
    readCarbonLayoutBody(in, *this);
}

void Carbon_LayoutObject::write(QDataStream &out) const
{
    writeCarbonLayoutBody(out, *this);
}

PlotObject &Carbon_LayoutObject::toPlotObject(PlotObject &holder) const
{
    auto *item = makeRectObject<LayoutObject>(holder);
    item->setPlotWindowId(plotWindow);
    item->setFlags(flagsWord);
    LayoutGeometry g;
    // Only 2 means the plot's own size; another value, such as 0, counts as a size of its own and
    // would be written back as 3.
    g.naturalSize = sizeMode == PlotSize;
    g.anchorIsPage = frameSizeFlag == 1;
    g.offset = origin.toSizeF();
    g.frameSize = axisSize.toSizeF();
    g.pageSize = frameSize.toSizeF();
    item->setGeometryRecord(g);
    return holder;
}

void readCarbonLayoutBody(QDataStream &in, Carbon_LayoutObject &record)
{
    record.readBoundsAndAttributes(in);
    in >> record.reserved >> record.word1 >> record.word2 >> record.blockLength >> record.sizeMode
        >> record.metricFlag >> record.frameSizeFlag >> record.mode4 >> record.origin >> record.axisSize
        >> record.frameSize >> record.pageSize >> record.plotWindow >> record.flagsWord;
}

void writeCarbonLayoutBody(QDataStream &out, const Carbon_LayoutObject &record)
{
    writeCarbonHeader(out, record);
    if (record.isEmpty())
        return;
    record.writeBoundsAndAttributes(out);
    // The constant is written, not the length that was read. It covers what follows: four int16 (8
    // bytes), four points (16) and two int16 (4), 28 in all.
    out << record.reserved << record.word1 << record.word2 << Carbon_LayoutObject::BlockBytes << record.sizeMode
        << record.metricFlag << record.frameSizeFlag << record.mode4 << record.origin << record.axisSize
        << record.frameSize << record.pageSize << record.plotWindow << record.flagsWord;
}
