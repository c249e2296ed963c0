#include "plotwindow/pickers/PlotLineStyleTool.h"

#include "core/AppServices.h"
#include "core/DashPatterns.h"
#include "core/StylePaths.h"
#include "core/StyleValues.h"
#include "plotwindow/pickers/PickerPainting.h"
#include "plotwindow/pickers/PickerTables.h"
#include "plotwindow/pickers/PlotLineStyleWidgetAction.h"
#include "plotwindow/pickers/PlotLineWidthWidget2Action.h"
#include "plotwindow/pickers/PlotLineWidthWidgetAction.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QSize ToolSize(51, 24);
constexpr int NoLineStyle = 8;
constexpr int ShadowWidth = 10;
constexpr int DoubleWidth = 11;
// The double line is drawn at the width of index 2 (one point).
constexpr int DoubleStrokeWidth = 2;
constexpr double ScreenDpi = 72.0;
constexpr int TextPoints = 10;

} // namespace

PlotLineStyleTool::PlotLineStyleTool(QWidget *parent)
    : PaletteToolButton(ToolSize, parent), m_noneText(appMenuText(PickerText::NoLine))
{
}

PlotLineStyleTool::~PlotLineStyleTool() = default;

PlotLineStyleTool::Part PlotLineStyleTool::partAt(const QPoint &point) const
{
    if (!toolRect().contains(point))
        return NoPart;
    if (widthBox().adjusted(1, 0, 0, 0).contains(point))
        return WidthPart;
    if (styleBox().contains(point))
        return StylePart;
    return NoPart;
}

void PlotLineStyleTool::setLineValues(int style, int width)
{
    m_style = style;
    m_width = width;
}

void PlotLineStyleTool::setPlainWidths(bool plain)
{
    m_plainWidths = plain;
}

void PlotLineStyleTool::setLineStyle(int value)
{
    m_style = value;
}

void PlotLineStyleTool::setLineWidth(int value)
{
    m_width = value;
}

void PlotLineStyleTool::selectLine(int which)
{
    StylePopupAction *action = nullptr;
    if (which == StylePart) {
        action = new PlotLineStyleWidgetAction(m_style, m_styleTitle, this);
        connect(action, &StylePopupAction::currentValueChanged, this, &PlotLineStyleTool::receiveLineStyle);
    } else {
        if (m_plainWidths)
            action = new PlotLineWidthWidget2Action(m_width, m_widthTitle, this);
        else
            action = new PlotLineWidthWidgetAction(m_width, m_widthTitle, this);
        connect(action, &StylePopupAction::currentValueChanged, this, &PlotLineStyleTool::receiveLineWidth);
    }
    runPopup(action);
}

void PlotLineStyleTool::receiveLineStyle(int value)
{
    if (value == -1)
        return;
    m_style = value;
    emit lineStyleChanged(value);
    update();
}

void PlotLineStyleTool::receiveLineWidth(int value)
{
    if (value == -1)
        return;
    m_width = value;
    emit lineWidthChanged(value);
    update();
}

void PlotLineStyleTool::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    const Part part = partAt(event->pos());
    if (part != NoPart)
        selectLine(part);
}

void PlotLineStyleTool::paintEvent(QPaintEvent *event)
{
    if (event->region().isEmpty() || !event->region().intersects(toolRect()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackground(Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.setFont(interfaceFont(TextPoints));
    const QRect style = styleBox();
    const QRect width = widthBox();
    painter.eraseRect(style.united(width));
    painter.drawRect(style);
    painter.drawRect(width);

    // The up-and-down glyph: two triangles of three rows each.
    const int right = width.right();
    const int top = width.top();
    const int bottom = width.bottom();
    painter.drawPoint(right - 4, bottom - 2);
    painter.drawLine(right - 5, bottom - 3, right - 3, bottom - 3);
    painter.drawLine(right - 6, bottom - 4, right - 2, bottom - 4);
    painter.drawPoint(right - 4, top + 3);
    painter.drawLine(right - 5, top + 4, right - 3, top + 4);
    painter.drawLine(right - 6, top + 5, right - 2, top + 5);

    if (m_style != -1 && m_width != -1)
        paintSample(painter);
}

void PlotLineStyleTool::paintSample(QPainter &painter) const
{
    const QRect box = styleBox();
    if (m_style == NoLineStyle) {
        painter.drawText(box, Qt::AlignCenter, m_noneText);
        return;
    }
    const double y = box.top() + box.height() / 2;
    if (m_width == ShadowWidth) {
        // The shadow frame takes no dash pattern.
        QPainterPath ring =
            borderRingPath(QRectF(box.adjusted(4, 4, -5, -5)), lineWidthPixels(ShadowWidth, ScreenDpi));
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, Qt::black);
        return;
    }
    const bool twoStrokes = m_width == DoubleWidth;
    const double w = lineWidthPixels(twoStrokes ? DoubleStrokeWidth : m_width, ScreenDpi);
    QPen pen(Qt::black, w, Qt::SolidLine, Qt::FlatCap);
    if (m_style != 0)
        pen.setDashPattern(makeDashPattern(m_style, ScreenDpi, w));
    painter.setPen(pen);
    if (twoStrokes) {
        const QVector<QPointF> line{QPointF(box.left() + 3 + w / 2, y), QPointF(box.right() - 2 - w / 2, y)};
        painter.drawPath(doubleLinePath(line, w));
    } else {
        painter.drawLine(QPointF(box.left() + 3 + w / 2, y), QPointF(box.right() - 1 - w / 2, y));
    }
}
