#include "plot/PlotLabel.h"

#include "core/AppServices.h"
#include "core/Brushes.h"
#include "core/GeometryHelpers.h"
#include "core/LabelInfo.h"
#include "core/PainterSaver.h"
#include "core/PaletteHelpers.h"
#include "core/RecordTags.h"
#include "core/StyleValues.h"
#include "objects/ObjectAttributes.h"
#include "plot/LegendSampleStyle.h"
#include "plot/PlotLabelHost.h"
#include "plot/PlotLabelStyle.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"

#include <QDataStream>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Plot types whose variables are drawn as lines.
bool isLinePlotType(int type)
{
    switch (type) {
    case PlotType::Line: case PlotType::Probability: case PlotType::DoubleY: case PlotType::XYProbability:
    case PlotType::HighLow: case PlotType::DoubleX: case PlotType::DoubleXY: case PlotType::Step:
    case PlotType::Function: case PlotType::Fill: case PlotType::Bubble:
        return true;
    default:
        return false;
    }
}

// Plot types whose variables are drawn as markers alone; the second form
// also counts Summary Column plots, which show no line sample.
bool isMarkerPlotType(int type, bool withSummaryColumn)
{
    switch (type) {
    case PlotType::Scatter: case PlotType::Box: case PlotType::Percentile: case PlotType::Dot:
    case PlotType::Bubble:
        return true;
    case PlotType::SummaryColumn:
        return withSummaryColumn;
    default:
        return false;
    }
}

QColor sampleColor(const QVector<QColor> &palette, int index)
{
    return index == -1 ? QColor(Qt::transparent) : paletteColor(palette, index, 7);
}

QFont fontForAttributes(const QString &family, int pointSize, int flags)
{
    QFont font(family);
    font.setPointSize(std::max(1, pointSize));
    font.setWeight(flags & LAttributes::Bold ? 75 : 50);
    font.setStyle(flags & LAttributes::Italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(flags & LAttributes::Underline);
    font.setOverline(flags & LAttributes::Overline);
    font.setStrikeOut(flags & LAttributes::StrikeOut);
    return font;
}

void scalePointSize(QFont &font, double factor)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * factor));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
}

// A side of the old rectangle within this of zero counts as 1.
double sideRatio(double newSide, double oldSide)
{
    return newSide / (std::fabs(oldSide) <= kDegenerateExtent ? 1.0 : oldSide);
}

double usableResolution(double resolution)
{
    return resolution > 0 ? resolution : 72.0;
}

} // namespace

PlotLabel::~PlotLabel() = default;

void PlotLabel::move(const PlotLabelHost &plot, const QPointF &point, bool isOffset)
{
    const QPointF page = isOffset ? plot.mapPlotToPagePoint(position) + point : point;
    position = plot.mapPageToPlotPoint(page);
}

void PlotLabel::rescale(const PlotLabelHost &plot, const QRectF &oldRect, const QRectF &newRect)
{
    const QPointF page = plot.mapPlotToPagePoint(position);
    position = plot.mapPageToPlotPoint(mapPointBetweenRects(page, oldRect, newRect));

    const double factor = (sideRatio(newRect.width(), oldRect.width())
                           + sideRatio(newRect.height(), oldRect.height()))
                          / 2;
    for (int i = 0; i < text.runCount(); ++i)
        scalePointSize(text.styleRunAt(i).font, factor);
}

ZPLabel PlotLabel::preparedText(const PlotLabelStyle &style, double scale) const
{
    ZPLabel prepared(text);
    prepared.setScriptOptions(style.superscriptOffset, style.subscriptOffset, style.scriptSize,
                              style.alternateFamily);
    prepared.setScale(scale);
    return prepared;
}

int PlotLabel::sampleVariable() const
{
    const int index = variable < 0 ? variable + 99 : variable;
    return index >= 0 && index <= 98 ? index : -1;
}

