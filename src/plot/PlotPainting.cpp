// Plot: painting on screen, printing, and the drawing of the plot-data item
// (recorded graphics, markers, older pictures, pie slices).

#include "plot/Plot.h"

#include "core/AppRecord.h"
#include "core/Brushes.h"
#include "core/GeometryHelpers.h"
#include "core/StyleValues.h"
#include "objects/AbstractPObject.h"
#include "objects/GroupObject.h"
#include "plot/BubbleSizes.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "core/NearlyEqual.h"
#include "plot/PlotPaintOptions.h"
#include "plot/MarkerSymbols.h"
#include "plot/PlotMarkerSource.h"
#include "plot/PlotTypes.h"

#include <QPagedPaintDevice>
#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

const QColor kSurroundGrey(178, 178, 178);

// Saves the painter's state for a scope.
class PainterStateGuard
{
public:
    explicit PainterStateGuard(QPainter &p) : m_p(p) { m_p.save(); }
    ~PainterStateGuard() { m_p.restore(); }
    PainterStateGuard(const PainterStateGuard &) = delete;
    PainterStateGuard &operator=(const PainterStateGuard &) = delete;

private:
    QPainter &m_p;
};

} // namespace

// ---------------------------------------------------------------------------
// Screen and printer

void Plot::paintEvent(QPaintEvent *event)
{
    ++m_paintEvents;
    QPainter painter(this);
    const bool copied = m_pageCache.paint(painter, event->rect(), pageCacheKey(),
                                          [this](QPainter &into) { paintPage(into); });
    if (!copied)
        paintPage(painter);
}

void Plot::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_pageCache.release();
}

PlotPageCache::Key Plot::pageCacheKey() const
{
    PlotPageCache::Key key;
    key.size = size();
    key.devicePixelRatio = devicePixelRatioF();
    key.dpiX = logicalDpiX();
    key.dpiY = logicalDpiY();
    key.resolution = m_resolution;
    key.viewOrigin = m_viewOrigin;
    key.palette = colorPalette;
    const PlotPaintOptions &options = AppRecord<PlotPaintOptions>::get();
    key.showPageBoundaries = options.showPageBoundaries;
    key.printerPage = options.printerPage.pageRect();
    return key;
}

void Plot::redrawPage()
{
    m_pageCache.invalidate();
    update();
}

PlotPaintStatistics Plot::paintStatistics() const
{
    PlotPaintStatistics s;
    s.paintEvents = m_paintEvents;
    s.pageRenders = m_pageCache.renders();
    s.displayListReplays = m_displayListReplays;
    s.markersDrawn = m_markersDrawn;
    return s;
}

void Plot::paintPage(QPainter &painter)
{
    const QRectF w = rect();
    const QRectF p = mapPageToWidgetRect(settings.dimensions.pageRect);
    const bool layout = isLayoutPlot();

    painter.setPen(QPen(Qt::black, 1));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(w);
    {
        const PainterStateGuard state(painter);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(kSurroundGrey);
        painter.eraseRect(w);
        painter.setBackground(Qt::white);
        // A page with a background colour gets it from the recorded graphics.
        if (settings.hasNoBackground() || layout)
            painter.eraseRect(p);

        const double d = layout ? 3 : 6;
        const QRectF bottom(p.left(), p.bottom(), p.width() + d, d);
        const QRectF right(p.right(), p.top(), d, p.height() + d);
        const QRectF corner = bottom.intersected(right);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygonF(bottom).united(QPolygonF(right)));
        if (!layout) {
            painter.setPen(Qt::white);
            const QPointF c = corner.topLeft();
            painter.drawRect(QRectF(c + QPointF(1, 1), c + QPointF(5, 5)));
            painter.drawRect(QRectF(c, c + QPointF(3, 3)));
        }
    }

    drawItemChain(painter, p, m_resolution, m_resolution / 72, PlotItemList::kRoot, true, 0);

    const PlotPaintOptions &options = AppRecord<PlotPaintOptions>::get();
    if (options.showPageBoundaries) {
        const QRect paper = options.printerPage.pageRect();
        const QRectF g = mapPageToWidgetRect(QRectF(0, 0, paper.width(), paper.height()));
        QPen dotted(QBrush(Qt::black), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(dotted);
        if (g.height() < p.height())
            painter.drawLine(g.bottomLeft(), QPointF(p.right(), g.bottom()));
        if (g.width() < p.width())
            painter.drawLine(g.topRight(), QPointF(g.right(), p.bottom()));
    }
}

