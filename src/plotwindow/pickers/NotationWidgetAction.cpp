#include "plotwindow/pickers/NotationWidgetAction.h"

#include "plotwindow/pickers/NotationWidget.h"

NotationWidgetAction::NotationWidgetAction(const QVector<QString> *names, int value, QObject *parent)
    : StylePopupAction(parent), m_names(names), m_value(value)
{
}

NotationWidgetAction::~NotationWidgetAction() = default;

StylePopupWidget *NotationWidgetAction::makePopup(QWidget *parent)
{
    return new NotationWidget(m_names, m_value, parent);
}
