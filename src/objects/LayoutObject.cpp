#include "objects/LayoutObject.h"

#include "core/AppServices.h"
#include "core/GeometryHelpers.h"
#include "core/NearlyEqual.h"
#include "core/PainterSaver.h"
#include "core/PlotTypeCodes.h"
#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/DrawableGeometry.h"
#include "objects/LayoutPlotWindow.h"
#include "objects/ObjectStreamFields.h"
#include "objects/PObjectHost.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCaptionText = 847;      // "Position %1"
constexpr double kCaptionPoints = 9;
constexpr double kPointsPerHundredth = 72.0 / 100.0;
constexpr double kHundredthsPerPoint = 100.0 / 72.0;
constexpr double kZeroSize = 1e-12;
// Rectangles of a window beyond this many points are damaged; QRectF's
// rounding to whole points would overflow on them.
constexpr double kRectLimit = 1073741824.0;   // 2^30
// Plots shown inside plots shown inside ... stop here, as missing windows.
constexpr int kNestingLimit = 32;

// A 3-inch page with a 1.5-inch frame in its middle.
const QRectF kDefaultPage(0, 0, 216, 216);
const QRectF kDefaultFrame(54, 54, 108, 108);

bool isSane(const QRectF &r)
{
    return DrawableGeometry::isFinite(r) && std::fabs(r.left()) <= kRectLimit && std::fabs(r.top()) <= kRectLimit
        && std::fabs(r.right()) <= kRectLimit && std::fabs(r.bottom()) <= kRectLimit;
}

// The item hosts whose layout items are drawing their plots right now,
// outermost first; a window whose items are drawn with one of them is not
// drawn again inside itself.
QVector<const PObjectHost *> &hostsDrawingLayouts()
{
    static QVector<const PObjectHost *> hosts;
    return hosts;
}

class DrawingLayoutItem
{
public:
    explicit DrawingLayoutItem(const PObjectHost &host) { hostsDrawingLayouts().append(&host); }
    ~DrawingLayoutItem() { hostsDrawingLayouts().removeLast(); }
    DrawingLayoutItem(const DrawingLayoutItem &) = delete;
    DrawingLayoutItem &operator=(const DrawingLayoutItem &) = delete;
};

bool mayDrawInside(const LayoutPlotWindow &window, const PObjectHost &host)
{
    const PObjectHost *shown = &window.layoutItemHost();
    const QVector<const PObjectHost *> &drawing = hostsDrawingLayouts();
    return shown != &host && !drawing.contains(shown) && drawing.size() < kNestingLimit;
}

double ratioOf(const QRectF &r)
{
    const double w = r.width() > 0 ? r.width() : 1;
    const double h = r.height() > 0 ? r.height() : 1;
    return w / h;
}

QSizeF toHundredths(const QSizeF &points)
{
    return points * kHundredthsPerPoint;
}

QSizeF readSizeOfVersion(QDataStream &in, qint16 version)
{
    if (version >= 2)
        return ObjectStreamFields::readSize(in);
    qint32 w = 0, h = 0;
    in >> w >> h;
    return QSizeF(w, h);
}

} // namespace

LayoutObject::LayoutObject(const ObjectAttributes &attributes)
    : RectPObject(Layout, QRectF(), attributes)
{
}

LayoutObject::LayoutObject(const QRectF &plotRect, int number, const LayoutGeometry &g,
                           const ObjectAttributes &attributes)
    : RectPObject(Layout, plotRect, attributes)
    , plotWindowId(number)
    , geometry(g)
{
}

LayoutPlotWindow *LayoutObject::plotWindow() const
{
    return LayoutPlotWindow::at(plotWindowId);
}

// ---------------------------------------------------------------------------
// Geometry

bool LayoutObject::sourceRects(QRectF &frame, QRectF &page) const
{
    if (const LayoutPlotWindow *w = plotWindow()) {
        const QRectF p = w->layoutPageRect();
        const QRectF f = w->layoutFrameRect();
        if (isSane(p) && isSane(f)) {
            page = QRectF(p.toRect());
            frame = QRectF(f.toRect());
            return false;
        }
    }
    page = kDefaultPage;
    frame = kDefaultFrame;
    return true;
}

double LayoutObject::aspectRatio() const
{
    QRectF frame, page;
    if (sourceRects(frame, page))
        return 1;
    return ratioOf(geometry.anchorIsPage ? page : frame);
}

bool LayoutObject::computeRects(QRectF &frame, QRectF &page) const
{
    const QPointF offset(geometry.offset.width() * kPointsPerHundredth, geometry.offset.height() * kPointsPerHundredth);
    QRectF f, p;
    const bool defaults = sourceRects(f, p);
    if (geometry.naturalSize) {
        // The plot's page from (0, 0), then its anchor's corner at the offset.
        f.translate(-p.topLeft());
        p.moveTopLeft(QPointF(0, 0));
        const QPointF by = geometry.anchorIsPage ? offset : offset - f.topLeft();
        frame = f.translated(by);
        page = p.translated(by);
        return geometry.anchorIsPage;
    }
    const double a = defaults ? 1 : ratioOf(geometry.anchorIsPage ? p : f);
    QSizeF s = (geometry.anchorIsPage ? geometry.pageSize : geometry.frameSize) * kPointsPerHundredth;
    if (std::fabs(s.height()) <= kZeroSize)
        s.setHeight(s.width() / a);
    else if (std::fabs(s.width()) <= kZeroSize)
        s.setWidth(s.height() * a);
    const QRectF r(offset, s);
    if (geometry.anchorIsPage) {
        page = r;
        frame = mapRectBetweenRects(f, p, r);
    } else {
        frame = r;
        page = mapRectBetweenRects(p, f, r);
    }
    return geometry.anchorIsPage;
}