bool Plot::printPlot(QPagedPaintDevice *device)
{
    if (!device)
        return false;
    QPainter painter;
    if (!painter.begin(device))
        return false;
    printPage(painter, device);
    painter.end();
    return true;
}

void Plot::printPage(QPainter &painter, QPagedPaintDevice *device)
{
    if (!device || !painter.isActive())
        return;
    const double r = device->logicalDpiX();
    const double k = r / 72;
    const QRectF page = settings.dimensions.pageRect;
    const QRectF target(0, 0, page.width() * k, page.height() * k);

    painter.save();
    painter.setPen(QPen(QBrush(Qt::black), k, Qt::SolidLine));
    painter.setRenderHint(QPainter::Antialiasing, true);

    // A printer drawing on the full sheet starts at the paper's corner; the
    // printable area starts at its margins.
    const QRectF printable = device->pageLayout().paintRectPixels(qRound(r));
    auto *printer = dynamic_cast<QPrinter *>(device);
    if (printer && printer->fullPage())
        painter.translate(printable.topLeft());
    // Centred on the printable area, 5 points up and left, never more than
    // 5 points beyond its corner.
    const double x = std::max(qRound(-5 * k), qRound((printable.width() - target.width()) / 2 - 5 * k));
    const double y = std::max(qRound(-5 * k), qRound((printable.height() - target.height()) / 2 - 5 * k));
    painter.translate(x, y);

    drawItemChain(painter, target, r, 4.0 / 3.0, PlotItemList::kRoot, false, 2);
    painter.restore();
}

// ---------------------------------------------------------------------------
// Items

void Plot::drawItem(QPainter &painter, const QRectF &target, double res, double scale, int n, bool showSelection,
                    int drawingMode)
{
    if (n <= 0 || n >= items.order.size())
        return;
    const PListObject e = items.order.at(n);
    if (e.isFree())
        return;
    if (e.isLabel()) {
        if (items.isLabelSlotUsed(e.itemIndex))
            items.labels.at(e.itemIndex).draw(painter, *this, res, scale, target, e.flags & PListObject::Selected,
                                              showSelection);
        return;
    }
    if (e.itemIndex < 0 || e.itemIndex >= items.objects.size())
        return;
    const PlotObject &holder = items.objects.at(e.itemIndex);
    if (holder.hasObject())
        holder.object()->draw(painter, items, res, scale, target, e.selectionMode(), showSelection, drawingMode,
                              holder.flags & PlotObject::BeingDrawn);
}

void Plot::drawItemChain(QPainter &painter, const QRectF &target, double res, double scale, int start,
                         bool showSelection, int drawingMode)
{
    for (int c : items.chain(start)) {
        if (items.order.at(c).isVisible())
            drawItem(painter, target, res, scale, c, showSelection, drawingMode);
    }
}

void Plot::drawGroupItems(QPainter &painter, const QRectF &target, bool withMainGroup, double res, double scale,
                          int group, int drawingMode)
{
    const int mainGroup =
        withMainGroup ? items.findItemOfKind(group, AbstractPObject::Group, GroupObject::MainGroup, 1) : -1;
    for (int c : items.children(group)) {
        const PListObject &e = items.order.at(c);
        if (!e.isVisible())
            continue;
        if ((e.flags & PListObject::Selected) || c == mainGroup)
            drawItem(painter, target, res, scale, c, false, drawingMode);
    }
}

