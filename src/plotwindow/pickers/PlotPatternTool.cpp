#include "plotwindow/pickers/PlotPatternTool.h"

#include "core/Brushes.h"
#include "plotwindow/pickers/PickerPainting.h"
#include "plotwindow/pickers/PlotPatternWidgetAction.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr QSize ToolSize(51, 24);
constexpr double ScreenDpi = 72.0;

// Fills the box with the object fill kind and outlines it; kind 0 (none)
// gets the dotted outline alone.
void paintPatternBox(QPainter &painter, const QRect &box, int kind)
{
    if (kind == 0) {
        painter.setPen(dottedOutlinePen());
        painter.drawRect(box);
        return;
    }
    painter.fillRect(box, makeObjectFillBrush(kind, Qt::black, Qt::white, ScreenDpi, QRectF(box)));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(box);
}

} // namespace

PlotPatternTool::PlotPatternTool(QWidget *parent) : PaletteToolButton(ToolSize, parent) {}

PlotPatternTool::~PlotPatternTool() = default;

PlotPatternTool::Part PlotPatternTool::partAt(const QPoint &point) const
{
    if (!outerBox().adjusted(0, 0, 2, 3).contains(point))
        return NoPart;
    return innerBox().adjusted(2, 4, 1, 1).contains(point) ? FillPart : PenPart;
}

void PlotPatternTool::setPatterns(int penPattern, int fillPattern)
{
    m_pattern1 = penPattern;
    m_pattern2 = fillPattern;
}

void PlotPatternTool::setLabelTexts(const QString &penTitle, const QString &fillTitle)
{
    m_title1 = penTitle;
    m_title2 = fillTitle;
}

void PlotPatternTool::setPattern1(int value)
{
    m_pattern1 = value;
}

void PlotPatternTool::setPattern2(int value)
{
    m_pattern2 = value;
}

void PlotPatternTool::selectPattern(int which)
{
    const bool fill = which == FillPart;
    auto *action = new PlotPatternWidgetAction(fill ? m_pattern2 : m_pattern1, fill ? m_title2 : m_title1, this);
    connect(action, &StylePopupAction::currentValueChanged, this,
            fill ? &PlotPatternTool::receivePattern2 : &PlotPatternTool::receivePattern1);
    runPopup(action);
}

void PlotPatternTool::receivePattern1(int value)
{
    if (value == -1)
        return;
    m_pattern1 = value;
    emit pattern1Changed(value);
    update();
}

void PlotPatternTool::receivePattern2(int value)
{
    if (value == -1)
        return;
    m_pattern2 = value;
    emit pattern2Changed(value);
    update();
}

void PlotPatternTool::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    const Part part = partAt(event->pos());
    if (part != NoPart)
        selectPattern(part);
}

void PlotPatternTool::paintEvent(QPaintEvent *event)
{
    const QRect outer = outerBox();
    if (event->region().isEmpty() || !event->region().intersects(outer))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackground(Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.eraseRect(outer);
    paintPatternBox(painter, outer, m_pattern1);
    // The white inner box leaves the pen pattern as a ring.
    const QRect inner = innerBox();
    painter.fillRect(inner, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(inner);
    paintPatternBox(painter, inner.adjusted(2, 2, -2, -2), m_pattern2);
}
