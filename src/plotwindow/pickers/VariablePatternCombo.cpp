#include "plotwindow/pickers/VariablePatternCombo.h"

#include "core/AppServices.h"
#include "core/Brushes.h"
#include "plotwindow/pickers/PickerPainting.h"
#include "plotwindow/pickers/PickerTables.h"
#include "plotwindow/pickers/VarPatternWidgetAction.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int ExtraWidth = 80;
constexpr int TextPointSize = 10;
constexpr int NonePattern = 22;
constexpr int LinePattern = 23;

} // namespace

VariablePatternCombo::VariablePatternCombo(QWidget *parent)
    : StyleComboBox(parent), m_title(appMenuText(PickerText::FillPattern)),
      m_noneText(appMenuText(PickerText::NoPlotFill)), m_lineText(appMenuText(PickerText::LineFill))
{
    addPlaceholders(PatternCount, QStringLiteral(" "));
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VariablePatternCombo::receiveCurrentIndexChanged);
}

VariablePatternCombo::~VariablePatternCombo() = default;

void VariablePatternCombo::setPatternValue(int pattern, bool show)
{
    m_pattern = pattern;
    m_show = show;
    update();
}

QSize VariablePatternCombo::sizeHint() const
{
    return QComboBox::sizeHint() + QSize(ExtraWidth, 0);
}

void VariablePatternCombo::receiveSelectionChanged(int value)
{
    takePattern(value);
}

void VariablePatternCombo::receiveCurrentIndexChanged(int value)
{
    takePattern(value);
}

void VariablePatternCombo::takePattern(int pattern)
{
    m_pattern = pattern;
    emit currentPatternChanged(pattern);
    update();
}

void VariablePatternCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (!event->rect().isValid() || m_pattern < 0 || m_pattern >= PatternCount)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setFont(interfaceFont(TextPointSize));
    const QRect field = valueField();
    if (m_pattern == NonePattern || m_pattern == LinePattern) {
        painter.drawText(field, Qt::AlignCenter, m_pattern == NonePattern ? m_noneText : m_lineText);
        return;
    }
    painter.fillRect(field, makePlotFillBrush(m_pattern, Qt::black, Qt::white, 72.0, field));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(field.adjusted(0, 0, -1, -1));
}

void VariablePatternCombo::showPopup()
{
    auto *action = new VarPatternWidgetAction(m_show ? m_pattern : -1, m_title, this);
    connect(action, &VarPatternWidgetAction::currentValueChanged, this, &VariablePatternCombo::receiveSelectionChanged);
    runPopup(action);
}
