#include "objects/RectPObject.h"

#include "core/DashPatterns.h"
#include "core/RecordTag.h"
#include "core/StyleValues.h"
#include "data/ColumnStream.h"
#include "objects/BoxShape.h"
#include "objects/DrawableGeometry.h"
#include "objects/ObjectStreamFields.h"
#include "objects/PObjectHost.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

RectPObject::RectPObject(qint16 k, const QRectF &plotRect, const ObjectAttributes &a)
    : AbstractPObject(k, a)
    , rect(plotRect)
{
}

QRectF RectPObject::rectangleBounds(const PObjectHost &plot, const QRectF &plotRect,
                                    const ObjectAttributes &a, int mode)
{
    // A damaged record's rectangle covers nothing and cannot be hit.
    if (plotRect.isEmpty() || !DrawableGeometry::isFinite(plotRect))
        return QRectF();
    return pageRectangleBounds(plot, plot.mapPlotToPageRect(plotRect), a, mode);
}

QRectF RectPObject::pageRectangleBounds(const PObjectHost &plot, const QRectF &r, const ObjectAttributes &a,
                                        int mode)
{
    if (r.isEmpty() || !DrawableGeometry::isFinite(r))
        return QRectF();
    const double w = lineWidthPixels(a.lineWidth, 72);
    const double s = 72.0 / plot.resolution();
    switch (mode) {
    case Covered: {
        const double odd = (int(std::floor(w)) % 2) ? s : 0;
        return r.adjusted(-w / 2, -w / 2, w / 2 + odd, w / 2 + odd);
    }
    case LineWidth: return r.adjusted(-w, -w, w, w);
    case Wide: return r.adjusted(-w - 20, -w - 20, w + 20, w + 20);
    case Handles: return r.adjusted(-w - 6 * s, -w - 6 * s, w + 6 * s, w + 6 * s);
    default: return r;
    }
}

QRectF RectPObject::keepingAspect(const QRectF &r, double a)
{
    QRectF cut = r;
    if (a > 1)
        cut.setHeight(r.width() / a);
    else
        cut.setWidth(r.height() * a);
    return cut;
}

QRectF RectPObject::bounds(const PObjectHost &plot, int mode) const
{
    return rectangleBounds(plot, rect, attributes, mode);
}

bool RectPObject::contains(const PObjectHost &plot, const QPointF &pagePoint) const
{
    return bounds(plot, Covered).contains(pagePoint);
}

int RectPObject::hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int) const
{
    // An empty or damaged rectangle has no handles, not even at (0, 0).
    const QRectF b = bounds(plot, Covered);
    return b.isEmpty() ? -1 : handleAt(b, plot, pagePoint);
}

void RectPObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    const QPointF target = relative ? plot.mapPageToPlotPoint(plot.mapPlotToPagePoint(rect.topLeft()) + point)
                                    : plot.mapPageToPlotPoint(point);
    rect.moveTopLeft(target);
}

void RectPObject::setGeometry(PObjectHost &plot, const QRectF &pageRect)
{
    rect = plot.mapPageToPlotRect(pageRect);
}

bool RectPObject::outlinePen(const PObjectHost &plot, double resolution, bool beingDrawn, QPen &pen) const
{
    int penPattern = attributes.penPattern;
    int lineStyle = attributes.lineStyle;
    if (penPattern == 0 || lineStyle == 8) {
        if (!beingDrawn)
            return false;
        penPattern = 1;
        lineStyle = 4;
    }
    pen = QPen(plot.paletteColor(attributes.foreColor));
    pen.setWidthF(lineWidthPixels(attributes.lineWidth, resolution));
    if (lineStyle != 0)
        pen.setDashPattern(makeDashPattern(lineStyle, resolution, pen.widthF()));
    return true;
}

void RectPObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double,
                       const QRectF &pageRect, int selectionMode, bool onScreen, int, bool beingDrawn)
{
    if (rect.isEmpty())
        return;
    QPen pen;
    if (outlinePen(plot, resolution, beingDrawn, pen)) {
        painter.save();
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(plot.mapPlotRectToFrame(rect, pageRect));
        painter.restore();
    }
    drawSelectionMark(painter, plot, pageRect, selectionMode, onScreen);
}

void RectPObject::fillDeviceRect(QPainter &painter, const PObjectHost &plot, const QRectF &d,
                                 double resolution) const
{
    if (attributes.fillPattern == 0)
        return;
    ObjectAttributes fill = attributes;
    fill.penPattern = 0;
    paintBoxShape(painter, rectangleBoxShape(d), d, fill, plot.paletteColor(attributes.foreColor),
                  plot.paletteColor(attributes.backColor), resolution, false);
}

void RectPObject::outlineDeviceRect(QPainter &painter, const PObjectHost &plot, const QRectF &d,
                                    double resolution) const
{
    if (attributes.penPattern == 0)
        return;
    ObjectAttributes outline = attributes;
    outline.fillPattern = 0;
    paintBoxShape(painter, rectangleBoxShape(d), d, outline, plot.paletteColor(attributes.foreColor),
                  plot.paletteColor(attributes.backColor), resolution, false);
}

QDataStream &RectPObject::writeRectRecord(QDataStream &out, const RecordTag &tag) const
{
    writeRecordHeader(out, tag);
    ObjectStreamFields::writeRect(out, rect);
    writeKindAndAttributes(out);
    return out;
}

QDataStream &RectPObject::readRectRecord(QDataStream &in, const RecordTag &tag)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, tag);
    const QRectF r = ObjectStreamFields::readRect(in);
    qint16 k = 0;
    ObjectAttributes a;
    readKindAndAttributes(in, k, a);
    guard.check();
    rect = r;
    kind = k;
    attributes = a;
    return in;
}