QRectF PlotLabel::bounds(const PlotLabelHost &plot, double resolution, double scale,
                         const QRectF &target, int mode) const
{
    resolution = usableResolution(resolution);
    const PlotLabelStyle style = plot.labelStyle();
    const QPointF anchor = plot.mapPlotToTargetPoint(position, target);
    const double e = pointsToPixels(1, resolution);
    const int p = int(e) % 2;

    LabelInfo info;
    QRectF r = preparedText(style, scale).bounds(nullptr, anchor, info, alignment);
    const double f = info.ascentPlusDescent();

    if (isLegendKind()) {
        const bool bubbleEntry = kind == Y2LegendEntry && style.plotType == PlotType::Bubble;
        const int v = sampleVariable();
        const double diameter = bubbleEntry && v >= 0 ? plot.bubbleDiameter(v, secondIndex) : 0;
        double l = 0;
        if ((bubbleEntry ? secondIndex : variable) >= 0 && v >= 0) {
            if (bubbleEntry) {
                l = scale * std::max(0.0, diameter + 4);
            } else {
                const int size = plot.legendSampleStyle(v).markerSize;
                l = scale * std::max(0.0, std::floor((size - 1) / 3.0) - 2);
            }
        }
        l -= f / 2;
        if (l > 0) {
            r.setTop(r.top() - (l + scale));
            r.setBottom(r.bottom() + l);
        } else {
            r.setTop(r.top() - scale);
        }
        const double m = bubbleEntry ? std::max(0.0, 2 * diameter + 4) : 38.0;
        const double sampleWidth = m * resolution / 72;
        r.setLeft(r.left() - sampleWidth);
        if (mode == SampleArea)
            r.setWidth(sampleWidth);
    }

    if (const int angle = ZPLabel::rotationAngle(rotation)) {
        QTransform turn;
        turn.translate(anchor.x(), anchor.y());
        turn.rotate(angle);
        turn.translate(-anchor.x(), -anchor.y());
        r = turn.mapRect(r);
    }

    switch (mode) {
    case HalfPixelMargin: {
        const double g = std::floor(e / 2);
        return r.adjusted(-g, -g, g + p, g + p);
    }
    case PointMargin:
        return r.adjusted(-e, -e, e, e);
    case WideMargin:
        return r.adjusted(-(e + 20), -(e + 20), e + 20, e + 20);
    case SixPointMargin: {
        const double g = e + 6 * 72 / resolution;
        return r.adjusted(-g, -g, g, g);
    }
    default:
        return r;
    }
}

void PlotLabel::draw(QPainter &painter, const PlotLabelHost &plot, double resolution, double scale,
                     const QRectF &target, bool selected, bool showFrame) const
{
    resolution = usableResolution(resolution);
    const PlotLabelStyle style = plot.labelStyle();
    const QPointF exact = plot.mapPlotToTargetPoint(position, target);
    const QPointF anchor(roundToInt(exact.x()), roundToInt(exact.y()));
    ZPLabel prepared = preparedText(style, scale);
    const bool legend = isLegendKind();
    const bool frame = selected && showFrame;

    QRectF box;
    if (frame || eraseBackground || legend)
        box = bounds(plot, resolution, scale, target, HalfPixelMargin);

    if (eraseBackground && !(text.isEmpty() && !legend)) {
        PainterSaver saver(&painter, true);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(box, style.background);
    }
    if (legend)
        drawLegendSample(painter, plot, style, prepared, anchor, resolution);
    if (!prepared.isEmpty())
        prepared.draw(painter, style.palette, anchor, alignment, rotation, scale);
    if (frame)
        drawSelectionFrame(painter, box);
}

