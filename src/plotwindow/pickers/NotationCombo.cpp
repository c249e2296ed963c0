#include "plotwindow/pickers/NotationCombo.h"

#include "core/ColorPalette.h"
#include "core/LabelInfo.h"
#include "core/ZPLabel.h"
#include "plotwindow/pickers/NotationWidgetAction.h"
#include "plotwindow/pickers/PickerPainting.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int LabelPointSize = 8;

} // namespace

NotationCombo::NotationCombo(QWidget *parent) : StyleComboBox(parent) {}

NotationCombo::~NotationCombo() = default;

void NotationCombo::appendNotation(const QString &name)
{
    m_names.append(name);
    addItem(QString());
}

void NotationCombo::receiveSelectionChanged(int value)
{
    setCurrentIndex(value);
}

void NotationCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const int index = currentIndex();
    if (index < 0 || index >= m_names.size())
        return;
    QPainter painter(this);
    const QRect field = valueField();
    ZPLabel label(m_names.at(index), ZPStyleRun(interfaceFont(LabelPointSize), BlackColorIndex, 0));
    LabelInfo info;
    label.measure(&painter, &info);
    const int labelHeight = int(std::lround(info.lineHeight()));
    const QPointF anchor(field.left() + 3,
                         int(std::lround(info.ascent)) + field.top() + (field.height() - labelHeight - 2) / 2);
    painter.setClipRect(field);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QVector<QColor> palette = appColorPalette();
    label.draw(painter, palette, anchor, 0, 0, 1.0);
}

void NotationCombo::showPopup()
{
    auto *action = new NotationWidgetAction(&m_names, currentIndex(), this);
    connect(action, &NotationWidgetAction::currentValueChanged, this, &NotationCombo::receiveSelectionChanged);
    runPopup(action);
}
