#pragma once

#include "plotwindow/pickers/StylePopupAction.h"

#include <QString>

// The action of a pop-up that is made from a value and a title alone.
template <typename Popup>
class SimplePopupAction : public StylePopupAction
{
public:
    SimplePopupAction(int value, const QString &title, QObject *parent)
        : StylePopupAction(parent), m_value(value), m_title(title)
    {
    }

protected:
    StylePopupWidget *makePopup(QWidget *parent) override { return new Popup(m_value, m_title, parent); }

private:
    int m_value;
    QString m_title;
};
