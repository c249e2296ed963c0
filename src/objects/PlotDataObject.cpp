#include "objects/PlotDataObject.h"

#include "core/GeometryHelpers.h"
#include "core/RecordTags.h"
#include "core/StyleValues.h"
#include "data/ColumnStream.h"
#include "objects/PObjectHost.h"
#include "objects/PlotAreaHost.h"
#include "objects/RectPObject.h"

#include <QDataStream>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A host that is no plot (a plain page) has no axes frame: the item then
// covers the whole inner frame in plot units.
const QRectF kInnerFrame(0, 0, 6000, 6000);

// Frame sides.
enum Side { Bottom, Left, Top, Right };

// The side an axis element is drawn on, by the table of elements:
// X bottom (left when swapped), Y left (bottom), Y2 right (top), X2 top (right).
int sideOfElement(int element, bool swapped)
{
    static const int unswapped[] = {Bottom, Left, Right, Top};
    static const int turned[] = {Left, Bottom, Top, Right};
    return swapped ? turned[element] : unswapped[element];
}

QPen selectionPen()
{
    QPen pen(Qt::white, 0, Qt::DashLine);
    pen.setCosmetic(true);
    return pen;
}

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
    const PlotAreaHost *area = plot.plotArea();
    if (!onScreen || !area)
        return;
    if (selectionMode == 1) {
        drawFrameSelection(painter, *area, bounds(plot, Bare));
    } else if (selectionMode == 2) {
        if (area->isPiePlot()) {
            drawPieSliceSelection(painter, *area);
        } else {
            const QRectF band = selectedAxisBandRect(plot, true);
            if (band.isEmpty())
                return;
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.setPen(selectionPen());
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(band);
            painter.restore();
        }
    }
}