// ---------------------------------------------------------------------------
// Inside a layout item

QString Plot::layoutWindowName() const
{
    return m_owner ? m_owner->name : QString();
}

void Plot::drawLayoutItems(QPainter &painter, const QRectF &target, double res, double scale, int outputMode,
                           bool screenShortcuts)
{
    const QScopedValueRollback<bool> shortcuts(m_layoutScreenShortcuts, screenShortcuts);
    drawItemChain(painter, target, res, scale, PlotItemList::kRoot, false, outputMode);
}

// ---------------------------------------------------------------------------
// The plot-data item

bool Plot::drawPlotData(QPainter &painter, const QRectF &target, double res, int outputMode)
{
    if (mapInternalRectToTarget(settings.axisFrameRect(), target).isEmpty())
        return false;
    const double pictureScale = outputMode == 2 ? 72 / res : 1;
    // Only the screen takes the raster shortcuts (the plot's own widget, or
    // a layout item that a screen paint draws): printing and the picture
    // copies keep vectors.
    const RasterShortcuts shortcuts = outputMode == AbstractPObject::Widget || m_layoutScreenShortcuts
        ? RasterShortcuts::Allowed
        : RasterShortcuts::Off;
    {
        const PainterStateGuard state(painter);
        painter.setRenderHint(QPainter::Antialiasing, false);
        replayDisplayList(painter, target, res, shortcuts);
        drawUnderlayPicture(painter, target, res, pictureScale);
        drawMarkPoints(painter, target, res, shortcuts);
        drawPointMarkers(painter, target, res, shortcuts);
        drawOverlayPicture(painter, target, res, pictureScale);
    }
    // Slices cover the recorded grid lines.
    if (settings.plotType == PlotType::Pie)
        drawPieSlices(painter, target, res);
    return true;
}

void Plot::replayDisplayList(QPainter &painter, const QRectF &target, double res, RasterShortcuts shortcuts)
{
    ++m_displayListReplays;
    DisplayListPlotStyle style;
    style.palette = colorPalette;
    style.interiorColor = settings.generalOptions.interiorColor;
    style.backgroundColor = settings.generalOptions.backgroundColor;
    const int n = settings.variables.size();
    style.fillPatterns.resize(n);
    style.fillColors.resize(n);
    for (int i = 0; i < n; ++i) {
        style.fillPatterns[i] = settings.variables.at(i).style.fillPattern;
        style.fillColors[i] = settings.variables.at(i).style.fillColor;
    }
    playDisplayList(painter, displayList, style, target, res, shortcuts);
}

void Plot::drawPicture(QPainter &painter, const QByteArray &picture, const QRectF &target, double,
                       double pictureScale)
{
    const PictureRenderer render = legacyPictureRenderer();
    if (picture.isEmpty() || !render)
        return;
    const QRectF into = picturesInFrame ? mapInternalRectToTarget(settings.dimensions.innerRectInternal(), target)
                                        : target;
    render(painter, picture, into, pictureScale);
}

void Plot::drawUnderlayPicture(QPainter &painter, const QRectF &target, double res, double pictureScale)
{
    drawPicture(painter, pictureUnderMarkers, target, res, pictureScale);
}

void Plot::drawOverlayPicture(QPainter &painter, const QRectF &target, double res, double pictureScale)
{
    drawPicture(painter, pictureOverMarkers, target, res, pictureScale);
}

