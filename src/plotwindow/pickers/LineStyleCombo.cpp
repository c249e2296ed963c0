#include "plotwindow/pickers/LineStyleCombo.h"

#include "core/AppServices.h"
#include "core/DashPatterns.h"
#include "core/StyleValues.h"
#include "plotwindow/pickers/PickerPainting.h"
#include "plotwindow/pickers/PickerTables.h"
#include "plotwindow/pickers/PlotLineStyleWidgetAction.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int ExtraWidth = 80;
constexpr int SampleWidthIndex = 2;   // one pixel at 72 dots per inch
constexpr int TextPointSize = 10;

int comboIndexForLineStyle(int code)
{
    const int row = lineStyleRow(code);
    return row >= 0 ? row : code;
}

} // namespace

int lineStyleFromComboIndex(int position)
{
    const int code = lineStyleForRow(position);
    return code >= 0 ? code : position;
}

LineStyleCombo::LineStyleCombo(QWidget *parent) : StyleComboBox(parent), m_noneText(appMenuText(PickerText::NoLine))
{
    addPlaceholders(int(lineStyleRows().size()), QStringLiteral(" "));
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LineStyleCombo::receiveCurrentIndexChanged);
}

LineStyleCombo::~LineStyleCombo() = default;

QSize LineStyleCombo::sizeHint() const
{
    return QComboBox::sizeHint() + QSize(ExtraWidth, 0);
}

void LineStyleCombo::receiveSelectionChanged(int value)
{
    setCurrentIndex(comboIndexForLineStyle(value));
}

void LineStyleCombo::receiveCurrentIndexChanged(int value)
{
    emit currentStyleChanged(lineStyleFromComboIndex(value));
}

void LineStyleCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const int position = currentIndex();
    if (!event->rect().isValid() || position < 0 || position >= lineStyleRows().size())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(interfaceFont(TextPointSize));
    const QRect field = valueField();
    const int code = lineStyleFromComboIndex(position);
    if (code == 8) {
        painter.setPen(Qt::black);
        painter.drawText(field, Qt::AlignCenter, m_noneText);
        return;
    }
    const double width = lineWidthPixels(SampleWidthIndex, 72.0);
    QPen pen(QBrush(Qt::black), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    if (code != 0)
        pen.setDashPattern(makeDashPattern(code, 72.0, width));
    painter.setPen(pen);
    const int y = field.center().y();
    painter.drawLine(field.left() + 3, y, field.right() - 4, y);
}

void LineStyleCombo::showPopup()
{
    auto *action = new PlotLineStyleWidgetAction(lineStyleFromComboIndex(currentIndex()), QString(), this);
    connect(action, &PlotLineStyleWidgetAction::currentValueChanged, this, &LineStyleCombo::receiveSelectionChanged);
    runPopup(action);
}
