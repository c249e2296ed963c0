#include "objects/PictureFrameObject.h"

#include "core/PainterSaver.h"
#include "objects/DrawableGeometry.h"
#include "objects/PObjectHost.h"

#include <QPainter>

#include <cmath>

namespace {

// Larger rectangles are damaged; rounding them to whole units would
// overflow.
constexpr double kRoundingLimit = 1073741824.0;   // 2^30

} // namespace

PictureFrameObject::PictureFrameObject(qint16 k, const QRectF &plotRect, const ObjectAttributes &a)
    : RectPObject(k, plotRect, a)
{
}

void PictureFrameObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double,
                              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode, bool)
{
    if (rect.isEmpty() || !DrawableGeometry::isFinite(rect))
        return;
    const QRectF r = plot.mapPlotRectToFrame(rect, pageRect);
    if (DrawableGeometry::isDrawable(r)) {
        const PainterSaver outer(&painter, true);
        painter.setBackgroundMode(drawsOpaque() ? Qt::OpaqueMode : Qt::TransparentMode);
        painter.setRenderHint(QPainter::Antialiasing, false);
        fillDeviceRect(painter, plot, r, resolution);
        {
            const PainterSaver inner(&painter, true);
            drawContent(painter, r, resolution, outputMode);
        }
        outlineDeviceRect(painter, plot, r, resolution);
    }
    drawSelectionMark(painter, plot, pageRect, selectionMode, onScreen);
}

QRectF PictureFrameObject::bounds(const PObjectHost &plot, int mode) const
{
    if (mode != KeepsAspect)
        return RectPObject::bounds(plot, mode);
    const QRectF page = RectPObject::bounds(plot, Bare);
    return page.isEmpty() ? page : keepingAspect(page, contentAspect());
}

double PictureFrameObject::roundedAspect(const QRectF &r)
{
    if (!DrawableGeometry::isFinite(r) || std::fabs(r.left()) > kRoundingLimit || std::fabs(r.top()) > kRoundingLimit
        || std::fabs(r.width()) > kRoundingLimit || std::fabs(r.height()) > kRoundingLimit)
        return 1;
    const QRect whole = r.toRect();
    if (whole.height() == 0)
        return 1;
    const double a = double(whole.width()) / double(whole.height());
    return a > 0 ? a : 1;
}

bool PictureFrameObject::hasArea(const QRectF &r)
{
    return DrawableGeometry::isFinite(r) && r.width() != 0 && r.height() != 0;
}
