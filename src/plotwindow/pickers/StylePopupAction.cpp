#include "plotwindow/pickers/StylePopupAction.h"

#include "plotwindow/pickers/StylePopupWidget.h"

StylePopupAction::StylePopupAction(QObject *parent) : QWidgetAction(parent) {}

StylePopupAction::~StylePopupAction() = default;

QWidget *StylePopupAction::createWidget(QWidget *parent)
{
    StylePopupWidget *popup = makePopup(parent);
    connect(popup, &StylePopupWidget::currentValueChanged, this, &StylePopupAction::currentValueChanged);
    return popup;
}
