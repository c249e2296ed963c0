#include "objects/LegendBoxObject.h"

#include "core/Brushes.h"
#include "core/DashPatterns.h"
#include "core/RecordTags.h"
#include "core/StylePaths.h"
#include "core/StyleValues.h"
#include "objects/PObjectHost.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace {

constexpr int RingWidth = 10;
constexpr int DoubleWidth = 11;

} // namespace

LegendBoxObject::LegendBoxObject(const ObjectAttributes &attributes)
    : RectPObject(LegendBox, QRectF(), attributes)
{
}

LegendBoxObject::LegendBoxObject(const QRectF &plotRect, const ObjectAttributes &attributes)
    : RectPObject(LegendBox, plotRect, attributes)
{
}

void LegendBoxObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double, const QRectF &pageRect,
                           int selectionMode, bool onScreen, int, bool)
{
    if (rect.isEmpty())
        return;
    const QRectF r = plot.mapPlotRectToFrame(rect, pageRect);
    painter.save();
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const ObjectAttributes &a = attributes;
    const double w = lineWidthPixels(a.lineWidth, resolution);
    const QColor fore = plot.paletteColor(a.foreColor);
    const QColor back = plot.paletteColor(a.backColor);
    const QBrush penBrush = makeObjectFillBrush(a.penPattern, fore, back, resolution, r);
    const QBrush fillBrush = makeObjectFillBrush(a.fillPattern, fore, back, resolution, r);
    painter.setBackground(QBrush(back));
    const bool dashed = a.lineStyle != 0;
    if (a.fillPattern != 0)
        painter.fillRect(r, fillBrush);
    if (a.penPattern != 0 && a.lineStyle != ObjectAttributes::NoLine) {
        QPen pen(penBrush, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (dashed)
            pen.setDashPattern(makeDashPattern(a.lineStyle, resolution, w));
        QPainterPath outline;
        outline.addRect(r);
        const auto fillStroke = [&] {
            QPainterPathStroker stroker(pen);
            painter.fillPath(stroker.createStroke(outline), penBrush);
        };
        painter.setBrush(Qt::NoBrush);
        if (a.lineWidth == RingWidth) {
            painter.fillPath(borderRingPath(r, w), penBrush);
        } else if (a.lineWidth == DoubleWidth) {
            const QPen inner(back, pointsToPixels(1, resolution));
            if (dashed) {
                painter.setPen(pen);
                painter.drawRect(r);
            } else {
                fillStroke();
            }
            painter.setPen(inner);
            painter.drawRect(r);
        } else if (dashed) {
            painter.setPen(pen);
            painter.drawRect(r);
        } else {
            fillStroke();
        }
    }
    painter.restore();
    if (onScreen && selectionMode != 0) {
        const QRectF b = bounds(plot, Covered);
        if (!b.isEmpty())
            drawHandles(painter, plot.mapPageToTargetRect(b, pageRect));
    }
}

QDataStream &LegendBoxObject::write(QDataStream &out, int) const
{
    return writeRectRecord(out, RecordTags::LegendBoxObject);
}

QDataStream &LegendBoxObject::read(QDataStream &in)
{
    return readRectRecord(in, RecordTags::LegendBoxObject);
}
