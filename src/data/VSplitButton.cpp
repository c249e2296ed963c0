/*
 * Sets up a small fixed-size tool button and passes its clicks on as vertSplitButtonClicked.
 */
#include "data/VSplitButton.h"

#include "core/AppServices.h"

#include <QIcon>

VSplitButton::VSplitButton(QWidget *parent)
    : QToolButton(parent)
{
    setIcon(appIcon(44));
    setIconSize(sizeHint());
    connect(this, &QToolButton::clicked, this, &VSplitButton::splitButtonClicked);
    setToolTip(appText(77));
    setStyleSheet(QStringLiteral("QToolButton {border: 0;}"));
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

QSize VSplitButton::sizeHint() const
{
    return QSize(15, 11);
}

void VSplitButton::splitButtonClicked()
{
    emit vertSplitButtonClicked();
}
