#include "plotwindow/pickers/LineWidthCombo.h"

#include "core/AppServices.h"
#include "core/StyleValues.h"
#include "plotwindow/pickers/PickerPainting.h"
#include "plotwindow/pickers/PickerTables.h"
#include "plotwindow/pickers/PlotLineWidthWidget2Action.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int ExtraWidth = 100;
constexpr int TextPointSize = 10;

} // namespace

LineWidthCombo::LineWidthCombo(QWidget *parent) : StyleComboBox(parent)
{
    for (int i = 0; i < WidthCount; ++i)
        m_labels.append(appMenuText(lineWidthLabels().at(i)));
    addPlaceholders(WidthCount, QStringLiteral(" "));
}

LineWidthCombo::~LineWidthCombo() = default;

QSize LineWidthCombo::sizeHint() const
{
    return QComboBox::sizeHint() + QSize(ExtraWidth, 0);
}

void LineWidthCombo::receiveSelectionChanged(int value)
{
    setCurrentIndex(value);
}

void LineWidthCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const int index = currentIndex();
    if (!event->rect().isValid() || index < 0 || index >= WidthCount)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(interfaceFont(TextPointSize));
    const QRect field = valueField();
    const int split = field.width() / 2;
    const QRect left = QRect(field.left(), field.top(), split, field.height()).translated(1, 0);
    const QRect right = QRect(field.left() + split, field.top(), field.width() - split, field.height()).translated(1, 0);
    painter.setPen(QPen(Qt::black, lineWidthPixels(index, 72.0)));
    const int y = left.center().y();
    painter.drawLine(left.left() + 3, y, left.right() - 4, y);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawText(right, Qt::AlignCenter, m_labels.at(index));
}

void LineWidthCombo::showPopup()
{
    auto *action = new PlotLineWidthWidget2Action(currentIndex(), QString(), this);
    connect(action, &PlotLineWidthWidget2Action::currentValueChanged, this, &LineWidthCombo::receiveSelectionChanged);
    runPopup(action);
}
