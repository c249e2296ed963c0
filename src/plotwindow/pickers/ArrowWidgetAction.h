#pragma once

#include "plotwindow/pickers/StylePopupAction.h"

#include "objects/ArrowHeadSpec.h"

#include <QString>
#include <QVector>

// Carries an ArrowWidget into a menu; the arrowhead table stays the
// owner's.
class ArrowWidgetAction : public StylePopupAction
{
    Q_OBJECT
public:
    ArrowWidgetAction(const QVector<ArrowHeadSpec> *arrowHeads, int value, bool offerReverse, const QString &title,
                      QObject *parent = nullptr);
    ~ArrowWidgetAction() override;

protected:
    StylePopupWidget *makePopup(QWidget *parent) override;

private:
    const QVector<ArrowHeadSpec> *m_arrowHeads;
    int m_value;
    bool m_offerReverse;
    QString m_title;
};