void PlotDataObject::drawFrameSelection(QPainter &painter, const PlotAreaHost &area, const QRectF &pageFrame) const
{
    const QRectF f = area.mapPageToWidget(pageFrame);
    if (f.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setPen(selectionPen());
    painter.setBrush(Qt::NoBrush);
    if (!area.isPiePlot()) {
        painter.drawRect(f.adjusted(-6, -6, 6, 6));
        painter.drawRect(f.adjusted(6, 6, -6, -6));
    }
    for (const QPointF &corner : {f.topLeft(), f.bottomLeft(), f.topRight(), f.bottomRight()})
        painter.fillRect(QRectF(corner - QPointF(3, 3), QSizeF(6, 6)), Qt::white);
    painter.restore();
}

void PlotDataObject::drawPieSliceSelection(QPainter &painter, const PlotAreaHost &area) const
{
    const int count = area.pieSliceCount();
    if (count <= 0)
        return;
    const int k = std::clamp(int(selectedElement), 0, count - 1);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    for (const QPointF &mark : area.pieSliceMarks(k)) {
        const QPointF w = area.mapPageToWidget(mark);
        painter.fillRect(QRectF(w - QPointF(3, 3), QSizeF(6, 6)), Qt::white);
    }
    painter.restore();
}

QRectF PlotDataObject::bounds(const PObjectHost &plot, int mode) const
{
    const PlotAreaHost *area = plot.plotArea();
    if (!area)
        return RectPObject::rectangleBounds(plot, kInnerFrame, attributes, mode);
    QRectF f = area->axisFrameOnPage();
    if (f.isEmpty())
        return QRectF();
    if (mode == Bare || mode == 5)
        return f;
    if (area->isPiePlot()) {
        for (int i = 0; i < area->pieSliceCount(); ++i)
            f |= area->pieSliceRectOnPage(i);
    } else {
        area->uniteAxisLines(f);
    }
    const double w = lineWidthPixels(2, 72);
    const double s = 72.0 / plot.resolution();
    switch (mode) {
    case Covered: {
        QRectF r = f.adjusted(-w / 2, -w / 2, w / 2, w / 2);
        if (int(w) % 2 == 1)
            r.adjust(0, 0, s, s);
        return r;
    }
    case LineWidth:
        return f.adjusted(-w, -w, w, w);
    case Wide:
        return f.adjusted(-w - 20, -w - 20, w + 20, w + 20);
    case Handles:
        return f.adjusted(-w - 6 * s, -w - 6 * s, w + 6 * s, w + 6 * s);
    default:
        return f;
    }
}

int PlotDataObject::pieSliceAt(const PlotAreaHost &area, const QPointF &pagePoint) const
{
    const double angle = angleFromTopOfRect(area.pieRectOnPage(), pagePoint);
    for (int i = 0; i < area.pieSliceCount(); ++i) {
        const double start = area.pieSliceStart(i);
        if (start <= angle && angle <= start + area.pieSliceSweep(i))
            return area.pieSliceRectOnPage(i).contains(pagePoint) ? i : -1;
    }
    return -1;
}

bool PlotDataObject::contains(const PObjectHost &plot, const QPointF &pagePoint) const
{
    if (!bounds(plot, Handles).contains(pagePoint))
        return false;
    const PlotAreaHost *area = plot.plotArea();
    return !area || !area->isPiePlot() || pieSliceAt(*area, pagePoint) >= 0;
}

bool PlotDataObject::hitPieSlice(const PObjectHost &plot, const QPointF &pagePoint)
{
    const PlotAreaHost *area = plot.plotArea();
    const int slice = area ? pieSliceAt(*area, pagePoint) : -1;
    if (slice < 0)
        return false;
    hitElement = qint16(slice);
    return true;
}

bool PlotDataObject::hitAxis(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode)
{
    const PlotAreaHost *area = plot.plotArea();
    const QRectF f = bounds(plot, Bare);
    if (!area || f.isEmpty())
        return false;
    const double s = 72.0 / plot.resolution();
    const double c = std::max(1.0, 6 * s);
    const double a = std::max(1.0, s);
    const bool swapped = area->plotAxesSwapped();
    const struct { QRectF band; int element; } bands[] = {
        {QRectF(QPointF(f.left() - c, f.top() - a), QPointF(f.left() + c, f.bottom() + a)), swapped ? 0 : 1},
        {QRectF(QPointF(f.left() - a, f.bottom() - c), QPointF(f.right() + a, f.bottom() + c)), swapped ? 1 : 0},
        {QRectF(QPointF(f.right() - c, f.top() - a), QPointF(f.right() + c, f.bottom() + a)), swapped ? 3 : 2},
        {QRectF(QPointF(f.left() - a, f.top() - c), QPointF(f.right() + a, f.top() + c)), swapped ? 2 : 3},
    };
    for (const auto &b : bands) {
        // An unselected plot also answers on the frame edge of an axis that
        // has been moved off it.
        bool hit = selectionMode == 0 && b.band.contains(pagePoint);
        if (!hit) {
            QRectF moved = b.band;
            area->offsetAxisBand(moved, b.element);
            hit = moved.contains(pagePoint);
        }
        if (hit) {
            hitElement = qint16(b.element);
            return true;
        }
    }
    return false;
}

QRectF PlotDataObject::axisBandRect(const PObjectHost &plot, int element, const QRectF &f, bool inWidget) const
{
    const PlotAreaHost *area = plot.plotArea();
    if (!area || element < 0 || element > 3)
        return QRectF();
    const double m = inWidget ? 6 * 72.0 / plot.resolution() : 6;
    QRectF band;
    switch (sideOfElement(element, area->plotAxesSwapped())) {
    case Bottom:
        band = QRectF(QPointF(f.left() - m, f.bottom() - m), QPointF(f.right() + m, f.bottom() + m));
        break;
    case Left:
        band = QRectF(QPointF(f.left() - m, f.top() - m), QPointF(f.left() + m, f.bottom() + m));
        break;
    case Top:
        band = QRectF(QPointF(f.left() - m, f.top() - m), QPointF(f.right() + m, f.top() + m));
        break;
    default:
        band = QRectF(QPointF(f.right() - m, f.top() - m), QPointF(f.right() + m, f.bottom() + m));
        break;
    }
    area->offsetAxisBand(band, element);
    return inWidget ? area->mapPageToWidget(band) : band;
}

QRectF PlotDataObject::selectedAxisBandRect(const PObjectHost &plot, bool inWidget) const
{
    if (!hasSelectedElement())
        return QRectF();
    return axisBandRect(plot, selectedElement, bounds(plot, Bare), inWidget);
}

bool PlotDataObject::isSelectedAxisVertical(const PObjectHost &plot) const
{
    const PlotAreaHost *area = plot.plotArea();
    return area && area->isAxisVertical(selectedElement);
}

void PlotDataObject::dragSelectedAxis(PObjectHost &plot, const QPointF &pageOffset)
{
    PlotAreaHost *area = plot.plotArea();
    if (!area || !hasSelectedElement() || !area->moveAxisOffset(selectedElement, pageOffset))
        return;
    area->rememberPlotSettingsAsDefaults();
    area->rebuildPlot();
}

int PlotDataObject::hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode) const
{
    if (selectionMode > 1)
        return -1;
    const QRectF f = bounds(plot, Bare);
    if (f.isEmpty())
        return -1;
    const double half = 4 * 72.0 / plot.resolution();
    const QPointF corners[] = {f.topLeft(), f.topRight(), f.bottomRight(), f.bottomLeft()};
    for (int i = 0; i < 4; ++i)
        if (QRectF(corners[i] - QPointF(half, half), corners[i] + QPointF(half, half)).contains(pagePoint))
            return i;
    return -1;
}

void PlotDataObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    PlotAreaHost *area = plot.plotArea();
    if (!area)
        return;
    QRectF inner = area->innerRectOnPage();
    if (relative)
        inner.translate(point);
    else
        inner.moveTopLeft(point);
    area->setInnerRectOnPage(inner);
    area->rebuildPlot();
}

void PlotDataObject::setGeometry(PObjectHost &plot, const QRectF &pageRect)
{
    PlotAreaHost *area = plot.plotArea();
    if (!area)
        return;
    QRectF wanted = pageRect.normalized();
    wanted.setWidth(std::max(wanted.width(), 30.0));
    wanted.setHeight(std::max(wanted.height(), 30.0));
    const QRectF frame = area->axisFrameOnPage();
    if (frame.isEmpty())
        return;
    area->setInnerRectOnPage(mapRectBetweenRects(area->innerRectOnPage(), frame, wanted));
    area->fitLegendBoxes();
    area->rebuildPlot();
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
