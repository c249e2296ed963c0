#include "plotwindow/pickers/SizeMenuCombo.h"

#include "core/AppServices.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int MenuTitle = 317;   // "Size"

} // namespace

SizeMenuCombo::SizeMenuCombo(const QVector<StyleChoice> &sizes, QWidget *parent)
    : StyleComboBox(parent), m_sizes(sizes)
{
}

SizeMenuCombo::~SizeMenuCombo() = default;

void SizeMenuCombo::setSize(int size)
{
    m_size = size;
    clear();
    int selected = -1;
    for (const StyleChoice &choice : m_sizes) {
        if (choice.value == size)
            selected = count();
        addItem(QString::number(choice.value));
    }
    if (selected >= 0 || size == -1) {
        addItem(QString::number(rememberedCustomSize()));
    } else {
        selected = count();
        addItem(QString::number(size));
    }
    setCurrentIndex(selected);
}

void SizeMenuCombo::showPopup()
{
    auto *menu = new QMenu(appMenuText(MenuTitle), this);
    fillMenu(menu);
    connect(menu, &QMenu::triggered, this, &SizeMenuCombo::receiveMenuTriggered);
    runMenu(menu);
}

void SizeMenuCombo::receiveMenuTriggered(QAction *action)
{
    if (!action)
        return;
    int size = action->data().toInt();
    if (size == -1 && !askForCustomSize(size))
        size = m_size;
    setSize(size);
    announceSize(size);
}
