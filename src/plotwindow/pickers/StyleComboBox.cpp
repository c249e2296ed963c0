#include "plotwindow/pickers/StyleComboBox.h"

#include "plotwindow/pickers/StylePopupMenu.h"

#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidgetAction>

#include <memory>

namespace {

constexpr int FieldInset = 5;

} // namespace

StyleComboBox::StyleComboBox(QWidget *parent) : QComboBox(parent) {}

StyleComboBox::~StyleComboBox() = default;

QRect StyleComboBox::valueField() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return edit.adjusted(FieldInset, 0, -FieldInset, 0);
}

QPoint StyleComboBox::popupPoint() const
{
    return mapToGlobal(rect().bottomLeft()) + QPoint(-1, 1);
}

void StyleComboBox::addPlaceholders(int count, const QString &text)
{
    for (int i = 0; i < count; ++i)
        addItem(text);
}

void StyleComboBox::runPopup(QWidgetAction *action)
{
    StylePopupMenu::run(action, popupPoint());
    hidePopup();
}

void StyleComboBox::runMenu(QMenu *menu)
{
    std::unique_ptr<QMenu> owned(menu);
    StylePopupMenu::exec(*owned, popupPoint());
    owned.reset();
    hidePopup();
}
