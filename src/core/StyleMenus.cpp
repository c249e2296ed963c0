#include "core/StyleMenus.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/StyleChoices.h"

#include <QAction>
#include <QFont>
#include <QMenu>

namespace {

int customFontSize()
{
    return appSettings().customFontSize;
}

int customMarkerSize()
{
    return appSettings().customMarkerSize;
}

QString symbolFontFamily()
{
    return appFont(4).family();
}

QAction *addValueEntry(QMenu *menu, const QString &text, int value, bool checked)
{
    QAction *action = menu->addAction(text);
    action->setData(value);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

QAction *addPlainEntry(QMenu *menu, const QString &text, int value)
{
    QAction *action = menu->addAction(text);
    action->setData(value);
    return action;
}

void addChoiceEntries(QMenu *menu, const QVector<StyleChoice> &choices, int current, bool &matched)
{
    for (const StyleChoice &c : choices) {
        const bool hit = c.value == current;
        matched = matched || hit;
        addValueEntry(menu, appMenuText(c.textNumber), c.value, hit);
    }
}

void fillSizeMenu(QMenu *menu, const QVector<StyleChoice> &choices, int current, int appCustom,
                  int moreTextNumber)
{
    bool matched = false;
    addChoiceEntries(menu, choices, current, matched);
    menu->addSeparator();
    const int custom = (matched || current == -1) ? appCustom : current;
    addValueEntry(menu, QString::number(custom), custom, custom == current);
    addPlainEntry(menu, appMenuText(moreTextNumber), -1);
}

void fillFromChoices(QMenu *menu, const QVector<StyleChoice> &choices, int current)
{
    bool matched = false;
    addChoiceEntries(menu, choices, current, matched);
}

} // namespace

void fillScaleMenu(QMenu *menu, int currentPercent)
{
    static const QVector<StyleChoice> scales = {
        {514, 800}, {513, 600}, {512, 400}, {511, 300}, {510, 200}, {509, 150},
        {508, 125}, {507, 100}, {506, 75},  {505, 50},  {504, 25},
    };
    fillFromChoices(menu, scales, currentPercent);
}

void fillMarkerSizeMenu(QMenu *menu, int currentSize)
{
    fillSizeMenu(menu, markerSizeChoices(), currentSize, customMarkerSize(), 370);   // "Other..."
}

void fillFontSizeMenu(QMenu *menu, int currentSize)
{
    fillSizeMenu(menu, fontSizeChoices(), currentSize, customFontSize(), 334);   // "More..."
}

void fillFontStyleMenu(QMenu *menu, int styleBits)
{
    addValueEntry(menu, appMenuText(335), 0, styleBits == 0);
    static const StyleChoice bits[] = {{336, 1}, {337, 2}, {338, 4}, {339, 8}, {340, 16}};
    for (const StyleChoice &c : bits)
        addValueEntry(menu, appMenuText(c.textNumber), c.value, (styleBits & c.value) != 0);
}

void fillAlignmentMenu(QMenu *menu, int currentCode)
{
    fillFromChoices(menu, {{350, 0}, {351, 1}, {352, 2}}, currentCode);
}

void fillRotationMenu(QMenu *menu, int currentCode)
{
    fillFromChoices(menu, {{346, 0}, {347, 1}, {348, 2}, {349, 3}}, currentCode);
}

void fillFontMenu(QMenu *menu, const QStringList &families, int currentIndex)
{
    const QString symbolFamily = symbolFontFamily();
    for (int i = 0; i < families.size(); ++i) {
        const QString &name = families.at(i);
        QAction *action = menu->addAction(name);
        // The Symbol face would show its name as Greek letters.
        QFont font = action->font();
        font.setFamily(name);
        if (name != symbolFamily)
            action->setFont(font);
        action->setData(i);
        action->setCheckable(true);
        action->setChecked(i == currentIndex);
    }
    menu->addSeparator();
    addPlainEntry(menu, appMenuText(315), families.size() + 1);   // "More Fonts..."
}

void fillMenuFromList(QMenu *menu, const QStringList &families, const QString &currentFamily)
{
    const int index = currentFamily.isEmpty() ? -1 : indexOfString(currentFamily, families);
    fillFontMenu(menu, families, index);
}
