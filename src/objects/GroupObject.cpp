#include "objects/GroupObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"
#include "objects/PObjectHost.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

GroupObject::GroupObject(const ObjectAttributes &attributes)
    : RectPObject(Group, QRectF(), attributes)
{
}

GroupObject::GroupObject(qint16 first, qint16 type, const ObjectAttributes &attributes,
                         qint16 selected, qint16 hit)
    : RectPObject(Group, QRectF(), attributes)
    , firstMember(first)
    , groupType(type)
    , selectedMember(selected)
    , hitMember(hit)
{
}

bool GroupObject::isTextGroupType() const
{
    return groupType == XTicks || groupType == YTicks || groupType == Y2Ticks || groupType == X2Ticks;
}

void GroupObject::drawPageGrid(QPainter &painter, const QRectF &r, const PObjectHost &plot) const
{
    const double dpi = plot.resolution();
    const bool metric = plot.usesMetricUnits();
    const double u = metric ? dpi / 2.54 : dpi;
    if (!(u > 0) || r.isEmpty())
        return;
    int n;
    if (metric)
        n = dpi < 54 ? 2 : (dpi < 90 ? 4 : 5);
    else
        n = dpi < 36 ? 2 : (dpi < 72 ? 4 : 8);
    const auto drawSubdivision = [&](int j) {
        if (n == 2 || n == 5)
            return true;
        if (n == 4)
            return j == 2;
        return j % 2 == 0 || dpi >= 144;
    };
    QColor grey(Qt::lightGray);
    grey.setAlphaF(0.5);
    painter.save();
    painter.setPen(QPen(grey, 1));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The last unit's subdivisions would reach past the page.
    painter.setClipRect(r, Qt::IntersectClip);
    const int columns = int(std::floor(r.width() / u));
    for (int i = 0; i <= columns; ++i) {
        const double x = r.left() + i * u;
        if (i >= 1)
            painter.drawLine(QLineF(x, r.top(), x, r.bottom() - 1));
        for (int j = 1; j < n; ++j)
            if (drawSubdivision(j))
                painter.drawLine(QLineF(x + j * u / n, r.top(), x + j * u / n, r.bottom() - 1));
    }
    const int rows = int(std::floor(r.height() / u));
    for (int i = 0; i <= rows; ++i) {
        const double y = r.top() + i * u;
        if (i >= 1)
            painter.drawLine(QLineF(r.left(), y, r.right() - 1, y));
        for (int j = 1; j < n; ++j)
            if (drawSubdivision(j))
                painter.drawLine(QLineF(r.left(), y + j * u / n, r.right() - 1, y + j * u / n));
    }
    painter.restore();
}

void GroupObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
                       const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode, bool)
{
    if (groupType == Root) {
        if (!plot.hasNoBackground()) {
            painter.save();
            painter.setBackgroundMode(Qt::OpaqueMode);
            painter.setBackground(plot.pageBackgroundColor());
            painter.eraseRect(pageRect);
            painter.restore();
        }
        if (outputMode == Widget && plot.showsGrid())
            drawPageGrid(painter, pageRect, plot);
    }
    if (!isEmpty()) {
        if (isLegendGroup() && outputMode != Widget && plot.itemKind(firstMember) == LegendBox) {
            // The box follows the labels measured at this scale; the stored
            // box comes back afterwards.
            const QRectF saved = plot.legendBoxRect(firstMember);
            plot.setLegendBoxRect(firstMember, plot.legendBoxRectForScale(painter, firstMember, resolution,
                                                                          textScale, pageRect));
            plot.drawItemChain(painter, pageRect, resolution, textScale, firstMember, onScreen, outputMode);
            plot.setLegendBoxRect(firstMember, saved);
        } else {
            plot.drawItemChain(painter, pageRect, resolution, textScale, firstMember, onScreen, outputMode);
        }
    }
    if (!onScreen || selectionMode == 0)
        return;
    if (isLegendGroup() && selectionMode == 2) {
        if (selectedMember >= 0 && plot.itemKind(selectedMember) == PObjectHost::LabelItemKind) {
            const QRectF b = plot.labelBoundsAt(selectedMember, 6);
            if (b.isEmpty())
                return;
            painter.save();
            QPen pen(QBrush(Qt::white), 0, Qt::DashLine);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.drawRect(plot.mapPageToTargetRect(b, pageRect).adjusted(2, 2, -2, -2));
            painter.restore();
        }
        return;
    }
    const QRectF b = bounds(plot, Covered);
    if (b.isEmpty())
        return;
    const QRectF device = plot.mapPageToTargetRect(b, pageRect);
    if (isLegendGroup())
        drawHandles(painter, device);
    else
        drawSelectionFrame(painter, device);
}

QRectF GroupObject::bounds(const PObjectHost &plot, int mode) const
{
    if (rect.isEmpty())
        return QRectF();
    const QRectF r = plot.mapPlotToPageRect(rect);
    switch (mode) {
    case LineWidth: return r.adjusted(-1, -1, 1, 1);
    case Wide: return r.adjusted(-20, -20, 20, 20);
    case Handles: return r.adjusted(-6, -6, 6, 6);
    case Bare: return isLegendGroup() ? r.adjusted(0, 0, -1, -1) : r;
    default: return r;
    }
}

void GroupObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    if (isEmpty())
        return;
    plot.moveItemChain(firstMember, point, relative);
    rect = plot.mapPageToPlotRect(plot.itemsBoundingRect(firstMember, Covered));
}

void GroupObject::setGeometry(PObjectHost &plot, const QRectF &pageRect)
{
    if (isLegendGroup()) {
        plot.arrangeLegendLabels(pageRect, plot.parentGroupOf(firstMember));
    } else if (!isEmpty()) {
        const QRectF old = plot.mapPlotToPageRect(rect);
        plot.scaleItemChain(firstMember, old, pageRect, true);
    }
    if (!isEmpty())
        rect = plot.mapPageToPlotRect(plot.itemsBoundingRect(firstMember, Covered));
}

QDataStream &GroupObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::GroupObject);
    ObjectStreamFields::writeRect(out, rect);
    out << firstMember << groupType << selectedMember << hitMember;
    writeKindAndAttributes(out);
    return out;
}

QDataStream &GroupObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::GroupObject);
    GroupObject r(*this);
    r.rect = ObjectStreamFields::readRect(in);
    in >> r.firstMember >> r.groupType >> r.selectedMember >> r.hitMember;
    readKindAndAttributes(in, r.kind, r.attributes);
    guard.check();
    *this = r;
    return in;
}
