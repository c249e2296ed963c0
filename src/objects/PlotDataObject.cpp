#include "objects/PlotDataObject.h"

#include "app/core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/PObjectHost.h"
#include "objects/RectPObject.h"

#include <QDataStream>

namespace {
const QRectF kInnerFrame(0, 0, 6000, 6000);
} // namespace

PlotDataObject::PlotDataObject(const ObjectAttributes &attributes)
    : AbstractPObject(PlotData, attributes)
{
}

void PlotDataObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double, const QRectF &pageRect,
                          int selectionMode, bool onScreen, int outputMode, bool)
{
    if (!ready || !plot.drawPlotData(painter, pageRect, resolution, outputMode))
        return;
    drawSelectionMark(painter, plot, pageRect, selectionMode, onScreen);
}

QRectF PlotDataObject::bounds(const PObjectHost &plot, int mode) const
{
    return RectPObject::rectangleBounds(plot, kInnerFrame, attributes, mode);
}

bool PlotDataObject::contains(const PObjectHost &plot, const QPointF &pagePoint) const
{
    return bounds(plot, Covered).contains(pagePoint);
}

QDataStream &PlotDataObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::PlotDataObject);
    out << selectedElement << hitElement;
    writeKindAndAttributes(out);
    return out;
}

QDataStream &PlotDataObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PlotDataObject);
    qint16 selected = -1, hit = -1, k = 0;
    in >> selected >> hit;
    ObjectAttributes a;
    readKindAndAttributes(in, k, a);
    guard.check();
    selectedElement = selected;
    hitElement = hit;
    kind = k;
    attributes = a;
    return in;
}
