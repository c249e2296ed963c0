#include "plotwindow/pickers/ShowMarkersCombo.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/CustomMarkerNumber.h"
#include "core/StyleChoices.h"
#include "core/TextSyntaxChars.h"
#include "data/NumberFormatting.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int FirstItemText = 463;   // "None" .. "Every Nth"
constexpr int ItemCount = 5;
constexpr int NumberSuffix = 679;    // " (%1)"
constexpr int OtherText = 479;       // "Other..."

enum Item { NoneItem = 0, AllItem = 1, FixedItem = 2, PercentItem = 3, NthItem = 4 };

// The show-markers type of each item.
constexpr int ItemTypes[ItemCount] = {0, 2, 1, 3, 4};

QAction *addNumberEntry(QMenu *menu, const QString &text, int number, bool checked)
{
    QAction *entry = menu->addAction(text);
    entry->setData(number);
    entry->setCheckable(true);
    entry->setChecked(checked);
    return entry;
}

} // namespace

ShowMarkersCombo::ShowMarkersCombo(QWidget *parent) : StyleComboBox(parent)
{
    for (int i = 0; i < ItemCount; ++i)
        m_names.append(appMenuText(FirstItemText + i));
    addItems(m_names);
    setCurrentIndex(m_index);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ShowMarkersCombo::receiveCurrentIndexChanged);
}

ShowMarkersCombo::~ShowMarkersCombo() = default;

int ShowMarkersCombo::indexForType(int type)
{
    for (int i = 0; i < ItemCount; ++i) {
        if (ItemTypes[i] == type)
            return i;
    }
    return -1;
}

int ShowMarkersCombo::typeForIndex(int index)
{
    return index >= 0 && index < ItemCount ? ItemTypes[index] : -1;
}

void ShowMarkersCombo::setShowValue(int type, int number, bool, bool numbersLocked)
{
    m_index = indexForType(type);
    m_number = number;
    m_numbersLocked = numbersLocked;
    retitle();
    setCurrentIndex(m_index);
    update();
}

QString ShowMarkersCombo::percentText(int number)
{
    QString text = QString::number(number / 100.0, 'g', 6);
    if (textSyntaxChars()->useCommaDecimalPoint)
        swapDecimalAndGroupChars(text);
    return text;
}

void ShowMarkersCombo::retitle()
{
    for (int i = FixedItem; i < ItemCount; ++i) {
        QString text = m_names.at(i);
        if (i == m_index && m_number != -1)
            text += appText(NumberSuffix).arg(i == PercentItem ? percentText(m_number) : QString::number(m_number));
        setItemText(i, text);
    }
}

void ShowMarkersCombo::choose(int item)
{
    m_index = item;
    retitle();
    setCurrentIndex(item);
    emit typeValueChanged(typeForIndex(item));
}

void ShowMarkersCombo::chooseWithNumber(int item, int number)
{
    m_number = number;
    choose(item);
    emit numValueChanged(number);
}

void ShowMarkersCombo::doNoneSelected()
{
    choose(NoneItem);
}

void ShowMarkersCombo::doAllSelected()
{
    choose(AllItem);
}

void ShowMarkersCombo::doFixedTriggered(QAction *action)
{
    if (!action)
        return;
    int number = action->data().toInt();
    if (number == -1) {
        number = appSettings().customMarkerCount;
        CustomMarkerNumber dialog(&number, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        appSettings().customMarkerCount = number;
    }
    chooseWithNumber(FixedItem, number);
}

void ShowMarkersCombo::doPctTriggered(QAction *action)
{
    if (action)
        chooseWithNumber(PercentItem, action->data().toInt());
}

void ShowMarkersCombo::doNthTriggered(QAction *action)
{
    if (action)
        chooseWithNumber(NthItem, action->data().toInt());
}

void ShowMarkersCombo::receiveCurrentIndexChanged(int value)
{
    if (value != m_index)
        setCurrentIndex(m_index);
}

void ShowMarkersCombo::showPopup()
{
    auto *menu = new QMenu(this);
    QAction *none = menu->addAction(m_names.at(NoneItem));
    none->setCheckable(true);
    none->setChecked(m_index == NoneItem);
    connect(none, &QAction::triggered, this, &ShowMarkersCombo::doNoneSelected);
    QAction *all = menu->addAction(m_names.at(AllItem));
    all->setCheckable(true);
    all->setChecked(m_index == AllItem);
    connect(all, &QAction::triggered, this, &ShowMarkersCombo::doAllSelected);

    if (!m_numbersLocked) {
        const auto numberChecked = [this](int item, int number) { return m_index == item && m_number == number; };

        QMenu *fixed = menu->addMenu(m_names.at(FixedItem));
        bool listed = false;
        for (const StyleChoice &c : fixedCountChoices()) {
            listed = listed || c.value == m_number;
            addNumberEntry(fixed, appMenuText(c.textNumber), c.value, numberChecked(FixedItem, c.value));
        }
        fixed->addSeparator();
        const bool ownNumber = m_index == FixedItem && m_number != -1 && !listed;
        const int custom = ownNumber ? m_number : appSettings().customMarkerCount;
        addNumberEntry(fixed, QString::number(custom), custom, numberChecked(FixedItem, custom));
        fixed->addAction(appMenuText(OtherText))->setData(-1);
        connect(fixed, &QMenu::triggered, this, &ShowMarkersCombo::doFixedTriggered);

        QMenu *percent = menu->addMenu(m_names.at(PercentItem));
        for (const StyleChoice &c : percentOfDataChoices()) {
            QString text = appMenuText(c.textNumber);
            if (textSyntaxChars()->useCommaDecimalPoint)
                swapDecimalAndGroupChars(text);
            addNumberEntry(percent, text, c.value, numberChecked(PercentItem, c.value));
        }
        connect(percent, &QMenu::triggered, this, &ShowMarkersCombo::doPctTriggered);

        QMenu *nth = menu->addMenu(m_names.at(NthItem));
        for (const StyleChoice &c : everyNthChoices())
            addNumberEntry(nth, appMenuText(c.textNumber), c.value, numberChecked(NthItem, c.value));
        connect(nth, &QMenu::triggered, this, &ShowMarkersCombo::doNthTriggered);
    }
    runMenu(menu);
}
