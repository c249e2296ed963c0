#pragma once

#include "plotwindow/pickers/StylePopupAction.h"

#include <QString>
#include <QVector>

// Carries a NotationWidget into a menu; the name list stays the owner's.
class NotationWidgetAction : public StylePopupAction
{
    Q_OBJECT
public:
    NotationWidgetAction(const QVector<QString> *names, int value, QObject *parent = nullptr);
    ~NotationWidgetAction() override;

protected:
    StylePopupWidget *makePopup(QWidget *parent) override;

private:
    const QVector<QString> *m_names;
    int m_value;
};
