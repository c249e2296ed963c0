/*
 * Sets up a small tool button that takes no focus and passes its click on as
 * horizSplitButtonClicked, leaving the split itself to whatever is connected to that signal.
 */
#include "data/HSplitButton.h"

#include "core/AppServices.h"

#include <QIcon>

HSplitButton::HSplitButton(QWidget *parent)
    : QToolButton(parent)
{
    setIcon(appIcon(45));
    setIconSize(sizeHint());
    connect(this, &QToolButton::clicked, this, &HSplitButton::splitButtonClicked);
    setToolTip(appText(77));
    setStyleSheet(QStringLiteral("QToolButton {border: 0;}"));
    setFocusPolicy(Qt::NoFocus);
}

QSize HSplitButton::sizeHint() const
{
    return QSize(11, 15);
}

void HSplitButton::splitButtonClicked()
{
    emit horizSplitButtonClicked();
}
