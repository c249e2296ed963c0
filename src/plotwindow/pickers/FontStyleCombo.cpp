#include "plotwindow/pickers/FontStyleCombo.h"

#include "core/AppServices.h"
#include "core/StyleMenus.h"
#include "core/TextSyntaxChars.h"
#include "plotwindow/pickers/PickerPainting.h"

#include <QAction>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int MenuTitle = 318;   // "Style"
constexpr int PlainText = 335;   // "Plain"
// "B", "I", "U", "O", "S": the letters of the bits 1, 2, 4, 8, 16.
constexpr int FirstLetterText = 341;
constexpr int BitCount = 5;
constexpr int ItemCount = 6;
constexpr int TextPointSize = 10;

} // namespace

FontStyleCombo::FontStyleCombo(QWidget *parent) : StyleComboBox(parent)
{
    m_names.append(appMenuText(PlainText));
    for (int i = 0; i < BitCount; ++i)
        m_names.append(appMenuText(FirstLetterText + i));
    m_separator = QString(textSyntaxChars()->groupSeparator);
    m_space = QString(textSyntaxChars()->space);
    addPlaceholders(ItemCount, QStringLiteral(" "));
}

FontStyleCombo::~FontStyleCombo() = default;

void FontStyleCombo::setStyleValue(short bits, bool show)
{
    m_bits = bits;
    m_show = show;
    update();
}

QString FontStyleCombo::styleText(short bits) const
{
    if (bits == 0)
        return m_names.at(0);
    QString text;
    for (int i = 0; i < BitCount; ++i) {
        if (bits & (1 << i))
            text += m_names.at(i + 1) + m_separator + m_space;
    }
    text.chop(m_separator.size() + m_space.size());
    return text;
}

void FontStyleCombo::receiveSelectionChanged(short value)
{
    m_bits = value;
}

void FontStyleCombo::receiveMenuTriggered(QAction *action)
{
    if (!action)
        return;
    const int bit = action->data().toInt();
    // With no single style (-1) a choice starts from plain, not from every
    // bit set.
    const short from = m_bits == -1 ? short(0) : m_bits;
    m_bits = bit == 0 ? short(0) : short(from ^ bit);
    emit styleValueChanged(m_bits);
    update();
}

void FontStyleCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (!m_show || m_bits == -1 || !event->rect().isValid())
        return;
    const QRect field = valueField();
    if (!field.intersects(event->rect()))
        return;
    QPainter painter(this);
    painter.setFont(interfaceFont(TextPointSize));
    painter.setPen(palette().buttonText().color());
    painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter, styleText(m_bits));
}

void FontStyleCombo::showPopup()
{
    auto *menu = new QMenu(appMenuText(MenuTitle), this);
    fillFontStyleMenu(menu, m_bits);
    connect(menu, &QMenu::triggered, this, &FontStyleCombo::receiveMenuTriggered);
    runMenu(menu);
}
