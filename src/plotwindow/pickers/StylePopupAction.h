#pragma once

#include <QWidgetAction>

class StylePopupWidget;

// The base of the actions that carry a style pop-up into a QMenu. Each
// keeps what its pop-ups are made with; createWidget makes the pop-up and
// relays its choice through the action's signal of the same name.
class StylePopupAction : public QWidgetAction
{
    Q_OBJECT
public:
    explicit StylePopupAction(QObject *parent);
    ~StylePopupAction() override;

signals:
    void currentValueChanged(int value);

protected:
    QWidget *createWidget(QWidget *parent) override;
    // A new pop-up with the stored value, title and data.
    virtual StylePopupWidget *makePopup(QWidget *parent) = 0;
};