void PlotLabel::drawLegendSample(QPainter &painter, const PlotLabelHost &plot,
                                 const PlotLabelStyle &style, const ZPLabel &prepared,
                                 const QPointF &anchor, double resolution) const
{
    // Only -99..98 name a variable; anything else (a damaged document) has
    // no sample rather than a read past the settings.
    const int v = sampleVariable();
    if (v < 0)
        return;

    PainterSaver saver(&painter, true);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const LegendSampleStyle sample = plot.legendSampleStyle(v);
    const QColor lineColor = sampleColor(style.palette, sample.lineColor);
    const QColor fillColor = sampleColor(style.palette, sample.fillColor);

    LabelInfo info;
    const int w = prepared.measure(&painter, &info);
    const double k = resolution / 72;
    const int t = roundToInt(2 * k);
    const double firstSize = prepared.styleRunAt(0).pointSize();
    const int h = roundToInt(
        std::max(1.0, std::min(double(roundToInt(8 * k)), (roundToInt(firstSize * k) - k) / 2)));
    const bool bubbleEntry = kind == Y2LegendEntry && style.plotType == PlotType::Bubble;
    const int g = bubbleEntry ? roundToInt((2 * plot.bubbleDiameter(v, secondIndex) + 10) * k)
                              : roundToInt(36 * k);
    const int s = roundToInt(g / 2.0);
    const double a = alignment == 1 ? w : alignment == 2 ? w / 2.0 : 0;
    const QPointF c(-(s + t + a), -roundToInt(info.ascent / 2 - k));

    painter.translate(anchor);
    if (const int angle = ZPLabel::rotationAngle(rotation))
        painter.rotate(angle);

    const QRectF square(c.x() - h, c.y() - h, 2 * h, 2 * h);
    auto fillSquare = [&] {
        painter.setPen(Qt::NoPen);
        painter.setBrush(makePlotFillBrush(sample.fillPattern, fillColor,
                                           style.interiorOrBackground, resolution, square));
        painter.drawRect(square);
        if (style.drawColumnFrame) {
            const QColor edge = style.blackColumnFrame ? paletteColor(style.palette, 7, 7) : lineColor;
            painter.setPen(QPen(edge, plot.lineWidthForCode(0, resolution)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(square);
        }
    };

    if (variable < 0 && sample.fillPattern != VariableSettings::LineOnlyPattern) {
        fillSquare();
        return;
    }

    const bool showFit = kind == FitEquation
                         || ((kind == LegendEntry || kind == Y2LegendEntry)
                             && (style.plotType == PlotType::Scatter
                                 || (isLinePlotType(style.plotType) && sample.lineStyle == ObjectAttributes::NoLine))
                             && sample.hasFits);

    if (!(isMarkerPlotType(style.plotType, true) && !showFit)) {
        int lineStyle = ObjectAttributes::NoLine;
        int widthCode = 0;
        QColor color;
        if (showFit && sample.fitLineStyle != ObjectAttributes::NoLine) {
            lineStyle = sample.fitLineStyle;
            widthCode = sample.fitLineWidthCode;
            color = sampleColor(style.palette, sample.fitLineColor);
        } else if (sample.lineStyle != ObjectAttributes::NoLine) {
            lineStyle = sample.lineStyle;
            widthCode = sample.lineWidthCode;
            color = lineColor;
        }
        if (lineStyle != ObjectAttributes::NoLine) {
            QPen pen(color, plot.lineWidthForCode(widthCode, resolution));
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::BevelJoin);
            plot.drawDashedLine(painter, QLineF(c.x() - s, c.y(), c.x() + s - t, c.y()), pen,
                                lineStyle, resolution);
        }
    }

    if (kind != FitEquation && style.plotType != PlotType::Step
        && (isMarkerPlotType(style.plotType, false) || sample.markerMode != 0)) {
        if (sample.markerType == VariableSettings::BarMarker) {
            if (sample.fillPattern != VariableSettings::LineOnlyPattern)
                fillSquare();
        } else {
            painter.setPen(QPen(lineColor, scaledWidthAtResolution(style.markerThickness, resolution)));
            painter.setBrush(Qt::NoBrush);
            plot.drawMarkerSymbol(painter, sample.markerType,
                                  bubbleEntry ? secondIndex : sample.markerSize, c,
                                  roundToInt(100 * k), lineColor, fillColor, Qt::white);
        }
    }
}

void PlotLabel::drawSelectionFrame(QPainter &painter, const QRectF &bounds) const
{
    // White in Difference mode inverts what lies below, so the frame shows
    // on any background.
    PainterSaver saver(&painter, true);
    painter.setPen(QPen(Qt::white, 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds);
    painter.setBrush(Qt::white);
    for (const QPointF &corner :
         {bounds.topLeft(), bounds.topRight(), bounds.bottomRight(), bounds.bottomLeft()})
        painter.drawRect(QRectF(corner - QPointF(3, 3), QSizeF(6, 6)));
}

QRectF PlotLabel::pageBounds(const PlotLabelHost &plot, int mode) const
{
    const double resolution = usableResolution(plot.resolution());
    const QRectF inWidget = bounds(plot, resolution, resolution / 72, plot.pageRectInWidget(), mode);
    return plot.mapWidgetToPageRect(inWidget);
}

int PlotLabel::handleAt(const PlotLabelHost &plot, const QPointF &pagePoint) const
{
    const QRectF b = pageBounds(plot, HalfPixelMargin);
    const double half = 4 * 72 / usableResolution(plot.resolution());
    const QPointF corners[] = {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        const QRectF handle(corners[i] - QPointF(half, half), QSizeF(2 * half, 2 * half));
        if (handle.contains(pagePoint))
            return i;
    }
    return -1;
}

bool PlotLabel::contains(const PlotLabelHost &plot, const QPointF &pagePoint) const
{
    return pageBounds(plot, HalfPixelMargin).contains(pagePoint);
}

bool PlotLabel::sampleContains(const PlotLabelHost &plot, const QPointF &pagePoint) const
{
    if (kind != LegendEntry && kind != Y2LegendEntry)
        return false;
    return pageBounds(plot, SampleArea).contains(pagePoint);
}

QDataStream &PlotLabel::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotLabel);
    out << flags << rotation << alignment << kind << variable << secondIndex << position
        << eraseBackground;
    text.write(out);
    return out;
}