void LayoutObject::storeGeometry(const QRectF &frame, const QRectF &page, int mode, bool keepZero)
{
    if (mode != -1)
        geometry.naturalSize = mode == 0;
    if (geometry.naturalSize) {
        geometry.frameSize = QSizeF(frame.width() * kHundredthsPerPoint, 0);
        geometry.pageSize = QSizeF(page.width() * kHundredthsPerPoint, 0);
        return;
    }
    const QRectF &anchor = geometry.anchorIsPage ? page : frame;
    geometry.offset = toHundredths(QSizeF(anchor.left(), anchor.top()));
    const auto stored = [keepZero](const QSizeF &old, QSizeF now) {
        if (keepZero && std::fabs(old.width()) <= kZeroSize)
            now.setWidth(0);
        if (keepZero && std::fabs(old.height()) <= kZeroSize)
            now.setHeight(0);
        return now;
    };
    geometry.pageSize = stored(geometry.pageSize, toHundredths(page.size()));
    geometry.frameSize = stored(geometry.frameSize, toHundredths(frame.size()));
}

void LayoutObject::updateRect(PObjectHost &plot)
{
    QRectF frame, page;
    computeRects(frame, page);
    rect = isSane(page) ? plot.mapPageToPlotRect(page) : QRectF();
}

void LayoutObject::setPlotWindow(PObjectHost &plot, int number)
{
    setPlotWindowId(number);
    updateRect(plot);
}

void LayoutObject::applyGeometryRecord(PObjectHost &plot, const LayoutGeometry &g)
{
    geometry = g;
    updateRect(plot);
}

void LayoutObject::setHidden(bool hidden)
{
    flags = hidden ? qint16(flags | Hidden) : qint16(flags & ~Hidden);
}

bool LayoutObject::showsPieOrPolar() const
{
    const LayoutPlotWindow *w = plotWindow();
    return w && (w->layoutPlotType() == PlotType::Pie || w->layoutPlotType() == PlotType::Polar);
}

// ---------------------------------------------------------------------------
// Bounds, hits, moves

QRectF LayoutObject::bounds(const PObjectHost &plot, int mode) const
{
    QRectF frame, page;
    computeRects(frame, page);
    if (mode == KeepsAspect)
        return page.isEmpty() || !isSane(page) ? QRectF() : keepingAspect(page, aspectRatio());
    return pageRectangleBounds(plot, isSane(page) ? page : QRectF(), attributes, mode);
}

QRectF LayoutObject::anchorBounds(const PObjectHost &plot, int mode) const
{
    QRectF frame, page;
    const QRectF anchor = computeRects(frame, page) ? page : frame;
    if (anchor.isEmpty() || !isSane(anchor))
        return QRectF();
    if (mode == KeepsAspect)
        return keepingAspect(anchor, aspectRatio());
    return pageRectangleBounds(plot, anchor, attributes, mode);
}

int LayoutObject::hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int) const
{
    const QRectF b = anchorBounds(plot, Covered);
    return b.isEmpty() ? -1 : handleAt(b, plot, pagePoint);
}

void LayoutObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    const QPointF oldCorner = plot.mapPlotToPagePoint(rect.topLeft());
    QPointF delta;
    if (relative) {
        rect.moveTopLeft(plot.mapPageToPlotPoint(oldCorner + point));
        delta = point;
    } else {
        rect.moveTopLeft(plot.mapPageToPlotPoint(point));
        delta = plot.mapPlotToPagePoint(rect.topLeft()) - oldCorner;
    }
    if (DrawableGeometry::isFinite(delta))
        geometry.offset += toHundredths(QSizeF(delta.x(), delta.y()));
}

void LayoutObject::setGeometry(PObjectHost &plot, const QRectF &pageRect)
{
    QRectF frame, page;
    computeRects(frame, page);
    const QRectF target = pageRect.normalized();
    storeGeometry(mapRectBetweenRects(frame, page, target), mapRectBetweenRects(page, page, target), 1, false);
    updateRect(plot);
}

// ---------------------------------------------------------------------------
// Drawing

void LayoutObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
                        const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode, bool)
{
    QRectF frame, page;
    computeRects(frame, page);
    rect = isSane(page) ? plot.mapPageToPlotRect(page) : QRectF();
    if (rect.isEmpty() || !DrawableGeometry::isFinite(rect) || isHidden())
        return;
    const QRectF r = plot.mapPlotRectToFrame(rect, pageRect);
    if (!DrawableGeometry::isDrawable(r))
        return;
    {
        const PainterSaver outer(&painter, true);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setRenderHint(QPainter::Antialiasing, false);
        fillDeviceRect(painter, plot, r, resolution);

        QString caption;
        {
            const PainterSaver inner(&painter, true);
            const QRectF pd = plot.mapPageToTargetRect(page, pageRect);
            const QRectF fd = plot.mapPageToTargetRect(frame, pageRect);
            LayoutPlotWindow *w = plotWindow();
            if (w && mayDrawInside(*w, plot) && DrawableGeometry::isDrawable(pd) && !pd.isEmpty()) {
                caption = w->layoutWindowName();
                // The resolution and text scale at which the plot's page
                // fills the item.
                const QRectF shown = w->layoutPageRect();
                const bool at72 = std::fabs(resolution - 72) <= 72 * kZeroSize;
                const QSizeF m = at72 ? shown.size() : shown.size() * (resolution / 72);
                double r2 = resolution;
                double scale = textScale;
                if (!(nearlyEqual(m.width(), pd.width()) && nearlyEqual(m.height(), pd.height()))) {
                    double sx = 100, sy = 100;
                    scaleSizeBetweenRects(sx, sy, QRectF(QPointF(0, 0), m), pd, true);
                    const double u = (sx + sy) / 2;
                    r2 = resolution * u / 100;
                    scale = textScale * u / 100;
                }
                painter.setBackgroundMode(Qt::TransparentMode);
                painter.setClipRect(pd, Qt::ReplaceClip);
                const DrawingLayoutItem drawing(plot);
                w->drawLayoutItems(painter, pd, r2, scale, outputMode == Widget ? int(Copy) : outputMode,
                                   outputMode == Widget);
            } else {
                if (DrawableGeometry::isDrawable(fd)) {
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(fd);
                }
                caption = appText(kCaptionText).arg(std::max<int>(plotWindowId, 0));
            }
        }
        if (outputMode == Widget)
            drawCaption(painter, r, caption);
        outlineDeviceRect(painter, plot, r, resolution);
    }
    if (onScreen && selectionMode != 0)
        drawSelection(painter, plot, pageRect);
}

// In a white label 5 pixels inside the item's bottom-left corner.
void LayoutObject::drawCaption(QPainter &painter, const QRectF &itemRect, const QString &caption) const
{
    const PainterSaver saver(&painter, true);
    QFont font = appFont(0);
    font.setPointSizeF(kCaptionPoints);
    painter.setFont(font);
    const QRectF text = QFontMetricsF(font, painter.device()).boundingRect(caption);
    QRectF label(0, 0, text.width() + 6, text.height() + 6);
    label.moveBottomLeft(itemRect.bottomLeft() + QPointF(5, -5));
    painter.setPen(Qt::black);
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.eraseRect(label);
    painter.drawText(label, Qt::AlignCenter, caption);
}

// The selection frame around the anchor; with the frame as the anchor the
// page's outline dashed as well.
void LayoutObject::drawSelection(QPainter &painter, const PObjectHost &plot, const QRectF &pageRect) const
{
    const QRectF anchor = anchorBounds(plot, Covered);
    if (!anchor.isEmpty()) {
        const QRectF mark = plot.mapPageToTargetRect(anchor, pageRect);
        if (DrawableGeometry::isDrawable(mark))
            drawSelectionFrame(painter, mark);
    }
    if (geometry.anchorIsPage)
        return;
    const QRectF pageBounds = bounds(plot, Covered);
    if (pageBounds.isEmpty())
        return;
    const QRectF outline = plot.mapPageToTargetRect(pageBounds, pageRect);
    if (!DrawableGeometry::isDrawable(outline))
        return;
    const PainterSaver saver(&painter, true);
    QPen pen(QBrush(Qt::white), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.drawRect(outline);
}

// ---------------------------------------------------------------------------
// Record

QDataStream &LayoutObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::LayoutObject);
    ObjectStreamFields::writeRect(out, rect);
    out << qint16(plotWindowId) << flags << geometry.naturalSize << geometry.anchorIsPage;
    ObjectStreamFields::writeSize(out, geometry.offset);
    ObjectStreamFields::writeSize(out, geometry.frameSize);
    ObjectStreamFields::writeSize(out, geometry.pageSize);
    writeKindAndAttributes(out);
    return out;
}

QDataStream &LayoutObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    const qint16 version = readRecordHeader(in, RecordTags::LayoutObject);
    LayoutObject r(*this);
    r.rect = ObjectStreamFields::readRect(in);
    qint16 window = -1;
    in >> window >> r.flags >> r.geometry.naturalSize >> r.geometry.anchorIsPage;
    r.plotWindowId = window;
    r.geometry.offset = readSizeOfVersion(in, version);
    r.geometry.frameSize = readSizeOfVersion(in, version);
    r.geometry.pageSize = readSizeOfVersion(in, version);
    readKindAndAttributes(in, r.kind, r.attributes);
    guard.check();
    *this = r;
    return in;
}
