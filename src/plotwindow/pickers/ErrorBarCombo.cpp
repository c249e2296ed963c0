#include "plotwindow/pickers/ErrorBarCombo.h"

#include "core/AppServices.h"
#include "core/ColumnSelectionDialog.h"
#include "core/TextSyntaxChars.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

namespace {

constexpr int FirstItemText = 684;   // "% of Value" .. "None"
constexpr int ItemCount = 6;
constexpr int MenuTitle = 680;       // "Error Type"
constexpr int DialogTitle = 690;     // "Error Bar Column"
constexpr int MoreText = 334;        // "More..."

// The error-bar type of each item.
constexpr int ItemTypes[ItemCount] = {0, 1, 4, 2, 3, -1};

} // namespace

ErrorBarCombo::ErrorBarCombo(QWidget *parent) : StyleComboBox(parent)
{
    for (int i = 0; i < ItemCount; ++i)
        m_itemNames.append(appText(FirstItemText + i));
    addItems(m_itemNames);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ErrorBarCombo::doTypeChanged);
}

ErrorBarCombo::~ErrorBarCombo() = default;

int ErrorBarCombo::indexForErrorType(int type)
{
    for (int i = 0; i < ItemCount; ++i) {
        if (ItemTypes[i] == type)
            return i;
    }
    return 0;
}

int ErrorBarCombo::errorTypeForIndex(int index)
{
    return index >= 0 && index < ItemCount ? ItemTypes[index] : -1;
}

void ErrorBarCombo::setColumnNames(const QStringList &names)
{
    m_columnNames = names;
}

void ErrorBarCombo::setErrorColumn(int column)
{
    takeColumn(column);
}

void ErrorBarCombo::takeColumn(int column)
{
    m_column = column;
    const QString quote(textSyntaxChars()->quote);
    setItemText(DataColumnItem, column >= 0 && column < m_columnNames.size()
                                    ? quote + m_columnNames.at(column) + quote
                                    : m_itemNames.at(DataColumnItem));
    emit dataColumnChanged(column);
}

void ErrorBarCombo::setErrorType(int type)
{
    const QScopedValueRollback<bool> guard(m_updating, true);
    setCurrentIndex(indexForErrorType(type));
}

void ErrorBarCombo::doPercent(bool)
{
    setCurrentIndex(0);
}

void ErrorBarCombo::doFixed(bool)
{
    setCurrentIndex(1);
}

void ErrorBarCombo::doStdDev(bool)
{
    setCurrentIndex(2);
}

void ErrorBarCombo::doStdError(bool)
{
    setCurrentIndex(3);
}

void ErrorBarCombo::doNoError(bool)
{
    setCurrentIndex(5);
}

void ErrorBarCombo::doTypeChanged(int value)
{
    if (!m_updating)
        emit errorTypeChanged(errorTypeForIndex(value));
}

void ErrorBarCombo::receiveMenuTriggered(QAction *action)
{
    if (!action)
        return;
    int column = action->data().toInt();
    if (column == -1) {
        column = m_column;
        ColumnSelectionDialog dialog(&column, m_columnNames, appText(DialogTitle), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    takeColumn(column);
    setCurrentIndex(DataColumnItem);
}

void ErrorBarCombo::showPopup()
{
    const int current = currentIndex() >= 0 && currentIndex() < ItemCount ? currentIndex() : 0;
    auto *menu = new QMenu(appText(MenuTitle), this);
    const auto addKind = [&](int item, void (ErrorBarCombo::*slot)(bool)) {
        QAction *entry = menu->addAction(m_itemNames.at(item));
        entry->setCheckable(true);
        entry->setChecked(item == current);
        connect(entry, &QAction::triggered, this, slot);
    };
    addKind(0, &ErrorBarCombo::doPercent);
    addKind(1, &ErrorBarCombo::doFixed);
    addKind(2, &ErrorBarCombo::doStdDev);
    addKind(3, &ErrorBarCombo::doStdError);

    QMenu *columns = menu->addMenu(m_itemNames.at(DataColumnItem));
    const int listed = qMin(int(m_columnNames.size()), MaxMenuColumns);
    for (int i = 0; i < listed; ++i) {
        QAction *entry = columns->addAction(m_columnNames.at(i));
        entry->setData(i);
        entry->setCheckable(true);
        entry->setChecked(current == DataColumnItem && i == m_column);
    }
    if (m_columnNames.size() > MaxMenuColumns) {
        columns->addSeparator();
        columns->addAction(appMenuText(MoreText))->setData(-1);
    }
    connect(columns, &QMenu::triggered, this, &ErrorBarCombo::receiveMenuTriggered);

    menu->addSeparator();
    addKind(5, &ErrorBarCombo::doNoError);
    runMenu(menu);
}