QDataStream &PlotLabel::read(QDataStream &in)
{
    readRecordHeader(in, RecordTags::PlotLabel);
    PlotLabel r(*this);
    in >> r.flags >> r.rotation >> r.alignment >> r.kind >> r.variable >> r.secondIndex
        >> r.position >> r.eraseBackground;
    if (in.status() != QDataStream::Ok)
        return in;
    r.text.read(in);
    if (in.status() == QDataStream::Ok)
        *this = r;
    return in;
}

void PlotLabel::clear()
{
    flags = FreeSlot;
    text.clear();
}

void PlotLabel::reset()
{
    flags = rotation = alignment = kind = variable = secondIndex = 0;
    position = QPointF(0, 0);
    text.resetText();
}

void PlotLabel::setText(const QString &newText)
{
    text.setPlainText(newText);
}

LAttributes PlotLabel::attributes() const
{
    LAttributes a;
    const ZPStyleRun &run = text.styleRunAt(0);
    a.fontFamily = run.family();
    a.pointSize = qint16(run.pointSize());
    a.color = run.color;
    int style = 0;
    if (run.isBold())
        style |= LAttributes::Bold;
    if (run.font.style() != QFont::StyleNormal)
        style |= LAttributes::Italic;
    if (run.isUnderline())
        style |= LAttributes::Underline;
    if (run.isOverline())
        style |= LAttributes::Overline;
    if (run.isStrikeOut())
        style |= LAttributes::StrikeOut;
    a.styleFlags = qint16(style);
    a.rotation = rotation;
    a.alignment = alignment;
    a.labelKind = kind;
    a.eraseBackground = eraseBackground;
    return a;
}

void PlotLabel::applyAttributes(const LAttributes &a, int mode)
{
    text.truncateRuns(0);
    ZPStyleRun &run = text.styleRunAt(0);
    run.font = fontForAttributes(a.fontFamily, a.pointSize, a.styleFlags);
    run.start = 0;
    eraseBackground = a.eraseBackground;
    const bool color = mode == 0 || mode == 2 || mode == 3;
    const bool turn = mode >= 1 && mode <= 4;
    const bool align = mode == 1 || mode == 2;
    if (color)
        run.color = a.color;
    if (turn)
        rotation = a.rotation;
    if (align)
        alignment = a.alignment;
}

void PlotLabel::setAttribute(int code, const LAttributes &a)
{
    switch (code) {
    case 1: rotation = a.rotation; break;
    case 2: alignment = a.alignment; break;
    case 3: setFontFamily(a.fontFamily); break;
    case 4: setPointSize(a.pointSize); break;
    case 5: setStyleFlags(a.styleFlags); break;
    case 6: setTextColor(a.color); break;
    case 7: eraseBackground = a.eraseBackground; break;
    default: break;
    }
}

void PlotLabel::setTextColor(int color)
{
    for (int i = 0; i < text.runCount(); ++i)
        text.styleRunAt(i).color = qint16(color);
}

void PlotLabel::setFontFamily(const QString &family)
{
    for (int i = 0; i < text.runCount(); ++i)
        text.styleRunAt(i).setFamily(family);
}

void PlotLabel::setPointSize(int size)
{
    for (int i = 0; i < text.runCount(); ++i)
        text.styleRunAt(i).setPointSize(size);
}

void PlotLabel::setStyleFlags(int styleFlags)
{
    for (int i = 0; i < text.runCount(); ++i) {
        ZPStyleRun &run = text.styleRunAt(i);
        run.setBold(styleFlags & LAttributes::Bold);
        run.setFontStyle(styleFlags & LAttributes::Italic ? QFont::StyleItalic : QFont::StyleNormal);
        run.setUnderline(styleFlags & LAttributes::Underline);
        run.setOverline(styleFlags & LAttributes::Overline);
        run.setStrikeOut(styleFlags & LAttributes::StrikeOut);
    }
}
