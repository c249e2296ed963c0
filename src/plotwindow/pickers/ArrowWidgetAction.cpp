#include "plotwindow/pickers/ArrowWidgetAction.h"

#include "plotwindow/pickers/ArrowWidget.h"

ArrowWidgetAction::ArrowWidgetAction(const QVector<ArrowHeadSpec> *arrowHeads, int value, bool offerReverse,
                                     const QString &title, QObject *parent)
    : StylePopupAction(parent), m_arrowHeads(arrowHeads), m_value(value), m_offerReverse(offerReverse),
      m_title(title)
{
}

ArrowWidgetAction::~ArrowWidgetAction() = default;

StylePopupWidget *ArrowWidgetAction::makePopup(QWidget *parent)
{
    return new ArrowWidget(m_arrowHeads, m_value, m_offerReverse, m_title, parent);
}
