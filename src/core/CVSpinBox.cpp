#include "core/CVSpinBox.h"

#include <QEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

CVSpinBox::CVSpinBox(QWidget *parent) : QSpinBox(parent)
{
    connect(this, &CVSpinBox::setShowValueTrue, this, &CVSpinBox::receiveShowValueTrue);
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &CVSpinBox::receiveValueChanged);
}

CVSpinBox::~CVSpinBox() = default;

void CVSpinBox::setShownValue(int value, bool show)
{
    {
        // The value change below would otherwise reach receiveValueChanged
        // and turn the flag on behind an empty field; an empty field then
        // reads as the minimum, which its owner would apply.
        QScopedValueRollback<bool> setting(m_setting, true);
        m_stored = value;
        m_show = show;
        setValue(value);
        m_stored = this->value();
        m_show = show;
    }
    if (!show)
        clear();
}

void CVSpinBox::receiveShowValueTrue()
{
    if (!m_setting)
        m_show = true;
}

void CVSpinBox::receiveValueChanged(int value)
{
    if (m_setting)
        return;
    const bool wasShown = m_show;
    m_show = true;
    if (!wasShown) {
        m_stored = value;
        // The field was empty: show the number now.
        lineEdit()->setText(textFromValue(value));
    }
}

bool CVSpinBox::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride)
        return false;
    return QSpinBox::event(e);
}

int CVSpinBox::valueFromText(const QString &text) const
{
    int value;
    if (!text.trimmed().isEmpty())
        value = QSpinBox::valueFromText(text);
    else
        value = m_show ? minimum() : m_stored;
    emit const_cast<CVSpinBox *>(this)->setShowValueTrue();
    return value;
}

QString CVSpinBox::textFromValue(int value) const
{
    return m_show ? QSpinBox::textFromValue(value) : QString();
}