void Plot::drawPieSlices(QPainter &painter, const QRectF &target, double res)
{
    const PieInfo &pie = settings.pie;
    const int n = std::min<int>({pie.sliceCount, pie.sliceRects.size(), pie.startAngles.size(),
                                 pie.spanAngles.size()});
    const QColor behind = colorAt(settings.interiorColor());
    for (int i = 0; i < n; ++i) {
        const QRectF r = mapPlotRectToFrame(pie.sliceRects.at(i), target);
        // The slice takes the style its build gave it.
        const int v = i < pie.roundedShares.size() ? pie.roundedShares.at(i) : i;
        const VariableSettings::Style style =
            v >= 0 && v < settings.variables.size() ? settings.variables.at(v).style : VariableSettings::Style();
        const QBrush fill = makePlotFillBrush(style.fillPattern, colorAt(style.fillColor), behind, res, r);
        const PainterStateGuard state(painter);
        QPen pen(fill, lineWidthForCode(0, res));
        if (settings.generalOptions.drawPieFrame)
            pen.setBrush(colorAt(style.lineColor));
        painter.setPen(pen);
        painter.setBrush(fill);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(behind);
        painter.drawPie(r, int((90 - pie.startAngles.at(i)) * 16), int(-pie.spanAngles.at(i) * 16));
    }
}

void Plot::drawMarkPoints(QPainter &painter, const QRectF &target, double res, RasterShortcuts shortcuts) const
{
    m_markersDrawn += drawPlotMarkPoints(
        painter, PlotMarkerSource(settings, colorPalette, markPoints, pointList.entries), target, res, shortcuts);
}

void Plot::drawPointMarkers(QPainter &painter, const QRectF &target, double res, RasterShortcuts shortcuts) const
{
    m_markersDrawn += drawPlotPoints(painter, PlotMarkerSource(settings, colorPalette, markPoints, pointList.entries),
                                     target, res, shortcuts);
}

// ---------------------------------------------------------------------------
// What labels and legend samples take from the plot

void Plot::drawMarkerSymbol(QPainter &painter, int markerType, int size, const QPointF &centre,
                            int resolutionScale, const QColor &line, const QColor &fill,
                            const QColor &background) const
{
    ::drawMarkerSymbol(painter, markerType, size, centre, resolutionScale, line, fill, background, false);
}

PlotLabelStyle Plot::labelStyle() const
{
    PlotLabelStyle s;
    s.plotType = settings.plotType;
    s.palette = colorPalette;
    s.background = settings.hasNoBackground() ? QColor(Qt::white) : backgroundColor();
    s.interiorOrBackground = interiorColor();
    s.markerThickness = settings.generalOptions.markerThickness;
    s.drawColumnFrame = settings.generalOptions.drawColumnFrame;
    s.blackColumnFrame = settings.generalOptions.blackColumnFrame;
    s.superscriptOffset = settings.labelOptions.superscriptOffset;
    s.subscriptOffset = settings.labelOptions.subscriptOffset;
    s.scriptSize = settings.labelOptions.scriptSize;
    s.alternateFamily = settings.labelOptions.alternateFamily;
    return s;
}

LegendSampleStyle Plot::legendSampleStyle(int variable) const
{
    LegendSampleStyle sample;
    if (variable < 0 || variable >= settings.variables.size())
        return sample;
    const VariableSettings &v = settings.variables.at(variable);
    sample.fillPattern = v.style.fillPattern;
    sample.markerType = v.style.markerType;
    sample.lineColor = v.style.lineColor;
    sample.fillColor = v.style.fillColor;
    sample.lineStyle = v.style.lineStyle;
    sample.lineWidthCode = v.style.lineWidth;
    sample.markerMode = v.style.markerMode;
    sample.markerSize = v.style.markerSize;
    sample.fitLineColor = v.fitStyle.lineColor;
    sample.fitLineStyle = v.fitStyle.lineStyle;
    sample.fitLineWidthCode = v.fitStyle.lineWidth;
    return sample;
}

double Plot::bubbleDiameter(int variable, int level) const
{
    return legendMarkerHalfSize(settings, variable, level);
}

double Plot::lineWidthForCode(int widthCode, double res) const
{
    return ::lineWidthForCode(settings.generalOptions.lineThickness, widthCode, res);
}
